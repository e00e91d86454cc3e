/*
 * Maps the four end names to codes and back, takes the connection's four values from its
 * attributes while keeping every attribute as read, and checks whether the connection can be
 * linked into a track system, answering with a reason text or an empty one.
 */
#include "track/Gleisverbindung.h"

#include "core/FormatMsg.h"
#include "core/NumberText.h"
#include "core/StringPack.h"
#include "track/Gleise.h"

#include <array>

namespace tavrik {

namespace {
constexpr std::array<std::string_view, 4> kEndNames = {"Anfang", "Ende", "EndeAbzweig", "EndeKoAbzweig"};
}

std::int16_t CNodeGleisverbindung::AnschlussFromText(std::string_view name) noexcept
{
    for (std::size_t i = 0; i < kEndNames.size(); ++i)
        if (kEndNames[i] == name) return static_cast<std::int16_t>(i + 1);
    return -1;
}

std::string_view CNodeGleisverbindung::AnschlussText(std::int32_t code) noexcept
{
    // Rejects 0, negative codes and anything above 4 before indexing the four-entry table.
    if (code < 1 || code > kMaxEnd) return {};
    return kEndNames[static_cast<std::size_t>(code - 1)];
}

AttrResult CNodeGleisverbindung::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key == "GleisID1")
        gleis1_ = ToInt32(value);
    else if (key == "Anschluss1")
        anschluss1_ = AnschlussFromText(value);
    else if (key == "GleisID2")
        gleis2_ = ToInt32(value);
    else if (key == "Anschluss2")
        anschluss2_ = AnschlussFromText(value);
    // Keep for every key, the four read ones included, so the attributes go back unchanged and in
    // their order.
    return AttrResult::Keep();
}

std::string CNodeGleisverbindung::WhyNotLinkable(const CGleise& system) const
{
    // The first failing check decides the text: a missing attribute, then an unknown end name,
    // then an id of 0 or less, then an id the system lacks.
    for (std::string_view name : {"GleisID1", "Anschluss1", "GleisID2", "Anschluss2"})
        if (!HasAttribute(name)) return "unvollständige Angaben";
    if (anschluss1_ == -1 || anschluss2_ == -1) return "unbekannter Anschluss";
    if (gleis1_ <= 0 || gleis2_ <= 0) return "Gleis-ID nicht größer als 0";
    if (!system.Exists(gleis1_)) return FormatMsg("das Gleis %1 gibt es nicht", {gleis1_});
    if (!system.Exists(gleis2_)) return FormatMsg("das Gleis %1 gibt es nicht", {gleis2_});
    return {};
}

std::string CNodeGleisverbindung::AttributesText() const
{
    std::string text;
    if (const CDictionary* attrs = Attributes()) {
        for (const auto& entry : attrs->Entries()) {
            if (!text.empty()) text += ' ';
            // The stored key is an index into the shared attribute-name pack, so it is turned back
            // into its name here.
            text += AttrNamePack().GetString(entry.key);
            text += "=\"";
            text += entry.value;
            text += '"';
        }
    }
    return text;
}

}  // namespace tavrik
