#pragma once

// The window of one workbook of the embedded Excel: its sheet grid, its
// sheet tabs, a status line with the selection's address, the File menu
// (Open, Save, Save As, Close, Quit) and the Edit menu (Undo). The title names the workbook
// and marks it while it has unsaved changes. Closing the window closes the
// workbook, asking first whether to save a modified one.

#include <QMainWindow>
#include <string>
#include <vector>

#include "automation/excel/Excel.h"

class QAction;
class QLabel;
class QLineEdit;
class QTabBar;

namespace dorvane::shell {

class ExcelWindows;
class SheetGrid;
class WorkbookUndo;

class WorkbookWindow : public QMainWindow {
    Q_OBJECT
public:
    WorkbookWindow(ExcelWindows& owner, excel::Ref<excel::Workbook> workbook);

    const excel::Ref<excel::Workbook>& Workbook() const { return workbook_; }
    SheetGrid* Grid = nullptr;
    // Above the grid: the current cell's content (its formula where it has
    // one); Enter there writes it into the cell.
    QLineEdit* EditLine = nullptr;
    QTabBar* SheetTabs = nullptr;
    QLabel* SelectionLabel = nullptr;
    QLabel* OperationLabel = nullptr;  // what the last operation did
    QAction* OpenAction = nullptr;
    QAction* SaveAction = nullptr;
    QAction* SaveAsAction = nullptr;
    QAction* CloseAction = nullptr;
    QAction* QuitAction = nullptr;
    QAction* UndoAction = nullptr;
    // The window's undo steps: typed and cleared cells, summations.
    WorkbookUndo* Undo = nullptr;

    // Shows the workbook as it is now: title, modified mark, tabs, the
    // active sheet, cells and selection.
    void Refresh();
    // Shows beside the selection what the last operation did.
    void ShowStatus(const QString& text);
    // Saves in place (an Excel 97-2003 .xls stays .xls); a workbook that
    // cannot be saved there (read from an Excel 95 or older .xls,
    // read-only, never saved) goes to Save As. False when it was not
    // saved (cancelled or refused; a refusal is shown).
    bool Save();
    // Saves as an .xlsx workbook under a name the user chooses.
    bool SaveAs();
    // Puts back the cells of the last undo step; a refusal is shown.
    void UndoLastStep();
    // Asks whether to save a modified workbook, then closes it. False when
    // the user kept it open.
    bool CloseWorkbook();
    // The workbook is already gone: the window closes without asking.
    void CloseWithoutAsking();
    // The tab of each shown sheet: its position among all sheets (1-based).
    int SheetPositionOfTab(int tab) const;

signals:
    // The window has closed (its workbook is closed or gone).
    void closed(WorkbookWindow* window);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenu();
    void ShowCurrentEntry();
    void EnterFromEditLine();
    void RebuildTabs();
    void ShowActiveSheet();
    void ActivateTab(int tab);
    // "无法<what>“<workbook>”：" and the user's text of the failure.
    void ShowRefusal(const QString& what, const std::exception& error);
    void ShowRefusal(const QString& what, const QString& reason, const QString& details = {});
    QString SuggestedXlsxName() const;

    ExcelWindows& owner_;
    excel::Ref<excel::Workbook> workbook_;
    std::vector<std::string> tabNames_;
    std::vector<int> tabSheets_;  // sheet position of each tab
    bool workbookGone_ = false;
    bool refreshing_ = false;
};

// `file` with the suffix .xlsx: .xls becomes .xlsx, any other name gets
// .xlsx added.
QString WithXlsxSuffix(const QString& file);

}  // namespace dorvane::shell
