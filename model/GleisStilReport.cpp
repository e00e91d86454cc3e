/*
 * Collects the track-style problems as text lines. Each problem adds its lines and then a
 * separator of sixty equals signs, and adding that separator is what marks that a problem exists.
 * The clipboard text puts the title and the folder before the lines.
 */
#include "model/GleisStilReport.h"

#include "core/FormatMsg.h"

namespace tavrik {

void CGleisStilReport::AddSeparator()
{
    lines_.emplace_back(60, '=');
    // Set here, so any call to Register or RegisterInvalidID makes Duplicates() True.
    duplicates_ = true;
}

void CGleisStilReport::Register(std::int32_t id, const std::string& name1, const std::string& system1,
                                const std::string& name2, const std::string& system2)
{
    lines_.push_back(FormatMsg("ID_CODE: %1", {id}));
    lines_.push_back(FormatMsg("%t%1 (%2)", {name1, system1}));
    lines_.push_back(FormatMsg("%t%1 (%2)", {name2, system2}));
    AddSeparator();
}

void CGleisStilReport::RegisterInvalidID(const std::string& idText, const std::string& name,
                                         const std::string& system)
{
    // An empty id text gives the "missing" wording; any other text is quoted between > and <.
    lines_.push_back(idText.empty() ? std::string("Fehlender ID_CODE in")
                                    : FormatMsg("Ungültiger ID_CODE >%1< in", {idText}));
    lines_.push_back(FormatMsg("%t%1 (%2)", {name, system}));
    AddSeparator();
}

std::string CGleisStilReport::ClipboardText() const
{
    std::string text = FormatMsg("%1%m%2%n%3%n", {kTitle, kDirCaption, dir_});
    for (const std::string& line : lines_) {
        // Every line is preceded by a CR LF break.
        text += "\r\n";
        text += line;
    }
    return text;
}

}  // namespace tavrik
