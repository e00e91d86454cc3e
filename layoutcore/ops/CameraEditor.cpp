/*
 * Edits the layout's camera list in place for the camera dialog. The constructor compacts the list
 * and sets order_ to the identity. On layouts of version "5" or later with more than 255 cameras
 * it also walks every contact once, noting which camera numbers contacts name. ShowRange picks the
 * slice of the list that entries index, so every entry-based call goes through CameraIndex and its
 * range check. SwapCams moves cameras and their opening numbers together in cams_ and order_, and
 * Close turns order_ into one renumbering of the contacts, then resets it.
 */
#include "layoutcore/ops/CameraEditor.h"

#include "core/Encoding.h"
#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/InputChecker.h"
#include "core/Services.h"
#include "layoutcore/ops/ProcKontaktKamera.h"
#include "scenery/ForAll.h"
#include "track/Kontakt.h"
#include "track/TrackProcs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <utility>

namespace tavrik {

namespace {

// Notes the camera numbers that camera contacts name.
class CProcContactCameras final : public IProc {
public:
    explicit CProcContactCameras(std::unordered_set<std::int32_t>& numbers) : numbers_(numbers) {}
    bool Process(const NodePtr& node, std::int32_t) override
    {
        auto& kontakt = node_cast<CNodeKontakt>(*node);
        // Only camera contacts name cameras; every other contact is passed over, and true lets the
        // walk go on.
        if (kontakt.SetType() != CProcKontaktKamera::kCameraContact) return true;
        // ConnectF carries two camera numbers, in bits 0-7 and 16-23, and a 0 byte names no
        // camera; e.g. 0x00050003 notes cameras 3 and 5.
        const auto bits = static_cast<std::uint32_t>(kontakt.ConnectF());
        for (std::uint32_t b : {bits & 0xFFu, (bits >> 16) & 0xFFu})
            if (b != 0) numbers_.insert(static_cast<std::int32_t>(b));
        return true;
    }
    bool Start() override { return true; }
    bool Finish() override { return true; }

private:
    std::unordered_set<std::int32_t>& numbers_;
};

// Runs `last` behind CProcGleise and CProcKontakte over every track system.
void WalkAllContacts(IFormAnlage& form, std::shared_ptr<IProc> last)
{
    // The walk is started on CProcGleise, the head of the chain, so `last` is reached behind
    // CProcKontakte and gets the nodes that CProcContactCameras casts to CNodeKontakt.
    auto gleise = std::make_shared<CProcGleise>();
    ChainProcs({gleise, std::make_shared<CProcKontakte>(), std::move(last)});
    ForAll().Gleissysteme(form.Gleissysteme(), *gleise);
}

}  // namespace

CCameraEditor::CCameraEditor(IFormAnlage& form, const CAnlVersion& version, std::function<void()> changed)
    : cams_(form.Kameras()),
      form_(form),
      hasCamSystems_(version.VersionOrLater("3")),
      renumbersContacts_(version.VersionOrLater("5")),
      changed_(std::move(changed))
{
    // the collection holds only cameras; an emptied entry would give every
    // camera behind it a number other than the one it is written with
    if (cams_ && std::any_of(cams_->begin(), cams_->end(), [](const NodePtr& n) { return !n; })) cams_->Compact();

    // order_ starts as 1..n, meaning no camera has moved yet.
    const std::int32_t n = CameraCount();
    order_.resize(static_cast<std::size_t>(n));
    std::iota(order_.begin(), order_.end(), 1);
    // Only with more than 255 cameras can a swap give a camera a number above a byte, so only then
    // are contact cameras collected; otherwise the set stays empty and NamedByContact is false for
    // every camera.
    if (renumbersContacts_ && n > kMaxContactCamera)
        WalkAllContacts(form_, std::make_shared<CProcContactCameras>(contactCameras_));
    ShowRange(Range::Whole);
}

std::int32_t CCameraEditor::CameraCount() const noexcept { return cams_ ? cams_->Count() : 0; }

void CCameraEditor::Changed() const
{
    if (changed_) changed_();
}

// --- range ----------------------------------------------------------------------------------

void CCameraEditor::ShowRange(Range range)
{
    const std::int32_t n = CameraCount();
    // Without camera systems the list is one range, whatever was asked.
    if (!hasCamSystems_) range = Range::Whole;
    switch (range) {
    case Range::Whole:
        first_ = 0;
        last_ = n - 1;
        break;
    // Static takes n / 2 cameras and Dynamic the rest: with n = 7 the ranges are 0..2 and 3..6,
    // and with n = 1 Static is empty (last_ = -1).
    case Range::Static:
        first_ = 0;
        last_ = n / 2 - 1;
        break;
    case Range::Dynamic:
        first_ = n / 2;
        last_ = n - 1;
        break;
    }
}

std::int32_t CCameraEditor::CameraIndex(std::int32_t entry) const
{
    // entry counts from the start of the range shown; e.g. in the Dynamic range of 7 cameras,
    // entry 0 is list index 3.
    if (entry < 0 || entry >= EntryCount()) throw TavrikError(err::SubscriptOutOfRange);
    return first_ + entry;
}

CNodeKamera& CCameraEditor::Camera(std::int32_t entry) const
{
    return node_cast<CNodeKamera>(*cams_->Item(CameraIndex(entry)));
}

std::vector<std::string> CCameraEditor::EntryNames() const
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(EntryCount()));
    for (std::int32_t i = 0; i < EntryCount(); ++i) names.push_back(Camera(i).CamName());
    return names;
}

// --- order ----------------------------------------------------------------------------------

bool CCameraEditor::NamedByContact(std::int32_t originalNumber) const
{
    return contactCameras_.count(originalNumber) != 0;
}

CCameraEditor::MoveResult CCameraEditor::SwapCams(std::int32_t i, std::int32_t j)
{
    // Both entries must be distinct and inside the range shown; both are offset by the same
    // first_, so a swap never crosses ranges.
    if (i == j || i < 0 || j < 0 || i >= EntryCount() || j >= EntryCount()) return MoveResult::NotPossible;
    const std::int32_t p = first_ + i, q = first_ + j;
    const auto slot = [](std::int32_t index) { return static_cast<std::size_t>(index); };
    // camera numbers are positions + 1; a contact byte holds up to 255
    for (auto [from, to] : {std::pair{p, q}, std::pair{q, p}}) {
        // Each camera is checked against the number it would get, to + 1, using its opening number
        // from order_, because contactCameras_ holds numbers as they were at opening; e.g. the
        // camera opened as 12 cannot move to index 299 (number 300) when a contact names 12.
        if (to + 1 > kMaxContactCamera && NamedByContact(order_[slot(from)])) {
            refusal_ = FormatMsg(
                "Die Kamera \"%1\" wird von einem Kamera-Kontakt angesprochen und kann nicht "
                "Kamera Nr. %2 werden.%mEin Kamera-Kontakt kann nur die Kameras 1 bis %3 ansprechen.",
                {node_cast<CNodeKamera>(*cams_->Item(from)).CamName(), to + 1, kMaxContactCamera});
            return MoveResult::NumberTooLarge;
        }
    }

    // The list entries are swapped in place, so the layout has the new order at once; order_ is
    // swapped with them so it still maps each position to its opening number.
    NodePtr a = cams_->Item(p);
    cams_->SetItem(p, cams_->Item(q));
    cams_->SetItem(q, std::move(a));
    std::swap(order_[slot(p)], order_[slot(q)]);
    Changed();
    return MoveResult::Moved;
}

bool CCameraEditor::OrderChanged() const noexcept
{
    // Any position whose opening number differs from position + 1 means an order not restored; two
    // swaps that cancel out leave the identity and report no change.
    for (std::size_t k = 0; k < order_.size(); ++k)
        if (order_[k] != static_cast<std::int32_t>(k + 1)) return true;
    return false;
}

// --- names ----------------------------------------------------------------------------------

bool CCameraEditor::HasForbiddenCharacters(std::string_view utf8) noexcept
{
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, pos);
        // C0 controls below U+0020, DEL and the C1 range U+007F to U+009F, and the non-characters
        // U+FFFE and U+FFFF.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF) return true;
    }
    return false;
}

std::string CCameraEditor::ForbiddenCharactersText()
{
    return FormatMsg(
        "Der Kameratext enthält Steuerzeichen.%mEine Anlagendatei kann sie nicht aufnehmen; "
        "bitte korrigieren Sie Ihre Eingabe.");
}

bool CCameraEditor::NameWarning(std::string_view utf8) const noexcept
{
    // The limit is checked on the count CountUtf8Chars gives over the whole text, not on its byte
    // size.
    return hasCamSystems_ && CountUtf8Chars(utf8, utf8.size()) >= kNameWarningLength;
}

bool CCameraEditor::SetName(std::int32_t entry, const std::string& name)
{
    if (HasForbiddenCharacters(name)) return false;
    CNodeKamera& cam = Camera(entry);
    // The name is only written when it differs, yet Changed runs for every accepted name.
    if (cam.CamName() != name) cam.SetCamName(name);
    Changed();
    return true;
}

// --- heights --------------------------------------------------------------------------------

std::optional<std::int32_t> CCameraEditor::HeightCm(std::string_view text)
{
    if (!InputChecker().isReal(text)) return std::nullopt;
    // isReal has vetted the text, so below every character of the two parts is taken as a digit;
    // the sign is dropped so the rounding works on the magnitude and is the same for negative
    // heights.
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::string sep = SepDecimal();
    std::string_view whole = text, fraction;
    // Without a separator in the text, all of it is whole metres; an empty separator would match
    // at position 0, so it is ignored.
    if (std::size_t at = text.find(sep); !sep.empty() && at != std::string_view::npos) {
        whole = text.substr(0, at);
        fraction = text.substr(at + sep.size());
    }
    // whole metres, then centimetres from the first two decimals; the rest
    // decides the rounding, exactly as typed (no binary fraction in between)
    std::int64_t cm = 0;
    // 2^31 is the magnitude of the lowest int32, so a negative height can reach it; the check in
    // the loop keeps long digit strings from overflowing the int64, and the final check settles
    // the exact range.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (char c : whole) {
        cm = cm * 10 + (c - '0');
        if (cm * 100 > kLimit) return std::nullopt;
    }
    cm *= 100;
    // Missing decimals count as 0: "1,5" gives 100 + 50 = 150 cm.
    for (std::size_t k = 0; k < 2; ++k) cm += (k < fraction.size() ? fraction[k] - '0' : 0) * (k == 0 ? 10 : 1);
    // Digits beyond the second round: above half up, exactly half to even. "1,235" is 123 with
    // rest "5", half and odd, so 124; "1,245" stays 124; "1,2451" is above half, 125.
    if (fraction.size() > 2) {
        const std::string_view rest = fraction.substr(2);
        const bool aboveHalf =
            rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string_view::npos);
        const bool half = rest[0] == '5' && !aboveHalf;
        if (aboveHalf || (half && cm % 2 != 0)) ++cm;
    }
    if (negative) cm = -cm;
    // The loop lets cm reach at most 100 above its limit, so this check is still needed.
    if (cm < std::numeric_limits<std::int32_t>::min() || cm > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(cm);
}

std::string CCameraEditor::InvalidNumberText(std::string_view text)
{
    return FormatMsg("Ungültige Zahl >%1< !%mBitte korrigieren Sie Ihre Eingabe.", {text});
}

std::optional<std::pair<double, double>> CCameraEditor::HeightRange(const std::vector<std::int32_t>& entries) const
{
    std::optional<std::pair<double, double>> range;
    for (std::int32_t entry : entries) {
        // a camera without a known position has no height either
        if (!Camera(entry).HasPosition()) continue;
        // Heights are compared in rounded centimetres (nearbyint in the current rounding mode), so
        // 149.6 and 150.4 both count as 150.
        const double z = std::nearbyint(Camera(entry).DreiBein().Pos().Z);
        if (!range)
            range.emplace(z, z);
        else
            range = std::pair{std::min(range->first, z), std::max(range->second, z)};
    }
    return range;
}

void CCameraEditor::SetHeights(const std::vector<std::int32_t>& entries, std::int32_t cm, bool absolute)
{
    for (std::int32_t entry : entries) {
        CNodeKamera& cam = Camera(entry);
        // a height alone would give it a made-up frame at the origin
        if (!cam.HasPosition()) continue;
        const double old = cam.DreiBein().Pos().Z;
        // absolute sets Z to cm, otherwise cm is added: Z 150.4 with cm = -20 gives 130.4.
        const double z = absolute ? static_cast<double>(cm) : old + cm;
        // Only a different Z goes through ChangeableDreiBein, so an unchanged camera's frame is
        // left untouched.
        if (z != old) cam.ChangeableDreiBein().Pos().Z = z;
    }
    // Changed runs even when no camera's height changed.
    Changed();
}

// --- texts ----------------------------------------------------------------------------------

std::string CCameraEditor::OrderCountText(std::int32_t entries) { return FormatMsg("%n%1 Kameras", {entries}); }

std::string CCameraEditor::HeightCountText(std::int32_t entries, std::int32_t ticked)
{
    return FormatMsg("%1 Kameras%n%2 ausgewählt", {entries, ticked});
}

std::string CCameraEditor::HeightRangeText(double minCm, double maxCm)
{
    static constexpr std::string_view kTitle = "Höhe der ausgewählten Kameras:";
    // Heights are shown in metres, cm / 100, and as one value when all cameras are at the same
    // height.
    if (minCm != maxCm) return FormatMsg("%1%n%2m - %3m", {kTitle, minCm / 100, maxCm / 100});
    return FormatMsg("%1%n%2m", {kTitle, minCm / 100});
}

// --- closing --------------------------------------------------------------------------------

bool CCameraEditor::Close()
{
    if (closed_) return false;
    // closed_ is set before the checks, so a second call returns false even when the first
    // renumbered nothing.
    closed_ = true;
    if (!renumbersContacts_ || !OrderChanged()) return false;
    auto renum = std::make_shared<CProcKontaktKamera>();
    renum->Init(order_);
    // After renumbering, the contacts name cameras by their current positions, so order_ is the
    // identity again and OrderChanged turns false.
    std::iota(order_.begin(), order_.end(), 1);
    WalkAllContacts(form_, renum);
    return true;
}

}  // namespace tavrik
