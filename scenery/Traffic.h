#pragma once
// The traffic of a layout as far as the file records it: vehicle pools
// ("Fuhrpark") with their trains ("Zugverband"), each train's place on the
// track network ("Gleisort"), and the queues of trains waiting at a signal
// ("Signal" with "Wartender" entries below a track's signal entry).
//
// The program does not drive or edit trains. It reads them so that deleting
// tracks can list and delete the trains standing on them, together with their
// waiting-train entries, and so that the timetable listing can name a train.
// Everything else goes back into the file as read.

#include "model/Iter.h"
#include "model/Node.h"
#include "track/KeptChild.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavrik {

// "Fuhrpark": a vehicle pool. While its children are read it registers with
// the layout window under its id ("FuhrparkID" as decimal text); its children
// are its trains and whatever else the file holds, in file order.
class CNodeFuhrpark final : public Node {
public:
    std::int16_t FuhrparkId() const noexcept { return fuhrparkId_; }
    // Position of its "clsid" in the process-wide ClsidPack; 0 without one.
    std::int32_t ClsIDIndex() const noexcept { return clsIdIndex_; }

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    bool ParseSubnodes(XmlReader& reader, const XmlIn& element) override;
    bool CheckNode() override;
    XmlValue XmlAttr(std::string_view key) override;
    void Clear() override;

private:
    void NotifyProgress() const;

    std::int16_t fuhrparkId_ = 0;
    std::int32_t clsIdIndex_ = 0;
    bool cleared_ = false;
};

// "Gleisort": where a train stands. Only a "Gleisort" directly below a
// "Zugverband" is one of these; anywhere else it passes through unchanged.
// Its four values are regenerated in their places; whatever else it carries
// (attributes, text, children) is kept.
class CNodeGleisOrt final : public Node {
public:
    std::int16_t GleisSystemId() const noexcept { return gleisSystemId_; }
    std::int32_t GleisId() const noexcept { return gleisId_; }
    double Parameter() const noexcept { return parameter_; }
    std::int16_t Ausrichtung() const noexcept { return ausrichtung_; }

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    XmlValue XmlAttr(std::string_view key) override;

private:
    std::int16_t gleisSystemId_ = 0;
    std::int32_t gleisId_ = 0;
    double parameter_ = 0.0;
    std::int16_t ausrichtung_ = 0;
};

// "Zugverband": a train with its id, class, name and track position. The
// train takes its "Gleisort" child over and writes it back in its place; a
// train read without one is written without one.
class CNodeZugverband final : public Node {
public:
    std::int32_t ZugId() const noexcept { return zugId_; }
    std::int32_t ClsIDIndex() const noexcept { return clsIdIndex_; }
    const std::string& ZugName() const noexcept { return zugName_; }
    std::int16_t GleisSystemId() const noexcept { return gleisSystemId_; }
    std::int32_t GleisId() const noexcept { return gleisId_; }
    double Parameter() const noexcept { return parameter_; }
    std::int16_t Ausrichtung() const noexcept { return ausrichtung_; }
    // Whether the train has a track position element.
    bool HasGleisort() const noexcept { return static_cast<bool>(gleisort_); }

    // Copies the four position values of a track position element.
    void grabGleisort(const CNodeGleisOrt& ort);

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    bool AddChild(NodePtr& child) override;
    XmlValue XmlAttr(std::string_view key) override;
    bool XmlChildren(XmlOut& element) override;
    void Clear() override;

private:
    std::int32_t zugId_ = 0;
    std::int32_t clsIdIndex_ = 0;
    std::string zugName_;
    std::int16_t gleisSystemId_ = 0;
    std::int32_t gleisId_ = 0;
    double parameter_ = 0.0;
    std::int16_t ausrichtung_ = 0;
    KeptOrder kept_;
    CKeptChild<CNodeGleisOrt> gleisort_;
};

// "Signal": the queue of trains waiting at a signal; kept entirely as read.
// Its children (SubNodes, read and set) are the waiting trains; the deletion
// of trains empties it and sets no array when the last one is gone.
class CNodeSignal final : public Node, public ICopy {
public:
    // A copy with name, text and attributes; no children, parent or document.
    NodePtr Clone() const override;
    void Copy(const Node& source) override;
};

// "Wartender": one waiting train, named by its pool id and its train id.
class CNodeWartender final : public Node {
public:
    std::int16_t FuhrPark() const noexcept { return fuhrPark_; }
    std::int32_t Zugverband() const noexcept { return zugverband_; }

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    XmlValue XmlAttr(std::string_view key) override;

private:
    std::int16_t fuhrPark_ = 0;
    std::int32_t zugverband_ = 0;
};

using CIterZugverband = NodeIter<CNodeZugverband>;
using CIterSignal = NodeIter<CNodeSignal>;
using CIterWartender = NodeIter<CNodeWartender>;

}  // namespace tavrik
