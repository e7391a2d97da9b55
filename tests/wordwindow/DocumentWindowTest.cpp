// The document windows of the embedded Word: one per document, the
// preview of paragraphs and tables, the selection set from the preview,
// the open dialog with a file that cannot be read, and closing.

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QPointer>
#include <fstream>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include "automation/embedded/word/EmbeddedWord.h"
#include "shell/word/DocumentPreview.h"
#include "shell/word/PreviewBuilder.h"
#include "tests/utilities/DocxFixture.h"
#include "tests/wordwindow/WordWindowTest.h"

namespace dorvane::shell::wordwindow::testing {
namespace {

namespace fs = std::filesystem;
namespace w = dorvane::word;
using ::dorvane::testing::Cell;
using ::dorvane::testing::Para;
using ::dorvane::testing::Row;
using ::dorvane::testing::Table;
using ::dorvane::testing::TextTable;

// Two characters of bold text that follow the three-character "标题 ", so they sit at 3 and 4 of the
// title.
const char* const kBoldRun = "<w:r><w:rPr><w:b/></w:rPr><w:t>粗体</w:t></w:r>";

// A centred title with a bold run, a table whose first row is one cell
// across three columns and whose first column is merged down two rows,
// then a second plain table.
std::string SampleBody() {
    // Three plain characters, then kBoldRun, in a centred paragraph.
    std::string title = "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>标题 </w:t></w:r>" +
                        std::string(kBoldRun) + "</w:p>";
    // Row one is one cell over three columns, and "甲" starts a merge down column one that the
    // empty cell of row three continues, so the table shows three rows of three places.
    std::string merged = Table(3, {Row({Cell(Para("表头"), "<w:gridSpan w:val=\"3\"/>")}),
                                   Row({Cell(Para("甲"), "<w:vMerge w:val=\"restart\"/>"), Cell(Para("1")),
                                        Cell(Para("2"))}),
                                   Row({Cell({}, "<w:vMerge/>"), Cell(Para("3")), Cell(Para("4"))})});
    // A plain 2 by 2 table of "a" to "d" and a closing paragraph follow, so the body holds two
    // tables.
    return title + merged + TextTable({{"a", "b"}, {"c", "d"}}) + Para("end");
}

// Clicks into the preview at a preview text position.
void ClickAt(DocumentPreview* preview, int position) {
    QTextCursor cursor(preview->document());
    cursor.setPosition(position);
    // cursorRect gives the caret's rectangle in viewport coordinates, and the click must land
    // there.
    QRect place = preview->cursorRect(cursor);
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, place.center());
}

using DocumentWindowTest = WordWindowTest;

TEST_F(DocumentWindowTest, EachDocumentHasOneWindowTitledWithItsName) {
    DocumentWindow* first = OpenThroughWelcome(Write("first.docx", Para("one")));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // "[*]" is Qt's place for the modified mark, shown only while isWindowModified is true.
    EXPECT_EQ(first->windowTitle(), QStringLiteral("first.docx[*]"));
    EXPECT_FALSE(first->isWindowModified());

    OpenFromMenu(first, Write("second.docx", Para("two")));
    // Opening the same file again finds its open window, so the counts below stay at two.
    OpenFromMenu(first, temp / "first.docx");  // already open: no second window
    ASSERT_EQ(windows().Windows().size(), 2u);
    EXPECT_EQ(word().Documents()->Count(), 2);
    DocumentWindow* second = windows().WindowOf(*word().Documents()->Item(2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("second.docx[*]"));

    word().Documents()->Item(2)->Content()->Font()->SetBold(w::wdTrue);
    // The bold was set through the object model, not the window; RefreshAll carries it to the
    // titles, and only the changed document is marked.
    windows().RefreshAll();
    EXPECT_TRUE(second->isWindowModified());
    EXPECT_FALSE(first->isWindowModified());
    // messages collects what the shell shows as errors, and none was shown.
    EXPECT_TRUE(messages.empty());
}

TEST_F(DocumentWindowTest, PreviewShowsTextBoldAlignmentMergedCellsAndBorders) {
    DocumentWindow* window = OpenThroughWelcome(Write("sample.docx", SampleBody()));
    ASSERT_NE(window, nullptr);
    QTextDocument* page = window->Preview()->document();
    QTextBlock title = page->firstBlock();
    EXPECT_EQ(title.text(), QString::fromUtf8("标题 粗体"));
    // The alignment also carries vertical flags, so only its horizontal part is compared.
    EXPECT_TRUE((title.blockFormat().alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter);
    QTextCursor inBold(page);
    // QTextCursor::charFormat gives the format of the character before the cursor: at 4 that is
    // "粗" at 3, and at 2 it is "题" at 1.
    inBold.setPosition(title.position() + 4);
    EXPECT_EQ(inBold.charFormat().fontWeight(), QFont::Bold);
    inBold.setPosition(title.position() + 2);
    EXPECT_EQ(inBold.charFormat().fontWeight(), QFont::Normal);

    QList<QTextTable*> tables = window->Preview()->Tables();
    ASSERT_EQ(tables.size(), 2);
    QTextTable* merged = tables[0];
    EXPECT_EQ(merged->rows(), 3);
    EXPECT_EQ(merged->columns(), 3);
    EXPECT_EQ(merged->cellAt(0, 0).columnSpan(), 3);
    EXPECT_EQ(merged->cellAt(1, 0).rowSpan(), 2);
    // cellAt on a place covered by the merge returns the merging cell, whose row is 1.
    EXPECT_EQ(merged->cellAt(2, 0).row(), 1) << "the covered place belongs to the merged cell";
    QTextCursor head = merged->cellAt(0, 0).firstCursorPosition();
    EXPECT_EQ(head.block().text(), QString::fromUtf8("表头"));
    // Row three's text still lands in its own columns, past the covered place.
    EXPECT_EQ(merged->cellAt(2, 2).firstCursorPosition().block().text(), QStringLiteral("4"));

    QTextTableCellFormat cell = merged->cellAt(1, 1).format().toTableCellFormat();
    EXPECT_EQ(cell.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_GE(cell.topBorder(), 1.0);
    EXPECT_EQ(cell.rightBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(page->lastBlock().text(), QStringLiteral("end"));
}

TEST_F(DocumentWindowTest, MergedCellStartingWithAnEmptyParagraphKeepsItsSpanBordersAndAlignment) {
    // As in the corpus's tables: the merged cell's text sits below empty
    // paragraphs, and the cell is centred vertically.
    const std::string centred = "<w:vAlign w:val=\"center\"/>";
    // Column one of rows one and two is one merged cell whose text "肉类" follows two empty
    // paragraphs, and every cell is centred vertically.
    std::string body = Table(2, {Row({Cell(Para("") + Para("") + Para("肉类"), "<w:vMerge w:val=\"restart\"/>" + centred),
                                      Cell(Para("猪肉"), centred)}),
                                 Row({Cell({}, "<w:vMerge/>" + centred), Cell(Para("鸡肉"), centred)}),
                                 Row({Cell(Para(""), centred), Cell(Para("乳类"), centred)})});
    DocumentWindow* window = OpenThroughWelcome(Write("merged.docx", body));
    ASSERT_NE(window, nullptr);
    QTextTable* shown = window->Preview()->Tables().value(0);
    ASSERT_NE(shown, nullptr);
    // (0, 0) is the merged cell and (2, 0) the plain cell below it, and both must keep solid
    // borders and middle alignment.
    for (QTextTableCell cell : {shown->cellAt(0, 0), shown->cellAt(2, 0)}) {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        EXPECT_EQ(format.leftBorderStyle(), QTextFrameFormat::BorderStyle_Solid) << "row " << cell.row();
        EXPECT_GE(format.bottomBorder(), 1.0) << "row " << cell.row();
        EXPECT_EQ(format.verticalAlignment(), QTextCharFormat::AlignMiddle) << "row " << cell.row();
    }
    EXPECT_EQ(shown->cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(shown->cellAt(1, 0).row(), 0) << "the covered place belongs to the merged cell";
    // The cell's last block is its text, so the empty paragraphs before it stay in the cell.
    EXPECT_EQ(shown->cellAt(0, 0).lastCursorPosition().block().text(), QString::fromUtf8("肉类"));

    // The cell below the merged one starts below its bottom border.
    window->show();
    // The window is shown so that cursorRect gives laid-out rectangles to compare.
    QTextCursor top = shown->cellAt(2, 1).firstCursorPosition();
    QTextCursor merged = shown->cellAt(0, 0).lastCursorPosition();
    // The last line of the merged cell must lie above the first line of the cell in row three.
    EXPECT_LT(window->Preview()->cursorRect(merged).bottom(), window->Preview()->cursorRect(top).top());
}

TEST_F(DocumentWindowTest, PageIsAsWideAsItsWidestTable) {
    // Six columns of 1500 twips: 450 pt, wider than the 415 pt between
    // the default margins.
    std::vector<std::string> cells(6, Cell(Para("x")));
    DocumentWindow* window = OpenThroughWelcome(Write("wide.docx", Table(6, {Row(cells)}) + Para("end")));
    ASSERT_NE(window, nullptr);
    DocumentPreview* preview = window->Preview();
    const double page = preview->document()->textWidth();
    // This is 450 pt of table plus 72 pt, with one pixel allowed for rounding.
    EXPECT_GE(page, PointsToPixels(450 + 72) - 1);
    // The preview wraps at a fixed pixel width equal to the page width.
    EXPECT_EQ(preview->lineWrapColumnOrWidth(), static_cast<int>(page));
    EXPECT_LE(preview->Tables()[0]->format().width().rawValue(), page);
    // The window opens wide enough for the page: nothing to scroll sideways.
    QApplication::processEvents();
    // processEvents lets the window settle its size, and the viewport must then be at least as
    // wide as the page.
    EXPECT_GE(preview->viewport()->width(), static_cast<int>(page)) << "window " << window->width();
    EXPECT_FALSE(preview->horizontalScrollBar()->isVisible());
}

TEST_F(DocumentWindowTest, PreviewShowsCellShadingAndRowHeights) {
    // With "clear" the fill colour shows, while with "solid" the pattern colour covers the cell,
    // since its fill is auto.
    const std::string shaded = "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"FFC000\"/>";
    const std::string solid = "<w:shd w:val=\"solid\" w:color=\"00B050\" w:fill=\"auto\"/>";
    DocumentWindow* window = OpenThroughWelcome(Write(
        "shading.docx", Table(3, {Row({Cell(Para("a"), shaded), Cell(Para("b"), solid), Cell(Para("c"))}),
                                  Row({Cell(Para("d")), Cell(Para("e")), Cell(Para("f"))})}) +
                            Para("end")));
    ASSERT_NE(window, nullptr);
    DocumentPreview* preview = window->Preview();
    QTextTable* shown = preview->Tables()[0];
    EXPECT_EQ(shown->cellAt(0, 0).format().background().color(), QColor("#FFC000"));
    EXPECT_EQ(shown->cellAt(0, 1).format().background().color(), QColor("#00B050"));
    // A cell without shd gets no brush at all.
    EXPECT_EQ(shown->cellAt(0, 2).format().background().style(), Qt::NoBrush);

    // Rows of at least 60 pt, text centred in them: the table grows to
    // about twice that, with the room above and below the text alike.
    auto layout = preview->document()->documentLayout();
    const double before = layout->frameBoundingRect(shown).height();
    auto table = word().ActiveDocument()->Tables()->Item(1);
    // The rows change through the object model, so the preview sees it only after Refresh, and the
    // table pointer is fetched again after it.
    table->Rows()->SetHeightRule(w::wdRowHeightAtLeast);
    table->Rows()->SetHeight(60);
    table->Range()->Cells()->SetVerticalAlignment(w::wdCellAlignVerticalCenter);
    window->Refresh();
    shown = preview->Tables()[0];
    const double after = preview->document()->documentLayout()->frameBoundingRect(shown).height();
    EXPECT_GT(after, before);
    // Two rows of 60 pt make about 120 pt, with 12 pt allowed for borders and rounding.
    EXPECT_NEAR(after, 2 * PointsToPixels(60), PointsToPixels(12));
    QTextTableCellFormat cell = shown->cellAt(1, 1).format().toTableCellFormat();
    // The centred text shows as equal padding above and below it.
    EXPECT_NEAR(cell.topPadding(), cell.bottomPadding(), 0.5);
}

TEST_F(DocumentWindowTest, PreviewFollowsBordersChangedInTheDocument) {
    DocumentWindow* window = OpenThroughWelcome(Write("borders.docx", SampleBody()));
    ASSERT_NE(window, nullptr);
    // Table 2 of the document is the 2 by 2 table, shown as the second preview table.
    auto table = word().ActiveDocument()->Tables()->Item(2);
    table->Borders()->Item(w::wdBorderTop)->SetLineStyle(w::wdLineStyleDouble);
    table->Borders()->Item(w::wdBorderTop)->SetLineWidth(w::wdLineWidth150pt);
    table->Borders()->Item(w::wdBorderLeft)->SetLineStyle(w::wdLineStyleNone);
    table->Borders()->Item(w::wdBorderHorizontal)->SetLineStyle(w::wdLineStyleDot);
    window->Refresh();
    QTextTable* shown = window->Preview()->Tables()[1];
    QTextTableCellFormat corner = shown->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_EQ(corner.topBorderStyle(), QTextFrameFormat::BorderStyle_Double);
    EXPECT_GE(corner.topBorder(), 2.0) << "1.5 pt is two pixels";
    EXPECT_EQ(corner.leftBorderStyle(), QTextFrameFormat::BorderStyle_None);
    // The inside horizontal border shows as the bottom border of the cell in row 0.
    EXPECT_EQ(corner.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Dotted);
}

TEST_F(DocumentWindowTest, SelectingInThePreviewSetsWordsSelection) {
    DocumentWindow* window = OpenThroughWelcome(Write("select.docx", SampleBody()));
    ASSERT_NE(window, nullptr);
    auto document = word().ActiveDocument();
    DocumentPreview* preview = window->Preview();
    QList<QTextTable*> tables = preview->Tables();
    ASSERT_EQ(tables.size(), 2);

    // A block of cells of the second table.
    preview->SelectCells(tables[1], 0, 0, 1, 0);
    // Rows 0 to 1 of column 0 are "a" and "c", and each Word cell's text ends in "\r\a", hence the
    // text expected below.
    auto selection = word().Selection();
    ASSERT_EQ(selection->Tables()->Count(), 1);
    EXPECT_EQ(selection->Tables()->Item(1)->Range()->Start(), document->Tables()->Item(2)->Range()->Start());
    EXPECT_EQ(selection->Cells()->Count(), 2);
    EXPECT_EQ(selection->Text(), "a\r\ac\r\a");

    // A click into a cell of the first table: the caret is in that table.
    ClickAt(preview, tables[0]->cellAt(1, 2).firstCursorPosition().position());
    // Preview row 1, column 2 holds "2", which in Word's one-based numbering is cell (2, 3) of
    // table 1.
    ASSERT_EQ(word().Selection()->Tables()->Count(), 1);
    EXPECT_EQ(word().Selection()->Tables()->Item(1)->Range()->Start(), document->Tables()->Item(1)->Range()->Start());
    EXPECT_EQ(word().Selection()->Start(), document->Tables()->Item(1)->Cell(2, 3)->Range()->Start());

    // The whole table from the menu, with a merged cell in it.
    window->SelectTableAction->trigger();
    // Word counts six cells: one in row one, three in row two and two in row three, without the
    // place "甲" covers.
    EXPECT_EQ(word().Selection()->Start(), document->Tables()->Item(1)->Range()->Start());
    EXPECT_EQ(word().Selection()->Cells()->Count(), 6);

    // Text of the title.
    QTextCursor text(preview->document());
    // Positions 0 to 2 of the preview are the first two characters of the title.
    text.setPosition(0);
    text.setPosition(2, QTextCursor::KeepAnchor);
    preview->setTextCursor(text);
    EXPECT_EQ(word().Selection()->Text(), "标题");
    EXPECT_EQ(word().Selection()->Tables()->Count(), 0);
}

TEST_F(DocumentWindowTest, DraggingTheMouseAcrossCellsSelectsThatBlockInWord) {
    DocumentWindow* window = OpenThroughWelcome(Write("drag.docx", SampleBody()));
    ASSERT_NE(window, nullptr);
    // The drag needs real geometry, so the window is shown and its events handled first.
    window->show();
    QApplication::processEvents();
    DocumentPreview* preview = window->Preview();
    QTextTable* table = preview->Tables().value(1);
    ASSERT_NE(table, nullptr);
    auto centre = [&](int row, int column) {
        return preview->cursorRect(table->cellAt(row, column).firstCursorPosition()).center();
    };
    // From "a" down to "d": the whole second table, by hand.
    QTest::mousePress(preview->viewport(), Qt::LeftButton, {}, centre(0, 0));
    QTest::mouseMove(preview->viewport(), centre(1, 0));
    QTest::mouseMove(preview->viewport(), centre(1, 1));
    QTest::mouseRelease(preview->viewport(), Qt::LeftButton, {}, centre(1, 1));
    // The press in "a", the moves through "c" to "d" and the release there cover the whole 2 by 2
    // table.
    auto selection = word().Selection();
    auto second = word().ActiveDocument()->Tables()->Item(2);
    ASSERT_EQ(selection->Tables()->Count(), 1);
    EXPECT_EQ(selection->Tables()->Item(1)->Range()->Start(), second->Range()->Start());
    EXPECT_EQ(selection->Cells()->Count(), 4);
    // The selection runs exactly from the table's start to its end.
    EXPECT_EQ(selection->Start(), second->Range()->Start());
    EXPECT_EQ(selection->End(), second->Range()->End());
}

TEST_F(DocumentWindowTest, ABlockOfCellsEndingBesideAMergeFromAboveKeepsTheMergedColumn) {
    // "甲" is merged down over both rows of column 2.
    const std::string restart = "<w:vMerge w:val=\"restart\"/>";
    // "x", "甲" and "y" form row one, and in row two the middle place is covered by "甲".
    std::string body = Table(3, {Row({Cell(Para("x")), Cell(Para("甲"), restart), Cell(Para("y"))}),
                                 Row({Cell(Para("1")), Cell({}, "<w:vMerge/>"), Cell(Para("2"))})});
    DocumentWindow* window = OpenThroughWelcome(Write("covered.docx", body + Para("end")));
    ASSERT_NE(window, nullptr);
    DocumentPreview* preview = window->Preview();
    QTextTable* table = preview->Tables().value(0);
    ASSERT_NE(table, nullptr);

    // Columns 1 and 2 of both rows: the block's last place is the one "甲"
    // covers in row 2.
    preview->SelectCells(table, 0, 0, 1, 1);
    // Rows 0 to 1 and columns 0 to 1 give x, 甲 and 1 in Word, since the covered place adds no
    // cell, so "1" is the third item, in row 2, column 1.
    auto cells = word().Selection()->Cells();
    ASSERT_EQ(cells->Count(), 3);
    EXPECT_EQ(cells->Item(2)->Range()->Text(), "甲\r\a");
    EXPECT_EQ(cells->Item(3)->RowIndex(), 2);
    EXPECT_EQ(cells->Item(3)->ColumnIndex(), 1);

    // Columns 2 and 3: "甲" and the cells right of it, which keep their numbers.
    preview->SelectCells(table, 0, 1, 1, 2);
    // Columns 1 to 2 give 甲, y and 2, and "2" still reports column 3 though the place before it in
    // row two is covered.
    cells = word().Selection()->Cells();
    ASSERT_EQ(cells->Count(), 3);
    EXPECT_EQ(cells->Item(1)->Range()->Text(), "甲\r\a");
    EXPECT_EQ(cells->Item(3)->Range()->Text(), "2\r\a");
    EXPECT_EQ(cells->Item(3)->ColumnIndex(), 3);
}

TEST_F(DocumentWindowTest, WordsSelectionComesBackIntoTheRefreshedPreview) {
    DocumentWindow* window = OpenThroughWelcome(Write("back.docx", SampleBody()));
    ASSERT_NE(window, nullptr);
    // The selection is made in Word, not in the preview, and Refresh carries it into the preview's
    // cursor.
    word().ActiveDocument()->Tables()->Item(2)->Select();
    window->Refresh();
    QTextCursor shown = window->Preview()->textCursor();
    // A block of cells makes a complex selection in QTextCursor, here in the second preview table.
    EXPECT_TRUE(shown.hasComplexSelection());
    EXPECT_EQ(shown.currentTable(), window->Preview()->Tables()[1]);
    // SelectedSpan maps the preview selection back to a Word position, which must equal the
    // selection's start.
    EXPECT_EQ(window->Preview()->SelectedSpan()->start, word().Selection()->Start());
}

TEST_F(DocumentWindowTest, FileThatCannotBeReadIsNamedAndOtherDocumentsStayAsTheyAre) {
    DocumentWindow* window = OpenThroughWelcome(Write("good.docx", SampleBody()));
    ASSERT_NE(window, nullptr);
    // The size change leaves the good document unsaved, so the failed opens below can be seen not
    // to touch it.
    word().ActiveDocument()->Content()->Font()->SetSize(14);
    const fs::path bad = temp / "broken.docx";
    // A file holding text that is not a zip archive.
    std::ofstream(bad) << "this is no zip";

    OpenFromMenu(window, bad);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("broken.docx"))) << messages[0].toStdString();
    // The message must hold more than the name, with at least ten more characters for the reason.
    EXPECT_GT(messages[0].size(), QStringLiteral("broken.docx").size() + 10) << "the reason is given";
    EXPECT_EQ(word().Documents()->Count(), 1);
    EXPECT_EQ(windows().Windows().size(), 1u);
    EXPECT_FALSE(word().ActiveDocument()->Saved()) << "the open document keeps its changes";

    // A file that does not exist gives a second message and opens nothing.
    OpenFromMenu(window, temp / "missing.docx");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("missing.docx")));
    EXPECT_EQ(word().Documents()->Count(), 1);
}

TEST_F(DocumentWindowTest, ClosingAModifiedDocumentAsksAndTheAnswerIsFollowed) {
    const fs::path file = Write("ask.docx", SampleBody());
    const std::string original = MainPart(file);
    DocumentWindow* window = OpenThroughWelcome(file);
    ASSERT_NE(window, nullptr);
    QPointer<DocumentWindow> watched(window);

    // The document has no changes, so no save question is asked.
    window->CloseAction->trigger();  // unmodified: closes without a question
    EXPECT_TRUE(saveQuestions.empty());
    EXPECT_EQ(word().Documents()->Count(), 0);
    // The window goes by deferred delete, and handling those events lets QPointer see it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());

    // With no file queued in filesToOpen the dialog counts as cancelled, and nothing opens.
    shell().ShowFileOpenDialog();  // cancelled
    EXPECT_EQ(word().Documents()->Count(), 0);
    filesToOpen.push_back(file.string());
    shell().ShowFileOpenDialog();
    ASSERT_EQ(word().Documents()->Count(), 1);
    window = windows().WindowOf(*word().ActiveDocument());
    ASSERT_NE(window, nullptr);
    word().ActiveDocument()->Content()->Font()->SetBold(w::wdTrue);
    // RefreshTitle picks up that the document is now modified.
    window->RefreshTitle();

    // saveAnswers gives the answer to the next save question, and saveQuestions records the file
    // name of each one asked.
    saveAnswers = {SaveAnswer::Cancel};
    window->close();
    EXPECT_EQ(saveQuestions, std::vector<QString>{QStringLiteral("ask.docx")});
    EXPECT_TRUE(window->isVisible()) << "cancelled: the document stays open";

    saveAnswers = {SaveAnswer::Discard};
    window->close();
    EXPECT_EQ(word().Documents()->Count(), 0);
    // MainPart reads the document part of the file, and an unchanged part means nothing was
    // written.
    EXPECT_EQ(MainPart(file), original) << "dropped changes are not written";

    filesToOpen.push_back(file.string());
    shell().ShowFileOpenDialog();
    window = windows().WindowOf(*word().ActiveDocument());
    word().ActiveDocument()->Content()->Font()->SetBold(w::wdTrue);
    // With Save the bold text is written before the document closes, so the part differs
    // afterwards.
    saveAnswers = {SaveAnswer::Save};
    window->close();
    EXPECT_EQ(word().Documents()->Count(), 0);
    EXPECT_NE(MainPart(file), original) << "saved on the way out";
}

}  // namespace
}  // namespace dorvane::shell::wordwindow::testing
