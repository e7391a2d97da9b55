// Enters the input as a formula into a small workbook (numbers, texts, a
// second sheet, a defined name) and reads its value; then changes a cell
// the formula may depend on.

#include <cstddef>
#include <cstdint>
#include <string>

#include "automation/embedded/excel/EmbeddedExcel.h"
#include "automation/excel/Excel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using dorvane::excel::CellValue;
    auto app = dorvane::embedded::CreateEmbeddedExcelApplication();
    try {
        auto sheet = app->Workbooks()->Add()->Sheets()->Item(1);
        sheet->Range("A1:B3")->SetValue(CellValue::Number(2));
        sheet->Range("C1")->SetValue(CellValue::Text("3"));
        sheet->Range("C2")->SetFormula("=A1/0");
        sheet->Range("D1")->SetFormula("=" + std::string(reinterpret_cast<const char*>(data), size));
        (void)sheet->Range("D1")->Value();
        sheet->Range("A1")->SetValue(CellValue::Number(5));
        (void)sheet->Range("D1")->Text();
    } catch (const std::exception&) {
    }
    app->Quit();
    return 0;
}
