// What a document window tells after an operation: its status bar says
// what the operation did, the preview shows the result before the
// operation's message appears, and a table's context menu formats that one
// table as one undo step.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextTable>

#include "shell/Form3.h"
#include "shell/Form4.h"
#include "shell/Form4Controls.h"
#include "shell/word/DocumentPreview.h"
#include "tests/utilities/DocxFixture.h"
#include "tests/wordwindow/WordWindowTest.h"

namespace dorvane::shell::wordwindow::testing {
namespace {

namespace fs = std::filesystem;
namespace w = dorvane::word;
using ::dorvane::testing::DocxParts;
using ::dorvane::testing::InlinePicture;
using ::dorvane::testing::Para;
using ::dorvane::testing::PngBytes;
using ::dorvane::testing::TextTable;

// A real left-button press and release through QTest, so the widget's own click handling runs as
// it would for the user.
void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// Section properties of type nextPage. The first test's three paragraphs carry two of them, which
// is the count its status text expects to be deleted.
const std::string kBreak = "<w:sectPr><w:type w:val=\"nextPage\"/></w:sectPr>";

class OperationFeedbackTest : public WordWindowTest {
protected:
    // Reads, through the word object model, the top border's line width of the table at the given
    // index. Index 1 is the first table and 2 the second, matching the preview's at(0) and at(1).
    int TopWidth(int table) {
        return word().ActiveDocument()->Tables()->Item(table)->Borders()->Item(w::wdBorderTop)->LineWidth();
    }
    // Right-clicks the preview's table and returns the menu that opens.
    static QMenu* RightClick(DocumentPreview* preview, QTextTable* table) {
        // The centre of the caret rectangle at the first position of cell (0,0), in viewport
        // coordinates, so the event lands inside that table.
        const QPoint place = preview->cursorRect(table->cellAt(0, 0).firstCursorPosition()).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, place, preview->viewport()->mapToGlobal(place));
        // Sent synchronously, so a menu the preview builds is already its child when this returns.
        // findChild gives the first QMenu child, or null if there is none.
        QApplication::sendEvent(preview->viewport(), &event);
        return preview->findChild<QMenu*>();
    }
    // Matches the exact displayed text after UTF-8 conversion, and returns null when no action
    // carries it.
    static QAction* Entry(QMenu* menu, const char* text) {
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromUtf8(text)) return action;
        return nullptr;
    }
};

// The run empties the document of breaks with no message box. A second run finds none and reports,
// again only in the status bar, that nothing changed.
TEST_F(OperationFeedbackTest, SilentCleanUpsSayWhatTheyDidInTheStatusBar) {
    DocumentWindow* window = OpenThroughWelcome(
        Write("sections.docx", Para("第一节", kBreak) + Para("第二节", kBreak) + Para("第三节")));
    ASSERT_NE(window, nullptr);
    Form4& main = shell().MainWindow();
    Click(main.Command14);
    EXPECT_TRUE(messages.empty()) << "no message box for the section breaks";
    EXPECT_EQ(window->StatusText(), QString::fromUtf8("已删除 2 个分节符"));
    Click(main.Command14);
    EXPECT_EQ(window->StatusText(), QString::fromUtf8("文档中没有分节符，未作更改"));
}

TEST_F(OperationFeedbackTest, ConversionThatConvertedNothingNamesThePictureInTheWay) {
    // The relationship id links the inline picture to the PNG part. Its target is relative to
    // word/, hence media/image1.png for word/media/image1.png.
    DocxParts parts;
    parts.body = Para("图表") + InlinePicture("rIdImg1", 1);
    parts.relationships.push_back({"rIdImg1", "image", "media/image1.png"});
    parts.parts.push_back({"word/media/image1.png", PngBytes()});
    ::dorvane::testing::WriteDocx(temp / "picture.docx", parts);
    DocumentWindow* window = OpenThroughWelcome(temp / "picture.docx");
    ASSERT_NE(window, nullptr);
    Click(shell().MainWindow().Command3);
    // Exactly one message is expected, the notice shown before converting. The reason nothing was
    // converted goes to the status text instead.
    EXPECT_EQ(messages.size(), 1u) << "only the notice before the conversion";
    EXPECT_EQ(window->StatusText(), QString::fromUtf8("未转换：第一个内嵌对象是图片"));
}

TEST_F(OperationFeedbackTest, PreviewShowsTheResultBeforeTheMessageAppears) {
    DocumentWindow* window = OpenThroughWelcome(
        Write("rows.docx", TextTable({{"项目", "金额"}, {"收入", "12"}, {" ", ""}, {"支出", "3"}})));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Preview()->Tables().at(0)->rows(), 4);
    int rowsShownAtMessage = -1;
    // onMessage runs when a message is shown. Capturing the preview's row count at that moment
    // shows whether the preview was refreshed before the box. Here 4 rows, one of them blank,
    // should drop to 3.
    onMessage = [&](const QString&) { rowsShownAtMessage = window->Preview()->Tables().at(0)->rows(); };
    Click(shell().MainWindow().Command9);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(rowsShownAtMessage, 3) << "the empty row is gone from the preview when the box shows";
    EXPECT_EQ(window->StatusText(), QString::fromUtf8("已删除 1 个表格空行"));
}

TEST_F(OperationFeedbackTest, TableMenuFormatsOnlyThatTableAsOneUndoStep) {
    const fs::path file = Write("tables.docx", TextTable({{"甲", "乙"}, {"1", "2"}}) + Para("之间") +
                                                   TextTable({{"丙", "丁"}, {"3", "4"}}));
    const std::string original = MainPart(file);
    DocumentWindow* window = OpenThroughWelcome(file);
    ASSERT_NE(window, nullptr);
    Form4& main = shell().MainWindow();
    main.Check("Check3")->setChecked(true);
    Click(main.Picture21);
    Click(shell().LineChooser().Option(QStringLiteral("Option7")));  // top and bottom: single 3 pt
    shell().LineChooser().close();
    // Recorded after the line setting is chosen, so any change the menu run makes to the first
    // table would show up later.
    const int firstWidth = TopWidth(1);
    // Without this precondition, the later equality to 3 pt could hold before the run and would
    // prove nothing.
    ASSERT_NE(TopWidth(2), w::wdLineWidth300pt);

    QMenu* menu = RightClick(window->Preview(), window->Preview()->Tables().at(1));
    ASSERT_NE(menu, nullptr);
    QAction* format = Entry(menu, "排版此表格");
    ASSERT_NE(format, nullptr);
    double borderAtMessage = 0;
    onMessage = [&](const QString&) {
        borderAtMessage = window->Preview()->Tables().at(1)->cellAt(0, 0).format().toTableCellFormat().topBorder();
    };
    format->trigger();
    ASSERT_EQ(messages.size(), 1u) << messages.front().toStdString();
    EXPECT_EQ(messages.front(), QString::fromUtf8("完成"));
    // 3 pt is 3 × 96 / 72 = 4 pixels at 96 dpi. The value is captured in onMessage, so the preview
    // already showed it when the box appeared.
    EXPECT_DOUBLE_EQ(borderAtMessage, 4.0) << "3 pt at 96 dpi, shown before the box";
    EXPECT_EQ(TopWidth(2), w::wdLineWidth300pt);
    EXPECT_EQ(TopWidth(1), firstWidth) << "only the table right-clicked";
    EXPECT_EQ(window->StatusText(), QString::fromUtf8("已排版此表格"));

    // The whole-document run is not in selected-table mode afterwards.
    EXPECT_FALSE(shell().Port().SingleTableWindowShowing());

    window->UndoAction->trigger();
    EXPECT_NE(TopWidth(2), w::wdLineWidth300pt);
    // One undo reverted the whole run and left nothing to undo, so the run was a single undo step.
    EXPECT_FALSE(window->UndoAction->isEnabled()) << "one step took back the whole run";
    window->SaveAction->trigger();
    // Saving after the undo gives back the same main part as the file written at the start.
    EXPECT_EQ(MainPart(file), original);
}

TEST_F(OperationFeedbackTest, TableMenuLeavesTheMainWindowAsItIsAndNamesTheSwitchThatIncludesSpecialTables) {
    // A table without lines, of the kind used to hold text in place.
    const std::string special =
        "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"nil\"/><w:left w:val=\"nil\"/><w:bottom w:val=\"nil\"/>"
        "<w:right w:val=\"nil\"/><w:insideH w:val=\"nil\"/><w:insideV w:val=\"nil\"/></w:tblBorders></w:tblPr>"
        "<w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>落款</w:t></w:r></w:p></w:tc>"
        "</w:tr></w:tbl>";
    // The table has every border set to nil, which makes it special for the run. The status text
    // is expected to name the switch that would include it.
    DocumentWindow* window = OpenThroughWelcome(Write("special.docx", Para("前文") + special + Para("后文")));
    ASSERT_NE(window, nullptr);
    Form4& main = shell().MainWindow();
    main.hide();  // the user closed it and works in the document window

    QMenu* menu = RightClick(window->Preview(), window->Preview()->Tables().at(0));
    ASSERT_NE(menu, nullptr);
    Entry(menu, "排版此表格")->trigger();
    // Deleted, so the next RightClick's findChild cannot return this old menu instead of the new
    // one.
    delete menu;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(main.isVisible()) << "the main window does not come up after the run";
    const QString status = window->StatusText();
    EXPECT_TRUE(status.startsWith(QString::fromUtf8("未排版：此表格为特殊表格"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QString::fromUtf8("“包含特殊表格（预览中看不到线条的表格）”"))) << status.toStdString();
    // The switch is named by its label, never by a control name such as Check3.
    EXPECT_FALSE(status.contains(QStringLiteral("Check"))) << "no internal name";

    // Shown, it stays shown (and is not hidden during the run either).
    main.show();
    bool shownDuringRun = false;
    // Records the main window's visibility while the message is shown, so a hide-and-restore
    // during the run would be caught.
    onMessage = [&](const QString&) { shownDuringRun = main.isVisible(); };
    menu = RightClick(window->Preview(), window->Preview()->Tables().at(0));
    ASSERT_NE(menu, nullptr);
    Entry(menu, "排版此表格")->trigger();
    // Messages are not cleared between the two runs, so the second run's message makes two.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(shownDuringRun);
    EXPECT_TRUE(main.isVisible());
}

}  // namespace
}  // namespace dorvane::shell::wordwindow::testing
