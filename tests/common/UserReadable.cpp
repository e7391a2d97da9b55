#include "tests/common/UserReadable.h"

#include <regex>

namespace dorvane::testing {
namespace {

// CJK ideographs and full-width punctuation are three-byte UTF-8 sequences
// starting with 0xE3 to 0xE9.
bool HasChinese(const std::string& text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xE4 && lead <= 0xE9) return true;
    }
    return false;
}

}  // namespace

::testing::AssertionResult ReadsAsChinese(const std::string& text) {
    if (!HasChinese(text)) return ::testing::AssertionFailure() << "no Chinese in \"" << text << "\"";
    // Three Latin words in a row make an English phrase ("is not a",
    // "no document is"); a member name ends in a colon ("Tables.Item:").
    static const std::regex english(R"([A-Za-z]{2,}[ ,;]+[A-Za-z]{2,}[ ,;]+[A-Za-z]{2,})");
    static const std::regex member(R"([A-Za-z]+\.[A-Za-z]+:)");
    std::smatch found;
    if (std::regex_search(text, found, english))
        return ::testing::AssertionFailure() << "English \"" << found.str() << "\" in \"" << text << "\"";
    if (std::regex_search(text, found, member))
        return ::testing::AssertionFailure() << "technical name \"" << found.str() << "\" in \"" << text << "\"";
    return ::testing::AssertionSuccess();
}

}  // namespace dorvane::testing
