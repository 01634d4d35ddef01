// Fuzz entry of the frontier's scripts: the input is an entry byte, then
// one script member of archive 149, started at that entry as a scene's
// script and run for up to 300 frames, A pressed every other frame. Whatever
// the member holds, nothing is read outside it, every script ends or is
// ended, and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "romfix/romfix.h"

#include "f/battle_frontier_app.h"
#include "f/frontier_script.h"
#include "f/heap.h"
#include "f/system.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { FRAMES = 300, SCENE = 7, HEAP = 0 };

void Stop(const char *what) {
  std::fprintf(stderr, "frontier_script_fuzz: %s\n", what);
  std::abort();
}

// The command count and conditions as a ROM gives them.
void FillTables() {
  u32 size = 0;
  auto *count = (u32 *)PORT_AssetTestFind("KXEE", "frontier_commands_gFrontierScrCmdFuncsCount", &size);
  if (!count || size < 4) Stop("no command count registered");
  *count = FRONTIER_SCR_CMDS;
  auto *conditions = (u8 *)PORT_AssetTestFind("KXEE", "frontier_commands_sFrontierConditionTable", &size);
  const u8 rows[18] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1};
  if (!conditions || size != sizeof rows) Stop("no condition table registered");
  std::memcpy(conditions, rows, sizeof rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::StartOnceWithInputArchiveAndHeap("frontier_script_fuzz", FRONTIER_SCRIPT_ARCHIVE);
  static bool filled = false;
  if (!filled) {
    FillTables();
    // Every archive before 149 is "x": an empty one, so that the message
    // bank opens with nothing in it.
    if (!romfix::WriteFile("x", romfix::Varc({}))) Stop("no archive x");
    filled = true;
  }
  if (size < 1) return 0;
  const std::vector<romfix::Bytes> members = {romfix::Bytes(data + 1, data + size)};
  if (!romfix::WriteFile("input.varc", romfix::Varc(members))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  static FrontierFieldData fieldData;
  static BattleFrontierApp app;
  std::memset(&fieldData, 0, sizeof fieldData);
  std::memset(&app, 0, sizeof app);
  fieldData.sceneID = SCENE;
  app.fieldData = &fieldData;
  FrontierScriptManager *manager = FrontierScriptManager_New(&app, HEAP, SCENE);
  if (!manager) Stop("no manager");
  FrontierScriptManager_Load(manager, SCENE, data[0]);
  bool ended = false;
  for (u32 f = 0; f < FRAMES && !ended; f++) {
    gSystem.pressedKeys = f & 1 ? (u32)PAD_BUTTON_A : 0u;
    ended = FrontierScriptManager_RunScript(manager);
  }
  gSystem.pressedKeys = 0;
  for (FrontierScriptContext *ctx : manager->contexts)
    if (ctx) FrontierScriptContext_Stop(ctx);
  if (!FrontierScriptManager_RunScript(manager)) Stop("a stopped script still runs");
  FrontierScriptManager_Free(manager);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("blocks left in the heap");
  return 0;
}
