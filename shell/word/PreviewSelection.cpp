#include "shell/word/PreviewSelection.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

namespace dorvane::shell::wordwindow {

// Blocks never recorded keep Qt's default user state of -1, which PositionOf rejects. byPosition_
// is searched with upper_bound, so paragraphs must be added in increasing document start.
void PreviewSelection::AddParagraph(QTextBlock& block, long start) {
    block.setUserState(static_cast<int>(paragraphStarts_.size()));
    paragraphStarts_.push_back(start);
    byPosition_.emplace_back(start, block.position());
}

void PreviewSelection::AddTable(QTextTable* table, int rows, int columns) {
    TableCells& cells = tables_[table];
    cells.columns = columns;
    // Every place starts at -1, meaning it has no span. covered copies that grid so that both are
    // indexed alike.
    cells.cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), {-1, -1});
    cells.covered = cells.cells;
}

void PreviewSelection::AddCell(QTextTable* table, int row, int column, DocumentSpan span) {
    TableCells& cells = tables_[table];
    std::size_t index = cells.Index(row, column);
    // A place outside the table's grid is ignored.
    if (column < cells.columns && index < cells.cells.size()) cells.cells[index] = span;
}

void PreviewSelection::AddCoveredPlace(QTextTable* table, int row, int column, int columnSpan, DocumentSpan span) {
    TableCells& cells = tables_[table];
    for (int c = column; c < column + columnSpan && c < cells.columns; ++c) {
        std::size_t index = cells.Index(row, c);
        if (index < cells.covered.size()) cells.covered[index] = span;
    }
}

void PreviewSelection::Clear() {
    paragraphStarts_.clear();
    byPosition_.clear();
    tables_.clear();
}

// Adds the offset within the block to the paragraph's start. Example: a paragraph starting at 500
// whose block begins at preview position 40 maps preview position 47 to 507. A position in an
// unrecorded block, such as a text box's text, gives nullopt.
std::optional<long> PreviewSelection::PositionOf(QTextDocument* document, int previewPosition) const {
    QTextBlock block = document->findBlock(previewPosition);
    int index = block.userState();
    if (index < 0 || index >= static_cast<int>(paragraphStarts_.size())) return std::nullopt;
    return paragraphStarts_[static_cast<std::size_t>(index)] + (previewPosition - block.position());
}

// Joins the spans of every selected place into one span, from the smallest start to the largest
// end. Returns nullopt when the table was not recorded or no selected place has a span.
std::optional<DocumentSpan> PreviewSelection::CellBlock(const QTextCursor& cursor) const {
    QTextTable* table = cursor.currentTable();
    auto found = table ? tables_.find(table) : tables_.end();
    if (found == tables_.end()) return std::nullopt;
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
    cursor.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    const TableCells& cells = found.value();
    std::optional<DocumentSpan> span;
    for (int r = firstRow; r < firstRow + rows; ++r)
        for (int c = firstColumn; c < firstColumn + columns; ++c) {
            // A place a vertical merge covers stands for its hidden cell;
            // any other place of a merged preview cell for its origin.
            std::size_t index = cells.Index(r, c);
            const bool covered = index < cells.covered.size() && cells.covered[index].start >= 0;
            if (!covered) {
                // Any other place resolves through cellAt to the merged cell's origin, whose span
                // is stored at the origin's row and column.
                QTextTableCell cell = table->cellAt(r, c);
                index = cells.Index(cell.row(), cell.column());
            }
            const std::vector<DocumentSpan>& places = covered ? cells.covered : cells.cells;
            if (index >= places.size() || places[index].start < 0) continue;
            const DocumentSpan& one = places[index];
            if (!span) span = one;
            span->start = std::min(span->start, one.start);
            span->end = std::max(span->end, one.end);
        }
    return span;
}

std::optional<DocumentSpan> PreviewSelection::ToDocument(const QTextCursor& cursor) const {
    // A selection over several cells maps as one block of cells. Otherwise each end is mapped on
    // its own, and if either fails, the whole mapping fails.
    if (cursor.hasComplexSelection()) return CellBlock(cursor);
    QTextDocument* document = cursor.document();
    auto start = PositionOf(document, cursor.selectionStart());
    auto end = PositionOf(document, cursor.selectionEnd());
    if (!start || !end) return std::nullopt;
    return DocumentSpan{*start, *end};
}

// Finds the last paragraph starting at or before position, then adds the offset, capped at the
// block's last position so that it never spills into the next block. Example: with entries (0,0)
// and (120,130), position 125 gives 130+5=135. A position before the first paragraph gives that
// paragraph's block.
int PreviewSelection::PreviewPositionOf(QTextDocument* document, long position) const {
    if (byPosition_.empty()) return 0;
    auto after = std::upper_bound(byPosition_.begin(), byPosition_.end(), position,
                                  [](long p, const std::pair<long, int>& entry) { return p < entry.first; });
    if (after == byPosition_.begin()) return byPosition_.front().second;
    const auto& [start, blockPosition] = *(after - 1);
    QTextBlock block = document->findBlock(blockPosition);
    int offset = static_cast<int>(std::min<long>(position - start, block.length() - 1));
    return blockPosition + offset;
}

QTextCursor PreviewSelection::ToPreview(QTextDocument* document, DocumentSpan span) const {
    QTextCursor cursor(document);
    cursor.setPosition(PreviewPositionOf(document, span.start));
    // An empty or reversed span is a caret at its start.
    if (span.end <= span.start) return cursor;
    // The last character selected; a paragraph or cell mark is the end of
    // its preview block, and cannot be selected beyond it.
    int last = PreviewPositionOf(document, span.end - 1);
    QTextBlock block = document->findBlock(last);
    bool mark = last == block.position() + block.length() - 1;
    cursor.setPosition(mark ? last : last + 1, QTextCursor::KeepAnchor);
    return cursor;
}

}  // namespace dorvane::shell::wordwindow
