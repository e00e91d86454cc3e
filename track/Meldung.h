#pragma once
// "Meldung": a signal entry at a position along its track: a signal model
// (class id and name), its key id in the key-id space of signals and switches,
// its orientation, and the contact-target id under which contacts address it
// (its child "KontaktZiel", registered with the document while loading). Its
// other children (the "Signal" element with the waiting trains, and anything
// else) stay as they are and are written after "KontaktZiel".

#include "model/Iter.h"
#include "model/Node.h"
#include "track/KeptChild.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrik {

class CNodeMeldung final : public Node, public ICopy {
public:
    std::int32_t ClsIDIndex() const noexcept { return clsIdIndex_; }
    const std::string& SignalName() const noexcept { return signalName_; }
    // -1 when the entry has no "Key_Id".
    std::int32_t KeyId() const noexcept { return keyId_; }
    void SetKeyId(std::int32_t v);
    double Position() const noexcept { return position_; }
    void SetPosition(double v);
    std::int16_t ParaOrAnti() const noexcept { return paraOrAnti_; }
    // -1 when the entry has no child "KontaktZiel".
    std::int32_t KontaktZiel() const noexcept { return kontaktZiel_.Value(); }
    void SetKontaktZiel(std::int32_t v) noexcept { kontaktZiel_.Set(v); }

    bool ParseAttributes(const XmlIn& element) override;
    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    XmlValue XmlAttr(std::string_view key) override;
    bool AddChild(NodePtr& child) override;
    // Notes an entry that does not stand on a track.
    bool CheckNode() override;
    bool XmlChildren(XmlOut& element) override;
    void Clear() override;

    // A copy with every value but the key id (0); no children, no parent, no
    // document.
    NodePtr Clone() const override;
    void Copy(const Node& source) override;

private:
    std::int32_t clsIdIndex_ = 0;
    std::string signalName_;
    std::int32_t keyId_ = 0;
    double position_ = 0.0;
    std::int16_t paraOrAnti_ = 0;
    KeptOrder kept_;
    CKontaktZielChild kontaktZiel_;
};

using CIterMeldung = NodeIter<CNodeMeldung>;

}  // namespace tavrik
