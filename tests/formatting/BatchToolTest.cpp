// The built dorvane-format program, run on generated and corpus documents.

#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Paths.h"
#include "tests/common/TestSupport.h"
#include "tests/formatting/RunFixture.h"

#ifdef DORVANE_FORMAT_PROGRAM

namespace dorvane::formatting::testing {
namespace {

namespace fs = std::filesystem;
using namespace dorvane::word;
using dorvane::testing::ShellQuote;
using dorvane::testing::ToolLanguage;

// A fixture that runs the built program through the shell, one run per call. Stdout and stderr go
// to files in the fixture's dir and are read back into `out` and `err`. Each run overwrites both,
// so a check on them must come before the next call to Tool or ToolIn.
class BatchTool : public RunFixture {
protected:
    // Runs the program in `language`; returns its exit status, keeps its output.
    int Tool(const std::vector<std::string>& args, ToolLanguage language = ToolLanguage::English) {
        // LanguageAssignments turns `language` into the variable assignments that ToolIn puts in
        // front of the program.
        return ToolIn(dorvane::testing::LanguageAssignments(language), args);
    }
    // Runs the program after the variable assignments `environment`.
    int ToolIn(const std::string& environment, const std::vector<std::string>& args) {
        // `environment` is pasted in directly before the program, so it must end with a space, as
        // the assignments in LanguageAssignmentsAndPlainLocale do. Each argument is shell-quoted,
        // so Chinese text, commas, spaces and `~$` reach the program unchanged.
        std::string command = environment + ShellQuote(DORVANE_FORMAT_PROGRAM);
        for (const auto& a : args) command += " " + ShellQuote(a);
        command += " >" + ShellQuote((dir / "stdout").string()) + " 2>" + ShellQuote((dir / "stderr").string());
        // On POSIX std::system returns a wait status, not an exit code; it is decoded below.
        int status = std::system(command.c_str());
        // Both files are read on every outcome, so any failing assertion can print what the
        // program said.
        out = platform::ReadFile(dir / "stdout");
        err = platform::ReadFile(dir / "stderr");
        // A program ended by a signal yields -1, which no test expects, so a crash fails the test
        // instead of passing as some exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // `name` may hold subfolders; the tests create them first, as in
    // AFolderIsWrittenUnderTheSameRelativePaths and ParallelJobsWriteTheBytesOfOneJob.
    fs::path Doc(const std::string& name, const std::string& body) {
        WriteDocx(dir / name, body);
        return dir / name;
    }
    std::string out, err;
};

// Two tables with the same heading row and an empty paragraph between them. TableXml splits rows
// at `;` and cells at `|`, so cell (2, 2) of each table holds a number.
const std::string kTwoTables = TableXml("项目|金额;甲|1") + ParagraphXml("") +
                               TableXml("项目|金额;乙|2");

// The summary line is in English because Tool defaults to English; the absence of `完成` shows that
// no Chinese text leaks into it.
TEST_F(BatchTool, FormatsIntoTheOutputAndReportsTheTables) {
    auto input = Doc("in.docx", kTwoTables);
    std::string before = platform::ReadFile(input);
    ASSERT_EQ(Tool({"--set", "Combo11=居中", input.string(), "-o", (dir / "out.docx").string()}), 0)
        << err;
    EXPECT_NE(out.find("tables visited 2, formatted 2, skipped 0"), std::string::npos) << out;
    EXPECT_EQ(out.find("完成"), std::string::npos);
    EXPECT_EQ(platform::ReadFile(input), before);  // the input is never written
    auto d = OpenFile(dir / "out.docx");
    EXPECT_EQ(Alignment(*d, 1, 2, 2), wdAlignParagraphCenter);
    EXPECT_EQ(Alignment(*d, 2, 2, 2), wdAlignParagraphCenter);
}

// With `--table 2` only the second table counts as visited, so the first keeps its alignment.
TEST_F(BatchTool, OneTableAsIfSelectedWhole) {
    auto input = Doc("in.docx", kTwoTables);
    ASSERT_EQ(Tool({"--table", "2", "--set", "Combo11=居中", input.string(), "-o",
                    (dir / "out.docx").string()}), 0) << err;
    EXPECT_NE(out.find("tables visited 1, formatted 1"), std::string::npos) << out;
    auto d = OpenFile(dir / "out.docx");
    EXPECT_NE(Alignment(*d, 1, 2, 2), wdAlignParagraphCenter);
    EXPECT_EQ(Alignment(*d, 2, 2, 2), wdAlignParagraphCenter);

    // A table number past the last one is a document failure, exit 1, not a usage mistake, exit 2,
    // and no output file is left behind.
    EXPECT_EQ(Tool({"--table", "3", input.string(), "-o", (dir / "none.docx").string()}), 1);
    EXPECT_NE(err.find("no table 3"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "none.docx"));
}

// Column spans and skipped columns far beyond any table (the largest int,
// negative, exponent notation) are held within the grid: every operation
// runs over the document, and the text of every cell is still there.
TEST_F(BatchTool, HugeAndNegativeColumnSpansRunThroughEveryOperation) {
    // A three-by-three table whose cell texts can be found again after the spans are inserted.
    std::string xml = TableXml("项目|一月|二月;合计|1|2;丙|3|4");
    // Gives the cell that reads `text` a column span of `value`.
    auto span = [&](const std::string& text, const std::string& value) {
        const std::string width = "w:type=\"dxa\"/>";
        // Looks for the last cell-width element before the cell's text and inserts the span just
        // after it, so the span lands in that cell's properties. This assumes TableXml writes a
        // dxa width before each cell's text.
        const auto at = xml.rfind(width, xml.find(">" + text + "<")) + width.size();
        xml.insert(at, "<w:gridSpan w:val=\"" + value + "\"/>");
    };
    // The largest int, the smallest int, and a value in exponent notation far outside the int
    // range.
    span("一月", "2147483647");
    span("合计", "-2147483648");
    span("3", "1e300");
    // Replaces the first `<w:tr>` (6 characters) so that the heading row starts with gridBefore at
    // the largest int and gridAfter beyond 32 bits.
    xml.replace(xml.find("<w:tr>"), 6,
                "<w:tr><w:trPr><w:gridBefore w:val=\"2147483647\"/><w:gridAfter w:val=\"99999999999\"/></w:trPr>");
    auto input = Doc("spans.docx", xml);
    // Every document-wide operation runs on the same file, so each of them meets the oversized
    // spans.
    const std::vector<std::string> every = {"--tables", "--format-body", "--convert-embedded-sheets",
                                            "--remove-empty-rows", "--unlink-fields", "--remove-section-breaks"};
    std::vector<std::string> args = every;
    args.insert(args.end(), {"--set", "Combo11=数字居右,其他居中", "--set", "Check6=1", input.string(), "-o",
                             (dir / "out.docx").string()});
    ASSERT_EQ(Tool(args), 0) << err;
    auto d = OpenFile(dir / "out.docx");
    auto table = TableOf(*d, 1);
    EXPECT_EQ(table->Columns()->Count(), 63);
    // All three rows survive the spans and the removal of empty rows, because each row has text.
    EXPECT_EQ(table->Rows()->Count(), 3);
    std::string text = table->Range()->Text();
    for (const char* cell : {"项目", "一月", "二月", "合计", "丙"})
        EXPECT_NE(text.find(cell), std::string::npos) << cell;
}

// Exit 2 covers an option name that does not exist (Combo99) and a value outside the option's list
// (1.5倍 for Combo1). In both cases the message names the offending text.
TEST_F(BatchTool, UsageMistakesExitTwoBeforeAnyFileIsTouched) {
    auto input = Doc("in.docx", kTwoTables);
    EXPECT_EQ(Tool({"--set", "Combo99=1", input.string(), "-o", (dir / "o.docx").string()}), 2);
    EXPECT_NE(err.find("Combo99"), std::string::npos);
    EXPECT_EQ(Tool({"--set", "Combo1=1.5倍", input.string(), "-o", (dir / "o.docx").string()}), 2);
    EXPECT_NE(err.find("1.5倍"), std::string::npos);
    // Checked after both runs: neither refused run wrote the output.
    EXPECT_FALSE(fs::exists(dir / "o.docx"));
    EXPECT_EQ(Tool({"--help"}), 0);
    EXPECT_NE(out.find("--out-dir"), std::string::npos);
}

// One good file, one path that does not exist, and a truncated corpus file when the corpus is
// present. Any failure makes the exit status 1, but the good file is still written under its own
// name.
TEST_F(BatchTool, UnreadableDocumentsAreReportedAndTheOthersDone) {
    auto good = Doc("good.docx", kTwoTables);
    std::vector<std::string> args = {good.string(), (dir / "missing.docx").string()};
    auto truncated = ::dorvane::testing::CorpusFile("docx/poi_truncated62886.docx");
    if (truncated) args.push_back(truncated->string());
    args.insert(args.end(), {"--out-dir", (dir / "out").string()});
    EXPECT_EQ(Tool(args), 1);
    EXPECT_TRUE(fs::exists(dir / "out" / "good.docx"));
    EXPECT_FALSE(fs::exists(dir / "out" / "missing.docx"));
    EXPECT_NE(err.find("missing.docx"), std::string::npos) << err;
    if (truncated) {
        EXPECT_FALSE(fs::exists(dir / "out" / "poi_truncated62886.docx"));
        EXPECT_NE(err.find("poi_truncated62886.docx"), std::string::npos) << err;
    }
}

// When the input and the output are the same path, the input is replaced by the formatted
// document.
TEST_F(BatchTool, SamePathAsOutputRewritesTheInputInPlace) {
    auto input = Doc("in.docx", kTwoTables);
    ASSERT_EQ(Tool({"--set", "Combo11=居中", input.string(), "-o", input.string()}), 0) << err;
    auto d = OpenFile(input);
    EXPECT_EQ(Alignment(*d, 2, 2, 2), wdAlignParagraphCenter);
    // Nothing but the document is left in its folder.
    int files = 0;
    // Only `.docx` files are counted, because dir also holds the stdout and stderr captures. A
    // count of 1 shows that no temporary or backup document is left beside the input.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        files += entry.path().extension() == ".docx";
    EXPECT_EQ(files, 1);
}

// The named options, through a real file: run, save, reopen and read what
// a reader sees.
TEST_F(BatchTool, NamedOptionsChangeTheSavedDocument) {
    auto input = Doc("in.docx", TableXml("项目|金额;甲|1234.56;合计|2"));
    auto output = dir / "out.docx";
    // `--row-height=0.80` checks the `name=value` form alongside the separate-argument form used
    // by the other options.
    ASSERT_EQ(Tool({"--body", "居中", "--heading-rows", "居中 黑体", "--font-size", "五号",
                    "--number-font", "Times New Roman", "--thousands", "--no-repeat-heading",
                    "--top-bottom-lines", "double:0.75pt", "--inside-lines", "dotted:0.5pt",
                    "--row-height=0.80", input.string(), "-o", output.string()}),
              0)
        << err;
    auto d = OpenFile(output);
    EXPECT_EQ(Alignment(*d, 1, 2, 2), wdAlignParagraphCenter);
    EXPECT_EQ(CellRange(*d, 1, 1, 1)->Font()->Bold(), wdTrue);
    EXPECT_EQ(CellRange(*d, 1, 2, 2)->Font()->Name(), "Times New Roman");
    // 五号 is 10.5 points.
    EXPECT_DOUBLE_EQ(CellRange(*d, 1, 2, 1)->Font()->Size(), 10.5);
    // `--thousands` puts a separator into 1234.56, and the decimals are kept.
    EXPECT_EQ(Text(*d, 1, 2, 2), "1,234.56");
    EXPECT_EQ(CellRange(*d, 1, 1, 1)->Rows()->HeadingFormat(), wdFalse);
    // Border widths are in eighths of a point: 0.75 pt gives 6 and 0.5 pt gives 4.
    EXPECT_EQ(Border(*d, 1, wdBorderTop), std::make_pair(wdLineStyleDouble, 6));
    EXPECT_EQ(Border(*d, 1, wdBorderHorizontal), std::make_pair(wdLineStyleDot, 4));
    // The row height is given in centimetres: 0.80 cm × 72 / 2.54 ≈ 22.68 pt, within half a point.
    EXPECT_NEAR(CellRange(*d, 1, 2, 1)->Rows()->Height(), 0.80 * 72 / 2.54, 0.5);
}

TEST_F(BatchTool, ListOptionsAndWrongValuesSpeakToTheUser) {
    ASSERT_EQ(Tool({"--list-options"}), 0) << err;
    // Each line of the list holds the option with its value word, the label in the window, the
    // accepted values and the initial value, separated by tabs.
    EXPECT_NE(out.find("--inside-lines VALUE\t表格设置·内横竖线"), std::string::npos) << out;
    // Entries that hold commas stay apart from one another.
    EXPECT_NE(out.find("\t不变 / 居中 / 居右 / 数字居右,其他居中\t"), std::string::npos) << out;
    auto input = Doc("in.docx", kTwoTables);
    // The heading column accepts only 不变 and 居左, so 居右 is a usage mistake: exit 2 and no file.
    EXPECT_EQ(Tool({"--heading-column", "居右", input.string(), "-o", (dir / "o.docx").string()}),
              2);
    EXPECT_NE(err.find("--heading-column (对齐方式·标题列) does not take \"居右\"; the accepted "
                       "values: 不变 / 居左"),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(dir / "o.docx"));
}

// Lines of a CSV report, without its byte-order mark and line ends.
std::vector<std::string> ReportLines(const fs::path& file);

// In a Chinese locale the tool speaks Chinese: help, refusals, the lines
// it prints and the report; the texts users knew read as they did.
TEST_F(BatchTool, ChineseLocaleGivesChineseMessages) {
    if (!dorvane::testing::ChineseMessagesAvailable()) GTEST_SKIP() << "no locale gives Chinese";
    const auto chinese = ToolLanguage::Chinese;
    // In the Chinese help, an option and its value word share a line, and the description follows
    // on the next line, indented six spaces.
    ASSERT_EQ(Tool({"--help"}, chinese), 0) << err;
    EXPECT_TRUE(out.starts_with("用法：dorvane-format")) << out;
    EXPECT_NE(out.find("--row-height 值\n      表格设置·行高"), std::string::npos) << out;
    EXPECT_NE(out.find("--jobs N\n      同时处理 N 个文档"), std::string::npos) << out;
    ASSERT_EQ(Tool({"--list-options"}, chinese), 0) << err;
    EXPECT_TRUE(out.starts_with("选项\t窗口中的标签\t可用的值\t初始值\n")) << out;
    EXPECT_NE(out.find("--inside-lines 值\t表格设置·内横竖线"), std::string::npos) << out;

    auto input = Doc("in.docx", kTwoTables);
    EXPECT_EQ(Tool({"--heading-column", "居右", input.string(), "-o", (dir / "o.docx").string()}, chinese), 2);
    EXPECT_NE(err.find("--heading-column（对齐方式·标题列）不接受“居右”，可用的值：不变、居左"),
              std::string::npos)
        << err;
    // The whole of stderr is compared: the refusal, then a hint that points at `--help`.
    EXPECT_EQ(Tool({"--bogus"}, chinese), 2);
    EXPECT_EQ(err, "dorvane-format: 未知的选项“--bogus”\n运行“dorvane-format --help”可查看所有选项。\n");

    auto missing = dir / "missing.docx";
    auto report = dir / "report.csv";
    // One readable document and one missing one, with a report, so the exit status is 1.
    EXPECT_EQ(Tool({"--report", report.string(), input.string(), missing.string(), "--out-dir",
                    (dir / "out").string()},
                   chinese),
              1);
    EXPECT_NE(out.find("：访问表格 2 个，设置 2 个，跳过 0 个\n"), std::string::npos) << out;
    EXPECT_NE(out.find("共 2 个文档：已写入 1，失败 1，用时 "), std::string::npos) << out;
    EXPECT_NE(err.find(missing.string() + "：无法读取："), std::string::npos) << err;
    // The user's text, and the technical detail on a line of its own.
    EXPECT_NE(err.find("：无法读取：找不到文件“missing.docx”。\n  详细信息："), std::string::npos) << err;
    auto lines = ReportLines(report);
    // A heading line plus one line per document.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "输入,输出,状态,访问表格数,设置表格数,跳过表格数,删除空行数,取消链接域数,"
                        "删除分节符数,转换工作表数,信息");
    EXPECT_NE(lines[1].find(",已写入,2,2,0,"), std::string::npos) << lines[1];
    // A failed document has its eight count fields empty, then its message.
    EXPECT_NE(lines[2].find(",失败,,,,,,,,无法读取："), std::string::npos) << lines[2];

    // A failure inside a document reads as the user's text, the technical one beside it.
    EXPECT_EQ(Tool({"--table", "3", input.string(), "-o", (dir / "none.docx").string()}, chinese), 1);
    EXPECT_NE(err.find("：未写入：没有第 3 个表格（文档中共有 2 个表格）"), std::string::npos) << err;
}

// The language list LANGUAGE chooses Chinese under a locale that is not
// plain C, as in other programs; the plain C locale keeps English.
TEST_F(BatchTool, LanguageListAndPlainLocale) {
    if (!dorvane::testing::ChineseMessagesAvailable()) GTEST_SKIP() << "no locale gives Chinese";
    // LANGUAGE chooses Chinese when LC_ALL and LC_MESSAGES are empty and LANG names a locale other
    // than plain C.
    EXPECT_EQ(ToolIn("LC_ALL= LC_MESSAGES= LANG=C.UTF-8 LANGUAGE=zh_CN ", {"--bogus"}), 2);
    EXPECT_NE(err.find("未知的选项“--bogus”"), std::string::npos) << err;
    // Under LC_ALL=C, LANGUAGE is ignored and the messages stay in English.
    EXPECT_EQ(ToolIn("LC_ALL=C LANGUAGE=zh_CN ", {"--bogus"}), 2);
    EXPECT_NE(err.find("unknown option \"--bogus\""), std::string::npos) << err;
    // A Chinese locale the machine may not have generated, in LC_MESSAGES.
    EXPECT_EQ(ToolIn("LC_ALL= LANGUAGE= LANG=C.UTF-8 LC_MESSAGES=zh_CN.UTF-8 ", {"--bogus"}), 2);
    EXPECT_NE(err.find("未知的选项“--bogus”"), std::string::npos) << err;
}

TEST_F(BatchTool, VersionFromTheProject) {
    ASSERT_EQ(Tool({"--version"}), 0) << err;
    EXPECT_TRUE(out.starts_with("dorvane-format (Dorvane) ")) << out;
    // The version begins with a digit right after the fixed prefix; the check does not pin which
    // version.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(out[std::string("dorvane-format (Dorvane) ").size()])))
        << out;
    ASSERT_EQ(Tool({"--help"}), 0);
    EXPECT_NE(out.find("--version"), std::string::npos);
}

std::vector<std::string> ReportLines(const fs::path& file) {
    std::istringstream in(platform::ReadFile(file));
    std::vector<std::string> lines;
    // getline splits at `\n`; a trailing `\r` is dropped, so reports with CRLF line ends compare
    // equal. An empty file gives no lines.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // Only the first line can carry the byte-order mark; its three bytes are removed.
    if (!lines.empty() && lines[0].starts_with("\xEF\xBB\xBF")) lines[0].erase(0, 3);
    return lines;
}

TEST_F(BatchTool, ReportHasARowPerDocumentWithItsCounts) {
    // The file name holds a comma, and the first table has a row of spaces for
    // `--remove-empty-rows` to delete.
    auto good = Doc("a,b.docx", TableXml("项目|金额;甲|1;  | ;乙|2") + ParagraphXml("") +
                                    TableXml("项目|金额;丙|3"));
    auto missing = dir / "missing.docx";
    auto report = dir / "report.csv";
    EXPECT_EQ(Tool({"--remove-empty-rows", "--tables", "--report", report.string(),
                    good.string(), missing.string(), "--out-dir", (dir / "out").string()}),
              1);
    auto lines = ReportLines(report);
    ASSERT_EQ(lines.size(), 3u) << platform::ReadFile(report);
    EXPECT_EQ(lines[0],
              "input,output,status,tables visited,tables formatted,tables skipped,rows deleted,"
              "fields unlinked,section breaks removed,worksheets converted,message");
    // The name with a comma is quoted; operations not named leave their counts empty.
    EXPECT_EQ(lines[1], "\"" + good.string() + "\",\"" + (dir / "out" / "a,b.docx").string() +
                            "\",written,2,2,0,1,,,,");
    // A failed document still names the output path it would have had.
    EXPECT_TRUE(lines[2].starts_with(missing.string() + "," +
                                     (dir / "out" / "missing.docx").string() + ",failed,,,,,,,,"))
        << lines[2];
    EXPECT_NE(lines[2].find("cannot be read"), std::string::npos);
    auto d = OpenFile(dir / "out" / "a,b.docx");
    // Three rows are left: the heading, 甲 and 乙.
    EXPECT_EQ(TableOf(*d, 1)->Rows()->Count(), 3);  // the row of spaces is gone
}

// A dry run reads and counts, but creates no output folder and leaves the input unchanged.
TEST_F(BatchTool, DryRunWritesTheJsonReportAndNoDocument) {
    auto input = Doc("in.docx", kTwoTables + ParagraphXml("正文"));
    std::string before = platform::ReadFile(input);
    auto report = dir / "run.json";
    ASSERT_EQ(Tool({"--dry-run", "--tables", "--unlink-fields", "--remove-section-breaks",
                    "--body", "居中", "--report", report.string(), input.string(), "--out-dir",
                    (dir / "out").string()}),
              0)
        << err;
    EXPECT_FALSE(fs::exists(dir / "out"));
    EXPECT_EQ(platform::ReadFile(input), before);
    std::string json = platform::ReadFile(report);
    EXPECT_NE(json.find("\"input\": \"" + input.string() + "\""), std::string::npos) << json;
    // Operations that were asked for report 0 when nothing was found; those not asked for (empty
    // rows, worksheets) report null.
    EXPECT_NE(json.find("\"status\": \"dry-run\", \"tablesVisited\": 2, \"tablesFormatted\": 2, "
                        "\"tablesSkipped\": 0, \"rowsDeleted\": null, \"fieldsUnlinked\": 0, "
                        "\"sectionBreaksRemoved\": 0, \"worksheetsConverted\": null, "
                        "\"message\": \"\"}"),
              std::string::npos)
        << json;
    // Without an output, a dry run still reads and reports.
    ASSERT_EQ(Tool({"--dry-run", "--report", report.string(), input.string()}), 0) << err;
    EXPECT_NE(platform::ReadFile(report).find("\"output\": \"\""), std::string::npos);
    // A dry run whose every document fails still says it wrote nothing.
    EXPECT_EQ(Tool({"--dry-run", (dir / "missing.docx").string()}), 1);
    // The summary line of a dry run says "run without writing" in place of "written".
    EXPECT_NE(out.find("1 document: 0 run without writing, 1 failed"), std::string::npos) << out;
}

// Top-level `.docx` files are taken in any letter case. Word's `~$` lock file and other extensions
// are passed over, and subfolders are only entered with `--recursive`.
TEST_F(BatchTool, AFolderIsWrittenUnderTheSameRelativePaths) {
    fs::create_directories(dir / "reports" / "sub" / "deeper");
    Doc("reports/b.docx", kTwoTables);
    Doc("reports/A.DOCX", kTwoTables);
    Doc("reports/sub/deeper/c.docx", kTwoTables);
    Doc("reports/~$b.docx", kTwoTables);  // Word's lock file
    platform::WriteFileAtomically(dir / "reports" / "notes.txt", "x");
    auto report = dir / "flat.csv";
    ASSERT_EQ(Tool({"--body", "居中", (dir / "reports").string(), "--out-dir",
                    (dir / "flat").string(), "--report", report.string()}),
              0)
        << err;
    EXPECT_TRUE(fs::exists(dir / "flat" / "A.DOCX"));
    EXPECT_TRUE(fs::exists(dir / "flat" / "b.docx"));
    EXPECT_FALSE(fs::exists(dir / "flat" / "sub"));
    EXPECT_FALSE(fs::exists(dir / "flat" / "~$b.docx"));
    // A heading line and two documents: A.DOCX and b.docx.
    EXPECT_EQ(ReportLines(report).size(), 3u);

    ASSERT_EQ(Tool({"--recursive", "--body", "居中", (dir / "reports").string(), "--out-dir",
                    (dir / "deep").string()}),
              0)
        << err;
    // With `--recursive` the subfolder path below the input folder is rebuilt under the output
    // folder.
    auto d = OpenFile(dir / "deep" / "sub" / "deeper" / "c.docx");
    EXPECT_EQ(Alignment(*d, 2, 2, 2), wdAlignParagraphCenter);
    EXPECT_TRUE(fs::exists(dir / "deep" / "b.docx"));

    // A folder input needs `--out-dir`; a single `-o` file is a usage mistake, and the message
    // names the option to use.
    EXPECT_EQ(Tool({(dir / "reports").string(), "-o", (dir / "one.docx").string()}), 2);
    EXPECT_NE(err.find("--out-dir"), std::string::npos) << err;
}

// Several worker processes give the very bytes one gives, and the report
// accounts for every document in input order, a failure included.
TEST_F(BatchTool, ParallelJobsWriteTheBytesOfOneJob) {
    fs::create_directories(dir / "in");
    // Document k holds the number k × 1111 followed by .5, plus a row of spaces to delete. r4 is
    // then overwritten with bytes that are not a document.
    for (int k = 1; k <= 6; ++k)
        Doc("in/r" + std::to_string(k) + ".docx",
            TableXml("项目|金额;甲|" + std::to_string(k * 1111) + ".5;  | ") + ParagraphXml("正文"));
    platform::WriteFileAtomically(dir / "in" / "r4.docx", "not a document");
    std::vector<std::string> common = {"--tables", "--remove-empty-rows", "--thousands",
                                       "--body", "居中", (dir / "in").string()};
    auto run = [&](const std::string& jobs, const std::string& name) {
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--jobs", jobs, "--out-dir", (dir / name).string(), "--report",
                                 (dir / (name + ".csv")).string()});
        return Tool(args);
    };
    // The same run with one job and with three jobs; both give the same summary.
    EXPECT_EQ(run("1", "one"), 1);
    EXPECT_NE(out.find("6 documents: 5 written, 1 failed"), std::string::npos) << out;
    EXPECT_EQ(run("3", "three"), 1);
    EXPECT_NE(out.find("6 documents: 5 written, 1 failed"), std::string::npos) << out;
    EXPECT_NE(err.find("r4.docx"), std::string::npos) << err;
    for (int k = 1; k <= 6; ++k) {
        std::string name = "r" + std::to_string(k) + ".docx";
        // r4 fails, so it alone has no output.
        EXPECT_EQ(fs::exists(dir / "one" / name), k != 4) << name;
        if (k == 4) continue;
        // The documents written by three workers must match the single-job output byte for byte.
        EXPECT_EQ(platform::ReadFile(dir / "three" / name), platform::ReadFile(dir / "one" / name))
            << name;
    }
    auto one = ReportLines(dir / "one.csv"), three = ReportLines(dir / "three.csv");
    ASSERT_EQ(three.size(), 7u);
    for (std::size_t row = 1; row < three.size(); ++row) {
        // Row n of the report is document rN, so the rows keep input order however the workers
        // finish.
        EXPECT_TRUE(three[row].starts_with((dir / "in" / ("r" + std::to_string(row) + ".docx")).string()))
            << three[row];
        // The same counts and status; only the output folder differs.
        auto afterOutput = [](std::string line) {
            // Cuts twice after `.docx,`, dropping the input and output fields. For example,
            // `.../in/r1.docx,.../three/r1.docx,written,...` becomes `written,...`.
            for (int field = 0; field < 2; ++field) line = line.substr(line.find(".docx,") + 6);
            return line;
        };
        EXPECT_EQ(afterOutput(three[row]), afterOutput(one[row]));
    }
    // Row 4 is r4, the document that is not a document.
    EXPECT_NE(three[4].find(",failed,"), std::string::npos) << three[4];
    // r1 has one table, formatted once, with one row deleted; the operations not asked for stay
    // empty.
    EXPECT_NE(three[1].find(",written,1,1,0,1,,,,"), std::string::npos) << three[1];
}

}  // namespace
}  // namespace dorvane::formatting::testing

#endif  // DORVANE_FORMAT_PROGRAM
