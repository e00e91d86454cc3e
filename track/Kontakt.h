#pragma once
// "Kontakt": a trigger point at a position along its track. Its type
// ("SetType") says what it acts on; a contact of group 0 (signal or switch)
// names its target by a contact-target id ("KontaktZiel"). The lower 16 bits
// of "SignalData" are a key id of the key-id space of signals and switches.
//
// The understood attributes are regenerated from the fields in their place;
// everything else goes back as read. Whether the position lies on the track
// is checked by the track once all its children are read (CNodeGleis), since
// only then its length is known.

#include "model/Iter.h"
#include "model/Node.h"

#include <cstdint>
#include <string_view>

namespace tavrik {

class CNodeKontakt final : public Node, public ICopy {
public:
    double Position() const noexcept { return position_; }
    // A position given by the program (the correction while loading) is
    // written also when the file had none.
    void SetPosition(double v);
    // -1 when the contact names no target.
    std::int32_t KontaktZiel() const noexcept { return kontaktZiel_; }
    void SetKontaktZiel(std::int32_t v);
    std::int32_t ConnectF() const noexcept { return connectF_; }
    void SetConnectF(std::int32_t v);
    std::int32_t SetType() const noexcept { return setType_; }
    std::int32_t SetValue() const noexcept { return setValue_; }
    // The lower 16 bits of "SignalData" (0 to 65535) and the upper 16 bits
    // as a signed number (-32768 to 32767).
    std::int32_t SignalDataKeyId() const noexcept { return signalDataKeyId_; }
    // Outside 0..65535: error 6 (overflow), nothing changes.
    void SetSignalDataKeyId(std::int32_t v);
    std::int32_t SignalDataVal() const noexcept { return signalDataVal_; }
    // "SignalData" as written: SignalDataVal * 65536 + SignalDataKeyId.
    std::int64_t SignalData() const noexcept { return std::int64_t{signalDataVal_} * 65536 + signalDataKeyId_; }
    std::int32_t ClsIDIndex() const noexcept { return clsIdIndex_; }
    // 1 for the vehicle types 1 to 7, else the type itself.
    std::int32_t KontaktGruppe() const noexcept { return setType_ >= 1 && setType_ <= 7 ? 1 : setType_; }

    bool ParseAttributes(const XmlIn& element) override;
    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    XmlValue XmlAttr(std::string_view key) override;
    // Notes a contact that does not stand on a track.
    bool CheckNode() override;

    // A copy with every value but the key id (SignalDataKeyId 0); no
    // children, no parent, no document.
    NodePtr Clone() const override;
    void Copy(const Node& source) override;

private:
    double position_ = 0.0;
    std::int32_t kontaktZiel_ = 0;
    std::int32_t connectF_ = 0;
    std::int32_t setType_ = 0;
    std::int32_t setValue_ = 0;
    std::int32_t signalDataKeyId_ = 0;
    std::int32_t signalDataVal_ = 0;
    std::int32_t clsIdIndex_ = 0;
};

using CIterKontakt = NodeIter<CNodeKontakt>;

}  // namespace tavrik
