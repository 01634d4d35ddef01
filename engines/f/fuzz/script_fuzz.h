// What the field scripts' fuzz entries share: the field's world as the game
// has it (the task heap, the kit's command count and branch conditions, an
// empty message archive, the ROM's header, the sound system over the kit's
// sound archive, the process manager and the task lists), a field system
// over an erased save, and its frame.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "card/card.h"
#include "qvssnd/qvssnd_testing.h"
#include "romfix/fsavefix.h"
#include "romfix/romfix.h"

#include "f/application.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_system.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_change.h"
#include "f/map_header_data.h"
#include "f/map_matrix.h"
#include "f/math_util.h"
#include "f/overworld_state.h"
#include "f/radar_chain.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_system.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "f_fuzz.h"
#include "f_save_tables.h"
#include "fkit.h"
#include "kit_sound.h"

namespace ffuzz {

// The erased save the field reads, loaded anew for each input.
inline QZ_NS::SaveData *&ScriptSave() {
  static QZ_NS::SaveData *save = nullptr;
  return save;
}

// Once a process; the entry stopped with a line when any of it can't be had.
inline void ScriptsOnce(const char *entry) {
  using namespace QZ_NS;
  FieldOnce(entry);
  static bool done = false;
  if (done) return;
  done = true;
  u32 bytes = 0, pathBytes = 0;
  u32 *count = (u32 *)PORT_AssetTestFind("KXEE", "script_commands_gNumFieldScriptCommands", &bytes);
  u8 *conditions = (u8 *)PORT_AssetTestFind("KXEE", "scrcmd_flow_sConditionTable", &bytes);
  char *arcPath = (char *)PORT_AssetTestFind("KXEE", "sound_system_sArcPath", &pathBytes);
  // Every bank a script names opens, holding nothing.
  const bool messages = romfix::WriteFile("v26", romfix::Varc(std::vector<romfix::Bytes>(623)));
  // The ROM's header marks the folder as extracted, so that an archive the
  // case lacks fails to open instead of asking for an extraction.
  const bool header = romfix::WriteFile("header.bin", romfix::Bytes(352, 0));
  std::filesystem::create_directories(std::filesystem::path(fkit::kSoundArchivePath).parent_path());
  const bool sound = romfix::WriteFile(fkit::kSoundArchivePath, fkit::SoundArchive()) && arcPath &&
                     pathBytes > std::strlen(fkit::kSoundArchivePath) && qvssndtest::UseRunner();
  CARD_Init();
  InitCRC16Table(0);
  KitSaveTables();
  const bool save = romfix::WriteFile("save.bin", romfix::FSaveErased());
  if (!Heap_Create(0, HEAP_FIELD_TASKS, 0x4000) || !count || !conditions || bytes != sizeof fkit::kKitConditions ||
      !messages || !header || !sound || !save) {
    std::fprintf(stderr, "%s: no task heap, command count, condition table, message archive, sound or save\n", entry);
    std::abort();
  }
  *count = fkit::kScriptCommandCount;
  std::memcpy(conditions, fkit::kKitConditions, sizeof fkit::kKitConditions);
  std::strcpy(arcPath, fkit::kSoundArchivePath);
  auto *modes = (u32 *)PORT_AssetTestFind("KXEE", "map_change_sMapLoadMode", &bytes);
  if (!modes) {
    std::fprintf(stderr, "%s: no map load modes\n", entry);
    std::abort();
  }
  for (u32 type = 0; type < bytes / 8; type++)
    modes[2 * type] = fkit::KitMapLoadModeFlags(type), modes[2 * type + 1] = fkit::kMapLoadHeapSize;
  // The field's text layers as the kit has them, so that message boxes and
  // menus open on layer 3.
  const fkit::Table layerTables[] = {{"field_map_sGraphicsModes", "", fkit::KitFieldGraphicsModes()},
                                     {"field_map_sFieldLayers", "", fkit::KitFieldLayers()}};
  for (const fkit::Table &t : layerTables) {
    void *to = PORT_AssetTestFind("KXEE", t.name.c_str(), &bytes);
    if (!to || bytes != t.bytes.size()) {
      std::fprintf(stderr, "%s: no %s of the kit's size\n", entry, t.name.c_str());
      std::abort();
    }
    std::memcpy(to, t.bytes.data(), bytes);
  }
  // The task lists the program's start makes.
  static std::vector<u8> lists[3];
  const u32 sizes[3] = {SYSTEM_MAIN_TASKS, SYSTEM_VBLANK_TASKS, SYSTEM_POST_VBLANK_TASKS};
  for (u32 i = 0; i < 3; i++) lists[i].assign(SysTaskManager_GetRequiredSize(sizes[i]), 0);
  gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, lists[0].data());
  gSystem.vBlankTaskMgr = SysTaskManager_Init(SYSTEM_VBLANK_TASKS, lists[1].data());
  gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_POST_VBLANK_TASKS, lists[2].data());
  InitRTC();  // the save and map changes read the clock
  ScriptSave() = SaveData_Init();
}

// One frame as the field runs it: the task stack, the parent application or
// else the child, the main task list, the screen fade and the sound system.
// A battle a script started: nobody answers its menus here, so once it
// asks for the player's command it ends where its controller ends one.
inline void ScriptBattleEnd(QZ_NS::ApplicationManager *app) {
  using namespace QZ_NS;
  if (!app || app->appTemplate.main != ApplicationMain_Battle || app->state != 2 || !app->data) return;
  BattleContext *ctx = ((BattleSystem *)app->data)->battleCtx;
  if (!ctx || ctx->controlState != BCS_COMMAND_SELECTION_INPUT) return;
  ctx->resultHandled = 1, ctx->controlState = BCS_END_FIGHT;
}

inline void ScriptFrame(QZ_NS::FieldSystem *fs) {
  using namespace QZ_NS;
  FieldTask_Run(fs);
  if (fs->processManager->parent) {
    ExecuteAndCleanupIfDone(&fs->processManager->parent);
  } else if (fs->processManager->child) {
    ExecuteAndCleanupIfDone(&fs->processManager->child);
  }
  ScriptBattleEnd(fs->processManager->parent);
  ScriptBattleEnd(fs->processManager->child);
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  ExecScreenFade();
  // The vertical blank as the main loop has it: its callback and lists.
  if (gSystem.vBlankCallback) gSystem.vBlankCallback(gSystem.vBlankCallbackData);
  if (gSystem.vBlankTaskMgr) SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
  if (gSystem.postVBlankTaskMgr) SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
  SoundSystem_Tick();
}

// The field map started as a map change starts it, run until it is up;
// the entry stopped with a line when it is not.
inline void ScriptMapStart(QZ_NS::FieldSystem *fs) {
  using namespace QZ_NS;
  FieldSystem_StartFieldMap(fs);
  for (u32 f = 0; f < 60 && !fs->runningFieldMap; f++) ScriptFrame(fs);
  if (!fs->runningFieldMap) {
    std::fprintf(stderr, "script fuzz: the field map does not start\n");
    std::abort();
  }
}

// The field system over an erased save, with the process manager, the
// sound system started anew, the map's objects and the player's avatar at
// the saved location, and the field map running; ScriptFieldEnd takes them
// back.
inline QZ_NS::FieldSystem *ScriptField() {
  using namespace QZ_NS;
  static FieldSystem fieldSystem;
  static FieldProcessManager manager;
  SaveData *save = ScriptSave();
  std::memset(&fieldSystem, 0, sizeof fieldSystem);
  std::memset(&manager, 0, sizeof manager);
  SaveData_PortLoad(save);
  fieldSystem.processManager = &manager;
  fieldSystem.saveData = save;
  fieldSystem.location = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(save));
  SoundSystem_Init(SaveData_GetTislouthCry(save), SaveData_GetOptions(save));
  MapHeaderData_Init(&fieldSystem, HEAP_FIELD);
  fieldSystem.mapMatrix = MapMatrix_New();
  fieldSystem.radarChain = RadarChain_Init(HEAP_FIELD);  // as the field system makes it
  FieldMapChange_InitTerrainCollisionManager(&fieldSystem);
  FieldMapChange_CreateObjects(&fieldSystem);
  ScriptMapStart(&fieldSystem);
  return &fieldSystem;
}

inline void ScriptFieldEnd(QZ_NS::FieldSystem *fs) {
  using namespace QZ_NS;
  fs->runningFieldMap = FALSE;
  for (u32 f = 0; f < 60 && fs->processManager->parent; f++) ScriptFrame(fs);
  if (fs->processManager->parent) {
    std::fprintf(stderr, "script fuzz: the field map does not end\n");
    std::abort();
  }
  FieldMapChange_DeleteObjects(fs);
  FieldMapChange_RemoveTerrainCollisionManager(fs);
  MapMatrix_Free(fs->mapMatrix);
  fs->mapMatrix = nullptr;
  RadarChain_Free((RadarChain *)fs->radarChain);
  fs->radarChain = nullptr;
  MapHeaderData_Free(fs);
}

}  // namespace ffuzz
