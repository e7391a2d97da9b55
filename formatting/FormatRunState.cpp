/*
 * Parses the run's three number fields into FormatRunState. Text that is neither the unchanged
 * entry nor a number becomes a NumberFieldError that names the field's label.
 */
#include "formatting/FormatRunState.h"

#include "formatting/FieldDescriptions.h"
#include "formatting/FormatSettings.h"
#include "platform/TextNumber.h"

namespace dorvane::formatting {
namespace {

// Converts one field unless it reads "不变".
void ParseField(std::string_view name, const std::string& text, float& value) {
    if (text == kUnchanged) return;
    auto number = platform::ParseSingle(text);
    if (!number) {
        // A field without a description is named by its control name instead.
        const FieldDescription* d = FindFieldDescription(name);
        throw NumberFieldError(std::string(name), std::string(d ? d->label : name), text);
    }
    value = *number;
}

}  // namespace

NumberFieldError::NumberFieldError(std::string field, std::string label, std::string text)
    : UserFacingError(label + "：“" + text + "”不是数字。"),
      field_(std::move(field)),
      text_(std::move(text)) {}

void ParseRunNumbers(const FormatSettings& settings, FormatRunState& state) {
    // Parsing works on a copy, which is assigned back only once all three fields convert. If
    // Combo1 fails, Combo8's new value is dropped too.
    FormatRunState parsed = state;
    ParseField("Combo8", settings.Combo8, parsed.RowHeightValue);
    ParseField("Combo1", settings.Combo1, parsed.LineSpacingValue);
    ParseField("Combo5", settings.Combo5, parsed.RightMarginValue);
    state = parsed;
}

}  // namespace dorvane::formatting
