// What the battle fuzz entries share: a battle of empty parties built on
// heap 5 over heap 0 (single and local, or double and linked), its frames
// as the battle application runs them, and its end, every block back.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_display.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/battler_tasks.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/party.h"
#include "f/player.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"

namespace ffuzz {

inline void BattleStop(const char *entry, const char *what) {
  std::fprintf(stderr, "%s: %s\n", entry, what);
  std::abort();
}

// Once a process: heap 0 and the system tasks.
inline void BattleOnce() {
  using namespace QZ_NS;
  static bool done = false;
  if (done) return;
  done = true;
  static HeapParam templates[1] = {{0x100000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
  static std::vector<u8> tasks(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
  gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks.data());
}

// Heap 5's free size as made.
inline u32 &BattleHeapFree() {
  static u32 free = 0;
  return free;
}

inline QZ_NS::BattleSystem *NewBattle(const char *entry, bool doubleLink) {
  using namespace QZ_NS;
  static BattleSystem sys;
  std::memset(&sys, 0, sizeof sys);
  if (!Heap_Create(0, HEAP_BATTLE, 0x40000)) BattleStop(entry, "no heap 5");
  BattleHeapFree() = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
  sys.battleType = doubleLink ? BT_TRAINER | BT_DOUBLE | BT_LINK : 0;
  sys.maxBattlers = doubleLink ? 4 : 2;
  sys.isServer = TRUE;  // the battle runs on this machine
  sys.options = Options_New(HEAP_BATTLE);
  auto *ctx = (BattleContext *)Heap_Alloc(HEAP_BATTLE, sizeof(BattleContext));
  std::memset(ctx, 0, sizeof *ctx);
  // The item table, as the battle's own context has it: a critical hit and
  // the damage read the held items' effects.
  ctx->ai.itemTable = ItemTable_Load(HEAP_BATTLE);
  sys.battleCtx = ctx;
  for (s32 b = 0; b < sys.maxBattlers; b++) {
    const BattlerParam p = {(u8)b, (u8)(doubleLink ? BTR_PLAYER_SLOT_1 + b : b)};
    sys.battlers[b] = BattlerData_New(&sys, &p);
    ctx->partySlot[b] = 0;
  }
  for (u32 b = 0; b < BATTLERS_MAX; b++) sys.parties[b] = Party_New(HEAP_BATTLE);
  sys.strTemplate = StringTemplate_Default(HEAP_BATTLE);
  sys.msgBuffer = String_Init(BATTLE_MESSAGE_CHARS, HEAP_BATTLE);
  return &sys;
}

// A live link battle's frames as the link carries them for this machine
// alone: each staged frame comes back into the client ring, and the
// frames there are delivered until one must wait.
inline void RelayLink(QZ_NS::BattleSystem *sys) {
  using namespace QZ_NS;
  while (sys->serverReadIndex != sys->serverWriteIndex) {
    if (sys->serverReadIndex == sys->serverEndIndex) sys->serverReadIndex = sys->serverEndIndex = 0;
    if (sys->serverReadIndex == sys->serverWriteIndex) break;
    // The input writes the ring's indexes raw: a frame that can't lie
    // inside the ring ends what the link carries.
    if (sys->serverReadIndex + (u32)BATTLE_MSG_HEADER > (u32)BATTLE_QUEUE_SIZE) break;
    const u8 *m = sys->serverMessages + sys->serverReadIndex;
    const u32 n = BATTLE_MSG_HEADER + (u32)(m[2] | m[3] << 8);
    if (sys->serverReadIndex + n > (u32)BATTLE_QUEUE_SIZE) break;
    if (!BattlerRing_Place(sys->clientReadIndex, &sys->clientWriteIndex, &sys->clientEndIndex, n)) break;
    std::memcpy(sys->clientMessages + sys->clientWriteIndex, m, n);
    sys->clientWriteIndex = (u16)(sys->clientWriteIndex + n);
    sys->serverReadIndex = (u16)(sys->serverReadIndex + n);
  }
  while (sys->clientReadIndex != sys->clientWriteIndex) {
    if (sys->clientReadIndex == sys->clientEndIndex) sys->clientReadIndex = sys->clientEndIndex = 0;
    if (sys->clientReadIndex == sys->clientWriteIndex) break;
    if (sys->clientReadIndex + (u32)BATTLE_MSG_HEADER > (u32)BATTLE_QUEUE_SIZE) break;
    u8 *m = sys->clientMessages + sys->clientReadIndex;
    if (sys->clientReadIndex + (u32)BATTLE_MSG_HEADER + (u32)(m[2] | m[3] << 8) > (u32)BATTLE_QUEUE_SIZE) break;
    if (!BattleController_RecvCommMessage(sys, m)) break;
    sys->clientReadIndex = (u16)(sys->clientReadIndex + BATTLE_MSG_HEADER + (m[2] | m[3] << 8));
  }
}

inline void BattleFrame(QZ_NS::BattleSystem *sys) {
  using namespace QZ_NS;
  if ((sys->battleType & BT_LINK) && !(sys->battleStatusMask & BST_PLAYBACK)) {
    RelayLink(sys);
    for (s32 b = 0; b < sys->maxBattlers; b++) BattleSystem_ExecuteBattlerCommand(sys, sys->battlers[b]);
    RelayLink(sys);
  } else {
    BattleController_TryRecvLocalMessage(sys, 1);
    for (s32 b = 0; b < sys->maxBattlers; b++) BattleSystem_ExecuteBattlerCommand(sys, sys->battlers[b]);
    BattleController_TryRecvLocalMessage(sys, 0);
  }
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
}

inline void FreeBattle(const char *entry, QZ_NS::BattleSystem *sys) {
  using namespace QZ_NS;
  // The display tasks the commands started run on to their end, as the
  // battle waits for them before it ends.
  SysTaskManager *tasks = gSystem.mainTaskMgr;
  for (u32 frame = 0; frame < 600 && tasks->sentinel.next != &tasks->sentinel; frame++) BattleFrame(sys);
  if (sys->battleCtx->taskWork) BattleStop(entry, "a task's work left");
  // The battle's end waits for what its commands show; the opening goes
  // with the battle.
  BattleDisplay_EndBattle(sys);
  for (u32 frame = 0; frame < 600 && sys->displayTasks; frame++) SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  if (sys->displayTasks) BattleStop(entry, "a display task that never ends");
  if (sys->battleCtx->scriptDepth > BATTLE_SCRIPT_MAX_DEPTH) BattleStop(entry, "a call stack past its four entries");
  // The player's menus wait with the battle, which has no lower screen here.
  BattleDisplay_EndPlayerMenus(sys);
  String_Free(sys->msgBuffer);
  StringTemplate_Free(sys->strTemplate);
  for (Party *p : sys->parties) Heap_Free(p);
  for (s32 b = 0; b < sys->maxBattlers; b++) BattlerData_Delete(sys, sys->battlers[b], 0);
  if (sys->battleCtx->ai.itemTable) Heap_Free(sys->battleCtx->ai.itemTable);
  Heap_Free(sys->battleCtx);
  Heap_Free(sys->options);
  if (HeapExp_FndGetTotalFreeSize(HEAP_BATTLE) != BattleHeapFree()) BattleStop(entry, "a block of heap 5 left");
  Heap_Destroy(HEAP_BATTLE);
}

}  // namespace ffuzz
