// Sprite resources, transfers and the sprite system: palettes placed in
// their slots, resource tables read from files, collections keyed by id,
// OAM and VRAM copy queues, and managed sprites from archive members drawn
// into the hardware OAM.
#include "sprite_fixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "romfix/fgfxfix.h"
#include "romfix/romfix.h"

#include "f/char_transfer.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/pltt_transfer.h"
#include "f/sprite_resource.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/voskel_sprite_data.h"
#include "mi/mi_compress.h"

using namespace QZ_NS;
using romfix::Bytes;

namespace f_sprite_system_test {

// The file system finds an archive by the digits of its number, so archive 121 has to be written
// as a/1/2/1 under the working directory.
constexpr u32 kSprArchive = 121, kSprHeap = 0;
// These are member positions inside the archive, so their order is part of the tests: the error
// text checked later names member 4, which is kSprNoise. kSprMembers comes last and gives the
// member count, 7.
enum : u32 { kSprChar, kSprPltt, kSprCell, kSprAnim, kSprNoise, kSprOtherChar, kSprOtherPltt, kSprMembers };

// The fixture writes one small archive holding a valid file of each basic sprite kind, a noise
// member that parses as none of them, and a second character and palette whose contents differ
// from the first, so a replace can be told from the original load.
class SpriteLayer : public ftest::SpriteVramTest {
 protected:
  void SetUp() override {
    SpriteVramTest::SetUp();
    Bytes tiles(32);
    // Both 4-bit pixels of a byte are equal and never zero: the values run from 0x11 to 0xFF and
    // wrap at the sixteenth byte. The first byte, 0x11, is the one later tests look for in object
    // VRAM.
    for (u32 i = 0; i < 32; i++) tiles[i] = (u8)(0x11 * (i % 15 + 1));
    std::vector<u16> colours(16);
    // Each colour differs from its neighbours, so a check can tell which one arrived: colour 0 is
    // 0x400 and colour 15 is 0x40F.
    for (u16 i = 0; i < 16; i++) colours[i] = (u16)(0x400 + i);
    std::vector<Bytes> members(kSprMembers);
    members[kSprChar] = romfix::G2dFile({romfix::G2dChar(1, 1, 3, tiles)});
    members[kSprPltt] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
    members[kSprCell] = romfix::G2dFile({romfix::G2dCebk({romfix::G2dCell{0, {{0, 0, 0}}}})});
    romfix::G2dSequence seq;
    seq.frames = {{0, 4}};
    members[kSprAnim] = romfix::G2dFile({romfix::G2dAbnk({seq})});
    members[kSprNoise] = romfix::Noise(9, 40);
    // Every byte is 0xAB, which the first character never holds, so one byte in VRAM shows which
    // of the two was copied last.
    members[kSprOtherChar] = romfix::G2dFile({romfix::G2dChar(1, 1, 3, Bytes(32, 0xAB))});
    // Thirty-two colours fill two 16-colour slots, twice the size of the first palette. The test
    // that replaces a palette by a shorter one depends on this difference.
    members[kSprOtherPltt] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<u16>(32, 0x7C1F))});
    std::filesystem::create_directories("a/1/2");
    ASSERT_TRUE(romfix::WriteFile("a/1/2/1", romfix::Varc(members)));
  }
  // The palette transfers are freed here even when a test has already freed them, as the placement
  // test does at the end of every pass, so a second free has to be harmless.
  void TearDown() override {
    PlttTransfer_Free();
    SpriteVramTest::TearDown();
  }
};

// ---------------------------------------------------------------- palette slots

TEST_F(SpriteLayer, FreeSpacePlacementFindsTheFirstRunAroundTakenSlots) {
  G2dPaletteData data{3, 0, 0, nullptr};
  std::vector<u16> colours(16 * 16, 0x1234);
  data.pRawData = colours.data();
  // Each bit of reserved marks one of the sixteen slots as taken. 0xC000 takes slots 14 and 15, so
  // 14 palettes fit from slot 0 and 15 do not. 0x0005 takes slots 0 and 2: one palette fits in the
  // gap at slot 1, but two need neighbouring slots and go to slot 3.
  struct Case {
    u16 reserved;
    u32 count;
    bool placed;
    u32 slot;
  } cases[] = {
      {0xC000, 14, true, 0}, {0xC000, 15, false, 0}, {0x0005, 1, true, 1}, {0x0005, 2, true, 3}, {0x8000, 1, true, 0},
  };
  for (const Case &c : cases) {
    // The transfers are set up and freed again in every pass, so neither the reserved slots nor id
    // 7 carries over from one case to the next.
    PlttTransfer_Init(4, kSprHeap);
    PlttTransfer_Clear();
    PlttTransfer_MarkReservedSlots(c.reserved, 1);
    const PlttTransferTaskTemplate t{&data, 1, c.count, 7};
    EXPECT_EQ(PlttTransfer_RequestFreeSpace(&t), (BOOL)c.placed) << c.reserved << " " << c.count;
    if (c.placed) {
      EXPECT_EQ(PlttTransfer_GetPlttOffset(PlttTransfer_GetPaletteProxy(7), 1), c.slot);
    } else {
      EXPECT_FALSE(PlttTransfer_HasTask(7));  // the failed request leaves no task
    }
    PlttTransfer_Free();
  }
}

TEST_F(SpriteLayer, WholeRangeStacksPalettesAndRefusesAShortage) {
  std::vector<u16> colours(64, 0x2222);
  G2dPaletteData a{3, 0, 0, colours.data()}, b{3, 0, 0, colours.data()}, ext{4, 1, 0, colours.data()};
  PlttTransfer_Init(4, kSprHeap);
  PlttTransfer_Clear();
  // The last three values are the screen, the number of 16-colour palettes and the id. ta and tb
  // ask for two slots each, te uses the extended format, and dup repeats id 1 while that id is
  // still in use.
  const PlttTransferTaskTemplate ta{&a, 1, 2, 1}, tb{&b, 1, 2, 2}, te{&ext, 1, 1, 3}, dup{&a, 1, 1, 1};
  ASSERT_TRUE(PlttTransfer_RequestWholeRange(&ta));
  ASSERT_TRUE(PlttTransfer_RequestWholeRange(&tb));
  EXPECT_EQ(QVS_G2dGetImagePaletteLocation(PlttTransfer_GetPaletteProxy(1), 1), 0u);
  // The first request holds two palettes of 16 two-byte colours, 64 bytes, so the second starts
  // right behind it.
  EXPECT_EQ(QVS_G2dGetImagePaletteLocation(PlttTransfer_GetPaletteProxy(2), 1), 64u);
  u16 at64;
  // The palette memory is an array of bytes, so the colour is copied out rather than read through
  // a u16 pointer.
  std::memcpy(&at64, s_HW_OBJ_PLTT + 64, 2);
  EXPECT_EQ(at64, 0x2222);
  // Slots 0-3 are taken now: a free-space palette goes to slot 4.
  const PlttTransferTaskTemplate tf{&a, 1, 1, 4};
  ASSERT_TRUE(PlttTransfer_RequestFreeSpace(&tf));
  EXPECT_EQ(PlttTransfer_GetPlttOffset(PlttTransfer_GetPaletteProxy(4), 1), 4u);
  // No extended bank: no room at all, and nothing is loaded.
  EXPECT_FALSE(PlttTransfer_RequestWholeRange(&te));
  EXPECT_FALSE(PlttTransfer_HasTask(3));
  EXPECT_FALSE(PlttTransfer_RequestWholeRange(&dup));
  // Resetting gives the slots back to free-space placement.
  PlttTransfer_ResetTask(1);
  // Only slots 0 and 1 came free with id 1. Slots 2 to 4 still belong to ids 2 and 4, so a request
  // for two slots lands at 0 and would land at 5 if the reset had not released them.
  const PlttTransferTaskTemplate tg{&a, 1, 2, 5};
  ASSERT_TRUE(PlttTransfer_RequestFreeSpace(&tg));
  EXPECT_EQ(PlttTransfer_GetPlttOffset(PlttTransfer_GetPaletteProxy(5), 1), 0u);
}

// ---------------------------------------------------------------- tables and collections

TEST_F(SpriteLayer, ResourceTablesEndAtTheTerminatorOrTheFile) {
  SpriteResourceTable table{};
  // A table without entries still carries its type, so the type must be read before the terminator
  // ends the load. The entries pointer stays null, which is why this table needs no clear before
  // it is loaded again.
  const Bytes empty = romfix::FSpriteResourceTable(2, {});
  SpriteResourceTable_LoadFromBinaryWithSize(empty.data(), (u32)empty.size(), &table, kSprHeap);
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.entries, nullptr);
  EXPECT_EQ(table.type, 2u);

  // A row gives archive, member, compressed flag, id, VRAM type and palette index. The second row
  // has a different value from the first in all but the first two, so a getter that reads the
  // wrong row or column is noticed.
  const Bytes two =
      romfix::FSpriteResourceTable(1, {{kSprArchive, kSprPltt, 0, 40, 1, 1}, {kSprArchive, kSprPltt, 1, 41, 2, 3}});
  // This load is given no size and has only the terminator to stop it, so it must not be used on a
  // table that lacks one.
  SpriteResourceTable_LoadFromBinary(two.data(), &table, kSprHeap);
  ASSERT_EQ(SpriteResourceTable_GetCount(&table), 2);
  EXPECT_EQ(SpriteResourceTable_GetEntryID(&table, 1), 41);
  EXPECT_TRUE(SpriteResourceTable_IsVARCEntryCompressed(&table, 1));
  EXPECT_EQ(SpriteResourceTable_GetEntryVRAMType(&table, 1), 2u);
  EXPECT_EQ(SpriteResourceTable_GetPaletteIndex(&table, 1), 3u);
  SpriteResourceTable_Clear(&table);

  // No terminator, and a half entry at the end: only whole entries count.
  Bytes cut = romfix::FSpriteResourceTable(0, {{kSprArchive, kSprChar, 0, 5, 1, 0}}, false);
  // The ten added bytes are zero and do not look like a terminator. The count has to come from
  // rounding the size down to whole entries; rounding up would give 2 and read past the end of the
  // buffer.
  cut.resize(cut.size() + 10, 0);
  SpriteResourceTable_LoadFromBinaryWithSize(cut.data(), (u32)cut.size(), &table, kSprHeap);
  EXPECT_EQ(table.count, 1);
  SpriteResourceTable_Clear(&table);
  // Two bytes are too few for even one entry. The size must be checked before anything is
  // subtracted from it, or an unsigned result would wrap to a huge count.
  SpriteResourceTable_LoadFromBinaryWithSize(cut.data(), 2, &table, kSprHeap);
  EXPECT_EQ(table.count, 0);
}

TEST_F(SpriteLayer, CollectionsKeepIdsUniqueAndRefuseBadMembers) {
  // Room for two resources: the refused adds below must not use up a place, or the add of id 13
  // would fail.
  SpriteResourceCollection *c = SpriteResourceCollection_New(2, SPRITE_RESOURCE_CHAR, kSprHeap);
  ASSERT_NE(c, nullptr);
  SpriteResource *r = SpriteResourceCollection_AddTiles(c, kSprArchive, kSprChar, FALSE, 10, 1, kSprHeap);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(SpriteResource_GetID(r), 10);
  EXPECT_EQ(SpriteResource_GetVRAMType(r), 1u);
  EXPECT_EQ(SpriteResource_GetPaletteIndex(r), 0u);  // not a palette
  ASSERT_NE(SpriteResource_GetTileData(r), nullptr);
  EXPECT_EQ(SpriteResource_GetTileData(r)->szByte, 32u);
  EXPECT_EQ(SpriteResourceCollection_Find(c, 10), r);

  // A member that isn't a character file adds nothing and says which it was.
  testing::internal::CaptureStderr();
  // Two different failures are tried: a member that exists but holds noise, and member 99 of an
  // archive with only seven. Both answer null and report to stderr, which is captured so that the
  // text can be checked.
  EXPECT_EQ(SpriteResourceCollection_AddTiles(c, kSprArchive, kSprNoise, FALSE, 11, 1, kSprHeap), nullptr);
  EXPECT_EQ(SpriteResourceCollection_AddTiles(c, kSprArchive, 99, FALSE, 12, 1, kSprHeap), nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("archive 121 member 4"), std::string::npos) << err;
  EXPECT_NE(err.find("archive 121 member 99"), std::string::npos) << err;
  // A refused add leaves the collection as it was: only id 10 counts, and id 11 can still be used.
  EXPECT_EQ(c->count, 1);
  EXPECT_TRUE(SpriteResourceCollection_IsIDUnused(c, 11));

  // Full: the third add answers none.
  ASSERT_NE(SpriteResourceCollection_AddTiles(c, kSprArchive, kSprChar, FALSE, 13, 1, kSprHeap), nullptr);
  EXPECT_EQ(SpriteResourceCollection_AddTiles(c, kSprArchive, kSprChar, FALSE, 14, 1, kSprHeap), nullptr);
  // Removing frees the id for another add.
  SpriteResourceCollection_Remove(c, r);
  // Removing one resource must leave the other reachable by its id. From here on r no longer
  // points to a resource in the collection.
  EXPECT_EQ(SpriteResourceCollection_Find(c, 13)->type, SPRITE_RESOURCE_CHAR);
  EXPECT_TRUE(SpriteResourceCollection_IsIDUnused(c, 10));
  EXPECT_NE(SpriteResourceCollection_AddTiles(c, kSprArchive, kSprChar, FALSE, 10, 1, kSprHeap), nullptr);
  SpriteResourceCollection_Delete(c);
}

TEST_F(SpriteLayer, ExtendFillsTheCollectionAndOnlyAsMuchOfTheListAsFits) {
  // All three rows load the same member under different ids, so only the ids tell which resource
  // reached the list.
  const Bytes file =
      romfix::FSpriteResourceTable(2, {{kSprArchive, kSprCell, 0, 1, 0, 0},
                                       {kSprArchive, kSprCell, 0, 2, 0, 0},
                                       {kSprArchive, kSprCell, 0, 3, 0, 0}});
  SpriteResourceTable table{};
  SpriteResourceTable_LoadFromBinaryWithSize(file.data(), (u32)file.size(), &table, kSprHeap);
  SpriteResourceCollection *c = SpriteResourceCollection_New(3, SPRITE_RESOURCE_CELL, kSprHeap);
  SpriteResourceList *list = SpriteResourceList_New(2, kSprHeap);
  // The answer counts what was added to the collection, not to the list. With room for two, the
  // list takes ids 1 and 2, while id 3 is loaded all the same and is found only through the
  // collection.
  EXPECT_EQ(SpriteResourceCollection_Extend(c, &table, list, kSprHeap), 3);
  EXPECT_EQ(c->count, 3);
  ASSERT_EQ(list->count, 2);
  EXPECT_EQ(SpriteResource_GetID(list->resources[1]), 2);
  EXPECT_NE(SpriteResource_GetSpriteData(SpriteResourceCollection_Find(c, 3)), nullptr);
  // The list refers to resources that the collection also holds, so it is deleted first, while
  // they still exist.
  SpriteResourceList_Delete(list);
  SpriteResourceCollection_Delete(c);
  SpriteResourceTable_Clear(&table);
}

// ---------------------------------------------------------------- OAM and the copy queue

TEST_F(SpriteLayer, RenderOamKeepsTheFirstMainEntriesOut) {
  // The OAM manager module has to be set up before RenderOam_Init creates the managers for the two
  // screens.
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, 128, 0, 32, 0, 128, 0, 32, kSprHeap);
  const G2dOamManager *main = RenderOam_GetScreenOam(0);
  const G2dOamManager *sub = RenderOam_GetScreenOam(1);
  ASSERT_NE(main, nullptr);
  // The call asked for entries from 0, yet the main screen's begin at 4. One affine set is spread
  // over four OAM entries, so holding back entries 0 to 3 also holds back affine set 0, and the
  // affine range begins at 1. The sub screen keeps the full range.
  EXPECT_EQ(main->managedAttrArea.fromIdx, 4);
  EXPECT_EQ(main->managedAttrArea.toIdx, 127);
  EXPECT_EQ(main->managedAffineArea.fromIdx, 1);
  EXPECT_EQ(main->managedAffineArea.toIdx, 31);
  EXPECT_EQ(sub->managedAttrArea.fromIdx, 0);
  RenderOam_Free();
  EXPECT_EQ(RenderOam_GetScreenOam(0), nullptr);
}

TEST_F(SpriteLayer, TheCopyQueueTakesOneLessThanItsCapacityPerFrame) {
  VramTransfer_New(32, kSprHeap);
  // A request keeps the address and the bytes are read only when the queue is processed, so a
  // source has to stay alive and unchanged until then.
  static u8 src[4] = {1, 2, 3, 4};
  int accepted = 0;
  // The offsets run from 0 to 62 in steps of two, so no copy overlaps another and byte 0 is
  // written by the first request alone. The last of the 32 requests is the one refused.
  for (int i = 0; i < 32; i++) accepted += VramTransfer_Request(14, (u32)(2 * i) % 500, src, 2) ? 1 : 0;
  EXPECT_EQ(accepted, 31);
  VramTransfer_Process();
  EXPECT_EQ(s_HW_OBJ_PLTT[0], 1);
  EXPECT_TRUE(VramTransfer_Request(14, 0, src, 2));  // the count starts again
  VramTransfer_Free();
}

// ---------------------------------------------------------------- the sprite system

class SpriteSystemCase : public SpriteLayer {
 protected:
  void SetUp() override {
    SpriteLayer::SetUp();
    // A failed ASSERT in the base only leaves the base's own SetUp, so without this check the
    // system would be built with no archive to read.
    if (HasFatalFailure()) return;
    VramTransfer_New(32, kSprHeap);
    system_ = SpriteSystem_Alloc(kSprHeap);
    ASSERT_NE(system_, nullptr);
    const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
    // The two 0x4000 values are the sizes of the block areas of the main and sub screens. The
    // drawing test relies on the first to work out where its tiles go.
    const CharTransferTemplateWithModes chars{8, 0x4000, 0x4000, 0x200010, 0x200010};
    ASSERT_TRUE(SpriteSystem_Init(system_, &oam, &chars, 8));
    manager_ = SpriteManager_New(system_);
    ASSERT_TRUE(SpriteSystem_InitSprites(system_, manager_, 8));
    // The capacities follow the order of the resource kinds: character, palette, cell, animation
    // and the two multi-cell kinds. Palettes get two places so that a second request can fail for
    // want of slots rather than want of room in the collection.
    const SpriteResourceCapacities caps{{1, 2, 1, 1, 0, 0}};
    ASSERT_TRUE(SpriteSystem_InitManagerWithCapacities(system_, manager_, &caps));
  }
  // SetUp may have stopped early, so both pointers are tested. The manager goes before its system,
  // and the copy queue outlives both because unloading a resource drops the copies of it that
  // still wait there.
  void TearDown() override {
    if (manager_) SpriteSystem_FreeResourcesAndManager(system_, manager_);
    if (system_) SpriteSystem_Free(system_);
    VramTransfer_Free();
    SpriteLayer::TearDown();
  }
  // Each kind is loaded under id 1, the id that Template names. A failed ASSERT leaves only this
  // function, so the calling test would carry on.
  void LoadAll(u32 vramType) {
    // The kit's character file carries no mapping: the hardware's is used.
    ASSERT_TRUE(SpriteSystem_LoadCharResObjAtEndWithHardwareMappingType(system_, manager_, kSprArchive, kSprChar,
                                                                         FALSE, vramType, 1));
    // The palette loader answers a number, 0 here and -1 when refused, so its result cannot be
    // tested as true or false like the others.
    ASSERT_EQ(SpriteSystem_LoadPlttResObj(system_, manager_, kSprArchive, kSprPltt, FALSE, 1, vramType, 1), 0);
    ASSERT_TRUE(SpriteSystem_LoadCellResObj(system_, manager_, kSprArchive, kSprCell, FALSE, 1));
    ASSERT_TRUE(SpriteSystem_LoadAnimResObj(system_, manager_, kSprArchive, kSprAnim, FALSE, 1));
  }
  // The first four ids match what LoadAll loads, and the two -1 values mean no multi-cell banks.
  // The 2 that follows is the background priority, which the drawing test reads back from the OAM.
  SpriteTemplate Template(s16 x, s16 y, s32 vramType) {
    return SpriteTemplate{x, y, 0, 0, 0, 0, vramType, {1, 1, 1, 1, -1, -1}, 2, 0};
  }
  SpriteSystem *system_ = nullptr;
  SpriteManager *manager_ = nullptr;
};

TEST_F(SpriteSystemCase, ManagersHaveFourCollectionsUnlessBothMultiCellKindsAreAsked) {
  const struct {
    SpriteResourceCapacities caps;
    // One multi-cell kind alone still gives four collections, and only asking for both gives six.
    // That makes the middle case the one that separates "either" from "both".
    s32 collections;
  } cases[] = {{{{1, 1, 1, 1, 0, 0}}, 4}, {{{1, 1, 1, 1, 1, 0}}, 4}, {{{1, 1, 1, 1, 1, 1}}, 6}};
  for (const auto &c : cases) {
    SpriteManager *m = SpriteManager_New(system_);
    ASSERT_TRUE(SpriteSystem_InitManagerWithCapacities(system_, m, &c.caps));
    EXPECT_EQ(m->numCollections, c.collections);
    EXPECT_EQ(m->lists[4] != nullptr, c.collections == 6);
    SpriteSystem_FreeResourcesAndManager(system_, m);
  }
  // The three managers made in the loop are gone from the system's count, and the fixture's own is
  // the one left.
  EXPECT_EQ(system_->numManagers, 1u);
}

TEST_F(SpriteSystemCase, ASecondLoadOfAnIdLoadsNothing) {
  LoadAll(1);
  EXPECT_FALSE(SpriteSystem_LoadCharResObj(system_, manager_, kSprArchive, kSprChar, FALSE, 1, 1));
  EXPECT_EQ(SpriteSystem_LoadPlttResObj(system_, manager_, kSprArchive, kSprPltt, FALSE, 1, 1, 1), -1);
  EXPECT_EQ(manager_->collections[SPRITE_RESOURCE_CHAR]->count, 1);
  EXPECT_EQ(manager_->lists[SPRITE_RESOURCE_PALETTE]->count, 1);
  // A broken member is refused: false, nothing kept.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SpriteSystem_LoadCellResObj(system_, manager_, kSprArchive, kSprNoise, FALSE, 2));
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(SpriteManager_UnloadCharObjById(manager_, 9));
  EXPECT_TRUE(SpriteManager_UnloadCharObjById(manager_, 1));
  // Unloading ends the character's transfer task as well as removing the resource. If the task
  // stayed, the load below would find id 1 still in use.
  EXPECT_FALSE(CharTransfer_HasTask(1));
  EXPECT_TRUE(SpriteSystem_LoadCharResObj(system_, manager_, kSprArchive, kSprChar, FALSE, 1, 1));
}

// A replace frees the member it replaces while its copy may still wait for
// the vertical blank: that copy goes with it.
TEST_F(SpriteSystemCase, ACopyWaitingForTheBlankGoesWithTheMemberItReads) {
  LoadAll(1);
  // The address is taken now because the proxy goes away with the unload further down, while the
  // VRAM at that address is still checked afterwards.
  const u32 at = QVS_G2dGetImageLocation(CharTransfer_GetImageProxy(1), G2D_VRAM_TYPE_2DMAIN);
  // No queue has been processed yet, so a first load writes to video memory at once. Only a
  // replace waits for the blank.
  ASSERT_EQ(s_HW_OBJ_VRAM[at], 0x11);
  // Byte 1 is the high byte of colour 0: 0x04 from 0x0400 here, and 0x7C from 0x7C1F after the
  // replace.
  ASSERT_EQ(s_HW_OBJ_PLTT[1], 0x04);
  // Two replaces before one blank: the second's data arrives.
  SpriteSystem_ReplaceCharResObj(system_, manager_, kSprArchive, kSprChar, FALSE, 1);
  SpriteSystem_ReplaceCharResObj(system_, manager_, kSprArchive, kSprOtherChar, FALSE, 1);
  SpriteSystem_ReplacePlttResObj(system_, manager_, kSprArchive, kSprPltt, FALSE, 1);
  SpriteSystem_ReplacePlttResObj(system_, manager_, kSprArchive, kSprOtherPltt, FALSE, 1);
  VramTransfer_Process();
  EXPECT_EQ(s_HW_OBJ_VRAM[at], 0xAB);
  EXPECT_EQ(s_HW_OBJ_PLTT[1], 0x7C);
  // Replaced, then unloaded before the blank: nothing is copied from the
  // freed member.
  SpriteSystem_ReplaceCharResObj(system_, manager_, kSprArchive, kSprChar, FALSE, 1);
  SpriteSystem_ReplacePlttResObj(system_, manager_, kSprArchive, kSprPltt, FALSE, 1);
  ASSERT_TRUE(SpriteManager_UnloadCharObjById(manager_, 1));
  ASSERT_TRUE(SpriteManager_UnloadPlttObjById(manager_, 1));
  VramTransfer_Process();
  // Had the waiting copies still run, 0x11 and 0x04 would be back in place of these values.
  EXPECT_EQ(s_HW_OBJ_VRAM[at], 0xAB);
  EXPECT_EQ(s_HW_OBJ_PLTT[1], 0x7C);
  // Only the copies reading the freed range go; the others keep their order.
  static u8 kept[2] = {5, 6}, freed[4] = {9, 9, 9, 9};
  // Cleared first, so a 9 found here would prove that the dropped copy ran after all.
  s_HW_OBJ_PLTT[66] = 0;
  ASSERT_TRUE(VramTransfer_Request(14, 64, kept, 2));
  // The source begins two bytes into the freed range, so comparing it with the start address alone
  // would miss this copy.
  ASSERT_TRUE(VramTransfer_Request(14, 66, freed + 2, 2));
  // This overwrites the first byte of the earlier copy to the same place. In order, byte 64 ends
  // as 6; if the drop had swapped the two that remain, it would end as 5.
  ASSERT_TRUE(VramTransfer_Request(14, 64, kept + 1, 1));
  VramTransfer_DropCopiesFrom(freed, sizeof freed);
  VramTransfer_Process();
  EXPECT_EQ(s_HW_OBJ_PLTT[64], 6);
  EXPECT_EQ(s_HW_OBJ_PLTT[66], 0);
}

TEST_F(SpriteSystemCase, APaletteReplacedByFewerColoursFillsOnlyItsFirstSlots) {
  // The 32-colour palette is loaded with a count of two, so it fills slots 0 and 1 before the
  // 16-colour one replaces it.
  ASSERT_EQ(SpriteSystem_LoadPlttResObj(system_, manager_, kSprArchive, kSprOtherPltt, FALSE, 2, 1, 1), 0);
  SpriteSystem_ReplacePlttResObj(system_, manager_, kSprArchive, kSprPltt, FALSE, 1);
  VramTransfer_Process();
  u16 colours[2];
  // Colour 15 starts at byte 30, so these four bytes span the border between the slots. The copy
  // must be sized by the new palette: using the old size would read 16 colours past the end of the
  // new data.
  std::memcpy(colours, s_HW_OBJ_PLTT + 30, sizeof colours);  // the last of slot 0, the first of slot 1
  EXPECT_EQ(colours[0], 0x40F);
  EXPECT_EQ(colours[1], 0x7C1F);
}

TEST_F(SpriteLayer, AnIdAddedTwiceIsKeptAndFindAnswersTheFirst) {
  SpriteResourceCollection *c = SpriteResourceCollection_New(3, SPRITE_RESOURCE_CELL, kSprHeap);
  SpriteResource *first = SpriteResourceCollection_Add(c, kSprArchive, kSprCell, FALSE, 5, SPRITE_RESOURCE_CELL, kSprHeap);
  // Adding to a collection does not check the id. The sprite system's loaders do refuse a second
  // use, so code that adds directly has to ask SpriteResourceCollection_IsIDUnused itself if it
  // needs unique ids.
  SpriteResource *second = SpriteResourceCollection_Add(c, kSprArchive, kSprCell, FALSE, 5, SPRITE_RESOURCE_CELL, kSprHeap);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(c->count, 2);
  EXPECT_EQ(SpriteResourceCollection_Find(c, 5), first);
  SpriteResourceCollection_Remove(c, first);
  // The second resource was hidden behind the first and is found once that is removed.
  EXPECT_EQ(SpriteResourceCollection_Find(c, 5), second);
  SpriteResourceCollection_Delete(c);
}

TEST_F(SpriteSystemCase, AKindOfCapacityZeroLoadsNothingAndFreesCleanly) {
  SpriteManager *m = SpriteManager_New(system_);
  // The fourth capacity, for animations, is zero, so no list is made for that kind. Both the load
  // and the final free have to cope with the null list.
  const SpriteResourceCapacities caps{{1, 1, 1, 0, 0, 0}};
  ASSERT_TRUE(SpriteSystem_InitManagerWithCapacities(system_, m, &caps));
  EXPECT_EQ(m->lists[SPRITE_RESOURCE_ANIM], nullptr);
  EXPECT_FALSE(SpriteSystem_LoadAnimResObj(system_, m, kSprArchive, kSprAnim, FALSE, 1));
  SpriteSystem_FreeResourcesAndManager(system_, m);
}

TEST_F(SpriteSystemCase, APaletteThatFindsNoSlotsIsNotCopiedIntoTheBuffer) {
  PaletteData *data = PaletteData_New(kSprHeap);
  // This size is in bytes and the fill below counts colours: 512 bytes are 256 colours, or sixteen
  // palettes. The fill value 0x1111 appears in neither palette member, so it marks what was left
  // alone.
  PaletteData_AllocBuffer(data, PLTTBUF_MAIN_OBJ, 512, kSprHeap);
  PaletteData_FillBufferRange(data, PLTTBUF_MAIN_OBJ, PLTTBUF_UNFADED, 0x1111, 0, 256);
  // Fifteen palettes fit beside the first one taken; the sixteen-palette
  // request finds no room.
  ASSERT_EQ(SpriteSystem_LoadPaletteBuffer(data, PLTTBUF_MAIN_OBJ, system_, manager_, kSprArchive, kSprPltt, FALSE, 1,
                                           1, 3),
            0);
  EXPECT_EQ(PaletteData_GetUnfadedBuffer(data, PLTTBUF_MAIN_OBJ)[0], 0x400);
  EXPECT_EQ(SpriteSystem_LoadPaletteBuffer(data, PLTTBUF_MAIN_OBJ, system_, manager_, kSprArchive, kSprPltt, FALSE,
                                           16, 1, 4),
            -1);
  // Colour 16 is the first of slot 1, just past the palette that did load, and it still holds the
  // fill value.
  EXPECT_EQ(PaletteData_GetUnfadedBuffer(data, PLTTBUF_MAIN_OBJ)[16], 0x1111);
  PaletteData_Free(data);
}

TEST_F(SpriteSystemCase, ASubScreenSpriteSitsBelowTheMainScreenAndReadsBackInItsOwnPixels) {
  LoadAll(2);
  const SpriteTemplate t = Template(20, 10, 2);
  ManagedSprite *ms = SpriteSystem_NewSprite(system_, manager_, &t);
  ASSERT_NE(ms, nullptr);
  ASSERT_NE(ms->sprite, nullptr);
  // The sub screen's sprites sit 192 pixels lower, so 10 becomes 202, held in fixed point with 12
  // fraction bits. ManagedSprite_GetPositionXY takes the 192 off again.
  EXPECT_EQ(Sprite_GetPosition(ms->sprite)->y, 202 * 4096);
  s16 x, y;
  ManagedSprite_GetPositionXY(ms, &x, &y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 10);
  ManagedSprite_SetAffineScale(ms, 0.5f, 2.0f);
  // Scales use the same fixed point, where 4096 is one: 0.5 becomes 2048 and 2.0 becomes 8192.
  EXPECT_EQ(Sprite_GetAffineScale(ms->sprite)->x, 2048);
  EXPECT_EQ(Sprite_GetAffineScale(ms->sprite)->y, 8192);
  Sprite_DeleteAndFreeResources(ms);
}

TEST_F(SpriteSystemCase, ADrawnSpriteReachesTheHardwareOamWithItsPaletteAndTiles) {
  LoadAll(1);
  SpriteTemplate t = Template(20, 30, 1);
  t.plttIdx = 1;
  ManagedSprite *ms = SpriteSystem_NewSprite(system_, manager_, &t);
  ASSERT_NE(ms->sprite, nullptr);
  // The tiles went to the block area, the last 16 KB of the main screen's
  // 128 KB of object VRAM.
  const G2dImageProxy *image = CharTransfer_GetImageProxy(1);
  ASSERT_NE(image, nullptr);
  const u32 at = QVS_G2dGetImageLocation(image, G2D_VRAM_TYPE_2DMAIN);
  EXPECT_EQ(at, 0x20000u - 0x4000u);
  EXPECT_EQ(s_HW_OBJ_VRAM[at], 0x11);
  // The hardware OAM is wiped so that the values read below can only come from this draw.
  std::memset(s_HW_OAM, 0, sizeof s_HW_OAM);
  // Drawing only fills the managers' own OAM copy, and the transfer then moves it to the hardware.
  // In the other order the sprite would be missing from this frame.
  SpriteSystem_DrawSprites(manager_);
  SpriteSystem_TransferOam();
  u16 attr[3];
  // An OAM entry takes 8 bytes and the main screen's first four are held back, so the first sprite
  // is at byte 32.
  std::memcpy(attr, s_HW_OAM + 4 * 8, sizeof attr);  // the first managed entry
  EXPECT_EQ(attr[0] & 0xFF, 30);
  EXPECT_EQ(attr[1] & 0x1FF, 20);
  // The tiles are at 0x1C000, which divided by 128 gives name 0x380 and fits the ten bits of the
  // field.
  EXPECT_EQ(attr[2] & 0x3FF, at / 128);  // 128-byte character names
  EXPECT_EQ((attr[2] >> 10) & 3, 2);  // the template's background priority
  EXPECT_EQ(attr[2] >> 12, 1);       // placed at slot 0, plus the offset
  Sprite_DeleteAndFreeResources(ms);
}

TEST_F(SpriteSystemCase, ASpriteWhosePaletteIsMissingIsNotMade) {
  ASSERT_TRUE(SpriteSystem_LoadCharResObj(system_, manager_, kSprArchive, kSprChar, FALSE, 1, 1));
  ASSERT_TRUE(SpriteSystem_LoadCellResObj(system_, manager_, kSprArchive, kSprCell, FALSE, 1));
  ASSERT_TRUE(SpriteSystem_LoadAnimResObj(system_, manager_, kSprArchive, kSprAnim, FALSE, 1));
  const SpriteTemplate t = Template(0, 0, 1);
  ManagedSprite *ms = SpriteSystem_NewSprite(system_, manager_, &t);
  ASSERT_NE(ms, nullptr);
  // The wrapper is returned even when the sprite could not be made, so callers must test
  // ms->sprite as well as ms. The wrapper still has to be freed, and the delete call accepts it
  // without a sprite.
  EXPECT_EQ(ms->sprite, nullptr);
  Sprite_DeleteAndFreeResources(ms);
}

TEST_F(SpriteSystemCase, ResourceFilesBuildTablesCollectionsAndHeaders) {
  auto write = [](const char *path, const Bytes &b) { ASSERT_TRUE(romfix::WriteFile(path, b)); };
  write("chars.bin", romfix::FSpriteResourceTable(0, {{kSprArchive, kSprChar, 0, 7, 1, 0}}));
  write("pltt.bin", romfix::FSpriteResourceTable(1, {{kSprArchive, kSprPltt, 0, 7, 1, 1}}));
  write("cell.bin", romfix::FSpriteResourceTable(2, {{kSprArchive, kSprCell, 0, 7, 0, 0}}));
  write("anim.bin", romfix::FSpriteResourceTable(3, {{kSprArchive, kSprAnim, 0, 7, 0, 0}}));
  // The first six values are the ids to look up, with -1 for a kind that is not used, and the last
  // is the priority. The ids match those in the four tables above.
  write("head.bin", romfix::FSpriteResourceHeaders({{7, 7, 7, 7, -1, -1, 0, 1}}));
  SpriteManager *m = SpriteManager_New(system_);
  // The files are given in the order of the resource kinds, with null for the two multi-cell
  // kinds, and the header file comes last.
  const SpriteResourceDataPaths paths{{"chars.bin", "pltt.bin", "cell.bin", "anim.bin", nullptr, nullptr, "head.bin"}};
  ASSERT_TRUE(SpriteSystem_LoadResourceDataFromFilepaths(system_, m, &paths));
  // Here the resources are loaded before the sprites are set up, the reverse of the fixture's
  // order. Both orders have to work.
  ASSERT_TRUE(SpriteSystem_InitSprites(system_, m, 4));
  EXPECT_EQ(m->numCollections, 4);
  ASSERT_NE(m->resourceHeaderList, nullptr);
  ASSERT_EQ(m->resourceHeaderList->count, 1);
  const SpriteResourcesHeader &h = m->resourceHeaderList->headers[0];
  EXPECT_NE(h.imageProxy, nullptr);
  EXPECT_NE(h.paletteProxy, nullptr);
  EXPECT_NE(h.animBank, nullptr);
  EXPECT_EQ(h.multiCellBank, nullptr);
  EXPECT_EQ(h.priority, 1);
  const SpriteTemplateFromResourceHeader t{0, 5, 6, 0, 0, 0, 3, 1, {}};
  Sprite *s = SpriteSystem_NewSpriteFromResourceHeader(system_, m, &t);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Sprite_GetExplicitPalette(s), 3u);
  SpriteSystem_DestroySpriteManager(system_, m);
}

// A trainer's front picture lives in archive 60 at five members a class; the
// picture member is compressed.
TEST_F(SpriteSystemCase, ATrainerPictureLoadsUnderItsSlotsIdsAndAnimates) {
  constexpr u32 kClass = 3, kSlot = 2;
  Bytes tiles(32 * 4);
  // Each of the four tiles has its own value, 0x11 to 0x44, so the last one can be recognised
  // after unpacking.
  for (size_t i = 0; i < tiles.size(); i++) tiles[i] = (u8)(0x11 * (i / 32 + 1));
  const Bytes plain = romfix::G2dFile({romfix::G2dChar(2, 2, 3, tiles)});
  // Data that does not compress well can grow, so the buffer has room to spare and is then cut to
  // the length the compressor returns. A length of zero means failure, and the next check catches
  // it.
  Bytes packed(plain.size() * 2 + 16);
  packed.resize(MI_CompressLZImpl(plain.data(), (u32)plain.size(), packed.data(), 0));
  ASSERT_FALSE(packed.empty());
  while (packed.size() % 4) packed.push_back(0);
  std::vector<u16> colours(16, 0x7C00);
  // Class 3 starts at member 15, so the archive needs 20 members. The classes before it and the
  // fifth member of this one stay empty.
  std::vector<Bytes> members(5 * (kClass + 1));
  members[5 * kClass] = packed;
  members[5 * kClass + 1] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  members[5 * kClass + 2] = romfix::G2dFile({romfix::G2dCebk({romfix::G2dCell{0, {{0, 0, 0}}}})});
  romfix::G2dSequence seq;
  seq.frames = {{0, 4}};
  members[5 * kClass + 3] = romfix::G2dFile({romfix::G2dAbnk({seq})});
  std::filesystem::create_directories("a/0/6");
  ASSERT_TRUE(romfix::WriteFile("a/0/6/0", romfix::Varc(members)));
  PaletteData *palettes = PaletteData_New(kSprHeap);
  PaletteData_AllocBuffer(palettes, PLTTBUF_MAIN_OBJ, 0x200, kSprHeap);

  // Past the four battler slots nothing is loaded or made.
  EXPECT_EQ(SpriteSystem_NewManagedSpriteTrainer(system_, manager_, palettes, 0, 0, kClass, VOSKEL_SPRITE_FACE_FRONT,
                                                 TRAINER_SPRITE_SLOTS, kSprHeap),
            nullptr);
  EXPECT_EQ(SpriteManager_FindPlttResourceProxy(manager_, TRAINER_SPRITE_PLTT_ID + TRAINER_SPRITE_SLOTS), nullptr);

  ManagedSprite *ms = SpriteSystem_NewManagedSpriteTrainer(system_, manager_, palettes, 40, 50, kClass,
                                                           VOSKEL_SPRITE_FACE_FRONT, kSlot, kSprHeap);
  ASSERT_NE(ms, nullptr);
  ASSERT_NE(ms->sprite, nullptr);
  s16 x, y;
  ManagedSprite_GetPositionXY(ms, &x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(ManagedSprite_GetPriority(ms), 3u);  // the kit's priority of slot 2
  EXPECT_TRUE(ManagedSprite_IsAnimated(ms));
  EXPECT_NE(SpriteManager_FindPlttResourceProxy(manager_, TRAINER_SPRITE_PLTT_ID + kSlot), nullptr);
  // The picture came out of its compression whole.
  const G2dImageProxy *image = CharTransfer_GetImageProxy(TRAINER_SPRITE_CHAR_ID + kSlot);
  ASSERT_NE(image, nullptr);
  const u32 at = QVS_G2dGetImageLocation(image, G2D_VRAM_TYPE_2DMAIN);
  // Tile 3 starts 96 bytes in and is the last, so finding 0x44 there shows that the data was
  // unpacked to its end.
  EXPECT_EQ(s_HW_OBJ_VRAM[at + 3 * 32], 0x44);
  const u16 *buffer = PaletteData_GetUnfadedBuffer(palettes, PLTTBUF_MAIN_OBJ);
  const s32 slot = SpriteManager_FindPlttResourceOffset(manager_, TRAINER_SPRITE_PLTT_ID + kSlot, 1);
  ASSERT_GE(slot, 0);
  // The buffer mirrors palette memory with 16 colours to a slot, so the slot found for this id
  // gives the place to look.
  EXPECT_EQ(buffer[16 * slot + 1], 0x7C00);  // kept in the palette data for fades
  Sprite_DeleteAndFreeResources(ms);
  PaletteData_FreeBuffer(palettes, PLTTBUF_MAIN_OBJ);
  PaletteData_Free(palettes);
}

}  // namespace f_sprite_system_test
