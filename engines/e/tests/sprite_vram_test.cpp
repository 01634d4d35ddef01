// The sprite VRAM managers: the transfer queue's limit a frame, and the
// object palettes placed linearly or by slots, refused past their area.
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"

#include "fade_fixture.h"
#include "e/heap.h"
#include "e/obj_char_transfer.h"
#include "e/obj_pltt_transfer.h"
#include "e/vram_transfer.h"

using namespace QZ_NS;

namespace e_sprite_vram_test {

// Reads colour i from raw palette memory, low byte first: bytes 0x34, 0x12 give 0x1234. The index
// counts colours, so a byte offset of 4 is index 2.
u16 Hw(const u8 *area, u32 i) { return (u16)(area[2 * i] | area[2 * i + 1] << 8); }

// Checks results in the simulated palette memory itself, not just by return values. The tests make
// and destroy their managers themselves, because the size and placement differ from test to test.
class SpriteVram : public etest::FadeTest {
 protected:
  void SetUp() override {
    FadeTest::SetUp();
    // The banks decide how much sprite memory each screen has. The character tests count on 128 KB
    // for both screens.
    GX_SetBankForOBJ(GX_VRAM_B);
    GX_SetBankForSubOBJ(GX_VRAM_D);
  }
  // A resource of `palettes` 16-colour palettes, colour i = base + i.
  struct Palette {
    // data points into this vector, so it must be filled completely before data is set; growing it
    // later could move the colours.
    std::vector<u16> colours;
    G2dPaletteData data;
  };
  static Palette *MakePalette(u32 palettes, u16 base, bool extended = false) {
    // The palettes are kept to the end of the run, as a manager may still hold their data after
    // the helper returns. Pointers are stored so that the vector's growth does not move a palette.
    static std::vector<Palette *> kept;
    Palette *p = new Palette;
    kept.push_back(p);
    for (u32 i = 0; i < 16 * palettes; i++) p->colours.push_back((u16)(base + i));
    // 16 colours of two bytes make 32 bytes a palette. MakePalette(2, 0x200) gives 64 bytes with
    // the colours 0x200 to 0x21F.
    p->data = {3, extended ? 1u : 0u, 32 * palettes, p->colours.data()};
    return p;
  }
  // n is how many palettes to claim and may differ from what p really holds; the linear test uses
  // that to ask for more than there is.
  static ObjPlttTransferTemplate Template(Palette *p, u32 vram, u32 n, s32 id) { return {&p->data, vram, n, id}; }
};

TEST_F(SpriteVram, AQueueOfThreeTakesTwoTransfersAFrame) {
  QJX_RunVramTransferTasks();
  EXPECT_EQ(etest::gAsserts, 0u) << "without a queue a run does nothing";
  // A queue made for three accepts two, since the place that would fill it is refused. Whoever
  // needs n transfers in a frame must ask for n + 1.
  QJX_CreateVramTransferManager(3, kHeap);
  const u16 colours[2] = {0x1234, 0x5678};
  EXPECT_TRUE(QJX_CreateNewVramTransferTask(VRAM_TRANSFER_OBJ_PLTT_MAIN, 0, &colours[0], 2));
  EXPECT_TRUE(QJX_CreateNewVramTransferTask(VRAM_TRANSFER_OBJ_PLTT_MAIN, 2, &colours[1], 2));
  EXPECT_FALSE(QJX_CreateNewVramTransferTask(VRAM_TRANSFER_OBJ_PLTT_MAIN, 4, &colours[1], 2));
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_EQ(QJX_GetNumPendingVramTransferTasks(), 3u) << "the refused attempt counts";
  // Creating a task writes nothing. The colours reach palette memory only when the queue is run.
  EXPECT_EQ(Hw(s_HW_OBJ_PLTT, 0), 0);
  QJX_RunVramTransferTasks();
  EXPECT_EQ(Hw(s_HW_OBJ_PLTT, 0), 0x1234);
  EXPECT_EQ(Hw(s_HW_OBJ_PLTT, 1), 0x5678);
  EXPECT_EQ(Hw(s_HW_OBJ_PLTT, 2), 0);
  // A run empties the count, the refused attempt included, so the next frame has its two places
  // again. The refused transfer is not made up for later.
  EXPECT_EQ(QJX_GetNumPendingVramTransferTasks(), 0u);
  EXPECT_TRUE(QJX_CreateNewVramTransferTask(VRAM_TRANSFER_OBJ_PLTT_SUB, 0, &colours[0], 2));
  EXPECT_TRUE(QJX_CreateNewVramTransferTask(VRAM_TRANSFER_OBJ_PLTT_SUB, 2, &colours[1], 2));
  QJX_RunVramTransferTasks();
  EXPECT_EQ(Hw(s_HW_DB_OBJ_PLTT, 1), 0x5678);
  QJX_CreateVramTransferManager(3, kHeap);
  EXPECT_EQ(etest::gAsserts, 2u) << "a second queue";
  QJX_DestroyVramTransferManager();
}

TEST_F(SpriteVram, SlotPlacementTakesTheFirstFreeRun) {
  ObjPlttTransfer_Init(8, kHeap);
  ObjPlttTransfer_Reset();
  Palette *one = MakePalette(1, 0x100), *two = MakePalette(2, 0x200);
  ObjPlttTransferTemplate t = Template(one, VRAM_MAIN, 1, 1);
  ASSERT_TRUE(ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_ExtPlttBanned(&t));  // slot 0
  t = Template(one, VRAM_MAIN, 1, 2);
  ASSERT_TRUE(ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_ExtPlttBanned(&t));  // slot 1
  t = Template(one, VRAM_MAIN, 1, 3);
  ASSERT_TRUE(ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_ExtPlttBanned(&t));  // slot 2
  // Freeing id 2 opens slot 1 between the used slots 0 and 2, a gap of a single slot.
  ObjPlttTransfer_FreeTaskByID(2);
  // Two palettes need two neighbouring slots. Slot 1 is free but slot 2 is not, so the search
  // passes the gap and takes 3 and 4.
  t = Template(two, VRAM_MAIN, 2, 4);
  ASSERT_TRUE(ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_ExtPlttBanned(&t));
  const G2dPaletteProxy *proxy = ObjPlttTransfer_GetPlttProxyByID(4);
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(ObjPlttTransfer_GetPaletteVramOffset(proxy, VRAM_MAIN), 3u) << "slots 0 and 2 used: slot 3";
  // Index 3 * 16 + 17 is the second colour of the second palette, 0x200 + 17 = 0x211, so both
  // palettes were copied and not just the first.
  EXPECT_EQ(Hw(s_HW_OBJ_PLTT, 3 * 16 + 17), 0x211);
  EXPECT_EQ(ObjPlttTransfer_GetPlttProxyByID(2), nullptr);
  EXPECT_EQ(etest::gAsserts, 1u) << "a freed id has no task";

  // Slots 0-11 used, 14 and 15 reserved: 3 palettes don't fit, 2 go to 12.
  ObjPlttTransfer_Reset();
  ObjPlttTransfer_Destroy();
  ObjPlttTransfer_Init(8, kHeap);
  ObjPlttTransfer_Reset();
  // One bit for each slot: 0x0FFF takes 0 to 11 and 0xC000 takes 14 and 15, which leaves the two
  // slots 12 and 13.
  ObjPlttTransfer_SetReservedRegion(0x0FFF | 0xC000, VRAM_MAIN);
  Palette *three = MakePalette(3, 0x300);
  t = Template(three, VRAM_MAIN, 3, 5);
  EXPECT_FALSE(ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_ExtPlttBanned(&t));
  // Uses the id of the refused request again. The refusal must have given its task back, or this
  // would fail as a duplicate.
  t = Template(two, VRAM_MAIN, 2, 5);
  ASSERT_TRUE(ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_ExtPlttBanned(&t)) << "the id is free again";
  EXPECT_EQ(ObjPlttTransfer_GetPaletteVramOffset(ObjPlttTransfer_GetPlttProxyByID(5), VRAM_MAIN), 12u);
  t = Template(two, VRAM_MAIN, 2, 5);
  EXPECT_FALSE(ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_ExtPlttBanned(&t)) << "a duplicate id";
  Palette *ext = MakePalette(1, 0x400, true);
  t = Template(ext, VRAM_MAIN, 1, 6);
  EXPECT_FALSE(ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_ExtPlttBanned(&t)) << "no extended palettes";
  ObjPlttTransfer_Destroy();
}

TEST_F(SpriteVram, LinearPlacementFillsTheAreaAndRefusesWhatPassesIt) {
  ObjPlttTransfer_Init(4, kHeap);
  ObjPlttTransfer_Reset();
  // Sixteen palettes are 256 colours, the whole standard sprite palette area of one screen, so a
  // single further palette has no room.
  Palette *sixteen = MakePalette(16, 0x1000), *one = MakePalette(1, 0x2000);
  ObjPlttTransferTemplate t = Template(sixteen, VRAM_BOTH, 16, 1);
  ASSERT_TRUE(ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_HandleExtPltt(&t));
  EXPECT_EQ(Hw(s_HW_OBJ_PLTT, 255), 0x1000 + 255);
  EXPECT_EQ(Hw(s_HW_DB_OBJ_PLTT, 255), 0x1000 + 255);
  t = Template(one, VRAM_MAIN, 1, 2);
  EXPECT_FALSE(ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_HandleExtPltt(&t)) << "the area is full";
  // The full area must refuse and not wrap round, which would overwrite the first palette while
  // its owner still uses it.
  EXPECT_EQ(Hw(s_HW_OBJ_PLTT, 0), 0x1000) << "nothing loaded over its start";
  EXPECT_EQ(etest::gAsserts, 1u);

  // New colours for a resource on both screens: two transfers.
  QJX_CreateVramTransferManager(8, kHeap);
  Palette *other = MakePalette(16, 0x3000);
  // The resource is found by its id, and its new colours go where the old ones lie. Id 1 was
  // placed on both screens, so each gets a transfer of its own.
  EXPECT_TRUE(ObjPlttTransfer_CreateTransferTask(1, &other->data));
  EXPECT_EQ(QJX_GetNumPendingVramTransferTasks(), 2u);
  QJX_RunVramTransferTasks();
  EXPECT_EQ(Hw(s_HW_OBJ_PLTT, 7), 0x3007);
  EXPECT_EQ(Hw(s_HW_DB_OBJ_PLTT, 7), 0x3007);
  QJX_DestroyVramTransferManager();

  // A resource smaller than its count is loaded only as far as it goes.
  ObjPlttTransfer_Reset();
  Palette *small = MakePalette(1, 0x4000);
  // The template claims four palettes, 128 bytes, while the data has 32. Copying by the claim
  // would read past the end of the colours.
  t = Template(small, VRAM_SUB, 4, 3);
  ASSERT_TRUE(ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_HandleExtPltt(&t));
  EXPECT_EQ(small->data.szByte, 32u);
  EXPECT_EQ(Hw(s_HW_DB_OBJ_PLTT, 0), 0x4000);
  EXPECT_EQ(Hw(s_HW_DB_OBJ_PLTT, 16), 0x3010) << "the second palette's slot keeps its colours";
  ObjPlttTransfer_Destroy();
}

} // namespace e_sprite_vram_test

namespace e_sprite_vram_test {

// TearDown destroys the character manager, so a test must leave one alive at its end. A test that
// calls Make again has to destroy the earlier manager first.
class CharVram : public SpriteVram {
 protected:
  void TearDown() override {
    ObjCharTransfer_Destroy();
    SpriteVram::TearDown();
  }
  // A manager of 8 tasks with `blocks` blocks of `mode`'s size on each screen.
  static void Make(u32 mode, u32 blocks) {
    // The block size is counted in characters of 32 bytes. For mode 0x200010 it is 4, so 16 blocks
    // take 16 * 4 * 32 = 2048 bytes.
    const u32 unit = ObjCharTransfer_GetBlockSizeFromMode(mode);
    const ObjCharTransferInitTemplate t = {8, (s32)(blocks * unit * 32), (s32)(blocks * unit * 32), kHeap};
    ObjCharTransfer_InitEx(&t, mode, mode);
    ObjCharTransfer_ClearBuffers();
  }
  struct Chars {
    std::vector<u8> bytes;
    G2dCharacterData data;
  };
  static Chars *MakeChars(u32 size, u32 characterFmt = 0) {
    static std::vector<Chars *> kept;
    Chars *c = new Chars;
    kept.push_back(c);
    c->bytes.assign(size, 0x5A);
    c->data = {1, 1, 3, 0x10, characterFmt, size, c->bytes.data()};
    return c;
  }
  // atEnd chooses between the two placements: 0 takes the next bytes at the moving head, and 1
  // looks for a run of free blocks in the area at the end of VRAM.
  static BOOL Place(Chars *c, u32 vram, s32 id, u32 atEnd) {
    const ObjCharTransferTemplate t = {&c->data, vram, id, atEnd};
    return ObjCharTransfer_CreateTaskAndDoTransferFromTemplate(&t);
  }
  static u32 Location(s32 id, u32 kind = G2D_VRAM_TYPE_2DMAIN) {
    return QVS_G2dGetImageLocation(ObjCharTransfer_GetProxyPtrByResID(id), kind);
  }
  static const u32 kArea = 128 * 1024;  // bank B
};

TEST_F(CharVram, TheHeadRoundsUpToABlockAndRefusesWhatCrossesTheBlockArea) {
  Make(0x200010, 16);  // blocks of 128 bytes; the block area is the last 2 KB
  ASSERT_TRUE(Place(MakeChars(200), VRAM_MAIN, 1, 0));
  EXPECT_EQ(Location(1), 0u);
  ASSERT_TRUE(Place(MakeChars(64), VRAM_MAIN, 2, 0));
  EXPECT_EQ(Location(2), 256u) << "200 bytes advanced the head to 256";
  // The sub screen (bank D, 128 KB) would take it; the main screen can't.
  EXPECT_FALSE(Place(MakeChars(kArea - 2048 - 256 + 1), VRAM_BOTH, 3, 0));
  EXPECT_EQ(etest::gAsserts, 1u);
  ASSERT_TRUE(Place(MakeChars(32), VRAM_BOTH, 4, 0));
  EXPECT_EQ(Location(4), 384u) << "no head moved for the refused request";
  // The sub head is still at 0, so the screens are checked before either head moves. Otherwise a
  // refused request would cost the sub screen its space.
  EXPECT_EQ(Location(4, G2D_VRAM_TYPE_2DSUB), 0u);
}

TEST_F(CharVram, RunsNeverTakeTheLastBlockAndSkipPastAUsedOne) {
  Make(0x10, 8);
  EXPECT_FALSE(Place(MakeChars(8 * 32), VRAM_MAIN, 1, 1)) << "8 of 8 blocks";
  ASSERT_TRUE(Place(MakeChars(7 * 32), VRAM_MAIN, 1, 1));
  EXPECT_EQ(Location(1), kArea - 8 * 32) << "7 at block 0";
  // The task is dropped and the manager destroyed so that the next Make can set up another number
  // of blocks.
  ObjCharTransfer_ResetTransferTasksByResID(1);
  ObjCharTransfer_Destroy();

  Make(0x10, 6);
  // The region starts 64 bytes before the block area and reaches 32 bytes into it. The part
  // outside is ignored, and the run starts at block 1.
  ObjCharTransfer_SetReservedRegion(kArea - 6 * 32 - 64, 96, VRAM_MAIN);  // only block 0 lies in the block area
  ASSERT_TRUE(Place(MakeChars(2 * 32), VRAM_MAIN, 2, 1));
  EXPECT_EQ(Location(2), kArea - 6 * 32 + 32);
  ObjCharTransfer_Destroy();
  Make(0x10, 6);
  ObjCharTransfer_SetReservedRegion(kArea - 6 * 32 + 32, 32, VRAM_MAIN);
  // Blocks 2 and 3 are free too, but the search goes on from 3 and takes 3 and 4, leaving block 5
  // as the last one.
  ASSERT_TRUE(Place(MakeChars(2 * 32), VRAM_MAIN, 2, 1));
  EXPECT_EQ(Location(2), kArea - 6 * 32 + 3 * 32) << "block 1 reserved: candidate 0 skips to 3";
  ObjCharTransfer_Destroy();
  Make(0x10, 5);
  ObjCharTransfer_SetReservedRegion(kArea - 5 * 32 + 32, 32, VRAM_MAIN);
  // The skip again leads to 3, but 3 and 4 would now include the last block. The request fails
  // although 2 and 3 are free.
  EXPECT_FALSE(Place(MakeChars(2 * 32), VRAM_MAIN, 2, 1)) << "with five blocks the skip runs out";
}

TEST_F(CharVram, StreamedResourcesGetWindowsAndUnregisteringFreesTheCopiesBefore) {
  Make(0x10, 32);
  // Format 0x100 marks streamed characters. Placing them registers the resource, and its VRAM
  // window is only handed out when it is sized below.
  ASSERT_TRUE(Place(MakeChars(64, 0x100), VRAM_MAIN, 7, 0));
  G2dImageProxy *first = ObjCharTransfer_ResizeTaskByResID_GetProxyPtr(7, 64);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ObjCharTransfer_ResizeTaskByResID_GetProxyPtr(7, 64), nullptr) << "already sized";
  // A copy shares the resource but gets blocks of its own, so two sprites can show different
  // frames of the same characters.
  G2dImageProxy *second = ObjCharTransfer_CopyTransferTaskByProxyPtr(first);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(QVS_G2dGetImageLocation(first, G2D_VRAM_TYPE_2DMAIN), QVS_G2dGetImageLocation(second, G2D_VRAM_TYPE_2DMAIN));
  // A copy in the first slot (before the task) and one after it.
  ObjCharTransfer_DeleteTaskCopyByProxyPtr(first);  // the task back to state 2, its blocks free
  // Deleting by the task's own proxy gives up the window but keeps the resource registered, so it
  // can be sized again. first is then a valid source for another copy.
  EXPECT_NE(ObjCharTransfer_ResizeTaskByResID_GetProxyPtr(7, 64), nullptr);
  G2dImageProxy *third = ObjCharTransfer_CopyTransferTaskByProxyPtr(first);
  ASSERT_NE(third, nullptr);
  // Unregistering stops at the task itself. A copy in a later slot survives and is still found
  // under id 7, so its owner has to delete it.
  ObjCharTransfer_ResetTransferTasksByResID(7);
  EXPECT_NE(ObjCharTransfer_GetProxyPtrByResID(7), nullptr) << "the copy after the task stays";
  // Copies that find no blocks give none.
  while (ObjCharTransfer_CopyTransferTaskByProxyPtr(third)) {
  }
  EXPECT_EQ(ObjCharTransfer_CopyTransferTaskByProxyPtr(third), nullptr);
}

} // namespace e_sprite_vram_test
