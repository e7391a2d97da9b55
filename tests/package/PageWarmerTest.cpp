// Pages asked for are faulted in by the warmer's own thread, and what a
// page in use holds stays as it is.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "automation/embedded/package/PageWarmer.h"

using dorvane::embedded::PageWarmer;

namespace {

// Tries MADV_POPULATE_WRITE on one anonymous page. It returns false when the flag is not defined
// at build time or madvise rejects it, and the test is then skipped.
bool SystemFaultsInWithoutWriting() {
#ifdef MADV_POPULATE_WRITE
    const long page = ::sysconf(_SC_PAGESIZE);
    void* probe = ::mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED) return false;
    const bool ok = ::madvise(probe, page, MADV_POPULATE_WRITE) == 0;
    ::munmap(probe, page);
    return ok;
#else
    return false;
#endif
}

// mincore sets the low bit of one byte per page when that page is resident, and a failing call
// counts as 0. With 4 KiB pages, 4 MiB gives 1024 entries.
std::size_t ResidentPages(char* base, std::size_t size) {
    const long page = ::sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> resident((size + page - 1) / page);
    if (::mincore(base, size, resident.data()) != 0) return 0;
    std::size_t count = 0;
    for (unsigned char r : resident) count += r & 1;
    return count;
}

}  // namespace

TEST(PageWarmer, FaultsInThePagesAskedForAndLeavesTheirContent) {
    if (!SystemFaultsInWithoutWriting()) GTEST_SKIP() << "the system cannot fault pages in without writing them";
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::size_t size = std::size_t{4} << 20;
    // Twice the size is mapped, so the second half is a region never asked for and must stay
    // unfaulted.
    void* raw = ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(raw, MAP_FAILED);
    char* base = static_cast<char*>(raw);
    // The first page is written before warming, so it is resident and holds data the warmer must
    // keep.
    std::fill(base, base + page, 'x');  // a page in use

    // Its thread is never joined: the warmer outlives the test.
    static PageWarmer& warmer = *new PageWarmer;
    warmer.Warm(base, base + size);
    // `wanted` counts every page of the first half, including the one already written.
    const std::size_t wanted = size / static_cast<std::size_t>(page);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Warming runs on the warmer's thread, so the test polls for up to ten seconds instead of
    // checking once.
    while (ResidentPages(base, size) < wanted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    EXPECT_EQ(ResidentPages(base, size), wanted);
    EXPECT_EQ(ResidentPages(base + size, size), 0u);  // not asked for
    EXPECT_EQ(std::string(base, page), std::string(page, 'x'));
    // The byte just past the written page is still zero, so pages were faulted in without their
    // content changing.
    EXPECT_EQ(base[page], '\0');
    ::munmap(raw, 2 * size);
}
