/*
 * Copies the selected tracks of a layout into a separate group document and can save that group as
 * a layout file. Copy runs in a fixed order: NewGroup replaces any earlier group with a root
 * "Gruppe", CopySkeleton clones each track system and immovable collection under it, and
 * CollectTargets lists the contact targets the selection both uses and defines. Each selected
 * track is then cloned with its subnodes, and FinishCopy rewires connections. Targets become
 * 1-based positions in CopyTargets and track ids become 1-based copy order per system; references
 * to anything left behind become 0 or drop the node. The single manager from CopyMgr() holds the
 * group until the next copy or Clear.
 */
#include "layoutcore/ops/CopyMgr.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/StringPack.h"
#include "layoutcore/document/LayoutDocument.h"
#include "model/XmlIO.h"
#include "scenery/ForAll.h"
#include "scenery/Immobilie.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>

#ifndef TAVRIK_VERSION_MAJOR
#define TAVRIK_VERSION_MAJOR 0
#define TAVRIK_VERSION_MINOR 0
#define TAVRIK_VERSION_PATCH 0
#endif

namespace tavrik {

// --- the target list -----------------------------------------------------------------------

void CopyTargets::Clear()
{
    list_.clear();
    position_.clear();
}

void CopyTargets::AddUnique(std::int32_t target)
{
    // try_emplace only inserts an unseen target, so a duplicate keeps its first position and is
    // not appended again: adding 7, 3, 7 gives [7, 3].
    if (position_.try_emplace(target, static_cast<std::int32_t>(list_.size())).second) list_.push_back(target);
}

void CopyTargets::KeepOnly(const std::unordered_set<std::int32_t>& keep)
{
    std::vector<std::int32_t> kept;
    kept.reserve(list_.size());
    // Order of first appearance survives; positions are rebuilt because removals shift them: [7,
    // 3, 12] kept with {3, 12} gives [3, 12], with 12 now at position 1.
    for (std::int32_t t : list_)
        if (keep.count(t)) kept.push_back(t);
    list_ = std::move(kept);
    position_.clear();
    for (std::size_t i = 0; i < list_.size(); ++i) position_.emplace(list_[i], static_cast<std::int32_t>(i));
}

std::int32_t CopyTargets::Number(std::int32_t target) const
{
    const auto it = position_.find(target);
    // A 1-based number, 0 for a target not in the list: in [3, 12], Number(12) is 2 and Number(7)
    // is 0.
    return it == position_.end() ? 0 : it->second + 1;
}

bool CProcKontaktInSel::Start()
{
    // defined_ belongs to one walk; emptying it here keeps targets of an earlier walk from
    // counting.
    defined_.clear();
    return true;
}

bool CProcKontaktInSel::Process(const NodePtr& node, std::int32_t)
{
    const auto& track = node_cast<CNodeGleis>(*node);
    // A target counts as defined when a track or one of its Meldung nodes carries it above 0;
    // contacts only use targets.
    if (track.KontaktZiel() > 0) defined_.insert(track.KontaktZiel());
    CIterMeldung meldungen(track.SubNodes());
    while (meldungen.Next()) {
        const std::int32_t ziel = meldungen.Current()->KontaktZiel();
        if (ziel > 0) defined_.insert(ziel);
    }
    CIterKontakt kontakte(track.SubNodes());
    while (kontakte.Next()) {
        const std::int32_t ziel = kontakte.Current()->KontaktZiel();
        // 0 is never defined, so it goes again in Finish
        if (ziel >= 0 && targets_) targets_->AddUnique(ziel);
    }
    return true;
}

bool CProcKontaktInSel::Finish()
{
    // Targets that contacts use but nothing in the selection defines are removed, so their
    // contacts remap to 0 and CloneNode leaves them out.
    if (targets_) targets_->KeepOnly(defined_);
    defined_.clear();
    return true;
}

// --- the manager ------------------------------------------------------------------------------

namespace {

std::string LocalTimeText()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r writes into the local std::tm instead of a buffer shared between calls, and the
    // classic locale keeps the text the same whatever the user's settings.
    localtime_r(&now, &local);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

void AddAttribute(Node& node, const std::string& name, std::string value)
{
    if (!node.Attributes()) node.SetAttributes(std::make_unique<CDictionary>());
    node.Attributes()->Add(AttrNamePack().PutString(name), std::move(value));
}

}  // namespace

CCopyMgr& CopyMgr()
{
    // One manager for the whole program, made on the first call.
    static CCopyMgr mgr;
    return mgr;
}

CCopyMgr::CCopyMgr() = default;

CCopyMgr::~CCopyMgr()
{
    // the main window empties the group while the string pools exist; a
    // program that ends otherwise drops it here without touching them
    try {
        Clear();
    } catch (...) {
        // A destructor must not throw, so a failure in Clear is only noted.
        NoteDroppedError("CCopyMgr::~CCopyMgr");
    }
}

const std::string& CCopyMgr::CreatorText()
{
    static const std::string creator = "Tavrik";
    return creator;
}

std::string CCopyMgr::VersionText()
{
    // Without TAVRIK_VERSION_* definitions from the build, the text is "0.0.0".
    return FormatMsg("%1.%2.%3", {TAVRIK_VERSION_MAJOR, TAVRIK_VERSION_MINOR, TAVRIK_VERSION_PATCH});
}

void CCopyMgr::SetClock(Clock clock) { clock_ = std::move(clock); }

NodePtr CCopyMgr::Root() const { return root_; }

bool CCopyMgr::Copy(CLayoutDocument& anlage, const CAnlage* source)
{
    // Order matters: CopyTrack needs the system copies made by CopySkeleton, and CloneNode remaps
    // targets through the list CollectTargets builds, which FinishCopy discards after rewiring
    // connections.
    NewGroup(source);
    CopySkeleton(anlage);
    CollectTargets(anlage);
    for (const std::shared_ptr<IPaint>& obj : anlage.Selection()) {
        // immovables and goods are not copied
        if (const auto track = std::dynamic_pointer_cast<CNodeGleis>(obj)) CopyTrack(*track);
    }
    FinishCopy();
    return true;
}

void CCopyMgr::NewGroup(const CAnlage* source)
{
    Clear();
    group_ = std::make_unique<CAnlage>();
    if (source) {
        // a copy: the source's list goes when its window closes
        group_->XmlProcInstructions() = source->XmlProcInstructions();
        group_->SetFileEncoding(source->FileEncoding());
        group_->SetFileHadBom(source->FileHadBom());
    }
    root_ = std::make_shared<CNodeRoot>();
    root_->SetName("Gruppe");
    AddAttribute(*root_, "Creator", CreatorText());
    AddAttribute(*root_, "Version", VersionText());
    // An injected clock replaces the local time, e.g. for a fixed CreatedAt.
    AddAttribute(*root_, "CreatedAt", clock_ ? clock_() : LocalTimeText());
    root_->SetAnlage(group_.get());
    NodePtr element = root_;
    group_->RootNode()->AddChild(element);
    root_->SetParent(group_->RootNode().get());
    hasCopy_ = true;
}

void CCopyMgr::CopySkeleton(CLayoutDocument& anlage)
{
    for (const NodePtr& node : anlage.Gleissysteme()) {
        const auto* sys = dynamic_cast<const CNodeGleisSys*>(node.get());
        // A system id already mapped is cloned only once; tracks of a later system with the same
        // id go into the first copy.
        if (!sys || idMaps_.count(sys->ID())) continue;
        auto copy = std::static_pointer_cast<CNodeGleisSys>(sys->Clone());
        copy->SetParent(root_.get());
        NodePtr child = copy;
        root_->AddChild(child);
        // systemOrder_ keeps the layout's order of systems for RemapConnections, which walks
        // idMaps_ by it.
        systemOrder_.push_back(sys->ID());
        idMaps_[sys->ID()].copy = std::move(copy);
    }
    for (const NodePtr& node : anlage.ImmoSammlungen()) {
        const auto* sammlung = dynamic_cast<const CNodeImmoSammlung*>(node.get());
        if (!sammlung) continue;
        NodePtr copy = sammlung->Clone();
        copy->SetParent(root_.get());
        NodePtr child = copy;
        root_->AddChild(child);
        immoSammlungen_.push_back(std::move(copy));
    }
}

void CCopyMgr::CollectTargets(CLayoutDocument& anlage)
{
    targets_ = std::make_unique<CopyTargets>();
    CProcKontaktInSel proc;
    proc.Init(*targets_);
    ForAll().GleiseSelected(anlage.Selection(), proc);
}

void CCopyMgr::CopyTrack(const CNodeGleis& track)
{
    const auto map = idMaps_.find(track.GleisSysID());
    // a track outside the registered track systems has no place in the group
    if (map == idMaps_.end() || !track.GleisSystem()) return;
    IdMap& ids = map->second;
    // A track already copied within its system is skipped, so a selection listing it twice adds it
    // once.
    if (ids.newId.count(track.ID())) return;
    NodePtr copy = CloneNode(track);
    if (!copy) return;
    ids.oldIds.push_back(track.ID());
    // New ids count from 1 in copy order within each system, so the third track copied into a
    // system becomes 3, and oldIds[newId - 1] holds its layout id.
    const auto newId = static_cast<std::int32_t>(ids.oldIds.size());
    ids.newId.emplace(track.ID(), newId);
    // the id first: the system's index takes the copy under the id it has
    // when it is attached; the layout's track keeps its own
    static_cast<CNodeGleis&>(*copy).SetID(newId);
    copy->SetParent(ids.copy.get());
    NodePtr child = copy;
    ids.copy->AddChild(child);
    if (track.SubNodes())
        for (const NodePtr& sub : *track.SubNodes())
            if (sub) CopySubtree(*sub, *copy);
}

void CCopyMgr::CopySubtree(const Node& node, Node& parent)
{
    // what cannot be copied (waiting trains, kept unknown elements) stays
    // out with everything below it
    NodePtr copy = CloneNode(node);
    if (!copy) return;
    copy->SetParent(&parent);
    NodePtr child = copy;
    parent.AddChild(child);
    if (node.SubNodes())
        for (const NodePtr& sub : *node.SubNodes())
            if (sub) CopySubtree(*sub, *copy);
}

NodePtr CCopyMgr::CloneNode(const Node& node)
{
    const auto* copyable = dynamic_cast<const ICopy*>(&node);
    // Only nodes implementing ICopy can be cloned; a null result drops the node together with its
    // subtree.
    if (!copyable) return nullptr;
    NodePtr copy = copyable->Clone();
    if (!copy) return nullptr;
    if (auto* track = dynamic_cast<CNodeGleis*>(copy.get())) {
        const std::int32_t ziel = RemapTarget(track->KontaktZiel());
        if (ziel != track->KontaktZiel()) track->SetKontaktZiel(ziel);
    } else if (auto* meldung = dynamic_cast<CNodeMeldung*>(copy.get())) {
        const std::int32_t ziel = RemapTarget(meldung->KontaktZiel());
        if (ziel != meldung->KontaktZiel()) meldung->SetKontaktZiel(ziel);
    } else if (auto* kontakt = dynamic_cast<CNodeKontakt*>(copy.get())) {
        const std::int32_t ziel = RemapTarget(kontakt->KontaktZiel());
        // aimed at something outside the group
        if (ziel == 0) return nullptr;
        if (ziel != kontakt->KontaktZiel()) kontakt->SetKontaktZiel(ziel);
    }
    return copy;
}

std::int32_t CCopyMgr::RemapTarget(std::int32_t target) const
{
    // Values 0 and below are not target numbers and pass unchanged; with no list every positive
    // target becomes 0.
    if (target <= 0) return target;
    return targets_ ? targets_->Number(target) : 0;
}

void CCopyMgr::RemapConnections()
{
    for (std::int16_t id : systemOrder_) {
        IdMap& ids = idMaps_[id];
        for (const auto& track : ids.copy->Gleise()) {
            for (std::int32_t end = 1; end <= CNodeGleis::kEnds; ++end) {
                // Connections are ids within the same system; a copied neighbour gets its new id,
                // e.g. old id 40 copied third becomes 3.
                const std::int32_t other = track->Verbindung(end);
                if (other <= 0) continue;
                const auto it = ids.newId.find(other);
                // a neighbour outside the group: the connection is cut
                track->SetVerbindung(end, it == ids.newId.end() ? 0 : it->second);
            }
        }
    }
}

void CCopyMgr::FinishCopy()
{
    RemapConnections();
    // The target list is only needed while cloning.
    targets_.reset();
}

void CCopyMgr::Clear()
{
    // The group is only torn down when one exists; the maps are emptied every time so the next
    // copy starts from nothing.
    if (hasCopy_) {
        immoSammlungen_.clear();
        if (group_) group_->Clear();
        root_.reset();
        group_.reset();
        hasCopy_ = false;
    }
    idMaps_.clear();
    systemOrder_.clear();
    targets_.reset();
}

bool CCopyMgr::Paste(CLayoutDocument&) { return true; }

bool CCopyMgr::SaveAs(const AskFileName& ask, const std::function<void(bool)>& busy)
{
    if (!hasCopy_ || !ask) return false;
    const std::string name = ask();
    // An empty name writes nothing and returns false.
    if (name.empty()) return false;
    // busy brackets the save, true before it and false after it.
    if (busy) busy(true);
    const bool ok = CreateXmlDoc(std::filesystem::path(name));
    if (busy) busy(false);
    return ok;
}

bool CCopyMgr::CreateXmlDoc(const std::filesystem::path& file)
{
    if (!hasCopy_ || !group_) return false;
    try {
        std::string why;
        // A failed save shows a message and returns false; an exception from the save is reported
        // under this method's name and also gives false.
        if (!SaveAnlageFile(*group_, file, &why)) {
            MsgError("Die Anlage wurde NICHT gespeichert!!");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        ReportError("CCopyMgr.CreateXmlDoc", e);
        return false;
    }
}

}  // namespace tavrik
