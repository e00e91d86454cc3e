#pragma once
// What the model needs of the layout window that shows a layout: the keyed
// collections that the element classes register with while a layout loads,
// the landscape base data, the progress note, the view switches while
// drawing, and the bookkeeping of contact targets and found sections. The
// layout window implements it; tests use a fake.

#include "core/Containers.h"
#include "model/Node.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrik {

class CChapters;

// The landscape bitmaps, in the order of every pass over them: colour,
// height, texture, texture bin, and the texture scale that newer layouts
// name as well (every kind is optional: a layout names those it has).
enum class BitmapKind : int { F = 0, H = 1, T = 2, B = 3, S = 4 };
inline constexpr std::array<BitmapKind, 5> kBitmapKinds{BitmapKind::F, BitmapKind::H, BitmapKind::T,
                                                        BitmapKind::B, BitmapKind::S};
// One name per kind, indexed by the kind.
using BitmapNames = std::array<std::string, kBitmapKinds.size()>;
constexpr std::size_t Index(BitmapKind kind) noexcept { return static_cast<std::size_t>(kind); }

class IFormAnlage {
public:
    virtual ~IFormAnlage() = default;

    // Keyed by the id as decimal text, in the order of addition.
    virtual KeyedCollection<NodePtr>& Gleissysteme() = 0;
    virtual KeyedCollection<NodePtr>& Kollektors() = 0;
    virtual KeyedCollection<NodePtr>& ImmoSammlungen() = 0;
    virtual KeyedCollection<NodePtr>& Fuhrparks() = 0;
    // The very children arrays of the goods and camera collections (not copies).
    virtual NodeArrayPtr& LadeGueter() = 0;
    virtual NodeArrayPtr& Kameras() = 0;

    // Landscape: raster size in raster points, west/south edge in cm, density
    // in raster points per cm, and the stored names of the bitmaps.
    virtual std::int32_t extX() const = 0;
    virtual void SetextX(std::int32_t v) = 0;
    virtual std::int32_t extY() const = 0;
    virtual void SetextY(std::int32_t v) = 0;
    virtual std::int32_t PosX() const = 0;
    virtual void SetPosX(std::int32_t v) = 0;
    virtual std::int32_t PosY() const = 0;
    virtual void SetPosY(std::int32_t v) = 0;
    virtual double Dichte() const = 0;
    virtual void SetDichte(double v) = 0;
    virtual const std::string& BitmapFile(BitmapKind kind) const = 0;
    virtual void SetBitmapFile(BitmapKind kind, std::string name) = 0;

    // Progress while a layout loads or closes.
    virtual void Notify(const std::string& text) = 0;
    virtual bool WithNames() const = 0;
    virtual bool WithSignals() const = 0;

    // Marks a contact target as used.
    virtual void RegisterKontaktziel(std::int32_t id) = 0;
    virtual CChapters& Chapters() = 0;
};

// The plain data part of the services, shared by the layout window and the
// test fake; drawing state and progress stay abstract.
class FormAnlageData : public IFormAnlage {
public:
    FormAnlageData();
    ~FormAnlageData() override;

    KeyedCollection<NodePtr>& Gleissysteme() override { return gleissysteme_; }
    KeyedCollection<NodePtr>& Kollektors() override { return kollektors_; }
    KeyedCollection<NodePtr>& ImmoSammlungen() override { return immoSammlungen_; }
    KeyedCollection<NodePtr>& Fuhrparks() override { return fuhrparks_; }
    NodeArrayPtr& LadeGueter() override { return ladeGueter_; }
    NodeArrayPtr& Kameras() override { return kameras_; }
    // The same for readers.
    const KeyedCollection<NodePtr>& Gleissysteme() const noexcept { return gleissysteme_; }
    const KeyedCollection<NodePtr>& Kollektors() const noexcept { return kollektors_; }
    const KeyedCollection<NodePtr>& ImmoSammlungen() const noexcept { return immoSammlungen_; }
    const KeyedCollection<NodePtr>& Fuhrparks() const noexcept { return fuhrparks_; }
    const NodeArrayPtr& LadeGueter() const noexcept { return ladeGueter_; }
    const NodeArrayPtr& Kameras() const noexcept { return kameras_; }

    std::int32_t extX() const override { return extX_; }
    void SetextX(std::int32_t v) override { extX_ = v; }
    std::int32_t extY() const override { return extY_; }
    void SetextY(std::int32_t v) override { extY_ = v; }
    std::int32_t PosX() const override { return posX_; }
    void SetPosX(std::int32_t v) override { posX_ = v; }
    std::int32_t PosY() const override { return posY_; }
    void SetPosY(std::int32_t v) override { posY_ = v; }
    double Dichte() const override { return dichte_; }
    void SetDichte(double v) override { dichte_ = v; }
    const std::string& BitmapFile(BitmapKind kind) const override { return bitmapFiles_[Index(kind)]; }
    void SetBitmapFile(BitmapKind kind, std::string name) override { bitmapFiles_[Index(kind)] = std::move(name); }
    // Every kind's name at once, as stored.
    const BitmapNames& BitmapFiles() const noexcept { return bitmapFiles_; }
    void SetBitmapFiles(BitmapNames names) noexcept { bitmapFiles_ = std::move(names); }

    void RegisterKontaktziel(std::int32_t id) override { kontaktZiele_.Use(id, true); }
    CSet& KontaktZiele() { return kontaktZiele_; }
    CChapters& Chapters() override { return *chapters_; }

    // Drops every registration (a new layout starts to load).
    void ResetLayoutData();

private:
    KeyedCollection<NodePtr> gleissysteme_, kollektors_, immoSammlungen_, fuhrparks_;
    NodeArrayPtr ladeGueter_, kameras_;
    std::int32_t extX_ = 0, extY_ = 0, posX_ = 0, posY_ = 0;
    double dichte_ = 0.0;
    BitmapNames bitmapFiles_;
    CSet kontaktZiele_;
    std::unique_ptr<CChapters> chapters_;
};

}  // namespace tavrik
