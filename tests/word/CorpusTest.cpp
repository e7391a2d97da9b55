// Every .docx of the corpus: opened or refused clearly, written back intact,
// and tables counted as Word counts them.

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "automation/embedded/package/Package.h"
#include "tests/common/TestSupport.h"
#include "tests/word/Docx.h"

namespace dorvane::word_testing {
namespace {

using dorvane::AutomationError;
namespace w = dorvane::word;

std::string CellText(Session& s, int table, int row, int column) {
    std::string text = s.Table(table)->Cell(row, column)->Range()->Text();
    // Drops the two-character end-of-cell mark "\r\a", so "9\r\a" becomes "9".
    return text.substr(0, text.size() - 2);
}

TEST(CorpusTest, EveryDocumentOpensAndRoundTripsOrIsRefusedNamingTheFile) {
    auto corpus = dorvane::testing::CorpusDir();
    if (!corpus) GTEST_SKIP() << "corpus absent";
    // Damaged on purpose: truncated zip, encrypted package, bad checksum.
    const std::set<std::string> broken = {"oxsdk_document_with_password.docx", "poi_truncated62886.docx",
                                          "poi_clusterfuzz-6733884933668864.docx"};
    dorvane::testing::TempDir dir;
    // Counts only documents that opened.
    int opened = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*corpus / "docx")) {
        if (entry.path().extension() != ".docx") continue;
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        // Each file gets its own new application.
        auto word = CreateWordApplication();
        std::shared_ptr<w::Document> doc;
        try {
            doc = word->Documents()->Open(entry.path().string());
        } catch (const AutomationError& e) {
            // A refusal passes only for a file in the broken set, and only when the message names
            // the file.
            EXPECT_TRUE(broken.count(name)) << e.what();
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
            continue;
        }
        // A file in the broken set that opens is a failure too.
        EXPECT_FALSE(broken.count(name));
        ++opened;
        // The table count and content end are taken before the save, then compared after reopening
        // the copy.
        int tables = doc->Tables()->Count();
        long length = doc->Content()->End();
        auto copy = dir / name;
        doc->SaveAs(copy.string());
        auto original = embedded::Package::Open(entry.path(), "test");
        auto saved = embedded::Package::Open(copy, "test");
        // Saving without changes must write the same part names and byte-identical parts, compared
        // part by part.
        EXPECT_EQ(saved->PartNames(), original->PartNames());
        for (const auto& part : original->PartNames())
            EXPECT_TRUE(saved->RawPart(part) == original->RawPart(part)) << part;
        Session again(copy);
        EXPECT_EQ(again.doc->Tables()->Count(), tables);
        EXPECT_EQ(again.doc->Content()->End(), length);
    }
    // Requires at least 25 documents to have opened, not just been listed.
    EXPECT_GE(opened, 25);
}

TEST(CorpusTest, CellAddressingFollowsMergedCells) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "docx/pydocx_tbl-cell-access.docx");
    Session s(file);
    ASSERT_EQ(s.doc->Tables()->Count(), 4);
    EXPECT_EQ(CellText(s, 1, 3, 3), "9");
    // Table 2: "4" spans two columns, so "6" is the second cell of row 2.
    EXPECT_EQ(CellText(s, 2, 2, 2), "6");
    // Row 2 has only two cells because of the span, so position 3 does not exist.
    EXPECT_THROW(s.Table(2)->Cell(2, 3), AutomationError);
    // A single column cannot be fetched when cells span columns, yet Count still reports 3
    // columns.
    EXPECT_THROW(s.Table(2)->Columns()->Item(1), AutomationError);
    EXPECT_EQ(s.Table(2)->Columns()->Count(), 3);
    // Table 3: "5" is merged down, so position 2 of row 3 does not exist
    // and "9" keeps position 3.
    EXPECT_EQ(CellText(s, 3, 3, 1), "7");
    EXPECT_THROW(s.Table(3)->Cell(3, 2), AutomationError);
    EXPECT_EQ(CellText(s, 3, 3, 3), "9");
    // The cell at position 3 reports column index 3 even though position 2 of its row is covered.
    EXPECT_EQ(s.Table(3)->Cell(3, 3)->ColumnIndex(), 3);
    // A single row cannot be fetched when a cell is merged down.
    EXPECT_THROW(s.Table(3)->Rows()->Item(1), AutomationError);
    // Table 4: "4" spans two columns and two rows: row 3 has two positions,
    // the first covered.
    EXPECT_THROW(s.Table(4)->Cell(3, 1), AutomationError);
    EXPECT_EQ(CellText(s, 4, 3, 2), "9");
    // Row 3 has two positions, so a third throws.
    EXPECT_THROW(s.Table(4)->Cell(3, 3), AutomationError);
}

TEST(CorpusTest, SpanRenderingTableHasTheCellsWordFinds) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "docx/docxjs_table-spans.docx");
    Session s(file);
    ASSERT_EQ(s.doc->Tables()->Count(), 1);
    auto table = s.Table(1);
    EXPECT_EQ(table->Rows()->Count(), 6);
    EXPECT_EQ(table->Columns()->Count(), 6);
    // Positions of each row, and those that a merge from above covers.
    const std::vector<std::vector<bool>> covered = {{false, false, false, false, false},
                                                    {true, true, true, true, false, false},
                                                    {true, false, false, false, false, false},
                                                    {true, false},
                                                    {true, false, false},
                                                    {true, false, false, true}};
    for (int r = 1; r <= 6; ++r) {
        const auto& row = covered[static_cast<std::size_t>(r - 1)];
        for (int c = 1; c <= static_cast<int>(row.size()); ++c) {
            if (row[static_cast<std::size_t>(c - 1)]) {
                EXPECT_THROW(table->Cell(r, c), AutomationError) << r << "," << c;
            } else {
                // An uncovered position reports a column index equal to its position.
                EXPECT_EQ(table->Cell(r, c)->ColumnIndex(), c) << r << "," << c;
            }
        }
        // One past the row's last position throws.
        EXPECT_THROW(table->Cell(r, static_cast<int>(row.size()) + 1), AutomationError) << r;
    }
}

TEST(CorpusTest, FeatureSamplerTablesCountAndMerge) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "docx/d4j_tables.docx");
    Session s(file);
    ASSERT_EQ(s.doc->Tables()->Count(), 13);
    EXPECT_THROW(s.Table(2)->Cell(2, 2), AutomationError);
    EXPECT_EQ(CellText(s, 4, 2, 3), "H");
    EXPECT_EQ(s.Table(6)->Rows()->Count(), 16);
    EXPECT_EQ(CellText(s, 6, 16, 4), "row 14 d");
    EXPECT_EQ(s.Table(12)->Rows()->Count(), 5);
    EXPECT_THROW(s.Table(12)->Cell(3, 2), AutomationError);
    EXPECT_NO_THROW(s.Table(12)->Cell(3, 3));
    // In row 3 of table 12, only position 3 of positions 2 to 4 can be addressed.
    EXPECT_THROW(s.Table(12)->Cell(3, 4), AutomationError);
}

TEST(CorpusTest, ContentControlTablesCountAsTopLevelTables) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "docx/poitl_sdt_cell.docx");
    Session s(file);
    int tables = s.doc->Tables()->Count();
    EXPECT_GE(tables, 1);
    for (int i = 1; i <= tables; ++i) {
        auto table = s.Table(i);
        // Selecting each table must give a selection with at least one cell and a readable top
        // border.
        table->Select();
        EXPECT_GE(s.Sel()->Cells()->Count(), 1);
        EXPECT_NO_THROW(s.Sel()->Borders()->Item(w::wdBorderTop)->LineStyle());
    }
}

TEST(CorpusTest, FormattingEveryTableOfALargeDocumentSurvivesReopening) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "docx/oxsdk_table_2007.docx");
    dorvane::testing::TempDir dir;
    {
        Session s(file);
        int tables = s.doc->Tables()->Count();
        ASSERT_EQ(tables, 9);
        for (int i = 1; i <= tables; ++i) {
            s.Table(i)->Select();
            auto sel = s.Sel();
            // Covers -1 to -6, Word's border constants from wdBorderTop to wdBorderVertical: all
            // six borders.
            for (int b = -1; b >= -6; --b) {
                sel->Borders()->Item(b)->SetLineStyle(std::string_view("1"));
                sel->Borders()->Item(b)->SetLineWidth(std::string_view("8"));
            }
            // The East Asian name is set first and the Latin name second. After reopening,
            // NameFarEast still has the first and Name has the second, so the second call did not
            // overwrite the first.
            sel->Font()->SetName("仿宋_GB2312");
            sel->Font()->SetName("Arial Narrow");
            sel->Font()->SetSize(9);
            sel->ParagraphFormat()->SetLineSpacingRule(w::wdLineSpaceSingle);
            sel->ParagraphFormat()->SetAlignment(w::wdAlignParagraphCenter);
        }
        s.doc->SaveAs((dir / "out.docx").string());
    }
    Session again(dir / "out.docx");
    for (int i = 1; i <= 9; ++i) {
        again.Table(i)->Select();
        auto sel = again.Sel();
        for (int b = -1; b >= -6; --b) EXPECT_EQ(sel->Borders()->Item(b)->LineStyle(), 1) << i << " " << b;
        EXPECT_EQ(sel->Font()->NameFarEast(), "仿宋_GB2312");
        EXPECT_EQ(sel->Font()->Name(), "Arial Narrow");
        EXPECT_DOUBLE_EQ(sel->Font()->Size(), 9);
        EXPECT_EQ(sel->ParagraphFormat()->Alignment(), w::wdAlignParagraphCenter);
    }
}

}  // namespace
}  // namespace dorvane::word_testing
