#pragma once
// The stream writer behind XmlOut; only the XML writing code includes it.
#include "core/Encoding.h"
#include "core/FormatMsg.h"
#include "model/XmlDom.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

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
        RequireUtf8(value, "im Wert des Attributs", name);
        PutEscaped(value, false);
        out_ += '"';
    }

    void AppendText(const XmlOut& element, std::string_view text)
    {
        Enter(element);
        // even an empty text is content: the element gets an end tag
        CloseStartTag();
        RequireUtf8(text, "im Text des Elements", Name(element));
        // A reader drops a text of whitespace only, and turns a raw carriage
        // return into a line feed; as references they read back the same.
        if (!text.empty() && text.find_first_not_of(" \t\n\r") == std::string_view::npos) {
            for (char c : text) PutReference(static_cast<unsigned char>(c));
            return;
        }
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

    // Text inside the program is UTF-8; bytes that are none would reach the
    // file as they are (where the reader refuses them) or as references to
    // characters they do not stand for: they fail the writing. `where` (and
    // `name`) say where in the file they would stand.
    void RequireUtf8(std::string_view text, std::string_view where, std::string_view name = {})
    {
        text = UpToNul(text);
        const std::size_t bad = FindInvalidUtf8(text);
        if (bad == std::string_view::npos || failure_) return;
        // what comes before, as much as a message can show
        constexpr std::size_t kShown = 40;
        std::size_t from = bad > kShown ? bad - kShown : 0;
        while (from < bad && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
        std::string place(where);
        if (!name.empty() && FindInvalidUtf8(name) == std::string_view::npos) place += " \"" + std::string(name) + '"';
        failure_ = FormatMsg("Eine ungültige UTF-8-Zeichenfolge %1 kann nicht geschrieben werden (nach \"%2%3\").",
                             {place, from > 0 ? "..." : "", std::string(text.substr(from, bad - from))});
    }

    // Markup that has no escapes: a character the encoding cannot hold fails.
    void PutRaw(std::string_view text, const char* where)
    {
        if (FindInvalidUtf8(text) != std::string_view::npos) RequireUtf8(text, std::string("in ") + where);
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
    // text, & < " in values, control characters as "&#NN;" (tab and line feed
    // only in values; a carriage return always); a NUL ends the text. A character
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
            default: PutReference(c);
            }
        }
    }

    // "&#NN;" with two digits at least, as pugixml writes control characters.
    void PutReference(unsigned char c)
    {
        out_ += "&#";
        out_ += static_cast<char>('0' + c / 10);
        out_ += static_cast<char>('0' + c % 10);
        out_ += ';';
    }

    static bool IsPlain(unsigned char c, bool isText, bool utf8)
    {
        if (c >= 0x80) return utf8;
        if (c < 0x20) return isText && (c == '\t' || c == '\n');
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

}  // namespace tavrik
