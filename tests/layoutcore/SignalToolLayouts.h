#pragma once
// Small layouts for the signal and contact deletion tools, shared by the
// tests of the window core and of the dialogs.
#include "tests/layoutcore/EraserFixture.h"

#include <string>

namespace tavrik::test {

// A timetable of one train whose entries switch these signals (key ids), in
// order.
inline std::string SignalTimetable(const std::vector<int>& signale)
{
    std::string tt = R"(<TimeTable TimeTableItems="1" VehicleItems="0" TTId_0="1" TTName_0="T" TTCount_0=")" +
                     std::to_string(signale.size()) + "\"";
    for (std::size_t j = 0; j < signale.size(); ++j) {
        const std::string at = "_0_" + std::to_string(j) + "=\"";
        tt += " TTTime" + at + std::to_string(10 * (j + 1)) + "\" TTSignal" + at + std::to_string(signale[j]) +
              "\" TTEffect" + at + "1\" TTRoute" + at + "0\"";
    }
    return tt + "/>";
}

// Track system 1:
//   track 1 (selected)  "A" key 3 target 20, "A" key 4, an unnamed entry with key 0
//   track 2 (selected)  "A" key 5, a sound contact, "Ks" key 8
//   track 3             "A" key 6, the group-0 contact switching target 20
//   track 4             signal data 3 (the first "A")
//   track 5             signal data 6 (the unselected "A")
// The timetable switches 3, 0 (no signal), 6 and 4; `timetable` replaces it.
inline std::string SignalLayout(const std::string& timetable = SignalTimetable({3, 0, 6, 4}))
{
    return "<Anlage>" +
           System(1, Gleis(1, Meldung("A", 3, 20) + Meldung("A", 4, -1) + Meldung("", 0, -1)) +
                         Gleis(2, Meldung("A", 5, -1) + Kontakt(256, -1) + Meldung("Ks", 8, -1)) +
                         Gleis(3, Meldung("A", 6, -1) + Kontakt(0, 20)) + Gleis(4, {}, "SignalData=\"3\"") +
                         Gleis(5, {}, "SignalData=\"6\"")) +
           timetable + "</Anlage>";
}

// Track system 1:
//   track 1 (selected)  vehicle contacts of types 2 and 5, type 300, a signal contact
//   track 2 (selected)  vehicle contact of type 7, a sound contact
//   track 3             vehicle contact of type 2, type 300
//   track 4 (selected)  none
inline std::string KontaktLayout()
{
    return "<Anlage>" +
           System(1, Gleis(1, Kontakt(2, -1) + Kontakt(5, -1) + Kontakt(300, -1) + Kontakt(0, 7)) +
                         Gleis(2, Kontakt(7, -1) + Kontakt(256, -1)) + Gleis(3, Kontakt(2, -1) + Kontakt(300, -1)) +
                         Gleis(4)) +
           "</Anlage>";
}

}  // namespace tavrik::test
