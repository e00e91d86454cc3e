/*
 * Builds small layout XML by string concatenation and reads back what a loaded track holds. The
 * builders nest: Kontakt and Meldung go into a track's `inner`, Weiche wraps Gleis, and System
 * wraps the tracks, so a test composes one string and hands it to the fixture's loader. The
 * read-outs walk a track's sub-nodes with the contact iterator, or a node's whole child array, and
 * turn each entry into text so a test can compare whole vectors.
 */
#include "tests/layoutcore/EraserFixture.h"

#include "model/Node.h"
#include "track/Gleis.h"
#include "track/Kontakt.h"

namespace tavrik::test {

namespace {
// Decimal text of `v`, with a minus sign for negatives: N(-1) gives "-1".
std::string N(int v) { return std::to_string(v); }
// Begins with a space so it can follow a tag name or another attribute directly: Attr("SetType",
// 256) gives ` SetType="256"`.
std::string Attr(const char* name, int v) { return std::string(" ") + name + "=\"" + N(v) + "\""; }
}  // namespace

std::string Gleis(int id, const std::string& inner, const std::string& attrs)
{
    // `attrs` gets a separating space only when it is non-empty, and `inner` comes after the shape
    // element, so Gleis(7) places a 1000-long straight track with its frame at x = 70.
    return "<Gleis GleisID=\"" + N(id) + "\"" + (attrs.empty() ? "" : " " + attrs) + ">" + FrameXml(10.0 * id, 0) +
           "<Charakteristik Kruemmung=\"0\" Torsion=\"0\" Fuehrungsverdrehung=\"0\" Laenge=\"1000\"/>" + inner +
           "</Gleis>";
}

std::string Weiche(int id, int ziel, int keyId, const std::string& inner)
{
    // The target goes in as a KontaktZiel child ahead of `inner`, and the key id as a start-tag
    // attribute: Weiche(2, 12, 5) gives a track 2 with Key_Id="5" whose KontaktZiel is 12.
    return Gleis(id, "<KontaktZiel>" + N(ziel) + "</KontaktZiel>" + inner, "Key_Id=\"" + N(keyId) + "\"");
}

std::string Kontakt(int setType, int ziel, int setValue)
{
    // Only -1 drops the attribute, so Kontakt(0, 0) still writes a target of 0, which the erase
    // tests tell apart from Kontakt(0, -1); Position is always 10.
    return "<Kontakt Position=\"10\"" + Attr("SetType", setType) + (ziel == -1 ? "" : Attr("KontaktZiel", ziel)) +
           (setValue == -1 ? "" : Attr("SetValue", setValue)) + "/>";
}

std::string Meldung(const std::string& name, int keyId, int ziel, const std::string& signal)
{
    // Unlike Kontakt, the target is written as a child element and not as an attribute; Position
    // is always 20.
    return "<Meldung name=\"" + name + "\" Position=\"20\"" + (keyId == -1 ? "" : Attr("Key_Id", keyId)) + ">" +
           (ziel == -1 ? "" : "<KontaktZiel>" + N(ziel) + "</KontaktZiel>") +
           (signal.empty() ? "" : "<Signal>" + signal + "</Signal>") + "</Meldung>";
}

std::string Wartender(int fuhrpark, int zug)
{
    return "<Wartender" + Attr("fuhrparkID", fuhrpark) + Attr("zugverbandID", zug) + "/>";
}

std::string Zug(int zugId, const std::string& name, int system, int gleis)
{
    // With system 0 the Gleisort element is left out entirely; otherwise parameter and orientation
    // are fixed at 10 and 1.
    return "<Zugverband" + Attr("ZugID", zugId) + " name=\"" + name + "\">" +
           (system == 0 ? ""
                        : "<Gleisort" + Attr("gleissystemID", system) + Attr("gleisID", gleis) +
                              " parameter=\"10\" ausrichtung=\"1\"/>") +
           "</Zugverband>";
}

std::string System(int id, const std::string& tracks)
{
    return "<Gleissystem GleissystemID=\"" + N(id) + "\">" + tracks + "</Gleissystem>";
}

std::vector<std::string> Kontakte(const CNodeGleis& gleis)
{
    std::vector<std::string> out;
    // Walks the sub-node list with the contact iterator, in array order, so the vector's order is
    // the order a deletion left.
    CIterKontakt it(gleis.SubNodes());
    while (it.Next()) out.push_back(N(it.Current()->KontaktGruppe()) + ":" + N(it.Current()->KontaktZiel()));
    return out;
}

std::vector<std::string> KontaktWerte(const CNodeGleis& gleis)
{
    std::vector<std::string> out;
    CIterKontakt it(gleis.SubNodes());
    while (it.Next()) out.push_back(N(it.Current()->KontaktGruppe()) + "=" + N(it.Current()->SetValue()));
    return out;
}

std::vector<std::string> ChildNames(const Node& node)
{
    std::vector<std::string> out;
    // A node without a sub-node array yields an empty vector instead of dereferencing null.
    if (!node.SubNodes()) return out;
    // Null entries become "", which lets a test check that an erase compacted its array and left
    // no holes.
    for (const NodePtr& n : *node.SubNodes()) out.push_back(n ? n->Name() : "");
    return out;
}

}  // namespace tavrik::test
