/*
 * A read-only QTextEdit that shows a page built from a Word document view and translates its
 * selection to document spans through map_. Show swaps in a new owned page, and ShowSelection
 * places a cursor from a span. Both raise showing_, so the selection signals wired to
 * ReportSelection do not send program changes back. A user's change is emitted as selectionMoved
 * once per distinct span. Only tables that map_ recognises can be selected whole.
 */
#include "shell/word/DocumentPreview.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTextFrame>
#include <QTextTable>
#include <functional>

#include "shell/word/PreviewBuilder.h"

namespace dorvane::shell::wordwindow {

DocumentPreview::DocumentPreview(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setStyleSheet(QStringLiteral("QTextEdit { background: white; color: black; }"));
    // Both signals are needed: a caret move without a selection emits only cursorPositionChanged.
    connect(this, &QTextEdit::selectionChanged, this, &DocumentPreview::ReportSelection);
    connect(this, &QTextEdit::cursorPositionChanged, this, &DocumentPreview::ReportSelection);
}

DocumentPreview::~DocumentPreview() {
    // The edit must not hold the page while the page goes.
    showing_ = true;
    // The replacement belongs to the edit as a child, and page_ is destroyed only after this body,
    // once the edit no longer shows it.
    setDocument(new QTextDocument(this));
}

void DocumentPreview::Show(const embedded::word::DocumentView& view) {
    const int scroll = verticalScrollBar()->value();
    showing_ = true;
    // Cleared so that the first user selection on the new page is reported even if it maps to the
    // previous span.
    reported_.reset();
    std::unique_ptr<QTextDocument> page = BuildPreview(view, map_);
    setDocument(page.get());
    page_ = std::move(page);  // the previous page goes after the edit let go of it
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(static_cast<int>(PointsToPixels(PageTextWidth(view) + 72)));
    showing_ = false;
    verticalScrollBar()->setValue(scroll);
}

void DocumentPreview::ShowSelection(DocumentSpan span) {
    showing_ = true;
    const int scroll = verticalScrollBar()->value();
    setTextCursor(map_.ToPreview(document(), span));
    verticalScrollBar()->setValue(scroll);
    showing_ = false;
}

std::optional<DocumentSpan> DocumentPreview::SelectedSpan() const { return map_.ToDocument(textCursor()); }

QList<QTextTable*> DocumentPreview::Tables() const {
    QList<QTextTable*> tables;
    std::function<void(QTextFrame*)> collect = [&](QTextFrame* frame) {
        for (QTextFrame* child : frame->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) tables << table;
            collect(child);
        }
    };
    collect(document()->rootFrame());
    return tables;
}

bool DocumentPreview::SelectTableAtCaret() {
    QTextTable* table = textCursor().currentTable();
    if (!table || !map_.Maps(table)) return false;
    SelectWholeTable(table);
    return true;
}

void DocumentPreview::SelectWholeTable(QTextTable* table) {
    SelectCells(table, 0, 0, table->rows() - 1, table->columns() - 1);
}

void DocumentPreview::contextMenuEvent(QContextMenuEvent* event) {
    // The QPointer turns null if a rebuilt page deletes this table while the menu is open.
    QPointer<QTextTable> table = cursorForPosition(event->pos()).currentTable();
    if (!table || !map_.Maps(table)) {
        QTextEdit::contextMenuEvent(event);
        return;
    }
    // The page may be rebuilt while the menu is open: the table is looked
    // at again when an entry is chosen.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QString::fromUtf8("排版此表格"), this, [this, table] {
        if (!table) return;
        SelectWholeTable(table);
        // Selecting first makes ReportSelection emit selectionMoved before this signal, so
        // receivers see the table selected.
        emit formatTableRequested();
    });
    menu->addAction(QString::fromUtf8("选定表格"), this, [this, table] {
        if (table) SelectWholeTable(table);
    });
    menu->popup(event->globalPos());
}

void DocumentPreview::SelectCells(QTextTable* table, int row1, int column1, int row2, int column2) {
    // A cursor anchored in one cell and ending in another selects the rectangular block of cells
    // between them; for a 3 by 4 table, SelectWholeTable passes (0, 0) to (2, 3).
    QTextCursor cursor = table->cellAt(row1, column1).firstCursorPosition();
    cursor.setPosition(table->cellAt(row2, column2).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void DocumentPreview::ReportSelection() {
    if (showing_) return;
    auto span = SelectedSpan();
    // Skipped when no span maps or when the span equals the last one, since a single change can
    // fire both signals.
    if (!span || span == reported_) return;
    reported_ = span;
    emit selectionMoved(span->start, span->end);
}

}  // namespace dorvane::shell::wordwindow
