// The treat sprites: palette slots taken in order and given back, the kind's
// colours sent into the slot's own palette, and sub-screen sprites placed
// below the main screen.
#include "sprite_fixture.h"

#include <cstring>

#include "gx/gx_hw.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/treat_sprites.h"

#include "fkit.h"

using namespace QZ_NS;

namespace ftest {
// Counts failed checks. SetUp zeroes it last but one, so a test's expected count covers only its
// own calls.
extern u32 gAsserts;
}

namespace f_treat_sprites_test {

constexpr u32 kTreatHeap = 0;

// Builds a sprite system and a transfer queue for each test on top of the base fixture's video
// memory, and takes them down in the reverse order, the base last.
class TreatSprites : public ftest::SpriteVramTest {
 protected:
  void SetUp() override {
    SpriteVramTest::SetUp();
    UseKitFile("a/0/8/8");
    system_ = SpriteSystem_Alloc(kTreatHeap);
    ASSERT_NE(system_, nullptr);
    const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
    const CharTransferTemplateWithModes chars{8, 0x4000, 0x4000, 0x200010, 0x200010};
    ASSERT_TRUE(SpriteSystem_Init(system_, &oam, &chars, 8));
    VramTransfer_New(8, kTreatHeap);
    // Cleared so that a colour read back later must have been written by the test itself.
    std::memset(s_HW_OBJ_PLTT, 0, GX_PLTT_SIZE);
    ftest::gAsserts = 0;
    // Measured after the sprite system and the queue have been made, so a later equal reading
    // means the test's manager and sprites gave back all they took.
    freeAtStart_ = HeapExp_FndGetTotalFreeSize(kTreatHeap);
  }
  void TearDown() override {
    VramTransfer_Free();
    if (system_) SpriteSystem_Free(system_);
    SpriteVramTest::TearDown();
  }
  // The first colour of a main-screen sprite palette.
  static u16 Colour(s32 palette) {
    // A palette is 16 colours of two bytes, hence the step of 32: palette 3 starts at byte 96.
    u16 c;
    std::memcpy(&c, s_HW_OBJ_PLTT + palette * 32, 2);
    return c;
  }
  SpriteSystem *system_ = nullptr;
  u32 freeAtStart_ = 0;
};

TEST_F(TreatSprites, TwoSlotsTakeTwoTreatsAndAFreedSlotIsTakenAgain) {
  SkaskandSpriteManager *m = SkaskandSpriteManager_New(kTreatHeap, 2, 2, 1, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(ftest::gAsserts, 0u);
  SkaskandSprite *a = SkaskandSprite_New(m, 3, 100, 90, 0, 0, 0, 0);
  SkaskandSprite *b = SkaskandSprite_New(m, 5, 120, 90, 0, 0, 0, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->paletteSlot, 0);
  EXPECT_EQ(b->paletteSlot, 1);
  EXPECT_EQ(ftest::gAsserts, 0u);
  // Both slots are held, so a third sprite is refused with null and exactly one failed check; the
  // count stays at 1 from here on.
  EXPECT_EQ(SkaskandSprite_New(m, 7, 0, 0, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(ftest::gAsserts, 1u);
  SkaskandSprite_Free(m, a);
  // Slot 1 is still held by b, so the new sprite can only get slot 0, and the slot's recorded kind
  // must change from 3 to 7.
  SkaskandSprite *c = SkaskandSprite_New(m, 7, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->paletteSlot, 0);
  EXPECT_EQ(m->slotStates[0].kind, 7);
  SkaskandSpriteManager_DrawSprites(m);
  SkaskandSprite_Free(m, b);
  SkaskandSprite_Free(m, c);
  SkaskandSpriteManager_Free(m);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kTreatHeap), freeAtStart_);
}

TEST_F(TreatSprites, EachSlotShowsItsKindAndReTintingChangesOnlyThatSlot) {
  SkaskandSpriteManager *m = SkaskandSpriteManager_New(kTreatHeap, 2, 2, 1, 1);
  SkaskandSprite *a = SkaskandSprite_New(m, 3, 100, 90, 0, 0, 0, 0);
  SkaskandSprite *b = SkaskandSprite_New(m, 5, 120, 90, 0, 0, 0, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The colours are read from palette memory only after the queued transfers have run, here and
  // again after the re-tint.
  VramTransfer_Process();
  // The palette number comes from the sprite, since it need not equal the manager's slot number.
  const s32 pa = (s32)Sprite_GetExplicitPalette(a->holder->sprite);
  const s32 pb = (s32)Sprite_GetExplicitPalette(b->holder->sprite);
  EXPECT_NE(pa, pb);
  EXPECT_EQ(Colour(pa), fkit::KitTreatSpriteColour(3));
  EXPECT_EQ(Colour(pb), fkit::KitTreatSpriteColour(5));
  SkaskandSprite_UpdateType(m, b, 8);
  VramTransfer_Process();
  EXPECT_EQ(Colour(pa), fkit::KitTreatSpriteColour(3));
  EXPECT_EQ(Colour(pb), fkit::KitTreatSpriteColour(8));
  EXPECT_EQ(ftest::gAsserts, 0u);
  SkaskandSprite_Free(m, a);
  SkaskandSprite_Free(m, b);
  SkaskandSpriteManager_Free(m);
}

TEST_F(TreatSprites, SubScreenSpritesSitBelowTheMainScreen) {
  const struct {
    u32 onSub;
    // Fixed point with 12 fraction bits, so 4096 is one pixel. Both rows ask for y 10; the
    // sub-screen one lands at 202, lower by the 192 lines of a screen.
    FX_fx32 y;
  } cases[] = {{0, 10 * 4096}, {1, 202 * 4096}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.onSub);
    SkaskandSpriteManager *m = SkaskandSpriteManager_New(kTreatHeap, 1, 1, k.onSub ? 2 : 1, 0);
    SkaskandSprite *s = SkaskandSprite_New(m, 2, 40, 10, 0, 0, 0, k.onSub);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->holder->sprite, nullptr);
    const VEC_Vec *p = Sprite_GetPosition(s->holder->sprite);
    EXPECT_EQ(p->x, 40 * 4096);
    EXPECT_EQ(p->y, k.y);
    SkaskandSprite_Free(m, s);
    SkaskandSpriteManager_Free(m);
  }
  // Checked once for both rows, as nothing resets the count between them.
  EXPECT_EQ(ftest::gAsserts, 0u);
}

} // namespace f_treat_sprites_test
