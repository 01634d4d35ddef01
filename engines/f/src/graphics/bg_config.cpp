// Background layers of both screens. Every write into a buffer is bounded
// by the buffer the heap gave (a missing one is skipped), and compressed
// data larger than its destination is refused.
#include "f/bg_config.h"

#include <cstdio>
#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "mi/mi_compress.h"
#include "mi/mi_memory.h"
#include "os/os_init.h"

#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/math_util.h"

namespace QZ_NS {

namespace {

// 1.0 in the 20.12 fixed-point format of FX_fx32.
constexpr FX_fx32 kScaleOne = 4096;

// Bit positions of the fields in a background control register. The size field takes the top two
// bits.
enum : u32 {
  CTRL_SIZE_SHIFT = 14,
  CTRL_BIT13_SHIFT = 13,
  CTRL_SCREEN_BASE_SHIFT = 8,
  CTRL_COLOR_SHIFT = 7,
  CTRL_CHAR_BASE_SHIFT = 2,
};

// Layers 0 to 3 belong to the main screen and 4 to 7 to the sub screen, whose registers lie at the
// same places plus GX_REG_SUB.
u32 RegBase(u8 layer) { return layer < BG_LAYER_SUB_0 ? 0u : (u32)GX_REG_SUB; }
// The layer's number within its own screen: layer 6 is hardware layer 2 of the sub screen.
u32 Hw(u8 layer) { return layer & 3u; }
u32 ControlReg(u8 layer) { return RegBase(layer) + GX_REG_BG0CNT + 2 * Hw(layer); }

// The header holds a type in its low byte and the unpacked size above it: 0x00080010 means 2048
// bytes. It is copied out because the source need not be word aligned.
u32 LzSize(const void *src) {
  u32 header;
  std::memcpy(&header, src, 4);
  return header >> 8;
}

// A DMA transfer reads memory and not the cache, so fresh data has to be written back before the
// load.
void Flush(const void *src, u32 size) { DC_FlushRange(src, size); }

// 32-bit transfers when everything is word aligned; size 0 decompresses.
void CopyOrDecompressData(const void *src, void *dest, u32 size) {
  // Nothing limits the unpacked data here. Callers compare LzSize with the destination first.
  if (size == 0) {
    MI_UncompressLZ8(src, dest);
    return;
  }
  // Combining the three values tests them at once: a destination ending in 2 leaves a low bit set
  // and selects the 16-bit copy.
  if ((((uintptr_t)src | (uintptr_t)dest | size) & 3) == 0)
    MIi_CpuCopy32(src, dest, size);
  else
    MIi_CpuCopy16(src, dest, size);
}

// Offset and size are in bytes. Layer numbers above 7 load nothing.
void LoadScr(u8 layer, const void *src, u32 offset, u32 size) {
  Flush(src, size);
  switch (layer) {
  case 0: GX_LoadBG0Scr(src, offset, size); break;
  case 1: GX_LoadBG1Scr(src, offset, size); break;
  case 2: GX_LoadBG2Scr(src, offset, size); break;
  case 3: GX_LoadBG3Scr(src, offset, size); break;
  case 4: GXS_LoadBG0Scr(src, offset, size); break;
  case 5: GXS_LoadBG1Scr(src, offset, size); break;
  case 6: GXS_LoadBG2Scr(src, offset, size); break;
  case 7: GXS_LoadBG3Scr(src, offset, size); break;
  default: break;
  }
}

void LoadChar(u8 layer, const void *src, u32 offset, u32 size) {
  Flush(src, size);
  switch (layer) {
  case 0: GX_LoadBG0Char(src, offset, size); break;
  case 1: GX_LoadBG1Char(src, offset, size); break;
  case 2: GX_LoadBG2Char(src, offset, size); break;
  case 3: GX_LoadBG3Char(src, offset, size); break;
  case 4: GXS_LoadBG0Char(src, offset, size); break;
  case 5: GXS_LoadBG1Char(src, offset, size); break;
  case 6: GXS_LoadBG2Char(src, offset, size); break;
  case 7: GXS_LoadBG3Char(src, offset, size); break;
  default: break;
  }
}

// Each offset has 9 bits, x in the low half and y in the high half, so scrolling wraps at 512
// pixels. An x of -8 is written as 504.
void WriteOffsetReg(u8 layer, s32 x, s32 y) {
  GXi_Reg32(RegBase(layer) + GX_REG_BG0OFS + 4 * Hw(layer)) = ((u32)x & 0x1FF) | (((u32)y & 0x1FF) << 16);
}

// Anything but hardware layer 2 is taken for layer 3, so callers must first rule out layers 0 and
// 1, which have no matrix.
void WriteAffine(u8 layer, const MTX_Mtx22 *mtx, s32 centerX, s32 centerY, s32 x, s32 y) {
  const u32 reg = RegBase(layer) + (Hw(layer) == 2 ? GX_REG_BG2PA : GX_REG_BG3PA);
  G2x_SetBGyAffine_(&GXi_Reg32(reg), mtx, centerX, centerY, x, y);
}

// Turns the common size index into the value of the size field. Index 3, which is 64 by 32 tiles,
// gives 1 for a text layer. Index 5, 128 by 128 tiles, gives 3 for an affine one.
u32 ScreenSizeRegValue(u8 screenSize, u8 kind) {
  static constexpr u8 kText[6] = {0, 0, 2, 1, 3, 0};
  static constexpr u8 kAffine[6] = {0, 1, 0, 0, 2, 3};
  // The table index is checked here. Sizes that a kind does not have read 0 from the tables.
  if (screenSize > 5 || kind > BG_KIND_256X16) return 0;
  return kind == BG_KIND_TEXT ? kText[screenSize] : kAffine[screenSize];
}

// The text form keeps bit 13 (extended palette slot) on hardware layers 0
// and 1 only, as the SDK's setters do.
void WriteControl(u8 layer, u8 kind, u32 size, u32 color, u32 screenBase, u32 charBase, u32 bit13) {
  const u32 hw = Hw(layer);
  // The fields are not masked, so a value too large would spill into its neighbour. Size 1, screen
  // base 3 and character base 2 give 0x4308 before the bits below.
  u32 value = (size << CTRL_SIZE_SHIFT) | (screenBase << CTRL_SCREEN_BASE_SHIFT) | (charBase << CTRL_CHAR_BASE_SHIFT);
  if (hw < 2)
    value |= (color << CTRL_COLOR_SHIFT) | (bit13 << CTRL_BIT13_SHIFT);
  else if (kind == BG_KIND_AFFINE || kind == BG_KIND_256X16)
    value |= bit13 << CTRL_BIT13_SHIFT;
  else
    value |= color << CTRL_COLOR_SHIFT;
  G2i_SetBGControl(ControlReg(layer), value);
}

// Hardware layers 0 and 1 count as text whatever kind was asked for.
bool IsAffineForm(u8 layer, u8 kind) { return Hw(layer) >= 2 && kind != BG_KIND_TEXT; }

// Changes the stored offsets and no register. The caller writes them at once or marks them for
// Bg_RunScheduledUpdates. Values are not wrapped here, as WriteOffsetReg cuts them to 9 bits.
void ApplyOffsetOp(BgLayer *bg, u8 op, s32 value) {
  switch (op) {
  case BG_OP_SET_X: bg->xOffset = value; break;
  case BG_OP_ADD_X: bg->xOffset += value; break;
  case BG_OP_SUB_X: bg->xOffset -= value; break;
  case BG_OP_SET_Y: bg->yOffset = value; break;
  case BG_OP_ADD_Y: bg->yOffset += value; break;
  case BG_OP_SUB_Y: bg->yOffset -= value; break;
  default: break;
  }
}

void ApplyRotationOp(BgLayer *bg, u8 op, u16 value) {
  switch (op) {
  case 0: bg->rotation = value; break;
  // The sum wraps at 16 bits: 0xFFFF plus 2 is 1.
  case 1: bg->rotation = (u16)(bg->rotation + value); break;
  case 2: bg->rotation = (u16)(bg->rotation - value); break;
  default: break;
  }
}

// The op numbers are shared with the offsets, so here the three ops named after Y change the x
// scale, and the SCALE_Y ops change the y scale.
void ApplyScaleOp(BgLayer *bg, u8 op, FX_fx32 value) {
  switch (op) {
  case BG_OP_SET_Y: bg->xScale = value; break;
  case BG_OP_ADD_Y: bg->xScale += value; break;
  case BG_OP_SUB_Y: bg->xScale -= value; break;
  case BG_OP_SET_SCALE_Y: bg->yScale = value; break;
  case BG_OP_ADD_SCALE_Y: bg->yScale += value; break;
  case BG_OP_SUB_SCALE_Y: bg->yScale -= value; break;
  default: break;
  }
}

void ApplyCenterOp(BgLayer *bg, u8 op, s32 value) {
  switch (op) {
  case BG_OP_SET_CENTER_X: bg->centerX = value; break;
  case BG_OP_ADD_CENTER_X: bg->centerX += value; break;
  case BG_OP_SUB_CENTER_X: bg->centerX -= value; break;
  case BG_OP_SET_CENTER_Y: bg->centerY = value; break;
  case BG_OP_ADD_CENTER_Y: bg->centerY += value; break;
  case BG_OP_SUB_CENTER_Y: bg->centerY -= value; break;
  default: break;
  }
}

// An affine map holds a bare tile number per entry. The other kinds use 16 bits with flip and
// palette fields.
u32 EntryBytes(const BgLayer *bg) { return bg->kind == BG_KIND_AFFINE ? 1u : 2u; }

// There is no bounds check here, so callers test the index against the buffer size first.
u16 ReadEntry(const BgLayer *bg, u32 index) {
  const u8 *p = (const u8 *)bg->tilemapBuffer;
  if (bg->kind == BG_KIND_AFFINE) return p[index];
  u16 v;
  std::memcpy(&v, p + 2 * index, 2);
  return v;
}

// A map index past the buffer (a buffer smaller than its screen size) is dropped.
void WriteEntry(BgLayer *bg, u32 index, u16 value) {
  // With 16-bit entries and 2048 bytes, index 1023 just fits and 1024 is dropped.
  if ((index + 1) * EntryBytes(bg) > bg->bufferSize) return;
  u8 *p = (u8 *)bg->tilemapBuffer;
  if (bg->kind == BG_KIND_AFFINE)
    p[index] = (u8)value;
  else
    std::memcpy(p + 2 * index, &value, 2);
}

// Copies the layer's buffer to its screen memory at its own offset.
void CopyBufferToScreen(BgLayer *bg, u8 layer) {
  // The layer's offset counts 2-byte units, while LoadScr wants bytes.
  if (bg->tilemapBuffer) LoadScr(layer, bg->tilemapBuffer, bg->tilemapOffset * 2, bg->bufferSize);
}

// Changes the buffer alone, so a copy or a scheduled transfer has to follow before the result
// shows. The rectangle is clipped to both the map and the source.
void CopyRect(BgConfig *config, u8 layer, u8 destX, u8 destY, u8 width, u8 height, const void *src, u8 srcX, u8 srcY,
              u8 srcWidth, u8 srcHeight, bool screenBlocks) {
  if (layer >= BG_LAYER_MAX) return;
  BgLayer *bg = &config->layers[layer];
  if (!bg->tilemapBuffer || !src) return;
  u8 mapW, mapH;
  GetBgScreenTileDimensions(bg->screenSize, &mapW, &mapH);
  const u8 *s8 = (const u8 *)src;
  for (u8 i = 0; i < height; i++) {
    // Summed in 32 bits, so a start of 250 plus 10 gives 260 and stops the loop, where a u8 would
    // wrap to 4.
    if ((u32)destY + i >= mapH || (u32)srcY + i >= srcHeight) break;
    for (u8 j = 0; j < width; j++) {
      if ((u32)destX + j >= mapW || (u32)srcX + j >= srcWidth) break;
      const u8 sx = (u8)(srcX + j), sy = (u8)(srcY + i);
      // The source is stored either in blocks of up to 32 by 32 entries or row by row. By rows
      // with a width of 20, the entry at (3, 2) is number 43.
      const u32 si = screenBlocks ? CalcTilemapIndexFromCoordsWidthHeight(sx, sy, srcWidth, srcHeight)
                                  : (u32)sy * srcWidth + sx;
      u16 v;
      if (bg->kind == BG_KIND_AFFINE)
        v = s8[si];
      else
        std::memcpy(&v, s8 + 2 * si, 2);
      WriteEntry(bg, CalcTilemapIndexFromCoords((u8)(destX + j), (u8)(destY + i), bg->screenSize), v);
    }
  }
}

// Horizontal first, through a second block from the end of the heap.
void ApplyFlipFlagsToTile(u32 heapID, u8 flags, u8 *tile) {
  // The tile holds one byte per pixel, 64 in all. Flag bit 0 mirrors left to right, and bit 1 top
  // to bottom.
  if ((flags & 3) == 0) return;
  u8 *tmp = (u8 *)Heap_AllocAtEnd(heapID, 64);
  if (!tmp) return;
  if (flags & 1) {
    for (int r = 0; r < 8; r++)
      for (int c = 0; c < 8; c++) tmp[r * 8 + c] = tile[r * 8 + 7 - c];
    // Written back before the second step, so that with both flags set the vertical flip works on
    // the mirrored tile.
    std::memcpy(tile, tmp, 64);
  }
  if (flags & 2) {
    for (int r = 0; r < 8; r++) std::memcpy(tmp + r * 8, tile + (7 - r) * 8, 8);
    std::memcpy(tile, tmp, 64);
  }
  Heap_Free(tmp);
}

} // namespace

// The cleared block means that no layer has a buffer and no update is pending. The heap is kept
// for tilemap buffers and temporary blocks.
BgConfig *BgConfig_New(u32 heapID) {
  BgConfig *config = (BgConfig *)Heap_Alloc(heapID, sizeof(BgConfig));
  if (!config) return nullptr;
  std::memset(config, 0, sizeof(BgConfig));
  config->heapID = heapID;
  return config;
}

u32 BgConfig_GetHeapID(BgConfig *config) { return config->heapID; }

// Layers are switched off last, so after a mode change nothing shows until a layer is set up or
// toggled on.
void SetAllGraphicsModes(const GraphicsModes *modes) {
  GX_SetGraphicsMode(modes->displayMode, modes->mainBgMode, modes->bg0Is3D);
  GXS_SetGraphicsMode(modes->subBgMode);
  GX_SetBGScrOffset(0);
  GX_SetBGCharOffset(0);
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
}

// Affects one screen and leaves the other alone. Unlike SetAllGraphicsModes it does not reset the
// main screen's base offsets.
void SetScreenGraphicsModes(const GraphicsModes *modes, u8 screen) {
  if (screen == 0) {
    GX_SetGraphicsMode(modes->displayMode, modes->mainBgMode, modes->bg0Is3D);
    GXLayers_DisableEngineALayers();
  } else {
    GXS_SetGraphicsMode(modes->subBgMode);
    GXLayers_DisableEngineBLayers();
  }
}

void Bg_InitFromTemplate(BgConfig *config, u8 layer, const BgTemplate *tmpl, u8 kind) {
  if (layer >= BG_LAYER_MAX) return;
  // The size field is looked up for the kind the hardware layer really has, which is text on
  // layers 0 and 1.
  const u8 hwKind = Hw(layer) < 2 ? (u8)BG_KIND_TEXT : kind;
  const u32 size = ScreenSizeRegValue(tmpl->screenSize, hwKind);
  Bg_ToggleLayer(layer, 1);
  // Bit 13 carries the area-over setting in the affine form and the extended palette slot in the
  // text form.
  if (IsAffineForm(layer, kind))
    WriteControl(layer, kind, size, 0, tmpl->screenBase, tmpl->charBase, tmpl->areaOver & 1);
  else
    WriteControl(layer, BG_KIND_TEXT, size, tmpl->colorMode ? 1 : 0, tmpl->screenBase, tmpl->charBase,
                 tmpl->bgExtPltt & 1);
  Bg_SetPriority(layer, tmpl->priority);
  G2i_Set16(ControlReg(layer), 0x40, tmpl->mosaic ? 0x40 : 0);

  BgLayer *bg = &config->layers[layer];
  bg->rotation = 0;
  bg->xScale = bg->yScale = kScaleOne;
  bg->centerX = bg->centerY = 0;
  // The old pointer is overwritten, so a layer that is set up again needs Bg_FreeTilemapBuffer
  // first.
  bg->tilemapBuffer = nullptr;
  bg->bufferSize = 0;
  bg->tilemapOffset = 0;
  // A size of 0 is a valid choice for a layer without a buffer. The functions that fill or edit
  // the tilemap buffer then do nothing for it.
  if (tmpl->bufferSize != 0) {
    void *buffer = Heap_Alloc(config->heapID, tmpl->bufferSize);
    if (buffer) {
      std::memset(buffer, 0, tmpl->bufferSize);
      bg->tilemapBuffer = buffer;
      bg->bufferSize = tmpl->bufferSize;
      bg->tilemapOffset = tmpl->baseTile;
    } else {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": layer %u has no tilemap buffer (heap %u is full)\n", layer,
                   (unsigned)config->heapID);
    }
  }
  bg->screenSize = tmpl->screenSize;
  bg->kind = kind;
  bg->colorMode = tmpl->colorMode;
  // A tile has 64 pixels, so it takes 32 bytes at 4 bits per pixel and 64 bytes at 8.
  bg->tileSize = (kind != BG_KIND_TEXT || tmpl->colorMode != 0) ? 64 : 32;
  // Done after the kind is stored, since Bg_SetOffset picks the text or the affine registers by
  // it.
  Bg_SetOffset(config, layer, BG_OP_SET_X, tmpl->x);
  Bg_SetOffset(config, layer, BG_OP_SET_Y, tmpl->y);
}

// Rebuilds the control register from its present value with one field replaced. Size and bit 13
// are carried over from the register, and the colour bit comes from the layer's stored mode.
void Bg_SetControlParam(BgConfig *config, u8 layer, u8 param, u8 value) {
  if (layer >= BG_LAYER_MAX) return;
  BgLayer *bg = &config->layers[layer];
  if (param == BG_CONTROL_PARAM_COLOR_MODE) bg->colorMode = value;
  const u16 reg = GXi_Reg16(ControlReg(layer));
  const bool affine = IsAffineForm(layer, bg->kind);
  const bool extended = affine && bg->kind == BG_KIND_256X16;
  // The 256X16 kind keeps 3 bits of character base and the others 4, so a value of 9 becomes 1 for
  // the former and stays 9 for the latter.
  const u32 charMask = extended ? 7u : 15u;
  u32 screenBase = (reg >> CTRL_SCREEN_BASE_SHIFT) & 31;
  u32 charBase = (reg >> CTRL_CHAR_BASE_SHIFT) & charMask;
  if (param == BG_CONTROL_PARAM_SCREEN_BASE) screenBase = value % 32u;
  if (param == BG_CONTROL_PARAM_CHAR_BASE) charBase = value % (charMask + 1);
  WriteControl(layer, affine ? bg->kind : (u8)BG_KIND_TEXT, reg >> CTRL_SIZE_SHIFT, bg->colorMode ? 1 : 0, screenBase,
               charBase, (reg >> CTRL_BIT13_SHIFT) & 1);
}

void Bg_SetPriority(u8 layer, u8 priority) {
  if (layer >= BG_LAYER_MAX) return;
  G2i_Set16(ControlReg(layer), 3, priority);
}

// Read from the hardware register, as the layer structure is not updated by Bg_SetPriority.
u8 Bg_GetPriority(BgConfig *, u8 layer) {
  if (layer >= BG_LAYER_MAX) return 0;
  return GXi_Reg16(ControlReg(layer)) & 3;
}

void Bg_ToggleLayer(u8 layer, u8 show) {
  if (layer >= BG_LAYER_MAX) return;
  // Each screen has its own set of bits starting at 0, so layer 6 uses bit 2 of the sub screen's.
  const u8 mask = (u8)(1u << Hw(layer));
  if (layer < BG_LAYER_SUB_0)
    GXLayers_EngineAToggleLayers(mask, show);
  else
    GXLayers_EngineBToggleLayers(mask, show);
}

void Bg_FreeTilemapBuffer(BgConfig *config, u8 layer) {
  if (layer >= BG_LAYER_MAX) return;
  BgLayer *bg = &config->layers[layer];
  if (bg->tilemapBuffer) {
    Heap_Free(bg->tilemapBuffer);
    // Cleared so that a second call frees nothing and the drawing functions see that the buffer is
    // gone.
    bg->tilemapBuffer = nullptr;
  }
}

// Takes effect at once, unlike Bg_ScheduleScroll, which leaves the register for
// Bg_RunScheduledUpdates.
void Bg_SetOffset(BgConfig *config, u8 layer, u8 op, s32 value) {
  if (layer >= BG_LAYER_MAX) return;
  BgLayer *bg = &config->layers[layer];
  ApplyOffsetOp(bg, op, value);
  if (!IsAffineForm(layer, bg->kind)) {
    WriteOffsetReg(layer, bg->xOffset, bg->yOffset);
    return;
  }
  MTX_Mtx22 mtx;
  // The matrix is written with no turn and a scale of 1. The layer's stored rotation, scale and
  // centre are applied by Bg_RunScheduledUpdates instead.
  CreateAffineTransformationMatrix(&mtx, 0, kScaleOne, kScaleOne, 0);
  WriteAffine(layer, &mtx, 0, 0, bg->xOffset, bg->yOffset);
}

s32 Bg_GetXOffset(BgConfig *config, u8 layer) { return layer < BG_LAYER_MAX ? config->layers[layer].xOffset : 0; }
s32 Bg_GetXOffset2(BgConfig *config, u8 layer) { return Bg_GetXOffset(config, layer); }
s32 Bg_GetYOffset(BgConfig *config, u8 layer) { return layer < BG_LAYER_MAX ? config->layers[layer].yOffset : 0; }
u16 Bg_GetRotation(BgConfig *config, u8 layer) { return layer < BG_LAYER_MAX ? config->layers[layer].rotation : 0; }

// The matrix goes to the registers and is not stored, so a later Bg_SetOffset or scheduled update
// of the layer replaces it.
void Bg_SetAffineParams(BgConfig *config, u8 layer, const MTX_Mtx22 *mtx, s32 centerX, s32 centerY) {
  if (layer >= BG_LAYER_MAX || Hw(layer) < 2) return;
  const BgLayer *bg = &config->layers[layer];
  WriteAffine(layer, mtx, centerX, centerY, bg->xOffset, bg->yOffset);
}

void *Bg_GetTilemapBuffer(BgConfig *config, u8 layer) {
  return layer < BG_LAYER_MAX ? config->layers[layer].tilemapBuffer : nullptr;
}

void Bg_LoadTilemapBuffer(BgConfig *config, u8 layer, const void *src, u32 size) {
  if (layer >= BG_LAYER_MAX || !src) return;
  BgLayer *bg = &config->layers[layer];
  if (!bg->tilemapBuffer) return;
  // A size of 0 marks compressed data, whose unpacked size is taken from its header for the check.
  const u32 need = size ? size : LzSize(src);
  if (need > bg->bufferSize) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": %u bytes don't fit layer %u's tilemap of %u\n", (unsigned)need, layer,
                 (unsigned)bg->bufferSize);
    return;
  }
  // The original size is passed and not the computed one, because 0 is what selects decompression.
  CopyOrDecompressData(src, bg->tilemapBuffer, size);
}

void Bg_CopyTilemapBufferToVRAM(BgConfig *config, u8 layer) {
  if (layer >= BG_LAYER_MAX) return;
  BgLayer *bg = &config->layers[layer];
  // Without a buffer the source is null and the call returns. A buffer has a nonzero size, so the
  // data is copied as it stands.
  Bg_CopyTilemapBufferRangeToVRAM(config, layer, bg->tilemapBuffer, bg->bufferSize, bg->tilemapOffset);
}

// A nonzero size copies the source directly. With size 0 the data is unpacked into the layer's
// buffer if there is one, otherwise through a temporary block.
void Bg_CopyTilemapBufferRangeToVRAM(BgConfig *config, u8 layer, const void *src, u32 size, u32 offset) {
  if (layer >= BG_LAYER_MAX || !src) return;
  BgLayer *bg = &config->layers[layer];
  if (size != 0) {
    LoadScr(layer, src, offset * 2, size);
    return;
  }
  const u32 unpacked = LzSize(src);
  if (bg->tilemapBuffer) {
    if (unpacked > bg->bufferSize) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": %u bytes don't fit layer %u's tilemap of %u\n", (unsigned)unpacked,
                   layer, (unsigned)bg->bufferSize);
      return;
    }
    MI_UncompressLZ8(src, bg->tilemapBuffer);
    // This path replaces the buffer's contents and uses the layer's own offset, not the offset
    // argument.
    CopyBufferToScreen(bg, layer);
    return;
  }
  if (unpacked == 0) return;
  // Taken from the end of the heap, which keeps this short-lived block away from the lasting ones.
  void *tmp = Heap_AllocAtEnd(config->heapID, unpacked);
  if (!tmp) return;
  MI_UncompressLZ8(src, tmp);
  LoadScr(layer, tmp, offset * 2, unpacked);
  Heap_Free(tmp);
}

void Bg_ClearTilemap(BgConfig *config, u8 layer) { Bg_FillTilemap(config, layer, 0); }

void Bg_FillTilemap(BgConfig *config, u8 layer, u16 value) {
  if (layer >= BG_LAYER_MAX) return;
  BgLayer *bg = &config->layers[layer];
  if (!bg->tilemapBuffer) return;
  // The fill works in 16-bit units, so an odd size is rounded down. Affine entries are single
  // bytes, so filling such a map with tile 1 takes the value 0x0101.
  MI_CpuFill16(bg->tilemapBuffer, value, bg->bufferSize & ~1u);
  CopyBufferToScreen(bg, layer);
}

// Like Bg_FillTilemap, but the copy to the screen waits for Bg_RunScheduledUpdates.
void Bg_ScheduleFillTilemap(BgConfig *config, u8 layer, u16 value) {
  if (layer >= BG_LAYER_MAX) return;
  BgLayer *bg = &config->layers[layer];
  if (!bg->tilemapBuffer) return;
  MI_CpuFill16(bg->tilemapBuffer, value, bg->bufferSize & ~1u);
  Bg_ScheduleTilemapTransfer(config, layer);
}

void Bg_ScheduleTilemapTransfer(BgConfig *config, u8 layer) {
  if (layer >= BG_LAYER_MAX || !config->layers[layer].tilemapBuffer) return;
  // One bit per layer, so several requests before the next update cost one copy, which takes the
  // buffer as it is then.
  config->tilemapScheduled |= (u16)(1u << layer);
}

void Bg_FillTilemapRect(BgConfig *config, u8 layer, u16 value, u8 x, u8 y, u8 width, u8 height, u8 mode) {
  if (layer >= BG_LAYER_MAX) return;
  BgLayer *bg = &config->layers[layer];
  if (!bg->tilemapBuffer) return;
  u8 mapW, mapH;
  GetBgScreenTileDimensions(bg->screenSize, &mapW, &mapH);
  // The map is at most 128 tiles on a side, so the second test ends the loop before the u8 counter
  // can wrap, even when y + height is above 255.
  for (u8 row = y; row < y + height && row < mapH; row++) {
    for (u8 col = x; col < x + width && col < mapW; col++) {
      const u16 index = CalcTilemapIndexFromCoords(col, row, bg->screenSize);
      u16 v = value;
      // Affine entries have no palette field, so the mode is ignored for them.
      if (bg->kind != BG_KIND_AFFINE) {
        if (mode == BG_TILEMAP_FILL_KEEP_PALETTE) {
          if ((index + 1u) * 2 > bg->bufferSize) continue;
          // The tile value is joined to the old palette bits: 0x0012 over an entry of 0x3045 gives
          // 0x3012. The value's own top 4 bits should be clear, because this is an addition.
          v = (u16)(value + (ReadEntry(bg, index) & 0xF000));
        } else if (mode != BG_TILEMAP_FILL_VALUE) {
          // Any other mode is a palette number: 5 turns 0x0012 into 0x5012.
          v = (u16)(value + (mode % 16) * 4096);
        }
      }
      WriteEntry(bg, index, v);
    }
  }
}

void Bg_ChangeTilemapRectPalette(BgConfig *config, u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette) {
  if (layer >= BG_LAYER_MAX) return;
  BgLayer *bg = &config->layers[layer];
  if (!bg->tilemapBuffer || bg->kind == BG_KIND_AFFINE) return;
  u8 mapW, mapH;
  GetBgScreenTileDimensions(bg->screenSize, &mapW, &mapH);
  for (u8 row = y; row < y + height && row < mapH; row++) {
    for (u8 col = x; col < x + width && col < mapW; col++) {
      const u16 index = CalcTilemapIndexFromCoords(col, row, bg->screenSize);
      // ReadEntry has no check of its own, so an entry past the buffer is skipped before it is
      // read.
      if ((index + 1u) * 2 > bg->bufferSize) continue;
      // The low 12 bits, which hold tile number and flips, stay: palette 5 turns 0x3C12 into
      // 0x5C12.
      WriteEntry(bg, index, (u16)((palette << 12) | (ReadEntry(bg, index) & 0x0FFF)));
    }
  }
}

// The source is exactly the size of the rectangle, stored row by row.
void Bg_LoadToTilemapRect(BgConfig *config, u8 layer, const void *src, u8 x, u8 y, u8 width, u8 height) {
  Bg_CopyToTilemapRect(config, layer, x, y, width, height, src, 0, 0, width, height);
}

void Bg_CopyToTilemapRect(BgConfig *config, u8 layer, u8 destX, u8 destY, u8 width, u8 height, const void *src,
                          u8 srcX, u8 srcY, u8 srcWidth, u8 srcHeight) {
  CopyRect(config, layer, destX, destY, width, height, src, srcX, srcY, srcWidth, srcHeight, false);
}

// For a source arranged in screen blocks, as CalcTilemapIndexFromCoordsWidthHeight lays it out.
// Bg_CopyToTilemapRect takes plain rows.
void Bg_CopyRectToTilemapRect(BgConfig *config, u8 layer, u8 destX, u8 destY, u8 width, u8 height, const void *src,
                              u8 srcX, u8 srcY, u8 srcWidth, u8 srcHeight) {
  CopyRect(config, layer, destX, destY, width, height, src, srcX, srcY, srcWidth, srcHeight, true);
}

// Sizes are in tiles. An unknown index gives 0 by 0, which makes the rectangle functions do
// nothing.
void GetBgScreenTileDimensions(u32 screenSize, u8 *width, u8 *height) {
  static constexpr u8 kW[6] = {16, 32, 32, 64, 64, 128};
  static constexpr u8 kH[6] = {16, 32, 64, 32, 64, 128};
  *width = screenSize < 6 ? kW[screenSize] : 0;
  *height = screenSize < 6 ? kH[screenSize] : 0;
}

u16 CalcTilemapIndexFromCoords(u8 x, u8 y, u8 screenSize) {
  switch (screenSize) {
  case 0: return (u16)(y * 16 + x);
  case 1:
  case 2: return (u16)(y * 32 + x);
  // A map wider than 32 tiles is stored as blocks of 32 by 32, one after the other. At (40, 2) the
  // entry lies in the second block: 1024 + 2 * 32 + 8 = 1096.
  case 3: return (u16)(((x / 32) * 32 + y) * 32 + (x % 32));
  // Four blocks, left to right and then down. At (40, 33) it is block 3: 3072 + 32 + 8 = 3112.
  case 4: return (u16)(((x / 32) + (y / 32) * 2) * 1024 + (y % 32) * 32 + (x % 32));
  default: return 0;
  }
}

// Index into a source of up to 64 by 64 tiles, cut into blocks at column and row 32. Blocks at the
// right or bottom edge are stored without padding, so each has its own row length.
u16 CalcTilemapIndexFromCoordsWidthHeight(u8 x, u8 y, u8 width, u8 height) {
  const u32 stride = width < 32 ? width : 32;
  if (x < 32 && y < 32) return (u16)(y * stride + x);
  // The upper right block follows the upper left one. For 40 by 20 tiles, (35, 2) is 20 * 32 + 2 *
  // 8 + 3 = 659.
  if (y < 32) return (u16)((height < 32 ? height * 32 : 1024) + y * (width - 32) + (x % 32));
  // The two upper blocks together take width * 32 entries. For a width of 40, (3, 33) is 1280 + 32
  // + 3 = 1315.
  if (x < 32) return (u16)(width * 32 + (y % 32) * stride + x);
  return (u16)(width * 32 + (height - 32) * 32 + (y % 32) * (width - 32) + (x % 32));
}

// The start is given in tiles and turned into bytes: tile 10 of a 16-colour layer starts at byte
// 320.
void Bg_LoadTiles(BgConfig *config, u8 layer, const void *src, u32 size, u32 firstTile) {
  if (layer >= BG_LAYER_MAX) return;
  const u32 tileBytes = config->layers[layer].colorMode ? 64 : 32;
  Bg_LoadTilesToVRAM(config, layer, src, size, firstTile * tileBytes);
}

void Bg_LoadTilesToVRAM(BgConfig *config, u8 layer, const void *src, u32 size, u32 byteOffset) {
  if (layer >= BG_LAYER_MAX || !src) return;
  if (size != 0) {
    LoadChar(layer, src, byteOffset, size);
    return;
  }
  // A size of 0 means compressed tiles. They are unpacked into a temporary block first, and empty
  // data or a full heap loads nothing.
  const u32 unpacked = LzSize(src);
  if (unpacked == 0) return;
  void *tmp = Heap_AllocAtEnd(config->heapID, unpacked);
  if (!tmp) return;
  MI_UncompressLZ8(src, tmp);
  LoadChar(layer, tmp, byteOffset, unpacked);
  Heap_Free(tmp);
}

// Takes a heap because there is no configuration to get one from. Size and offset are in bytes
// here, while Bg_FillTilesRange counts in tiles.
void Bg_ClearTilesRange(u8 layer, u32 size, u32 byteOffset, u32 heapID) {
  if (layer >= BG_LAYER_MAX || size == 0) return;
  void *tmp = Heap_AllocAtEnd(heapID, size);
  if (!tmp) return;
  std::memset(tmp, 0, size);
  LoadChar(layer, tmp, byteOffset, size);
  Heap_Free(tmp);
}

void Bg_FillTilesRange(BgConfig *config, u8 layer, u32 value, u32 tileCount, u32 firstTile) {
  if (layer >= BG_LAYER_MAX) return;
  const u32 tileSize = config->layers[layer].tileSize;
  const u32 size = tileCount * tileSize;
  if (size == 0) return;
  u8 *tmp = (u8 *)Heap_AllocAtEnd(config->heapID, size);
  if (!tmp) return;
  // At 4 bits per pixel one byte holds two pixels, so colour 3 is doubled to 0x33. At 8 bits it is
  // used as it is.
  const u8 byte = tileSize == 32 ? (u8)(((value & 0xF) << 4) | (value & 0xF)) : (u8)value;
  std::memset(tmp, byte, size);
  LoadChar(layer, tmp, firstTile * tileSize, size);
  Heap_Free(tmp);
}

// Size and offset are in bytes. The layer serves to choose the screen, as the four layers of a
// screen share one palette memory.
void Bg_LoadPalette(u8 layer, const void *src, u16 size, u16 offset) {
  if (layer >= BG_LAYER_MAX || !src) return;
  Flush(src, size);
  if (layer < BG_LAYER_SUB_0)
    GX_LoadBGPltt(src, offset, size);
  else
    GXS_LoadBGPltt(src, offset, size);
}

// Writes entry 0 of the screen's palette, the backdrop colour shown where no layer covers the
// screen.
void Bg_MaskPalette(u8 layer, u16 color) { Bg_LoadPalette(layer, &color, sizeof(color), 0); }

void *Bg_GetCharPtr(u8 layer) {
  switch (layer) {
  case 0: return G2_GetBG0CharPtr();
  case 1: return G2_GetBG1CharPtr();
  case 2: return G2_GetBG2CharPtr();
  case 3: return G2_GetBG3CharPtr();
  case 4: return G2S_GetBG0CharPtr();
  case 5: return G2S_GetBG1CharPtr();
  case 6: return G2S_GetBG2CharPtr();
  case 7: return G2S_GetBG3CharPtr();
  default: return nullptr;
  }
}

// The stored offset changes now and the register at the next Bg_RunScheduledUpdates, so several
// steps in one frame add up to a single write.
void Bg_ScheduleScroll(BgConfig *config, u8 layer, u8 op, s32 value) {
  if (layer >= BG_LAYER_MAX) return;
  ApplyOffsetOp(&config->layers[layer], op, value);
  config->scrollScheduled |= (u16)(1u << layer);
}

// Shares the scroll bit with the scale and centre functions, because the update writes the whole
// transformation in one go. A layer in text form gets just its offsets.
void Bg_ScheduleAffineRotation(BgConfig *config, u8 layer, u8 op, u16 value) {
  if (layer >= BG_LAYER_MAX) return;
  ApplyRotationOp(&config->layers[layer], op, value);
  config->scrollScheduled |= (u16)(1u << layer);
}

void Bg_ScheduleAffineScale(BgConfig *config, u8 layer, u8 op, FX_fx32 value) {
  if (layer >= BG_LAYER_MAX) return;
  ApplyScaleOp(&config->layers[layer], op, value);
  config->scrollScheduled |= (u16)(1u << layer);
}

void Bg_ScheduleAffineRotationCenter(BgConfig *config, u8 layer, u8 op, s32 value) {
  if (layer >= BG_LAYER_MAX) return;
  ApplyCenterOp(&config->layers[layer], op, value);
  config->scrollScheduled |= (u16)(1u << layer);
}

// Applies what the schedule functions marked: first the scroll and matrix registers, then the
// tilemaps. The marks are cleared at the end, so an update is done once.
void Bg_RunScheduledUpdates(BgConfig *config) {
  for (u8 layer = 0; layer < BG_LAYER_MAX; layer++) {
    if (!(config->scrollScheduled & (1u << layer))) continue;
    const BgLayer *bg = &config->layers[layer];
    if (!IsAffineForm(layer, bg->kind)) {
      WriteOffsetReg(layer, bg->xOffset, bg->yOffset);
      continue;
    }
    MTX_Mtx22 mtx;
    CreateAffineTransformationMatrix(&mtx, bg->rotation, bg->xScale, bg->yScale, 2);
    WriteAffine(layer, &mtx, bg->centerX, bg->centerY, bg->xOffset, bg->yOffset);
  }
  for (u8 layer = 0; layer < BG_LAYER_MAX; layer++) {
    // A buffer freed since the request is skipped by CopyBufferToScreen.
    if (config->tilemapScheduled & (1u << layer)) CopyBufferToScreen(&config->layers[layer], layer);
  }
  config->scrollScheduled = 0;
  config->tilemapScheduled = 0;
}

// The position is in pixels of the map itself. The layer's scroll offset is not applied, so a
// caller with a screen position must add it.
BOOL Bg_DoesPixelAtXYMatchVal(BgConfig *config, u8 layer, u16 x, u16 y, const u16 *values) {
  if (layer >= BG_LAYER_MAX || !values) return FALSE;
  BgLayer *bg = &config->layers[layer];
  if (!bg->tilemapBuffer) return FALSE;
  const u16 index = CalcTilemapIndexFromCoords((u8)(x / 8), (u8)(y / 8), bg->screenSize);
  if ((index + 1u) * EntryBytes(bg) > bg->bufferSize) return FALSE;
  // Index of the pixel within its tile: x 20 and y 9 are in tile (2, 1) at pixel 1 * 8 + 4 = 12.
  const u32 p = (y % 8) * 8 + (x % 8);
  const u8 *base = (const u8 *)Bg_GetCharPtr(layer);
  if (!base) return FALSE;
  const u16 entry = ReadEntry(bg, index);
  // Bits 10 and 11 of the entry are the horizontal and vertical flip, in the order
  // ApplyFlipFlagsToTile expects.
  const u8 flags = (u8)((entry >> 10) & 3);
  if (bg->colorMode == 0) {
    u8 *block = (u8 *)Heap_AllocAtEnd(config->heapID, 64);
    if (!block) return FALSE;
    const u8 *tile = base + (entry & 0x3FF) * 32u;
    // Unpacks to one byte per pixel, with the left pixel in the low half: 0x21 becomes 1 and 2.
    for (int i = 0; i < 32; i++) block[2 * i] = tile[i] & 0xF, block[2 * i + 1] = tile[i] >> 4;
    ApplyFlipFlagsToTile(config->heapID, flags, block);
    const u8 pixel = block[p];
    Heap_Free(block);
    // With 16 colours the first value is a bit mask of the colours wanted: 0x0006 matches pixels
    // of colour 1 or 2.
    return (*values >> pixel) & 1 ? TRUE : FALSE;
  }
  u8 pixel;
  if (bg->kind == BG_KIND_AFFINE) {
    // Affine entries have no flip bits, so the pixel is read directly without a working copy.
    pixel = base[(entry & 0xFF) * 64u + p];
  } else {
    u8 *block = (u8 *)Heap_AllocAtEnd(config->heapID, 64);
    if (!block) return FALSE;
    std::memcpy(block, base + (entry & 0x3FF) * 64u, 64);
    ApplyFlipFlagsToTile(config->heapID, flags, block);
    pixel = block[p];
    Heap_Free(block);
  }
  // With 256 colours the values form a list that must end in 0xFFFF. The low byte of each is
  // compared, so 0x0105 matches colour 5.
  for (; *values != 0xFFFF; values++)
    if ((*values & 0xFF) == pixel) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
