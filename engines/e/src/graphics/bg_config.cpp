// Background layers of both screens. Templates come from the ROM, so a layer
// id past 7 or a size code past 5 is refused with a line; every write into a
// tilemap buffer stays inside the buffer the heap gave.
#include "e/bg_config.h"

#include <cstdio>
#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "mi/mi_compress.h"
#include "mi/mi_memory.h"
#include "os/os_init.h"

#include "e/heap.h"
#include "e/math_util.h"
#include "e/qjx_gfx.h"

namespace QZ_NS {

namespace {

// Keeps the state of the eight background layers in a BgConfig and carries it to the display
// registers and screen memory. Set-up from a template writes the control register, allocates the
// tilemap buffer if one is asked for, and commits the scroll position. Later changes either reach
// the hardware at once or alter the stored state and set the layer's bit in one of two masks.
// DoScheduledBgGpuUpdates turns the marked layers into register writes and buffer uploads, then
// clears both masks. A layer has to be set up before its mode, tile size and buffer can be relied
// on.
constexpr FX_fx32 kScaleOne = 4096;

enum : u32 {
  CTRL_SIZE_SHIFT = 14,
  CTRL_BIT13_SHIFT = 13,
  CTRL_SCREEN_BASE_SHIFT = 8,
  CTRL_COLOR_SHIFT = 7,
  CTRL_MOSAIC = 0x40,
  CTRL_CHAR_BASE_SHIFT = 2,
  ANGLE_IN_DEGREES = 2,
};

u32 RegBase(u8 bgId) { return bgId < BG_ID_SUB_0 ? 0u : (u32)GX_REG_SUB; }
// Ids 4-7 are the second screen's layers 0-3, so the low two bits give the hardware number: 6
// gives 2.
u32 Hw(u8 bgId) { return bgId & 3u; }
// The control registers are 16 bits wide and adjacent: layer 5 is the second screen's BG0CNT plus
// 2.
u32 ControlReg(u8 bgId) { return RegBase(bgId) + GX_REG_BG0CNT + 2 * Hw(bgId); }
// On both screens only hardware layers 2 and 3 have a matrix and a reference point.
bool AffineCapable(u8 bgId) { return Hw(bgId) >= 2; }

// Callers must return on false. The register helpers mask the id, so id 9 would quietly reach
// layer 5's registers, and as an index it would run past the layer array.
bool LayerOk(u8 bgId, const char *what) {
  if (bgId < BG_ID_COUNT) return true;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": %s: layer %u is past the eight layers, refused\n", what, bgId);
  return false;
}

// Only a text layer in colour mode 0 has 32-byte tiles; in the other modes a tile is 64 bytes
// whatever the colour mode says.
u8 TileSizeFor(u8 mode, u8 colorMode) { return mode != BG_MODE_TEXT || colorMode != 0 ? 64 : 32; }

// The control word through the setter of the layer's hardware number and
// mode; priority and mosaic stay as they are.
void WriteControl(u8 bgId, u8 mode, u32 size, u32 color, u32 screenBase, u32 charBase, u32 bit13) {
  // Size 1, screen base 2 and character base 3 give 0x4000 | 0x200 | 0xC = 0x420C. The values are
  // not masked here, so callers must keep each one inside its field.
  u32 value = (size << CTRL_SIZE_SHIFT) | (screenBase << CTRL_SCREEN_BASE_SHIFT) | (charBase << CTRL_CHAR_BASE_SHIFT);
  // Bits 7 and 13 depend on the layer. Layers 0 and 1 take both, layers 2 and 3 take bit 13 in the
  // affine and 256x16 modes, and in other modes they take the colour bit alone.
  if (!AffineCapable(bgId))
    value |= (color << CTRL_COLOR_SHIFT) | (bit13 << CTRL_BIT13_SHIFT);
  else if (mode == BG_MODE_AFFINE || mode == BG_MODE_256X16)
    value |= bit13 << CTRL_BIT13_SHIFT;
  else
    value |= color << CTRL_COLOR_SHIFT;
  G2i_SetBGControl(ControlReg(bgId), value);
}

void WriteOffsetReg(u8 bgId, s32 x, s32 y) {
  // One 32-bit write sets both 9-bit offsets, horizontal in the low half and vertical in the high
  // half. The mask wraps negative values, so x = -8 is written as 0x1F8.
  GXi_Reg32(RegBase(bgId) + GX_REG_BG0OFS + 4 * Hw(bgId)) = ((u32)x & 0x1FF) | (((u32)y & 0x1FF) << 16);
}

void WriteAffine(u8 bgId, const MTX_Mtx22 *matrix, s32 centerX, s32 centerY, s32 x, s32 y) {
  const u32 reg = RegBase(bgId) + (Hw(bgId) == 2 ? GX_REG_BG2PA : GX_REG_BG3PA);
  G2x_SetBGyAffine_(&GXi_Reg32(reg), matrix, centerX, centerY, x, y);
}

void ApplyPosOp(BgLayer *bg, u32 op, s32 value) {
  switch (op) {
  case BG_POS_SET_X: bg->hOffset = value; break;
  case BG_POS_ADD_X: bg->hOffset += value; break;
  case BG_POS_SUB_X: bg->hOffset -= value; break;
  case BG_POS_SET_Y: bg->vOffset = value; break;
  case BG_POS_ADD_Y: bg->vOffset += value; break;
  case BG_POS_SUB_Y: bg->vOffset -= value; break;
  default: break;
  }
}

void ApplyScaleOp(BgLayer *bg, u32 op, FX_fx32 value) {
  switch (op) {
  case BG_SCALE_SET_X: bg->xScale = value; break;
  case BG_SCALE_ADD_X: bg->xScale += value; break;
  case BG_SCALE_SUB_X: bg->xScale -= value; break;
  case BG_SCALE_SET_Y: bg->yScale = value; break;
  case BG_SCALE_ADD_Y: bg->yScale += value; break;
  case BG_SCALE_SUB_Y: bg->yScale -= value; break;
  default: break;
  }
}

// The source needs at least 4 readable bytes. The upper 24 bits of the header are the unpacked
// size: 0x00080010 gives 2048.
u32 LzSize(const void *src) {
  u32 header;
  std::memcpy(&header, src, 4);
  return header >> 8;
}

void CopyBufferToScreen(const BgLayer *bg, u8 bgId) {
  // tilemapOffset counts 16-bit entries while the loader wants bytes, so 1024 becomes 2048. A
  // layer without a buffer is passed over, so a transfer scheduled for it does nothing.
  if (bg->tilemapBuffer) LoadBgVramScr(bgId, bg->tilemapBuffer, 2 * bg->tilemapOffset, bg->bufferSize);
}

// The fill works in 16-bit units, so an odd size is rounded down and the last byte keeps its
// value. On an affine layer, with one-byte entries, each value covers two cells. The caller checks
// that there is a buffer.
void FillBuffer(BgLayer *bg, u16 value) { MI_CpuFill16(bg->tilemapBuffer, value, bg->bufferSize & ~1u); }

} // namespace

BgConfig *BgConfig_Alloc(u32 heapId) {
  BgConfig *bgConfig = static_cast<BgConfig *>(Heap_Alloc(heapId, sizeof(BgConfig)));
  if (!bgConfig) return nullptr;
  // Clearing leaves null buffers, tile size 0 and empty schedule masks, which the other functions
  // read as nothing to do.
  std::memset(bgConfig, 0, sizeof *bgConfig);
  bgConfig->heapId = heapId;
  return bgConfig;
}

u32 BgConfig_GetHeapId(BgConfig *bgConfig) { return bgConfig->heapId; }

void SetBothScreensModesAndDisable(const GraphicsModes *modes) {
  GX_SetGraphicsMode(modes->dispMode, modes->mainBgMode, modes->bg0As3d);
  GXS_SetGraphicsMode(modes->subBgMode);
  GX_SetBGScrOffset(0);
  GX_SetBGCharOffset(0);
  QjxGfx_DisableEngineAPlanes();
  QjxGfx_DisableEngineBPlanes();
}

// A screen value other than 0 means the second screen. Unlike the call for both screens, this
// leaves the main screen's screen and character base offsets as they are.
void SetScreenModeAndDisable(const GraphicsModes *modes, u32 screen) {
  if (screen == 0) {
    GX_SetGraphicsMode(modes->dispMode, modes->mainBgMode, modes->bg0As3d);
    QjxGfx_DisableEngineAPlanes();
  } else {
    GXS_SetGraphicsMode(modes->subBgMode);
    QjxGfx_DisableEngineBPlanes();
  }
}

// Templates number the sizes differently from the 2-bit hardware field, and text and affine layers
// differ again. Code 3, 64 by 32 tiles, is 1 for text; code 4, 64 by 64, is 3 for text but 2 for
// the other modes. Sizes a mode lacks, such as code 5 in text, fall back to 0.
u8 TranslateQJXBgModePairToGXScreenSize(u8 screenSize, u8 mode) {
  static constexpr u8 kText[BG_SCREEN_SIZE_CODES] = {0, 0, 2, 1, 3, 0};
  static constexpr u8 kAffine[BG_SCREEN_SIZE_CODES] = {0, 1, 0, 0, 2, 3};
  if (screenSize >= BG_SCREEN_SIZE_CODES || mode > BG_MODE_256X16) return 0;
  return mode == BG_MODE_TEXT ? kText[screenSize] : kAffine[screenSize];
}

void InitBgFromTemplateEx(BgConfig *bgConfig, u8 bgId, const BgTemplate *tmpl, u8 mode, u8 show) {
  if (!LayerOk(bgId, "layer set-up")) return;
  if (tmpl->screenSize >= BG_SCREEN_SIZE_CODES) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": layer %u: screen size code %u is past 5, refused\n", bgId,
                 tmpl->screenSize);
    return;
  }
  const u32 size = TranslateQJXBgModePairToGXScreenSize(tmpl->screenSize, mode);
  ToggleBgLayer(bgId, show);
  // The masks hold template values inside their fields, 5 bits of screen base and 4 of character
  // base, so that a large one can't spill into its neighbours. Bit 13 carries areaOver in the
  // affine modes and bgExtPltt on layers 0 and 1.
  if (AffineCapable(bgId) && (mode == BG_MODE_AFFINE || mode == BG_MODE_256X16))
    WriteControl(bgId, mode, size, 0, tmpl->screenBase & 31u, tmpl->charBase & 15u, tmpl->areaOver & 1u);
  else
    WriteControl(bgId, BG_MODE_TEXT, size, tmpl->colorMode & 1u, tmpl->screenBase & 31u, tmpl->charBase & 15u,
                 AffineCapable(bgId) ? 0u : tmpl->bgExtPltt & 1u);
  SetBgPriority(bgId, tmpl->priority);
  // The control writer leaves mosaic and priority alone, so both are set by separate writes after
  // it.
  G2i_Set16(ControlReg(bgId), CTRL_MOSAIC, tmpl->mosaic ? (u32)CTRL_MOSAIC : 0u);

  BgLayer *bg = &bgConfig->layers[bgId];
  bg->rotation = 0;
  // 4096 is 1.0 in fixed point with 12 fraction bits, so a new layer starts unscaled.
  bg->xScale = bg->yScale = kScaleOne;
  bg->centerX = bg->centerY = 0;
  // An earlier buffer isn't freed here: a layer that is set up again needs FreeBgTilemapBuffer
  // first.
  bg->tilemapBuffer = nullptr;
  bg->bufferSize = 0;
  bg->tilemapOffset = 0;
  if (tmpl->bufferSize != 0) {
    void *buffer = Heap_Alloc(bgConfig->heapId, tmpl->bufferSize);
    // By now the control word is written and the layer toggled. The layer stays without a buffer,
    // and its size, mode and scroll fields keep their former values.
    if (!buffer) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": layer %u: no tilemap buffer of %u bytes in heap %u, set-up stopped\n",
                   bgId, (unsigned)tmpl->bufferSize, (unsigned)bgConfig->heapId);
      return;
    }
    std::memset(buffer, 0, tmpl->bufferSize);
    bg->tilemapBuffer = buffer;
    bg->bufferSize = tmpl->bufferSize;
    bg->tilemapOffset = tmpl->tilemapOffset;
  }
  bg->screenSize = tmpl->screenSize;
  bg->mode = mode;
  bg->colorMode = tmpl->colorMode;
  bg->tileSize = TileSizeFor(mode, tmpl->colorMode);
  // The commit picks the offset register or the matrix by bg->mode, so the mode must be stored
  // before these calls.
  BgSetPosTextAndCommit(bgConfig, bgId, BG_POS_SET_X, tmpl->x);
  BgSetPosTextAndCommit(bgConfig, bgId, BG_POS_SET_Y, tmpl->y);
}

void InitBgFromTemplate(BgConfig *bgConfig, u8 bgId, const BgTemplate *tmpl, u8 mode) {
  InitBgFromTemplateEx(bgConfig, bgId, tmpl, mode, 1);
}

void FreeBgTilemapBuffer(BgConfig *bgConfig, u8 bgId) {
  if (!LayerOk(bgId, "tilemap free")) return;
  BgLayer *bg = &bgConfig->layers[bgId];
  if (!bg->tilemapBuffer) return;
  Heap_Free(bg->tilemapBuffer);
  // With the pointer null, a second free does nothing and later loads, fills and transfers skip
  // the layer. bufferSize keeps its old value, so test the pointer to learn whether a buffer
  // exists.
  bg->tilemapBuffer = nullptr;
}

// A rewrite of a 256x16 layer's word keeps its character base: the field
// read from bits 3-5 and written back into bits 2-5 would halve it.
void SetBgControlParam(BgConfig *bgConfig, u8 bgId, u32 attr, u8 value) {
  if (!LayerOk(bgId, "layer control")) return;
  BgLayer *bg = &bgConfig->layers[bgId];
  // Starting from the current register word keeps the fields that attr doesn't name.
  u16 word = GXi_Reg16(ControlReg(bgId));
  u32 size = word >> CTRL_SIZE_SHIFT;
  if (attr == BG_CONTROL_COLOR_MODE) {
    bg->colorMode = value;
    bg->tileSize = TileSizeFor(bg->mode, bg->colorMode);
  } else if (attr == BG_CONTROL_MODE) {
    bg->mode = value;
    bg->tileSize = TileSizeFor(bg->mode, bg->colorMode);
    // Size codes differ between modes, so a mode change translates the stored code again: code 1,
    // 32 by 32, is 0 in text and 1 in affine.
    size = TranslateQJXBgModePairToGXScreenSize(bg->screenSize, value);
  }
  const bool ext = AffineCapable(bgId) && bg->mode == BG_MODE_256X16;
  u32 screenBase = (word >> CTRL_SCREEN_BASE_SHIFT) & 31u;
  u32 charBase = (word >> CTRL_CHAR_BASE_SHIFT) & 15u;
  if (attr == BG_CONTROL_SCREEN_BASE) screenBase = value & 31u;
  // A 256x16 layer takes three bits of base and the others four, so a value of 9 becomes 1 on the
  // former and stays 9 on the latter.
  if (attr == BG_CONTROL_CHAR_BASE) charBase = value & (ext ? 7u : 15u);
  const u32 bit13 = (word >> CTRL_BIT13_SHIFT) & 1u;
  if (AffineCapable(bgId) && (bg->mode == BG_MODE_AFFINE || ext))
    WriteControl(bgId, bg->mode, size, 0, screenBase, charBase, bit13);
  else
    WriteControl(bgId, BG_MODE_TEXT, size, bg->colorMode & 1u, screenBase, charBase,
                 AffineCapable(bgId) ? 0u : bit13);
}

void SetBgPriority(u8 bgId, u8 priority) {
  if (!LayerOk(bgId, "layer priority")) return;
  // Priority sits in bits 0-1 of the control word, and 0 is the frontmost.
  G2i_Set16(ControlReg(bgId), 3, priority);
}

u8 GetBgPriority(BgConfig *, u8 bgId) {
  if (!LayerOk(bgId, "layer priority")) return 0;
  return GXi_Reg16(ControlReg(bgId)) & 3;
}

void ToggleBgLayer(u8 bgId, u8 show) {
  if (!LayerOk(bgId, "layer toggle")) return;
  // Planes are one bit each by hardware number: layer 6 gives 1 << 2 = 4 on the second screen.
  const u8 plane = (u8)(1u << Hw(bgId));
  if (bgId < BG_ID_SUB_0)
    QjxGfx_EngineATogglePlanes(plane, show);
  else
    QjxGfx_EngineBTogglePlanes(plane, show);
}

void BgSetPosTextAndCommit(BgConfig *bgConfig, u8 bgId, u32 op, s32 value) {
  if (!LayerOk(bgId, "layer scroll")) return;
  BgLayer *bg = &bgConfig->layers[bgId];
  ApplyPosOp(bg, op, value);
  if (!AffineCapable(bgId) || bg->mode == BG_MODE_TEXT) {
    WriteOffsetReg(bgId, bg->hOffset, bg->vOffset);
    return;
  }
  // An affine layer gets an unrotated, unscaled matrix here, whatever rotation and scale are
  // stored. To scroll while keeping those, use ScheduleSetBgPosText, whose update builds the
  // matrix from the stored values.
  MTX_Mtx22 identity;
  MTX22_2DAffine(&identity, 0, kScaleOne, kScaleOne, ANGLE_IN_DEGREES);
  WriteAffine(bgId, &identity, 0, 0, bg->hOffset, bg->vOffset);
}

void ScheduleSetBgPosText(BgConfig *bgConfig, u8 bgId, u32 op, s32 value) {
  if (!LayerOk(bgId, "layer scroll")) return;
  ApplyPosOp(&bgConfig->layers[bgId], op, value);
  // Scroll and scale share this mask, so several changes before the next update end in one write
  // of the final values.
  bgConfig->scrollScheduled |= (u16)(1u << bgId);
}

void ScheduleSetBgAffineScale(BgConfig *bgConfig, u8 bgId, u32 op, FX_fx32 value) {
  if (!LayerOk(bgId, "layer scale")) return;
  ApplyScaleOp(&bgConfig->layers[bgId], op, value);
  // The scale shows only on layers 2 and 3 outside text mode. For the others the update writes the
  // offsets alone.
  bgConfig->scrollScheduled |= (u16)(1u << bgId);
}

void SetBgAffine(BgConfig *bgConfig, u8 bgId, const MTX_Mtx22 *matrix, s32 centerX, s32 centerY) {
  if (bgId >= BG_ID_COUNT || !AffineCapable(bgId)) return;
  const BgLayer *bg = &bgConfig->layers[bgId];
  // The matrix goes to the registers but isn't stored, so the next scroll commit or scheduled
  // update of this layer replaces it.
  WriteAffine(bgId, matrix, centerX, centerY, bg->hOffset, bg->vOffset);
}

void Bg_SetTextDimAndAffineParams(BgConfig *bgConfig, u8 bgId, u32 op, s32 value, const MTX_Mtx22 *matrix,
                                  s32 centerX, s32 centerY) {
  if (!LayerOk(bgId, "layer scroll")) return;
  ApplyPosOp(&bgConfig->layers[bgId], op, value);
  // On layers 0 and 1 this call returns without a write, so the new offset is only stored until a
  // later commit or scheduled update.
  SetBgAffine(bgConfig, bgId, matrix, centerX, centerY);
}

s32 Bg_GetXpos(BgConfig *bgConfig, u8 bgId) { return bgId < BG_ID_COUNT ? bgConfig->layers[bgId].hOffset : 0; }
s32 GetBgHOffset(BgConfig *bgConfig, u8 bgId) { return Bg_GetXpos(bgConfig, bgId); }
s32 Bg_GetYpos(BgConfig *bgConfig, u8 bgId) { return bgId < BG_ID_COUNT ? bgConfig->layers[bgId].vOffset : 0; }
u8 GetBgColorMode(BgConfig *bgConfig, u8 bgId) { return bgId < BG_ID_COUNT ? bgConfig->layers[bgId].colorMode : 0; }

void *GetBgTilemapBuffer(BgConfig *bgConfig, u8 bgId) {
  return bgId < BG_ID_COUNT ? bgConfig->layers[bgId].tilemapBuffer : nullptr;
}

void CopyOrUncompressTilemapData(const void *src, void *dst, u32 size) {
  // Size 0 selects unpacking, and dst must then hold the full size given in the header.
  // BG_LoadScreenTilemapData checks that before it calls.
  if (size == 0) {
    MI_UncompressLZ8(src, dst);
    return;
  }
  // ORing the addresses and the size tests all three for a multiple of 4 at once. A size of 6 has
  // bit 1 set and takes the 16-bit copy.
  if ((((uintptr_t)src | (uintptr_t)dst | size) & 3) == 0)
    MIi_CpuCopy32(src, dst, size);
  else
    MIi_CpuCopy16(src, dst, size);
}

// Data larger than the buffer is refused: its callers read it from files.
void BG_LoadScreenTilemapData(BgConfig *bgConfig, u8 bgId, const void *src, u32 size) {
  if (!LayerOk(bgId, "tilemap load") || !src) return;
  BgLayer *bg = &bgConfig->layers[bgId];
  if (!bg->tilemapBuffer) return;
  const u32 need = size ? size : LzSize(src);
  if (need > bg->bufferSize) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": %u bytes don't fit layer %u's tilemap of %u, refused\n",
                 (unsigned)need, bgId, (unsigned)bg->bufferSize);
    return;
  }
  // The size goes on as given rather than as need, because 0 is what selects unpacking. Only the
  // buffer changes; the screen follows after a commit or a scheduled transfer.
  CopyOrUncompressTilemapData(src, bg->tilemapBuffer, size);
}

void BgCommitTilemapBufferToVram(BgConfig *bgConfig, u8 bgId) {
  if (!LayerOk(bgId, "tilemap commit")) return;
  const BgLayer *bg = &bgConfig->layers[bgId];
  // A null buffer is turned away by the callee's source check. A buffer that exists has a size
  // above 0, so its contents are never taken for packed data.
  BgCopyOrUncompressTilemapBufferRangeToVram(bgConfig, bgId, bg->tilemapBuffer, bg->bufferSize, bg->tilemapOffset);
}

void LoadBgVramScr(u8 bgId, const void *src, u32 byteOffset, u32 size) {
  DC_FlushRange(src, size);
  switch (bgId) {
  case 0: GX_LoadBG0Scr(src, byteOffset, size); break;
  case 1: GX_LoadBG1Scr(src, byteOffset, size); break;
  case 2: GX_LoadBG2Scr(src, byteOffset, size); break;
  case 3: GX_LoadBG3Scr(src, byteOffset, size); break;
  case 4: GXS_LoadBG0Scr(src, byteOffset, size); break;
  case 5: GXS_LoadBG1Scr(src, byteOffset, size); break;
  case 6: GXS_LoadBG2Scr(src, byteOffset, size); break;
  case 7: GXS_LoadBG3Scr(src, byteOffset, size); break;
  default: break;
  }
}

void BgCopyOrUncompressTilemapBufferRangeToVram(BgConfig *bgConfig, u8 bgId, const void *src, u32 size, u32 offset) {
  if (!LayerOk(bgId, "tilemap copy") || !src) return;
  BgLayer *bg = &bgConfig->layers[bgId];
  if (size != 0) {
    // offset counts 16-bit entries but size counts bytes: offset 32, one row of a 32-wide map,
    // becomes byte 64.
    LoadBgVramScr(bgId, src, 2 * offset, size);
    return;
  }
  const u32 unpacked = LzSize(src);
  if (bg->tilemapBuffer) {
    if (unpacked > bg->bufferSize) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": %u bytes don't fit layer %u's tilemap of %u, refused\n",
                   (unsigned)unpacked, bgId, (unsigned)bg->bufferSize);
      return;
    }
    // The unpacked map replaces the layer's buffer contents, and then the whole buffer goes up at
    // the layer's own tilemapOffset. The offset argument counts only for raw data and for layers
    // without a buffer.
    MI_UncompressLZ8(src, bg->tilemapBuffer);
    CopyBufferToScreen(bg, bgId);
    return;
  }
  if (unpacked == 0) return;
  void *block = Heap_AllocAtEnd(bgConfig->heapId, unpacked);
  if (!block) return;
  MI_UncompressLZ8(src, block);
  LoadBgVramScr(bgId, block, 2 * offset, unpacked);
  Heap_Free(block);
}

void ScheduleBgTilemapBufferTransfer(BgConfig *bgConfig, u8 bgId) {
  if (!LayerOk(bgId, "tilemap transfer")) return;
  bgConfig->bufferTransferScheduled |= (u16)(1u << bgId);
}

void BgClearTilemapBufferAndCommit(BgConfig *bgConfig, u8 bgId) { BgFillTilemapBufferAndCommit(bgConfig, bgId, 0); }

void BgFillTilemapBufferAndCommit(BgConfig *bgConfig, u8 bgId, u16 value) {
  if (!LayerOk(bgId, "tilemap fill")) return;
  BgLayer *bg = &bgConfig->layers[bgId];
  if (!bg->tilemapBuffer) return;
  FillBuffer(bg, value);
  BgCommitTilemapBufferToVram(bgConfig, bgId);
}

void BgFillTilemapBufferAndSchedule(BgConfig *bgConfig, u8 bgId, u16 value) {
  if (!LayerOk(bgId, "tilemap fill")) return;
  BgLayer *bg = &bgConfig->layers[bgId];
  if (!bg->tilemapBuffer) return;
  FillBuffer(bg, value);
  ScheduleBgTilemapBufferTransfer(bgConfig, bgId);
}

void DoScheduledBgGpuUpdates(BgConfig *bgConfig) {
  for (u8 bgId = 0; bgId < BG_ID_COUNT; bgId++) {
    if (!(bgConfig->scrollScheduled & (1u << bgId))) continue;
    const BgLayer *bg = &bgConfig->layers[bgId];
    if (!AffineCapable(bgId) || bg->mode == BG_MODE_TEXT) {
      WriteOffsetReg(bgId, bg->hOffset, bg->vOffset);
      continue;
    }
    MTX_Mtx22 matrix;
    // Rotation, scale and centre come from the stored layer state, so this also replaces a matrix
    // set directly through SetBgAffine.
    MTX22_2DAffine(&matrix, bg->rotation, bg->xScale, bg->yScale, ANGLE_IN_DEGREES);
    WriteAffine(bgId, &matrix, bg->centerX, bg->centerY, bg->hOffset, bg->vOffset);
  }
  // The buffer is read now and not when the transfer was scheduled, so edits made in between go up
  // as well. A buffer freed in the meantime is skipped.
  for (u8 bgId = 0; bgId < BG_ID_COUNT; bgId++)
    if (bgConfig->bufferTransferScheduled & (1u << bgId)) CopyBufferToScreen(&bgConfig->layers[bgId], bgId);
  bgConfig->scrollScheduled = 0;
  bgConfig->bufferTransferScheduled = 0;
}

} // namespace QZ_NS
