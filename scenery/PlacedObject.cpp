/*
 * Holds what immovables and goods share: the model path as a FilePack id, and a frame absorbed
 * from the element's children. PaintShifted checks the height filter first and then whether the
 * dragged position lies in the widened visible area. It then draws through the subclass's
 * DrawMark, adds the name when the window asks for it, and records the two flags that selection
 * reads. Writing puts the frame back at its file position among the other children.
 */
#include "scenery/PlacedObject.h"

#include "core/Files.h"
#include "core/StringPack.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "model/PlanSurface.h"
#include "model/PrintLabel.h"

namespace tavrik {

std::string ModelLabel(std::string_view path)
{
    std::string dir, file;
    SplitPath(path, dir, file);
    std::string name = StripExtension(file);
    // the file part keeps its backslash; a path without one is all file name
    if (!name.empty() && name.front() == '\\') name.erase(0, 1);
    return name;
}

std::string CPlacedObject::GsbName() const { return FilePack().GetString(gsbNameId_); }

bool CPlacedObject::PaintShifted(IPlanSurface& pic, PlanOffset offset)
{
    if (!HasPosition()) {
        // a mark at the origin would be a made-up place; with no known height
        // either, no selection pass takes the object
        SetInHeightRange(false);
        SetOnPlan(false);
        return true;
    }
    const CVector& pos = frame_.DreiBein().Pos();
    bool inHeight = true;
    // Without a document, every height counts as in range.
    if (CAnlage* doc = Anlage()) inHeight = doc->HoehenFilter().inRange(static_cast<float>(pos.Z));
    bool onPlan = false;
    if (inHeight) {
        IFormAnlage* form = FormAnlage();
        const double m = margin_;
        const auto bound = [](double v) { return static_cast<float>(v); };
        const float x = static_cast<float>(offset.dx + pos.X);
        const float y = static_cast<float>(offset.dy + pos.Y);
        // Example: left 0, width 1000, margin 50 pass x from -50 to 1050; top 500, height -1000,
        // margin 50 pass y from -550 to 550.
        const double left = pic.ScaleLeft(), top = pic.ScaleTop();
        // edges included; a position that is no number lies nowhere
        const bool inX = x >= bound(left - m) && x <= bound(left + pic.ScaleWidth() + m);
        // the plan's height is negative: top is the north edge
        const bool inY = y <= bound(top + m) && y >= bound(top + pic.ScaleHeight() - m);
        if (inX && inY) {
            onPlan = true;
            DrawMark(pic, x, y);
            // Without a layout window, no names are printed.
            if (form && form->WithNames()) PrintName(pic);
        }
    }
    // Both flags are set on every call, so a result from an earlier paint never lingers.
    SetInHeightRange(inHeight);
    SetOnPlan(onPlan);
    return true;
}

void CPlacedObject::PrintName(IPlanSurface& pic) const
{
    // An empty model path gives an empty label and nothing is printed.
    std::string label = ModelLabel(GsbName());
    if (label.empty()) return;
    const CVector& pos = frame_.DreiBein().Pos();
    // Uses the stored position, not the offset x and y, so the label stays put during a drag.
    PrintLabel(pic, label, static_cast<float>(pos.X), static_cast<float>(pos.Y));
}

bool CPlacedObject::inRect(const CRect& rect)
{
    // An object without a frame is never taken by a rectangle selection.
    if (!HasPosition()) return false;
    const CVector& pos = frame_.DreiBein().Pos();
    return rect.Contains(pos.X, pos.Y);
}

AttrResult CPlacedObject::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key != "gsbname") return AttrResult::Keep();
    // Only the pack id is kept; GsbName reads the text back from FilePack.
    gsbNameId_ = FilePack().PutString(value);
    return AttrResult::Regenerate();
}

bool CPlacedObject::AddChild(NodePtr& child)
{
    // A frame child is absorbed and not added to the children; anything else goes to the base
    // class.
    if (frame_.Absorb(child, kept_.Take(*this))) return true;
    return Node::AddChild(child);
}

bool CPlacedObject::XmlChildren(XmlOut& element)
{
    const KeptWrite kept[] = {frame_.Writer()};
    return WriteInFileOrder(element, SubNodes(), kept);
}

XmlValue CPlacedObject::XmlAttr(std::string_view key)
{
    if (key == "gsbname") return GsbName();
    return std::monostate{};
}

void CPlacedObject::Clear()
{
    // The frame is cleared along with the children, so a cleared object holds neither.
    frame_.Clear();
    Node::Clear();
}

void CPlacedObject::CopyPlaced(const CPlacedObject& source)
{
    // Copies the id only, so both objects refer to the same pack entry.
    gsbNameId_ = source.gsbNameId_;
    frame_.CopyFrom(source.frame_);
}

}  // namespace tavrik
