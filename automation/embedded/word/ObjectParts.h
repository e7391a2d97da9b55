#pragma once

// The parts that content of the main text brings with it through the main
// part's relationships (an object's embedded workbook, its preview
// picture), and letting them go when that content goes: a part nobody
// refers to any more must not stay inside the document, where it would
// carry data (a whole workbook, hidden sheets included) the user believes
// removed.

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace dorvane::embedded::word {

class DocumentData;

// The value of `element`'s attribute `local` in the relationships
// namespace (r:id, r:embed...), whatever its prefix; "" when it has none.
std::string RelationshipAttr(pugi::xml_node element, std::string_view local);

// The relationship ids that `subtree` refers to: every attribute in the
// relationships namespace, and VML's o:relid.
std::vector<std::string> RelationshipIdsIn(pugi::xml_node subtree);

// To be called once the content that referred to `ids` has left the main
// part: each of these relationships of the main part that nothing in it
// refers to any more is removed; a part it reached that no relationship
// of the package reaches any more goes too, with its content-type
// override and its own relationships (and, in turn, the parts only they
// reached). Returns the names of the parts removed.
std::vector<std::string> ReleaseUnreferenced(DocumentData& doc, const std::vector<std::string>& ids);

}  // namespace dorvane::embedded::word
