/*
 * Registers the track element classes by name with the element factory. Each name gets a creator
 * that the factory calls with the name of the parent element. Creators made by Make ignore that
 * name, and those made by MakeBelow return nullptr unless the name matches.
 */
#include "track/TrackElements.h"

#include "model/ElementFactory.h"
#include "track/CurveParams.h"
#include "track/Frames.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Gleisverbindung.h"
#include "track/Kollektor.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"

namespace tavrik {

namespace {
template <typename T>
NodeCreator Make()
{
    // The parent name is ignored, so the class is created under any parent.
    return [](std::string_view) -> NodePtr { return std::make_shared<T>(); };
}

// The class only directly below an element of the name `parent`; elsewhere
// the element passes through unchanged.
template <typename T>
NodeCreator MakeBelow(std::string_view parent)
{
    return [parent](std::string_view parentName) -> NodePtr {
        // For example, "Kontakt" directly below "Gleissystem" yields nullptr here, and the element
        // stays a pass-through element.
        if (parentName != parent) return nullptr;
        return std::make_shared<T>();
    };
}
}  // namespace

void RegisterTrackElements()
{
    ElementFactory::Register("Vektor", Make<CNodeVektor>());
    ElementFactory::Register("Dreibein", Make<CNodeDreibein>());
    ElementFactory::Register("Gleissystem", Make<CNodeGleisSys>());
    ElementFactory::Register("Kollektor", Make<CNodeKollektor>());
    // Tracks and connections need "Gleissystem" as their parent, and the four classes after them
    // need "Gleis".
    ElementFactory::Register("Gleis", MakeBelow<CNodeGleis>("Gleissystem"));
    ElementFactory::Register("Gleisverbindung", MakeBelow<CNodeGleisverbindung>("Gleissystem"));
    ElementFactory::Register("Charakteristik", MakeBelow<CNodeCharakteristik>("Gleis"));
    ElementFactory::Register("Anfangsfuehrungsverdrehung", MakeBelow<CNodeAnfFuehrVerdrehung>("Gleis"));
    ElementFactory::Register("Kontakt", MakeBelow<CNodeKontakt>("Gleis"));
    ElementFactory::Register("Meldung", MakeBelow<CNodeMeldung>("Gleis"));
}

}  // namespace tavrik
