// Values that are not finite numbers where the file should hold a decimal:
// kept as read, and told once per element kind in the load log.
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "model/XmlDetail_p.h"
#include "model/XmlIO.h"

#include <algorithm>

namespace tavrik {

using namespace xml_detail;

namespace {
// the tally of the reading in progress on this thread
NonFiniteTally*& CurrentTally()
{
    // Thread-local, so that each thread's reading notes into its own tally; it is null outside a
    // reading, where NoteNonFinite drops the note.
    thread_local NonFiniteTally* tally = nullptr;
    return tally;
}
}  // namespace

// Construction stacks this tally over the one current on this thread, and destruction restores
// that one, so tallies must end in reverse order of their creation.
NonFiniteTally::NonFiniteTally() : outer_(CurrentTally()) { CurrentTally() = this; }

NonFiniteTally::~NonFiniteTally() { CurrentTally() = outer_; }

void NonFiniteTally::Add(std::string_view element, std::string_view name, std::string_view value)
{
    // One entry per element kind, found by linear search: three "nan" values on elements 'X' give
    // one entry with count 3 and the first one's name, value and place.
    auto kind = std::find_if(kinds_.begin(), kinds_.end(), [&](const Kind& k) { return k.element == element; });
    if (kind == kinds_.end()) {
        // The place is taken now, while `value` still points into the parse buffer; the count
        // starts at 0 and is raised below for new and known kinds alike.
        kinds_.push_back({std::string(element), 0, std::string(name), std::string(value), ValuePosition(value)});
        kind = kinds_.end() - 1;
    }
    ++kind->count;
}

void NonFiniteTally::LogNotes() const
{
    for (const Kind& k : kinds_) {
        if (k.count == 1)
            LogHint(FormatMsg("Das Attribut %1=\"%2\" des Elements '%3'%4 ist keine endliche Zahl. Es bleibt so "
                              "erhalten, wie die Datei es hat.",
                              {k.firstName, k.firstValue, k.element, k.firstWhere}));
        else
            LogHint(FormatMsg("%1 Attribute von Elementen '%2' sind keine endlichen Zahlen, das erste %3=\"%4\"%5. "
                              "Sie bleiben so erhalten, wie die Datei sie hat.",
                              {k.count, k.element, k.firstName, k.firstValue, k.firstWhere}));
    }
}

void NoteNonFinite(std::string_view element, std::string_view name, std::string_view value)
{
    if (NonFiniteTally* tally = CurrentTally()) tally->Add(element, name, value);
}

AttrResult ReadDecimalAttribute(std::string_view element, std::string_view key, std::string_view value, double& field)
{
    // A text such as "1.#INF" sets the field to the non-finite number and keeps the attribute
    // text; any other text is read by its leading number and rewritten from the field.
    if (std::optional<double> nonFinite = NonFiniteNumber(value)) {
        field = *nonFinite;
        NoteNonFinite(element, key, value);
        return AttrResult::Keep();
    }
    field = ParseLeadingNumber(value);
    return AttrResult::Regenerate();
}

}  // namespace tavrik
