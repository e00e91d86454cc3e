/*
 * Maps each scenery element name to a creator of its node class, grouped as layout data,
 * immovables and goods, traffic, cameras and settings. RegisterElementClasses registers the track
 * elements first, then these. Each creator ignores the parent element's name, except the one for
 * "Gleisort".
 */
#include "scenery/SceneryElements.h"

#include "track/TrackElements.h"

#include "model/ElementFactory.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "scenery/Kameras.h"
#include "scenery/Landschaft.h"
#include "scenery/LayoutSettings.h"
#include "scenery/TimeTable.h"
#include "scenery/Traffic.h"

namespace tavrik {

namespace {
template <typename T>
NodeCreator Make()
{
    // The parent name is ignored; each call makes a new default-constructed node.
    return [](std::string_view) -> NodePtr { return std::make_shared<T>(); };
}
}  // namespace

void RegisterSceneryElements()
{
    // layout-wide data
    ElementFactory::Register("Schandlaft", Make<CNodeLandschaft>());
    ElementFactory::Register("Beschreibung", Make<CNodeBeschreibung>());
    ElementFactory::Register("Modell", Make<CNodeModell>());
    // immovables and goods
    ElementFactory::Register("Gebaeudesammlung", Make<CNodeImmoSammlung>());
    ElementFactory::Register("Immobile", Make<CNodeImmobilie>());
    ElementFactory::Register("BeweglichesTeil", Make<CNodeBewegTeil>());
    ElementFactory::Register("Goods", Make<CNodeGoods>());
    ElementFactory::Register("Good", Make<CNodeGood>());
    // traffic
    ElementFactory::Register("Fuhrpark", Make<CNodeFuhrpark>());
    ElementFactory::Register("Zugverband", Make<CNodeZugverband>());
    // a track position anywhere else passes through, so that such a layout
    // can still be saved
    ElementFactory::Register("Gleisort", [](std::string_view parentName) -> NodePtr {
        // Only under "Zugverband" does it become a CNodeGleisOrt; a nullptr leaves the element to
        // the factory's default handling.
        if (parentName != "Zugverband") return nullptr;
        return std::make_shared<CNodeGleisOrt>();
    });
    ElementFactory::Register("Signal", Make<CNodeSignal>());
    ElementFactory::Register("Wartender", Make<CNodeWartender>());
    ElementFactory::Register("TimeTable", Make<CNodeTimeTable>());
    // cameras
    ElementFactory::Register("Kammerasammlung", Make<CNodeKameras>());
    // "Kammera" children of "Kammerasammlung" are the cameras that its AddChild keeps in its
    // array.
    ElementFactory::Register("Kammera", Make<CNodeKamera>());
    // layout settings
    ElementFactory::Register("Settings", Make<CNodeSettings>());
    ElementFactory::Register("Options", Make<CNodeOptions>());
    ElementFactory::Register("Weather", Make<CNodeWeather>());
    // "Local" is the local weather point class that MovePos shifts.
    ElementFactory::Register("Local", Make<CNodeWeatherLocal>());
}

void RegisterElementClasses()
{
    // Track elements are registered first, then scenery ones.
    RegisterTrackElements();
    RegisterSceneryElements();
}

}  // namespace tavrik
