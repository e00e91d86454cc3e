#pragma once
// The curve parameters of a track: "Anfangsfuehrungsverdrehung" (the twist
// at its start, attribute "Wert") and "Charakteristik" (curvature, torsion,
// twist along the track and length). A track takes both over and keeps the
// elements, so that they are written back with everything else they carry;
// the understood attributes are regenerated from the values.

#include "model/Node.h"

#include <memory>

namespace tavrik {

class CNodeAnfFuehrVerdrehung final : public Node {
public:
    double AnfFuehrVerdrehung() const noexcept { return wert_; }
    // Writes "Wert" from now on, also when the element did not have it.
    void SetAnfFuehrVerdrehung(double v);

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    XmlValue XmlAttr(std::string_view key) override;

    // A new element with the attribute "Wert", for a track that had none.
    static std::shared_ptr<CNodeAnfFuehrVerdrehung> MakeNew();
    void CopyValues(const CNodeAnfFuehrVerdrehung& other) noexcept { wert_ = other.wert_; }

private:
    double wert_ = 0.0;
};

class CNodeCharakteristik final : public Node {
public:
    double Kruemmung() const noexcept { return kruemmung_; }
    double Torsion() const noexcept { return torsion_; }
    double Fuehrungsverdrehung() const noexcept { return fuehrungsverdrehung_; }
    double Laenge() const noexcept { return laenge_; }
    // Whether the element gave a length ("Laenge" read or set).
    bool HasLaenge() const noexcept { return hasLaenge_; }
    // Sets all four; each is written from now on.
    void Set(double kruemmung, double torsion, double fuehrungsverdrehung, double laenge);

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    XmlValue XmlAttr(std::string_view key) override;

    // A new element with the four attributes in the file's order.
    static std::shared_ptr<CNodeCharakteristik> MakeNew();
    void CopyValues(const CNodeCharakteristik& other) noexcept;

private:
    double* Field(std::string_view key) noexcept;

    double kruemmung_ = 0.0;
    double torsion_ = 0.0;
    double fuehrungsverdrehung_ = 0.0;
    double laenge_ = 0.0;
    bool hasLaenge_ = false;
};

}  // namespace tavrik
