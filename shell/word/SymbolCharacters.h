#pragma once

// The characters of the symbol fonts as the Unicode characters they draw.
// A document writes a symbol as a code of its font (0x20-0xFF, or the
// same in the private-use area F020-F0FF, as w:sym does); where that font
// is not installed the preview shows the Unicode character instead, drawn
// by an installed font that has it, rather than an empty box.

#include <QString>
#include <QStringList>

namespace dorvane::shell::wordwindow {

enum class SymbolFont {
    None,       // an ordinary font
    Symbol,     // Greek letters, mathematical signs, arrows
    Wingdings,  // pictograms, bullets, ticks and arrows
};

// The symbol font that `family` names (case does not matter).
SymbolFont SymbolFontOf(const QString& family);

// The text to show for `text` written in `font`: each symbol code replaced
// by the Unicode character it draws, one UTF-16 unit for one, so that
// positions stay aligned. Codes without a Unicode counterpart stay. For
// an ordinary font, private-use codes F020-F0FF are read as Symbol's.
QString ShownSymbols(SymbolFont font, const QString& text);

// Installed fonts to draw the shown symbols with, best first.
QStringList SymbolFallbackFamilies();

}  // namespace dorvane::shell::wordwindow
