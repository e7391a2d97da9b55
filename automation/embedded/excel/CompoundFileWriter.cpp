/*
 * Turns a CompoundDirectory into a version 3 compound file with 512-byte sectors. Layout pads the
 * entries to whole directory sectors. It gives consecutive sectors to the large streams, the mini
 * stream, the mini table and the directory, in that order. It then sizes the allocation table and
 * DIFAT, which must also describe themselves, and Bytes writes the sectors in the same order.
 * NewCompoundDirectory builds entries for a new file and links its streams under the root as a
 * balanced tree.
 */
#include "automation/embedded/excel/CompoundFileWriter.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "automation/embedded/excel/BiffOutput.h"

namespace dorvane::embedded::excel {

namespace {

constexpr std::uint32_t kFree = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD,
                        kDifatSector = 0xFFFFFFFC, kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kSector = 512, kMiniSector = 64, kMiniCutoff = 4096, kEntry = 128;
// An allocation table sector holds 128 numbers; a DIFAT sector holds 127 and a link to the next
// DIFAT sector.
constexpr std::size_t kHeaderDifat = 109, kPerFat = kSector / 4, kPerDifat = kPerFat - 1;

std::size_t Units(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit; }

void PadTo(std::string& bytes, std::size_t unit) {
    if (bytes.size() % unit) bytes.append(unit - bytes.size() % unit, '\0');
}

// Chains `count` units from `first` on in `table`; returns the first, or
// the end of chain for none.
std::uint32_t Chain(std::vector<std::uint32_t>& table, std::size_t first, std::size_t count) {
    // Example: Chain(table, 5, 3) sets entries 5, 6 and 7 to 6, 7 and end of chain, then returns
    // 5.
    if (count == 0) return kEndOfChain;
    if (table.size() < first + count) table.resize(first + count, kFree);
    for (std::size_t i = 0; i < count; ++i)
        table[first + i] = i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : kEndOfChain;
    return static_cast<std::uint32_t>(first);
}

std::string EmptyEntry() {
    std::string entry(kEntry, '\0');
    // Offsets 68, 72 and 76 are the left sibling, right sibling and child; kNoEntry marks each one
    // as absent.
    Patch32(entry, 68, kNoEntry);
    Patch32(entry, 72, kNoEntry);
    Patch32(entry, 76, kNoEntry);
    return entry;
}

bool IsStream(const std::string& entry) { return entry.size() == kEntry && entry[66] == 2; }

// The sectors of the file after the header: large streams, the mini
// stream, the mini table, the directory, then the DIFAT and allocation
// table sectors, whose number depends on the total.
class Layout {
public:
    explicit Layout(const CompoundDirectory& directory) : entries_(directory.entries) {
        if (entries_.empty()) throw std::runtime_error("a compound file needs a root entry");
        // Entries of the wrong size become empty ones, and the list is padded to a multiple of
        // four so the directory fills whole sectors.
        for (auto& entry : entries_)
            if (entry.size() != kEntry) entry = EmptyEntry();
        while (entries_.size() % (kSector / kEntry)) entries_.push_back(EmptyEntry());
        PlaceStreams(directory);
        PlaceTables();
    }

    std::string Bytes() const {
        std::string out = Header();
        out.reserve(kSector * (1 + fat_.size()));
        for (const std::string* data : data_) {
            out += *data;
            // Each large stream starts on a sector boundary, matching the consecutive run of
            // sectors PlaceStreams gave it.
            PadTo(out, kSector);
        }
        out += miniStream_;
        PadTo(out, kSector);
        out += Table(miniFat_, kSector);
        for (const auto& entry : entries_) out += entry;
        out += Difat();
        // The allocation table is padded with 0xFF bytes, free entries, to fill exactly
        // fatSectors_ sectors.
        out += Table(fat_, kSector * fatSectors_);
        return out;
    }

private:
    void PlaceStreams(const CompoundDirectory& directory) {
        for (std::size_t i = 1; i < entries_.size(); ++i) {
            if (!IsStream(entries_[i])) continue;
            // Stream data missing from `directory` counts as empty. An empty stream keeps end of
            // chain as its first sector and takes no space.
            const std::string& data = i < directory.streams.size() ? directory.streams[i] : empty_;
            if (data.size() > 0xFFFFFFFFu) throw std::runtime_error("a stream is too large for a compound file");
            std::uint32_t first = kEndOfChain;
            // Example: a 5000-byte stream takes Units(5000, 512) = 10 regular sectors, while a
            // 100-byte one is appended to the mini stream as 2 mini sectors.
            if (data.size() >= kMiniCutoff) {
                first = Chain(fat_, fat_.size(), Units(data.size(), kSector));
                data_.push_back(&data);
            } else if (!data.empty()) {
                first = Chain(miniFat_, miniFat_.size(), Units(data.size(), kMiniSector));
                miniStream_ += data;
                PadTo(miniStream_, kMiniSector);
            }
            Patch32(entries_[i], 116, first);
            Patch32(entries_[i], 120, static_cast<std::uint32_t>(data.size()));
            // Offset 124 is the high half of the stream size, written as 0.
            Patch32(entries_[i], 124, 0);
        }
        // The root entry's stream is the mini stream, placed right after the large streams.
        Patch32(entries_[0], 116, Chain(fat_, fat_.size(), Units(miniStream_.size(), kSector)));
        Patch32(entries_[0], 120, static_cast<std::uint32_t>(miniStream_.size()));
        Patch32(entries_[0], 124, 0);
        miniFatSectors_ = Units(miniFat_.size() * 4, kSector);
        miniFatFirst_ = Chain(fat_, fat_.size(), miniFatSectors_);
        // The order of these Chain calls fixes the order in which Bytes writes the sections.
        directoryFirst_ = Chain(fat_, fat_.size(), entries_.size() * kEntry / kSector);
    }

    // The allocation table covers itself and the DIFAT sectors: grow both
    // until they cover everything.
    void PlaceTables() {
        // Iterates to a fixed point, since more allocation sectors may need more DIFAT sectors and
        // both must be covered. Example: 300 used sectors give 3 allocation sectors; 303 still fit
        // in 3 × 128 = 384, so the loop stops with no DIFAT.
        const std::size_t used = fat_.size();
        for (;;) {
            std::size_t total = used + fatSectors_ + difatSectors_;
            std::size_t fat = Units(total, kPerFat);
            std::size_t difat = fat > kHeaderDifat ? Units(fat - kHeaderDifat, kPerDifat) : 0;
            if (fat == fatSectors_ && difat == difatSectors_) break;
            fatSectors_ = fat;
            difatSectors_ = difat;
        }
        difatFirst_ = difatSectors_ ? static_cast<std::uint32_t>(used) : kEndOfChain;
        // The DIFAT sectors come first, then the allocation table sectors, each marked with its
        // marker value in the table.
        fat_.resize(used + difatSectors_ + fatSectors_, kFree);
        for (std::size_t i = 0; i < difatSectors_; ++i) fat_[used + i] = kDifatSector;
        fatFirst_ = used + difatSectors_;
        for (std::size_t i = 0; i < fatSectors_; ++i) fat_[fatFirst_ + i] = kFatSector;
    }

    std::string Header() const {
        std::string h(kSector, '\0');
        static const unsigned char magic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        for (std::size_t i = 0; i < 8; ++i) h[i] = static_cast<char>(magic[i]);
        // Minor version 0x3E, major version 3, byte order mark 0xFFFE, sector shift 9 (512 bytes)
        // and mini sector shift 6 (64 bytes).
        Patch16(h, 24, 0x003E);
        Patch16(h, 26, 3);
        Patch16(h, 28, 0xFFFE);
        Patch16(h, 30, 9);
        Patch16(h, 32, 6);
        Patch32(h, 44, static_cast<std::uint32_t>(fatSectors_));
        Patch32(h, 48, directoryFirst_);
        Patch32(h, 56, kMiniCutoff);
        Patch32(h, 60, miniFatSectors_ ? miniFatFirst_ : kEndOfChain);
        Patch32(h, 64, static_cast<std::uint32_t>(miniFatSectors_));
        Patch32(h, 68, difatFirst_);
        Patch32(h, 72, static_cast<std::uint32_t>(difatSectors_));
        for (std::size_t i = 0; i < kHeaderDifat; ++i)
            Patch32(h, 76 + 4 * i, i < fatSectors_ ? static_cast<std::uint32_t>(fatFirst_ + i) : kFree);
        return h;
    }

    // The numbers of the allocation table's sectors past the header's 109,
    // 127 to a sector, each sector ending with the next one's number.
    std::string Difat() const {
        std::string out(difatSectors_ * kSector, '\0');
        // Numbering goes on from the 110th allocation table sector, and unused slots in the last
        // DIFAT sector stay free.
        std::size_t fat = kHeaderDifat;
        for (std::size_t s = 0; s < difatSectors_; ++s) {
            std::size_t at = s * kSector;
            for (std::size_t i = 0; i < kPerDifat; ++i, ++fat)
                Patch32(out, at + 4 * i, fat < fatSectors_ ? static_cast<std::uint32_t>(fatFirst_ + fat) : kFree);
            bool last = s + 1 == difatSectors_;
            Patch32(out, at + kSector - 4, last ? kEndOfChain : static_cast<std::uint32_t>(difatFirst_ + s + 1));
        }
        return out;
    }

    static std::string Table(const std::vector<std::uint32_t>& table, std::size_t unit) {
        // Padding bytes are 0xFF, so unused entries read as free.
        std::string out(Units(table.size() * 4, unit) * unit, '\xFF');
        for (std::size_t i = 0; i < table.size(); ++i) Patch32(out, 4 * i, table[i]);
        return out;
    }

    std::vector<std::string> entries_;
    std::vector<const std::string*> data_;
    std::string miniStream_;
    const std::string empty_;
    std::vector<std::uint32_t> fat_, miniFat_;
    std::size_t miniFatSectors_ = 0, fatSectors_ = 0, difatSectors_ = 0, fatFirst_ = 0;
    std::uint32_t miniFatFirst_ = kEndOfChain, directoryFirst_ = kEndOfChain, difatFirst_ = kEndOfChain;
};

// The directory entry of a new stream or storage.
std::string NewEntry(const std::u16string& name, unsigned type) {
    std::string entry = EmptyEntry();
    // Names are cut to 31 UTF-16 units, leaving room for the null inside the 64-byte field; the
    // length at offset 64 counts that null.
    for (std::size_t i = 0; i < name.size() && i < 31; ++i) Patch16(entry, 2 * i, name[i]);
    Patch16(entry, 64, static_cast<unsigned>(2 * (std::min<std::size_t>(name.size(), 31) + 1)));
    entry[66] = static_cast<char>(type);
    entry[67] = 1;  // black
    return entry;
}

// Entries [from, to) as a balanced tree (all black: every path alike);
// returns its root's number.
std::uint32_t Tree(std::vector<std::string>& entries, std::size_t from, std::size_t to) {
    // The middle entry becomes the root and each half a subtree; for example, entries [1, 4) give
    // root 2 with children 1 and 3.
    if (from >= to) return kNoEntry;
    std::size_t middle = from + (to - from) / 2;
    Patch32(entries[middle], 68, Tree(entries, from, middle));
    Patch32(entries[middle], 72, Tree(entries, middle + 1, to));
    return static_cast<std::uint32_t>(middle);
}

}  // namespace

std::string WriteCompoundFile(const CompoundDirectory& directory) { return Layout(directory).Bytes(); }

CompoundDirectory NewCompoundDirectory(const std::vector<std::pair<std::u16string, std::string>>& streams) {
    // Siblings are ordered by name length, then by upper-cased name; the
    // callers pass them so.
    CompoundDirectory directory;
    directory.entries.push_back(NewEntry(u"Root Entry", 5));
    directory.streams.emplace_back();
    for (const auto& [name, bytes] : streams) {
        directory.entries.push_back(NewEntry(name, 2));
        directory.streams.push_back(bytes);
    }
    // The root's child pointer at offset 76 is the top of the stream tree.
    Patch32(directory.entries[0], 76, Tree(directory.entries, 1, directory.entries.size()));
    return directory;
}

}  // namespace dorvane::embedded::excel
