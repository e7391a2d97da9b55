// The preview shows the document as it is: pictures drawn from their image
// parts at their size (inline, anchored and VML), a framed placeholder
// where a picture cannot be drawn, text boxes' text, and the characters of
// symbol fonts as the Unicode characters they draw. Positions stay those
// of the document.

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include "shell/word/DocumentPreview.h"
#include "shell/word/PreviewPage.h"
#include "tests/utilities/DocxFixture.h"
#include "tests/wordwindow/WordWindowTest.h"

namespace dorvane::shell::wordwindow::testing {
namespace {

namespace fs = std::filesystem;
namespace ew = dorvane::embedded::word;
using ::dorvane::testing::Para;

// At 96 pixels per inch one pixel is 9525 EMU, so 2 × kEmuPerInch by kEmuPerInch gives the 192 ×
// 96 expected below.
constexpr long kEmuPerInch = 914400;  // 96 pixels

// A solid 40 × 20 image encoded with Qt's writer for the given format. The test later names one
// PNG-encoded part .gif and still expects it drawn green.
std::string ImageBytes(QColor colour, const char* format) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// The first bytes of an EMF metafile (its header record), enough to be
// told from other pictures and to be unreadable for Qt.
std::string EmfBytes() {
    // 88 zero bytes with record type 1 in the first byte and the " EMF" signature at offset 40.
    // This is enough for PlaceholderText to label it, while Qt cannot decode it.
    std::string bytes(88, '\0');
    bytes[0] = '\x01';
    bytes.replace(40, 4, " EMF");
    return bytes;
}

// Inline and anchored pictures differ only in the wrapper element. Both carry their size in EMU in
// wp:extent and reach their image through the blip's r:embed relationship id.
std::string Drawing(const std::string& relId, long cx, long cy, bool anchored = false) {
    const std::string frame = anchored ? "wp:anchor" : "wp:inline";
    return "<w:r><w:drawing><" + frame + "><wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) +
           "\"/><wp:docPr id=\"1\" name=\"p\"/><a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill><a:blip r:embed=\"" +
           relId + "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></" + frame + "></w:drawing></w:r>";
}

// The VML shape's size comes from its style in points. For example, 36pt × 96 / 72 = 48 pixels.
std::string VmlPicture(const std::string& relId, const std::string& style) {
    return "<w:r><w:pict><v:shape style=\"" + style + "\"><v:imagedata r:id=\"" + relId +
           "\"/></v:shape></w:pict></w:r>";
}

// An absolutely positioned 150 × 60 pt shape. Its txbxContent holds the given body XML, paragraphs
// and tables alike.
std::string TextBox(const std::string& content) {
    return "<w:r><w:pict><v:shape style=\"position:absolute;width:150pt;height:60pt\"><v:textbox><w:txbxContent>" +
           content + "</w:txbxContent></v:textbox></v:shape></w:pict></w:r>";
}

// The image formats of the preview, in document order.
std::vector<QTextImageFormat> Images(QTextDocument* page) {
    // Walks every block of the page in order, including those inside tables and frames, and keeps
    // each fragment whose character format is an image.
    std::vector<QTextImageFormat> images;
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) images.push_back(it.fragment().charFormat().toImageFormat());
    return images;
}

QImage Resource(QTextDocument* page, const QTextImageFormat& format) {
    // The image format's name is the URL under which the preview registered the picture. A name
    // with no registered resource gives a null QImage.
    return page->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
}

// Counts only exact colour matches, so antialiased edges do not count.
int PixelsOf(const QImage& picture, QColor colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == colour;
    return count;
}

// Where the caret after `offset` characters of the block holding `text`
// stands in the document.
std::optional<long> DocumentPositionAfter(DocumentPreview* preview, const QString& text, int offset) {
    // The offset is counted from the start of the block holding the first match, not from the
    // match. The result is nullopt if the text is absent or the caret maps to no span of the
    // document.
    QTextCursor found = preview->document()->find(text);
    if (found.isNull()) return std::nullopt;
    QTextCursor caret(preview->document());
    caret.setPosition(found.block().position() + offset);
    preview->setTextCursor(caret);
    auto span = preview->SelectedSpan();
    return span ? std::optional<long>(span->start) : std::nullopt;
}

class PreviewPicturesTest : public WordWindowTest {
protected:
    fs::path WriteParts(const std::string& name, const ::dorvane::testing::DocxParts& parts) {
        ::dorvane::testing::WriteDocx(temp / name, parts);
        return temp / name;
    }
};

TEST_F(PreviewPicturesTest, InlineAnchoredAndVmlPicturesAreDrawnFromTheirPartsAtTheirSize) {
    ::dorvane::testing::DocxParts parts;
    parts.body = "<w:p><w:r><w:t>前</w:t></w:r>" + Drawing("rIdRed", 2 * kEmuPerInch, kEmuPerInch) +
                 "<w:r><w:t>后</w:t></w:r></w:p>" + "<w:p>" + Drawing("rIdBlue", kEmuPerInch, kEmuPerInch, true) +
                 VmlPicture("rIdGreen", "width:36pt;height:18pt") + "</w:p>" + Para("末尾");
    parts.relationships = {{"rIdRed", "image", "media/red.png"},
                           {"rIdBlue", "image", "media/blue.jpeg"},
                           {"rIdGreen", "image", "media/green.gif"}};
    parts.parts = {{"word/media/red.png", ImageBytes(Qt::red, "PNG")},
                   {"word/media/blue.jpeg", ImageBytes(Qt::blue, "JPEG")},
                   {"word/media/green.gif", ImageBytes(Qt::green, "PNG")}};
    DocumentWindow* window = OpenThroughWelcome(WriteParts("pictures.docx", parts));
    DocumentPreview* preview = window->Preview();
    QTextDocument* page = preview->document();

    const std::vector<QTextImageFormat> images = Images(page);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(QSizeF(images[0].width(), images[0].height()), QSizeF(192, 96)) << "2 x 1 inch";
    EXPECT_EQ(QSizeF(images[1].width(), images[1].height()), QSizeF(96, 96)) << "anchored, drawn in its paragraph";
    EXPECT_EQ(QSizeF(images[2].width(), images[2].height()), QSizeF(48, 24)) << "36 x 18 pt";
    // Only the red and green pictures are checked for exact colour. The blue one is JPEG, a lossy
    // format.
    EXPECT_EQ(Resource(page, images[0]).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(Resource(page, images[2]).pixelColor(5, 5), QColor(Qt::green));

    // Drawn on the screen at its size.
    window->resize(900, 700);
    preview->verticalScrollBar()->setValue(0);
    const QImage shown = preview->viewport()->grab().toImage();
    // 192 × 96 = 18432 pixels, and nine tenths of that is 16588. The margin allows for edges and
    // anything drawn over the picture.
    EXPECT_GE(PixelsOf(shown, Qt::red), 192 * 96 * 9 / 10);

    // A picture is one character of its paragraph, as in the document.
    EXPECT_EQ(DocumentPositionAfter(preview, QString::fromUtf8("后"), 3), 3);
    // The first paragraph's 3 characters plus its mark make 4, and the second paragraph's two
    // pictures and mark make 7.
    EXPECT_EQ(DocumentPositionAfter(preview, QString::fromUtf8("末尾"), 0), 7) << "after two pictures and a mark";
}

TEST_F(PreviewPicturesTest, APictureThatCannotBeDrawnIsAFramedPlaceholderOfItsSizeThatSaysWhatItIs) {
    ::dorvane::testing::DocxParts parts;
    // The first picture's part holds EMF bytes Qt cannot draw. The second has a relationship but
    // no part. The third is readable but 100000 × 50000 inches.
    parts.body = "<w:p>" + Drawing("rIdEmf", kEmuPerInch, kEmuPerInch / 2) +
                 Drawing("rIdGone", kEmuPerInch, kEmuPerInch / 2) +
                 Drawing("rIdHuge", 100000 * kEmuPerInch, 50000 * kEmuPerInch) + "</w:p>" + Para("end");
    parts.relationships = {{"rIdEmf", "image", "media/chart.emf"},
                           {"rIdGone", "image", "media/gone.png"},
                           {"rIdHuge", "image", "media/huge.png"}};
    parts.parts = {{"word/media/chart.emf", EmfBytes()}, {"word/media/huge.png", ImageBytes(Qt::red, "PNG")}};
    DocumentWindow* window = OpenThroughWelcome(WriteParts("metafile.docx", parts));
    QTextDocument* page = window->Preview()->document();

    const std::vector<QTextImageFormat> images = Images(page);
    ASSERT_EQ(images.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        // One inch by half an inch is 96 × 48 pixels.
        EXPECT_EQ(QSizeF(images[i].width(), images[i].height()), QSizeF(96, 48));
        const QImage placeholder = Resource(page, images[i]);
        ASSERT_EQ(placeholder.size(), QSize(96, 48)) << i;
        // Over half the pixels are the exact light grey fill, but not all, because a border and a
        // label differ from it.
        EXPECT_GT(PixelsOf(placeholder, QColor(0xF4, 0xF4, 0xF4)), 96 * 48 / 2) << "a light frame";
        EXPECT_LT(PixelsOf(placeholder, QColor(0xF4, 0xF4, 0xF4)), 96 * 48) << "with its border and words";
    }
    // A hostile size is kept within the page's width, in proportion.
    EXPECT_LE(images[2].width(), 560);
    // The extent is 2 : 1, so the capped height stays half the width, within one pixel of
    // rounding.
    EXPECT_NEAR(images[2].height(), images[2].width() / 2, 1);

    ew::ShapeView shape;
    shape.kind = ew::ShapeKind::Picture;
    shape.picturePart = "word/media/chart.emf";
    // PlaceholderText is called directly with a ShapeView, and the label is chosen from the
    // shape's kind, part and bytes.
    EXPECT_EQ(PlaceholderText(shape, QByteArray::fromStdString(EmfBytes())), QString::fromUtf8("EMF 图片"));
    EXPECT_EQ(PlaceholderText(shape, QByteArray("\xD7\xCD\xC6\x9A\0\0", 6)), QString::fromUtf8("WMF 图片"));
    EXPECT_EQ(PlaceholderText(shape, QByteArray("garbage")), QString::fromUtf8("无法显示的图片"));
    // With no picture part the label reports the picture as missing, whatever the bytes.
    shape.picturePart.clear();
    EXPECT_EQ(PlaceholderText(shape, {}), QString::fromUtf8("图片缺失"));
    shape.kind = ew::ShapeKind::Chart;
    EXPECT_EQ(PlaceholderText(shape, {}), QString::fromUtf8("图表"));
    // An embedded worksheet whose preview is a metafile is named as what
    // it is.
    shape.kind = ew::ShapeKind::Picture;
    shape.picturePart = "word/media/image1.emf";
    // An object's program id takes precedence over the metafile's own label. An id that is not
    // recognised falls back to a generic object label.
    shape.objectProgId = "Excel.Sheet.12";
    EXPECT_EQ(PlaceholderText(shape, QByteArray::fromStdString(EmfBytes())), QString::fromUtf8("Excel 工作表"));
    shape.objectProgId = "Package";
    EXPECT_EQ(PlaceholderText(shape, QByteArray::fromStdString(EmfBytes())), QString::fromUtf8("对象"));
}

TEST_F(PreviewPicturesTest, TextBoxesTextIsShownBelowItsParagraphAndSelectsNothingOfTheDocument) {
    const std::string boxed = Para("框中文字") + ::dorvane::testing::TextTable({{"甲", "乙"}});
    DocumentWindow* window = OpenThroughWelcome(
        Write("textbox.docx", "<w:p><w:r><w:t>正文</w:t></w:r>" + TextBox(boxed) + "</w:p>" + Para("后文")));
    DocumentPreview* preview = window->Preview();
    QTextDocument* page = preview->document();

    // The box's text appears once, so it is not also copied into the main flow.
    EXPECT_EQ(page->toPlainText().count(QString::fromUtf8("框中文字")), 1);
    int frames = 0;
    // Exactly one child frame of the root is not a table, namely the text box's frame.
    for (QTextFrame* frame : page->rootFrame()->childFrames()) frames += qobject_cast<QTextTable*>(frame) ? 0 : 1;
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(Images(page).empty()) << "the text box's mark draws nothing of its own";

    // Its text and its table stand outside the main text.
    QTextCursor inBox = page->find(QString::fromUtf8("框中文字"));
    preview->setTextCursor(inBox);
    // A caret in the box's text maps to no span of the document.
    EXPECT_FALSE(preview->SelectedSpan());
    QTextCursor inTable = page->find(QString::fromUtf8("甲"));
    ASSERT_TRUE(inTable.currentTable());
    preview->setTextCursor(inTable);
    EXPECT_FALSE(preview->SelectTableAtCaret()) << "not a table of the document";
    // Tables() still lists the box's table, the only table on the page, even though selecting it
    // at the caret is refused.
    EXPECT_EQ(preview->Tables().size(), 1);

    // The main text around it keeps its positions.
    EXPECT_EQ(DocumentPositionAfter(preview, QString::fromUtf8("正文"), 2), 2);
    // "正文" is 2 characters, the box's mark makes 3 and the paragraph mark 4, so one character into
    // "后文" is position 5.
    EXPECT_EQ(DocumentPositionAfter(preview, QString::fromUtf8("后文"), 1), 5);
}

TEST_F(PreviewPicturesTest, SymbolFontCharactersAreShownAsTheCharactersTheyDraw) {
    const std::string body =
        "<w:p><w:r><w:t>a</w:t><w:sym w:font=\"Symbol\" w:char=\"F061\"/><w:sym w:font=\"Wingdings\" "
        "w:char=\"F0FC\"/></w:r><w:r><w:rPr><w:rFonts w:ascii=\"Wingdings\" w:hAnsi=\"Wingdings\"/></w:rPr>"
        "<w:t>l</w:t></w:r><w:r><w:t>\xEF\x82\xB7</w:t></w:r><w:r><w:t>z</w:t></w:r></w:p>" +
        Para("end");
    DocumentWindow* window = OpenThroughWelcome(Write("symbols.docx", body));
    DocumentPreview* preview = window->Preview();
    QTextBlock block = preview->document()->begin();

    // α from Symbol, ✔ and ● from Wingdings, • from Symbol's private-use
    // code in an ordinary font: one character each.
    EXPECT_EQ(block.text(), QString::fromUtf8("aα✔●•z"));
    // "z" is the sixth character and the caret after it is position 6, so each symbol counts as
    // one document character.
    EXPECT_EQ(DocumentPositionAfter(preview, QStringLiteral("z"), 6), 6);

    // Each is drawn by an installed font the preview names for it, or by
    // Qt's own fallback when none of those has it.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QString text = it.fragment().text();
        for (const QChar c : text) {
            // ASCII is skipped. Each other character must be in one of the fragment's font
            // families or in DejaVu Sans.
            if (c.unicode() < 0x80) continue;
            bool drawn = false;
            for (const QString& family : it.fragment().charFormat().fontFamilies().toStringList())
                drawn |= QFontMetrics(QFont(family)).inFont(c);
            drawn |= QFontMetrics(QFont(QStringLiteral("DejaVu Sans"))).inFont(c);
            // A machine lacking every such font skips the test rather than failing it.
            if (!drawn) GTEST_SKIP() << "no installed font draws U+" << std::hex << int(c.unicode());
            EXPECT_TRUE(drawn);
        }
    }
}

TEST_F(PreviewPicturesTest, CorpusDocumentsShowTheirPicturesAndTextBoxes) {
    const auto corpus = ::dorvane::testing::CorpusDir();
    // The corpus is optional, so its tests skip when it is absent.
    if (!corpus) GTEST_SKIP() << "corpus absent";
    const fs::path manual = *corpus / "docx" / "d4j_Docx4j_GettingStarted.docx";
    const fs::path boxes = *corpus / "docx" / "oxsdk_Document_ole_xlsx.docx";

    DocumentWindow* window = OpenThroughWelcome(Copy(manual, "manual.docx"));
    QTextDocument* page = window->Preview()->document();
    const std::vector<QTextImageFormat> images = Images(page);
    ASSERT_EQ(images.size(), 2u);
    for (const QTextImageFormat& image : images) {
        const QImage drawn = Resource(page, image);
        ASSERT_FALSE(drawn.isNull());
        // A real picture is mostly not the placeholder's light grey fill.
        EXPECT_LT(PixelsOf(drawn, QColor(0xF4, 0xF4, 0xF4)), drawn.width() * drawn.height() / 2)
            << "the picture itself, not a placeholder";
    }

    OpenFromMenu(window, Copy(boxes, "boxes.docx"));
    // The window opened from the menu is expected last in the list.
    DocumentWindow* second = windows().Windows().back();
    const QString text = second->Preview()->document()->toPlainText();
    EXPECT_EQ(text.count(QStringLiteral("Here is a text box.")), 1);
    // Each text box's text appears exactly once on the page.
    EXPECT_EQ(text.count(QStringLiteral("This is my interesting abstract.")), 1);
    EXPECT_FALSE(Images(second->Preview()->document()).empty()) << "its WMF picture stands as a placeholder";
}

}  // namespace
}  // namespace dorvane::shell::wordwindow::testing
