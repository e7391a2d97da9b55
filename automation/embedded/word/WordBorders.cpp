// Borders and Border of a table, a block of cells or the selection.

#include <cmath>
#include <string>

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/embedded/word/Handles.h"
#include "automation/embedded/word/TableBorders.h"
#include "platform/TextNumber.h"

namespace dorvane::embedded::word {

namespace {

// The whole number a code's decimal text holds, or nothing.
std::optional<int> CodeOf(std::string_view text) {
    // Only whole numbers within ±1e6 pass, so the int cast cannot overflow. For example, "3" gives
    // 3, while "2.5" gives nothing.
    auto number = platform::ParseNumber(text);
    if (!number || *number != std::floor(*number) || std::fabs(*number) > 1e6) return std::nullopt;
    return static_cast<int>(*number);
}

// Each read or write resolves the cell block again through Block, so it follows the document as it
// stands at the time of the call.
class BorderImpl : public w::Border {
public:
    BorderImpl(DocPtr doc, Target target, Edge edge) : doc_(std::move(doc)), target_(std::move(target)), edge_(edge) {}

    int LineStyle() const override { return ReadBorder(*doc_, Block("Border.LineStyle"), edge_).style; }
    void SetLineStyle(int style) override {
        if (!LineStyleValue(style))
            throw AutomationError("Border.LineStyle", std::to_string(style) + " is not a valid line style");
        // Only the style is written. std::nullopt leaves the width unchanged, and SetLineWidth
        // does the reverse.
        WriteBorder(*doc_, Block("Border.LineStyle"), edge_, style, std::nullopt);
    }
    // The text form is checked as a whole number and a valid style, then uses the numeric setter.
    void SetLineStyle(std::string_view code) override {
        auto style = CodeOf(code);
        if (!style || !LineStyleValue(*style))
            throw AutomationError("Border.LineStyle", "\"" + std::string(code) + "\" is not a valid line style");
        SetLineStyle(*style);
    }
    int LineWidth() const override { return ReadBorder(*doc_, Block("Border.LineWidth"), edge_).width; }
    void SetLineWidth(int width) override {
        if (!IsLineWidthCode(width))
            throw AutomationError("Border.LineWidth", std::to_string(width) + " is not a valid line width");
        WriteBorder(*doc_, Block("Border.LineWidth"), edge_, std::nullopt, width);
    }
    void SetLineWidth(std::string_view code) override {
        auto width = CodeOf(code);
        if (!width || !IsLineWidthCode(*width))
            throw AutomationError("Border.LineWidth", "\"" + std::string(code) + "\" is not a valid line width");
        SetLineWidth(*width);
    }

private:
    // Checks the target through CheckTarget, then needs table cells in it. A range outside any
    // table throws with the not-in-table text.
    CellBlock Block(const char* member) const {
        CheckTarget(*doc_, target_, member);
        auto block = TargetBlock(*doc_, target_);
        if (!block) throw AutomationError(member, "the range holds no table cells", usertext::NotInTable());
        return *block;
    }

    DocPtr doc_;
    Target target_;
    Edge edge_;
};

class BordersImpl : public w::Borders {
public:
    BordersImpl(DocPtr doc, Target target) : doc_(std::move(doc)), target_(std::move(target)) {}

    w::Ref<w::Border> Item(int index) override {
        doc_->CheckOpen("Borders.Item");
        // An index that names no edge is reported as a missing collection member.
        auto edge = EdgeOfIndex(index);
        if (!edge) throw AutomationError("Borders.Item", "the requested member of the collection does not exist");
        return std::make_shared<BorderImpl>(doc_, target_, *edge);
    }

private:
    DocPtr doc_;
    Target target_;
};

}  // namespace

w::Ref<w::Borders> MakeBorders(DocPtr doc, Target target) {
    // The target goes through Stamped once here. Every Border made by Item keeps that same target.
    Target stamped = Stamped(*doc, std::move(target));
    return std::make_shared<BordersImpl>(std::move(doc), std::move(stamped));
}

}  // namespace dorvane::embedded::word
