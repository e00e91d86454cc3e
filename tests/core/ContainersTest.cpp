/*
 * Pins the behaviour of the core containers: the growable array's capacity steps, freezing and
 * compaction, the dictionary's 1-based order and refusal of duplicates, the entry counter and
 * sparse id set, the keyed collection, and the string packs with their folder and name halves.
 * Out-of-range reads give placeholders such as -1, an empty string or "? ? ?", while duplicates,
 * bad keys and a full pack throw TavrikError with a number. The last test sets up and releases the
 * process-wide pools.
 */
#include "core/Containers.h"
#include "core/GrowableArray.h"
#include "core/StringPack.h"

#include <gtest/gtest.h>

using namespace tavrik;

// The first Add allocates up to bound 10; the 12th entry needs index 11, so the bound grows by a
// step of 5 to 15.
TEST(GrowableArray, GrowsByTheFirstAllocationThenTheGrowthStep)
{
    CArrayOfLong a;
    a.Add(1);
    EXPECT_EQ(a.CapacityBound(), 10);
    for (int i = 2; i <= 12; ++i) a.Add(i);
    EXPECT_EQ(a.CapacityBound(), 15);
    EXPECT_EQ(a.Count(), 12);
    EXPECT_EQ(a.LastIndex(), 11);

    CArrayOfLong sized;
    sized.Size(5, 10);
    for (int i = 0; i < 7; ++i) sized.Add(i);
    EXPECT_EQ(sized.CapacityBound(), 15);  // 6 entries, then 10 more
    // Index 16 lies past bound 15 and throws, while SetItem at 15 writes inside the storage
    // without moving Count.
    EXPECT_THROW(sized.Item(16), TavrikError);
    sized.SetItem(15, 9);  // beyond the used part but inside the storage
    EXPECT_EQ(sized.Count(), 7);
}

TEST(GrowableArray, FreezeCompactFindAndClear)
{
    CArrayOfLong a;
    a.Freeze();  // never filled: nothing changes
    EXPECT_EQ(a.CapacityBound(), -1);
    a.Add(3);
    a.Add(-1);
    a.Add(5);
    // Compact(-1) drops the entries equal to -1 and shifts the rest down, so 3, -1, 5 becomes 3,
    // 5.
    a.Compact(-1);
    EXPECT_EQ(a.LastIndex(), 1);
    EXPECT_EQ(a.Item(0), 3);
    EXPECT_EQ(a.Item(1), 5);
    EXPECT_EQ(a.Item(2), -1);  // the freed place holds the removed value
    // Freeze shrinks the bound to the last index, 1, so the next Add grows it by the step to 6.
    // After Clear the bound stays 6 until a Freeze sends it back to -1, and then the first
    // allocation of 10 applies again.
    a.Freeze();
    EXPECT_EQ(a.CapacityBound(), 1);
    a.Add(7);  // grows from the shrunk size by the step
    EXPECT_EQ(a.CapacityBound(), 6);
    EXPECT_EQ(a.Find(7), 2);
    EXPECT_EQ(a.Find(99), CArrayOfLong::NoIndex);
    EXPECT_EQ(a.AddUnique(5), 1);
    EXPECT_EQ(a.Count(), 3);
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.CapacityBound(), 6);
    EXPECT_EQ(a.Find(0), CArrayOfLong::NoIndex);
    a.Freeze();
    EXPECT_EQ(a.CapacityBound(), -1);
    a.Add(1);
    EXPECT_EQ(a.CapacityBound(), 10);
}

TEST(CDictionary, KeepsOrderRefusesDuplicatesAndIndexesLargeTables)
{
    CDictionary d;
    d.Add(5, "a");
    try {
        d.Add(5, "b");
        ADD_FAILURE();
    } catch (const TavrikError& e) {
        EXPECT_EQ(e.Number(), err::DuplicateKey);
    }
    EXPECT_EQ(d.Count(), 1);
    d.Add(7, "b");
    // Dictionary positions are 1-based: keys 5, 7 and 9 sit at 1 to 3, so Key(0) and Key(4) give
    // -1, and the true third argument marks entry 3 as regenerated.
    d.Add(9, "c", true);
    EXPECT_EQ(d.Key(0), -1);
    EXPECT_EQ(d.Key(4), -1);
    EXPECT_EQ(d.Value(4), "");
    EXPECT_TRUE(d.IsRegenerated(3));
    // Deleting shifts the later entries down and keeps their order; a missing key reads as an
    // empty string.
    EXPECT_EQ(d.Delete(7), 0);
    EXPECT_EQ(d.Key(1), 5);
    EXPECT_EQ(d.Key(2), 9);
    EXPECT_EQ(d.Item(7), "");
    d.Delete(12345);  // absent: nothing happens

    // thousands of attributes (a timetable) stay fast and correct
    CDictionary big;
    for (int i = 0; i < 5000; ++i) big.Add(i * 3, std::to_string(i));
    EXPECT_EQ(big.Item(4998 * 3), "4998");
    EXPECT_THROW(big.Add(30, "dup"), TavrikError);
    // Key i*3 sits at position i+1, so deleting 30 (position 11) moves 33 from position 12 to 11,
    // and the lookup by key must follow that move.
    big.Delete(30);
    EXPECT_FALSE(big.Exists(30));
    EXPECT_EQ(big.Item(33), "11");
    EXPECT_EQ(big.Key(11), 33);
}

TEST(CEntryCounterAndCSet, CountAndSparseIds)
{
    CEntryCounter c;
    // Add sums the counts of a repeated key: key 4 gets 2, then 3, for a total of 5 at 1-based
    // position 1. An absent key finds 0.
    c.Add(4, 2);
    c.Add(9, 1);
    c.Add(4, 3);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Find(4), 1);
    EXPECT_EQ(c.Find(8), 0);
    EXPECT_EQ(c.Counter(1), 5);
    EXPECT_EQ(c.Key(3), -1);
    EXPECT_EQ(c.Counter(0), 0);

    CSet s;
    EXPECT_TRUE(s.isFree(5000));
    s.Use(5000, true);
    EXPECT_FALSE(s.isFree(5000));
    EXPECT_TRUE(s.isFree(4999));
    s.Use(5000, false);
    EXPECT_TRUE(s.isFree(5000));
    // Largest still reports 5000 after that id was freed; a negative id is never recorded, so -3
    // stays free.
    EXPECT_EQ(s.Largest(), 5000);
    s.Use(31, true);
    s.Use(63, true);
    EXPECT_FALSE(s.isFree(31));
    EXPECT_FALSE(s.isFree(63));
    // a contact target near the top of the range costs one entry, not a bit array
    s.Use(2000000000, true);
    EXPECT_FALSE(s.isFree(2000000000));
    EXPECT_TRUE(s.isFree(1999999999));
    s.Use(-3, true);
    EXPECT_TRUE(s.isFree(-3));
}

TEST(KeyedCollection, OrderDuplicatesMissingKeysAndInsertBefore)
{
    KeyedCollection<int> c;
    c.Add(1, "1");
    c.Add(3, "3");
    // AddBefore takes the key of the entry to insert before. A duplicate key throws even with a
    // different value, and a missing key throws from Item but gives nullptr from Find.
    c.AddBefore(2, "2", std::string("3"));
    std::vector<int> order(c.begin(), c.end());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    try {
        c.Add(9, "2");
        ADD_FAILURE();
    } catch (const TavrikError& e) {
        EXPECT_EQ(e.Number(), err::DuplicateKey);
    }
    try {
        c.Item("7");
        ADD_FAILURE();
    } catch (const TavrikError& e) {
        EXPECT_EQ(e.Number(), err::InvalidCall);
    }
    EXPECT_EQ(c.Find("7"), nullptr);
    c.Remove("2");
    EXPECT_FALSE(c.TryRemove("2"));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item("3"), 3);
}

TEST(StringPacks, PositionsAndFilePacking)
{
    CStringPack p;
    // Names are case-sensitive and 1-based. A repeated name returns its first index, and index 0
    // or an index past the end reads "? ? ?".
    EXPECT_EQ(p.PutString("Gleis"), 1);
    EXPECT_EQ(p.PutString("gleis"), 2);
    EXPECT_EQ(p.PutString("Gleis"), 1);
    EXPECT_EQ(p.GetIndex("Kontakt"), 0);
    EXPECT_EQ(p.GetString(0), "? ? ?");
    EXPECT_EQ(p.GetString(3), "? ? ?");

    CFilenamePack f;
    // A file name packs a folder index times 65536 plus a name index. Haus.gsb keeps name index 1
    // with or without its folder, a bare folder has name index 0, and the empty name is 0.
    EXPECT_EQ(f.PutString("Immobilien\\Haus.gsb"), 65536 + 1);
    EXPECT_EQ(f.PutString("Immobilien\\Bahnhof.gsb"), 65536 + 2);
    EXPECT_EQ(f.PutString("Haus.gsb"), 1);
    EXPECT_EQ(f.PutString("Ordner\\"), 2 * 65536);
    EXPECT_EQ(f.GetString(2 * 65536), "Ordner\\");
    EXPECT_EQ(f.PutString(""), 0);
    EXPECT_EQ(f.GetString(0), "");
    EXPECT_EQ(f.GetString(65536 + 2), "Immobilien\\Bahnhof.gsb");
}

TEST(StringPacks, AHandedOutTextStaysValidWhileMoreAreInterned)
{
    // element names are held by reference across further interning (short
    // texts live inside their string object, which used to move with its vector)
    CStringPack pack;
    const std::string& first = pack.GetString(pack.PutString("Gleis"));
    const std::string* where = &first;
    for (int i = 0; i < 5000; ++i) pack.PutString("Name" + std::to_string(i));
    EXPECT_EQ(&pack.GetString(1), where);
    EXPECT_EQ(first, "Gleis");
}

TEST(StringPacks, FilePackFailsLoudlyWhenThePackingIsFull)
{
    CFilenamePack f;
    // 65535 names fill the 16-bit name half; the next one must throw Overflow rather than spill
    // into the folder half.
    for (int i = 1; i <= 65535; ++i) ASSERT_EQ(f.PutString("m" + std::to_string(i)), i);
    try {
        f.PutString("one-too-many");
        ADD_FAILURE() << "a 65536th name must not wrap into the folder part";
    } catch (const TavrikError& e) {
        EXPECT_EQ(e.Number(), err::Overflow);
    }
}

TEST(StringPacks, ProcessPoolsRegisterTheTrackKindsFirst)
{
    // CreatePools fills the process-wide pools, with track kinds 1 and 4 mapped to themselves;
    // after ReleasePools, CurrentPools throws.
    CreatePools();
    EXPECT_EQ(giGleisKind[1], 1);
    EXPECT_EQ(giGleisKind[4], 4);
    EXPECT_EQ(ClsidPack().GetString(2), "2E25C8E2-ADCD-469A-942E-7484556FF932");
    ReleasePools();
    EXPECT_FALSE(PoolsExist());
    EXPECT_THROW(CurrentPools(), TavrikError);
}
