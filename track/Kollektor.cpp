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
    hasId_ = true;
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
    if (!ok) return ok;
    if (!hasId_) {
        LogError("Ein Kollektor hat kein Attribut \"id\".");
        return ok;
    }
    if (IFormAnlage* form = FormAnlage()) {
        std::string key = DecimalText(id_);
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
        if (frame_.Absorb(child)) return true;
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
    DisposeChild(child);
    return true;
}

bool CNodeKollektor::XmlChildren(XmlOut& element)
{
    if (!frame_.Write(element)) return false;
    static const std::string kGleis = "Gleis", kGleisID = "gleisID", kSystemID = "gleissystemID";
    for (const CKollektorGleis& g : gleise_) {
        XmlOut e = element.AppendElement(kGleis);
        e.AppendAttribute(kGleisID, DecimalText(g.GleisId()));
        e.AppendAttribute(kSystemID, DecimalText(g.SystemId()));
    }
    return Node::XmlChildren(element);
}

void CNodeKollektor::Clear()
{
    frame_.Clear();
    immo_.reset();
    Node::Clear();
}

}  // namespace tavrik
