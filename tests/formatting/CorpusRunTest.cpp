// Whole runs over real documents, saved and reopened.

#include "formatting/TableSteps.h"
#include "tests/common/TableWidths.h"
#include "tests/formatting/RunFixture.h"

namespace dorvane::formatting::testing {
namespace {

using namespace dorvane::word;

class CorpusRun : public RunFixture {
protected:
    void EveryOption() {
        settings.Combo2 = "宋体";
        settings.Combo12 = "Times New Roman";
        settings.Combo3 = "小五";
        settings.Combo1 = "1.0";
        settings.Combo8 = "0.60";
        settings.Combo9 = "居中 黑体";
        settings.Combo10 = "居左";
        settings.Combo11 = "数字居右,其他居中";
        settings.Check4 = 1;
        settings.Check6 = 1;
    }
};

TEST_F(CorpusRun, ChineseAnnexWithHeavyMergesGetsOneFormat) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "docx/oxsdk_table_2007.docx");
    auto d = OpenFile(file);
    const int tables = d->Tables()->Count();
    EveryOption();
    auto report = Run();
    // Every table is visited once and ends up either formatted or skipped, so no table can be lost
    // between the two counts.
    EXPECT_EQ(report.visited, tables);
    EXPECT_EQ(report.formatted + report.skipped, tables);
    ASSERT_GT(report.formatted, 0);
    // The reopened document replaces d, so every check below reads what was written to disk rather
    // than what the live document holds in memory.
    d = SaveAndReopen(d);
    ASSERT_EQ(d->Tables()->Count(), tables);
    int checked = 0;
    for (int t = 1; t <= tables; ++t) {
        // A formatted table is recognised by a single top border of width code 8. The final
        // comparison of checked with report.formatted ties that recognition to the run's own
        // count.
        if (Border(*d, t, wdBorderTop) != std::make_pair(wdLineStyleSingle, 8)) continue;
        ++checked;
        auto font = CellRange(*d, t, 1, 1)->Font();
        EXPECT_EQ(font->NameFarEast(), "宋体") << "table " << t;
        EXPECT_EQ(font->Name(), "Times New Roman") << "table " << t;
        // The size setting "小五" is expected to read back as 9 points.
        EXPECT_EQ(font->Size(), 9) << "table " << t;
        EXPECT_EQ(Border(*d, t, wdBorderVertical), std::make_pair(wdLineStyleSingle, 8));
        EXPECT_EQ(TableOf(*d, t)->Rows()->HeightRule(), wdRowHeightAtLeast);
    }
    EXPECT_EQ(checked, report.formatted);
}

TEST_F(CorpusRun, StatisticsReportAlignsFiguresRightAndKeepsHeadingsRepeating) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "docx/poi_bug59058.docx");
    auto d = OpenFile(file);
    EveryOption();
    settings.Check3 = 1;  // format every table, whatever its lines
    auto report = Run();
    EXPECT_EQ(report.formatted, d->Tables()->Count());
    d = SaveAndReopen(d);
    int numbers = 0, others = 0;
    for (int t = 1; t <= d->Tables()->Count(); ++t) {
        auto table = TableOf(*d, t);
        int rows = table->Rows()->Count(), columns = table->Columns()->Count();
        Ref<Cells> cells;
        // The number region runs from cell (2, 2) to the last cell. Cell throws AutomationError
        // when a position does not exist, so tables without that region are passed over.
        try {
            cells = d->Range(table->Cell(2, 2)->Range()->Start(),
                             table->Cell(rows, columns)->Range()->End())->Cells();
        } catch (const AutomationError&) {
            continue;  // no number region in this table
        }
        for (int k = 1; k <= cells->Count(); ++k) {
            auto cell = cells->Item(k);
            // Each cell is sorted by IsNumberCellText. Number cells must be right-aligned and all
            // others centred, which matches the Combo11 value set in EveryOption.
            bool number = IsNumberCellText(CellContent(*cell));
            (number ? numbers : others)++;
            EXPECT_EQ(cell->Range()->ParagraphFormat()->Alignment(),
                      number ? wdAlignParagraphRight : wdAlignParagraphCenter)
                << "table " << t << " cell " << k << " \"" << CellContent(*cell) << '"';
        }
        // The first row must come back marked as a heading row that repeats on each page.
        EXPECT_EQ(table->Rows()->Item(1)->Range()->Rows()->HeadingFormat(), wdTrue);
    }
    // More than 100 number cells must be found, so the alignment checks cannot pass on a nearly
    // empty region.
    EXPECT_GT(numbers, 100);
}

// A specified width of 16 cm shows as 16 cm: in every formatted table of
// these documents (merges in both directions, widths in percent, rows
// skipping columns) the grid and every whole row add up to it.
TEST_F(CorpusRun, SpecifiedWidthResizesTheColumnsOfEveryTable) {
    // This counts only corpus files that are present. The test skips only when none of the five
    // exist; otherwise the missing files are passed over.
    int documents = 0;
    for (const char* name : {"docx/d4j_tables.docx", "docx/docxjs_table-spans.docx", "docx/oxsdk_complex_tables.docx",
                             "docx/poi_bug59058.docx", "docx/pydocx_tbl-cell-access.docx"}) {
        auto file = ::dorvane::testing::CorpusFile(name);
        if (!file) continue;
        ++documents;
        auto d = OpenFile(*file);
        settings.Combo7 = "指定宽度";
        settings.Combo13 = "16";
        settings.Check3 = 1;  // every table, whatever its lines
        auto report = Run();
        ASSERT_EQ(report.formatted, d->Tables()->Count()) << name;
        d = SaveAndReopen(d);
        // The widths are read from the saved package's document XML, not through the object model,
        // so the stored twip values are checked directly.
        auto tables = ::dorvane::testing::ReadTableWidths(ReadPart(saved, "word/document.xml"));
        ASSERT_EQ(static_cast<int>(tables.size()), report.formatted) << name;
        for (std::size_t t = 0; t < tables.size(); ++t) {
            // 16 cm is 16 × 1440 / 2.54 ≈ 9070.9, rounded to 9071 twips. Both the table's
            // preferred width and the sum of its grid must be exactly this.
            EXPECT_EQ(tables[t].preferred, 9071) << name << " table " << t + 1;
            EXPECT_EQ(tables[t].GridTotal(), 9071) << name << " table " << t + 1;
            for (std::size_t r = 0; r < tables[t].rows.size(); ++r) {
                const auto& row = tables[t].rows[r];
                // Every row must store its widths in twips. Only rows that cover every grid column
                // are required to add up to the full width, because rows that skip columns fall
                // short of it.
                EXPECT_TRUE(row.allInTwips) << name << " table " << t + 1 << " row " << r + 1;
                if (row.columns == static_cast<int>(tables[t].grid.size()))
                    EXPECT_EQ(row.twips, 9071) << name << " table " << t + 1 << " row " << r + 1;
            }
        }
        // Each document is closed before the next one is opened in the same test.
        d->Close();
    }
    if (documents == 0) GTEST_SKIP() << "corpus absent";
}

TEST_F(CorpusRun, BorderlessLayoutTablesAreSkipped) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "docx/poitl_resume.docx");
    auto d = OpenFile(file);
    // The font name is taken before the run, so the check after reopening shows that the run left
    // it unchanged.
    auto before = CellRange(*d, 1, 1, 1)->Font()->Name();
    settings.Combo2 = "宋体";
    auto report = Run();
    // The single table has no borders. It must be counted as skipped, and after reopening its left
    // border must still be absent.
    EXPECT_EQ(report.skipped, 1);
    EXPECT_EQ(report.formatted, 0);
    d = SaveAndReopen(d);
    EXPECT_EQ(CellRange(*d, 1, 1, 1)->Font()->Name(), before);
    EXPECT_EQ(Border(*d, 1, wdBorderLeft).first, wdLineStyleNone);
}

}  // namespace
}  // namespace dorvane::formatting::testing
