// Hostile packages: entry names outside the package, parts nested or
// filled past what any document holds, entries that inflate like bombs.

#include <gtest/gtest.h>


#include "automation/AutomationError.h"
#include "automation/embedded/package/EntryName.h"
#include "automation/embedded/package/Package.h"
#include "automation/embedded/package/XmlLimits.h"
#include "automation/embedded/package/ZipWriter.h"
#include "platform/AtomicFile.h"
#include "tests/common/TestSupport.h"
#include "tests/common/ZipEntries.h"

namespace fs = std::filesystem;
using dorvane::testing::EntryNamesOf;
using dorvane::AutomationError;
using namespace dorvane::embedded;

namespace {

// A zip of the entries given, in order, names as they stand.
void WriteDeflatedZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    // ZipWriter hands each piece of output to the lambda, which appends it to the AtomicFile.
    // Commit runs only after Finish, so the committed file already ends with the archive's closing
    // records.
    dorvane::platform::AtomicFile out(file);
    ZipWriter zip([&out](std::string_view piece) { out.Write(piece); });
    for (const auto& [name, bytes] : entries) {
        // Names reach BeginEntry exactly as given, so names like "../x" or "C:\x" land in the
        // archive for the tests to meet.
        zip.BeginEntry(name);
        zip.Write(bytes);
        zip.EndEntry();
    }
    zip.Finish();
    out.Commit();
}

// Wraps one text node in `depth` elements named `name`. For example, Nested("a", 2) gives
// "<a><a>text</a></a>", whose element depth is 2.
std::string Nested(const std::string& name, std::size_t depth) {
    std::string xml;
    for (std::size_t i = 0; i < depth; ++i) xml += "<" + name + ">";
    xml += "text";
    for (std::size_t i = 0; i < depth; ++i) xml += "</" + name + ">";
    return xml;
}

// Returns the message of the AutomationError the call throws. If nothing is thrown it returns
// "(nothing thrown)", so the message checks fail and show it. Exceptions of any other type
// propagate.
std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AutomationError& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

}  // namespace

TEST(EntryNames, PathsOutsideThePackageAreNoPartNames) {
    // Every one of these is refused: parent steps, absolute paths with either kind of slash, drive
    // letters with or without a separator, a name ending in "..", and the empty name.
    for (const char* name : {"../x.xml", "a/../../x.xml", "/tmp/x.xml", "\\tmp\\x.xml", "..\\..\\x.xml",
                             "C:\\x.xml", "c:x.xml", "word/..", ""})
        EXPECT_FALSE(PartNameOfEntry(name)) << name;
    // Backslashes become slashes. A segment that merely contains ".." is not a parent step, so
    // "..media" and "x..png" are kept.
    EXPECT_EQ(PartNameOfEntry("xl\\worksheets\\sheet1.xml"), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(PartNameOfEntry("word/..media/x..png"), "word/..media/x..png");
    EXPECT_EQ(PartNameOfEntry("[Content_Types].xml"), "[Content_Types].xml");
}

// Entries named "../../x", "/tmp/x", "..\..\x" or "C:\x" are left out of
// the package, so no output carries them on; names with backslashes are
// kept with slashes.
TEST(EntryNames, EscapingEntriesAreDroppedAndNeverWritten) {
    dorvane::testing::TempDir dir;
    WriteDeflatedZip(dir / "in.docx", {{"[Content_Types].xml", "<Types/>"},
                               {"../../../tmp/marker.txt", "1"},
                               {"/tmp/marker.txt", "2"},
                               {"..\\..\\marker.txt", "3"},
                               {"D:\\marker.txt", "4"},
                               {"word\\document.xml", "<document/>"}});
    // Open drops the four escaping entries instead of failing, and DroppedEntries lists them in
    // archive order.
    auto package = Package::Open(dir / "in.docx", "Documents.Open");
    EXPECT_EQ(package->PartNames(), (std::vector<std::string>{"[Content_Types].xml", "word/document.xml"}));
    EXPECT_EQ(package->DroppedEntries(), (std::vector<std::string>{"../../../tmp/marker.txt", "/tmp/marker.txt",
                                                                  "..\\..\\marker.txt", "D:\\marker.txt"}));
    EXPECT_STREQ(package->Xml("word/document.xml").document_element().name(), "document");
    package->SaveAs(dir / "out.docx");
    EXPECT_EQ(EntryNamesOf(dir / "out.docx"), (std::vector<std::string>{"[Content_Types].xml", "word/document.xml"}));
}

TEST(XmlLimits, NestingPastTheLimitIsRefusedNamingFileAndPart) {
    dorvane::testing::TempDir dir;
    // deep.xml is one level past kMaxXmlDepth and fine.xml is exactly at it, so the limit is
    // checked from both sides.
    WriteDeflatedZip(dir / "deep.docx", {{"[Content_Types].xml", "<Types/>"},
                                 {"word/deep.xml", Nested("a", kMaxXmlDepth + 1)},
                                 {"word/fine.xml", Nested("a", kMaxXmlDepth)}});
    // Open succeeds here; the depth is only checked when Xml is asked for the part.
    auto package = Package::Open(dir / "deep.docx", "Documents.Open");
    const std::string message = MessageOf([&] { package->Xml("word/deep.xml"); });
    EXPECT_NE(message.find("deep.docx"), std::string::npos) << message;
    EXPECT_NE(message.find("word/deep.xml"), std::string::npos) << message;
    // The message carries the file name, the part name and the refusal's own wording.
    EXPECT_NE(message.find("嵌套"), std::string::npos) << message;
    EXPECT_NO_THROW(package->Xml("word/fine.xml"));
    // The refused part is still written as it was read.
    package->SaveAs(dir / "out.docx");
    // RawPart gives back the bytes unchanged, so the part refused by Xml was still carried through
    // SaveAs whole.
    EXPECT_EQ(Package::Open(dir / "out.docx", "Documents.Open")->RawPart("word/deep.xml"),
              Nested("a", kMaxXmlDepth + 1));
}

TEST(XmlLimits, DepthIsCountedOverElementsOnly) {
    pugi::xml_document doc;
    // The declaration and comments add no depth. Three nested "a" elements are therefore not
    // deeper than 3, but are deeper than 2.
    ASSERT_TRUE(doc.load_string(("<?xml version=\"1.0\"?><!--c-->" + Nested("a", 3) + "<!--d-->").c_str()));
    EXPECT_FALSE(DeeperThan(doc, 3));
    EXPECT_TRUE(DeeperThan(doc, 2));
    // Depth is the longest chain of elements, not their number. Five elements here, but the
    // deepest path a/c/d is 3.
    ASSERT_TRUE(doc.load_string("<a><b/>text<c><d/></c><e/></a>"));
    EXPECT_FALSE(DeeperThan(doc, 3));
    EXPECT_TRUE(DeeperThan(doc, 2));
    // Works on the raw text without parsing. Only "<a" and "<b" count, not the declaration or the
    // comment, which gives 2.
    EXPECT_EQ(CountElementStarts("<?xml version=\"1.0\"?><a><!--x--><b/>t</a>"), 2u);
}

// Millions of empty paragraphs deflate to a few kilobytes: such a part is
// refused before its tree is built.
TEST(XmlLimits, APartOfMillionsOfElementsIsRefusedBeforeItIsParsed) {
    dorvane::testing::TempDir dir;
    std::string paragraphs;
    // Each "<p/>" takes 4 bytes; the 16 extra cover "<b>" and "</b>".
    paragraphs.reserve(kMaxXmlElements * 4 + 16);
    paragraphs += "<b>";
    // kMaxXmlElements paragraphs plus the outer "<b>" make one element more than the limit.
    for (std::size_t i = 0; i < kMaxXmlElements; ++i) paragraphs += "<p/>";
    paragraphs += "</b>";
    WriteDeflatedZip(dir / "many.docx", {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", paragraphs}});
    // Open succeeds; the refusal comes from Xml, before any tree is built.
    auto package = Package::Open(dir / "many.docx", "Documents.Open");
    const std::string message = MessageOf([&] { package->Xml("word/document.xml"); });
    EXPECT_NE(message.find("many.docx"), std::string::npos) << message;
    EXPECT_NE(message.find("word/document.xml"), std::string::npos) << message;
    EXPECT_NE(message.find("元素太多"), std::string::npos) << message;
}

// Plain text deflates at most a few dozen times; an entry that inflates
// far past its size plus a fixed allowance is refused as it inflates.
TEST(XmlLimits, AnEntryInflatingFarPastItsSizeIsRefused) {
    dorvane::testing::TempDir dir;
    // kInflateAllowance plus 8 MiB of spaces deflates to a small entry, so the inflated size is
    // far past the entry's size plus the allowance.
    const std::string bomb = "<a>" + std::string(kInflateAllowance + (std::size_t{8} << 20), ' ') + "</a>";
    WriteDeflatedZip(dir / "bomb.docx", {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", bomb}});
    // Unlike the depth and element limits, this refusal comes from Open itself, while the entry is
    // inflated.
    const std::string message = MessageOf([&] { Package::Open(dir / "bomb.docx", "Documents.Open"); });
    EXPECT_NE(message.find("bomb.docx"), std::string::npos) << message;
    EXPECT_NE(message.find("word/document.xml"), std::string::npos) << message;
}
