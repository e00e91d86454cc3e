#pragma once
// Registers the element classes of the scenery, traffic and layout settings
// with the element factory.
namespace tavrik {
void RegisterSceneryElements();
// Every element class of a layout file: track network and scenery. The
// program calls it once at start-up, before any layout is read.
void RegisterElementClasses();
}
