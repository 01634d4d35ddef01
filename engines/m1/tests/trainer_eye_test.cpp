// Trainer sight on the continued field: who sees the player along which
// line, the slots the clash script starts with, and the approach that
// script runs, walking the trainers up to the player.
#include <functional>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1/event_mapchange.h"
#include "m1/event_work.h"
#include "m1/field_acmd.h"
#include "m1/field_actor.h"
#include "m1/field_encount.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/trainer_eye.h"
#include "m1/trainer_flags.h"
#include "m1/vm.h"
#include "m1/vsk.h"

using namespace QZ_NS;
using m1kit::KitPerson;

namespace m1_field_event_run_test {
extern std::function<void(GameEvent *)> gScriptEventMade;
}  // namespace m1_field_event_run_test

namespace m1_trainer_eye_test {

enum : u32 { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

// The line runs along one axis on one height level, within the range and
// never onto the trainer's own tile.
TEST(TrainerSight, TheLineRunsAlongOneAxisWithinRange) {
  const struct {
    const char *what;
    u32 dir;
    s32 range;
    s16 t[3], p[3];
    s32 want;
  } cases[] = {
      {"up, at the range", UP, 3, {5, 0, 10}, {5, 0, 7}, 3},
      {"up, past it", UP, 3, {5, 0, 10}, {5, 0, 6}, -1},
      {"up, another level", UP, 3, {5, 0, 10}, {5, 1, 7}, -1},
      {"up, a column aside", UP, 3, {5, 0, 10}, {6, 0, 8}, -1},
      {"up, behind", UP, 3, {5, 0, 10}, {5, 0, 11}, -1},
      {"the own tile", UP, 3, {5, 0, 10}, {5, 0, 10}, -1},
      {"no range", UP, 0, {5, 0, 10}, {5, 0, 9}, -1},
      {"down", DOWN, 3, {5, 0, 10}, {5, 0, 12}, 2},
      {"down, past", DOWN, 3, {5, 0, 10}, {5, 0, 14}, -1},
      {"left", LEFT, 2, {5, 0, 10}, {3, 0, 10}, 2},
      {"left, a row aside", LEFT, 2, {5, 0, 10}, {4, 0, 11}, -1},
      {"right", RIGHT, 2, {5, 0, 10}, {6, 0, 10}, 1},
      {"right, past", RIGHT, 2, {5, 0, 10}, {8, 0, 10}, -1},
      {"no direction", 9, 3, {5, 0, 10}, {5, 0, 7}, -1},
  };
  for (const auto &c : cases) EXPECT_EQ(EventTrainerEye_CalcLineOfSight(c.dir, c.range, c.t, c.p), c.want) << c.what;
}

class TrainerEye : public m1test::FieldRunTest {
 protected:
  void TearDown() override {
    m1_field_event_run_test::gScriptEventMade = nullptr;
    FieldRunTest::TearDown();
  }
  // `able` creatures that can fight join the party.
  static void AddAble(GameData *gd, u32 able) {
    auto *party = (VoskParty *)GameData_GetParty(gd);
    for (u32 i = 0; i < able; i++) {
      PartyVsk v;
      VoskParty_CreateVsk(&v, 1, 5, 0x00010002, 0, 0x2000);
      ASSERT_TRUE(VoskParty_AddVsk(party, &v));
    }
  }
};

constexpr KitPerson Moved(KitPerson p, u16 x, u16 z, u32 dir) {
  p.gx = x, p.gz = z, p.dir = (uint8_t)dir;
  return p;
}
constexpr KitPerson Person(uint8_t id, u16 x, u16 z, u32 dir, u16 eventType, u16 sight, u16 script) {
  return KitPerson{id, 0, 0, 0, (uint8_t)dir, eventType, sight, x, z, script};
}

// Trainer 5 sees 3 tiles up from (2, 10); trainer 1 (a single battle too)
// looks left from (4, 7).
constexpr KitPerson kTrainer = m1kit::kZoneATrainer, kOther = Person(9, 4, 7, LEFT, 4, 3, 3001);

// What the check starts with: the clash script on the first trainer and
// both slots, by the rules of single, double and type 2 battles.
TEST_F(TrainerEye, TheCheckFillsTheClashScriptsSlots) {
  struct Slot {
    s32 uid;  // -1 for an empty slot
    s32 distance, direction;
    u32 script, trainer;
    s32 pair;
  };
  const Slot none{-1, 0, 0, 0, 0, 0};
  struct Case {
    const char *what;
    u32 x, z, face;
    std::vector<KitPerson> people;
    u32 able;
    std::vector<u16> beaten;
    bool event;
    Slot slots[2];
    s32 spotZ = -1;  // a running special encounter on (x, spotZ)
  };
  const KitPerson pair1 = m1kit::kZoneAPairFirst, pair2 = m1kit::kZoneAPairSecond;
  const KitPerson around = Person(10, 2, 10, UP, 2, 3, 3005), triple = Person(11, 2, 10, UP, 4, 3, 3007);
  const Case cases[] = {
      {"three tiles ahead", 2, 7, DOWN, {kTrainer}, 0, {}, true, {{5, 3, UP, 3005, 5, 0}, none}},
      {"four tiles ahead", 2, 6, DOWN, {kTrainer}, 0, {}, false, {}},
      {"a column aside", 3, 7, DOWN, {kTrainer}, 0, {}, false, {}},
      {"beside it", 2, 9, DOWN, {kTrainer}, 0, {}, true, {{5, 1, UP, 3005, 5, 0}, none}},
      {"an actor between", 2, 7, DOWN, {kTrainer, Person(8, 2, 8, DOWN, 0, 0, 0)}, 0, {}, false, {}},
      {"a wall between", 11, 7, DOWN, {Moved(kTrainer, 11, 10, UP)}, 0, {}, false, {}},
      {"looking around: right", 4, 10, LEFT, {around}, 0, {}, true, {{10, 2, RIGHT, 3005, 5, 0}, none}},
      {"looking around: down", 2, 12, UP, {around}, 0, {}, true, {{10, 2, DOWN, 3005, 5, 0}, none}},
      {"facing away", 2, 12, UP, {kTrainer}, 0, {}, false, {}},
      {"the first beaten, the next sees", 2, 7, DOWN, {kTrainer, kOther}, 0, {5}, true,
       {{9, 2, LEFT, 3001, 1, 0}, none}},
      {"both beaten", 2, 7, DOWN, {kTrainer, kOther}, 0, {5, 1}, false, {}},
      {"two trainers, two able", 2, 7, DOWN, {kTrainer, kOther}, 2, {}, true,
       {{5, 3, UP, 3005, 5, 2}, {9, 2, LEFT, 3001, 1, 2}}},
      {"two trainers, one able", 2, 7, DOWN, {kTrainer, kOther}, 1, {}, true, {{5, 3, UP, 3005, 5, 0}, none}},
      {"a pair, two able", 22, 7, DOWN, {pair1, pair2}, 2, {}, true,
       {{6, 3, UP, 3006, 6, 1}, {7, 3, UP, 5006, 6, 1}}},
      {"a pair seen by its second", 23, 8, DOWN, {pair1, pair2}, 2, {}, true,
       {{7, 2, UP, 5006, 6, 1}, {6, 2, UP, 3006, 6, 1}}},
      {"a pair, one able", 22, 7, DOWN, {pair1, pair2}, 1, {}, false, {}},
      {"a pair without its partner", 22, 7, DOWN, {pair1}, 2, {}, false, {}},
      {"type 2, two able", 2, 7, DOWN, {triple}, 2, {}, false, {}},
      {"type 2, three able", 2, 7, DOWN, {triple}, 3, {}, true, {{11, 3, UP, 3007, 7, 0}, none}},
      {"a special encounter between", 2, 7, DOWN, {kTrainer}, 0, {}, false, {}, 8},
      {"a special encounter under the player", 2, 7, DOWN, {kTrainer}, 0, {}, false, {}, 7},
      {"a special encounter elsewhere", 2, 7, DOWN, {kTrainer}, 0, {}, true, {{5, 3, UP, 3005, 5, 0}, none}, 11},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RunMainFrames(
        SavedGameAt(c.x, c.z, c.face, c.people),
        [&](Field *field) {
          GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
          AddAble(gd, c.able);
          for (u16 t : c.beaten) setTrainerBattleFlag(GameData_GetEventWork(gd), t);
          auto *encounters = (EncSys *)Field_GetEncountSystem(field);
          PhenomenonSpot &spot = ((EncountState *)GameData_GetEncountState(encounters->gameData))->spot;
          if (c.spotZ >= 0) {
            FldActor *player = FieldPlayer_GetActor(Field_GetPlayer(field));
            spot = {(u16)Field_GetPlayerStateZoneID(field), (s16)c.x, (s16)FldAct_GetGPosY(player), (s16)c.spotZ, 0, 7, 1};
          }
          GameEvent *event = EventTrainerEye_CheckAll(field);
          spot = {};
          // Beaten now, none of them starts the game's own clash on the frames that follow.
          for (u16 t : {1, 5, 6, 7}) setTrainerBattleFlag(GameData_GetEventWork(gd), t);
          ASSERT_EQ(event != nullptr, c.event);
          if (!event) return;
          ScriptWork *work = EventScriptCall_GetWork(event);
          EXPECT_EQ(work->scriptId, (u32)TRAINER_CLASH_SCRIPT);
          ASSERT_NE(work->parentActor, nullptr);
          EXPECT_EQ((s32)GetActorUID(work->parentActor), c.slots[0].uid) << "the script runs on the first";
          for (u32 i = 0; i < 2; i++) {
            const TrainerSightSetup &got = ScriptWork_GetTrainerState(work, i)->setup;
            const Slot &want = c.slots[i];
            if (want.uid < 0) {
              EXPECT_EQ(got.actor, nullptr) << "slot " << i;
              continue;
            }
            ASSERT_NE(got.actor, nullptr) << "slot " << i;
            EXPECT_EQ((s32)GetActorUID(got.actor), want.uid) << "slot " << i;
            EXPECT_EQ(got.distance, want.distance) << "slot " << i;
            EXPECT_EQ(got.direction, want.direction) << "slot " << i;
            EXPECT_EQ(got.scriptId, want.script) << "slot " << i;
            EXPECT_EQ(got.trainerId, want.trainer) << "slot " << i;
            EXPECT_EQ(got.pairKind, want.pair) << "slot " << i;
          }
          GameEvent_Free(event);
        },
        nullptr, nullptr, 1);
    RestoreMachine();
  }
}


// ---------------------------------------------------------------- the approach

// Script 3616 as the zone's script archive will hold it: the approach of
// each used slot, the approach started, then the trainers beaten and their
// battle called.
enum : u16 { CMD_INIT, CMD_START, CMD_END, CMD_COUNT };
u32 ScriptEnd(VM *vm, void *) {
  VM_Halt(vm);
  return 0;
}
VMCmdFunc gClashCommands[CMD_COUNT] = {Scrcmd_Trainer_TrainerEyeEventInit, Scrcmd_Trainer_TrainerEyeEventStart,
                                        ScriptEnd};
struct ClashRun {
  std::vector<TrainerSightSetup> seen;  // the used slots as the script found them
  std::vector<u8> script;
  VM *vm = nullptr;
  FieldScriptEnv env{};
  bool battle = false, ended = false;
  int made = 0;  // clash scripts started
};
ClashRun gClash;

int ClashScript(GameEvent *, int *state, void *work) {
  auto *w = (ScriptWork *)work;
  switch (*state) {
  case 0: {
    gClash.script.clear();
    const auto word = [](u16 v) { gClash.script.insert(gClash.script.end(), {(u8)v, (u8)(v >> 8)}); };
    for (u16 i = 0; i < SCRIPT_TRAINER_SLOTS; i++) {
      if (!ScriptWork_GetTrainerState(w, i)->setup.actor) continue;
      gClash.seen.push_back(ScriptWork_GetTrainerState(w, i)->setup);
      word(CMD_INIT), word(i);
    }
    word(CMD_START), word(CMD_END);
    const VMInitParam init{8, 8, {}, gClashCommands, CMD_COUNT, {}};
    gClash.vm = VM_Create(w->heapId, &init);
    gClash.env.work = w;
    VM_ChangeEnv(gClash.vm, &gClash.env);
    VM_LoadScript(gClash.vm, gClash.script.data());
    VM_SetScriptBounds(gClash.vm, gClash.script.data(), (u32)gClash.script.size());
    *state = 1;
    [[fallthrough]];
  }
  case 1: {
    if (VM_Run(gClash.vm)) return GAME_EVENT_CONTINUE;
    VM_Free(gClash.vm);
    EventWork *flags = GameData_GetEventWork(GSYS_GetGameData(w->gsys));
    for (const TrainerSightSetup &t : gClash.seen) setTrainerBattleFlag(flags, t.trainerId);
    const u32 first = gClash.seen[0].trainerId;
    ScriptWork_CallEvent(w, EventTrainerBattleCall_Create(w->gsys, ScriptWork_GetFieldWork(w), getBattleType((u16)first),
                                                          0, first, gClash.seen.size() > 1 ? gClash.seen[1].trainerId : 0,
                                                          0));
    gClash.battle = true;
    *state = 2;
    return GAME_EVENT_CONTINUE;
  }
  default: gClash.ended = true; return GAME_EVENT_FINISHED;
  }
}

class TrainerApproach : public TrainerEye {
 protected:
  void SetUp() override {
    TrainerEye::SetUp();
    gClash = ClashRun{};
    m1_field_event_run_test::gScriptEventMade = [](GameEvent *event) {
      if (EventScriptCall_GetWork(event)->scriptId != TRAINER_CLASH_SCRIPT) return;
      event->callback = ClashScript;
      gClash.made++;
    };
  }
  // One main frame as the case saw it.
  struct Frame {
    s32 px, pz, face;           // the player
    s32 tx[2], tz[2], acmd[2];  // the trainers of `uids`
    bool clash;                 // the clash script had started
  };
  // Continues with the player on (x, z) facing `face` and `people` about,
  // `able` creatures in the party, walking until he stands on (x + dx,
  // z + dz), for `frames` main frames.
  static std::vector<Frame> Run(u32 x, u32 z, u32 face, const std::vector<KitPerson> &people, u32 able, s32 dx,
                                s32 dz, const std::vector<u16> &uids, int frames) {
    const u32 key = dx < 0 ? PAD_KEY_LEFT : dx > 0 ? PAD_KEY_RIGHT : dz < 0 ? PAD_KEY_UP : PAD_KEY_DOWN;
    std::vector<Frame> seen;
    RunMainFrames(
        SavedGameAt(x, z, face, people),
        [&](Field *field) { AddAble(GSYS_GetGameData(Field_GetGameSystem(field)), able); }, nullptr,
        [&](Field *field, int) {
          // The battle's field close frees the player first.
          if (!Field_GetPlayer(field)) return;
          FldActor *p = FieldPlayer_GetActor(Field_GetPlayer(field));
          Frame f{GetGPosX(p), GetGPosZ(p), GetActorFaceDir(p), {}, {}, {}, !gClash.seen.empty()};
          for (size_t i = 0; i < uids.size(); i++) {
            FldActor *t = FindFieldActor(Field_GetActorSystem(field), uids[i]);
            f.tx[i] = GetGPosX(t), f.tz[i] = GetGPosZ(t), f.acmd[i] = (s32)FldAct_GetAcmd(t);
          }
          seen.push_back(f);
        },
        frames, [&](int) {
          const bool there = !seen.empty() && seen.back().px == (s32)x + dx && seen.back().pz == (s32)z + dz;
          return there ? 0u : key;
        });
    return seen;
  }
  static size_t FirstClash(const std::vector<Frame> &seen) {
    size_t i = 0;
    while (i < seen.size() && !seen[i].clash) i++;
    return i;
  }
};

// Stepping into the trainer's line three tiles off starts the clash script
// with distance 3 and the way up; the trainer stands still a while, walks
// the two tiles between, and the player turns to face him. The script then
// calls the battle, and the beaten trainer looks no more.
TEST_F(TrainerApproach, ATrainerWhoSeesThePlayerWalksUpToHim) {
  const std::vector<Frame> seen = Run(3, 7, LEFT, {kTrainer}, 0, -1, 0, {kTrainer.uniqueId}, 140);
  ASSERT_EQ(gClash.seen.size(), 1u);
  const TrainerSightSetup &t = gClash.seen[0];
  EXPECT_EQ(GetActorUID(t.actor), kTrainer.uniqueId);
  EXPECT_EQ(t.distance, 3);
  EXPECT_EQ(t.direction, (s32)UP);
  EXPECT_EQ(t.trainerId, m1kit::kKitSingleTrainer);
  EXPECT_EQ(t.pairKind, TRAINER_PAIR_SINGLE);
  const size_t start = FirstClash(seen);
  ASSERT_LT(start + 30, seen.size());
  EXPECT_EQ(seen[start].px, 2);
  EXPECT_EQ(seen[start].pz, 7);
  for (size_t i = start; i < start + 30; i++) EXPECT_EQ(seen[i].tz[0], 10) << "still on frame " << i - start;
  const Frame &last = seen.back();
  EXPECT_EQ(last.tx[0], 2);
  EXPECT_EQ(last.tz[0], 8) << "beside the player";
  EXPECT_EQ(last.pz, 7);
  EXPECT_EQ(last.face, (s32)DOWN) << "the player faces him";
  EXPECT_TRUE(gClash.battle);
  EXPECT_TRUE(gClash.ended);
  EXPECT_EQ(gClash.made, 1) << "the beaten trainer looks no more";
  RestoreMachine();
}

// A pair walks up side by side, the second actor on the first's line
// length; the player turns for the first only. A hiding trainer jumps out
// (command 101) where the others show their bubble.
TEST_F(TrainerApproach, APairWalksUpTogetherAndAHiddenTrainerJumpsOut) {
  const KitPerson pair1 = m1kit::kZoneAPairFirst, pair2 = m1kit::kZoneAPairSecond;
  const std::vector<Frame> seen = Run(21, 7, RIGHT, {pair1, pair2}, 2, 1, 0, {pair1.uniqueId, pair2.uniqueId}, 140);
  ASSERT_EQ(gClash.seen.size(), 2u);
  EXPECT_EQ(gClash.seen[1].distance, 3);
  EXPECT_EQ(gClash.seen[1].pairKind, TRAINER_PAIR_DOUBLE);
  const size_t start = FirstClash(seen);
  ASSERT_LT(start, seen.size());
  size_t moved[2] = {0, 0};
  for (size_t i = start; i < seen.size(); i++)
    for (int k = 0; k < 2; k++)
      if (!moved[k] && seen[i].tz[k] != 10) moved[k] = i;
  ASSERT_NE(moved[0], 0u);
  EXPECT_EQ(moved[0], moved[1]) << "both set off on the same frame";
  const Frame &last = seen.back();
  EXPECT_EQ(last.tz[0], 8);
  EXPECT_EQ(last.tz[1], 8) << "the partner walks the first's distance";
  EXPECT_EQ(last.face, (s32)DOWN) << "towards the first, not the partner to the south-east";
  RestoreMachine();

  gClash = ClashRun{};
  KitPerson hidden = kTrainer;
  hidden.moveCode = 51;
  const std::vector<Frame> hid = Run(3, 7, LEFT, {hidden}, 0, -1, 0, {hidden.uniqueId}, 140);
  bool jumped = false;
  for (const Frame &f : hid) jumped = jumped || f.acmd[0] == 101;
  EXPECT_TRUE(jumped);
  EXPECT_EQ(hid.back().tz[0], 8);
  RestoreMachine();
}

// Two trainers who both see the player walk up at once, each on his own
// count; the player turns to each as he arrives, the nearer first.
TEST_F(TrainerApproach, TwoTrainersArriveInTurnAndThePlayerFacesEach) {
  const std::vector<Frame> seen = Run(2, 6, DOWN, {kTrainer, kOther}, 2, 0, 1, {kTrainer.uniqueId, kOther.uniqueId}, 160);
  ASSERT_EQ(gClash.seen.size(), 2u);
  EXPECT_EQ(gClash.seen[0].pairKind, TRAINER_PAIR_TWO);
  EXPECT_EQ(GetActorUID(gClash.seen[1].actor), kOther.uniqueId);
  std::vector<s32> faces;
  for (size_t i = FirstClash(seen); i < seen.size(); i++)
    if (faces.empty() || faces.back() != seen[i].face) faces.push_back(seen[i].face);
  EXPECT_EQ(faces, (std::vector<s32>{DOWN, RIGHT, DOWN})) << "the one beside him, then the one below";
  const Frame &last = seen.back();
  EXPECT_EQ(last.tx[1], 3) << "one tile walked";
  EXPECT_EQ(last.tz[0], 8) << "two tiles walked";
  RestoreMachine();
}

}  // namespace m1_trainer_eye_test
