/*
 * Links neighbouring visitors of a list into one chain, skipping null entries.
 */
#include "model/Proc.h"

namespace tavrik {

void ChainProcs(const std::vector<std::shared_ptr<IProc>>& procs)
{
    for (std::size_t i = 0; i + 1 < procs.size(); ++i)
        if (procs[i]) procs[i]->SetNextProc(procs[i + 1]);
}

}  // namespace tavrik
