/*
 * Implements the counting visitors of the signal and contact deletion tools and the lookup of a
 * signal's model file. CProcSignalCount counts each signal entry under the key that the string
 * pack returns for its name, and CProcKontaktCount counts contacts by group. IsPlainSignalName
 * decides whether a name may become a file name, and SignalModelFile and SignalModelInstalled rely
 * on that.
 */
#include "layoutcore/ops/SignalKontaktProcs.h"

#include "core/Files.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"

namespace tavrik {

bool CProcSignalCount::Process(const NodePtr& node, std::int32_t)
{
    const auto& meldung = node_cast<CNodeMeldung>(*node);
    signalCount_.Add(signals_.PutString(meldung.SignalName()), 1);
    return true;
}

bool CProcKontaktCount::Process(const NodePtr& node, std::int32_t)
{
    const auto& kontakt = node_cast<CNodeKontakt>(*node);
    contactCount_.Add(kontakt.KontaktGruppe(), 1);
    return true;
}

std::int64_t CountTotal(const CEntryCounter& counter) noexcept
{
    std::int64_t total = 0;
    // Counter positions run from 1 to Count inclusive, and the sum is kept in 64 bits.
    for (std::int32_t pos = 1; pos <= counter.Count(); ++pos) total += counter.Counter(pos);
    return total;
}

bool IsPlainSignalName(std::string_view name) noexcept
{
    // Refuses names that could leave the signal directory or act as wildcards: ".", any "..",
    // either slash, '*', '?' and control characters.
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == '*' || c == '?') return false;
    }
    return true;
}

std::filesystem::path SignalModelDir(const std::string& resBase)
{
    if (resBase.empty()) return {};
    const std::filesystem::path dir = std::filesystem::path(resBase) / "Signale" / "Signale";
    // A missing directory gives an empty path, which SignalModelFile turns into an empty result.
    if (!DirExists(dir)) return {};
    return dir;
}

std::filesystem::path SignalModelFile(const std::filesystem::path& signalDir, std::string_view name)
{
    if (signalDir.empty() || !IsPlainSignalName(name)) return {};
    return signalDir / (std::string(name) + ".gsb");
}

bool SignalModelInstalled(const std::filesystem::path& signalDir, std::string_view name)
{
    const std::filesystem::path file = SignalModelFile(signalDir, name);
    // An empty path stands for a missing directory or a refused name, and then no file is looked
    // for.
    return !file.empty() && FileExists(file);
}

}  // namespace tavrik
