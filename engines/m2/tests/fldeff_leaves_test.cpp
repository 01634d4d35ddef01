// The leaves effect over the kit's walk zone: the task starts on the centre
// of the actor's cell at the map's height, turned the actor's way, with the
// leaves handle; its resource comes and goes without leaving a block behind.
// Its object, played as the effect system plays one, shows the leaves once
// where they started, turned by their kind, and goes with its animation.
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "fx/fx_mtx.h"
#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "kit_field_fixture.h"
#include "romfix/romfix.h"
#include "hw/g3sim.h"

#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_g3d_obj.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/fldeff_leaves.h"
#include "m2/leaf_pile.h"
#include "m2/main.h"
#include "m2/math.h"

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
void *gLeavesHandle;  // the leaves kind's data, when a case gives one

// One effect object as the effect system keeps it: the start parameters
// while its init runs, its position and its work.
struct PlayedObject {
  const FldEffTaskVTable *vtable;
  const void *param;
  VEC_Vec pos;
  alignas(8) u8 work[164];
  bool deleted;
};
bool gPlay;  // the started tasks are played, not only noted
std::vector<std::unique_ptr<PlayedObject>> gPlayed;
PlayedObject *Played(FldEffTask *t) {
  for (auto &p : gPlayed)
    if ((FldEffTask *)p.get() == t) return p.get();
  return nullptr;
}

} // namespace

extern "C" FldEffTask *__real__ZN3kav22FieldEffects_TCBCreateEPNS_12FieldEffectsEPKNS_16FldEffTaskVTableEPKvjPvj(
    FieldEffects *, const FldEffTaskVTable *, const void *, u32, void *, u32);
extern "C" FldEffTask *__wrap__ZN3kav22FieldEffects_TCBCreateEPNS_12FieldEffectsEPKNS_16FldEffTaskVTableEPKvjPvj(
    FieldEffects *e, const FldEffTaskVTable *vtable, const void *params, u32 size, void *handle, u32 flag) {
  if (!gWatch)
    return __real__ZN3kav22FieldEffects_TCBCreateEPNS_12FieldEffectsEPKNS_16FldEffTaskVTableEPKvjPvj(
        e, vtable, params, size, handle, flag);
  gStarted.push_back({vtable, *(const FldeffLeavesStartParam *)params, size, handle});
  if (!gPlay) return nullptr;
  gPlayed.push_back(std::make_unique<PlayedObject>());
  PlayedObject *o = gPlayed.back().get();
  *o = {};
  o->vtable = vtable;
  o->param = params;
  vtable->init((FldEffTask *)o, o->work);
  o->param = nullptr;  // the start's own, gone once it returns
  return (FldEffTask *)o;
}
extern "C" void *__real__ZN3kav27FieldEffects_GetObjectParamEPNS_10FldEffTaskE(FldEffTask *);
extern "C" void *__wrap__ZN3kav27FieldEffects_GetObjectParamEPNS_10FldEffTaskE(FldEffTask *t) {
  if (PlayedObject *o = gWatch ? Played(t) : nullptr) return (void *)o->param;
  return __real__ZN3kav27FieldEffects_GetObjectParamEPNS_10FldEffTaskE(t);
}
extern "C" void __real__ZN3kav25FieldEffects_GetObjectPosEPNS_10FldEffTaskEP7VEC_Vec(FldEffTask *, VEC_Vec *);
extern "C" void __wrap__ZN3kav25FieldEffects_GetObjectPosEPNS_10FldEffTaskEP7VEC_Vec(FldEffTask *t, VEC_Vec *out) {
  if (PlayedObject *o = gWatch ? Played(t) : nullptr) *out = o->pos;
  else __real__ZN3kav25FieldEffects_GetObjectPosEPNS_10FldEffTaskEP7VEC_Vec(t, out);
}
extern "C" void __real__ZN3kav25FieldEffects_SetObjectPosEPNS_10FldEffTaskEPK7VEC_Vec(FldEffTask *, const VEC_Vec *);
extern "C" void __wrap__ZN3kav25FieldEffects_SetObjectPosEPNS_10FldEffTaskEPK7VEC_Vec(FldEffTask *t,
                                                                                     const VEC_Vec *pos) {
  if (PlayedObject *o = gWatch ? Played(t) : nullptr) o->pos = *pos;
  else __real__ZN3kav25FieldEffects_SetObjectPosEPNS_10FldEffTaskEPK7VEC_Vec(t, pos);
}
extern "C" void __real__ZN3kav25FieldEffects_DeleteObjectEPNS_10FldEffTaskE(FldEffTask *);
extern "C" void __wrap__ZN3kav25FieldEffects_DeleteObjectEPNS_10FldEffTaskE(FldEffTask *t) {
  PlayedObject *o = gWatch ? Played(t) : nullptr;
  if (!o) return __real__ZN3kav25FieldEffects_DeleteObjectEPNS_10FldEffTaskE(t);
  o->vtable->exit(t, o->work);
  o->deleted = true;
}
extern "C" Field *__real__ZN3kav28FieldEffects_GetFieldMapDataEPNS_12FieldEffectsE(FieldEffects *);
extern "C" Field *__wrap__ZN3kav28FieldEffects_GetFieldMapDataEPNS_12FieldEffectsE(FieldEffects *e) {
  return gWatch ? gField : __real__ZN3kav28FieldEffects_GetFieldMapDataEPNS_12FieldEffectsE(e);
}
extern "C" void *__real__ZN3kav26FieldEffects_GetHandleDataEPNS_12FieldEffectsEj(FieldEffects *, u32);
extern "C" void *__wrap__ZN3kav26FieldEffects_GetHandleDataEPNS_12FieldEffectsEj(FieldEffects *e, u32 id) {
  if (!gWatch) return __real__ZN3kav26FieldEffects_GetHandleDataEPNS_12FieldEffectsEj(e, id);
  if (gLeavesHandle && id == FLDEFF_LEAVES_HANDLE) return gLeavesHandle;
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
    gWatch = gPlay = false;
    gField = nullptr;
    gLeavesHandle = nullptr;
    gPlayed.clear();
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

// The leaves' group in the field's 3D objects: the model and an animation
// of kFrames frames at the leaves' members of the field-effect archive.
class LeavesObject : public LeavesEffect {
 protected:
  static constexpr u32 kEffectArchive = 74, kFrames = 5;
  void SetUp() override {
    LeavesEffect::SetUp();
    std::vector<romfix::Bytes> members(FLDEFF_LEAVES_ANM + 1);
    members[FLDEFF_LEAVES_MODEL] = g3dfix::Bmd0({g3dfix::Model("leaves", {"root"})});
    members[FLDEFF_LEAVES_ANM] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"fall", 'M', 0, kFrames}});
    const char *path = VARC_PATH_LIST[kEffectArchive];
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(members)));
    arc_ = QJL_ArcSysCreateFileHandle(kEffectArchive, kFieldHeap);
    objs_ = Field_GetG3DObjSys(field_);
    ASSERT_NE(objs_, nullptr);
    FieldG3DObjResRequest req;
    FieldG3DObjResRequest_Clear(&req);
    FieldG3DObjResRequest_SetModel(&req, arc_, FLDEFF_LEAVES_MODEL);
    FieldG3DObjResRequest_SetAnmArc(&req, arc_);
    FieldG3DObjResRequest_AddAnm(&req, FLDEFF_LEAVES_ANM);
    res_ = {effects_, FieldG3DObjSystem_AddResGroup(objs_, &req, TRUE)};
    gLeavesHandle = &res_;
    gPlay = true;
  }
  void TearDown() override {
    SIM_G3TagEnable(0);
    if (objs_) FieldG3DObjSystem_FreeResGroup(objs_, res_.resGroup);
    if (arc_) QJL_ArcToolFree(arc_);
    LeavesEffect::TearDown();
  }
  // Whether the last draws tagged the leaves' object.
  bool Drawn(u16 id) {
    bool seen = false;
    for (const auto &t : m2test::G3TagsSeen()) seen |= t.b == SIM_G3TagId(&objs_->objects[id]);
    m2test::G3TagsSeen().clear();
    return seen;
  }
  QJL_ArcTool *arc_ = nullptr;
  FieldG3DObjSystem *objs_ = nullptr;
  FldeffLeavesRes res_{};
};

TEST_F(LeavesObject, ItPlaysOnceWhereItStartedTurnedByItsKindAndGoes) {
  const VEC_Vec at = Centre(4, 4);
  SetActorWPosValue(actor_, &at);
  SetActorFaceDir(actor_, DIR_RIGHT);
  FldeffLeaves_Start(effects_, actor_);
  ASSERT_EQ(gPlayed.size(), 1u);
  PlayedObject *o = gPlayed[0].get();
  FldEffTask *effect = (FldEffTask *)o;
  const FldeffLeavesStartParam &start = gStarted[0].param;
  const FldeffLeavesWork *w = (const FldeffLeavesWork *)o->work;
  EXPECT_EQ(w->owner, &res_);
  EXPECT_EQ(w->objSys, objs_);
  EXPECT_EQ(w->kind, (u16)DIR_RIGHT);
  EXPECT_EQ(std::memcmp(&o->pos, &start.pos, sizeof(VEC_Vec)), 0) << "the effect stands where the leaves start";
  FieldG3DObj &obj = objs_->objects[w->objId];
  EXPECT_EQ(obj.flags & G3D_OBJ_STATE_MASK, G3D_OBJ_READY);
  EXPECT_EQ(obj.group, res_.resGroup);
  EXPECT_EQ(std::memcmp(&obj.transform.trans, &start.pos, sizeof(VEC_Vec)), 0);

  // The field's own pass leaves it alone; its draw turns it by the kind's
  // row (x, y, z taken in that order) and puts it where the effect is now.
  SIM_G3TagEnable(1);
  m2test::G3TagsSeen().clear();
  FieldG3DObjSystem_Draw(objs_);
  EXPECT_FALSE(Drawn(w->objId)) << "drawn by its effect only";
  o->pos.y += 3 * kTile;
  LEAVES_TASK_VTABLE.draw(effect, o->work);
  EXPECT_TRUE(Drawn(w->objId));
  EXPECT_EQ(obj.transform.trans.y, start.pos.y + 3 * kTile);
  MTX_Mtx33 want;
  MAT3_RotationEulerZYX(0x1000, 0x2000, 0x3000, &want);  // the kit's row for the right
  EXPECT_EQ(std::memcmp(&obj.transform.rotate, &want, sizeof want), 0);

  // One frame a step: it goes in the step that ends its animation.
  for (u32 f = 1; f < kFrames; f++) {
    LEAVES_TASK_VTABLE.update(effect, o->work);
    EXPECT_FALSE(o->deleted) << "frame " << f;
  }
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(objs_, w->objId, 0), (FX_fx32)(kFrames - 1) << 12);
  LEAVES_TASK_VTABLE.update(effect, o->work);
  EXPECT_TRUE(o->deleted);
  EXPECT_EQ(obj.flags & G3D_OBJ_STATE_MASK, G3D_OBJ_FREE) << "its exit frees the object";
  EXPECT_EQ(obj.actor, nullptr);
}

TEST_F(LeavesObject, EachKindTakesItsRowAndOnePastTheTableStandsUnturned) {
  const VEC_Vec at = Centre(4, 4);
  SetActorWPosValue(actor_, &at);
  struct Row {
    u32 dir;
    u16 x, y, z;  // the kit's rows
  } rows[] = {{DIR_UP, 0, 0, 0}, {DIR_DOWN, 0, 0x8000, 0}, {DIR_LEFT, 0, 0x4000, 0}, {DIR_RIGHT, 0x1000, 0x2000, 0x3000}};
  for (const Row &r : rows) {
    SetActorFaceDir(actor_, r.dir);
    FldeffLeaves_Start(effects_, actor_);
    ASSERT_FALSE(gPlayed.empty());
    PlayedObject *o = gPlayed.back().get();
    const FldeffLeavesWork *w = (const FldeffLeavesWork *)o->work;
    LEAVES_TASK_VTABLE.draw((FldEffTask *)o, o->work);
    MTX_Mtx33 want;
    MAT3_RotationEulerZYX(r.x, r.y, r.z, &want);
    EXPECT_EQ(std::memcmp(&objs_->objects[w->objId].transform.rotate, &want, sizeof want), 0) << r.dir;
  }
  PlayedObject *o = gPlayed.back().get();
  FldeffLeavesWork *w = (FldeffLeavesWork *)o->work;
  w->kind = LEAVES_KINDS;
  LEAVES_TASK_VTABLE.draw((FldEffTask *)o, o->work);
  MTX_Mtx33 unturned;
  MTX_Identity33(&unturned);
  EXPECT_EQ(std::memcmp(&objs_->objects[w->objId].transform.rotate, &unturned, sizeof unturned), 0);
  for (auto &p : gPlayed) LEAVES_TASK_VTABLE.exit((FldEffTask *)p.get(), p->work);
  u32 kept = 0;
  for (u32 i = 0; i < objs_->objCount; i++)
    kept += objs_->objects[i].group == res_.resGroup && (objs_->objects[i].flags & G3D_OBJ_STATE_MASK) != G3D_OBJ_FREE;
  EXPECT_EQ(kept, 0u) << "every exit frees its object";
}

} // namespace
