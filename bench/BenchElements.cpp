/*
 * Gives the benchmark tools every element class the program registers, through
 * RegisterElementClasses.
 */
#include "bench/BenchElements.h"

#include "scenery/SceneryElements.h"

namespace tavrik::bench {

void RegisterAllElementsForBench() { RegisterElementClasses(); }

}  // namespace tavrik::bench
