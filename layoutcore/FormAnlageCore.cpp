// The core's state: path and caption, changed mark, busy state and status
// line, the close question, the track-id switch and the menu rules.
#include "layoutcore/FormAnlageCore.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "model/Options.h"
#include "scenery/LayoutSettings.h"
#include "scenery/TimeTable.h"

#include <string_view>

namespace tavrik {

FormAnlageCore::FormAnlageCore()
{
    // the selection knows every change of its own; the window hears of it here
    Selection().OnEmptinessChanged([this](bool) {
        // The check on view_ lets a core without a window, or one being destroyed, take selection
        // changes without telling anyone.
        if (view_) view_->SelectionChanged();
    });
}

FormAnlageCore::~FormAnlageCore()
{
    // the tree is torn down while the window it reports to still exists
    view_ = nullptr;
    // With view_ already null, ReleaseAll finds no view to tell, so nothing reaches a window while
    // the tree goes.
    ReleaseAll();
}

void FormAnlageCore::SetFilename(const std::string& path)
{
    files_.SetPath(path);
    if (view_) view_->CaptionChanged();
}

std::string FormAnlageCore::Caption() const { return isChanged_ ? Filename() + "*" : Filename(); }

void FormAnlageCore::Changed(bool changed)
{
    // Only a real change of the mark reaches the view, so repeated Changed(true) calls while
    // editing cause no caption update.
    if (changed == isChanged_) return;
    isChanged_ = changed;
    if (view_) view_->CaptionChanged();
}

void FormAnlageCore::SetBusy(bool busy, std::string status)
{
    const bool wasBusy = busy_;
    busy_ = busy;
    statusText_ = std::move(status);
    // BusyChanged fires only on a transition, while the status line is shown on every call. A
    // second SetBusy(true, text) therefore just updates the text.
    if (view_ && wasBusy != busy) view_->BusyChanged(busy);
    ShowStatus(statusText_);
    // RequestRedraw only noted a redraw asked for while busy. The redraw is made here, after the
    // new status is shown, when busy goes from true to false.
    if (wasBusy && !busy && redrawPending_) RequestRedraw();
}

void FormAnlageCore::ShowStatus(std::string line)
{
    statusLine_ = std::move(line);
    if (view_) view_->StatusChanged(statusLine_);
}

// With status text "wird aufgebaut ..." and text "Gleise", the line reads "wird aufgebaut ...
// (Gleise)".
void FormAnlageCore::Notify(const std::string& text) { ShowStatus(FormatMsg("%1 (%2)", {statusText_, text})); }

CloseAnswer FormAnlageCore::QueryClose() const
{
    // Busy is checked first, so even a window whose opening has not finished refuses to close
    // while the event loop runs inside a reading or release.
    if (busy_) return CloseAnswer::Refuse;
    if (!layoutOpen_ || !isChanged_) return CloseAnswer::Close;
    const bool keep = AskYesNo(FormatMsg("Änderungen an der Anlage%n%1%nsind noch nicht gespeichert worden!%m"
                                         "Haben Sie vor, Ihre Änderungen zu speichern?",
                                         {Filename()}));
    return keep ? CloseAnswer::Keep : CloseAnswer::Close;
}

void FormAnlageCore::Unload()
{
    SetBusy(true, "wird abgebaut ...");
    ReleaseAll();
    // Ending the busy state also makes any redraw that was requested during the release.
    SetBusy(false, "");
}

bool FormAnlageCore::ToggleGleisId()
{
    gleisIdTick_ = !gleisIdTick_;
    Options().SetGleisId(gleisIdTick_);
    if (Selection().CountGleise() > 0) RequestRedraw();
    return gleisIdTick_;
}

void FormAnlageCore::RequestRedraw()
{
    if (busy_) {
        redrawPending_ = true;
        return;
    }
    // The pending flag is cleared on every redraw actually passed to the view, so a waiting
    // request is not made twice.
    redrawPending_ = false;
    if (view_) view_->RedrawRequested();
}

MenuEnabling FormAnlageCore::Enabling() const
{
    MenuEnabling m;
    // the window's camera array exists exactly when the file has a camera collection
    m.cameras = Kameras() != nullptr;
    // Both document entries need a document first; without one they stay disabled.
    m.timetable = AnlageDoc() && AnlageDoc()->Fahrplan();
    m.description = AnlageDoc() && AnlageDoc()->Beschreibung();
    m.world = files_.ColourUsable();
    m.selection = Selection().Count() >= 1;
    m.tracks = Selection().CountGleise() >= 1;
    m.trackObjects = Selection().CountGleisObjekte() >= 1;
    return m;
}

// --- the plan view -------------------------------------------------------------------

bool FormAnlageCore::SetUpView()
{
    // no density, a negative one, or an extent that rounds to nothing: no view
    const auto size = LayoutSizeCm(extX(), extY(), Dichte());
    if (!size) return false;
    viewport_.SetUp(*size);
    return true;
}

void FormAnlageCore::PlanArranged()
{
    if (view_) view_->PlanArranged();
}

void FormAnlageCore::PictureResized() { painter_.Marks().Forget(); }

void FormAnlageCore::RestartPaintTimer()
{
    if (view_) view_->RestartPaintTimer();
}

void FormAnlageCore::ScrollBarMoved(PlanScrollBar bar, std::int16_t value)
{
    if (view_) view_->ScrollBarMoved(bar, value);
}

void FormAnlageCore::ScrollBarsChanged()
{
    if (view_) view_->ScrollBarsChanged();
}

void FormAnlageCore::ZoomListChanged()
{
    if (view_) view_->ZoomListChanged();
}

void FormAnlageCore::DrawPlan() { DrawAll(); }

// --- drawing ----------------------------------------------------------------------------

void FormAnlageCore::SetRotCenter(double x, double y)
{
    tools_.SetRotCenter(x, y);
    // The tools' centre and the painter's marker move together, so RotationCenterX/Y and the
    // marker on the plan agree.
    painter_.PlaceRotMarker(x, y);
}

const RgbImage* FormAnlageCore::GroundImage() { return files_.Bitmaps().PictureF(); }

void FormAnlageCore::DropGroundImage() { files_.Bitmaps().KillPictureF(); }

void FormAnlageCore::ReshowMarks()
{
    tools_.Mouse().ReshowMarks();
    // The mouse tool's marks and the shrink preview are both drawn again, so after a redraw
    // neither is missing from the picture.
    ReshowShrinkPreview();
}

void FormAnlageCore::PictureDrawn()
{
    if (view_) view_->PictureChanged();
}

void FormAnlageCore::SwitchesChanged()
{
    if (view_) view_->SwitchesChanged();
}

void FormAnlageCore::RotMarkerChanged()
{
    if (view_) view_->RotMarkerChanged();
}

void FormAnlageCore::CoordChanged()
{
    if (view_) view_->CoordChanged();
}

}  // namespace tavrik
