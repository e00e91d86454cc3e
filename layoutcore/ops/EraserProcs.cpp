/*
 * Implements the deletion visitors declared in EraserProcs.h. CProcKontaktErase chooses contacts
 * by mode against a hash set of ids, clears them at once and notes their positions per track; it
 * empties those slots and compacts that track's children in Finish. CProcGoodRemove passes marking
 * and compaction to CEraser (MarkForErase, EraseNodes). CProcGleisSignalData rewrites a track's
 * signed key-id reference from a map of each id's first position, and CProcGleisClearKoll sets to
 * 0 a track collector that is in its set.
 */
#include "layoutcore/ops/EraserProcs.h"

#include "layoutcore/ops/Eraser.h"
#include "model/Paint.h"
#include "track/Gleis.h"
#include "track/Kontakt.h"

#include <cstdlib>
#include <limits>

namespace tavrik {

namespace {
constexpr std::int32_t kGruppeSignal = 0, kGruppeImmobilie = 768, kGruppeDkw = 1024;
}  // namespace

// --- contacts ---------------------------------------------------------------------------

CProcKontaktErase::CProcKontaktErase() { positions_.Size(50, 50); }

// The list becomes a hash set, so duplicate ids collapse and each look-up in ToErase takes
// constant time; the mode and set stay for every later walk.
void CProcKontaktErase::Init(KontaktEraseMode mode, const CArrayOfLong& ids)
{
    mode_ = mode;
    ids_ = std::unordered_set<std::int32_t>(ids.begin(), ids.end());
}

bool CProcKontaktErase::Start()
{
    // Resets per-track state, so positions noted on the previous track never reach this one; a
    // track without contacts leaves Finish nothing to compact.
    positions_.Clear();
    gleis_ = nullptr;
    return true;
}

bool CProcKontaktErase::ToErase(const NodePtr& node) const
{
    // The cast assumes every node handed in is a contact, which holds behind CProcKontakte.
    const auto& kontakt = node_cast<CNodeKontakt>(*node);
    const std::int32_t gruppe = kontakt.KontaktGruppe();
    switch (mode_) {
    case KontaktEraseMode::SignalZiel:
        return gruppe == kGruppeSignal && ids_.count(kontakt.KontaktZiel()) != 0;
    case KontaktEraseMode::ImmoIdx:
        return (gruppe == kGruppeImmobilie || gruppe == kGruppeDkw) && ids_.count(kontakt.SetValue()) != 0;
    case KontaktEraseMode::GruppeAufSelektion:
        // Needs the parent track that Process sets just before; a contact without a track parent
        // is never erased in this mode.
        return gleis_ && gleis_->isDeleteable() && ids_.count(gruppe) != 0;
    }
    return false;
}

bool CProcKontaktErase::Process(const NodePtr& node, std::int32_t containerIndex)
{
    // contacts stand directly below their track
    gleis_ = dynamic_cast<CNodeGleis*>(node->Parent());
    // Answers true for kept contacts too, so the walk goes on.
    if (!ToErase(node)) return true;
    node->Clear();
    positions_.Add(containerIndex);
    // The count is never reset by Start, so it sums all walks of this visitor.
    ++erased_;
    return true;
}

bool CProcKontaktErase::Finish()
{
    // All noted positions belong to the children of the track set by the last Process, because
    // Start and Finish bracket one track.
    if (positions_.Count() > 0 && gleis_ && gleis_->SubNodes()) {
        CArrayOfNodes& children = *gleis_->SubNodes();
        // Nulling a slot shifts nothing, so every noted position stays valid until the single
        // Compact.
        for (std::int32_t i = positions_.LastIndex(); i >= 0; --i) children.SetItem(positions_.Item(i), nullptr);
        children.Compact();
    }
    positions_.Clear();
    return true;
}

// --- goods ------------------------------------------------------------------------------------

void CProcGoodRemove::Init(CEraser& eraser, NodeArrayPtr goods)
{
    eraser_ = &eraser;
    container_ = std::move(goods);
}

bool CProcGoodRemove::Start()
{
    // A fresh list for each walk, and Finish drops it again; Process and Finish therefore need a
    // Start before them.
    positions_ = std::make_unique<CArrayOfLong>();
    return true;
}

bool CProcGoodRemove::Process(const NodePtr& node, std::int32_t containerIndex)
{
    auto* paint = dynamic_cast<IPaint*>(node.get());
    if (paint && paint->isDeleteable()) eraser_->MarkForErase(node, *positions_, containerIndex);
    return true;
}

bool CProcGoodRemove::Finish()
{
    // Compacts the same goods array the walk ran over, only after the walk has left it.
    if (positions_->Count() > 0 && container_) eraser_->EraseNodes(*container_, *positions_);
    positions_.reset();
    return true;
}

// --- signal data of tracks ---------------------------------------------------------------------

void CProcGleisSignalData::Init(const CArrayOfLong& ids, std::int32_t func)
{
    func_ = func;
    positions_.clear();
    positions_.reserve(static_cast<std::size_t>(ids.Count()));
    // the first place of a key id counts, as a search from the front finds it
    for (std::int32_t i = 0; i <= ids.LastIndex(); ++i) positions_.emplace(ids.Item(i), i);
}

bool CProcGleisSignalData::Process(const NodePtr& node, std::int32_t)
{
    // An unknown code answers False on the first track, ending the walk.
    if (func_ != FuncRenum && func_ != FuncErase) return false;
    auto& gleis = node_cast<CNodeGleis>(*node);
    const std::int32_t signalData = gleis.SignalData();
    if (signalData == 0) return true;
    // the absolute value in 64 bits: the most negative value has no 32-bit one
    const std::int64_t keyId = std::llabs(std::int64_t{signalData});
    // Only the most negative 32-bit value lands here, and no listed id can match it.
    if (keyId > std::numeric_limits<std::int32_t>::max()) return true;
    const auto found = positions_.find(static_cast<std::int32_t>(keyId));
    if (found == positions_.end()) return true;
    if (func_ == FuncErase)
        gleis.SetSignalData(0);
    else
        gleis.SetSignalData((found->second + 1) * (signalData < 0 ? -1 : 1));
    return true;
}

// --- collectors of tracks ------------------------------------------------------------------------

void CProcGleisClearKoll::Init(const CArrayOfLong& kollektorIds)
{
    ids_ = std::unordered_set<std::int32_t>(kollektorIds.begin(), kollektorIds.end());
}

bool CProcGleisClearKoll::Process(const NodePtr& node, std::int32_t)
{
    auto& gleis = node_cast<CNodeGleis>(*node);
    if (gleis.Kollektor() > 0 && ids_.count(gleis.Kollektor()) != 0) gleis.SetKollektor(0);
    return true;
}

}  // namespace tavrik
