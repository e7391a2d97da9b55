/*
 * Creates each window of the tool on first use, connects its signals once when it is created, and
 * moves between windows by hiding one and showing another. Every user action runs through
 * RunGuarded, which turns an exception into a failure message and shows again the windows the
 * action had hidden. Loading the main window starts the Word application through
 * options_.createWord and shows the welcome window. EndProgram stops the main window's timers,
 * hides every loaded window, closes unmodified documents and then calls options_.exitProgram.
 */
#include "shell/Shell.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "automation/AutomationError.h"
#include "automation/FailureMessages.h"
#include "automation/Instances.h"
#include "automation/UserTexts.h"
#include "automation/word/Application.h"
#include "formatting/FormatTables.h"
#include "shell/Form1.h"
#include "shell/Form3.h"
#include "shell/Form4.h"
#include "shell/Form4Controls.h"
#include "shell/Form5.h"
#include "shell/Form620.h"
#include "shell/word/WordWindows.h"
#include "shell/excel/ExcelWindows.h"
#include "shell/summary/Form6.h"
#include "shell/summary/Form600.h"
#include "shell/summary/Form610.h"

namespace dorvane::shell {
namespace {

const char* const kWordClosedMessage = "与本程序一同启动的word主程序被关闭，本程序将退出。";

// The process ends once no window is left: the tool's windows are gone,
// but a document or workbook window of the embedded office keeps it alive
// until the user closes it.
void ExitWhenNoWindowIsLeft() {
    // If a window is still visible, Qt is allowed to quit when that last one closes; otherwise
    // quitting is queued, so it runs once control returns to the event loop.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) {
            QApplication::setQuitOnLastWindowClosed(true);
            return;
        }
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

template <class Window>
Window& Load(std::unique_ptr<Window>& window) {
    if (!window) window = std::make_unique<Window>();
    return *window;
}

}  // namespace

Shell::Shell(ShellOptions options)
    : options_(std::move(options)),
      port_([this]() -> QWidget* { return LoadedMainWindow(); },
            [this]() -> QWidget* { return LoadedSingleTableWindow(); }) {
    // Callers may supply their own Word factory and exit step; the defaults fill in only the empty
    // ones.
    if (!options_.createWord) options_.createWord = &CreateWordApplication;
    if (!options_.exitProgram) options_.exitProgram = &ExitWhenNoWindowIsLeft;
    if (options_.showMessage) port_.SetMessageDisplay(options_.showMessage);
    // Hiding every window (the toolbar during a summation, the welcome
    // window before a document is open) must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

Shell::~Shell() = default;

void Shell::Start() { StartWindow().show(); }

Form620& Shell::StartWindow() {
    if (form620_) return *form620_;
    Form620& form = Load(form620_);
    // The toolbar and the start window swap places here, and the toolbar's Image1 swaps them back.
    connect(form.Command1, &QPushButton::clicked, this, [this] {
        RunGuarded([this] {
            Toolbar().show();
            StartWindow().hide();
        });
    });
    connect(form.Command2, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { OpenTableTool(); }); });
    connect(form.Command3, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { StepWindow().show(); }); });
    connect(form.Command4, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { OpenWorkbookInExcel(); }); });
    connect(&form, &Form620::closeRequested, this, &Shell::EndProgram);
    return form;
}

Form6& Shell::Toolbar() {
    if (form6_) return *form6_;
    Form6& form = Load(form6_);
    connect(form.Picture1, &ToolbarPicture::clicked, this,
            [this] { RunGuarded([this] { RunSummation(); }); });
    connect(form.Image1, &ToolbarPicture::clicked, this, [this] {
        RunGuarded([this] {
            Toolbar().hide();
            StartWindow().show();
        });
    });
    return form;
}

Form600& Shell::StepWindow() {
    if (form600_) return *form600_;
    Form600& form = Load(form600_);
    // These three step buttons only show the not-ready message.
    for (QPushButton* button : {form.Command1, form.Command2, form.Command3})
        connect(button, &QPushButton::clicked, this, [this] {
            RunGuarded([this] { port_.ShowMessage(Form600::StepsNotReadyMessage().toStdString()); });
        });
    for (QPushButton* button : {form.Command4, form.Command5})
        connect(button, &QPushButton::clicked, this, [this] {
            RunGuarded([this] {
                StepWindow().hide();
                Toolbar().show();
            });
        });
    connect(form.Command6, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { NotesWindow().show(); }); });
    return form;
}

// The notes window connects nothing, so the plain Load is enough.
Form610& Shell::NotesWindow() { return Load(form610_); }

Form5& Shell::WelcomeWindow() {
    if (form5_) return *form5_;
    Form5& form = Load(form5_);
    connect(form.Command1, &QPushButton::clicked, this, [this] {
        RunGuarded([this] {
            WelcomeWindow().hide();
            ShowFileOpenDialog();
        });
    });
    connect(form.Command2, &QPushButton::clicked, this, &Shell::EndProgram);
    return form;
}

Form1& Shell::SingleTableWindow() {
    if (form1_) return *form1_;
    Form1& form = Load(form1_);
    connect(form.Command2, &QPushButton::clicked, this, [this] {
        RunGuarded([this] {
            SingleTableWindow().hide();
            MainWindow().show();
        });
    });
    connect(&form, &Form1::closeRequested, this, &Shell::EndProgram);
    WireSingleTableOperations(form);
    return form;
}

Form3& Shell::LineChooser() {
    if (form3_) return *form3_;
    Form3& form = Load(form3_);
    connect(&form, &Form3::picked, this, [this](const formatting::LinePick* pick) {
        // The pick pointer is captured by value and dereferenced as soon as RunGuarded runs the
        // action.
        RunGuarded([this, pick] { MainWindow().ApplyLinePick(*pick); });
    });
    return form;
}

Form4& Shell::MainWindow() {
    // This can throw from LoadMainWindow when Word cannot be started; callers run it under
    // RunGuarded.
    if (!form4_) LoadMainWindow();
    return *form4_;
}

void Shell::LoadMainWindow() {
    // The window is built in a local pointer and moved into form4_ only after Word has started, so
    // a throw leaves form4_ empty and the next call tries again.
    auto form = std::make_unique<Form4>();
    form->SetWidthTwips(Form4::kNarrowWidth);
    // Any std::exception from the factory, and a null result, both become an AutomationError
    // carrying the Word-not-started text for the user.
    try {
        form->WordApp = options_.createWord();
    } catch (const std::exception& failure) {
        throw AutomationError("Word.application", failure.what(), usertext::WordNotStarted());
    }
    if (!form->WordApp) throw AutomationError("Word.application", "no Word instance was created", usertext::WordNotStarted());
    InstallWordFrontEnd(form->WordApp);
    form->WordApp->SetVisible(true);
    // A failure to activate Word or to show the welcome window is reported but does not stop the
    // load: settings, wiring and timers still follow.
    try {
        form->WordApp->Activate();
        Form5& welcome = WelcomeWindow();
        welcome.show();
    } catch (const std::exception&) {
        port_.ShowMessage(kWordClosedMessage);
    }
    form->InitialiseSettings();
    form4_ = std::move(form);
    WireMainWindow(*form4_);
    // The timers start last, after every signal of the window is connected.
    form4_->StartTimers(options_.watchInterval, options_.visibilityInterval);
}

void Shell::WireMainWindow(Form4& form) {
    connect(&form, &Form4::closeRequested, this, &Shell::EndProgram);
    connect(&form, &Form4::wordLost, this, &Shell::EndProgram);
    // The last document closed: the way to open another one.
    connect(&form, &Form4::lastDocumentClosed, this, [this] { RunGuarded([this] { ShowWelcomeWindow(); }); });
    connect(&form, &Form4::lineChooserRequested, this,
            [this] { RunGuarded([this] { LineChooser().show(); }); });
    connect(form.Command5, &QPushButton::clicked, this, [this] {
        RunGuarded([this] {
            MainWindow().hide();
            SingleTableWindow().show();
        });
    });
    connect(form.Command8, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { ShowFileOpenDialog(); }); });
    connect(form.Label4, &ClickableLabel::clicked, this,
            [this] { RunGuarded([this] { ClickThousandsCaption(); }); });
    WireMainWindowOperations(form);
}

void Shell::OpenTableTool() {
    if (!form4_) {
        // The first call loads the window, and loading already shows the welcome window, so
        // nothing else is shown.
        LoadMainWindow();
        return;
    }
    // While a document is open the tool's way in is its main window;
    // without one, the welcome window with its button to open one.
    if (!HasOpenDocument()) {
        ShowWelcomeWindow();
        return;
    }
    form4_->show();
    form4_->raise();
    form4_->activateWindow();
}

void Shell::ShowWelcomeWindow() {
    Form5& welcome = WelcomeWindow();
    welcome.show();
    welcome.raise();
    welcome.activateWindow();
}

bool Shell::HasOpenDocument() const {
    // Without a main window or a Word instance there is no document; an exception while counting
    // also counts as none.
    if (!form4_ || !form4_->WordApp) return false;
    try {
        return form4_->WordApp->Documents()->Count() > 0;
    } catch (const std::exception&) {
        return false;  // Word is gone
    }
}

void Shell::EndProgram() {
    // Later calls do nothing, so several close signals end the program once; RunGuarded also
    // refuses actions once ended_ is set.
    if (ended_) return;
    ended_ = true;
    if (form4_) form4_->StopTimers();
    for (QWidget* window : LoadedWindows()) window->hide();
    // Nothing is lost: a modified document keeps its window.
    if (wordWindows_) wordWindows_->CloseUnmodified();
    // With the default exit step the process stays alive while any window is still visible.
    options_.exitProgram();
}

void Shell::RunGuarded(const std::function<void()>& action) {
    if (ended_) return;
    // QPointer lets a window that is deleted during the action be skipped instead of dereferenced.
    const std::vector<QPointer<QWidget>> visibleBefore = VisibleWindows();
    std::string failure;
    std::string details;
    try {
        action();
        return;
    } catch (const std::exception& error) {
        failure = formatting::FailureMessage(error);
        details = DetailsOf(error);
    } catch (...) {
        // Exceptions that are not std::exception get a generic message and no details.
        failure = "运行出错：" + UnknownFailureMessage();
    }
    // If the action itself ended the program, no failure is shown and no window is shown again.
    if (ended_) return;
    port_.ShowFailure(failure, details);
    // For example, if Command5 hides the main window and loading the single-table window then
    // throws, the main window is shown again.
    for (const QPointer<QWidget>& window : visibleBefore)
        if (window && !window->isVisible()) window->show();
}

std::vector<QWidget*> Shell::LoadedWindows() const {
    std::vector<QWidget*> windows;
    // The windows are listed in a fixed order, and the ones not yet created are skipped.
    for (QWidget* window :
         std::initializer_list<QWidget*>{form620_.get(), form6_.get(), form600_.get(),
                                         form610_.get(), form5_.get(), form1_.get(),
                                         form3_.get(), form4_.get()})
        if (window) windows.push_back(window);
    return windows;
}

std::vector<QPointer<QWidget>> Shell::VisibleWindows() const {
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : LoadedWindows())
        if (window->isVisible()) windows.emplace_back(window);
    return windows;
}

}  // namespace dorvane::shell
