#pragma once
// Helpers of the scenery tests: the element classes registered, frames as the
// program writes them, and look-ups of loaded elements.
#include "model/ElementFactory.h"
#include "scenery/SceneryElements.h"
#include "tests/support/LayoutFixture.h"
#include "tests/support/XmlSnippets.h"
#include "track/TrackElements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tavrik::test {

class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ElementFactory::Reset();
        RegisterTrackElements();
        RegisterSceneryElements();
    }
    void TearDown() override { ElementFactory::Reset(); }
};

// A frame element as the program writes it: position (x, y, z), direction
// east, normal north, binormal up.
inline std::string Frame(const std::string& x, const std::string& y, const std::string& z = "0")
{
    return "<Dreibein>" + Vektor("Pos", x, y, z) + Vektor("Dir", "1", "0", "0") + Vektor("Nor", "0", "1", "0") +
           Vektor("Bin", "0", "0", "1") + "</Dreibein>";
}

// The n-th child (0-based) of the document element, as T.
template <typename T>
std::shared_ptr<T> TopChild(LayoutFixture& f, int n)
{
    return node_cast<T>(f.doc->DocumentElement()->SubNodes()->Item(n));
}

}  // namespace tavrik::test
