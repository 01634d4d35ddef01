// Fuzz entry of the battle animation script machine: the input is member 1
// of the move animation archive (8), started on an animation system and run a
// step a frame for up to 400 frames, the tasks run after each. Whatever the
// words hold, nothing is read outside the member, the script ends within
// the frames or is still waiting, and the heap gets every block back once
// the tasks it stopped have run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "romfix/romfix.h"

#include "f/battle_anim_system.h"
#include "f/battle_system.h"
#include "f/bg_config.h"
#include "f/heap.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "battle_fuzz.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

constexpr const char *kEntry = "anim_script_fuzz";
constexpr u32 kFrames = 400;

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  // Archive n is the file "v<n>": the ones the system keeps open and the
  // particles' hold no member.
  if (!ffuzz::StartWithNumberedArchives("qz_f_anim_script")) ffuzz::BattleStop(kEntry, "no path table registered");
  for (u32 archive : {7u, 21u, 22u, 23u, 24u, 27u, 29u})
    if (!romfix::WriteFile("v" + std::to_string(archive), romfix::Varc({}))) ffuzz::BattleStop(kEntry, "no archive");
  ffuzz::BattleOnce();
  // The V-blank lists, as the game has them: per-line scrolls queue there.
  static std::vector<u8> vBlank(SysTaskManager_GetRequiredSize(SYSTEM_VBLANK_TASKS));
  static std::vector<u8> postVBlank(SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS));
  gSystem.vBlankTaskMgr = SysTaskManager_Init(SYSTEM_VBLANK_TASKS, vBlank.data());
  gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_POST_VBLANK_TASKS, postVBlank.data());
  if (!Heap_Create(0, HEAP_BATTLE, 0x40000)) ffuzz::BattleStop(kEntry, "no heap 5");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (size > 0x4000) return 0;
  const romfix::Bytes member(data, data + size);
  if (!romfix::WriteFile("v8", romfix::Varc({member, member}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
  BgConfig *bg = BgConfig_New(HEAP_BATTLE);
  BattleAnimSystem *system = BattleAnimSystem_New(HEAP_BATTLE);
  if (!bg || !system) ffuzz::BattleStop(kEntry, "no system");
  for (u32 contest : {0u, 1u}) {
    BattleAnimSystem_SetIsContest(system, contest);
    MoveAnimation request = {};
    request.move = 1, request.attacker = 0, request.defender = 1;
    request.weather = (s32)(size & 0xFF);
    request.scriptParam = (s16)(size >> 8);
    BattleAnimSetup setup = {};
    setup.bgConfig = bg;
    setup.battlers.battlerTypes[0] = 0, setup.battlers.battlerTypes[1] = 1;
    setup.battlers.battlerTypes[2] = setup.battlers.battlerTypes[3] = 255;
    setup.scriptArchive = BATTLE_ANIM_MOVE_ARCHIVE;
    // The base background from the (empty) graphics archive the switch reads.
    setup.baseBg.archive = 7;
    if (!BattleAnimSystem_StartMove(system, &request, 1, &setup)) continue;
    for (u32 frame = 0; frame < kFrames && BattleAnimSystem_IsMoveActive(system); frame++) {
      BattleAnimSystem_ExecuteScript(system);
      if (system->scriptPtr < (u32 *)system->scriptData ||
          system->scriptPtr > (u32 *)system->scriptData + system->scriptWords)
        ffuzz::BattleStop(kEntry, "a position outside the member");
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
      SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
    }
    // A script still waiting ends as a broken one does.
    if (BattleAnimSystem_IsMoveActive(system)) BattleAnimScript_Refuse(system, nullptr);
    BattleAnimSystem_FreeScriptData(system);
    // A scroll or wave the end stopped frees itself on its next run.
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
  }
  if (!BattleAnimSystem_Delete(system)) ffuzz::BattleStop(kEntry, "not deleted");
  Heap_Free(bg);
  if (HeapExp_FndGetTotalFreeSize(HEAP_BATTLE) != free) ffuzz::BattleStop(kEntry, "a block not given back");
  return 0;
}
