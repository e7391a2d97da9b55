#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "automation/word/Word.h"

namespace dorvane::formatting {

// Puts a comma after the first of four digits that stand before a point
// or a comma, throughout the main text (inside and outside tables), again
// and again until no such digits remain: 1234567.8 becomes 1,234,567.8.
// A number with no point or comma after its digits is left alone, and so
// are the digits right after a point, the fraction of a number: in
// "(0.5112, 0.7884)" no comma goes into 5112.
void AddThousandsSeparators(word::Document& document);

// A run of digits of a paragraph's text that gets separators: its place
// in UTF-16 units of the text and the digits with their commas.
struct DigitGroups {
    long start = 0;
    long end = 0;
    std::string digits;   // as they stand
    std::string grouped;  // with a comma before every group of three from the right
};

// The digit runs of `text` that the rule above changes, in text order.
std::vector<DigitGroups> DigitRunsToGroup(std::string_view text);

}  // namespace dorvane::formatting
