/*
 * Sends messages to the message service and load-log entries to the log service. It also builds
 * the central error report and writes exceptions dropped on clean-up paths to the standard error
 * stream.
 */
#include "core/Messages.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Services.h"

#include <exception>
#include <iostream>

namespace tavrik {

void MsgError(const std::string& msg) { Services().messages->Critical(msg); }
void MsgInfo(const std::string& msg) { Services().messages->Information(msg); }
bool AskYesNo(const std::string& msg) { return Services().messages->Question(msg); }

std::string KeepChangesWayOut()
{
    return "Mit »" + std::string(kSaveLayoutAsEntry) + "« behalten Sie Ihre Änderungen unter einem anderen Namen.";
}

void MsgNoResDir()
{
    MsgError(FormatMsg("Da Tavrik das Vantrel Resourcen-Verzeichnist nicht finden konnte,%n"
                       "wird diese Funktion nicht ausgeführt!"));
}

void LogError(const std::string& msg) { Services().loadLog->ErrLog(msg, true); }
void LogHint(const std::string& msg) { Services().loadLog->ErrLog(msg, false); }

std::string ErrorReportText(std::string_view procName, int number, std::string_view description,
                            const std::optional<std::string>& msg)
{
    // Example: procedure "Load", number 7, description "x" and no message give the default
    // sentence, a blank line, "Prozedur: Load", a blank line and "Fehler 7: x", each line break
    // written as CR LF.
    std::string text = msg ? *msg : std::string("Es ist ein Fehler aufgetreten!");
    text += "\r\n\r\nProzedur: ";
    text += procName;
    text += "\r\n\r\nFehler ";
    text += std::to_string(number);
    text += ": ";
    text += description;
    return text;
}

void ReportError(std::string_view procName, int number, std::string_view description,
                 const std::optional<std::string>& msg)
{
    MsgError(ErrorReportText(procName, number, description, msg));
}

void ReportError(std::string_view procName, const std::exception& e, const std::optional<std::string>& msg)
{
    ReportError(procName, ErrorNumberOf(e), ErrorDescriptionOf(e), msg);
}

void NoteDroppedError(std::string_view where) noexcept
{
    // The outer handler catches a failure of the string building or of the stream itself, which is
    // how the noexcept promise is kept.
    try {
        std::string what = "unbekannter Fehler";
        try {
            // Rethrowing the handled exception is the only way to learn its type. Outside a
            // handler current_exception is null and "unbekannter Fehler" stays.
            if (auto current = std::current_exception()) std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what = "Fehler " + std::to_string(ErrorNumberOf(e)) + ": " + ErrorDescriptionOf(e);
        } catch (...) {  // not a standard exception: "unbekannter Fehler" stands
        }
        std::cerr << where << ": verworfen beim Aufräumen: " << what << '\n';
    } catch (...) {
        // the diagnostic stream itself failed: there is nowhere left to tell
    }
}

}  // namespace tavrik
