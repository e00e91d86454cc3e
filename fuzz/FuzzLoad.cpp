// Opens arbitrary bytes as the layout window opens a file
// (FormAnlageCore::InitFromBytes: reading, repairs and checks after loading);
// what opens is written as the window's save writes it, and the saved file
// must open again and give the same bytes. Any crash, hang, leak or
// sanitizer report is a finding. Messages and load-log lines are collected,
// not printed, so that the fuzzer's output stays readable.
#include "bench/BenchElements.h"
#include "bench/CoreBenchScope.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/OpeningLog.h"
#include "model/XmlIO.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// A name in a folder that does not exist: the opening finds no bitmaps
// beside it and touches no file.
const std::string& LayoutPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("tavrik-fuzz-" + std::to_string(getpid()) + "-none") / "fuzz.anl3")
            .string();
    return path;
}

// The bytes the window's save would write of `input` opened; False when it
// does not open or cannot be written.
bool OpenAndWrite(std::string input, std::string& saved)
{
    tavrik::bench::CoreBenchScope scope;
    tavrik::FormAnlageCore core;
    tavrik::CollectingLoadLog log;
    if (!core.InitFromBytes(LayoutPath(), std::move(input), log) || log.HasError() || !core.AnlageDoc()) return false;
    return tavrik::WriteAnlage(*core.AnlageDoc(), saved);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tavrik::bench::RegisterAllElementsForBench();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string first;
    if (!OpenAndWrite(std::string(reinterpret_cast<const char*>(data), size), first)) return 0;
    // a file that the program wrote must open again, unchanged
    std::string second;
    if (!OpenAndWrite(first, second)) __builtin_trap();
    if (first != second) __builtin_trap();
    return 0;
}
