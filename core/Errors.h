#pragma once
// Run-time errors of the program. They carry the error numbers that the
// messages show to the user ("Fehler 457: ..."), so that a report reads the
// same whatever part of the program raised it.

#include <stdexcept>
#include <string>
#include <system_error>

namespace tavrik {

namespace err {
inline constexpr int InvalidCall = 5;        // missing key, bad argument
inline constexpr int Overflow = 6;           // value outside the range of its field
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;      // no number, wrong node class
inline constexpr int FileNotFound = 53;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;
inline constexpr int DuplicateKey = 457;
inline constexpr int Internal = 51;

// The German standard description of an error number.
std::string Description(int number);
}  // namespace err

class TavrikError : public std::runtime_error {
public:
    TavrikError(int number, std::string description);
    explicit TavrikError(int number);  // with the standard description

    int Number() const noexcept { return number_; }
    const std::string& Description() const noexcept { return description_; }

private:
    int number_;
    std::string description_;
};

// Error number and description of any exception, for the central error report.
// A system error (of the file system too) is described in German words.
int ErrorNumberOf(const std::exception& e) noexcept;
std::string ErrorDescriptionOf(const std::exception& e);

// The cause the system gave for the call that failed last (errno); an
// input/output error when it gave none.
std::error_code LastSystemError() noexcept;

// The system's cause of a failed file operation in German words, for the
// parentheses of a message ("… kann nicht angelegt werden (Datenträger
// voll)."): never the system's English text; a cause without words of its
// own is named by its number.
std::string CauseText(const std::error_code& ec);

}  // namespace tavrik
