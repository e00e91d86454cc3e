#include "model/XmlIO.h"

#include "core/Encoding.h"
#include "core/Errors.h"
#include "core/Files.h"
#include "core/FormatMsg.h"
#include "core/HelperFileNames.h"
#include "core/Messages.h"
#include "core/OwnFile.h"
#include "core/StringUtil.h"
#include "model/Anlage.h"
#include "model/XmlDetail_p.h"
#include "model/XmlStreamWriter_p.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>

namespace tavrik {

using namespace xml_detail;

namespace {
XmlParseError Refuse(std::size_t position, int code, std::string reason)
{
    return XmlParseError{position, code, std::move(reason)};
}
}  // namespace


std::optional<XmlParseError> DecodeLayoutBytes(std::string& bytes, TextEncoding& encoding, bool& bom)
{
    std::string_view view = bytes;
    bom = view.substr(0, 3) == "\xEF\xBB\xBF";
    // UTF-32's marks begin like UTF-16's little-endian one: looked at first
    if (view.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) || view.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4))
        return XmlParseError{0, kCodeUnsupportedEncoding, "Die Zeichenkodierung UTF-32 wird nicht unterstützt."};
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

namespace {
// The encoding the bytes of a file were decoded from.
struct Decoded {
    TextEncoding encoding = TextEncoding::Utf8;
    bool bom = false;
};

// The opening's reading of a layout file up to its DOM: the bytes decoded to
// UTF-8 in place (`buffer`, which the DOM points into), checked, parsed and
// held to one document element. `decoded` is set once the bytes could be
// decoded, also when a later check refuses them. Every reader of a layout
// file goes through here, so that all of them read a file the same way.
std::optional<XmlParseError> ParseLayout(std::string& buffer, pugi::xml_document& dom, std::optional<Decoded>& decoded)
{
    TextEncoding encoding;
    bool bom = false;
    if (auto refused = DecodeLayoutBytes(buffer, encoding, bom)) return refused;
    decoded = Decoded{encoding, bom};

    // pugixml ends the document at a NUL: whatever follows would be lost
    if (std::size_t nul = buffer.find('\0'); nul != std::string::npos)
        return Refuse(CharPosition(buffer, static_cast<std::ptrdiff_t>(nul)), kCodeNulCharacter,
                      "Die Datei enthält ein NUL-Zeichen.");
    if (auto bad = FindBadCharacterReference(buffer))
        return Refuse(CharPosition(buffer, static_cast<std::ptrdiff_t>(*bad)), kCodeBadCharacterReference,
                      "Ein Zeichenverweis (&#...;) bezeichnet kein gültiges Zeichen.");
    if (auto undefined = FindUndefinedEntity(buffer)) {
        // the name as far as a message can show it
        constexpr std::size_t kShown = 40;
        const std::size_t length = buffer.find(';', *undefined) - *undefined + 1;
        std::string shown = buffer.substr(*undefined, std::min(length, kShown));
        if (length > kShown) shown += "...";
        return Refuse(CharPosition(buffer, static_cast<std::ptrdiff_t>(*undefined)), kCodeUndefinedEntity,
                      FormatMsg("Der Verweis \"%1\" nennt keine bekannte Entität (bekannt sind nur &amp; &lt; &gt; "
                                "&quot; &apos;).",
                                {shown}));
    }

    // as a fragment, so that text outside the document element reaches us
    // (pugixml would drop it silently) and can be refused below
    const unsigned parseOptions = pugi::parse_default | pugi::parse_pi | pugi::parse_comments |
                                  pugi::parse_declaration | pugi::parse_doctype | pugi::parse_fragment |
                                  pugi::parse_embed_pcdata;
    pugi::xml_parse_result parsed =
        dom.load_buffer_inplace(buffer.data(), buffer.size(), parseOptions, pugi::encoding_utf8);
    if (!parsed) {
        // nothing closes after the place of the error: the file was cut off
        // (an attribute, a tag or the document left open)
        const bool endsEarly = parsed.status != pugi::status_out_of_memory && parsed.offset >= 0 &&
                               buffer.find('>', static_cast<std::size_t>(parsed.offset) + 1) == std::string::npos;
        return Refuse(CharPosition(buffer, parsed.offset), static_cast<int>(parsed.status),
                      endsEarly ? "Die Datei endet vorzeitig: sie ist unvollständig, vielleicht wurde sie beim "
                                  "Kopieren abgeschnitten."
                                : ParserReason(parsed.status));
    }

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
    return std::nullopt;
}

// The node after `n` in document order that is not inside it; `depth`
// counts the elements left on the way.
pugi::xml_node NextInDocument(pugi::xml_node document, pugi::xml_node n, int& depth)
{
    for (; n != document; n = n.parent(), --depth)
        if (pugi::xml_node next = n.next_sibling()) return next;
    return {};
}

ReadResult ReadAnlageBytes(CAnlage& doc, std::string bytes, XmlReader::Options options)
{
    std::string& buffer = bytes;
    pugi::xml_document dom;
    std::optional<Decoded> decoded;
    std::optional<XmlParseError> refused = ParseLayout(buffer, dom, decoded);
    if (decoded) {
        doc.SetFileEncoding(decoded->encoding);
        doc.SetFileHadBom(decoded->bom);
    }
    if (refused) {
        ReadResult r;
        r.parseError = std::move(refused);
        return r;
    }

    XmlReader reader(std::move(options));
    // the buffer is known to the descent's messages only while it is read
    struct BufferScope {
        explicit BufferScope(std::string_view b) { ParseBuffer() = b; }
        ~BufferScope() { ParseBuffer() = {}; }
    } scope(buffer);
    NonFiniteTally nonFinite;
    ReadResult result;
    try {
        result.ok = reader.ParseXmlChildren(*doc.RootNode(), dom.internal_object());
    } catch (const ParseRefusal& refusal) {
        result.parseError = refusal.error;
        result.ok = false;
    }
    if (result.ok) nonFinite.LogNotes();
    return result;
}
}  // namespace

ReadResult ReadAnlage(CAnlage& doc, std::string bytes, XmlReader::Options options)
{
    // whatever goes wrong while reading (a node that cannot be made, memory
    // running out) fails the load with a message; nothing escapes
    try {
        return ReadAnlageBytes(doc, std::move(bytes), std::move(options));
    } catch (const std::exception& e) {
        LogError(FormatMsg("Die Anlage kann nicht gelesen werden.%nFehler %1: %2",
                           {ErrorNumberOf(e), ErrorDescriptionOf(e)}));
    } catch (...) {
        LogError("Die Anlage kann nicht gelesen werden: unbekannter Fehler.");
    }
    return {};
}

ReadResult ReadAnlageFile(CAnlage& doc, const std::filesystem::path& file, XmlReader::Options options)
{
    std::string bytes;
    std::error_code ec;
    if (!ReadFileBytes(file, bytes, ec)) {
        ReportError("CAnlage.ReadFile", err::PathFileAccess, FileReadProblem(file, ec));
        return {};
    }
    return ReadAnlage(doc, std::move(bytes), std::move(options));
}

std::optional<XmlAttributeMap> ReadElementAttributes(std::string bytes, std::string_view element)
{
    pugi::xml_document dom;
    std::optional<Decoded> decoded;
    if (ParseLayout(bytes, dom, decoded)) return std::nullopt;
    // Walked as the descent walks it (XmlReader): depth first, each element
    // before its content, and only as far as the descent goes on.
    const int maxDepth = XmlReader::Options{}.maxDepth;
    XmlAttributeMap attributes;
    int depth = 0;  // the elements around `n`
    for (pugi::xml_node n = dom.first_child(); n;) {
        switch (n.type()) {
        case pugi::node_element: break;
        case pugi::node_pcdata:
        case pugi::node_pi:
        case pugi::node_declaration: n = NextInDocument(dom, n, depth); continue;
        // comments, CDATA sections and document types stop the descent
        default: return attributes;
        }
        std::string_view duplicate;
        if (depth + 1 > maxDepth || HasDuplicateAttribute(n, duplicate)) return attributes;
        if (element == n.name())
            for (const pugi::xml_attribute a : n.attributes()) attributes.insert_or_assign(a.name(), a.value());
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
        } else {
            n = NextInDocument(dom, n, depth);
        }
    }
    return attributes;
}

bool ReadsBackAsAttributeValue(std::string_view value, TextEncoding encoding)
{
    // written by the writer into a file of that encoding and read back by
    // the opening's reader: the pair decides, not a rule of its own
    const char* declared = encoding == TextEncoding::Latin1        ? "ISO-8859-1"
                           : encoding == TextEncoding::Windows1252 ? "windows-1252"
                                                                   : "UTF-8";
    std::string bytes;
    XmlStreamWriter writer(bytes, encoding);
    writer.ProcessingInstruction("xml", FormatMsg("version=\"1.0\" encoding=\"%1\"", {declared}));
    XmlOut document = writer.Document();
    document.AppendElement("a").AppendAttribute("v", value);
    writer.Finish();
    if (writer.Failure()) return false;
    pugi::xml_document dom;
    std::optional<Decoded> decoded;
    if (ParseLayout(bytes, dom, decoded)) return false;
    return std::string_view(dom.child("a").attribute("v").value()) == value;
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
    // Written beside the file under a name of our own (made exclusively,
    // never through a link, written and forced to the disk through its own
    // handle) and renamed over it only when complete, so that a failing disk
    // never leaves a half-written file and a link under our name redirects
    // nothing.
    std::unique_ptr<OwnFile> out;
    std::filesystem::path temp;
    std::error_code ec;
    for (int n = 1; n <= kLastSiblingNumber && !out; ++n) {
        temp = SiblingPath(file, kStagedTag, n);
        out = OwnFile::Create(temp, ec);
        if (!out && ec != std::errc::file_exists)
            throw TavrikError(err::PathFileAccess, "Die Datei " + temp.string() + " kann nicht angelegt werden (" +
                                                       CauseText(ec) + ").");
    }
    if (!out) throw TavrikError(err::PathFileAccess, "Neben " + file.string() + " ist kein Name für eine Hilfsdatei mehr frei.");
    out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ec = out->Sync();
    if (!ec) ec = out->Close();
    if (ec) {
        out.reset();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);  // made by this call
        throw TavrikError(ec == std::errc::no_space_on_device ? err::DiskFull : err::PathFileAccess,
                          "Die Datei " + temp.string() + " konnte nicht vollständig geschrieben werden (" +
                              CauseText(ec) + ").");
    }
    out.reset();
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw TavrikError(err::PathFileAccess, "Die Datei " + file.string() + " kann nicht ersetzt werden (" + CauseText(ec) + ").");
    }
    SyncFolder(file.parent_path());
    return true;
}

}  // namespace tavrik
