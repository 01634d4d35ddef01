// Fuzz entry of the contest stages' messages: the input is a role byte
// (bits 0-1 this machine's id, 2-3 the leader's, bit 4 linked), then
// messages, each a sender byte, a two-byte length and that many bytes, as
// any peer may send them, into the acting stage's receive entry and its
// command table. After each the stage's frame flushes, dispatches once and
// runs the display tasks (and those after the V-blank); the leader sends
// the empty exchange whenever its answers are in. Whatever they hold, received flags stay 0 or 1, the
// stage's choices, order and voltages stay in range, and once the tasks
// have answered the stage's heap has every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/acting_competition.h"
#include "f/bg_config.h"
#include "f/contest.h"
#include "f/contest_link_messages.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "contestlink_fuzz: %s\n", what);
  std::abort();
}

void Frame(ActingCompetition *app) {
  ContestLink_Flush(&app->link);
  ContestLink_Dispatch(&app->link, app);
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool started = false;
  static Contest contest;
  static ActingCompetition app;
  static ActingGraphics graphics;
  static ActingSubScreen *screen;
  if (!started) {
    OS_InitArena();
    PortArena_Init();
    static HeapParam templates[HEAP_PRIMARY_COUNT] = {{0x80000, 0}, {0x20000, 0}, {0x10000, 0}, {0x100000, 0}};
    Heap_InitSystem(templates, HEAP_PRIMARY_COUNT, HEAP_ID_COUNT, 0);
    if (!Heap_Create(3, ACTING_HEAP, 0x20000)) Stop("no stage heap");
    static u8 tasks[0x4000];
    if (SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS) > sizeof tasks) Stop("no room for the task list");
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks);
    static u8 afterBlank[0x1000];
    if (SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS) > sizeof afterBlank) Stop("no room for the task list");
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_POST_VBLANK_TASKS, afterBlank);
    graphics.palettes = PaletteData_New(ACTING_HEAP);
    PaletteData_AllocBuffer(graphics.palettes, PLTTBUF_SUB_BG, 0x200, ACTING_HEAP);
    graphics.bgConfig = BgConfig_New(ACTING_HEAP);
    ActingSubScreen_InitBgLayers(graphics.bgConfig);
    screen = ActingSubScreen_New(&contest, &graphics, &app.progress);
    started = true;
  }
  if (!size) return 0;
  std::memset(&contest, 0, sizeof contest);
  std::memset(&app, 0, sizeof app);
  app.graphics = graphics;
  app.subScreen = screen;
  const u8 role = data[0];
  contest.playerId = role & 3, contest.hostId = role >> 2 & 3, contest.isLink = role >> 4 & 1;
  contest.playerCount = 4;
  for (u32 slot = 0; slot < 4; slot++) {
    const u32 move = 1 + slot;
    Voskel_SetValue(&contest.voskel[contest.playerId], VOSKEL_VALUE_MOVE1 + slot, &move);
  }
  for (u8 c = 0; c < 4; c++) app.progress.order[c] = c;
  app.contest = &contest;
  contest.stageWork = &app;
  contest.stageKind = CONTEST_STAGE_ACTING;
  ActingStage_InitCommands(&app);
  ContestLink *link = &app.link;
  const u32 heap = HeapExp_FndGetTotalFreeSize(ACTING_HEAP);
  const bool leader = contest.playerId == contest.hostId;
  bool requested = false;
  size_t at = 1;
  while (at + 3 <= size) {
    const int sender = (int)(int8_t)data[at];
    u32 n = (u32)(data[at + 1] | data[at + 2] << 8);
    at += 3;
    if (n > size - at) n = (u32)(size - at);
    static u8 copy[0x10000];
    std::memcpy(copy, data + at, n);
    ContestLink_Receive(sender, (int)n, copy, &contest);
    at += n;
    for (u32 s = 0; s < CONTEST_LINK_MACHINES; s++)
      if (link->received[s] > 1) Stop("a received flag neither 0 nor 1");
    if (leader && (!requested || ContestLink_AllResponded(link, 1, contest.playerId, contest.hostId)) &&
        ContestLink_Send(link, &app, ACTING_CMD_SYNC, nullptr))
      requested = true;
    Frame(&app);
    const ActingProgress &p = app.progress;
    u32 seen = 0;
    for (u8 c : p.order) seen |= c < 4 ? 1u << c : 0x10u;
    if (seen != 0xF) Stop("the order is not the four contestants");
    for (u32 c = 0; c < 4; c++)
      if (p.judges[c] > 2) Stop("a judge past the three");
    for (s8 v : p.voltage)
      if (v < 0 || v > 50) Stop("a voltage out of range");
  }
  // The display tasks answer and free their records; what still waits
  // is handled, one message a frame.
  // A player waiting to choose walks the buttons with the keys.
  constexpr u32 kWalk[8] = {PAD_BUTTON_A, PAD_KEY_RIGHT, PAD_BUTTON_A, PAD_KEY_DOWN,
                            PAD_BUTTON_A, PAD_KEY_LEFT,  PAD_BUTTON_A, PAD_KEY_UP};
  // The tasks take their frames: a count-up of the widest points (ten
  // every fourth frame) is the longest.
  for (u32 frame = 0; frame < 4 * CONTEST_LINK_MACHINES + 64 ||
                      (frame < 4 * 6554 + 4096 && HeapExp_FndGetTotalFreeSize(ACTING_HEAP) != heap);
       frame++) {
    gSystem.pressedKeys = kWalk[frame % 8];
    Frame(&app);
  }
  gSystem.pressedKeys = 0;
  if (HeapExp_FndGetTotalFreeSize(ACTING_HEAP) != heap) Stop("a display task's record left on the stage's heap");
  return 0;
}
