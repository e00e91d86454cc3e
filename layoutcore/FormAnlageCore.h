#pragma once
// FormAnlageCore: one open layout with everything its window knows that is not
// a widget — the document, the selection, the layout-wide look-ups that the
// element classes register with while the file is read (FormAnlageData), the
// file's path and the changed mark, the busy state and the status line, the
// view, tool and drag state, and the operations on them. No Qt: the layout
// window (layoutwindow/FAnlage) owns one core and is its view; tests, the
// benchmark and the fuzzer drive a core without any window.
//
// The window learns of changes through IAnlageView (caption, status line,
// busy state, redraw requests, release). A core without a view skips these
// calls.
//
// The class is shared by several groups of operations, each in a .cpp of its
// own (FormAnlageCore.cpp: state, caption, busy state, close question, menu
// rules; FormAnlageLifecycle.cpp: reading a layout in, releasing it;
// FormAnlageLookups.cpp: look-ups over the registered elements). Later groups
// (opening with its repairs, the landscape bitmaps, the view arithmetic, the
// drawing, the mouse tools, the deletion engine) join the same way.

#include "layoutcore/Bitmap.h"
#include "layoutcore/GleisStilProcs.h"
#include "layoutcore/Selection.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "model/XmlIO.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tavrik {

class CNodeGleis;
class CNodeOptions;
class CNodeTimeTable;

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
};

// The mouse tool of the plan.
enum class MouseTool : std::int32_t { Select = 0, Move = 1, Dock = 2 };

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

class FormAnlageCore final : public FormAnlageData {
public:
    FormAnlageCore();
    ~FormAnlageCore() override;
    FormAnlageCore(const FormAnlageCore&) = delete;
    FormAnlageCore& operator=(const FormAnlageCore&) = delete;

    // The window that shows this core (not owned); null for none.
    void SetView(IAnlageView* view) noexcept { view_ = view; }

    // --- document and selection -------------------------------------------------
    // The layout document; null until a layout is read and after the release.
    CAnlage* AnlageDoc() const noexcept { return doc_.get(); }
    CSelection& Selection() noexcept { return selection_; }
    const CSelection& Selection() const noexcept { return selection_; }
    // The document's timetable and route list; null when the layout has none.
    std::shared_ptr<CNodeTimeTable> Fahrplan() const;
    std::shared_ptr<CNodeOptions> Routen() const;
    // The detected file-format version ("???" without a document).
    const CAnlVersion& Version() const noexcept;

    // --- path, caption, changed mark ---------------------------------------------------
    // Splits the full path of the layout file into AnlageDir (without the
    // trailing separator) and AnlageFile (with its leading separator), so that
    // Filename() gives the path back exactly. Updates the caption.
    void SetFilename(const std::string& path);
    const std::string& AnlageDir() const noexcept { return anlageDir_; }
    const std::string& AnlageFile() const noexcept { return anlageFile_; }
    std::string Filename() const { return anlageDir_ + anlageFile_; }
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
    // Releases everything the layout holds, in this order: the view forgets
    // the window; the document's links to its timetable, weather, route list
    // and description, its tree and its processing instructions; the
    // selection and the goods and camera arrays; the vehicle pools, building
    // collections, track systems and collectors, each torn down entry by
    // entry; the document itself; the landscape bitmaps' temporary copies.
    void ReleaseAll();

    // --- reading a layout in ------------------------------------------------------------------
    // Reads a layout into a new document of this window: what the window held
    // is released first, the document is linked to the window and the reading
    // descent runs. The checks and repairs after loading are the opening's,
    // not done here. `ok` is False when the parser refused the file
    // (parseError), the descent failed or the load log received an error
    // (the latter is the caller's to ask).
    ReadResult ReadLayout(std::string bytes, XmlReader::Options options = {});
    ReadResult ReadLayoutFile(const std::filesystem::path& file, XmlReader::Options options = {});

    // --- status line --------------------------------------------------------------------------
    const std::string& StatusText() const noexcept { return statusText_; }
    // The status line as last shown.
    const std::string& StatusLine() const noexcept { return statusLine_; }
    // Progress: "<status text> (<text>)" in the status line.
    void Notify(const std::string& text) override;

    // --- look-ups over the registered elements ------------------------------------------------
    // The track of that id in the track system of that id; null when the
    // system is not registered or has no such track. Callers pass over null.
    std::shared_ptr<CNodeGleis> FindGleis(std::int16_t systemId, std::int32_t gleisId) const;
    // The name of the first train with that id, through the vehicle pools in
    // their order and each pool's trains in child order; "" when none has it.
    std::string ZugverbandName(std::int32_t zugId) const;

    // --- drawing state answered to the nodes ------------------------------------------------------
    // The drag offset for a selected object, 0 for any other.
    double PaintXOffset(const IPaint& obj) const override { return obj.Selected() ? DragOffsetX : 0.0; }
    double PaintYOffset(const IPaint& obj) const override { return obj.Selected() ? DragOffsetY : 0.0; }
    bool WithNames() const override { return withNames_; }
    bool WithSignals() const override { return withSignals_; }
    bool WithWorld() const noexcept { return withWorld_; }
    void SetWithNames(bool on) noexcept { withNames_ = on; }
    void SetWithSignals(bool on) noexcept { withSignals_ = on; }
    void SetWithWorld(bool on) noexcept { withWorld_ = on; }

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

    // --- track styles and electrification of the selected tracks (FormAnlageGleisTools.cpp) ----------
    // The tool dialogs count when they open and raise one change per action;
    // these carry the work out. Counting changes nothing; each change marks
    // the layout changed, also when no track matched. The plan is not redrawn:
    // neither styles nor electrification are drawn.
    void FormGleisStil_CountStyles(StilCounters& counters) const;
    void FormGleisStil_ChangeStyle(std::int16_t systemId, std::int16_t stilOld, std::int16_t stilNew);
    void FormGleisElektro_CountElektro(StilCounters& counters) const;
    void FormGleisElektro_ChangeElektro(std::int16_t systemId, std::int16_t stil, bool elektro);

    // --- plain state of the view, the tools and the drag ---------------------------------------------
    // Set and read by the opening, the view arithmetic and the mouse tools;
    // they hold no invariant of their own.

    // The colour bitmap passed the checks after loading ("Bodenbild").
    bool UsableF = false;
    // Layout size in cm (extX / Dichte, extY / Dichte, rounded) and its ratio.
    std::int32_t WidthCm = 0, HeightCm = 0;
    double AspectRatio = 0.0;
    // How much of the layout's width and height lies outside the view (cm).
    double ExcessX = 0.0, ExcessY = 0.0;
    // Zoom factor: 1 shows the whole layout; 0 until the view is set up.
    float Zoom = 0.0f;
    // The plan point in the middle of the view (cm).
    double CenterX = 0.0, CenterY = 0.0;
    // The next change notification of a scroll bar is the window's own.
    bool ScrollByCode = false;
    // The rotation centre (cm).
    double RotCenterX = 0.0, RotCenterY = 0.0;
    MouseTool Tool = MouseTool::Select;
    // Where the move tool's drag began, and its current offset (cm); 0 when
    // no drag is under way.
    double DragStartX = 0.0, DragStartY = 0.0;
    double DragOffsetX = 0.0, DragOffsetY = 0.0;
    // The select tool's rectangle while it drags.
    std::optional<CRect> RubberBand;
    // Collector id -> "True"/"False" during one selection pass.
    std::optional<CDictionary> KollektorMarks;
    // Plan point of the last right-button press on the plan or the marker.
    double PopupX = 0.0, PopupY = 0.0;

    // The four landscape bitmaps (created with the window; ReleaseAll ends
    // with their Terminate(), which deletes the copies of an unsaved grow).
    CBitmap Bitmaps;

private:
    // A new, empty document linked to this window, after the old layout is released.
    CAnlage& StartDocument();
    // ReleaseAll without telling the view.
    void ReleaseLayout();
    void ShowStatus(std::string line);

    IAnlageView* view_ = nullptr;
    std::unique_ptr<CAnlage> doc_;
    CSelection selection_;
    std::string anlageDir_, anlageFile_;
    bool isChanged_ = false;
    bool layoutOpen_ = false;
    bool busy_ = false;
    bool redrawPending_ = false;
    std::string statusText_, statusLine_;
    bool withWorld_ = false, withNames_ = false, withSignals_ = false;
    bool gleisIdTick_ = false;
};

}  // namespace tavrik
