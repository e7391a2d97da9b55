#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace dorvane::platform {
namespace fs = std::filesystem;

namespace {

std::string TemporaryPrefix(const fs::path& target) { return "." + target.filename().string() + ".tmp-"; }

// Removes the temporary files that saves to `target` left when they were
// killed. A save holds a lock on its temporary file while it writes: a
// file whose lock can be taken belongs to no running save.
void RemoveLeftoverTemporaries(const fs::path& folder, const fs::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
        ::close(fd);
    }
}

}  // namespace

AtomicFile::AtomicFile(fs::path target) : target_(std::move(target)) {
    static unsigned counter = 0;
    fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    RemoveLeftoverTemporaries(folder, target_);
    temp_ = folder / (TemporaryPrefix(target_) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) Fail("cannot create a temporary file beside it");
    // Held until the file is closed: tells later saves that it is in use
    // (where the file system offers no locks, its leftovers stay).
    ::flock(fd_, LOCK_EX | LOCK_NB);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) {
        std::error_code ignored;
        fs::remove(temp_, ignored);
    }
}

void AtomicFile::Fail(const char* what) {
    int error = errno;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    std::error_code ignored;
    if (!temp_.empty()) fs::remove(temp_, ignored);
    temp_.clear();
    throw std::runtime_error("cannot write " + target_.string() + ": " + what + " (" + std::strerror(error) + ")");
}

void AtomicFile::Write(std::string_view bytes) {
    if (fd_ < 0) throw std::runtime_error("cannot write " + target_.string() + ": the file is closed");
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("write failed");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void AtomicFile::Commit() {
    if (fd_ < 0) throw std::runtime_error("cannot write " + target_.string() + ": the file is closed");
    if (::fsync(fd_) != 0) Fail("flush failed");
    // Renamed while still open and locked, so that no other save takes it
    // for a leftover in between.
    if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail("rename failed");
    temp_.clear();
    int fd = fd_;
    fd_ = -1;
    ::close(fd);  // the data is on disk already
}

}  // namespace dorvane::platform
