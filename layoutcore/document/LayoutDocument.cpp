#include "layoutcore/document/LayoutDocument.h"

#include "scenery/LayoutSettings.h"
#include "scenery/TimeTable.h"
#include "scenery/Traffic.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"

#include <string>

namespace tavrik {

namespace {

// Tears down the node of each entry, first entry first, and empties the
// collection. The nodes may already have been cleared with the tree: a node's
// Clear may run twice.
void ClearNodeCollection(KeyedCollection<NodePtr>& collection)
{
    while (collection.Count() > 0) {
        auto first = collection.begin();
        NodePtr node = *first;
        const std::string key = first.key();
        KillNode(node);
        collection.Remove(key);
    }
}

}  // namespace

CLayoutDocument::CLayoutDocument() = default;
CLayoutDocument::~CLayoutDocument() = default;

std::shared_ptr<CNodeTimeTable> CLayoutDocument::Fahrplan() const
{
    return doc_ ? std::dynamic_pointer_cast<CNodeTimeTable>(doc_->Fahrplan()) : nullptr;
}

std::shared_ptr<CNodeOptions> CLayoutDocument::Routen() const
{
    return doc_ ? std::dynamic_pointer_cast<CNodeOptions>(doc_->Routen()) : nullptr;
}

const CAnlVersion& CLayoutDocument::Version() const noexcept
{
    static const CAnlVersion kUnknown;
    return doc_ ? doc_->Version() : kUnknown;
}

std::shared_ptr<CNodeGleis> CLayoutDocument::FindGleis(std::int16_t systemId, std::int32_t gleisId) const
{
    // Collectors and trains may name a track system that the layout does not
    // have: that is a track that does not exist, not a fault.
    const NodePtr* entry = Gleissysteme().Find(std::to_string(systemId));
    if (!entry) return nullptr;
    const auto* sys = dynamic_cast<const CNodeGleisSys*>(entry->get());
    return sys ? sys->Gleis(gleisId) : nullptr;
}

std::string CLayoutDocument::ZugverbandName(std::int32_t zugId) const
{
    for (const NodePtr& pool : Fuhrparks()) {
        CIterZugverband trains(pool->SubNodes());
        while (trains.Next())
            if (trains.Current()->ZugId() == zugId) return trains.Current()->ZugName();
    }
    return "";
}

CAnlage& CLayoutDocument::NewDocument()
{
    doc_ = std::make_unique<CAnlage>();
    doc_->SetFormAnlage(this);
    return *doc_;
}

void CLayoutDocument::DropDocument()
{
    if (doc_) {
        doc_->SetFahrplan(nullptr);
        doc_->SetWeather(nullptr);
        doc_->SetRouten(nullptr);
        doc_->SetBeschreibung(nullptr);
        // the whole tree, while the nodes can still report to this window
        doc_->Clear();
        doc_->XmlProcInstructions().clear();
    }
    selection_.Clear();
    LadeGueter().reset();
    Kameras().reset();
    ClearNodeCollection(Fuhrparks());
    ClearNodeCollection(ImmoSammlungen());
    ClearNodeCollection(Gleissysteme());
    ClearNodeCollection(Kollektors());
    doc_.reset();
    // the section bookkeeping, the contact targets and the landscape values
    ResetLayoutData();
}

}  // namespace tavrik
