/*
 * Deletes the selected tracks, immovables and goods, or the signal entries with given names, and
 * tidies what pointed at them: trains standing on deleted tracks, those trains' waiting entries
 * under signals, contacts aimed at deleted targets, and timetable signals and rows. Each container
 * is emptied in two phases. MarkForErase clears a node and notes its child position while the
 * container is walked; after the walk, EraseNodes nulls the noted slots and compacts the array, so
 * the indexes stay valid during the walk. The lost contact targets that CleanUpKontaktZiele works
 * on are not among the lists ResetWorkLists empties.
 */
#include "layoutcore/ops/Eraser.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/ops/EraserProcs.h"
#include "layoutcore/ops/SelectionDelete.h"
#include "scenery/ForAll.h"
#include "scenery/Immobilie.h"
#include "scenery/TimeTable.h"
#include "scenery/Traffic.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"
#include "track/TrackProcs.h"

#include <memory>

namespace tavrik {

namespace {

// %1 is the action and %2 the objects, e.g. "Löschen" and "Gleise" from DeleteSelectedTracks.
constexpr const char* kFailure =
    "Beim %1 der %2 ist ein Fehler aufgetreten!%mSpeichern Sie die Anlage KEINESFALLS unter dem alten Namen,%nda die "
    "Daten sehr wahrscheinlich kaputt sind!!";

constexpr const char* kTimetableRefused =
    "Der Fahrplan der Anlage kann nicht gelesen werden:%n%1%mEr müsste beim Löschen angepasst werden. Es wurde nichts "
    "gelöscht.";

// The deletable tracks of every track system, in the order of the systems
// and of their children; a read-only walk.
template <typename F>
void ForDeletableGleise(const KeyedCollection<NodePtr>& systeme, F&& f)
{
    for (const NodePtr& sys : systeme) {
        CIterGleis it(sys->SubNodes());
        while (it.Next())
            if (it.Current()->isDeleteable()) f(*it.Current());
    }
}

}  // namespace

CEraser::ZugKey CEraser::MakeZugKey(std::int32_t fuhrparkId, std::int32_t zugId) noexcept
{
    // The pool id goes in the high 32 bits and the train id in the low 32. Casting through uint32
    // keeps a negative train id from sign-extending over the pool half: pool 2 with train -1 gives
    // 0x00000002FFFFFFFF.
    return (std::uint64_t{static_cast<std::uint32_t>(fuhrparkId)} << 32) | static_cast<std::uint32_t>(zugId);
}

CEraser::GleisKey CEraser::MakeGleisKey(std::int32_t systemId, std::int32_t gleisId) noexcept
{
    // The same packing for a track: system id high, track id low, so equal track ids in different
    // systems give different keys.
    return (std::uint64_t{static_cast<std::uint32_t>(systemId)} << 32) | static_cast<std::uint32_t>(gleisId);
}

void CEraser::ReportFailure(const char* procName, const char* what, const char* objects, const std::exception& e)
{
    ReportError(procName, e, FormatMsg(kFailure, {what, objects}));
}

void CEraser::ResetWorkLists()
{
    positions_.RemoveAll();
    kontaktZiele_.RemoveAll();
    fahrplanSignale_.RemoveAll();
    erasedGleise_.clear();
    erasedZuege_.clear();
    erasedZugIds_.clear();
}

// --- checks --------------------------------------------------------------------------------

bool CEraser::TimetableReadable(bool needed)
{
    const std::shared_ptr<CNodeTimeTable> fahrplan = anlage_->Fahrplan();
    // Without a timetable, or when the deletion would not touch it, nothing is read and the
    // deletion may go ahead.
    if (!fahrplan || !needed) return true;
    try {
        // Any exception while reading refuses the whole deletion and reports kTimetableRefused
        // with the error's description.
        fahrplan->ScanAttributes();
        return true;
    } catch (const std::exception& e) {
        MsgError(FormatMsg(kTimetableRefused, {ErrorDescriptionOf(e)}));
        return false;
    }
}

bool CEraser::CanDeleteTracks()
{
    if (!anlage_->Fahrplan()) return true;
    // signal entries with a key id lose their timetable entries
    bool needed = false;
    // `needed` turns true at the first signal entry with a key id above 0 on a deletable track.
    // From then on, the inner loops stop at once for every later track.
    ForDeletableGleise(anlage_->Gleissysteme(), [&](const CNodeGleis& gleis) {
        CIterMeldung it(gleis.SubNodes());
        while (!needed && it.Next()) needed = it.Current()->KeyId() > 0;
    });
    // trains with an id lose their rows
    for (auto pool = anlage_->Fuhrparks().begin(); !needed && pool != anlage_->Fuhrparks().end(); ++pool) {
        CIterZugverband it((*pool)->SubNodes());
        while (!needed && it.Next())
            needed = it.Current()->ZugId() >= 0 && StandsOnDeletableTrack(*anlage_, *it.Current());
    }
    return TimetableReadable(needed);
}

bool CEraser::CanDeleteSignals(const std::vector<std::string>& names)
{
    if (!anlage_->Fahrplan()) return true;
    // The names are hashed once, so each signal entry is tested in constant time.
    const std::unordered_set<std::string> wanted(names.begin(), names.end());
    bool needed = false;
    ForDeletableGleise(anlage_->Gleissysteme(), [&](const CNodeGleis& gleis) {
        CIterMeldung it(gleis.SubNodes());
        while (!needed && it.Next())
            needed = it.Current()->KeyId() > 0 && wanted.count(it.Current()->SignalName()) != 0;
    });
    return TimetableReadable(needed);
}

// --- tracks --------------------------------------------------------------------------------

bool CEraser::DeleteSelectedTracks(CArrayOfLong& keyIds)
{
    const WorkListsScope workLists(*this);
    positions_.Size(200, 200);
    kontaktZiele_.Size(50, 50);
    fahrplanSignale_.Size(50, 50);
    try {
        for (const NodePtr& sysNode : anlage_->Gleissysteme()) {
            auto& sys = node_cast<CNodeGleisSys>(*sysNode);
            CIterGleis it(sys.SubNodes());
            while (it.Next()) {
                const std::shared_ptr<CNodeGleis>& gleis = it.Current();
                if (!gleis->isDeleteable()) continue;
                // Targets and key ids are read here, before MarkNodeForErase clears the track.
                RegKontaktZieleFromGleis(*gleis, keyIds);
                RegLostKontaktZiele(*gleis);
                // The track's own key id joins those of its signal entries in keyIds for the
                // caller.
                if (gleis->KeyId() > 0) keyIds.Add(gleis->KeyId());
                // the id stays readable after Clear
                erasedGleise_.insert(MakeGleisKey(sys.ID(), gleis->ID()));
                MarkNodeForErase(gleis, it.CurrentIndex());
            }
            // Slots are removed only after the whole system has been walked, so it.CurrentIndex()
            // stays a valid position for every mark.
            if (positions_.Count() > 0) EraseNodes(*sys.SubNodes(), positions_);
            // positions_ is emptied for the next system; positions from one system must never be
            // applied to another.
            positions_.Clear();
        }
        // contacts only now, so that those on tracks of every system are
        // reached and those of deleted tracks are no longer walked
        EraseTrainsOnTracks();
        if (kontaktZiele_.Count() > 0) EraseKontakteSig(kontaktZiele_);
        if (!erasedZuege_.empty()) EraseWartende();
        // This runs after EraseTrainsOnTracks, which is what fills erasedZugIds_.
        RemoveZuegeFromFahrplan();
        // Removes the key ids collected from deleted signal entries; that list is filled only when
        // a timetable exists.
        if (fahrplanSignale_.Count() > 0) anlage_->Fahrplan()->RemoveSignals(fahrplanSignale_);
    } catch (const std::exception& e) {
        ReportFailure("CEraser.DeleteSelectedTracks", "Löschen", "Gleise", e);
        return false;
    }
    return true;
}

void CEraser::MarkNodeForErase(const NodePtr& node, std::int32_t position) { MarkForErase(node, positions_, position); }

void CEraser::RegKontaktZieleFromGleis(const CNodeGleis& gleis, CArrayOfLong& keyIds)
{
    // Only targets above 0 are collected, here for the track's own target.
    if (gleis.KontaktZiel() > 0) kontaktZiele_.Add(gleis.KontaktZiel());
    const bool withFahrplan = anlage_->Fahrplan() != nullptr;
    CIterMeldung it(gleis.SubNodes());
    while (it.Next()) {
        const CNodeMeldung& meldung = *it.Current();
        if (meldung.KontaktZiel() > 0) kontaktZiele_.Add(meldung.KontaktZiel());
        // key id 0 is no key id: listing it would take every timetable entry
        // without a signal along
        if (meldung.KeyId() > 0) {
            keyIds.Add(meldung.KeyId());
            if (withFahrplan) fahrplanSignale_.Add(meldung.KeyId());
        }
    }
}

void CEraser::RegLostKontaktZiele(const CNodeGleis& gleis)
{
    CIterKontakt it(gleis.SubNodes());
    while (it.Next()) {
        const std::int32_t ziel = it.Current()->KontaktZiel();
        // Records targets that contacts on the deleted track aim at, other than the track's own
        // target. Later, a track or signal entry defining one of these targets loses it if no
        // remaining contact still names it.
        if (ziel >= 0 && ziel != gleis.KontaktZiel()) lostZiele_.insert(ziel);
    }
}

void CEraser::EraseTrainsOnTracks()
{
    // When no track was deleted, no train can stand on one.
    if (erasedGleise_.empty()) return;
    CArrayOfLong positions;
    for (const NodePtr& poolNode : anlage_->Fuhrparks()) {
        auto& pool = node_cast<CNodeFuhrpark>(*poolNode);
        CIterZugverband it(pool.SubNodes());
        while (it.Next()) {
            const std::shared_ptr<CNodeZugverband>& zug = it.Current();
            // a train without a position stands on no track
            if (!zug->HasGleisort() || erasedGleise_.count(MakeGleisKey(zug->GleisSystemId(), zug->GleisId())) == 0)
                continue;
            // Every erased train goes into erasedZuege_, whatever its id, so that its waiting
            // entries can be matched. Only ids of 0 or more go into erasedZugIds_ for the
            // timetable.
            erasedZuege_.insert(MakeZugKey(pool.FuhrparkId(), zug->ZugId()));
            if (zug->ZugId() >= 0) erasedZugIds_.push_back(zug->ZugId());
            // The train is cleared now; its pool array is compacted after the pool has been
            // walked.
            MarkForErase(zug, positions, it.CurrentIndex());
        }
        if (positions.Count() > 0) EraseNodes(*pool.SubNodes(), positions);
        positions.Clear();
    }
}

void CEraser::RemoveZuegeFromFahrplan()
{
    const std::shared_ptr<CNodeTimeTable> fahrplan = anlage_->Fahrplan();
    if (!fahrplan || erasedZugIds_.empty()) return;
    // a train of the same id in another pool keeps the rows
    std::unordered_set<std::int32_t> remaining;
    for (const NodePtr& pool : anlage_->Fuhrparks()) {
        CIterZugverband it(pool->SubNodes());
        while (it.Next()) remaining.insert(it.Current()->ZugId());
    }
    CArrayOfLong ids;
    std::unordered_set<std::int32_t> listed;
    for (std::int32_t id : erasedZugIds_)
        if (remaining.count(id) == 0 && listed.insert(id).second) ids.Add(id);
    if (ids.Count() > 0) fahrplan->RemoveZuege(ids);
}

void CEraser::EraseWartende()
{
    for (const NodePtr& sys : anlage_->Gleissysteme()) {
        CIterGleis gleise(sys->SubNodes());
        while (gleise.Next()) {
            CIterMeldung meldungen(gleise.Current()->SubNodes());
            while (meldungen.Next()) {
                CIterSignal signale(meldungen.Current()->SubNodes());
                while (signale.Next()) {
                    CNodeSignal& signal = *signale.Current();
                    // Waiting entries are children of a signal, which sits under a signal entry on
                    // a track; all four levels are walked.
                    const NodeArrayPtr children = signal.SubNodes();
                    bool erased = false;
                    CIterWartender it(children);
                    while (it.Next()) {
                        if (!isWartenderErased(*it.Current())) continue;
                        NodePtr wartender = it.Current();
                        KillNode(wartender);
                        // Nulling the slot instead of removing it keeps the iterator's indexes
                        // valid; the array is compacted once, after the walk.
                        children->SetItem(it.CurrentIndex(), nullptr);
                        erased = true;
                    }
                    if (!erased) continue;
                    children->Compact();
                    // A signal left without waiting entries gets no child array at all, rather
                    // than an empty one.
                    if (children->Count() == 0)
                        signal.SetSubNodes(nullptr);
                    else
                        children->Freeze();
                }
            }
        }
    }
}

bool CEraser::isWartenderErased(const CNodeWartender& wartender) const
{
    // Matches the pool and train that the waiting entry names against the keys of the erased
    // trains.
    return erasedZuege_.count(MakeZugKey(wartender.FuhrPark(), wartender.Zugverband())) != 0;
}

// --- contact targets ------------------------------------------------------------------------

bool CEraser::isKontaktZielUsed(std::int32_t ziel)
{
    // One walk over every contact finds all lost targets still in use, and the result is reused
    // for every later question.
    if (!usedZieleKnown_) {
        // one walk answers every lost target
        for (const NodePtr& sys : anlage_->Gleissysteme()) {
            CIterGleis gleise(sys->SubNodes());
            while (gleise.Next()) {
                CIterKontakt it(gleise.Current()->SubNodes());
                while (it.Next())
                    if (lostZiele_.count(it.Current()->KontaktZiel()) != 0) usedZiele_.insert(it.Current()->KontaktZiel());
            }
        }
        usedZieleKnown_ = true;
    }
    return usedZiele_.count(ziel) != 0;
}

bool CEraser::CleanUpKontaktZiele()
{
    if (lostZiele_.empty()) return true;
    auto lost = [this](std::int32_t ziel) {
        // Target 0 is no target. A definition is removed only for a lost target that no remaining
        // contact names.
        return ziel > 0 && lostZiele_.count(ziel) != 0 && !isKontaktZielUsed(ziel);
    };
    try {
        for (const NodePtr& sysNode : anlage_->Gleissysteme()) {
            auto& sys = node_cast<CNodeGleisSys>(*sysNode);
            CIterGleis gleise(sys.SubNodes());
            while (gleise.Next()) {
                CNodeGleis& gleis = *gleise.Current();
                // Clears the track's own target definition; the signal entries on the track are
                // checked in the same way below.
                if (lost(gleis.KontaktZiel())) gleis.SetKontaktZiel(0);
                CIterMeldung it(gleis.SubNodes());
                while (it.Next())
                    if (lost(it.Current()->KontaktZiel())) it.Current()->SetKontaktZiel(0);
            }
        }
    } catch (const std::exception& e) {
        ReportFailure("CEraser.CleanUpKontaktZiele", "Aufräumen", "Kontakte", e);
        return false;
    }
    return true;
}

// --- immovables --------------------------------------------------------------------------------

bool CEraser::DeleteSelectedImmos()
{
    const WorkListsScope workLists(*this);
    CArrayOfLong kollektorIds, immoIdx;
    kollektorIds.Size(50, 50);
    try {
        for (const NodePtr& sammlung : anlage_->ImmoSammlungen()) {
            CIterImmo it(sammlung->SubNodes());
            while (it.Next()) {
                const std::shared_ptr<CNodeImmobilie>& immo = it.Current();
                if (!immo->isDeleteable()) continue;
                // before the clear, which drops the moving parts
                RegKollektorsFromImmo(kollektorIds, *immo);
                // Immovable indexes above 0 are collected so that contacts aimed at these
                // immovables can be erased afterwards.
                if (immo->ImmoIdx() > 0) immoIdx.Add(immo->ImmoIdx());
                MarkNodeForErase(immo, it.CurrentIndex());
            }
            if (positions_.Count() > 0) EraseNodes(*sammlung->SubNodes(), positions_);
            positions_.Clear();
        }
        // Collectors and contacts are erased only after every collection has been compacted.
        if (kollektorIds.Count() > 0) EraseKollektors(*anlage_, kollektorIds);
        if (immoIdx.Count() > 0) EraseKontakteImmo(immoIdx);
    } catch (const std::exception& e) {
        ReportFailure("CEraser.DeleteSelectedImmos", "Löschen", "Immos", e);
        return false;
    }
    return true;
}

void CEraser::EraseKontakteImmo(const CArrayOfLong& immoIdx)
{
    CProcKontaktErase visitor;
    visitor.Init(KontaktEraseMode::ImmoIdx, immoIdx);
    RunKontaktErase(visitor);
}

// --- goods -------------------------------------------------------------------------------------

bool CEraser::DeleteSelectedGoods()
{
    try {
        const NodeArrayPtr goods = anlage_->LadeGueter();
        // A layout without goods has nothing to delete, which counts as success.
        if (!goods) return true;
        CProcGoodRemove visitor;
        // The visitor gets this eraser and the goods array, so it can work on the goods while
        // ForAll walks them.
        visitor.Init(*this, goods);
        ForAll().Goods(goods, visitor);
    } catch (const std::exception& e) {
        ReportFailure("CEraser.DeleteSelectedGoods", "Löschen", "Ladegüter", e);
        return false;
    }
    return true;
}

// --- signal entries by name ----------------------------------------------------------------------

bool CEraser::DeleteSelectedSignals(const std::vector<std::string>& names, CArrayOfLong& keyIds)
{
    // The check runs before any list is prepared, so a refused timetable leaves the layout
    // untouched.
    if (!CanDeleteSignals(names)) return false;
    const WorkListsScope workLists(*this);
    kontaktZiele_.Size(50, 50);
    fahrplanSignale_.Size(50, 50);
    const std::unordered_set<std::string> wanted(names.begin(), names.end());
    const std::shared_ptr<CNodeTimeTable> fahrplan = anlage_->Fahrplan();
    try {
        for (const NodePtr& sysNode : anlage_->Gleissysteme()) {
            auto& sys = node_cast<CNodeGleisSys>(*sysNode);
            CIterGleis gleise(sys.SubNodes());
            while (gleise.Next()) {
                CNodeGleis& gleis = *gleise.Current();
                if (!gleis.isDeleteable()) continue;
                // positions_ is emptied per track, because signal entries are children of a track
                // and each track's array is compacted on its own.
                positions_.Clear();
                CIterMeldung it(gleis.SubNodes());
                while (it.Next()) {
                    const std::shared_ptr<CNodeMeldung>& meldung = it.Current();
                    // Only signal entries whose name is in the list are deleted; other entries on
                    // the same track stay.
                    if (wanted.count(meldung->SignalName()) == 0) continue;
                    if (meldung->KeyId() > 0) {
                        keyIds.Add(meldung->KeyId());
                        if (fahrplan) fahrplanSignale_.Add(meldung->KeyId());
                    }
                    // The targets of deleted entries are collected, and contacts aimed at them are
                    // erased after all tracks are done.
                    if (meldung->KontaktZiel() > 0) kontaktZiele_.Add(meldung->KontaktZiel());
                    MarkNodeForErase(meldung, it.CurrentIndex());
                }
                if (positions_.Count() > 0) EraseNodes(*gleis.SubNodes(), positions_);
            }
        }
        if (kontaktZiele_.Count() > 0) EraseKontakteSig(kontaktZiele_);
        if (fahrplan && fahrplanSignale_.Count() > 0) fahrplan->RemoveSignals(fahrplanSignale_);
    } catch (const std::exception& e) {
        ReportFailure("CEraser.DeleteSelectedSignals", "Löschen", "Signale", e);
        return false;
    }
    return true;
}

// --- contacts ------------------------------------------------------------------------------------

std::int64_t CEraser::EraseKontaktGruppen(const CArrayOfLong& gruppen)
{
    CProcKontaktErase visitor;
    visitor.Init(KontaktEraseMode::GruppeAufSelektion, gruppen);
    RunKontaktErase(visitor);
    // The number of contacts the visitor erased, for the caller.
    return visitor.Erased();
}

std::int64_t CEraser::EraseKontakteSig(const CArrayOfLong& kontaktZiele)
{
    CProcKontaktErase visitor;
    visitor.Init(KontaktEraseMode::SignalZiel, kontaktZiele);
    RunKontaktErase(visitor);
    return visitor.Erased();
}

void CEraser::RunKontaktErase(CProcKontaktErase& visitor)
{
    // the chain holds shared references; the visitor is the caller's
    auto last = std::shared_ptr<IProc>(std::shared_ptr<IProc>(), &visitor);
    auto gleise = std::make_shared<CProcGleise>();
    auto kontakte = std::make_shared<CProcKontakte>();
    // The walk passes from track systems to tracks to contacts, and each contact reaches the
    // visitor.
    ChainProcs({gleise, kontakte, last});
    ForAll().Gleissysteme(anlage_->Gleissysteme(), *gleise);
}

// --- the two phases --------------------------------------------------------------------------------

void CEraser::EraseNodes(CArrayOfNodes& children, const CArrayOfLong& positions)
{
    // Only the slots are nulled here, so the order of removal does not shift anything. With
    // positions [1, 4] among 6 children, slots 1 and 4 become null and Compact leaves 4 children.
    for (std::int32_t i = positions.LastIndex(); i >= CArrayOfLong::FirstIndex(); --i)
        children.SetItem(positions.Item(i), nullptr);
    children.Compact();
}

void CEraser::MarkForErase(const NodePtr& node, CArrayOfLong& positions, std::int32_t position)
{
    positions.Add(position);
    // The node is cleared at marking time. The position must be its index in the very array that
    // EraseNodes later compacts.
    node->Clear();
}

}  // namespace tavrik
