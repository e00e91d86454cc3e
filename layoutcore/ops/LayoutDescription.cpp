/*
 * Reads and writes the description through the document's Beschreibung element, checking each time
 * that the element exists.
 */
#include "layoutcore/ops/LayoutDescription.h"

#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/ops/EditHost.h"

namespace tavrik {

bool HasDescription(const CLayoutDocument& doc) { return doc.AnlageDoc() && doc.AnlageDoc()->Beschreibung(); }

std::string Description(const CLayoutDocument& doc)
{
    return HasDescription(doc) ? doc.AnlageDoc()->Beschreibung()->Text() : std::string();
}

void SetDescription(CLayoutDocument& doc, IEditHost& host, std::string text)
{
    // Without the element nothing is created, and the layout is not marked changed.
    if (!HasDescription(doc)) return;
    doc.AnlageDoc()->Beschreibung()->SetText(std::move(text));
    host.MarkLayoutChanged();
}

}  // namespace tavrik
