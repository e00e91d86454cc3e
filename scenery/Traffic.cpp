/*
 * Node classes for the traffic part of a layout: vehicle pools, trains, track positions, signal
 * queues and waiting trains. Each CheckAttribute stores the keys its class knows in fields and
 * answers Regenerate, so that XmlAttr writes them back from those fields. Other keys answer Keep.
 * A pool registers with the layout window under its id once its children are read. A train takes
 * over its first track position child and writes it back among its other children in file order.
 */
#include "scenery/Traffic.h"

#include "core/Containers.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/StringPack.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "model/ObjectTexte.h"
#include "model/XmlIO.h"

#include <string>

namespace tavrik {

// --- vehicle pool ------------------------------------------------------------------

void CNodeFuhrpark::NotifyProgress() const
{
    // Without a layout window there is nothing to notify.
    if (IFormAnlage* form = FormAnlage()) form->Notify(ObjectTexte().FuhrPark(fuhrparkId_));
}

AttrResult CNodeFuhrpark::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key == "FuhrparkID") {
        // The progress note follows the id, so its text names this pool.
        fuhrparkId_ = ToInt16(value);
        NotifyProgress();
        return AttrResult::Regenerate();
    }
    if (key == "clsid") {
        // The class id is entered in the process-wide pool and written back from there by index.
        clsIdIndex_ = ClsidPack().PutString(value);
        return AttrResult::Regenerate();
    }
    return AttrResult::Keep();
}

bool CNodeFuhrpark::ParseSubnodes(XmlReader& reader, const XmlIn& element)
{
    // Registration waits until the children are read. A failed child read returns false without
    // registering.
    if (!Node::ParseSubnodes(reader, element)) return false;
    IFormAnlage* form = FormAnlage();
    if (!form) return true;
    // The collection key is the id as decimal text: id 12 becomes "12".
    std::string key = std::to_string(fuhrparkId_);
    KeyedCollection<NodePtr>& pools = form->Fuhrparks();
    if (pools.Exists(key)) {
        // The window, the train-name lookup and the deletion of trains all
        // expect one pool per id; the layout is not opened with two.
        LogError(FormatMsg("Der Fuhrpark mit der ID %1 ist mehrfach vorhanden.", {fuhrparkId_}));
        // Reading goes on. The pool registered first keeps the key, and this one stays in the tree
        // without being registered.
        return true;
    }
    pools.Add(shared_from_this(), key);
    return true;
}

bool CNodeFuhrpark::CheckNode()
{
    bool ok = Node::CheckNode();
    // The chapter is recorded whatever the base check answered, and that answer is passed on.
    if (CAnlage* doc = Anlage()) doc->FoundChapter("Fuhrpark", fuhrparkId_);
    return ok;
}

XmlValue CNodeFuhrpark::XmlAttr(std::string_view key)
{
    if (key == "FuhrparkID") return std::int64_t{fuhrparkId_};
    if (key == "clsid") return ClsidPack().GetString(clsIdIndex_);
    return std::monostate{};
}

void CNodeFuhrpark::Clear()
{
    // The note only on the first tear-down: the window may drop its reference
    // to the pool after the document is gone.
    if (!cleared_) {
        cleared_ = true;
        NotifyProgress();
    }
    Node::Clear();
}

// --- track position ---------------------------------------------------------------

AttrResult CNodeGleisOrt::CheckAttribute(std::string_view key, std::string_view value)
{
    // Every known key falls through to Regenerate except "parameter", whose result comes from
    // ReadDecimalAttribute.
    if (key == "gleissystemID")
        gleisSystemId_ = ToInt16(value);
    else if (key == "gleisID")
        gleisId_ = ToInt32(value);
    else if (key == "parameter")
        return ReadDecimalAttribute(Name(), key, value, parameter_);
    else if (key == "ausrichtung")
        ausrichtung_ = ToInt16(value);
    else
        return AttrResult::Keep();
    return AttrResult::Regenerate();
}

XmlValue CNodeGleisOrt::XmlAttr(std::string_view key)
{
    if (key == "gleissystemID") return std::int64_t{gleisSystemId_};
    if (key == "gleisID") return std::int64_t{gleisId_};
    if (key == "parameter") return parameter_;
    if (key == "ausrichtung") return std::int64_t{ausrichtung_};
    return std::monostate{};
}

// --- train ------------------------------------------------------------------------

void CNodeZugverband::grabGleisort(const CNodeGleisOrt& ort)
{
    gleisSystemId_ = ort.GleisSystemId();
    gleisId_ = ort.GleisId();
    parameter_ = ort.Parameter();
    ausrichtung_ = ort.Ausrichtung();
}

AttrResult CNodeZugverband::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key == "ZugID")
        zugId_ = ToInt32(value);
    else if (key == "clsid")
        clsIdIndex_ = ClsidPack().PutString(value);
    else if (key == "name")
        zugName_ = std::string(value);
    else
        return AttrResult::Keep();
    return AttrResult::Regenerate();
}

bool CNodeZugverband::AddChild(NodePtr& child)
{
    // With two positions the first one counts and a later one stays an
    // ordinary child in its place, so that a saved file gives the same
    // position when it is read.
    auto* ort = dynamic_cast<CNodeGleisOrt*>(child.get());
    // Non-position children, and any position after the first, go through the base as ordinary
    // children.
    if (!ort || gleisort_) return Node::AddChild(child);
    grabGleisort(*ort);
    // kept_ records where the position stood among the children, so that XmlChildren can write it
    // back in that place.
    gleisort_.Absorb(child, kept_.Take(*this));
    return true;
}

XmlValue CNodeZugverband::XmlAttr(std::string_view key)
{
    if (key == "ZugID") return std::int64_t{zugId_};
    if (key == "clsid") return ClsidPack().GetString(clsIdIndex_);
    if (key == "name") return zugName_;
    return std::monostate{};
}

bool CNodeZugverband::XmlChildren(XmlOut& element)
{
    const KeptWrite kept[] = {gleisort_.Writer()};
    // Merges the kept position into the ordinary children in their original order.
    return WriteInFileOrder(element, SubNodes(), kept);
}

void CNodeZugverband::Clear()
{
    // The taken-over position is released along with the ordinary children.
    gleisort_.Clear();
    Node::Clear();
}

// --- waiting trains ------------------------------------------------------------------

NodePtr CNodeSignal::Clone() const { return CloneOf(*this); }

void CNodeSignal::Copy(const Node& source) { CopyFrom(source); }

AttrResult CNodeWartender::CheckAttribute(std::string_view key, std::string_view value)
{
    // Keys are compared exactly: this is lower-case "fuhrparkID", unlike the pool's own
    // "FuhrparkID".
    if (key == "fuhrparkID")
        fuhrPark_ = ToInt16(value);
    else if (key == "zugverbandID")
        zugverband_ = ToInt32(value);
    else
        return AttrResult::Keep();
    return AttrResult::Regenerate();
}

XmlValue CNodeWartender::XmlAttr(std::string_view key)
{
    if (key == "fuhrparkID") return std::int64_t{fuhrPark_};
    if (key == "zugverbandID") return std::int64_t{zugverband_};
    return std::monostate{};
}

}  // namespace tavrik
