#pragma once
// The counting visitors of the signal and contact deletion tools, and the
// look-up of a signal's model file in the simulator's resources.
//
// Both tools count the signal entries or contacts of the selected tracks when
// their dialog opens and after every deletion:
//   signals   names interned in a CStringPack, counted in a CEntryCounter
//             keyed by the name's pool index; a new name gets pool index n+1
//             and counter position n+1, so a name's index is also its
//             position in the counter
//   contacts  a CEntryCounter keyed by contact group (1 for the vehicle
//             contact types 1..7, the type itself for the others)
// Run them behind CProcMeldungen / CProcKontakte over CForAll::GleiseSelected;
// they are the last visitor of their chain.

#include "core/Containers.h"
#include "core/StringPack.h"
#include "model/Proc.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavrik {

// Counts each signal entry under its name.
class CProcSignalCount final : public IProc {
public:
    CProcSignalCount(CStringPack& names, CEntryCounter& signalCount) noexcept
        : signals_(names), signalCount_(signalCount) {}
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Start() override { return true; }
    bool Finish() override { return true; }

private:
    CStringPack& signals_;
    CEntryCounter& signalCount_;
};

// Counts each contact under its contact group.
class CProcKontaktCount final : public IProc {
public:
    explicit CProcKontaktCount(CEntryCounter& contactCount) noexcept : contactCount_(contactCount) {}
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Start() override { return true; }
    bool Finish() override { return true; }

private:
    CEntryCounter& contactCount_;
};

// The sum of all counts of a counter.
std::int64_t CountTotal(const CEntryCounter& counter) noexcept;

// Whether a signal name may become a file name: not empty, no path
// separator, no "..", no wildcard ('*', '?': the file look-up would take
// them as patterns) and no control character. Names from a layout file are
// the file's text; none of them may lead the look-up elsewhere.
bool IsPlainSignalName(std::string_view name) noexcept;

// The simulator's folder of signal models below the resource folder
// ("Signale/Signale", found without regard to case); empty when the resource
// folder is unknown or has no such folder.
std::filesystem::path SignalModelDir(const std::string& resBase);

// The model file "<name>.gsb" of a signal in that folder; empty when the
// folder is empty or the name is no plain name.
std::filesystem::path SignalModelFile(const std::filesystem::path& signalDir, std::string_view name);

// Whether the signal's model is installed: its model file exists (without
// regard to case). An empty path is never installed.
bool SignalModelInstalled(const std::filesystem::path& signalDir, std::string_view name);

}  // namespace tavrik
