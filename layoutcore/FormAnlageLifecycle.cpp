// Reading a layout into the core, and releasing it when the window closes.
#include "layoutcore/FormAnlageCore.h"

#include <string>
#include <utility>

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

CAnlage& FormAnlageCore::StartDocument()
{
    ReleaseLayout();
    doc_ = std::make_unique<CAnlage>();
    doc_->SetFormAnlage(this);
    return *doc_;
}

ReadResult FormAnlageCore::ReadLayout(std::string bytes, XmlReader::Options options)
{
    ReadResult read = ReadAnlage(StartDocument(), std::move(bytes), std::move(options));
    if (read.ok) NoteObjectsWithoutPosition();
    return read;
}

ReadResult FormAnlageCore::ReadLayoutFile(const std::filesystem::path& file, XmlReader::Options options)
{
    ReadResult read = ReadAnlageFile(StartDocument(), file, std::move(options));
    if (read.ok) NoteObjectsWithoutPosition();
    return read;
}

void FormAnlageCore::ReleaseAll()
{
    if (view_) view_->Releasing();
    ReleaseLayout();
}

void FormAnlageCore::ReleaseLayout()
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
    layoutOpen_ = false;
    // last, so that the temporary copies of an unsaved grow are deleted
    Bitmaps.Terminate();
}

}  // namespace tavrik
