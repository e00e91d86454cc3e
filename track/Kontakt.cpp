/*
 * Reads a contact's understood attributes into fields, writes them back from those fields in their
 * places, and gives setters that add a missing attribute when the program changes its value.
 * "SignalData" is split on reading into a 16-bit key id and a signed upper part and put together
 * again on writing; "clsid" is kept as an index into the shared clsid pack. Copies take every
 * value except the key id.
 */
#include "track/Kontakt.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/StringPack.h"
#include "model/XmlIO.h"
#include "track/Gleis.h"
#include "track/KeptChild.h"

namespace tavrik {

namespace {
constexpr std::string_view kPosition = "Position", kKontaktZiel = "KontaktZiel", kConnectF = "ConnectF",
                           kSetType = "SetType", kSetValue = "SetValue", kSignalData = "SignalData", kClsid = "clsid";
}

void CNodeKontakt::SetPosition(double v) { SetRegenerated(*this, kPosition, position_, v); }
void CNodeKontakt::SetKontaktZiel(std::int32_t v)
{
    // -1 stands for "no attribute": it is never added for that value
    if (v == -1 && !HasAttribute(kKontaktZiel)) {
        kontaktZiel_ = v;
        return;
    }
    // Any other value, or -1 over an attribute the file had, goes through SetRegenerated so that
    // the change is written.
    SetRegenerated(*this, kKontaktZiel, kontaktZiel_, v);
}
void CNodeKontakt::SetConnectF(std::int32_t v) { SetRegenerated(*this, kConnectF, connectF_, v); }

void CNodeKontakt::SetSignalDataKeyId(std::int32_t v)
{
    // 65535 is the largest value the lower 16 bits of SignalData can hold.
    if (v < 0 || v > 65535) throw TavrikError(err::Overflow);
    SetRegenerated(*this, kSignalData, signalDataKeyId_, v);
}

bool CNodeKontakt::ParseAttributes(const XmlIn& element)
{
    // Reset before reading so that a contact without the attribute reports -1 rather than the
    // field's initial 0 or an earlier value.
    kontaktZiel_ = -1;
    return Node::ParseAttributes(element);
}

AttrResult CNodeKontakt::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key == kPosition) {
        // Position returns the reading helper's own result; the other understood keys fall through
        // to Regenerate below.
        return ReadDecimalAttribute(Name(), key, value, position_);
    } else if (key == kKontaktZiel) {
        kontaktZiel_ = ToInt32(value);
    } else if (key == kConnectF) {
        connectF_ = ToInt32(value);
    } else if (key == kSetType) {
        setType_ = ToInt32(value);
    } else if (key == kSetValue) {
        setValue_ = ToInt32(value);
    } else if (key == kSignalData) {
        std::int32_t n = ToInt32(value);
        // For n = 131077: key id 5, value 2; for n = -65535: key id 1, value -1, and SignalData
        // gives back -1 * 65536 + 1 = -65535.
        signalDataKeyId_ = n & 0xFFFF;
        signalDataVal_ = n >> 16;  // keeps the sign: the largest whole number not above n / 65536
    } else if (key == kClsid) {
        // XmlAttr turns the pack index back into the text.
        clsIdIndex_ = ClsidPack().PutString(value);
    } else {
        return AttrResult::Keep();
    }
    return AttrResult::Regenerate();
}

XmlValue CNodeKontakt::XmlAttr(std::string_view key)
{
    if (key == kPosition) return position_;
    if (key == kKontaktZiel) return std::int64_t{kontaktZiel_};
    if (key == kConnectF) return std::int64_t{connectF_};
    if (key == kSetType) return std::int64_t{setType_};
    if (key == kSetValue) return std::int64_t{setValue_};
    if (key == kSignalData) return SignalData();
    if (key == kClsid) return ClsidPack().GetString(clsIdIndex_);
    return std::monostate{};
}

bool CNodeKontakt::CheckNode()
{
    bool ok = Node::CheckNode();
    // With no parent at all the cast also yields null and the hint names "? ? ?".
    if (!dynamic_cast<const CNodeGleis*>(Parent()))
        LogHint(FormatMsg("Ein Kontakt steht nicht an einem Gleis, sondern in '%1'; seine Position wird nicht geprüft.",
                          {Parent() ? Parent()->Name() : std::string("? ? ?")}));
    // The hint does not change the result of the base check.
    return ok;
}

NodePtr CNodeKontakt::Clone() const { return CloneOf(*this); }

void CNodeKontakt::Copy(const Node& source)
{
    const auto* src = &SourceAs<CNodeKontakt>(source);
    CopyFrom(*src);
    position_ = src->position_;
    kontaktZiel_ = src->kontaktZiel_;
    connectF_ = src->connectF_;
    setType_ = src->setType_;
    setValue_ = src->setValue_;
    signalDataKeyId_ = 0;  // key ids are unique; a copy has none
    signalDataVal_ = src->signalDataVal_;
    clsIdIndex_ = src->clsIdIndex_;
}

}  // namespace tavrik
