// Fuzz entry of the cooking game's link: the input is a player list (4
// bytes), this machine's net id (1 byte), then commands, each a command
// byte (22 + n % 11), a sender byte, a size byte and that many bytes, as a
// peer may send them. Each goes to its receive function, then the local
// loopback delivers what the receipts queued. Whatever they hold, every
// stored state block, berry, result, treat and decision stays in range.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/cooking.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/skaskand.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "cooking_link_fuzz: %s\n", what);
  std::abort();
}

void CheckBlock(const CookingStateBlock &b) {
  if (b.phase > 2 || b.gauge > 31 || b.burn > 2) Stop("a state block's phase, gauge or burn past its range");
  if (b.decided > 1 || b.together > 1 || b.spill > 1 || b.direction > 1 || b.speedSign > 1)
    Stop("a state block's flag neither 0 nor 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldOnce("cooking_link_fuzz");
  static bool tasks = false;
  if (!tasks) {
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(
        SYSTEM_POST_VBLANK_TASKS, Heap_Alloc(HEAP_FIELD, SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS)));
    tasks = true;
  }
  static SkaskandCooking cooking;
  static Skaskand treat;
  std::memset(&cooking, 0, sizeof cooking);
  std::memset(&treat, 0, sizeof treat);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  size_t at = 0;
  for (u32 i = 0; i < COOKING_PLAYERS; i++) cooking.exchange.players[i] = at < size ? data[at++] : (u8)COOKING_NO_PLAYER;
  cooking.exchange.ownNetId = at < size ? data[at++] : 0;
  cooking.exchange.treat = &treat;
  CookingGame_Init(&cooking.game);
  cooking.link = CookingLink_New(CookingLink_Commands(), COOKING_CMDS, &cooking, FALSE, HEAP_FIELD);
  static u8 payload[256];
  while (at + 3 <= size) {
    const u32 command = COOKING_CMD_FIRST + data[at] % COOKING_CMDS;
    const int sender = (int)(int8_t)data[at + 1];
    const size_t n = std::min<size_t>(data[at + 2], size - at - 3);
    std::memset(payload, 0, sizeof payload);
    if (n) std::memcpy(payload, data + at + 3, n);
    at += 3 + n;
    CookingLink_Commands()[command - COOKING_CMD_FIRST].recv(sender, (int)n, payload, &cooking);
    CookingLink_Deliver(cooking.link);
  }
  const CookingExchange &e = cooking.exchange;
  for (const CookingState &s : e.states) {
    CheckBlock(s.block);
    if (s.stroke.direction > 1) Stop("a stroke's direction neither 0 nor 1");
  }
  CheckBlock(e.start.block);
  for (u32 b : e.start.berries)
    if (b && (b < COOKING_FIRST_BERRY || b > COOKING_LAST_BERRY)) Stop("a start record's berry past the berries");
  for (u32 b : e.berryOf)
    if (b && (b < COOKING_FIRST_BERRY || b > COOKING_LAST_BERRY)) Stop("a stored berry past the berries");
  if (e.results.kind > SKASKAND_TYPE_STRONG) Stop("a result's kind past the kinds");
  if (treat.type >= SKASKAND_TYPE_NONE) Stop("a treat of no kind");
  if (e.decision > 1) Stop("a decision neither 0 nor 1");
  CookingLink_Free(cooking.link);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("the heap lost a block");
  return 0;
}
