#pragma once
// Geometry values of the plan: centimetres, x east, y north, z up; angles in
// degrees at every interface, positive counter-clockwise seen from above.

#include <cstdint>
#include <memory>
#include <vector>

namespace tavrik {

struct CVector {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    void Move(double dx, double dy, double dz) noexcept
    {
        X += dx;
        Y += dy;
        Z += dz;
    }
    // About the vertical axis through the origin; Z is unchanged.
    void Rotate(double degrees) noexcept;
    void Copy(const CVector& v) noexcept
    {
        X = v.X;
        Y = v.Y;
        Z = v.Z;
    }
};

// A frame: position and three direction vectors. The vectors are shared
// objects: a frame that grabbed a frame element's vectors moves them directly,
// so the element writes the moved values back.
class C3Bein {
public:
    C3Bein();
    // A copy has vectors of its own (only grab3Bein shares them), so that a
    // copied frame never changes the one it came from.
    C3Bein(const C3Bein& other) : v_(std::make_shared<Vectors>(*other.v_)) {}
    C3Bein& operator=(const C3Bein& other)
    {
        Copy(other);
        return *this;
    }

    // Makes this frame use the very vector objects of `other`.
    void grab3Bein(const C3Bein& other);
    // Moves the position only.
    void Move(double dx, double dy, double dz) noexcept { v_->pos.Move(dx, dy, dz); }
    // Turns the whole frame about the vertical axis through (rotX, rotY).
    void Rotate(double degrees, double rotX, double rotY) noexcept;
    // Copies the values of the four vectors of `other` into this frame's vectors.
    void Copy(const C3Bein& other) noexcept;

    // A frame read through a const reference cannot be changed: changes go
    // through the holder's ChangeableDreiBein, which makes them saved.
    const CVector& Pos() const noexcept { return v_->pos; }
    const CVector& Dir() const noexcept { return v_->dir; }
    const CVector& Nor() const noexcept { return v_->nor; }
    const CVector& Bin() const noexcept { return v_->bin; }
    CVector& Pos() noexcept { return v_->pos; }
    CVector& Dir() noexcept { return v_->dir; }
    CVector& Nor() noexcept { return v_->nor; }
    CVector& Bin() noexcept { return v_->bin; }

private:
    // the four vectors live together; grabbing shares all four at once
    struct Vectors {
        CVector pos, dir, nor, bin;
    };
    std::shared_ptr<Vectors> v_;
};

// An axis-parallel rectangle of the plan; Top is the larger y.
struct CRect {
    double Left = 0.0;
    double Top = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;

    // Edges included; a rectangle that is not normalised contains nothing.
    bool Contains(double x, double y) const noexcept
    {
        return Left <= x && x <= Right && Bottom <= y && y <= Top;
    }
    void Normalize() noexcept;
};

// Plan points in single precision, as they go to the drawing surface.
class CPoints {
public:
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(x_.size()); }
    // Re-creates the list with n points at 0.
    void SetCount(std::int32_t n);
    void SetPoint(std::int32_t i, float x, float y) { x_.at(static_cast<std::size_t>(i)) = x; y_.at(static_cast<std::size_t>(i)) = y; }
    float X(std::int32_t i) const { return x_.at(static_cast<std::size_t>(i)); }
    float Y(std::int32_t i) const { return y_.at(static_cast<std::size_t>(i)); }
    const std::vector<float>& Xs() const noexcept { return x_; }
    const std::vector<float>& Ys() const noexcept { return y_; }

private:
    std::vector<float> x_, y_;
};

// A bounding box that starts empty (every minimum above every maximum).
class CBox {
public:
    void Add(float x, float y, float z) noexcept;
    void Move(float dx, float dy, float dz) noexcept;
    float West() const noexcept { return west_; }
    float East() const noexcept { return east_; }
    float North() const noexcept { return north_; }
    float South() const noexcept { return south_; }
    float Bottom() const noexcept { return bottom_; }
    float Top() const noexcept { return top_; }

private:
    float west_ = 3e38f, east_ = -3e38f, north_ = -3e38f, south_ = 3e38f, bottom_ = 3e38f, top_ = -3e38f;
};

}  // namespace tavrik
