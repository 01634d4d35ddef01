// The slide down a rail slope as the field runs it: its overlay loaded
// from the start to the last step, the player turned first, another actor
// left facing its own way.
#include "m1_field_run.h"
#include "m1/event_rail_slipdown.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"
#include "m1/ovl.h"

namespace m1_event_rail_slipdown_test {

using namespace QZ_NS;

class SlipdownRun : public m1test::FieldRunTest {
 protected:
  // The scan goes through the list of each region, so the answer does not depend on where the
  // overlay is placed.
  static bool Loaded() {
    for (u32 r = 0; r < OVL_REGIONS; r++)
      for (u32 i = 0; i < QJL_OvlGetListCount(r); i++)
        if (QJL_OvlGetList(r)[i].loaded && QJL_OvlGetList(r)[i].id == (s32)RAIL_SLIPDOWN_OVERLAY) return true;
    return false;
  }
};

TEST_F(SlipdownRun, TheSlidesOverlayStaysLoadedUntilItsEventEnds) {
  GSYS *system = nullptr;
  FldActor *player = nullptr;
  // loadedAfter starts true so that a run that never reaches phase 1 fails the last check.
  bool loadedAtStart = false, loadedAfter = true, started = false;
  s32 facing = -1, actorFacing = -1, actorWas = -1;
  int phase = 0;
  ASSERT_TRUE(ContinueIntoTheField([&](GSYS *gsys) { system = gsys; }, 0, [&] {
    if (!system) return false;
    // Waiting for the running event to clear makes each phase start after the slide before it has
    // ended.
    if (GSYS_GetNowEvent(system)) return false;
    auto *field = (Field *)GSYS_GetField(system);
    if (phase == 0) {
      player = FieldPlayer_GetActor(Field_GetPlayer(field));
      GSYS_SetNowEvent(system, EventRailSlipdown_CreatePlayer(system, field, 1));
      // Read in the same call that creates the event, before any step of it can run.
      loadedAtStart = Loaded();
      facing = FieldPlayer_GetFaceDir(Field_GetPlayer(field));
      phase = 1;
      return false;
    }
    if (phase == 1) {
      loadedAfter = Loaded();
      actorWas = GetActorFaceDir(player);
      // The player's own actor is handed over, so what differs from phase 0 is the create
      // function. Its facing is read just before and just after the call.
      GSYS_SetNowEvent(system, EventRailSlipdown_CreateActor(system, field, player));
      started = Loaded();
      actorFacing = GetActorFaceDir(player);
      phase = 2;
      return false;
    }
    // The or keeps an overlay left behind by either slide from being missed.
    loadedAfter = loadedAfter || Loaded();
    return true;
  }));
  EXPECT_TRUE(loadedAtStart);
  EXPECT_EQ(facing, 1) << "the player turned down first";
  EXPECT_TRUE(started);
  EXPECT_EQ(actorFacing, actorWas) << "another actor is not turned";
  EXPECT_FALSE(loadedAfter) << "unloaded with the event's end";
}

}  // namespace m1_event_rail_slipdown_test
