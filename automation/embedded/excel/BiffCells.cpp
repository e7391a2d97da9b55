#include "automation/embedded/excel/BiffCells.h"

#include <cstring>
#include <stdexcept>

namespace dorvane::embedded::excel {

using dorvane::excel::CellValue;

namespace {

enum Record : unsigned {
    // Excel 2: row, column, three bytes of attributes.
    kInteger2 = 0x0002, kNumber2 = 0x0003, kLabel2 = 0x0004, kBoolErr2 = 0x0005, kFormula2 = 0x0006,
    kString2 = 0x0007,
    // Excel 3 and later: row, column, cell format.
    kNumber = 0x0203, kRk = 0x027E, kMulRk = 0x00BD, kLabel = 0x0204, kRString = 0x00D6, kLabelSst = 0x00FD,
    kBoolErr = 0x0205, kFormula3 = 0x0206, kFormula4 = 0x0406, kFormula = 0x0006, kString = 0x0207,
};
constexpr int kMaxRows = 65536, kMaxColumns = 256;

// An RK number: a 30-bit integer or the top 30 bits of a double, either
// perhaps multiplied by 100.
double RkValue(std::uint32_t rk) {
    double value;
    if (rk & 0x02) {
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 0x01 ? value / 100 : value;
}

void CheckPosition(int row, int column) {
    if (row > kMaxRows || column > kMaxColumns) throw std::runtime_error("a cell lies outside the sheet");
}

}  // namespace

void BiffCellReader::Read(const BiffRecord& record, std::vector<BiffCell>& cells) {
    BiffCursor data(record);
    bool stringRecord = record.type == (version_ == 2 ? kString2 : kString);
    if (stringRecord) {
        // The text result of the formula just read; a STRING record
        // anywhere else is no cell.
        if (stringResultPending_ && !cells.empty()) cells.back().value = CellValue::Text(Text(data));
        stringResultPending_ = false;
        return;
    }
    std::size_t before = cells.size();
    bool pending = ReadCell(record.type, data, cells);
    if (cells.size() != before) stringResultPending_ = pending;
}

// Adds the cells of a cell record; true when it is a formula whose text
// result follows in a STRING record.
bool BiffCellReader::ReadCell(unsigned type, BiffCursor& data, std::vector<BiffCell>& cells) {
    switch (CellType(type)) {
        case kInteger2: {
            BiffCell cell = Position(data);
            cell.value = CellValue::Number(data.U16());
            cells.push_back(std::move(cell));
            return false;
        }
        case kNumber: {
            BiffCell cell = Position(data);
            cell.value = CellValue::Number(data.F64());
            cells.push_back(std::move(cell));
            return false;
        }
        case kRk: {
            BiffCell cell = Position(data);
            cell.value = CellValue::Number(RkValue(data.U32()));
            cells.push_back(std::move(cell));
            return false;
        }
        case kMulRk: ReadMulRk(data, cells); return false;
        case kLabelSst: {
            BiffCell cell = Position(data);
            std::uint32_t index = data.U32();
            if (index >= sharedStrings_.size()) throw std::runtime_error("a cell names a missing shared text");
            cell.value = CellValue::Text(sharedStrings_[index]);
            cells.push_back(std::move(cell));
            return false;
        }
        case kLabel:
        case kRString: {
            BiffCell cell = Position(data);
            cell.value = CellValue::Text(Text(data));
            cells.push_back(std::move(cell));
            return false;
        }
        case kBoolErr: {
            BiffCell cell = Position(data);
            unsigned value = data.U8(), isError = data.U8();
            cell.value = isError ? CellValue::Error(BiffErrorText(value)) : CellValue::Boolean(value != 0);
            cells.push_back(std::move(cell));
            return false;
        }
        case kFormula: return ReadFormula(data, cells);
        default: return false;
    }
}

// Excel 2's cell records under the numbers of their later forms; formulas
// under one number.
unsigned BiffCellReader::CellType(unsigned type) const {
    if (version_ == 2) {
        switch (type) {
            case kInteger2: return kInteger2;
            case kNumber2: return kNumber;
            case kLabel2: return kLabel;
            case kBoolErr2: return kBoolErr;
            case kFormula2: return kFormula;
            default: return 0;
        }
    }
    if (type == kFormula3 || type == kFormula4) return kFormula;
    return type == kInteger2 ? 0 : type;
}

// Row and column from 0, then the cell format; in Excel 2, three bytes of
// attributes whose second holds the number format's index in its low six
// bits (the workbook's formats are indexed by that number there).
BiffCell BiffCellReader::Position(BiffCursor& data) const {
    BiffCell cell;
    cell.row = static_cast<int>(data.U16()) + 1;
    cell.column = static_cast<int>(data.U16()) + 1;
    if (version_ == 2) {
        data.U8();
        cell.xf = static_cast<int>(data.U8() & 0x3F);
        data.U8();
    } else {
        cell.xf = static_cast<int>(data.U16());
    }
    CheckPosition(cell.row, cell.column);
    return cell;
}

void BiffCellReader::ReadMulRk(BiffCursor& data, std::vector<BiffCell>& cells) const {
    int row = static_cast<int>(data.U16()) + 1;
    int column = static_cast<int>(data.U16()) + 1;
    // Pairs of (format, RK) up to the last column's number at the end.
    while (true) {
        unsigned xfOrLast = data.U16();
        if (data.AtEnd()) break;  // that was the last column number
        CheckPosition(row, column);
        cells.push_back({row, column++, CellValue::Number(RkValue(data.U32())), static_cast<int>(xfOrLast)});
    }
}

// The result stored with a formula: a number, or (marked by 0xFFFF in its
// last two bytes) a text, boolean, error or empty text.
bool BiffCellReader::ReadFormula(BiffCursor& data, std::vector<BiffCell>& cells) const {
    BiffCell cell = Position(data);
    unsigned char bytes[8];
    for (auto& b : bytes) b = static_cast<unsigned char>(data.U8());
    bool special = bytes[6] == 0xFF && bytes[7] == 0xFF;
    bool textFollows = false;
    if (!special) {
        double value;
        std::memcpy(&value, bytes, sizeof value);
        cell.value = CellValue::Number(value);
    } else if (bytes[0] == 0) {
        cell.value = CellValue::Text("");  // replaced by the STRING record
        textFollows = true;
    } else if (bytes[0] == 1) {
        cell.value = CellValue::Boolean(bytes[2] != 0);
    } else if (bytes[0] == 2) {
        cell.value = CellValue::Error(BiffErrorText(bytes[2]));
    } else {
        cell.value = CellValue::Text("");
    }
    if (version_ == 8 && formulas_) {
        data.Skip(6);  // options and a cache field
        std::size_t length = data.U16();
        formulas_->push_back({cell.row, cell.column, data.Bytes(length)});
    }
    cells.push_back(std::move(cell));
    return textFollows;
}

// A cell's text: Unicode from Excel 97 on; before, bytes in the code page
// behind a length of one byte (Excel 2) or two.
std::string BiffCellReader::Text(BiffCursor& data) const {
    if (version_ == 8) return data.String16();
    std::size_t length = version_ == 2 ? data.U8() : data.U16();
    return codePage_.Decode(data.Bytes(length));
}

}  // namespace dorvane::embedded::excel
