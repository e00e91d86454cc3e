#pragma once
// The common dialogs over Qt: QFileDialog, QColorDialog and the program's own
// folder chooser FDirPicker, modal over the active window.

#include "app/CommonDialogs.h"

namespace tavrik {

class QtCommonDialogs final : public ICommonDialogs {
public:
    std::optional<std::string> OpenFile(const std::string& title, const std::string& folder,
                                        const std::string& filter) override;
    std::optional<std::string> SaveFile(const std::string& folder, const std::string& filter,
                                        const std::string& defaultSuffix) override;
    std::optional<std::int32_t> PickColor(std::int32_t color) override;
    std::optional<std::string> PickFolder(const std::string& start, const std::string& hint) override;
};

}  // namespace tavrik
