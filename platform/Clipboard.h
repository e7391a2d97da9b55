#pragma once

// The program's clipboard between Excel's Range.Copy and Word's
// PasteAndFormat: a grid of displayed texts with the columns' widths and
// the merged areas.

#include <optional>
#include <string>
#include <vector>

namespace dorvane::platform {

// A merged area of the grid: its first row and column (from 0) and its
// size. Its text is that of its first cell.
struct ClipboardMerge {
    std::size_t row = 0, column = 0;
    std::size_t rows = 1, columns = 1;
};

struct ClipboardGrid {
    std::vector<std::vector<std::string>> rows;  // rows of displayed texts
    std::vector<double> columnWidthsPoints;      // one per column
    std::vector<ClipboardMerge> merges;          // none overlapping another
};

class Clipboard {
public:
    static void SetGrid(ClipboardGrid grid);
    static std::optional<ClipboardGrid> Grid();
    static void Clear();
};

}  // namespace dorvane::platform
