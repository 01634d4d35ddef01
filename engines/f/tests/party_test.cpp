// The party and the storage boxes: capacity, compact removal, counts on
// replacement; the new game's boxes, wallpapers, names, storing with
// wrapping, full storage, the next free space, and indexes outside the
// arrays.
#include "f/party.h"
#include "f/save_data.h"
#include "f/string.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_party_test {

// Runs the party and box functions on real structures and checks the contents, return values and
// the count of failed assertions. Each test starts from an erased save, so the boxes are a new
// game's; parties are locals that a test sets up itself. Creatures are made at chosen levels, and
// the level then serves as a tag showing which creature ended up in which slot. Tests that count
// assertions set gAsserts to zero first, because it keeps adding up across calls.
class Parties : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    // The erased image has to be in place before SaveData_Init reads the save, and boxes_ is
    // fetched from the save that this sets up.
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    boxes_ = (PCBoxes *)SaveData_GetPCBoxes(save_);
  }
  static Voskel Creature(u32 level) {
    Voskel z;
    Make(&z, fkit::kSpeciesMixed, level);
    return z;
  }
  static BoxVoskel Boxed(u32 level) {
    Voskel z = Creature(level);
    BoxVoskel b;
    BoxVoskel_FromVoskel(&z, &b);
    return b;
  }
  // Goes through the checked getter, which returns null for a slot past the count, so ask only for
  // filled slots.
  static u32 LevelAt(Party *p, s32 slot) { return Get(Party_GetVoskelBySlotIndex(p, slot), VOSKEL_VALUE_LEVEL); }
  // Writes the array directly instead of storing through the PCBoxes functions, so the current box
  // plays no part in where the creatures land.
  void FillAll() {
    BoxVoskel b = Boxed(5);
    for (u32 box = 0; box < MAX_PC_BOXES; box++)
      for (u32 slot = 0; slot < MAX_VRENS_PER_BOX; slot++) boxes_->voskel[box][slot] = b;
  }
  SaveData *save_ = nullptr;
  PCBoxes *boxes_ = nullptr;
};

TEST_F(Parties, CapacityBoundsTheParty) {
  Party p;
  Party_InitWithCapacity(&p, 6);
  for (u32 i = 0; i < 6; i++) {
    Voskel z = Creature(5 + i);
    ASSERT_TRUE(Party_AddVoskel(&p, &z));
  }
  const Party full = p;
  Voskel seventh = Creature(40);
  EXPECT_FALSE(Party_AddVoskel(&p, &seventh));
  // Comparing the whole struct shows that the refused seventh creature changed neither the count
  // nor a slot.
  EXPECT_EQ(std::memcmp(&p, &full, sizeof p), 0);
  Party_InitWithCapacity(&p, 3);
  for (u32 i = 0; i < 3; i++) EXPECT_TRUE(Party_AddVoskel(&p, &seventh));
  EXPECT_FALSE(Party_AddVoskel(&p, &seventh));
  gAsserts = 0;
  // A capacity above six is reported once and the party gets six instead.
  Party_InitWithCapacity(&p, 7);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(Party_GetCapacity(&p), 6u);
}

TEST_F(Parties, RemovalKeepsThePartyPackedAndReplacementCounts) {
  Party p;
  Party_InitWithCapacity(&p, 6);
  for (u32 level : {5u, 6u, 7u}) {
    Voskel z = Creature(level);
    Party_AddVoskel(&p, &z);
  }
  EXPECT_TRUE(Party_RemoveVoskelBySlotIndex(&p, 0));
  EXPECT_EQ(Party_GetCurrentCount(&p), 2u);
  EXPECT_EQ(LevelAt(&p, 0), 6u);
  EXPECT_EQ(LevelAt(&p, 1), 7u);
  // Read from the array because slot 2 is now past the count and the getter would return null;
  // removal must leave the vacated last slot blank.
  EXPECT_EQ(Get(&p.voskel[2], VOSKEL_VALUE_SPECIES), 0u);
  Voskel other = Creature(30);
  Party_AddVoskelBySlotIndex(&p, 1, &other);
  EXPECT_EQ(Party_GetCurrentCount(&p), 2u);
  Voskel empty;
  Voskel_Init(&empty);
  // Putting an empty creature over a filled slot lowers the count, while filled over filled left
  // it at 2.
  Party_AddVoskelBySlotIndex(&p, 1, &empty);
  EXPECT_EQ(Party_GetCurrentCount(&p), 1u);
  EXPECT_TRUE(Party_HasSpecies(&p, fkit::kSpeciesMixed));
  EXPECT_FALSE(Party_HasSpecies(&p, fkit::kSpeciesMale));
}

TEST_F(Parties, SlotsOutsideThePartyReadNullAndWriteNothing) {
  Party p;
  Party_InitWithCapacity(&p, 6);
  Voskel z = Creature(5);
  Party_AddVoskel(&p, &z);
  const Party before = p;
  gAsserts = 0;
  EXPECT_EQ(Party_GetVoskelBySlotIndex(&p, 1), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  gAsserts = 0;
  EXPECT_EQ(Party_GetVoskelBySlotIndex(&p, -1), nullptr);
  EXPECT_EQ(Party_GetVoskelBySlotIndex(&p, 6), nullptr);
  EXPECT_EQ(gAsserts, 3u);  // -1 fails one condition, 6 both count and capacity
  Party_AddVoskelBySlotIndex(&p, 9, &z);
  EXPECT_FALSE(Party_SwapSlots(&p, 0, 8));
  EXPECT_FALSE(Party_RemoveVoskelBySlotIndex(&p, 3));
  EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
}

TEST_F(Parties, ANewGamesBoxesAreEmptyWithWallpapersByNumber) {
  EXPECT_EQ(PCBoxes_CountAllBoxVrens(boxes_), 0u);
  EXPECT_EQ(PCBoxes_GetCurrentBoxID(boxes_), 0u);
  // There are more boxes than the 16 starting wallpapers, so boxes 16 and 17 start again at 0 and
  // 1.
  for (u32 b = 0; b < MAX_PC_BOXES; b++) EXPECT_EQ(PCBoxes_GetWallpaper(boxes_, b), b % 16);
  PCBoxes_SetWallpaper(boxes_, 2, 16);
  // Numbers from 16 up are stored 8 higher: 16 becomes 24.
  EXPECT_EQ(PCBoxes_GetWallpaper(boxes_, 2), 24u);
  gAsserts = 0;
  PCBoxes_SetWallpaper(boxes_, 2, 24);
  PCBoxes_SetWallpaper(boxes_, 18, 1);
  EXPECT_EQ(PCBoxes_GetWallpaper(boxes_, 18), 0u);
  // Wallpaper 24 as an argument, setting box 18 and reading box 18 are each out of range: three
  // calls, three reports.
  EXPECT_EQ(gAsserts, 3u);
  EXPECT_EQ(PCBoxes_GetWallpaper(boxes_, 2), 24u);
  PCBoxes_UnlockWallpaper(boxes_, 7);
  PCBoxes_UnlockWallpaper(boxes_, 8);
  EXPECT_TRUE(PCBoxes_CheckHasUnlockedWallpaper(boxes_, 7));
  EXPECT_EQ(PCBoxes_CountUnlockedWallpapers(boxes_), 1u);
  // Number 7 sets bit 7, which is 0x80; number 8 is out of range and sets nothing.
  EXPECT_EQ(boxes_->unlockedWallpapers, 0x80);
}

TEST_F(Parties, NamesHoldNineteenCodes) {
  String *s = String_Init(40, 0);
  for (u16 c = 1; c <= 19; c++) String_AppendChar(s, c);
  PCBoxes_RenameBox(boxes_, 4, s);
  String *out = String_Init(40, 0);
  PCBoxes_BufferBoxName(boxes_, 4, out);
  EXPECT_EQ(String_Compare(s, out), 0u);
  String_AppendChar(s, 20);
  PCBoxes_RenameBox(boxes_, 4, s);  // reported, the name kept
  PCBoxes_BufferBoxName(boxes_, 4, out);
  // Still 19, not 20: the buffer was filled from the name stored before the refused rename.
  EXPECT_EQ(String_Length(out), 19u);
}

TEST_F(Parties, StoringStartsAtTheCurrentBoxAndWraps) {
  // Saving first clears the need for a full save, so the later check can only be met by the
  // storing.
  SaveData_Save(save_);
  EXPECT_FALSE(SaveData_FullSaveRequired(save_));
  PCBoxes_SetCurrentBox(boxes_, 17);
  BoxVoskel b = Boxed(5);
  for (u32 slot = 0; slot < MAX_VRENS_PER_BOX; slot++) boxes_->voskel[17][slot] = b;
  BoxVoskel one = Boxed(9);
  EXPECT_TRUE(PCBoxes_TryStoreBoxVren(boxes_, &one));
  EXPECT_EQ(PCBoxes_CountVrensInBox(boxes_, 0), 1u);
  EXPECT_EQ(PCBoxes_GetBoxVrenData(boxes_, 0, 0, VOSKEL_VALUE_LEVEL, nullptr), 9u);
  EXPECT_TRUE(SaveData_FullSaveRequired(save_));
  // Box 0 already holds a creature, so "empty" here means having a free slot.
  EXPECT_EQ(PCBoxes_FirstEmptyBox(boxes_), 0u);
  FillAll();
  EXPECT_FALSE(PCBoxes_TryStoreBoxVren(boxes_, &one));
  // With no free slot anywhere the result is the number of boxes, 18, which is not a valid index.
  EXPECT_EQ(PCBoxes_FirstEmptyBox(boxes_), 18u);
  EXPECT_EQ(PCBoxes_CountAllNonEggBoxVrens(boxes_), 540u);
}

TEST_F(Parties, TheNextFreeSpaceWalksOnAndWraps) {
  FillAll();
  PCBoxes_InitBoxVrenAt(boxes_, 5, 29);
  PCBoxes_InitBoxVrenAt(boxes_, 6, 0);
  PCBoxes_InitBoxVrenAt(boxes_, 1, 3);
  // Both are read as the starting point and overwritten with the result; the starting slot itself
  // counts if it is free.
  s32 box = 5, slot = 29;
  EXPECT_EQ(PCBoxes_TryGetNextAvailableSpace(boxes_, &box, &slot), 1u);
  EXPECT_EQ(box, 5);
  EXPECT_EQ(slot, 29);
  PCBoxes_TryStoreBoxVrenAt(boxes_, 5, 29, &boxes_->voskel[0][0]);
  EXPECT_EQ(PCBoxes_TryGetNextAvailableSpace(boxes_, &box, &slot), 1u);
  EXPECT_EQ(box, 6);
  EXPECT_EQ(slot, 0);
  PCBoxes_TryStoreBoxVrenAt(boxes_, 6, 0, &boxes_->voskel[0][0]);
  box = -1, slot = 0;  // the current box, 0
  // From box 7 the search runs through box 17, wraps to box 0 and finds the only gap left, box 1
  // slot 3.
  PCBoxes_SetCurrentBox(boxes_, 7);
  box = -1;
  EXPECT_EQ(PCBoxes_TryGetNextAvailableSpace(boxes_, &box, &slot), 1u);
  EXPECT_EQ(box, 1);
  EXPECT_EQ(slot, 3);
}

TEST_F(Parties, BoxIndexesOutsideTheBoxesTouchNothing) {
  const std::vector<u8> before((u8 *)boxes_, (u8 *)boxes_ + sizeof *boxes_);
  BoxVoskel b = Boxed(5);
  gAsserts = 0;
  EXPECT_EQ(PCBoxes_GetBoxVrenAt(boxes_, 18, 0), nullptr);
  EXPECT_EQ(PCBoxes_GetBoxVrenAt(boxes_, 0, 30), nullptr);
  EXPECT_FALSE(PCBoxes_TryStoreBoxVrenAt(boxes_, 18, 0, &b));
  EXPECT_FALSE(PCBoxes_TryStoreBoxVrenInBox(boxes_, 40, &b));
  const u16 item = 3;
  PCBoxes_SetBoxVrenData(boxes_, 0, 30, VOSKEL_VALUE_HELD_ITEM, &item);
  PCBoxes_InitBoxVrenAt(boxes_, 18, 0);
  PCBoxes_SetCurrentBox(boxes_, 18);
  EXPECT_EQ(PCBoxes_CountVrensInBox(boxes_, 18), 0u);
  // One report for each of the eight calls above; valid boxes are 0 to 17 and valid slots 0 to 29.
  EXPECT_EQ(gAsserts, 8u);
  EXPECT_EQ(std::memcmp(before.data(), boxes_, sizeof *boxes_), 0);
}

} // namespace f_party_test
