/*
 * Converts between A1-style cell text and row and column numbers, both counted from 1. Column
 * letters are a base-26 number with no zero digit (A is 1, Z is 26, AA is 27), and ColumnLetters
 * reverses that. ParseCellReference first tries a quick reader for plain capital references, then
 * falls back to ParseEndPoint on trimmed text, which also takes '$' marks and lowercase letters.
 * ParseArea joins two end points into a CellArea and stretches whole columns or whole rows to the
 * sheet's limits. ParseAreas splits a list into such areas, and the writers turn areas back into
 * relative or absolute text.
 */
#include "automation/embedded/excel/CellAddress.h"

#include <algorithm>
#include <cctype>

namespace dorvane::embedded::excel {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<int> RowFromDigits(std::string_view digits) {
    // Seven digits at most keeps row * 10 inside int before the range check. Leading zeros pass,
    // so "007" gives 7, while "0" gives 0 and fails the check below.
    if (digits.empty() || digits.size() > 7) return std::nullopt;
    int row = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        row = row * 10 + (c - '0');
    }
    if (row < 1 || row > kMaxRows) return std::nullopt;
    return row;
}

// One end of an area: letters and/or digits, each optionally after '$'.
struct EndPoint {
    std::optional<int> row;
    std::optional<int> column;
};

// Accepts "$B$12", "B12", "B", "12" and "$12". Letters must come before digits, and anything left
// after the digits fails in RowFromDigits, so "B12x" is refused.
std::optional<EndPoint> ParseEndPoint(std::string_view text) {
    EndPoint point;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    std::size_t letters = i;
    while (i < text.size() && IsLetter(text[i])) ++i;
    if (i > letters) {
        point.column = ColumnFromLetters(text.substr(letters, i - letters));
        if (!point.column) return std::nullopt;
    }
    if (i < text.size() && text[i] == '$') {
        // A second '$' with no letters before it, as in "$$5", is refused.
        if (!point.column) return std::nullopt;
        ++i;
    }
    if (i < text.size()) {
        point.row = RowFromDigits(text.substr(i));
        if (!point.row) return std::nullopt;
    }
    // Empty text or a lone '$' names neither a row nor a column.
    if (!point.row && !point.column) return std::nullopt;
    return point;
}

}  // namespace

// Each letter, upper or lower case, adds its place in the alphabet after multiplying by 26, so
// "AB" gives 1 * 26 + 2 = 28. More than three letters, or a value above kMaxColumns, gives
// nullopt.
std::optional<int> ColumnFromLetters(std::string_view letters) {
    if (letters.empty() || letters.size() > 3) return std::nullopt;
    int column = 0;
    for (char c : letters) {
        if (!IsLetter(c)) return std::nullopt;
        column = column * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
    }
    if (column > kMaxColumns) return std::nullopt;
    return column;
}

// Subtracting 1 before each division accounts for the missing zero digit. For 28, (28 - 1) % 26 =
// 1 gives 'B' and leaves 27 / 26 = 1, which gives 'A', so the result is "AB". A column of 0 or
// less yields an empty string.
std::string ColumnLetters(int column) {
    std::string letters;
    while (column > 0) {
        int rest = (column - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

namespace {

// The form cells' own references take ("B12": capitals, then digits not
// starting with 0), read without the general parser's steps.
std::optional<CellPosition> ParsePlainReference(std::string_view text) {
    std::size_t i = 0;
    int column = 0;
    for (; i < text.size() && i < 3 && text[i] >= 'A' && text[i] <= 'Z'; ++i) column = column * 26 + (text[i] - 'A' + 1);
    // The quick reader needs at least one capital and a first digit from 1 to 9. Lowercase, '$',
    // spaces or "A01" fall through to the general parser, which may still accept them.
    if (i == 0 || i == text.size() || text[i] < '1' || text[i] > '9' || column > kMaxColumns) return std::nullopt;
    if (text.size() - i > 7) return std::nullopt;
    int row = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        row = row * 10 + (text[i] - '0');
    }
    if (row > kMaxRows) return std::nullopt;
    return CellPosition{row, column};
}

}  // namespace

// Both parts are required, so a whole column "B" or a whole row "12" gives nullopt here.
std::optional<CellPosition> ParseCellReference(std::string_view text) {
    if (auto plain = ParsePlainReference(text)) return plain;
    auto point = ParseEndPoint(Trim(text));
    if (!point || !point->row || !point->column) return std::nullopt;
    return CellPosition{*point->row, *point->column};
}

std::optional<CellArea> ParseArea(std::string_view text) {
    text = Trim(text);
    auto colon = text.find(':');
    auto first = ParseEndPoint(text.substr(0, colon));
    if (!first) return std::nullopt;
    // Without a colon, substr takes the whole text, and one end point stands for both ends.
    auto second = colon == std::string_view::npos ? first : ParseEndPoint(text.substr(colon + 1));
    if (!second) return std::nullopt;
    // Both ends must be of the same kind: cells, whole columns or whole rows.
    bool firstCell = first->row && first->column;
    bool secondCell = second->row && second->column;
    // "A:B" means whole columns and "3:5" whole rows. "A1:B" and "A:3" mix kinds and are refused.
    if (firstCell != secondCell || first->row.has_value() != second->row.has_value()) return std::nullopt;
    CellArea area;
    if (first->column) {
        // The ends may come in either order: "B5:A1" gives left 1, right 2, top 1, bottom 5.
        area.left = std::min(*first->column, *second->column);
        area.right = std::max(*first->column, *second->column);
    } else {
        area.left = 1;
        area.right = kMaxColumns;
    }
    if (first->row) {
        area.top = std::min(*first->row, *second->row);
        area.bottom = std::max(*first->row, *second->row);
    } else {
        area.top = 1;
        area.bottom = kMaxRows;
    }
    return area;
}

// Commas and spaces both separate pieces, and empty pieces from runs of separators are skipped. If
// any piece fails, the whole result is empty, the same as for empty text.
std::vector<CellArea> ParseAreas(std::string_view text) {
    std::vector<CellArea> areas;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(", ", start);
        if (end == std::string_view::npos) end = text.size();
        auto piece = text.substr(start, end - start);
        if (!piece.empty()) {
            auto area = ParseArea(piece);
            if (!area) return {};
            areas.push_back(*area);
        }
        start = end + 1;
    }
    return areas;
}

// Relative form with no '$': row 12, column 2 gives "B12".
std::string CellReference(int row, int column) {
    return ColumnLetters(column) + std::to_string(row);
}

std::string AreaReference(const CellArea& area) {
    std::string first = CellReference(area.top, area.left);
    if (area.top == area.bottom && area.left == area.right) return first;
    return first + ":" + CellReference(area.bottom, area.right);
}

// The column test runs first, so an area covering every row and every column is written as whole
// columns.
std::string AreaAddress(const CellArea& area) {
    auto absolute = [](int row, int column) {
        return "$" + ColumnLetters(column) + "$" + std::to_string(row);
    };
    // Whole columns and whole rows are written as Excel writes them.
    if (area.top == 1 && area.bottom == kMaxRows)
        return "$" + ColumnLetters(area.left) + ":$" + ColumnLetters(area.right);
    if (area.left == 1 && area.right == kMaxColumns)
        return "$" + std::to_string(area.top) + ":$" + std::to_string(area.bottom);
    std::string first = absolute(area.top, area.left);
    if (area.top == area.bottom && area.left == area.right) return first;
    return first + ":" + absolute(area.bottom, area.right);
}

}  // namespace dorvane::embedded::excel
