// Fuzz entry of the multi-cell sprites' cell data: the input is the cell
// data file of the kit's sprite (whose other files stay the kit's); the
// sprite is added, uploaded, stepped, faded, drawn opaque, translucent,
// reversed, mirrored and in the orthographic view, and given mosaics.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gx/gx_vram.h"
#include "host/asset.h"
#include "hw/sim_frame.h"

#include "kit_clact.h"
#include "kit_folder.h"
#include "m1_fuzz.h"
#include "m1kit.h"
#include "m1/main.h"
#include "m1/mcss.h"
#include "m1/tcb.h"

using namespace QZ_NS;

namespace {

// Pins the line counter at 195, past the 192 visible lines, so the tasks run as if in vertical
// blank. A task queued during update or draw waits for the next call.
void Frame(QJL_TCBMgr *vblank, MCSSSys *sys) {
  SIM_VCountPin(195);
  QJL_TCBMgrUpdate(vblank);
  SIM_VCountPin(-1);
  MCSSSys_Update(sys);
  MCSSSys_Draw(sys);
}

void Play(QJL_TCBMgr *vblank) {
  MCSSSys *sys = MCSSSys_Create(2, 0);
  // The run 0 to 6 follows the order the entry fills its members in: six kit files, then the input
  // at 6.
  const MCSSLoadParams p = {0, 0, 1, 2, 3, 4, 5, 6, 0};
  if (MCSS *s = MCSSSys_Add(sys, 0, 0, 0, &p)) {
    MCSS_StartFade(s, 0, 16, -3, 0x7FFF);
    // Settings pile up rather than reset: mosaic 2 is drawn in frames 6 and 7 with the alpha,
    // mirroring and orthographic view already on.
    for (int f = 0; f < 10; f++) {
      if (f == 2) MCSS_SetAlpha(s, 9);
      if (f == 3) MCSS_SetReverse(s, TRUE);
      if (f == 4) {
        // 4096 is 1.0 in fixed point, so only x is negated.
        const VEC_Vec mirror = {-4096, 4096, 4096};
        MCSS_SetScale(s, &mirror);
        MCSS_EnableFlipV(s);
      }
      if (f == 5) MCSSSys_EnableOrtho(sys);
      if (f == 6) MCSS_SetMosaic(sys, s, 2);
      if (f == 8) MCSS_SetMosaic(sys, s, 15);
      Frame(vblank, sys);
    }
    // The bound is inclusive, so an index equal to the count is asked for too.
    for (u32 n = 0; n <= MCSS_GetIdleNodeCount(s); n++) MCSS_GetIdleNode(s, n);
  }
  MCSSSys_Free(sys);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  m1fuzz::KitTablesFilled();
  static const char *paths[12];
  static std::vector<romfix::Bytes> members;
  if (members.empty()) {
    m1fuzz::ScratchArchive();
    std::vector<romfix::Bytes> kit;
    m1kit::McssPictureMembers(kit);
    for (u32 m : {m1kit::kMcssChars, m1kit::kMcssPalette, m1kit::kMcssCells, m1kit::kMcssCellAnims,
                  m1kit::kMcssMultiCells, m1kit::kMcssMultiCellAnims})
      members.push_back(kit[m]);
    // Last slot, kept empty here and refilled by each input; the kit's files are built once per
    // run.
    members.emplace_back();
    std::vector<romfix::Bytes> shadow;
    m1kit::McssShadowMember(shadow);
    romfix::WriteFile("shadow.varc", romfix::Varc(shadow));
    for (const char *&p : paths) p = "shadow.varc";
    paths[0] = "input.varc";
  }
  members.back().assign(data, data + size);
  if (!romfix::WriteFile(paths[0], romfix::Varc(members))) return 0;
  QJL_ArcSysInit(paths, 12);
  GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B);
  GX_SetBankForTexPltt(GX_VRAM_F);
  static u8 memory[4096];
  static QJL_FrameWork frame;
  frame.vblank = QJL_TCBMgrCreate(8, memory);
  sWork = &frame;
  const bool done = m1fuzz::UntilStopped([&] { Play(frame.vblank); });
  // A stop unwinds past MCSSSys_Free, so leftover blocks count only after a full run; the next
  // input's Heaps() starts afresh.
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "mcss_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
