#pragma once
// The list of the helper files the program made beside one layout
// ("<layout>.tavrik-dateien"): grown copies of the bitmaps, the staged new
// files and the backups of a save, its commit record. Each file is noted
// with its stamp (core/OwnFile.h) before its name appears, so whatever ends
// the program, every helper file it left is on the list. That is how the
// clean-up at the next opening knows a helper file for certain: a file is
// deleted only when the list names it under a name the program gives the
// helper files of this layout (HelperNames.h), with the very file found
// under that name (every part of the stamp that was final when it was
// noted: device and file number of a file noted as it was made, empty, and
// also size and time of the last change of a second name of a whole file),
// and no running program holds it. A file of the user's that only looks
// like one of ours ("Archiv.001", "x.tavrik-neu" from an archive) is never
// on the list with its stamp, a list handed around in an archive names
// stamps no file of this disk has, and a list naming anything but helper
// names of this layout (the layout itself, a file in another folder) is
// not ours: it is put aside, and nothing it names is touched.
//
// The list proves itself the same way: its first line holds its own stamp.
// Anything else under its name (a file without that line, a folder, a link)
// is no list of ours: it is moved aside under a name that says so and a new
// list is begun. Every change of the list is made under the system's lock on
// the list file, so two programs noting files at once never lose a line.
//
// Entries are dropped once their file is gone (saved into place, deleted)
// and the list goes when it is empty, so after a save or closing a window
// nothing of it is left.

#include "layoutcore/files/FileOps.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavrik {

class CHelperFileList {
public:
    // "<layout>.tavrik-dateien"
    static std::filesystem::path PathFor(const std::filesystem::path& layout);

    CHelperFileList(FileOps& ops, std::filesystem::path layout);

    void SetFileOps(FileOps& ops) noexcept { ops_ = &ops; }
    std::filesystem::path Folder() const;

    // Notes that `file` (below the layout's folder) is ours with `stamp`.
    // `naming`: the list stays locked, its handle moved there, until the
    // caller drops it once the file has its name, so that no clean-up takes
    // the line of a file whose name is about to appear for one of a gone
    // file (a grow notes its copies outside the save lock).
    std::error_code Note(const std::filesystem::path& file, const FileStamp& stamp,
                         std::unique_ptr<OwnFile>* naming = nullptr);
    // Note as the seam FileOps' helpers take.
    NoteOwnFile Noter();

    // Whether the list names `file` together with the file now under that
    // name (see Noted).
    bool Proves(const std::filesystem::path& file);

    struct Cleaned {
        std::vector<std::string> deleted;   // names of the files deleted
        std::vector<std::string> problems;  // sentences for the load log
    };
    // The caller holds the save lock. Deletes every listed file that is ours
    // and held by no running program (when `deleteFiles`; then a list naming
    // anything but a helper file of this layout (HelperNames.h) is put aside
    // and nothing is touched), drops the entries whose file is gone or is
    // not the one noted, and deletes the list when nothing is left on it.
    Cleaned CleanUp(bool deleteFiles);

    // Drops the entries whose files are gone (and the list when it is
    // empty), deleting no other file; skipped while a save of the layout
    // runs. For after deleting copies of the program's own.
    void Tidy() noexcept;

private:
    struct Entry {
        std::string name;  // as stored
        FileStamp stamp;
    };
    enum class Found { None, Ours, NotOurs, NotWritable };
    // The list, opened, locked and read once; created when `create` and
    // there is none.
    struct Opened {
        std::unique_ptr<OwnFile> handle;
        Found found = Found::None;
        std::vector<Entry> entries;
        std::error_code ec;
    };
    Opened OpenLocked(bool create);
    static bool ParseList(const std::string& text, const OwnFile& file, std::vector<Entry>& entries);

    FileOps* ops_;
    std::filesystem::path layout_, file_;
};

}  // namespace tavrik
