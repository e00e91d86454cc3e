// The layout document, its version and the bookkeeping of expected sections;
// iterators and the visitor walk; the number writer.
#include "model/Anlage.h"
#include "model/Chapters.h"
#include "model/Paint.h"
#include "model/Proc.h"
#include "model/XmlIO.h"
#include "tests/support/LayoutFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tavrik;
using tavrik::test::LayoutFixture;
using tavrik::test::ScopedCLocale;

TEST(NumToXml, WritesFileNumbersWithAPointInEveryLocale)
{
    // Under a German locale, whose decimal separator is the comma, every expected string still
    // uses a point.
    TAVRIK_GERMAN_LOCALE(german);
    struct Case {
        XmlValue value;
        const char* expected;
    };
    // Zero and negative zero both give "0". 0.034 stays plain but 0.0339 switches to mantissa and
    // exponent with at least two exponent digits ("3.39E-02"), keeping a trailing point on a bare
    // mantissa ("1.E-02"). A third gives 15 digits as a double and 7 as a float.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.0339, "3.39E-02"},
        {0.0123, "1.23E-02"},
        {0.01, "1.E-02"},
        {-0.00012345678, "-1.234568E-04"},
        {1e-120, "1.E-120"},
        {0.034, "0.034"},
        {-0.034, "-0.034"},
        {2.5, "2.5"},
        {1250.5, "1250.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789.123, "123456789.123"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {0.0123f, "1.23E-02"},
        {std::int64_t{7}, "7"},
        {std::int64_t{-12}, "-12"},
        {std::string("Text"), "Text"},
        {std::monostate{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NumToXml(c.value).value_or("<none>"), c.expected) << c.expected;
    // Infinity and NaN give no value at all rather than some text.
    EXPECT_FALSE(NumToXml(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(NumToXml(std::numeric_limits<float>::quiet_NaN()));
}

TEST(AnlVersion, OnlyRises)
{
    CAnlVersion v;
    EXPECT_EQ(v.GetVersion(), "???");
    v.SetVersion("4");
    v.SetVersion("3");
    EXPECT_EQ(v.GetVersion(), "4");
    v.SetVersion("6");
    EXPECT_EQ(v.GetVersion(), "4");
    EXPECT_TRUE(v.VersionOrLater("3"));
    EXPECT_FALSE(v.VersionOrLater("5"));
    EXPECT_TRUE(v.VersionOrLater("keine"));
    CAnlVersion low;
    low.SetVersion("2.4x");
    EXPECT_FALSE(low.VersionOrLater("3"));
}

TEST(Chapters, OneNotePerMissingSectionInOrder)
{
    CChapters some;
    some.FoundChapter("Gleissystem", 1);
    some.FoundChapter("Gleissystem", 3);
    for (int i = 1; i <= 5; ++i) some.FoundChapter("Gebaeudesammlung", i);
    some.FoundChapter("Fuhrpark", 1);
    some.FoundChapter("Kammerasammlung", 0);
    // Each call answers one missing section, in a fixed order, and an empty string when none is
    // left.
    EXPECT_EQ(some.NextMissing(), "Der Abschnitt \"Gleise Straßenbahn\" fehlt vollständig");
    some.FoundChapter("Gleissystem", 4);  // found after the first call: does not count
    EXPECT_EQ(some.NextMissing(), "Der Abschnitt \"Wasser / Luft\" fehlt vollständig");
    EXPECT_EQ(some.NextMissing(), "");

    CChapters none;
    none.FoundChapter("Gebaeudesammlung", 6);
    none.FoundChapter("Gleissystem", 0);
    none.FoundChapter("Fuhrpark", 2);
    std::vector<std::string> notes;
    for (std::string n; !(n = none.NextMissing()).empty();) notes.push_back(n);
    // None of these finds fills an expected section, so all 11 notes come out; the empty string
    // ends the loop at 494.
    ASSERT_EQ(notes.size(), 11u);
    EXPECT_EQ(notes[4], "Der Abschnitt \"Fuhrpark\" fehlt vollständig");
    EXPECT_EQ(notes[9], "Der Abschnitt \"Landschaftselemente\" fehlt vollständig");
    EXPECT_EQ(notes[10], "Der Abschnitt mit den Kameras fehlt.");
}

TEST(Anlage, ClearTearsDownTheTreeAndKeepsTheRest)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<?xml version=\"1.0\"?><A><B/></A>"));
    NodePtr root = f.doc->RootNode();
    NodePtr a = f.doc->DocumentElement();
    f.doc->Version().SetVersion("3");
    // Clear drops the root and cuts the sub-node lists and document links of nodes the test still
    // holds. The version and the one processing instruction of the loaded text survive.
    f.doc->Clear();
    EXPECT_EQ(f.doc->RootNode(), nullptr);
    EXPECT_EQ(root->SubNodes(), nullptr);
    EXPECT_EQ(root->Anlage(), nullptr);
    EXPECT_EQ(a->SubNodes(), nullptr);
    EXPECT_EQ(f.doc->Version().GetVersion(), "3");
    EXPECT_EQ(f.doc->XmlProcInstructions().size(), 1u);
    f.doc->Clear();  // twice is harmless
}

namespace {
// Empty node types that only give the iterators distinct classes to filter on; Drawable is also an
// IPaint.
class Kontakt final : public Node {};
class Meldung final : public Node {};
class Drawable final : public Node, public IPaint {};

// Records the protocol; answers False at the given Process call (1-based).
class Recorder final : public IProc {
public:
    explicit Recorder(int failAt = 0, bool startAnswer = true) : failAt_(failAt), start_(startAnswer) {}
    bool Start() override
    {
        log.push_back("Start");
        return start_;
    }
    bool Process(const NodePtr& node, std::int32_t index) override
    {
        log.push_back("Process " + std::to_string(index));
        // calls_ counts from 1, so failAt 0 never matches and the walk never stops. With failAt 2
        // the first Process answers true and the second false.
        return ++calls_ != failAt_;
    }
    bool Finish() override
    {
        log.push_back("Finish");
        return true;
    }
    std::vector<std::string> log;

private:
    int failAt_, calls_ = 0;
    bool start_;
};
}  // namespace

TEST(Iterators, YieldOneClassWithItsPositionInTheWholeArray)
{
    auto array = std::make_shared<CArrayOfNodes>();
    array->Add(nullptr);
    array->Add(nullptr);
    array->Add(std::make_shared<Kontakt>());
    array->Add(std::make_shared<Meldung>());
    array->Add(std::make_shared<Drawable>());

    // Null entries and other classes are skipped, and CurrentIndex is the position in the whole
    // array, so the only Kontakt reports 2.
    NodeIter<Kontakt> k(array);
    ASSERT_TRUE(k.Next());
    EXPECT_EQ(k.CurrentIndex(), 2);
    EXPECT_FALSE(k.Next());

    std::vector<std::int32_t> all;
    for (CIterINode it(array); it.Next();) all.push_back(it.CurrentIndex());
    EXPECT_EQ(all, (std::vector<std::int32_t>{2, 3, 4}));

    CIterIPaint paint(array);
    ASSERT_TRUE(paint.Next());
    EXPECT_EQ(paint.CurrentIndex(), 4);

    // A default-made iterator has no array and yields nothing; Walk hands it one.
    NodeIter<Meldung> none;
    EXPECT_FALSE(none.Next());
    none.Walk(std::make_shared<CArrayOfNodes>());
    EXPECT_FALSE(none.Next());

    // entries appended during a pass are reached
    CIterINode growing(array);
    int seen = 0;
    while (growing.Next())
        if (++seen == 1) array->Add(std::make_shared<Kontakt>());
    // Three non-null entries at the start plus the one appended during the first step gives 4.
    EXPECT_EQ(seen, 4);
}

TEST(Walker, StartProcessFinishProtocol)
{
    auto contacts = std::make_shared<CArrayOfNodes>();
    for (int i = 0; i < 5; ++i) contacts->Add(std::make_shared<Kontakt>());
    contacts->SetItem(1, nullptr);

    Recorder all;
    EXPECT_TRUE(WalkArray<Kontakt>(contacts, all, true));
    // The null at index 1 is skipped; Start and Finish frame the Process calls.
    EXPECT_EQ(all.log, (std::vector<std::string>{"Start", "Process 0", "Process 2", "Process 3", "Process 4", "Finish"}));

    Recorder stopsAtSecond(2);
    EXPECT_FALSE(WalkArray<Kontakt>(contacts, stopsAtSecond, false));
    // With the last argument false, both calls report index 0 although the second Kontakt sits at
    // 2. The false answer ends the walk before Finish, and the walk answers false.
    EXPECT_EQ(stopsAtSecond.log, (std::vector<std::string>{"Start", "Process 0", "Process 0"}));

    Recorder refusesStart(0, false);
    // A refused Start means no Process and no Finish.
    EXPECT_FALSE(WalkArray<Kontakt>(contacts, refusesStart, true));
    EXPECT_EQ(refusesStart.log, (std::vector<std::string>{"Start"}));

    Recorder empty;
    EXPECT_TRUE(WalkArray<Meldung>(std::make_shared<CArrayOfNodes>(), empty, true));
    // An empty array still gets Start and Finish.
    EXPECT_EQ(empty.log, (std::vector<std::string>{"Start", "Finish"}));
}

TEST(Walker, ChainProcsLinksInOrder)
{
    auto a = std::make_shared<Recorder>(), b = std::make_shared<Recorder>(), c = std::make_shared<Recorder>();
    auto keep = std::make_shared<Recorder>();
    c->SetNextProc(keep);
    // Each procedure is linked to the next; the last one keeps the successor it already had. An
    // empty list changes nothing.
    ChainProcs({a, b, c});
    EXPECT_EQ(a->NextProc(), b.get());
    EXPECT_EQ(b->NextProc(), c.get());
    EXPECT_EQ(c->NextProc(), keep.get());
    ChainProcs({});
}

TEST(Paint, KeysAreUniqueHexAndConsiderFollowsTheFlags)
{
    Drawable first, second;
    // Ids are handed out in construction order, one apart.
    EXPECT_EQ(second.PaintId(), first.PaintId() + 1);
    Drawable probe;
    // Each step makes a throwaway Drawable, using up id i, until i would end in hex digit A. The
    // next Drawable then gets that id. For example, if probe has 0x2F, ids 0x30 to 0x39 are used
    // up and ten gets 0x3A.
    for (int i = probe.PaintId() + 1; i % 16 != 10; ++i) Drawable skip;
    Drawable ten;
    EXPECT_EQ(ten.Key().back(), 'A');
    EXPECT_EQ(ten.Key(), [&] {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", ten.PaintId());
        return std::string(buf);
    }());

    Drawable d;
    // A fresh Drawable answers true only for 1. Once active and in the height range, it answers
    // true for 2 but not for 0 or 5. Only with SetOnPlan does 0 become true.
    EXPECT_FALSE(d.Consider(0));
    EXPECT_FALSE(d.Consider(2));
    EXPECT_TRUE(d.Consider(1));
    d.SetActive(true);
    d.SetInHeightRange(true);
    EXPECT_FALSE(d.Consider(0));  // drawn outside the view
    EXPECT_TRUE(d.Consider(2));
    EXPECT_FALSE(d.Consider(5));
    d.SetOnPlan(true);
    EXPECT_TRUE(d.Consider(0));
}
