#pragma once
// Releasing track-side objects into ordinary immovables of building
// collection 4: which models the selection offers, the release itself, and
// the styles of the tracks of their moving parts.

#include <cstdint>
#include <optional>

namespace tavrik {

class CGleisObjekte;
class CLayoutDocument;
class CNodeImmobilie;
class IEditHost;

// Fills the list with the models of the selected track-side objects of
// the building collections other than 4 and 5, in collection and child
// order; objects with moving track start unticked.
void CollectGleisObjekte(const CLayoutDocument& doc, CGleisObjekte& objects);
// Whether the layout has the building collection 4 that released objects
// go to; without it a critical message says so and the answer is False.
bool CanDetachTrackObjects(const CLayoutDocument& doc);
// Turns every selected track-side object (collections other than 4 and
// 5) whose model is ticked into an ordinary immovable of collection 4:
// tracks of its moving parts without a style get their system's default
// style, it leaves its collection (appended to 4, in walk order), loses
// its collectors, whose elements leave the layout and whose tracks keep
// no collector. It stays selected. Marks the layout changed (`host`) when
// one was released. The plan is the caller's to redraw. False (nothing
// changed) when the layout has no collection 4.
bool DetachTrackObjects(CLayoutDocument& doc, IEditHost& host, const CGleisObjekte& objects);

// Gives the tracks of the immovable's moving parts whose style is
// `stilOld` the style `stilNew`, or the track system's default style with
// the "stil" attribute added, when none is given. The new style
// CNodeGleis::kStilBewegGleis is a mark in memory only
// (CNodeGleis::MarkBewegGleis). Collector ids without a collector and
// pairs that name no track are passed over.
void SetBewegGleisStil(CLayoutDocument& doc, const CNodeImmobilie& immo, std::int16_t stilOld,
                       std::optional<std::int16_t> stilNew = std::nullopt);
// The style a track gets when it is released from an immovable: 34, 35,
// 36 for track systems 1 to 3 and 17 for any other; 17 for every system
// when the simulator's resources have no track-style folder.
std::int16_t DefaultGleisStil(std::int16_t systemId);

}  // namespace tavrik
