#include "formatting/ThousandsSeparators.h"

namespace dorvane::formatting {
namespace {

constexpr const char* kPattern = "([0-9])([0-9]{3})([.,])";
constexpr const char* kReplacement = "\\1,\\2\\3";

// Four or more digits right after a point and before a point or a comma:
// a fraction that the pattern above would cut into groups.
constexpr const char* kFractionPattern = "[.][0-9]{4,}[.,]";

// Each pass shortens every run of four or more digits before a point or a
// comma by three, so a document needs as many passes as its longest such
// run has groups. The bound only guards against a replacement that keeps
// finding matches it cannot change.
constexpr int kMaxPasses = 10000;

word::Ref<word::Find> WildcardFind(word::Range& range, bool wildcards) {
    auto find = range.Find();
    find->ClearFormatting();
    find->Replacement()->ClearFormatting();
    find->SetMatchWildcards(wildcards);
    find->SetMatchWholeWord(false);
    return find;
}

bool HasFractionToProtect(word::Document& document) {
    auto content = document.Content();
    return WildcardFind(*content, true)->Execute({.findText = kFractionPattern});
}

// Search and replace-all until a search finds nothing; a replace-all
// reports whether it replaced anything, which is that search.
void GroupByReplaceAll(word::Document& document) {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        auto content = document.Content();
        if (!WildcardFind(*content, true)->Execute(
                {.findText = kPattern, .replaceWith = kReplacement, .replace = word::wdReplaceAll}))
            return;
    }
}

// Paragraph by paragraph, each number that gets separators replaced on
// its own, so that the fractions are left as they are. Right to left, so
// that the positions still to be used stay where they were.
void GroupParagraphByParagraph(word::Document& document) {
    auto paragraphs = document.Paragraphs();
    const int count = paragraphs->Count();
    for (int i = 1; i <= count; ++i) {
        auto range = paragraphs->Item(i)->Range();
        const std::vector<DigitGroups> runs = DigitRunsToGroup(range->Text());
        const long start = runs.empty() ? 0 : range->Start();
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            auto digits = document.Range(start + run->start, start + run->end);
            WildcardFind(*digits, false)->Execute(
                {.findText = run->digits, .replaceWith = run->grouped, .replace = word::wdReplaceAll});
        }
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// UTF-16 units of the character whose UTF-8 encoding starts with `lead`
// (0 for a continuation byte).
long Utf16Units(unsigned char lead) {
    if ((lead & 0xC0) == 0x80) return 0;
    return lead >= 0xF0 ? 2 : 1;
}

std::string Grouped(std::string_view digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

void AddThousandsSeparators(word::Document& document) {
    // The replace-all of the whole text is the rule itself; only a text
    // with a long fraction before a point or a comma needs the slower way.
    if (HasFractionToProtect(document)) {
        GroupParagraphByParagraph(document);
    } else {
        GroupByReplaceAll(document);
    }
}

std::vector<DigitGroups> DigitRunsToGroup(std::string_view text) {
    // Repeating the pattern until it finds nothing groups every run of
    // four or more digits followed by a point or a comma by threes from
    // the right; the digits after a point are a fraction and stay whole.
    std::vector<DigitGroups> runs;
    long position = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsDigit(text[i])) {
            position += Utf16Units(static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && IsDigit(text[j])) ++j;
        const bool fraction = i > 0 && text[i - 1] == '.';
        const bool beforeSeparator = j < text.size() && (text[j] == '.' || text[j] == ',');
        if (j - i >= 4 && beforeSeparator && !fraction) {
            const std::string_view digits = text.substr(i, j - i);
            runs.push_back({position, position + static_cast<long>(j - i), std::string(digits), Grouped(digits)});
        }
        position += static_cast<long>(j - i);
        i = j;
    }
    return runs;
}

}  // namespace dorvane::formatting
