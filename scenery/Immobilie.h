#pragma once
// Immovables and building collections.
//
// "Gebaeudesammlung": a building collection, one of six categories (1, 2, 3
// and 6 hold the track-side objects of track systems 1 to 4, 4 the ordinary
// immovables, 5 the landscape elements). Its children are its immovables.
// While its children are read it registers with the layout window under its
// id ("GebaudesammlungID" as decimal text); a second collection with an id
// already registered is a load error (the layout is then not opened).
//
// "Immobile": one immovable object, drawn as a circle of 300 cm about its
// position. It may name the collector that groups the tracks it carries
// ("kollektorID") and has moving parts ("BeweglichesTeil"), each of which may
// name a collector of its own. Moving or turning the object moves or turns
// those collectors with it; an id that names no registered collector is passed
// over, as the linking after loading does. The moving parts are held apart
// from the other children, so that walks over the tree (growing the layout)
// do not reach the frames below them; they and the frame are written back in
// their places among the other children (moving parts first, then the frame,
// when the program added them).
//
// "BeweglichesTeil": a moving part; only its "kollektorID" is taken over,
// everything else it carries is kept.

#include "core/GrowableArray.h"
#include "model/Iter.h"
#include "model/Node.h"
#include "scenery/PlacedObject.h"

#include <cstdint>
#include <functional>
#include <vector>
#include <string_view>

namespace tavrik {

class CNodeKollektor;

class CNodeBewegTeil final : public Node, public ICopy {
public:
    std::int32_t KollektorId() const noexcept { return kollektorId_; }

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    XmlValue XmlAttr(std::string_view key) override;

    // Attributes and collector id; no children.
    NodePtr Clone() const override;
    void Copy(const Node& source) override;

private:
    std::int32_t kollektorId_ = 0;
};

class CNodeImmobilie final : public CPlacedObject, public ICopy {
public:
    CNodeImmobilie();

    // The collector of the object's own tracks; 0 for none.
    std::int32_t KollektorId() const noexcept { return kollektorId_; }
    // The index by which contacts aim at the object; -1 when the file had none.
    std::int32_t ImmoIdx() const noexcept { return immoIdx_; }
    // Whether the object carries track (set when it has been read).
    bool isGleisObjekt() const noexcept { return isGleisObjekt_; }
    void SetisGleisObjekt(bool v) noexcept { isGleisObjekt_ = v; }

    // The moving parts, in file order (not among SubNodes).
    const NodeArrayPtr& BewegTeile() const noexcept { return bewegTeile_; }

    // The own collector id when it is not 0, else the first moving part's id
    // that is not 0, else 0.
    std::int32_t FirstKollektor() const;
    // Whether a moving part has a collector.
    bool hasBewegtesGleis() const;
    // The own collector id when not 0, then those of the moving parts.
    CArrayOfLong GetAllKollektors() const;
    // Appends the collector ids of the moving parts that are not 0, in order.
    void AddBewegKollektors(CArrayOfLong& ids) const;
    // Releases the object from its tracks: no collector, no "kollektorID"
    // attribute and no moving parts any more.
    void ClearKollektors();

    // --- IPaint: the collectors move and turn with the object --------------------
    // (each collector whose own position is known); an object without a known
    // position moves nothing, its collectors included.
    void Move(double dx, double dy, double dz) override;
    void Rotate(double degrees, double rotX, double rotY) override;

    // --- node ------------------------------------------------------------------------
    bool ParseAttributes(const XmlIn& element) override;
    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    bool AddChild(NodePtr& child) override;
    bool CheckNode() override;
    XmlValue XmlAttr(std::string_view key) override;
    bool XmlChildren(XmlOut& element) override;
    void Clear() override;

    // --- copying: attributes, model, frame, collector and moving parts; not the
    // contact index (0 in the copy), the track-object flag or the other children
    NodePtr Clone() const override;
    void Copy(const Node& source) override;

protected:
    void DrawMark(IPlanSurface& pic, float x, float y) override;

private:
    // Every registered collector of the object and its moving parts, in order,
    // each once.
    void ForEachKollektor(const std::function<void(CNodeKollektor&)>& f) const;

    std::int32_t kollektorId_ = 0;
    std::int32_t immoIdx_ = 0;
    bool isGleisObjekt_ = false;
    NodeArrayPtr bewegTeile_;
    // where the moving parts stood in the file, as far as they were read
    std::vector<KeptPlace> bewegPlaces_;
};

class CNodeImmoSammlung final : public Node, public ICopy {
public:
    std::int16_t ID() const noexcept { return id_; }
    // Corrects a wrong id after loading; the window re-keys the collection.
    // A changed id is written also when the file had no attribute for it.
    void SetID(std::int16_t v);

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    bool ParseSubnodes(XmlReader& reader, const XmlIn& element) override;
    bool CheckNode() override;
    XmlValue XmlAttr(std::string_view key) override;
    // Names the collection in the window's status line while the layout closes.
    void Clear() override;

    // Attributes and id; no children.
    NodePtr Clone() const override;
    void Copy(const Node& source) override;

private:
    void NotifyProgress() const;

    std::int16_t id_ = 0;
    bool cleared_ = false;
};

using CIterImmo = NodeIter<CNodeImmobilie>;

}  // namespace tavrik
