/*
 * Takes screenshots of a document window of the embedded Word for one corpus document.
 * RenderCorpusDocument checks the file, starts a Word of its own, opens the window and hands Word
 * and window to a callback, then quits Word whatever the callback did. The two public renders pass
 * callbacks that save one picture, change the document in memory (a table formatting run, or
 * removal of section breaks), refresh the window and save a second picture. SavePicture fits the
 * page width, lets Qt process events, scrolls with the given function and grabs the window into a
 * PNG, printing the outcome. Results are joined with &= so a failed picture does not stop the
 * next.
 */
#include "shell/screenshots/DocumentPictures.h"

#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextTable>
#include <cstdio>
#include <algorithm>
#include <exception>
#include <functional>

#include "automation/Instances.h"
#include "automation/word/Word.h"
#include "formatting/FormatTables.h"
#include "platform/UserPort.h"
#include "shell/OperationStatus.h"
#include "shell/word/DocumentPreview.h"
#include "shell/word/DocumentWindow.h"
#include "utilities/RemoveSectionBreaks.h"

namespace dorvane::shell::screenshots {

namespace {

using wordwindow::DocumentWindow;

// The run's messages go to the console; there is no main window to hide.
class PrintingPort : public UserPort {
public:
    // Messages are printed to the console; the window calls do nothing and no single-table window
    // is reported as showing.
    void ShowMessage(const std::string& text, const std::string&) override {
        std::printf("message: %s\n", text.c_str());
    }
    void HideMainWindow() override {}
    void ShowMainWindow() override {}
    bool SingleTableWindowShowing() const override { return false; }
};

// Scrolls the preview so that its first table stands near the top: the
// pictures are about the tables.
void ScrollToFirstTable(DocumentWindow& window) {
    QList<QTextTable*> tables = window.Preview()->Tables();
    if (tables.isEmpty()) return;
    QTextCursor cursor = tables.front()->firstCursorPosition();
    // The cursor rectangle is in viewport coordinates, so adding the scroll value gives the
    // document offset: a table top at 350 with the bar at 200 gives 550, and the bar goes to 470,
    // leaving 80 pixels above the table.
    const int y = window.Preview()->cursorRect(cursor).top() + window.Preview()->verticalScrollBar()->value();
    window.Preview()->verticalScrollBar()->setValue(std::max(0, y - 80));
}

// Scrolls the preview so that its last picture of some size stands near
// the top.
void ScrollToLastPicture(DocumentWindow& window) {
    QTextDocument* page = window.Preview()->document();
    int position = -1;
    // Keeps the position of the last image fragment at least 48 high, passing over smaller icons;
    // -1 remains when there is none and nothing is scrolled.
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat() && it.fragment().charFormat().toImageFormat().height() >= 48)
                position = it.fragment().position();
    if (position < 0) return;
    QTextCursor cursor(page);
    cursor.setPosition(position);
    const int y = window.Preview()->cursorRect(cursor).top() + window.Preview()->verticalScrollBar()->value();
    // Same offset sum as for tables, with 300 pixels left above so the picture and some text
    // before it show.
    window.Preview()->verticalScrollBar()->setValue(std::max(0, y - 300));
}

bool SavePicture(DocumentWindow& window, const QDir& folder, const QString& name,
                 void (*scroll)(DocumentWindow&) = ScrollToFirstTable) {
    window.FitPageWidth();  // the run may have widened the page
    // Processing events after fitting lets the layout settle before positions are measured, and
    // the second pass makes the grab show the scrolled view.
    QApplication::processEvents();
    scroll(window);
    QApplication::processEvents();
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    const bool saved = window.grab().save(file);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", file.toLocal8Bit().constData());
    return saved;
}

std::unique_ptr<DocumentWindow> OpenWindow(const std::shared_ptr<word::Application>& word, const QString& file,
                                           const wordwindow::WordWindowOptions& options) {
    auto opened = word->Documents()->Open(file.toStdString());
    auto window = std::make_unique<DocumentWindow>(word, opened, options);
    // The unique_ptr owns the window, so Qt must not delete it on close.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // A tall window so each picture holds more of the page.
    window->resize(window->width(), 1100);
    window->Refresh();
    window->show();
    return window;
}

// Opens the corpus document in a document window of a Word of its own and
// lets `pictures` take its pictures; the document is never saved.
bool RenderCorpusDocument(const QString& corpus, const QString& document,
                          const std::function<bool(word::Application&, DocumentWindow&)>& pictures) {
    const QString file = QDir(corpus).filePath(document);
    if (!QFileInfo(file).isFile()) {
        // A missing document is reported and nothing is started.
        std::printf("FAILED %s: not in the corpus\n", document.toLocal8Bit().constData());
        return false;
    }
    std::shared_ptr<word::Application> word = CreateWordApplication();
    wordwindow::WordWindowOptions options;
    // Messages the window would show are printed instead.
    options.showMessage = [](const QString& text) { std::printf("message: %s\n", text.toLocal8Bit().constData()); };
    bool ok = true;
    try {
        std::unique_ptr<DocumentWindow> window = OpenWindow(word, file, options);
        ok = pictures(*word, *window);
        // Discard runs only when the callback returns; on a throw the unique_ptr still destroys
        // the window.
        window->Discard();
    } catch (const std::exception& error) {
        std::printf("FAILED %s: %s\n", document.toLocal8Bit().constData(), error.what());
        ok = false;
    }
    try {
        // Quit is attempted in every case and its own failure is ignored, leaving the result as it
        // was.
        word->Quit();
    } catch (const std::exception&) {
    }
    return ok;
}

}  // namespace

bool RenderPicturesAndCleanUp(const QString& corpus, const QString& document, const QDir& folder,
                              const QString& name) {
    return RenderCorpusDocument(corpus, document, [&](word::Application& word, DocumentWindow& window) {
        bool ok = SavePicture(window, folder, name + QStringLiteral("-pictures"), ScrollToLastPicture);
        // The optional count is turned into the window's status text, which is printed and seen in
        // the second picture.
        const std::optional<int> removed = utilities::RemoveSectionBreaks(word);
        window.Refresh();
        window.ShowStatus(SectionBreaksStatus(removed));
        std::printf("clean-up: %s\n", window.StatusText().toLocal8Bit().constData());
        // The second picture is taken even when the first failed; both outcomes are joined into
        // the result.
        ok &= SavePicture(window, folder, name + QStringLiteral("-cleanup"), ScrollToLastPicture);
        return ok;
    });
}

QString FindCorpus(const QString& given) {
    QString folder = given;
    // The order is the argument, then DORVANE_CORPUS, then the folder fixed at build time; each is
    // used only when the earlier one is empty.
    if (folder.isEmpty()) folder = qEnvironmentVariable("DORVANE_CORPUS");
#ifdef DORVANE_CORPUS_DIR
    if (folder.isEmpty()) folder = QStringLiteral(DORVANE_CORPUS_DIR);
#endif
    // An empty name is no folder, so all three missing gives an empty result; otherwise the
    // canonical path is returned.
    return QFileInfo(folder).isDir() ? QFileInfo(folder).canonicalFilePath() : QString();
}

bool RenderTableRun(const QString& corpus, const QString& document, const QDir& folder, const QString& name) {
    return RenderCorpusDocument(corpus, document, [&](word::Application& word, DocumentWindow& window) {
        bool ok = SavePicture(window, folder, name + QStringLiteral("-before"));
        PrintingPort port;
        formatting::FormatRunState state;
        // The run uses freshly constructed settings and run state, and the port prints any
        // messages it sends.
        const auto report = formatting::FormatTables(word, formatting::FormatSettings(), state, port);
        std::printf("table run: %d tables visited, %d formatted, %d left alone\n", report.visited,
                    report.formatted, report.skipped);
        window.Refresh();
        ok &= SavePicture(window, folder, name + QStringLiteral("-after"));
        return ok;
    });
}

}  // namespace dorvane::shell::screenshots
