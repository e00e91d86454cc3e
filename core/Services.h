#pragma once
// The platform interfaces that the lower layers call: message boxes, the
// settings store, the simulator's registry values, the user's locale and the
// load log. The model never talks to Qt or to the OS for these; the program
// installs real implementations at start-up (platform/), tests install doubles
// (tests/support/). Until something is installed, harmless defaults answer.

#include <cstdint>
#include <optional>
#include <string>

namespace tavrik {

// Modal message boxes, captioned with the program title. Texts may hold CR LF
// line breaks; implementations turn them into line breaks only when showing.
class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    virtual void Critical(const std::string& text) = 0;
    virtual void Information(const std::string& text) = 0;
    virtual bool Question(const std::string& text) = 0;  // Yes = true
    virtual void Plain(const std::string& text) = 0;     // OK only, no icon
    virtual void Beep() = 0;                              // a key that a field refuses
};

// The program's own per-user settings: text values by section and key.
class ISettingsStore {
public:
    enum class DeleteResult { Deleted, Missing, Failed };
    virtual ~ISettingsStore() = default;
    virtual std::optional<std::string> Get(const std::string& section, const std::string& key) = 0;
    // False when the value could not be written (the store is read-only, the
    // disk is full): the caller must not go on as if it were stored.
    virtual bool Save(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual DeleteResult Delete(const std::string& section, const std::string& key) = 0;
};

enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine };

// One typed value of the simulator's registry key.
struct RegValue {
    enum class Kind { Text, Dword, Other };
    Kind kind = Kind::Other;
    std::string text;          // Kind::Text, as stored (may hold a NUL)
    std::uint32_t dword = 0;   // Kind::Dword
};

// Read-only access to registry values; absent when the key or value is missing.
class IRegistry {
public:
    virtual ~IRegistry() = default;
    virtual std::optional<RegValue> Query(RegRoot root, const std::string& subKey,
                                          const std::string& valueName) = 0;
};

class ILocale {
public:
    virtual ~ILocale() = default;
    // The user's decimal separator; empty when the locale gives none.
    virtual std::string DecimalSeparator() = 0;
    virtual std::string GroupSeparator() = 0;
};

// The load log of the layout being opened: errors keep the layout from being
// opened, notes only inform.
class ILoadLog {
public:
    virtual ~ILoadLog() = default;
    virtual void ErrLog(const std::string& msg, bool isError) = 0;
};

// The services in force. Pointers are never null: defaults stand in.
struct PlatformServices {
    IMessageBoxes* messages;
    ISettingsStore* settings;
    IRegistry* registry;
    ILocale* locale;
    ILoadLog* loadLog;
};

PlatformServices& Services();

// Installs services for the lifetime of the object and restores the previous
// ones afterwards. A null pointer keeps the service in force.
class ScopedServices {
public:
    ScopedServices(IMessageBoxes* messages, ISettingsStore* settings, IRegistry* registry,
                   ILocale* locale, ILoadLog* loadLog);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    PlatformServices saved_;
};

// Shorthand used everywhere: the user's decimal separator (a blank when the
// locale gives none).
std::string SepDecimal();

}  // namespace tavrik
