// The leaves effect over the kit's walk zone: the task starts on the centre
// of the actor's cell at the map's height, turned the actor's way, with the
// leaves handle; its resource comes and goes without leaving a block behind.
// Its object, run by the field's effect system, shows the leaves once where
// they started, turned by their kind, and goes with its animation.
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

// The leaves objects alive in the field's effect system, in slot order.
std::vector<FldEffTask *> LeavesObjects(FieldEffects *effects) {
  std::vector<FldEffTask *> out;
  for (u32 i = 0; i < effects->store->count; i++)
    if (effects->store->slots[i].inUse && effects->store->slots[i].vtable.init == LEAVES_TASK_VTABLE.init)
      out.push_back(&effects->store->slots[i]);
  return out;
}

class LeavesEffect : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    actor_ = FieldPlayer_GetActor(Field_GetPlayer(field_));
    ASSERT_NE(actor_, nullptr);
    effects_ = Field_GetFieldEffects(field_);
    ASSERT_NE(effects_, nullptr);
  }
  FieldEffects *effects_ = nullptr;
  FieldActor *actor_ = nullptr;
};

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
    // The field opened its effect archive before it was written.
    QJL_ArcToolFree(effects_->arc);
    effects_->arc = QJL_ArcSysCreateFileHandle(kEffectArchive, kFieldHeap);
    objs_ = Field_GetG3DObjSys(field_);
    ASSERT_NE(objs_, nullptr);
    ASSERT_FALSE(FieldEffects_IsLoaded(effects_, FLDEFF_LEAVES_HANDLE));
    const u32 kind = FLDEFF_LEAVES_HANDLE;
    FieldEffects_Load(effects_, &kind, 1);
    res_ = (FldeffLeavesRes *)FieldEffects_GetHandleData(effects_, FLDEFF_LEAVES_HANDLE);
    ASSERT_NE(res_, nullptr);
    FieldG3DObjSystem_SetupResources(objs_);  // the V-blank's upload of its textures
  }
  void TearDown() override {
    SIM_G3TagEnable(0);
    LeavesEffect::TearDown();
  }
  // Whether the last draws tagged the leaves' object.
  bool Drawn(u16 id) {
    bool seen = false;
    for (const auto &t : m2test::G3TagsSeen()) seen |= t.b == SIM_G3TagId(&objs_->objects[id]);
    m2test::G3TagsSeen().clear();
    return seen;
  }
  FieldG3DObjSystem *objs_ = nullptr;
  FldeffLeavesRes *res_ = nullptr;
};

TEST_F(LeavesObject, TheTaskStartsOnTheCellsCentreOnTheMapTurnedTheActorsWay) {
  VEC_Vec off = Centre(4, 4);
  off.x += 0x3000;  // still inside cell (4, 4), off its centre
  off.z -= 0x7000;
  off.y = 5 * kTile;  // above the ground
  SetActorWPosValue(actor_, &off);
  SetActorFaceDir(actor_, DIR_LEFT);
  FldeffLeaves_Start(effects_, actor_);
  std::vector<FldEffTask *> made = LeavesObjects(effects_);
  ASSERT_EQ(made.size(), 1u);
  FldEffTask *o = made[0];
  EXPECT_EQ(o->param, nullptr) << "the start's record is gone once it returns";
  const FldeffLeavesWork *w = (const FldeffLeavesWork *)o->work;
  EXPECT_EQ(w->owner, res_) << "the leaves kind's data";
  EXPECT_EQ(w->kind, (u16)DIR_LEFT);
  const VEC_Vec centre = Centre(4, 4);
  EXPECT_EQ(o->pos.x, centre.x);
  EXPECT_EQ(o->pos.z, centre.z);
  FX_fx32 ground = -1;
  ASSERT_TRUE(GetHeightFromMap(actor_, &centre, &ground));
  EXPECT_EQ(o->pos.y, ground) << "the map's height, not the actor's";
  FldeffLeaves_Start(effects_, nullptr);
  EXPECT_EQ(LeavesObjects(effects_).size(), 1u) << "no actor, no leaves";
}


TEST_F(LeavesObject, ItPlaysOnceWhereItStartedTurnedByItsKindAndGoes) {
  const VEC_Vec at = Centre(4, 4);
  SetActorWPosValue(actor_, &at);
  SetActorFaceDir(actor_, DIR_RIGHT);
  FldeffLeaves_Start(effects_, actor_);
  std::vector<FldEffTask *> made = LeavesObjects(effects_);
  ASSERT_EQ(made.size(), 1u);
  FldEffTask *effect = made[0];
  const VEC_Vec start = effect->pos;
  const FldeffLeavesWork *w = (const FldeffLeavesWork *)effect->work;
  EXPECT_EQ(w->owner, res_);
  EXPECT_EQ(w->objSys, objs_);
  EXPECT_EQ(w->kind, (u16)DIR_RIGHT);
  FieldG3DObj &obj = objs_->objects[w->objId];
  EXPECT_EQ(obj.flags & G3D_OBJ_STATE_MASK, G3D_OBJ_READY);
  EXPECT_EQ(obj.group, res_->resGroup);
  EXPECT_EQ(std::memcmp(&obj.transform.trans, &start, sizeof(VEC_Vec)), 0);

  // The field's own pass leaves it alone; its draw turns it by the kind's
  // row (x, y, z taken in that order) and puts it where the effect is now.
  SIM_G3TagEnable(1);
  m2test::G3TagsSeen().clear();
  FieldG3DObjSystem_Draw(objs_);
  EXPECT_FALSE(Drawn(w->objId)) << "drawn by its effect only";
  effect->pos.y += 3 * kTile;
  FieldEffects_Draw(effects_);
  EXPECT_TRUE(Drawn(w->objId));
  EXPECT_EQ(obj.transform.trans.y, start.y + 3 * kTile);
  MTX_Mtx33 want;
  MAT3_RotationEulerZYX(0x1000, 0x2000, 0x3000, &want);  // the kit's row for the right
  EXPECT_EQ(std::memcmp(&obj.transform.rotate, &want, sizeof want), 0);

  // One frame a step, run by the system's tasks: it goes in the step that
  // ends its animation.
  for (u32 f = 1; f < kFrames; f++) {
    FieldEffects_Update(effects_);
    EXPECT_TRUE(effect->inUse) << "frame " << f;
  }
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(objs_, w->objId, 0), (FX_fx32)(kFrames - 1) << 12);
  FieldEffects_Update(effects_);
  EXPECT_FALSE(effect->inUse);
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
    ASSERT_FALSE(LeavesObjects(effects_).empty());
    FldEffTask *o = LeavesObjects(effects_).back();
    const FldeffLeavesWork *w = (const FldeffLeavesWork *)o->work;
    LEAVES_TASK_VTABLE.draw(o, o->work);
    MTX_Mtx33 want;
    MAT3_RotationEulerZYX(r.x, r.y, r.z, &want);
    EXPECT_EQ(std::memcmp(&objs_->objects[w->objId].transform.rotate, &want, sizeof want), 0) << r.dir;
  }
  FldEffTask *o = LeavesObjects(effects_).back();
  FldeffLeavesWork *w = (FldeffLeavesWork *)o->work;
  w->kind = LEAVES_KINDS;
  LEAVES_TASK_VTABLE.draw(o, o->work);
  MTX_Mtx33 unturned;
  MTX_Identity33(&unturned);
  EXPECT_EQ(std::memcmp(&objs_->objects[w->objId].transform.rotate, &unturned, sizeof unturned), 0);
  for (FldEffTask *p : LeavesObjects(effects_)) FieldEffects_DeleteObject(p);
  u32 kept = 0;
  for (u32 i = 0; i < objs_->objCount; i++)
    kept += objs_->objects[i].group == res_->resGroup && (objs_->objects[i].flags & G3D_OBJ_STATE_MASK) != G3D_OBJ_FREE;
  EXPECT_EQ(kept, 0u) << "every exit frees its object";
}

} // namespace
