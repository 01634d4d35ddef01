// Fuzz entry of the 2D resource loaders: the input is a 2D file, member 0
// of an archive, read by every kept-file reader and loaded as palettes of
// every type, into a palette fade's buffers, as characters and as a shifted
// screen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m2_fuzz.h"
#include "m2/g2d_io.h"
#include "m2/palette_fade.h"

using namespace QZ_NS;

namespace {

template <class T>
void Kept(void *(*read)(ARCID, u32, BOOL, T **, HeapID)) {
  T *out = nullptr;
  if (void *f = read(0, 0, FALSE, &out, 0)) QJL_HeapFree(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::LoadInput(data, size)) std::abort();
  Kept(QJL_G2DIOReadBGVCGR);
  Kept(QJL_G2DIOReadOBJVCGR);
  Kept(QJL_G2DIOReadVSCR);
  Kept(QJL_G2DIOReadVCER);
  Kept(QJL_G2DIOReadVANR);
  Kept(QJL_G2DIOReadVMCR);
  Kept(QJL_G2DIOReadVMAR);
  G2dPaletteData *p = nullptr;
  if (void *f = QJL_G2DIOReadVCLR(0, 0, &p, 0)) QJL_HeapFree(f);
  for (u32 type = 0; type < G2DIO_PLTT_TYPES; type++) {
    if (type == G2DIO_PLTT_MAIN_BG_EXT || type == G2DIO_PLTT_MAIN_OBJ_EXT || type == G2DIO_PLTT_SUB_BG_EXT ||
        type == G2DIO_PLTT_SUB_OBJ_EXT)
      continue;  // their banks are not mapped here
    QJL_G2DIOLoadVCLR(0, 0, type, type * 8, 0, 0, 0);
  }
  // Two palettes' room: the file's own size, an offset, a size past it.
  PaletteFade *fade = PaletteFade_Create(0);
  PaletteFade_AllocBuffer(fade, 0, 64, 0);
  PaletteFade_LoadVCLR(fade, 0, 0, 0, 0, 0, 0);
  PaletteFade_LoadVCLREx(fade, 0, 0, 0, 0, 0, 8, 4);
  PaletteFade_LoadVCLREx(fade, 0, 0, 0, 0, 64, 0, 16);
  PaletteFade_FreeBuffer(fade, 0);
  PaletteFade_Free(fade);
  QJL_BGSysLoadVCGRStatic(0, 0, 0, 0, 0, FALSE, 0);
  loadBGScrToVramByVarcNoReserve(0, 0, 0, 0, 0x40, 0, FALSE, 0);
  if (QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "g2d_io_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
