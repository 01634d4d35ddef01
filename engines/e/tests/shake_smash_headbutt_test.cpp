// A fruit tree shaken, a rock smashed and a tree headbutted on the kit's
// continued game, through the game's loop: the tasks' own cases have a
// field task play the script's part (it starts the task and waits for it
// as the commands do); the scripts' cases run the kit's scripts.
#include <gtest/gtest.h>

#include "e/skabrubel_box.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "e/encounter.h"
#include "e/field_anim_manager.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/party.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/roamers.h"
#include "e/save_data.h"
#include "e/save_misc.h"
#include "e/shake_smash_headbutt.h"
#include "e/skabrubel_trees.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/walking_companion.h"
#include "e/wild_encounter.h"
#include "e/scrcmd.h"
#include "e/script.h"
#include "continued_field.h"
#include "script_commands.h"
#include "encounter_table.h"

using namespace QZ_NS;

namespace e_shake_smash_headbutt_test {
std::vector<u16> sTreeSpecies;
}
extern "C" BOOL __real__ZN3vaz41FieldSystem_PerformHeadbuttEncounterCheckEPNS_11FieldSystemEPPNS_11BattleSetupEPKNS_12HeadbuttSlotE(
    FieldSystem *, BattleSetup **, const HeadbuttSlot *);
extern "C" BOOL __wrap__ZN3vaz41FieldSystem_PerformHeadbuttEncounterCheckEPNS_11FieldSystemEPPNS_11BattleSetupEPKNS_12HeadbuttSlotE(
    FieldSystem *fs, BattleSetup **setup, const HeadbuttSlot *tree) {
  e_shake_smash_headbutt_test::sTreeSpecies.push_back(tree[0].species);
  return __real__ZN3vaz41FieldSystem_PerformHeadbuttEncounterCheckEPNS_11FieldSystemEPPNS_11BattleSetupEPKNS_12HeadbuttSlotE(
      fs, setup, tree);
}

namespace e_shake_smash_headbutt_test {
std::vector<MapObject *> sMarkedObjects;
}
extern "C" FieldAnimManager *__real__ZN3vaz13ov01_02200540EPNS_9MapObjectEjj(MapObject *, u32, u32);
extern "C" FieldAnimManager *__wrap__ZN3vaz13ov01_02200540EPNS_9MapObjectEjj(MapObject *object, u32 variant, u32 sound) {
  e_shake_smash_headbutt_test::sMarkedObjects.push_back(object);
  return __real__ZN3vaz13ov01_02200540EPNS_9MapObjectEjj(object, variant, sound);
}

namespace e_shake_smash_headbutt_test {

// A script's part: starts the task on its first run, ends when it is back.
struct ScriptPart {
  std::function<void(FieldSystem *)> start;
  int runs = 0;
  bool back = false;
};
BOOL Task_ScriptPart(TaskManager *task) {
  auto *s = static_cast<ScriptPart *>(TaskManager_GetEnvironment(task));
  if (s->runs++ == 0) {
    s->start(TaskManager_GetFieldSystem(task));
    return FALSE;
  }
  s->back = true;
  return TRUE;
}

class FieldWork : public etest::ContinuedField {
 protected:
  // Map A at (7, 9) facing `facing`, a plain lead, `objects` beside the
  // player's.
  void Continue(u32 facing, std::vector<romfix::ESavedMapObject> objects = {}) {
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                     ekit::kMessageArchive, ekit::kRockSmashArchive, ekit::kHeadbuttArchive, ekit::kSpriteListArchive});
    const Location at = {ekit::kMapA, -1, 7, 9, (s32)facing};
    objects.push_back(SavedPlayer(at));
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, objects));
    fs_ = sFieldSysPtr;
    ASSERT_NO_FATAL_FAILURE(PlainLeadAndNoRoamers());
    etest::gAsserts = 0;
    e_field_system_test::sSoundsHeard.clear();
    sTreeSpecies.clear();
  }
  // Map A's rocks hold creatures at `rate` percent.
  void Rocks(u8 rate) {
    ekit::EncounterTable table;
    table.rates[2] = rate;
    for (auto &slot : table.rock) slot = {4, 4, (uint16_t)ekit::kSpeciesC};
    for (u32 archive : ekit::kWildArchives)
      ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(archive), romfix::Varc({ekit::EncounterTableBytes(table)})));
    Field_InitMapEvents(fs_, ekit::kMapA);
  }
  // Map A's rock record.
  static void RockRecord(u16 chance, u16 kind) {
    std::vector<romfix::Bytes> members(ekit::kMapA + 1);
    members[ekit::kMapA] = {(uint8_t)chance, (uint8_t)(chance >> 8), (uint8_t)kind, (uint8_t)(kind >> 8)};
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kRockSmashArchive), romfix::Varc(members)));
  }
  // Map A's headbutt data: `regular` trees then `special` ones, tree i's
  // first tile at `first[i]` (its other five far away); tables 0-2 of
  // species A, B and C.
  static void Trees(u16 regular, u16 special, const std::vector<std::pair<s16, s16>> &first) {
    romfix::Bytes d;
    auto add16 = [&](u16 v) { d.push_back((uint8_t)v), d.push_back((uint8_t)(v >> 8)); };
    add16(regular), add16(special);
    for (u16 species : {ekit::kSpeciesA, ekit::kSpeciesB, ekit::kSpeciesC})
      for (int slot = 0; slot < 6; slot++) add16(species), d.push_back(5), d.push_back(5);
    for (const auto &tile : first) {
      add16((u16)tile.first), add16((u16)tile.second);
      for (int i = 1; i < 6; i++) add16(100), add16(100);
    }
    std::vector<romfix::Bytes> members(ekit::kMapA + 1);
    members[ekit::kMapA] = d;
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kHeadbuttArchive), romfix::Varc(members)));
  }
  void Run(std::function<void(FieldSystem *)> start) {
    part_ = {};
    part_.start = std::move(start);
    FieldSystem_CreateTask(fs_, Task_ScriptPart, &part_);
  }
  // Passes until the script's part is back or a battle has the task (at
  // most `cap`); the passes it took.
  int UntilBack(int cap = 300) {
    int i = 0;
    for (; i < cap && !part_.back; i++) {
      if (fs_->task && fs_->task->func == Task_WildEncounter) {
        battle_ = true;
        break;
      }
      MainLoopPass();
    }
    return i;
  }
  // Lets a started battle run to its end and the field come back.
  void FinishBattle() {
    for (int i = 0; i < 600 && fs_->task; i++) MainLoopPass();
  }
  u32 Digit() { return PlayerProfile_GetTrainerID(Save_PlayerData_GetProfile(fs_->saveData)) % 10; }
  FieldSystem *fs_ = nullptr;
  ScriptPart part_;
  bool battle_ = false;
};

// ---------------------------------------------------------------- rocks

using RockSmash = FieldWork;

TEST_F(RockSmash, ACreatureJumpsOutOrAFindGivesAnItemOrNothingComes) {
  ASSERT_NO_FATAL_FAILURE(Continue(DIR_SOUTH));
  u16 found = 7, item = 7;
  // A creature: both answers 0, its battle takes the task over.
  ASSERT_NO_FATAL_FAILURE(Rocks(100));
  Run([&](FieldSystem *fs) { FieldSystem_RockSmashItemCheck(fs, 0, &found, &item); });
  UntilBack();
  EXPECT_TRUE(battle_);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(item, 0);
  FinishBattle();
  // No creature, a sure find: the mark over the player, then an item of
  // the default table.
  ASSERT_NO_FATAL_FAILURE(Rocks(0));
  ASSERT_NO_FATAL_FAILURE(RockRecord(100, 0));
  battle_ = false;
  testing::internal::CaptureStderr();
  Run([&](FieldSystem *fs) { FieldSystem_RockSmashItemCheck(fs, 0, &found, &item); });
  const int frames = UntilBack();
  EXPECT_EQ(etest::CheckLines(testing::internal::GetCapturedStderr()), std::vector<std::string>{});
  EXPECT_FALSE(battle_);
  EXPECT_TRUE(part_.back);
  EXPECT_GT(frames, 4) << "the mark plays before the find";
  EXPECT_EQ(found, 1);
  std::vector<u16> items;
  for (u32 row = 0; row < 8; row++) items.push_back(ekit::KitRockItem(0, row));
  EXPECT_NE(std::find(items.begin(), items.end(), item), items.end()) << item;
  // No finds on the map, and a record naming a table past the three: both
  // answers stay 0, the second with one check.
  for (const u16 kind : {(u16)0, (u16)3}) {
    ASSERT_NO_FATAL_FAILURE(RockRecord(kind ? 100 : 0, kind));
    found = item = 7;
    etest::gAsserts = 0;
    Run([&](FieldSystem *fs) { FieldSystem_RockSmashItemCheck(fs, 1, &found, &item); });
    EXPECT_LE(UntilBack(), 3) << kind;
    EXPECT_EQ(found, 0);
  EXPECT_EQ(item, 0);
    EXPECT_EQ(etest::gAsserts, kind ? 1u : 0u);
  }
}

// The find's mark stands over the finder: the walking companion when it
// smashed the rock, else the player.
TEST_F(RockSmash, TheFindsMarkStandsOverTheFinder) {
  const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
  const auto walking = [](romfix::ESaveGame &g) { g.blocks[33][4] = FOLLOW_MODE_WALKING; };
  etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                          ekit::kMessageArchive, ekit::kRockSmashArchive});
  ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at), SavedCompanion(at, ekit::kObjectCompanionSprite)}, walking));
  fs_ = sFieldSysPtr;
  ASSERT_NO_FATAL_FAILURE(PlainLeadAndNoRoamers());
  ASSERT_NE(FollowVren_GetMapObject(fs_), nullptr);
  ASSERT_NO_FATAL_FAILURE(Rocks(0));
  ASSERT_NO_FATAL_FAILURE(RockRecord(100, 0));
  for (const u8 companion : {(u8)1, (u8)0}) {
    sMarkedObjects.clear();
    u16 found = 0, item = 0;
    Run([&](FieldSystem *fs) { FieldSystem_RockSmashItemCheck(fs, companion, &found, &item); });
    UntilBack();
    EXPECT_EQ(found, 1);
    MapObject *finder = companion ? FollowVren_GetMapObject(fs_) : PlayerAvatar_GetMapObject(fs_->playerAvatar);
    EXPECT_EQ(sMarkedObjects, std::vector<MapObject *>{finder}) << (int)companion;
  }
}

// The drawn row, shifted by two abilities unless it is the last; each map
// kind's table, the two places' by the edition.
// Plain ROM tables, filled by the kit.
class RockSmashFinds : public etest::ETest {};

TEST_F(RockSmashFinds, TheDrawPicksTheRowTheAbilityShiftsItAndTheEditionPicksThePlacesTable) {
  struct Case {
    u32 kind, draw, ability;
    u8 version;
    u32 table, row;
  };
  const Case cases[] = {
      {0, 0, 0, GAME_VERSION_EMBEROAK, 0, 0},   {0, 24, 0, GAME_VERSION_EMBEROAK, 0, 0},
      {0, 25, 0, GAME_VERSION_EMBEROAK, 0, 1},  {0, 54, 0, GAME_VERSION_EMBEROAK, 0, 2},
      {0, 94, 0, GAME_VERSION_EMBEROAK, 0, 6},  {0, 95, 0, GAME_VERSION_EMBEROAK, 0, 7},
      {0, 90, 32, GAME_VERSION_EMBEROAK, 0, 7}, {0, 99, 32, GAME_VERSION_EMBEROAK, 0, 7},
      {0, 10, 105, GAME_VERSION_EMBEROAK, 0, 1}, {0, 10, 123, GAME_VERSION_EMBEROAK, 0, 0},
      {1, 30, 0, GAME_VERSION_EMBEROAK, 1, 1},  {1, 30, 0, GAME_VERSION_FROSTVANE, 2, 1},
      {2, 70, 0, GAME_VERSION_EMBEROAK, 3, 4},  {2, 70, 0, GAME_VERSION_FROSTVANE, 4, 4},
  };
  const u8 saved = gGameVersion;
  for (const Case &c : cases) {
    gGameVersion = c.version;
    EXPECT_EQ(RockSmash_ItemForDraw(c.kind, c.draw, c.ability), ekit::KitRockItem(c.table, c.row))
        << c.kind << " " << c.draw << " " << c.ability;
  }
  EXPECT_EQ(RockSmash_ItemForDraw(3, 10, 0), 0);
  gGameVersion = saved;
}

// ---------------------------------------------------------------- headbutt

using Headbutt = FieldWork;

// The player faces south at (7, 9): the tree on (7, 10) is struck.
TEST_F(Headbutt, TheStruckTreesTypeChoosesItsTableAndNoTreeGivesNothing) {
  ASSERT_NO_FATAL_FAILURE(Continue(DIR_SOUTH));
  const u32 d = Digit();
  struct Case {
    u16 regular, special;
    std::vector<std::pair<s16, s16>> first;
    int table;  // -1: no tree struck
  };
  const Case cases[] = {
      {1, 0, {{7, 10}}, (int)ekit::KitRareTree(d, 0)},
      {2, 1, {{1, 1}, {7, 10}, {2, 2}}, (int)ekit::KitRareTree(d, 1)},
      {2, 1, {{1, 1}, {2, 2}, {7, 10}}, 2},
      // Six regular trees: the sixth reads the table's first column.
      {6, 0, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {7, 10}}, (int)ekit::KitRareTree(d, 0)},
      {2, 1, {{1, 1}, {2, 2}, {3, 3}}, -1},
      {0, 0, {}, -1},
  };
  const u16 species[3] = {ekit::kSpeciesA, ekit::kSpeciesB, ekit::kSpeciesC};
  for (const Case &c : cases) {
    ASSERT_NO_FATAL_FAILURE(Trees(c.regular, c.special, c.first));
    sTreeSpecies.clear();
    battle_ = false;
    u16 result = 7;
    Run([&](FieldSystem *fs) { FieldSystem_TryHeadbuttEncounter(fs, &result); });
    UntilBack();
    if (c.table < 0) {
      EXPECT_TRUE(sTreeSpecies.empty()) << c.regular;
      EXPECT_FALSE(battle_);
      EXPECT_EQ(result, 0);
      continue;
    }
    EXPECT_EQ(sTreeSpecies, std::vector<u16>{species[c.table]}) << c.regular << " " << c.special;
    EXPECT_EQ(result, battle_ ? 1 : 0);
    if (battle_) FinishBattle();
  }
}

// Trees that the member doesn't hold are not read.
TEST_F(Headbutt, TreesPastTheMembersEndAreLeftOut) {
  ASSERT_NO_FATAL_FAILURE(Continue(DIR_SOUTH));
  // The same data claiming 40 special trees.
  std::vector<u8> member(HEADBUTT_HEADER_SIZE + HEADBUTT_TREE_SIZE, 0);
  member[0] = 1, member[2] = 40;
  member[HEADBUTT_HEADER_SIZE] = 7, member[HEADBUTT_HEADER_SIZE + 2] = 10;
  EXPECT_EQ(Headbutt_TreeTypeAt(member.data(), (u32)member.size(), 7, 10, Digit()), (s32)ekit::KitRareTree(Digit(), 0));
  EXPECT_EQ(Headbutt_TreeTypeAt(member.data(), (u32)member.size(), 3, 3, Digit()), -1);
  EXPECT_EQ(Headbutt_TreeTypeAt(member.data(), HEADBUTT_HEADER_SIZE - 1, 7, 10, Digit()), -1);
}

// The companion stands on the tile the player faces: the blow lands on the
// tile in front of the companion.
TEST_F(Headbutt, TheCompanionInFrontMovesTheBlowToTheTileBeforeIt) {
  const Location at = {ekit::kMapA, -1, 7, 9, DIR_NORTH};
  ASSERT_NO_FATAL_FAILURE(Continue(DIR_NORTH, {SavedCompanion(at, ekit::kObjectCompanionSprite)}));
  ASSERT_TRUE(FollowVren_IsActive(fs_)) << "the companion walks";
  MapObject *companion = FollowVren_GetMapObject(fs_);
  ASSERT_NE(companion, nullptr);
  ASSERT_EQ(MapObject_GetXCoord(companion), 7);
  ASSERT_EQ(MapObject_GetZCoord(companion), 8);
  MapObject_SetFacingDirection(companion, DIR_NORTH);
  // The tree before the player is not struck, the one before the companion is.
  ASSERT_NO_FATAL_FAILURE(Trees(1, 1, {{7, 8}, {7, 7}}));
  u16 result = 7;
  Run([&](FieldSystem *fs) { FieldSystem_TryHeadbuttEncounter(fs, &result); });
  UntilBack();
  EXPECT_EQ(sTreeSpecies, std::vector<u16>{ekit::kSpeciesC});
  EXPECT_EQ(etest::gAsserts, 0u);
  if (battle_) FinishBattle();
}

// ---------------------------------------------------------------- fruit trees

// A fruit tree in front of the player (he faces south at (7, 9)).
class FruitTree : public FieldWork {
 protected:
  void SetUpTree(s16 index, bool fruit) {
    ASSERT_NO_FATAL_FAILURE(Continue(DIR_SOUTH));
    SkabrubelTree *trees = Save_FieldSkabrubelTrees_Get(fs_->saveData);
    trees[index].fruit = trees[index].state = fruit ? 1 : 0;
    // Made as the map's events make it, its picture from its saved state.
    tree_ = MapObject_CreateWithParams(fs_->mapObjectManager, 7, 10, DIR_SOUTH, ekit::kObjectBareTreeSprite, 0,
                                       ekit::kMapA, index, 0, 0);
    ASSERT_NE(tree_, nullptr);
    for (int i = 0; i < 4; i++) MainLoopPass();
  }
  // Runs the shake to its end, noting the fruit each pass.
  void Shake() {
    Run([&](FieldSystem *fs) { FieldSystem_AnimSkabrubelTree(fs, tree_, &result_); });
    for (int i = 0; i < 400 && !part_.back; i++) {
      MainLoopPass();
      if (MapObject *f = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, 252)) {
        fruitSprite_ = MapObject_GetSpriteID(f);
        if (f->flags & MAP_OBJ_HIDDEN) hiddenPasses_++;
        else shownPasses_++;
        if (z0_ == 0) z0_ = MapObject_GetPositionVector(f)->z;
        z1_ = MapObject_GetPositionVector(f)->z;
      }
    }
  }
  MapObject *tree_ = nullptr;
  u16 result_ = 7;
  u32 fruitSprite_ = 0;
  int hiddenPasses_ = 0, shownPasses_ = 0;
  FX_fx32 z0_ = 0, z1_ = 0;
};

TEST_F(FruitTree, ItShakesDropsItsFruitTowardsThePlayerAndStandsBare) {
  ASSERT_NO_FATAL_FAILURE(SetUpTree(3, true));
  ASSERT_EQ(MapObject_GetSpriteID(tree_), 263u + (ekit::KitTreeKind(3) - 1) % 7) << "the tree shows its fruit";
  testing::internal::CaptureStderr();
  Shake();
  EXPECT_EQ(etest::CheckLines(testing::internal::GetCapturedStderr()), std::vector<std::string>{});
  ASSERT_TRUE(part_.back);
  EXPECT_EQ(result_, 1);
  EXPECT_FALSE(FieldSystem_SkabrubelTreeObjectHasFruit(fs_, tree_)) << "picked";
  EXPECT_EQ(fruitSprite_, ekit::kObjectFruitSprite + ekit::KitTreeKind(3));
  EXPECT_GT(hiddenPasses_, 0) << "hidden until it drops";
  EXPECT_EQ(shownPasses_, 16) << "shown on the drop, then 16 bounce steps, the last removing it";
  EXPECT_LT(z1_, z0_) << "towards the player, north of the tree";
  EXPECT_EQ(MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, 252), nullptr);
  for (int i = 0; i < 4; i++) MainLoopPass();
  EXPECT_EQ(MapObject_GetSpriteID(tree_), (u32)ekit::kObjectBareTreeSprite);
  const auto &heard = e_field_system_test::sSoundsHeard;
  const auto shake = std::find(heard.begin(), heard.end(), 2303);
  ASSERT_NE(shake, heard.end());
  EXPECT_NE(std::find(shake, heard.end(), 2277), heard.end()) << "the drop after the shake";
}

TEST_F(FruitTree, ABareTreeEndsAtOnceWithNothing) {
  ASSERT_NO_FATAL_FAILURE(SetUpTree(3, false));
  Shake();
  EXPECT_TRUE(part_.back);
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(fruitSprite_, 0u);
  EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 2303), 0);
}

// The ROM names no fruit for tree 127: it stands bare with its fruit
// saved, and a shake gives nothing.
TEST_F(FruitTree, ATreeOfNoKnownFruitStandsBareAndGivesNothing) {
  ASSERT_EQ(ekit::KitTreeKind(127), 0);
  ASSERT_NO_FATAL_FAILURE(SetUpTree(127, true));
  EXPECT_EQ(MapObject_GetSpriteID(tree_), (u32)ekit::kObjectBareTreeSprite);
  Shake();
  EXPECT_TRUE(part_.back);
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(fruitSprite_, 0u);
}

// ---------------------------------------------------------------- by the scripts

// The field moves' scripts and a tree's own, run by the script machine:
// each command starts its task under the script, which waits for it and
// reads its answers from its variables.
class ScriptedWork : public FruitTree {
 protected:
  // Script `n` started as the field starts it (for `object`), run until the
  // field is idle or a battle takes the task over.
  void RunScript(u16 n, MapObject *object = nullptr) {
    battle_ = false;
    ASSERT_NE(StartMapSceneScript(fs_, n, object), nullptr);
    for (int i = 0; i < 400 && fs_->task; i++) {
      if (fs_->task->func == Task_WildEncounter) {
        battle_ = true;
        return;
      }
      MainLoopPass();
    }
    ASSERT_EQ(fs_->task, nullptr) << "script " << n << " never ended";
  }
  u16 Var(u16 id) { return FieldSystem_VarGet(fs_, id); }
  void Set(std::initializer_list<u16> ids) {
    for (u16 id : ids) FieldSystem_VarSet(fs_, id, 7);
  }
  static void KitScripts() { etest::CopyKitArchives({ekit::kFieldScriptArchive}); }
};

TEST_F(ScriptedWork, RockSmashsScriptMeetsACreatureOrFindsAnItem) {
  ASSERT_NO_FATAL_FAILURE(Continue(DIR_SOUTH));
  KitScripts();
  Set({ekit::kRockSmashFoundVar, ekit::kRockSmashItemVar});
  ASSERT_NO_FATAL_FAILURE(Rocks(100));
  ASSERT_NO_FATAL_FAILURE(RunScript(10008));
  EXPECT_TRUE(battle_);
  EXPECT_EQ(Var(ekit::kRockSmashFoundVar), 0);
  EXPECT_EQ(Var(ekit::kRockSmashItemVar), 0);
  FinishBattle();
  ASSERT_NO_FATAL_FAILURE(Rocks(0));
  ASSERT_NO_FATAL_FAILURE(RockRecord(100, 0));
  ASSERT_NO_FATAL_FAILURE(RunScript(10008));
  EXPECT_FALSE(battle_);
  EXPECT_EQ(Var(ekit::kRockSmashFoundVar), 1);
  std::vector<u16> items;
  for (u32 row = 0; row < 8; row++) items.push_back(ekit::KitRockItem(0, row));
  EXPECT_NE(std::find(items.begin(), items.end(), Var(ekit::kRockSmashItemVar)), items.end());
  EXPECT_TRUE(FieldSystem_IsPlayerMovementAllowed(fs_)) << "released";
}

TEST_F(ScriptedWork, HeadbuttsScriptStrikesTheTreeInFront) {
  ASSERT_NO_FATAL_FAILURE(Continue(DIR_SOUTH));
  KitScripts();
  ASSERT_NO_FATAL_FAILURE(Trees(1, 0, {{7, 10}}));
  const u16 species[3] = {ekit::kSpeciesA, ekit::kSpeciesB, ekit::kSpeciesC};
  Set({ekit::kHeadbuttResultVar});
  ASSERT_NO_FATAL_FAILURE(RunScript(10018));
  EXPECT_EQ(sTreeSpecies, std::vector<u16>{species[ekit::KitRareTree(Digit(), 0)]});
  EXPECT_EQ(Var(ekit::kHeadbuttResultVar), battle_ ? 1 : 0);
  if (battle_) FinishBattle();
  // No tree there: nothing is drawn and the answer is 0.
  ASSERT_NO_FATAL_FAILURE(Trees(1, 0, {{1, 1}}));
  sTreeSpecies.clear();
  Set({ekit::kHeadbuttResultVar});
  ASSERT_NO_FATAL_FAILURE(RunScript(10018));
  EXPECT_TRUE(sTreeSpecies.empty());
  EXPECT_FALSE(battle_);
  EXPECT_EQ(Var(ekit::kHeadbuttResultVar), 0);
}

// A tree's script: shaken with fruit it gives 1, shaken bare 0, and with
// no tree talked to the command is refused with one line.
TEST_F(ScriptedWork, ATreesScriptShakesTheTalkedToTree) {
  constexpr u16 kShook = 0x4093;
  ASSERT_NO_FATAL_FAILURE(SetUpTree(3, true));
  std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
  members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
  members[ekit::kMapAScriptBank] = romfix::ScriptFile(
      std::vector<ekit::Script>{ekit::Script().Cmd("AnimSkabrubelTree", {kShook}).Cmd("End")});
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  struct Case {
    MapObject *tree;
    u16 shook;
    int lines;
  };
  const Case cases[] = {{tree_, 1, 0}, {tree_, 0, 0}, {nullptr, 0, 1}};
  for (const Case &c : cases) {
    Set({kShook});
    e_field_system_test::sSoundsHeard.clear();
    testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(RunScript(1, c.tree));
    EXPECT_EQ(etest::CheckLines(testing::internal::GetCapturedStderr()).size(), (size_t)c.lines);
    EXPECT_EQ(Var(kShook), c.shook);
    EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 2277),
              c.shook) << "the fruit drops only when taken";
  }
  EXPECT_FALSE(FieldSystem_SkabrubelTreeObjectHasFruit(fs_, tree_));
}

// The tree's script learns its fruit kind (the table's entry - 1) and puts the fruit into the box while it stays
// under 100: 98 and 2 refused, 98 and 1 given.
TEST_F(ScriptedWork, ATreesScriptLearnsItsFruitAndFillsTheBox) {
  constexpr u16 kKind = 0x4093, kGiven = 0x4094, kKindOf = 0x4095, kCount = 0x4096;
  ASSERT_NO_FATAL_FAILURE(SetUpTree(3, true));
  std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
  members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
  members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<ekit::Script>{
      ekit::Script().Cmd("SkabrubelTreeGetSkabrubel", {kKind}).Cmd("GiveSkabrubelFromTree", {kKindOf, kCount, kGiven}).Cmd("End")});
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  SkabrubelBox *box = Save_SkabrubelBox_Get(fs_->saveData);
  const u32 start = SkabrubelBox_CountSkabrubel(box, 4);
  SkabrubelBox_GiveSkabrubel(box, 4, 98 - start);
  ASSERT_EQ(SkabrubelBox_CountSkabrubel(box, 4), 98u);
  ASSERT_NE(ekit::KitTreeKind(3), 0) << "the kit's tree 3 bears a fruit";
  const u16 kind = (u16)(ekit::KitTreeKind(3) - 1);
  const struct {
    u16 count, given;
    u32 after;
  } cases[] = {{2, 0, 98}, {0x102, 0, 98}, {1, 1, 99}, {1, 0, 99}};
  for (const auto &c : cases) {
    Set({kKind, kGiven});
    FieldSystem_VarSet(fs_, kKindOf, 4), FieldSystem_VarSet(fs_, kCount, c.count);
    ASSERT_NO_FATAL_FAILURE(RunScript(1, tree_));
    EXPECT_EQ(Var(kKind), kind);
    EXPECT_EQ(Var(kGiven), c.given) << c.count;
    EXPECT_EQ(SkabrubelBox_CountSkabrubel(box, 4), c.after) << c.count;
  }
}

// ---------------------------------------------------------------- the savings window

using SavingsWindow = etest::ScriptCommands;

namespace {
Window *OpenSavings(FieldSystem *fs) {
  auto **slot = static_cast<Window **>(FieldSysGetAttrAddr(fs, SCRIPTENV_MONEY_BOX));
  return slot ? *slot : nullptr;
}
} // namespace

// Opened twice the first window goes; redrawn and closed, every block of
// the menu heap comes back.
TEST_F(SavingsWindow, OpenedTwiceRedrawnAndClosedItGivesItsMemoryBack) {
  constexpr u16 kDone = 0x4000;
  const u32 free4 = HeapExp_FndGetTotalFreeSize(4);
  ASSERT_NO_FATAL_FAILURE(Start(ekit::Script()
                                    .Raw(795, "val val", {3, 4})
                                    .Raw(795, "val val", {5, 6})
                                    .Raw(797)
                                    .Cmd("SetVar", {kDone, 1})
                                    .Cmd("WaitABPress")
                                    .Raw(796)
                                    .Cmd("SetVar", {kDone, 2})
                                    .Cmd("End")));
  for (int i = 0; i < 10 && Var(kDone) != 1; i++) MainLoopPass();
  ASSERT_EQ(Var(kDone), 1);
  Window *window = OpenSavings(fs_);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->x, 5);
  EXPECT_EQ(window->y, 6);
  etest::Press(PAD_BUTTON_A);
  MainLoopPass();
  etest::Press(0);
  ASSERT_TRUE(UntilIdle(10));
  EXPECT_EQ(Var(kDone), 2);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4);
}

} // namespace e_shake_smash_headbutt_test
