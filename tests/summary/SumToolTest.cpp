// dorvane-sum run as a program on files in a temporary folder.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "platform/Paths.h"
#include "platform/Sha256.h"
#include "tests/common/TestSupport.h"
#include "tests/summary/SumWorkspace.h"

namespace dorvane::testing {
namespace {

using excel::CellValue;

// status stays -1 when the tool is not built or does not exit normally.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

ToolRun RunTool(const TempDir& dir, const std::vector<std::string>& args,
                ToolLanguage language = ToolLanguage::English) {
#ifndef DORVANE_SUM_TOOL
    // Without the tool a default ToolRun comes back; SetUp has already skipped the test in that
    // case.
    return {};
#else
    // LanguageAssignments puts the locale settings in front of the command. Every argument is
    // quoted for the shell.
    std::string command = LanguageAssignments(language) + ShellQuote(DORVANE_SUM_TOOL);
    for (const auto& arg : args) command += " " + ShellQuote(arg);
    // Output goes to fixed file names in `dir`, so each run overwrites the previous run's output.
    command += " >" + ShellQuote((dir / "tool.out").string()) + " 2>" + ShellQuote((dir / "tool.err").string());
    int raw = std::system(command.c_str());
    ToolRun run;
    // A run ended by a signal has no exit status and is reported as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = platform::ReadFile(dir / "tool.out");
    run.err = platform::ReadFile(dir / "tool.err");
    return run;
#endif
}

class SumTool : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp skips the test body as well.
    void SetUp() override {
#ifndef DORVANE_SUM_TOOL
        GTEST_SKIP() << "dorvane-sum is not built";
#endif
        // The result holds 数据 as its second sheet. Each source has its numbers on its second
        // sheet, y, as rows {1,2},{3,4},{5,6} and {10,20},{30,40},{50,60}.
        ws.Result({{"封面", {{"A1", CellValue::Text("标题")}}}, {"数据", {{"A1", CellValue::Number(100)}}}});
        ws.Source("a.xlsx", {{"x"}, NumberSheet("y", {{1, 2}, {3, 4}, {5, 6}})});
        ws.Source("b.xls", {{"x"}, NumberSheet("y", {{10, 20}, {30, 40}, {50, 60}})});
    }

    // The cells of sheet 2 of a saved workbook.
    CellValue SavedValue(const std::filesystem::path& file, const std::string& address) {
        // A fresh embedded Excel reads sheet 2 by position and is quit before the value is
        // returned.
        auto reader = embedded::CreateEmbeddedExcelApplication();
        auto value = reader->Workbooks()->Open(file.string())->Sheets()->Item(2)->Range(address)->Value();
        reader->Quit();
        return value;
    }

    SumWorkspace ws;
    // The tool's output files go here rather than into ws.Dir(), whose file count one test checks.
    TempDir scratch;
};

TEST_F(SumTool, WritesTheSumsToTheOutputAndLeavesTheResultAlone) {
    // The raw bytes are kept, so writing to -o is shown to leave the result file unchanged.
    const std::string before = platform::ReadFile(ws.ResultFile());
    auto output = ws.Dir() / "out.xlsx";

    // The comma-separated range gives two areas, A1:B1 and A3, so A2 lies outside it and stays
    // empty.
    auto run = RunTool(scratch, {ws.ResultFile().string(), "--sheet", "数据", "--range", "A1:B1,A3",
                                 "-o", output.string()});

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(SavedValue(output, "A1"), CellValue::Number(11));
    EXPECT_EQ(SavedValue(output, "B1"), CellValue::Number(22));
    EXPECT_EQ(SavedValue(output, "A3"), CellValue::Number(55));
    EXPECT_TRUE(SavedValue(output, "A2").IsEmpty());
    EXPECT_EQ(platform::ReadFile(ws.ResultFile()), before);
}

TEST_F(SumTool, SheetByPositionAndSavingOverTheResult) {
    // Without -o the sums are saved over the result itself. B2 is 4 + 40 = 44, while A1 keeps 100
    // because it lies outside the range.
    auto run = RunTool(scratch, {ws.ResultFile().string(), "--range", "B2", "--sheet", "2"});

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(SavedValue(ws.ResultFile(), "B2"), CellValue::Number(44));
    EXPECT_EQ(SavedValue(ws.ResultFile(), "A1"), CellValue::Number(100)) << "outside the range";
    int files = 0;
    // Adding is_regular_file counts files only; folders beside the result are left out.
    for (const auto& entry : std::filesystem::directory_iterator(ws.Dir())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file is left beside the result";
}

TEST_F(SumTool, DataErrorNamesRowAndColumnAndSavesNothing) {
    // Text in B3 of c.xlsx lies inside A1:B3, so the run must stop with a data error.
    ws.Source("c.xlsx", {{"x"}, {"y", {{"B3", CellValue::Text("n/a")}}}});
    const std::string before = platform::ReadFile(ws.ResultFile());
    auto output = ws.Dir() / "out.xlsx";

    auto audit = scratch / "audit.csv";
    auto run = RunTool(scratch, {ws.ResultFile().string(), "--sheet", "数据", "--range", "A1:B3",
                                 "-o", output.string(), "--audit", audit.string()});

    EXPECT_EQ(run.status, 1);
    // A stopped run writes neither the audit nor the output, prints nothing, and leaves the result
    // unchanged.
    EXPECT_FALSE(std::filesystem::exists(audit)) << "a stopped run writes no audit";
    EXPECT_TRUE(run.out.empty()) << run.out;
    // The error gives the row and column both in the Chinese wording and in the English detail,
    // and contains no carriage return.
    EXPECT_NE(run.err.find("第3行第2列"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("c.xlsx: row 3, column 2"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_EQ(platform::ReadFile(ws.ResultFile()), before);
}

TEST_F(SumTool, FormulasWithoutStoredResultsAreAddedAsComputed) {
    // A1 holds only a formula with no stored result. It computes to 1*2 + (3 + empty B3) = 5, so
    // A1 sums to 1 + 10 + 5 and B1 to 2 + 20 + 1.
    ws.Source("c.xlsx", {{"x"}, {"y", {{"A1", CellValue(), "", "B1*2+SUM(B2:B3)"}, {"B1", CellValue::Number(1)}, {"B2", CellValue::Number(3)}}}});
    auto output = ws.Dir() / "out.xlsx";

    auto run = RunTool(scratch, {ws.ResultFile().string(), "--sheet", "数据", "--range", "A1:B1", "-o", output.string()});

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(SavedValue(output, "A1"), CellValue::Number(1 + 10 + (2 + 3)));
    EXPECT_EQ(SavedValue(output, "B1"), CellValue::Number(2 + 20 + 1));
}

// A region taking in the header row stops at the header's text; nothing is
// saved and the result workbook keeps its header.
TEST_F(SumTool, HeaderSelectedByMistakeStopsAndSurvives) {
    // The result's 数据 sheet gets a text header in A1. The range A1:B3 takes it in, and no -o is
    // given, so a successful run would have saved over the result.
    ws.Result({{"封面"}, {"数据", {{"A1", CellValue::Text("项目")}, {"A2", CellValue::Number(7)}}}});
    ws.Source("c.xlsx", {{"x"}, {"y", {{"A1", CellValue::Text("项目")}}}});

    auto run = RunTool(scratch, {ws.ResultFile().string(), "--sheet", "数据", "--range", "A1:B3"});

    // The header text stops the run at row 1, column 1, and the result keeps both its header and
    // its number.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("第1行第1列"), std::string::npos) << run.err;
    EXPECT_EQ(SavedValue(ws.ResultFile(), "A1"), CellValue::Text("项目"));
    EXPECT_EQ(SavedValue(ws.ResultFile(), "A2"), CellValue::Number(7));
}

// The CSV is split on CRLF and each line on commas, with no quoting handled. getline drops an
// empty last field, so a line ending in ',' gets one added: "a,b," gives {"a","b",""}. A final
// CRLF ends the loop without adding an empty row.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        std::istringstream line(text.substr(start, end - start));
        std::vector<std::string> fields;
        for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
        if (text.substr(start, end - start).ends_with(',')) fields.push_back("");
        rows.push_back(fields);
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return rows;
}

// The audit accounts for every source with the values the summation added:
// its subtotals add up to the sums written, and each file is identified by
// its size, time and hash.
TEST_F(SumTool, AuditTracesTheTotalToItsSources) {
    // B2 lies outside A1:B1,A3, so c.xlsx adds only its 4 and counts one non-empty cell.
    ws.Source("c.xlsx", {{"x"}, {"y", {{"A1", CellValue::Number(4)}, {"B2", CellValue::Number(1000)}}}});
    const auto fixedTime = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours{8} +
                           std::chrono::minutes{30};
    // A fixed modification time is set on a.xlsx, so the audit's time column can be compared
    // exactly.
    std::filesystem::last_write_time(ws.Folder() / "a.xlsx", std::chrono::file_clock::from_sys(std::chrono::sys_seconds{fixedTime}));
    ::setenv("TZ", "UTC0", 1);
    auto output = ws.Dir() / "out.xlsx";
    auto audit = scratch / "核对.csv";

    auto run = RunTool(scratch, {ws.ResultFile().string(), "--sheet", "数据", "--range", "A1:B1,A3",
                                 "-o", output.string(), "--audit", audit.string()});
    ::unsetenv("TZ");

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "3 workbooks added, the result written to " + output.string() + ", the audit to " +
                           audit.string() + "\n");
    const std::string text = platform::ReadFile(audit);
    // The audit starts with the UTF-8 byte-order mark, followed by the header row ending in CRLF.
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF" "file,size (bytes),modification time,SHA-256,sheet,subtotal,"
                                 "non-empty cells\r\n"))
        << text;
    auto rows = CsvRows(text);
    // Five rows: the header, one row per source and the total row.
    ASSERT_EQ(rows.size(), 5u) << text;
    struct Expected { std::string file; double subtotal; int cells; };
    // Subtotals over A1, B1 and A3: a is 1+2+5=8, b is 10+20+50=80 and c is 4. Their non-empty
    // cells are 3+3+1=7, and 8+80+4=92=15+22+55.
    const std::vector<Expected> expected = {{"a.xlsx", 1 + 2 + 5, 3}, {"b.xls", 10 + 20 + 50, 3}, {"c.xlsx", 4, 1}};
    double total = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& row = rows[i + 1];
        ASSERT_EQ(row.size(), 7u) << text;
        const auto file = ws.Folder() / expected[i].file;
        EXPECT_EQ(row[0], expected[i].file);
        EXPECT_EQ(row[1], std::to_string(std::filesystem::file_size(file)));
        EXPECT_EQ(row[3], platform::Sha256Hex(platform::ReadFile(file)));
        EXPECT_EQ(row[4], "y");
        EXPECT_EQ(std::stod(row[5]), expected[i].subtotal) << expected[i].file;
        EXPECT_EQ(row[6], std::to_string(expected[i].cells)) << expected[i].file;
        total += std::stod(row[5]);
    }
    // The time is written as ISO 8601 with the offset of TZ, here +00:00.
    EXPECT_EQ(rows[1][2], "2026-03-01T08:30:00+00:00");
    EXPECT_EQ(rows[4][0], "total (3 workbooks)");
    EXPECT_EQ(std::stod(rows[4][5]), total);
    EXPECT_EQ(rows[4][6], "7");
    const double written = SavedValue(output, "A1").AsNumber() + SavedValue(output, "B1").AsNumber() +
                           SavedValue(output, "A3").AsNumber();
    EXPECT_EQ(total, written);
    EXPECT_EQ(written, 15 + 22 + 55);
}

// An audit whose name ends in .xlsx is a workbook: the same rows, with the
// sizes, subtotals and counts as numbers a spreadsheet can add again.
TEST_F(SumTool, AuditAsAWorkbook) {
    auto output = ws.Dir() / "out.xlsx";
    // The extension is in upper case, so the tool must recognise a workbook audit regardless of
    // the extension's case.
    auto audit = scratch / "核对.XLSX";
    auto run = RunTool(scratch, {ws.ResultFile().string(), "--sheet", "数据", "--range", "A1:B1,A3",
                                 "-o", output.string(), "--audit", audit.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    auto reader = embedded::CreateEmbeddedExcelApplication();
    auto sheet = reader->Workbooks()->Open(audit.string())->Sheets()->Item(1);
    auto cell = [&](const std::string& address) { return sheet->Range(address)->Value(); };
    EXPECT_EQ(cell("A1"), CellValue::Text("file"));
    EXPECT_EQ(cell("G1"), CellValue::Text("non-empty cells"));
    EXPECT_EQ(cell("A2"), CellValue::Text("a.xlsx"));
    EXPECT_EQ(cell("B2"), CellValue::Number(static_cast<double>(std::filesystem::file_size(ws.Folder() / "a.xlsx"))));
    EXPECT_EQ(cell("D3"), CellValue::Text(platform::Sha256Hex(platform::ReadFile(ws.Folder() / "b.xls"))));
    EXPECT_EQ(cell("E3"), CellValue::Text("y"));
    EXPECT_EQ(cell("F2"), CellValue::Number(1 + 2 + 5));
    EXPECT_EQ(cell("F3"), CellValue::Number(10 + 20 + 50));
    EXPECT_EQ(cell("G3"), CellValue::Number(3));
    EXPECT_EQ(cell("A4"), CellValue::Text("total (2 workbooks)"));
    // The total row leaves the size empty and carries 8+80=88 as its subtotal and 3+3=6 as its
    // cell count. Nothing follows it.
    EXPECT_TRUE(cell("B4").IsEmpty());
    EXPECT_EQ(cell("F4"), CellValue::Number(88));
    EXPECT_EQ(cell("G4"), CellValue::Number(6));
    EXPECT_TRUE(cell("A5").IsEmpty());
    reader->Quit();
    EXPECT_EQ(SavedValue(output, "A1").AsNumber() + SavedValue(output, "B1").AsNumber() +
                  SavedValue(output, "A3").AsNumber(),
              88);
}

// In a Chinese locale the tool's own lines, its audit and its refusals are
// Chinese, as users knew them; the summation's own message is the same in
// both languages.
TEST_F(SumTool, ChineseLocaleGivesChineseMessages) {
    // Skipped when no installed locale gives Chinese messages.
    if (!ChineseMessagesAvailable()) GTEST_SKIP() << "no locale gives Chinese";
    const auto chinese = ToolLanguage::Chinese;
    auto output = ws.Dir() / "out.xlsx";
    auto audit = scratch / "核对.csv";
    auto run = RunTool(scratch, {ws.ResultFile().string(), "--sheet", "数据", "--range", "A1", "-o",
                                 output.string(), "--audit", audit.string()},
                       chinese);
    ASSERT_EQ(run.status, 0) << run.err;
    // Only a and b exist here, hence 2 workbooks. The line uses full-width commas.
    EXPECT_EQ(run.out, "已汇总 2 个工作簿，结果写入 " + output.string() + "，核对清单写入 " + audit.string() + "\n");
    const std::string text = platform::ReadFile(audit);
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF文件,大小（字节）,修改时间,SHA-256,工作表,小计,非空单元格数\r\n")) << text;
    // The total row leaves size, time, hash and sheet empty. Its subtotal is 1+10=11 over 2 cells.
    EXPECT_NE(text.find("\r\n合计（2 个工作簿）,,,,,11,2\r\n"), std::string::npos) << text;

    // The Chinese sentence wraps the summation's own detail, which stays "row 1, column 1" as in
    // English.
    ws.Source("c.xlsx", {{"x"}, {"y", {{"A1", CellValue::Text("n/a")}}}});
    run = RunTool(scratch, {ws.ResultFile().string(), "--sheet", "数据", "--range", "A1", "-o", output.string()},
                  chinese);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("第1行第1列"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("c.xlsx 中有数据错误，未保存任何文件（详细信息：row 1, column 1"), std::string::npos)
        << run.err;

    // A missing --sheet ends with status 2, and the usage text follows the message after a blank
    // line.
    run = RunTool(scratch, {ws.ResultFile().string(), "--range", "A1"}, chinese);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("dorvane-sum: 缺少 --sheet\n\n用法：dorvane-sum")) << run.err;
    run = RunTool(scratch, {ws.ResultFile().string(), "--sheet", "无此表", "--range", "A1"}, chinese);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("中没有工作表 无此表"), std::string::npos) << run.err;
}

TEST_F(SumTool, VersionAndHelp) {
    auto run = RunTool(scratch, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("dorvane-sum (Dorvane) ")) << run.out;
    run = RunTool(scratch, {"--help"});
    EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
}

TEST_F(SumTool, BadArgumentsEndWithStatusTwo) {
    const std::string result = ws.ResultFile().string();
    // Each case lacks or spoils one thing: no arguments, no --range, no --sheet, an unknown
    // option, an unknown sheet name, position 3 of a two-sheet result, an unfinished range,
    // --audit without a file, or a result file that does not exist.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {result, "--sheet", "数据"},
        {result, "--range", "A1"},
        {result, "--sheet", "数据", "--range", "A1", "--bogus"},
        {result, "--sheet", "无此表", "--range", "A1"},
        {result, "--sheet", "3", "--range", "A1"},
        {result, "--sheet", "数据", "--range", "A1:"},
        {result, "--sheet", "数据", "--range", "A1", "--audit"},
        {(ws.Dir() / "missing.xlsx").string(), "--sheet", "1", "--range", "A1"},
    };
    for (const auto& args : bad) {
        auto run = RunTool(scratch, args);
        // The last argument of each case names the failing case in the report.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "(no arguments)" : args.back()) << "\n" << run.err;
        EXPECT_FALSE(run.err.empty());
    }
    // Help ends with status 0 and mentions both the usage and the run without an audit.
    auto help = RunTool(scratch, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: dorvane-sum"), std::string::npos);
    EXPECT_NE(help.out.find("no audit is written"), std::string::npos);
}

}  // namespace
}  // namespace dorvane::testing
