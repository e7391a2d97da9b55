#include "fuzz/ExcelRead.h"

#include <exception>

#include "automation/Instances.h"
#include "automation/excel/Excel.h"

namespace dorvane::fuzz {

void OpenAndReadWorkbook(const std::string& file) {
    static auto app = CreateExcelApplication();
    excel::Ref<excel::Workbook> workbook;
    try {
        workbook = app->Workbooks()->Open(file);
    } catch (const std::exception&) {
        return;  // refused with a message: fine
    }
    try {
        auto sheets = workbook->Sheets();
        for (int s = 1; s <= sheets->Count(); ++s) {
            auto sheet = sheets->Item(s);
            if (!sheet->IsWorksheet()) continue;
            auto used = sheet->UsedRange();
            used->Address();
            if (used->Count() <= 20000)
                for (const auto& cell : used->Cells()) cell->Value();
            // The summation reads a region the user names.
            for (const auto& cell : sheet->Range("A1:H60")->Cells()) {
                cell->Value();
                cell->Text();
            }
        }
    } catch (const std::exception&) {
        // A refused call on a damaged workbook: fine.
    }
    workbook->Close(false);
}

}  // namespace dorvane::fuzz
