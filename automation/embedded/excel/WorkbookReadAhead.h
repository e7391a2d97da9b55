#pragma once

// Workbooks about to be opened one after the other (the summation's
// sources), read and parsed on two threads of their own while the caller
// works on the previous one. Opening stays the caller's: it takes each document in
// the announced order and gets exactly what opening the file itself gives,
// the same document or the same failure.

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "automation/embedded/excel/WorkbookDocument.h"

namespace dorvane::embedded::excel {

class WorkbookReadAhead {
public:
    // Starts reading `files`, in this order.
    explicit WorkbookReadAhead(std::vector<std::filesystem::path> files);
    // Stops the threads; documents read and not taken are dropped.
    ~WorkbookReadAhead();
    WorkbookReadAhead(const WorkbookReadAhead&) = delete;
    WorkbookReadAhead& operator=(const WorkbookReadAhead&) = delete;

    // The next announced file's document, waiting for it when it is still
    // being read; its failure is thrown as opening it would throw. Nothing
    // when `file` is not the next announced one (reading ahead then stops
    // for good) or when the file changed on disk since it was read: the
    // caller opens it itself.
    std::unique_ptr<WorkbookDocument> Take(const std::filesystem::path& file, std::optional<std::string>& xlsBytes);

    // Files read, or being read, beyond the last one taken, at most.
    static constexpr std::size_t kAhead = 3;
    static constexpr std::size_t kReaders = 2;

private:
    // What identifies a file's content on disk without reading it again.
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        bool known = false;
        bool operator==(const Stamp& other) const {
            return known && other.known && size == other.size && written == other.written;
        }
    };
    struct Entry {
        Stamp stamp;
        std::unique_ptr<WorkbookDocument> document;
        std::optional<std::string> xlsBytes;  // an .xls workbook's file, kept to save it back
        std::exception_ptr failure;
    };

    static Stamp StampOf(const std::filesystem::path& file);
    static Entry Read(const std::filesystem::path& file);
    void ReadAll();
    void Stop();

    std::vector<std::filesystem::path> files_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::size_t, Entry> read_;  // the files read and not taken, by position
    std::size_t next_ = 0;               // the next file to read
    std::size_t taken_ = 0;              // files handed out (or refused)
    bool stopping_ = false;
    std::vector<std::thread> readers_;
};

}  // namespace dorvane::embedded::excel
