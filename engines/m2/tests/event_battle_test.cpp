// Battle calls on a small floor: the result tables, the steps each kind of
// battle runs and where it hands over after a defeat, the cut-in and music
// chosen from the opponent and the tile, and the set-ups scripts and
// trainers ask for.
#include <cstring>
#include <vector>

#include "field_floor_fixture.h"
#include "script_builder.h"
#include "m2/btl_setup.h"
#include "m2/encount_save.h"
#include "m2/event_battle.h"
#include "m2/event_game_clear.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_battle_setup.h"
#include "m2/field_encount.h"
#include "m2/field_events.h"
#include "m2/field_player.h"
#include "m2/field_snd_event.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/map_tile.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/trainer_data.h"
#include "m2/traded_save.h"
#include "m2/vsk.h"
#include "m2/zone_data.h"

using namespace QZ_NS;
using m2kit::Script;
using m2test::M2Test;


namespace {

// The encounter system as a case sets it, and what the battle code told it.
struct FakeEncounters {
  // While this is false the wrappers below pass their calls on to the real functions, so cases
  // that leave it alone use the game's own encounter code.
  bool on = false;
  BOOL active = TRUE;
  // The encounter data handed to the battle code. The byte at the index of the encounter type is
  // that type's rate, so a case with type 2 sets data[2].
  u8 data[232] = {};
  u32 type = 0;
  BOOL hit = FALSE;
  u32 made = 1;
  u16 managerFlags = 0;
  // Counts the calls to the encounter roll, which lets a case tell a battle that needed no roll
  // from one whose roll succeeded.
  int rolls = 0, setups = 0;
  u8 wildCount = 0;
  u16 setupManagerFlags = 0;
  std::vector<u32> trainerWins;
  int noEncounter = 0;
  u32 weather = 0;
} gE;

} // namespace

// Defines the __wrap_ function that the linker's wrap option calls in place of the named one;
// __real_ reaches the function itself. The fake's statements are pasted in as they stand, so a
// comma outside parentheses would split them into further macro arguments.
#define ENC_WRAP(ret, name, params, args, fake) \
  extern "C" ret __real_##name params;          \
  extern "C" ret __wrap_##name params {         \
    if (!gE.on) return __real_##name args;      \
    fake;                                       \
  }
// The symbols are spelled in mangled form because the linker matches symbols, not C++ names. A
// changed signature changes the symbol, and the entry has to change with it. The manager's fake
// sets the fishing flag for types 5 and 6, and asks for two creatures when a case sets flag 0x20.
ENC_WRAP(BOOL, _ZN3kav15EncSys_IsActiveEPNS_6EncSysEj, (EncSys * s, u32 i), (s, i), return gE.active)
ENC_WRAP(const u8 *, _ZN3kav21EncSys_GetEncountDataEPNS_6EncSysE, (EncSys * s), (s), return gE.data)
ENC_WRAP(u32, _ZN3kav32FieldEncount_DecideTypeByTerrainEjj, (u32 a, u32 k), (a, k), return gE.type)
ENC_WRAP(BOOL, _ZN3kav24EncSys_CheckRNGEncounterEPNS_6EncSysEPNS_12EncountStateEjj,
         (EncSys * s, EncountState *st, u32 r, u32 t), (s, st, r, t), gE.rolls++;
         return gE.hit)
ENC_WRAP(void, _ZN3kav20CreateEncountManagerEPNS_14EncountManagerEPNS_8GameDataEjjj,
         (EncountManager * m, GameData *gd, u32 t, u32 k, u32 w), (m, gd, t, k, w), m->gameData = gd;
         m->encountSave = SaveControl_GetEncountSave(GameData_GetSaveControl(gd));
         m->flags = (u16)(gE.managerFlags | (t == 5 || t == 6 ? ENC_MGR_FISHING : 0));
         m->wildCount = gE.managerFlags & 0x20 ? 2 : 1)
ENC_WRAP(u32, _ZN3kav21FieldEncount_GenWildsEPKhPNS_14EncountManagerEjPNS_13WildVoskParamE,
         (const u8 *d, EncountManager *m, u32 z, WildVoskParam *l), (d, m, z, l), return gE.made)
ENC_WRAP(void, _ZN3kav24FieldEncount_SetupNormalEPNS_6EncSysEPNS_14EncountManagerEPNS_8BtlSetupEtPNS_13WildVoskParamE,
         (EncSys * s, EncountManager *m, BtlSetup *b, HeapID h, WildVoskParam *l), (s, m, b, h, l), gE.setups++;
         gE.wildCount = m->wildCount; gE.setupManagerFlags = m->flags)
ENC_WRAP(void, _ZN3kav36GameBeacon_BroadcastTrainerBattleWinEj, (u32 t), (t), gE.trainerWins.push_back(t))
ENC_WRAP(u32, _ZN3kav25FieldWeather_GetWeatherIdEPNS_12FieldWeatherE, (FieldWeather * w), (w), return gE.weather)
#undef ENC_WRAP
extern "C" int __real__Z21ZuraRizor_NoEncounterPKc(const char *label);
// With the fakes on, a nonzero gE.noEncounter acts as the pilot's switch that stops battles from
// steps and phenomena.
extern "C" int __wrap__Z21ZuraRizor_NoEncounterPKc(const char *label) {
  return gE.on ? gE.noEncounter : __real__Z21ZuraRizor_NoEncounterPKc(label);
}

namespace {

class BattleResults : public M2Test {};

// The result alone does not decide: 6 is a defeat for type 1 but not for type 0, and 2 is one for
// type 0 but not for type 4. Result 7, type 5 and 0xFFFFFFFF lie outside the rows and must count
// as no defeat.
TEST_F(BattleResults, DefeatsByTableExceptTypeFourAndPastTheRows) {
  struct Case {
    u32 result, type;
    BOOL defeat;
  } cases[] = {{2, 0, TRUE}, {1, 0, FALSE}, {6, 1, TRUE}, {6, 0, FALSE}, {2, 4, FALSE},
               {0, 4, FALSE}, {7, 0, FALSE}, {2, 5, FALSE}, {0xFFFFFFFF, 1, FALSE}};
  for (const Case &c : cases)
    EXPECT_EQ(IsBattleResultDefeat(c.result, c.type), c.defeat) << c.result << " of type " << c.type;
  // Indices 13 and 400 are past the table and must give 0, the same as its first entry.
  const struct {
    u32 index, want;
  } wild[] = {{0, 0}, {3, 3}, {6, 1}, {12, 1}, {13, 0}, {400, 0}};
  for (auto w : wild) EXPECT_EQ(GetWildBattleResultByCombined(w.index), w.want) << w.index;
}

class BattleCall : public m2test::FloorField {
 protected:
  void SetUp() override {
    FloorField::SetUp();
    // The encounter system belongs to this fixture, not to the floor field, so TearDown frees it
    // while the field it was made for still exists.
    field_->encount = EncSys_Create(field_);
  }
  void TearDown() override {
    // The fakes are reset first, so freeing the encounter system and the next case run against the
    // real functions again.
    gE = FakeEncounters{};
    EncSys_Free(field_->encount);
    FloorField::TearDown();
  }
  // Makes an event only to learn which callback it runs, then frees it unrun. The callback is read
  // before the free, and a creator that makes nothing gives null.
  static GameEventFunc CallbackOf(GameEvent *e) {
    if (!e) return nullptr;
    GameEventFunc f = e->callback;
    GameEvent_Free(e);
    return f;
  }
  // What an event did, step by step: the sub-events it chained (each taken
  // off unrun; a battle call's set-up released), and how it left.
  struct Steps {
    std::vector<GameEventFunc> subs;
    bool ended = false;
    GameEventFunc replacedBy = nullptr;
  };
  // Runs one event by hand and stops before each sub-event would run. It leaves in one of two
  // ways, by ending itself or by being replaced, and after 40 steps the driver gives up with
  // neither noted.
  Steps Drive(GameEvent *ev, u32 lastResult = 0) {
    Steps out;
    GSYS_SetNowEvent(&sys_, ev);
    for (int i = 0; i < 40; i++) {
      // A true return means the event is done, and from then on it is the driver's to free.
      if (ev->callback(ev, &ev->seq, ev->work)) {
        out.ended = true;
        GameEvent_Free(ev);
        break;
      }
      GameEvent *now = GSYS_GetNowEvent(&sys_);
      // Nothing was chained in this step, so the same event is simply called again with the seq it
      // has now.
      if (now == ev) continue;
      // A sub-event names ev as the event to return to. A current event that does not is a
      // replacement, as when a lost random battle hands over to the defeat event, and ev may not
      // be used after it.
      if (now->returnEvent != ev) {
        out.replacedBy = now->callback;
        GameEvent_Free(now);
        break;
      }
      out.subs.push_back(now->callback);
      // The battle does not run, so the two things it would leave behind are done here: its set-up
      // is released, and the result is stored where the parent event looks for it on its next
      // step.
      if (now->callback == EventBattleCall_Callback) {
        BattleCallWork *w = (BattleCallWork *)now->work;
        EventBattleCall_ReleaseBtlSetup(w);
        GameData_SetLastBattleResult(gd_, lastResult);
      }
      GameEvent_Free(now);
      // The sub-event is gone, so the parent must be made current again or the next step would see
      // a freed event.
      GSYS_SetNowEvent(&sys_, ev);
    }
    GSYS_SetNowEvent(&sys_, nullptr);
    return out;
  }
  // The sub-events that can be made here (a creator still to come makes none).
  static std::vector<GameEventFunc> Made(std::vector<GameEventFunc> v) {
    // The expected lists may hold null where a creator made no event. Such a step chains nothing,
    // so it must not be expected among the recorded callbacks.
    std::erase(v, nullptr);
    return v;
  }
  u32 Record(u32 r) { return RecordGet((RecordBlock *)GameData_GetRecords(gd_), r); }
};

TEST_F(BattleCall, EachKindRunsItsStepsAndHandsOverADefeatAsItsRecordSays) {
  // The events are compared by callback, so each creator is called once here only to learn its
  // function.
  const GameEventFunc music = CallbackOf(EventBattleBGMPlay_Create(&sys_, 1)),
                      close = CallbackOf(CreateFieldCloseEvent(&sys_, field_)),
                      pop = CallbackOf(EventBGMFadePop_Create(&sys_)),
                      stop = CallbackOf(EventBGMFadeStop_Create(&sys_, 30)),
                      open = CallbackOf(EventFieldOpen_CreateHeadless(&sys_)),
                      wait = CallbackOf(EventBGMFadeWait_Create(&sys_)),
                      fadeIn = CallbackOf(CallFieldMapEntranceInTransition(&sys_, field_, 0, 0, 1, 0, 0)),
                      proc = EventProcessCall_Callback, lose = CallbackOf(EventBattleLose_Create(&sys_));
  using V = std::vector<GameEventFunc>;
  // The first process call is the battle and the second the battle return. A battle that skips the
  // return has only one, as in the film studio row.
  const V reopened = {music, close, proc, proc, pop, open, wait};
  struct Case {
    const char *what;
    int kind;  // 0 battle train, 1 trainer, 2 trainer never losing
    u32 type;
    s32 result;
    u16 options;
    V subs;
  } cases[] = {
      {"battle train lost: reopens with the field music", 0, 1, 2, 0, {music, close, proc, proc, pop, open, wait, fadeIn}},
      {"trainer lost: ends with the field closed", 1, 1, 2, 0, {music, close, proc, proc, stop}},
      {"trainer won: reopens, the caller fades in", 1, 1, 1, 0, reopened},
      {"type 4 is never a defeat", 1, 4, 2, 0, reopened},
      {"trainer flag 1 never loses", 2, 1, 2, 0, reopened},
      {"film studio: no battle return", 1, 1, 1, 0x18, {music, close, proc, pop, open, wait}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Taken before the event and its set-up are made, so equal free memory at the end shows that
    // both were given back.
    const u32 before = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
    GameEvent *ev;
    BtlSetup *own = nullptr;
    // In the battle train the caller makes the set-up and keeps owning it. In a trainer battle the
    // event makes its own and must free it.
    if (c.kind == 0) ev = EventBSubwayBattleCall_Create(&sys_, field_, own = BtlSetup_Create(GAMESYS_EVENT_HEAP));
    else ev = EventTrainerBattleCall_Create(&sys_, field_, 0, 0, 1, 0, c.kind == 2 ? (u32)TRAINER_CALL_NEVER_LOSE : 0u);
    BattleCallWork *w = (BattleCallWork *)ev->work;
    // The process calls are taken off unrun, so the type and result a battle would have left are
    // written in before the first step.
    w->setup->battleType = c.type;
    w->setup->result = c.result;
    w->setup->miscBits |= c.options;
    Steps s = Drive(ev);
    EXPECT_TRUE(s.ended);
    EXPECT_EQ(s.subs, Made(c.subs));
    EXPECT_EQ(GameData_GetLastBattleResult(gd_), (u32)c.result);
    // The heap must still be short of the set-up here, which shows that the event left it alone.
    // Only after this free can the last comparison hold.
    if (own) {
      EXPECT_LT(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before) << "the battle train keeps its set-up";
      BtlSetup_Free(own);
    }
    EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before) << "every other set-up is freed with the event";
  }
  (void)lose;
}

// Static battles end the same way whether won or lost. A random battle adds a fade-in after a win,
// and after a loss it does not end but is replaced.
TEST_F(BattleCall, WildBattlesEndAfterTheBattleOrFadeInOrHandOverADefeat) {
  const GameEventFunc fadeIn = CallbackOf(CallFieldMapEntranceInTransition(&sys_, field_, 0, 0, 1, 0, 0)),
                      lose = CallbackOf(EventBattleLose_Create(&sys_));
  using V = std::vector<GameEventFunc>;
  struct Case {
    const char *what;
    u32 isStatic, result;
    V subs;
    bool ended;
    GameEventFunc replacedBy;
  } cases[] = {
      {"static won: no fade-in", 1, 1, {EventBattleCall_Callback}, true, nullptr},
      {"static lost: the script handles it", 1, 2, {EventBattleCall_Callback}, true, nullptr},
      {"random won: the field fades in", 0, 1, {EventBattleCall_Callback, fadeIn}, true, nullptr},
      {"random lost: the defeat", 0, 2, {EventBattleCall_Callback}, false, lose},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Record 5 must go up when the event is created, before any step has run.
    const u32 wilds = Record(5);
    GameEvent *ev = EventWildBattleCall_Create(&sys_, field_, BtlSetup_Create(GAMESYS_EVENT_HEAP), c.isStatic, 0);
    EXPECT_EQ(Record(5), wilds + 1);
    Steps s = Drive(ev, c.result);
    EXPECT_EQ(s.subs, Made(c.subs));
    EXPECT_EQ(s.ended, c.ended);
    EXPECT_EQ(s.replacedBy, c.replacedBy);
  }
}

// Each row sets one condition on a single floor tile. Double battles matter on grass, where they
// change both the cut-in, from 0 to 1, and the music, from 1128 to 1129.
TEST_F(BattleCall, CutInAndMusicFollowTheOpponentAndTheTile) {
  struct Case {
    const char *what;
    u32 species, form, kind;
    BOOL isDouble;
    // The tile's flags are in the upper 16 bits and its value in the lower 16. Water is therefore
    // a shifted flag, while 4 and 11 are plain values.
    u32 tile;
    u32 effect;
    u16 music;
  } cases[] = {
      {"species 646 form 2", 646, 2, 0, FALSE, 0, 33, 1256},
      {"species 646 form 0", 646, 0, 0, FALSE, 0, 33, 1142},
      {"species 571", 571, 0, 0, FALSE, 0, 36, 1129},
      {"a phenomenon", 1, 0, 1, FALSE, 0, 32, 1129},
      {"fishing", 1, 0, 4, FALSE, TILE_FLAG_WATER << 16, 2, 1128},
      {"water", 1, 0, 0, FALSE, TILE_FLAG_WATER << 16, 2, 1128},
      {"grass, double", 1, 0, 0, TRUE, 4, 1, 1129},
      {"grass, single", 1, 0, 0, FALSE, 4, 0, 1128},
      {"sand", 1, 0, 0, FALSE, 11, 4, 1128},
      {"plain ground", 1, 0, 0, FALSE, 0, 3, 1128},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Floor(c.tile);
    // The player keeps the terrain read from the floor before this one, so it must be read again
    // or the row would be judged by the previous tile.
    FldAct_CacheTerrainInfo(Player());
    // 99 is not an expected answer in any row, so an output that was not written shows up as a
    // failure.
    u32 effect = 99;
    u16 music = 0;
    EventBattleCall_DecideEnvWild(c.species, c.form, c.kind, c.isDouble, field_, &effect, &music);
    EXPECT_EQ(effect, c.effect);
    EXPECT_EQ(music, c.music);
  }
  // Trainers of music groups 14 and up: the tile, indoors here.
  const struct {
    // Trainer 9 tells tile 11 from plain ground, 8 against 7, and trainer 1 stands on water. The
    // music is the same for all three.
    u32 trainer, tile, effect;
  } trainers[] = {{9, 11, 8}, {9, 0, 7}, {1, TILE_FLAG_WATER << 16, 6}};
  for (auto t : trainers) {
    Floor(t.tile);
    FldAct_CacheTerrainInfo(Player());
    u32 effect = 99;
    u16 music = 0;
    EventBattleCall_DecideEnvTrainer(t.trainer, field_, &effect, &music);
    EXPECT_EQ(effect, t.effect) << "trainer " << t.trainer << " on " << t.tile;
    EXPECT_EQ(music, 1130);
  }
}

// Flags can work together or alone: 0x80 gives set-up flag 0x80, but 0x81 gives 0x4 in its place,
// and 0x500 gives both 0x200 and 0x8000.
TEST_F(BattleCall, StaticBattleFlagsBecomeSetupFlagsAndPlaces) {
  struct Case {
    // A background of 0xFFFF means the row says nothing about the place, and the comparison below
    // is skipped.
    u32 species, flags, setupFlags, background;
  } cases[] = {
      {1, 0x81, 0x4, 0xFFFF},  {1, 0x80, 0x80, 0xFFFF},   {1, 0x500, 0x8200, 0xFFFF},
      {1, 0x800, 0x10000, 20}, {1, 0x200, 0, 6},          {646, 0, 0, 20},
  };
  // Only these set-up flags are compared, so others that the battle may carry for its own reasons
  // do not disturb the rows.
  const u32 mask = 0x4 | 0x80 | 0x200 | 0x8000 | 0x10000;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "species " << c.species << " flags " << c.flags);
    GameEvent *ev = EventWildBattleCall_CreateStatic(field_->encount, c.species, 5, 0, c.flags);
    ASSERT_NE(ev, nullptr);
    WildBattleCallWork *w = (WildBattleCallWork *)ev->work;
    EXPECT_EQ(w->isStatic, 1);
    EXPECT_EQ(w->setup->flags & mask, c.setupFlags);
    if (c.background != 0xFFFF) {
      EXPECT_EQ(w->setup->fieldStatus.background, c.background);
    }
    // This flag fixes the whole place, so the ground is checked as well as background 6 from the
    // row.
    if (c.flags & 0x200) {
      EXPECT_EQ(w->setup->fieldStatus.ground, 5u);
    }
    // The event does not run here, so the set-up has to be released by hand before the event that
    // points to it.
    BtlSetup_Free(w->setup);
    GameEvent_Free(ev);
  }
}

TEST_F(BattleCall, TrainerBattlesCountAndNeverLoseByFlag) {
  // Both records are read first because they must go up when the event is created, not when the
  // battle ends.
  const u32 six = Record(6), all = Record(86);
  GameEvent *ev = EventTrainerBattleCall_Create(&sys_, field_, 0, 0, 1, 4, TRAINER_CALL_NEVER_LOSE);
  BattleCallWork *w = (BattleCallWork *)ev->work;
  EXPECT_EQ(Record(6), six + 1);
  EXPECT_EQ(Record(86), all + 1);
  EXPECT_EQ(w->callerHandlesDefeat, 1u);
  EXPECT_EQ(w->neverLose, 1u);
  EXPECT_TRUE(BtlSetup_CheckFlag(w->setup, BTL_FLAG_TRAINER_BIT0));
  EXPECT_EQ(w->setup->multiMode, 4) << "two single trainers: against both";
  EXPECT_EQ(w->setup->battleBgm, 1130);
  EventBattleCall_ReleaseBtlSetup(w);
  GameEvent_Free(ev);
}

// The function returns the form that the table gives for a key and leaves the creature as it is.
// Key 4 gives 2 even for species 1, so the caller must check the species before using the answer,
// and key 99 gives 0.
TEST_F(BattleCall, FormTableAnswersOtherSpeciesWithoutChangingThem) {
  PartyVsk *c = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
  const u32 form = VoskParty_GetParam(c, 111, nullptr);
  EXPECT_EQ(fozoTransform(gd_, c, 4), 2u);
  EXPECT_EQ(VoskParty_GetParam(c, 111, nullptr), form);
  EXPECT_EQ(fozoTransform(gd_, c, 99), 0u) << "a key past the table";
  QJL_HeapFree(c);
}

// The tests follow each other: a stopped switch, zero rate or inactive system must end the attempt
// before the roll, so rolls stays 0. A missed roll or too few creatures ends it after one roll.
TEST_F(BattleCall, RandomBattlesNeedTheTypesRateARollAndEnoughCreatures) {
  struct Case {
    const char *what;
    u32 kind;
    u8 rate;
    BOOL active, hit;
    u32 made;
    // With 0x20 the fake manager asks for two creatures. If one is made, the battle goes on as a
    // single, but with 0x10 set too it must be dropped.
    u16 managerFlags;
    bool battle;
    int rolls;
    u8 wildCount;
    int noEncounter = 0;
  } cases[] = {
      {"a zero rate for the type", 0, 0, TRUE, TRUE, 1, 0, false, 0, 0},
      {"no encounter system", 0, 10, FALSE, TRUE, 1, 0, false, 0, 0},
      {"the roll misses", 0, 10, TRUE, FALSE, 1, 0, false, 1, 0},
      {"the roll hits", 0, 10, TRUE, TRUE, 1, 0, true, 1, 1},
      {"a phenomenon needs no roll", 1, 10, TRUE, FALSE, 1, 0, true, 0, 1},
      {"sweet scent needs no roll", 2, 10, TRUE, FALSE, 1, 0, true, 0, 1},
      {"nothing generated", 0, 10, TRUE, TRUE, 0, 0, false, 1, 0},
      {"a double finding one fights it alone", 0, 10, TRUE, TRUE, 1, 0x20, true, 1, 1},
      {"unless the ally asks for two", 0, 10, TRUE, TRUE, 1, 0x30, false, 1, 0},
      {"a double finding two", 0, 10, TRUE, TRUE, 2, 0x20, true, 1, 2},
      {"the pilot's switch stops steps", 0, 10, TRUE, TRUE, 1, 0, false, 0, 0, 1},
      {"and phenomena", 1, 10, TRUE, TRUE, 1, 0, false, 0, 0, 1},
      {"but not sweet scent", 2, 10, TRUE, TRUE, 1, 0, true, 0, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The counters add up over calls, so each row starts from a fresh record.
    gE = FakeEncounters{};
    gE.on = true;
    gE.type = 2;
    // The rate goes into the byte for type 2, the type that the fake terrain check answers with.
    gE.data[2] = c.rate;
    gE.active = c.active;
    gE.hit = c.hit;
    gE.made = c.made;
    gE.managerFlags = c.managerFlags;
    gE.noEncounter = c.noEncounter;
    const u32 phenomena = Record(112);
    // The log is captured because each battle that starts, and no other attempt, must write its
    // line there.
    testing::internal::CaptureStderr();
    GameEvent *ev = EventWildBattleCall_CreateRandom(field_->encount, c.kind);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ev != nullptr, c.battle);
    EXPECT_EQ(gE.rolls, c.rolls);
    EXPECT_EQ(Record(112), phenomena + (c.battle && c.kind == 1 ? 1 : 0));
    EXPECT_EQ(log.find("qzport: wild") != std::string::npos, c.battle);
    if (!ev) continue;
    EXPECT_EQ(gE.wildCount, c.wildCount);
    // When a double finds one creature, the count drops from 2 to 1 and the 0x20 flag must be
    // cleared with it. Otherwise the set-up would be told to build a double for one opponent.
    EXPECT_EQ(gE.setupManagerFlags & 0x20, c.wildCount == 2 ? 0x20 : 0);
    WildBattleCallWork *w = (WildBattleCallWork *)ev->work;
    EXPECT_EQ(w->isStatic, 0);
    EXPECT_EQ(w->kind, c.kind);
    EXPECT_EQ(BtlSetup_CheckFlag(w->setup, BTL_FLAG_PHENOMENON) != 0, c.kind == 1);
    BtlSetup_Free(w->setup);
    GameEvent_Free(ev);
  }
}

TEST_F(BattleCall, CaughtSwarmMarksItsSlotAndFestivalBoostSendsNoWin) {
  gE.on = true;
  // Slot 3 must set its bit. Slot 255 means no such creature and must mark nothing, even though
  // the battle ends in a catch too.
  for (u32 slot : {3u, 255u}) {
    Drive(EventWildBattleCall_CreateCore(&sys_, field_, BtlSetup_Create(GAMESYS_EVENT_HEAP), 1, 0, slot),
          BTL_RESULT_CAUGHT);
  }
  // The slot is the story character's creature's: its bit in the encounter
  // save, and no other.
  EncountSave *enc = SaveControl_GetEncountSave(GameData_GetSaveControl(GSYS_GetGameData(&sys_)));
  // Bit 3 alone gives the value 8, and the count of set bits is then 1.
  EXPECT_EQ(enc->quorvCaught, 1u << 3);
  EXPECT_EQ(GetAlreadyCaughtQuorvVoskCount(enc), 1u);
  for (u32 flags : {0u, (u32)TRAINER_CALL_FEST_BOOST}) {
    GameEvent *ev = EventTrainerBattleCall_Create(&sys_, field_, 0, 0, 1, 0, flags);
    BattleCallWork *w = (BattleCallWork *)ev->work;
    // The type and result are filled in and the broadcast is called directly, so the case needs no
    // battle. Both passes are won trainer battles and differ only in the boost flag.
    w->setup->battleType = BTL_TYPE_TRAINER;
    w->setup->result = BTL_RESULT_WON;
    EventBattleCall_BroadcastBattleResult(w);
    EventBattleCall_ReleaseBtlSetup(w);
    GameEvent_Free(ev);
  }
  EXPECT_EQ(gE.trainerWins, std::vector<u32>{1}) << "only the battle without the boost";
}

// The event builds both sides itself, so the case only reads them back: species 506 at level 5 on
// the player's side against species 509 at level 2.
TEST_F(BattleCall, CaptureDemoFightsItsTwoFixedCreaturesWithoutACutIn) {
  const u32 before = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
  GameEvent *ev = EventCaptureDemo_Create(&sys_, field_, GAMESYS_EVENT_HEAP);
  BattleCallWork *w = (BattleCallWork *)ev->work;
  EXPECT_EQ(w->callerHandlesDefeat, 1u);
  EXPECT_EQ(w->encountEffect, 0u);
  EXPECT_EQ(w->setup->fieldStatus.ground, 5u);
  EXPECT_EQ(w->setup->fieldStatus.background, 1u);
  const struct {
    u32 party, species, level, move0, move1;
  } sides[] = {{0, 506, 5, 33, 43}, {1, 509, 2, 10, 45}};
  for (auto side : sides) {
    VoskParty *party = BtlSetup_GetParty(w->setup, side.party);
    ASSERT_NE(party, nullptr);
    ASSERT_EQ(VoskParty_GetVskCount(party), 1u);
    PartyVsk *c = VoskParty_GetVsk(party, 0);
    // Parameter 5 is the species and 161 the maximum HP, which must be above 0 for a creature
    // ready to fight; 54 and 55 are its first two moves.
    EXPECT_EQ(VoskParty_GetParam(c, 5, nullptr), side.species);
    EXPECT_EQ(VoskParty_GetParam(c, 161, nullptr) > 0, true);
    EXPECT_EQ(VoskParty_GetParam(c, 54, nullptr), side.move0);
    EXPECT_EQ(VoskParty_GetParam(c, 55, nullptr), side.move1);
  }
  EventBattleCall_ReleaseBtlSetup(w);
  GameEvent_Free(ev);
  EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before) << "the temporary parties are freed";
}

TEST_F(BattleCall, SurroundingsTakeTheZoneTheWeatherAndTheSeason) {
  gE.on = true;
  PlayerState_SetZoneID(GameData_GetPlayerState(gd_), 7);
  // Several field weathers share one battle weather: 2, 6 and 7 give 2, 4 and 5 give 3, and 3 and
  // 12 give 4. The last three rows give 0, for none.
  const struct {
    u32 field;
    u8 battle;
  } weathers[] = {{2, 2}, {6, 2}, {7, 2}, {4, 3}, {5, 3}, {3, 4}, {12, 4}, {0, 0}, {1, 0}, {15, 0}};
  for (auto w : weathers) {
    gE.weather = w.field;
    // Made anew and left unset for each row, so a value from the row before cannot hide a field
    // that was not filled in.
    BtlFieldStatus env;
    SaveBtlFieldStatus(&env, gd_, field_);
    EXPECT_EQ(env.weather, w.battle) << "field weather " << w.field;
    EXPECT_EQ(env.zone, 7);
    EXPECT_EQ(env.background, GetZoneBattleBGID(7));
    EXPECT_EQ(env.season, GameData_GetSeason(gd_));
  }
}

// Byte 7 of the data must have 0x80 set for fishing to be possible at all. Byte 5 is the rate for
// ordinary fishing and byte 6 the one for the special spot.
TEST_F(BattleCall, FishingNeedsTheZonesFishingDataAndBitesByTheRate) {
  gE.on = true;
  struct Case {
    const char *what;
    u32 kind;
    u8 loaded, rate;
    bool bites;
  } cases[] = {
      {"no fishing data in the zone", 0, 0, 100, false},
      {"a rate of 0: nothing ever bites", 0, 0x80, 0, false},
      {"a full rate always bites", 0, 0x80, 100, true},
      {"the special spot: no roll", 1, 0x80, 1, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(gE.data, 0, sizeof gE.data);
    gE.data[7] = c.loaded;
    gE.data[c.kind == 1 ? 6 : 5] = c.rate;
    // A bite is random, so the ordinary rows use only rates 0 and 100, where every try must agree.
    // The special spot has a rate of 1 and still bites 20 times in a row, which a roll would
    // hardly allow.
    for (int tries = 0; tries < 20; tries++) {
      BtlSetup *setup = BtlSetup_CreateFishing(field_->encount, c.kind);
      ASSERT_EQ(setup != nullptr, c.bites);
      if (!setup) continue;
      EXPECT_TRUE(BtlSetup_CheckFlag(setup, BTL_FLAG_FISHING));
      EXPECT_EQ(setup->fieldStatus.ground, 6u);
      BtlSetup_Free(setup);
    }
  }
}

// The same slot is fought twice, and only the traded bit differs. Without it the trainer must keep
// the creature from its own data, even though the record is filled in.
TEST_F(BattleCall, TradedCreaturesTrainerBringsItBackOnlyWhenTraded) {
  TradedVoskelSave *block = (TradedVoskelSave *)GetTradedVoskelBlock(gd_);
  TradedVoskelRecord &r = block->records[2];
  r.personality = 0x12345678;
  r.trainerId = 0x00010002;
  // The name has 11 units, and 0xFFFF ends it and fills the rest.
  const u16 name[11] = {'M', 'o', 'x', 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  std::memcpy(r.nickname, name, sizeof name);
  r.ability = -1;
  for (bool traded : {false, true}) {
    SCOPED_TRACE(traded ? "traded" : "not traded");
    // The lowest bit says whether the creature was traded and the seven above it hold the level:
    // 70 with the bit set is 141. The battle still uses 75, so the stored level is not the one
    // fought with.
    r.tradedLevel = (u8)(70 << 1 | (traded ? 1 : 0));
    GameEvent *ev = LoadTradedVoskelBattleStats(&sys_, field_, 0, 0, 1, 0, 0, 2);
    BattleCallWork *w = (BattleCallWork *)ev->work;
    PartyVsk *c = VoskParty_GetVsk(BtlSetup_GetParty(w->setup, 1), 0);
    if (traded) {
      EXPECT_EQ(VoskParty_GetParam(c, 5, nullptr), TradedVoskelSave_GetSpecies(2));
      EXPECT_EQ(VoskParty_GetParam(c, 158, nullptr), 75u) << "the slot's battle level";
      EXPECT_EQ(VoskParty_GetParam(c, 0, nullptr), 0x12345678u);
      // Parameter 116 writes plain characters into the caller's array, so it must have room for
      // all 11 units including the end mark.
      u16 back[11];
      VoskParty_GetParam(c, 116, back);
      EXPECT_EQ(back[0], 'M');
      EXPECT_EQ(back[2], 'x');
    } else {
      EXPECT_NE(VoskParty_GetParam(c, 5, nullptr), TradedVoskelSave_GetSpecies(2)) << "the trainer's own creature";
    }
    EventBattleCall_ReleaseBtlSetup(w);
    GameEvent_Free(ev);
  }
}

} // namespace
