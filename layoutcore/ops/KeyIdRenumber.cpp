/*
 * Drives the renumbering over every track system. Each Renum function builds a chain of visitors
 * ending in a key-id visitor and walks all track systems with it. RenumberKeyIds first runs the
 * adding passes in Collect to fill the list, then checks the contacts and the timetable. Only then
 * does it run the same passes again in Apply, in the same order, so each holder gets the number
 * its old id got while collecting.
 */
#include "layoutcore/ops/KeyIdRenumber.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/ops/EditHost.h"
#include "layoutcore/ops/EraserProcs.h"
#include "scenery/ForAll.h"
#include "scenery/TimeTable.h"
#include "track/TrackProcs.h"

namespace tavrik {

namespace {

constexpr const char* kTimetableRefused =
    "Der Fahrplan der Anlage kann nicht gelesen werden:%n%1%mEr müsste beim Neu-Nummerieren angepasst werden. Es "
    "wurde nichts geändert.";
constexpr const char* kKontaktOverflow =
    "Die Anlage hat %1 Signale und Weichen mit verschiedenen Schlüssel-IDs.%nEin Kontakt müsste die Nummer %2 "
    "erhalten, Kontakte können aber nur Nummern bis %3 aufnehmen.%mEs wurde nichts geändert.";

// Runs the chain over every track system of the layout.
void RunChain(const KeyedCollection<NodePtr>& systeme, const std::vector<std::shared_ptr<IProc>>& chain)
{
    ChainProcs(chain);
    ForAll().Gleissysteme(systeme, *chain.front());
}

}  // namespace

std::int32_t RenumSignale(CLayoutDocument& doc, CKeyIdList& list, KeyIdPass pass)
{
    const std::int32_t before = list.Count();
    auto renum = std::make_shared<CProcRenumKeyId>();
    renum->Init(list, pass);
    RunChain(doc.Gleissysteme(), {std::make_shared<CProcGleise>(), std::make_shared<CProcMeldungen>(), renum});
    // The difference counts only the ids this pass appended; an id an earlier pass listed, such as
    // a switch sharing a signal's id, is not counted again.
    return list.Count() - before;
}

std::int32_t RenumWeichen(CLayoutDocument& doc, CKeyIdList& list, KeyIdPass pass)
{
    const std::int32_t before = list.Count();
    auto renum = std::make_shared<CProcRenumKeyId>();
    renum->Init(list, pass);
    RunChain(doc.Gleissysteme(), {std::make_shared<CProcGleise>(), renum});
    return list.Count() - before;
}

std::int32_t RenumKontakte(CLayoutDocument& doc, const CKeyIdList& list, KeyIdPass pass)
{
    auto renum = std::make_shared<CProcKontaktKeyId>();
    renum->Init(list, pass);
    RunChain(doc.Gleissysteme(), {std::make_shared<CProcGleise>(), std::make_shared<CProcKontakte>(), renum});
    // Overflow stays 0 unless a contact would need a number above kMaxKeyId.
    return renum->Overflow();
}

void RenumGleisSignalData(CLayoutDocument& doc, const CKeyIdList& list)
{
    auto renum = std::make_shared<CProcGleisSignalData>();
    // The tracks' signal data is mapped through the old ids in the order of their new numbers.
    renum->Init(list.Ids(), CProcGleisSignalData::FuncRenum);
    RunChain(doc.Gleissysteme(), {std::make_shared<CProcGleise>(), renum});
}

bool RenumberKeyIds(CLayoutDocument& doc, IEditHost& host, std::int16_t order)
{
    // The adding passes in the chosen order, only reading: the list gives
    // every old id its new number before anything changes.
    const auto adding = [&doc, order](CKeyIdList& list, KeyIdPass pass, std::int32_t& s, std::int32_t& w) {
        // With an order other than these two constants no pass runs, so s and w stay 0 and the
        // layout is only marked changed.
        if (order == kRenumSignaleZuerst) {
            s = RenumSignale(doc, list, pass);
            w = RenumWeichen(doc, list, pass);
        } else if (order == kRenumWeichenZuerst) {
            w = RenumWeichen(doc, list, pass);
            s = RenumSignale(doc, list, pass);
        }
    };
    CKeyIdList list;
    std::int32_t s = 0, w = 0;
    try {
        adding(list, KeyIdPass::Collect, s, w);
        // With no key id listed nothing needs renumbering, so the contact check is skipped.
        if (s + w > 0) {
            // For example, with 70000 distinct ids a contact aimed at the last one would need
            // 70000, above 65535, and the whole renumbering is refused.
            if (const std::int32_t needed = RenumKontakte(doc, list, KeyIdPass::Collect); needed > 0) {
                MsgError(FormatMsg(kKontaktOverflow, {FormatInteger(list.Count()), FormatInteger(needed),
                                                     FormatInteger(CProcKontaktKeyId::kMaxKeyId)}));
                return false;
            }
        }
    } catch (const std::exception& e) {
        ReportError("FAnlage.RenumberKeyIds", e);
        return false;
    }
    // The timetable's entries may aim at switches too, so it follows every
    // renumbering. It reads and checks all its attributes before it changes
    // any: when it refuses, nothing of the layout has changed yet.
    if (s + w > 0) {
        if (const auto fahrplan = doc.Fahrplan()) {
            try {
                // The timetable gets the old ids ordered by their new numbers, the same list that
                // contacts and tracks use later.
                fahrplan->RenumSignals(list.Ids());
            } catch (const std::exception& e) {
                MsgError(FormatMsg(kTimetableRefused, {ErrorDescriptionOf(e)}));
                return false;
            }
        }
    }
    // The mark is set before the early return, so a layout without any key id is marked changed
    // too.
    host.MarkLayoutChanged();
    if (s + w == 0) return true;
    try {
        std::int32_t again = 0;
        // AddUnique finds every id already listed, so each holder gets its collected position + 1;
        // both counts go into one throwaway variable.
        adding(list, KeyIdPass::Apply, again, again);
        // The Collect check already found no contact that would exceed the limit.
        RenumKontakte(doc, list);
        RenumGleisSignalData(doc, list);
    } catch (const std::exception& e) {
        ReportError("FAnlage.RenumberKeyIds", e);
        return false;
    }
    return true;
}

}  // namespace tavrik
