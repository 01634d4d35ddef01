// Field action permissions by zone, tile, movement and partner, the common
// events' table, and the bicycle, dowsing and forest warp events.
#include <cstring>
#include <set>
#include <vector>

#include "m2_test.h"
#include "shared_fakes.h"
#include "m2/script_event.h"
#include "m2/event_work.h"
#include "m2/field_action.h"
#include "m2/field_move.h"
#include "m2/field_status.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/ovl.h"
#include "m2/event_mapchange.h"
#include "m2/player_save.h"
#include "m2/save_control.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace m2test {
// Lower screen requests made while this file's fakes are off. They are noted here and still
// carried out, unlike those in Fakes::screenAsks.
std::vector<u32> gSubscreenAsks;
} // namespace m2test

namespace {

// While a case of this file runs, the zones, the ground, the player's form
// and the lower screen are these.
struct Fakes {
  // The wraps below replace functions for the whole test program, so they pass calls on to the
  // real ones until a case here sets this.
  bool on = false;
  // Zone ids that differ from the default. Empty sets mean that cycling, escaping and normal rules
  // hold in each zone and none is a ship.
  std::set<u32> noCycling, noEscape, notNormal, ship;
  bool tileBlocks = false, water = false, sessionEnding = false, formDone = true, modelReady = true;
  u32 toggles = 0, screen = 0;
  std::vector<u32> screenAsks;
  // 99 is no option a case expects, so reading 0 afterwards proves that the warp's creator was
  // called.
  u32 warpZone = 0, warpOption = 99;
  VEC_Vec warpPos{};
  // The field moves' ground.
  std::set<u32> noFly;
  u32 ex = 0, code = 0, flashState = 3;
  FieldActor *front = nullptr;
  bool rockMoved = false, waterfall = false, dive = false, seasonSync = false;
  std::vector<u32> broadcasts, scripts, flashAsks;
} gF;

} // namespace

extern "C" {
// Defines the __wrap_ function that the linker's --wrap option puts in place of the named one,
// with __real_ reaching the original. Names are given mangled because extern "C" turns mangling
// off; one that doesn't match the function's signature exactly wraps nothing. The fake may hold
// several statements split by semicolons, but no comma outside parentheses, since that would start
// another macro argument.
#define WRAP(ret, name, params, args, fake)          \
  ret __real_##name params;                          \
  ret __wrap_##name params {                         \
    if (!gF.on) return __real_##name args;           \
    fake;                                            \
  }
WRAP(BOOL, _ZN3kav25GetZoneFlagsEnableCyclingEj, (u32 z), (z), return !gF.noCycling.count(z))
WRAP(BOOL, _ZN3kav28GetZoneFlagsEnableEscapeRopeEj, (u32 z), (z), return !gF.noEscape.count(z))
WRAP(BOOL, _ZN3kav12IsZoneNormalEj, (u32 z), (z), return !gF.notNormal.count(z))
WRAP(BOOL, _ZN3kav18IsZoneRoyalVelmoraEj, (u32 z), (z), return gF.ship.count(z) != 0)
WRAP(BOOL, _ZN3kav23MapTile_IsBlocksCyclingEj, (u32 t), (t), return gF.tileBlocks)
WRAP(BOOL, _ZN3kav13CreateSurfPosEPNS_8GameDataEPNS_5FieldEP7VEC_Vec, (GameData * g, Field *f, VEC_Vec *v), (g, f, v),
     return gF.water)
WRAP(BOOL, _ZN3kav27Intrude_IsSessionEndPendingEv, (void), (), return gF.sessionEnding)
WRAP(BOOL, _ZN3kav19Field_ToggleCyclingEPNS_5FieldE, (Field * f), (f), gF.toggles++; return TRUE)
WRAP(BOOL, _ZN3kav26FieldPlayer_StepFormChangeEPNS_11FieldPlayerE, (FieldPlayer * p), (p), return gF.formDone)
WRAP(BOOL, _ZN3kav26FieldPlayer_WaitModelReadyEPNS_11FieldPlayerE, (FieldPlayer * p), (p), return gF.modelReady)
WRAP(u32, _ZN3kav26FieldSubscreen_GetScreenIDEPNS_14FieldSubscreenE, (FieldSubscreen * s), (s), return gF.screen)
void __real__ZN3kav24FieldSubscreen_ReqChangeEPNS_14FieldSubscreenEj(FieldSubscreen *s, u32 m);
// Written out instead of using WRAP because the path to the real function records the request too.
void __wrap__ZN3kav24FieldSubscreen_ReqChangeEPNS_14FieldSubscreenEj(FieldSubscreen *s, u32 m) {
  if (gF.on) {
    gF.screenAsks.push_back(m);
    return;
  }
  m2test::gSubscreenAsks.push_back(m);
  __real__ZN3kav24FieldSubscreen_ReqChangeEPNS_14FieldSubscreenEj(s, m);
}
// Notes where the warp would lead and makes no event, so a caller that returns this result returns
// null.
WRAP(GameEvent *, _ZN3kav25EventTessariWarpIn_CreateEPNS_10GameSystemEjPK7VEC_Vecj,
     (GameSystem * s, u32 z, const VEC_Vec *p, u32 o), (s, z, p, o),
     gF.warpZone = z; gF.warpPos = *p; gF.warpOption = o; return nullptr)
WRAP(BOOL, _ZN3kav25GetZoneFlagsEnableFlyFromEj, (u32 z), (z), return !gF.noFly.count(z))
WRAP(u32, _ZN3kav22FieldPlayer_GetExStateEPNS_11FieldPlayerE, (FieldPlayer * p), (p), return gF.ex)
WRAP(FieldActor *, _ZN3kav27FieldPlayer_GetActorInFrontEPNS_11FieldPlayerE, (FieldPlayer * p), (p), return gF.front)
WRAP(u16, _ZN3kav17FldAct_GetObjCodeEPNS_10FieldActorE, (FieldActor * a), (a), return (u16)gF.code)
WRAP(BOOL, _ZN3kav24IsSavedStrengthRockAtPosEPNS_9FldActSysEPK7VEC_Vec, (FldActSys * a, const VEC_Vec *v), (a, v),
     return gF.rockMoved)
// The stand-in field has no player: plain ground all round, at the origin.
extern "C" u32 __real__ZN3kav28FieldPlayer_GetTileTypeInDirEPNS_11FieldPlayerEj(FieldPlayer *p, u32 d);
// Depends on the player pointer alone, not on gF.on, so a null player reads tile type 0 in other
// files' cases as well.
extern "C" u32 __wrap__ZN3kav28FieldPlayer_GetTileTypeInDirEPNS_11FieldPlayerEj(FieldPlayer *p, u32 d) {
  return p ? __real__ZN3kav28FieldPlayer_GetTileTypeInDirEPNS_11FieldPlayerEj(p, d) : 0;
}
extern "C" void __real__ZN3kav19FieldPlayer_GetGPosEPNS_11FieldPlayerEPiS2_S2_(FieldPlayer *p, s32 *x, s32 *y, s32 *z);
extern "C" void __wrap__ZN3kav19FieldPlayer_GetGPosEPNS_11FieldPlayerEPiS2_S2_(FieldPlayer *p, s32 *x, s32 *y, s32 *z) {
  if (p) __real__ZN3kav19FieldPlayer_GetGPosEPNS_11FieldPlayerEPiS2_S2_(p, x, y, z);
  else *x = *y = *z = 0;
}
// Shares gF.water with CreateSurfPos above, so one switch turns surfing on for both the action
// checks and the field moves.
WRAP(BOOL, _ZN3kav20CheckSurfHeightAllowEPNS_11FieldPlayerEj, (FieldPlayer * p, u32 d), (p, d), return gF.water)
WRAP(BOOL, _ZN3kav25CheckCanInteractWaterfallEPNS_11FieldPlayerEjj, (FieldPlayer * p, u32 a, u32 b), (p, a, b),
     return gF.waterfall)
WRAP(BOOL, _ZN3kav25GetZaredivRuinsDiveZoneIDEPNS_5FieldEPt, (Field * f, u16 *z), (f, z), return gF.dive)
// The zone load cases force the season sync through the same wrap: 0 or 1
// while they run, -1 otherwise.
int gForceSeasonSync = -1;
BOOL __real__ZN3kav26GameData_IsForceSeasonSyncEPNS_8GameDataE(GameData *g);
BOOL __wrap__ZN3kav26GameData_IsForceSeasonSyncEPNS_8GameDataE(GameData *g) {
  // Tested before gF.on, so a forced value wins whether or not the fakes are running.
  if (gForceSeasonSync >= 0) return gForceSeasonSync;
  if (!gF.on) return __real__ZN3kav26GameData_IsForceSeasonSyncEPNS_8GameDataE(g);
  return gF.seasonSync;
}
// The wraps from here on record what a field move asks for, so a case can compare the requests in
// order. The script calls return null, as no script is run.
WRAP(void, _ZN3kav29GameBeacon_BroadcastFieldMoveEj, (u32 m), (m), gF.broadcasts.push_back(m))
WRAP(void, _ZN3kav23FieldFlash_RequestStateEPNS_10FieldFlashEj, (FieldFlash * f, u32 st), (f, st),
     gF.flashAsks.push_back(st))
WRAP(u32, _ZN3kav19FieldFlash_GetStateEPNS_10FieldFlashE, (FieldFlash * f), (f), return gF.flashState)
WRAP(ScriptWork *, _ZN3kav21EventScriptCall_StartEPNS_9GameEventEjPv, (GameEvent * e, u32 sc, void *a), (e, sc, a),
     gF.scripts.push_back(sc); return nullptr)
WRAP(ScriptWork *, _ZN3kav23EventScriptCall_ReplaceEPNS_9GameEventEjPv, (GameEvent * e, u32 sc, void *a), (e, sc, a),
     gF.scripts.push_back(sc); return nullptr)
}

namespace {

class FieldAction : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    // Clears what the last case set or recorded. Fakes{} leaves the switch off, so it has to be
    // turned on again after each reset.
    gF = Fakes{};
    gF.on = true;
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    gd_ = StartGameData();
    sys_.gameData = gd_;
    sys_.field = field_;
    state_ = GameData_GetPlayerState(gd_);
    standInField_.gameSystem = &sys_;
    Place(20, 0);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    // Without this, cases in other files would go on getting the faked zones and ground.
    gF.on = false;
    M2Test::TearDown();
  }
  void Place(u16 zone, u32 exState) {
    state_->zoneId = zone;
    state_->exState = exState;
  }
  void Pair(bool on) {
    // Both branches are cast to void so that the conditional has one type whatever the two calls
    // return.
    on ? (void)EventWork_FlagSet(GameData_GetEventWork(gd_), PAIR_FLAG)
       : (void)EventWork_FlagReset(GameData_GetEventWork(gd_), PAIR_FLAG);
  }
  // 0 lets the action through, -1 means that the place or movement forbids it, and 1 that the
  // partner does.
  s32 Check(u32 action) { return CheckFieldActionBlocked(action, &sys_, field_); }
  // Runs the event's step until it ends; the number of steps, or 0 past 100.
  static u32 Run(GameEvent *e) {
    // Calls the event's callback directly, the way the event system would once a frame, and counts
    // the finishing call too. The limit stops an event that waits for something a fake never
    // gives.
    for (u32 n = 1; n <= 100; n++)
      if (e->callback(e, &e->seq, e->work)) return n;
    return 0;
  }
  GameData *gd_ = nullptr;
  GameSystem sys_{};
  Field *field_ = &standInField_;  // present; only the fakes read it
  PlayerState *state_ = nullptr;
};

// Getting on asks the zone, the tile, the movement and the partner. Getting off (exState 1)
// ignores the zone and the partner, so a rider is never stuck on the bicycle by them, but the tile
// still counts.
TEST_F(FieldAction, TheBicycleOnAndOff) {
  const struct {
    u32 exState;
    bool zoneAllows, tileBlocks, pair;
    s32 result;
  } cases[] = {
      {0, true, false, false, 0},  {0, true, false, true, 1},  {0, false, false, false, -1},
      {0, true, true, false, -1},  {2, true, false, false, -1},  // surfing: no getting on
      {3, true, false, false, -1},                              // diving
      {1, false, false, true, 0},  // getting off where the zone has no cycling
      {1, true, true, false, -1},  // not on ground that stops the bicycle
  };
  for (const auto &c : cases) {
    Place(20, c.exState);
    // Place puts the player in zone 20, so that is the id to deny.
    gF.noCycling = c.zoneAllows ? std::set<u32>{} : std::set<u32>{20};
    gF.tileBlocks = c.tileBlocks;
    Pair(c.pair);
    EXPECT_EQ(Check(0), c.result) << c.exState << c.zoneAllows << c.tileBlocks << c.pair;
  }
}

// Each row lists the results for actions 0 to 11. Where zone and partner both object, the zone's
// -1 wins: action 3 is 1 with a partner in zone 20 but -1 in zone 30. Action 0 stays 1 there, as
// the bicycle follows the cycling flag and not whether the zone is normal.
TEST_F(FieldAction, ZoneRulesOfTheOtherActions) {
  gF.notNormal = {30};
  gF.noEscape = {21};
  gF.ship = {22};
  const struct {
    u16 zone;
    bool water, pair;
    s32 expect[12];
  } cases[] = {
      {20, true, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {20, true, true, {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}},
      {20, false, false, {0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0}},
      {21, true, false, {0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {22, true, false, {0, 0, 0, 0, 0, 0, -1, 0, 0, -1, -1, -1}},
      {30, true, true, {1, 0, 0, -1, -1, -1, -1, 0, 0, -1, -1, -1}},
  };
  for (const auto &c : cases) {
    Place(c.zone, 0);
    gF.water = c.water;
    Pair(c.pair);
    PlayerActionPerms perms;
    // Filled with a pattern first, so a field that PlayerActionPerms_Create leaves unwritten shows
    // up, the reserved bytes included.
    std::memset(&perms, 0x55, sizeof perms);
    PlayerActionPerms_Create(&perms, &sys_, field_);
    for (u32 a = 0; a < 12; a++) {
      EXPECT_EQ(Check(a), c.expect[a]) << c.zone << " action " << a;
      // The cast lets a blocked value held as the byte 0xFF compare equal to -1. The stored
      // answers must match the direct check for the same action.
      EXPECT_EQ((s8)PlayerActionPerms_IsActionBlocked(&perms, a), c.expect[a]) << c.zone << " action " << a;
    }
    EXPECT_EQ(perms.exState, 0u);
    EXPECT_EQ(perms.pair, c.pair ? 1 : 0);
    for (u8 b : perms.reserved) EXPECT_EQ(b, 0);
  }
  // 12 is past the last action and counts as not blocked, even in the last row's zone with its
  // partner.
  EXPECT_EQ(Check(12), 0);
}

TEST_F(FieldAction, TheBicycleWaitsForAClosingSessionOnlyThirtyFrames) {
  gF.sessionEnding = true;
  GameEvent *e = CallFieldCommonEventFunc(0, &sys_, field_);
  ASSERT_NE(e, nullptr);
  // 29 calls wait. The 30th switches the bicycle although the session is still closing, and then
  // the event waits for the form change and after it for the model, without switching again.
  for (int i = 0; i < 29; i++) EXPECT_FALSE(e->callback(e, &e->seq, e->work));
  EXPECT_EQ(gF.toggles, 0u);
  gF.formDone = false;
  EXPECT_FALSE(e->callback(e, &e->seq, e->work));
  EXPECT_EQ(gF.toggles, 1u);
  gF.formDone = true;
  gF.modelReady = false;
  EXPECT_FALSE(e->callback(e, &e->seq, e->work));
  EXPECT_FALSE(e->callback(e, &e->seq, e->work));
  gF.modelReady = true;
  EXPECT_TRUE(e->callback(e, &e->seq, e->work));
  EXPECT_EQ(gF.toggles, 1u);

  // Without a closing session: switched in the first frame, done in the second.
  gF = Fakes{};
  gF.on = true;
  e = CallFieldCommonEventFunc(0, &sys_, field_);
  EXPECT_EQ(Run(e), 2u);
  EXPECT_EQ(gF.toggles, 1u);
}

TEST_F(FieldAction, DowsingTogglesTheLowerScreenAndTheForestWarpHasItsPlace) {
  for (u32 screen : {0u, 4u, 6u}) {
    gF.screen = screen;
    gF.screenAsks.clear();
    EXPECT_EQ(Run(CallFieldCommonEventFunc(5, &sys_, field_)), 1u);
    // Screen 6 is the dowsing one: from it the event asks for 0, from 0 or 4 it asks for 6.
    EXPECT_EQ(gF.screenAsks, std::vector<u32>{screen == 6 ? 0u : 6u}) << screen;
  }
  // Null here is the faked creator's result, so the recorded warp is what shows that the entry
  // ran. Entry 6 below is null because the table has no such event.
  EXPECT_EQ(CallFieldCommonEventFunc(1, &sys_, field_), nullptr);
  EXPECT_EQ(gF.warpZone, 279u);
  // In fixed point with 12 fraction bits x is 512.0 and z is 488.0, while y is the raw value 0x20,
  // or 1/128.
  EXPECT_EQ(gF.warpPos.x, 0x200000);
  EXPECT_EQ(gF.warpPos.y, 0x20);
  EXPECT_EQ(gF.warpPos.z, 0x1E8000);
  EXPECT_EQ(gF.warpOption, 0u);
  EXPECT_EQ(CallFieldCommonEventFunc(6, &sys_, field_), nullptr);
}

// The field moves where the player stands: bits by move number.
u16 Possible(Field *field) {
  FieldMovePossibilities p;
  CalcPlayerActionPossibilities(field, &p);
  return p.flags;
}

// Bit n of the result stands for move n. 0x3D0 has bits 4, 6, 7, 8 and 9; denying flight and
// escape leaves 8 and 9, or 0x300. The settings add up from step to step: the moved rock takes bit
// 3 away (0x72E to 0x726), and the tree then adds bit 0 (0x727). Season sync or a zone that isn't
// normal clears them all.
TEST_F(FieldAction, FieldMovesPossibleWhereThePlayerStands) {
  FieldActor *boulder = (FieldActor *)&gF;  // present; only the fakes read it
  EXPECT_EQ(Possible(field_), 0x3D0) << "fly, teleport, dig, sweet scent and chatter";
  gF.noFly = {20};
  gF.noEscape = {20};
  EXPECT_EQ(Possible(field_), 0x300);
  gF.front = boulder;
  gF.code = 8196;
  gF.water = gF.waterfall = gF.dive = true;
  FieldStatus_SetFlashPerms(GameData_GetFieldStatus(gd_), 1);
  EXPECT_EQ(Possible(field_), 0x72E) << "strength, surf, waterfall, flash and dive join";
  gF.rockMoved = true;  // recorded as moved: no strength
  EXPECT_EQ(Possible(field_), 0x726);
  gF.code = 108;  // a tree to cut
  EXPECT_EQ(Possible(field_), 0x727);
  gF.seasonSync = true;
  EXPECT_EQ(Possible(field_), 0);
  gF.seasonSync = false;
  gF.notNormal = {20};
  EXPECT_EQ(Possible(field_), 0);
}

// 0 allows the move, 1 means it isn't possible here, 3 that the partner forbids it, and 4 that the
// player is surfing already.
TEST_F(FieldAction, FieldMoveChecks) {
  FieldMovePossibilities p{};
  p.system = &sys_;
  p.zone = 20;
  EXPECT_EQ(CheckAllowHMEvent(0, &p), 1u);
  // Sets the bits of moves 0 to 10, so from here a refusal comes from the partner or the movement
  // and not from a clear bit.
  p.flags = 0x7FF;
  // Together these hold each move but 1, which is tested apart because its answer also depends on
  // exState.
  const u32 plain[] = {0, 3, 5, 8, 9}, paired[] = {2, 4, 6, 7, 10};
  for (bool pair : {false, true}) {
    Pair(pair);
    for (u32 n : plain) EXPECT_EQ(CheckAllowHMEvent(n, &p), 0u) << n;
    for (u32 n : paired) EXPECT_EQ(CheckAllowHMEvent(n, &p), pair ? 3u : 0u) << n;
    EXPECT_EQ(CheckAllowHMEvent(1, &p), pair ? 3u : 0u);
  }
  Pair(false);
  p.exState = 2;
  EXPECT_EQ(CheckAllowHMEvent(1, &p), 4u) << "surfing already";
  p.exState = 3;
  EXPECT_EQ(CheckAllowHMEvent(1, &p), 1u) << "diving";
  EXPECT_EQ(CheckAllowHMEvent(11, &p), 1u);
  HiddenEventArgs args;
  HiddenEventArgs_Set(&args, 2, 0, 5);
  EXPECT_EQ(CreateHMEvent(11, &args, &p), nullptr);
  // Inside the undersea ruins strength and flash have their own events.
  EXPECT_EQ(GetHMEventCtorFunc(3, &p), EventStrengthCall_Create);
  // Zone 238 swaps the events that strength and flash create, but flash keeps its usual check.
  p.zone = 238;
  EXPECT_EQ(GetHMEventCtorFunc(3, &p), EventRuinsStrengthCall_Create);
  EXPECT_EQ(GetHMEventCtorFunc(5, &p), EventRuinsFlash_Create);
  EXPECT_EQ(GetHMEventCheckFunc(5, &p), EventFlash_Check);
}

TEST_F(FieldAction, FlashLightsOnceAMap) {
  FieldMovePossibilities p{};
  p.system = &sys_;
  HiddenEventArgs args;
  HiddenEventArgs_Set(&args, 2, 0, 0);
  FieldStatus *status = GameData_GetFieldStatus(gd_);
  // 5 is binary 101: bit 0 lets flash be used. Using it clears bit 0, sets bit 1 and leaves bit 2
  // alone, which gives 6 below.
  FieldStatus_SetFlashPerms(status, 5);
  GameEvent *e = CreateHMEvent(5, &args, &p);
  HiddenEventData *w = (HiddenEventData *)GameEvent_GetData(e);
  EXPECT_EQ(w->tag, 0x19740205u);
  EXPECT_EQ(w->args.slot, 2);
  // Any state but the finished one keeps the event waiting: the third call still sees 1, and the
  // fourth ends once it reads 3.
  gF.flashState = 1;
  EXPECT_FALSE(e->callback(e, &e->seq, e->work));  // the move's script
  EXPECT_FALSE(e->callback(e, &e->seq, e->work));  // the light starts
  EXPECT_FALSE(e->callback(e, &e->seq, e->work));
  gF.flashState = 3;
  EXPECT_TRUE(e->callback(e, &e->seq, e->work));
  EXPECT_EQ(gF.scripts, std::vector<u32>{10008});
  EXPECT_EQ(gF.broadcasts, std::vector<u32>{148});
  EXPECT_EQ(gF.flashAsks, std::vector<u32>{1});
  EXPECT_EQ(FieldStatus_GetFlashPerms(status), 6);
  EXPECT_EQ(FieldStatus_CheckFlashUsed(status), 1);
  GameEvent_Free(e);

  // The same status is used again, so the script still plays, but the second call ends the event
  // before a broadcast or a light request.
  e = CreateHMEvent(5, &args, &p);
  EXPECT_FALSE(e->callback(e, &e->seq, e->work));
  EXPECT_TRUE(e->callback(e, &e->seq, e->work)) << "used already: no second light";
  EXPECT_EQ(gF.broadcasts.size(), 1u);
  EXPECT_EQ(gF.flashAsks.size(), 1u);
  GameEvent_Free(e);

  // Dig: its script, then the dig's map change takes the event's place.
  e = CreateHMEvent(7, &args, &p);
  GSYS_SetNowEvent(&sys_, e);
  EXPECT_FALSE(e->callback(e, &e->seq, e->work));
  // Whatever event is current after the first step is kept for freeing, and e is put back so that
  // the next step replaces e itself.
  GameEvent *script = GSYS_GetNowEvent(&sys_);
  GSYS_SetNowEvent(&sys_, e);
  EXPECT_FALSE(e->callback(e, &e->seq, e->work)) << "replaced by the map change";
  GameEvent *dig = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(dig, nullptr);
  EXPECT_EQ(dig->callback, EventMapChangeDig_Callback);
  // The two 10008 entries come from the two flash events, 10010 from dig. The broadcasts hold just
  // one 148, as the second flash sent none.
  EXPECT_EQ(gF.scripts, (std::vector<u32>{10008, 10008, 10010}));
  EXPECT_EQ(gF.broadcasts, (std::vector<u32>{148, 91}));
  GameEvent_Free(dig);
  // The script step may have left e current, so the comparisons keep an event from being freed
  // twice.
  if (script && script != e && script != dig) GameEvent_Free(script);
  GSYS_SetNowEvent(&sys_, nullptr);
}

} // namespace
