// Fuzz entry of the musical's creature sprite files: the input is archive
// 51 (members 0-6: characters, palette, cells, cell animations,
// multi-cells, multi-cell animations and the quad table with its markers);
// a sprite is added at once and another at the V-blank, stepped, drawn in
// both projections, mirrored and flipped, with every marker reported.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gx/gx_vram.h"
#include "m2_fuzz.h"
#include "m2/main.h"
#include "m2/musical_mcss.h"
#include "m2/tcb.h"

using namespace QZ_NS;

namespace {

u32 gMusMcssMarkers;
void CountMusMcssMarker(u32, MusicalMcssMarkerInfo *, void *) { gMusMcssMarkers++; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  static std::vector<std::string> names;
  static const char *paths[52];
  if (names.empty()) {
    m2fuzz::ScratchArchive();
    names.assign(52, "none.varc");
    names[51] = "input.varc";
    for (int i = 0; i < 52; i++) paths[i] = names[i].c_str();
  }
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) std::abort();
  QJL_ArcSysInit(paths, 52);
  GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B);
  GX_SetBankForTexPltt(GX_VRAM_F);
  static u8 mem[4096];
  static QJL_FrameWork frame;
  frame.vblank = QJL_TCBMgrCreate(8, mem);
  sWork = &frame;
  const bool done = m2fuzz::UntilStopped([] {
    MusicalMcssSys *sys = MusicalMcss_InitSystem(2, 0);
    const MusicalMcssLoadInfo info = {MUSICAL_MCSS_ARC, 0, 1, 2, 3, 4, 5, 6, 0x12345678};
    MusicalMcssWork *now = MusicalMcss_Add(sys, 0, 0, 0, &info, nullptr, 0);
    MusicalMcssWork *later = MusicalMcss_Add(sys, 0, 0, 0, &info, nullptr, 1);
    for (int f = 0; f < 6 && now; f++) {
      QJL_TCBMgrUpdate(frame.vblank);
      MusicalMcss_UpdateSystem(sys);
      if (f == 2) MusicalMcss_SetOrthoMode(sys);
      if (f == 3) {
        const VEC_Vec mirror = {-16 * 4096, 16 * 4096, 4096};
        MusicalMcss_SetScale(now, &mirror);
        MusicalMcss_SetFlip(now);
        MusicalMcss_SetRotation(now, 0x3000);
      }
      MusicalMcss_DrawSystem(sys, CountMusMcssMarker);
    }
    if (later) MusicalMcss_ChangeAnime(later, 1);
    MusicalMcss_DrawSystem(sys, CountMusMcssMarker);
    MusicalMcss_TermSystem(sys);
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "musical_mcss_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
