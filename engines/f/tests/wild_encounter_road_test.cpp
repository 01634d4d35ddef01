// The kit's saved game continued through the engine's own start and loop,
// the player walked back and forth over map A's grass: each step's check
// agrees with the encounter rule worked here from the generator it met, the
// first encounter starts the wild battle with the creature of the slot the
// rule draws, the player runs from it and the field comes back; with repel
// steps the weaker slots are kept away and the steps run down; a battle is
// fought to its end in the loop.
#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "f/evolution_scene.h"
#include "gx/gx_hw.h"
#include "shown_objects.h"
#include "f/application.h"
#include "f/encounter.h"
#include "f/field_battle_dto.h"
#include "f/heap.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/game_records.h"
#include "f/main.h"
#include "f/math_util.h"
#include "f/bag.h"
#include "f/battle_command_selection.h"
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_message.h"
#include "f/battle_controller.h"
#include "f/battle_main.h"
#include "f/battle_script.h"
#include "f/battle_subscreen.h"
#include "f/battle_catch.h"
#include "f/voskel_sprite.h"
#include "f/voskzuv.h"
#include "f/voskzuv_catch_entry.h"
#include "f/battle_system.h"
#include "f/battler_tasks.h"
#include "f/services.h"
#include "f/field_music.h"
#include "f/party.h"
#include "f/radar_chain.h"
#include "f/player_avatar.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/special_encounters.h"
#include "f/species_data.h"
#include "f/sys_task.h"
#include "f/terrain_collision.h"
#include "f/port.h"
#include "f/string.h"
#include "f/voskel.h"
#include "f/vosktch_save.h"
#include "f/voskzuv.h"
#include "f/wild_encounters.h"

#include "f/weather.h"
#include "f/hblank_system.h"
#include "gx/gx_disp.h"
#include "battle_menu_player.h"
#include "f_frames.h"
#include "field_fixture.h"
#include "field_road.h"
#include "naming_player.h"
#include "romfix/battle_script_writer.h"
#include "romfix/romfix.h"

using namespace QZ_NS;

namespace f_journal_test {
extern bool gJournalDateSet;
extern RTC_Date gJournalDate;
}  // namespace f_journal_test

namespace f_treat_case_test {
extern bool gCriesTimed;
}  // namespace f_treat_case_test

namespace f_wild_encounter_road_test {
// A step's check as the field asked for it.
struct Check {
  u32 seed;
  u16 counter;
  u32 tile;
  BOOL started;
  u32 battleType, species, level;  // of the battle it started
  u32 battleSeed;                   // the record's seed for the battle's generator
};
std::vector<Check> gChecks;
}  // namespace f_wild_encounter_road_test

extern "C" BOOL __real__ZN3kov31WildEncounters_TryWildEncounterEPNS_11FieldSystemE(FieldSystem *);
extern "C" BOOL __wrap__ZN3kov31WildEncounters_TryWildEncounterEPNS_11FieldSystemE(FieldSystem *fs) {
  f_wild_encounter_road_test::Check c{LCRNG_GetSeed(), fs->encounterGraceSteps,
                                      TerrainCollisionManager_GetTileBehavior(
                                          fs, PlayerAvatar_GetXPos(fs->playerAvatar), PlayerAvatar_GetZPos(fs->playerAvatar)),
                                      FALSE, 0, 0, 0, 0};
  c.started = __real__ZN3kov31WildEncounters_TryWildEncounterEPNS_11FieldSystemE(fs);
  // The wild battle's task, just created on top of the stack.
  if (c.started && fs->task) {
    const FieldBattleDTO *dto = ((WildEncounter *)FieldTask_GetEnv(fs->task))->dto;
    c.battleType = dto->battleType;
    c.battleSeed = dto->seed;
    if (Voskel *wild = Party_GetVoskelBySlotIndex(dto->parties[1], 0)) {
      c.species = Voskel_GetValue(wild, VOSKEL_VALUE_SPECIES, nullptr);
      c.level = Voskel_GetValue(wild, VOSKEL_VALUE_LEVEL, nullptr);
    }
  }
  f_wild_encounter_road_test::gChecks.push_back(c);
  return c.started;
}

namespace f_wild_encounter_road_test {
// What the field found when it came back from a battle, before its roamers'
// check draws from the field's generator.
struct AfterBattle {
  bool seen;
  u32 globalSeed, battleHeapFree;
  // The record's result, this battle's turns and its grown party members.
  u32 result, turns;
  s32 levelUpMask;
};
AfterBattle gAfterBattle;
// The grown members' mask as the battle's evolution check first met it
// (the check takes the bits off as it looks), or -1.
s32 gGrownAtEvolutionCheck = -1;
}  // namespace f_wild_encounter_road_test

extern "C" u16 __real__ZN3kov30Battle_FindEvolvingPartyMemberEPNS_14FieldBattleDTOEPhPj(FieldBattleDTO *, u8 *,
                                                                                          u32 *);
extern "C" u16 __wrap__ZN3kov30Battle_FindEvolvingPartyMemberEPNS_14FieldBattleDTOEPhPj(FieldBattleDTO *dto, u8 *slot,
                                                                                          u32 *method) {
  if (f_wild_encounter_road_test::gGrownAtEvolutionCheck < 0)
    f_wild_encounter_road_test::gGrownAtEvolutionCheck = dto->leveledUpVrensMask;
  return __real__ZN3kov30Battle_FindEvolvingPartyMemberEPNS_14FieldBattleDTOEPhPj(dto, slot, method);
}

extern "C" void __real__ZN3kov31RoamerAfterBattle_UpdateRoamersEPNS_11FieldSystemEPNS_14FieldBattleDTOE(
    FieldSystem *, FieldBattleDTO *);
extern "C" void __wrap__ZN3kov31RoamerAfterBattle_UpdateRoamersEPNS_11FieldSystemEPNS_14FieldBattleDTOE(
    FieldSystem *fs, FieldBattleDTO *dto) {
  f_wild_encounter_road_test::gAfterBattle = {true,
                                              LCRNG_GetSeed(),
                                              (u32)HeapExp_FndGetTotalFreeSize(HEAP_BATTLE),
                                              dto->resultMask,
                                              dto->totalTurnsElapsed,
                                              dto->leveledUpVrensMask};
  __real__ZN3kov31RoamerAfterBattle_UpdateRoamersEPNS_11FieldSystemEPNS_14FieldBattleDTOE(fs, dto);
}

namespace f_wild_encounter_road_test {
// The flags of the last evolution started, or -1.
s64 gEvolutionFlags = -1;
}  // namespace f_wild_encounter_road_test

extern "C" EvolutionScene *__real__ZN3kov15Evolution_BeginEPNS_5PartyEPNS_6VoskelEtPtiPNS_7VoskzuvEPNS_3BagEPNS_11GameRecordsEPvjjj(
    Party *, Voskel *, u16, u16 *, BOOL, Voskzuv *, Bag *, GameRecords *, void *, u32, u32, u32);
extern "C" EvolutionScene *__wrap__ZN3kov15Evolution_BeginEPNS_5PartyEPNS_6VoskelEtPtiPNS_7VoskzuvEPNS_3BagEPNS_11GameRecordsEPvjjj(
    Party *party, Voskel *creature, u16 species, u16 *options, BOOL showContest, Voskzuv *index, Bag *bag,
    GameRecords *records, void *watch, u32 method, u32 flags, u32 heapId) {
  f_wild_encounter_road_test::gEvolutionFlags = flags;
  return __real__ZN3kov15Evolution_BeginEPNS_5PartyEPNS_6VoskelEtPtiPNS_7VoskzuvEPNS_3BagEPNS_11GameRecordsEPvjjj(
      party, creature, species, options, showContest, index, bag, records, watch, method, flags, heapId);
}

namespace f_wild_encounter_road_test {
// The battle messages printed, when a case collects them.
bool gCollectMessages = false;
std::vector<u32> gMessages;
// Every battle message as it goes to the printer, when a case watches.
std::function<void(const BattleMessage &)> gPrintWatch;
}  // namespace f_wild_encounter_road_test

extern "C" u8 __real__ZN3kov19BattleMessage_PrintEPNS_12BattleSystemEPNS_13MessageLoaderEPNS_13BattleMessageEj(
    BattleSystem *, MessageLoader *, BattleMessage *, u32);
extern "C" u8 __wrap__ZN3kov19BattleMessage_PrintEPNS_12BattleSystemEPNS_13MessageLoaderEPNS_13BattleMessageEj(
    BattleSystem *sys, MessageLoader *loader, BattleMessage *m, u32 speed) {
  if (f_wild_encounter_road_test::gCollectMessages) f_wild_encounter_road_test::gMessages.push_back(m->messageId);
  if (f_wild_encounter_road_test::gPrintWatch) f_wild_encounter_road_test::gPrintWatch(*m);
  return __real__ZN3kov19BattleMessage_PrintEPNS_12BattleSystemEPNS_13MessageLoaderEPNS_13BattleMessageEj(sys, loader, m,
                                                                                                          speed);
}

namespace f_wild_encounter_road_test {

struct Lcg {
  u32 s;
  u16 Mod(u16 n) {
    s = s * 1103515245u + 24691u;
    return (u16)((s >> 16) / (65535 / n + 1));
  }
};

// The rule at the kit's grass rate with a lead that changes nothing: the
// slot drawn, or -1 without an encounter.
int RuleSlot(const Check &c) {
  if (!(fkit::KitTileBehaviorFlags(c.tile) & 2)) return -1;
  Lcg g{c.seed};
  const u32 rate = fkit::kKitGrassRate, grace = 8 - rate / 10;
  if (c.counter < grace && g.Mod(100) >= 5) return -1;
  if (g.Mod(100) >= 40 || g.Mod(100) >= rate) return -1;
  static const u8 shares[12] = {20, 20, 10, 10, 10, 10, 5, 5, 4, 4, 1, 1};
  u32 r = g.Mod(100), slot = 0;
  for (; slot < 11 && r >= shares[slot]; slot++) r -= shares[slot];
  return (int)slot;
}

class WildEncounterRoad : public ftest::SavedFieldTest {
 protected:
  // The lead knows the foe's move and is strong enough to outlast it, one
  // point short of its next level; each turn's answers: slot 1, the Water
  // move of slot 2, slot 1. Its experience.
  static u32 ReadyToFight(Voskel *lead) {
    for (auto [value, v] : {std::pair<u32, u32>{VOSKEL_VALUE_MOVE1, 10},
                            {VOSKEL_VALUE_PP1, 20},
                            {VOSKEL_VALUE_MOVE2, fkit::kKitWaterMove},
                            {VOSKEL_VALUE_PP2, 20},
                            {VOSKEL_VALUE_MAX_HP, 200},
                            {VOSKEL_VALUE_CURRENT_HP, 200},
                            {VOSKEL_VALUE_SPEED, 99},
                            {VOSKEL_VALUE_ATTACK, 160},
                            {VOSKEL_VALUE_DEFENSE, 8}})
      Voskel_SetValue(lead, (int)value, &v);
    const u32 level = Voskel_GetValue(lead, VOSKEL_VALUE_LEVEL, nullptr);
    const u32 exp = Voskel_GetSpeciesBaseExpAt(Voskel_GetValue(lead, VOSKEL_VALUE_SPECIES, nullptr), level + 1) - 1;
    Voskel_SetValue(lead, VOSKEL_VALUE_EXPERIENCE, &exp);
    for (u32 &n : ftest::gMenuAnswerCount) n = 0;
    for (u32 a : {1u, 1u, 1u, 2u, 1u, 1u}) ftest::gMenuAnswers[0][ftest::gMenuAnswerCount[0]++] = a;
    return exp;
  }
  void SetUp() override {
    SavedFieldTest::SetUp();
    f_journal_test::gJournalDateSet = true;
    f_journal_test::gJournalDate = {26, 3, 2, 0};  // no special date
    gChecks.clear();
  }
  void TearDown() override {
    f_journal_test::gJournalDateSet = false;
    SavedFieldTest::TearDown();
  }
  // Walks east and west over the grass (local x 10-19 of row 10) until a
  // wild battle starts or `steps` checks were asked for; the check that
  // started it, or null.
  const Check *WalkTheGrass(u32 steps) {
    const s32 west = fkit::kMapACellX * 32 + 10, east = west + 9;
    u16 keys = 0x10;
    for (u32 f = 0; f < steps * 10 && gChecks.size() < steps; f++) {
      const s32 x = PlayerAvatar_GetXPos(sFieldSystem->playerAvatar);
      if (x >= east) keys = 0x20;
      if (x <= west) keys = 0x10;
      Press(keys);
      ftest::BattleMenuPlayer::PlayTouch(), MainLoopPass();
      if (!gChecks.empty() && gChecks.back().started) {
        Press(0);
        return &gChecks.back();
      }
    }
    Press(0);
    return nullptr;
  }
  // Frames until the task stack is empty and the field map runs again.
  static bool BackOnTheField() {
    for (u32 f = 0; f < 3000; f++) {
      ftest::BattleMenuPlayer::PlayTouch(), MainLoopPass();
      if (!sFieldSystem->task && sFieldSystem->runningFieldMap) return true;
    }
    return false;
  }
};

TEST_F(WildEncounterRoad, WalkingInTheGrassMeetsTheSlotTheRuleDrawsAndTheFieldComesBack) {
  ftest::BattleMenuPlayer::Flee(true);  // the player runs from the battle
  ASSERT_TRUE(Continue());
  // The kit save's weather runs, its particles' sprites made.
  const auto *director = (const WeatherDirector *)((const FieldMapWork *)sFieldSystem->fieldMapWork)->weatherDirector;
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(ov5_021D5FE0(director), (u32)fkit::kSavedGameWeather);
  const WeatherKind &drift = director->context->kinds[fkit::kSavedGameWeather];
  ASSERT_NE(drift.instance, nullptr);
  EXPECT_NE(drift.instance->pool[47].sprite, nullptr);
  LCRNG_SetSeed(0x5EED);
  const Check *battle = WalkTheGrass(200);
  ASSERT_FALSE(gChecks.empty());
  for (size_t i = 0; i < gChecks.size(); i++)
    EXPECT_EQ(gChecks[i].started != 0, RuleSlot(gChecks[i]) >= 0) << "step " << i;
  ASSERT_NE(battle, nullptr) << gChecks.size() << " checks without a battle";
  EXPECT_GT(gChecks.size(), 1u);
  const int slot = RuleSlot(*battle);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(battle->species, fkit::KitGrassSpecies((u32)slot));
  EXPECT_EQ(battle->level, fkit::kKitGrassLevels[slot]);
  EXPECT_EQ(battle->battleType, 0u);
  EXPECT_EQ(sFieldSystem->encounterGraceSteps, 0);
  ASSERT_TRUE(BackOnTheField());
  // The grass entry's slice ended: no scanline task and no window left.
  const auto *hblank = ((const FieldMapWork *)sFieldSystem->fieldMapWork)->hBlankSystem;
  ASSERT_NE(hblank, nullptr);
  for (const HBlankTask &t : hblank->tasks) EXPECT_EQ(t.active, 0u);
  EXPECT_EQ(GX_GetVisibleWnd(), 0u);
  // Walking on counts again from the grace steps.
  gChecks.clear();
  WalkTheGrass(3);
  ASSERT_FALSE(gChecks.empty());
  EXPECT_EQ(gChecks[0].counter, 0);
}

TEST_F(WildEncounterRoad, RepelStepsKeepTheWeakerSlotsAwayAndRunDown) {
  ftest::BattleMenuPlayer::Flee(true);  // the player runs from the battle
  ASSERT_TRUE(Continue());
  SpecialEncounter *block = SaveData_GetSpecialEncounters(sFieldSystem->saveData);
  *SpecialEncounter_GetRepelSteps(block) = 250;
  const u32 lead = Voskel_GetValue(Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0),
                                   VOSKEL_VALUE_LEVEL, nullptr);
  u32 kept = 0, battles = 0;
  for (u32 round = 0; round < 3; round++) {
    LCRNG_SetSeed(0xBEEF + round);
    const u8 before = *SpecialEncounter_GetRepelSteps(block);
    gChecks.clear();
    const Check *battle = WalkTheGrass(150);
    for (const Check &c : gChecks) {
      const int slot = RuleSlot(c);
      const bool strong = slot >= 0 && fkit::kKitGrassLevels[slot] >= lead;
      EXPECT_EQ(c.started != 0, strong);
      kept += slot >= 0 && !strong;
    }
    // A step each; a turn at the grass's end is checked without a step.
    const int used = before - *SpecialEncounter_GetRepelSteps(block);
    EXPECT_GT(used, 0);
    EXPECT_LE(used, (int)gChecks.size());
    if (!battle) continue;
    battles++;
    EXPECT_GE(battle->level, lead);
    ASSERT_TRUE(BackOnTheField());
  }
  EXPECT_GT(kept, 0u) << "some encounters were kept away";
  EXPECT_GT(battles, 0u);
}

// The radar in the bag, registered: fifty steps off the grass charge it;
// Y in the grass spends the charge, shakes patches on the grass around at
// the player's height and turns the field's music to the radar's; stepping into a patch
// starts the chain's first battle there, and the won battle decides the
// patches again.
TEST_F(WildEncounterRoad, TheChargedRadarShakesTheGrassAndAPatchStartsTheChain) {
  for (const char *file : ftest::kKitBattleScriptFiles) UseKitFile(file);
  ASSERT_TRUE(Continue());
  FieldSystem *fs = sFieldSystem;
  ftest::MakePartyStrong(SaveData_GetParty(fs->saveData));  // every battle won

  Bag *bag = SaveData_GetBag(fs->saveData);
  ASSERT_TRUE(Bag_TryAddItem(bag, fkit::kItemRadar, 1, HEAP_FIELD));
  Bag_RegisterItem(bag, fkit::kItemRadar);
  u8 *charge = SpecialEncounter_GetRadarCharge(SaveData_GetSpecialEncounters(fs->saveData));
  ASSERT_EQ(*charge, 0);
  PlayerAvatar *avatar = fs->playerAvatar;
  const s32 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 9);
  // Up and down column 9, west of the grass.
  u16 keys = 0x40;
  for (u32 f = 0; f < 2000 && *charge < RADAR_FULL_CHARGE; f++) {
    const s32 z = PlayerAvatar_GetZPos(avatar);
    if (z <= z0 + 3) keys = 0x80;
    if (z >= z0 + 9) keys = 0x40;
    Press(keys);
    ftest::BattleMenuPlayer::PlayTouch(), MainLoopPass();
  }
  ASSERT_EQ(*charge, RADAR_FULL_CHARGE);
  // Back to row 10, then east into the grass; a wild battle on the way is
  // fought and the walk goes on.
  for (u32 f = 0; f < 600 && PlayerAvatar_GetXPos(avatar) != x0 + 11; f++) {
    if (fs->task) {
      Press(0);
      ASSERT_TRUE(BackOnTheField());
      continue;
    }
    Press(PlayerAvatar_GetZPos(avatar) < z0 + 10 ? 0x80 : 0x10);
    ftest::BattleMenuPlayer::PlayTouch(), MainLoopPass();
  }
  Press(0);
  for (u32 f = 0; f < 30; f++) ftest::BattleMenuPlayer::PlayTouch(), MainLoopPass();
  if (fs->task) {
    ASSERT_TRUE(BackOnTheField());
  }
  ASSERT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 11);
  ASSERT_EQ(PlayerAvatar_GetZPos(avatar), z0 + 10);
  EXPECT_EQ(*charge, RADAR_FULL_CHARGE);  // grass steps count too, capped
  LCRNG_SetSeed(0x7ADA);
  Press(0x800);  // Y
  ftest::BattleMenuPlayer::PlayTouch(), MainLoopPass();
  Press(0);
  ASSERT_TRUE(BackOnTheField());
  EXPECT_EQ(*charge, 0);
  RadarChain *chain = (RadarChain *)fs->radarChain;
  ASSERT_TRUE(GetRadarChainActive(chain)) << "no patch on level grass for this seed";
  // The kit's sound archive has no sequence 1150 to start: the field's
  // music choice shows the chain's.
  EXPECT_EQ(FieldBGM_GetEffective(fs, fkit::kMapA), FIELD_BGM_RADAR_CHAIN);
  const RadarPatch *target = nullptr;
  for (const RadarPatch &p : chain->patches) {
    if (!p.valid) continue;
    // Map A's flat grass: rows 10 and 11, west of the slope.
    EXPECT_TRUE((p.z == z0 + 10 || p.z == z0 + 11) && p.x >= x0 + 10 && p.x <= x0 + 15) << p.x << "," << p.z;
    if (!target || std::abs(p.x - (x0 + 11)) + std::abs(p.z - (z0 + 10)) <
                       std::abs(target->x - (x0 + 11)) + std::abs(target->z - (z0 + 10)))
      target = &p;
  }
  ASSERT_NE(target, nullptr);
  // Walk to the patch: along the row first, then down a row when it lies there.
  const s32 tx = target->x, tz = target->z;
  gChecks.clear();
  for (u32 f = 0; f < 400 && gChecks.empty(); f++) {
    const s32 x = PlayerAvatar_GetXPos(avatar);
    Press(x < tx ? 0x10 : x > tx ? 0x20 : 0x80);
    ftest::BattleMenuPlayer::PlayTouch(), MainLoopPass();
    if (!gChecks.empty() && !gChecks.back().started) {
      if (PlayerAvatar_GetXPos(avatar) == tx && PlayerAvatar_GetZPos(avatar) == tz) break;
      gChecks.clear();
    }
  }
  Press(0);
  ASSERT_FALSE(gChecks.empty());
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), tx);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar), tz);
  EXPECT_TRUE(gChecks.back().started);
  EXPECT_TRUE(RadarChain_WasPatchEncounter(chain));
  EXPECT_FALSE(chain->fresh);
  // The battle's creature became the chain's, counted 1.
  u16 species = 0, level = 0;
  GetRadarVren(chain, &species, &level);
  EXPECT_EQ(species, gChecks.back().species);
  EXPECT_EQ(level, gChecks.back().level);
  EXPECT_EQ(GetChainCount(chain), 1);
  ASSERT_TRUE(BackOnTheField());
  // Won: the chain goes on over patches placed anew round the patch.
  EXPECT_TRUE(GetRadarChainActive(chain));
  EXPECT_EQ(GetChainCount(chain), 1);
  u32 placed = 0;
  for (const RadarPatch &p : chain->patches) {
    if (!p.valid) continue;
    placed++;
    EXPECT_LE(std::max(std::abs(p.x - tx), std::abs(p.z - tz)), 4);
    EXPECT_TRUE((p.z == z0 + 10 || p.z == z0 + 11) && p.x >= x0 + 10 && p.x <= x0 + 15) << p.x << "," << p.z;
  }
  EXPECT_GT(placed, 0u);
}

}  // namespace f_wild_encounter_road_test

namespace f_battle_start_test {
extern std::function<void(BattleSystem *, BattleContext *)> gAtEachStep;
}

namespace f_wild_encounter_road_test {

// The first wild battle met in the grass, fought by the battle itself in
// the game's loop with the kit's own scripts: the player's menus answered
// through the presentation (fight, the first move, three turns), every
// move going to its effect's script to compute its damage and the hit's
// subscript applying it; the foe faints in the third turn, the win's
// script runs, the player's HP goes back to its party, the record holds
// the win, the turns and the lead grown by the experience paid, and the
// field comes back. The first hits lose what the damage rule gives
// from the battlers' stats and the record's seed, the second turn's Water
// move hitting the Fire foe super effectively.
TEST_F(WildEncounterRoad, AWildBattleFromTheGrassIsFoughtUntilTheFoeFaints) {
  // The encounter brings both creatures in, the player's facing the foe;
  // the hit lowers the health bar and marks a faint; the faint is shown and
  // owes experience, which the experience script pays.
  for (u32 a : {0u, 1u, 30u}) UseKitFile(PathOf(a).c_str());
  // The battle's generator is seeded from the clock.
  RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
  ASSERT_TRUE(Continue());
  Voskel *lead = Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0);
  const u32 level0 = Voskel_GetValue(lead, VOSKEL_VALUE_LEVEL, nullptr);
  const u32 exp0 = ReadyToFight(lead);
  struct Hit {
    u32 defender;
    s32 damage, before, after;
    u32 moveStatus;
  };
  std::vector<Hit> hits;
  // Each move as its script began: the two battlers' records and the
  // battle generator's state before the script's draws.
  struct Use {
    u32 attacker, defender, move, randState;
    BattleVren a, d;
  };
  std::vector<Use> uses;
  std::vector<u32> states, scripts;
  u32 turns = 9, exp = 0, seed = 0, savedGlobal = 0, effectSteps = 0, levelUpMask = 99;
  bool paying = false;
  s32 hp[2] = {-1, -1};
  u8 result = 0;
  gAfterBattle = {};
  gGrownAtEvolutionCheck = -1;
  f_battle_start_test::gAtEachStep = [&](BattleSystem *sys, BattleContext *ctx) {
    const u32 state = ctx->controlState;
    if (states.empty()) seed = BattleSystem_GetSeedDTO(sys), savedGlobal = sys->savedGlobalSeed;
    // A script that ended in an effect's script.
    if (!states.empty() && states.back() == BCS_EXEC_SCRIPT && state != BCS_EXEC_SCRIPT &&
        ctx->scriptArchive == BATTLE_SCRIPT_EFFECTS)
      effectSteps++;
    levelUpMask = BattleContext_Get(sys, ctx, BATTLE_CTX_LEVEL_UP_MASK, 0);
    paying = ctx->taskWork != nullptr;
    if (!states.empty() && states.back() == state) return;
    if (state == BCS_EXEC_SCRIPT) scripts.push_back(ctx->scriptId);
    if (state == BCS_EXEC_SCRIPT && ctx->scriptArchive == BATTLE_SCRIPT_MOVES)
      uses.push_back({ctx->attacker & 3, ctx->defender & 3, ctx->moveCurrent, sys->randState, ctx->battlers[ctx->attacker & 3],
                      ctx->battlers[ctx->defender & 3]});
    if (state == BCS_UPDATE_HP)
      hits.push_back({ctx->defender, ctx->damage, ctx->battlers[ctx->defender & 1].curHP, -1, ctx->moveStatus});
    if (state == BCS_AFTER_MOVE_MESSAGE && !hits.empty() && hits.back().after < 0)
      hits.back().after = ctx->battlers[hits.back().defender & 1].curHP;
    states.push_back(state);
    turns = ctx->turnCount, hp[0] = ctx->battlers[0].curHP, hp[1] = ctx->battlers[1].curHP;
    result = BattleSystem_GetResultMask(sys);
    exp = std::max(exp, ctx->expShare);
  };
  struct Restore {
    ~Restore() {
      f_battle_start_test::gAtEachStep = nullptr;
      for (u32 &n : ftest::gMenuAnswerCount) n = 0;
    }
  } restore;
  LCRNG_SetSeed(0x5EED);
  const Check *met = WalkTheGrass(200);
  ASSERT_NE(met, nullptr);
  const Check foe = *met;
  // The level-up panel's two pages wait for A, newly pressed.
  bool back = false;
  for (u32 f = 0; f < 2000 && !back; f++) {
    Press(paying && f % 2 ? 1 : 0);
    ftest::BattleMenuPlayer::PlayTouch(), MainLoopPass();
    back = !sFieldSystem->task && sFieldSystem->runningFieldMap;
  }
  Press(0);
  ASSERT_TRUE(back);
  EXPECT_EQ(result, BR_WIN);
  EXPECT_EQ(turns, 2u) << "the third turn";
  EXPECT_EQ(hp[1], 0);
  EXPECT_EQ(ftest::gMenuAnswerCount[0], 0u) << "every turn's menus answered";
  ASSERT_EQ(hits.size(), 5u) << "each battler hits once a turn; the fainted foe's third never comes";
  for (size_t i = 0; i < hits.size(); i++) {
    const Hit &h = hits[i];
    EXPECT_EQ(h.defender, i % 2 ? 0u : 1u) << "the faster player first, hit " << i;
    EXPECT_LT(h.damage, 0) << "hit " << i;
    EXPECT_EQ(h.after, std::max(0, h.before + h.damage)) << "hit " << i;
  }
  for (u32 s : {0u, 3u, 5u, 8u, 9u, 12u, 39u}) EXPECT_NE(std::find(states.begin(), states.end(), s), states.end()) << s;
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states.back(), BCS_END_FIGHT);
  // The foe's faint shown, then its experience, then the win.
  ASSERT_GE(scripts.size(), 3u);
  EXPECT_EQ(std::vector<u32>(scripts.end() - 3, scripts.end()), (std::vector<u32>{83, 276, 4}));
  // The lead alone shares the foe's experience, never less than 1.
  EXPECT_EQ(exp, std::max(1u, SpeciesData_GetSpeciesValue(foe.species, SPECIES_DATA_BASE_EXP) * foe.level / 7));
  EXPECT_EQ((s32)Voskel_GetValue(lead, VOSKEL_VALUE_CURRENT_HP, nullptr), hp[0]);
  EXPECT_LT(hp[0], 200);
  // The battle's generator began at the record's seed.
  EXPECT_EQ(seed, foe.battleSeed);
  // The first three hits worked by hand: physical moves of the kit's
  // power (the move's number) with every stage neutral, critical when the
  // script's first draw is a multiple of 16, then the spread of the second
  // draw, the same-type bonus and the kit's chart with its outcome bits.
  ASSERT_EQ(uses.size(), hits.size());
  for (size_t i = 0; i < 3; i++) {
    const Use &u = uses[i];
    ASSERT_EQ(u.defender, hits[i].defender);
    ASSERT_EQ(u.move, i == 2 ? fkit::kKitWaterMove : 10u) << "hit " << i;
    const s32 power = (s32)u.move;
    const u32 type = i == 2 ? fkit::kKitWaterMoveType : 0u;
    // The state the script met is the record's seed drawn from n times.
    u32 state = seed, n = 0;
    for (; state != u.randState && n < 100000; n++) state = state * 1103515245u + 24691u;
    ASSERT_EQ(state, u.randState) << "hit " << i << " after " << n << " draws";
    const auto draw = [&state] { return (state = state * 1103515245u + 24691u) >> 16; };
    const u32 crit = draw() % 16 == 0 ? 2 : 1, spread = draw() % 16;
    for (s8 stage : u.a.statStages) ASSERT_EQ(stage, 6);
    for (s8 stage : u.d.statStages) ASSERT_EQ(stage, 6);
    ASSERT_EQ(u.a.status, 0u);
    ASSERT_GT(u.d.defense, 0);
    s32 damage = (s32)u.a.attack * power * (u.a.level * 2 / 5 + 2) / u.d.defense / 50 + 2;
    damage = std::max(1, (s32)(100 - spread) * damage * (s32)crit / 100);
    if (u.a.type1 == type || u.a.type2 == type) damage = damage * 15 / 10;
    u32 bits = 0;
    for (const auto &e : fkit::kKitTypeChart) {
      if (e[0] == 255) break;
      if (e[0] != type) continue;
      for (u32 t : {(u32)u.d.type1, u.d.type2 != u.d.type1 ? u.d.type2 : 255u}) {
        if (e[1] != t) continue;
        damage = e[2] ? std::max(1, e[2] * damage / 10) : 0;
        if (e[2] == 0) bits = 0x8;
        if (e[2] == 5) bits = bits & 0x2 ? bits & ~0x2u : bits | 0x4;
        if (e[2] == 20) bits = bits & 0x4 ? bits & ~0x4u : bits | 0x2;
      }
    }
    EXPECT_EQ(hits[i].damage, -damage) << "hit " << i << ": attack " << u.a.attack << ", level " << u.a.level
                                       << ", defense " << u.d.defense << ", spread " << spread << ", critical " << crit;
    EXPECT_EQ(hits[i].moveStatus & 0xE, bits) << "hit " << i;
  }
  EXPECT_EQ(hits[2].moveStatus & 0xE, 0x2u) << "the Water move is super effective on the Fire foe";
  // The battle heap was gone and the field's generator as the battle found
  // it when the field came back.
  ASSERT_TRUE(gAfterBattle.seen);
  EXPECT_EQ(gAfterBattle.battleHeapFree, 0u);
  EXPECT_EQ(gAfterBattle.globalSeed, savedGlobal);
  EXPECT_EQ(effectSteps, hits.size()) << "every move went on in its effect's script";
  // The record as the field got it back.
  EXPECT_EQ(gAfterBattle.result, (u32)BR_WIN);
  EXPECT_EQ(gAfterBattle.turns, turns);
  // The lead alone fought: the whole share is paid (its own trainer's, in a
  // wild battle), it rises one level, and the record marks slot 0 grown.
  EXPECT_EQ(Voskel_GetValue(lead, VOSKEL_VALUE_EXPERIENCE, nullptr), exp0 + exp);
  EXPECT_EQ(Voskel_GetValue(lead, VOSKEL_VALUE_LEVEL, nullptr), level0 + 1);
  EXPECT_EQ(levelUpMask, 1u);
  EXPECT_EQ(gGrownAtEvolutionCheck, 1);
  EXPECT_EQ(gAfterBattle.levelUpMask, 0) << "the evolution check took the bit";
}

// A lead that reaches its evolution level in the battle evolves once the
// battle is over, in the after-battle wording that B may stop.
TEST_F(WildEncounterRoad, ALeadThatReachesItsEvolutionLevelEvolvesAfterTheBattle) {
  for (u32 a : {0u, 1u, 30u}) UseKitFile(PathOf(a).c_str());
  RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
  ASSERT_TRUE(Continue());
  Voskel *lead = Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0);
  const u32 level = fkit::kEvolveLevel - 1;
  Voskel_SetValue(lead, VOSKEL_VALUE_LEVEL, &level);
  ReadyToFight(lead);
  struct Restore {
    ~Restore() {
      for (u32 &n : ftest::gMenuAnswerCount) n = 0;
    }
  } restore;
  gEvolutionFlags = -1;
  LCRNG_SetSeed(0x5EED);
  ASSERT_NE(WalkTheGrass(200), nullptr);
  bool back = false;
  for (u32 f = 0; f < 6000 && !back; f++) {
    Press(f % 2 ? (u32)PAD_BUTTON_A : 0u);
    ftest::BattleMenuPlayer::PlayTouch(), MainLoopPass();
    back = !sFieldSystem->task && sFieldSystem->runningFieldMap;
  }
  Press(0);
  ASSERT_TRUE(back);
  EXPECT_EQ(gEvolutionFlags, (s64)(EVOLUTION_FLAG_CANCELLABLE | EVOLUTION_FLAG_AFTER_BATTLE));
  EXPECT_EQ(Voskel_GetValue(lead, VOSKEL_VALUE_LEVEL, nullptr), fkit::kEvolveLevel);
  EXPECT_EQ(Voskel_GetValue(lead, VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesEvolvedByLevel);
}


// The kit's grass foe (catch rate 45) met as the first battle's is, at full
// HP and without a status, a plain ball thrown each turn through the bag:
// value 45 x 10 / 10 x maxHP / (3 maxHP) = 15, sqrt(sqrt(16711680 / 15)) =
// 32, so each of four draws shakes the ball while its low 16 bits are below
// 1048560 / 32 = 32767. Each throw's shakes follow from the battle's
// generator as the throw found it; each break-out prints 863 + its shakes;
// the catch ends the battle caught and the creature (its ball the one
// thrown) joins the party, or with the party full the first box with room.
struct Throw {
  u32 randState, shakes;
};
struct Catch {
  std::vector<Throw> throws;
  std::vector<u32> messages;
  u32 result = 0, species = 0, level = 0, ballsThrown = 0;
  bool back = false, watch = false;
  std::vector<u16> boxLine;  // the naming screen's message after OK
  // The catch task's states after the catch, in order; the index entry's
  // creature's x on each of its sliding frames; the creature sprites
  // shown while the nickname is asked, by place.
  std::vector<u32> states;
  bool entryMade = false;
  std::vector<s32> entryX;
  std::vector<std::pair<s32, s32>> shownAtQuestion;
};

// A wild battle from the grass on the kit's own scripts, the battle's
// generator seeded from the host clock; the watches and stand-ins reset.
class KitScriptedWildBattle : public WildEncounterRoad {
 protected:
  void SetUp() override {
    WildEncounterRoad::SetUp();
    for (u32 a : {0u, 1u, 30u}) UseKitFile(PathOf(a).c_str());
    RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
    gAfterBattle = {};
  }
  void TearDown() override {
    ftest::BattleMenuPlayer::Hold(false);
    f_battle_start_test::gAtEachStep = nullptr;
    for (u32 &n : ftest::gMenuAnswerCount) n = 0;
    gCollectMessages = false;
    WildEncounterRoad::TearDown();
  }
};

class WildCatchRoad : public KitScriptedWildBattle {
 protected:
  static constexpr u32 kBall = 4;
  // The lead sturdy enough to outlast every turn of throwing.
  static Voskel *SturdyLead() {
    Voskel *lead = Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0);
    for (auto [value, v] : {std::pair<u32, u32>{VOSKEL_VALUE_MAX_HP, 999},
                            {VOSKEL_VALUE_CURRENT_HP, 999},
                            {VOSKEL_VALUE_DEFENSE, 250},
                            {VOSKEL_VALUE_SPEED, 99}})
      Voskel_SetValue(lead, (int)value, &v);
    return lead;
  }
  // Six in the party, copies of the lead; the storage.
  static PCBoxes *FullParty(Voskel *lead) {
    Party *party = SaveData_GetParty(sFieldSystem->saveData);
    while (Party_GetCurrentCount(party) < 6) Party_AddVoskel(party, lead);
    return (PCBoxes *)SaveData_GetPCBoxes(sFieldSystem->saveData);
  }
  static std::vector<bool> Taken(PCBoxes *boxes, u32 box) {
    std::vector<bool> taken(MAX_VRENS_PER_BOX);
    for (u32 s = 0; s < MAX_VRENS_PER_BOX; s++)
      taken[s] = BoxVoskel_GetValue(&boxes->voskel[box][s], VOSKEL_VALUE_SPECIES, nullptr) != 0;
    return taken;
  }
  // The grass foes the box holds now in slots that were empty.
  static std::vector<BoxVoskel *> Caught(PCBoxes *boxes, u32 box, const std::vector<bool> &taken) {
    std::vector<BoxVoskel *> caught;
    for (u32 s = 0; s < MAX_VRENS_PER_BOX; s++) {
      BoxVoskel *b = &boxes->voskel[box][s];
      if (!taken[s] && BoxVoskel_GetValue(b, VOSKEL_VALUE_SPECIES, nullptr) == fkit::kSpeciesMale) caught.push_back(b);
    }
    return caught;
  }
  // Walks into the grass and throws a ball at each turn's command menu
  // until the battle ends and the field is back.
  Catch ThrowUntilCaught(bool nickname = false) {
    Catch c;
    naming.touching = false;
    bool asked = false;
    gMessages.clear();
    gCollectMessages = true;
    for (u32 &n : ftest::gMenuAnswerCount) n = 0;
    u32 beforeCalc = 0;
    bool seen = false;
    f_battle_start_test::gAtEachStep = [&](BattleSystem *sys, BattleContext *ctx) {
      if (ctx->controlState == BCS_INIT_COMMAND_SELECTION && !ftest::gMenuAnswerCount[0] && !ctx->taskWork) {
        ftest::gMenuAnswers[0][0] = 2;                 // the bag
        ftest::gMenuAnswers[0][1] = 2u << 16 | kBall;  // the balls' page
        ftest::gMenuAnswerCount[0] = 2;
      }
      auto *w = (BattleScriptTask *)ctx->taskWork;
      // Yes to the nickname question, when the case wants a name.
      if (nickname && w && w->state == 18 && !asked) {
        ftest::gMenuAnswers[0][0] = 1;
        ftest::gMenuAnswerCount[0] = 1;
        asked = true;
      }
      if (w && w->state >= 10 && (c.states.empty() || c.states.back() != w->state)) c.states.push_back(w->state);
      if (w && w->state == BATTLE_CATCH_STATE_ENTRY_SHOWN && w->panelTextManager) c.entryMade = true;
      if (w && w->state == BATTLE_CATCH_STATE_ENTRY_SHOWN + 1)
        if (VoskelSprite *s = VoskzuvCatchEntry_GetSprite((VoskzuvCatchEntry *)w->panelTextManager)) {
          const s32 x = VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X);
          if (c.entryX.empty() || c.entryX.back() != x) c.entryX.push_back(x);  // the battle steps twice a frame
        }
      if (w && w->state == 19 && c.shownAtQuestion.empty() && sys->voskelSpriteMan)
        for (const VoskelSprite &s : sys->voskelSpriteMan->sprites)
          if (VoskelSprite_IsActive(&s) && !VoskelSprite_GetAttribute(&s, VOSKEL_SPRITE_ATTR_HIDE))
            c.shownAtQuestion.push_back({VoskelSprite_GetAttribute(&s, VOSKEL_SPRITE_ATTR_X),
                                         VoskelSprite_GetAttribute(&s, VOSKEL_SPRITE_ATTR_Y)});
      // The shakes are worked out on the frame the task leaves state 2.
      if (w && w->state == 2) beforeCalc = sys->randState, seen = false;
      if (w && w->state == 3 && !seen) c.throws.push_back({beforeCalc, w->moveCursor}), seen = true;
      c.result = BattleSystem_GetResultMask(sys), c.ballsThrown = sys->ballsThrown, c.watch = sys->vosktch != nullptr;
      c.species = ctx->battlers[1].species, c.level = ctx->battlers[1].level;
    };
    // Balls enough for every throw, as the bag screen lists what the bag holds.
    Bag_TryAddItem(SaveData_GetBag(sFieldSystem->saveData), kBall, 99, HEAP_FIELD);
    LCRNG_SetSeed(0x5EED);
    if (!WalkTheGrass(200)) return c;
    // The index entry waits for its cry, which plays three frames here
    // (the sound thread's clock is no frame's).
    f_treat_case_test::gCriesTimed = true;
    for (u32 f = 0; f < 30000 && !c.back; f++) {
      Press(naming.Frame());
      ftest::BattleMenuPlayer::PlayTouch(), MainLoopPass();
      if (const NamingScreen *s = sNamingScreenDummy; s && s->keyboardState == 7)
        c.boxLine.assign(String_GetData(s->battleText), String_GetData(s->battleText) + String_Length(s->battleText));
      c.back = !sFieldSystem->task && sFieldSystem->runningFieldMap;
    }
    f_treat_case_test::gCriesTimed = false;
    gCollectMessages = false;
    c.messages = gMessages;
    return c;
  }
  // The naming screen's pen: what it types, then OK.
  ftest::NamingPlayer naming;
  // Each throw's shakes as worked by hand from the generator it met, and
  // the messages a break-out prints; true when the last throw caught.
  static void CheckThrows(const Catch &c) {
    ASSERT_FALSE(c.throws.empty());
    u32 brokeOut = 0;
    for (size_t i = 0; i < c.throws.size(); i++) {
      u32 state = c.throws[i].randState, shakes = 0;
      while (shakes < 4 && ((state = state * 1103515245u + 24691u) >> 16 & 0xFFFF) < 32767) shakes++;
      EXPECT_EQ(c.throws[i].shakes, shakes) << "throw " << i;
      EXPECT_EQ(shakes == 4, i + 1 == c.throws.size()) << "only the last throw catches, " << i;
      if (shakes < 4) {
        EXPECT_NE(std::find(c.messages.begin(), c.messages.end(), 863 + shakes), c.messages.end()) << "throw " << i;
      }
      brokeOut += shakes < 4;
    }
    EXPECT_EQ(c.ballsThrown, c.throws.size());
    EXPECT_EQ(std::count(c.messages.begin(), c.messages.end(), 867u), 1) << "caught once";
    EXPECT_GE(brokeOut, 1u) << "the seed meets a failed throw first";
  }
};

TEST_F(WildCatchRoad, BallsThrownAtTheWildFoeShakeAsTheFormulaSaysUntilItJoinsTheParty) {
  ASSERT_TRUE(Continue());
  SturdyLead();
  Party *party = SaveData_GetParty(sFieldSystem->saveData);
  const s32 count = Party_GetCurrentCount(party);
  ASSERT_LT(count, 6);
  const u32 watchHistory = Vosktch_VoskelHistorySize(SaveData_GetVosktch(sFieldSystem->saveData));
  ASSERT_LT(watchHistory, (u32)VOSKTCH_HISTORY);
  const Catch c = ThrowUntilCaught();
  ASSERT_TRUE(c.back);
  ASSERT_EQ(c.species, fkit::kSpeciesMale);
  CheckThrows(c);
  EXPECT_EQ(c.result, (u32)BR_CAUGHT);
  EXPECT_EQ(gAfterBattle.result, (u32)BR_CAUGHT);
  // A new species: its index entry, then the nickname question (answered
  // No), and no box message. The entry is opened, waits for the tap, its
  // creature slides 4 pixels a frame to the middle, and it is closed, the
  // battle's scene made again; no front view of its own.
  EXPECT_NE(std::find(c.messages.begin(), c.messages.end(), 871u), c.messages.end());
  const std::vector<u32> entry = {10, 11, 12, 13, 14, 15, 17, 18, 19};
  EXPECT_NE(std::search(c.states.begin(), c.states.end(), entry.begin(), entry.end()), c.states.end());
  EXPECT_EQ(std::count(c.states.begin(), c.states.end(), 16u), 0);
  EXPECT_TRUE(c.entryMade);
  ASSERT_FALSE(c.entryX.empty());
  for (size_t i = 1; i < c.entryX.size(); i++) EXPECT_EQ(c.entryX[i], std::min(c.entryX[i - 1] + 4, 128)) << i;
  EXPECT_EQ(c.entryX.front(), 48) << "from the entry's place";
  EXPECT_EQ(c.entryX.back(), 124) << "the step that reaches 128 closes the entry";
  for (u32 m : {1174u, 1175u, 1176u, 1177u}) EXPECT_EQ(std::count(c.messages.begin(), c.messages.end(), m), 0) << m;
  ASSERT_EQ(Party_GetCurrentCount(party), count + 1);
  Voskel *caught = Party_GetVoskelBySlotIndex(party, count);
  EXPECT_EQ(Voskel_GetValue(caught, VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMale);
  EXPECT_EQ(Voskel_GetValue(caught, VOSKEL_VALUE_LEVEL, nullptr), c.level);
  EXPECT_EQ(Voskel_GetValue(caught, VOSKEL_VALUE_BALL, nullptr), kBall);
  EXPECT_TRUE(Voskzuv_HasCaughtSpecies(SaveData_GetVoskzuv(sFieldSystem->saveData), (u16)fkit::kSpeciesMale));
  // The watch the battle was lent keeps the creature last in its history.
  Vosktch *watch = SaveData_GetVosktch(sFieldSystem->saveData);
  const u32 history = Vosktch_VoskelHistorySize(watch);
  EXPECT_EQ(history, watchHistory + (c.watch ? 1 : 0));
  if (c.watch && history) {
    u32 species = 0, icon = 0;
    Vosktch_VoskelHistorySpeciesAndIcon(watch, history - 1, &species, &icon);
    EXPECT_EQ(species, fkit::kSpeciesMale);
  }
}

// A species the index has caught before: no entry line and no entry
// screen; the creature's front view alone stands in the middle of the
// battle's screen while the nickname is asked.
TEST_F(WildCatchRoad, ASpeciesCaughtBeforeShowsItsFrontViewInsteadOfTheIndexEntry) {
  ASSERT_TRUE(Continue());
  SturdyLead();
  Voskel *before = Voskel_New(HEAP_FIELD);
  Voskel_InitWith(before, (u16)fkit::kSpeciesMale, 5, 0, FALSE, 0, OTID_NOT_SET, 0);
  Voskzuv_Capture(SaveData_GetVoskzuv(sFieldSystem->saveData), before);
  Heap_Free(before);
  const Catch c = ThrowUntilCaught();
  ASSERT_TRUE(c.back);
  ASSERT_EQ(c.species, fkit::kSpeciesMale);
  EXPECT_EQ(c.result, (u32)BR_CAUGHT);
  EXPECT_EQ(std::count(c.messages.begin(), c.messages.end(), 871u), 0);
  const std::vector<u32> front = {10, 16, 17, 18, 19};
  EXPECT_NE(std::search(c.states.begin(), c.states.end(), front.begin(), front.end()), c.states.end());
  EXPECT_FALSE(c.entryMade);
  EXPECT_EQ(c.shownAtQuestion, (std::vector<std::pair<s32, s32>>{{128, 72}}));
}

// With six in the party and the current box full, the creature goes to the
// next box, which becomes the current one, its moves' PP full; the message
// names both boxes.
TEST_F(WildCatchRoad, WithThePartyFullTheCaughtCreatureGoesToTheFirstBoxWithRoom) {
  ASSERT_TRUE(Continue());
  Voskel *lead = SturdyLead();
  PCBoxes *boxes = FullParty(lead);
  Party *party = SaveData_GetParty(sFieldSystem->saveData);
  const u32 current = PCBoxes_GetCurrentBoxID(boxes);
  ASSERT_LT(current + 1, (u32)MAX_PC_BOXES);
  while (PCBoxes_FirstEmptyBox(boxes) == current)
    ASSERT_TRUE(PCBoxes_TryStoreBoxVrenInBox(boxes, current, Voskel_GetBoxVoskel(lead)));
  const u32 room = PCBoxes_FirstEmptyBox(boxes);
  ASSERT_NE(room, current);
  const std::vector<bool> taken = Taken(boxes, room);
  const Catch c = ThrowUntilCaught();
  ASSERT_TRUE(c.back);
  CheckThrows(c);
  EXPECT_EQ(gAfterBattle.result, (u32)BR_CAUGHT);
  EXPECT_EQ(Party_GetCurrentCount(party), 6);
  EXPECT_EQ(std::count(c.messages.begin(), c.messages.end(), 1176u), 1) << "both boxes named";
  EXPECT_EQ(PCBoxes_GetCurrentBoxID(boxes), room);
  const std::vector<BoxVoskel *> caught = Caught(boxes, room, taken);
  ASSERT_EQ(caught.size(), 1u);
  EXPECT_EQ(BoxVoskel_GetValue(caught[0], VOSKEL_VALUE_BALL, nullptr), kBall);
  for (u32 i = 0; i < 4; i++)
    if (BoxVoskel_GetValue(caught[0], VOSKEL_VALUE_MOVE1 + i, nullptr)) {
      EXPECT_GT(BoxVoskel_GetValue(caught[0], VOSKEL_VALUE_PP1 + i, nullptr), 0u) << "move " << i;
    }
}

// Yes to the nickname: the naming screen (OK on the entry left as
// it came) shows the box text itself, so no box message follows; the
// creature keeps its species name, no nickname is counted, and it still
// goes to the box.
TEST_F(WildCatchRoad, ANicknameOfferedThenLeftUnchangedKeepsTheNameAndStillStoresTheCreature) {
  ASSERT_TRUE(Continue());
  PCBoxes *boxes = FullParty(SturdyLead());
  const u32 room = PCBoxes_FirstEmptyBox(boxes);
  ASSERT_LT(room, (u32)MAX_PC_BOXES);
  const std::vector<bool> taken = Taken(boxes, room);
  GameRecords *records = SaveData_GetGameRecords(sFieldSystem->saveData);
  const u32 named = GameRecords_GetRecordValue(records, 49);
  const Catch c = ThrowUntilCaught(true);
  ASSERT_TRUE(c.back);
  CheckThrows(c);
  EXPECT_EQ(gAfterBattle.result, (u32)BR_CAUGHT);
  EXPECT_EQ(ftest::gMenuAnswerCount[0], 0u) << "the nickname question was asked";
  for (u32 m : {1174u, 1175u, 1176u, 1177u}) EXPECT_EQ(std::count(c.messages.begin(), c.messages.end(), m), 0) << m;
  EXPECT_EQ(GameRecords_GetRecordValue(records, 49), named);
  const std::vector<BoxVoskel *> caught = Caught(boxes, room, taken);
  ASSERT_EQ(caught.size(), 1u);
  EXPECT_EQ(BoxVoskel_GetValue(caught[0], VOSKEL_VALUE_HAS_NICKNAME, nullptr), 0u);
  // The screen's own message names the species (no name was typed) and
  // twice the current box, which has room: 1174 or 1175 as the battle
  // passed it.
  const std::vector<u16> species = fkit::KitSpeciesName(fkit::kSpeciesMale);
  ASSERT_GE(c.boxLine.size(), 5u);
  const std::vector<u16> head(c.boxLine.begin(), c.boxLine.begin() + 5);
  EXPECT_TRUE(head == romfix::FCodes("BOX0:") || head == romfix::FCodes("BOX1:"));
  EXPECT_NE(std::search(c.boxLine.begin(), c.boxLine.end(), species.begin(), species.end()), c.boxLine.end());
}

// Yes to the nickname with room in the party: "N" by the keys, "EMO" by
// the pen, OK; the creature joins the party under the name, one nickname
// is counted, and the name is in save.bin after a save.
TEST_F(WildCatchRoad, ANicknameTypedByKeysAndPenNamesTheCreatureInThePartyAndTheSave) {
  ASSERT_TRUE(Continue());
  SturdyLead();
  Party *party = SaveData_GetParty(sFieldSystem->saveData);
  const s32 count = Party_GetCurrentCount(party);
  ASSERT_LT(count, 6);
  GameRecords *records = SaveData_GetGameRecords(sFieldSystem->saveData);
  GameRecords_SetRecordValue(records, 49, 5);
  naming.keys = {PAD_KEY_RIGHT, PAD_KEY_DOWN, PAD_KEY_RIGHT, PAD_BUTTON_A};  // shown, M, N, entered
  naming.text = romfix::FCodes("NEMO");
  const Catch c = ThrowUntilCaught(true);
  ASSERT_TRUE(c.back);
  EXPECT_EQ(gAfterBattle.result, (u32)BR_CAUGHT);
  EXPECT_TRUE(c.boxLine.empty()) << "no box to name";
  const auto nickname = [](Voskel *v) {
    u16 name[11] = {};
    Voskel_GetValue(v, VOSKEL_VALUE_NICKNAME, name);
    return std::vector<u16>(name, name + 5);
  };
  std::vector<u16> want = romfix::FCodes("NEMO");
  want.push_back(0xFFFF);
  ASSERT_EQ(Party_GetCurrentCount(party), count + 1);
  EXPECT_EQ(nickname(Party_GetVoskelBySlotIndex(party, count)), want);
  EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(party, count), VOSKEL_VALUE_HAS_NICKNAME, nullptr), 1u);
  EXPECT_EQ(GameRecords_GetRecordValue(records, 49), 6u);
  ASSERT_EQ(SaveData_Save(sFieldSystem->saveData), SAVE_DONE);
  KovatSaveReload();
  Party *saved = SaveData_GetParty(SaveData_Ptr());
  ASSERT_EQ(Party_GetCurrentCount(saved), count + 1);
  EXPECT_EQ(nickname(Party_GetVoskelBySlotIndex(saved, count)), want);
}

}  // namespace f_wild_encounter_road_test

namespace f_wild_encounter_road_test {

// The kit's wild battle from the grass answered by the keys on the lower
// screen, in the game's own loop: each key is held for one frame once the
// player's menu waits for its answer, then let go for one.
class KeyedWildBattle : public KitScriptedWildBattle {
 protected:
  struct Key {
    SysTaskFunc task;  // the menu's task, waiting at its input
    u32 key;
    bool cursorUp;  // given once the menu's cursor shows
  };
  // The menu task standing at its input with the lower screen ready (and
  // its cursor showing when asked).
  static bool Waits(SysTaskFunc kind, bool cursorUp) {
    SysTaskManager *man = gSystem.mainTaskMgr;
    for (SysTask *t = man->sentinel.next; t && t != &man->sentinel; t = t->next) {
      if (t->callback != kind) continue;
      u32 state = 0, input = 0;
      BattleSystem *sys = nullptr;
      if (kind == Task_PlayerSetCommandSelection)
        state = ((CommandSelectionRequest *)t->param)->state, input = 5,
        sys = ((CommandSelectionRequest *)t->param)->battleSystem;
      else
        state = ((MoveSelectRequest *)t->param)->state, input = 1, sys = ((MoveSelectRequest *)t->param)->battleSystem;
      BattleSubscreen *s = sys->touchScreen;
      return state == input && s && BattleSubscreen_IsReady(s) && s->slideInActive != 1 &&
             (!cursorUp || s->cursorActive);
    }
    return false;
  }
  // Walks into the battle with the menus held, gives the keys, then lets
  // the touching player answer the rest (A for the level-up panel's
  // pages); whether the field came back.
  bool Fight(const std::vector<Key> &keys) {
    LCRNG_SetSeed(0x5EED);
    ftest::BattleMenuPlayer::Hold(true);
    if (!WalkTheGrass(200)) return false;
    for (const Key &k : keys) {
      u32 f = 0;
      for (; f < 2000 && !Waits(k.task, k.cursorUp); f++) MainLoopPass();
      if (f == 2000) {
        ADD_FAILURE() << "the menu never waited for key " << k.key;
        return false;
      }
      Press(k.key), MainLoopPass();
      Press(0), MainLoopPass();
    }
    ftest::BattleMenuPlayer::Hold(false);
    for (u32 f = 0; f < 4000; f++) {
      Press(paying_ && f % 2 ? (u32)PAD_BUTTON_A : 0u);
      ftest::BattleMenuPlayer::PlayTouch(), MainLoopPass();
      if (!sFieldSystem->task && sFieldSystem->runningFieldMap) return Press(0), true;
    }
    Press(0);
    return false;
  }
  bool paying_ = false;
};

// A on Fight (the first key only brings the cursor up) opens the move
// menu, whose cursor then shows by itself; Right and A there choose the
// second move, which is the one the engine gets and the lead uses first;
// the battle goes on to its win.
TEST_F(KeyedWildBattle, FightAndTheSecondMoveByKeysIsTheMoveTheLeadUses) {
  ASSERT_TRUE(Continue());
  Voskel *lead = Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0);
  ReadyToFight(lead);
  for (u32 &n : ftest::gMenuAnswerCount) n = 0;  // the later turns: Fight, the first move
  std::vector<int> menus;
  u32 slot = 9, chosen = 0, used = 0, result = 0;
  f_battle_start_test::gAtEachStep = [&](BattleSystem *sys, BattleContext *ctx) {
    paying_ = ctx->taskWork != nullptr;
    const int menu = sys->touchScreen ? sys->touchScreen->currentMenu : -1;
    if (menus.empty() || menus.back() != menu) menus.push_back(menu);
    if (ctx->controlState == BCS_CALC_TURN_ORDER && slot == 9) slot = ctx->chosenSlot[0], chosen = ctx->chosenMove[0];
    if (!used && ctx->controlState == BCS_EXEC_SCRIPT && ctx->scriptArchive == BATTLE_SCRIPT_MOVES &&
        (ctx->attacker & 3) == 0)
      used = ctx->moveCurrent;
    result = BattleSystem_GetResultMask(sys);
  };
  const u32 A = PAD_BUTTON_A;
  ASSERT_TRUE(Fight({{Task_PlayerSetCommandSelection, A, false},
                     {Task_PlayerSetCommandSelection, A, true},
                     {Task_PlayerShowMoveSelectMenu, PAD_KEY_RIGHT, true},
                     {Task_PlayerShowMoveSelectMenu, A, true}}));
  const std::vector<int> opened = {BATTLE_MENU_ACTION_SLIDE, BATTLE_MENU_MOVES};
  EXPECT_NE(std::search(menus.begin(), menus.end(), opened.begin(), opened.end()), menus.end())
      << "the command menu, then the move menu";
  EXPECT_EQ(slot, 1u) << "the second move's button";
  EXPECT_EQ(chosen, fkit::kKitWaterMove);
  EXPECT_EQ(used, fkit::kKitWaterMove) << "the lead's first move";
  EXPECT_EQ(result, BR_WIN);
  ASSERT_TRUE(gAfterBattle.seen);
  EXPECT_EQ(gAfterBattle.result, (u32)BR_WIN);
  EXPECT_EQ(gAfterBattle.battleHeapFree, 0u);
}

using ftest::ObjectAt;
using ftest::ShownObject;

// While the command menu waits the player's six party balls stand in their
// row at the lower screen's top, 19 pixels apart, each on its sheet's cell
// by its creature's state (the healthy lead's animation 1, an empty
// place's 0); a wild foe's row stays hidden. The first key brings the cursor's four
// corners up inside Fight's corners; once the menu is answered the balls
// and the cursor are gone.
TEST_F(KeyedWildBattle, TheCommandMenuShowsThePartyBallsAndTheKeysCursor) {
  ASSERT_TRUE(Continue());
  UseKitFile(PathOf(27).c_str());
  ReadyToFight(Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0));
  for (u32 &n : ftest::gMenuAnswerCount) n = 0;
  std::vector<ShownObject> atMenu, withCursor, afterMenu;
  bool answered = false;
  f_battle_start_test::gAtEachStep = [&](BattleSystem *sys, BattleContext *ctx) {
    const bool waiting = Waits(Task_PlayerSetCommandSelection, false);
    if (waiting && atMenu.empty()) atMenu = ftest::ShownObjectsOf(s_HW_DB_OAM);
    if (waiting && sys->touchScreen->cursorActive && withCursor.empty()) withCursor = ftest::ShownObjectsOf(s_HW_DB_OAM);
    answered |= ctx->controlState == BCS_FLEE_COMMAND;
    if (answered && afterMenu.empty()) afterMenu = ftest::ShownObjectsOf(s_HW_DB_OAM);
  };
  const u32 A = PAD_BUTTON_A;
  ASSERT_TRUE(Fight({{Task_PlayerSetCommandSelection, A, false},
                     {Task_PlayerSetCommandSelection, PAD_KEY_DOWN, true},
                     {Task_PlayerSetCommandSelection, PAD_KEY_RIGHT, true},
                     {Task_PlayerSetCommandSelection, A, true}}));
  ASSERT_FALSE(atMenu.empty());
  std::vector<u32> names;
  for (s32 i = 0; i < 6; i++) {
    const ShownObject *o = ObjectAt(atMenu, 12 + 19 * i, 13);
    EXPECT_NE(o, nullptr) << "player ball " << i;
    if (o) names.push_back(o->name);
  }
  ASSERT_EQ(names.size(), 6u);
  // The party's creatures (no eggs) in order, each ball's cell by its
  // creature: healthy 1, fainted 3, with a condition 2; the places left
  // empty 0.
  Party *party = SaveData_GetParty(sFieldSystem->saveData);
  std::vector<u32> cells;
  for (s32 slot = 0; slot < (s32)Party_GetCurrentCount(party); slot++) {
    Voskel *z = Party_GetVoskelBySlotIndex(party, slot);
    const u32 kind = Voskel_GetValue(z, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
    if (kind == 0 || kind == SPECIES_EGG) continue;
    cells.push_back(!Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr) ? 3
                    : Voskel_GetValue(z, VOSKEL_VALUE_STATUS, nullptr)   ? 2
                                                                         : 1);
  }
  ASSERT_LT(cells.size(), 6u);
  cells.resize(6, 0);
  const u32 empty = names[5];
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(names[i], empty + cells[i]) << "ball " << i;
  EXPECT_EQ(names[0], empty + 1) << "the healthy lead";
  for (s32 i = 0; i < 6; i++) EXPECT_EQ(ObjectAt(atMenu, 246 - 12 * i, 9), nullptr) << "foe ball " << i;
  EXPECT_EQ(ObjectAt(atMenu, 16, 24), nullptr) << "no cursor before a key";
  ASSERT_FALSE(withCursor.empty());
  const auto &fight = fkit::kKitActionMenuRects[0];  // top, bottom, left, right
  for (auto [x, y] : {std::pair<s32, s32>{fight[2] + 8, fight[0] + 8}, {fight[3] - 8, fight[0] + 8},
                      {fight[2] + 8, fight[1] - 8}, {fight[3] - 8, fight[1] - 8}}) {
    const ShownObject *o = ObjectAt(withCursor, x, y);
    EXPECT_NE(o, nullptr) << "a corner at " << x << ", " << y;
    if (o) {
      EXPECT_NE(o->name, names[0]) << "the cursor's own tiles";
    }
  }
  ASSERT_FALSE(afterMenu.empty());
  for (s32 i = 0; i < 6; i++) EXPECT_EQ(ObjectAt(afterMenu, 12 + 19 * i, 13), nullptr) << "ball " << i;
  EXPECT_EQ(ObjectAt(afterMenu, fight[2] + 8, fight[0] + 8), nullptr) << "no cursor";
}

// Down and Right from Fight reach Run, and A there escapes in the first
// turn: no move menu, no move used, the foe untouched.
TEST_F(KeyedWildBattle, RunByKeysEscapesInTheFirstTurn) {
  ASSERT_TRUE(Continue());
  ReadyToFight(Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0));
  for (u32 &n : ftest::gMenuAnswerCount) n = 0;
  bool moveMenu = false, fled = false, moved = false;
  u32 turns = 9;
  s32 foeHP = -1, foeMax = 0;
  gMessages.clear();
  gCollectMessages = true;
  f_battle_start_test::gAtEachStep = [&](BattleSystem *sys, BattleContext *ctx) {
    moveMenu |= sys->touchScreen && sys->touchScreen->currentMenu == BATTLE_MENU_MOVES;
    fled |= ctx->controlState == BCS_FLEE_COMMAND;
    moved |= ctx->controlState == BCS_EXEC_SCRIPT && ctx->scriptArchive == BATTLE_SCRIPT_MOVES;
    turns = ctx->turnCount, foeHP = ctx->battlers[1].curHP, foeMax = ctx->battlers[1].maxHP;
  };
  const u32 A = PAD_BUTTON_A;
  ASSERT_TRUE(Fight({{Task_PlayerSetCommandSelection, A, false},
                     {Task_PlayerSetCommandSelection, PAD_KEY_DOWN, true},
                     {Task_PlayerSetCommandSelection, PAD_KEY_RIGHT, true},
                     {Task_PlayerSetCommandSelection, A, true}}));
  EXPECT_TRUE(fled);
  EXPECT_FALSE(moveMenu);
  EXPECT_FALSE(moved);
  EXPECT_EQ(turns, 0u);
  EXPECT_EQ(foeHP, foeMax);
  EXPECT_EQ(std::count(gMessages.begin(), gMessages.end(), 921u), 1) << "one command prompt";
  ASSERT_TRUE(gAfterBattle.seen);
  EXPECT_EQ(gAfterBattle.turns, 0u);
  EXPECT_EQ(gAfterBattle.battleHeapFree, 0u);
}

}  // namespace f_wild_encounter_road_test
