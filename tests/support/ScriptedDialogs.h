#pragma once
// A double of the common dialogs: records every request and answers from a
// script (nullopt = the user cancelled; a used-up script cancels too).
// Install it with tavrik::ScopedCommonDialogs.

#include "app/CommonDialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tavrik::test {

class ScriptedDialogs final : public ICommonDialogs {
public:
    enum class Kind { Open, Save, Color, Folder };
    struct Request {
        Kind kind;
        std::string title;   // Open
        std::string folder;  // Open, Save: start folder; Folder: start
        std::string filter;  // Open, Save
        std::string suffix;  // Save
        std::string hint;    // Folder
        std::int32_t color = 0;
    };

    std::optional<std::string> OpenFile(const std::string& title, const std::string& folder,
                                        const std::string& filter) override
    {
        requests.push_back({Kind::Open, title, folder, filter, {}, {}, 0});
        return Next(files);
    }
    std::optional<std::string> SaveFile(const std::string& folder, const std::string& filter,
                                        const std::string& defaultSuffix) override
    {
        requests.push_back({Kind::Save, {}, folder, filter, defaultSuffix, {}, 0});
        return Next(files);
    }
    std::optional<std::int32_t> PickColor(std::int32_t color) override
    {
        requests.push_back({Kind::Color, {}, {}, {}, {}, {}, color});
        return Next(colors);
    }
    std::optional<std::string> PickFolder(const std::string& start, const std::string& hint) override
    {
        requests.push_back({Kind::Folder, {}, start, {}, {}, hint, 0});
        return Next(folders);
    }

    std::deque<std::optional<std::string>> files;    // answers of Open and Save
    std::deque<std::optional<std::int32_t>> colors;
    std::deque<std::optional<std::string>> folders;
    std::vector<Request> requests;

private:
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& script)
    {
        if (script.empty()) return std::nullopt;
        std::optional<T> answer = script.front();
        script.pop_front();
        return answer;
    }
};

}  // namespace tavrik::test
