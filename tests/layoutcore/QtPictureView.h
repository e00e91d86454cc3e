#pragma once
// A plan window whose picture is the real Qt surface of the window (not a
// recording), for the tests that look at pixels: the picture takes the size
// the arrangement gives it, as the plan widget does, and a scroll bar moved
// by the core answers at once with its change notification.
//
//   CoreFixture f;
//   QtPictureView plan(f.core);
//   f.Load(...);
//   plan.Open();             // the tests' frame, view set up, drawn
//   QImage shown = plan.picture.Image();
//
// A test program that uses it needs a QGuiApplication.

#include "layoutcore/FormAnlageCore.h"
#include "platform/QtPlanSurface.h"
#include "tests/layoutcore/PlanTestView.h"

#include <QImage>

#include <cstdint>

namespace tavrik::test {

class QtPictureView : public IAnlageView {
public:
    explicit QtPictureView(FormAnlageCore& core) : core_(core)
    {
        core_.SetView(this);
        core_.SetPlanSurface(&picture);
    }
    ~QtPictureView() override
    {
        core_.SetPlanSurface(nullptr);
        core_.SetView(nullptr);
    }
    QtPictureView(const QtPictureView&) = delete;
    QtPictureView& operator=(const QtPictureView&) = delete;

    bool Open(const PlanFrameSize& frame = kPlanFrame) { return OpenView(core_, frame); }

    void PlanArranged() override
    {
        const PixelRect& r = core_.Viewport().Placement().picture;
        picture.Resize(r.width, r.height);
    }
    void ScrollBarMoved(PlanScrollBar bar, std::int16_t value) override { core_.Viewport().ScrollBarChanged(bar, value); }

    QtPlanSurface picture{1, 1};

protected:
    FormAnlageCore& core_;
};

// The number of pixels whose colour differs (alpha aside); -1 when the sizes
// differ.
inline int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}

}  // namespace tavrik::test
