#pragma once
// Registers every element class that the program has with the element factory,
// so that measurements, round-trip tests and the fuzzer see the whole model.
namespace tavrik::bench {
void RegisterAllElementsForBench();
}
