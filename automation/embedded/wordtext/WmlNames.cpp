/*
 * Works out which namespace URI a prefix stands for at a node by walking up its ancestors' xmlns
 * attributes, and uses that to match WordprocessingML elements and attributes and to pick prefixes
 * for new names. NamespaceScope objects form a per-thread stack through `innermost` and `outer_`.
 * While any scope is alive, ResolvePrefix lets a scope anchored at an ancestor answer for that
 * ancestor and everything above it, and that scope remembers what it resolved. Scopes must be
 * destroyed in the reverse order of their creation.
 */
#include "automation/embedded/wordtext/WmlNames.h"

#include <cstring>

namespace dorvane::wordtext {

namespace {

// An unprefixed name gives an empty prefix: "w:p" gives "w", "p" gives "".
std::string_view PrefixOf(std::string_view qualified) {
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? std::string_view{} : qualified.substr(0, colon);
}

// The top of the stack of live scopes on this thread; each scope's `outer_` links to the one below
// it.
thread_local NamespaceScope* innermost = nullptr;

// The characters are compared one by one, so a shorter name such as "xm" fails at its terminating
// NUL before anything past it is read.
bool IsDeclaration(const char* name) {
    return name[0] == 'x' && name[1] == 'm' && name[2] == 'l' && name[3] == 'n' && name[4] == 's' &&
           (name[5] == '\0' || name[5] == ':');
}

// The prefix bound to `uri` in scope at `node`; `found` tells whether one is.
std::string PrefixFor(pugi::xml_node node, std::string_view uri, bool& found) {
    // The nearest element that binds `uri` is tried first, and its attributes are read in their
    // own order.
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            std::string_view name = a.name();
            if (uri != a.value()) continue;
            std::string prefix;
            if (name == "xmlns") {
                prefix = "";
            } else if (name.starts_with("xmlns:")) {
                prefix = std::string(name.substr(6));
            } else {
                continue;
            }
            // The binding must not be shadowed closer to `node`.
            if (ResolvePrefix(node, prefix) == uri) {
                found = true;
                return prefix;
            }
        }
    }
    // `found` separates "no binding" from a default-namespace binding, which also gives an empty
    // prefix.
    found = false;
    return {};
}

}  // namespace

std::string_view ResolvePrefix(pugi::xml_node node, std::string_view prefix) {
    // The XML specification binds "xml" without any declaration.
    if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        if (innermost) {
            // The scope answers for this ancestor and all those above it, even with "", so the
            // walk stops here.
            if (NamespaceScope* scope = NamespaceScope::At(n)) return scope->Resolve(prefix);
        }
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const char* name = a.name();
            // Most attributes are no declarations: reject them on the
            // first characters without a library call.
            if (name[0] != 'x' || name[1] != 'm' || name[2] != 'l' || name[3] != 'n' || name[4] != 's') continue;
            const std::string_view rest(name + 5);
            // For prefix "w", rest must be ":w" (size 2 = 1 + 1); an empty prefix matches only a
            // bare "xmlns".
            if (prefix.empty() ? rest.empty() : (rest.size() == prefix.size() + 1 && rest[0] == ':' &&
                                                 rest.substr(1) == prefix)) {
                return a.value();
            }
        }
    }
    // The returned view points into an attribute's value, so it stays valid only while that
    // declaration is left unchanged.
    return {};
}

// Pushes this scope onto the stack; the destructor pops it.
NamespaceScope::NamespaceScope(pugi::xml_node anchor) : anchor_(anchor), outer_(innermost) { innermost = this; }

NamespaceScope::~NamespaceScope() { innermost = outer_; }

NamespaceScope* NamespaceScope::At(pugi::xml_node node) {
    for (NamespaceScope* scope = innermost; scope; scope = scope->outer_)
        if (scope->anchor_ == node) return scope;
    return nullptr;
}

std::string_view NamespaceScope::Resolve(std::string_view prefix) {
    // Linear search over at most kRemembered entries; once the cache is full, further prefixes are
    // resolved again on every call.
    for (int i = 0; i < knownCount_; ++i)
        if (known_[i].first == prefix) return known_[i].second;
    // Resolved once, through the scopes around this one only.
    NamespaceScope* self = innermost;
    // Hiding this scope and any inner ones makes At(anchor_) miss it, so ResolvePrefix reads the
    // ancestors' declarations instead of calling back into this method.
    innermost = outer_;
    std::string_view uri = ResolvePrefix(anchor_, prefix);
    innermost = self;
    if (knownCount_ < kRemembered) known_[knownCount_++] = {std::string(prefix), uri};
    return uri;
}

bool NamespaceScope::IsWordBelow(pugi::xml_node node) {
    if (node.type() != pugi::node_element) return false;
    // The node's own declarations may rebind its prefix, so it gets a full resolution; otherwise
    // the binding seen at the anchor applies.
    if (DeclaresNamespace(node)) return IsWordElement(node);
    return Resolve(PrefixOf(node.name())) == kWordNamespace;
}

bool DeclaresNamespace(pugi::xml_node node) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (IsDeclaration(a.name())) return true;
    return false;
}

std::string_view LocalName(std::string_view qualifiedName) {
    const auto colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

std::string_view LocalName(pugi::xml_node node) { return LocalName(std::string_view(node.name())); }

std::string NamespaceOf(pugi::xml_node node) {
    if (node.type() != pugi::node_element) return {};
    return std::string(ResolvePrefix(node, PrefixOf(node.name())));
}

bool IsWord(pugi::xml_node node, std::string_view localName) {
    if (node.type() != pugi::node_element || LocalName(node) != localName) return false;
    // The local name is checked first because it needs no walk up the tree.
    return ResolvePrefix(node, PrefixOf(node.name())) == kWordNamespace;
}

bool IsWordElement(pugi::xml_node node) {
    if (node.type() != pugi::node_element) return false;
    return ResolvePrefix(node, PrefixOf(node.name())) == kWordNamespace;
}

pugi::xml_node WordChild(pugi::xml_node parent, std::string_view localName) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (IsWord(c, localName)) return c;
    }
    return {};
}

pugi::xml_node NextWordSibling(pugi::xml_node node, std::string_view localName) {
    for (pugi::xml_node c = node.next_sibling(); c; c = c.next_sibling()) {
        if (IsWord(c, localName)) return c;
    }
    return {};
}

pugi::xml_attribute WordAttribute(pugi::xml_node node, std::string_view localName) {
    pugi::xml_attribute unprefixed;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        if (LocalName(name) != localName) continue;
        const std::string_view prefix = PrefixOf(name);
        // An unprefixed match is only kept as a fallback: with both w:val and val present, w:val
        // is returned.
        if (prefix.empty()) {
            unprefixed = a;
        } else if (prefix != "xmlns" && ResolvePrefix(node, prefix) == kWordNamespace) {
            return a;
        }
    }
    return unprefixed;
}

std::string WordName(pugi::xml_node context, std::string_view localName) {
    bool found = false;
    const std::string prefix = PrefixFor(context, kWordNamespace, found);
    // With no binding in scope, the name falls back to the "w" prefix.
    if (!found) return "w:" + std::string(localName);
    return prefix.empty() ? std::string(localName) : prefix + ":" + std::string(localName);
}

std::string WordAttributeName(pugi::xml_node context, std::string_view localName) {
    // Attributes in no namespace would not be Word's: look for a prefixed
    // binding only.
    for (pugi::xml_node n = context; n && n.type() == pugi::node_element; n = n.parent()) {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            std::string_view name = a.name();
            if (name.starts_with("xmlns:") && kWordNamespace == a.value()) {
                const std::string prefix(name.substr(6));
                if (ResolvePrefix(context, prefix) == kWordNamespace) return prefix + ":" + std::string(localName);
            }
        }
    }
    return "w:" + std::string(localName);
}

}  // namespace dorvane::wordtext
