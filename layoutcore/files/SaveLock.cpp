#include "layoutcore/files/SaveLock.h"

#include "core/FormatMsg.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>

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

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

fs::path CSaveLock::PathFor(const fs::path& layout)
{
    fs::path p = layout;
    p += ".tavrik-sperre";
    return p;
}

std::string CSaveLock::Holder() { return std::to_string(OwnPid()) + " " + HostName(); }

bool CSaveLock::Stale(const std::string& content)
{
    std::string_view text = content;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return false;
    long pid = 0;
    const auto r = std::from_chars(text.data(), text.data() + space, pid);
    if (r.ec != std::errc{} || r.ptr != text.data() + space) return false;
    if (text.substr(space + 1) != HostName()) return false;  // no way to ask another computer
    return pid == OwnPid() || !ProcessAlive(pid);
}

bool CSaveLock::TryCreate()
{
    errno = 0;
    std::unique_ptr<std::ostream> out = ops_.Create(file_);
    if (!out || !*out) {
        const std::error_code ec{errno ? errno : EIO, std::generic_category()};
        out.reset();
        if (ops_.Exists(file_)) return false;
        throw FileError(ec, FormatMsg("Die Sperrdatei %1 kann nicht angelegt werden (%2).", {file_.string(), ec.message()}));
    }
    const std::string text = Holder() + "\n";
    out->write(text.data(), static_cast<std::streamsize>(text.size()));
    out->flush();
    const bool ok = static_cast<bool>(*out);
    out.reset();
    if (!ok) {
        const std::error_code ec{errno ? errno : EIO, std::generic_category()};
        ops_.Remove(file_);
        throw FileError(ec, FormatMsg("Die Sperrdatei %1 kann nicht geschrieben werden.", {file_.string()}));
    }
    return true;
}

CSaveLock::CSaveLock(FileOps& ops, const fs::path& layout) : ops_(ops), file_(PathFor(layout))
{
    if (TryCreate()) return;
    const std::string holder = ReadAll(file_);
    if (Stale(holder)) {
        // the process that saved last crashed: its lock is of no use to anyone
        ops_.Remove(file_);
        if (TryCreate()) return;
    }
    throw FileError(std::make_error_code(std::errc::device_or_resource_busy),
                    FormatMsg("Die Anlage wird gerade von einem anderen Programm gespeichert (Sperrdatei %1%2).%m"
                              "Falls kein anderes Programm diese Anlage speichert, löschen Sie die Sperrdatei "
                              "und versuchen es erneut.",
                              {file_.string(), holder.empty() ? std::string() : ", " + std::string(holder.substr(0, holder.find('\n')))}));
}

CSaveLock::~CSaveLock()
{
    ops_.Remove(file_);
}

}  // namespace tavrik
