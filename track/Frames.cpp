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
    // a vector that stands elsewhere keeps its attributes as read, and so
    // does one with a number that is not finite (its frame writes it as read).
    const bool belowFrame = dynamic_cast<const CNodeDreibein*>(Parent()) != nullptr;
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
            if (std::optional<double> nonFinite = NonFiniteNumber(value)) {
                *target = *nonFinite;
                finite_ = false;
                NoteNonFinite(element.Name(), name, value);
            } else {
                *target = ParseLeadingNumber(value);
            }
        }
        if (!belowFrame || !finite_) {
            auto table = std::make_unique<CDictionary>();
            for (XmlAttrIn a = element.FirstAttribute(); a; a = a.Next())
                table->Add(AttrNamePack().PutString(a.Name()), a.Value());
            SetAttributes(std::move(table));
        }
    } catch (const std::exception& e) {
        ReportError("CNodeVector.INode_ParseAttributes", e, AttributeProblem(element.Name(), name, value));
        return false;
    }
    return result;
}

std::shared_ptr<CNodeVektor> CNodeVektor::Copy() const
{
    auto copy = std::make_shared<CNodeVektor>();
    copy->CopyFrom(*this);
    copy->v = v;
    copy->finite_ = finite_;
    return copy;
}

namespace {
constexpr std::array<const char*, 4> kVectorNames = {"Pos", "Dir", "Nor", "Bin"};
}

std::optional<std::size_t> CNodeDreibein::GrabVector(const Node& child)
{
    const std::string& name = child.Text();
    std::size_t slot = 0;
    while (slot < kVectors && name != kVectorNames[slot]) ++slot;
    if (slot == kVectors) {
        LogError(FormatMsg("Unbekannter Vektor '%1' im Dreibein!", {name}));
        return std::nullopt;
    }
    CVector* targets[kVectors] = {&frame_.Pos(), &frame_.Dir(), &frame_.Nor(), &frame_.Bin()};
    if (const auto* vektor = dynamic_cast<const CNodeVektor*>(&child)) targets[slot]->Copy(vektor->v);
    written_ |= 1u << slot;
    return slot;
}

bool CNodeDreibein::AddChild(NodePtr& child)
{
    if (!child->IsNamed("Vektor")) return Node::AddChild(child);
    const std::optional<std::size_t> slot = GrabVector(*child);
    auto vektor = std::dynamic_pointer_cast<CNodeVektor>(child);
    if (slot && vektor && !vektor->Finite() && CheckNoSubnodes(*vektor)) {
        // written back as read: a number that is not finite cannot be
        // written from the frame's values
        if (!asRead_[*slot]) ++asReadCount_;
        asRead_[*slot] = std::move(vektor);
        child.reset();
        return true;
    }
    if (slot && asRead_[*slot]) {
        // a later vector of the same name gives the values written
        asRead_[*slot].reset();
        --asReadCount_;
    }
    DisposeChild(child);
    return true;
}

bool CNodeDreibein::XmlChildren(XmlOut& element)
{
    // a frame element that lacks vectors gains none that the program did not set
    const CVector* values[kVectors] = {&frame_.Pos(), &frame_.Dir(), &frame_.Nor(), &frame_.Bin()};
    for (std::size_t slot = 0; slot < kVectors; ++slot) {
        if (!(written_ & (1u << slot))) continue;
        const bool ok = asRead_[slot] && !changed_ ? WriteNode(element, *asRead_[slot])
                                                    : WriteVektor(element, kVectorNames[slot], *values[slot]);
        if (!ok) return false;
    }
    return Node::XmlChildren(element);
}

void CNodeDreibein::Clear()
{
    for (auto& vektor : asRead_) vektor.reset();
    asReadCount_ = 0;
    Node::Clear();
}

std::shared_ptr<CNodeDreibein> CNodeDreibein::CopyKeepingVectorsAsRead() const
{
    if (asReadCount_ == 0 || changed_) return nullptr;
    auto copy = std::make_shared<CNodeDreibein>();
    copy->CopyFrom(*this);
    copy->frame_.Copy(frame_);
    copy->written_ = written_;
    for (std::size_t slot = 0; slot < kVectors; ++slot)
        if (asRead_[slot]) copy->asRead_[slot] = asRead_[slot]->Copy();
    copy->asReadCount_ = asReadCount_;
    return copy;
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
    // numbers that are not finite go into the copy as the file had them
    if (other.node_) {
        if (auto kept = other.node_->CopyKeepingVectorsAsRead()) {
            node_ = std::move(kept);
            frame_.grab3Bein(node_->DreiBein());
            changed_ = false;
        }
    }
}

void CAbsorbedFrame::Clear()
{
    if (node_) node_->Clear();
    node_.reset();
}

}  // namespace tavrik
