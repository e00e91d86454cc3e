/*
 * Out-of-line operations of the plan's geometry types: vector rotation, frame rotation and
 * copying, rectangle normalising, point-list sizing and bounding-box growth.
 */
#include "core/Geometry.h"

#include "core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrik {

void CVector::Rotate(double degrees) noexcept
{
    const double r = degrees / 180.0 * kPi;
    const double c = std::cos(r), s = std::sin(r);
    // Counter-clockwise rotation. x and y are computed into temporaries because both need the old
    // X and Y; e.g. (1, 0) turned 90 degrees gives about (0, 1).
    const double x = c * X - s * Y;
    const double y = c * Y + s * X;
    X = x;
    Y = y;
}

C3Bein::C3Bein() : v_(std::make_shared<Vectors>()) {}

void C3Bein::grab3Bein(const C3Bein& other) { v_ = other.v_; }

void C3Bein::Rotate(double degrees, double rotX, double rotY) noexcept
{
    // Only pos is shifted to the pivot and back, because Move moves the position only; the three
    // direction vectors turn about the origin.
    Move(-rotX, -rotY, 0);
    v_->pos.Rotate(degrees);
    v_->dir.Rotate(degrees);
    v_->nor.Rotate(degrees);
    v_->bin.Rotate(degrees);
    Move(rotX, rotY, 0);
}

void C3Bein::Copy(const C3Bein& other) noexcept
{
    // Frames that share one Vectors object, after grab3Bein, already hold equal values, so nothing
    // is copied.
    if (v_ != other.v_) *v_ = *other.v_;
}

void CRect::Normalize() noexcept
{
    if (Left > Right) std::swap(Left, Right);
    if (Top < Bottom) std::swap(Top, Bottom);
}

void CPoints::SetCount(std::int32_t n)
{
    // A negative n gives an empty list.
    const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 0;
    x_.assign(size, 0.0f);
    y_.assign(size, 0.0f);
}

void CBox::Add(float x, float y, float z) noexcept
{
    west_ = static_cast<float>(std::min<double>(west_, x));
    east_ = static_cast<float>(std::max<double>(east_, x));
    north_ = static_cast<float>(std::max<double>(north_, y));
    south_ = static_cast<float>(std::min<double>(south_, y));
    bottom_ = static_cast<float>(std::min<double>(bottom_, z));
    top_ = static_cast<float>(std::max<double>(top_, z));
}

void CBox::Move(float dx, float dy, float dz) noexcept
{
    west_ += dx;
    east_ += dx;
    north_ += dy;
    south_ += dy;
    bottom_ += dz;
    top_ += dz;
}

}  // namespace tavrik
