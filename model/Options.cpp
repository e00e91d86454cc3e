/*
 * Keeps the display options of the layout view: colour and visibility per track system, per
 * building collection and for goods, plus background colour and track marks. All are kept in the
 * settings store under kSection. Options() loads them once, on first use. The dialog reads them
 * with GetDialogValues, puts changes in force with ApplyDialogValues and stores them with
 * SaveDialogValues; applying and saving are separate calls. A collection tied to a track system
 * through ImmoOfTrackSystem mirrors that system's look. Only collections 4 and 5 have keys of
 * their own.
 */
#include "model/Options.h"

#include "core/FormatMsg.h"
#include "core/NumberText.h"
#include "core/Settings.h"
#include "core/StringUtil.h"

#include <charconv>
#include <memory>
#include <string>
#include <utility>

namespace tavrik {

namespace {

std::string ColorText(std::int32_t color)
{
    char buf[16];
    // Plain decimal digits, independent of locale. 16 chars hold any 32-bit value, "-2147483648"
    // being the longest at 11.
    auto res = std::to_chars(buf, buf + sizeof buf, color);
    return std::string(buf, res.ptr);
}

// A stored colour is a decimal whole number, blanks around allowed; anything
// else (an empty text, "rot", "1.5", a number beyond 32 bits) leaves the
// default in force rather than turning into some arbitrary colour.
std::int32_t ReadColor(const std::string& key, std::int32_t def)
{
    // The default goes in as text, so a missing key falls back to it through the same parse.
    std::string text = GetReg(COptions::kSection, key, ColorText(def));
    std::string_view digits = Trim(text);
    // Drops one leading '+', so " +255 " reads as 255.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    return ParseStrictInt32(digits).value_or(def);
}

bool ReadSwitch(const std::string& key, const char* def)
{
    // Only the exact text "0" switches off. Any other text, such as "no" or "", counts as on.
    return GetReg(COptions::kSection, key, def) != "0";
}

COptions::Look ReadLook(const std::string& colorKey, const std::string& visibleKey)
{
    // Colour 0 and visible are the defaults when the keys are absent.
    return {ReadColor(colorKey, 0), ReadSwitch(visibleKey, "1")};
}

bool SaveLook(const std::string& colorKey, const std::string& visibleKey, const COptions::Look& look)
{
    // Both saves run before their results are combined, so a refused colour still lets visibility
    // be stored.
    const bool color = SaveReg(COptions::kSection, colorKey, ColorText(look.color));
    const bool visible = SaveReg(COptions::kSection, visibleKey, look.visible ? "1" : "0");
    return color && visible;
}

template <std::size_t N>
bool InRange(std::int16_t number) noexcept
{
    // Accepts 1..N, the numbering that the arrays use with index number-1.
    return number >= 1 && static_cast<std::size_t>(number) <= N;
}

COptions::AskUserHandler& AskUserHandlerSlot()
{
    static COptions::AskUserHandler handler;
    return handler;
}

std::unique_ptr<COptions>& OptionsSlot()
{
    static std::unique_ptr<COptions> options;
    return options;
}

}  // namespace

void COptions::LoadSettings()
{
    for (std::int16_t i = 1; i <= TrackStyleCount(); ++i) {
        tracks_[i - 1] = ReadLook(FormatMsg("Track%1Color", {i}), FormatMsg("Track%1Visible", {i}));
        // The collection belonging to track system i takes that system's look. Collections 4 and 5
        // read their own keys afterwards.
        immos_[ImmoOfTrackSystem(i) - 1] = tracks_[i - 1];
    }
    for (int i : {4, 5}) immos_[i - 1] = ReadLook(FormatMsg("Immo%1Color", {i}), FormatMsg("Immo%1Visible", {i}));
    goods_ = ReadLook("GoodsColor", "GoodsVisible");
    // Background defaults to kWhite; track marks are off unless stored as anything but "0".
    bgColor_ = ReadColor("BGColor", kWhite);
    trackMarks_ = ReadSwitch("TrackMarks", "0");
}

std::int32_t COptions::TrackColor(std::int16_t system) const noexcept
{
    // An out-of-range system such as 5 answers colour 0 and, in TrackVisible, visible. The setters
    // ignore such a number.
    return InRange<4>(system) ? tracks_[system - 1].color : 0;
}

void COptions::SetTrackColor(std::int16_t system, std::int32_t color) noexcept
{
    if (InRange<4>(system)) tracks_[system - 1].color = color;
}

bool COptions::TrackVisible(std::int16_t system) const noexcept
{
    return InRange<4>(system) ? tracks_[system - 1].visible : true;
}

void COptions::SetTrackVisible(std::int16_t system, bool visible) noexcept
{
    if (InRange<4>(system)) tracks_[system - 1].visible = visible;
}

std::int32_t COptions::ImmoColor(std::int16_t collection) const noexcept
{
    return InRange<6>(collection) ? immos_[collection - 1].color : 0;
}

void COptions::SetImmoColor(std::int16_t collection, std::int32_t color) noexcept
{
    if (InRange<6>(collection)) immos_[collection - 1].color = color;
}

bool COptions::ImmoVisible(std::int16_t collection) const noexcept
{
    return InRange<6>(collection) ? immos_[collection - 1].visible : true;
}

void COptions::SetImmoVisible(std::int16_t collection, bool visible) noexcept
{
    if (InRange<6>(collection)) immos_[collection - 1].visible = visible;
}

COptions::DialogValues COptions::GetDialogValues() const
{
    DialogValues v;
    v.tracks = tracks_;
    // The dialog carries only collections 4 and 5. The others follow their track systems.
    v.immos = {immos_[3], immos_[4]};
    v.goods = goods_;
    v.bgColor = bgColor_;
    v.trackMarks = trackMarks_;
    return v;
}

void COptions::ApplyDialogValues(const DialogValues& v)
{
    for (std::int16_t i = 1; i <= TrackStyleCount(); ++i) {
        tracks_[i - 1] = v.tracks[i - 1];
        // Mirrored again, so a collection tied to a track system keeps the system's look after the
        // dialog.
        immos_[ImmoOfTrackSystem(i) - 1] = v.tracks[i - 1];
    }
    immos_[3] = v.immos[0];
    immos_[4] = v.immos[1];
    goods_ = v.goods;
    bgColor_ = v.bgColor;
    trackMarks_ = v.trackMarks;
}

bool COptions::SaveDialogValues(const DialogValues& v)
{
    // the keys LoadSettings reads, per category colour before visibility; a
    // key the store refused does not stop the others
    bool ok = true;
    for (int i = 1; i <= TrackStyleCount(); ++i)
        ok &= SaveLook(FormatMsg("Track%1Color", {i}), FormatMsg("Track%1Visible", {i}), v.tracks[i - 1]);
    for (int i : {4, 5})
        ok &= SaveLook(FormatMsg("Immo%1Color", {i}), FormatMsg("Immo%1Visible", {i}), v.immos[i - 4]);
    ok &= SaveLook("GoodsColor", "GoodsVisible", v.goods);
    ok &= SaveReg(kSection, "BGColor", ColorText(v.bgColor));
    ok &= SaveReg(kSection, "TrackMarks", v.trackMarks ? "1" : "0");
    return ok;
}

void COptions::AskUser()
{
    // a copy, so that a handler that installs another one stays alive while it runs
    if (AskUserHandler handler = AskUserHandlerSlot()) handler(*this);
}

COptions::ScopedAskUserHandler::ScopedAskUserHandler(AskUserHandler handler)
    : ScopedSlot(AskUserHandlerSlot(), std::move(handler))
{
}

COptions& Options()
{
    auto& slot = OptionsSlot();
    if (!slot) {
        // Settings are loaded before the object goes into the slot. If LoadSettings throws, the
        // slot stays empty and the next call tries again.
        auto options = std::make_unique<COptions>();
        options->LoadSettings();
        slot = std::move(options);
    }
    return *slot;
}

// The next Options() call reloads everything from the settings store.
void ResetOptions() { OptionsSlot().reset(); }

}  // namespace tavrik
