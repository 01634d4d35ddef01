// Fuzz entry of the field scripts: the input is one script file of archive
// 10 (the common scripts' member), whose first three scripts run as field
// tasks for up to 10,000 frames each, in the field's world: sound, an erased
// save and the process manager. Whatever the file holds, nothing is read
// outside it, every script ends or is ended, every application it starts
// ends, and heap 11 gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/system.h"
#include "romfix/romfix.h"

#include "script_fuzz.h"

using namespace QZ_NS;

namespace {


enum : u32 { COMMON_FILE = 211, SCRIPTS_RUN = 3, FRAMES = 10000, ENDING_FRAMES = 1200 };

void Stop(const char *what) {
  std::fprintf(stderr, "script_fuzz: %s\n", what);
  std::abort();
}

// Ends whatever still runs: each script task's contexts are stopped, so
// that its next frame frees them; the tasks and applications the script
// started run to their ends, and the field map is up again.
void EndScripts(FieldSystem *fs) {
  const FieldProcessManager *pm = fs->processManager;
  auto running = [&] { return fs->task || pm->child || (pm->parent && !fs->runningFieldMap); };
  for (u32 f = 0; f < ENDING_FRAMES && running(); f++) {
    if (fs->task && fs->task->func == FieldTask_RunScript)
      for (ScriptContext *context : ((ScriptManager *)fs->task->env)->contexts)
        if (context) ScriptContext_Stop(context);
    // B every other frame first, which leaves a shop from wherever it is,
    // then A for a message that waits for A alone.
    const u32 key = f < ENDING_FRAMES / 2 ? (u32)PAD_BUTTON_B : (u32)PAD_BUTTON_A;
    gSystem.pressedKeys = f & 1 ? key : 0u;
    ffuzz::ScriptFrame(fs);
  }
  gSystem.pressedKeys = 0;
  if (fs->task) Stop("a script task that does not end");
  if (running()) Stop("an application that does not end");
  if (!pm->parent) ffuzz::ScriptMapStart(fs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::ScriptsOnce("script_fuzz");
  std::vector<romfix::Bytes> members(COMMON_FILE + 1);
  members[COMMON_FILE] = romfix::Bytes(data, data + size);
  if (!romfix::WriteFile("v10", romfix::Varc(members))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  FieldSystem &fieldSystem = *ffuzz::ScriptField();
  for (u16 id = 2000; id < 2000 + SCRIPTS_RUN; id++) {
    ScriptManager_Set(&fieldSystem, id, nullptr);
    for (u32 f = 0; f < FRAMES && fieldSystem.task; f++) ffuzz::ScriptFrame(&fieldSystem);
    EndScripts(&fieldSystem);
  }
  ffuzz::ScriptFieldEnd(&fieldSystem);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("blocks left in heap 11");
  return 0;
}
