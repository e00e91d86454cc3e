// Opening a layout: reading the file, the repairs and checks after it, and
// the view set-up of a layout that opened.
#include "layoutcore/FormAnlageCore.h"

#include "core/Errors.h"
#include "core/Files.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "layoutcore/ops/Eraser.h"
#include "layoutcore/ops/KontaktInvalid.h"
#include "layoutcore/ops/TrackObjectRelease.h"
#include "layoutcore/files/NamesInFolder.h"
#include "layoutcore/files/SaveLock.h"
#include "layoutcore/files/SaveRecovery.h"
#include "model/Chapters.h"
#include "model/ObjectTexte.h"
#include "scenery/ForAll.h"
#include "scenery/Immobilie.h"
#include "track/Gleis.h"
#include "track/Kollektor.h"
#include "track/Kontakt.h"
#include "track/TrackProcs.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

// How long an opening waits for another program's save of the layout.
constexpr std::chrono::milliseconds kWaitForASave{10000};

constexpr const char* kNoAnlageFile =
    "Die Datei%n%1%nist offensichtlich keine Anlagen-Datei.%mDer xml-Parser kann sie nicht laden und meldet folgendes:";

}  // namespace


bool FormAnlageCore::Init(const std::string& path, IOpeningLog& log, XmlReader::Options reading)
{
    return Open(path, nullptr, log, reading);
}

bool FormAnlageCore::InitFromBytes(const std::string& path, std::string bytes, IOpeningLog& log,
                                   XmlReader::Options reading)
{
    return Open(path, &bytes, log, reading);
}

namespace {

// The message boxes of an opening, held back while it holds the save lock:
// a box stays open as long as the user likes, and meanwhile a save of the
// same layout in another window would be turned away. LetGo lets go of the
// lock and shows what was held, in order; a question cannot wait, so it
// lets go first. Everything after LetGo is shown at once.
class HeldBoxes final : public IMessageBoxes {
public:
    HeldBoxes(IMessageBoxes& shown, std::function<void()> letGoOfTheLock)
        : shown_(shown), letGoOfTheLock_(std::move(letGoOfTheLock))
    {
    }
    void Critical(const std::string& text) override { Hold(&IMessageBoxes::Critical, text); }
    void Information(const std::string& text) override { Hold(&IMessageBoxes::Information, text); }
    void Plain(const std::string& text) override { Hold(&IMessageBoxes::Plain, text); }
    bool Question(const std::string& text) override
    {
        LetGo();
        return shown_.Question(text);
    }
    void Beep() override { shown_.Beep(); }

    void LetGo()
    {
        if (const auto letGo = std::exchange(letGoOfTheLock_, nullptr)) letGo();
        for (auto& [box, text] : std::exchange(held_, {})) (shown_.*box)(text);
    }

private:
    using Box = void (IMessageBoxes::*)(const std::string&);
    void Hold(Box box, const std::string& text)
    {
        if (letGoOfTheLock_) held_.emplace_back(box, text);
        else (shown_.*box)(text);
    }

    IMessageBoxes& shown_;
    std::function<void()> letGoOfTheLock_;
    std::vector<std::pair<Box, std::string>> held_;
};

}  // namespace

bool FormAnlageCore::Open(const std::string& path, std::string* bytes, IOpeningLog& log,
                          const XmlReader::Options& reading)
{
    // the caption is the path; AnlageDir and AnlageFile join back to it
    SetFilename(path);
    SetBusy(true, "wird aufgebaut ...");
    bool ok = false;
    {
        // A save cut off by a crash is finished or undone before the file is
        // read, so that the layout opens whole; bytes given by the caller are
        // no file of a folder.
        std::optional<CSaveLock> lock;
        std::optional<CSaveRecovery> recovery;
        // every note and error of the reading and the checks goes to this
        // log; message boxes wait until the lock is let go
        HeldBoxes boxes(*Services().messages, [&] {
            try {
                if (recovery) {
                    // only files the list of helper files proves ours go, so
                    // this holds also when the layout could not be read
                    recovery->RemoveLeftovers();
                    for (const std::string& note : recovery->TakeNotes()) LogHint(note);
                }
            } catch (const std::exception& e) {
                LogError(FormatMsg("Beim Öffnen der Anlage ist ein Fehler aufgetreten:%n%1", {ErrorDescriptionOf(e)}));
            }
            recovery.reset();
            lock.reset();
        });
        ScopedServices installed(&boxes, nullptr, nullptr, nullptr, &log);
        log.Show(path);
        try {
            if (!bytes) {
                // Read under the save lock, so that another program's save
                // never changes the files half-way through the reading; a
                // running one is waited for. In a folder this user cannot
                // write there is no lock, and nobody saves there.
                FileOps& ops = files_.Bitmaps().Ops();
                const fs::path layout = ResolvedLayoutPath(fs::path(path));
                try {
                    lock.emplace(ops, layout, kWaitForASave);
                } catch (const std::exception& e) {
                    const auto* fileError = dynamic_cast<const FileError*>(&e);
                    // an opening has no changes yet to keep under another name
                    std::string why = ErrorDescriptionOf(e);
                    if (const std::string wayOut = "\r\n" + KeepChangesWayOut(); why.ends_with(wayOut))
                        why.resize(why.size() - wayOut.size());
                    if (fileError && fileError->Cause() == std::errc::device_or_resource_busy)
                        LogHint(FormatMsg("Die Anlage wird gerade von einem anderen Programm gespeichert;%nsie wird "
                                          "trotzdem gelesen und kann Bitmaps einer anderen Größe zeigen.%nÖffnen Sie "
                                          "sie neu, wenn das Speichern beendet ist.%n%1",
                                          {why}));
                }
                if (lock) recovery.emplace(ops, *lock);
                else recovery.emplace(ops, layout);
                recovery->FinishInterruptedSave();
                for (const std::string& note : recovery->TakeNotes()) LogHint(note);
            }
            ok = ReadAndCheck(path, bytes, log, reading);
        } catch (const std::exception& e) {
            // nothing that a file holds may end the program; the layout just does not open
            LogError(FormatMsg("Beim Öffnen der Anlage ist ein Fehler aufgetreten:%n%1", {ErrorDescriptionOf(e)}));
            ok = false;
        }
        boxes.LetGo();
        // the log's answers first: the user may close it for good
        const bool error = log.HasError();
        if (log.HasEntries()) log.ShowFinal();
        if (error) ok = false;
    }
    if (ok) SetUpOpenedView();
    SetBusy(false, "");
    return ok;
}

bool FormAnlageCore::ReadAndCheck(const std::string& path, std::string* bytes, const IOpeningLog& log,
                                  const XmlReader::Options& reading)
{
    std::string fileBytes;
    files_.NoteLayoutRead(!bytes);
    if (!bytes) {
        std::error_code ec;
        if (!ReadFileBytes(path, fileBytes, ec)) {
            MsgError(FormatMsg(std::string(kNoAnlageFile) + "%m%2", {path, FileReadProblem(path, ec)}));
            return false;
        }
        files_.NoteLayoutContent(fileBytes);
        bytes = &fileBytes;
    }
    const ReadResult read = ReadLayout(std::move(*bytes), reading);
    if (read.parseError) {
        ShowXmlParseError(*read.parseError, FormatMsg(kNoAnlageFile, {path}));
        return false;
    }
    if (!read.ok) {
        // the reading stopped; say so in the log when it did not say why
        if (!log.HasError()) LogError("Die Anlage konnte nicht vollständig eingelesen werden.");
        return false;
    }
    RepairImmoSammlungId();
    LinkKollektors();

    RemoveInvalidKontakte();
    // contact targets are registered only while the file is read
    KontaktZiele() = CSet{};

    NoteMissingSections();
    if (!CheckLandscape()) return false;

    // beside the file the path names, also when it was opened through a link
    files_.Bitmaps().Init(files_.Folder(), BitmapFiles());
    files_.SetColourUsable(files_.Bitmaps().CheckBitmaps(*this));
    return true;
}

// --- the wrong id of the sixth building collection ---------------------------------------------

void FormAnlageCore::RepairImmoSammlungId()
{
    // Another tool writes the sixth building collection with the id 0. Only
    // that pattern is repaired: six collections, the sixth of id 0, none
    // registered as "6" yet (re-keying would then collide).
    auto& collections = ImmoSammlungen();
    if (collections.Count() != 6) return;
    auto sixth = std::next(collections.begin(), 5);
    const auto collection = std::dynamic_pointer_cast<CNodeImmoSammlung>(*sixth);
    if (!collection || collection->ID() != 0 || collections.Exists("6")) return;

    const std::string oldKey = sixth.key();
    collection->SetID(6);
    collections.Remove(oldKey);
    // the simulator keeps the collection of track system 4 before the immovables ("4")
    collections.AddBefore(collection, "6", collections.Exists("4") ? std::optional<std::string>("4") : std::nullopt);
    MoveRepairedImmoSammlung();

    // the layout opens unchanged: the id is written with the next save
    MsgInfo(FormatMsg(
        "Diese Anlage wurde offensichtlich vom%nProgramm 'Kroppelin' erstellt und seitdem nicht von Vantrel "
        "gespeichert.%mDie fehlerhafte ID der Gebäudesammlung wurde korrigiert!%mWeitere Informationen zu diesem "
        "Fehler finden Sie in der Datei%m'KurzAnleitung.pdf' im Kapitel 'Öffnen einer Anlage'%mim "
        "Installationsverzeichnis von Tavrik."));
}

void FormAnlageCore::MoveRepairedImmoSammlung()
{
    const NodePtr element = AnlageDoc() ? AnlageDoc()->DocumentElement() : nullptr;
    if (!element || !element->SubNodes()) return;
    CArrayOfNodes& children = *element->SubNodes();
    auto isCollection = [&](std::int32_t i) {
        return dynamic_cast<const CNodeImmoSammlung*>(children.Item(i).get()) != nullptr;
    };
    for (std::int32_t i = 0; i <= children.LastIndex(); ++i) {
        const auto* c = dynamic_cast<const CNodeImmoSammlung*>(children.Item(i).get());
        if (!c || c->ID() != 6) continue;
        // 1, 2, 3, 6, 4, 5 is the simulator's order; anything else around it stays as it is
        if (i >= 2 && isCollection(i - 2) && isCollection(i - 1)) {
            NodePtr moved = std::move(children.Item(i));
            children.SetItem(i, std::move(children.Item(i - 1)));
            children.SetItem(i - 1, std::move(children.Item(i - 2)));
            children.SetItem(i - 2, std::move(moved));
        }
        return;
    }
}

// --- collectors ----------------------------------------------------------------------------------

void FormAnlageCore::LinkKollektors()
{
    for (const NodePtr& node : Kollektors()) {
        const auto* kollektor = dynamic_cast<const CNodeKollektor*>(node.get());
        if (!kollektor) continue;
        for (const CKollektorGleis& pair : kollektor->Gleise())
            if (const auto gleis = FindGleis(pair.SystemId(), pair.GleisId())) gleis->SetKollektor(kollektor->ID());
    }
    for (const NodePtr& collection : ImmoSammlungen()) {
        CIterImmo immos(collection->SubNodes());
        while (immos.Next()) {
            const auto& immo = immos.Current();
            if (immo->KollektorId() > 0) {
                if (const NodePtr* k = Kollektors().Find(std::to_string(immo->KollektorId())))
                    if (auto* kollektor = dynamic_cast<CNodeKollektor*>(k->get())) kollektor->SetImmo(immo);
            }
            // the tracks of its moving parts show as such (in memory; the file keeps their style)
            SetBewegGleisStil(*this, *immo, -1, CNodeGleis::kStilBewegGleis);
        }
    }
}

// --- contacts aimed at no target -------------------------------------------------------------------

CArrayOfNodes FormAnlageCore::FindInvalidKontakte()
{
    CArrayOfNodes found;
    auto invalid = std::make_shared<CProcKontaktInvalid>();
    invalid->Init(KontaktZiele(), found);
    auto gleise = std::make_shared<CProcGleise>();
    auto kontakte = std::make_shared<CProcKontakte>();
    ChainProcs({gleise, kontakte, invalid});
    ForAll().Gleissysteme(Gleissysteme(), *gleise);
    return found;
}

void FormAnlageCore::RemoveInvalidKontakte()
{
    const CArrayOfNodes found = FindInvalidKontakte();
    if (found.Count() == 0) return;
    CArrayOfLong ziele;
    std::unordered_set<std::int32_t> listed;
    for (const NodePtr& node : found) {
        const auto* kontakt = dynamic_cast<const CNodeKontakt*>(node.get());
        if (!kontakt) continue;
        const std::int32_t ziel = kontakt->KontaktZiel();
        if (listed.insert(ziel).second) ziele.Add(ziel);
        const auto* gleis = dynamic_cast<const CNodeGleis*>(kontakt->Parent());
        const std::int32_t gleisId = gleis ? gleis->ID() : 0;
        const std::int16_t systemId = gleis ? gleis->GleisSysID() : 0;
        LogHint(FormatMsg("Signal / Weichen-Kontakt am Gleis %1 (%2) entfernt,%nda Kontaktziel >%3< nicht existiert.",
                          {gleisId, ObjectTexte().GleisSystem(systemId), ziel}));
    }
    EraseInvalidKontakte(ziele);
}

void FormAnlageCore::EraseInvalidKontakte(const CArrayOfLong& kontaktZiele)
{
    // the layout differs from its file from now on
    Changed(true);
    CEraser eraser;
    eraser.Init(*this);
    eraser.EraseKontakteSig(kontaktZiele);
}

// --- sections and landscape ------------------------------------------------------------------------

void FormAnlageCore::NoteMissingSections()
{
    for (std::string missing = Chapters().NextMissing(); !missing.empty(); missing = Chapters().NextMissing())
        LogHint(missing);
}

bool FormAnlageCore::CheckLandscape()
{
    if (Dichte() == 0) {
        LogError(FormatMsg("Der Abschnitt \"Schandlaft\" fehlt oder ist unvollständig;%nsomit fehlen die Grunddaten der Anlage!"));
        return false;
    }
    if (!LayoutSizeCm(extX(), extY(), Dichte())) {
        // the plan is scaled by the layout's size: a layout of no size has no plan
        LogError(FormatMsg("Die Grunddaten der Anlage im Abschnitt \"Schandlaft\" ergeben keine Fläche:%n"
                           "extX = %1, extY = %2, dichte = %3%nergeben %4 x %5 cm.",
                           {extX(), extY(), Dichte(), extX() / Dichte(), extY() / Dichte()}));
        return false;
    }
    return true;
}

// --- the view of an opened layout --------------------------------------------------------------------

std::string FormAnlageCore::VersionText() const { return "vantrel " + std::string(Version().GetVersion()); }

void FormAnlageCore::SetUpOpenedView()
{
    SetLayoutOpen(true);
    // the size was checked: the view values, the plan arranged in the frame
    // the window gave, the zoom list
    SetUpView();
    tools_.SetTool(MouseTool::Select);
    if (AnlageDoc() && AnlageDoc()->ChangedWhileLoading()) Changed(true);
    if (view_) view_->LayoutOpened();
    // made when the busy state ends
    RequestRedraw();
}

}  // namespace tavrik
