#include "platform/Translation.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace dorvane::platform {
namespace {

constexpr const char* kDomain = "dorvane";

// The locale the environment asks for messages, as setlocale reads it.
std::string RequestedLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

bool IsPlainLocale(const std::string& name) {
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// Where the catalogues are: locale/ beside the program in the build tree,
// share/locale under the prefix the program is installed in.
std::filesystem::path CatalogueFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    for (const fs::path& candidate :
         {program.parent_path() / "locale", program.parent_path().parent_path() / "share" / "locale"})
        if (fs::is_directory(candidate, ec)) return candidate;
    return {};
}

// A locale that is asked for but not generated on this machine leaves
// gettext in the C locale, where it translates nothing. The request is then
// passed to gettext as its language list over the built-in C.UTF-8 locale,
// unless the user gave a list of their own.
void UseRequestedLanguageWithoutItsLocale() {
    const std::string requested = RequestedLocale();
    if (IsPlainLocale(requested)) return;
    if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) return;
    const char* list = std::getenv("LANGUAGE");
    if (!list || !*list) ::setenv("LANGUAGE", requested.c_str(), 1);
}

}  // namespace

void InitialiseTranslation() {
    // Only the messages' category: numbers keep being read and written
    // with a decimal point whatever the locale.
    if (!std::setlocale(LC_MESSAGES, "")) UseRequestedLanguageWithoutItsLocale();
    const std::filesystem::path folder = CatalogueFolder();
    if (!folder.empty()) ::bindtextdomain(kDomain, folder.c_str());
    ::bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* Tr(const char* english) { return ::dgettext(kDomain, english); }

std::string Tr(const char* english, std::initializer_list<std::string_view> arguments) {
    return Substitute(Tr(english), arguments);
}

std::string TrPlural(const char* singular, const char* plural, unsigned long n,
                     std::initializer_list<std::string_view> arguments) {
    return Substitute(::dngettext(kDomain, singular, plural, n), arguments);
}

bool ChineseMessages() {
    // The empty text stands for the catalogue's header, which names its language.
    const std::string header = ::dgettext(kDomain, "");
    return header.find("Language: zh") != std::string::npos;
}

std::string Substitute(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> values(arguments);
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            text += '{';
            ++i;
            continue;
        }
        const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
        if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
            const std::string_view digits = pattern.substr(i + 1, close - i - 1);
            if (digits.find_first_not_of("0123456789") == std::string_view::npos) {
                const std::size_t index = std::stoul(std::string(digits));
                if (index >= 1 && index <= values.size()) {
                    text += values[index - 1];
                    i = close;
                    continue;
                }
            }
        }
        text += pattern[i];
    }
    return text;
}

}  // namespace dorvane::platform
