/*
 * Tests CObjectTexte, which turns numeric track systems, collections, signal effects and contact
 * types into display names, and whose InitGleisstile reads track-style .def files from the
 * resource folder into one list per system. The folders gleise, schienen, strassen and sonstiges
 * feed lists 1 to 4, matched without regard to case. GleisStil looks an id up in the asked system
 * first, then in the others, and marks a match found elsewhere with that system's name. Problems
 * with ids go into a CGleisStilReport, which goes to an installed report handler if there is one,
 * or else to the user as a message. ScopedStartup must set the start-up values before
 * InitGleisstile runs.
 */
#include "model/GleisStilReport.h"
#include "model/ObjectTexte.h"

#include "core/Settings.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

using namespace tavrik;
namespace fs = std::filesystem;

namespace {

// Sixty '=' characters. The report puts this line after each block of entries.
const std::string kRule(60, '=');

// A resource folder for one test, with the track-style files it is given.
class TempDir : public test::TempFolder {
public:
    // Writes a minimal style file with CRLF line endings: the GLEIS_STIL section holding NAME and
    // ID_CODE exactly as given. The id is passed as text so that tests can also write invalid
    // ones.
    void Style(const fs::path& rel, std::string_view name, std::string_view id) const
    {
        Write(rel, "[GLEIS_STIL]\r\nNAME=" + std::string(name) + "\r\nID_CODE=" + std::string(id) + "\r\n");
    }
};

// Sets the start-up values for one test and restores them afterwards.
class ScopedStartup {
public:
    // The whole start-up environment is copied before any change, and the destructor puts it back.
    // An empty resBase also sets gbNoResBase.
    ScopedStartup(const std::string& resBase, bool noGleisstile) : saved_(Startup())
    {
        Startup().gtResBase = resBase;
        Startup().gbNoResBase = resBase.empty();
        Startup().gbNoGleisstile = noGleisstile;
    }
    ~ScopedStartup() { Startup() = saved_; }

private:
    StartupEnvironment saved_;
};

// Records the report InitGleisstile would show.
class CapturedReport {
public:
    int shown = 0;
    std::optional<CGleisStilReport> report;

private:
    // The handler counts every call and keeps a copy of the last report, so a test can check both
    // how many times a report was shown and what it held.
    CObjectTexte::ScopedReportHandler installed_{[this](const CGleisStilReport& r) {
        ++shown;
        report = r;
    }};
};

// Flattens a dictionary into (key, value) pairs in its own iteration order, so lists can be
// compared whole.
std::vector<std::pair<std::int32_t, std::string>> Entries(const CDictionary& d)
{
    std::vector<std::pair<std::int32_t, std::string>> out;
    for (const auto& e : d.Entries()) out.emplace_back(e.key, e.value);
    return out;
}

// Joins folder and file with the platform separator. This matches how the report names files
// relative to the track-style folder.
std::string Rel(std::string_view folder, std::string_view file) { return (fs::path(folder) / file).string(); }

}  // namespace

TEST(ObjectTexte, DisplayNamesOfCategoriesPoolsEffectsAndContactGroups)
{
    CObjectTexte t;
    EXPECT_EQ(t.GleisSystem(1), "Gleise Eisenbahn");
    EXPECT_EQ(t.GleisSystem(2), "Gleise Straßenbahn");
    EXPECT_EQ(t.GleisSystem(3), "Straßen / Wege");
    EXPECT_EQ(t.GleisSystem(4), "Wasser / Luft");
    // Numbers without a built-in name fall back to "Gleissystem N". Likewise Immos gives "Immos N"
    // and SignalEffect gives "Effekt N", and SignalEffect(0) is empty.
    EXPECT_EQ(t.GleisSystem(5), "Gleissystem 5");
    EXPECT_EQ(t.GleisSystem(0), "Gleissystem 0");
    EXPECT_EQ(t.GleisSystem(104), "Gleissystem 104");  // not the name of a built-in style
    EXPECT_EQ(t.Immos(1), "Gleis-Objekte Eisenbahn");
    EXPECT_EQ(t.Immos(2), "Gleis-Objekte U-Bahn/Straßenbahn");
    EXPECT_EQ(t.Immos(3), "Gleis-Objekte Straßen");
    EXPECT_EQ(t.Immos(4), "Immobilien");
    EXPECT_EQ(t.Immos(5), "Landschaftselemente");
    EXPECT_EQ(t.Immos(6), "Gleis-Objekte Wasser/Luft");
    EXPECT_EQ(t.Immos(7), "Immos 7");
    EXPECT_EQ(t.Immos(-19), "Immos -19");
    EXPECT_EQ(t.FuhrPark(3), "Fuhrpark 3");

    EXPECT_EQ(CObjectTexte::SignalEffect(0), "");
    EXPECT_EQ(CObjectTexte::SignalEffect(1), "Fahrt");
    EXPECT_EQ(CObjectTexte::SignalEffect(2), "Halt");
    EXPECT_EQ(CObjectTexte::SignalEffect(3), "Umschalten");
    EXPECT_EQ(CObjectTexte::SignalEffect(4), "Effekt 4");
    EXPECT_EQ(CObjectTexte::SignalEffect(-1), "Effekt -1");

    const std::pair<std::int32_t, const char*> groups[] = {
        {0, "Signal / Weiche"}, {1, "Fahrzeug"},       {256, "Sound"},           {512, "Kamera"},
        {768, "Immobilie"},     {1024, "DKW / EKW"},   {257, "Kontakt-Typ #257"}, {8, "Kontakt-Typ #8"}};
    for (const auto& [type, name] : groups) EXPECT_EQ(CObjectTexte::KontaktGruppe(type), name) << type;

    // ObjectTexte() hands out the same instance on every call.
    EXPECT_EQ(&ObjectTexte(), &ObjectTexte());
}

TEST(ObjectTexte, WithoutAResourceFolderNothingIsReadAndNoListIsMissing)
{
    test::TestPlatform platform;
    ScopedStartup env("", false);
    CapturedReport captured;
    CObjectTexte t;
    // An empty resource base counts as success: there is no question, no report and no entry in
    // any list.
    EXPECT_TRUE(t.InitGleisstile());
    EXPECT_TRUE(platform.messages.shown.empty());
    EXPECT_EQ(captured.shown, 0);
    for (std::int16_t s = 0; s <= 5; ++s) EXPECT_EQ(t.GleisStilListe(s).Count(), 0) << s;
    EXPECT_EQ(t.GleisStil(4, 17), "? Gleisstil Nr. 17");
    // The ids -1 and -2 have fixed texts of their own. Any other unknown id gives "? Gleisstil Nr.
    // N".
    EXPECT_EQ(t.GleisStil(3, -1), "** Gleis ohne Gleisstil!");
    EXPECT_EQ(t.GleisStil(1, -2), "** Bewegliches Gleis in Gleisobjekt");
}

TEST(ObjectTexte, WithoutATrackStyleFolderTheBuiltInStylesServe)
{
    test::TestPlatform platform;
    TempDir dir;  // a resource folder without "Gleisstile"
    // Passing true for noGleisstile switches to the built-in style lists.
    ScopedStartup env(dir.Path().string(), true);
    CObjectTexte t;
    EXPECT_TRUE(t.InitGleisstile());
    EXPECT_TRUE(platform.messages.shown.empty());

    EXPECT_EQ(t.GleisStil(4, 17), "Wasserweg");
    EXPECT_EQ(t.GleisStil(3, 13), "Landstraße");
    // Id 5 is not in list 4 but is found in list 1, so the name gets the suffix "  <<Gleise
    // Eisenbahn>>", which is GleisSystem(1). For system 0, id 17 is found in list 4 and gets that
    // system's name the same way.
    EXPECT_EQ(t.GleisStil(4, 5), "Dunkles Gleis  <<Gleise Eisenbahn>>");
    EXPECT_EQ(t.GleisStil(1, 999), "? Gleisstil Nr. 999");
    // only the listed pairs of system and id have a name
    EXPECT_EQ(t.GleisStil(1, 110), "? Gleisstil Nr. 110");
    EXPECT_EQ(t.GleisStil(2, -96), "? Gleisstil Nr. -96");
    EXPECT_EQ(t.GleisStil(0, 17), "Wasserweg  <<Wasser / Luft>>");

    EXPECT_EQ(Entries(t.GleisStilListe(2)),
              (std::vector<std::pair<std::int32_t, std::string>>{{10, "Normal"}, {11, "Normal2"}, {12, "Normal3"},
                                                                 {23, "Spur 1000mm"}, {28, "Nur Schienen"},
                                                                 {29, "Tunnel"}, {33, "Schwebebahn"}}));
    EXPECT_EQ(t.GleisStilListe(1).Count(), 13);
    EXPECT_EQ(t.GleisStilListe(1).Value(13), "Transrapid");
    EXPECT_EQ(t.GleisStilListe(3).Count(), 4);
    EXPECT_EQ(t.GleisStilListe(4).Count(), 2);
    EXPECT_EQ(t.GleisStilListe(5).Count(), 0);
}

TEST(ObjectTexte, StyleFilesWithProblemsAreReportedAndReadingGoesOn)
{
    test::TestPlatform platform;
    platform.messages.answers = {true};  // go on without "Strassen"
    TempDir dir;
    // folders and files in another case than the simulator writes them
    dir.Style("res/gleisstile/gleise/Weiche.DEF", "Br\xFC" "cke", "10");
    dir.Style("res/gleisstile/gleise/alt.def", "Altes Gleis", "4");
    dir.Write("res/gleisstile/gleise/liesmich.txt", "[GLEIS_STIL]\nNAME=kein Stil\nID_CODE=77\n");
    // Each of these files should go into the report and not into a list: an id out of range, a
    // second use of 10, letters, no id at all, and a decimal point. The .txt file is skipped
    // because only .def files are read.
    dir.Style("res/gleisstile/SCHIENEN/big.def", "Riesig", "40000");
    // Lower-case section and key names, and spaces around "=", are still accepted.
    dir.Write("res/gleisstile/SCHIENEN/w.def", "[gleis_stil]\r\nname = Tram\r\nId_Code = 11\r\n");
    dir.Style("res/gleisstile/SCHIENEN/x.def", "Doppelt", "10");
    dir.Style("res/gleisstile/SCHIENEN/y.def", "Buchstaben", "abc");
    dir.Write("res/gleisstile/SCHIENEN/z.def", "[GLEIS_STIL]\r\nNAME=Ohne Id\r\n");
    dir.Style("res/gleisstile/SCHIENEN/zz.def", "Tausend", "1.000");
    dir.Style("res/gleisstile/sonstiges/wasser.def", "Wasser", "17");
    ScopedStartup env((dir.Path() / "res").string(), false);
    CapturedReport captured;

    CObjectTexte t;
    EXPECT_TRUE(t.InitGleisstile());

    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].icon, test::RecordingMessages::Icon::Question);
    const std::string strassen = (dir.Path() / "res" / "gleisstile" / "Strassen").string();
    EXPECT_EQ(platform.messages.shown[0].text, "Kann das Gleisstil-Verzeichnis " + strassen +
                                                   " nicht finden!\r\n\r\nMöchten Sie trotzdem mit Tavrik weitermachen?");

    // In gleise, alt.def is read before Weiche.DEF. The id 10 from Weiche.DEF takes the slot, so
    // Doppelt with the same id stays out of list 2.
    EXPECT_EQ(Entries(t.GleisStilListe(1)),
              (std::vector<std::pair<std::int32_t, std::string>>{{4, "Altes Gleis"}, {10, "Brücke"}}));
    EXPECT_EQ(Entries(t.GleisStilListe(2)), (std::vector<std::pair<std::int32_t, std::string>>{{11, "Tram"}}));
    EXPECT_EQ(t.GleisStilListe(3).Count(), 0);
    EXPECT_EQ(Entries(t.GleisStilListe(4)), (std::vector<std::pair<std::int32_t, std::string>>{{17, "Wasser"}}));

    EXPECT_EQ(t.GleisStil(2, 10), "Brücke  <<Gleise Eisenbahn>>");
    EXPECT_EQ(t.GleisStil(1, 11), "Tram  <<Gleise Straßenbahn>>");
    EXPECT_EQ(t.GleisStil(1, 17), "Wasser  <<Wasser / Luft>>");
    EXPECT_EQ(t.GleisStil(4, 5), "? Gleisstil Nr. 5");  // the built-in list is not asked

    ASSERT_EQ(captured.shown, 1);
    const CGleisStilReport& r = *captured.report;
    EXPECT_TRUE(r.Duplicates());
    EXPECT_EQ(r.Dir(), (dir.Path() / "res" / "gleisstile" / "").string());
    // Blocks appear in the order the problems were found: the files in gleise first, then the
    // schienen files by name. That is why the out-of-range id in big.def comes before the
    // duplicate 10 found in x.def.
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{
                             "Ungültiger ID_CODE >40000< in", "\tRiesig (" + Rel("SCHIENEN", "big.def") + ")", kRule,
                             "ID_CODE: 10", "\tBrücke (" + Rel("gleise", "Weiche.DEF") + ")",
                             "\tDoppelt (" + Rel("SCHIENEN", "x.def") + ")", kRule,
                             "Ungültiger ID_CODE >abc< in", "\tBuchstaben (" + Rel("SCHIENEN", "y.def") + ")", kRule,
                             "Fehlender ID_CODE in", "\tOhne Id (" + Rel("SCHIENEN", "z.def") + ")", kRule,
                             "Ungültiger ID_CODE >1.000< in", "\tTausend (" + Rel("SCHIENEN", "zz.def") + ")", kRule}));
}

TEST(ObjectTexte, FilesAreReadInNameOrderWithoutRegardToCase)
{
    test::TestPlatform platform;
    // All four folders exist in this test, so the only message is the report itself, shown as
    // information.
    TempDir dir;
    // "B.def" is written first and sorts first by bytes; "a.def" comes first by name
    dir.Style("Res/Gleisstile/GLEISE/B.def", "Zweiter", "7");
    dir.Style("Res/Gleisstile/GLEISE/a.def", "Erster", "7");
    dir.Style("Res/Gleisstile/GLEISE/C.def", "Dritter", "8");
    for (const char* folder : {"Schienen", "Strassen", "Sonstiges"}) fs::create_directories(dir.Path() / "Res/Gleisstile" / folder);
    ScopedStartup env((dir.Path() / "Res").string(), false);

    CObjectTexte t;
    ASSERT_TRUE(t.InitGleisstile());
    // Sorted by name without regard to case, a.def comes before B.def, so "Erster" keeps id 7 and
    // "Zweiter" is reported as its duplicate.
    EXPECT_EQ(Entries(t.GleisStilListe(1)),
              (std::vector<std::pair<std::int32_t, std::string>>{{7, "Erster"}, {8, "Dritter"}}));
    // no report window installed: the report still reaches the user
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].icon, test::RecordingMessages::Icon::Information);
    const std::string& text = platform.messages.shown[0].text;
    EXPECT_NE(text.find("ID_CODE: 7\r\n\tErster (" + Rel("GLEISE", "a.def") + ")\r\n\tZweiter (" +
                        Rel("GLEISE", "B.def") + ")"),
              std::string::npos)
        << text;
}

TEST(ObjectTexte, DecliningAMissingFolderFailsAfterAllFoldersWereRead)
{
    test::TestPlatform platform;
    platform.messages.answers = {false};
    TempDir dir;
    dir.Style("Res/Gleisstile/Schienen/tram.def", "Tram", "11");
    dir.Style("Res/Gleisstile/Sonstiges/wasser.def", "Wasser", "17");
    fs::create_directories(dir.Path() / "Res/Gleisstile/Strassen");
    // A file named GLEISE is not taken as the folder, so the user is asked. Answering false makes
    // InitGleisstile return false, but only after schienen and sonstiges were read.
    dir.Write("Res/Gleisstile/GLEISE", "a file, not a folder");
    ScopedStartup env((dir.Path() / "Res").string(), false);
    CapturedReport captured;

    CObjectTexte t;
    t.InitGleisstile();  // fills, so that the next run must start afresh
    platform.messages.answers = {false};
    // Clearing the messages left by the first run means the count below covers the second run
    // only.
    platform.messages.shown.clear();
    EXPECT_FALSE(t.InitGleisstile());
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(t.GleisStilListe(1).Count(), 0);
    EXPECT_EQ(Entries(t.GleisStilListe(2)), (std::vector<std::pair<std::int32_t, std::string>>{{11, "Tram"}}));
    EXPECT_EQ(Entries(t.GleisStilListe(4)), (std::vector<std::pair<std::int32_t, std::string>>{{17, "Wasser"}}));
    EXPECT_EQ(captured.shown, 0);  // nothing to report
}

TEST(GleisStilReport, LinesAndClipboardText)
{
    CGleisStilReport r;
    EXPECT_FALSE(r.Duplicates());
    EXPECT_TRUE(r.Lines().empty());
    r.SetDir("/res/Gleisstile/");
    EXPECT_EQ(r.ClipboardText(),
              "Mehrfach verwendete Gleisstil-Ids\r\n\r\nDie *.def-Dateien befinden sich im Verzeichnis\r\n"
              "/res/Gleisstile/\r\n");

    // An empty id is reported as missing. Once anything is registered, Duplicates() is true, even
    // when there are only invalid ids and no duplicate.
    r.RegisterInvalidID("", "Ohne %1", "GLEISE\\a.def");
    EXPECT_TRUE(r.Duplicates());
    r.Register(10, "Eins", "GLEISE\\b.def", "Zwei", "Schienen\\c.def");
    // Text such as "%1" or "%n" in names and ids passes through unchanged, without being replaced.
    r.RegisterInvalidID("x%n", "Name", "Sonstiges\\d.def");
    const std::vector<std::string> lines{"Fehlender ID_CODE in", "\tOhne %1 (GLEISE\\a.def)", kRule,
                                         "ID_CODE: 10", "\tEins (GLEISE\\b.def)", "\tZwei (Schienen\\c.def)", kRule,
                                         "Ungültiger ID_CODE >x%n< in", "\tName (Sonstiges\\d.def)", kRule};
    EXPECT_EQ(r.Lines(), lines);

    std::string expected = "Mehrfach verwendete Gleisstil-Ids\r\n\r\nDie *.def-Dateien befinden sich im Verzeichnis\r\n"
                           "/res/Gleisstile/\r\n";
    // ClipboardText is the fixed header and the folder, followed by each report line after a CRLF.
    for (const std::string& line : lines) expected += "\r\n" + line;
    EXPECT_EQ(r.ClipboardText(), expected);
}
