// Continuing from the save through the engine's own start: reset
// parameter 1 queues the continue application of overlay 57, which loads
// the save and queues the field system; the field system takes its heaps,
// its record over the save's overworld block and the error-restart road
// once. A save that can't be loaded resets; a new game starts from the
// start location with its money and bag.
#include "f/game_start.h"

#include "f/black_out.h"

#include <functional>

#include <algorithm>
#include <cstring>
#include <string>
#include <set>
#include <vector>

#include "f/bag.h"
#include "f/bag_app.h"
#include "f/berry_patches.h"
#include "f/misc_save_block.h"
#include "f/special_encounters.h"
#include "f/area_data.h"
#include "f/easy3d.h"
#include "f/field_effect_manager.h"
#include "f/field_effect_objects.h"
#include "f/resource_collection.h"
#include "f/field_map.h"
#include "f/field_menu.h"
#include "f/field_message.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/script_message.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/weather.h"
#include "gx/gx_hw.h"
#include "f/field_battle_dto.h"
#include "f/field_clock.h"
#include "f/field_transition.h"
#include "f/underground_map_change.h"
#include "f/underground_map_transition.h"
#include "f/screen_fade.h"
#include "fx/fx_trig.h"
#include "f/map_change.h"
#include "f/system_data.h"
#include "f/field_music.h"
#include "f/land_data_manager.h"
#include "f/map_prop.h"
#include "f/field_system.h"
#include "f/hblank_system.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/online_tower.h"
#include "f/overworld_state.h"
#include "f/encounter.h"
#include "f/field_task.h"
#include "f/game_records.h"
#include "f/party.h"
#include "f/map_matrix.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/terrain_collision.h"
#include "f/trainer_sight.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/sound_bgm.h"
#include "f/sound_system.h"
#include "f/sprite_transfer.h"
#include "f/start_menu.h"
#include "f/window.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/port.h"
#include "gx/gx_vram.h"
#include "gfd/gfd_vram.h"
#include "os/os_system.h"
#include "qvssnd/qvssnd_testing.h"
#include "rtc/rtc.h"

#include "f_frames.h"
#include "field_fixture.h"
#include "save_fixture.h"
#include "battle_script.h"
#include "script_manager_seen.h"
#include "script_ops.h"

using namespace QZ_NS;
using ftest::Bytes;

namespace f_game_start_test {
u32 gErrorRoads, gSavedRoads;
}  // namespace f_game_start_test
namespace f_field_system_test {
extern u32 gMoves;  // the player's moves the field input let through
}  // namespace f_field_system_test
namespace f_field_transition_test {
extern std::vector<u32> gEffects;  // the battle entry effects started
}  // namespace f_field_transition_test
namespace ftest {
// Off for the cases of the field system's frame, which start from no task.
bool gLoadMapTasks = true;
}  // namespace ftest

extern "C" void __real__ZN3kov37FieldSystem_StartLoadMapFromErrorTaskEPNS_11FieldSystemE(FieldSystem *);
extern "C" void __wrap__ZN3kov37FieldSystem_StartLoadMapFromErrorTaskEPNS_11FieldSystemE(FieldSystem *fs) {
  f_game_start_test::gErrorRoads++;
  if (ftest::gLoadMapTasks) __real__ZN3kov37FieldSystem_StartLoadMapFromErrorTaskEPNS_11FieldSystemE(fs);
}
extern "C" void __real__ZN3kov35FieldSystem_SetLoadSavedGameMapTaskEPNS_11FieldSystemE(FieldSystem *);
extern "C" void __wrap__ZN3kov35FieldSystem_SetLoadSavedGameMapTaskEPNS_11FieldSystemE(FieldSystem *fs) {
  f_game_start_test::gSavedRoads++;
  if (ftest::gLoadMapTasks) __real__ZN3kov35FieldSystem_SetLoadSavedGameMapTaskEPNS_11FieldSystemE(fs);
}

namespace f_game_start_test {

constexpr u32 kMiscBlock = 10, kSpecialEncountersBlock = 25;

class GameStart : public ftest::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    // The fonts, messages and names; the map's matrix, events, wild
    // encounters, init scripts and land data.
    for (const char *archive : {"a/0/1/4", "a/0/2/6", "a/0/6/8", "a/0/4/1", "a/0/3/2", "a/1/6/1", "a/0/1/0", "a/0/6/7"})
      UseKitFile(archive);
    // The trainers' records and parties.
    for (const char *archive : {"a/0/0/2", "a/0/0/3", "a/0/5/7", "a/0/5/8", "a/0/5/9", "a/1/3/7"}) UseKitFile(archive);
    // The start menu's window frame and sprites.
    for (const char *file : {"a/0/3/8", "a/0/6/6", fkit::kSpriteAnimPath}) UseKitFile(file);
    // The bag's graphics, texts and items.
    for (const char *archive : {"a/0/0/4", "a/0/0/5", "a/0/0/9", "a/0/1/3", "a/0/1/5", "a/0/1/6", "a/0/3/3", "a/0/3/4", "a/0/6/2"})
      UseKitFile(archive);
    for (const std::string &file : ftest::FieldMapKitFiles()) UseKitFile(file.c_str());
    ftest::gFrames = 0;
    ftest::gFrameHook = [](u32) {};
    gErrorRoads = gSavedRoads = 0;
  }
  void TearDown() override {
    ftest::gFrameHook = nullptr;
    qvssndtest::UseDriver();
    SaveTest::TearDown();
  }
  // A save of a game on map A, laid out by field: copy 0 holds both
  // regions, blocks 4 and 6 filled, the rest zero.
  // Bytes a case adds to a block of the saved game.
  struct SavedBytes {
    u32 block, offset;
    Bytes bytes;
  };
  template <typename T> static SavedBytes Saved(u32 block, u32 offset, const T *records, size_t count) {
    const auto *b = (const u8 *)records;
    return {block, offset, Bytes(b, b + count * sizeof(T))};
  }
  static void SaveOnMapA(const Location &where, const std::vector<romfix::FSavedMapObject> &objects = {},
                         u16 blackOutWarp = 1, const std::vector<uint16_t> &moreFlags = {},
                         uint16_t starter = 0, uint16_t safariBalls = 0,
                         const romfix::FSystemData *system = nullptr, uint16_t newsDeadline = 0,
                         uint16_t weather = 14, const std::vector<SavedBytes> &more = {}) {
    romfix::FOverworldState state;
    state.blackOutWarp = blackOutWarp;
    state.player = {where.mapId, where.warpId, where.x, where.z, where.faceDirection};
    state.weather = weather;
    state.safariBalls = safariBalls;
    romfix::FVarsFlags events;
    events.vars = {{0x4005, 77}};
    if (starter) events.vars.push_back({16432, starter});
    if (newsDeadline) events.vars.push_back({16443, newsDeadline});
    events.flags = {100};
    events.flags.insert(events.flags.end(), moreFlags.begin(), moreFlags.end());
    Bytes image(romfix::kFSaveImage, 0);
    const auto layout = ftest::KitLayout();
    const Bytes block4 = romfix::FVarsFlagsBlock(events), block6 = romfix::FOverworldStateBlock(state);
    std::copy(block4.begin(), block4.end(), image.begin() + layout.pageOffset[4]);
    std::copy(block6.begin(), block6.end(), image.begin() + layout.pageOffset[6]);
    if (system) {
      const Bytes block0 = romfix::FSystemDataBlock(*system);
      std::copy(block0.begin(), block0.end(), image.begin() + layout.pageOffset[0]);
    }
    for (const SavedBytes &m : more)
      std::copy(m.bytes.begin(), m.bytes.end(), image.begin() + layout.pageOffset[m.block] + m.offset);
    const Bytes block11 = romfix::FOverworldSaveBlock(objects);
    std::copy(block11.begin(), block11.end(), image.begin() + layout.pageOffset[11]);
    Bytes save = romfix::FSaveErased();
    for (u32 region : {0u, 1u}) Put(&save, image, 0, region, 1, 1);
    WriteSave(save);
  }
  // A game clock saved on this console on a day of January 2027.
  static romfix::FSystemData ClockOfThisConsole(u32 day, u32 week, u32 hour, u32 minute) {
    romfix::FSystemData system;
    OS_GetMacAddress(system.mac);
    system.rtcOffset = OS_GetOwnerRtcOffset();
    RTC_Date saved = {27, 1, day, week};
    system.clock.year = 27, system.clock.month = 1, system.clock.day = day, system.clock.week = week;
    system.clock.hour = hour, system.clock.minute = minute;
    system.clock.dayNumber = (u32)RTC_ConvertDateToDay(&saved);
    return system;
  }
  static void Restart(u32 parameter) { SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_RESET_PARAMETER, parameter); }
  // The continue onto the saved map (building B's own 1 x 1 matrix or the
  // main one, both within the simple store): its map load makes the store,
  // the saved objects and the avatar on the saved player object, and the
  // field map runs; nothing is streamed, so no object's height is asked.
  static PlayerAvatar *ContinueOnSavedMap() {
    Restart(1);
    VantorStartUp();
    if (Passes(26) != "" || !sFieldSystem) return nullptr;
    FieldSystem *fs = sFieldSystem;
    if (fs->task || !fs->runningFieldMap || !PlayerAvatar_GetConstMapObject(fs->playerAvatar)) return nullptr;
    PlayerAvatar_SetHeightCalculationEnabled(fs->playerAvatar, 0);
    s32 i = 0;
    for (MapObject *o = nullptr; MapObjectMan_FindObjectWithStatus(fs->mapObjMan, &o, &i, MAP_OBJ_STATUS_ACTIVE);)
      MapObject_SetHeightCalculationDisabled(o, TRUE);
    return fs->playerAvatar;
  }
  // The continue of a game saved on map A at (4, 5) facing south, with a
  // starter, those flags and safari balls.
  static PlayerAvatar *ContinueWithTheBag(const std::vector<uint16_t> &flags, uint16_t safariBalls = 0) {
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    romfix::FSavedMapObject player;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 4);
    player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 1;
    SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {player}, 1, flags, 1, safariBalls);
    return ContinueOnSavedMap();
  }
  // The player saved on map A at a tile, facing, with these objects besides.
  static PlayerAvatar *ContinueOnMapAAt(s16 x, s16 z, s8 facing, const std::vector<romfix::FSavedMapObject> &others = {}) {
    romfix::FSavedMapObject player;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = x, player.z = player.initialZ = z;
    player.facing = player.moving = facing;
    std::vector<romfix::FSavedMapObject> objects = {player};
    objects.insert(objects.end(), others.begin(), others.end());
    SaveOnMapA({(s32)fkit::kMapA, -1, x, z, facing}, objects);
    return ContinueOnSavedMap();
  }
  // A key pressed for a frame, then let go for one.
  static void Tap(u32 keys) {
    Press(keys);
    EXPECT_EQ(Passes(1), "");
    Press(0);
    EXPECT_EQ(Passes(1), "");
  }
  // The bag while it runs: the key a case chooses for its state, a press
  // every other frame, until it has closed; whether it opened and closed.
  static bool DriveTheBag(const std::function<u32(BagApplication *, u32 state)> &player) {
    bool seen = false, released = true;
    for (u32 f = 0; f < 600; f++) {
      ApplicationManager *child = sFieldSystem->processManager->child;
      const bool bag = child && child->appTemplate.init == BagApplication_Init;
      if (seen && !bag) return true;
      seen = seen || bag;
      u32 keys = 0;
      if (bag && child->state == 2 && child->data && released) keys = player((BagApplication *)child->data, (u32)child->subState);
      released = keys == 0;
      Press(keys);
      const std::string passed = Passes(1);
      Press(0);
      EXPECT_EQ(passed, "") << "frame " << f;
      if (passed != "") return false;
    }
    const ApplicationManager *child = sFieldSystem->processManager->child;
    ADD_FAILURE() << (seen ? "the bag did not close, state " : "no bag, state ") << (child ? child->subState : -1);
    return false;
  }
  // X on the field: the start menu's record once it is built, or null.
  static StartMenu *OpenTheMenu() {
    Tap(0x400);
    return sFieldSystem->task ? (StartMenu *)FieldTask_GetEnv(sFieldSystem->task) : nullptr;
  }
  // The continue and two passes; the saved trainer of local id 2.
  static MapObject *ContinueBesideTrainer(PlayerAvatar **avatar) {
    *avatar = ContinueOnSavedMap();
    if (!*avatar || Passes(2) != "") return nullptr;
    return MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, 2);
  }
  // The seen slot's approach task, as the script command starts it, run to
  // its end; whether it ended.
  static bool WalkUp(PlayerAvatar *avatar, const ftest::ApproachSlotSeen &slot) {
    SysTask *task = TrainerEncounter_StartApproachingTrainerTask(sFieldSystem, slot.trainer, avatar, slot.direction,
                                                                 slot.distance, (s32)slot.kind, 0);
    if (!task) return false;
    for (u32 f = 0; f < 200 && !TrainerEncounter_IsApproachingTrainerTaskDone(task); f++)
      if (Passes(1) != "") return false;
    const bool done = TrainerEncounter_IsApproachingTrainerTaskDone(task);
    TrainerEncounter_FreeApproachingTrainerTask(task);
    return done;
  }
  // The objects and the game saved, then the second restart: the
  // machine's memory as it started, save.bin kept; its bytes.
  Bytes SaveAndRestart() {
    FieldSystem_SaveObjects(sFieldSystem);
    EXPECT_EQ(SaveData_Save(sFieldSystem->saveData), SAVE_DONE);
    const Bytes saved = ReadSave();
    TearDown();
    SetUp();
    WriteSave(saved);
    return saved;
  }
  // Passes of the main loop; the reset's caller, or empty.
  static std::string Passes(u32 n) {
    try {
      for (u32 i = 0; i < n; i++) MainLoopPass();
    } catch (const ftest::Reset &r) {
      return r.from;
    }
    return "";
  }
};

TEST_F(GameStart, AnErrorRestartContinuesIntoTheFieldOnTheSavedPlace) {
  const Location where = {(s32)fkit::kMapA, -1, 105, 106, 3};
  SaveOnMapA(where);
  Restart(1);
  VantorStartUp();
  EXPECT_EQ(sFieldSystem, nullptr);
  // Pass 1 creates the continue application (overlay 57 loaded), its init
  // step runs; then main loads the save, exit queues the field system.
  EXPECT_EQ(Passes(1), "");
  EXPECT_TRUE(PortOvl_IsLoaded(57));
  EXPECT_EQ(Passes(3), "");
  EXPECT_FALSE(PortOvl_IsLoaded(57));
  EXPECT_EQ(Passes(2), "");
  ASSERT_NE(sFieldSystem, nullptr);
  const Location *l = sFieldSystem->location;
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->mapId, where.mapId);
  EXPECT_EQ(l->x, 105);
  EXPECT_EQ(l->z, 106);
  EXPECT_EQ(l->faceDirection, 3);
  EXPECT_EQ(l, FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(sFieldSystem->saveData)));
  // The rest of the two blocks as the save laid them out.
  FieldOverworldState *state = SaveData_GetFieldOverworldState(sFieldSystem->saveData);
  EXPECT_EQ(FieldOverworldState_GetWeather(state), 14);
  EXPECT_EQ(FieldOverworldState_GetBlackOutWarpId(state), 1);
  VarsFlags *events = SaveData_GetVarsFlags(sFieldSystem->saveData);
  EXPECT_TRUE(VarsFlags_CheckFlag(events, 100));
  EXPECT_FALSE(VarsFlags_CheckFlag(events, 101));
  EXPECT_EQ(*VarsFlags_GetVarAddress(events, 0x4005), 77);
  // The record's long-lived members and its three heaps.
  EXPECT_NE(sFieldSystem->mapMatrix, nullptr);
  EXPECT_NE(sFieldSystem->mapHeaderData, nullptr);
  EXPECT_NE(sFieldSystem->bagCursor, nullptr);
  EXPECT_NE(sFieldSystem->voskzuvMemory, nullptr);
  EXPECT_NE(sFieldSystem->battleSubscreenSettings, nullptr);
  EXPECT_EQ(std::memcmp(sFieldSystem->battleSubscreenSettings, "\0\0\0\0\0\0\0\0", 8), 0);
  for (u32 heap : {HEAP_FIELD, HEAP_FIELD_TASKS, HEAP_FIELD_SMALL})
    EXPECT_GT(HeapExp_FndGetTotalFreeSize(heap), 0u) << heap;
  // The error road once; the flag is cleared, so nothing takes it again.
  EXPECT_EQ(gErrorRoads, 1u);
  EXPECT_EQ(gSavedRoads, 0u);
  EXPECT_EQ(Passes(20), "");
  EXPECT_EQ(gErrorRoads, 1u);
  // Away from the union room the error road loads the saved map: its
  // matrix, the field row's collision, the player's tile kept, the load
  // task ended, the field map running with map A's music as the field's.
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_TRUE(FieldSystem_HasParentProcess(sFieldSystem));
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
  EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_FIELD);
  EXPECT_NE(sFieldSystem->terrainCollisionMan, nullptr);
  EXPECT_EQ(l->mapId, where.mapId);
  EXPECT_EQ(l->x, 105);
  EXPECT_EQ(l->z, 106);
  // This save's block 11 holds no objects: the player's object is made on
  // the saved tile, facing as saved, rather than left missing.
  const MapObject *player = PlayerAvatar_GetConstMapObject(sFieldSystem->playerAvatar);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(MapObject_GetX(player), 105);
  EXPECT_EQ(MapObject_GetZ(player), 106);
  EXPECT_EQ(MapObject_GetFacingDir(player), 3);
  EXPECT_EQ(sFieldSystem->mapObjMan->objectCount, 1u);
  const u16 music = FieldBGM_GetForMapHeader(sFieldSystem, fkit::kMapA);
  EXPECT_TRUE(music == fkit::kMapADayMusic || music == fkit::kMapANightMusic) << music;
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), music);
  EXPECT_EQ(*(const u16 *)SoundSystem_GetParam(SOUND_SYSTEM_PARAM_FIELD_BGM), music);
}

// Block 11 of save.bin through the continue: the error restart loads it
// with the save and the continue's map load rebuilds the objects from it;
// one walks a tile by its own action in the main loop's tasks, and after a
// save and a second restart it stands on its new tile.
TEST_F(GameStart, SavedObjectsComeBackAfterAContinueAndASecondOne) {
  const u16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject person, trainer;
  person.localId = 1, person.graphics = 3, person.script = 20, person.map = (u16)fkit::kMapA;
  person.initialX = (int16_t)(x0 + 8), person.initialZ = (int16_t)(z0 + 4);
  person.x = (int16_t)(x0 + 9), person.z = (int16_t)(z0 + 4), person.facing = 3, person.moving = 3;
  trainer.localId = 2, trainer.graphics = 4, trainer.trainerType = 1, trainer.script = 21,
  trainer.map = (u16)fkit::kMapA;
  trainer.data[0] = 3, trainer.x = trainer.initialX = (int16_t)(x0 + 12),
  trainer.z = trainer.initialZ = (int16_t)z0 + 2;
  trainer.facing = 1, trainer.moving = 1;
  romfix::FSavedMapObject player;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 5);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 1;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 5, z0 + 5, 1}, {player, person, trainer});
  auto Continue = [&]() -> MapObjectManager * {
    Restart(1);
    VantorStartUp();
    EXPECT_EQ(Passes(26), "");
    if (!sFieldSystem) return nullptr;
    EXPECT_TRUE(sFieldSystem->runningFieldMap);
    return sFieldSystem->mapObjMan;
  };
  MapObjectManager *man = Continue();
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(man->objectCount, 3u);  // the player and the two
  MapObject *p = MapObjMan_LocalMapObjByIndex(man, 1), *t = MapObjMan_LocalMapObjByIndex(man, 2);
  ASSERT_TRUE(p && t);
  EXPECT_EQ(MapObject_GetX(p), x0 + 9);
  EXPECT_EQ(MapObject_GetXInitial(p), x0 + 8);
  EXPECT_EQ(MapObject_GetFacingDir(p), 3);
  EXPECT_EQ(MapObject_GetDataAt(t, 0), 3);
  EXPECT_EQ(MapObject_GetMovementRangeX(t), -1);
  // A walk south in the main loop's object tasks.
  MapObject_SetHeightCalculationDisabled(p, TRUE);
  LocalMapObj_SetAnimationCode(p, MOVEMENT_ACTION_WALK_NORMAL_NORTH + 1);
  EXPECT_EQ(Passes(9), "");
  EXPECT_TRUE(LocalMapObj_CheckAnimationFinished(p));
  EXPECT_EQ(MapObject_GetZ(p), z0 + 5);
  SaveAndRestart();
  man = Continue();
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(man->objectCount, 3u);
  p = MapObjMan_LocalMapObjByIndex(man, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MapObject_GetX(p), x0 + 9);
  EXPECT_EQ(MapObject_GetZ(p), z0 + 5);
  EXPECT_EQ(MapObject_GetFacingDir(p), 1);
  EXPECT_EQ(MapObject_GetPos(p)->z, ((z0 + 5) << 16) + 0x8000);
  EXPECT_FALSE(MapObject_IsHeightCalculationDisabled(p));  // a continue never keeps it
}

// The player through the continue: saved in block 11 on building B's
// floor (its own 1 x 1 matrix, which the simple store holds), rebuilt with
// the objects and made the avatar by the continue's map load; right held
// on the pad walks him a tile every 8 frames of the main loop until the
// border wall, which he bumps against, facing it.
TEST_F(GameStart, RightHeldWalksTheContinuedPlayerUntilTheWallBumpsHim) {
  romfix::FSavedMapObject player;
  player.localId = 255, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.map = 1, player.script = 0;
  player.x = player.initialX = 28, player.z = player.initialZ = 5, player.facing = player.moving = 3;
  SaveOnMapA({(s32)fkit::kMapB, -1, 28, 5, 3}, {player});
  PlayerAvatar *avatar = ContinueOnSavedMap();
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), 28);
  FieldSystem *fs = sFieldSystem;
  ASSERT_EQ(Passes(2), "");
  GameRecords *records = SaveData_GetGameRecords(fs->saveData);
  const u32 steps = GameRecords_GetRecordValue(records, 0);
  Press(0x10);  // right
  std::vector<s32> xs;
  for (u32 f = 0; f < 24; f++) {
    ASSERT_EQ(Passes(1), "");
    xs.push_back(PlayerAvatar_GetXPos(avatar));
  }
  Press(0);
  // The tile changes as each step of 8 frames begins.
  EXPECT_EQ(xs[0], 29);
  EXPECT_EQ(xs[7], 29);
  EXPECT_EQ(xs[8], 30);
  EXPECT_EQ(xs[23], 30);
  EXPECT_EQ(GameRecords_GetRecordValue(records, 0), steps + 2);
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar), 28u + 3);  // the bump east
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar), 3);
  EXPECT_EQ(MapObject_GetPos(PlayerAvatar_GetConstMapObject(avatar))->x, (30 << 16) + 0x8000);
  // Saved and continued after a second restart: he stands where he stopped,
  // facing the wall, walking.
  SaveAndRestart();
  avatar = ContinueOnSavedMap();
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), 30);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar), 5);
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar), 3);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar), (s32)PLAYER_STATE_WALKING);
  EXPECT_EQ(sFieldSystem->mapObjMan->objectCount, 1u);
}

// A trainer of range 3 in the continued game: the player walks into its
// line, the field input's sight check starts script 3928 with the
// trainer's distance and direction and stops him; the approach task, as
// the script command starts it, walks the trainer up beside him and turns
// him toward it.
TEST_F(GameStart, WalkingIntoATrainersLineStartsItsScriptAndItWalksUp) {
  romfix::FSavedMapObject player, trainer;
  player.localId = 255, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.map = 1, player.script = 0;
  player.x = player.initialX = 20, player.z = player.initialZ = 5, player.facing = player.moving = 3;
  trainer.localId = 2, trainer.graphics = 4, trainer.trainerType = 1, trainer.script = 3002, trainer.map = 200;
  trainer.data[0] = 3, trainer.x = trainer.initialX = 24, trainer.z = trainer.initialZ = 5;
  trainer.facing = trainer.moving = 2;
  SaveOnMapA({(s32)fkit::kMapB, -1, 20, 5, 3}, {player, trainer});
  ftest::gScriptsStarted.clear();
  ftest::gApproachSlots.clear();
  PlayerAvatar *avatar = nullptr;
  MapObject *t = ContinueBesideTrainer(&avatar);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(ftest::gScriptsStarted.empty());  // four tiles: out of its range
  Press(0x10);  // right
  for (u32 f = 0; f < 12 && ftest::gScriptsStarted.empty(); f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_FALSE(ftest::gScriptsStarted.empty());
  EXPECT_EQ(ftest::gScriptsStarted[0], 3928u);
  ASSERT_FALSE(ftest::gApproachSlots.empty());
  const ftest::ApproachSlotSeen slot = ftest::gApproachSlots[0];
  EXPECT_EQ(slot.trainer, t);
  EXPECT_EQ(slot.distance, 3);
  EXPECT_EQ(slot.direction, 2);
  EXPECT_EQ(slot.kind, 0u);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), 21);
  ASSERT_TRUE(WalkUp(avatar, slot));
  EXPECT_EQ(MapObject_GetX(t), 22);
  EXPECT_EQ(MapObject_GetFacingDir(t), 2);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), 21);
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar), 3);  // already facing it
}

// Map A's tiles and events in the continued game, through the player's
// own keys: A toward the person runs its script, toward the sign the
// sign's, toward nothing none; X opens the menu where the place has a
// name, and the player does not move in that frame; right held walks two
// steps of 8 frames and bumps the wall.
TEST_F(GameStart, OnMapATheKeysTalkReadOpenTheMenuAndWalkUpToTheWall) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  const struct {
    s16 x, z;
    s8 facing;
    u32 scripts;  // how many start
    u16 script;
  } cases[] = {{(s16)(x0 + 7), (s16)(z0 + 4), 3, 1, fkit::kKitPersonScript},  // the person east of him
               {(s16)(x0 + 4), (s16)(z0 + 3), 0, 1, 10},  // the sign north of him
               {(s16)(x0 + 4), (s16)(z0 + 3), 1, 0, 0}};  // facing away
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    TearDown();
    SetUp();
    romfix::FSavedMapObject player, person;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = c.x, player.z = player.initialZ = c.z;
    player.facing = player.moving = c.facing;
    person.localId = 1, person.graphics = 3, person.script = fkit::kKitPersonScript, person.map = (u16)fkit::kMapA;
    person.x = person.initialX = (int16_t)(x0 + 8), person.z = person.initialZ = (int16_t)(z0 + 4);
    person.facing = person.moving = 2;
    // An empty party with room for six, as a started game has.
    SaveOnMapA({(s32)fkit::kMapA, -1, c.x, c.z, c.facing}, {player, person}, 1, {}, 0, 0, nullptr, 0, 14,
               {{2, 0, {PARTY_SIZE_MAX, 0, 0, 0}}});
    PlayerAvatar *avatar = ContinueOnSavedMap();
    ASSERT_NE(avatar, nullptr);
    ASSERT_EQ(Passes(2), "");
    const u32 before = gFieldLeastScriptCount, fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    Press(0x1);  // A
    ASSERT_EQ(Passes(1), "");
    Press(0);
    EXPECT_EQ(gFieldLeastScriptCount, before + c.scripts);
    if (c.scripts) {
      EXPECT_EQ(gFieldLeastScriptId, c.script);
    }
    if (c.script == fkit::kKitPersonScript) {
      // The person's script runs to its end through its movement and its
      // common script.
      for (u32 f = 0; f < 10 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
      EXPECT_EQ(sFieldSystem->task, nullptr);
      EXPECT_TRUE(FieldSystem_CheckFlag(sFieldSystem, fkit::kKitTalkFlag));
      EXPECT_EQ(FieldSystem_TryGetVar(sFieldSystem, fkit::kKitTalkVar), 1);
      EXPECT_EQ(FieldSystem_TryGetVar(sFieldSystem, fkit::kKitCommonVar), 1);
      EXPECT_EQ(FieldSystem_TryGetVar(sFieldSystem, fkit::kKitTalkItemResult), 1);
      EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(sFieldSystem->saveData), fkit::kKitTalkItem, HEAP_FIELD), 2);
      EXPECT_EQ(gFieldLeastScriptCount, before + 2);
      EXPECT_EQ(gFieldLeastScriptId, fkit::kKitTalkCommon);
      MapObject *talked = MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, fkit::kKitPersonLocalId);
      ASSERT_NE(talked, nullptr);
      EXPECT_EQ(MapObject_GetFacingDir(talked), 0) << "its movement turned it north";
      EXPECT_FALSE(MapObject_IsMovementPaused(talked)) << "released";
      EXPECT_FALSE(MapObject_IsMovementPaused(PlayerAvatar_GetConstMapObject(avatar)));
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree) << "heap 11 is back";
      // The gift joined the party; after a save and a reload the flag, the
      // variable, the item and the creature read back.
      EXPECT_EQ(FieldSystem_TryGetVar(sFieldSystem, fkit::kKitTalkGiftResult), 1);
      Party *party = SaveData_GetParty(sFieldSystem->saveData);
      const u32 count = Party_GetCurrentCount(party);
      ASSERT_GT(count, 0u);
      Voskel *gift = Party_GetVoskelBySlotIndex(party, (s32)count - 1);
      EXPECT_EQ(Voskel_GetValue(gift, VOSKEL_VALUE_SPECIES, nullptr), fkit::kKitTalkSpecies);
      EXPECT_EQ(Voskel_GetValue(gift, VOSKEL_VALUE_LEVEL, nullptr), fkit::kKitTalkLevel);
      EXPECT_EQ(Voskel_GetValue(gift, VOSKEL_VALUE_HELD_ITEM, nullptr), fkit::kKitTalkItem);
      const u32 personality = Voskel_GetValue(gift, VOSKEL_VALUE_PERSONALITY, nullptr);
      SaveData_SetFullSaveRequired();
      ASSERT_EQ(SaveData_Save(sFieldSystem->saveData), SAVE_DONE);
      KovatSaveReload();
      SaveData *save = SaveData_Ptr();
      VarsFlags *vars = SaveData_GetVarsFlags(save);
      EXPECT_TRUE(VarsFlags_CheckFlag(vars, fkit::kKitTalkFlag));
      EXPECT_EQ(*VarsFlags_GetVarAddress(vars, fkit::kKitTalkVar), 1);
      EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(save), fkit::kKitTalkItem, HEAP_FIELD), 2);
      Party *reloaded = SaveData_GetParty(save);
      ASSERT_EQ(Party_GetCurrentCount(reloaded), count);
      Voskel *back = Party_GetVoskelBySlotIndex(reloaded, (s32)count - 1);
      EXPECT_EQ(Voskel_GetValue(back, VOSKEL_VALUE_SPECIES, nullptr), fkit::kKitTalkSpecies);
      EXPECT_EQ(Voskel_GetValue(back, VOSKEL_VALUE_LEVEL, nullptr), fkit::kKitTalkLevel);
      EXPECT_EQ(Voskel_GetValue(back, VOSKEL_VALUE_PERSONALITY, nullptr), personality);
      continue;  // the reload left the field behind
    }
    EXPECT_EQ(PlayerAvatar_GetXPos(avatar), c.x);
    EXPECT_EQ(PlayerAvatar_GetZPos(avatar), c.z);
  }
  // X: the menu's task, no move while it is open; B closes it and a frame
  // later he moves again.
  ASSERT_EQ(Passes(2), "");
  const u32 moves = f_field_system_test::gMoves;
  Press(0x400);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(f_field_system_test::gMoves, moves);
  ASSERT_NE(sFieldSystem->task, nullptr);
  Press(0x2);  // B: the close comes in the next frame
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(f_field_system_test::gMoves, moves);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(f_field_system_test::gMoves, moves + 1);

  // Right held from (17, 5) of the map: 18, 19, then the wall at 20.
  TearDown();
  SetUp();
  romfix::FSavedMapObject player;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 17);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 3;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 17, z0 + 5, 3}, {player});
  PlayerAvatar *avatar = ContinueOnSavedMap();
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  Press(0x10);
  std::vector<s32> xs;
  for (u32 f = 0; f < 24; f++) {
    ASSERT_EQ(Passes(1), "");
    xs.push_back(PlayerAvatar_GetXPos(avatar));
  }
  Press(0);
  EXPECT_EQ(xs[0], x0 + 18);
  EXPECT_EQ(xs[7], x0 + 18);
  EXPECT_EQ(xs[8], x0 + 19);
  EXPECT_EQ(xs[23], x0 + 19);
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar), 28u + 3);  // the bump east
}

// The start menu through the player's own keys on map A, with the bag
// and a starter: six options, the cursor on the first shown one since the
// remembered index is hidden, wrapping past the ends. The party menu asks
// for an item to give, the bag is closed by B with none for that creature,
// the party menu on it is left: the field map runs again under the reopened
// menu, the party remembered. The bag from its row closed by B reopens the
// menu too. A declined save builds the menu again; B closes it and the
// objects move again.
// A at map A's sign: its script opens the field's box once, prints the
// sign's text letter by letter and waits for A however long the text has
// been done; then its yes/no box answers 0 for yes and 1 for no or a
// cancel, the script branches on it, closes the box and ends with heap 11
// back.
TEST_F(GameStart, ASignsMessageWaitsForAAndItsYesNoAnswerPicksTheBranch) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  const struct {
    const char *what;
    std::vector<u32> keys;  // one a frame, each followed by a frame without keys
    u16 answer, branch;
  } cases[] = {{"A", {0x1}, 0, 1}, {"down and A", {0x80, 0x1}, 1, 2}, {"B", {0x2}, 1, 2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    PlayerAvatar *avatar = ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, {});
    ASSERT_NE(avatar, nullptr);
    ASSERT_EQ(Passes(2), "");
    const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    Press(0x1);
    ASSERT_EQ(Passes(1), "");
    Press(0);
    ASSERT_EQ(gFieldLeastScriptId, fkit::kKitSignScript);
    ASSERT_EQ(Passes(1), "");
    const u8 *open = (const u8 *)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_WINDOW_OPEN);
    const u8 *printer = (const u8 *)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_PRINTER_ID);
    String **text = (String **)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_MESSAGE_BUF);
    Menu **yesNo = (Menu **)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_YES_NO_MENU);
    ASSERT_TRUE(open && printer && text && yesNo);
    EXPECT_EQ(*open, 1);
    const std::vector<u16> expected = romfix::FCodes(fkit::kKitSignText);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), String_GetData(*text))) << "the bank's message 0";
    const u16 *map = (const u16 *)Bg_GetTilemapBuffer(sFieldSystem->bgConfig, FIELD_MESSAGE_LAYER);
    EXPECT_EQ(map[18 * 32 + 0], FIELD_MESSAGE_FRAME_TILES | 0xA000) << "framed";
    u32 printing = 0;
    for (; printing < 600 && !FieldMessage_FinishedPrinting(*printer); printing++) ASSERT_EQ(Passes(1), "");
    EXPECT_GT(printing, 1u) << "letter by letter";
    ASSERT_EQ(Passes(30), "");
    ASSERT_NE(sFieldSystem->task, nullptr) << "still waiting for a key";
    EXPECT_EQ(*yesNo, nullptr) << "no question before A";
    Press(0x1);
    ASSERT_EQ(Passes(1), "");
    Press(0);
    ASSERT_EQ(Passes(2), "");
    ASSERT_NE(*yesNo, nullptr) << "the question after A";
    for (u32 k : c.keys) {
      Press(k);
      ASSERT_EQ(Passes(1), "");
      Press(0);
      ASSERT_EQ(Passes(1), "");
    }
    for (u32 f = 0; f < 10 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(sFieldSystem->task, nullptr);
    EXPECT_EQ(FieldSystem_TryGetVar(sFieldSystem, fkit::kKitSignAnswerVar), c.answer);
    EXPECT_EQ(FieldSystem_TryGetVar(sFieldSystem, fkit::kKitSignBranchVar), c.branch);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree) << "heap 11 is back";
    EXPECT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 4);
  }
}

// The key waits over this frame's new keys: the pad turns the player and
// X asks for the start menu; the timed wait counts down and wraps from 0.
TEST_F(GameStart, TheKeyWaitsTurnThePlayerAndCountDown) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  PlayerAvatar *avatar = ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 5), 1, {});
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  ScriptContext ctx = {};
  ctx.fieldSystem = sFieldSystem;
  const struct {
    u32 keys;
    BOOL ab, abPad, abxPad;
  } cases[] = {{0, FALSE, FALSE, FALSE},  {0x1, TRUE, TRUE, TRUE},  {0x2, TRUE, TRUE, TRUE},
               {0x20, FALSE, TRUE, TRUE}, {0x400, FALSE, FALSE, TRUE}, {0x100, FALSE, FALSE, FALSE}};
  const u32 saved = gSystem.pressedKeys;
  for (const auto &c : cases) {
    gSystem.pressedKeys = c.keys;
    EXPECT_EQ(ScriptContext_CheckABPress(&ctx), c.ab) << std::hex << c.keys;
    EXPECT_EQ(ScriptContext_CheckABPadPress(&ctx), c.abPad) << std::hex << c.keys;
    EXPECT_EQ(ScriptContext_CheckABXPadPress(&ctx), c.abxPad) << std::hex << c.keys;
  }
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar), 2) << "Left turned him left";
  gSystem.pressedKeys = 0;
  ctx.data[0] = 2;
  EXPECT_FALSE(ScriptContext_DecrementABPressTimer(&ctx));
  EXPECT_TRUE(ScriptContext_DecrementABPressTimer(&ctx));
  ctx.data[0] = 0;
  EXPECT_FALSE(ScriptContext_DecrementABPressTimer(&ctx));
  EXPECT_EQ(ctx.data[0], 0xFFFFFFFFu) << "0 wraps";
  gSystem.pressedKeys = 0x1;
  EXPECT_TRUE(ScriptContext_DecrementABPressTimer(&ctx));
  gSystem.pressedKeys = saved;
}

TEST_F(GameStart, XOpensTheMenuWhosePartyMenuChainsThroughTheBagAndBack) {
  PlayerAvatar *avatar = ContinueWithTheBag({2400});
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  StartMenu *menu = OpenTheMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->state, START_MENU_STATE_SELECT);
  ASSERT_EQ(menu->spriteCount, 7);
  EXPECT_EQ(std::vector<u8>(menu->options, menu->options + 6), (std::vector<u8>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(menu->cursorRow, 0);
  EXPECT_EQ(fs->startMenuLastAction, 1u);
  EXPECT_EQ(Window_GetHeight(&menu->menuWindow), 18);
  EXPECT_FALSE(Window_IsInUse(&menu->ballCountWindow));
  EXPECT_TRUE(MapObject_IsMovementPaused(PlayerAvatar_GetConstMapObject(avatar)));
  Tap(0x40);  // up: wraps to exit
  EXPECT_EQ(menu->cursorRow, 5);
  EXPECT_EQ(fs->startMenuLastAction, 6u);
  Tap(0x80);  // down: back to the party
  EXPECT_EQ(menu->cursorRow, 0);

  gFieldLeastPartyMenuResult = 3;  // give an item
  const u32 apps = gFieldLeastAppsRun;
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  EXPECT_EQ(menu->state, START_MENU_STATE_OPEN_APP);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(menu->state, START_MENU_STATE_WAIT_APP);
  EXPECT_EQ(menu->menu, nullptr);
  EXPECT_FALSE(fs->runningFieldMap);
  const auto closeByB = [](BagApplication *, u32 state) {
    return state == BAG_STATE_LIST || state == BAG_STATE_GIVE_LIST ? (u32)PAD_BUTTON_B : 0u;
  };
  ASSERT_TRUE(DriveTheBag(closeByB));
  for (u32 f = 0; f < 40 && !(menu->state == START_MENU_STATE_SELECT && fs->runningFieldMap); f++)
    ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(gFieldLeastAppsRun, apps + 2);  // the party menu before and after the bag
  EXPECT_EQ(menu->state, START_MENU_STATE_SELECT);
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_EQ(fs->processManager->child, nullptr);
  EXPECT_EQ(menu->cursorRow, 0);
  EXPECT_NE(menu->menu, nullptr);
  EXPECT_EQ(menu->taskData, nullptr);
  EXPECT_EQ(menu->extraData, nullptr);

  // The bag (row 1) closed by B.
  Tap(0x80);
  ASSERT_EQ(menu->options[menu->cursorRow], START_MENU_BAG);
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_TRUE(DriveTheBag(closeByB));
  for (u32 f = 0; f < 40 && !(menu->state == START_MENU_STATE_SELECT && fs->runningFieldMap); f++)
    ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(menu->state, START_MENU_STATE_SELECT);
  EXPECT_EQ(gFieldLeastAppsRun, apps + 2);
  EXPECT_EQ(menu->cursorRow, 1);

  // Save (row 3): the save script with its result word; declined, the
  // menu is built again.
  Tap(0x80), Tap(0x80);
  ASSERT_EQ(menu->cursorRow, 3);
  const u32 scripts = gFieldLeastScriptCount;
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  EXPECT_EQ(menu->state, START_MENU_STATE_SAVE);
  ASSERT_EQ(Passes(3), "");
  EXPECT_EQ(gFieldLeastScriptCount, scripts + 1);
  EXPECT_EQ(gFieldLeastScriptId, 2005);
  EXPECT_EQ(menu->state, START_MENU_STATE_SELECT);
  EXPECT_EQ(menu->cursorRow, 3);

  Press(0x2);  // B
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_FALSE(MapObject_IsMovementPaused(PlayerAvatar_GetConstMapObject(avatar)));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree);
}

// The bag from the start menu answers "use the bicycle": the menu hands
// the field to the mount once the field map is back, which overrides the
// music with 1152 and puts the player on the bicycle; the objects move
// again when it ends. Then B and the pad ride it through the field input.
TEST_F(GameStart, TheBicycleUsedFromTheBagMountsThePlayer) {
  PlayerAvatar *avatar = ContinueWithTheBag({2400});
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(fs->saveData), fkit::kItemBicycle, 1, HEAP_FIELD));
  StartMenu *menu = OpenTheMenu();
  ASSERT_NE(menu, nullptr);
  Tap(0x80);  // down to the bag
  ASSERT_EQ(menu->options[menu->cursorRow], START_MENU_BAG);
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  // To the bicycle's pocket, then A on it and A on its first action, use.
  ASSERT_TRUE(DriveTheBag([](BagApplication *app, u32 state) -> u32 {
    if (state == BAG_STATE_LIST)
      return BagApp_CurrentSlots(app)[0].item == fkit::kItemBicycle ? (u32)PAD_BUTTON_A : (u32)PAD_KEY_RIGHT;
    return state == BAG_STATE_ACTION_MENU ? (u32)PAD_BUTTON_A : 0u;
  }));
  for (u32 f = 0; f < 40 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar), PLAYER_STATE_CYCLING);
  EXPECT_EQ(FieldBGM_GetOverride(fs), 1152);
  EXPECT_FALSE(MapObject_IsMovementPaused(PlayerAvatar_GetConstMapObject(avatar)));
  // B shifts to fourth gear; held east, the pad turns the bicycle, then
  // rides faster a step at a time; let go, it coasts two steps and stops.
  Press(0x2);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(PlayerAvatar_GetCyclingGear(avatar), 1u);
  const s32 x = PlayerAvatar_GetXPos(avatar);
  std::vector<u32> ride;
  Press(0x10);
  for (u32 f = 0; f < 40 && (ride.empty() || ride.back() != 20 + 3); f++) {
    ASSERT_EQ(Passes(1), "");
    const u32 action = PlayerAvatar_GetMovementAction(avatar);
    if (ride.empty() || ride.back() != action) ride.push_back(action);
  }
  EXPECT_EQ(ride, (std::vector<u32>{40 + 3, 76 + 3, 16 + 3, 80 + 3, 20 + 3}));
  EXPECT_TRUE(PlayerAvatar_CheckBikeBrake(avatar));
  Press(0);
  std::vector<u32> coast;
  u32 last = ride.back();
  for (u32 f = 0; f < 30; f++) {
    ASSERT_EQ(Passes(1), "");
    const u32 action = PlayerAvatar_GetMovementAction(avatar);
    if (action != last) coast.push_back(last = action);
  }
  EXPECT_EQ(coast, (std::vector<u32>{80 + 3, 16 + 3, 0 + 3}));
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), x + 6);
  EXPECT_EQ(PlayerAvatar_GetSpeed(avatar), 0);
  EXPECT_FALSE(PlayerAvatar_CheckBikeBrake(avatar));
  // Back west onto the ice: a turn, a ride up to full speed, then the ice
  // carries the bicycle at that speed to the wall, whatever the pad says,
  // and stops it on the last ice tile.
  const s32 x0 = fkit::kMapACellX * 32;
  Press(0x20);
  for (u32 f = 0; f < 40 && PlayerAvatar_GetXPos(avatar) > x0 + 3; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 3);
  Press(0x80);
  std::vector<u32> slide;
  BOOL forced = FALSE;
  for (u32 f = 0; f < 20 && PlayerAvatar_GetMovementAction(avatar) != 40 + 1; f++) {
    forced |= PlayerAvatar_CheckForcedMovement(avatar);
    const u32 action = PlayerAvatar_GetMovementAction(avatar);
    if (slide.empty() || slide.back() != action) slide.push_back(action);
    ASSERT_EQ(PlayerAvatar_GetZPos(avatar), fkit::kMapACellZ * 32 + 5);
    ASSERT_EQ(Passes(1), "");
  }
  EXPECT_EQ(slide, (std::vector<u32>{20 + 2}));
  EXPECT_TRUE(forced);
  // The pad's turn south comes only once he stands against the wall.
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar), 40u + 1);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 1);
  EXPECT_FALSE(PlayerAvatar_CheckForcedMovement(avatar));
  EXPECT_EQ(PlayerAvatar_GetSpeed(avatar), 0);
}

// During a safari game: the retire option first and the index shown, the
// remembered index under the cursor, the ball count's window; retire runs
// the safari's retire script in the menu's place and never comes back.
TEST_F(GameStart, InTheSafariGameTheMenuShowsTheBallsAndRetireEndsIt) {
  PlayerAvatar *avatar = ContinueWithTheBag({2400, 2407}, 23);
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  StartMenu *menu = OpenTheMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->spriteCount, 8);
  EXPECT_EQ(std::vector<u8>(menu->options, menu->options + 7), (std::vector<u8>{8, 0, 1, 2, 3, 5, 6}));
  EXPECT_EQ(menu->cursorRow, 1);
  EXPECT_TRUE(Window_IsInUse(&menu->ballCountWindow));
  Press(0x40);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(menu->cursorRow, 0);
  const u32 scripts = gFieldLeastScriptCount;
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(1), "");  // the retire script runs in the next frame, to its end
  EXPECT_EQ(gFieldLeastScriptCount, scripts + 1);
  EXPECT_EQ(gFieldLeastScriptId, 8821);
  EXPECT_EQ(fs->task, nullptr);
}

// The people of map A by their movement types in the continued game: over
// 300 frames the wanderer (every way, range 2) stays within its range a
// tile a step, and the patroller (west, north, east, south within 2) walks
// its route's first corners.
TEST_F(GameStart, OnMapAAWandererKeepsToItsRangeAndAPatrollerWalksItsRoute) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player, wanderer, patroller;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 4);
  player.z = player.initialZ = (int16_t)(z0 + 20), player.facing = player.moving = 1;
  wanderer.localId = 1, wanderer.graphics = 3, wanderer.script = 20, wanderer.map = (u16)fkit::kMapA;
  wanderer.movementType = 3, wanderer.rangeX = wanderer.rangeZ = 2, wanderer.initialDir = 1;
  wanderer.x = wanderer.initialX = (int16_t)(x0 + 15), wanderer.z = wanderer.initialZ = (int16_t)(z0 + 20);
  // Its work area as its type's init leaves it: walk row 12, list 11.
  wanderer.movementWork[8] = 12, wanderer.movementWork[12] = 11;
  patroller.localId = 2, patroller.graphics = 3, patroller.script = 21, patroller.map = (u16)fkit::kMapA;
  patroller.movementType = 21, patroller.rangeX = patroller.rangeZ = 2, patroller.initialDir = 2;
  // On the flat west half: the slope east of the middle is too steep to walk.
  patroller.x = patroller.initialX = (int16_t)(x0 + 9), patroller.z = patroller.initialZ = (int16_t)(z0 + 20);
  patroller.facing = patroller.moving = 2;
  patroller.movementWork[2] = 2, patroller.movementWork[4] = 14;  // the return leg, list 14
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 20, 1}, {player, wanderer, patroller});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  MapObject *w = MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, 1);
  MapObject *p = MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, 2);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(p, nullptr);
  std::vector<std::pair<s32, s32>> wandered, patrolled;
  for (u32 f = 0; f < 300; f++) {
    ASSERT_EQ(Passes(1), "");
    const std::pair<s32, s32> at = {MapObject_GetX(w) - x0, MapObject_GetZ(w) - z0};
    if (wandered.empty() || wandered.back() != at) wandered.push_back(at);
    const std::pair<s32, s32> pat = {MapObject_GetX(p) - x0, MapObject_GetZ(p) - z0};
    if (patrolled.empty() || patrolled.back() != pat) patrolled.push_back(pat);
  }
  EXPECT_GT(wandered.size(), 1u);
  for (const auto &[x, z] : wandered) {
    EXPECT_LE(std::abs(x - 15), 2);
    EXPECT_LE(std::abs(z - 20), 2);
  }
  // It was under way during the continue's frames: each tile it reaches is
  // the next one of its lap.
  const std::vector<std::pair<s32, s32>> lap = {{9, 20}, {8, 20}, {7, 20}, {7, 19},
                                                {7, 18}, {8, 18}, {9, 18}, {9, 19}};
  ASSERT_GE(patrolled.size(), 9u);
  for (size_t i = 1; i < patrolled.size(); i++) {
    const auto at = std::find(lap.begin(), lap.end(), patrolled[i - 1]);
    ASSERT_NE(at, lap.end());
    EXPECT_EQ(patrolled[i], lap[(size_t)(at - lap.begin() + 1) % lap.size()]);
  }
}

// A follower saved behind the player on map A keeps one tile behind him
// as right held walks him two steps up to the wall.
TEST_F(GameStart, OnMapAAFollowerKeepsOneTileBehindThePlayer) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player, follower;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 17);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 3;
  follower.localId = 1, follower.graphics = 3, follower.script = 20, follower.map = (u16)fkit::kMapA;
  follower.movementType = 48, follower.facing = follower.moving = 3;
  follower.x = follower.initialX = (int16_t)(x0 + 16), follower.z = follower.initialZ = (int16_t)(z0 + 5);
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 17, z0 + 5, 3}, {player, follower});
  PlayerAvatar *avatar = ContinueOnSavedMap();
  ASSERT_NE(avatar, nullptr);
  MapObject *f = MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, 1);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(Passes(2), "");
  Press(0x10);
  for (u32 i = 0; i < 30; i++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(10), "");
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 19);
  EXPECT_EQ(MapObject_GetX(f), x0 + 18);
  EXPECT_EQ(MapObject_GetZ(f), z0 + 5);
}

// Map A's trainer of range 3 looking south: the player walks east into its
// column three tiles below it; the sight check asks the script manager for
// script 3928 with that distance and direction, and the approach walks the
// trainer down beside him.
TEST_F(GameStart, OnMapATheTrainerSeesThePlayerWalkIntoItsLineAndWalksUp) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player, trainer;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 10);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 3;
  trainer.localId = 2, trainer.graphics = 4, trainer.trainerType = 1, trainer.script = 3002;
  trainer.map = (u16)fkit::kMapA, trainer.data[0] = 3;
  trainer.x = trainer.initialX = (int16_t)(x0 + 12), trainer.z = trainer.initialZ = (int16_t)(z0 + 2);
  trainer.facing = trainer.moving = 1;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 10, z0 + 5, 3}, {player, trainer});
  ftest::gApproachSlots.clear();
  PlayerAvatar *avatar = nullptr;
  MapObject *t = ContinueBesideTrainer(&avatar);
  ASSERT_NE(t, nullptr);
  const u32 before = gFieldLeastScriptCount;
  Press(0x10);  // right
  for (u32 f = 0; f < 24 && gFieldLeastScriptCount == before; f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(gFieldLeastScriptCount, before + 1);
  EXPECT_EQ(gFieldLeastScriptId, 3928u);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 12);
  ASSERT_FALSE(ftest::gApproachSlots.empty());
  const ftest::ApproachSlotSeen slot = ftest::gApproachSlots[0];
  EXPECT_EQ(slot.trainer, t);
  EXPECT_EQ(slot.distance, 3);
  EXPECT_EQ(slot.direction, 1);
  ASSERT_TRUE(WalkUp(avatar, slot));
  EXPECT_EQ(MapObject_GetZ(t), z0 + 4);
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar), 0) << "turned toward the trainer";
}

// Battles as the script command starts them, from a field task in the
// continued game: won (the battle's stand-in answers 1), the party and the
// records come back and the field runs again; lost, the blackout takes the
// player to building B once A is pressed, and the point's script is asked.
TEST_F(GameStart, ATrainerBattleFromAFieldTaskComesBackAndALostOneBlacksOutToBuildingB) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 5);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 1;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 5, z0 + 5, 1}, {player}, 2);
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  FieldSystem *fs = sFieldSystem;
  ASSERT_EQ(Passes(2), "");
  GameRecords *records = SaveData_GetGameRecords(fs->saveData);
  GameRecords_Init(records);  // the case's save leaves the block unset
  const u32 battles = GameRecords_GetRecordValue(records, GAME_RECORD_TRAINER_BATTLES);
  const u32 partyCount = Party_GetCurrentCount(SaveData_GetParty(fs->saveData));
  ftest::gBattleScriptResult = -1;
  ASSERT_NE(FieldSystem_CreateTask(fs, ftest::TrainerBattleScript, nullptr), nullptr);
  for (u32 f = 0; f < 300 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(ftest::gBattleScriptResult, 1);
  EXPECT_EQ(GameRecords_GetRecordValue(records, GAME_RECORD_TRAINER_BATTLES), battles + 1);
  EXPECT_EQ(Party_GetCurrentCount(SaveData_GetParty(fs->saveData)), partyCount);
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapA);

  gFieldLeastBattleResult = 2;
  ASSERT_NE(FieldSystem_CreateTask(fs, ftest::TrainerBattleScript, nullptr), nullptr);
  for (u32 f = 0; f < 200; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_NE(fs->task, nullptr) << "the blackout's message waits for A or B";
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapB);
  Press(0x1);
  for (u32 f = 0; f < 100 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  gFieldLeastBattleResult = 1;
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(ftest::gBattleScriptResult, 2);
  EXPECT_EQ(fs->location->x, fkit::KitSpawnLocation(2).blackOutX);
  EXPECT_EQ(fs->location->z, fkit::KitSpawnLocation(2).blackOutZ);
  EXPECT_EQ(gFieldLeastScriptId, BLACK_OUT_SCRIPT_OTHER_WARP);
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), fkit::KitSpawnLocation(2).blackOutX);
}

// The kit's battle scripts through the main loop: the trainer battle's and
// the scripted creature's result slot reads 0 while the battle runs and
// the outcome after it; the script's next commands run once the field is
// back.
TEST_F(GameStart, AScriptsTrainerAndCreatureBattlesAnswerThroughTheResultSlot) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 1), nullptr);
  FieldSystem *fs = sFieldSystem;
  ASSERT_EQ(Passes(2), "");
  GameRecords_Init(SaveData_GetGameRecords(fs->saveData));
  const struct {
    u16 script, resultVar;
  } cases[] = {{fkit::kKitTrainerBattleScript, fkit::kKitTrainerResultVar},
               {fkit::kKitWildBattleScript, fkit::kKitWildResultVar}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    ScriptManager_Set(fs, c.script, nullptr);
    ScriptManager *m = FieldSystem_GetScriptManager(fs);
    ASSERT_NE(m, nullptr);
    FieldTask *script = fs->task;
    m->battleResult = 77;
    bool zeroWhileFighting = false;
    for (u32 f = 0; f < 300 && fs->task; f++) {
      ASSERT_EQ(Passes(1), "");
      if (fs->task && fs->task != script) zeroWhileFighting |= m->battleResult == 0;
    }
    EXPECT_EQ(fs->task, nullptr);
    EXPECT_TRUE(zeroWhileFighting);
    EXPECT_EQ(FieldSystem_TryGetVar(fs, c.resultVar), 1);
    EXPECT_TRUE(fs->runningFieldMap);
  }
  EXPECT_EQ(FieldSystem_TryGetVar(fs, fkit::kKitTrainerWonVar), 1);
}

// The kit's warp script through the main loop: the exit location saved
// with warp -1 and direction 1 whatever the player faces, the map, facing,
// tile and half the height read back, and the warp into building B at the
// tile and facing it names.
TEST_F(GameStart, AScriptsWarpTakesThePlayerToTheTileItNames) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 2), nullptr);
  FieldSystem *fs = sFieldSystem;
  ASSERT_EQ(Passes(2), "");
  MapObject_SetY(PlayerAvatar_GetMapObject(fs->playerAvatar), 7);  // height 7 reads as 3
  ScriptManager_Set(fs, fkit::kKitWarpScript, nullptr);
  for (u32 f = 0; f < 300 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  const u16 v = fkit::kKitWarpVars;
  EXPECT_EQ(FieldSystem_TryGetVar(fs, v), fkit::kMapA);
  EXPECT_EQ(FieldSystem_TryGetVar(fs, (u16)(v + 1)), 2);
  EXPECT_EQ(FieldSystem_TryGetVar(fs, (u16)(v + 2)), x0 + 5);
  EXPECT_EQ(FieldSystem_TryGetVar(fs, (u16)(v + 3)), 3);
  EXPECT_EQ(FieldSystem_TryGetVar(fs, (u16)(v + 4)), z0 + 5);
  const Location *exit = FieldOverworldState_GetExitLocation(SaveData_GetFieldOverworldState(fs->saveData));
  EXPECT_EQ(exit->mapId, (s32)fkit::kMapB);
  EXPECT_EQ(exit->warpId, -1);
  EXPECT_EQ(exit->x, fkit::kKitExitX);
  EXPECT_EQ(exit->z, fkit::kKitExitZ);
  EXPECT_EQ(exit->faceDirection, 1);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapB);
  EXPECT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), fkit::kKitWarpX);
  EXPECT_EQ(PlayerAvatar_GetZPos(fs->playerAvatar), fkit::kKitWarpZ);
  EXPECT_EQ(PlayerAvatar_GetFacingDir(fs->playerAvatar), fkit::kKitWarpDir);
  EXPECT_TRUE(fs->runningFieldMap);
}

// The kit's bicycle script through the main loop: on, he rides to the
// bicycle's music; off, he walks and the override is gone, so the map's
// own music comes back.
TEST_F(GameStart, AScriptsBicycleRidesAndWalksAgainToTheMapsMusic) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 1), nullptr);
  FieldSystem *fs = sFieldSystem;
  ASSERT_EQ(Passes(2), "");
  ScriptManager_Set(fs, fkit::kKitBikeScript, nullptr);
  for (u32 f = 0; f < 100 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(FieldSystem_TryGetVar(fs, fkit::kKitBikeOnVar), 1);
  EXPECT_EQ(FieldSystem_TryGetVar(fs, fkit::kKitBikeOffVar), 0);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(fs->playerAvatar), 0);
  EXPECT_EQ(FieldBGM_GetOverride(fs), 0);
  EXPECT_EQ(FieldBGM_GetEffective(fs, fkit::kMapA), FieldBGM_GetForMapHeader(fs, fkit::kMapA));
}

// Saved and continued after a second restart, map A's player and objects
// stand on the same tiles with the same facings and work areas; the same
// save with a damaged block resets the machine.
TEST_F(GameStart, AContinuedSaveKeepsTilesFacingsAndWorkAreasAndADamagedOneResets) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player, person, trainer;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 5);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 3;
  person.localId = 1, person.graphics = 3, person.script = 20, person.map = (u16)fkit::kMapA;
  person.x = person.initialX = (int16_t)(x0 + 8), person.z = person.initialZ = (int16_t)(z0 + 4);
  person.facing = person.moving = 2;
  for (u8 i = 0; i < 16; i++) person.movementWork[i] = (u8)(i + 1);
  trainer.localId = 2, trainer.graphics = 4, trainer.trainerType = 1, trainer.script = 3002;
  trainer.map = (u16)fkit::kMapA, trainer.data[0] = 3;
  trainer.x = trainer.initialX = (int16_t)(x0 + 12), trainer.z = trainer.initialZ = (int16_t)(z0 + 12);
  trainer.facing = trainer.moving = 0;
  for (u8 i = 0; i < 16; i++) trainer.trainerWork[i] = (u8)(0x40 + i);
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 5, z0 + 5, 3}, {player, person, trainer});
  struct Seen {
    s32 x, z, facing;
    u8 movement[16], trainer[16];
  };
  auto Look = [](MapObject *o) {
    Seen s{MapObject_GetX(o), MapObject_GetZ(o), MapObject_GetFacingDir(o), {}, {}};
    std::memcpy(s.movement, MapObject_GetMovementTypeData(o), 16);
    std::memcpy(s.trainer, MapObject_GetTrainerTypeData(o), 16);
    return s;
  };
  PlayerAvatar *avatar = ContinueOnSavedMap();
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  // A step east with the pad, and the person turned north.
  Press(0x10);
  ASSERT_EQ(Passes(8), "");
  Press(0);
  ASSERT_EQ(Passes(4), "");
  ASSERT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 6);
  MapObjectManager *man = sFieldSystem->mapObjMan;
  MapObject_TryFace(MapObjMan_LocalMapObjByIndex(man, 1), 0);
  std::vector<Seen> before;
  for (u32 id : {(u32)PLAYER_LOCAL_ID, 1u, 2u}) {
    MapObject *o = MapObjMan_LocalMapObjByIndex(man, id);
    ASSERT_NE(o, nullptr) << id;
    before.push_back(Look(o));
  }
  EXPECT_EQ(before[1].movement[15], 16);
  EXPECT_EQ(before[2].trainer[0], 0x40);
  const Bytes saved = SaveAndRestart();
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  man = sFieldSystem->mapObjMan;
  EXPECT_EQ(man->objectCount, 3u);
  u32 k = 0;
  for (u32 id : {(u32)PLAYER_LOCAL_ID, 1u, 2u}) {
    MapObject *o = MapObjMan_LocalMapObjByIndex(man, id);
    ASSERT_NE(o, nullptr) << id;
    const Seen now = Look(o);
    EXPECT_EQ(now.x, before[k].x) << id;
    EXPECT_EQ(now.z, before[k].z) << id;
    EXPECT_EQ(now.facing, before[k].facing) << id;
    EXPECT_EQ(std::memcmp(now.movement, before[k].movement, 16), 0) << id;
    EXPECT_EQ(std::memcmp(now.trainer, before[k].trainer, 16), 0) << id;
    k++;
  }
  // Block 11 damaged in both copies: the save can't be loaded.
  TearDown();
  SetUp();
  Bytes damaged = saved;
  const auto layout = ftest::KitLayout();
  for (u32 copy = 0; copy < 2; copy++) damaged[layout.pageOffset[11] + copy * romfix::kFSaveHalf + 100] ^= 0xFF;
  WriteSave(damaged);
  Restart(1);
  VantorStartUp();
  EXPECT_EQ(Passes(4), "TryLoadingSav");
}

TEST_F(GameStart, ASaveThatCannotBeLoadedResetsTheMachine) {
  WriteSave(romfix::FSaveErased());
  Restart(1);
  VantorStartUp();
  EXPECT_EQ(Passes(4), "TryLoadingSav");
  EXPECT_EQ(sFieldSystem, nullptr);
}

// The new game's two applications, stepped by hand as the main loop would:
// the save reset to the start with 3000 and the bag, then the new save's
// seed and trainer id from the twister, and the field system queued.
TEST_F(GameStart, ANewGameStartsAtTheStartLocationWithItsMoneyAndBag) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  TrainerInfo *info = (TrainerInfo *)SaveData_GetTrainerInfo(save);
  TrainerInfo_SetMoney(info, 12);
  FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(save))->mapId = 7;
  ApplicationArgs args = {-1, 0, save};
  for (const ApplicationManagerTemplate *t : {&gGameStartPraeskIntroAppTemplate, &gGameStartNewSaveAppTemplate}) {
    ApplicationManager *m = ApplicationManager_New(t, &args, 0);
    ASSERT_NE(m, nullptr);
    u32 steps = 0;
    while (!ApplicationManager_Exec(m)) ASSERT_LT(++steps, 5u);
    ApplicationManager_Free(m);
  }
  const Location *l = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(save));
  EXPECT_EQ(l->mapId, fkit::kStartLocation[0]);
  EXPECT_EQ(l->x, fkit::kStartLocation[2]);
  EXPECT_EQ(l->z, fkit::kStartLocation[3]);
  EXPECT_EQ(l->faceDirection, fkit::kStartLocation[4]);
  EXPECT_EQ(TrainerInfo_Money(info), 3000u);
  EXPECT_TRUE(SystemFlag_CheckBagAcquired(SaveData_GetVarsFlags(save)));
  EXPECT_NE(TrainerInfo_ID(info), 0u);
  EXPECT_NE(RecordMixedRNG_GetEntrySeed(SaveData_GetRecordMixedRNG(save), 1), 0u);
  // The tower's daily state follows the group's value.
  const u32 group = RecordMixedRNG_GetRand(SaveData_GetRecordMixedRNG(save));
  EXPECT_EQ(SaveData_GetWifiBattleTowerRecord(save)->rngState, group * 1566083941u + 1);
  EXPECT_EQ(BattleTower_RngNext(2), 2u * 48828125u + 1);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The continue onto map A's north-east quadrant: the field map starts over
// four passes of the loop on heap 4, the area's textures go to VRAM and
// map A and its east neighbour stand loaded with their props; a pass with
// the draw flag off still follows the player.
TEST_F(GameStart, TheFieldMapStartsOverFourPassesWithTheAreaAndBothMapsProps) {
  const s16 x = fkit::kMapACellX * 32 + 20, z = fkit::kMapACellZ * 32 + 8;
  romfix::FSavedMapObject player;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = x, player.z = player.initialZ = z;
  player.facing = player.moving = 3;
  SaveOnMapA({(s32)fkit::kMapA, -1, x, z, 3}, {player});
  Restart(1);
  VantorStartUp();
  u32 starting = 0, passes = 0;
  for (; passes < 40 && !(sFieldSystem && sFieldSystem->runningFieldMap); passes++) {
    ASSERT_EQ(Passes(1), "");
    if (sFieldSystem && sFieldSystem->fieldMapWork && !sFieldSystem->runningFieldMap) starting++;
  }
  ASSERT_LT(passes, 40u);
  EXPECT_EQ(starting, 3u);  // after stages 0, 1 and 2; stage 3 runs it
  FieldSystem *fs = sFieldSystem;
  EXPECT_EQ(fs->fieldMapUpdateFlags, (u32)FIELD_MAP_UPDATE_ALL);
  const u32 free4 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  EXPECT_GT(free4, 0u);
  EXPECT_LT(free4, 2 * fkit::kMapLoadHeapSize);  // heaps are made twice their size for wider pointers
  ASSERT_NE(fs->areaDataMan, nullptr);
  EXPECT_TRUE(Easy3D_IsTextureUploadedToVRAM(AreaDataManager_GetMapTexture((AreaDataManager *)fs->areaDataMan)));
  ASSERT_NE(fs->landDataMan, nullptr);
  const u32 a = fkit::kMapACellX + fkit::kMapACellZ * fkit::kMainMatrixWidth;
  for (u32 slot : {2u, 3u}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(LandDataManager_GetLoadedMapMatrixIndex(fs->landDataMan, slot), a + slot - 2);
    MapPropManager *props = nullptr;
    LandDataManager_GetLoadedMapPropManager(slot, fs->landDataMan, &props);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(MapProp_GetModelID(MapPropManager_GetLoadedProp(props, 0)), fkit::kSignModel);
    EXPECT_EQ(MapProp_GetModelID(MapPropManager_GetLoadedProp(props, 1)), fkit::kMillModel);
  }
  ov5_021D16F4(fs, FALSE);
  EXPECT_EQ(fs->fieldMapUpdateFlags, (u32)(FIELD_MAP_UPDATE_ALL & ~FIELD_MAP_UPDATE_DRAW));
  ASSERT_EQ(Passes(2), "");
  ov5_021D16F4(fs, TRUE);
  EXPECT_EQ(fs->fieldMapUpdateFlags, (u32)FIELD_MAP_UPDATE_ALL);
  ASSERT_EQ(Passes(1), "");
}

// The field effect manager is made in the map's second stage with the
// outdoor kind list's renderers, an object list of 80 and a store of 32
// sets; its objects run and draw with the map's passes.
// The continue onto map A, run until the field map runs.
class GameStartOnMapA : public GameStart {
 protected:
  void StartOnMapA(uint16_t weather = 14) {
    const s16 x = fkit::kMapACellX * 32 + 20, z = fkit::kMapACellZ * 32 + 8;
    SaveOnMapA({(s32)fkit::kMapA, -1, x, z, 3}, {}, 1, {}, 0, 0, nullptr, 0, weather);
    Restart(1);
    VantorStartUp();
    for (u32 passes = 0; !(sFieldSystem && sFieldSystem->runningFieldMap); passes++) {
      ASSERT_LT(passes, 40u);
      ASSERT_EQ(Passes(1), "");
    }
  }
};

// The saved weather (the fog layer, background set 6) runs from the field
// map's start: its palette in BG slot 6, its layer before the 3D scene.
TEST_F(GameStartOnMapA, TheSavedWeatherRunsFromTheFieldMapsStart) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  auto *director = (WeatherDirector *)((FieldMapWork *)sFieldSystem->fieldMapWork)->weatherDirector;
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(ov5_021D5FE0(director), 14u);
  EXPECT_EQ(ov5_021D64D0(director->context, 14), WEATHER_KIND_RUNNING);
  const u16 *pltt = (const u16 *)s_HW_BG_PLTT;
  const u32 member = fkit::KitWeatherBgMember(fkit::kWeatherFogBgSet, 0);
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(pltt[6 * 16 + i], fkit::kWeatherColourBase + member + i) << i;
  EXPECT_EQ(Bg_GetPriority(sFieldSystem->bgConfig, 2), 1);
  EXPECT_EQ(Bg_GetPriority(sFieldSystem->bgConfig, 0), 2);
}

// A saved id past the kind table starts clear, with one line.
TEST_F(GameStartOnMapA, ASavedWeatherPastTheKindTableReadsAsClear) {
  testing::internal::CaptureStderr();
  ASSERT_NO_FATAL_FAILURE(StartOnMapA(40));
  const std::string log = testing::internal::GetCapturedStderr();
  size_t lines = 0;
  for (size_t at = log.find("weather id 40"); at != std::string::npos; at = log.find("weather id 40", at + 1)) lines++;
  EXPECT_EQ(lines, 1u) << log;
  auto *director = (WeatherDirector *)((FieldMapWork *)sFieldSystem->fieldMapWork)->weatherDirector;
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(ov5_021D5FE0(director), 0u);
}

TEST_F(GameStartOnMapA, TheFieldMapMakesItsEffectManagerWithTheOutdoorKinds) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  auto *effects = (FieldEffectManager *)sFieldSystem->fieldEffMan;
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(effects->fieldSystem, sFieldSystem);
  for (u32 kind = 0; kind < FIELD_EFFECT_RENDERER_KINDS; kind++) {
    const std::vector<u32> kinds = fkit::KitDefaultEffectKinds();
    EXPECT_EQ(FieldEffectManager_HasRenderer(effects, kind), std::count(kinds.begin(), kinds.end(), kind) == 1) << kind;
  }
  ASSERT_NE(effects->animManagers, nullptr);
  EXPECT_EQ(effects->animManagers->capacity, (s32)FIELD_EFFECT_ANIM_MANAGERS);
  ASSERT_NE(effects->billboards, nullptr);
  EXPECT_EQ(effects->billboards->setCount, FIELD_EFFECT_BILLBOARD_SETS);
  // The ground kinds' sets (grass 0 and 5-7, ripple 3, dust 8, very tall
  // and muddy grass 9 and 10) stand in the store's first slots, in list order.
  std::vector<u32> sets;
  for (u16 i = 0; i < effects->billboards->setCount; i++)
    if (effects->billboards->slots[i].id != FIELD_EFFECT_BILLBOARD_SET_FREE) sets.push_back(effects->billboards->slots[i].id);
  EXPECT_EQ(sets, (std::vector<u32>{0, 5, 6, 7, 3, 8, 9, 10}));
  auto *splash = (FieldEffectModelAnimContext *)FieldEffectManager_GetRendererContext(effects, 17);
  ASSERT_NE(splash, nullptr);
  EXPECT_NE(splash->model.model, nullptr);
  EXPECT_NE(splash->animation.anim, nullptr);
  // The loop's vertical blanks have uploaded the textures and dropped
  // their image data: the grass's three frames (member 0) stand in VRAM.
  TextureResource *grass = TextureResourceManager_FindTextureResource(effects->billboards->textures, 0);
  ASSERT_NE(grass, nullptr);
  EXPECT_NE(grass->plttKey, 0u);
  EXPECT_EQ(effects->billboards->uploads, nullptr);
  EXPECT_TRUE(grass->discarded);
  const u8 *image = GXi_SimVramBankHome(0) + QVS_GfdGetTexKeyAddr(grass->texKey);
  for (u32 frame = 0; frame < 3; frame++)
    EXPECT_EQ(std::vector<u8>(image + 64 * frame, image + 64 * (frame + 1)), std::vector<u8>(64, (u8)(0xC0 + frame)))
        << frame;
  ASSERT_EQ(Passes(2), "");
}

// The area's animated texture: land0's image in VRAM becomes each frame of
// the kit's animation in turn, one pass after the pair before it ends;
// with the texture flag off it stays.
TEST_F(GameStartOnMapA, TheFieldMapsAnimatedTextureSwapsItsImageInVRAMFrameByFrame) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  G3dTextureBlock *texture = AreaDataManager_GetMapTexture((AreaDataManager *)fs->areaDataMan);
  ASSERT_NE(texture, nullptr);
  const u32 at = GetTextureDataBufferFromResourceName(texture, "land0");
  const auto image = [&] { return GXi_SimVramBankHome(0)[at]; };
  EXPECT_EQ(image(), 0x40);  // the map texture's own
  std::vector<u8> seen;
  for (int i = 0; i < 6; i++) {
    ASSERT_EQ(Passes(1), "");
    seen.push_back(image());
  }
  EXPECT_EQ(seen, (std::vector<u8>{0xA1, 0xA1, 0xA2, 0xA0, 0xA1, 0xA1}));
  ov5_021D1718(fs, FALSE);
  ASSERT_EQ(Passes(4), "");
  EXPECT_EQ(image(), 0xA1);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The field input through the player's keys: up held facing north reads
// the wall sign in front and he stays; walking west past it reads
// nothing; A at a person of trainer type 9 runs script 0.
TEST_F(GameStart, TheInputReadsSignsFacingNorthAndTalksToTrainerTypeNineWithScriptZero) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  const struct {
    const char *what;
    s16 x, z;
    s8 facing;
    u32 keys, frames;
    bool held;
    u32 scripts;
    u16 script;
    s16 endX;
  } cases[] = {{"up at the sign", (s16)(x0 + 4), (s16)(z0 + 3), 0, 0x40, 1, true, 1, 10, (s16)(x0 + 4)},
               {"left past it", (s16)(x0 + 5), (s16)(z0 + 2), 2, 0x20, 8, true, 0, 0, (s16)(x0 + 4)},
               {"A at type 9", (s16)(x0 + 7), (s16)(z0 + 4), 3, 0x1, 1, false, 1, 0, (s16)(x0 + 7)}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    romfix::FSavedMapObject person;
    person.localId = 1, person.graphics = 3, person.script = 20, person.trainerType = 9, person.map = (u16)fkit::kMapA;
    person.x = person.initialX = (int16_t)(x0 + 8), person.z = person.initialZ = (int16_t)(z0 + 4);
    person.facing = person.moving = 2;
    PlayerAvatar *avatar = ContinueOnMapAAt(c.x, c.z, c.facing, {person});
    ASSERT_NE(avatar, nullptr);
    ASSERT_EQ(Passes(2), "");
    const u32 before = gFieldLeastScriptCount;
    Press(c.keys);
    ASSERT_EQ(Passes(1), "");
    if (!c.held) Press(0);
    ASSERT_EQ(Passes(c.frames - 1), "");
    Press(0);
    EXPECT_EQ(gFieldLeastScriptCount, before + c.scripts);
    if (c.scripts) {
      EXPECT_EQ(gFieldLeastScriptId, c.script);
    }
    EXPECT_EQ(PlayerAvatar_GetXPos(avatar), c.endX);
    EXPECT_EQ(PlayerAvatar_GetZPos(avatar), c.z);
  }
}

// Up held below map A's door: the door's warp ends the field map and
// starts it again in building B on its warp 0; the entrance is the door,
// and the way out one tile south of it, facing north.
TEST_F(GameStart, PushingIntoMapAsDoorTakesThePlayerIntoBuildingB) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  PlayerAvatar *avatar = ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 2), 0);
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  Press(0x40);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_NE(fs->task, nullptr);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar), z0 + 2);
  // The field map's horizontal-blank effects are installed while it runs.
  const auto *work = (const FieldMapWork *)fs->fieldMapWork;
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(gSystem.hBlankCallback, HBlankSystem_HBlankCallback);
  EXPECT_EQ(gSystem.hBlankCallbackData, work->hBlankSystem);
  bool ended = false;
  u32 passes = 0;
  for (; passes < 300 && (fs->task || !fs->runningFieldMap); passes++) {
    ASSERT_EQ(Passes(1), "");
    ended = ended || !FieldSystem_HasParentProcess(fs);
  }
  ASSERT_LT(passes, 300u);
  EXPECT_TRUE(ended);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapB);
  work = (const FieldMapWork *)fs->fieldMapWork;
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(gSystem.hBlankCallbackData, work->hBlankSystem) << "the new map's";
  // Building B's header weather, stored by the warp, reaches the new map's director.
  auto *director = (const WeatherDirector *)work->weatherDirector;
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(ov5_021D5FE0(director), (u32)fkit::kMapBWeather);
  const WeatherKind &snow = director->context->kinds[fkit::kMapBWeather];
  ASSERT_NE(snow.instance, nullptr);
  for (const WeatherParticle &p : snow.instance->pool) EXPECT_NE(p.sprite, nullptr);
  EXPECT_EQ(fs->location->x, 4);
  EXPECT_EQ(fs->location->z, 7);
  FieldOverworldState *state = SaveData_GetFieldOverworldState(fs->saveData);
  const Location *entrance = FieldOverworldState_GetEntranceLocation(state);
  EXPECT_EQ(entrance->mapId, (s32)fkit::kMapA);
  EXPECT_EQ(entrance->warpId, 0);
  EXPECT_EQ(entrance->z, z0 + 1);
  const Location *exit = FieldOverworldState_GetExitLocation(state);
  EXPECT_EQ(exit->mapId, (s32)fkit::kMapA);
  EXPECT_EQ(exit->warpId, -1);
  EXPECT_EQ(exit->x, x0 + 5);
  EXPECT_EQ(exit->z, z0 + 2);
  EXPECT_EQ(exit->faceDirection, 0);
}

// Right held along map A's row 6: the first step counts on the plaza's
// counter; the step onto the coordinate event starts its script and
// counts nothing.
TEST_F(GameStart, AStepOntoMapAsCoordinateEventStartsItAndCountsNothing) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  PlayerAvatar *avatar = ContinueOnMapAAt((s16)(x0 + 12), (s16)(z0 + 6), 3);
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  VarsFlags *vars = SaveData_GetVarsFlags(sFieldSystem->saveData);
  ftest::gScriptsStarted.clear();
  Press(0x10);
  for (u32 f = 0; f < 40 && ftest::gScriptsStarted.empty(); f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(ftest::gScriptsStarted, (std::vector<u32>{30}));
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 14);
  EXPECT_EQ(SystemVars_GetBrelvossSquareStepCount(vars), 1);
  EXPECT_EQ(SystemVars_GetFriendshipStepCount(vars), 1);
}

// A wild battle started from a field task on map A: the ordinary wild row
// leaves the effect to the terrain and level rule (plain ground, a level 5
// creature against the saved party's empty lead: the grass effect for a
// higher opponent); the effect sets its flag once, the battle runs and the
// field map runs again.
TEST_F(GameStart, AWildBattleTakesItsEffectByTerrainAndLevelAndTheFieldComesBack) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 1), nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, 0);
  FieldBattleDTO_Init(dto, fs);
  Voskel *z = Voskel_New(HEAP_FIELD);
  Voskel_InitWith(z, fkit::kSpeciesMixed, 5, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
  Party_AddVoskel(dto->parties[1], z);
  Heap_Free(z);
  f_field_transition_test::gEffects.clear();
  Encounter_NewVsWild(fs, dto);
  for (u32 f = 0; f < 300 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(f_field_transition_test::gEffects, (std::vector<u32>{1}));
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapA);
}

// The game clock of a save made on this console, a minute and a day
// before the host clock: the continue catches up the day (the news
// deadline counts down) and stores the console's time; two days later a
// warp into building B, from a field task once the clock's cache has read
// the new time, runs the daily events once more for both days.
TEST_F(GameStart, TheHostClocksDaysCatchUpOnTheContinueAndOnAWarp) {
  RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
  const romfix::FSystemData system = ClockOfThisConsole(9, 6, 8, 59);
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {}, 1, {}, 0, 0, &system, 3);
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  const GameTime *gameClock = (const GameTime *)SaveData_GetGameTime(sFieldSystem->saveData);
  VarsFlags *vars = SaveData_GetVarsFlags(sFieldSystem->saveData);
  EXPECT_EQ(gameClock->penaltyMinutes, 0u) << "the same console: no penalty";
  EXPECT_EQ(gameClock->dayNumber, system.clock.dayNumber + 1);
  EXPECT_EQ(gameClock->date.day, 10u);
  EXPECT_EQ(gameClock->time.hour, 9u);
  EXPECT_EQ(gameClock->time.minute, 0u);
  EXPECT_EQ(SystemVars_GetNewsPressDeadline(vars), 2);
  EXPECT_EQ(FieldSystem_GetHour(sFieldSystem), 9u);

  RTC_SetHostClock(2027, 1, 12, 9, 30, 20);
  ASSERT_EQ(Passes(12), "");  // the cache reads the clock every eleventh frame
  EXPECT_EQ(gameClock->date.day, 10u) << "the clock moves on at map changes only";
  ASSERT_NE(FieldSystem_StartMapChangeWarpTask(sFieldSystem, (s32)fkit::kMapB, 0), nullptr);
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapB);
  EXPECT_EQ(gameClock->dayNumber, system.clock.dayNumber + 3);
  EXPECT_EQ(gameClock->date.day, 12u);
  EXPECT_EQ(gameClock->time.minute, 30u);
  EXPECT_EQ(SystemVars_GetNewsPressDeadline(vars), 0);
}

// A planted patch and one never seen, saved with the game clock: the
// warp three hours later grows the planted one a stage over the clock's
// minutes; the unseen one waits.
TEST_F(GameStart, ABerryPatchGrowsOverTheClockOnAWarp) {
  RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
  const romfix::FSystemData system = ClockOfThisConsole(10, 0, 8, 59);
  const BerryPatch patches[2] = {{1, 1, 181, 0, 0, 0, 0, 100, 5, 0, 1},  // berry 1: 3 hours a stage
                                 {1, 5, 600, 0, 0, 0, 7, 100, 3, 0, 0}};
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {}, 1, {}, 0, 0, &system, 0, 14,
             {Saved(kMiscBlock, 0, patches, 2)});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  const auto *grown = (const BerryPatch *)MiscSaveBlock_GetBerryPatches(sFieldSystem->saveData);
  EXPECT_EQ(grown[0].growthStage, 1);
  EXPECT_EQ(grown[0].minutesRemaining, 180) << "the continue caught up one minute";
  RTC_SetHostClock(2027, 1, 10, 12, 0, 30);
  ASSERT_EQ(Passes(12), "");
  ASSERT_NE(FieldSystem_StartMapChangeWarpTask(sFieldSystem, (s32)fkit::kMapB, 0), nullptr);
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(grown[0].growthStage, 2);
  EXPECT_EQ(grown[0].minutesRemaining, 180);
  EXPECT_EQ(grown[0].moisture, 100 - 3 * 15) << "three hours dried at 15 an hour";
  EXPECT_EQ(grown[1].growthStage, 5);
  EXPECT_EQ(grown[1].minutesRemaining, 600);
}

// A creature roaming route 4 of the saved game: the continue's map load
// scatters it off its own map; a warp into building B then moves the
// player's recent maps on, and the creature stays where it is.
TEST_F(GameStart, TheContinueScattersARoamerAndAWarpMovesThePlayersMapsOn) {
  Roamer roamer{304, 0, 0, 144, 100, 60, 0, 1, 0};
  const u8 route = 4;
  const u32 current = fkit::kMapA;
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {}, 1, {}, 0, 0, nullptr, 0, 14,
             {Saved(kSpecialEncountersBlock, offsetof(SpecialEncounter, roamers), &roamer, 1),
              Saved(kSpecialEncountersBlock, offsetof(SpecialEncounter, currentMap), &current, 1),
              Saved(kSpecialEncountersBlock, offsetof(SpecialEncounter, roamerRoute), &route, 1)});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  SpecialEncounter *block = SaveData_GetSpecialEncounters(sFieldSystem->saveData);
  ASSERT_TRUE(SpecialEncounter_IsRoamerActive(block, 0));
  const u32 to = SpecialEncounter_GetRoamerRouteIndex(block, 0);
  EXPECT_NE(to, 4u);
  EXPECT_EQ(Roamer_GetData(SpecialEncounter_GetRoamer(block, 0), ROAMER_DATA_MAP), 300 + to);
  ASSERT_NE(FieldSystem_StartMapChangeWarpTask(sFieldSystem, (s32)fkit::kMapB, 0), nullptr);
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(block->currentMap, fkit::kMapB);
  EXPECT_EQ(block->previousMap, fkit::kMapA);
  EXPECT_EQ(SpecialEncounter_GetRoamerRouteIndex(block, 0), to);
}

// A game saved with strength, flash, defog and the cycling road on: a
// warp from map A into building B (no cave) from a field task ends them
// all; building B's own matrix keeps the map history as it was.
TEST_F(GameStart, AWarpIntoBuildingBEndsTheOldMapsFieldMoves) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {}, 1, {2402, 2426, 2427, 2452});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  VarsFlags *vars = SaveData_GetVarsFlags(sFieldSystem->saveData);
  ASSERT_TRUE(SystemFlag_CheckFlashActive(vars)) << "a continue keeps them";
  const OverworldMapHistory history =
      *FieldOverworldState_GetMapHistory(SaveData_GetFieldOverworldState(sFieldSystem->saveData));
  ASSERT_NE(FieldSystem_StartMapChangeWarpTask(sFieldSystem, (s32)fkit::kMapB, 0), nullptr);
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapB);
  EXPECT_FALSE(SystemFlag_HandleStrengthActive(vars, SYSTEM_FLAG_OP_CHECK));
  EXPECT_FALSE(SystemFlag_CheckFlashActive(vars));
  EXPECT_FALSE(SystemFlag_CheckDefogActive(vars));
  EXPECT_FALSE(SystemFlag_CheckOnCyclingRoad(vars));
  EXPECT_EQ(FieldOverworldState_GetMapHistory(SaveData_GetFieldOverworldState(sFieldSystem->saveData))->index,
            history.index);
}

// The underground's map changes from a field task, as its menu starts
// them, over a game saved at (100, 200) of the main matrix's cell (3, 6):
// the prompt's yes, a save that works (the kit's save script answers
// with its variable, 1), the entry animations around the core change onto the underground's
// (72, 104); then the way back to where he went down.
class UndergroundRoads : public GameStart {
 protected:
  void SetUp() override {
    GameStart::SetUp();
    UseKitFile("a/1/7/7");  // the animations' graphics
  }
  // Frames until the task stack is empty, `answer` pressed every other
  // frame while the prompt's yes/no menu waits; false when it never
  // empties.
  // What the kit's save script will answer.
  static void SaveAnswers(u16 answer) {
    *VarsFlags_GetVarAddress(SaveData_GetVarsFlags(sFieldSystem->saveData), fkit::kKitSaveAnswerVar) = answer;
  }
  static bool RunUndergroundTask(u32 answer) {
    for (u32 f = 0; f < 600 && sFieldSystem->task; f++) {
      const auto *c = (const MapChangeUndergroundContext *)FieldTask_GetEnv(sFieldSystem->task);
      const bool asking = c && c->state == 2 && c->yesNoMenu;
      Press(asking && f % 2 ? answer : 0);
      if (Passes(1) != "") return false;
    }
    Press(0);
    return !sFieldSystem->task;
  }
};

TEST_F(UndergroundRoads, YesAndASaveTakeThePlayerDownAndTheWayBackEndsWhereHeWentDown) {
  SaveOnMapA({0, -1, 100, 200, 1});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  SaveAnswers(1);
  ASSERT_NE(FieldTask_SetUndergroundMapChange(sFieldSystem), nullptr);
  ASSERT_TRUE(RunUndergroundTask(PAD_BUTTON_A));
  EXPECT_EQ(gFieldLeastScriptId, fkit::kKitSaveScript) << "the save script";
  EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_UNDERGROUND);
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
  EXPECT_EQ(sFieldSystem->location->mapId, 2);
  EXPECT_EQ(sFieldSystem->location->x, 72);
  EXPECT_EQ(sFieldSystem->location->z, 104);
  const Location *back = FieldOverworldState_GetSpecialLocation(SaveData_GetFieldOverworldState(sFieldSystem->saveData));
  EXPECT_EQ(back->mapId, 0);
  EXPECT_EQ(back->x, 100);
  EXPECT_EQ(back->z, 200);
  EXPECT_EQ(back->faceDirection, 1);

  ASSERT_NE(FieldTask_SetUndergroundMapChange(sFieldSystem), nullptr);
  ASSERT_TRUE(RunUndergroundTask(0));
  EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_FIELD);
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
  EXPECT_EQ(sFieldSystem->location->mapId, 0);
  EXPECT_EQ(sFieldSystem->location->x, 100);
  EXPECT_EQ(sFieldSystem->location->z, 200);
}

// No, and a save that fails (the save script's answer 0), leave him where he
// was on the field, the objects moving again.
TEST_F(UndergroundRoads, NoOrAFailedSaveKeepsThePlayerOnTheField) {
  const struct {
    u32 answer;
    s32 saveResult;
    u32 scripts;  // started
  } cases[] = {{PAD_BUTTON_B, 1, 0}, {PAD_BUTTON_A, 0, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer);
    TearDown();
    SetUp();
    SaveOnMapA({0, -1, 100, 200, 1});
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    SaveAnswers((u16)c.saveResult);
    const u32 scripts = gFieldLeastScriptCount;
    MapObjectMan_PauseAllMovement(sFieldSystem->mapObjMan);  // as the underground's menu leaves them
    ASSERT_NE(FieldTask_SetUndergroundMapChange(sFieldSystem), nullptr);
    ASSERT_TRUE(RunUndergroundTask(c.answer));
    EXPECT_EQ(gFieldLeastScriptCount, scripts + c.scripts);
    EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_FIELD);
    EXPECT_EQ(sFieldSystem->location->mapId, 0);
    EXPECT_EQ(sFieldSystem->location->x, 100);
    EXPECT_FALSE(MapObject_IsMovementPaused(PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar)));
  }
}

TEST_F(UndergroundRoads, TwoOverworldCellsMapToOneAndNoneLiesBesideColumn0OrAboveRow6) {
  const struct {
    s32 x, z;
    BOOL mapped;
    s32 ux, uz;
  } cases[] = {{3 * 32, 6 * 32, TRUE, 72, 104},   {2 * 32 + 31, 7 * 32, TRUE, 55, 119},
               {1 * 32, 6 * 32, TRUE, 40, 104},   {4 * 32, 8 * 32 + 5, TRUE, 87, 136},
               {31, 6 * 32, FALSE, 0, 0},         {3 * 32, 5 * 32 + 31, FALSE, 0, 0}};
  for (const auto &c : cases) {
    s32 ux = 0, uz = 0;
    EXPECT_EQ(Underground_PositionFor(c.x, c.z, &ux, &uz), c.mapped) << c.x << "," << c.z;
    if (c.mapped) {
      EXPECT_EQ(ux, c.ux) << c.x;
      EXPECT_EQ(uz, c.uz) << c.z;
    }
  }
  // Map A lies in row 3: no task, no map change, after an assertion.
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  const u32 asserts = ftest::gAsserts;
  EXPECT_EQ(FieldTask_SetUndergroundMapChange(sFieldSystem), nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 1);
  EXPECT_EQ(sFieldSystem->task, nullptr);
  ASSERT_EQ(Passes(4), "");
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapA);
}

namespace {
// A field task whose steps a case gives; it ends after the last.
std::vector<std::function<void(FieldTask *)>> gSteps;
BOOL StepsTask(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  if (*state >= gSteps.size()) return TRUE;
  gSteps[(*state)++](task);
  return FALSE;
}
}  // namespace

// From map A: into the union room and out again by its exit; into the
// colosseum (building B); there a secret base's change onto map A's place
// keeps building B's matrix; and refused while the field map runs.
TEST_F(UndergroundRoads, TheLinkRoomsKeepTheWayBackAndTheSecretBaseChangeKeepsTheTerrain) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 3});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  FieldOverworldState *state = SaveData_GetFieldOverworldState(sFieldSystem->saveData);
  auto RunSteps = [&](std::vector<std::function<void(FieldTask *)>> steps) {
    gSteps = std::move(steps);
    ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, StepsTask, nullptr), nullptr);
    for (u32 f = 0; f < 600 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
    ASSERT_EQ(sFieldSystem->task, nullptr);
  };
  auto ExpectHere = [](const Location *l, s32 map, s32 x, s32 z, s32 facing, const char *what) {
    EXPECT_EQ(l->mapId, map) << what;
    EXPECT_EQ(l->x, x) << what;
    EXPECT_EQ(l->z, z) << what;
    EXPECT_EQ(l->faceDirection, facing) << what;
  };

  RunSteps({[](FieldTask *t) { FieldTask_StartUnionRoomEntry(t); }});
  ExpectHere(sFieldSystem->location, 466, 8, 14, 0, "the union room's entry");
  EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_UNION_ROOM);
  ExpectHere(FieldOverworldState_GetSpecialLocation(state), (s32)fkit::kMapA, x0 + 4, z0 + 5, 1, "the way back");
  FieldSystem_StartUnionRoomExitTask(sFieldSystem);
  for (u32 f = 0; f < 600 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ExpectHere(sFieldSystem->location, (s32)fkit::kMapA, x0 + 4, z0 + 5, 1, "out of the union room");
  EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_FIELD);
  EXPECT_EQ(sFieldSystem->unionRoomMan, nullptr);
  EXPECT_TRUE(sFieldSystem->runningFieldMap);

  RunSteps({[](FieldTask *t) { FieldTask_StartChangeMapColosseum(t, (s32)fkit::kMapB, -1, 4, 6, 2); }});
  ExpectHere(sFieldSystem->location, (s32)fkit::kMapB, 4, 6, 2, "the colosseum");
  EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_COLOSSEUM);
  EXPECT_TRUE(sFieldSystem->runningFieldMap) << "started without a fade-in";
  ExpectHere(FieldOverworldState_GetSpecialLocation(state), (s32)fkit::kMapA, x0 + 4, z0 + 5, 1, "the way back");

  static FieldTask *refused;
  refused = reinterpret_cast<FieldTask *>(1);
  const u32 asserts = ftest::gAsserts;
  RunSteps({[](FieldTask *t) {
    const Location there = {(s32)fkit::kMapA, -1, 3, 4, 1};
    refused = FieldTask_ChangeMapKeepingTerrain(t, &there);
  }});
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 1);
  const u8 matrix = MapMatrix_GetMatrixID(sFieldSystem->mapMatrix);
  RunSteps({[](FieldTask *t) { FieldTransition_FinishMap(t); },
            [](FieldTask *t) {
              const Location there = {(s32)fkit::kMapA, -1, 3, 4, 1};
              FieldTask_ChangeMapKeepingTerrain(t, &there);
            },
            [](FieldTask *t) { FieldTransition_StartMap(t); }});
  ExpectHere(sFieldSystem->location, (s32)fkit::kMapA, 3, 4, 1, "the secret base's change");
  EXPECT_EQ(MapMatrix_GetMatrixID(sFieldSystem->mapMatrix), matrix) << "building B's matrix kept";
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
}

// The animations over map A, each started as the map change tasks start
// them and watched after every pass of the main loop: the slot's sprite
// position, the state, the fades.
class UndergroundAnimations : public UndergroundRoads {
 protected:
  struct Seen {
    s32 state = 0, counter = 0;
    FX_fx32 y[2] = {};
    bool slot[2] = {};
    bool fading = false;
  };
  // The passes until the done flag is set (at most 400); what each left.
  std::vector<Seen> Watch(u32 type) {
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1});
    std::vector<Seen> seen;
    if (!ContinueOnSavedMap() || Passes(2) != "") return seen;
    heapFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
    done_ = 0;
    const UndergroundMapTransition *t = UndergroundMapTransition_StartTransition(sFieldSystem, type, &done_);
    if (!t) return seen;
    for (u32 f = 0; f < 400 && !done_; f++) {
      if (Passes(1) != "") break;
      if (done_) break;
      Seen n;
      n.state = t->state, n.counter = t->counter, n.fading = !IsScreenFadeDone();
      for (u32 i = 0; i < 2; i++) {
        n.slot[i] = t->slots[i].data != nullptr;
        n.y[i] = n.slot[i] ? t->slots[i].data->position.y : 0;
      }
      seen.push_back(n);
    }
    return seen;
  }
  void ExpectEndedClean() {
    EXPECT_EQ(done_, 1u);
    ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), heapFree_) << "sprites and parameter block freed";
  }
  u32 done_ = 0, heapFree_ = 0;
};

// The jump: step k of it in pass k + 2 (pass 1 hides the avatar, 2 fills
// the slots); 2 on the 16th starts the fade, the 17th puts the sprite
// back at 69, the 18th ends it with the hole's.
TEST_F(UndergroundAnimations, TheJumpStartsTheFadeOnItsSixteenthStepAndEndsOnItsEighteenth) {
  const std::vector<Seen> seen = Watch(UG_TRANSITION_ENTER_START);
  ASSERT_GT(seen.size(), 20u);
  auto Step = [&](u32 k) { return seen[k + 1]; };
  EXPECT_EQ(Step(1).y[0], 69 * 4096) << "sin 0";
  EXPECT_EQ(Step(8).y[0], 69 * 4096 - 16 * FX_SinIdx(7 * 2048));
  EXPECT_FALSE(Step(15).fading);
  EXPECT_TRUE(Step(16).fading);
  EXPECT_EQ(Step(17).y[0], 69 * 4096);
  EXPECT_EQ(Step(17).state, 2);
  EXPECT_EQ(Step(18).state, 3);
  ExpectEndedClean();
}

TEST_F(UndergroundAnimations, TheDescentPasses384AfterTwentyFourStepsWrapsAndLandsOn69) {
  const std::vector<Seen> seen = Watch(UG_TRANSITION_ENTER_ARRIVE);
  ASSERT_GT(seen.size(), 40u);
  auto Step = [&](u32 k) { return seen[k + 1]; };
  EXPECT_EQ(Step(1).y[0], 200 * 4096);
  EXPECT_EQ(Step(23).y[0], 376 * 4096);
  EXPECT_EQ(Step(24).y[0], -32 * 4096);
  EXPECT_EQ(Step(36).y[0], 64 * 4096);
  EXPECT_EQ(Step(37).y[0], 69 * 4096);
  EXPECT_EQ(Step(37).state, 3) << "landed with the fade done";
  ExpectEndedClean();
}

TEST_F(UndergroundAnimations, TheWhiteFadeStartsWhenTheSecondRiseBringsTheSpriteBelow300) {
  const std::vector<Seen> seen = Watch(UG_TRANSITION_EXIT_START);
  size_t first = 0;
  while (first < seen.size() && !seen[first].fading) first++;
  ASSERT_LT(first, seen.size());
  ASSERT_GT(first, 0u);
  EXPECT_EQ(seen[first].y[0], 296 * 4096);
  EXPECT_EQ(seen[first - 1].y[0], 304 * 4096);
  EXPECT_EQ(seen[first].counter, 0);
  ExpectEndedClean();
}

TEST_F(UndergroundAnimations, OnArrivalTheEmergedSpriteGoesSixFramesAfterTheAvatarShowsWhileTheHoleCloses) {
  const std::vector<Seen> seen = Watch(UG_TRANSITION_EXIT_ARRIVE);
  size_t shown = 0;
  while (shown < seen.size() && seen[shown].state != 4) shown++;
  ASSERT_LT(shown + 6, seen.size());
  EXPECT_EQ(seen[shown].counter, 6);
  for (size_t f = shown; f < shown + 6; f++) EXPECT_TRUE(seen[f].slot[0]) << f - shown;
  EXPECT_FALSE(seen[shown + 6].slot[0]);
  EXPECT_EQ(seen[shown + 6].counter, -1);
  EXPECT_TRUE(seen[shown + 6].slot[1]) << "the hole still closing";
  ExpectEndedClean();
}

TEST_F(UndergroundAnimations, ATypePastThreeStartsNothing) {
  const u32 asserts = ftest::gAsserts;
  u32 done = 0;
  EXPECT_EQ(UndergroundMapTransition_StartTransition(nullptr, 4, &done), nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 1);
  EXPECT_EQ(done, 0u);
}

// A script's message from a field task on map A, as the message commands
// print it: the first one adds the field's window on layer 3 from tile 567
// and frames it; one while the box is open clears it without a new frame;
// the default delay follows the saved text speed (slow 8, fast 1); with no
// script manager running the context's calls print nothing.
TEST_F(UndergroundRoads, AScriptsMessageOpensTheFieldsBoxOnceAndPrintsAtTheTextSpeed) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 3});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  FieldSystem *fs = sFieldSystem;
  Options *options = (Options *)SaveData_GetOptions(fs->saveData);
  ScriptContext ctx = {};
  ctx.fieldSystem = fs;
  for (auto [speed, delay] : {std::pair{0u, 8u}, {1u, 4u}, {2u, 1u}}) {
    Options_SetTextSpeed(options, speed);
    ScriptMessageOptions o = {9, 9, 9};
    ScriptMessageOptions_Init(&o, &ctx);
    EXPECT_EQ(o.textFrameDelay, delay) << speed;
    EXPECT_EQ(o.autoScrollFlags, 0u);
    EXPECT_EQ(o.font, 1u);
  }
  Options_SetTextSpeed(options, 0);

  static Window window;
  static u8 open, printer;
  static ScriptMessage msg;
  static MessageLoader *loader;
  Window_Init(&window);
  open = 0, printer = TEXT_PRINTER_NONE;
  msg = {String_Init(1024, HEAP_FIELD), String_Init(1024, HEAP_FIELD), StringTemplate_Default(HEAP_FIELD), &window,
         &open, &printer};
  loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, 414, HEAP_FIELD);
  ScriptMessage_Show(&ctx, loader, 2, TRUE, nullptr);
  EXPECT_EQ(open, 0) << "no script manager: nothing";
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(fs->bgConfig, FIELD_MESSAGE_LAYER);
  static u32 framesPrinting;
  framesPrinting = 0;
  gSteps = {
      [](FieldTask *) { ScriptMessage_ShowWith(sFieldSystem, &msg, loader, 2, TRUE, nullptr); },
      [](FieldTask *t) {
        if (!FieldMessage_FinishedPrinting(printer)) --*FieldTask_GetState(t), framesPrinting++;
      },
      [](FieldTask *) {
        ((u16 *)Bg_GetTilemapBuffer(sFieldSystem->bgConfig, FIELD_MESSAGE_LAYER))[18 * 32 + 1] = 0;
        MessageLoader_Free(loader);
        loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, 213, HEAP_FIELD);
        String *arg = String_Init(16, HEAP_FIELD);
        const std::vector<u16> month = romfix::FCodes("MONTH2");
        String_CopyNumChars(arg, month.data(), (u32)month.size());
        StringTemplate_SetString(msg.strTemplate, 0, arg);
        String_Free(arg);
        ScriptMessage_ShowInstantWith(sFieldSystem, &msg, loader, 36);
      },
  };
  ASSERT_NE(FieldSystem_CreateTask(fs, StepsTask, nullptr), nullptr);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(open, 1);
  EXPECT_EQ(window.bgLayer, FIELD_MESSAGE_LAYER);
  EXPECT_EQ(window.baseTile, FIELD_MESSAGE_TILES);
  EXPECT_EQ(map[18 * 32 + 0], FIELD_MESSAGE_FRAME_TILES | 0xA000) << "framed";
  EXPECT_NE(printer, TEXT_PRINTER_NONE);
  for (u32 f = 0; f < 600 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(fs->task, nullptr);
  EXPECT_GT(framesPrinting, 1u) << "letter by letter over frames";
  EXPECT_EQ(map[18 * 32 + 1], 0) << "an open box gets no new frame";
  EXPECT_TRUE(FieldMessage_FinishedPrinting(printer)) << "printed at once";
  // The same text placed by hand in a twin window off the box's tiles.
  Window twin;
  Window_Init(&twin);
  Window_Add(fs->bgConfig, &twin, FIELD_MESSAGE_LAYER, 2, 1, 27, 4, FIELD_MESSAGE_PALETTE, 1);
  Window_FillTilemap(&twin, 15);
  String *byHand = String_Init(32, HEAP_FIELD);
  const std::vector<u16> text = romfix::FCodes("G36 MONTH2");
  String_CopyNumChars(byHand, text.data(), (u32)text.size());
  Text_AddPrinterWithParams(&twin, 1, byHand, 0, 0, 0, nullptr);
  const u32 bytes = 27u * 4 * 32;
  EXPECT_EQ(std::vector<u8>((const u8 *)window.pixels, (const u8 *)window.pixels + bytes),
            std::vector<u8>((const u8 *)twin.pixels, (const u8 *)twin.pixels + bytes))
      << "the message with its argument";
  u32 ink = 0;
  for (u32 i = 0; i < bytes; i++) ink += ((const u8 *)window.pixels)[i] != 0xFF;
  EXPECT_GT(ink, 0u);
  EXPECT_EQ(map[19 * 32 + 2] & 0x3FF, FIELD_MESSAGE_TILES) << "the box's tiles from 567";

  // A phrase sentence with speed-up mode 0xFF is drawn whole within the
  // call; with another mode it prints letter by letter.
  ScriptMessage_ShowSentenceWith(fs, &msg, 2, 2, 7, 0, SCRIPT_MESSAGE_INSTANT);
  EXPECT_TRUE(FieldMessage_FinishedPrinting(printer));
  EXPECT_EQ(std::vector<u16>(msg.message->data, msg.message->data + msg.message->size),
            romfix::FCodes("P2 W1_1 W0_0 "))
      << "pattern 2 with words 7 and 0";
  ink = 0;
  for (u32 i = 0; i < bytes; i++) ink += ((const u8 *)window.pixels)[i] != 0xFF;
  EXPECT_GT(ink, 0u) << "drawn within the call";
  ScriptMessage_ShowSentenceWith(fs, &msg, 2, 2, 7, 0, TRUE);
  EXPECT_FALSE(FieldMessage_FinishedPrinting(printer));
  for (u32 f = 0; f < 600 && !FieldMessage_FinishedPrinting(printer); f++) ASSERT_EQ(Passes(1), "");
  String_Free(byHand);
  Window_Remove(&twin);
  Window_Remove(&window);
  MessageLoader_Free(loader);
  StringTemplate_Free(msg.strTemplate);
  String_Free(msg.message);
  String_Free(msg.temp);
}

StringTemplate *sMenuTemplate;

// A script's choice menus from a field task on map A, driven by the keys:
// a one-column menu of four entries wraps the cursor and one of three
// doesn't; B without cancel leaves the menu open, with it writes the
// cancel value; the manager frees itself once the answer is written.
TEST_F(UndergroundRoads, AScriptsMenuWrapsFromFourEntriesAndAnswersItsVariable) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 3});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  struct Case {
    u8 entries, cancel;
    std::vector<u32> keys;
    u16 answer;
  } const cases[] = {
      {4, 1, {PAD_KEY_UP, PAD_BUTTON_A}, 13},
      {3, 1, {PAD_KEY_UP, PAD_BUTTON_A}, 10},
      {4, 1, {PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_BUTTON_A}, 10},
      {3, 1, {PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_BUTTON_A}, 12},
      {4, 0, {PAD_BUTTON_B, PAD_KEY_DOWN, PAD_BUTTON_A}, 11},
      {3, 1, {PAD_BUTTON_B}, FIELD_MENU_CANCELED},
  };
  sMenuTemplate = StringTemplate_Default(HEAP_FIELD);
  static u16 answer;
  static const Case *now;
  static FieldMenuManager *manager;
  const u32 free4 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  for (const Case &c : cases) {
    now = &c;
    gSteps = {[](FieldTask *) {
      manager = FieldMenuManager_New(sFieldSystem, 20, 2, 0, now->cancel, &answer, sMenuTemplate,
                                     nullptr, nullptr);
      for (u32 i = 0; i < now->entries; i++) FieldMenuManager_AddMenuEntry(manager, i, 10 + i);
      FieldMenuManager_ShowSingleColumnMenu(manager);
    }};
    ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, StepsTask, nullptr), nullptr);
    ASSERT_EQ(Passes(2), "");
    ASSERT_EQ(answer, FIELD_MENU_BUILDING);
    EXPECT_EQ(manager->window.height, c.entries * 2);
    EXPECT_EQ(manager->window.baseTile, FIELD_MENU_TILES);
    for (u32 key : c.keys) {
      ASSERT_EQ(Passes(4), "");
      Tap(key);
      if (key == PAD_BUTTON_B && !c.cancel) {
        EXPECT_EQ(answer, FIELD_MENU_BUILDING) << "no cancel: still open";
      }
    }
    ASSERT_EQ(Passes(2), "");
    EXPECT_EQ(answer, c.answer) << (int)c.entries << " entries, keys " << c.keys.size();
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free4) << "the manager and its strings freed";
  }
  StringTemplate_Free(sMenuTemplate);
}

// A list of nine entries, the first a header row: eight rows shown, the
// bottom anchor moves it up 16 tiles, the cursor never rests on the
// header; the remembered positions reopen the list where it was left.
TEST_F(UndergroundRoads, AScriptsListShowsEightRowsSkipsItsHeaderAndRemembersItsPlace) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 3});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  sMenuTemplate = StringTemplate_Default(HEAP_FIELD);
  static u16 answer, listPos, cursorPos;
  static FieldMenuManager *manager;
  static BOOL remember;
  auto Open = [&](BOOL remembering) {
    remember = remembering;
    gSteps = {[](FieldTask *) {
      manager = FieldMenuManager_New2(sFieldSystem, 24, 20, 1, TRUE, &answer, sMenuTemplate, nullptr,
                                      nullptr);
      FieldMenuManager_AddListMenuEntry(manager, 0, FIELD_MENU_NO_ALT_TEXT, FIELD_MENU_HEADER_VALUE);
      for (u32 i = 1; i < 9; i++) FieldMenuManager_AddListMenuEntry(manager, i, FIELD_MENU_NO_ALT_TEXT, 20 + i);
      if (remember) {
        FieldMenuManager_ShowListMenuWithCursorPosition(manager, &listPos, &cursorPos);
      } else {
        FieldMenuManager_SetVerticalAnchor(manager, 1);
        FieldMenuManager_ShowListMenu(manager);
      }
    }};
    ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, StepsTask, nullptr), nullptr);
    ASSERT_EQ(Passes(5), "");
    ASSERT_EQ(answer, FIELD_MENU_BUILDING);
  };
  Open(FALSE);
  EXPECT_EQ(manager->window.height, 16);
  EXPECT_EQ(manager->window.yPos, 4) << "20 - 16";
  EXPECT_EQ(manager->listTemplate.maxDisplay, 8);
  // The header row's letters in colours 3 and 4, an entry's in 1 and 2.
  auto Colours = [&](u32 row) {
    std::set<u32> seen;
    const Window &w = manager->window;
    for (u32 t = row * 2 * w.width; t < (row + 1) * 2 * w.width; t++)
      for (u32 b = 0; b < 32; b++) {
        const u8 v = ((const u8 *)w.pixels)[t * 32 + b];
        seen.insert(v & 0xF), seen.insert(v >> 4);
      }
    return seen;
  };
  EXPECT_TRUE(Colours(0).count(3) && Colours(0).count(4) && !Colours(0).count(1));
  EXPECT_TRUE(Colours(2).count(1) && !Colours(2).count(3));
  Tap(PAD_KEY_UP);
  Tap(PAD_BUTTON_A);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(answer, 21) << "the header is never chosen";

  listPos = 0, cursorPos = 1;
  Open(TRUE);
  EXPECT_EQ(manager->window.yPos, 20) << "no anchoring";
  for (u32 i = 0; i < 8; i++) {
    Tap(PAD_KEY_DOWN);
    ASSERT_EQ(Passes(2), "");
  }
  const u16 keptList = listPos, keptCursor = cursorPos;
  EXPECT_EQ(keptList + keptCursor, 8) << "the last row";
  EXPECT_GT(keptList, 0) << "scrolled";
  Tap(PAD_BUTTON_B);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(answer, FIELD_MENU_CANCELED);
  Open(TRUE);
  EXPECT_EQ(manager->listMenu->listPos, keptList);
  EXPECT_EQ(manager->listMenu->cursorPos, keptCursor);
  Tap(PAD_BUTTON_A);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(answer, 28);
  StringTemplate_Free(sMenuTemplate);
}

// Five entries in two columns take three rows, filled column by column
// (right from the first row is the fourth entry); a 29th entry is left out
// rather than written past the 28; a menu closed from outside writes no
// answer and frees what it held.
TEST_F(UndergroundRoads, AScriptsColumnsFillTopToBottomAndTheTwentyNinthEntryIsLeftOut) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 3});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  sMenuTemplate = StringTemplate_Default(HEAP_FIELD);
  static u16 answer;
  static FieldMenuManager *manager;
  const u32 free4 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  manager = FieldMenuManager_New(sFieldSystem, 1, 1, 0, TRUE, &answer, sMenuTemplate, nullptr, nullptr);
  ASSERT_NE(manager, nullptr);
  for (u32 i = 0; i < 29; i++) FieldMenuManager_AddMenuEntry(manager, i, i);
  EXPECT_EQ(manager->entryCount, 28);
  FieldMenuManager_ShowMultiColumnMenu(manager, 4);
  EXPECT_EQ(manager->window.height, 14) << "seven rows";
  FieldMenuManager_DeleteWithMenu(manager);
  EXPECT_EQ(answer, FIELD_MENU_BUILDING);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free4);

  gSteps = {[](FieldTask *) {
    manager = FieldMenuManager_New(sFieldSystem, 1, 1, 0, TRUE, &answer, sMenuTemplate, nullptr, nullptr);
    for (u32 i = 0; i < 5; i++) FieldMenuManager_AddMenuEntry(manager, i, 10 + i);
    FieldMenuManager_ShowMultiColumnMenu(manager, 2);
  }};
  ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, StepsTask, nullptr), nullptr);
  ASSERT_EQ(Passes(5), "");
  EXPECT_EQ(manager->window.height, 6) << "three rows";
  EXPECT_EQ(manager->window.width % 2, 0) << "two columns of one width";
  Tap(PAD_KEY_RIGHT);
  Tap(PAD_BUTTON_A);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(answer, 13);
  StringTemplate_Free(sMenuTemplate);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// Map A's sign runs the case's script: A at the sign, then the case's keys,
// one a frame, each followed by a frame without keys.
class SignScripts : public GameStart {
 protected:
  // With `cut`, the sign's script is the file's last and loses its last
  // `cut` bytes; `common`, when given, is the common file's scripts.
  void SignScript(const fkit::FieldScript &script, u32 cut = 0, const std::vector<fkit::FieldScript> &common = {}) {
    std::vector<fkit::FieldScript> entries(cut ? fkit::kKitSignScript : 20);
    for (fkit::FieldScript &e : entries) e.Cmd("End");
    entries[fkit::kKitSignScript - 1] = script;
    std::vector<romfix::Bytes> members(fkit::kScriptMembers, romfix::Bytes{0});
    members[fkit::kMapAInitScripts] = fkit::KitMapAInitScripts();
    members[fkit::kMapA] = romfix::ScriptFile(entries);
    members[fkit::kMapA].resize(members[fkit::kMapA].size() - cut);
    if (!common.empty()) members[kCommonFile] = romfix::ScriptFile(common);
    ASSERT_TRUE(romfix::WriteFile("a/0/1/0", romfix::Varc(members)));
  }
  // Continues before the sign, presses A and runs `frames` passes.
  void StartAtTheSign(u32 frames = 2) {
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, {}), nullptr);
    ASSERT_EQ(Passes(2), "");
    fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    layerX_ = Bg_GetXOffset(sFieldSystem->bgConfig, 3), layerY_ = Bg_GetYOffset(sFieldSystem->bgConfig, 3);
    Keys({0x1});
    ASSERT_EQ(Passes(frames), "");
  }
  void Keys(const std::vector<u32> &keys) {
    for (u32 k : keys) {
      Press(k);
      ASSERT_EQ(Passes(1), "");
      Press(0);
      ASSERT_EQ(Passes(1), "");
    }
  }
  void RunOut() {
    for (u32 f = 0; f < 20 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(sFieldSystem->task, nullptr);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree_) << "heap 11 is back";
  }
  static constexpr u32 kCommonFile = 211;
  FieldMenuManager *Menu0() { return *(FieldMenuManager **)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_MENU); }
  u16 Var(u16 id) { return FieldSystem_TryGetVar(sFieldSystem, id); }
  u32 fieldFree_ = 0;
  s32 layerX_ = 0, layerY_ = 0;  // layer 3's offsets before the script
};

// A cancellable menu answers B with 0xFFFE; one that is not ignores B and
// answers A with the entry's value; a list of 12 entries shows 8 rows and
// scrolls to the tenth; with the right edge as x the menu ends at column
// 31.
TEST_F(SignScripts, MenusAnswerInTheirVariable) {
  constexpr u16 kResult = 0x4050;
  const struct {
    const char *what;
    bool list;
    u8 cancellable, rightEdge;
    u32 entries;
    std::vector<u32> keys;
    u16 answer;
    u8 height;
  } cases[] = {{"B cancels", false, 1, 0, 3, {0x2}, 0xFFFE, 6},
               {"B ignored, A takes", false, 0, 0, 3, {0x2, 0x80, 0x1}, 11, 6},
               {"a 12-entry list", true, 1, 0, 12, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x1}, 19, 16},
               {"right edge at 31", false, 1, 1, 2, {0x1}, 10, 4}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    fkit::FieldScript script;
    script.Cmd(c.list ? "InitLocalTextListMenu" : "InitLocalTextMenu", {c.rightEdge ? 31 : 1, 1, 0, c.cancellable, kResult});
    if (c.rightEdge) script.Cmd("SetMenuXOriginSide", {1});
    for (u32 i = 0; i < c.entries; i++) {
      if (c.list)
        script.Cmd("AddListMenuEntry", {0, 255, 10 + i});
      else
        script.Cmd("AddMenuEntryImm", {0, 10 + i});
    }
    script.Cmd(c.list ? "ShowListMenu" : "ShowMenu").Cmd("SetVarFromValue", {0x4051, 1}).Cmd("End");
    SignScript(script);
    StartAtTheSign(6);
    FieldMenuManager *menu = Menu0();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Var(kResult), 0xEEEE);
    EXPECT_EQ(menu->window.height, c.height);
    if (c.rightEdge) {
      EXPECT_EQ(menu->window.xPos + menu->window.width, 31);
    }
    Keys({c.keys.front()});
    if (!c.cancellable) {
      EXPECT_EQ(Var(kResult), 0xEEEE) << "B does nothing";
    }
    Keys(std::vector<u32>(c.keys.begin() + 1, c.keys.end()));
    RunOut();
    EXPECT_EQ(Var(kResult), c.answer);
    EXPECT_EQ(Var(0x4051), 1);
  }
}

// Entries and a show without a create, a create over a live menu and a
// result without storage: nothing done, one line each, the script goes on.
TEST_F(SignScripts, AMenuWithoutItsCreateDoesNothing) {
  SignScript(fkit::FieldScript()
                 .Cmd("AddMenuEntryImm", {0, 1})
                 .Cmd("ShowMenu")
                 .Cmd("InitLocalTextMenu", {1, 1, 0, 1, 0x3FFF})
                 .Cmd("InitLocalTextMenu", {1, 1, 0, 1, 0x4050})
                 .Cmd("InitLocalTextMenu", {1, 1, 0, 1, 0x4052})
                 .Cmd("AddMenuEntryImm", {0, 7})
                 .Cmd("ShowMenu")
                 .Cmd("SetVarFromValue", {0x4051, 1})
                 .Cmd("End"));
  testing::internal::CaptureStderr();
  StartAtTheSign(8);
  Keys({0x1});
  RunOut();
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("a menu used before it was created"), std::string::npos) << lines;
  EXPECT_NE(lines.find("a menu's result variable without storage"), std::string::npos) << lines;
  EXPECT_NE(lines.find("a menu created over a live one"), std::string::npos) << lines;
  EXPECT_EQ(Var(0x4050), 7) << "the first menu made answers";
  EXPECT_EQ(Var(0x4052), 0) << "the refused one is never set";
  EXPECT_EQ(Var(0x4051), 1);
}

// A menu built and never shown is freed when its script ends.
TEST_F(SignScripts, AMenuNeverShownIsFreedAtTheScriptsEnd) {
  SignScript(fkit::FieldScript()
                 .Cmd("InitLocalTextMenu", {1, 1, 0, 1, 0x4050})
                 .Cmd("AddMenuEntryImm", {0, 7})
                 .Cmd("End"));
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, {}), nullptr);
  ASSERT_EQ(Passes(2), "");
  const u32 mapFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  testing::internal::CaptureStderr();
  Keys({0x1});
  RunOut();
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("a menu built and never shown"), std::string::npos) << lines;
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), mapFree) << "heap 4 is back";
}

// Two messages in a row share the box: only the first frames it. Closing
// without erasing leaves the box's picture on the layer and the next
// message opens a new one; a close erases it.
TEST_F(SignScripts, MessagesShareTheOpenBoxUntilItIsClosed) {
  SignScript(fkit::FieldScript()
                 .Cmd("MessageInstant", {0})
                 .Cmd("WaitABPress")
                 .Cmd("MessageInstant", {0})
                 .Cmd("WaitABPress")
                 .Cmd("CloseMessageWithoutErasing")
                 .Cmd("WaitABPress")
                 .Cmd("MessageInstant", {0})
                 .Cmd("WaitABPress")
                 .Cmd("CloseMessage")
                 .Cmd("End"));
  StartAtTheSign(1);
  u16 *map = (u16 *)Bg_GetTilemapBuffer(sFieldSystem->bgConfig, FIELD_MESSAGE_LAYER);
  const u8 *open = (const u8 *)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_WINDOW_OPEN);
  ASSERT_NE(open, nullptr);
  const u16 frame = FIELD_MESSAGE_FRAME_TILES | 0xA000;
  EXPECT_EQ(map[18 * 32 + 0], frame);
  EXPECT_EQ(*open, 1);
  map[18 * 32 + 0] = 0;
  Keys({0x1});
  EXPECT_EQ(map[18 * 32 + 0], 0) << "an open box gets no new frame";
  map[18 * 32 + 0] = frame;
  Keys({0x1});
  EXPECT_EQ(*open, 0);
  EXPECT_EQ(map[18 * 32 + 0], frame) << "closed without erasing";
  map[18 * 32 + 0] = 0;
  Keys({0x1});
  EXPECT_EQ(*open, 1);
  EXPECT_EQ(map[18 * 32 + 0], frame) << "a new box";
  Keys({0x1});
  RunOut();
  EXPECT_NE(map[18 * 32 + 0], frame) << "erased";
}

// The vendors' printer has no printer running here, so its wait ends at
// once; the inactive vendor's query answers 0xFFFE every frame and its
// wait goes on.
TEST_F(SignScripts, TheInactiveVendorsQueryKeepsWaiting) {
  SignScript(fkit::FieldScript()
                 .Cmd("UndergroundNPCMessage", {3})
                 .Cmd("CloseUndergroundNPCMessage")
                 .Cmd("SetVarFromValue", {0x4051, 1})
                 .Cmd("Dummy19E", {0, 0x4053})
                 .Cmd("SetVarFromValue", {0x4051, 2})
                 .Cmd("End"));
  StartAtTheSign(60);
  EXPECT_EQ(Var(0x4051), 1);
  EXPECT_EQ(Var(0x4053), 0xFFFE);
  EXPECT_NE(sFieldSystem->task, nullptr);
}

// Layer 3 scrolls on every frame of the longer count along each axis with
// a speed, backwards when its direction is set.
TEST_F(SignScripts, TheLayerScrollsForTheLongerCount) {
  const struct {
    u8 xSpeed, xFrames, xDir, ySpeed, yFrames, yDir;
    s32 dx, dy;
  } cases[] = {{2, 3, 0, 4, 0, 0, 6, 12}, {1, 2, 1, 0, 5, 0, -5, 0}, {0, 0, 0, 3, 0, 0, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << (int)c.xFrames << " " << (int)c.yFrames);
    TearDown();
    SetUp();
    SignScript(fkit::FieldScript()
                   .Cmd("ScrollBG3", {c.xSpeed, c.xFrames, c.xDir, c.ySpeed, c.yFrames, c.yDir})
                   .Cmd("End"));
    StartAtTheSign(0);
    RunOut();
    EXPECT_EQ(Bg_GetXOffset(sFieldSystem->bgConfig, 3) - layerX_, c.dx);
    EXPECT_EQ(Bg_GetYOffset(sFieldSystem->bgConfig, 3) - layerY_, c.dy);
  }
}

// A battle started by a command whose operands run past the file's end:
// the script stops after that command, but the battle it called runs first
// and the field comes back; then the script ends and heap 11 is back.
TEST_F(SignScripts, ABattleCalledByACutLastCommandRunsBeforeTheScriptEnds) {
  SignScript(fkit::FieldScript().Cmd("StartWildBattle", {fkit::kKitWildSpecies, fkit::kKitWildLevel}), 1);
  StartAtTheSign();
  bool fought = false;
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) {
    fought |= sFieldSystem->processManager->child != nullptr;
    ASSERT_EQ(Passes(1), "");
  }
  EXPECT_TRUE(fought);
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree_) << "heap 11 is back";
}

// A sign's black-out with the field map up closes the map first, shows
// its message until A, and runs the black-out script there; that script's
// own black-out is refused, so it goes on to its end and the map is back.
TEST_F(SignScripts, ABlackOutFromASignClosesTheMapAndRefusesOneInsideIt) {
  std::vector<fkit::FieldScript> common(BLACK_OUT_SCRIPT_OTHER_WARP - 2000 + 1);
  for (fkit::FieldScript &e : common) e.Cmd("End");
  for (u32 id : {BLACK_OUT_SCRIPT_DEFAULT_WARP, BLACK_OUT_SCRIPT_OTHER_WARP})
    common[id - 2000] =
        fkit::FieldScript().Cmd("BlackOutFromBattle").Cmd("SetVarFromValue", {fkit::kKitSignAnswerVar, 7}).Cmd("End");
  SignScript(fkit::FieldScript().Cmd("BlackOutFromBattle").Cmd("End"), 0, common);
  StartAtTheSign();
  for (u32 f = 0; f < 200; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_NE(sFieldSystem->task, nullptr) << "the black-out's message waits for A or B";
  EXPECT_FALSE(sFieldSystem->runningFieldMap);
  Keys({0x1});
  for (u32 f = 0; f < 200 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
  EXPECT_EQ(Var(fkit::kKitSignAnswerVar), 7);
}

// A yes/no menu whose answer variable runs past the file's end: the script
// stops with the menu up, and its end frees the menu.
TEST_F(SignScripts, AYesNoMenuCutShortIsFreedWithItsScript) {
  SignScript(fkit::FieldScript().Cmd("ShowYesNoMenu", {fkit::kKitSignAnswerVar}), 1);
  StartAtTheSign();
  RunOut();
}

}  // namespace f_game_start_test
