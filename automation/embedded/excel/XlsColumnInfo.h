#pragma once

// The column records (COLINFO) of a sheet written back into an .xls with
// the column widths set in the workbook.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dorvane::embedded::excel {

inline constexpr unsigned kColumnInfo = 0x007D;  // the COLINFO record
inline constexpr int kXlsColumns = 256;          // columns of a BIFF8 sheet
inline constexpr int kGeneralCellXf = 15;        // the default cell format

// `originals`: the sheet's COLINFO records as stored (headers included);
// `widths`: the widths set, in characters, by column from 1. A record none
// of whose columns changed stays as it was; one that holds a changed
// column is split into runs of equal columns; columns no record named get
// records of their own. The records in column order.
std::string ColumnInfoRecords(const std::vector<std::string_view>& originals, const std::map<int, double>& widths);

}  // namespace dorvane::embedded::excel
