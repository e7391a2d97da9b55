/*
 * Builds and drives the window of one workbook: a formula line, a sheet grid with its undo steps,
 * sheet tabs, a status bar and the File and Edit menus. Refresh pulls the workbook's name, saved
 * flag, visible sheets and active sheet into the widgets, and the actions that change the workbook
 * (entering text, undo, save) end by calling it. Two flags shared by the methods steer control:
 * workbookGone_ stops further calls into the workbook once it is closing or gone, and refreshing_
 * keeps the tab changes made while widgets are rebuilt from activating sheets. Workbook failures
 * are reported through ShowRefusal with the owner's dialogs.
 */
#include "shell/excel/WorkbookWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

#include "automation/embedded/excel/EmbeddedExcel.h"
#include "shell/FailureBox.h"
#include "shell/ScreenPlace.h"
#include "shell/excel/ExcelWindows.h"
#include "shell/excel/SheetGrid.h"
#include "shell/excel/SheetModel.h"
#include "shell/excel/WorkbookUndo.h"

namespace dorvane::shell {

namespace {

// QString::fromStdString reads the bytes as UTF-8, so every name taken from the object model
// passes through here.
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The suffix test ignores case: "book.xlsx" comes back unchanged, "book.xls" becomes "book.xlsx"
// and "data.csv" becomes "data.csv.xlsx".
QString WithXlsxSuffix(const QString& file) {
    if (file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return file;
    if (file.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return file + QLatin1Char('x');
    return file + QLatin1String(".xlsx");
}

WorkbookWindow::WorkbookWindow(ExcelWindows& owner, excel::Ref<excel::Workbook> workbook)
    : owner_(owner), workbook_(std::move(workbook)) {
    // The window deletes itself once a close is accepted; the owner hears of it through the closed
    // signal that closeEvent emits.
    setAttribute(Qt::WA_DeleteOnClose);
    KeepOnScreenWhenShown(*this);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    EditLine = new QLineEdit(central);
    Grid = new SheetGrid(central);
    // The undo steps belong to the window as their QObject parent and are handed to the grid,
    // which records its changes into them.
    Undo = new WorkbookUndo(this);
    Grid->SetUndo(Undo);
    SheetTabs = new QTabBar(central);
    SheetTabs->setShape(QTabBar::RoundedSouth);
    SheetTabs->setExpanding(false);
    SheetTabs->setDrawBase(false);
    layout->addWidget(EditLine);
    layout->addWidget(Grid, 1);
    layout->addWidget(SheetTabs, 0, Qt::AlignLeft);
    setCentralWidget(central);
    SelectionLabel = new QLabel(this);
    statusBar()->addWidget(SelectionLabel);
    OperationLabel = new QLabel(this);
    statusBar()->addPermanentWidget(OperationLabel);
    BuildMenu();
    connect(SheetTabs, &QTabBar::currentChanged, this, &WorkbookWindow::ActivateTab);
    // The edit line follows the grid's current cell, so moving in the grid replaces what the line
    // shows.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &WorkbookWindow::ShowCurrentEntry);
    connect(EditLine, &QLineEdit::returnPressed, this, &WorkbookWindow::EnterFromEditLine);
    connect(Grid, &SheetGrid::undoRequested, this, &WorkbookWindow::UndoLastStep);
    connect(Grid, &SheetGrid::selectionShown, SelectionLabel, &QLabel::setText);
    connect(Grid, &SheetGrid::changeRefused, this,
            [this](const QString& reason) { ShowRefusal(QString::fromUtf8("更改"), reason); });
    resize(960, 640);
    // Runs last, after every widget and connection exists, so the title, tabs and grid show the
    // workbook as soon as the window is built.
    Refresh();
}

void WorkbookWindow::ShowStatus(const QString& text) { OperationLabel->setText(text); }

void WorkbookWindow::BuildMenu() {
    QMenu* file = menuBar()->addMenu(QString::fromUtf8("文件(&F)"));
    OpenAction = file->addAction(QString::fromUtf8("打开(&O)..."));
    OpenAction->setShortcut(QKeySequence::Open);
    SaveAction = file->addAction(QString::fromUtf8("保存(&S)"));
    SaveAction->setShortcut(QKeySequence::Save);
    SaveAsAction = file->addAction(QString::fromUtf8("另存为(&A)..."));
    file->addSeparator();
    CloseAction = file->addAction(QString::fromUtf8("关闭(&C)"));
    CloseAction->setShortcut(QKeySequence::Close);
    QuitAction = file->addAction(QString::fromUtf8("退出(&X)"));
    connect(OpenAction, &QAction::triggered, this, [this] { owner_.ChooseAndOpen(this); });
    connect(SaveAction, &QAction::triggered, this, [this] { Save(); });
    connect(SaveAsAction, &QAction::triggered, this, [this] { SaveAs(); });
    connect(CloseAction, &QAction::triggered, this, &QWidget::close);
    connect(QuitAction, &QAction::triggered, this, [this] { owner_.Quit(); });

    QMenu* edit = menuBar()->addMenu(QString::fromUtf8("编辑(&E)"));
    UndoAction = edit->addAction(QString::fromUtf8("撤销(&U)"));
    UndoAction->setShortcut(QKeySequence::Undo);
    // Starts disabled; the handler connected below keeps the enabled state and tooltip in step
    // with the steps on each change.
    UndoAction->setEnabled(false);
    connect(UndoAction, &QAction::triggered, this, &WorkbookWindow::UndoLastStep);
    connect(Undo, &WorkbookUndo::changed, this, [this] {
        UndoAction->setEnabled(Undo->CanUndo());
        UndoAction->setToolTip(Undo->Caption());
    });
}

void WorkbookWindow::ShowCurrentEntry() {
    const QModelIndex current = Grid->currentIndex();
    // Shows the model's edit text of the current cell, or clears the line when no cell is current.
    EditLine->setText(current.isValid() ? current.data(Qt::EditRole).toString() : QString());
}

void WorkbookWindow::EnterFromEditLine() {
    const QModelIndex current = Grid->currentIndex();
    if (!current.isValid()) return;
    // Writes through the grid's model rather than the sheet, then refreshes, since the write can
    // change other cells' formula results and the modified mark.
    Grid->Model().setData(current, EditLine->text(), Qt::EditRole);
    Refresh();
    // Focus goes back to the grid so the keyboard keeps working in the sheet after Enter.
    Grid->setFocus();
}

void WorkbookWindow::UndoLastStep() {
    if (workbookGone_) return;
    // The caption is read before Undo, which forgets the step, so a refusal can still name what
    // was being undone.
    const QString caption = Undo->Caption();
    try {
        Undo->Undo();
    } catch (const std::exception& error) {
        ShowRefusal(QString::fromUtf8("撤销%1").arg(caption), QString::fromUtf8(error.what()));
    }
    // Runs also after a refusal, so the window shows whatever the failed undo left in the cells.
    Refresh();
}

void WorkbookWindow::Refresh() {
    if (workbookGone_) return;
    // While set, ActivateTab ignores the currentChanged signals that RebuildTabs and
    // ShowActiveSheet cause, so refreshing never activates a sheet itself.
    refreshing_ = true;
    try {
        // Qt replaces "[*]" with a mark only while setWindowModified(true) is in force, which
        // follows the workbook's saved flag.
        setWindowTitle(QString::fromUtf8("%1[*] - Dorvane 工作簿").arg(Utf8(workbook_->Name())));
        setWindowModified(!workbook_->Saved());
        RebuildTabs();
        ShowActiveSheet();
        Grid->Refresh();
        if (!EditLine->hasFocus()) ShowCurrentEntry();
    } catch (const std::exception&) {
        // The workbook has just been closed; the windows set closes this one.
    }
    refreshing_ = false;
}

// Collects the visible sheets' names and 1-based positions. With sheets A, hidden B and C, names
// are {A, C} and positions {1, 3}, so tab 1 stands for sheet 3.
void WorkbookWindow::RebuildTabs() {
    auto sheets = workbook_->Sheets();
    std::vector<std::string> names;
    std::vector<int> positions;
    for (int i = 1; i <= sheets->Count(); ++i) {
        auto sheet = sheets->Item(i);
        if (!sheet->Visible()) continue;  // hidden sheets have no tab
        names.push_back(sheet->Name());
        positions.push_back(i);
    }
    // Tabs are rebuilt only when names or positions differ, so an ordinary refresh leaves the tab
    // bar and its current tab untouched.
    if (names == tabNames_ && positions == tabSheets_) return;
    while (SheetTabs->count() > 0) SheetTabs->removeTab(0);
    for (const auto& name : names) SheetTabs->addTab(Utf8(name));
    tabNames_ = std::move(names);
    tabSheets_ = std::move(positions);
}

int WorkbookWindow::SheetPositionOfTab(int tab) const {
    // Any tab outside the list, such as -1 from an emptied tab bar, maps to position 0.
    if (tab < 0 || tab >= static_cast<int>(tabSheets_.size())) return 0;
    return tabSheets_[static_cast<std::size_t>(tab)];
}

void WorkbookWindow::ShowActiveSheet() {
    auto active = embedded::grid::ActiveSheet(*workbook_);
    // The grid is given a new sheet only when the active one differs from the one it shows.
    if (active != Grid->Sheet()) Grid->SetSheet(active);
    auto sheets = workbook_->Sheets();
    for (int tab = 0; tab < SheetTabs->count(); ++tab)
        if (sheets->Item(SheetPositionOfTab(tab)) == active) SheetTabs->setCurrentIndex(tab);
}

// A click on a tab makes its sheet the active one.
void WorkbookWindow::ActivateTab(int tab) {
    // Ignores signals caused by a refresh and the -1 sent when the tab bar becomes empty.
    if (refreshing_ || tab < 0) return;
    try {
        workbook_->Sheets()->Item(SheetPositionOfTab(tab))->Activate();
        // Guards the setCurrentIndex inside ShowActiveSheet, which would otherwise call back into
        // this method.
        refreshing_ = true;
        ShowActiveSheet();
        refreshing_ = false;
    } catch (const std::exception& error) {
        // Cleared before the refusal box opens, so a later tab click is not ignored.
        refreshing_ = false;
        ShowRefusal(QString::fromUtf8("切换工作表"), error);
    }
}

bool WorkbookWindow::Save() {
    // Read-only and never-saved workbooks are sent to Save As, whose result is returned, so false
    // still means not saved.
    if (workbook_->ReadOnly() || workbook_->Path().empty()) return SaveAs();
    try {
        workbook_->Save();
    } catch (const std::exception& error) {
        ShowRefusal(QString::fromUtf8("保存"), error);
        return false;
    }
    // Refresh after a successful save clears the modified mark in the title.
    Refresh();
    return true;
}

bool WorkbookWindow::SaveAs() {
    const QString name = Utf8(workbook_->Name());
    const QString title = workbook_->ReadOnly()
                              ? QString::fromUtf8("“%1”不能在原处保存，请另存为 .xlsx 工作簿").arg(name)
                              : QString::fromUtf8("另存为 .xlsx 工作簿");
    const QString chosen = owner_.Dialogs().chooseFileToSave(this, title, SuggestedXlsxName());
    // An empty choice means the user cancelled the file dialog.
    if (chosen.isEmpty()) return false;
    try {
        // The suffix is forced to .xlsx whatever name the user typed.
        workbook_->SaveAs(WithXlsxSuffix(chosen).toStdString());
    } catch (const std::exception& error) {
        ShowRefusal(QString::fromUtf8("保存"), error);
        return false;
    }
    Refresh();
    return true;
}

QString WorkbookWindow::SuggestedXlsxName() const {
    // completeBaseName drops only the last suffix: "a.b.xls" gives stem "a.b" and the suggestion
    // "a.b.xlsx", placed in the workbook's folder when it has one. A name like ".xls" has an empty
    // stem and falls back to ".xls.xlsx".
    const QString stem = QFileInfo(Utf8(workbook_->Name())).completeBaseName();
    const QString folder = Utf8(workbook_->Path());
    const QString name = (stem.isEmpty() ? Utf8(workbook_->Name()) : stem) + QLatin1String(".xlsx");
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

bool WorkbookWindow::CloseWorkbook() {
    if (!workbook_->Saved()) {
        switch (owner_.Dialogs().askToSave(this, Utf8(workbook_->Name()))) {
            case SaveAnswer::Cancel: return false;
            case SaveAnswer::Save:
                // A failed or cancelled save keeps the workbook and window open.
                if (!Save()) return false;
                break;
            case SaveAnswer::Discard: break;
        }
    }
    // Set before closing so Refresh, UndoLastStep and activation stop touching the workbook even
    // if Close throws.
    workbookGone_ = true;
    try {
        workbook_->Close(false);
    } catch (const std::exception&) {
        // Already closed through the object model.
    }
    return true;
}

void WorkbookWindow::CloseWithoutAsking() {
    // Marks the workbook gone so closeEvent closes without asking or calling CloseWorkbook.
    workbookGone_ = true;
    close();
}

void WorkbookWindow::closeEvent(QCloseEvent* event) {
    // The close is refused when the user cancels; closed is emitted only for an accepted close.
    if (!workbookGone_ && !CloseWorkbook()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed(this);
}

// The window the user works in holds the active workbook.
void WorkbookWindow::changeEvent(QEvent* event) {
    // The base handler runs first; only a gain of activation makes the workbook active, and
    // failures of that are ignored.
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || workbookGone_) return;
    try {
        workbook_->Activate();
    } catch (const std::exception&) {
    }
}

void WorkbookWindow::ShowRefusal(const QString& what, const std::exception& error) {
    // Splits the failure into the user's text and its details for the failure box.
    ShowRefusal(what, UserText(error), Details(error));
}

void WorkbookWindow::ShowRefusal(const QString& what, const QString& reason, const QString& details) {
    owner_.Dialogs().showFailure(
        this, QString::fromUtf8("无法%1“%2”：\n%3").arg(what, Utf8(workbook_ ? workbook_->Name() : std::string()), reason),
        QString::fromUtf8("Dorvane"), details);
}

}  // namespace dorvane::shell
