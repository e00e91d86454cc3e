// The timetable listing without widgets: number formats, the listing box and
// clipboard texts, and the printed page on a recording print surface.
#include "layoutcore/ops/TimetableListing.h"
#include "layoutcore/ops/TrainNames.h"
#include "scenery/LayoutSettings.h"
#include "scenery/TimeTable.h"
#include "tests/tools/ToolsTestSupport.h"

#include "core/Encoding.h"
#include "core/Errors.h"

#include <limits>
#include <map>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// A print surface that records the placed texts. Every character is 100
// twips wide unless listed in `wide`; a line is 200 twips high.
class RecordingPrinter final : public IPrintSurface {
public:
    struct Text {
        int page;
        double x, y;
        std::string text;
        double points;
        bool bold;
    };

    // The font set here is stored with every later DrawText, so each record carries the size and
    // weight in effect when it was drawn.
    void SetFont(double p, bool b) override
    {
        points = p;
        bold = b;
    }
    // Sums per code point, not per byte. For example "ΩA" with wide[Ω] = 2000 measures 2000 + 100
    // = 2100.
    double TextWidth(std::string_view utf8) override
    {
        double w = 0;
        for (std::size_t pos = 0; pos < utf8.size();) {
            const char32_t c = NextCodePoint(utf8, pos);
            auto it = wide.find(c);
            w += it == wide.end() ? 100 : it->second;
        }
        return w;
    }
    double LineHeight() override { return 200; }
    // Records the current page count as the text's page.
    void DrawText(double x, double y, std::string_view utf8) override
    {
        texts.push_back({pages, x, y, std::string(utf8), points, bold});
    }
    double PrintableWidth() override { return width; }
    double PrintableHeight() override { return height; }
    // Pages count from 1, so the first NewPage starts page 2.
    void NewPage() override { ++pages; }
    // Counts the calls so tests can check the document ends exactly once; returning true reports
    // success.
    bool EndDocument() override
    {
        ++ended;
        return true;
    }

    // The texts of one line, found by its first text.
    std::vector<Text> LineOf(const std::string& first) const
    {
        // The first text equal to `first` picks the page and height. Every text there is returned
        // in drawing order, itself included; the result is empty when no text matches.
        std::vector<Text> line;
        for (const Text& t : texts)
            if (t.text == first) {
                for (const Text& u : texts)
                    if (u.page == t.page && u.y == t.y) line.push_back(u);
                break;
            }
        return line;
    }

    // Printable area in twips; tests shrink it to force wrapping or page breaks.
    double width = 12000, height = 16000;
    std::map<char32_t, double> wide;
    std::vector<Text> texts;
    int pages = 1;
    int ended = 0;
    double points = 0;
    bool bold = false;
};

// One timetable "T" with train 7 ("Z") and an unknown train 99, entries
// given as (time, signal, effect, route) quadruples.
struct Entry {
    std::int32_t time, signal, effect, route;
};
// By default train 7 runs on table 1. Tests pass their own vehicle list to add the unknown train
// 99.
std::string Timetable(const std::vector<Entry>& entries,
                      const std::string& vehicles = R"(VehicleItems="1" VehicleId_0="7" TableId_0="1")")
{
    std::string s = R"(<TimeTable TimeTableItems="1" )" + vehicles + R"( TTId_0="1" TTName_0="T" TTCount_0=")" +
                    std::to_string(entries.size()) + "\"";
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const std::string k = "_0_" + std::to_string(j) + "=\"";
        s += " TTTime" + k + std::to_string(entries[j].time) + "\" TTSignal" + k + std::to_string(entries[j].signal) +
             "\" TTEffect" + k + std::to_string(entries[j].effect) + "\" TTRoute" + k +
             std::to_string(entries[j].route) + "\"";
    }
    return s + "/>";
}

const std::string kPool = R"(<Fuhrpark FuhrparkID="1"><Zugverband ZugID="7" name="Z"/></Fuhrpark>)";
// One route, id 7, named "Nord".
const std::string kRoutes = R"(<Options RouteItems="1" RouteId_0="7" RouteName_0="Nord"/>)";

class TimetableListingTest : public ToolsTest {
protected:
    CTimetableListing Load(const std::string& xml)
    {
        EXPECT_TRUE(f.Load("<Anlage>" + xml + "</Anlage>")) << f.platform.loadLog.Text();
        // Reads the entries from their attributes, then sorts them, before a listing is built.
        fahrplan = node_cast<CNodeTimeTable>(f.doc->Fahrplan());
        fahrplan->ScanAttributes();
        fahrplan->SortFps();
        // The route list may not be an options node, in which case the listing gets a null
        // pointer.
        return CTimetableListing(*fahrplan, dynamic_cast<const CNodeOptions*>(f.doc->Routen().get()), f.form,
                                 {"C:\\Anlagen\\Test.anl3", "01.02.2025", "12:34:56"});
    }
    // Takes the listing by value, so each call builds from its own copy.
    std::vector<std::string> Lines(CTimetableListing listing, CTimetableListing::Mode mode)
    {
        std::vector<std::string> lines;
        listing.BuildListing(mode, lines);
        return lines;
    }
    std::shared_ptr<CNodeTimeTable> fahrplan;
};

}  // namespace

TEST(TimetableFormats, TimesAndSignalNumbers)
{
    // Hours are not wrapped at 24, and negatives get a leading minus. The int32 minimum is
    // -2147483648 s = 596523 h (2147482800 s) plus 848 s = 14 min 8 s.
    const std::pair<std::int64_t, const char*> times[] = {
        {59, "00:00:59"},     {3600, "01:00:00"},
        {90000, "25:00:00"},  {360000, "100:00:00"},
        {0, "00:00:00"},      {-5, "-00:00:05"},
        {-3661, "-01:01:01"}, {std::numeric_limits<std::int32_t>::min(), "-596523:14:08"},
    };
    for (auto [seconds, text] : times) EXPECT_EQ(FormatFpTime(seconds), text) << seconds;

    // Positive numbers are padded to four digits; longer ones are kept whole. Zero and negatives
    // give an empty text.
    const std::pair<std::int32_t, const char*> signals[] = {
        {7, "0007"}, {12345, "12345"}, {0, ""}, {-3, ""}, {1, "0001"}};
    for (auto [signal, text] : signals) EXPECT_EQ(FormatSignalNo(signal), text) << signal;

    // Only the directory and the last extension are removed, so "Klein.Bahnhof" keeps its inner
    // dot.
    EXPECT_EQ(CTimetableListing::LayoutName("C:\\Anlagen\\Test.anl3"), "Test");
    EXPECT_EQ(CTimetableListing::LayoutName("/home/u/Anlagen/Klein.Bahnhof.anl3"), "Klein.Bahnhof");
    EXPECT_EQ(CTimetableListing::LayoutName("Ohne"), "Ohne");
}

TEST_F(TimetableListingTest, TheClipboardTextOfOneTimetable)
{
    // Effect 2 is listed as "Halt". Route 0 leaves the last column empty, though its tab is still
    // written.
    auto listing = Load(kPool + Timetable({{3600, 5, 2, 0}}));
    EXPECT_EQ(CTimetableListing::ClipboardText(Lines(listing, CTimetableListing::Mode::Clipboard)),
              "Fahrpläne der Anlage 'Test'\r\n"
              "\r\n"
              "C:\\Anlagen\\Test.anl3\r\n"
              "01.02.2025\t12:34:56\r\n"
              "\r\n"
              "\tZug\tUhrzeit\tSignal\tEffekt\tRoute\r\n"
              "\r\n"
              "T\r\n"
              "\tZ\r\n"
              "\t\t01:00:00\t0005\tHalt\t\r\n");
}

TEST_F(TimetableListingTest, TheBoxListsTrainsAndEntriesInColumns)
{
    // entries out of time order; an unknown train; routes -1 (first), 7, 7, 9
    auto listing = Load(kPool + kRoutes +
                        Timetable({{360000, 1234567, 7, 9}, {59, 0, 0, -1}, {3600, 7, 1, 7}, {7200, 12345, 3, 7}},
                                  R"(VehicleItems="2" VehicleId_0="7" TableId_0="1" VehicleId_1="99" TableId_1="1")"));
    const std::vector<std::string> expected = {
        "T",
        "   Z",
        "   ",
        // no signal: six blanks; no effect: ten; no route: nothing after the gap
        "       00:00:59"
        " "
        "      "
        "  "
        "          "
        "  ",
        "       01:00:00   0007  Fahrt       Nord",
        "       02:00:00  12345  Umschalten  Nord",
        "       100:00:00 1234567  Effekt 7    Unbekannte Route (ID=9)",
    };
    // Effect 1 is "Fahrt", 3 is "Umschalten", and unknown 7 falls back to "Effekt 7". The unknown
    // train 99 gives an indented line without a name, and route 9 prints its id.
    EXPECT_EQ(Lines(listing, CTimetableListing::Mode::Box), expected);
    // Lines are joined with single newlines, with none after the last.
    EXPECT_EQ(CTimetableListing::BoxText({"a", "b"}), "a\nb");
}

TEST_F(TimetableListingTest, TrainNamesComeFromTheFirstPoolThatHoldsTheTrain)
{
    ASSERT_TRUE(f.Load(R"(<Anlage><Fuhrpark FuhrparkID="2"><Zugverband ZugID="5" name="Erster"/>)"
                       R"(<Zugverband ZugID="5" name="Zweiter"/></Fuhrpark>)"
                       R"(<Fuhrpark FuhrparkID="1"><Zugverband ZugID="5" name="Dritter"/>)"
                       R"(<Zugverband ZugID="6" name="Sechs"/></Fuhrpark></Anlage>)"));
    // Train 5 appears in both pools and twice in the first. The first pool in document order and
    // its first entry win, giving "Erster"; the map holds one name per train id.
    const auto names = ZugverbandNames(f.form);
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(names.at(5), "Erster");
    EXPECT_EQ(names.at(6), "Sechs");
}

TEST_F(TimetableListingTest, AListingThatFailsKeepsWhatWasListed)
{
    // the route list holds a malformed id: the first unknown route fails
    auto listing = Load(kPool + R"(<Options RouteItems="2" RouteId_0="7" RouteName_0="Nord" RouteId_1="x"/>)" +
                        Timetable({{10, 1, 1, 7}, {20, 1, 1, 8}}));
    std::vector<std::string> lines;
    EXPECT_THROW(listing.BuildListing(CTimetableListing::Mode::Box, lines), TavrikError);
    EXPECT_EQ(lines, (std::vector<std::string>{"T", "   Z", "       00:00:10   0001  Fahrt       Nord"}));
}

TEST_F(TimetableListingTest, PrintsTheColumnsAtTheirPositions)
{
    auto listing = Load(kPool + kRoutes + Timetable({{3600, 5, 2, 7}}));
    RecordingPrinter printer;
    ASSERT_TRUE(listing.BuildListing(printer));
    EXPECT_EQ(printer.ended, 1);
    ASSERT_FALSE(printer.texts.empty());

    const auto& title = printer.texts[0];
    EXPECT_EQ(title.text, "Fahrpläne der Anlage 'Test'");
    EXPECT_EQ(title.x, 567);
    EXPECT_EQ(title.y, 567);
    EXPECT_EQ(title.points, 11);
    EXPECT_TRUE(title.bold);
    const auto path = printer.LineOf("C:\\Anlagen\\Test.anl3");
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].points, 9);
    EXPECT_TRUE(path[0].bold);
    // Two lines below the title: 567 + 2 * 200 = 967.
    EXPECT_EQ(path[0].y, 567 + 2 * 200);
    EXPECT_EQ(printer.LineOf("01.02.2025      12:34:56").size(), 1u) << "TABs become blanks";

    const auto heading = printer.LineOf("Zug");
    ASSERT_EQ(heading.size(), 5u);
    EXPECT_FALSE(heading[0].bold);
    EXPECT_EQ(heading[2].text, "Signal");
    // The signal column is right-aligned at 3402, so "Signal" at 6 * 100 twips starts at 2802. The
    // entry's "0005", 400 wide, starts at 3002.
    EXPECT_EQ(heading[2].x, 3402 - 600);

    const auto entry = printer.LineOf("01:00:00");
    ASSERT_EQ(entry.size(), 4u);
    const std::pair<double, const char*> columns[] = {
        {1701, "01:00:00"}, {3402 - 400, "0005"}, {3685.5, "Halt"}, {4932.9, "Nord"}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(entry[k].x, columns[k].first) << k;
        EXPECT_EQ(entry[k].text, columns[k].second) << k;
    }
    const auto train = printer.LineOf("Z");
    ASSERT_EQ(train.size(), 1u);
    // The train name is indented to 1134 and the times to 1701; the entry sits one line height
    // below its train.
    EXPECT_EQ(train[0].x, 1134);
    EXPECT_EQ(entry[0].y, train[0].y + 200);
}

TEST_F(TimetableListingTest, RoutesWrapAtTheRightEdgeBetweenCharacters)
{
    // room = 6000 - width of "W" - 4932.9 = 967.1: nine characters of 100
    const std::string route = "ABCDEFGHIJKLMNOPQRSTU";
    const std::string wideRoute = "ΩΩ";
    auto listing = Load(kPool + R"(<Options RouteItems="2" RouteId_0="1" RouteName_0=")" + route +
                        R"(" RouteId_1="2" RouteName_1=")" + wideRoute + "\"/>" +
                        Timetable({{10, 1, 1, 1}, {20, 1, 1, 2}, {30, 1, 1, 0}}));
    RecordingPrinter printer;
    printer.width = 6000;
    printer.wide[U'Ω'] = 2000;  // wider than the room on its own
    ASSERT_TRUE(listing.BuildListing(printer));

    std::vector<RecordingPrinter::Text> routes;
    for (const auto& t : printer.texts)
        if (t.x == 4932.9) routes.push_back(t);
    ASSERT_EQ(routes.size(), 1u + 3u + 2u);  // the heading "Route", then the wrapped names
    const char* parts[] = {"Route", "ABCDEFGHI", "JKLMNOPQR", "STU", "Ω", "Ω"};
    for (std::size_t k = 0; k < routes.size(); ++k) {
        EXPECT_EQ(routes[k].text, parts[k]) << k;
        // Checked from the second name piece on, because the first piece is on a later page line
        // than the heading, not the next one.
        if (k > 1) {
            EXPECT_EQ(routes[k].y, routes[k - 1].y + 200) << k;
        }
    }
    // the entry without a route still ends its line
    const auto last = printer.LineOf("00:00:30");
    ASSERT_EQ(last.size(), 3u);
    // Route 0 gives three texts. The line still ends and moves one line below the last route
    // piece.
    EXPECT_EQ(last[0].y, routes.back().y + 200);
}

TEST_F(TimetableListingTest, WithoutRoomRightOfTheRouteColumnOnlyTheLineEnds)
{
    auto listing = Load(kPool + kRoutes + Timetable({{10, 1, 1, 7}, {20, 1, 1, 7}}));
    RecordingPrinter printer;
    printer.width = 5000;  // 5000 - 100 - 4932.9 < 0
    ASSERT_TRUE(listing.BuildListing(printer));
    // With no room, no route text is drawn at the route column at all.
    for (const auto& t : printer.texts) EXPECT_NE(t.x, 4932.9) << t.text;
    const auto first = printer.LineOf("00:00:10"), second = printer.LineOf("00:00:20");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // The lines still advance by one line height each.
    EXPECT_EQ(second[0].y, first[0].y + 200);
}

TEST_F(TimetableListingTest, PagesBreakBeforeALineThatWouldLeaveThePrintableArea)
{
    std::vector<Entry> entries;
    // Forty entries with times 0 to 39 seconds and no route, so each entry is a single line.
    for (int j = 0; j < 40; ++j) entries.push_back({j, 1, 1, 0});
    auto listing = Load(kPool + Timetable(entries));
    RecordingPrinter printer;
    printer.height = 3000;  // lines at 567, 767, ... up to 2767
    ASSERT_TRUE(listing.BuildListing(printer));
    EXPECT_GT(printer.pages, 3);
    for (const auto& t : printer.texts) {
        // Each text must end inside the printable height and start at or below the top margin.
        EXPECT_LE(t.y + 200, printer.height) << t.text;
        EXPECT_GE(t.y, 567) << t.text;
    }
    // every entry printed once, in order, each new page starting at the top
    int listed = 0, page = 1;
    for (const auto& t : printer.texts) {
        if (t.page != page) {
            EXPECT_EQ(t.y, 567);
            page = t.page;
        }
        // Counts times at the time column only when they equal the next expected second, so a
        // skipped, repeated or reordered entry stops the count short of 40.
        if (t.x == 1701 && t.text == FormatFpTime(listed)) ++listed;
    }
    EXPECT_EQ(listed, 40);
    EXPECT_EQ(printer.ended, 1);
}
