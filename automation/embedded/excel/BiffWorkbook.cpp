#include "automation/embedded/excel/BiffWorkbook.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

#include "automation/embedded/excel/BiffCells.h"
#include "automation/embedded/excel/BiffFormula.h"
#include "automation/embedded/excel/BiffRecords.h"
#include "automation/embedded/excel/CodePage.h"
#include "automation/embedded/excel/NumberFormat.h"

namespace dorvane::embedded::excel {

namespace {

enum Record : unsigned {
    kBof2 = 0x0009, kBof3 = 0x0209, kBof4 = 0x0409, kBof = 0x0809, kEof = 0x000A,
    kBoundSheet = 0x0085, kBundleSheet = 0x008E, kSst = 0x00FC, kDateMode = 0x0022, kFilePass = 0x002F,
    kCodePage = 0x0042, kFormat = 0x041E, kFormat2 = 0x001E, kXf = 0x00E0, kXf3 = 0x0243, kXf4 = 0x0443,
    kMergedCells = 0x00E5, kColumnInfo = 0x007D, kSharedFormula = 0x04BC, kExternSheet = 0x0017, kSupBook = 0x01AE,
};
constexpr unsigned kWorksheet = 0x0010, kWorkbook4Globals = 0x0100;
constexpr unsigned kChartSheet = 0x02, kVisualBasicModule = 0x06;

bool IsBof(unsigned type) { return type == kBof2 || type == kBof3 || type == kBof4 || type == kBof; }

struct Bof {
    int version;         // 2, 3, 4, 5 (Excel 5 and 95) or 8
    unsigned substream;  // workbook globals, worksheet, chart...
};

std::optional<Bof> ReadBof(const BiffRecord& record) {
    BiffCursor data(record);
    try {
        switch (record.type) {
            case kBof2: data.U16(); return Bof{2, data.U16()};
            case kBof3: data.U16(); return Bof{3, data.U16()};
            case kBof4: data.U16(); return Bof{4, data.U16()};
            case kBof: {
                unsigned version = data.U16();
                return Bof{version >= 0x0600 ? 8 : 5, data.U16()};
            }
            default: return std::nullopt;
        }
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

struct SheetEntry {
    std::uint32_t offset = 0;
    bool cells = true;  // false for chart sheets, whose records are no cells
    BiffSheet sheet;
};

// The number formats an Excel 2-4 sheet brings along: its formats by
// position, and (from Excel 3 on) its cell formats naming them. Excel 2
// cells name the format itself.
struct OldFormats {
    std::vector<std::string> codes;
    std::vector<unsigned> xfFormats;
};

class Reader {
public:
    Reader(std::string_view stream, std::size_t maxCells) : stream_(stream), maxCells_(maxCells) {}

    BiffWorkbook Read() {
        BiffRecordReader records(stream_, 0);
        BiffRecord first;
        std::optional<Bof> bof;
        if (records.Next(first)) bof = ReadBof(first);
        if (!bof) throw std::runtime_error("the workbook stream does not start with a BOF record");
        version_ = bof->version;
        if (version_ >= 5 || bof->substream == kWorkbook4Globals) {
            ReadGlobals();
        } else {
            entries_.push_back({0, true, {}});  // one sheet is the whole stream
        }
        if (!book_.encrypted) ReadSheets();
        for (auto& entry : entries_) book_.sheets.push_back(std::move(entry.sheet));
        if (book_.encrypted) book_.sheets.clear();
        return std::move(book_);
    }

private:
    // The records before the first sheet: the sheets' names and places,
    // and (from Excel 5 on) the shared texts and the cell formats.
    void ReadGlobals() {
        BiffRecordReader records(stream_, 0);
        BiffRecord record;
        std::map<unsigned, std::string> codes;
        std::vector<unsigned> xfFormatIds;
        while (records.Next(record) && record.type != kEof) {
            BiffCursor data(record);
            switch (record.type) {
                case kFilePass: book_.encrypted = true; return;
                case kDateMode: book_.date1904 = data.U16() == 1; break;
                case kCodePage: codePage_.Set(data.U16()); break;
                case kBoundSheet:
                case kBundleSheet: ReadBoundSheet(data); break;
                case kSupBook:
                    // The workbook itself: a sheet count and the marker 0x0401.
                    if (record.parts[0].size() == 4 && static_cast<unsigned char>(record.parts[0][2]) == 0x01 &&
                        static_cast<unsigned char>(record.parts[0][3]) == 0x04)
                        formulaNames_.ownBook = supBooks_;
                    ++supBooks_;
                    break;
                case kExternSheet:
                    if (version_ == 8) ReadExternSheet(data);
                    break;
                case kSst:
                    if (version_ == 8) ReadSharedStrings(data);
                    break;
                case kFormat:
                    if (version_ >= 5) ReadFormat(data, codes);
                    break;
                case kXf:
                    if (version_ >= 5) {
                        data.Skip(2);  // the font
                        xfFormatIds.push_back(data.U16());
                    }
                    break;
                default: break;
            }
        }
        globalsEnd_ = records.Offset();
        for (unsigned id : xfFormatIds) {
            auto it = codes.find(id);
            if (it != codes.end()) book_.xfFormats.push_back({-1, Decoded(it->second)});
            else book_.xfFormats.push_back({static_cast<int>(id), BuiltinFormatCode(static_cast<int>(id))});
        }
        for (auto& entry : entries_) entry.sheet.name = Decoded(entry.sheet.name);
    }

    // The sheet ranges formulas name by number: a workbook (SUPBOOK) and
    // its first and last sheet.
    void ReadExternSheet(BiffCursor& data) try {
        unsigned count = data.U16();
        for (unsigned i = 0; i < count && !data.AtEnd(); ++i) {
            BiffFormulaNames::SheetRange range;
            range.book = static_cast<int>(data.U16());
            range.first = static_cast<std::int16_t>(data.U16());
            range.last = static_cast<std::int16_t>(data.U16());
            formulaNames_.sheetRanges.push_back(range);
        }
    } catch (const std::runtime_error&) {
        // A damaged list: formulas naming it keep their stored results.
    }

    // Texts before Excel 97 are bytes in the workbook's code page, which
    // the globals name before their end.
    std::string Decoded(const std::string& text) const { return version_ == 8 ? text : codePage_.Decode(text); }

    std::string ShortText(BiffCursor& data) const {
        return version_ == 8 ? data.String8() : data.Bytes(data.U8());
    }

    // Some programs write format records Excel cannot have written; the
    // cells then show the built-in format of that number, or General.
    void ReadFormat(BiffCursor& data, std::map<unsigned, std::string>& codes) const {
        unsigned id = data.U16();
        try {
            codes[id] = version_ == 8 ? data.String16() : ShortText(data);
        } catch (const std::runtime_error&) {
        }
    }

    void ReadBoundSheet(BiffCursor& data) {
        SheetEntry entry;
        entry.offset = data.U32();
        unsigned state = data.U8(), type = data.U8();
        if (type == kVisualBasicModule) {
            formulaNames_.sheets.emplace_back();  // counted, never named by a formula
            return;
        }
        entry.sheet.name = ShortText(data);
        formulaNames_.sheets.push_back(entry.sheet.name);
        entry.cells = type != kChartSheet;
        entry.sheet.hidden = (state & 0x03) != 0;
        if (entry.offset >= stream_.size()) throw std::runtime_error("a sheet lies outside the workbook stream");
        if (entries_.size() == kMaxXlsSheets)
            throw BiffTooLarge("the workbook lists more than " + std::to_string(kMaxXlsSheets) + " sheets");
        entries_.push_back(std::move(entry));
    }

    void ReadSharedStrings(BiffCursor& data) {
        data.Skip(4);  // references in the workbook
        std::uint32_t count = data.U32();
        for (std::uint32_t i = 0; i < count && !data.AtEnd(); ++i) strings_.push_back(data.String16());
    }

    // Each sheet's records are read once: the sheets start at distinct
    // places after the globals, and none starts inside another's records.
    void ReadSheets() {
        std::vector<SheetEntry*> byOffset;
        for (auto& entry : entries_) byOffset.push_back(&entry);
        std::sort(byOffset.begin(), byOffset.end(), [](auto* a, auto* b) { return a->offset < b->offset; });
        std::size_t end = globalsEnd_;
        for (std::size_t i = 0; i < byOffset.size(); ++i) {
            SheetEntry& entry = *byOffset[i];
            if (i > 0 && entry.offset == byOffset[i - 1]->offset)
                throw std::runtime_error("two sheets of the workbook start at the same place");
            if (!entry.cells) continue;
            if (entry.offset < end)
                throw std::runtime_error("sheet \"" + entry.sheet.name + "\" starts inside the records of another");
            end = ReadSheet(entry);
            cellsBefore_ += entry.sheet.cells.size();
            if (book_.encrypted) return;
        }
    }

    // Reads the sheet's cells up to its EOF record; returns where the
    // records after it start.
    std::size_t ReadSheet(SheetEntry& entry) {
        BiffRecordReader records(stream_, entry.offset);
        BiffRecord record;
        const std::string where = entry.sheet.name.empty() ? "the sheet" : "sheet \"" + entry.sheet.name + "\"";
        if (!records.Next(record) || !IsBof(record.type))
            throw std::runtime_error(where + " does not start where the workbook says");
        BiffCellReader cells(version_, codePage_, strings_);
        std::vector<BiffCellReader::FormulaTokens> formulas;
        std::map<std::pair<int, int>, std::string> shared;
        cells.KeepFormulas(&formulas);
        OldFormats formats;
        int embedded = 0;  // depth inside a chart drawn on the sheet
        while (records.Next(record)) {
            if (IsBof(record.type)) ++embedded;
            if (record.type == kEof && embedded-- == 0) {
                if (version_ <= 4) AddOldFormats(formats, entry.sheet.cells);
                AddFormulas(formulas, shared, entry.sheet);
                return records.Offset();
            }
            if (embedded > 0 || record.type == kEof) continue;
            try {
                if (version_ <= 4 && ReadOldSheetSetting(record, formats)) {
                    if (book_.encrypted) return records.Offset();
                    continue;
                }
                if (version_ == 8 && record.type == kSharedFormula) {
                    BiffCursor data(record);
                    ReadSharedFormula(data, shared);
                    continue;
                }
                if (version_ >= 5 && record.type == kColumnInfo) {
                    BiffCursor data(record);
                    ReadColumnInfo(data, entry.sheet.columns);
                    continue;
                }
                if (version_ == 8 && record.type == kMergedCells) {
                    BiffCursor data(record);
                    ReadMergedCells(data, entry.sheet.merges);
                    continue;
                }
                cells.Read(record, entry.sheet.cells);
                if (cellsBefore_ + entry.sheet.cells.size() > maxCells_)
                    throw BiffTooLarge("the workbook holds more than " + std::to_string(maxCells_) + " cells");
            } catch (const BiffTooLarge&) {
                throw;
            } catch (const std::runtime_error& e) {
                throw std::runtime_error(where + ": " + e.what());
            }
        }
        throw std::runtime_error(where + " is cut short");
    }

    // Columns from first to last (from 0) and their width in 1/256 of a
    // character; columns past the sheet's 256 are left out.
    static void ReadColumnInfo(BiffCursor& data, std::vector<BiffSheet::Columns>& columns) {
        int first = static_cast<int>(data.U16()) + 1;
        int last = std::min(static_cast<int>(data.U16()) + 1, 256);
        double width = data.U16() / 256.0;
        if (first <= last) columns.push_back({first, last, width});
    }

    // A shared formula's tokens, by the first cell of its range (which its
    // cells name in their own tokens).
    static void ReadSharedFormula(BiffCursor& data, std::map<std::pair<int, int>, std::string>& shared) {
        int row = static_cast<int>(data.U16()) + 1;
        data.U16();
        int column = static_cast<int>(data.U8()) + 1;
        data.Skip(3);
        std::size_t length = data.U16();
        shared[{row, column}] = data.Bytes(length);
    }

    // The formulas' texts; a cell of a shared formula takes the shared
    // tokens, read relative to it. The texts together stay within a
    // budget in proportion to the stream, however many cells share one
    // formula.
    void AddFormulas(std::vector<BiffCellReader::FormulaTokens>& formulas,
                     const std::map<std::pair<int, int>, std::string>& shared, BiffSheet& sheet) {
        for (const auto& formula : formulas) {
            std::string_view tokens = formula.tokens;
            bool relative = false;
            if (tokens.size() == 5 && tokens[0] == 0x01) {
                int row = (static_cast<unsigned char>(tokens[1]) | static_cast<unsigned char>(tokens[2]) << 8) + 1;
                int column = (static_cast<unsigned char>(tokens[3]) | static_cast<unsigned char>(tokens[4]) << 8) + 1;
                auto it = shared.find({row, column});
                if (it == shared.end()) continue;  // an array formula or a table
                tokens = it->second;
                relative = true;
            }
            if (formulaBudget_ < tokens.size()) return;
            auto text = BiffFormulaText(tokens, formula.row, formula.column, formulaNames_, relative);
            if (!text) continue;
            std::size_t cost = std::max(text->size(), tokens.size());
            if (formulaBudget_ < cost) return;
            formulaBudget_ -= cost;
            sheet.formulas[{formula.row, formula.column}] = std::move(*text);
        }
        formulas.clear();
    }

    // A list of merged areas (Excel 97 on): first and last row, first and
    // last column (from 0) of each. An area that does not fit the sheet is
    // left out.
    static void ReadMergedCells(BiffCursor& data, std::vector<CellArea>& merges) {
        unsigned count = data.U16();
        for (unsigned i = 0; i < count && !data.AtEnd(); ++i) {
            CellArea area;
            area.top = static_cast<int>(data.U16()) + 1;
            area.bottom = static_cast<int>(data.U16()) + 1;
            area.left = static_cast<int>(data.U16()) + 1;
            area.right = static_cast<int>(data.U16()) + 1;
            if (area.top <= area.bottom && area.left <= area.right && area.bottom <= kMaxRows &&
                area.right <= kMaxColumns && area.CellCount() > 1)
                merges.push_back(area);
        }
    }

    // The settings an Excel 2-4 sheet carries itself; true when `record`
    // is one of them.
    bool ReadOldSheetSetting(const BiffRecord& record, OldFormats& formats) {
        BiffCursor data(record);
        switch (record.type) {
            case kFilePass: book_.encrypted = true; return true;
            case kDateMode: book_.date1904 = data.U16() == 1; return true;
            case kCodePage: codePage_.Set(data.U16()); return true;
            case kFormat2:
            case kFormat:
                if (record.type == kFormat) data.Skip(2);
                formats.codes.push_back(codePage_.Decode(data.Bytes(data.U8())));
                return true;
            case kXf3:
            case kXf4:
                data.U8();  // the font
                formats.xfFormats.push_back(data.U8());
                return true;
            default: return false;
        }
    }

    // The sheet's cell formats join the workbook's after those of the
    // sheets before it; its cells are renumbered to match.
    void AddOldFormats(const OldFormats& formats, std::vector<BiffCell>& cells) {
        const int base = static_cast<int>(book_.xfFormats.size());
        auto add = [&](std::size_t format) {
            const std::string code = format < formats.codes.size() ? formats.codes[format] : "General";
            book_.xfFormats.push_back({-1, code});
        };
        std::size_t count = version_ == 2 ? formats.codes.size() : formats.xfFormats.size();
        for (std::size_t i = 0; i < count; ++i) add(version_ == 2 ? i : formats.xfFormats[i]);
        for (auto& cell : cells)
            cell.xf = cell.xf >= 0 && static_cast<std::size_t>(cell.xf) < count ? base + cell.xf : -1;
    }

    std::string_view stream_;
    int version_ = 8;
    CodePage codePage_;
    BiffWorkbook book_;
    std::vector<SheetEntry> entries_;
    std::vector<std::string> strings_;
    std::size_t globalsEnd_ = 0;
    std::size_t maxCells_;
    std::size_t cellsBefore_ = 0;  // of the sheets read
    BiffFormulaNames formulaNames_;
    int supBooks_ = 0;
    std::size_t formulaBudget_ = std::max<std::size_t>(std::size_t{64} << 20, stream_.size() * 4);
};

}  // namespace

BiffWorkbook ReadBiffWorkbook(std::string_view stream, std::size_t maxCells) {
    return Reader(stream, maxCells).Read();
}

}  // namespace dorvane::embedded::excel
