// Opens the input as an .xls (97-2003 workbook) and reads its cells; then
// changes a few cells, saves it back as .xls (the writer keeps every
// record it did not change, so hostile records reach it) and reads the
// copy.

#include "fuzz/ExcelRead.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = dorvane::fuzz::WriteInput(data, size, "input.xls");
    dorvane::fuzz::OpenAndReadWorkbook(input);
    dorvane::fuzz::ChangeSaveAndReopen(input, input + ".copy.xls");
    return 0;
}
