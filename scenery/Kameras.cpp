/*
 * Reads and writes the camera collection and its cameras. CNodeKameras keeps only cameras in its
 * child array, which the layout window takes over after parsing. It sets every other child aside
 * with the number of cameras read before it, and XmlChildren uses that number to interleave those
 * children back among the cameras. CNodeKamera holds its name and takes its frame out of its
 * children, and it writes that frame back at its place in the file.
 */
#include "scenery/Kameras.h"

#include "core/NumberText.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "model/XmlIO.h"

#include <limits>

namespace tavrik {

namespace {
// Null entries are not counted, and a null array gives 0, so the count always matches the cameras
// that XmlChildren writes.
std::int32_t CameraCount(const NodeArrayPtr& cameras)
{
    std::int32_t n = 0;
    if (cameras)
        for (const NodePtr& c : *cameras)
            if (c) ++n;
    return n;
}
}  // namespace

// --- collection -----------------------------------------------------------------------

AttrResult CNodeKameras::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key != "cnt") return AttrResult::Keep();
    // Kept only for CountAsRead; the written "cnt" comes from the current array (XmlAttr), so a
    // dialog that removes cameras still writes a true count.
    countAsRead_ = ToInt32(value);
    return AttrResult::Regenerate();
}

bool CNodeKameras::AddChild(NodePtr& child)
{
    if (std::dynamic_pointer_cast<CNodeKamera>(child)) return Node::AddChild(child);
    // Runs while the file is read, so SubNodes holds the cameras read so far and others_ stays in
    // rising camerasBefore order; a child after two cameras gets 2.
    others_.push_back({CameraCount(SubNodes()), child});
    return true;
}

bool CNodeKameras::ParseSubnodes(XmlReader& reader, const XmlIn& element)
{
    // The base parse must finish first so that the array holds every camera before the window
    // takes it.
    if (!Node::ParseSubnodes(reader, element)) return false;
    // the window works on the very array, so that the dialog's changes are
    // the ones written
    if (IFormAnlage* form = FormAnlage()) form->Kameras() = SubNodes();
    return true;
}

bool CNodeKameras::CheckNode()
{
    bool ok = Node::CheckNode();
    if (CAnlage* doc = Anlage()) doc->FoundChapter("Kammerasammlung", 0);
    return ok;
}

XmlValue CNodeKameras::XmlAttr(std::string_view key)
{
    if (key == "cnt") return std::int64_t{CameraCount(SubNodes())};
    return std::monostate{};
}

bool CNodeKameras::XmlChildren(XmlOut& element)
{
    auto other = others_.begin();
    auto writeOthersUpTo = [&](std::int32_t written) {
        // Example: others at 0 and 2 with three cameras: the first is written before camera 1, the
        // second before camera 3; with only one camera left, the final call with the int32 maximum
        // writes the second after it.
        for (; other != others_.end() && other->camerasBefore <= written; ++other)
            if (other->node && !WriteNode(element, *other->node)) return false;
        return true;
    };
    std::int32_t written = 0;
    if (const NodeArrayPtr& cameras = SubNodes()) {
        for (const NodePtr& camera : *cameras) {
            // Null entries are skipped and not counted, like CameraCount, so the numbers stay
            // 1-based positions of real cameras.
            if (!camera) continue;
            if (!writeOthersUpTo(written) || !WriteNode(element, *camera)) return false;
            ++written;
        }
    }
    return writeOthersUpTo(std::numeric_limits<std::int32_t>::max());
}

void CNodeKameras::Clear()
{
    // Moved into a local and the moved-from vector cleared, so others_ is already empty while each
    // kept node clears itself.
    std::vector<OtherChild> others = std::move(others_);
    others_.clear();
    for (OtherChild& o : others)
        if (o.node) o.node->Clear();
    Node::Clear();
}

// --- camera --------------------------------------------------------------------------------

void CNodeKamera::SetCamName(std::string name)
{
    camName_ = std::move(name);
    EnsureRegenerated("name");
}

AttrResult CNodeKamera::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key != "name") return AttrResult::Keep();
    camName_ = std::string(value);
    return AttrResult::Regenerate();
}

// The frame is offered the child first; a child it does not absorb becomes an ordinary child.
bool CNodeKamera::AddChild(NodePtr& child) { return frame_.Absorb(child, kept_.Take(*this)) || Node::AddChild(child); }

XmlValue CNodeKamera::XmlAttr(std::string_view key)
{
    if (key == "name") return camName_;
    return std::monostate{};
}

bool CNodeKamera::XmlChildren(XmlOut& element)
{
    const KeptWrite kept[] = {frame_.Writer()};
    return WriteInFileOrder(element, SubNodes(), kept);
}

void CNodeKamera::Clear()
{
    frame_.Clear();
    Node::Clear();
}

}  // namespace tavrik
