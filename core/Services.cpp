/*
 * Supplies the process-wide platform services. The defaults print messages to standard error, keep
 * settings in memory only, take separators from the environment's locale, and use SystemRegistry.
 * Services hands out one mutable copy of these defaults. ScopedServices replaces chosen members of
 * that copy and puts the whole previous set back when it ends.
 */
#include "core/Services.h"

#include "core/Encoding.h"
#include "core/RegistryFile.h"

#include <iostream>
#include <locale>
#include <map>
#include <memory>
#include <stdexcept>

namespace tavrik {

namespace {

class StderrMessages final : public IMessageBoxes {
public:
    void Critical(const std::string& text) override { std::cerr << "Tavrik (Fehler): " << text << '\n'; }
    void Information(const std::string& text) override { std::cerr << "Tavrik: " << text << '\n'; }
    // Answers no without waiting for input, so under the defaults a confirmation is always
    // declined.
    bool Question(const std::string& text) override
    {
        std::cerr << "Tavrik (Frage, Nein angenommen): " << text << '\n';
        return false;
    }
    void Plain(const std::string& text) override { std::cerr << "Tavrik: " << text << '\n'; }
    void Beep() override {}
};

// Settings last only as long as the process, and Save cannot fail.
class MemorySettings final : public ISettingsStore {
public:
    std::optional<std::string> Get(const std::string& section, const std::string& key) override
    {
        auto it = values_.find({section, key});
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    bool Save(const std::string& section, const std::string& key, const std::string& value) override
    {
        values_[{section, key}] = value;
        return true;
    }
    DeleteResult Delete(const std::string& section, const std::string& key) override
    {
        return values_.erase({section, key}) ? DeleteResult::Deleted : DeleteResult::Missing;
    }

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

class StdLocale final : public ILocale {
public:
    std::string DecimalSeparator() override
    {
        try {
            // The locale named by the environment is looked up again on each call.
            return std::string(1, std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point());
        } catch (const std::runtime_error&) {  // the environment names no locale this system has
            return {};
        }
    }
    std::string GroupSeparator() override
    {
        try {
            return std::string(1, std::use_facet<std::numpunct<char>>(std::locale("")).thousands_sep());
        } catch (const std::runtime_error&) {  // the environment names no locale this system has
            return {};
        }
    }
};

class StderrLoadLog final : public ILoadLog {
public:
    void ErrLog(const std::string& msg, bool isError) override
    {
        std::cerr << (isError ? "Fehler: " : "Hinweis: ") << msg << '\n';
    }
};

// The pointers in the set refer to function-local statics that live until the process ends.
PlatformServices& Defaults()
{
    static StderrMessages messages;
    static MemorySettings settings;
    static StdLocale locale;
    static StderrLoadLog loadLog;
    static PlatformServices s{&messages, &settings, &SystemRegistry(), &locale, &loadLog};
    return s;
}

}  // namespace

PlatformServices& Services()
{
    // A copy of the defaults: scopes edit this copy, and the defaults themselves stay untouched
    // for restoring.
    static PlatformServices current = Defaults();
    return current;
}

// The copy is taken before any change. A null argument keeps whatever that member currently holds,
// including an outer scope's replacement.
ScopedServices::ScopedServices(IMessageBoxes* messages, ISettingsStore* settings, IRegistry* registry,
                               ILocale* locale, ILoadLog* loadLog)
    : saved_(Services())
{
    PlatformServices& s = Services();
    if (messages) s.messages = messages;
    if (settings) s.settings = settings;
    if (registry) s.registry = registry;
    if (locale) s.locale = locale;
    if (loadLog) s.loadLog = loadLog;
}

// The whole set is restored, so anything changed directly through Services() during the scope is
// undone too.
ScopedServices::~ScopedServices() { Services() = saved_; }

std::string SepDecimal()
{
    std::string sep = Services().locale->DecimalSeparator();
    // Without a locale answer the separator is a space. A longer answer is cut to its leading
    // character.
    if (sep.empty()) return " ";
    // the first character of the answer (a whole UTF-8 character)
    return sep.substr(0, Utf8SequenceLength(static_cast<unsigned char>(sep[0])));
}

}  // namespace tavrik
