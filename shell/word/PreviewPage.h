#pragma once

// The page of the preview: a text document that also holds the pictures
// of the document it shows. Each shape shown gets an image of its own
// size; the image is decoded when it is painted (scrolling a long report
// decodes only what comes into view), scaled to the size it is shown at,
// and the images painted last are kept up to a memory budget. A picture Qt cannot read (EMF, WMF, a damaged or missing
// image) and a chart, diagram, drawing or object without a picture are a
// framed placeholder of the shape's size that says what stands there.

#include <QCache>
#include <QImage>
#include <QSize>
#include <QTextDocument>
#include <QTextImageFormat>
#include <map>
#include <string>
#include <vector>

#include "automation/embedded/word/DocumentView.h"

namespace dorvane::shell::wordwindow {

class PreviewPage : public QTextDocument {
    Q_OBJECT
public:
    // `pictures` are the image parts' bytes by part name.
    explicit PreviewPage(std::shared_ptr<const std::map<std::string, std::string>> pictures);

    // The image that stands for `shape` in a line at most `widthLimit`
    // pixels wide: its format, to insert at the shape's object mark.
    QTextImageFormat ShapeImage(const embedded::word::ShapeView& shape, double widthLimit);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    struct Shown {
        QString part;   // empty when there is no picture to draw
        QString label;  // the placeholder's words
        QSize size;     // pixels
    };
    // The bytes of an image part, without a copy; empty when missing.
    QByteArray Bytes(const QString& part) const;
    QSize NaturalSize(const QString& part) const;
    QImage Draw(const Shown& shown) const;

    std::shared_ptr<const std::map<std::string, std::string>> pictures_;
    std::vector<Shown> shown_;  // by the number in the resource's name
    QCache<std::size_t, QImage> drawn_;  // by that number, cost in kilobytes
};

// What the placeholder of `shape` says, should its picture (`bytes`) not
// be drawable: the object the picture previews (an Excel worksheet...),
// the kind of shape, the metafile format Qt cannot read, or that the
// picture is missing.
QString PlaceholderText(const embedded::word::ShapeView& shape, const QByteArray& bytes);

// Whether a shape is shown as an image at its object mark: pictures,
// charts, diagrams and objects always; a drawing when it has no text box
// (whose text the preview shows below its paragraph) and a visible size.
bool ShownAsImage(const embedded::word::ShapeView& shape);

}  // namespace dorvane::shell::wordwindow
