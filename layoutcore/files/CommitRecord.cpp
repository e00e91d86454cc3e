#include "layoutcore/files/CommitRecord.h"

#include "core/FormatMsg.h"
#include "layoutcore/files/HelperNames.h"
#include "layoutcore/files/NamesInFolder.h"

#include <string_view>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHead = "Tavrik-Ersetzen 2";
constexpr std::string_view kOlderHead = "Tavrik-Ersetzen 1";
constexpr std::string_view kEnd = "Ende";
// far more than the four bitmaps and the layout of a save need
constexpr std::size_t kMaxRecordBytes = 64 << 10;

constexpr std::string_view kKeys[] = {"Ziel=", "BisherKennung=", "Neu=", "NeuKennung=", "Alt=", "AltKennung="};
constexpr std::size_t kFields = std::size(kKeys);

std::string StampText(const std::optional<FileStamp>& s) { return s ? s->Text() : std::string(); }

}  // namespace

fs::path CCommitRecord::PathFor(const fs::path& layout) { return HelperPath(layout, kRecordTag); }

void CCommitRecord::Write(FileOps& ops, const fs::path& file, const std::vector<Entry>& entries, const NoteOwnFile& note,
                          bool& created)
{
    const fs::path folder = FolderOf(file);
    std::string text(kHead);
    text += '\n';
    auto stored = [&](const fs::path& p) {
        std::error_code ec;
        std::string name = p.empty() ? std::string() : StoreNameInFolder(p, folder, ec);
        if (ec) throw FileError(ec, FormatMsg("Der Name %1 kann im Protokoll nicht festgehalten werden.", {p.string()}));
        return name;
    };
    for (const Entry& e : entries) {
        const std::string target = stored(e.target), staged = stored(e.staged), backup = stored(e.backup);
        text += "Ziel=" + target + '\n';
        text += "BisherKennung=" + StampText(e.before) + '\n';
        text += "Neu=" + staged + '\n';
        text += "NeuKennung=" + e.stagedStamp.Text() + '\n';
        text += "Alt=" + backup + '\n';
        text += "AltKennung=" + StampText(e.backupStamp) + '\n';
    }
    text += kEnd;
    text += '\n';
    std::error_code ec;
    std::unique_ptr<OwnFile> out = ops.Create(file, ec, AnnounceTo(note));
    if (!out)
        throw FileError(ec, FormatMsg("Die Datei %1 kann nicht angelegt werden (%2).", {file.string(), CauseText(ec)}));
    created = true;
    out->write(text.data(), static_cast<std::streamsize>(text.size()));
    ec = ops.Sync(*out);
    if (!ec) ec = out->Close();
    if (ec)
        throw FileError(ec, FormatMsg("Die Datei %1 kann nicht geschrieben werden (%2).", {file.string(), CauseText(ec)}));
}

CCommitRecord::Contents CCommitRecord::Read(const fs::path& file, const fs::path& folder)
{
    Contents r;
    auto unusable = [&](std::string why) {
        r.state = Contents::State::Unusable;
        r.entries.clear();
        r.why = std::move(why);
        return r;
    };
    std::string text;
    std::error_code ec;
    if (!ReadOwnFile(file, kMaxRecordBytes, text, ec)) {
        if (ec == std::errc::is_a_directory) return unusable("Sie ist ein Ordner.");
        if (ec == std::errc::too_many_symbolic_link_levels) return unusable("Sie ist eine Verknüpfung.");
        if (ec == std::errc::file_too_large) return unusable("Sie ist viel größer, als ein Protokoll sein kann.");
        if (ec == std::errc::invalid_argument) return unusable("Sie ist keine gewöhnliche Datei.");
        return unusable(FormatMsg("Sie kann nicht gelesen werden (%1).", {CauseText(ec)}));
    }
    // A record cut off while it was written is a beginning of a whole one:
    // every complete line is as a whole record has it, and what follows the
    // last line break is the beginning of such a line.
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    for (std::size_t eol; (eol = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(eol + 1))
        lines.push_back(rest.substr(0, eol));
    const std::string_view partial = rest;
    auto begins = [&](std::string_view line, std::string_view expected) {
        return expected.substr(0, line.size()) == line;
    };
    if (lines.empty()) {
        if (begins(partial, kHead)) {
            r.state = Contents::State::CutOff;
            return r;
        }
        return unusable("Sie ist kein Protokoll eines Speicherns dieses Programms.");
    }
    if (lines[0] == kOlderHead)
        return unusable("Sie stammt von einer älteren Fassung dieses Programms und nennt keine Kennungen der Dateien.");
    if (lines[0] != kHead) return unusable("Sie ist kein Protokoll eines Speicherns dieses Programms.");

    std::size_t field = 0;
    Entry e;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (field == 0 && line == kEnd) {
            if (i + 1 != lines.size() || !partial.empty()) return unusable("Nach ihrem Ende steht noch etwas.");
            r.state = Contents::State::Complete;
            return r;
        }
        if (line.substr(0, kKeys[field].size()) != kKeys[field])
            return unusable(FormatMsg("Ihre Zeile %1 ist unverständlich.", {static_cast<int>(i + 1)}));
        const std::string_view value = line.substr(kKeys[field].size());
        // even fields name a file, odd ones give its stamp; the stamp before,
        // the backup and its stamp are empty for a target the save made
        const bool mayBeEmpty = field == 1 || field >= 4;
        bool ok = value.empty() && mayBeEmpty;
        if (field % 2 == 0) {
            const std::optional<fs::path> p = ok ? fs::path() : PathInFolder(value, folder);
            ok = p.has_value();
            if (ok) (field == 0 ? e.target : field == 2 ? e.staged : e.backup) = *p;
        } else if (const std::optional<FileStamp> stamp = FileStamp::Parse(value); stamp || ok) {
            ok = true;
            if (field == 3) e.stagedStamp = *stamp;
            else (field == 1 ? e.before : e.backupStamp) = stamp;
        }
        if (!ok)
            return unusable(field % 2 == 0
                                ? FormatMsg("Ihre Zeile %1 nennt eine Datei, die nicht schlicht im Ordner der Anlage "
                                            "liegt: %2",
                                            {static_cast<int>(i + 1), std::string(value)})
                                : FormatMsg("Ihre Zeile %1 ist unverständlich.", {static_cast<int>(i + 1)}));
        if (++field == kFields) {
            if (e.backup.empty() != !e.backupStamp.has_value())
                return unusable(FormatMsg("Ihre Zeile %1 ist unverständlich.", {static_cast<int>(i + 1)}));
            r.entries.push_back(std::move(e));
            e = Entry{};
            field = 0;
        }
    }
    // No "Ende": cut off, when what is left is the beginning of a line
    if (partial.empty() || (field == 0 && begins(partial, kEnd)) ||
        begins(partial.substr(0, kKeys[field].size()), kKeys[field]) ||
        partial.substr(0, kKeys[field].size()) == kKeys[field]) {
        r.state = Contents::State::CutOff;
        r.entries.clear();
        return r;
    }
    return unusable(FormatMsg("Ihre Zeile %1 ist unverständlich.", {static_cast<int>(lines.size() + 1)}));
}

}  // namespace tavrik
