/*
 * Builds the text of one w:p as an ordered list of pieces, each holding a UTF-16 start, a length
 * and the XML run and node behind it, and answers offset queries over that list.
 * ParagraphTextBuilder walks the paragraph's content recursively. It swaps in a narrower
 * NamespaceScope only for elements that declare namespaces, and it keeps a stack of open fields, a
 * count of enclosing deletions and the current equation, all of which shape every piece Add
 * appends. Build always appends the mark last. PlainParagraphText is a cheaper path that accepts
 * only runs of plain w:t text and returns false for anything else, so the caller can fall back to
 * a full ParagraphText.
 */
#include "automation/embedded/wordtext/ParagraphText.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "automation/embedded/wordtext/RunContent.h"
#include "automation/embedded/wordtext/Utf16.h"
#include "automation/embedded/wordtext/WmlNames.h"

namespace dorvane::wordtext {

namespace {

// Word elements under a paragraph that hold no text of the paragraph.
bool IsSkippedContainer(std::string_view name) {
    // Container never descends into these, so the text of a property element (for example w:rPr
    // content) never becomes a piece.
    static constexpr std::string_view kSkipped[] = {"pPr",        "sdtPr",      "sdtEndPr", "customXmlPr",
                                                    "smartTagPr", "fldData",    "rPr"};
    return std::find(std::begin(kSkipped), std::end(kSkipped), name) != std::end(kSkipped);
}

// Matches the local name and the namespace URI, so any prefix bound to the markup-compatibility
// namespace is accepted.
bool IsMarkupCompatibility(pugi::xml_node node, std::string_view localName) {
    return node.type() == pugi::node_element && LocalName(node) == localName &&
           NamespaceOf(node) == kMarkupCompatibilityNamespace;
}

// The branch of an mc:AlternateContent whose content stands for it.
pugi::xml_node ChosenBranch(pugi::xml_node alternate) {
    // The first Choice wins and the first Fallback is used only when there is no Choice; with
    // neither, an empty node comes back and Container skips the whole AlternateContent.
    for (pugi::xml_node c = alternate.first_child(); c; c = c.next_sibling()) {
        if (IsMarkupCompatibility(c, "Choice")) return c;
    }
    for (pugi::xml_node c = alternate.first_child(); c; c = c.next_sibling()) {
        if (IsMarkupCompatibility(c, "Fallback")) return c;
    }
    return {};
}

// Both spellings of the math namespace are accepted, so equations are found in either document
// flavour.
bool IsMathNamespace(std::string_view uri) {
    return uri == "http://schemas.openxmlformats.org/officeDocument/2006/math" ||
           uri == "http://purl.oclc.org/ooxml/officeDocument/math";
}

bool IsMath(pugi::xml_node node) {
    return node.type() == pugi::node_element && IsMathNamespace(NamespaceOf(node));
}

// An equation standing in a paragraph's content (checked by name first:
// most elements there are runs).
bool IsEquation(pugi::xml_node node) {
    // The cheap name test runs before the namespace lookup.
    const std::string_view name = LocalName(node);
    return (name == "oMath" || name == "oMathPara") && IsMath(node);
}

// Containers of tracked changes that mark their content deleted.
bool IsDeletion(std::string_view name) { return name == "del" || name == "moveFrom"; }

// Property elements of an equation's structures (m:fPr, m:ctrlPr...).
bool IsMathProperties(std::string_view name) { return name.size() > 2 && name.ends_with("Pr"); }

// Only Word-namespace p, tbl, sdt and customXml count as blocks that follow a paragraph; bookmarks
// and other siblings do not.
bool IsBlock(pugi::xml_node node) {
    if (node.type() != pugi::node_element) return false;
    const std::string_view name = LocalName(node);
    if (name != "p" && name != "tbl" && name != "sdt" && name != "customXml") return false;
    return IsWordElement(node);
}

// Scans every later sibling, so a trailing w:bookmarkEnd after the paragraph does not stop it from
// being the last one.
bool HasBlockAfter(pugi::xml_node node) {
    for (pugi::xml_node n = node.next_sibling(); n; n = n.next_sibling()) {
        if (IsBlock(n)) return true;
    }
    return false;
}

}  // namespace

// Maps one run child to a kind and its text, returning false for children that hold no text
// (w:rPr, w:fldChar, w:instrText...). On false, kind and text are left untouched.
bool RunChildText(pugi::xml_node c, PieceKind& kind, std::string& text) {
    auto set = [&](PieceKind k, std::string t) {
        kind = k;
        text.swap(t);
        return true;
    };
    if (c.type() != pugi::node_element) return false;
    // Tested before IsWordElement because AlternateContent lives in the markup-compatibility
    // namespace, not Word's.
    if (IsMarkupCompatibility(c, "AlternateContent")) return set(PieceKind::Object, "\x01");
    if (!IsWordElement(c)) return false;
    const std::string_view name = LocalName(c);
    if (name == "t") return set(PieceKind::Text, c.text().get());
    if (name == "tab" || name == "ptab") return set(PieceKind::Tab, "\t");
    if (name == "br") {
        // A w:br with no type, or with any type other than page or column, reads as a line break.
        const std::string_view type = WordAttribute(c, "type").value();
        if (type == "page") return set(PieceKind::PageBreak, "\f");
        if (type == "column") return set(PieceKind::ColumnBreak, "\x0E");
        return set(PieceKind::LineBreak, "\v");
    }
    if (name == "cr") return set(PieceKind::LineBreak, "\v");
    if (name == "noBreakHyphen") return set(PieceKind::Symbol, "\x1E");
    if (name == "softHyphen") return set(PieceKind::Symbol, "\x1F");
    if (name == "sym") {
        // w:char is parsed as hexadecimal, so "F0E0" gives 0xF0E0. An unparseable, zero or
        // negative code gives U+FFFD.
        const long code = std::strtol(WordAttribute(c, "char").value(), nullptr, 16);
        return set(PieceKind::Symbol, EncodeUtf8(code > 0 ? static_cast<char32_t>(code) : U'\uFFFD'));
    }
    if (name == "drawing" || name == "pict" || name == "object") return set(PieceKind::Object, "\x01");
    if (name == "footnoteReference" || name == "endnoteReference") return set(PieceKind::NoteReference, "\x02");
    return false;
}

// True for non-elements, AlternateContent and the listed Word elements; any other element outside
// the Word namespace gives false.
bool IsOutsideStory(pugi::xml_node node) {
    if (node.type() != pugi::node_element) return true;
    if (IsMarkupCompatibility(node, "AlternateContent")) return true;
    if (!IsWordElement(node)) return false;
    static constexpr std::string_view kOutside[] = {"del", "moveFrom", "pPr", "rPr", "sdtPr", "sdtEndPr",
                                                    "drawing", "pict", "object", "tblPr", "trPr", "tcPr",
                                                    "sectPr", "customXmlPr", "smartTagPr", "fldData", "rt"};
    const std::string_view name = LocalName(node);
    return std::find(std::begin(kOutside), std::end(kOutside), name) != std::end(kOutside);
}

std::string_view FieldCharType(pugi::xml_node node) {
    if (!IsWord(node, "fldChar")) return {};
    return WordAttribute(node, "fldCharType").value();
}

class ParagraphTextBuilder {
public:
    ParagraphTextBuilder(ParagraphText& t, NamespaceScope& scope) : t_(t), scope_(&scope) {}

    // Content is read first and the mark kind decided after. A section break takes precedence over
    // the end of a cell.
    void Build() {
        Container(t_.paragraph_);
        pugi::xml_node pPr = WordChild(t_.paragraph_, "pPr");
        if (pPr && WordChild(pPr, "sectPr")) {
            t_.mark_ = MarkKind::SectionBreak;
        } else if (IsLastParagraphOfCell(t_.paragraph_)) {
            t_.mark_ = MarkKind::EndOfCell;
        }
        // The mark goes in with always set, so a field left open at the paragraph's end cannot
        // drop it; the last piece is therefore always the mark, with an empty run.
        Add(PieceKind::Mark, {}, t_.paragraph_, t_.mark_ == MarkKind::SectionBreak ? "\f" : "\r", true);
    }

private:
    // Walks into `element` with the namespaces in scope there: the same
    // scope unless the element declares its own.
    template <typename Walk>
    void Into(pugi::xml_node element, Walk&& walk) {
        // Skips building a NamespaceScope when the element declares nothing new.
        if (!DeclaresNamespace(element)) {
            walk();
            return;
        }
        NamespaceScope inner(element);
        // The outer scope is put back after the walk, so each nesting level restores its own
        // scope.
        NamespaceScope* outer = std::exchange(scope_, &inner);
        walk();
        scope_ = outer;
    }

    void Container(pugi::xml_node parent) {
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (IsMarkupCompatibility(c, "AlternateContent")) {
                if (pugi::xml_node branch = ChosenBranch(c))
                    Into(c, [&] { Into(branch, [&] { Container(branch); }); });
                continue;
            }
            // Among children outside the Word namespace, only equations produce text; the rest are
            // skipped along with their content.
            if (!scope_->IsWordBelow(c)) {
                if (IsEquation(c)) Into(c, [&] { Equation(c); });
                continue;
            }
            const std::string_view name = LocalName(c);
            if (name == "r") {
                Into(c, [&] { Run(c); });
            } else if (IsDeletion(name)) {
                // The deletion depth is raised around the walk, so every piece inside is flagged
                // deleted, including pieces in nested deletions.
                Deleted([&] { Into(c, [&] { Container(c); }); });
            } else if (!IsSkippedContainer(name)) {
                Into(c, [&] { Container(c); });
            }
        }
    }

    template <typename Walk>
    void Deleted(Walk&& walk) {
        ++deleted_;
        walk();
        --deleted_;
    }

    // An equation reads as the characters of its runs; one that holds
    // none (empty placeholders) still shows, as one character.
    void Equation(pugi::xml_node equation) {
        // Records the piece count so that an equation adding nothing (only empty placeholders) can
        // be detected.
        const std::size_t before = t_.pieces_.size();
        // While equation_ is set, Add forces the Math kind and MathRun records the equation as
        // each piece's run.
        equation_ = equation;
        MathContainer(equation);
        equation_ = {};
        if (t_.pieces_.size() == before) Add(PieceKind::Math, equation, equation, "\x01");
    }

    void MathContainer(pugi::xml_node parent) {
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view name = LocalName(c);
            // Inside an equation, Word wrappers such as tracked insertions, content controls and
            // hyperlinks are followed; other Word elements are ignored.
            if (scope_->IsWordBelow(c)) {
                if (name == "r") {
                    Into(c, [&] { MathRun(c); });
                } else if (IsDeletion(name)) {
                    Deleted([&] { Into(c, [&] { MathContainer(c); }); });
                } else if (name == "ins" || name == "moveTo" || name == "sdt" || name == "sdtContent" ||
                           name == "smartTag" || name == "customXml" || name == "hyperlink") {
                    Into(c, [&] { MathContainer(c); });
                }
            } else if (IsMath(c)) {
                if (name == "r") {
                    Into(c, [&] { MathRun(c); });
                } else if (!IsMathProperties(name)) {
                    Into(c, [&] { MathContainer(c); });
                }
            }
        }
    }

    // A run of an equation (m:r, or a w:r inside one): its m:t text and
    // whatever Word run content it holds.
    void MathRun(pugi::xml_node run) {
        for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view name = LocalName(c);
            // An m:t is told apart from a w:t by its namespace.
            if (name == "t" && IsMath(c)) {
                Add(PieceKind::Math, equation_, c, c.text().get());
            } else if (scope_->IsWordBelow(c)) {
                // Word content of a math run goes through RunChild with the equation passed as the
                // run, so its pieces point at the equation.
                RunChild(equation_, c, name);
            }
        }
    }

    void Run(pugi::xml_node run) {
        for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element) RunChild(run, c, LocalName(c));
        }
    }

    void RunChild(pugi::xml_node run, pugi::xml_node c, std::string_view name) {
        if (name == "t") {
            // The common case, read without copying the text.
            if (scope_->IsWordBelow(c)) Add(PieceKind::Text, run, c, c.text().get());
            return;
        }
        if (name == "delText") {
            if (scope_->IsWordBelow(c)) Deleted([&] { Add(PieceKind::Text, run, c, c.text().get()); });
            return;
        }
        if (name == "fldChar") {
            // Only the field stack changes here. w:instrText is never matched by RunChildText, so
            // code text never counts, even outside a begin/separate pair.
            FieldChar(FieldCharType(c));
            return;
        }
        if (name == "ruby") {
            // A phonetic guide reads as its base text (with the namespaces
            // in scope there: the guide is rare, resolved the long way).
            pugi::xml_node base = WordChild(c, "rubyBase");
            // Only the w:r children of w:rubyBase are walked, so the guide text in w:rt produces
            // nothing.
            NamespaceScope inner(base ? base : c);
            NamespaceScope* outer = std::exchange(scope_, &inner);
            for (pugi::xml_node r = WordChild(base, "r"); r; r = NextWordSibling(r, "r")) Into(r, [&] { Run(r); });
            scope_ = outer;
            return;
        }
        PieceKind kind;
        std::string text;
        if (RunChildText(c, kind, text)) Add(kind, run, c, text);
    }

    void FieldChar(std::string_view type) {
        if (type == "begin") {
            // begin pushes a field in its code part, separate switches the innermost field to its
            // result part, and end pops it. A separate or end with no open field is ignored.
            fields_.push_back(true);
        } else if (type == "separate") {
            if (!fields_.empty()) fields_.back() = false;
        } else if (type == "end") {
            if (!fields_.empty()) fields_.pop_back();
        }
    }

    // Text is hidden while any open field is in its code part. After begin(outer), begin(inner),
    // separate(inner), the stack is [true, false], so the inner field's result is still hidden
    // inside the outer field's code.
    bool InFieldCode() const { return std::find(fields_.begin(), fields_.end(), true) != fields_.end(); }

    void Add(PieceKind kind, pugi::xml_node run, pugi::xml_node node, std::string_view text, bool always = false) {
        // Empty texts add no piece, so no piece has length zero.
        if (text.empty() || (!always && InFieldCode())) return;
        Piece piece;
        // start is the running UTF-16 length; byteStarts_ grows in step with pieces_, so the same
        // index serves both vectors.
        piece.start = t_.length_;
        piece.length = Utf16Length(text);
        // Inside an equation, even tabs or breaks from a nested w:r are recorded as Math, which
        // makes them non-editable.
        piece.kind = equation_ ? PieceKind::Math : kind;
        piece.run = run;
        piece.node = node;
        piece.deleted = deleted_ > 0;
        t_.byteStarts_.push_back(t_.text_.size());
        t_.pieces_.push_back(piece);
        t_.text_ += text;
        t_.length_ += piece.length;
    }

    ParagraphText& t_;
    NamespaceScope* scope_;
    std::vector<bool> fields_;  // open fields; true while in the code part
    int deleted_ = 0;           // depth of w:del / w:moveFrom around the walk
    pugi::xml_node equation_;   // the equation being read, if any
};

// Throws invalid_argument for anything other than a Word w:p.
ParagraphText::ParagraphText(pugi::xml_node paragraph) : paragraph_(paragraph) {
    NamespaceScope namespaces(paragraph);
    if (!IsWord(paragraph, "p")) throw std::invalid_argument("not a paragraph (w:p) element");
    ParagraphTextBuilder(*this, namespaces).Build();
}

std::size_t ParagraphText::PieceIndexAt(std::size_t offset) const {
    // The last valid offset is length_ - 1, where the mark stands.
    if (offset >= length_) throw std::out_of_range("offset beyond the paragraph's text");
    // upper_bound finds the first piece that starts after offset, and the piece before it holds
    // offset. With pieces at 0 (length 5), 5 (a tab) and 6 (the mark), offset 5 gives index 2 - 1
    // = 1. The first piece always starts at 0, so the subtraction never goes below zero.
    auto it = std::upper_bound(pieces_.begin(), pieces_.end(), offset,
                               [](std::size_t o, const Piece& p) { return o < p.start; });
    return static_cast<std::size_t>(it - pieces_.begin()) - 1;
}

bool ParagraphText::EditableSpan(std::size_t from, std::size_t to) const {
    // An empty span is always editable, even inside an equation.
    if (from >= to) return true;
    // from is clamped so PieceIndexAt does not throw when from equals length_. The loop stops at
    // the first piece that starts at or after to.
    for (std::size_t i = PieceIndexAt(std::min(from, length_ - 1)); i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        if (piece.start >= to) break;
        if (piece.end() > from && !piece.Editable()) return false;
    }
    return true;
}

std::size_t ParagraphText::Utf8Offset(std::size_t offset) const {
    // Any offset at or past the end maps to the byte size of text_.
    if (offset >= length_) return text_.size();
    const std::size_t i = PieceIndexAt(offset);
    const std::size_t begin = byteStarts_[i];
    // A piece's bytes run up to the next piece's start, or to the end of the text for the last
    // piece.
    const std::size_t end = i + 1 < byteStarts_.size() ? byteStarts_[i + 1] : text_.size();
    return begin + Utf8OffsetOf(std::string_view(text_).substr(begin, end - begin), offset - pieces_[i].start);
}

std::string ParagraphText::Slice(std::size_t from, std::size_t to) const {
    // Only to is clamped; a from at or beyond the clamped end yields an empty string.
    to = std::min(to, length_);
    if (to <= from) return {};
    const std::size_t a = Utf8Offset(from);
    return text_.substr(a, Utf8Offset(to) - a);
}

namespace {

// A run of plain text: properties, texts, and marks that hold no text.
bool AppendPlainRun(NamespaceScope& scope, pugi::xml_node run, std::string& text) {
    // A run that declares namespaces is rejected, so the paragraph's scope remains valid for its
    // children.
    if (DeclaresNamespace(run)) return false;
    for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (!scope.IsWordBelow(c)) return false;
        const std::string_view name = LocalName(c);
        if (name == "t") {
            text += c.text().get();
        } else if (name != "rPr" && name != "lastRenderedPageBreak") {
            return false;
        }
    }
    return true;
}

}  // namespace

// On false, text may already hold part of the paragraph's text, and mark may already have been
// set.
bool PlainParagraphText(pugi::xml_node paragraph, std::string& text, MarkKind& mark) {
    NamespaceScope namespaces(paragraph);
    if (!IsWord(paragraph, "p")) return false;
    text.clear();
    mark = MarkKind::Paragraph;
    for (pugi::xml_node c = paragraph.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        // Any child outside the Word namespace (an equation, mc:AlternateContent...) makes the
        // paragraph not plain.
        if (!namespaces.IsWordBelow(c)) return false;
        const std::string_view name = LocalName(c);
        if (name == "r") {
            if (!AppendPlainRun(namespaces, c, text)) return false;
        } else if (name == "pPr") {
            if (WordChild(c, "sectPr")) mark = MarkKind::SectionBreak;
        } else if (name != "bookmarkStart" && name != "bookmarkEnd" && name != "proofErr") {
            return false;
        }
    }
    // As in Build, a section break takes precedence over the end of a cell.
    if (mark != MarkKind::SectionBreak && IsLastParagraphOfCell(paragraph)) mark = MarkKind::EndOfCell;
    text += mark == MarkKind::SectionBreak ? "\f" : "\r";
    return true;
}

// Climbs through w:sdt and w:customXml wrappers, failing as soon as a block follows at any level.
// With tc > sdt > sdtContent > p and a w:p after the sdt inside the tc, HasBlockAfter(sdt) is
// true, so the result is false.
bool IsLastParagraphOfCell(pugi::xml_node paragraph) {
    pugi::xml_node node = paragraph;
    while (node) {
        if (HasBlockAfter(node)) return false;
        pugi::xml_node parent = node.parent();
        if (IsWord(parent, "tc")) return true;
        if (IsWord(parent, "sdtContent")) {
            // The next check looks at the w:sdt's siblings, because sdtContent's own siblings are
            // its properties.
            node = parent.parent();  // the w:sdt
        } else if (IsWord(parent, "customXml")) {
            node = parent;
        } else {
            return false;
        }
    }
    return false;
}

}  // namespace dorvane::wordtext
