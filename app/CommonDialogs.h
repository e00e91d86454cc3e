#pragma once
// The common dialogs of the program: choosing a file to open or to save, a
// colour, a folder. Everything that asks the user for one of these goes
// through this interface, so that tests answer from a script
// (tests/support/ScriptedDialogs.h). No Qt types here.

#include <cstdint>
#include <optional>
#include <string>

namespace tavrik {

class ICommonDialogs {
public:
    virtual ~ICommonDialogs() = default;

    // Filters in Qt's form: "Text (*.x);;Text (*)". Paths are full paths of
    // this machine; nullopt means the user cancelled.

    // An existing file.
    virtual std::optional<std::string> OpenFile(const std::string& title, const std::string& folder,
                                                const std::string& filter) = 0;
    // A file to write; `defaultSuffix` (without point) is added to a name
    // without one; an existing file is written only after the user agreed.
    virtual std::optional<std::string> SaveFile(const std::string& folder, const std::string& filter,
                                                const std::string& defaultSuffix) = 0;
    // A colour, packed as red + 256 * green + 65536 * blue.
    virtual std::optional<std::int32_t> PickColor(std::int32_t color) = 0;
    // A folder, in the folder chooser starting at `start` (may be empty or
    // not exist) with the hint text above its lists.
    virtual std::optional<std::string> PickFolder(const std::string& start, const std::string& hint) = 0;
};

// The dialogs in force: the Qt dialogs unless a test installed others.
ICommonDialogs& CommonDialogs();

// Installs dialogs for the lifetime of the object, then restores the previous.
class ScopedCommonDialogs {
public:
    explicit ScopedCommonDialogs(ICommonDialogs& dialogs);
    ~ScopedCommonDialogs();
    ScopedCommonDialogs(const ScopedCommonDialogs&) = delete;
    ScopedCommonDialogs& operator=(const ScopedCommonDialogs&) = delete;

private:
    ICommonDialogs* saved_;
};

}  // namespace tavrik
