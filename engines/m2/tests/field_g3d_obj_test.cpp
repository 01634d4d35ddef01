// The field's 3D objects over a small archive: groups whose textures wait
// for the V-blank step and the objects that wait with them, animation steps
// and frames, which objects each draw call tags, redraw marks, freed and
// reused records, and an actor drawn as a 3D object following its actor.
#include <algorithm>
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "m2/arc.h"
#include "m2/field_actor.h"
#include "m2/field_actor_g3d.h"
#include "m2/field_g3d_obj.h"
#include "m2/field_light.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "hw/g3sim.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace field_g3d_obj_test {
namespace {

// The heap for the archive handle and the object system in the FieldG3DObjTest cases; ActorG3DDraw
// uses heap 0 instead.
constexpr HeapID kHeap = 7;
// 1.0 in fixed point with 12 fraction bits. The cases use it for one animation frame, one world
// unit and a scale of 1 alike.
constexpr FX_fx32 kFrame = 4096;

// Gives each case a fresh system with four group records and four object records, small enough
// that a case can fill either table.
class FieldG3DObjTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    g3dfix::FillRomTables();
    // The graphics system has to stand before the object system is created on the same heap, and
    // the archive has to be written before its handle is opened.
    QJL_G3DSysCreate(0, 1, 0, 1, 0, kHeap, nullptr);
    // 0: the model; 1 and 2: animations of 30 and 10 frames.
    OneArchive({g3dfix::Bmd0({g3dfix::Model("m", {"root"})}),
                g3dfix::AnimFile(G3D_SIG_BMA0, {{"a", 'M', 0, 30}}),
                g3dfix::AnimFile(G3D_SIG_BMA0, {{"b", 'M', 0, 10}})});
    arc_ = QJL_ArcSysCreateFileHandle(0, kHeap);
    sys_ = FieldG3DObjSystem_Create(kHeap, 4, 4);
    // The list of seen tags is shared by the cases, so it is emptied here to keep draws of an
    // earlier case out of the first Tagged().
    m2test::G3TagsSeen().clear();
  }
  void TearDown() override {
    // The tag switch is global and not part of sys_, so it is turned off here whether or not the
    // case turned it on.
    SIM_G3TagEnable(0);
    FieldG3DObjSystem_Free(sys_);
    QJL_ArcToolFree(arc_);
    M2Test::TearDown();
  }
  // Asks for model 0 and the first `anms` animations, which are members 1 and up: Request(2) takes
  // the 30-frame and the 10-frame one. The archive ends there, so `anms` may be 0 to 2.
  FieldG3DObjResRequest Request(u32 anms) {
    FieldG3DObjResRequest r;
    FieldG3DObjResRequest_Clear(&r);
    FieldG3DObjResRequest_SetModel(&r, arc_, 0);
    FieldG3DObjResRequest_SetAnmArc(&r, arc_);
    for (u32 k = 0; k < anms; k++) FieldG3DObjResRequest_AddAnm(&r, 1 + k);
    return r;
  }
  // The object records the last draw call tagged, in order.
  std::vector<u32> Tagged() {
    std::vector<u32> out;
    // The outer loop runs over the tags, so the result is in drawing order and not in record
    // order. Entries with a zero `a` are the resets between objects and are skipped.
    for (const auto &t : m2test::G3TagsSeen())
      for (u32 i = 0; i < sys_->objCount; i++)
        if (t.a != 0 && t.b == SIM_G3TagId(&sys_->objects[i])) out.push_back(i);
    // Emptied so that the next call reports just the draws made after this one.
    m2test::G3TagsSeen().clear();
    return out;
  }
  QJL_ArcTool *arc_ = nullptr;
  FieldG3DObjSystem *sys_ = nullptr;
};

// The last argument 0 of AddResGroup leaves the textures pending, so the object added to the group
// has no actor yet. The other cases of this fixture pass 1 when they need objects that are ready
// at once.
TEST_F(FieldG3DObjTest, ObjectsOfAGroupAwaitingItsTexturesWaitForTheVBlankStep) {
  const FieldG3DObjResRequest req = Request(1);
  const u16 g = FieldG3DObjSystem_AddResGroup(sys_, &req, 0);
  EXPECT_EQ(sys_->groups[g].texState, G3D_TEX_PENDING);
  const VEC_Vec at{3 * kFrame, 0, -5 * kFrame};
  const u16 o = FieldG3DObjSystem_AddObj(sys_, g, 0, &at);
  EXPECT_EQ(sys_->objects[o].flags & G3D_OBJ_STATE_MASK, G3D_OBJ_WAITING);
  EXPECT_EQ(sys_->objects[o].actor, nullptr);
  // A waiting object has nothing to step but still answers TRUE, unlike a free record, which
  // answers FALSE further down.
  EXPECT_TRUE(FieldG3DObjSystem_StepObjAnm(sys_, o, kFrame));
  SIM_G3TagEnable(1);
  // Set before the draw so that the check after it can tell a skipped object from a drawn one:
  // Draw clears the mark of objects that are ready.
  FieldG3DObjSystem_SetObjectRedrawFlag(sys_, o, TRUE);
  FieldG3DObjSystem_Draw(sys_);
  EXPECT_TRUE(Tagged().empty());
  EXPECT_TRUE(FieldG3DObjSystem_GetObjectRedrawFlag(sys_, o));  // not ready: not touched
  FieldG3DObjSystem_FreeObj(sys_, o);  // a waiting object is not freed
  EXPECT_EQ(sys_->objects[o].flags & G3D_OBJ_STATE_MASK, G3D_OBJ_WAITING);

  // While the system is being freed the step does nothing.
  sys_->ready = 0;
  FieldG3DObjSystem_SetupResources(sys_);
  EXPECT_EQ(sys_->objects[o].flags & G3D_OBJ_STATE_MASK, G3D_OBJ_WAITING);
  sys_->ready = 1;
  // One call does both halves: the group's textures go up, then the waiting object gets its actor.
  // The position given to AddObj has been kept until now, and the scale starts at 1.0 on its own.
  FieldG3DObjSystem_SetupResources(sys_);
  EXPECT_EQ(sys_->groups[g].texState, G3D_TEX_UPLOADED);
  EXPECT_EQ(sys_->objects[o].flags & G3D_OBJ_STATE_MASK, G3D_OBJ_READY);
  ASSERT_NE(sys_->objects[o].actor, nullptr);
  EXPECT_EQ(FieldG3DObjSystem_GetObjTransform(sys_, o)->trans.x, at.x);
  EXPECT_EQ(FieldG3DObjSystem_GetObjTransform(sys_, o)->trans.z, at.z);
  EXPECT_EQ(FieldG3DObjSystem_GetObjTransform(sys_, o)->scale.y, kFrame);
  FieldG3DObjSystem_Draw(sys_);
  EXPECT_EQ(Tagged(), std::vector<u32>{o});

  // A free record answers no running animation; a free group index nothing.
  EXPECT_FALSE(FieldG3DObjSystem_StepObjAnm(sys_, 3, kFrame));
  // Index 9 lies past the four group records; the call adds nothing and returns 0.
  EXPECT_EQ(FieldG3DObjSystem_AddObj(sys_, 9, 0, nullptr), 0);
}

// A request holds at most eight animations, so their indexes are 0 to 7 and 8 is free to mean all
// of them.
TEST_F(FieldG3DObjTest, AnimationsStepStopOrWrapAndAnimation8SetsThemAll) {
  const FieldG3DObjResRequest req = Request(2);
  const u16 g = FieldG3DObjSystem_AddResGroup(sys_, &req, 1);
  const u16 o = FieldG3DObjSystem_AddObj(sys_, g, 0, nullptr);
  ASSERT_EQ(sys_->groups[g].anmCount, 2);
  FieldG3DObjSystem_SetAnmFrame(sys_, o, 8, 5 * kFrame);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(sys_, o, 0), 5 * kFrame);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(sys_, o, 1), 5 * kFrame);
  // An index below 8 changes that animation alone: the first stays at 5 while the second goes back
  // to 0.
  FieldG3DObjSystem_SetAnmFrame(sys_, o, 1, 0);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(sys_, o, 0), 5 * kFrame);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(sys_, o, 1), 0);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(sys_, o, 2), 0);  // past the count

  // The short one stops at 9 while the long one runs on: still running.
  EXPECT_TRUE(FieldG3DObjSystem_StepObjAnm(sys_, o, 12 * kFrame));
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(sys_, o, 1), 9 * kFrame);
  // 17 + 20 is past the last frame, 29, so now both have ended and the answer turns FALSE.
  EXPECT_FALSE(FieldG3DObjSystem_StepObjAnm(sys_, o, 20 * kFrame));
  FieldG3DObjSystem_SetAnmFrame(sys_, o, 8, 0);
  // The looping step takes the long animation to 11. The short one passes its end and restarts at
  // 0; the extra frame, 11 - 10 = 1, is not carried over.
  FieldG3DObjSystem_StepObjAnmLoop(sys_, o, 11 * kFrame);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(sys_, o, 0), 11 * kFrame);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(sys_, o, 1), 0);  // wrapped
}

// Three ready objects differ only in their flags: 0 is plain, 1 is hidden and 2 is drawn on
// request. That separates what Draw skips from what DrawObj skips.
TEST_F(FieldG3DObjTest, HiddenAndOnRequestObjectsAndRedrawMarks) {
  const FieldG3DObjResRequest req = Request(0);
  const u16 g = FieldG3DObjSystem_AddResGroup(sys_, &req, 1);
  u16 o[3];
  // Records are handed out from the lowest free one, which lets the rest of the case use 0, 1 and
  // 2 as fixed indexes.
  for (u16 &i : o) i = FieldG3DObjSystem_AddObj(sys_, g, 0, nullptr);
  EXPECT_EQ(std::vector<u16>(o, o + 3), (std::vector<u16>{0, 1, 2}));
  FieldG3DObjSystem_SetObjectHidden(sys_, o[1], TRUE);
  FieldG3DObjSystem_SetObjectManualDraw(sys_, o[2], TRUE);
  for (u16 i : o) FieldG3DObjSystem_SetObjectRedrawFlag(sys_, i, TRUE);
  SIM_G3TagEnable(1);
  FieldG3DObjSystem_Draw(sys_);
  EXPECT_EQ(Tagged(), std::vector<u32>{0});
  // Draw clears the mark of each ready object, even of the two it did not draw. In the first case
  // the mark stayed because the object was still waiting.
  for (u16 i : o) EXPECT_FALSE(FieldG3DObjSystem_GetObjectRedrawFlag(sys_, i)) << i;
  // Hiding holds for a direct request too, so object 1 stays untagged, while object 2 is drawn
  // because the on-request flag only keeps it out of Draw.
  FieldG3DObjSystem_DrawObj(sys_, o[1]);
  FieldG3DObjSystem_DrawObj(sys_, o[2]);
  EXPECT_EQ(Tagged(), std::vector<u32>{2});
  // Every call ends with the tag reset.
  FieldG3DObjSystem_DrawObj(sys_, o[0]);
  // Stops the case on an empty list, since back() on an empty vector is undefined.
  ASSERT_FALSE(m2test::G3TagsSeen().empty());
  EXPECT_EQ(m2test::G3TagsSeen().back().a, 0u);
  m2test::G3TagsSeen().clear();

  // A freed record is reused under a new identity; with all taken, 0.
  const u32 oldId = SIM_G3TagId(&sys_->objects[1]);
  // A ready object is freed at once and loses its actor, unlike the waiting one in the first case.
  FieldG3DObjSystem_FreeObj(sys_, o[1]);
  EXPECT_EQ(sys_->objects[1].actor, nullptr);
  EXPECT_EQ(FieldG3DObjSystem_AddObj(sys_, g, 0, nullptr), 1);
  EXPECT_NE(SIM_G3TagId(&sys_->objects[1]), oldId);
  // Record 1 is taken again, so 3 is the last free one; the add after it finds the table full.
  EXPECT_EQ(FieldG3DObjSystem_AddObj(sys_, g, 0, nullptr), 3);
  EXPECT_EQ(FieldG3DObjSystem_AddObj(sys_, g, 0, nullptr), 0);
  // The refused add returned 0, which is also the index of a real object, so this checks that
  // record 0 is still in use.
  EXPECT_EQ(sys_->objects[0].flags & G3D_OBJ_STATE_MASK, G3D_OBJ_READY);
}

TEST_F(FieldG3DObjTest, GroupsFillAndFreeAndAnimationsPastEightAreDropped) {
  FieldG3DObjResRequest req = Request(0);
  // The same member is added ten times. Repeats are not merged: each takes a place until the eight
  // are full, and the last two are dropped.
  for (u32 k = 0; k < 10; k++) FieldG3DObjResRequest_AddAnm(&req, 1);
  EXPECT_EQ(req.anmCount, 8);
  for (u16 want = 0; want < 4; want++) EXPECT_EQ(FieldG3DObjSystem_AddResGroup(sys_, &req, 1), want);
  EXPECT_EQ(FieldG3DObjSystem_AddResGroup(sys_, &req, 1), 0);  // full
  FieldG3DObjSystem_FreeResGroup(sys_, 2);
  EXPECT_EQ(sys_->groups[2].model, nullptr);
  // Group 2 is the only free record, so a new group must land there; pending textures make no
  // difference to the choice.
  EXPECT_EQ(FieldG3DObjSystem_AddResGroup(sys_, &req, 0), 2);
}

TEST_F(FieldG3DObjTest, TheColourFilterReachesTheTextureFileWhenThereIsOne) {
  g3dfix::TexData data;
  // Sixteen colours of two bytes, low byte first: 0x1F, 0x00 reads back as 0x001F, the five red
  // bits full and green and blue zero.
  for (int i = 0; i < 16; i++) data.palettes.insert(data.palettes.end(), {0x1F, 0x00});  // pure red
  data.paletteNames = {{"p", 0, 0}};
  const romfix::Bytes tex = g3dfix::Btx0({}, data);
  // In this archive member 1 is a texture file and not an animation, so the case opens a handle of
  // its own after writing it.
  OneArchive({g3dfix::Bmd0({g3dfix::Model("m", {"root"})}), tex});
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, kHeap);
  FieldColorPostFX fx{nullptr, 1};
  // Set before the group is added, because the filter works while the group loads: the palette is
  // checked right after AddResGroup, with no SetupResources between.
  FieldG3DObjSystem_SetColorPostFX(sys_, &fx);
  FieldG3DObjResRequest req;
  FieldG3DObjResRequest_Clear(&req);
  FieldG3DObjResRequest_SetModel(&req, arc, 0);
  req.textureArc = arc;
  req.texture = 1;
  const u16 g = FieldG3DObjSystem_AddResGroup(sys_, &req, 0);
  ASSERT_NE(sys_->groups[g].texture, nullptr);
  const u16 *palette = (const u16 *)QVS_G3dGetPlttData(QJL_G3DResGetTexData(sys_->groups[g].texture));
  ASSERT_NE(palette, nullptr);
  // Checks only that the colour changed, not which tint came out, so the filter's formula can
  // change without breaking the case.
  EXPECT_NE(palette[0], 0x001F);
  FieldG3DObjSystem_FreeResGroup(sys_, g);
  QJL_ArcToolFree(arc);
}

// An actor drawn as a 3D object: its model and animation from the actor
// system's data archive.
class ActorG3DDraw : public M2Test {
 protected:
  // The data archive is written before the game data and the actor system start, and the object
  // system exists before FieldActorG3DSystem_Create ties the two together. The actor comes last,
  // as it needs the actor system attached to a field.
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");
    g3dfix::FillRomTables();
    QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
    std::filesystem::create_directories("a/0/4");
    ASSERT_TRUE(romfix::WriteFile("a/0/4/8", romfix::Varc({g3dfix::Bmd0({g3dfix::Model("m", {"root"})}),
                                                          g3dfix::AnimFile(G3D_SIG_BMA0, {{"a", 'M', 0, 4}})})));
    gd_ = StartGameData();
    actors_ = GameData_GetActorSystem(gd_);
    FldActSys_AttachField(actors_, 0, gd_, nullptr, nullptr, nullptr, nullptr);
    objects_ = FieldG3DObjSystem_Create(0, 4, 4);
    FieldActorG3DSystem_Create(actors_, objects_);
    actor_ = CreateNewActorByParam(actors_, 2, 3, 0, 1, 3, 0, 0);
    ASSERT_NE(actor_, nullptr);
    // The model record: its code, then model 0, no second model, animation 1.
    u8 *info = GetActorMdlInfo(actor_)->bytes;
    // The record is plain bytes, so the fields are copied in with memcpy and need no alignment. It
    // is changed in place before a case creates the actor's draw, which picks its resources from
    // it; -1 marks an unused place.
    std::memcpy(info, &actor_->objCode, 2);
    const s16 res[NPC_MDL_INFO_RES_COUNT] = {0, -1, 1, -1, -1};
    std::memcpy(info + NPC_MDL_INFO_RES_OFFSET, res, sizeof res);
  }
  // Undoes SetUp in reverse: the object system goes last because the actors' drawing was created
  // on top of it.
  void TearDown() override {
    FieldActorG3DSystem_Delete(actors_);
    FldActSys_DeleteAllActors(actors_);
    FldActSys_DetachField(actors_);
    FieldG3DObjSystem_Free(objects_);
    M2Test::TearDown();
  }
  // The actor's draw work begins with the two-byte index of its object. It is read anew on each
  // call, since waking the actor up may give it another record.
  u16 Index() {
    u16 v;
    std::memcpy(&v, FldAct_GetBillboardActorWorkPtr(actor_), 2);
    return v;
  }
  FieldG3DObj &Obj() { return objects_->objects[Index()]; }
  GameData *gd_ = nullptr;
  FldActSys *actors_ = nullptr;
  FieldG3DObjSystem *objects_ = nullptr;
  FieldActor *actor_ = nullptr;
};

TEST_F(ActorG3DDraw, TheObjectFollowsTheActorHiddenOrNotAndLoopsUnlessPaused) {
  FieldActorG3DObjDraw_Create(actor_);
  FieldG3DObjSystem_SetupResources(objects_);  // the group's textures go up in V-blank
  ASSERT_EQ(Obj().flags & G3D_OBJ_STATE_MASK, G3D_OBJ_READY);
  const VEC_Vec off{0, 3 * kFrame, 0};
  SetActorWPosOffset(actor_, &off);
  // One update does two things: it places the object at the actor's position plus the offset, and
  // it moves the animation on by one frame, from 0 to 1.
  FieldActorG3DObjDraw_Update(actor_);
  VEC_Vec pos;
  CopyActorWPos(actor_, &pos);
  EXPECT_EQ(Obj().transform.trans.y, pos.y + 3 * kFrame);
  EXPECT_EQ(Obj().transform.trans.x, pos.x);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(objects_, Index(), 0), kFrame);

  // Hidden, it still moves; paused, the pose stays.
  SetActorHidden(actor_, 1);
  const VEC_Vec moved{pos.x + 16 * kFrame, pos.y, pos.z};
  SetActorWPosValue(actor_, &moved);
  FieldActorG3DObjDraw_Update(actor_);
  EXPECT_TRUE(Obj().flags & G3D_OBJ_HIDDEN);
  EXPECT_EQ(Obj().transform.trans.x, moved.x);
  SetActorFlag(actor_, FLDACT_ANIME_PAUSED);
  FieldActorG3DObjDraw_Update(actor_);
  // The hidden update took the animation from 1 to 2, and the paused one left it there.
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(objects_, Index(), 0), 2 * kFrame);
  ClearActorFlag(actor_, FLDACT_ANIME_PAUSED);
  SetActorHidden(actor_, 0);
  // With four frames, three updates go 2 to 3, 3 to 0 and 0 to 1.
  for (int i = 0; i < 3; i++) FieldActorG3DObjDraw_Update(actor_);
  EXPECT_FALSE(Obj().flags & G3D_OBJ_HIDDEN);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(objects_, Index(), 0), kFrame);  // 4 frames, wrapped

  // Suspended and woken, the actor has a fresh object with its animation
  // from the start.
  FieldActorG3DObjDraw_Suspend(actor_);
  // Looks at record 0 directly, the one the only object had, and not through Index(), because the
  // actor has no object now.
  EXPECT_EQ(objects_->objects[0].actor, nullptr);
  FieldActorG3DObjDraw_WakeUp(actor_);
  // The woken object waits for its textures like a new one, so the V-blank step has to run again
  // before it is ready.
  FieldG3DObjSystem_SetupResources(objects_);
  ASSERT_EQ(Obj().flags & G3D_OBJ_STATE_MASK, G3D_OBJ_READY);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(objects_, Index(), 0), 0);
  FieldActorG3DObjDraw_Delete(actor_);
}

} // namespace
}  // namespace field_g3d_obj_test
