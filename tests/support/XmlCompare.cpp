/*
 * Decodes both layout files to UTF-8, parses them with pugixml, and compares them in two passes.
 * The first pass compares the flat list of declarations and processing instructions gathered from
 * the whole tree in document order. The second walks the remaining node tree child by child
 * through Comparer, sending attribute values to SameAttributeValue, which also accepts numbers
 * that agree to the writer's precision. Each check returns the first difference as a message, and
 * an empty string means equal.
 */
#include "tests/support/XmlCompare.h"

#include "core/Encoding.h"
#include "model/XmlIO.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

namespace tavrik::test {

namespace {

// Only a string that from_chars reads completely as a finite double counts, so "1.5x", "" and
// "inf" all give nullopt; from_chars also refuses a leading plus sign.
std::optional<double> AsNumber(std::string_view s)
{
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

struct Parsed {
    std::string text;  // decoded to UTF-8; the DOM points into it
    pugi::xml_document dom;
    std::string error;
};

void Parse(std::string_view bytes, Parsed& p)
{
    p.text.assign(bytes);
    TextEncoding encoding;
    bool bom = false;
    // A refused decode ends the parse with the refusal's reason; otherwise p.text now holds UTF-8,
    // which is why the parse below names encoding_utf8.
    if (auto refused = DecodeLayoutBytes(p.text, encoding, bom)) {
        p.error = refused->reason;
        return;
    }
    // The defaults drop declarations, instructions and comments, so they are added here to be
    // compared; whitespace-only text stays dropped, since parse_default leaves it out.
    const unsigned options = pugi::parse_default | pugi::parse_pi | pugi::parse_declaration | pugi::parse_comments;
    // load_buffer_inplace writes into p.text and the DOM keeps pointers into it, so the text lives
    // in the same Parsed object as dom.
    pugi::xml_parse_result r = p.dom.load_buffer_inplace(p.text.data(), p.text.size(), options, pugi::encoding_utf8);
    if (!r) p.error = r.description();
}

// The processing instructions (and the declaration) in document order.
void CollectInstructions(pugi::xml_node n, std::vector<std::string>& out)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pi) {
            out.push_back(std::string(c.name()) + " " + c.value());
        } else if (c.type() == pugi::node_declaration) {
            // A declaration is reduced to "xml" followed by name=value for each attribute, so
            // quote style and spacing in the source make no difference.
            std::string d = "xml";
            for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute())
                d += std::string(" ") + a.name() + "=" + a.value();
            out.push_back(d);
        } else if (c.type() == pugi::node_element) {
            CollectInstructions(c, out);
        }
    }
}

// Gives the children that take part in the tree walk; instructions and declarations are left out
// because CompareXml checks them as a separate list, so their position does not matter.
std::vector<pugi::xml_node> Content(pugi::xml_node n)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() != pugi::node_pi && c.type() != pugi::node_declaration) out.push_back(c);
    return out;
}

// Names a node type for messages; any type not listed here is reported as "node".
const char* KindName(pugi::xml_node_type t)
{
    switch (t) {
    case pugi::node_element: return "element";
    case pugi::node_pcdata: return "text";
    case pugi::node_cdata: return "CDATA";
    case pugi::node_comment: return "comment";
    default: return "node";
    }
}

// Cuts a value at 80 characters and marks the cut: a 100-character text shows its first 80
// characters followed by "...".
std::string Quote(std::string_view s)
{
    constexpr std::size_t kMax = 80;
    std::string q = "\"" + std::string(s.substr(0, kMax)) + (s.size() > kMax ? "...\"" : "\"");
    return q;
}

class Comparer {
public:
    // Walks the content children of e and a in step and stops at the first difference: one side
    // running out, a changed node type, different text, or an element whose name, attributes or
    // subtree differ.
    std::string Elements(pugi::xml_node e, pugi::xml_node a, const std::string& path)
    {
        std::vector<pugi::xml_node> ec = Content(e), ac = Content(a);
        std::size_t elementIndex = 0;
        for (std::size_t i = 0; i < std::max(ec.size(), ac.size()); ++i) {
            if (i >= ec.size()) return path + ": extra " + KindName(ac[i].type()) + " " + Quote(Describe(ac[i]));
            if (i >= ac.size()) return path + ": missing " + KindName(ec[i].type()) + " " + Quote(Describe(ec[i]));
            pugi::xml_node x = ec[i], y = ac[i];
            if (x.type() != y.type())
                return path + ": " + KindName(x.type()) + " " + Quote(Describe(x)) + " became " + KindName(y.type()) +
                       " " + Quote(Describe(y));
            // Text, CDATA and comments are compared by their exact value after the parser has
            // resolved escapes and character references.
            if (x.type() != pugi::node_element) {
                if (std::string_view(x.value()) != y.value())
                    return path + ": text " + Quote(x.value()) + " became " + Quote(y.value());
                continue;
            }
            // The index counts every element child, not only those with the same name, so after
            // <A/> and <B/> the next element <A/> gets the path /A[3].
            std::string child = path + "/" + x.name() + "[" + std::to_string(++elementIndex) + "]";
            if (std::string_view(x.name()) != y.name()) return child + ": element became " + Quote(y.name());
            if (std::string d = Attributes(x, y, child); !d.empty()) return d;
            // The recursion carries the extended path, so a difference deep in the tree is
            // reported with the whole chain, such as /A[1]/B[2].
            if (std::string d = Elements(x, y, child); !d.empty()) return d;
        }
        return {};
    }

private:
    static std::string Describe(pugi::xml_node n) { return n.type() == pugi::node_element ? n.name() : n.value(); }

    // Attributes are paired by position, so two elements with the same attributes in another order
    // fail at the first position whose names differ.
    static std::string Attributes(pugi::xml_node e, pugi::xml_node a, const std::string& path)
    {
        pugi::xml_attribute x = e.first_attribute(), y = a.first_attribute();
        for (; x || y; x = x.next_attribute(), y = y.next_attribute()) {
            if (!y) return path + ": attribute " + x.name() + " is missing";
            if (!x) return path + ": extra attribute " + y.name();
            if (std::string_view(x.name()) != y.name())
                return path + ": attribute " + x.name() + " became " + y.name() + " (order or name)";
            if (!SameAttributeValue(x.value(), y.value()))
                return path + ": attribute " + x.name() + "=" + Quote(x.value()) + " became " + Quote(y.value());
        }
        return {};
    }
};

}  // namespace

bool SameAttributeValue(std::string_view expected, std::string_view actual)
{
    if (expected == actual) return true;
    auto x = AsNumber(expected), y = AsNumber(actual);
    if (!x || !y) return false;
    // The tolerance is relative to the larger magnitude. For example, 1.5 and 1.5000000000001
    // differ by 1e-13, more than 1e-14 × 1.5, so they count as different. Below 0.034 the looser
    // 1e-6 applies: 0.0123456789 and 0.01234568 differ by 1.1e-9, which is under about 1.2e-8, so
    // they match. Two zeros written differently match because 0 ≤ 0.
    double magnitude = std::max(std::fabs(*x), std::fabs(*y));
    // the number writer keeps 15 significant digits, 7 in its exponent form
    double relative = magnitude < 0.034 ? 1e-6 : 1e-14;
    return std::fabs(*x - *y) <= relative * magnitude;
}

std::string CompareXml(std::string_view expected, std::string_view actual)
{
    Parsed e, a;
    Parse(expected, e);
    Parse(actual, a);
    // Both files are parsed before either error is checked, and an error in the expected file is
    // reported first.
    if (!e.error.empty()) return "the expected file does not parse: " + e.error;
    if (!a.error.empty()) return "the actual file does not parse: " + a.error;
    std::vector<std::string> ei, ai;
    CollectInstructions(e.dom, ei);
    CollectInstructions(a.dom, ai);
    // The instruction lists are compared as wholes, so an instruction moved to the head of the
    // file still matches as long as the order of all of them is the same.
    for (std::size_t i = 0; i < std::max(ei.size(), ai.size()); ++i) {
        if (i >= ei.size()) return "extra processing instruction " + Quote(ai[i]);
        if (i >= ai.size()) return "missing processing instruction " + Quote(ei[i]);
        if (ei[i] != ai[i]) return "processing instruction " + Quote(ei[i]) + " became " + Quote(ai[i]);
    }
    // The comparison starts at the two document nodes with an empty path, so paths of top-level
    // elements begin with "/".
    return Comparer().Elements(e.dom, a.dom, "");
}

// Uses load_string with pugixml's defaults rather than Parse, so the text is taken without
// re-encoding. Each selected node is printed with pugixml's default indentation.
std::vector<std::string> SelectedElements(const std::string& xml, const char* query)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << query;
    std::vector<std::string> out;
    for (const pugi::xpath_node& n : doc.select_nodes(query)) {
        std::ostringstream os;
        n.node().print(os);
        out.push_back(os.str());
    }
    return out;
}

}  // namespace tavrik::test
