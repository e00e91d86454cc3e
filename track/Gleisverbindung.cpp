#include "track/Gleisverbindung.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"

#include <array>

namespace tavrik {

namespace {
constexpr std::array<std::string_view, 4> kEndNames = {"Anfang", "Ende", "EndeAbzweig", "EndeKoAbzweig"};
}

std::int16_t CNodeGleisverbindung::AnschlussFromText(std::string_view name)
{
    for (std::size_t i = 0; i < kEndNames.size(); ++i)
        if (kEndNames[i] == name) return static_cast<std::int16_t>(i + 1);
    LogError(FormatMsg("Unbekannter Anschluss-Eintrag '%1' im Gleisverbindungs-Node", {name}));
    return -1;
}

std::string_view CNodeGleisverbindung::AnschlussText(std::int32_t code) noexcept
{
    if (code < 1 || code > kMaxEnd) return {};
    return kEndNames[static_cast<std::size_t>(code - 1)];
}

AttrResult CNodeGleisverbindung::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key == "GleisID1") {
        gleis1_ = ToInt32(value);
    } else if (key == "Anschluss1") {
        anschluss1_ = AnschlussFromText(value);
    } else if (key == "GleisID2") {
        gleis2_ = ToInt32(value);
    } else if (key == "Anschluss2") {
        anschluss2_ = AnschlussFromText(value);
    } else {
        LogHint(FormatMsg("Das Attribut '%1' einer Gleisverbindung wird beim Speichern nicht übernommen.", {key}));
        return AttrResult::Keep();
    }
    return AttrResult::Regenerate();
}

XmlValue CNodeGleisverbindung::XmlAttr(std::string_view key)
{
    if (key == "GleisID1") return std::int64_t{gleis1_};
    if (key == "Anschluss1") return std::string(AnschlussText(anschluss1_));
    if (key == "GleisID2") return std::int64_t{gleis2_};
    if (key == "Anschluss2") return std::string(AnschlussText(anschluss2_));
    return std::monostate{};
}

bool CNodeGleisverbindung::CheckNode()
{
    bool ok = Node::CheckNode();
    if (Complete()) return ok;
    LogError("Unvollständige Anschlussdaten in Gleisverbindung!");
    return false;
}

}  // namespace tavrik
