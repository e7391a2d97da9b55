#pragma once

// The named options of dorvane-format: a long option for every field of
// the table options and of the body-text layout, named for what it sets
// (--row-height 0.60, --thousands), and one for each of the three line
// groups (--top-bottom-lines single:1.5pt). They are built from the field
// descriptions and the line chooser's picks, so that a field offered in
// the window is offered here with the same list and opening value.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formatting/FormatSettings.h"

namespace dorvane::tools {

struct NamedOption {
    std::string name;    // "--row-height"
    std::string label;   // the window's frame and label: "表格设置·行高"
    std::string values;  // the accepted values, as --list-options shows them
    bool takesValue = true;
    // The field's value in `settings` as this option writes it ("0.60",
    // "single:1pt"; for a switch, whether the box is ticked).
    std::function<std::string(const formatting::FormatSettings&)> describe;
    // Sets the field; throws UsageError naming the option and listing the
    // accepted values for a value it does not take.
    std::function<void(formatting::FormatSettings&, const std::string& value)> apply;
};

const std::vector<NamedOption>& NamedOptions();
const NamedOption* FindNamedOption(std::string_view name);

// The --list-options table: option, window label, accepted values and the
// opening value, one option a line.
std::string ListNamedOptions();

}  // namespace dorvane::tools
