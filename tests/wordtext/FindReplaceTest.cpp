/*
 * Tests the wordtext find-and-replace functions directly on parsed body XML, with no running Word.
 * A search takes a list of ParagraphSpan windows, each a paragraph with an optional start and end
 * offset, and a SearchPattern built from SearchOptions. A replacement also takes a
 * ReplacementText, whose wildcard flag is given alongside the pattern's. Whole turns every
 * paragraph, table cells included, into a whole-paragraph span. Results are checked through
 * BodyText, which joins each paragraph's text with its mark.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
#include "automation/embedded/wordtext/FindReplace.h"
#include "automation/embedded/wordtext/ParagraphText.h"
#include "automation/embedded/wordtext/WmlNames.h"

using namespace dorvane::wordtext;
using namespace dorvane::wordtext::testing;

namespace {

std::vector<ParagraphSpan> Whole(const Fixture& f) {
    std::vector<ParagraphSpan> spans;
    for (pugi::xml_node p : f.AllParagraphs()) spans.push_back({p});
    return spans;
}

// The replacement takes its wildcard flag from the same options as the pattern, so the two never
// disagree here.
int ReplaceAllIn(const Fixture& f, const std::string& find, const std::string& with, SearchOptions o = {}) {
    return ReplaceAll(Whole(f), SearchPattern(find, o), ReplacementText(with, o.matchWildcards));
}

// Repeats search and replace-all until the search finds nothing, as the
// thousands-separator pass does.
int AddSeparators(const Fixture& f) {
    SearchOptions o;
    o.matchWildcards = true;
    const SearchPattern pattern("([0-9])([0-9]{3})([.,])", o);
    const ReplacementText with("\\1,\\2\\3", true);
    int rounds = 0;
    // The spans are rebuilt from the current paragraphs before every search and every replacement.
    // The count of 20 bounds the rounds.
    while (FindFirst(Whole(f), pattern)) {
        ReplaceAll(Whole(f), pattern, with);
        if (++rounds > 20) break;
    }
    return rounds;
}

}  // namespace

TEST(FindReplace, ThousandsSeparatorsUntilNothingIsFound) {
    auto f = Parse(R"(<w:p><w:r><w:t>1234567.89 and 2019,2020 and 1,234.56 and 1234</w:t></w:r></w:p>
        <w:tbl><w:tr><w:tc><w:p><w:r><w:t>98765.4</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)");
    // 1234567.89 becomes 1234,567.89 in round one and 1,234,567.89 in round two. 98765.4 is done
    // in round one, and the final 1234 has no point or comma after it, so the third search finds
    // nothing.
    EXPECT_EQ(AddSeparators(*f), 2);
    EXPECT_EQ(BodyText(*f), "1,234,567.89 and 2,019,2020 and 1,234.56 and 1234\r98,765.4\r\r");
}

TEST(FindReplace, ReplacementTakesTheFirstMatchedCharactersFormatting) {
    // "12" bold, "345.6" plain: the replacement of "2345." is bold.
    auto f = Parse(R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>12</w:t></w:r><w:r><w:t>345.6</w:t></w:r></w:p>)");
    AddSeparators(*f);
    pugi::xml_node p = f->Paragraphs()[0];
    const ParagraphText t(p);
    ASSERT_EQ(t.Text(), "12,345.6\r");
    std::string bold;
    for (const Piece& piece : t.Pieces()) {
        // Gathers the text of every piece whose run has w:b in its properties. Pieces with no run
        // add nothing.
        if (piece.run && WordChild(WordChild(piece.run, "rPr"), "b")) bold += t.Slice(piece.start, piece.end());
    }
    EXPECT_EQ(bold, "12,345.");
}

TEST(FindReplace, SpaceRemovalStaysInsideTheWindows) {
    auto f = Parse(R"(<w:p><w:r><w:t xml:space="preserve">a b c</w:t></w:r></w:p>
        <w:p><w:r><w:t xml:space="preserve">d e　f</w:t></w:r></w:p><w:p><w:r><w:t xml:space="preserve">g h</w:t></w:r></w:p>)");
    const auto ps = f->Paragraphs();
    // From after "a" in the first paragraph to the end of the second.
    const std::vector<ParagraphSpan> spans{{ps[0], 2}, {ps[1]}};
    // Starting at offset 2 skips the space right after "a", so only the space before "c" goes. In
    // the second paragraph the ideographic space is not a plain space and stays.
    EXPECT_EQ(ReplaceAll(spans, SearchPattern(" ", {}), ReplacementText("", false)), 2);
    EXPECT_EQ(BodyText(*f), "a bc\rde　f\rg h\r");
}

TEST(FindReplace, FindReportsParagraphAndOffsets) {
    auto f = Parse(R"(<w:p><w:r><w:t>one two</w:t></w:r></w:p><w:p><w:r><w:t>two three two</w:t></w:r></w:p>)");
    const auto ps = f->Paragraphs();
    // SearchOptions left at their defaults ignore case: "TWO" finds "two".
    const SearchPattern two("TWO", {});
    auto first = FindFirst(Whole(*f), two);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->spanIndex, 0u);
    EXPECT_EQ(first->paragraph, ps[0]);
    // In "one two" the match spans offsets 4 to 7, with the end exclusive.
    EXPECT_EQ(first->start, 4u);
    EXPECT_EQ(first->end, 7u);
    auto last = FindLast(Whole(*f), two);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->paragraph, ps[1]);
    // In "two three two" the last match starts at 10.
    EXPECT_EQ(last->start, 10u);
    // A window that ends inside the word finds nothing there.
    EXPECT_FALSE(FindFirst({{ps[0], 0, 6}}, two));
    EXPECT_FALSE(FindFirst({}, two));
}

TEST(FindReplace, ReplaceOneReplacesOnlyTheFirstAndSaysWhere) {
    auto f = Parse(R"(<w:p><w:r><w:t>x-x-x</w:t></w:r></w:p>)");
    // The result gives the offsets of the new text in the changed paragraph: "yy" spans 0 to 2.
    auto done = ReplaceOne(Whole(*f), SearchPattern("x", {}), ReplacementText("yy", false));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->start, 0u);
    EXPECT_EQ(done->end, 2u);
    // With false the last match is taken: the final "x" of "yy-x-x", at 5, becomes "z".
    done = ReplaceOne(Whole(*f), SearchPattern("x", {}), ReplacementText("z", false), false);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->start, 5u);
    EXPECT_EQ(BodyText(*f), "yy-x-z\r");
}

TEST(FindReplace, ReplaceAllCountsNonOverlappingMatches) {
    auto f = Parse(R"(<w:p><w:r><w:t>aaaa</w:t></w:r><w:r><w:t>a</w:t></w:r></w:p>)");
    // The text is "aaaaa" over two runs. Matches fall at 0-2 and 2-4, and the fifth "a" is left
    // alone.
    EXPECT_EQ(ReplaceAllIn(*f, "aa", "b"), 2);
    EXPECT_EQ(BodyText(*f), "bba\r");
    EXPECT_EQ(ReplaceAllIn(*f, "q", "b"), 0);
}

TEST(FindReplace, RemovingSectionBreaksByReplaceAll) {
    auto f = Parse(R"(<w:p><w:r><w:t>one</w:t></w:r></w:p>
        <w:p><w:pPr><w:sectPr><w:pgSz w:w="1"/></w:sectPr></w:pPr></w:p>
        <w:p><w:pPr><w:jc w:val="center"/><w:sectPr><w:pgSz w:w="2"/></w:sectPr></w:pPr><w:r><w:t>two</w:t></w:r></w:p>
        <w:p><w:r><w:t>three</w:t></w:r></w:p><w:sectPr><w:pgSz w:w="3"/></w:sectPr>)");
    // The empty break paragraph and the break of "two" go. The body-level sectPr that closes the
    // last section is not counted as a break.
    EXPECT_EQ(ReplaceAllIn(*f, "^b", ""), 2);
    // Each break paragraph joins the one after it.
    EXPECT_EQ(BodyText(*f), "one\rtwothree\r");
    EXPECT_EQ(f->body.select_nodes(".//w:sectPr").size(), 1u);
    EXPECT_EQ(ReplaceAllIn(*f, "^b", ""), 0);  // a second run is harmless
}

TEST(FindReplace, ParagraphMarkMatchesJoinWhereTheyCan) {
    auto f = Parse(R"(<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p>
        <w:tbl><w:tr><w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:r><w:t>d</w:t></w:r></w:p>)");
    // "a" and "b" join; "b" before the table, the cell's last paragraph
    // and the body's last paragraph keep their marks.
    EXPECT_EQ(ReplaceAllIn(*f, "^p", "+"), 1);
    EXPECT_EQ(BodyText(*f), "a+b\rc\rd\r");
}

TEST(FindReplace, RefusesABadReplacementBeforeChangingAnything) {
    auto f = Parse(R"(<w:p><w:r><w:t>a1 a</w:t></w:r></w:p><w:p/>)");
    SearchOptions o;
    o.matchWildcards = true;
    // The replacement names the pattern's second group. The call must throw before any text
    // changes.
    EXPECT_THROW(ReplaceAll(Whole(*f), SearchPattern("(a)(^13)", o), ReplacementText("\\2", true)),
                 std::invalid_argument);
    EXPECT_EQ(BodyText(*f), "a1 a\r\r");
}

TEST(FindReplace, SearchesSeeEquationsAndDeletionsButReplacementsLeaveThem) {
    auto f = Parse(R"(<w:p><w:r><w:t xml:space="preserve">收入 1234.5 </w:t></w:r>
        <w:del w:id="1" w:author="a"><w:r><w:delText xml:space="preserve">旧值 5678.9 </w:delText></w:r></w:del>
        <m:oMath><m:r><m:t>y=2345.6x</m:t></m:r></m:oMath></w:p>
        <w:tbl><w:tr><w:tc><w:p><w:del w:id="2" w:author="a"><w:r><w:delText>9876.5</w:delText></w:r></w:del></w:p></w:tc></w:tr></w:tbl><w:p/>)");
    EXPECT_TRUE(FindFirst(Whole(*f), SearchPattern("旧值", {})));
    EXPECT_TRUE(FindFirst(Whole(*f), SearchPattern("y=", {})));
    EXPECT_EQ(ReplaceAllIn(*f, "旧值", "新值"), 0);
    // The deleted run's spaces stay, although searches see deleted text.
    EXPECT_EQ(ReplaceAllIn(*f, " ", ""), 2);  // the two of "收入 1234.5 "
    EXPECT_EQ(f->BodyXml().find("新值"), std::string::npos);
    AddSeparators(*f);
    // Separators land only in 1234.5. 5678.9 is deleted text, 2345.6 sits in an equation, and
    // 9876.5 is a deleted run in the cell.
    EXPECT_EQ(BodyText(*f), "收入1,234.5旧值 5678.9 y=2345.6x\r9876.5\r\r");
    EXPECT_NE(f->BodyXml().find("<w:delText xml:space=\"preserve\">旧值 5678.9 </w:delText>"), std::string::npos);
}

// Thousands of consecutive break paragraphs with text: each removal joins
// onto what the later ones left, and the text stays in order.
TEST(FindReplace, ManySectionBreaksGoAndTheTextStaysInOrder) {
    std::string body, expected;
    for (int i = 0; i < 3000; ++i) {
        body += "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"" + std::to_string(i) + "\"/></w:sectPr></w:pPr><w:r><w:t>" +
                std::to_string(i) + "</w:t></w:r></w:p>";
        expected += std::to_string(i);
    }
    auto f = Parse(body + "<w:p><w:r><w:t>end</w:t></w:r></w:p><w:sectPr/>");
    // There are 3000 removals, each joining a break paragraph onto what the later ones left. Only
    // the body's own empty sectPr remains.
    EXPECT_EQ(ReplaceAllIn(*f, "^b", ""), 3000);
    EXPECT_EQ(BodyText(*f), expected + "end\r");
    EXPECT_EQ(f->body.select_nodes(".//w:sectPr").size(), 1u);
}
