/*
 * Reads a collector's id, its frame child and its track pairs, registers the collector with its
 * layout window under its id once all children are read, and writes the pairs back among the other
 * children in the places they held. AddChild sends "Dreibein" to the absorbed frame and "Gleis" to
 * AbsorbGleis; whatever neither takes becomes an ordinary child. The places that kept_ hands out
 * while the children are read are what let XmlChildren put the frame and each pair back where it
 * stood.
 */
#include "track/Kollektor.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/StringPack.h"
#include "model/FormAnlage.h"
#include "model/XmlDom.h"

#include <optional>

namespace tavrik {

AttrResult CNodeKollektor::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key != "id") return AttrResult::Keep();
    id_ = ToInt32(value);
    // Regenerate: "id" is written from id_ in its place rather than as read.
    return AttrResult::Regenerate();
}

XmlValue CNodeKollektor::XmlAttr(std::string_view key)
{
    if (key == "id") return std::int64_t{id_};
    return std::monostate{};
}

bool CNodeKollektor::ParseSubnodes(XmlReader& reader, const XmlIn& element)
{
    bool ok = Node::ParseSubnodes(reader, element);
    // A failed child parse returns at once, so the collector is not registered.
    if (!ok) return ok;
    if (IFormAnlage* form = FormAnlage()) {
        std::string key = DecimalText(id_);
        // The key is the decimal text of the id, so id 7 registers as "7"; on a duplicate the
        // collector registered first keeps the key and this one is only logged.
        if (form->Kollektors().Exists(key))
            LogError(FormatMsg("Die Kollektor-ID %1 kommt in der Anlage mehrfach vor.", {id_}));
        else
            form->Kollektors().Add(shared_from_this(), key);
    }
    return ok;
}

bool CNodeKollektor::AddChild(NodePtr& child)
{
    if (child->IsNamed("Dreibein")) {
        // A frame that is not taken falls through to the ordinary children below.
        if (frame_.Absorb(child, kept_.Take(*this))) return true;
    } else if (child->IsNamed("Gleis")) {
        if (AbsorbGleis(child)) return true;
    }
    return Node::AddChild(child);
}

bool CNodeKollektor::AbsorbGleis(NodePtr& child)
{
    std::optional<std::string> systemText, gleisText;
    if (const CDictionary* attrs = child->Attributes()) {
        for (const auto& entry : attrs->Entries()) {
            const std::string& name = AttrNamePack().GetString(entry.key);
            if (name == "gleissystemID")
                systemText = entry.value;
            else if (name == "gleisID")
                gleisText = entry.value;
            else
                LogError(FormatMsg("Unbekanntes Attribut '%1' im %2-Node", {name, "Kollektor Gleis"}));
        }
    }
    std::optional<CKollektorGleis> pair;
    // Both attributes must be present and both must convert; a conversion that throws, for
    // instance on gleisID "x", leaves pair empty.
    if (systemText && gleisText) {
        try {
            pair = CKollektorGleis(ToInt16(*systemText), ToInt32(*gleisText));
        } catch (const std::exception&) {
        }
    }
    if (!pair) {
        // kept as read, so that nothing of it is lost
        LogError(FormatMsg("Kollektor %1: Gleis-Eintrag ohne gültige Angaben (gleisID '%2', gleissystemID '%3').",
                           {id_, gleisText.value_or(""), systemText.value_or("")}));
        return false;
    }
    gleise_.push_back(*pair);
    // Pair and place are pushed together, so index i of both vectors belongs to the same file
    // element.
    gleisPlaces_.push_back(kept_.Take(*this));
    DisposeChild(child);
    return true;
}

bool CNodeKollektor::XmlChildren(XmlOut& element)
{
    std::vector<KeptWrite> kept;
    kept.reserve(gleise_.size() + 1);
    kept.push_back(frame_.Writer());
    for (std::size_t i = 0; i < gleise_.size(); ++i) {
        // a pair the program added has no place in the file
        KeptPlace place = i < gleisPlaces_.size() ? gleisPlaces_[i] : KeptPlace{};
        // Each entry carries the pair's address, which stays valid only while gleise_ is not
        // resized during the write.
        kept.push_back({place, &gleise_[i], [](const void* g, XmlOut& e) {
                            static const std::string kGleis = "Gleis", kGleisID = "gleisID",
                                                     kSystemID = "gleissystemID";
                            const auto& pair = *static_cast<const CKollektorGleis*>(g);
                            XmlOut out = e.AppendElement(kGleis);
                            // gleisID is written before gleissystemID, whatever order the file
                            // used.
                            out.AppendAttribute(kGleisID, DecimalText(pair.GleisId()));
                            out.AppendAttribute(kSystemID, DecimalText(pair.SystemId()));
                            return true;
                        }});
    }
    return WriteInFileOrder(element, SubNodes(), kept);
}

void CNodeKollektor::Clear()
{
    frame_.Clear();
    // Only the frame and the link to the immovable go; gleisPlaces_ stays with the pairs.
    immo_.reset();
    Node::Clear();
}

}  // namespace tavrik
