#pragma once
// Small layouts for the track-style and electrification tools, shared by the
// tests of the window core and of the dialogs.
#include "core/Containers.h"
#include "layoutcore/FormAnlageCore.h"
#include "model/XmlIO.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavrik::test {

using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

// (key, count) of a counter in its order.
inline Pairs Contents(const CEntryCounter& counter)
{
    Pairs out;
    for (std::int32_t pos = 1; pos <= counter.Count(); ++pos) out.emplace_back(counter.Key(pos), counter.Counter(pos));
    return out;
}

inline std::string Track(int id, const std::string& attributes)
{
    return "<Gleis GleisID=\"" + std::to_string(id) + "\"" + attributes + "/>";
}

inline std::string System(int id, const std::string& tracks)
{
    return "<Gleissystem GleissystemID=\"" + std::to_string(id) + "\">" + tracks + "</Gleissystem>";
}

inline std::string Saved(const FormAnlageCore& core)
{
    std::string bytes;
    if (!WriteAnlage(*core.AnlageDoc(), bytes)) return "<FAILED>";
    return bytes;
}

// Track system 1: tracks 1-3 unstyled, 4 and 5 of style 12, 6 a moving track
// of a track object (-2), all selected, and 7 of style 12 not selected.
// Track system 2: track 1 of style 12, selected. Track system 7 (no
// category of the tools): track 1 of style 12, selected. `unstyled` is what
// the unstyled tracks carry after their "data".
inline std::string StyleLayout(const std::string& unstyled = "")
{
    return "<Anlage>" +
           System(1, Track(1, " data=\"0\"" + unstyled) + Track(2, " data=\"0\"" + unstyled) +
                         Track(3, " data=\"0\"" + unstyled) + Track(4, " stil=\"12\" data=\"0\"") +
                         Track(5, " data=\"0\" stil=\"12\"") + Track(6, " stil=\"-2\"") + Track(7, " stil=\"12\"")) +
           System(2, Track(1, " stil=\"12\"")) + System(7, Track(1, " stil=\"12\"")) + "</Anlage>";
}

// Track system 1: five tracks of style 12 (1 and 2 electrified, 3 with other
// bits only, 4 with data 0, 5 without "data"), an unstyled track 6
// electrified, track 7 of style 20000 electrified and track 8 of style 20000
// not; track 9 of style 12, not selected. Track system 2: track 1 of style 12,
// selected. `d1` ... `d5` are the data attributes of tracks 1 to 5 (track 5's
// after its style).
inline std::string ElektroLayout(const std::string& d1 = " data=\"1\"", const std::string& d2 = " data=\"1\"",
                                 const std::string& d3 = " data=\"6\"", const std::string& d4 = " data=\"0\"",
                                 const std::string& d5 = "")
{
    return "<Anlage>" +
           System(1, Track(1, d1 + " stil=\"12\"") + Track(2, " stil=\"12\"" + d2) + Track(3, " stil=\"12\"" + d3) +
                         Track(4, " stil=\"12\"" + d4) + Track(5, " stil=\"12\"" + d5) + Track(6, " data=\"1\"") +
                         Track(7, " stil=\"20000\" data=\"1\"") + Track(8, " stil=\"20000\" data=\"0\"") +
                         Track(9, " stil=\"12\" data=\"0\"")) +
           System(2, Track(1, " stil=\"12\" data=\"0\"")) + "</Anlage>";
}

}  // namespace tavrik::test
