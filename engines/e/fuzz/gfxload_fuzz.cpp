// Fuzz entry of the graphics loader: the input is the graphics archive's
// file; each of its first members goes, plain and as compressed, into
// layers with a buffer, a small buffer and none, 16 and 256 colours, into
// palette memory from several offsets, into palette buffers and into a
// window, and is kept as each resource kind. Whatever the file holds, nothing is read past a
// member or written past a buffer, and the heap gets every block back.
#include <cstdint>

#include "fs/fs_file.h"
#include "gx/gx_vram.h"
#include "romfix/romfix.h"

#include "e/bg_config.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/palette.h"
#include "e/qjx_gfx.h"
#include "e/window.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, ARCHIVE = 14, MEMBERS = 8, LAYERS = 4 };

void SetUpLayers(BgConfig *bg) {
  const struct {
    u32 bufferSize;
    u8 screenSize, colorMode, mode;
  } layers[LAYERS] = {{0x800, 1, 0, BG_MODE_TEXT}, {0x100, 1, 1, BG_MODE_TEXT}, {0, 4, 0, BG_MODE_TEXT},
                      {0x400, 1, 0, BG_MODE_AFFINE}};
  for (u8 id = 0; id < LAYERS; id++) {
    BgTemplate t = {};
    t.bufferSize = layers[id].bufferSize, t.screenSize = layers[id].screenSize, t.colorMode = layers[id].colorMode;
    t.screenBase = (u8)(24 + id), t.charBase = id;
    InitBgFromTemplate(bg, id, &t, layers[id].mode);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!efuzz::StartGraphics("gfxload_fuzz", "qz_e_gfxload_fuzz", ARCHIVE, data, size)) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  BgConfig *bg = BgConfig_Alloc(HEAP);
  SetUpLayers(bg);
  Window window;
  InitWindow(&window);
  AddWindowParameterized(bg, &window, 0, 1, 1, 4, 2, 3, 8);
  for (u32 member = 0; member < MEMBERS; member++) {
    for (BOOL compressed : {FALSE, TRUE}) {
      for (u8 id = 0; id < LAYERS; id++) {
        QjxGfxLoader_LoadCharData(ARCHIVE, member, bg, id, member, 0, compressed, HEAP);
        QjxGfxLoader_LoadCharData(ARCHIVE, member, bg, id, 0, 96, compressed, HEAP);
        QjxGfxLoader_LoadScrnData(ARCHIVE, member, bg, id, member * 8, 0, compressed, HEAP);
        QjxGfxLoader_LoadScrnData(ARCHIVE, member, bg, id, 0, 0x900, compressed, HEAP);
      }
      G2dCharacterData *chars;
      void *kept = QjxGfxLoader_GetCharData(ARCHIVE, member, compressed, &chars, HEAP);
      if (kept) {
        // One row of tiles, as many as the data holds: the caller keeps a
        // copy's source inside the picture.
        const u32 tiles = chars->szByte / 32 < chars->W ? chars->szByte / 32 : chars->W;
        if (tiles) BlitBitmapRectToWindow(&window, chars->pRawData, 0, 0, (u16)(tiles * 8), 8, 0, 0, 64, 32);
        Heap_Free(kept);
      }
      void *screen;
      if ((kept = QjxGfxLoader_GetScrnData(ARCHIVE, member, compressed, &screen, HEAP))) Heap_Free(kept);
      G2dCellDataBank *cells;
      if ((kept = QjxGfxLoader_GetCellBank(ARCHIVE, member, compressed, &cells, HEAP))) Heap_Free(kept);
      G2dAnimBank *anims;
      if ((kept = QjxGfxLoader_GetAnimBank(ARCHIVE, member, compressed, &anims, HEAP))) Heap_Free(kept);
    }
    for (u32 offset : {0u, 32u, 510u, 0x10000u})
      QjxGfxLoader_GXLoadPalWithSrcOffset(ARCHIVE, member, member % GFX_PAL_LOCATIONS, offset, 0, 0, HEAP);
    G2dPaletteData *pltt;
    if (void *kept = QjxGfxLoader_GetPlttData(ARCHIVE, member, &pltt, HEAP)) Heap_Free(kept);
  }
  // Palette buffers of a standard area, an extended slot and none.
  PaletteData *pd = PaletteData_Init(HEAP);
  PaletteData_AllocBuffers(pd, 0, 512, HEAP);
  PaletteData_AllocBuffers(pd, 4, 0x2000, HEAP);
  for (u32 member = 0; member < MEMBERS; member++) {
    for (u32 id : {0u, 4u, 7u}) {
      PaletteData_LoadVarc(pd, ARCHIVE, member, HEAP, id, 0, 0);
      PaletteData_LoadFromVarc(pd, ARCHIVE, member, HEAP, id, 64, 240, 200);
      PaletteData_LoadVarc_CustomTint(pd, ARCHIVE, member, HEAP, id, 32, 8, 256, 128, 512);
    }
  }
  PaletteData_SetAutoTransparent(pd, 1);
  PaletteData_PushTransparentBuffers(pd);
  PaletteData_FreeBuffers(pd, 0);
  PaletteData_FreeBuffers(pd, 4);
  PaletteData_Free(pd);
  CopyWindowToVram(&window);
  RemoveWindow(&window);
  for (u8 id = 0; id < LAYERS; id++) FreeBgTilemapBuffer(bg, id);
  Heap_Free(bg);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("gfxload_fuzz", "blocks left in the heap");
  return 0;
}
