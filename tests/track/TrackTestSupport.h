#pragma once
// Small helpers of the track tests: the element classes registered, look-ups
// of the loaded track systems and tracks, and frames as text.
#include "model/ElementFactory.h"
#include "tests/support/LayoutFixture.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kollektor.h"
#include "track/TrackElements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tavrik::test {

// Each test makes its own LayoutFixture (one at a time: they own the pools).
class TrackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ElementFactory::Reset();
        RegisterTrackElements();
    }
    void TearDown() override { ElementFactory::Reset(); }
};

inline std::shared_ptr<CNodeGleisSys> GleisSystem(LayoutFixture& f, int id)
{
    const NodePtr* n = f.form.Gleissysteme().Find(std::to_string(id));
    return n ? std::dynamic_pointer_cast<CNodeGleisSys>(*n) : nullptr;
}

inline std::shared_ptr<CNodeGleis> Track(LayoutFixture& f, int system, int id)
{
    auto sys = GleisSystem(f, system);
    return sys ? sys->Gleis(id) : nullptr;
}

inline std::shared_ptr<CNodeKollektor> Kollektor(LayoutFixture& f, int id)
{
    const NodePtr* n = f.form.Kollektors().Find(std::to_string(id));
    return n ? std::dynamic_pointer_cast<CNodeKollektor>(*n) : nullptr;
}

// A frame element as the program writes it: position (x, y, z), direction
// east, normal north, binormal up.
inline std::string Frame(const std::string& x, const std::string& y, const std::string& z = "0")
{
    return "<Dreibein><Vektor x=\"" + x + "\" y=\"" + y + "\" z=\"" + z +
           "\">Pos</Vektor><Vektor x=\"1\" y=\"0\" z=\"0\">Dir</Vektor><Vektor x=\"0\" y=\"1\" z=\"0\">Nor</Vektor>"
           "<Vektor x=\"0\" y=\"0\" z=\"1\">Bin</Vektor></Dreibein>";
}

inline const char* const kKind1 = "06D80C90-4E4B-469B-BFE0-509A573EBC99";
inline const char* const kKind2 = "2E25C8E2-ADCD-469A-942E-7484556FF932";
inline const char* const kKind3 = "C889EADB-63B5-44A2-AAB9-457424CFF15F";
inline const char* const kKind4 = "B0818DD8-5DFD-409F-8022-993FD3C90759";

}  // namespace tavrik::test
