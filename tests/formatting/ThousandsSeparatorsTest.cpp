// Thousands separators over report text: the integer part of a number is
// grouped, the fraction after a point never is.

#include "formatting/ThousandsSeparators.h"
#include "tests/formatting/RunFixture.h"

namespace dorvane::formatting::testing {
namespace {

class ThousandsSeparators : public RunFixture {
protected:
    // Runs only the separators (every option else at "不变") and returns
    // the saved document's text.
    std::string Separated(const std::string& body) {
        auto d = Open(body);
        settings.Check4 = 1;
        Run();
        d = SaveAndReopen(d);
        return d->Content()->Text();
    }
};

const char* kTextWithoutFractions =
    "全年收入1234567.891万元，同比增长12.3456%；支出 -98765.4 万元，−1234.5万元。"
    "2025年,2019,2020 年；已有 1,234.56；编号 12345";
const char* kTextGrouped =
    "全年收入1,234,567.891万元，同比增长12.3456%；支出 -98,765.4 万元，−1,234.5万元。"
    "2025年,2,019,2020 年；已有 1,234.56；编号 12345";

TEST_F(ThousandsSeparators, ConfidenceIntervalsKeepTheirFractionsWhole) {
    const std::string text = Separated(ParagraphXml("OR=2.1534（95%CI：0.5112, 0.7884），P=0.0123."
                                                    "回归系数 12345.6789, 标准误 .12345,"));
    EXPECT_EQ(text, "OR=2.1534（95%CI：0.5112, 0.7884），P=0.0123.回归系数 12,345.6789, 标准误 .12345,\r");
}

TEST_F(ThousandsSeparators, ReportTextIsGroupedAlikeWithOrWithoutFractionsToProtect) {
    // Without any long fraction the whole text is replaced at once; with
    // one, number by number: the result is the same for the rest.
    EXPECT_EQ(Separated(ParagraphXml(kTextWithoutFractions)), std::string(kTextGrouped) + "\r");
    EXPECT_EQ(Separated(ParagraphXml(kTextWithoutFractions) + ParagraphXml("(0.51123, 0.78841)")),
              std::string(kTextGrouped) + "\r(0.51123, 0.78841)\r");
}

TEST_F(ThousandsSeparators, NumbersInTableCellsAndAroundThem) {
    const std::string grid =
        "指标|2025年|增速;"
        "收入（万元）|1234567.891|12.3456%;"
        "区间|（0.5112，0.7884）|( 0.5112, 0.7884);"
        "支出|-98765.4321,|1234.5678.";
    auto d = Open(ParagraphXml("表1 单位：万元，12345.6") + TableXml(grid) + ParagraphXml("合计 98765432.1"));
    settings.Check4 = 1;
    Run();
    d = SaveAndReopen(d);
    EXPECT_EQ(Text(*d, 1, 1, 2), "2025年");
    EXPECT_EQ(Text(*d, 1, 2, 2), "1,234,567.891");
    EXPECT_EQ(Text(*d, 1, 2, 3), "12.3456%");
    EXPECT_EQ(Text(*d, 1, 3, 2), "（0.5112，0.7884）");  // full-width comma: no match at all
    EXPECT_EQ(Text(*d, 1, 3, 3), "( 0.5112, 0.7884)");
    EXPECT_EQ(Text(*d, 1, 4, 2), "-98,765.4321,");
    EXPECT_EQ(Text(*d, 1, 4, 3), "1,234.5678.");
    const std::string all = d->Content()->Text();
    EXPECT_NE(all.find("表1 单位：万元，12,345.6\r"), std::string::npos);
    EXPECT_NE(all.find("合计 98,765,432.1\r"), std::string::npos);
}

TEST(DigitRunsToGroup, PlacesRunsInUtf16UnitsOfTheText) {
    // "𠀀" is two UTF-16 units, "元" one.
    const auto runs = DigitRunsToGroup("𠀀元12345.6 0.12345, 1234,5678.\r\a");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].start, 3);
    EXPECT_EQ(runs[0].end, 8);
    EXPECT_EQ(runs[0].digits, "12345");
    EXPECT_EQ(runs[0].grouped, "12,345");
    EXPECT_EQ(runs[1].digits, "1234");
    EXPECT_EQ(runs[1].start, 20);
    EXPECT_EQ(runs[2].grouped, "5,678");
    EXPECT_TRUE(DigitRunsToGroup("2025年 12.3456% 0.5112, 123.4").empty());
}

}  // namespace
}  // namespace dorvane::formatting::testing
