#pragma once
// One selection pass over a rectangle of the plan: tracks, immovables, goods,
// then the collector groups. A collector group (an immovable, its collectors
// and their tracks) is selected or deselected as a whole: the first decision
// made for one of its members during the pass wins and is given to the whole
// group. The marks of these decisions live only as long as the pass.

#include "core/Geometry.h"
#include "model/Paint.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tavrik {

class CLayoutDocument;

// The keys held with a pass, as the mouse on the plan reports them
// (PlanMouseEvent::shift): Shift or Alt adds to the selection, Ctrl toggles.
inline constexpr std::int16_t kShiftKey = 1;
inline constexpr std::int16_t kCtrlKey = 2;
inline constexpr std::int16_t kAltKey = 4;

// How a selection pass decides that a track is hit. A band and the strips of
// a shrink take a track with a plan point inside (about 120 cm apart, both
// ends always), since they decide what a deletion takes; a click takes the
// track whose drawn line touches its small rectangle, as the plan points
// mostly lie far from the pointer.
enum class TrackHit : std::uint8_t { PlanPoint, Line };

class CSelectionPass {
public:
    // `shift`: 0 replaces the selection, Shift or Alt adds, Ctrl toggles.
    // `mode`: which objects take part; hidden categories only with All.
    CSelectionPass(CLayoutDocument& doc, const CRect& rect, ConsiderMode mode, std::int16_t shift,
                   TrackHit trackHit = TrackHit::PlanPoint);
    CSelectionPass(const CSelectionPass&) = delete;
    CSelectionPass& operator=(const CSelectionPass&) = delete;

    // The whole pass: tracks, immovables, goods, then the collector groups.
    void Run();
    void SelectGleise();
    void SelectImmos();
    void SelectGoods();

    // The collector rules: a mark is kept only for the first decision.
    void MarkKollektor(std::int32_t kollektorId, bool selected);
    bool IsKollektorMarked(std::int32_t kollektorId) const;
    // The other collectors of a building follow its first one decided.
    void SpreadKollektorMarks();
    // Every marked group is selected or deselected as its mark says (tracks
    // and the carrying immovable); the marks are gone afterwards.
    void ApplyKollektorMarks();
    bool HasMarks() const noexcept { return !marks_.empty(); }

    // Selects or deselects one track; a system or track that does not exist
    // is passed over.
    void SetGleisSelection(std::int16_t systemId, std::int32_t gleisId, bool selected);
    // Selects or deselects the immovable that carries the collector (the
    // first in the collections' order, 4 and 5 left out); none: nothing.
    void SetKollektorImmoSelection(std::int32_t kollektorId, bool selected);

private:
    CLayoutDocument& doc_;
    CRect rect_;
    ConsiderMode mode_;
    std::int16_t shift_;
    TrackHit trackHit_;
    struct Mark {
        std::int32_t kollektorId;
        bool selected;
    };
    // the first decision of the pass per collector, in the order made (the
    // order in which the groups are applied), and where each one stands
    std::vector<Mark> marks_;
    std::unordered_map<std::int32_t, std::size_t> markIndex_;
    // collector id -> the immovable that carries it, while the marks are applied
    std::optional<std::unordered_map<std::int32_t, std::shared_ptr<IPaint>>> carriers_;
};

}  // namespace tavrik
