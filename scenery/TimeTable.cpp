/*
 * Reads the timetable element's flat, indexed attributes into a Tables value holding assignments,
 * timetables and their entries, and answers the listing's readers from the copy kept in tables_. A
 * Scan fails on the first missing or malformed value before anything is assigned. The remove and
 * renumber operations each rescan the attributes rather than reuse tables_, edit that fresh copy,
 * rebuild the whole attribute dictionary from it when something changed, and then replace tables_.
 * The readers see only what the last ScanAttributes or edit stored.
 */
#include "scenery/TimeTable.h"

#include "core/Containers.h"
#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/StringPack.h"
#include "core/StringUtil.h"
#include "model/Anlage.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <limits>
#include <unordered_set>

namespace tavrik {

namespace {

void AppendNumber(std::string& s, std::int64_t n)
{
    // 24 bytes hold any int64 in decimal, whose longest form is 20 characters with the minus sign,
    // so to_chars cannot run out of room and its error code is not checked.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    s.append(buf, r.ptr);
}

// "VehicleId_4", "TTTime_2_0": positions as plain decimal digits.
std::string Key(std::string_view stem, std::int32_t i)
{
    std::string k(stem);
    k += '_';
    AppendNumber(k, i);
    return k;
}

std::string Key(std::string_view stem, std::int32_t i, std::int32_t j)
{
    // Builds on the one-index form, so both forms share the same separator and digit rules.
    std::string k = Key(stem, i);
    k += '_';
    AppendNumber(k, j);
    return k;
}

std::string Decimal(std::int64_t n)
{
    // to_chars writes the shortest form with no plus sign or leading zeros, so regenerated values
    // are canonical: -5 becomes "-5" and 40 becomes "40".
    std::string s;
    AppendNumber(s, n);
    return s;
}

// Reads the stored attributes of the element by name. Look-ups go through the
// hashed attribute-name pool and the table's own index, so a scan over
// thousands of attributes stays linear.
class AttrReader {
public:
    // The pointer is null when the element has no attributes, and then every look-up answers
    // "absent". Readers are built fresh for each Scan or AttrVal and are not kept across
    // WriteAttributes.
    explicit AttrReader(const Node& node) : table_(node.Attributes()) {}

    std::optional<std::string_view> Find(const std::string& key) const
    {
        if (!table_) return std::nullopt;
        // Index 0 means the name was never entered in the pool, so no attribute can carry it and
        // the table look-up is skipped.
        std::int32_t k = AttrNamePack().GetIndex(key);
        if (k == 0) return std::nullopt;
        std::int32_t i = table_->Find(k);
        if (i < 0) return std::nullopt;
        return table_->EntryAt(static_cast<std::size_t>(i)).value;
    }

    // A whole number: blanks around it are allowed, a fraction is not (a
    // rewrite would change the value).
    template <typename T>
    T Whole(const std::string& key) const
    {
        std::int64_t v = Number(key);
        // Checks the range of the target type, so Whole<std::int16_t> on "40000" fails as out of
        // range instead of wrapping.
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) OutOfRange(key, v);
        return static_cast<T>(v);
    }

    // A count of rows or entries: 0 to 32767.
    std::int32_t Count(const std::string& key) const
    {
        std::int64_t v = Number(key);
        // For example "-1" fails here with the negative-count message, and "40000" fails below as
        // out of range. The cap of 32767 keeps the int16 counts of the readers exact.
        if (v < 0)
            throw TavrikError(err::Overflow,
                              FormatMsg("Das Attribut \"%1\" des Fahrplans gibt eine negative Anzahl an: %2.",
                                        {key, static_cast<long long>(v)}));
        if (v > std::numeric_limits<std::int16_t>::max()) OutOfRange(key, v);
        return static_cast<std::int32_t>(v);
    }

    std::string Text(const std::string& key) const
    {
        auto t = Find(key);
        return t ? std::string(*t) : std::string();
    }

private:
    std::int64_t Number(const std::string& key) const
    {
        auto text = Find(key);
        if (!text)
            throw TavrikError(err::TypeMismatch, FormatMsg("Im Fahrplan fehlt das Attribut \"%1\".", {key}));
        // Blanks are trimmed first. from_chars accepts a leading '-' but not '+', so "+5" fails as
        // "not a whole number".
        std::string_view t = Trim(*text);
        std::int64_t v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v, 10);
        // Only text made entirely of digits that does not fit in int64 counts as too large. For
        // example, 20 nines give Overflow, while "1.5" stops at the '.' and gives TypeMismatch.
        if (r.ec == std::errc::result_out_of_range && r.ptr == t.data() + t.size())
            throw TavrikError(err::Overflow,
                              FormatMsg("Der Wert des Attributs \"%1\" des Fahrplans ist zu groß: %2.", {key, *text}));
        // An empty or blank value fails here as "not a whole number", not as missing.
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
            throw TavrikError(err::TypeMismatch,
                              FormatMsg("Das Attribut \"%1\" des Fahrplans ist keine ganze Zahl: \"%2\".", {key, *text}));
        return v;
    }

    // Declared noreturn, so the callers' casts after the range check are reached only with values
    // in range.
    [[noreturn]] static void OutOfRange(const std::string& key, std::int64_t v)
    {
        throw TavrikError(err::Overflow,
                          FormatMsg("Der Wert des Attributs \"%1\" des Fahrplans liegt außerhalb des erlaubten "
                                    "Bereichs: %2.",
                                    {key, static_cast<long long>(v)}));
    }

    const CDictionary* table_;
};

}  // namespace

// --- node protocol ------------------------------------------------------------------

bool CNodeTimeTable::ParseAttributes(const XmlIn& element)
{
    // a later timetable element replaces an earlier one in that role
    if (CAnlage* doc = Anlage()) doc->SetFahrplan(shared_from_this());
    return Node::ParseAttributes(element);
}

bool CNodeTimeTable::CheckNode()
{
    if (CAnlage* doc = Anlage()) doc->Version().SetVersion("4");
    return Node::CheckNode();
}

std::string CNodeTimeTable::AttrVal(std::string_view name) const { return AttrReader(*this).Text(std::string(name)); }

// --- reading ---------------------------------------------------------------------------

void CNodeTimeTable::Tables::IndexZuege()
{
    // The map is cleared first, so re-indexing after an erase leaves no stale ids. Ids are
    // appended in assignment order, which keeps repeats.
    zuegeByTable.clear();
    for (const FpZug& z : zuege) zuegeByTable[z.TableId].push_back(z.VehicleId);
}

CNodeTimeTable::Tables CNodeTimeTable::Scan() const
{
    // Everything is read into a local value, so a throw anywhere leaves tables_ and the attributes
    // as they were.
    AttrReader a(*this);
    Tables t;
    // The counts fix which indices must exist: every index from 0 to count - 1 needs its
    // attribute, or Number throws "missing".
    std::int32_t tableCount = a.Count("TimeTableItems");
    std::int32_t vehicleCount = a.Count("VehicleItems");

    t.zuege.resize(static_cast<std::size_t>(vehicleCount));
    for (std::int32_t v = 0; v < vehicleCount; ++v) {
        FpZug& z = t.zuege[static_cast<std::size_t>(v)];
        z.VehicleId = a.Whole<std::int32_t>(Key("VehicleId", v));
        z.TableId = a.Whole<std::int32_t>(Key("TableId", v));
    }

    t.tables.resize(static_cast<std::size_t>(tableCount));
    for (std::int32_t i = 0; i < tableCount; ++i) {
        FpTable& table = t.tables[static_cast<std::size_t>(i)];
        table.TTId = a.Whole<std::int16_t>(Key("TTId", i));
        // The name goes through Text, so a missing TTName gives "" instead of an error.
        table.TTName = a.Text(Key("TTName", i));
        std::int32_t entryCount = a.Count(Key("TTCount", i));
        table.Entries.resize(static_cast<std::size_t>(entryCount));
        for (std::int32_t j = 0; j < entryCount; ++j) {
            FpAction& e = table.Entries[static_cast<std::size_t>(j)];
            e.TTTime = a.Whole<std::int32_t>(Key("TTTime", i, j));
            e.TTSignal = a.Whole<std::int32_t>(Key("TTSignal", i, j));
            e.TTEffect = a.Whole<std::int16_t>(Key("TTEffect", i, j));
            e.TTRoute = a.Whole<std::int16_t>(Key("TTRoute", i, j));
        }
    }
    // Indexing waits until all assignments are read. TableId values are not checked against any
    // TTId, so an id with no timetable is still indexed.
    t.IndexZuege();
    return t;
}

// tables_ is assigned only after Scan returns, so a failing scan keeps the previous tables.
void CNodeTimeTable::ScanAttributes() { tables_ = Scan(); }

const CNodeTimeTable::FpTable& CNodeTimeTable::Table(std::int32_t i) const
{
    // Throws SubscriptOutOfRange, the "error 9" of the readers, for negative or too-large
    // positions.
    if (i < 0 || static_cast<std::size_t>(i) >= tables_.tables.size()) throw TavrikError(err::SubscriptOutOfRange);
    return tables_.tables[static_cast<std::size_t>(i)];
}

const CNodeTimeTable::FpAction& CNodeTimeTable::Entry(std::int32_t i, std::int32_t j) const
{
    const FpTable& t = Table(i);
    if (j < 0 || static_cast<std::size_t>(j) >= t.Entries.size()) throw TavrikError(err::SubscriptOutOfRange);
    return t.Entries[static_cast<std::size_t>(j)];
}

// These casts cannot overflow, because Count caps both sizes at 32767 and the edits only remove
// elements.
std::int16_t CNodeTimeTable::FahrplanCount() const { return static_cast<std::int16_t>(tables_.tables.size()); }
std::int16_t CNodeTimeTable::VehicleCount() const { return static_cast<std::int16_t>(tables_.zuege.size()); }
std::int16_t CNodeTimeTable::FahrplanId(std::int32_t i) const { return Table(i).TTId; }
const std::string& CNodeTimeTable::FahrplanName(std::int32_t i) const { return Table(i).TTName; }

std::vector<std::int32_t> CNodeTimeTable::FahrplanZuege(std::int32_t ttId) const
{
    auto it = tables_.zuegeByTable.find(ttId);
    // Returns a copy. An unknown timetable id gives an empty list.
    return it == tables_.zuegeByTable.end() ? std::vector<std::int32_t>() : it->second;
}

std::int16_t CNodeTimeTable::FpActionEntries(std::int32_t i) const
{
    return static_cast<std::int16_t>(Table(i).Entries.size());
}
std::int32_t CNodeTimeTable::FpActionTime(std::int32_t i, std::int32_t j) const { return Entry(i, j).TTTime; }
std::int32_t CNodeTimeTable::FpActionSigNo(std::int32_t i, std::int32_t j) const { return Entry(i, j).TTSignal; }
std::int16_t CNodeTimeTable::FpActionSigEffect(std::int32_t i, std::int32_t j) const { return Entry(i, j).TTEffect; }
std::int16_t CNodeTimeTable::FpActionRoute(std::int32_t i, std::int32_t j) const { return Entry(i, j).TTRoute; }

void CNodeTimeTable::SortFps()
{
    // With a stable sort, entries at the same time keep their file order. A later remove or
    // renumber rescans the attributes, so the tables go back to file order.
    for (FpTable& t : tables_.tables)
        std::stable_sort(t.Entries.begin(), t.Entries.end(),
                         [](const FpAction& a, const FpAction& b) { return a.TTTime < b.TTTime; });
}

// --- changing -------------------------------------------------------------------------

void CNodeTimeTable::WriteAttributes(Tables& t)
{
    // Presizes to the exact attribute count: 2 counts, 2 per assignment, and 3 per timetable plus
    // 4 per entry. For example, 3 assignments and one timetable with 2 entries give 2 + 6 + 3 + 8
    // = 19.
    std::size_t n = 2 + 2 * t.zuege.size();
    for (const FpTable& table : t.tables) n += 3 + 4 * table.Entries.size();

    auto dict = std::make_unique<CDictionary>();
    dict->Size(static_cast<std::int32_t>(n), 0);
    // PutString enters a new name in the pool, unlike the reader's GetIndex, so keys unseen before
    // (such as a new index) become findable.
    auto add = [&](const std::string& key, std::string value) {
        dict->Add(AttrNamePack().PutString(key), std::move(value));
    };
    // Written in the order the header lists, and only for known fields. Attributes the program
    // does not know are not carried over.
    add("TimeTableItems", Decimal(static_cast<std::int64_t>(t.tables.size())));
    add("VehicleItems", Decimal(static_cast<std::int64_t>(t.zuege.size())));
    for (std::size_t v = 0; v < t.zuege.size(); ++v) {
        auto pos = static_cast<std::int32_t>(v);
        add(Key("VehicleId", pos), Decimal(t.zuege[v].VehicleId));
        add(Key("TableId", pos), Decimal(t.zuege[v].TableId));
    }
    for (std::size_t i = 0; i < t.tables.size(); ++i) {
        const FpTable& table = t.tables[i];
        auto ti = static_cast<std::int32_t>(i);
        add(Key("TTId", ti), Decimal(table.TTId));
        // The name is stored as text, not through Decimal.
        add(Key("TTName", ti), table.TTName);
        add(Key("TTCount", ti), Decimal(static_cast<std::int64_t>(table.Entries.size())));
        for (std::size_t j = 0; j < table.Entries.size(); ++j) {
            const FpAction& e = table.Entries[j];
            auto tj = static_cast<std::int32_t>(j);
            add(Key("TTTime", ti, tj), Decimal(e.TTTime));
            add(Key("TTSignal", ti, tj), Decimal(e.TTSignal));
            add(Key("TTEffect", ti, tj), Decimal(e.TTEffect));
            add(Key("TTRoute", ti, tj), Decimal(e.TTRoute));
        }
    }
    // complete: only now the stored attributes are replaced
    SetAttributes(std::move(dict));
}

void CNodeTimeTable::RemoveZug(std::int32_t plZugId)
{
    // Starts from the stored attributes, not from tables_, so it works without a prior
    // ScanAttributes and discards any SortFps order.
    Tables t = Scan();
    auto removed = std::erase_if(t.zuege, [plZugId](const FpZug& z) { return z.VehicleId == plZugId; });
    // When nothing matched, the attributes are left byte for byte as read, including any unknown
    // ones.
    if (removed > 0) {
        t.IndexZuege();
        WriteAttributes(t);
    }
    // tables_ is refreshed from the scan even when nothing was removed.
    tables_ = std::move(t);
}

void CNodeTimeTable::RemoveZuege(const CArrayOfLong& zugIds)
{
    Tables t = Scan();
    // The set makes repeated ids in the list harmless.
    std::unordered_set<std::int32_t> gone(zugIds.begin(), zugIds.end());
    auto removed = std::erase_if(t.zuege, [&gone](const FpZug& z) { return gone.count(z.VehicleId) != 0; });
    if (removed > 0) {
        t.IndexZuege();
        WriteAttributes(t);
    }
    tables_ = std::move(t);
}

void CNodeTimeTable::RemoveSignals(const CArrayOfLong& keyIds)
{
    Tables t = Scan();
    std::unordered_set<std::int32_t> gone(keyIds.begin(), keyIds.end());
    std::size_t removed = 0;
    for (FpTable& table : t.tables)
        removed += std::erase_if(table.Entries, [&gone](const FpAction& e) { return gone.count(e.TTSignal) != 0; });
    // Assignments are untouched here, so no re-index is needed.
    if (removed > 0) WriteAttributes(t);
    tables_ = std::move(t);
}

void CNodeTimeTable::RenumSignals(const CArrayOfLong& renumList)
{
    Tables t = Scan();
    // old key id -> its first position in the list
    std::unordered_map<std::int32_t, std::int32_t> newIds;
    newIds.reserve(static_cast<std::size_t>(renumList.Count()));
    // emplace does not overwrite, so an id listed twice keeps its first position. For example, the
    // list [7, 3, 7] maps 7 to 1 and 3 to 2.
    for (std::int32_t p = 0; p <= renumList.LastIndex(); ++p) newIds.emplace(renumList.Item(p), p + 1);
    bool found = false;
    for (FpTable& table : t.tables)
        for (FpAction& e : table.Entries) {
            // Each entry is looked up once by its old id, so renumbering does not chain. With the
            // list [2, 1], 2 becomes 1 and 1 becomes 2. Ids not in the list stay as they are.
            auto it = newIds.find(e.TTSignal);
            if (it == newIds.end()) continue;
            e.TTSignal = it->second;
            // Set even when the new id equals the old one (for example id 1 at position 0), so the
            // attributes are still regenerated.
            found = true;
        }
    if (found) WriteAttributes(t);
    tables_ = std::move(t);
}

}  // namespace tavrik
