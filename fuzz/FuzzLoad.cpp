// Loads arbitrary bytes as a layout; what loads is saved, and the saved file
// must load again and save to the same bytes. Any crash, hang, leak or
// sanitizer report is a finding. Messages and load-log lines are collected by
// the session, not printed, so that the fuzzer's output stays readable.
#include "bench/BenchElements.h"
#include "bench/LayoutSession.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tavrik::bench::RegisterAllElementsForBench();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using tavrik::bench::LayoutSession;
    std::string first;
    {
        LayoutSession session;
        if (!session.Load(std::string(reinterpret_cast<const char*>(data), size))) return 0;
        if (!session.Save(first)) return 0;
    }
    std::string second;
    {
        LayoutSession session;
        // a file that the program wrote must load again, unchanged
        if (!session.Load(first)) __builtin_trap();
        if (!session.Save(second)) __builtin_trap();
    }
    if (first != second) __builtin_trap();
    return 0;
}
