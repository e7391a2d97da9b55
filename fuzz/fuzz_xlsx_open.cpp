// Opens the input as an .xlsx and reads its cells; then changes a few
// cells and saves it, as .xlsx or (for inputs of odd size) as a new .xls,
// and reads the copy.

#include "fuzz/ExcelRead.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = dorvane::fuzz::WriteInput(data, size, "input.xlsx");
    dorvane::fuzz::OpenAndReadWorkbook(input);
    dorvane::fuzz::ChangeSaveAndReopen(input, input + (size % 2 ? ".copy.xls" : ".copy.xlsx"));
    return 0;
}
