#pragma once
// CDocker: the docking mode of a layout window. While the mode runs, the
// docker holds the selected tracks that have a free end and every track with
// a free end in the track systems of those. Nothing is docked yet: the mode
// only gathers, and ending it changes neither the layout nor the selection.
//
// PrepareDocking fills a docker from the layout's selection; when no selected
// track can be docked the dialog is told so (IDockDialog::Fehler).

#include "model/Node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavrik {

class CNodeGleis;
class CLayoutDocument;

// What the docker needs of its dialog.
class IDockDialog {
public:
    virtual ~IDockDialog() = default;
    // Shows the message in the dialog.
    virtual void Fehler(const std::string& text) = 0;
};

class CDocker {
public:
    // Keeps the layout document and the dialog (not owned; the dialog may be null).
    void Init(CLayoutDocument& anlage, IDockDialog* dialog) noexcept
    {
        anlage_ = &anlage;
        dialog_ = dialog;
    }
    CLayoutDocument* Anlage() const noexcept { return anlage_; }
    IDockDialog* Dialog() const noexcept { return dialog_; }

    void AddSel(std::shared_ptr<CNodeGleis> track) { mGleiseSel.push_back(std::move(track)); }
    void AddUnsel(std::shared_ptr<CNodeGleis> track) { mGleiseUnsel.push_back(std::move(track)); }
    // The distinct ids of the track systems that hold the tracks of
    // mGleiseSel, in order of first appearance; empty when it is empty.
    std::vector<std::int16_t> GleisStilIdsSel() const;

    // The selected dockable tracks, in selection order.
    std::vector<std::shared_ptr<CNodeGleis>> mGleiseSel;
    // The dockable tracks of the track systems of mGleiseSel, selected or not.
    std::vector<std::shared_ptr<CNodeGleis>> mGleiseUnsel;

private:
    CLayoutDocument* anlage_ = nullptr;
    IDockDialog* dialog_ = nullptr;
};

// "Keins der ausgewählten Gleise (Strassen, ...) kann angedockt werden."
extern const char* const kNothingDockable;

// Fills the docker (initialised with the document) from its
// selection: the dockable selected tracks, then, when there are any, every
// dockable track of their track systems; otherwise the dialog shows
// kNothingDockable.
void PrepareDocking(CDocker& docker);
// The selected tracks with a free end, in selection order, into mGleiseSel.
void CollectDockableSel(CDocker& docker);
// Every track with a free end of the track systems of these ids (in list
// order, each system's tracks in child order) into mGleiseUnsel. An id the
// layout has no track system for is passed over.
void CollectDockableUnsel(CDocker& docker, const std::vector<std::int16_t>& ids);

}  // namespace tavrik
