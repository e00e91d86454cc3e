#include "model/XmlIO.h"

#include "core/Encoding.h"
#include "core/Errors.h"
#include "core/Files.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/StringPack.h"
#include "core/StringUtil.h"
#include "model/Anlage.h"
#include "model/ElementFactory.h"

#include <pugixml.hpp>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace tavrik {

// --- DOM views -----------------------------------------------------------------

std::string_view XmlAttrIn::Name() const { return pugi::xml_attribute(a_).name(); }
std::string_view XmlAttrIn::Value() const { return pugi::xml_attribute(a_).value(); }
XmlAttrIn XmlAttrIn::Next() const { return XmlAttrIn(pugi::xml_attribute(a_).next_attribute().internal_object()); }

std::string_view XmlIn::Name() const { return pugi::xml_node(n_).name(); }
std::string_view XmlIn::ParentName() const
{
    pugi::xml_node p = pugi::xml_node(n_).parent();
    return p.type() == pugi::node_element ? std::string_view(p.name()) : std::string_view();
}
std::size_t XmlIn::AttributeCount() const
{
    std::size_t n = 0;
    for (pugi::xml_attribute a = pugi::xml_node(n_).first_attribute(); a; a = a.next_attribute()) ++n;
    return n;
}
XmlAttrIn XmlIn::FirstAttribute() const { return XmlAttrIn(pugi::xml_node(n_).first_attribute().internal_object()); }
bool XmlIn::HasChildNodes() const { return pugi::xml_node(n_).first_child(); }

// --- reading ---------------------------------------------------------------------

bool& LoadAborted()
{
    static bool aborted = false;
    return aborted;
}

std::string XmlParseErrorReport(const XmlParseError& e)
{
    char hex[16];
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

namespace {
// Our own codes beyond the parser's.
constexpr int kCodeUnsupportedEncoding = 100;
constexpr int kCodeInvalidUtf8 = 101;
constexpr int kCodeSecondRoot = 102;
constexpr int kCodeDuplicateAttribute = 103;
constexpr int kCodeEmpty = 104;
constexpr int kCodeMisplacedDeclaration = 105;
constexpr int kCodeTextOutsideElement = 106;
constexpr int kCodeBadCharacterReference = 107;
constexpr int kCodeNulCharacter = 108;

std::string ParserReason(pugi::xml_parse_status s)
{
    switch (s) {
    case pugi::status_out_of_memory: return "Nicht genügend Speicher.";
    case pugi::status_unrecognized_tag: return "Unbekannte Markierung.";
    case pugi::status_bad_pi: return "Fehlerhafte Verarbeitungsanweisung oder XML-Deklaration.";
    case pugi::status_bad_comment: return "Fehlerhafter Kommentar.";
    case pugi::status_bad_cdata: return "Fehlerhafter CDATA-Abschnitt.";
    case pugi::status_bad_doctype: return "Fehlerhafte Dokumenttyp-Deklaration.";
    case pugi::status_bad_pcdata: return "Fehlerhafter Text.";
    case pugi::status_bad_start_element: return "Fehlerhaftes Start-Tag.";
    case pugi::status_bad_attribute: return "Fehlerhaftes Attribut.";
    case pugi::status_bad_end_element: return "Fehlerhaftes End-Tag.";
    case pugi::status_end_element_mismatch: return "Das End-Tag passt nicht zum Start-Tag.";
    case pugi::status_no_document_element: return "Das Dokument enthält kein Element.";
    default: return "Das Dokument ist kein gültiges XML.";
    }
}

// Throws the parser-style refusal of a file from inside the reading.
struct ParseRefusal {
    XmlParseError error;
};

struct DepthGuard {
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    int& depth;
};

// Character position of an offset in the (UTF-8) buffer the DOM was parsed from.
std::size_t CharPosition(std::string_view buffer, std::ptrdiff_t offset)
{
    if (offset < 0) return 0;
    return CountUtf8Chars(buffer, static_cast<std::size_t>(offset));
}

// Position of an element's "<" (the DOM knows where its name starts).
std::size_t ElementPosition(std::string_view buffer, pugi::xml_node n)
{
    std::ptrdiff_t offset = n.offset_debug();
    return CharPosition(buffer, offset > 0 ? offset - 1 : offset);
}

thread_local std::string_view tParseBuffer;

bool HasDuplicateAttribute(pugi::xml_node n, std::string_view& duplicate)
{
    // the usual handful of attributes: pairwise (a length differs first);
    // beyond that a hash set
    constexpr std::size_t kSmall = 16;
    std::array<std::string_view, kSmall> names;
    std::size_t count = 0;
    pugi::xml_attribute a = n.first_attribute();
    for (; a && count < kSmall; a = a.next_attribute()) {
        std::string_view name = a.name();
        for (std::size_t i = 0; i < count; ++i)
            if (names[i] == name) {
                duplicate = name;
                return true;
            }
        names[count++] = name;
    }
    if (!a) return false;
    std::unordered_set<std::string_view> seen(names.begin(), names.end());
    for (; a; a = a.next_attribute())
        if (!seen.insert(a.name()).second) {
            duplicate = a.name();
            return true;
        }
    return false;
}

// The declaration's attributes as the text of an instruction. Their values
// are escaped again (pugixml decoded them), so that a value with a quote, an
// ampersand or a line break reads back the same.
std::string DeclarationValue(pugi::xml_node decl)
{
    std::string value;
    for (pugi::xml_attribute a = decl.first_attribute(); a; a = a.next_attribute()) {
        if (!value.empty()) value += ' ';
        value += a.name();
        value += "=\"";
        for (const char* p = a.value(); *p; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '&') value += "&amp;";
            else if (c == '<') value += "&lt;";
            else if (c == '"') value += "&quot;";
            else if (c < 0x20) value += "&#" + std::to_string(c) + ";";
            else value += static_cast<char>(c);
        }
        value += '"';
    }
    return value;
}
}  // namespace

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
    if (LoadAborted()) return false;
    pugi::xml_node n(domNode);
    switch (n.type()) {
    case pugi::node_element: return ParseXmlElement(parent, domNode, parentName);
    case pugi::node_pcdata: parent.SetText(n.value()); return true;
    case pugi::node_pi:
        if (CAnlage* doc = parent.Anlage()) doc->XmlProcInstructions().push_back({n.name(), n.value()});
        return true;
    case pugi::node_declaration:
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

bool XmlReader::ParseXmlElement(Node& parent, pugi::xml_node_struct* domElement, std::string_view parentName)
{
    DepthGuard guard(depth_);
    pugi::xml_node dom(domElement);
    if (depth_ > options_.maxDepth) {
        LogError(FormatMsg("Die Elemente der Datei sind tiefer als %1 Ebenen verschachtelt (bei '%2'); "
                           "so ist keine Anlagen-Datei aufgebaut.",
                           {options_.maxDepth, dom.name()}));
        return false;
    }
    std::string_view duplicate;
    if (HasDuplicateAttribute(dom, duplicate))
        throw ParseRefusal{{ElementPosition(tParseBuffer, dom), kCodeDuplicateAttribute,
                            FormatMsg("Das Attribut '%1' steht mehrfach im Element '%2'.", {duplicate, dom.name()})}};

    XmlIn in(domElement);
    const std::string_view name = dom.name();
    const std::int32_t nameIndex = NodeNamePack().PutString(name);
    NodePtr node = ElementFactory::CreateNode(nameIndex, name, parentName);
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

// --- writing -----------------------------------------------------------------------
//
// The document is written as a stream straight into the bytes of the file, in
// the file's encoding, instead of building a DOM and saving it: the bytes are
// the same as pugixml's raw output (no indentation, attribute values in double
// quotes, its escapes), re-encoded as before, at a fraction of the time and
// memory. An element that fails to write is cut off the stream again, so the
// failure semantics of the DOM stay: it leaves nothing behind.

class XmlStreamWriter {
public:
    XmlStreamWriter(std::string& out, TextEncoding encoding) : out_(out), encoding_(encoding)
    {
        open_.push_back({});  // the document itself: no tags of its own
    }

    XmlOut Document() { return XmlOut(this, 0, 0); }

    void ProcessingInstruction(std::string_view name, std::string_view value)
    {
        out_ += "<?";
        PutName(name);
        value = UpToNul(value);
        if (!value.empty()) {
            out_ += ' ';
            // "?>" would end the instruction early; pugixml writes "? >"
            for (std::size_t at = value.find("?>"); at != std::string_view::npos; at = value.find("?>")) {
                PutRaw(value.substr(0, at + 1), "einer Verarbeitungsanweisung");
                out_ += " >";
                value.remove_prefix(at + 2);
            }
            PutRaw(value, "einer Verarbeitungsanweisung");
        }
        out_ += "?>";
    }

    XmlOut AppendElement(const XmlOut& parent, std::string_view name)
    {
        Enter(parent);
        Element e;
        e.start = out_.size();
        e.parentWasOpen = open_.back().startOpen;
        CloseStartTag();
        out_ += '<';
        e.nameAt = out_.size();
        PutName(name);
        e.nameLength = out_.size() - e.nameAt;
        e.utf8NameAt = names_.size();
        names_ += name;
        e.startOpen = true;
        e.serial = ++serial_;
        open_.push_back(e);
        return XmlOut(this, open_.size() - 1, e.serial);
    }

    void AppendAttribute(const XmlOut& element, std::string_view name, std::string_view value)
    {
        Check(element);
        if (element.depth_ + 1 != open_.size() || !open_.back().startOpen)
            throw std::logic_error("XML attribute written after the element's content");
        out_ += ' ';
        PutName(name);
        out_ += "=\"";
        PutEscaped(value, false);
        out_ += '"';
    }

    void AppendText(const XmlOut& element, std::string_view text)
    {
        Enter(element);
        // even an empty text is content: the element gets an end tag
        CloseStartTag();
        PutEscaped(text, true);
    }

    void RemoveChild(const XmlOut& parent, const XmlOut& child)
    {
        Check(parent);
        Check(child);
        if (child.depth_ != parent.depth_ + 1)
            throw std::logic_error("XML element removed from another element");
        const Element& e = open_[child.depth_];
        out_.resize(e.start);
        names_.resize(e.utf8NameAt);
        bool parentWasOpen = e.parentWasOpen;
        open_.resize(child.depth_);
        open_.back().startOpen = parentWasOpen;
    }

    std::string_view Name(const XmlOut& element) const
    {
        Check(element);
        const Element& e = open_[element.depth_];
        std::size_t end = element.depth_ + 1 < open_.size() ? open_[element.depth_ + 1].utf8NameAt : names_.size();
        return std::string_view(names_).substr(e.utf8NameAt, end - e.utf8NameAt);
    }

    // Ends every open element.
    void Finish() { CloseAbove(0); }

    // The first name or instruction that the encoding cannot hold.
    const std::optional<std::string>& Failure() const noexcept { return failure_; }

private:
    struct Element {
        std::size_t start = 0;        // offset of its "<"
        std::size_t nameAt = 0;       // offset and length of the name as written
        std::size_t nameLength = 0;
        std::size_t utf8NameAt = 0;   // offset of the name in names_
        bool startOpen = false;       // the start tag still takes attributes
        bool parentWasOpen = false;   // restored when the element is removed
        std::uint64_t serial = 0;
    };

    void Check(const XmlOut& element) const
    {
        if (element.writer_ != this || element.depth_ >= open_.size() || open_[element.depth_].serial != element.serial_)
            throw std::logic_error("XML element written after it was finished");
    }

    // Makes `element` the innermost open element: its later children are done.
    void Enter(const XmlOut& element)
    {
        Check(element);
        CloseAbove(element.depth_);
    }

    void CloseStartTag()
    {
        Element& e = open_.back();
        if (!e.startOpen) return;
        out_ += '>';
        e.startOpen = false;
    }

    void CloseAbove(std::size_t depth)
    {
        while (open_.size() > depth + 1) {
            const Element& e = open_.back();
            if (e.startOpen) {
                out_ += "/>";
            } else {
                out_ += "</";
                out_.append(out_, e.nameAt, e.nameLength);
                out_ += '>';
            }
            names_.resize(e.utf8NameAt);
            open_.pop_back();
        }
    }

    static std::string_view UpToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

    // A name: written as it is; pugixml writes a missing name as ":anonymous".
    void PutName(std::string_view name)
    {
        name = UpToNul(name);
        PutRaw(name.empty() ? std::string_view(":anonymous") : name, "einem Namen");
    }

    // Markup that has no escapes: a character the encoding cannot hold fails.
    void PutRaw(std::string_view text, const char* where)
    {
        if (encoding_ == TextEncoding::Utf8) {
            out_ += text;
            return;
        }
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t run = AsciiRun(text, pos);
            out_.append(text, pos, run - pos);
            pos = run;
            if (pos == text.size()) break;
            std::size_t start = pos;
            char32_t cp = NextCodePoint(text, pos);
            if (auto b = EncodeSingleByte(cp, encoding_)) {
                out_ += static_cast<char>(*b);
            } else if (!failure_) {
                failure_ = FormatMsg("Das Zeichen \"%1\" in %2 kann in der Kodierung der Datei nicht geschrieben werden.",
                                     {std::string(text.substr(start, pos - start)), where});
            }
        }
    }

    // Text or an attribute value, escaped as pugixml escapes them: & < > in
    // text, & < " in values, control characters as "&#NN;" (tab, line feed
    // and carriage return only in values); a NUL ends the text. A character
    // that the encoding cannot hold becomes a character reference.
    void PutEscaped(std::string_view text, bool isText)
    {
        const bool utf8 = encoding_ == TextEncoding::Utf8;
        std::size_t pos = 0;
        const std::size_t n = text.size();
        while (pos < n) {
            std::size_t run = pos;
            while (run < n && IsPlain(static_cast<unsigned char>(text[run]), isText, utf8)) ++run;
            out_.append(text, pos, run - pos);
            pos = run;
            if (pos == n) break;
            unsigned char c = static_cast<unsigned char>(text[pos]);
            if (c == 0) break;
            if (c >= 0x80) {
                char32_t cp = NextCodePoint(text, pos);
                if (auto b = EncodeSingleByte(cp, encoding_)) {
                    out_ += static_cast<char>(*b);
                } else {
                    char buf[16];
                    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint32_t>(cp));
                    out_ += "&#";
                    out_.append(buf, r.ptr);
                    out_ += ';';
                }
                continue;
            }
            ++pos;
            switch (c) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            case '"': out_ += "&quot;"; break;
            default:
                out_ += "&#";
                out_ += static_cast<char>('0' + c / 10);
                out_ += static_cast<char>('0' + c % 10);
                out_ += ';';
            }
        }
    }

    static bool IsPlain(unsigned char c, bool isText, bool utf8)
    {
        if (c >= 0x80) return utf8;
        if (c < 0x20) return isText && (c == '\t' || c == '\n' || c == '\r');
        if (c == '&' || c == '<') return false;
        return isText ? c != '>' : c != '"';
    }

    // The end of the run of ASCII characters from `pos`.
    static std::size_t AsciiRun(std::string_view text, std::size_t pos)
    {
        while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
        return pos;
    }

    std::string& out_;
    TextEncoding encoding_;
    std::vector<Element> open_;
    std::string names_;  // the open elements' names, for Name()
    std::uint64_t serial_ = 0;
    std::optional<std::string> failure_;
};

XmlOut XmlOut::AppendElement(std::string_view name) { return writer_->AppendElement(*this, name); }
void XmlOut::RemoveChild(XmlOut child) { writer_->RemoveChild(*this, child); }
void XmlOut::AppendAttribute(std::string_view name, std::string_view value) { writer_->AppendAttribute(*this, name, value); }
void XmlOut::AppendText(std::string_view text) { writer_->AppendText(*this, text); }
std::string_view XmlOut::Name() const { return writer_->Name(*this); }


bool WriteNode(XmlOut& parent, Node& node)
{
    XmlOut element = parent.AppendElement(node.Name());
    bool ok = node.XmlAttributes(element) && node.XmlText(element) && node.XmlChildren(element) &&
              node.XmlClose(element);
    if (!ok) parent.RemoveChild(element);
    return ok;
}

bool WriteChildren(XmlOut& parent, const NodeArrayPtr& array)
{
    if (!array) return true;
    for (const NodePtr& child : *array)
        if (child && !WriteNode(parent, *child)) return false;
    return true;
}

namespace {
std::string SmallDecimal(double v, bool isFloat)
{
    char buf[64];
    auto res = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::scientific, 6)
                       : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
    std::string s(buf, res.ptr);  // e.g. "-1.234568e-04"
    std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();  // keeps the "."
    int exp = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    std::string digits = std::to_string(exp < 0 ? -exp : exp);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return mantissa + "E" + (exp < 0 ? "-" : "") + digits;
}

std::optional<std::string> DecimalToXml(double v, bool isFloat)
{
    if (!std::isfinite(v)) return std::nullopt;
    if (v == 0.0) return std::string("0");
    if (std::fabs(v) < 0.034) return SmallDecimal(v, isFloat);
    return isFloat ? FormatDouble(static_cast<float>(v), 7) : FormatDouble(v, 15);
}
}  // namespace

std::optional<std::string> NumToXml(const XmlValue& value)
{
    struct Visitor {
        std::optional<std::string> operator()(std::monostate) const { return std::string(); }
        std::optional<std::string> operator()(std::int64_t n) const { return std::to_string(n); }
        std::optional<std::string> operator()(double d) const { return DecimalToXml(d, false); }
        std::optional<std::string> operator()(float f) const { return DecimalToXml(f, true); }
        std::optional<std::string> operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

// --- whole documents ------------------------------------------------------------------

namespace {
// The encoding named in the XML declaration at the start of the text, if any.
std::optional<std::string> DeclaredEncoding(std::string_view text)
{
    // as pugixml tells a declaration: "xml" in any case, then a blank
    if (text.size() < 6 || text.substr(0, 2) != "<?" || !EqualsNoCase(text.substr(2, 3), "xml") ||
        std::string_view(" \t\r\n").find(text[5]) == std::string_view::npos)
        return std::nullopt;
    // its pseudo-attributes one by one, up to the first thing that is none
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t p = 5;
    while (p < text.size()) {
        while (p < text.size() && isBlank(text[p])) ++p;
        std::size_t nameStart = p;
        while (p < text.size() && !isBlank(text[p]) && text[p] != '=' && text[p] != '?') ++p;
        std::string_view name = text.substr(nameStart, p - nameStart);
        while (p < text.size() && isBlank(text[p])) ++p;
        if (name.empty() || p >= text.size() || text[p] != '=') return std::nullopt;
        ++p;
        while (p < text.size() && isBlank(text[p])) ++p;
        if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) return std::nullopt;
        std::size_t close = text.find(text[p], p + 1);
        if (close == std::string_view::npos) return std::nullopt;
        if (name == "encoding") return std::string(text.substr(p + 1, close - p - 1));
        p = close + 1;
    }
    return std::nullopt;
}

// The offset of the first character reference that names no character (0, a
// surrogate, beyond U+10FFFF): pugixml would turn it into bytes that are no
// UTF-8 or cut the text at a NUL, as no conforming parser does.
std::optional<std::size_t> FindBadCharacterReference(std::string_view text)
{
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t p = at + 2;
        const bool hex = p < text.size() && text[p] == 'x';
        if (hex) ++p;
        const std::size_t digitsFrom = p;
        std::uint32_t cp = 0;
        bool tooLarge = false;
        for (; p < text.size(); ++p) {
            char c = text[p];
            int digit = c >= '0' && c <= '9'                 ? c - '0'
                        : hex && c >= 'a' && c <= 'f'        ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F'        ? c - 'A' + 10
                                                             : -1;
            if (digit < 0) break;
            cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            if (cp > 0x10FFFF) {
                tooLarge = true;
                cp = 0x110000;  // no overflow however many digits follow
            }
        }
        // only a complete reference is decoded
        if (p == digitsFrom || p >= text.size() || text[p] != ';') continue;
        if (tooLarge || cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return at;
    }
    return std::nullopt;
}

ReadResult Refuse(std::size_t position, int code, std::string reason)
{
    ReadResult r;
    r.parseError = XmlParseError{position, code, std::move(reason)};
    return r;
}
}  // namespace

std::optional<XmlParseError> DecodeLayoutBytes(std::string& bytes, TextEncoding& encoding, bool& bom)
{
    std::string_view view = bytes;
    bom = view.substr(0, 3) == "\xEF\xBB\xBF";
    if (!bom && (view.substr(0, 2) == "\xFE\xFF" || view.substr(0, 2) == "\xFF\xFE"))
        return XmlParseError{0, kCodeUnsupportedEncoding, "Die Zeichenkodierung UTF-16 wird nicht unterstützt."};
    if (bom) view.remove_prefix(3);

    encoding = TextEncoding::Utf8;
    if (auto declared = DeclaredEncoding(view); declared && !bom) {
        auto known = EncodingFromName(*declared);
        if (!known)
            return XmlParseError{0, kCodeUnsupportedEncoding,
                                 FormatMsg("Die Zeichenkodierung \"%1\" wird nicht unterstützt "
                                           "(nur UTF-8, ISO-8859-1 und Windows-1252).",
                                           {*declared})};
        encoding = *known;
    }

    if (encoding == TextEncoding::Utf8) {
        std::size_t bad = FindInvalidUtf8(view);
        if (bad != std::string_view::npos)
            return XmlParseError{CountUtf8Chars(view, bad), kCodeInvalidUtf8,
                                 "Die Datei enthält eine ungültige UTF-8-Zeichenfolge."};
        if (bom) bytes.erase(0, 3);  // in place: no second copy of a large file
    } else {
        std::string decoded = DecodeToUtf8(view, encoding);
        bytes.swap(decoded);
    }
    if (Trim(bytes).empty()) return XmlParseError{0, kCodeEmpty, "Die Datei ist leer."};
    return std::nullopt;
}

ReadResult ReadAnlage(CAnlage& doc, std::string bytes, XmlReader::Options options)
{
    TextEncoding encoding;
    bool bom = false;
    if (auto refused = DecodeLayoutBytes(bytes, encoding, bom)) {
        ReadResult r;
        r.parseError = std::move(refused);
        return r;
    }
    std::string& buffer = bytes;

    doc.SetFileEncoding(encoding);
    doc.SetFileHadBom(bom);
    // pugixml ends the document at a NUL: whatever follows would be lost
    if (std::size_t nul = buffer.find('\0'); nul != std::string::npos)
        return Refuse(CharPosition(buffer, static_cast<std::ptrdiff_t>(nul)), kCodeNulCharacter,
                      "Die Datei enthält ein NUL-Zeichen.");
    if (auto bad = FindBadCharacterReference(buffer))
        return Refuse(CharPosition(buffer, static_cast<std::ptrdiff_t>(*bad)), kCodeBadCharacterReference,
                      "Ein Zeichenverweis (&#...;) bezeichnet kein gültiges Zeichen.");

    pugi::xml_document dom;
    // as a fragment, so that text outside the document element reaches us
    // (pugixml would drop it silently) and can be refused below
    const unsigned parseOptions = pugi::parse_default | pugi::parse_pi | pugi::parse_comments |
                                  pugi::parse_declaration | pugi::parse_doctype | pugi::parse_fragment |
                                  pugi::parse_embed_pcdata;
    pugi::xml_parse_result parsed =
        dom.load_buffer_inplace(buffer.data(), buffer.size(), parseOptions, pugi::encoding_utf8);
    if (!parsed)
        return Refuse(CharPosition(buffer, parsed.offset), static_cast<int>(parsed.status),
                      ParserReason(parsed.status));

    // one document element only, no text beside it, the declaration first:
    // as every conforming parser demands
    int elements = 0;
    for (pugi::xml_node n = dom.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata)
            return Refuse(CharPosition(buffer, n.offset_debug()), kCodeTextOutsideElement,
                          "Außerhalb des Dokumentelements steht Text.");
        // a declaration later in the file would be written back first and
        // then decide the encoding of the saved file
        if (n.type() == pugi::node_declaration && n.offset_debug() != 2)
            return Refuse(ElementPosition(buffer, n), kCodeMisplacedDeclaration,
                          "Die XML-Deklaration steht nicht am Anfang der Datei.");
        // the encoding the bytes were decoded in must be the one the parsed
        // declaration names, which is the one it is written back with
        if (n.type() == pugi::node_declaration && !bom) {
            pugi::xml_attribute declared = n.attribute("encoding");
            std::optional<TextEncoding> named = declared ? EncodingFromName(declared.value()) : TextEncoding::Utf8;
            if (named != encoding)
                return Refuse(0, kCodeUnsupportedEncoding, "Die Zeichenkodierung der XML-Deklaration ist nicht zu lesen.");
        }
        if (n.type() != pugi::node_element) continue;
        if (++elements == 2)
            return Refuse(ElementPosition(buffer, n), kCodeSecondRoot,
                          "Es ist nur ein Element auf oberster Ebene erlaubt.");
    }
    if (elements == 0) return Refuse(0, pugi::status_no_document_element, ParserReason(pugi::status_no_document_element));

    XmlReader reader(std::move(options));
    tParseBuffer = buffer;
    ReadResult result;
    try {
        result.ok = reader.ParseXmlChildren(*doc.RootNode(), dom.internal_object());
    } catch (const ParseRefusal& refusal) {
        result.parseError = refusal.error;
        result.ok = false;
    }
    tParseBuffer = {};
    return result;
}

ReadResult ReadAnlageFile(CAnlage& doc, const std::filesystem::path& file, XmlReader::Options options)
{
    std::string bytes;
    std::error_code ec;
    if (!ReadFileBytes(file, bytes, ec)) {
        ReportError("CAnlage.ReadFile", err::PathFileAccess,
                    FormatMsg("Die Datei %1 kann nicht gelesen werden (%2).", {file.string(), ec.message()}));
        return {};
    }
    return ReadAnlage(doc, std::move(bytes), std::move(options));
}

bool WriteAnlage(const CAnlage& doc, std::string& bytes, std::string* why)
{
    NodePtr element = doc.DocumentElement();
    if (!element) {
        if (why) *why = "Die Anlage enthält kein Dokumentelement.";
        return false;
    }
    // written aside, so that a failure leaves the caller's bytes alone
    std::string out;
    if (doc.FileHadBom()) out = "\xEF\xBB\xBF";
    XmlStreamWriter writer(out, doc.FileEncoding());
    for (const CXmlProcInstr& pi : doc.XmlProcInstructions()) writer.ProcessingInstruction(pi.NodeName, pi.NodeValue);
    try {
        XmlOut root = writer.Document();
        if (!WriteNode(root, *element)) {
            if (why) *why = "Ein Element der Anlage konnte nicht geschrieben werden.";
            return false;
        }
    } catch (const std::exception& e) {
        ReportError("FAnlage.CreateXmlDoc", e);
        if (why) *why = ErrorDescriptionOf(e);
        return false;
    }
    writer.Finish();
    if (writer.Failure()) {
        if (why) *why = *writer.Failure();
        return false;
    }
    bytes.swap(out);
    return true;
}

bool SaveAnlageFile(const CAnlage& doc, const std::filesystem::path& file, std::string* why)
{
    std::string bytes;
    if (!WriteAnlage(doc, bytes, why)) return false;
    // write beside the file and replace it only when the new one is complete,
    // so that a failing disk never leaves a half-written layout behind
    std::filesystem::path temp = file;
    temp += ".tavrik-neu";
    {
        std::ofstream outFile(temp, std::ios::binary | std::ios::trunc);
        if (!outFile) throw TavrikError(err::PathFileAccess, "Die Datei " + temp.string() + " kann nicht angelegt werden.");
        outFile.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        outFile.flush();
        if (!outFile) {
            outFile.close();
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            throw TavrikError(err::DiskFull, "Die Datei " + temp.string() + " konnte nicht vollständig geschrieben werden.");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::error_code ec2;
        std::filesystem::remove(temp, ec2);
        throw TavrikError(err::PathFileAccess, "Die Datei " + file.string() + " kann nicht ersetzt werden (" + ec.message() + ").");
    }
    return true;
}

}  // namespace tavrik
