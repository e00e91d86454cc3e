// Landscape base data live in the layout window and are written from it in
// their places; the description registers with the document; "Modell" passes
// through.
#include "scenery/Landschaft.h"
#include "model/XmlIO.h"
#include "tests/scenery/SceneryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

using namespace tavrik;
using namespace tavrik::test;

namespace {
using Landschaft = SceneryTest;

bool AnyErrorNames(const RecordingLoadLog& log, const std::string& text)
{
    for (const std::string& e : log.Errors())
        if (e.find(text) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST_F(Landschaft, ValuesGoToTheWindowAndComeBackFromItInTheirPlaces)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load(R"(<A><Schandlaft extX="1024" fremd="a" extY="768" posX="-51200" posY="-38400" )"
                       R"(dichte="0.02" HoehenFile="\aH.bmp" FarbenFile="\aF.bmp" TexturenFile="\aT.bmp">)"
                       R"(<Kind k="1"/></Schandlaft></A>)"))
        << f.platform.loadLog.Text();
    EXPECT_EQ(f.form.extX(), 1024);
    EXPECT_EQ(f.form.extY(), 768);
    EXPECT_EQ(f.form.PosX(), -51200);
    EXPECT_EQ(f.form.PosY(), -38400);
    EXPECT_EQ(f.form.Dichte(), 0.02);
    EXPECT_EQ(f.form.BitmapFile(BitmapKind::H), "\\aH.bmp");
    EXPECT_EQ(f.form.BitmapFile(BitmapKind::F), "\\aF.bmp");
    EXPECT_EQ(f.form.BitmapFile(BitmapKind::T), "\\aT.bmp");
    EXPECT_EQ(f.form.BitmapFile(BitmapKind::B), "");
    EXPECT_EQ(f.Save(), R"(<A><Schandlaft extX="1024" fremd="a" extY="768" posX="-51200" posY="-38400" )"
                        R"(dichte="2.E-02" HoehenFile="\aH.bmp" FarbenFile="\aF.bmp" TexturenFile="\aT.bmp">)"
                        R"(<Kind k="1"/></Schandlaft></A>)");

    // the layout grew and was saved under a new name; the window holds a
    // texture-bin name the element never had
    f.form.SetextX(2048);
    f.form.SetPosX(-60000);
    f.form.SetDichte(0.5);
    f.form.SetBitmapFile(BitmapKind::H, "\\bH.bmp");
    f.form.SetBitmapFile(BitmapKind::B, "\\bB.bmp");
    EXPECT_EQ(f.Save(), R"(<A><Schandlaft extX="2048" fremd="a" extY="768" posX="-60000" posY="-38400" )"
                        R"(dichte="0.5" HoehenFile="\bH.bmp" FarbenFile="\aF.bmp" TexturenFile="\aT.bmp">)"
                        R"(<Kind k="1"/></Schandlaft></A>)");
}

// Newer layouts name a fifth bitmap, the texture scale, and three texture
// atlases. The scale's name goes to the window like the other four and comes
// back from it in its place; the atlases are no bitmaps of the program and
// stay as read. An element without the scale gets none, whatever the window
// holds.
TEST_F(Landschaft, TheTextureScaleIsAFifthBitmapNameAndTheAtlasesStayAsRead)
{
    auto element = [](const std::string& scale, const std::string& colour) {
        return R"(<A><Schandlaft extX="75" extY="75" posX="0" posY="0" dichte="0.5" HoehenFile="\aH.bmp" )"
               R"(FarbenFile=")" + colour + R"(" TexturenFile="\aT.bmp" TextureBinFile="\aB.bmp" )" + scale +
               R"(AtlasDFile="\aAD.dds" AtlasNFile="\aAN.dds" AtlasHFile="\aAH.dds"/></A>)";
    };
    const std::string read = element(R"(TextureScaleFile="\aS.bmp" )", R"(\aF.bmp)");
    LayoutFixture f;
    ASSERT_TRUE(f.Load(read)) << f.platform.loadLog.Text();
    EXPECT_EQ(f.form.BitmapFile(BitmapKind::S), "\\aS.bmp");
    EXPECT_EQ(f.form.BitmapFile(BitmapKind::B), "\\aB.bmp");
    EXPECT_EQ(f.Save(), read);
    // the layout saved under a new name: the scale renamed in its place, the atlases as read
    f.form.SetBitmapFile(BitmapKind::F, "\\bF.bmp");
    f.form.SetBitmapFile(BitmapKind::S, "\\bS.bmp");
    EXPECT_EQ(f.Save(), element(R"(TextureScaleFile="\bS.bmp" )", R"(\bF.bmp)"));

    const std::string without = element("", R"(\aF.bmp)");
    LayoutFixture g;
    ASSERT_TRUE(g.Load(without)) << g.platform.loadLog.Text();
    EXPECT_EQ(g.form.BitmapFile(BitmapKind::S), "");
    g.form.SetBitmapFile(BitmapKind::S, "\\bS.bmp");
    EXPECT_EQ(g.Save(), without);
}

// Two landscape elements: per value the window holds the last one given (as
// the save's helper-file code reads the file's bitmap names), and only the
// element that gave it writes what the window then holds; the other writes
// its attribute as it read it, also a text the program would spell otherwise
// ("040", "0.50").
TEST_F(Landschaft, OfTwoElementsOnlyTheOneWhoseValueTheWindowHoldsWritesIt)
{
    const std::string first = R"(<Schandlaft extX="040" extY="30" posX="0" posY="0" dichte="0.50" )"
                              R"(HoehenFile="\aH.bmp" FarbenFile="\aF.bmp" TexturenFile="\aT.bmp" )"
                              R"(TextureBinFile="\aB.bmp"/>)";
    const std::pair<BitmapKind, std::string> kNamed[] = {
        {BitmapKind::H, "HoehenFile"}, {BitmapKind::F, "FarbenFile"}, {BitmapKind::T, "TexturenFile"},
        {BitmapKind::B, "TextureBinFile"}};
    struct Case {
        const char* name;
        std::string second;
        // both elements after a grow and a Save As
        std::string firstSaved, secondSaved;
    };
    const Case cases[] = {
        {"the second has every attribute",
         R"(<Schandlaft extX="80" extY="20" posX="10" posY="20" dichte="0.25" HoehenFile="\bH.bmp" )"
         R"(FarbenFile="\bF.bmp" TexturenFile="\bT.bmp" TextureBinFile="\bB.bmp"/>)",
         first,
         R"(<Schandlaft extX="160" extY="60" posX="-100" posY="20" dichte="0.25" HoehenFile="\cH.bmp" )"
         R"(FarbenFile="\cF.bmp" TexturenFile="\cT.bmp" TextureBinFile="\cB.bmp"/>)"},
        {"the second, deeper down, lacks some",
         R"(<Sub><Schandlaft FarbenFile="\bF.bmp" extX="80" fremd="x" dichte="0.25"/></Sub>)",
         R"(<Schandlaft extX="040" extY="60" posX="-100" posY="0" dichte="0.50" )"
         R"(HoehenFile="\cH.bmp" FarbenFile="\aF.bmp" TexturenFile="\cT.bmp" TextureBinFile="\cB.bmp"/>)",
         R"(<Sub><Schandlaft FarbenFile="\cF.bmp" extX="160" fremd="x" dichte="0.25"/></Sub>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string read = "<A>" + first + c.second + "</A>";
        LayoutFixture f;
        ASSERT_TRUE(f.Load(read)) << f.platform.loadLog.Text();
        EXPECT_EQ(f.Save(), read);
        const std::optional<XmlAttributeMap> onDisk = ReadElementAttributes(read, "Schandlaft");
        ASSERT_TRUE(onDisk);
        for (const auto& [kind, attribute] : kNamed) EXPECT_EQ(onDisk->at(attribute), f.form.BitmapFile(kind));
        EXPECT_EQ(f.form.extX(), 80);
        EXPECT_EQ(f.form.Dichte(), 0.25);

        // grown on the west and south, then saved under a new name; a texture
        // scale neither element names
        f.form.SetextX(160);
        f.form.SetextY(60);
        f.form.SetPosX(-100);
        for (BitmapKind kind : kBitmapKinds)
            f.form.SetBitmapFile(kind, std::string("\\c") + "FHTBS"[Index(kind)] + ".bmp");
        const std::string saved = f.Save();
        EXPECT_EQ(saved, "<A>" + c.firstSaved + c.secondSaved + "</A>");
        const std::optional<XmlAttributeMap> savedNames = ReadElementAttributes(saved, "Schandlaft");
        ASSERT_TRUE(savedNames);
        for (const auto& [kind, attribute] : kNamed) EXPECT_EQ(savedNames->at(attribute), f.form.BitmapFile(kind));
        EXPECT_FALSE(savedNames->contains("TextureScaleFile"));
    }
}

TEST_F(Landschaft, DensityIsReadWithAPointInEveryLocaleAndMustGiveAPlan)
{
    struct Case {
        const char* text;
        double value;
        bool error;  // the layout cannot be planned
    };
    const Case cases[] = {
        {"0.5", 0.5, false}, {"1,5", 1.0, false}, {" 2 . 5", 2.5, false}, {"3E-2", 0.03, false},
        {"abc", 0.0, true},  {"0", 0.0, true},    {"-0.5", -0.5, true}, {"1E999", INFINITY, true},
        // once read as a density of 1 and saved as "1"
        {"1.#INF", INFINITY, true}, {"-inf", -INFINITY, true},
    };
    TAVRIK_GERMAN_LOCALE(german);
    for (const Case& c : cases) {
        LayoutFixture f;
        std::string xml = std::string(R"(<A><Schandlaft extX="10" extY="10" dichte=")") + c.text + R"("/></A>)";
        EXPECT_EQ(f.Load(xml), !c.error) << c.text << "\n" << f.platform.loadLog.Text();
        EXPECT_EQ(f.form.Dichte(), c.value) << c.text;
        if (c.error) {
            EXPECT_TRUE(AnyErrorNames(f.platform.loadLog, std::string("'") + c.text + "'")) << f.platform.loadLog.Text();
            EXPECT_TRUE(AnyErrorNames(f.platform.loadLog, "\"dichte\""));
        }
    }
}

TEST_F(Landschaft, ExtentsMustBeWholeNumbersAboveZero)
{
    struct Case {
        const char* attrs;
        bool attributeFailure;  // the attribute reading fails (error report)
        const char* named;      // else a load error naming this value
    };
    const Case cases[] = {
        {R"(extX="abc")", true, nullptr},
        {R"(extX="")", true, nullptr},
        {R"(extX="4294967296")", true, nullptr},
        {R"(posY="x")", true, nullptr},
        {R"(extX="0")", false, "'0' für \"extX\""},
        {R"(extY="-3")", false, "'-3' für \"extY\""},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        EXPECT_FALSE(f.Load(std::string("<A><Schandlaft dichte=\"1\" ") + c.attrs + "/></A>")) << c.attrs;
        if (c.attributeFailure) {
            EXPECT_EQ(f.platform.messages.shown.size(), 1u) << c.attrs;
        } else {
            EXPECT_TRUE(AnyErrorNames(f.platform.loadLog, c.named)) << f.platform.loadLog.Text();
        }
    }
    // negative corners are ordinary
    LayoutFixture g;
    EXPECT_TRUE(g.Load(R"(<A><Schandlaft extX="1" extY="1" posX="-5" posY="-7" dichte="1"/></A>)"));
}

TEST_F(Landschaft, TheVersionRisesToAtLeast24xAndNeverFalls)
{
    struct Case {
        const char* xml;
        const char* version;
    };
    const Case cases[] = {
        {R"(<A><Schandlaft dichte="1"/></A>)", "2.4x"},
        {R"(<A><Goods/><Schandlaft dichte="1"/></A>)", "3"},
        {R"(<A><Schandlaft dichte="1"/><Goods/></A>)", "3"},
        {R"(<A><TimeTable/><Schandlaft dichte="1"/></A>)", "4"},
        {R"(<A><Settings Plan2DZoom="1"/><Schandlaft dichte="1"/><Goods/></A>)", "5"},
        {R"(<A><Modell/><Beschreibung/></A>)", "???"},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(c.xml)) << c.xml << f.platform.loadLog.Text();
        EXPECT_EQ(f.doc->Version().GetVersion(), c.version) << c.xml;
    }
}

TEST_F(Landschaft, TheDescriptionIsTheElementsTextAndTheLastOneRegisters)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<A><Beschreibung a=\"1\">Erste Zeile\nZweite Zeile\n\nEnde</Beschreibung></A>"));
    ASSERT_NE(f.doc->Beschreibung(), nullptr);
    EXPECT_EQ(f.doc->Beschreibung()->Text(), "Erste Zeile\nZweite Zeile\n\nEnde");
    EXPECT_EQ(f.Save(), "<A><Beschreibung a=\"1\">Erste Zeile\nZweite Zeile\n\nEnde</Beschreibung></A>");

    f.doc->Beschreibung()->SetText("Neu");
    EXPECT_EQ(f.Save(), "<A><Beschreibung a=\"1\">Neu</Beschreibung></A>");

    LayoutFixture two;
    ASSERT_TRUE(two.Load("<A><Beschreibung>eins</Beschreibung><Beschreibung/></A>"));
    EXPECT_EQ(two.doc->Beschreibung(), TopChild<Node>(two, 1));
    EXPECT_EQ(two.Save(), "<A><Beschreibung>eins</Beschreibung><Beschreibung/></A>");

    LayoutFixture none;
    ASSERT_TRUE(none.Load("<A/>"));
    EXPECT_EQ(none.doc->Beschreibung(), nullptr);
}

TEST_F(Landschaft, AModelElementPassesThroughExactly)
{
    LayoutFixture f;
    const std::string xml = R"(<A><Modell z="2" a="1">Text<Teil x="1"><Unter/></Teil><Immobile gsbname="x"/></Modell></A>)";
    ASSERT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
    EXPECT_NE(std::dynamic_pointer_cast<CNodeModell>(TopChild<Node>(f, 0)), nullptr);
    EXPECT_EQ(f.Save(), xml);
}
