// The clean-up options of the built dorvane-format program.

#include <sys/wait.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "tests/common/TestSupport.h"
#include "tests/utilities/DocxFixture.h"
#include "tests/utilities/WordSession.h"

#ifdef DORVANE_FORMAT_PROGRAM

namespace dorvane::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary directory that holds its documents and the captured output of
// the last run.
class CleanupOptions : public ::testing::Test {
protected:
    // Runs the program; returns its exit status and keeps its output.
    int Tool(const std::vector<std::string>& args) {
        // The English assignments come first so the program prints the English phrases the tests
        // search for.
        std::string command = LanguageAssignments(ToolLanguage::English) + ShellQuote(DORVANE_FORMAT_PROGRAM);
        for (const auto& a : args) command += " " + ShellQuote(a);
        // The output files are overwritten on each run, so `out` and `err` always hold the latest
        // call's output only.
        command += " >" + ShellQuote((dir / "stdout").string()) + " 2>" + ShellQuote((dir / "stderr").string());
        int status = std::system(command.c_str());
        out = platform::ReadFile(dir / "stdout");
        err = platform::ReadFile(dir / "stderr");
        // A run ended by a signal returns -1, which cannot be confused with any real exit code
        // from 0 to 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A document with something for every clean-up: a section break, a
    // field, a table with an empty third row, twelve embedded worksheets
    // and an indented paragraph.
    fs::path Input() {
        DocxParts parts;
        // The section properties inside the first paragraph split the body into two sections, so
        // removing the break leaves one.
        parts.body = Para("第一节", "<w:sectPr/>") +
                     "<w:p><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>7</w:t></w:r></w:fldSimple></w:p>" +
                     TextTable({{"项目", "金额"}, {"甲", "1"}, {"", ""}}) +
                     Para("正文", "<w:ind w:left=\"720\"/>");
        // Twelve worksheets is more than one press of the button handles, yet the command-line run
        // is expected to convert all twelve.
        for (int i = 1; i <= 12; ++i) {
            std::string n = std::to_string(i);
            parts.relationships.push_back({"rIdImg" + n, "image", "media/image" + n + ".png"});
            parts.relationships.push_back({"rIdOle" + n, "package", "embeddings/sheet" + n + ".xlsx"});
            parts.parts.push_back({"word/media/image" + n + ".png", PngBytes()});
            parts.parts.push_back({"word/embeddings/sheet" + n + ".xlsx", XlsxBytes({{"表" + n}})});
            parts.body += EmbeddedObject("Excel.Sheet.12", "rIdOle" + n, "rIdImg" + n);
        }
        WriteDocx(dir / "in.docx", parts);
        return dir / "in.docx";
    }

    TempDir dir;
    std::string out, err;
};

TEST_F(CleanupOptions, RunInCommandLineOrderAndPrintTheirCounts) {
    auto input = Input();
    auto output = dir / "out.docx";
    // 小四 is the 12 pt Chinese font size, which the paragraph check below expects.
    ASSERT_EQ(Tool({"--remove-section-breaks", "--unlink-fields", "--remove-empty-rows",
                    "--convert-embedded-sheets", "--format-body", "--set", "Combo17=小四",
                    input.string(), "-o", output.string()}), 0) << err;
    // The counts appear in the same order as the options on the command line.
    EXPECT_NE(out.find("section breaks removed 1; fields unlinked 1; empty rows deleted 1; "
                       "embedded worksheets converted 12; body paragraphs formatted "),
              std::string::npos) << out;
    EXPECT_EQ(out.find("完成"), std::string::npos) << out;  // the summary replaces the messages
    EXPECT_EQ(out.find("tables visited"), std::string::npos) << out;

    WordSession saved(output);
    EXPECT_EQ(saved.document->Sections()->Count(), 1);
    EXPECT_EQ(saved.document->Fields()->Count(), 0);
    EXPECT_EQ(saved.document->InlineShapes()->Count(), 0);
    // The text table comes first, then one table per worksheet: 1 + 12 = 13, so table 13 comes
    // from the last worksheet.
    ASSERT_EQ(saved.TableCount(), 13);
    // The table had three rows; deleting the empty one leaves 2.
    EXPECT_EQ(saved.RowCount(1), 2);
    EXPECT_EQ(saved.CellText(13, 1, 1), "表12\r\a");
    auto paragraphs = saved.document->Paragraphs();
    for (int i = 1; i <= paragraphs->Count(); ++i) {
        auto paragraph = paragraphs->Item(i);
        // `rfind` from position 0 acts as a starts-with test for the indented "正文" paragraph.
        if (paragraph->Range()->Text().rfind("正文", 0) != 0) continue;
        EXPECT_DOUBLE_EQ(paragraph->Format()->LeftIndent(), 0);
        EXPECT_DOUBLE_EQ(paragraph->Range()->Font()->Size(), 12);
    }
}

TEST_F(CleanupOptions, TheTableRunAloneUnlessAnOperationIsNamed) {
    auto input = Input();
    // With no operation named, only the table pass runs, so no field count is printed.
    ASSERT_EQ(Tool({input.string(), "-o", (dir / "a.docx").string()}), 0) << err;
    EXPECT_NE(out.find("tables visited"), std::string::npos) << out;
    EXPECT_EQ(out.find("fields unlinked"), std::string::npos) << out;

    // Naming `--tables` alongside another operation keeps the table pass, and its count follows
    // the other one.
    ASSERT_EQ(Tool({"--unlink-fields", "--tables", input.string(), "-o", (dir / "b.docx").string()}),
              0) << err;
    EXPECT_NE(out.find("fields unlinked 1; tables visited"), std::string::npos) << out;
}

TEST_F(CleanupOptions, BodyNumberFieldsWithoutANumberAreAUsageMistake) {
    auto input = Input();
    // Exit status 2 marks a usage mistake, and no output file is written.
    EXPECT_EQ(Tool({"--format-body", "--set", "Combo19=一行", input.string(), "-o",
                    (dir / "out.docx").string()}), 2);
    EXPECT_NE(err.find("Combo19"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "out.docx"));
    // The same text is no mistake when the body is not laid out.
    EXPECT_EQ(Tool({"--unlink-fields", "--set", "Combo19=一行", input.string(), "-o",
                    (dir / "out.docx").string()}), 0) << err;
}

// A damaged worksheet in front stops the conversion; the summary line says
// so instead of reporting a clean pass, and nothing of the document is lost.
TEST_F(CleanupOptions, ADamagedWorksheetInFrontIsNamedInTheSummary) {
    DocxParts parts;
    parts.body = Para("前言");
    // The first entry begins with a zip header but holds no workbook, so it sits in front of a
    // sound one.
    const std::vector<std::pair<std::string, std::string>> sheets = {
        {"PK\x03\x04 not a workbook", "bad"}, {XlsxBytes({{"表2"}}), "good"}};
    for (const auto& [bytes, name] : sheets) {
        parts.relationships.push_back({"rIdImg" + name, "image", "media/" + name + ".png"});
        parts.relationships.push_back({"rIdOle" + name, "package", "embeddings/" + name + ".xlsx"});
        parts.parts.push_back({"word/media/" + name + ".png", PngBytes()});
        parts.parts.push_back({"word/embeddings/" + name + ".xlsx", bytes});
        parts.body += EmbeddedObject("Excel.Sheet.12", "rIdOle" + name, "rIdImg" + name);
    }
    WriteDocx(dir / "in.docx", parts);
    // A stopped conversion still ends with status 0; only the summary line reports the problem.
    ASSERT_EQ(Tool({"--convert-embedded-sheets", (dir / "in.docx").string(), "-o", (dir / "out.docx").string()}),
              0) << err;
    EXPECT_NE(out.find("embedded worksheets converted 0; the embedded worksheet now first in the document "
                       "could not be read"),
              std::string::npos) << out;
    WordSession saved(dir / "out.docx");
    // Both objects stay: the good worksheet behind the damaged one is not reached, so no table
    // appears.
    EXPECT_EQ(saved.document->InlineShapes()->Count(), 2);
    EXPECT_EQ(saved.TableCount(), 0);
}

}  // namespace
}  // namespace dorvane::testing

#endif  // DORVANE_FORMAT_PROGRAM
