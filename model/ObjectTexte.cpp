/*
 * Turns the numbers stored in a layout file into display names. Track systems and building
 * collections come from fixed tables, with a numbered fallback for other ids. Track styles come
 * from the "*.def" files of each system, collected into styles_ by InitGleisstile. When the
 * start-up flag gbNoGleisstile is set, they come from the built-in table instead. InitGleisstile
 * clears styles_ and reads systems 1 to 4 in order. A style id already held by the same or an
 * earlier system is reported, not stored. The catalogue is one lazily created object behind
 * ObjectTexte().
 */
#include "model/ObjectTexte.h"

#include "core/Files.h"
#include "core/FormatMsg.h"
#include "core/Ini.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Settings.h"

#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace tavrik {

namespace {

constexpr std::array<std::string_view, 4> kGleisSystemNames{
    "Gleise Eisenbahn", "Gleise Straßenbahn", "Straßen / Wege", "Wasser / Luft"};

constexpr std::array<std::string_view, 6> kImmoNames{
    "Gleis-Objekte Eisenbahn", "Gleis-Objekte U-Bahn/Straßenbahn", "Gleis-Objekte Straßen",
    "Immobilien", "Landschaftselemente", "Gleis-Objekte Wasser/Luft"};

struct BuiltInStyle {
    int system;
    std::int32_t id;
    std::string_view name;
};

// The simulator's standard track styles, for a resource folder without track-style files.
constexpr BuiltInStyle kBuiltInStyles[] = {
    {1, 4, "helles Gleis"},      {1, 5, "Dunkles Gleis"},      {1, 6, "Nur Schwellen"},
    {1, 16, "Stromschiene"},     {1, 19, "Zahnradbahn_1000mm"}, {1, 20, "Feldbahn_760mm"},
    {1, 21, "Schmalspur_600mm"}, {1, 24, "Tunnel1"},            {1, 25, "Tunnel2"},
    {1, 26, "Tunnel3"},          {1, 27, "Tunnel4"},            {1, 30, "helles Gleis1000"},
    {1, 32, "Transrapid"},       {2, 10, "Normal"},             {2, 11, "Normal2"},
    {2, 12, "Normal3"},          {2, 23, "Spur 1000mm"},        {2, 28, "Nur Schienen"},
    {2, 29, "Tunnel"},           {2, 33, "Schwebebahn"},        {3, 13, "Landstraße"},
    {3, 14, "Stadtstraße"},      {3, 22, "Feldweg"},            {3, 31, "Strassentunnel"},
    {4, 17, "Wasserweg"},        {4, 18, "Telegrafenleitung"},
};

// Ids 1..N pick names[id-1]. Any other id gives "<prefix> <id>", so GleisSystem(7) gives
// "Gleissystem 7".
template <std::size_t N>
std::string NameOrFallback(const std::array<std::string_view, N>& names, std::int16_t id, std::string_view prefix)
{
    if (id >= 1 && static_cast<std::size_t>(id) <= N) return std::string(names[static_cast<std::size_t>(id - 1)]);
    return FormatMsg("%1 %2", {prefix, id});
}

bool ValidSystem(std::int16_t system) noexcept { return system >= 1 && system <= 4; }

// A style id as the files must give it: a whole number of 16 bits in plain
// decimal digits, whatever the user's locale.
std::optional<std::int16_t> ParseStyleId(std::string_view text) noexcept
{
    // Text that is not a 32-bit whole number, or a number outside the 16-bit range such as
    // "40000", gives nullopt. The caller reports that as an invalid id.
    auto v = ParseStrictInt32(text);
    if (!v || *v < std::numeric_limits<std::int16_t>::min() || *v > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

const std::array<CDictionary, 4>& BuiltInDictionaries()
{
    // Built once, on the first call. Each entry goes into the dictionary of its system (index
    // system-1), in table order.
    static const std::array<CDictionary, 4> lists = [] {
        std::array<CDictionary, 4> d;
        for (const BuiltInStyle& s : kBuiltInStyles) d[static_cast<std::size_t>(s.system - 1)].Add(s.id, std::string(s.name));
        return d;
    }();
    return lists;
}

const CDictionary& EmptyDictionary()
{
    // Static, because GleisStilListe hands it out by reference.
    static const CDictionary empty;
    return empty;
}

CObjectTexte::ReportHandler& ReportHandlerSlot()
{
    // Stays empty until a ScopedReportHandler installs a handler.
    static CObjectTexte::ReportHandler handler;
    return handler;
}

std::unique_ptr<CObjectTexte>& ObjectTexteSlot()
{
    static std::unique_ptr<CObjectTexte> catalogue;
    return catalogue;
}

}  // namespace

std::string CObjectTexte::GleisSystem(std::int16_t id) const { return NameOrFallback(kGleisSystemNames, id, "Gleissystem"); }

std::string CObjectTexte::Immos(std::int16_t id) const { return NameOrFallback(kImmoNames, id, "Immos"); }

std::string CObjectTexte::FuhrPark(std::int16_t id) const { return FormatMsg("Fuhrpark %1", {id}); }

std::string CObjectTexte::SignalEffect(std::int16_t effect)
{
    switch (effect) {
    case 0: return {};
    case 1: return "Fahrt";
    case 2: return "Halt";
    case 3: return "Umschalten";
    default: return FormatMsg("Effekt %1", {effect});
    }
}

std::string CObjectTexte::KontaktGruppe(std::int32_t type)
{
    switch (type) {
    case 0: return "Signal / Weiche";
    case 1: return "Fahrzeug";
    case 256: return "Sound";
    case 512: return "Kamera";
    case 768: return "Immobilie";
    case 1024: return "DKW / EKW";
    default: return FormatMsg("Kontakt-Typ #%1", {type});
    }
}

// When ResolveNoCase finds no match, the path as composed is returned. Callers therefore always
// get a path, even for a missing folder.
std::filesystem::path CObjectTexte::StyleFolder(const std::string& resBase)
{
    std::filesystem::path folder = std::filesystem::path(resBase) / kStyleFolder;
    if (auto resolved = ResolveNoCase(folder)) return *resolved;
    return folder;
}

// When this flag is set, InitGleisstile returns before reading any file, so styles_ stays empty.
bool CObjectTexte::UsesBuiltInStyles() { return Startup().gbNoGleisstile; }

std::string CObjectTexte::BuiltInStyleName(int system, std::int32_t id)
{
    for (const BuiltInStyle& s : kBuiltInStyles)
        if (s.system == system && s.id == id) return std::string(s.name);
    return {};
}

std::string CObjectTexte::StyleNameIn(int system, std::int32_t id) const
{
    if (UsesBuiltInStyles()) return BuiltInStyleName(system, id);
    // System must be 1..4, because it indexes styles_ directly. GleisStil checks it with
    // ValidSystem or loops over 1..4.
    return styles_[static_cast<std::size_t>(system - 1)].names.Item(id);
}

std::string CObjectTexte::GleisStil(std::int16_t system, std::int16_t id) const
{
    if (id == -2) return "** Bewegliches Gleis in Gleisobjekt";
    if (id == -1) return "** Gleis ohne Gleisstil!";
    if (ValidSystem(system)) {
        std::string name = StyleNameIn(system, id);
        if (!name.empty()) return name;
    }
    // The own system did not know the id, or the system was invalid. The other systems are
    // searched in order 1..4, and the first one with the id wins. Example with the built-in list:
    // system 1, id 10 gives "Normal  <<Gleise Straßenbahn>>".
    for (std::int16_t other = 1; other <= 4; ++other) {
        if (other == system) continue;
        std::string name = StyleNameIn(other, id);
        if (!name.empty()) return FormatMsg("%1  <<%2>>", {name, GleisSystem(other)});
    }
    return FormatMsg("%1 %2", {"? Gleisstil Nr.", id});
}

const CDictionary& CObjectTexte::GleisStilListe(std::int16_t system) const
{
    if (!ValidSystem(system)) return EmptyDictionary();
    auto index = static_cast<std::size_t>(system - 1);
    return UsesBuiltInStyles() ? BuiltInDictionaries()[index] : styles_[index].names;
}

bool CObjectTexte::InitGleisstile()
{
    // Cleared first, so a second call starts from empty lists even when it returns early.
    for (SystemStyles& s : styles_) {
        s.names.Clear();
        s.files.Clear();
    }
    const StartupEnvironment& env = Startup();
    if (env.gbNoResBase || env.gbNoGleisstile) return true;

    std::filesystem::path base = StyleFolder(env.gtResBase);
    CGleisStilReport report;
    bool ok = true;
    // Collect is evaluated before "&& ok", so every system is still read after an earlier one
    // failed. Systems go in ascending order, which the duplicate check in CollectGleisstiele
    // relies on.
    for (int system = 1; system <= 4; ++system) ok = CollectGleisstiele(base, system, report) && ok;

    if (report.Duplicates()) {
        report.SetDir((base / "").string());
        // The handler is copied, so it stays alive while it runs, even if it replaces the slot's
        // content.
        if (ReportHandler show = ReportHandlerSlot())
            show(report);
        else
            MsgInfo(report.ClipboardText());
    }
    return ok;
}

bool CObjectTexte::CollectGleisstiele(const std::filesystem::path& base, int system, CGleisStilReport& report)
{
    const auto index = static_cast<std::size_t>(system - 1);
    const std::filesystem::path wanted = base / kCategoryFolders[index];
    auto folder = ResolveNoCase(wanted);
    std::error_code ec;
    // The error_code overload keeps a failing status query from throwing; such a folder counts as
    // absent.
    const bool present = folder && std::filesystem::is_directory(*folder, ec);
    if (!present && !AskYesNo(FormatMsg("Kann das Gleisstil-Verzeichnis %1 nicht finden!%m"
                                        "Möchten Sie trotzdem mit Tavrik weitermachen?",
                                        {wanted.string()})))
        return false;
    // Reached when the folder exists or the user chose to go on. In the second case the system
    // keeps an empty list.
    SystemStyles& own = styles_[index];
    own.names.Clear();
    own.files.Clear();
    if (!present) return true;

    // Holds the file being read, so the error message names it; before the first file it names the
    // folder.
    std::filesystem::path inHand = *folder;
    try {
        // name order without regard to case, so that the same files give the
        // same winner of a duplicate id on every machine
        for (const std::filesystem::path& path : ListDirectory(*folder, "*.def")) {
            inHand = path;
            // The folder name as found on disk plus the file name, for example "GLEISE/x.def".
            // Only the report uses it.
            const std::string rel = (folder->filename() / path.filename()).string();
            const std::string name = GetIniValue("GLEIS_STIL", "NAME", path);
            const std::string idText = GetIniValue("GLEIS_STIL", "ID_CODE", path);
            const auto id = ParseStyleId(idText);
            if (!id) {
                report.RegisterInvalidID(idText, name, rel);
                continue;
            }
            bool known = false;
            // Checks the earlier systems and this one, so ids are unique across all systems and
            // the first file read keeps its id. Example: id 5 in GLEISE, then again in Strassen.
            // The Strassen file is registered against the GLEISE name and file and is not stored.
            for (std::size_t t = 0; t <= index; ++t) {
                const SystemStyles& other = styles_[t];
                if (!other.names.Exists(*id)) continue;
                report.Register(*id, other.names.Item(*id), other.files.Item(*id), name, rel);
                known = true;
            }
            if (known) continue;
            own.names.Add(*id, name);
            own.files.Add(*id, rel);
        }
    } catch (const std::exception& e) {
        // Styles added before the failing file stay in the lists.
        ReportError("CObjectTexte.CollectGleisstiele", e,
                    FormatMsg("Fehler beim Lesen der *.def-Dateien in %1", {inHand.string()}));
        return false;
    }
    return true;
}

// Hands the slot to ScopedSlot, which puts back the replaced handler when the object ends.
CObjectTexte::ScopedReportHandler::ScopedReportHandler(ReportHandler handler)
    : ScopedSlot(ReportHandlerSlot(), std::move(handler))
{
}

CObjectTexte& ObjectTexte()
{
    auto& slot = ObjectTexteSlot();
    // Created with empty style lists. Nothing here reads the files; that needs InitGleisstile.
    if (!slot) slot = std::make_unique<CObjectTexte>();
    return *slot;
}

// The next ObjectTexte() call creates a fresh, empty catalogue.
void ResetObjectTexte() { ObjectTexteSlot().reset(); }

}  // namespace tavrik
