/*
 * Encodes single cells as BIFF8 records: Position builds the six-byte address and XF prefix that
 * every cell record starts with, and Recorded wraps the data in a record header via AppendRecord.
 * XlsCellRecord and XlsSharedTextRecord return a whole record, while XlsFormulaResult returns only
 * the eight result bytes that go inside a FORMULA record.
 */
#include "automation/embedded/excel/XlsCells.h"

#include "automation/embedded/excel/BiffOutput.h"

namespace dorvane::embedded::excel {

using dorvane::excel::CellValue;

namespace {

enum Record : unsigned { kBlank = 0x0201, kNumber = 0x0203, kLabel = 0x0204, kBoolErr = 0x0205, kLabelSst = 0x00FD };

// Rows and columns arrive counted from 1 and are stored from 0, so cell (1, 1) is written as row
// 0, column 0, followed by the XF index.
std::string Position(int row, int column, int xf) {
    std::string data;
    Append16(data, static_cast<unsigned>(row - 1));
    Append16(data, static_cast<unsigned>(column - 1));
    Append16(data, static_cast<unsigned>(xf));
    return data;
}

std::string Recorded(unsigned type, const std::string& data) {
    std::string out;
    AppendRecord(out, type, data);
    return out;
}

}  // namespace

unsigned XlsErrorCode(const std::string& error) {
    if (error == "#NULL!") return 0x00;
    if (error == "#DIV/0!") return 0x07;
    if (error == "#VALUE!") return 0x0F;
    if (error == "#REF!") return 0x17;
    if (error == "#NAME?") return 0x1D;
    if (error == "#NUM!") return 0x24;
    // Any text not listed above, "#N/A" among them, gets 0x2A.
    return 0x2A;
}

std::string XlsCellRecord(int row, int column, int xf, const CellValue& value) {
    std::string data = Position(row, column, xf);
    switch (value.kind()) {
        case CellValue::Kind::Empty: return Recorded(kBlank, data);
        case CellValue::Kind::Number:
        case CellValue::Kind::Date: AppendF64(data, value.AsNumber()); return Recorded(kNumber, data);
        case CellValue::Kind::Boolean:
            Append8(data, value.AsBoolean() ? 1 : 0);
            // The second byte tells a BOOLERR record's kind: 0 here for a logical value, 1 below
            // for an error.
            Append8(data, 0);
            return Recorded(kBoolErr, data);
        case CellValue::Kind::Error:
            Append8(data, XlsErrorCode(value.AsText()));
            Append8(data, 1);
            return Recorded(kBoolErr, data);
        // The caller must keep the text within kMaxLabelCharacters; longer texts go through
        // XlsSharedTextRecord instead.
        case CellValue::Kind::Text: data += UnicodeString(value.AsText()); return Recorded(kLabel, data);
    }
    // Reached only when the kind matches no case; the result is then an empty string and no record
    // is written.
    return {};
}

std::string XlsSharedTextRecord(int row, int column, int xf, std::uint32_t index) {
    std::string data = Position(row, column, xf);
    Append32(data, index);
    return Recorded(kLabelSst, data);
}

std::string XlsFormulaResult(const CellValue& value) {
    std::string out;
    switch (value.kind()) {
        case CellValue::Kind::Number:
        case CellValue::Kind::Date: AppendF64(out, value.AsNumber()); return out;
        // For non-numeric results, the first byte gives the kind (0 text, 1 logical, 2 error, 3
        // empty) and the value sits in the third byte where there is one.
        case CellValue::Kind::Text: out = std::string("\0\0\0\0\0\0", 6); break;  // a STRING record follows
        case CellValue::Kind::Boolean: out = std::string("\1\0", 2) + static_cast<char>(value.AsBoolean()) + std::string(3, '\0'); break;
        case CellValue::Kind::Error: out = std::string("\2\0", 2) + static_cast<char>(XlsErrorCode(value.AsText())) + std::string(3, '\0'); break;
        case CellValue::Kind::Empty: out = std::string("\3\0\0\0\0\0", 6); break;
    }
    // Six bytes plus these two make eight. Numbers return above with the eight bytes from
    // AppendF64, so every result has eight bytes.
    out += "\xFF\xFF";
    return out;
}

}  // namespace dorvane::embedded::excel
