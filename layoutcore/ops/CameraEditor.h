#pragma once
// The work of the camera dialog, without widgets: which cameras it shows,
// moving a camera up or down, names and heights, and the renumbering of the
// camera contacts when the dialog closes.
//
// The editor works on the layout window's camera list itself (the children
// array of "Kammerasammlung"), so every change is in the layout at once and
// is written in the list's order; each change calls the `changed` callback
// (the window's changed mark). A camera's number is its 1-based position in
// the list; camera contacts name cameras by number, so on layouts of version
// "5" and later the contacts are renumbered when the dialog closes, whichever
// way it closes, once the order differs from the one at opening. Older
// layouts keep their contacts as they are.
//
// From version "3" on the list holds two camera systems: the first half
// ("statisch") and the second half ("dynamisch", one camera more when the
// count is odd). The dialog shows one range at a time; its entry i is the
// camera at First() + i.

#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "scenery/Kameras.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tavrik {

class CCameraEditor {
public:
    enum class Range { Whole, Static, Dynamic };
    enum class MoveResult {
        Moved,
        NotPossible,     // no such entry, or the first or last one
        NumberTooLarge,  // a camera named by a camera contact would get a number above 255
    };
    // A camera contact holds a camera's number in one byte.
    static constexpr std::int32_t kMaxContactCamera = 255;
    // From this many characters the simulator may cut a camera's name off.
    static constexpr std::size_t kNameWarningLength = 26;

    CCameraEditor(IFormAnlage& form, const CAnlVersion& version, std::function<void()> changed);

    bool HasCamSystems() const noexcept { return hasCamSystems_; }
    std::int32_t CameraCount() const noexcept;

    // --- the range shown -------------------------------------------------------------
    void ShowRange(Range range);
    // 0-based index range of the cameras shown; Last() < First() when it is empty.
    std::int32_t First() const noexcept { return first_; }
    std::int32_t Last() const noexcept { return last_; }
    std::int32_t EntryCount() const noexcept { return last_ >= first_ ? last_ - first_ + 1 : 0; }
    std::vector<std::string> EntryNames() const;
    // The camera of an entry of the range; error 9 outside the range.
    CNodeKamera& Camera(std::int32_t entry) const;

    // --- order -------------------------------------------------------------------------
    // Swaps the cameras of two entries of the range (the list entries follow
    // in the dialog).
    MoveResult SwapCams(std::int32_t i, std::int32_t j);
    // Why the last SwapCams answered NumberTooLarge.
    const std::string& RefusalText() const noexcept { return refusal_; }
    // order[k - 1]: the number that the camera now at position k had at opening.
    const std::vector<std::int32_t>& Order() const noexcept { return order_; }
    bool OrderChanged() const noexcept;

    // --- names -------------------------------------------------------------------------
    // Characters that a layout file cannot hold in a name: control characters
    // and the two non-characters U+FFFE and U+FFFF (a conforming parser
    // refuses them even as character references).
    static bool HasForbiddenCharacters(std::string_view utf8) noexcept;
    static std::string ForbiddenCharactersText();
    // Only with camera systems, from kNameWarningLength characters on.
    bool NameWarning(std::string_view utf8) const noexcept;
    // Gives the camera of the entry the name; false (nothing changes) for a
    // name with forbidden characters.
    bool SetName(std::int32_t entry, const std::string& name);

    // --- heights -----------------------------------------------------------------------
    // A height typed in metres in the user's number format, in whole
    // centimetres (halves to the even neighbour, on the decimal digits as
    // typed); none for a text that is no number or whose centimetres do not
    // fit 32 bits.
    static std::optional<std::int32_t> HeightCm(std::string_view text);
    static std::string InvalidNumberText(std::string_view text);
    // The lowest and highest height of the cameras of the entries, each
    // rounded to whole centimetres; none without entries (or when no camera
    // of them has a known position).
    std::optional<std::pair<double, double>> HeightRange(const std::vector<std::int32_t>& entries) const;
    // Sets the cameras of the entries to the height, or raises them by it.
    // Only cameras whose height changes get a frame written; a camera without
    // a known position (no frame in its file) is passed over, here and in
    // HeightRange.
    void SetHeights(const std::vector<std::int32_t>& entries, std::int32_t cm, bool absolute);

    // --- texts of the dialog -------------------------------------------------------------
    static std::string OrderCountText(std::int32_t entries);
    static std::string HeightCountText(std::int32_t entries, std::int32_t ticked);
    static std::string HeightRangeText(double minCm, double maxCm);

    // --- closing -----------------------------------------------------------------------
    // Runs once, whichever way the dialog closes: on version "5" or later and
    // when the order changed, every camera contact is renumbered. True when it
    // renumbered. Later calls do nothing.
    bool Close();

private:
    void Changed() const;
    std::int32_t CameraIndex(std::int32_t entry) const;
    bool NamedByContact(std::int32_t originalNumber) const;

    NodeArrayPtr cams_;
    IFormAnlage& form_;
    bool hasCamSystems_;
    bool renumbersContacts_;
    std::function<void()> changed_;
    std::int32_t first_ = 0;
    std::int32_t last_ = -1;
    std::vector<std::int32_t> order_;
    // camera numbers named by camera contacts, when the list is long enough
    // for a move to push one of them beyond a byte
    std::unordered_set<std::int32_t> contactCameras_;
    std::string refusal_;
    bool closed_ = false;
};

}  // namespace tavrik
