/*
 * Queues address ranges under one mutex for a single background thread, which the first non-empty
 * Warm call starts and which takes the ranges oldest first and asks madvise to populate each. When
 * no thread can be started, or populating is unsupported, unavailable_ is set and the queue
 * emptied, so later Warm calls return at once without queueing.
 */
#include "automation/embedded/package/PageWarmer.h"

#include <sys/mman.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace dorvane::embedded {

void PageWarmer::Warm(char* begin, char* end) {
    if (begin >= end) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (unavailable_) return;
    if (!started_) {
        try {
            // Lives as long as the process: its owner is never destroyed.
            std::thread([this] { Run(); }).detach();
            started_ = true;
        } catch (const std::system_error&) {
            unavailable_ = true;
            return;
        }
    }
    ranges_.emplace_back(begin, static_cast<std::size_t>(end - begin));
    wanted_.notify_one();
}

void PageWarmer::Run() {
#ifdef MADV_POPULATE_WRITE
    for (;;) {
        std::pair<char*, std::size_t> range;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wanted_.wait(lock, [this] { return !ranges_.empty(); });
            range = ranges_.front();
            ranges_.pop_front();
        }
        // The call runs outside the lock so Warm never waits on faulting; errors other than EINVAL
        // are ignored and the next range is taken.
        if (::madvise(range.first, range.second, MADV_POPULATE_WRITE) != 0 && errno == EINVAL) {
            // An older system: it cannot fault pages in without writing them.
            std::lock_guard<std::mutex> lock(mutex_);
            unavailable_ = true;
            ranges_.clear();
            return;
        }
    }
#else
    std::lock_guard<std::mutex> lock(mutex_);
    unavailable_ = true;
    ranges_.clear();
#endif
}

}  // namespace dorvane::embedded
