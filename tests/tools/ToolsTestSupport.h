#pragma once
// Layouts in memory for the tool tests: the element classes registered, a
// German number format, and small layouts with cameras, camera contacts and
// timetables.
#include "model/ElementFactory.h"
#include "scenery/SceneryElements.h"
#include "tests/support/LayoutFixture.h"
#include "tests/support/XmlSnippets.h"
#include "track/TrackElements.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavrik::test {

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ElementFactory::Reset();
        RegisterTrackElements();
        RegisterSceneryElements();
        // the user's number format: decimal comma, as in the German locale
        f.platform.locale.Set(",", ".");
    }
    void TearDown() override { ElementFactory::Reset(); }

    LayoutFixture f;
};

// An element that makes the layout of that version ("???" for none).
inline std::string VersionMark(const std::string& version)
{
    if (version == "2.4x") return R"(<Schandlaft extX="10" extY="10" posX="0" posY="0" dichte="0.02"/>)";
    if (version == "3") return R"(<Goods count="0"/>)";
    if (version == "4") return R"(<TimeTable TimeTableItems="0" VehicleItems="0"/>)";
    if (version == "5") return R"(<Settings Plan2DZoom="1"/>)";
    return "";
}

// A camera "name" at height z (cm) with a frame, or without one for z "".
inline std::string Kamera(const std::string& name, const std::string& z = "0")
{
    std::string frame;
    if (!z.empty())
        frame = "<Dreibein>" + Vektor("Pos", "1", "2", z) + Vektor("Dir", "1", "0", "0") +
                Vektor("Nor", "0", "1", "0") + Vektor("Bin", "0", "0", "1") + "</Dreibein>";
    if (frame.empty()) return "<Kammera name=\"" + name + "\"/>";
    return "<Kammera name=\"" + name + "\">" + frame + "</Kammera>";
}

// Cameras "K1" ... "Kn" at 100 cm each.
inline std::string Kameras(int n)
{
    std::string cams;
    for (int i = 1; i <= n; ++i) cams += Kamera("K" + std::to_string(i), "100");
    return cams;
}

// A contact on a track.
inline std::string Kontakt(std::int32_t setType, std::int32_t connectF)
{
    return "<Kontakt Position=\"5\" SetType=\"" + std::to_string(setType) + "\" ConnectF=\"" +
           std::to_string(connectF) + "\"/>";
}

// The four bytes of a contact's "ConnectF", byte 3 first.
constexpr std::int32_t Bytes(std::uint32_t b3, std::uint32_t b2, std::uint32_t b1, std::uint32_t b0)
{
    return static_cast<std::int32_t>((b3 << 24) | (b2 << 16) | (b1 << 8) | b0);
}

// A layout of a version with a camera collection and one track holding the
// given contacts.
inline std::string CameraLayout(const std::string& version, const std::string& cameras,
                                const std::string& contacts = "")
{
    return "<Anlage>" + VersionMark(version) +
           R"(<Gleissystem GleissystemID="1"><Gleis GleisID="1"><Charakteristik Kruemmung="0" Torsion="0" )"
           R"(Fuehrungsverdrehung="0" Laenge="100"/>)" +
           contacts + "</Gleis></Gleissystem><Kammerasammlung>" + cameras + "</Kammerasammlung></Anlage>";
}

}  // namespace tavrik::test
