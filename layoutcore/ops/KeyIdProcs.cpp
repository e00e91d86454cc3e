/*
 * Implements the renumbering list and the two key-id visitors. AddUnique and Find answer positions
 * through the hash kept beside the ordered array. CProcRenumKeyId feeds the key ids of tracks and
 * signal entries into the list. CProcKontaktKeyId maps the contacts' key ids through a list that
 * is already filled. Init must run before a walk, since both visitors reach the list through a
 * pointer.
 */
#include "layoutcore/ops/KeyIdProcs.h"

#include "track/Gleis.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"

#include <algorithm>

namespace tavrik {

CKeyIdList::CKeyIdList() { ids_.Size(500, 500); }

std::int32_t CKeyIdList::AddUnique(std::int32_t oldId)
{
    // try_emplace stores the current count as the position only when the id is new, because the
    // count is read before Add; for example, ids 7, 3, 7 give positions 0, 1, 0 and a list of two.
    const auto [it, added] = positions_.try_emplace(oldId, ids_.Count());
    if (added) ids_.Add(oldId);
    return it->second;
}

std::int32_t CKeyIdList::Find(std::int32_t oldId) const
{
    const auto it = positions_.find(oldId);
    return it == positions_.end() ? CArrayOfLong::NoIndex : it->second;
}

void CProcRenumKeyId::Init(CKeyIdList& list, KeyIdPass pass)
{
    list_ = &list;
    pass_ = pass;
}

namespace {
template <typename T>
void Renumber(T& holder, CKeyIdList& list, KeyIdPass pass)
{
    const std::int32_t keyId = holder.KeyId();
    // An id of 0 or below means the holder has no key id; it is neither listed nor changed.
    if (keyId <= 0) return;
    const std::int32_t position = list.AddUnique(keyId);
    // In Collect the list still grows but the holder keeps its id; position 0 becomes new id 1.
    if (pass == KeyIdPass::Apply) holder.SetKeyId(position + 1);
}
}  // namespace

bool CProcRenumKeyId::Process(const NodePtr& node, std::int32_t)
{
    // Nodes that are neither tracks nor signal entries pass unchanged, and true lets the walk go
    // on.
    if (auto* gleis = dynamic_cast<CNodeGleis*>(node.get()))
        Renumber(*gleis, *list_, pass_);
    else if (auto* meldung = dynamic_cast<CNodeMeldung*>(node.get()))
        Renumber(*meldung, *list_, pass_);
    return true;
}

void CProcKontaktKeyId::Init(const CKeyIdList& list, KeyIdPass pass)
{
    list_ = &list;
    pass_ = pass;
    overflow_ = 0;
}

bool CProcKontaktKeyId::Process(const NodePtr& node, std::int32_t)
{
    auto& kontakt = node_cast<CNodeKontakt>(*node);
    const std::int32_t keyId = kontakt.SignalDataKeyId();
    if (keyId <= 0) return true;
    const std::int32_t position = list_->Find(keyId);
    // A key id that the list does not hold stays as it is.
    if (position == CArrayOfLong::NoIndex) return true;
    const std::int32_t newId = position + 1;
    // The highest such number is kept so the message can name it; for example, position 70000
    // gives 70001.
    if (newId > kMaxKeyId) overflow_ = std::max(overflow_, newId);
    // above 16 bits the contact refuses the number (error 6)
    if (pass_ == KeyIdPass::Apply) kontakt.SetSignalDataKeyId(newId);
    return true;
}

}  // namespace tavrik
