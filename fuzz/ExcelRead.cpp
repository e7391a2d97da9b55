/*
 * Opens workbooks through Excel and reads or changes their cells, taking every refused call as an
 * expected outcome rather than a failure. OpenAndReadWorkbook reads each worksheet's used range
 * and the fixed block A1:H60. ChangeSaveAndReopen writes four cells, saves a copy, passes the copy
 * to OpenAndReadWorkbook and then deletes it. Each function keeps its own Excel instance for the
 * life of the process.
 */
#include "fuzz/ExcelRead.h"

#include <exception>
#include <filesystem>

#include "automation/Instances.h"
#include "automation/excel/Excel.h"

namespace dorvane::fuzz {

void OpenAndReadWorkbook(const std::string& file) {
    // Created on the first call and reused by every later call, so each input does not start a new
    // Excel.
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
            // A used range over 20000 cells is not read cell by cell; its address and the A1:H60
            // block are still read.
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
    // Reached whether the reading finished or threw, so the workbook is closed unsaved in both
    // cases.
    workbook->Close(false);
}

void ChangeSaveAndReopen(const std::string& file, const std::string& copy) {
    static auto app = CreateExcelApplication();
    excel::Ref<excel::Workbook> workbook;
    try {
        workbook = app->Workbooks()->Open(file);
    } catch (const std::exception&) {
        return;
    }
    bool saved = false;
    try {
        auto sheet = workbook->Sheets()->Item(1);
        if (sheet->IsWorksheet()) {
            sheet->Range("A1")->SetValue(excel::CellValue::Number(1234.5));
            sheet->Range("B2")->SetValue(excel::CellValue::Text("合计"));
            sheet->Range("C3")->SetFormula("=SUM(A1:A10)");
            sheet->Range("D4")->SetValue(excel::CellValue());
        }
        workbook->SaveAs(copy);
        // Set only after SaveAs returns, so a copy that could not be written is never reopened.
        saved = true;
    } catch (const std::exception&) {
        // A workbook that cannot be written in that format: refused, fine.
    }
    workbook->Close(false);
    if (saved) OpenAndReadWorkbook(copy);
    std::error_code ignored;
    // Removes the copy whether or not saving succeeded; a missing file goes into `ignored` instead
    // of throwing.
    std::filesystem::remove(copy, ignored);
}

}  // namespace dorvane::fuzz
