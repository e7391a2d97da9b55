/*
 * Builds a Shell for each test whose Word factory, program exit, message boxes, open dialog, save
 * question and Save As dialog are lambdas over the fixture's queues and logs, then drives it with
 * simulated clicks. The open dialog and the save question pop their answers from filesToOpen and
 * saveAnswers in order, so a test queues answers before the click that asks. OpenThroughWelcome
 * goes from the start window to the welcome window, then does one WatchWord pass to find the
 * window of the active document. The file helpers work inside the fixture's temporary folder.
 */
#include "tests/wordwindow/WordWindowTest.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include "automation/Instances.h"
#include "automation/embedded/package/Package.h"
#include "shell/Form4.h"
#include "shell/Form5.h"
#include "shell/Form620.h"
#include "tests/utilities/DocxFixture.h"

namespace dorvane::shell::wordwindow::testing {

void WordWindowTest::SetUp() {
    ShellOptions options;
    options.createWord = [] { return CreateWordApplication(); };
    // Counts exit requests instead of ending the test process.
    options.exitProgram = [this] { ++endings; };
    options.showMessage = [this](const QString& text, const QString&) {
        messages.push_back(text);
        if (onMessage) onMessage(text);
    };
    // An empty queue answers as a cancelled dialog would, with nullopt; a queued nullopt is
    // returned the same way.
    options.chooseDocument = [this]() -> std::optional<std::string> {
        if (filesToOpen.empty()) return std::nullopt;
        auto next = filesToOpen.front();
        filesToOpen.pop_front();
        return next;
    };
    // Every question is recorded before it is answered; with no answer queued the answer is
    // Cancel.
    options.documentWindows.askToSave = [this](const QString& name) {
        saveQuestions.push_back(name);
        if (saveAnswers.empty()) return SaveAnswer::Cancel;
        SaveAnswer answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    };
    // Every Save As returns the same saveAsFile, whatever name is suggested.
    options.documentWindows.chooseSaveAsFile = [this](const QString&) { return saveAsFile; };
    // The timers are ticked by hand.
    options.watchInterval = 1000000;
    options.visibilityInterval = 1000000;
    shell_ = std::make_unique<Shell>(std::move(options));
}

// Destroys the shell while the queues and logs its lambdas capture are still alive.
void WordWindowTest::TearDown() { shell_.reset(); }

DocumentWindow* WordWindowTest::OpenThroughWelcome(const std::filesystem::path& file) {
    shell_->Start();
    QTest::mouseClick(shell_->StartWindow().Command2, Qt::LeftButton);
    // The file is queued before Command1 is clicked, because that click is what asks the open
    // dialog for its answer.
    filesToOpen.push_back(file.string());
    QTest::mouseClick(shell_->WelcomeWindow().Command1, Qt::LeftButton);
    // WatchWord is called by hand because SetUp set the watch timer's interval far beyond any
    // test's length.
    shell_->MainWindow().WatchWord();
    auto documents = word().Documents();
    // Returns null when the dialog opened nothing, e.g. when the queue was empty.
    if (documents->Count() < 1) return nullptr;
    return windows().WindowOf(*word().ActiveDocument());
}

// Uses the same queue as the welcome path but calls no WatchWord afterwards.
void WordWindowTest::OpenFromMenu(DocumentWindow* window, const std::filesystem::path& file) {
    filesToOpen.push_back(file.string());
    window->OpenAction->trigger();
}

dorvane::word::Application& WordWindowTest::word() { return *shell_->MainWindow().WordApp; }

std::filesystem::path WordWindowTest::Copy(const std::filesystem::path& file, const std::string& name) {
    // copy_file throws when the name already exists in the folder, so each name serves once per
    // test.
    std::filesystem::copy_file(file, temp / name);
    return temp / name;
}

std::filesystem::path WordWindowTest::Write(const std::string& name, const std::string& body) {
    ::dorvane::testing::WriteDocx(temp / name, body);
    return temp / name;
}

std::string WordWindowTest::MainPart(const std::filesystem::path& file) {
    // Reads the raw main part straight from the package, not through Word.
    return embedded::Package::Open(file, "test")->RawPart("word/document.xml");
}

}  // namespace dorvane::shell::wordwindow::testing
