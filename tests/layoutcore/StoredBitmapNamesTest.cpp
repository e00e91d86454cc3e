// The bitmap names a layout file on disk gives are the same for the opening
// and for the recovery and clean-up of a save (CLayoutTargets), whatever
// name the writer wrote and whatever form of the element the reader
// accepts; and the program never writes a layout file that does not read
// back: Save As refuses a name its bitmaps would be named after that the
// file cannot hold, and a save refuses text that is no UTF-8.

#include "core/Files.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/OpeningLog.h"
#include "layoutcore/files/Bitmap.h"
#include "layoutcore/files/HelperNames.h"
#include "model/Anlage.h"
#include "model/XmlIO.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavrik::test {
namespace {

const fs::path kData = TAVRIK_TEST_DATA;
constexpr const char* kLand = "extX=\"40\" extY=\"30\" posX=\"0\" posY=\"0\" dichte=\"1.E-02\"";
constexpr const char* kLatin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
constexpr const char* kUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string Shown(const CoreFixture& f) { return f.platform.messages.Texts(); }

// The sample layout file with another declaration.
std::string SampleDeclared(const char* declaration)
{
    std::string bytes = ReadFile(kData / "sample.anl3");
    return declaration + bytes.substr(bytes.find("?>") + 2);
}

class StoredBitmapNamesTest : public ::testing::Test {
protected:
    // The bitmap names the opening of `bytes` as "L.anl3" gives the window
    // (also when it then refuses the layout), compared with what the
    // recovery takes for bitmaps of that layout: each of them and of
    // `others` (names the file shows elsewhere) is a target, with its grown
    // copies as helpers, exactly when the opening gives it.
    BitmapNames OpenedAndCompared(const std::string& bytes, const std::vector<std::string>& others = {})
    {
        const fs::path layout = dir / "L.anl3";
        WriteFile(layout, bytes);
        CoreFixture f;
        CollectingLoadLog log;
        f.core.Init(layout.string(), log);
        const BitmapNames opened = f.core.BitmapFiles();
        std::set<std::string> named;
        for (const std::string& name : opened)
            if (!name.empty()) named.insert(name);
        std::vector<std::string> candidates(named.begin(), named.end());
        candidates.insert(candidates.end(), others.begin(), others.end());
        CLayoutTargets targets(layout);
        for (const std::string& name : candidates) {
            if (!IsNameInsideLayoutFolder(name)) continue;  // never a file of the layout
            const fs::path bitmap = StoredNamePath(dir.Path(), name);
            const bool expected = named.contains(name);
            EXPECT_EQ(targets.IsTarget(bitmap), expected) << name;
            EXPECT_EQ(targets.HelperOf(fs::path(bitmap) += ".001", bitmap) == HelperName::Copy, expected) << name;
            EXPECT_EQ(targets.IsHelper(fs::path(bitmap) += ".tavrik-alt"), expected) << name;
        }
        return opened;
    }

    // The sample's `bytes` written into `folder` as "Alt.anl3", beside its
    // bitmaps, and opened.
    static void OpenSample(CoreFixture& f, const std::string& bytes, const fs::path& folder)
    {
        const fs::path layout = folder / "Alt.anl3";
        WriteFile(layout, bytes);
        for (const char* kind : {"F", "H", "T", "B"})
            fs::copy_file(kData / (std::string("sample") + kind + ".bmp"), folder / (std::string("sample") + kind + ".bmp"));
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(layout.string(), log)) << LogText(log);
        f.core.Changed(true);
    }

    TempFolder dir;
};

// Every form of a name the writer gives a bitmap — markup characters as
// they stand or as references, quotes, "%", a tab, an umlaut in a UTF-8
// file and in a Latin-1 file, a character Latin-1 lacks — comes back from
// both readers as it was set.
TEST_F(StoredBitmapNamesTest, EveryNameTheWriterWritesIsReadBackTheSameByBoth)
{
    const std::string stems[] = {"Pl>an",   "Pl<an",  "Pl&an",          "Pl\"an",        "Pl'an",
                                 "Pl%00an", "Pl\tan", "Pl\xC3\xA4n",    "Pl\xE2\x82\xACn", "a>b<c&d\"e'f%g h"};
    for (const char* declaration : {kUtf8, kLatin1}) {
        for (const std::string& stem : stems) {
            SCOPED_TRACE(std::string(declaration) + stem);
            CoreFixture w;
            ASSERT_TRUE(w.Load(std::string(declaration) + "<Anlage><Schandlaft " + kLand +
                               " FarbenFile=\"\" HoehenFile=\"\" TexturenFile=\"\" TextureBinFile=\"\" "
                               "TextureScaleFile=\"\"/></Anlage>"))
                << w.platform.loadLog.Text();
            BitmapNames names;
            for (BitmapKind kind : kBitmapKinds) {
                names[Index(kind)] = "\\" + stem + "FHTBS"[Index(kind)] + ".bmp";
                w.core.SetBitmapFile(kind, names[Index(kind)]);
            }
            const std::string bytes = Written(*w.core.AnlageDoc());
            // the scanner before cut a tag at the first ">" of a value: what it read
            const std::vector<std::string> cut = {"\\" + stem.substr(0, stem.find('>')), "\\Pl"};
            EXPECT_EQ(OpenedAndCompared(bytes, cut), names);
        }
    }
}

// Every form of the landscape element the reader accepts, and what it does
// not read as one: both readers name the same bitmaps, none of the decoys.
TEST_F(StoredBitmapNamesTest, EveryFormOfTheElementGivesBothReadersTheSameNames)
{
    const std::string land = kLand;
    struct Case {
        std::string bytes;
        BitmapNames opened;
    };
    const Case cases[] = {
        // references for every character the writer escapes or not
        {std::string(kUtf8) + "<Anlage><Schandlaft " + land +
             " FarbenFile=\"\\Pl&#62;anF.bmp\" HoehenFile=\"\\Pl&gt;an&lt;H.bmp\" TexturenFile=\"\\P&#x3E;&quot;&apos;"
             "&amp;T.bmp\" TextureBinFile=\"\\Pl&#9;&#xE4;nB.bmp\"/></Anlage>",
         {"\\Pl>anF.bmp", "\\Pl>an<H.bmp", "\\P>\"'&T.bmp", "\\Pl\t\xC3\xA4nB.bmp"}},
        // the attributes in any order, a ">" in one before them, content inside
        {"<Anlage><Schandlaft TextureBinFile='\\B.bmp' Notiz='a>b' FarbenFile=\"\\Pl>anF.bmp\" " + land +
             "><Leer/></Schandlaft></Anlage>",
         {"\\Pl>anF.bmp", "", "", "\\B.bmp"}},
        // instructions before the element and in it hold tags of its name
        {"<?tavrik <Schandlaft FarbenFile=\"\\Falsch.bmp\"/>?><Anlage><?x <Schandlaft HoehenFile='\\X.bmp'>?>"
         "<Schandlaft " + land + " FarbenFile=\"\\F.bmp\"/></Anlage>",
         {"\\F.bmp", "", "", ""}},
        // a second element: each value of a later one replaces the earlier
        {"<Anlage><Schandlaft " + land + " FarbenFile=\"\\F1.bmp\" HoehenFile=\"\\H.bmp\"/><Sub><Schandlaft "
             "FarbenFile=\"\\F2.bmp\"/></Sub></Anlage>",
         {"\\F2.bmp", "\\H.bmp", "", ""}},
        // an umlaut in a Latin-1 file
        {std::string(kLatin1) + "<Anlage><Schandlaft " + land + " FarbenFile=\"\\Pl\xE4nF.bmp\"/></Anlage>",
         {"\\Pl\xC3\xA4nF.bmp", "", "", ""}},
        // what the opening refuses, it names nothing of: a comment, a CDATA
        // section before the element, a file cut off in the element
        {"<!-- <Schandlaft FarbenFile=\"\\Falsch.bmp\"/> --><Anlage><Schandlaft " + land +
             " FarbenFile=\"\\F.bmp\"/></Anlage>",
         {"", "", "", ""}},
        {"<Anlage><Vorher><![CDATA[<Schandlaft FarbenFile=\"\\Falsch.bmp\"/>]]></Vorher><Schandlaft " + land +
             " FarbenFile=\"\\F.bmp\"/></Anlage>",
         {"", "", "", ""}},
        {"<Anlage><Schandlaft " + land + " FarbenFile=\"\\F.bmp\"", {"", "", "", ""}},
        // read as far as the opening reads: a comment after the element
        {"<Anlage><Schandlaft " + land + " FarbenFile=\"\\F.bmp\"/><!-- <Schandlaft FarbenFile=\"\\Falsch.bmp\"/> "
                                         "--></Anlage>",
         {"\\F.bmp", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(OpenedAndCompared(c.bytes, {"\\Falsch.bmp", "\\X.bmp", "\\F.bmp", "\\F1.bmp", "\\Pl"}), c.opened);
    }
}

// A layout with two landscape elements saved under a new name: each bitmap
// name the window uses is renamed in the element that gave it, the other
// element's names stay as read, and the saved file names to both readers
// (CLayoutTargets, the opening) exactly the bitmaps the window uses.
TEST_F(StoredBitmapNamesTest, WithTwoLandscapeElementsSaveAsRenamesOnlyTheNamesInUse)
{
    const std::string sample = ReadFile(kData / "sample.anl3");
    const std::string own = R"(<Schandlaft extX="40" extY="30" posX="-2000" posY="-1500" dichte="1.E-02" )"
                            R"(HoehenFile="\sampleH.bmp" FarbenFile="\sampleF.bmp" TexturenFile="\sampleT.bmp" )"
                            R"(TextureBinFile="\sampleB.bmp"/>)";
    const std::size_t at = sample.find(own);
    ASSERT_NE(at, std::string::npos);
    auto renamed = [](std::string element) {
        for (std::size_t p; (p = element.find("\\sample")) != std::string::npos;) element.replace(p, 7, "\\Neu");
        return element;
    };
    const std::string ownWithoutBin = R"(<Schandlaft extX="40" extY="30" posX="-2000" posY="-1500" dichte="1.E-02" )"
                                      R"(HoehenFile="\sampleH.bmp" FarbenFile="\sampleF.bmp" )"
                                      R"(TexturenFile="\sampleT.bmp"/>)";
    struct Case {
        const char* name;
        std::string before, own;  // an element before the sample's own, and that one
        std::string beforeSaved;
    };
    const Case cases[] = {
        {"the sample's element gives every name", R"(<Schandlaft FarbenFile="\AltF.bmp" HoehenFile="\AltH.bmp"/>)",
         own, R"(<Schandlaft FarbenFile="\AltF.bmp" HoehenFile="\AltH.bmp"/>)"},
        {"the earlier element gives the texture bin",
         R"(<Schandlaft FarbenFile="\AltF.bmp" TextureBinFile="\sampleB.bmp"/>)", ownWithoutBin,
         R"(<Schandlaft FarbenFile="\AltF.bmp" TextureBinFile="\NeuB.bmp"/>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = sample.substr(0, at) + c.before + c.own + sample.substr(at + own.size());
        TempFolder here, other;
        CoreFixture f;
        OpenSample(f, bytes, here.Path());
        EXPECT_EQ(f.core.BitmapFile(BitmapKind::F), "\\sampleF.bmp");
        EXPECT_EQ(f.core.BitmapFile(BitmapKind::B), "\\sampleB.bmp");
        ASSERT_TRUE(f.core.SaveAnlageAs((other / "Neu.anl3").string())) << Shown(f);

        const std::string saved = ReadFile(other / "Neu.anl3");
        EXPECT_EQ(saved, sample.substr(0, at) + c.beforeSaved + renamed(c.own) + sample.substr(at + own.size()));
        const std::optional<XmlAttributeMap> onDisk = ReadElementAttributes(saved, "Schandlaft");
        ASSERT_TRUE(onDisk);
        CLayoutTargets targets(other / "Neu.anl3");
        for (BitmapKind kind : {BitmapKind::F, BitmapKind::H, BitmapKind::T, BitmapKind::B}) {
            const std::string& name = f.core.BitmapFile(kind);
            EXPECT_EQ(name, std::string("\\Neu") + "FHTB"[Index(kind)] + ".bmp");
            EXPECT_EQ(onDisk->at(std::string(BitmapKindText(kind))), name);
            EXPECT_TRUE(targets.IsTarget(StoredNamePath(other.Path(), name))) << name;
        }
        EXPECT_FALSE(targets.IsTarget(other / "AltF.bmp"));
        EXPECT_EQ(OpenedAndCompared(saved, {"\\AltF.bmp", "\\AltH.bmp"}), f.core.BitmapFiles());
    }
}

// A name that is no UTF-8 text (a Latin-1 byte on a system whose names are
// bytes) cannot be held by the layout file, in whatever encoding it is
// declared: Save As under it is refused before anything is made, with the
// way out. Where the layout names no bitmap in its folder, no byte of the
// name goes into the file: it is saved and opens again. A character the
// file's encoding lacks is written as a reference and read back.
TEST_F(StoredBitmapNamesTest, SaveAsRefusesANameTheLayoutFileCannotHoldBeforeMakingAnything)
{
    const std::string latin1Name = "Pl\xE4n.anl3";
    struct Refused {
        std::string name, shown, why;
    };
    const Refused refused[] = {
        {latin1Name, "Pl\xEF\xBF\xBDn.anl3",
         "Zeichen, die die Anlagendatei nicht aufnehmen kann (keine gültige UTF-8-Zeichenfolge)"},
        // a drive or a stream where the layout is used
        {"Plan:1.anl3", "Plan:1.anl3", "einen Doppelpunkt, der in den Namen von Bitmaps nicht stehen darf"},
    };
    std::vector<std::pair<const char*, Refused>> cases;
    for (const char* declaration : {kUtf8, kLatin1})
        for (const Refused& r : refused) cases.emplace_back(declaration, r);
    for (const auto& [declaration, r] : cases) {
        SCOPED_TRACE(declaration + r.shown);
        TempFolder here, other;
        CoreFixture f;
        OpenSample(f, SampleDeclared(declaration), here.Path());
        const Snapshot before = Snap(here.Path());
        EXPECT_FALSE(f.core.SaveAnlageAs((other / r.name).string()));
        EXPECT_EQ(Shown(f), "Unter dem Namen\r\n" + r.shown + "\r\nkann die Anlage nicht gespeichert werden: Ihre "
                            "Bitmaps werden nach ihm benannt, und er enthält " + r.why + ".\r\n\r\nBitte wählen "
                            "Sie einen anderen Namen.\n----\n");
        EXPECT_TRUE(Snap(other.Path()).empty()) << Names(Snap(other.Path()));
        EXPECT_EQ(Snap(here.Path()), before);
        EXPECT_TRUE(f.core.IsChanged());
        EXPECT_EQ(f.core.Filename(), (here / "Alt.anl3").string());
        // another name goes
        EXPECT_TRUE(f.core.SaveAnlageAs((other / "Pl\xC3\xA4n.anl3").string())) << Shown(f);
    }

    // no bitmap, or only names that lead out of the folder (kept as they
    // are): the name does not reach the file
    const std::string withoutBitmaps[] = {
        std::string(kUtf8) + "<Anlage><Schandlaft " + kLand + "/></Anlage>",
        std::string(kUtf8) + "<Anlage><Schandlaft " + kLand + " FarbenFile=\"\" HoehenFile=\"..\\x.bmp\"/></Anlage>"};
    for (const std::string& bytes : withoutBitmaps) {
        SCOPED_TRACE(bytes);
        TempFolder here;
        const fs::path layout = here / "Alt.anl3";
        WriteFile(layout, bytes);
        CoreFixture f;
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(layout.string(), log)) << LogText(log);
        const BitmapNames names = f.core.BitmapFiles();
        ASSERT_TRUE(f.core.SaveAnlageAs((here / latin1Name).string())) << Shown(f);
        CoreFixture g;
        CollectingLoadLog again;
        EXPECT_TRUE(g.core.Init((here / latin1Name).string(), again)) << LogText(again);
        EXPECT_EQ(g.core.BitmapFiles(), names);
    }

    // "€" in a Latin-1 file: a reference, the bitmaps found under it
    TempFolder other;
    CoreFixture f;
    OpenSample(f, SampleDeclared(kLatin1), dir.Path());
    const std::string euro = "Pl\xE2\x82\xACn";
    ASSERT_TRUE(f.core.SaveAnlageAs((other / (euro + ".anl3")).string())) << Shown(f);
    EXPECT_NE(ReadFile(other / (euro + ".anl3")).find("FarbenFile=\"\\Pl&#8364;nF.bmp\""), std::string::npos);
    CoreFixture g;
    CollectingLoadLog log;
    ASSERT_TRUE(g.core.Init((other / (euro + ".anl3")).string(), log)) << LogText(log);
    EXPECT_EQ(g.core.BitmapFile(BitmapKind::F), "\\" + euro + "F.bmp");
    EXPECT_TRUE(g.core.Files().ColourUsable()) << LogText(log);
}

// Should text that is no UTF-8 reach a layout all the same, the save writes
// nothing: in a UTF-8 file the reader would refuse the bytes, in a Latin-1
// file read other characters.
TEST_F(StoredBitmapNamesTest, ASaveOfTextThatIsNoUtf8IsRefusedAndTouchesNothing)
{
    for (const char* declaration : {kUtf8, kLatin1}) {
        SCOPED_TRACE(declaration);
        TempFolder here;
        CoreFixture f;
        OpenSample(f, SampleDeclared(declaration), here.Path());
        f.core.SetBitmapFile(BitmapKind::F, "\\Pl\xE4nF.bmp");
        std::string bytes, why;
        EXPECT_FALSE(WriteAnlage(*f.core.AnlageDoc(), bytes, &why));
        EXPECT_NE(why.find("im Wert des Attributs \"FarbenFile\""), std::string::npos) << why;
        const Snapshot before = Snap(here.Path());
        EXPECT_FALSE(f.core.SaveAnlage());
        EXPECT_EQ(Shown(f), "Die Anlage wurde NICHT gespeichert!!\n----\n");
        EXPECT_EQ(Snap(here.Path()), before);
        EXPECT_TRUE(f.core.IsChanged());
    }
}

}  // namespace
}  // namespace tavrik::test
