// The leaves effect over the kit's walk zone: the task starts on the centre
// of the actor's cell at the map's height, turned the actor's way, with the
// leaves handle; its resource comes and goes without leaving a block behind.
#include <vector>

#include "kit_field_fixture.h"

#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/fldeff_leaves.h"

using namespace QZ_NS;

namespace {

bool gWatch;  // while a case of this file runs; the real services otherwise
Field *gField;
struct Started {
  const FldEffTaskVTable *vtable;
  FldeffLeavesStartParam param;
  u32 size;
  void *handle;
};
std::vector<Started> gStarted;
u8 gHandles[32];

} // namespace

extern "C" FldEffTask *__real__ZN3kav22FieldEffects_TCBCreateEPNS_12FieldEffectsEPKNS_16FldEffTaskVTableEPKvjPvj(
    FieldEffects *, const FldEffTaskVTable *, const void *, u32, void *, u32);
extern "C" FldEffTask *__wrap__ZN3kav22FieldEffects_TCBCreateEPNS_12FieldEffectsEPKNS_16FldEffTaskVTableEPKvjPvj(
    FieldEffects *e, const FldEffTaskVTable *vtable, const void *params, u32 size, void *handle, u32 flag) {
  if (!gWatch)
    return __real__ZN3kav22FieldEffects_TCBCreateEPNS_12FieldEffectsEPKNS_16FldEffTaskVTableEPKvjPvj(
        e, vtable, params, size, handle, flag);
  gStarted.push_back({vtable, *(const FldeffLeavesStartParam *)params, size, handle});
  return nullptr;
}
extern "C" Field *__real__ZN3kav28FieldEffects_GetFieldMapDataEPNS_12FieldEffectsE(FieldEffects *);
extern "C" Field *__wrap__ZN3kav28FieldEffects_GetFieldMapDataEPNS_12FieldEffectsE(FieldEffects *e) {
  return gWatch ? gField : __real__ZN3kav28FieldEffects_GetFieldMapDataEPNS_12FieldEffectsE(e);
}
extern "C" void *__real__ZN3kav26FieldEffects_GetHandleDataEPNS_12FieldEffectsEj(FieldEffects *, u32);
extern "C" void *__wrap__ZN3kav26FieldEffects_GetHandleDataEPNS_12FieldEffectsEj(FieldEffects *e, u32 id) {
  if (!gWatch) return __real__ZN3kav26FieldEffects_GetHandleDataEPNS_12FieldEffectsEj(e, id);
  return id < sizeof(gHandles) ? &gHandles[id] : nullptr;
}

namespace {

class LeavesEffect : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    actor_ = FieldPlayer_GetActor(Field_GetPlayer(field_));
    ASSERT_NE(actor_, nullptr);
    gField = field_;
    gStarted.clear();
    gWatch = true;
  }
  void TearDown() override {
    gWatch = false;
    gField = nullptr;
    KitFieldTest::TearDown();
  }
  FieldEffects *effects_ = (FieldEffects *)&gHandles;  // only passed through
  FieldActor *actor_ = nullptr;
};

TEST_F(LeavesEffect, TheTaskStartsOnTheCellsCentreOnTheMapTurnedTheActorsWay) {
  VEC_Vec off = Centre(4, 4);
  off.x += 0x3000;  // still inside cell (4, 4), off its centre
  off.z -= 0x7000;
  off.y = 5 * kTile;  // above the ground
  SetActorWPosValue(actor_, &off);
  SetActorFaceDir(actor_, DIR_LEFT);
  FldeffLeaves_Start(effects_, actor_);
  ASSERT_EQ(gStarted.size(), 1u);
  const Started &s = gStarted[0];
  EXPECT_EQ(s.vtable, &LEAVES_TASK_VTABLE);
  EXPECT_EQ(s.size, sizeof(FldeffLeavesStartParam));
  EXPECT_EQ(s.handle, &gHandles[FLDEFF_LEAVES_HANDLE]);
  EXPECT_EQ(s.param.handle, &gHandles[FLDEFF_LEAVES_HANDLE]);
  EXPECT_EQ(s.param.actor, actor_);
  EXPECT_EQ(s.param.dir, (u32)DIR_LEFT);
  const VEC_Vec centre = Centre(4, 4);
  EXPECT_EQ(s.param.pos.x, centre.x);
  EXPECT_EQ(s.param.pos.z, centre.z);
  FX_fx32 ground = -1;
  ASSERT_TRUE(GetHeightFromMap(actor_, &centre, &ground));
  EXPECT_EQ(s.param.pos.y, ground) << "the map's height, not the actor's";
  FldeffLeaves_Start(effects_, nullptr);
  EXPECT_EQ(gStarted.size(), 1u) << "no actor, no leaves";
}

TEST_F(LeavesEffect, TheResourceKeepsItsContextAndIsFreedWhole) {
  const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
  FldeffLeavesRes *res = (FldeffLeavesRes *)FldeffLeaves_Create(effects_, kFieldHeap);
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->effects, effects_);
  FldeffLeaves_Delete(nullptr, res);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);
}

} // namespace
