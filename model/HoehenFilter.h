#pragma once
// The height filter of one open layout: hides what lies outside a band of
// heights. Not stored; a newly opened layout starts without limits.

namespace tavrik {

class CHoehenFilter {
public:
    // Both limits belong to the band; with neither limit in force every
    // height passes.
    bool inRange(float hoehe) const noexcept
    {
        if (bottomActive_ && hoehe < bottom_) return false;
        if (topActive_ && hoehe > top_) return false;
        return true;
    }

    bool TopActive() const noexcept { return topActive_; }
    void SetTopActive(bool on) noexcept { topActive_ = on; }
    bool BottomActive() const noexcept { return bottomActive_; }
    void SetBottomActive(bool on) noexcept { bottomActive_ = on; }
    float Top() const noexcept { return top_; }          // centimetres
    void SetTop(float cm) noexcept { top_ = cm; }
    float Bottom() const noexcept { return bottom_; }    // centimetres
    void SetBottom(float cm) noexcept { bottom_ = cm; }

private:
    bool topActive_ = false;
    bool bottomActive_ = false;
    float top_ = 0;
    float bottom_ = 0;
};

}  // namespace tavrik
