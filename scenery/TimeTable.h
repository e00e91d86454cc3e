#pragma once
// "TimeTable": the layout's timetables and the assignment of trains to them.
//
// The simulator stores them as flat, indexed attributes of this one element:
//   TimeTableItems, VehicleItems
//   VehicleId_<v>, TableId_<v>                      per assignment v
//   TTId_<i>, TTName_<i>, TTCount_<i>               per timetable i
//   TTTime_<i>_<j>, TTSignal_<i>_<j>,
//   TTEffect_<i>_<j>, TTRoute_<i>_<j>               per entry j of timetable i
//
// The attributes are the stored truth and are kept exactly as read, so an
// untouched timetable goes back unchanged. On demand they are read into
// tables (ScanAttributes) for the listing. Removing trains or signals and
// renumbering key ids change the tables and regenerate the whole attribute
// set from them, in the order above; attributes the program does not know are
// then dropped, since their indices would no longer match.
//
// Every operation reads and checks all attributes before it changes anything:
// a missing or malformed value fails it with a TavrikError (conversion or
// range), and the attributes and the tables stay as they were.

#include "core/GrowableArray.h"
#include "model/Node.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrik {

class CNodeTimeTable final : public Node {
public:
    // One train assignment.
    struct FpZug {
        std::int32_t VehicleId = 0;  // the train's "ZugID"
        std::int32_t TableId = 0;    // the TTId of the timetable it follows
    };
    // One timetable entry.
    struct FpAction {
        std::int32_t TTTime = 0;    // seconds of the day
        std::int32_t TTSignal = 0;  // key id of the signal
        std::int16_t TTEffect = 0;  // 1 "Fahrt", 2 "Halt", 3 "Umschalten"
        std::int16_t TTRoute = 0;   // route id
    };
    struct FpTable {
        std::int16_t TTId = 0;
        std::string TTName;
        std::vector<FpAction> Entries;  // the count is the vector's size
    };

    // --- node protocol ---
    // Registers as the document's timetable before the attributes are read.
    bool ParseAttributes(const XmlIn& element) override;
    // Marks the document as version "4" or later.
    bool CheckNode() override;

    // The stored text of an attribute; "" when the element has none.
    std::string AttrVal(std::string_view name) const;

    // Reads the attributes into the tables (needed before the readers).
    void ScanAttributes();

    // Readers; a position outside the counts is error 9.
    std::int16_t FahrplanCount() const;
    std::int16_t FahrplanId(std::int32_t i) const;
    const std::string& FahrplanName(std::int32_t i) const;
    // The train ids assigned to a timetable id, in table order, repeats kept.
    std::vector<std::int32_t> FahrplanZuege(std::int32_t ttId) const;
    std::int16_t FpActionEntries(std::int32_t i) const;
    std::int32_t FpActionTime(std::int32_t i, std::int32_t j) const;
    std::int32_t FpActionSigNo(std::int32_t i, std::int32_t j) const;
    std::int16_t FpActionSigEffect(std::int32_t i, std::int32_t j) const;
    std::int16_t FpActionRoute(std::int32_t i, std::int32_t j) const;
    std::int16_t VehicleCount() const;

    // Sorts the entries of every timetable by time, stably, in the tables
    // only; the file keeps its order.
    void SortFps();

    // Removes every assignment of a train; regenerates the attributes when one
    // was removed.
    void RemoveZug(std::int32_t plZugId);
    // RemoveZug for every train id of the list, in one pass.
    void RemoveZuege(const CArrayOfLong& zugIds);
    // Removes every entry whose key id is in the list; regenerates the
    // attributes when one was removed.
    void RemoveSignals(const CArrayOfLong& keyIds);
    // The list holds old key ids in the order of their new numbers: an entry
    // whose key id stands at position p gets key id p + 1. Regenerates the
    // attributes when at least one entry's key id was in the list.
    void RenumSignals(const CArrayOfLong& renumList);

private:
    struct Tables {
        std::vector<FpZug> zuege;
        std::vector<FpTable> tables;
        std::unordered_map<std::int32_t, std::vector<std::int32_t>> zuegeByTable;
        void IndexZuege();
    };

    Tables Scan() const;
    // The regenerated attribute set of the tables; replaces the stored one
    // only when it is complete.
    void WriteAttributes(Tables& tables);
    const FpTable& Table(std::int32_t i) const;
    const FpAction& Entry(std::int32_t i, std::int32_t j) const;

    Tables tables_;
};

}  // namespace tavrik
