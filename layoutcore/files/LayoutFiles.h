#pragma once
// CLayoutFiles: the files of one open layout — the layout file's path, the
// landscape bitmaps beside it (with the temporary copies of an unsaved
// grow), whether the colour bitmap can serve as the ground image, and saving
// them as one set. A user's layout must never be lost: no file is written
// over in place; the new files are complete on the disk before the first old
// one is replaced, each is replaced in one step, and the layout and its
// bitmaps change as one set (CFileSetCommit), so that a failure, a crash or a
// second copy of the program saving the same layout never leaves a mixed or
// missing set.

#include "layoutcore/files/Bitmap.h"
#include "layoutcore/files/HelperFileList.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrik {

class CAnlage;
class FormAnlageData;

class CLayoutFiles {
public:
    CLayoutFiles() = default;
    CLayoutFiles(const CLayoutFiles&) = delete;
    CLayoutFiles& operator=(const CLayoutFiles&) = delete;

    // Splits the full path of the layout file into Dir (without the trailing
    // separator) and File (with its leading separator), so that Path() gives
    // the path back exactly: the name the user opened, shown as such.
    void SetPath(const std::string& path);
    const std::string& Dir() const noexcept { return dir_; }
    const std::string& File() const noexcept { return file_; }
    std::string Path() const { return dir_ + file_; }
    // The folder of the file the path names, also when the user opened a
    // link to it from another folder: everything of the layout lives there
    // (its bitmaps and their grown copies, the helper files, the save lock).
    std::filesystem::path Folder() const { return resolved_.parent_path(); }

    // The layout file is about to be read (`fromFile` false: the bytes come
    // from elsewhere): its stamp is noted, and once read the checksum of its
    // bytes, so that a save replaces it only while it is still that file
    // (see SaveFiles).
    void NoteLayoutRead(bool fromFile);
    void NoteLayoutContent(std::string_view bytes);

    // The landscape bitmaps. The plan's ground image is the colour bitmap.
    CBitmap& Bitmaps() noexcept { return bitmaps_; }
    const CBitmap& Bitmaps() const noexcept { return bitmaps_; }
    // The colour bitmap passed the checks after loading ("Bodenbild").
    bool ColourUsable() const noexcept { return colourUsable_; }
    void SetColourUsable(bool usable) noexcept { colourUsable_ = usable; }

    // --- saving ---------------------------------------------------------------------------------
    // Every save goes through one commit: the layout's bytes are made in
    // memory first (a node that cannot be written: "Die Anlage wurde NICHT
    // gespeichert!!", nothing touched); the save lock is taken and a save cut
    // off earlier resolved (one that cannot be resolved refuses the save);
    // every new file (layout, bitmap copies) is written under a temporary
    // name beside its target, noted as ours and flushed to the disk; then the
    // bitmaps and last the layout file are renamed into place, each replaced
    // file first kept as a backup. Any failure puts every file back and
    // deletes what was staged, so the files on disk stay as they were.
    // Save replaces the layout file and each bitmap it replaces by a grown
    // copy only while it is still the file this window read or last saved
    // (by its stamp, or its bytes when only the stamp changed: another
    // window or program that saved the layout since is never overwritten),
    // and only the file the window read, also when the link it was opened
    // through now leads elsewhere; a file the save leaves alone never stops
    // it. Such refusals come before anything is made, as a plain message
    // with the way out (Save As). After each save the window notes its new
    // files. Failures are reported here ("FAnlage.CreateXmlDoc",
    // "FAnlage.SaveFiles", "FAnlage.CreateFiles").
    //
    // The layout and its grown bitmaps over their files.
    bool SaveFiles(const CAnlage& doc);
    // Into `dir` (without a trailing separator) under `name` (with its
    // leading separator): the bitmaps are copied beside it under names made
    // from the new file name, which `layout` holds afterwards (the landscape
    // element writes them); on failure the names stay as they were. The path
    // is the caller's to change. A bitmap the window did not grow is copied
    // as it is now; when one changed since it was read and no longer has
    // the layout's size, the user is told once, after saving.
    bool CreateFiles(const CAnlage& doc, FormAnlageData& layout, const std::string& dir, const std::string& name);
    // Save As into a folder where files of the new bitmap names are there
    // already (also as links): they may belong to another layout, so the user
    // is asked once, before anything is written. True to go on.
    bool ConfirmBitmapsReplaced(const FormAnlageData& layout, const std::string& dir, const std::string& name);
    // Before Save As into `dir` under `name`: a save to that name that was
    // cut off is undone (or finished) first, as an opening of that file
    // would, so that the question about files already there never names a
    // file the program itself left; what was done is shown.
    void RecoverBeforeSaveAs(const std::string& dir, const std::string& name);
    // Deletes the grown copies of an unsaved grow and tidies the layout's
    // list of helper files; the window closes.
    void Terminate();

private:
    // `newNames`: Save As's names of the bitmaps in `bitmapFolder`; nullptr for Save.
    // On success `leftovers` holds what could not be tidied, for the caller
    // to tell with the success; a failure is told here.
    bool CommitFiles(const CAnlage& doc, const std::filesystem::path& file, const std::filesystem::path& bitmapFolder,
                     const BitmapNames* newNames, std::vector<std::string>& leftovers);
    // Refuses a Save when the user's name of the layout now leads to
    // another file than the one this window read.
    void RequireSameLayoutFile(const std::filesystem::path& file) const;
    void NoteLayoutFile(const std::filesystem::path& file, std::string_view bytes);
    // After Save As: the bitmaps of `changed` (changed since they were read,
    // copied as they are) that no longer have the layout's size, told once.
    void TellBitmapsNotFitting(const std::vector<BitmapKind>& changed, const FormAnlageData& layout,
                               const std::string& path) const;

    std::string dir_, file_;
    // the layout file the path names (through a link)
    std::filesystem::path resolved_;
    // the layout file (the one the path names) as this window read or last
    // saved it; nothing when it read no file (the bytes came from elsewhere)
    struct NotedFile {
        std::filesystem::path path;
        FileStamp stamp;
        std::optional<ContentDigest> hash;  // of its bytes, once read
    };
    std::optional<NotedFile> layoutNoted_;
    // the list of the helper files beside the layout (grown copies among
    // them); before the bitmaps, which tidy it when they go
    std::unique_ptr<CHelperFileList> helperFiles_;
    CBitmap bitmaps_;
    bool colourUsable_ = false;
};

}  // namespace tavrik
