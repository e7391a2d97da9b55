// Opens the input as an .xls (97-2003 workbook) and reads its cells.

#include "fuzz/ExcelRead.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dorvane::fuzz::OpenAndReadWorkbook(dorvane::fuzz::WriteInput(data, size, "input.xls"));
    return 0;
}
