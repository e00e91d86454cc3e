/*
 * Writes and reads the record of one save that replaces files. The record is a text of a head
 * line, then six key lines per entry (target and its stamp before, staged file and its stamp,
 * backup and its stamp), then a closing "Ende" line. Write stores each path relative to the
 * record's own folder and syncs the file before closing it. Read turns such a text back into
 * entries, telling a record cut off while it was written (CutOff) from one it cannot use
 * (Unusable), whose reason it gives as a sentence.
 */
#include "layoutcore/files/CommitRecord.h"

#include "core/FormatMsg.h"
#include "core/HelperFileNames.h"
#include "layoutcore/files/NamesInFolder.h"

#include <string_view>
#include <utility>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHead = "Tavrik-Ersetzen 2";
constexpr std::string_view kOlderHead = "Tavrik-Ersetzen 1";
constexpr std::string_view kEnd = "Ende";
// far more than the five bitmaps and the layout of a save need
constexpr std::size_t kMaxRecordBytes = 64 << 10;

// The keys of one entry, in the order Write writes them and Read expects them; Read's field index
// 0–5 points into this array, so even indexes name files and odd ones give their stamps.
constexpr std::string_view kKeys[] = {"Ziel=", "BisherKennung=", "Neu=", "NeuKennung=", "Alt=", "AltKennung="};
constexpr std::size_t kFields = std::size(kKeys);

// An absent stamp is written as an empty value; Read takes an empty value back as "none" only in
// the fields where it allows one.
std::string StampText(const std::optional<FileStamp>& s) { return s ? s->Text() : std::string(); }

}  // namespace

fs::path CCommitRecord::PathFor(const fs::path& layout) { return HelperPath(layout, kRecordTag); }

void CCommitRecord::Write(FileOps& ops, const fs::path& file, const std::vector<Entry>& entries, const NoteOwnFile& note,
                          bool& created)
{
    const fs::path folder = FolderOf(file);
    // Each path is stored relative to the record's folder; an empty path (no stamp before, no
    // backup, for a target the save creates) becomes an empty value.
    auto stored = [&](const fs::path& p) {
        std::error_code ec;
        std::string name = p.empty() ? std::string() : StoreNameInFolder(p, folder, ec);
        if (ec) throw FileError(ec, FormatMsg("Der Name %1 kann im Protokoll nicht festgehalten werden.", {p.string()}));
        return name;
    };
    std::string text = std::string(kHead) + '\n';
    for (const Entry& e : entries) {
        const std::string values[kFields] = {stored(e.target), StampText(e.before), stored(e.staged),
                                             e.stagedStamp.Text(), stored(e.backup), StampText(e.backupStamp)};
        for (std::size_t field = 0; field < kFields; ++field)
            text += std::string(kKeys[field]) + values[field] + '\n';
    }
    text += std::string(kEnd) + '\n';
    std::error_code ec;
    std::unique_ptr<OwnFile> out = ops.Create(file, ec, AnnounceTo(note));
    if (!out)
        throw FileError(ec, FormatMsg("Die Datei %1 kann nicht angelegt werden (%2).", {file.string(), CauseText(ec)}));
    // Set as soon as the file exists and before anything is written, so that a caller reached by a
    // later throw still learns that the file was created.
    created = true;
    out->write(text.data(), static_cast<std::streamsize>(text.size()));
    // The bytes are synced before Close, and a failure of either step is thrown as one error
    // naming the file.
    ec = ops.Sync(*out);
    if (!ec) ec = out->Close();
    if (ec)
        throw FileError(ec, FormatMsg("Die Datei %1 kann nicht geschrieben werden (%2).", {file.string(), CauseText(ec)}));
}

CCommitRecord::Contents CCommitRecord::Read(const fs::path& file, const fs::path& folder)
{
    auto unusable = [](std::string why) { return Contents{Contents::State::Unusable, {}, std::move(why)}; };
    auto unclear = [&](std::size_t n) { return unusable(FormatMsg("Ihre Zeile %1 ist unverständlich.", {n})); };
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
    // After the loop, `lines` holds every complete line and `partial` holds what follows the last
    // line break: the text "Tavrik-Ersetzen 2\nZi" gives one line and the partial "Zi".
    std::string_view partial = text;
    for (std::size_t eol; (eol = partial.find('\n')) != std::string_view::npos; partial.remove_prefix(eol + 1))
        lines.push_back(partial.substr(0, eol));
    // True when `partial` could still grow into `expected`; an empty partial begins anything, so
    // an empty file, or one ending on a line break, passes this test.
    auto begins = [&](std::string_view expected) { return expected.starts_with(partial); };
    const Contents cutOff{Contents::State::CutOff, {}, {}};
    // An empty file, or one holding only a beginning of the head line, counts as cut off rather
    // than unusable.
    if (lines.empty() && begins(kHead)) return cutOff;
    if (!lines.empty() && lines[0] == kOlderHead)
        return unusable("Sie stammt von einer älteren Fassung dieses Programms und nennt keine Kennungen der Dateien.");
    if (lines.empty() || lines[0] != kHead) return unusable("Sie ist kein Protokoll eines Speicherns dieses Programms.");

    Contents r{Contents::State::Complete, {}, {}};
    std::size_t field = 0;
    Entry e;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t number = i + 1;
        // "Ende" is accepted only where a new entry would start, and only as the last line,
        // followed by its line break.
        if (field == 0 && line == kEnd)
            return number == lines.size() && partial.empty() ? r : unusable("Nach ihrem Ende steht noch etwas.");
        if (!line.starts_with(kKeys[field])) return unclear(number);
        const std::string_view value = line.substr(kKeys[field].size());
        // even fields name a file, odd ones give its stamp; the stamp before,
        // the backup and its stamp are empty for a target the save made
        const bool none = value.empty() && (field == 1 || field >= 4);
        if (field % 2 == 0) {
            const std::optional<fs::path> p = none ? fs::path() : PathInFolder(value, folder);
            if (!p)
                return unusable(FormatMsg("Ihre Zeile %1 nennt eine Datei, die nicht schlicht im Ordner der Anlage "
                                          "liegt: %2",
                                          {number, std::string(value)}));
            (field == 0 ? e.target : field == 2 ? e.staged : e.backup) = *p;
        } else {
            const std::optional<FileStamp> stamp = FileStamp::Parse(value);
            // A stamp that does not parse is refused except in the optional fields; field 3, the
            // staged file's stamp, is never optional, so `*stamp` is reached there only with a
            // value.
            if (!stamp && !none) return unclear(number);
            if (field == 3) e.stagedStamp = *stamp;
            else (field == 1 ? e.before : e.backupStamp) = stamp;
        }
        if (++field == kFields) {
            // An entry must name a backup exactly when it gives the backup's stamp; one without
            // the other makes its last line unclear.
            if (e.backup.empty() != !e.backupStamp.has_value()) return unclear(number);
            r.entries.push_back(std::exchange(e, Entry{}));
            field = 0;
        }
    }
    // No "Ende": cut off, when what is left is the beginning of a line
    if ((field == 0 && begins(kEnd)) || begins(kKeys[field]) || partial.starts_with(kKeys[field])) return cutOff;
    // Reached when no "Ende" came and what follows the last line break is neither a beginning of
    // "Ende", nor of the key now due, nor that key with part of its value; the text is then
    // unclear at the line after the last complete one.
    return unclear(lines.size() + 1);
}

}  // namespace tavrik
