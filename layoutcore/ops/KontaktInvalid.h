#pragma once
// CProcKontaktInvalid: the visitor that finds, after a layout was read, the
// signal and switch contacts (group 0) whose target no track and no signal
// entry publishes. Such a contact switches nothing in the simulator; the
// opening removes it with a note.
//
// It ends its chain: it hands nothing on, and a next visitor given to it is
// dropped when a walk starts. Contacts aimed at 0 or below (no target) and
// contacts of every other group are never found.

#include "core/Containers.h"
#include "model/Proc.h"

#include <cstdint>

namespace tavrik {

class CProcKontaktInvalid final : public IProc {
public:
    // The registered targets, and the array that receives each contact found.
    void Init(const CSet& used, CArrayOfNodes& found) noexcept
    {
        used_ = &used;
        found_ = &found;
    }

    bool Start() override;
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Finish() override { return true; }

private:
    const CSet* used_ = nullptr;
    CArrayOfNodes* found_ = nullptr;
};

}  // namespace tavrik
