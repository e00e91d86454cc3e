#pragma once
// The visitors of the deletion engine (CEraser). Each one ends its chain and
// lives for one walk:
//
//   CProcKontaktErase     erases contacts, one track at a time; run behind
//                         CProcGleise -> CProcKontakte, so that Start and
//                         Finish come once per track
//   CProcGoodRemove       erases the deletable goods; run by CForAll::Goods
//   CProcGleisSignalData  clears or renumbers the key-id reference in the
//                         tracks' "SignalData"; behind CProcGleise
//   CProcGleisClearKoll   lets tracks forget collectors that were deleted;
//                         behind CProcGleise
//
// Erasing follows the two phases of every deletion: a child to go is cleared
// at once and its position noted; after the walk of its array the noted
// positions are emptied and the array is compacted once.
//
// The id lists are looked up through hash sets made by Init, so that a walk
// over every contact or track of a large layout stays linear however long the
// list is.

#include "core/GrowableArray.h"
#include "model/Proc.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace tavrik {

class CEraser;
class CNodeGleis;

// Which contacts CProcKontaktErase erases.
enum class KontaktEraseMode : std::int32_t {
    // signal and switch contacts (group 0) whose target is in the list
    SignalZiel = 0,
    // immovable and crossing-switch contacts (groups 768, 1024) whose
    // SetValue is in the list (the ImmoIdx of deleted immovables)
    ImmoIdx = 1,
    // contacts of the deletable (selected) tracks whose group is in the list
    GruppeAufSelektion = 2
};

class CProcKontaktErase final : public IProc {
public:
    CProcKontaktErase();
    void Init(KontaktEraseMode mode, const CArrayOfLong& ids);

    bool Start() override;
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Finish() override;

    // How many contacts the walks of this visitor erased.
    std::int64_t Erased() const noexcept { return erased_; }

private:
    bool ToErase(const NodePtr& node) const;

    KontaktEraseMode mode_ = KontaktEraseMode::SignalZiel;
    std::unordered_set<std::int32_t> ids_;
    // the track whose contacts are in hand (one per Start ... Finish)
    CNodeGleis* gleis_ = nullptr;
    CArrayOfLong positions_;
    std::int64_t erased_ = 0;
};

class CProcGoodRemove final : public IProc {
public:
    // `goods` is the children array of the layout's goods element, the very
    // array the walk runs over.
    void Init(CEraser& eraser, NodeArrayPtr goods);

    bool Start() override;
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Finish() override;

private:
    CEraser* eraser_ = nullptr;
    NodeArrayPtr container_;
    std::unique_ptr<CArrayOfLong> positions_;
};

class CProcGleisSignalData final : public IProc {
public:
    // The function codes.
    static constexpr std::int32_t FuncRenum = 1;  // the n-th key id of the list becomes n (the sign kept)
    static constexpr std::int32_t FuncErase = 2;  // a key id of the list becomes 0

    // `ids`: key ids; for renumbering in the order of their new numbers (a
    // key id listed twice counts at its first place).
    void Init(const CArrayOfLong& ids, std::int32_t func);

    bool Start() override { return true; }
    // Changes the track's SignalData when its absolute value is in the list.
    // Answers False, which stops the walk, for an unknown function code.
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Finish() override { return true; }

private:
    // key id -> its first position in the list
    std::unordered_map<std::int32_t, std::int32_t> positions_;
    std::int32_t func_ = 0;
};

class CProcGleisClearKoll final : public IProc {
public:
    void Init(const CArrayOfLong& kollektorIds);

    bool Start() override { return true; }
    // A track whose collector (above 0) is in the list keeps none.
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Finish() override { return true; }

private:
    std::unordered_set<std::int32_t> ids_;
};

}  // namespace tavrik
