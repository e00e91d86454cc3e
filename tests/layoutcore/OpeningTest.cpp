// Opening a layout into the window core: reading, repairs, checks, refusals
// and the view values of an opened layout.

#include "core/Settings.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/TrackObjectRelease.h"
#include "model/XmlIO.h"
#include "scenery/Immobilie.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/support/XmlCompare.h"
#include "track/Gleis.h"
#include "track/Kollektor.h"
#include "track/Kontakt.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace tavrik::test {
namespace {

constexpr const char* kGerade = "2E25C8E2-ADCD-469A-942E-7484556FF932";
constexpr const char* kLandscape = R"(<Schandlaft extX="40" extY="30" posX="-2000" posY="-1500" dichte="1.E-02"/>)";

// Everything a layout must hold to open without a note, around `body`.
std::string Layout(const std::string& body, const std::string& landscape = kLandscape)
{
    std::string xml = "<Anlage>" + landscape;
    for (int s = 1; s <= 4; ++s) xml += "<Gleissystem GleissystemID=\"" + std::to_string(s) + "\"/>";
    xml += R"(<Fuhrpark FuhrparkID="1"/>)";
    for (int c = 1; c <= 5; ++c) xml += "<Gebaeudesammlung GebaudesammlungID=\"" + std::to_string(c) + "\"/>";
    xml += "<Kammerasammlung/>";
    return xml + body + "</Anlage>";
}

// What the opening did with its log.
class TestOpeningLog final : public IOpeningLog {
public:
    TestOpeningLog() { LoadAborted() = false; }
    void Show(const std::string& path) override { shownPath = path; }
    void ErrLog(const std::string& msg, bool isError) override
    {
        (isError ? errors : hints).push_back(msg);
        entries.push_back(msg);
    }
    bool HasError() const override { return !errors.empty(); }
    bool HasEntries() const override { return !entries.empty(); }
    void ShowFinal() override { ++finalShown; }
    std::string Text() const
    {
        std::string out;
        for (const auto& e : entries) out += e + "\n";
        return out;
    }

    std::string shownPath;
    std::vector<std::string> entries, errors, hints;
    int finalShown = 0;
};

class OpeningTest : public ::testing::Test {
protected:
    // Writes the layout as "Anlage.anl3" into the test folder and opens it.
    bool Open(const std::string& xml, XmlReader::Options reading = {})
    {
        WriteFile(dir / "Anlage.anl3", xml);
        return f.core.Init(Path(), log, std::move(reading));
    }
    std::string Path() const { return (dir / "Anlage.anl3").string(); }
    // The opened layout as written now.
    std::string Written() const
    {
        std::string bytes;
        EXPECT_TRUE(WriteAnlage(*f.core.AnlageDoc(), bytes));
        return bytes;
    }
    int Shown(RecordingMessages::Icon icon) const
    {
        int n = 0;
        for (const auto& m : f.platform.messages.shown) n += m.icon == icon;
        return n;
    }

    CoreFixture f;
    TempFolder dir;
    TestOpeningLog log;
};

// --- the sample layout ---------------------------------------------------------------------------

TEST_F(OpeningTest, TheSampleOpensCleanlyWithItsViewAndGoesBackUnchanged)
{
    const std::string path = std::string(TAVRIK_TEST_DATA) + "/sample.anl3";
    ASSERT_TRUE(f.core.Init(path, log)) << log.Text();
    EXPECT_TRUE(log.entries.empty()) << log.Text();
    EXPECT_EQ(log.finalShown, 0);
    EXPECT_EQ(log.shownPath, path);
    EXPECT_TRUE(f.platform.messages.shown.empty());

    EXPECT_TRUE(f.core.LayoutOpen());
    EXPECT_FALSE(f.core.IsChanged());
    EXPECT_EQ(f.core.Caption(), path);
    EXPECT_EQ(f.core.VersionText(), "vantrel 5");
    EXPECT_TRUE(f.core.Files().ColourUsable());
    EXPECT_TRUE(f.core.Enabling().world);
    EXPECT_EQ(f.core.Viewport().WidthCm(), 4000);
    EXPECT_EQ(f.core.Viewport().HeightCm(), 3000);
    EXPECT_DOUBLE_EQ(f.core.Viewport().AspectRatio(), 4000.0 / 3000.0);
    EXPECT_EQ(f.core.Viewport().Zoom(), 1.0f);
    EXPECT_DOUBLE_EQ(f.core.Viewport().CenterX(), 0.0);
    EXPECT_DOUBLE_EQ(f.core.Viewport().CenterY(), 0.0);
    EXPECT_EQ(f.core.Tools().Tool(), MouseTool::Select);
    EXPECT_EQ(f.core.StatusLine(), "");
    EXPECT_FALSE(f.core.Busy());

    // the moving track of the turntable is marked, in memory only
    EXPECT_EQ(f.Track(1, 11)->Stil(), CNodeGleis::kStilBewegGleis);
    EXPECT_EQ(f.Track(1, 11)->Kollektor(), 2);
    EXPECT_EQ(f.Track(1, 10)->Kollektor(), 1);

    EXPECT_EQ(CompareXml(ReadFile(path), Written()), "");
}

TEST_F(OpeningTest, TheWindowIsBusyWhileOpeningAndDrawsOnceAfterwards)
{
    ASSERT_TRUE(Open(Layout(""))) << log.Text();
    const auto& ev = f.view.events;
    ASSERT_GE(ev.size(), 4u);
    EXPECT_EQ(ev.front(), "caption " + Path());
    EXPECT_EQ(ev[1], "busy");
    EXPECT_EQ(ev[2], "status wird aufgebaut ...");
    // the plan is drawn once the window is ready, not while it is busy
    const std::vector<std::string> tail(ev.end() - 3, ev.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"ready", "status ", "redraw"}));
    EXPECT_EQ(f.view.Count("redraw"), 1);
    EXPECT_EQ(f.core.AnlageDir(), dir.Path().string());
    EXPECT_EQ(f.core.AnlageFile(), "/Anlage.anl3");
}

// --- refusals ------------------------------------------------------------------------------------

TEST_F(OpeningTest, WhatCannotBeOpenedIsRefusedWithAMessageOrTheLog)
{
    using Icon = RecordingMessages::Icon;
    struct Case {
        const char* name;
        std::string xml;
        int critical;      // message boxes
        bool logShown;     // the final log
        std::string error; // the start of the last error in the log
    };
    const Case cases[] = {
        {"not XML", "Dies ist keine Anlage.", 1, false, ""},
        {"empty", "", 1, false, ""},
        {"comment", Layout("<!-- Kommentar -->"), 0, true, "Unerwarteter Eintrag"},
        {"no landscape", Layout("", ""), 0, true, "Der Abschnitt \"Schandlaft\" fehlt oder ist unvollständig;\r\n"},
        {"no density", Layout("", R"(<Schandlaft extX="40" extY="30" posX="0" posY="0"/>)"), 0, true,
         "Der Abschnitt \"Schandlaft\" fehlt"},
        {"density 0", Layout("", R"(<Schandlaft extX="40" extY="30" posX="0" posY="0" dichte="0"/>)"), 0, true,
         "Der Abschnitt \"Schandlaft\" fehlt"},
        {"no width", Layout("", R"(<Schandlaft extX="0" extY="30" posX="0" posY="0" dichte="0.01"/>)"), 0, true,
         "Die Grunddaten der Anlage im Abschnitt \"Schandlaft\" ergeben keine Fläche:\r\nextX = 0, extY = 30"},
        {"below a cm", Layout("", R"(<Schandlaft extX="1" extY="30" posX="0" posY="0" dichte="3"/>)"), 0, true,
         "Die Grunddaten der Anlage im Abschnitt \"Schandlaft\" ergeben keine Fläche"},
        {"negative density", Layout("", R"(<Schandlaft extX="40" extY="30" posX="0" posY="0" dichte="-0.01"/>)"), 0,
         true, "Die Grunddaten der Anlage im Abschnitt \"Schandlaft\" ergeben keine Fläche"},
        {"beyond 32 bits",
         Layout("", R"(<Schandlaft extX="2000000000" extY="30" posX="0" posY="0" dichte="1E-05"/>)"), 0, true,
         "Die Grunddaten der Anlage im Abschnitt \"Schandlaft\" ergeben keine Fläche"},
        {"duplicate track system", Layout(R"(<Gleissystem GleissystemID="1"/>)"), 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreFixture fx;
        TestOpeningLog lg;
        WriteFile(dir / "Anlage.anl3", c.xml);
        EXPECT_FALSE(fx.core.Init(Path(), lg));
        EXPECT_FALSE(fx.core.LayoutOpen());
        EXPECT_FALSE(fx.core.Busy());
        EXPECT_EQ(fx.view.Count("redraw"), 0);
        int critical = 0;
        for (const auto& m : fx.platform.messages.shown) critical += m.icon == Icon::Critical;
        EXPECT_EQ(critical, c.critical);
        if (c.critical) {
            EXPECT_EQ(fx.platform.messages.shown[0].text.rfind("Die Datei\r\n" + Path() +
                                                                   "\r\nist offensichtlich keine Anlagen-Datei.",
                                                               0),
                      0u);
        }
        EXPECT_EQ(lg.finalShown, c.logShown ? 1 : 0);
        EXPECT_EQ(lg.HasError(), c.logShown);
        if (!c.error.empty()) {
            ASSERT_FALSE(lg.errors.empty());
            EXPECT_EQ(lg.errors.back().rfind(c.error, 0), 0u) << lg.Text();
        }
        // the close question is not asked of a window whose opening failed
        EXPECT_EQ(fx.core.QueryClose(), CloseAnswer::Close);
    }
}

TEST_F(OpeningTest, WithoutLandscapeDataTheMissingSectionsAreNotedFirst)
{
    EXPECT_FALSE(Open("<Anlage><Gleissystem GleissystemID=\"1\"/></Anlage>"));
    ASSERT_EQ(log.entries.size(), 11u) << log.Text();
    EXPECT_EQ(log.entries[0], "Der Abschnitt \"Gleise Straßenbahn\" fehlt vollständig");
    EXPECT_EQ(log.entries[9], "Der Abschnitt mit den Kameras fehlt.");
    EXPECT_EQ(log.entries[10], log.errors.at(0));
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(OpeningTest, AFileThatCannotBeReadIsNamedWithTheReason)
{
    EXPECT_FALSE(f.core.Init((dir / "fehlt.anl3").string(), log));
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    const std::string& text = f.platform.messages.shown[0].text;
    EXPECT_NE(text.find("ist offensichtlich keine Anlagen-Datei."), std::string::npos);
    EXPECT_NE(text.find("Die Datei " + (dir / "fehlt.anl3").string() + " gibt es nicht."), std::string::npos) << text;
    EXPECT_EQ(log.finalShown, 0);
}

TEST_F(OpeningTest, CancellingTheReadingStopsItAndRefusesTheLayout)
{
    std::string body;
    for (int i = 1; i <= 200; ++i) body += R"(<Good gsbname="x.gsb"/>)";
    int yields = 0;
    XmlReader::Options reading;
    reading.yieldInterval = std::chrono::milliseconds(0);
    // what the load log does when the user confirms the cancel question
    reading.yield = [&] {
        if (++yields == 20) {
            log.ErrLog("Sie haben das Einlesen der Anlage abgebrochen!", true);
            LoadAborted() = true;
        }
    };
    EXPECT_FALSE(Open(Layout("<Goods>" + body + "</Goods>"), reading));
    EXPECT_EQ(yields, 20);
    EXPECT_EQ(log.errors, std::vector<std::string>{"Sie haben das Einlesen der Anlage abgebrochen!"});
    EXPECT_EQ(log.finalShown, 1);
    EXPECT_FALSE(f.core.LayoutOpen());
}

TEST_F(OpeningTest, TheSizeOfTheLayoutRoundsHalvesToEven)
{
    ASSERT_TRUE(Open(Layout("", R"(<Schandlaft extX="5" extY="7" posX="-10" posY="20" dichte="2"/>)")))
        << log.Text();
    EXPECT_EQ(f.core.Viewport().WidthCm(), 2);
    EXPECT_EQ(f.core.Viewport().HeightCm(), 4);
    EXPECT_DOUBLE_EQ(f.core.Viewport().AspectRatio(), 0.5);
    EXPECT_DOUBLE_EQ(f.core.Viewport().CenterX(), -9.0);
    EXPECT_DOUBLE_EQ(f.core.Viewport().CenterY(), 22.0);
}

// --- contacts aimed at no target --------------------------------------------------------------------

TEST_F(OpeningTest, SignalContactsAimedAtNoTargetAreRemovedWithANoteEach)
{
    const std::string tracks = std::string("<Gleissystem GleissystemID=\"2\">") +
        "<Gleis GleisID=\"1\" clsid=\"" + kGerade + "\"><KontaktZiel>5</KontaktZiel></Gleis>"
        "<Gleis GleisID=\"2\" clsid=\"" + kGerade + "\">"
        R"(<Kontakt SetType="0" KontaktZiel="7" Position="1"/>)"
        R"(<Kontakt SetType="0" KontaktZiel="5" Position="2"/>)"
        R"(<Kontakt SetType="0" KontaktZiel="7" Position="3"/>)"
        R"(<Kontakt SetType="0" KontaktZiel="0" Position="4"/>)"
        R"(<Kontakt SetType="0" KontaktZiel="-1" Position="5"/>)"
        R"(<Kontakt SetType="0" Position="6"/>)"
        R"(<Kontakt SetType="1" KontaktZiel="9" Position="7"/>)"
        R"(<Kontakt SetType="256" KontaktZiel="9" Position="8"/>)"
        "</Gleis></Gleissystem>";
    std::string xml = Layout("");
    // the layout's own track system 2 is replaced by the one with the contacts
    xml.replace(xml.find("<Gleissystem GleissystemID=\"2\"/>"), 32, tracks);
    ASSERT_TRUE(Open(xml)) << log.Text();

    const std::string note =
        "Signal / Weichen-Kontakt am Gleis 2 (Gleise Straßenbahn) entfernt,\r\nda Kontaktziel >7< nicht existiert.";
    // these tracks carry no frame, so the reading also notes that they have no
    // position; only the notes about contacts matter here
    std::vector<std::string> contactNotes;
    for (const std::string& hint : log.hints)
        if (hint.starts_with("Signal / ")) contactNotes.push_back(hint);
    EXPECT_EQ(contactNotes, (std::vector<std::string>{note, note}));
    EXPECT_EQ(log.finalShown, 1);
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_EQ(f.core.Caption(), Path() + "*");

    std::vector<double> positions;
    CIterKontakt it(f.Track(2, 2)->SubNodes());
    while (it.Next()) positions.push_back(it.Current()->Position());
    EXPECT_EQ(positions, (std::vector<double>{2, 4, 5, 6, 7, 8}));
    // the targets are known only while the file is read
    EXPECT_TRUE(f.core.KontaktZiele().isFree(5));
}

// --- the wrong id of the sixth building collection ----------------------------------------------------

TEST_F(OpeningTest, TheSixthBuildingCollectionOfId0IsRepairedOnlyInItsOwnPattern)
{
    struct Case {
        const char* name;
        std::vector<std::string> elements;  // ids of the collections, "X" for another element
        bool repaired;
        std::string keys;       // ImmoSammlungen afterwards
        std::string fileOrder;  // the ids in the written file
    };
    const Case cases[] = {
        {"six, sixth 0", {"1", "2", "3", "4", "5", "0"}, true, "1 2 3 6 4 5", "1 2 3 6 4 5"},
        {"five", {"1", "2", "3", "4", "0"}, false, "1 2 3 4 0", "1 2 3 4 0"},
        {"seven", {"1", "2", "3", "4", "5", "0", "7"}, false, "1 2 3 4 5 0 7", "1 2 3 4 5 0 7"},
        {"sixth 2", {"1", "3", "4", "5", "6", "2"}, false, "1 3 4 5 6 2", "1 3 4 5 6 2"},
        {"6 there", {"1", "2", "3", "6", "4", "0"}, false, "1 2 3 6 4 0", "1 2 3 6 4 0"},
        {"no 4", {"1", "2", "3", "5", "7", "0"}, true, "1 2 3 5 7 6", "1 2 3 6 5 7"},
        {"other element before", {"1", "2", "3", "4", "5", "X", "0"}, true, "1 2 3 6 4 5", "1 2 3 4 5 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreFixture fx;
        TestOpeningLog lg;
        std::string xml = "<Anlage>" + std::string(kLandscape);
        for (const auto& e : c.elements)
            xml += e == "X" ? "<Anders/>" : "<Gebaeudesammlung GebaudesammlungID=\"" + e + "\"/>";
        WriteFile(dir / "Anlage.anl3", xml + "</Anlage>");
        ASSERT_TRUE(fx.core.Init(Path(), lg)) << lg.Text();

        std::string keys;
        for (auto it = fx.core.ImmoSammlungen().begin(); it != fx.core.ImmoSammlungen().end(); ++it)
            keys += (keys.empty() ? "" : " ") + it.key();
        EXPECT_EQ(keys, c.keys);

        std::string bytes, order;
        ASSERT_TRUE(WriteAnlage(*fx.core.AnlageDoc(), bytes));
        const std::regex id("GebaudesammlungID=\"(-?\\d+)\"");
        for (auto m = std::sregex_iterator(bytes.begin(), bytes.end(), id); m != std::sregex_iterator(); ++m)
            order += (order.empty() ? "" : " ") + (*m)[1].str();
        EXPECT_EQ(order, c.fileOrder);

        ASSERT_EQ(fx.platform.messages.shown.size(), c.repaired ? 1u : 0u);
        if (c.repaired) {
            EXPECT_EQ(fx.platform.messages.shown[0].icon, RecordingMessages::Icon::Information);
            EXPECT_EQ(fx.platform.messages.shown[0].text.rfind("Diese Anlage wurde offensichtlich vom\r\nProgramm "
                                                               "'Kroppelin' erstellt",
                                                               0),
                      0u);
        }
        // the id is written with the next save; the layout opens unchanged
        EXPECT_FALSE(fx.core.IsChanged());
    }
}

// --- collectors and moving tracks -----------------------------------------------------------------------

class KollektorLinkTest : public OpeningTest {
protected:
    void SetUp() override
    {
        std::string tracks = "<Gleissystem GleissystemID=\"1\">";
        tracks += std::string("<Gleis GleisID=\"10\" clsid=\"") + kGerade + "\" stil=\"34\"/>";
        tracks += std::string("<Gleis GleisID=\"11\" clsid=\"") + kGerade + "\"/>";
        tracks += std::string("<Gleis GleisID=\"12\" clsid=\"") + kGerade + "\" stil=\"-1\"/>";
        tracks += std::string("<Gleis GleisID=\"13\" clsid=\"") + kGerade + "\" stil=\"5\"/>";
        tracks += "</Gleissystem>";
        const std::string body =
            "<Kollektoren>"
            R"(<Kollektor id="1"><Gleis gleisID="10" gleissystemID="1"/></Kollektor>)"
            // a track system the layout does not have and a track that is not there are passed over
            R"(<Kollektor id="2"><Gleis gleisID="11" gleissystemID="1"/><Gleis gleisID="12" gleissystemID="1"/>)"
            R"(<Gleis gleisID="13" gleissystemID="1"/><Gleis gleisID="11" gleissystemID="9"/>)"
            R"(<Gleis gleisID="77" gleissystemID="1"/></Kollektor>)"
            "</Kollektoren>"
            R"(<Gebaeudesammlung GebaudesammlungID="6"><Immobile gsbname="a.gsb" kollektorID="1">)"
            R"(<BeweglichesTeil kollektorID="2"/><BeweglichesTeil kollektorID="42"/></Immobile>)"
            R"(<Immobile gsbname="b.gsb" kollektorID="3"/></Gebaeudesammlung>)";
        std::string xml = Layout(body);
        xml.replace(xml.find("<Gleissystem GleissystemID=\"1\"/>"), 32, tracks);
        ASSERT_TRUE(Open(xml)) << log.Text();
        immo = f.Immo(6, 0);
        ASSERT_TRUE(immo);
    }
    std::shared_ptr<CNodeKollektor> Kollektor(int id) const
    {
        return std::dynamic_pointer_cast<CNodeKollektor>(f.core.Kollektors().Item(std::to_string(id)));
    }
    // The start tag of the track as written, without the "/" of an empty element.
    std::string TrackXml(int id) const
    {
        const std::string all = Written();
        const auto start = all.find("<Gleis GleisID=\"" + std::to_string(id) + "\"");
        std::string tag = all.substr(start, all.find('>', start) - start + 1);
        if (tag.ends_with("/>")) tag.erase(tag.size() - 2, 1);
        return tag;
    }

    std::shared_ptr<CNodeImmobilie> immo;
};

TEST_F(KollektorLinkTest, CollectorsKnowTheirImmovableAndTracksTheirCollector)
{
    EXPECT_EQ(Kollektor(1)->Immo(), immo);
    EXPECT_EQ(Kollektor(2)->Immo(), nullptr);
    EXPECT_EQ(f.Track(1, 10)->Kollektor(), 1);
    EXPECT_EQ(f.Track(1, 11)->Kollektor(), 2);
    EXPECT_EQ(f.Track(1, 12)->Kollektor(), 2);
    EXPECT_EQ(f.Track(1, 13)->Kollektor(), 2);
}

TEST_F(KollektorLinkTest, MovingTracksAreMarkedInMemoryOnly)
{
    EXPECT_EQ(f.Track(1, 10)->Stil(), 34);
    EXPECT_EQ(f.Track(1, 11)->Stil(), CNodeGleis::kStilBewegGleis);
    EXPECT_EQ(f.Track(1, 12)->Stil(), CNodeGleis::kStilBewegGleis);
    EXPECT_EQ(f.Track(1, 13)->Stil(), 5);
    EXPECT_FALSE(f.core.IsChanged());
    // the file keeps what it had: no style, or its own "-1"
    EXPECT_EQ(TrackXml(11), std::string("<Gleis GleisID=\"11\" clsid=\"") + kGerade + "\">");
    EXPECT_EQ(TrackXml(12), std::string("<Gleis GleisID=\"12\" clsid=\"") + kGerade + "\" stil=\"-1\">");
}

TEST_F(KollektorLinkTest, ReleasedMovingTracksGetTheDefaultStyleWritten)
{
    SetBewegGleisStil(f.core, *immo, CNodeGleis::kStilBewegGleis);
    EXPECT_EQ(f.Track(1, 11)->Stil(), 34);
    EXPECT_EQ(f.Track(1, 12)->Stil(), 34);
    EXPECT_EQ(f.Track(1, 13)->Stil(), 5);
    EXPECT_EQ(TrackXml(11), std::string("<Gleis GleisID=\"11\" clsid=\"") + kGerade + "\" stil=\"34\">");
    EXPECT_EQ(TrackXml(12), std::string("<Gleis GleisID=\"12\" clsid=\"") + kGerade + "\" stil=\"34\">");
}

TEST(DefaultGleisStil, DependsOnTheTrackSystemAndTheTrackStyleFolder)
{
    const bool saved = Startup().gbNoGleisstile;
    Startup().gbNoGleisstile = false;
    EXPECT_EQ(DefaultGleisStil(1), 34);
    EXPECT_EQ(DefaultGleisStil(2), 35);
    EXPECT_EQ(DefaultGleisStil(3), 36);
    EXPECT_EQ(DefaultGleisStil(4), 17);
    EXPECT_EQ(DefaultGleisStil(0), 17);
    Startup().gbNoGleisstile = true;
    for (std::int16_t s = 0; s <= 4; ++s) EXPECT_EQ(DefaultGleisStil(s), 17);
    Startup().gbNoGleisstile = saved;
}

// --- the landscape bitmaps ----------------------------------------------------------------------------

TEST_F(OpeningTest, TheColourBitmapDecidesTheGroundImageAndEveryNameGoesBackAsWritten)
{
    BmpShape ok;
    ok.width = 40;
    ok.height = 30;
    WriteFile(dir / "Anlage_F.bmp", MakeBmp(ok));
    WriteFile(dir / "Anlage_H.bmp", MakeBmp(ok));
    BmpShape narrow = ok;
    narrow.width = 39;
    WriteFile(dir / "schmal.bmp", MakeBmp(narrow));
    WriteFile(dir / "text.bmp", std::string(60, 'x'));
    WriteFile(dir / "kurz.bmp", "BM1234");

    struct Case {
        std::string name;
        bool usable;
        std::string note;  // the start of the one note; "" for none
    };
    const Case cases[] = {
        {"", false, ""},
        {"\\Anlage_F.bmp", true, ""},
        {"\\ANLAGE_f.BMP", true, ""},
        {"\\fehlt.bmp", false, "FarbenFile 'fehlt.bmp' nicht vorhanden"},
        {"\\text.bmp", false, "FarbenFile 'text.bmp' ist keine gültige BMP-Datei"},
        {"\\kurz.bmp", false, "FarbenFile 'kurz.bmp' ist keine gültige BMP-Datei"},
        {"\\schmal.bmp", false, "FarbenFile 'schmal.bmp' hat die falsche Größe 39 x 30;\r\nerwartet werden 40 x 30"},
        {"\\..\\x.bmp", false, "FarbenFile '..\\x.bmp' liegt nicht im Verzeichnis der Anlage"},
        {"/tmp/x.bmp", false, "FarbenFile '/tmp/x.bmp' liegt nicht im Verzeichnis der Anlage"},
        {"C:\\x.bmp", false, "FarbenFile 'C:\\x.bmp' liegt nicht im Verzeichnis der Anlage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreFixture fx;
        TestOpeningLog lg;
        const std::string landscape = R"(<Schandlaft extX="40" extY="30" posX="0" posY="0" dichte="0.01" FarbenFile=")" +
                                      c.name + R"(" HoehenFile="\Anlage_H.bmp"/>)";
        WriteFile(dir / "Anlage.anl3", Layout("", landscape));
        ASSERT_TRUE(fx.core.Init(Path(), lg)) << lg.Text();
        EXPECT_EQ(fx.core.Files().ColourUsable(), c.usable);
        EXPECT_EQ(fx.core.Enabling().world, c.usable);
        ASSERT_EQ(lg.hints.size(), c.note.empty() ? 0u : 1u) << lg.Text();
        if (!c.note.empty()) {
            EXPECT_EQ(lg.hints[0].rfind(c.note, 0), 0u) << lg.hints[0];
        }
        EXPECT_EQ(lg.finalShown, c.note.empty() ? 0 : 1);

        std::string bytes;
        ASSERT_TRUE(WriteAnlage(*fx.core.AnlageDoc(), bytes));
        EXPECT_NE(bytes.find("FarbenFile=\"" + c.name + "\""), std::string::npos) << bytes;
    }
}

}  // namespace
}  // namespace tavrik::test
