#pragma once
// Renumbering the key ids of signals and switches over the whole layout:
// the passes over the track systems and the renumbering itself, worked out
// before anything changes.

#include "layoutcore/ops/KeyIdProcs.h"

#include <cstdint>

namespace tavrik {

class CLayoutDocument;
class IEditHost;

// The orders of the renumbering.
inline constexpr std::int16_t kRenumSignaleZuerst = 1;
inline constexpr std::int16_t kRenumWeichenZuerst = 2;

// Gives every signal and switch of the whole layout a new key id 1, 2, ...
// in the order in which the walk meets them (track systems in their
// order, tracks and their children in child order), signals first (order
// 1) or switches first (order 2); a switch that shared an old id with a
// signal keeps sharing it. Contacts, the tracks' signal data and the
// timetable follow. All or nothing: the new numbers are worked out first;
// a timetable that cannot be read, or a contact that would need a key id
// above 65535, refuses with a message and nothing changes, the changed
// mark included. Otherwise the layout is marked changed (`host`), also when
// it has no key id at all. The plan is not redrawn. False when refused.
bool RenumberKeyIds(CLayoutDocument& doc, IEditHost& host, std::int16_t order);
// The passes over the whole layout. The adding passes answer how many ids
// they appended to the list; Collect only reads.
std::int32_t RenumSignale(CLayoutDocument& doc, CKeyIdList& list, KeyIdPass pass = KeyIdPass::Apply);
std::int32_t RenumWeichen(CLayoutDocument& doc, CKeyIdList& list, KeyIdPass pass = KeyIdPass::Apply);
// Answers the highest new number above 65535 that a contact would need
// (0 when none); Apply fails on such a contact.
std::int32_t RenumKontakte(CLayoutDocument& doc, const CKeyIdList& list, KeyIdPass pass = KeyIdPass::Apply);
void RenumGleisSignalData(CLayoutDocument& doc, const CKeyIdList& list);

}  // namespace tavrik
