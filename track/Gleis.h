#pragma once
// "Gleis" directly below a "Gleissystem": one piece of track — a straight or
// curved segment, a switch with one or two branch ends, or a piece with a
// single end. It holds its id and kind, style and data bits, its switch and
// signal key ids, its collector and contact target, its start frame, its
// curve parameters and its connections at up to four ends.
//
// Taken over from the file: the attributes "GleisID", "clsid", "data",
// "stil", "weichenstellung", "Key_Id", "SignalData" (regenerated in their
// place) and the children "KontaktZiel", "Dreibein",
// "Anfangsfuehrungsverdrehung" and "Charakteristik". Those children are kept
// with whatever else they carry and written first, in this order; an element
// the file did not have is written only when the program set its value. Every
// other child (contacts, signal entries, anything else) follows in its order.
//
// Ends: 1 start ("Anfang"), 2 end ("Ende"), 3 and 4 the branch ends of
// switches ("EndeAbzweig", "EndeKoAbzweig"). Verbindung(i) is the id of the
// track joined at end i (0: free), Anschluss(i) the end of that track. The
// track system links them while reading and writes the connections.

#include "core/Geometry.h"
#include "model/Iter.h"
#include "model/Node.h"
#include "model/Paint.h"
#include "track/CurveParams.h"
#include "track/Frames.h"
#include "track/GleisGeometry.h"
#include "track/KeptChild.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavrik {

class CNodeGleisSys;

class CNodeGleis final : public Node, public IPaint, public ICopy {
public:
    static constexpr std::int16_t kEnds = 4;

    // --- identity -----------------------------------------------------------
    std::int32_t ID() const noexcept { return id_; }
    // The track system's index is not updated.
    void SetID(std::int32_t v) { SetRegenerated(*this, "GleisID", id_, v); }
    // ClsidPack position of the "clsid" text; 0 without one.
    std::int32_t ClsIDIndex() const noexcept { return clsIdIndex_; }
    // Track kind 1 to 4 (one to four ends); exact comparison of the class id.
    bool IsKind(int k) const noexcept;
    // The track system the track stands in, or null (a copy not yet placed).
    CNodeGleisSys* GleisSystem() const noexcept;
    // Its id; 0 without one.
    std::int16_t GleisSysID() const noexcept;

    // --- attributes -----------------------------------------------------------
    // Every setter writes a changed value also when the file did not have the
    // attribute (it is added at the end).
    std::int16_t Data() const noexcept { return data_; }
    void SetData(std::int16_t v) { SetRegenerated(*this, "data", data_, v); }
    // -1: no style; -2: a moving track of an immovable.
    static constexpr std::int16_t kStilBewegGleis = -2;
    std::int16_t Stil() const noexcept { return bewegGleis_ ? kStilBewegGleis : stil_; }
    // Ends the moving-track mark.
    void SetStil(std::int16_t v);
    // Marks the track as a moving track of an immovable: Stil() answers -2
    // from now on, in memory only. The file keeps the style it had (or none),
    // because the simulator does not know the mark; a style set later with
    // SetStil ends it.
    void MarkBewegGleis() noexcept { bewegGleis_ = true; }
    // Makes "stil" appear on writing (at the end) when the track has none.
    void AddAttrStil() { EnsureRegenerated("stil"); }
    std::int16_t WeichenStellung() const noexcept { return weichenStellung_; }
    // -1 when the track has no "Key_Id".
    std::int32_t KeyId() const noexcept { return keyId_; }
    void SetKeyId(std::int32_t v);
    // Its absolute value is a key id; 0 for none.
    std::int32_t SignalData() const noexcept { return signalData_; }
    void SetSignalData(std::int32_t v) { SetRegenerated(*this, "SignalData", signalData_, v); }
    // The collector that holds the track (0: none); not in the file.
    std::int32_t Kollektor() const noexcept { return kollektor_; }
    void SetKollektor(std::int32_t v) noexcept { kollektor_ = v; }
    // Contact target published by a switch; -1 without a child "KontaktZiel".
    std::int32_t KontaktZiel() const noexcept { return kontaktZiel_.Value(); }
    void SetKontaktZiel(std::int32_t v) noexcept { kontaktZiel_.Set(v); }

    // --- ends -----------------------------------------------------------------
    // An index outside 1..4 reads 0 and changes nothing.
    std::int32_t Verbindung(std::int32_t end) const noexcept;
    void SetVerbindung(std::int32_t end, std::int32_t trackId) noexcept;
    std::int16_t Anschluss(std::int32_t end) const noexcept;
    void SetAnschluss(std::int32_t end, std::int16_t code) noexcept;
    // Whether one of the ends of its kind is free; a track of no known kind
    // always is.
    bool isDockable() const noexcept;

    // --- frame and curve --------------------------------------------------------
    // The start frame: Pos the start point, Dir the direction, Nor the normal.
    // Four zero vectors when the file had none.
    const C3Bein& DreiBein() const noexcept { return frame_.DreiBein(); }
    // The frame for changing; from now on it is written.
    C3Bein& ChangeableDreiBein() noexcept { return frame_.ChangeableDreiBein(); }
    bool HasDreiBein() const noexcept { return frame_.Present(); }
    // Whether the track's position is known (see IPaint::HasPosition). A track
    // whose geometry the file gives in elements this program does not read
    // has none: it is kept and written back as read, with its connections,
    // contacts and signals, but never drawn, hit or moved.
    bool HasPosition() const noexcept override { return frame_.HasPosition(); }
    // Moves the start frame horizontally (growing or shrinking the layout);
    // a track without a known position stays as it is.
    void MovePos(double dx, double dy) override { frame_.MovePos(dx, dy); }
    bool PositionUnknown() const noexcept override { return !HasPosition(); }

    // Twist at the start (radians); 0 without "Anfangsfuehrungsverdrehung".
    double AnfFuehrVerdrehung() const noexcept;
    // From "Charakteristik"; 0 without one. Kruemmung in 1/cm (0 straight,
    // its sign the side relative to Nor), Laenge in cm along the track.
    double Kruemmung() const noexcept;
    double Torsion() const noexcept;
    double FVerdreh() const noexcept;
    double Laenge() const noexcept;
    // Whether the length is known (the file gave one, or the program set it).
    bool HasLaenge() const noexcept;
    void SetCharakteristik(double kruemmung, double torsion, double fVerdreh, double laenge);
    void SetAnfFuehrVerdrehung(double v);

    // --- reading and writing ---------------------------------------------------
    bool ParseAttributes(const XmlIn& element) override;
    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    bool ParseSubnodes(XmlReader& reader, const XmlIn& element) override;
    bool AddChild(NodePtr& child) override;
    // Corrects contacts and signal entries that lie beyond the end of the
    // track (now that its length is known), with a note in the load log.
    bool CheckNode() override;
    XmlValue XmlAttr(std::string_view key) override;
    bool XmlChildren(XmlOut& element) override;
    // Also disconnects the track: its system drops every connection that
    // names it, every neighbour forgets its ends that point here, and the
    // track keeps no connection.
    void Clear() override;

    // --- plan geometry and drawing (GleisPaint.cpp) ------------------------------
    // The plan shape from the frame and the curve, `offset` away from where
    // the track lies.
    GleisShape PlanShape(PlanOffset offset) const;
    // The end of the track: x and y of the last plan point, where the
    // selection's drag takes it (see IPaint::DragShift), z the start's height
    // plus the start slope over the length. Meaningful only for a track whose
    // position is known: callers pass over a track without one.
    CVector Endpunkt(PlanOffset drag) const;
    // The end where the track lies.
    CVector Endpunkt() const { return Endpunkt(PlanOffset{}); }
    // Prints " id " on a box at the middle of the track, in the surface's
    // current colour and fill; nothing for a track without a known position.
    void PrintId(IPlanSurface& pic) const;

    // Whether one of the track's points, about 120 cm apart and always both
    // ends, lies in the rectangle (edges included); never without a known
    // position.
    bool inRect(const CRect& rect) override;
    // Whether the rectangle touches the track's line as it is drawn: the
    // segments between its points, as close along an arc as a fortieth of
    // the rectangle's smaller side. The hit test of a click, which the plan
    // points, 120 cm apart, mostly miss. Never without a known position.
    bool TouchesRect(const CRect& rect) const;
    void Move(double dx, double dy, double dz) override { frame_.Move(dx, dy, dz); }
    // Turns the frame about the vertical axis through (rotX, rotY); curvature
    // and length stay, so the whole track turns with its frame.
    void Rotate(double degrees, double rotX, double rotY) override { frame_.Rotate(degrees, rotX, rotY); }
    bool isDeleteable() override { return Selected(); }

    // --- copying -----------------------------------------------------------------
    // Everything but the key ids (KeyId and SignalData 0), the children and
    // the drawing state.
    NodePtr Clone() const override;
    void Copy(const Node& source) override;

private:
    // Draws the track (IPaint::Paint) when its position is known, its height
    // passes the height filter and it lies near the visible area (within its
    // length), with end marks and signal markers; records OnPlan and
    // InHeightRange (both False without a known position). Always True. The
    // height filter takes the stored height; the drawing and the visibility
    // test the shifted position.
    bool PaintShifted(IPlanSurface& pic, PlanOffset offset) override;
    void CorrectPositions();

    KeptOrder kept_;
    CAbsorbedFrame frame_;
    CKeptChild<CNodeAnfFuehrVerdrehung> anfFuehrVerdrehung_;
    CKeptChild<CNodeCharakteristik> charakteristik_;
    CKontaktZielChild kontaktZiel_;
    std::int32_t kollektor_ = 0;
    std::int32_t id_ = 0;
    std::int32_t clsIdIndex_ = 0;
    std::int16_t data_ = 0;
    std::int16_t stil_ = 0;
    bool bewegGleis_ = false;
    std::int16_t weichenStellung_ = 0;
    std::int32_t keyId_ = 0;
    std::int32_t signalData_ = 0;
    std::array<std::int32_t, kEnds> verbindung_{};
    std::array<std::int16_t, kEnds> anschluss_{};
};

using CIterGleis = NodeIter<CNodeGleis>;

}  // namespace tavrik
