/*
 * Saves an edited workbook into its original .xls bytes by copying the BIFF8 Workbook stream
 * record by record, rather than building a new file. Bytes re-imports the original as a baseline,
 * and FindChanges compares the document with it, cell by cell and column width by column width.
 * Stream then keeps every record unchanged except in sheets with changes, which RewriteSheet
 * writes again with changed and added cells and patched DIMENSIONS, ROW and COLINFO records.
 * Because records move, placed_ maps old offsets to new ones and emitted_ records where rows and
 * cells land. FixRowBlocks and FixPlaces use them to repair DBCELL, BOUNDSHEET and INDEX pointers.
 */
#include "automation/embedded/excel/XlsWriteBack.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/embedded/excel/BiffOutput.h"
#include "automation/embedded/excel/BiffRecords.h"
#include "automation/embedded/excel/CompoundFile.h"
#include "automation/embedded/excel/CompoundFileWriter.h"
#include "automation/embedded/excel/XlsCells.h"
#include "automation/embedded/excel/XlsColumnInfo.h"
#include "automation/embedded/excel/XlsImport.h"

namespace dorvane::embedded::excel {

using dorvane::excel::CellValue;

namespace {

enum Record : unsigned {
    kBof = 0x0809, kEof = 0x000A, kBoundSheet = 0x0085, kContinue = 0x003C, kDimensions = 0x0200, kRow = 0x0208,
    kIndex = 0x020B, kDbCell = 0x00D7, kXf = 0x00E0, kDateMode = 0x0022, kNumber = 0x0203, kRk = 0x027E,
    kLabelSst = 0x00FD, kLabel = 0x0204, kRString = 0x00D6, kBoolErr = 0x0205, kBlank = 0x0201, kFormula = 0x0006,
    kMulRk = 0x00BD, kMulBlank = 0x00BE, kString = 0x0207, kShrFmla = 0x04BC, kArray = 0x0221, kTable = 0x0236,
};
// These are the sheet-type byte values of a BOUNDSHEET record.
constexpr unsigned kWorksheet = 0x00, kVisualBasicModule = 0x06;

using Key = std::pair<int, int>;  // row, column from 1
// A cell's new value; `result`: the formula stays, computed anew;
// `recalculate`: the formula stays, but could not be computed here, so it
// keeps its stored result and is marked to be computed on opening.
struct Change {
    CellValue value;
    bool result = false;
    bool recalculate = false;
};
using Changes = std::map<Key, Change>;

// Combines two little-endian 16-bit reads into a 32-bit value.
std::uint32_t Get32(std::string_view bytes, std::size_t at) {
    return Get16(bytes, at) | static_cast<std::uint32_t>(Get16(bytes, at + 2)) << 16;
}

// One record as stored, with the CONTINUE records that follow it.
struct Raw {
    // offset is where the record starts in the original stream. It is the key of placed_.
    std::size_t offset = 0;
    unsigned type = 0;
    std::string_view bytes;  // headers included
    // This is only the first record's data, as long as its header says. Any CONTINUE parts stay
    // out of it.
    std::string_view Data() const { return bytes.substr(4, Get16(bytes, 2)); }
};

// Each record absorbs the CONTINUE records that follow it. The walk stops at the first record
// whose header or declared data runs past the stream. end receives that point, so Stream can copy
// the trailing bytes unchanged.
std::vector<Raw> SplitRecords(std::string_view stream, std::size_t& end) {
    std::vector<Raw> records;
    std::size_t at = 0;
    auto fits = [&](std::size_t p) { return p + 4 <= stream.size() && p + 4 + Get16(stream, p + 2) <= stream.size(); };
    while (fits(at)) {
        Raw raw{at, Get16(stream, at), {}};
        std::size_t next = at + 4 + Get16(stream, at + 2);
        while (fits(next) && Get16(stream, next) == kContinue) next += 4 + Get16(stream, next + 2);
        raw.bytes = stream.substr(at, next - at);
        records.push_back(raw);
        at = next;
    }
    end = at;
    return records;
}

bool IsCellRecord(unsigned type) {
    switch (type) {
        case kNumber: case kRk: case kLabelSst: case kLabel: case kRString: case kBoolErr: case kBlank:
        case kFormula: case kMulRk: case kMulBlank: return true;
        default: return false;
    }
}

// These records belong to the FORMULA before them and travel with it as one group.
bool FollowsFormula(unsigned type) { return type == kString || type == kShrFmla || type == kArray || type == kTable; }

// These are the BOF types of several BIFF versions. They are used to track substreams nested
// inside a sheet, whose records are never treated as the sheet's own.
bool IsBof(unsigned type) { return type == 0x0009 || type == 0x0209 || type == 0x0409 || type == kBof; }

// A cell's content as the workbook holds it: its value and formula text.
struct Content {
    CellValue value;
    bool formula = false;
    std::string formulaText;
    bool operator==(const Content&) const = default;
};

// A missing node gives an empty Content, so a cell that exists on only one side compares as a
// change to or from empty.
Content ContentOf(pugi::xml_node node, const WorksheetXml& grid, const CellContext& context) {
    Content content;
    if (!node) return content;
    content.value = ReadCell(node, grid.names(), context);
    if (pugi::xml_node f = grid.names().Child(node, "f")) {
        content.formula = true;
        content.formulaText = f.text().get();
    }
    return content;
}

class WriteBack {
public:
    WriteBack(const std::string& original, WorkbookDocument& document, std::string file, std::string member)
        : original_(original), document_(document), file_(std::move(file)), member_(std::move(member)) {}

    // The order matters. FindChanges needs the baseline, and Stream needs changes_ sized per
    // sheet, because ReadGlobals checks the sheet count against it. book_ supplies the XF number
    // formats for NewCellXf.
    std::string Bytes() {
        CompoundDirectory directory = ReadCompoundDirectory(original_);
        int entry = directory.Find(u"Workbook");
        if (entry < 0) throw std::runtime_error("the file holds no Workbook stream");
        baseline_ = ImportXls(original_, file_, member_);
        book_ = ReadXls(original_);
        FindChanges();
        // Only the Workbook stream is replaced; every other stream of the compound file is kept as
        // read.
        directory.streams[static_cast<std::size_t>(entry)] = Stream(directory.streams[static_cast<std::size_t>(entry)]);
        return WriteCompoundFile(directory);
    }

private:
    [[noreturn]] void Refuse(const std::string& reason, const std::string& userText) const {
        throw AutomationError(member_, file_ + ": " + reason, userText);
    }

    // The cells whose value or formula differs from the file's, per sheet.
    void FindChanges() {
        auto& now = document_.Sheets();
        auto& then = baseline_->Sheets();
        // A different sheet count, name or kind makes the write fail, since sheets are matched by
        // position.
        if (now.size() != then.size()) Refuse("the sheets changed", usertext::XlsSheetsChanged(file_));
        for (std::size_t i = 0; i < now.size(); ++i)
            if (now[i].name != then[i].name || now[i].worksheet != then[i].worksheet)
                Refuse("the sheets changed", usertext::XlsSheetsChanged(file_));
        // There is one entry per sheet, including chart sheets, whose entries stay empty.
        changes_.resize(now.size());
        widths_.resize(now.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (!now[i].worksheet) continue;
            const WorksheetXml& grid = *now[i].cells;
            const WorksheetXml& base = *then[i].cells;
            auto compare = [&](int row, int column) {
                Content current = ContentOf(grid.Find(row, column), grid, document_.Context());
                Content read = ContentOf(base.Find(row, column), base, baseline_->Context());
                if (current == read) return;
                // Changing a formula's text, or putting a formula where there was none (the old
                // text is then empty), is refused. A formula with the same text but a new value
                // becomes a result change.
                if (current.formula && current.formulaText != read.formulaText)
                    Refuse("cell " + CellReference(row, column) + " of sheet \"" + now[i].name +
                               "\" holds a new formula, which is not written into an .xls file",
                           usertext::XlsFormulaNotWritten(file_, now[i].name, CellReference(row, column)));
                // A formula with no computed value keeps its stored result and is flagged for
                // recalculation.
                bool unknown = current.formula && current.value.IsEmpty();
                changes_[i][{row, column}] = {current.value, current.formula, unknown};
                // Styles are kept only for non-empty values; NewCellXf reads them when it adds
                // cells.
                if (current.value.kind() != CellValue::Kind::Empty) styles_[{i, row, column}] = CellStyle(grid.Find(row, column));
            };
            for (int column = 1; column <= kXlsColumns; ++column)
                if (grid.StoredColumnWidth(column) != base.StoredColumnWidth(column))
                    widths_[i][column] = grid.StoredColumnWidth(column);
            // The first pass visits the current used area. The second visits the file's used area
            // but only the cells now missing, so deleted cells are caught without comparing any
            // cell twice.
            if (auto area = grid.UsedArea()) grid.ForEachCellIn(*area, [&](int r, int c, pugi::xml_node) { compare(r, c); });
            if (auto area = base.UsedArea())
                base.ForEachCellIn(*area, [&](int r, int c, pugi::xml_node) {
                    if (!grid.Find(r, c)) compare(r, c);
                });
        }
    }

    std::string Stream(const std::string& stream) {
        std::size_t end = 0;
        std::vector<Raw> records = SplitRecords(stream, end);
        ReadGlobals(records);
        std::string out;
        out.reserve(stream.size() + 4096);
        for (std::size_t i = 0; i < records.size(); ++i) {
            // sheetAt_ finds a worksheet's BOF by its original offset. Sheets with no changes are
            // copied record by record.
            auto place = sheetAt_.find(records[i].offset);
            if (place != sheetAt_.end() && (!changes_[place->second].empty() || !widths_[place->second].empty())) {
                // RewriteSheet returns the index of the sheet's EOF, and the loop's increment
                // moves past it.
                i = RewriteSheet(records, i, place->second, out);
                continue;
            }
            Keep(records[i], out);
        }
        out.append(stream, end, std::string::npos);  // the padding after the last record
        // Pointers can be repaired only after every record has its new place.
        FixPlaces(out);
        return out;
    }

    // The globals: where each sheet starts (the workbook's sheets are the
    // sheet entries but Visual Basic modules, in order), the cell formats,
    // the date system.
    void ReadGlobals(const std::vector<Raw>& records) {
        std::size_t sheet = 0;
        for (const Raw& record : records) {
            if (record.type == kEof) break;
            std::string_view data = record.Data();
            if (record.type == kBoundSheet && data.size() >= 6) {
                boundSheets_.push_back(record.offset + 4);
                // Visual Basic modules are skipped without counting, so sheet stays aligned with
                // the document's sheet list.
                if (static_cast<unsigned char>(data[5]) == kVisualBasicModule) continue;
                // Only worksheets can be rewritten. Other sheet types are counted but get no
                // sheetAt_ entry.
                if (static_cast<unsigned char>(data[5]) == kWorksheet && sheet < changes_.size())
                    sheetAt_[Get32(data, 0)] = sheet;
                ++sheet;
            } else if (record.type == kXf && data.size() >= 6) {
                // This holds one entry per XF index: true when bit 2 of the field is clear, which
                // marks a cell XF rather than a style XF.
                cellXf_.push_back((Get16(data, 4) & 0x0004) == 0);
            } else if (record.type == kDateMode && data.size() >= 2) {
                date1904_ = Get16(data, 0) == 1;
            }
        }
        // A count that disagrees with the document's sheets means the cells cannot be matched to
        // their sheets.
        if (sheet != changes_.size()) Refuse("the sheets changed", usertext::XlsSheetsChanged(file_));
    }

    // Records every copied record's new place. INDEX records are also listed, so FixPlaces can
    // correct their pointers.
    void Keep(const Raw& record, std::string& out) {
        placed_[record.offset] = out.size();
        if (record.type == kIndex) indexes_.push_back(out.size());
        out.append(record.bytes);
    }

    // The cell format of a new cell: the file's own format with the
    // cell's number format when there is one, else General's.
    int NewCellXf(std::size_t sheet, const Key& key) const {
        auto style = styles_.find({sheet, key.first, key.second});
        if (style != styles_.end() && style->second != 0) {
            const std::string& code = document_.styles().FormatOf(style->second).Code();
            for (std::size_t xf = 0; xf < book_.xfFormats.size() && xf < cellXf_.size(); ++xf)
                if (cellXf_[xf] && book_.xfFormats[xf].code == code) return static_cast<int>(xf);
        }
        if (cellXf_.size() > kGeneralCellXf && cellXf_[kGeneralCellXf]) return kGeneralCellXf;
        for (std::size_t xf = 0; xf < cellXf_.size(); ++xf)
            if (cellXf_[xf]) return static_cast<int>(xf);
        return 0;
    }

    // The record of a changed cell's value (nothing for an empty one).
    std::string ValueRecord(std::size_t sheet, const Key& key, int xf) const {
        CellValue value = changes_[sheet].at(key).value;
        if (value.IsEmpty()) return {};
        // The limit is counted in UTF-16 units, not bytes or UTF-8 characters.
        if (value.kind() == CellValue::Kind::Text && Utf16Of(value.AsText()).size() > kMaxLabelCharacters)
            Refuse("the text of cell " + CellReference(key.first, key.second) + " is longer than 255 characters",
                   usertext::XlsCellNotWritten(file_, document_.Sheets()[sheet].name, CellReference(key.first, key.second)));
        if (value.kind() == CellValue::Kind::Date) {
            // A date becomes its serial number. In the 1904 system k1904Offset is subtracted
            // first.
            double serial = value.AsNumber() - (date1904_ ? k1904Offset : 0);
            value = CellValue::Number(serial);
        }
        return XlsCellRecord(key.first, key.second, xf, value);
    }

    // Writes the sheet from its BOF at `first` to its EOF; returns the
    // index of that EOF.
    std::size_t RewriteSheet(const std::vector<Raw>& records, std::size_t first, std::size_t sheet, std::string& out) {
        const Changes& changes = changes_[sheet];
        std::size_t last = first + 1;
        std::set<Key> present;
        for (int depth = 0; last < records.size(); ++last) {
            if (IsBof(records[last].type)) ++depth;
            if (records[last].type == kEof && depth-- == 0) break;
            if (depth == 0 && IsCellRecord(records[last].type)) ForEachPosition(records[last], [&](Key k, int) { present.insert(k); });
        }
        if (last == records.size()) throw std::runtime_error("a sheet is cut short");
        std::vector<Key> added;
        // Changes iterates in row-then-column order, so added is sorted. addBefore emits the added
        // cells that sort before a limit, placing them among the existing cells in order.
        for (const auto& [key, change] : changes)
            if (!present.count(key) && !change.value.IsEmpty()) added.push_back(key);
        auto next = added.begin();
        auto addBefore = [&](Key limit) {
            for (; next != added.end() && *next < limit; ++next) Emit(out, ValueRecord(sheet, *next, NewCellXf(sheet, *next)), *next);
        };
        const std::size_t sheetStart = out.size();
        emitted_.clear();
        // The original COLINFO records are gathered so ColumnInfoRecords can merge the changed
        // widths into them.
        std::vector<std::string_view> columnRecords;
        for (std::size_t i = first + 1, depth = 0; i < last; ++i) {
            if (IsBof(records[i].type)) ++depth;
            if (records[i].type == kEof && depth > 0) --depth;
            if (depth == 0 && records[i].type == kColumnInfo) columnRecords.push_back(records[i].bytes);
        }
        // With no width changes, the original COLINFO records pass through Keep untouched.
        bool columnsWritten = widths_[sheet].empty();
        auto writeColumns = [&] {
            if (!columnsWritten) out += ColumnInfoRecords(columnRecords, widths_[sheet]);
            columnsWritten = true;
        };
        // With no cell records in the file, no cell record will trigger addBefore, so added cells
        // go straight after DIMENSIONS.
        bool anyCells = !present.empty();
        int depth = 0;
        for (std::size_t i = first; i <= last; ++i) {
            const Raw& record = records[i];
            if (i > first && IsBof(record.type)) ++depth;
            // At the sheet's own EOF, any pending columns and all remaining added cells are
            // written before it.
            if (i > first && record.type == kEof && depth-- == 0) {
                writeColumns();
                addBefore({INT32_MAX, INT32_MAX});
                Keep(record, out);
                break;
            }
            if (depth > 0 || !IsCellRecord(record.type)) {
                // The first COLINFO is replaced by the full merged set, and later ones are
                // dropped. Each still maps in placed_ to the set's position, so INDEX pointers to
                // them stay valid.
                if (depth == 0 && record.type == kColumnInfo && !widths_[sheet].empty()) {
                    placed_[record.offset] = out.size();
                    writeColumns();  // all of them, where the first stood
                    continue;
                }
                if (depth == 0 && record.type == kDimensions) {
                    writeColumns();
                    KeepPatched(record, out, Dimensions(record, added));
                    if (!anyCells) addBefore({INT32_MAX, INT32_MAX});
                } else if (depth == 0 && record.type == kRow) {
                    KeepPatched(record, out, RowExtended(record, added));
                } else {
                    Keep(record, out);
                }
                // Non-cell records are noted with row 0. FixRowBlocks reads a ROW record's row
                // from its bytes.
                NoteEmitted(record.type, 0, out.size() - record.bytes.size());
                continue;
            }
            std::size_t end = i + 1;
            if (record.type == kFormula)
                while (end <= last && FollowsFormula(records[end].type)) ++end;
            // Rows and columns are 1-based here. With added cell (3,2) and a record starting at
            // (3,5), the added cell is emitted first.
            Key firstKey{static_cast<int>(Get16(record.Data(), 0)) + 1, static_cast<int>(Get16(record.Data(), 2)) + 1};
            addBefore(firstKey);
            WriteCellGroup(records, i, end, sheet, out);
            i = end - 1;
        }
        FixRowBlocks(out, sheetStart);
        return last;
    }

    // A MULRK entry is 6 bytes (XF and RK value) and a MULBLANK entry 2 bytes (XF). Dividing after
    // the 6 fixed bytes drops the trailing last-column field. A 3-cell MULRK has 24 bytes:
    // (24-6)/6 = 3. f also receives each cell's XF.
    template <class F>
    static void ForEachPosition(const Raw& record, F&& f) {
        std::string_view data = record.Data();
        int row = static_cast<int>(Get16(data, 0)) + 1;
        int column = static_cast<int>(Get16(data, 2)) + 1;
        if (record.type == kMulRk || record.type == kMulBlank) {
            std::size_t width = record.type == kMulRk ? 6 : 2;
            if (data.size() < 6) return;
            std::size_t count = (data.size() - 6) / width;
            for (std::size_t k = 0; k < count; ++k) f(Key{row, column + static_cast<int>(k)}, static_cast<int>(Get16(data, 4 + k * width)));
            return;
        }
        f(Key{row, column}, static_cast<int>(Get16(data, 4)));
    }

    // A cell record with what follows a formula; changed cells written
    // anew, cells of a MULRK or MULBLANK that stay written one by one.
    void WriteCellGroup(const std::vector<Raw>& records, std::size_t i, std::size_t end, std::size_t sheet, std::string& out) {
        const Raw& record = records[i];
        const Changes& changes = changes_[sheet];
        bool touched = false;
        ForEachPosition(record, [&](Key k, int) { touched |= changes.count(k) > 0; });
        // An untouched group is copied unchanged, and each of its cells is noted at the record's
        // new place.
        if (!touched) {
            for (std::size_t j = i; j < end; ++j) Keep(records[j], out);
            ForEachPosition(record, [&](Key k, int) { NoteEmitted(record.type, k.first, placed_[record.offset]); });
            return;
        }
        placed_[record.offset] = out.size();
        if (record.type == kFormula) {
            Key k{static_cast<int>(Get16(record.Data(), 0)) + 1, static_cast<int>(Get16(record.Data(), 2)) + 1};
            if (changes.at(k).result) return WriteResult(records, i, end, sheet, k, out);
        }
        // For a formula group, anything other than a STRING after the FORMULA refuses the write.
        // Other groups have no followers.
        for (std::size_t j = i + 1; j < end; ++j) {
            if (records[j].type != kString) {
                Key k{static_cast<int>(Get16(record.Data(), 0)) + 1, static_cast<int>(Get16(record.Data(), 2)) + 1};
                Refuse("cell " + CellReference(k.first, k.second) + " starts a shared or array formula",
                       usertext::XlsCellNotWritten(file_, document_.Sheets()[sheet].name, CellReference(k.first, k.second)));
            }
        }
        std::string_view data = record.Data();
        ForEachPosition(record, [&](Key k, int xf) {
            if (changes.count(k)) {
                // The original XF is kept. An emptied cell yields no record, which deletes it.
                Emit(out, ValueRecord(sheet, k, xf), k);
            } else if (record.type == kMulRk) {
                std::string single;
                Append16(single, static_cast<unsigned>(k.first - 1));
                Append16(single, static_cast<unsigned>(k.second - 1));
                Append16(single, static_cast<unsigned>(xf));
                // Unchanged MULRK cells become single RK records carrying their original 4-byte
                // value. The entry sits at 4 + (column index within the record) × 6, plus 2 to
                // skip the XF. A first column of 2 and cell column 5 give 4 + 2×6 + 2 = 18.
                std::size_t at = 4 + static_cast<std::size_t>(k.second - static_cast<int>(Get16(data, 2)) - 1) * 6 + 2;
                single.append(data.substr(at, 4));
                std::string rec;
                AppendRecord(rec, kRk, single);
                Emit(out, rec, k);
            } else {
                Emit(out, XlsCellRecord(k.first, k.second, xf, CellValue()), k);
            }
        });
    }

    // A formula kept with the result computed anew: its FORMULA record
    // with the new result bytes, what follows it but the old text result,
    // and the new text result.
    void WriteResult(const std::vector<Raw>& records, std::size_t i, std::size_t end, std::size_t sheet, Key key,
                     std::string& out) {
        const Change& change = changes_[sheet].at(key);
        CellValue value = change.value;
        if (value.kind() == CellValue::Kind::Date) value = CellValue::Number(value.AsNumber() - (date1904_ ? k1904Offset : 0));
        std::string formula(records[i].bytes);
        // The record needs the header plus 16 data bytes to reach the option flags at data offset
        // 14.
        if (formula.size() < 4 + 16) throw std::runtime_error("a formula record is too short");
        if (change.recalculate) {
            // The old result bytes and any STRING stay as they were.
            formula[4 + 14] = static_cast<char>(formula[4 + 14] | 0x01);  // computed whenever the file opens
            Emit(out, formula, key);
            for (std::size_t j = i + 1; j < end; ++j) Keep(records[j], out);
            return;
        }
        // The 8 result bytes sit at data offset 6. The old STRING is dropped, and a new one
        // follows only for a text result.
        formula.replace(4 + 6, 8, XlsFormulaResult(value));
        Emit(out, formula, key);
        for (std::size_t j = i + 1; j < end; ++j)
            if (records[j].type != kString) Keep(records[j], out);
        if (value.kind() != CellValue::Kind::Text) return;
        std::string text = UnicodeString(value.AsText());
        if (text.size() > kMaxRecordData)
            Refuse("the text result of cell " + CellReference(key.first, key.second) + " does not fit a record",
                   usertext::XlsCellNotWritten(file_, document_.Sheets()[sheet].name, CellReference(key.first, key.second)));
        std::string string;
        AppendRecord(string, kString, text);
        out += string;
    }

    // An empty record emits nothing, which is how deleted cells disappear. The type is read from
    // the record's own header.
    void Emit(std::string& out, const std::string& record, Key key) {
        if (record.empty()) return;
        NoteEmitted(Get16(record, 0), key.first, out.size());
        out += record;
    }

    void KeepPatched(const Raw& record, std::string& out, std::string bytes) {
        placed_[record.offset] = out.size();
        out += bytes;
    }

    // DIMENSIONS holds the first row, the last row plus one, the first column and the last column
    // plus one. A zero bottom or right means an empty sheet. Bottom 5 with an added cell (10,3)
    // becomes 10, and right becomes at least 3.
    std::string Dimensions(const Raw& record, const std::vector<Key>& added) {
        std::string bytes(record.bytes);
        if (added.empty() || bytes.size() < 4 + 12) return bytes;
        std::uint32_t top = Get32(bytes, 4), bottom = Get32(bytes, 8);
        unsigned left = Get16(bytes, 12), right = Get16(bytes, 14);
        bool empty = bottom == 0 || right == 0;
        for (const Key& k : added) {
            auto row = static_cast<std::uint32_t>(k.first - 1);
            auto column = static_cast<unsigned>(k.second - 1);
            top = empty ? row : std::min(top, row);
            bottom = empty ? row + 1 : std::max(bottom, row + 1);
            left = empty ? column : std::min(left, column);
            right = empty ? column + 1 : std::max(right, column + 1);
            empty = false;
        }
        Patch32(bytes, 4, top);
        Patch32(bytes, 8, bottom);
        Patch16(bytes, 12, left);
        Patch16(bytes, 14, right);
        return bytes;
    }

    // A ROW record spans the columns of its row's cells.
    std::string RowExtended(const Raw& record, const std::vector<Key>& added) {
        std::string bytes(record.bytes);
        if (bytes.size() < 4 + 6) return bytes;
        int row = static_cast<int>(Get16(bytes, 4)) + 1;
        unsigned left = Get16(bytes, 6), right = Get16(bytes, 8);
        bool empty = right <= left;
        for (auto it = std::lower_bound(added.begin(), added.end(), Key{row, 0}); it != added.end() && it->first == row; ++it) {
            auto column = static_cast<unsigned>(it->second - 1);
            left = empty ? column : std::min(left, column);
            right = empty ? column + 1 : std::max(right, column + 1);
            empty = false;
        }
        Patch16(bytes, 6, left);
        Patch16(bytes, 8, right);
        return bytes;
    }

    void NoteEmitted(unsigned type, int row, std::size_t at) { emitted_.push_back({type, row, at}); }

    // Each DBCELL of the sheet points back at its block's first ROW record
    // and at the first cell of each of its rows.
    void FixRowBlocks(std::string& out, std::size_t sheetStart) {
        std::size_t blockStart = 0;
        std::vector<std::size_t> rowsAt;
        std::vector<int> rows;
        for (std::size_t e = 0; e < emitted_.size(); ++e) {
            const Emitted& item = emitted_[e];
            if (item.at < sheetStart) continue;
            if (item.type == kRow) {
                rowsAt.push_back(item.at);
                rows.push_back(static_cast<int>(Get16(out, item.at + 4)) + 1);
            } else if (item.type == kDbCell && !rowsAt.empty()) {
                Patch32(out, item.at + 4, static_cast<std::uint32_t>(item.at - rowsAt.front()));
                std::size_t slots = (Get16(out, item.at + 2) - 4) / 2;
                std::size_t previous = rowsAt.size() > 1 ? rowsAt[1] : rowsAt[0] + 4 + Get16(out, rowsAt[0] + 2);
                for (std::size_t r = 0; r < rows.size() && r < slots; ++r) {
                    std::size_t firstCell = FirstCellOf(rows[r], blockStart, e);
                    if (firstCell == 0) continue;
                    Patch16(out, item.at + 8 + 2 * r, static_cast<unsigned>(std::min<std::size_t>(firstCell - previous, 0xFFFF)));
                    previous = firstCell;
                }
                rowsAt.clear();
                rows.clear();
                blockStart = e + 1;
            }
        }
    }

    // Searches only the entries between the previous DBCELL and this one. 0 means none, since
    // offset 0 holds the globals' BOF.
    std::size_t FirstCellOf(int row, std::size_t from, std::size_t to) const {
        for (std::size_t e = from; e < to; ++e)
            if (IsCellRecord(emitted_[e].type) || emitted_[e].type == kRk)
                if (emitted_[e].row == row) return emitted_[e].at;
        return 0;
    }

    // The sheets' places in the globals and the row indexes' pointers
    // follow the records they point at.
    void FixPlaces(std::string& out) {
        // Positions that point at no moved record are left as they are.
        for (std::size_t at : boundSheets_) {
            auto it = placed_.find(Get32(out, at));
            if (it != placed_.end()) Patch32(out, at, static_cast<std::uint32_t>(it->second));
        }
        for (std::size_t at : indexes_) {
            std::size_t length = Get16(out, at + 2);
            // INDEX data from offset 16 onward lists the DBCELL positions, and offset 12 holds the
            // DEFCOLWIDTH one.
            if (length < 16) continue;
            for (std::size_t field = 16; field + 4 <= length; field += 4) Repoint(out, at + 4 + field);
            Repoint(out, at + 4 + 12);  // the DEFCOLWIDTH record
        }
    }

    void Repoint(std::string& out, std::size_t at) {
        auto it = placed_.find(Get32(out, at));
        if (it != placed_.end()) Patch32(out, at, static_cast<std::uint32_t>(it->second));
    }

    // A record written into the output: its type, its row for cells (0 otherwise) and its
    // position.
    struct Emitted {
        unsigned type;
        int row;
        std::size_t at;
    };

    // This is a reference, so the original bytes must outlive the WriteBack; XlsWrittenBack uses
    // it within one call.
    const std::string& original_;
    WorkbookDocument& document_;
    std::string file_, member_;
    std::unique_ptr<WorkbookDocument> baseline_;
    BiffWorkbook book_;
    std::vector<Changes> changes_;
    std::vector<std::map<int, double>> widths_;  // changed column widths per sheet
    // Maps sheet, row and column to the cell's style index, for cells that get a new value.
    std::map<std::tuple<std::size_t, int, int>, int> styles_;
    // Maps the original BOF offset to the sheet's index.
    std::map<std::uint32_t, std::size_t> sheetAt_;
    std::vector<std::size_t> boundSheets_, indexes_;
    std::vector<bool> cellXf_;
    bool date1904_ = false;
    std::map<std::size_t, std::size_t> placed_;  // old record offset -> new
    std::vector<Emitted> emitted_;
};

}  // namespace

// True when the Workbook stream begins with a BOF of version 0x0600 or later. A read that throws
// std::runtime_error counts as false.
bool IsBiff8Workbook(std::string_view bytes) {
    try {
        auto stream = ReadCompoundStream(bytes, {u"Workbook"});
        return stream && stream->size() >= 8 && Get16(*stream, 0) == kBof && Get16(*stream, 4) >= 0x0600;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// AutomationErrors pass through as they are. Any other std::exception becomes an AutomationError
// carrying its message and the CannotSave text.
std::string XlsWrittenBack(const std::string& original, WorkbookDocument& document, const std::string& file,
                           const std::string& member) {
    try {
        return WriteBack(original, document, file, member).Bytes();
    } catch (const AutomationError&) {
        throw;
    } catch (const std::exception& e) {
        throw AutomationError(member, file + ": the workbook cannot be written back as .xls (" + e.what() + ")",
                              usertext::CannotSave(file));
    }
}

}  // namespace dorvane::embedded::excel
