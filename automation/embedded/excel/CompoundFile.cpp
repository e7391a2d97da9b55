/*
 * Reads streams out of a compound file held in memory. A Container parses the header and builds
 * the allocation table from the header's numbers plus any DIFAT chain. It then reads the whole
 * directory chain. A stream lookup follows the entry's chain through the allocation table, or, for
 * a stream under the header's cutoff, through the mini table over the mini stream, both loaded on
 * first need. Offsets and chain steps are checked against the file, so damaged input throws
 * std::runtime_error. Each public function builds a new Container per call.
 */
#include "automation/embedded/excel/CompoundFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace dorvane::embedded::excel {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kLastRegular = 0xFFFFFFFA;  // larger values are markers
// The header holds the first 109 allocation-table sector numbers at offsets 76 to 511.
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kDirectoryEntry = 128;
constexpr std::size_t kMiniSector = 64;
constexpr unsigned char kMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t npos = std::string::npos;

// Little-endian read; the bound is checked as size minus offset, so `at + 4` cannot overflow.
std::uint32_t Read32(std::string_view bytes, std::size_t at) {
    if (at > bytes.size() || bytes.size() - at < 4) throw std::runtime_error("the compound file is cut short");
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

unsigned Read16(std::string_view bytes, std::size_t at) {
    if (at > bytes.size() || bytes.size() - at < 2) throw std::runtime_error("the compound file is cut short");
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

[[noreturn]] void Broken(const char* what) {
    throw std::runtime_error(std::string("the compound file's ") + what + " is broken");
}

class Container {
public:
    explicit Container(std::string_view file) : file_(file) {
        if (file.size() < 512 || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
            throw std::runtime_error("the file is no compound file");
        // Header offsets 30 and 32 hold the sector and mini sector sizes as powers of two: 9 means
        // 512 bytes, 12 means 4096.
        unsigned shift = Read16(file, 30), miniShift = Read16(file, 32);
        if (shift != 9 && shift != 12) throw std::runtime_error("the compound file has an invalid sector size");
        if (miniShift != 6) throw std::runtime_error("the compound file has an invalid mini sector size");
        sectorSize_ = std::size_t{1} << shift;
        if (file.size() <= sectorSize_) throw std::runtime_error("the compound file is cut short");
        // The header fills the first sector; the last sector may be short.
        sectors_ = (file.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_;
        miniCutoff_ = Read32(file, 56);
        ReadFat();
        // Header offset 48 names the directory's first sector; the directory is read to the end of
        // its chain (npos), since only the chain gives its length.
        directory_ = Chain(Read32(file_, 48), fat_, sectorSize_, file_, sectorSize_, npos, "directory");
        if (directory_.size() < kDirectoryEntry) throw std::runtime_error("the compound file has no directory");
    }

    std::optional<std::string> Stream(std::initializer_list<std::u16string_view> names) {
        for (std::u16string_view name : names) {
            for (std::size_t at = 0; at + kDirectoryEntry <= directory_.size(); at += kDirectoryEntry) {
                // Byte 66 is the entry type. For each name, the first matching stream entry wins,
                // and earlier names in `names` take priority over later ones.
                if (directory_[at + 66] != 2 || !SameName(at, name)) continue;  // 2: a stream
                std::uint32_t first = Read32(directory_, at + 116);
                std::uint32_t size = Read32(directory_, at + 120);
                // Streams under the cutoff, taken from header offset 56, come from the mini
                // stream. A chain ends on a whole sector, so the bytes are trimmed to the entry's
                // size.
                std::string bytes = size < miniCutoff_ ? Mini(first, size) : Regular(first, size, "stream");
                if (bytes.size() < size) throw std::runtime_error("a stream of the compound file is cut short");
                bytes.resize(size);
                return bytes;
            }
        }
        return std::nullopt;
    }

    CompoundDirectory All() {
        CompoundDirectory out;
        // Entry 0 must be the root (type 5), whose stream is the mini stream that Mini reads.
        if (directory_[66] != 5) throw std::runtime_error("the compound file's first entry is no root");
        std::size_t regular = 0, mini = 0;
        for (std::size_t at = 0; at + kDirectoryEntry <= directory_.size(); at += kDirectoryEntry) {
            out.entries.emplace_back(directory_.substr(at, kDirectoryEntry));
            out.streams.emplace_back();
            if (directory_[at + 66] != 2) continue;
            std::uint32_t first = Read32(directory_, at + 116);
            std::uint32_t size = Read32(directory_, at + 120);
            // Separate running totals for regular and mini streams, each bounded by the file size.
            // A directory naming the same chain many times therefore cannot make the reads grow
            // past the file.
            std::size_t& total = size < miniCutoff_ ? mini : regular;
            total += size;
            if (total > file_.size()) throw std::runtime_error("the compound file's streams overlap");
            std::string bytes = size < miniCutoff_ ? Mini(first, size) : Regular(first, size, "stream");
            if (bytes.size() < size) throw std::runtime_error("a stream of the compound file is cut short");
            bytes.resize(size);
            out.streams.back() = std::move(bytes);
        }
        return out;
    }

private:
    // The sectors of a chain through `table`, in order, up to `wanted`
    // bytes. A chain that comes back to a sector it visited, or leads to a
    // sector outside the table or the data, is broken.
    static std::string Chain(std::uint32_t first, const std::vector<std::uint32_t>& table, std::size_t unit,
                             std::string_view source, std::size_t base, std::size_t wanted, const char* what) {
        std::string out;
        std::vector<bool> visited(table.size());
        // Stops once `wanted` bytes are gathered, at end of chain, or at any other marker above
        // kLastRegular; the visited set catches loops. Example: a table {1, 2, kEndOfChain} read
        // from 0 yields sectors 0, 1, 2 in that order.
        for (std::uint32_t s = first; s != kEndOfChain && out.size() < wanted; s = table[s]) {
            if (s > kLastRegular) break;
            if (s >= table.size() || visited[s]) Broken(what);
            visited[s] = true;
            // `base` skips the header sector for regular sectors, while mini sectors count from 0
            // within the mini stream.
            std::size_t at = base + static_cast<std::size_t>(s) * unit;
            if (at >= source.size()) throw std::runtime_error("the compound file is cut short");
            out.append(source.substr(at, unit));  // the data's last sector may be short
        }
        return out;
    }

    std::string Regular(std::uint32_t first, std::size_t wanted, const char* what) const {
        return Chain(first, fat_, sectorSize_, file_, sectorSize_, wanted, what);
    }

    std::size_t SectorOffset(std::uint32_t sector, const char* what) const {
        if (sector >= sectors_) Broken(what);
        // Sector n starts after the header sector: with 512-byte sectors, sector 3 is at 512 + 3 *
        // 512 = 2048.
        return sectorSize_ + static_cast<std::size_t>(sector) * sectorSize_;
    }

    // The allocation table's own sectors: up to 109 numbered in the header,
    // the rest in a chain of DIFAT sectors, each ending with the number of
    // the next one. There cannot be more of them than the file has sectors.
    void ReadFat() {
        std::uint32_t fatCount = Read32(file_, 44);
        // A count larger than the file's sector count is rejected before any of the table is read.
        if (fatCount > sectors_) Broken("allocation table");
        std::vector<std::uint32_t> fatSectors;
        for (std::size_t i = 0; i < kHeaderDifatEntries && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(Read32(file_, 76 + 4 * i));
        std::vector<bool> visited(sectors_);
        std::uint32_t difat = Read32(file_, 68);
        // Each DIFAT sector holds sectorSize/4 - 1 numbers and then the next sector's number, so
        // 127 numbers for 512-byte sectors.
        const std::size_t perSector = sectorSize_ / 4 - 1;
        // Ends when enough numbers are gathered or the chain reaches a marker; a short result is
        // rejected after the loop.
        while (fatSectors.size() < fatCount && difat <= kLastRegular) {
            std::size_t at = SectorOffset(difat, "allocation table chain");
            if (visited[difat]) Broken("allocation table chain");
            visited[difat] = true;
            for (std::size_t i = 0; i < perSector && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(Read32(file_, at + 4 * i));
            difat = Read32(file_, at + 4 * perSector);
        }
        if (fatSectors.size() < fatCount) Broken("allocation table chain");
        fat_.reserve(fatSectors.size() * (sectorSize_ / 4));
        for (std::uint32_t sector : fatSectors) {
            std::size_t at = SectorOffset(sector, "allocation table");
            // An allocation table sector must be whole, unlike a stream's last sector, because
            // every entry in it is read.
            if (at + sectorSize_ > file_.size()) Broken("allocation table");
            for (std::size_t i = 0; i < sectorSize_; i += 4) fat_.push_back(Read32(file_, at + i));
        }
    }

    // A stream under the cutoff lies in the mini stream (the root entry's
    // stream) in 64-byte sectors chained through the mini table.
    std::string Mini(std::uint32_t first, std::size_t wanted) {
        if (!miniRead_) {
            // Header offset 60 names the mini table's first sector, and the root entry's offset
            // 116 names the mini stream's first sector. Both are read in full once and kept for
            // later calls.
            std::string table = Regular(Read32(file_, 60), npos, "mini allocation table");
            for (std::size_t i = 0; i + 4 <= table.size(); i += 4) miniFat_.push_back(Read32(table, i));
            miniStream_ = Regular(Read32(directory_, 116), npos, "mini stream");
            miniRead_ = true;
        }
        return Chain(first, miniFat_, kMiniSector, miniStream_, 0, wanted, "mini stream chain");
    }

    bool SameName(std::size_t at, std::u16string_view name) const {
        // Offset 64 holds the name's byte length including its terminating null, so "Book" must be
        // stored with length 10.
        if (Read16(directory_, at + 64) != (name.size() + 1) * 2) return false;
        // Only ASCII letters are folded; every other character must match exactly.
        auto lower = [](char16_t x) { return x >= u'A' && x <= u'Z' ? static_cast<char16_t>(x + 32) : x; };
        for (std::size_t i = 0; i < name.size(); ++i) {
            char16_t c = static_cast<char16_t>(Read16(directory_, at + 2 * i));
            if (lower(c) != lower(name[i])) return false;
        }
        return true;
    }

    std::string_view file_;
    std::size_t sectorSize_ = 512;
    std::size_t sectors_ = 0;
    std::uint32_t miniCutoff_ = 4096;
    std::vector<std::uint32_t> fat_;
    std::string directory_;
    bool miniRead_ = false;
    std::vector<std::uint32_t> miniFat_;
    std::string miniStream_;
};

std::u16string EntryName(const std::string& entry) {
    // Caps the stored length at the 64-byte name field and stops at the first null, so a bad
    // length cannot read past the name.
    std::size_t bytes = std::min<std::size_t>(Read16(entry, 64), 64);
    std::u16string name;
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        char16_t c = static_cast<char16_t>(Read16(entry, i));
        if (c == 0) break;
        name += c;
    }
    return name;
}

}  // namespace

// Matches Container::Stream for a single name: the first stream entry whose name is equal ignoring
// ASCII case, with the name taken through EntryName's capped, null-ended read.
int CompoundDirectory::Find(std::u16string_view name) const {
    auto lower = [](char16_t x) { return x >= u'A' && x <= u'Z' ? static_cast<char16_t>(x + 32) : x; };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i][66] != 2) continue;
        std::u16string own = EntryName(entries[i]);
        if (own.size() == name.size() && std::equal(own.begin(), own.end(), name.begin(),
                                                    [&](char16_t a, char16_t b) { return lower(a) == lower(b); }))
            return static_cast<int>(i);
    }
    return -1;
}

CompoundDirectory ReadCompoundDirectory(std::string_view file) { return Container(file).All(); }

std::optional<std::string> ReadCompoundStream(std::string_view file, std::initializer_list<std::u16string_view> names) {
    return Container(file).Stream(names);
}

}  // namespace dorvane::embedded::excel
