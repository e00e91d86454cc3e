#pragma once
// Doubles of the platform services. A test creates a TestPlatform and every
// message box, setting, registry value, locale answer and load-log entry of
// that test goes to it.

#include "core/Services.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavrik::test {

class RecordingMessages final : public IMessageBoxes {
public:
    enum class Icon { Critical, Information, Question, None };
    struct Shown {
        Icon icon;
        std::string text;
    };
    void Critical(const std::string& text) override { shown.push_back({Icon::Critical, text}); }
    void Information(const std::string& text) override { shown.push_back({Icon::Information, text}); }
    // Answers from the script in order; No when the script is used up.
    bool Question(const std::string& text) override
    {
        shown.push_back({Icon::Question, text});
        if (answers.empty()) return false;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void Plain(const std::string& text) override { shown.push_back({Icon::None, text}); }
    void Beep() override { ++beeps; }

    // Every text shown, in order, each followed by "\n----\n".
    std::string Texts() const
    {
        std::string out;
        for (const Shown& m : shown) out += m.text + "\n----\n";
        return out;
    }

    std::vector<Shown> shown;
    std::deque<bool> answers;
    int beeps = 0;
};

class MemorySettingsStore final : public ISettingsStore {
public:
    std::optional<std::string> Get(const std::string& section, const std::string& key) override
    {
        auto it = values.find({section, key});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool Save(const std::string& section, const std::string& key, const std::string& value) override
    {
        if (failSaves) return false;
        values[{section, key}] = value;
        return true;
    }
    DeleteResult Delete(const std::string& section, const std::string& key) override
    {
        if (failDeletes) return DeleteResult::Failed;
        return values.erase({section, key}) ? DeleteResult::Deleted : DeleteResult::Missing;
    }

    std::map<std::pair<std::string, std::string>, std::string> values;
    bool failDeletes = false;
    bool failSaves = false;  // a store that cannot be written
};

class FakeRegistry final : public IRegistry {
public:
    std::optional<RegValue> Query(RegRoot root, const std::string& subKey, const std::string& valueName) override
    {
        auto it = values.find(subKey + "|" + valueName);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void SetText(const std::string& subKey, const std::string& name, const std::string& text)
    {
        values[subKey + "|" + name] = RegValue{RegValue::Kind::Text, text, 0};
    }
    void SetDword(const std::string& subKey, const std::string& name, std::uint32_t v)
    {
        values[subKey + "|" + name] = RegValue{RegValue::Kind::Dword, {}, v};
    }
    std::map<std::string, RegValue> values;
};

class FixedLocale final : public ILocale {
public:
    explicit FixedLocale(std::string decimal = ".", std::string group = ",")
        : decimal_(std::move(decimal)), group_(std::move(group)) {}
    std::string DecimalSeparator() override { return decimal_; }
    std::string GroupSeparator() override { return group_; }
    void Set(std::string decimal, std::string group)
    {
        decimal_ = std::move(decimal);
        group_ = std::move(group);
    }

private:
    std::string decimal_, group_;
};

class RecordingLoadLog final : public ILoadLog {
public:
    struct Entry {
        std::string msg;
        bool isError;
    };
    void ErrLog(const std::string& msg, bool isError) override { entries.push_back({msg, isError}); }
    bool HasError() const;
    std::vector<std::string> Errors() const;
    std::vector<std::string> Hints() const;
    std::string Text() const;  // every entry, one per line, for failure output

    std::vector<Entry> entries;
};

// All doubles, installed for the lifetime of the object.
class TestPlatform {
public:
    TestPlatform();
    RecordingMessages messages;
    MemorySettingsStore settings;
    FakeRegistry registry;
    FixedLocale locale;
    RecordingLoadLog loadLog;

private:
    ScopedServices scope_;
};

// Switches the C and C++ global locales for the lifetime of the object, to show
// that file numbers do not depend on them. Active() is False when the locale is
// not installed on this machine: use TAVRIK_GERMAN_LOCALE, which then skips the
// calling test visibly (a test that went on would prove nothing).
class ScopedCLocale {
public:
    explicit ScopedCLocale(const char* name);
    ~ScopedCLocale();
    bool Active() const { return active_; }

private:
    std::string savedC_;
    bool active_ = false;
};

}  // namespace tavrik::test

// In a test body: the German locale for the rest of the test, or the test is
// reported as skipped.
#define TAVRIK_GERMAN_LOCALE(var)                \
    ::tavrik::test::ScopedCLocale var("de_DE.UTF-8"); \
    if (!var.Active()) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed"
