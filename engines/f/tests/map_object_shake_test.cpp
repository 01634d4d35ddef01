// An object shaken and blinked from a field task that waits for each:
// the frames each effect runs, the offset it leaves, the flag it ends on.
#include "f/map_object_shake.h"

#include <vector>

#include "f/field_task.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "map_object_fixture.h"

using namespace QZ_NS;

namespace f_map_object_shake_test {

// The waiting script: starts the effect in its first frame, ends when
// resumed.
struct Caller {
  MapObject *object;
  bool shake;
  u32 a, b, c, d;
  u32 resumed;
};

BOOL CallerStep(FieldTask *task) {
  Caller *c = (Caller *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    if (c->shake) MapObject_Shake(task, c->object, c->a, c->b, c->c, c->d);
    else MapObject_Flicker(task, c->object, c->a, c->b);
    *state = 1;
    return FALSE;
  }
  c->resumed++;
  return TRUE;
}

class ShakeAndFlicker : public ftest::MapObjectTest {
 protected:
  void SetUp() override {
    MapObjectTest::SetUp();
    const ObjectEvent e = Event(3, 4, 4);
    object_ = MapObjectMan_AddMapObjectFromHeader(man_, &e, fkit::kMapB);
    ASSERT_NE(object_, nullptr);
    free_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  }
  // Runs the caller until the stack ends; the effect's frames, with the
  // offset's x and the hidden flag seen after each.
  u32 Run(Caller *caller, std::vector<FX_fx32> *xs, std::vector<bool> *hidden) {
    caller->object = object_;
    EXPECT_NE(FieldSystem_CreateTask(fieldSystem_, CallerStep, caller), nullptr);
    EXPECT_FALSE(FieldTask_Run(fieldSystem_)) << "the first frame only starts the effect";
    u32 frames = 0;
    while (frames < 1000) {
      frames++;
      const BOOL ended = FieldTask_Run(fieldSystem_);
      VEC_Vec offset;
      MapObject_GetSpritePosOffset(object_, &offset);
      if (xs) xs->push_back(offset.x);
      if (hidden) hidden->push_back(MapObject_IsHidden(object_));
      if (ended) break;
    }
    EXPECT_EQ(caller->resumed, 1u);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free_) << "the record is freed";
    return frames;
  }
  MapObject *object_ = nullptr;
  u32 free_ = 0;
};

// 30 degrees a frame, 2 cycles: 24 frames on the sine wave, x only, the
// offset back at zero; 50 degrees loses the overshoot at each wrap (8
// frames a cycle instead of 7.2).
TEST_F(ShakeAndFlicker, AShakeRunsWholeCyclesOnTheSineAndLeavesNoOffset) {
  std::vector<FX_fx32> xs;
  Caller shake = {nullptr, true, 2, 30, 3, 0, 0};
  EXPECT_EQ(Run(&shake, &xs, nullptr), 24u);
  for (u32 f = 0; f + 1 < xs.size(); f++)
    EXPECT_EQ(xs[f], FX_Mul(CalcSineDegrees((u16)(f % 12 * 30)), 3 * 4096)) << "frame " << f;
  EXPECT_EQ(xs.back(), 0);
  VEC_Vec offset;
  MapObject_GetSpritePosOffset(object_, &offset);
  EXPECT_EQ(offset.z, 0);
  EXPECT_EQ(xs[3], 3 * 4096) << "90 degrees: the whole amplitude";

  Caller uneven = {nullptr, true, 3, 50, 1, 1, 0};
  EXPECT_EQ(Run(&uneven, nullptr, nullptr), 24u);
}

// Toggles 1, interval 3: shown 4 frames, hidden 4, ends hidden; toggles
// 0 gives one shown phase; 2 toggles end shown.
TEST_F(ShakeAndFlicker, AFlickerHoldsEachPhaseIntervalPlusOneFramesAndEndsOnTheParity) {
  const struct {
    u32 toggles, interval;
    std::vector<bool> seen;
  } cases[] = {{1, 3, {0, 0, 0, 0, 1, 1, 1, 1}},
               {0, 2, {0, 0, 0}},
               {2, 0, {0, 1, 0}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.toggles);
    MapObject_SetHidden(object_, FALSE);
    std::vector<bool> hidden;
    Caller flicker = {nullptr, false, c.toggles, c.interval, 0, 0, 0};
    Run(&flicker, nullptr, &hidden);
    EXPECT_EQ(hidden, c.seen);
  }
}

}  // namespace f_map_object_shake_test
