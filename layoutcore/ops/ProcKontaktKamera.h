#pragma once
// The visitor that keeps camera contacts pointing at the same cameras after
// the camera list was reordered.
//
// A camera contact ("SetType" 512) names up to two cameras by number (the
// camera's 1-based position in the camera list) in byte 0 and byte 2 of its
// "ConnectF" value; 0 means none. Bytes 1 and 3 carry other data and stay bit
// for bit, also for a negative value. A number that names no camera of the
// list (above the count) stays as it is.
//
// Run behind CProcGleise and CProcKontakte over all track systems; it is the
// last visitor of its chain.

#include "model/Proc.h"

#include <cstdint>
#include <vector>

namespace tavrik {

class CProcKontaktKamera final : public IProc {
public:
    static constexpr std::int32_t kCameraContact = 512;

    // order[k - 1] is the number that the camera now at position k had before
    // the reordering (so the identity leaves every number as it is).
    void Init(const std::vector<std::int32_t>& order);

    // The node is a contact; only camera contacts change, and only when a
    // number in them moved.
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Start() override { return true; }
    bool Finish() override { return true; }

    // The value with the camera numbers in bytes 0 and 2 replaced by the
    // cameras' new numbers.
    std::int32_t MapConnectF(std::int32_t connectF) const noexcept;

private:
    std::uint32_t MapByte(std::uint32_t number) const noexcept;

    // map_[old number] = new number; entry 0 unused
    std::vector<std::int32_t> map_;
    std::int32_t changed_ = 0;
};

}  // namespace tavrik
