#include "track/TrackElements.h"

#include "model/ElementFactory.h"
#include "track/Frames.h"

namespace tavrik {

namespace {
template <typename T>
NodeCreator Make()
{
    return [](std::string_view) -> NodePtr { return std::make_shared<T>(); };
}
}  // namespace

void RegisterTrackElements()
{
    ElementFactory::Register("Vektor", Make<CNodeVektor>());
    ElementFactory::Register("Dreibein", Make<CNodeDreibein>());
}

}  // namespace tavrik
