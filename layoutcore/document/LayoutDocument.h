#pragma once
// CLayoutDocument: one layout in memory — the document tree, the registers
// its elements fill while the file is read (FormAnlageData), and the
// selection. It is what the editing operations work on; the window core is
// one and adds the file, the view and the tools around it.
//
// The nodes of the tree report to their document (IFormAnlage) for progress
// and for what the plan shows; those answers are the window's, so the class
// leaves them abstract.

#include "layoutcore/document/Selection.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavrik {

class CNodeGleis;
class CNodeOptions;
class CNodeTimeTable;

class CLayoutDocument : public FormAnlageData {
public:
    CLayoutDocument();
    ~CLayoutDocument() override;
    CLayoutDocument(const CLayoutDocument&) = delete;
    CLayoutDocument& operator=(const CLayoutDocument&) = delete;

    // The layout document; null until a layout is read and after the release.
    CAnlage* AnlageDoc() const noexcept { return doc_.get(); }
    CSelection& Selection() noexcept { return selection_; }
    const CSelection& Selection() const noexcept { return selection_; }
    // The document's timetable and route list; null when the layout has none.
    std::shared_ptr<CNodeTimeTable> Fahrplan() const;
    std::shared_ptr<CNodeOptions> Routen() const;
    // The detected file-format version ("???" without a document).
    const CAnlVersion& Version() const noexcept;

    // The track of that id in the track system of that id; null when the
    // system is not registered or has no such track. Callers pass over null.
    std::shared_ptr<CNodeGleis> FindGleis(std::int16_t systemId, std::int32_t gleisId) const;
    // The name of the first train with that id, through the vehicle pools in
    // their order and each pool's trains in child order; "" when none has it.
    std::string ZugverbandName(std::int32_t zugId) const;

protected:
    // A new, empty document reporting to this one; the old tree must have
    // been dropped (DropDocument).
    CAnlage& NewDocument();
    // Tears the tree down while its nodes can still report here, then empties
    // the selection, every register and the landscape values. Harmless
    // without a document.
    void DropDocument();

private:
    std::unique_ptr<CAnlage> doc_;
    CSelection selection_;
};

}  // namespace tavrik
