// Releasing selected track-side objects into ordinary immovables of building
// collection 4: which models are offered, the release against the expected
// file, and the refusal without a collection 4.
#include "core/Settings.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/GleisObjekte.h"
#include "layoutcore/ops/TrackObjectRelease.h"
#include "model/XmlIO.h"
#include "scenery/Immobilie.h"
#include "tests/layoutcore/EraserFixture.h"
#include "tests/support/XmlCompare.h"
#include "track/Gleis.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavrik;
using namespace tavrik::test;

namespace {

std::string N(int v) { return std::to_string(v); }

std::string Written(const CoreFixture& f)
{
    std::string bytes, why;
    EXPECT_TRUE(WriteAnlage(*f.core.AnlageDoc(), bytes, &why)) << why;
    return bytes;
}

std::string Kollektor(int id, const std::string& gleise)
{
    return "<Kollektor id=\"" + N(id) + "\">" + gleise + "</Kollektor>";
}
std::string KollGleis(int gleis) { return "<Gleis gleisID=\"" + N(gleis) + "\" gleissystemID=\"1\"/>"; }
std::string Beweg(int kollektor) { return "<BeweglichesTeil kollektorID=\"" + N(kollektor) + "\">" + FrameXml(0, 0) + "</BeweglichesTeil>"; }
std::string Immo(const std::string& model, const std::string& attrs = {}, const std::string& inner = {}, double x = 0)
{
    return "<Immobile gsbname=\"" + model + "\"" + attrs + ">" + inner + FrameXml(x, 100) + "</Immobile>";
}
std::string Sammlung(int id, const std::string& immos)
{
    return "<Gebaeudesammlung GebaudesammlungID=\"" + N(id) + "\">" + immos + "</Gebaeudesammlung>";
}

const std::string kLok = R"(Gleisobjekte\Bahnhof\Lokschuppen.gsb)";
const std::string kDreh = R"(Gleisobjekte\Drehscheibe.gsb)";

// Track 10 is the engine shed's own track (styled), 11 and 12 the tracks of
// its moving part (11 without a style, 12 styled), 13 the turntable's moving
// track without a style, 14 the track of a track object in collection 5.
std::string Layout(const std::string& gleis11, const std::string& kollektoren, const std::string& sammlung1,
                   const std::string& sammlung4)
{
    return "<Anlage>" +
           System(1, Gleis(10, {}, "stil=\"5\"") + gleis11 + Gleis(12, {}, "stil=\"7\"") + Gleis(13) + Gleis(14)) +
           "<Kollektoren>" + kollektoren + "</Kollektoren>" + sammlung1 + sammlung4 +
           Sammlung(5, Immo(kLok, " kollektorID=\"4\"", {}, 500)) + "</Anlage>";
}

const std::string kLokBefore = Immo(kLok, " kollektorID=\"1\" ImmoIdx=\"3\"", Beweg(2), 100);
const std::string kLokAfter = Immo(kLok, " ImmoIdx=\"3\"", {}, 100);
const std::string kDrehImmo = Immo(kDreh, {}, Beweg(3), 200);
const std::string kHaus = Immo(R"(Immobilien\Haus.gsb)", {}, {}, 300);
const std::string kAllKollektoren = Kollektor(1, KollGleis(10)) + Kollektor(2, KollGleis(11) + KollGleis(12)) +
                                    Kollektor(3, KollGleis(13)) + Kollektor(4, KollGleis(14));

const std::string kBefore =
    Layout(Gleis(11), kAllKollektoren, Sammlung(1, kLokBefore + kDrehImmo), Sammlung(4, kHaus));

// As the opening links them: each track knows its collector.
void LinkTracks(CoreFixture& f)
{
    f.Track(1, 10)->SetKollektor(1);
    f.Track(1, 11)->SetKollektor(2);
    f.Track(1, 12)->SetKollektor(2);
    f.Track(1, 13)->SetKollektor(3);
    f.Track(1, 14)->SetKollektor(4);
}

void SelectAllImmos(CoreFixture& f)
{
    for (const NodePtr& collection : f.core.ImmoSammlungen()) {
        CIterImmo it(collection->SubNodes());
        while (it.Next()) f.core.Selection().Add(it.Current());
    }
}

TEST(ReleaseTrackObjects, TickedModelsJoinCollection4WithoutTheirCollectors)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(kBefore)) << f.platform.loadLog.Text();
    LinkTracks(f);
    SelectAllImmos(f);
    ASSERT_EQ(f.core.Selection().CountGleisObjekte(), 3);
    const auto lok = f.Immo(1, 0);

    CGleisObjekte objects;
    CollectGleisObjekte(f.core, objects);
    // the track object in collection 5 is not offered; both models have
    // moving track, so neither starts ticked
    ASSERT_EQ(objects.Count(), 2);
    EXPECT_EQ(objects.Filename(1), kLok);
    EXPECT_EQ(objects.FileCount(1), 1);
    EXPECT_FALSE(objects.Selected(1));
    EXPECT_EQ(objects.Filename(2), kDreh);
    EXPECT_FALSE(objects.Selected(2));
    objects.SetSelected(1, true);

    ASSERT_TRUE(DetachTrackObjects(f.core, f.core.EditHost(), objects));

    // the file: the engine shed last in collection 4, without "kollektorID"
    // and its moving part; its collectors gone; its unstyled moving track with
    // the default style, the styled one as it was; the turntable untouched
    const std::string expected =
        Layout(Gleis(11, {}, "stil=\"34\""), Kollektor(3, KollGleis(13)) + Kollektor(4, KollGleis(14)),
               Sammlung(1, kDrehImmo), Sammlung(4, kHaus + kLokAfter));
    EXPECT_EQ(CompareXml(expected, Written(f)), "");

    EXPECT_EQ(f.Track(1, 10)->Kollektor(), 0);
    EXPECT_EQ(f.Track(1, 11)->Kollektor(), 0);
    EXPECT_EQ(f.Track(1, 12)->Kollektor(), 0);
    EXPECT_EQ(f.Track(1, 13)->Kollektor(), 3);
    EXPECT_EQ(f.Track(1, 14)->Kollektor(), 4);
    EXPECT_EQ(f.core.Kollektors().Find("1"), nullptr);
    EXPECT_EQ(f.core.Kollektors().Find("2"), nullptr);
    ASSERT_NE(f.core.Kollektors().Find("3"), nullptr);

    // still selected, now as an ordinary immovable of collection 4
    EXPECT_TRUE(lok->Selected());
    EXPECT_FALSE(lok->isGleisObjekt());
    EXPECT_EQ(lok->Parent(), f.core.ImmoSammlungen().Find("4")->get());
    EXPECT_EQ(f.core.Selection().CountImmos(), 4);
    EXPECT_EQ(f.core.Selection().CountGleisObjekte(), 2);
    EXPECT_TRUE(f.core.IsChanged());

    // removing it from the selection later leaves the count right
    f.core.Selection().Remove(lok);
    EXPECT_EQ(f.core.Selection().CountGleisObjekte(), 2);

    // the written file reads back to the same file
    CoreFixture again;
    ASSERT_TRUE(again.Load(Written(f))) << again.platform.loadLog.Text();
    EXPECT_EQ(Written(again), Written(f));
}

// Nothing ticked, or a model ticked whose objects are not selected: nothing
// changes, the changed mark included.
TEST(ReleaseTrackObjects, NothingTickedChangesNothing)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(kBefore)) << f.platform.loadLog.Text();
    f.core.Selection().Add(f.Immo(1, 1));
    const std::string before = Written(f);
    CGleisObjekte objects;
    CollectGleisObjekte(f.core, objects);
    objects.Add(kLok, true);  // ticked, but the engine shed is not selected
    ASSERT_TRUE(DetachTrackObjects(f.core, f.core.EditHost(), objects));
    EXPECT_EQ(Written(f), before);
    EXPECT_FALSE(f.core.IsChanged());
}

// Without collection 4 the objects would land nowhere: refused before any
// change, with a message.
TEST(ReleaseTrackObjects, WithoutCollection4NothingChanges)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(Layout(Gleis(11), kAllKollektoren, Sammlung(1, kLokBefore + kDrehImmo), {})))
        << f.platform.loadLog.Text();
    LinkTracks(f);
    SelectAllImmos(f);
    CGleisObjekte objects;
    CollectGleisObjekte(f.core, objects);
    objects.SetSelected(1, true);
    objects.SetSelected(2, true);
    const std::string before = Written(f);

    EXPECT_FALSE(DetachTrackObjects(f.core, f.core.EditHost(), objects));
    EXPECT_EQ(Written(f), before);
    EXPECT_FALSE(f.core.IsChanged());
    EXPECT_EQ(f.Track(1, 11)->Kollektor(), 2);
    EXPECT_EQ(f.core.Selection().CountGleisObjekte(), 3);
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_EQ(f.platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
    EXPECT_NE(f.platform.messages.shown[0].text.find("keine Gebäudesammlung 'Immobilien' (ID 4)"), std::string::npos);
}

// One record per model, counted over the selected track objects of the
// collections other than 4 and 5 in collection and child order; the first
// object met decides the tick; unselected objects and immovables without
// track are not counted.
TEST(ReleaseTrackObjects, ModelsAreCountedAndTheFirstObjectMetDecidesTheTick)
{
    CoreFixture f;
    const std::string baum = "Baum.gsb";
    ASSERT_TRUE(f.Load("<Anlage>" + System(1, Gleis(1)) +
                       Sammlung(1, Immo(kLok, {}, Beweg(2)) + Immo(kLok, " kollektorID=\"1\"") +
                                       Immo(kDreh, " kollektorID=\"5\"") + Immo(kLok, " kollektorID=\"6\"")) +
                       Sammlung(2, Immo(kLok, " kollektorID=\"3\"") + Immo(baum, " kollektorID=\"7\"") + Immo(baum)) +
                       Sammlung(4, Immo(kLok, " kollektorID=\"8\"")) + Sammlung(6, Immo(kDreh, " kollektorID=\"9\"")) +
                       "</Anlage>"))
        << f.platform.loadLog.Text();
    SelectAllImmos(f);
    f.core.Selection().Remove(f.Immo(1, 3));  // the fourth engine shed is not selected

    CGleisObjekte objects;
    CollectGleisObjekte(f.core, objects);
    ASSERT_EQ(objects.Count(), 3);
    EXPECT_EQ(objects.Filename(1), kLok);
    EXPECT_EQ(objects.FileCount(1), 3);
    EXPECT_FALSE(objects.Selected(1));  // the first one met has moving track
    EXPECT_EQ(objects.Filename(2), kDreh);
    EXPECT_EQ(objects.FileCount(2), 2);
    EXPECT_TRUE(objects.Selected(2));
    EXPECT_EQ(objects.Filename(3), baum);
    EXPECT_EQ(objects.FileCount(3), 1);
    EXPECT_EQ(objects.Find(R"(gleisobjekte\drehscheibe.gsb)"), 0);  // names are compared exactly
    EXPECT_FALSE(objects.ObjectSelected("fehlt.gsb"));
}

// Without a track-style folder every released moving track gets style 17.
TEST(ReleaseTrackObjects, WithoutTrackStylesTheDefaultStyleIs17)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(kBefore)) << f.platform.loadLog.Text();
    SelectAllImmos(f);
    CGleisObjekte objects;
    CollectGleisObjekte(f.core, objects);
    objects.SetSelected(1, true);
    Startup().gbNoGleisstile = true;
    const bool released = DetachTrackObjects(f.core, f.core.EditHost(), objects);
    Startup().gbNoGleisstile = false;
    ASSERT_TRUE(released);
    EXPECT_EQ(f.Track(1, 11)->Stil(), 17);
    EXPECT_EQ(f.Track(1, 12)->Stil(), 7);
    EXPECT_EQ(f.Track(1, 13)->Stil(), -1);
}

}  // namespace
