// Software sprites drawn as textured quads from their pools, and the
// palette blink task.
#include "f/software_sprite.h"

#include <cstring>

#include "fx/fx_trig.h"
#include "g2d/g2d_render.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/g3d_pipeline.h"
#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

// Clearing the whole struct also clears inUse and visible, so a reset slot is free for
// SoftwareSprite_Load and is passed over when drawing. Load does not write color, so a new sprite
// shows the white left here.
static void ResetSprite(SoftwareSprite *s) {
  std::memset(s, 0, sizeof *s);
  s->color = 0x7FFF;
  s->alpha = 31;
}

// A key of 0 is what marks a slot as free; SoftwareSprite_LoadChars searches for it.
static void ResetChars(SoftwareSpriteChars *c) {
  c->vramKey = 0;
  QVS_G2dInitImageProxy(&c->imageProxy);
}

static void ResetPalette(SoftwareSpritePalette *p) {
  p->vramKey = 0;
  QVS_G2dInitImagePaletteProxy(&p->paletteProxy);
}

SoftwareSpriteManager *SoftwareSpriteManager_New(const SoftwareSpriteManagerTemplate *tmpl) {
  if (!tmpl) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Negative capacities count as 0, so a template asking for -3 sprites gives a manager whose
  // sprite loads fail.
  const s32 ns = tmpl->maxSprites > 0 ? tmpl->maxSprites : 0, nc = tmpl->maxChars > 0 ? tmpl->maxChars : 0,
            np = tmpl->maxPalettes > 0 ? tmpl->maxPalettes : 0;
  SoftwareSpriteManager *m = (SoftwareSpriteManager *)Heap_Alloc(tmpl->heapID, sizeof *m);
  if (!m) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // An empty pool still asks for one element, so a null pointer below means a failed allocation
  // and not a capacity of 0.
  m->sprites = (SoftwareSprite *)Heap_Alloc(tmpl->heapID, (u32)(sizeof(SoftwareSprite) * (ns ? ns : 1)));
  m->chars = (SoftwareSpriteChars *)Heap_Alloc(tmpl->heapID, (u32)(sizeof(SoftwareSpriteChars) * (nc ? nc : 1)));
  m->palettes =
      (SoftwareSpritePalette *)Heap_Alloc(tmpl->heapID, (u32)(sizeof(SoftwareSpritePalette) * (np ? np : 1)));
  // The three pools stand or fall together: if one is missing, those that were made are freed and
  // the caller gets null.
  if (!m->sprites || !m->chars || !m->palettes) {
    ErrorHandling_AssertFail();
    if (m->sprites) Heap_Free(m->sprites);
    if (m->chars) Heap_Free(m->chars);
    if (m->palettes) Heap_Free(m->palettes);
    Heap_Free(m);
    return nullptr;
  }
  m->maxSprites = ns;
  m->maxChars = nc;
  m->maxPalettes = np;
  for (s32 i = 0; i < ns; i++) ResetSprite(&m->sprites[i]);
  for (s32 i = 0; i < nc; i++) ResetChars(&m->chars[i]);
  for (s32 i = 0; i < np; i++) ResetPalette(&m->palettes[i]);
  return m;
}

// Frees heap memory only. The VRAM keys live in the pools, so FreeAllChars and FreeAllPalettes
// have to run before this, while the keys can still be read.
void SoftwareSpriteManager_Free(SoftwareSpriteManager *m) {
  if (!m || !m->sprites || !m->chars || !m->palettes) {
    ErrorHandling_AssertFail();
    if (!m) return;
  }
  if (m->sprites) Heap_Free(m->sprites);
  if (m->chars) Heap_Free(m->chars);
  if (m->palettes) Heap_Free(m->palettes);
  Heap_Free(m);
}

// The last transform set is the first to reach the vertices: the quad moves its centre to the
// origin, is scaled, rotated, then moved into place. With x 10, width 32, centerX 16, scaleX 8192
// (2.0) and no rotation, the left edge goes 0, -16, -32, -6 and the right edge 32, 16, 32, 58, so
// the centre stays at 26.
static void DrawSprite(const SoftwareSprite *s) {
  G3_PushMtx();
  G3_MaterialColorDiffAmb(s->color, 0x7FFF, TRUE);
  G3_MaterialColorSpecEmi(0x4210, 0, FALSE);
  const G2dImageAttr *a = s->imageAttr;
  const u32 fmt = a ? a->fmt : 0;
  G3_TexImageParam(fmt, 1, a ? a->sizeS : 0, a ? a->sizeT : 0, 0, 0, a ? a->plttUse : 0, s->charAddr);
  // A palette slot is 16 colours of 2 bytes, so slot 3 starts 96 bytes past plttAddr.
  G3_TexPlttBase(s->plttAddr + 32 * s->plttSlot, fmt);
  G3_PolygonAttr(0, 0, 3, 0, s->alpha, 0);
  // Flipping swaps the texture coordinates and leaves the quad alone: a flipped sprite 32 wide
  // runs from 32 to 0 across the same area.
  const s32 s0 = s->flipH ? s->width : 0, s1 = s->flipH ? 0 : s->width;
  const s32 t0 = s->flipV ? s->height : 0, t1 = s->flipV ? 0 : s->height;
  // Whole numbers become fixed point here, where 4096 is 1.0. The priority serves as the depth.
  G3_Translate((s->x + s->centerX) * 4096, (s->y + s->centerY) * 4096, s->priority * 4096);
  G3_RotZ(FX_SinIdx(s->rotation), FX_CosIdx(s->rotation));
  G3_Scale(s->scaleX, s->scaleY, 4096);
  G3_Translate(-s->centerX * 4096, -s->centerY * 4096, 0);
  QVS_G2dDrawSpriteFast(0, 0, 0, s->width, s->height, s0, t0, s1, t1);
  G3_PopMtx(1);
}

void SoftwareSpriteManager_DrawVisible(SoftwareSpriteManager *m) {
  if (!m || !m->sprites) return;
  G3_PushMtx();
  // Visibility alone decides: a visible slot not in use is drawn too.
  for (s32 i = 0; i < m->maxSprites; i++)
    if (m->sprites[i].visible) DrawSprite(&m->sprites[i]);
  G3_PopMtx(1);
}

// Takes the first free slot, reserves texture VRAM and uploads the image. The slot is written only
// once the VRAM is reserved, so a failure before that leaves it free.
SoftwareSpriteChars *SoftwareSprite_LoadChars(const SoftwareSpriteCharsTemplate *tmpl) {
  if (!tmpl || !tmpl->manager || !tmpl->charData) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  SoftwareSpriteManager *m = tmpl->manager;
  SoftwareSpriteChars *c = nullptr;
  for (s32 i = 0; i < m->maxChars && !c; i++)
    if (m->chars[i].vramKey == 0) c = &m->chars[i];
  // The upload below is the 2D mapping one, so other mapping types are refused before VRAM is
  // reserved.
  if (!c || tmpl->charData->mappingType != 0) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  const u32 key = QVS_GfdAllocTexVram(tmpl->charData->szByte, FALSE, 0);
  if (key == 0) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  c->vramKey = key;
  QVS_G2dLoadImage2DMapping(tmpl->charData, QVS_GfdGetTexKeyAddr(key), G2D_VRAM_TYPE_3DMAIN, &c->imageProxy);
  return c;
}

// Sprites made from this slot keep its VRAM address and a pointer to its attributes, so stop
// drawing them before freeing it.
void SoftwareSprite_FreeChars(SoftwareSpriteChars *c) {
  if (!c) return;
  if (c->vramKey) QVS_GfdFreeTexVram(c->vramKey);
  ResetChars(c);
}

void SoftwareSpriteManager_FreeAllChars(SoftwareSpriteManager *m) {
  for (s32 i = 0; i < m->maxChars; i++)
    if (m->chars[i].vramKey) SoftwareSprite_FreeChars(&m->chars[i]);
}

SoftwareSpritePalette *SoftwareSprite_LoadPalette(const SoftwareSpritePaletteTemplate *tmpl) {
  if (!tmpl || !tmpl->manager || !tmpl->paletteData) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  SoftwareSpriteManager *m = tmpl->manager;
  SoftwareSpritePalette *p = nullptr;
  for (s32 i = 0; i < m->maxPalettes && !p; i++)
    if (m->palettes[i].vramKey == 0) p = &m->palettes[i];
  if (!p) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Each palette takes 32 bytes, so numPalettes 2 reserves 64.
  const u32 key = QVS_GfdAllocPlttVram(tmpl->numPalettes * 32, FALSE, 0);
  if (key == 0) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  p->vramKey = key;
  G2dPaletteData *data = tmpl->paletteData;
  const u32 size = data->szByte;
  // The key's size, so a short file doesn't load past its block.
  const u32 keySize = QVS_GfdGetPlttKeySize(key);
  // The loader takes its length from the data, so szByte is lowered for the call: a 512-byte file
  // with a 32-byte key uploads 32 bytes. The old size is put back afterwards, leaving the caller's
  // data as it was.
  data->szByte = keySize < size ? keySize : size;
  QVS_G2dLoadPalette(data, QVS_GfdGetPlttKeyAddr(key), G2D_VRAM_TYPE_3DMAIN, &p->paletteProxy);
  data->szByte = size;
  return p;
}

void SoftwareSprite_FreePalette(SoftwareSpritePalette *p) {
  if (!p) return;
  if (p->vramKey) QVS_GfdFreePlttVram(p->vramKey);
  ResetPalette(p);
}

void SoftwareSpriteManager_FreeAllPalettes(SoftwareSpriteManager *m) {
  for (s32 i = 0; i < m->maxPalettes; i++)
    if (m->palettes[i].vramKey) SoftwareSprite_FreePalette(&m->palettes[i]);
}

// Chars and palette must be loaded first, since the size and both VRAM addresses are read from
// their proxies once, here. A later reload into another address is not followed.
SoftwareSprite *SoftwareSprite_Load(const SoftwareSpriteTemplate *tmpl) {
  if (!tmpl || !tmpl->manager || !tmpl->chars || !tmpl->palette) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  SoftwareSpriteManager *m = tmpl->manager;
  SoftwareSprite *s = nullptr;
  for (s32 i = 0; i < m->maxSprites && !s; i++)
    if (!m->sprites[i].inUse) s = &m->sprites[i];
  if (!s) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  const G2dImageAttr &a = tmpl->chars->imageProxy.attr;
  // The attributes hold size codes, not texels: a sizeS of 2 gives 8 << 2 = 32, and so a centerX
  // of 16.
  const s16 w = (s16)(8 << a.sizeS), h = (s16)(8 << a.sizeT);
  s->x = tmpl->x;
  s->y = tmpl->y;
  s->centerX = (s16)(w / 2);
  s->centerY = (s16)(h / 2);
  s->scaleX = s->scaleY = 4096;
  s->width = w;
  s->height = h;
  s->priority = tmpl->priority;
  s->alpha = (u8)tmpl->alpha;
  // This points into the chars slot and is no copy, so the slot has to outlive the sprite.
  s->imageAttr = &tmpl->chars->imageProxy.attr;
  s->charAddr = QVS_G2dGetImageLocation(&tmpl->chars->imageProxy, G2D_VRAM_TYPE_3DMAIN);
  s->plttAddr = QVS_G2dGetImagePaletteLocation(&tmpl->palette->paletteProxy, G2D_VRAM_TYPE_3DMAIN);
  s->plttSlot = tmpl->plttSlot;
  s->flipH = s->flipV = 0;
  s->rotation = tmpl->rotation;
  s->inUse = 1;
  s->visible = 1;
  return s;
}

// This is how a sprite is given back: its slot becomes free at once, while its chars and palette
// stay loaded for other sprites.
void SoftwareSprite_Reset(SoftwareSprite *s) {
  if (s) ResetSprite(s);
}

void SoftwareSprite_SetVisible(SoftwareSprite *s, u32 visible) {
  if (!s) {
    ErrorHandling_AssertFail();
    return;
  }
  s->visible = visible;
}

void SoftwareSprite_SetPosition(SoftwareSprite *s, s16 x, s16 y) {
  s->x = x;
  s->y = y;
}
SoftwareSpritePosition SoftwareSprite_GetPosition(const SoftwareSprite *s) { return {s->x, s->y}; }
// The centre is the pivot for scaling and rotation, measured from the top left corner. Changing it
// does not move a sprite that is neither scaled nor rotated.
void SoftwareSprite_SetCenter(SoftwareSprite *s, s16 x, s16 y) {
  s->centerX = x;
  s->centerY = y;
}
void SoftwareSprite_SetScalingFactors(SoftwareSprite *s, s32 x, s32 y) {
  s->scaleX = x;
  s->scaleY = y;
}
// The size sets the texture coordinates as well as the quad, so a smaller size crops the image
// instead of shrinking it. The centre is not recomputed.
void SoftwareSprite_SetDimensions(SoftwareSprite *s, s16 width, s16 height) {
  s->width = width;
  s->height = height;
}
SoftwareSpritePosition SoftwareSprite_GetDimensions(const SoftwareSprite *s) { return {s->width, s->height}; }
void SoftwareSprite_SetPriority(SoftwareSprite *s, s32 priority) { s->priority = priority; }
s32 SoftwareSprite_GetPriority(const SoftwareSprite *s) { return s->priority; }
void SoftwareSprite_SetAlpha(SoftwareSprite *s, u8 alpha) { s->alpha = alpha; }
void SoftwareSprite_SetDiffuse(SoftwareSprite *s, u16 color) { s->color = color; }
// The pointer is kept, so the attributes must outlive their use by the sprite. DrawSprite accepts
// null and uses zeros.
void SoftwareSprite_SetAttributes(SoftwareSprite *s, const G2dImageAttr *attr) { s->imageAttr = attr; }
void SoftwareSprite_SetVRAMAddress_Chars(SoftwareSprite *s, u32 addr) { s->charAddr = addr; }
void SoftwareSprite_SetVRAMAddress_Palette(SoftwareSprite *s, u32 addr) { s->plttAddr = addr; }
void SoftwareSprite_SetPaletteSlot(SoftwareSprite *s, u16 slot) { s->plttSlot = slot; }
void SoftwareSprite_SetFlip(SoftwareSprite *s, u32 axis, u32 flip) {
  if (axis == 0) s->flipH = flip;
  else s->flipV = flip;
}
// A full turn is 65536 steps, so 0x4000 is a quarter turn.
void SoftwareSprite_SetRotation(SoftwareSprite *s, u16 angle) { s->rotation = angle; }

// ---------------------------------------------------------------- the palette blink

namespace {

enum : u8 { BLINK_RESTART = 0, BLINK_RUN = 1, BLINK_PAUSED = 2, BLINK_RESTORE = 3 };
// Of each 32 counted ticks, 24 show the saved colours and 8 the flash.
enum : u8 { BLINK_CYCLE = 32, BLINK_FLASH_AT = 24 };

} // namespace

// The buffer offset counts colours and the hardware offset below counts bytes: palette 3 starts at
// 48 here and at 96 there. Both lengths are in bytes.
static void LoadIntoBuffer(PaletteData *data, u32 screen, u32 index, const u16 *colours) {
  PaletteData_LoadBuffer(data, colours, screen == 0 ? PLTTBUF_MAIN_BG : PLTTBUF_SUB_BG, 16 * index, 32);
}

static void LoadIntoHardware(PaletteData *, u32 screen, u32 index, const u16 *colours) {
  Bg_LoadPalette(screen == 0 ? 0 : 4, colours, 32, (u16)(32 * index));
}

static void Task_PaletteBlink(SysTask *task, void *param) {
  PaletteBlink *b = (PaletteBlink *)param;
  switch (b->state) {
  case BLINK_RESTART:
    b->counter = 0;
    b->state = BLINK_RUN;
    break;
  case BLINK_RUN: {
    // The palette is loaded only on the two ticks where it changes; the others just count.
    bool changed = false;
    if (b->counter == 0) {
      for (u32 i = 11; i <= 14; i++) b->working[i] = b->saved[i];
      changed = true;
    } else if (b->counter == BLINK_FLASH_AT) {
      // Colours 11 to 14 all take the saved colour 15; the rest of the palette keeps its saved
      // values.
      for (u32 i = 11; i <= 14; i++) b->working[i] = b->saved[15];
      changed = true;
    }
    if (changed) b->load(b->paletteData, b->screen, b->index, b->working);
    b->counter = (u8)((b->counter + 1) % BLINK_CYCLE);
    break;
  }
  case BLINK_PAUSED: break;
  case BLINK_RESTORE:
    b->load(b->paletteData, b->screen, b->index, b->saved);
    // The blink is the task's own parameter, so b must not be touched after this call.
    SysTask_FinishAndFreeParam(task);
    break;
  default: break;
  }
}

PaletteBlink *PaletteBlink_Start(PaletteData *paletteData, u32 screen, u32 index, u32 heapID) {
  SysTask *task = SysTask_StartAndAllocateParam(Task_PaletteBlink, sizeof(PaletteBlink), 0, heapID);
  if (!task) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  PaletteBlink *b = (PaletteBlink *)SysTask_GetParam(task);
  b->task = task;
  b->paletteData = paletteData;
  b->screen = screen;
  // Only 16 palettes exist per screen, so index 17 wraps to 1.
  b->index = index & 15;
  const u16 *src = nullptr;
  if (paletteData) {
    b->load = LoadIntoBuffer;
    const u32 slot = screen == 0 ? PLTTBUF_MAIN_BG : PLTTBUF_SUB_BG;
    // The unfaded colours are saved, so a fade in progress does not end up in what gets restored.
    const u16 *unfaded = PaletteData_GetUnfadedBuffer(paletteData, slot);
    // A palette past the buffer blinks nothing.
    if (unfaded && (16 * b->index + 16) * 2 <= paletteData->buffers[slot].size) src = unfaded + 16 * b->index;
    else ErrorHandling_AssertFail();
  } else {
    b->load = LoadIntoHardware;
    src = (const u16 *)(screen == 0 ? GetHardwareMainBgPaletteAddress() : GetHardwareSubBgPaletteAddress()) +
          16 * b->index;
  }
  if (src) {
    std::memcpy(b->saved, src, sizeof b->saved);
    std::memcpy(b->working, src, sizeof b->working);
  }
  b->state = BLINK_RUN;
  b->counter = 0;
  return b;
}

// Commands are not state values: 1 pauses (state 2) and 2 restores (state 3). Command 0 begins the
// cycle anew, so a pause is not resumed where it stopped. After command 2 the pointer lasts only
// until the task next runs.
void PaletteBlink_SetState(PaletteBlink *b, u32 command) {
  if (!b) return;
  switch (command) {
  case 0: b->state = BLINK_RESTART; break;
  case 1: b->state = BLINK_PAUSED; break;
  case 2: b->state = BLINK_RESTORE; break;
  default: break;
  }
}

// Ends at once without restoring, so the palette keeps the colours last loaded. Use command 2 of
// PaletteBlink_SetState to get the saved ones back.
void PaletteBlink_End(PaletteBlink *b) {
  if (b) SysTask_FinishAndFreeParam(b->task);
}

} // namespace QZ_NS
