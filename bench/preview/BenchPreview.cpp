// Times the document window's preview on a generated report of 200
// paragraphs, each followed by a photograph (a 1600 x 1200 JPEG shown 4 x 3
// inches): reading the document's picture, building the preview page, and
// painting the first screen and then the whole page (which decodes every
// picture at the size it is shown). Offscreen, no display needed.

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "automation/Instances.h"
#include "automation/embedded/package/Package.h"
#include "automation/embedded/word/DocumentView.h"
#include "automation/word/Word.h"
#include "shell/word/PreviewBuilder.h"
#include "shell/word/PreviewSelection.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPictures = 200;
// DrawingML measures extents in EMU, 914400 to the inch.
constexpr long kEmuPerInch = 914400;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string Photograph(int index) {
    // The fill's hue is index * 37 % 360, so neighbouring pictures differ; index 10 gives hue 10.
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromHsv(index * 37 % 360, 120, 220));
    // 30 lines, from (0, y) to (1600, 1200 - y), for y = 0 to 1160.
    for (int y = 0; y < 1200; y += 40) painter.drawLine(0, y, 1600, 1200 - y);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes.toStdString();
}

std::string Picture(int index) {
    const std::string id = std::to_string(index);
    // Extents of 4 x 3 inches, which is 3657600 x 2743200 EMU. The blip's r:embed "rIdP<i>" must
    // match the relationship id WriteReport writes for the same index.
    return "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"" + std::to_string(4 * kEmuPerInch) + "\" cy=\"" +
           std::to_string(3 * kEmuPerInch) + "\"/><wp:docPr id=\"" + id + "\" name=\"p" + id +
           "\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
           "<pic:pic><pic:blipFill><a:blip r:embed=\"rIdP" + id +
           "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

// For each of the 200 items, writes a caption paragraph, then a picture paragraph, a relationship
// and a media part. Returns the JPEG bytes in total for the printout.
std::size_t WriteReport(const std::filesystem::path& file) {
    auto package = dorvane::embedded::Package::Create();
    std::string body, rels;
    std::size_t pictureBytes = 0;
    for (int i = 0; i < kPictures; ++i) {
        body += "<w:p><w:r><w:t>图" + std::to_string(i + 1) + "　现场照片，拍摄于第" + std::to_string(i % 12 + 1) +
                "月的检查之中。</w:t></w:r></w:p>" + Picture(i);
        rels += "<Relationship Id=\"rIdP" + std::to_string(i) +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                "Target=\"media/p" + std::to_string(i) + ".jpeg\"/>";
        const std::string photo = Photograph(i);
        pictureBytes += photo.size();
        package->SetRawPart("word/media/p" + std::to_string(i) + ".jpeg", photo);
    }
    package->SetRawPart("[Content_Types].xml",
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
                        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    package->SetRawPart("_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                       "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
                                       "openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                                       "Target=\"word/document.xml\"/></Relationships>");
    package->SetRawPart(
        "word/document.xml",
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>" +
            body + "</w:body></w:document>");
    package->SetRawPart("word/_rels/document.xml.rels",
                        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                            rels + "</Relationships>");
    package->SaveAs(file);
    return pictureBytes;
}

// Paints the page's area [top, top + height) as the window would.
void Paint(QTextDocument& page, int top, int height) {
    // The image is as wide as the page's text width. Translating by -top puts document row top at
    // image row 0, and the clip rectangle limits drawing to that band.
    QImage screen(static_cast<int>(page.textWidth()), height, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    painter.translate(0, -top);
    page.drawContents(&painter, QRectF(0, top, page.textWidth(), height));
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, because the platform plugin is chosen during construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed folder that is not removed, so each run overwrites photos.docx.
    const auto folder = std::filesystem::temp_directory_path() / "dorvane-bench-preview";
    std::filesystem::create_directories(folder);
    const auto file = folder / "photos.docx";
    const std::size_t pictureBytes = WriteReport(file);

    auto word = dorvane::CreateWordApplication();
    auto doc = word->Documents()->Open(file.string());
    const auto t0 = Clock::now();
    const auto view = dorvane::embedded::word::ViewDocument(*doc);
    const auto t1 = Clock::now();
    dorvane::shell::wordwindow::PreviewSelection map;
    // The selection map is handed to BuildPreview and not read again here.
    auto page = dorvane::shell::wordwindow::BuildPreview(view, map);
    const auto t2 = Clock::now();
    // The height in pixels also bounds the painting loop below.
    const double height = page->size().height();  // lays the whole page out
    const auto t3 = Clock::now();
    Paint(*page, 0, 1000);
    const auto t4 = Clock::now();
    // Bands of 1000 pixels from top 1000 until the height. A 50000-pixel page takes 49 more bands,
    // and the last band may reach past the page's end.
    for (int top = 1000; top < height; top += 1000) Paint(*page, top, 1000);
    const auto t5 = Clock::now();

    std::printf("report: %d paragraphs with a 1600x1200 JPEG each (%.1f MB of pictures)\n", kPictures,
                static_cast<double>(pictureBytes) / (1 << 20));
    std::printf("read the document's picture: %8.1f ms\n", Milliseconds(t0, t1));
    std::printf("build the preview page:      %8.1f ms\n", Milliseconds(t1, t2));
    std::printf("lay the page out:            %8.1f ms (%.0f pixels high)\n", Milliseconds(t2, t3), height);
    std::printf("paint the first screen:      %8.1f ms\n", Milliseconds(t3, t4));
    std::printf("paint the rest of the page:  %8.1f ms\n", Milliseconds(t4, t5));
    word->Quit();
    return 0;
}
