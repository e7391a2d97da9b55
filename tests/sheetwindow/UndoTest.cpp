// Undo in the workbook window: typed and cleared cells come back with
// Ctrl+Z or the Edit menu, step by step, values and formulas as they were;
// the workbook stays marked as changed, and what is saved is what is shown.

#include <QLineEdit>
#include <QTest>

#include "automation/Instances.h"
#include "automation/excel/Excel.h"
#include "shell/excel/SheetModel.h"
#include "tests/common/XlsxFixture.h"
#include "tests/sheetwindow/SheetWindowTestSupport.h"

namespace dorvane::shell::testing {
namespace {

using dorvane::testing::XlsxFixture;
using excel::CellValue;

class UndoTest : public WindowsTest {};

std::filesystem::path Book(const std::filesystem::path& file) {
    return XlsxFixture()
        .Sheet("表", R"(<row r="1"><c r="A1"><v>5</v></c><c r="B1"><v>7</v></c><c r="C1"><f>A1+B1</f><v>12</v></c></row>)")
        .Write(file);
}

void PressUndo(SheetGrid& grid) {
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    ProcessEvents();
}

TEST_F(UndoTest, TypedCellsComeBackStepByStep) {
    WorkbookWindow& window = OpenWindow(Book(temp / "undo.xlsx"));
    SheetGrid& grid = *window.Grid;
    EXPECT_FALSE(window.UndoAction->isEnabled());
    TypeIntoCell(grid, 1, 1, "10");
    TypeIntoCell(grid, 1, 3, "=A1*2");
    TypeIntoCell(grid, 2, 1, QString::fromUtf8("新"));
    ASSERT_EQ(Shown(grid, 1, 3), "20");
    EXPECT_TRUE(window.UndoAction->isEnabled());

    PressUndo(grid);
    EXPECT_EQ(Shown(grid, 2, 1), "");
    EXPECT_EQ(Shown(grid, 1, 3), "20");
    PressUndo(grid);
    EXPECT_EQ(grid.Sheet()->Cells(1, 3)->Formula(), "=A1+B1") << "the formula, not its value, comes back";
    EXPECT_EQ(Shown(grid, 1, 3), "17");
    window.UndoAction->trigger();
    EXPECT_EQ(Shown(grid, 1, 1), "5");
    EXPECT_EQ(Shown(grid, 1, 3), "12") << "the formula is computed again";
    EXPECT_FALSE(window.UndoAction->isEnabled());
    PressUndo(grid);  // nothing left: nothing changes
    EXPECT_EQ(Shown(grid, 1, 1), "5");
    EXPECT_TRUE(messages.empty());
}

TEST_F(UndoTest, EditorKeepsItsOwnUndoAndUnchangedEntriesMakeNoStep) {
    WorkbookWindow& window = OpenWindow(Book(temp / "undo.xlsx"));
    SheetGrid& grid = *window.Grid;
    TypeIntoCell(grid, 1, 1, "5");  // as it was: no change, no step
    EXPECT_FALSE(window.UndoAction->isEnabled());
    EXPECT_FALSE(window.isWindowModified());
    QLineEdit* editor = OpenEditor(grid, 1, 2);
    ASSERT_NE(editor, nullptr);
    ReplaceEditorText(*editor, "99");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);  // the editor's own undo
    QTest::keyClick(editor, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Shown(grid, 1, 2), "7");
    EXPECT_FALSE(window.UndoAction->isEnabled());
}

TEST_F(UndoTest, ClearedSelectionComesBackAndSavedStateIsTracked) {
    const auto file = Book(temp / "undo.xlsx");
    WorkbookWindow& window = OpenWindow(file);
    SheetGrid& grid = *window.Grid;
    DragCells(grid, 1, 1, 1, 3);
    QTest::keyClick(&grid, Qt::Key_Delete);
    ProcessEvents();
    ASSERT_EQ(Shown(grid, 1, 2), "");
    window.SaveAction->trigger();
    ASSERT_FALSE(window.isWindowModified());

    PressUndo(grid);
    EXPECT_EQ(Shown(grid, 1, 1), "5");
    EXPECT_EQ(Shown(grid, 1, 2), "7");
    EXPECT_EQ(Shown(grid, 1, 3), "12");
    EXPECT_TRUE(window.isWindowModified()) << "the workbook differs from the file saved";
    window.SaveAction->trigger();
    EXPECT_FALSE(window.isWindowModified());
    window.close();

    auto excel = CreateExcelApplication();
    auto sheet = excel->Workbooks()->Open(file.string())->Sheets()->Item(1);
    EXPECT_EQ(sheet->Cells(1, 2)->Value(), CellValue::Number(7));
    EXPECT_EQ(sheet->Cells(1, 3)->Formula(), "=A1+B1");
    excel->Quit();
}

}  // namespace
}  // namespace dorvane::shell::testing

namespace dorvane::shell::testing {
namespace {

// The edit line above the grid shows the current cell's formula and takes
// an entry as the cell's editor does (one undo step).
TEST_F(UndoTest, EditLineShowsTheFormulaAndTakesInput) {
    WorkbookWindow& window = OpenWindow(Book(temp / "line.xlsx"));
    SheetGrid& grid = *window.Grid;
    ClickCell(grid, 1, 3);
    EXPECT_EQ(window.EditLine->text(), "=A1+B1");
    ClickCell(grid, 1, 2);
    EXPECT_EQ(window.EditLine->text(), "7");
    window.EditLine->setFocus();
    window.EditLine->selectAll();
    QTest::keyClicks(window.EditLine, "=A1*3");
    QTest::keyClick(window.EditLine, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Shown(grid, 1, 2), "15");
    EXPECT_EQ(Shown(grid, 1, 3), "20");
    PressUndo(grid);
    EXPECT_EQ(Shown(grid, 1, 2), "7");
    EXPECT_EQ(window.EditLine->text(), "7");
}

}  // namespace
}  // namespace dorvane::shell::testing
