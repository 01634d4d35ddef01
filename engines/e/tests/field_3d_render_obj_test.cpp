// The field's render objects and prop animations: shared objects kept,
// the props' own reused last in first out and refused past the pool;
// loops that stop on their last frame, reverse play, pause and rewind of
// what still plays; the area's model-less texture animation; and the
// time-of-day switch.
#include <cstring>
#include <filesystem>
#include <vector>

#include "e_test.h"
#include "e/field_3d_render_obj.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/qjx_rtc.h"
#include "ekit.h"
#include "g3d_resfix.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_field_3d_render_obj_test {

using romfix::Bytes;
// The one model id with a file behind it; the other entries of the table stay null.
constexpr u32 kModel = 7;

// Sets up the field map heap and a table of model files with a single entry. The model's material
// is called "mat", the same name the test animations target, so they bind to it.
class RenderObjects : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x20000));
    g3dfix::Model m("m", {"root"}, {g3dfix::Material("mat")});
    m.sbc = {4, 0, 1};
    model_ = Copy(g3dfix::Bmd0({m}));
    files_[kModel] = (G3dRes *)model_;
    etest::gAsserts = 0;
  }
  // A heap copy, as the game reads files.
  static void *Copy(const Bytes &b) {
    void *p = Heap_Alloc(HEAP_FIELD_MAP, (u32)b.size());
    std::memcpy(p, b.data(), b.size());
    return p;
  }
  G3dModel *Model() { return QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet(files_[kModel]), 0); }
  // A taken record playing a material animation of `frames` frames.
  MapPropAnimation *Animation(MapPropAnimationBlock *block, u16 frames, s32 loops, s32 reverse) {
    // The result is used unchecked, so a caller must leave a free record in the block.
    MapPropAnimation *a = ov01_022042FC(block);
    ov01_02204470(&block->allocator, a, Copy(g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, frames}})), Model(),
                  nullptr);
    // A loop count of 1 or 2 plays that many times and -1 plays without end; a reverse of 1 plays
    // backwards.
    MapPropAnimation_Init(a, loops, 0, reverse);
    // Comes after the init because the direction decides which end is first: for 3 frames, 0 going
    // forward and 2 * 4096 in reverse.
    MapPropAnimation_GoToFirstFrame(a);
    return a;
  }
  void *model_ = nullptr;
  // 550 entries, the same number of model ids that the manager is told about.
  G3dRes *files_[550] = {};
};

// Follows one manager through shared objects, kept by model id, and props' own objects, taken from
// and returned to the pool, until the pool of 128 is used up.
TEST_F(RenderObjects, SharedOnesStayAndTheRestComeBackLastInFirstOut) {
  Field3dRenderObjManager *m = Field3dRenderObjManager_New(HEAP_FIELD_MAP, 550, 128, files_);
  QVS_G3dRenderObj *shared = Field3dRenderObjManager_AllocRenderObj(m, kModel);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->resMdl, Model());
  EXPECT_EQ(Field3dObjectList_GetRenderObjectByID(m, kModel), shared);
  EXPECT_EQ(Field3dRenderObjManager_GetOrAllocRenderObjByID(m, kModel), shared);
  EXPECT_EQ(Field3dObjectList_GetRenderObjectByID(m, 8), nullptr);
  QVS_G3dRenderObj *a = Field3dRenderObjManager_GetOrAllocRenderObjByID(m, 8);
  QVS_G3dRenderObj *b = Field3dRenderObjManager_GetOrAllocRenderObjByID(m, 8);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b) << "a model without a shared object gets a new one each time";
  EXPECT_EQ(a->resMdl, nullptr) << "no file for model 8";
  // A shared object may be in use by several props, so freeing it is refused with FALSE, as it is
  // for null.
  EXPECT_FALSE(Field3dRenderObjManager_FreeRenderObj(m, shared));
  EXPECT_FALSE(Field3dRenderObjManager_FreeRenderObj(m, nullptr));
  EXPECT_TRUE(Field3dRenderObjManager_FreeRenderObj(m, a));
  EXPECT_TRUE(Field3dRenderObjManager_FreeRenderObj(m, b));
  // a was freed first and b second, so b comes back first.
  EXPECT_EQ(Field3dRenderObjManager_GetOrAllocRenderObjByID(m, 9), b);
  EXPECT_EQ(Field3dRenderObjManager_GetOrAllocRenderObjByID(m, 9), a);
  EXPECT_TRUE(Field3dRenderObjManager_IsResFileHeaderLoadedByIndex(m, kModel));
  EXPECT_FALSE(Field3dRenderObjManager_IsResFileHeaderLoadedByIndex(m, 9));
  // 3 taken; the pool's 128th is the last, a 129th gets none.
  for (u32 i = 3; i < 128; i++) ASSERT_NE(Field3dRenderObjManager_GetOrAllocRenderObjByID(m, 9), nullptr) << i;
  EXPECT_EQ(Field3dRenderObjManager_GetOrAllocRenderObjByID(m, 9), nullptr);
  // Shared objects come out of the same pool, so this fails as well once the pool is empty.
  EXPECT_EQ(Field3dRenderObjManager_AllocRenderObj(m, 10), nullptr);
  EXPECT_EQ(Field3dObjectList_GetRenderObjectByID(m, 10), nullptr) << "a refused shared object is not mapped";
  EXPECT_EQ(Field3dRenderObjManager_AllocRenderObj(m, 550), nullptr);
  Field3dRenderObjManager_Delete(m);
}

TEST_F(RenderObjects, LoopsStopOnTheirLastFrameAndReversePlayWraps) {
  MapPropAnimationList *list = ov01_022041C4(HEAP_FIELD_MAP);
  // The block has four records; three are taken now and the fourth later, to fill it.
  MapPropAnimationBlock *block = ov01_022041D8(list, HEAP_FIELD_MAP, 4);
  MapPropAnimation *once = Animation(block, 3, 1, 0);
  MapPropAnimation *back = Animation(block, 3, -1, 1);
  MapPropAnimation *twice = Animation(block, 2, 2, 0);
  ASSERT_TRUE(once->anmObj && back->anmObj && twice->anmObj);
  EXPECT_EQ(back->anmObj->frame, 2 * 4096) << "reverse starts on the last frame";
  // Plays 0, 1, 2 once and then holds frame 2 instead of returning to 0.
  const std::vector<FX_fx32> onceFrames = {4096, 2 * 4096, 2 * 4096, 2 * 4096};
  // Starts on frame 2, steps down to 0, then wraps to 2 and carries on.
  const std::vector<FX_fx32> backFrames = {4096, 0, 2 * 4096, 4096};
  // Two frames played twice: 1, then 0 as the second pass begins, then 1, where it stops.
  const std::vector<FX_fx32> twiceFrames = {4096, 0, 4096, 4096};
  for (size_t f = 0; f < onceFrames.size(); f++) {
    // One call moves the list's animations on by a single frame.
    ov01_02204350(list);
    EXPECT_EQ(once->anmObj->frame, onceFrames[f]) << f;
    EXPECT_EQ(back->anmObj->frame, backFrames[f]) << f;
    EXPECT_EQ(twice->anmObj->frame, twiceFrames[f]) << f;
  }
  EXPECT_TRUE(MapPropAnimation_IsLoopFinished(once));
  EXPECT_TRUE(MapPropAnimation_IsLoopFinished(twice));
  EXPECT_FALSE(MapPropAnimation_IsLoopFinished(back));
  // Pause and rewind reach only what still plays.
  ov01_02204424(list);
  // A rewind would have put this one at 0. It has finished and stays on its last frame, while the
  // reverse one goes from frame 1 back to its own first frame, 2.
  EXPECT_EQ(once->anmObj->frame, 2 * 4096);
  EXPECT_EQ(back->anmObj->frame, 2 * 4096);
  ov01_022043D8(list);
  EXPECT_FALSE(once->paused);
  EXPECT_TRUE(back->paused);
  // A paused animation keeps its frame through a pass.
  ov01_02204350(list);
  EXPECT_EQ(back->anmObj->frame, 2 * 4096);

  MapPropAnimation *last = Animation(block, 3, -1, 0);
  EXPECT_EQ(ov01_022042FC(block), nullptr) << "a full block";
  EXPECT_EQ(etest::gAsserts, 1u);
  // The animation is unloaded before its record goes back to the block. Further down the retaken
  // record has nothing loaded, so only the second call is made.
  ov01_02204500(block, last);
  ov01_0220431C(block, last);
  EXPECT_EQ(last->file, nullptr);
  EXPECT_EQ(ov01_022042FC(block), last) << "given back, taken again";
  ov01_0220431C(block, last);
  const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  ov01_02204278(list);  // frees every animation still in use
  EXPECT_GT(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), before);
}

TEST_F(RenderObjects, TheAreaAnimationAndTheTimeOfDaySwitch) {
  // The area's texture animation, made for no model: one entry for each
  // of its three materials (the count at byte 9).
  const Bytes srt = g3dfix::RawAnimFile(0x30415442, {"srt"}, {Bytes{'M', 0, 0, 0, 4, 0, 0, 0, 0, 3, 0, 0}});
  const std::string path = ekit::ArchivePath(140);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc({srt})));
  MapPropAnimationList *list = ov01_022041C4(HEAP_FIELD_MAP);
  AreaMapTexAnimation *area = ov01_0220460C(list);
  EXPECT_EQ(ov01_02204698(area), 0u);
  // Loads member 0 of archive 140, written above. The call before it reports 0 and the one after
  // it 1, so the state tells whether an animation is loaded.
  ov01_0220463C(area, 0);
  EXPECT_EQ(ov01_02204698(area), 1u);
  ASSERT_NE(area->loaded, nullptr);
  const QVS_G3dAnmObj *obj = area->loaded->anmObj;
  ASSERT_NE(obj, nullptr);
  ASSERT_EQ(obj->numMapData, 3u);
  // With no model to match names against, entry i simply points at material i with bit 8 set:
  // 0x100, 0x101, 0x102.
  for (u16 i = 0; i < 3; i++) EXPECT_EQ(obj->mapData[i], 0x100u | i);
  EXPECT_EQ(obj->priority, 127u);
  // 4096 is a ratio of one in fixed point, so the animation applies in full.
  EXPECT_EQ(obj->ratio, 4096);
  QVS_G3dRenderObj ro;
  QVS_G3dRenderObjInit(&ro, Model());
  EXPECT_FALSE(ov01_02204688(area, &ro)) << "nothing attached yet";
  ov01_02204678(area, &ro);
  EXPECT_EQ(ro.anmMat, obj);
  // Detaching reports TRUE only if the animation was on the object, which is why the same call
  // gave FALSE before.
  EXPECT_TRUE(ov01_02204688(area, &ro));
  EXPECT_EQ(ro.anmMat, nullptr);

  // Times of day 0 and 1 show animation 0, 2 animation 1.
  QJX_InitRTCWork();
  // The clock is frozen before the switcher is created, so its starting index does not depend on
  // the real time.
  QJX_RTC_SetAndFreezeTime(4, 0);
  TimeOfDayAnimSwitcher *s = ov01_02204744(HEAP_FIELD_MAP);
  MapPropAnimationBlock *block = ov01_022041D8(list, HEAP_FIELD_MAP, 2);
  MapPropAnimation *shown[2] = {Animation(block, 2, -1, 0), Animation(block, 2, -1, 0)};
  QVS_G3dRenderObj prop;
  QVS_G3dRenderObjInit(&prop, Model());
  ov01_0220476C(s, &prop, shown, 2);
  EXPECT_EQ(ov01_02204834(s), 0u);
  // The test attaches the first animation itself, so the switcher's updates have one to take off.
  MapPropAnimation_AddToRenderObj(&prop, shown[0]);
  QJX_RTC_SetAndFreezeTime(10, 0);
  ov01_022047DC(s);
  EXPECT_EQ(prop.anmMat, shown[0]->anmObj) << "the same index: off and on again";
  QJX_RTC_SetAndFreezeTime(17, 0);
  ov01_022047DC(s);
  // Hours 4 and 10 both give index 0, and hour 17 is the first here to give index 1.
  EXPECT_EQ(ov01_02204834(s), 1u);
  EXPECT_EQ(prop.anmMat, shown[1]->anmObj);
  // The list holds just the new animation, so the old one was removed and not merely pushed behind
  // it.
  EXPECT_EQ(prop.anmMat->next, nullptr);
  // The last three slots, counts of 9 cut to 4 (only the first four read).
  MapPropAnimation *nine[9] = {shown[0], shown[1], shown[0], shown[1], shown[0], shown[1], shown[0], shown[1], shown[0]};
  // One slot is already used by the prop above, so three more fill all four.
  for (int i = 0; i < 3; i++) ov01_0220476C(s, &prop, nine, 9);
  EXPECT_EQ(s->entry[3].count, 4);
  // Saved first so that the refusal is measured as a difference, whatever was counted before.
  const u32 asserts = etest::gAsserts;
  ov01_0220476C(s, &prop, shown, 2);
  EXPECT_EQ(etest::gAsserts, asserts + 1) << "a fifth is refused";
  EXPECT_EQ(s->entries, 4u);
  // The switcher and the area animation go before the list, since the area animation was made from
  // the list.
  ov01_02204764(s);
  ov01_02204634(area);
  ov01_02204278(list);
}

} // namespace e_field_3d_render_obj_test
