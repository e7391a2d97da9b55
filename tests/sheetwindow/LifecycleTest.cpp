// Windows come and go with their workbooks: closing a modified one asks,
// Quit asks for each, a file that cannot be read is named in a message,
// a workbook read from .xls saves as .xlsx, and the instance is the
// running Excel exactly while a window is open.

#include <QApplication>
#include <QScreen>
#include <fstream>
#include <iterator>

#include "automation/Instances.h"
#include "automation/excel/Excel.h"
#include "platform/RunningObjectTable.h"
#include "shell/excel/SheetModel.h"
#include "tests/common/UserReadable.h"
#include "tests/common/XlsxFixture.h"
#include "tests/sheetwindow/SheetWindowTestSupport.h"

namespace dorvane::shell::testing {
namespace {

namespace fs = std::filesystem;
using dorvane::testing::XlsxFixture;
using excel::CellValue;

class LifecycleTest : public WindowsTest {
protected:
    // Writes a one-sheet workbook into the temporary folder with only A1 set, and returns its
    // path. The value goes through std::to_string, so the default 1 is written as "1.000000" and
    // reads back as 1.
    fs::path Plain(const std::string& name, double a1 = 1) {
        return XlsxFixture()
            .Sheet("Sheet1", "<row r=\"1\"><c r=\"A1\"><v>" + std::to_string(a1) + "</v></c></row>")
            .Write(temp / name);
    }
    // Puts 7 into B2 through the grid's sheet. It then processes events so that the window takes
    // the change as a modification before the test goes on.
    static void Modify(WorkbookWindow& window) {
        window.Grid->Sheet()->Cells(2, 2)->SetValue(CellValue::Number(7));
        ProcessEvents();
    }
    // Reads A1 from the file on disk through an application from CreateExcelApplication, not
    // through the windows' instance. The number is read before Quit, so that application ends
    // before the value is returned.
    static double A1InFile(const fs::path& file) {
        auto excel = CreateExcelApplication();
        double value = excel->Workbooks()->Open(file.string())->Sheets()->Item(1)->Cells(1, 1)->Value().AsNumber();
        excel->Quit();
        return value;
    }
    // Gives back whatever the running object table holds under "Excel.Application". Tests treat a
    // null result as "no instance registered".
    static std::shared_ptr<void> Running() { return platform::RunningObjectTable::Lookup("Excel.Application"); }
    // Reads the whole file in binary mode. A file that cannot be opened gives an empty string,
    // because the stream iterator starts at its end.
    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// An unmodified window closes without a prompt, leaves the window list empty and takes its
// workbook out of the instance.
TEST_F(LifecycleTest, ClosingAnUnmodifiedWindowDoesNotAsk) {
    OpenWindow(Plain("a.xlsx")).close();
    ProcessEvents();
    EXPECT_TRUE(askedAbout.empty());
    EXPECT_TRUE(windows().Windows().empty());
    EXPECT_EQ(windows().Application()->Workbooks()->Count(), 0);
}

// The window is moved so its frame starts 50 pixels above the bottom of the available area, which
// leaves most of it off screen. Hiding and showing it again must bring the whole frame back
// inside, and a failure prints the frame's y.
TEST_F(LifecycleTest, AWindowLeftBeyondTheScreensEdgeShowsWhollyOnItAgain) {
    WorkbookWindow& window = OpenWindow(Plain("a.xlsx"));
    const QRect area = window.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window.frameGeometry())) << "opens wholly on the screen";
    window.move(area.left() + 10, area.bottom() - 50);
    window.hide();
    window.show();
    EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().y();
}

// answers is used one entry per prompt, and askedAbout collects the workbook names the prompts
// showed. Cancel keeps the window, Discard closes it and leaves A1 at 1 in the file, and Save on a
// reopened copy writes 42.
TEST_F(LifecycleTest, ClosingAModifiedWindowAsksAndFollowsTheAnswer) {
    const fs::path file = Plain("b.xlsx", 1);
    WorkbookWindow& window = OpenWindow(file);
    window.Grid->Sheet()->Cells(1, 1)->SetValue(CellValue::Number(99));
    ProcessEvents();

    answers = {SaveAnswer::Cancel};
    window.CloseAction->trigger();
    ProcessEvents();
    ASSERT_EQ(askedAbout, std::vector<QString>{"b.xlsx"});
    ASSERT_EQ(windows().Windows().size(), 1u) << "Cancel keeps the window";
    EXPECT_TRUE(window.isVisible());

    answers = {SaveAnswer::Discard};
    window.close();
    ProcessEvents();
    EXPECT_TRUE(windows().Windows().empty());
    EXPECT_EQ(A1InFile(file), 1) << "Discard leaves the file as it was";

    WorkbookWindow& again = OpenWindow(file);
    again.Grid->Sheet()->Cells(1, 1)->SetValue(CellValue::Number(42));
    ProcessEvents();
    answers = {SaveAnswer::Save};
    again.close();
    ProcessEvents();
    EXPECT_TRUE(windows().Windows().empty());
    EXPECT_EQ(A1InFile(file), 42);
}

// Quit prompts only for the modified workbooks, in the order the windows opened. "two.xlsx" is
// never named. Discard for "one.xlsx" then Cancel for "three.xlsx" stops the quit with only the
// third window left and the instance still alive. A second Quit with Discard ends the instance and
// its registration.
TEST_F(LifecycleTest, QuitAsksForEachModifiedWorkbookAndCanBeCancelled) {
    WorkbookWindow& first = OpenWindow(Plain("one.xlsx"));
    OpenWindow(Plain("two.xlsx"));
    WorkbookWindow& third = OpenWindow(Plain("three.xlsx"));
    Modify(first);
    Modify(third);

    answers = {SaveAnswer::Discard, SaveAnswer::Cancel};
    third.QuitAction->trigger();
    ProcessEvents();
    EXPECT_EQ(askedAbout, (std::vector<QString>{"one.xlsx", "three.xlsx"}));
    ASSERT_EQ(windows().Windows().size(), 1u) << "the cancelled one stays";
    EXPECT_EQ(windows().Windows().front(), &third);
    EXPECT_TRUE(windows().Application());

    answers = {SaveAnswer::Discard};
    third.QuitAction->trigger();
    ProcessEvents();
    EXPECT_TRUE(windows().Windows().empty());
    EXPECT_FALSE(windows().Application()) << "the instance has ended";
    EXPECT_FALSE(Running());
}

TEST_F(LifecycleTest, RunningWhileAWindowIsOpen) {
    EXPECT_FALSE(Running());
    WorkbookWindow& first = OpenWindow(Plain("r1.xlsx"));
    WorkbookWindow& second = OpenWindow(Plain("r2.xlsx"));
    auto excel = windows().Application();
    // The application pointer is cast to excel::Application* before void*. That way the address
    // compared is the one of its excel::Application part, which is what the registration is
    // expected to hold.
    EXPECT_EQ(Running().get(), static_cast<const void*>(static_cast<excel::Application*>(excel.get())));
    EXPECT_EQ(GetRunningExcelApplication()->Workbooks()->Count(), 2);
    first.close();
    ProcessEvents();
    EXPECT_TRUE(Running()) << "one window is still open";
    second.close();
    ProcessEvents();
    EXPECT_FALSE(Running()) << "the last window took the registration with it";
    // Opening again registers the same instance again.
    OpenWindow(Plain("r3.xlsx"));
    // After every window has closed and a new one opens, the registered instance is the same
    // object as before, not a new one.
    EXPECT_EQ(GetRunningExcelApplication(), std::static_pointer_cast<excel::Application>(excel));
}

// Workbooks opened or closed through the automation object, not the window, still gain or lose a
// window. Opening while screen updating is off makes no window until updating is turned back on.
TEST_F(LifecycleTest, WorkbooksOpenedOrClosedByAnOperationGetOrLoseTheirWindow) {
    OpenWindow(Plain("main.xlsx"));
    auto excel = windows().Application();
    auto other = excel->Workbooks()->Open(Plain("other.xlsx").string());
    ProcessEvents();
    ASSERT_EQ(windows().Windows().size(), 2u);
    EXPECT_NE(windows().WindowOf(*other), nullptr);
    other->Close(false);
    ProcessEvents();
    EXPECT_EQ(windows().Windows().size(), 1u);
    // While screen updating is off the windows wait for it to come back.
    excel->SetScreenUpdating(false);
    excel->Workbooks()->Open(Plain("later.xlsx").string());
    ProcessEvents();
    EXPECT_EQ(windows().Windows().size(), 1u);
    excel->SetScreenUpdating(true);
    ProcessEvents();
    EXPECT_EQ(windows().Windows().size(), 2u);
}

// A modified workbook stays open while several unreadable files are tried. These are a text file
// named .xlsx, a path that does not exist and, when the corpus has them, two more.
TEST_F(LifecycleTest, UnreadableFilesAreNamedAndTheOtherWorkbooksStay) {
    WorkbookWindow& good = OpenWindow(Plain("good.xlsx"));
    Modify(good);
    {
        // The temporary stream is destroyed at the end of the statement, which flushes the text to
        // disk before Open reads the file.
        std::ofstream(temp / "broken.xlsx") << "this is no workbook";
    }
    std::vector<fs::path> bad = {temp / "broken.xlsx", temp / "missing.xlsx"};
    if (auto corrupt = dorvane::testing::CorpusFile("xlsx/poi_clusterfuzz-5636439151607808_notzip.xlsx"))
        bad.push_back(*corrupt);
    if (auto encrypted = dorvane::testing::CorpusFile("xlsx/poi_protected_passtika.xlsx")) bad.push_back(*encrypted);
    for (const fs::path& file : bad) {
        messages.clear();
        // Each failed Open returns null and gives exactly one message. The message contains the
        // file's own name, then a line break after at least one character, so the name comes first
        // and the reason follows, and it must read as Chinese.
        EXPECT_EQ(windows().Open(QString::fromStdString(file.string())), nullptr) << file;
        ProcessEvents();
        ASSERT_EQ(messages.size(), 1u) << file;
        EXPECT_TRUE(messages[0].contains(QString::fromStdString(file.filename().string())))
            << messages[0].toStdString();
        EXPECT_GT(messages[0].indexOf(QLatin1Char('\n')), 0) << "the reason follows the name";
        EXPECT_TRUE(dorvane::testing::ReadsAsChinese(messages[0].toStdString()));
    }
    // After every failure the good window is still shown, still modified, and its workbook is the
    // only one in the instance, which stays registered.
    ASSERT_EQ(windows().Windows().size(), 1u);
    EXPECT_TRUE(good.isVisible());
    EXPECT_TRUE(good.isWindowModified());
    EXPECT_EQ(windows().Application()->Workbooks()->Count(), 1);
    EXPECT_TRUE(Running());
}

// fileToOpen stands for the file picked in the open dialog, and the new workbook becomes the
// active one. An empty choice acts as a cancelled dialog, so no events need processing before the
// count is checked.
TEST_F(LifecycleTest, OpenFromTheMenuUsesTheChosenFile) {
    WorkbookWindow& window = OpenWindow(Plain("first.xlsx"));
    fileToOpen = QString::fromStdString(Plain("second.xlsx", 8).string());
    window.OpenAction->trigger();
    ProcessEvents();
    ASSERT_EQ(windows().Windows().size(), 2u);
    EXPECT_EQ(windows().Application()->ActiveWorkbook()->Name(), "second.xlsx");
    fileToOpen.clear();  // cancelled: nothing happens
    window.OpenAction->trigger();
    EXPECT_EQ(windows().Windows().size(), 2u);
}

TEST_F(LifecycleTest, WorkbookReadFromExcel97XlsSavesInPlaceAsXls) {
    // The test skips when the corpus file is absent. The file is copied into the temporary folder,
    // so saving never touches the corpus.
    DORVANE_CORPUS_FILE_OR_SKIP(corpus, "xls/poi_61045_govdocs1_626534.xls");
    const fs::path xls = temp / "report.xls";
    fs::copy_file(corpus, xls);
    WorkbookWindow& window = OpenWindow(xls);
    TypeIntoCell(*window.Grid, 1, 1, "12345");
    window.SaveAction->trigger();
    ProcessEvents();
    EXPECT_TRUE(saveSuggestions.empty()) << "no Save As dialog";
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    EXPECT_FALSE(window.isWindowModified());
    // The saved file must keep the same leading four bytes, so it stays in its .xls form rather
    // than being rewritten as .xlsx.
    EXPECT_EQ(Bytes(xls).substr(0, 4), "\xD0\xCF\x11\xE0");
    EXPECT_EQ(A1InFile(xls), 12345);
}

// This older .xls format cannot be saved in place, so Save opens Save As with the same name ending
// in .xlsx. An empty fileToSave stands for a cancelled dialog: nothing is written and the window
// stays modified.
TEST_F(LifecycleTest, WorkbookReadFromExcel95XlsSavesAsXlsx) {
    DORVANE_CORPUS_FILE_OR_SKIP(corpus, "xls/poi_testEXCEL_95.xls");
    const fs::path xls = temp / "report.xls";
    fs::copy_file(corpus, xls);
    const std::string before = Bytes(xls);
    WorkbookWindow& window = OpenWindow(xls);
    TypeIntoCell(*window.Grid, 1, 1, "12345");

    fileToSave.clear();  // the user cancels Save As: nothing is written
    window.SaveAction->trigger();
    ASSERT_EQ(saveSuggestions.size(), 1u);
    EXPECT_EQ(saveSuggestions[0].toStdString(), (temp / "report.xlsx").string());
    EXPECT_TRUE(saveTitles[0].contains(".xlsx"));
    EXPECT_TRUE(window.isWindowModified());

    // A name without a suffix gets .xlsx added, so the file is "saved.xlsx". The window title
    // follows the new name, and the .xls file's bytes stay exactly as they were read.
    fileToSave = QString::fromStdString((temp / "saved").string());  // the suffix is added
    window.SaveAction->trigger();
    ProcessEvents();
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_TRUE(window.windowTitle().startsWith("saved.xlsx")) << window.windowTitle().toStdString();
    EXPECT_EQ(Bytes(xls), before) << "the .xls file is never rewritten";
    EXPECT_EQ(A1InFile(temp / "saved.xlsx"), 12345);
    // Now an .xlsx workbook, it saves in place.
    TypeIntoCell(*window.Grid, 1, 1, "6");
    window.SaveAction->trigger();
    // saveSuggestions stays at two, which shows no Save As dialog was opened: the workbook is now
    // .xlsx and saves to "saved.xlsx" directly.
    EXPECT_EQ(saveSuggestions.size(), 2u);
    EXPECT_EQ(A1InFile(temp / "saved.xlsx"), 6);
}

TEST_F(LifecycleTest, ARefusedSaveIsShownAndTheWorkbookStaysModified) {
    const fs::path folder = temp / "locked";
    fs::create_directories(folder);
    WorkbookWindow& window = OpenWindow(Plain("locked/book.xlsx"));
    Modify(window);
    // The folder is left readable and enterable but not writable. If a probe file can still be
    // written, the user's rights override folder permissions and the test is skipped.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (std::ofstream(folder / "probe")) GTEST_SKIP() << "running with rights that ignore folder permissions";
    window.SaveAction->trigger();
    // Write permission comes back before the assertions, so a failing ASSERT that returns early
    // does not leave the folder locked. The save must report one message naming the file and leave
    // the window modified.
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("book.xlsx")) << messages[0].toStdString();
    EXPECT_TRUE(window.isWindowModified());
}

// WithXlsxSuffix keeps a name that already ends in .xlsx in any case, turns .xls into .xlsx, and
// otherwise appends .xlsx, so "a.csv" becomes "a.csv.xlsx".
TEST(WithXlsxSuffix, NamesEndInXlsx) {
    EXPECT_EQ(WithXlsxSuffix("a.xlsx"), "a.xlsx");
    EXPECT_EQ(WithXlsxSuffix("a.XLSX"), "a.XLSX");
    EXPECT_EQ(WithXlsxSuffix("a.xls"), "a.xlsx");
    EXPECT_EQ(WithXlsxSuffix("a"), "a.xlsx");
    EXPECT_EQ(WithXlsxSuffix("a.csv"), "a.csv.xlsx");
}

}  // namespace
}  // namespace dorvane::shell::testing
