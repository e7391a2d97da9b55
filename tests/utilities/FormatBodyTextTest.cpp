/*
 * Runs FormatBodyText on generated and corpus .docx files and checks the count it returns, what it
 * reports through RecordingPort, and, usually after saving and reopening, the paragraph and font
 * properties. BodyFixture mixes paragraphs that are left, centred, right and justified, all with a
 * 36 pt indent, plus a table. The expectations require only paragraphs outside tables that are not
 * centred to be changed, with every one of them losing its left indent. The tests also cover
 * settings left at "不变" or typed outside the lists, a number field that does not parse, automatic
 * web spacing, and real Chinese prose.
 */
#include <gtest/gtest.h>

#include "formatting/FormatRunState.h"
#include "formatting/FormatSettings.h"
#include "tests/common/TestSupport.h"
#include "tests/utilities/DocxFixture.h"
#include "tests/utilities/RecordingPort.h"
#include "tests/utilities/WordSession.h"
#include "utilities/FormatBodyText.h"

namespace dorvane::testing {
namespace {

using formatting::FormatSettings;
using utilities::FormatBodyText;

// 720 twips is 36 pt, which is the LeftIndent the tests expect on paragraphs that stay untouched.
const std::string kIndented = "<w:ind w:left=\"720\"/>";
// Every aligned paragraph also carries the same indent, so a reset to zero shows on exactly the
// paragraphs that were formatted.
std::string Aligned(const std::string& jc) { return "<w:jc w:val=\"" + jc + "\"/>" + kIndented; }

// Left, centred, right and justified paragraphs, each indented 36 pt, an
// indented paragraph inside a table and the empty paragraph after it.
std::string BodyFixture() {
    return Para("左对齐正文 2019", Aligned("left")) + Para("居中标题", Aligned("center")) +
           Para("右对齐正文 2020", Aligned("right")) + Para("两端对齐正文", Aligned("both")) +
           Table(1, {Row({Cell(Para("表内文字", kIndented))})});
}

// The first paragraph whose text begins with `start`.
word::Ref<word::Paragraph> FindParagraph(word::Document& document, const std::string& start) {
    // Scans paragraphs linearly from 1. rfind(start, 0)==0 is a prefix test. On a miss it records
    // a non-fatal failure and returns null.
    auto paragraphs = document.Paragraphs();
    for (int i = 1; i <= paragraphs->Count(); ++i) {
        auto paragraph = paragraphs->Item(i);
        if (paragraph->Range()->Text().rfind(start, 0) == 0) return paragraph;
    }
    ADD_FAILURE() << "no paragraph begins with " << start;
    return nullptr;
}

TEST(FormatBodyText, LaysOutParagraphsOutsideTablesThatAreNotCentred) {
    TempDir dir;
    WriteDocx(dir / "body.docx", BodyFixture());
    WordSession session(dir / "body.docx");
    FormatSettings settings;
    // Going by the expectations below: Combo19 sets line spacing in lines, Combo16 the first-line
    // indent in characters, Combo15 and Combo20 the space before and after in lines, Combo18 the
    // Far East font, Combo14 the other font, and Combo17 the size.
    settings.Combo19 = "1.5";
    settings.Combo16 = "2.0";
    settings.Combo15 = "0.5";
    settings.Combo20 = "0.8";  // typed, not in the list
    settings.Combo18 = "仿宋_GB2312";
    settings.Combo14 = "Arial Narrow";
    settings.Combo17 = "小四";
    RecordingPort port;

    // Four formatted paragraphs: left, right and justified, plus the empty paragraph that Table
    // appends after the table. The centred title and the cell paragraph are skipped.
    EXPECT_EQ(FormatBodyText(*session.word, settings, port), 4);
    // Screen updating is hidden around the work, and the completion message comes before it is
    // shown again.
    EXPECT_EQ(port.events, (std::vector<std::string>{"hide", "message", "show"}));
    EXPECT_EQ(port.messages, std::vector<std::string>{"完成！"});

    // Reopening checks what was written to the file, not only the live object state.
    WordSession saved = session.SaveAndReopen(dir / "saved.docx");
    for (const char* start : {"左对齐", "右对齐", "两端对齐"}) {
        auto paragraph = FindParagraph(*saved.document, start);
        ASSERT_TRUE(paragraph);
        auto format = paragraph->Format();
        EXPECT_DOUBLE_EQ(format->LeftIndent(), 0) << start;
        EXPECT_NEAR(format->CharacterUnitFirstLineIndent(), 2, 1e-6) << start;
        // LineSpacing reports points, so 1.5 lines is converted through the same application
        // before comparing.
        EXPECT_NEAR(format->LineSpacing(), saved.word->LinesToPoints(1.5), 1e-6) << start;
        EXPECT_NEAR(format->LineUnitBefore(), 0.5, 1e-6) << start;
        // The typed 0.8 is checked with a wider tolerance than the listed values.
        EXPECT_NEAR(format->LineUnitAfter(), 0.8, 1e-2) << start;
        auto font = paragraph->Range()->Font();
        EXPECT_EQ(font->Name(), "Arial Narrow") << start;
        EXPECT_EQ(font->NameFarEast(), "仿宋_GB2312") << start;
        // "小四" is expected to become 12 pt.
        EXPECT_DOUBLE_EQ(font->Size(), 12) << start;
    }
    for (const char* start : {"居中标题", "表内文字"}) {
        auto paragraph = FindParagraph(*saved.document, start);
        ASSERT_TRUE(paragraph);
        // Their indent stays at 36 and their font differs from the one applied, which shows they
        // were not touched.
        EXPECT_DOUBLE_EQ(paragraph->Format()->LeftIndent(), 36) << start;
        EXPECT_NE(paragraph->Range()->Font()->Size(), 12) << start;
        EXPECT_NE(paragraph->Range()->Font()->Name(), "Arial Narrow") << start;
    }
}

// With every field at "不变" the left indent still goes to zero; a typed
// font or size that the lists do not offer changes nothing.
TEST(FormatBodyText, UnchangedAndUnknownEntriesOnlyResetTheLeftIndent) {
    TempDir dir;
    WriteDocx(dir / "body.docx", BodyFixture());
    // Each pass opens the unsaved fixture afresh, so the first pass's changes do not carry into
    // the second. Both passes expect the same count and an unchanged font.
    for (bool typed : {false, true}) {
        WordSession session(dir / "body.docx");
        auto before = FindParagraph(*session.document, "左对齐")->Range()->Font();
        std::string name = before->Name();
        double size = before->Size();
        FormatSettings settings;
        if (typed) {
            settings.Combo18 = "黑体";
            settings.Combo14 = "Arial";
            settings.Combo17 = "小三";
        }
        RecordingPort port;
        EXPECT_EQ(FormatBodyText(*session.word, settings, port), 4);
        EXPECT_EQ(port.messages, std::vector<std::string>{"完成！"});
        auto paragraph = FindParagraph(*session.document, "左对齐");
        EXPECT_DOUBLE_EQ(paragraph->Format()->LeftIndent(), 0);
        EXPECT_EQ(paragraph->Range()->Font()->Name(), name);
        EXPECT_EQ(paragraph->Range()->Font()->Size(), size);
    }
}

TEST(FormatBodyText, ADocumentWithOnlyCentredTextAndTablesIsDoneAtOnce) {
    TempDir dir;
    std::string table = Table(1, {Row({Cell(Para("表内", kIndented))})});
    // Cuts off the trailing empty paragraph that Table appends. The only paragraph after the table
    // is then the centred one, so nothing qualifies and the count is 0.
    table.resize(table.rfind("<w:p/>"));  // the paragraph after the table is centred too
    WriteDocx(dir / "none.docx", Para("标题", Aligned("center")) + table + Para("", Aligned("center")));
    WordSession session(dir / "none.docx");
    RecordingPort port;
    // Even with nothing to format, the completion message is still sent.
    EXPECT_EQ(FormatBodyText(*session.word, FormatSettings(), port), 0);
    EXPECT_EQ(port.messages, std::vector<std::string>{"完成！"});
}

// A number field holding no number stops the operation before the
// document is touched.
TEST(FormatBodyText, ANumberFieldWithoutANumberStopsBeforeAnyChange) {
    TempDir dir;
    WriteDocx(dir / "body.docx", BodyFixture());
    WordSession session(dir / "body.docx");
    FormatSettings settings;
    // "半行" does not parse as a number, so the call throws. No message is sent and the indent is
    // still 36, which shows nothing ran.
    settings.Combo20 = "半行";
    RecordingPort port;
    EXPECT_THROW(FormatBodyText(*session.word, settings, port), formatting::NumberFieldError);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_DOUBLE_EQ(FindParagraph(*session.document, "左对齐")->Format()->LeftIndent(), 36);
}

// Text pasted from a web page carries automatic spacing before and after;
// spacing chosen in lines turns it off, or the automatic spacing would
// still be what shows.
TEST(FormatBodyText, SpacingInLinesTurnsAutomaticSpacingOff) {
    TempDir dir;
    const std::string automatic =
        "<w:spacing w:before=\"100\" w:beforeAutospacing=\"1\" w:after=\"100\" w:afterAutospacing=\"1\"/>";
    WriteDocx(dir / "web.docx", Para("网页正文一", automatic) + Para("网页正文二", automatic) +
                                    Para("只改段前", automatic));
    WordSession session(dir / "web.docx");
    ASSERT_TRUE(FindParagraph(*session.document, "网页正文一")->Format()->SpaceBeforeAuto());
    FormatSettings settings;
    settings.Combo15 = "0.5";
    settings.Combo20 = "0";
    RecordingPort port;
    // Three paragraphs, none centred and none in a table, so all three are counted.
    EXPECT_EQ(FormatBodyText(*session.word, settings, port), 3);

    WordSession saved = session.SaveAndReopen(dir / "saved.docx");
    for (const char* start : {"网页正文一", "网页正文二"}) {
        auto format = FindParagraph(*saved.document, start)->Format();
        EXPECT_FALSE(format->SpaceBeforeAuto()) << start;
        EXPECT_FALSE(format->SpaceAfterAuto()) << start;
        EXPECT_NEAR(format->LineUnitBefore(), 0.5, 1e-6) << start;
        EXPECT_NEAR(format->LineUnitAfter(), 0, 1e-6) << start;
    }

    // Only the space before set: the automatic space after stays.
    WordSession again(dir / "web.docx");
    settings.Combo20 = "不变";
    FormatBodyText(*again.word, settings, port);
    auto format = FindParagraph(*again.document, "只改段前")->Format();
    EXPECT_FALSE(format->SpaceBeforeAuto());
    EXPECT_TRUE(format->SpaceAfterAuto());
}

// Long Chinese prose: the text font stays on the Chinese characters while
// the number font goes to digits and Latin letters.
TEST(FormatBodyText, TextAndNumberFontsOnChineseProse) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "docx/oxsdk_columns1_cjk.docx");
    TempDir dir;
    WordSession session(file);
    FormatSettings settings;
    settings.Combo18 = "宋体";
    settings.Combo14 = "Times New Roman";
    settings.Combo17 = "五号";
    RecordingPort port;
    int formatted = FormatBodyText(*session.word, settings, port);
    EXPECT_GT(formatted, 0);

    WordSession saved = session.SaveAndReopen(dir / "prose.docx");
    auto paragraphs = saved.document->Paragraphs();
    int checked = 0;
    for (int i = 1; i <= paragraphs->Count(); ++i) {
        auto paragraph = paragraphs->Item(i);
        if (paragraph->Format()->Alignment() == word::wdAlignParagraphCenter) continue;
        // Skips centred paragraphs and paragraphs whose text is under four bytes, such as empty
        // ones holding only the paragraph mark.
        if (paragraph->Range()->Text().size() < 4) continue;
        auto font = paragraph->Range()->Font();
        EXPECT_EQ(font->Name(), "Times New Roman") << i;
        EXPECT_EQ(font->NameFarEast(), "宋体") << i;
        // "五号" is expected to become 10.5 pt.
        EXPECT_DOUBLE_EQ(font->Size(), 10.5) << i;
        EXPECT_DOUBLE_EQ(paragraph->Format()->LeftIndent(), 0) << i;
        ++checked;
    }
    // Makes sure at least one paragraph was actually checked, so the loop cannot pass without
    // testing anything.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace dorvane::testing
