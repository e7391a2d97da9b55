/*
 * Writes BIFF8 data in little-endian order into a std::string stream: fixed-size fields, UTF-8
 * text converted to UTF-16 Unicode strings, whole records, and the shared string table.
 * AppendSharedStrings writes through a RecordBuilder. The builder appends each record header with
 * a zero length, lets the caller append data straight into the same string, and patches the length
 * when the record is finished or continued. Because the builder measures its record by the
 * string's size, everything appended between Start and Finish counts as part of the current
 * record.
 */
#include "automation/embedded/excel/BiffOutput.h"

#include <algorithm>
#include <cstring>

namespace dorvane::embedded::excel {

namespace {

constexpr unsigned kSst = 0x00FC, kExtSst = 0x00FF, kContinue = 0x003C;
// The most UTF-16 units that a long-form string or SST entry keeps; any further units are cut off.
constexpr std::size_t kMaxStringCharacters = 32767;

// True when every unit fits in one byte, so the string can be stored with its high bytes dropped;
// an empty string counts as compressible.
bool Compressible(const std::u16string& units) {
    return std::all_of(units.begin(), units.end(), [](char16_t c) { return c < 0x100; });
}

// Writes units [from, to) as two bytes each, or as their low byte alone when not wide.
void AppendCharacters(std::string& out, const std::u16string& units, std::size_t from, std::size_t to, bool wide) {
    for (std::size_t i = from; i < to; ++i) wide ? Append16(out, units[i]) : Append8(out, units[i]);
}

// Builds records from pieces of data: each record's data is at most
// kMaxRecordData bytes; the pieces after the first are CONTINUE records.
class RecordBuilder {
public:
    RecordBuilder(std::string& stream, unsigned type) : stream_(stream) { Start(type); }
    // Bytes still free in the current record: kMaxRecordData minus what follows the 4-byte header.
    // This only holds while nothing but this record has been appended since Start.
    std::size_t Room() const { return kMaxRecordData - (stream_.size() - header_ - 4); }
    // Closes the current record with its length and opens a CONTINUE, so later bytes count against
    // a fresh limit.
    void Continue() {
        Finish();
        Start(kContinue);
    }
    // Where the current record's header starts, and the stream position.
    std::size_t RecordStart() const { return header_; }
    std::string& Data() { return stream_; }
    // Patches the length at header_ + 2 in place, so it must run after the last byte of the record
    // has been appended.
    void Finish() { Patch16(stream_, header_ + 2, static_cast<unsigned>(stream_.size() - header_ - 4)); }

private:
    // Writes the type and a zero length that Finish later patches.
    void Start(unsigned type) {
        header_ = stream_.size();
        Append16(stream_, type);
        Append16(stream_, 0);
    }
    std::string& stream_;
    std::size_t header_ = 0;
};

}  // namespace

void Append8(std::string& out, unsigned value) { out += static_cast<char>(value & 0xFF); }

// Low byte first; Append8 keeps only the low 8 bits, so higher bits of value are dropped.
void Append16(std::string& out, unsigned value) {
    Append8(out, value);
    Append8(out, value >> 8);
}

void Append32(std::string& out, std::uint32_t value) {
    Append16(out, value & 0xFFFF);
    Append16(out, value >> 16);
}

// Writes the double's bit pattern unchanged, low 32 bits first.
void AppendF64(std::string& out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Append32(out, static_cast<std::uint32_t>(bits));
    Append32(out, static_cast<std::uint32_t>(bits >> 32));
}

void Patch16(std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void Patch32(std::string& bytes, std::size_t at, std::uint32_t value) {
    Patch16(bytes, at, value & 0xFFFF);
    Patch16(bytes, at + 2, value >> 16);
}

std::u16string Utf16Of(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4. Anything else, such as a stray continuation byte, gives 0 and is invalid.
        std::size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        bool valid = length > 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // A bad sequence, a value above U+10FFFF or an encoded surrogate yields one U+FFFD and
        // advances only one byte, so the next byte is tried as a new start.
        if (!valid || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += length;
        // Code points above U+FFFF become a surrogate pair, so U+1F600 gives D83D DE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string UnicodeString(std::string_view utf8, bool shortLength) {
    std::u16string units = Utf16Of(utf8);
    // Cuts to 255 units for the short form or kMaxStringCharacters for the long one, so the length
    // field can hold the count.
    units.resize(std::min(units.size(), shortLength ? std::size_t{255} : kMaxStringCharacters));
    bool wide = !Compressible(units);
    std::string out;
    // The layout is count, flags byte (1 when wide), then characters: "Sheet1" in the short form
    // is 06 00 followed by its six bytes.
    shortLength ? Append8(out, static_cast<unsigned>(units.size())) : Append16(out, static_cast<unsigned>(units.size()));
    Append8(out, wide ? 1 : 0);
    AppendCharacters(out, units, 0, units.size(), wide);
    return out;
}

// The length field is 16 bits and nothing here splits the data, so data must stay within
// kMaxRecordData.
void AppendRecord(std::string& stream, unsigned type, std::string_view data) {
    Append16(stream, type);
    Append16(stream, static_cast<unsigned>(data.size()));
    stream.append(data);
}

void AppendSharedStrings(std::string& stream, const std::vector<std::string>& strings, std::uint32_t references) {
    // Strings per EXTSST bucket: at least 8, and more once there would be over 128 buckets. For
    // example, 1000 strings give 8 and 2000 give 16.
    const std::size_t perBucket = std::max<std::size_t>(8, (strings.size() + 127) / 128);
    std::string index;
    Append16(index, static_cast<unsigned>(perBucket));
    RecordBuilder sst(stream, kSst);
    // SST data starts with references, the total count the caller passes, followed by the number
    // of unique strings.
    Append32(stream, references);
    Append32(stream, static_cast<std::uint32_t>(strings.size()));
    for (std::size_t n = 0; n < strings.size(); ++n) {
        std::u16string units = Utf16Of(strings[n]);
        units.resize(std::min(units.size(), kMaxStringCharacters));
        const bool wide = !Compressible(units);
        const std::size_t unit = wide ? 2 : 1;
        // The length and flags stay with at least one character.
        if (sst.Room() < 3 + unit) sst.Continue();
        // The bucket entry is recorded after any Continue above, so it points at the record that
        // really holds the string. Each entry is a 32-bit stream offset, the offset from that
        // record's header, and a zero field.
        if (n % perBucket == 0) {
            Append32(index, static_cast<std::uint32_t>(stream.size()));
            Append16(index, static_cast<unsigned>(stream.size() - sst.RecordStart()));
            Append16(index, 0);
        }
        Append16(stream, static_cast<unsigned>(units.size()));
        Append8(stream, wide ? 1 : 0);
        for (std::size_t done = 0; done < units.size();) {
            // When room runs out mid-string, the characters go on in a CONTINUE that starts with
            // the flags byte again.
            if (sst.Room() < unit) {
                sst.Continue();
                Append8(stream, wide ? 1 : 0);
            }
            // Only whole characters are written. With 5 bytes of room, a wide string takes 2
            // characters, and the one byte left over forces the next Continue.
            std::size_t step = std::min(units.size() - done, sst.Room() / unit);
            AppendCharacters(stream, units, done, done + step, wide);
            done += step;
        }
    }
    // Patches the length of the last SST or CONTINUE record before EXTSST is appended after it.
    sst.Finish();
    AppendRecord(stream, kExtSst, index);
}

}  // namespace dorvane::embedded::excel
