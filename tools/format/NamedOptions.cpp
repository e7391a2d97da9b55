/*
 * Builds the table of named options once, from the three line groups' picks and the field
 * descriptions, and serves lookup by name and the --list-options table. Each NamedOption carries
 * two closures. describe reads its field from a FormatSettings and renders it the way the option
 * would write it. apply checks a command-line value against the accepted values and sets the
 * field, or throws UsageError through Refuse. A list field gives one option, any other field two
 * switch options, and each line group one option whose words are built from the Word style and
 * width names.
 */
#include "tools/format/NamedOptions.h"

#include <algorithm>
#include <sstream>

#include "formatting/FieldDescriptions.h"
#include "formatting/LinePreviewTable.h"
#include "platform/TextNumber.h"
#include "platform/Translation.h"
#include "tools/format/FormatArguments.h"

namespace dorvane::tools {
namespace {

using formatting::FieldDescription;
using formatting::FieldKind;
using formatting::FormatSettings;
using formatting::LinePick;
using platform::Tr;

// The word for a pick that draws no line, and StyleWord's fallback; it is also the only line value
// that apply compares without a colon or an added unit.
constexpr std::string_view kNoLine = "none";

// Removes only the ASCII space character; any other whitespace is kept.
std::string WithoutSpaces(std::string_view text) {
    std::string result;
    for (char c : text)
        if (c != ' ') result += c;
    return result;
}

// The window's frame and the text beside the field: its label, a switch's
// caption, or the opening text that serves as caption ("左缩进").
std::string LabelOf(const FieldDescription& field) {
    // Takes the first non-empty of label, caption and opening text; with all three empty, the
    // result is the frame and the dot alone.
    std::string_view text = !field.label.empty()     ? field.label
                            : !field.caption.empty() ? field.caption
                                                     : field.opening;
    return std::string(field.frame) + "·" + WithoutSpaces(text);
}

std::string Joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string result;
    // The separator is added whenever the text so far is non-empty, so an empty list gives "" and
    // leading empty items add no separator.
    for (const auto& item : items) result += (result.empty() ? "" : std::string(separator)) + item;
    return result;
}

// Always throws. The translated message is filled with the option, its window label, the refused
// value and the accepted values.
[[noreturn]] void Refuse(const std::string& option, const std::string& label,
                         const std::string& value, const std::string& accepted) {
    throw UsageError(Tr("{1} ({2}) does not take \"{3}\"; the accepted values: {4}",
                        {option, label, value, accepted}));
}

// A list whose entries, "不变" aside, are all numbers takes any number, as
// the window lets one be typed; the other lists take their entries only.
bool IsNumberList(const FieldDescription& field) {
    // An entry list with no entries counts as a number list, since all_of holds for an empty
    // range.
    return std::all_of(field.entries.begin(), field.entries.end(), [](std::string_view entry) {
        return entry == formatting::kUnchanged || platform::ParseSingle(entry).has_value();
    });
}

std::string AcceptedValues(const FieldDescription& field) {
    std::vector<std::string> entries(field.entries.begin(), field.entries.end());
    // TRANSLATORS: between the entries of a list field, some of which hold commas.
    std::string text = Joined(entries, Tr(" / "));
    // For example, entries "不变", "0.5" and "1" give "不变 / 0.5 / 1, or any number" with the English
    // separator.
    return IsNumberList(field) ? Tr("{1}, or any number", {text}) : text;
}

NamedOption ListOption(const FieldDescription& field) {
    NamedOption option;
    option.name = "--" + std::string(field.option);
    option.label = LabelOf(field);
    option.values = AcceptedValues(field);
    std::string name(field.name);
    // Width and indent open with a prompt in place of a value.
    option.describe = [name, field = &field](const FormatSettings& s) {
        // The result of Get is dereferenced without a check, so the field's name must have a value
        // in the settings.
        std::string value = *s.Get(name);
        bool listed = std::find(field->entries.begin(), field->entries.end(), value) !=
                      field->entries.end();
        // An unlisted value equal to the opening text is the prompt of an empty field, so it is
        // described as not filled in rather than shown as a value.
        if (!listed && value == field->opening)
            return Tr("not filled in (the window shows \"{1}\")", {value});
        return value;
    };
    // The option captured here is copied before apply is assigned, so it carries the name, label
    // and values for Refuse but has no apply of its own.
    option.apply = [name, number = IsNumberList(field), field = &field, option](
                       FormatSettings& s, const std::string& value) {
        bool listed = std::find(field->entries.begin(), field->entries.end(), value) !=
                      field->entries.end();
        // A value passes if it is one of the entries, or, for a number list, if ParseSingle reads
        // it. An unlisted "0.75" is taken by a number list but refused by a list that holds a
        // non-number entry.
        if (!listed && !(number && platform::ParseSingle(value)))
            Refuse(option.name, option.label, value, option.values);
        s.Set(name, value);
    };
    return option;
}

// A switch gives two options: its own, which sets the value the box does
// not open with (--thousands, --no-repeat-heading), and its opposite.
std::vector<NamedOption> SwitchOptions(const FieldDescription& field) {
    std::string own(field.option);
    // "thousands" pairs with "no-thousands", and "no-repeat-heading" pairs with "repeat-heading".
    std::string opposite = own.starts_with("no-") ? own.substr(3) : "no-" + own;
    std::string name(field.name);
    std::string opening(field.opening);
    // Any opening other than "1" counts as cleared, so the own option then ticks the box.
    std::string other = opening == "1" ? "0" : "1";
    auto make = [&](const std::string& option, const std::string& value) {
        NamedOption o;
        o.name = "--" + option;
        o.label = LabelOf(field);
        o.values = value == "1" ? Tr("(a switch: ticks the box)") : Tr("(a switch: clears the box)");
        o.takesValue = false;
        // Both options of a switch read the same field, so they always describe the same state.
        o.describe = [name](const FormatSettings& s) {
            return std::string(*s.Get(name) == "1" ? Tr("ticked") : Tr("not ticked"));
        };
        o.apply = [name, value](FormatSettings& s, const std::string&) { s.Set(name, value); };
        return o;
    };
    return {make(own, other), make(opposite, opening)};
}

// "wdLineStyleDot" -> "dotted"; "wdLineWidth150pt" -> "1.5pt".
std::string StyleWord(std::string_view styleName) {
    // Suffixes are tested in this order; a name ending in none of them is described as no line.
    if (styleName.ends_with("Single")) return "single";
    if (styleName.ends_with("Dot")) return "dotted";
    if (styleName.ends_with("Double")) return "double";
    return std::string(kNoLine);
}

std::string WidthWord(std::string_view widthName) {
    // Expects the name to begin with the prefix and to have three characters after it: the whole
    // points, then hundredths. "wdLineWidth025pt" gives "0.25pt", and "wdLineWidth100pt" gives
    // "1pt" once the trailing zeros are dropped.
    std::string digits(widthName.substr(std::string_view("wdLineWidth").size(), 3));
    std::string fraction = digits.substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return digits.substr(0, 1) + (fraction.empty() ? "" : "." + fraction) + "pt";
}

std::string PickWord(const LinePick& pick) {
    // A no-line pick is "none" whatever its width name.
    if (pick.picture->IsNoLine()) return std::string(kNoLine);
    return StyleWord(pick.picture->styleName) + ":" + WidthWord(pick.picture->widthName);
}

// "single:0.25pt|0.5pt|…；dotted:…；none"
std::string LineValues(int group) {
    std::vector<std::string> styles;
    // Consecutive picks of one style merge into one entry, with their widths joined by "|". Single
    // 0.5pt, single 1pt and none give "single:0.5pt|1pt; none". A style that comes back after
    // another starts a new entry, so the group's pick order decides the grouping.
    for (const LinePick& pick : formatting::LinePicksOfGroup(group)) {
        std::string word = PickWord(pick);
        auto colon = word.find(':');
        // For "none", find gives npos, so the whole word is its style and it never merges with a
        // neighbour.
        std::string style = word.substr(0, colon);
        if (!styles.empty() && styles.back().starts_with(style + ":"))
            styles.back() += "|" + word.substr(colon + 1);
        else
            styles.push_back(word);
    }
    return Joined(styles, Tr("; "));
}

NamedOption LineOption(int group, std::string_view option, std::string_view label) {
    NamedOption o;
    o.name = "--" + std::string(option);
    o.label = "表格设置·" + std::string(label);
    o.values = LineValues(group);
    o.describe = [group](const FormatSettings& s) {
        // The first pick whose style code matches wins; its width code must match too unless the
        // pick has none. Codes that match no pick are shown raw.
        for (const LinePick& pick : formatting::LinePicksOfGroup(group))
            if (pick.StyleCode() == s.LineStyle(group) &&
                (pick.WidthCode().empty() || pick.WidthCode() == s.LineWidth(group)))
                return PickWord(pick);
        return Tr("Word line style code {1}, line width code {2}",
                  {s.LineStyle(group), s.LineWidth(group)});
    };
    // As in ListOption, the copy of o captured here lacks apply and serves only Refuse's message.
    o.apply = [group, o](FormatSettings& s, const std::string& value) {
        // The unit may be left out: "single:1.5" is "single:1.5pt".
        std::string wanted = value;
        // A value with no colon, such as "single", is compared unchanged and refused unless it is
        // "none".
        if (wanted != kNoLine && wanted.find(':') != std::string::npos && !wanted.ends_with("pt"))
            wanted += "pt";
        for (const LinePick& pick : formatting::LinePicksOfGroup(group))
            if (PickWord(pick) == wanted) return formatting::ApplyLinePick(s, pick);
        Refuse(o.name, o.label, value, o.values);
    };
    return o;
}

// The line groups come first, then the fields in FieldDescriptions' order. This is the
// --list-options order and FindNamedOption's search order, so of two equal names the earlier one
// is found.
std::vector<NamedOption> MakeNamedOptions() {
    std::vector<NamedOption> options;
    options.push_back(LineOption(1, "top-bottom-lines", "上下边框"));
    options.push_back(LineOption(2, "side-lines", "左右边框"));
    options.push_back(LineOption(3, "inside-lines", "内横竖线"));
    for (const FieldDescription& field : formatting::FieldDescriptions()) {
        if (field.kind == FieldKind::List) {
            options.push_back(ListOption(field));
        } else {
            for (auto& option : SwitchOptions(field)) options.push_back(std::move(option));
        }
    }
    return options;
}

}  // namespace

const std::vector<NamedOption>& NamedOptions() {
    // Built on the first call; the language makes this initialisation happen once, even across
    // threads.
    static const std::vector<NamedOption> options = MakeNamedOptions();
    return options;
}

const NamedOption* FindNamedOption(std::string_view name) {
    // A linear search on the exact name, including the leading "--"; it returns nullptr when
    // nothing matches.
    for (const auto& option : NamedOptions())
        if (option.name == name) return &option;
    return nullptr;
}

std::string ListNamedOptions() {
    // Each option is described against a default-constructed FormatSettings, which fills the
    // Opening value column.
    const FormatSettings opening;
    std::ostringstream out;
    out << Tr("Option\tLabel in the window\tAccepted values\tOpening value") << '\n';
    // Options that take a value show " VALUE" after their name, and switches show the name alone;
    // the columns are separated by tabs.
    const std::string value = std::string(" ") + Tr("VALUE");
    for (const auto& option : NamedOptions())
        out << option.name << (option.takesValue ? value : "") << '\t' << option.label << '\t'
            << option.values << '\t' << option.describe(opening) << '\n';
    return out.str();
}

}  // namespace dorvane::tools
