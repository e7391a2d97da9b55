#pragma once

// Small .xls workbooks for tests: BIFF records packed by hand, workbook
// streams with their sheets, and a compound file around streams. Written
// here, independently of the program's reader, so that tests read files
// the program did not write itself (and can damage them on purpose).
//
//   std::string cells = Record(0x0203, U16(0) + U16(0) + U16(0) + F64(1.5));
//   std::string book = WorkbookStream(8, {}, {{"Data", cells}});
//   WriteBytes(dir / "book.xls", CompoundFile({{u"Workbook", book}}));

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace dorvane::testing {

// Little-endian fields of a record's data.
std::string U8(unsigned value);
std::string U16(unsigned value);
std::string U32(std::uint32_t value);
std::string F64(double value);
// Overwrites four bytes of `bytes` at `at` (damaging a built file).
void Put32(std::string& bytes, std::size_t at, std::uint32_t value);

// A record: type, data length, data.
std::string Record(unsigned type, const std::string& data);
// The BOF record of `version` (2, 3, 4, 5 or 8) for a substream of
// `substream` type (0x0005 workbook globals, 0x0010 worksheet, 0x0100
// Excel 4 workbook).
std::string Bof(int version, unsigned substream);
std::string Eof();
// A sheet entry of the globals (BOUNDSHEET; Excel 4's BUNDLESHEET when
// `version` is 4); the name in single bytes (BIFF8: compressed Unicode).
std::string BoundSheet(int version, std::uint32_t offset, const std::string& name, unsigned type = 0);

struct XlsSheet {
    std::string name;
    std::string records;  // between the sheet's BOF and EOF
};

// A workbook stream of BIFF5 (Excel 5/95), BIFF8 or Excel 4's workbook
// (version 4): BOF, `globals`, a sheet entry per sheet, EOF, then each
// sheet's BOF, records and EOF.
std::string WorkbookStream(int version, const std::string& globals, const std::vector<XlsSheet>& sheets);

// A compound file (version 3, 512-byte sectors) holding the streams, as
// Excel writes it: the allocation table in sector 0 on, then the
// directory, the mini table and mini stream (streams under 4096 bytes),
// then the larger streams.
std::string CompoundFile(const std::vector<std::pair<std::u16string, std::string>>& streams);
// Where sector `n` of a 512-byte-sector compound file starts.
constexpr std::size_t SectorAt(std::size_t n) { return 512 + 512 * n; }

void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace dorvane::testing
