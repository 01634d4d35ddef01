// The league lift on the continued game: the ride carries the player up
// along the lift's curve frame by frame, changes to the league's zone, and
// the arrival sets the player down on the map's height.
#include <set>

#include "m1_field_run.h"
#include "m1/field_actor_grid.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/league_lift.h"

using namespace QZ_NS;

namespace m1_league_lift_test {

// Starts the lift's event on the continued game and collects the player's height on every frame of
// the ride. The first callback starts the event, and the last one is polled until it returns true.
// Heights are kept as a set, so repeated frames do no harm, but each height of the curve must turn
// up. Only after the ride are zone and ground height checked.
class LeagueLiftRun : public m1test::FieldRunTest {};

TEST_F(LeagueLiftRun, TheRideFollowsTheCurveAndTheArrivalStandsOnTheMap) {
  GSYS *system = nullptr;
  std::set<s32> heights;
  bool ran = false, ended = false, arrived = false;
  u32 warpFrames = 0;
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        system = gsys;
        GSYS_SetNowEvent(gsys, EventLeagueLiftWarp_Create(gsys, (Field *)GSYS_GetField(gsys)));
        ran = true;
      },
      0,
      [&]() {
        // Waits until the event has been started; without this the empty event state would look
        // like a finished ride.
        if (!ran || ended) return ended;
        Field *field = (Field *)GSYS_GetField(system);
        const bool warp = m1test::InEventChain(system, EventLeagueLiftWarp_Callback);
        arrived |= m1test::InEventChain(system, EventLeagueLiftArrival_Callback);
        // The zone change can leave no field or player for a while, so both are checked before a
        // height is read.
        if (warp && field && Field_GetPlayer(field)) {
          VEC_Vec pos;
          FieldPlayer_GetWPos(Field_GetPlayer(field), &pos);
          heights.insert(pos.y);
          warpFrames++;
        }
        if (warp || GSYS_GetNowEvent(system)) return false;
        // With no event left the polling stops either way; if the arrival was never seen, ended
        // stays false and the assertion below fails.
        ended = arrived;
        return true;
      });
  ASSERT_TRUE(ended) << "the lift never arrived";
  for (u32 f = 0; f < m1kit::kLiftCurveFrames; f++)
    EXPECT_TRUE(heights.count((s32)(m1kit::KitLiftCurveHeight(m1kit::kLiftCurveWarp, f) * 4096)))
        << "the player rode at the curve's frame " << f;
  GameData *gd = GSYS_GetGameData(system);
  EXPECT_EQ(PlayerState_GetZoneID(GameData_GetPlayerState(gd)), (u16)LEAGUE_LIFT_ZONE);
  Field *field = (Field *)GSYS_GetField(system);
  ASSERT_NE(field, nullptr);
  FieldPlayer *player = Field_GetPlayer(field);
  VEC_Vec pos;
  FieldPlayer_GetWPos(player, &pos);
  // Starts at an extreme value, so a height that was not filled in cannot match the player's.
  FX_fx32 ground = 0x7FFFFFFF;
  ASSERT_TRUE(GetHeightFromMap(FieldPlayer_GetActor(player), &pos, &ground));
  EXPECT_EQ(pos.y, ground) << "on the map's height, not the lift's";
  // Shows that the check above could not pass with the player left at the curve's last height.
  EXPECT_NE(pos.y, (s32)(m1kit::KitLiftCurveHeight(m1kit::kLiftCurveWarp, m1kit::kLiftCurveFrames - 1) * 4096));
}

}  // namespace m1_league_lift_test
