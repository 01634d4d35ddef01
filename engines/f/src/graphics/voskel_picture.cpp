// Creature pictures: the two unscramblers chosen by archive, and the four
// spots of the spotted species painted by its personality value.
#include "f/voskel_sprite.h"

#include "base/machine_mem.h"
#include "base/qz_formats.h"
#include "host/asset.h"

namespace QZ_NS {

namespace {

// Undoes the scrambling of a 160 x 80 picture in place, two pixels to a byte, and can then
// recolour spots on it. VoskelSprite_Decrypt picks the direction by archive number; both ways XOR
// the 16-bit words with a generator seeded by a word of the picture itself. Spots must be painted
// after that step, because Paint decides by the colour it finds.
enum : u32 {
  PICTURE_WORDS = 3200,
  ROW_BYTES = 80,
  PICTURE_WIDTH = 160,
  PICTURE_HEIGHT = 80,
  SPOT_POINTS = 64,
  SPOT_END = 255,
};

struct SpotPoint {
  u8 x;
  u8 y;
};

} // namespace

// The spot shapes, each ended by an x of 255.
QZ_MACHDATA static SpotPoint sTorofeSpot0Coords[SPOT_POINTS];
QZ_ASSET(QZ_GAME_CODE, "voskel_picture_sTorofeSpot0Coords", sTorofeSpot0Coords, "u8*2")
QZ_MACHDATA static SpotPoint sTorofeSpot1Coords[SPOT_POINTS];
QZ_ASSET(QZ_GAME_CODE, "voskel_picture_sTorofeSpot1Coords", sTorofeSpot1Coords, "u8*2")
QZ_MACHDATA static SpotPoint sTorofeSpot2Coords[SPOT_POINTS];
QZ_ASSET(QZ_GAME_CODE, "voskel_picture_sTorofeSpot2Coords", sTorofeSpot2Coords, "u8*2")
QZ_MACHDATA static SpotPoint sTorofeSpot3Coords[SPOT_POINTS];
QZ_ASSET(QZ_GAME_CODE, "voskel_picture_sTorofeSpot3Coords", sTorofeSpot3Coords, "u8*2")
QZ_MACHDATA static SpotPoint *sTorofeSpotCoords[4] = {sTorofeSpot0Coords, sTorofeSpot1Coords, sTorofeSpot2Coords,
                                                      sTorofeSpot3Coords};

u16 VoskelSprite_LCRNGNext(u32 *state) {
  *state = *state * QZ_F_PIC_SCRAMBLE_MUL + QZ_F_PIC_SCRAMBLE_ADD;
  return (u16)(*state >> 16);
}

static u16 Word(const u8 *p, u32 i) { return (u16)(p[2 * i] | p[2 * i + 1] << 8); }
static void PutWord(u8 *p, u32 i, u16 v) {
  p[2 * i] = (u8)v;
  p[2 * i + 1] = (u8)(v >> 8);
}

void VoskelSprite_DecryptKov(u8 *picture) {
  // The seed is word 0 as stored, read before the loop changes it, so word 0 is XORed with itself
  // and comes out 0.
  u32 state = Word(picture, 0);
  for (u32 i = 0; i < PICTURE_WORDS; i++) {
    PutWord(picture, i, (u16)(Word(picture, i) ^ (state & 0xFFFF)));
    VoskelSprite_LCRNGNext(&state);
  }
}

void VoskelSprite_DecryptQK(u8 *picture) {
  // Here the seed is the last word and the walk runs backwards, so the last word comes out 0.
  u32 state = Word(picture, PICTURE_WORDS - 1);
  for (u32 n = 0; n < PICTURE_WORDS; n++) {
    const u32 i = PICTURE_WORDS - 1 - n;
    PutWord(picture, i, (u16)(Word(picture, i) ^ (state & 0xFFFF)));
    VoskelSprite_LCRNGNext(&state);
  }
}

void VoskelSprite_Decrypt(u8 *picture, u32 archive) {
  if (!picture) return;
  if (archive == 165 || archive == 166) VoskelSprite_DecryptQK(picture);
  else VoskelSprite_DecryptKov(picture);
}

// Colours 1-3 of the pixel at (px, py) become 6-8; pixels outside the
// picture are skipped.
static void Paint(u8 *picture, u32 px, u32 py) {
  if (px >= PICTURE_WIDTH || py >= PICTURE_HEIGHT) return;
  u8 *b = &picture[px / 2 + ROW_BYTES * py];
  const u32 shift = (px & 1) ? 4 : 0;
  const u32 colour = (*b >> shift) & 0xF;
  if (colour >= 1 && colour <= 3) *b = (u8)((*b & ~(0xF << shift)) | ((colour + 5) << shift));
}

void VoskelSprite_DrawTorofeSpots(u8 *picture, u32 personality, BOOL bothFrames) {
  if (!picture) return;
  for (u32 i = 0; i < 4; i++) {
    const u8 byte = (u8)(personality >> (8 * i));
    // Each personality byte shifts one spot by -8 to 7 each way: 0x3A gives dx 2 and dy -5.
    const s32 dx = (byte & 15) - 8, dy = (byte >> 4) - 8;
    const SpotPoint *spot = sTorofeSpotCoords[i];
    for (u32 n = 0; n < SPOT_POINTS && spot[n].x != SPOT_END; n++) {
      // A spot moved past the left or top edge wraps to a high number, -1 to 255, which Paint
      // skips.
      const u32 py = (u32)(spot[n].y + dy) & 0xFF;
      Paint(picture, (u32)(spot[n].x + dx) & 0xFF, py);
      // The second frame's copy lies 80 - 14 = 66 pixels further right.
      if (bothFrames) Paint(picture, (u32)(spot[n].x - 14 + dx + 80) & 0xFF, py);
    }
  }
}

} // namespace QZ_NS
