#pragma once
// Renumbering the key ids of signals and switches. Signal entries ("Meldung")
// and switch tracks share one space of key ids ("Key_Id"); contacts (the low
// 16 bits of their "SignalData"), tracks ("SignalData", the sign kept) and the
// timetable's entries refer to them.
//
// CKeyIdList is the renumbering list: the old key ids in the order of their
// first appearance, each once; an old id's new number is its position + 1.
// A hash beside the ordered list keeps AddUnique and Find O(1), so that a
// layout with tens of thousands of key ids is renumbered in linear time.
//
// The visitors end a chain behind CProcGleise (and CProcMeldungen or
// CProcKontakte). Each runs in one of two passes: Collect only reads (it
// builds the list, or finds what a change would need), Apply changes the
// holders. A renumbering collects everything first, checks, and only then
// applies, so that a refusal leaves the layout as it was.

#include "core/GrowableArray.h"
#include "model/Proc.h"

#include <cstdint>
#include <unordered_map>

namespace tavrik {

class CKeyIdList {
public:
    CKeyIdList();

    // The position of the old id, appended when it is new.
    std::int32_t AddUnique(std::int32_t oldId);
    // The position of the old id; CArrayOfLong::NoIndex when it is not listed.
    std::int32_t Find(std::int32_t oldId) const;
    std::int32_t Count() const noexcept { return ids_.Count(); }
    // The old ids in the order of their new numbers.
    const CArrayOfLong& Ids() const noexcept { return ids_; }

private:
    CArrayOfLong ids_;
    std::unordered_map<std::int32_t, std::int32_t> positions_;
};

enum class KeyIdPass { Collect, Apply };

// Signal entries and switch tracks: a key id above 0 is added to the list
// (Collect) or becomes its new number (Apply); other nodes are passed over.
class CProcRenumKeyId final : public IProc {
public:
    void Init(CKeyIdList& list, KeyIdPass pass = KeyIdPass::Apply);

    bool Start() override { return true; }
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Finish() override { return true; }

private:
    CKeyIdList* list_ = nullptr;
    KeyIdPass pass_ = KeyIdPass::Apply;
};

// Contacts of every kind: a key-id part above 0 that the list holds becomes
// its new number; the value part stays. A contact holds 16 bits of key id:
// Collect notes the highest new number above 65535 that a contact would need
// (Apply would fail on it).
class CProcKontaktKeyId final : public IProc {
public:
    static constexpr std::int32_t kMaxKeyId = 65535;

    void Init(const CKeyIdList& list, KeyIdPass pass = KeyIdPass::Apply);

    bool Start() override { return true; }
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Finish() override { return true; }

    // The highest new number above kMaxKeyId met; 0 when none.
    std::int32_t Overflow() const noexcept { return overflow_; }

private:
    const CKeyIdList* list_ = nullptr;
    KeyIdPass pass_ = KeyIdPass::Apply;
    std::int32_t overflow_ = 0;
};

}  // namespace tavrik
