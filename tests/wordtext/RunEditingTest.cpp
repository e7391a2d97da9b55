/*
 * Checks how SplitRunsAt, RunsInSpan and ReplaceSpan cut and rewrite paragraph XML. Each test
 * parses a paragraph with Parse and edits it through those calls. It then reads the result back as
 * text through TextOf or ParagraphText, or as runs through the local Runs helper. Positions count
 * as ParagraphText does: a tab is one unit, an emoji is two, and the paragraph mark "\r" comes
 * last, so in "Hello world" the mark is at 11.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
#include "automation/embedded/wordtext/ParagraphText.h"
#include "automation/embedded/wordtext/RunEditing.h"
#include "automation/embedded/wordtext/WmlNames.h"

using namespace dorvane::wordtext;
using namespace dorvane::wordtext::testing;

namespace {

// "text|bold" for each run of the paragraph, in order.
std::string Runs(pugi::xml_node p) {
    std::string out;
    const ParagraphText t(p);
    pugi::xml_node last;
    for (const Piece& piece : t.Pieces()) {
        // The walk ends at the mark piece, so the result never shows the "\r".
        if (piece.kind == PieceKind::Mark) break;
        // Pieces of one run share one bracket, and each new run opens "][", so "[B:Hel][B:lo ]"
        // means two bold runs.
        if (piece.run != last) {
            if (last) out += "][";
            const bool bold = WordChild(WordChild(piece.run, "rPr"), "b");
            out += bold ? "B:" : "";
            last = piece.run;
        }
        out += t.Slice(piece.start, piece.end());
    }
    return "[" + out + "]";
}

// A bold run "Hello " (0 to 5) with a rsidR attribute and a trailing space, then a plain run
// "world" (6 to 10).
const char* kTwoRuns = R"(<w:p><w:r w:rsidR="00A1"><w:rPr><w:b/></w:rPr><w:t>Hello </w:t></w:r><w:r><w:t>world</w:t></w:r></w:p>)";

}  // namespace

TEST(RunEditing, SplitKeepsPropertiesAndSpaces) {
    auto f = Parse(kTwoRuns);
    pugi::xml_node p = f->Paragraphs()[0];
    // 3 falls inside "Hello ", so the bold run becomes "Hel" and "lo ", and the second half keeps
    // the rsidR.
    EXPECT_TRUE(SplitRunsAt(p, 3));
    EXPECT_FALSE(SplitRunsAt(p, 3));  // already a boundary
    EXPECT_FALSE(SplitRunsAt(p, 6));  // between two runs
    EXPECT_FALSE(SplitRunsAt(p, 0));
    EXPECT_EQ(Runs(p), "[B:Hel][B:lo ][world]");
    pugi::xml_node second = p.child("w:r").next_sibling("w:r");
    EXPECT_STREQ(second.attribute("w:rsidR").value(), "00A1");
    // "lo " ends in a space, which Word keeps only under xml:space="preserve".
    EXPECT_STREQ(second.child("w:t").attribute("xml:space").value(), "preserve");
    EXPECT_EQ(TextOf(p), "Hello world\r");
}

TEST(RunEditing, SplitsBetweenElementsOfOneRunAndNeverInsideASurrogatePair) {
    // The text is "a" at 0, the tab at 1, the emoji's two halves at 2 and 3, and "c" at 4.
    auto f = Parse(R"(<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>a</w:t><w:tab/><w:t>&#x1F600;c</w:t></w:r></w:p>)");
    pugi::xml_node p = f->Paragraphs()[0];
    EXPECT_TRUE(SplitRunsAt(p, 1));
    // 3 would cut the emoji in two, so the cut goes to 2, and a second split at 3 finds nothing to
    // do.
    EXPECT_TRUE(SplitRunsAt(p, 3));  // inside the pair: splits before it
    EXPECT_FALSE(SplitRunsAt(p, 3));
    const ParagraphText t(p);
    EXPECT_EQ(t.Text(), "a\t\xF0\x9F\x98\x80" "c\r");
    EXPECT_NE(t.PieceAt(0).run, t.PieceAt(1).run);
    EXPECT_NE(t.PieceAt(1).run, t.PieceAt(2).run);
    EXPECT_EQ(t.PieceAt(2).run, t.PieceAt(4).run);
    EXPECT_TRUE(WordChild(WordChild(t.PieceAt(2).run, "rPr"), "i"));
}

TEST(RunEditing, RunsInSpanCoverExactlyTheSpan) {
    auto f = Parse(kTwoRuns);
    pugi::xml_node p = f->Paragraphs()[0];
    const auto runs = RunsInSpan(p, 3, 8);  // "lo wo"
    ASSERT_EQ(runs.size(), 2u);
    for (pugi::xml_node r : runs) {
        if (!WordChild(r, "rPr")) r.prepend_child("w:rPr");
        WordChild(r, "rPr").append_child("w:u");
    }
    const ParagraphText t(p);
    std::string underlined;
    for (const Piece& piece : t.Pieces()) {
        if (piece.run && WordChild(WordChild(piece.run, "rPr"), "u")) underlined += t.Slice(piece.start, piece.end());
    }
    EXPECT_EQ(underlined, "lo wo");
    EXPECT_TRUE(RunsInSpan(p, 4, 4).empty());
    // The cuts left "Hel", "lo ", "wo" and "rld", and an end of 99 is cut back to the mark, so all
    // four runs come back.
    EXPECT_EQ(RunsInSpan(p, 0, 99).size(), 4u);  // clamped before the mark
}

TEST(RunEditing, ReplaceKeepsTheFirstCharactersFormatting) {
    auto f = Parse(kTwoRuns);
    pugi::xml_node p = f->Paragraphs()[0];
    // "o wo" is 4 to 8, and the new text takes the bold of the "o" at 4: "Hell", bold "XY", "rld".
    ReplaceSpan(p, 4, 8, "XY");  // "o wo" -> bold "XY"
    EXPECT_EQ(Runs(p), "[B:Hell][B:XY][rld]");
    // "HellXY" is 6 long, so 6 to 9 is all of "rld", and its emptied run is removed.
    ReplaceSpan(p, 6, 9, "");  // delete "rld"
    EXPECT_EQ(TextOf(p), "HellXY\r");
    EXPECT_EQ(p.select_nodes("w:r").size(), 2u);  // the emptied run is gone
}

// A replacement inside one text of one run edits that text: the run, its
// attributes and formatting stay one run.
TEST(RunEditing, ReplaceInsideOneTextKeepsOneRun) {
    // 合 and 计 are 0 and 1, so 3 to 7 is "2345", and the replacement stays inside the one bold w:t.
    auto f = Parse(R"(<w:p><w:r w:rsidR="00A1"><w:rPr><w:b/></w:rPr><w:t>合计12345.67</w:t></w:r><w:r><w:t>x</w:t></w:r></w:p>)");
    pugi::xml_node p = f->Paragraphs()[0];
    ReplaceSpan(p, 3, 7, "2,345");
    EXPECT_EQ(Runs(p), "[B:合计12,345.67][x]");
    EXPECT_STREQ(p.first_child().attribute("w:rsidR").value(), "00A1");
    ReplaceSpan(p, 0, 2, "total ");  // now starts with text that ends in a space
    EXPECT_EQ(Runs(p), "[B:total 12,345.67][x]");
    ReplaceSpan(p, 5, 6, "");  // a deletion goes the general way
    EXPECT_EQ(TextOf(p), "total12,345.67x\r");
    ReplaceSpan(p, 0, 5, "a b\t");  // so does text with a tab
    EXPECT_EQ(TextOf(p), "a b\t12,345.67x\r");
    EXPECT_EQ(p.select_nodes(".//w:tab").size(), 1u);
    ReplaceSpan(p, 0, 1, " ");
    EXPECT_STREQ(p.select_node(".//w:t").node().attribute("xml:space").value(), "preserve");
}

TEST(RunEditing, InsertTakesTheFormattingOfTheCharacterBefore) {
    auto f = Parse(kTwoRuns);
    pugi::xml_node p = f->Paragraphs()[0];
    // The character before 6 is the bold space, so "big " becomes a bold run of its own.
    ReplaceSpan(p, 6, 6, "big ");
    EXPECT_EQ(Runs(p), "[B:Hello ][B:big ][world]");
    ReplaceSpan(p, 0, 0, ">");
    EXPECT_EQ(Runs(p), "[B:>][B:Hello ][B:big ][world]");
    ReplaceSpan(p, 16, 16, "\t!");
    EXPECT_EQ(TextOf(p), ">Hello big world\t!\r");
    EXPECT_TRUE(p.last_child().child("w:tab"));
}

TEST(RunEditing, EmptyParagraphTakesTheMarkFormatting) {
    // The mark's rPr holds an insertion, a conflict flag, bold and the equation flag, and only the
    // bold is copied into the new run.
    auto f = Parse(R"(<w:p><w:pPr><w:rPr><w:ins w:id="1"/><x14:conflictDel xmlns:x14="http://schemas.microsoft.com/office/word/2010/wordml"/><w:b/><w:oMath/></w:rPr></w:pPr></w:p>)");
    pugi::xml_node p = f->Paragraphs()[0];
    ReplaceSpan(p, 0, 0, "x");
    EXPECT_EQ(Runs(p), "[B:x]");
    // The mark's revisions, conflicts and equation flag stay with the mark.
    std::string names;
    for (pugi::xml_node c : p.child("w:r").child("w:rPr").children()) names += std::string(c.name()) + " ";
    EXPECT_EQ(names, "w:b ");
    EXPECT_TRUE(p.child("w:pPr").child("w:rPr").child("w:oMath"));
}

TEST(RunEditing, ReplaceStaysInsideHyperlinksAndKeepsFieldCharacters) {
    // The text is "ab" in the hyperlink (0, 1), the field result "3" (2) and "cd" (3, 4), so 1 to
    // 4 removes "b3c".
    auto f = Parse(R"(<w:p><w:hyperlink><w:r><w:t>ab</w:t></w:r></w:hyperlink>
        <w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>
        <w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>3</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>
        <w:r><w:t>cd</w:t></w:r></w:p>)");
    pugi::xml_node p = f->Paragraphs()[0];
    ASSERT_EQ(TextOf(p), "ab3cd\r");
    ReplaceSpan(p, 1, 4, "-");
    EXPECT_EQ(TextOf(p), "a-d\r");
    EXPECT_EQ(p.child("w:hyperlink").select_nodes("w:r").size(), 2u);
    EXPECT_EQ(p.select_nodes(".//w:fldChar").size(), 3u);
    EXPECT_EQ(p.select_nodes(".//w:instrText").size(), 1u);
}

TEST(RunEditing, ReplaceRefusesTheMarkAndSpansOutside) {
    auto f = Parse(kTwoRuns);
    pugi::xml_node p = f->Paragraphs()[0];
    // 5 to 12 takes in the mark at 11, 5 to 4 is reversed, and new text may not hold "\r"; the
    // paragraph stays unchanged.
    EXPECT_THROW(ReplaceSpan(p, 5, 12, ""), std::out_of_range);
    EXPECT_THROW(ReplaceSpan(p, 5, 4, ""), std::out_of_range);
    EXPECT_THROW(ReplaceSpan(p, 0, 1, "a\rb"), std::invalid_argument);
    EXPECT_EQ(TextOf(p), "Hello world\r");
}

TEST(RunEditing, NewElementsUseTheDocumentsPrefix) {
    auto f = Parse("<x:p><x:r><x:t>ab</x:t></x:r></x:p>", "x");
    pugi::xml_node p = f->body.first_child();
    ReplaceSpan(p, 1, 1, "\t");
    EXPECT_EQ(f->BodyXml(), "<x:p><x:r><x:t>a</x:t></x:r><x:r><x:tab/></x:r><x:r><x:t>b</x:t></x:r></x:p>");
}

TEST(RunEditing, EquationsAndDeletedTextAreNeverRewrittenNorSplit) {
    // The text is "ab" in a Word run (0, 1), "xy" in an equation (2, 3) and the deleted "cd" (4,
    // 5).
    auto f = Parse(R"(<w:p><w:r><w:t>ab</w:t></w:r>
        <m:oMath><m:r><m:t>xy</m:t></m:r></m:oMath>
        <w:del w:id="1" w:author="a"><w:r><w:delText>cd</w:delText></w:r></w:del></w:p>)");
    pugi::xml_node p = f->Paragraphs()[0];
    ASSERT_EQ(TextOf(p), "abxycd\r");
    const std::string before = f->BodyXml();
    // 1 to 3 reaches into the equation and 4 to 5 lies in deleted text; both are refused, and the
    // body XML stays as it was.
    EXPECT_THROW(ReplaceSpan(p, 1, 3, ""), std::invalid_argument);
    EXPECT_THROW(ReplaceSpan(p, 4, 5, "z"), std::invalid_argument);
    EXPECT_FALSE(SplitRunsAt(p, 3));  // inside the equation
    EXPECT_EQ(f->BodyXml(), before);
    // Runs of a span reaching into the equation: only the Word runs.
    const auto runs = RunsInSpan(p, 1, 4);
    // 1 to 4 covers "b" and "xy", but only the Word run holding "ab" comes back.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(TextOf(p), "abxycd\r");

    // New text after deleted text is not marked deleted.
    ReplaceSpan(p, 6, 6, "!");
    // 6 is the mark, just after the deleted "cd", and the new "!" must be editable, outside the
    // w:del, which keeps its one run.
    EXPECT_EQ(TextOf(p), "abxycd!\r");
    const ParagraphText t(p);
    EXPECT_TRUE(t.PieceAt(6).Editable());
    EXPECT_EQ(p.child("w:del").select_nodes(".//w:r").size(), 1u);
}
