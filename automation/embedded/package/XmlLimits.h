#pragma once

// Bounds on what one parsed XML part may hold. A document is a tree a few
// dozen levels deep (the deepest of the documents and workbooks we know
// reach 35) and a report of a thousand tables holds a few million
// elements; a file far beyond either was made to exhaust the stack of a
// walker that recurses or the memory of whoever opens it.

#include <cstddef>
#include <string_view>

#include <pugixml.hpp>

namespace dorvane::embedded {

// The deepest element nesting a part may have (the document node is 0,
// its root element 1).
inline constexpr std::size_t kMaxXmlDepth = 512;
// The elements all parsed parts of one package may hold together.
inline constexpr std::size_t kMaxXmlElements = 4'000'000;

// An upper bound on the elements of the XML text `text`, counted before it
// is parsed: every '<' that opens a start tag (a name follows, not '/',
// '!' or '?'). Tags inside comments and CDATA count too.
std::size_t CountElementStarts(std::string_view text);

// Whether some element of `doc` lies deeper than `limit` (walked without
// recursion).
bool DeeperThan(const pugi::xml_document& doc, std::size_t limit);

}  // namespace dorvane::embedded
