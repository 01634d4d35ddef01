// Trainer sight on a small floor: who sees the player over a clear path,
// which trainers fight together by format and party, the battle script's
// slots, the approach each trainer walks, and the sight commands of scripts.
#include <cstring>
#include <vector>

#include "field_floor_fixture.h"
#include "script_builder.h"
#include "m2/event_battle.h"
#include "m2/event_work.h"
#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_follow.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/map_tile.h"
#include "m2/record.h"
#include "m2/respawn.h"
#include "m2/save_control.h"
#include "m2/script_event.h"
#include "m2/script_supervisor.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/trainer_eye.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2kit::Script;
using m2test::M2Test;

namespace {

using m2test::gFloor;

// The trainer slots of a trainer script event; the event freed after.
struct Clash {
  // Both members start zeroed, so when Take gets a null event the caller reads script 0 and null
  // actors.
  u32 script = 0;
  TrainerSightSetup slot[2] = {};
};
// The script event is never run here. Take copies what the tests need, then frees the script work,
// the supervisor and the event by hand, in that order, because the first two are reached through
// the event's own data. The actor pointers in the copied slots still point at the floor's actors.
Clash Take(GameEvent *ev) {
  Clash c;
  if (!ev) return c;
  EventScriptCallWork *d = (EventScriptCallWork *)ev->work;
  c.script = d->work->scriptId;
  // The states live inside the script work, so they have to be copied out before ScriptWork_Free
  // below.
  for (u32 i = 0; i < 2; i++) std::memcpy(&c.slot[i], ScriptWork_GetTrainerState(d->work, i), sizeof c.slot[i]);
  ScriptWork_Free(d->work);
  FieldScriptSupervisor_Free(d->supervisor);
  GameEvent_Free(ev);
  return c;
}

class TrainerSight : public m2test::FloorField {
 protected:
  void SetUp() override {
    FloorField::SetUp();
    // The player of these tests stands at x 3, z 5. A trainer at (3, 2) looking down is therefore
    // three tiles off, and one at (1, 5) looking right is two.
    SetActorFaceDir(Player(), DIR_UP);
  }
  // Runs a script one frame; its work is given the trainer states first.
  ScriptWork *Run(const Script &s, const TrainerSightSetup *states = nullptr, u16 asScript = 0) {
    // The script goes into member 1234, so the archive needs 1235 members; the others stay empty.
    std::vector<romfix::Bytes> members(1235);
    members[1234] = m2kit::ScriptFile({s});
    std::filesystem::create_directories("a/0/5");
    EXPECT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
    GameEvent *ev = EventScriptCall_Create(&sys_, 2000, nullptr);
    ScriptWork *work = EventScriptCall_GetWork(ev);
    // Changed after the event was made with 2000 and before its first frame. The test's own script
    // still runs, while a command that reads the id sees a trainer's script.
    if (asScript) work->scriptId = asScript;  // as a trainer's own script reads it
    // With no states given the loop ends at once and the slots stay as the event's creation left
    // them.
    for (u32 i = 0; states && i < 2; i++)
      std::memcpy(ScriptWork_GetTrainerState(work, i), &states[i], sizeof states[i]);
    GSYS_SetNowEvent(&sys_, ev);
    // A single update, so an event that a command starts is still waiting when Started looks for
    // it.
    GSYS_UpdateEvents_game(&sys_);
    return work;
  }
  // The event a command started for the script, if any.
  GameEvent *Started(ScriptWork *work) {
    // A command that starts an event puts it in place of the script's own as the current one. If
    // the current event is still the script's, nothing was started and the answer is null.
    GameEvent *now = GSYS_GetNowEvent(&sys_);
    return now && now != ScriptWork_GetEvent(work) ? now : nullptr;
  }
  // Returns a reference, so a test can also put a value in before the script runs and prove that a
  // command overwrote it.
  u16 &Wk(u16 id) { return *EventWork_GetWkPtr(GameData_GetEventWork(gd_), id); }
  u32 Record(u32 r) { return RecordGet((RecordBlock *)GameData_GetRecords(gd_), r); }
  // A trainer: script 3000 + trainer (5000 + for the second of a pair),
  // looking along its facing (sight 1) or all ways (sight 2).
  FieldActor *Trainer(u16 id, s32 x, s32 z, u32 dir, u16 script, s32 range = 4, u16 sight = 1) {
    // The sight kind goes in the event type and the range in user parameter 0. The default range
    // of 4 covers the three tiles from (3, 2) to the player.
    FieldActor *a = CreateNewActorByParam(actors_, x, z, dir, id, 3, 0, 0);
    SetActorSCRID(a, script);
    SetActorEvType(a, sight);
    SetActorUserParam(a, range, 0);
    return a;
  }
  // Adds to the party instead of refilling it: two calls with 1 leave two fighters, which the
  // double battle test relies on.
  void Fighters(u32 n) {
    for (u32 i = 0; i < n; i++) {
      PartyVsk *c = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
      VoskParty_AddVsk(GameData_GetParty(gd_), c);
      QJL_HeapFree(c);
    }
  }
};

TEST(TrainerLineOfSight, EachDirectionReachesItsRangeOnTheSameRowAndLevel) {
  // Positions are x, level, z, and the trainer stays at (5, 0, 5). Up lowers z: a player at z 2 is
  // 5 - 2 = 3 tiles off and within range 3, one at z 1 is 4 off and out of it, and one at level 1
  // is not seen at all.
  const s16 t[3] = {5, 0, 5};
  struct Case {
    u32 dir;
    s32 range;
    s16 p[3];
    // The distance in tiles, or -1 for not seen. Looking left with range 4, x 1 gives 4, but x 6
    // is behind him. Looking right, (7, 4) is a row off. Direction 9 is none of the four and gives
    // -1 even for the tile next to him.
    s32 want;
  } cases[] = {
      {DIR_UP, 3, {5, 0, 2}, 3},  {DIR_UP, 3, {5, 0, 1}, -1}, {DIR_UP, 3, {5, 1, 3}, -1},
      {DIR_DOWN, 2, {5, 0, 6}, 1}, {DIR_DOWN, 2, {5, 0, 5}, -1},  // his own tile is not in sight
      {DIR_LEFT, 4, {1, 0, 5}, 4}, {DIR_LEFT, 4, {6, 0, 5}, -1}, {DIR_RIGHT, 4, {7, 0, 5}, 2},
      {DIR_RIGHT, 4, {7, 0, 4}, -1}, {9, 4, {5, 0, 6}, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " to " << c.p[0] << "," << c.p[1] << "," << c.p[2]);
    EXPECT_EQ(EventTrainerEye_CalcLineOfSight(c.dir, c.range, t, c.p), c.want);
  }
}

TEST_F(TrainerSight, FirstTrainerInSlotOrderOverAClearPathCallsTheBattleScript) {
  Fighters(1);
  // Expected in slot 0: distance 5 - 2 = 3, and trainer 1 from script 3001 - 3000.
  FieldActor *a = Trainer(10, 3, 2, DIR_DOWN, 3001);
  // Nearness doesn't decide: he is two tiles off and the first trainer three, yet the first one is
  // taken.
  Trainer(11, 1, 5, DIR_RIGHT, 3004);  // sees him too, but comes later in slot order
  Clash c = Take(EventTrainerEye_CheckAll(field_));
  EXPECT_EQ(c.script, TRAINER_EYE_CLASH_SCRIPT);
  EXPECT_EQ(c.slot[0].actor, a);
  EXPECT_EQ(c.slot[0].distance, 3);
  EXPECT_EQ(c.slot[0].direction, (s32)DIR_DOWN);
  EXPECT_EQ(c.slot[0].trainerId, 1);
  EXPECT_EQ(c.slot[0].clashKind, TRAINER_CLASH_SINGLE) << "one creature: only the first fights";
  EXPECT_EQ(c.slot[1].actor, nullptr);
}

// Each obstacle is taken away before the next is tried, so each null answer has one cause. The
// turn to the left stays, because the all-ways check needs it, and the beaten flag comes last
// since it is not cleared again.
TEST_F(TrainerSight, BlockedTilesPersonsDefeatedTrainersAndNarrowSightHideThePlayer) {
  Fighters(1);
  FieldActor *a = Trainer(10, 3, 2, DIR_DOWN, 3001);
  // The floor is indexed by z, then x, with a tile's flags in its upper 16 bits. Tile (3, 4) is
  // the last one before the player.
  gFloor[4][3] = TILE_FLAG_BLOCKS << 16;
  EXPECT_EQ(EventTrainerEye_CheckAll(field_), nullptr) << "a wall tile between";
  gFloor[4][3] = 0;
  FieldActor *person = CreateNewActorByParam(actors_, 3, 3, DIR_DOWN, 30, 3, 0, 0);
  EXPECT_EQ(EventTrainerEye_CheckAll(field_), nullptr) << "a person between";
  DeleteActor(person);
  SetActorFaceDir(a, DIR_LEFT);
  EXPECT_EQ(EventTrainerEye_CheckAll(field_), nullptr) << "looking away";
  // He still faces left here, so the direction reported must come from the search over all four
  // ways and not from his facing.
  SetActorEvType(a, 2);
  EXPECT_EQ(Take(EventTrainerEye_CheckAll(field_)).slot[0].direction, (s32)DIR_DOWN) << "all ways: the one that reaches";
  // The flag goes by trainer number, 1 for script 3001. The path is clear and he looks all ways by
  // now, so only the flag can hide the player.
  setTrainerBattleFlag(GameData_GetEventWork(gd_), 1);
  EXPECT_EQ(EventTrainerEye_CheckAll(field_), nullptr) << "already beaten";
}

TEST_F(TrainerSight, TwoTrainersTwoFightersAndAnAllyMakeOneScriptWithBoth) {
  FieldActor *a = Trainer(10, 3, 2, DIR_DOWN, 3001);
  FieldActor *b = Trainer(11, 1, 5, DIR_RIGHT, 3004);
  // These are the same two trainers as in the one-fighter test; the second party member is what
  // lets the other one join. His slot reads distance 3 - 1 = 2 and trainer 3004 - 3000 = 4.
  Fighters(2);
  Clash c = Take(EventTrainerEye_CheckAll(field_));
  EXPECT_EQ(c.slot[0].actor, a);
  EXPECT_EQ(c.slot[1].actor, b);
  EXPECT_EQ(c.slot[1].distance, 2);
  EXPECT_EQ(c.slot[1].trainerId, 4);
  EXPECT_EQ(c.slot[0].clashKind, TRAINER_CLASH_TWO);
  EXPECT_EQ(c.slot[1].clashKind, TRAINER_CLASH_TWO);
  // Only the follower is new. The check can simply be repeated, because Take freed the first event
  // and no battle has marked either trainer as beaten.
  ASSERT_TRUE(setupNpcFollower(gd_, 0, 1, 40, 12, 700, 33));
  EXPECT_EQ(Take(EventTrainerEye_CheckAll(field_)).slot[1].clashKind, TRAINER_CLASH_ALLY);
}

TEST_F(TrainerSight, DoubleTrainerFightsBesideItsPartnerOrNotAtAll) {
  // Trainer 2 fights double battles; its partner runs script 5002.
  FieldActor *a = Trainer(10, 3, 2, DIR_DOWN, 3002);
  Fighters(1);
  // The partner looks down column 4 while the player is in column 3, so he sees nobody himself. He
  // can only reach slot 1 as the partner of trainer 2, found by script 5002 = 5000 + 2.
  FieldActor *p = Trainer(12, 4, 2, DIR_DOWN, 5002);
  EXPECT_EQ(EventTrainerEye_CheckAll(field_), nullptr) << "one fighter is not enough";
  // Brings the party to two, the number a double battle needs.
  Fighters(1);
  Clash c = Take(EventTrainerEye_CheckAll(field_));
  EXPECT_EQ(c.slot[0].actor, a);
  EXPECT_EQ(c.slot[1].actor, p);
  EXPECT_EQ(c.slot[1].distance, 3) << "the partner walks the first one's way";
  EXPECT_EQ(c.slot[1].direction, (s32)DIR_DOWN);
  EXPECT_EQ(c.slot[1].clashKind, TRAINER_CLASH_PAIR);
  // Two fighters and a clear path remain, so the missing partner is the only reason left for the
  // null answer.
  DeleteActor(p);
  EXPECT_EQ(EventTrainerEye_CheckAll(field_), nullptr) << "without the partner on the map he does not see";
}

// Runs the approach, each command finishing the frame after it is given;
// the commands each actor got, in order.
struct Approach {
  std::vector<u16> trainer, player;
  int frames = 0;
};
// Nothing in this loop plays the actors' moves, so it marks each command as ended itself and the
// approach can go on to its next step. The cap of 400 frames stops a stuck approach from hanging
// the test; callers must check that it really finished.
Approach RunApproach(TrainerEyeWork *w, FieldActor *t, FieldActor *player) {
  Approach out;
  for (; out.frames < 400 && !EventTrainerEye_Update(w); out.frames++) {
    for (FieldActor *a : {t, player}) {
      // Passes over an actor with no command or with one already ended, so each command is
      // recorded once, however many frames it stays set.
      if (!FldAct_CheckAcmdSet(a) || FldAct_CheckAcmdEnd(a)) continue;
      (a == t ? out.trainer : out.player).push_back(FldAct_GetAcmd(a));
      SetActorMovementFlag(a, FLDACT_MV_ACMD_END);
    }
  }
  return out;
}

TEST_F(TrainerSight, ApproachWalksToTheTileBeforeThePlayerAndTurnsHim) {
  // The player is on row 5, so the distance is 5 - z and the walk is one tile shorter: z 2 gives 3
  // tiles and 2 steps, z 3 gives 1 step, z 4 none.
  struct Case {
    const char *what;
    s32 z;
    u32 slot;
    // For the second slot the kind decides whether the player is turned: a partner in a pair
    // leaves him alone, a separate second trainer turns him.
    s32 kind;
    size_t walks;
    bool turnsPlayer;
  } cases[] = {
      {"three tiles off: two steps", 2, 0, TRAINER_CLASH_SINGLE, 2, true},
      {"next to him: no step", 4, 0, TRAINER_CLASH_SINGLE, 0, true},
      {"second of a pair leaves the player", 3, 1, TRAINER_CLASH_PAIR, 1, false},
      {"second of two trainers turns him too", 3, 1, TRAINER_CLASH_TWO, 1, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The player starts each case looking left. The trainer comes from above, so facing him means
    // a turn to up.
    SetActorFaceDir(Player(), DIR_LEFT);
    FieldActor *t = Trainer(10, 3, c.z, DIR_DOWN, 3001);
    // The approach takes a slot as raw bytes, the way the script work keeps it, so the setup is
    // copied into a zeroed buffer of the full slot size.
    u8 slot[TRAINER_SLOT_BYTES] = {};
    TrainerSightSetup s{t, 5 - c.z, (s32)DIR_DOWN, 3001, 1, c.kind};
    std::memcpy(slot, &s, sizeof s);
    TrainerEyeWork *w = EventTrainerEye_CreateData(GAMESYS_EVENT_HEAP, field_, slot, c.slot);
    Approach run = RunApproach(w, t, Player());
    ASSERT_TRUE(w->done);
    // The trainer first gets a command to face his own way, even when he has no step to walk; the
    // walking commands follow, one for each tile.
    std::vector<u16> want = {(u16)GetAcmdForDir(DIR_DOWN, 0)};
    want.insert(want.end(), c.walks, (u16)GetAcmdForDir(DIR_DOWN, 12));
    EXPECT_EQ(run.trainer, want);
    EXPECT_EQ(run.player, c.turnsPlayer ? std::vector<u16>{(u16)GetAcmdForDir(DIR_UP, 0)} : std::vector<u16>{});
    EXPECT_EQ(GetActorMoveCode(t), 0);
    EXPECT_GE(run.frames, 38) << "30 frames after the bubble and 8 before turning him";
    QJL_HeapFree(w);
    DeleteActor(t);
    // The player outlives the case, so his last command is cleared here; otherwise the next run
    // could take it for a new one.
    FldAct_FreeAcmd(Player());
  }
}

TEST_F(TrainerSight, ApproachEventEndsWhenBothTrainersAreDone) {
  FieldActor *t = Trainer(10, 3, 4, DIR_DOWN, 3001);
  u8 slot[TRAINER_SLOT_BYTES] = {};
  TrainerSightSetup s{t, 1, (s32)DIR_DOWN, 3001, 1, TRAINER_CLASH_SINGLE};
  std::memcpy(slot, &s, sizeof s);
  // Measured before the approach data are made, so the comparison at the end covers both the data
  // and the event.
  const u32 before = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
  // The second trainer's data are null, so the event has to end when the first one alone is done.
  GameEvent *ev = EventTrainerEye_Create(&sys_, EventTrainerEye_CreateData(GAMESYS_EVENT_HEAP, field_, slot, 0), nullptr);
  int frames = 0;
  for (; frames < 400 && !GameEvent_RunCallback(ev); frames++) {
    for (FieldActor *a : {t, Player()})
      if (FldAct_CheckAcmdSet(a)) SetActorMovementFlag(a, FLDACT_MV_ACMD_END);
  }
  EXPECT_LT(frames, 400);
  GameEvent_Free(ev);
  EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before) << "the data are freed with the event";
}

TEST_F(TrainerSight, SightCommandsReadTheStatesAndStartTheApproach) {
  FieldActor *t = Trainer(17, 3, 2, DIR_DOWN, 3001);
  const TrainerSightSetup states[2] = {{t, 3, (s32)DIR_DOWN, 3001, 1, TRAINER_CLASH_TWO}, {}};
  // Filled beforehand, so the 0 read later proves that the command wrote an answer for a state
  // that doesn't exist.
  Wk(0x4001) = 0x55;
  Script s;
  // There are two states, 0 and 1, so index 2 asks past the end. Only state 0 is initialised for
  // the approach, which is why the event's second data pointer stays null.
  s.Cmd("TrainerEyeGetTrainerID", {0, 0x4000})
      .Cmd("TrainerEyeGetTrainerID", {2, 0x4001})  // no such state
      .Cmd("TrainerGetActorID", {0, 0x4002})
      .Cmd("TrainerEyeGetBattleType", {0x4003})
      .Cmd("TrainerEyeEventInit", {0})
      .Cmd("TrainerEyeEventStart")
      .Cmd("VMHalt");
  ScriptWork *work = Run(s, states);
  EXPECT_EQ(Wk(0x4000), 1);
  EXPECT_EQ(Wk(0x4001), 0);
  EXPECT_EQ(Wk(0x4002), 17);
  EXPECT_EQ(Wk(0x4003), TRAINER_CLASH_TWO);
  GameEvent *approach = Started(work);
  ASSERT_NE(approach, nullptr);
  // The approach event's work begins with two data pointers, one for each trainer slot.
  TrainerEyeWork *const *data = (TrainerEyeWork *const *)approach->work;
  ASSERT_NE(data[0], nullptr);
  EXPECT_EQ(data[0]->sight.actor, t);
  EXPECT_EQ(data[1], nullptr);
}

TEST_F(TrainerSight, TrainerBattlesFromScriptsCountInTheStadiumOnly) {
  PlayerState_SetZoneID(GameData_GetPlayerState(gd_), 450);  // a stadium zone
  field_->encount = nullptr;
  // Both checks compare with this starting count, so they don't depend on what the save holds at
  // first.
  const u32 before = Record(32);
  Script s;
  s.Cmd("CallTrainerBattle", {1, 0, 4}).Cmd("VMHalt");
  ScriptWork *work = Run(s);
  EXPECT_EQ(Record(32), before + 1);
  GameEvent *battle = Started(work);
  ASSERT_NE(battle, nullptr);
  // An assert, because reading the work as battle data below makes sense only for this callback.
  ASSERT_EQ(battle->callback, EventBattleCall_Callback);
  EXPECT_EQ(((BattleCallWork *)battle->work)->trainerFlags, 4u);
  // The battle event is never run in this test, so its setup is released by hand.
  EventBattleCall_ReleaseBtlSetup((BattleCallWork *)battle->work);
  Script traded;
  // Run in the same zone as the first battle, so only the different command can explain that the
  // record stays put.
  traded.Cmd("CallTradedVoskelBattle", {1, 0, 0, 2}).Cmd("VMHalt");
  work = Run(traded);
  EXPECT_EQ(Record(32), before + 1) << "a traded creature's battle is not counted";
  battle = Started(work);
  ASSERT_NE(battle, nullptr);
  EventBattleCall_ReleaseBtlSetup((BattleCallWork *)battle->work);
}

TEST_F(TrainerSight, MessageKindsFollowTheTrainersFormatAndPlaceInThePair) {
  // Trainer 2 fights double battles, trainer 1 single ones.
  const struct {
    // Read as the running script's own id, which gives both the trainer and the place in the pair:
    // 3002 and 5002 are both trainer 2, and their kinds differ. 3001 and 5001 are both trainer 1,
    // where a single battle gives the same kinds for either place.
    u16 script;
    u16 kinds[3];
  } cases[] = {{5002, {7, 9, 10}}, {3002, {3, 5, 6}}, {3001, {0, 2, 24}}, {5001, {0, 2, 24}}};
  for (auto c : cases) {
    Script s;
    s.Cmd("TrainerGetMessageTypes", {0x4000, 0x4001, 0x4002}).Cmd("VMHalt");
    Run(s, nullptr, c.script);
    EXPECT_EQ((std::vector<u16>{Wk(0x4000), Wk(0x4001), Wk(0x4002)}),
              (std::vector<u16>{c.kinds[0], c.kinds[1], c.kinds[2]}))
        << "script " << c.script;
  }
}

} // namespace
