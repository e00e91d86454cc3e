/*
 * Reads the layout-wide settings elements. CNodeSettings only marks the file version. CNodeOptions
 * registers as the route list, reads RouteItems and, on first lookup, indexes RouteId_<i>
 * attributes so RouteName can find a route's position. CNodeWeather registers as the weather.
 * CNodeWeatherLocal reads its decimal coordinates and shifts them when the layout grows or
 * shrinks.
 */
#include "scenery/LayoutSettings.h"

#include "core/FormatMsg.h"
#include "core/NumberText.h"
#include "model/Anlage.h"
#include "model/XmlIO.h"

#include <charconv>

namespace tavrik {

namespace {
// Gives "<stem>_<i>", e.g. ("RouteId", 3) gives "RouteId_3"; 16 characters hold any int32 with its
// sign.
std::string RouteAttrName(std::string_view stem, std::int32_t i)
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, i);
    std::string k(stem);
    k += '_';
    k.append(buf, r.ptr);
    return k;
}
}  // namespace

AttrResult CNodeSettings::CheckAttribute(std::string_view key, std::string_view)
{
    // Only the key matters; the value is ignored and the attribute stays as read.
    if (key == "Plan2DZoom")
        if (CAnlage* doc = Anlage()) doc->Version().SetVersion("5");
    return AttrResult::Keep();
}

// --- routes ---------------------------------------------------------------------------

bool CNodeOptions::ParseAttributes(const XmlIn& element)
{
    // a later route list replaces an earlier one in that role
    if (CAnlage* doc = Anlage()) doc->SetRouten(shared_from_this());
    return Node::ParseAttributes(element);
}

AttrResult CNodeOptions::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key != "RouteItems") return AttrResult::Keep();
    routeItems_ = ToInt16(value);
    return AttrResult::Regenerate();
}

XmlValue CNodeOptions::XmlAttr(std::string_view key)
{
    if (key == "RouteItems") return std::int64_t{routeItems_};
    return std::monostate{};
}

std::string CNodeOptions::AttrVal(std::string_view name) const { return AttributeText(name); }

const CNodeOptions::RouteIndex& CNodeOptions::Index() const
{
    // Built once and cached in the mutable optional; this relies on the route attributes not
    // changing after loading.
    if (index_) return *index_;
    RouteIndex idx;
    // A count of 0 or less leaves the index empty.
    for (std::int32_t i = 0; i < routeItems_; ++i) {
        try {
            // emplace keeps the first position of a repeated id: RouteId_0=7 and RouteId_2=7 map 7
            // to 0.
            idx.first.emplace(ToInt16(AttrVal(RouteAttrName("RouteId", i))), i);
        } catch (const TavrikError& e) {
            // routes before this one still answer; a search that gets here fails
            idx.badAt = i;
            idx.badError = e;
            break;
        }
    }
    index_ = std::move(idx);
    return *index_;
}

std::string CNodeOptions::RouteName(std::int16_t routeId) const
{
    const RouteIndex& idx = Index();
    if (auto it = idx.first.find(routeId); it != idx.first.end())
        return AttrVal(RouteAttrName("RouteName", it->second));
    // Only an id not found among the routes before the unreadable one meets the stored error;
    // found ids still answer.
    if (idx.badError) throw *idx.badError;
    // a negative count lists no routes, like 0
    return routeId > 0 ? FormatMsg("Unbekannte Route (ID=%1)", {routeId}) : std::string();
}

// --- weather ---------------------------------------------------------------------------

bool CNodeWeather::ParseAttributes(const XmlIn& element)
{
    // Registered before the attributes are read, so the registration stands even when they fail.
    if (CAnlage* doc = Anlage()) doc->SetWeather(shared_from_this());
    return Node::ParseAttributes(element);
}

AttrResult CNodeWeatherLocal::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key == "PosX") return ReadDecimalAttribute(Name(), key, value, posX_);
    if (key == "PosY") return ReadDecimalAttribute(Name(), key, value, posY_);
    return AttrResult::Keep();
}

XmlValue CNodeWeatherLocal::XmlAttr(std::string_view key)
{
    if (key == "PosX") return posX_;
    if (key == "PosY") return posY_;
    return std::monostate{};
}

void CNodeWeatherLocal::MovePos(double dx, double dy)
{
    // A coordinate that is not finite means no known place, so neither coordinate moves.
    if (PositionUnknown()) return;
    posX_ += dx;
    posY_ += dy;
    // A zero shift does not mark the attribute, so a coordinate the file lacked stays unwritten.
    if (dx != 0.0) EnsureRegenerated("PosX");
    if (dy != 0.0) EnsureRegenerated("PosY");
}

}  // namespace tavrik
