#pragma once

// The widths of a table's columns: its grid (w:gridCol), every cell's
// width (w:tcW) and the room before and after a row's cells (w:wBefore,
// w:wAfter). A reader that honours the column widths of a fixed layout
// shows the table at their sum, whatever its preferred width says, so a
// table given a new width gets its columns resized to it.

#include <pugixml.hpp>

namespace dorvane::embedded::word {

class DocumentData;

namespace tablefmt {

// Spreads `totalTwips` over the table's grid columns in the proportions
// they have (taken from the cells' widths where the grid gives none, else
// equal), and gives every cell the sum of the columns it spans and every
// row's skipped columns (w:gridBefore, w:gridAfter) theirs, all in twips.
void ResizeColumns(DocumentData& doc, pugi::xml_node table, long totalTwips);

}  // namespace tablefmt
}  // namespace dorvane::embedded::word
