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
// busy state, redraw requests, release, and the plan's controls as plain
// values: placement, scroll bars, zoom list, switches, marker, coordinates).
// A core without a view skips these calls.
//
// The class is shared by several groups of operations, each in a .cpp of its
// own (FormAnlageCore.cpp: state, caption, busy state, close question, menu
// rules; FormAnlageLifecycle.cpp: reading a layout in, releasing it;
// FormAnlageLookups.cpp: look-ups over the registered elements;
// FormAnlageDelete.cpp: deleting the selection; FormAnlageGleisTools.cpp:
// track styles and electrification; FormAnlageSignalTools.cpp: deleting
// signals and contacts by name or group; FormAnlageView.cpp: the plan view —
// arrangement, scale, scroll bars, zoom; FormAnlageDraw.cpp: drawing the plan,
// the switches, the rotation centre; FormAnlageGrow.cpp: growing and shrinking
// the layout). Later groups (opening with its repairs) join the same way.
// The plan tools are a collaborator of their own (tools/PlanTools.h), which
// reaches the window through IPlanToolsHost (FormAnlageTools.cpp).

#include "layoutcore/files/Bitmap.h"
#include "layoutcore/ops/GleisStilProcs.h"
#include "layoutcore/OpeningLog.h"
#include "layoutcore/ops/KeyIdProcs.h"
#include "layoutcore/view/PlanMarks.h"
#include "layoutcore/tools/PlanTools.h"
#include "layoutcore/view/PlanView.h"
#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/ops/SignalKontaktProcs.h"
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

class CGleisObjekte;
class FormAnlageCore;
class CNodeGleis;
class CNodeImmobilie;
class CNodeOptions;
class CNodeTimeTable;
class CNodeZugverband;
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
    // (FormAnlageCore::Placement). The window moves them and resizes the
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
    // when it fires, the window calls PaintTimerTick.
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

// A train that stands on a selected track: it is deleted with the track, and
// the delete confirmation lists it under its track system.
struct TrainOnTrack {
    std::int16_t gleisSystemId = 0;
    std::string zugName;
    bool operator==(const TrainOnTrack&) const = default;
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

// The layout's size in whole cm (extent / density, halves to the even
// neighbour); none when either side comes out below 1 cm or beyond 32 bits
// (no density, a negative one, an extent of nothing): no view can be made.
struct LayoutSize {
    std::int32_t widthCm = 0, heightCm = 0;
};
std::optional<LayoutSize> LayoutSizeCm(std::int32_t extX, std::int32_t extY, double dichte) noexcept;

// --- growing and shrinking the layout (FormAnlageGrow.cpp) ----------------------------------
// Changes of the four edges in whole cm, in the order west, north, east,
// south: positive grows the layout on that side, negative cuts that much off.
using EdgeChanges = std::array<std::int32_t, 4>;
inline constexpr std::size_t kEdgeWest = 0, kEdgeNorth = 1, kEdgeEast = 2, kEdgeSouth = 3;

// What the grow dialog hands over after OK: the edge changes (snapped to the
// raster), the height (cm) and colour of new terrain.
struct GrowRequest {
    EdgeChanges edges{};
    std::int32_t heightCm = 0;
    PackedColor colour = 0;
    bool operator==(const GrowRequest&) const = default;
};

// The questions of a size change, asked by the window with its dialogs
// (tests and the benchmark answer them without widgets).
class IGrowDialogs {
public:
    virtual ~IGrowDialogs() = default;
    // The grow dialog over the core, modal; none when the user cancelled.
    virtual std::optional<GrowRequest> AskGrow(FormAnlageCore& core) = 0;
    // The delete confirmation for the core's selection (the objects in the
    // strips that a shrink cuts off), asking only: True for "Ja". The
    // deletion is the size change's own.
    virtual bool ConfirmShrink(FormAnlageCore& core) = 0;
    // The grow dialog is unloaded, which erases its preview of the strips.
    // Called exactly once after AskGrow on every way out: after the
    // confirmation was answered (so that the question is asked with the
    // strips and their selected objects on the plan), before the size
    // changes, or when the size change is refused or fails before that.
    virtual void CloseGrow(FormAnlageCore& /*core*/) {}
};

class FormAnlageCore final : public CLayoutDocument, private IPlanToolsHost {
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
    // Leaves the window without a layout: the view is told first, then the
    // document with its tree, the selection and every array and collection
    // the layout filled are dropped, and the landscape bitmaps' temporary
    // copies (an unsaved grow's included) are deleted. Saves nothing and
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
    // and written back unchanged but never drawn, selected or moved.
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
    // Gives the tracks of the immovable's moving parts whose style is
    // `stilOld` the style `stilNew`, or the track system's default style with
    // the "stil" attribute added, when none is given. The new style
    // CNodeGleis::kStilBewegGleis is a mark in memory only
    // (CNodeGleis::MarkBewegGleis). Collector ids without a collector and
    // pairs that name no track are passed over.
    void SetBewegGleisStil(const CNodeImmobilie& immo, std::int16_t stilOld,
                           std::optional<std::int16_t> stilNew = std::nullopt);
    // The style a track gets when it is released from an immovable: 34, 35,
    // 36 for track systems 1 to 3 and 17 for any other; 17 for every system
    // when the simulator's resources have no track-style folder.
    static std::int16_t DefaultGleisStil(std::int16_t systemId);

    // --- status line --------------------------------------------------------------------------
    // The status line as last shown.
    const std::string& StatusLine() const noexcept { return statusLine_; }
    // Progress: "<status text> (<text>)" in the status line.
    void Notify(const std::string& text) override;

    // --- deleting (FormAnlageDelete.cpp) -------------------------------------------------------
    // Deletes the selection with everything that depends on it (CEraser): the
    // selected tracks with their trains, waiting trains, timetable rows and
    // contacts, the selected immovables with their collectors and the contacts
    // that address them, and the selected goods; then the deleted objects
    // leave the selection and the track indices, contact targets that no
    // contact aims at any more are cleared, and tracks whose signal data named
    // a deleted key id hold none. Sets the changed mark before the first
    // change. Redrawing is the caller's.
    // True when done (also for an empty selection, where nothing happens).
    // False when the deletion was refused before anything changed (a
    // timetable that would have to change cannot be read: a message says so,
    // and tree, selection and changed mark stay as they were), or when an
    // error came up midway (reported; the selection is then left as it is).
    bool DeleteSelection();
    // Appends to `ids` the collector ids of the immovable: its own when not 0,
    // then those of its moving parts.
    void RegKollektorsFromImmo(CArrayOfLong& ids, const CNodeImmobilie& immo) const;
    // Deletes the registered collectors of these ids, each from the element
    // that holds it, and from Kollektors; an id without a collector is passed
    // over. `ids` is not changed.
    void EraseKollektors(const CArrayOfLong& ids);
    // Every track whose collector (above 0) is in the list keeps none.
    void ClearGleisKollektors(const CArrayOfLong& ids);
    // Every track whose signal data names one of these key ids holds 0.
    void GleiseAdjustSignalData(const CArrayOfLong& keyIds);
    // The trains that stand on a selected track, pool by pool in the order of
    // Fuhrparks and each pool's trains in child order: exactly the trains that
    // DeleteSelection deletes with their tracks. A train without a position,
    // or on a track system the layout does not have, stands on none.
    std::vector<TrainOnTrack> ListTrainsOnTracks() const;
    // Whether the train stands on a track that a deletion takes (a selected one).
    bool StandsOnDeletableTrack(const CNodeZugverband& zug) const;

    // --- drawing state answered to the nodes ------------------------------------------------------
    // The drag offset for a selected object, 0 for any other.
    double PaintXOffset(const IPaint& obj) const override { return obj.Selected() ? DragOffsetX : 0.0; }
    double PaintYOffset(const IPaint& obj) const override { return obj.Selected() ? DragOffsetY : 0.0; }
    bool WithNames() const override { return withNames_; }
    bool WithSignals() const override { return withSignals_; }
    bool WithWorld() const noexcept { return withWorld_; }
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
    void CountTrackStyles(StilCounters& counters) const;
    void ChangeTrackStyle(std::int16_t systemId, std::int16_t stilOld, std::int16_t stilNew);
    void CountElectrification(StilCounters& counters) const;
    void ChangeElectrification(std::int16_t systemId, std::int16_t stil, bool elektro);

    // --- signal and contact deletion on the selected tracks (FormAnlageSignalTools.cpp) ----------------
    // The tool dialogs count when they open and after every deletion, and ask
    // for each deletion through these members.
    // Counts the signal entries of the selected tracks by name into the
    // (empty) pool and counter; then, when signal markers are shown, the plan
    // is drawn anew: this is how deleted signals leave the plan, since the
    // dialog recounts after each deletion.
    void CountSignals(CStringPack& names, CEntryCounter& signalCount);
    // Deletes the signal entries of these names (exact text; "" is the
    // unnamed signal) from the selected tracks, with the contacts that switch
    // them, their timetable entries and the signal data of tracks naming
    // their key ids. Nothing happens without a selected track. A timetable
    // that would have to change but cannot be read refuses the deletion with a
    // message before anything changes, the changed mark included; otherwise
    // the layout counts as changed, also when no entry matched. False after a
    // refusal or an error report.
    bool DeleteSignals(const std::vector<std::string>& names);
    // Counts the contacts of the selected tracks by contact group into the
    // (empty) counter. Contacts are not drawn: no redraw.
    void CountContacts(CEntryCounter& contactCount) const;
    // Deletes the contacts of these groups from the selected tracks; the
    // layout counts as changed, also when none matched. Nothing happens
    // without a selected track. Answers how many contacts went.
    std::int64_t DeleteContacts(const CArrayOfLong& gruppen);
    // --- key ids, track-side objects, description (FormAnlageRenum.cpp, FormAnlageRelease.cpp,
    //     FormAnlageDesc.cpp) ----------------------------------------------------------------------------
    // The orders of the renumbering.
    static constexpr std::int16_t kRenumSignaleZuerst = 1;
    static constexpr std::int16_t kRenumWeichenZuerst = 2;
    // Gives every signal and switch of the whole layout a new key id 1, 2, ...
    // in the order in which the walk meets them (track systems in their
    // order, tracks and their children in child order), signals first (order
    // 1) or switches first (order 2); a switch that shared an old id with a
    // signal keeps sharing it. Contacts, the tracks' signal data and the
    // timetable follow. All or nothing: the new numbers are worked out first;
    // a timetable that cannot be read, or a contact that would need a key id
    // above 65535, refuses with a message and nothing changes, the changed
    // mark included. Otherwise the layout is marked changed, also when it has
    // no key id at all. The plan is not redrawn. False when refused.
    bool RenumberKeyIds(std::int16_t order);
    // The passes over the whole layout. The adding passes answer how many ids
    // they appended to the list; Collect only reads.
    std::int32_t RenumSignale(CKeyIdList& list, KeyIdPass pass = KeyIdPass::Apply);
    std::int32_t RenumWeichen(CKeyIdList& list, KeyIdPass pass = KeyIdPass::Apply);
    // Answers the highest new number above 65535 that a contact would need
    // (0 when none); Apply fails on such a contact.
    std::int32_t RenumKontakte(const CKeyIdList& list, KeyIdPass pass = KeyIdPass::Apply);
    void RenumGleisSignalData(const CKeyIdList& list);

    // Fills the list with the models of the selected track-side objects of
    // the building collections other than 4 and 5, in collection and child
    // order; objects with moving track start unticked.
    void CollectGleisObjekte(CGleisObjekte& objects) const;
    // Whether the layout has the building collection 4 that released objects
    // go to; without it a critical message says so and the answer is False.
    bool CanDetachTrackObjects() const;
    // Turns every selected track-side object (collections other than 4 and
    // 5) whose model is ticked into an ordinary immovable of collection 4:
    // tracks of its moving parts without a style get their system's default
    // style, it leaves its collection (appended to 4, in walk order), loses
    // its collectors, whose elements leave the layout and whose tracks keep
    // no collector. It stays selected. Marks the layout changed when one was
    // released. The plan is the caller's to redraw. False (nothing changed)
    // when the layout has no collection 4.
    bool DetachTrackObjects(const CGleisObjekte& objects);

    // The layout's description with LF line ends; "" without one.
    bool HasDescription() const;
    std::string Description() const;
    // Replaces the description's text and marks the layout changed (nothing
    // without a description element).
    void SetDescription(std::string text);

    // --- moving and rotating by the dialogs (FormAnlageTransform.cpp) ----------------------------
    // Marks the layout changed, turns the selection by `angle` degrees
    // (counter-clockwise) about the rotation centre and cuts the connections
    // across its border, also for 0 degrees. Drawing is the caller's; the
    // caller has asked MayTransformSelection.
    void RotateSelection(double angle);
    // Whether the selection may be moved or turned now, decided before
    // anything changes (the dialogs and the drag ask it before they act):
    // - refused, with a message saying how many objects and why, when a
    //   selected object that would move belongs to a collector group (an
    //   immovable, its collectors and their tracks) with a track without a
    //   known position: it would be torn from what stays behind;
    // - else, once per window while the layout holds tracks, immovables or
    //   goods without a known position, the question whether to go on
    //   although those stay where they are (No: false, asked again next time).
    // Nothing changes either way; an empty selection is never refused.
    enum class SelectionTransform { Move, Rotate };
    bool MayTransformSelection(SelectionTransform kind);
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
    // The move tool's current drag offset (cm); 0 when no drag is under way.
    double DragOffsetX = 0.0, DragOffsetY = 0.0;

    // The four landscape bitmaps (created with the window; ReleaseAll ends
    // with their Terminate(), which deletes the copies of an unsaved grow).
    // The plan's ground image is the colour bitmap.
    CBitmap Bitmaps;

    // --- saving (FormAnlageSave.cpp) -----------------------------------------------------------------
    // Every save goes through one commit: the layout's bytes are made in
    // memory first (a node that cannot be written: "Die Anlage wurde NICHT
    // gespeichert!!", nothing touched); every new file (layout, bitmap copies)
    // is written under a temporary name beside its target and flushed to the
    // disk; then the bitmaps and last the layout file are renamed into place,
    // each replaced file first renamed aside. Any failure puts every file back
    // and deletes what was staged, so the files on disk stay as they were and
    // the changed mark stays; only when everything is in place are the files
    // set aside deleted. Failures are reported here ("FAnlage.CreateXmlDoc",
    // "CBitmap.Save", "CBitmap.SaveAs", "FAnlage.SaveFiles",
    // "FAnlage.CreateFiles"); the hourglass shows while it runs.
    //
    // Saves the layout and its grown bitmaps over their files; the changed
    // mark is cleared once the layout file is in place.
    bool SaveAnlage();
    // Saves the layout under a new full path of this machine (the caller has
    // asked for it and made sure no window holds it). The bitmaps are copied
    // beside it under names made from the new file name; on success the
    // window holds the new file (names, caption, bitmaps), on failure
    // everything stays as it was. A name with a backslash is refused.
    bool SaveAnlageAs(const std::string& path);
    // The two commits: over the current file, and into `dir` (without a
    // trailing separator) under `name` (with its leading separator).
    bool SaveFiles();
    bool CreateFiles(const std::string& dir, const std::string& name);
    // The names of a layout's bitmaps after Save As under `fileName`: "\",
    // the file name without its last extension, and "F.bmp", "H.bmp", "T.bmp"
    // or "B.bmp".
    static std::string BitmapNameFor(const std::string& fileName, char kind);

    // --- the plan view (FormAnlageView.cpp) --------------------------------------------------------
    // The window's plan picture, owned by the window (null for none). The
    // view draws on it; DrawAll without a surface means this one.
    void SetPlanSurface(IPlanSurface* surface) noexcept { plan_ = surface; }
    IPlanSurface* PlanSurface() const noexcept { return plan_; }

    // The view set-up after a layout has been opened: the layout's size in
    // cm from the landscape data, zoom 1, the layout's middle in view, the
    // arrangement in the frame (with the repaint timer started) and the zoom
    // list. False, setting nothing up, when the layout's width or height
    // comes out below 1 cm (no view can be scaled). The plan is drawn by the
    // caller's Repaint or by the timer.
    bool SetUpView();
    // The window's resize handling, after it has placed the frame: the frame's
    // size is kept; once the view is set up the plan is arranged and the
    // repaint timer restarted, so a burst of resizes draws once.
    void ResizePlan(const PlanFrameSize& frame);
    // Only keeps the frame's size for the next arrangement.
    void SetPlanFrame(const PlanFrameSize& frame) noexcept { frame_ = frame; }
    // The repaint timer fired.
    void PaintTimerTick() { Repaint(); }

    // Places the picture and the bars inside the frame: below zoom 1 the
    // picture has the layout's proportions; above, its free side grows with
    // the zoom until it fills the room. Nothing when the room leaves the
    // picture less than a pixel on a side.
    void ArrangePlan();
    // The picture's user scale from the zoom, the proportions and the view
    // centre (which it keeps in bounds); ExcessX/Y. False, drawing nothing
    // afterwards, when there is no picture, no view or the scale is refused.
    bool ScalePlan();
    // Keeps the view centre in bounds for a view of 2 × halfWidth by
    // 2 × halfHeight cm (halfHeight negative, as the scale's) and moves the
    // scroll bars to match.
    void ClampCenter(double halfWidth, double halfHeight);
    // Shows or hides the bars (hidden when the view covers the layout on
    // that axis, within 0.5 %) and sizes their steps.
    void UpdateScrollBars();
    // Moves a bar to a position (clamped to 0…1000) when it is elsewhere,
    // with ScrollByCode set.
    void SetVertValue(std::int32_t value);
    void SetHorValue(std::int32_t value);
    // The change notification of a bar (the user released the thumb, clicked
    // an arrow or the track): moves the view there. A notification caused by
    // the core itself (ScrollByCode) only clears the flag.
    void ScrollBarChanged(PlanScrollBar bar, std::int32_t position);
    // New zoom and centre; scaled and drawn (the bars' steps follow with the
    // next Redraw).
    void SetView(float zoom, double x, double y);
    // A new zoom factor: at 1 and below the layout's middle is centred; the
    // plan is arranged and drawn. The same factor again does nothing.
    void SetZoom(float zoom);
    // The next or previous entry of the zoom list, when there is one.
    void ZoomIn();
    void ZoomOut();
    // Chooses an entry of the zoom list, as a click in it does (by the user
    // or by the code): then ZoomFromList.
    void SelectZoomEntry(std::int32_t index);
    // The chosen entry's factor becomes the zoom; the zoom buttons follow.
    void ZoomFromList();
    // The zoom list after opening: 0.2, 0.5, 1 and doublings until the
    // layout's longer side / 50 m is passed; "1" chosen.
    void FillZoomList();
    // The zoom list after the layout's size changed: doublings added or
    // removed; when the chosen entry went, the last one is chosen.
    void UpdateZoomList();
    void UpdateZoomButtons();
    // Scale, scroll bars, then the whole plan on the picture.
    void Redraw();
    // Redraw once the view is set up (Zoom > 0).
    void Repaint();

    const PlanPlacement& Placement() const noexcept { return placement_; }
    const PlanFrameSize& FrameSize() const noexcept { return frame_; }
    const ScrollBarState& VertBar() const noexcept { return vertBar_; }
    const ScrollBarState& HorBar() const noexcept { return horBar_; }
    const ZoomListState& Zooms() const noexcept { return zooms_; }

    // --- drawing the plan (FormAnlageDraw.cpp) --------------------------------------------------------
    // Draws the whole plan in the fixed order of its layers: background and
    // ground image, the area outside the layout below zoom 1, track systems
    // 1 to 4, building collections 1 to 6, goods (each shown category in its
    // colour, the selection with width 3; hidden categories made inactive
    // and deselected), the ids of selected tracks, then the rotation marker
    // is placed. Without a surface: the window's picture (when it has none,
    // nothing happens).
    void DrawAll(IPlanSurface* surface = nullptr);

    // The view switches: the state flips, the ticks and buttons follow and
    // the plan is drawn anew. Turning the ground image off drops its picture.
    void ToggleWorld();
    void ToggleNames();
    void ToggleSignals();
    ViewSwitchState Switches() const;

    // The rotation centre and its marker (the marker is an image above the
    // picture, never drawn into it).
    void SetRotCenter(double x, double y);
    // Shows the marker at the rotation centre and draws the cross through it.
    void DrawRotCenter();
    // The dotted inverting cross through the rotation centre across the
    // whole layout: drawn when it is not on the picture, erased (where it was
    // drawn) when it is; so two calls leave the picture as it was.
    void DrawRotCross();
    // Erases the cross when it is on the picture; else nothing. For callers
    // that mean "remove", whatever was drawn in between.
    void HideRotCross();
    // Hides the marker image.
    void HideRotMarker();
    const RotMarkerState& RotMarker() const noexcept { return rotMarker_; }

    // The coordinate display: "X: 1.234,50 m, Y: -12,00 m" for a plan point
    // in cm, in the user's number format; empty after ClearCoord.
    void ShowCoord(float x, float y);
    void ClearCoord();
    const std::string& CoordText() const noexcept { return coordText_; }

    // The temporary marks on the window's picture (the mouse tools add theirs).
    CPlanMarks& Marks() noexcept { return marks_; }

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

    // --- growing and shrinking the layout (FormAnlageGrow.cpp) -------------------------------------
    // "Grösse ändern...": the dialog, then ApplyGrow. True when the layout
    // changed its size.
    bool GrowLayout(IGrowDialogs& dialogs);
    // Gives the layout the size `request` asks for, all or nothing. On
    // success the landscape values and bitmaps take the new extent (the
    // bitmaps as temporary copies until the layout is saved), every
    // positioned node moves so that the layout stays centred, the objects and
    // local weather points in strips cut off are deleted, the layout is
    // marked changed and the plan and zoom list are renewed; true.
    // Refuses (false) without a layout or landscape, with a message when the
    // new size gives no plan or a shift would meet objects without a known
    // position, when the user does not confirm deleting the strips' objects,
    // and when the bitmaps cannot grow or the deletion fails. A refusal leaves
    // tree, bitmaps and extent as they were and no temporary copy behind;
    // only the selection may differ: before the question the strips' objects
    // replace it, and they stay selected when the user declines.
    // The grow dialog is closed (`IGrowDialogs::CloseGrow`) exactly once on
    // every way out.
    bool ApplyGrow(const GrowRequest& request, IGrowDialogs& dialogs);
    // cm as raster points, halves to the even neighbour.
    std::int32_t CmToRaster(std::int32_t cm) const;
    // Shifts every positioned node below `node` (depth first, in child
    // order) by (dx, dy) cm: kept frame elements, tracks, collectors,
    // immovables, goods, cameras and local weather points. Only positions
    // change; objects without a known position stay as they are.
    void MovePosAll(const Node& node, double dx, double dy);
    // How many tracks, collectors, immovables, goods and cameras below
    // `node` have no known position (a shift cannot move them).
    std::int64_t CountUnmovable(const Node& node) const;
    // Selects every object in the strips that the negative changes cut off
    // (all objects count, hidden ones too; the first strip replaces the
    // selection) and lists the local weather points in them, each once.
    // Answers how many strips there were.
    std::int32_t SelectShrinkStrips(const EdgeChanges& changes, CArrayOfLong& weatherPoints);
    // Adds to `indices` the positions among the weather element's children
    // of the local weather points inside `rect` (edges included) that are
    // not listed yet (`listed` tells, by position). Other children are passed over.
    void CollectWeatherPoints(const CRect& rect, CArrayOfLong& indices, std::vector<bool>& listed) const;
    // Removes the listed weather children and marks the layout changed;
    // nothing for an empty list.
    void EraseWeatherPoints(const CArrayOfLong& indices);
    // The preview of the strips that a shrink cuts off, an inverting mark on
    // the plan picture: the strips shown so far are erased; unless
    // `clearOnly`, those of `changes` are drawn and `shown` becomes
    // `changes`. The preview is drawn again after every redraw until it is
    // cleared.
    void ShowShrinkingArea(EdgeChanges& shown, const EdgeChanges& changes, bool clearOnly);
    // The hatched strips of the negative changes and the inner edges of what
    // remains, in the surface's pen (the caller sets the inverting mode).
    void DrawShrinkStrips(IPlanSurface& pic, const EdgeChanges& changes) const;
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
    std::string anlageDir_, anlageFile_;
    bool isChanged_ = false;
    bool layoutOpen_ = false;
    bool busy_ = false;
    bool redrawPending_ = false;
    std::string statusText_, statusLine_;
    bool withWorld_ = false, withNames_ = false, withSignals_ = false;
    bool gleisIdTick_ = false;

    // --- saving: the commit of the layout file and the bitmaps ---
    bool CommitFiles(const std::filesystem::path& file, CBitmapCommit& bitmaps);

    // --- the plan view ---
    void MoveBar(PlanScrollBar bar, std::int32_t value);
    void PictureDrawn();
    // --- drawing layers ---
    void UpdateNamesSwitch();
    void DrawBG(IPlanSurface& pic);
    void DrawOutside(IPlanSurface& pic);
    void DrawGleissystem(IPlanSurface& pic, std::int16_t id);
    void HideGleissystem(std::int16_t id);
    void DrawImmoSammlung(IPlanSurface& pic, std::int16_t id);
    void HideImmoSammlung(std::int16_t id);
    void DrawGoods(IPlanSurface& pic);
    void HideGoods();
    void DrawGleisIds(IPlanSurface& pic);
    void PlaceRotMarker(double x, double y);
    void ShowRotCross();

    IPlanSurface* plan_ = nullptr;
    PlanFrameSize frame_;
    PlanPlacement placement_;
    ScrollBarState vertBar_, horBar_;
    ZoomListState zooms_;
    bool namesOffered_ = true;
    RotMarkerState rotMarker_;
    std::string coordText_;
    CPlanMarks marks_;

    // --- the plan tools and what they ask of the window (FormAnlageTools.cpp) ---
    CLayoutDocument& ToolDocument() override { return *this; }
    IPlanSurface* ToolSurface() const override { return plan_; }
    CPlanMarks& ToolMarks() override { return marks_; }
    float ToolZoom() const override { return Zoom; }
    bool ToolCanZoomIn() const override { return zooms_.canZoomIn; }
    bool ToolCanZoomOut() const override { return zooms_.canZoomOut; }
    double LayoutWidthCm() const override { return WidthCm; }
    double LayoutHeightCm() const override { return HeightCm; }
    bool RotMarkerShown() const override { return rotMarker_.visible; }
    void RedrawPlan() override { DrawAll(); }
    void ToolChanged() override;
    void PictureChanged() override { PictureDrawn(); }
    void ShowWaitCursor(bool on) override;
    void PointerAt(float x, float y) override { ShowCoord(x, y); }
    void PointerGone() override { ClearCoord(); }
    void ShowRotMarkerAt(double x, double y, bool visible) override;
    void HideRotMarkerImage() override { HideRotMarker(); }
    void PlaceRotCenter(double x, double y) override { SetRotCenter(x, y); }
    void ViewAt(float zoom, double x, double y) override { SetView(zoom, x, y); }
    void ViewZoomIn() override { ZoomIn(); }
    void ViewZoomOut() override { ZoomOut(); }
    bool MayMoveSelection() override { return MayTransformSelection(SelectionTransform::Move); }
    void MoveSelectionBy(double dx, double dy) override { MoveSelection(dx, dy, 0); }
    void SetDragOffset(double dx, double dy) override
    {
        DragOffsetX = dx;
        DragOffsetY = dy;
    }
    double ToolDragOffsetX() const override { return DragOffsetX; }
    double ToolDragOffsetY() const override { return DragOffsetY; }
    CPlanTools tools_{*this};

    // --- moving and rotating ---
    // The question about objects without a known position was answered Yes.
    bool unplacedStayConfirmed_ = false;

    // --- growing and shrinking ---
    void ReshowShrinkPreview();
    EdgeChanges shrinkPreview_{};
};

}  // namespace tavrik
