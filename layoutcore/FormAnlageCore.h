#pragma once
// FormAnlageCore: one open layout with everything its window knows that is not
// a widget. It is the layout's document (CLayoutDocument: tree, registers,
// selection) and keeps what is the window's own — the changed mark, the busy
// state and status line, opening, closing and saving as the window's steps —
// and owns its collaborators, each with its own state:
//   CLayoutFiles   path, landscape bitmaps, the commit of a save (files/)
//   CPlanViewport  zoom, centre, scroll bars, zoom list, placement (view/)
//   CPlanPainter   layers, view switches, marker, cross, coordinates, marks (view/)
//   CPlanTools     tool choice, rotation centre, popup point, mouse tools and
//                  what they select (tools/; the pass over a rectangle is the
//                  document's, document/SelectionPass.h)
// The editing operations are functions in ops/ over the document; what they
// need of the window they get through IEditHost (EditHost()). Each
// collaborator reaches the window through a narrow interface of its own,
// which the core implements privately. No Qt: the layout window
// (layoutwindow/FAnlage) owns one core and is its view; tests, the benchmark
// and the fuzzer drive a core without any window.
//
// The window learns of changes through IAnlageView (caption, status line,
// busy state, redraw requests, release, and the plan's controls as plain
// values: placement, scroll bars, zoom list, switches, marker, coordinates).
// A core without a view skips these calls.
//
// The core's own operations are grouped in one .cpp each: FormAnlageCore.cpp
// (state, caption, busy state, close question, menu rules, the collaborators'
// hooks), FormAnlageLifecycle.cpp (reading in, releasing), FormAnlageOpen.cpp,
// FormAnlageSave.cpp, FormAnlageResize.cpp, FormAnlageTransform.cpp,
// FormAnlageTools.cpp (what the plan tools ask), FormAnlageUnplaced.cpp.

#include "layoutcore/files/LayoutFiles.h"
#include "layoutcore/OpeningLog.h"
#include "layoutcore/tools/PlanTools.h"
#include "layoutcore/view/PlanExport.h"
#include "layoutcore/view/PlanPainter.h"
#include "layoutcore/view/PlanView.h"
#include "layoutcore/view/PlanViewport.h"
#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/ops/EditHost.h"
#include "layoutcore/ops/LayoutResize.h"
#include "layoutcore/ops/TransformCheck.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "model/XmlIO.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrik {

class FormAnlageCore;
class CNodeGleis;
class CNodeOptions;
class CNodeTimeTable;
class IPlanSurface;
class RgbImage;

// What the window over a core is told. Every call comes on the GUI thread,
// from inside the core's operations; the defaults do nothing.
class IAnlageView {
public:
    virtual ~IAnlageView() = default;
    // The caption (FormAnlageCore::Caption) has changed.
    virtual void CaptionChanged() {}
    // The status line reads `line` now. The window shows it and lets the event
    // loop run once, so that progress is painted while a layout is built or
    // torn down.
    virtual void StatusChanged(const std::string& line) {}
    // The window became busy or ready again. While busy, the window disables
    // the other layout windows, its own menus (Help excepted) and its toolbar,
    // and draws nothing.
    virtual void BusyChanged(bool busy) {}
    // The plan must be drawn anew. Not called while busy (see RequestRedraw).
    virtual void RedrawRequested() {}
    // The layout is about to be released: the main window forgets the window
    // now, before the tree is torn down.
    virtual void Releasing() {}
    // The opening succeeded and the view is set up (SetUpView: the values,
    // the plan arranged in the frame last given, the zoom list): the window
    // shows VersionText() and takes over the tool and the menu state
    // (Enabling). The plan is drawn by the redraw that follows when the busy
    // state ends.
    virtual void LayoutOpened() {}

    // --- the plan view (the widgets mirror the core's plain values) ---------
    // The picture and the scroll bars have new places in the plan frame
    // (Viewport().Placement()). The window moves them and resizes the
    // picture's surface to the new size before it returns: the core scales
    // and draws on it right afterwards.
    virtual void PlanArranged() {}
    // The core moved a scroll bar: the window sets the bar's position. The
    // change notification that this raises comes back to ScrollBarChanged,
    // which ignores it (ScrollByCode).
    virtual void ScrollBarMoved(PlanScrollBar bar, std::int16_t value) {}
    // Visibility or steps of the scroll bars changed (VertBar, HorBar).
    virtual void ScrollBarsChanged() {}
    // Entries, chosen entry or zoom buttons of the zoom list changed (Zooms).
    virtual void ZoomListChanged() {}
    // Ticks, pressed states or enabling of the view switches changed (Switches).
    virtual void SwitchesChanged() {}
    // The picture was drawn on: the widget repaints itself from it.
    virtual void PictureChanged() {}
    // The rotation-centre marker moved or was shown or hidden (RotMarker).
    virtual void RotMarkerChanged() {}
    // The coordinate display reads CoordText() now.
    virtual void CoordChanged() {}
    // The hourglass while the plan is drawn (on), the default pointer after.
    virtual void WaitCursor(bool on) {}
    // A resize happened: the repaint timer starts anew (100 ms, one shot);
    // when it fires, the window calls Viewport().Repaint().
    virtual void RestartPaintTimer() {}

    // --- the mouse tools ---------------------------------------------------------
    // The tool or the pointer it asks for changed (Tools().Tool(), Mouse().Pointer()):
    // the toolbar's "MousePointer"/"MouseMover" and the picture's pointer follow.
    virtual void ToolChanged() {}
    // The selection became empty or not empty, by whatever operation (a
    // pass, a deletion, a hidden category, a shrink, a release): what needs a
    // selection ("MouseMover", the selection menu's entries) is enabled
    // exactly while it holds an object. Told once per change of emptiness,
    // possibly in the middle of an operation.
    virtual void SelectionChanged() {}
};

// What the close of a window comes to (QueryClose).
enum class CloseAnswer {
    Refuse,  // busy: the reading or the release runs the event loop, so the tree must stay
    Keep,    // unsaved changes and the user wants to save them: the window stays open
    Close    // nothing to ask, or the user drops the changes
};

// Which menu entries the layout's state allows, read when a menu opens.
struct MenuEnabling {
    bool cameras = false;       // "Kameras...": the layout has a camera collection
    bool timetable = false;     // "Fahrpläne...": the document has a timetable
    bool description = false;   // "Beschreibung...": the document has a description
    bool world = false;         // "Bodenbild" and the toolbar's "World": a usable colour bitmap
    bool selection = false;     // move, rotate, copy, delete: at least one object selected
    bool tracks = false;        // dock, track style, electrification, signals, contacts: a track selected
    bool trackObjects = false;  // "Gleisobjekte lösen...": a track-carrying immovable selected
    bool operator==(const MenuEnabling&) const = default;
};

// The questions of a resize, asked by the window with its dialogs (tests
// and the benchmark answer them without widgets).
class IResizeDialogs {
public:
    virtual ~IResizeDialogs() = default;
    // The resize dialog over the core, modal; none when the user cancelled.
    virtual std::optional<ResizeRequest> AskResize(FormAnlageCore& core) = 0;
    // The delete confirmation for the core's selection (the objects in the
    // strips that a shrink cuts off), asking only: True for "Ja". The
    // deletion is the resize's own.
    virtual bool ConfirmShrink(FormAnlageCore& core) = 0;
    // The resize dialog is unloaded, which erases its preview of the strips.
    // Called exactly once after AskResize on every way out: after the
    // confirmation was answered (so that the question is asked with the
    // strips and their selected objects on the plan), before the size
    // changes, or when the resize is refused or fails before that.
    virtual void CloseResizeDialog(FormAnlageCore& /*core*/) {}
};

class FormAnlageCore final : public CLayoutDocument,
                             private IViewportListener,
                             private IPlanPainterHost,
                             private IEditHost,
                             private IPlanToolsHost {
public:
    FormAnlageCore();
    ~FormAnlageCore() override;
    FormAnlageCore(const FormAnlageCore&) = delete;
    FormAnlageCore& operator=(const FormAnlageCore&) = delete;

    // The window that shows this core (not owned); null for none.
    void SetView(IAnlageView* view) noexcept { view_ = view; }

    // The document, its registers and the selection are CLayoutDocument's.

    // --- path, caption, changed mark ---------------------------------------------------
    // Splits the full path of the layout file into AnlageDir (without the
    // trailing separator) and AnlageFile (with its leading separator), so that
    // Filename() gives the path back exactly. Updates the caption.
    void SetFilename(const std::string& path);
    const std::string& AnlageDir() const noexcept { return files_.Dir(); }
    const std::string& AnlageFile() const noexcept { return files_.File(); }
    std::string Filename() const { return files_.Path(); }
    // The layout's files: path, landscape bitmaps, the commit of a save (CLayoutFiles).
    CLayoutFiles& Files() noexcept { return files_; }
    const CLayoutFiles& Files() const noexcept { return files_; }
    // The window's caption: the path, followed by "*" exactly while changed.
    // Rebuilt from the path each time (never by cutting a character off).
    std::string Caption() const;
    bool IsChanged() const noexcept { return isChanged_; }
    // Sets the changed mark; the view hears of it when the value changes.
    void Changed(bool changed);

    // --- lifecycle ------------------------------------------------------------------------
    // Whether the window holds an opened layout (the opening succeeded). Only
    // then does closing ask about unsaved changes.
    bool LayoutOpen() const noexcept { return layoutOpen_; }
    void SetLayoutOpen(bool open) noexcept { layoutOpen_ = open; }
    // The busy state of reading or releasing a layout: the status text, the
    // view's BusyChanged, and the status line shown.
    void SetBusy(bool busy, std::string status);
    bool Busy() const noexcept { return busy_; }
    // The close question. Busy: refused without asking. No opened layout (the
    // opening failed): closes without asking. Unsaved changes: "Änderungen an
    // der Anlage ... speichern?" — Yes keeps the window (nothing is saved, the
    // user saves), No closes it and the changes are lost.
    CloseAnswer QueryClose() const;
    // Releases the layout after a close was granted: busy with "wird
    // abgebaut ...", ReleaseAll, ready again.
    void Unload();
    // Leaves the window without a layout: the view is told first, then the
    // document with its tree, the selection and every array and collection
    // the layout filled are dropped, and the landscape bitmaps' temporary
    // copies (an unsaved resize's included) are deleted. Saves nothing and
    // asks nothing; harmless when no layout is held.
    void ReleaseAll();

    // --- reading a layout in ------------------------------------------------------------------
    // Reads a layout into a new document of this window: what the window held
    // is released first, the document is linked to the window and the reading
    // descent runs. The checks and repairs after loading are the opening's,
    // not done here. `ok` is False when the parser refused the file
    // (parseError), the descent failed or the load log received an error
    // (the latter is the caller's to ask).
    // A layout read in gives its notes about objects without a known position
    // (NoteObjectsWithoutPosition) to the load log.
    ReadResult ReadLayout(std::string bytes, XmlReader::Options options = {});
    ReadResult ReadLayoutFile(const std::filesystem::path& file, XmlReader::Options options = {});
    // One load-log note (not an error) per track system holding tracks
    // without a known position, and one each for collectors, immovables,
    // goods and cameras without one, naming the count: such objects are kept
    // and written back unchanged but never drawn, hit by a click or a band,
    // or moved (a collector group still brings its tracks into the selection).
    void NoteObjectsWithoutPosition();

    // --- opening a layout (FormAnlageOpen.cpp) ---------------------------------------------------
    // Opens the layout file into this window, once, right after the window
    // was made: busy with "wird aufgebaut ...", the log shown and installed
    // as the load log, the file read (yielding between nodes through
    // `reading`'s hook), then the repairs and checks: a wrong building-collection id
    // of files written by another tool, collectors linked to their tracks
    // and immovables, signal and switch contacts aimed at no target removed
    // (a note each), a note per missing section, no landscape data or a
    // layout of no size refused, the landscape bitmaps checked against the
    // extent. When anything was logged the log is shown in its final state.
    // True: the layout is open, the view values are set and the plan is
    // drawn when the busy state ends. False: the file was refused (a message
    // box or an error in the log said why); the caller closes the window.
    bool Init(const std::string& path, IOpeningLog& log, XmlReader::Options reading = {});
    // The same with the file's bytes in hand; `path` names the file (folder,
    // caption, bitmaps beside it).
    bool InitFromBytes(const std::string& path, std::string bytes, IOpeningLog& log,
                       XmlReader::Options reading = {});
    // "vantrel " and the detected file version: the window's version label.
    std::string VersionText() const;
    // --- status line --------------------------------------------------------------------------
    // The status line as last shown.
    const std::string& StatusLine() const noexcept { return statusLine_; }
    // Progress: "<status text> (<text>)" in the status line.
    void Notify(const std::string& text) override;

    // --- drawing state answered to the nodes ------------------------------------------------------
    bool WithNames() const override { return painter_.WithNames(); }
    bool WithSignals() const override { return painter_.WithSignals(); }

    // "Gleis-ID zeigen": inverts this window's tick and sets the program-wide
    // switch to it (every window's next drawing shows the ids); redraws when a
    // track is selected. Answers the new tick.
    bool ToggleGleisId();
    bool GleisIdTicked() const noexcept { return gleisIdTick_; }

    // Asks the view for a redraw; while busy the request waits and is made
    // when the busy state ends.
    void RequestRedraw();

    // --- menus ------------------------------------------------------------------------------------
    MenuEnabling Enabling() const;

    // --- moving and rotating by the dialogs (FormAnlageTransform.cpp) ----------------------------
    // Marks the layout changed, turns the selection by `angle` degrees
    // (counter-clockwise) about the rotation centre and cuts the connections
    // across its border, also for 0 degrees. Drawing is the caller's; the
    // caller has asked MayTransformSelection.
    void RotateSelection(double angle);
    // Whether the selection may be moved or turned now (CTransformCheck; the
    // question about objects without a known position comes once per window).
    using SelectionTransform = tavrik::SelectionTransform;
    bool MayTransformSelection(SelectionTransform kind) { return transformCheck_.MayTransform(*this, kind); }
    // The handlers of the move and rotate dialogs' events; the plan is drawn
    // through the window (RequestRedraw).
    // A move of the dialog: MayTransformSelection, MoveSelection, then the plan anew.
    void MoveSelectionAndRedraw(double dx, double dy, double dz);
    // A rotation: MayTransformSelection, RotateSelection, the plan anew, then
    // the centre's marker and cross.
    void RotateSelectionAndRedraw(double angle);
    // The centre's fields changed: the cross leaves the old centre (only when
    // it is shown), the centre moves, marker and cross show it there.
    void MoveRotCenter(double x, double y);
    // The rotate dialog closed: the plan anew, without the cross.
    void EndRotation();

    // --- saving (FormAnlageSave.cpp, CLayoutFiles) -------------------------------------------------
    // Saves the layout and its grown bitmaps over their files as one set
    // (CLayoutFiles::SaveFiles), with the hourglass; the changed mark is
    // cleared once the layout file is in place. A failure leaves the files
    // on disk and the changed mark as they were.
    bool SaveAnlage();
    // Saves the layout under a new full path of this machine (the caller has
    // asked for it and made sure no window holds it). The bitmaps are copied
    // beside it under names made from the new file name (asking first when
    // files of those names are there); on success the window holds the new
    // file (names, caption, bitmaps), on failure everything stays as it was.
    // A name with a backslash is refused.
    bool SaveAnlageAs(const std::string& path);

    // --- the plan view ----------------------------------------------------------------------------
    // Zoom, view centre, scroll bars, zoom list and the picture's place (CPlanViewport).
    CPlanViewport& Viewport() noexcept { return viewport_; }
    const CPlanViewport& Viewport() const noexcept { return viewport_; }
    // The window's plan picture, owned by the window (null for none). The
    // view draws on it; DrawAll without a surface means this one.
    void SetPlanSurface(IPlanSurface* surface) noexcept { viewport_.SetSurface(surface); }
    IPlanSurface* PlanSurface() const noexcept { return viewport_.Surface(); }
    // The view set-up after a layout has been opened (CPlanViewport::SetUp
    // with the size from the landscape data). False, setting nothing up,
    // when the layout's width or height comes out below 1 cm (no view can
    // be scaled). The plan is drawn by the caller's Repaint or by the timer.
    bool SetUpView();

    // --- drawing the plan ------------------------------------------------------------------------
    // Layers, view switches, rotation marker and cross, coordinates, marks (CPlanPainter).
    CPlanPainter& Painter() noexcept { return painter_; }
    const CPlanPainter& Painter() const noexcept { return painter_; }
    // The whole plan (CPlanPainter::DrawAll); without a surface on the window's picture.
    void DrawAll(IPlanSurface* surface = nullptr) { painter_.DrawAll(surface); }
    // What an export of the plan draws from (CPlanExport).
    PlanExportSource ExportSource() { return {painter_, files_, [this] { RequestRedraw(); }}; }
    // The rotation centre moves; the marker follows (hidden or shown as it was).
    void SetRotCenter(double x, double y);

    // --- the plan tools (tools/PlanTools.h) --------------------------------------------------------
    // The tool choice, the rotation centre, the popup point, the mouse
    // router, the selection passes and the popup menu's commands.
    CPlanTools& Tools() noexcept { return tools_; }
    const CPlanTools& Tools() const noexcept { return tools_; }
    // The plan widget hands every mouse event to the tools' router.
    CPlanMouse& Mouse() noexcept { return tools_.Mouse(); }
    const CPlanMouse& Mouse() const noexcept { return tools_.Mouse(); }
    // Marks the layout changed, moves the selection and cuts the connections
    // across its border. Drawing is the caller's.
    void MoveSelection(double dx, double dy, double dz);

    // --- resizing the layout (FormAnlageResize.cpp) -----------------------------------------------
    // "Grösse ändern...": the resize dialog, then the resize it asks for
    // (ops/LayoutResize.h), all or nothing: PlanResize works it out and
    // selects the strips' objects; a refusal is shown; when the strips hold
    // objects, the plan is drawn anew with them and the delete confirmation
    // asked; the dialog is closed (IResizeDialogs::CloseResizeDialog);
    // ApplyResize carries it out; then the view takes the new size and the
    // plan is drawn anew. True when the layout changed its size.
    bool ResizeLayout(IResizeDialogs& dialogs);
    // The preview of the strips that a shrink cuts off, an inverting mark on
    // the plan picture: the strips shown so far are erased; unless
    // `clearOnly`, those of `changes` are drawn and `shown` becomes
    // `changes`. The preview is drawn again after every redraw until it is
    // cleared.
    void ShowShrinkingArea(EdgeChanges& shown, const EdgeChanges& changes, bool clearOnly);
    // The changes whose strips the preview shows now (all 0 for none).
    const EdgeChanges& ShrinkPreview() const noexcept { return shrinkPreview_; }

private:
    // --- the opening's steps (FormAnlageOpen.cpp) ---
    bool Open(const std::string& path, std::string* bytes, IOpeningLog& log, const XmlReader::Options& reading);
    // Reading, repairs and checks; False when the layout cannot be opened.
    bool ReadAndCheck(const std::string& path, std::string* bytes, const IOpeningLog& log,
                      const XmlReader::Options& reading);
    void RepairImmoSammlungId();
    // In the document element's children, the first building collection of
    // id 6 moves two places to the front, where the simulator writes it.
    void MoveRepairedImmoSammlung();
    void LinkKollektors();
    void RemoveInvalidKontakte();
    CArrayOfNodes FindInvalidKontakte();
    void EraseInvalidKontakte(const CArrayOfLong& kontaktZiele);
    void NoteMissingSections();
    // The "Schandlaft" data and the size they give; False after a load error.
    bool CheckLandscape();
    // Step by step after a successful opening: the view values, the tool,
    // the changed mark, then the window.
    void SetUpOpenedView();

    // A new, empty document linked to this window, after the old layout is released.
    CAnlage& StartDocument();
    // ReleaseAll without telling the view.
    void ReleaseLayout();
    void ShowStatus(std::string line);

    IAnlageView* view_ = nullptr;
    CLayoutFiles files_;
    bool isChanged_ = false;
    bool layoutOpen_ = false;
    bool busy_ = false;
    bool redrawPending_ = false;
    std::string statusText_, statusLine_;
    bool gleisIdTick_ = false;

    // --- the plan view ---
    // what the viewport tells the window
    void PlanArranged() override;
    void PictureResized() override;
    void RestartPaintTimer() override;
    void ScrollBarMoved(PlanScrollBar bar, std::int16_t value) override;
    void ScrollBarsChanged() override;
    void ZoomListChanged() override;
    void DrawPlan() override;
    void PictureDrawn();
    // --- drawing ---
    // what the painter needs of the window
    const RgbImage* GroundImage() override;
    void DropGroundImage() override;
    bool GroundImageUsable() const override { return files_.ColourUsable(); }
    double RotationCenterX() const override { return tools_.RotCenterX(); }
    double RotationCenterY() const override { return tools_.RotCenterY(); }
    void ReshowMarks() override;
    void SwitchesChanged() override;
    void RotMarkerChanged() override;
    void CoordChanged() override;
    void PictureChanged() override { PictureDrawn(); }
    // the hourglass, for the painter, the tools and the saves (WaitCursorScope)
    void ShowWaitCursor(bool on) override;

    CPlanViewport viewport_{*this, *this};
    CPlanPainter painter_{*this, viewport_, *this};

    // --- the plan tools and what they ask of the window (FormAnlageTools.cpp) ---
    CLayoutDocument& ToolDocument() override { return *this; }
    IPlanSurface* ToolSurface() const override { return PlanSurface(); }
    CPlanMarks& ToolMarks() override { return painter_.Marks(); }
    float ToolZoom() const override { return viewport_.Zoom(); }
    bool ToolCanZoomIn() const override { return viewport_.Zooms().canZoomIn; }
    bool ToolCanZoomOut() const override { return viewport_.Zooms().canZoomOut; }
    double LayoutWidthCm() const override { return viewport_.WidthCm(); }
    double LayoutHeightCm() const override { return viewport_.HeightCm(); }
    bool RotMarkerShown() const override { return painter_.RotMarker().visible; }
    void RedrawPlan() override { DrawAll(); }
    void ToolChanged() override;
    void PointerAt(float x, float y) override { painter_.ShowCoord(x, y); }
    void PointerGone() override { painter_.ClearCoord(); }
    void ShowRotMarkerAt(double x, double y, bool visible) override { painter_.ShowRotMarkerAt(x, y, visible); }
    void HideRotMarkerImage() override { painter_.HideRotMarker(); }
    void PlaceRotCenter(double x, double y) override { SetRotCenter(x, y); }
    void ViewAt(float zoom, double x, double y) override { viewport_.SetView(zoom, x, y); }
    void ViewZoomIn() override { viewport_.ZoomIn(); }
    void ViewZoomOut() override { viewport_.ZoomOut(); }
    bool MayMoveSelection() override { return MayTransformSelection(SelectionTransform::Move); }
    void MoveSelectionBy(double dx, double dy) override { MoveSelection(dx, dy, 0); }
    CPlanTools tools_{*this};

    // --- moving and rotating ---
    CTransformCheck transformCheck_;

    // --- resizing ---
    void ReshowShrinkPreview();
    EdgeChanges shrinkPreview_{};

public:
    // --- what the editing operations need of the window -----------------------------------------
    IEditHost& EditHost() noexcept { return *this; }

private:
    void MarkLayoutChanged() override { Changed(true); }
    void RequestPlanRedraw() override { RequestRedraw(); }
    bool SignalMarkersShown() const override { return WithSignals(); }
};

}  // namespace tavrik
