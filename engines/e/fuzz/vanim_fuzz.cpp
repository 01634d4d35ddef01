// Fuzz entry of the picture motion scripts: the input is script 0 of archive
// 90, run on a picture for up to 64 frames. Whatever the script holds,
// nothing is read outside it, no frame runs more commands than the guard,
// and the heap gets every block back.
#include <cstdint>
#include <cstring>

#include "host/asset.h"
#include "romfix/romfix.h"

#include "e/heap.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/voskpic.h"
#include "e/voskpic_script.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, FRAMES = 64 };

alignas(8) u8 sQueue[1024];

void Once() {
  static bool done = false;
  if (done) return;
  efuzz::StartOnce("vanim_fuzz", "qz_e_vanim_fuzz", VOSKPIC_SCRIPT_ARCHIVE, 0x40000);
  done = true;
  // The sub-task kinds' parameter words and target words, as the kit's.
  u32 size = 0;
  u8 *rows = (u8 *)PORT_AssetTestFind("KXFE", "voskpic_script_sSubtaskKinds", &size);
  if (!rows || size < 5 * 16) efuzz::Stop("vanim_fuzz", "no sub-task kinds registered");
  const u32 kinds[5][2] = {{7, 1}, {7, 1}, {5, 0}, {4, 0}, {5, 0}};
  for (u32 r = 0; r < 5; r++) std::memcpy(rows + 16 * r + 8, kinds[r], 8);
  gSystem.mainQueue = SysTaskQueue_PlacementNew(8, sQueue);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (size > 0x4000) return 0;
  if (!romfix::WriteFile("input.varc", romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  Voskpic picture;
  std::memset(&picture, 0, sizeof picture);
  picture.flags = 1;
  picture.x = 100, picture.y = 60;
  picture.scaleX = picture.scaleY = 256;
  VoskpicScriptSystem *sys = sub_02016EDC(HEAP, 1, 1);
  if (!sys) efuzz::Stop("vanim_fuzz", "no script system");
  const VoskpicScriptParams p = {0, 0, 1};
  VoskpicScriptSlot *slot = sub_02016F40(sys, &picture, &p, 0);
  if (!slot) efuzz::Stop("vanim_fuzz", "no script in a free slot");
  for (u32 f = 0; f < FRAMES && !sub_02017068(sys, 0); f++) {
    SysTaskQueue_RunTasks(gSystem.mainQueue);
    if (slot->cmdCount > (s32)VOSKPIC_SCRIPT_FRAME_LIMIT) efuzz::Stop("vanim_fuzz", "more commands in a frame than the guard");
  }
  sub_02017088(sys, 0);
  sub_02016F2C(sys);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("vanim_fuzz", "a block not given back");
  return 0;
}
