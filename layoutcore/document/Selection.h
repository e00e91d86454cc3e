#pragma once
// CSelection: the objects that the user has picked on the plan of one layout
// window (tracks, immovables, goods), in the order in which they were picked,
// with a running count per kind so that menus and dialogs can tell at once
// what is selected.
//
// The selection and the objects' own Selected flag move together: every
// change of the flag goes through Add, Remove, SetSelection or Clear, and an
// object is in the selection exactly while its flag is set. The one exception
// is RemoveDeleteables, which takes out objects that a deletion has erased
// from the layout without touching their flag.
//
// The kind of an object is decided by its class, tested in the order track,
// immovable, good; an object of any other class is kept but counted nowhere.
// The track-carrying count follows each immovable's isGleisObjekt at the
// moment it is added or removed (and DecrObjektCount, for an immovable that is
// released from its tracks while it stays selected).
//
// Objects without a known position (IPaint::HasPosition) are never hit by a
// selection pass (Consider, inRect). A collector's group brings its tracks in
// without a hit test, also those without a known position: the operations
// that need no position (deletion, styles, electrification) act on them; Move
// and Rotate leave them where they are and CutSelection keeps their joints.
//
// Whoever shows the selection learns through one hook when it turns from
// empty to not empty or back (OnEmptinessChanged), whatever changed it: a
// pass, a deletion, a hidden category, a release. Changes that keep it empty
// or not empty are not told; the destructor tells nothing.
//
// The selection shares ownership of its objects, so a deleted object it still
// holds is a valid (cleared) node. Entries are kept in a list with a hashed
// index by the object's key: adding, finding and removing are O(1), so that
// selecting everything on a layout of 100,000 objects stays linear.

#include "core/Geometry.h"
#include "model/Node.h"
#include "model/Paint.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <unordered_map>

namespace tavrik {

class IPlanSurface;

// The drawing interface of a node; null when the node does not draw on the
// plan (or is null).
std::shared_ptr<IPaint> AsPaint(const NodePtr& node);

class CSelection {
public:
    enum class Kind : std::uint8_t { Track, Immovable, Good, Other };

private:
    struct Entry {
        std::shared_ptr<IPaint> obj;
        Node* node;  // the same object as a node (null for a drawable that is none)
        Kind kind;
    };
    using List = std::list<Entry>;

public:
    // Iterates the selected objects in the order in which they were added.
    // Removing the entry in hand invalidates the iterator; removing others
    // does not.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::shared_ptr<IPaint>;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;
        const_iterator() = default;
        explicit const_iterator(List::const_iterator it) : it_(it) {}
        reference operator*() const { return it_->obj; }
        pointer operator->() const { return &it_->obj; }
        const_iterator& operator++()
        {
            ++it_;
            return *this;
        }
        const_iterator operator++(int)
        {
            auto t = *this;
            ++it_;
            return t;
        }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }
        // The kind the entry was counted as.
        Kind kind() const { return it_->kind; }

    private:
        List::const_iterator it_;
    };

    CSelection() = default;
    // Deselects whatever is still selected.
    ~CSelection();
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;

    // Called with the new state (true: empty) each time Add, Remove,
    // SetSelection, Clear or RemoveDeleteables leaves the selection empty
    // where it was not, or the other way round, after the counts are right.
    // A pass that replaces the selection may so tell both within itself.
    // Replaces the hook set before (an empty function: none).
    void OnEmptinessChanged(std::function<void(bool empty)> hook) { emptinessHook_ = std::move(hook); }
    bool Empty() const noexcept { return list_.empty(); }

    // Deselects everything (last to first) and sets every count to 0.
    void Clear();
    // Selects the object; nothing when its flag is already set.
    void Add(const std::shared_ptr<IPaint>& obj);
    // Deselects the object; nothing when its flag is not set.
    void Remove(const std::shared_ptr<IPaint>& obj);
    // Add or Remove, when the flag differs from `selected`.
    void SetSelection(const std::shared_ptr<IPaint>& obj, bool selected);
    bool Contains(const IPaint& obj) const { return index_.count(obj.PaintId()) != 0; }

    // Moves every selected object by (dx, dy, dz) cm, in selection order; the
    // objects move their own dependants (an immovable its collectors).
    void Move(double dx, double dy, double dz);
    // Turns every selected object by `degrees` (counter-clockwise) about the
    // plan point (rotX, rotY), in selection order.
    void Rotate(double degrees, double rotX, double rotY);
    // After a move or a turn: clears, on both sides, every connection between
    // a selected track and an unselected track of the same track system. Only
    // tracks with a known position count (the others did not move): a
    // connection of a track without one is never cut.
    void CutSelection();

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(list_.size()); }
    std::int32_t CountGleise() const noexcept { return tracks_; }
    std::int32_t CountImmos() const noexcept { return immos_; }
    std::int32_t CountGoods() const noexcept { return goods_; }
    // Selected immovables that carried track when they were added.
    std::int32_t CountGleisObjekte() const noexcept { return gleisObjekte_; }
    // Lowers the track-carrying count by 1 and nothing else: for a selected
    // immovable whose isGleisObjekt the caller clears, so that removing it
    // later leaves the count right.
    void DecrObjektCount() noexcept { --gleisObjekte_; }

    // After a deletion has erased the selected objects from the layout: takes
    // every entry whose object answers isDeleteable out of the selection
    // (flags untouched), lowers the counts, and removes each such track from
    // its track system's index. A track missing from its index is reported by
    // the index; the pass always goes on to the end.
    void RemoveDeleteables();

    // The 3-D box of the selection dragged by `drag`: each track's end point,
    // then the frame position of every track, immovable and good, all
    // shifted. Objects without a known position are passed over.
    CBox BoundingBox(PlanOffset drag) const;

    // Draws every selected object dragged by `drag`, with line width 3 in its
    // category colour; immovables of the track-object collections 1, 2, 3
    // and 6 dotted. The draw mode stays as the caller set it; colour and
    // width are restored afterwards and the line style is solid.
    void Paint(IPlanSurface& pic, PlanOffset drag) const;

    const_iterator begin() const { return const_iterator(list_.begin()); }
    const_iterator end() const { return const_iterator(list_.end()); }

private:
    static Entry Classify(const std::shared_ptr<IPaint>& obj);
    // Lowers the counts for an entry that leaves the selection.
    void Uncount(const Entry& e);
    // Tells the hook when the emptiness differs from `wasEmpty`.
    void TellEmptiness(bool wasEmpty) const;

    List list_;
    std::unordered_map<std::int32_t, List::iterator> index_;  // by IPaint::PaintId (the Key's number)
    std::int32_t tracks_ = 0, immos_ = 0, goods_ = 0, gleisObjekte_ = 0;
    std::function<void(bool)> emptinessHook_;
};

}  // namespace tavrik
