#pragma once
// The hourglass while the window works: drawing the plan, a selection pass
// over the whole plane, a save. The window shows it; whoever does such work
// holds a WaitCursorScope, so that the pointer comes back also when the work
// throws. The painter's and the tools' hosts are both IWaitCursorHost, and
// the window core implements it once for them and for itself.

namespace tavrik {

class IWaitCursorHost {
public:
    // The hourglass on (long work begins) or off (it ended).
    virtual void ShowWaitCursor(bool on) = 0;

protected:
    IWaitCursorHost() = default;
    IWaitCursorHost(const IWaitCursorHost&) = default;
    IWaitCursorHost& operator=(const IWaitCursorHost&) = default;
    ~IWaitCursorHost() = default;
};

// The hourglass for as long as this lives.
class WaitCursorScope {
public:
    explicit WaitCursorScope(IWaitCursorHost& host) : host_(host) { host_.ShowWaitCursor(true); }
    ~WaitCursorScope() { host_.ShowWaitCursor(false); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    IWaitCursorHost& host_;
};

}  // namespace tavrik
