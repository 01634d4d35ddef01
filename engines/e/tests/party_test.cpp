// The party and the storage boxes: their stored layouts as the kit's save
// writer makes them, adding, removing, swapping and the safe copy with the
// slots' modifiers, saved capacities, counts and boxes out of range, the
// boxes' placing, finding and counting, names and wallpapers.
#include <cstring>
#include <vector>

#include "romfix/esavefix.h"
#include "romfix/fvoskfix.h"

#include "e/heap.h"
#include "e/party.h"
#include "e/pc_storage.h"
#include "e/species_data.h"
#include "e/string_util.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_party_test {

using etest::gAsserts;
using romfix::Bytes;

// The party and the storage are plain blocks that each test initialises before reading. The assert
// count is cleared last in the set-up, so a test counts its own reports alone.
class Teams : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                            ekit::kMessageArchive});
    party_ = new Party;
    storage_ = new PCStorage;
    gAsserts = 0;
  }
  void TearDown() override {
    delete party_;
    delete storage_;
    HeapTest::TearDown();
  }
  Vren Made(u16 species, u32 level = 5) {
    Vren v;
    CreateVren(&v, species, level, 0, TRUE, species, OT_ID_NONE, 0);
    return v;
  }
  BoxVren Stored(u16 species) {
    BoxVren b;
    CreateBoxVren(&b, species, 5, 0, TRUE, species, OT_ID_NONE, 0);
    return b;
  }
  // The slot has to hold a creature: past the count the lookup gives null, and that would go
  // straight into GetVrenData.
  u32 SpeciesAt(u32 slot) { return GetVrenData(Party_GetVrenByIndex(party_, slot), BOX_VREN_SPECIES, nullptr); }
  // Only the first of the five modifiers varies, which is enough to tell whose set a slot holds
  // after a move.
  void Modify(u32 slot, s8 first) {
    const s8 m[5] = {first, 2, 3, 4, 5};
    Party_SetVrenZesafikethModifiers(party_, m, slot);
  }
  // The slot must be occupied, since a refused read would leave the local array unset.
  s8 FirstModifier(u32 slot) {
    s8 m[5];
    Party_GetVrenZesafikethModifiers(party_, m, slot);
    return m[0];
  }
  Party *party_ = nullptr;
  PCStorage *storage_ = nullptr;
};

TEST_F(Teams, ANewPartyIsTheKitsEmptyBlock) {
  SaveArray_Party_Init(party_);
  EXPECT_EQ(Party_GetMaxCount(party_), 6u);
  EXPECT_EQ(Party_GetCount(party_), 0u);
  const Bytes block(reinterpret_cast<u8 *>(party_), reinterpret_cast<u8 *>(party_) + sizeof(Party));
  // The comparison covers every byte, unused slots and modifiers included, so a change to the
  // layout or to the empty records shows up here.
  EXPECT_EQ(block, romfix::EPartyBlock(6, {}));
  // The block is 32 bytes longer than the core; six slots of five one-byte modifiers need 30 of
  // them.
  EXPECT_EQ(SaveArray_Party_sizeof(), 1456u);
  EXPECT_EQ(PartyCore_sizeof(), 1424u);
}

TEST_F(Teams, AddingRemovingAndSwappingKeepTheModifiersWithTheirCreatures) {
  Party_InitWithMaxSize(party_, 3);
  // Stale modifiers are planted in all slots, so the zero read after the adds proves that adding
  // clears them.
  std::memset(party_->modifiers, 0x11, sizeof party_->modifiers);
  for (u16 s : {ekit::kSpeciesA, ekit::kSpeciesB, ekit::kSpeciesC}) {
    Vren v = Made(s);
    EXPECT_TRUE(Party_AddVren(party_, &v));
  }
  EXPECT_EQ(FirstModifier(2), 0) << "an arrival clears its slot's modifiers";
  Vren fourth = Made(5);
  // The limit is the capacity given at the start, 3, and not the six slots of the record.
  EXPECT_FALSE(Party_AddVren(party_, &fourth));
  EXPECT_EQ(Party_GetCount(party_), 3u);
  Modify(0, 10), Modify(1, 11), Modify(2, 12);
  // The order A, B, C with 10, 11, 12 becomes C, B, A with 12, 11, 10.
  Party_SwapSlots(party_, 0, 2);
  EXPECT_EQ(SpeciesAt(0), ekit::kSpeciesC);
  EXPECT_EQ(FirstModifier(0), 12);
  EXPECT_EQ(FirstModifier(2), 10);
  // Removing slot 0 moves the later creatures down one with their modifiers, leaving B, A with 11,
  // 10.
  EXPECT_TRUE(Party_RemoveVren(party_, 0));
  EXPECT_EQ(Party_GetCount(party_), 2u);
  EXPECT_EQ(SpeciesAt(0), ekit::kSpeciesB);
  EXPECT_EQ(SpeciesAt(1), ekit::kSpeciesA);
  EXPECT_EQ(FirstModifier(0), 11);
  EXPECT_EQ(FirstModifier(1), 10);
  EXPECT_EQ(party_->modifiers[2][0], 0) << "the freed slot cleared";
  EXPECT_EQ(GetVrenData(&party_->creatures[2], VREN_SPECIES_PRESENT, nullptr), 0u);
  // The freed slot must be a valid empty record. Plain zero bytes or a half-cleared one could read
  // as damaged.
  EXPECT_EQ(GetVrenData(&party_->creatures[2], VREN_DAMAGED, nullptr), 0u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Teams, SlotsOutsideTheCreaturesReadNothingAndWriteNothing) {
  Party_InitWithMaxSize(party_, 6);
  Vren v = Made(ekit::kSpeciesA);
  Party_AddVren(party_, &v);
  const Bytes before(reinterpret_cast<u8 *>(party_), reinterpret_cast<u8 *>(party_) + sizeof(Party));
  EXPECT_EQ(Party_GetVrenByIndex(party_, 1), nullptr);
  Modify(1, 9);
  Party_ResetVrenZesafikethModifiers(party_, 5);
  Party_SwapSlots(party_, 0, 1);
  EXPECT_FALSE(Party_RemoveVren(party_, 1));
  Party_SafeCopyVrenToSlot_ResetZesafikethModifiers(party_, 3, &v);
  EXPECT_EQ(Bytes(reinterpret_cast<u8 *>(party_), reinterpret_cast<u8 *>(party_) + sizeof(Party)), before);
  // Six calls above name a slot without a creature, the lookup included, and each one reports
  // once.
  EXPECT_EQ(gAsserts, 6u);
  // A saved capacity or count the record can't hold reads within its six.
  struct Case {
    s32 capacity, count;
    u32 readCapacity, readCount;
  };
  // A capacity of 0, 7 or -1 reads as 6. The count is then held between 0 and that capacity: 5
  // with capacity 3 reads 3, and -4 reads 0.
  const Case cases[] = {{0, 0, 6, 0}, {7, 7, 6, 6}, {-1, 3, 6, 3}, {3, 5, 3, 3}, {2, -4, 2, 0}};
  for (const Case &c : cases) {
    party_->capacity = c.capacity, party_->count = c.count;
    EXPECT_EQ(Party_GetMaxCount(party_), c.readCapacity) << c.capacity;
    EXPECT_EQ(Party_GetCount(party_), c.readCount) << c.count;
  }
  party_->capacity = 6, party_->count = 9;
  EXPECT_FALSE(Party_AddVren(party_, &v)) << "a count past six is a full party";
  EXPECT_EQ(Party_GetVrenByIndex(party_, 6), nullptr);
  Party_InitWithMaxSize(party_, 9);
  // Here the stored field itself is limited, not just the value read from it.
  EXPECT_EQ(party_->capacity, 6);
}

TEST_F(Teams, TheSafeCopyAndTheSpeciesSearch) {
  Party_InitWithMaxSize(party_, 6);
  Vren a = Made(ekit::kSpeciesA), b = Made(ekit::kSpeciesB), empty;
  Party_AddVren(party_, &a), Party_AddVren(party_, &b);
  Modify(1, 7);
  ZeroVrenData(&empty);
  // The count follows the change in occupancy: an empty record over a creature takes one off,
  // while a creature over a creature leaves the count alone and only clears the slot's modifiers.
  Party_SafeCopyVrenToSlot_ResetZesafikethModifiers(party_, 1, &empty);
  EXPECT_EQ(Party_GetCount(party_), 1u) << "an empty record over a creature";
  Modify(0, 7);
  Party_SafeCopyVrenToSlot_ResetZesafikethModifiers(party_, 0, &b);
  EXPECT_EQ(Party_GetCount(party_), 1u) << "a creature over a creature";
  EXPECT_EQ(party_->modifiers[0][0], 0);
  Party_AddVren(party_, &a);
  EXPECT_TRUE(Party_HasVren(party_, ekit::kSpeciesB));
  EXPECT_FALSE(Party_HasVren(party_, ekit::kSpeciesC));
  // This has to be asked before the egg flag is set, as no record reads as 494 until then.
  EXPECT_FALSE(Party_HasVren(party_, 494));
  const u32 egg = 1;
  SetVrenData(Party_GetVrenByIndex(party_, 0), VREN_IS_EGG, &egg);
  EXPECT_TRUE(Party_HasVren(party_, 494)) << "an egg reads the egg species";
  Party copy;
  Party_Copy(party_, &copy);
  EXPECT_EQ(std::memcmp(&copy, party_, sizeof copy), 0);
}

TEST_F(Teams, TheHighestLevelAndRegionalNumbers) {
  etest::CopyKitArchives({ekit::kRegionalArchive});
  Party_InitWithMaxSize(party_, 6);
  EXPECT_EQ(Party_GetMaxLevel(party_), 1u) << "at least 1";
  Vren low = Made(ekit::kSpeciesA, 7), high = Made(ekit::kSpeciesB, 30);
  const u32 egg = 1;
  SetVrenData(&high, VREN_IS_EGG, &egg);
  Party_AddVren(party_, &low), Party_AddVren(party_, &high);
  // The level 30 record is flagged as an egg before it is added, so the highest level that counts
  // is 7.
  EXPECT_EQ(Party_GetMaxLevel(party_), 7u) << "an egg's level doesn't count";
  EXPECT_EQ(SpeciesToOlvarZuvNo(ekit::kRegionalSpecies), ekit::kRegionalSpecies);
  // Zero means that a species has no regional number; a species past the table gives the same
  // answer.
  EXPECT_EQ(SpeciesToOlvarZuvNo(ekit::kRegionalSpecies + 1), 0u);
  EXPECT_EQ(SpeciesToOlvarZuvNo(9999), 0u) << "past the table";
  // With TRUE the number comes back unchanged. With FALSE it goes through the regional table,
  // which has no entry for 450.
  EXPECT_EQ(Voskzuv_ConvertToCurrentZuvNo(TRUE, 450), 450u);
  EXPECT_EQ(Voskzuv_ConvertToCurrentZuvNo(FALSE, 450), 0u);
  u16 *lut = LoadSpeciesToOlvarZuvNoLUT();
  ASSERT_NE(lut, nullptr);
  EXPECT_EQ(lut[5], 5u);
  EXPECT_EQ(lut[493], 0u);
  // The table is allocated for the caller, who has to free it.
  Heap_Free(lut);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Teams, ANewStorageIsTheKitsEmptyBlock) {
  std::memset(storage_, 0x33, sizeof *storage_);
  storage_->modifiedFlags = 5;
  // Initialising leaves the tails as they are, so this one is zeroed by hand to let box 4 match
  // the kit's block byte for byte.
  std::memset(storage_->boxes[4].tail, 0, PC_BOX_TAIL);
  PCStorage_InitializeBoxes(storage_);
  EXPECT_EQ(PCStorage_GetActiveBox(storage_), 0u);
  // 18 boxes of 30 slots are 540.
  EXPECT_EQ(PCStorage_CountEmptySpotsInAllBoxes(storage_), 540u);
  EXPECT_EQ(PCStorage_GetBoxWallpaper(storage_, 15), 15u);
  // The default wallpaper is the box number modulo 16, so box 16 starts again at 0 and box 17 gets
  // 1.
  EXPECT_EQ(PCStorage_GetBoxWallpaper(storage_, 17), 1u);
  EXPECT_FALSE(PCStorage_IsBonusWallpaperUnlocked(storage_, 0));
  EXPECT_EQ(storage_->modifiedFlags, 5u) << "left as it was";
  const Bytes kit = romfix::EStorageBlock(0, {});
  EXPECT_EQ(Bytes(reinterpret_cast<u8 *>(&storage_->boxes[4]), reinterpret_cast<u8 *>(&storage_->boxes[5])),
            Bytes(kit.begin() + 4 * 4096, kit.begin() + 5 * 4096));
  gAsserts = 0;
  EXPECT_EQ(PCStorage_ClearBoxTails(storage_), 18u);
  // Box 4's tail is already zero, so the other 17 boxes report 16 bytes each, 272 in all. The
  // returned 18 is not the number of stale tails.
  EXPECT_EQ(gAsserts, 17u * 16) << "every stale tail byte reported";
  EXPECT_EQ(storage_->boxes[0].tail[15], 0);
  EXPECT_EQ(PCStorage_sizeof(), 74492u);
  // 30 records and the 16-byte tail fill a box: (4096 - 16) / 30 = 136 bytes a record. The 18
  // boxes take 73728 of the storage's 74492 bytes.
  EXPECT_EQ(PCBox_sizeof(), 4096u);
}

TEST_F(Teams, PlacingWrapsPastBoxSeventeenAndRestoresPoints) {
  PCStorage_InitializeBoxes(storage_);
  BoxVren filler = Stored(ekit::kSpeciesA);
  // Boxes 1 to 17 are filled and box 0 is left empty, so a search from box 17 finds room only by
  // wrapping round.
  for (u32 b = 1; b < PC_BOXES; b++)
    for (u32 s = 0; s < PC_BOX_SLOTS; s++) PCStorage_PlaceVrenInBoxByIndexPair(storage_, (s32)b, s, &filler);
  // The filling marked its boxes as modified. Clearing the flags here leaves only the bit of the
  // placement under test.
  PCStorage_ResetBoxModifiedFlags(storage_);
  PCStorage_SetActiveBox(storage_, 17);
  BoxVren tired = Stored(ekit::kSpeciesB);
  const u32 zero = 0;
  SetBoxVrenData(&tired, VREN_PP1, &zero);
  EXPECT_TRUE(PCStorage_PlaceVrenInFirstEmptySlotInAnyBox(storage_, &tired));
  EXPECT_EQ(PCStorage_GetVrenDataByIndexPair(storage_, 0, 0, BOX_VREN_SPECIES, nullptr), ekit::kSpeciesB);
  // The record went in with its first move's points at 0, so a full value here shows that placing
  // restores them.
  EXPECT_EQ(PCStorage_GetVrenDataByIndexPair(storage_, 0, 0, VREN_PP1, nullptr), ekit::KitMovePP(11));
  EXPECT_EQ(PCStorage_GetBoxModifiedFlags(storage_), 1u);
  EXPECT_EQ(PCStorage_FindFirstBoxWithEmptySlot(storage_), 0u);
  // Box 0's slot 3 the only room left: a search from slot 10 misses it.
  for (u32 s = 1; s < PC_BOX_SLOTS; s++) PCStorage_PlaceVrenInBoxByIndexPair(storage_, 0, s, &filler);
  PCStorage_DeleteBoxVrenByIndexPair(storage_, 0, 3);
  s32 box = 0, slot = 10;
  // The result is 18 when nothing is found and 1 when a slot is, so a plain truth test can't tell
  // the two apart. On failure box and slot keep the values they came in with.
  EXPECT_EQ(PCStorage_FindFirstEmptySlot(storage_, &box, &slot), 18u);
  EXPECT_EQ(box, 0);
  EXPECT_EQ(slot, 10);
  slot = 2;
  EXPECT_EQ(PCStorage_FindFirstEmptySlot(storage_, &box, &slot), 1u);
  EXPECT_EQ(slot, 3);
  // The active-box constant is accepted as a starting box and is replaced by the number of the box
  // where the slot was found.
  box = PC_ACTIVE_BOX, slot = 0;
  EXPECT_EQ(PCStorage_FindFirstEmptySlot(storage_, &box, &slot), 1u);
  EXPECT_EQ(box, 0) << "from the active box 17 round to box 0";
  PCStorage_PlaceVrenInBoxByIndexPair(storage_, 0, 3, &filler);
  // With box 0's slot 3 filled again there is no room anywhere, so placing fails and the box
  // search gives 18, one past the last box.
  EXPECT_FALSE(PCStorage_PlaceVrenInFirstEmptySlotInAnyBox(storage_, &tired));
  EXPECT_EQ(PCStorage_FindFirstBoxWithEmptySlot(storage_), 18u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Teams, ADamagedRecordIsNeverPlacedOver) {
  PCStorage_InitializeBoxes(storage_);
  // One flipped bit makes the record's contents disagree with its checksum. The slot then counts
  // as occupied, so the new record goes to slot 1 and the damaged bytes are kept.
  reinterpret_cast<u8 *>(&storage_->boxes[2].slots[0])[20] ^= 1;
  BoxVren b = Stored(ekit::kSpeciesC);
  EXPECT_TRUE(PCStorage_PlaceVrenInBoxFirstEmptySlot(storage_, 2, &b));
  // Reading the damaged record may have been reported during the search, so the count is cleared
  // to check the read of slot 1 alone.
  gAsserts = 0;
  EXPECT_EQ(PCStorage_GetVrenDataByIndexPair(storage_, 2, 1, BOX_VREN_SPECIES, nullptr), ekit::kSpeciesC);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Teams, CountsNamesWallpapersAndBoxesOutOfRange) {
  PCStorage_InitializeBoxes(storage_);
  gAsserts = 0;
  BoxVren a = Stored(ekit::kSpeciesA), egg = Stored(ekit::kSpeciesB);
  const u32 one = 1;
  SetBoxVrenData(&egg, VREN_IS_EGG, &one);
  PCStorage_PlaceVrenInBoxFirstEmptySlot(storage_, 5, &a);
  PCStorage_PlaceVrenInBoxFirstEmptySlot(storage_, 5, &egg);
  // The first count leaves eggs out and the second includes them. Empty spots follow the second:
  // 30 - 2 = 28.
  EXPECT_EQ(PCStorage_CountVrensInBox(storage_, 5), 1u);
  EXPECT_EQ(PCStorage_CountVrensAndEggsInBox(storage_, 5), 2u);
  EXPECT_EQ(PCStorage_CountVrensInAllBoxes(storage_), 1u);
  EXPECT_EQ(PCStorage_CountEmptySpotsInBox(storage_, 5), 28u);
  PCStorage_SwapVrensInBoxByIndexPair(storage_, 5, 0, 1);
  EXPECT_EQ(PCStorage_GetVrenDataByIndexPair(storage_, 5, 0, VREN_IS_EGG, nullptr), 1u);
  // The valid ids are in two ranges: one ends at 15 and the other runs from 32 to 39, with a gap
  // between them.
  for (u32 id : {15u, 32u, 39u}) EXPECT_TRUE(PCStorage_IsValidWallpaperId(id)) << id;
  for (u32 id : {16u, 31u, 40u}) EXPECT_FALSE(PCStorage_IsValidWallpaperId(id)) << id;
  // The id is accepted while no bonus wallpaper has been unlocked yet: setting checks the range
  // and not the unlock.
  PCStorage_SetBoxWallpaper(storage_, 2, 32);
  EXPECT_EQ(PCStorage_GetBoxWallpaper(storage_, 2), 32u);
  PCStorage_UnlockBonusWallpaper(storage_, 7);
  EXPECT_TRUE(PCStorage_IsBonusWallpaperUnlocked(storage_, 7));
  String *name = String_New(24, 0);
  String_AddChar(name, 0x12B);
  PCStorage_SetBoxName(storage_, PC_ACTIVE_BOX, name);
  // Unlike the other calls with a bad box, this one makes no report, so the assert count can't be
  // used to notice it.
  PCStorage_SetBoxName(storage_, 18, name);
  EXPECT_EQ(gAsserts, 0u) << "a name for box 18 is dropped unreported";
  String *back = String_New(24, 0);
  PCStorage_GetBoxName(storage_, 0, back);
  EXPECT_EQ(String_cstr(back)[0], 0x12B);
  PCStorage_SetAllBoxesModified(storage_);
  // One bit for each of the 18 boxes: (1 << 18) - 1 = 0x3FFFF.
  EXPECT_EQ(PCStorage_GetBoxModifiedFlags(storage_), 0x3FFFFu);

  // Out of range: reported, and nothing read or written.
  const Bytes before(reinterpret_cast<u8 *>(storage_), reinterpret_cast<u8 *>(storage_) + sizeof *storage_);
  EXPECT_FALSE(PCStorage_PlaceVrenInBoxByIndexPair(storage_, 18, 0, &a));
  EXPECT_FALSE(PCStorage_PlaceVrenInBoxByIndexPair(storage_, 0, 30, &a));
  EXPECT_FALSE(PCStorage_PlaceVrenInBoxFirstEmptySlot(storage_, 40, &a));
  PCStorage_DeleteBoxVrenByIndexPair(storage_, 5, 30);
  PCStorage_SwapVrensInBoxByIndexPair(storage_, 18, 0, 1);
  PCStorage_SetBoxWallpaper(storage_, 0, 16);
  PCStorage_SetActiveBox(storage_, 18);
  PCStorage_UnlockBonusWallpaper(storage_, 8);
  EXPECT_EQ(PCStorage_GetVrenByIndexPair(storage_, 18, 0), nullptr);
  EXPECT_EQ(PCStorage_GetVrenByIndexPair(storage_, 0, 30), nullptr);
  // Only the active-box constant is accepted in place of a box number; other negative numbers are
  // out of range.
  EXPECT_EQ(PCStorage_GetVrenDataByIndexPair(storage_, -2, 0, BOX_VREN_SPECIES, nullptr), 0u);
  EXPECT_EQ(PCStorage_CountVrensInBox(storage_, 18), 0u);
  EXPECT_EQ(PCStorage_CountEmptySpotsInBox(storage_, 18), 0u);
  EXPECT_EQ(PCStorage_GetBoxWallpaper(storage_, 18), 0u);
  EXPECT_FALSE(PCStorage_IsBonusWallpaperUnlocked(storage_, 8));
  PCStorage_GetBoxName(storage_, 18, back);
  // The string passed in is left alone on a bad box, so it still holds the name read earlier.
  EXPECT_EQ(String_cstr(back)[0], 0x12B);
  EXPECT_EQ(Bytes(reinterpret_cast<u8 *>(storage_), reinterpret_cast<u8 *>(storage_) + sizeof *storage_), before);
  // Eight refused changes and eight refused reads, one report each.
  EXPECT_EQ(gAsserts, 16u);
  // A saved active box past the 18 reads box 0.
  storage_->activeBox = 99;
  EXPECT_EQ(PCStorage_GetActiveBox(storage_), 0u);
  // The active-box constant goes through the same correction, so this counts box 0, which is
  // empty, and doesn't index the boxes with 99.
  EXPECT_EQ(PCStorage_CountVrensInBox(storage_, PC_ACTIVE_BOX), 0u);
  String_Delete(name);
  String_Delete(back);
}

} // namespace e_party_test
