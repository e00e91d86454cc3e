#pragma once
// The program's own settings (per user, under the program title) and the
// values that start-up reads from the simulator's installation.

#include <cstdint>
#include <optional>
#include <string>

namespace tavrik {

// False when the store could not write the value.
bool SaveReg(const std::string& section, const std::string& key, const std::string& value);
std::string GetReg(const std::string& section, const std::string& key, const std::string& def);
// The stored text's leading number ("." as decimal point), halves to even;
// `def` when the entry is missing. Values beyond 32 bits are clamped.
std::int32_t GetRegLong(const std::string& section, const std::string& key, std::int32_t def);
// A missing entry is silent; any other failure goes to the error report and
// answers False.
bool DeleteReg(const std::string& section, const std::string& key);

// The folder in which the layout file dialogs start.
std::string GetAnlagenPath();
std::string DefaultAnlagenPath();

// The simulator's registry values (read only).
std::optional<std::string> ReadRegString(const std::string& subKey, const std::string& valueName);
std::int32_t ReadRegDword(const std::string& subKey, const std::string& valueName);

inline constexpr const char* kSimulatorRegKey = "Software\\Dravenholt\\Morvex";

// What start-up found of the simulator's installation. Set once before any
// layout is opened, read afterwards. Folders are paths of this machine.
struct StartupEnvironment {
    std::string gtDirectory;      // installation folder ("Directory"), empty when absent
    std::string gtResBase;        // resource folder ("ResBase"), empty when absent
    std::int32_t glHoeheMax = 10000;
    std::int32_t glHoeheMin = -10000;
    bool gbNoResBase = true;      // no resource folder was found
    bool gbNoGleisstile = false;  // a resource folder without a "Gleisstile" folder
};

StartupEnvironment& Startup();

// Reads the registry values into Startup() and sets the two flags.
void ReadStartupEnvironment();

// True when the simulator's resources are still packed ("RESOURCEN.PAK" in
// the installation folder); False without a resource folder or without an
// installation folder.
bool ResourcePakExists();

}  // namespace tavrik
