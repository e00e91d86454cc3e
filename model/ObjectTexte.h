#pragma once
// The catalogue of display names: track systems, building collections,
// vehicle pools, signal effects, contact groups and track styles. The layout
// file stores all of these as numbers; messages, the load log, the status line
// and the dialogs show these names.
//
// Track-style names come from the simulator's track-style files ("*.def" in
// the four category folders below "Gleisstile" in the resource folder), read
// once at start-up by InitGleisstile. When the resource folder has no
// "Gleisstile" folder, a built-in list of the simulator's standard styles
// serves instead.

#include "core/Containers.h"
#include "core/ScopedSlot.h"
#include "model/GleisStilReport.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tavrik {

class CObjectTexte {
public:
    // Shows the problem report of InitGleisstile modally; installed by the
    // application (the report window with the main window as owner).
    using ReportHandler = std::function<void(const CGleisStilReport&)>;

    // The category folders of track systems 1 to 4 below "Gleisstile".
    static constexpr std::array<std::string_view, 4> kCategoryFolders{"GLEISE", "Schienen", "Strassen", "Sonstiges"};
    static constexpr std::string_view kStyleFolder = "Gleisstile";

    // "Gleise Eisenbahn" ... "Wasser / Luft" for 1 to 4, else "Gleissystem <id>".
    std::string GleisSystem(std::int16_t id) const;
    // "Gleis-Objekte Eisenbahn" ... "Gleis-Objekte Wasser/Luft" for 1 to 6,
    // else "Immos <id>".
    std::string Immos(std::int16_t id) const;
    // "Fuhrpark <id>".
    std::string FuhrPark(std::int16_t id) const;

    // Reads the track-style files of the four category folders. True at once,
    // without reading, when start-up found no resource folder or no
    // "Gleisstile" folder in it. False when the user declined to go on
    // without a category folder or a folder could not be read; the program
    // then ends. Problems with single files are collected and shown through
    // the report handler afterwards.
    bool InitGleisstile();

    // The display name of a track style of a track system. Never empty: a
    // style known only in another system is named with that system, an
    // unknown one as "? Gleisstil Nr. <id>".
    std::string GleisStil(std::int16_t system, std::int16_t id) const;
    // All styles of one track system, id to name, in the order read. The
    // built-in list when the resource folder has no "Gleisstile" folder; an
    // empty list for a system outside 1..4 or before the files were read.
    const CDictionary& GleisStilListe(std::int16_t system) const;

    // "" for 0, "Fahrt", "Halt", "Umschalten" for 1 to 3, else "Effekt <n>".
    static std::string SignalEffect(std::int16_t effect);
    // The display name of a contact group ("Signal / Weiche", "Fahrzeug", ...).
    static std::string KontaktGruppe(std::int32_t type);

    // The track-style folder below a resource folder: "Gleisstile", found
    // without regard to case.
    static std::filesystem::path StyleFolder(const std::string& resBase);

    // Installs a handler for the lifetime of the object and puts back the one
    // it replaced. Without one the report goes to an information box.
    class ScopedReportHandler : ScopedSlot<ReportHandler> {
    public:
        explicit ScopedReportHandler(ReportHandler handler);
    };

private:
    struct SystemStyles {
        CDictionary names;  // id -> display name
        CDictionary files;  // id -> file relative to the track-style folder, for the report
    };

    bool CollectGleisstiele(const std::filesystem::path& base, int system, CGleisStilReport& report);
    // The name a system's style has in the built-in list, "" when it has none.
    static std::string BuiltInStyleName(int system, std::int32_t id);
    // Whether the built-in list serves in place of the track-style files.
    static bool UsesBuiltInStyles();
    // Name of the style in one system, "" when the system does not know it.
    std::string StyleNameIn(int system, std::int32_t id) const;

    std::array<SystemStyles, 4> styles_;
};

// The process-wide catalogue, created on first use.
CObjectTexte& ObjectTexte();
// Drops the process-wide catalogue (tests).
void ResetObjectTexte();

}  // namespace tavrik
