// The field's effect lists on the kit's continued field: effects tick by
// the game's frames until finished, a full list or a failing start leaves
// no task behind, and the render pass draws only the started ones.
#include <gtest/gtest.h>

#include <vector>

#include "e/field_anim_manager.h"
#include "e/field_system.h"
#include "e/main.h"
#include "continued_field.h"
#include "e_test.h"

using namespace QZ_NS;

namespace e_field_anim_manager_test {
// Counts the callbacks' calls and steers Init: initResult is what it returns, and
// renderDuringInit, if set, is a list it renders while its own effect is still starting.
struct Seen {
  u32 inits = 0, ticks = 0, renders = 0, exits = 0;
  BOOL initResult = TRUE;
  FieldAnimManagerList *renderDuringInit = nullptr;
};
Seen sSeen;
} // namespace e_field_anim_manager_test
using e_field_anim_manager_test::sSeen;

namespace {

// 64 bytes in all, the size passed in kOps for each effect's context.
struct Context {
  u32 word;
  u8 rest[60];
};

// Marks the context with the effect's user integer after checking that it was zero. A reused slot
// therefore holds a non-zero word from its last effect unless the start clears it.
BOOL Init(FieldAnimManager *slot, void *context) {
  sSeen.inits++;
  EXPECT_EQ(static_cast<Context *>(context)->word, 0u) << "cleared for the effect";
  static_cast<Context *>(context)->word = (u32)FieldAnimManager_GetUserInt(slot);
  if (sSeen.renderDuringInit) FieldAnimManagerList_RenderAll(sSeen.renderDuringInit);
  return sSeen.initResult;
}
void Tick(FieldAnimManager *, void *) { sSeen.ticks++; }
void Render(FieldAnimManager *, void *) { sSeen.renders++; }
void Exit(FieldAnimManager *, void *) { sSeen.exits++; }

// The order is context size, init, exit, tick, render; exit comes before tick.
constexpr FieldAnimOps kOps = {sizeof(Context), Init, Exit, Tick, Render};

class FieldAnimManagers : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    // The counters are global, so each test starts them from zero.
    sSeen = {};
    // Two slots only, so a third start meets a full list.
    list_ = FieldAnimManagerList_Create(HEAP_FIELD, 2);
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override {
    // The list lives in the field's heap, so it is freed before the base class takes the field
    // down.
    if (list_) FieldAnimManagerList_Free(list_);
    ContinuedOnMapA::TearDown();
  }
  FieldAnimManagerList *list_ = nullptr;
};

TEST_F(FieldAnimManagers, AnEffectTicksEachFrameUntilFinishedAndAFullListStartsNoMore) {
  const VEC_Vec at = {0x10000, 0, 0x20000};
  FieldAnimManager *a = FieldAnimManager_Start(list_, &kOps, &at, 7, &sSeen, 5);
  FieldAnimManager *b = FieldAnimManager_Start(list_, &kOps, nullptr, 8, nullptr, 5);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(FieldAnimManager_Start(list_, &kOps, nullptr, 9, nullptr, 5), nullptr) << "the list is full";
  // Still two: the refused start never reached its init.
  EXPECT_EQ(sSeen.inits, 2u);
  EXPECT_EQ(list_->count, 2u);
  EXPECT_EQ(static_cast<Context *>(FieldAnimManager_GetContext(a))->word, 7u);
  EXPECT_EQ(FieldAnimManager_GetUserData(a), &sSeen);
  VEC_Vec got;
  FieldAnimManager_GetPosition(a, &got);
  EXPECT_EQ(got.z, at.z);
  FieldAnimManager_GetPosition(b, &got);
  // An effect started with a null position reads back zero.
  EXPECT_EQ(got.x, 0);

  for (u32 i = 0; i < 3; i++) MainLoopPass();
  EXPECT_EQ(sSeen.ticks, 6u) << "both tick on each of three frames";
  FieldAnimManagerList_RenderAll(list_);
  EXPECT_EQ(sSeen.renders, 2u);

  FieldAnimManager_Finish(a);
  EXPECT_FALSE(FieldAnimManager_IsInUse(a));
  EXPECT_TRUE(FieldAnimManager_IsInUse(b));
  EXPECT_EQ(sSeen.exits, 1u);
  EXPECT_EQ(list_->count, 1u);
  for (u32 i = 0; i < 2; i++) MainLoopPass();
  // Six from before plus two frames of the one effect left.
  EXPECT_EQ(sSeen.ticks, 8u) << "only the running one ticks";
  FieldAnimManager_Finish(a);
  EXPECT_EQ(sSeen.exits, 1u) << "a free slot has nothing to finish";

  // The freed slot takes the next effect, its context cleared again.
  EXPECT_EQ(FieldAnimManager_Start(list_, &kOps, nullptr, 9, nullptr, 5), a);
  FieldAnimManagerList_FinishAll(list_);
  // One from the earlier finish and two from FinishAll, which ends both running effects.
  EXPECT_EQ(sSeen.exits, 3u);
  EXPECT_EQ(list_->count, 0u);
}

TEST_F(FieldAnimManagers, AFailingStartLeavesNoTaskAndItsSlotFree) {
  sSeen.initResult = FALSE;
  EXPECT_EQ(FieldAnimManager_Start(list_, &kOps, nullptr, 1, nullptr, 5), nullptr);
  EXPECT_FALSE(FieldAnimManager_IsInUse(&list_->slots[0]));
  EXPECT_EQ(list_->count, 0u);
  // A tick task left behind by the failed start would run in these passes and raise the tick
  // count.
  for (u32 i = 0; i < 3; i++) MainLoopPass();
  EXPECT_EQ(sSeen.ticks, 0u) << "its tick task is gone";
  sSeen.initResult = TRUE;
  EXPECT_EQ(FieldAnimManager_Start(list_, &kOps, nullptr, 1, nullptr, 5), &list_->slots[0]);
}

TEST_F(FieldAnimManagers, TheRenderPassSkipsAnEffectStillStarting) {
  FieldAnimManager *first = FieldAnimManager_Start(list_, &kOps, nullptr, 1, nullptr, 5);
  ASSERT_NE(first, nullptr);
  // Set only after the first effect has started, so the render pass runs from inside the second
  // one's init.
  sSeen.renderDuringInit = list_;
  ASSERT_NE(FieldAnimManager_Start(list_, &kOps, nullptr, 2, nullptr, 5), nullptr);
  // At that moment the second effect already has its slot but its init has not returned. Drawing
  // it too would make the count 2.
  EXPECT_EQ(sSeen.renders, 1u) << "only the first, already started";
}

} // namespace
