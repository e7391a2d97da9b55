#pragma once

// Writes a zip archive entry by entry to a sink, deflating each entry's
// bytes as they arrive: a part serialised from its XML tree never exists
// whole in memory, only its compressed form until the entry is finished.
// A large entry is deflated in blocks on other threads while its next
// bytes are being produced; each block starts from the window of the one
// before, so the ratio stays that of one stream. The output is
// deterministic (fixed time stamps, entries in the order given, blocks cut
// at fixed sizes), whatever the threads' timing.

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dorvane::embedded {

// An entry's data as deflated in an archive that was read, with what its
// directory said of it: copied into a new archive without inflating.
struct DeflatedEntry {
    std::string data;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;  // inflated
};

class ZipWriter {
public:
    using Sink = std::function<void(std::string_view)>;
    // level: zlib's compression level (1 fastest .. 9 smallest).
    explicit ZipWriter(Sink sink, int level = 6);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void BeginEntry(const std::string& name);
    void Write(std::string_view bytes);
    void EndEntry();
    // A whole entry whose data is deflated already.
    void CopyEntry(const std::string& name, const DeflatedEntry& entry);
    // Writes the central directory; the sink has the whole archive after it.
    void Finish();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
    };
    // The open entry: its bytes not yet handed to a block, the end of the
    // last block (the next one's dictionary), and the blocks being
    // deflated, oldest first.
    struct OpenEntry {
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
        std::string pending;
        std::string window;
        std::deque<std::future<std::string>> deflating;
    };

    void Emit(std::string_view bytes);
    void EmitEntry(const Entry& entry, std::string_view data);
    // Hands the pending bytes over as one block (the entry's last when
    // `last`), waiting for the oldest block when too many are on the way.
    void StartBlock(bool last);
    void CollectOldest();

    Sink sink_;
    int level_;
    OpenEntry current_;
    std::vector<Entry> entries_;
    std::string compressed_;  // of the open entry
    bool open_ = false;
    std::uint64_t written_ = 0;
};

}  // namespace dorvane::embedded
