#pragma once

// Writing BIFF8 records: little-endian fields, Unicode strings, records
// (their data split into CONTINUE records past 8224 bytes) and the shared
// string table with its index.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dorvane::embedded::excel {

constexpr std::size_t kMaxRecordData = 8224;

void Append8(std::string& out, unsigned value);
void Append16(std::string& out, unsigned value);
void Append32(std::string& out, std::uint32_t value);
void AppendF64(std::string& out, double value);
void Patch16(std::string& bytes, std::size_t at, unsigned value);
void Patch32(std::string& bytes, std::size_t at, std::uint32_t value);

// UTF-8 text as UTF-16 code units (a malformed byte becomes U+FFFD).
std::u16string Utf16Of(std::string_view utf8);
// XLUnicodeString (16-bit length) or, with `shortLength`, the 8-bit
// length form of sheet names; compressed to single bytes when every
// character allows it. The text is cut at the length the form holds.
std::string UnicodeString(std::string_view utf8, bool shortLength = false);

// Appends a record whose data fits one record.
void AppendRecord(std::string& stream, unsigned type, std::string_view data);

// The shared string table (SST, its CONTINUE records, EXTSST) of
// `strings`, appended at the end of `stream` (whose size is the stream
// position it starts at). A string's characters that run past a record
// go on in the next CONTINUE behind a fresh flags byte, as readers expect.
void AppendSharedStrings(std::string& stream, const std::vector<std::string>& strings, std::uint32_t references);

}  // namespace dorvane::embedded::excel
