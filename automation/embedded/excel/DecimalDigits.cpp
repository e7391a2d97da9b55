#include "automation/embedded/excel/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace dorvane::embedded::excel {

DecimalDigits DecimalDigits::Of(double value) {
    DecimalDigits d;
    value = std::fabs(value);
    if (value == 0 || !std::isfinite(value)) return d;
    char buffer[40];
    // "d.dddddddddddddde+XX", correctly rounded as printf's "%.14e"
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string digits;
    const char* p = buffer;
    for (; p != written.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    int exponent = 0;
    if (p != written.ptr) {
        ++p;
        if (*p == '+') ++p;
        std::from_chars(p, written.ptr, exponent);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    d.digits = digits;
    // The exponent counts from the first digit, so 1.25e+02 gives point 3, which is 125.
    d.point = exponent + 1;
    return d;
}

void DecimalDigits::RoundToDecimals(int decimals) {
    // keep is how many digits remain: digits "125", point 1 and 1 decimal give keep 2, and the
    // dropped '5' rounds "12" up to "13", which is 1.3.
    int keep = point + decimals;
    if (keep >= static_cast<int>(digits.size())) return;
    if (keep < 0) {
        digits = "0";
        point = 1;
        return;
    }
    bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        // A carry through all nines adds a leading 1: "99" with point 1 rounded to 0 decimals
        // becomes "1" with point 2, which is 10.
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++point;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits.empty() || IsZero()) {
        digits = "0";
        point = 1;
    }
}

std::string DecimalDigits::IntegerPart() const {
    if (IsZero() || point <= 0) return "0";
    std::string result = digits.substr(0, static_cast<std::size_t>(point));
    // Pads with zeros when the point lies past the last digit: "5" with point 3 gives "500".
    if (static_cast<int>(result.size()) < point) result.append(static_cast<std::size_t>(point) - result.size(), '0');
    return result;
}

std::string DecimalDigits::FractionPart(int count) const {
    std::string result;
    if (count <= 0) return result;
    for (int i = 0; i < count; ++i) {
        // Positions before the first digit or after the last read as '0'.
        int index = point + i;
        bool inside = !IsZero() && index >= 0 && index < static_cast<int>(digits.size());
        result += inside ? digits[static_cast<std::size_t>(index)] : '0';
    }
    return result;
}

std::string DecimalDigits::FullFraction() const {
    if (IsZero()) return {};
    int count = static_cast<int>(digits.size()) - point;
    std::string result = FractionPart(count);
    while (!result.empty() && result.back() == '0') result.pop_back();
    return result;
}

double DecimalDigits::ToDouble() const {
    if (IsZero()) return 0;
    char text[64];
    if (digits.size() + 16 < sizeof text) {
        // "0.ddd" then the exponent, read without allocating; a number
        // beyond the range of doubles is left to strtod.
        char* end = text;
        *end++ = '0';
        *end++ = '.';
        end = std::copy(digits.begin(), digits.end(), end);
        *end++ = 'e';
        end = std::to_chars(end, text + sizeof text, point).ptr;
        double value = 0;
        if (std::from_chars(text, end, value).ec == std::errc()) return value;
    }
    std::string spelled = "0." + digits + "e" + std::to_string(point);
    return std::strtod(spelled.c_str(), nullptr);
}

}  // namespace dorvane::embedded::excel
