#pragma once
// The list of the helper files the program made beside one layout
// ("<layout>.tavrik-dateien"): grown copies of the bitmaps, the staged new
// files and the backups of a save, its commit record. Each file is noted
// with its stamp (core/OwnFile.h) before its name appears, so whatever ends
// the program, every helper file it left is on the list. Every change is
// made under the system's lock on the list file. How the list and each file
// on it are proven ours: docs/architecture.md ("Saving a layout").

#include "layoutcore/files/FileOps.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavrik {

class CHelperFileList {
public:
    // "<layout>.tavrik-dateien"
    static std::filesystem::path PathFor(const std::filesystem::path& layout);

    CHelperFileList(FileOps& ops, std::filesystem::path layout);

    void SetFileOps(FileOps& ops) noexcept { ops_ = &ops; }
    const std::filesystem::path& Layout() const noexcept { return layout_; }
    // The bitmaps the window's layout names: their grown copies are helper
    // files of this layout also when the layout file on the disk (another
    // program's, or none yet) does not name them.
    void SetBitmaps(std::vector<std::filesystem::path> files) { bitmaps_ = std::move(files); }
    const std::vector<std::filesystem::path>& Bitmaps() const noexcept { return bitmaps_; }

    // Notes that `file` (below the layout's folder) is ours with `stamp`.
    // Answers the cause when `file`'s name cannot be written down; throws
    // FileError (a Refusal where the user can act) naming the list when the
    // list itself cannot take the line.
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
    std::vector<std::filesystem::path> bitmaps_;
};

}  // namespace tavrik
