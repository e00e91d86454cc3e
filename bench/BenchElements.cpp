#include "bench/BenchElements.h"

#include "track/TrackElements.h"

namespace tavrik::bench {

void RegisterAllElementsForBench()
{
    RegisterTrackElements();
    // Every further layer of element classes registers here as it arrives
    // (scenery: RegisterSceneryElements() from "scenery/SceneryElements.h",
    // and link tavrik_scenery in bench/CMakeLists.txt).
}

}  // namespace tavrik::bench
