/*
 * Implements the counter look-up and the four style and electrification visitors. A track is
 * counted into the counter at index systemId − 1. The change visitors check their own parameters
 * and the track's system and style on every track, and they count only the tracks they actually
 * alter.
 */
#include "layoutcore/ops/GleisStilProcs.h"

#include "track/Gleis.h"

namespace tavrik {

CEntryCounter* StilCounterOf(StilCounters& counters, std::int32_t systemId) noexcept
{
    if (!IsToolSystem(systemId)) return nullptr;
    // System 1 maps to index 0 and system 4 to index 3; the IsToolSystem check keeps the index
    // inside the four-element array.
    return &counters[static_cast<std::size_t>(systemId - 1)];
}

const CEntryCounter* StilCounterOf(const StilCounters& counters, std::int32_t systemId) noexcept
{
    if (!IsToolSystem(systemId)) return nullptr;
    return &counters[static_cast<std::size_t>(systemId - 1)];
}

std::int32_t CountOf(const CEntryCounter& counter, std::int32_t key) noexcept
{
    return counter.Counter(counter.Find(key));
}

bool CProcGleisStilCount::Process(const NodePtr& node, std::int32_t)
{
    const auto& gleis = node_cast<CNodeGleis>(*node);
    if (CEntryCounter* counter = StilCounterOf(counters_, gleis.GleisSysID())) counter->Add(gleis.Stil(), 1);
    return true;
}

bool CProcGleisStilChange::Process(const NodePtr& node, std::int32_t)
{
    auto& gleis = node_cast<CNodeGleis>(*node);
    // Checked per track, so an invalid pair or system walks over every track and changes none.
    if (!IsStilReplacement(stilOld_, stilNew_) || !IsToolSystem(systemId_)) return true;
    if (gleis.GleisSysID() != systemId_ || gleis.Stil() != stilOld_) return true;
    gleis.SetStil(stilNew_);
    // an unstyled track had no attribute: it must be written from now on
    if (stilOld_ == -1) gleis.AddAttrStil();
    ++changed_;
    return true;
}

bool CProcGleisElekCount::Process(const NodePtr& node, std::int32_t)
{
    const auto& gleis = node_cast<CNodeGleis>(*node);
    CEntryCounter* counter = StilCounterOf(counters_, gleis.GleisSysID());
    if (!counter) return true;
    // Style 3 counts under key 6, and under key 7 as well when bit 0 of the data is set.
    counter->Add(ElekKeyAll(gleis.Stil()), 1);
    if (gleis.Data() & 1) counter->Add(ElekKeyElectrified(gleis.Stil()), 1);
    return true;
}

bool CProcGleisElekChange::Process(const NodePtr& node, std::int32_t)
{
    auto& gleis = node_cast<CNodeGleis>(*node);
    if (stil_ < 0 || !IsToolSystem(systemId_)) return true;
    if (gleis.GleisSysID() != systemId_ || gleis.Stil() != stil_) return true;
    const auto data = static_cast<std::uint16_t>(gleis.Data());
    // Works on the unsigned 16-bit pattern: clearing bit 0 of −1 (0xFFFF) gives 0xFFFE, which
    // reads back as −2.
    const auto changed = static_cast<std::int16_t>(elektro_ ? (data | 1u) : (data & ~1u));
    // A track whose bit already had the wanted value is neither written nor counted.
    if (changed != gleis.Data()) {
        gleis.SetData(changed);
        ++changed_;
    }
    return true;
}

}  // namespace tavrik
