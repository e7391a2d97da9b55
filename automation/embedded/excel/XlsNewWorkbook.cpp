/*
 * Turns a WorkbookDocument into the bytes of a new BIFF8 .xls file, a compound file holding one
 * Workbook stream. Writer::Write builds every worksheet's records first. That pass fills the
 * number-format table and the shared string list as a side effect. Globals runs only after it,
 * because its FORMAT, XF and shared string records must list everything the cells referred to.
 * Each BOUNDSHEET is written with a zero position, and Write patches it once that sheet's BOF has
 * a place after the globals.
 */
#include "automation/embedded/excel/XlsNewWorkbook.h"

#include <cmath>
#include <map>

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/embedded/excel/BiffOutput.h"
#include "automation/embedded/excel/CompoundFileWriter.h"
#include "automation/embedded/excel/XlsCells.h"

namespace dorvane::embedded::excel {

using dorvane::excel::CellValue;

namespace {

enum Record : unsigned {
    kBof = 0x0809, kEof = 0x000A, kCodePage = 0x0042, kWindow1 = 0x003D, kDateMode = 0x0022, kFont = 0x0031,
    kFormat = 0x041E, kXf = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085, kDefColWidth = 0x0055,
    kColInfo = 0x007D, kDimensions = 0x0200, kWindow2 = 0x023E, kMergedCells = 0x00E5,
};
// The grid limits of a BIFF8 sheet, checked against UsedArea's 1-based bounds, so row 65536 and
// column 256 are still allowed.
constexpr int kXlsRows = 65536, kXlsColumns = 256;
// XF indexes 0 to 14 are the style XFs and 15 is the General cell XF. Custom FORMAT numbers start
// at 164, so XF 16+i uses format 164+i.
constexpr int kStyleFormats = 15, kGeneralCell = 15, kFirstCustomFormat = 164;
// Each MERGEDCELLS record holds a 2-byte count plus 8 bytes per range, so 1026 ranges make 8210
// bytes of data.
constexpr std::size_t kMergesPerRecord = 1026;

// Only the substream type varies: Globals passes 0x0005 and each sheet passes 0x0010.
std::string Bof(unsigned substream) {
    std::string data;
    Append16(data, 0x0600);
    Append16(data, substream);
    Append16(data, 0x0DBB);  // build
    Append16(data, 0x07CC);  // year
    Append32(data, 0);
    Append32(data, 0x0006);  // lowest version that reads the file: Excel 97
    std::string out;
    AppendRecord(out, kBof, data);
    return out;
}

// Returns only the record's data; Globals wraps it with AppendRecord.
std::string Font() {
    std::string data;
    Append16(data, 220);     // 11 points in twips
    Append16(data, 0);       // plain
    Append16(data, 0x7FFF);  // automatic colour
    Append16(data, 400);     // normal weight
    Append16(data, 0);
    Append8(data, 0);
    Append8(data, 0);
    Append8(data, 134);  // GB 2312 character set
    Append8(data, 0);
    data += UnicodeString("宋体", true);
    return data;
}

// A cell format (style formats for the first fifteen).
std::string Xf(unsigned format, bool style) {
    std::string data;
    // Every XF points at font 0.
    Append16(data, 0);  // font
    Append16(data, format);
    Append16(data, style ? 0xFFF5 : 0x0001);  // locked; a style's parent is none
    Append8(data, 0x20);                      // bottom aligned
    Append8(data, 0);
    Append8(data, 0);
    Append8(data, style ? 0xF4 : (format ? 0x04 : 0x00));  // the number format is the cell's own
    Append32(data, 0);
    Append32(data, 0);
    Append16(data, 0x20C0);  // automatic colours
    return data;
}

// The number formats the cells use, each with a cell format of its own
// after the fifteen style formats and General's.
class Formats {
public:
    // Empty and "General" codes share XF 15, and every other code gets the next XF index the first
    // time it is seen. For example, "0.00", "yyyy-mm-dd", "0.00" give 16, 17, 16.
    int XfOf(const std::string& code) {
        if (code.empty() || code == "General") return kGeneralCell;
        auto [it, added] = xfs_.try_emplace(code, kGeneralCell + 1 + static_cast<int>(codes_.size()));
        if (added) codes_.push_back(code);
        return it->second;
    }

    // The order of XF records fixes their indexes: 15 style XFs, then General at 15, then one XF
    // per code in codes_ order. That order matches the numbers XfOf handed out, so it must not
    // change.
    void Append(std::string& stream) const {
        for (std::size_t i = 0; i < codes_.size(); ++i) {
            std::string data;
            Append16(data, static_cast<unsigned>(kFirstCustomFormat + i));
            data += UnicodeString(codes_[i]);
            AppendRecord(stream, kFormat, data.substr(0, kMaxRecordData));
        }
        for (int i = 0; i < kStyleFormats; ++i) AppendRecord(stream, kXf, Xf(0, true));
        AppendRecord(stream, kXf, Xf(0, false));
        for (std::size_t i = 0; i < codes_.size(); ++i)
            AppendRecord(stream, kXf, Xf(static_cast<unsigned>(kFirstCustomFormat + i), false));
    }

private:
    std::map<std::string, int> xfs_;
    std::vector<std::string> codes_;
};

// One worksheet's records, built before the globals. BOF and EOF are added by Write.
struct SheetOut {
    std::string name;
    bool hidden = false;
    std::string records;  // after BOF, up to EOF
};

// Write appends to sheets_, sheetOffsets_ and the string table, so each Writer serves one call.
class Writer {
public:
    Writer(WorkbookDocument& document, std::string file, std::string member)
        : document_(document), file_(std::move(file)), member_(std::move(member)) {}

    std::string Write() {
        const auto& sheets = document_.Sheets();
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            if (!sheets[i].worksheet)
                throw AutomationError(member_, file_ + ": sheet \"" + sheets[i].name + "\" is a chart sheet, which "
                                      "is not written as .xls", usertext::XlsSheetNotWritten(file_, sheets[i].name));
            // SheetRecords runs here, before Globals, so that formats_ and strings_ are complete
            // when they are written.
            sheets_.push_back({sheets[i].name, sheets[i].hidden, SheetRecords(i)});
        }
        std::string stream = Globals();
        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            // The sheet's BOF begins at the current end of the stream. If the globals take 1000
            // bytes, the first sheet's BOUNDSHEET gets 1000.
            Patch32(stream, sheetOffsets_[i], static_cast<std::uint32_t>(stream.size()));
            stream += Bof(0x0010);
            stream += sheets_[i].records;
            AppendRecord(stream, kEof, "");
        }
        // The stream goes into a fresh compound directory under the name Workbook.
        return WriteCompoundFile(NewCompoundDirectory({{u"Workbook", stream}}));
    }

private:
    std::string Globals() {
        std::string stream = Bof(0x0005);
        std::string data;
        Append16(data, 1200);  // texts are UTF-16
        AppendRecord(stream, kCodePage, data);
        AppendRecord(stream, kWindow1, Window1());
        data.clear();
        Append16(data, 0);  // dates count from 1900
        AppendRecord(stream, kDateMode, data);
        for (int i = 0; i < 5; ++i) AppendRecord(stream, kFont, Font());  // the fifth is never used
        formats_.Append(stream);
        data.clear();
        Append16(data, 0x8000);  // the built-in Normal style on the first format
        Append8(data, 0);
        Append8(data, 0xFF);
        AppendRecord(stream, kStyle, data);
        for (const auto& sheet : sheets_) {
            data.clear();
            // The +4 skips the record header (type and length), landing on the 32-bit position
            // field that Write patches later.
            sheetOffsets_.push_back(stream.size() + 4);
            Append32(data, 0);  // set once the sheet's place is known
            Append8(data, sheet.hidden ? 1 : 0);
            Append8(data, 0);
            data += UnicodeString(sheet.name, true);
            AppendRecord(stream, kBoundSheet, data);
        }
        // The shared string table comes after the BOUNDSHEETs. It carries both the unique strings
        // and the count of every text cell that refers to them.
        AppendSharedStrings(stream, strings_, references_);
        AppendRecord(stream, kEof, "");
        return stream;
    }

    std::string Window1() const {
        std::string data;
        Append16(data, 0);
        Append16(data, 0);
        Append16(data, 0x4000);
        Append16(data, 0x2000);
        Append16(data, 0x0038);  // scroll bars and sheet tabs shown
        Append16(data, static_cast<unsigned>(ActiveSheet()));
        Append16(data, 0);
        Append16(data, 1);
        Append16(data, 0x0258);
        return data;
    }

    // A negative ActiveTab becomes 0, and an index past the last sheet also falls back to 0. With
    // three sheets, -1 and 5 both give 0.
    std::size_t ActiveSheet() const {
        auto active = static_cast<std::size_t>(std::max(0, document_.ActiveTab()));
        return active < document_.Sheets().size() ? active : 0;
    }

    // Records are written in this order: DEFCOLWIDTH, COLINFOs, DIMENSIONS, cells, WINDOW2 and
    // MERGEDCELLS.
    std::string SheetRecords(std::size_t index) {
        const SheetEntry& sheet = document_.Sheets()[index];
        WorksheetXml& grid = *sheet.cells;
        std::string records;
        std::string data;
        Append16(data, 8);
        AppendRecord(records, kDefColWidth, data);
        records += ColumnWidths(grid);
        auto used = grid.UsedArea();
        if (used && (used->bottom > kXlsRows || used->right > kXlsColumns))
            throw AutomationError(member_, file_ + ": sheet \"" + sheet.name + "\" reaches beyond row 65536 or "
                                  "column IV, which an .xls sheet cannot hold", usertext::XlsSheetTooLarge(file_, sheet.name));
        data.clear();
        // DIMENSIONS stores the first row and column 0-based and the last ones plus one. Used rows
        // 2 to 10 give 1 and 10. An empty sheet writes zeros.
        Append32(data, used ? static_cast<std::uint32_t>(used->top - 1) : 0);
        Append32(data, used ? static_cast<std::uint32_t>(used->bottom) : 0);
        Append16(data, used ? static_cast<unsigned>(used->left - 1) : 0);
        Append16(data, used ? static_cast<unsigned>(used->right) : 0);
        Append16(data, 0);
        AppendRecord(records, kDimensions, data);
        if (used) {
            const CellContext& context = document_.Context();
            grid.ForEachCellIn(*used, [&](int row, int column, pugi::xml_node node) {
                // Any formula makes the whole write fail, because this writer stores only values.
                if (HasFormula(node, grid.names()))
                    throw AutomationError(member_, file_ + ": cell " + CellReference(row, column) + " of sheet \"" +
                                          sheet.name + "\" holds a formula, which is not written as .xls",
                                          usertext::XlsFormulaNotWritten(file_, sheet.name, CellReference(row, column)));
                CellValue value = ReadCell(node, grid.names(), context);
                // The XF is picked by the cell's number-format code, so cells with the same code
                // share one XF.
                int xf = formats_.XfOf(document_.styles().FormatOf(CellStyle(node)).Code());
                AppendCellRecord(records, row, column, xf, value);
            });
        }
        AppendRecord(records, kWindow2, Window2(index == ActiveSheet()));
        records += MergedCells(grid.MergedAreas());
        return records;
    }

    // Values other than text go straight to XlsCellRecord. Texts are deduplicated: the first
    // occurrence takes the next shared string index, and references_ counts every text cell. For
    // "a", "b", "a" the indexes are 0, 1, 0, with 2 strings and 3 references.
    void AppendCellRecord(std::string& records, int row, int column, int xf, const CellValue& value) {
        if (value.kind() != CellValue::Kind::Text) {
            records += XlsCellRecord(row, column, xf, value);
            return;
        }
        auto [it, added] = stringIndex_.try_emplace(value.AsText(), static_cast<std::uint32_t>(strings_.size()));
        if (added) strings_.push_back(value.AsText());
        ++references_;
        records += XlsSharedTextRecord(row, column, xf, it->second);
    }

    // Writes one COLINFO per column whose width differs from the default or that is hidden. The
    // width is clamped to 0 through 255 characters and stored in 1/256ths: a width of 10.5 becomes
    // 2688.
    static std::string ColumnWidths(const WorksheetXml& grid) {
        std::string records;
        for (int column = 1; column <= kXlsColumns; ++column) {
            double width = grid.StoredColumnWidth(column);
            bool hidden = grid.ColumnHidden(column);
            if (width == grid.DefaultColumnWidth() && !hidden) continue;
            std::string data;
            Append16(data, static_cast<unsigned>(column - 1));
            Append16(data, static_cast<unsigned>(column - 1));
            Append16(data, static_cast<unsigned>(std::lround(std::clamp(width, 0.0, 255.0) * 256)));
            Append16(data, kGeneralCell);
            Append16(data, hidden ? 1 : 0);
            Append16(data, 0);
            AppendRecord(records, kColInfo, data);
        }
        return records;
    }

    static std::string Window2(bool active) {
        std::string data;
        // Gridlines, headers, zeros, automatic gridline colour, outline
        // symbols; the active sheet is selected and shown.
        Append16(data, 0x00B6 | (active ? 0x0600 : 0));
        Append16(data, 0);
        Append16(data, 0);
        Append16(data, 64);
        Append16(data, 0);
        Append16(data, 0);
        Append16(data, 0);
        Append32(data, 0);
        return data;
    }

    // Ranges are split across records. For 3000 areas the records hold 1026, 1026 and 948.
    // Coordinates are clamped to the grid and made 0-based. An empty list writes no record.
    static std::string MergedCells(const std::vector<CellArea>& areas) {
        std::string records;
        for (std::size_t first = 0; first < areas.size(); first += kMergesPerRecord) {
            std::size_t count = std::min(kMergesPerRecord, areas.size() - first);
            std::string data;
            Append16(data, static_cast<unsigned>(count));
            for (std::size_t i = first; i < first + count; ++i) {
                const CellArea& a = areas[i];
                Append16(data, static_cast<unsigned>(std::min(a.top, kXlsRows) - 1));
                Append16(data, static_cast<unsigned>(std::min(a.bottom, kXlsRows) - 1));
                Append16(data, static_cast<unsigned>(std::min(a.left, kXlsColumns) - 1));
                Append16(data, static_cast<unsigned>(std::min(a.right, kXlsColumns) - 1));
            }
            AppendRecord(records, kMergedCells, data);
        }
        return records;
    }

    WorkbookDocument& document_;
    std::string file_, member_;
    Formats formats_;
    std::vector<SheetOut> sheets_;
    std::vector<std::size_t> sheetOffsets_;
    std::vector<std::string> strings_;
    std::map<std::string, std::uint32_t> stringIndex_;
    std::uint32_t references_ = 0;
};

}  // namespace

// A fresh Writer per call keeps formats, strings and offsets from leaking between files.
std::string NewXlsFile(WorkbookDocument& document, const std::string& file, const std::string& member) {
    return Writer(document, file, member).Write();
}

}  // namespace dorvane::embedded::excel
