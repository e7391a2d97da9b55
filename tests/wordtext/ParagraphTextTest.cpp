/*
 * Checks how ParagraphText reads one w:p element into the text Word's Range.Text shows. Its pieces
 * map each UTF-16 position back to an XML node, a kind, and whether that position may be edited.
 * The tests cover special characters, wrappers, tracked changes, field codes, equations, objects,
 * namespace matching, marks and UTF-16 offsets. They also check that PlainParagraphText, the
 * cheaper reading, either agrees with the full one or declines.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
#include "automation/embedded/wordtext/ParagraphText.h"

using namespace dorvane::wordtext;
using namespace dorvane::wordtext::testing;

TEST(ParagraphText, ReadsRunsAndSpecialCharactersLikeRangeText) {
    auto f = Parse(R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr>
        <w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r>
        <w:r><w:br/><w:t>c</w:t><w:br w:type="page"/><w:br w:type="column"/></w:r>
        <w:r><w:cr/><w:noBreakHyphen/><w:softHyphen/><w:sym w:font="Symbol" w:char="F0B7"/></w:r></w:p>)");
    const ParagraphText t(f->Paragraphs()[0]);
    // There are twelve positions: a, the tab, b, the line break, c, the page and column breaks,
    // the cr, both hyphens, the symbol's w:char code point and the mark. ContentLength leaves out
    // the mark.
    EXPECT_EQ(t.Text(), "a\tb\vc\f\x0E\v\x1E\x1F\uF0B7\r");
    EXPECT_EQ(t.Length(), 12u);
    EXPECT_EQ(t.ContentLength(), 11u);
    EXPECT_EQ(t.Mark(), MarkKind::Paragraph);
    EXPECT_EQ(t.PieceAt(1).kind, PieceKind::Tab);
    // Position 5 is the page break that follows "c".
    EXPECT_EQ(t.PieceAt(5).kind, PieceKind::PageBreak);
    EXPECT_EQ(t.PieceAt(11).kind, PieceKind::Mark);
}

TEST(ParagraphText, IncludesWrappedRunsAndDeletedTextButNotFieldCodes) {
    auto f = Parse(R"(<w:p>
        <w:hyperlink r:id="x" xmlns:r="urn:r"><w:r><w:t>link </w:t></w:r></w:hyperlink>
        <w:ins w:id="1"><w:r><w:t>new </w:t></w:r></w:ins>
        <w:del w:id="2"><w:r><w:delText>old </w:delText></w:r></w:del>
        <w:smartTag w:uri="u" w:element="e"><w:r><w:t>tag </w:t></w:r></w:smartTag>
        <w:sdt><w:sdtPr><w:alias w:val="x"/></w:sdtPr><w:sdtContent><w:r><w:t>sdt </w:t></w:r></w:sdtContent></w:sdt>
        <w:fldSimple w:instr=" PAGE "><w:r><w:t>7</w:t></w:r></w:fldSimple>
        <w:r><w:fldChar w:fldCharType="begin"/></w:r>
        <w:r><w:instrText> IF </w:instrText></w:r>
        <w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>MERGEFIELD a</w:instrText></w:r>
        <w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>hidden</w:t></w:r>
        <w:r><w:fldChar w:fldCharType="end"/></w:r>
        <w:r><w:fldChar w:fldCharType="separate"/></w:r>
        <w:r><w:t>shown</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>
        <w:r><w:t xml:space="preserve"> end</w:t></w:r>
        <w:r><w:ruby><w:rt><w:r><w:t>hàn</w:t></w:r></w:rt><w:rubyBase><w:r><w:t>汉</w:t></w:r></w:rubyBase></w:ruby></w:r></w:p>)");
    // The nested MERGEFIELD lies in the IF's code, so its result "hidden" is skipped along with
    // that code, and only "shown" is read. Of the ruby, only the base is read, not the rt text.
    EXPECT_EQ(TextOf(f->Paragraphs()[0]), "link new old tag sdt 7shown end汉\r");
}

TEST(ParagraphText, TrackedDeletionsReadAsWordShowsThemAndAreNotEditable) {
    // A deleted word, a moved-away word, and a deleted field whose code is
    // deleted too: its result shows, its code does not.
    auto f = Parse(R"(<w:p><w:r><w:t xml:space="preserve">年末 </w:t></w:r>
        <w:del w:id="1" w:author="a"><w:r><w:delText xml:space="preserve">1234.5 </w:delText></w:r></w:del>
        <w:ins w:id="2" w:author="a"><w:r><w:t xml:space="preserve">2345.6 </w:t></w:r></w:ins>
        <w:moveFrom w:id="3" w:author="a"><w:r><w:t>旧</w:t></w:r></w:moveFrom>
        <w:del w:id="4" w:author="a"><w:r><w:fldChar w:fldCharType="begin"/></w:r>
          <w:r><w:delInstrText> PAGE </w:delInstrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>
          <w:r><w:delText>9</w:delText></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:del></w:p>)");
    const ParagraphText t(f->Paragraphs()[0]);
    // "年末 " fills 0-2 and the deleted "1234.5 " fills 3-9. The inserted text fills 10-16, the
    // moved-away character is 17, and the deleted field's result is 18.
    EXPECT_EQ(t.Text(), "年末 1234.5 2345.6 旧9\r");
    EXPECT_TRUE(t.PieceAt(0).Editable());
    EXPECT_TRUE(t.PieceAt(3).deleted);
    EXPECT_FALSE(t.PieceAt(3).Editable());
    EXPECT_TRUE(t.PieceAt(10).Editable());  // inserted text may be rewritten
    EXPECT_FALSE(t.PieceAt(17).Editable());  // moved away
    EXPECT_FALSE(t.PieceAt(18).Editable());  // the deleted field's result
    // The range 10 to 17 holds only inserted text. The range 2 to 4 reaches the deleted position
    // 3.
    EXPECT_TRUE(t.EditableSpan(10, 17));
    EXPECT_FALSE(t.EditableSpan(2, 4));
}

TEST(ParagraphText, EquationsGiveTheirCharactersAndAreNotEditable) {
    auto f = Parse(R"(<w:p><w:r><w:t xml:space="preserve">其中 </w:t></w:r>
        <m:oMath><m:f><m:fPr><m:ctrlPr><w:rPr><w:i/></w:rPr></m:ctrlPr></m:fPr>
          <m:num><m:r><m:t>a</m:t></m:r></m:num><m:den><m:r><w:rPr><w:rFonts w:ascii="Cambria Math"/></w:rPr><m:t>1234</m:t></m:r></m:den></m:f>
          <w:del w:id="1" w:author="a"><m:r><m:t>+b</m:t></m:r></w:del></m:oMath>
        <w:r><w:t>，</w:t></w:r></w:p>
        <w:p><m:oMathPara><m:oMathParaPr><m:jc m:val="center"/></m:oMathParaPr>
          <m:oMath><m:sSup><m:e><m:r><m:t>x</m:t></m:r></m:e><m:sup><m:r><m:t>2</m:t></m:r></m:sup></m:sSup></m:oMath></m:oMathPara></w:p>
        <w:p><m:oMath><m:f><m:num/><m:den/></m:f></m:oMath></w:p>)");
    const auto paragraphs = f->Paragraphs();
    const ParagraphText inLine(paragraphs[0]);
    // After "其中 " the equation starts at 3. "a1234" fills 3-7, the deleted "+b" fills 8-9, and the
    // full-width comma is at 10.
    EXPECT_EQ(inLine.Text(), "其中 a1234+b，\r");
    EXPECT_EQ(inLine.PieceAt(3).kind, PieceKind::Math);
    EXPECT_FALSE(inLine.PieceAt(3).Editable());
    // A math piece points at the m:oMath element rather than at a run.
    EXPECT_EQ(inLine.PieceAt(3).run.name(), std::string("m:oMath"));
    EXPECT_FALSE(inLine.PieceAt(9).Editable());  // deleted inside the equation
    EXPECT_TRUE(inLine.PieceAt(10).Editable());
    // Inside m:oMathPara, the base and the superscript read as plain characters.
    EXPECT_EQ(TextOf(paragraphs[1]), "x2\r");
    // Empty placeholders only: the equation still shows, as one character.
    EXPECT_EQ(TextOf(paragraphs[2]), "\x01\r");
}

TEST(ParagraphText, CountsObjectsOnceAndSkipsTheirTextBoxes) {
    auto f = Parse(R"(<w:p><w:r><w:t>x</w:t></w:r>
        <w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><w:txbxContent><w:p><w:r><w:t>box</w:t></w:r></w:p></w:txbxContent></w:drawing></mc:Choice>
        <mc:Fallback><w:pict/></mc:Fallback></mc:AlternateContent></w:r>
        <w:r><w:drawing/><w:footnoteReference w:id="1"/></w:r></w:p>)");
    const ParagraphText t(f->Paragraphs()[0]);
    // The object counts once for mc:Choice, and the Fallback pict adds nothing. The text box
    // paragraph inside the drawing is not read, while the bare drawing and the footnote reference
    // add one character each.
    EXPECT_EQ(t.Text(), "x\x01\x01\x02\r");
    EXPECT_EQ(t.PieceAt(1).kind, PieceKind::Object);
}

TEST(ParagraphText, MatchesTheNamespaceNotThePrefix) {
    auto other = Parse("<ns0:p><ns0:r><ns0:t>abc</ns0:t><ns0:tab/></ns0:r></ns0:p>", "ns0");
    // The namespace URI decides, so both the ns0 prefix and the default namespace read as Word.
    EXPECT_EQ(TextOf(other->body.first_child()), "abc\t\r");
    auto bare = Parse("<p><r><t>abc</t></r></p>", "");
    EXPECT_EQ(TextOf(bare->body.first_child()), "abc\r");
    // The right local names in a foreign namespace are not Word's.
    auto foreign = Parse(R"(<w:p><x:r xmlns:x="urn:other"><x:t>no</x:t></x:r><w:r><w:t>yes</w:t></w:r></w:p>)");
    EXPECT_EQ(TextOf(foreign->body.first_child()), "yes\r");
}

TEST(ParagraphText, MarksSectionBreaksAndCellEnds) {
    auto f = Parse(R"(<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>one</w:t></w:r></w:p>
        <w:tbl><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p><w:p/></w:tc></w:tr></w:tbl><w:p/>)");
    const auto all = f->AllParagraphs();
    const ParagraphText section(all[0]);
    // A paragraph with a sectPr in its properties ends with \f in place of \r.
    EXPECT_EQ(section.Text(), "one\f");
    EXPECT_TRUE(section.HasSectionBreak());
    EXPECT_EQ(ParagraphText(all[1]).Mark(), MarkKind::Paragraph);
    // Only the cell's last paragraph gets the end-of-cell mark, yet its text still ends with \r.
    EXPECT_EQ(ParagraphText(all[2]).Mark(), MarkKind::EndOfCell);
    EXPECT_EQ(ParagraphText(all[2]).Text(), "\r");
    EXPECT_EQ(ParagraphText(all[3]).Mark(), MarkKind::Paragraph);
}

TEST(ParagraphText, MapsUtf16PositionsToNodes) {
    auto f = Parse(R"(<w:p><w:r><w:t>合计</w:t></w:r><w:r><w:t>a&#x1F600;b</w:t></w:r></w:p>)");
    const ParagraphText t(f->Paragraphs()[0]);
    ASSERT_EQ(t.Length(), 7u);  // 合 计 a pair b mark
    // Position 1, the second character of the first run, maps to that run's w:t element.
    EXPECT_EQ(t.PieceAt(1).node, f->Paragraphs()[0].first_child().first_child());
    EXPECT_EQ(t.PieceAt(2).start, 2u);
    // Position 4, the second half of the pair, belongs to the same piece that starts at 2 with
    // "a".
    EXPECT_EQ(t.PieceAt(4).start, 2u);
    // The two characters before position 2 take three UTF-8 bytes each, so position 2 falls at
    // byte 6.
    EXPECT_EQ(t.Utf8Offset(2), 6u);
    // Positions 2 to 5 are "a" and the pair, whose character takes four UTF-8 bytes.
    EXPECT_EQ(t.Slice(2, 5), "a\xF0\x9F\x98\x80");
    EXPECT_EQ(t.Slice(5, 7), "b\r");
    EXPECT_THROW(t.PieceAt(7), std::out_of_range);
    // The length is 7, so position 7 is out of range, and the body element is not a paragraph.
    EXPECT_THROW(ParagraphText(f->body), std::invalid_argument);
}

// The cheap reading used by searches must give exactly the text of the
// full one, or decline.
TEST(ParagraphText, PlainReadingAgreesWithTheFullTextOrDeclines) {
    auto f = Parse(R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:bookmarkStart w:id="0" w:name="a"/>
        <w:r><w:rPr><w:b/></w:rPr><w:t>12</w:t></w:r><w:proofErr w:type="spellStart"/><w:r><w:t xml:space="preserve">34 </w:t><w:lastRenderedPageBreak/><w:t>合计</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p>
        <w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>end</w:t></w:r></w:p>
        <w:tbl><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr></w:tbl>
        <w:p><w:r><w:t>a</w:t><w:tab/></w:r></w:p>
        <w:p><w:hyperlink><w:r><w:t>x</w:t></w:r></w:hyperlink></w:p>
        <w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r></w:p>
        <w:p><x:r xmlns:x="urn:other"><x:t>no</x:t></x:r></w:p>
        <w:p><w:del w:id="1"><w:r><w:delText>old</w:delText></w:r></w:del></w:p>)");
    const auto all = f->AllParagraphs();
    ASSERT_EQ(all.size(), 9u);
    std::vector<bool> plain;
    for (pugi::xml_node p : all) {
        // Seeding the output with "stale" shows that a plain reading replaces it rather than
        // appending to it.
        std::string text = "stale";
        MarkKind mark = MarkKind::Paragraph;
        const bool isPlain = PlainParagraphText(p, text, mark);
        plain.push_back(isPlain);
        if (!isPlain) continue;
        const ParagraphText full(p);
        EXPECT_EQ(text, full.Text());
        EXPECT_EQ(mark, full.Mark());
    }
    // Bookmarks, proofing marks, a rendered page break, bold properties, a section break and cell
    // paragraphs still read plainly. A tab, a hyperlink, a field, a foreign-namespace run or a
    // deletion makes it decline.
    EXPECT_EQ(plain, (std::vector<bool>{true, true, true, true, false, false, false, false, false}));
    std::string text;
    MarkKind mark = MarkKind::Paragraph;
    ASSERT_TRUE(PlainParagraphText(all[0], text, mark));
    // The rendered page break adds no character.
    EXPECT_EQ(text, "1234 合计\r");
    ASSERT_TRUE(PlainParagraphText(all[3], text, mark));
    // The second cell paragraph is the cell's last, so its mark is the end-of-cell one.
    EXPECT_EQ(mark, MarkKind::EndOfCell);
}
