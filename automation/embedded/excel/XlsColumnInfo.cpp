/*
 * Rebuilds a sheet's COLINFO records for an .xls. Each original record is spread into a 257-entry
 * per-column table. A record whose span holds no changed width is kept byte for byte, keyed by its
 * first column. The new widths are then laid over the table, and every named column that no kept
 * record covers is written as a fresh record over runs of identical columns. Kept and new records
 * are output together in first-column order.
 */
#include "automation/embedded/excel/XlsColumnInfo.h"

#include <algorithm>
#include <cmath>

#include "automation/embedded/excel/BiffOutput.h"
#include "automation/embedded/excel/BiffRecords.h"

namespace dorvane::embedded::excel {

namespace {

// Whether a kept record (by its first column) spans column `c`.
bool Covered(const std::map<int, std::string>& items, int c) {
    // upper_bound and one step back find the kept record with the largest first column not above
    // c. Bytes 6–7 of the record, past its 4-byte header, hold the zero-based last column.
    auto it = items.upper_bound(c);
    if (it == items.begin()) return false;
    --it;
    // Example: a kept record starting at column 3 that stores 4 as its last column ends at column
    // 5, so Covered(items, 5) is true.
    return static_cast<int>(Get16(it->second, 4 + 2)) + 1 >= c;
}

}  // namespace

std::string ColumnInfoRecords(const std::vector<std::string_view>& originals, const std::map<int, double>& widths) {
    struct Column {
        unsigned width = 0, xf = kGeneralCellXf, options = 0;
        bool named = false;
        bool operator==(const Column& o) const { return width == o.width && xf == o.xf && options == o.options; }
    };
    // The table is indexed by column from 1, so entry 0 is never used.
    std::vector<Column> columns(kXlsColumns + 1);
    std::map<int, std::string> items;  // by first column
    for (std::string_view record : originals) {
        if (record.size() < 4) continue;
        std::string_view data = record.substr(4, Get16(record, 2));
        // A record too short for first, last, width, xf and options is ignored.
        if (data.size() < 10) continue;
        // The last column is clamped to 256; a record whose first column lies beyond that spans
        // nothing and is dropped.
        int first = static_cast<int>(Get16(data, 0)) + 1, last = std::min(static_cast<int>(Get16(data, 2)) + 1, kXlsColumns);
        bool changed = false;
        for (int c = first; c <= last; ++c) {
            columns[static_cast<std::size_t>(c)] = {Get16(data, 4), Get16(data, 6), Get16(data, 8), true};
            // One changed column in a record's span is enough to drop the whole record. Its
            // columns then come back from the table, with their original xf and options.
            changed |= widths.count(c) > 0;
        }
        if (!changed && first <= last) items[first] = std::string(record);
    }
    for (const auto& [column, width] : widths) {
        Column& c = columns[static_cast<std::size_t>(column)];
        // The width is stored in 1/256ths of a character after clamping to 0–255: 8.43 becomes
        // lround(2158.08) = 2158.
        c.width = static_cast<unsigned>(std::lround(std::clamp(width, 0.0, 255.0) * 256));
        c.named = true;
    }
    // A column needs a new record when some record or width named it and no kept record starts at
    // it or spans it.
    auto pending = [&](int c) { return columns[static_cast<std::size_t>(c)].named && !items.count(c) && !Covered(items, c); };
    for (int c = 1; c <= kXlsColumns; ++c) {
        if (!pending(c)) continue;
        int last = c;
        while (last < kXlsColumns && pending(last + 1) && columns[static_cast<std::size_t>(last + 1)] == columns[static_cast<std::size_t>(c)]) ++last;
        const Column& run = columns[static_cast<std::size_t>(c)];
        std::string data;
        Append16(data, static_cast<unsigned>(c - 1));
        Append16(data, static_cast<unsigned>(last - 1));
        Append16(data, run.width);
        Append16(data, run.xf);
        Append16(data, run.options);
        Append16(data, 0);
        std::string record;
        AppendRecord(record, kColumnInfo, data);
        items[c] = record;
        // The loop resumes after the run, so no column is written twice.
        c = last;
    }
    std::string out;
    for (const auto& [column, record] : items) out += record;
    return out;
}

}  // namespace dorvane::embedded::excel
