/*
 * Implements a track node: it reads its attributes and taken-over children, pulls contacts and
 * signal entries back onto its length, writes everything back, disconnects itself on Clear and
 * copies itself. Attribute keys are matched in CheckAttribute when reading and in XmlAttr when
 * writing, so an added attribute needs both. Connections live in two parallel arrays indexed by
 * end 1..4 through ValidEnd and Slot. Curve and start-twist values come from kept children that
 * may be absent; each getter then answers 0, and each setter creates the child on first use.
 * CheckNode runs CorrectPositions after the base check, once the children and the length are
 * known.
 */
#include "track/Gleis.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/StringPack.h"
#include "model/Anlage.h"
#include "model/ObjectTexte.h"
#include "track/GleisSys.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"

#include <cmath>

namespace tavrik {

namespace {
// The header's setters spell the same names as literals, so renaming a key means changing both
// places.
constexpr std::string_view kGleisID = "GleisID", kClsid = "clsid", kData = "data", kStil = "stil",
                           kWeichenstellung = "weichenstellung", kKeyId = "Key_Id", kSignalData = "SignalData";

// Ends are numbered 1..kEnds and Slot shifts them to 0-based indices (end 4 is slot 3); callers
// reject anything else before indexing.
constexpr bool ValidEnd(std::int32_t end) noexcept { return end >= 1 && end <= CNodeGleis::kEnds; }
constexpr std::size_t Slot(std::int32_t end) noexcept { return static_cast<std::size_t>(end - 1); }
}  // namespace

bool CNodeGleis::IsKind(int k) const noexcept
{
    // A kind whose table entry is 0 never matches, not even a track without "clsid" (clsIdIndex_
    // 0); otherwise IsKind(2) holds only when clsIdIndex_ equals the entry for kind 2.
    return k >= 1 && k <= 4 && giGleisKind[static_cast<std::size_t>(k)] != 0 &&
           clsIdIndex_ == giGleisKind[static_cast<std::size_t>(k)];
}

// Null whenever the parent is not a track system.
CNodeGleisSys* CNodeGleis::GleisSystem() const noexcept { return dynamic_cast<CNodeGleisSys*>(Parent()); }

std::int16_t CNodeGleis::GleisSysID() const noexcept
{
    const CNodeGleisSys* sys = GleisSystem();
    return sys ? sys->ID() : std::int16_t{0};
}

void CNodeGleis::SetStil(std::int16_t v)
{
    // Every call ends the moving-track mark, even one that leaves the style unchanged.
    bewegGleis_ = false;
    // -1 stands for "no attribute": setting it adds none
    if (v == -1 && !HasAttribute(kStil)) {
        stil_ = v;
        return;
    }
    SetRegenerated(*this, kStil, stil_, v);
}

void CNodeGleis::SetKeyId(std::int32_t v)
{
    // The same rule as SetStil: storing -1 on a track without "Key_Id" adds no attribute.
    if (v == -1 && !HasAttribute(kKeyId)) {
        keyId_ = v;
        return;
    }
    SetRegenerated(*this, kKeyId, keyId_, v);
}

std::int32_t CNodeGleis::Verbindung(std::int32_t end) const noexcept
{
    return ValidEnd(end) ? verbindung_[Slot(end)] : 0;
}

void CNodeGleis::SetVerbindung(std::int32_t end, std::int32_t trackId) noexcept
{
    if (ValidEnd(end)) verbindung_[Slot(end)] = trackId;
}

std::int16_t CNodeGleis::Anschluss(std::int32_t end) const noexcept
{
    return ValidEnd(end) ? anschluss_[Slot(end)] : std::int16_t{0};
}

void CNodeGleis::SetAnschluss(std::int32_t end, std::int16_t code) noexcept
{
    if (ValidEnd(end)) anschluss_[Slot(end)] = code;
}

// Freeness is read from Anschluss, not Verbindung, and end k is tested before the kind check stops
// the loop. For a kind-2 track with end 1 joined and end 2 free, end 2 answers true; with both
// ends joined, IsKind(2) stops the loop at end 2 with false.
bool CNodeGleis::isDockable() const noexcept
{
    // a track of kind k is dockable while one of its ends 1..k is free
    for (int end = 1; end <= kEnds; ++end) {
        if (Anschluss(end) == 0) return true;
        if (IsKind(end)) return false;
    }
    return true;
}

double CNodeGleis::AnfFuehrVerdrehung() const noexcept
{
    const auto* n = anfFuehrVerdrehung_.Get();
    return n ? n->AnfFuehrVerdrehung() : 0.0;
}
double CNodeGleis::Kruemmung() const noexcept
{
    const auto* n = charakteristik_.Get();
    return n ? n->Kruemmung() : 0.0;
}
double CNodeGleis::Torsion() const noexcept
{
    const auto* n = charakteristik_.Get();
    return n ? n->Torsion() : 0.0;
}
double CNodeGleis::FVerdreh() const noexcept
{
    const auto* n = charakteristik_.Get();
    return n ? n->Fuehrungsverdrehung() : 0.0;
}
double CNodeGleis::Laenge() const noexcept
{
    const auto* n = charakteristik_.Get();
    return n ? n->Laenge() : 0.0;
}
bool CNodeGleis::HasLaenge() const noexcept
{
    const auto* n = charakteristik_.Get();
    return n && n->HasLaenge();
}

void CNodeGleis::SetCharakteristik(double kruemmung, double torsion, double fVerdreh, double laenge)
{
    charakteristik_.Ensure(*this, &CNodeCharakteristik::MakeNew).Set(kruemmung, torsion, fVerdreh, laenge);
}

void CNodeGleis::SetAnfFuehrVerdrehung(double v)
{
    anfFuehrVerdrehung_.Ensure(*this, &CNodeAnfFuehrVerdrehung::MakeNew).SetAnfFuehrVerdrehung(v);
}

// --- reading -------------------------------------------------------------------

bool CNodeGleis::ParseAttributes(const XmlIn& element)
{
    // Reset before the base parses, so a track without "stil" or "Key_Id" holds -1, the value the
    // setters treat as "no attribute".
    stil_ = -1;
    keyId_ = -1;
    return Node::ParseAttributes(element);
}

AttrResult CNodeGleis::CheckAttribute(std::string_view key, std::string_view value)
{
    // Each recognised key answers Regenerate, which has XmlAttr write it back from the field;
    // unknown keys are kept as read.
    if (key == kGleisID) {
        id_ = ToInt32(value);
    } else if (key == kClsid) {
        clsIdIndex_ = ClsidPack().PutString(value);
    } else if (key == kData) {
        data_ = ToInt16(value);
    } else if (key == kStil) {
        stil_ = ToInt16(value);
    } else if (key == kWeichenstellung) {
        weichenStellung_ = ToInt16(value);
    } else if (key == kKeyId) {
        keyId_ = ToInt32(value);
    } else if (key == kSignalData) {
        signalData_ = ToInt32(value);
    } else {
        return AttrResult::Keep();
    }
    return AttrResult::Regenerate();
}

bool CNodeGleis::ParseSubnodes(XmlReader& reader, const XmlIn& element)
{
    // Cleared first, so a re-read without "KontaktZiel" does not keep an earlier target.
    kontaktZiel_.Reset();
    return Node::ParseSubnodes(reader, element);
}

bool CNodeGleis::AddChild(NodePtr& child)
{
    // Take records the child's place for WriteInFileOrder. When Absorb refuses a child, it falls
    // through to the base and stays an ordinary child. id_ is already set here because attributes
    // are parsed before children.
    if (child->IsNamed("KontaktZiel")) {
        if (kontaktZiel_.Absorb(*this, child, FormatMsg("Gleis %1", {id_}), kept_.Take(*this))) return true;
    } else if (child->IsNamed("Dreibein")) {
        if (frame_.Absorb(child, kept_.Take(*this))) return true;
    } else if (child->IsNamed("Charakteristik")) {
        if (charakteristik_.Absorb(child, kept_.Take(*this))) return true;
    } else if (child->IsNamed("Anfangsfuehrungsverdrehung")) {
        if (anfFuehrVerdrehung_.Absorb(child, kept_.Take(*this))) return true;
    }
    return Node::AddChild(child);
}

bool CNodeGleis::CheckNode()
{
    // The base result is returned whether or not positions were corrected.
    bool ok = Node::CheckNode();
    CorrectPositions();
    return ok;
}

void CNodeGleis::CorrectPositions()
{
    // a track without a length, or whose length is not a finite number,
    // gives no measure: its contacts and signals stay as read
    if (!HasLaenge() || !SubNodes()) return;
    // With a length of 100, a contact at 120 is set to 100 and one at exactly 100 stays. A NaN
    // position fails the comparison and an infinite one fails isfinite, so both are skipped.
    const double length = Laenge();
    if (!std::isfinite(length)) return;
    bool corrected = false;
    for (const NodePtr& child : *SubNodes()) {
        // a position that is not finite is kept as read, not pulled to the end
        if (auto* kontakt = dynamic_cast<CNodeKontakt*>(child.get())) {
            if (!(kontakt->Position() > length) || !std::isfinite(kontakt->Position())) continue;
            kontakt->SetPosition(length);
            LogHint(FormatMsg("Kontakt-Position am Gleis %1 (%2) korrigiert.",
                              {id_, ObjectTexte().GleisSystem(GleisSysID())}));
            corrected = true;
        } else if (auto* meldung = dynamic_cast<CNodeMeldung*>(child.get())) {
            if (!(meldung->Position() > length) || !std::isfinite(meldung->Position())) continue;
            meldung->SetPosition(length);
            LogHint(FormatMsg("Signal %1: Vorsignal-Position am Gleis korrigiert.", {meldung->KeyId()}));
            corrected = true;
        }
    }
    // Set once however many children were moved, so the document records that loading changed it.
    if (corrected)
        if (CAnlage* doc = Anlage()) doc->SetChangedWhileLoading(true);
}

// --- writing ---------------------------------------------------------------------

XmlValue CNodeGleis::XmlAttr(std::string_view key)
{
    // 16-bit fields are widened to int64 for XmlValue; keys this node does not own get monostate.
    if (key == kGleisID) return std::int64_t{id_};
    if (key == kClsid) return ClsidPack().GetString(clsIdIndex_);
    if (key == kData) return std::int64_t{data_};
    if (key == kStil) return std::int64_t{stil_};
    if (key == kWeichenstellung) return std::int64_t{weichenStellung_};
    if (key == kKeyId) return std::int64_t{keyId_};
    if (key == kSignalData) return std::int64_t{signalData_};
    return std::monostate{};
}

bool CNodeGleis::XmlChildren(XmlOut& element)
{
    // The array order is the write order of the taken-over children: KontaktZiel, Dreibein,
    // Anfangsfuehrungsverdrehung, Charakteristik.
    const KeptWrite kept[] = {kontaktZiel_.Writer(), frame_.Writer(), anfFuehrVerdrehung_.Writer(),
                              charakteristik_.Writer()};
    return WriteInFileOrder(element, SubNodes(), kept);
}

void CNodeGleis::Clear()
{
    Node::Clear();
    CNodeGleisSys* sys = GleisSystem();
    // every connection naming the track goes with it (also one of a track
    // whose id is not above 0, which no end can hold); while the whole system
    // is torn down its index is empty already
    if (sys && sys->Gleis(id_).get() == this) sys->RemoveConnectionsOf(id_);
    for (int end = 1; end <= kEnds; ++end) {
        std::int32_t neighbourId = Verbindung(end);
        if (neighbourId <= 0) continue;
        if (sys) {
            // A neighbour joined here at two of its ends loses both, because every end j pointing
            // back to id_ is cleared.
            if (auto neighbour = sys->Gleise().Item(neighbourId)) {
                for (int j = 1; j <= kEnds; ++j) {
                    if (neighbour->Verbindung(j) != id_) continue;
                    neighbour->SetVerbindung(j, 0);
                    neighbour->SetAnschluss(j, 0);
                }
            }
        }
        // Without a system only this track's own ends are freed, and its neighbours keep pointing
        // here.
        SetVerbindung(end, 0);
        SetAnschluss(end, 0);
    }
    kontaktZiel_.Clear();
    frame_.Clear();
    anfFuehrVerdrehung_.Clear();
    charakteristik_.Clear();
}

// --- copying -----------------------------------------------------------------------

NodePtr CNodeGleis::Clone() const { return CloneOf(*this); }

void CNodeGleis::Copy(const Node& source)
{
    const auto* src = &SourceAs<CNodeGleis>(source);
    CopyFrom(*src);
    frame_.CopyFrom(src->frame_);
    anfFuehrVerdrehung_.CopyFrom(src->anfFuehrVerdrehung_);
    charakteristik_.CopyFrom(src->charakteristik_);
    kontaktZiel_.CopyFrom(src->kontaktZiel_);
    // The collector is copied although the file does not hold it.
    kollektor_ = src->kollektor_;
    id_ = src->id_;
    clsIdIndex_ = src->clsIdIndex_;
    data_ = src->data_;
    stil_ = src->stil_;
    bewegGleis_ = src->bewegGleis_;
    weichenStellung_ = src->weichenStellung_;
    // key ids are unique in the layout: a copy has none
    keyId_ = 0;
    signalData_ = 0;
    // The connections are copied as they are, so the copy names the source's neighbours until they
    // are set anew.
    verbindung_ = src->verbindung_;
    anschluss_ = src->anschluss_;
}

}  // namespace tavrik
