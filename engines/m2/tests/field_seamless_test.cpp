// The seamless zone change on the kit's grid zone: matrix 0's four cells
// belong to zones 3-6, so walking from one cell into the next swaps the
// zone in the frame it is seen, while the field stays open.
#include <filesystem>
#include <vector>

#include "kit_field_fixture.h"

#include "m2/event_data.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_map_control.h"
#include "m2/field_player.h"
#include "m2/field_seamless.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/medal_box.h"
#include "m2/zone_data.h"

using namespace QZ_NS;

namespace {
std::vector<u32> gMusicZones;  // the zones whose music was asked for
}

extern "C" {
void __real__ZN3kav22FieldSnd_ChangeZoneBGMEPNS_8FieldSndEPNS_8GameDataEj(FieldSnd *s, GameData *gd, u32 zone);
void __wrap__ZN3kav22FieldSnd_ChangeZoneBGMEPNS_8FieldSndEPNS_8GameDataEj(FieldSnd *s, GameData *gd, u32 zone) {
  gMusicZones.push_back(zone);
  __real__ZN3kav22FieldSnd_ChangeZoneBGMEPNS_8FieldSndEPNS_8GameDataEj(s, gd, zone);
}
}

namespace {

class Seamless : public m2test::KitFieldTest {
 protected:
  static constexpr u16 kZone = 20;
  // Zone 20's field (on matrix 0, map type 0) running, the player on the
  // tile; its first running frame puts the player in the first cell's zone 3.
  void Open(s32 x, s32 z) {
    KitFieldTest::Open(kZone, x, z);
    gd_ = GSYS_GetGameData(&sys_);
    ASSERT_FALSE(Frame(0));
    ASSERT_EQ(PlayerZone(), 3);
  }
  u16 PlayerZone() { return GSYS_GetPlayerState(&sys_)->zoneId; }
  GameData *gd_ = nullptr;
};

TEST_F(Seamless, WalkingIntoTheNextCellSwapsTheZoneInOneFrameWithoutAReload) {
  Open(30, 10);
  EXPECT_EQ(PlayerZone(), 3);
  FieldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(field_));
  const s32 calls = field_->routineCalls;
  u32 swapFrame = 0, reached = 0;
  for (u32 f = 1; f <= 60 && !swapFrame; f++) {
    ASSERT_FALSE(Frame(KEY_RIGHT));
    if (PlayerZone() == 4) swapFrame = f;
    if (!reached && GSYS_GetPlayerState(&sys_)->pos.x >= 32 * kTile) reached = f;
    if (!reached) {
      EXPECT_EQ(PlayerZone(), 3) << "still on the first cell, frame " << f;
    }
  }
  ASSERT_NE(swapFrame, 0u) << "walked into zone 4's cell";
  // The next main frame sees it (main and alternate frames take turns).
  EXPECT_LE(swapFrame - reached, 2u);
  EXPECT_EQ(Field_GetPlayerStateZoneID(field_), 4);
  EXPECT_EQ(field_->zoneId, kZone) << "the field keeps the zone it was opened for";
  EXPECT_EQ(field_->routineState, FIELD_ROUTINE_RUN) << "no close, no reload";
  EXPECT_EQ(field_->routineCalls, calls + (s32)swapFrame);
  EXPECT_EQ(FieldPlayer_GetActor(Field_GetPlayer(field_)), actor) << "the player is not made again";
  // The swap emptied the encounter table; the next main frame loads it.
  EXPECT_FALSE(IsEncountDataLoaded(GameData_GetEventData(gd_)));
  ASSERT_FALSE(Frame(KEY_RIGHT));
  ASSERT_FALSE(Frame(KEY_RIGHT));
  EXPECT_TRUE(IsEncountDataLoaded(GameData_GetEventData(gd_)));
}

TEST_F(Seamless, OnlyAMoveAcrossTheGroundIntoAnotherZonesCellSwaps) {
  Open(4, 10);
  Field *f = field_;
  PlayerState *state = GSYS_GetPlayerState(&sys_);
  struct Case {
    const char *what;
    VEC_Vec pos;
    BOOL swaps;
    u16 zone;  // the player's zone afterwards
  } cases[] = {
      {"within the cell", Centre(5, 10), FALSE, 3},
      {"height only", {Centre(5, 10).x, 8 * kTile, Centre(5, 10).z}, FALSE, 3},
      {"outside the matrix", Centre(70, 10), FALSE, 3},
      {"below the first cell", Centre(5, 40), TRUE, 5},
      {"back on the first cell", Centre(5, 10), TRUE, 3},
  };
  for (const Case &c : cases) {
    state->pos = c.pos;
    EXPECT_EQ(Field_CheckDoRealTimeLoad(f), c.swaps) << c.what;
    EXPECT_EQ(PlayerZone(), c.zone) << c.what;
    EXPECT_EQ(f->zoneState.pos.x, c.pos.x) << c.what << ": the position is kept";
  }
  // Height alone is no move: nothing stored, nothing checked.
  state->pos.y += kTile;
  EXPECT_FALSE(Field_UpdateZoneStatePos(f));
}

TEST_F(Seamless, DustWeatherGivesItsMedalAndZone120sFogWaitsForItsEvent) {
  Open(4, 10);
  MedalBox *box = SaveControl_GetMedalBox(GameData_GetSaveControl(gd_));
  SetNowWeather(gd_, 3);
  Field_CheckGiveVuzazozDustMedal(field_);
  EXPECT_LT(MedalBox_GetMedalStatus(box, 101), 3u);
  SetNowWeather(gd_, 8);
  Field_CheckGiveVuzazozDustMedal(field_);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 101), 3u);
  EXPECT_EQ(GetZoneFogIndexAll(field_, 120), 0x0FFFFFFFu);
  EXPECT_EQ(GetZoneFogIndexAll(field_, 3), GetZoneFogIndex(3));
}

TEST_F(Seamless, SurfingAcrossTheBorderKeepsTheMusic) {
  Open(4, 10);
  PlayerState *state = GSYS_GetPlayerState(&sys_);
  struct Case {
    u8 exState;
    VEC_Vec pos;
    std::vector<u32> music;
  } cases[] = {{0, Centre(40, 10), {4}}, {2, Centre(5, 10), {}}};  // walking, then surfing back
  for (const Case &c : cases) {
    gMusicZones.clear();
    state->exState = c.exState;
    state->pos = c.pos;
    EXPECT_TRUE(Field_CheckDoRealTimeLoad(field_));
    EXPECT_EQ(gMusicZones, c.music) << (int)c.exState;
  }
  EXPECT_EQ(PlayerZone(), 3) << "the zone is swapped all the same";
}

} // namespace
