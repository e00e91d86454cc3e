#include "layoutcore/files/SaveLock.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/HelperFileNames.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <process.h>
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace tavrik {

namespace fs = std::filesystem;

namespace {

long OwnPid()
{
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(::getpid());
#endif
}

std::string HostName()
{
#ifdef _WIN32
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    if (GetComputerNameA(name, &size)) return std::string(name, size);
    return "?";
#else
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "?";
    return name;
#endif
}

bool ProcessAlive(long pid)
{
#ifdef _WIN32
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
#else
    if (pid <= 0) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}

// "<process id> <computer>" of this process.
std::string Holder() { return std::to_string(OwnPid()) + " " + HostName(); }

// What a lock file says of its holder.
struct HolderText {
    long pid = 0;
    std::string computer;  // "" unless the text is whole: "<pid> <computer>" and the line break
    std::string shown;  // for the message: the first line, printable, short
};

// Read through the lock's own handle.
HolderText HolderOf(const OwnFile& lock)
{
    std::string text;
    lock.ReadAll(text, 4096);
    HolderText h;
    const std::size_t eol = text.find('\n');
    std::string_view line = std::string_view(text).substr(0, eol);
    if (line.ends_with('\r')) line.remove_suffix(1);
    for (const char c : line.substr(0, 120))
        h.shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    const std::size_t space = line.find(' ');
    if (eol == std::string_view::npos || space == std::string_view::npos) return h;
    const auto r = std::from_chars(line.data(), line.data() + space, h.pid);
    if (r.ec != std::errc{} || r.ptr != line.data() + space || h.pid <= 0) return h;
    h.computer = line.substr(space + 1);
    return h;
}

bool LocksUnsupported(const std::error_code& ec)
{
    return ec == std::errc::no_lock_available || ec == std::errc::operation_not_supported ||
           ec == std::errc::function_not_supported || ec == std::errc::invalid_argument;
}

[[noreturn]] void ThrowBusy(const fs::path& file, const HolderText& holder, bool otherComputer)
{
    const std::string who = holder.shown.empty() ? std::string() : ", " + holder.shown;
    throw Refusal(FormatMsg("Die Anlage wird gerade von einem anderen Programm gespeichert (Sperrdatei %1%2).%m%3%n%4",
                            {file.string(), who,
                             otherComputer ? "Falls kein anderes Programm diese Anlage speichert, löschen Sie die "
                                             "Sperrdatei und versuchen es erneut."
                                           : "Versuchen Sie es erneut, wenn es damit fertig ist.",
                             KeepChangesWayOut()}),
                  std::make_error_code(std::errc::device_or_resource_busy));
}

// A lock file this program may not write its text into or delete: another
// user's, or one it cannot open for writing. Where the system's lock does
// not hold on it, nothing tells other programs that this one holds it.
[[noreturn]] void ThrowNotOurs(const fs::path& file, const std::string& why)
{
    throw Refusal(FormatMsg("Die Sperrdatei %1 gehört einem anderen Benutzer oder ist schreibgeschützt;%n%2%nFalls "
                            "kein anderes Programm diese Anlage speichert, lassen Sie die Sperrdatei löschen und "
                            "versuchen es erneut.%n%3",
                            {file.string(), why, KeepChangesWayOut()}),
                  std::make_error_code(std::errc::permission_denied));
}

}  // namespace

fs::path CSaveLock::PathFor(const fs::path& layout) { return HelperPath(layout, kLockTag); }

CSaveLock::CSaveLock(FileOps& ops, const fs::path& layout, std::chrono::milliseconds patience)
    : ops_(ops), layout_(layout), file_(PathFor(layout))
{
    const auto until = std::chrono::steady_clock::now() + patience;
    const auto failed = [this](std::error_code ec, const char* what) {
        return FileError(ec, FormatMsg("Die Sperrdatei %1 kann nicht %2 werden (%3).",
                                       {file_.string(), what, CauseText(ec)}));
    };
    // A few rounds: between our look and our lock another program may delete
    // the lock file it held or make a new one.
    for (int round = 0; round < 50; ++round) {
        if (round > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::error_code ec;
        std::unique_ptr<OwnFile> handle = ops_.Create(file_, ec);
        const bool created = handle != nullptr;
        // Whether the text and the file are this program's to change: a lock
        // file of another user, or one this user may not write, is only
        // locked (the system's lock needs no write access); its text keeps
        // naming whoever wrote it, and it stays when the save is done.
        bool own = created;
        if (!created) {
            if (ec != std::errc::file_exists) throw failed(ec, "angelegt");
            handle = OwnFile::OpenExisting(file_, ec);
            own = handle && !OfAnotherUser(*handle);
            if (!handle && (ec == std::errc::permission_denied || ec == std::errc::read_only_file_system)) {
                handle = OwnFile::OpenExisting(file_, ec, OwnFile::Access::Read);
                if (!handle && ec == std::errc::permission_denied)
                    ThrowNotOurs(file_, FormatMsg("sie kann nicht gelesen werden (%1).", {CauseText(ec)}));
            }
            if (!handle) {
                if (ec == std::errc::no_such_file_or_directory) continue;  // let go meanwhile
                // something of the user's under our name: a refusal, as for the list's name
                if (ec == std::errc::is_a_directory || ec == std::errc::too_many_symbolic_link_levels ||
                    ec == std::errc::invalid_argument)
                    throw Refusal(FormatMsg("Unter dem Namen der Sperrdatei %1 liegt %2. Die Anlage kann "
                                            "erst gespeichert werden, wenn dieser Eintrag entfernt ist.%n%3",
                                            {file_.string(),
                                             ec == std::errc::is_a_directory  ? "ein Ordner"
                                             : ec == std::errc::invalid_argument ? "etwas, das keine Datei ist"
                                                                                 : "eine Verknüpfung",
                                             KeepChangesWayOut()}),
                                  ec);
                throw failed(ec, "geöffnet");
            }
        }
        ec = handle->Lock(true, false);
        const bool systemLocks = !ec || !LocksUnsupported(ec);
        if (ec == std::errc::resource_unavailable_try_again && std::chrono::steady_clock::now() < until) {
            // a save of another program runs: it takes a moment
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            round = 0;
            continue;
        }
        if (ec == std::errc::resource_unavailable_try_again) ThrowBusy(file_, HolderOf(*handle), false);
        // (a network file system may want a handle for writing)
        if (ec && systemLocks && !own)
            ThrowNotOurs(file_, FormatMsg("sie kann nicht gesperrt werden (%1).", {CauseText(ec)}));
        if (ec && systemLocks) throw failed(ec, "gesperrt");
        if (!handle->StillNamed()) continue;  // deleted and made anew meanwhile: look again
        if (!created) {
            // The system cannot tell whether a process of another computer
            // still holds it; without the system's locks, only the text can.
            const HolderText holder = HolderOf(*handle);
            const bool otherComputer = !holder.computer.empty() && holder.computer != HostName();
            const bool stale = !holder.computer.empty() && (holder.pid == OwnPid() || !ProcessAlive(holder.pid));
            if (otherComputer || (!systemLocks && !stale)) ThrowBusy(file_, holder, true);
            // without the system's locks only the text holds the lock
            if (!systemLocks && !own)
                ThrowNotOurs(file_, "dieses Programm kann sie nicht sperren, da der Ordner keine Sperren kennt.");
        }
        own_ = own;
        if (!own) {
            handle_ = std::move(handle);
            return;
        }
        if (std::error_code wec = ops_.Overwrite(*handle, Holder() + "\n")) {
            if (created) ops_.Remove(file_);
            throw failed(wec, "geschrieben");
        }
        handle_ = std::move(handle);
        return;
    }
    ThrowBusy(file_, HolderText{}, false);
}

CSaveLock::~CSaveLock()
{
    // Deleted before it is let go: a program waiting for it then finds its
    // handle on a file without a name and looks again. Another user's stays.
    if (handle_ && own_ && handle_->StillNamed()) ops_.Remove(file_);
    handle_.reset();
}

}  // namespace tavrik
