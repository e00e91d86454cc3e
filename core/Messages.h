#pragma once
// Message boxes, load-log entries and the central error report.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

inline constexpr std::string_view kProgramTitle = "Tavrik";

// The layout window's entry that saves the layout under a new name, as its
// menu shows it. Messages that send the user there name it with these very
// words, so that the user finds it.
inline constexpr std::string_view kSaveLayoutAsEntry = "Anlage speichern unter...";
// How the user keeps the window's work when a save or a grow is refused:
// "Mit »Anlage speichern unter...« behalten Sie Ihre Änderungen unter einem
// anderen Namen."
std::string KeepChangesWayOut();

void MsgError(const std::string& msg);
void MsgInfo(const std::string& msg);
bool AskYesNo(const std::string& msg);
// "Da Tavrik das Vantrel Resourcen-Verzeichnist nicht finden konnte, ..."
void MsgNoResDir();

// Load-log entries of the layout being opened.
void LogError(const std::string& msg);
void LogHint(const std::string& msg);

// The central error report: shows the failure being handled in a critical box.
//   <msg or "Es ist ein Fehler aufgetreten!">
//
//   Prozedur: <procName>
//
//   Fehler <number>: <description>
std::string ErrorReportText(std::string_view procName, int number, std::string_view description,
                            const std::optional<std::string>& msg = std::nullopt);
void ReportError(std::string_view procName, int number, std::string_view description,
                 const std::optional<std::string>& msg = std::nullopt);
void ReportError(std::string_view procName, const std::exception& e,
                 const std::optional<std::string>& msg = std::nullopt);

// For a clean-up path that must not throw (a destructor, a rollback while
// another error is on its way): writes the exception being handled, with
// `where`, to the diagnostic output instead of dropping it without a trace.
// Call it only inside a catch handler; it never throws.
void NoteDroppedError(std::string_view where) noexcept;

}  // namespace tavrik
