#include "shell/word/PreviewBuilder.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <algorithm>

#include "automation/word/WordTypes.h"
#include "shell/word/PreviewFonts.h"
#include "shell/word/PreviewPage.h"
#include "shell/word/SymbolCharacters.h"

namespace dorvane::shell::wordwindow {

namespace ew = embedded::word;
namespace w = dorvane::word;

namespace {

Qt::Alignment AlignmentOf(int alignment) {
    switch (alignment) {
        case w::wdAlignParagraphCenter: return Qt::AlignHCenter;
        case w::wdAlignParagraphRight: return Qt::AlignRight;
        case w::wdAlignParagraphLeft: return Qt::AlignLeft;
        default: return Qt::AlignJustify;  // justified and distributed
    }
}

QTextBlockFormat BlockFormatOf(const ew::ParagraphView& p) {
    QTextBlockFormat format;
    format.setAlignment(AlignmentOf(p.alignment));
    format.setLeftMargin(PointsToPixels(p.leftIndent));
    format.setRightMargin(PointsToPixels(p.rightIndent));
    format.setTextIndent(PointsToPixels(p.firstLineIndent));
    format.setTopMargin(PointsToPixels(p.spaceBefore));
    format.setBottomMargin(PointsToPixels(p.spaceAfter));
    switch (p.lineRule) {
        case w::wdLineSpace1pt5: format.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
        case w::wdLineSpaceDouble: format.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
        case w::wdLineSpaceMultiple:
            format.setLineHeight(std::max(10.0, p.lineSpacing / 12.0 * 100.0), QTextBlockFormat::ProportionalHeight);
            break;
        case w::wdLineSpaceAtLeast:
            format.setLineHeight(PointsToPixels(p.lineSpacing), QTextBlockFormat::MinimumHeight);
            break;
        case w::wdLineSpaceExactly:
            format.setLineHeight(PointsToPixels(p.lineSpacing), QTextBlockFormat::FixedHeight);
            break;
        default: break;  // single
    }
    return format;
}

QTextCharFormat CharFormatOf(const ew::RunView& run) {
    QTextCharFormat format;
    QStringList families = PreviewFamilies(run.font, run.fontFarEast);
    // A symbol font's characters are shown as Unicode ones, which an
    // installed font of symbols draws where the document's font is missing.
    if (SymbolFontOf(QString::fromStdString(run.font)) != SymbolFont::None)
        families = QStringList{families.value(0)} + SymbolFallbackFamilies() + families.mid(1);
    format.setFontFamilies(families);
    format.setFontPointSize(run.size > 0 ? run.size : 10.0);
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    return format;
}

QString PreviewText(const ew::RunView& run) {
    QString shown = ShownSymbols(SymbolFontOf(QString::fromStdString(run.font)), QString::fromStdString(run.text));
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x1E || c.unicode() == 0x1F) c = PreviewCharacter(c.unicode());
    return shown;
}

QTextFrameFormat::BorderStyle BorderStyleOf(int style) {
    switch (style) {
        case 0: return QTextFrameFormat::BorderStyle_None;
        case 2: return QTextFrameFormat::BorderStyle_Dotted;
        case 3: case 4: return QTextFrameFormat::BorderStyle_Dashed;
        case 5: case 20: return QTextFrameFormat::BorderStyle_DotDash;
        case 6: return QTextFrameFormat::BorderStyle_DotDotDash;
        case 21: return QTextFrameFormat::BorderStyle_Ridge;
        case 22: return QTextFrameFormat::BorderStyle_Groove;
        case 23: return QTextFrameFormat::BorderStyle_Outset;
        case 24: return QTextFrameFormat::BorderStyle_Inset;
        default:
            // Double, triple and the thin-thick pairs read as double lines;
            // waves and other lines as single ones.
            return style >= 7 && style <= 17 ? QTextFrameFormat::BorderStyle_Double
                                             : QTextFrameFormat::BorderStyle_Solid;
    }
}

// Pixels of a border: at least one pixel for a thin line, three for a
// double one (so that its two strokes show).
double BorderPixels(const ew::BorderView& border) {
    if (border.style == 0) return 0;
    double pixels = std::max(1.0, PointsToPixels(border.width / 8.0));
    if (BorderStyleOf(border.style) == QTextFrameFormat::BorderStyle_Double) pixels = std::max(3.0, pixels);
    return pixels;
}

// About how high a cell's text stands, in pixels: one line per paragraph
// and line break, as high as its largest font and its line spacing.
double TextHeight(const std::vector<ew::BlockView>& blocks) {
    double height = 0;
    for (const ew::BlockView& block : blocks) {
        if (block.isTable) {
            for (double row : block.table->rowHeights) height += PointsToPixels(std::max(row, 12.0));
            continue;
        }
        const ew::ParagraphView& p = block.paragraph;
        double size = p.runs.empty() ? 10.5 : 0;
        int lines = 1;
        for (const ew::RunView& run : p.runs) {
            size = std::max(size, run.size);
            lines += static_cast<int>(std::count(run.text.begin(), run.text.end(), '\v'));
        }
        double line = PointsToPixels(size) * 1.3;
        switch (p.lineRule) {
            case w::wdLineSpace1pt5: line *= 1.5; break;
            case w::wdLineSpaceDouble: line *= 2; break;
            case w::wdLineSpaceMultiple: line *= std::max(0.1, p.lineSpacing / 12.0); break;
            case w::wdLineSpaceAtLeast: line = std::max(line, PointsToPixels(p.lineSpacing)); break;
            case w::wdLineSpaceExactly: line = PointsToPixels(p.lineSpacing); break;
            default: break;
        }
        height += lines * line + PointsToPixels(p.spaceBefore + p.spaceAfter);
    }
    return height;
}

// The height a cell's rows are given (points; 0 when they all take their
// text's height).
double RowsHeight(const ew::CellView& cell, const ew::TableView& table) {
    double height = 0;
    for (int r = cell.row; r < cell.row + cell.rowSpan && r < static_cast<int>(table.rowHeights.size()); ++r)
        height += table.rowHeights[static_cast<std::size_t>(r)];
    return height;
}

QTextTableCellFormat CellFormatOf(const ew::CellView& cell, const ew::TableView& table) {
    QTextTableCellFormat format;
    if (!cell.fill.empty()) format.setBackground(QColor(QString::fromStdString("#" + cell.fill)));
    const QBrush ink(Qt::black);
    format.setTopBorder(BorderPixels(cell.top));
    format.setTopBorderStyle(BorderStyleOf(cell.top.style));
    format.setTopBorderBrush(ink);
    format.setLeftBorder(BorderPixels(cell.left));
    format.setLeftBorderStyle(BorderStyleOf(cell.left.style));
    format.setLeftBorderBrush(ink);
    format.setBottomBorder(BorderPixels(cell.bottom));
    format.setBottomBorderStyle(BorderStyleOf(cell.bottom.style));
    format.setBottomBorderBrush(ink);
    format.setRightBorder(BorderPixels(cell.right));
    format.setRightBorderStyle(BorderStyleOf(cell.right.style));
    format.setRightBorderBrush(ink);
    format.setTopPadding(PointsToPixels(table.padding[0]));
    format.setLeftPadding(PointsToPixels(table.padding[1]));
    format.setBottomPadding(PointsToPixels(table.padding[2]));
    format.setRightPadding(PointsToPixels(table.padding[3]));
    // A row higher than its text: the room left goes above or below the
    // text as the cell aligns it (the preview's table has no row heights).
    const double room = PointsToPixels(RowsHeight(cell, table)) - TextHeight(cell.blocks) -
                        format.topPadding() - format.bottomPadding();
    if (room > 0) {
        const double above = cell.verticalAlignment == w::wdCellAlignVerticalCenter   ? room / 2
                             : cell.verticalAlignment == w::wdCellAlignVerticalBottom ? room
                                                                                      : 0;
        format.setTopPadding(format.topPadding() + above);
        format.setBottomPadding(format.bottomPadding() + room - above);
    }
    if (cell.verticalAlignment == w::wdCellAlignVerticalCenter)
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    else if (cell.verticalAlignment == w::wdCellAlignVerticalBottom)
        format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    else
        format.setVerticalAlignment(QTextCharFormat::AlignTop);
    return format;
}

// The text layout lays a nested table out twice for each table around
// it, so the time grows as two to the power of the nesting: twenty levels
// take minutes. Real documents nest a few levels; deeper tables are drawn
// as their paragraphs.
constexpr int kMaxDrawnTableNesting = 8;

class Builder {
public:
    Builder(PreviewPage& page, PreviewSelection& map, double pageWidth)
        : page_(page), map_(map), width_(pageWidth) {}

    // Puts the blocks at the cursor, which stands in an empty preview
    // block that the first paragraph takes over.
    void Blocks(QTextCursor& cursor, const std::vector<ew::BlockView>& blocks) {
        bool fresh = true;
        for (const ew::BlockView& block : blocks) {
            if (!fresh) cursor.insertBlock();
            if (block.isTable) {
                Table(cursor, *block.table);
                fresh = true;  // after a table the preview has an empty block of its own
            } else {
                Paragraph(cursor, block.paragraph);
                fresh = TextBoxes(cursor, block.paragraph);  // and after a text box
            }
        }
    }

private:
    void Paragraph(QTextCursor& cursor, const ew::ParagraphView& p) {
        cursor.setBlockFormat(BlockFormatOf(p));
        QTextBlock block = cursor.block();
        if (mapped_) map_.AddParagraph(block, p.start);
        if (p.runs.empty()) {
            // An empty paragraph is as high as its mark's font. Merged, not
            // set: the first block of a table cell shares its mark with the
            // cell, whose format holds the cell's spans and borders.
            QTextCharFormat mark;
            mark.setFontPointSize(10.5);
            cursor.mergeBlockCharFormat(mark);
        }
        for (const ew::RunView& run : p.runs) {
            if (run.shape) Shape(cursor, run);
            else cursor.insertText(PreviewText(run), CharFormatOf(run));
        }
    }

    // A shape's object mark: its picture or placeholder, or for a text box
    // (whose text follows its paragraph) a mark that shows nothing. One
    // character either way, as in the document.
    void Shape(QTextCursor& cursor, const ew::RunView& run) {
        if (ShownAsImage(*run.shape)) cursor.insertImage(page_.ShapeImage(*run.shape, Room(cursor)));
        else cursor.insertText(QString(QChar(0x200B)), CharFormatOf(run));
    }

    // The text boxes of a paragraph's shapes, each in a frame of the text
    // box's width below the paragraph; whether there was one.
    bool TextBoxes(QTextCursor& cursor, const ew::ParagraphView& p) {
        bool any = false;
        for (const ew::RunView& run : p.runs) {
            if (!run.shape) continue;
            for (const std::vector<ew::BlockView>& box : run.shape->textBoxes) {
                QTextFrameFormat format;
                format.setBorder(1);
                format.setBorderBrush(QColor(0x80, 0x80, 0x80));
                format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                format.setPadding(4);
                format.setMargin(4);
                const double width = PointsToPixels(run.shape->width);
                if (width > 0) format.setWidth(QTextLength(QTextLength::FixedLength, std::min(width, Room(cursor))));
                QTextFrame* frame = cursor.insertFrame(format);
                QTextCursor inside = frame->firstCursorPosition();
                // The text of a text box is not part of the main text:
                // selecting it selects nothing of the document.
                const bool mapped = mapped_;
                mapped_ = false;
                Blocks(inside, box);
                mapped_ = mapped;
                cursor = frame->lastCursorPosition();
                cursor.movePosition(QTextCursor::NextBlock);
                any = true;
            }
        }
        return any;
    }

    // The width a picture may take where the cursor stands: the page's,
    // or inside a table its column's.
    double Room(const QTextCursor& cursor) const {
        QTextTable* table = cursor.currentTable();
        if (!table) return PointsToPixels(width_);
        const QTextTableCell cell = table->cellAt(cursor);
        const QList<QTextLength> widths = table->format().columnWidthConstraints();
        double room = 0;
        for (int c = cell.column(); c < cell.column() + cell.columnSpan() && c < widths.size(); ++c)
            room += widths[c].rawValue();
        return room > 0 ? room : PointsToPixels(width_);
    }

    void Table(QTextCursor& cursor, const ew::TableView& view) {
        if (nesting_ >= kMaxDrawnTableNesting) return CellsOneAfterAnother(cursor, view);
        int rows = std::max(view.rows, 1);
        int columns = std::max(view.columns, 1);
        QTextTableFormat format;
        format.setBorderCollapse(true);
        format.setBorder(0);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setMargin(0);
        format.setLeftMargin(PointsToPixels(view.leftIndent));
        format.setAlignment(Qt::AlignLeft);
        QList<QTextLength> widths;
        for (double width : view.columnWidths) widths << QTextLength(QTextLength::FixedLength, PointsToPixels(width));
        format.setColumnWidthConstraints(widths);
        QTextTable* table = cursor.insertTable(rows, columns, format);
        if (mapped_) map_.AddTable(table, rows, columns);
        for (const ew::CellView& cell : view.cells)
            if (cell.rowSpan > 1 || cell.columnSpan > 1)
                table->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
        for (const ew::CellView& cell : view.cells) {
            QTextTableCell place = table->cellAt(cell.row, cell.column);
            if (!place.isValid()) continue;
            place.setFormat(CellFormatOf(cell, view));
            if (mapped_) map_.AddCell(table, cell.row, cell.column, {cell.start, cell.end});
            QTextCursor inside = place.firstCursorPosition();
            ++nesting_;
            Blocks(inside, cell.blocks);
            --nesting_;
        }
        if (mapped_)
            for (const ew::CoveredPlaceView& place : view.covered)
                map_.AddCoveredPlace(table, place.row, place.column, place.columnSpan, {place.start, place.end});
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
    }

    // A table nested too deep for the layout: its cells' paragraphs one
    // after another, so that their text still shows, ending in an empty
    // block of its own as a drawn table does.
    void CellsOneAfterAnother(QTextCursor& cursor, const ew::TableView& view) {
        for (const ew::CellView& cell : view.cells) {
            Blocks(cursor, cell.blocks);
            cursor.insertBlock();
        }
    }

    PreviewPage& page_;
    PreviewSelection& map_;
    double width_;         // the page's text width, points
    bool mapped_ = true;   // whether blocks built now stand in the main text
    int nesting_ = 0;
};

}  // namespace

double PointsToPixels(double points) { return points * 96.0 / 72.0; }

double PageTextWidth(const ew::DocumentView& view) {
    // The view knows the last section's page; a table as wide as an
    // earlier, wider section's page still fits on the preview's page.
    double width = view.textWidth;
    for (const ew::BlockView& block : view.blocks) {
        if (!block.isTable) continue;
        double table = std::max(0.0, block.table->leftIndent);
        for (double column : block.table->columnWidths) table += column;
        width = std::max(width, table);
    }
    return width;
}

QChar PreviewCharacter(char16_t mark) {
    switch (mark) {
        case u'\t': return QChar(u'\t');
        case 11: case 12: case 14: return QChar(QChar::LineSeparator);  // line, page, column break
        case 1: return QChar(0x25A1);   // an equation without characters: a white square
        case 2: return QChar(u'*');     // a note reference
        case 30: return QChar(0x2011);  // non-breaking hyphen
        case 31: return QChar(0x00AD);  // soft hyphen
        default: return QChar(u' ');
    }
}

std::unique_ptr<QTextDocument> BuildPreview(const ew::DocumentView& view, PreviewSelection& map) {
    map.Clear();
    auto document = std::make_unique<PreviewPage>(view.pictures);
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(PointsToPixels(36));
    document->setTextWidth(PointsToPixels(PageTextWidth(view) + 72));
    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    Builder(*document, map, PageTextWidth(view)).Blocks(cursor, view.blocks);
    cursor.endEditBlock();
    return document;
}

}  // namespace dorvane::shell::wordwindow
