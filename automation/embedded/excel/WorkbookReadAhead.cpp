#include "automation/embedded/excel/WorkbookReadAhead.h"

#include "automation/embedded/excel/ExcelObjects.h"

namespace dorvane::embedded::excel {

namespace fs = std::filesystem;

WorkbookReadAhead::WorkbookReadAhead(std::vector<fs::path> files)
    : files_(std::move(files)), reader_([this] { ReadAll(); }) {}

WorkbookReadAhead::~WorkbookReadAhead() { Stop(); }

void WorkbookReadAhead::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (reader_.joinable()) reader_.join();
}

WorkbookReadAhead::Stamp WorkbookReadAhead::StampOf(const fs::path& file) {
    Stamp stamp;
    std::error_code sizeError, timeError;
    stamp.size = fs::file_size(file, sizeError);
    stamp.written = fs::last_write_time(file, timeError);
    stamp.known = !sizeError && !timeError;
    return stamp;
}

// Reads the files in order, never more than kAhead beyond the one the
// caller takes next.
void WorkbookReadAhead::ReadAll() {
    for (std::size_t next = 0; next < files_.size(); ++next) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || read_.size() < kAhead; });
            if (stopping_) return;
        }
        Entry entry;
        // Taken before reading: a change while it is read shows as a change.
        entry.stamp = StampOf(files_[next]);
        try {
            entry.document = OpenWorkbookFile(files_[next], entry.xlsBytes);
        } catch (...) {
            entry.failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            read_.push_back(std::move(entry));
        }
        changed_.notify_all();
    }
}

std::unique_ptr<WorkbookDocument> WorkbookReadAhead::Take(const fs::path& file, std::optional<std::string>& xlsBytes) {
    Entry entry;
    {
        std::unique_lock lock(mutex_);
        if (stopping_ || taken_ >= files_.size() || files_[taken_] != file) {
            lock.unlock();
            Stop();
            return nullptr;
        }
        ++taken_;
        changed_.wait(lock, [&] { return !read_.empty(); });
        entry = std::move(read_.front());
        read_.pop_front();
    }
    changed_.notify_all();
    if (!(StampOf(file) == entry.stamp)) return nullptr;
    if (entry.failure) std::rethrow_exception(entry.failure);
    xlsBytes = std::move(entry.xlsBytes);
    return std::move(entry.document);
}

}  // namespace dorvane::embedded::excel
