// What the windows say when something cannot be done: documents that
// cannot be opened or saved, a run without a document or without a
// selected table. Every message is Chinese and names what it concerns; and
// without a document the user is led to the welcome window, from which
// another document opens without a restart.

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "platform/Paths.h"
#include "shell/Form1.h"
#include "shell/Form4.h"
#include "shell/Form5.h"
#include "shell/Form620.h"
#include "tests/common/UserReadable.h"
#include "tests/utilities/DocxFixture.h"
#include "tests/wordwindow/WordWindowTest.h"

namespace dorvane::shell::wordwindow::testing {
namespace {

namespace fs = std::filesystem;
using ::dorvane::testing::Para;
using ::dorvane::testing::ReadsAsChinese;
using ::dorvane::testing::TextTable;

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

std::string Report() { return Para("说明") + TextTable({{"地区", "2025年"}, {"甲", "1,234"}}); }

class FailureMessagesTest : public WordWindowTest {
protected:
    // The one message shown since the last call: Chinese, naming `concern`.
    void ExpectOneMessageNaming(const std::string& concern) {
        ASSERT_EQ(messages.size(), 1u);
        const std::string text = messages.front().toStdString();
        EXPECT_TRUE(ReadsAsChinese(text));
        EXPECT_NE(text.find(concern), std::string::npos) << text;
        messages.clear();
    }
    void WriteBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(temp / name, std::ios::binary) << bytes;
    }
};

TEST_F(FailureMessagesTest, DocumentsThatCannotBeOpenedAreNamedInChinese) {
    DocumentWindow* window = OpenThroughWelcome(Write("good.docx", Report()));
    ASSERT_NE(window, nullptr);
    WriteBytes("notes.docx", "Not a zip archive, just text.");
    const std::string whole = platform::ReadFile(temp / "good.docx");
    WriteBytes("cut.docx", whole.substr(0, whole.size() / 2));
    WriteBytes("locked.docx", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    std::vector<fs::path> files{temp / "notes.docx", temp / "cut.docx", temp / "locked.docx", temp / "missing.docx"};
    for (const char* corpus : {"docx/poi_truncated62886.docx", "docx/oxsdk_document_with_password.docx"})
        if (auto file = ::dorvane::testing::CorpusFile(corpus)) files.push_back(*file);

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        OpenFromMenu(window, file);
        ExpectOneMessageNaming("“" + file.filename().string() + "”");
    }
    EXPECT_EQ(word().Documents()->Count(), 1) << "the open document stays";
}

TEST_F(FailureMessagesTest, SavingWhereNothingCanBeWrittenNamesTheFile) {
    DocumentWindow* window = OpenThroughWelcome(Write("report.docx", Report()));
    ASSERT_NE(window, nullptr);
    WriteBytes("not-a-folder", "x");
    saveAsFile = QString::fromStdString((temp / "not-a-folder" / "另存.docx").string());
    window->SaveAsAction->trigger();
    ExpectOneMessageNaming("另存.docx");
}

TEST_F(FailureMessagesTest, RunWithoutASelectedTableAsksForOne) {
    DocumentWindow* window = OpenThroughWelcome(Write("report.docx", Report()));
    ASSERT_NE(window, nullptr);
    Form4& main = shell().MainWindow();
    Click(main.Command5);
    word().ActiveDocument()->Range(0, 0)->Select();  // in the paragraph before the table
    Click(shell().SingleTableWindow().Command1);
    ExpectOneMessageNaming("请先选中一个表格");
    EXPECT_TRUE(shell().SingleTableWindow().isVisible());
}

TEST_F(FailureMessagesTest, WithoutADocumentTheWelcomeWindowOpensAnother) {
    DocumentWindow* window = OpenThroughWelcome(Write("first.docx", Report()));
    ASSERT_NE(window, nullptr);
    Form4& main = shell().MainWindow();
    Form5& welcome = shell().WelcomeWindow();
    ASSERT_TRUE(main.isVisible());
    ASSERT_FALSE(welcome.isVisible());

    // The only document window closed: the watch timer brings the welcome
    // window.
    window->CloseAction->trigger();
    QApplication::processEvents();
    ASSERT_EQ(word().Documents()->Count(), 0);
    main.WatchWord();
    EXPECT_TRUE(welcome.isVisible());

    // A button of the main window without a document says so and leads
    // there too; so does the start window's button.
    welcome.hide();
    Click(main.Command1);
    ExpectOneMessageNaming("没有打开的 Word 文档");
    EXPECT_TRUE(welcome.isVisible());
    welcome.hide();
    Click(main.Command14);
    ExpectOneMessageNaming("没有打开的 Word 文档");
    EXPECT_TRUE(welcome.isVisible());
    welcome.hide();
    Click(shell().StartWindow().Command2);
    EXPECT_TRUE(welcome.isVisible());
    EXPECT_TRUE(messages.empty());

    // From there another document opens and the tool works on it.
    filesToOpen.push_back(Write("second.docx", Report()).string());
    Click(welcome.Command1);
    QApplication::processEvents();
    EXPECT_FALSE(welcome.isVisible());
    ASSERT_EQ(word().Documents()->Count(), 1);
    EXPECT_EQ(windows().Windows().size(), 1u);
    main.WatchWord();
    EXPECT_FALSE(welcome.isVisible()) << "a document is open again";
    Click(main.Command1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front(), QString::fromUtf8("完成"));

    // With the document open, the start window's button leads to the main
    // window.
    main.hide();
    Click(shell().StartWindow().Command2);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(welcome.isVisible());
}

}  // namespace
}  // namespace dorvane::shell::wordwindow::testing
