/*
 * Maps reported top-level sections onto eleven slots and hands out one German note per slot that
 * was not found, in slot order, each note once.
 */
#include "model/Chapters.h"

#include "core/FormatMsg.h"
#include "model/ObjectTexte.h"

namespace tavrik {

void CChapters::FoundChapter(std::string_view chapter, std::int32_t id)
{
    if (chapter == "Gleissystem") {
        // Each id has its own slot: "Gleissystem" 3 sets slot 2. Ids outside 1..4 are ignored.
        if (id >= 1 && id <= 4) found_[static_cast<std::size_t>(id - 1)] = true;
    } else if (chapter == "Fuhrpark") {
        if (id == 1) found_[4] = true;
    } else if (chapter == "Gebaeudesammlung") {
        // Ids 1..5 fill slots 5..9; id 2 sets slot 6.
        if (id >= 1 && id <= 5) found_[static_cast<std::size_t>(5 + id - 1)] = true;
    } else if (chapter == "Kammerasammlung") {
        found_[10] = true;
    }
}

std::string CChapters::NextMissing()
{
    // The first call freezes the findings. Later FoundChapter calls still change found_ but no
    // longer affect the notes.
    if (!takenOver_) {
        reported_ = found_;
        takenOver_ = true;
    }
    static constexpr const char* kMissing = "Der Abschnitt \"%1\" fehlt vollständig";
    for (std::size_t i = 0; i < kCount; ++i) {
        if (reported_[i]) continue;
        reported_[i] = true;
        if (i < 4) return FormatMsg(kMissing, {ObjectTexte().GleisSystem(static_cast<std::int16_t>(i + 1))});
        if (i == 4) return FormatMsg(kMissing, {"Fuhrpark"});
        // Slots 5..9 give building-collection numbers 1..5; slot 6 asks for Immos(2).
        if (i < 10) return FormatMsg(kMissing, {ObjectTexte().Immos(static_cast<std::int16_t>(i - 4))});
        return "Der Abschnitt mit den Kameras fehlt.";
    }
    return {};
}

}  // namespace tavrik
