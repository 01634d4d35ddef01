// The sprite system and its managers over the kit: a bulk load from the
// sprite list archive, single loads by id, and sprites from header
// templates on either screen.
#include "sprite_fixture.h"
#include "e/managed_sprite.h"
#include "e/sprite_system.h"
#include "e/vram_transfer.h"

using namespace QZ_NS;

namespace e_sprite_system_test {

const SpriteOamParam kOam = {0, 128, 0, 32, 0, 128, 0, 32};
const SpriteCharTransferParam kChars = {8, 0x2000, 0x2000, 0x10, 0x10};
// The two SPRITE_NO_MULTICELL entries stand for the multi-cell types. With them the bulk load
// builds four collections, and numTypes becomes 4.
const SpriteResourceFileIds kKitLists = {{0, 1, 2, 3, SPRITE_NO_MULTICELL, SPRITE_NO_MULTICELL, 4}};

// SetUp stops at an initialised system with an empty manager, and each test chooses a bulk load or
// fixed capacities. The archives are copied before anything reads them, and the manager is made
// before the system is initialised. Each test frees the system itself, because some check what
// freeing does.
class SpriteSystems : public etest::SpriteResources {
 protected:
  void SetUp() override {
    SpriteResources::SetUp();
    CopyDefaultAnim();
    CopySpriteListArchive();
    system_ = SpriteSystem_Alloc(kHeap);
    ASSERT_NE(system_, nullptr);
    manager_ = SpriteManager_New(system_);
    ASSERT_TRUE(SpriteSystem_Init(system_, &kOam, &kChars, 8));
    ASSERT_TRUE(SpriteSystem_InitSprites(system_, manager_, 8));
  }
  SpriteSystem *system_ = nullptr;
  SpriteManager *manager_ = nullptr;
};

TEST_F(SpriteSystems, ABulkLoadWithoutMultiCellsMakesFourCollectionsAndTheHeaders) {
  // Taken while the system is already allocated. After the test has freed the system too, more
  // must be free than now, hence the strict comparison at the end.
  const u32 freeBefore = HeapExp_FndGetTotalFreeSize(kHeap);
  ASSERT_TRUE(sub_0200D294(system_, manager_, &kKitLists));
  EXPECT_EQ(manager_->numTypes, 4);
  EXPECT_EQ(manager_->resMan[4], nullptr);
  // Counts are kept by type: one character resource at index 0 and two palettes at index 1.
  EXPECT_EQ(manager_->loadedCount[0], 1);
  EXPECT_EQ(manager_->loadedCount[1], 2);
  ASSERT_NE(manager_->headerList, nullptr);
  EXPECT_EQ(manager_->headerList->count, 3);
  // The two palettes lie one after the other, at slots 0 and 1. The palette indices checked below
  // build on these offsets.
  EXPECT_EQ(SpriteManager_FindPlttResourceOffset(manager_, ekit::kSpritePltt, G2D_VRAM_TYPE_2DMAIN), 0);
  EXPECT_EQ(SpriteManager_FindPlttResourceOffset(manager_, ekit::kSpritePltt2, G2D_VRAM_TYPE_2DMAIN), 1);

  SpriteHeaderTemplate t = {};
  // y is 0 on the sub screen, so the sprite's own y comes out as the screen height alone, 192 *
  // 4096 = 786432.
  t.headerIndex = 0, t.x = 16, t.y = 0, t.animSeq = 0, t.vramType = G2D_VRAM_TYPE_2DSUB, t.palMode = 1;
  Sprite *sub = SpriteSystem_CreateSpriteFromResourceHeader(system_, manager_, &t);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->matrix.y, 192 * 4096) << "the sub screen lies below the main one";
  EXPECT_EQ(sub->matrix.x, 16 * 4096);
  t.vramType = G2D_VRAM_TYPE_2DMAIN, t.palMode = 1;
  Sprite *kept = SpriteSystem_CreateSpriteFromResourceHeader(system_, manager_, &t);
  EXPECT_EQ(Sprite_GetPalIndex(kept), 0u) << "the header's palette";
  EXPECT_EQ(kept->overwrite & 0x02, 0);
  // Mode 0 takes palIndex as it stands: 5 replaces the header's palette whatever slot the resource
  // has. Bit 0x02 of overwrite records the replacement, and bit 0x10 stays clear.
  t.headerIndex = 1, t.palMode = 0, t.palIndex = 5;
  Sprite *over = SpriteSystem_CreateSpriteFromResourceHeader(system_, manager_, &t);
  EXPECT_EQ(Sprite_GetPalIndex(over), 5u);
  EXPECT_EQ(over->overwrite & 0x12, 0x02);
  // Mode 2 counts palIndex from the resource's own slot, so 1 + 1 gives 2, where mode 0 would have
  // given 1.
  t.palMode = 2, t.palIndex = 1;
  EXPECT_EQ(Sprite_GetPalIndex(SpriteSystem_CreateSpriteFromResourceHeader(system_, manager_, &t)), 2u)
      << "1 past the second resource's slot 1";
  // The list holds three headers, so 2 is the last valid index. 3 raises an assert and returns
  // null without making a sprite.
  t.headerIndex = 3;
  EXPECT_EQ(SpriteSystem_CreateSpriteFromResourceHeader(system_, manager_, &t), nullptr) << "past the headers";
  EXPECT_EQ(etest::gAsserts, 1u);

  SpriteSystem_DrawSprites(manager_);
  SpriteSystem_TransferOam();
  // The manager goes before the system. Freeing the system while a manager is alive raises an
  // assert, as the next test shows.
  SpriteSystem_DestroySpriteManager(system_, manager_);
  EXPECT_EQ(system_->numManagers, 0);
  SpriteSystem_Free(system_);
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_GT(HeapExp_FndGetTotalFreeSize(kHeap), freeBefore) << "everything the system held given back";
}

TEST_F(SpriteSystems, SingleLoadsRefuseATakenIdAndUnloadOnlyWhatTheyHold) {
  // Room for two resources of each of the first four types. The zeros leave the multi-cell types
  // out, so numTypes is 4 again.
  const s32 capacities[SPRITE_RES_TYPES] = {2, 2, 2, 2, 0, 0};
  ASSERT_TRUE(SpriteSystem_InitManagerWithCapacities(system_, manager_, capacities));
  EXPECT_EQ(manager_->numTypes, 4);
  EXPECT_TRUE(SpriteSystem_LoadCharResObj(system_, manager_, ekit::kGfxArchive, ekit::kGfxChars, FALSE,
                                          G2D_VRAM_TYPE_2DMAIN, 7));
  // Another file under the taken id 7 is turned down without an assert, so a caller learns of it
  // only from the return value.
  EXPECT_FALSE(SpriteSystem_LoadCharResObj(system_, manager_, ekit::kGfxArchive, ekit::kGfxChars256, FALSE,
                                           G2D_VRAM_TYPE_2DMAIN, 7));
  EXPECT_EQ(manager_->loaded[0]->count, 1) << "the first resource untouched";
  // A palette load returns the first slot it got, not a BOOL. Two slots from 0 put the next
  // palette at 2, and a taken id gives 0xFF. A result of 0 is therefore a success.
  EXPECT_EQ(SpriteSystem_LoadPlttResObj(system_, manager_, ekit::kGfxArchive, ekit::kGfxPalette, FALSE, 2,
                                        G2D_VRAM_TYPE_2DMAIN, 9),
            0);
  EXPECT_EQ(SpriteSystem_LoadPlttResObj(system_, manager_, ekit::kGfxArchive, ekit::kGfxPalette, FALSE, 1,
                                        G2D_VRAM_TYPE_2DMAIN, 10),
            2);
  EXPECT_EQ(SpriteSystem_LoadPlttResObj(system_, manager_, ekit::kGfxArchive, ekit::kGfxPalette, FALSE, 1,
                                        G2D_VRAM_TYPE_2DMAIN, 9),
            0xFF);
  EXPECT_TRUE(SpriteSystem_LoadCellResObj(system_, manager_, ekit::kGfxArchive, ekit::kGfxCells, FALSE, 3));
  EXPECT_TRUE(SpriteSystem_LoadAnimResObj(system_, manager_, ekit::kGfxArchive, ekit::kGfxAnims, FALSE, 4));
  EXPECT_FALSE(SpriteManager_UnloadPlttObjById(manager_, 11)) << "never loaded";
  EXPECT_TRUE(SpriteManager_UnloadPlttObjById(manager_, 9));
  EXPECT_EQ(SpriteManager_FindPlttResourceOffset(manager_, 9, G2D_VRAM_TYPE_2DMAIN), -1);
  // Unloading id 9 freed slots 0 and 1 and also its place among the two palettes the manager can
  // hold. Without that place id 12 would not fit beside id 10.
  EXPECT_EQ(SpriteSystem_LoadPlttResObj(system_, manager_, ekit::kGfxArchive, ekit::kGfxPalette, FALSE, 1,
                                        G2D_VRAM_TYPE_2DMAIN, 12),
            0)
      << "the freed slots again";
  EXPECT_TRUE(SpriteManager_UnloadCellObjById(manager_, 3));
  // The second unload of the same id finds nothing and returns false, so unloading twice does no
  // harm.
  EXPECT_FALSE(SpriteManager_UnloadCellObjById(manager_, 3));
  EXPECT_EQ(etest::gAsserts, 0u);

  SpriteSystem_Free(system_);
  EXPECT_EQ(etest::gAsserts, 1u) << "freed with a manager alive";
}

TEST_F(SpriteSystems, AnOpenArchiveReplacesALoadedResourceInVram) {
  ASSERT_TRUE(sub_0200D294(system_, manager_, &kKitLists));
  QJX2DGfxResObj *chars = SpriteResourceCollection_Find(manager_->resMan[0], ekit::kSpriteChars);
  // The location is noted before the exchange. Sprites already made refer to this place in VRAM,
  // so the new characters have to land exactly there.
  const u32 at = QVS_G2dGetImageLocation(SpriteTransfer_GetCharProxy(chars), G2D_VRAM_TYPE_2DMAIN);
  QJX_CreateVramTransferManager(4, kHeap);  // the screen's queue the new characters go through
  VARC *varc = VARC_New(ekit::kGfxArchive, kHeap);
  // The flag is TRUE because this file is the compressed one, and it must match how the member is
  // stored. The last argument is the id of the loaded resource to overwrite.
  sub_0200E2B8(system_, manager_, varc, ekit::kGfxCharsLz, TRUE, ekit::kSpriteChars);
  EXPECT_EQ(QVS_G2dGetImageLocation(SpriteTransfer_GetCharProxy(chars), G2D_VRAM_TYPE_2DMAIN), at) << "in place";
  EXPECT_EQ(QJX_GetNumPendingVramTransferTasks(), 1u) << "queued for the vertical blank";
  sub_0200E2EC(system_, manager_, varc, ekit::kGfxPalette, FALSE, ekit::kSpritePltt);
  EXPECT_EQ(etest::gAsserts, 0u);
  sub_0200E2EC(system_, manager_, varc, ekit::kGfxPalette, FALSE, 999);
  EXPECT_EQ(etest::gAsserts, 1u) << "no palette 999";
  VARC_Delete(varc);
  // The queue is never run here, so its transfers are still pending when it is destroyed.
  QJX_DestroyVramTransferManager();
  SpriteSystem_DestroySpriteManager(system_, manager_);
  SpriteSystem_Free(system_);
}

TEST_F(SpriteSystems, ManagedSpritesTakeTheirTemplatesPositionPaletteAndTransfer) {
  ASSERT_TRUE(sub_0200D294(system_, manager_, &kKitLists));
  SpriteTemplate t = {};
  t.x = 4, t.y = 10, t.vramType = G2D_VRAM_TYPE_2DSUB, t.plttIdx = SPRITE_TEMPLATE_NO_PALETTE, t.bgPriority = 2;
  // The ids stand in the order of the resource types. 7 and 8 name multi-cell resources although
  // the manager has no such collections, and the header must then carry a null bank.
  const s32 ids[SPRITE_RES_TYPES] = {ekit::kSpriteChars, ekit::kSpritePltt2, ekit::kSpriteCells, -1, 7, 8};
  std::memcpy(t.resIds, ids, sizeof ids);
  ManagedSprite *sub = SpriteSystem_NewSprite(system_, manager_, &t);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->sprite->matrix.y, (10 + 192) * 4096);
  s16 x = 0, y = 0;
  // Reading the position back takes the 192 off again, so a caller sees the template's y of 10 on
  // either screen.
  ManagedSprite_GetPositionXY(sub, &x, &y);
  EXPECT_EQ(y, 10);
  EXPECT_EQ(sub->header->multiCellBank, nullptr) << "no multi-cell data";
  EXPECT_EQ(ManagedSprite_GetPriority(sub), 2);
  EXPECT_EQ(sub->sprite->overwrite & 0x02, 0) << "the resources' palette";
  // The given offset takes the place of the usual 192 for the sub screen: 10 + 256 = 266 units,
  // not 458.
  ManagedSprite *shifted = SpriteSystem_NewSpriteWithYOffset(system_, manager_, &t, 256 * 4096);
  EXPECT_EQ(shifted->sprite->matrix.y, 10 * 4096 + 256 * 4096);
  // An index of 0 still counts as an override. It is added to the palette's slot, 1 + 0 = 1, so
  // only SPRITE_TEMPLATE_NO_PALETTE leaves the choice to the resources.
  t.plttIdx = 0, t.vramType = G2D_VRAM_TYPE_2DMAIN;
  ManagedSprite *own = SpriteSystem_NewSprite(system_, manager_, &t);
  EXPECT_EQ(Sprite_GetPalIndex(own->sprite), 1u) << "the override at the resources' own slot";
  EXPECT_EQ(own->sprite->overwrite & 0x02, 0x02);
  // -6144 is -1.5 units. Division gives -1, while a right shift by 12 would give -2.
  ManagedSprite_SetPositonFxXY(own, -6144, 0);
  ManagedSprite_GetPositionXY(own, &x, &y);
  EXPECT_EQ(x, -1) << "toward zero";
  // Scales are turned into fixed point with 4096 to the unit, sign included: -0.5 becomes -2048
  // and 2.0 becomes 8192.
  ManagedSprite_SetAffineScale(own, -0.5f, 2.0f);
  EXPECT_EQ(own->sprite->affineScale.x, -2048);
  EXPECT_EQ(own->sprite->affineScale.y, 8192);
  t.resIds[1] = 999;
  EXPECT_EQ(SpriteSystem_NewSprite(system_, manager_, &t), nullptr) << "no palette 999: no handle";
  EXPECT_EQ(etest::gAsserts, 2u) << "the header's missing palette, then the sprite";
  // A null handle reads as not drawn, so the result of a failed creation may be passed here.
  EXPECT_EQ(ManagedSprite_GetDrawFlag(nullptr), 0u);
  // Deleting a managed sprite gives back what was made for it alone. The characters belong to the
  // manager and are shared by the three sprites, so they stay until the manager goes.
  for (ManagedSprite *m : {sub, shifted, own}) Sprite_DeleteAndFreeResources(m);
  EXPECT_NE(SpriteTransfer_GetCharProxy(SpriteResourceCollection_Find(manager_->resMan[0], ekit::kSpriteChars)),
            nullptr)
      << "the shared characters stay";
  SpriteSystem_DestroySpriteManager(system_, manager_);
  SpriteSystem_Free(system_);
}

} // namespace e_sprite_system_test
