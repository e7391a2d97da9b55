// Tables nested deeper than any report, as a hostile file has them: the
// preview opens at once and still shows the innermost text.

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include "shell/word/DocumentPreview.h"
#include "tests/wordwindow/WordWindowTest.h"

namespace dorvane::shell::wordwindow::testing {
namespace {

class NestedTablesPreview : public WordWindowTest {};

// `depth` tables, each alone in the single cell of the one around it,
// with a paragraph after each inner table as Word requires.
std::string NestedTables(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>";
        close = "<w:p/></w:tc></w:tr></w:tbl>" + close;
    }
    return open + "<w:p><w:r><w:t>最里层</w:t></w:r></w:p>" + close + "<w:p><w:r><w:t>正文</w:t></w:r></w:p>";
}

bool Shows(QTextDocument* page, const QString& text) {
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next())
        if (block.text() == text) return true;
    return false;
}

// 160 levels stay just inside the nesting the embedded Word accepts; the
// layout took minutes from twenty levels on before deep tables were
// drawn as their paragraphs.
TEST_F(NestedTablesPreview, DeepNestingOpensAndShowsTheInnermostText) {
    for (int depth : {3, 20, 160}) {
        DocumentWindow* window = OpenThroughWelcome(Write("deep" + std::to_string(depth) + ".docx", NestedTables(depth)));
        ASSERT_NE(window, nullptr) << depth;
        QTextDocument* page = window->Preview()->document();
        EXPECT_GT(page->documentLayout()->documentSize().height(), 0) << depth;
        EXPECT_TRUE(Shows(page, QString::fromUtf8("最里层"))) << depth;
        EXPECT_TRUE(Shows(page, QString::fromUtf8("正文"))) << depth;
        EXPECT_EQ(window->Preview()->Tables().size(), std::min(depth, 8)) << depth;
        EXPECT_TRUE(messages.empty()) << depth;
        window->close();
    }
}

}  // namespace
}  // namespace dorvane::shell::wordwindow::testing
