/*
 * Builds test documents from a body fragment and reads them back. Parse wraps the fragment in a
 * document root that declares the Word namespace under the given prefix, or as the default
 * namespace when the prefix is empty, plus the mc and m prefixes. Any other prefix must be
 * declared in the fragment itself. Paragraphs lists only top-level paragraphs, AllParagraphs also
 * nested ones, and BodyText joins the latter's texts.
 */
#include "Fixture.h"

#include <sstream>

#include <gtest/gtest.h>

#include "automation/embedded/wordtext/ParagraphText.h"
#include "automation/embedded/wordtext/WmlNames.h"

namespace dorvane::wordtext::testing {

namespace {

// Recursion stops at a paragraph, so paragraphs nested inside one, such as a text box's, are not
// collected.
void Collect(pugi::xml_node parent, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (IsWord(c, "p")) {
            out.push_back(c);
        } else if (c.type() == pugi::node_element) {
            Collect(c, out);
        }
    }
}

}  // namespace

std::vector<pugi::xml_node> Fixture::Paragraphs() const {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = body.first_child(); c; c = c.next_sibling()) {
        if (IsWord(c, "p")) out.push_back(c);
    }
    return out;
}

std::vector<pugi::xml_node> Fixture::AllParagraphs() const {
    std::vector<pugi::xml_node> out;
    Collect(body, out);
    return out;
}

std::string Fixture::BodyXml() const {
    std::ostringstream s;
    // Raw format adds no indentation or newlines, so tests can look for exact substrings in the
    // output.
    for (pugi::xml_node c = body.first_child(); c; c = c.next_sibling()) c.print(s, "", pugi::format_raw);
    return s.str();
}

std::unique_ptr<Fixture> Parse(const std::string& bodyXml, const std::string& prefix) {
    const std::string p = prefix.empty() ? "" : prefix + ":";
    const std::string xmlns = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    const std::string xml = "<" + p + "document " + xmlns + "=\"" + std::string(kWordNamespace) +
                            "\" xmlns:mc=\"" + std::string(kMarkupCompatibilityNamespace) +
                            "\" xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"><" + p +
                            "body>" + bodyXml + "</" + p + "body></" + p + "document>";
    auto f = std::make_unique<Fixture>();
    // parse_ws_pcdata_single keeps a whitespace-only text node when it is its parent's only child,
    // such as a w:t holding one space.
    const auto result = f->doc.load_string(xml.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    EXPECT_TRUE(result) << result.description() << "\n" << xml;
    f->body = f->doc.first_child().first_child();
    return f;
}

std::string TextOf(pugi::xml_node paragraph) { return ParagraphText(paragraph).Text(); }

std::string BodyText(const Fixture& f) {
    std::string out;
    for (pugi::xml_node p : f.AllParagraphs()) out += TextOf(p);
    return out;
}

}  // namespace dorvane::wordtext::testing
