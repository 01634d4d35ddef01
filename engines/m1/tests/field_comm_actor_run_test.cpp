// Link players on the running field: a communication actor copies the remote
// facing, place and visibility each frame, showing the standing, walking or
// running picture by how far the place moved; lookups skip empty slots; a
// delete from elsewhere is remembered so no slot deletes its actor again.
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_actor.h"
#include "m1/field_comm_actor.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"

using namespace QZ_NS;

namespace m1_field_comm_actor_run_test {

class CommActorRun : public m1test::FieldRunTest {};

struct Remote {
  u16 dir = 2;
  VEC_Vec pos{};
  u32 hidden = 0;
};

struct Seen {
  s32 anm, face, dx;
  BOOL hidden;
};

TEST_F(CommActorRun, ALinkPlayerFollowsItsRemoteStateAndIsDeletedOnce) {
  FldCommActSys *sys = nullptr;
  Remote first, second;
  VEC_Vec start{};
  std::vector<Seen> seen;
  u16 found = 0;
  s32 index = 0;
  BOOL foundAny = FALSE;
  u32 deletedAtReset = 0;
  const int frames = RunMainFrames(
      m1test::SavedGame(),
      [&](Field *field) {
        CopyActorWPos(FieldPlayer_GetActor(Field_GetPlayer(field)), &start);
        first.pos = {start.x + 2 * 16 * 4096, start.y, start.z};
        second.pos = {start.x, start.y, start.z + 3 * 16 * 4096};
        sys = FldCommActSys_Create(2, Field_GetActorSystem(field), Field_GetHeapID(field), 1);
        ASSERT_NE(FldCommActSys_CreateActor(sys, 7, 1, &first.dir, &first.pos, &first.hidden), nullptr);
        ASSERT_NE(FldCommActSys_CreateActor(sys, 8, 1, &second.dir, &second.pos, nullptr), nullptr);
        EXPECT_EQ(FldCommActSys_CreateActor(sys, 9, 1, &second.dir, &second.pos, nullptr), nullptr) << "two slots";
      },
      [&](Field *field, int n) {
        if (n == 3) first.pos.x += 3 * 4096, first.dir = 3;  // three units: walking
        if (n == 4) first.pos.x += 4 * 4096;                 // four units: running
        if (n == 5) first.hidden = 1;
        if (n == 6) {
          // The first slot freed, the second still found behind it.
          FldCommActSys_DeleteActor(sys, 7);
          EXPECT_EQ(FldCommActSys_GetActorByID(sys, 7), nullptr);
          foundAny = FldCommActSys_FindActor(sys, GetGPosX(FldCommActSys_GetActorByID(sys, 8)),
                                             FldAct_GetGPosY(FldCommActSys_GetActorByID(sys, 8)),
                                             GetGPosZ(FldCommActSys_GetActorByID(sys, 8)), &found, &index);
        }
        if (n == 7) {
          // Kept across zone swaps, so only a delete of its own removes it.
          DeleteAllActors(Field_GetActorSystem(field));
          EXPECT_EQ(sys->slots[1].actorDeleted, 0u);
          DeleteActor(sys->slots[1].actor);
          deletedAtReset = sys->slots[1].actorDeleted;
          FldCommActSys_Free(sys);  // must not delete the actor again
          sys = nullptr;
        }
      },
      [&](Field *, int n) {
        if (n >= 6 || !sys) return;
        FldActor *a = FldCommActSys_GetActorByID(sys, 7);
        VEC_Vec at;
        CopyActorWPos(a, &at);
        seen.push_back({FldAct_GetAnmStatus(a), GetActorFaceDir(a), at.x - first.pos.x, IsActorHidden(a)});
      },
      10);
  ASSERT_EQ(frames, 10) << "the field ran";
  ASSERT_EQ(seen.size(), 6u);
  for (int n = 0; n < 3; n++) {
    EXPECT_EQ(seen[n].anm, 0) << "standing, frame " << n;
    EXPECT_EQ(seen[n].face, 2);
    EXPECT_EQ(seen[n].dx, 0);
  }
  EXPECT_EQ(seen[3].anm, 3) << "walking";
  EXPECT_EQ(seen[3].face, 3);
  EXPECT_EQ(seen[3].dx, 0) << "at the remote place";
  EXPECT_EQ(seen[4].anm, 10) << "running";
  EXPECT_FALSE(seen[4].hidden);
  EXPECT_TRUE(seen[5].hidden);
  EXPECT_TRUE(foundAny);
  EXPECT_EQ(found, 8);
  EXPECT_EQ(index, 2) << "past the slot examined";
  EXPECT_EQ(deletedAtReset, 1u) << "the movement code's delete marked the slot";
}

} // namespace m1_field_comm_actor_run_test
