// Fuzz entry of the creature animation scripts: the input is script 0 of
// archive 94, run on a creature sprite for up to 64 frames. Whatever the
// script holds, nothing is read outside it, the animation ends or keeps
// within its guard each frame, and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/asset.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "romfix/romfix.h"

#include "f/heap.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel_anim.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, FRAMES = 64 };

void Stop(const char *what) {
  std::fprintf(stderr, "vanim_fuzz: %s\n", what);
  std::abort();
}

std::vector<u8> sTaskMemory;

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!ffuzz::StartWithInputArchive("qz_f_vanim", VOSKEL_ANIM_ARCHIVE)) Stop("no path table registered");
  u32 size = 0;
  // The transform rows' counts and target parameters, as the kit gives them.
  u8 *rows = (u8 *)PORT_AssetTestFind("KXEE", "voskel_anim_sTransformFuncToParams", &size);
  if (!rows || size < 5 * 16) Stop("no transform table registered");
  const u32 counts[5][2] = {{7, 1}, {7, 1}, {5, 0}, {4, 0}, {5, 0}};
  for (u32 r = 0; r < 5; r++) std::memcpy(rows + 16 * r + 8, counts[r], 8);
  static HeapParam templates[1] = {{0x80000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
  sTaskMemory.resize(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
  gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, sTaskMemory.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (size > 0x4000) return 0;
  if (!romfix::WriteFile("input.varc", romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  VoskelSprite sprite;
  std::memset(&sprite, 0, sizeof sprite);
  sprite.flags = 1;
  sprite.x = 100;
  sprite.y = 60;
  sprite.scaleX = sprite.scaleY = 256;
  VoskelAnimManager *m = VoskelAnimManager_New(HEAP, 1, 1);
  if (!m) Stop("no manager");
  const VoskelAnimTemplate t{0, 0, 1};
  VoskelAnim *anim = VoskelAnimManager_InitAnim(m, &sprite, &t, 0);
  if (!anim) Stop("no animation in a free slot");
  for (u32 f = 0; f < FRAMES && !VoskelAnimManager_HasAnimCompleted(m, 0); f++) {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    if (anim->commandsRun > VOSKEL_ANIM_FRAME_LIMIT) Stop("more commands in a frame than the guard");
  }
  VoskelAnimManager_DeleteAnim(m, 0);
  VoskelAnimManager_Free(m);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("a block not given back");
  return 0;
}
