// Fuzz entry of the cut-scene demo's script and movie: the input is an
// archive standing for every archive. Member 0 holds the cut-scene number,
// the movie row (frame count, picture size, offset), the 21 command lengths
// and the script's words; the archive's members are also the movie's
// pictures. The demo runs for at most 600 frames with the tick a sixtieth of
// a second a frame, then it is ended; nothing may be left on heap 1.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/asset.h"
#include "host/frame_hooks.h"
#include "m2_fuzz.h"
#include "m2/arc.h"
#include "m2/cdemo.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/tcb.h"
#include "m2/wipe.h"

using namespace QZ_NS;

namespace {
u64 gTick = 0;  // 0: the real clock, for the other entries of a shared program
}

extern "C" OSTick __real__Z12PORT_GetTickv(void);
extern "C" OSTick __wrap__Z12PORT_GetTickv(void) { return gTick ? gTick : __real__Z12PORT_GetTickv(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::InputAsEveryArchive(data, size, 1)) std::abort();
  // The demo's heap is a child of heap 1.
  static HEAP_SETUP rows[2] = {{0x40000, 0}, {0x90000, 0}};
  QJL_MemInit(rows, 2, 193, 0);
  QJL_HIDInit(0, 0);  // the keys' record, which the game's start makes before any demo
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
  u32 length = 0;
  u32 *control = arc ? (u32 *)QJL_ArcToolReadHeapNewLZGetLen(arc, 0, FALSE, 0, &length) : nullptr;
  if (arc) QJL_ArcToolFree(arc);
  std::vector<u32> words(4 + 21 + 24, 0);
  if (control) {
    std::memcpy(words.data(), control, length < words.size() * 4 ? length : words.size() * 4);
    QJL_HeapFree(control);
  }
  u32 tableSize = 0;
  auto *movies = (CDemoMovie *)PORT_AssetTestFind(QZ_GAME_CODE, "cdemo_script_CDEMO_MOVIES", &tableSize);
  auto *lengths = (u32 *)PORT_AssetTestFind(QZ_GAME_CODE, "cdemo_script_CDEMO_COMMAND_LENGTH", &tableSize);
  const char *names[3] = {"cdemo_script_CDEMO_SCRIPT_QJX_LOGO", "cdemo_script_CDEMO_SCRIPT_1",
                          "cdemo_script_CDEMO_SCRIPT_OPENING"};
  if (!movies || !lengths) std::abort();
  for (u32 i = 0; i < 3; i++) movies[i] = {0, (u16)words[1], words[2], words[3]};
  std::memcpy(lengths, &words[4], 21 * 4);
  for (const char *name : names)
    if (u32 *script = (u32 *)PORT_AssetTestFind(QZ_GAME_CODE, name, &tableSize))
      std::memcpy(script, &words[25], tableSize < 24 * 4 ? tableSize : 24 * 4);
  static u8 mem[4096];
  static QJL_FrameWork frame;
  frame = QJL_FrameWork{};
  frame.vblank = QJL_TCBMgrCreate(8, mem);
  sWork = &frame;
  const u32 free1 = QJL_HeapGetFreeSize(1);
  CDemoParam param = {(u16)(words[0] % 4), 0, 0};
  gTick = 1;
  bool whole = m2fuzz::UntilStopped([&] {
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &CDEMO_PROC_FUNCTIONS, &param);
    for (int f = 0; f < 600 && mgr->current; f++) {
      QJL_ProcMgrUpdate(mgr);
      QJL_WipeMain();
      QJL_TCBMgrUpdate(frame.vblank);
      gTick += 8728;
    }
    // Ended where it stands, as a skip would end it.
    param.first = 1;
    if (mgr->current && mgr->current->state == PROC_STATE_MAIN && mgr->current->work) {
      ((CDemoWork *)mgr->current->work)->state = CDEMO_STATE_EXIT;
      QJL_WipeForceEnd();
      for (int f = 0; f < 8 && mgr->current; f++) QJL_ProcMgrUpdate(mgr);
    }
    QJL_ProcMgrFree(mgr);
  });
  gTick = 0;
  if (whole && QJL_HeapGetFreeSize(1) != free1) {
    std::fprintf(stderr, "cdemo_script_fuzz: blocks left in heap 1\n");
    std::abort();
  }
  return 0;
}
