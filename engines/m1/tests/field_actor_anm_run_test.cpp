// Cut-scene curves on the running field: the player's actor follows curve 0
// three tiles east facing right with its shadow hidden, is settled on his
// new tile when it ends (its shadow back), then turns nowhere along the 45
// degree curve 1, whose end keeps the shadow hidden.
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1kit.h"
#include "m1/field_actor.h"
#include "m1/field_actor_anm.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"

using namespace QZ_NS;

namespace m1_field_actor_anm_run_test {

class ActorCurveRun : public m1test::FieldRunTest {};

struct Frame {
  u32 done;
  s32 x, gx, gz, face;
  u32 hidden;
};

TEST_F(ActorCurveRun, TheActorFollowsItsCurveAndSettlesOnItsLastTile) {
  FieldActorAnmWork *w = nullptr;
  VEC_Vec base{};
  s32 gx0 = 0, gz0 = 0;
  std::vector<Frame> seen;
  int secondAt = -1;
  const int frames = RunMainFrames(
      m1test::SavedGame(),
      [&](Field *field) {
        FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
        CopyActorWPos(a, &base);
        gx0 = GetGPosX(a), gz0 = GetGPosZ(a);
        w = FieldActorAnmProc_Create(field, GetActorUID(a), &base, Field_GetHeapID(field));
        ASSERT_NE(w, nullptr);
        FieldActorAnmProc_Play(w, 0);
        EXPECT_EQ(FieldActorAnmProc_IsPlaying(w), 0u) << "a curve plays";
        EXPECT_EQ(GetActorFaceDir(a), 3) << "faces right from the first frame";
      },
      [&](Field *, int n) {
        if (secondAt < 0 && n > 0 && seen.back().done) secondAt = n, FieldActorAnmProc_Play(w, 1);
      },
      [&](Field *field, int n) {
        FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
        VEC_Vec at;
        CopyActorWPos(a, &at);
        seen.push_back({FieldActorAnmProc_IsPlaying(w), at.x - base.x, GetGPosX(a), GetGPosZ(a), GetActorFaceDir(a),
                        CheckActorMovementFlag(a, FLDACT_MOVE_SHADOW_HIDDEN)});
        if (n == 19) FieldActorAnmProc_Free(w);  // while the field's process manager lives
      },
      20);
  ASSERT_EQ(frames, 20) << "the field ran";
  ASSERT_NE(w, nullptr);

  // Curve 0 has four frames: three steps, then the end.
  for (int n = 0; n < 3; n++) {
    EXPECT_EQ(seen[n].done, 0u) << n;
    EXPECT_EQ(seen[n].x, (n + 1) * 16 * 4096) << n;
    EXPECT_NE(seen[n].hidden, 0u) << "shadow hidden while it plays";
  }
  const Frame &end = seen[3];
  EXPECT_EQ(end.done, 1u);
  EXPECT_EQ(end.x, 3 * 16 * 4096) << "stays at the last frame's place";
  EXPECT_EQ(end.gx, gx0 + 3) << "the grid follows the world position";
  EXPECT_EQ(end.gz, gz0);
  EXPECT_EQ(end.face, 3);
  EXPECT_EQ(end.hidden, 0u) << "curve 0 gives the shadow back";

  // Curve 1 at 45 degrees: moves south, the facing stays; its end keeps the
  // shadow hidden.
  ASSERT_EQ(secondAt, 4);
  EXPECT_EQ(seen[4].done, 0u);
  const Frame &end1 = seen[secondAt + 2];
  EXPECT_EQ(end1.done, 1u);
  EXPECT_EQ(end1.face, 3);
  EXPECT_EQ(end1.gz, gz0 + 2);
  EXPECT_NE(end1.hidden, 0u);
  EXPECT_EQ(seen.back().gz, gz0 + 2) << "settled";
}

} // namespace m1_field_actor_anm_run_test
