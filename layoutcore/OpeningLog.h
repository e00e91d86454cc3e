#pragma once
// The load log of one opening of a layout, as the opening drives it: it is
// the load-log service (ILoadLog) while the layout is read and checked, it is
// shown with the layout's path as soon as the opening starts, the opening
// asks it at the end whether it holds an error or anything at all, and shows
// it once more in its final state when it does.
//
// In the program it is the load-log dialog app/FParseLog, which the layout
// window wraps (layoutwindow/FAnlageOpen.cpp); without a window (tests, the
// benchmark, the fuzzer) a CollectingLoadLog keeps the entries.

#include "core/Services.h"

#include <string>
#include <vector>

namespace tavrik {

class IOpeningLog : public ILoadLog {
public:
    // The opening starts: the log shows the layout's path, without blocking,
    // and is painted.
    virtual void Show(const std::string& path) {}
    // An error was logged: the layout is not opened.
    virtual bool HasError() const = 0;
    // Anything was logged.
    virtual bool HasEntries() const = 0;
    // The reading and the checks are done and something was logged: the log
    // in its final state, shown until the user closes it.
    virtual void ShowFinal() {}
};

// A log that only keeps what it is told. Making one clears the abort flag of
// the reading, as every new load log does.
class CollectingLoadLog final : public IOpeningLog {
public:
    struct Entry {
        std::string msg;
        bool isError = false;
        bool operator==(const Entry&) const = default;
    };

    CollectingLoadLog();
    void ErrLog(const std::string& msg, bool isError) override;
    bool HasError() const override { return hasError_; }
    bool HasEntries() const override { return !entries_.empty(); }
    const std::vector<Entry>& Entries() const noexcept { return entries_; }

private:
    std::vector<Entry> entries_;
    bool hasError_ = false;
};

}  // namespace tavrik
