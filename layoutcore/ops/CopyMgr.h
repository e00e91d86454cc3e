#pragma once
// CCopyMgr: the selection group. The selected tracks of a layout window, with
// the signal entries and contacts on them, are copied out of the layout into
// a tree of their own (the "group") and renumbered so that the group stands
// on its own: tracks get the ids 1, 2, ... per track system in selection
// order, connections inside the group follow them and connections to tracks
// outside are cut, and contact targets are renumbered 1, 2, ... in the order
// in which the copied contacts first name them. Contacts aimed at a target
// outside the group are left out. The group is written as a ".zlx" file;
// pasting a group and loading a group file do nothing yet.
//
// One manager serves the whole process (CopyMgr()): a group copied in one
// window can be written from another, and it survives the window it came
// from. It is held as a document of its own — a CAnlage without window whose
// root holds the "Gruppe" node, with a copy of the source file's processing
// instructions, encoding and byte-order mark — so nothing of it points back
// into a layout. The main window empties it when it unloads.
//
// Every look-up is hashed (old -> new track id per system, target -> number,
// the targets the selection defines), so copying every track of a large
// layout stays linear.

#include "model/Anlage.h"
#include "model/Node.h"
#include "model/Proc.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavrik {

class CNodeGleis;
class CNodeGleisSys;
class CLayoutDocument;

// The contact targets kept in a group: each target once, in the order in
// which contacts on the selected tracks first name it; only targets that a
// selected track (a switch) or a signal entry on one defines. Position p
// (0-based) is the target's number p + 1 in the group.
class CopyTargets {
public:
    void Clear();
    // Appends the target unless it is listed already.
    void AddUnique(std::int32_t target);
    // Keeps only the targets for which `keep` answers True, in their order.
    void KeepOnly(const std::unordered_set<std::int32_t>& keep);
    // The target's number in the group (1, 2, ...), 0 when it is not kept.
    std::int32_t Number(std::int32_t target) const;
    const std::vector<std::int32_t>& List() const noexcept { return list_; }

private:
    std::vector<std::int32_t> list_;
    std::unordered_map<std::int32_t, std::int32_t> position_;
};

// The visitor run over the selected tracks that fills the target list: the
// targets that the contacts on them name, reduced in Finish to those that a
// selected track or a signal entry on one defines.
class CProcKontaktInSel final : public IProc {
public:
    void Init(CopyTargets& targets) noexcept { targets_ = &targets; }
    bool Start() override;
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Finish() override;

private:
    CopyTargets* targets_ = nullptr;
    std::unordered_set<std::int32_t> defined_;
};

class CCopyMgr {
public:
    // The text of "CreatedAt": the current date and time in the user's format.
    using Clock = std::function<std::string()>;
    // Asks for the file to write; empty when the user cancelled.
    using AskFileName = std::function<std::string()>;

    CCopyMgr();
    ~CCopyMgr();
    CCopyMgr(const CCopyMgr&) = delete;
    CCopyMgr& operator=(const CCopyMgr&) = delete;

    bool HasCopy() const noexcept { return hasCopy_; }

    // Builds a new group from the layout's selection (the previous group is
    // dropped first). `source` is the layout's document, whose processing
    // instructions, encoding and byte-order mark the group file takes over;
    // null for none. The layout is not changed. True.
    bool Copy(CLayoutDocument& anlage, const CAnlage* source);
    // Drops the group.
    void Clear();
    // Pasting a group into a layout: nothing yet. True.
    bool Paste(CLayoutDocument& anlage);
    // Asks for a file name and writes the group there; nothing when the user
    // cancels. `busy` (may be empty) is told before and after the writing.
    // True when the file was written.
    bool SaveAs(const AskFileName& ask, const std::function<void(bool)>& busy = {});
    // Loading a group file: nothing yet.
    void Load() {}

    // Writes the group file (through a temporary file that replaces `file`
    // only when complete). A node that cannot be written: "Die Anlage wurde
    // NICHT gespeichert!!" and no file; a file error: the error report naming
    // "CCopyMgr.CreateXmlDoc". False in both cases, and without a group.
    bool CreateXmlDoc(const std::filesystem::path& file);

    // The source of "CreatedAt" (tests fix it); an empty clock restores the
    // default, the local time as "YYYY-MM-DD hh:mm:ss".
    void SetClock(Clock clock);

    // The group's document and its "Gruppe" node; null without a group.
    const CAnlage* Group() const noexcept { return group_.get(); }
    NodePtr Root() const;

    // "Creator" and "Version" of the group file.
    static const std::string& CreatorText();
    static std::string VersionText();

private:
    void NewGroup(const CAnlage* source);
    void CopySkeleton(CLayoutDocument& anlage);
    void CollectTargets(CLayoutDocument& anlage);
    void CopyTrack(const CNodeGleis& track);
    void CopySubtree(const Node& node, Node& parent);
    NodePtr CloneNode(const Node& node);
    std::int32_t RemapTarget(std::int32_t target) const;
    void RemapConnections();
    void FinishCopy();

    // The copied track ids of one track system: the layout's ids in the order
    // of copying (the copy of position p has id p + 1) and the way back.
    struct IdMap {
        std::shared_ptr<CNodeGleisSys> copy;
        std::vector<std::int32_t> oldIds;
        std::unordered_map<std::int32_t, std::int32_t> newId;
    };

    bool hasCopy_ = false;
    std::unique_ptr<CAnlage> group_;
    NodePtr root_;
    // by track-system id, in the order of the window's Gleissysteme
    std::vector<std::int16_t> systemOrder_;
    std::unordered_map<std::int16_t, IdMap> idMaps_;
    std::vector<NodePtr> immoSammlungen_;
    // only during Copy
    std::unique_ptr<CopyTargets> targets_;
    Clock clock_;
};

// The process-wide manager, created on first use.
CCopyMgr& CopyMgr();

}  // namespace tavrik
