/*
 * Makes an image resource of the page for each shape the builder places. ShapeImage records the
 * shape's part, placeholder words and fitted size in shown_, and returns a format whose name
 * carries that record's index under the page's own scheme. When the layout paints the image,
 * loadResource reads the index back and returns the cached image, or has Draw decode the part at
 * the shown size. If the part cannot be decoded, Draw paints a dashed frame with the placeholder
 * words instead, and the result is kept in a cache whose costs are kilobytes.
 */
#include "shell/word/PreviewPage.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QUrl>
#include <algorithm>

#include "shell/word/PreviewBuilder.h"

namespace dorvane::shell::wordwindow {

namespace ew = embedded::word;

namespace {

// Names take the form scheme:index, and loadResource refuses any other scheme, so only images
// recorded by ShapeImage are ever loaded.
const QString kScheme = QStringLiteral("dorvane-shape");
// A shape whose size is not known, and one that reaches further down
// than a screen or two, in pixels.
constexpr int kUnknownWidth = 96;
constexpr int kUnknownHeight = 72;
// Limited scales a shape down to this height, keeping its proportions.
constexpr double kHighest = 3000;
// The decoded images kept for painting again, in kilobytes: a report of a
// few hundred photographs must not keep them all.
constexpr int kDrawnBudget = 96 * 1024;

// The format of a picture Qt cannot read, from its first bytes: Windows'
// metafiles, which Word keeps for objects and drawings from other programs.
QString UnreadableFormat(const QByteArray& bytes) {
    // The EMF test needs 44 bytes, because it compares four bytes at offset 40 as well as the
    // start. Each WMF test looks only at the first four bytes. Any other start yields an empty
    // string.
    if (bytes.size() >= 44 && bytes.startsWith(QByteArray("\x01\x00\x00\x00", 4)) && bytes.mid(40, 4) == " EMF")
        return QStringLiteral("EMF");
    if (bytes.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)) || bytes.startsWith(QByteArray("\x01\x00\x09\x00", 4)) ||
        bytes.startsWith(QByteArray("\x02\x00\x09\x00", 4)))
        return QStringLiteral("WMF");
    return {};
}

// Only scales down, keeping proportions: first to the width limit (ignored when zero or less),
// then to kHighest. Example: 1200×900 with a limit of 600 becomes 600×450, and 200×5000 with no
// limit becomes 120×3000. Each side is rounded and kept at one pixel or more, so an image of that
// size can be made.
QSize Limited(QSizeF size, double widthLimit) {
    if (size.width() > widthLimit && widthLimit > 0) size *= widthLimit / size.width();
    if (size.height() > kHighest) size *= kHighest / size.height();
    return QSize(std::max(1, qRound(size.width())), std::max(1, qRound(size.height())));
}

// What kind of object a ProgID names, as a user knows it; empty for a
// kind not named here.
QString ObjectName(const std::string& progId) {
    // Matched by prefix and without regard to case, so a ProgID with anything after these prefixes
    // still matches.
    const QString id = QString::fromStdString(progId);
    if (id.startsWith(QStringLiteral("Excel.Sheet"), Qt::CaseInsensitive)) return QString::fromUtf8("Excel 工作表");
    if (id.startsWith(QStringLiteral("Excel.Chart"), Qt::CaseInsensitive)) return QString::fromUtf8("Excel 图表");
    if (id.startsWith(QStringLiteral("Word.Document"), Qt::CaseInsensitive)) return QString::fromUtf8("Word 文档");
    if (id.startsWith(QStringLiteral("Equation"), Qt::CaseInsensitive)) return QString::fromUtf8("公式");
    return {};
}

}  // namespace

// Decided in order: an object's ProgID first (its own name, or the generic object words for a kind
// not named), then the shape kind, and only for a picture its part and bytes. The bytes serve only
// that last check, so they may be empty.
QString PlaceholderText(const ew::ShapeView& shape, const QByteArray& bytes) {
    // An object's preview picture that cannot be drawn: the object itself
    // is what the user knows.
    if (!shape.objectProgId.empty()) {
        const QString object = ObjectName(shape.objectProgId);
        return object.isEmpty() ? QString::fromUtf8("对象") : object;
    }
    switch (shape.kind) {
        case ew::ShapeKind::Chart: return QString::fromUtf8("图表");
        case ew::ShapeKind::Diagram: return QString::fromUtf8("SmartArt 图形");
        case ew::ShapeKind::Drawing: return QString::fromUtf8("图形");
        case ew::ShapeKind::Object: return QString::fromUtf8("对象");
        case ew::ShapeKind::Picture: break;
    }
    // An empty part name means there is no picture at all. A named part whose bytes are missing
    // falls through to the generic words, since UnreadableFormat of empty bytes is empty.
    if (shape.picturePart.empty()) return QString::fromUtf8("图片缺失");
    const QString format = UnreadableFormat(bytes);
    return format.isEmpty() ? QString::fromUtf8("无法显示的图片") : format + QString::fromUtf8(" 图片");
}

// Four pixels is three points. A thinner or shorter drawing, or one with text boxes, gets a
// zero-width mark from the builder instead.
bool ShownAsImage(const ew::ShapeView& shape) {
    if (shape.kind != ew::ShapeKind::Drawing) return true;
    return shape.textBoxes.empty() && PointsToPixels(shape.width) >= 4 && PointsToPixels(shape.height) >= 4;
}

PreviewPage::PreviewPage(std::shared_ptr<const std::map<std::string, std::string>> pictures)
    : pictures_(std::move(pictures)), drawn_(kDrawnBudget) {}

QByteArray PreviewPage::Bytes(const QString& part) const {
    if (!pictures_ || part.isEmpty()) return {};
    auto found = pictures_->find(part.toStdString());
    if (found == pictures_->end()) return {};
    return QByteArray::fromRawData(found->second.data(), static_cast<qsizetype>(found->second.size()));
}

// A shape with no width or height takes its picture's natural size, or 96×72 pixels when that
// cannot be read, before Limited fits it to the line.
QTextImageFormat PreviewPage::ShapeImage(const ew::ShapeView& shape, double widthLimit) {
    Shown shown;
    shown.part = QString::fromStdString(shape.picturePart);
    shown.label = PlaceholderText(shape, Bytes(shown.part));
    QSizeF size(PointsToPixels(shape.width), PointsToPixels(shape.height));
    if (size.width() <= 0 || size.height() <= 0) {
        const QSize natural = NaturalSize(shown.part);
        size = natural.isValid() ? QSizeF(natural) : QSizeF(kUnknownWidth, kUnknownHeight);
    }
    shown.size = Limited(size, widthLimit);
    QTextImageFormat format;
    // The name's number is shown_'s size before the push, which is the index this record gets. The
    // push must therefore follow the naming.
    format.setName(kScheme + QLatin1Char(':') + QString::number(shown_.size()));
    format.setWidth(shown.size.width());
    format.setHeight(shown.size.height());
    shown_.push_back(shown);
    return format;
}

// QImageReader reads the size from the image header without decoding the image. The size is
// invalid when the part is missing or unreadable.
QSize PreviewPage::NaturalSize(const QString& part) const {
    QByteArray bytes = Bytes(part);
    QBuffer buffer(&bytes);
    if (bytes.isEmpty() || !buffer.open(QIODevice::ReadOnly)) return {};
    return QImageReader(&buffer).size();
}

// The cost is the image's kilobytes, at least one so a tiny image still counts. QCache drops the
// least recently used images once the total passes kDrawnBudget. The local copy is returned, so it
// stays valid even when the cache drops the inserted image at once, as QCache does with one whose
// cost exceeds the budget.
QVariant PreviewPage::loadResource(int type, const QUrl& name) {
    // Only the page's own pictures: never a file or address a name could
    // point to.
    if (type != QTextDocument::ImageResource || name.scheme() != kScheme) return {};
    bool ok = false;
    // The URL path is the index after the scheme. A path that is not a number, or an index past
    // the records, yields no image.
    const std::size_t index = name.path().toULongLong(&ok);
    if (!ok || index >= shown_.size()) return {};
    if (const QImage* kept = drawn_.object(index)) return *kept;
    const QImage image = Draw(shown_[index]);
    drawn_.insert(index, new QImage(image), static_cast<qsizetype>(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
    return image;
}

// Decodes straight to at most the shown size times the device pixel ratio (clamped to 1–3), so a
// large photograph is never decoded whole. Example: shown at 300×200 with a ratio of 2, the limit
// is 600×400, and a 4000×3000 photograph is read at 533×400. Smaller images are read at their
// natural size.
QImage PreviewPage::Draw(const Shown& shown) const {
    if (!shown.part.isEmpty()) {
        QByteArray bytes = Bytes(shown.part);
        QBuffer buffer(&bytes);
        if (buffer.open(QIODevice::ReadOnly)) {
            QImageReader reader(&buffer);
            reader.setAutoTransform(true);
            const QSize natural = reader.size();
            const QSize sharp = shown.size * std::clamp(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0, 1.0, 3.0);
            if (natural.isValid() && (natural.width() > sharp.width() || natural.height() > sharp.height()))
                reader.setScaledSize(natural.scaled(sharp, Qt::KeepAspectRatio));
            const QImage image = reader.read();
            if (!image.isNull()) return image;
        }
    }
    // Reached when there is no part or its bytes do not decode. The border is inset by one pixel
    // so that its right and bottom edges fall inside the image.
    QImage frame(shown.size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor(0xF4, 0xF4, 0xF4));
    QPainter painter(&frame);
    painter.setPen(QPen(QColor(0x88, 0x88, 0x88), 1, Qt::DashLine));
    painter.drawRect(QRect(QPoint(0, 0), shown.size).adjusted(0, 0, -1, -1));
    // The words are drawn only in a box of at least 24×14 pixels, with a font of at most 13 pixels
    // and 2 less than the box's height.
    if (shown.size.height() >= 14 && shown.size.width() >= 24) {
        QFont font = painter.font();
        font.setPixelSize(std::min(13, shown.size.height() - 2));
        painter.setFont(font);
        painter.setPen(QColor(0x55, 0x55, 0x55));
        painter.drawText(QRect(QPoint(0, 0), shown.size), Qt::AlignCenter | Qt::TextWordWrap, shown.label);
    }
    return frame;
}

}  // namespace dorvane::shell::wordwindow
