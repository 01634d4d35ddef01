// The field's sprite manager over the kit: set up from the sprite list
// archive's description or empty and filled, its refusals of a taken id and
// a full list, sprites on either screen, and releases that give back
// everything it took.
#include "e/field_sprite_manager.h"

#include <cstddef>
#include <cstring>

#include "continued_field.h"
#include "sprite_fixture.h"
#include "e/voskel_pic_window.h"

using namespace QZ_NS;

namespace e_field_sprite_manager_test {

// The two SPRITE_NO_MULTICELL entries fill the multi-cell places, so a manager set up from this
// description keeps four kinds of resource and leaves managers[4] null.
const u16 kFourKinds[SPRITE_RES_TYPES + 1] = {0, 1, 2, 3, SPRITE_NO_MULTICELL, SPRITE_NO_MULTICELL, 4};

class FieldSprites : public etest::SpriteResources {
 protected:
  void SetUp() override {
    SpriteResources::SetUp();
    CopyDefaultAnim();
    CopySpriteListArchive();
    InitVramManagers();
    QVS_G2dInitOamManagerModule();
    OamManager_Create(0, 128, 0, 32, 0, 128, 0, 32, kHeap);
    std::memset(&m_, 0, sizeof m_);
    // Taken after the fixture's own set-up, so the closing comparisons in the tests measure only
    // what the sprite manager took and gave back.
    free_ = HeapExp_FndGetTotalFreeSize(kHeap);
  }
  void TearDown() override {
    OamManager_Free();
    SpriteResources::TearDown();
  }
  // resIds runs characters, palette, cells, animations, then the two multi-cell kinds. Animations
  // get -1, for none, and both multi-cell places share one id, so a test can name a multi-cell
  // resource the manager doesn't hold.
  SpriteTemplate Managed(s32 chars, s32 pltt, s32 multiCell) {
    SpriteTemplate t = {};
    t.x = 4, t.y = 10, t.vramType = G2D_VRAM_TYPE_2DMAIN;
    const s32 ids[SPRITE_RES_TYPES] = {chars, pltt, ekit::kSpriteCells, -1, multiCell, multiCell};
    std::memcpy(t.resIds, ids, sizeof ids);
    return t;
  }
  FieldSpriteManager m_;
  u32 free_ = 0;
};

TEST_F(FieldSprites, ADescriptionWithoutMultiCellsLoadsFourKindsAndPlacesSpritesOnEitherScreen) {
  FieldSpriteManager_InitWithResDat(&m_, kFourKinds, 8, kHeap);
  EXPECT_EQ(m_.kindCount, 4);
  EXPECT_EQ(m_.managers[4], nullptr);
  EXPECT_EQ(m_.objLists[0]->count, 1);
  EXPECT_EQ(m_.objLists[1]->count, 2);
  ASSERT_NE(m_.headerList, nullptr);
  EXPECT_EQ(m_.headerList->count, 3);

  FieldSpriteTemplate t = {};
  // Header 0 on the lower screen. Sprites of both screens share one coordinate space in fixed
  // point, 4096 to the pixel, with the lower screen 192 lines down, so y 8 becomes 200 * 4096.
  t.headerIndex = 0, t.x = 16, t.y = 8, t.display = G2D_VRAM_TYPE_2DSUB, t.keepPalette = 1;
  Sprite *lower = FieldSpriteManager_CreateSprite(&m_, &t);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower->matrix.y, (8 + 192) * 4096) << "the lower screen lies below the main one";
  EXPECT_EQ(lower->matrix.x, 16 * 4096);
  EXPECT_EQ(lower->affineScale.x, 4096) << "the ROM's scale";
  EXPECT_EQ(lower->overwrite & 0x02, 0) << "the header's palette";
  // The same template, now with a palette of its own. With keepPalette 0 the palette number is
  // added to the slot the header's palette was loaded at: 1 + 1 = 2.
  t.display = G2D_VRAM_TYPE_2DMAIN, t.keepPalette = 0, t.headerIndex = 1, t.palette = 1;
  Sprite *upper = FieldSpriteManager_CreateSprite(&m_, &t);
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->matrix.y, 8 * 4096);
  EXPECT_EQ(Sprite_GetPalIndex(upper), 2u) << "1 past the second palette's own slot";
  t.headerIndex = 3;
  EXPECT_EQ(FieldSpriteManager_CreateSprite(&m_, &t), nullptr) << "past the headers";
  EXPECT_EQ(etest::gAsserts, 1u);

  // Multi-cell id 7 is in no list, yet the assert count stays at 1: a four-kind manager drops the
  // id without a failed search.
  SpriteTemplate mt = Managed(ekit::kSpriteChars, ekit::kSpritePltt, 7);
  ManagedSprite *managed = FieldSpriteManager_CreateManagedSprite(&m_, &mt);
  ASSERT_NE(managed, nullptr);
  EXPECT_EQ(managed->header->multiCellBank, nullptr) << "four kinds: never multi-cells";
  EXPECT_EQ(etest::gAsserts, 1u);
  // Only the managed sprite is deleted by hand; lower and upper are left for the release to take,
  // and the free-size check proves that it does.
  Sprite_DeleteAndFreeResources(managed);

  FieldSpriteManager_ReleaseWithResDat(&m_);
  EXPECT_EQ(m_.spriteList, nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free_) << "everything the manager held given back";
}

TEST_F(FieldSprites, AnEmptyManagerRefusesATakenIdAndAFullListAndKeepsWhatItHolds) {
  // Capacities in resIds order. Two palettes fit but one of every other kind, so a second cell or
  // animation resource finds its list full.
  const u8 counts[SPRITE_RES_TYPES] = {1, 2, 1, 1, 1, 1};
  FieldSpriteManager_InitEmptyResLists(&m_, counts, 4, kHeap);
  EXPECT_EQ(m_.kindCount, 6);
  EXPECT_TRUE(FieldSpriteManager_AddCharRes(&m_, ekit::kGfxArchive, ekit::kGfxChars, FALSE, G2D_VRAM_TYPE_2DMAIN,
                                            ekit::kSpriteChars));
  // A palette add returns its first slot, not a success flag, so 0 is a success here. This one
  // asks for two slots, which puts the next resource at slot 2.
  EXPECT_EQ(FieldSpriteManager_AddPlttRes(&m_, ekit::kGfxArchive, ekit::kGfxPalette, FALSE, 2, G2D_VRAM_TYPE_2DMAIN,
                                          ekit::kSpritePltt),
            0);
  EXPECT_EQ(FieldSpriteManager_AddPlttRes(&m_, ekit::kGfxArchive, ekit::kGfxPalette, FALSE, 1, G2D_VRAM_TYPE_2DMAIN,
                                          ekit::kSpritePltt2),
            2)
      << "the slot after the first resource's two";
  EXPECT_TRUE(FieldSpriteManager_AddCellRes(&m_, ekit::kGfxArchive, ekit::kGfxCells, FALSE, ekit::kSpriteCells));
  EXPECT_TRUE(FieldSpriteManager_AddAnimRes(&m_, ekit::kGfxArchive, ekit::kGfxAnims, FALSE, ekit::kSpriteAnims));
  EXPECT_EQ(etest::gAsserts, 0u);

  struct Refusal {
    const char *what;
    BOOL (*add)(FieldSpriteManager *);
  };
  const Refusal refusals[] = {
      {"a taken character id",
       [](FieldSpriteManager *m) {
         return FieldSpriteManager_AddCharRes(m, ekit::kGfxArchive, ekit::kGfxChars256, FALSE, G2D_VRAM_TYPE_2DMAIN,
                                              ekit::kSpriteChars);
       }},
      {"a taken palette id",
       [](FieldSpriteManager *m) -> BOOL {
         // Slot 0 is valid, so failure is told by FIELD_SPRITE_NO_PALETTE_SLOT. The return type is
         // spelled out because the comparison yields bool, and a lambda returning bool doesn't
         // convert to a pointer to a function returning BOOL.
         return FieldSpriteManager_AddPlttRes(m, ekit::kGfxArchive, ekit::kGfxPalette, FALSE, 1, G2D_VRAM_TYPE_2DMAIN,
                                              ekit::kSpritePltt) != FIELD_SPRITE_NO_PALETTE_SLOT;
       }},
      {"a taken cell id",
       [](FieldSpriteManager *m) {
         return FieldSpriteManager_AddCellRes(m, ekit::kGfxArchive, ekit::kGfxCells, FALSE, ekit::kSpriteCells);
       }},
      {"a full cell list",
       [](FieldSpriteManager *m) {
         // An id not in use, so only the list's capacity of one can turn it away.
         return FieldSpriteManager_AddCellRes(m, ekit::kGfxArchive, ekit::kGfxCells, FALSE, ekit::kSpriteCells + 1);
       }},
      {"a full animation list",
       [](FieldSpriteManager *m) {
         return FieldSpriteManager_AddAnimRes(m, ekit::kGfxArchive, ekit::kGfxAnims, FALSE, ekit::kSpriteAnims + 1);
       }},
  };
  for (const Refusal &r : refusals) {
    SCOPED_TRACE(r.what);
    const u32 before = etest::gAsserts;
    EXPECT_FALSE(r.add(&m_));
    EXPECT_GT(etest::gAsserts, before) << "a failed check";
  }
  const u32 asserts = etest::gAsserts;
  EXPECT_EQ(m_.objLists[0]->count, 1) << "the first characters untouched";
  EXPECT_EQ(m_.objLists[2]->count, 1);
  // The managers hold loaded resources and objLists the entries made from them. A resource turned
  // away by a full list must leave its manager again, or it would stay loaded with no entry.
  EXPECT_EQ(SpriteResourceCollection_Find(m_.managers[2], ekit::kSpriteCells + 1), nullptr)
      << "nothing kept of a resource no list took";

  // Six kinds: a multi-cell id the manager doesn't hold is left out, not
  // looked for.
  SpriteTemplate t = Managed(ekit::kSpriteChars, ekit::kSpritePltt2, 7);
  t.x = 20, t.y = 30, t.vramType = G2D_VRAM_TYPE_2DSUB, t.plttIdx = 1;
  ManagedSprite *managed = FieldSpriteManager_CreateManagedSprite(&m_, &t);
  ASSERT_NE(managed, nullptr);
  EXPECT_EQ(etest::gAsserts, asserts);
  EXPECT_EQ(managed->header->multiCellBank, nullptr);
  EXPECT_EQ(managed->sprite->matrix.y, (30 + 192) * 4096);
  Sprite_DeleteAndFreeResources(managed);
  t.vramType = G2D_VRAM_TYPE_2DMAIN;
  managed = FieldSpriteManager_CreateManagedSprite(&m_, &t);
  ASSERT_NE(managed, nullptr);
  EXPECT_EQ(managed->sprite->matrix.y, 30 * 4096);
  EXPECT_EQ(Sprite_GetPalIndex(managed->sprite), 3u) << "its own slot 2 and the offset";
  Sprite_DeleteAndFreeResources(managed);
  // Unlike a missing multi-cell, a missing palette makes the whole creation fail. The free-size
  // check after the release also shows that the failed attempt kept no memory.
  t.resIds[1] = 999;
  EXPECT_EQ(FieldSpriteManager_CreateManagedSprite(&m_, &t), nullptr) << "no palette 999: nothing handed out";

  FieldSpriteManager_ReleaseWithoutResDat(&m_);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free_) << "everything the manager held given back";
}

TEST_F(FieldSprites, AFullObjectListTakesNoMore) {
  QJX2DGfxResObjList *list = Create2DGfxResObjList(2, kHeap);
  // The list stores pointers to these and doesn't own them, so they may live on the stack.
  QJX2DGfxResObj objs[3] = {};
  EXPECT_TRUE(TryAddSpriteResourceToObjList(list, &objs[0]));
  EXPECT_TRUE(TryAddSpriteResourceToObjList(list, &objs[1]));
  EXPECT_FALSE(TryAddSpriteResourceToObjList(list, &objs[2]));
  EXPECT_EQ(list->count, 2);
  // A slot is freed by hand, with pointer and count changed together to keep them in step. The
  // next add then fills slot 0, ahead of objs[1], which still sits in slot 1.
  list->items[0] = nullptr, list->count--;
  EXPECT_TRUE(TryAddSpriteResourceToObjList(list, &objs[2])) << "the first empty slot again";
  EXPECT_EQ(list->items[0], &objs[2]);
  Delete2DGfxResObjList(list);
}

// ---------------------------------------------------------------- on the field

// The picture window a field script opens over the continued map: its
// sprite made by the field's sprite manager from the frame archive's
// resources, played through its animation, and everything given back when
// it closes.
class PicWindowOnTheField : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    etest::CopyKitArchives({ekit::kFrameArchive, ekit::kSpeciesPictureArchive});
  }
  static constexpr u32 kFieldHeap = 11;
};

TEST_F(PicWindowOnTheField, ItsSpritePlaysItsAnimationAndTheCloseGivesEverythingBack) {
  const u32 free = HeapExp_FndGetTotalFreeSize(kFieldHeap);
  // The returned pointer is the window's own state byte, through which the test asks it to play
  // and to close.
  u8 *state = DrawVoskelPicFromSpecies(fs_->bgConfig, 3, 4, 3, 5, 100, 1, 0, kFieldHeap);
  ASSERT_NE(state, nullptr);
  // The state byte lies inside the CreaturePicWindow, so subtracting its offset gives the window
  // itself.
  auto *w = reinterpret_cast<CreaturePicWindow *>(state - offsetof(CreaturePicWindow, state));
  ASSERT_NE(w->sprite, nullptr) << "the manager made the picture's sprite";
  ASSERT_NE(w->sprite->sprite, nullptr);
  EXPECT_EQ(w->spriteManager.kindCount, 4);
  EXPECT_EQ(w->spriteManager.objLists[0]->count, 1);
  s16 x = 0, y = 0;
  ManagedSprite_GetPositionXY(w->sprite, &x, &y);
  EXPECT_EQ(x, (4 + 5) * 8);
  EXPECT_EQ(y, (3 + 5) * 8);
  MainLoopPass();
  *state = VOSKEL_PIC_PLAY;
  MainLoopPass();
  EXPECT_EQ(*state, VOSKEL_PIC_PLAYING);
  u32 passes = 0;
  // The cap of 30 turns an animation that never ends into a failed check instead of an endless
  // loop.
  for (; passes < 30 && *state == VOSKEL_PIC_PLAYING; passes++) MainLoopPass();
  EXPECT_EQ(*state, VOSKEL_PIC_SHOWN) << "the animation's sixth frame reached";
  EXPECT_GE(passes, 5u) << "not before the animation played";
  *state = VOSKEL_PIC_CLOSE;
  // The window closes within this pass and its memory returns to the heap, so state and w must not
  // be read afterwards.
  MainLoopPass();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kFieldHeap), free) << "the window and its sprite manager gave everything back";
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_field_sprite_manager_test
