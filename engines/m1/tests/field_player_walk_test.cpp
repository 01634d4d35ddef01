// The player walking in the running game: a continued save opens zone A's
// field with the player on his saved tile, and the held keys of each frame
// move him through the grid controller: a turn before a walk, walks of 8
// frames, a dash of 4 with the running shoes and B, a bump against a wall,
// a ledge jumped its way only, and a slide on ice to the first obstacle.
// Further on: the season banner the field opens under, the zone swap at a
// cell border, the map changes with their ways out and in, and a glide task.
#include <chrono>
#include <cstring>
#include <thread>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "hw/sim_frame.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/adventure_data.h"
#include "m1/day_care.h"
#include "m1/encount.h"
#include "m1/field_acmd.h"
#include "m1/field_actor.h"
#include "m1/field_actor_task.h"
#include "m1/field_task.h"
#include "m1/field_billboard_actor.h"
#include "m1/field_player.h"
#include "m1/fldeff_actor.h"
#include "m1/field_player_grid.h"
#include "m1/fieldmap.h"
#include "m1/fieldmap_proc.h"
#include "m1/field_map_control.h"
#include "m1/game_entry.h"
#include "m1/event_work.h"
#include "m1/field_status.h"
#include "m1/field_transition.h"
#include "m1/wipe.h"
#include "m1/fade.h"
#include "m1/season_banner.h"
#include "m1/event_mapchange.h"
#include "m1/place_name.h"
#include "m1/field_seamless.h"
#include "m1/field_snd.h"
#include "m1/heap.h"
#include "m1/ev_time.h"
#include "m1/player_info.h"
#include "os/os_system.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/g3d_camera.h"
#include "m1/map_matrix.h"
#include "m1/player_save.h"
#include "m1/save_control.h"
#include "m1/save_data.h"
#include "m1/zone_data.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
// The effects the sound layer's wrap notes as they are played.
extern std::vector<u32> g_sounds;
}  // namespace m1_print_stream_test

namespace m1_field_player_walk_test {

constexpr FX_fx32 kTile = 0x10000;
constexpr FX_fx32 Centre(s32 g) { return g * kTile + kTile / 2; }

GSYS *gGsys;

// The player as a main frame left him.
struct Frame {
  s32 gx, gz;
  FX_fx32 x, z;
  s32 acmd;
  u32 state, face;
  VEC_Vec fieldPos, target;
  u16 playerBillboard, personBillboard;
  FX_fx32 y;
};

// The saved person's billboard: the actor who is not the player.
u16 PersonBillboard(Field *field) {
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(Field_GetActorSystem(field), &a, &i))
    if (GetActorUID(a) != FLDACT_PLAYER_ID) return FldAct_GetBlActIdx(a, 0);
  return FLDBB_NONE;
}

class PlayerWalk : public m1test::M1Test {
 protected:
  // Starts the game system on the loaded save as the continue menu does.
  static void ContinueTheSave() {
    u8 location[28];  // the saved location record, whole
    SaveControl_GetPlayerLocation(SaveControl_GetInstance(), location);
    GCTX_ProcMgrQueueProc(-1, &GAMESYSTEM_PROC_FUNCTIONS,
                          GameSystem_CreateProcData(GAMESYS_ENTRY_CONTINUE, 0, location, 0));
  }
  void TearDown() override {
    PortTest_EntryEvent = nullptr;
    M1Test::TearDown();
  }
  // Continues the saved game into zone A's field; from the first main frame
  // after spawn on, keys(n) are held for main frame n, and the player is
  // recorded after it, for frames main frames.
  std::vector<Frame> Walk(const std::function<u32(int)> &keys, int frames, bool runningShoes = false,
                          const std::function<void(FieldPlayer *)> &atStart = nullptr, bool keepCard = false) {
    std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    if (runningShoes) m1test::SavedGameSetFlag(save, PLAYER_RUNNING_SHOES_FLAG);
    if (!keepCard) m1test::WriteSavedGame(save);
    m1test::ResetCaught reset;
    StartUp();
    gGsys = PortTest_EntryGameSystem = nullptr;
    PortTest_EntryEvent = nullptr;
    ContinueTheSave();
    std::vector<Frame> seen;
    int main = -1;
    for (int tick = 0; tick < 600 && (int)seen.size() < frames; tick++) {
      gGsys = PortTest_EntryGameSystem;
      Field *field = gGsys ? (Field *)GSYS_GetField(gGsys) : nullptr;
      const bool running = field && Field_CheckMapLoadFinished(field) && field->stage == FIELD_STAGE_RUN &&
                           !GSYS_GetNowEvent(gGsys);
      const bool mainNext = running && field->alternate == 0;
      if (mainNext) main++;
      PressKeys(mainNext && main >= 0 ? keys(main) : 0);
      try {
        QJLAppMainLoopPass();
      } catch (const m1test::Terminated &) {
        break;
      }
      if (!mainNext || !(field = (Field *)GSYS_GetField(gGsys))) continue;
      FieldPlayer *player = Field_GetPlayer(field);
      if (!player) continue;
      if (seen.empty() && atStart) atStart(player);
      FldActor *a = FieldPlayer_GetActor(player);
      seen.push_back({GetGPosX(a), GetGPosZ(a), a->wpos.x, a->wpos.z, FldAct_GetAcmd(a),
                      FieldPlayer_GetGrid(player)->state, (u32)GetActorFaceDir(a), field->playerPos,
                      field->g3dCamera->lookAt.target, FldAct_GetBlActIdx(a, 0), PersonBillboard(field), a->wpos.y});
      player_ = player;
    }
    return seen;
  }
  // Runs the game on with no keys until the event it is given has ended. A
  // save's event waits on the card's thread, which a loaded machine can hold
  // up for any number of frames: past the frames any event takes, each
  // pass gives that thread time, and only a minute without an end fails.
  bool RunEvent(GameEvent *event) {
    GSYS_SetNowEvent(gGsys, event);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int tick = 0;; tick++) {
      PressKeys(0);
      QJLAppMainLoopPass();
      if (!GSYS_GetNowEvent(gGsys)) return true;
      if (tick < 600) continue;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  FieldPlayer *player_ = nullptr;
};

// Saves the game a step a frame, as the field's save event does.
int SaveTheGame(GameEvent *event, int *state, void *) {
  GameData *gd = GSYS_GetGameData(GameEvent_GetGameSystem(event));
  if (*state == 0) {
    GameData_StartSave(gd);
    *state = 1;
    return GAME_EVENT_CONTINUE;
  }
  return GameData_UpdateSave(gd) < SAVE_STEP_DONE ? GAME_EVENT_CONTINUE : GAME_EVENT_FINISHED;
}

TEST_F(PlayerWalk, TheContinuedFieldPutsThePlayerOnHisSavedTileFacingAsSaved) {
  const std::vector<Frame> seen = Walk([](int) { return 0u; }, 2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].gx, 8);
  EXPECT_EQ(seen[0].gz, 8);
  EXPECT_EQ(seen[0].x, Centre(8));
  EXPECT_EQ(seen[0].z, Centre(8));
  EXPECT_EQ(seen[0].face, 2u) << "facing left, as saved";
  EXPECT_EQ(seen[1].fieldPos.x, Centre(8)) << "the field follows the player's actor";
  EXPECT_EQ(seen[1].fieldPos.z, Centre(8));
  EXPECT_NE(seen[0].playerBillboard, FLDBB_NONE) << "his on-foot billboard was loaded as the actors came up";
  EXPECT_NE(seen[1].personBillboard, FLDBB_NONE) << "the saved person stands as a billboard";
}

// A glide of one frame spends its first frame reading where the player
// stands and lands him on its target in the next, at the ground's height
// whatever height it was given.
TEST_F(PlayerWalk, AGlideTaskLandsThePlayerOnItsTargetAtGroundHeight) {
  const VEC_Vec target = {Centre(10), 5 * 4096, Centre(8)};
  BOOL added = TRUE;
  const std::vector<Frame> seen = Walk([](int) { return 0u; }, 3, false, [&](FieldPlayer *) {
    Field *field = (Field *)GSYS_GetField(gGsys);
    added = FieldTaskManager_AddTask(Field_GetTaskManager(field), FieldPlayerMoveTask_Create(field, 1, &target), nullptr);
  });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FALSE(added) << "started at once";
  EXPECT_EQ(seen[1].x, Centre(8)) << "the set-up frame moves nothing";
  EXPECT_EQ(seen[2].x, Centre(10));
  EXPECT_EQ(seen[2].gx, 10);
  EXPECT_EQ(seen[2].y, seen[0].y) << "the height from the level ground";
}

// One stretch of frames with the same command: how many, which command,
// and where the player's grid position ends.
struct Stretch {
  int frames;
  s32 acmd;
  s32 gx, gz;
};

// A stretch ends where the command or the grid position changes: a step
// moves the grid position at its start; bumps in a row make one stretch.
std::vector<Stretch> Stretches(const std::vector<Frame> &seen) {
  std::vector<Stretch> out;
  for (size_t i = 1; i < seen.size(); i++) {
    const Frame &f = seen[i], &prev = seen[i - 1];
    if (i > 1 && f.acmd == prev.acmd && f.gx == prev.gx && f.gz == prev.gz) out.back().frames++;
    else out.push_back({1, f.acmd, f.gx, f.gz});
  }
  return out;
}

// Holding right from the saved tile, facing left: a turn of 4 frames, then
// walks of 8 frames, an eighth of a tile a frame, the grid position moved at
// the step's start, until the wall two tiles on, where every finished bump
// starts the next.
TEST_F(PlayerWalk, HoldingRightTurnsFirstThenWalksTileByTileUpToTheWallAndBumps) {
  const std::vector<Frame> seen = Walk([](int) { return (u32)PAD_KEY_RIGHT; }, 40);
  ASSERT_EQ(seen.size(), 40u);
  for (int f = 1; f <= 4; f++) {
    EXPECT_EQ(seen[f].acmd, 36 + 3) << "the turn on the spot, frame " << f;
    EXPECT_EQ(seen[f].x, Centre(8)) << f;
  }
  EXPECT_EQ(seen[1].face, 3u) << "turned at once";
  for (int step = 0; step < 2; step++)
    for (int k = 1; k <= 8; k++) {
      const Frame &f = seen[4 + step * 8 + k];
      EXPECT_EQ(f.acmd, 12 + 3) << step << " " << k;
      EXPECT_EQ(f.gx, 9 + step) << step << " " << k;
      EXPECT_EQ(f.gz, 8);
      EXPECT_EQ(f.x, Centre(8 + step) + k * kTile / 8) << step << " " << k;
      EXPECT_EQ(f.fieldPos.x, f.x) << "the field reads the player's actor";
      EXPECT_EQ(f.target.x - f.x, seen[5].target.x - seen[5].x) << "the camera's target moves with him";
    }
  for (int f = 21; f < 40; f++) {
    EXPECT_EQ(seen[f].acmd, 28 + 3) << "walking on the spot against the wall, frame " << f;
    EXPECT_EQ(seen[f].x, Centre(10)) << f;
    EXPECT_EQ(seen[f].state, (u32)PGS_BRAKING) << f;
  }
}

std::function<u32(int)> Hold(u32 keys) {
  return [keys](int) { return keys; };
}

// The other roads from the saved tile, each as its stretches of commands.
TEST_F(PlayerWalk, DashesLedgesWaterAndIceFromTheSavedTile) {
  struct Case {
    const char *what;
    std::function<u32(int)> keys;
    bool shoes;
    std::vector<Stretch> want;
  } cases[] = {
      // The shoes and B step off without a turn, 4 frames a tile.
      {"a dash right", Hold(PAD_KEY_RIGHT | PAD_KEY_B), true, {{4, 88 + 3, 9, 8}, {4, 88 + 3, 10, 8}, {16, 28 + 3, 10, 8}}},
      // Without the shoes B changes nothing.
      {"B without the shoes", Hold(PAD_KEY_RIGHT | PAD_KEY_B), false, {{4, 36 + 3, 8, 8}, {8, 12 + 3, 9, 8}, {8, 12 + 3, 10, 8}}},
      // South of the tile a ledge faces down: jumped over in 16 frames, a
      // tile each 8.
      {"the ledge its way", Hold(PAD_KEY_DOWN), false, {{4, 36 + 1, 8, 8}, {8, 56 + 1, 8, 9}, {8, 56 + 1, 8, 10}, {8, 12 + 1, 8, 11}}},
      // Facing left already, water bumps at once.
      {"water on foot", Hold(PAD_KEY_LEFT), false, {{32, 28 + 2, 8, 8}}},
      // From the tile east of the saved one a ledge facing west is a wall
      // when walked at from the north; a new direction held at the end of a
      // step bumps at once, without a turn.
      {"a ledge from the side", [](int f) { return (u32)(f < 12 ? PAD_KEY_RIGHT : PAD_KEY_DOWN); }, false,
       {{4, 36 + 3, 8, 8}, {8, 12 + 3, 9, 8}, {16, 28 + 1, 9, 8}}},
      // North: one walk onto the ice, then the slide at 4 frames a tile
      // until the wall, where the player stops and bumps.
      {"ice", Hold(PAD_KEY_UP), false, {{4, 36, 8, 8}, {8, 12, 8, 7}, {4, 16, 8, 6}, {4, 16, 8, 5}, {16, 28, 8, 5}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    int total = 1;
    for (const Stretch &s : c.want) total += s.frames;
    const std::vector<Frame> seen = Walk(c.keys, total, c.shoes);
    const std::vector<Stretch> got = Stretches(seen);
    std::string shown;
    for (const Stretch &s : got) shown += " {" + std::to_string(s.frames) + "," + std::to_string(s.acmd) + "," + std::to_string(s.gx) + "," + std::to_string(s.gz) + "}";
    ASSERT_GE(got.size(), c.want.size()) << shown;
    for (size_t i = 0; i < c.want.size(); i++) {
      EXPECT_EQ(got[i].frames, c.want[i].frames) << i;
      EXPECT_EQ(got[i].acmd, c.want[i].acmd) << i;
      EXPECT_EQ(got[i].gx, c.want[i].gx) << i;
      EXPECT_EQ(got[i].gz, c.want[i].gz) << i;
    }
    RestoreMachine();
  }
}

// The controller's other rules, with the player put where an event would put
// him: the start is his first main frame.
TEST_F(PlayerWalk, RisesNoRunningFloorsTallGrassAndCatwalksPickTheirCommands) {
  struct Case {
    const char *what;
    s32 gx, gz;
    u32 face;
    u32 special;  // a form change run to its end first
    std::function<u32(int)> keys;
    bool shoes;
    std::vector<Stretch> want;
  } cases[] = {
      // Walking up a rise takes 12 frames; dashing up it 6.
      {"a walk uphill", 20, 20, 3, 0, Hold(PAD_KEY_RIGHT), false, {{12, 167 + 3, 21, 20}}},
      {"a dash uphill", 20, 20, 3, 0, Hold(PAD_KEY_RIGHT | PAD_KEY_B), true, {{6, 163 + 3, 21, 20}}},
      // On the no-running floor B and the shoes walk.
      {"no running", 20, 18, 3, 0, Hold(PAD_KEY_RIGHT | PAD_KEY_B), true, {{8, 12 + 3, 21, 18}, {4, 88 + 3, 22, 18}}},
      // The bike stops before really tall grass; on foot it is walked into.
      {"tall grass on the bike", 20, 22, 3, 0x2, Hold(PAD_KEY_RIGHT), false, {{16, 28 + 3, 20, 22}}},
      {"tall grass on foot", 20, 22, 3, 0, Hold(PAD_KEY_RIGHT), false, {{8, 12 + 3, 21, 22}}},
      // Standing still on a catwalk: 60 frames of balance, then a jump off
      // to the first free side (right is more catwalk, so up).
      {"balance lost", 24, 20, 3, 0, Hold(0), false, {{59, 2, 24, 20}, {9, 52, 24, 19}, {20, 0, 24, 19}}},
      // On the water (surfing or diving) a step needs the water flag ahead:
      // the water west of the saved tile is crossed, the ground after it
      // bumps a diver; the surf step takes 4 frames. A surfer pushing on at
      // the shore hops onto the land (the hop is an event, its frames are
      // not main ones) and walks on.
      {"surfing", 8, 8, 2, 0x4, Hold(PAD_KEY_LEFT), false, {{5, 16 + 2, 7, 8}, {1, 2, 6, 8}, {8, 12 + 2, 5, 8}}},
      {"diving", 8, 8, 2, 0x100, Hold(PAD_KEY_LEFT), false, {{4, 16 + 2, 7, 8}, {16, 28 + 2, 7, 8}}},
      // With no free side the jump goes the facing way.
      {"balance lost, no side free", 28, 20, 3, 0, Hold(0), false, {{59, 2, 28, 20}, {9, 52 + 3, 29, 20}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    int total = 1;
    for (const Stretch &s : c.want) total += s.frames;
    const std::vector<Frame> seen = Walk(c.keys, total, c.shoes, [&c](FieldPlayer *player) {
      VEC_Vec at = {Centre(c.gx), 0, Centre(c.gz)};
      FieldPlayer_SetWPos(player, &at);
      FieldPlayer_SetDirection(player, (s32)c.face);
      if (c.special) {
        FieldPlayer_SetSpecialSeq(player, c.special);
        FieldPlayer_FinishFormChange(player);
      }
    });
    const std::vector<Stretch> got = Stretches(seen);
    std::string shown;
    for (const Stretch &s : got)
      shown += " {" + std::to_string(s.frames) + "," + std::to_string(s.acmd) + "," + std::to_string(s.gx) + "," +
               std::to_string(s.gz) + "}";
    ASSERT_GE(got.size(), c.want.size()) << shown;
    for (size_t i = 0; i < c.want.size(); i++) {
      EXPECT_EQ(got[i].frames, c.want[i].frames) << i << shown;
      EXPECT_EQ(got[i].acmd, c.want[i].acmd) << i << shown;
      EXPECT_EQ(got[i].gx, c.want[i].gx) << i << shown;
      EXPECT_EQ(got[i].gz, c.want[i].gz) << i << shown;
    }
    RestoreMachine();
  }
}

// After a walk the player state holds where the player stands; a save, a
// restored machine and a new continue put him there again.
TEST_F(PlayerWalk, TheWalkedToTileIsSavedAndContinuedFrom) {
  const std::vector<Frame> walked = Walk(Hold(PAD_KEY_RIGHT), 22);
  ASSERT_EQ(walked.size(), 22u);
  ASSERT_EQ(walked.back().gx, 10);
  PlayerState *state = GSYS_GetPlayerState(gGsys);
  EXPECT_EQ(PlayerState_GetWPos(state)->x, Centre(10)) << "synced each frame";
  EXPECT_EQ(PlayerState_CalcDirection(state), 3u);
  EXPECT_EQ(PlayerState_IsRail(state), 0);
  ASSERT_TRUE(RunEvent(GameEvent_Create(gGsys, nullptr, SaveTheGame, 0)));
  RestoreMachine();
  const std::vector<Frame> again = Walk(Hold(0), 1, false, nullptr, true);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].gx, 10);
  EXPECT_EQ(again[0].gz, 8);
  EXPECT_EQ(again[0].face, 3u);
}

// The form tables by sex and slot: a search by ex-state falls back to code
// 1, a search by code looks through sex 0's ten entries before sex 1's and
// answers 10 when none holds it.
TEST_F(PlayerWalk, FormTablesAnswerBySexSlotAndCode) {
  EXPECT_EQ(FieldPlayer_GetObjCodeByExState(0, PLAYER_EXSTATE_CYCLING), m1kit::kPlayerFormCodes[0][1]);
  EXPECT_EQ(FieldPlayer_GetObjCodeByExState(1, PLAYER_EXSTATE_NONE), m1kit::kPlayerFormCodes[1][0]);
  EXPECT_EQ(FieldPlayer_GetObjCodeByExState(1, 42), 1);
  EXPECT_EQ(FieldPlayer_GetObjCodeByForme(1, 9), m1kit::kPlayerFormCodes[1][9]);
  EXPECT_EQ(FieldPlayer_GetExStateByObjCode(m1kit::kPlayerFormCodes[1][1]), 1u);
  EXPECT_EQ(FieldPlayer_GetExStateByObjCode(m1kit::kPlayerFormCodes[0][7]), 7u);
  EXPECT_EQ(FieldPlayer_GetExStateByObjCode(99), (u32)PLAYER_FORM_NONE);
}

// Form changes on the field's player, run to their end.
TEST_F(PlayerWalk, FormChangesRunTheirRowsAndKeepOrDropTheRideEffect) {
  ASSERT_EQ(Walk(Hold(0), 1).size(), 1u);
  FieldPlayer *p = player_;
  FldActor *a = FieldPlayer_GetActor(p);
  FieldPlayer_SetSpecialSeq(p, 0);
  EXPECT_TRUE(FieldPlayer_StepFormChange(p)) << "nothing asked: done at once";
  EXPECT_EQ(FieldPlayer_FinishFormChange(p), 10u);
  // Cycling, then surfing straight from the bike's code.
  FieldPlayer_SetSpecialSeq(p, 0x2);
  EXPECT_EQ(FieldPlayer_FinishFormChange(p), 1u);
  EXPECT_EQ(FieldPlayer_GetExState(p), (u32)PLAYER_EXSTATE_CYCLING);
  EXPECT_EQ(FldAct_GetObjCode(a), m1kit::kPlayerFormCodes[0][1]);
  // Bits 2 and 4: only the surf row runs; a ride effect already there stays.
  // Any live effect object of the field stands for the ride.
  FieldTerrainEffectTCB *ride = FldeffShadow_Start(a, Field_GetFieldEffects((Field *)GSYS_GetField(gGsys)));
  ASSERT_NE(ride, nullptr);
  FieldPlayer_SetRideEffect(p, ride);
  FieldPlayer_SetSpecialSeq(p, 0x14);
  EXPECT_EQ(FieldPlayer_FinishFormChange(p), 1u);
  EXPECT_EQ(FieldPlayer_GetExState(p), (u32)PLAYER_EXSTATE_SURF);
  EXPECT_EQ(FldAct_GetObjCode(a), m1kit::kPlayerFormCodes[0][2]);
  EXPECT_EQ(FieldPlayer_GetRideEffect(p), ride);
  EXPECT_FALSE(FieldPlayer_CheckNotWaterForm(p));
  // Back on foot: the ride effect goes.
  FieldPlayer_ChangeToNormalForm(p);
  EXPECT_EQ(FieldPlayer_GetExState(p), (u32)PLAYER_EXSTATE_NONE);
  EXPECT_EQ(FldAct_GetObjCode(a), m1kit::kPlayerFormCodes[0][0]);
  EXPECT_EQ(FieldPlayer_GetRideEffect(p), nullptr);
  EXPECT_EQ(ride->inUse, 0u) << "the ride effect was ended";
  // A forced costume is no form of the player's.
  FieldPlayer_ForceObjCode(p, 99);
  EXPECT_FALSE(FieldPlayer_CheckFormModel(p));
  EXPECT_EQ(FieldPlayer_DeriveExState(p), (u32)PLAYER_FORM_NONE);
  EXPECT_EQ(FieldPlayerState_GetObjCode(GSYS_GetPlayerState(gGsys)), 99);
  FieldPlayer_ClearObjCode(p);
  EXPECT_EQ(FieldPlayerState_GetObjCode(GSYS_GetPlayerState(gGsys)), 0xFFFF);
}

// Waterfalls need the surfing form and a passable tile under the player.
TEST_F(PlayerWalk, WaterfallsAndSurfStartsAskTheForm) {
  ASSERT_EQ(Walk(Hold(0), 1).size(), 1u);
  constexpr u32 kWaterfall = 64, kSolid = 0x00010000;
  struct Case {
    u32 exState, under, ahead;
    BOOL waterfall;
  } cases[] = {
      {PLAYER_EXSTATE_SURF, 0, kWaterfall, TRUE},
      {PLAYER_EXSTATE_DIVE, 0, kWaterfall, FALSE},
      {PLAYER_EXSTATE_NONE, 0, kWaterfall, FALSE},
      {PLAYER_EXSTATE_SURF, kSolid, kWaterfall, FALSE},
      {PLAYER_EXSTATE_SURF, 0, 0, FALSE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.exState);
    FieldPlayer_SetSpecialState(player_, c.exState);
    EXPECT_EQ(CheckCanInteractWaterfall(player_, c.under, c.ahead), c.waterfall);
    if (c.exState != PLAYER_EXSTATE_NONE) {
      EXPECT_FALSE(CheckSurfHeightAllow(player_, c.under, c.ahead)) << "already on the water";
    }
  }
}

// Two direction keys at once: the newer wins; held on, the axis of motion
// keeps; left beats right and up beats down.
TEST_F(PlayerWalk, DiagonalKeysGiveTheNewerKeyOrTheAxisOfMotion) {
  ASSERT_EQ(Walk(Hold(0), 1).size(), 1u);
  FieldPlayerCore *core = player_->core;
  struct Case {
    const char *what;
    u16 prevH, prevV;
    s32 motion;
    u32 keys, dir;
  } cases[] = {
      {"up alone", 9, 9, 0, PAD_KEY_UP, 0},
      {"left and right", 9, 9, 3, PAD_KEY_LEFT | PAD_KEY_RIGHT, 2},
      {"up and down", 9, 9, 1, PAD_KEY_UP | PAD_KEY_DOWN, 0},
      {"right added to a held up", 9, 0, 0, PAD_KEY_UP | PAD_KEY_RIGHT, 3},
      {"up added to a held right", 3, 9, 3, PAD_KEY_UP | PAD_KEY_RIGHT, 0},
      {"both held on, moving right", 3, 0, 3, PAD_KEY_UP | PAD_KEY_RIGHT, 3},
      {"both held on, moving up", 3, 0, 0, PAD_KEY_UP | PAD_KEY_RIGHT, 0},
      {"both new, never moved", 9, 9, 9, PAD_KEY_DOWN | PAD_KEY_LEFT, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    core->prevDirH = c.prevH, core->prevDirV = c.prevV;
    FieldPlayer_GetActor(player_)->motionDir = (s16)c.motion;
    EXPECT_EQ(FieldPlayer_GetMoveDirByKey(player_, c.keys), c.dir);
  }
}

// The effects the steps play: a bump each finished bump, the jump's sound
// with the jump command's own, and a footstep by the class of the tile ahead.
TEST_F(PlayerWalk, BumpsJumpsAndFootstepsPlayTheirSounds) {
  constexpr u16 kBump = 1370, kJump = 1374;
  struct Case {
    const char *what;
    s32 gx, gz;
    std::function<u32(int)> keys;
    int frames;
    std::vector<u32> sounds;
  } cases[] = {
      {"two more bumps at the water", 8, 8, Hold(PAD_KEY_LEFT), 33, {kBump, kBump}},
      {"the ledge", 8, 8, Hold(PAD_KEY_DOWN), 8, {kJump, kJump}},
      {"into really tall grass", 20, 22, Hold(PAD_KEY_RIGHT), 8, {m1kit::kFootstepClassFirst}},
      {"plain ground", 8, 8, Hold(PAD_KEY_RIGHT), 20, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    m1_print_stream_test::g_sounds.clear();
    Walk(c.keys, c.frames, false, [&c](FieldPlayer *player) {
      VEC_Vec at = {Centre(c.gx), 0, Centre(c.gz)};
      FieldPlayer_SetWPos(player, &at);
      m1_print_stream_test::g_sounds.clear();
    });
    std::vector<u32> steps;
    for (u32 id : m1_print_stream_test::g_sounds)
      if (id == kBump || id == kJump || (id >= 1350 && id < 1370)) steps.push_back(id);
    EXPECT_EQ(steps, c.sounds);
    RestoreMachine();
  }
}

// The actor in front counts only at the player's own height.
TEST_F(PlayerWalk, TheFrontActorStandsAtThePlayersHeight) {
  ASSERT_EQ(Walk(Hold(0), 1).size(), 1u);
  FldActor *person = nullptr;
  u32 i = 0;
  while (NextActor(Field_GetActorSystem(player_->field), &person, &i))
    if (GetActorUID(person) != FLDACT_PLAYER_ID) break;
  ASSERT_NE(person, nullptr);
  FieldPlayerGrid *grid = FieldPlayer_GetGrid(player_);
  for (FX_fx32 dy : {0, 1}) {
    VEC_Vec at = {Centre(GetGPosX(person)), person->wpos.y + dy, Centre(GetGPosZ(person) + 1)};
    FieldPlayer_SetWPos(player_, &at);
    EXPECT_EQ(FieldPlayerGrid_FindFrontActor(grid, 0), dy == 0 ? person : nullptr) << dy;
    EXPECT_EQ(FieldPlayerGrid_FindFrontActor(grid, 1), nullptr) << "nobody behind";
  }
}

// What the field's events read each frame: a step's start, its frames and
// its end; a turn counts as moving and ends as a step does.
TEST_F(PlayerWalk, TheObserverSeesTheStepStartRunAndEnd) {
  std::vector<u32> observed;
  int frame = 0;
  Walk(
      [&](int f) {
        if (player_ && f > frame) {
          FieldPlayer_UpdateActionStatusObserver(player_);
          observed.push_back(FieldPlayer_GetMoveObserveStatus(player_));
          frame = f;
        }
        return f < 12 ? (u32)PAD_KEY_RIGHT : 0u;
      },
      16);
  // Frames 1-4 turn, 5-12 walk one tile; the observer looks after each
  // frame from frame 0 on.
  const std::vector<u32> want = {0, 2, 2, 2, 3, 1, 2, 2, 2, 2, 2, 2, 3, 0, 0};
  EXPECT_EQ(observed, want);
}

}  // namespace m1_field_player_walk_test

namespace m1_field_player_walk_test {

// A save made while the continue was to respawn (flag 2406): the continue
// clears the flag, drops the saved people and places the player at the
// saved next location, facing as that location says.
TEST_F(PlayerWalk, AContinueMarkedToRespawnPlacesThePlayerAtTheNextZoneWithoutTheSavedPeople) {
  std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  m1test::SavedGameSetFlag(save, FLAG_CONTINUE_AT_NEXT_ZONE);
  ZoneSpawnInfo next{};
  next.kind = SPAWN_KIND_DIRECT;
  next.zone = 7;
  next.warp = 3;  // named, yet a direct location is used as given
  next.direction = 4;
  const s32 pos[3] = {Centre(10), 0, Centre(9)};
  std::memcpy(next.position, pos, sizeof pos);
  std::memcpy(&save[28][56], &next, sizeof next);
  m1test::WriteSavedGame(save);

  const std::vector<Frame> seen = Walk([](int) { return 0u; }, 2, false, nullptr, true);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].gx, 10);
  EXPECT_EQ(seen[0].gz, 9);
  EXPECT_EQ(seen[0].face, 3u) << "warp direction right";
  std::vector<u16> people;
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(Field_GetActorSystem((Field *)GSYS_GetField(gGsys)), &a, &i))
    if (GetActorUID(a) != FLDACT_PLAYER_ID) people.push_back(GetActorUID(a));
  EXPECT_EQ(people, (std::vector<u16>{m1kit::kZoneATalker.uniqueId, m1kit::kZoneATrainer.uniqueId,
                                      m1kit::kZoneAPairFirst.uniqueId, m1kit::kZoneAPairSecond.uniqueId}))
      << "the saved person was deleted; the zone's own people stand";
  GameData *gd = GSYS_GetGameData(gGsys);
  EXPECT_FALSE(EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_CONTINUE_AT_NEXT_ZONE));
  EXPECT_EQ(GimmickState_GetID(GameData_GetGimmickState(gd)), (s32)m1kit::kKitZoneGimmick) << "the zone's gimmick row";
}

}  // namespace m1_field_player_walk_test

namespace m1_field_player_walk_test {

// The game clock record as a continue and the field's frames leave it, the
// console's clock pinned at 2027-03-10 12:00:30: whole minutes since the
// stamp step the day countdown and the hall-of-fame minutes, a change of
// day runs the daily step once, a clock set back re-stamps and runs nothing.
class GameClock : public PlayerWalk {
 protected:
  void SetUp() override {
    PlayerWalk::SetUp();
    setenv("QZPORT_BENCH_CLOCK", "2027-03-10T12:00:30", 1);
  }
  void TearDown() override {
    unsetenv("QZPORT_BENCH_CLOCK");
    PlayerWalk::TearDown();
  }
};

TEST_F(GameClock, MinutesDaysAndASetBackClockAsTheContinuedFieldRuns) {
  constexpr u32 kTimeAt = 16, kSurveyBlock = 63, kGameInfoBlock = 52, kTrainerLogBlock = 44;
  constexpr u32 kHallOfFameAt = offsetof(TrainerGameInfo, hallOfFameMinutes);
  struct Case {
    const char *what;
    RTC_Date date;
    RTC_Time time;
    RTC_Time stored;  // after the run
    u32 countdown, hallOfFame;
    bool dailyFlag;
    u32 surveyTotal;
    s64 offsetChange = 0;  // of the stored clock offset against the console's
  } cases[] = {
      {"61 seconds give 1 minute, the extra second dropped", {27, 3, 10, 3}, {11, 59, 29}, {12, 0, 30}, 99, 9, true, 7},
      {"30 seconds give nothing yet", {27, 3, 10, 3}, {12, 0, 0}, {12, 0, 0}, 100, 10, true, 7},
      {"three days at once", {27, 3, 7, 0}, {12, 0, 30}, {12, 0, 30}, 0, 0, false, 12},
      {"the clock set back an hour", {27, 3, 10, 3}, {13, 0, 30}, {12, 0, 30}, 100, 10, true, 7},
      {"a changed console clock restarts the countdown and re-stamps before the update", {27, 3, 7, 0},
       {12, 0, 30}, {12, 0, 30}, 1440, 10, true, 7, 3600},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    AdventureTime t{};
    t.valid = 1;
    t.date = c.date;
    t.time = c.time;
    t.day = (u32)RTC_ConvertDateToDay(&c.date);
    t.countdown = 100;
    std::memcpy(&save[37][kTimeAt], &t, sizeof t);
    const s64 offset = OS_GetOwnerRtcOffset() + c.offsetChange;
    std::memcpy(&save[37][0], &offset, sizeof offset);
    OS_GetMacAddress(&save[37][8]);
    m1test::SavePut16(save[kGameInfoBlock], kHallOfFameAt, 10);
    m1test::SavedGameSetFlag(save, EVENT_WORK_DAILY_FIRST);
    m1test::SavePut16(save[kSurveyBlock], 0, 5);
    m1test::SavePut32(save[kSurveyBlock], 220, 7);
    save[kSurveyBlock][60] = 3;  // answer 0's day; its total stops at 9999
    m1test::SavePut16(save[kSurveyBlock], 340, 9998);
    save[kTrainerLogBlock][28 * 29 + 27] = 0xC5;  // the last entry met today
    m1test::WriteSavedGame(save);

    ASSERT_EQ(Walk([](int) { return 0u; }, 3, false, nullptr, true).size(), 3u);
    SaveControl *sc = GameData_GetSaveControl(GSYS_GetGameData(gGsys));
    AdventureTime after;
    std::memcpy(&after, getSaveAdventureTimeBlock(sc), sizeof after);
    EXPECT_EQ(after.time.hour, c.stored.hour);
    EXPECT_EQ(after.time.minute, c.stored.minute);
    EXPECT_EQ(after.time.second, c.stored.second);
    EXPECT_EQ(after.date.day, 10u) << "the record follows the clock's date";
    EXPECT_EQ(after.day, (u32)RTC_ConvertDateToDay(&after.date));
    EXPECT_EQ(after.countdown, c.countdown);
    EXPECT_EQ(TrainerCard_GetHallOfFameMinutes(getTrainerGameInfoAddress(sc)), c.hallOfFame);
    EXPECT_EQ(EventWork_FlagGet(GameData_GetEventWork(GSYS_GetGameData(gGsys)), EVENT_WORK_DAILY_FIRST),
              c.dailyFlag ? TRUE : FALSE);
    u32 total;
    std::memcpy(&total, (u8 *)SaveControl_GetBlockPtr(sc, kSurveyBlock) + 220, 4);
    EXPECT_EQ(total, c.surveyTotal);
    u16 answerTotal;
    std::memcpy(&answerTotal, (u8 *)SaveControl_GetBlockPtr(sc, kSurveyBlock) + 340, 2);
    EXPECT_EQ(answerTotal, c.dailyFlag ? 9998 : 9999);
    EXPECT_EQ(((u8 *)SaveControl_GetBlockPtr(sc, kSurveyBlock))[60], c.dailyFlag ? 3 : 0);
    EXPECT_EQ(((u8 *)SaveControl_GetBlockPtr(sc, kTrainerLogBlock))[28 * 29 + 27], c.dailyFlag ? 0xC5 : 0x45);
    EXPECT_TRUE(hasClockNotBeenTampered(getSaveAdventureDataBlk(sc))) << "the console's offset is stored again";
    RestoreMachine();
  }
}

}  // namespace m1_field_player_walk_test

namespace m1_field_player_walk_test {

// Zone A needs flash (flags 1): the zone load lights it only when the save
// says flash was used.
TEST_F(PlayerWalk, TheZoneLoadSetsTheFlashPermissionFromTheZoneAndTheSavedFlash) {
  struct Case {
    u8 flashUsed;
    u16 perms;
  } cases[] = {{0, 1}, {1, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.flashUsed);
    std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    save[28][114] = c.flashUsed;
    m1test::WriteSavedGame(save);
    ASSERT_EQ(Walk([](int) { return 0u; }, 1, false, nullptr, true).size(), 1u);
    EXPECT_EQ(FieldStatus_GetFlashPerms(GameData_GetFieldStatus(GSYS_GetGameData(gGsys))), c.perms);
    RestoreMachine();
  }
}

}  // namespace m1_field_player_walk_test

namespace m1_field_player_walk_test {

// The zone pair's ways out and in read the kit's tables by each zone's
// group (A 0, B 1, zone 9's group 7 reads 0), and the dispatchers make the
// event of each type; the player faces left, so type 9 wipes leftward.
TEST_F(PlayerWalk, ZonePairsAndTypesPickTheirWaysOutAndIn) {
  ASSERT_EQ(Walk(Hold(0), 1).size(), 1u);
  Field *field = player_->field;
  struct Pair {
    u16 from, to;
    u32 out, in;
  } pairs[] = {
      {m1kit::kZoneA, m1kit::kZoneB, m1kit::KitExitTransition(0, 1), m1kit::KitEntranceTransition(0, 1)},
      {m1kit::kZoneB, m1kit::kZoneA, m1kit::KitExitTransition(1, 0), m1kit::KitEntranceTransition(1, 0)},
      {9, m1kit::kZoneB, m1kit::KitExitTransition(0, 1), m1kit::KitEntranceTransition(0, 1)},
      {m1kit::kZoneA, m1kit::kZoneA2, 0, 0},
  };
  for (const Pair &p : pairs) {
    EXPECT_EQ(GetOutTransitionTypeBetweenZones(p.from, p.to), p.out) << p.from << " to " << p.to;
    EXPECT_EQ(GetInTransitionTypeBetweenZones(p.from, p.to), p.in) << p.from << " to " << p.to;
  }
  // What each type's event is: its type as made, the fade kind, the wipe pattern.
  struct Way {
    u32 type;
    bool in;
    u32 madeType, fadeKind, pattern;
  } ways[] = {
      {0, false, 0, 3, 0},  {1, false, 1, 12, 0}, {3, false, 3, 3, 0},   {4, false, 4, 2, 8},
      {5, false, 5, 2, 2},  {6, false, 6, 2, 4},  {7, false, 7, 2, 10},  {8, false, 8, 2, 6},
      {9, false, 7, 2, 10}, {2, false, 2, 2, 0},  {12, false, 2, 2, 0},  {0, true, 0, 3, 0},
      {1, true, 1, 12, 0},  {3, true, 3, 2, 0},   {5, true, 5, 2, 3},    {6, true, 6, 2, 5},
      {7, true, 7, 2, 7},   {8, true, 8, 2, 11},  {9, true, 7, 2, 7},    {2, true, 2, 2, 0},
      {4, true, 2, 2, 0},   {12, true, 2, 2, 0},
  };
  for (const Way &w : ways) {
    SCOPED_TRACE(testing::Message() << (w.in ? "in " : "out ") << w.type);
    GameEvent *event = w.in ? CallFieldMapEntranceInTransition(gGsys, field, w.type, 0, 0, 1, 1)
                            : CallFieldMapEntranceOutTransitionDefault(gGsys, field, w.type, 0);
    ASSERT_NE(event, nullptr);
    const auto *work = (const GameTransitionWork *)GameEvent_GetData(event);
    EXPECT_EQ(work->type, w.madeType);
    EXPECT_EQ(work->fadeKind, w.fadeKind);
    EXPECT_EQ(work->pattern, w.pattern);
    GameEvent_Free(event);
  }
}

// A fade ends on its second call once the fade is done, or at once with
// the skip-wait flag, even while the screens still darken.
TEST_F(PlayerWalk, AFadeWaitsForTheScreensUnlessToldNotTo) {
  ASSERT_EQ(Walk(Hold(0), 1).size(), 1u);
  for (u32 skip : {0u, 1u}) {
    SCOPED_TRACE(skip);
    GameEvent *event = EventGameTransition_CreateFadeOutEvent(gGsys, player_->field, WAY_FADE, skip);
    EXPECT_EQ(GameEvent_RunCallback(event), GAME_EVENT_CONTINUE);
    EXPECT_TRUE(QJL_FadeIsRunning());
    EXPECT_EQ(GameEvent_RunCallback(event), skip ? GAME_EVENT_FINISHED : GAME_EVENT_CONTINUE);
    GameEvent_Free(event);
    QJL_FadeFlush();
  }
}

// The continued field comes up under one banner of the saved season: a
// frame to set up and one to load, 11 fading in, 61 staying, 21 fading
// out and the end; A pressed even before the stay cuts the stay to a frame.
TEST_F(PlayerWalk, TheContinuedFieldOpensUnderOneBannerOfTheSavedSeason) {
  for (bool pressA : {false, true}) {
    SCOPED_TRACE(pressA);
    std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    m1test::WriteSavedGame(m1test::SavedGame());
    m1test::ResetCaught reset;
    StartUp();
    PortTest_EntryGameSystem = nullptr;
    ContinueTheSave();
    std::vector<std::pair<u32, u32>> calls;  // (state, count) after each of the banner's frames
    std::map<u32, int> frames;
    bool overdrawn = false, ended = false;
    for (int tick = 0; tick < 800 && !ended; tick++) {
      GSYS *gsys = PortTest_EntryGameSystem;
      GameEvent *now = gsys ? GSYS_GetNowEvent(gsys) : nullptr;
      const bool banner = now && now->callback == EventSeasonBanner_Callback;
      PressKeys(banner && pressA ? 1u : 0u);
      QJLAppMainLoopPass();
      if (!(gsys = PortTest_EntryGameSystem)) continue;
      now = GSYS_GetNowEvent(gsys);
      if (now && now->callback == EventSeasonBanner_Callback) {
        const auto *w = (const SeasonBannerWork *)GameEvent_GetData(now);
        if (calls.empty() || calls.back() != std::make_pair(w->state, w->count)) {
          calls.push_back({w->state, w->count});
          frames[w->state]++;
        }
        overdrawn |= Field_GetSeasonBannerOverdrawFlag((Field *)GSYS_GetField(gsys)) != 0;
      } else if (!calls.empty()) {
        ended = true;
        EXPECT_FALSE(Field_GetSeasonBannerOverdrawFlag((Field *)GSYS_GetField(gsys)));
      }
    }
    ASSERT_TRUE(ended);
    EXPECT_TRUE(overdrawn);
    const std::map<u32, int> want = {{SEASON_BANNER_SETUP, 1}, {SEASON_BANNER_LOAD, 1},   {SEASON_BANNER_FADE_IN, 11},
                                     {SEASON_BANNER_STAY, pressA ? 1 : 61}, {SEASON_BANNER_FADE_OUT, 21},
                                     {SEASON_BANNER_END, 1}};
    EXPECT_EQ(frames, want);
    RestoreMachine();
  }
}

}  // namespace m1_field_player_walk_test

namespace m1_field_player_walk_test {

// A test event that chains what each step makes, one child a step, as the
// field's warp check will; each maker runs when its step comes, so it sees
// the field then open.
std::vector<std::function<GameEvent *()>> gSteps;
int RunSteps(GameEvent *event, int *step, void *) {
  if (*step >= (int)gSteps.size()) return GAME_EVENT_FINISHED;
  GameEvent_ChainNext(event, gSteps[(size_t)(*step)++]());
  return GAME_EVENT_CONTINUE;
}
Field *NowField() { return (Field *)GSYS_GetField(gGsys); }

// A warp into building B as the warp check will run it: the zone pair's
// way out (the building capture), the map change (close, zone load, spawn
// on the warp's target, open) and the way in (the white fade); the player
// stands on the target facing as asked, and back in A the heaps are as
// before.
TEST_F(PlayerWalk, AWarpClosesTheFieldLoadsTheZoneAndSpawnsOnTheTarget) {
  ASSERT_EQ(Walk(Hold(0), 1).size(), 1u);
  const u32 heap = QJL_HeapGetFreeSize(1), events = QJL_HeapGetFreeSize(4);
  const auto warp = [](u16 from, u16 to, s32 gx, s32 gz, u32 dir) {
    gSteps = {[from, to] { return CallFieldMapEntranceOutTransitionDefault(gGsys, NowField(), GetOutTransitionTypeBetweenZones(from, to), 0); },
              [to, gx, gz, dir] {
                const VEC_Vec at = {gx * kTile, 0, gz * kTile};
                return EventMapChange_CreateGridDefault(gGsys, NowField(), to, &at, dir);
              },
              [from, to] { return CallFieldMapEntranceInTransition(gGsys, NowField(), GetInTransitionTypeBetweenZones(from, to), 0, 1, 0, 0); }};
    return GameEvent_Create(gGsys, nullptr, RunSteps, 0);
  };
  ASSERT_TRUE(RunEvent(warp(m1kit::kZoneA, m1kit::kZoneB, 3, 4, 1)));
  Field *field = NowField();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->openingZoneId, m1kit::kZoneB);
  EXPECT_EQ(Field_GetPlayerStateZoneID(field), m1kit::kZoneB);
  EXPECT_TRUE(Field_CheckMapLoadFinished(field));
  EXPECT_FALSE(field->effectRunning) << "the capture's cross-fade is over";
  FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
  EXPECT_EQ(GetGPosX(a), 3);
  EXPECT_EQ(GetGPosZ(a), 4);
  EXPECT_EQ(GetActorFaceDir(a), 1) << "facing down";
  EXPECT_EQ(GSYS_GetPlayerState(gGsys)->zoneId, m1kit::kZoneB);
  EXPECT_EQ(((PlaceNameDisplay *)Field_GetPlaceName(field))->zone, PLACE_NAME_NONE) << "a plain change names no place";
  ASSERT_TRUE(RunEvent(warp(m1kit::kZoneB, m1kit::kZoneA, 8, 8, 2)));
  EXPECT_EQ(NowField()->openingZoneId, m1kit::kZoneA);
  EXPECT_EQ(QJL_HeapGetFreeSize(1), heap);
  EXPECT_EQ(QJL_HeapGetFreeSize(4), events);
}

// A map change behind wipes, as the warp check will run it: the circle
// closes on the main screen line by line through the game's H-blank
// handler and leaves it covered in black; behind it the zone changes; the
// lines open it again from the top, and nothing of either wipe stays.
TEST_F(PlayerWalk, AMapChangeBehindWipesClosesACircleAndOpensLineByLine) {
  ASSERT_EQ(Walk(Hold(0), 1).size(), 1u);
  const auto hblankBefore = [](u32 line) {
    SIM_VCountPin(line == 0 ? 191 : (int)line - 1);
    GXi_Reg16(GX_REG_DISPSTAT) |= 2;
    QJLAppIRQHBlank();
    GXi_Reg16(GX_REG_DISPSTAT) &= (u16)~2u;
    SIM_VCountPin(-1);
  };
  gSteps = {[] { return CallFieldMapEntranceOutTransitionDefault(gGsys, NowField(), WAY_WIPE, 0); },
            [] {
              const VEC_Vec at = {3 * kTile, 0, 4 * kTile};
              return EventMapChange_CreateGridDefault(gGsys, NowField(), m1kit::kZoneB, &at, 1);
            },
            [] { return CallFieldMapEntranceInTransition(gGsys, NowField(), WAY_WIPE_UP, 0, 1, 0, 0); }};
  GSYS_SetNowEvent(gGsys, GameEvent_Create(gGsys, nullptr, RunSteps, 0));
  std::vector<u32> circleFrames, linesFrames;  // the widest span of each circle frame; the lines' boundary
  bool coveredBetween = false;
  for (int tick = 0; tick < 600 && GSYS_GetNowEvent(gGsys); tick++) {
    PressKeys(0);
    QJLAppMainLoopPass();
    const QJL_Wipe *wipe = QJL_WipeGet();
    if (!wipe->active) {
      coveredBetween |= !circleFrames.empty() && linesFrames.empty() && GX_GetMasterBrightness() == -16 &&
                        GX_GetVisibleWnd() == 0;
      continue;
    }
    if (wipe->screens[0].pattern == WIPE_CIRCLE_OUT) {
      hblankBefore(96);
      const u16 centre = GXi_Reg16(GX_REG_WIN0H);
      hblankBefore(0);
      const u16 top = GXi_Reg16(GX_REG_WIN0H);
      EXPECT_LE((top & 0xFF) - (top >> 8), (centre & 0xFF) - (centre >> 8)) << "narrower away from the centre";
      circleFrames.push_back((u32)((centre & 0xFF) - (centre >> 8)));
    } else if (wipe->screens[0].pattern == WIPE_LINES_DOWN_IN) {
      u32 shown = 0;
      for (u32 line = 0; line < WIPE_SCAN_LINES; line++) {
        hblankBefore(line);
        if (G2_GetWndOutsidePlane() == WIPE_LAYERS_ALL) shown = line + 1;
      }
      linesFrames.push_back(shown);
    }
  }
  ASSERT_EQ(GSYS_GetNowEvent(gGsys), nullptr);
  EXPECT_EQ(NowField()->openingZoneId, m1kit::kZoneB);
  ASSERT_GE(circleFrames.size(), 4u);
  EXPECT_GT(circleFrames.front(), circleFrames.back()) << "the circle closes";
  EXPECT_TRUE(coveredBetween) << "black and the windows off while the zone changes";
  ASSERT_GE(linesFrames.size(), 4u);
  EXPECT_EQ(linesFrames.front(), 192u / 6) << "a sixth open at the first picture, stepped in the frame it starts";
  EXPECT_TRUE(std::is_sorted(linesFrames.begin(), linesFrames.end()));
  EXPECT_EQ(linesFrames.back(), 192u) << "every line shown at the last picture";
  EXPECT_TRUE(QJL_WipeIsFinished());
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
  EXPECT_EQ(GX_GetVisibleWnd(), 0u);
  EXPECT_EQ(sWork->hblank->used, 0u);
}

}  // namespace m1_field_player_walk_test

namespace m1_field_player_walk_test {

// The console's clock in April, season 3, against the saved season 2: a
// warp that may change the season into A2, out of doors, changes it and
// shows its banner; into building B, or by a fly, it stays.
class NewSeasonClock : public PlayerWalk {
 protected:
  void SetUp() override {
    PlayerWalk::SetUp();
    setenv("QZPORT_BENCH_CLOCK", "2027-04-10T12:00:30", 1);
  }
  void TearDown() override {
    unsetenv("QZPORT_BENCH_CLOCK");
    PlayerWalk::TearDown();
  }
};

TEST_F(NewSeasonClock, AWarpOutOfDoorsTakesTheClocksSeasonUnderItsBanner) {
  struct Case {
    const char *what;
    std::function<GameEvent *()> make;
    u8 season;
    std::vector<u8> banners;
  } cases[] = {
      {"a warp into A2",
       [] {
         const VEC_Vec at = {40 * kTile, 0, 10 * kTile};
         return EventMapChangeWarp_CreateGrid(gGsys, NowField(), m1kit::kZoneA2, &at, 3, TRUE);
       },
       3, {3}},
      {"a warp into B",
       [] {
         const VEC_Vec at = {3 * kTile, 0, 4 * kTile};
         return EventMapChangeWarp_CreateGrid(gGsys, NowField(), m1kit::kZoneB, &at, 1, TRUE);
       },
       2, {}},
      {"a fly into A2",
       [] {
         ZoneSpawnInfo to;
         CreateZoneChangeData(&to, m1kit::kZoneA2, 2, 40 * kTile, 0, 10 * kTile);
         return EventMapChange_CreateForFly(gGsys, NowField(), 0, &to, 2);
       },
       2, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Walk(Hold(0), 1).size(), 1u);
    GSYS_SetNowEvent(gGsys, c.make());
    std::vector<u8> banners;
    bool loading = false;  // a frame may be seen twice
    for (int tick = 0; tick < 800 && GSYS_GetNowEvent(gGsys); tick++) {
      PressKeys(0);
      QJLAppMainLoopPass();
      GameEvent *now = GSYS_GetNowEvent(gGsys);
      if (now && now->callback == EventSeasonBanner_Callback) {
        const auto *w = (const SeasonBannerWork *)GameEvent_GetData(now);
        if (w->state == SEASON_BANNER_LOAD && !loading) banners.push_back(w->shownSeason);
        loading = w->state == SEASON_BANNER_LOAD;
      }
    }
    ASSERT_EQ(GSYS_GetNowEvent(gGsys), nullptr);
    EXPECT_EQ(GameData_GetSeason(GSYS_GetGameData(gGsys)), c.season);
    EXPECT_EQ(banners, c.banners);
    EXPECT_TRUE(Field_CheckMapLoadFinished(NowField()));
    RestoreMachine();
  }
}

}  // namespace m1_field_player_walk_test

namespace m1_field_player_walk_test {

// Down over the ledge, then running east along row 10: at the cell border
// (tile 32) the zone becomes A2 in place: the same field and map, the
// player state and the field's zone A2, its music asked, its place name
// asked for.
TEST_F(PlayerWalk, RunningAcrossTheCellBorderSwapsTheZoneInPlace) {
  Field *opened = nullptr;
  std::vector<u16> zones;
  const std::vector<Frame> seen = Walk(
      [&](int) {
        if (!player_) return 0u;
        Field *field = player_->field;
        if (!opened) opened = field;
        zones.push_back(Field_GetPlayerStateZoneID(field));
        return GetGPosZ(FieldPlayer_GetActor(player_)) < 10 ? (u32)PAD_KEY_DOWN : (u32)(PAD_KEY_RIGHT | PAD_KEY_B);
      },
      160, true);
  ASSERT_EQ(seen.size(), 160u);
  Field *field = player_->field;
  EXPECT_EQ(field, opened) << "no new field";
  EXPECT_EQ(seen.back().gz, 10);
  ASSERT_GE(seen.back().gx, 33);
  EXPECT_EQ(field->openingZoneId, m1kit::kZoneA) << "the opening zone is kept";
  EXPECT_EQ(Field_GetPlayerStateZoneID(field), m1kit::kZoneA2);
  EXPECT_EQ(GSYS_GetPlayerState(gGsys)->zoneId, m1kit::kZoneA2);
  // The swap follows the actor's crossing of x 512 within the frames the
  // player state takes to catch up, and holds.
  size_t cross = 0, swap = 0;
  while (cross < seen.size() && seen[cross].x < 32 * kTile) cross++;
  while (swap < zones.size() && zones[swap] == m1kit::kZoneA) swap++;
  EXPECT_GT(swap, cross);
  EXPECT_LE(swap, cross + 3);
  for (size_t i = swap; i < zones.size(); i++) EXPECT_EQ(zones[i], m1kit::kZoneA2) << i;
  const auto *name = (const PlaceNameDisplay *)Field_GetPlaceName(field);
  EXPECT_EQ(name->zone, m1kit::kZoneA2);
  EXPECT_TRUE(name->asked);
  const auto *fsnd = (const FieldSnd *)GameData_GetFieldSoundSystem(GSYS_GetGameData(gGsys));
  // The new music loads in steps the sound side answers; under load it may
  // land some passes after the walk.
  PressKeys(0);
  for (int i = 0; i < 600 && fsnd->currentBGM != (s32)(1000 + m1kit::kZoneA2); i++) QJLAppMainLoopPass();
  EXPECT_EQ(fsnd->currentBGM, (s32)(1000 + m1kit::kZoneA2)) << "the zone's music plays";
  EXPECT_FALSE(EventWork_FlagGet(GameData_GetEventWork(GSYS_GetGameData(gGsys)), FLAG_SWAP_CLEARED));
}

// The same run with a roamer out in zone A: at the swap it leaves A, the
// encounter save records A2 as the player's zone, and the stored respawn
// location stays.
TEST_F(PlayerWalk, ACellBorderSwapMovesTheRoamerAndRecordsTheZone) {
  struct Seen {
    u16 zone, recorded, respawn;
    u32 roamer;
  };
  std::vector<Seen> seen;
  Walk(
      [&](int) {
        if (!player_) return 0u;
        Field *field = player_->field;
        GameData *gd = GSYS_GetGameData(gGsys);
        void *enc = SaveControl_GetEncountSave(GameData_GetSaveControl(gd));
        if (seen.empty()) {
          Roaming_Create(gd, 0);
          Roaming_SetZone(enc, 0, 0, m1kit::kZoneA);
          SetCurrentTeleportOrDeathZone(gd, 5);
        }
        u16 recorded;
        std::memcpy(&recorded, enc, 2);
        seen.push_back({Field_GetPlayerStateZoneID(field), recorded, GetReturnLocationIdx(gd),
                        EncountSave_GetRoamingVskZoneClock(enc, 0)});
        return GetGPosZ(FieldPlayer_GetActor(player_)) < 10 ? (u32)PAD_KEY_DOWN : (u32)(PAD_KEY_RIGHT | PAD_KEY_B);
      },
      160, true);
  size_t swap = 0;
  while (swap < seen.size() && seen[swap].zone == m1kit::kZoneA) swap++;
  ASSERT_GT(swap, 0u);
  ASSERT_LT(swap, seen.size()) << "the swap";
  EXPECT_EQ(seen[swap - 1].roamer, 0u) << "still in A before";
  EXPECT_NE(seen[swap].roamer, 0u) << "moved on the swap";
  EXPECT_EQ(seen[swap].recorded, m1kit::kZoneA2);
  EXPECT_EQ(seen.back().respawn, 5u);
}

// Only a move on X or Z counts; height alone does not.
TEST_F(PlayerWalk, OnlyAMoveAcrossTheGroundIsSeenByTheZoneCheck) {
  ASSERT_EQ(Walk(Hold(0), 2).size(), 2u);
  Field *field = player_->field;
  PlayerState *state = GSYS_GetPlayerState(gGsys);
  EXPECT_FALSE(Field_UpdateZoneStatePos(field)) << "nothing moved since the frame's check";
  state->pos.y += kTile;
  EXPECT_FALSE(Field_UpdateZoneStatePos(field));
  state->pos.z += 1;
  EXPECT_TRUE(Field_UpdateZoneStatePos(field));
  EXPECT_FALSE(Field_ShouldSwapZone(field)) << "still zone A's cell";
}

}  // namespace m1_field_player_walk_test

namespace m1_field_player_walk_test {

// Each creator's record: where it goes, its transition and zone-change
// kinds and whether it may change the season. The player stands in A on
// (8, 8); the escape rope leads to the remembered zone, or next to the
// undersea ruins to the next zone.
TEST_F(PlayerWalk, EachMapChangeCreatorFillsItsRecord) {
  ASSERT_EQ(Walk(Hold(0), 1).size(), 1u);
  GameData *gd = GSYS_GetGameData(gGsys);
  ZoneSpawnInfo rope, next, ruins;
  CreateZoneChangeData(&rope, m1kit::kZoneB, 3, 0, 0, 0);
  rope.kind = SPAWN_KIND_WARP;
  CreateZoneChangeData(&next, m1kit::kZoneA2, 4, 40 * kTile, 0, 2 * kTile);
  CreateZoneChangeData(&ruins, 240, 1, 0, 0, 0);
  GameData_SetEscapeRopeZone(gd, &rope);
  GameData_SetNextZone(gd, &next);
  const VEC_Vec at = {3 * kTile, 0, 4 * kTile};
  struct Case {
    const char *what;
    std::function<GameEvent *()> make;
    u16 zone;
    u32 direction, transition, zoneChangeKind, season;
  } cases[] = {
      {"a grid warp", [&] { return EventMapChangeWarp_CreateGrid(gGsys, NowField(), m1kit::kZoneB, &at, 2, TRUE); },
       m1kit::kZoneB, 3, 0, 0, 1},
      {"the plain default, facing up",
       [&] { return EventMapChange_CreateGridDefault(gGsys, NowField(), m1kit::kZoneB, &at, 0); }, m1kit::kZoneB, 1, 0,
       0, 0},
      {"a plain change of kind 3",
       [&] { return EventMapChange_CreateGrid(gGsys, NowField(), 3, m1kit::kZoneB, &at, 3); }, m1kit::kZoneB, 4, 0, 3,
       0},
      {"a warp pad", [&] { return EventMapChangeWarpPad_Create(gGsys, nullptr, m1kit::kZoneB, &at, 1); },
       m1kit::kZoneB, 2, WARP_KIND_PAD, 0, 0},
      {"a fly", [&] { return EventMapChange_CreateForFly(gGsys, NowField(), 0, &next, 3); }, m1kit::kZoneA2, 3, 0,
       ZONE_CHANGE_FLY, 0},
      {"the escape rope", [&] { return EventMapChangeEscapeRope_Create(NowField(), gGsys); }, m1kit::kZoneB, 3, 0, 0,
       1},
      {"dig beside the ruins",
       [&] {
         SetGameDataNowSpawnZone(gd, &ruins);
         return EventMapChangeDig_Create(gGsys);
       },
       m1kit::kZoneA2, 4, 0, 0, 1},
      {"the union room", [&] { return EventUnionRoomWarp_Create(gGsys, nullptr); }, 422, 1, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    GameEvent *event = c.make();
    const auto *r = (const MapChangeRecord *)GameEvent_GetData(event);
    EXPECT_EQ(r->sourceZone, m1kit::kZoneA);
    EXPECT_EQ(r->destination.zone, c.zone);
    EXPECT_EQ(r->destination.kind, (u32)SPAWN_KIND_DIRECT);
    EXPECT_EQ(r->destination.direction, c.direction);
    EXPECT_EQ(r->transitionKind, c.transition);
    EXPECT_EQ(r->zoneChangeKind, c.zoneChangeKind);
    EXPECT_EQ(r->seasonAllowed, c.season);
    GameEvent_Free(event);
  }
}

// Down to building B and up again: the dive out comes back to the cell
// where the dive started.
TEST_F(PlayerWalk, ADiveOutReturnsToTheCellTheDiveStartedFrom) {
  ASSERT_EQ(Walk(Hold(0), 1).size(), 1u);
  ASSERT_TRUE(RunEvent(EventMapChangeDiveIn_Create(gGsys, m1kit::kZoneB)));
  EXPECT_EQ(NowField()->openingZoneId, m1kit::kZoneB);
  ASSERT_TRUE(RunEvent(EventMapChangeDiveOut_Create(gGsys)));
  Field *field = NowField();
  EXPECT_EQ(field->openingZoneId, m1kit::kZoneA);
  FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
  EXPECT_EQ(GetGPosX(a), 8);
  EXPECT_EQ(GetGPosZ(a), 8);
  EXPECT_EQ(((PlaceNameDisplay *)Field_GetPlaceName(field))->zone, m1kit::kZoneA) << "its place name asked";
}

// From season 3 to 1 over the field: banners 3, 0 and 1, the first two
// with the short field times, the last with 60 and 20; the callback once,
// as the last starts to fade out.
int gBannerCalls;
void CountBannerCall(void *user) {
  gBannerCalls++;
  EXPECT_EQ(((const SeasonBannerWork *)user)->state, (u32)SEASON_BANNER_FADE_OUT);
}
TEST_F(PlayerWalk, ABannerShowsEachSeasonUpToTheNewOne) {
  ASSERT_EQ(Walk(Hold(0), 1).size(), 1u);
  gBannerCalls = 0;
  GameEvent *event =
      EventSeasonBanner_CreateFieldTransitionEx(gGsys, NowField(), 3, 1, CountBannerCall, nullptr);
  auto *w = (SeasonBannerWork *)GameEvent_GetData(event);
  w->user = w;
  std::vector<std::pair<u8, std::map<u32, int>>> shown;  // season, frames by state
  for (int frame = 0; frame < 400; frame++) {
    const u32 state = w->state;
    const u8 season = w->shownSeason;
    const int result = GameEvent_RunCallback(event);
    if (state == SEASON_BANNER_LOAD) shown.push_back({w->shownSeason, {}});
    else if (!shown.empty() && season == shown.back().first) shown.back().second[state]++;
    if (result == GAME_EVENT_FINISHED) break;
  }
  GameEvent_Free(event);
  ASSERT_EQ(shown.size(), 3u);
  const u8 seasons[3] = {3, 0, 1};
  const int stays[3] = {31, 31, 61}, fadeOuts[3] = {11, 11, 21};
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].first, seasons[i]);
    EXPECT_EQ(shown[i].second[SEASON_BANNER_FADE_IN], 11);
    EXPECT_EQ(shown[i].second[SEASON_BANNER_STAY], stays[i]);
    EXPECT_EQ(shown[i].second[SEASON_BANNER_FADE_OUT], fadeOuts[i]);
  }
  EXPECT_EQ(gBannerCalls, 1);
  EXPECT_FALSE(Field_GetSeasonBannerOverdrawFlag(NowField()));
  // Seasons past 3, as a damaged save may hold them, read their low two bits.
  GameEvent *odd = EventSeasonBanner_CreateFieldTransition(gGsys, NowField(), 7, 4);
  const auto *ow = (const SeasonBannerWork *)GameEvent_GetData(odd);
  EXPECT_EQ(ow->targetSeason, 0);
  EXPECT_EQ(ow->shownSeason, 2) << "the one before season 3";
  GameEvent_Free(odd);
}

}  // namespace m1_field_player_walk_test
