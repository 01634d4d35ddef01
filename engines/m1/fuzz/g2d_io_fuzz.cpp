// Fuzz entry of the 2D file loaders: the input is one 2D file, the only
// member of an archive, loaded raw and LZ-packed as characters (static,
// dynamic, sprite), screen (buffered and not, with a character offset) and
// palettes (whole, counted, from an offset), and read for the caller as
// every kind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gx/gx_vram.h"

#include "m1_fuzz.h"
#include "m1/bg_sys.h"
#include "m1/g2d_io.h"

using namespace QZ_NS;

namespace {

void Layers() {
  QJL_BGSysCreate(0);
  QJL_BGSysLayerHeader h{};
  h.bufferSize = 0x800;
  h.screenSize = BGRES_256x256;
  h.screenBase = 31;
  h.charSize = 0x4000;
  QJL_BGSysCreateBG(0, &h, BGMODE_TEXT);
  h.bufferSize = 0;
  h.screenBase = 30;
  h.charBase = 1;
  h.colorMode = 1;
  QJL_BGSysCreateBG(1, &h, BGMODE_TEXT);
}

void Kept(void *block) {
  if (block) QJL_HeapFree(block);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  static const char *paths[1] = {m1fuzz::ScratchArchive()};
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  QJL_ArcSysInit(paths, 1);
  GX_SetBankForBG(GX_VRAM_A);
  GX_SetBankForOBJ(GX_VRAM_B);
  bool stopped = false;
  for (BOOL packed : {FALSE, TRUE}) {
    // A packed claim past the heap stops the game, as it would there.
    stopped |= !m1fuzz::UntilStopped([&] {
      Layers();
      QJL_ArcTool *t = QJL_ArcSysCreateFileHandle(0, 0);
      QJL_BGSysLoadVCGRStatic(0, 0, 0, 3, 0, packed, 0);
      QJL_BGSysLoadVCGRDynamic(0, 0, 1, 0, packed, 0);
      loadOBJCharToVram(t, 0, 0, 0x40, 0, packed, 0);
      loadBGScrToVramByVarcNoReserve(0, 0, 0, 2, 0x40, 0, packed, 0);
      loadBGScrToVramByVarcNoReserve(0, 0, 1, 2, 0x40, 0, packed, 0);
      QJL_G2DIOLoadVSCRAsync(t, 0, 0, 0, 0, 0, packed, 0);
      QJL_BGSysUpdate();
      if (!packed) {
        QJL_G2DIOLoadVCLR(0, 0, G2DIO_PLTT_MAIN_BG, 0, 0, 0, 0);
        QJL_G2DIOLoadArcVCLR(t, 0, G2DIO_PLTT_SUB_OBJ, 32, 16, 0, 0);
        QJL_G2DIOLoadVCLR(0, 0, G2DIO_PLTT_MAIN_BG_EXT, 0, 0, 0x10000, 0);
      }
      G2dCharacterData *c;
      G2dCellDataBank *cells;
      G2dAnimBank *anim;
      G2dMultiCellDataBank *multi;
      G2dPaletteData *p;
      void *screen;
      Kept(QJL_G2DIOReadBGVCGR(0, 0, packed, &c, 0));
      Kept(QJL_G2DIOReadOBJVCGRArc(t, 0, packed, &c, 0));
      Kept(QJL_G2DIOReadVSCR(0, 0, packed, &screen, 0));
      Kept(QJL_G2DIOReadVCER(0, 0, packed, &cells, 0));
      Kept(QJL_G2DIOReadVANR(0, 0, packed, &anim, 0));
      Kept(QJL_G2DIOReadVMCR(0, 0, packed, &multi, 0));
      Kept(QJL_G2DIOReadVMAR(0, 0, packed, &anim, 0));
      Kept(QJL_G2DIOReadVCLR(0, 0, &p, 0));
      QJL_ArcToolFree(t);
      QJL_BGSysFree();
    });
  }
  if (!stopped && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "g2d_io_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
