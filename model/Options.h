#pragma once
// The view options of the plan: colour and visibility of each drawing category,
// the background colour and the track-end marks. One process-wide object,
// created on first use from the settings section "Anlagen"; every layout
// window's drawing reads it, the view-options dialog changes it.
//
// Categories: track systems 1 to 4, building collections 1 to 6. Collections
// 1, 2, 3 and 6 hold the track-side objects of track systems 1, 2, 3 and 4 and
// have no settings of their own: they follow their track system whenever the
// options are read from the settings or taken over from the dialog.

#include "core/ScopedSlot.h"
#include "model/RgbImage.h"

#include <array>
#include <cstdint>
#include <functional>

namespace tavrik {

// Colours are packed as red + 256 * green + 65536 * blue (PackRgb and friends
// in model/RgbImage.h); 0 is black.

class COptions {
public:
    static constexpr const char* kSection = "Anlagen";
    static constexpr std::int32_t kWhite = 16777215;

    // Colour and visibility of one drawing category.
    struct Look {
        std::int32_t color = 0;
        bool visible = true;
        bool operator==(const Look&) const = default;
    };

    // Everything the view-options dialog shows and edits: one row per track
    // system, the rows of building collections 4 and 5, goods, background and
    // the track-end marks.
    struct DialogValues {
        std::array<Look, 4> tracks;    // track systems 1 to 4
        std::array<Look, 2> immos;     // building collections 4 and 5
        Look goods;
        std::int32_t bgColor = kWhite;
        bool trackMarks = false;
        bool operator==(const DialogValues&) const = default;
    };

    // Shows the view-options dialog for these options; installed by the
    // application, nothing is shown until then.
    using AskUserHandler = std::function<void(COptions&)>;

    // Defaults only; LoadSettings reads the stored values.
    COptions() = default;

    // Reads every value from the settings; entries that are missing keep
    // their default. A colour text that is not a whole number also counts as
    // missing. Visibilities and switches are on for every text but "0".
    void LoadSettings();

    std::int32_t TrackColor(std::int16_t system) const noexcept;        // 0 outside 1..4
    void SetTrackColor(std::int16_t system, std::int32_t color) noexcept;  // ignored outside 1..4
    bool TrackVisible(std::int16_t system) const noexcept;              // True outside 1..4
    void SetTrackVisible(std::int16_t system, bool visible) noexcept;
    static constexpr std::int16_t TrackStyleCount() noexcept { return 4; }

    std::int32_t ImmoColor(std::int16_t collection) const noexcept;     // 0 outside 1..6
    void SetImmoColor(std::int16_t collection, std::int32_t color) noexcept;
    bool ImmoVisible(std::int16_t collection) const noexcept;           // True outside 1..6
    void SetImmoVisible(std::int16_t collection, bool visible) noexcept;
    static constexpr std::int16_t ImmoStyleCount() noexcept { return 6; }

    // The building collection that holds the track-side objects of a track
    // system (1, 2, 3, 6 for 1 to 4); 0 outside 1..4.
    static constexpr std::int16_t ImmoOfTrackSystem(std::int16_t system) noexcept
    {
        return system >= 1 && system <= 3 ? system : system == 4 ? 6 : 0;
    }

    std::int32_t GoodsColor() const noexcept { return goods_.color; }
    void SetGoodsColor(std::int32_t color) noexcept { goods_.color = color; }
    bool GoodsVisible() const noexcept { return goods_.visible; }
    void SetGoodsVisible(bool visible) noexcept { goods_.visible = visible; }

    std::int32_t BgColor() const noexcept { return bgColor_; }
    void SetBgColor(std::int32_t color) noexcept { bgColor_ = color; }
    bool TrackMarks() const noexcept { return trackMarks_; }
    void SetTrackMarks(bool on) noexcept { trackMarks_ = on; }
    // Print the ids of selected tracks; switched by a menu, never stored.
    bool GleisId() const noexcept { return gleisId_; }
    void SetGleisId(bool on) noexcept { gleisId_ = on; }

    // The dialog's side: what it shows on opening, what its OK applies (the
    // track-side collections 1, 2, 3 and 6 follow their track system), and
    // what its Save stores for the next start. Save writes every key and
    // answers False when the store could not take one of them.
    DialogValues GetDialogValues() const;
    void ApplyDialogValues(const DialogValues& values);
    static bool SaveDialogValues(const DialogValues& values);

    // Shows the view-options dialog modally through the installed handler.
    void AskUser();

    // Installs a handler for the lifetime of the object and puts back the one
    // it replaced; an empty handler makes AskUser do nothing.
    class ScopedAskUserHandler : ScopedSlot<AskUserHandler> {
    public:
        explicit ScopedAskUserHandler(AskUserHandler handler);
    };

private:
    std::array<Look, 4> tracks_{};
    std::array<Look, 6> immos_{};
    Look goods_{};
    std::int32_t bgColor_ = kWhite;
    bool trackMarks_ = false;
    bool gleisId_ = false;
};

// The process-wide options, read from the settings on first use.
COptions& Options();
// Drops the process-wide options, so that the next use reads the settings
// again (tests).
void ResetOptions();

}  // namespace tavrik
