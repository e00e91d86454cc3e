/*
 * Reads and writes the attributes of a signal entry and keeps its "KontaktZiel" child apart from
 * its other children. ParseAttributes clears the contact target and sets the key id to -1 before
 * the base parse, so an absent attribute or child reads back as -1. CheckAttribute stores each
 * known attribute in a field, and XmlAttr turns the field back into a value for writing.
 * XmlChildren writes the kept "KontaktZiel" in file order among the other children.
 */
#include "track/Meldung.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/StringPack.h"
#include "model/XmlIO.h"
#include "track/Gleis.h"

namespace tavrik {

namespace {
constexpr std::string_view kClsid = "clsid", kName = "name", kKeyId = "Key_Id", kPosition = "Position",
                           kParaOderAnti = "ParaOderAnti";
}

void CNodeMeldung::SetKeyId(std::int32_t v)
{
    // Setting -1 on an entry that has no "Key_Id" attribute only stores the field, so it does not
    // go through SetRegenerated.
    if (v == -1 && !HasAttribute(kKeyId)) {
        keyId_ = v;
        return;
    }
    SetRegenerated(*this, kKeyId, keyId_, v);
}

void CNodeMeldung::SetPosition(double v) { SetRegenerated(*this, kPosition, position_, v); }

bool CNodeMeldung::ParseAttributes(const XmlIn& element)
{
    // Both resets are needed because a node may be parsed again, and a value from an earlier parse
    // would otherwise remain.
    kontaktZiel_.Reset();
    keyId_ = -1;
    return Node::ParseAttributes(element);
}

AttrResult CNodeMeldung::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key == kClsid) {
        // The class id is stored as an index into the shared pool, and XmlAttr looks the string up
        // again from that index.
        clsIdIndex_ = ClsidPack().PutString(value);
    } else if (key == kName) {
        signalName_ = std::string(value);
    } else if (key == kKeyId) {
        keyId_ = ToInt32(value);
    } else if (key == kPosition) {
        // The decimal parser's own result is returned, not Regenerate, and it gets the element
        // name.
        return ReadDecimalAttribute(Name(), key, value, position_);
    } else if (key == kParaOderAnti) {
        paraOrAnti_ = ToInt16(value);
    } else {
        // Keys it does not know stay as they were read.
        return AttrResult::Keep();
    }
    return AttrResult::Regenerate();
}

XmlValue CNodeMeldung::XmlAttr(std::string_view key)
{
    if (key == kClsid) return ClsidPack().GetString(clsIdIndex_);
    if (key == kName) return signalName_;
    if (key == kKeyId) return std::int64_t{keyId_};
    if (key == kPosition) return position_;
    if (key == kParaOderAnti) return std::int64_t{paraOrAnti_};
    return std::monostate{};
}

bool CNodeMeldung::AddChild(NodePtr& child)
{
    // The child is absorbed only when Absorb succeeds; a second or rejected "KontaktZiel" falls
    // through to the base as an ordinary child.
    if (child->IsNamed("KontaktZiel") && kontaktZiel_.Absorb(*this, child, "einer Meldung", kept_.Take(*this))) return true;
    return Node::AddChild(child);
}

bool CNodeMeldung::CheckNode()
{
    bool ok = Node::CheckNode();
    // The cast also fails when there is no parent, and the hint then shows "? ? ?". The check
    // result is unaffected.
    if (!dynamic_cast<const CNodeGleis*>(Parent()))
        LogHint(FormatMsg("Ein Signal (Meldung) steht nicht an einem Gleis, sondern in '%1'; seine Position wird "
                          "nicht geprüft.",
                          {Parent() ? Parent()->Name() : std::string("? ? ?")}));
    return ok;
}

bool CNodeMeldung::XmlChildren(XmlOut& element)
{
    // Passing the kept writer lets "KontaktZiel" be written back at its recorded place among the
    // sub-nodes.
    const KeptWrite kept[] = {kontaktZiel_.Writer()};
    return WriteInFileOrder(element, SubNodes(), kept);
}

void CNodeMeldung::Clear()
{
    kontaktZiel_.Clear();
    Node::Clear();
}

NodePtr CNodeMeldung::Clone() const { return CloneOf(*this); }

void CNodeMeldung::Copy(const Node& source)
{
    const auto* src = &SourceAs<CNodeMeldung>(source);
    CopyFrom(*src);
    clsIdIndex_ = src->clsIdIndex_;
    signalName_ = src->signalName_;
    keyId_ = 0;  // key ids are unique; a copy has none
    position_ = src->position_;
    paraOrAnti_ = src->paraOrAnti_;
    kontaktZiel_.CopyFrom(src->kontaktZiel_);
}

}  // namespace tavrik
