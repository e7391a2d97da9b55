#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "tests/common/TestSupport.h"

namespace fs = std::filesystem;
using dorvane::platform::AtomicFile;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void Save(const fs::path& target, const std::string& bytes) {
    AtomicFile out(target);
    out.Write(bytes);
    out.Commit();
}

}  // namespace

// A save killed midway leaves its temporary file; the next save to the
// same target removes it.
TEST(AtomicFile, TheNextSaveRemovesWhatAKilledSaveLeft) {
    dorvane::testing::TempDir dir;
    const fs::path target = dir / "报告.docx";
    Save(target, "first");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile out(target);
        out.Write("half of it");
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(Names(dir.path()).size(), 2u);  // the target and the leftover

    Save(dir / "other.docx", "x");  // a save to another target leaves it
    EXPECT_EQ(Names(dir.path()).size(), 3u);
    Save(target, "second");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"other.docx", "报告.docx"}));
    EXPECT_EQ(dorvane::platform::ReadFile(target), "second");
}

// A temporary file another save is still writing (it holds its lock) is
// left alone.
TEST(AtomicFile, ATemporaryFileInUseIsKept) {
    dorvane::testing::TempDir dir;
    const fs::path busy = dir / ".a.docx.tmp-1-0";
    int fd = ::open(busy.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    Save(dir / "a.docx", "x");
    EXPECT_TRUE(fs::exists(busy));
    ::close(fd);
    Save(dir / "a.docx", "y");
    EXPECT_FALSE(fs::exists(busy));
}
