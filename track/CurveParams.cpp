/*
 * Reads and writes the attributes of the two curve-parameter elements. CheckAttribute takes the
 * decimal value of a known key into its field while the file is read, and XmlAttr answers that
 * field when writing. EnsureRegenerated marks a key so that it is written from the value, which is
 * how the setters and MakeNew add attributes the element lacked.
 */
#include "track/CurveParams.h"

#include "model/XmlIO.h"

namespace tavrik {

namespace {
constexpr std::string_view kWert = "Wert";
constexpr std::string_view kKruemmung = "Kruemmung", kTorsion = "Torsion", kFuehrung = "Fuehrungsverdrehung",
                           kLaenge = "Laenge";
}  // namespace

void CNodeAnfFuehrVerdrehung::SetAnfFuehrVerdrehung(double v)
{
    wert_ = v;
    EnsureRegenerated(kWert);
}

AttrResult CNodeAnfFuehrVerdrehung::CheckAttribute(std::string_view key, std::string_view value)
{
    // Any other attribute is answered Keep, so it stays on the element as read.
    if (key != kWert) return AttrResult::Keep();
    return ReadDecimalAttribute(Name(), key, value, wert_);
}

XmlValue CNodeAnfFuehrVerdrehung::XmlAttr(std::string_view key)
{
    if (key == kWert) return wert_;
    // An empty value for every other key.
    return std::monostate{};
}

std::shared_ptr<CNodeAnfFuehrVerdrehung> CNodeAnfFuehrVerdrehung::MakeNew()
{
    auto n = std::make_shared<CNodeAnfFuehrVerdrehung>();
    n->SetName("Anfangsfuehrungsverdrehung");
    n->EnsureRegenerated(kWert);
    return n;
}

double* CNodeCharakteristik::Field(std::string_view key) noexcept
{
    // Maps each of the four attribute names to its field, so reading and writing share one lookup;
    // an unknown name gives null.
    if (key == kKruemmung) return &kruemmung_;
    if (key == kTorsion) return &torsion_;
    if (key == kFuehrung) return &fuehrungsverdrehung_;
    if (key == kLaenge) return &laenge_;
    return nullptr;
}

void CNodeCharakteristik::Set(double kruemmung, double torsion, double fuehrungsverdrehung, double laenge)
{
    kruemmung_ = kruemmung;
    torsion_ = torsion;
    fuehrungsverdrehung_ = fuehrungsverdrehung;
    laenge_ = laenge;
    hasLaenge_ = true;
    for (std::string_view key : {kKruemmung, kTorsion, kFuehrung, kLaenge}) EnsureRegenerated(key);
}

AttrResult CNodeCharakteristik::CheckAttribute(std::string_view key, std::string_view value)
{
    double* field = Field(key);
    if (!field) return AttrResult::Keep();
    // The length counts as given as soon as its key is seen, before its value is read.
    if (field == &laenge_) hasLaenge_ = true;
    return ReadDecimalAttribute(Name(), key, value, *field);
}

XmlValue CNodeCharakteristik::XmlAttr(std::string_view key)
{
    if (const double* field = Field(key)) return *field;
    return std::monostate{};
}

std::shared_ptr<CNodeCharakteristik> CNodeCharakteristik::MakeNew()
{
    auto n = std::make_shared<CNodeCharakteristik>();
    n->SetName("Charakteristik");
    // The keys are marked in the order Kruemmung, Torsion, Fuehrungsverdrehung, Laenge.
    for (std::string_view key : {kKruemmung, kTorsion, kFuehrung, kLaenge}) n->EnsureRegenerated(key);
    return n;
}

void CNodeCharakteristik::CopyValues(const CNodeCharakteristik& other) noexcept
{
    kruemmung_ = other.kruemmung_;
    torsion_ = other.torsion_;
    fuehrungsverdrehung_ = other.fuehrungsverdrehung_;
    laenge_ = other.laenge_;
    // Only the values and the length flag are copied; which keys are marked for regeneration stays
    // as it was on this element.
    hasLaenge_ = other.hasLaenge_;
}

}  // namespace tavrik
