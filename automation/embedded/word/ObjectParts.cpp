#include "automation/embedded/word/ObjectParts.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "automation/embedded/word/DocumentData.h"
#include "automation/embedded/word/Relationships.h"
#include "automation/embedded/word/Xml.h"
#include "automation/embedded/wordtext/WmlNames.h"

namespace dorvane::embedded::word {

namespace {

constexpr const char* kContentTypesPart = "[Content_Types].xml";

// The kinds of relationship that content refers to by id. Only these are
// let go: the others (styles, settings, numbering...) are reached by their
// type, and an id that a damaged file puts on an object must not take them
// away.
bool ReleasableType(std::string_view type) {
    static constexpr std::string_view kSuffixes[] = {"/image", "/oleObject", "/package", "/hdphoto", "/hyperlink"};
    return std::any_of(std::begin(kSuffixes), std::end(kSuffixes),
                       [&](std::string_view suffix) { return type.ends_with(suffix); });
}

bool IsRelationshipsUri(std::string_view uri) { return uri == kRelationshipsNs || uri == kRelationshipsStrictNs; }

// Whether the attribute `a` of `element` names a relationship: one in the
// relationships namespace, or VML's o:relid.
bool NamesRelationship(pugi::xml_node element, pugi::xml_attribute a, std::string_view* local = nullptr) {
    std::string_view name = a.name();
    std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view prefix = name.substr(0, colon);
    if (prefix == "xmlns") return false;
    std::string_view uri = wordtext::ResolvePrefix(element, prefix);
    if (local) *local = name.substr(colon + 1);
    return IsRelationshipsUri(uri) || (uri == kOfficeNs && name.substr(colon + 1) == "relid");
}

// Calls `f(element, attribute)` for every attribute of the elements of
// `subtree` (itself included) whose value `wanted` accepts; a walk in
// document order without recursion, however deep the tree.
template <typename Wanted, typename F>
void ForEachAttribute(pugi::xml_node subtree, Wanted&& wanted, F&& f) {
    for (pugi::xml_node node = subtree; node;) {
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            if (wanted(a.value())) f(node, a);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != subtree && !node.next_sibling()) node = node.parent();
        node = node == subtree ? pugi::xml_node() : node.next_sibling();
    }
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Part names compare without regard to case.
std::string PartNamed(const Package& package, const std::string& name) {
    if (package.HasPart(name)) return name;
    std::string lower = Lower(name);
    for (const std::string& part : package.PartNames())
        if (Lower(part) == lower) return part;
    return {};
}

// The part whose relationships a rels part holds ("a/b.xml" for
// "a/_rels/b.xml.rels", "" for the package's own).
std::string SourceOfRels(const std::string& relsPart) {
    if (relsPart == "_rels/.rels") return {};
    std::string source = relsPart.substr(0, relsPart.size() - 5);
    if (auto pos = source.rfind("_rels/"); pos != std::string::npos) source.erase(pos, 6);
    return source;
}

bool StillReached(Package& package, const std::string& part) {
    std::string lower = Lower(part);
    for (const std::string& name : package.PartNames()) {
        if (!name.ends_with(".rels")) continue;
        for (const Relationship& rel : ReadRelationships(package, SourceOfRels(name)))
            if (!rel.part.empty() && Lower(rel.part) == lower) return true;
    }
    return false;
}

void RemoveOverride(Package& package, const std::string& part) {
    if (!ContentTypesUsable(package)) return;
    pugi::xml_node root = package.Xml(kContentTypesPart).document_element();
    std::string name = Lower("/" + part);
    for (pugi::xml_node o = root.first_child(); o; o = o.next_sibling()) {
        if (LocalName(o) == "Override" && Lower(o.attribute("PartName").value()) == name) {
            root.remove_child(o);
            package.MarkChanged(kContentTypesPart);
            return;
        }
    }
}

// Removes `part` when nothing reaches it any more, with its relationships
// and, in turn, the parts only they reached.
void RemoveIfUnreached(Package& package, const std::string& target, std::vector<std::string>& removed) {
    std::string part = PartNamed(package, target);
    // The package's own lists never go, whatever a damaged file points at.
    if (part.empty() || part == kContentTypesPart || part.ends_with(".rels") || StillReached(package, part)) return;
    std::vector<Relationship> own = ReadRelationships(package, part);
    package.RemovePart(part);
    package.RemovePart(Package::RelsPartName(part));
    RemoveOverride(package, part);
    removed.push_back(part);
    for (const Relationship& rel : own)
        if (!rel.part.empty()) RemoveIfUnreached(package, rel.part, removed);
}

// The ids among `ids` that an element of the main part still refers to.
std::set<std::string, std::less<>> StillReferred(DocumentData& doc, const std::set<std::string, std::less<>>& ids) {
    std::set<std::string, std::less<>> referred;
    pugi::xml_node root = doc.Pkg().Xml(doc.MainPart()).document_element();
    ForEachAttribute(
        root, [&](const char* value) { return ids.count(std::string_view(value)) != 0; },
        [&](pugi::xml_node element, pugi::xml_attribute a) {
            if (NamesRelationship(element, a)) referred.insert(a.value());
        });
    return referred;
}

}  // namespace

std::string RelationshipAttr(pugi::xml_node element, std::string_view local) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name;
        if (NamesRelationship(element, a, &name) && name == local) return a.value();
    }
    return {};
}

std::vector<std::string> RelationshipIdsIn(pugi::xml_node subtree) {
    std::vector<std::string> ids;
    ForEachAttribute(
        subtree, [](const char* value) { return *value != '\0'; },
        [&](pugi::xml_node element, pugi::xml_attribute a) {
            if (NamesRelationship(element, a) && std::find(ids.begin(), ids.end(), a.value()) == ids.end())
                ids.emplace_back(a.value());
        });
    return ids;
}

std::vector<std::string> ReleaseUnreferenced(DocumentData& doc, const std::vector<std::string>& ids) {
    std::vector<std::string> removed;
    Package& package = doc.Pkg();
    std::string relsPart = Package::RelsPartName(doc.MainPart());
    if (ids.empty() || !package.HasPart(relsPart)) return removed;
    std::set<std::string, std::less<>> wanted(ids.begin(), ids.end());
    std::set<std::string, std::less<>> referred = StillReferred(doc, wanted);

    std::vector<std::string> targets;
    pugi::xml_node root = package.Xml(relsPart).document_element();
    for (pugi::xml_node rel = root.first_child(), next; rel; rel = next) {
        next = rel.next_sibling();
        std::string id = rel.attribute("Id").value();
        if (LocalName(rel) != "Relationship" || !wanted.count(id) || referred.count(id) ||
            !ReleasableType(rel.attribute("Type").value()))
            continue;
        if (std::string_view(rel.attribute("TargetMode").value()) != "External")
            targets.push_back(Package::ResolveTarget(doc.MainPart(), rel.attribute("Target").value()));
        root.remove_child(rel);
        package.MarkChanged(relsPart);
    }
    for (const std::string& target : targets) RemoveIfUnreached(package, target, removed);
    return removed;
}

}  // namespace dorvane::embedded::word
