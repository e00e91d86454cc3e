#pragma once
// Small layouts for the deletion tests, written as XML in a few lines, and
// read-outs of what a deletion left.
//
//   Gleis(7, Kontakt(0, 12) + Meldung("Hp", 4, 30), "Key_Id=\"3\"")
//   Kontakte(*f.Track(1, 7))  ->  {"0:12"}   (group:target of each contact)

#include "tests/layoutcore/CoreFixture.h"

#include <string>
#include <vector>

namespace tavrik {
class CNodeGleis;
class Node;
}  // namespace tavrik

namespace tavrik::test {

// A straight track of 1000 cm at (10 * id, 0); `attrs` go into its start tag,
// `inner` after its frame and shape.
std::string Gleis(int id, const std::string& inner = {}, const std::string& attrs = {});
// A switch track publishing contact target `ziel` and switch key id `keyId`.
std::string Weiche(int id, int ziel, int keyId, const std::string& inner = {});
// A contact of that type; target -1 and set value -1 leave the attribute out.
std::string Kontakt(int setType, int ziel, int setValue = -1);
// A signal entry; key id or target -1 leave them out; `signal` is the inner
// "Signal" element's content (none when empty).
std::string Meldung(const std::string& name, int keyId, int ziel, const std::string& signal = {});
std::string Wartender(int fuhrpark, int zug);
// A train of that id standing on (system, track); system 0 leaves its
// position out.
std::string Zug(int zugId, const std::string& name, int system, int gleis);
std::string System(int id, const std::string& tracks);

// "group:target" of every contact of a track, in order.
std::vector<std::string> Kontakte(const CNodeGleis& gleis);
// "group=set value" of every contact of a track, in order.
std::vector<std::string> KontaktWerte(const CNodeGleis& gleis);
// The names of the element's children, in order ("" for an empty entry).
std::vector<std::string> ChildNames(const Node& node);

}  // namespace tavrik::test
