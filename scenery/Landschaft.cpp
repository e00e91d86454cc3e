#include "scenery/Landschaft.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>

namespace tavrik {

namespace {
enum class Field { extX, extY, posX, posY, dichte, fileH, fileF, fileT, fileB, fileS };

struct Attr {
    std::string_view name;
    Field field;
};
// The texture atlases a newer landscape element names as well
// ("AtlasDFile" …) are none of them: their attributes stay as read.
constexpr std::array<Attr, 10> kAttrs{{{"extX", Field::extX},
                                      {"extY", Field::extY},
                                      {"posX", Field::posX},
                                      {"posY", Field::posY},
                                      {"dichte", Field::dichte},
                                      {"HoehenFile", Field::fileH},
                                      {"FarbenFile", Field::fileF},
                                      {"TexturenFile", Field::fileT},
                                      {"TextureBinFile", Field::fileB},
                                      {"TextureScaleFile", Field::fileS}}};

const Attr* Find(std::string_view key)
{
    for (const Attr& a : kAttrs)
        if (a.name == key) return &a;
    return nullptr;
}

std::size_t IndexOf(const Attr& a) { return static_cast<std::size_t>(&a - kAttrs.data()); }

void ReportImpossible(std::string_view name, std::string_view value)
{
    LogError(FormatMsg("Der Abschnitt \"Schandlaft\" hat den ungültigen Wert '%1' für \"%2\";%n"
                       "damit lässt sich kein Plan der Anlage aufbauen.",
                       {value, name}));
}

// The raster extent; a value that cannot give a plan is reported, and kept
// (the layout is not opened anyway).
std::int32_t Extent(std::string_view name, std::string_view value)
{
    std::int32_t v = ToInt32(value);
    if (v <= 0) ReportImpossible(name, value);
    return v;
}

double Density(std::string_view value)
{
    // "1.#INF" is no density of 1: every spelling of a value that is not
    // finite is refused like one
    double v = NonFiniteNumber(value).value_or(0.0);
    try {
        if (std::isfinite(v)) v = ParseLeadingNumber(value);
    } catch (const TavrikError&) {
        // beyond the range of a decimal
        v = std::numeric_limits<double>::infinity();
    }
    if (!(v > 0.0) || !std::isfinite(v)) ReportImpossible("dichte", value);
    return v;
}
}  // namespace

// --- landscape base data ---------------------------------------------------------------

AttrResult CNodeLandschaft::CheckAttribute(std::string_view key, std::string_view value)
{
    const Attr* a = Find(key);
    IFormAnlage* form = FormAnlage();
    // without a window there is no one to hold the value: it stays as read
    if (!a || !form) return AttrResult::Keep();
    static_assert(std::tuple_size_v<decltype(asRead_)> == kAttrs.size());
    asRead_[IndexOf(*a)] = std::string(value);
    switch (a->field) {
    case Field::extX: form->SetextX(Extent(key, value)); break;
    case Field::extY: form->SetextY(Extent(key, value)); break;
    case Field::posX: form->SetPosX(ToInt32(value)); break;
    case Field::posY: form->SetPosY(ToInt32(value)); break;
    case Field::dichte: form->SetDichte(Density(value)); break;
    case Field::fileH: form->SetBitmapFile(BitmapKind::H, std::string(value)); break;
    case Field::fileF: form->SetBitmapFile(BitmapKind::F, std::string(value)); break;
    case Field::fileT: form->SetBitmapFile(BitmapKind::T, std::string(value)); break;
    case Field::fileB: form->SetBitmapFile(BitmapKind::B, std::string(value)); break;
    case Field::fileS: form->SetBitmapFile(BitmapKind::S, std::string(value)); break;
    }
    // the window's value is this one's until a later element gives its own
    if (CAnlage* doc = Anlage()) doc->SetWindowValueFrom(key, *this);
    return AttrResult::Regenerate();
}

bool CNodeLandschaft::CheckNode()
{
    if (CAnlage* doc = Anlage()) doc->Version().SetVersion("2.4x");
    return Node::CheckNode();
}

XmlValue CNodeLandschaft::XmlAttr(std::string_view key)
{
    const Attr* a = Find(key);
    IFormAnlage* form = FormAnlage();
    if (!a || !form) return std::monostate{};
    // a value the window took from another element: this one's stays as read
    if (const CAnlage* doc = Anlage(); !doc || !doc->WindowValueFrom(key, *this)) return asRead_[IndexOf(*a)];
    switch (a->field) {
    case Field::extX: return std::int64_t{form->extX()};
    case Field::extY: return std::int64_t{form->extY()};
    case Field::posX: return std::int64_t{form->PosX()};
    case Field::posY: return std::int64_t{form->PosY()};
    case Field::dichte: return form->Dichte();
    case Field::fileH: return form->BitmapFile(BitmapKind::H);
    case Field::fileF: return form->BitmapFile(BitmapKind::F);
    case Field::fileT: return form->BitmapFile(BitmapKind::T);
    case Field::fileB: return form->BitmapFile(BitmapKind::B);
    case Field::fileS: return form->BitmapFile(BitmapKind::S);
    }
    return std::monostate{};
}

// --- description -----------------------------------------------------------------------

bool CNodeBeschreibung::ParseAttributes(const XmlIn& element)
{
    // registered before the attributes are read, so it stands even when they fail
    if (CAnlage* doc = Anlage()) doc->SetBeschreibung(shared_from_this());
    return Node::ParseAttributes(element);
}

}  // namespace tavrik
