// The operations clicked from the windows on real files through the
// embedded office: a table run from "开   始" and from the single-table
// window, the summation from the toolbar, and the companion workbook.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "automation/Instances.h"
#include "automation/excel/Excel.h"
#include "automation/word/Word.h"
#include "platform/RunningObjectTable.h"
#include "shell/Form1.h"
#include "shell/Form3.h"
#include "shell/Form4.h"
#include "shell/Form4Controls.h"
#include "shell/Form5.h"
#include "shell/Form620.h"
#include "shell/summary/Form6.h"
#include "tests/common/TestSupport.h"
#include "tests/shell/ShellTestSupport.h"

namespace dorvane::shell::testing {
namespace {

namespace fs = std::filesystem;

// The fixture adds helpers to open a real document in the embedded Word, to pick line options, and
// to read table borders.
class OperationsTest : public ShellTest {
protected:
    // Several Excel instances may be registered, so the loop quits them until Lookup finds none.
    // It relies on each Quit taking its instance out of the table.
    void TearDown() override {
        // The Excel the start window registered as running must not be
        // found by the next test.
        while (auto running = platform::RunningObjectTable::Lookup("Excel.Application"))
            std::static_pointer_cast<excel::Application>(running)->Quit();
        // The base teardown runs only after the Excels are gone.
        ShellTest::TearDown();
    }

    // The embedded Word answers its file-open dialog with `document`.
    Form4& OpenDocument(const fs::path& document) {
        // Replaced before OpenTableTool, so the shell's Word is created through this counter.
        options.createWord = [this] {
            ++wordCreations;
            return CreateWordApplication();
        };
        // The path is captured by value, because the lambda is called after this function has
        // returned.
        options.chooseDocument = [document] { return std::optional<std::string>(document.string()); };
        Form4& main = OpenTableTool();
        // The welcome window's Command1 opens the chosen document. WatchWord is then called once
        // directly, so the main window shows without waiting for Timer1.
        Click(shell().WelcomeWindow().Command1);
        main.WatchWord();
        return main;
    }

    // Each pick opens the line chooser from Picture21 and clicks an option by its object name. The
    // chooser is closed afterwards, so the next pick or click starts from the main window.
    void Pick(Form4& main, const char* option) {
        Click(main.Picture21);
        Click(shell().LineChooser().Option(QString::fromLatin1(option)));
        shell().LineChooser().close();
    }

    // Tables and border indices are passed straight to the object model, where tables count from
    // 1.
    static word::Ref<word::Border> BorderOf(word::Document& document, int table, int index) {
        return document.Tables()->Item(table)->Borders()->Item(index);
    }

    ::dorvane::testing::TempDir temp;
};

TEST_F(OperationsTest, TableRunFromTheStartButtonFormatsEveryTable) {
    DORVANE_CORPUS_FILE_OR_SKIP(corpus, "docx/oxsdk_2003_Consumer_Confidence_Report.docx");
    // Work is done on a copy, so the corpus file is never changed.
    const fs::path document = temp / "report.docx";
    fs::copy_file(corpus, document);
    Form4& main = OpenDocument(document);
    ASSERT_TRUE(main.isVisible()) << "the watch timer saw the document";
    ASSERT_EQ(main.WordApp->Documents()->Count(), 1);

    main.Check("Check3")->setChecked(true);  // include tables without visible lines
    Pick(main, "Option18");                  // top and bottom: double 1½ pt
    Pick(main, "Option20");                  // left and right: no line
    Click(main.Command1);

    // Exactly one message is expected, the completion notice. Any error would appear as an extra
    // or different message.
    ASSERT_EQ(messages.size(), 1u) << messages.front().text.toStdString();
    EXPECT_EQ(messages[0].text, QString::fromUtf8("完成"));
    EXPECT_TRUE(main.isVisible());

    // The result is saved and reopened in a separate Word, so the checks read what was written to
    // the file rather than the open document.
    const fs::path saved = temp / "saved.docx";
    main.WordApp->ActiveDocument()->SaveAs(saved.string());
    auto reader = CreateWordApplication();
    auto reopened = reader->Documents()->Open(saved.string());
    const int tables = reopened->Tables()->Count();
    // More than one table is required, so "every table" is actually exercised.
    ASSERT_GT(tables, 1);
    for (int t = 1; t <= tables; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(BorderOf(*reopened, t, word::wdBorderTop)->LineStyle(), word::wdLineStyleDouble);
        EXPECT_EQ(BorderOf(*reopened, t, word::wdBorderBottom)->LineWidth(),
                  word::wdLineWidth150pt);
        EXPECT_EQ(BorderOf(*reopened, t, word::wdBorderLeft)->LineStyle(), word::wdLineStyleNone);
    }
    // The fixture's teardown quits only Excel instances, so this reader Word is quit here.
    reader->Quit();
}

TEST_F(OperationsTest, TableRunFromTheSingleTableWindowFormatsTheSelectedTable) {
    DORVANE_CORPUS_FILE_OR_SKIP(corpus, "docx/oxsdk_2003_Consumer_Confidence_Report.docx");
    const fs::path document = temp / "report.docx";
    fs::copy_file(corpus, document);
    Form4& main = OpenDocument(document);
    main.Check("Check3")->setChecked(true);
    Pick(main, "Option7");  // top and bottom: single 3 pt
    auto active = main.WordApp->ActiveDocument();
    // The first table's starting width must differ from 3 pt. Otherwise the check that it kept its
    // width could not tell formatted from untouched.
    const int firstWidth = BorderOf(*active, 1, word::wdBorderTop)->LineWidth();
    ASSERT_NE(firstWidth, word::wdLineWidth300pt);

    // Command5 is the button outside the visible width that opens the single-table window.
    Click(main.Command5);
    Form1& single = shell().SingleTableWindow();
    ASSERT_TRUE(single.isVisible());
    // The selection is made in Word between opening the window and starting the run, so the run
    // finds table 2 selected.
    active->Tables()->Item(2)->Select();
    Click(single.Command1);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8("完成"));
    EXPECT_TRUE(single.isVisible()) << "after the run both windows are showing";
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(BorderOf(*active, 2, word::wdBorderTop)->LineWidth(), word::wdLineWidth300pt);
    EXPECT_EQ(BorderOf(*active, 1, word::wdBorderTop)->LineWidth(), firstWidth)
        << "only the selected table is formatted";
}

TEST_F(OperationsTest, NumberFieldThatIsNoNumberStopsTheRunAndTheWindowComesBack) {
    DORVANE_CORPUS_FILE_OR_SKIP(corpus, "docx/oxsdk_2003_Consumer_Confidence_Report.docx");
    const fs::path document = temp / "report.docx";
    fs::copy_file(corpus, document);
    Form4& main = OpenDocument(document);
    // Text in a number field that is not a number.
    main.Combo("Combo8")->setEditText(QStringLiteral("abc"));
    Click(main.Command1);
    ASSERT_EQ(messages.size(), 1u);
    // The message must quote the offending text.
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("abc")))
        << messages[0].text.toStdString();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(endings, 0);
    // Saved() still being true shows the field was checked before anything in the document was
    // touched.
    EXPECT_TRUE(main.WordApp->ActiveDocument()->Saved()) << "nothing was changed";
}

// A workbook with one sheet whose cells (1,1), (1,2), (2,1), (2,2) hold the
// given numbers.
void WriteWorkbook(const fs::path& file, std::initializer_list<double> values) {
    // Each workbook is written by its own Excel instance, which is quit once the file is saved.
    auto excel = CreateExcelApplication();
    auto book = excel->Workbooks()->Add();
    auto sheet = book->Worksheets()->Item(1);
    int i = 0;
    for (double value : values) {
        // i / 2 picks the row and i % 2 the column. For example, value 2 (i = 1) goes to (1,2) and
        // value 3 (i = 2) goes to (2,1).
        sheet->Cells(1 + i / 2, 1 + i % 2)->SetValue(excel::CellValue::Number(value));
        ++i;
    }
    book->SaveAs(file.string());
    excel->Quit();
}

TEST_F(OperationsTest, SummationFromTheToolbarAddsUpTheFolder) {
    // The result starts at zeros, so each cell of the sum equals a plus b: 1+10=11, 2+20=22,
    // 3+30=33 and 4+40.5=44.5.
    fs::create_directories(temp / "自动汇总");
    WriteWorkbook(temp / "result.xlsx", {0, 0, 0, 0});
    WriteWorkbook(temp / "自动汇总" / "a.xlsx", {1, 2, 3, 4});
    WriteWorkbook(temp / "自动汇总" / "b.xlsx", {10, 20, 30, 40.5});
    // Returned when the start window asks which workbook to use as the result.
    options.chooseWorkbook = [this] { return QString::fromStdString((temp / "result.xlsx").string()); };
    MakeShell();
    shell().Start();
    // Command4 opens the result in a running Excel. Its selection A1:B2 is the region the toolbar
    // sums.
    Click(shell().StartWindow().Command4);
    auto excel = GetRunningExcelApplication();
    ASSERT_EQ(excel->Workbooks()->Count(), 1);
    excel->ActiveSheet()->Range("A1:B2")->Select();

    // The start window's Command1 shows the toolbar, and its Picture1 starts the summation.
    Click(shell().StartWindow().Command1);
    Form6& toolbar = shell().Toolbar();
    Click(toolbar.Picture1);

    // A successful summation shows no message and leaves the toolbar showing.
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_TRUE(toolbar.isVisible());
    auto sheet = excel->ActiveSheet();
    EXPECT_EQ(sheet->Cells(1, 1)->Value().AsNumber(), 11);
    EXPECT_EQ(sheet->Cells(1, 2)->Value().AsNumber(), 22);
    EXPECT_EQ(sheet->Cells(2, 1)->Value().AsNumber(), 33);
    EXPECT_EQ(sheet->Cells(2, 2)->Value().AsNumber(), 44.5);
}

TEST_F(OperationsTest, SummationWithoutExcelReportsAndTheToolbarComesBack) {
    MakeShell();
    shell().Start();
    Click(shell().StartWindow().Command1);
    Click(shell().Toolbar().Picture1);
    ASSERT_EQ(messages.size(), 1u);
    // Only the start of the text is compared; the message may continue after it.
    EXPECT_TRUE(messages[0].text.startsWith(QString::fromUtf8("提示：没有找到打开的excel文件。")));
    EXPECT_TRUE(shell().Toolbar().isVisible());
}

TEST_F(OperationsTest, ThousandsCaptionTicksItsSwitchUnlessTheCompanionWorkbookIsThere) {
    // The companion workbook is looked up in the program folder, here the empty temporary folder.
    options.programFolder = temp.path();
    Form4& main = OpenTableTool();
    main.show();
    QCheckBox* thousands = main.Check("Check4");
    // The opening state is read rather than assumed, so the test holds whatever the description's
    // opening value is.
    const bool opening = thousands->isChecked();
    // Not shipped: the caption works as every caption does.
    Click(main.Label4);
    EXPECT_EQ(thousands->isChecked(), !opening);
    Click(main.Label4);
    EXPECT_EQ(thousands->isChecked(), opening);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();

    // Beside the program, the click opens it in an invisible Excel and
    // leaves the switch alone.
    WriteWorkbook(temp / "2Ostrilo2012dll.xls", {1, 2, 3, 4});
    Click(main.Label4);
    EXPECT_EQ(thousands->isChecked(), opening);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(endings, 0);
}

}  // namespace
}  // namespace dorvane::shell::testing
