/*
 * Splits the load log's recorded entries into errors and hints by their isError flag, and
 * implements the locale switch. The switch saves the current C locale, installs the requested one
 * for both C and C++, and restores the C locale in its destructor.
 */
#include "tests/support/TestDoubles.h"

#include <clocale>
#include <locale>

namespace tavrik::test {

bool RecordingLoadLog::HasError() const
{
    for (const auto& e : entries)
        if (e.isError) return true;
    return false;
}

std::vector<std::string> RecordingLoadLog::Errors() const
{
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (e.isError) out.push_back(e.msg);
    return out;
}

std::vector<std::string> RecordingLoadLog::Hints() const
{
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (!e.isError) out.push_back(e.msg);
    return out;
}

std::string RecordingLoadLog::Text() const
{
    std::string out;
    for (const auto& e : entries) out += (e.isError ? "E: " : "H: ") + e.msg + "\n";
    return out;
}

TestPlatform::TestPlatform() : scope_(&messages, &settings, &registry, &locale, &loadLog) {}

ScopedCLocale::ScopedCLocale(const char* name)
{
    const char* cur = std::setlocale(LC_ALL, nullptr);
    savedC_ = cur ? cur : "C";
    // Only a successful setlocale marks the object active; if the C++ locale of that name cannot
    // be built, the exception is swallowed and the C locale still stays switched.
    if (std::setlocale(LC_ALL, name)) {
        active_ = true;
        try {
            std::locale::global(std::locale(name));
        } catch (...) {
        }
    }
}

ScopedCLocale::~ScopedCLocale()
{
    std::setlocale(LC_ALL, savedC_.c_str());
    try {
        std::locale::global(std::locale::classic());
    } catch (...) {
    }
}

}  // namespace tavrik::test
