#pragma once
// Reading a layout file into the node tree and writing the tree back.
//
// Reading: the file's bytes are decoded (UTF-8, ISO-8859-1, Windows-1252),
// parsed into a DOM, and the descent walks it depth first: each element becomes
// the node class that the element factory names, reads its attributes, builds
// its children, is handed to its parent's AddChild and finally checks itself.
// Text goes to the enclosing node, processing instructions to the document;
// comments, CDATA sections and document types are refused.
//
// Writing: the document is written as a stream straight into the file's bytes
// (the kept processing instructions, then the document element, each node
// writing its element through its hooks), encoded as the file declared. The
// bytes are those that saving a DOM with pugixml would give; an element whose
// writing fails is cut off again, so it leaves nothing behind, and a failed
// save leaves the caller's bytes alone.

#include "core/Encoding.h"
#include "model/Node.h"
#include "model/XmlDom.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrik {

class CAnlage;

// The process-wide abort flag of the reading descent: the load log sets it
// when the user cancels; the descent stops before its next XML node.
bool& LoadAborted();

// The DOM parser's refusal of a file.
struct XmlParseError {
    std::size_t position = 0;  // characters before the error (0-based)
    int code = 0;
    std::string reason;        // German
};

// "Der Fehler entsteht in der Nähe des %1. Zeichen in der Datei. ..."
std::string XmlParseErrorReport(const XmlParseError& e);
// Shows `text`, two line breaks and the report in a critical message box.
void ShowXmlParseError(const XmlParseError& e, const std::string& text);

class XmlReader {
public:
    struct Options {
        // Called between nodes so that the event loop can run; at most once
        // per `yieldInterval`. The abort flag is tested before every node.
        std::function<void()> yield;
        std::chrono::milliseconds yieldInterval{30};
        // Elements nested deeper than this are refused with a load error.
        int maxDepth = 256;
    };

    explicit XmlReader(Options options);

    // Converts every child of the DOM node `domParent` below `parent`; each
    // DOM node is removed from the DOM once converted. False stops at the
    // failing node, which stays in the DOM with its later siblings.
    bool ParseXmlChildren(Node& parent, pugi::xml_node_struct* domParent);

private:
    bool ParseXmlNode(Node& parent, pugi::xml_node_struct* domNode, std::string_view parentName);
    bool ParseXmlElement(Node& parent, pugi::xml_node_struct* domElement, std::string_view parentName);
    bool ReportUnexpectedNode(std::string_view typeName, std::string_view value);
    void MaybeYield();

    Options options_;
    int depth_ = 0;
    std::chrono::steady_clock::time_point lastYield_;
};

// What the load log says of an attribute that cannot be read: the element,
// the attribute with the text read and, while a file is being read, the
// character where the value stands ("beim 120. Zeichen der Datei").
std::string AttributeProblem(std::string_view element, std::string_view name, std::string_view value);

// --- numbers that are not finite ---------------------------------------------------
// Files written by other programs hold "nan", "inf", "1.#INF" and the like
// where a decimal belongs. Such a value is taken as the non-finite number it
// stands for and its text is kept as read, so that the file gets it back
// unchanged; the load log gets one note per element kind after reading.
//
// Reads a decimal attribute that a class takes into `field`: an ordinary
// number is regenerated from the field, a value that is not finite is kept as
// read (Node::EnsureRegenerated makes a value the program sets later written).
AttrResult ReadDecimalAttribute(std::string_view element, std::string_view key, std::string_view value, double& field);
// Notes, while a file is read, an attribute of `element` whose value is not
// finite; nothing outside a reading.
void NoteNonFinite(std::string_view element, std::string_view name, std::string_view value);

// --- writing ------------------------------------------------------------------
// Writes one node as a new element below `parent`; an element whose writing
// failed is removed again, so it leaves nothing behind. Hooks write in
// document order: attributes, then text and children (see XmlOut).
bool WriteNode(XmlOut& parent, Node& node);
// WriteNode for every non-empty entry; stops at the first failure.
bool WriteChildren(XmlOut& parent, const NodeArrayPtr& array);

// The attribute text of a regenerated value: 0 as "0"; decimals below 0.034 in
// magnitude as "0.######E-00" ("1.23E-02", "1.E-02"); other decimals with up to
// 15 (64-bit) or 7 (32-bit) significant digits; always "." as decimal point.
// Empty for a value that cannot be written (not finite).
std::optional<std::string> NumToXml(const XmlValue& value);

// --- whole documents ------------------------------------------------------------
struct ReadResult {
    bool ok = false;
    // Set when the parser refused the file (the caller shows it); otherwise a
    // failure has already been reported (load log or error report).
    std::optional<XmlParseError> parseError;
};

// Turns the bytes of a layout file into UTF-8 in place, after its byte-order
// mark and declared encoding; a refusal when the encoding is not supported or
// the bytes are not valid in it.
std::optional<XmlParseError> DecodeLayoutBytes(std::string& bytes, TextEncoding& encoding, bool& bom);

// Attributes by name.
using XmlAttributeMap = std::map<std::string, std::string, std::less<>>;

// The attributes of the elements named `element` in the bytes of a layout
// file, as the opening hands them to a class that takes an element of that
// name wherever it stands (as the landscape element "Schandlaft"): read by
// ReadAnlage's own decoding, checks and parser; every such element in
// document order, an attribute of a later one replacing that of an earlier
// one; only as far as the descent reads (it stops at a comment, a CDATA
// section, a document type, an element nested too deep or naming an
// attribute twice). Nothing when the file is refused before its elements are
// read. The file is parsed whole: as much memory as the opening needs.
std::optional<XmlAttributeMap> ReadElementAttributes(std::string bytes, std::string_view element);

// Reads the bytes of a layout file into `doc` (whose FormAnlage must be set).
ReadResult ReadAnlage(CAnlage& doc, std::string bytes, XmlReader::Options options = {});
ReadResult ReadAnlageFile(CAnlage& doc, const std::filesystem::path& file, XmlReader::Options options = {});

// Whether `value`, written as an attribute value into a file of `encoding`,
// is read back as it is (false for bytes that are no UTF-8 text, or a NUL).
bool ReadsBackAsAttributeValue(std::string_view value, TextEncoding encoding);

// The bytes of the document, encoded as the file declared. False when a node
// failed to write, a name cannot be written in that encoding or a text is no
// valid UTF-8 (bytes the reader would refuse or read as other characters);
// `why` then says what (German, for the log), and nothing may be saved.
bool WriteAnlage(const CAnlage& doc, std::string& bytes, std::string* why = nullptr);

// Writes the document over `file`, through a temporary file in the same folder
// that replaces the old file only when it is complete. Errors are thrown as
// TavrikError (the caller's error report shows them).
bool SaveAnlageFile(const CAnlage& doc, const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace tavrik
