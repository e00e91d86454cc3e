#pragma once
// The simulator's registry values on a machine without a Windows registry: a
// small text file of our own with the same keys and typed values.
//
//   ; comment
//   [HKEY_CLASSES_ROOT\Software\Dravenholt\Morvex]
//   Directory=sz:/home/me/Vantrel
//   ResBase=sz:/home/me/Vantrel/Resourcen
//   SLD_HoeheMax=dword:20000
//
// Key and value names are matched without regard to case, as the registry does.
// The file is UTF-8. Text values are taken literally, up to the end of the
// line: there are no escapes (a folder "D:\0_Spiele" stays as it is). A value
// of any other type than sz or dword counts as "other", which the readers
// treat as absent.

#include "core/Services.h"

#include <filesystem>

namespace tavrik {

class RegistryFile final : public IRegistry {
public:
    explicit RegistryFile(std::filesystem::path path) : path_(std::move(path)) {}

    // $TAVRIK_REGISTRY_FILE, else $XDG_CONFIG_HOME/Tavrik/registry.ini, else
    // ~/.config/Tavrik/registry.ini.
    static std::filesystem::path DefaultPath();

    std::optional<RegValue> Query(RegRoot root, const std::string& subKey,
                                  const std::string& valueName) override;

private:
    std::filesystem::path path_;
};

#ifdef _WIN32
// The real registry; texts come as UTF-8.
class WindowsRegistry final : public IRegistry {
public:
    std::optional<RegValue> Query(RegRoot root, const std::string& subKey,
                                  const std::string& valueName) override;
};
#endif

// The registry of this machine, as the program uses it unless a test installs
// another: the Windows registry on Windows, the file at DefaultPath elsewhere.
IRegistry& SystemRegistry();

}  // namespace tavrik
