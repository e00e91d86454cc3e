/*
 * Builds a layout core for tests with no window. The constructor creates the string pools only
 * when none exist and remembers that it did. It registers every element class, resets the options
 * and the abort flag, and attaches the recording view. The destructor undoes these steps in
 * reverse. Load reads XML under kPath, and the look-ups find loaded elements by id or position.
 */
#include "tests/layoutcore/CoreFixture.h"

#include "core/StringPack.h"
#include "model/ElementFactory.h"
#include "model/Options.h"
#include "model/XmlIO.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "scenery/SceneryElements.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/TrackElements.h"

#include <algorithm>
#include <charconv>

namespace tavrik::test {

std::string LogText(const CollectingLoadLog& log)
{
    std::string out;
    for (const auto& e : log.Entries()) out += e.msg + "\n";
    return out;
}


int RecordingView::Count(const std::string& prefix) const
{
    // rfind at position 0 matches only a prefix, so Count("status") counts "status Ready" but not
    // "redraw status".
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

CoreFixture::CoreFixture()
{
    // Pools made by another living fixture are shared; ownsPools_ makes sure only the fixture that
    // created them releases them.
    if (!PoolsExist()) {
        CreatePools();
        ownsPools_ = true;
    }
    ElementFactory::Reset();
    RegisterTrackElements();
    RegisterSceneryElements();
    // the view options are read afresh from this test's (empty) settings
    ResetOptions();
    LoadAborted() = false;
    core.SetView(&view);
}

CoreFixture::~CoreFixture()
{
    core.SetView(nullptr);
    core.ReleaseAll();
    ResetOptions();
    ElementFactory::Reset();
    if (ownsPools_) ReleasePools();
}

bool CoreFixture::Load(const std::string& xml)
{
    core.SetFilename(kPath);
    const ReadResult r = core.ReadLayout(xml);
    // A successful parse still fails the load when the load log holds an error.
    const bool ok = r.ok && !platform.loadLog.HasError();
    core.SetLayoutOpen(ok);
    return ok;
}

std::shared_ptr<CNodeGleisSys> CoreFixture::System(int id) const
{
    const NodePtr* n = core.Gleissysteme().Find(std::to_string(id));
    return n ? std::dynamic_pointer_cast<CNodeGleisSys>(*n) : nullptr;
}

std::shared_ptr<CNodeGleis> CoreFixture::Track(int system, int id) const
{
    auto sys = System(system);
    return sys ? sys->Gleis(id) : nullptr;
}

std::shared_ptr<CNodeImmobilie> CoreFixture::Immo(int collection, int n) const
{
    const NodePtr* c = core.ImmoSammlungen().Find(std::to_string(collection));
    if (!c) return nullptr;
    CIterImmo it((*c)->SubNodes());
    // i counts only the items the iterator yields, so n = 0 is the first immovable, and an n past
    // the end gives null.
    for (int i = 0; it.Next(); ++i)
        if (i == n) return it.Current();
    return nullptr;
}

std::shared_ptr<CNodeGood> CoreFixture::Good(int n) const
{
    CIterGood it(core.LadeGueter());
    for (int i = 0; it.Next(); ++i)
        if (i == n) return it.Current();
    return nullptr;
}

namespace {
std::string Num(double v)
{
    char buf[32];
    // Without a format, to_chars writes the shortest form that reads back exactly: 1.0 gives "1"
    // and 0.5 gives "0.5".
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
std::string Vektor(const char* name, double x, double y, double z)
{
    return "<Vektor x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" z=\"" + Num(z) + "\">" + name + "</Vektor>";
}
}  // namespace

std::string FrameXml(double x, double y, double z)
{
    return "<Dreibein>" + Vektor("Pos", x, y, z) + Vektor("Dir", 1, 0, 0) + Vektor("Nor", 0, 1, 0) +
           Vektor("Bin", 0, 0, 1) + "</Dreibein>";
}

std::string Written(const CAnlage& doc)
{
    std::string bytes, why;
    // EXPECT_TRUE does not stop the test, so whatever bytes were written are still returned after
    // a failure.
    EXPECT_TRUE(WriteAnlage(doc, bytes, &why)) << why;
    return bytes;
}

}  // namespace tavrik::test
