#pragma once
// A layout read into a FormAnlageCore without a window: the test doubles of
// the platform, the string pools, every element class, and a view that
// records what the window would be told.
//
//   CoreFixture f;
//   ASSERT_TRUE(f.Load("<Anlage>...</Anlage>")) << f.platform.loadLog.Text();
//   f.core.Selection().Add(f.Track(1, 2));

#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/OpeningLog.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavrik {
class CNodeGleis;
class CNodeGleisSys;
class CNodeImmobilie;
class CNodeGood;
}  // namespace tavrik

namespace tavrik::test {

// Records every call of the core to its window, in order, as one line each:
// "caption <caption>", "status <line>", "busy"/"ready", "redraw", "releasing";
// and apart from them the selection's emptiness at each change of it.
class RecordingView final : public IAnlageView {
public:
    explicit RecordingView(const FormAnlageCore& core) : core_(core) {}
    void CaptionChanged() override { events.push_back("caption " + core_.Caption()); }
    void StatusChanged(const std::string& line) override { events.push_back("status " + line); }
    void BusyChanged(bool busy) override { events.push_back(busy ? "busy" : "ready"); }
    void RedrawRequested() override { events.push_back("redraw"); }
    void Releasing() override { events.push_back("releasing"); }
    // kept apart from `events`: what the window's move button would follow
    void SelectionChanged() override { selectionEmpty.push_back(core_.Selection().Count() == 0); }

    // How many events start with `prefix`.
    int Count(const std::string& prefix) const;

    std::vector<std::string> events;
    // At each SelectionChanged: whether the selection was empty then.
    std::vector<bool> selectionEmpty;

private:
    const FormAnlageCore& core_;
};

// The entries of a load log, one per line.
std::string LogText(const CollectingLoadLog& log);

class CoreFixture {
public:
    static constexpr const char* kPath = "/Anlagen/Test.anl3";

    // Registers every element class; creates the string pools unless a
    // fixture that is alive has them.
    CoreFixture();
    ~CoreFixture();
    CoreFixture(const CoreFixture&) = delete;
    CoreFixture& operator=(const CoreFixture&) = delete;

    // Reads the XML into the core under kPath (no checks or repairs after
    // loading); on success the layout counts as opened. False when the
    // reading failed or the load log holds an error.
    bool Load(const std::string& xml);

    // Look-ups of loaded elements; null when absent.
    std::shared_ptr<CNodeGleis> Track(int system, int id) const;
    std::shared_ptr<CNodeGleisSys> System(int id) const;
    // The n-th immovable (0-based, among the immovables) of the building
    // collection with that id.
    std::shared_ptr<CNodeImmobilie> Immo(int collection, int n) const;
    // The n-th good (0-based).
    std::shared_ptr<CNodeGood> Good(int n) const;

    TestPlatform platform;
    FormAnlageCore core;
    RecordingView view{core};

private:
    bool ownsPools_ = false;
};

// A frame element as the program writes it: position (x, y, z), direction
// east, normal north, binormal up.
std::string FrameXml(double x, double y, double z = 0);

// The document as the window's save writes it; a failed write fails the test.
std::string Written(const CAnlage& doc);

}  // namespace tavrik::test
