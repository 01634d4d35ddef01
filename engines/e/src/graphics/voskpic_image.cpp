// Creature picture images: unscrambled, spotted, and copied into their slot's
// region of the shared texture flipped or in mosaic; and the two-frame
// animation, in a picture or free-standing.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "base/qz_formats.h"
#include "g2d/g2d_data.h"

#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/rom_table.h"
#include "e/varc.h"
#include "e/voskpic.h"

namespace QZ_NS {

namespace {
// Turns a stored creature image of 160 by 80 pixels, two frames side by side at 4 bits a pixel,
// into pixels of the shared texture, and steps the frame animations. VoskpicManager_RebuildImages
// handles each marked picture in a fixed order: read, unscramble, paint spots if the template asks
// for them, then copy into the slot's region. The animation half is separate: Stepper interprets a
// script of four-byte steps, both for a picture's own copy of the script and for a VoskpicAnim
// that points at its caller's.
enum : u32 { IMAGE_WORDS = 3200, IMAGE_BYTES = 6400, ROW = 80, TEX_ROW = 128, SPOT_END = 255 };
}

// The spot lists, each of its stated length and ended early by an x of 255.
QZ_MACHDATA static u8 sTorofeSpot0Coords[106];
VAZ_ROM_TABLE("voskpic_image_sTorofeSpot0Coords", sTorofeSpot0Coords, "u8*2");
QZ_MACHDATA static u8 sTorofeSpot1Coords[106];
VAZ_ROM_TABLE("voskpic_image_sTorofeSpot1Coords", sTorofeSpot1Coords, "u8*2");
QZ_MACHDATA static u8 sTorofeSpot2Coords[104];
VAZ_ROM_TABLE("voskpic_image_sTorofeSpot2Coords", sTorofeSpot2Coords, "u8*2");
QZ_MACHDATA static u8 sTorofeSpot3Coords[150];
VAZ_ROM_TABLE("voskpic_image_sTorofeSpot3Coords", sTorofeSpot3Coords, "u8*2");

namespace {

struct SpotList {
  // `bytes` counts single bytes, two to a coordinate pair.
  const u8 *pairs;
  u32 bytes;
};
// The four lists by spot, picked by a switch: a table of their addresses
// would be data outside machine memory.
SpotList Spots(u32 spot) {
  switch (spot) {
    case 0: return {sTorofeSpot0Coords, sizeof sTorofeSpot0Coords};
    case 1: return {sTorofeSpot1Coords, sizeof sTorofeSpot1Coords};
    case 2: return {sTorofeSpot2Coords, sizeof sTorofeSpot2Coords};
    default: return {sTorofeSpot3Coords, sizeof sTorofeSpot3Coords};
  }
}

// Reads 16 bits low byte first, whatever the machine's own byte order or the alignment of the
// data.
u16 Word(const u8 *p, u32 i) { return (u16)(p[2 * i] | p[2 * i + 1] << 8); }

// The key starts as the first word handled, so that word itself becomes 0. A second run would
// start from key 0 and not bring the data back, so an image must pass through here once.
void Unscramble(u8 *data, bool backward) {
  u32 key = Word(data, backward ? IMAGE_WORDS - 1 : 0);
  for (u32 n = 0; n < IMAGE_WORDS; n++) {
    const u32 i = backward ? IMAGE_WORDS - 1 - n : n;
    data[2 * i] ^= (u8)key;
    data[2 * i + 1] ^= (u8)(key >> 8);
    key = key * QZ_E_PIC_SCRAMBLE_MUL + QZ_E_PIC_SCRAMBLE_ADD;
  }
}

// An even pixel is the low half of its byte. Only colours 1 to 3 change, to 6 to 8, so a pixel
// covered by two spots is shifted once.
void Paint(u8 *data, u32 px, u32 py) {
  u8 *b = &data[px / 2 + py * ROW];
  if (b >= data + IMAGE_BYTES) return;
  const u32 shift = (px & 1) ? 4 : 0;
  const u32 colour = (*b >> shift) & 0xF;
  if (colour >= 1 && colour <= 3) *b = (u8)((*b & ~(0xFu << shift)) | ((colour + 5) << shift));
}

u8 Swap(u8 b) { return (u8)(b << 4 | b >> 4); }

// The texture byte for source row j, byte k of slot `slot`.
u8 *Dest(u8 *tex, u32 slot, u32 j, u32 k) {
  // Slots 0 to 2 are stacked 80 rows apart at the left edge. Slot 3 is split: its first frame goes
  // to byte 80 of rows 0 to 79 and its second to byte 80 of rows 80 to 159, as k = 40 gives 40 +
  // 40.
  if (slot < 3) return tex + TEX_ROW * (80 * slot + j) + k;
  return k < 40 ? tex + TEX_ROW * j + 80 + k : tex + TEX_ROW * (80 + j) + 40 + k;
}

void CopyImage(u8 *tex, const u8 *src, u32 slot, const Voskpic *p) {
  // These bit positions are those of R_HFLIP, R_VFLIP and R_MOSAIC in voskpic.cpp.
  const bool h = (p->render >> 41) & 1, v = (p->render >> 42) & 1;
  const u32 m = (u32)(p->render >> 45) & 0xF;
  for (u32 j = 0; j < 80; j++)
    for (u32 k = 0; k < 80; k++) {
      const u32 row = v ? 79 - j : j;
      // Each 40-byte frame is mirrored within its own half, so the frames don't trade places: k =
      // 0 reads byte 39 and k = 40 reads byte 79.
      const u32 col = h ? (k < 40 ? 39 - k : 119 - k) : k;
      u8 *d = Dest(tex, slot, j, k);
      // Mirroring bytes also needs the two pixels in each one swapped. Either flip takes
      // precedence over mosaic. Mosaic copies from the row above or the byte to the left, so it
      // depends on the loops running upward; m = 2 makes blocks of 4 by 4 pixels from one pixel,
      // with colour 5 doubled to 0x55.
      if (h) *d = Swap(src[ROW * row + col]);
      else if (v || m == 0) *d = src[ROW * row + col];
      else if (j % (2 * m)) *d = *(d - TEX_ROW);
      else if (k % m) *d = *(d - 1);
      else *d = (u8)((src[ROW * j + k] & 0xF) * 0x11);
    }
}

// Shows step `step` or what it jumps to; true while the animation runs.
struct Stepper {
  u8 &step;
  u8 *loops;
  const u8 *script;
  // Loops until it finds a frame to show, since jumps take no time of their own. The end of the
  // script, by -1 or by passing step 9, gives frame 0 and offset 0 and leaves the wait alone.
  bool Evaluate(u8 *frame, u8 *wait, s8 *offset) {
    for (;;) {
      if (step >= 10) break;
      const s8 f = (s8)script[4 * step];
      if (f <= -2) {
        // Byte 1 says how many times the section plays: 3 jumps back twice and then goes on, while
        // 0 goes straight on.
        if (script[4 * step + 1] == 0 || script[4 * step + 1] == ++loops[step]) {
          // The count is cleared so the same loop can run again inside an outer one.
          loops[step] = 0;
          step++;
        } else {
          // -2 jumps to step 0 and -5 to step 3.
          step = (u8)(-2 - f);
        }
        continue;
      }
      if (f == -1) break;
      *frame = (u8)f, *wait = script[4 * step + 1], *offset = (s8)script[4 * step + 2];
      return true;
    }
    *frame = 0, *offset = 0;
    return false;
  }
};

} // namespace

void UnscanVoskpic(u8 *data, u32 archiveId) {
  Unscramble(data, archiveId == 6 || archiveId == 58 || archiveId == 194 || archiveId == 195);
}

// The image must be unscrambled already, as the painting depends on the real colours.
void RawChardata_PlaceTorofeSpots(u8 *data, u32 personality, BOOL bothFrames) {
  for (u32 frame = 0; frame < (bothFrames ? 2u : 1u); frame++)
    for (u32 s = 0; s < 4; s++) {
      // Each byte of the personality shifts one spot, by -8 to 7 both ways: 0x3A gives dx = 10 - 8
      // = 2 and dy = 3 - 8 = -5.
      const u8 b = (u8)(personality >> (8 * s));
      const int dx = (b & 0xF) - 8, dy = (b >> 4) - 8;
      const SpotList list = Spots(s);
      for (u32 n = 0; n + 1 < list.bytes && list.pairs[n] != SPOT_END; n += 2) {
        const u32 px = (u32)(list.pairs[n] + dx + (frame ? 66 : 0)) & 0xFF;
        const u32 py = (u32)(list.pairs[n + 1] + dy) & 0xFF;
        Paint(data, px, py);
      }
    }
}

void VoskpicManager_RebuildImages(VoskpicManager *m) {
  BOOL changed = FALSE;
  for (u32 slot = 0; slot < VOSKPIC_SLOTS; slot++) {
    Voskpic *p = &m->pictures[slot];
    // The literals are F_ACTIVE and F_IMAGE of voskpic.cpp and must stay equal to them.
    if (!(p->flags & 1) || !(p->flags & (1u << 7))) continue;
    // Cleared before the read, so a member that can't be loaded is reported once and not again at
    // each draw.
    p->flags &= ~(1u << 7);
    void *file = AllocAtEndAndReadWholeVarcMemberByIdPair(p->tmpl.archiveId, p->tmpl.charMember, m->heapId);
    G2dCharacterData *chars = nullptr;
    if (file && QjxGfxLoader_UnpackedChars(file, &chars) && chars->szByte >= IMAGE_BYTES) {
      m->charData.pixelFmt = chars->pixelFmt;
      m->charData.mappingType = chars->mappingType;
      m->charData.characterFmt = chars->characterFmt;
      u8 *image = (u8 *)chars->pRawData;
      UnscanVoskpic(image, p->tmpl.archiveId);
      // Spots go on before the copy, so a flipped picture has them flipped along with it.
      if (p->tmpl.spotMarker) RawChardata_PlaceTorofeSpots(image, p->tmpl.personality, TRUE);
      CopyImage(m->charBuffer, image, slot, p);
    } else {
      std::fprintf(stderr, "qzport: vaz: picture: archive %u member %u is no 160 x 80 image: slot %u keeps its pixels\n",
                   p->tmpl.archiveId, p->tmpl.charMember, slot);
    }
    if (file) Heap_Free(file);
    changed = TRUE;
  }
  m->charUpload = (u8)changed;
}

// Reads the full size of animScript from the caller, whose buffer isn't needed afterwards. A
// running animation isn't restarted.
void Voskpic_SetAnimScript(Voskpic *p, const u8 *script) { std::memcpy(p->animScript, script, sizeof p->animScript); }

// The first step is shown directly, without Stepper, so it has to be a frame or -1; a jump there
// would be taken as a frame number.
void Voskpic_StartAnim(Voskpic *p, int) {
  p->animStep = 0;
  std::memset(p->loopCount, 0, sizeof p->loopCount);
  if ((s8)p->animScript[0] == -1) {
    p->frame = 0;
    p->animActive = 0;
    return;
  }
  p->animActive = 1;
  p->frame = p->animScript[0];
  p->animWait = p->animScript[1];
  p->xOffset = (s8)p->animScript[2];
}

BOOL Voskpic_IsAnimActive(const Voskpic *p) { return p->animActive; }

// Draw calls this before it picks the frame. A first step with wait 3 shows for three draws, and a
// later one for four, because the draw that steps already shows it.
void Voskpic_AdvanceAnim(Voskpic *p) {
  if (!p->animActive) return;
  if (p->animWait) {
    p->animWait--;
    return;
  }
  p->animStep++;
  s8 offset = 0;
  Stepper s{p->animStep, p->loopCount, p->animScript};
  p->animActive = s.Evaluate(&p->frame, &p->animWait, &offset);
  p->xOffset = offset;
}

// Keeps the pointer and not a copy, so the script must outlive the animation.
void VoskpicAnim_Init(VoskpicAnim *a, const u8 *script) {
  a->active = 1;
  a->step = 0;
  a->frame = script[0];
  a->wait = script[1];
  std::memset(a->loopCount, 0, sizeof a->loopCount);
  a->script = script;
}

// The call that reaches the script's end still returns frame 0; -1 comes from the next call on.
int VoskpicAnim_Exec(VoskpicAnim *a) {
  if (!a->active) return -1;
  if (a->wait) {
    a->wait--;
  } else {
    a->step++;
    s8 offset;
    Stepper s{a->step, a->loopCount, a->script};
    a->active = s.Evaluate(&a->frame, &a->wait, &offset);
  }
  return a->frame;
}

} // namespace QZ_NS
