// Fuzz entry of the field scripts: the input is one script file of archive
// 10 (the common scripts' member), whose first three scripts run as field
// tasks for up to 10,000 frames each. Whatever the file holds, nothing is
// read outside it, every script ends or is ended, and heap 11 gets every
// block back.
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
#include "romfix/romfix.h"

#include "f_fuzz.h"
#include "fkit.h"

using namespace QZ_NS;

namespace {

enum : u32 { SCRIPT_MESSAGE_BANKS = 623 };

enum : u32 { COMMON_FILE = 211, SCRIPTS_RUN = 3, FRAMES = 10000 };

void Stop(const char *what) {
  std::fprintf(stderr, "script_fuzz: %s\n", what);
  std::abort();
}

// Ends whatever still runs: each script task's contexts are stopped, so
// that its next frame frees them.
void EndScripts(FieldSystem *fs) {
  for (u32 f = 0; f < 16 && fs->task; f++) {
    if (fs->task->func == FieldTask_RunScript)
      for (ScriptContext *context : ((ScriptManager *)fs->task->env)->contexts)
        if (context) ScriptContext_Stop(context);
    FieldTask_Run(fs);
  }
  if (fs->task) Stop("a script task that does not end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldOnce("script_fuzz");
  static bool tasks = false;
  if (!tasks) {
    tasks = true;
    if (!Heap_Create(0, HEAP_FIELD_TASKS, 0x4000)) Stop("no task heap");
    // The command count and the branch conditions, the kit's values.
    u32 bytes = 0;
    u32 *count = (u32 *)PORT_AssetTestFind("KXEE", "script_commands_gNumFieldScriptCommands", &bytes);
    u8 *conditions = (u8 *)PORT_AssetTestFind("KXEE", "scrcmd_flow_sConditionTable", &bytes);
    if (!count || !conditions || bytes != sizeof fkit::kKitConditions) Stop("no command count or condition table");
    *count = fkit::kScriptCommandCount;
    std::memcpy(conditions, fkit::kKitConditions, sizeof fkit::kKitConditions);
    // The message archive: every bank a script names opens, holding nothing.
    if (!romfix::WriteFile("v26", romfix::Varc(std::vector<romfix::Bytes>(SCRIPT_MESSAGE_BANKS)))) Stop("no message archive");
  }
  std::vector<romfix::Bytes> members(COMMON_FILE + 1);
  members[COMMON_FILE] = romfix::Bytes(data, data + size);
  if (!romfix::WriteFile("v10", romfix::Varc(members))) return 0;
  static FieldSystem fieldSystem;
  static Location location;
  static SaveData save;  // every block at the image's start
  std::memset(&fieldSystem, 0, sizeof fieldSystem);
  std::memset(&save, 0, sizeof save);
  location = {};
  fieldSystem.location = &location;
  fieldSystem.saveData = &save;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  for (u16 id = 2000; id < 2000 + SCRIPTS_RUN; id++) {
    ScriptManager_Set(&fieldSystem, id, nullptr);
    for (u32 f = 0; f < FRAMES && fieldSystem.task; f++) FieldTask_Run(&fieldSystem);
    EndScripts(&fieldSystem);
  }
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("blocks left in heap 11");
  return 0;
}
