#include "track/Frames.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/StringPack.h"
#include "model/XmlDom.h"
#include "model/XmlIO.h"

namespace tavrik {

bool CNodeVektor::ParseAttributes(const XmlIn& element)
{
    // Below a frame element the vector is copied into the frame and dropped;
    // only a vector that stands elsewhere keeps its attributes as read.
    const bool keepAttributes = !dynamic_cast<const CNodeDreibein*>(Parent());
    bool result = true;
    std::string_view name, value;
    try {
        for (XmlAttrIn a = element.FirstAttribute(); a; a = a.Next()) {
            name = a.Name();
            value = a.Value();
            double* target = name == "x" ? &v.X : name == "y" ? &v.Y : name == "z" ? &v.Z : nullptr;
            if (!target) {
                LogError(FormatMsg("Vektor enthält unerwartetes Attribut '%1'", {name}));
                result = false;
                continue;
            }
            *target = ParseLeadingNumber(a.Value());
            if (!keepAttributes) continue;
            // kept as read: a vector that no frame takes over goes back unchanged
            if (!Attributes()) SetAttributes(std::make_unique<CDictionary>());
            Attributes()->Add(AttrNamePack().PutString(name), a.Value());
        }
    } catch (const std::exception& e) {
        ReportError("CNodeVector.INode_ParseAttributes", e, AttributeProblem(element.Name(), name, value));
        return false;
    }
    return result;
}

bool CNodeDreibein::GrabVector(const Node& child)
{
    const std::string& name = child.Text();
    CVector* target = nullptr;
    unsigned bit = 0;
    if (name == "Pos") target = &frame_.Pos(), bit = kPos;
    else if (name == "Dir") target = &frame_.Dir(), bit = kDir;
    else if (name == "Nor") target = &frame_.Nor(), bit = kNor;
    else if (name == "Bin") target = &frame_.Bin(), bit = kBin;
    if (!target) {
        LogError(FormatMsg("Unbekannter Vektor '%1' im Dreibein!", {name}));
        return false;
    }
    if (const auto* vektor = dynamic_cast<const CNodeVektor*>(&child)) target->Copy(vektor->v);
    written_ |= bit;
    return true;
}

bool CNodeDreibein::AddChild(NodePtr& child)
{
    if (!child->IsNamed("Vektor")) return Node::AddChild(child);
    GrabVector(*child);
    DisposeChild(child);
    return true;
}

bool CNodeDreibein::XmlChildren(XmlOut& element)
{
    if (written_ == kAll) {
        if (!WriteDreibeinVectors(element, frame_)) return false;
    } else {
        // a frame element that lacks vectors gains none that the program did not set
        if ((written_ & kPos) && !WriteVektor(element, "Pos", frame_.Pos())) return false;
        if ((written_ & kDir) && !WriteVektor(element, "Dir", frame_.Dir())) return false;
        if ((written_ & kNor) && !WriteVektor(element, "Nor", frame_.Nor())) return false;
        if ((written_ & kBin) && !WriteVektor(element, "Bin", frame_.Bin())) return false;
    }
    return Node::XmlChildren(element);
}

bool WriteVektor(XmlOut& parent, const char* name, const CVector& v)
{
    static const std::string kVektor = "Vektor", kX = "x", kY = "y", kZ = "z";
    auto x = NumToXml(v.X), y = NumToXml(v.Y), z = NumToXml(v.Z);
    if (!x || !y || !z) return false;
    XmlOut e = parent.AppendElement(kVektor);
    e.AppendAttribute(kX, *x);
    e.AppendAttribute(kY, *y);
    e.AppendAttribute(kZ, *z);
    e.AppendText(name);
    return true;
}

bool WriteDreibeinVectors(XmlOut& element, const C3Bein& frame)
{
    return WriteVektor(element, "Pos", frame.Pos()) && WriteVektor(element, "Dir", frame.Dir()) &&
           WriteVektor(element, "Nor", frame.Nor()) && WriteVektor(element, "Bin", frame.Bin());
}

bool WriteDreibein(XmlOut& parent, const C3Bein& frame)
{
    static const std::string kDreibein = "Dreibein";
    XmlOut e = parent.AppendElement(kDreibein);
    if (WriteDreibeinVectors(e, frame)) return true;
    parent.RemoveChild(e);
    return false;
}

bool CAbsorbedFrame::Absorb(NodePtr& child, KeptPlace place)
{
    if (node_) return false;
    auto frame = std::dynamic_pointer_cast<CNodeDreibein>(child);
    if (!frame) return false;
    node_ = std::move(frame);
    place_ = place;
    // keep the values of a frame that the program set before (a copy)
    if (changed_) {
        node_->DreiBein().Copy(frame_);
        node_->MarkChanged();
    }
    frame_.grab3Bein(node_->DreiBein());
    hasPosition_ = changed_ || node_->HasPosition();
    child.reset();
    return true;
}

bool CAbsorbedFrame::Move(double dx, double dy, double dz)
{
    if (!hasPosition_) return false;
    ChangeableDreiBein().Move(dx, dy, dz);
    return true;
}

bool CAbsorbedFrame::MovePos(double dx, double dy)
{
    if (!hasPosition_) return false;
    // the frame is shared with the element read (grab3Bein), which writes the
    // vectors it had; a frame the program set is written whole anyway
    frame_.Move(dx, dy, 0);
    return true;
}

bool CAbsorbedFrame::Rotate(double degrees, double rotX, double rotY)
{
    if (!hasPosition_) return false;
    ChangeableDreiBein().Rotate(degrees, rotX, rotY);
    return true;
}

bool CAbsorbedFrame::Write(XmlOut& parent) const
{
    if (node_) return WriteNode(parent, *node_);
    if (changed_) return WriteDreibein(parent, frame_);
    return true;
}

void CAbsorbedFrame::CopyFrom(const CAbsorbedFrame& other)
{
    frame_.Copy(other.frame_);
    if (other.Present()) changed_ = true;
    hasPosition_ = other.hasPosition_;
}

void CAbsorbedFrame::Clear()
{
    if (node_) node_->Clear();
    node_.reset();
}

}  // namespace tavrik
