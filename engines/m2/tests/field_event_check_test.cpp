// The field's event providers and the per-step checks: the frame's request
// bits, the order of the checks (a reservation before everything, talk only
// while still), step counters on grids and rails, talking across a counter,
// eggs, repel and the furniture scripts.
#include "m2/field_event_check.h"

#include <vector>

#include "m2/encount_save.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_player.h"
#include "m2/field_snd.h"
#include "m2/field_status.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/map_tile.h"
#include "m2/pass_power.h"
#include "m2/player_save.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/script_event.h"
#include "m2/script_supervisor.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vsk.h"

#include "hid_frames.h"
#include "m2_test.h"
#include "stand_in_field_fixture.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace m2test {
// The fixture points this at FloorTerrain, so terrain questions are answered from gTiles and not
// from a loaded map. It is a global and has to go back to null after each test.
extern BOOL (*gTerrainHook)(const VEC_Vec *pos, MapTerrainBuf *out);
// While a case that sets it runs, the ringtone stops are only counted (the
// tests run no sound driver to answer them).
bool gQuietRing;
}

namespace {
using m2test::gQuietRing;
// Rises only while gQuietRing is set. With the flag clear, the wrapper below hands the call on and
// counts nothing.
u32 gRingStops;
} // namespace

// These two names follow the linker's --wrap convention: calls to the mangled
// FieldSnd_StopRingtone land in the __wrap_ function, and the __real_ name reaches the engine's
// own. The mangled part must match the engine's symbol letter for letter, and extern "C" keeps the
// compiler from mangling it again.
extern "C" void __real__ZN3kav21FieldSnd_StopRingtoneEPNS_8FieldSndE(FieldSnd *);
extern "C" void __wrap__ZN3kav21FieldSnd_StopRingtoneEPNS_8FieldSndE(FieldSnd *snd) {
  if (!gQuietRing) return __real__ZN3kav21FieldSnd_StopRingtoneEPNS_8FieldSndE(snd);
  gRingStops++;
}

namespace {

// The tile attribute of each cell of an 8 × 8 floor.
u32 gTiles[8][8];
// A cell is 1 << 16 wide, so the shift turns a position into a cell; a position just below zero
// gives -1 and is refused. Outside the floor the answer is FALSE and out is left unwritten.
BOOL FloorTerrain(const VEC_Vec *p, MapTerrainBuf *out) {
  const s32 x = p->x >> 16, z = p->z >> 16;
  if (x < 0 || x > 7 || z < 0 || z > 7) return FALSE;
  out->attr = gTiles[z][x];
  out->height = 0;
  return TRUE;
}

// The centre of a cell: 0x8000 is half of its 0x10000 width, so Tile(3, 3) gives x = z = 0x38000,
// which shifts back down to cell 3.
VEC_Vec Tile(s32 x, s32 z) { return VEC_Vec{(x << 16) + 0x8000, 0, (z << 16) + 0x8000}; }

// The script a script-call event runs, and the event freed.
u32 ScriptOf(GameEvent *ev) {
  // No event gives 0, so a test can expect script 0 where nothing may start.
  if (!ev) return 0;
  EventScriptCallWork *d = (EventScriptCallWork *)ev->work;
  const u32 id = d->work->scriptId;
  // The event is never run, so what it holds is released by hand. d points into the event's own
  // work, which is why the id is read first and the event is freed last.
  ScriptWork_Free(d->work);
  FieldScriptSupervisor_Free(d->supervisor);
  GameEvent_Free(ev);
  return id;
}

// A player on the 8 × 8 floor at (3, 3), facing down, with keys and step state set by hand. The
// tests call the providers and single checks directly, without running whole field frames.
class FieldEvents : public m2test::StandInFieldTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartStandInField(&FIELDMAP_CTRL_GRID);
    hid_ = m2test::QuietInput();
    // gTiles only fills the mapper argument and is not a FieldG3DMapper. The floor's attributes
    // reach the tests through FloorTerrain.
    FldActSys_AttachField(actors_, 0, gd_, field_, (FieldG3DMapper *)gTiles, nullptr, nullptr);
    std::memset(gTiles, 0, sizeof gTiles);
    m2test::gTerrainHook = FloorTerrain;
    gQuietRing = true;
    // The count is a global shared by the tests, and one of them expects exactly 1.
    gRingStops = 0;
    PassPower_Init();
    VEC_Vec at = Tile(3, 3);
    player_ = FieldPlayer_Create(GameData_GetPlayerState(gd_), field_, &at, 0, 0);
    FieldPlayer_InitGrid(player_, 0);
    field_->player = player_;
    SetActorFaceDir(FieldPlayer_GetActor(player_), DIR_DOWN);
  }
  // The hook and the flag are globals that would reach into the next test. The player is freed
  // while the actor system is still attached, the reverse of the order in SetUp.
  void TearDown() override {
    m2test::gTerrainHook = nullptr;
    gQuietRing = false;
    FieldPlayer_Free(player_);
    FldActSys_DetachField(actors_);
    M2Test::TearDown();
  }
  // Each call replaces both sets, so Keys(0) lets go of everything. Pressed and held are
  // independent here: Keys(0, KEY_DOWN) is a key that went down on an earlier frame.
  void Keys(u32 pressed, u32 held = 0) {
    QJL_HIDSetPressedKeys(hid_, pressed, pressed);
    QJL_HIDSetHeldKeys(hid_, held, held);
  }
  // The observer's state before this frame's update: a step about to end,
  // about to start, or the player standing.
  void StepEnding() {
    // The observer last saw a step running and the actor has no movement command left, which the
    // provider's update reads as the step's end.
    player_->core->moveStatus = PLAYER_MOVE_MOVING;
    player_->core->moveObserveStatus = PLAYER_OBSERVE_RUNNING;
  }
  // Moving, but the observer has not seen it yet, and a command is set on the actor so that the
  // movement counts as under way.
  void StepStarting() {
    player_->core->moveStatus = PLAYER_MOVE_MOVING;
    player_->core->moveObserveStatus = PLAYER_OBSERVE_NONE;
    FldAct_SetAcmd(FieldPlayer_GetActor(player_), 13);
  }
  // Filling the check data also updates the step observer, so a step state set up beforehand
  // serves for one call.
  u16 Bits() {
    FieldInteractWk w;
    FieldEventProvider_InitCheckData(&w, &sys_, field_);
    return w.requests;
  }
  void *PlayerSave() { return SaveControl_GetPlayerSave(GameData_GetSaveControl(gd_)); }
  QJL_HID *hid_ = nullptr;
};

// The player faces down throughout, so holding down adds the push bit while holding up leaves the
// frame merely free. At a step's end the still bit is set too, and so A can talk on that same
// frame.
TEST_F(FieldEvents, RequestBitsFollowKeysAndTheStepState) {
  enum Pre { STILL, ENDING, STARTING };
  struct Case {
    Pre pre;
    u32 pressed, held;
    u16 bits;
  } cases[] = {
      {STILL, KEY_A, 0, FIELD_REQ_TALK | FIELD_REQ_STILL},
      {STILL, KEY_X, 0, FIELD_REQ_MENU | FIELD_REQ_STILL},
      {STILL, KEY_Y, 0, FIELD_REQ_SHORTCUT | FIELD_REQ_STILL},
      {STILL, 0, 0, FIELD_REQ_FREE | FIELD_REQ_STILL},
      {STILL, 0, KEY_DOWN, FIELD_REQ_FREE | FIELD_REQ_STILL | FIELD_REQ_PUSH},
      {STILL, 0, KEY_UP, FIELD_REQ_FREE | FIELD_REQ_STILL},
      {ENDING, KEY_A, 0, FIELD_REQ_TALK | FIELD_REQ_STILL | FIELD_REQ_STEP | FIELD_REQ_MOVE_END},
      // A pressed mid-step asks for nothing.
      {STARTING, KEY_A | KEY_X, 0, FIELD_REQ_STEP_START},
  };
  for (const Case &c : cases) {
    // The previous case's update has moved the observer on. Status, observer and command all go
    // back to standing first, which keeps the cases independent of their order.
    player_->core->moveStatus = PLAYER_MOVE_STAND;
    player_->core->moveObserveStatus = PLAYER_OBSERVE_NONE;
    FldAct_FreeAcmd(FieldPlayer_GetActor(player_));
    if (c.pre == ENDING) StepEnding();
    if (c.pre == STARTING) StepStarting();
    Keys(c.pressed, c.held);
    EXPECT_EQ(Bits(), c.bits) << "case pressed " << c.pressed << " held " << c.held << " pre " << c.pre;
  }
  // The player still carries the last case's step state, so only the landed bit is tested here and
  // not the whole mask.
  FieldPlayer_GetGrid(player_)->verticalMoveOnly = 1;
  Keys(0);
  EXPECT_TRUE(Bits() & FIELD_REQ_LANDED);
}

TEST_F(FieldEvents, AReservedScriptStartsFirstAndIsCleared) {
  FieldStatus *status = GameData_GetFieldStatus(gd_);
  FieldStatus_ReserveScript(status, 1234);
  // A step ends on the very frame the reservation is taken. If the step checks ran first, the
  // total compared below would have risen by one.
  StepEnding();
  const u32 before = getCurrentStepTotal(gd_);
  EXPECT_EQ(ScriptOf(FieldEventProvider_Grid(&sys_, field_)), 1234u);
  EXPECT_EQ(FieldStatus_GetReserveScript(status), 0);
  EXPECT_EQ(gRingStops, 1u) << "a started event stops the ringing";
  EXPECT_EQ(getCurrentStepTotal(gd_), before) << "the step checks come after the reservation";
  Keys(0);
  EXPECT_EQ(FieldEventProvider_Grid(&sys_, field_), nullptr);
}

// A step on the grid raises three counters: the total (5 to 6), record 0 and the user counter (0
// to 1). On rails the total goes on to 7 and the user counter keeps its 1.
TEST_F(FieldEvents, StepsCountOnGridsAndOnlyGloballyOnRails) {
  PlayerSave_BeginStepCounter(PlayerSave());
  RecordBlock *rec = (RecordBlock *)GameData_GetRecords(gd_);
  const u32 total = RecordGet(rec, 0);
  setCurrentStepTotal(gd_, 5);
  StepEnding();
  EXPECT_EQ(FieldEventProvider_Grid(&sys_, field_), nullptr);
  EXPECT_EQ(getCurrentStepTotal(gd_), 6u);
  EXPECT_EQ(RecordGet(rec, 0), total + 1);
  EXPECT_EQ(PlayerSave_GetStepCounter(PlayerSave()), 1);

  // The grid call has used up the ending state, so without setting it again the rail call would
  // see no finished step.
  StepEnding();
  EXPECT_EQ(FieldEventProvider_NoGrid(&sys_, field_), nullptr);
  EXPECT_EQ(getCurrentStepTotal(gd_), 7u);
  EXPECT_EQ(PlayerSave_GetStepCounter(PlayerSave()), 1) << "the user counter stays on rails";
}

// The two counters treat their limit differently: the step total goes from 9999 back to 0, while
// the user counter stays at 9999.
TEST_F(FieldEvents, StepCountersWrapAndStop) {
  setCurrentStepTotal(gd_, 9999);
  GameData_UpdateGlobalStepCounter(gd_);
  EXPECT_EQ(getCurrentStepTotal(gd_), 0u);

  PlayerSave_EndStepCounter(PlayerSave());
  GameData_UpdateUserStepCounter(gd_);
  EXPECT_FALSE(PlayerSave_HasStepCounter(PlayerSave())) << "an absent counter stays absent";
  PlayerSave_BeginStepCounter(PlayerSave());
  // Counting from 0, the first 9999 calls reach the limit and the last 6 must leave it there.
  for (int i = 0; i < 10005; i++) GameData_UpdateUserStepCounter(gd_);
  EXPECT_EQ(PlayerSave_GetStepCounter(PlayerSave()), 9999);
}

// Tile 212 in front of the player makes the talk look one cell further, so the actor at (3, 5)
// answers although it is two cells away.
TEST_F(FieldEvents, TalkReachesAcrossACounterAndNotPastFlag256) {
  // The player at (3, 3) faces down: a counter at (3, 4), the clerk at (3, 5).
  gTiles[4][3] = 212;
  FieldActor *clerk = CreateNewActorByParam(actors_, 3, 5, DIR_UP, 7, 3, 0, 10);
  ASSERT_NE(clerk, nullptr);
  SetActorSCRID(clerk, 4321);
  Keys(KEY_A);
  EXPECT_EQ(ScriptOf(FieldEventProvider_Grid(&sys_, field_)), 4321u);

  // Only the flag changes between the two calls, so the missing event is due to it and not to the
  // position or the key.
  SetActorFlag256(clerk, 1);
  Keys(KEY_A);
  EXPECT_EQ(FieldEventProvider_Grid(&sys_, field_), nullptr);

  // Mid-step, A does nothing even with a talkable clerk.
  SetActorFlag256(clerk, 0);
  StepStarting();
  Keys(KEY_A);
  EXPECT_EQ(FieldEventProvider_Grid(&sys_, field_), nullptr);
}

TEST_F(FieldEvents, FurnitureScriptsFollowTheRowsUnlessTheSeasonIsForced) {
  FieldInteractWk w;
  Keys(0);
  // The check data is filled once; the loop then changes only the facing direction in it.
  FieldEventProvider_InitCheckData(&w, &sys_, field_);
  struct Case {
    u32 tile;
    u16 face;
    u16 script;
  } cases[] = {
      {214, DIR_UP, 3000},   // the PC, from below only
      {214, DIR_DOWN, FIELD_SCRIPT_NONE},
      {226, DIR_DOWN, 3012},  // the vending machine, from any side
      {217, DIR_LEFT, 3003},
      {0, DIR_DOWN, FIELD_SCRIPT_NONE},
  };
  // Each case puts its tile in the cell the player faces and leaves the rest of the floor at 0.
  // Facing up from (3, 3), for example, the front cell is (3, 2), so gTiles[2][3] becomes 214 and
  // the answer is 3000.
  for (const Case &c : cases) {
    std::memset(gTiles, 0, sizeof gTiles);
    VEC_Vec front = Tile(3, 3);
    w.faceDir = c.face;
    SetActorFaceDir(FieldPlayer_GetActor(player_), c.face);
    FieldInteractWk_CalcPlayerFrontPos(&w, &front);
    gTiles[front.z >> 16][front.x >> 16] = c.tile;
    EXPECT_EQ(CheckFieldEnvInteraction(&w), c.script) << "tile " << c.tile << " facing " << c.face;
  }
}

// With 2 steps set, the first check leaves 1 and starts nothing, the second reaches 0 and starts
// the script, and the third finds the repel already over. The used item's id matters because the
// script depends on whether the bag holds another.
TEST_F(FieldEvents, TheRepelScriptPlaysOnceOnItsLastStep) {
  EncountSave *enc = SaveControl_GetEncountSave(GameData_GetSaveControl(gd_));
  EncountSave_SetRepelSteps(enc, 2);
  EncountSave_SetUsedRepelItemID(enc, 79);
  EXPECT_EQ(CheckRepelEvent(field_, &sys_, gd_), nullptr);
  EXPECT_EQ(ScriptOf(CheckRepelEvent(field_, &sys_, gd_)), (u32)SCRIPT_REPEL_GONE) << "none left in the bag";
  EXPECT_EQ(CheckRepelEvent(field_, &sys_, gd_), nullptr);
}

TEST_F(FieldEvents, EggCyclesRunPastTheCycleAndStopAtZero) {
  VoskParty *party = GameData_GetParty(gd_);
  // Ability 49 on a party member doubles the hatch speed, so a cycle takes 2 off the egg's count
  // where it would otherwise take 1.
  PartyVsk *helper = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
  u32 ability = 49;
  VoskParty_SetParam(helper, 10, &ability);
  VoskParty_AddVsk(party, helper);
  PartyVsk *egg = VoskParty_NewVsk(1, 1, 1, 0, 0, 0);
  // Parameter 76 marks the creature as an egg and parameter 9 holds its remaining cycles, here a
  // single one.
  u32 one = 1;
  VoskParty_SetParam(egg, 76, &one);
  VoskParty_SetParam(egg, 9, &one);
  VoskParty_AddVsk(party, egg);
  // The egg was added last, so it sits at count - 1. The checks read this party entry and not the
  // creature built above.
  PartyVsk *stored = VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
  ASSERT_TRUE(VoskParty_GetParam(stored, 76, nullptr));
  EXPECT_EQ(VoskParty_UtilGetEggHatchSpeed(party), 2u);

  // An update adds 256. The first brings the substeps to exactly 65,536, which is not yet past the
  // limit; the second goes past it, runs the cycle and sets the substeps back to 0.
  PlayerSave_SetEggCycleSubsteps(PlayerSave(), 65536 - 256);
  GameData_UpdateEggCycles(gd_, party);
  EXPECT_EQ(VoskParty_GetParam(stored, 9, nullptr), 1u) << "exactly 65,536 runs no cycle";
  EXPECT_FALSE(isEggReadyToHatch(party));
  GameData_UpdateEggCycles(gd_, party);
  EXPECT_EQ(VoskParty_GetParam(stored, 9, nullptr), 0u) << "1 less 2 stops at 0";
  u32 sub;
  PlayerSave_GetEggCycleSubsteps(PlayerSave(), &sub);
  EXPECT_EQ(sub, 0u);
  EXPECT_TRUE(isEggReadyToHatch(party));
  QJL_HeapFree(helper);
  QJL_HeapFree(egg);
}

TEST_F(FieldEvents, QuicksandStartsAtTheCentreOrWhenNotWalking) {
  // A 3 × 3 quicksand rectangle at (2, 2): its centre is (3, 3).
  ZoneTrigger sand{};
  sand.script = 777;
  sand.x = 2;
  sand.z = 2;
  sand.width = 3;
  sand.depth = 3;
  EventData *ed = GameData_GetEventData(gd_);
  // The event data now points at a local variable, so the pointer and count are cleared again
  // before the test returns.
  ed->triggers = &sand;
  ed->triggerCount = 1;
  // The cells carry the quicksand tile as well as lying in the trigger's rectangle. (5, 5) is
  // outside both, since the rectangle covers cells 2 to 4.
  for (s32 z = 2; z < 5; z++)
    for (s32 x = 2; x < 5; x++) gTiles[z][x] = 124;
  struct Case {
    s32 x, z;
    u32 exState;
    u32 script;
  } cases[] = {
      {3, 3, PLAYER_EX_WALK, 777},
      {2, 2, PLAYER_EX_WALK, 0},  // walking onto the edge starts nothing
      {2, 2, PLAYER_EX_CYCLE, 777},
      {5, 5, PLAYER_EX_CYCLE, 0},  // no quicksand here
  };
  for (const Case &c : cases) {
    VEC_Vec at = Tile(c.x, c.z);
    SetActorWPosAll(FieldPlayer_GetActor(player_), &at, DIR_DOWN);
    FieldPlayer_SetSpecialState(player_, c.exState);
    FieldInteractWk w;
    // The check data is filled again for every case because it takes in the player's position and
    // state, which have just changed.
    FieldEventProvider_InitCheckData(&w, &sys_, field_);
    EXPECT_EQ(ScriptOf(CheckNoneDirTriggerScrEvent(&w)), c.script) << c.x << "," << c.z << " state " << c.exState;
  }
  ed->triggers = nullptr;
  ed->triggerCount = 0;
}

TEST_F(FieldEvents, AWarpWithoutADestinationIsNeverTaken) {
  ZoneWarp warps[2]{};
  for (ZoneWarp &w : warps) {
    // A cell is 16 world units wide, so cell 3's centre is 3 * 16 + 8 = 56, right under the
    // player.
    w.x = 56;  // world units: the centre of cell 3
    w.z = 56;
    w.width = 1;
    w.depth = 1;
    w.destZone = 20;
    w.destWarp = 1;
  }
  // The two warps differ only in this: 0xFFFF means no destination zone.
  warps[0].destZone = 0xFFFF;
  EventData *ed = GameData_GetEventData(gd_);
  ed->warps = warps;
  ed->warpCount = 1;
  ZoneSpawnInfo *memory = GetOutboundWarpRememberSpawnInfo(gd_);
  // A marker value that neither warp contains, so any write to the remembered warp shows.
  memory->warp = 0xABCD;
  FieldInteractWk w;
  FieldEventProvider_InitCheckData(&w, &sys_, field_);
  CheckWarpMapChangeEvent(&w, field_, w.playerPos);
  EXPECT_EQ(memory->warp, 0xABCD) << "an invalid warp is not remembered";
  // The table now begins at the second entry, making it warp 0. That is the number remembered, not
  // destWarp, which is 1.
  ed->warps = &warps[1];
  CheckWarpMapChangeEvent(&w, field_, w.playerPos);
  EXPECT_EQ(memory->warp, 0) << "a step-on warp is remembered as the way back";
  ed->warps = nullptr;
  ed->warpCount = 0;
}

TEST_F(FieldEvents, LeavingTheWaterNeedsAFreeLandingCell) {
  // Surfing at (3, 3), holding down: water edge at (3, 4), land at (3, 5).
  FieldPlayer_SetSpecialState(player_, PLAYER_EX_SURF);
  Keys(0, KEY_DOWN);
  // Tries one landing cell and tells whether an exit event started. The down key stays held across
  // the calls, and floor, event and actor are all cleared up so that no call affects the next.
  auto exits = [&](u32 landing, bool someone) {
    std::memset(gTiles, 0, sizeof gTiles);
    gTiles[4][3] = 65;
    gTiles[5][3] = landing;
    FieldActor *a = someone ? CreateNewActorByParam(actors_, 3, 5, DIR_UP, 9, 3, 0, 10) : nullptr;
    FieldInteractWk w;
    FieldEventProvider_InitCheckData(&w, &sys_, field_);
    GameEvent *ev = CheckSurfExitEvent(&w, &sys_, field_);
    const bool started = ev != nullptr;
    if (ev) {
      // The work's struct is not visible here, so the field is read by offset: the second u16
      // after two pointers.
      EXPECT_EQ(((u16 *)((u8 *)ev->work + 2 * sizeof(void *)))[1], 1) << "the jump over the edge";
      GameEvent_Free(ev);
    }
    if (a) DeleteActor(a);
    return started;
  };
  EXPECT_TRUE(exits(0, false));
  // Tile flags sit in the upper 16 bits of the attribute, above the tile number, hence the shift.
  EXPECT_FALSE(exits(TILE_FLAG_BLOCKS << 16, false)) << "a blocked landing";
  EXPECT_FALSE(exits(TILE_FLAG_WATER << 16, false)) << "water again";
  EXPECT_FALSE(exits(0, true)) << "someone on the landing cell";
  // The same floor as in the first call, which did start an exit; only the player's state differs.
  FieldPlayer_SetSpecialState(player_, PLAYER_EX_WALK);
  EXPECT_FALSE(exits(0, false)) << "only while surfing";
}

} // namespace
