/*
 * Turns a zip entry name into a part name; backslashes become slashes first, so "\x" is refused
 * just like "/x".
 */
#include "automation/embedded/package/EntryName.h"

#include <algorithm>

namespace dorvane::embedded {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasParentSegment(std::string_view name) {
    std::size_t start = 0;
    // The loop runs while start <= size so the segment after the last slash is tested too: for
    // "a/.." the final pass finds no slash and tests "..".
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) slash = name.size();
        if (name.substr(start, slash - start) == "..") return true;
        start = slash + 1;
    }
    return false;
}

}  // namespace

std::optional<std::string> PartNameOfEntry(std::string_view entryName) {
    std::string name(entryName);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/') return std::nullopt;
    if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') return std::nullopt;
    if (HasParentSegment(name)) return std::nullopt;
    return name;
}

}  // namespace dorvane::embedded
