// Actors' 3D models: one resource group per object code, shared by the
// actors of that code and freed with the last of them.
#include <cstring>

#include "m2_test.h"
#include "m2/field_actor.h"
#include "m2/field_actor_g3d.h"
#include "m2/game_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Fixture with the 3D model system hung on a new game's actor system: it is made through sys_ and
// read back from there.
class ActorModels : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");
    gd_ = StartGameData();
    sys_ = GameData_GetActorSystem(gd_);
    ASSERT_NE(sys_, nullptr);
    FldActSys_AttachField(sys_, 0, gd_, nullptr, nullptr, nullptr, nullptr);
    FieldActorG3DSystem_Create(sys_, nullptr);
    g3d_ = FldActSys_GetActorG3DSystem(sys_);
    ASSERT_NE(g3d_, nullptr);
  }
  // Takes SetUp apart in reverse: the 3D system goes first, then the actors a test left, such as b
  // in the sharing test, then the field.
  void TearDown() override {
    FieldActorG3DSystem_Delete(sys_);
    FldActSys_DeleteAllActors(sys_);
    FldActSys_DetachField(sys_);
    M2Test::TearDown();
  }
  // Reads the code as the signed 16-bit value in the record's first two bytes; memcpy avoids an
  // unaligned read through a cast pointer.
  static s16 Code(FieldActor *a) {
    s16 c;
    std::memcpy(&c, GetActorMdlInfo(a)->bytes, 2);
    return c;
  }
  GameData *gd_ = nullptr;
  FldActSys *sys_ = nullptr;
  FieldActorG3DSystem *g3d_ = nullptr;
};

TEST_F(ActorModels, ActorsOfOneCodeShareAGroupUntilTheLastGoes) {
  FieldActor *a = CreateNewActorByParam(sys_, 1, 1, 0, 1, 3, 0, 10);
  FieldActor *b = CreateNewActorByParam(sys_, 2, 1, 0, 2, 3, 0, 10);
  // A model record names its own object code first.
  for (FieldActor *x : {a, b}) std::memcpy(GetActorMdlInfo(x)->bytes, &x->objCode, 2);
  const s16 code = Code(a);
  EXPECT_EQ(FieldActorG3DSystem_FindResGroup(g3d_, code), G3D_RES_GROUP_NONE);
  const u16 ia = FieldActorG3DSystem_AddObj(a), ib = FieldActorG3DSystem_AddObj(b);
  EXPECT_NE(FieldActorG3DSystem_FindResGroup(g3d_, code), G3D_RES_GROUP_NONE);
  u32 entries = 0;
  for (u32 i = 0; i < g3d_->count; i++) entries += g3d_->entries[i].code == code;
  EXPECT_EQ(entries, 1u);  // the second actor found the first one's group
  // The index from AddObj goes back with its actor, and before DeleteActor, since DelObj still
  // takes the actor. b keeps the group alive.
  FieldActorG3DSystem_DelObj(a, ia);
  DeleteActor(a);
  EXPECT_NE(FieldActorG3DSystem_FindResGroup(g3d_, code), G3D_RES_GROUP_NONE);
  FieldActorG3DSystem_DelObj(b, ib);
  EXPECT_EQ(FieldActorG3DSystem_FindResGroup(g3d_, code), G3D_RES_GROUP_NONE);
}

TEST_F(ActorModels, AGroupWithoutModelsIsStillMade) {
  // Slots 0, 1 and 3 hold -1. No actor is made with code 500 here, so the group is unloaded by
  // code instead of through DelObj.
  const s16 res[NPC_MDL_INFO_RES_COUNT] = {-1, -1, 7, -1, 8};
  FldActSys_SetupG3DObj(sys_, g3d_, 500, res);
  EXPECT_NE(FieldActorG3DSystem_FindResGroup(g3d_, 500), G3D_RES_GROUP_NONE);
  FieldActorG3DSystem_UnloadObjCode(g3d_, 500);
  EXPECT_EQ(FieldActorG3DSystem_FindResGroup(g3d_, 500), G3D_RES_GROUP_NONE);
}

} // namespace
