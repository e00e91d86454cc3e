#pragma once
// CEraser: the one place that removes nodes from a layout together with
// everything in the layout that depends on them, so that the file written
// afterwards holds no reference to a deleted object. One eraser serves one
// deletion action: make it, Init it with the layout document, call one or more
// operations, drop it. It asks nothing and logs nothing; the question before a
// deletion is the confirmation dialog's.
//
// What goes with a deleted object:
//   track          its contacts and signal entries; the ends of neighbours
//                  that point at it; the trains standing on it, with their
//                  waiting-train entries and (when no train of that id is
//                  left in any pool) their timetable rows; the signal and
//                  switch contacts aiming at its target or at a target of one
//                  of its signal entries; the timetable entries of its signal
//                  entries' key ids; the targets that only its contacts aimed
//                  at (CleanUpKontaktZiele). Its entry in the track index and
//                  the signal data naming its key ids are DeleteSelection's part
//                  (ops/SelectionDelete.h).
//   immovable      its collectors and those of its moving parts; the
//                  immovable and crossing-switch contacts addressing its
//                  ImmoIdx
//   good           nothing else
//
// Every removal has two phases: while an array of children is walked, each
// child to go is cleared at once (Node::Clear) and its position noted
// (MarkForErase); after the walk the noted positions are emptied and the
// array is compacted once (EraseNodes). An array is never shifted per deleted
// child, and every look-up by id is hashed, so a deletion of tens of
// thousands of nodes stays linear.
//
// Checked before anything changes: a deletion that has to rewrite the
// timetable reads the timetable first (CanDeleteTracks, CanDeleteSignals); a
// timetable that cannot be read refuses the whole deletion with a message, and
// nothing is touched. An error that still comes up while deleting is shown as
// the central error report with the warning not to save the layout under its
// old name; the operation stops there and answers False.

#include "core/GrowableArray.h"
#include "model/Node.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace tavrik {

class CLayoutDocument;
class CNodeGleis;
class CNodeGleisSys;
class CNodeWartender;
class CProcKontaktErase;

class CEraser {
public:
    // Keeps the document. Must come before every other call.
    void Init(CLayoutDocument& anlage) noexcept { anlage_ = &anlage; }

    // --- checks before anything changes -------------------------------------------------
    // Whether deleting the deletable tracks can go ahead. When it has to
    // change the timetable (a train with an id, or a signal entry with a key
    // id, stands on such a track) the timetable must be readable; otherwise a
    // message names the problem ("... Es wurde nichts gelöscht.") and the
    // answer is False.
    bool CanDeleteTracks();
    // The same for deleting the signal entries of these names on the
    // deletable tracks.
    bool CanDeleteSignals(const std::vector<std::string>& names);

    // --- deleting ----------------------------------------------------------------------------
    // Deletes the deletable immovables of every building collection with their
    // collectors and the contacts that address them. False after an error report.
    bool DeleteSelectedImmos();
    // Deletes the deletable tracks of every track system with what depends on
    // them (see above); appends to `keyIds` the key ids (above 0) of the
    // deleted switches and signal entries, whose signal data the caller
    // clears. Callers check with CanDeleteTracks first. False after an error
    // report.
    bool DeleteSelectedTracks(CArrayOfLong& keyIds);
    // Deletes the deletable goods. False after an error report.
    bool DeleteSelectedGoods();
    // Deletes on the deletable tracks every signal entry whose name equals one
    // of `names` (exactly, case-sensitive), the contacts that switch it and
    // its timetable entries; appends the key ids (above 0) of the deleted
    // entries to `keyIds`. False, with nothing changed, when the timetable
    // cannot be read (see CanDeleteSignals), and after an error report.
    bool DeleteSelectedSignals(const std::vector<std::string>& names, CArrayOfLong& keyIds);
    // Deletes from every deletable track the contacts whose group is in the
    // list. Answers how many.
    std::int64_t EraseKontaktGruppen(const CArrayOfLong& gruppen);
    // Sets to 0 the contact target of the tracks and signal entries whose
    // target lost its last contact through this eraser's track deletion.
    // False after an error report.
    bool CleanUpKontaktZiele();

    // --- the building blocks -----------------------------------------------------------------
    // Empties the listed positions of a children array, from the last listed
    // to the first, and compacts the array once. The positions must lie in
    // the array.
    void EraseNodes(CArrayOfNodes& children, const CArrayOfLong& positions);
    // The first phase: notes the position and clears the node; the node stays
    // in its array until EraseNodes.
    void MarkForErase(const NodePtr& node, CArrayOfLong& positions, std::int32_t position);
    // Erases, on every track of every track system, the signal and switch
    // contacts (group 0) whose target is in the list. Answers how many.
    std::int64_t EraseKontakteSig(const CArrayOfLong& kontaktZiele);

private:
    // (vehicle-pool id, train id) as one hashable key
    using ZugKey = std::uint64_t;
    static ZugKey MakeZugKey(std::int32_t fuhrparkId, std::int32_t zugId) noexcept;
    // (track-system id, track id) of a deleted track
    using GleisKey = std::uint64_t;
    static GleisKey MakeGleisKey(std::int32_t systemId, std::int32_t gleisId) noexcept;

    // Empties the working lists of one operation.
    void ResetWorkLists();
    // Held by each deleting operation: the working lists start empty and are
    // emptied again however the operation ends, so none of its keys reach the next.
    class WorkListsScope {
    public:
        explicit WorkListsScope(CEraser& eraser) : eraser_(eraser) { eraser_.ResetWorkLists(); }
        ~WorkListsScope() { eraser_.ResetWorkLists(); }
        WorkListsScope(const WorkListsScope&) = delete;
        WorkListsScope& operator=(const WorkListsScope&) = delete;

    private:
        CEraser& eraser_;
    };
    // The timetable, when the layout has one and `needed`, must be readable.
    bool TimetableReadable(bool needed);

    // Trains on the deleted tracks leave their pools (all pools, one pass).
    void EraseTrainsOnTracks();
    void MarkNodeForErase(const NodePtr& node, std::int32_t position);
    void RegKontaktZieleFromGleis(const CNodeGleis& gleis, CArrayOfLong& keyIds);
    void RegLostKontaktZiele(const CNodeGleis& gleis);
    bool isKontaktZielUsed(std::int32_t ziel);
    void EraseWartende();
    bool isWartenderErased(const CNodeWartender& wartender) const;
    void EraseKontakteImmo(const CArrayOfLong& immoIdx);
    // The rows of deleted trains, when no train of that id is left.
    void RemoveZuegeFromFahrplan();
    // Runs the contact visitor over every contact of the layout.
    void RunKontaktErase(CProcKontaktErase& visitor);
    // The error report of a deleting operation that failed midway.
    static void ReportFailure(const char* procName, const char* what, const char* objects, const std::exception& e);

    CLayoutDocument* anlage_ = nullptr;

    // --- working lists of one operation (emptied at its start and its end) ---
    // positions noted in the array in hand
    CArrayOfLong positions_;
    // targets of deleted switches and signal entries
    CArrayOfLong kontaktZiele_;
    // key ids of deleted signal entries, for the timetable
    CArrayOfLong fahrplanSignale_;
    // the deleted tracks and trains
    std::unordered_set<GleisKey> erasedGleise_;
    std::unordered_set<ZugKey> erasedZuege_;
    // train ids (0 or more) of the deleted trains, in the order of deletion
    std::vector<std::int32_t> erasedZugIds_;

    // --- kept for the life of the eraser ---
    // targets that contacts of deleted tracks aimed at
    std::unordered_set<std::int32_t> lostZiele_;
    // the lost targets that a remaining contact still aims at; made by the
    // first isKontaktZielUsed with one walk over every contact
    std::unordered_set<std::int32_t> usedZiele_;
    bool usedZieleKnown_ = false;
};

}  // namespace tavrik
