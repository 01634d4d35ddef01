// The field system: its task chain (calls, jumps, a chain ending in one
// frame, a refused second top task, an application run as a task), its two
// application slots and when each runs, when it may end, the searches of
// the tile in front; and the continue through the game's own start-up and
// loop, from the saved game to the field map, or to a reset for a save
// that can't be read.
#include <algorithm>
#include <map>
#include <cstring>
#include <string>
#include <vector>

#include "fx/fx.h"
#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "host/speed.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "romfix/esavefix.h"

#include "e/system.h"
#include "e/battle_setup_make.h"
#include "e/bag.h"
#include "e/encounter.h"
#include "e/field_bgm.h"
#include "e/field_fade.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/game_stats.h"
#include "e/encounter_intro.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_change.h"
#include "e/map_events.h"
#include "e/map_matrix.h"
#include "e/map_object.h"
#include "e/movement_behavior.h"
#include "e/movement_command.h"
#include "e/overlay_manager.h"
#include "e/port.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/pc_storage.h"
#include "e/qjx_rtc.h"
#include "e/port_speed.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/sound_bgm.h"
#include "e/sys_info.h"
#include "e/screen_fade.h"
#include "e/sys_task.h"
#include "e/vars_flags.h"
#include "e/species_data.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/roamers.h"
#include "e/script.h"
#include "e/wild_roamers.h"
#include "e/trainer_data.h"
#include "ekit.h"
#include "seen_battle.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
// A system reset the game asked for: its parameter and caller.
struct Reset {
  int parameter;
  std::string from;
};
} // namespace etest

extern "C" [[noreturn]] void __wrap__Z16PORT_ResetSystemiPKc(int parameter, const char *from) {
  throw etest::Reset{parameter, from};
}

namespace e_field_system_test {
// Which input decision ran, and what the link players' frame was told.
std::string sInputRan;
std::vector<int> sLinkUpdates;
// The sound effects started, in order.
std::vector<u16> sSoundsHeard;
std::vector<u16> sCriesHeard;
} // namespace e_field_system_test

// Map A's ground, flat at height 0 while a case asks for it.
namespace e_field_system_test {
bool sFlatGround;
}
extern "C" FX_fx32 __real__ZN3vaz28FieldSystem_GetTerrainHeightEPNS_11FieldSystemEiiiPh(FieldSystem *, FX_fx32, FX_fx32,
                                                                                        FX_fx32, u8 *);
extern "C" FX_fx32 __wrap__ZN3vaz28FieldSystem_GetTerrainHeightEPNS_11FieldSystemEiiiPh(FieldSystem *fs, FX_fx32 y,
                                                                                        FX_fx32 x, FX_fx32 z,
                                                                                        u8 *source) {
  if (!e_field_system_test::sFlatGround)
    return __real__ZN3vaz28FieldSystem_GetTerrainHeightEPNS_11FieldSystemEiiiPh(fs, y, x, z, source);
  *source = 1;
  return 0;
}

// Map A's tile behaviours a case lays out (the others 0).
namespace e_field_system_test {
std::map<std::pair<s32, s32>, u8> sTiles;
}
extern "C" u8 __real__ZN3vaz19GetMetatileBehaviorEPNS_11FieldSystemEii(FieldSystem *, s32, s32);
extern "C" u8 __wrap__ZN3vaz19GetMetatileBehaviorEPNS_11FieldSystemEii(FieldSystem *fs, s32 x, s32 z) {
  const auto &tiles = e_field_system_test::sTiles;
  if (tiles.empty()) return __real__ZN3vaz19GetMetatileBehaviorEPNS_11FieldSystemEii(fs, x, z);
  const auto it = tiles.find({x, z});
  return it == tiles.end() ? 0 : it->second;
}

// The scripts field tasks queue (fishing_test.cpp watches them).
namespace e_fishing_test {
extern std::vector<u16> sQueued;
}

// The battles the field runs, seen as they begin: the setup, whether the
// overworld had been left; the result a case gives (0: the battle's own).
// The battle costs the lead 3 HP and wins 400 money.
namespace e_field_system_test {
std::vector<SeenBattle> sBattles;
u32 sBattleResult;
s32 sBattleBalls = -1;
} // namespace e_field_system_test
extern "C" BOOL __real__ZN3vaz10Battle_RunEPNS_14OverlayManagerEPj(OverlayManager *, u32 *);
extern "C" BOOL __wrap__ZN3vaz10Battle_RunEPNS_14OverlayManagerEPj(OverlayManager *app, u32 *state) {
  auto *setup = static_cast<BattleSetup *>(OverlayManager_GetArgs(app));
  Vren *wild = Party_GetCount(setup->party[1]) ? Party_GetVrenByIndex(setup->party[1], 0) : nullptr;
  e_field_system_test::SeenBattle &seen = e_field_system_test::sBattles.emplace_back();
  seen.type = setup->battleType, seen.ownCount = Party_GetCount(setup->party[0]);
  seen.wildCount = Party_GetCount(setup->party[1]), seen.opponent = setup->trainerId[1];
  seen.special = setup->battleSpecial;
  seen.wildSpecies = wild ? GetVrenData(wild, BOX_VREN_SPECIES, nullptr) : 0;
  seen.fateful = wild ? GetVrenData(wild, VREN_FATEFUL, nullptr) : 0;
  seen.overworldLeft = sFieldSysPtr->applications->fieldMap == nullptr;
  if (Party_GetCount(setup->party[0])) {
    Vren *own = Party_GetVrenByIndex(setup->party[0], 0);
    seen.ownSpecies = GetVrenData(own, BOX_VREN_SPECIES, nullptr);
    seen.ownLevel = GetVrenData(own, VREN_LEVEL, nullptr);
  }
  seen.gender = PlayerProfile_GetTrainerGender(setup->profile[0]);
  for (const u16 *c = PlayerProfile_GetNamePtr(setup->profile[0]); *c != 0xFFFF && seen.name.size() < 8; c++)
    seen.name.push_back(*c);
  seen.balls = Bag_GetQuantity(setup->bag, 4, HEAP_FIELD);
  seen.companionSlot = setup->companionSlot[0];
  if (e_field_system_test::sBattleResult) setup->result = e_field_system_test::sBattleResult;
  if (e_field_system_test::sBattleBalls >= 0) setup->ballCount = (u32)e_field_system_test::sBattleBalls;
  Vren *lead = Party_GetVrenByIndex(setup->party[0], 0);
  const u32 hp = GetVrenData(lead, VREN_HP, nullptr) - 3;
  SetVrenData(lead, VREN_HP, &hp);
  PlayerProfile_AddMoney(setup->profile[0], 400);
  return __real__ZN3vaz10Battle_RunEPNS_14OverlayManagerEPj(app, state);
}

// The field map's horizontal-blank effects, seen paused and resumed with
// whether the screen fade had finished by then.
namespace e_field_system_test {
std::vector<std::string> sHBlank;
} // namespace e_field_system_test
extern "C" void __real__ZN3vaz17HBlankSystem_StopEPNS_12HBlankSystemE(HBlankSystem *);
extern "C" void __wrap__ZN3vaz17HBlankSystem_StopEPNS_12HBlankSystemE(HBlankSystem *system) {
  e_field_system_test::sHBlank.push_back(IsPaletteFadeFinished() ? "stop" : "stop fading");
  __real__ZN3vaz17HBlankSystem_StopEPNS_12HBlankSystemE(system);
}
extern "C" void __real__ZN3vaz18HBlankSystem_StartEPNS_12HBlankSystemE(HBlankSystem *);
extern "C" void __wrap__ZN3vaz18HBlankSystem_StartEPNS_12HBlankSystemE(HBlankSystem *system) {
  e_field_system_test::sHBlank.push_back(IsPaletteFadeFinished() ? "start" : "start fading");
  __real__ZN3vaz18HBlankSystem_StartEPNS_12HBlankSystemE(system);
}

// The music the field starts in the battle scene and the encounter
// window's changes, in order.
namespace e_field_system_test {
std::vector<std::string> sBattleSound;
} // namespace e_field_system_test
extern "C" BOOL __real__ZN3vaz24Sound_SetSceneAndPlayBGMEhtj(u8, u16, u32);
extern "C" BOOL __wrap__ZN3vaz24Sound_SetSceneAndPlayBGMEhtj(u8 scene, u16 seq, u32 flag) {
  if (scene == 5) e_field_system_test::sBattleSound.push_back("music " + std::to_string(seq));
  return __real__ZN3vaz24Sound_SetSceneAndPlayBGMEhtj(scene, seq, flag);
}
extern "C" void __real__ZN3vaz26PortSpeed4_EncounterWindowEi(BOOL);
extern "C" void __wrap__ZN3vaz26PortSpeed4_EncounterWindowEi(BOOL active) {
  e_field_system_test::sBattleSound.push_back(active ? "window on" : "window off");
  __real__ZN3vaz26PortSpeed4_EncounterWindowEi(active);
}

extern "C" BOOL __real__ZN3vaz6PlaySEEt(u16 seq);
extern "C" BOOL __wrap__ZN3vaz6PlaySEEt(u16 seq) {
  e_field_system_test::sSoundsHeard.push_back(seq);
  return __real__ZN3vaz6PlaySEEt(seq);
}
extern "C" BOOL __real__ZN3vaz7PlayCryEth(u16 species, u8 form);
extern "C" BOOL __wrap__ZN3vaz7PlayCryEth(u16 species, u8 form) {
  e_field_system_test::sCriesHeard.push_back(species);
  return __real__ZN3vaz7PlayCryEth(species, form);
}

// Each input decision notes its name, then runs.
#define NOTED_INPUT(mangled, name)                                                 \
  extern "C" u32 __real_##mangled(FieldInput *, FieldSystem *);                    \
  extern "C" u32 __wrap_##mangled(FieldInput *in, FieldSystem *fs) {               \
    e_field_system_test::sInputRan += name;                                        \
    return __real_##mangled(in, fs);                                               \
  }
NOTED_INPUT(_ZN3vaz18FieldInput_ProcessEPNS_10FieldInputEPNS_11FieldSystemE, "overworld ")
NOTED_INPUT(_ZN3vaz28FieldInput_Process_UnionRoomEPNS_10FieldInputEPNS_11FieldSystemE, "union ")
NOTED_INPUT(_ZN3vaz28FieldInput_Process_ColosseumEPNS_10FieldInputEPNS_11FieldSystemE, "colosseum ")
NOTED_INPUT(_ZN3vaz30FieldInput_Process_BattleTowerEPNS_10FieldInputEPNS_11FieldSystemE, "tower ")
extern "C" void __real__ZN3vaz24CommPlayerManager_UpdateEPNS_11FieldSystemEi(FieldSystem *, BOOL);
extern "C" void __wrap__ZN3vaz24CommPlayerManager_UpdateEPNS_11FieldSystemEi(FieldSystem *fs, BOOL allowed) {
  e_field_system_test::sLinkUpdates.push_back(allowed);
  __real__ZN3vaz24CommPlayerManager_UpdateEPNS_11FieldSystemEi(fs, allowed);
}

namespace e_field_system_test {

using etest::gAsserts;

std::vector<std::string> sLog;
u32 sFrame;
u32 sAppInitFrame, sAppMainRuns;

BOOL Inner(TaskManager *) {
  sLog.push_back("inner");
  return TRUE;
}
BOOL Middle(TaskManager *task) {
  u32 *state = TaskManager_GetStatePtr(task);
  sLog.push_back("middle " + std::to_string(*state));
  if ((*state)++ == 0) {
    TaskManager_Call(task, Inner, nullptr);
    return FALSE;
  }
  return TRUE;
}
BOOL Outer(TaskManager *task) {
  u32 *state = TaskManager_GetStatePtr(task);
  sLog.push_back("outer " + std::to_string(*state));
  if ((*state)++ == 0) {
    TaskManager_Call(task, Middle, nullptr);
    return FALSE;
  }
  return TRUE;
}
BOOL Waits(TaskManager *) { return FALSE; }
BOOL Jumped(TaskManager *task) {
  sLog.push_back("jumped " + std::to_string(*TaskManager_GetStatePtr(task)));
  return TRUE;
}
BOOL JumpsAway(TaskManager *task) {
  sLog.push_back("jumps");
  TaskManager_Jump(task, Jumped, &sFrame);
  return FALSE;
}
BOOL CallsAJumper(TaskManager *task) {
  u32 *state = TaskManager_GetStatePtr(task);
  sLog.push_back("caller " + std::to_string(*state));
  if ((*state)++ == 0) {
    TaskManager_Call(task, JumpsAway, nullptr);
    return FALSE;
  }
  return TRUE;
}

BOOL AppInit(OverlayManager *, u32 *) {
  sAppInitFrame = sFrame;
  return TRUE;
}
BOOL AppMain(OverlayManager *, u32 *) {
  sAppMainRuns++;
  return TRUE;
}
BOOL AppExit(OverlayManager *, u32 *) { return TRUE; }
OverlayManagerTemplate sApp = {AppInit, AppMain, AppExit, -1};
BOOL HolderStep(OverlayManager *, u32 *) { return TRUE; }
OverlayManagerTemplate sHolder = {HolderStep, HolderStep, HolderStep, -1};
BOOL CallsTheApp(TaskManager *task) {
  u32 *state = TaskManager_GetStatePtr(task);
  if ((*state)++ == 0) {
    CallApplicationAsTask(task, &sApp, nullptr);
    return FALSE;
  }
  sLog.push_back("app done " + std::to_string(sFrame));
  return TRUE;
}

// The archives of the saved map's matrix and events.
constexpr std::initializer_list<uint32_t> kMapArchives = {ekit::kMatrixArchive, ekit::kLandDataArchive, ekit::kPreloadArchive, ekit::kEventsArchive,
                                                          ekit::kScriptHeaderArchive, ekit::kWildArchives[0],
                                                          ekit::kWildArchives[1]};

// A field system made the continue's way on the running game's save, with
// no field task yet.
class FieldSystemTest : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    etest::CopyKitArchives(kMapArchives);
    VantorStartUp();
    sLog.clear();
    sFrame = sAppInitFrame = sAppMainRuns = 0;
    gAsserts = 0;
    app_ = OverlayManager_New(&sHolder, &gMainLoop.args, 3);
    fs_ = FieldSystem_New(app_);
    // The saved map loaded as the continue loads it, its objects' manager.
    FieldMapChange_SetLocation(fs_, nullptr);
    FieldMapChange_LoadMap(fs_);
    fs_->mapObjectManager = MapObjectManager_Init(fs_, MAP_OBJECT_SLOTS, MAP_OBJECT_PRIORITY);
    // The player placed as a map change places it: at (0, 0) facing up.
    fs_->playerAvatar = PlayerAvatar_CreateWithParams(fs_->mapObjectManager, 0, 0, DIR_NORTH, PLAYER_STATE_WALKING, 0,
                                                      2, nullptr);
  }
  void TearDown() override {
    FieldSystem_Delete(app_);
    OverlayManager_Delete(app_);
    ETest::TearDown();
  }
  BOOL Frame() {
    sFrame++;
    return FieldSystem_Main(fs_);
  }
  OverlayManager *app_ = nullptr;
  FieldSystem *fs_ = nullptr;
};

TEST_F(FieldSystemTest, AThreeTaskChainEndsInOneFrameAndFreesEveryTask) {
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS);
  EXPECT_FALSE(FieldSystem_RunTaskFrame(fs_)) << "no task";
  EXPECT_TRUE(sLog.empty());
  ASSERT_NE(FieldSystem_CreateTask(fs_, Outer, nullptr), nullptr);
  EXPECT_FALSE(FieldSystem_IsPlayerMovementAllowed(fs_));
  EXPECT_FALSE(FieldSystem_RunTaskFrame(fs_));
  EXPECT_FALSE(FieldSystem_RunTaskFrame(fs_));
  EXPECT_EQ(sLog, (std::vector<std::string>{"outer 0", "middle 0"})) << "a callee first runs the next frame";
  sLog.clear();
  EXPECT_TRUE(FieldSystem_RunTaskFrame(fs_));
  EXPECT_EQ(sLog, (std::vector<std::string>{"inner", "middle 1", "outer 1"}));
  EXPECT_FALSE(FieldSystem_TaskIsRunning(fs_));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), free);
}

TEST_F(FieldSystemTest, AJumpKeepsItsCallerAndASecondTopTaskIsRefused) {
  TaskManager *caller = FieldSystem_CreateTask(fs_, CallsAJumper, nullptr);
  ASSERT_NE(caller, nullptr);
  EXPECT_EQ(TaskManager_GetEventWord(caller), 0u);
  EXPECT_EQ(FieldSystem_CreateTask(fs_, Waits, nullptr), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(fs_->task, caller) << "the running chain stays";
  EXPECT_FALSE(FieldSystem_RunTaskFrame(fs_));
  TaskManager *callee = fs_->task;
  EXPECT_FALSE(FieldSystem_RunTaskFrame(fs_));
  EXPECT_EQ(fs_->task, callee);
  EXPECT_EQ(TaskManager_GetEnvironment(callee), &sFrame);
  EXPECT_EQ(callee->parent, caller);
  EXPECT_TRUE(FieldSystem_RunTaskFrame(fs_));
  EXPECT_EQ(sLog, (std::vector<std::string>{"caller 0", "jumps", "jumped 0", "caller 1"}));
}

TEST_F(FieldSystemTest, ALaunchedApplicationRunsOnlyOnceTheFieldMapHasEnded) {
  FieldSystem_LoadFieldOverlayInternal(fs_);
  ASSERT_TRUE(FieldSystem_FieldMapAppExists(fs_));
  for (u32 i = 0; i < 4 && !FieldSystem_IsFieldMapRunning(fs_); i++) Frame();
  ASSERT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
  EXPECT_TRUE(FieldSystem_IsPlayerMovementAllowed(fs_));
  // The set-up's own check (the map's music, with no sound archive in the
  // case's folder) is not the launches'.
  gAsserts = 0;

  FieldSystem_LaunchApplication(fs_, &sApp, nullptr);
  EXPECT_FALSE(fs_->fieldMapReady) << "the field map is told to end";
  const OverlayManager *launched = fs_->applications->launched;
  FieldSystem_LaunchApplication(fs_, &sApp, nullptr);
  FieldSystem_LoadFieldOverlayInternal(fs_);
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(fs_->applications->launched, launched) << "neither replaces a running application";
  u32 fieldMapGone = 0;
  for (u32 i = 0; i < 12 && FieldSystem_ApplicationIsRunning(fs_); i++) {
    Frame();
    if (!fieldMapGone && !FieldSystem_FieldMapAppExists(fs_)) fieldMapGone = sFrame;
    if (!fieldMapGone) {
      EXPECT_EQ(sAppInitFrame, 0u) << "frame " << sFrame;
    }
  }
  ASSERT_NE(fieldMapGone, 0u);
  EXPECT_GT(sAppInitFrame, fieldMapGone);
  EXPECT_EQ(sAppMainRuns, 1u);
  EXPECT_FALSE(FieldSystem_ApplicationIsRunning(fs_));
}

TEST_F(FieldSystemTest, AnApplicationAsATaskAndTheEndWaitForEachOther) {
  fs_->applications->endRequested = TRUE;
  ASSERT_NE(FieldSystem_CreateTask(fs_, CallsTheApp, nullptr), nullptr);
  u32 ended = 0;
  for (u32 i = 0; i < 12 && !ended; i++) {
    if (Frame()) ended = sFrame;
  }
  ASSERT_EQ(sLog.size(), 1u);
  const u32 done = (u32)std::stoul(sLog[0].substr(9));
  EXPECT_GE(done, 2u) << "the launch and the frame its absence is seen";
  EXPECT_GT(done, sAppInitFrame);
  EXPECT_EQ(ended, done) << "the field system ends once no task and no application is left";
}

TEST_F(FieldSystemTest, TheTileInFrontFindsItsEventsByFacing) {
  const struct {
    u16 code;
    bool up, down, left, right;
  } rules[] = {{4, 1, 1, 1, 1}, {0, 1, 0, 0, 0}, {3, 0, 1, 0, 0}, {2, 0, 0, 1, 0},
               {1, 0, 0, 0, 1}, {6, 1, 1, 0, 0}, {5, 0, 0, 1, 1}, {7, 0, 0, 0, 0}};
  for (const auto &r : rules) {
    const bool want[4] = {r.up, r.down, r.left, r.right};
    for (u32 facing = 0; facing < 4; facing++)
      EXPECT_EQ(BgEventDirectionIsCompatibleWithPlayerFacing(r.code, facing), want[facing]) << r.code << " " << facing;
  }

  // The player stands at (0, 0) facing up: the tile in front is (0, -1).
  s32 x = 5, z = 5;
  EXPECT_EQ(_GetCoordsOfFacingTile(fs_, &x, &z), DIR_NORTH);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(z, -1);
  VarsFlags *vars = Save_VarsFlags_Get(fs_->saveData);
  SetScriptFlag(vars, 8001 - 7200);
  const BgEvent events[] = {
      {8001, BG_EVENT_HIDDEN_ITEM, 0, -1, 0, 0, 0},  // collected: passed over
      {10, BG_EVENT_SIGN, 0, -1, 0, 3, 0},           // read from below only
      {11, BG_EVENT_SIGN, 1, -1, 0, 4, 0},           // another tile
      {12, 0, 0, -1, 0, 6, 0},
  };
  EXPECT_EQ(GetInteractedBackgroundEventScript(fs_, events, 4), 12);
  EXPECT_EQ(GetInteractedBackgroundEventScript(fs_, events, 3), 0xFFFF);
  EXPECT_EQ(FieldSystem_GetSignEventFacingUp(fs_, events, 4), 10) << "any facing code, facing up";
  ClearScriptFlag(vars, 8001 - 7200);
  EXPECT_EQ(GetInteractedBackgroundEventScript(fs_, events, 4), 8001);

  const CoordEvent coords[] = {{5, 1, 0, 2, 2, 0, 3, 0x4010}, {6, 0, 0, 1, 1, 0, 3, 0x4010}, {7, 0, 0, 1, 1, 0, 4, 0x4010}};
  SetScriptVar(vars, 0x4010, 4);
  EXPECT_EQ(FieldSystem_GetCoordEventScript(fs_, coords, 3), 7);
  SetScriptVar(vars, 0x4010, 3);
  EXPECT_EQ(FieldSystem_GetCoordEventScript(fs_, coords, 3), 6);
  EXPECT_EQ(FieldSystem_GetCoordEventScript(fs_, coords, 1), 0xFFFF) << "a rectangle beside the player";
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(FieldSystemTest, EachMapLoadModeHasItsInputAndMap265AlwaysTheOverworlds) {
  FieldSystem_LoadFieldOverlayInternal(fs_);
  for (u32 i = 0; i < 4 && !FieldSystem_IsFieldMapRunning(fs_); i++) Frame();
  ASSERT_TRUE(FieldSystem_IsPlayerMovementAllowed(fs_));
  const struct {
    u32 mode;
    s32 map;
    const char *input;
  } cases[] = {{0, 3, "overworld "}, {1, 3, "overworld "}, {5, 3, "overworld "},  {2, 3, "union "},
               {3, 3, ""},           {4, 3, "tower "},     {2, 265, "overworld "}, {3, 265, "overworld "},
               {4, 265, "overworld "}};
  for (const auto &c : cases) {
    fs_->mapLoadMode = c.mode;
    fs_->location->mapId = c.map;
    sInputRan.clear();
    sLinkUpdates.clear();
    FieldSystem_Control(fs_);
    EXPECT_EQ(sInputRan, c.input) << c.mode << " on " << c.map;
    EXPECT_EQ(sLinkUpdates.size(), c.mode == 3 && c.map != 265 ? 1u : 0u) << c.mode << " on " << c.map;
  }

  // The colosseum without a link: its frame runs, the player held.
  fs_->mapLoadMode = MAP_LOAD_MODE_COLOSSEUM;
  fs_->location->mapId = 3;
  sLinkUpdates.clear();
  FieldSystem_Control(fs_);
  ASSERT_NE(FieldSystem_CreateTask(fs_, Waits, nullptr), nullptr);
  sInputRan.clear();
  FieldSystem_Control(fs_);
  FieldSystem_Control(fs_);
  EXPECT_EQ(sLinkUpdates, (std::vector<int>{FALSE, FALSE, FALSE})) << "every frame, never moving";
  EXPECT_EQ(sInputRan, "") << "a task holds the input";
}

TEST_F(FieldSystemTest, TheAvatarsSpriteFollowsItsStateAndGenderAndItsChangesApplyInBitOrder) {
  const struct {
    u32 kind, gender, sprite, bit;
  } kinds[] = {{0, 0, 0, 0x1},      {0, 1, 97, 0x1},    {0, 2, 97, 0x1},     {1, 0, 21, 0x2},  {2, 5, 179, 0x4},
               {3, 0, 258, 0x400}, {6, 1, 408, 0x1000}, {8, 0, 196, 0x40}, {12, 0, 260, 0x800}, {14, 1, 298, 0x4000}};
  for (const auto &k : kinds) {
    EXPECT_EQ(PlayerAvatar_GetSpriteByStateAndGender(k.kind, k.gender), k.sprite) << k.kind << " " << k.gender;
    EXPECT_EQ(PlayerAvatar_GetTransitionBits(k.kind), k.bit) << k.kind;
  }
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(PlayerAvatar_GetSpriteByStateAndGender(15, 0), 0u);
  EXPECT_EQ(PlayerAvatar_GetTransitionBits(4), 0x1u) << "kind 4 has no bit";
  EXPECT_EQ(gAsserts, 2u);

  // Made fresh: the player's object, held off forced movement, no command yet.
  PlayerAvatar *a = fs_->playerAvatar;
  MapObject *o = PlayerAvatar_GetMapObject(a);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(MapObjectManager_GetFirstActiveObjectWithMovement1(fs_->mapObjectManager), o);
  EXPECT_EQ(o->id, MAP_OBJECT_ID_PLAYER);
  EXPECT_EQ(o->spriteId, 0u);
  EXPECT_EQ(o->xRange, -1);
  EXPECT_EQ(o->flags & 0x20002580u, 0x20002400u);
  EXPECT_TRUE(PlayerAvatar_CheckFlag1(a));
  EXPECT_EQ(PlayerAvatar_GetUnk8(a), 255u);
  EXPECT_EQ(PlayerAvatar_GetUnk28(a), -1);
  // Without a saved record the state lives only in the avatar.
  EXPECT_EQ(PlayerSaveData_GetState(PlayerAvatar_GetPlayerSaveData(a)), 0);
  EXPECT_FALSE(PlayerSaveData_CheckRunningShoes(nullptr));
  EXPECT_FALSE(PlayerAvatar_CheckRunningShoesLock(a));

  // Walking then surfing: the later bit wins; the bike speed goes.
  PlayerAvatar_SetUnk24(a, 3);
  PlayerAvatar_SetFlag2(a, TRUE);
  EXPECT_EQ(PlayerAvatar_Unk24AddWithCeiling(a, 1, 3), 3);
  Field_PlayerAvatar_OrrTransitionFlags(a, 0x1 | 0x4);
  Field_PlayerAvatar_ApplyTransitionFlags(a);
  EXPECT_EQ(PlayerAvatar_GetState(a), PLAYER_STATE_SURFING);
  EXPECT_EQ(o->spriteId, 178u);
  EXPECT_EQ(PlayerAvatar_GetUnk24(a), 0);
  EXPECT_FALSE(PlayerAvatar_CheckFlag2(a));
  EXPECT_EQ(PlayerAvatar_GetTransitionFlags(a), 0u);
  // A pose keeps the state; bit 3 only sets the hold.
  PlayerAvatar_SetFlag1(a, FALSE);
  Field_PlayerAvatar_OrrTransitionFlags(a, 0x8 | 0x40);
  Field_PlayerAvatar_ApplyTransitionFlags(a);
  EXPECT_EQ(PlayerAvatar_GetState(a), PLAYER_STATE_SURFING);
  EXPECT_EQ(o->spriteId, 196u);
  EXPECT_TRUE(PlayerAvatar_CheckFlag1(a));

  // The sprite modes: 0 and 1 their own sprites, another the state's.
  const struct {
    u32 mode, gender, sprite;
  } modes[] = {{0, 0, 295}, {0, 1, 296}, {1, 0, 238}, {1, 3, 239}, {2, 1, 98}, {9, 0, 21}};
  for (const auto &m : modes) {
    PlayerAvatar *b = PlayerAvatar_CreateWithParams(fs_->mapObjectManager, 4, 4, DIR_SOUTH, PLAYER_STATE_CYCLING,
                                                    m.gender, m.mode, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(PlayerAvatar_GetMapObject(b)->spriteId, m.sprite) << m.mode << " " << m.gender;
    PlayerAvatar_DeleteFromMap(b);
  }
  EXPECT_EQ(gAsserts, 3u) << "mode 9";
}

// The movement types' table and the ROM's direction sets: type 47 and
// types past 56 have no entry, an unknown set or an empty list asserts.
TEST_F(FieldSystemTest, MovementTypesAndDirectionSetsReadOnlyWhatTheTablesHold) {
  EXPECT_NE(MovementBehavior_Get(3), nullptr);
  EXPECT_EQ(MovementBehavior_Get(MOVEMENT_TYPE_EMPTY), nullptr);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(MovementBehavior_Get(57), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  for (u32 id : {0u, 1u, 13u, 14u, 38u}) {
    const ekit::KitDirectionSet want = ekit::KitDirectionSetOf(id);
    const s32 *set = MovementBehavior_GetDirectionSet(id);
    ASSERT_NE(set, nullptr) << id;
    EXPECT_EQ(MovementBehavior_CountToTerminator(set, -1), want.count) << id;
    EXPECT_EQ(set[0], want.d[0]) << id;
  }
  for (u32 i = 0; i < 8; i++) EXPECT_EQ(MovementBehavior_RandomDirection(2, -1), DIR_SOUTH) << "a one-direction set";
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(MovementBehavior_GetDirectionSet(39), nullptr);
  const s32 empty[] = {-1};
  EXPECT_EQ(MovementBehavior_RandomFromList(empty, -1), 0);
  EXPECT_EQ(gAsserts, 3u);
}

TEST_F(FieldSystemTest, TheSaveFirstPlaceRefusesTheLinkRoomsAndTheGames) {
  VarsFlags *vars = Save_VarsFlags_Get(fs_->saveData);
  const struct {
    u32 mode;
    s32 map;
    u16 flag;
    bool place;
  } cases[] = {{0, 3, 0, true},     {4, 3, 0, true},     {2, 3, 0, false},     {3, 3, 0, false},
               {2, 265, 0, true},   {0, 3, 0x967, false}, {0, 3, 0x996, false}, {0, 3, 0x971, false},
               {0, 3, 0x960, true}};
  for (const auto &c : cases) {
    fs_->mapLoadMode = c.mode;
    fs_->location->mapId = c.map;
    SetScriptFlag(vars, c.flag);
    EXPECT_EQ(PortSave4_Place(fs_), c.place) << c.mode << " on " << c.map << " flag " << c.flag;
    ClearScriptFlag(vars, c.flag);
  }
}

// The continue from reset parameter 1, as the SDK's reset leaves it.
class ContinueMilestone : public etest::SaveTest {
 protected:
  static void Restart(u32 parameter) { SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_RESET_PARAMETER, parameter); }
  // The kit's game saved on map A at (7, 9) facing down, on a console of
  // that clock offset and address.
  static void SaveOnMapA(s64 rtcOffset, const std::array<u8, 6> &mac) {
    romfix::ESaveGame g = ekit::FilledSaveGame();
    g.blocks[0] = romfix::ESysInfoBlock(rtcOffset, mac);
    g.blocks[5] = romfix::ELocalFieldDataBlock({3, -1, 7, 9, 1});
    etest::WriteSave(romfix::ESaveGameFile(ekit::SaveLayout(), g, ekit::kExtraChunkSectors));
  }
  static std::array<u8, 6> ThisMac() {
    std::array<u8, 6> mac;
    OS_GetMacAddress(mac.data());
    return mac;
  }
  // Passes until the field map runs; the reset the game asked for, if any.
  static std::string UntilTheFieldMapRuns() {
    try {
      for (u32 i = 0; i < 30; i++) {
        MainLoopPass();
        if (sFieldSysPtr && FieldSystem_IsFieldMapRunning(sFieldSysPtr) && !sFieldSysPtr->task) return "";
      }
    } catch (const etest::Reset &r) {
      return r.from + " " + std::to_string(r.parameter);
    }
    return "the field map never ran";
  }
  static void Continue() {
    etest::CopyKitArchives(kMapArchives);
    Restart(1);
    VantorStartUp();
    ASSERT_EQ(UntilTheFieldMapRuns(), "");
  }
  // The player's saved object: on the saved tile (7, 9), facing down.
  static romfix::ESavedMapObject SavedPlayer(s16 x = 7, s16 z = 9, s8 facing = DIR_SOUTH) {
    romfix::ESavedMapObject player;
    player.id = MAP_OBJECT_ID_PLAYER, player.movement = 1, player.mapId = ekit::kMapA;
    player.x = player.initialX = x, player.z = player.initialZ = z, player.facing = player.nextFacing = facing;
    player.xRange = player.zRange = -1;
    return player;
  }
  // The kit's game saved with map A's person in block 10, facing west, and
  // the player's object after it.
  static romfix::ESavedMapObject SavedPerson() {
    romfix::ESavedMapObject person;
    person.flags = MAP_OBJ_ACTIVE | MAP_OBJ_SHADOW | MAP_OBJ_DRAWN;
    person.id = ekit::kMapAPersonId, person.mapId = ekit::kMapA, person.spriteId = 3;
    person.script = ekit::kMapAPersonScript, person.facing = person.nextFacing = DIR_WEST;
    person.x = person.initialX = ekit::kMapAPersonX, person.z = person.initialZ = ekit::kMapAPersonZ;
    person.behaviorData[3] = 0x5C;
    return person;
  }
  static void ContinueWithThePerson(u8 movement = 0, s8 range = 0,
                                    const romfix::ESavedMapObject &player = SavedPlayer(),
                                    const romfix::EPlayerRecord &record = {},
                                    const std::array<u8, 16> &behavior = {0, 0, 0, 0x5C}, u16 kind = 0) {
    romfix::ESavedMapObject person = SavedPerson();
    std::copy(behavior.begin(), behavior.end(), person.behaviorData);
    person.movement = movement, person.xRange = person.zRange = range, person.type = kind;
    ContinueWith(person, player, record);
  }
  static void ContinueWith(const romfix::ESavedMapObject &person, const romfix::ESavedMapObject &player,
                           const romfix::EPlayerRecord &record = {}) {
    romfix::ESaveGame g = ekit::FilledSaveGame();
    g.blocks[0] = romfix::ESysInfoBlock(OS_GetOwnerRtcOffset(), ThisMac());
    g.blocks[5] = romfix::ELocalFieldDataBlock({3, -1, player.x, player.z, player.facing}, record);
    g.blocks[10] = romfix::EMapObjectsBlock({person, player});
    etest::WriteSave(romfix::ESaveGameFile(ekit::SaveLayout(), g, ekit::kExtraChunkSectors));
    ASSERT_NO_FATAL_FAILURE(Continue());
  }
};

TEST_F(ContinueMilestone, TheSavedGameComesUpInTheFieldOnItsSavedTile) {
  SaveOnMapA(OS_GetOwnerRtcOffset(), ThisMac());
  ASSERT_NO_FATAL_FAILURE(Continue());
  ASSERT_NE(gMainLoop.manager, nullptr);
  EXPECT_EQ(gMainLoop.manager->main, Field_AppExec);
  FieldSystem *fs = sFieldSysPtr;
  EXPECT_EQ(fs->saveData, SaveData_Get());
  ASSERT_NE(fs->location, nullptr);
  EXPECT_EQ(fs->location->mapId, 3);
  EXPECT_EQ(fs->location->x, 7);
  EXPECT_EQ(fs->location->z, 9);
  EXPECT_EQ(fs->location->direction, 1);
  // The saved map's matrix and events came up with it.
  EXPECT_EQ(MapMatrix_GetWidth(fs->mapMatrix), 2);
  EXPECT_EQ(Field_GetNumObjectEvents(fs), 1u);
  EXPECT_EQ(Field_GetWarpEventAtXYPos(fs, ekit::kMapAWarpX, ekit::kMapAWarpZ), 0);
  EXPECT_EQ(static_cast<const u8 *>(MapEvents_GetScriptHeader(fs))[0], ekit::kScriptHeaderByte);
  EXPECT_TRUE(FieldSystem_FieldMapAppExists(fs));
  EXPECT_FALSE(FieldSystem_LaunchedAppExists(fs));
  for (u32 heap : {HEAP_FIELD, HEAP_FIELD_TASKS, HEAP_FIELD_SMALL}) EXPECT_GT(HeapExp_FndGetTotalFreeSize(heap), 0u) << heap;
  // Continued on the console that made it: the clock record as saved.
  EXPECT_EQ(Save_SysInfo_RTC_Get(SaveData_Get())->penalty, 0u);
}

// The continued player: on the object the save restored (its sprite by the
// saved state and the player's gender), or fresh on the saved tile.
class ContinuedPlayer : public ContinueMilestone {
 protected:
  void Check(bool saved) {
    romfix::ESaveGame g = ekit::FilledSaveGame();
    g.blocks[0] = romfix::ESysInfoBlock(OS_GetOwnerRtcOffset(), ThisMac());
    g.blocks[5] = romfix::ELocalFieldDataBlock({3, -1, 7, 9, 1}, {1, 0, saved ? 1u : 0u});
    romfix::ESavedMapObject player = SavedPlayer();
    player.spriteId = 7;
    player.x = player.initialX = 5, player.z = player.initialZ = 8, player.facing = player.nextFacing = DIR_EAST;
    g.blocks[10] = romfix::EMapObjectsBlock(saved ? std::vector<romfix::ESavedMapObject>{player}
                                                  : std::vector<romfix::ESavedMapObject>{});
    etest::WriteSave(romfix::ESaveGameFile(ekit::SaveLayout(), g, ekit::kExtraChunkSectors));
    ASSERT_NO_FATAL_FAILURE(Continue());
    PlayerAvatar *a = FieldSystem_GetPlayerAvatar(sFieldSysPtr);
    ASSERT_NE(a, nullptr);
    MapObject *o = PlayerAvatar_GetMapObject(a);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(MapObjectManager_GetActiveCount(sFieldSysPtr->mapObjectManager), 2) << "the player and the companion";
    const u32 gender = PlayerProfile_GetTrainerGender(Save_PlayerData_GetProfile(SaveData_Get()));
    EXPECT_EQ(PlayerAvatar_GetState(a), saved ? PLAYER_STATE_CYCLING : PLAYER_STATE_WALKING);
    EXPECT_EQ(o->spriteId, PlayerAvatar_GetSpriteByStateAndGender(saved ? 1 : 0, gender));
    EXPECT_EQ(PlayerAvatar_GetXCoord(a), saved ? 5 : 7);
    EXPECT_EQ(PlayerAvatar_GetZCoord(a), saved ? 8 : 9);
    EXPECT_EQ(PlayerAvatar_GetFacingDirection(a), saved ? (u32)DIR_EAST : (u32)DIR_SOUTH);
    EXPECT_EQ(o->id, MAP_OBJECT_ID_PLAYER);
    EXPECT_EQ(o->flags & 0x20002580u, 0x20002400u);
    // The avatar's record is the save's own.
    EXPECT_EQ(PlayerAvatar_GetPlayerSaveData(a), LocalFieldData_GetPlayer(Save_LocalFieldData_Get(SaveData_Get())));
    EXPECT_TRUE(PlayerSaveData_CheckRunningShoes(PlayerAvatar_GetPlayerSaveData(a)));
  }
};

TEST_F(ContinuedPlayer, TakesTheObjectTheSaveRestored) { Check(true); }
TEST_F(ContinuedPlayer, IsPlacedFreshOnTheSavedTileWhenTheSaveHasNoObject) { Check(false); }

TEST_F(ContinueMilestone, AnotherConsolesAddressGivesTheClockPenalty) {
  SaveOnMapA(OS_GetOwnerRtcOffset(), {2, 4, 6, 8, 10, 12});
  ASSERT_NO_FATAL_FAILURE(Continue());
  SaveData *save = SaveData_Get();
  EXPECT_EQ(Save_SysInfo_RTC_Get(save)->penalty, (u32)SYS_INFO_PENALTY_MAX);
  EXPECT_TRUE(Save_SysInfo_MacAddressIsMine(Save_SysInfo_Get(save))) << "this console recorded";
}

TEST_F(ContinueMilestone, AChangedClockOffsetGivesThePenaltyOnTheSameConsole) {
  SaveOnMapA(OS_GetOwnerRtcOffset() + 3600, ThisMac());
  ASSERT_NO_FATAL_FAILURE(Continue());
  SaveData *save = SaveData_Get();
  EXPECT_EQ(Save_SysInfo_RTC_Get(save)->penalty, (u32)SYS_INFO_PENALTY_MAX);
  EXPECT_TRUE(Save_SysInfo_RTCOffsetIsMine(Save_SysInfo_Get(save)));
}

// The continued game's creatures as the kit saved them: read back through
// their fields as the game reads them; a gift joins the party, is saved
// and comes back when the save is read again.
TEST_F(ContinueMilestone, TheSavedPartyAndBoxesReadBackAndAGiftIsKept) {
  etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive});
  SaveOnMapA(OS_GetOwnerRtcOffset(), ThisMac());
  ASSERT_NO_FATAL_FAILURE(Continue());
  Party *party = SaveArray_Party_Get(SaveData_Get());
  const std::vector<ekit::KitCreatureSpec> kit = ekit::KitParty();
  ASSERT_EQ(Party_GetCount(party), kit.size());
  for (u32 slot = 0; slot < kit.size(); slot++) {
    Vren *v = Party_GetVrenByIndex(party, slot);
    const ekit::KitCreatureSpec &c = kit[slot];
    EXPECT_EQ(GetVrenData(v, BOX_VREN_SPECIES, nullptr), c.species) << slot;
    EXPECT_EQ(GetVrenData(v, VREN_LEVEL, nullptr), c.level) << slot;
    EXPECT_EQ(CalcVrenLevel(v), c.level) << "the level its experience gives";
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(GetVrenData(v, VREN_MAX_HP + i, nullptr), ekit::KitStat(c, i)) << slot << " " << i;
    EXPECT_EQ(GetVrenData(v, VREN_HP, nullptr), ekit::KitStat(c, 0));
    for (u32 m = 0; m < 4; m++) {
      const u32 move = m < c.moves.size() ? c.moves[m] : 0;
      EXPECT_EQ(GetVrenData(v, VREN_MOVE1 + m, nullptr), move) << slot << " " << m;
      EXPECT_EQ(GetVrenData(v, VREN_MAX_PP1 + m, nullptr), ekit::KitMovePP(move));
    }
    EXPECT_EQ(GetVrenData(v, VREN_OT_ID, nullptr), ekit::kKitOtId);
    EXPECT_EQ(GetVrenData(v, VREN_DAMAGED, nullptr), 0u);
    // The game's own computation agrees with the stats saved.
    Vren copy;
    CopyVoskelToVoskel(v, &copy);
    CalcVrenStats(&copy);
    EXPECT_EQ(GetVrenData(&copy, VREN_ATTACK, nullptr), GetVrenData(v, VREN_ATTACK, nullptr));
  }
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(SaveData_Get()));
  EXPECT_EQ(PCStorage_CountVrensInAllBoxes(storage), 1u);
  EXPECT_EQ(PCStorage_GetVrenDataByIndexPair(storage, ekit::kKitStoredBox, 0, BOX_VREN_SPECIES, nullptr),
            ekit::KitStored().species);
  EXPECT_EQ(PCStorage_GetVrenDataByIndexPair(storage, ekit::kKitStoredBox, 0, VREN_LEVEL, nullptr), ekit::KitStored().level);
  EXPECT_EQ(PCStorage_GetVrenDataByIndexPair(storage, ekit::kKitStoredBox, 0, VREN_GENDER, nullptr), 1u);

  ASSERT_TRUE(GiveVren(HEAP_FIELD, SaveData_Get(), ekit::kSpeciesA, 5, 0, 0, 0, 12, 24));
  EXPECT_EQ(SaveGameNormal(SaveData_Get()), SAVE_WRITE_SAVED);
  // The save read again from the card: the gift was written.
  Party_InitWithMaxSize(party, 6);
  VazSaveReload();
  party = SaveArray_Party_Get(SaveData_Get());
  ASSERT_EQ(Party_GetCount(party), 3u);
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party, 2), BOX_VREN_SPECIES, nullptr), ekit::kSpeciesA);
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party, 2), VREN_LEVEL, nullptr), 5u);
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party, 2), VREN_MOVE1 + 1, nullptr), 2u);
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party, 0), VREN_MAX_HP, nullptr), ekit::KitStat(kit[0], 0));
}

// The saved person comes back on its tile with its work areas; moved and
// saved, the card's block holds it where it now stands.
TEST_F(ContinueMilestone, TheSavedMapObjectsComeBackAndAreSavedAgain) {
  ASSERT_NO_FATAL_FAILURE(ContinueWithThePerson());
  MapObjectManager *m = sFieldSysPtr->mapObjectManager;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(MapObjectManager_GetActiveCount(m), 3) << "the person, the player and the lead walking behind him";
  EXPECT_EQ(MapObjectManager_GetFlagsBitsMask(m, MAP_OBJ_MGR_MOVEMENT_FROZEN | MAP_OBJ_MGR_DRAW_FROZEN), 0u)
      << "the running field map unfroze them";
  MapObject *o = MapObjectManager_GetFirstActiveObjectByID(m, ekit::kMapAPersonId);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->x, ekit::kMapAPersonX);
  EXPECT_EQ(o->z, ekit::kMapAPersonZ);
  EXPECT_EQ(o->facing, DIR_WEST);
  EXPECT_EQ(o->behaviorData[3], 0x5C);
  // Restored placed, its frame update has since run the entry on its tile;
  // the field map draws it.
  EXPECT_EQ(o->flags & (MAP_OBJ_SHADOW | MAP_OBJ_START_MOVEMENT | MAP_OBJ_BEHAVIOR_UNKNOWN), 0u);
  EXPECT_TRUE(o->flags & MAP_OBJ_DRAWN);
  EXPECT_EQ(MapObjectManager_GetFirstObjectWithXAndZ(m, ekit::kMapAPersonX, ekit::kMapAPersonZ, FALSE), o);

  MapObject_SetPositionFromXYZAndDirection(o, 8, 0, 5, DIR_EAST);
  FieldSystem_SyncMapObjectsToSave(sFieldSysPtr);
  ASSERT_EQ(SaveGameNormal(SaveData_Get()), SAVE_WRITE_SAVED);
  std::memset(Save_MapObjects_Get(SaveData_Get()), 0, Save_MapObjects_sizeof());
  VazSaveReload();
  const auto *records = static_cast<const SavedMapObject *>(Save_MapObjects_Get(SaveData_Get()));
  EXPECT_TRUE(records[0].flags & MAP_OBJ_ACTIVE);
  EXPECT_EQ(records[0].id, ekit::kMapAPersonId);
  EXPECT_EQ(records[0].x, 8);
  EXPECT_EQ(records[0].z, 5);
  EXPECT_EQ(records[0].facing, DIR_EAST);
  EXPECT_EQ(records[0].initialX, ekit::kMapAPersonX);
  EXPECT_EQ(records[0].behaviorData[3], 0x5C);
  EXPECT_EQ(records[1].id, MAP_OBJECT_ID_PLAYER);
  EXPECT_EQ(records[2].id, 253u) << "the companion";
  EXPECT_FALSE(records[3].flags & MAP_OBJ_ACTIVE);
}

TEST_F(ContinueMilestone, ASaveThatCannotBeReadResetsTheSystem) {
  etest::WriteSave(romfix::FSaveErased());
  Restart(1);
  VantorStartUp();
  EXPECT_EQ(UntilTheFieldMapRuns(), "Continue_LoadSaveData_HandleError 0");
  EXPECT_EQ(sFieldSysPtr, nullptr);
}

// Held commands and movement scripts on the continued game's person, one
// frame a loop pass.
class MovementOnThePerson : public ContinueMilestone {
 protected:
  void SetUp() override {
    ContinueMilestone::SetUp();
    ASSERT_NO_FATAL_FAILURE(ContinueWithThePerson());
    person_ = MapObjectManager_GetFirstActiveObjectByID(sFieldSysPtr->mapObjectManager, ekit::kMapAPersonId);
    ASSERT_NE(person_, nullptr);
    sSoundsHeard.clear();
  }
  // Passes until the person's command is idle (at most `cap`); the count.
  u32 UntilIdle(u32 cap = 80) {
    for (u32 i = 1; i <= cap; i++) {
      MainLoopPass();
      if (MapObject_IsMovementPaused(person_)) return i;
    }
    return 0;
  }
  u32 Run(u32 command) {
    MapObject_SetHeldMovement(person_, command);
    const u32 frames = UntilIdle();
    EXPECT_TRUE(MapObject_ClearHeldMovementIfActive(person_));
    return frames;
  }
  MapObject *person_ = nullptr;
};

TEST_F(MovementOnThePerson, AScriptWalksThreeTilesOneAtATimeAndFinishesTheFrameAfter) {
  static const u8 kScript[] = {8, 0, 3, 0, 254, 0, 0, 0};
  const s32 z0 = person_->z;
  const FX_fx32 pz0 = person_->position.z;
  SysTask *task = EventObjectMovementMan_Create(person_, kScript);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(SysTask_GetPriority(task), MAP_OBJECT_PRIORITY - 1);
  for (u32 frame = 1; frame <= 48; frame++) {
    MainLoopPass();
    const s32 walk = (s32)(frame - 1) / 16;
    // The tile is entered in each walk's first frame; 1.0 a frame between.
    EXPECT_EQ(person_->z, z0 - walk - 1) << frame;
    EXPECT_EQ(person_->position.z, pz0 - (FX_fx32)frame * 0x1000) << frame;
    EXPECT_EQ(person_->prevZ, frame % 16 ? z0 - walk : z0 - walk - 1) << frame;
    EXPECT_FALSE(EventObjectMovementMan_IsFinish(task)) << frame;
  }
  EXPECT_EQ(person_->facing, DIR_NORTH);
  EXPECT_EQ(person_->x, ekit::kMapAPersonX);
  MainLoopPass();
  EXPECT_TRUE(EventObjectMovementMan_IsFinish(task));
  EventObjectMovementMan_Delete(task);
  EXPECT_EQ(person_->flags & (MAP_OBJ_HELD_MOVEMENT | MAP_OBJ_HELD_DONE), 0u);
  // Done, the person stays where the script left it.
  MainLoopPass();
  EXPECT_EQ(person_->z, z0 - 3);
}

TEST_F(MovementOnThePerson, AScriptFacesWaitsAndEnds) {
  static const u8 kScript[] = {3, 0, 1, 0, 61, 0, 1, 0, 254, 0};
  SysTask *task = EventObjectMovementMan_Create(person_, kScript);
  MainLoopPass();
  EXPECT_EQ(person_->facing, DIR_EAST);
  // The two-frame wait starts the next frame and ends in its third.
  for (u32 frame = 2; frame <= 4; frame++) {
    MainLoopPass();
    EXPECT_EQ(person_->movementCommand, 61u) << frame;
    EXPECT_EQ(MapObject_IsMovementPaused(person_), frame == 4) << frame;
  }
  EXPECT_FALSE(EventObjectMovementMan_IsFinish(task));
  MainLoopPass();
  EXPECT_TRUE(EventObjectMovementMan_IsFinish(task));
  EventObjectMovementMan_Delete(task);
  EXPECT_EQ(person_->x, ekit::kMapAPersonX);
  EXPECT_EQ(person_->z, ekit::kMapAPersonZ);
}

TEST_F(MovementOnThePerson, EachFamilyTakesItsFramesAndMovesItsTiles) {
  const struct {
    u32 command;
    u32 frames;
    s32 dx, dz;
  } kCases[] = {
      {5, 32, 0, 1},   {8, 16, 0, -1}, {23, 2, 1, 0},   {24, 33, 0, 0},  {40, 3, 0, 0},   {44, 16, 0, 0},
      {53, 8, 0, 1},   {58, 16, -2, 0}, {94, 12, -3, 0}, {93, 16, 1, 0}, {60, 2, 0, 0},   {66, 33, 0, 0},
      {77, 6, 0, 1},   {82, 3, -1, 0}, {99, 7, 1, 0},   {84, 1, 0, -1},  {91, 4, 1, 0},   {67, 20, 0, 0},
      {68, 20, 0, 0},  {100, 10, 0, 0}, {102, 22, 0, 0}, {69, 1, 0, 0},  {70, 1, 0, 0},   {112, 28, 12, 0},
      {108, 22, 3, 10},
  };
  for (const auto &c : kCases) {
    const s32 x0 = person_->x, z0 = person_->z;
    const VEC_Vec p0 = person_->position;
    EXPECT_EQ(Run(c.command), c.frames) << c.command;
    EXPECT_EQ(person_->x - x0, c.dx) << c.command;
    EXPECT_EQ(person_->z - z0, c.dz) << c.command;
    EXPECT_EQ(person_->position.x - p0.x, c.dx * 0x10000) << c.command;
    EXPECT_EQ(person_->position.z - p0.z, c.dz * 0x10000) << c.command;
    EXPECT_EQ(person_->prevX, person_->x) << c.command;
    // Risen out of sight it stays there until it sinks back.
    EXPECT_EQ(person_->facingVec.y, c.command == 67 ? 0x140000 : 0) << c.command;
  }
  EXPECT_EQ(person_->facing, DIR_SOUTH) << "the counter command turns south";
}

TEST_F(MovementOnThePerson, ALongJumpStepsItsSecondTileInItsNinthFrameAndIsHeard) {
  for (bool hidden : {false, true}) {
    sSoundsHeard.clear();
    MapObject_SetVisible(person_, hidden);
    const s32 x0 = person_->x;
    MapObject_SetHeldMovement(person_, 59);
    for (u32 frame = 1; frame <= 16; frame++) {
      MainLoopPass();
      EXPECT_EQ(person_->x, x0 + (frame < 9 ? 1 : 2)) << frame;
      if (frame < 15) {
        EXPECT_GT(person_->facingVec.y, 0) << frame;
      }
    }
    EXPECT_TRUE(MapObject_IsMovementPaused(person_));
    EXPECT_EQ(person_->facingVec.y, 0);
    EXPECT_TRUE(MapObject_ClearHeldMovementIfActive(person_));
    EXPECT_EQ(sSoundsHeard, hidden ? std::vector<u16>{} : std::vector<u16>({1546, 1606})) << hidden;
  }
}

TEST_F(MovementOnThePerson, AnArcHopRisesAboveItsLineAndLandsOnItsTileEachHop) {
  const u32 heapFree = HeapExp_FndGetTotalFreeSize(11);
  const s32 x0 = person_->x;
  const FX_fx32 px0 = person_->position.x;
  MapObject_SetHeldMovement(person_, 112);
  FX_fx32 highest = 0;
  for (u32 frame = 1; frame <= 9; frame++) {
    MainLoopPass();
    if (frame < 9) {
      // The tile changes only when the hop lands.
      EXPECT_EQ(person_->x, x0) << frame;
      EXPECT_EQ(person_->position.x, px0 + (FX_fx32)(frame - 1) * FX_Div(4 * 0x10000, 9 << 12)) << frame;
      highest = std::max(highest, person_->spriteOffset.y);
    }
  }
  EXPECT_GT(highest, 0xF000);
  EXPECT_LE(highest, 0x10000);
  EXPECT_EQ(person_->x, x0 + 4);
  EXPECT_EQ(person_->position.x, px0 + 4 * 0x10000);
  EXPECT_EQ(person_->spriteOffset.y, 0);
  EXPECT_EQ(sSoundsHeard, std::vector<u16>({1546, 1606}));
  EXPECT_EQ(UntilIdle(), 19u);
  EXPECT_EQ(person_->x, x0 + 12);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(11), heapFree) << "every hop's block freed";
  EXPECT_TRUE(MapObject_ClearHeldMovementIfActive(person_));
}

TEST_F(MovementOnThePerson, ALockedFacingStaysButWalksQueueTheNextFacing) {
  EXPECT_EQ(Run(71), 1u);
  EXPECT_EQ(Run(1), 1u) << "the face command still ends";
  EXPECT_EQ(person_->facing, DIR_WEST);
  EXPECT_EQ(Run(21), 2u);
  EXPECT_EQ(person_->facing, DIR_WEST);
  EXPECT_EQ(person_->nextFacing, DIR_SOUTH);
  EXPECT_EQ(Run(72), 1u);
  EXPECT_EQ(Run(3), 1u);
  EXPECT_EQ(person_->facing, DIR_EAST);
}

TEST_F(MovementOnThePerson, AnotherObjectsRunKeepsItsPaceAtTheFastestSetting) {
  const int saved = SIM_UISettingGet("runspeed");
  SIM_UISettingSet("runspeed", 2);
  const FX_fx32 x0 = person_->position.x;
  MapObject_SetHeldMovement(person_, 91);
  MainLoopPass();
  EXPECT_EQ(person_->position.x - x0, 0x4000);
  EXPECT_EQ(person_->animCode, 9u);
  EXPECT_EQ(UntilIdle(), 3u);
  SIM_UISettingSet("runspeed", saved);
  EXPECT_TRUE(MapObject_ClearHeldMovementIfActive(person_));
}

TEST_F(MovementOnThePerson, TheHeldStateGatesNewCommandsAndRefusesUnknownOnes) {
  etest::gAsserts = 0;
  MapObject_SetHeldMovement(person_, 113);
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_EQ(person_->flags & MAP_OBJ_HELD_MOVEMENT, 0u) << "nothing stored";
  EXPECT_TRUE(MapObject_AreBitsSetForMovementScriptInit(person_));
  MapObject_SetHeldMovement(person_, 8);
  EXPECT_FALSE(MapObject_AreBitsSetForMovementScriptInit(person_));
  EXPECT_FALSE(MapObject_ClearHeldMovementIfActive(person_)) << "still running";
  MainLoopPass();
  MapObject_ClearHeldMovement(person_);
  EXPECT_TRUE(MapObject_IsMovementPaused(person_));
  EXPECT_EQ(person_->movementCommand, (u32)MAP_OBJECT_NO_COMMAND);
  MainLoopPass();
  // The forced command waits for its owner, which polls it done.
  const s32 z0 = person_->z;
  MapObject_ForceSetHeldMovement(person_, 84);
  MainLoopPass();
  EXPECT_EQ(person_->z, z0);
  EXPECT_TRUE(MapObject_RunHeldMovementAndCheckDone(person_));
  EXPECT_EQ(person_->z, z0 - 1);
  EXPECT_EQ(person_->movementCommand, (u32)MAP_OBJECT_NO_COMMAND);
}

TEST_F(MovementOnThePerson, AScriptDeletedMidCommandAssertsAndLeavesTheCommandRunning) {
  static const u8 kScript[] = {8, 0, 1, 0, 254, 0};
  const u32 heapFree = HeapExp_FndGetTotalFreeSize(4);
  SysTask *task = EventObjectMovementMan_Create(person_, kScript);
  MainLoopPass();
  etest::gAsserts = 0;
  EventObjectMovementMan_Delete(task);
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), heapFree);
  EXPECT_FALSE(MapObject_IsMovementPaused(person_)) << "not released while it runs";
  EXPECT_EQ(UntilIdle(), 15u) << "the walk goes on without its script";
  EXPECT_TRUE(MapObject_ClearHeldMovementIfActive(person_));
}

TEST_F(MovementOnThePerson, DirectionGroupsTurnACommandTowardADirection) {
  EXPECT_EQ(MovementCmd_ForDirection(3, 9), 11u);
  EXPECT_EQ(MovementCmd_ForDirection(0, 99), 96u);
  EXPECT_EQ(MovementCmd_GetDirection(82), 2);
  EXPECT_EQ(MovementCmd_GetDirection(61), -1);
  EXPECT_TRUE(MovementCmd_IsLongJump(56));
  EXPECT_FALSE(MovementCmd_IsLongJump(60));
  etest::gAsserts = 0;
  EXPECT_EQ(MovementCmd_ForDirection(2, 61), 61u) << "in no row";
  EXPECT_EQ(MovementCmd_ForDirection(4, 8), 8u);
  EXPECT_EQ(etest::gAsserts, 2u);
}

} // namespace e_field_system_test

namespace e_field_system_test {

// The continued player walked by the held keys through the game's loop,
// one frame a pass; the person of map A stands at (6, 4).
class PlayerWalks : public ContinueMilestone {
 protected:
  void TearDown() override {
    sTiles.clear();
    ContinueMilestone::TearDown();
  }
  void Start(const romfix::ESavedMapObject &player, const romfix::EPlayerRecord &record = {}) {
    ASSERT_NO_FATAL_FAILURE(ContinueWithThePerson(0, 0, player, record));
    avatar_ = FieldSystem_GetPlayerAvatar(sFieldSysPtr);
    ASSERT_NE(avatar_, nullptr);
    player_ = PlayerAvatar_GetMapObject(avatar_);
    sSoundsHeard.clear();
  }
  // One pass with `keys` held; the player's tile after it.
  std::pair<s32, s32> Pass(u32 keys) {
    etest::Press(keys);
    MainLoopPass();
    return {player_->x, player_->z};
  }
  u32 Steps() { return GameStats_GetCapped(Save_GameStats_Get(SaveData_Get()), 0); }
  PlayerAvatar *avatar_ = nullptr;
  MapObject *player_ = nullptr;
};

constexpr u32 KEY_B = 0x2, KEY_RIGHT = 0x10, KEY_LEFT = 0x20, KEY_UP = 0x40;

TEST_F(PlayerWalks, RightHeldTurnsThenWalksATileEveryEightFrames) {
  ASSERT_NO_FATAL_FAILURE(Start(SavedPlayer(7, 9, DIR_SOUTH)));
  const u32 steps0 = Steps();
  const FX_fx32 x0 = player_->position.x;
  std::vector<u32> phases;
  for (u32 frame = 1; frame <= 26; frame++) {
    const auto [x, z] = Pass(KEY_RIGHT);
    phases.push_back(PlayerAvatar_GetPlayerMoveState(avatar_));
    // Three frames turning on the spot, then a tile every eight frames, each
    // entered in its step's first frame and crossed at 2.0 a frame.
    const s32 walked = frame <= 3 ? 0 : (s32)(frame - 4) / 8 + 1;
    EXPECT_EQ(x, 7 + walked) << frame;
    EXPECT_EQ(z, 9) << frame;
    EXPECT_EQ(player_->position.x, x0 + (frame <= 3 ? 0 : (FX_fx32)(frame - 3) * 0x2000)) << frame;
    EXPECT_EQ(player_->facing, DIR_EAST) << frame;
  }
  EXPECT_EQ(PlayerAvatar_GetUnk8(avatar_), 15u) << "the walk east";
  EXPECT_EQ(Steps(), steps0 + 3) << "each step counted";
  // The step phase, read before the frame's decision: the turn ended, then
  // each step begun, moving and ended, the next begun the frame after.
  const std::vector<u32> want = {0, 2, 2, 3, 1, 2, 2, 2, 2, 2, 2, 3, 1};
  EXPECT_EQ(std::vector<u32>(phases.begin(), phases.begin() + 13), want);
  // Let go: the last step ends, then the player stands.
  for (u32 i = 0; i < 8; i++) Pass(0);
  EXPECT_EQ(player_->x, 10);
  EXPECT_EQ(Pass(0).first, 10);
  EXPECT_EQ(PlayerAvatar_GetPlayerMoveState(avatar_), PLAYER_MOVE_IDLE);
  EXPECT_TRUE(PlayerAvatar_IsBetweenSteps(avatar_));
}

// Beside the person, left held: the player turns toward it, then bumps in
// place (heard) every 17 frames without leaving its tile.
TEST_F(PlayerWalks, APersonInTheWayTurnsThePlayerAndBumpsWithoutMoving) {
  ASSERT_NO_FATAL_FAILURE(Start(SavedPlayer(ekit::kMapAPersonX + 1, ekit::kMapAPersonZ, DIR_SOUTH)));
  const u32 steps0 = Steps();
  for (u32 frame = 1; frame <= 3 + 17 * 2; frame++) {
    EXPECT_EQ(Pass(KEY_LEFT), std::make_pair((s32)ekit::kMapAPersonX + 1, (s32)ekit::kMapAPersonZ)) << frame;
    if (frame == 3) {
      EXPECT_EQ(player_->facing, DIR_WEST);
    }
  }
  EXPECT_EQ(PlayerAvatar_CheckStep(avatar_, DIR_WEST), PLAYER_STEP_OBJECT);
  EXPECT_EQ(PlayerAvatar_GetUnk8(avatar_), 30u) << "the bump west";
  EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), 1536), 2);
  EXPECT_EQ(Steps(), steps0) << "a bump is no step";
  EXPECT_TRUE(PlayerAvatar_IsBetweenSteps(avatar_)) << "a bump may be left at once";
}

// Up held, then up and right: the new key wins and the player, still
// walking, steps east at once; held on, both keys keep it going east. (Away
// from the sign north of (7, 9), which Up held toward it reads.)
TEST_F(PlayerWalks, ANewlyPressedSecondKeyWinsThenBothKeepTheDirection) {
  ASSERT_NO_FATAL_FAILURE(Start(SavedPlayer(10, 9, DIR_NORTH)));
  for (u32 i = 0; i < 8; i++) Pass(KEY_UP);
  EXPECT_EQ(player_->z, 8);
  EXPECT_EQ(Pass(KEY_UP | KEY_RIGHT), std::make_pair(11, 8));
  EXPECT_EQ(player_->facing, DIR_EAST);
  EXPECT_EQ(PlayerAvatar_GetDirectionFromKeys(avatar_, 0, KEY_UP | KEY_RIGHT), DIR_EAST);
  for (u32 i = 0; i < 16; i++) Pass(KEY_UP | KEY_RIGHT);
  EXPECT_EQ(std::make_pair(player_->x, player_->z), std::make_pair(13, 8));
}

// Continued on the bike: each step east one speed faster up to the top
// one, counted as a cycling step too; let go, it coasts to a stop.
TEST_F(PlayerWalks, TheBikeSpeedsUpStepByStepToItsTopSpeedAndCoastsToAStop) {
  ASSERT_NO_FATAL_FAILURE(Start(SavedPlayer(7, 9, DIR_EAST), {0, 0, PLAYER_STATE_CYCLING}));
  GameStats *stats = Save_GameStats_Get(SaveData_Get());
  const u32 cycled0 = GameStats_GetCapped(stats, 1);
  std::vector<u32> commands;
  s32 x = player_->x;
  for (u32 frame = 0; frame < 80 && commands.size() < 6; frame++) {
    if (Pass(KEY_RIGHT).first != x) commands.push_back(PlayerAvatar_GetUnk8(avatar_)), x = player_->x;
  }
  EXPECT_EQ(commands, (std::vector<u32>{79, 19, 83, 23, 23, 23}));
  EXPECT_EQ(PlayerAvatar_GetUnk24(avatar_), 3);
  EXPECT_TRUE(PlayerAvatar_CheckFlag2(avatar_));
  EXPECT_EQ(GameStats_GetCapped(stats, 1), cycled0 + 6);
  for (u32 frame = 0; frame < 60; frame++) Pass(0);
  EXPECT_EQ(PlayerAvatar_GetUnk24(avatar_), 0);
  EXPECT_FALSE(PlayerAvatar_CheckFlag2(avatar_));
  EXPECT_EQ(player_->x, x + 2) << "coasting at speeds 2 and 1";
  EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), 1536), 0);
}

// The tile east of the player decides its step: a wall bumps (heard), a
// ledge jumps two tiles, water bumps on foot and is a plain step surfing,
// tall grass rustles.
struct AheadCase {
  u8 behavior;
  u32 state, command;
  s32 moved;
  u16 heard;
};
class TileAhead : public PlayerWalks, public testing::WithParamInterface<AheadCase> {};

TEST_P(TileAhead, DecidesTheStep) {
  const AheadCase &c = GetParam();
  sTiles = {{{8, 9}, c.behavior}};
  ASSERT_NO_FATAL_FAILURE(Start(SavedPlayer(7, 9, DIR_EAST), {0, 0, c.state}));
  Pass(KEY_RIGHT);
  EXPECT_EQ(PlayerAvatar_GetUnk8(avatar_), c.command);
  for (u32 i = 0; i < 20; i++) Pass(0);
  EXPECT_EQ(player_->x, 7 + c.moved);
  EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), c.heard), c.heard ? 1 : 0) << c.heard;
}
INSTANTIATE_TEST_SUITE_P(Behaviors, TileAhead,
                         testing::Values(AheadCase{49, PLAYER_STATE_WALKING, 31, 0, 1536},
                                         AheadCase{56, PLAYER_STATE_WALKING, 59, 2, 0},
                                         AheadCase{21, PLAYER_STATE_WALKING, 31, 0, 1536},
                                         AheadCase{21, PLAYER_STATE_SURFING, 19, 1, 0},
                                         AheadCase{2, PLAYER_STATE_WALKING, 15, 1, 2167},
                                         AheadCase{168, PLAYER_STATE_CYCLING, 31, 0, 1536}));

// A step onto ice slides on by itself to the first tile that is not ice.
TEST_F(PlayerWalks, AStepOntoIceSlidesOnToTheIcesEnd) {
  sTiles = {{{8, 9}, 32}, {{9, 9}, 32}, {{10, 9}, 32}};
  ASSERT_NO_FATAL_FAILURE(Start(SavedPlayer(7, 9, DIR_EAST)));
  Pass(KEY_RIGHT);
  std::vector<u32> commands;
  for (u32 i = 0; i < 40; i++) {
    Pass(0);
    if (commands.empty() || commands.back() != PlayerAvatar_GetUnk8(avatar_)) commands.push_back(PlayerAvatar_GetUnk8(avatar_));
  }
  EXPECT_EQ(player_->x, 11);
  EXPECT_FALSE(PlayerAvatar_CheckForcedMovement(avatar_));
  // The walk, the slide east at speed 0, then standing facing east.
  EXPECT_EQ(commands, (std::vector<u32>{15, 19, 3}));
  EXPECT_EQ(player_->flags & (MAP_OBJ_FACING_LOCKED | MAP_OBJ_ANIM_PAUSED), 0u) << "released at the end";
}

// A plain tile's footstep (index 0) sounds on every other step.
TEST_F(PlayerWalks, AFootstepSoundsEveryOtherStep) {
  ASSERT_NO_FATAL_FAILURE(Start(SavedPlayer(7, 9, DIR_EAST)));
  for (u32 i = 0; i < 8 * 4; i++) Pass(KEY_RIGHT);
  EXPECT_EQ(player_->x, 11);
  EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), ekit::KitFootstepSound(0)), 2) << "index 0";
}

// Map A's own tiles east of the saved player: the grass rustles, the ledge
// jumps over its tile, the water bumps on foot; north, the wall bumps.
TEST_F(PlayerWalks, OverMapAsOwnTilesTheGrassRustlesTheLedgeJumpsWaterAndWallBump) {
  ASSERT_NO_FATAL_FAILURE(Start(SavedPlayer(ekit::kGrassX - 1, ekit::kFeatureRowZ, DIR_EAST)));
  std::vector<s32> tiles;
  for (u32 frame = 0; frame < 80; frame++)
    if (const s32 x = Pass(KEY_RIGHT).first; tiles.empty() || tiles.back() != x) tiles.push_back(x);
  // From 21 the ledge tile is crossed in the jump that lands on 23.
  EXPECT_EQ(tiles, (std::vector<s32>{20, 21, 22, 23, 24, 25}));
  EXPECT_EQ(player_->x, ekit::kWaterX - 1);
  EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), 2167), 2) << "onto the grass and off it";
  EXPECT_GE(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), 1536), 1) << "the water";
  sSoundsHeard.clear();
  for (u32 frame = 0; frame < 20; frame++) Pass(KEY_UP);
  EXPECT_EQ(std::make_pair(player_->x, player_->z), std::make_pair(ekit::kWallX, ekit::kFeatureRowZ));
  EXPECT_EQ(player_->facing, DIR_NORTH);
  EXPECT_GE(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), 1536), 1) << "the wall";
}

// A ROM whose ice row names no handler stops the game with one line.
TEST_F(PlayerWalks, AnIceRowNamingNoHandlerStopsTheGame) {
  sTiles = {{{8, 9}, 32}};
  ASSERT_NO_FATAL_FAILURE(Start(SavedPlayer(7, 9, DIR_EAST)));
  // The forked child takes the game lock for itself: one held here would
  // stay this thread's, which the child doesn't have.
  const int depth = ReleaseAll();
  EXPECT_EXIT(
      {
        sIceForcedMovementHandler = 3;
        for (u32 i = 0; i < 20; i++) Pass(KEY_RIGHT);
      },
      testing::ExitedWithCode(3), "the forced-movement tile table names handler 3");
  for (int i = 0; i < depth; i++) PORT_GameLock();
}

// Whether a step east runs: the shoes owned, their lock, the keys held.
struct RunCase {
  romfix::EPlayerRecord record;
  u32 keys, command;
};
class PlayerRuns : public PlayerWalks, public testing::WithParamInterface<RunCase> {};

TEST_P(PlayerRuns, BRunsOnlyWithTheRunningShoesOrTheirLock) {
  const RunCase &c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(SavedPlayer(7, 9, DIR_EAST), c.record));
  Pass(c.keys);
  EXPECT_EQ(PlayerAvatar_GetUnk8(avatar_), c.command);
  EXPECT_EQ(PlayerAvatar_IsRunning(avatar_), c.command == 91);
  EXPECT_EQ(player_->x, 8);
}
INSTANTIATE_TEST_SUITE_P(Shoes, PlayerRuns,
                         testing::Values(RunCase{{0, 0, 0}, KEY_RIGHT | KEY_B, 15}, RunCase{{1, 0, 0}, KEY_RIGHT | KEY_B, 91},
                                         RunCase{{1, 0, 0}, KEY_RIGHT, 15}, RunCase{{1, 1, 0}, KEY_RIGHT, 91},
                                         RunCase{{0, 1, 0}, KEY_RIGHT, 15}));

} // namespace e_field_system_test

namespace e_field_system_test {

// Map A's person moved by its movement type through the game's loop, on
// flat ground.
class PersonMoves : public ContinueMilestone {
 protected:
  // A wanderer as the game saved it: state 0, walk command 12, all four
  // directions (set 11).
  static constexpr std::array<u8, 16> kWanderer = {0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 11, 0, 0, 0};
  void TearDown() override {
    sFlatGround = false;
    ContinueMilestone::TearDown();
  }
  void Start(u8 movement, s8 range, const std::array<u8, 16> &behavior = {}, u16 kind = 0) {
    sFlatGround = true;
    ASSERT_NO_FATAL_FAILURE(ContinueWithThePerson(movement, range, SavedPlayer(), {}, behavior, kind));
    person_ = MapObjectManager_GetFirstActiveObjectByID(sFieldSysPtr->mapObjectManager, ekit::kMapAPersonId);
    ASSERT_NE(person_, nullptr);
  }
  struct Seen {
    std::vector<std::pair<s32, s32>> tiles;  // each tile it entered, in order
    std::vector<s32> facings;                // each facing it took, in order
    u32 frames = 0;
  };
  // `frames` passes; where the person went and which way it faced.
  Seen Watch(u32 frames) {
    Seen s;
    s.tiles.push_back({person_->x, person_->z});
    s.facings.push_back(person_->facing);
    for (u32 i = 0; i < frames; i++) {
      MainLoopPass();
      if (std::make_pair(person_->x, person_->z) != s.tiles.back()) s.tiles.push_back({person_->x, person_->z});
      if (person_->facing != s.facings.back()) s.facings.push_back(person_->facing);
    }
    return s;
  }
  static bool Within(const Seen &s, s32 range) {
    for (auto [x, z] : s.tiles)
      if (std::abs(x - ekit::kMapAPersonX) > range || std::abs(z - ekit::kMapAPersonZ) > range) return false;
    return true;
  }
  static bool OneTileAtATime(const Seen &s) {
    for (size_t i = 1; i < s.tiles.size(); i++)
      if (std::abs(s.tiles[i].first - s.tiles[i - 1].first) + std::abs(s.tiles[i].second - s.tiles[i - 1].second) != 1)
        return false;
    return true;
  }
  MapObject *person_ = nullptr;
};

TEST_F(PersonMoves, AWandererWalksTileByTileInsideItsRangeBetweenItsWaits) {
  ASSERT_NO_FATAL_FAILURE(Start(3, 1, kWanderer));
  u32 lastMove = 0, shortestPause = 1000;
  s32 x = person_->x, z = person_->z;
  std::vector<std::pair<s32, s32>> tiles;
  for (u32 frame = 1; frame <= 900; frame++) {
    MainLoopPass();
    if (person_->x != x || person_->z != z) {
      if (lastMove) shortestPause = std::min(shortestPause, frame - lastMove);
      lastMove = frame, x = person_->x, z = person_->z;
      tiles.push_back({x, z});
    }
  }
  EXPECT_GE(tiles.size(), 5u) << "it wanders";
  Seen s;
  s.tiles.push_back({ekit::kMapAPersonX, ekit::kMapAPersonZ});
  s.tiles.insert(s.tiles.end(), tiles.begin(), tiles.end());
  EXPECT_TRUE(Within(s, 1));
  EXPECT_TRUE(OneTileAtATime(s));
  // The rest of a walk of 8 frames, then at least the shortest wait.
  EXPECT_GE(shortestPause, 7u + (u32)ekit::kWanderWaits[0]);
}

// On the map's own ground (no height given by the case): the player beside
// the wanderer bumps into it and stays; the wanderer finds its ground and
// walks about in its range, never onto the player.
TEST_F(PersonMoves, OnTheMapsOwnGroundThePlayerBumpsIntoTheWandererThatThenWalksAbout) {
  ASSERT_NO_FATAL_FAILURE(
      ContinueWithThePerson(3, 1, SavedPlayer(ekit::kMapAPersonX + 1, ekit::kMapAPersonZ, DIR_SOUTH), {}, kWanderer));
  person_ = MapObjectManager_GetFirstActiveObjectByID(sFieldSysPtr->mapObjectManager, ekit::kMapAPersonId);
  ASSERT_NE(person_, nullptr);
  MapObject *player = PlayerAvatar_GetMapObject(FieldSystem_GetPlayerAvatar(sFieldSysPtr));
  sSoundsHeard.clear();
  for (u32 frame = 0; frame < 8; frame++) {
    etest::Press(KEY_LEFT);
    MainLoopPass();
  }
  EXPECT_EQ(std::make_pair(player->x, player->z), std::make_pair((s32)ekit::kMapAPersonX + 1, (s32)ekit::kMapAPersonZ));
  EXPECT_EQ(player->facing, DIR_WEST);
  EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), 1536), 1) << "the bump";
  EXPECT_FALSE(person_->flags & MAP_OBJ_HEIGHT_PENDING) << "its ground found";
  etest::Press(0);
  const Seen s = Watch(900);
  EXPECT_GE(s.tiles.size(), 3u) << "it wanders";
  EXPECT_TRUE(Within(s, 1));
  EXPECT_TRUE(OneTileAtATime(s));
  for (auto [x, z] : s.tiles) EXPECT_NE(std::make_pair(x, z), std::make_pair(player->x, player->z));
}

TEST_F(PersonMoves, AWandererWithNoRoomTurnsAboutButNeverWalks) {
  ASSERT_NO_FATAL_FAILURE(Start(3, 0, kWanderer));
  const Seen s = Watch(600);
  EXPECT_EQ(s.tiles.size(), 1u);
  EXPECT_GE(s.facings.size(), 4u) << "a new direction after each wait";
}

// Types a script gives the person: a fixed facing, pacing, a route, a spin.
TEST_F(PersonMoves, AFixedFacingTurnsOnceAndAPacerGoesToItsRangeEdgesAndBack) {
  ASSERT_NO_FATAL_FAILURE(Start(0, 1));
  MapObject_ChangeMovement(person_, 15);
  MainLoopPass();
  EXPECT_EQ(person_->facing, DIR_SOUTH);
  // The pacer walks its initial facing (north) to the edge of its range,
  // turns back there and again on its initial tile.
  MapObject_ChangeMovement(person_, 20);
  const Seen s = Watch(200);
  EXPECT_TRUE(Within(s, 1));
  EXPECT_TRUE(OneTileAtATime(s));
  for (auto [x, z] : s.tiles) EXPECT_EQ(x, ekit::kMapAPersonX);
  const auto visits = [&](s32 z) { return std::count(s.tiles.begin(), s.tiles.end(), std::make_pair((s32)ekit::kMapAPersonX, z)); };
  EXPECT_GE(visits(ekit::kMapAPersonZ - 1), 3);
  EXPECT_GE(visits(ekit::kMapAPersonZ), 3);
  EXPECT_EQ(visits(ekit::kMapAPersonZ + 1), 0);
}

TEST_F(PersonMoves, ARouteWalkerGoesRoundItsRectangleAndASpinnerTurnsEvery24Frames) {
  ASSERT_NO_FATAL_FAILURE(Start(0, 1));
  // Type 21: route 14, north, east, south, west, its size the range.
  MapObject_ChangeMovement(person_, 21);
  const Seen s = Watch(160);
  EXPECT_TRUE(Within(s, 1));
  EXPECT_TRUE(OneTileAtATime(s));
  const s32 x0 = ekit::kMapAPersonX, z0 = ekit::kMapAPersonZ;
  const std::vector<std::pair<s32, s32>> lap = {{x0, z0},         {x0, z0 - 1},     {x0 + 1, z0 - 1}, {x0 + 1, z0},
                                                {x0 + 1, z0 + 1}, {x0, z0 + 1},     {x0 - 1, z0 + 1}, {x0 - 1, z0},
                                                {x0 - 1, z0 - 1}, {x0, z0 - 1}};
  ASSERT_GE(s.tiles.size(), 4u);
  using Tiles = std::vector<std::pair<s32, s32>>;
  EXPECT_EQ(Tiles(s.tiles.begin(), s.tiles.begin() + 4), Tiles(lap.begin(), lap.begin() + 4));

  // Type 18: in place, a quarter turn along its list every 24 frames.
  MapObject_ChangeMovement(person_, 18);
  MapObject_SetFacingDirectionDirect(person_, DIR_NORTH);
  const Seen spin = Watch(24 * 4 + 4);
  EXPECT_EQ(spin.tiles.size(), 1u);
  EXPECT_EQ(spin.facings, (std::vector<s32>{DIR_NORTH, DIR_EAST, DIR_SOUTH, DIR_WEST, DIR_NORTH}));
}

// A trainer-kind looker of a watched type turns toward the player running
// within its reach, not toward one walking; a looker with one direction
// never turns.
class RunnerWatch : public PersonMoves {
 protected:
  // The person's facing after the player walked a tile east below it, and
  // after it then ran one.
  std::pair<s32, s32> FacingsFor(u8 movement) {
    romfix::ESavedMapObject person = SavedPerson();
    person.movement = movement, person.type = 1, person.params[0] = 5;
    std::fill(std::begin(person.behaviorData), std::end(person.behaviorData), 0);
    person.behaviorData[2] = 200;  // a long wait: no turn of its own meanwhile
    person.behaviorData[4] = movement == 2 ? 0 : 1;
    sFlatGround = true;
    ContinueWith(person, SavedPlayer(ekit::kMapAPersonX + 1, ekit::kMapAPersonZ + 3, DIR_EAST), {1, 0, 0});
    MapObject *o = MapObjectManager_GetFirstActiveObjectByID(sFieldSysPtr->mapObjectManager, ekit::kMapAPersonId);
    if (!o) return {-2, -2};
    for (u32 i = 0; i < 8; i++) etest::Press(0x10), MainLoopPass();
    const s32 walked = o->facing;
    for (u32 i = 0; i < 8; i++) etest::Press(0x10 | 0x2), MainLoopPass();
    EXPECT_TRUE(PlayerAvatar_IsRunning(FieldSystem_GetPlayerAvatar(sFieldSysPtr)));
    return {walked, o->facing};
  }
};

TEST_F(RunnerWatch, ALookerAroundTurnsTowardTheRunner) {
  // Three tiles east and three south of it: it looks east.
  EXPECT_EQ(FacingsFor(2), std::make_pair((s32)DIR_WEST, (s32)DIR_EAST));
}
TEST_F(RunnerWatch, ALookerWithOneDirectionNeverTurns) {
  EXPECT_EQ(FacingsFor(6), std::make_pair((s32)DIR_WEST, (s32)DIR_WEST));
}

// A pacer of kind 4 whose step limit is 2 stops after every second step,
// looks one way and the other four times, then faces as before and goes on.
TEST_F(PersonMoves, AKind4PacerLooksBothWaysAfterItsStepLimitThenGoesOn) {
  romfix::ESavedMapObject person = SavedPerson();
  person.movement = 20, person.type = 4, person.params[1] = 2, person.xRange = person.zRange = 1;
  person.facing = person.nextFacing = person.initialFacing = DIR_NORTH;
  std::fill(std::begin(person.behaviorData), std::end(person.behaviorData), 0);
  person.typeData[3] = 2;
  sFlatGround = true;
  ASSERT_NO_FATAL_FAILURE(ContinueWith(person, SavedPlayer()));
  MapObject *o = MapObjectManager_GetFirstActiveObjectByID(sFieldSysPtr->mapObjectManager, ekit::kMapAPersonId);
  ASSERT_NE(o, nullptr);
  std::vector<std::pair<u32, s32>> turns;  // (frame, facing)
  std::vector<u32> moves;
  s32 facing = o->facing, z = o->z;
  for (u32 frame = 1; frame <= 160; frame++) {
    MainLoopPass();
    if (o->facing != facing) turns.push_back({frame, facing = o->facing});
    if (o->z != z) moves.push_back(frame), z = o->z;
  }
  // After each second step it stands 39 frames looking west and east in
  // turn every eight frames, then paces on; the next look goes on from the
  // side it looked at last.
  // The fade-in may have seen the first step of a pair already.
  const size_t k = moves.size() > 1 && moves[1] - moves[0] != 39u ? 1 : 0;
  ASSERT_GE(moves.size(), k + 4);
  const auto lookedBetween = [&](u32 from, u32 to) {
    std::vector<s32> looked;
    for (auto [frame, f] : turns)
      if (frame > from && frame < to) looked.push_back(f);
    return looked;
  };
  const std::vector<s32> first = lookedBetween(moves[k], moves[k + 1]);
  ASSERT_EQ(first.size(), 4u);
  const s32 other = first[0] == DIR_WEST ? DIR_EAST : DIR_WEST;
  EXPECT_TRUE(first[0] == DIR_WEST || first[0] == DIR_EAST);
  EXPECT_EQ(first, (std::vector<s32>{first[0], other, first[0], other}));
  EXPECT_EQ(moves[k + 1] - moves[k], 39u);
  EXPECT_EQ(moves[k + 2] - moves[k + 1], 8u) << "one step without a look";
  EXPECT_EQ(lookedBetween(moves[k + 2], moves[k + 3]), (std::vector<s32>{other, first[0], other, first[0]}));
}

// Battles started as the field's encounter checks and scripts start them,
// run through the game's loop to their end.
class BattleStarts : public ContinueMilestone {
 protected:
  void SetUp() override {
    ContinueMilestone::SetUp();
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                            ekit::kMessageArchive, ekit::kTrainerArchive, ekit::kTrainerPartyArchive});
    sBattles.clear();
    sBattleResult = 0;
    sBattleBalls = -1;
    SaveOnMapA(OS_GetOwnerRtcOffset(), ThisMac());
    ASSERT_NO_FATAL_FAILURE(Continue());
    fs_ = sFieldSysPtr;
    save_ = fs_->saveData;
    stats_ = Save_GameStats_Get(save_);
    // The kit's game has every count and the score (stat 2) at its cap:
    // these start afresh.
    for (u32 id : {(u32)GAME_STAT_WILD_BATTLES, (u32)GAME_STAT_TRAINER_BATTLES, 2u}) GameStats_SetCapped(stats_, id, 0);
    PlayerProfile_SetMoney(Save_PlayerData_GetProfile(save_), 1000);
  }
  // Passes until no field task runs (at most 120).
  void UntilTheTaskEnds() {
    for (u32 i = 0; i < 120 && fs_->task; i++) MainLoopPass();
    ASSERT_EQ(fs_->task, nullptr);
  }
  // A wild battle's setup from the field against a level 3 creature.
  BattleSetup *WildSetup() { return WildSetupAgainst(fs_, ekit::kSpeciesB, 3); }
  u32 LeadHp() { return GetVrenData(Party_GetVrenByIndex(SaveArray_Party_Get(save_), 0), VREN_HP, nullptr); }
  u32 Money() { return PlayerProfile_GetMoney(Save_PlayerData_GetProfile(save_)); }
  FieldSystem *fs_ = nullptr;
  SaveData *save_ = nullptr;
  GameStats *stats_ = nullptr;
};

// A wild battle the encounter check starts: the overworld is left for the
// battle, the result comes back into the save, it is counted, and the
// overworld comes back; lost, the blackout takes over and brings it back
// once its message is read.
TEST_F(BattleStarts, AWildBattleLeavesTheOverworldWritesBackAndComesBackOrBlacksOut) {
  for (u32 result : {1u, 2u}) {
    SCOPED_TRACE(result);
    sBattles.clear();
    sBattleResult = result;
    const u32 hp = LeadHp(), money = Money(), wild = GameStats_GetCapped(stats_, GAME_STAT_WILD_BATTLES);
    const u32 score = GameStats_GetScore(stats_);
    BattleSetup *setup = WildSetup();
    FieldSystem_StartWildBattleTask(fs_, setup);
    if (result == 2) {
      for (u32 i = 0; i < 120; i++) MainLoopPass();
      etest::Press(PAD_BUTTON_A);
      MainLoopPass();
      etest::Press(0);
    }
    ASSERT_NO_FATAL_FAILURE(UntilTheTaskEnds());
    ASSERT_EQ(sBattles.size(), 1u);
    EXPECT_EQ(sBattles[0].type, BATTLE_TYPE_WILD);
    EXPECT_EQ(sBattles[0].ownCount, 2u) << "the saved party";
    EXPECT_EQ(sBattles[0].wildCount, 1u);
    EXPECT_TRUE(sBattles[0].overworldLeft);
    EXPECT_EQ(LeadHp(), hp - 3);
    EXPECT_GT(Money(), money);
    EXPECT_EQ(GameStats_GetCapped(stats_, GAME_STAT_WILD_BATTLES), wild + 1);
    if (result == 1) {
      EXPECT_GT(GameStats_GetScore(stats_), score) << "a won wild battle scores";
      EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_)) << "back in the overworld";
    } else {
      EXPECT_EQ(GameStats_GetScore(stats_), score);
      EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_)) << "back in the overworld after the blackout";
    }
  }
}

// The wild battles scripts start: the species at its level against the
// player, counted, flagged as scripted (or as the first battle, whose
// result no script reads), the fateful one marked so.
TEST_F(BattleStarts, AScriptsWildBattleCarriesItsFlagsAndItsResult) {
  enum Kind { SCRIPTED, FATEFUL, FIRST };
  const struct {
    Kind kind;
    u32 special, fateful;
  } cases[] = {{SCRIPTED, 8, 0}, {FATEFUL, 8, 1}, {FIRST, 1, 0}};
  static u32 sResultWord;
  static Kind sKind;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    sBattles.clear();
    sResultWord = 99;
    sKind = c.kind;
    const u32 wild = GameStats_GetCapped(stats_, GAME_STAT_WILD_BATTLES);
    FieldSystem_CreateTask(fs_, [](TaskManager *task) -> BOOL {
      u32 *state = TaskManager_GetStatePtr(task);
      if ((*state)++ != 0) return TRUE;
      if (sKind == SCRIPTED) SetupAndStartWildBattle(task, ekit::kSpeciesC, 4, &sResultWord, TRUE, 0);
      if (sKind == FATEFUL) SetupAndStartFatefulWildBattle(task, ekit::kSpeciesC, 4, &sResultWord, TRUE);
      if (sKind == FIRST) SetupAndStartFirstBattle(task, ekit::kSpeciesC, 4);
      return FALSE;
    }, nullptr);
    ASSERT_NO_FATAL_FAILURE(UntilTheTaskEnds());
    ASSERT_EQ(sBattles.size(), 1u);
    EXPECT_EQ(sBattles[0].type, BATTLE_TYPE_WILD);
    EXPECT_EQ(sBattles[0].wildSpecies, ekit::kSpeciesC);
    EXPECT_EQ(sBattles[0].special, c.special);
    EXPECT_EQ(sBattles[0].fateful, c.fateful);
    EXPECT_EQ(GameStats_GetCapped(stats_, GAME_STAT_WILD_BATTLES), wild + 1);
    EXPECT_EQ(sResultWord, c.kind == FIRST ? 99u : 1u);
    EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
  }
}

// A wild battle against a roamer: met again with the hit points and status
// it left with, or retired as defeated or caught with its fate in its
// variable; a battle against another creature leaves the roamers be.
TEST_F(BattleStarts, ARoamerKeepsWhatTheBattleDidToIt) {
  constexpr u32 kRoamer = 243;
  const struct {
    u32 result, hp;
    bool active;
    u16 fate;
  } cases[] = {{1, 12, true, 0}, {5, 12, true, 0}, {1, 0, false, 2}, {4, 12, false, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.result << " " << c.hp);
    RoamerSave *roamers = Save_Roamers_Get(save_);
    RoamerVren *r = Roamers_GetRoamVrenStats(roamers, 0);
    *r = {};
    SetRoamerData(r, ROAMER_SPECIES, kRoamer);
    SetRoamerData(r, ROAMER_LEVEL, 40);
    SetRoamerData(r, ROAMER_HP, 99);
    SetRoamerData(r, ROAMER_ACTIVE, 1);
    FieldSystem_VarSet(fs_, 0x4045, 0);
    BattleSetup *setup = BattleSetup_New(HEAP_FIELD, BATTLE_TYPE_WILD);
    BattleSetup_InitFromFieldSystem(setup, fs_);
    Vren *creature = AllocVrenZeroed(HEAP_FIELD);
    CreateVren(creature, kRoamer, 40, 0, FALSE, 0, 0, 0);
    BattleSetup_AddVrenToParty(setup, creature, 1);
    Heap_Free(creature);
    sBattleResult = c.result;
    FieldSystem_StartWildBattleTask(fs_, setup);
    // What the battle leaves the wild creature with.
    const u32 hp = c.hp, status = 8;
    Vren *wild = Party_GetVrenByIndex(setup->party[1], 0);
    ASSERT_NE(wild, nullptr);
    SetVrenData(wild, VREN_HP, &hp);
    SetVrenData(wild, VREN_STATUS, &status);
    ASSERT_NO_FATAL_FAILURE(UntilTheTaskEnds());
    EXPECT_EQ(GetRoamerIsActiveByIndex(roamers, 0) != 0, c.active);
    EXPECT_EQ(FieldSystem_VarGet(fs_, 0x4045), c.fate);
    if (c.active) {
      EXPECT_EQ(GetRoamerData(r, ROAMER_HP), 12u);
      EXPECT_EQ(GetRoamerData(r, ROAMER_STATUS), status);
    }
  }
}

// A trainer battle a script starts: its type from the opponents, counted;
// the result in the script's word and variable 0x4013; a battle that can't
// be lost comes back to the overworld even lost, another lost one leaves it
// to the script's blackout.
struct TrainerCase {
  u32 opponent1, opponent2, partner;
  BOOL cannotLose;
  u32 result, type;
  bool backInTheOverworld;
};
TEST_F(BattleStarts, ATrainerBattlesTypeComesFromItsOpponentsAndItsResultReachesTheScript) {
  // The lost one last: its overworld stays left.
  const TrainerCase cases[] = {
      {1, 0, 0, FALSE, 1, 0x1, true},  {0, 0, 0, FALSE, 1, 0x3, true},   {2, 2, 0, FALSE, 1, 0x3, true},
      {1, 2, 0, FALSE, 1, 0x13, true}, {1, 2, 3, FALSE, 1, 0x4B, true},  {1, 0, 0, TRUE, 2, 0x801, true},
      {1, 0, 0, FALSE, 2, 0x1, false},
  };
  static u32 sResultWord;
  static const TrainerCase *sCase;
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.opponent1 << " " << c.opponent2 << " " << c.partner << " " << c.cannotLose);
    sBattles.clear();
    sBattleResult = c.result;
    sCase = &c;
    sResultWord = 99;
    const u32 trainers = GameStats_GetCapped(stats_, GAME_STAT_TRAINER_BATTLES);
    fs_->encounterStepCount = 9, fs_->turnCounter = 2;
    FieldSystem_CreateTask(fs_, [](TaskManager *task) -> BOOL {
      u32 *state = TaskManager_GetStatePtr(task);
      if ((*state)++ != 0) return TRUE;
      SetupAndStartTrainerBattle(task, sCase->opponent1, sCase->opponent2, sCase->partner, sCase->cannotLose, FALSE,
                                 HEAP_FIELD, &sResultWord);
      return FALSE;
    }, nullptr);
    ASSERT_NO_FATAL_FAILURE(UntilTheTaskEnds());
    ASSERT_EQ(sBattles.size(), 1u);
    // The opponents' own records add their battle type.
    const u32 last = c.opponent2 ? c.opponent2 : c.partner ? c.partner : c.opponent1;
    EXPECT_EQ(sBattles[0].type, c.type | (last ? TrainerData_GetAttr(last, TRATTR_BATTLE_TYPE) : 0));
    EXPECT_EQ(sBattles[0].opponent, c.opponent1);
    EXPECT_EQ(GameStats_GetCapped(stats_, GAME_STAT_TRAINER_BATTLES), trainers + 1);
    EXPECT_EQ(sResultWord, c.result);
    EXPECT_EQ(*Save_VarsFlags_GetVarAddr(Save_VarsFlags_Get(save_), VAR_BATTLE_RESULT), c.result);
    EXPECT_EQ(FieldSystem_IsFieldMapRunning(fs_) != FALSE, c.backInTheOverworld);
    EXPECT_EQ(fs_->encounterStepCount, 0) << "walking encounters wait three steps again";
    EXPECT_EQ(fs_->turnCounter, 0);
  }
}

// The catching tutorial as its script command starts it: fought by the
// other gender's character with the tutorial's own creature and twenty
// balls against a weak wild one, then back in the overworld with nothing
// of it kept or counted.
TEST_F(BattleStarts, TheCatchingTutorialIsFoughtByTheOtherCharacterAndKeepsNothing) {
  const u32 gender = PlayerProfile_GetTrainerGender(Save_PlayerData_GetProfile(save_));
  const u32 hp = LeadHp(), money = Money(), score = GameStats_GetScore(stats_);
  const u32 wild = GameStats_GetCapped(stats_, GAME_STAT_WILD_BATTLES);
  const u32 partyCount = Party_GetCount(SaveArray_Party_Get(save_));
  const u16 balls = Bag_GetQuantity(Save_Bag_Get(save_), 4, HEAP_FIELD);
  sBattleResult = BATTLE_RESULT_CAUGHT;
  FieldSystem_CreateTask(fs_, [](TaskManager *task) -> BOOL {
    u32 *state = TaskManager_GetStatePtr(task);
    if ((*state)++ != 0) return TRUE;
    SetupAndStartTutorialBattle(task);
    return FALSE;
  }, nullptr);
  ASSERT_NO_FATAL_FAILURE(UntilTheTaskEnds());
  ASSERT_EQ(sBattles.size(), 1u);
  const SeenBattle &b = sBattles[0];
  EXPECT_TRUE(b.overworldLeft);
  // {type, own count, species, level, wild count, species, gender, balls, companion slot}
  EXPECT_EQ(std::vector<u32>({b.type, b.ownCount, b.ownSpecies, b.ownLevel, b.wildCount, b.wildSpecies, b.gender,
                              b.balls, b.companionSlot}),
            std::vector<u32>({BATTLE_TYPE_TUTORIAL, 1, 183, 5, 1, 19, gender ^ 1, 20, 0}));
  const std::vector<uint16_t> name = ekit::KitName(445, gender ^ 1);
  EXPECT_EQ(b.name, std::vector<u16>(name.begin(), name.end()));
  EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
  EXPECT_EQ(LeadHp(), hp);
  EXPECT_EQ(Money(), money);
  EXPECT_EQ(Party_GetCount(SaveArray_Party_Get(save_)), partyCount);
  EXPECT_EQ(Bag_GetQuantity(Save_Bag_Get(save_), 4, HEAP_FIELD), balls);
  EXPECT_EQ(GameStats_GetScore(stats_), score);
  EXPECT_EQ(GameStats_GetCapped(stats_, GAME_STAT_WILD_BATTLES), wild);
}

// A safari battle: with balls left it just comes back; the last ball
// thrown without a catch takes the player out through the dynamic warp and
// tells him so; a catch with the last ball tells him the game is over.
TEST_F(BattleStarts, ASafariBattleOnItsLastBallLeavesTheZoneUnlessItCaught) {
  const struct {
    s32 balls;
    u32 result;
    bool warped;
    std::vector<u16> scripts;
  } cases[] = {{5, 3, false, {}}, {0, 4, false, {8803}}, {0, 3, true, {8805}}};  // the warp last
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.balls << " " << c.result);
    sBattles.clear();
    e_fishing_test::sQueued.clear();
    sBattleResult = c.result;
    sBattleBalls = c.balls;
    *LocalFieldData_GetDynamicWarp(Save_LocalFieldData_Get(save_)) = Location{ekit::kMapB, -1, 3, 6, 1};
    const u32 wild = GameStats_GetCapped(stats_, GAME_STAT_WILD_BATTLES);
    BattleSetup *setup = BattleSetup_New_SafariZone(HEAP_FIELD, 6);
    BattleSetup_InitFromFieldSystem(setup, fs_);
    Vren *creature = AllocVrenZeroed(HEAP_FIELD);
    CreateVren(creature, ekit::kSpeciesB, 3, 0, FALSE, 0, 0, 0);
    BattleSetup_AddVrenToParty(setup, creature, 1);
    Heap_Free(creature);
    FieldSystem_StartWildBattleTask(fs_, setup);
    ASSERT_NO_FATAL_FAILURE(UntilTheTaskEnds());
    ASSERT_EQ(sBattles.size(), 1u);
    EXPECT_EQ(sBattles[0].type, BATTLE_TYPE_SAFARI);
    EXPECT_TRUE(sBattles[0].overworldLeft);
    EXPECT_EQ(*LocalFieldData_GetSafariBallsCounter(Save_LocalFieldData_Get(save_)), (u16)c.balls);
    EXPECT_EQ(GameStats_GetCapped(stats_, GAME_STAT_WILD_BATTLES), wild + 1);
    EXPECT_EQ(e_fishing_test::sQueued, c.scripts);
    EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
    EXPECT_EQ(fs_->location->mapId, c.warped ? ekit::kMapB : ekit::kMapA);
    if (c.warped) {
      EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), 3);
      EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), 6);
    }
  }
}

} // namespace e_field_system_test

namespace e_field_system_test {

// The overworld left behind a fade to black and restored with a fade in,
// in consecutive steps of one field task, through the game's loop.
namespace {
struct OverworldSeen {
  bool leftAfterFade = false, runningAfterFadeIn = false;
};
BOOL Task_LeaveAndRestore(TaskManager *task) {
  auto *seen = static_cast<OverworldSeen *>(TaskManager_GetEnvironment(task));
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 *state = TaskManager_GetStatePtr(task);
  switch ((*state)++) {
  case 0:
    CallTask_FadeOutAndLeaveOverworld(task);
    return FALSE;
  case 1:
    seen->leftAfterFade = fs->applications->fieldMap == nullptr && IsPaletteFadeFinished();
    CallTask_RestoreOverworldAndFadeIn(task);
    return FALSE;
  default:
    seen->runningAfterFadeIn = FieldSystem_IsFieldMapRunning(fs) && IsPaletteFadeFinished();
    return TRUE;
  }
}
BOOL Task_FieldFade(TaskManager *task) {
  u32 *state = TaskManager_GetStatePtr(task);
  if ((*state)++ == 0) {
    NewFieldFadeEnvironment(task, 0, 0, 0, 0, 6, 1, HEAP_FIELD);
    return FALSE;
  }
  return TRUE;
}
} // namespace

TEST_F(BattleStarts, TheOverworldLeftAndRestoredWithItsFades) {
  OverworldSeen seen;
  FieldSystem_CreateTask(fs_, Task_LeaveAndRestore, &seen);
  ASSERT_NO_FATAL_FAILURE(UntilTheTaskEnds());
  EXPECT_TRUE(seen.leftAfterFade) << "the leave waits for the field map's end, after the fade";
  EXPECT_TRUE(seen.runningAfterFadeIn);

  sHBlank.clear();
  FieldSystem_CreateTask(fs_, Task_FieldFade, nullptr);
  for (u32 i = 0; i < 4 && sHBlank.empty(); i++) MainLoopPass();
  EXPECT_EQ(sHBlank, (std::vector<std::string>{"stop"})) << "paused before the fade begins";
  EXPECT_FALSE(IsPaletteFadeFinished());
  ASSERT_NO_FATAL_FAILURE(UntilTheTaskEnds());
  EXPECT_EQ(sHBlank, (std::vector<std::string>{"stop", "start"})) << "resumed only once the fade is done";
}

// A wild battle opens with its encounter transition: the battle music in
// the battle scene, the host told of the transition until it has ended,
// all before the overworld is left.
TEST_F(BattleStarts, TheEncounterTransitionPlaysTheBattleMusicInItsWindow) {
  sBattles.clear();
  sBattleSound.clear();
  BattleSetup *setup = WildSetup();
  const std::string music = "music " + std::to_string(BattleSetup_GetWildBattleMusic(setup));
  FieldSystem_StartWildBattleTask(fs_, setup);
  ASSERT_NO_FATAL_FAILURE(UntilTheTaskEnds());
  EXPECT_EQ(sBattleSound, (std::vector<std::string>{music, "window on", "window off"}));
  EXPECT_EQ(sBattles.size(), 1u);
}

} // namespace e_field_system_test

// The battle intros that ended: the battles begun by then and their done
// flag.
namespace e_field_system_test {
std::vector<std::pair<size_t, BOOL>> sIntrosEnded;
}
extern "C" void __real__ZN3vaz13ov01_021EFCDCEPNS_18EncounterIntroWorkEPNS_7SysTaskE(EncounterIntroWork *, SysTask *);
extern "C" void __wrap__ZN3vaz13ov01_021EFCDCEPNS_18EncounterIntroWorkEPNS_7SysTaskE(EncounterIntroWork *work,
                                                                                  SysTask *task) {
  e_field_system_test::sIntrosEnded.push_back(
      {e_field_system_test::sBattles.size(), work->done ? *work->done : (BOOL)-1});
  __real__ZN3vaz13ov01_021EFCDCEPNS_18EncounterIntroWorkEPNS_7SysTaskE(work, task);
}

namespace e_field_system_test {

// The battle's own intro kind runs as a task of the frame's queue, sets
// its flag and ends, its overlay unloaded, before the overworld is left.
TEST_F(BattleStarts, TheBattlesIntroKindRunsAndEndsBeforeTheBattle) {
  sBattles.clear();
  sIntrosEnded.clear();
  BattleSetup *setup = WildSetup();
  const u32 kind = BattleSetup_GetWildTransitionEffect(setup);
  ASSERT_LT(kind, (u32)ENCOUNTER_INTRO_KINDS);
  sEncounterIntroKind = 0xFFFF;
  FieldSystem_StartWildBattleTask(fs_, setup);
  ASSERT_NO_FATAL_FAILURE(UntilTheTaskEnds());
  EXPECT_EQ(sEncounterIntroKind, kind);
  EXPECT_EQ(sIntrosEnded, (std::vector<std::pair<size_t, BOOL>>{{0, TRUE}})) << "once, done, before the battle";
  ASSERT_EQ(sBattles.size(), 1u);
  EXPECT_TRUE(sBattles[0].overworldLeft);
  EXPECT_TRUE(CanOverlayBeLoaded(EncounterIntro_OverlayOf(kind))) << "unloaded";
}

// Which music a map has: its day or night music, a story flag's, a
// script's override (0: none), the surfing music unless its flag is set;
// a change asked for the music already playing starts nothing.
TEST_F(BattleStarts, TheFieldMusicFollowsTheMapFlagsOverrideAndSurfing) {
  VarsFlags *flags = Save_VarsFlags_Get(save_);
  const u16 own = IsNighttime() ? ekit::kMapANightMusic : ekit::kMapADayMusic;
  EXPECT_EQ(FieldBGM_GetForMapHeader(fs_, ekit::kMapA), own);
  EXPECT_EQ(FieldBGM_GetEffective(fs_, ekit::kMapA), own) << "no override";
  FieldBGM_SetOverride(fs_, 1130);
  EXPECT_EQ(FieldBGM_GetEffective(fs_, ekit::kMapA), 1130);
  EXPECT_EQ(FieldBGM_GetForMapHeader(fs_, ekit::kMapA), own) << "the override is not the map's";
  PlayerAvatar_SetState(fs_->playerAvatar, PLAYER_STATE_SURFING);
  EXPECT_EQ(FieldBGM_GetEffective(fs_, ekit::kMapA), SEQ_SURFING) << "surfing outplays the override";
  Save_VarsFlags_SetFlagInArray(flags, FLAG_NO_SURFING_MUSIC);
  EXPECT_EQ(FieldBGM_GetEffective(fs_, ekit::kMapA), 1130) << "with the flag the override wins";
  PlayerAvatar_SetState(fs_->playerAvatar, PLAYER_STATE_WALKING);
  FieldBGM_ClearOverride(fs_);
  const auto &flagged = ekit::kMusicOverrideRows[IsNighttime() ? 0 : 1];  // not the hour's own
  Save_VarsFlags_SetFlagInArray(flags, flagged[1]);
  EXPECT_EQ(FieldBGM_GetEffective(fs_, ekit::kMapA), flagged[2]) << "the story flag's music";

  EXPECT_FALSE(FieldBGM_TryFadeOut(fs_, QJX_GetCurrentPlayingBGM(), 0));
  EXPECT_EQ(Sound_GetNextBGM(), 0);
  EXPECT_TRUE(FieldBGM_TryFadeOut(fs_, 1130, 2));
  EXPECT_EQ(Sound_GetNextBGM(), 1130);
  EXPECT_EQ(Sound_GetState(), SOUND_STATE_CHANGE) << "walking: no fade-in";
}

// The eyes-meet music of a trainer's class, by region: the first row of the
// class holds; a class without a row meets the player with the default.
TEST_F(BattleStarts, ATrainersEyesMeetMusicComesFromItsClass) {
  const struct {
    u32 trainer, region;
    u16 music;
  } cases[] = {{1, 0, 1120}, {1, 1, 1121}, {2, 1, 1123}, {3, 0, SEQ_EYES_MEET_DEFAULT}};
  for (const auto &c : cases) EXPECT_EQ(FieldBGM_GetEyesMeetForTrainer(c.trainer, c.region), c.music) << c.trainer;
}

} // namespace e_field_system_test
