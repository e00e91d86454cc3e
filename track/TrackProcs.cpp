/*
 * Each visitor casts its node to the container class and hands that container's sub-nodes of one
 * class to the next visitor in its chain.
 */
#include "track/TrackProcs.h"

#include "core/Errors.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"

namespace tavrik {

namespace {
IProc& Next(const IProc& proc)
{
    // A visitor with no next one throws instead of walking.
    if (!proc.NextProc()) throw TavrikError(err::ObjectNotSet);
    return *proc.NextProc();
}
}  // namespace

bool CProcGleise::Process(const NodePtr& node, std::int32_t)
{
    auto sys = node_cast<CNodeGleisSys>(node);
    // The third argument is false here and true below; per the header, tracks get index 0 and
    // contacts and entries get their positions.
    return WalkArray<CNodeGleis>(sys->SubNodes(), Next(*this), false);
}

bool CProcKontakte::Process(const NodePtr& node, std::int32_t)
{
    auto track = node_cast<CNodeGleis>(node);
    return WalkArray<CNodeKontakt>(track->SubNodes(), Next(*this), true);
}

bool CProcMeldungen::Process(const NodePtr& node, std::int32_t)
{
    auto track = node_cast<CNodeGleis>(node);
    return WalkArray<CNodeMeldung>(track->SubNodes(), Next(*this), true);
}

}  // namespace tavrik
