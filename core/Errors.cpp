#include "core/Errors.h"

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
    if (dynamic_cast<const std::bad_alloc*>(&e)) return err::OutOfMemory;
    if (dynamic_cast<const std::out_of_range*>(&e)) return err::SubscriptOutOfRange;
    return err::Internal;
}

std::string ErrorDescriptionOf(const std::exception& e)
{
    if (auto* t = dynamic_cast<const TavrikError*>(&e)) return t->Description();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return err::Description(err::OutOfMemory);
    return e.what();
}

}  // namespace tavrik
