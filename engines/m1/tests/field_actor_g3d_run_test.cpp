// Actors drawn as 3D objects on the running field: each shows one object of
// the field's 3D object system that stands where the actor is drawn, hides
// with it and loops its animation unless the actor's animation is paused;
// a suspend and wake make a new object, and the code's models are loaded
// once and given back with the last actor wearing it.
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_acmd.h"
#include "m1/field_actor.h"
#include "m1/field_actor_g3d.h"
#include "m1/field_g3d_obj.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_field_actor_g3d_run_test {

class G3DActorRun : public m1test::FieldRunTest {};

// Raw command numbers for FldAct_SetAcmd. The test ends each one with FldAct_EndAcmd before it
// sets the next.
enum : u32 { ACMD_HIDE = 69, ACMD_PAUSE_ANIME = 73, ACMD_RESUME_ANIME = 74 };

// One sample of the shown actor's object, taken after each frame. atActor holds only when all
// three coordinates equal the actor's draw position exactly, with no tolerance.
struct Seen {
  u16 index;
  bool live, hidden, atActor;
  FX_fx32 frame;
};

// Reads the object index from the first u16 of the actor's draw work. This relies on the layout of
// that work, so a change that moves the index away from its start breaks both tests. An actor
// without an object holds FLDACT_G3D_NO_OBJ here.
u16 ObjectOf(FldActor *a) { return *(const u16 *)FldAct_GetBlActWorkPtr(a); }

TEST_F(G3DActorRun, AnActorShownAsA3DObjectFollowsHidesAndLoopsWithIt) {
  FldActor *shown = nullptr, *other = nullptr;
  FieldActorG3DSystem *table = nullptr;
  u16 group = G3D_OBJ_NO_GROUP;
  std::vector<Seen> seen;
  bool groupFreed = false;
  u32 entriesAtEnd = 0;
  // The second callback acts before frame n and the third samples after it, so seen[n] already
  // follows the action of step n. The script hides at 4, pauses at 8, resumes at 12, suspends and
  // wakes at 14 and deletes at 18.
  const int frames = RunMainFrames(
      m1test::SavedGame(),
      [&](Field *field) {
        FldActSys *sys = Field_GetActorSystem(field);
        FldActor *player = FieldPlayer_GetActor(Field_GetPlayer(field));
        const s32 x = GetGPosX(player), z = GetGPosZ(player);
        // Both actors wear the same code, two tiles to either side of the player, so that sharing
        // of the group and its table entry can be seen. Ids 40 and 41 keep them apart.
        shown = CreateNewActorByParam(sys, x + 2, z, 1, 40, m1kit::kG3dActorCode, 0, player->zoneId);
        other = CreateNewActorByParam(sys, x - 2, z, 1, 41, m1kit::kG3dActorCode, 0, player->zoneId);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(shown->drawFuncs, &FIELD_ACTOR_VTABLE_G3D_OBJ);
        table = (FieldActorG3DSystem *)sys->g3dSystem;
        ASSERT_NE(table, nullptr);
        FieldG3DObjSystem *objects = Field_GetG3DObjSys(field);
        ASSERT_EQ(FldAct_GetG3DObjSystem(shown), objects);
        EXPECT_NE(ObjectOf(shown), ObjectOf(other));
        group = objects->objects[ObjectOf(shown)].group;
        EXPECT_EQ(objects->objects[ObjectOf(other)].group, group) << "one group for the code";
        u32 entries = 0;
        // The table keeps codes as signed 16-bit values with -1 for a free entry, so the kit's
        // code is cast to s16 before the comparison. Two actors must still give a count of 1.
        for (u32 i = 0; i < table->count; i++) entries += table->entries[i].code == (s16)m1kit::kG3dActorCode;
        EXPECT_EQ(entries, 1u);
      },
      [&](Field *field, int n) {
        // A failed ASSERT in the set-up lambda only leaves that lambda and the frames still run,
        // so a null actor has to be skipped here.
        if (!shown) return;
        if (n == 4) FldAct_SetAcmd(shown, ACMD_HIDE);
        // The hide command is ended before the pause is set. The pause already holds in frame 8,
        // which is why seen[8] is the reference for samples 9 to 11.
        if (n == 8) FldAct_EndAcmd(shown), FldAct_SetAcmd(shown, ACMD_PAUSE_ANIME);
        if (n == 12) {
          FldAct_EndAcmd(shown), FldAct_SetAcmd(shown, ACMD_RESUME_ANIME);
        }
        // Suspend and wake run back to back before the same frame, so no sample falls between them
        // and seen[14] already reads the object made by the wake.
        if (n == 14) {
          FldAct_EndAcmd(shown);
          FldAct_InvokeSuspendCallback(shown);
          FldAct_InvokeWakeUpCallback(shown, 0);
        }
        if (n == 18) {
          // The deletes are checked one after the other: after the first the group must still have
          // its model, after the second it must be null. Reversing a check and a delete would lose
          // the proof that the group is shared.
          FieldG3DObjSystem *objects = Field_GetG3DObjSys(field);
          DeleteActor(other);
          EXPECT_NE(objects->groups[group].model, nullptr) << "kept while one actor wears the code";
          DeleteActor(shown);
          groupFreed = objects->groups[group].model == nullptr;
          // Counted while the field and its table still exist, and compared only after the run,
          // when the table pointer may no longer be read.
          for (u32 i = 0; i < table->count; i++) entriesAtEnd += table->entries[i].code != -1;
          // Clearing the pointer stops the sampling callback for frames 18 and 19, as the actor is
          // gone.
          shown = nullptr;
        }
      },
      [&](Field *field, int) {
        if (!shown) return;
        FieldG3DObjSystem *objects = Field_GetG3DObjSys(field);
        // Read again each frame, since the wake at frame 14 may give the actor another index.
        const u16 index = ObjectOf(shown);
        const FieldG3DObj &o = objects->objects[index];
        VEC_Vec at;
        CopyActorPosAllAdd(shown, &at);
        const VEC_Vec &t = FieldG3DObjSystem_GetObjTransform(objects, index)->trans;
        seen.push_back({index, (o.flags & G3D_OBJ_STATE) == G3D_OBJ_LIVE, (o.flags & G3D_OBJ_HIDDEN) != 0,
                        t.x == at.x && t.y == at.y && t.z == at.z, FieldG3DObjSystem_GetAnmFrame(objects, index, 0)});
      },
      20);
  ASSERT_EQ(frames, 20);
  // Frames 0 to 17 give one sample each. The fixed indices below rely on this count, so it is
  // asserted before they are used.
  ASSERT_EQ(seen.size(), 18u);
  for (int n = 0; n < 18; n++) EXPECT_TRUE(seen[n].atActor) << n;
  // Up by the V-blank's set-up, then looping.
  EXPECT_TRUE(seen[0].live);
  EXPECT_GT(seen[3].frame, seen[2].frame);
  // Hidden with the actor, still animating.
  EXPECT_FALSE(seen[3].hidden);
  EXPECT_TRUE(seen[6].hidden);
  EXPECT_GT(seen[7].frame, seen[6].frame);
  // Paused: the frame holds, then runs again.
  for (int n = 9; n < 12; n++) EXPECT_EQ(seen[n].frame, seen[8].frame) << n;
  // Only a difference is asked for, because a looping animation may have wrapped to a smaller
  // frame by now.
  EXPECT_NE(seen[13].frame, seen[12].frame);
  // A suspend and wake: a new object whose animation starts over.
  EXPECT_LT(seen[14].frame, seen[13].frame);
  EXPECT_TRUE(groupFreed) << "the last actor of the code gives its models back";
  EXPECT_EQ(entriesAtEnd, 0u);
}

// With every resource group taken the actor shows no object, so neither its
// updates nor its delete touch the first object, someone else's.
TEST_F(G3DActorRun, AFullGroupTableShowsNoObjectAndLeavesOthersAlone) {
  std::vector<u16> filled;
  FldActor *shown = nullptr;
  u32 firstFlags = 0;
  VEC_Vec firstAt{};
  // Starts as true so that the last check fails if the set-up stops before it scans the table.
  bool registered = true;
  const int frames = RunMainFrames(
      m1test::SavedGame(),
      [&](Field *field) {
        FldActSys *sys = Field_GetActorSystem(field);
        FieldG3DObjSystem *objects = Field_GetG3DObjSys(field);
        // An object must already stand at index 0, or the comparisons after each frame would prove
        // nothing about leaving others alone.
        ASSERT_NE(objects->objects[0].flags & G3D_OBJ_STATE, 0u) << "the field shows a first object";
        firstFlags = objects->objects[0].flags;
        firstAt = objects->objects[0].status.trans;
        FieldG3DObjResRequest r;
        FieldG3DObjResRequest_Clear(&r);
        FieldG3DObjResRequest_SetModel(&r, GetMMSysDataArcHandle(sys), m1kit::kG3dActorModel);
        // Adds the same request until the system answers G3D_OBJ_NO_GROUP, so the actor created
        // next finds no group left. Each group is remembered because the test has to free it
        // itself.
        for (u16 g; (g = FieldG3DObjSystem_AddResGroup(objects, &r, FALSE)) != G3D_OBJ_NO_GROUP;) filled.push_back(g);
        FldActor *player = FieldPlayer_GetActor(Field_GetPlayer(field));
        shown = CreateNewActorByParam(sys, GetGPosX(player) + 2, GetGPosZ(player), 1, 40, m1kit::kG3dActorCode, 0,
                                      player->zoneId);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(ObjectOf(shown), FLDACT_G3D_NO_OBJ);
        const auto *table = (const FieldActorG3DSystem *)sys->g3dSystem;
        registered = false;
        for (u32 i = 0; i < table->count; i++) registered |= table->entries[i].code != -1;
      },
      [&](Field *field, int n) {
        if (n != 3 || !shown) return;
        // The actor is deleted while the table is still full, and only then are the groups freed.
        // Frames 3 and 4 are still sampled, so damage done to the first object by the delete would
        // show too.
        DeleteActor(shown);
        shown = nullptr;
        for (u16 g : filled) FieldG3DObjSystem_FreeResGroup(Field_GetG3DObjSys(field), g);
      },
      [&](Field *field, int) {
        const FieldG3DObj &first = Field_GetG3DObjSys(field)->objects[0];
        EXPECT_EQ(first.flags, firstFlags);
        EXPECT_EQ(first.status.trans.x, firstAt.x);
        EXPECT_EQ(first.status.trans.z, firstAt.z);
      },
      5);
  EXPECT_EQ(frames, 5);
  // At least one group was added, so the table was full through this loop and not unusable from
  // the start.
  EXPECT_FALSE(filled.empty());
  EXPECT_FALSE(registered) << "no entry for a code without a group";
}

}  // namespace m1_field_actor_g3d_run_test
