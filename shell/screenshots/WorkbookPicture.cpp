/*
 * Takes a screenshot of a workbook window showing a summed report. One Excel instance builds the
 * report, saves it into a temporary folder and quits; then ExcelWindows opens the file as the user
 * would, B3:E6 is selected through the object model, and the window is synced, resized and grabbed
 * into a PNG. Failures while building or selecting are printed and make the result false. The
 * temporary folder and its file are removed when the function returns.
 */
#include "shell/screenshots/WorkbookPicture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <string>

#include "automation/Instances.h"
#include "automation/excel/Excel.h"
#include "shell/excel/ExcelWindows.h"
#include "shell/excel/WorkbookWindow.h"

namespace dorvane::shell::screenshots {

namespace {

using excel::CellValue;

// A quarterly report in ten thousand yuan: the figures in B3:E6 are the
// summed region (each cell the sum of that cell over the branch
// workbooks), with row and column totals as formulas around it.
void WriteReport(excel::Sheet& sheet) {
    // A1 holds the unit, row 2 the headers, rows 3 to 6 an item with four quarter figures and its
    // total in column F, and row 7 the column totals.
    sheet.Cells(1, 1)->SetValue(CellValue::Text("万元"));
    const char* headers[] = {"项目", "一季度", "二季度", "三季度", "四季度", "合计"};
    for (int c = 0; c < 6; ++c) sheet.Cells(2, c + 1)->SetValue(CellValue::Text(headers[c]));
    const char* items[] = {"人员经费", "公用经费", "项目支出", "设备购置"};
    const double sums[4][4] = {{1284.5, 1302.25, 1298.75, 1410.0},
                               {356.8, 412.35, 389.1, 455.65},
                               {2150.0, 1875.4, 2390.6, 3012.2},
                               {98.5, 145.0, 62.3, 210.75}};
    for (int r = 0; r < 4; ++r) {
        sheet.Cells(r + 3, 1)->SetValue(CellValue::Text(items[r]));
        for (int c = 0; c < 4; ++c) sheet.Cells(r + 3, c + 2)->SetValue(CellValue::Number(sums[r][c]));
        // For the first item, r is 0 and the formula is "=SUM(B3:E3)" in F3.
        sheet.Cells(r + 3, 6)->SetFormula("=SUM(B" + std::to_string(r + 3) + ":E" + std::to_string(r + 3) + ")");
    }
    sheet.Cells(7, 1)->SetValue(CellValue::Text("合计"));
    for (char column = 'B'; column <= 'F'; ++column)
        sheet.Cells(7, column - 'A' + 1)->SetFormula(std::string("=SUM(") + column + "3:" + column + "6)");
    sheet.Columns("B:F")->AutoFit();  // the title in A1 runs over B1
}

}  // namespace

bool RenderSummedWorkbook(const QDir& folder, const QString& name) {
    // The folder lives until the function returns; windows is declared after it and so goes out of
    // scope first.
    QTemporaryDir temp;
    const QString file = QDir(temp.path()).filePath(QStringLiteral("经费汇总结果.xlsx"));
    try {
        auto builder = CreateExcelApplication();
        auto book = builder->Workbooks()->Add();
        WriteReport(*book->Sheets()->Item(1));
        // The builder quits after saving, so the window opens the saved file rather than a
        // workbook still held by it.
        book->SaveAs(file.toStdString());
        builder->Quit();
    } catch (const std::exception& error) {
        std::printf("FAILED %s: %s\n", name.toLocal8Bit().constData(), error.what());
        return false;
    }

    WorkbookDialogs dialogs;
    // Messages the windows would show are printed instead.
    dialogs.showMessage = [](QWidget*, const QString& text, const QString&) {
        std::printf("message: %s\n", text.toLocal8Bit().constData());
    };
    ExcelWindows windows(dialogs);
    WorkbookWindow* window = windows.Open(file);
    // Without a window there is nothing to grab.
    if (!window) return false;
    try {
        windows.Application()->ActiveSheet()->Range("B3:E6")->Select();
    } catch (const std::exception& error) {
        std::printf("FAILED %s: %s\n", name.toLocal8Bit().constData(), error.what());
        return false;
    }
    window->resize(860, 420);
    // Sync and event processing run before the grab, so the picture is taken after the window has
    // caught up with the selection and the new size.
    windows.Sync();
    QApplication::processEvents();
    const QString picture = folder.filePath(name + QStringLiteral(".png"));
    const bool saved = window->grab().save(picture);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", picture.toLocal8Bit().constData());
    return saved;
}

}  // namespace dorvane::shell::screenshots
