#pragma once

// What a picture, drawing or object standing in a run shows: the image
// part it draws (through the main part's relationships), its size on the
// page, and the text of its text boxes. Reads DrawingML (wp:inline and
// wp:anchor with a:blip), VML (v:imagedata, v:textbox) and, for an
// mc:AlternateContent, the branch Word reads.

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "automation/embedded/word/DocumentView.h"

namespace dorvane::embedded::word {

class Names;

struct ShapeContent {
    ShapeKind kind = ShapeKind::Drawing;
    std::string pictureId;  // relationship id of the image it draws; "" for none
    double width = 0;       // points; 0 when it does not say
    double height = 0;
    std::vector<pugi::xml_node> textBoxes;  // w:txbxContent elements, in order
    std::string objectProgId;               // an embedded or linked object's ProgID
};

// The content of `content`, a run's w:drawing, w:pict, w:object or
// mc:AlternateContent.
ShapeContent ReadShapeContent(const Names& n, pugi::xml_node content);

}  // namespace dorvane::embedded::word
