/*
 * Expands message templates in one left-to-right scan. Literal runs between '%' signs are copied,
 * each directive appends its expansion, and MsgArg::Text turns each argument into text. ThrowMsg
 * formats and throws in one step.
 */
#include "core/FormatMsg.h"

#include "core/Encoding.h"
#include "core/Errors.h"
#include "core/NumberText.h"

#include <algorithm>
#include "core/Services.h"

namespace tavrik {

std::string MsgArg::Text() const
{
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    if (auto* n = std::get_if<std::int64_t>(&v_)) return std::to_string(*n);
    const std::string sep = SepDecimal();
    // A separator longer than one character, or a blank, falls back to '.'.
    const char decimalPoint = (sep.size() == 1 && sep[0] != ' ') ? sep[0] : '.';
    return FormatDouble(std::get<double>(v_), 15, decimalPoint);
}

std::string FormatMsg(std::string_view tpl, const std::vector<MsgArg>& args)
{
    std::string out;
    out.reserve(tpl.size() + 16);
    std::size_t pos = 0;
    while (pos < tpl.size()) {
        std::size_t pct = tpl.find('%', pos);
        if (pct == std::string_view::npos) {
            out.append(tpl.substr(pos));
            break;
        }
        out.append(tpl.substr(pos, pct - pos));
        // A '%' as the last character appends nothing, and pos = pct + 2 then passes the end and
        // stops the loop.
        if (pct + 1 < tpl.size()) {
            char c = tpl[pct + 1];
            if (c >= '1' && c <= '9') {
                // Only one digit is read, so "%12" is argument 1 followed by a literal "2".
                std::size_t index = static_cast<std::size_t>(c - '1');
                if (index < args.size())
                    out += args[index].Text();
                else
                    out += c;
            } else if (c == 'n') {
                out += "\r\n";
            } else if (c == 'm') {
                out += "\r\n\r\n";
            } else if (c == 't') {
                out += '\t';
            } else {
                // Any other character stands for itself; keep a multi-byte
                // UTF-8 character whole.
                std::size_t len = Utf8SequenceLength(static_cast<unsigned char>(c));
                // The length is capped at the template's end. pos is set here because the sequence
                // may be longer than the single byte that pos = pct + 2 assumes; "%%" gives "%".
                len = std::min(len, tpl.size() - (pct + 1));
                out.append(tpl.substr(pct + 1, len));
                pos = pct + 1 + len;
                continue;
            }
        }
        pos = pct + 2;
    }
    return out;
}

std::string FormatMsg(std::string_view tpl, std::initializer_list<MsgArg> args)
{
    return FormatMsg(tpl, std::vector<MsgArg>(args));
}

void ThrowMsg(int number, std::string_view tpl, std::initializer_list<MsgArg> args)
{
    throw TavrikError(number, FormatMsg(tpl, args));
}

}  // namespace tavrik
