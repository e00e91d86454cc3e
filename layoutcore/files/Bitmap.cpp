#include "layoutcore/files/Bitmap.h"

#include "core/ContentHash.h"
#include "core/Errors.h"
#include "core/Files.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/StringUtil.h"
#include "layoutcore/files/HelperNames.h"
#include "model/FormAnlage.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace tavrik {

namespace fs = std::filesystem;


// ---------------------------------------------------------------------------
// The BMP header and the streaming of rows while growing.

namespace {

constexpr std::size_t kHeadBytes = 54;
constexpr std::int64_t kMaxFileBytes = 0x7FFFFFFF;  // sizes are 32-bit signed in the header
// The height bitmap stores height + 10000 cm in 24 bits.
constexpr std::int32_t kMinFillHeight = -10000;
constexpr std::int32_t kMaxFillHeight = 0xFFFFFF - 10000;

struct BmpHead {
    std::array<std::uint8_t, kHeadBytes> b{};

    std::uint16_t U16(std::size_t off) const { return static_cast<std::uint16_t>(b[off] | (b[off + 1] << 8)); }
    std::uint32_t U32(std::size_t off) const
    {
        return static_cast<std::uint32_t>(b[off]) | (static_cast<std::uint32_t>(b[off + 1]) << 8) |
               (static_cast<std::uint32_t>(b[off + 2]) << 16) | (static_cast<std::uint32_t>(b[off + 3]) << 24);
    }
    std::int32_t I32(std::size_t off) const { return static_cast<std::int32_t>(U32(off)); }
    void Put32(std::size_t off, std::uint32_t v)
    {
        for (std::size_t i = 0; i < 4; ++i) b[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    bool IsBm() const { return b[0] == 'B' && b[1] == 'M'; }
};

// The one form of bitmap whose rows can be streamed as they are: pixel rows
// right behind the 40-byte information header, 24 bits, one plane, no
// compression, bottom-up.
bool IsPlainForm(const BmpHead& h)
{
    return h.IsBm() && h.U32(10) == kHeadBytes && h.U32(14) == 40 && h.U16(26) == 1 && h.U16(28) == 24 &&
           h.U32(30) == 0 && h.I32(18) > 0 && h.I32(22) > 0;
}

// The form a grow can stream, in the user's words; for the load log, whose
// lines do not wrap, in two lines (a message box wraps its own).
std::string GrowableForm(bool forTheLog)
{
    return FormatMsg("Tavrik vergrößert und verkleinert nur Bitmaps mit 24 Bit je Pixel, unkomprimiert,%1mit "
                     "40-Byte-Kopf und Bildzeilen ab Byte 54, von unten nach oben gespeichert.",
                     {forTheLog ? "\r\n" : " "});
}

// What of the form of a bitmap with the header `h` keeps a grow from
// streaming it, in the user's words ("32 Bit je Pixel, von oben nach unten
// gespeichert"); "" for the plain form.
std::string FormProblem(const BmpHead& h)
{
    if (IsPlainForm(h)) return {};
    std::vector<std::string> parts;
    const std::uint16_t bits = h.U16(28);
    const std::uint32_t compression = h.U32(30);
    if (bits != 24)
        parts.push_back(FormatMsg(bits >= 1 && bits <= 8 ? "%1 Bit je Pixel mit Farbtabelle" : "%1 Bit je Pixel", {bits}));
    // bit fields only say where each colour lies in a pixel
    const bool bitFields = compression == 3 || compression == 6;
    if (compression != 0 && !(bitFields && bits != 24)) parts.push_back(bitFields ? "mit Farbmasken" : "komprimiert");
    if (h.U16(26) != 1) parts.push_back(FormatMsg("%1 Ebenen", {h.U16(26)}));
    if (h.U32(14) != 40) parts.push_back(FormatMsg("mit %1-Byte-Kopf", {h.U32(14)}));
    // (behind a palette the rows start later anyway)
    else if (h.U32(10) != kHeadBytes && bits == 24) parts.push_back(FormatMsg("Bildzeilen ab Byte %1", {h.U32(10)}));
    if (h.I32(22) < 0) parts.push_back("von oben nach unten gespeichert");
    if (h.I32(18) <= 0 || h.I32(22) == 0)
        parts.push_back(FormatMsg("%1 x %2 Pixel im Kopf", {h.I32(18), h.I32(22)}));
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// The header of the file `p`; nothing when it holds no whole header.
std::optional<BmpHead> ReadHead(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    BmpHead head;
    if (!in || !in.read(reinterpret_cast<char*>(head.b.data()), kHeadBytes)) return std::nullopt;
    return head;
}

// A size as the user counts it: a bitmap stored top-down gives its rows as
// a negative height.
std::int64_t Magnitude(std::int32_t v) { return v < 0 ? -static_cast<std::int64_t>(v) : v; }

using Pixel = std::array<std::uint8_t, 3>;

// The three bytes of a new pixel in file order. The texture scale's new
// pixels repeat the nearest kept one (see GrowFile); this value, the one the
// simulator gives every pixel of it, serves only where nothing is kept.
Pixel FillPixel(BitmapKind kind, std::int32_t heightCm, PackedColor colour)
{
    auto bytesOf = [](std::uint32_t v) {
        return Pixel{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                     static_cast<std::uint8_t>(v)};
    };
    switch (kind) {
    case BitmapKind::F: return bytesOf(static_cast<std::uint32_t>(colour));  // blue, green, red
    case BitmapKind::H: return bytesOf(static_cast<std::uint32_t>(heightCm + 10000));
    case BitmapKind::T: return Pixel{1, 0, 0};
    case BitmapKind::B: return Pixel{0, 100, 0};  // 25600
    case BitmapKind::S: return Pixel{1, 0, 0};
    }
    return Pixel{};
}

class BufferedInput final : public std::ifstream {
public:
    // not cleared: only the pages a read fills cost anything
    explicit BufferedInput(const fs::path& p) : buffer_(new char[kBufferBytes])
    {
        rdbuf()->pubsetbuf(buffer_.get(), kBufferBytes);
        open(p, std::ios::binary);
    }
    ~BufferedInput() override { close(); }

private:
    static constexpr std::streamsize kBufferBytes = 1 << 20;
    std::unique_ptr<char[]> buffer_;
};


// One kind to grow, worked out before anything is written.
struct GrowPlan {
    BitmapKind kind = BitmapKind::F;
    fs::path source;
    // the source is the loaded file (not a grown copy of this window): its
    // stamp before it was read, and the checksum of all its bytes read
    bool fromLoaded = false;
    std::optional<FileStamp> stampBefore;
    ContentDigest hash;
    BmpHead old;   // the source's header
    BmpHead head;  // the new header
    std::int32_t w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    std::string temp;  // the new copy's stored name
    fs::path dest;
    bool created = false;
    // other kinds whose names lead to the same file: they take the same copy
    std::vector<BitmapKind> shared;
};

struct Edges {
    std::int64_t west, north, east, south;
};

// Reads and checks the header of `source`, and works out the new one.
void PlanGrow(GrowPlan& plan, const Edges& e, const char*& proc)
{
    proc = "CBitmap.GrowFile";
    std::ifstream in(plan.source, std::ios::binary);
    // a name that leads to a folder or nowhere names a missing bitmap
    if (!LeadsToAFile(plan.source) || !in)
        ThrowMsg(err::PathFileAccess, "Die Bitmap-Datei %1 kann nicht geöffnet werden.", {plan.source.string()});
    proc = "CBitmap.BuildHead";
    BmpHead old;
    if (!in.read(reinterpret_cast<char*>(old.b.data()), kHeadBytes)) {
        if (in.bad())
            ThrowMsg(err::PathFileAccess, "Die Bitmap-Datei %1 konnte nicht vollständig gelesen werden.",
                     {plan.source.string()});
        throw Refusal(FormatMsg("Die Datei %1 ist keine gültige BMP-Datei: sie ist kürzer als der Kopf einer "
                                "BMP-Datei.",
                                {plan.source.string()}));
    }
    // A form the grow cannot stream is the file's, not a fault: the user
    // can save the bitmap in the plain form with an image program.
    if (!old.IsBm()) throw Refusal(FormatMsg("Die Datei %1 ist keine gültige BMP-Datei.", {plan.source.string()}));
    if (const std::string form = FormProblem(old); !form.empty())
        throw Refusal(FormatMsg("Die Bitmap %1 hat eine Form, mit der Tavrik sie nicht vergrößern oder verkleinern "
                                "kann: %2.%n%3",
                                {plan.source.string(), form, GrowableForm(false)}));
    const std::int64_t w0 = old.I32(18), h0 = old.I32(22);
    std::error_code ec;
    const auto fileBytes = fs::file_size(plan.source, ec);
    if (ec || static_cast<std::int64_t>(kHeadBytes) + BmpRowBytes(w0) * h0 > static_cast<std::int64_t>(fileBytes))
        ThrowMsg(err::PathFileAccess, "Die Bitmap-Datei %1 ist kürzer, als ihr Kopf angibt (%2 x %3 Pixel).",
              {plan.source.string(), w0, h0});

    const std::int64_t cutW = std::max<std::int64_t>(-e.west, 0), cutE = std::max<std::int64_t>(-e.east, 0);
    const std::int64_t cutN = std::max<std::int64_t>(-e.north, 0), cutS = std::max<std::int64_t>(-e.south, 0);
    const std::int64_t w1 = w0 + e.west + e.east, h1 = h0 + e.north + e.south;
    if (cutW + cutE > w0 || cutN + cutS > h0 || w1 < 1 || h1 < 1)
        ThrowMsg(err::InvalidCall, "Die Bitmap %1 hat nur %2 x %3 Pixel; so viel kann nicht abgeschnitten werden.",
              {plan.source.string(), w0, h0});
    const std::int64_t sizeImage = BmpRowBytes(w1) * h1;  // no overflow: w1, h1 < 2^33
    if (w1 > kMaxFileBytes || h1 > kMaxFileBytes || static_cast<std::int64_t>(kHeadBytes) + sizeImage > kMaxFileBytes)
        ThrowMsg(err::Overflow, "Die neue Größe %2 x %3 Pixel der Bitmap %1 ist für eine BMP-Datei zu groß.",
              {plan.source.string(), w1, h1});

    plan.w0 = static_cast<std::int32_t>(w0);
    plan.h0 = static_cast<std::int32_t>(h0);
    plan.w1 = static_cast<std::int32_t>(w1);
    plan.h1 = static_cast<std::int32_t>(h1);
    // every other field is carried over as the file had it
    plan.old = old;
    plan.head = old;
    plan.head.Put32(18, static_cast<std::uint32_t>(w1));
    plan.head.Put32(22, static_cast<std::uint32_t>(h1));
    plan.head.Put32(34, static_cast<std::uint32_t>(sizeImage));
    plan.head.Put32(2, static_cast<std::uint32_t>(kHeadBytes + sizeImage));
}

// Writes the grown copy: the new header, then the rows from the south edge
// up, one old row in and one new row out at a time. The source is read from
// its first byte to its last, also where rows are cut off, so that the
// checksum of a loaded file covers what a later save compares.
// New pixels get `fill`, except in the texture scale: there each new pixel
// repeats the nearest pixel kept, of its row in the west and east and of the
// first or last row kept in the south and north, so that a bitmap of one
// value keeps that value and the simulator finds no scale it never wrote.
void GrowFile(FileOps& ops, std::unique_ptr<OwnFile> out, GrowPlan& plan, const Edges& e, const Pixel& fill,
              const char*& proc)
{
    proc = "CBitmap.GrowFile";
    BufferedInput in(plan.source);
    ContentHash hash;
    BmpHead old;
    auto read = [&](void* bytes, std::int64_t n) {
        if (!in.read(static_cast<char*>(bytes), static_cast<std::streamsize>(n)))
            ThrowMsg(err::PathFileAccess, "Die Bitmap-Datei %1 konnte nicht vollständig gelesen werden.",
                  {plan.source.string()});
        if (plan.fromLoaded) hash.Add(bytes, static_cast<std::size_t>(n));
    };
    if (!in) ThrowMsg(err::PathFileAccess, "Die Bitmap-Datei %1 kann nicht geöffnet werden.", {plan.source.string()});
    read(old.b.data(), kHeadBytes);
    // another program wrote the file since its header was looked at
    if (old.b != plan.old.b)
        ThrowMsg(err::PathFileAccess, "Die Bitmap-Datei %1 wurde verändert, während sie gelesen wurde.",
              {plan.source.string()});

    auto notWritten = [&](std::error_code ec) {
        throw FileError(ec, FormatMsg("Die Datei %1 konnte nicht vollständig geschrieben werden (%2).",
                                      {plan.dest.string(), CauseText(ec)}));
    };
    auto write = [&](const std::uint8_t* bytes, std::size_t n) {
        if (!out->write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n)))
            notWritten(out->WriteError() ? out->WriteError() : std::make_error_code(std::errc::io_error));
    };
    proc = "CBitmap.BuildHead";
    write(plan.head.b.data(), kHeadBytes);

    proc = "CBitmap.BuildBody";
    const std::int64_t rowIn = BmpRowBytes(plan.w0), rowOut = BmpRowBytes(plan.w1);
    const std::int64_t left = std::max<std::int64_t>(e.west, 0);
    const std::int64_t cutW = std::max<std::int64_t>(-e.west, 0), cutE = std::max<std::int64_t>(-e.east, 0);
    const std::int64_t cutN = std::max<std::int64_t>(-e.north, 0), cutS = std::max<std::int64_t>(-e.south, 0);
    const std::int64_t take = 3 * (plan.w0 - cutW - cutE);

    // A fill row: new pixels, then zero bytes up to a multiple of 4. The
    // output row starts as one: its west and east fills and its filler stay,
    // only the old pixels between them change from row to row.
    std::vector<std::uint8_t> fillRow(static_cast<std::size_t>(rowOut), 0);
    for (std::int64_t x = 0; x < plan.w1; ++x)
        std::copy(fill.begin(), fill.end(), fillRow.begin() + static_cast<std::ptrdiff_t>(3 * x));
    std::vector<std::uint8_t> outRow = fillRow;
    std::vector<std::uint8_t> inRow(static_cast<std::size_t>(rowIn));

    const std::int64_t keep = plan.h0 - cutN - cutS;
    // with no pixel kept there is no edge to repeat: the fill serves
    const bool fromEdges = plan.kind == BitmapKind::S && keep > 0 && take > 0;
    const auto at = [](std::vector<std::uint8_t>& row, std::int64_t x) {
        return row.begin() + static_cast<std::ptrdiff_t>(3 * x);
    };
    auto writeRow = [&](const std::vector<std::uint8_t>& row) { write(row.data(), row.size()); };
    // the south fill rows of a texture scale are its first kept row, read
    // before they are written
    if (!fromEdges)
        for (std::int64_t r = 0; r < e.south; ++r) writeRow(fillRow);
    for (std::int64_t r = 0; r < cutS; ++r) read(inRow.data(), rowIn);
    for (std::int64_t r = 0; r < keep; ++r) {
        read(inRow.data(), rowIn);
        std::copy_n(at(inRow, cutW), take, at(outRow, left));
        if (fromEdges) {
            const std::int64_t right = left + take / 3;  // the first new pixel in the east
            for (std::int64_t x = 0; x < left; ++x) std::copy_n(at(outRow, left), 3, at(outRow, x));
            for (std::int64_t x = right; x < plan.w1; ++x) std::copy_n(at(outRow, right - 1), 3, at(outRow, x));
            if (r == 0)
                for (std::int64_t k = 0; k < e.south; ++k) writeRow(outRow);
        }
        writeRow(outRow);
    }
    // north of the rows kept: the last row written, or the fill
    for (std::int64_t r = 0; r < e.north; ++r) writeRow(fromEdges ? outRow : fillRow);
    if (plan.fromLoaded) {
        // the rows cut off in the north and whatever follows the rows
        while (in.read(reinterpret_cast<char*>(inRow.data()), static_cast<std::streamsize>(rowIn)) || in.gcount() > 0)
            hash.Add(inRow.data(), static_cast<std::size_t>(in.gcount()));
        if (in.bad())
            ThrowMsg(err::PathFileAccess, "Die Bitmap-Datei %1 konnte nicht vollständig gelesen werden.",
                  {plan.source.string()});
        plan.hash = hash.Value();
    }

    proc = "CBitmap.GrowFile";
    std::error_code ec = out->Flush();
    if (!ec) ec = ops.Sync(*out);
    if (!ec) ec = out->Close();
    if (ec) notWritten(ec);
}

}  // namespace

std::string BitmapCheckNote(BitmapKind kind, std::string_view storedName, const BitmapCheck& check,
                            std::int32_t extX, std::int32_t extY)
{
    std::string_view shown = storedName;
    if (!shown.empty() && shown.front() == '\\') shown.remove_prefix(1);
    const std::string_view kindText = BitmapKindText(kind);
    switch (check.status) {
    case BitmapCheck::Status::NoName: return {};
    case BitmapCheck::Status::Ok: break;
    case BitmapCheck::Status::OutsideFolder:
        return FormatMsg("%1 '%2' liegt nicht im Verzeichnis der Anlage;%nsie wird während dieser Sitzung ignoriert.",
                         {kindText, shown});
    case BitmapCheck::Status::Missing: return FormatMsg("%1 '%2' nicht vorhanden", {kindText, shown});
    case BitmapCheck::Status::NotBmp:
        return FormatMsg("%1 '%2' ist keine gültige BMP-Datei;%nsie wird während dieser Sitzung ignoriert.",
                         {kindText, shown});
    case BitmapCheck::Status::WrongSize:
        if (check.form.empty())
            return FormatMsg("%1 '%2' hat die falsche Größe %3 x %4;%nerwartet werden %5 x %6 Pixel.",
                             {kindText, shown, check.width, check.height, extX, extY});
        break;
    }
    if (check.form.empty()) return {};
    // a form the grow cannot stream, or not even the ground image show
    std::string text = FormatMsg("%1 '%2' (%3 x %4 Pixel): %5;%nmit ihr in dieser Form kann Tavrik die Anlage nicht "
                                 "vergrößern oder verkleinern.%n%6",
                                 {kindText, shown, check.width, check.height, check.form, GrowableForm(true)});
    if (kind == BitmapKind::F && !check.drawable) text += FormatMsg("%nSie wird nicht als Bodenbild gezeigt.");
    if (check.status == BitmapCheck::Status::WrongSize)
        text += FormatMsg("%nAußerdem hat sie die falsche Größe; erwartet werden %1 x %2 Pixel.", {extX, extY});
    return text;
}

// ---------------------------------------------------------------------------

CBitmap::CBitmap(FileOps& ops) : ops_(&ops) {}

CBitmap::~CBitmap()
{
    try {
        DropCopies();
    } catch (...) {  // nothing may leave a destructor; the copies are only left behind
        NoteDroppedError("CBitmap::~CBitmap");
    }
}


void CBitmap::Init(fs::path folder, BitmapNames names)
{
    folder_ = std::move(folder);
    for (BitmapKind kind : kBitmapKinds) {
        std::string& name = names[Index(kind)];
        Slot& s = slot(kind);
        s.loaded = IsNameInsideLayoutFolder(name) ? std::move(name) : std::string();
        s.current = s.loaded;
        s.previous.clear();
        s.pending = false;
        s.loadedStamp = s.loaded.empty() ? std::nullopt : StampOf(PathOf(s.loaded));
        s.loadedHash.reset();
    }
    growPending_ = false;
    KillPictureF();
    if (helperFiles_) helperFiles_->SetBitmaps(LoadedFiles());
}

std::vector<fs::path> CBitmap::LoadedFiles() const
{
    std::vector<fs::path> files;
    for (const Slot& s : slots_)
        if (!s.loaded.empty()) files.push_back(PathOf(s.loaded));
    return files;
}

std::optional<BitmapSize> BitmapSizeOf(const fs::path& p)
{
    const std::optional<BmpHead> head = ReadHead(p);
    if (!head || !head->IsBm()) return std::nullopt;
    return BitmapSize{head->I32(18), head->I32(22)};
}

namespace {

// Whether the file `p` is no longer the one noted (see RequireAsNoted).
bool ChangedSince(const fs::path& p, const std::optional<FileStamp>& noted, const std::optional<ContentDigest>& hash)
{
    // gone, or no file any more (a folder, a dangling link): whatever needs
    // it says that it is missing
    const std::optional<FileStamp> now = StampOf(p);
    if (!now || now == noted || !LeadsToAFile(p)) return false;
    // only touched: the same bytes under a new time or file number
    return !hash || HashOfFile(p) != hash;
}

}  // namespace

void RequireAsNoted(const fs::path& p, const std::optional<FileStamp>& noted, const std::optional<ContentDigest>& hash,
                    std::string_view what)
{
    if (!ChangedSince(p, noted, hash)) return;
    throw Refusal(FormatMsg("%1 %2 wurde seit dem Öffnen verändert.%n%3", {what, p.string(), KeepChangesWayOut()}));
}

bool CBitmap::LoadedChanged(BitmapKind kind) const
{
    const Slot& s = slot(kind);
    return !s.loaded.empty() && ChangedSince(PathOf(s.loaded), s.loadedStamp, s.loadedHash);
}

void CBitmap::RequireLoadedUnchanged(BitmapKind kind) const
{
    const Slot& s = slot(kind);
    if (!s.loaded.empty()) RequireAsNoted(PathOf(s.loaded), s.loadedStamp, s.loadedHash, "Die Bitmap");
}

std::string CBitmap::CreateTemp(const std::string& loaded, std::unique_ptr<OwnFile>& out)
{
    const fs::path named = PathOf(loaded);  // shown as the system writes it
    for (int n = 1; n <= kLastCopyNumber; ++n) {
        char digits[8];
        std::snprintf(digits, sizeof digits, ".%03d", n);
        const std::string candidate = loaded + digits;
        bool heldByAKind = false;  // never the name of another kind's file, even a missing one
        for (const Slot& s : slots_) heldByAKind = heldByAKind || EqualsFolded(s.loaded, candidate);
        const fs::path p = PathOf(candidate);
        if (heldByAKind || ops_->Exists(p)) continue;
        if (!ReachedWithoutLinks(folder_, p))  // made a link since the grow looked
            throw Refusal(FormatMsg("Die Bitmap %1 liegt in einem Ordner, der eine Verknüpfung ist; dort legt "
                                    "Tavrik keine Dateien an.%n%2",
                                    {p.string(), KeepChangesWayOut()}),
                          std::make_error_code(std::errc::too_many_symbolic_link_levels));
        // Made exclusively: a name another copy of the program took in the
        // meantime is passed over, never truncated. Marked in use and noted
        // as ours before it has its name, so that no opening elsewhere ever
        // takes it for a leftover or misses it as one.
        std::optional<CCopyInUse> mark;
        std::unique_ptr<OwnFile> naming;  // the list stays locked until the copy has its name
        std::error_code ec;
        out = ops_->Create(p, ec, [&](OwnFile& f) -> std::error_code {
            mark.emplace(f);
            if (!helperFiles_) return {};
            const std::optional<FileStamp> stamp = f.Stamp();
            return stamp ? helperFiles_->Note(f.Path(), *stamp, &naming) : std::make_error_code(std::errc::io_error);
        });
        if (out) {
            if (mark && !mark->Held()) mark.emplace(*out);  // made the plain way: marked now
            if (mark) marks_.insert_or_assign(p, std::move(*mark));
            return candidate;
        }
        if (ec != std::errc::file_exists)
            throw FileError(ec, FormatMsg("Die Datei %1 kann nicht angelegt werden (%2).", {p.string(), CauseText(ec)}));
    }
    MsgError(FormatMsg("Der Versuch, eine temporäre Bitmap-Datei mit Namen%n%1%2.nnn%nanzulegen, ist "
                       "fehlgeschlagen.%m(nnn steht für 001 bis 999 - alle Dateien bereits vorhanden!)%m"
                       "Die Vergrößerung der Anlage wird abgebrochen!",
                       {(named.parent_path() / "").string(), named.filename().string()}));
    return {};
}

namespace {

// Whether two kinds named by one file grow into the same bytes: always when
// the grow makes no new pixel, else when their new pixels are the same
// (never the texture scale's, which repeat its edges).
bool SameGrowth(BitmapKind a, BitmapKind b, bool newPixels, std::int32_t heightCm, PackedColor colour)
{
    if (!newPixels) return true;
    return a != BitmapKind::S && b != BitmapKind::S && FillPixel(a, heightCm, colour) == FillPixel(b, heightCm, colour);
}

}  // namespace

bool CBitmap::Grow(std::int32_t west, std::int32_t north, std::int32_t east, std::int32_t south,
                   std::int32_t heightCm, PackedColor colour, const std::optional<BitmapSize>& layoutSize)
{
    if (growPending_) AcceptGrow();
    KillPictureF();
    params_ = GrowParams{west, north, east, south, heightCm, colour};
    const Edges edges{west, north, east, south};
    const bool newPixels = west > 0 || north > 0 || east > 0 || south > 0;

    std::vector<GrowPlan> plans;
    auto deleteNewCopies = [&] {
        std::vector<fs::path> made;
        for (const GrowPlan& p : plans)
            if (p.created) made.push_back(p.dest);
        Report("CBitmap.Grow", RemoveCopies(made));
        TidyHelperFiles();
    };
    // A loaded file that changed while it was read gives a copy of neither
    // its old nor its new content.
    auto requireReadWhole = [&] {
        for (const GrowPlan& plan : plans)
            if (plan.fromLoaded && StampOf(plan.source) != plan.stampBefore)
                throw Refusal(FormatMsg("Die Bitmap %1 wurde verändert, während sie gelesen wurde.%nVersuchen Sie es "
                                        "erneut, wenn das andere Programm damit fertig ist.",
                                        {plan.source.string()}));
    };
    const char* proc = "CBitmap.Grow";
    try {
        // Everything is checked before the first file is written.
        if (!slot(BitmapKind::H).loaded.empty() && (heightCm < kMinFillHeight || heightCm > kMaxFillHeight))
            ThrowMsg(err::Overflow, "Die Höhe %1 cm für neues Gelände liegt außerhalb von %2 bis %3 cm.",
                  {heightCm, kMinFillHeight, kMaxFillHeight});
        // the names a save of this growth writes down must read back
        if (helperFiles_) RequireHelperNamesFit(helperFiles_->Layout(), true);
        for (const fs::path& loaded : LoadedFiles()) RequireHelperNamesFit(loaded, false);
        for (BitmapKind kind : kBitmapKinds) {
            const Slot& s = slot(kind);
            if (s.loaded.empty()) continue;
            const fs::path source = PathOf(s.current).lexically_normal();
            // Layouts name a texture scale they were given without; unlike
            // the four older bitmaps, whose absence stops the grow, it is
            // passed over: it stays named, and missing, as it was read.
            if (kind == BitmapKind::S && !IsGrown(kind) && !LeadsToAFile(source)) continue;
            // Two names of one file (another case, or one attribute naming
            // another's file) are one file to grow, once: two copies would be
            // renamed over it in turn, and only the last would count.
            const auto same = std::ranges::find_if(plans, [&](const GrowPlan& p) { return p.source == source; });
            if (same != plans.end()) {
                if (!SameGrowth(same->kind, kind, newPixels, heightCm, colour))
                    throw Refusal(FormatMsg("Die Attribute \"%1\" und \"%2\" der Anlage nennen dieselbe Datei %3. "
                                            "Beim Vergrößern bekämen deren neue Pixel für jede Bitmap andere Werte, "
                                            "und eine Datei kann nur einen davon halten.%nGeben Sie jeder Bitmap eine "
                                            "eigene Datei.",
                                            {BitmapKindText(same->kind), BitmapKindText(kind), source.string()}));
                same->shared.push_back(kind);
                continue;
            }
            GrowPlan& plan = plans.emplace_back();
            plan.kind = kind;
            plan.source = source;
            plan.fromLoaded = !IsGrown(kind);
            plan.stampBefore = StampOf(plan.source);
            // the copy comes beside its file, and only in the layout's own folders
            if (LeadsToAFile(source) && !ReachedWithoutLinks(folder_, source))
                throw Refusal(FormatMsg("Die Bitmap %1 liegt in einem Ordner, der eine Verknüpfung ist; dort legt "
                                        "Tavrik keine Dateien an.%n%2",
                                        {source.string(), KeepChangesWayOut()}));
        }
        // Painted elsewhere since it was read, a bitmap is taken as it is
        // now; but one of another size (another window grew the layout and
        // saved) would grow into a bitmap that fits no layout. Every such
        // bitmap is named at once.
        std::string stale;
        for (const GrowPlan& plan : plans) {
            if (!plan.fromLoaded || !LoadedChanged(plan.kind)) continue;
            const std::optional<BitmapSize> now = BitmapSizeOf(plan.source);
            if (layoutSize && now && now == layoutSize) continue;
            stale += now && layoutSize
                         ? FormatMsg("Die Bitmap %1 wurde seit dem Öffnen verändert: sie hat jetzt %2 x %3 Pixel, "
                                     "diese Anlage braucht %4 x %5.%n",
                                     {plan.source.string(), now->width, now->height, layoutSize->width,
                                      layoutSize->height})
                         : FormatMsg("Die Bitmap %1 wurde seit dem Öffnen verändert.%n", {plan.source.string()});
        }
        if (!stale.empty())
            throw Refusal(stale + KeepChangesWayOut() +
                          FormatMsg("%nÖffnen Sie danach die Anlage neu, um mit dem jetzigen Stand ihrer Dateien "
                                    "weiterzuarbeiten."));
        for (GrowPlan& plan : plans) PlanGrow(plan, edges, proc);
        for (GrowPlan& plan : plans) {
            proc = "CBitmap.Grow";
            std::unique_ptr<OwnFile> out;
            plan.temp = CreateTemp(slot(plan.kind).loaded, out);
            if (plan.temp.empty()) {  // CreateTemp said why
                deleteNewCopies();
                return false;
            }
            plan.dest = PathOf(plan.temp);
            plan.created = true;  // from here on a failure deletes what was written
            GrowFile(*ops_, std::move(out), plan, edges, FillPixel(plan.kind, heightCm, colour), proc);
        }
        requireReadWhole();
    } catch (const std::exception& e) {
        try {
            // a file replaced while it was read fails the reading: the
            // user learns that it was replaced, not what the reading met
            requireReadWhole();
            if (const auto* refusal = dynamic_cast<const Refusal*>(&e)) throw *refusal;
            const std::string reason = ReasonOf(e);
            ReportError(proc, e, reason.empty() ? std::nullopt
                                                : std::optional(FormatMsg("Es ist ein Fehler aufgetreten!%nGrund: %1",
                                                                          {reason})));
        } catch (const Refusal& refusal) {
            MsgError(FormatMsg("Die Anlage wurde nicht vergrößert oder verkleinert; es wurde nichts verändert.%m%1",
                               {refusal.Description()}));
        }
        deleteNewCopies();
        return false;
    }
    // Every kind succeeded: only now do the names change, and a loaded file
    // read is noted as read, so that a save compares it with what it was.
    for (const GrowPlan& plan : plans) {
        auto take = [&](BitmapKind kind) {
            Slot& s = slot(kind);
            if (plan.fromLoaded) {
                s.loadedStamp = plan.stampBefore;
                s.loadedHash = plan.hash;
            }
            s.previous = s.current;
            s.current = plan.temp;
            s.pending = true;
        };
        take(plan.kind);
        std::ranges::for_each(plan.shared, take);
    }
    growPending_ = true;
    return true;
}

void CBitmap::AcceptGrow()
{
    std::vector<fs::path> replaced;
    for (Slot& s : slots_) {
        if (s.pending && !s.previous.empty() && s.previous != s.loaded && s.previous != s.current)
            replaced.push_back(PathOf(s.previous));
        s.pending = false;
        s.previous.clear();
    }
    growPending_ = false;
    Report("CBitmap.AcceptGrow", RemoveCopies(replaced));
    TidyHelperFiles();
}

void CBitmap::UndoGrow()
{
    std::vector<fs::path> made;
    for (Slot& s : slots_) {
        if (s.pending && s.current != s.previous) {
            made.push_back(PathOf(s.current));
            s.current = s.previous;
        }
        s.pending = false;
        s.previous.clear();
    }
    growPending_ = false;
    KillPictureF();
    Report("CBitmap.UndoGrow", RemoveCopies(made));
    TidyHelperFiles();
}

void CBitmap::Saved()
{
    for (Slot& s : slots_) {
        if (s.current == s.loaded) continue;
        marks_.erase(PathOf(s.current));  // renamed into place
        s.current = s.loaded;
        s.loadedStamp = StampOf(PathOf(s.loaded));
        s.loadedHash.reset();
    }
}

void CBitmap::Terminate() { Report("CBitmap.Terminate", DropCopies()); }

void CBitmap::TidyHelperFiles() noexcept
{
    if (helperFiles_) helperFiles_->Tidy();
}

std::vector<std::string> CBitmap::DropCopies()
{
    std::vector<fs::path> copies;
    for (Slot& s : slots_) {
        if (s.pending && !s.previous.empty() && s.previous != s.loaded && s.previous != s.current)
            copies.push_back(PathOf(s.previous));
        if (!s.current.empty() && s.current != s.loaded) copies.push_back(PathOf(s.current));
        s.pending = false;
        s.previous.clear();
    }
    growPending_ = false;
    KillPictureF();
    std::vector<std::string> problems = RemoveCopies(copies);
    TidyHelperFiles();
    return problems;
}

std::vector<std::string> CBitmap::RemoveCopies(std::vector<fs::path> copies)
{
    // kinds whose names lead to one file share its copies
    std::sort(copies.begin(), copies.end());
    copies.erase(std::unique(copies.begin(), copies.end()), copies.end());
    std::vector<std::string> problems;
    for (const fs::path& p : copies) {
        marks_.erase(p);
        if (std::string problem = RemoveHelperFile(*ops_, p); !problem.empty()) problems.push_back(std::move(problem));
    }
    return problems;
}

void CBitmap::Report(std::string_view proc, const std::vector<std::string>& problems)
{
    for (const std::string& problem : problems) ReportError(proc, err::PathFileAccess, problem);
}

const RgbImage* CBitmap::PictureF()
{
    if (!picture_) {
        const std::string& name = slot(BitmapKind::F).current;
        if (name.empty()) return nullptr;
        picture_ = ReadBmp24(PathOf(name));
    }
    return picture_ ? &*picture_ : nullptr;
}

bool CBitmap::isValidBmp(std::string_view storedName, std::int32_t& width, std::int32_t& height)
{
    if (storedName.empty() || !IsNameInsideLayoutFolder(storedName)) return false;
    const fs::path p = PathOf(storedName);
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        ReportError("CBitmap.isValidBMP", err::PathFileAccess,
                    FormatMsg("Die Datei %1 kann nicht gelesen werden.", {p.string()}));
        return false;
    }
    BmpHead head;
    if (!in.read(reinterpret_cast<char*>(head.b.data()), kHeadBytes)) return false;  // no whole header
    if (!head.IsBm()) return false;
    width = head.I32(18);
    height = head.I32(22);
    return true;
}

BitmapCheck CBitmap::CheckBitmap(std::string_view storedName, std::int32_t extX, std::int32_t extY)
{
    using Status = BitmapCheck::Status;
    BitmapCheck r;
    if (storedName.empty()) r.status = Status::NoName;
    else if (!IsNameInsideLayoutFolder(storedName)) r.status = Status::OutsideFolder;
    else if (!LeadsToAFile(PathOf(storedName))) r.status = Status::Missing;
    else if (!isValidBmp(storedName, r.width, r.height)) r.status = Status::NotBmp;
    else {
        if (const std::optional<BmpHead> head = ReadHead(PathOf(storedName))) {
            r.form = FormProblem(*head);
            r.drawable = ReadsAsBmp24(head->b);
        }
        // counted as the user counts them, also for a bitmap stored top-down
        r.width = static_cast<std::int32_t>(std::min<std::int64_t>(Magnitude(r.width), INT32_MAX));
        r.height = static_cast<std::int32_t>(std::min<std::int64_t>(Magnitude(r.height), INT32_MAX));
        r.status = r.width == extX && r.height == extY ? Status::Ok : Status::WrongSize;
    }
    return r;
}

bool CBitmap::CheckBitmaps(const IFormAnlage& form)
{
    bool usableF = false;
    for (BitmapKind kind : kBitmapKinds) {
        const std::string& name = form.BitmapFile(kind);
        const BitmapCheck check = CheckBitmap(name, form.extX(), form.extY());
        const std::string note = BitmapCheckNote(kind, name, check, form.extX(), form.extY());
        if (!note.empty()) LogHint(note);
        if (kind == BitmapKind::F) usableF = check.Usable();
    }
    return usableF;
}

}  // namespace tavrik
