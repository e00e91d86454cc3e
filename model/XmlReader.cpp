/*
 * Turns the parsed DOM of a layout file into the node tree, and formats the parser's refusals for
 * the user. ParseXmlChildren walks a DOM node's children and removes each one once it is
 * converted. ParseXmlNode yields to the event loop, tests the abort flag and sorts by node kind.
 * ParseXmlElement creates the node through the element factory, reads its attributes and embedded
 * text, lets the node's ParseSubnodes go on with this reader, hands the node to its parent and has
 * it check itself. Load problems go to the load log and return false, while a duplicate attribute
 * is thrown as a ParseRefusal.
 */
#include "model/XmlIO.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/StringPack.h"
#include "model/Anlage.h"
#include "model/ElementFactory.h"
#include "model/XmlDetail_p.h"

#include <pugixml.hpp>

#include <charconv>

namespace tavrik {

using namespace xml_detail;

namespace {
// Raises the depth for the element's lifetime and lowers it again on every return and exception.
struct DepthGuard {
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    int& depth;
};

}  // namespace

bool& LoadAborted()
{
    // One flag for the whole process; nothing here resets it.
    static bool aborted = false;
    return aborted;
}

std::string XmlParseErrorReport(const XmlParseError& e)
{
    char hex[16];
    // The code in upper-case hex: -1 gives "FFFFFFFF" through the unsigned cast; the position is
    // shown 1-based.
    auto r = std::to_chars(hex, hex + sizeof hex, static_cast<std::uint32_t>(e.code), 16);
    std::string h(hex, r.ptr);
    for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return FormatMsg("Der Fehler entsteht in der Nähe des %1. Zeichen in der Datei.%mFehlercode: %2  (0x%3)%nFehlertext: %4",
                     {static_cast<long long>(e.position + 1), e.code, h, e.reason});
}

void ShowXmlParseError(const XmlParseError& e, const std::string& text)
{
    MsgError(FormatMsg("%1%m%2", {text, XmlParseErrorReport(e)}));
}


XmlReader::XmlReader(Options options)
    : options_(std::move(options)), lastYield_(std::chrono::steady_clock::now())
{
}

void XmlReader::MaybeYield()
{
    if (!options_.yield) return;
    auto now = std::chrono::steady_clock::now();
    if (now - lastYield_ >= options_.yieldInterval) {
        options_.yield();
        // Timed after the callback, so the time spent in it does not count toward the next
        // interval.
        lastYield_ = std::chrono::steady_clock::now();
    }
}

bool XmlReader::ParseXmlChildren(Node& parent, pugi::xml_node_struct* domParent)
{
    pugi::xml_node dp(domParent);
    // the factory sees the name of the DOM parent ("" for the document)
    const std::string_view parentName = dp.type() == pugi::node_element ? std::string_view(dp.name()) : std::string_view();
    bool result = false;
    for (pugi::xml_node child = dp.first_child(); child;) {
        // Taken before the removal below, which unlinks `child` from its siblings.
        pugi::xml_node next = child.next_sibling();
        result = ParseXmlNode(parent, child.internal_object(), parentName);
        if (!result) return false;
        // the converted node leaves the DOM at once, so the DOM shrinks while
        // the tree grows
        dp.remove_child(child);
        child = next;
    }
    return result;
}

bool XmlReader::ParseXmlNode(Node& parent, pugi::xml_node_struct* domNode, std::string_view parentName)
{
    MaybeYield();
    // Tested after the yield, which is where a cancel can have been set.
    if (LoadAborted()) return false;
    pugi::xml_node n(domNode);
    switch (n.type()) {
    case pugi::node_element: return ParseXmlElement(parent, domNode, parentName);
    case pugi::node_pcdata: parent.SetText(n.value()); return true;
    case pugi::node_pi:
        if (CAnlage* doc = parent.Anlage()) doc->XmlProcInstructions().push_back({n.name(), n.value()});
        return true;
    case pugi::node_declaration:
        // The declaration is kept as an instruction named "xml" whose text holds its re-escaped
        // attributes.
        if (CAnlage* doc = parent.Anlage()) doc->XmlProcInstructions().push_back({"xml", DeclarationValue(n)});
        return true;
    case pugi::node_comment: return ReportUnexpectedNode("comment", n.value());
    case pugi::node_cdata: return ReportUnexpectedNode("cdatasection", n.value());
    case pugi::node_doctype: return ReportUnexpectedNode("documenttype", n.value());
    default: return ReportUnexpectedNode("unknown", n.value());
    }
}

bool XmlReader::ReportUnexpectedNode(std::string_view typeName, std::string_view value)
{
    LogError(FormatMsg("Unerwarteter Eintrag in .anl3 Datei!%nNode-Typ:  %1%nNode-Text: %2", {typeName, value}));
    return false;
}

std::string xml_detail::ValuePosition(std::string_view value)
{
    // the DOM is parsed in place: a value read from the file points into the buffer
    const std::string_view buffer = ParseBuffer();
    // A value outside the buffer, not read from this file, gets no place; a value at the buffer's
    // very end still counts.
    if (buffer.empty() || value.data() < buffer.data() || value.data() > buffer.data() + buffer.size()) return {};
    // The place counts characters, not bytes: a value at byte 12 after one two-byte character
    // stands at the 12th character (11 counted, plus 1).
    return FormatMsg(" beim %1. Zeichen der Datei", {CharPosition(buffer, value.data() - buffer.data()) + 1});
}

std::string AttributeProblem(std::string_view element, std::string_view name, std::string_view value)
{
    return FormatMsg("Das Attribut %1=\"%2\" des Elements '%3'%4 lässt sich nicht lesen.",
                     {name, value, element, ValuePosition(value)});
}

bool XmlReader::ParseXmlElement(Node& parent, pugi::xml_node_struct* domElement, std::string_view parentName)
{
    DepthGuard guard(depth_);
    pugi::xml_node dom(domElement);
    // With the default 256, the 257th nested element is refused; the guard has already counted it.
    if (depth_ > options_.maxDepth) {
        LogError(FormatMsg("Die Elemente der Datei sind tiefer als %1 Ebenen verschachtelt (bei '%2'); "
                           "so ist keine Anlagen-Datei aufgebaut.",
                           {options_.maxDepth, dom.name()}));
        return false;
    }
    std::string_view duplicate;
    // Thrown, not logged: the refusal carries the element's character position, a code and a
    // reason, and it passes the handler below unchanged.
    if (HasDuplicateAttribute(dom, duplicate))
        throw ParseRefusal{{ElementPosition(ParseBuffer(), dom), kCodeDuplicateAttribute,
                            FormatMsg("Das Attribut '%1' steht mehrfach im Element '%2'.", {duplicate, dom.name()})}};

    XmlIn in(domElement);
    const std::string_view name = dom.name();
    // The name goes into the shared name pack; its index serves both the factory and the node.
    const std::int32_t nameIndex = NodeNamePack().PutString(name);
    NodePtr node = ElementFactory::CreateNode(nameIndex, name, parentName);
    // Parent and document are set before the attributes are read, so the node's reading can reach
    // them.
    node->SetParent(&parent);
    node->SetAnlage(parent.Anlage());
    node->SetNameIndex(nameIndex);
    if (!node->ParseAttributes(in)) return false;
    // a text that stands first in the element is kept in the element itself
    // (parse_embed_pcdata: one DOM node less per text); it is the element's
    // text as if a text node came first
    if (const char* text = dom.value(); *text) node->SetText(text);
    try {
        bool ok = node->ParseSubnodes(*this, in);
        // the parent may take the node over and clear its reference; the
        // descent keeps its own for the check below
        NodePtr handed = node;
        parent.AddChild(handed);
        // The parent keeps the node even when its children failed; CheckNode runs only after they
        // succeeded.
        if (!ok) return false;
        return node->CheckNode();
    } catch (const ParseRefusal&) {
        throw;
    } catch (const std::exception& e) {
        LogError(FormatMsg("Das Element '%1' kann nicht verarbeitet werden.%nFehler %2: %3",
                           {name, ErrorNumberOf(e), ErrorDescriptionOf(e)}));
        return false;
    }
}

}  // namespace tavrik
