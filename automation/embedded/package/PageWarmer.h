#pragma once

// Faults in memory pages on a thread of its own, just ahead of where they
// will be used. The system zeroes a page when it is first written: for an
// XML tree of hundreds of megabytes that is a good part of the work of
// building it, and a second core can do it beforehand. Pages are faulted
// in without being written (MADV_POPULATE_WRITE), so warming a page that
// is in use already changes nothing; where the system cannot do that, or
// no thread can be started, nothing is warmed and nothing else changes.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

namespace dorvane::embedded {

// Its thread is never joined: a warmer lives as long as the process.
class PageWarmer {
public:
    // Asks for [begin, end) to be faulted in soon; returns at once.
    void Warm(char* begin, char* end);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wanted_;
    std::deque<std::pair<char*, std::size_t>> ranges_;
    bool started_ = false;
    bool unavailable_ = false;
};

}  // namespace dorvane::embedded
