// The read-only picture of a document's main text: one walk over the body,
// reading effective properties through the styles as the object model
// does.

#include "automation/embedded/word/DocumentView.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "automation/embedded/word/Blocks.h"
#include "automation/embedded/word/Handles.h"
#include "automation/embedded/word/ParagraphProps.h"
#include "automation/embedded/word/Relationships.h"
#include "automation/embedded/word/ShapeContent.h"
#include "automation/embedded/word/TableBorders.h"
#include "automation/embedded/word/TableFormat.h"
#include "automation/embedded/wordtext/ParagraphText.h"

namespace dorvane::embedded::word {

namespace {

// Word's fallbacks when no style says: Times New Roman, 10 pt.
constexpr const char* kDefaultFont = "Times New Roman";
// Used when neither the run nor any source in its style chain has a w:sz.
constexpr double kDefaultSize = 10.0;
// Space that automatic spacing before or after stands for, in points.
constexpr double kAutoSpacing = 14.0;
// A line of the spacing's line units, in points (as LinesToPoints).
constexpr double kLinePoints = 12.0;
// Grid columns of a table without w:tblGrid share this width, in points.
constexpr double kDefaultTableWidth = 432.0;
// Text boxes inside text boxes are read this deep (Word allows none; a
// damaged file must not recurse without end).
constexpr int kMaxTextBoxDepth = 3;

// Returns the w:val of the named style element, or an empty string when the properties have no
// such element.
std::string StyleIdOf(const Names& n, pugi::xml_node properties, const char* styleElement) {
    pugi::xml_node style = n.Child(properties, styleElement);
    return style ? n.Attr(style, "val").value() : std::string();
}

// Effective run properties: the run's own w:rPr, then its character
// style, its paragraph's style and the document defaults.
class RunReader {
public:
    // Keeps references to the document and its Names, so it must not outlive the DocumentData it
    // was made from.
    explicit RunReader(DocumentData& doc) : doc_(doc), n_(doc.N()) {}

    // With a null run, it reads the paragraph mark's own w:pPr/w:rPr and no character style. The
    // builder uses this to size an empty paragraph.
    RunView Read(pugi::xml_node run, pugi::xml_node paragraph) const {
        pugi::xml_node own = run ? n_.Child(run, "rPr") : n_.Child(n_.Child(paragraph, "pPr"), "rPr");
        const auto& chain = doc_.StylesOf().RunChain(run ? StyleIdOf(n_, own, "rStyle") : std::string(),
                                                     StyleIdOf(n_, n_.Child(paragraph, "pPr"), "pStyle"));
        RunView view;
        view.bold = Flag(own, chain, "b");
        view.italic = Flag(own, chain, "i");
        view.underline = Underlined(own, chain);
        // w:sz counts half-points: a val of 24 gives a size of 12 pt.
        auto halfPoints = First<long>(own, chain, [](const Names& n, pugi::xml_node rPr) {
            return IntAttr(n, n.Child(rPr, "sz"), "val");
        });
        view.size = halfPoints ? *halfPoints / 2.0 : kDefaultSize;
        view.font = Font(own, chain, "ascii", "asciiTheme").value_or(kDefaultFont);
        // The East Asian font falls back to the Latin font already resolved, so it reaches
        // kDefaultFont only when that one did.
        view.fontFarEast = Font(own, chain, "eastAsia", "eastAsiaTheme").value_or(view.font);
        return view;
    }

private:
    template <class T, class F>
    std::optional<T> First(pugi::xml_node own, const std::vector<PropertySource>& chain, F&& f) const {
        if (own)
            if (auto v = f(n_, own)) return v;
        for (const PropertySource& s : chain)
            if (auto v = f(*s.names, s.node)) return v;
        return std::nullopt;
    }

    // The first source that has the element decides, so an explicit "off" on the run beats "on" in
    // its style.
    bool Flag(pugi::xml_node own, const std::vector<PropertySource>& chain, const char* local) const {
        return First<bool>(own, chain, [local](const Names& n, pugi::xml_node rPr) {
                   return OnOff(n, n.Child(rPr, local));
               }).value_or(false);
    }

    bool Underlined(pugi::xml_node own, const std::vector<PropertySource>& chain) const {
        // Only a w:u of "none" or "0" stops an underline. A source without w:u passes the question
        // on to the next source.
        return First<bool>(own, chain, [](const Names& n, pugi::xml_node rPr) -> std::optional<bool> {
                   pugi::xml_node u = n.Child(rPr, "u");
                   if (!u) return std::nullopt;
                   std::string_view value = n.Attr(u, "val").value();
                   return value != "none" && value != "0";
               }).value_or(false);
    }

    std::optional<std::string> Font(pugi::xml_node own, const std::vector<PropertySource>& chain, const char* attr,
                                    const char* themeAttr) const {
        // Within one w:rFonts, the theme attribute is tried first, through the theme fonts. When
        // the theme names no face, the explicit attribute in the same element is used. When
        // neither is there, the next source is asked.
        return First<std::string>(own, chain, [&](const Names& n, pugi::xml_node rPr) -> std::optional<std::string> {
            pugi::xml_node fonts = n.Child(rPr, "rFonts");
            if (!fonts) return std::nullopt;
            if (pugi::xml_attribute theme = n.Attr(fonts, themeAttr)) {
                std::string face = doc_.StylesOf().ThemeFont(theme.value());
                if (!face.empty()) return face;
            }
            if (pugi::xml_attribute face = n.Attr(fonts, attr)) return std::string(face.value());
            return std::nullopt;
        });
    }

    DocumentData& doc_;
    const Names& n_;
};

// One builder serves one ViewDocument call. It fills the caller's picture map and reads the main
// part's relationships once, at the first picture.
class ViewBuilder {
public:
    ViewBuilder(DocumentData& doc, std::map<std::string, std::string>& pictures)
        : doc_(doc), n_(doc.N()), runs_(doc), pictures_(pictures) {}

    void Blocks(pugi::xml_node container, std::vector<BlockView>& out) {
        // Every block that is not a w:p is taken as a table; ForEachBlock decides which children
        // count as blocks.
        ForEachBlock(n_, container, [&](pugi::xml_node block) {
            BlockView view;
            if (n_.Is(block, "p")) {
                view.paragraph = Paragraph(block);
            } else {
                view.isTable = true;
                view.table = Table(block);
            }
            out.push_back(std::move(view));
        });
    }

private:
    ParagraphView Paragraph(pugi::xml_node p) {
        ParagraphView view;
        // Paragraphs that StoryMap gives no interval, such as those in text boxes, keep positions
        // 0 and 0.
        if (auto interval = doc_.Story().IntervalOf(p)) {
            view.start = interval->start;
            view.end = interval->end;
        }
        wordtext::ParagraphText text(p);
        pugi::xml_node currentRun;
        for (const wordtext::Piece& piece : text.Pieces()) {
            // Stops at the paragraph mark, so its character is in no run's text, matching
            // RunView::text.
            if (piece.kind == wordtext::PieceKind::Mark) break;
            // A shape and a w:sym character stand alone: the one carries
            // what it shows, the other the font it is drawn in.
            const bool shape = piece.kind == wordtext::PieceKind::Object;
            const bool symbol = piece.kind == wordtext::PieceKind::Symbol && n_.Is(piece.node, "sym");
            // A new RunView starts whenever the source w:r changes. Shapes and symbols always get
            // their own RunView and clear currentRun, so the next piece starts a new one even when
            // it comes from the same w:r. For example, one run holding "ab", a w:sym and "c" gives
            // three RunViews.
            if (view.runs.empty() || piece.run != currentRun || shape || symbol) {
                view.runs.push_back(runs_.Read(piece.run, p));
                currentRun = shape || symbol ? pugi::xml_node() : piece.run;
            }
            RunView& run = view.runs.back();
            run.text += text.Slice(piece.start, piece.end());
            if (shape) run.shape = Shape(piece.node);
            if (symbol) SymbolFont(piece.node, run);
        }
        // This size is the unit for character-based indents. It comes from the first run, or from
        // the paragraph mark's properties when the paragraph has no text.
        Format(p, view, view.runs.empty() ? runs_.Read({}, p).size : view.runs.front().size);
        return view;
    }

    // Text boxes are read through Blocks, which can reach Shape again. textBoxDepth_ counts that
    // nesting, and boxes past kMaxTextBoxDepth are left out, so their textBoxes stay empty.
    std::shared_ptr<const ShapeView> Shape(pugi::xml_node content) {
        const ShapeContent found = ReadShapeContent(n_, content);
        auto view = std::make_shared<ShapeView>();
        view->kind = found.kind;
        view->width = found.width;
        view->height = found.height;
        view->objectProgId = found.objectProgId;
        if (!found.pictureId.empty()) view->picturePart = PicturePart(found.pictureId);
        if (textBoxDepth_ < kMaxTextBoxDepth) {
            ++textBoxDepth_;
            for (pugi::xml_node box : found.textBoxes) Blocks(box, view->textBoxes.emplace_back());
            --textBoxDepth_;
        }
        return view;
    }

    // The image part a relationship of the main part reaches, its bytes
    // kept for the view; empty when it reaches none (an external link, a
    // missing part).
    std::string PicturePart(const std::string& id) {
        if (!relationshipsRead_) {
            relationships_ = ReadRelationships(doc_.Pkg(), doc_.MainPart());
            relationshipsRead_ = true;
        }
        auto found = FindRelationshipById(relationships_, id);
        if (!found || found->part.empty() || !doc_.Pkg().HasPart(found->part)) return {};
        // Each image part's bytes are stored once, however many shapes draw it.
        if (!pictures_.count(found->part)) pictures_[found->part] = doc_.Pkg().RawPart(found->part);
        return found->part;
    }

    // A w:sym character is drawn in the font its w:font names.
    void SymbolFont(pugi::xml_node sym, RunView& run) const {
        std::string font = n_.Attr(sym, "font").value();
        if (font.empty()) return;
        run.font = font;
        run.fontFarEast = font;
    }

    void Format(pugi::xml_node p, ParagraphView& view, double fontSize) {
        // Every value comes from GetParagraphProp, which resolves the paragraph's properties
        // through its styles.
        auto get = [&](ParaProp prop) { return GetParagraphProp(doc_, p, prop); };
        view.alignment = static_cast<int>(get(ParaProp::Alignment));
        // Character units, where set, win over points (Word's rule); one
        // character is the size of the paragraph's font.
        auto indent = [&](ParaProp chars, ParaProp points) {
            double units = get(chars);
            // A character value of 2 with a 12 pt font gives 24 pt. A value of 0 means unset and
            // falls back to the point value.
            return units != 0 ? units * fontSize : get(points);
        };
        view.leftIndent = indent(ParaProp::LeftChars, ParaProp::LeftIndent);
        view.rightIndent = indent(ParaProp::RightChars, ParaProp::RightIndent);
        view.firstLineIndent = indent(ParaProp::FirstLineChars, ParaProp::FirstLineIndent);
        auto spacing = [&](ParaProp automatic, ParaProp lines, ParaProp points) {
            // Automatic spacing beats both line units and points. Otherwise, for example, 1.5
            // lines gives 18 pt.
            if (get(automatic) != 0) return kAutoSpacing;
            double units = get(lines);
            return units != 0 ? units * kLinePoints : get(points);
        };
        view.spaceBefore = spacing(ParaProp::BeforeAuto, ParaProp::LinesBefore, ParaProp::SpaceBefore);
        view.spaceAfter = spacing(ParaProp::AfterAuto, ParaProp::LinesAfter, ParaProp::SpaceAfter);
        view.lineRule = static_cast<int>(get(ParaProp::LineRule));
        view.lineSpacing = get(ParaProp::LineSpacing);
    }

    std::unique_ptr<TableView> Table(pugi::xml_node tbl) {
        auto view = std::make_unique<TableView>();
        if (auto interval = doc_.Story().IntervalOf(tbl)) {
            view->start = interval->start;
            view->end = interval->end;
        }
        // The grid comes from the document's cache, so rows, columns and cell spans agree with
        // what the object model sees.
        const TableGrid& grid = doc_.Grid(tbl);
        view->rows = grid.RowCount();
        view->columns = grid.ColumnCount();
        view->columnWidths = ColumnWidths(tbl, grid.ColumnCount());
        view->leftIndent = tablefmt::LeftIndent(doc_, tbl);
        for (int r = 0; r < grid.RowCount(); ++r) {
            const int rule = tablefmt::HeightRule(doc_, grid.Row(r));
            view->rowHeightRules.push_back(rule);
            // Rows with the automatic rule get a height of 0, as TableView::rowHeights says,
            // whatever height the XML holds.
            view->rowHeights.push_back(rule == dorvane::word::wdRowHeightAuto ? 0 : tablefmt::Height(doc_, grid.Row(r)));
        }
        // This order matches the top, left, bottom, right order of TableView::padding.
        const Side sides[] = {Side::Top, Side::Left, Side::Bottom, Side::Right};
        for (int i = 0; i < 4; ++i) view->padding[i] = tablefmt::CellMargin(doc_, tbl, sides[i]);
        for (int r = 0; r < grid.RowCount(); ++r)
            for (const GridCell& cell : grid.PhysicalCells(r)) {
                // For a covered place spanning several grid columns, only its first physical cell
                // is recorded (those that join to the left are skipped), so it appears once with
                // its span.
                if (!cell.covered) view->cells.push_back(Cell(tbl, cell));
                else if (!cell.joinsLeft) view->covered.push_back(Covered(cell));
            }
        return view;
    }

    CoveredPlaceView Covered(const GridCell& cell) {
        // The positions are those of the hidden w:tc under the merge, so a block of cells ending
        // there can end where Word's does.
        CoveredPlaceView view{cell.row, cell.column, cell.span, 0, 0};
        if (auto interval = doc_.Story().IntervalOf(cell.tc)) {
            view.start = interval->start;
            view.end = interval->end;
        }
        return view;
    }

    CellView Cell(pugi::xml_node tbl, const GridCell& cell) {
        CellView view;
        view.row = cell.row;
        view.column = cell.column;
        view.rowSpan = cell.rowSpan;
        view.columnSpan = cell.span;
        if (auto interval = doc_.Story().IntervalOf(cell.tc)) {
            view.start = interval->start;
            view.end = interval->end;
        }
        view.verticalAlignment = tablefmt::VerticalAlignment(doc_, cell.tc);
        view.fill = Fill(n_.Child(n_.Child(cell.tc, "tcPr"), "shd"));
        // A cell whose own w:shd gives no valid colour takes the table-level shading.
        if (view.fill.empty()) view.fill = Fill(n_.Child(n_.Child(tbl, "tblPr"), "shd"));
        // The block covers the cell's whole span: a cell at row 1, column 0 with rowSpan 2 spans
        // rows 1 to 2 and columns 0 to LastColumn().
        CellBlock block{tbl, {cell.row, cell.column, cell.row + cell.rowSpan - 1, cell.LastColumn()}, false};
        auto border = [&](Edge edge) {
            // Sides whose segments disagree (a merged cell beside cells
            // of different borders) show a plain line.
            BorderValue value = ReadBorder(doc_, block, edge);
            if (value.style == dorvane::word::wdUndefined) value.style = dorvane::word::wdLineStyleSingle;
            if (value.width == dorvane::word::wdUndefined) value.width = dorvane::word::wdLineWidth050pt;
            return BorderView{value.style, value.width};
        };
        view.top = border(Edge::Top);
        view.left = border(Edge::Left);
        view.bottom = border(Edge::Bottom);
        view.right = border(Edge::Right);
        // Cell content goes back through Blocks, so nested tables become TableViews inside the
        // cell.
        Blocks(cell.tc, view.blocks);
        return view;
    }

    // The colour a w:shd paints: its pattern's colour for a solid
    // pattern, else its fill; none for "auto" or a missing colour.
    std::string Fill(pugi::xml_node shd) const {
        if (!shd) return {};
        const std::string_view pattern = n_.Attr(shd, "val").value();
        std::string colour = n_.Attr(shd, pattern == "solid" ? "color" : "fill").value();
        const bool hex = colour.size() == 6 && std::all_of(colour.begin(), colour.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        });
        return hex ? colour : std::string();
    }

    std::vector<double> ColumnWidths(pugi::xml_node tbl, int columns) const {
        std::vector<double> widths;
        // Widths come from the w:gridCol entries in twips, converted to points.
        for (pugi::xml_node col = n_.Child(n_.Child(tbl, "tblGrid"), "gridCol"); col;
             col = col.next_sibling(n_.W("gridCol")))
            widths.push_back(TwipsToPoints(IntAttr(n_, col, "w").value_or(0)));
        // When the number of w:gridCol widths differs from the grid's column count, or the grid
        // has no columns, 432 pt is shared evenly. Three columns give 144 pt each, and zero
        // columns give one column of 432 pt.
        if (static_cast<int>(widths.size()) != columns || columns == 0)
            widths.assign(static_cast<std::size_t>(std::max(columns, 1)), kDefaultTableWidth / std::max(columns, 1));
        return widths;
    }

    DocumentData& doc_;
    const Names& n_;
    RunReader runs_;
    std::map<std::string, std::string>& pictures_;
    std::vector<Relationship> relationships_;
    bool relationshipsRead_ = false;
    int textBoxDepth_ = 0;
};

// The width between the margins of one section's page (A4 with Word's
// default margins where the section does not say).
double SectionTextWidth(const Names& n, pugi::xml_node section) {
    // With nothing given, 11906 twips of page less 1800 on each side leaves 8306 twips. Any width
    // of 1440 twips or less is replaced by 8306 twips, which is about 415 pt.
    long page = IntAttr(n, n.Child(section, "pgSz"), "w").value_or(11906);
    pugi::xml_node margins = n.Child(section, "pgMar");
    long left = IntAttr(n, margins, "left").value_or(1800);
    long right = IntAttr(n, margins, "right").value_or(1800);
    long width = page - left - right;
    return TwipsToPoints(width > 1440 ? width : 8306);
}

// The widest text width of the document's sections: the body's own and
// those that section breaks close, so a landscape section's tables fit.
double TextWidth(const Names& n, pugi::xml_node body) {
    // The body's w:sectPr belongs to the last section, and a top-level paragraph's w:pPr/w:sectPr
    // closes an earlier one. Paragraphs inside tables are not searched.
    double widest = SectionTextWidth(n, n.Child(body, "sectPr"));
    for (pugi::xml_node block = body.first_child(); block; block = block.next_sibling()) {
        if (!n.Is(block, "p")) continue;
        if (pugi::xml_node section = n.Child(n.Child(block, "pPr"), "sectPr"))
            widest = std::max(widest, SectionTextWidth(n, section));
    }
    return widest;
}

}  // namespace

// DocumentDataOf throws for another application's document and CheckOpen throws for a closed one.
// Picture bytes go into a fresh map that the view then holds as a shared const map.
DocumentView ViewDocument(dorvane::word::Document& document) {
    DocPtr doc = DocumentDataOf(document, "ViewDocument");
    doc->CheckOpen("ViewDocument");
    DocumentView view;
    auto pictures = std::make_shared<std::map<std::string, std::string>>();
    ViewBuilder(*doc, *pictures).Blocks(doc->Body(), view.blocks);
    view.pictures = std::move(pictures);
    // The length is the main story's whole length, so positions in the blocks can be checked
    // against it.
    view.length = doc->Story().Length();
    view.textWidth = TextWidth(doc->N(), doc->Body());
    return view;
}

}  // namespace dorvane::embedded::word
