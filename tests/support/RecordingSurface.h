#pragma once
// A drawing surface that records every primitive in user coordinates with the
// pen in force, for tests of what is drawn. Its pixel size is fixed, so pixel
// lengths convert to user units deterministically, and its text metric is
// simple: kCharWidth pixels per character (UTF-8 code point), kLineHeight
// pixels per line.

#include "model/PlanSurface.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace tavrik::test {

class RecordingSurface final : public IPlanSurface {
public:
    static constexpr double kCharWidth = 6;
    static constexpr double kLineHeight = 10;

    enum class Kind { Line, Polyline, Box, FilledBox, Point, Circle, Text, Clear, Picture };

    struct Pt {
        double x = 0, y = 0;
        bool operator==(const Pt&) const = default;
    };

    struct Primitive {
        Kind kind = Kind::Line;
        std::vector<Pt> points;  // Line: 2, Polyline: all, Box/FilledBox: 2 corners, Point/Circle/Text: 1
        double radius = 0;       // Circle (user units, as given)
        std::string text;        // Text
        PlanPen pen;             // the pen when it was drawn
        PackedColor color = 0;   // Clear: the background colour
        double src[4] = {};      // Picture: left, top, width, height in the picture's pixels
    };

    // 1000 × 500 pixels by default; the scale starts as the pixel scale.
    explicit RecordingSurface(std::int32_t pixelWidth = 1000, std::int32_t pixelHeight = 500);

    // The plan's usual y-up scale: the area from (left, bottom) to
    // (left + width, bottom + height) in user units.
    void SetPlanScale(double left, double bottom, double width, double height);

    // A new pixel size, as a window gives its picture when it is resized; the
    // scale values and what was recorded stay.
    void Resize(std::int32_t pixelWidth, std::int32_t pixelHeight) { SetPixelSize(pixelWidth, pixelHeight); }

    std::vector<Primitive> primitives;

    std::vector<Primitive> OfKind(Kind k) const;
    std::size_t Count(Kind k) const;
    std::vector<std::string> Texts() const;
    void Reset() { primitives.clear(); }

protected:
    void RenderLine(double x1, double y1, double x2, double y2) override;
    void RenderPolyline(std::span<const float> xs, std::span<const float> ys) override;
    void RenderBox(double x1, double y1, double x2, double y2, bool filledWithPenColor) override;
    void RenderPoint(double x, double y) override;
    void RenderCircle(double x, double y, double radius) override;
    void RenderText(double x, double y, std::string_view text) override;
    double TextPixelWidth(std::string_view text) const override;
    double TextPixelHeight(std::string_view text) const override;
    void ClearTo(PackedColor c) override;
    void RenderPicture(const RgbImage& picture, double srcLeft, double srcTop, double srcWidth,
                     double srcHeight) override;

private:
    Primitive& Add(Kind k, std::vector<Pt> points);
};

const char* KindName(RecordingSurface::Kind k);
// For readable failure output.
std::ostream& operator<<(std::ostream& os, RecordingSurface::Kind k);
std::ostream& operator<<(std::ostream& os, const RecordingSurface::Pt& p);
std::ostream& operator<<(std::ostream& os, const RecordingSurface::Primitive& p);

}  // namespace tavrik::test
