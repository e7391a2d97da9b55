/*
 * Builds legacy spreadsheet files in memory for tests: little-endian number encoders, BIFF
 * records, a workbook stream of a globals substream followed by one substream per sheet, and a
 * compound file that holds named streams. WorkbookStream's output is meant to be a stream passed
 * to CompoundFile, whose bytes WriteBytes stores. CompoundFile lays out, in order, the header, the
 * allocation table sectors, the directory, the mini table, the mini stream and the large streams,
 * chaining each region's sectors in the allocation table.
 */
#include "tests/common/XlsFixture.h"

#include <cstring>
#include <fstream>

namespace dorvane::testing {

namespace {

// The compound file format's markers for the end of a chain, a free sector and a sector that holds
// the allocation table itself.
constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;
constexpr std::size_t kSector = 512, kMiniSector = 64, kMiniCutoff = 4096;

// Rounds up to whole units: 100 bytes in 64-byte units take 2.
std::size_t SectorsFor(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit; }

// Links `count` units from `first` on in `table`, the last ending the chain.
void Chain(std::vector<std::uint32_t>& table, std::size_t first, std::size_t count) {
    // Growing fills new slots with kFree, so gaps stay free; a count of 0 links nothing.
    if (table.size() < first + count) table.resize(first + count, kFree);
    // Each unit points to the next and the last to kEnd: first 3 with count 2 gives table[3] = 4
    // and table[4] = kEnd.
    for (std::size_t i = 0; i < count; ++i)
        table[first + i] = i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : kEnd;
}

// A 128-byte directory entry: the UTF-16 little-endian name, its length, the type and colour, the
// left sibling (always kFree here), the right sibling, the child, the first sector and the size.
std::string DirectoryEntry(const std::u16string& name, unsigned type, std::uint32_t right, std::uint32_t child,
                           std::uint32_t start, std::uint32_t size) {
    std::string entry(128, '\0');
    for (std::size_t i = 0; i < name.size(); ++i) {
        entry[2 * i] = static_cast<char>(name[i] & 0xFF);
        entry[2 * i + 1] = static_cast<char>(name[i] >> 8);
    }
    // The length is in bytes and includes the terminating null: "Root Entry" has 10 characters and
    // gives 22.
    entry.replace(64, 2, U16(static_cast<unsigned>((name.size() + 1) * 2)));
    entry[66] = static_cast<char>(type);
    entry[67] = 1;  // black
    entry.replace(68, 12, U32(kFree) + U32(right) + U32(child));
    entry.replace(116, 8, U32(start) + U32(size));
    return entry;
}

std::string Padded(std::string bytes, std::size_t unit) {
    bytes.resize(SectorsFor(bytes.size(), unit) * unit, '\0');
    return bytes;
}

}  // namespace

// These encoders write little-endian, lowest byte first.
std::string U8(unsigned value) { return std::string(1, static_cast<char>(value & 0xFF)); }
std::string U16(unsigned value) { return U8(value) + U8(value >> 8); }
std::string U32(std::uint32_t value) { return U16(value & 0xFFFF) + U16(value >> 16); }
// The double is copied in the host's own byte order.
std::string F64(double value) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) { bytes.replace(at, 4, U32(value)); }

// A record is its type and its data length as two 16-bit values, then the data.
std::string Record(unsigned type, const std::string& data) {
    return U16(type) + U16(static_cast<unsigned>(data.size())) + data;
}

std::string Bof(int version, unsigned substream) {
    // The BOF record's type and layout differ by BIFF version; any version other than 2 to 5 gets
    // the last layout.
    switch (version) {
        case 2: return Record(0x0009, U16(2) + U16(substream));
        case 3: return Record(0x0209, U16(0) + U16(substream) + U16(0));
        case 4: return Record(0x0409, U16(0) + U16(substream) + U16(0));
        case 5: return Record(0x0809, U16(0x0500) + U16(substream) + U16(0) + U16(0));
        default: return Record(0x0809, U16(0x0600) + U16(substream) + U16(0) + U16(0) + U32(0) + U32(0));
    }
}

std::string Eof() { return Record(0x000A, ""); }

std::string BoundSheet(int version, std::uint32_t offset, const std::string& name, unsigned type) {
    std::string data = U32(offset) + U8(0) + U8(type) + U8(static_cast<unsigned>(name.size()));
    // Only version 8 adds a flag byte between the name's length and the name.
    if (version == 8) data += U8(0);  // compressed characters
    return Record(version == 4 ? 0x008E : 0x0085, data + name);
}

std::string WorkbookStream(int version, const std::string& globals, const std::vector<XlsSheet>& sheets) {
    std::size_t entries = 0;
    // The sheet records are measured with offset 0, since their size does not depend on the
    // offset, so the first sheet's start can be known before any of them is written.
    for (const auto& sheet : sheets) entries += BoundSheet(version, 0, sheet.name).size();
    const unsigned globalsType = version == 4 ? 0x0100 : 0x0005;
    // For version 8, empty globals and one sheet named A: BOF 20 + BoundSheet 13 + EOF 4 puts the
    // sheet's BOF at offset 37.
    std::size_t offset = Bof(version, globalsType).size() + globals.size() + entries + Eof().size();
    std::string head = Bof(version, globalsType) + globals, body;
    for (const auto& sheet : sheets) {
        // Each later sheet starts where the sheet substreams written so far end.
        head += BoundSheet(version, static_cast<std::uint32_t>(offset + body.size()), sheet.name);
        body += Bof(version, 0x0010) + sheet.records + Eof();
    }
    // The globals substream, with its sheet list, ends in EOF before the first sheet's substream
    // begins.
    return head + Eof() + body;
}

std::string CompoundFile(const std::vector<std::pair<std::u16string, std::string>>& streams) {
    // The mini stream and its table.
    std::string mini;
    std::vector<std::uint32_t> miniFat;
    std::vector<std::size_t> miniStart(streams.size());
    std::vector<std::string> regular;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string& data = streams[i].second;
        // Streams of kMiniCutoff bytes or more go to regular sectors instead.
        if (data.size() >= kMiniCutoff) continue;
        miniStart[i] = miniFat.size();
        // The mini sectors of the streams are laid out one after another: a 100-byte stream takes
        // 2 mini sectors, and the next stream starts at the following index.
        Chain(miniFat, miniFat.size(), SectorsFor(data.size(), kMiniSector));
        mini += Padded(data, kMiniSector);
    }
    std::string miniTable;
    for (std::uint32_t link : miniFat) miniTable += U32(link);
    // The regions in sector order after the allocation table.
    std::vector<std::string> regions = {std::string(), Padded(miniTable, kSector), Padded(mini, kSector)};
    for (const auto& [name, data] : streams)
        if (data.size() >= kMiniCutoff) regions.push_back(Padded(data, kSector));
    // One 128-byte entry per stream plus the root entry, rounded up to whole sectors.
    const std::size_t directorySectors = SectorsFor((streams.size() + 1) * 128, kSector);
    std::size_t body = directorySectors;
    for (const auto& region : regions) body += region.size() / kSector;
    std::size_t fatSectors = 1;
    while (fatSectors * (kSector / 4) < fatSectors + body) ++fatSectors;

    // The allocation table's own sectors come first after the header, marked with kFatSector.
    std::vector<std::uint32_t> fat(fatSectors, kFatSector);
    std::vector<std::size_t> regionStart;
    std::size_t next = fatSectors;
    Chain(fat, next, directorySectors);
    const std::size_t directoryStart = next;
    next += directorySectors;
    for (std::size_t r = 1; r < regions.size(); ++r) {
        regionStart.push_back(next);
        Chain(fat, next, regions[r].size() / kSector);
        next += regions[r].size() / kSector;
    }
    auto startOf = [&](std::size_t r) {
        // An empty region has no sectors, so its start is kEnd.
        return regions[r].empty() ? kEnd : static_cast<std::uint32_t>(regionStart[r - 1]);
    };

    // The root entry's start and size describe the mini stream, and its child is entry 1 when
    // there are streams.
    std::string directory = DirectoryEntry(u"Root Entry", 5, kFree, streams.empty() ? kFree : 1, startOf(2),
                                           static_cast<std::uint32_t>(mini.size()));
    std::size_t bigRegion = 3;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const auto& [name, data] = streams[i];
        // Entries are numbered with the root at 0, so stream i is entry i + 1 and its right
        // sibling is entry i + 2; the last stream has none.
        std::uint32_t right = i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kFree;
        // bigRegion advances in the same order in which the large streams were added to regions,
        // so each one gets its own region; empty streams start at kEnd.
        std::uint32_t start = data.size() >= kMiniCutoff ? startOf(bigRegion++)
                              : data.empty()             ? kEnd
                                                         : static_cast<std::uint32_t>(miniStart[i]);
        directory += DirectoryEntry(name, 2, right, kFree, start, static_cast<std::uint32_t>(data.size()));
    }

    // After the signature come the fields the format's header requires, including the allocation
    // table's sector count, the directory's first sector, the mini cutoff, the mini table's first
    // sector and its sector count; the header comes to 512 bytes with the slots below.
    std::string header = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(16, '\0') + U16(0x3E) + U16(3) +
                         U16(0xFFFE) + U16(9) + U16(6) + std::string(6, '\0') + U32(0) +
                         U32(static_cast<std::uint32_t>(fatSectors)) + U32(static_cast<std::uint32_t>(directoryStart)) +
                         U32(0) + U32(kMiniCutoff) + U32(startOf(1)) +
                         U32(static_cast<std::uint32_t>(regions[1].size() / kSector)) + U32(kEnd) + U32(0);
    // The header's 109 table slots name sectors 0 to fatSectors - 1, which hold the allocation
    // table; the rest are free.
    for (std::size_t i = 0; i < 109; ++i) header += U32(i < fatSectors ? static_cast<std::uint32_t>(i) : kFree);

    std::string fatBytes;
    // The table is padded to whole sectors with free entries.
    fat.resize(fatSectors * (kSector / 4), kFree);
    for (std::uint32_t link : fat) fatBytes += U32(link);
    std::string file = header + fatBytes + Padded(directory, kSector);
    // Regions are appended in the order their sectors were assigned, skipping the empty slot 0.
    for (std::size_t r = 1; r < regions.size(); ++r) file += regions[r];
    return file;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace dorvane::testing
