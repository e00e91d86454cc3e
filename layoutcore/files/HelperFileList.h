#pragma once
// The list of the helper files the program made beside one layout
// ("<layout>.tavrik-dateien"): grown copies of the bitmaps, the staged new
// files and the backups of a save, its commit record. Each file is noted
// with its stamp (core/OwnFile.h) before its name appears, so whatever ends
// the program, every helper file it left is on the list. That is how the
// clean-up at the next opening knows a helper file for certain: a file is
// deleted only when the list names it with the very file found under that
// name and no running program holds it. A file of the user's that only looks
// like one of ours ("Archiv.001", "x.tavrik-neu" from an archive) is never
// on the list with its stamp, and a list handed around in an archive names
// stamps no file of this disk has.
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

    const std::filesystem::path& Layout() const noexcept { return layout_; }
    void SetFileOps(FileOps& ops) noexcept { ops_ = &ops; }
    std::filesystem::path Folder() const;

    // Notes that `file` (below the layout's folder) is ours with `stamp`.
    std::error_code Note(const std::filesystem::path& file, const FileStamp& stamp);
    // Note as the seam FileOps' helpers take.
    NoteOwnFile Noter();

    // Whether the list names `file` together with the file now under that
    // name (the same file on the same disk).
    bool Proves(const std::filesystem::path& file) const;

    struct Cleaned {
        std::vector<std::string> deleted;   // names of the files deleted
        std::vector<std::string> problems;  // sentences for the load log
    };
    // The caller holds the save lock. Deletes every listed file that is ours
    // and held by no running program (when `deleteFiles`), drops the entries
    // whose file is gone or is not the one noted, and deletes the list when
    // nothing is left on it.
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
    enum class Found { None, Ours, NotOurs };
    // The list, opened and locked; created when `create` and there is none.
    std::unique_ptr<OwnFile> OpenLocked(bool create, Found& found, std::error_code& ec);
    static bool ParseList(const std::string& text, const OwnFile& file, std::vector<Entry>& entries);
    std::string MoveAside(std::vector<std::string>* problems);

    FileOps* ops_;
    std::filesystem::path layout_, file_;
};

}  // namespace tavrik
