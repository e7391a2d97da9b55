// Every refusal of the embedded office that a user can run into reads in
// Chinese and names what it concerns; the technical message stays beside it
// for the log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "automation/AutomationError.h"
#include "automation/FailureMessages.h"
#include "automation/Instances.h"
#include "automation/UserFacingError.h"
#include "automation/excel/Excel.h"
#include "automation/word/Word.h"
#include "platform/Paths.h"
#include "tests/common/TestSupport.h"
#include "tests/common/UserReadable.h"
#include "tests/common/XlsxFixture.h"
#include "tests/utilities/DocxFixture.h"

namespace dorvane::testing {
namespace {

namespace fs = std::filesystem;

// What one failed call leaves behind: the text the user would see and the technical text the log
// would keep.
struct Failure {
    std::string user;     // what the window shows
    std::string details;  // what the log keeps
};

// Runs the action and turns whatever std::exception it throws into both texts through
// UserMessageOf and DetailsOf, so each check can look at both.
template <class Action>
Failure FailureOf(Action&& action) {
    try {
        action();
    } catch (const std::exception& failure) {
        return {UserMessageOf(failure), DetailsOf(failure)};
    }
    // The failure is recorded without stopping the test; the empty Failure returned then also
    // fails the caller's ReadsAsChinese check, because an empty text holds no Chinese.
    ADD_FAILURE() << "the action did not fail";
    return {};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so the bytes are written and the file is closed by the end of the
    // statement; binary mode keeps them unchanged.
    std::ofstream(file, std::ios::binary) << bytes;
}

// The user's text is Chinese and names the file; the log keeps the member.
void ExpectNamesFile(const Failure& failure, const fs::path& file, const std::string& member) {
    EXPECT_TRUE(ReadsAsChinese(failure.user));
    // Only the file's name, not its folder, has to appear, between Chinese quotation marks.
    EXPECT_NE(failure.user.find("“" + file.filename().string() + "”"), std::string::npos) << failure.user;
    EXPECT_NE(failure.details.find(member), std::string::npos) << failure.details;
}

// The fixture is built anew for every test, so each test gets its own temporary folder and its own
// Word application.
class FailureMessagesTest : public ::testing::Test {
protected:
    // Word is quit after each test, so an application started by one test is not left running into
    // the next.
    void TearDown() override { word->Quit(); }

    TempDir temp;
    std::shared_ptr<word::Application> word = CreateWordApplication();
};

// Each file below fails to open for a different reason; every one must still give a Chinese
// message naming the file, with "Documents.Open" kept in the log text.
TEST_F(FailureMessagesTest, DocumentsThatCannotBeOpenedAreNamed) {
    std::vector<fs::path> files;
    files.push_back(temp / "不存在.docx");
    // A folder that carries a document's name: the path exists but is not a file.
    fs::create_directory(temp / "文件夹.docx");
    files.push_back(temp / "文件夹.docx");
    // Plain text under a .docx name, so the file is not a zip at all.
    WriteBytes(temp / "notes.docx", "This is a plain text file, not a document at all.");
    files.push_back(temp / "notes.docx");
    // Cut in the middle: the zip's directory is gone.
    WriteDocx(temp / "whole.docx", Para("报告正文"));
    std::string bytes = platform::ReadFile(temp / "whole.docx");
    // Keeping only the first half of a valid document's bytes, for example 4000 of 8000, leaves a
    // zip whose central directory is gone.
    WriteBytes(temp / "cut.docx", bytes.substr(0, bytes.size() / 2));
    files.push_back(temp / "cut.docx");
    // A password-protected document is a compound file, not a zip.
    WriteBytes(temp / "locked.docx", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    files.push_back(temp / "locked.docx");
    // A zip without a Word document inside, and one whose text is broken.
    XlsxFixture().Sheet("Sheet1", "").Write(temp / "sheet.docx");
    files.push_back(temp / "sheet.docx");
    // The paragraph element is never closed, so the document's XML cannot be parsed.
    WriteDocx(temp / "broken.docx", "<w:p><w:r><w:t>未闭合</w:t></w:r>");
    files.push_back(temp / "broken.docx");
    // Corpus files are added only when they are present, so the test still runs without the
    // corpus.
    for (const char* corpus : {"docx/poi_truncated62886.docx", "docx/oxsdk_document_with_password.docx"})
        if (auto file = CorpusFile(corpus)) files.push_back(*file);

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        // SCOPED_TRACE above tags every failing check with the file's name, so a failure shows
        // which of the files caused it.
        Failure failure = FailureOf([&] { word->Documents()->Open(file.string()); });
        ExpectNamesFile(failure, file, "Documents.Open");
    }
}

TEST_F(FailureMessagesTest, TablesRowsAndCellsAreNamedByNumber) {
    WriteDocx(temp / "report.docx", Para("说明") + TextTable({{"地区", "2025年"}, {"甲", "1"}}));
    auto document = word->Documents()->Open((temp / "report.docx").string());

    // The document has only one table, so asking for the ninth must name both the number asked for
    // and the count.
    Failure table = FailureOf([&] { document->Tables()->Item(9); });
    EXPECT_TRUE(ReadsAsChinese(table.user));
    EXPECT_NE(table.user.find("第 9 个表格"), std::string::npos) << table.user;
    EXPECT_NE(table.user.find("共有 1 个"), std::string::npos) << table.user;

    // The table has two rows, so row 5 of column 1 does not exist.
    Failure cell = FailureOf([&] { document->Tables()->Item(1)->Cell(5, 1); });
    EXPECT_TRUE(ReadsAsChinese(cell.user));
    EXPECT_NE(cell.user.find("第 5 行第 1 列"), std::string::npos) << cell.user;

    Failure row = FailureOf([&] { document->Tables()->Item(1)->Rows()->Item(7); });
    EXPECT_TRUE(ReadsAsChinese(row.user));
    EXPECT_NE(row.user.find("第 7 行"), std::string::npos) << row.user;

    // The selection outside every table: "select a table first".
    document->Range(0, 0)->Select();
    // The selection was collapsed at the very start of the document, inside the first paragraph
    // and outside the table.
    Failure selected = FailureOf([&] { word->Selection()->Tables()->Item(1); });
    EXPECT_TRUE(ReadsAsChinese(selected.user));
    EXPECT_NE(selected.user.find("请先选中一个表格"), std::string::npos) << selected.user;

    document->Close();
    // With the only document closed, asking for the active document must fail; the log text must
    // still name ActiveDocument.
    Failure none = FailureOf([&] { word->ActiveDocument(); });
    EXPECT_TRUE(ReadsAsChinese(none.user));
    EXPECT_NE(none.user.find("没有打开的 Word 文档"), std::string::npos) << none.user;
    EXPECT_NE(none.details.find("ActiveDocument"), std::string::npos);
}

TEST_F(FailureMessagesTest, SavingWhereNoFileCanBeWrittenNamesTheFile) {
    WriteDocx(temp / "report.docx", Para("正文"));
    auto document = word->Documents()->Open((temp / "report.docx").string());
    // A folder that is a file: nothing can be written below it.
    WriteBytes(temp / "not-a-folder", "x");
    const fs::path target = temp / "not-a-folder" / "保存.docx";
    // The log text must contain "cannot write", while the user's text names the target file.
    ExpectNamesFile(FailureOf([&] { document->SaveAs(target.string()); }), target, "cannot write");
    // An empty file name gives no name to show, yet the user's text must still read as Chinese.
    EXPECT_TRUE(ReadsAsChinese(FailureOf([&] { document->SaveAs(""); }).user));
}

// The same checks for Excel: workbooks that cannot be opened, a sheet beyond the count, and no
// active workbook left.
TEST_F(FailureMessagesTest, WorkbooksThatCannotBeOpenedAreNamed) {
    auto excel = CreateExcelApplication();
    std::vector<fs::path> files{temp / "不存在.xlsx"};
    WriteBytes(temp / "notes.xlsx", "Plain text pretending to be a workbook.");
    files.push_back(temp / "notes.xlsx");
    // The row element is left unclosed, so the sheet's XML is broken; the same sheet written below
    // closes it and opens.
    XlsxFixture().Sheet("Sheet1", R"(<row r="1"><c r="A1"><v>1</v></c>)").Write(temp / "broken.xlsx");
    files.push_back(temp / "broken.xlsx");
    for (const char* corpus : {"xlsx/poi_protected_passtika.xlsx", "xls/poi_xor-encryption-abc.xls"})
        if (auto file = CorpusFile(corpus)) files.push_back(*file);

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        Failure failure = FailureOf([&] { excel->Workbooks()->Open(file.string()); });
        ExpectNamesFile(failure, file, "Workbooks.Open");
    }

    XlsxFixture().Sheet("Sheet1", R"(<row r="1"><c r="A1"><v>1</v></c></row>)").Write(temp / "book.xlsx");
    auto book = excel->Workbooks()->Open((temp / "book.xlsx").string());
    // The workbook has one sheet, so sheet 5 must be named by its number.
    Failure sheet = FailureOf([&] { book->Sheets()->Item(5); });
    EXPECT_TRUE(ReadsAsChinese(sheet.user));
    EXPECT_NE(sheet.user.find("第 5 个工作表"), std::string::npos) << sheet.user;
    book->Close(false);
    // The only workbook has been closed just before, so no workbook is active.
    EXPECT_TRUE(ReadsAsChinese(FailureOf([&] { excel->ActiveWorkbook(); }).user));
    excel->Quit();
}

// Builds refusals directly, without an office application, and checks that the user's text names
// what each member concerns.
TEST(FailureMessages, EveryOtherRefusalReadsByWhatItConcerns) {
    // "Range.Value" and the bare "Range" expect different concerns, so the mapping cannot go by
    // the first name alone.
    const std::pair<const char*, const char*> members[] = {
        {"Rows.HeightRule", "表格的行"}, {"Font.Size", "字体"},       {"Border.LineStyle", "表格边框"},
        {"Find.Execute", "查找和替换"},  {"Field.Unlink", "域"},       {"OLEFormat.Edit", "内嵌工作表"},
        {"Range.Value", "单元格"},       {"Sheet.Range", "工作表"},   {"Workbooks.Item", "工作簿"},
        {"Paragraphs.Item", "段落"},     {"Range", "文档内容"},       {"Cells.Item", "单元格"},
    };
    for (const auto& [member, concern] : members) {
        const std::string text = UserMessageOf(AutomationError(member, "the value is out of range"));
        EXPECT_TRUE(ReadsAsChinese(text)) << member;
        EXPECT_NE(text.find(concern), std::string::npos) << member << ": " << text;
    }
    // A member not in the list must still give Chinese text.
    EXPECT_TRUE(ReadsAsChinese(UserMessageOf(AutomationError("Some.Member", "went wrong in some way"))));
    // A Chinese text given as the third argument is shown exactly as given.
    EXPECT_EQ(UserMessageOf(AutomationError("Tables.Item", "no such member", "没有第 3 个表格。")),
              "没有第 3 个表格。");
    // A UserFacingError's text is shown unchanged.
    EXPECT_EQ(UserMessageOf(UserFacingError("行高：“abc”不是数字。")), "行高：“abc”不是数字。");
    // Failures from the standard library, such as an allocation failure or a range check whose
    // English comes from the library, must still reach the user as Chinese.
    EXPECT_TRUE(ReadsAsChinese(UserMessageOf(std::bad_alloc())));
    EXPECT_TRUE(ReadsAsChinese(UserMessageOf(std::runtime_error("vector::_M_range_check: __n is out of range"))));
    const std::string file = UserMessageOf(
        fs::filesystem_error("cannot open", fs::path("/tmp/报告.docx"), std::make_error_code(std::errc::io_error)));
    EXPECT_TRUE(ReadsAsChinese(file));
    EXPECT_NE(file.find("“报告.docx”"), std::string::npos) << file;
    // The log text is the member and the technical text joined by ": ", and the Chinese text is
    // left out of it.
    EXPECT_EQ(DetailsOf(AutomationError("Tables.Item", "no such member", "没有第 3 个表格。")),
              "Tables.Item: no such member");
}

}  // namespace
}  // namespace dorvane::testing
