#pragma once
// Registers the element classes of the track network with the element factory.
namespace tavrik {
void RegisterTrackElements();
}
