/*
 * Tests COptions, which reads colours and visibility per track system (1 to 4) and per collection
 * (1 to 6), plus a few flags, from the "Anlagen" settings section. It also tests COptions' dialog
 * values, the process-wide Options() and its scoped ask-user handler, and CHoehenFilter's height
 * band. Only collections 4 and 5 have settings of their own. When settings are read or dialog
 * values applied, collections 1 to 3 copy track systems 1 to 3 and collection 6 copies system 4.
 * Loaded fills a test platform's store and reads it, and WriteLog records writes in order so that
 * saving can be checked key by key.
 */
#include "model/HoehenFilter.h"
#include "model/Options.h"

#include "core/Services.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tavrik;

namespace {

COptions Loaded(const std::map<std::string, std::string>& stored)
{
    test::TestPlatform platform;
    // The settings are read while this platform is alive, so the returned options already hold
    // their values.
    for (const auto& [key, value] : stored) platform.settings.values[{"Anlagen", key}] = value;
    COptions o;
    o.LoadSettings();
    return o;
}

// A settings store that keeps the order of the writes.
class WriteLog final : public ISettingsStore {
public:
    std::optional<std::string> Get(const std::string& section, const std::string& key) override
    {
        // Searches from the newest write backwards, so when a key was saved more than once, the
        // latest value wins.
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if (it->section == section && it->key == key) return it->value;
        return std::nullopt;
    }
    bool Save(const std::string& section, const std::string& key, const std::string& value) override
    {
        writes.push_back({section, key, value});
        return true;
    }
    // Every delete reports the key as missing, and no write is ever removed.
    DeleteResult Delete(const std::string&, const std::string&) override { return DeleteResult::Missing; }

    struct Write {
        std::string section, key, value;
    };
    std::vector<Write> writes;
};

}  // namespace

TEST(Options, WithNothingStoredEverythingIsShownInBlackOnWhite)
{
    COptions o = Loaded({});
    for (std::int16_t i = 1; i <= COptions::TrackStyleCount(); ++i) {
        EXPECT_EQ(o.TrackColor(i), 0);
        EXPECT_TRUE(o.TrackVisible(i));
    }
    for (std::int16_t i = 1; i <= COptions::ImmoStyleCount(); ++i) {
        EXPECT_EQ(o.ImmoColor(i), 0);
        EXPECT_TRUE(o.ImmoVisible(i));
    }
    EXPECT_EQ(o.GoodsColor(), 0);
    EXPECT_TRUE(o.GoodsVisible());
    // The default background is 16777215, while every track, collection and goods colour defaults
    // to 0.
    EXPECT_EQ(o.BgColor(), 16777215);
    EXPECT_FALSE(o.TrackMarks());
    EXPECT_FALSE(o.GleisId());
    // Options read from an empty store give the same dialog values as options that never read
    // anything.
    EXPECT_EQ(o.GetDialogValues(), COptions().GetDialogValues());
}

TEST(Options, OnlyZeroSwitchesOff)
{
    struct Case {
        const char* text;
        bool on;
    };
    // Only the exact text "0" turns a flag off. "00", an empty string and "False" all count as on.
    for (const Case& c : std::vector<Case>{{"0", false}, {"1", true}, {"-1", true}, {"False", true},
                                           {"", true}, {"00", true}, {"Falsch", true}}) {
        COptions o = Loaded({{"Track2Visible", c.text}, {"Immo5Visible", c.text}, {"GoodsVisible", c.text},
                             {"TrackMarks", c.text}});
        EXPECT_EQ(o.TrackVisible(2), c.on) << c.text;
        EXPECT_EQ(o.ImmoVisible(2), c.on) << c.text;  // follows track system 2
        EXPECT_EQ(o.ImmoVisible(5), c.on) << c.text;
        EXPECT_EQ(o.GoodsVisible(), c.on) << c.text;
        EXPECT_EQ(o.TrackMarks(), c.on) << c.text;
        EXPECT_TRUE(o.TrackVisible(1));
    }
}

TEST(Options, StoredColoursAreRedPlus256GreenPlus65536Blue)
{
    COptions o = Loaded({{"Track1Color", "255"}, {"Track2Color", "65280"}, {"Track3Color", "16711680"},
                         {"GoodsColor", " 197121 "}, {"BGColor", "0"}});
    EXPECT_EQ(RedOf(o.TrackColor(1)), 255);
    EXPECT_EQ(o.TrackColor(1), PackRgb(255, 0, 0));
    EXPECT_EQ(o.TrackColor(2), PackRgb(0, 255, 0));
    EXPECT_EQ(o.TrackColor(3), PackRgb(0, 0, 255));
    EXPECT_EQ(o.GoodsColor(), PackRgb(1, 2, 3));
    EXPECT_EQ(BlueOf(o.GoodsColor()), 3);
    EXPECT_EQ(GreenOf(o.GoodsColor()), 2);
    EXPECT_EQ(o.BgColor(), 0);  // a stored black background stays black
}

TEST(Options, AColourTextThatIsNoWholeNumberKeepsTheDefault)
{
    // Text that is not a whole number in range leaves the default in place. This covers decimals,
    // trailing letters, too many digits, a comma and a hex prefix. A leading sign, as in "-1" or
    // "+42", is accepted.
    for (const char* text : {"", "rot", "1.5", "12abc", "99999999999", "1,0", "&HFF"}) {
        COptions o = Loaded({{"Track4Color", text}, {"BGColor", text}});
        EXPECT_EQ(o.TrackColor(4), 0) << text;
        EXPECT_EQ(o.BgColor(), COptions::kWhite) << text;
    }
    EXPECT_EQ(Loaded({{"Track4Color", "-1"}}).TrackColor(4), -1);
    EXPECT_EQ(Loaded({{"Track4Color", "+42"}}).TrackColor(4), 42);
}

TEST(Options, TrackSideCollectionsFollowTheirTrackSystemWhenRead)
{
    COptions o = Loaded({{"Track1Color", "1"}, {"Track2Color", "2"}, {"Track3Color", "3"}, {"Track4Color", "4"},
                         {"Track4Visible", "0"}, {"Immo4Color", "40"}, {"Immo4Visible", "0"}, {"Immo5Color", "50"},
                         // collections 1 to 3 and 6 have no settings of their own
                         {"Immo1Color", "99"}, {"Immo6Color", "99"}, {"Immo6Visible", "1"}});
    EXPECT_EQ(o.ImmoColor(1), 1);
    EXPECT_EQ(o.ImmoColor(2), 2);
    EXPECT_EQ(o.ImmoColor(3), 3);
    EXPECT_EQ(o.ImmoColor(4), 40);
    EXPECT_FALSE(o.ImmoVisible(4));
    EXPECT_EQ(o.ImmoColor(5), 50);
    EXPECT_TRUE(o.ImmoVisible(5));
    EXPECT_EQ(o.ImmoColor(6), 4);
    EXPECT_FALSE(o.ImmoVisible(6));

    // afterwards each entry changes on its own
    o.SetTrackColor(4, 7);
    EXPECT_EQ(o.ImmoColor(6), 4);
    o.SetImmoVisible(6, true);
    EXPECT_FALSE(o.TrackVisible(4));
}

TEST(Options, CategoriesOutsideTheirRangeReadAsDefaultsAndAreNotWritten)
{
    COptions o = Loaded({{"Track4Visible", "0"}, {"Track4Color", "12"}});
    // Setters ignore out-of-range categories, and getters return the defaults for them. The stored
    // values for system 4 and collection 6 stay as they were.
    for (std::int16_t bad : {0, -1, 5, 7}) {
        o.SetTrackColor(bad, 5);
        o.SetTrackVisible(bad, false);
        EXPECT_EQ(o.TrackColor(bad), 0) << bad;
        EXPECT_TRUE(o.TrackVisible(bad)) << bad;
    }
    for (std::int16_t bad : {0, 7, 100}) {
        o.SetImmoColor(bad, 5);
        o.SetImmoVisible(bad, false);
        EXPECT_EQ(o.ImmoColor(bad), 0) << bad;
        EXPECT_TRUE(o.ImmoVisible(bad)) << bad;
    }
    EXPECT_FALSE(o.ImmoVisible(6));
    EXPECT_EQ(o.ImmoColor(6), 12);
    for (std::int16_t i = 1; i <= 6; ++i) EXPECT_EQ(o.ImmoVisible(i), i != 6) << i;
}

TEST(Options, DialogOkKeepsTheTrackSideCollectionsInStep)
{
    COptions o = Loaded({{"Immo4Color", "44"}});
    COptions::DialogValues v = o.GetDialogValues();
    EXPECT_EQ(v.immos[0].color, 44);
    // The dialog holds four track entries but only two collection entries, one for collection 4
    // and one for collection 5. Applying copies tracks 1 to 3 into collections 1 to 3 and track 4
    // into collection 6.
    v.tracks = {{{11, true}, {12, false}, {13, true}, {14, false}}};
    v.immos = {{{40, false}, {50, true}}};
    v.goods = {60, false};
    v.bgColor = PackRgb(10, 20, 30);
    v.trackMarks = true;
    o.ApplyDialogValues(v);

    const std::int32_t colors[] = {11, 12, 13, 40, 50, 14};
    const bool visible[] = {true, false, true, false, true, false};
    for (std::int16_t i = 1; i <= 6; ++i) {
        EXPECT_EQ(o.ImmoColor(i), colors[i - 1]) << i;
        EXPECT_EQ(o.ImmoVisible(i), visible[i - 1]) << i;
    }
    EXPECT_EQ(o.TrackColor(4), 14);
    EXPECT_EQ(o.GoodsColor(), 60);
    EXPECT_FALSE(o.GoodsVisible());
    EXPECT_EQ(o.BgColor(), PackRgb(10, 20, 30));
    EXPECT_TRUE(o.TrackMarks());
    EXPECT_EQ(o.GetDialogValues(), v);
}

TEST(Options, SavedDialogValuesAreReadBackAtTheNextStart)
{
    WriteLog store;
    // The store is placed in the second service slot, so both SaveDialogValues and the
    // LoadSettings below use WriteLog.
    ScopedServices scope(nullptr, &store, nullptr, nullptr, nullptr);
    COptions::DialogValues v;
    v.tracks = {{{1, true}, {65280, false}, {3, true}, {16711680, false}}};
    v.immos = {{{-5, false}, {0, true}}};
    v.goods = {7, false};
    v.bgColor = 0;
    v.trackMarks = true;
    COptions::SaveDialogValues(v);

    std::vector<std::string> keys;
    for (const auto& w : store.writes) {
        EXPECT_EQ(w.section, "Anlagen");
        keys.push_back(w.key);
    }
    // Sixteen keys are written in a fixed order, and none is written for collections 1 to 3 or 6.
    // Flags are stored as "1" or "0" and colours as signed decimal.
    EXPECT_EQ(keys, (std::vector<std::string>{"Track1Color", "Track1Visible", "Track2Color", "Track2Visible",
                                              "Track3Color", "Track3Visible", "Track4Color", "Track4Visible",
                                              "Immo4Color", "Immo4Visible", "Immo5Color", "Immo5Visible",
                                              "GoodsColor", "GoodsVisible", "BGColor", "TrackMarks"}));
    EXPECT_EQ(store.Get("Anlagen", "Track2Color"), "65280");
    EXPECT_EQ(store.Get("Anlagen", "Track2Visible"), "0");
    EXPECT_EQ(store.Get("Anlagen", "Immo4Color"), "-5");
    EXPECT_EQ(store.Get("Anlagen", "TrackMarks"), "1");

    COptions next;
    next.LoadSettings();
    EXPECT_EQ(next.GetDialogValues(), v);
    // Collection 6 is not saved. On reading it copies Track4Color, which is 16711680.
    EXPECT_EQ(next.ImmoColor(6), 16711680);
    EXPECT_FALSE(next.ImmoVisible(6));
}

TEST(Options, TheProcessWideOptionsAreReadOnFirstUseAndAskTheInstalledDialog)
{
    test::TestPlatform platform;
    platform.settings.values[{"Anlagen", "Track3Color"}] = "33";
    // ResetOptions drops the process-wide instance, so the next Options() reads the store again.
    // GleisId is not kept across a reset, and the final reset gives later tests a fresh instance.
    ResetOptions();
    EXPECT_EQ(Options().TrackColor(3), 33);
    platform.settings.values[{"Anlagen", "Track3Color"}] = "44";
    Options().SetGleisId(true);
    EXPECT_EQ(Options().TrackColor(3), 33);  // read once
    EXPECT_TRUE(Options().GleisId());

    {
        // With a null handler installed, AskUser does nothing.
        const COptions::ScopedAskUserHandler none(nullptr);
        Options().AskUser();  // nothing installed: nothing happens
    }
    COptions* asked = nullptr;
    {
        const COptions::ScopedAskUserHandler installed([&](COptions& o) {
            asked = &o;
            o.SetTrackMarks(true);
        });
        Options().AskUser();
    }
    EXPECT_EQ(asked, &Options());
    EXPECT_TRUE(Options().TrackMarks());

    ResetOptions();
    EXPECT_EQ(Options().TrackColor(3), 44);
    EXPECT_FALSE(Options().GleisId());
    ResetOptions();
}

// The dialog is process-wide: a scope that ends gives back exactly what was
// installed before it, also when scopes nest, so that no test leaves its
// dialog to the tests after it.
TEST(Options, AnInstalledDialogLastsAsLongAsItsScopeAndTheOneBeforeComesBack)
{
    std::string asked;
    COptions options;
    const auto answer = [&](const char* who) {
        // Each answer appends its own label, which is copied into the closure, to the shared
        // string.
        return [&asked, who](COptions&) { asked += who; };
    };
    {
        const COptions::ScopedAskUserHandler outer(answer("outer "));
        options.AskUser();
        {
            const COptions::ScopedAskUserHandler none(nullptr);
            options.AskUser();
            const COptions::ScopedAskUserHandler inner(answer("inner "));
            options.AskUser();
        }
        options.AskUser();
        {
            // a handler that installs another one while it runs keeps running
            const COptions::ScopedAskUserHandler replacing([&](COptions& o) {
                asked += "replacing ";
                const COptions::ScopedAskUserHandler nested(answer("nested "));
                o.AskUser();
            });
            options.AskUser();
        }
        options.AskUser();
    }
    options.AskUser();
    // Order of calls: outer, then nothing under the null scope, then inner. Outer returns when
    // both inner scopes end. Next comes replacing, whose own call reaches nested, and then outer
    // again. Once the last scope ends, nothing runs.
    EXPECT_EQ(asked, "outer inner outer replacing nested outer ");
}

TEST(HoehenFilter, BothLimitsBelongToTheBand)
{
    struct Case {
        bool bottomActive;
        float bottom;
        bool topActive;
        float top;
        float h;
        bool passes;
    };
    const Case cases[] = {
        {false, 0, false, 0, -1e9f, true},  {false, 0, false, 0, 1e9f, true},
        {true, 100, false, 0, 100, true},   {true, 100, false, 0, 250, true},
        {true, 100, false, 0, 99.99f, false}, {false, 100, true, 50, 100, false},
        {false, 0, true, 50, 50, true},     {false, 0, true, 50, 50.01f, false},
        {true, -20, true, 30, -20, true},   {true, -20, true, 30, 30, true},
        {true, -20, true, 30, -20.5f, false}, {true, -20, true, 30, 31, false},
        {true, 10, true, 5, 7, false},  // a band that is empty lets nothing pass
    };
    for (const Case& c : cases) {
        CHoehenFilter f;
        f.SetBottomActive(c.bottomActive);
        f.SetBottom(c.bottom);
        f.SetTopActive(c.topActive);
        f.SetTop(c.top);
        EXPECT_EQ(f.inRange(c.h), c.passes) << c.bottom << ".." << c.top << " h=" << c.h;
    }
    // A new filter has both limits inactive and a top of 0, so any height passes.
    CHoehenFilter fresh;
    EXPECT_FALSE(fresh.TopActive());
    EXPECT_FALSE(fresh.BottomActive());
    EXPECT_EQ(fresh.Top(), 0.0f);
    EXPECT_TRUE(fresh.inRange(-12345.f));
}
