#pragma once
// The landscape bitmaps of one layout window: colours (F), heights (H),
// textures (T), the texture bin (B) and, where a newer layout names it, the
// texture scale (S), one pixel per raster point, stored as 24-bit bottom-up
// BMP files beside the layout file.
//
// For each kind the object holds three names, all stored names as the layout
// file gives them (relative to the layout's folder, starting with a backslash):
//  - loaded:   the name the layout file gives ("" when it names none);
//  - current:  the file that holds the bitmap now: the loaded file, or a
//              temporary copy ("\A_F.bmp.001") after the layout grew or shrank;
//  - previous: while a grow awaits AcceptGrow/UndoGrow, the current name
//              before it (that file is kept until then).
// The loaded files are never written by Grow: they are replaced only by a
// save, a link under a bitmap's name by the new file (the file it names stays
// as it was).
//
// Every failure is shown (central error report or message box) before the
// operation answers false, so a caller only decides what to do next.

#include "core/ContentHash.h"
#include "layoutcore/files/CopyInUse.h"
#include "layoutcore/files/FileOps.h"
#include "layoutcore/files/HelperFileList.h"
#include "layoutcore/files/StoredNames.h"
#include "model/FormAnlage.h"
#include "model/RgbImage.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

class IFormAnlage;

// The result of checking one bitmap of a layout being opened.
// A name that leads to no regular file (a folder, a dangling link) is
// Missing, as one that leads nowhere.
struct BitmapCheck {
    enum class Status { NoName, OutsideFolder, Missing, NotBmp, WrongSize, Ok };
    Status status = Status::NoName;
    // from the header, as positive numbers (WrongSize, Ok)
    std::int32_t width = 0, height = 0;
    // What of its form keeps a grow from streaming it ("32 Bit je Pixel",
    // "von oben nach unten gespeichert"; "" for the plain form: 24 bits,
    // uncompressed, 40-byte header, rows at 54, bottom-up), and whether the
    // ground image can show it (24 bits, uncompressed, either direction).
    std::string form;
    bool drawable = true;
    bool Usable() const noexcept { return status == Status::Ok && drawable; }
};

// The load-log note for a check ("" for NoName and Ok of the plain form).
// The name is shown without its leading backslash.
std::string BitmapCheckNote(BitmapKind kind, std::string_view storedName, const BitmapCheck& check,
                            std::int32_t extX, std::int32_t extY);

// The size of a bitmap in pixels, as its header gives it.
struct BitmapSize {
    std::int32_t width = 0, height = 0;
    bool operator==(const BitmapSize&) const = default;
};
// The size the header of the file `p` gives; nothing when it is no BMP
// file with a whole header (or cannot be read).
std::optional<BitmapSize> BitmapSizeOf(const std::filesystem::path& p);

// A file of the layout (`what`: "Die Anlagendatei", "Die Bitmap") that a save
// replaces is replaced only while it is still the file the window read or
// last saved, `noted`: by its stamp, or, when only that changed (the file
// was touched or copied back by a backup tool), by the checksum of its
// bytes, `hash`, where one was noted. Otherwise another window or program
// changed it since, and the save would throw that away: throws a Refusal
// naming the file and the way out. A file gone since (or no file any more:
// a folder, a dangling link) counts as unchanged: whatever needs it says
// that it is missing.
void RequireAsNoted(const std::filesystem::path& p, const std::optional<FileStamp>& noted,
                    const std::optional<ContentDigest>& hash, std::string_view what);

class CBitmap {
public:
    explicit CBitmap(FileOps& ops = FileOps::Default());
    // Deletes the temporary copies of growth that was not saved, quietly: they
    // are of no use without the layout in memory.
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // The seam through which every file is created, copied, renamed, deleted.
    void SetFileOps(FileOps& ops) noexcept
    {
        ops_ = &ops;
        if (helperFiles_) helperFiles_->SetFileOps(ops);
    }
    FileOps& Ops() const noexcept { return *ops_; }
    // Where the grown copies are noted as the program's own before they
    // appear (the layout's list of helper files); nullptr: nowhere.
    // The list learns the bitmaps, whose grown copies it notes.
    void SetHelperFiles(CHelperFileList* list)
    {
        helperFiles_ = list;
        if (list) list->SetBitmaps(LoadedFiles());
    }

    // The layout's folder and the names as the layout file gives them.
    // Every kind becomes as loaded. A name outside the folder is held as ""
    // (the kind is then never read, grown, saved or copied); the caller keeps
    // the text so that the layout file writes it back unchanged.
    void Init(std::filesystem::path folder, BitmapNames names);

    // Grows (positive) or cuts (negative) every named bitmap by columns on
    // the west and east side and rows on the north and south side into a new
    // temporary copy, new pixels filled per kind: colour `colour`
    // (red + 256 × green + 65536 × blue), height `heightCm` (cm), texture 1,
    // texture bin 25600; the texture scale repeats its nearest pixel kept (a
    // bitmap of one value keeps it). All or nothing: every kind is checked
    // before anything is written; when one fails, this call's copies are
    // deleted and every kind keeps its current file. On success the files
    // replaced are kept until AcceptGrow (deletes them) or UndoGrow (goes
    // back to them); a grow not yet accepted is accepted by the next Grow or
    // Save, and Terminate deletes both copies.
    // A loaded file changed since the window read it (painted in an image
    // program, or saved by another window) is taken as it is now while it
    // still has `layoutSize`, the size the window's layout needs; otherwise
    // (or without `layoutSize`) the grow is refused with a plain message.
    bool Grow(std::int32_t west, std::int32_t north, std::int32_t east, std::int32_t south,
              std::int32_t heightCm, PackedColor colour,
              const std::optional<BitmapSize>& layoutSize = std::nullopt);
    void AcceptGrow();
    void UndoGrow();
    bool GrowPending() const noexcept { return growPending_; }

    // After a save renamed every grown copy over its loaded file (see
    // CLayoutFiles::SaveFiles): each kind is as loaded again, its file the
    // one this window saved. (Save As calls Terminate() and Init() with the
    // new names.)
    void Saved();

    // Deletes every temporary copy (growth not saved). The names stay.
    // Terminate reports what cannot be deleted; DropCopies answers it, one
    // sentence each (kHelperNotRemoved), for a caller that tells it itself.
    void Terminate();
    std::vector<std::string> DropCopies();

    // The colour bitmap's current file as a picture, read once and cached;
    // nothing when there is none or it cannot be read (no message).
    const RgbImage* PictureF();
    void KillPictureF() noexcept { picture_.reset(); }

    // True when the file (a stored name in the folder) starts with "BM" and
    // holds a whole header; then width and height are those of the header.
    // A file that cannot be opened gets the error report "CBitmap.isValidBMP".
    bool isValidBmp(std::string_view storedName, std::int32_t& width, std::int32_t& height);

    // One bitmap of a layout being opened, checked against the extent.
    BitmapCheck CheckBitmap(std::string_view storedName, std::int32_t extX, std::int32_t extY);
    // The bitmaps named by `form`, each note into the load log; true when
    // the colour bitmap can serve as the ground image.
    bool CheckBitmaps(const IFormAnlage& form);

    const std::filesystem::path& Folder() const noexcept { return folder_; }
    // The loaded files, of the kinds the layout names.
    std::vector<std::filesystem::path> LoadedFiles() const;
    const std::string& LoadedName(BitmapKind kind) const noexcept { return slot(kind).loaded; }
    const std::string& CurrentName(BitmapKind kind) const noexcept { return slot(kind).current; }
    bool IsGrown(BitmapKind kind) const noexcept { return slot(kind).current != slot(kind).loaded; }
    // Whether the loaded file is no longer the one this window read or last
    // saved, by its stamp and, where a grow read it, by its bytes (see
    // RequireAsNoted); a file gone counts as unchanged.
    bool LoadedChanged(BitmapKind kind) const;
    // Throws a Refusal naming the bitmap when LoadedChanged (before a save
    // replaces it by a grown copy).
    void RequireLoadedUnchanged(BitmapKind kind) const;

    // Full path of a stored name in the folder: its existing folders and file
    // found without regard to case, the rest as written.
    std::filesystem::path PathOf(std::string_view storedName) const { return StoredNamePath(folder_, storedName); }

private:
    struct Slot {
        std::string loaded, current, previous;
        bool pending = false;  // grown by the grow that awaits AcceptGrow/UndoGrow
        // the loaded file as this window last read or saved it: its stamp,
        // and the checksum of its bytes once a grow has read them
        std::optional<FileStamp> loadedStamp;
        std::optional<ContentDigest> loadedHash;
    };
    struct GrowParams {
        std::int32_t west = 0, north = 0, east = 0, south = 0, heightCm = 0;
        PackedColor colour = 0;
    };

    Slot& slot(BitmapKind kind) noexcept { return slots_[static_cast<std::size_t>(kind)]; }
    const Slot& slot(BitmapKind kind) const noexcept { return slots_[static_cast<std::size_t>(kind)]; }

    // A new grown copy's stored name ("\\A_F.bmp.001" …), the file created
    // and marked in use; "" after telling the user that every name is taken.
    std::string CreateTemp(const std::string& loaded, std::unique_ptr<OwnFile>& out);
    // after copies of ours went: their lines leave the list of helper files
    void TidyHelperFiles() noexcept;
    // Deletes copies of ours, each once; answers what could not be deleted.
    std::vector<std::string> RemoveCopies(std::vector<std::filesystem::path> copies);
    static void Report(std::string_view proc, const std::vector<std::string>& problems);

    FileOps* ops_;
    CHelperFileList* helperFiles_ = nullptr;
    std::filesystem::path folder_;
    std::array<Slot, kBitmapKinds.size()> slots_;
    bool growPending_ = false;
    GrowParams params_;
    std::optional<RgbImage> picture_;
    // the grown copies this object made and still uses, marked as in use
    std::map<std::filesystem::path, CCopyInUse> marks_;
};

}  // namespace tavrik
