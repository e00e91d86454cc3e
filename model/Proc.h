#pragma once
// Visitors: small objects that process one node at a time. A visitor may name
// a next visitor; a walk runs the head of such a chain over the elements of a
// container, and the adapter visitors hand each element's own children to the
// rest of the chain (track systems to tracks, tracks to contacts ...).

#include "model/Iter.h"
#include "model/Node.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavrik {

class IProc {
public:
    virtual ~IProc() = default;
    // Visits one node; True means go on. `containerIndex` is the node's
    // position in the walked array for the walks that pass it, else 0.
    virtual bool Process(const NodePtr& node, std::int32_t containerIndex) { return false; }
    // Once before the first Process of a walk; True means go on.
    virtual bool Start() { return false; }
    // Once after the last Process of a walk in which Start and every Process
    // answered True; its answer becomes the walk's answer.
    virtual bool Finish() { return false; }

    IProc* NextProc() const noexcept { return next_.get(); }
    void SetNextProc(std::shared_ptr<IProc> next) { next_ = std::move(next); }

private:
    std::shared_ptr<IProc> next_;
};

// Links every visitor of the list to the one that follows it; the last keeps
// its link.
void ChainProcs(const std::vector<std::shared_ptr<IProc>>& procs);

// The walk: Start, then Process for each yielded element while the answers are
// True, then Finish when all answered True. Answers the last answer.
template <typename Range, typename IndexOf>
bool WalkElements(Range&& elements, IProc& proc, IndexOf indexOf)
{
    bool flag = proc.Start();
    for (auto it = elements.begin(); flag && it != elements.end(); ++it) flag = proc.Process(*it, indexOf(it));
    if (flag) flag = proc.Finish();
    return flag;
}

// The walk over the entries of one class in a children array. With
// `passIndex` each element's position in the array is passed, else 0.
template <typename T>
bool WalkArray(const NodeArrayPtr& array, IProc& proc, bool passIndex)
{
    NodeIter<T> it(array);
    bool flag = proc.Start();
    while (flag && it.Next()) flag = proc.Process(it.Current(), passIndex ? it.CurrentIndex() : 0);
    if (flag) flag = proc.Finish();
    return flag;
}

}  // namespace tavrik
