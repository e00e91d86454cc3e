/*
 * Builds a synthetic layout file as one XML string, fully determined by a seed and a size.
 * GenerateLayout runs a Generator twice: first on a fixed sample of 4000 tracks to learn the bytes
 * per track, then on the track count scaled to the target size. Generator derives every element
 * count from the track count and plans all tracks, key ids and contact targets before writing
 * anything. It then writes the sections in a fixed order through Writer, so each reference names
 * an object that exists. All randomness comes from one Random whose calls happen in a fixed order,
 * so the same seed and size give the same bytes.
 */
#include "bench/LayoutGenerator.h"

#include "core/Encoding.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace tavrik::bench {

namespace {

// splitmix64: small, fast and the same on every platform (the standard
// distributions are not).
class Random {
public:
    // The seed is the whole state: two generators with the same seed give the same sequence.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        // Only state_ carries over between calls; the mixing steps below scramble the copy z.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::int64_t Below(std::int64_t n) { return n <= 0 ? 0 : static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: Between(1, 3) draws Below(3) and gives 1, 2 or 3. When hi is below
    // lo, Below answers 0 and the result is lo.
    std::int64_t Between(std::int64_t lo, std::int64_t hi) { return lo + Below(hi - lo + 1); }
    // Below(100) gives 0..99, so Chance(10) is true for ten of the hundred values.
    bool Chance(int percent) { return Below(100) < percent; }
    // Shifting by 11 keeps 53 bits, which a double holds exactly; divided by the constant, they
    // scale into [lo, hi).
    double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(Next() >> 11) / 9007199254740992.0; }

private:
    std::uint64_t state_;
};

// The texts are ISO-8859-1 bytes ("\xE4" is ä); the whole file is converted
// to UTF-8 at the end when asked for.
constexpr std::array<std::string_view, 4> kGleisClsids = {
    "06D80C90-4E4B-469B-BFE0-509A573EBC99", "2E25C8E2-ADCD-469A-942E-7484556FF932",
    "C889EADB-63B5-44A2-AAB9-457424CFF15F", "B0818DD8-5DFD-409F-8022-993FD3C90759"};
// Signal picks one of these at random for each signal entry, through Below(size); Pools does the
// same with the vehicle ids below.
constexpr std::array<std::string_view, 4> kSignalClsids = {
    "5A1F3C22-90B1-4E0A-8C55-1B2D3E4F5061", "7C3E5D44-12A3-4B6C-9D8E-2F3A4B5C6D7E",
    "9E5F7A66-34C5-4D8E-AF10-3A4B5C6D7E8F", "A1B2C3D4-E5F6-4789-8ABC-DEF012345678"};
constexpr std::array<std::string_view, 3> kVehicleClsids = {
    "11111111-2222-4333-8444-555555555555", "66666666-7777-4888-9999-AAAAAAAAAAAA",
    "BBBBBBBB-CCCC-4DDD-8EEE-FFFFFFFFFFFF"};
// Names taken from here come either at random or by k % 8, so cameras, timetables and routes cycle
// through the eight entries in order.
constexpr std::array<std::string_view, 8> kPlaces = {"Hbf", "S\xFC" "dbahnhof", "Gro\xDF" "kr\xF6" "then", "Br\xFC" "ck",
                                                     "Au\xDF" "enring", "Talstra\xDF" "e", "M\xFC" "hle", "Nord"};
constexpr std::array<std::string_view, 6> kModels = {
    "Immobilien\\Gebaeude\\Stellwerk", "Immobilien\\Bahnhof\\Bahnsteig", "Landschaftselemente\\B\xE4ume\\Eiche",
    "Immobilien\\Br\xFC" "cken\\Steinbogen", "Immobilien\\Industrie\\Lagerhalle", "Landschaftselemente\\Felsen\\Fels"};
// Indexed by end number minus one: end 1 writes the first entry, end 3 the third.
constexpr std::array<std::string_view, 4> kEnds = {"Anfang", "Ende", "EndeAbzweig", "EndeKoAbzweig"};

// Appends XML text to one string without tracking nesting. Callers pair Open with EndEmpty, or
// with EndStart and a later Close. Between Open and either end only Attr, Int and Dec may come,
// since they write inside the start tag.
class Writer {
public:
    std::string out;

    void Open(std::string_view name)
    {
        out += '<';
        out += name;
    }
    // The value goes between double quotes, so escaping '"' keeps it inside its attribute.
    void Attr(std::string_view name, std::string_view value)
    {
        out += ' ';
        out += name;
        out += "=\"";
        Escaped(value);
        out += '"';
    }
    void Int(std::string_view name, std::int64_t value)
    {
        // 24 bytes hold any 64-bit integer in decimal, its sign included.
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, value);
        Attr(name, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
    }
    // A decimal in one of the forms found in layout files: mostly the short
    // form, sometimes with trailing zeros, small values in exponent form.
    void Dec(std::string_view name, double value, Random& rnd)
    {
        char buf[64];
        std::to_chars_result r{};
        // Zero is left out, so a zero is written as "0", or as "0.000000" one time in ten; 0.02
        // comes out as 2.000000e-02. Values in exponent form draw no random number, so what a
        // value looks like also decides how far the sequence moves.
        if (value != 0 && std::fabs(value) < 0.034)
            r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
        else if (rnd.Chance(10))
            r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
        else
            r = std::to_chars(buf, buf + sizeof buf, value);
        Attr(name, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
    }
    // Ends the start tag as an empty element; no Close may follow.
    void EndEmpty() { out += "/>"; }
    void EndStart() { out += '>'; }
    void Close(std::string_view name)
    {
        out += "</";
        out += name;
        out += '>';
    }
    // Text gets the same escaping as attribute values. Line breaks such as \r\n stay raw bytes.
    void Text(std::string_view text) { Escaped(text); }
    // An element with a text and nothing else.
    void TextElement(std::string_view name, std::string_view text)
    {
        Open(name);
        EndStart();
        Text(text);
        Close(name);
    }

private:
    // Only these four characters are replaced. Apostrophes and every other byte, the ISO-8859-1
    // letters included, are copied unchanged, so the string stays single-byte until GenerateLayout
    // converts it.
    void Escaped(std::string_view v)
    {
        for (char c : v) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
            }
        }
    }
};

// Used for composed texts and for numbered attribute names such as TTTime_3_7.
std::string Num(std::int64_t n)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

// Rounds to a few decimals, as positions in a file usually are.
double Round(double v, int decimals)
{
    // Round(1234.56789, 3) scales to 1234567.89, rounds to 1234568 and divides back to 1234.568.
    double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

// A planned track. kind, from 1 to 4 ends, also picks the class id at kind - 1. keyId and target
// are set only for kinds 3 and 4; other tracks keep 0.
struct Track {
    std::int32_t id = 0;
    int kind = 2;          // number of ends
    std::int32_t keyId = 0;
    std::int32_t target = 0;
    double length = 0;
};

struct Counts {
    std::int64_t tracks = 0;  // over all four systems
    std::int64_t immobiles = 0;
    std::int64_t goods = 0;
    std::int64_t trains = 0;
    std::int64_t cameras = 0;
    std::int64_t timetables = 0;
    std::int64_t entriesPerTable = 0;
};

// All counts follow from the number of tracks, with a floor of 40 tracks. The sample of 4000
// tracks gives 1006 immovables, 162 goods, 102 trains, 22 cameras, 11 timetables of 22 entries
// each.
Counts CountsFor(std::int64_t tracks)
{
    Counts c;
    c.tracks = std::max<std::int64_t>(tracks, 40);
    c.immobiles = c.tracks / 4 + 6;
    c.goods = c.tracks / 25 + 2;
    c.trains = c.tracks / 40 + 2;
    // The cap of 300 cameras applies from 59600 tracks on.
    c.cameras = std::min<std::int64_t>(c.tracks / 200 + 2, 300);
    // the simulator counts the timetable's attributes in 16 bits
    c.timetables = std::min<std::int64_t>(c.tracks / 400 + 1, 60);
    // Each table holds at most 110 entries, reached from 21600 tracks.
    c.entriesPerTable = std::min<std::int64_t>(c.tracks / 200 + 2, 110);
    return c;
}

class Generator {
public:
    Generator(const Counts& counts, std::uint64_t seed) : c_(counts), rnd_(seed) {}

    std::string Run()
    {
        // 2200 bytes per track is only a starting size; the string grows past it when needed.
        w_.out.reserve(static_cast<std::size_t>(c_.tracks) * 2200);
        // This declaration is the first text written, so the search in GenerateLayout finds its
        // encoding name before any other text.
        w_.out += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
        w_.Open("Anlage");
        w_.Attr("Version", "5.3");
        w_.Attr("Erstellt", "2024-03-17 21:14:05");
        w_.Attr("Autor", "Gro\xDF" "e Werkstatt");
        w_.EndStart();
        Landscape();
        w_.TextElement("Beschreibung", "Eine gro\xDF" "e Anlage mit S\xFC" "dbahnhof & Hafen.\r\nZweite Zeile \xA7 3.");
        // PlanTracks writes nothing. It must still run before the track systems, collectors, pools
        // and timetable, which all read tracks_, signals_ and targets_.
        PlanTracks();
        for (int sys = 1; sys <= 4; ++sys) TrackSystem(sys);
        Collectors();
        // Collections 1, 2, 3 and 6 carry track objects; see BuildingCollection.
        for (int id : {1, 2, 3, 6, 4, 5}) BuildingCollection(id);
        Goods();
        Pools();
        Cameras();
        Timetable();
        Settings();
        // Two to four unknown elements, the number chosen from the output's length so far rather
        // than from a draw.
        Unknown(w_.out.size() % 3 + 2);
        w_.Close("Anlage");
        // The buffer is moved out, so each Generator runs once.
        return std::move(w_.out);
    }

private:
    // Dir and Nor are unit vectors at right angles in the plane: angle 0 gives Dir (1, 0, 0) and
    // Nor (0, 1, 0). Only the position is rounded.
    void Frame(double x, double y, double z, double angle)
    {
        w_.Open("Dreibein");
        w_.EndStart();
        Vector("Pos", Round(x, 3), Round(y, 3), Round(z, 3));
        Vector("Dir", std::cos(angle), std::sin(angle), 0);
        Vector("Nor", -std::sin(angle), std::cos(angle), 0);
        Vector("Bin", 0, 0, 1);
        w_.Close("Dreibein");
    }
    // Each component goes through Dec, which may draw a random number to choose its format.
    void Vector(std::string_view name, double x, double y, double z)
    {
        w_.Open("Vektor");
        w_.Dec("x", x, rnd_);
        w_.Dec("y", y, rnd_);
        w_.Dec("z", z, rnd_);
        w_.EndStart();
        w_.Text(name);
        w_.Close("Vektor");
    }
    // Elements and attributes that no class of the program knows.
    void Unknown(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            w_.Open("Erweiterung");
            w_.Attr("Art", "Zusatz");
            w_.Int("Nummer", rnd_.Below(100000));
            w_.Attr("Notiz", "frei & \"zitiert\" \xE4\xF6\xFC");
            w_.EndStart();
            w_.Open("Eintrag");
            w_.Dec("Wert", Round(rnd_.Uniform(-1000, 1000), 4), rnd_);
            w_.EndEmpty();
            w_.TextElement("Hinweis", "bleibt erhalten");
            w_.Close("Erweiterung");
        }
    }

    // Extent, origin and density are fixed whatever the size; only the contents grow.
    void Landscape()
    {
        w_.Open("Schandlaft");
        w_.Int("extX", 4096);
        w_.Int("extY", 3072);
        w_.Int("posX", -204800);
        w_.Int("posY", -153600);
        w_.Dec("dichte", 0.02, rnd_);
        w_.Attr("HoehenFile", "Gro\xDF" "anlageH.bmp");
        w_.Attr("FarbenFile", "Gro\xDF" "anlageF.bmp");
        w_.Attr("TexturenFile", "Gro\xDF" "anlageT.bmp");
        w_.Attr("TextureBinFile", "Gro\xDF" "anlageB.bmp");
        w_.Attr("Wasserspiegel", "-120");
        w_.EndEmpty();
    }

    // Decides the tracks of all systems first, so that everything that refers
    // to tracks, key ids and contact targets can name existing ones.
    void PlanTracks()
    {
        // The shares add up to one, but every system gets at least 20 tracks. At 40 tracks the
        // systems get 24, 20, 20 and 20, which is 84 in all.
        const std::array<double, 4> share = {0.6, 0.15, 0.2, 0.05};
        for (int sys = 0; sys < 4; ++sys) {
            std::int64_t n = std::max<std::int64_t>(20, static_cast<std::int64_t>(static_cast<double>(c_.tracks) * share[static_cast<std::size_t>(sys)]));
            auto& list = tracks_[static_cast<std::size_t>(sys)];
            list.resize(static_cast<std::size_t>(n));
            for (std::int64_t k = 0; k < n; ++k) {
                Track& t = list[static_cast<std::size_t>(k)];
                t.id = static_cast<std::int32_t>(k + 1);
                int pos = static_cast<int>(k % 20);
                // Tracks come in segments of 20. Position 19 and the system's last track have one
                // end. Position 9 is a switch with 3 ends, or with 4 in every fourth segment.
                // Everything else has 2. For example, k = 9 gives 3, k = 69 gives 4 (69 / 20 = 3),
                // and k = 19 gives 1.
                t.kind = pos == 19 || k == n - 1 ? 1 : pos == 9 ? ((k / 20) % 4 == 3 ? 4 : 3) : 2;
                t.length = Round(rnd_.Uniform(50, 3000), 4);
                if (t.kind >= 3) {
                    // Key ids and targets are counted across all systems from 1 upward, so each is
                    // unique in the layout. Every switch's target is also offered to contacts
                    // through targets_.
                    t.keyId = ++lastKeyId_;
                    t.target = ++lastTarget_;
                    targets_.push_back(t.target);
                }
            }
        }
        // signal entries on every eighth track of the railway and tram systems
        for (int sys = 0; sys < 2; ++sys)
            for (auto& t : tracks_[static_cast<std::size_t>(sys)])
                if (t.id % 8 == 3) {
                    // Plans are added by system, then by track, on ids 3, 11, 19…. TrackSystem's
                    // walk with nextSignal relies on that order. Their key ids and targets follow
                    // those of all switches.
                    signals_.push_back({sys + 1, t.id, ++lastKeyId_, ++lastTarget_});
                    targets_.push_back(lastTarget_);
                }
    }

    // Draws a system from 1 to 3, never 4, and a track of it; the system is returned through sys.
    const Track& AnyTrack(int& sys)
    {
        sys = static_cast<int>(rnd_.Below(3)) + 1;  // trains stand on rails and roads
        const auto& list = tracks_[static_cast<std::size_t>(sys - 1)];
        return list[static_cast<std::size_t>(rnd_.Below(static_cast<std::int64_t>(list.size())))];
    }

    void TrackSystem(int sys)
    {
        const auto& list = tracks_[static_cast<std::size_t>(sys - 1)];
        w_.Open("Gleissystem");
        w_.Int("GleissystemID", sys);
        if (sys == 1) w_.Attr("Bezeichnung", "Hauptstrecke");
        w_.EndStart();
        Frame(0, 0, 0, 0);
        // nextSignal is moved to the first plan of this system, or to the end when the system has
        // none.
        std::size_t nextSignal = 0;
        while (nextSignal < signals_.size() && signals_[nextSignal].sys != sys) ++nextSignal;
        double x = 0, y = 0, angle = 0;
        for (const Track& t : list) {
            TrackElement(sys, t, x, y, angle, nextSignal);
            // Tracks are laid end to end: each starts where the last one ended, along the current
            // heading.
            x += std::cos(angle) * t.length;
            y += std::sin(angle) * t.length;
            // A new random heading is drawn after every track whose id is a multiple of 20, which
            // are the segments' single-ended tracks.
            if (t.id % 20 == 0) angle = rnd_.Uniform(0, 6.28);
            // the line stays on the layout's area: near its edge it heads back
            // towards the middle
            if (std::fabs(x) > 180000 || std::fabs(y) > 130000) angle = std::atan2(-y, -x);
        }
        if (sys == 1) Unknown(1);
        // connections in the order in which the program writes them: by track,
        // then by end, each from the side of the lower id
        for (std::size_t k = 0; k < list.size(); ++k) {
            const Track& t = list[k];
            // A track with at least two ends joins its end 2 to end 1 of the next track.
            // Single-ended tracks break the chain, so each segment is its own line: track 18 joins
            // 19, but 19 does not join 20.
            if (t.kind >= 2 && k + 1 < list.size()) Connection(t.id, 2, list[k + 1].id, 1);
            if (t.kind >= 3) {
                // Only end 3 of a switch is joined, to the first track of the next segment: k = 9
                // branches to the track at index 20. End 4 of a four-ended switch is never joined.
                // A switch in the last segment gets no branch.
                std::size_t branch = (k / 20 + 1) * 20;  // first track of the next segment
                if (branch < list.size()) Connection(t.id, 3, list[branch].id, 1);
            }
        }
        w_.Close("Gleissystem");
    }

    void Connection(std::int32_t a, int endA, std::int32_t b, int endB)
    {
        w_.Open("Gleisverbindung");
        w_.Int("GleisID1", a);
        w_.Attr("Anschluss1", kEnds[static_cast<std::size_t>(endA - 1)]);
        w_.Int("GleisID2", b);
        w_.Attr("Anschluss2", kEnds[static_cast<std::size_t>(endB - 1)]);
        w_.EndEmpty();
    }

    struct SignalPlan {
        int sys;
        std::int32_t track, keyId, target;
    };

    // x, y and angle give the track's start position and heading; nextSignal moves forward when
    // this track carries the system's next planned signal.
    void TrackElement(int sys, const Track& t, double x, double y, double angle, std::size_t& nextSignal)
    {
        w_.Open("Gleis");
        w_.Int("GleisID", t.id);
        w_.Attr("clsid", kGleisClsids[static_cast<std::size_t>(t.kind - 1)]);
        w_.Int("data", rnd_.Chance(70) ? 1 : 0);
        if (!rnd_.Chance(20)) w_.Int("stil", rnd_.Below(12));
        if (t.kind >= 3) {
            w_.Int("weichenstellung", rnd_.Below(2));
            w_.Int("Key_Id", t.keyId);
        }
        // Planning is finished by now, so lastKeyId_ is the largest key id, and the negative value
        // names one that exists.
        if (rnd_.Chance(5) && lastKeyId_ > 0) w_.Int("SignalData", -rnd_.Between(1, lastKeyId_));
        if (rnd_.Chance(3)) w_.Attr("Bemerkung", "nachtr\xE4glich verlegt");
        w_.EndStart();
        if (t.kind >= 3) w_.TextElement("KontaktZiel", Num(t.target));
        Frame(x, y, rnd_.Chance(10) ? Round(rnd_.Uniform(0, 800), 2) : 0, angle);
        w_.Open("Anfangsfuehrungsverdrehung");
        w_.Dec("Wert", rnd_.Chance(90) ? 0 : Round(rnd_.Uniform(-0.2, 0.2), 5), rnd_);
        w_.EndEmpty();
        w_.Open("Charakteristik");
        w_.Dec("Kruemmung", rnd_.Chance(60) ? 0 : 1.0 / Round(rnd_.Uniform(300, 9000), 1) * (rnd_.Chance(50) ? 1 : -1), rnd_);
        w_.Dec("Torsion", 0, rnd_);
        w_.Dec("Fuehrungsverdrehung", rnd_.Chance(95) ? 0 : Round(rnd_.Uniform(-0.1, 0.1), 5), rnd_);
        w_.Dec("Laenge", t.length, rnd_);
        w_.EndEmpty();
        // contacts along the track, aimed at targets that exist
        for (std::int64_t n = rnd_.Below(4) == 0 ? rnd_.Between(1, 3) : 0; n > 0; --n) Contact(t);
        // Plans are sorted by system and track, and each track has at most one, so one check is
        // enough. After writing, nextSignal skips ahead to the next plan of this system.
        if (nextSignal < signals_.size() && signals_[nextSignal].sys == sys && signals_[nextSignal].track == t.id) {
            Signal(signals_[nextSignal], t);
            do ++nextSignal;
            while (nextSignal < signals_.size() && signals_[nextSignal].sys != sys);
        }
        w_.Close("Gleis");
    }

    void Contact(const Track& t)
    {
        // 0 fills three of the seven slots, so about three contacts in seven get a target and
        // signal data. Type 1 turns into a SetType from 1 to 7. 256 adds a class id. 512 names a
        // camera from 1 to the camera count. 768 names an immovable index below the immovable
        // count.
        static constexpr std::array<int, 7> kTypes = {0, 0, 0, 1, 256, 512, 768};
        int type = kTypes[static_cast<std::size_t>(rnd_.Below(kTypes.size()))];
        w_.Open("Kontakt");
        w_.Dec("Position", Round(rnd_.Uniform(0, t.length), 3), rnd_);
        if (type == 0) w_.Int("KontaktZiel", targets_[static_cast<std::size_t>(rnd_.Below(static_cast<std::int64_t>(targets_.size())))]);
        w_.Int("ConnectF", type == 512 ? rnd_.Between(1, c_.cameras) : 0);
        w_.Int("SetType", type == 1 ? rnd_.Between(1, 7) : type);
        w_.Int("SetValue", type == 768 ? rnd_.Below(c_.immobiles) : rnd_.Below(3));
        // Packs a value from -3 to 3, times 65536, with a key id: -2 and key id 5 give -131067.
        if (type == 0) w_.Int("SignalData", rnd_.Between(-3, 3) * 65536 + rnd_.Between(1, lastKeyId_));
        if (type == 256) w_.Attr("clsid", "D0C0FFEE-0000-4000-8000-000000000256");
        if (rnd_.Chance(5)) w_.Attr("Gruppe", "Weichenstra\xDF" "e");
        w_.EndEmpty();
    }

    void Signal(const SignalPlan& s, const Track& t)
    {
        w_.Open("Meldung");
        w_.Attr("clsid", kSignalClsids[static_cast<std::size_t>(rnd_.Below(kSignalClsids.size()))]);
        w_.Attr("name", std::string(kPlaces[static_cast<std::size_t>(rnd_.Below(kPlaces.size()))]) + " " + Num(s.keyId));
        w_.Int("Key_Id", s.keyId);
        w_.Dec("Position", Round(rnd_.Uniform(0, t.length), 3), rnd_);
        w_.Int("ParaOderAnti", rnd_.Below(2));
        w_.EndStart();
        w_.TextElement("KontaktZiel", Num(s.target));
        // Three signals in ten get 1 to 3 waiting trains. Their numbers come from the same set
        // that Pools writes: pool from PoolOf, and ZugID the train number plus one.
        if (rnd_.Chance(30)) {
            w_.Open("Signal");
            w_.Int("Wartezeit", rnd_.Below(600));
            w_.EndStart();
            for (std::int64_t n = rnd_.Between(1, 3); n > 0; --n) {
                std::int64_t train = rnd_.Below(c_.trains);
                w_.Open("Wartender");
                w_.Int("fuhrparkID", PoolOf(train));
                w_.Int("zugverbandID", train + 1);
                w_.EndEmpty();
            }
            w_.Close("Signal");
        }
        w_.Close("Meldung");
    }

    // Every fifth train goes to pool 2: train 4 (ZugID 5) goes there, trains 0 to 3 go to pool 1.
    static std::int64_t PoolOf(std::int64_t train) { return train % 5 == 4 ? 2 : 1; }

    // Collector ids run from 1 to CollectorCount. Each collector lists 1 to 4 tracks, drawn from
    // systems 1 to 3.
    void Collectors()
    {
        // one collector per track-carrying immovable, on tracks that exist
        for (std::int64_t k = 1; k <= CollectorCount(); ++k) {
            w_.Open("Kollektor");
            w_.Int("id", k);
            w_.EndStart();
            Frame(rnd_.Uniform(-50000, 50000), rnd_.Uniform(-50000, 50000), 0, rnd_.Uniform(0, 6.28));
            for (std::int64_t n = rnd_.Between(1, 4); n > 0; --n) {
                int sys = 0;
                const Track& t = AnyTrack(sys);
                w_.Open("Gleis");
                w_.Int("gleisID", t.id);
                w_.Int("gleissystemID", sys);
                w_.EndEmpty();
            }
            w_.Close("Kollektor");
        }
    }
    // Both the collectors and every kollektorID reference use this count, so references stay in
    // range.
    std::int64_t CollectorCount() const { return c_.immobiles / 10 + 1; }

    void BuildingCollection(int id)
    {
        // Only immovables of collections 1, 2, 3 and 6 may point at a collector, six times in ten.
        bool trackObjects = id <= 3 || id == 6;
        // Collection 4 gets half the immovables, 5 gets three tenths, and each of the other four a
        // twentieth. With 1006 immovables that is 503, 301 and 50 each, 1004 in all.
        std::int64_t n = id == 4 ? c_.immobiles * 5 / 10 : id == 5 ? c_.immobiles * 3 / 10 : c_.immobiles / 20;
        w_.Open("Gebaeudesammlung");
        w_.Int("GebaudesammlungID", id);
        w_.EndStart();
        for (std::int64_t k = 0; k < n; ++k) {
            std::int64_t collector = trackObjects && rnd_.Chance(60) ? rnd_.Between(1, CollectorCount()) : 0;
            w_.Open("Immobile");
            w_.Attr("gsbname", std::string(kModels[static_cast<std::size_t>(rnd_.Below(kModels.size()))]) + Num(rnd_.Below(40)) + ".3dm");
            if (rnd_.Chance(15)) w_.Int("Farbe", rnd_.Between(100000, 999999));
            if (collector) w_.Int("kollektorID", collector);
            // ImmoIdx counts from 0 across all collections in the order they are written, so no
            // two immovables share one.
            w_.Int("ImmoIdx", immoIdx_++);
            if (rnd_.Chance(30)) w_.Attr("Beschriftung", kPlaces[static_cast<std::size_t>(rnd_.Below(kPlaces.size()))]);
            w_.EndStart();
            // A moving part appears only on an immovable that has a collector; its own collector
            // is drawn separately.
            if (collector && rnd_.Chance(30)) {
                w_.Open("BeweglichesTeil");
                w_.Int("kollektorID", rnd_.Between(1, CollectorCount()));
                w_.Int("Achse", rnd_.Below(3));
                w_.EndStart();
                Frame(0, 0, 0, 0);
                w_.Close("BeweglichesTeil");
            }
            Frame(rnd_.Uniform(-200000, 200000), rnd_.Uniform(-150000, 150000), Round(rnd_.Uniform(0, 300), 1),
                  rnd_.Uniform(0, 6.28));
            if (rnd_.Chance(5)) {
                w_.Open("Modell");
                w_.Attr("Variante", "Winter");
                w_.EndStart();
                w_.TextElement("Textur", "schnee.dds");
                w_.Close("Modell");
            }
            w_.Close("Immobile");
        }
        w_.Close("Gebaeudesammlung");
    }

    void Goods()
    {
        w_.Open("Goods");
        w_.Int("count", c_.goods);
        w_.EndStart();
        for (std::int64_t k = 0; k < c_.goods; ++k) {
            w_.Open("Good");
            w_.Attr("gsbname", "Ladegut\\Kisten\\Palette" + Num(rnd_.Below(9)) + ".3dm");
            w_.Int("Menge", rnd_.Between(1, 40));
            w_.EndStart();
            Frame(rnd_.Uniform(-200000, 200000), rnd_.Uniform(-150000, 150000), 0, rnd_.Uniform(0, 6.28));
            w_.Close("Good");
        }
        w_.Close("Goods");
    }

    void Pools()
    {
        // Each train number falls in exactly one of the two pools through PoolOf, so every ZugID
        // is written once.
        for (int pool = 1; pool <= 2; ++pool) {
            w_.Open("Fuhrpark");
            w_.Int("FuhrparkID", pool);
            w_.Attr("clsid", "F00D0000-1111-4222-8333-44440000000" + Num(pool));
            w_.EndStart();
            for (std::int64_t train = 0; train < c_.trains; ++train) {
                if (PoolOf(train) != pool) continue;
                int sys = 0;
                const Track& t = AnyTrack(sys);
                w_.Open("Zugverband");
                w_.Int("ZugID", train + 1);
                w_.Attr("clsid", kVehicleClsids[static_cast<std::size_t>(rnd_.Below(kVehicleClsids.size()))]);
                w_.Attr("name", "Zug " + Num(train + 1) + " nach " + std::string(kPlaces[static_cast<std::size_t>(rnd_.Below(kPlaces.size()))]));
                w_.Int("Geschwindigkeit", rnd_.Below(160));
                w_.EndStart();
                w_.Open("Gleisort");
                w_.Int("gleissystemID", sys);
                w_.Int("gleisID", t.id);
                // The train stands somewhere along the chosen track, within its length.
                w_.Dec("parameter", Round(rnd_.Uniform(0, t.length), 3), rnd_);
                w_.Int("ausrichtung", rnd_.Below(2));
                w_.EndEmpty();
                for (std::int64_t v = rnd_.Between(1, 8); v > 0; --v) {
                    w_.Open("Fahrzeug");
                    w_.Attr("Datei", "Fahrzeuge\\G\xFC" "terwagen\\Wagen" + Num(rnd_.Below(30)) + ".rss");
                    w_.Int("Gedreht", rnd_.Below(2));
                    w_.Dec("Beladung", Round(rnd_.Uniform(0, 1), 2), rnd_);
                    w_.EndEmpty();
                }
                w_.Close("Zugverband");
            }
            w_.Close("Fuhrpark");
        }
    }

    void Cameras()
    {
        w_.Open("Kammerasammlung");
        w_.Int("cnt", c_.cameras);
        w_.EndStart();
        for (std::int64_t k = 0; k < c_.cameras; ++k) {
            w_.Open("Kammera");
            w_.Attr("name", "Blick " + Num(k + 1) + " " + std::string(kPlaces[static_cast<std::size_t>(k % kPlaces.size())]));
            w_.EndStart();
            Frame(rnd_.Uniform(-200000, 200000), rnd_.Uniform(-150000, 150000), Round(rnd_.Uniform(100, 5000), 1),
                  rnd_.Uniform(0, 6.28));
            w_.Close("Kammera");
        }
        w_.Close("Kammerasammlung");
    }

    void Timetable()
    {
        // At most 400 vehicles are listed; VehicleId_v is assigned the table TableId_v, from 1 to
        // the timetable count.
        std::int64_t vehicles = std::min<std::int64_t>(c_.trains, 400);
        w_.Open("TimeTable");
        w_.Int("TimeTableItems", c_.timetables);
        w_.Int("VehicleItems", vehicles);
        for (std::int64_t v = 0; v < vehicles; ++v) {
            w_.Int("VehicleId_" + Num(v), v + 1);
            w_.Int("TableId_" + Num(v), rnd_.Between(1, c_.timetables));
        }
        for (std::int64_t i = 0; i < c_.timetables; ++i) {
            w_.Int("TTId_" + Num(i), i + 1);
            w_.Attr("TTName_" + Num(i), "Fahrplan " + std::string(kPlaces[static_cast<std::size_t>(i % kPlaces.size())]));
            w_.Int("TTCount_" + Num(i), c_.entriesPerTable);
            // Times start at 6 * 3600 = 21600 seconds and grow by 30 to 900 each entry, so each
            // table runs forward in time.
            std::int64_t time = 6 * 3600;
            for (std::int64_t j = 0; j < c_.entriesPerTable; ++j) {
                std::string ij = Num(i) + "_" + Num(j);
                time += rnd_.Between(30, 900);
                w_.Int("TTTime_" + ij, time);
                // Each entry names the key id of a planned signal entry and a route number from 0
                // to kRoutes.
                w_.Int("TTSignal_" + ij, signals_[static_cast<std::size_t>(rnd_.Below(static_cast<std::int64_t>(signals_.size())))].keyId);
                w_.Int("TTEffect_" + ij, rnd_.Between(1, 3));
                w_.Int("TTRoute_" + ij, rnd_.Between(0, kRoutes));
            }
        }
        w_.EndEmpty();
    }
    // Timetable and the route list in Settings both use this count.
    static constexpr std::int64_t kRoutes = 12;

    void Settings()
    {
        w_.Open("Settings");
        w_.Dec("Plan2DZoom", 1.25, rnd_);
        w_.Int("Jahreszeit", 2);
        w_.Attr("Startzeit", "06:30");
        w_.EndEmpty();
        w_.Open("Options");
        w_.Int("RouteItems", kRoutes);
        for (std::int64_t i = 0; i < kRoutes; ++i) {
            w_.Int("RouteId_" + Num(i), i + 1);
            w_.Attr("RouteName_" + Num(i), "Route " + std::string(kPlaces[static_cast<std::size_t>(i % kPlaces.size())]));
        }
        w_.Int("Sichtweite", 2500);
        w_.EndEmpty();
        w_.Open("Weather");
        w_.Int("Typ", 3);
        w_.Dec("Wind", 4.5, rnd_);
        w_.EndStart();
        for (int k = 0; k < 6; ++k) {
            w_.Open("Local");
            w_.Dec("PosX", Round(rnd_.Uniform(-200000, 200000), 2), rnd_);
            w_.Dec("PosY", Round(rnd_.Uniform(-150000, 150000), 2), rnd_);
            w_.Int("Nebel", rnd_.Below(100));
            w_.EndEmpty();
        }
        w_.Close("Weather");
    }

    Counts c_;
    Random rnd_;
    Writer w_;
    // Indexed by system number minus one.
    std::array<std::vector<Track>, 4> tracks_;
    // Kept in order of system, then track, as PlanTracks adds them.
    std::vector<SignalPlan> signals_;
    // Every contact target that exists, from switches and signal entries alike; contacts of type 0
    // pick theirs from here.
    std::vector<std::int32_t> targets_;
    // The last key id and target handed out; 0 means none yet.
    std::int32_t lastKeyId_ = 0;
    std::int32_t lastTarget_ = 0;
    std::int64_t immoIdx_ = 0;
};

}  // namespace

std::string GenerateLayout(const GeneratorOptions& options)
{
    // the size grows linearly with the number of tracks: measure a small
    // layout, then scale
    constexpr std::int64_t kProbeTracks = 4000;
    // The sample reuses the seed, and its output is dropped once its size is known.
    std::size_t probe = Generator(CountsFor(kProbeTracks), options.seed).Run().size();
    double perTrack = static_cast<double>(probe) / kProbeTracks;
    // The count is cut to an integer. A sample of 8000000 bytes gives 2000 bytes per track, and a
    // 100 MB target of 104857600 bytes then asks for 52428 tracks. Small targets fall back on the
    // floor of 40 tracks in CountsFor.
    auto tracks = static_cast<std::int64_t>(static_cast<double>(options.targetBytes) / perTrack);
    std::string bytes = Generator(CountsFor(tracks), options.seed).Run();
    if (options.utf8) {
        bytes = Latin1ToUtf8(bytes);
        constexpr std::string_view kLatin1 = "ISO-8859-1";
        // The declaration is the first text of the output, so find lands there and only its
        // encoding name is changed.
        bytes.replace(bytes.find(kLatin1), kLatin1.size(), "UTF-8");
    }
    return bytes;
}

}  // namespace tavrik::bench
