// The window's part of the layout description: the text of the document's
// "Beschreibung" element.
#include "layoutcore/FormAnlageCore.h"

namespace tavrik {

bool FormAnlageCore::HasDescription() const { return AnlageDoc() && AnlageDoc()->Beschreibung(); }

std::string FormAnlageCore::Description() const
{
    return HasDescription() ? AnlageDoc()->Beschreibung()->Text() : std::string();
}

void FormAnlageCore::SetDescription(std::string text)
{
    if (!HasDescription()) return;
    AnlageDoc()->Beschreibung()->SetText(std::move(text));
    Changed(true);
}

}  // namespace tavrik
