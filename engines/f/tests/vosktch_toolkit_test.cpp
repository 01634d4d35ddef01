// The watch's toolkits: touch buttons (press, release, slide, hold, repeat,
// reset, overlapping areas), the map positions from the kit's tables, the
// graphics jobs and their active list, and the sprite pool's order, hiding
// and OAM budget.
#include "f/vosktch.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "g2d/g2d_oam.h"
#include "gx/gx_g2.h"
#include "gx/gx_vram.h"

#include "f/heap.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/vosktch_graphics.h"
#include "fieldmap_fixture.h"
#include "vosktch_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_vosktch_toolkit_test {

class VosktchToolkit : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    mainTasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, mainTasks_.data());
    ftest::MakeWatchHeaps();
    if (HasFatalFailure()) return;
    free7_ = HeapExp_FndGetTotalFreeSize(VOSKTCH_SYSTEM_HEAP);
  }
  void TearDown() override {
    ftest::DropWatchHeaps();
    FieldMapModuleTest::TearDown();
  }
  static void Pen(bool held, bool pressed, u16 x = 0, u16 y = 0) {
    gSystem.touchHeld = held;
    gSystem.touchPressed = pressed;
    gSystem.touchX = x;
    gSystem.touchY = y;
  }
  bool Heap7Back() const { return HeapExp_FndGetTotalFreeSize(VOSKTCH_SYSTEM_HEAP) == free7_; }
  std::vector<u8> mainTasks_;
  u32 free7_ = 0;
};

// ---- buttons ----

struct Report {
  u32 button, event, change;
  bool operator==(const Report &) const = default;
};

void Record(u32 button, u32 event, u32 change, void *user) {
  ((std::vector<Report> *)user)->push_back({button, event, change});
}

// A frame of the pen: up, or down at (x, y), `fresh` when it began then.
struct PenFrame {
  bool down, fresh;
  u16 x, y;
};

TEST_F(VosktchToolkit, ButtonsReportOneEventAFrameForTheTouchThatBeganOnThem) {
  // Button 0 covers x 0-49, button 1 x 30-79 (overlapping 30-49), y 0-49.
  const TouchScreenHitTable hits[] = {{{0, 50, 0, 50}}, {{0, 50, 30, 80}}};
  const PenFrame up = {false, false, 0, 0}, in0 = {true, false, 10, 10}, tap0 = {true, true, 10, 10},
                 tapOverlap = {true, true, 40, 10}, overlap = {true, false, 40, 10}, out = {true, false, 200, 10},
                 tapOut = {true, true, 200, 10}, in1 = {true, false, 70, 10};
  struct Case {
    const char *name;
    std::vector<PenFrame> frames;
    std::vector<std::vector<Report>> reports;  // per frame
  } cases[] = {
      {"press and lift", {tap0, up}, {{{0, 1, 1}}, {{0, 3, 0}}}},
      {"held stays quiet", {tap0, in0, in0, up}, {{{0, 1, 1}}, {}, {}, {{0, 3, 0}}}},
      {"a touch from outside slides on", {tapOut, in0, up}, {{}, {}, {}}},
      {"slid off, then lifted elsewhere", {tap0, out, up, in1}, {{{0, 1, 1}}, {{0, 2, 0}}, {}, {}}},
      // Both take the touch; button 1's press and release are lost.
      {"overlap", {tapOverlap, overlap, up, tapOverlap}, {{{0, 1, 1}}, {}, {{0, 3, 0}}, {{0, 1, 1}}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Report> got;
    VosktchButtonManager *m = VosktchButtonManager_New(hits, 2, Record, &got, VOSKTCH_SYSTEM_HEAP);
    ASSERT_NE(m, nullptr);
    for (size_t f = 0; f < c.frames.size(); f++) {
      got.clear();
      Pen(c.frames[f].down, c.frames[f].fresh, c.frames[f].x, c.frames[f].y);
      VosktchButtonManager_Update(m);
      EXPECT_EQ(got, c.reports[f]) << "frame " << f;
    }
    VosktchButtonManager_Free(m);
  }
  EXPECT_TRUE(Heap7Back());
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(VosktchToolkit, ButtonHoldTimesRepeatsAndReset) {
  const TouchScreenHitTable hits[] = {{{0, 50, 0, 50}}};
  std::vector<Report> got;
  VosktchButtonManager *m = VosktchButtonManager_New(hits, 1, Record, &got, VOSKTCH_SYSTEM_HEAP);
  ASSERT_NE(m, nullptr);
  // Hold the button for `frames` frames after the press; the frames that reported.
  auto hold = [&](u32 frames) {
    std::vector<std::pair<u32, u32>> at;  // frame, event
    Pen(true, true, 5, 5);
    VosktchButtonManager_Update(m);
    for (u32 f = 1; f <= frames; f++) {
      got.clear();
      Pen(true, false, 5, 5);
      VosktchButtonManager_Update(m);
      for (const Report &r : got) at.push_back({f, r.event});
    }
    Pen(false, false);
    VosktchButtonManager_Update(m);
    return at;
  };
  VosktchButtonManager_SetButtonTimer(m, 0, 0, 15);
  VosktchButtonManager_SetButtonTimer(m, 0, 1, 75);
  EXPECT_EQ(hold(80), (std::vector<std::pair<u32, u32>>{{15, 5}, {75, 6}}));
  // A repeat every 20 frames restarts the timer, so the first hold time matches again.
  VosktchButtonManager_SetRepeatTime(m, 0, 20);
  EXPECT_EQ(hold(45), (std::vector<std::pair<u32, u32>>{{15, 5}, {20, 7}, {35, 5}, {40, 7}}));
  // A hold time of 0 never fires.
  VosktchButtonManager_SetButtonTimer(m, 0, 0, 0);
  VosktchButtonManager_SetRepeatTime(m, 0, 0);
  EXPECT_EQ(hold(80), (std::vector<std::pair<u32, u32>>{{75, 6}}));

  // A reset during a hold silences the rest of it, the next press works.
  got.clear();
  Pen(true, true, 5, 5);
  VosktchButtonManager_Update(m);
  VosktchButtonManager_ResetButtonState(m, 0);
  for (u32 f = 0; f < 80; f++) {
    Pen(true, false, 5, 5);
    VosktchButtonManager_Update(m);
  }
  Pen(false, false);
  VosktchButtonManager_Update(m);
  Pen(true, true, 5, 5);
  VosktchButtonManager_Update(m);
  EXPECT_EQ(got, (std::vector<Report>{{0, 1, 1}, {0, 0, 0}, {0, 1, 1}}));
  VosktchButtonManager_Free(m);

  // Count 0 and freeing null are reported; nothing is freed for null.
  VosktchButtonManager_Free(nullptr);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_TRUE(Heap7Back());
}

TEST_F(VosktchToolkit, ButtonManagerLeavesNothingWhenTheHeapRunsOut) {
  const TouchScreenHitTable hits[] = {{{0, 50, 0, 50}}};
  // The heap full of blocks the manager fits in; one freed holds the
  // manager but not its buttons, a second one both.
  std::vector<void *> fill;
  while (void *p = Heap_Alloc(VOSKTCH_SYSTEM_HEAP, sizeof(VosktchButtonManager))) fill.push_back(p);
  ASSERT_GT(fill.size(), 4u);
  Heap_Free(fill[0]);
  const u32 before = HeapExp_FndGetTotalFreeSize(VOSKTCH_SYSTEM_HEAP);
  EXPECT_EQ(VosktchButtonManager_New(hits, 1, Record, nullptr, VOSKTCH_SYSTEM_HEAP), nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_SYSTEM_HEAP), before) << "no half-made manager stays";
  Heap_Free(fill[2]);
  VosktchButtonManager *m = VosktchButtonManager_New(hits, 1, Record, nullptr, VOSKTCH_SYSTEM_HEAP);
  EXPECT_NE(m, nullptr);
  if (m) VosktchButtonManager_Free(m);
  fill[0] = fill[2] = nullptr;
  for (void *p : fill)
    if (p) Heap_Free(p);
  EXPECT_TRUE(Heap7Back());
}

// ---- map positions ----

TEST_F(VosktchToolkit, MapPositionsFromTheRomTables) {
  u32 x = 0, y = 0;
  VosktchMap_GetPositionOnMap(29, 32, &x, &y);
  EXPECT_EQ(x, fkit::KitWatchMapX(29));
  EXPECT_EQ(y, fkit::KitWatchMapY(32));
  VosktchMap_GetPositionOnMap(30, 33, &x, &y);  // both past: entry 0, two reports
  EXPECT_EQ(x, fkit::KitWatchMapX(0));
  EXPECT_EQ(y, fkit::KitWatchMapY(0));
  EXPECT_EQ(gAsserts, 2u);
  VosktchMap_GetHiddenLocationPosition(3, &x, &y);
  EXPECT_EQ(x, fkit::kKitWatchHiddenLocations[3][0]);
  EXPECT_EQ(y, fkit::kKitWatchHiddenLocations[3][1]);
  VosktchMap_GetHiddenLocationPosition(4, &x, &y);  // left as it was
  EXPECT_EQ(x, fkit::kKitWatchHiddenLocations[3][0]);
  EXPECT_EQ(gAsserts, 3u);
  EXPECT_TRUE(VosktchMap_GetPositionFromMapID(3, &x, &y));  // listed twice: the first row
  EXPECT_EQ(x, 20u);
  EXPECT_EQ(y, 21u);
  x = y = 77;
  EXPECT_FALSE(VosktchMap_GetPositionFromMapID(2, &x, &y));
  EXPECT_EQ(x, 77u);
  EXPECT_EQ(y, 77u);
}

// ---- tasks ----

struct Runs {
  u32 steps = 0;
  u32 endAt = 0;
  VosktchActiveTaskList *list = nullptr;
};

void CountingTask(SysTask *, void *param) {
  VosktchTask *task = (VosktchTask *)param;
  Runs *runs = (Runs *)VosktchTask_GetTaskData(task);
  runs->steps++;
  VosktchTask_IncrementState(task);
  if (VosktchTask_GetState(task) >= runs->endAt) VosktchTask_EndTask(runs->list, task);
}

TEST_F(VosktchToolkit, TasksRunTheirFirstStepAtOnceAndListTheirIdsUntilTheyEnd) {
  VosktchTaskTemplate table[] = {{3, CountingTask, 0}, {5, CountingTask, 16}, {VOSKTCH_TASK_END, nullptr, 0}};
  u32 listWords[VosktchTask_ActiveTaskListSize(2) / 4];
  VosktchActiveTaskList *list = (VosktchActiveTaskList *)listWords;
  VosktchTask_InitActiveTaskList(list, 2);
  EXPECT_TRUE(VosktchTask_NoActiveTasks(list));
  Runs runs;
  runs.endAt = 3;
  runs.list = list;
  const u32 free8 = HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP);
  VosktchTask_Start(table, 5, &runs, nullptr, list, 2, VOSKTCH_APP_HEAP);
  EXPECT_EQ(runs.steps, 1u) << "the first step in the frame it starts";
  VosktchTask_Start(table, 5, &runs, nullptr, list, 2, VOSKTCH_APP_HEAP);
  EXPECT_FALSE(VosktchTask_TaskIsNotActive(list, 5));
  // The list is full: a third start runs nothing and keeps nothing.
  VosktchTask_Start(table, 3, &runs, nullptr, list, 2, VOSKTCH_APP_HEAP);
  EXPECT_EQ(runs.steps, 2u);
  EXPECT_TRUE(VosktchTask_TaskIsNotActive(list, 3));
  // An id the table lacks is reported and changes nothing.
  VosktchTask_Start(table, 4, &runs, nullptr, list, 2, VOSKTCH_APP_HEAP);
  EXPECT_EQ(gAsserts, 1u);
  for (u32 frame = 0; frame < 2; frame++) SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(runs.steps, 6u);
  EXPECT_TRUE(VosktchTask_NoActiveTasks(list)) << "both ended after their third step";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP), free8);
  // A list whose check word is gone is reported and starts nothing.
  list->check = 0;
  VosktchTask_Start(table, 3, &runs, nullptr, list, 2, VOSKTCH_APP_HEAP);
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(runs.steps, 6u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP), free8);
}

// ---- icons ----

TEST_F(VosktchToolkit, IconsLoadTheirCharactersAndNoMoreThanTheMemberHolds) {
  UseKitArchive(19);
  GX_SetBankForSubOBJ(GX_VRAM_I);
  u8 *vram = (u8 *)G2S_GetOBJCharPtr();
  std::memset(vram, 0xEE, 0x1000);
  const u32 free8 = HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP);
  // The kit's icon m is 512 bytes of m + 1 behind its file's headers.
  const u32 members[] = {7, 9};
  VosktchTask_LoadVoskelIcons(16, members, 2, 0);
  const u32 small = fkit::kKitWatchIconSizes[0];
  for (u32 i = 0; i < 2; i++)
    for (u32 b : {0u, small - 1}) EXPECT_EQ(vram[16 * 32 + i * small + b], members[i] + 1) << i << "," << b;
  EXPECT_EQ(vram[16 * 32 + 2 * small], 0xEE);
  // The large size reads past the member and asks for more than its
  // characters: only the 512 bytes it has are loaded.
  std::memset(vram, 0xEE, 0x1000);
  VosktchTask_LoadVoskelIcons(0, members, 1, 1);
  EXPECT_EQ(vram[511], 8);
  EXPECT_EQ(vram[512], 0xEE);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP), free8) << "buffer and archive given back";
}

// ---- sprites ----

class VosktchSprites : public VosktchToolkit {
 protected:
  void SetUp() override {
    VosktchToolkit::SetUp();
    UseKitArchive(fkit::kKitWatchArchive);
    QVS_G2dInitOamManagerModule();
    ASSERT_TRUE(QVS_G2dGetNewOamManagerInstance(&oam_, 0, 3, 0, 1, 1));
    manager_ = VosktchAnimation_SetupAnimationManager(&oam_, VOSKTCH_SYSTEM_HEAP);
    ASSERT_NE(manager_, nullptr);
    ASSERT_TRUE(VosktchAnimation_LoadSpriteFromVARC(&data_, VOSKTCH_ARCHIVE, 3, 4, VOSKTCH_SYSTEM_HEAP));
  }
  void TearDown() override {
    VosktchAnimation_FreeSpriteData(&data_);
    VosktchAnimation_FreeAnimationManager(manager_);
    EXPECT_TRUE(Heap7Back());
    VosktchToolkit::TearDown();
  }
  VosktchAnimatedSprite *Make(u8 oamPriority, u8 sortPriority, s32 x = 0) {
    const VosktchAnimationAnimData t = {x << 12, 0, 0, 0, oamPriority, sortPriority, 0, {}};
    return VosktchAnimation_SetupNewAnimatedSprite(manager_, &t, &data_);
  }
  std::vector<VosktchAnimatedSprite *> Order() const {
    std::vector<VosktchAnimatedSprite *> v;
    for (VosktchAnimatedSprite *s = manager_->sortedHead; s; s = s->next) v.push_back(s);
    return v;
  }
  G2dOamManager oam_{};
  VosktchAnimation *manager_ = nullptr;
  VosktchSpriteData data_{};
};

TEST_F(VosktchSprites, SortedByPriorityInCreationOrderAndAPoolOfTheOamCapacity) {
  ASSERT_EQ(manager_->capacity, 3);
  VosktchAnimatedSprite *a = Make(1, 5), *b = Make(0, 9), *c = Make(1, 5);
  EXPECT_EQ(Make(0, 0), nullptr) << "the pool holds the OAM manager's capacity";
  EXPECT_EQ(Order(), (std::vector<VosktchAnimatedSprite *>{b, a, c}));
  // A new sort priority puts the sprite behind all sprites of its new key.
  VosktchAnimation_SetSpritePrority(manager_, b, 9);
  VosktchAnimation_SetSpritePrority(manager_, a, 5);
  EXPECT_EQ(Order(), (std::vector<VosktchAnimatedSprite *>{b, c, a}));
  VosktchAnimation_RemoveAnimatedSprite(manager_, b);
  EXPECT_EQ(Order(), (std::vector<VosktchAnimatedSprite *>{c, a}));
  EXPECT_EQ(Make(2, 0), b) << "the removed sprite is the next one given";
  for (VosktchAnimatedSprite *s : {a, b, c}) VosktchAnimation_RemoveAnimatedSprite(manager_, s);
  EXPECT_EQ(manager_->sortedHead, nullptr);
  EXPECT_EQ(manager_->usedCount, 0);
}

TEST_F(VosktchSprites, EachFrameBuildsTheShownSpritesEntriesWithinTheBudget) {
  VosktchAnimatedSprite *a = Make(0, 0, 10), *b = Make(0, 1, 50), *c = Make(0, 2, 90);
  VosktchAnimation_SetCParam(a, 3);
  VosktchAnimation_SetSpriteCharNo(a, 1020);  // wraps at 1024
  VosktchAnimation_HideSprite(b, TRUE);
  const GXOamAttr *entries = manager_->oamBuffer;
  VosktchAnimation_UpdateAnimations(manager_);
  // a then c; the hidden b builds nothing.
  EXPECT_EQ(entries[0].attr1 & 0x1FF, (u32)(10 - 8) & 0x1FF);
  EXPECT_EQ(entries[0].attr2 >> 12, 3u);
  EXPECT_EQ(entries[0].attr2 & 0x3FF, (1020u + 0) & 1023);
  EXPECT_EQ(entries[1].attr1 & 0x1FF, (u32)(90 - 8));
  // The hidden sprite's animation ran on with the others.
  EXPECT_EQ(b->cellAnimation.animCtrl.currentTime, a->cellAnimation.animCtrl.currentTime);
  VosktchAnimation_HideSprite(b, FALSE);
  VosktchAnimation_UpdateAnimations(manager_);
  EXPECT_EQ(entries[1].attr1 & 0x1FF, (u32)(50 - 8));
  EXPECT_EQ(entries[2].attr1 & 0x1FF, (u32)(90 - 8));
  for (VosktchAnimatedSprite *s : {a, b, c}) VosktchAnimation_RemoveAnimatedSprite(manager_, s);
}

TEST_F(VosktchSprites, FlipsMosaicAndTheAffineMatrix) {
  const VosktchAnimationAnimData flipped = {0, 0, 0, 3, 0, 0, 0, {}}, turned = {0, 0, 0, 3, 0, 1, 1, {}};
  VosktchAnimatedSprite *f = VosktchAnimation_SetupNewAnimatedSprite(manager_, &flipped, &data_);
  VosktchAnimatedSprite *t = VosktchAnimation_SetupNewAnimatedSprite(manager_, &turned, &data_);
  ASSERT_TRUE(f && t);
  VosktchAnimation_SetMosaic(f, TRUE);
  VosktchAnimation_SetSpriteRotation(t, 0x4000);
  VosktchAnimation_UpdateAnimations(manager_);
  const GXOamAttr &e0 = manager_->oamBuffer[0], &e1 = manager_->oamBuffer[1];
  EXPECT_EQ(e0.attr1 >> 12 & 3, 3u) << "both flips";
  EXPECT_EQ(e0.attr0 >> 12 & 1, 1u) << "mosaic";
  EXPECT_EQ(e1.attr0 >> 8 & 3, 3u) << "affine, double size";
  EXPECT_EQ(e1.attr1 >> 9 & 31, 0u) << "the first matrix; the flips leave its index alone";
  // A quarter turn: cos 0, sin 1.
  EXPECT_EQ(t->affineMatrix.m[0][0], 0);
  EXPECT_EQ(std::abs(t->affineMatrix.m[0][1]), 1 << 12);
  for (VosktchAnimatedSprite *s : {f, t}) VosktchAnimation_RemoveAnimatedSprite(manager_, s);
}

} // namespace f_vosktch_toolkit_test
