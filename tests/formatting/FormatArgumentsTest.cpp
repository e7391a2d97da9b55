// The batch formatter's command line, parsed as a library function.

#include <gtest/gtest.h>

#include <map>

#include "tools/format/DocumentOperations.h"
#include "tools/format/FormatArguments.h"
#include "tools/format/NamedOptions.h"
#include "formatting/FieldDescriptions.h"
#include "formatting/LinePreviewTable.h"

namespace dorvane::tools {
namespace {

// The vector is taken by value so that brace lists in the tests bind to it directly.
FormatArguments Parse(std::vector<std::string> args) { return ParseFormatArguments(args); }

// This returns the UsageError text, or "(accepted)" when parsing succeeds. A list of arguments
// that is wrongly accepted then fails the substring check instead of throwing.
std::string UsageMessage(std::vector<std::string> args) {
    try {
        Parse(std::move(args));
    } catch (const UsageError& e) {
        return e.what();
    }
    return "(accepted)";
}

// Given only an input and -o, one operation, "--tables", is chosen. The settings equal a
// default-constructed FormatSettings, and no single table is selected.
TEST(FormatArguments, DefaultsToTheTableRunWithOpeningOptions) {
    auto a = Parse({"in.docx", "-o", "out.docx"});
    EXPECT_EQ(a.inputs, std::vector<std::string>{"in.docx"});
    EXPECT_EQ(a.output, "out.docx");
    ASSERT_EQ(a.operations.size(), 1u);
    EXPECT_EQ(a.operations[0]->flag, "--tables");
    EXPECT_EQ(a.settings, formatting::FormatSettings());
    EXPECT_FALSE(a.table);
}

// Combo8 is set twice and the later value, 0.75, wins. Both "--set X" and "--set=X" forms are
// accepted. The value is split at the first '=', so "Combo13=a=b" yields "a=b", and an empty
// LineStyle2 value is allowed.
TEST(FormatArguments, SetsApplyInOrderAndTakeAnyListText) {
    auto a = Parse({"--set", "Combo8=0.60", "--set=Combo11=数字居右,其他居中", "--set",
                    "Combo8=0.75", "--set", "Check2=0", "--set", "LineStyle2=", "--set",
                    "Combo9=居中 黑体", "--set", "Combo13=a=b", "--out-dir", "out", "a.docx",
                    "b/c.docx", "--table", "2"});
    EXPECT_EQ(a.settings.Combo8, "0.75");
    EXPECT_EQ(a.settings.Combo11, "数字居右,其他居中");
    EXPECT_EQ(a.settings.Check2, 0);
    EXPECT_EQ(a.settings.LineStyle2, "");
    EXPECT_EQ(a.settings.Combo9, "居中 黑体");
    EXPECT_EQ(a.settings.Combo13, "a=b");
    EXPECT_EQ(a.table, 2);
    EXPECT_EQ(a.inputs.size(), 2u);
    EXPECT_EQ(a.outputDir, "out");
}

// Each list of arguments must be refused with a message containing the given part. LineStyle1
// refuses an empty value, although LineStyle2 accepted one above.
TEST(FormatArguments, MistakesAreRefusedWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string expect;  // part of the message
    };
    const std::vector<Case> cases = {
        {{"--set", "Combo21=1", "a.docx", "-o", "b.docx"}, "Combo21"},
        {{"--set", "Combo8", "a.docx", "-o", "b.docx"}, "NAME=VALUE"},
        {{"--set", "Check3=yes", "a.docx", "-o", "b.docx"}, "0 or 1"},
        {{"--set", "Combo8=高", "a.docx", "-o", "b.docx"}, "行    高"},
        {{"--set", "Combo5=0.3cm", "a.docx", "-o", "b.docx"}, "Combo5"},
        {{"--set", "LineWidth1=5", "a.docx", "-o", "b.docx"}, "LineWidth1"},
        {{"--set", "LineStyle1=", "a.docx", "-o", "b.docx"}, "LineStyle1"},
        {{"--set", "LineStyle3=dot", "a.docx", "-o", "b.docx"}, "LineStyle3"},
        {{"--table", "0", "a.docx", "-o", "b.docx"}, "--table"},
        {{"--table", "x", "a.docx", "-o", "b.docx"}, "--table"},
        {{"--frobnicate", "a.docx", "-o", "b.docx"}, "unknown option"},
        {{"a.docx", "-o"}, "needs a value"},
        {{"a.docx"}, "no output"},
        {{"-o", "b.docx"}, "no input"},
        {{"a.docx", "b.docx", "-o", "c.docx"}, "one input"},
        {{"a.docx", "-o", "b.docx", "--out-dir", "d"}, "not both"},
        {{"x/a.docx", "y/a.docx", "--out-dir", "d"}, "both be written"},
        {{"--tables=1", "a.docx", "-o", "b.docx"}, "takes no value"},
        {{"--report", "r.csv", "--report", "s.csv", "a.docx", "-o", "b.docx"}, "given twice"},
        {{"--dry-run", "--report"}, "needs a value"},
        {{"--jobs", "0", "a.docx", "-o", "b.docx"}, "--jobs"},
        {{"--jobs", "2x", "a.docx", "-o", "b.docx"}, "--jobs"},
    };
    // The first argument is printed on failure to identify which case went wrong.
    for (const auto& c : cases) {
        std::string message = UsageMessage(c.args);
        EXPECT_NE(message.find(c.expect), std::string::npos)
            << c.args[0] << " ... gave: " << message;
    }
}

TEST(FormatArguments, OperationsRunInTheOrderNamed) {
    // Here the second "--tables" comes after "--" and is read as an input. It is not counted again
    // as an operation.
    auto a = Parse({"--tables", "--out-dir", "d", "--", "-odd-name.docx", "--tables"});
    // After "--" every argument is an input.
    EXPECT_EQ(a.inputs, (std::vector<std::string>{"-odd-name.docx", "--tables"}));
    EXPECT_EQ(a.operations.size(), 1u);
    // After "--", "-o" is read as an input too, so no output is given and the message says so.
    EXPECT_NE(UsageMessage({"--tables", "--", "in.docx", "-o", "x.docx"}).find("no output"),
              std::string::npos);
    EXPECT_TRUE(Parse({"--help"}).help);  // help needs nothing else
    std::string usage = FormatUsage();
    // The usage text must mention the flag of every document operation.
    for (const auto& op : DocumentOperations())
        EXPECT_NE(usage.find(op.flag), std::string::npos);
    EXPECT_NE(usage.find("--set NAME=VALUE"), std::string::npos);
}

TEST(FormatArguments, NamedOptionsSetTheFieldsTheyAreNamedFor) {
    auto a = Parse({"--row-height", "0.60", "--line-spacing=1.5", "--text-font", "宋体",
                    "--number-font", "Times New Roman", "--font-size", "五号", "--width-mode",
                    "指定宽度", "--width", "16", "--indent", "0.4", "--heading-rows", "居中 黑体",
                    "--heading-column", "居左", "--body", "数字居右,其他居中", "--thousands",
                    "--centre-total", "--no-repeat-heading", "--remove-spaces",
                    "--include-special-tables", "--cell-right-margin", "0.35",
                    "--body-line-spacing", "1.5", "--body-text-font", "仿宋_GB2312",
                    "--body-first-line-indent", "2.0", "--top-bottom-lines", "single:1.5pt",
                    "--side-lines", "none", "--inside-lines", "dotted:0.5", "in.docx", "-o",
                    "out.docx"});
    // Each named option writes the field checked below; the option and field pairs are fixed by
    // the arguments above.
    const auto& s = a.settings;
    EXPECT_EQ(s.Combo8, "0.60");
    EXPECT_EQ(s.Combo1, "1.5");
    EXPECT_EQ(s.Combo2, "宋体");
    EXPECT_EQ(s.Combo12, "Times New Roman");
    EXPECT_EQ(s.Combo3, "五号");
    EXPECT_EQ(s.Combo7, "指定宽度");
    EXPECT_EQ(s.Combo13, "16");
    EXPECT_EQ(s.Combo6, "0.4");
    EXPECT_EQ(s.Combo9, "居中 黑体");
    EXPECT_EQ(s.Combo10, "居左");
    EXPECT_EQ(s.Combo11, "数字居右,其他居中");
    EXPECT_EQ(s.Combo5, "0.35");  // typed numbers are taken, as the window takes them
    EXPECT_EQ(s.Combo19, "1.5");
    EXPECT_EQ(s.Combo18, "仿宋_GB2312");
    EXPECT_EQ(s.Combo16, "2.0");
    EXPECT_EQ(s.Combo1, "1.5");  // the table text keeps its own line spacing
    EXPECT_EQ(s.Check4, 1);
    EXPECT_EQ(s.Check6, 1);
    EXPECT_EQ(s.Check2, 0);
    EXPECT_EQ(s.Check5, 1);
    EXPECT_EQ(s.Check3, 1);
    // Word's codes, as the line chooser sets them.
    EXPECT_EQ(s.LineStyle1, "1");
    EXPECT_EQ(s.LineWidth1, "12");
    EXPECT_EQ(s.LineStyle2, "");   // no left and right lines
    EXPECT_EQ(s.LineWidth2, "8");  // no line keeps the width
    EXPECT_EQ(s.LineStyle3, "2");
    EXPECT_EQ(s.LineWidth3, "4");
    // The parse also leaves Picture23 pointing at an entry named Picture10.
    ASSERT_NE(s.Picture23, nullptr);
    EXPECT_EQ(s.Picture23->name, "Picture10");

    // Options and --set apply in order; a switch has its opposite.
    auto b = Parse({"--thousands", "--no-thousands", "--no-repeat-heading", "--repeat-heading",
                    "--set", "Combo8=0.75", "--row-height", "不变", "--top-bottom-lines",
                    "none", "in.docx", "-o", "out.docx"});
    // Each switch is overridden by its opposite given later. "--row-height" after "--set Combo8"
    // replaces it, and "none" for the top and bottom lines gives style "0", whereas "none" for the
    // side lines gave "".
    EXPECT_EQ(b.settings.Check4, 0);
    EXPECT_EQ(b.settings.Check2, 1);
    EXPECT_EQ(b.settings.Combo8, "不变");
    EXPECT_EQ(b.settings.LineStyle1, "0");
}

TEST(FormatArguments, EveryFieldHasANamedOptionTakingEachEntryOfItsList) {
    // Every field description must name an option. Applying each entry of its list must store that
    // exact text, which is read back through Get.
    for (const auto& field : formatting::FieldDescriptions()) {
        ASSERT_FALSE(field.option.empty()) << field.name;
        const NamedOption* option = FindNamedOption("--" + std::string(field.option));
        ASSERT_NE(option, nullptr) << field.name;
        for (std::string_view entry : field.entries) {
            formatting::FormatSettings s;
            option->apply(s, std::string(entry));
            EXPECT_EQ(*s.Get(field.name), entry) << option->name;
        }
    }
    // Each line group takes exactly what its chooser offers.
    std::map<std::string, int> offered = {{"--top-bottom-lines", 19}, {"--side-lines", 19},
                                          {"--inside-lines", 15}};
    for (const auto& [name, count] : offered) {
        const NamedOption* option = FindNamedOption(name);
        ASSERT_NE(option, nullptr);
        int taken = 0;
        for (const char* style : {"single", "dotted", "double"})
            for (const char* width : {"0.25pt", "0.5pt", "0.75pt", "1pt", "1.5pt", "2.25pt", "3pt"}) {
                formatting::FormatSettings s;
                // A pair that the option refuses throws UsageError. It is caught here and simply
                // not counted.
                try {
                    option->apply(s, std::string(style) + ":" + width);
                    ++taken;
                } catch (const UsageError&) {
                }
            }
        EXPECT_EQ(taken + 1, count) << name;  // and none
    }
}

TEST(FormatArguments, AWrongNamedValueNamesTheOptionAndTheAcceptedValues) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> expect;  // parts of the message
    };
    const std::vector<Case> cases = {
        {{"--font-size", "小三"}, {"--font-size", "字号", "四号 / 小四 / 五号 / 小五"}},
        {{"--row-height", "高"}, {"--row-height", "行高", "0.50", "any number"}},
        {{"--text-font", "黑体"}, {"--text-font", "宋体 / 仿宋_GB2312"}},
        {{"--inside-lines", "double:0.5pt"}, {"--inside-lines", "内横竖线", "dotted:0.25pt"}},
        {{"--side-lines", "single:5pt"}, {"--side-lines", "single:0.25pt|0.5pt"}},
        {{"--side-lines", "wavy"}, {"none"}},
        {{"--width-mode"}, {"--width-mode", "needs a value", "调整到页面宽度"}},
        {{"--thousands=1"}, {"--thousands", "takes no value"}},
    };
    for (auto c : cases) {
        // The input and output are appended so that only the named option is at fault.
        // "--width-mode" is moved to the end, because otherwise it would take "in.docx" as its
        // value.
        c.args.insert(c.args.end(), {"in.docx", "-o", "out.docx"});
        if (c.args[0] == "--width-mode") c.args = {"in.docx", "-o", "out.docx", "--width-mode"};
        std::string message = UsageMessage(c.args);
        for (const auto& part : c.expect)
            EXPECT_NE(message.find(part), std::string::npos) << c.args[0] << " gave: " << message;
    }
}

TEST(FormatArguments, ListOptionsExplainsEveryOptionWithItsOpeningValue) {
    // "--list-options" is accepted with no input or output.
    EXPECT_TRUE(Parse({"--list-options"}).listOptions);
    std::string list = ListNamedOptions();
    for (const auto& option : NamedOptions())
        EXPECT_NE(list.find(option.name), std::string::npos) << option.name;
    // This finds the line that starts with the option followed by a space or a tab, and returns it
    // without its newline. It returns an empty string when the option starts no line.
    auto line = [&](const std::string& option) {
        auto at = list.find("\n" + option + " ");
        if (at == std::string::npos) at = list.find("\n" + option + "\t");
        return at == std::string::npos ? std::string()
                                       : list.substr(at + 1, list.find('\n', at + 1) - at - 1);
    };
    // Each listed line has tab-separated fields: the option and its value placeholder, the window
    // label, the accepted values, and the opening value.
    EXPECT_EQ(line("--row-height"),
              "--row-height VALUE\t表格设置·行高\t不变 / 0.50 / 0.55 / 0.60 / 0.65 / 0.70 / 0.75 / "
              "0.80 / 0.85 / 0.90 / 0.95 / 1.00 / 1.05 / 1.10, or any number\t不变");
    EXPECT_NE(line("--width-mode").find("\t调整到页面宽度"), std::string::npos);
    EXPECT_NE(line("--top-bottom-lines").find("\tsingle:1pt"), std::string::npos);
    EXPECT_NE(line("--no-repeat-heading").find("跨页显示标题行"), std::string::npos);
    EXPECT_TRUE(line("--no-repeat-heading").ends_with("\tticked"));
    EXPECT_TRUE(line("--thousands").ends_with("\tnot ticked"));
    EXPECT_TRUE(line("--indent").ends_with("\tnot filled in (the window shows \"左缩进\")")) << line("--indent");
    EXPECT_NE(line("--body-font-size").find("表外文字排版·字号"), std::string::npos);
    std::string usage = FormatUsage();
    EXPECT_NE(usage.find("--row-height VALUE"), std::string::npos);
    EXPECT_NE(usage.find("--list-options"), std::string::npos);
}

}  // namespace
}  // namespace dorvane::tools
