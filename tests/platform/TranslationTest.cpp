// The substitution of message arguments, and the messages of a process
// that has not chosen a language.

#include <gtest/gtest.h>

#include "platform/Translation.h"

namespace dorvane::platform {
namespace {

TEST(Translation, ArgumentsGoWhereTheTextNamesThem) {
    EXPECT_EQ(Substitute("{1} documents: {2} written", {"3", "2"}), "3 documents: 2 written");
    // A translation may put them in another order, or use one twice.
    EXPECT_EQ(Substitute("{2} 中没有工作表 {1}（{2}）", {"数据", "a.xlsx"}), "a.xlsx 中没有工作表 数据（a.xlsx）");
    // Braces that name no argument stay as they are, "{{" is one brace,
    // and an argument's own braces are not read again.
    EXPECT_EQ(Substitute("{0} {3} {x} {} {{1} {1}", {"{2}", "b"}), "{0} {3} {x} {} {1} {2}");
    EXPECT_EQ(Substitute("ends with {", {}), "ends with {");
}

TEST(Translation, WithoutACatalogueTheEnglishTextIsShown) {
    // The tests never bind the tools' catalogue: the sources' text comes back.
    EXPECT_STREQ(Tr("no input document given"), "no input document given");
    EXPECT_EQ(Tr("{1} is given twice", {"-o"}), "-o is given twice");
    EXPECT_EQ(TrPlural("{1} document", "{1} documents", 1, {"1"}), "1 document");
    EXPECT_EQ(TrPlural("{1} document", "{1} documents", 0, {"0"}), "0 documents");
    EXPECT_FALSE(ChineseMessages());
}

}  // namespace
}  // namespace dorvane::platform
