/*
 * Reads the announced workbook files in order on up to kReaders threads, never more than kAhead
 * beyond the files taken. One mutex guards next_, taken_, read_ and stopping_, and one condition
 * variable wakes readers and the caller alike. Take hands entries out strictly in order and gives
 * nothing back when the order or the file's stamp differs, leaving the open to the caller.
 */
#include "automation/embedded/excel/WorkbookReadAhead.h"

#include "automation/embedded/excel/ExcelObjects.h"

namespace dorvane::embedded::excel {

namespace fs = std::filesystem;

// Threads start in the body, once every member is initialised; fewer files than kReaders start
// fewer threads.
WorkbookReadAhead::WorkbookReadAhead(std::vector<fs::path> files) : files_(std::move(files)) {
    for (std::size_t i = 0; i < kReaders && i < files_.size(); ++i) readers_.emplace_back([this] { ReadAll(); });
}

WorkbookReadAhead::~WorkbookReadAhead() { Stop(); }

// Safe to call twice, as Take and the destructor both may: joined threads are no longer joinable.
void WorkbookReadAhead::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& reader : readers_)
        if (reader.joinable()) reader.join();
}

// Either error leaves known false, and an unknown stamp equals no stamp, not even itself, so Take
// then returns nothing.
WorkbookReadAhead::Stamp WorkbookReadAhead::StampOf(const fs::path& file) {
    Stamp stamp;
    std::error_code sizeError, timeError;
    stamp.size = fs::file_size(file, sizeError);
    stamp.written = fs::last_write_time(file, timeError);
    stamp.known = !sizeError && !timeError;
    return stamp;
}

WorkbookReadAhead::Entry WorkbookReadAhead::Read(const fs::path& file) {
    Entry entry;
    // Taken before reading: a change while it is read shows as a change.
    entry.stamp = StampOf(file);
    try {
        entry.document = OpenWorkbookFile(file, entry.xlsBytes);
    } catch (...) {
        // Kept, not thrown, so Take can throw it on the caller's thread.
        entry.failure = std::current_exception();
    }
    return entry;
}

// Each reader takes the next file not yet read, never more than kAhead
// beyond the last one the caller took.
void WorkbookReadAhead::ReadAll() {
    for (;;) {
        std::size_t position;
        {
            std::unique_lock lock(mutex_);
            // With kAhead 3 and nothing taken, readers claim files 0, 1 and 2, then wait until
            // Take raises taken_ to 1 before claiming file 3.
            changed_.wait(lock, [&] { return stopping_ || next_ >= files_.size() || next_ < taken_ + kAhead; });
            if (stopping_ || next_ >= files_.size()) return;
            position = next_++;
        }
        Entry entry = Read(files_[position]);
        {
            std::lock_guard lock(mutex_);
            // After Stop the read document is dropped rather than stored.
            if (stopping_) return;
            read_.emplace(position, std::move(entry));
        }
        changed_.notify_all();
    }
}

std::unique_ptr<WorkbookDocument> WorkbookReadAhead::Take(const fs::path& file, std::optional<std::string>& xlsBytes) {
    Entry entry;
    {
        std::unique_lock lock(mutex_);
        // A file out of order stops reading ahead for good; the threads are joined without the
        // lock held, since readers need it to finish.
        if (stopping_ || taken_ >= files_.size() || files_[taken_] != file) {
            lock.unlock();
            Stop();
            return nullptr;
        }
        const std::size_t position = taken_++;
        changed_.notify_all();  // a reader may go on to the next file
        changed_.wait(lock, [&] { return read_.count(position) > 0; });
        auto found = read_.find(position);
        entry = std::move(found->second);
        read_.erase(found);
    }
    // A changed file drops the document and its failure alike, so the caller's own open decides.
    if (!(StampOf(file) == entry.stamp)) return nullptr;
    if (entry.failure) std::rethrow_exception(entry.failure);
    xlsBytes = std::move(entry.xlsBytes);
    return std::move(entry.document);
}

}  // namespace dorvane::embedded::excel
