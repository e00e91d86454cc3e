#pragma once
// Layout-wide settings of the simulator: "Settings", "Options" (the route
// list), "Weather" and its local weather points ("Local"). The program changes
// none of them; it reads what other functions need, shifts or removes the
// local weather points when the layout grows or shrinks, and writes
// everything else back as read.

#include "core/Errors.h"
#include "model/Iter.h"
#include "model/Node.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace tavrik {

// "Settings": kept as read. Its attribute "Plan2DZoom" (exactly so) marks the
// file as version "5".
class CNodeSettings final : public Node {
public:
    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
};

// "Options": the route list, as flat attributes RouteItems, RouteId_<i> and
// RouteName_<i>. Registers as the document's route list.
class CNodeOptions final : public Node {
public:
    std::int16_t RouteItems() const noexcept { return routeItems_; }
    // The stored text of an attribute; "" when there is none.
    std::string AttrVal(std::string_view name) const;
    // The name of the first route with that id; for an id no route has,
    // "Unbekannte Route (ID=<id>)" when the id is above 0 and "" otherwise.
    // A missing or malformed RouteId met before a match is a conversion
    // error (TavrikError).
    std::string RouteName(std::int16_t routeId) const;

    bool ParseAttributes(const XmlIn& element) override;
    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    XmlValue XmlAttr(std::string_view key) override;

private:
    // Route id -> position of its first route; built on first use. The route
    // attributes never change after loading.
    struct RouteIndex {
        std::unordered_map<std::int16_t, std::int32_t> first;
        // the first RouteId that could not be read, and why
        std::int32_t badAt = -1;
        std::optional<TavrikError> badError;
    };
    const RouteIndex& Index() const;

    std::int16_t routeItems_ = 0;
    mutable std::optional<RouteIndex> index_;
};

// "Weather": kept as read; registers as the document's weather. Its children
// (SubNodes) are the local weather points and whatever else it holds.
class CNodeWeather final : public Node {
public:
    bool ParseAttributes(const XmlIn& element) override;
};

// "Local": a local weather point at (PosX, PosY) in centimetres.
class CNodeWeatherLocal final : public Node {
public:
    double PosX() const noexcept { return posX_; }
    double PosY() const noexcept { return posY_; }
    // Shifts the point; a coordinate that changes is written also when the
    // file did not have it. A point whose coordinates are not both finite
    // numbers has no known place and stays as read.
    void MovePos(double dx, double dy) override;
    bool PositionUnknown() const noexcept override { return !std::isfinite(posX_) || !std::isfinite(posY_); }

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    XmlValue XmlAttr(std::string_view key) override;

private:
    double posX_ = 0.0;
    double posY_ = 0.0;
};

using CIterWeatherLocal = NodeIter<CNodeWeatherLocal>;

}  // namespace tavrik
