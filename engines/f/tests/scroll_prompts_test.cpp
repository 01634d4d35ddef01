// The list arrows: made from their archive on the caller's heap, placed
// at one column, shown or hidden one at a time, animated every frame even
// while hidden, and freed with everything they loaded.
#include "sprite_fixture.h"

#include <cstdio>

#include "f/char_transfer.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/scroll_prompts.h"
#include "f/sprite.h"
#include "f/sprite_system.h"

using namespace QZ_NS;

namespace f_scroll_prompts_test {

constexpr u32 kCallerHeap = 43;

class ScrollPromptsCase : public ftest::SpriteVramTest {
 protected:
  void SetUp() override {
    SpriteVramTest::SetUp();
    UseKitFile("a/0/8/5");
    ASSERT_TRUE(Heap_Create(0, HEAP_FIELD, 0x8000));
    ASSERT_TRUE(Heap_Create(0, kCallerHeap, 0x4000));
    system_ = SpriteSystem_Alloc(0);
    const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
    const CharTransferTemplateWithModes chars{8, 0x4000, 0x4000, 0x200010, 0x200010};
    ASSERT_TRUE(SpriteSystem_Init(system_, &oam, &chars, 8));
    fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    callerFree_ = HeapExp_FndGetTotalFreeSize(kCallerHeap);
  }
  void TearDown() override {
    if (system_) SpriteSystem_Free(system_);
    SpriteVramTest::TearDown();
  }
  static s32 Y(ManagedSprite *arrow) { return Sprite_GetPosition(arrow->sprite)->y >> 12; }
  static s32 X(ManagedSprite *arrow) { return Sprite_GetPosition(arrow->sprite)->x >> 12; }
  SpriteSystem *system_ = nullptr;
  u32 fieldFree_ = 0, callerFree_ = 0;
};

TEST_F(ScrollPromptsCase, ArrowsShowOneAtATimeAnimateWhileHiddenAndFreeTheirHeaps) {
  ScrollPrompts *p = ScrollPrompts_New(kCallerHeap);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->arrows[0], nullptr);
  ASSERT_NE(p->arrows[1], nullptr);
  EXPECT_EQ(ManagedSprite_GetActiveAnim(p->arrows[1]), 1u) << "as the templates make them";
  ScrollPrompts_SetPosition(p, 200, 10, 138);
  EXPECT_EQ(X(p->arrows[0]), 200);
  EXPECT_EQ(X(p->arrows[1]), 200);
  EXPECT_EQ(Y(p->arrows[0]), 10);
  EXPECT_EQ(Y(p->arrows[1]), 138);

  ScrollPrompts_SetDrawFlag(p, SCROLL_PROMPT_UP, FALSE);
  EXPECT_FALSE(ManagedSprite_GetDrawFlag(p->arrows[0]));
  EXPECT_TRUE(ManagedSprite_GetDrawFlag(p->arrows[1]));
  ScrollPrompts_SetDrawFlag(p, 2, FALSE);
  ScrollPrompts_SetDrawFlag(p, 255, FALSE);
  EXPECT_TRUE(ManagedSprite_GetDrawFlag(p->arrows[1])) << "arrow 2 and past are ignored";
  ScrollPrompts_SetDrawFlag(p, SCROLL_PROMPT_DOWN, FALSE);
  ScrollPrompts_SetDrawFlag(p, SCROLL_PROMPT_UP, TRUE);
  EXPECT_TRUE(ManagedSprite_GetDrawFlag(p->arrows[0]));
  ScrollPrompts_SetDrawFlag(p, SCROLL_PROMPT_UP, FALSE);

  // Two frames of two each: the hidden arrows still step on.
  for (u32 f = 0; f < 2; f++) ScrollPrompts_UpdateAnim(p);
  EXPECT_EQ(ManagedSprite_GetAnimationFrame(p->arrows[0]), 1);
  EXPECT_EQ(ManagedSprite_GetAnimationFrame(p->arrows[1]), 1);
  EXPECT_FALSE(ManagedSprite_GetDrawFlag(p->arrows[0]));

  ScrollPrompts_Free(p);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree_);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kCallerHeap), callerFree_);
}

// Without the arrows' archive nothing is drawn, and placing, showing,
// animating and freeing them still work and give the heaps back.
TEST_F(ScrollPromptsCase, WithoutTheArchiveTheArrowsAreInertAndFreedCleanly) {
  std::remove("a/0/8/5");
  ScrollPrompts *p = ScrollPrompts_New(kCallerHeap);
  ASSERT_NE(p, nullptr);
  ScrollPrompts_SetPosition(p, 200, 10, 138);
  ScrollPrompts_SetDrawFlag(p, SCROLL_PROMPT_UP, TRUE);
  ScrollPrompts_UpdateAnim(p);
  ScrollPrompts_Free(p);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree_);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kCallerHeap), callerFree_);
}

}  // namespace f_scroll_prompts_test
