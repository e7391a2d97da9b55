/*
 * Resolves and builds the qualified names of one WordprocessingML part and edits its tree. Names
 * reads the prefixes bound on the root element and turns local names into prefixed names through a
 * cache keyed by address. It creates elements and attributes as copies of prototypes parsed once
 * into a scratch element appended to the document node, and copies of a Names share both caches
 * and that scratch element through shared pointers. ChildOrder ranks children by schema position,
 * so InsertChild and EnsureChild can place a new child before its first later sibling.
 * ParseMeasure, IntAttr and OnOff read numeric and on/off values.
 */
#include "automation/embedded/word/Xml.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "automation/embedded/package/Package.h"

namespace dorvane::embedded::word {

Names::Names(pugi::xml_node root) : root_(root) {
    // Maps each declared URI to its prefix, with "" for a default namespace; emplace keeps the
    // first prefix when two declarations bind the same URI.
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        if (name == "xmlns")
            prefixes_.emplace(a.value(), "");
        else if (name.substr(0, 6) == "xmlns:")
            prefixes_.emplace(a.value(), std::string(name.substr(6)));
    }
    // Transitional wins over strict when both are declared; only the strict branch sets strict_.
    if (auto it = prefixes_.find(kWordMain); it != prefixes_.end()) {
        wordPrefix_ = it->second;
    } else if (auto strict = prefixes_.find(kWordStrict); strict != prefixes_.end()) {
        wordPrefix_ = strict->second;
        strict_ = true;
    } else {
        // No declaration on the root: take the root's own prefix.
        std::string_view rootName = root.name();
        auto colon = rootName.find(':');
        wordPrefix_ = colon == std::string_view::npos ? std::string() : std::string(rootName.substr(0, colon));
    }
}

const char* Names::Qualify(const std::string& prefix, const char* local, Cache& cache) const {
    // Direct-mapped table keyed by the literal's address: 0x1004 >> 2 = 1025, and 1025 % 1024 = 1,
    // so slot 1. Two literals that land in one slot evict each other and fall back to the map
    // lookup.
    auto& slot = cache.slots[(reinterpret_cast<std::uintptr_t>(local) >> 2) % Cache::kSlots];
    if (slot.first == local) return slot.second;
    auto it = cache.names.find(local);
    if (it == cache.names.end())
        it = cache.names.emplace(local, prefix.empty() ? std::string(local) : prefix + ":" + local).first;
    slot = {local, it->second.c_str()};
    return slot.second;
}

std::string_view Names::WordLocal(pugi::xml_node node) const {
    const char* name = node.name();
    const std::size_t prefixLength = wordPrefix_.size();
    if (prefixLength != 0) {
        // The colon check stops "wp:inline" from matching prefix "w": strncmp agrees on "w", but
        // name[1] is 'p'.
        if (std::strncmp(name, wordPrefix_.c_str(), prefixLength) != 0 || name[prefixLength] != ':') return {};
        name += prefixLength + 1;
    } else if (std::strchr(name, ':')) {
        return {};
    }
    return name;
}

std::string Names::Other(const char* uri, std::string_view local) const {
    auto it = prefixes_.find(uri);
    if (it == prefixes_.end()) return {};
    // Built on each call and not cached, unlike W.
    return it->second.empty() ? std::string(local) : it->second + ":" + std::string(local);
}

bool Names::Is(pugi::xml_node node, const char* local) const {
    // Compares prefix, colon and local name in place: no lookup.
    const char* name = node.name();
    const std::size_t prefixLength = wordPrefix_.size();
    if (prefixLength != 0) {
        if (std::strncmp(name, wordPrefix_.c_str(), prefixLength) != 0 || name[prefixLength] != ':') return false;
        name += prefixLength + 1;
    }
    return std::strcmp(name, local) == 0;
}

pugi::xml_attribute Names::Attr(pugi::xml_node node, const char* local) const {
    pugi::xml_attribute a = node.attribute(W(local));
    // Falls back to the bare name, which covers attributes written without the Word prefix.
    if (!a && !wordPrefix_.empty()) a = node.attribute(local);
    return a;
}

pugi::xml_attribute Names::EnsureAttr(pugi::xml_node node, const char* local) const {
    // Attributes never take a default namespace: with a default-namespace
    // part the attribute goes unprefixed, as such writers write them.
    pugi::xml_attribute a = node.attribute(W(local));
    return a ? a : NewAttr(node, local);
}

pugi::xml_node Names::Scratch() const {
    Prototypes& p = *prototypes_;
    if (!p.scratch) {
        pugi::xml_node document = root_.root();
        // A default-constructed Names has no tree, so it gets no scratch element; callers then
        // create nodes directly.
        if (!document) return {};
        // Sits at document level beside the root element and is created once, then shared by every
        // copy of this Names.
        p.scratch = document.append_child(embedded::kScratchElement);
    }
    return p.scratch;
}

pugi::xml_node Names::NewChild(pugi::xml_node parent, const char* local, pugi::xml_node before) const {
    Prototypes& p = *prototypes_;
    auto it = p.elements.find(local);
    if (it == p.elements.end()) {
        pugi::xml_node proto;
        if (pugi::xml_node scratch = Scratch()) {
            std::string fragment = std::string("<") + W(local) + "/>";
            // pugixml parses the fragment without checking namespaces. A failed parse leaves proto
            // empty, and that empty entry is cached, so later calls go straight to the
            // direct-creation fallback.
            if (scratch.append_buffer(fragment.data(), fragment.size())) proto = scratch.last_child();
        }
        it = p.elements.emplace(local, proto).first;
    }
    // Copies share the prototype's name when they land in its tree; in
    // another tree (or without a prototype) the name is copied.
    if (!it->second) return before ? parent.insert_child_before(W(local), before) : parent.append_child(W(local));
    return before ? parent.insert_copy_before(it->second, before) : parent.append_copy(it->second);
}

pugi::xml_attribute Names::Prototype(const std::string& fragment) const {
    pugi::xml_node scratch = Scratch();
    // The fragment is one element "<a .../>"; its first attribute is the prototype.
    if (!scratch || !scratch.append_buffer(fragment.data(), fragment.size())) return {};
    return scratch.last_child().first_attribute();
}

pugi::xml_attribute Names::NewAttr(pugi::xml_node node, const char* local) const {
    Prototypes& p = *prototypes_;
    auto it = p.attributes.find(local);
    if (it == p.attributes.end())
        it = p.attributes.emplace(local, Prototype(std::string("<a ") + W(local) + "=\"\"/>")).first;
    // No prototype could be parsed, so the name is copied into a new attribute.
    if (!it->second) return node.append_attribute(W(local));
    return node.append_copy(it->second);
}

namespace {

// Values worth a prototype of their own: short, and not too many kinds.
constexpr std::size_t kLongestSharedValue = 32;
// Caps the valued map; once full, new values are built directly, but values already cached keep
// sharing.
constexpr std::size_t kMostSharedValues = 4096;

// The value is wrapped in double quotes, so only &, < and " must be escaped; > and apostrophes
// pass through.
std::string EscapedAttributeValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

pugi::xml_attribute Names::SetAttr(pugi::xml_node node, const char* local, std::string_view value) const {
    if (pugi::xml_attribute existing = node.attribute(W(local))) {
        // An equal value is left untouched, which avoids rewriting its storage.
        if (value != existing.value()) existing.set_value(value.data(), value.size());
        return existing;
    }
    Prototypes& p = *prototypes_;
    // The parser would turn line breaks and tabs of a value into spaces.
    const bool shareable =
        value.size() <= kLongestSharedValue && value.find_first_of(std::string_view("\0\t\n\r", 4)) == std::string_view::npos;
    if (shareable) {
        // The key is the pointer's raw bytes followed by the value, so the same text under two
        // literals gives two keys.
        std::string key(reinterpret_cast<const char*>(&local), sizeof local);
        key += value;
        auto it = p.valued.find(key);
        if (it == p.valued.end() && p.valued.size() < kMostSharedValues) {
            std::string fragment = std::string("<a ") + W(local) + "=\"" + EscapedAttributeValue(value) + "\"/>";
            it = p.valued.emplace(std::move(key), Prototype(fragment)).first;
        }
        // An entry whose prototype failed to parse is kept and skipped here, falling through to
        // NewAttr.
        if (it != p.valued.end() && it->second) return node.append_copy(it->second);
    }
    pugi::xml_attribute created = NewAttr(node, local);
    created.set_value(value.data(), value.size());
    return created;
}

std::string_view LocalName(pugi::xml_node node) {
    std::string_view name = node.name();
    auto colon = name.find(':');
    // Splits at the first colon; "w14:paraId" gives "paraId".
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view NamespaceUri(pugi::xml_node node) {
    std::string_view name = node.name();
    auto colon = name.find(':');
    std::string declaration = colon == std::string_view::npos
                                  ? std::string("xmlns")
                                  : "xmlns:" + std::string(name.substr(0, colon));
    // The nearest declaration wins. The returned view points into the attribute's value in the
    // tree, not into the local string.
    for (pugi::xml_node n = node; n; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(declaration.c_str())) return a.value();
    return {};
}

namespace {

// The namespaces besides WordprocessingML whose elements have a place in a
// child order, by the prefix the orders write them with.
struct OrderedNamespace {
    std::string_view prefix;
    std::string_view uri;
};
// Both the transitional and the strict math URIs map to "m", so one order entry serves both.
constexpr OrderedNamespace kOrderedNamespaces[] = {
    {"w14", "http://schemas.microsoft.com/office/word/2010/wordml"},
    {"w15", "http://schemas.microsoft.com/office/word/2012/wordml"},
    {"m", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"m", "http://purl.oclc.org/ooxml/officeDocument/math"},
    {"sl", "http://schemas.openxmlformats.org/schemaLibrary/2006/main"},
};

std::string_view OrderedPrefix(std::string_view uri) {
    for (const auto& ns : kOrderedNamespaces)
        if (ns.uri == uri) return ns.prefix;
    return {};
}

// The first element of the first branch of an mc:AlternateContent that
// holds one: Word reads the branches as alternatives of the same content.
pugi::xml_node FirstOffered(pugi::xml_node alternate) {
    for (pugi::xml_node branch = alternate.first_child(); branch; branch = branch.next_sibling())
        for (pugi::xml_node c = branch.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) return c;
    return {};
}

bool IsAlternateContent(pugi::xml_node node) {
    return LocalName(node) == "AlternateContent" && NamespaceUri(node) == kMarkupCompatibilityNs;
}

// The first child of `parent` that comes after position `mine` in `order`:
// the one a new element of that position goes before (none for -1).
pugi::xml_node FollowingChild(const Names& names, pugi::xml_node parent, int mine, const ChildOrder& order) {
    if (mine < 0) return {};
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && order.IndexOf(names, child) > mine) return child;
    return {};
}

}  // namespace

ChildOrder::ChildOrder(std::initializer_list<const char*> names) {
    int i = 0;
    for (const char* name : names) {
        // A later "*" entry overwrites an earlier one, so the last listed wildcard sets any_.
        if (name[0] == '*') any_ = i;
        // Keys are views of the caller's strings, which must outlive this order.
        index_.emplace(name, i);  // a name listed twice keeps its first place
        ++i;
    }
}

int ChildOrder::IndexOf(std::string_view name) const {
    auto it = index_.find(name);
    return it != index_.end() ? it->second : any_;
}

int ChildOrder::IndexOf(const Names& names, pugi::xml_node child) const {
    std::string_view local = names.WordLocal(child);
    if (!local.empty()) return IndexOf(local);
    if (IsAlternateContent(child)) {
        pugi::xml_node offered = FirstOffered(child);
        // Recurses on the offered element, so a nested AlternateContent resolves the same way.
        return offered ? IndexOf(names, offered) : any_;
    }
    // A foreign prefix is rewritten to the one the orders use: an element "x:paraId" whose x is
    // bound to the w14 URI is looked up as "w14:paraId".
    std::string_view prefix = OrderedPrefix(NamespaceUri(child));
    if (prefix.empty()) return any_;
    std::string qualified(prefix);
    qualified += ':';
    qualified += LocalName(child);
    return IndexOf(qualified);
}

pugi::xml_node EnsureChild(const Names& names, pugi::xml_node parent, const char* local, const ChildOrder& order) {
    // Returns the first existing child of that name and never checks whether it sits in order.
    if (pugi::xml_node existing = parent.child(names.W(local))) return existing;
    return InsertChild(names, parent, local, order);
}

pugi::xml_node InsertChild(const Names& names, pugi::xml_node parent, const char* local, const ChildOrder& order) {
    // The position comes from the local name itself; a name that is not listed, with no "*" entry,
    // gives -1, and the child is appended at the end.
    return names.NewChild(parent, local, FollowingChild(names, parent, order.IndexOf(local), order));
}

bool RemoveChildren(const Names& names, pugi::xml_node parent, const char* local) {
    bool removed = false;
    const char* qualified = names.W(local);
    // Looks the name up again after each removal, so every match goes, even non-adjacent ones.
    while (pugi::xml_node child = parent.child(qualified)) {
        parent.remove_child(child);
        removed = true;
    }
    return removed;
}

std::optional<long> ParseMeasure(const char* text, bool twips) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    // strtod reads the leading number, fraction and exponent included; nothing parsed means no
    // value.
    double value = std::strtod(text, &end);
    if (end == text) return std::nullopt;
    // The whole remainder must be exactly one unit, so "12 pt" with a space is refused.
    std::string_view unit(end);
    double factor = 1.0;
    if (unit.empty()) {
        factor = 1.0;
    } else if (unit == "%") {
        // Percent is accepted even when twips is false: "50%" gives 2500.
        factor = 50.0;
    } else if (twips && unit == "pt") {
        factor = 20.0;
    } else if (twips && unit == "in") {
        factor = 1440.0;
    } else if (twips && unit == "cm") {
        // 1440 twips per inch over 2.54 cm per inch: "2.5cm" is about 1417.3, rounded to 1417.
        factor = 1440.0 / 2.54;
    } else if (twips && unit == "mm") {
        // "10mm" is about 566.9, rounded to 567.
        factor = 144.0 / 2.54;
    } else if (twips && (unit == "pc" || unit == "pi")) {
        factor = 240.0;
    } else {
        return std::nullopt;
    }
    // lround rounds halves away from zero, so -0.5 gives -1.
    return static_cast<long>(std::lround(value * factor));
}

std::optional<long> IntAttr(const Names& names, pugi::xml_node node, const char* local) {
    if (!node) return std::nullopt;
    pugi::xml_attribute a = names.Attr(node, local);
    if (!a) return std::nullopt;
    // Uses the default twips conversion, so "12pt" reads as 240.
    return ParseMeasure(a.value());
}

void SetIntAttr(const Names& names, pugi::xml_node node, const char* local, long value) {
    // Goes through SetAttr, so short numbers such as "0" share prototype values.
    names.SetAttr(node, local, std::to_string(value));
}

bool OnOffText(std::string_view text) {
    // Only these four spellings mean off; any other text, "1" or "true" included, means on.
    return !(text == "0" || text == "false" || text == "off" || text == "none");
}

std::optional<bool> OnOff(const Names& names, pugi::xml_node element) {
    if (!element) return std::nullopt;
    pugi::xml_attribute val = names.Attr(element, "val");
    // A bare property element such as <w:b/> means on.
    if (!val) return true;
    return OnOffText(val.value());
}

}  // namespace dorvane::embedded::word
