// Column widths the user drags on the column headers are kept when the
// workbook is saved; widths the window sets itself change nothing.

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

#include "automation/Instances.h"
#include "automation/embedded/package/Package.h"
#include "automation/excel/Excel.h"
#include "tests/common/XlsxFixture.h"
#include "tests/sheetwindow/SheetWindowTestSupport.h"

namespace dorvane::shell::testing {
namespace {

namespace fs = std::filesystem;
using dorvane::testing::XlsxFixture;

// Column A gets width 12.5 on its own, B and C share a single <col> range (min 2, max 3) at
// 20.7109375, and D has no <col> at all, so the tests can check a shared range and a default
// column separately.
constexpr char kCols[] =
    R"(<cols><col min="1" max="1" width="12.5" customWidth="1"/>)"
    R"(<col min="2" max="3" width="20.7109375" customWidth="1"/></cols>)";

fs::path Book(const fs::path& file) {
    // The sheet holds the numbers 1, 2 and 3 in A1:C1, and the column ranges come from kCols.
    return XlsxFixture()
        .Sheet("宽度", R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></c><c r="C1"><v>3</v></c></row>)",
               kCols)
        .Write(file);
}

std::string ColsElement(const fs::path& file) {
    // Reads the worksheet XML straight from the package, without Excel, so the test can compare
    // the stored markup byte for byte.
    const std::string xml = embedded::Package::Open(file, "test")->RawPart("xl/worksheets/sheet1.xml");
    const auto from = xml.find("<cols>");
    const auto to = xml.find("</cols>");
    if (from == std::string::npos || to == std::string::npos) return {};
    // Adding 7, the length of "</cols>", keeps the closing tag in the result; for instance, from
    // 100 and to 300 give a 207-character substring. If either tag is missing, the function
    // returns an empty string.
    return xml.substr(from, to + 7 - from);
}

std::vector<double> WidthsInFile(const fs::path& file) {
    // Each call starts its own Excel application, reads columns A to D, and quits that application
    // before returning the widths.
    auto excel = CreateExcelApplication();
    auto sheet = excel->Workbooks()->Open(file.string())->Sheets()->Item(1);
    std::vector<double> widths{sheet->ColumnWidth(1), sheet->ColumnWidth(2), sheet->ColumnWidth(3),
                               sheet->ColumnWidth(4)};
    excel->Quit();
    return widths;
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    // The event always names the left button as the one acting, while `held` varies: a release
    // passes Qt::NoButton because by then nothing is held down.
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses on the right edge of a column's header and drags it by `dx`.
void DragColumnEdge(SheetGrid& grid, int column, int dx) {
    QHeaderView* header = grid.horizontalHeader();
    const int index = column - 1;
    // The x coordinate is the last pixel inside the section, at its position plus its size minus
    // one, and y is the header's vertical middle. A section starting at 64 that is 100 pixels wide
    // gives x = 163.
    const QPoint edge(header->sectionViewportPosition(index) + header->sectionSize(index) - 1,
                      header->height() / 2);
    QWidget* target = header->viewport();
    SendMouse(target, QEvent::MouseButtonPress, edge, Qt::LeftButton);
    // The header gets a press, a move halfway, a move to the full offset, and then a release at
    // that offset.
    SendMouse(target, QEvent::MouseMove, edge + QPoint(dx / 2, 0), Qt::LeftButton);
    SendMouse(target, QEvent::MouseMove, edge + QPoint(dx, 0), Qt::LeftButton);
    SendMouse(target, QEvent::MouseButtonRelease, edge + QPoint(dx, 0), Qt::NoButton);
    // Lets the header's queued handling finish before the caller reads the new width.
    ProcessEvents();
}

class ColumnWidthTest : public WindowsTest {};

TEST_F(ColumnWidthTest, ADraggedWidthIsSavedAndReadBackAsDragged) {
    const fs::path file = Book(temp / "drag.xlsx");
    const std::vector<double> before = WidthsInFile(file);
    WorkbookWindow& window = OpenWindow(file);
    SheetGrid& grid = *window.Grid;
    const int pixels = grid.columnWidth(1);
    // This holds only if the grid shows a stored width as a pixel count that, multiplied by 0.75,
    // gives exactly the width Excel reports for column B.
    ASSERT_EQ(pixels * 0.75, before[1]) << "the grid shows the stored width";

    // Column 2 is B, which is grid index 1, so the drag should make B 37 pixels wider.
    DragColumnEdge(grid, 2, 37);
    ASSERT_EQ(grid.columnWidth(1), pixels + 37);
    EXPECT_FALSE(window.Workbook()->Saved()) << "a dragged width is a change to save";
    window.SaveAction->trigger();
    ProcessEvents();
    EXPECT_TRUE(window.Workbook()->Saved());
    EXPECT_TRUE(messages.empty());

    const std::vector<double> after = WidthsInFile(file);
    // The saved width must equal the dragged pixels times 0.75, and the comparison is exact, with
    // no rounding allowed.
    EXPECT_EQ(after[1], (pixels + 37) * 0.75) << "read back as the pixels dragged";
    EXPECT_EQ(after[0], before[0]);
    // B and C shared one <col> range, so saving B's new width must not carry it over to C.
    EXPECT_EQ(after[2], before[2]) << "C shared B's <col> range and keeps its width";
    EXPECT_EQ(after[3], before[3]) << "a column without <col> keeps the default";

    // Reopened, the grid shows the dragged width exactly.
    window.close();
    ProcessEvents();
    EXPECT_EQ(OpenWindow(file).Grid->columnWidth(1), pixels + 37);
}

TEST_F(ColumnWidthTest, WidthsTheWindowSetsItselfChangeNothing) {
    const fs::path file = Book(temp / "layout.xlsx");
    // The <cols> markup is captured before any window opens the file, to serve as the reference.
    const std::string cols = ColsElement(file);
    ASSERT_FALSE(cols.empty());
    WorkbookWindow& window = OpenWindow(file);
    window.resize(900, 500);
    // This calls resizeSection directly, which is not a user drag, so the workbook must stay
    // unmodified.
    window.Grid->horizontalHeader()->resizeSection(0, 33);  // as the window's own layout would
    ProcessEvents();
    EXPECT_TRUE(window.Workbook()->Saved()) << "opening and laying out modifies nothing";

    window.Workbook()->Save();
    EXPECT_EQ(ColsElement(file), cols) << "the stored widths come back byte for byte";
}

}  // namespace
}  // namespace dorvane::shell::testing
