/*
 * Implements the visitor that gathers group-0 contacts whose target the set of used targets
 * reports free.
 */
#include "layoutcore/ops/KontaktInvalid.h"

#include "core/Errors.h"
#include "track/Kontakt.h"

namespace tavrik {

bool CProcKontaktInvalid::Start()
{
    // always the last of its chain
    SetNextProc(nullptr);
    return true;
}

bool CProcKontaktInvalid::Process(const NodePtr& node, std::int32_t /*containerIndex*/)
{
    // Init must run first; otherwise the walk throws ObjectNotSet.
    if (!used_ || !found_) throw TavrikError(err::ObjectNotSet);
    const auto* kontakt = dynamic_cast<const CNodeKontakt*>(node.get());
    // Any node that is not a contact stops the walk with TypeMismatch.
    if (!kontakt) throw TavrikError(err::TypeMismatch);
    const std::int32_t ziel = kontakt->KontaktZiel();
    if (kontakt->KontaktGruppe() == 0 && ziel > 0 && used_->isFree(ziel)) found_->Add(node);
    return true;
}

}  // namespace tavrik
