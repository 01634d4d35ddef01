// The background system's record, its layers and the bookkeeping of each
// engine's background memory, layer visibility and priority.
#include "m1/bg_sys.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m1/heap.h"

namespace QZ_NS {

// Sets up the background layers of both screen engines and keeps account of the video memory they
// use. QJL_BGSysCreate has to run first, since the setup and memory calls find the record through
// one shared pointer and give up without it. QJL_BGSysCreateBG then writes a layer's control
// register, fills its record and books its screen area with the area manager of its engine, where
// character requests are booked too. Visibility masks and priority writes need no record, so they
// work before creation and after QJL_BGSysFree.
QZ_MACHDATA char bg_sys_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "bg_sys_sFileName", bg_sys_sFileName, "u8")

QZ_MACHBSS QJL_BGSys *bg_sys_sInstance;
// Visibility outlives the system: main and sub engine.
QZ_MACHBSS static u8 sVisibleA, sVisibleB;

// Headers count character bases in steps of 16384 bytes and screen bases in steps of 2048, while
// screen areas are booked in units of 32 bytes. Screen base 3 is thus byte 6144, which is unit
// 192.
enum : u32 { SCREEN_UNIT = 32, CHAR_BASE_BYTES = 16384, SCREEN_BASE_BYTES = 2048 };

// Memory and CharBytes follow the instance pointer without a test of their own, so a caller has to
// pass this check first.
static bool Valid(u8 layer) { return bg_sys_sInstance && layer < BGSYS_LAYERS; }
static QJL_AreaMan *Memory(u8 layer) { return bg_sys_sInstance->memory[layer < 4 ? 0 : 1]; }
// A layer not yet set up has a zeroed record; the fallback of 32 keeps the divisions by this size
// away from zero.
static u32 CharBytes(u8 layer) { return bg_sys_sInstance->layers[layer].bytesPerChar ? bg_sys_sInstance->layers[layer].bytesPerChar : 32; }
// Rounds up, so a partly used unit is booked whole: 33 bytes in units of 32 give 2, and 0 bytes
// give 0.
static u32 Units(u32 bytes, u32 unit) { return bytes / unit + (bytes % unit ? 1 : 0); }

void QJL_BGSysCreate(HeapID heap) {
  auto *sys = (QJL_BGSys *)QJL_HeapAllocate(heap, sizeof(QJL_BGSys), FALSE, bg_sys_sFileName, __LINE__);
  // The heap call is not asked to clear the block, and later code relies on zeros: a null buffer
  // tells QJL_BGSysReleaseBG that a layer holds nothing.
  std::memset(sys, 0, sizeof(*sys));
  sys->heapId = heap;
  sys->memory[0] = QJL_AreaManCreate(BGSYS_MEMORY_UNITS, heap);
  sys->memory[1] = QJL_AreaManCreate(BGSYS_MEMORY_UNITS, heap);
  // Published last, once the record and both area managers are in place.
  bg_sys_sInstance = sys;
}

void QJL_BGSysFree(void) {
  QJL_BGSys *sys = bg_sys_sInstance;
  if (!sys) return;
  // Layers go first, because releasing one reads the instance pointer and hands units back to its
  // area manager. Only afterwards may the managers, the record and the pointer go.
  for (u8 layer = 0; layer < BGSYS_LAYERS; layer++) QJL_BGSysReleaseBG(layer);
  QJL_AreaManFree(sys->memory[0]);
  QJL_AreaManFree(sys->memory[1]);
  QJL_HeapFree(sys);
  bg_sys_sInstance = nullptr;
}

QJL_BGSys *QJL_BGSysGet(void) { return bg_sys_sInstance; }

// The same size has a different register code in each form: 512x512 is 3 for a text layer but 2
// for an affine or extended one. A size the form does not list falls back to 0, the smallest.
u8 QJL_BGSysCalcScreenSizeMode(u8 size, u8 mode) {
  if (mode == BGMODE_TEXT) {
    switch (size) {
    case BGRES_256x512: return 2;
    case BGRES_512x256: return 1;
    case BGRES_512x512: return 3;
    default: return 0;
    }
  }
  if (mode == BGMODE_AFFINE || mode == BGMODE_EXTENDED) {
    switch (size) {
    case BGRES_256x256: return 1;
    case BGRES_512x512: return 2;
    case BGRES_1024x1024: return 3;
    default: return 0;
    }
  }
  return 0;
}

// Layers 0, 1, 4, 5 are always text layers; 2, 3, 6, 7 take the mode's form.
static void SetControl(u8 layer, u8 sizeField, const QJL_BGSysLayerHeader *h, u8 mode) {
  u32 c = h->colorMode, s = h->screenBase, ch = h->charBase, e = h->extPltt, a = h->areaOver;
  bool sub = layer >= 4;
  // The remainder picks the background within an engine, so layer 6 is BG2 of the sub engine.
  switch (layer % 4) {
  case 0: sub ? G2S_SetBG0Control(sizeField, c, s, ch, e) : G2_SetBG0Control(sizeField, c, s, ch, e); break;
  case 1: sub ? G2S_SetBG1Control(sizeField, c, s, ch, e) : G2_SetBG1Control(sizeField, c, s, ch, e); break;
  case 2:
    // The affine forms take the area-over setting, which says what shows outside the map, where
    // the text form takes a colour mode.
    if (mode == BGMODE_AFFINE) sub ? G2S_SetBG2ControlAffine(sizeField, a, s, ch) : G2_SetBG2ControlAffine(sizeField, a, s, ch);
    else if (mode == BGMODE_EXTENDED)
      sub ? G2S_SetBG2Control256x16Affine(sizeField, a, s, ch) : G2_SetBG2Control256x16Affine(sizeField, a, s, ch);
    else sub ? G2S_SetBG2ControlText(sizeField, c, s, ch) : G2_SetBG2ControlText(sizeField, c, s, ch);
    break;
  default:
    if (mode == BGMODE_AFFINE) sub ? G2S_SetBG3ControlAffine(sizeField, a, s, ch) : G2_SetBG3ControlAffine(sizeField, a, s, ch);
    else if (mode == BGMODE_EXTENDED)
      sub ? G2S_SetBG3Control256x16Affine(sizeField, a, s, ch) : G2_SetBG3Control256x16Affine(sizeField, a, s, ch);
    else sub ? G2S_SetBG3ControlText(sizeField, c, s, ch) : G2_SetBG3ControlText(sizeField, c, s, ch);
    break;
  }
}

// Layer 7 is reached through the default case, so the caller must have checked the range already.
static void SetMosaic(u8 layer, BOOL on) {
  switch (layer) {
  case 0: G2_BG0Mosaic(on); break;
  case 1: G2_BG1Mosaic(on); break;
  case 2: G2_BG2Mosaic(on); break;
  case 3: G2_BG3Mosaic(on); break;
  case 4: G2S_BG0Mosaic(on); break;
  case 5: G2S_BG1Mosaic(on); break;
  case 6: G2S_BG2Mosaic(on); break;
  default: G2S_BG3Mosaic(on); break;
  }
}

// Needs the system to exist. The header is only read during the call, and the screen buffer taken
// here belongs to the layer until QJL_BGSysReleaseBG or the next setup.
void QJL_BGSysCreateBG(u8 layer, const QJL_BGSysLayerHeader *header, u8 mode) {
  if (!Valid(layer)) return;
  QJL_BGSys *sys = bg_sys_sInstance;
  SetControl(layer, QJL_BGSysCalcScreenSizeMode(header->screenSize, mode), header, mode);
  QJL_BGSysSetBGPriority(layer, header->priority);
  SetMosaic(layer, header->mosaic != 0);
  // A layer set up again gives its old buffer back first (it stayed taken).
  QJL_BGSysReleaseBG(layer);
  QJL_BGSysLayer *l = &sys->layers[layer];
  l->rotation = 0;
  // 4096 is 1.0 in fixed point with 12 fraction bits, so a fresh layer is drawn unscaled.
  l->scaleX = l->scaleY = 4096;
  l->centerX = l->centerY = 0;
  if (header->bufferSize) {
    l->buffer = (u16 *)QJL_HeapAllocate(sys->heapId, header->bufferSize, FALSE, bg_sys_sFileName, __LINE__);
    std::memset(l->buffer, 0, header->bufferSize);
    l->bufferSize = header->bufferSize;
    l->bufferOffset = header->bufferOffset;
  } else {
    l->buffer = nullptr;
    l->bufferSize = 0;
    l->bufferOffset = 0;
  }
  l->screenSize = header->screenSize;
  l->mode = mode;
  l->colorMode = header->colorMode;
  // A 16-colour character takes 32 bytes (8x8 pixels at 4 bits) and a 256-colour one 64. Layers
  // outside text mode count as 256-colour whatever the header says.
  l->bytesPerChar = (mode != BGMODE_TEXT || header->colorMode != 0) ? 64 : 32;
  // Ops 0 and 3 set the X and Y scroll outright. The mode must already be stored, because
  // QJL_BGSysMoveBG uses it to choose between offset and affine registers.
  QJL_BGSysMoveBG(layer, 0, header->scrollX);
  QJL_BGSysMoveBG(layer, 3, header->scrollY);
  QJL_BGSysSetBGTransformIdentity(layer);
  sys->charBase[layer] = header->charBase * CHAR_BASE_BYTES;
  // Must not move above the release of the old buffer, which finds the units to give back from the
  // previous screen base.
  sys->screenBase[layer] = header->screenBase * SCREEN_BASE_BYTES;
  sys->charSize[layer] = header->charSize;
  // Books the units that QJL_BGSysReleaseBG later frees with the same offset 0 and the stored
  // buffer size.
  QJL_BGSysAllocScreen(layer, 0, header->bufferSize);
}

// Safe to repeat: the cleared buffer pointer makes a second call return early. The units are given
// back while the size and screen base still describe the booked area.
void QJL_BGSysReleaseBG(u8 layer) {
  if (!Valid(layer)) return;
  QJL_BGSysLayer *l = &bg_sys_sInstance->layers[layer];
  if (!l->buffer) return;
  QJL_BGSysFreeScreenMemory(layer, 0, l->bufferSize);
  QJL_HeapFree(l->buffer);
  l->buffer = nullptr;
}

u8 QJL_BGSysGetBGMode(u8 layer) { return Valid(layer) ? bg_sys_sInstance->layers[layer].mode : 0; }
u8 QJL_BGSysGetBGColorPaletteMode(u8 layer) { return Valid(layer) ? bg_sys_sInstance->layers[layer].colorMode : 0; }
u8 QJL_BGSysGetBGBytesPerTile(u8 layer) { return Valid(layer) ? bg_sys_sInstance->layers[layer].bytesPerChar : 0; }
// Hands out the buffer itself rather than a yes or no; the layer keeps ownership, so the pointer
// is stale after a release.
void *QJL_BGSysIsScrHeapExists(u8 layer) { return Valid(layer) ? bg_sys_sInstance->layers[layer].buffer : nullptr; }

void *QJL_BGSysGetBGCharAddress(u8 layer) {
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

// Returns a character number counted from the layer's character base, or BGSYS_NO_CHAR. With base
// 16384, size 32768 and 32-byte characters, the search covers units 512 to 1535; 100 bytes need 4
// units, and a hit at 600 returns 88. A search from the tail starts at the last unit of the range.
u32 QJL_BGSysAllocChar(u8 layer, u32 bytes, BOOL fromTail) {
  if (!Valid(layer)) return BGSYS_NO_CHAR;
  QJL_BGSys *sys = bg_sys_sInstance;
  u32 b = CharBytes(layer);
  u32 start = sys->charBase[layer] / b, range = sys->charSize[layer] / b, count = Units(bytes, b);
  // A layer with no character area has nothing to search, and the tail start would fall before the
  // range.
  if (range == 0) return BGSYS_NO_CHAR;
  u32 at = fromTail ? QJL_AreaManAllocTail(Memory(layer), start + range - 1, range, count)
                    : QJL_AreaManAllocHead(Memory(layer), start, range, count);
  return at == AREAMAN_NONE ? BGSYS_NO_CHAR : at - start;
}

// Takes a count of characters, while QJL_BGSysAllocChar and QJL_BGSysFreeCharMemory take bytes.
BOOL QJL_BGSysAllocCharAt(u8 layer, u32 firstChar, u32 count) {
  if (!Valid(layer)) return FALSE;
  return QJL_AreaManSetBits(Memory(layer), firstChar + bg_sys_sInstance->charBase[layer] / CharBytes(layer), count);
}

void QJL_BGSysFreeCharMemory(u8 layer, u32 firstChar, u32 bytes) {
  if (!Valid(layer)) return;
  u32 b = CharBytes(layer);
  QJL_AreaManDeAlloc(Memory(layer), (bg_sys_sInstance->charBase[layer] + firstChar * b) / b, Units(bytes, b));
}

BOOL QJL_BGSysAllocScreen(u8 layer, u32 offset, u32 bytes) {
  if (!Valid(layer)) return FALSE;
  return QJL_AreaManSetBits(Memory(layer), (offset + bg_sys_sInstance->screenBase[layer]) / SCREEN_UNIT,
                            Units(bytes, SCREEN_UNIT));
}

void QJL_BGSysFreeScreenMemory(u8 layer, u32 offset, u32 bytes) {
  if (!Valid(layer)) return;
  QJL_AreaManDeAlloc(Memory(layer), (offset + bg_sys_sInstance->screenBase[layer]) / SCREEN_UNIT,
                     Units(bytes, SCREEN_UNIT));
}

// Filled characters are booked in 32-byte units: two a 256-colour character.
static u32 FilledUnit(u8 layer, u32 firstChar) {
  return (bg_sys_sInstance->charBase[layer] + firstChar * CharBytes(layer)) / SCREEN_UNIT;
}
static u32 FilledCount(u8 layer, u32 count) { return CharBytes(layer) == 32 ? count : count * 2; }

void QJL_BGSysFillChar(u8 layer, u32 color, u32 count, u32 firstChar) {
  if (!Valid(layer)) return;
  QJL_BGSys *sys = bg_sys_sInstance;
  u32 b = CharBytes(layer);
  QJL_AreaManSetBits(Memory(layer), FilledUnit(layer, firstChar), FilledCount(layer, count));
  u32 bytes = count * b;
  if (!bytes) return;
  u8 *buffer = (u8 *)QJL_HeapAllocate((HeapID)(sys->heapId | HEAPID_TAIL), bytes, FALSE, bg_sys_sFileName, __LINE__);
  // A 16-colour character holds two pixels a byte, so the colour goes into both halves: 3 becomes
  // 0x33. In 256-colour mode the byte is the colour itself.
  u8 fill = sys->layers[layer].colorMode == 0 ? (u8)((color & 0xF) | ((color & 0xF) << 4)) : (u8)color;
  std::memset(buffer, fill, bytes);
  QJL_BGSysUploadChar(layer, buffer, firstChar * b, bytes);
  QJL_HeapFree(buffer);
}

void QJL_BGSysFreeFilledChar(u8 layer, u32 count, u32 firstChar) {
  if (!Valid(layer)) return;
  QJL_AreaManDeAlloc(Memory(layer), FilledUnit(layer, firstChar), FilledCount(layer, count));
}

// Turning on a layer already on, or off layers all off, changes nothing;
// otherwise the mask's bits flip.
static void Toggle(u8 *visible, u8 mask, u8 on, void (*write)(u32)) {
  // Only the value 1 means on; anything else takes the off path. With 0x05 visible, turning on
  // 0x02 passes the test and flips to 0x07.
  if (on == 1 ? (*visible & mask) != 0 : (*visible & mask) == 0) return;
  *visible = (u8)(*visible ^ mask);
  write(*visible);
}

// Turns a layer number into its engine's bit: layer 6 becomes mask 0x04 on the sub engine.
void QJL_BGSysSetBGEnabled(u8 layer, u8 on) {
  if (layer < 4) QJL_BGSysSetBGEnabledA((u8)(1u << layer), on);
  else if (layer < BGSYS_LAYERS) QJL_BGSysSetBGEnabledB((u8)(1u << (layer - 4)), on);
}
void QJL_BGSysSetBGEnabledA(u8 mask, u8 on) { Toggle(&sVisibleA, mask, on, GX_SetVisiblePlane); }
void QJL_BGSysSetBGEnabledB(u8 mask, u8 on) { Toggle(&sVisibleB, mask, on, GXS_SetVisiblePlane); }
// Replaces the whole mask, sprite plane included, and writes the register even when nothing
// changed.
void QJL_BGSysSetEnabledBGsA(u8 mask) {
  sVisibleA = mask;
  GX_SetVisiblePlane(mask);
}
void QJL_BGSysSetEnabledBGsB(u8 mask) {
  sVisibleB = mask;
  GXS_SetVisiblePlane(mask);
}
u8 QJL_BGSysGetEnabledBGsA(void) { return sVisibleA; }
u8 QJL_BGSysGetEnabledBGsB(void) { return sVisibleB; }
// Bit 0x10 is the sprite plane and the low four bits are the backgrounds. This call and the
// Disable calls after it change the kept mask alone and write no register.
void QJL_BGSysDisableBGsA(void) { sVisibleA &= 0x10; }
void QJL_BGSysDisableBGsB(void) { sVisibleB &= 0x10; }
void QJL_BGSysDisableOBJA(void) { sVisibleA &= 0x0F; }
void QJL_BGSysDisableOBJB(void) { sVisibleB &= 0x0F; }
void QJL_BGSysDisableAllA(void) { sVisibleA = 0; }
void QJL_BGSysDisableAllB(void) { sVisibleB = 0; }

void QJL_BGSysSetBGPriority(u8 layer, u8 priority) {
  switch (layer) {
  case 0: G2_SetBG0Priority(priority); break;
  case 1: G2_SetBG1Priority(priority); break;
  case 2: G2_SetBG2Priority(priority); break;
  case 3: G2_SetBG3Priority(priority); break;
  case 4: G2S_SetBG0Priority(priority); break;
  case 5: G2S_SetBG1Priority(priority); break;
  case 6: G2S_SetBG2Priority(priority); break;
  case 7: G2S_SetBG3Priority(priority); break;
  default: break;
  }
}

// Reads the priority back from the hardware register, not from the record. The mode only selects
// the matching accessor, and without a system the text form is used.
u8 QJL_BGSysGetBGPriority(u8 layer) {
  u8 mode = Valid(layer) ? bg_sys_sInstance->layers[layer].mode : (u8)BGMODE_TEXT;
  u16 control;
  switch (layer) {
  case 0: control = G2_GetBG0Control(); break;
  case 1: control = G2_GetBG1Control(); break;
  case 2: control = mode == BGMODE_TEXT ? G2_GetBG2ControlText() : mode == BGMODE_AFFINE ? G2_GetBG2ControlAffine() : G2_GetBG2Control256x16Affine(); break;
  case 3: control = mode == BGMODE_TEXT ? G2_GetBG3ControlText() : mode == BGMODE_AFFINE ? G2_GetBG3ControlAffine() : G2_GetBG3Control256x16Affine(); break;
  case 4: control = G2S_GetBG0Control(); break;
  case 5: control = G2S_GetBG1Control(); break;
  case 6: control = mode == BGMODE_TEXT ? G2S_GetBG2ControlText() : mode == BGMODE_AFFINE ? G2S_GetBG2ControlAffine() : G2S_GetBG2Control256x16Affine(); break;
  case 7: control = mode == BGMODE_TEXT ? G2S_GetBG3ControlText() : mode == BGMODE_AFFINE ? G2S_GetBG3ControlAffine() : G2S_GetBG3Control256x16Affine(); break;
  default: return 0;
  }
  // The priority sits in the lowest two bits of the control register in every form, giving 0 to 3.
  return (u8)(control & 3);
}

// The 3D picture is shown through BG0 of the main engine, so its priority is that of layer 0.
void QJL_BGSysSet3DBGPriority(u8 priority) {
  QJL_BGSysSetBGEnabledA(1, 1);
  QJL_BGSysSetBGPriority(0, priority);
}

} // namespace QZ_NS
