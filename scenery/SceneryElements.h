#pragma once
// Registers the element classes of the scenery, traffic and layout settings
// with the element factory.
namespace tavrik {
void RegisterSceneryElements();
}
