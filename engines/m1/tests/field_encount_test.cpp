// Wild encounters: the zone's table as archive 126 holds it, the rate check
// and slot draws on seeded draws, the lead's effects on the rate, the wild
// records' levels, species and repel, and steps in zone A's grass through
// the running game starting the battles their draws ask for; the forest's
// rate and resident draw, and the special-town zones' steps asking it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "creature_test.h"
#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/btl_setup.h"
#include "m1/enc_eff.h"
#include "m1/record.h"
#include "m1/player_save.h"
#include "m1/respawn.h"
#include "m1/event_battle.h"
#include "m1/event_data.h"
#include "m1/event_game_clear.h"
#include "m1/event_mapchange.h"
#include "m1/field_actor.h"
#include "m1/field_encount.h"
#include "m1/field_event_check.h"
#include "m1/field_seamless.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/key.h"
#include "m1/personal.h"
#include "m1/time_sig_save.h"
#include "m1/player_info.h"
#include "m1/main.h"
#include "m1/map_matrix.h"
#include "m1/vsk.h"
#include "m1/adventure_data.h"
#include "m1/ev_time.h"
#include "rtc/rtc.h"

using namespace QZ_NS;

namespace m1_field_encount_test {

// A wild battle call the game made: where the player stood, the first
// opponent and how many.
struct WildCall {
  s32 gx, gz;
  u32 kind, species, level, count;
  BOOL isStatic;
  u32 setupFlags, item, sex, hidden;
};
std::vector<WildCall> gWildCalls;
// When set, the random check starts from this generator state.
u64 gSeed = 0;
// The step checks the field asked for, in order.
std::vector<std::string> gAsked;

}  // namespace m1_field_encount_test

extern "C" GameEvent *__real__ZN3kmv26EventWildBattleCall_CreateEPNS_4GSYSEPNS_5FieldEPNS_8BtlSetupEij(GSYS *, Field *,
                                                                                                     BtlSetup *, int,
                                                                                                     u32);
extern "C" GameEvent *__wrap__ZN3kmv26EventWildBattleCall_CreateEPNS_4GSYSEPNS_5FieldEPNS_8BtlSetupEij(
    GSYS *gsys, Field *field, BtlSetup *setup, int isStatic, u32 kind) {
  FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
  VoskParty *wild = BtlSetup_GetParty(setup, BTL_CLIENT_OPPONENT);
  PartyVsk *first = VoskParty_GetVsk(wild, 0);
  m1_field_encount_test::gWildCalls.push_back({GetGPosX(a), GetGPosZ(a), kind, VoskParty_GetParam(first, 5, nullptr),
                                               VoskParty_GetParam(first, 158, nullptr),
                                               (u32)VoskParty_GetVskCount(wild), isStatic, setup->flags,
                                               VoskParty_GetParam(first, 6, nullptr), VoskParty_GetSex(first),
                                               VoskParty_GetParam(first, 113, nullptr)});
  return __real__ZN3kmv26EventWildBattleCall_CreateEPNS_4GSYSEPNS_5FieldEPNS_8BtlSetupEij(gsys, field, setup, isStatic,
                                                                                         kind);
}
extern "C" GameEvent *__real__ZN3kmv32EventWildBattleCall_CreateRandomEPvj(void *, u32);
extern "C" GameEvent *__wrap__ZN3kmv32EventWildBattleCall_CreateRandomEPvj(void *sys, u32 kind) {
  if (m1_field_encount_test::gSeed) sWork->lc.x = m1_field_encount_test::gSeed;
  m1_field_encount_test::gAsked.push_back("random");
  return __real__ZN3kmv32EventWildBattleCall_CreateRandomEPvj(sys, kind);
}
extern "C" GameEvent *__real__ZN3kmv32EventWildBattleCall_CreateForestEPvS0_(void *, void *);
extern "C" GameEvent *__wrap__ZN3kmv32EventWildBattleCall_CreateForestEPvS0_(void *sys, void *town) {
  if (m1_field_encount_test::gSeed) sWork->lc.x = m1_field_encount_test::gSeed;
  m1_field_encount_test::gAsked.push_back("forest");
  return __real__ZN3kmv32EventWildBattleCall_CreateForestEPvS0_(sys, town);
}

namespace m1_field_encount_test {
// The battle call's chain as the game ran it, while a case listens.
bool gChainOn = false, gProcsOn = false;
std::vector<std::string> gChain;
void Chain(const std::string &step) {
  if (gChainOn) gChain.push_back(step);
}
// Processes queued directly, while a case asks for them too.
void Proc(const std::string &step) {
  if (gProcsOn) Chain(step);
}
}  // namespace m1_field_encount_test

#define M1_CHAIN_WRAP(ret, mangled, params, args, step)                  \
  extern "C" ret __real_##mangled params;                                \
  extern "C" ret __wrap_##mangled params {                               \
    m1_field_encount_test::Chain(step);                                  \
    return __real_##mangled args;                                        \
  }
M1_CHAIN_WRAP(GameEvent *, _ZN3kmv25EventBattleBGMPlay_CreateEPNS_4GSYSEi, (GSYS * g, s32 bgm), (g, bgm),
              "music " + std::to_string(bgm))
M1_CHAIN_WRAP(void, _ZN3kmv17EncEff_StartEventEPNS_6EncEffEPNS_9GameEventEj, (EncEff * e, GameEvent *p, u32 i),
              (e, p, i), "effect " + std::to_string(i))
M1_CHAIN_WRAP(GameEvent *, _ZN3kmv21CreateFieldCloseEventEPNS_4GSYSEPv, (GSYS * g, void *f), (g, f), "close")
M1_CHAIN_WRAP(void, _ZN3kmv21GSYS_QueueProcAsEventEPNS_9GameEventEiPKNS_14PROC_FUNCTIONSEPv,
              (GameEvent * p, s32 ovl, const PROC_FUNCTIONS *fn, void *param), (p, ovl, fn, param),
              "overlay " + std::to_string(ovl))
M1_CHAIN_WRAP(GameEvent *, _ZN3kmv29EventFieldOpen_CreateHeadlessEPNS_4GSYSE, (GSYS * g), (g), "open")
M1_CHAIN_WRAP(GameEvent *, _ZN3kmv32CallFieldMapEntranceInTransitionEPNS_4GSYSEPvjjjjj,
              (GSYS * g, void *f, u32 a, u32 b, u32 c, u32 d, u32 e), (g, f, a, b, c, d, e), "entrance")
M1_CHAIN_WRAP(GameEvent *, _ZN3kmv22EventBattleLose_CreateEPNS_4GSYSE, (GSYS * g), (g), "lose")
M1_CHAIN_WRAP(void, _ZN3kmv21EventScriptCall_StartEPNS_9GameEventEjPvjt,
              (GameEvent * e, u32 script, void *actor, u32 param, HeapID heap), (e, script, actor, param, heap),
              "script " + std::to_string(script))
#define M1_PROC_WRAP(ret, mangled, params, args, step) \
  extern "C" ret __real_##mangled params;               \
  extern "C" ret __wrap_##mangled params {              \
    m1_field_encount_test::Proc(step);                  \
    return __real_##mangled args;                       \
  }
M1_PROC_WRAP(void, _ZN3kmv14GSYS_QueueProcEPNS_4GSYSEiPKNS_14PROC_FUNCTIONSEPv,
             (GSYS * g, s32 ovl, const PROC_FUNCTIONS *fn, void *param), (g, ovl, fn, param),
             "proc " + std::to_string(ovl))
M1_PROC_WRAP(GameEvent *, _ZN3kmv18Event3DDemo_CreateEPNS_4GSYSEPNS_9GameEventEjjj,
             (GSYS * g, GameEvent *p, u32 demo, u32 o, u32 r), (g, p, demo, o, r), "demo " + std::to_string(demo))
M1_PROC_WRAP(GameEvent *, _ZN3kmv31EventFieldCloseKeepSound_CreateEPNS_4GSYSEPv, (GSYS * g, void *f), (g, f),
             "close keeping the sound")
M1_PROC_WRAP(void, _ZN3kmv34FieldScript_CallPlayerPostHOFSetupEPNS_4GSYSEt, (GSYS * g, HeapID h), (g, h),
             "post hall of fame")
M1_PROC_WRAP(void, _ZN3kmv27GameBeacon_BroadcastFaintedEPKNS_10QJL_StrBufE, (const QJL_StrBuf *n), (n), "fainted")
M1_PROC_WRAP(void, _ZN3kmv25GameBeacon_BroadcastLowHPEPKNS_10QJL_StrBufE, (const QJL_StrBuf *n), (n), "low HP")
M1_PROC_WRAP(void, _ZN3kmv25GameBeacon_BroadcastLowPPEPKNS_10QJL_StrBufE, (const QJL_StrBuf *n), (n), "low PP")
M1_PROC_WRAP(void, _ZN3kmv35GameBeacon_BroadcastStatusConditionEPKNS_10QJL_StrBufE, (const QJL_StrBuf *n), (n),
             "status")
M1_PROC_WRAP(void, _ZN3kmv33GameBeacon_BroadcastWildBattleWinEj, (u32 sp), (sp), "wild win")
M1_PROC_WRAP(void, _ZN3kmv32GameBeacon_BroadcastBattleEscapeEj, (u32 sp), (sp), "escape")
#undef M1_PROC_WRAP
#undef M1_CHAIN_WRAP

namespace m1_field_encount_test {

// The percentile draws the generator gives from `seed`.
std::vector<u32> Draws(u64 seed, u32 n) {
  MATHRandContext32 c = {seed, 0x5D588B656C078965ull, 0x269EC3};
  std::vector<u32> d;
  for (u32 i = 0; i < n; i++) d.push_back(MATH_Rand32(&c, 65535) / 656);
  return d;
}

// A seed whose first n draws meet `want`.
u64 SeedFor(u32 n, const std::function<bool(const std::vector<u32> &)> &want) {
  for (u64 i = 1;; i++) {
    const u64 seed = i * 0x9E3779B97F4A7C15ull;
    if (want(Draws(seed, n))) return seed;
  }
}

// A draw the case leaves to chance.
constexpr u32 kAny = 1000;

// Pins the generator so that the next percentile draws are `d` in order
// (kAny: any draw).
void Pin(std::initializer_list<u32> d) {
  const std::vector<u32> want(d);
  sWork->lc.x = SeedFor((u32)want.size(), [&](const std::vector<u32> &got) {
    for (size_t i = 0; i < want.size(); i++)
      if (want[i] != kAny && got[i] != want[i]) return false;
    return true;
  });
}

// Twelve slots of one species and level range.
EncountTable AllSlots(u16 speciesForm, u8 min, u8 max) {
  EncountTable t{};
  for (EncountSlot *group : {t.land, t.landDouble, t.landPhenomenon})
    for (u32 i = 0; i < ENC_LAND_SLOTS; i++) group[i] = {speciesForm, min, max};
  for (EncountSlot *group : {t.surf, t.surfPhenomenon, t.fish, t.fishPhenomenon})
    for (u32 i = 0; i < ENC_WATER_SLOTS; i++) group[i] = {speciesForm, min, max};
  t.setting = ENC_LOADED;
  return t;
}

// A manager as the checks build it for the player's game, then the given
// type, flags, reference level and count.
EncountManager Manager(GameData *gd, u32 type, u16 flags, u8 reference = 0, u8 count = 1) {
  EncountManager m;
  CreateEncountManager(&m, gd, type, ENC_KIND_STEP, 0);
  m.flags = flags;
  m.firstAbleLevel = reference;
  m.wildCount = count;
  return m;
}

class EncountTableTest : public m1test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    InitZoneDataSystem(0);
  }
  void TearDown() override {
    FreeZoneDataSystem();
    CreatureTest::TearDown();
  }
};

// Zone A's member holds one record or one a season; any other length, and a
// zone that names no member, leave the table clear.
TEST_F(EncountTableTest, OnlyOneRecordOrFourSeasonsLoad) {
  std::vector<u8> record(ENC_TABLE_SIZE);
  for (u32 i = 0; i < ENC_TABLE_SIZE; i++) record[i] = (u8)(i & 0x7F);
  struct Case {
    const char *what;
    u32 records, zone, season;
    bool loaded;
    u8 rate0;  // the first rate read
  } cases[] = {
      {"one record", 1, m1kit::kZoneA, 2, true, 0},
      {"four, season 2", 4, m1kit::kZoneA, 2, true, 2},
      {"two", 2, m1kit::kZoneA, 0, false, 0},
      {"none", 0, m1kit::kZoneA, 0, false, 0},
      {"zone B names no member", 1, m1kit::kZoneB, 0, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    romfix::Bytes member;
    for (u32 r = 0; r < c.records; r++) {
      romfix::Bytes one(record.begin(), record.end());
      one[0] = (u8)r;
      member.insert(member.end(), one.begin(), one.end());
    }
    romfix::WriteFile(romfix::ArchivePath(EVENT_DATA_ARC_ENCOUNTERS), romfix::Varc({member}));
    QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(EVENT_DATA_ARC_ENCOUNTERS, 0);
    EncountTable t;
    std::memset(&t, 0xAA, sizeof t);
    EXPECT_EQ(EncData_Load(&t, arc, c.zone, c.season), (BOOL)c.loaded);
    EXPECT_EQ((t.setting & ENC_LOADED) != 0, c.loaded);
    EXPECT_EQ(t.rates[0], c.rate0);
    if (!c.loaded) {
      EXPECT_EQ(t.rates[1], 0) << "cleared";
    }
    QJL_ArcToolFree(arc);
  }
}

class WildEncount : public m1test::FieldRunTest {
 protected:
  void SetUp() override {
    FieldRunTest::SetUp();
    gWildCalls.clear();
    gSeed = 0;
  }
  void TearDown() override {
    gSeed = 0;
    FieldRunTest::TearDown();
  }
  // Runs `check` once on the continued field.
  static void OnField(const std::function<void(Field *)> &check) {
    RunMainFrames(m1test::SavedGame(), check, nullptr, nullptr, 1);
  }
};

// The step count replaces the rate on the first step after a battle and
// stops every encounter while it is 0; otherwise a draw at most the rate
// (clamped to 100) starts one. The slot draws follow their fixed chances.
TEST_F(WildEncount, TheRateCheckAndTheSlotDrawsFollowTheDraws) {
  OnField([](Field *field) {
    auto *sys = (EncSys *)Field_GetEncountSystem(field);
    ASSERT_NE(sys, nullptr);
    struct Rate {
      u32 steps, rate, draw;
      bool battle;
    } rates[] = {{0, 100, 0, false}, {1, 100, 1, true}, {1, 100, 2, false}, {2, 30, 30, true},
                 {2, 30, 31, false}, {2, 150, 99, true}, {ENC_STEPS_MAX, 0, 0, true}, {ENC_STEPS_MAX, 0, 1, false}};
    for (const Rate &r : rates) {
      EncountState state{};
      state.steps = r.steps;
      Pin({r.draw});
      EXPECT_EQ(EncSys_CheckRNGEncounter(sys, &state, r.rate), (BOOL)r.battle)
          << r.steps << " steps, rate " << r.rate << ", draw " << r.draw;
    }
    struct Slot {
      u32 (*draw)(u32);
      const char *name;
      u32 d, slot;
    } slots[] = {{EncountMakeRnd12, "12", 19, 0},  {EncountMakeRnd12, "12", 20, 1},   {EncountMakeRnd12, "12", 40, 2},
                 {EncountMakeRnd12, "12", 84, 6},  {EncountMakeRnd12, "12", 89, 7},  {EncountMakeRnd12, "12", 97, 9},   {EncountMakeRnd12, "12", 98, 10},
                 {EncountMakeRnd12, "12", 99, 11}, {EncountMakeRnd5T1, "5T1", 59, 0}, {EncountMakeRnd5T1, "5T1", 89, 1},
                 {EncountMakeRnd5T1, "5T1", 94, 2}, {EncountMakeRnd5T1, "5T1", 98, 3}, {EncountMakeRnd5T1, "5T1", 99, 4},
                 {EncountMakeRnd5T2, "5T2", 39, 0}, {EncountMakeRnd5T2, "5T2", 79, 1}, {EncountMakeRnd5T2, "5T2", 94, 2},
                 {EncountMakeRnd5T2, "5T2", 98, 3}, {EncountMakeRnd5T2, "5T2", 99, 4}, {EncountMakeRndFull, "full", 99, 4}};
    for (const Slot &s : slots) {
      Pin({s.d});
      EXPECT_EQ(s.draw(5), s.slot) << s.name << " on draw " << s.d;
    }
  });
}

// The lead's ability doubles or halves the rate, its item makes two thirds
// of the base rate in place of either, fishing doubles only for its own
// abilities and ignores the rest.
TEST_F(WildEncount, TheLeadsAbilityAndItemChangeTheRate) {
  OnField([](Field *field) {
    GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
    struct Case {
      u16 flags, item;
      u32 base, want;
    } cases[] = {{ENC_MGR_RATE_DOUBLED, 224, 30, 20},
                 {ENC_MGR_RATE_DOUBLED, 0, 30, 60},
                 {ENC_MGR_RATE_DOUBLED, 0, 70, 100},
                 {ENC_MGR_RATE_HALVED, 0, 31, 15},
                 {ENC_MGR_RATE_HALVED, 320, 30, 20},
                 {ENC_MGR_FISHING | ENC_MGR_FISH_RATE_DOUBLED, 0, 60, 100},
                 {ENC_MGR_FISHING | ENC_MGR_RATE_DOUBLED, 224, 30, 30},
                 {0, 0, 150, 100}};
    for (const Case &c : cases) {
      EncountManager m = Manager(gd, ENC_TYPE_LAND, c.flags);
      m.leadItem = c.item;
      EXPECT_EQ(FieldEncount_CalcEncountRate(&m, gd, c.base), c.want) << std::hex << c.flags << std::dec << " item "
                                                                      << c.item << " base " << c.base;
    }
  });
}

// A slot's level is its minimum plus a draw within its range (a range that
// runs backwards gives the minimum), clamped to 1-100; a species of 0 or
// past 649 makes nothing; the repel keeps lower levels away unless fishing
// or forced, the weak-repel ability keeps five or more below away even when
// fishing; a random form on a species of one form is form 0.
TEST_F(WildEncount, WildRecordsTakeTheirSlotsLevelsAndTheRepel) {
  OnField([](Field *field) {
    GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
    struct Case {
      const char *what;
      u16 speciesForm;
      u8 min, max;
      u32 type;
      u16 flags;
      u8 reference;
      u32 survived, level;
    } cases[] = {
        {"min 10 max 5", 5, 10, 5, ENC_TYPE_LAND, 0, 0, 1, 10},
        {"level 0", 5, 0, 0, ENC_TYPE_LAND, 0, 0, 1, 1},
        {"level 200", 5, 200, 250, ENC_TYPE_LAND, 0, 0, 1, 100},
        {"species 0", 0, 5, 5, ENC_TYPE_LAND, 0, 0, 0, 0},
        {"species 650", 650, 5, 5, ENC_TYPE_LAND, 0, 0, 0, 0},
        {"species 649", 649, 5, 5, ENC_TYPE_LAND, 0, 0, 1, 5},
        {"repelled", 5, 10, 10, ENC_TYPE_LAND, ENC_MGR_REPEL, 20, 0, 0},
        {"repel, level equal", 5, 20, 20, ENC_TYPE_LAND, ENC_MGR_REPEL, 20, 1, 20},
        {"repel, fishing", 5, 10, 10, ENC_TYPE_FISH, ENC_MGR_REPEL | ENC_MGR_FISHING, 20, 1, 10},
        {"repel, forced", 5, 10, 10, ENC_TYPE_LAND, ENC_MGR_REPEL | ENC_MGR_FORCED, 20, 1, 10},
        {"weak, fishing", 5, 10, 10, ENC_TYPE_FISH, ENC_MGR_WEAK_REPELLED | ENC_MGR_FISHING, 15, 0, 0},
        {"weak, four below", 5, 11, 11, ENC_TYPE_LAND, ENC_MGR_WEAK_REPELLED, 15, 1, 11},
        {"random form", 5 | 31 << 11, 7, 7, ENC_TYPE_SURF, 0, 0, 1, 7},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      const EncountTable t = AllSlots(c.speciesForm, c.min, c.max);
      EncountManager m = Manager(gd, c.type, c.flags, c.reference);
      WildVskParam wild[2];
      ASSERT_EQ(FieldEncount_GenWilds(&t, &m, m1kit::kZoneA, wild), c.survived);
      if (!c.survived) continue;
      EXPECT_EQ(wild[0].species, c.speciesForm & 0x7FF);
      EXPECT_EQ(wild[0].level, c.level);
      const u32 forms = QVL_PersonalGetParamSingle(wild[0].species, 0, PERSONAL_FORM_COUNT);
      EXPECT_LT(wild[0].form, std::max(forms, 1u));
    }
  });
}

// Both creatures of a double come from the same slots and only those not
// repelled stay; the higher-levels ability lifts a rolled level by five when
// a slot of the species reaches that high and some slot has a range, else
// to the species' highest level.
TEST_F(WildEncount, DoublesKeepTheUnrepelledAndHigherLevelsLiftTheRoll) {
  OnField([](Field *field) {
    GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
    EncountTable t = AllSlots(6, 10, 10);
    for (u32 i = 0; i < 6; i++) t.land[i] = {5, 30, 30};
    EncountManager m = Manager(gd, ENC_TYPE_LAND, ENC_MGR_REPEL, 20, 2);
    WildVskParam wild[2];
    Pin({0, kAny, 90, kAny});  // slot 0 (level 30), then slot 8 (level 10, repelled)
    ASSERT_EQ(FieldEncount_GenWilds(&t, &m, m1kit::kZoneA, wild), 1u);
    EXPECT_EQ(wild[0].species, 5);
    EXPECT_EQ(wild[1].species, 0);
    Pin({0, kAny, 0, kAny});
    EXPECT_EQ(FieldEncount_GenWilds(&t, &m, m1kit::kZoneA, wild), 2u);

    struct High {
      u8 min0, max0;
      u32 want;
    } highs[] = {{10, 12, 16}, {11, 11, 20}};
    for (const High &h : highs) {
      EncountTable s = AllSlots(6, 1, 1);
      s.land[0] = {5, h.min0, h.max0};
      s.land[1] = {5, 20, 20};
      EncountManager hm = Manager(gd, ENC_TYPE_LAND, ENC_MGR_HIGHER_LEVELS);
      Pin({0, (u32)(11 - h.min0)});  // slot 0, level 11
      ASSERT_EQ(FieldEncount_GenWilds(&s, &hm, m1kit::kZoneA, wild), 1u);
      EXPECT_EQ(wild[0].level, h.want) << (u32)h.min0 << "-" << (u32)h.max0;
    }
  });
}

// Two steps south from two tiles above zone A's grass: the plain step
// starts nothing, the grass step (the second since the game began, so the
// table's rate of 100 holds) starts a single wild battle whose slot and
// level come from the draws; the next grass step is the first after that
// battle and starts one only on draws 0 and 1; the step off the grass none.
TEST_F(WildEncount, GrassStepsStartBattlesByTheRateAndTheSlotDraws) {
  struct Case {
    u32 slotDraw, rateDraw;
    bool again;
  } cases[] = {{98, 2, false}, {99, 1, true}, {10, 50, false}};
  const u8 chances[12] = {20, 20, 10, 10, 10, 10, 5, 5, 4, 4, 1, 1};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.slotDraw);
    gWildCalls.clear();
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    romfix::Bytes &player = save[28];
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 4, (m1kit::kZoneAGrassX << 16) + 0x8000);
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 12, ((m1kit::kZoneAGrassZ - 2) << 16) + 0x8000);
    m1test::SavePut16(player, m1test::kSavedPlayerMirror + 24, 0x8000);
    u32 levelDraw = 0;
    gSeed = SeedFor(3, [&](const std::vector<u32> &d) {
      levelDraw = d[2];
      return d[0] == c.rateDraw && d[1] == c.slotDraw;
    });
    s32 gz = 0;
    RunMainFrames(
        save, [](Field *) {}, nullptr,
        // The battle closes the field within a frame: the position is read
        // from the field that is up after it.
        [&](Field *, int) {
          auto *now = (Field *)GSYS_GetField(PortTest_EntryGameSystem);
          if (now && Field_GetPlayer(now)) gz = GetGPosZ(FieldPlayer_GetActor(Field_GetPlayer(now)));
        },
        120,
        [&](int) { return gz < (s32)m1kit::kZoneAGrassZ + 2 ? (u32)PAD_KEY_DOWN : 0u; });
    RestoreMachine();
    EXPECT_EQ(gz, (s32)m1kit::kZoneAGrassZ + 2) << "walked off the grass";
    u32 slot = 0;
    for (u32 sum = chances[0]; c.slotDraw >= sum;) sum += chances[++slot];
    ASSERT_EQ(gWildCalls.size(), c.again ? 2u : 1u);
    const WildCall &w = gWildCalls[0];
    EXPECT_EQ(w.gx, (s32)m1kit::kZoneAGrassX);
    EXPECT_EQ(w.gz, (s32)m1kit::kZoneAGrassZ);
    EXPECT_EQ(w.kind, (u32)ENC_KIND_STEP);
    EXPECT_FALSE(w.isStatic);
    EXPECT_EQ(w.count, 1u);
    EXPECT_EQ(w.species, m1kit::kZoneAGrassSpecies + slot);
    EXPECT_EQ(w.level, 3 + slot + levelDraw % 3);
    if (c.again) {
      EXPECT_EQ(gWildCalls[1].gz, (s32)m1kit::kZoneAGrassZ + 1);
    }
  }
}


// A grass step's battle runs the whole call: its music and effect (the
// kit's grass is no tall grass: cut-in 3), the field closed, the battle
// and its return process, the field opened and entered again. The battle's
// outcome lands in the game data and record 5 counts the battle. A lost one
// hands over to the loss: its message, the blackout to the return location
// and its script (2001, or 3 at the league's centre), the field opened there.
TEST_F(WildEncount, AGrassBattleRunsItsChainAndLeavesItsOutcome) {
  struct Case {
    u32 outcome;
    bool league;  // the return location is the league's creature centre
    std::vector<std::string> chain;
  } cases[] = {
      {1, false, {"music 1128", "effect 3", "close", "overlay 93", "overlay 92", "open", "entrance"}},
      {0, false, {"music 1128", "effect 3", "close", "overlay 93", "overlay 92", "lose", "overlay -1", "script 2001"}},
      {0, true, {"music 1128", "effect 3", "close", "overlay 93", "overlay 92", "lose", "overlay -1", "script 3"}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.outcome << (c.league ? " at the league" : ""));
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    romfix::Bytes &player = save[28];
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 4, (m1kit::kZoneAGrassX << 16) + 0x8000);
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 12, ((m1kit::kZoneAGrassZ - 1) << 16) + 0x8000);
    m1test::SavePut16(player, m1test::kSavedPlayerMirror + 24, 0x8000);
    gSeed = SeedFor(3, [](const std::vector<u32> &d) { return d[0] == 0; });
    PortBattle_outcome = c.outcome;
    gChain.clear();
    u32 before = 0, after = 0, last = 99;
    bool started = false, back = false;
    s32 gz = 0, gx = 0;
    u32 zone = 0;
    ZoneSpawnInfo respawn{};
    RunMainFrames(
        save,
        [&](Field *field) {
          GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
          before = RecordGet(GameData_GetRecords(gd), 5);
          if (c.league) SetCurrentTeleportOrDeathZone(gd, (u16)GetLeagueVoskCenReturnLocationIdx());
          gChainOn = true;
        },
        nullptr,
        [&](Field *, int) {
          auto *now = (Field *)GSYS_GetField(PortTest_EntryGameSystem);
          if (!gChain.empty()) started = true;
          if (!now || !Field_GetPlayer(now)) return;
          GameData *gd = GSYS_GetGameData(PortTest_EntryGameSystem);
          gz = GetGPosZ(FieldPlayer_GetActor(Field_GetPlayer(now)));
          gx = GetGPosX(FieldPlayer_GetActor(Field_GetPlayer(now)));
          zone = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
          if (started && !GSYS_GetNowEvent(PortTest_EntryGameSystem)) {
            SetupTeleportZoneChange(GetReturnLocationIdx(gd), &respawn);
            back = true;
            after = RecordGet(GameData_GetRecords(gd), 5);
            last = GameData_GetLastBtlResult(gd);
          }
        },
        60, [&](int n) { return !started && n < 4 ? (u32)PAD_KEY_DOWN : 0u; });
    gChainOn = false;
    std::vector<std::string> seen = gChain;
    RestoreMachine();
    EXPECT_EQ(seen, c.chain);
    EXPECT_TRUE(back) << "the field came back";
    EXPECT_EQ(last, c.outcome);
    EXPECT_EQ(after, before + 1);
    if (c.outcome) {
      EXPECT_EQ(gz, (s32)m1kit::kZoneAGrassZ);
    } else {
      s32 at[3];
      std::memcpy(at, respawn.position, sizeof at);
      EXPECT_EQ(zone, respawn.zone);
      EXPECT_EQ(gx, at[0] >> 16);
      EXPECT_EQ(gz, at[2] >> 16);
    }
  }
}


// Battles a script starts, run on the continued field. A trainer battle
// that may not be lost comes back to the field after a lost outcome, and
// leaves the entrance to its caller; the subway's battle plays the
// facility effect, enters the field itself and leaves its set-up alive; a
// lost static wild battle ends with the field closed: no loss, the script
// that started it decides. The capture demo is never lost: it plays effect
// 0 with the music of the tile under the player and comes back.
TEST_F(WildEncount, ScriptBattlesReturnAsTheirCallersAsk) {
  enum Kind { TRAINER_NO_LOSE, SUBWAY, STATIC_LOST, CAPTURE_DEMO };
  struct Case {
    Kind kind;
    std::vector<std::string> chain;
  } cases[] = {
      {TRAINER_NO_LOSE, {"music 1103", "effect 10", "close", "overlay 93", "overlay 92", "open"}},
      {SUBWAY, {"music 1128", "effect 9", "close", "overlay 93", "overlay 92", "open", "entrance"}},
      {STATIC_LOST, {"music 1128", "effect 3", "close", "overlay 93", "overlay 92"}},
      {CAPTURE_DEMO, {"music 1128", "effect 0", "close", "overlay 93", "overlay 92", "open"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    PortBattle_outcome = BTL_OUTCOME_LOST;
    gChain.clear();
    BtlSetup *subway = nullptr;
    u16 subwayMusic = 0;
    u32 heapBlocks = 0;
    bool back = false;
    try {
      RunMainFrames(
          m1test::SavedGame(),
          [&](Field *field) {
            GSYS *gsys = Field_GetGameSystem(field);
            gChainOn = true;
            GameEvent *battle = nullptr;
            if (c.kind == TRAINER_NO_LOSE) {
              battle = EventTrainerBattleCall_Create(gsys, field, BTL_RULE_SINGLE, 0, 1, 0, TRAINER_CALL_NO_LOSE);
            } else if (c.kind == SUBWAY) {
              subway = BtlSetup_Create(GAMESYS_EVENT_HEAP);
              BtlSetup_SetTrainerLocal((EncSys *)Field_GetEncountSystem(field), subway, BTL_RULE_SINGLE, 0, 2, 0,
                                       GAMESYS_EVENT_HEAP);
              subwayMusic = subway->battleBgm;
              battle = EventBSubwayBattleCall_Create(gsys, field, subway);
            } else if (c.kind == STATIC_LOST) {
              battle = EventWildBattleCall_CreateStatic(Field_GetEncountSystem(field), 1, 5, 0);
            } else {
              battle = EventCaptureDemo_Create(gsys, field, GAMESYS_EVENT_HEAP);
            }
            GSYS_SetNowEvent(gsys, battle);
          },
          nullptr,
          [&](Field *, int n) {
            if (n > 0 && !GSYS_GetNowEvent(PortTest_EntryGameSystem)) back = true;
            if (back && subway && !heapBlocks) heapBlocks = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
          },
          60);
    } catch (const qztest::Terminated &) {
      // With no field and no event left the game system ends.
    }
    gChainOn = false;
    std::vector<std::string> seen = gChain;
    if (c.kind == SUBWAY) {
      EXPECT_EQ(subwayMusic, 1128);
      ASSERT_TRUE(back);
      BtlSetup_Free(subway);
      EXPECT_LT(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), heapBlocks) << "the set-up was still there";
    }
    RestoreMachine();
    EXPECT_EQ(seen, c.chain);
    EXPECT_EQ(back, c.kind != STATIC_LOST);
  }
  PortBattle_outcome = BTL_OUTCOME_WON;
}


// The game clear a script starts on the continued field: mode 1 closes the
// field keeping the music and runs the hall of fame (the queued process
// waited for), the save and the staff roll; any other mode runs the staff
// roll, then Morvane's 3D demo 7 (its process in overlay 203) between two
// pauses of a little over 60 frames, then the save; both end on the closing screen, the hub off, and
// the hall-of-fame time is set in mode 1 only.
TEST_F(WildEncount, TheGameClearRunsItsStepsByMode) {
  struct Case {
    s32 mode;
    std::vector<std::string> steps;
    u32 minutes;
  } cases[] = {
      {1, {"close keeping the sound", "proc 180", "post hall of fame", "overlay 205", "proc 205", "proc 181",
           "overlay 182", "proc 182"}, 1440},
      {0, {"close keeping the sound", "proc 181", "demo 7", "proc 203", "post hall of fame", "overlay 205",
           "proc 205", "overlay 182", "proc 182"}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    gChain.clear();
    u32 minutes = 99, demoAt = 0, saveAt = 0, start = 0;
    BOOL hub = TRUE;
    GSYS *gsys = nullptr;
    try {
      RunMainFrames(
          m1test::SavedGame(),
          [&](Field *field) {
            gsys = Field_GetGameSystem(field);
            gChainOn = gProcsOn = true;
            start = OS_GetVBlankCount();
            GSYS_SetNowEvent(gsys, EventGameClear_Create(gsys, c.mode));
          },
          nullptr, nullptr, 1);
      for (int tick = 0; tick < 1200 && gChain.size() < c.steps.size(); tick++) {
        const size_t before = gChain.size();
        QJLAppMainLoopPass();
        for (size_t i = before; i < gChain.size(); i++) {
          if (gChain[i] == "proc 203") demoAt = OS_GetVBlankCount();
          if (gChain[i] == "overlay 205") saveAt = OS_GetVBlankCount();
        }
      }
      GameData *gd = GSYS_GetGameData(gsys);
      minutes = TrainerCard_GetHallOfFameMinutes(getTrainerGameInfoAddress(GameData_GetSaveControl(gd)));
      hub = GSYS_IsHaloxOn(gsys);
    } catch (const qztest::Terminated &) {
    }
    gChainOn = gProcsOn = false;
    std::vector<std::string> seen = gChain;
    RestoreMachine();
    EXPECT_EQ(seen, c.steps);
    EXPECT_EQ(minutes, c.minutes);
    EXPECT_FALSE(hub);
    if (c.mode != 1) {
      // From the demo's end through the second pause to the save: 61
      // frames and the steps between.
      EXPECT_GE(saveAt - demoAt, 61u) << "start " << start;
      EXPECT_LT(saveAt - demoAt, 70u);
    }
  }
}


// The result's beacons: the lead (the first creature that is no egg) tells
// how it came out unless the battle was lost or drawn, then a wild win or
// an escape.
TEST_F(WildEncount, ABattlesResultSendsTheLeadsStateButNotOnADraw) {
  OnField([](Field *field) {
    GSYS *gsys = Field_GetGameSystem(field);
    auto *party = (VoskParty *)GameData_GetParty(GSYS_GetGameData(gsys));
    // The kit's party is empty: an egg, then a fainted lead.
    for (u32 egg : {1u, 0u}) {
      PartyVsk *c = VoskParty_NewVsk(1, 5, VSK_TID_RANDOM, VSK_IVS_RANDOM, VSK_PID_RANDOM, GAMESYS_EVENT_HEAP);
      VoskParty_SetParam(c, 76, egg);
      VoskParty_SetParam(c, 160, egg ? 10 : 0);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
    }
    struct Case {
      u32 outcome;
      std::vector<std::string> beacons;
    } cases[] = {{BTL_OUTCOME_WON, {"fainted", "wild win"}}, {BTL_OUTCOME_DRAW, {}}, {BTL_OUTCOME_LOST, {}},
                 {BTL_OUTCOME_ESCAPED, {"fainted", "escape"}}, {BTL_OUTCOME_FLED, {"fainted"}}};
    for (const Case &c : cases) {
      BtlSetup *setup = BtlSetup_Create(GAMESYS_EVENT_HEAP);
      setup->competitor = BTL_COMPETITOR_WILD;
      setup->result = c.outcome;
      EventBattleCall w{};
      EventBattleCall_Setup(&w, gsys, setup);
      gChain.clear();
      gChainOn = gProcsOn = true;
      EventBattleCall_BroadcastBattleResult(&w);
      gChainOn = gProcsOn = false;
      EXPECT_EQ(gChain, c.beacons) << "outcome " << c.outcome;
      BtlSetup_Free(setup);
    }
  });
}


// A trainer battle against the creature the player once traded away: its
// first creature takes the record's battle level, trainer id, personality
// and nickname, and keeps its own species; without a record it stays as
// the trainer's file has it.
TEST_F(WildEncount, ATradedCreatureBattleRebuildsTheFirstOpponent) {
  OnField([](Field *field) {
    GSYS *gsys = Field_GetGameSystem(field);
    auto *traded = (TradedVoskel *)GetTradedVoskelBlock(GSYS_GetGameData(gsys));
    PartyVsk *given = VoskParty_NewVsk(4, 50, 0x12345678, VSK_IVS_RANDOM, 0x0BADCAFE, GAMESYS_EVENT_HEAP);
    SetTradedVoskelData(traded, 0, given);
    QJL_HeapFree(given);
    struct Case {
      u32 slot;
      u32 level, pid;
    } cases[] = {{0, TradedVoskelSave_GetBattleLevel(traded, 0), 0x0BADCAFE}, {2, 10, 0}};
    for (const Case &c : cases) {
      SCOPED_TRACE(c.slot);
      GameEvent *event = LoadTradedVoskelBattleStats(gsys, field, BTL_RULE_SINGLE, 0, 1, 0, 0, c.slot);
      auto *w = (EventBattleCall *)GameEvent_GetData(event);
      PartyVsk *first = VoskParty_GetVsk(BtlSetup_GetParty(w->setup, BTL_CLIENT_OPPONENT), 0);
      EXPECT_EQ(VoskParty_GetParam(first, 5, nullptr), 1u) << "the trainer's species";
      EXPECT_EQ(VoskParty_GetParam(first, 158, nullptr), c.level);
      if (c.pid) {
        EXPECT_EQ(VoskParty_GetParam(first, 0, nullptr), c.pid);
        u16 name[11];
        VoskParty_GetParam(first, 116, name);
        EXPECT_EQ(std::memcmp(name, TradedVoskelSave_GetNickname(traded, 0), sizeof name), 0);
      }
      BtlSetup_Free(w->setup);
      GameEvent_Free(event);
    }
  });
}

}  // namespace m1_field_encount_test

namespace m1_field_encount_test {

class Phenomena : public WildEncount {
 protected:
  // The kit's saved game with the first badge, the player on (x, z) of
  // zone A facing south.
  static std::vector<romfix::Bytes> SavedWithBadge(u32 x, u32 z) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    m1test::SavePut32(save[52], 4, 1);
    romfix::Bytes &player = save[28];
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 4, (x << 16) + 0x8000);
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 12, (z << 16) + 0x8000);
    m1test::SavePut16(player, m1test::kSavedPlayerMirror + 24, 0x8000);
    return save;
  }
  // Pins the generator so that its next QJL_RandomLCAlt (1000) draw is d.
  static void PinThousandth(u32 d) {
    for (u64 i = 1;; i++) {
      MATHRandContext32 c = sWork->lc;
      c.x = i * 0x9E3779B97F4A7C15ull;
      const u64 seed = c.x;
      if ((u32)((1000ull * MATH_Rand32(&c, 0)) >> 32) == d) {
        sWork->lc.x = seed;
        return;
      }
    }
  }
};

// On its spot a flying shadow gives a battle below draw 200 and an item
// from 200, a dust cloud below 400 and from 400, other kinds always a
// battle, from the phenomenon slots. A battle marks the spot used and keeps
// it; an item clears it.
TEST_F(Phenomena, TheSpotsEventGoesByItsKindAndDraw) {
  OnField([](Field *field) {
    auto *sys = (EncSys *)Field_GetEncountSystem(field);
    auto *state = (EncountState *)GameData_GetEncountState(sys->gameData);
    FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
    struct Case {
      u8 kind;
      u32 d;
      bool battle;
    } cases[] = {{7, 199, true}, {7, 200, false}, {4, 399, true}, {4, 400, false}, {0, 999, true}, {3, 0, true}};
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << (u32)c.kind << " draw " << c.d);
      gWildCalls.clear();
      state->spot = {(u16)Field_GetPlayerStateZoneID(field), (s16)GetGPosX(a), (s16)FldAct_GetGPosY(a),
                     (s16)GetGPosZ(a), 0, c.kind, 1};
      ((EffectEncountState *)sys->effect)->item = 0;
      PinThousandth(c.d);
      EXPECT_NE(CreateRandomPhenomenonEvent(sys), nullptr);
      ASSERT_EQ(gWildCalls.size(), c.battle ? 1u : 0u);
      if (c.battle) {
        EXPECT_EQ(gWildCalls[0].kind, (u32)ENC_KIND_PHENOMENON);
        EXPECT_GE(gWildCalls[0].species, m1kit::kZoneAPhenomenonSpecies);
        EXPECT_EQ(gWildCalls[0].level, 10u);
        EXPECT_EQ(state->spot.state, 0x41) << "kept, used";
      } else {
        const u32 item = EffectEncount_GetItemId(sys);
        EXPECT_TRUE(c.kind == 7 ? item >= 565 && item <= 571 : (item >= 548 && item <= 564) || item == 229 ||
                                                                    (item >= 80 && item < 90))
            << item;
        EXPECT_EQ(state->spot.state, 0) << "cleared";
      }
    }
    EncountSystem_CancelPhenomenon(sys);
    PinThousandth(900);
    EXPECT_EQ(GetRandomWingItemID(), 571u);
    PinThousandth(950);
    EXPECT_EQ(EffectEncount_GenDustCloudItem(), 229u);
  });
}

// With the first badge, walking south down zone A's shadow column: after
// the interval's two steps the tile ahead becomes a flying-shadow spot;
// the step onto it starts its event there, a phenomenon battle or an item,
// and no ordinary encounter ever starts on the column. Without the badge
// no spot appears.
TEST_F(Phenomena, AShadowSpotAppearsAheadAndItsEventStarts) {
  const s32 x = m1kit::kZoneAShadowX, z0 = m1kit::kZoneAShadowZ;
  for (bool badge : {true, false}) {
    SCOPED_TRACE(badge ? "badge" : "no badge");
    gWildCalls.clear();
    std::vector<romfix::Bytes> save = SavedWithBadge(x, z0);
    if (!badge) m1test::SavePut32(save[52], 4, 0);
    s32 gz = 0, spotZ = -1, spotAt = -1;
    u32 item = 0;
    bool cleared = false;
    RunMainFrames(
        save, [](Field *) {}, nullptr,
        [&](Field *field, int) {
          // The battle's field close frees the player first.
          if (!Field_GetPlayer(field)) return;
          gz = GetGPosZ(FieldPlayer_GetActor(Field_GetPlayer(field)));
          auto *sys = (EncSys *)Field_GetEncountSystem(field);
          const PhenomenonSpot &s = ((EncountState *)GameData_GetEncountState(sys->gameData))->spot;
          if (s.state && spotZ < 0) {
            spotZ = s.gz, spotAt = gz;
            EXPECT_EQ(s.gx, x);
            EXPECT_EQ(s.kind, 7);
          }
          if (spotZ >= 0 && !s.state) cleared = true;
          item = EffectEncount_GetItemId(sys);
        },
        160, [&](int) { return gz < z0 + 5 ? (u32)PAD_KEY_DOWN : 0u; });
    RestoreMachine();
    EXPECT_EQ(gz, z0 + 5);
    if (!badge) {
      EXPECT_EQ(spotZ, -1);
      EXPECT_TRUE(gWildCalls.empty());
      continue;
    }
    ASSERT_EQ(spotZ, z0 + 3) << "ahead after two steps";
    EXPECT_LE(spotAt, z0 + 3) << "placed before the player reached it";
    if (gWildCalls.empty()) {
      EXPECT_TRUE(item >= 565 && item <= 571) << item;
      EXPECT_TRUE(cleared);
    } else {
      ASSERT_EQ(gWildCalls.size(), 1u);
      EXPECT_EQ(gWildCalls[0].kind, (u32)ENC_KIND_PHENOMENON);
      EXPECT_EQ(gWildCalls[0].gz, z0 + 3);
      EXPECT_EQ(gWildCalls[0].gx, x);
    }
  }
}

}  // namespace m1_field_encount_test

namespace m1_field_encount_test {

// A trainer battle's set-up by rule: single (against two when a second
// trainer is given), double (a tag battle when a partner is given), triple
// and rotation; a rule past those leaves the set-up reset.
TEST_F(WildEncount, TrainerSetUpsFollowTheirRule) {
  OnField([](Field *field) {
    auto *sys = (EncSys *)Field_GetEncountSystem(field);
    struct Case {
      u32 rule, partner, trainer2;
      u32 competitor, wantRule, multi;
    } cases[] = {{0, 0, 0, BTL_COMPETITOR_TRAINER, BTL_RULE_SINGLE, 0},
                 {0, 0, 1, BTL_COMPETITOR_TRAINER, BTL_RULE_DOUBLE, BTL_MULTI_VS_TWO},
                 {1, 0, 0, BTL_COMPETITOR_TRAINER, BTL_RULE_DOUBLE, 0},
                 {1, 1, 1, BTL_COMPETITOR_TRAINER, BTL_RULE_DOUBLE, BTL_MULTI_PARTNER},
                 {2, 0, 0, BTL_COMPETITOR_TRAINER, BTL_RULE_TRIPLE, 0},
                 {3, 0, 0, BTL_COMPETITOR_TRAINER, BTL_RULE_ROTATION, 0},
                 {4, 0, 0, BTL_COMPETITOR_WILD, BTL_RULE_SINGLE, 0}};
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "rule " << c.rule << " partner " << c.partner << " second " << c.trainer2);
      BtlSetup *setup = BtlSetup_Create(0);
      setup->rule = 9;
      BtlSetup_SetTrainerLocal(sys, setup, c.rule, c.partner, 1, c.trainer2, 0);
      EXPECT_EQ(setup->competitor, c.competitor);
      EXPECT_EQ(setup->rule, c.wantRule);
      EXPECT_EQ(setup->multiMode, c.multi);
      EXPECT_EQ(setup->field.zone, c.rule < 4 ? Field_GetPlayerStateZoneID(field) : 0) << "the field's status";
      BtlSetup_Free(setup);
    }
  });
}

}  // namespace m1_field_encount_test

namespace m1_field_encount_test {

// A search over the whole block (setting 2) with more spot tiles than the
// list holds keeps the first 121 and places one of them.
TEST_F(Phenomena, ASearchStopsAtItsListsEnd) {
  RunMainFrames(
      SavedWithBadge(8, 8),
      [](Field *field) {
        auto *sys = (EncSys *)Field_GetEncountSystem(field);
        auto *state = (EncountState *)GameData_GetEncountState(sys->gameData);
        auto *w = (EffectEncountState *)sys->effect;
        sys->table->setting = (u8)(ENC_LOADED | 2);
        EffectEncount_ReloadSetting(field);
        state->phenomenonSteps = 1000;
        PinThousandth(0);
        UpdatePhenomenon(sys);
        EXPECT_EQ(w->count, (u16)PHENOMENON_CANDIDATES);
        EXPECT_EQ(state->spot.state, 1) << "placed";
        EXPECT_EQ(state->spot.kind, 7);
        EXPECT_LT(state->spot.gz, 5);
        EncountSystem_CancelPhenomenon(sys);
      },
      nullptr, nullptr, 1);
}

}  // namespace m1_field_encount_test

namespace m1_field_encount_test {

// The static call's flags: set-up flags 4 (or else 128) and 512, no held
// item, the hidden ability, a gender range (the first before the second).
TEST_F(WildEncount, AStaticBattleTakesItsFlags) {
  OnField([](Field *field) {
    auto *sys = (EncSys *)Field_GetEncountSystem(field);
    u16 species = 1;
    while (species < 600 && (QVL_PersonalGetParamSingle(species, 0, PERSONAL_SEX_RATIO) % 254 == 0 ||
                             QVL_PersonalGetParamSingle(species, 0, PERSONAL_SEX_RATIO) == 255))
      species++;
    ASSERT_LT(species, 600) << "a species of both genders";
    struct Case {
      u32 flags, setupFlags;
      s32 sex;  // -1 any
      bool noItem, hidden;
    } cases[] = {{0x01, 4, -1, false, false}, {0x80, 128, -1, false, false}, {0x81, 4, -1, false, false},
                 {0x100, 512, -1, false, false}, {0x04, 0, -1, true, false}, {0x08, 0, -1, false, true},
                 {0x20, 0, 0, false, false}, {0x40, 0, 1, false, false}, {0x60, 0, 0, false, false}};
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << std::hex << "flags 0x" << c.flags);
      for (int round = 0; round < 8; round++) {
        gWildCalls.clear();
        GameEvent *call = EventWildBattleCall_CreateStatic(sys, species, 20, c.flags);
        ASSERT_NE(call, nullptr);
        // Never run: its set-up and the event are let go here.
        BtlSetup_Free(((EventWildBattleCall *)GameEvent_GetData(call))->setup);
        GameEvent_Free(call);
        ASSERT_EQ(gWildCalls.size(), 1u);
        const WildCall &w = gWildCalls[0];
        EXPECT_TRUE(w.isStatic);
        EXPECT_EQ(w.species, species);
        EXPECT_EQ(w.level, 20u);
        EXPECT_EQ(w.setupFlags & (4 | 128 | 512 | 32 | 8), c.setupFlags);
        if (c.noItem) {
          EXPECT_EQ(w.item, 0u);
        }
        EXPECT_EQ(w.hidden, c.hidden ? 1u : 0u);
        if (c.sex >= 0) {
          EXPECT_EQ(w.sex, (u32)c.sex);
        }
      }
    }
  });
}

}  // namespace m1_field_encount_test

namespace m1_field_encount_test {

// The forest's rate: the whole part of (steps - 1) x the root of the active
// residents (ten at most) x 4, and none before a second step.
TEST(ForestEncount, TheRateGrowsWithTheStepsAndTheRootOfTheResidents) {
  struct Case {
    u32 steps, residents, want;
  };
  for (const Case &c : {Case{3, 4, 16}, Case{2, 1, 4}, Case{11, 10, 126}, Case{2, 12, 12}, Case{3, 0, 0},
                        Case{1, 4, 0}, Case{0, 4, 0}})
    EXPECT_EQ(FieldEncount_CalcForestRate(c.steps, c.residents), c.want) << c.steps << " steps, " << c.residents;
}

// The resident whose creature comes out is drawn by the weights of the
// ground's column (double land 1, water 2, any other 0), in type-id order;
// no ground, or no weight in the column, picks none.
TEST_F(WildEncount, TheForestsResidentIsDrawnByItsColumnsWeights) {
  OnField([](Field *) {
    const FieldTownEncountBlock two{{21, 22, 23}, {31, 32, 33}, {10, 0, 5}}, seven{{71, 72, 73}, {41, 42, 43}, {0, 0, 5}},
        last{{91, 92, 93}, {51, 52, 53}, {30, 4, 0}};
    const FieldTownEncountBlock *residents[FIELD_TOWN_RESIDENT_TYPES] = {};
    residents[2] = &two, residents[7] = &seven, residents[29] = &last;
    // Pins the generator so that its next draw below `limit` is `draw`.
    const auto pin = [](u32 limit, u32 draw) {
      for (u64 i = 1;; i++) {
        MATHRandContext32 c = {i * 0x9E3779B97F4A7C15ull, 0x5D588B656C078965ull, 0x269EC3};
        if (MATH_Rand32(&c, limit) == draw) return void(sWork->lc.x = i * 0x9E3779B97F4A7C15ull);
      }
    };
    struct Case {
      const char *what;
      u32 type, sum, draw;
      u32 species, level;  // 0: none picked
    } cases[] = {
        {"land, the first resident's share", ENC_TYPE_LAND, 40, 9, 21, 31},
        {"land, past it", ENC_TYPE_LAND, 40, 10, 91, 51},
        {"a phenomenon reads land's column", ENC_TYPE_LAND_PHENOMENON, 40, 39, 91, 51},
        {"double land", ENC_TYPE_LAND_DOUBLE, 4, 0, 92, 52},
        {"water, the second with weight", ENC_TYPE_SURF, 10, 5, 73, 43},
        {"no ground", ENC_TYPE_NONE, 40, 0, 0, 0},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      pin(c.sum, c.draw);
      WildVskParam wild{};
      wild.item = 7;
      EXPECT_EQ(FieldEncount_PickForestResident(residents, c.type, &wild), (BOOL)(c.species != 0));
      if (c.species) {
        EXPECT_EQ(wild.species, c.species);
        EXPECT_EQ(wild.level, c.level);
        EXPECT_EQ(wild.item, 0) << "nothing else";
      }
    }
    const FieldTownEncountBlock *none[FIELD_TOWN_RESIDENT_TYPES] = {};
    WildVskParam wild{};
    EXPECT_FALSE(FieldEncount_PickForestResident(none, ENC_TYPE_LAND, &wild)) << "no residents";
    residents[29] = nullptr;
    EXPECT_FALSE(FieldEncount_PickForestResident(residents, ENC_TYPE_LAND_DOUBLE, &wild)) << "no weight in the column";
  });
}

// The kit's saved game in the special-town zone, facing down just north
// of its grass on column x.
std::vector<romfix::Bytes> NorthOfTheLobbysGrass(u32 x = m1kit::kZoneAGrassX) {
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  romfix::Bytes &player = save[28];
  m1test::SavePut16(player, m1test::kSavedPlayerMirror, (u16)m1kit::kZoneLobby);
  m1test::SavePut32(player, m1test::kSavedPlayerMirror + 4, (x << 16) + 0x8000);
  m1test::SavePut32(player, m1test::kSavedPlayerMirror + 12, ((m1kit::kZoneAGrassZ - 1) << 16) + 0x8000);
  m1test::SavePut16(player, m1test::kSavedPlayerMirror + 24, 0x8000);
  return save;
}

// In a special-town zone the grass steps ask the forest, never the random
// check; with no residents in town none starts a battle, though every step
// counts.
TEST_F(WildEncount, SpecialTownGrassAsksTheForestWhichNeedsResidents) {
  gAsked.clear();
  std::vector<romfix::Bytes> save = NorthOfTheLobbysGrass();
  s32 gz = 0;
  u32 zone = 0, steps = 0;
  RunMainFrames(
      save, [](Field *) {}, nullptr,
      [&](Field *field, int) {
        gz = GetGPosZ(FieldPlayer_GetActor(Field_GetPlayer(field)));
        zone = Field_GetPlayerStateZoneID(field);
        steps = ((EncountState *)GameData_GetEncountState(GSYS_GetGameData(Field_GetGameSystem(field))))->steps;
      },
      120, [&](int) { return gz < (s32)m1kit::kZoneAGrassZ + 2 ? (u32)PAD_KEY_DOWN : 0u; });
  EXPECT_EQ(zone, m1kit::kZoneLobby);
  EXPECT_EQ(gz, (s32)m1kit::kZoneAGrassZ + 2) << "walked over the grass";
  EXPECT_TRUE(gWildCalls.empty());
  ASSERT_FALSE(gAsked.empty());
  EXPECT_TRUE(std::all_of(gAsked.begin(), gAsked.end(), [](const std::string &s) { return s == "forest"; }));
  EXPECT_GE(steps, 3u) << "the forest counts the steps";
}

// With the kit's town of three in the special-town zone, walking to and
// fro over its grass starts one forest battle with a resident's creature of
// the ground's column: the rate grows with the steps until it must. On
// double ground, with two in the party and the manager's draw for a double,
// the battle is still single: one resident gives one creature.
TEST_F(WildEncount, TownGrassStartsASingleForestBattleWithAResidentsCreature) {
  setenv("QZPORT_BENCH_CLOCK", "2027-03-10T17:50:30", 1);
  struct Case {
    const char *ground;
    u32 x, column;
    bool pinned;
  } cases[] = {{"land", m1kit::kZoneAGrassX, 0, false}, {"double land", m1kit::kZoneLobbyDoubleX, 1, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ground);
    gWildCalls.clear();
    std::vector<romfix::Bytes> save = NorthOfTheLobbysGrass(c.x);
    save[43] = m1kit::KitSavedTown();
    AdventureTime t{};
    t.valid = 1;
    t.date = {27, 3, 10, 0};
    t.time = {17, 50, 0};
    t.day = (u32)RTC_ConvertDateToDay(&t.date);
    std::memcpy(save[37].data() + ADVENTURE_TIME_AT, &t, sizeof t);
    romfix::Bytes &party = save[26];
    m1test::SavePut32(party, 4, 2);
    for (u32 i = 0; i < 2; i++) {
      const romfix::Bytes r = m1kit::KitPartyVsk(1, 5, 7, 0x100 + i, 1, 0);
      std::copy(r.begin(), r.end(), party.begin() + 8 + PARTYVSK_SIZE * i);
      party[8 + PARTYVSK_SIZE * PARTY_SLOTS] |= (u8)(1u << i);
    }
    // Every forest check's first draws low: its rate passes once the steps
    // allow and the manager asks for a double.
    gSeed = c.pinned ? SeedFor(5, [](const std::vector<u32> &d) {
      return std::all_of(d.begin(), d.end(), [](u32 v) { return v < 30; });
    })
                     : 0;
    u32 residents = 0;
    s32 gz = 0;
    bool down = true;
    RunMainFrames(
        save,
        [&](int) {
          if (gz >= (s32)m1kit::kZoneAGrassZ + 2) down = false;
          if (gz <= (s32)m1kit::kZoneAGrassZ - 1) down = true;
          return down ? (u32)PAD_KEY_DOWN : (u32)PAD_KEY_UP;
        },
        [&](Field *field) {
          residents = FieldTown_GetResidentCount(FieldG3DMapper_GetTownPopulation(Field_GetG3DMapper(field)));
          gz = GetGPosZ(FieldPlayer_GetActor(Field_GetPlayer(field)));
          return gWildCalls.empty();
        });
    gSeed = 0;
    RestoreMachine();
    EXPECT_EQ(residents, 3u);
    ASSERT_EQ(gWildCalls.size(), 1u);
    const WildCall &w = gWildCalls[0];
    EXPECT_EQ(w.kind, (u32)ENC_KIND_FOREST);
    EXPECT_FALSE(w.isStatic);
    EXPECT_EQ(w.count, 1u);
    EXPECT_EQ(w.gx, (s32)c.x);
    EXPECT_GE(w.gz, (s32)m1kit::kZoneAGrassZ) << "on the grass";
    EXPECT_LE(w.gz, (s32)m1kit::kZoneAGrassZ + 1);
    std::vector<u32> species;
    for (u32 id : m1kit::kTownSavedResidents) species.push_back(m1kit::kTownForestSpecies + 10 * id + c.column);
    EXPECT_NE(std::find(species.begin(), species.end(), w.species), species.end()) << w.species;
    EXPECT_EQ(w.level, m1kit::kTownForestLevel + c.column);
  }
  unsetenv("QZPORT_BENCH_CLOCK");
}

}  // namespace m1_field_encount_test
