// The whole way through the windows: the start window opens the result
// workbook in its window, the user selects a region in the grid, the
// toolbar's 汇总 button adds up the folder "自动汇总" beside it, the grid
// shows the sums, and saving writes them.

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "automation/Instances.h"
#include "automation/excel/Excel.h"
#include "shell/Form620.h"
#include "shell/Shell.h"
#include "shell/summary/Form6.h"
#include "tests/common/XlsxFixture.h"
#include "tests/sheetwindow/SheetWindowTestSupport.h"

namespace dorvane::shell::testing {
namespace {

namespace fs = std::filesystem;
using dorvane::testing::XlsxFixture;
using excel::CellValue;

// A sheet whose B2:C3 and B5 hold the given numbers under a title in A1.
fs::path Source(const fs::path& file, double b2, double c2, double b3, double c3, const std::string& b5) {
    // std::to_string writes six decimals (40.5 becomes "40.500000"), which is still a valid number
    // inside <v>.
    auto number = [](double v) { return std::to_string(v); };
    // A1 is the shared string "收入", and B5 is an inline string, so the summation has to read a
    // number that is stored as text. Passing "abc" there makes that source fail.
    return XlsxFixture()
        .Sheet("报表",
               R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"
               "<row r=\"2\"><c r=\"B2\"><v>" + number(b2) + "</v></c><c r=\"C2\"><v>" + number(c2) + "</v></c></row>"
               "<row r=\"3\"><c r=\"B3\"><v>" + number(b3) + "</v></c><c r=\"C3\"><v>" + number(c3) + "</v></c></row>"
               "<row r=\"5\"><c r=\"B5\" t=\"inlineStr\"><is><t>" + b5 + "</t></is></c></row>")
        .SharedStrings({"收入"})
        .Write(file);
}

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Quits any Excel left running, creates the "自动汇总" source folder next to a result.xlsx
        // whose cells are all zero, and records messages and program endings. chooseWorkbook
        // always returns the result path and askToSave always answers Cancel, and Start runs only
        // after these hooks are in place.
        QuitRunningExcel();
        fs::create_directories(temp / "自动汇总");
        Source(temp / "result.xlsx", 0, 0, 0, 0, "0");
        ShellOptions options;
        options.showMessage = [this](const QString& text, const QString&) { messages.push_back(text); };
        options.exitProgram = [this] { ++endings; };
        options.chooseWorkbook = [this] { return QString::fromStdString((temp / "result.xlsx").string()); };
        shell = std::make_unique<Shell>(options);
        shell->WorkbookWindows().Dialogs().askToSave = [this](QWidget*, const QString& name) {
            askedAbout.push_back(name);
            return SaveAnswer::Cancel;
        };
        shell->Start();
    }
    void TearDown() override {
        // The shell is destroyed before Excel is quit.
        shell.reset();
        QuitRunningExcel();
        ProcessEvents();
    }

    WorkbookWindow& OpenResult() {
        // Command4 opens the workbook that chooseWorkbook returns. Any window count other than one
        // throws, so tests fail here instead of at a later, less clear check.
        Click(shell->StartWindow().Command4);
        ProcessEvents();
        auto windows = shell->WorkbookWindows().Windows();
        if (windows.size() != 1u) throw std::runtime_error("the result workbook has no window");
        return *windows.front();
    }
    void SelectRegion(SheetGrid& grid) {
        // The region has two areas: B2:C3, given as rows and columns from 2,2 to 3,3, plus B5
        // added with Ctrl.
        DragCells(grid, 2, 2, 3, 3);
        ClickCell(grid, 5, 2, Qt::ControlModifier);
    }
    void ClickSummaryButton() {
        // Clicks Command1 on the start window and then the toolbar's Picture1, then lets the
        // summation's queued work finish.
        Click(shell->StartWindow().Command1);
        Click(shell->Toolbar().Picture1);
        ProcessEvents();
    }
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    dorvane::testing::TempDir temp;
    std::unique_ptr<Shell> shell;
    std::vector<QString> messages;
    std::vector<QString> askedAbout;
    int endings = 0;
};

TEST_F(FlowTest, SelectSumSeeAndSave) {
    // With a and b, the expected sums are B2 = 1 + 10 = 11, C2 = 2 + 20 = 22, B3 = 33, C3 = 4 +
    // 40.5 = 44.5 and B5 = 5 + 50 = 55. The result's own zeros add nothing.
    Source(temp / "自动汇总" / "a.xlsx", 1, 2, 3, 4, "5");
    Source(temp / "自动汇总" / "b.xlsx", 10, 20, 30, 40.5, "50");
    WorkbookWindow& window = OpenResult();
    SheetGrid& grid = *window.Grid;
    SelectRegion(grid);
    ClickSummaryButton();

    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    EXPECT_TRUE(shell->Toolbar().isVisible());
    EXPECT_EQ(Shown(grid, 2, 2), "11");
    EXPECT_EQ(Shown(grid, 2, 3), "22");
    EXPECT_EQ(Shown(grid, 3, 2), "33");
    EXPECT_EQ(Shown(grid, 3, 3), "44.5");
    EXPECT_EQ(Shown(grid, 5, 2), "55") << "the second area, text numbers counted";
    EXPECT_EQ(Shown(grid, 1, 1), QString::fromUtf8("收入")) << "outside the region nothing changes";
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(shell->WorkbookWindows().Windows().size(), 1u) << "the sources came and went without windows";
    EXPECT_EQ(window.OperationLabel->text(), QString::fromUtf8("已汇总 2 个工作簿"));

    // Run again on part of the region: the sums are not added twice.
    ClickCell(grid, 2, 2);
    // B2 already holds 11, and adding to it would give 22; the check expects 11, so the cell gets
    // the sources' sum again.
    ClickSummaryButton();
    EXPECT_EQ(Shown(grid, 2, 2), "11");

    window.SaveAction->trigger();
    EXPECT_FALSE(window.isWindowModified());
    window.close();
    auto excel = CreateExcelApplication();
    auto sheet = excel->Workbooks()->Open((temp / "result.xlsx").string())->Sheets()->Item(1);
    EXPECT_EQ(sheet->Cells(3, 3)->Value(), CellValue::Number(44.5));
    EXPECT_EQ(sheet->Cells(5, 2)->Value(), CellValue::Number(55));
    excel->Quit();
}

// A summation writes many cells; one Ctrl+Z gives the whole region back,
// formulas included, and the step before it (a typed formula) is next.
TEST_F(FlowTest, OneUndoTakesBackAWholeSummation) {
    // C3 first gets the typed formula =1+2 (shown as 3), and the summation then overwrites it with
    // 4. The first undo must restore the formula itself, and the second undo removes the typed
    // step, leaving C3 at 0 with nothing left to undo.
    Source(temp / "自动汇总" / "a.xlsx", 1, 2, 3, 4, "5");
    WorkbookWindow& window = OpenResult();
    SheetGrid& grid = *window.Grid;
    TypeIntoCell(grid, 3, 3, "=1+2");
    ASSERT_EQ(Shown(grid, 3, 3), "3");
    SelectRegion(grid);
    ClickSummaryButton();
    ASSERT_EQ(Shown(grid, 3, 3), "4");
    ASSERT_EQ(Shown(grid, 5, 2), "5");
    EXPECT_EQ(window.UndoAction->toolTip(), QString::fromUtf8("汇总"));

    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    ProcessEvents();
    EXPECT_EQ(Shown(grid, 2, 2), "0");
    EXPECT_EQ(Shown(grid, 2, 3), "0");
    EXPECT_EQ(Shown(grid, 3, 2), "0");
    EXPECT_EQ(Shown(grid, 3, 3), "3");
    EXPECT_EQ(Shown(grid, 5, 2), "0");
    EXPECT_TRUE(grid.Sheet()->Cells(3, 3)->HasFormula()) << "the formula is back, not its value";
    EXPECT_EQ(grid.Sheet()->Cells(3, 3)->Formula(), "=1+2");
    EXPECT_EQ(Shown(grid, 1, 1), QString::fromUtf8("收入"));
    EXPECT_TRUE(window.isWindowModified());

    window.UndoAction->trigger();
    EXPECT_FALSE(grid.Sheet()->Cells(3, 3)->HasFormula());
    EXPECT_EQ(Shown(grid, 3, 3), "0");
    EXPECT_FALSE(window.UndoAction->isEnabled());
}

TEST_F(FlowTest, AStoppedSummationLeavesNothingToUndo) {
    // "abc" in B5 stops the only source. The test expects one message, no undo entry, and a label
    // reporting 0 workbooks added.
    Source(temp / "自动汇总" / "a.xlsx", 1, 2, 3, 4, "abc");
    WorkbookWindow& window = OpenResult();
    SelectRegion(*window.Grid);
    ClickSummaryButton();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(window.UndoAction->isEnabled()) << "the region holds what it held";
    EXPECT_EQ(window.OperationLabel->text(), QString::fromUtf8("汇总未完成：已加入 0 个工作簿"));
}

TEST_F(FlowTest, DataErrorOpensTheSourceInItsWindowAtTheCell) {
    Source(temp / "自动汇总" / "a.xlsx", 1, 2, 3, 4, "5");
    // Source a is fine, but b holds "abc" at B5. The message must name row 5, column 2, and a's
    // sums must not remain in the region. A second window opens b.xlsx with B5 selected.
    Source(temp / "自动汇总" / "b.xlsx", 10, 20, 30, 40, "abc");
    WorkbookWindow& window = OpenResult();
    SelectRegion(*window.Grid);
    ClickSummaryButton();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8("第5行第2列"))) << messages[0].toStdString();
    EXPECT_EQ(Shown(*window.Grid, 2, 2), "0") << "no partial sums stay: the region holds what it held";
    EXPECT_EQ(Shown(*window.Grid, 5, 2), "0");
    auto windows = shell->WorkbookWindows().Windows();
    ASSERT_EQ(windows.size(), 2u);
    WorkbookWindow* source = windows.back();
    EXPECT_TRUE(source->windowTitle().startsWith("b.xlsx")) << source->windowTitle().toStdString();
    EXPECT_EQ(source->SelectionLabel->text(), "B5");
    EXPECT_EQ(Shown(*source->Grid, 5, 2), "abc");
}

TEST_F(FlowTest, WorkbookWindowsOutliveTheTool) {
    WorkbookWindow& window = OpenResult();
    TypeIntoCell(*window.Grid, 2, 2, "3");
    // Ending the program counts one ending and hides the start window, but the window whose A2 was
    // edited stays open.
    shell->EndProgram();
    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(shell->StartWindow().isVisible());
    EXPECT_TRUE(window.isVisible()) << "a modified workbook keeps its window";
    window.close();
    EXPECT_EQ(askedAbout, std::vector<QString>{"result.xlsx"});
    // Closing the window asks about result.xlsx by name, and the Cancel answer set up in SetUp
    // keeps the window open.
    EXPECT_TRUE(window.isVisible()) << "Cancel keeps it";
}

TEST_F(FlowTest, StartWindowNamesAWorkbookThatCannotBeRead) {
    {
        // The stream exists only inside this block, so it is closed before the start window tries
        // to open the file.
        std::ofstream(temp / "result.xlsx", std::ios::trunc) << "garbage";
    }
    // The unreadable file must give one message naming it, open no window, and leave the start
    // window visible.
    Click(shell->StartWindow().Command4);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("result.xlsx")) << messages[0].toStdString();
    EXPECT_TRUE(shell->WorkbookWindows().Windows().empty());
    EXPECT_TRUE(shell->StartWindow().isVisible());
}

}  // namespace
}  // namespace dorvane::shell::testing
