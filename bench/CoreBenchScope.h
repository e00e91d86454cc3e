#pragma once
// What a measurement on a headless window core sets up first: platform
// services that only collect (nothing is shown or printed) and the string
// pools, unless they exist already (then they stay as they are).
//
//   CoreBenchScope scope;
//   FormAnlageCore core;
//   if (!scope.Load(core, file)) return std::nullopt;

#include "bench/LayoutSession.h"
#include "core/Services.h"
#include "core/StringPack.h"
#include "layoutcore/FormAnlageCore.h"
#include "model/XmlIO.h"

#include <filesystem>

namespace tavrik::bench {

class CoreBenchScope {
public:
    CoreBenchScope() : ownPools_(!PoolsExist())
    {
        if (ownPools_) CreatePools();
    }
    ~CoreBenchScope()
    {
        if (ownPools_) ReleasePools();
    }
    CoreBenchScope(const CoreBenchScope&) = delete;
    CoreBenchScope& operator=(const CoreBenchScope&) = delete;

    // Reads the layout file into the core, an abort of an earlier reading
    // forgotten. False when it does not load or the load log holds an error.
    bool Load(FormAnlageCore& core, const std::filesystem::path& file)
    {
        LoadAborted() = false;
        return core.ReadLayoutFile(file).ok && !quiet.hasError;
    }

    CollectingServices quiet;

private:
    ScopedServices scope_{&quiet, nullptr, nullptr, nullptr, &quiet};
    bool ownPools_;
};

}  // namespace tavrik::bench
