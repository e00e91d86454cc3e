// The bundled sample layout: every element kind the program understands. It
// loads without a note, registers everything with the window, its landscape
// bitmaps fit its extent, and it is written back as it stands (apart from the
// line breaks and indentation between elements, which the writer leaves out).
#include "core/Files.h"
#include "model/Chapters.h"
#include "model/RgbImage.h"
#include "scenery/ForAll.h"
#include "scenery/Immobilie.h"
#include "scenery/Kameras.h"
#include "tests/scenery/SceneryTestSupport.h"
#include "track/Kollektor.h"
#include "track/Kontakt.h"
#include "track/TrackProcs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {
using SampleLayout = SceneryTest;

const std::filesystem::path kData = TAVRIK_TEST_DATA;

std::string FileText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file as the writer gives it: no whitespace between elements.
std::string WithoutLayout(const std::string& text)
{
    std::string out = std::regex_replace(text, std::regex(">[ \t\r\n]+<"), "><");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Collects the contacts of group 0 whose target no switch or signal publishes.
class DanglingTargets final : public IProc {
public:
    explicit DanglingTargets(const CSet& targets) : targets_(targets) {}
    bool Process(const NodePtr& node, std::int32_t) override
    {
        auto k = node_cast<CNodeKontakt>(node);
        ++contacts;
        if (k->KontaktGruppe() == 0 && k->KontaktZiel() > 0 && targets_.isFree(k->KontaktZiel())) ++dangling;
        return true;
    }
    bool Start() override { return true; }
    bool Finish() override { return true; }
    int contacts = 0, dangling = 0;

private:
    const CSet& targets_;
};
}  // namespace

TEST_F(SampleLayout, LoadsCleanlyAndRegistersEverything)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load(FileText(kData / "sample.anl3"))) << f.platform.loadLog.Text();
    EXPECT_TRUE(f.platform.loadLog.entries.empty()) << f.platform.loadLog.Text();
    EXPECT_TRUE(f.platform.messages.shown.empty());
    EXPECT_FALSE(f.doc->ChangedWhileLoading());
    EXPECT_EQ(f.doc->Version().GetVersion(), "5");
    EXPECT_EQ(f.form.Chapters().NextMissing(), "");

    auto keys = [](const KeyedCollection<NodePtr>& c) {
        std::vector<std::string> out;
        for (auto it = c.begin(); it != c.end(); ++it) out.push_back(it.key());
        return out;
    };
    EXPECT_EQ(keys(f.form.Gleissysteme()), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(keys(f.form.Kollektors()), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(keys(f.form.ImmoSammlungen()), (std::vector<std::string>{"1", "2", "3", "6", "4", "5"}));
    EXPECT_EQ(keys(f.form.Fuhrparks()), (std::vector<std::string>{"1"}));
    ASSERT_NE(f.form.LadeGueter(), nullptr);
    EXPECT_EQ(f.form.LadeGueter()->Count(), 2);
    ASSERT_NE(f.form.Kameras(), nullptr);
    EXPECT_EQ(node_cast<CNodeKamera>(f.form.Kameras()->Item(1))->CamName(), "Übersicht");
    EXPECT_NE(f.doc->Beschreibung(), nullptr);
    EXPECT_NE(f.doc->Fahrplan(), nullptr);
    EXPECT_NE(f.doc->Routen(), nullptr);
    EXPECT_NE(f.doc->Weather(), nullptr);

    // the track-carrying immovable and its collectors
    auto drehscheibe = node_cast<CNodeImmobilie>(node_cast<Node>(f.form.ImmoSammlungen().Item("1"))->SubNodes()->Item(0));
    EXPECT_TRUE(drehscheibe->isGleisObjekt());
    EXPECT_TRUE(drehscheibe->hasBewegtesGleis());
    EXPECT_EQ(drehscheibe->ImmoIdx(), 1);
    auto kollektor = node_cast<CNodeKollektor>(f.form.Kollektors().Item("2"));
    EXPECT_EQ(kollektor->Gleise(), (std::vector<CKollektorGleis>{{1, 11}}));

    // every signal or switch contact aims at a published target
    DanglingTargets check(f.form.KontaktZiele());
    auto gleise = std::make_shared<CProcGleise>();
    auto kontakte = std::make_shared<CProcKontakte>();
    auto last = std::shared_ptr<IProc>(&check, [](IProc*) {});
    ChainProcs({gleise, kontakte, last});
    EXPECT_TRUE(ForAll().Gleissysteme(f.form.Gleissysteme(), *gleise));
    EXPECT_EQ(check.contacts, 7);
    EXPECT_EQ(check.dangling, 0);

    // the landscape base data and the four bitmaps beside the file (no texture scale)
    EXPECT_EQ(f.form.Dichte(), 0.01);
    EXPECT_EQ(f.form.PosX(), -2000);
    EXPECT_EQ(f.form.PosY(), -1500);
    for (const std::string& name : {f.form.BitmapFile(BitmapKind::H), f.form.BitmapFile(BitmapKind::F), f.form.BitmapFile(BitmapKind::T), f.form.BitmapFile(BitmapKind::B)}) {
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(name.front(), '\\');
        std::optional<RgbImage> bmp = ReadBmp24(kData / name.substr(1));
        ASSERT_TRUE(bmp) << name;
        EXPECT_EQ(bmp->Width(), f.form.extX()) << name;
        EXPECT_EQ(bmp->Height(), f.form.extY()) << name;
    }
}

// Also in the form of newer layouts, whose landscape element names a texture
// scale bitmap and three texture atlases as well.
TEST_F(SampleLayout, IsWrittenBackAsItStands)
{
    const std::string sample = FileText(kData / "sample.anl3");
    const std::string bin = R"(TextureBinFile="\sampleB.bmp")";
    ASSERT_NE(sample.find(bin), std::string::npos);
    const std::string newer = [&] {
        std::string bytes = sample;
        bytes.insert(bytes.find(bin) + bin.size(), R"( TextureScaleFile="\sampleS.bmp" AtlasDFile="\sampleAD.dds" )"
                                                   R"(AtlasNFile="\sampleAN.dds" AtlasHFile="\sampleAH.dds")");
        return bytes;
    }();
    for (const std::string* newest : {&sample, &newer}) {
        const std::string& file = *newest;
        LayoutFixture f;
        ASSERT_TRUE(f.Load(file)) << f.platform.loadLog.Text();
        EXPECT_EQ(f.form.BitmapFile(BitmapKind::S), newest == &sample ? "" : "\\sampleS.bmp");
        const std::string saved = f.Save();
        EXPECT_EQ(saved, WithoutLayout(file));

        // and what was written once is written again byte for byte
        LayoutFixture again;
        ASSERT_TRUE(again.Load(saved)) << again.platform.loadLog.Text();
        EXPECT_EQ(again.Save(), saved);
    }
}
