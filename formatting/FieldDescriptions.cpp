/*
 * Builds the option-field descriptions and the frame grouping derived from them, and answers
 * lookups by control name. Both tables are built lazily, once. MakeDescriptions lists the fields
 * frame by frame through the List and Switch helpers. A few entries then get tool-tips or a label
 * through d.back(). Frames() walks that list once and starts a new frame whenever the frame
 * caption changes, so each frame's fields must stay next to each other in MakeDescriptions.
 * InitialisationOrder is a separate fixed list, and it includes six line fields that have no
 * description here.
 */
#include "formatting/FieldDescriptions.h"

namespace dorvane::formatting {
namespace {

constexpr std::string_view kTableFrame = "表格设置";
constexpr std::string_view kTextFrame = "表内文字";
constexpr std::string_view kAlignFrame = "对齐方式";
constexpr std::string_view kOutsideFrame = "表外文字排版";

// Fills FieldDescription positionally, in member order: name, kind, frame, label, labelToolTip,
// caption, toolTip, entries, opening, option. Every member is a string_view except kind and
// entries, so reordering the struct's members would still compile but would put texts in the wrong
// members. A list opens on kUnchanged unless told otherwise.
FieldDescription List(std::string_view name, std::string_view option, std::string_view frame,
                      std::string_view label, std::vector<std::string_view> entries,
                      std::string_view opening = kUnchanged) {
    return {name, FieldKind::List, frame, label, {}, {}, {}, std::move(entries), opening, option};
}

// A switch has no label and no entries; its caption is the check box's own text, and opening is
// "0" or "1".
FieldDescription Switch(std::string_view name, std::string_view option, std::string_view frame,
                        std::string_view caption, std::string_view opening) {
    return {name, FieldKind::Switch, frame, {}, {}, caption, {}, {}, opening, option};
}

std::vector<FieldDescription> MakeDescriptions() {
    // These four lists are shared by the table-text frame and the outside-text frame, so both
    // frames offer identical entries.
    const std::vector<std::string_view> lineSpacing = {"不变", "1.0", "1.5"};
    const std::vector<std::string_view> sizes = {"不变", "四号", "小四", "五号", "小五"};
    const std::vector<std::string_view> textFonts = {"不变", "宋体", "仿宋_GB2312"};
    const std::vector<std::string_view> numberFonts = {"不变", "Times New Roman", "Arial Narrow"};

    std::vector<FieldDescription> d;
    // 表格设置
    d.push_back(List("Combo8", "row-height", kTableFrame, "行    高",
                     {"不变", "0.50", "0.55", "0.60", "0.65", "0.70", "0.75", "0.80", "0.85",
                      "0.90", "0.95", "1.00", "1.05", "1.10"}));
    // d.back() edits the entry pushed just before, so each such line must directly follow its
    // push_back.
    d.back().labelToolTip = "厘米";
    d.back().toolTip = "厘米  可以选择或直接输入";
    // Combo7 opens on "调整到页面宽度" instead of the unchanged entry.
    d.push_back(List("Combo7", "width-mode", kTableFrame, "表格宽度", {"不变", "调整到页面宽度", "指定宽度"},
                     "调整到页面宽度"));
    // Combo13 and Combo6 have no label. The text they open with is not one of their own entries.
    d.push_back(List("Combo13", "width", kTableFrame, {}, {"8", "10", "12", "14", "16"}, "指定宽度"));
    d.back().toolTip = "厘米 可以选择或直接输入数字 A4纸总宽21cm";
    d.push_back(List("Combo6", "indent", kTableFrame, {}, {"0", "0.2", "0.4", "0.6", "0.8", "1.0"},
                     "左缩进"));
    d.back().toolTip = "厘米 可以选择或直接输入数字";
    // Check3 opens at 0, so its option include-special-tables sets it to 1. FormatTables skips
    // tables whose left and top borders show no line unless Check3 is 1.
    d.push_back(Switch("Check3", "include-special-tables", kTableFrame, "  包含特殊表格（预览中看不到线条的表格）", "0"));
    d.back().toolTip =
        "指边框颜色为无色的表格,常用于固定文字位置，默认对这类表格不进行格式设置。";

    // 表内文字
    d.push_back(List("Combo1", "line-spacing", kTextFrame, "行    距", lineSpacing));
    d.push_back(List("Combo3", "font-size", kTextFrame, "字    号", sizes));
    d.push_back(List("Combo2", "text-font", kTextFrame, "文字字体", textFonts));
    d.push_back(List("Combo4", "first-line-indent", kTextFrame, "首行缩进", {"不变", "0.5", "1.0"}));
    d.push_back(List("Combo12", "number-font", kTextFrame, "数字字体", numberFonts));
    d.push_back(List("Combo5", "cell-right-margin", kTextFrame, "单元格右边距(厘米)",
                     {"不变", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8"}));
    d.back().labelToolTip =
        "想让表内数字右对齐但又要离开右框一定距离时可以在此设置。"
        "必须在下方的对齐方式中的其他区域中选定居右后设置才生效。"
        "只对标题行标题列这外的区域有效。";
    d.push_back(Switch("Check5", "remove-spaces", kTextFrame, "  同时删除表格中的空格", "0"));
    d.back().toolTip =
        "复制的数据有时会含有大量空格可以选中本选项进行\r\n"
        "处理，仅对表格中标题行和标题列之外的区域有效。\r\n";
    // Switch takes no label, so Check4's label is filled in afterwards.
    d.push_back(Switch("Check4", "thousands", kTextFrame, {}, "0"));
    d.back().label = "数字加千分位符号";
    d.back().labelToolTip =
        "对表内表外数字都有效，所有带小数点的4位以上数字（不带小数点的数字无效）";

    // 对齐方式
    d.push_back(List("Combo9", "heading-rows", kAlignFrame, "标 题 行", {"不变", "居中", "居中 黑体"}));
    d.back().labelToolTip = "有时标题行可能会是两行，程序自己判断。";
    d.push_back(List("Combo10", "heading-column", kAlignFrame, "标 题 列", {"不变", "居左"}));
    d.back().labelToolTip = "最左边的一列或两列，由程序判断。";
    d.push_back(List("Combo11", "body", kAlignFrame, "其他区域",
                     {"不变", "居中", "居右", "数字居右,其他居中"}));
    d.back().labelToolTip = "标题行标题列之外的区域";
    // Check2 opens at "1", so its option no-repeat-heading is the one that sets it to 0.
    d.push_back(Switch("Check2", "no-repeat-heading", kAlignFrame, " 跨页显示标题行", "1"));
    d.push_back(Switch("Check6", "centre-total", kAlignFrame, " 首列末行为合计时居中", "0"));

    // 表外文字排版
    d.push_back(List("Combo15", "body-space-before", kOutsideFrame, "段    前", {"不变", "0", "0.5"}));
    d.push_back(List("Combo20", "body-space-after", kOutsideFrame, "段    后", {"不变", "0", "0.5"}));
    d.push_back(List("Combo19", "body-line-spacing", kOutsideFrame, "行    距", lineSpacing));
    d.push_back(List("Combo17", "body-font-size", kOutsideFrame, "字    号", sizes));
    d.push_back(List("Combo18", "body-text-font", kOutsideFrame, "文字字体", textFonts));
    d.push_back(List("Combo16", "body-first-line-indent", kOutsideFrame, "首行缩进", {"不变", "1.0", "2.0"}));
    d.push_back(List("Combo14", "body-number-font", kOutsideFrame, "数字字体", numberFonts));
    return d;
}

}  // namespace

// The function-local static is built on the first call, and the language makes that initialisation
// thread-safe. It lives until the program ends, so the pointers FindFieldDescription returns and
// the string_views Frames copies stay valid.
const std::vector<FieldDescription>& FieldDescriptions() {
    static const std::vector<FieldDescription> descriptions = MakeDescriptions();
    return descriptions;
}

// Consecutive fields with the same frame caption form one frame. The 25 descriptions give 4
// frames: table settings with Combo8, Combo7, Combo13, Combo6 and Check3, then 8 text fields, 5
// alignment fields and 7 outside-text fields.
const std::vector<FrameDescription>& Frames() {
    static const std::vector<FrameDescription> frames = [] {
        std::vector<FrameDescription> result;
        for (const auto& field : FieldDescriptions()) {
            if (result.empty() || result.back().caption != field.frame)
                result.push_back({field.frame, {}});
            result.back().fields.push_back(field.name);
        }
        return result;
    }();
    return frames;
}

// A linear, case-sensitive search. Names without a description, such as "LineStyle1", give
// nullptr.
const FieldDescription* FindFieldDescription(std::string_view name) {
    for (const auto& field : FieldDescriptions())
        if (field.name == name) return &field;
    return nullptr;
}

// The outside-text lists here run Combo19, 18, 17, 16, 14, 15, 20, which is not their order in
// MakeDescriptions.
const std::vector<std::string_view>& InitialisationOrder() {
    static const std::vector<std::string_view> order = {
        "LineStyle1", "LineWidth1", "LineStyle2", "LineWidth2", "LineStyle3", "LineWidth3",
        "Combo1", "Combo2", "Combo3", "Combo4", "Combo5", "Combo6", "Combo7",
        "Combo8", "Combo9", "Combo10", "Combo11", "Combo12", "Combo13",
        "Check2", "Check3", "Check5",
        "Combo19", "Combo18", "Combo17", "Combo16", "Combo14", "Combo15", "Combo20",
    };
    return order;
}

}  // namespace dorvane::formatting
