#pragma once
// The visitors of the track-style and electrification tools. Both tools count
// the selected tracks into one counter per track system when their dialog
// opens, then change the tracks of one style of one system at a time.
//
//   style counters            key = style id           count = tracks of that style
//   electrification counters  key = 2·style            count = tracks of that style
//                             key = 2·style + 1        count = the electrified ones
//
// Style ids are 16-bit (-1 no style, -2 a moving track of a track object), so
// every electrification key fits the counter's 32-bit keys. A track whose
// track system id lies outside 1..4 has no counter: it is passed over when
// counting and never changed.
//
// Run them with CForAll::GleiseSelected over the window's selection; they are
// the only visitor of their walk.

#include "core/Containers.h"
#include "model/Proc.h"

#include <array>
#include <cstdint>

namespace tavrik {

// One counter per track system 1..4 (at index 0..3), shared by a tool dialog
// and the visitor that fills it: the visitor counts into the dialog's own
// counters.
using StilCounters = std::array<CEntryCounter, 4>;

// Whether the tools count and change the tracks of a track system: 1..4.
constexpr bool IsToolSystem(std::int32_t systemId) noexcept { return systemId >= 1 && systemId <= 4; }

// The counter of a track system; null for an id outside 1..4.
CEntryCounter* StilCounterOf(StilCounters& counters, std::int32_t systemId) noexcept;
const CEntryCounter* StilCounterOf(const StilCounters& counters, std::int32_t systemId) noexcept;

// The count of a key, 0 when the counter does not have it.
std::int32_t CountOf(const CEntryCounter& counter, std::int32_t key) noexcept;

// Electrification keys of a style.
constexpr std::int32_t ElekKeyAll(std::int32_t stil) noexcept { return 2 * stil; }
constexpr std::int32_t ElekKeyElectrified(std::int32_t stil) noexcept { return 2 * stil + 1; }

// Whether a style may be given to tracks of style `stilOld`: the old style is
// a catalogue style or none (-1), the new one a catalogue style, and they
// differ. Moving tracks of track objects (-2) keep their style.
constexpr bool IsStilReplacement(std::int32_t stilOld, std::int32_t stilNew) noexcept
{
    return stilNew >= 0 && stilOld != stilNew && (stilOld >= 0 || stilOld == -1);
}

// Counts each track under its style in its system's counter.
class CProcGleisStilCount final : public IProc {
public:
    explicit CProcGleisStilCount(StilCounters& counters) noexcept : counters_(counters) {}
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Start() override { return true; }
    bool Finish() override { return true; }

private:
    StilCounters& counters_;
};

// Gives the tracks of one system that carry the old style the new one. An
// unstyled track gets the attribute "stil", so that its style is saved. A
// pair that is no replacement (IsStilReplacement) changes nothing.
class CProcGleisStilChange final : public IProc {
public:
    CProcGleisStilChange(std::int16_t systemId, std::int16_t stilOld, std::int16_t stilNew) noexcept
        : systemId_(systemId), stilOld_(stilOld), stilNew_(stilNew) {}
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Start() override { return true; }
    bool Finish() override { return true; }
    // How many tracks the walks so far changed.
    std::int32_t Changed() const noexcept { return changed_; }

private:
    std::int16_t systemId_, stilOld_, stilNew_;
    std::int32_t changed_ = 0;
};

// Counts each track under 2·style and, when it is electrified (bit 0 of
// "data"), under 2·style + 1, in its system's counter.
class CProcGleisElekCount final : public IProc {
public:
    explicit CProcGleisElekCount(StilCounters& counters) noexcept : counters_(counters) {}
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Start() override { return true; }
    bool Finish() override { return true; }

private:
    StilCounters& counters_;
};

// Sets or clears bit 0 of "data" on the tracks of one style of one system,
// leaving the other bits. Only catalogue styles (0 and above) are changed:
// unstyled tracks and moving tracks of track objects are counted, never
// electrified.
class CProcGleisElekChange final : public IProc {
public:
    CProcGleisElekChange(std::int16_t systemId, std::int16_t stil, bool elektro) noexcept
        : systemId_(systemId), stil_(stil), elektro_(elektro) {}
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Start() override { return true; }
    bool Finish() override { return true; }
    // How many tracks the walks so far changed.
    std::int32_t Changed() const noexcept { return changed_; }

private:
    std::int16_t systemId_, stil_;
    bool elektro_;
    std::int32_t changed_ = 0;
};

}  // namespace tavrik
