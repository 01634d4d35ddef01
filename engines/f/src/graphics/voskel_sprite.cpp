// The creature sprite manager: four creature pictures in one 256 x 256
// texture and one palette buffer, their attributes, frame animations and
// fades, and the quads, shadows and uploads of every frame.
#include "f/voskel_sprite.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_render.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/palette.h"
#include "f/services.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Setters here mostly change fields of a sprite and raise reload flags; the costly work waits for
// the next draw. VoskelSpriteManager_DrawSprites first reads flagged pictures and palettes from
// their archives into main memory buffers, steps the fades, and then draws each visible slot.
// VoskelSpriteManager_UpdateCharAndPltt sends changed buffers to video memory and fills the image
// proxy from which drawing takes its texture format and size. A draw sets both dirty marks anew,
// so the upload has to run between two draws, or an earlier change is never sent.
enum : u32 {
  CHAR_BYTES = 32768,
  TEX_ROW_BYTES = 128,
  PIC_ROW_BYTES = 80,
  PIC_ROWS = 80,
  // Half a picture row: one 80-pixel frame at two pixels to a byte.
  FRAME_BYTES = 40,
  PALETTE_COLOURS = 16,
  // Room for the four sprite palettes of 32 bytes each. The shadow palettes start at number 4, so
  // they are uploaded only after VoskelSpriteManager_SetPlttBaseAddrAndSize sets a larger size.
  DEFAULT_PLTT_SIZE = 128,

  FLAG_ACTIVE = 1u << 0,
  FLAG_POLYGON_SHIFT = 1,
  FLAG_POLYGON_MASK = 0x3Fu << 1,
  FLAG_CHAR_RELOAD = 1u << 7,
  FLAG_PLTT_RELOAD = 1u << 8,
};

// Where each field of the render bits lies.
enum : u32 {
  // Diffuse and ambient are 15 bits each, with red in the lowest five, then green, then blue.
  RB_DIFFUSE = 0,
  RB_AMBIENT = 15,
  RB_HIDE = 32,
  RB_PARTIAL = 33,
  RB_ALPHA = 34,
  RB_FLIP_H = 41,
  RB_FLIP_V = 42,
  RB_SKIP = 43,
  RB_FADE = 44,
  // Four bits wide, so the fields reach bit 48 and the word has to be 64 bits.
  RB_MOSAIC = 45,
};

// Measured in texture pixels; right and bottom lie one past the last pixel, as the partial draw
// works them out as left + width and top + height.
struct TexRect {
  s32 left, top, right, bottom;
};

} // namespace

// For each slot and frame, and for each shadow size (row 0 unused), the
// rectangle in the texture.
QZ_MACHDATA static TexRect sVrenSpriteTextureCoords[VOSKEL_SPRITE_SLOTS][2];
QZ_ASSET(QZ_GAME_CODE, "voskel_sprite_sVrenSpriteTextureCoords", sVrenSpriteTextureCoords, "s32*4")
QZ_MACHDATA static TexRect sShadowTextureCoords[4];
QZ_ASSET(QZ_GAME_CODE, "voskel_sprite_sShadowTextureCoords", sShadowTextureCoords, "s32*4")

static u32 Bits(u64 v, u32 lo, u32 width) { return (u32)((v >> lo) & ((1ull << width) - 1)); }
static void SetBits(u64 *v, u32 lo, u32 width, u32 value) {
  // The value is masked as well as the old bits, so one that is too large cannot spill into the
  // next field: 33 written to a five-bit field leaves 1.
  const u64 mask = ((1ull << width) - 1) << lo;
  *v = (*v & ~mask) | (((u64)value << lo) & mask);
}

// ---------------------------------------------------------------- the manager

static void *ReadMember(u32 archive, u32 member, u32 heapID) {
  return VARC_AllocAndReadWholeMemberByIndexPair(archive, member, heapID);
}

// The picture of a member, unpacked: null (with a line) when it isn't one.
static G2dCharacterData *UnpackPicture(void *file, u32 archive, u32 member) {
  G2dCharacterData *chars = nullptr;
  // The size is checked here because the unscramblers and the copy loops walk a whole picture
  // without looking at its length. The file stays the caller's to free, also when the result is
  // null, and only after the data has been copied.
  if (!file || !QVS_G2dGetUnpackedCharacterData(file, &chars) || !chars->pRawData ||
      chars->szByte < VOSKEL_PICTURE_BYTES) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": archive %u member %u is no creature picture\n", archive, member);
    return nullptr;
  }
  return chars;
}

// The palette counterpart of UnpackPicture, with the same rule for freeing the file. At least 16
// two-byte colours must be there, since LoadPalette copies that many.
static G2dPaletteData *UnpackPalette(void *file, u32 archive, u32 member) {
  G2dPaletteData *pltt = nullptr;
  if (!file || !QVS_G2dGetUnpackedPaletteData(file, &pltt) || !pltt->pRawData ||
      pltt->szByte < PALETTE_COLOURS * 2) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": archive %u member %u is no creature palette\n", archive, member);
    return nullptr;
  }
  return pltt;
}

VoskelSpriteManager *VoskelSpriteManager_New(u32 heapID) {
  VoskelSpriteManager *m = (VoskelSpriteManager *)Heap_Alloc(heapID, sizeof *m);
  if (!m) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Zeroing comes before the buffers are allocated, so that VoskelSpriteManager_Free can tell
  // which of them exist if one allocation fails.
  std::memset(m, 0, sizeof *m);
  m->heapID = heapID;
  m->charBase = 0;
  m->charSize = CHAR_BYTES;
  m->plttBase = 0;
  m->plttSize = DEFAULT_PLTT_SIZE;
  const u32 plttBytes = (u32)VOSKEL_SPRITE_PALETTES * PALETTE_COLOURS * 2;
  m->charBuffer = (u8 *)Heap_Alloc(heapID, CHAR_BYTES);
  m->plttShown = (u16 *)Heap_Alloc(heapID, plttBytes);
  m->plttUnfaded = (u16 *)Heap_Alloc(heapID, plttBytes);
  if (!m->charBuffer || !m->plttShown || !m->plttUnfaded) {
    ErrorHandling_AssertFail();
    VoskelSpriteManager_Free(m);
    return nullptr;
  }
  std::memset(m->charBuffer, 0, CHAR_BYTES);
  std::memset(m->plttShown, 0, plttBytes);
  std::memset(m->plttUnfaded, 0, plttBytes);
  QVS_G2dInitImageProxy(&m->imageProxy);
  QVS_G2dInitImagePaletteProxy(&m->paletteProxy);
  QVS_G2dSetupSoftwareSpriteCamera();
  m->keepMatrix = 0;
  void *file = ReadMember(VOSKEL_SHADOW_ARCHIVE, VOSKEL_SHADOW_PICTURE, heapID);
  // A missing shadow picture is no failure: the manager is still returned, with a zeroed texture.
  if (G2dCharacterData *shadow = UnpackPicture(file, VOSKEL_SHADOW_ARCHIVE, VOSKEL_SHADOW_PICTURE)) {
    m->charData.pixelFmt = shadow->pixelFmt;
    m->charData.mappingType = shadow->mappingType;
    m->charData.characterFmt = shadow->characterFmt;
    u8 *pic = (u8 *)shadow->pRawData;
    VoskelSprite_DecryptKov(pic);
    // The whole texture takes the first byte of the shadow picture, which is 0 by now because
    // VoskelSprite_DecryptKov turns word 0 into 0.
    std::memset(m->charBuffer, pic[0], CHAR_BYTES);
    // Only the left 80 x 80 pixels of the shadow picture are kept. They go to x 160, y 160 of the
    // texture, the corner that CopyPicture leaves free.
    for (u32 j = 0; j < PIC_ROWS; j++)
      std::memcpy(m->charBuffer + (160 + j) * TEX_ROW_BYTES + 80, pic + j * PIC_ROW_BYTES, FRAME_BYTES);
  }
  if (file) Heap_Free(file);
  // Both marks start set, so an upload made before the first draw sends the shadow picture and the
  // cleared palettes.
  m->charDirty = 1;
  m->plttDirty = 1;
  return m;
}

// Takes null and a half-built manager. The sprites live inside the manager, so every VoskelSprite
// pointer handed out from it dies here.
void VoskelSpriteManager_Free(VoskelSpriteManager *manager) {
  if (!manager) return;
  if (manager->charBuffer) Heap_Free(manager->charBuffer);
  if (manager->plttShown) Heap_Free(manager->plttShown);
  if (manager->plttUnfaded) Heap_Free(manager->plttUnfaded);
  Heap_Free(manager);
}

// Fills one given slot and loads nothing yet: the picture and palette are read at the next draw,
// and a picture that can't be read shows up only then, as a sprite gone inactive. A slot in use is
// refused, not replaced.
VoskelSprite *VoskelSpriteManager_CreateSpriteAtIndex(VoskelSpriteManager *manager, const VoskelSpriteTemplate *tmpl,
                                                      s32 x, s32 y, s32 z, s32 polygonID, s32 index,
                                                      const VoskelSpriteAnimFrame *frames,
                                                      VoskelSpriteCallback callback) {
  if (!manager || !tmpl || index < 0 || index >= (s32)VOSKEL_SPRITE_SLOTS ||
      (manager->sprites[index].flags & FLAG_ACTIVE)) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  VoskelSprite *s = &manager->sprites[index];
  std::memset(s, 0, sizeof *s);
  // Only the low six bits of the polygon ID are kept, so 64 becomes 0.
  s->flags = FLAG_ACTIVE | FLAG_CHAR_RELOAD | FLAG_PLTT_RELOAD | (((u32)polygonID & 0x3F) << FLAG_POLYGON_SHIFT);
  s->tmpl = *tmpl;
  s->savedTemplate = *tmpl;
  s->x = (s16)x;
  s->y = (s16)y;
  s->z = z;
  // Scale counts in 256ths: 256 draws the 80-pixel frame at 80, 128 at 40.
  s->scaleX = s->scaleY = 256;
  SetBits(&s->renderBits, RB_ALPHA, 5, 31);
  SetBits(&s->renderBits, RB_DIFFUSE, 15, 0x7FFF);
  SetBits(&s->renderBits, RB_AMBIENT, 15, 16 | 16 << 5 | 16 << 10);
  s->callback = callback;
  s->shadow.x = (s16)x;
  s->shadow.y = (s16)y;
  // The shadow follows the sprite in x and y and scales with it. Its palette and size are still 0,
  // and DrawSprite draws no shadow until both are set.
  s->shadow.bits = (1 << 2) | (1 << 3) | (1 << 4);
  // The copy takes the full length of s->frames, so the caller's table must be that long even when
  // its -1 entry comes early.
  if (frames) std::memcpy(s->frames, frames, sizeof s->frames);
  return s;
}

VoskelSprite *VoskelSpriteManager_CreateSprite(VoskelSpriteManager *manager, const VoskelSpriteTemplate *tmpl, s32 x,
                                               s32 y, s32 z, s32 polygonID, const VoskelSpriteAnimFrame *frames,
                                               VoskelSpriteCallback callback) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // The lowest free slot wins. The slot also fixes the sprite's texture area, its palette and its
  // place in the drawing order.
  for (s32 i = 0; i < (s32)VOSKEL_SPRITE_SLOTS; i++)
    if (!(manager->sprites[i].flags & FLAG_ACTIVE))
      return VoskelSpriteManager_CreateSpriteAtIndex(manager, tmpl, x, y, z, polygonID, i, frames, callback);
  ErrorHandling_AssertFail();
  return nullptr;
}

void VoskelSpriteManager_DeleteAll(VoskelSpriteManager *manager) {
  // Deleting only clears the active flag. A slot owns no memory of its own, so nothing has to be
  // freed.
  for (VoskelSprite &s : manager->sprites) VoskelSprite_Delete(&s);
}

// ---------------------------------------------------------------- pictures into the texture

static u8 SwapNybbles(u8 b) { return (u8)((b << 4) | (b >> 4)); }

// Writes one unscrambled picture, two 80 x 80 frames side by side, into the texture area of its
// slot, applying flips or mosaic on the way. The source stays unchanged, so a changed flip or
// mosaic needs the picture read again.
static void CopyPicture(VoskelSpriteManager *m, u32 slot, const u8 *pic, const VoskelSprite *s) {
  const bool flipH = Bits(s->renderBits, RB_FLIP_H, 1), flipV = Bits(s->renderBits, RB_FLIP_V, 1);
  const u32 mosaic = Bits(s->renderBits, RB_MOSAIC, 4);
  for (u32 j = 0; j < PIC_ROWS; j++)
    for (u32 k = 0; k < PIC_ROW_BYTES; k++) {
      // Slots 0 to 2 are stacked at rows 0, 80 and 160, each 160 pixels wide. Slot 3 fits in the
      // column to their right with its frames one above the other: k = 0 gives byte column 80 in
      // row 0, and k = 40 gives 40 + 40 = 80 again, in row 80.
      u32 top = 80 * slot, left = 0;
      if (slot == 3) {
        top = k < FRAME_BYTES ? 0 : 80;
        left = k < FRAME_BYTES ? 80 : 40;
      }
      u8 *dest = m->charBuffer + (top + j) * TEX_ROW_BYTES + left + k;
      // Each frame is mirrored within itself, so the two don't change places: byte 0 comes from 39
      // and byte 40 from 79. The two pixels inside a byte must be swapped too, hence SwapNybbles.
      const u32 mirrored = k < FRAME_BYTES ? 39 - k : 119 - k;
      if (flipH && flipV) *dest = SwapNybbles(pic[(79 - j) * PIC_ROW_BYTES + mirrored]);
      else if (flipH) *dest = SwapNybbles(pic[j * PIC_ROW_BYTES + mirrored]);
      else if (flipV) *dest = pic[(79 - j) * PIC_ROW_BYTES + k];
      else if (mosaic != 0) {
        // Mosaic applies only when neither flip is set. With mosaic 2 a block is 4 rows by 2
        // bytes, or 4 x 4 pixels: its first byte repeats the low pixel, 5 becoming 0x55, and the
        // rest copy the byte to the left or above. That works because the loops run down and to
        // the right, so those bytes are already written.
        if (j % (2 * mosaic) != 0) *dest = *(dest - TEX_ROW_BYTES);
        else if (k % mosaic != 0) *dest = *(dest - 1);
        else *dest = (u8)((pic[j * PIC_ROW_BYTES + k] & 0xF) * 0x11);
      } else *dest = pic[j * PIC_ROW_BYTES + k];
    }
}

static void BufferVoskelSpriteCharData(VoskelSpriteManager *m) {
  bool any = false;
  for (u32 i = 0; i < VOSKEL_SPRITE_SLOTS; i++) {
    VoskelSprite *s = &m->sprites[i];
    if (!(s->flags & FLAG_ACTIVE) || !(s->flags & FLAG_CHAR_RELOAD)) continue;
    // Cleared before the read, so a picture that fails is not tried again on each draw.
    s->flags &= ~FLAG_CHAR_RELOAD;
    void *file = ReadMember(s->tmpl.archive, s->tmpl.character, m->heapID);
    G2dCharacterData *chars = UnpackPicture(file, s->tmpl.archive, s->tmpl.character);
    if (!chars) {
      // Nothing to show: the sprite goes.
      if (file) Heap_Free(file);
      // The creator's pointer stays valid, but VoskelSprite_IsActive now answers false and the
      // slot can be given to a new sprite.
      s->flags &= ~FLAG_ACTIVE;
      continue;
    }
    // One format serves the whole texture, so the last picture loaded decides it for all slots.
    m->charData.pixelFmt = chars->pixelFmt;
    m->charData.mappingType = chars->mappingType;
    m->charData.characterFmt = chars->characterFmt;
    u8 *pic = (u8 *)chars->pRawData;
    // The order matters: spots are recognised by unscrambled colours, and their coordinates belong
    // to the unflipped picture, so CopyPicture comes last.
    VoskelSprite_Decrypt(pic, s->tmpl.archive);
    if (s->tmpl.spotted) VoskelSprite_DrawTorofeSpots(pic, s->tmpl.personality, TRUE);
    CopyPicture(m, i, pic, s);
    Heap_Free(file);
    any = true;
  }
  m->charDirty = any;
}

// Palettes 0 to 3 belong to the sprite slots, and 4 to 6 to shadow palette choices 1 to 3.
static u16 *Palette(u16 *buffer, u32 k) { return buffer + PALETTE_COLOURS * k; }

// Fills two copies: the shown one is uploaded and may be faded, while the unfaded one stays as the
// source for blending. If the read fails, both keep their old colours.
static bool LoadPalette(VoskelSpriteManager *m, u32 archive, u32 member, u32 k) {
  void *file = ReadMember(archive, member, m->heapID);
  G2dPaletteData *pltt = UnpackPalette(file, archive, member);
  if (pltt) {
    m->plttData.fmt = pltt->fmt;
    std::memcpy(Palette(m->plttShown, k), pltt->pRawData, PALETTE_COLOURS * 2);
    std::memcpy(Palette(m->plttUnfaded, k), pltt->pRawData, PALETTE_COLOURS * 2);
  }
  if (file) Heap_Free(file);
  return pltt != nullptr;
}

// Loads flagged palettes and moves each running fade on by one step. Loading comes first, so a
// sprite with both reloaded colours and a fade is blended from the new ones in the same pass.
static void BufferVoskelSpritePlttData(VoskelSpriteManager *m) {
  bool changed = false;
  for (u32 i = 0; i < VOSKEL_SPRITE_SLOTS; i++) {
    VoskelSprite *s = &m->sprites[i];
    if (!(s->flags & FLAG_ACTIVE)) continue;
    const u32 shadowPltt = s->shadow.bits & 3;
    if (s->flags & FLAG_PLTT_RELOAD) {
      s->flags &= ~FLAG_PLTT_RELOAD;
      LoadPalette(m, s->tmpl.archive, s->tmpl.palette, i);
      // Shadow choice 2 goes to palette 5. Sprites with the same choice share that palette, and so
      // also its fade.
      if (shadowPltt != 0) LoadPalette(m, VOSKEL_SHADOW_ARCHIVE, VOSKEL_SHADOW_PALETTE, 3 + shadowPltt);
      changed = true;
    }
    if (!Bits(s->renderBits, RB_FADE, 1)) continue;
    // A wait of 2 lets two draws pass between steps. Only the stepping pauses; the colours of the
    // last step stay on show.
    if (s->fadeWait != 0) {
      s->fadeWait--;
      continue;
    }
    s->fadeWait = s->fadeWaitReload;
    // Blending starts from the unfaded colours each time, so rounding doesn't pile up and a fade
    // can run in either direction.
    BlendPalette(Palette(m->plttUnfaded, i), Palette(m->plttShown, i), PALETTE_COLOURS, s->fadeCur,
                 (u16)s->fadeColor);
    if (shadowPltt != 0)
      BlendPalette(Palette(m->plttUnfaded, 3 + shadowPltt), Palette(m->plttShown, 3 + shadowPltt), PALETTE_COLOURS,
                   s->fadeCur, (u16)s->fadeColor);
    // The comparison comes after the blend, so the target itself is still shown: a fade from 0 to
    // 2 without waits blends 0, 1 and 2 over three draws, and the third ends it.
    if (s->fadeCur == s->fadeTarget) SetBits(&s->renderBits, RB_FADE, 1, 0);
    else if (s->fadeCur > s->fadeTarget) s->fadeCur--;
    else s->fadeCur++;
    changed = true;
  }
  // Overwritten rather than added to, so a mark left from an earlier draw is lost if no upload
  // came in between.
  m->plttDirty = changed;
}

// ---------------------------------------------------------------- frame animations

// Resolves the entry at `index` through its jumps; the new index.
static u32 ResolveEntry(const VoskelSpriteAnimFrame *frames, u8 *counters, u32 index) {
  // A frame of -2 or less is a jump to entry -frame - 2, so -2 goes to entry 0 and -5 to entry 3.
  // Its duration is a count of passes: with 3 it jumps back twice and falls through the third
  // time, playing the stretch three times in all. With 0 it never jumps. The counter is reset on
  // falling through, so an enclosing loop can use it again. The result may lie past the last
  // entry, so callers test it before reading.
  while (index < VOSKEL_SPRITE_ANIM_FRAMES && frames[index].frame <= -2) {
    counters[index]++;
    if (counters[index] == frames[index].duration || frames[index].duration == 0) {
      counters[index] = 0;
      index++;
    } else {
      index = (u32)(-frames[index].frame - 2);
    }
  }
  return index;
}

// Runs once for each drawn frame. The first entry, set by VoskelSprite_InitAnim, is shown for its
// duration in draws, and later ones for one draw more, since the draw that loads them doesn't
// count down: a duration of 2 gives 2 draws at first and 3 afterwards.
static void TickSpriteAnim(VoskelSprite *s) {
  if (!s->animActive) return;
  if (s->animTimer != 0) {
    s->animTimer--;
    return;
  }
  const u32 index = ResolveEntry(s->frames, s->loopCounters, (u32)s->animIndex + 1);
  s->animIndex = (u8)index;
  // The animation ends at a -1 entry or at the end of the table, going back to frame 0 with no
  // sideways shift.
  if (index >= VOSKEL_SPRITE_ANIM_FRAMES || s->frames[index].frame == -1) {
    s->shownFrame = 0;
    s->animActive = 0;
    s->offsetX = 0;
    return;
  }
  s->shownFrame = (u8)s->frames[index].frame;
  s->animTimer = s->frames[index].duration;
  s->offsetX = s->frames[index].xOffset;
}

void VoskelSprite_InitAnim(VoskelSprite *s) {
  s->animIndex = 0;
  std::memset(s->loopCounters, 0, sizeof s->loopCounters);
  // A table that opens with -1 holds no animation: frame 0 is shown and nothing is started.
  if (s->frames[0].frame == -1) {
    s->shownFrame = 0;
    return;
  }
  s->animActive = 1;
  s->shownFrame = (u8)s->frames[0].frame;
  s->animTimer = s->frames[0].duration;
  s->offsetX = s->frames[0].xOffset;
}

// A sprite dropped for want of its picture is never drawn, so its frames
// never run: it animates nothing.
BOOL VoskelSprite_IsAnimActive(const VoskelSprite *s) { return s->animActive && (s->flags & FLAG_ACTIVE); }

// Unlike a sprite, this keeps the pointer and not a copy, so the table must outlive the animation.
void VoskelSpriteTaskAnim_Init(VoskelSpriteTaskAnim *anim, const VoskelSpriteAnimFrame *frames) {
  anim->active = 1;
  anim->index = 0;
  anim->shownFrame = (u8)frames[0].frame;
  anim->timer = frames[0].duration;
  std::memset(anim->loopCounters, 0, sizeof anim->loopCounters);
  anim->frames = frames;
}

// Returns the frame to show, or -1 once the animation is over. The tick that reaches the end still
// returns 0; only the ticks after it give -1. Sideways offsets in the table are not used here.
s32 VoskelSpriteTaskAnim_Tick(VoskelSpriteTaskAnim *anim) {
  if (!anim->active) return -1;
  if (anim->timer != 0) {
    anim->timer--;
    return anim->shownFrame;
  }
  const u32 index = ResolveEntry(anim->frames, anim->loopCounters, (u32)anim->index + 1);
  anim->index = (u8)index;
  if (index >= VOSKEL_SPRITE_ANIM_FRAMES || anim->frames[index].frame == -1) {
    anim->shownFrame = 0;
    anim->active = 0;
    return anim->shownFrame;
  }
  anim->shownFrame = (u8)anim->frames[index].frame;
  anim->timer = anim->frames[index].duration;
  return anim->shownFrame;
}

// ---------------------------------------------------------------- drawing

static GXRgb RgbAt(u64 bits, u32 lo) { return (GXRgb)Bits(bits, lo, 15); }

static void DrawSprite(VoskelSpriteManager *m, u32 slot, VoskelSprite *s) {
  // The callback runs before anything is read from the sprite, so a position or rotation it
  // changes already counts in this draw.
  if (s->callback) s->callback(s, &s->x);
  QVS_G3dGeFlushBuffer();
  // With keepMatrix at 1 the caller's matrix stays in force and the sprite is placed relative to
  // it. Otherwise each sprite starts afresh, free of the rotation of the one before.
  if (m->keepMatrix != 1) G3_Identity();
  TickSpriteAnim(s);
  G3_TexPlttBase(m->plttBase + 32 * slot, m->imageProxy.attr.fmt);
  // Fixed-point numbers with 4096 as one. The sprite is moved so that its centre of rotation lies
  // at the origin, turned, and moved back; without the two moves it would swing around the
  // screen's origin.
  const FX_fx32 cx = (s->x + s->rotationCenterX) * 4096, cy = (s->y + s->rotationCenterY) * 4096, cz = s->z * 4096;
  G3_Translate(cx, cy, cz);
  G3_RotX(FX_SinIdx(s->rotationX), FX_CosIdx(s->rotationX));
  G3_RotY(FX_SinIdx(s->rotationY), FX_CosIdx(s->rotationY));
  G3_RotZ(FX_SinIdx(s->rotationZ), FX_CosIdx(s->rotationZ));
  G3_Translate(-cx, -cy, -cz);
  G3_MaterialColorDiffAmb(RgbAt(s->renderBits, RB_DIFFUSE), RgbAt(s->renderBits, RB_AMBIENT), TRUE);
  G3_MaterialColorSpecEmi((GXRgb)(16 | 16 << 5 | 16 << 10), 0, FALSE);
  G3_PolygonAttr(0, 0, 3, (s->flags & FLAG_POLYGON_MASK) >> FLAG_POLYGON_SHIFT, Bits(s->renderBits, RB_ALPHA, 5), 0);
  // Only the lowest bit of the shown frame counts, as a picture has two frames.
  const TexRect r = sVrenSpriteTextureCoords[slot][s->shownFrame & 1];
  const bool partial = Bits(s->renderBits, RB_PARTIAL, 1);
  if (partial) {
    // The cut-out lands where it would lie in the full 80 x 80 frame, so changing the window
    // uncovers the picture without moving it. Scale is ignored on this path.
    QVS_G2dDrawSpriteFast((s16)(s->x - 40 + s->partialX + s->offsetX),
                          (s16)(s->y - 40 + s->partialY + s->offsetY - s->shadow.heightLift), s->z + s->offsetZ,
                          s->partialW, s->partialH, r.left + s->partialX, r.top + s->partialY,
                          r.left + s->partialX + s->partialW, r.top + s->partialY + s->partialH);
  } else {
    // Half the scaled size is taken off, so the sprite grows and shrinks around its centre. The
    // height lift raises the sprite alone; the shadow below doesn't use it.
    const s32 w = (s->scaleX * 80) >> 8, h = (s->scaleY * 80) >> 8;
    QVS_G2dDrawSpriteFast((s16)(s->x - w / 2 + s->offsetX), (s16)(s->y - h / 2 + s->offsetY - s->shadow.heightLift),
                          s->z + s->offsetZ, w, h, r.left, r.top, r.right, r.bottom);
  }
  const u32 shadowPltt = s->shadow.bits & 3, shadowSize = (s->shadow.bits >> 5) & 3;
  // A shadow needs both a palette and a size, and a partly drawn sprite has none. Of the
  // hideShadows mask only bit 0 is looked at.
  if (shadowPltt == 0 || shadowSize == 0 || partial || (m->hideShadows & 1)) return;
  // Drops the sprite's rotation, so that the shadow stays flat, unless the caller's matrix is
  // being kept.
  if (m->keepMatrix != 1) G3_Identity();
  G3_TexPlttBase(m->plttBase + 32 * (3 + shadowPltt), m->imageProxy.attr.fmt);
  s32 w = 64, h = 16;
  if (s->shadow.bits & (1 << 4)) {
    w = (s->scaleX * 64) >> 8;
    h = (s->scaleY * 16) >> 8;
  }
  // The followed position is written back to the shadow, so reading the attribute gives the place
  // last drawn. With the follow bit off, a position set by hand stays.
  if (s->shadow.bits & (1 << 2)) s->shadow.x = (s16)(s->x + s->offsetX + s->shadow.offsetX);
  if (s->shadow.bits & (1 << 3)) s->shadow.y = (s16)(s->y + s->offsetY + s->shadow.offsetY);
  const TexRect sr = sShadowTextureCoords[shadowSize];
  QVS_G2dDrawSpriteFast((s16)(s->shadow.x - w / 2), (s16)(s->shadow.y - h / 2), -1000, w, h, sr.left, sr.top,
                        sr.right, sr.bottom);
}

void VoskelSpriteManager_DrawSprites(VoskelSpriteManager *m) {
  if (!m) return;
  // Loading comes before drawing because it can switch a sprite off when its picture is missing,
  // and the loop below must then pass it over.
  BufferVoskelSpriteCharData(m);
  BufferVoskelSpritePlttData(m);
  QVS_G3dGeFlushBuffer();
  G3_PushMtx();
  const G2dImageAttr &a = m->imageProxy.attr;
  // Set once for all slots, since their pictures and the shadows share one texture.
  G3_TexImageParam(a.fmt, 1, a.sizeS, a.sizeT, 0, 0, a.plttUse, m->charBase);
  for (u32 i = 0; i < VOSKEL_SPRITE_SLOTS; i++) {
    VoskelSprite *s = &m->sprites[i];
    // A hidden or skipped sprite gets no callback and its animation stands still, but its fade
    // goes on, as palettes were handled above.
    if (!(s->flags & FLAG_ACTIVE) || Bits(s->renderBits, RB_HIDE, 1) || Bits(s->renderBits, RB_SKIP, 1)) continue;
    DrawSprite(m, i, s);
  }
  G3_PopMtx(1);
}

void VoskelSpriteManager_UpdateCharAndPltt(VoskelSpriteManager *m) {
  if (!m) return;
  if (m->charDirty) {
    m->charDirty = 0;
    QVS_G2dInitImageProxy(&m->imageProxy);
    // Counted in tiles of 8 x 8 pixels: 32 x 32 tiles of 32 bytes make the 32768 bytes of the
    // buffer.
    m->charData.H = 32;
    m->charData.W = 32;
    m->charData.szByte = m->charSize;
    m->charData.pRawData = m->charBuffer;
    QVS_G2dLoadImage2DMapping(&m->charData, m->charBase, G2D_VRAM_TYPE_3DMAIN, &m->imageProxy);
  }
  if (m->plttDirty) {
    m->plttDirty = 0;
    QVS_G2dInitImagePaletteProxy(&m->paletteProxy);
    // The buffers hold seven palettes; a larger size uploads no more.
    const u32 limit = (u32)VOSKEL_SPRITE_PALETTES * PALETTE_COLOURS * 2;
    m->plttData.szByte = m->plttSize < limit ? m->plttSize : limit;
    m->plttData.pRawData = m->plttShown;
    QVS_G2dLoadPalette(&m->plttData, m->plttBase, G2D_VRAM_TYPE_3DMAIN, &m->paletteProxy);
  }
}

void VoskelSpriteManager_SetCharBaseAddrAndSize(VoskelSpriteManager *m, u32 base, u32 size) {
  // Drawing uses a new base at once, but the texture is copied there only by an upload with the
  // dirty mark set, so choose the base before that upload.
  m->charBase = base;
  // Capped at the buffer's length, because the upload reads this many bytes from it.
  m->charSize = size < CHAR_BYTES ? size : (u32)CHAR_BYTES;
}

void VoskelSpriteManager_SetPlttBaseAddrAndSize(VoskelSpriteManager *m, u32 base, u32 size) {
  m->plttBase = base;
  // Stored as given; the upload cuts it to what the palette buffer holds.
  m->plttSize = size;
}

void VoskelSpriteManager_StartFadeAll(VoskelSpriteManager *m, s8 start, s8 target, s8 wait, u32 color) {
  for (VoskelSprite &s : m->sprites)
    if (s.flags & FLAG_ACTIVE) VoskelSprite_StartFade(&s, start, target, wait, color);
}

void VoskelSpriteManager_SetExcludeIdentity(VoskelSpriteManager *m, u8 flag) { m->keepMatrix = flag; }
// Bits are added here and removed by VoskelSpriteManager_ClearHideShadows, so bits outside the
// mask keep their state.
void VoskelSpriteManager_SetHideShadows(VoskelSpriteManager *m, u32 mask) { m->hideShadows |= mask; }
void VoskelSpriteManager_ClearHideShadows(VoskelSpriteManager *m, u32 mask) { m->hideShadows &= ~mask; }

// ---------------------------------------------------------------- sprites

void VoskelSprite_Delete(VoskelSprite *s) { s->flags &= ~FLAG_ACTIVE; }

BOOL VoskelSprite_IsActive(const VoskelSprite *s) {
  if (!s) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return (s->flags & FLAG_ACTIVE) != 0;
}

// Reads fields straight from the sprite, so a value set a moment ago comes back cut to the width
// of its field. An unknown id asserts and gives 0, whereas VoskelSprite_SetAttribute ignores it.
s32 VoskelSprite_GetAttribute(const VoskelSprite *s, u32 id) {
  const u64 rb = s->renderBits;
  switch (id) {
  case VOSKEL_SPRITE_ATTR_X: return s->x;
  case VOSKEL_SPRITE_ATTR_Y: return s->y;
  case VOSKEL_SPRITE_ATTR_Z: return s->z;
  case VOSKEL_SPRITE_ATTR_OFFSET_X: return s->offsetX;
  case VOSKEL_SPRITE_ATTR_OFFSET_Y: return s->offsetY;
  case VOSKEL_SPRITE_ATTR_OFFSET_Z: return s->offsetZ;
  case VOSKEL_SPRITE_ATTR_HIDE: return (s32)Bits(rb, RB_HIDE, 1);
  case VOSKEL_SPRITE_ATTR_ROTATION_X: return s->rotationX;
  case VOSKEL_SPRITE_ATTR_ROTATION_Y: return s->rotationY;
  case VOSKEL_SPRITE_ATTR_ROTATION_Z: return s->rotationZ;
  case VOSKEL_SPRITE_ATTR_ROTATION_CENTER_X: return s->rotationCenterX;
  case VOSKEL_SPRITE_ATTR_ROTATION_CENTER_Y: return s->rotationCenterY;
  case VOSKEL_SPRITE_ATTR_SCALE_X: return s->scaleX;
  case VOSKEL_SPRITE_ATTR_SCALE_Y: return s->scaleY;
  case VOSKEL_SPRITE_ATTR_PARTIAL_DRAW: return (s32)Bits(rb, RB_PARTIAL, 1);
  case VOSKEL_SPRITE_ATTR_PARTIAL_X: return s->partialX;
  case VOSKEL_SPRITE_ATTR_PARTIAL_Y: return s->partialY;
  case VOSKEL_SPRITE_ATTR_PARTIAL_W: return s->partialW;
  case VOSKEL_SPRITE_ATTR_PARTIAL_H: return s->partialH;
  case VOSKEL_SPRITE_ATTR_SHADOW_X: return s->shadow.x;
  case VOSKEL_SPRITE_ATTR_SHADOW_Y: return s->shadow.y;
  case VOSKEL_SPRITE_ATTR_SHADOW_OFFSET_X: return s->shadow.offsetX;
  case VOSKEL_SPRITE_ATTR_SHADOW_OFFSET_Y: return s->shadow.offsetY;
  case VOSKEL_SPRITE_ATTR_ALPHA: return (s32)Bits(rb, RB_ALPHA, 5);
  case VOSKEL_SPRITE_ATTR_DIFFUSE_R: return (s32)Bits(rb, RB_DIFFUSE, 5);
  case VOSKEL_SPRITE_ATTR_DIFFUSE_G: return (s32)Bits(rb, RB_DIFFUSE + 5, 5);
  case VOSKEL_SPRITE_ATTR_DIFFUSE_B: return (s32)Bits(rb, RB_DIFFUSE + 10, 5);
  case VOSKEL_SPRITE_ATTR_AMBIENT_R: return (s32)Bits(rb, RB_AMBIENT, 5);
  case VOSKEL_SPRITE_ATTR_AMBIENT_G: return (s32)Bits(rb, RB_AMBIENT + 5, 5);
  case VOSKEL_SPRITE_ATTR_AMBIENT_B: return (s32)Bits(rb, RB_AMBIENT + 10, 5);
  case VOSKEL_SPRITE_ATTR_FADE_ACTIVE: return (s32)Bits(rb, RB_FADE, 1);
  case VOSKEL_SPRITE_ATTR_FADE_COLOR: return (s32)s->fadeColor;
  case VOSKEL_SPRITE_ATTR_FADE_CUR: return s->fadeCur;
  case VOSKEL_SPRITE_ATTR_FADE_TARGET: return s->fadeTarget;
  case VOSKEL_SPRITE_ATTR_FADE_WAIT: return s->fadeWait;
  case VOSKEL_SPRITE_ATTR_FLIP_H: return (s32)Bits(rb, RB_FLIP_H, 1);
  case VOSKEL_SPRITE_ATTR_FLIP_V: return (s32)Bits(rb, RB_FLIP_V, 1);
  case VOSKEL_SPRITE_ATTR_SKIP: return (s32)Bits(rb, RB_SKIP, 1);
  case VOSKEL_SPRITE_ATTR_SHOWN_FRAME: return s->shownFrame;
  case VOSKEL_SPRITE_ATTR_MOSAIC: return (s32)Bits(rb, RB_MOSAIC, 4);
  case VOSKEL_SPRITE_ATTR_HEIGHT_LIFT: return s->shadow.heightLift;
  case VOSKEL_SPRITE_ATTR_SHADOW_PALETTE: return s->shadow.bits & 3;
  case VOSKEL_SPRITE_ATTR_SHADOW_FOLLOW_X: return (s->shadow.bits >> 2) & 1;
  case VOSKEL_SPRITE_ATTR_SHADOW_FOLLOW_Y: return (s->shadow.bits >> 3) & 1;
  case VOSKEL_SPRITE_ATTR_SHADOW_SCALES: return (s->shadow.bits >> 4) & 1;
  case VOSKEL_SPRITE_ATTR_SHADOW_SIZE: return (s->shadow.bits >> 5) & 3;
  default: ErrorHandling_AssertFail(); return 0;
  }
}

// The shadow bits hold the palette choice in bits 0 and 1, follow x in 2, follow y in 3, scaling
// in 4 and the size in 5 and 6.
static void SetShadowBits(VoskelSprite *s, u32 lo, u32 width, s32 v) {
  const u32 mask = ((1u << width) - 1) << lo;
  s->shadow.bits = (u16)((s->shadow.bits & ~mask) | (((u32)v << lo) & mask));
}

// Position, rotation, scale and the like are read at each draw and need no more than the store.
// Flips and mosaic are worked into the texture and so ask for the picture again; most fade
// settings and the shadow palette ask for the palettes.
void VoskelSprite_SetAttribute(VoskelSprite *s, u32 id, s32 v) {
  u64 *rb = &s->renderBits;
  switch (id) {
  case VOSKEL_SPRITE_ATTR_X: s->x = (s16)v; break;
  case VOSKEL_SPRITE_ATTR_Y: s->y = (s16)v; break;
  case VOSKEL_SPRITE_ATTR_Z: s->z = v; break;
  case VOSKEL_SPRITE_ATTR_OFFSET_X: s->offsetX = (s16)v; break;
  case VOSKEL_SPRITE_ATTR_OFFSET_Y: s->offsetY = (s16)v; break;
  case VOSKEL_SPRITE_ATTR_OFFSET_Z: s->offsetZ = v; break;
  case VOSKEL_SPRITE_ATTR_HIDE: SetBits(rb, RB_HIDE, 1, (u32)v); break;
  case VOSKEL_SPRITE_ATTR_ROTATION_X: s->rotationX = (u16)v; break;
  case VOSKEL_SPRITE_ATTR_ROTATION_Y: s->rotationY = (u16)v; break;
  case VOSKEL_SPRITE_ATTR_ROTATION_Z: s->rotationZ = (u16)v; break;
  case VOSKEL_SPRITE_ATTR_ROTATION_CENTER_X: s->rotationCenterX = (s16)v; break;
  case VOSKEL_SPRITE_ATTR_ROTATION_CENTER_Y: s->rotationCenterY = (s16)v; break;
  case VOSKEL_SPRITE_ATTR_SCALE_X: s->scaleX = (s16)v; break;
  case VOSKEL_SPRITE_ATTR_SCALE_Y: s->scaleY = (s16)v; break;
  case VOSKEL_SPRITE_ATTR_PARTIAL_DRAW: SetBits(rb, RB_PARTIAL, 1, (u32)v); break;
  case VOSKEL_SPRITE_ATTR_PARTIAL_X: s->partialX = (u8)v; break;
  case VOSKEL_SPRITE_ATTR_PARTIAL_Y: s->partialY = (u8)v; break;
  case VOSKEL_SPRITE_ATTR_PARTIAL_W: s->partialW = (u8)v; break;
  case VOSKEL_SPRITE_ATTR_PARTIAL_H: s->partialH = (u8)v; break;
  case VOSKEL_SPRITE_ATTR_SHADOW_X: s->shadow.x = (s16)v; break;
  case VOSKEL_SPRITE_ATTR_SHADOW_Y: s->shadow.y = (s16)v; break;
  case VOSKEL_SPRITE_ATTR_SHADOW_OFFSET_X: s->shadow.offsetX = (s16)v; break;
  case VOSKEL_SPRITE_ATTR_SHADOW_OFFSET_Y: s->shadow.offsetY = (s16)v; break;
  case VOSKEL_SPRITE_ATTR_ALPHA: SetBits(rb, RB_ALPHA, 5, (u32)v); break;
  case VOSKEL_SPRITE_ATTR_DIFFUSE_R: SetBits(rb, RB_DIFFUSE, 5, (u32)v); break;
  case VOSKEL_SPRITE_ATTR_DIFFUSE_G: SetBits(rb, RB_DIFFUSE + 5, 5, (u32)v); break;
  case VOSKEL_SPRITE_ATTR_DIFFUSE_B: SetBits(rb, RB_DIFFUSE + 10, 5, (u32)v); break;
  case VOSKEL_SPRITE_ATTR_AMBIENT_R: SetBits(rb, RB_AMBIENT, 5, (u32)v); break;
  case VOSKEL_SPRITE_ATTR_AMBIENT_G: SetBits(rb, RB_AMBIENT + 5, 5, (u32)v); break;
  case VOSKEL_SPRITE_ATTR_AMBIENT_B: SetBits(rb, RB_AMBIENT + 10, 5, (u32)v); break;
  // The reload puts the plain colours back first, so switching a fade off this way also removes
  // its tint.
  case VOSKEL_SPRITE_ATTR_FADE_ACTIVE: SetBits(rb, RB_FADE, 1, (u32)v); s->flags |= FLAG_PLTT_RELOAD; break;
  case VOSKEL_SPRITE_ATTR_FADE_COLOR: s->fadeColor = (u32)v; s->flags |= FLAG_PLTT_RELOAD; break;
  case VOSKEL_SPRITE_ATTR_FADE_CUR: s->fadeCur = (u8)v; s->flags |= FLAG_PLTT_RELOAD; break;
  case VOSKEL_SPRITE_ATTR_FADE_TARGET: s->fadeTarget = (u8)v; s->flags |= FLAG_PLTT_RELOAD; break;
  case VOSKEL_SPRITE_ATTR_FADE_WAIT: s->fadeWait = (u8)v; break;
  case VOSKEL_SPRITE_ATTR_FLIP_H: SetBits(rb, RB_FLIP_H, 1, (u32)v); s->flags |= FLAG_CHAR_RELOAD; break;
  case VOSKEL_SPRITE_ATTR_FLIP_V: SetBits(rb, RB_FLIP_V, 1, (u32)v); s->flags |= FLAG_CHAR_RELOAD; break;
  case VOSKEL_SPRITE_ATTR_SKIP: SetBits(rb, RB_SKIP, 1, (u32)v); break;
  case VOSKEL_SPRITE_ATTR_SHOWN_FRAME: s->shownFrame = (u8)v; break;
  case VOSKEL_SPRITE_ATTR_MOSAIC: SetBits(rb, RB_MOSAIC, 4, (u32)v); s->flags |= FLAG_CHAR_RELOAD; break;
  case VOSKEL_SPRITE_ATTR_HEIGHT_LIFT: s->shadow.heightLift = (s8)v; break;
  case VOSKEL_SPRITE_ATTR_SHADOW_PALETTE: SetShadowBits(s, 0, 2, v); s->flags |= FLAG_PLTT_RELOAD; break;
  case VOSKEL_SPRITE_ATTR_SHADOW_FOLLOW_X: SetShadowBits(s, 2, 1, v); break;
  case VOSKEL_SPRITE_ATTR_SHADOW_FOLLOW_Y: SetShadowBits(s, 3, 1, v); break;
  case VOSKEL_SPRITE_ATTR_SHADOW_SCALES: SetShadowBits(s, 4, 1, v); break;
  case VOSKEL_SPRITE_ATTR_SHADOW_SIZE: SetShadowBits(s, 5, 2, v); break;
  default: break;
  }
}

void VoskelSprite_AddAttribute(VoskelSprite *s, u32 id, s32 delta) {
  // Checked here because VoskelSprite_GetAttribute would assert on an id it doesn't know.
  if (id == VOSKEL_SPRITE_ATTR_NONE || id >= VOSKEL_SPRITE_ATTR_COUNT) return;
  // The sum is cut to the field like any set value, so it wraps instead of stopping at the limit:
  // alpha 31 plus 1 becomes 0.
  VoskelSprite_SetAttribute(s, id, VoskelSprite_GetAttribute(s, id) + delta);
}

void VoskelSprite_SetPartialDraw(VoskelSprite *s, u8 x, u8 y, u8 width, u8 height) {
  // Stays on until VOSKEL_SPRITE_ATTR_PARTIAL_DRAW is set to 0; until then the sprite has neither
  // scaling nor a shadow.
  SetBits(&s->renderBits, RB_PARTIAL, 1, 1);
  s->partialX = x;
  s->partialY = y;
  s->partialW = width;
  s->partialH = height;
}

void VoskelSprite_StartFade(VoskelSprite *s, s8 start, s8 target, s8 wait, u32 color) {
  SetBits(&s->renderBits, RB_FADE, 1, 1);
  s->fadeCur = (u8)start;
  s->fadeTarget = (u8)target;
  // No wait before the first step, so the start value shows at the next draw; the given wait
  // applies from then on.
  s->fadeWait = 0;
  s->fadeWaitReload = (u8)wait;
  s->fadeColor = color;
}

void VoskelSprite_ClearFade(VoskelSprite *s) {
  SetBits(&s->renderBits, RB_FADE, 1, 0);
  s->fadeCur = s->fadeTarget = s->fadeWait = s->fadeWaitReload = 0;
  s->fadeColor = 0;
  // Clearing the fade bit alone would leave the last blend on show; the reload brings back the
  // plain colours.
  s->flags |= FLAG_PLTT_RELOAD;
}

// A sprite gone (dropped for want of its picture) fades no more.
BOOL VoskelSprite_IsFadeActive(const VoskelSprite *s) {
  return (s->flags & FLAG_ACTIVE) && Bits(s->renderBits, RB_FADE, 1);
}

void VoskelSprite_CalcScaledYOffset(VoskelSprite *s, s32 baseHeight) {
  // Keeps a point d pixels below the centre in place while the height changes. With baseHeight 10,
  // d is 30; at scaleY 128 the offset is 30 - 15 = 15, and the point, now 15 below the centre, is
  // again 30 below y. At 256 the offset is 0.
  const s32 d = 40 - baseHeight;
  s->offsetY = (s16)(d - ((d * s->scaleY) >> 8));
}

void VoskelSprite_ScheduleReloadFromVARC(VoskelSprite *s) { s->flags |= FLAG_CHAR_RELOAD | FLAG_PLTT_RELOAD; }

// There is one saved copy, so a second push replaces the first.
void VoskelSprite_Push(VoskelSprite *s) {
  s->savedTemplate = s->tmpl;
  s->savedShadow = s->shadow;
}

// Brings back the template and shadow of the last push and has the picture and palettes read
// again. Creation saves only the template, so push first if the shadow matters.
void VoskelSprite_Pop(VoskelSprite *s) {
  s->tmpl = s->savedTemplate;
  s->shadow = s->savedShadow;
  s->flags |= FLAG_CHAR_RELOAD | FLAG_PLTT_RELOAD;
}

// Changes made through this pointer don't show until the sprite is reloaded, for which
// VoskelSprite_ScheduleReloadFromVARC sets both flags.
VoskelSpriteTemplate *VoskelSprite_GetTemplate(VoskelSprite *s) { return &s->tmpl; }

void VoskelSprite_SetAnimFrames(VoskelSprite *s, const VoskelSpriteAnimFrame *frames) {
  // Replaces the table only; VoskelSprite_InitAnim has to follow to start it from entry 0 with
  // cleared loop counters.
  std::memcpy(s->frames, frames, sizeof s->frames);
}

} // namespace QZ_NS
