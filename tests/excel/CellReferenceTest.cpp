// Cell references as cells carry them ("B12") and in the other forms a
// file may hold.

#include <gtest/gtest.h>

#include "automation/embedded/excel/CellAddress.h"

using dorvane::embedded::excel::ParseCellReference;

namespace {

// Renders the parsed position as "row,column" with the column as a number, so "B12" gives "12,2",
// or "none" when nothing is parsed.
std::string Read(const char* text) {
    auto position = ParseCellReference(text);
    return position ? std::to_string(position->row) + "," + std::to_string(position->column) : "none";
}

}  // namespace

TEST(CellReference, TheUsualFormAndTheOthersReadAlike) {
    EXPECT_EQ(Read("B12"), "12,2");
    EXPECT_EQ(Read("AA100"), "100,27");
    // XFD is 24·676 + 6·26 + 4 = 16384, the last column, and 1048576 is the last row; the `$`,
    // lower-case, padded and zero-led forms below must read as plain "B12".
    EXPECT_EQ(Read("XFD1048576"), "1048576,16384");
    EXPECT_EQ(Read("$B$12"), "12,2");
    EXPECT_EQ(Read("b12"), "12,2");
    EXPECT_EQ(Read(" B12 "), "12,2");
    EXPECT_EQ(Read("B012"), "12,2");
}

TEST(CellReference, BeyondTheSheetOrMalformedIsNone) {
    for (const char* text : {"XFE1", "A1048577", "A0", "AAAA1", "A12345678", "B", "12", "B1C", "B-1", ""})
        EXPECT_EQ(Read(text), "none") << text;
}
