/*
 * Reads and writes the value of one worksheet cell element of an Office Open XML sheet through
 * pugixml. ReadCell turns the cell's t attribute and its v or is child into a CellValue. It uses
 * the context's shared strings to resolve indexes and its styles to make numbers in date styles
 * into dates. WriteCell, WriteFormula and WriteFormulaResult strip the children and attributes
 * they replace, set t, and add new children in the order the format uses. Names supplies element
 * names in the document's namespace. Dates are serial days from 1899-12-30, and text escapes
 * control characters in the _xHHHH_ form.
 */
#include "automation/embedded/excel/CellXml.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/embedded/excel/Styles.h"

namespace dorvane::embedded::excel {

using dorvane::excel::CellValue;

namespace {

constexpr std::size_t kMaxCellTextLength = 32767;

// Days from 1970-01-01 in the proleptic Gregorian calendar. Years are counted from March so the
// leap day falls at a year's end. Tracing 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe
// 135080, and 584388 + 135080 - 719468 = 0.
long DaysFromCivil(long y, long m, long d) {
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The next sibling is taken before removing, so iteration goes on past a removed child.
void RemoveChildren(pugi::xml_node c, const Names& names, std::initializer_list<const char*> locals) {
    for (pugi::xml_node child = c.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        for (const char* local : locals)
            if (names.Is(child, local)) {
                c.remove_child(child);
                break;
            }
        child = next;
    }
}

void SetValueElement(pugi::xml_node c, const Names& names, const std::string& text) {
    pugi::xml_node v = c.append_child(names("v").c_str());
    v.text().set(text.c_str());
}

// A null type drops t, which the format reads as a number.
void SetType(pugi::xml_node c, const char* type) {
    if (!type) {
        c.remove_attribute("t");
        return;
    }
    pugi::xml_attribute t = c.attribute("t");
    if (!t) {
        // Keep the usual attribute order r, s, t.
        pugi::xml_attribute s = c.attribute("s");
        // t goes after s, or else after r. If the cell has no r, inserting after a null attribute
        // fails and t is appended.
        t = s ? c.insert_attribute_after("t", s) : c.insert_attribute_after("t", c.attribute("r"));
        if (!t) t = c.append_attribute("t");
    }
    t = type;
}

}  // namespace

// Text with fewer than three date fields is retried as a time of day. For example "06:30" gives (6
// * 3600 + 30 * 60) / 86400 = 0.2708, and a lone "12" gives nullopt. A date without a time part
// adds 0.
std::optional<double> SerialFromIso(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    std::string copy(text);
    int fields = std::sscanf(copy.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s);
    if (fields < 3) {
        fields = std::sscanf(copy.c_str(), "%d:%d:%lf", &h, &mi, &s);
        if (fields < 2) return std::nullopt;
        return (h * 3600 + mi * 60 + s) / 86400.0;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
    // Serial 1 is 1900-01-01; the system counts a 29 February 1900.
    long days = DaysFromCivil(y, mo, d) - DaysFromCivil(1899, 12, 30);
    // The days count a 29 February 1900 that does not exist. So 28 February 1900 is 60 days from
    // the origin and becomes serial 59, while 1 March is 61 and stays 61.
    if (days < 61) days -= 1;
    return static_cast<double>(days) + (h * 3600 + mi * 60 + s) / 86400.0;
}

// An underscore that already reads as _xHHHH_ is escaped too, so "_x0041_" becomes "_x005F_x0041_"
// and reads back as its literal text. The test i + 6 < size makes sure all seven characters exist.
std::string EscapeCellText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool looksEscaped = c == '_' && i + 6 < text.size() && text[i + 1] == 'x' && IsHex(text[i + 2]) &&
                            IsHex(text[i + 3]) && IsHex(text[i + 4]) && IsHex(text[i + 5]) && text[i + 6] == '_';
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || looksEscaped) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "_x%04X_", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int CellStyle(pugi::xml_node c) { return c.attribute("s").as_int(0); }

bool HasFormula(pugi::xml_node c, const Names& names) { return names.Child(c, "f"); }

// A null node or a cell with no v gives an empty value. When an attribute name appears more than
// once, the first t and s win.
CellValue ReadCell(pugi::xml_node c, const Names& names, const CellContext& context) {
    if (!c) return {};
    // Both attributes a value needs (the first of each name), in one pass
    // over the cell's few.
    pugi::xml_attribute typeAttribute, style;
    for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        if (name[0] == 't' && name[1] == '\0' && !typeAttribute) typeAttribute = a;
        else if (name[0] == 's' && name[1] == '\0' && !style) style = a;
    }
    std::string_view type = typeAttribute.value();
    if (type == "inlineStr") {
        if (pugi::xml_node is = names.Child(c, "is")) return CellValue::Text(StringItemText(is, names));
        return {};
    }
    pugi::xml_node v = names.Child(c, "v");
    if (!v) return {};
    const char* text = v.text().get();
    if (type.empty() || type == "n") {
        // A value that is not a number reads as the #VALUE! error.
        auto number = ParseNumberText(text);
        if (!number) return CellValue::Error("#VALUE!");
        // In a 1904 workbook k1904Offset is added, so dates from either date system share one
        // origin. WriteCell subtracts it again.
        if (context.styles && context.styles->IsDate(style.as_int(0)))
            return CellValue::Date(*number + (context.date1904 ? k1904Offset : 0));
        return CellValue::Number(*number);
    }
    if (type == "s") {
        // No string table, or an index out of range, gives empty text rather than failing.
        long index = std::strtol(text, nullptr, 10);
        if (!context.sharedStrings || index < 0 || index >= static_cast<long>(context.sharedStrings->size()))
            return CellValue::Text("");
        return CellValue::Text((*context.sharedStrings)[static_cast<std::size_t>(index)]);
    }
    if (type == "str") return CellValue::Text(text);
    // Only "1" and "true" are true; any other text reads as false.
    if (type == "b") return CellValue::Boolean(std::strcmp(text, "1") == 0 || std::strcmp(text, "true") == 0);
    if (type == "e") return CellValue::Error(text);
    if (type == "d") {
        auto serial = SerialFromIso(text);
        // An ISO value that does not parse is kept as its text.
        return serial ? CellValue::Date(*serial) : CellValue::Text(text);
    }
    return CellValue::Text(text);
}

// Returns whether the cell had a formula before, since writing a value removes f along with any v,
// is, cm and vm.
bool WriteCell(pugi::xml_node c, const CellValue& value, const Names& names, CellContext& context) {
    bool hadFormula = HasFormula(c, names);
    RemoveChildren(c, names, {"f", "v", "is"});
    c.remove_attribute("cm");
    c.remove_attribute("vm");
    switch (value.kind()) {
        case CellValue::Kind::Empty:
            SetType(c, nullptr);
            break;
        case CellValue::Kind::Number:
        case CellValue::Kind::Date: {
            double number = value.AsNumber();
            if (!std::isfinite(number)) throw AutomationError("Range.Value", "the number is not finite", usertext::NumberOutOfRange());
            SetType(c, nullptr);
            if (value.kind() == CellValue::Kind::Date) {
                if (context.date1904) number -= k1904Offset;
                if (context.styles) {
                    // The cell takes a date-showing style derived from its current one. If it had
                    // no s, one is added after r to keep the usual attribute order.
                    int style = context.styles->DateFormatLike(CellStyle(c));
                    if (!c.attribute("s")) c.insert_attribute_after("s", c.attribute("r"));
                    c.attribute("s") = style;
                }
            }
            SetValueElement(c, names, NumberText(number));
            break;
        }
        case CellValue::Kind::Text: {
            // The limit counts bytes of the stored string, 32767 at most.
            if (value.AsText().size() > kMaxCellTextLength)
                throw AutomationError("Range.Value", "a cell holds at most 32767 characters", usertext::CellTextTooLong());
            SetType(c, "inlineStr");
            pugi::xml_node is = c.append_child(names("is").c_str());
            SetStringItemText(is, names, EscapeCellText(value.AsText()));
            break;
        }
        case CellValue::Kind::Boolean:
            SetType(c, "b");
            SetValueElement(c, names, value.AsBoolean() ? "1" : "0");
            break;
        case CellValue::Kind::Error:
            SetType(c, "e");
            SetValueElement(c, names, value.AsText());
            break;
    }
    return hadFormula;
}

// Keeps f and replaces only the stored result. Numbers and dates leave t unset, and an absent or
// empty value leaves no v at all.
void WriteFormulaResult(pugi::xml_node c, const Names& names, const std::optional<CellValue>& value) {
    RemoveChildren(c, names, {"v", "is"});
    SetType(c, nullptr);
    if (!value || value->IsEmpty()) return;
    std::string text;
    switch (value->kind()) {
    case CellValue::Kind::Number:
    case CellValue::Kind::Date: text = NumberText(value->AsNumber()); break;
    case CellValue::Kind::Text: SetType(c, "str"); text = EscapeCellText(value->AsText()); break;
    case CellValue::Kind::Boolean: SetType(c, "b"); text = value->AsBoolean() ? "1" : "0"; break;
    case CellValue::Kind::Error: SetType(c, "e"); text = value->AsText(); break;
    case CellValue::Kind::Empty: break;
    }
    pugi::xml_node f = names.Child(c, "f");
    // v goes right after f so the children stay in schema order.
    pugi::xml_node v = f ? c.insert_child_after(names("v").c_str(), f) : c.append_child(names("v").c_str());
    v.text().set(text.c_str());
}

// f is put first among the children, and the cell keeps no stored result or type. Returns whether
// a formula was already there.
bool WriteFormula(pugi::xml_node c, const std::string& text, const Names& names) {
    bool hadFormula = HasFormula(c, names);
    RemoveChildren(c, names, {"f", "v", "is"});
    c.remove_attribute("cm");
    c.remove_attribute("vm");
    SetType(c, nullptr);
    c.prepend_child(names("f").c_str()).text().set(text.c_str());
    return hadFormula;
}

}  // namespace dorvane::embedded::excel
