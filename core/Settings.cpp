/*
 * Thin wrappers send the program's settings through Services().settings and the simulator's values
 * through Services().registry, so whichever store is installed answers. ReadStartupEnvironment
 * fills the one StartupEnvironment that Startup() hands out. DefaultAnlagenPath, GetAnlagenPath
 * and ResourcePakExists read that environment. Until ReadStartupEnvironment has run, gbNoResBase
 * keeps its default true, so these answer an empty folder and false.
 */
#include "core/Settings.h"

#include "core/Errors.h"
#include "core/Files.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/Services.h"

#include <algorithm>

namespace tavrik {

bool SaveReg(const std::string& section, const std::string& key, const std::string& value)
{
    return Services().settings->Save(section, key, value);
}

std::string GetReg(const std::string& section, const std::string& key, const std::string& def)
{
    auto v = Services().settings->Get(section, key);
    // A stored value wins even when it is empty; def answers only for a missing entry.
    return v ? *v : def;
}

std::int32_t GetRegLong(const std::string& section, const std::string& key, std::int32_t def)
{
    // The marker tells a missing entry apart from a stored one, so def comes back as it is instead
    // of passing through ValLong.
    static const std::string kNoEntry = "##NoEntry##";
    std::string text = GetReg(section, key, kNoEntry);
    if (text == kNoEntry) return def;
    return ValLong(text);
}

bool DeleteReg(const std::string& section, const std::string& key)
{
    // Missing counts as success because the entry is gone either way; only Failed is reported.
    if (Services().settings->Delete(section, key) != ISettingsStore::DeleteResult::Failed) return true;
    ReportError("DeleteReg", err::PathFileAccess, "Die Einstellung konnte nicht gelöscht werden");
    return false;
}

std::string GetAnlagenPath()
{
    if (auto v = Services().settings->Get("Settings", "PathAnlagen")) return *v;
    return DefaultAnlagenPath();
}

std::string DefaultAnlagenPath()
{
    if (Startup().gbNoResBase || Startup().gtResBase.empty()) return {};
    return (std::filesystem::path(Startup().gtResBase) / "Anlagen").string();
}

std::optional<std::string> ReadRegString(const std::string& subKey, const std::string& valueName)
{
    auto v = Services().registry->Query(RegRoot::ClassesRoot, subKey, valueName);
    if (!v || v->kind != RegValue::Kind::Text) return std::nullopt;
    std::string text = v->text;
    // Everything from the first NUL on is cut, so a stored "abc" followed by a NUL reads as "abc".
    if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

std::int32_t ReadRegDword(const std::string& subKey, const std::string& valueName)
{
    auto v = Services().registry->Query(RegRoot::ClassesRoot, subKey, valueName);
    // A missing value, or a value of another kind, reads as 0.
    if (!v || v->kind != RegValue::Kind::Dword) return 0;
    return static_cast<std::int32_t>(v->dword);
}

StartupEnvironment& Startup()
{
    static StartupEnvironment env;
    return env;
}

void ReadStartupEnvironment()
{
    StartupEnvironment& env = Startup();
    env.gtDirectory = ReadRegString(kSimulatorRegKey, "Directory").value_or("");
    env.gtResBase = ReadRegString(kSimulatorRegKey, "ResBase").value_or("");
    // The upper height limit is at least 10000: a missing value (read as 0) gives 10000, and a
    // stored 25000 gives 25000.
    env.glHoeheMax = std::max<std::int32_t>(ReadRegDword(kSimulatorRegKey, "SLD_HoeheMax"), 10000);
    env.glHoeheMin = -10000;
    env.gbNoResBase = env.gtResBase.empty();
    // This is checked only when a resource folder exists, so without one gbNoGleisstile stays
    // false.
    env.gbNoGleisstile =
        !env.gbNoResBase && !DirExists(std::filesystem::path(env.gtResBase) / "Gleisstile");
}

bool ResourcePakExists()
{
    // no installation folder: no pack (the current folder is not the simulator's)
    if (Startup().gbNoResBase || Startup().gtDirectory.empty()) return false;
    return FileExists(std::filesystem::path(Startup().gtDirectory) / "RESOURCEN.PAK");
}

}  // namespace tavrik
