/*
 * Two size checks on XML parts: a memchr scan that counts start tags in raw text, and a
 * depth-first walk of a parsed tree that tracks depth in a counter instead of recursing.
 */
#include "automation/embedded/package/XmlLimits.h"

#include <cstring>

namespace dorvane::embedded {

std::size_t CountElementStarts(std::string_view text) {
    std::size_t count = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const void* found = std::memchr(p, '<', static_cast<std::size_t>(end - p));
        if (!found) break;
        p = static_cast<const char*>(found) + 1;
        // For "<a><!--x--></a>" the count is 1; a '<' as the text's last byte counts nothing.
        if (p < end && *p != '/' && *p != '!' && *p != '?') ++count;
    }
    return count;
}

bool DeeperThan(const pugi::xml_document& doc, std::size_t limit) {
    std::size_t depth = 1;  // of `node`
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (depth > limit && node.type() == pugi::node_element) return true;
        if (pugi::xml_node child = node.first_child()) {
            ++depth;
            node = child;
            continue;
        }
        // Climbs until a node has a next sibling, one depth level per step; reaching doc ends the
        // walk.
        while (node != doc && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node == doc) break;
        node = node.next_sibling();
    }
    return false;
}

}  // namespace dorvane::embedded
