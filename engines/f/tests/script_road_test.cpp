// Scripts of the case run by the running game's own script machine: the
// kit's saved game continued onto map A, a common script set as the
// field's task and the frames passed through the main loop.
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "f/battle_frontier.h"
#include "f/bag.h"
#include "f/berry_selection.h"
#include "f/bg_config.h"
#include "f/capsule.h"
#include "f/egg_hatch.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/frontier_stats.h"
#include "f/game_records.h"
#include "f/field_app_launchers.h"
#include "f/field_map.h"
#include "f/hall_record_selector.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/map_object.h"
#include "f/map_prop_animation.h"
#include "f/obstacle_effects.h"
#include "f/online_tower.h"
#include "f/party.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/skaskand.h"
#include "f/script.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/port.h"
#include "tp/tp.h"
#include "host/ovl.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskel.h"

#include "field_road.h"
#include "kit_fieldmap.h"
#include "naming_player.h"
#include "party_menu_player.h"
#include "script_fixture.h"

using namespace QZ_NS;

namespace f_script_road_test {

using fkit::FieldScript;

class ScriptRoad : public ftest::SavedFieldTest {
 protected:
  // Continues, then runs common script `id` until the field has no task.
  bool RunScript(const std::vector<FieldScript> &scripts, u16 id) {
    if (!ftest::WriteCommonScripts(scripts) || !Continue()) return false;
    ScriptManager_Set(sFieldSystem, id, nullptr);
    for (u32 f = 0; f < 200; f++) {
      MainLoopPass();
      if (!sFieldSystem->task) return true;
    }
    return false;
  }
  static u16 *Var(u16 id) { return VarsFlags_GetVarAddress(SaveData_GetVarsFlags(sFieldSystem->saveData), id); }
  // The files the party menu reads besides the field's.
  void UsePartyMenuFiles() {
    UseKitFile(fkit::kBaseSpeciesPath);
    for (u32 a : ftest::PartyMenuArchives()) UseKitFile(PathOf(a).c_str());
    for (const char *list : fkit::kPartyMenuResourceLists) UseKitFile(list);
  }
  // A pass of the main loop, the player at the field's party menu if it
  // is up.
  static void Pass(ftest::PartyMenuPlayer *player) {
    u32 met = 0;
    bool up = false;
    const bool played = ftest::PlayFieldsPartyMenu(player, Press, &met, &up);
    MainLoopPass();
    if (played) Press(0), s_tpData = {};
  }
};

// Kind 2 breaks in front of local object 0, which map A has none of: the
// effect shows nothing and is finished at once (one line), so the scene
// still ends and the script goes on.
TEST_F(ScriptRoad, AnObstacleOfKindTwoWithoutItsMapObjectShowsNothingAndEnds) {
  testing::internal::CaptureStderr();
  ASSERT_TRUE(RunScript({FieldScript()
                             .Cmd("StartDestroyObstacleAnimation", {2, 0x4001})
                             .Cmd("SetVarFromValue", {0x4002, 1})
                             .Cmd("End")},
                        2000));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the obstacle effect has no map object to face"), std::string::npos) << err;
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_EQ(*Var(0x4002), 1);
}

// The obstacle scenes of kinds 0 and 1 break in front of the player: the
// effect plays its animations to their ends (kind 0's longest 6 frames,
// kind 1's 3), hides and is finished; the scene's result turns 1 only on
// the pass after, once the effect has been ended, and the script goes on.
class ObstacleScenes : public ScriptRoad {
 protected:
  void Break(u16 kind);
};
void ObstacleScenes::Break(u16 kind) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                             .Cmd("StartDestroyObstacleAnimation", {kind, 0x4001})
                                             .Cmd("SetVarFromValue", {0x4002, 1})
                                             .Cmd("End")}));
  ASSERT_TRUE(Continue());
  *Var(0x4001) = 9, *Var(0x4002) = 0;
  const FieldEffectTaskManager *tasks = ((const FieldMapWork *)sFieldSystem->fieldMapWork)->effectTasks;
  std::vector<bool> busy;
  for (u32 i = 0; i < tasks->slotCount; i++) busy.push_back(tasks->slots[i].updateTask != nullptr);
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  const FieldEffectTask *effect = nullptr;
  u32 startedAt = 0, finishedAt = 0, resultAt = 0;
  VEC_Vec placed = {};
  for (u32 f = 1; f < 40 && sFieldSystem->task; f++) {
    MainLoopPass();
    for (u32 i = 0; i < tasks->slotCount && !effect; i++)
      if (!busy[i] && tasks->slots[i].updateTask) effect = &tasks->slots[i], startedAt = f;
    if (effect && effect->updateTask) {
      const auto *e = (const ObstacleEffect *)effect->work;
      if (!finishedAt && e->object.state == 1) finishedAt = f;
      if (f == startedAt) Easy3DObject_GetPosition(&e->object.object, &placed.x, &placed.y, &placed.z);
      EXPECT_EQ(e->object.state == 1, !Easy3DObject_IsVisible(&e->object.object));
      EXPECT_EQ(*Var(0x4001), 0) << "pass " << f;
    }
    if (!resultAt && *Var(0x4001) == 1) resultAt = f;
  }
  ASSERT_NE(effect, nullptr);
  const MapObject *player = PlayerAvatar_GetConstMapObject(sFieldSystem->playerAvatar);
  const s32 facing = MapObject_GetFacingDir(player);
  const s32 x = MapObject_GetX(player) + MapObject_GetDxFromDir(facing), z = MapObject_GetZ(player) + MapObject_GetDzFromDir(facing);
  VEC_Vec pos;
  MapObject_GetPosPtr(player, &pos);
  EXPECT_EQ(placed.x, (x * 16 + 8) * 4096);
  EXPECT_EQ(placed.z, (z * 16 + 8) * 4096);
  EXPECT_EQ(placed.y, pos.y);
  EXPECT_EQ(effect->updateTask, nullptr) << "ended";
  EXPECT_EQ(finishedAt - startedAt, kind == 0 ? 6u : 3u) << "its first update the pass after the start";
  EXPECT_EQ(resultAt, finishedAt + 1);
  EXPECT_EQ(*Var(0x4002), 1);
  EXPECT_EQ(sFieldSystem->task, nullptr);
}
TEST_F(ObstacleScenes, TheRockBreaksInFrontOfThePlayerAndTheScriptWaitsUntilItsEffectHasEnded) { Break(0); }
TEST_F(ObstacleScenes, TheObstacleOfKindOneBreaksAsTheRockDoes) { Break(1); }

// The floor window at its tile with its frame; it stays after the script
// and closes once its variable reads 0xFFFF.
TEST_F(ScriptRoad, TheFloorWindowStaysUntilItsVariableReadsClose) {
  ASSERT_TRUE(RunScript({FieldScript().Cmd("ShowCurrentFloor", {2, 3, 0x4002, 9}).Cmd("End")}, 2000));
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(sFieldSystem->bgConfig, 3);
  ASSERT_NE(map, nullptr);
  EXPECT_NE(map[2 * 32 + 1], 0) << "its frame left of (2, 3)";
  for (u32 f = 0; f < 3; f++) MainLoopPass();
  EXPECT_NE(map[2 * 32 + 1], 0) << "still shown";
  *Var(0x4002) = 0xFFFF;
  MainLoopPass();
  EXPECT_EQ(map[2 * 32 + 1], 0) << "closed";
}

// The special area's warp scene runs as the field's child application and
// the script goes on once it has ended.
TEST_F(ScriptRoad, TheSpecialAreaWarpSceneRunsBeforeTheScriptGoesOn) {
  const u32 apps = gFieldLeastAppsRun;
  ASSERT_TRUE(RunScript({FieldScript().Cmd("DoDWWarp").Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")}, 2000));
  EXPECT_EQ(gFieldLeastAppsRun, apps + 1);
  EXPECT_EQ(*Var(0x4001), 1);
}

// Each screen opens over the script and the script goes on once it has
// closed; a screen that holds a block in member 19 gives it back, so the
// heaps are as before.
TEST_F(ScriptRoad, ScreensOpenOverTheScriptAndGiveTheirBlocksBack) {
  const struct {
    const char *command;
    std::vector<romfix::ScriptArg> operands;
    u32 apps;  // the stand-in screens that ended
  } cases[] = {{"ShowDiplomaTarsk", {}, 1},        {"ShowDiplomaNationalZuv", {}, 1}, {"StartLibraryTV", {}, 1},
               {"OpenFrontierRecordsApp", {1, 2, 3}, 1}, {"205", {}, 1},
               {"0AC", {}, 1},                     {"0AF", {}, 1},                    {"OpenBattleTowerRecordsApp", {4, 5}, 1}};
  std::vector<FieldScript> scripts;
  for (const auto &c : cases)
    scripts.push_back(FieldScript().Cmd(c.command, c.operands).Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End"));
  ASSERT_TRUE(ftest::WriteCommonScripts(scripts));
  ASSERT_TRUE(Continue());
  for (u16 n = 0; n < std::size(cases); n++) {
    SCOPED_TRACE(cases[n].command);
    *Var(0x4001) = 0;
    const u32 apps = gFieldLeastAppsRun, field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD),
              records = HeapExp_FndGetTotalFreeSize(32);
    ScriptManager_Set(sFieldSystem, 2000 + n, nullptr);
    for (u32 f = 0; f < 200 && sFieldSystem->task; f++) MainLoopPass();
    ASSERT_EQ(sFieldSystem->task, nullptr);
    EXPECT_EQ(gFieldLeastAppsRun, apps + cases[n].apps);
    EXPECT_EQ(*Var(0x4001), 1);
    EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field);
    EXPECT_GE(HeapExp_FndGetTotalFreeSize(32), records);
  }
}

// Reading a screen's result with no block held reads 0 (255 for a party
// slot) and says so, the starter's save too.
TEST_F(ScriptRoad, AResultReadWithNoBlockReadsZero) {
  testing::internal::CaptureStderr();
  ASSERT_TRUE(RunScript({FieldScript()
                             .Cmd("SetVarFromValue", {0x4001, 9})
                             .Cmd("Unused_0A4", {0x4001})
                             .Cmd("SaveChosenStarter")
                             .Cmd("SetVarFromValue", {0x4002, 9})
                             .Cmd("GetSelectedItem", {0x4002})
                             .Cmd("GetSelectedPartySlot", {0x4003})
                             .Cmd("GetVrenPartySlot", {0x4004})
                             .Cmd("End")},
                        2000));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(*Var(0x4001), 0);
  EXPECT_EQ(SystemVars_GetPlayerStarter(SaveData_GetVarsFlags(sFieldSystem->saveData)), 0);
  size_t lines = 0;
  for (size_t at = 0; (at = err.find("with no block held", at)) != std::string::npos; at++) lines++;
  EXPECT_EQ(*Var(0x4002), 0);
  EXPECT_EQ(*Var(0x4003), 255);
  EXPECT_EQ(*Var(0x4004), 255);
  EXPECT_EQ(lines, 5u) << err;
}

// The party menus and summaries a script opens give back the slot chosen
// (255 for a cancel) and the selection result, and their blocks. The
// saved party: the lead, an egg, a fainted third.
TEST_F(ScriptRoad, PartyMenusAndSummariesAnswerTheirSlots) {
  UsePartyMenuFiles();
  enum How { NONE, TOUCH, BACK, PICK, STORE, TWO_CONFIRMED };
  const struct {
    FieldScript script;
    How how;  // the player at the menu
    u8 slot;
    u16 var1, var2;
  } cases[] = {
      {FieldScript().Cmd("OpenPartyMenuForTrade").Cmd("GetSelectedPartySlot", {0x4001}), TOUCH, 2, 2, 0},
      {FieldScript().Cmd("OpenPartyMenuForContest", {1, 2, 3, 0}).Cmd("GetContestPartyMenuResult", {0x4001, 0x4002}),
       TOUCH, 0, 0, 1},
      {FieldScript().Cmd("OpenPartyMenuForDaycare", {0}).Cmd("GetDayCarePartyMenuResult", {0x4001, 0x4002}), STORE, 2,
       2, 0},
      {FieldScript().Cmd("SetVrenSummary", {1}).Cmd("GetVrenPartySlot", {0x4001}), NONE, 0, 1, 0},
      // Left by B: no move slot chosen.
      {FieldScript().Cmd("OpenSummaryScreenTeachMove", {0, 33}).Cmd("GetSummarySelectedMoveSlot", {0x4001}), NONE, 0,
       SUMMARY_NO_MOVE_SLOT, 0},
      {FieldScript().Cmd("SelectMoveTutorVoskel").Cmd("GetSelectedPartySlot", {0x4001}), PICK, 2, 2, 0},
      {FieldScript().Cmd("OpenPartyMenuForUnionRoomBattle").Cmd("GetBattleHallSelectedSlots", {0x4001, 0x4002}), BACK,
       0, 255, 9},
      {FieldScript()
           .Cmd("OpenPartyMenuForUnionRoomBattle")
           .Cmd("GetBattleCastleSelectedSlots", {0x4001, 0x4002, 0x4003}),
       TWO_CONFIRMED, 0, 0, 2},
  };
  std::vector<FieldScript> scripts;
  for (const auto &c : cases) scripts.push_back(FieldScript(c.script).Cmd("End"));
  ASSERT_TRUE(ftest::WriteCommonScripts(scripts));
  ASSERT_TRUE(Continue());
  for (u16 n = 0; n < std::size(cases); n++) {
    SCOPED_TRACE(n);
    *Var(0x4001) = 9, *Var(0x4002) = 9;
    ftest::PartyMenuPlayer player;
    switch (cases[n].how) {
    case TOUCH: player.Touch(cases[n].slot); break;
    case BACK: player.Back(); break;
    case PICK: player.Pick(cases[n].slot); break;
    case STORE: player.Pick(cases[n].slot).Entry(PARTY_ACTION_STORE); break;
    case TWO_CONFIRMED:  // the lead and the third, then confirmed
      player.Pick(0).Entry(PARTY_ACTION_ENTER).Pick(2).Entry(PARTY_ACTION_ENTER).Confirm();
      break;
    case NONE: break;
    }
    const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD), records = HeapExp_FndGetTotalFreeSize(32);
    ScriptManager_Set(sFieldSystem, 2000 + n, nullptr);
    for (u32 f = 0; f < 400 && sFieldSystem->task; f++) Pass(&player);
    ASSERT_EQ(sFieldSystem->task, nullptr);
    EXPECT_TRUE(player.Done());
    EXPECT_EQ(*Var(0x4001), cases[n].var1);
    if (n == 1 || n == 2 || n >= 6) {
      EXPECT_EQ(*Var(0x4002), cases[n].var2);
    }
    EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field);
    EXPECT_GE(HeapExp_FndGetTotalFreeSize(32), records);
  }
}

// The scratch cards' block stays for the reads after the game, which
// answer each card's item and count (nothing past the third card), until
// it is freed; a read then finds no block.
TEST_F(ScriptRoad, TheScratchCardsBlockIsReadUntilFreed) {
  testing::internal::CaptureStderr();
  ASSERT_TRUE(RunScript({FieldScript()
                             .Cmd("OpenScratchOffCardsApp")
                             .Cmd("GetScratchOffCardsWonItem", {2, 0x4001, 0x4002})
                             .Cmd("GetScratchOffCardsWonItem", {3, 0x4003, 0x4004})
                             .Cmd("FreeScratchOffCardsArgs")
                             .Cmd("GetScratchOffCardsWonItem", {0, 0x4005, 0x4006})
                             .Cmd("End")},
                        2000));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(*Var(0x4001), 0) << "the stand-in game wins nothing";
  EXPECT_NE(err.find("a scratch card past the three"), std::string::npos) << err;
  EXPECT_NE(err.find("the scratch cards read with no block held"), std::string::npos) << err;
  EXPECT_EQ(*Var(0x4005), 0);
}

// The party's egg hatches; an empty photo slot answers 1 and shows
// nothing, and without an online login the trade station and the online
// tower answer 0 and start nothing; the dress-up runs and answers 0 for
// a dress-up that did not end with 1.
TEST_F(ScriptRoad, TheEggHatchesWhileEmptyPhotosAndNoLoginOpenNothing) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                             .Cmd("HatchEgg")
                                             .Cmd("ShowDressUpPhoto", {0, 0x4001})
                                             .Cmd("0A8", {1, 0x4002})
                                             .Cmd("TryStartQXTApp", {1, 0x4003})
                                             .Cmd("2F6", {1, 2, 0x4004})
                                             .Cmd("End"),
                                         FieldScript().Cmd("0A6", {0, 0x4005, 5}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  for (u16 v = 0x4001; v <= 0x4005; v++) *Var(v) = 9;
  Party *party = SaveData_GetParty(sFieldSystem->saveData);
  Voskel *egg = nullptr;
  for (u32 i = 0; i < Party_GetCurrentCount(party) && !egg; i++)
    if (Voskel_GetValue(Party_GetVoskelBySlotIndex(party, (s32)i), VOSKEL_VALUE_IS_EGG, nullptr))
      egg = Party_GetVoskelBySlotIndex(party, (s32)i);
  ASSERT_NE(egg, nullptr);
  const u32 apps = gFieldLeastAppsRun;
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  ftest::NamingPlayer naming;  // OK on the empty nickname
  for (u32 f = 0; f < 200 && sFieldSystem->task; f++) naming.Frame(), MainLoopPass();
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(Voskel_GetValue(egg, VOSKEL_VALUE_IS_EGG, nullptr), 0u) << "hatched";
  EXPECT_EQ(gFieldLeastAppsRun, apps);
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_EQ(*Var(0x4002), 1);
  EXPECT_EQ(*Var(0x4003), 0);
  EXPECT_EQ(*Var(0x4004), 0);
  ScriptManager_Set(sFieldSystem, 2001, nullptr);
  for (u32 f = 0; f < 200 && sFieldSystem->task; f++) MainLoopPass();
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(gFieldLeastAppsRun, apps + 1);
  EXPECT_EQ(*Var(0x4005), 0);
}

// The sentence editor opens over the script for two words, which read none
// while it runs.
TEST_F(ScriptRoad, TheWordsReadNoneWhileTheSentenceEditorRuns) {
  UseKitFile(fkit::kSoundArchivePath);
  UseKitFile(fkit::kSpriteAnimPath);
  for (u32 archive : {26u, 76u, 191u}) UseKitFile(PathOf(archive).c_str());
  ASSERT_TRUE(ftest::WriteCommonScripts(
      {FieldScript().Cmd("ChooseTwoCustomMessageWords", {0, 0x4001, 0x4002, 0x4003}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  for (u16 v = 0x4001; v <= 0x4003; v++) *Var(v) = 9;
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  for (u32 f = 0; f < 60; f++) MainLoopPass();
  EXPECT_NE(sFieldSystem->task, nullptr) << "the editor waits for the player";
  EXPECT_TRUE(FieldSystem_IsRunningApplication(sFieldSystem));
  EXPECT_EQ(*Var(0x4001), 9);
  EXPECT_EQ(*Var(0x4002), 0xFFFF);
  EXPECT_EQ(*Var(0x4003), 0xFFFF);
}

// A sentence word put into the message template holds the word's text.
TEST_F(ScriptRoad, ASentenceWordGoesIntoTheTemplate) {
  ASSERT_TRUE(ftest::WriteCommonScripts(
      {FieldScript().Cmd("BufferCustomMessageWord", {1, 13}).Cmd("WaitTime", {30, 0x4001}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  for (u32 f = 0; f < 5; f++) MainLoopPass();
  ASSERT_NE(sFieldSystem->task, nullptr) << "still waiting";
  auto **strTemplate = (StringTemplate **)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
  ASSERT_TRUE(strTemplate && *strTemplate);
  const String *text = (*strTemplate)->args[1].string;
  EXPECT_EQ(std::vector<u16>(text->data, text->data + text->size), romfix::FCodes("W2_2")) << "the kit's word 13";
}

// The shrine cut-scene runs as the field's child application over the
// script, which goes on once the field map is back; its records are freed.
TEST_F(ScriptRoad, TheShrineCutsceneRunsBeforeTheScriptGoesOn) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript().Cmd("2FB").Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  FieldSystem *fs = sFieldSystem;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  ScriptManager_Set(fs, 2000, nullptr);
  u32 sceneFrames = 0;
  for (u32 f = 0; f < 300 && fs->task; f++) {
    MainLoopPass();
    const ApplicationManager *child = fs->processManager->child;
    if (child && child->appTemplate.init == FlygronenouCutscene_Init) {
      sceneFrames++;
      EXPECT_EQ(*Var(0x4001), 0) << "the script waits";
    }
  }
  ASSERT_EQ(fs->task, nullptr);
  EXPECT_GT(sceneFrames, 0u);
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_TRUE(FieldSystem_IsRunningFieldMap(fs));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
}

// Map A's containment units: started, they run while the switching off
// waits on its first frame, or, their creatures freed, both stand with the
// units off; switched off, the running animation ends its loop, then the
// switching off plays once, and only then does the script go on.
TEST_F(ScriptRoad, TheContainmentUnitsRunUntilSwitchedOffUnlessTheirCreaturesAreFree) {
  const u16 kFreed = 2429;
  struct Units {
    MapPropAnimation *run, *off;
  };
  auto units = [] {
    auto *m = (MapPropAnimationManager *)sFieldSystem->mapPropAnimMan;
    return Units{MapPropAnimationManager_GetAnimation(fkit::kContainmentUnitsModel, 0, m),
                 MapPropAnimationManager_GetAnimation(fkit::kContainmentUnitsModel, 1, m)};
  };
  // Freed: no switching off is asked, both stand.
  ASSERT_TRUE(RunScript({FieldScript().Cmd("SetFlag", {kFreed}).Cmd("InitLakeGuardianContainmentUnits").Cmd("End")}, 2000));
  Units u = units();
  ASSERT_NE(u.run, nullptr);
  ASSERT_NE(u.off, nullptr);
  EXPECT_TRUE(u.run->paused);
  EXPECT_TRUE(u.off->paused);
  EXPECT_TRUE(MapPropAnimation_IsOnLastFrame(u.off));
  for (u32 f = 0; f < 10; f++) MainLoopPass();
  EXPECT_TRUE(MapPropAnimation_IsOnLastFrame(u.off)) << "they stay off";

  TearDown();
  SetUp();
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                             .Cmd("InitLakeGuardianContainmentUnits")
                                             .Cmd("DeactivateLakeGuardianContainmentUnits")
                                             .Cmd("SetVarFromValue", {0x4001, 1})
                                             .Cmd("End")}));
  ASSERT_TRUE(Continue());
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  u = units();
  ASSERT_NE(u.off, nullptr);
  bool offStarted = false, runStoppedFirst = true;
  u32 frames = 0;
  for (; frames < 100 && sFieldSystem->task; frames++) {
    MainLoopPass();
    if (!u.off->paused) {
      offStarted = true;
      runStoppedFirst = runStoppedFirst && u.run->paused && MapPropAnimation_IsOnLastFrame(u.run);
    }
    if (!MapPropAnimation_IsLoopFinished(u.off)) {
      EXPECT_EQ(*Var(0x4001), 0) << frames;
    }
  }
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_TRUE(offStarted);
  EXPECT_TRUE(runStoppedFirst);
  EXPECT_EQ(u.off->loopCount, 1) << "switched off once";
  EXPECT_TRUE(MapPropAnimation_IsLoopFinished(u.off));
  EXPECT_GE(frames, fkit::kUnitsOffFrames);
  EXPECT_EQ(*Var(0x4001), 1);
}

// The capsule editor opens over the script with the save's seal case and
// party on its first capsule; B leaves it, the field map comes back, the
// records are freed and only then does the script go on.
TEST_F(ScriptRoad, TheCapsuleEditorRunsUntilLeftAndTheFieldMapComesBack) {
  ASSERT_TRUE(ftest::WriteCommonScripts(
      {FieldScript().Cmd("OpenSealCapsuleEditor").Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  FieldSystem *fs = sFieldSystem;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  ScriptManager_Set(fs, 2000, nullptr);
  CapsuleMenuArgs seen = {};
  u32 editorFrames = 0;
  for (u32 f = 0; f < 60; f++) {
    MainLoopPass();
    const ApplicationManager *child = fs->processManager->child;
    if (child && child->appTemplate.init == CapsuleMenu_Init) {
      seen = *(const CapsuleMenuArgs *)child->args;
      editorFrames++;
    }
  }
  ASSERT_GT(editorFrames, 0u);
  EXPECT_FALSE(fs->runningFieldMap);
  EXPECT_EQ(*Var(0x4001), 0) << "the script waits";
  EXPECT_EQ(seen.sealCase, SaveData_GetSealCase(fs->saveData));
  EXPECT_EQ(seen.partyBlock, SaveData_GetParty(fs->saveData));
  EXPECT_EQ(seen.partyCount, (s32)Party_GetCurrentCount(SaveData_GetParty(fs->saveData)));
  EXPECT_EQ(seen.party[0], Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), 0));
  EXPECT_EQ(seen.party[5], nullptr);
  EXPECT_EQ(seen.capsuleIndex, 0);
  Press(0x2);
  MainLoopPass();
  Press(0);
  for (u32 f = 0; f < 200 && fs->task; f++) MainLoopPass();
  ASSERT_EQ(fs->task, nullptr);
  EXPECT_EQ(fs->processManager->child, nullptr);
  EXPECT_TRUE(FieldSystem_IsRunningFieldMap(fs));
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
}

// Giving a decorated capsule runs the party menu over the field: a
// cancelled menu puts it on no creature, a chosen creature wears it (its
// number from 1 and its seals), and each time the editor opens again on
// the capsule it showed, until it is left.
TEST_F(ScriptRoad, AGivenCapsuleGoesOnTheChosenCreatureAndTheEditorOpensAgain) {
  UsePartyMenuFiles();
  ASSERT_TRUE(ftest::WriteCommonScripts(
      {FieldScript().Cmd("OpenSealCapsuleEditor").Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  FieldSystem *fs = sFieldSystem;
  SealCase *seals = SaveData_GetSealCase(fs->saveData);
  seals->capsules[1].seals[0] = {3, 7, 9};  // the kit's lead wears capsule 0
  Party *party = SaveData_GetParty(fs->saveData);
  auto worn = [party] {
    std::vector<u32> w;
    for (u32 i = 0; i < Party_GetCurrentCount(party); i++)
      w.push_back(Voskel_GetValue(Party_GetVoskelBySlotIndex(party, (s32)i), VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr));
    return w;
  };
  const std::vector<u32> before = worn();
  ASSERT_GE(before.size(), 3u);
  ASSERT_EQ(before[2], 0u);  // the third: the second is an egg, which the menu refuses
  ScriptManager_Set(fs, 2000, nullptr);
  auto child = [fs] { return fs->processManager->child ? fs->processManager->child->appTemplate.init : nullptr; };
  auto rec = [fs] { return (const CapsuleManager *)fs->processManager->child->data; };
  auto pass = [](u32 frames) {
    for (u32 f = 0; f < frames; f++) MainLoopPass();
  };
  auto key = [&](u32 keys) {
    Press(keys);
    MainLoopPass();
    Press(0);
    pass(5);
  };
  // Gives the capsule under the cursor; at the party menu, B or the
  // member's Set with its message read.
  auto give = [&](u32 slot) {
    key(0x1);  // the capsule's menu
    ftest::PartyMenuPlayer player;
    if (slot == PARTY_MENU_SLOT_CANCEL) player.Back();
    else player.Pick((u8)slot).Entry(PARTY_ACTION_SET_SEAL).Read();
    key(0x1);  // give
    bool menu = false;
    for (u32 f = 0; f < 400 && !(menu && child() == CapsuleMenu_Init); f++) {
      Pass(&player);
      if (child() == PartyMenu_Init) {
        menu = true;
        EXPECT_EQ(((const PartyMenuArgs *)fs->processManager->child->args)->mode, PARTY_MENU_MODE_BALL_SEAL);
      }
    }
    EXPECT_TRUE(menu);
    EXPECT_TRUE(player.Done());
    pass(10);
  };
  pass(30);
  ASSERT_EQ(child(), CapsuleMenu_Init);
  key(0x10);  // capsule 1
  give(PARTY_MENU_SLOT_CANCEL);
  ASSERT_EQ(child(), CapsuleMenu_Init) << "the editor again";
  EXPECT_EQ(rec()->cursorCapsules[0], 1);
  EXPECT_EQ(worn(), before) << "a cancelled menu changes nothing";
  give(2);
  ASSERT_EQ(child(), CapsuleMenu_Init);
  EXPECT_EQ(rec()->cursorCapsules[0], 1);
  std::vector<u32> after = before;
  after[2] = 2;
  EXPECT_EQ(worn(), after);
  BallCapsule on = {};
  Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 2), VOSKEL_VALUE_BALL_CAPSULE, &on);
  EXPECT_EQ(on.seals[0].type, 3);
  EXPECT_EQ(*Var(0x4001), 0);
  key(0x2);
  for (u32 f = 0; f < 200 && fs->task; f++) MainLoopPass();
  ASSERT_EQ(fs->task, nullptr);
  EXPECT_TRUE(FieldSystem_IsRunningFieldMap(fs));
  EXPECT_EQ(*Var(0x4001), 1);
}

// A seal taken from the editor's list with the stylus, dropped on the
// capsule, previewed and confirmed is in the seal case that a save writes;
// the editor's overlay brings the ball effects' two and takes them away.
TEST_F(ScriptRoad, ASealPlacedOnACapsuleAndConfirmedIsSaved) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript().Cmd("OpenSealCapsuleEditor").Cmd("End")}));
  ASSERT_TRUE(Continue());
  FieldSystem *fs = sFieldSystem;
  SealCase *seals = SaveData_GetSealCase(fs->saveData);
  std::memset(seals, 0, sizeof *seals);
  seals->stock[9] = 3;  // seal 10, the list's only kind
  ScriptManager_Set(fs, 2000, nullptr);
  auto rec = [fs] {
    const ApplicationManager *child = fs->processManager->child;
    return child && child->appTemplate.init == CapsuleMenu_Init ? (const CapsuleManager *)child->data : nullptr;
  };
  auto touch = [](u16 x, u16 y, u32 frames) {
    ::s_tpData = {x, y, 1, TP_VALIDITY_VALID};
    for (u32 f = 0; f < frames; f++) MainLoopPass();
  };
  auto lift = [] {
    ::s_tpData = {};
    MainLoopPass();
  };
  for (u32 f = 0; f < 60 && !(rec() && rec()->subState == 3); f++) MainLoopPass();
  ASSERT_NE(rec(), nullptr);
  EXPECT_TRUE(PortOvl_IsLoaded(76) && PortOvl_IsLoaded(11) && PortOvl_IsLoaded(12))
      << "the editor's overlay brings the ball effects' two";
  touch(60, 60, 1);  // a tap edits the capsule under the cursor
  lift();
  for (u32 f = 0; f < 30 && rec()->subState != 4; f++) MainLoopPass();
  ASSERT_EQ(rec()->function, 1);
  ASSERT_EQ(rec()->subState, 4u);
  touch((u16)fkit::KitCapsuleSlotX(0), (u16)fkit::KitCapsuleSlotY(0), 1);
  EXPECT_EQ(rec()->draggedSeal, 0u);
  touch(200, 80, 2);
  lift();
  EXPECT_EQ(rec()->sealEntries[0].x, 200) << "placed";
  EXPECT_EQ(seals->stock[9], 2);
  touch((u16)fkit::KitCapsuleSlotX(10), (u16)fkit::KitCapsuleSlotY(10), 1);  // the preview
  lift();
  EXPECT_EQ(rec()->subState, 5u);
  for (u32 f = 0; f < 200 && rec()->subState == 5; f++) MainLoopPass();
  EXPECT_EQ(rec()->subState, 4u) << "the preview throws and ends";
  EXPECT_EQ(rec()->previewCreatureSprite, nullptr);
  touch((u16)fkit::KitCapsuleSlotX(11), (u16)fkit::KitCapsuleSlotY(11), 1);  // confirm
  lift();
  for (u32 f = 0; f < 30 && rec()->function != 0; f++) MainLoopPass();
  ASSERT_EQ(rec()->function, 0);
  Press(0x2);
  MainLoopPass();
  Press(0);
  for (u32 f = 0; f < 200 && fs->task; f++) MainLoopPass();
  ASSERT_EQ(fs->task, nullptr);
  EXPECT_FALSE(PortOvl_IsLoaded(76) || PortOvl_IsLoaded(11) || PortOvl_IsLoaded(12));
  ASSERT_EQ(SaveData_Save(fs->saveData), SAVE_DONE);
  std::memset(seals, 0, sizeof *seals);
  KovatSaveReload();
  const SealCase *saved = SaveData_GetSealCase(SaveData_Ptr());
  EXPECT_EQ(saved->capsules[0].seals[0].type, 10);
  EXPECT_EQ(saved->capsules[0].seals[0].x, 200);
  EXPECT_EQ(saved->capsules[0].seals[0].y, 80);
  EXPECT_EQ(saved->stock[9], 2);
}

// The hall's win records, kept by the hall's own record update from its
// streak and species statistics; the keeper's template slots read back as
// numbers.
class HallRecords : public ScriptRoad {
 protected:
  // Continues; sets the records up when `init`; runs the script's
  // commands and then holds the script (its template kept) for reading.
  void Run(FieldScript script, bool init, const std::function<void()> &before = {}) {
    ASSERT_TRUE(ftest::WriteCommonScripts(
        {script.Cmd("SetVarFromValue", {0x4010, 1}).Cmd("WaitTime", {60, 0x4011}).Cmd("End")}));
    ASSERT_TRUE(Continue());
    if (init) SaveDataExtra_Init(Save());
    if (before) before();
    *Var(0x4010) = 0;
    ScriptManager_Set(sFieldSystem, 2000, nullptr);
    for (u32 f = 0; f < 30 && *Var(0x4010) != 1; f++) MainLoopPass();
    ASSERT_EQ(*Var(0x4010), 1);
    ASSERT_NE(sFieldSystem->task, nullptr) << "held";
  }
  static SaveData *Save() { return sFieldSystem->saveData; }
  static BattleFrontier *Frontier() { return SaveData_GetBattleFrontier(Save()); }
  // A streak of `wins` with `species` in record kind `kind`.
  static void Win(u32 kind, u16 species, u16 wins) {
    const u32 streak = 35 + 12 * kind, speciesStat = 36 + 12 * kind;
    BattleFrontierSave_SetStat(Frontier(), streak, FRONTIER_PLAYER, wins);
    BattleFrontierSave_SetStat(Frontier(), speciesStat, FRONTIER_PLAYER, species);
    u32 result = 0;
    s32 saved = 0;
    ASSERT_TRUE(BattleHallWinRecords_UpdateRecord(Save(), streak, speciesStat, FRONTIER_PLAYER, kind, 32, &result,
                                                  &saved));
  }
  static u32 Points() {
    return WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(Save()), 0, TOWER_OP_READ);
  }
  // Template slot `slot` as a number; -1 when it holds no digits.
  static s64 Slot(u32 slot) {
    auto **t = (StringTemplate **)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
    const String *text = (*t)->args[slot].string;
    if (!text || !text->size) return -1;
    s64 n = 0;
    for (u32 i = 0; i < text->size; i++) n = n * 10 + (text->data[i] - 289);
    return n;
  }
  static FieldScript Keeper() {
    return FieldScript().Cmd("GetBattleHallRecordKeeperStats", {0, 1, 2, 3, 0x4001, 0x4002});
  }
};

// With the records' area never set up every question answers 0 and the
// keeper leaves its slots alone.
TEST_F(HallRecords, AnAreaNeverSetUpAnswersZero) {
  Run(FieldScript()
           .Cmd("SetVarFromValue", {0x4002, 9})
           .Cmd("SetVarFromValue", {0x4003, 9})
           .Cmd("SetVarFromValue", {0x4004, 9})
           .Cmd("GetBattleHallRecordKeeperStats", {0, 1, 2, 3, 0x4001, 0x4002})
           .Cmd("GetNumSpeciesWithBattleHallRecords", {0x4003})
           .Cmd("GetBattleHallTotalSinglesRecord", {0x4004}),
      false);
  EXPECT_EQ(*Var(0x4002), 0);
  EXPECT_EQ(*Var(0x4003), 0);
  EXPECT_EQ(*Var(0x4004), 0);
  for (u32 slot = 0; slot < 4; slot++) EXPECT_EQ(Slot(slot), -1) << slot;
}

// The keeper over the kit's milestones (j at 20 (j + 1), worth j + 1).
TEST_F(HallRecords, TheKeeperRewardsEachMilestoneOnce) {
  struct Case {
    const char *name;
    std::vector<u16> singles;  // wins of species 1, 2, ...
    u16 index;
    u16 result, newIndex;
    s64 reached, next, points;
  } cases[] = {
      {"nothing won", {}, 0, 0, 0, 20, 20, 0},
      {"three at once", {60, 5}, 0, 1, 3, 60, 80, 6},
      {"none new", {60, 5}, 3, 2, 3, 20, 80, 0},
      {"the last one passed", {940}, 46, 1, 47, 940, 940, 47},
      {"all passed before", {65}, 47, 3, 47, -1, -1, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != cases) TearDown(), SetUp();  // the machine as it started
    u32 pointsBefore = 0;
    Run(Keeper(), true, [&] {
      for (u16 i = 0; i < c.singles.size(); i++) Win(0, (u16)(i + 1), c.singles[i]);
      *Var(0x4001) = c.index;
      pointsBefore = Points();
      GameRecords_SetRecordValue(SaveData_GetGameRecords(Save()), 68, 5);
    });
    u32 total = 0;
    for (u16 w : c.singles) total += w;
    EXPECT_EQ(*Var(0x4002), c.result);
    EXPECT_EQ(*Var(0x4001), c.newIndex);
    EXPECT_EQ(Slot(0), total);
    EXPECT_EQ(Slot(1), c.reached);
    EXPECT_EQ(Slot(2), c.next);
    EXPECT_EQ(Slot(3), c.points);
    const u32 gained = c.points > 0 ? (u32)c.points : 0;
    EXPECT_EQ(Points(), pointsBefore + gained);
    EXPECT_EQ(GameRecords_GetRecordValue(SaveData_GetGameRecords(Save()), 68), 5 + gained);
  }
}

// A species with wins in any kind counts; the singles total stops at 10000.
TEST_F(HallRecords, SpeciesCountAndSinglesTotal) {
  Run(FieldScript()
           .Cmd("GetNumSpeciesWithBattleHallRecords", {0x4003})
           .Cmd("GetBattleHallTotalSinglesRecord", {0x4004}),
      true, [] { Win(0, 1, 9999), Win(0, 2, 2001), Win(1, 3, 4), Win(2, 1, 7); });
  EXPECT_EQ(*Var(0x4003), 3);
  EXPECT_EQ(*Var(0x4004), 10000);
}

TEST_F(HallRecords, OnlyALatestSinglesStreakOfFiftyCounts) {
  for (u16 streak : {49, 50, 51}) {
    if (streak != 49) TearDown(), SetUp();
    Run(FieldScript().Cmd("CheckIfBattleHallStreakIs50", {0x4005}), false,
        [&] { BattleFrontierSave_SetStat(Frontier(), 35, FRONTIER_PLAYER, streak); });
    EXPECT_EQ(*Var(0x4005), streak == 50) << streak;
  }
}

// Giving up a factory streak clears its flag and its latest statistics,
// and the partner's bit for a link streak; the others stay. A type or
// level past the factory's changes nothing.
TEST_F(HallRecords, GivingUpAFactoryStreakClearsOnlyThatStreak) {
  struct Case {
    u16 type, level;
    u32 flagsAfter;
    std::vector<u32> cleared;
  } cases[] = {{0, 0, 0xFE, {11, 13}}, {3, 1, 0x7F, {104, 119, 121}}, {4, 0, 0xFF, {}}, {0, 2, 0xFF, {}}};
  const std::vector<u32> stats = {11, 13, 15, 17, 19, 102, 104, 119, 121};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.level);
    if (&c != cases) TearDown(), SetUp();
    testing::internal::CaptureStderr();
    Run(FieldScript().Cmd("DeleteActiveBattleFactoryStreak", {c.type, c.level}), false, [&] {
      for (u32 bit = 0; bit < 8; bit++) BattleFactoryStreakFlags_SetFlag(BattleFactoryStreakFlags_Get(Save()), 10, bit, TRUE);
      for (u32 id : stats) BattleFrontierSave_SetStat(Frontier(), id, BattleFrontierStats_GetHostFriendIdx(id), 1);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    u32 flags = 0;
    for (u32 bit = 0; bit < 8; bit++)
      flags |= (u32)BattleFactoryStreakFlags_GetFlag(BattleFactoryStreakFlags_Get(Save()), 10, bit) << bit;
    EXPECT_EQ(flags, c.flagsAfter);
    for (u32 id : stats) {
      const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), id) != c.cleared.end();
      EXPECT_EQ(BattleFrontierSave_GetStat(Frontier(), id, BattleFrontierStats_GetHostFriendIdx(id)), cleared ? 0 : 1) << id;
    }
    EXPECT_EQ(err.find("does not exist") != std::string::npos, c.flagsAfter == 0xFF) << err;
  }
}

// The lobbies ask for the party the game's own gift command built on the
// kit's (species 1 at level 10, an egg of species 1, species 4 at 20).
TEST_F(HallRecords, TheLobbiesAnswerWhetherThePartyMayEnter) {
  Run(FieldScript()
          .Cmd("GiveVoskel", {1, 29, 0, 0x4020})
          .Cmd("CallBattleHallLobbyFunction", {0, 1, 0x4001})
          .Cmd("GiveVoskel", {1, 30, 0, 0x4020})
          .Cmd("CallBattleHallLobbyFunction", {0, 1, 0x4002})
          .Cmd("CallBattleHallLobbyFunction", {0, 2, 0x4003})
          .Cmd("GiveVoskel", {1, 30, 0, 0x4020})
          .Cmd("CallBattleHallLobbyFunction", {0, 2, 0x4004})
          .Cmd("CallBattleCastleLobbyFunction", {0, 3, 0x4005})
          .Cmd("CallBattleCastleLobbyFunction", {0, 2, 0x4006})
          .Cmd("CallBattleArcadeLobbyFunction", {0, 2, 0x4007})
          .Cmd("CallBattleArcadeLobbyFunction", {0, 1, 0x4008}),
      false);
  EXPECT_EQ(Party_GetCurrentCount(SaveData_GetParty(Save())), 6u);
  EXPECT_EQ(*Var(0x4001), 0) << "level 29 is too low";
  EXPECT_EQ(*Var(0x4002), 1);
  EXPECT_EQ(*Var(0x4003), 0) << "two needed: one of level 30 and an egg of its species";
  EXPECT_EQ(*Var(0x4004), 1) << "two of one species";
  EXPECT_EQ(*Var(0x4005), 0) << "three needed of two species";
  EXPECT_EQ(*Var(0x4006), 1);
  EXPECT_EQ(*Var(0x4007), 1);
  EXPECT_EQ(*Var(0x4008), 1);
}

// A lobby's saved streak: the flag of the type, the partner's bit for the
// link type; giving it up clears the flag and the latest statistics (the
// castle's points too, its ranks back to 1) and nothing of another type.
TEST_F(HallRecords, TheLobbiesReadAndGiveUpTheirSavedStreaks) {
  testing::internal::CaptureStderr();
  Run(FieldScript()
          .Cmd("SetVarFromValue", {0x4006, 9})
          .Cmd("CallBattleHallLobbyFunction", {1, 0, 0x4001})
          .Cmd("CallBattleHallLobbyFunction", {1, 3, 0x4002})
          .Cmd("CallBattleHallLobbyFunction", {2, 1, 0x4003})
          .Cmd("CallBattleCastleLobbyFunction", {2, 1, 0x4004})
          .Cmd("CallBattleHallLobbyFunction", {3, 0, 0x4020})
          .Cmd("CallBattleHallLobbyFunction", {1, 0, 0x4005})
          .Cmd("CallBattleHallLobbyFunction", {9, 0, 0x4006})
          .Cmd("CallBattleHallLobbyFunction", {1, 4, 0x4007})
          .Cmd("DeleteActiveBattleCastleStreak", {1})
          .Cmd("DeleteActiveBattleArcadeStreak", {3})
          .Cmd("DeleteActiveBattleHallStreak", {5}),
      false, [] {
        SaveData *save = Save();
        for (u32 t = 0; t < 4; t++) {
          BattleHallStreakFlags_SetFlag(BattleHallStreakFlags_Get(save), 5, t, TRUE);
          BattleCastlePersistentSave_SetFlag(BattleCastlePersistentSave_Get(save), 9, t, TRUE);
          BattleArcadeStreakFlags_SetFlag(BattleArcadeStreakFlags_Get(save), 8, t, TRUE);
        }
        for (u32 id : {35u, 47u, 71u, 79u, 80u, 83u, 84u, 85u, 95u, 143u}) BattleFrontierSave_SetStat(Frontier(), id, BattleFrontierStats_GetHostFriendIdx(id), 5);
        BattleFrontierSave_SetStat(Frontier(), 48, FRONTIER_PLAYER, 77);
        BattleFrontierSave_SetStat(Frontier(), 110, BattleFrontierStats_GetHostFriendIdx(110), 1);
      });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_EQ(*Var(0x4002), 0) << "the link type reads the partner's bit, not the flag";
  EXPECT_EQ(*Var(0x4003), 77) << "the latest species of the doubles";
  EXPECT_EQ(*Var(0x4004), 0) << "the castle keeps no species";
  EXPECT_EQ(*Var(0x4005), 0) << "given up";
  EXPECT_EQ(*Var(0x4006), 0) << "no such function";
  EXPECT_EQ(*Var(0x4007), 0);
  EXPECT_NE(err.find("lobby challenge type 4 does not exist"), std::string::npos) << err;
  EXPECT_NE(err.find("lobby challenge type 5 does not exist"), std::string::npos) << err;
  SaveData *save = Save();
  const auto stat = [](u32 id) { return BattleFrontierSave_GetStat(Frontier(), id, BattleFrontierStats_GetHostFriendIdx(id)); };
  const auto flags = [&](auto get, auto *field, u32 id) {
    u32 bits = 0;
    for (u32 t = 0; t < 4; t++) bits |= (get(field, id, t) ? 1u : 0u) << t;
    return bits;
  };
  EXPECT_EQ(flags(BattleHallStreakFlags_GetFlag, BattleHallStreakFlags_Get(save), 5), 0xEu);
  EXPECT_EQ(flags(BattleCastlePersistentSave_GetFlag, BattleCastlePersistentSave_Get(save), 9), 0xDu);
  EXPECT_EQ(flags(BattleArcadeStreakFlags_GetFlag, BattleArcadeStreakFlags_Get(save), 8), 0x7u);
  const std::pair<u32, u16> after[] = {{35, 0}, {47, 5}, {71, 5}, {79, 0}, {80, 0}, {83, 1}, {84, 1}, {85, 1},
                                       {95, 5}, {143, 0}, {110, 0}};
  for (auto [id, value] : after) EXPECT_EQ(stat(id), value) << id;
}

// A lobby's challengers come from the party menu of its kind, count and
// level; its record stays for the selected-slots command, which frees it.
TEST_F(HallRecords, TheLobbiesChooseTheirChallengersFromThePartyMenu) {
  const struct {
    const char *lobby, *slots;
    u16 mode;
    u8 kind, counts, level;
  } cases[] = {{"CallBattleHallLobbyFunction", "GetBattleHallSelectedSlots", 0, 22, 0x11, 30},
               {"CallBattleHallLobbyFunction", "GetBattleHallSelectedSlots", 1, 22, 0x22, 30},
               {"CallBattleCastleLobbyFunction", "GetBattleCastleSelectedSlots", 0, 23, 0x33, 100},
               {"CallBattleArcadeLobbyFunction", "GetBattleArcadeSelectedSlots", 2, 23, 0x22, 100}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lobby);
    if (&c != cases) TearDown(), SetUp();
    std::vector<romfix::ScriptArg> slots = {0x4002, 0x4003};
    if (std::string(c.slots) != "GetBattleHallSelectedSlots") slots.push_back(0x4004);
    ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                               .Cmd(c.lobby, {4, c.mode, 0x4001})
                                               .Cmd("SetVarFromValue", {0x4010, 1})
                                               .Cmd("WaitTime", {1, 0x4011})
                                               .Cmd(c.slots, slots)
                                               .Cmd("End")}));
    ASSERT_TRUE(Continue());
    *Var(0x4010) = 0, *Var(0x4002) = 9;
    ftest::PartyMenuPlayer player;
    player.Back();
    const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    ScriptManager_Set(sFieldSystem, 2000, nullptr);
    const PartyMenuArgs *menu = nullptr;
    PartyMenuArgs seen = {};
    for (u32 f = 0; f < 200 && sFieldSystem->task; f++) {
      Pass(&player);
      auto **cell = (PartyMenuArgs **)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_DATA_PTR);
      if (cell && *cell && !menu) menu = *cell, seen = **cell;
      if (*Var(0x4010) == 1) {
        EXPECT_NE(menu, nullptr) << "the script waited for the menu";
      }
    }
    ASSERT_EQ(sFieldSystem->task, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(seen.mode, c.kind);
    EXPECT_EQ(seen.selectionCounts, c.counts);
    EXPECT_EQ(seen.levelLimit, c.level);
    EXPECT_EQ(*Var(0x4002), 255) << "cancelled";
    EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field) << "the menu's record freed";
  }
}

// The cooking's commands: the check answers from the bag's berries and the
// treat case; the cooking opens the treat berry selection over the script,
// which waits until the bag is closed and gets the context's heap back.
// The hall's record list over the kit's name groups (group g: the species
// s with s % 9 == g % 9; group 9 every species).
class HallRecordList : public HallRecords {
 protected:
  // Continues with the records of `setUp` and opens the list of `type`
  // and `group`, the place kept in 0x4002 and 0x4003.
  void Open(u16 type, u16 group, bool init, const std::function<void()> &setUp = {}) {
    ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                               .Cmd("ShowBattleHallRecordVrenSelectionMenu", {type, group, 0x4001, 0x4002, 0x4003})
                                               .Cmd("SetVarFromValue", {0x4010, 1})
                                               .Cmd("End")}));
    UseKitFile(PathOf(fkit::kIndexDataArchive).c_str());
    ASSERT_TRUE(Continue());
    if (init) SaveDataExtra_Init(Save());
    if (setUp) setUp();
    Reopen();
  }
  // Opens the list again on the running field.
  void Reopen() {
    *Var(0x4010) = 0;
    ScriptManager_Set(sFieldSystem, 2000, nullptr);
    for (u32 f = 0; f < 10 && !Selector(); f++) MainLoopPass();
    ASSERT_NE(Selector(), nullptr);
    for (u32 f = 0; f < 5; f++) MainLoopPass();
    ASSERT_EQ(*Var(0x4001), HALL_SELECTOR_PENDING);
  }
  static BattleHallRecordSelector *Selector() {
    SysTaskManager *man = gSystem.mainTaskMgr;
    for (SysTask *t = man->sentinel.next; t && t != &man->sentinel; t = t->next)
      if (t->callback == BattleHallRecordSelector_Process) return (BattleHallRecordSelector *)t->param;
    return nullptr;
  }
  static std::vector<s32> Entries() {
    std::vector<s32> v;
    const BattleHallRecordSelector *s = Selector();
    for (u32 i = 0; s && i < s->entryCount; i++) v.push_back((s32)s->choices[i].index);
    return v;
  }
  static void Tap(u32 keys) {
    Press(keys);
    MainLoopPass();
    Press(0);
    MainLoopPass();
  }
  // Taps `keys` and runs until the script has gone on.
  static void Answer(u32 keys) {
    Tap(keys);
    for (u32 f = 0; f < 10 && *Var(0x4010) != 1; f++) MainLoopPass();
    ASSERT_EQ(*Var(0x4010), 1);
    ASSERT_EQ(Selector(), nullptr);
  }
};

// Which species each list holds: the group's species with a record of the
// type's kind, in the group's order, the closing entry last; type 3 reads
// type 2's kind; a group past the table, an area never set up or no
// recorded species leave only the closing entry, which answers closed; a
// group with more than 119 recorded species lists its first 119.
TEST_F(HallRecordList, EachListHoldsTheGroupsRecordedSpeciesAndTheClosingEntry) {
  const s32 kClosed = HALL_SELECTOR_CLOSED;
  const auto records = [] { Win(0, 28, 3), Win(0, 10, 5), Win(0, 11, 2), Win(1, 19, 4), Win(2, 37, 1), Win(2, 1, 6); };
  struct Case {
    const char *name;
    u16 type, group;
    bool init;
    std::vector<s32> entries;
  } cases[] = {
      {"singles of group 1", 0, 1, true, {10, 28, kClosed}},
      {"doubles of group 1", 1, 1, true, {19, kClosed}},
      {"type 3 as type 2", 3, 1, true, {1, 37, kClosed}},
      {"a group with none", 0, 5, true, {kClosed}},
      {"a group past the table", 0, 16, true, {kClosed}},
      {"an area never set up", 0, 1, false, {kClosed}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != cases) TearDown(), SetUp();
    Open(c.type, c.group, c.init, c.init ? records : std::function<void()>{});
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(Selector()->window.height, 2 * c.entries.size());
    Answer(PAD_BUTTON_A);
    EXPECT_EQ(*Var(0x4001), c.entries[0]);
  }
  TearDown(), SetUp();
  Open(0, fkit::kKitHallWholeGroup, true, [] {
    for (u16 species = 1; species <= 130; species++) Win(0, species, 1);
  });
  std::vector<s32> first;
  for (s32 species = 1; species <= 119; species++) first.push_back(species);
  first.push_back(kClosed);
  EXPECT_EQ(Entries(), first);
  EXPECT_EQ(Selector()->window.height, 16);
  Answer(PAD_BUTTON_B);
  EXPECT_EQ(*Var(0x4001), kClosed);
}

// Scrolling keeps the list's place in the two variables; the list opened
// again starts there and plays no move by itself; B answers closed. A
// place past a shorter list is kept inside it.
TEST_F(HallRecordList, TheListOpensAgainWhereItWasLeft) {
  Open(0, 1, true, [] {
    for (u16 species = 1; species <= 100; species += 9) Win(0, species, 1);
  });
  ASSERT_EQ(Entries().size(), 13u) << "twelve species and the closing entry";
  EXPECT_EQ(Selector()->window.height, 16);
  for (u32 i = 0; i < 10; i++) Tap(PAD_KEY_DOWN);
  const u16 listPos = *Var(0x4002), cursorRow = *Var(0x4003);
  EXPECT_EQ(listPos + cursorRow, 10);
  EXPECT_GT(listPos, 0) << "scrolled";
  Answer(PAD_BUTTON_A);
  EXPECT_EQ(*Var(0x4001), 91) << "the eleventh species";
  Reopen();
  EXPECT_EQ(Selector()->listMenu->listPos, listPos);
  EXPECT_EQ(Selector()->listMenu->cursorPos, cursorRow);
  EXPECT_EQ(Selector()->lastPos, listPos + cursorRow);
  Answer(PAD_BUTTON_B);
  EXPECT_EQ(*Var(0x4001), HALL_SELECTOR_CLOSED);
  *Var(0x4002) = 40, *Var(0x4003) = 7;
  Reopen();
  EXPECT_EQ(Selector()->listMenu->listPos, 5) << "13 entries, 8 rows";
  EXPECT_EQ(Selector()->listMenu->cursorPos, 7);
  Answer(PAD_BUTTON_A);
  EXPECT_EQ(*Var(0x4001), HALL_SELECTOR_CLOSED) << "the last entry";
}

TEST_F(ScriptRoad, TheCookingCommandsCheckAndOpenTheBerrySelection) {
  for (u32 archive : {13u, 16u, 27u, 53u, 62u, 68u, 122u}) UseKitFile(PathOf(archive).c_str());
  ASSERT_TRUE(ftest::WriteCommonScripts(
      {FieldScript().Cmd("OpenSkaskandCooking", {0}).Cmd("SetVarFromValue", {0x4002, 1}).Cmd("End"),
       FieldScript().Cmd("CheckCanCookSkaskand", {0x4001}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  FieldSystem *fs = sFieldSystem;
  SaveData *save = fs->saveData;
  Bag *bag = SaveData_GetBag(save);
  SkaskandCase *treats = SaveData_GetSkaskandCase(save);
  auto check = [&]() -> u16 {
    *Var(0x4001) = 9;
    ScriptManager_Set(fs, 2001, nullptr);
    for (u32 f = 0; f < 100 && fs->task; f++) MainLoopPass();
    return *Var(0x4001);
  };
  // No berry, a berry, a berry and 100 treats.
  for (u32 i = 0; i < SKASKAND_CASE_SLOTS; i++) SkaskandCase_ClearSlot(treats, i);
  std::memset(bag->pocket4, 0, sizeof bag->pocket4);
  EXPECT_EQ(check(), 1);
  Bag_TryAddItem(bag, 150, 1, HEAP_FIELD);
  EXPECT_EQ(check(), 0);
  const Skaskand treat = {1, {10, 0, 0, 0, 0}, 5, 0};
  for (u32 i = 0; i < SKASKAND_CASE_SLOTS; i++) SkaskandCase_AddSkaskand(treats, &treat);
  EXPECT_EQ(check(), 2);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  ScriptManager_Set(fs, 2000, nullptr);
  u32 selectionFrames = 0;
  for (u32 f = 0; f < 600 && fs->task; f++) {
    const ApplicationManager *child = fs->processManager ? fs->processManager->child : nullptr;
    const bool selecting = child && child->appTemplate.init == SkaskandBerrySelection_Init;
    selectionFrames += selecting;
    if (selecting) {
      EXPECT_EQ(*Var(0x4002), 0) << "the script waits";
    }
    Press(selecting && f % 8 == 0 ? 0x2 : 0);
    MainLoopPass();
  }
  Press(0);
  ASSERT_EQ(fs->task, nullptr);
  EXPECT_GT(selectionFrames, 0u);
  EXPECT_EQ(*Var(0x4002), 1);
  EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free) << "the context freed";
}

}  // namespace f_script_road_test
