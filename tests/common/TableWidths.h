#pragma once

// The widths a reader finds in a saved document's tables: the preferred
// width, the grid's columns and, for each row, the widths of its cells
// and of the columns it skips. A fixed layout shows a table at the sum of
// these, so a table given a width must have them add up to it.

#include <string>
#include <vector>

namespace dorvane::testing {

struct RowWidths {
    long twips = 0;   // cells' widths in twips plus w:wBefore and w:wAfter
    int columns = 0;  // grid columns covered: gridBefore + spans + gridAfter
    bool allInTwips = true;  // every cell's width is in twips (dxa)
};

struct TableWidths {
    std::string preferredType;  // w:tblW's type ("" when absent)
    long preferred = 0;         // w:tblW's value
    std::vector<long> grid;     // w:gridCol values in twips
    std::vector<RowWidths> rows;
    long GridTotal() const;
};

// The top-level tables of a main part's XML, in document order.
std::vector<TableWidths> ReadTableWidths(const std::string& documentXml);

}  // namespace dorvane::testing
