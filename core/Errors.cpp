/*
 * Maps error numbers and exceptions to the numbers and German texts of the central error report.
 * TavrikError carries a number and a description, taken from Description when only the number is
 * given. ErrorNumberOf and ErrorDescriptionOf classify any other exception by its dynamic type,
 * and CauseText puts a system error code into German words for file messages.
 */
#include "core/Errors.h"

#include <cerrno>
#include <filesystem>
#include <new>

namespace tavrik {

std::string err::Description(int number)
{
    switch (number) {
    case InvalidCall: return "Ungültiger Prozeduraufruf oder ungültiges Argument";
    case Overflow: return "Überlauf";
    case OutOfMemory: return "Nicht genügend Speicher";
    case SubscriptOutOfRange: return "Index außerhalb des gültigen Bereichs";
    case TypeMismatch: return "Typen unverträglich";
    case FileNotFound: return "Datei nicht gefunden";
    case FileAlreadyOpen: return "Datei bereits geöffnet";
    case DiskFull: return "Datenträger voll";
    case PermissionDenied: return "Zugriff verweigert";
    case PathFileAccess: return "Fehler beim Zugriff auf Pfad/Datei";
    case PathNotFound: return "Pfad nicht gefunden";
    case ObjectNotSet: return "Objektvariable nicht festgelegt";
    case DuplicateKey: return "Dieser Schlüssel ist bereits einem Element dieser Auflistung zugeordnet";
    case Internal: return "Interner Fehler";
    // Every number without a case of its own, whatever its value, gets this generic text.
    default: return "Anwendungs- oder objektdefinierter Fehler";
    }
}

TavrikError::TavrikError(int number, std::string description)
    : std::runtime_error(description), number_(number), description_(std::move(description))
{
}

TavrikError::TavrikError(int number) : TavrikError(number, err::Description(number)) {}

int ErrorNumberOf(const std::exception& e) noexcept
{
    if (auto* t = dynamic_cast<const TavrikError*>(&e)) return t->Number();
    // Allocation failures and range errors get their own numbers. Every other exception, system
    // and file-system errors included, is reported as Internal (51).
    if (dynamic_cast<const std::bad_alloc*>(&e)) return err::OutOfMemory;
    if (dynamic_cast<const std::out_of_range*>(&e)) return err::SubscriptOutOfRange;
    return err::Internal;
}

std::string ErrorDescriptionOf(const std::exception& e)
{
    if (auto* t = dynamic_cast<const TavrikError*>(&e)) return t->Description();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return err::Description(err::OutOfMemory);
    // filesystem_error derives from system_error, so it must be tested first, or its path would
    // never be shown. Without a first path it falls through to the general system text.
    if (auto* f = dynamic_cast<const std::filesystem::filesystem_error*>(&e); f && !f->path1().empty())
        return "Fehler beim Zugriff auf " + f->path1().string() + " (" + CauseText(f->code()) + ").";
    if (auto* s = dynamic_cast<const std::system_error*>(&e))
        return "Ein Aufruf des Systems ist fehlgeschlagen (" + CauseText(s->code()) + ").";
    // Any other exception keeps its own what() text.
    return e.what();
}

// An errno of 0 is replaced by EIO, so the returned code never reads as success.
std::error_code LastSystemError() noexcept { return {errno ? errno : EIO, std::generic_category()}; }

std::string CauseText(const std::error_code& ec)
{
    struct Words {
        std::errc cause;
        const char* text;
    };
    // The causes that occur with files, in the words of a German system.
    static constexpr Words kWords[] = {
        {std::errc::file_exists, "ein Eintrag dieses Namens ist schon vorhanden"},
        {std::errc::no_such_file_or_directory, "Datei oder Ordner nicht vorhanden"},
        {std::errc::permission_denied, "Zugriff verweigert"},
        {std::errc::operation_not_permitted, "Vorgang nicht erlaubt"},
        {std::errc::read_only_file_system, "Datenträger schreibgeschützt"},
        {std::errc::no_space_on_device, "Datenträger voll"},
        {std::errc::file_too_large, "Datei zu groß"},
        {std::errc::value_too_large, "Datei zu groß"},
        {std::errc::filename_too_long, "Dateiname zu lang"},
        {std::errc::is_a_directory, "ein Ordner, keine Datei"},
        {std::errc::too_many_symbolic_link_levels, "eine Verknüpfung, keine Datei"},
        {std::errc::too_many_links, "zu viele Verweise auf die Datei"},
        {std::errc::not_a_directory, "ein Teil des Pfads ist kein Ordner"},
        {std::errc::directory_not_empty, "Ordner nicht leer"},
        {std::errc::device_or_resource_busy, "von einem anderen Programm belegt"},
        {std::errc::text_file_busy, "von einem anderen Programm belegt"},
        {std::errc::cross_device_link, "auf einem anderen Datenträger"},
        {std::errc::invalid_argument, "vom Dateisystem nicht angenommen"},
        {std::errc::io_error, "Lese- oder Schreibfehler des Datenträgers"},
        {std::errc::too_many_files_open, "zu viele Dateien geöffnet"},
        {std::errc::too_many_files_open_in_system, "zu viele Dateien geöffnet"},
        {std::errc::interrupted, "vom Betriebssystem unterbrochen"},
        {std::errc::resource_unavailable_try_again, "vorübergehend nicht verfügbar"},
        {std::errc::operation_would_block, "vorübergehend nicht verfügbar"},
        {std::errc::no_lock_available, "keine Sperre verfügbar"},
        {std::errc::operation_not_supported, "vom Dateisystem nicht unterstützt"},
        {std::errc::not_supported, "vom Dateisystem nicht unterstützt"},
        {std::errc::function_not_supported, "vom Dateisystem nicht unterstützt"},
        {std::errc::bad_file_descriptor, "Datei nicht geöffnet"},
        {std::errc::not_enough_memory, "nicht genügend Speicher"},
        {std::errc::no_such_device, "Gerät nicht vorhanden"},
        {std::errc::no_such_device_or_address, "Gerät nicht vorhanden"},
        {std::errc::timed_out, "Zeitüberschreitung"},
    };
    // Comparing a code with an errc goes through the code's category, so a code of another
    // category that maps to the same condition matches too. The first matching entry wins.
    for (const Words& w : kWords)
        if (ec == w.cause) return w.text;
#ifdef EDQUOT
    // EDQUOT and ESTALE have no errc names and are not defined on every platform, so they are
    // checked only where the macro exists.
    if (ec == std::error_condition(EDQUOT, std::generic_category())) return "Speicherkontingent erschöpft";
#endif
#ifdef ESTALE
    if (ec == std::error_condition(ESTALE, std::generic_category())) return "Datei auf dem Netzlaufwerk nicht mehr gültig";
#endif
    // Names the raw value of the code, whatever its category.
    return "Fehler " + std::to_string(ec.value()) + " des Systems";
}

}  // namespace tavrik
