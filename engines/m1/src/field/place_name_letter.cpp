// A letter of the place-name display: measured and drawn in its font, then
// moved each frame by the acceleration that takes it from its start speed
// to its end speed over the distance to its target.
#include "m1/place_name_letter.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/strbuf.h"

namespace QZ_NS {

// Animates one letter along two independent axes. Setting the motion stores start, target and both
// speeds and derives an acceleration and a frame count per axis; each update then steps the
// unfinished axes, places the sprite and drops the moving flag when both counts have run out.
// Measuring and drawing go through a temporary one-character string, so the heap and font must be
// set before them. The constant here divides the acceleration in each position step.
QZ_MACHDATA float place_name_letter_K[1];
QZ_ASSET(QZ_GAME_CODE, "place_name_letter_K", place_name_letter_K, "u32")

namespace {

enum : u32 { LETTER_COLOUR = 0x440 };

// Float to integer toward zero as the handheld's library does it: NaN
// gives 0, values past the range the nearest end.
s32 Trunc(float v) {
  // Only NaN differs from itself. The range tests come before the cast because converting a float
  // that doesn't fit is undefined in C++; 2147483648 is the first value past the top of s32.
  if (v != v) return 0;
  if (v >= 2147483648.0f) return 0x7FFFFFFF;
  if (v <= -2147483648.0f) return (s32)0x80000000u;
  return (s32)v;
}

// The letter as a one-character string on its heap.
QJL_StrBuf *OneChar(const PlaceNameLetter *l) {
  // Room for the character and its end mark. The caller frees the string.
  QJL_StrBuf *s = QJL_StrBufCreate(2, l->heapId);
  QJL_StrBufAppend(s, l->character);
  return s;
}

// The acceleration and frame count of one axis; an axis with no distance
// or no acceleration keeps what it had.
void Accel(float from, float to, float speed, float endSpeed, float *accel, s32 *frames) {
  // Uses end² = start² + 2 * a * d. Going from 0 to 100 while slowing from 20 to 0 gives -400 /
  // 200 = -2 and 20 / 2 = 10 frames. Fractions are cut: 7 to 0 over 10 gives -2.45 and 2 frames.
  // Speeds must point towards the target, since 0 to 10 over -50 gives -10 frames, which counts as
  // already done.
  const float d = to - from;
  if (!(d == 0.0f)) *accel = (endSpeed * endSpeed - speed * speed) / (2.0f * d);
  if (*accel != 0.0f) *frames = Trunc((endSpeed - speed) / *accel);
}

// The position moves by the speed from before this frame's acceleration, so the order of the two
// additions matters. When the count reaches exactly 0 the position is set to the target, which
// removes rounding and the cut fraction of a frame.
void Step(float *pos, float *speed, float accel, s32 *frames, float target) {
  *pos += *speed + accel / place_name_letter_K[0];
  *speed += accel;
  if (--*frames == 0) *pos = target;
}

}  // namespace

u16 PlaceNameLetter_GetHeapID(const PlaceNameLetter *l) { return l->heapId; }
void PlaceNameLetter_SetHeapID(PlaceNameLetter *l, u16 heap) { l->heapId = heap; }
QJL_Font *PlaceNameLetter_GetFont(const PlaceNameLetter *l) { return l->font; }
void PlaceNameLetter_SetFont(PlaceNameLetter *l, QJL_Font *font) { l->font = font; }
u16 PlaceNameLetter_GetChar(const PlaceNameLetter *l) { return l->character; }
void PlaceNameLetter_SetChar(PlaceNameLetter *l, u16 character) { l->character = character; }
BOOL PlaceNameLetter_IsMoving(const PlaceNameLetter *l) { return l->moving; }
void PlaceNameLetter_SetMoving(PlaceNameLetter *l) { l->moving = 1; }
void PlaceNameLetter_ClearMoving(PlaceNameLetter *l) { l->moving = 0; }
// Positions are kept as floats and cut toward zero for the screen, so 12.9 gives 12 and -0.5 gives
// 0.
s32 PlaceNameLetter_GetX(const PlaceNameLetter *l) { return Trunc(l->pos.x); }
s32 PlaceNameLetter_GetY(const PlaceNameLetter *l) { return Trunc(l->pos.y); }
u8 PlaceNameLetter_GetWidth(const PlaceNameLetter *l) { return l->width; }
u8 PlaceNameLetter_GetHeight(const PlaceNameLetter *l) { return l->height; }
const PlaceNameLetterPos *PlaceNameLetter_GetPosPtr(const PlaceNameLetter *l) { return &l->pos; }
QJL_Bitmap *PlaceNameLetter_GetBitmap(const PlaceNameLetter *l) { return l->bitmap; }
void PlaceNameLetter_SetSpriteVisible(PlaceNameLetter *l, BOOL shown) { BmpOam_ActorSetDrawEnable(l->sprite, shown); }

// Sizes are stored as bytes. Measure again after changing the character or the font, as the
// setters don't do it.
void PlaceNameLetter_MeasureChar(PlaceNameLetter *l) {
  QJL_StrBuf *s = OneChar(l);
  l->width = (u8)QJL_FontGetBlockWidth(s, l->font, 0);
  l->height = (u8)QJL_FontGetBlockHeight(s, l->font);
  QJL_StrBufFree(s);
}

void PlaceNameLetter_CalcSize(PlaceNameLetter *l) { PlaceNameLetter_MeasureChar(l); }
void PlaceNameLetter_ClearBitmap(PlaceNameLetter *l) { QJL_BitmapFill(l->bitmap, 0); }

// Draws over what the bitmap holds; to replace a letter, call PlaceNameLetter_ClearBitmap first.
// The transfer has to follow the drawing for the sprite to show it.
void PlaceNameLetter_Draw(PlaceNameLetter *l) {
  QJL_StrBuf *s = OneChar(l);
  QJL_TextRendererDrawToBitmapEx(l->bitmap, 0, 0, s, l->font, LETTER_COLOUR);
  BmpOam_ActorBmpTrans(l->sprite);
  QJL_StrBufFree(s);
}

// The acceleration is worked out last because it reads the fields stored above. The letter stays
// still until PlaceNameLetter_SetMoving is called.
void PlaceNameLetter_SetMotion(PlaceNameLetter *l, const PlaceNameLetterSetup *setup) {
  l->pos = {setup->startX, setup->startY};
  l->speed = {setup->speedX, setup->speedY};
  l->target = {setup->targetX, setup->targetY};
  l->endSpeed = {setup->endSpeedX, setup->endSpeedY};
  PlaceNameLetter_CalcAccel(l);
}

void PlaceNameLetter_CalcAccel(PlaceNameLetter *l) {
  Accel(l->pos.x, l->target.x, l->speed.x, l->endSpeed.x, &l->accel.x, &l->framesX);
  Accel(l->pos.y, l->target.y, l->speed.y, l->endSpeed.y, &l->accel.y, &l->framesY);
}

// Also true for a letter that was never set moving, so a true result doesn't prove that it reached
// its target.
BOOL PlaceNameLetter_IsMoveDoneX(const PlaceNameLetter *l) { return !l->moving || l->framesX <= 0; }
BOOL PlaceNameLetter_IsMoveDoneY(const PlaceNameLetter *l) { return !l->moving || l->framesY <= 0; }
BOOL PlaceNameLetter_IsMoveDone(const PlaceNameLetter *l) {
  return PlaceNameLetter_IsMoveDoneX(l) && PlaceNameLetter_IsMoveDoneY(l);
}

void PlaceNameLetter_StepX(PlaceNameLetter *l) { Step(&l->pos.x, &l->speed.x, l->accel.x, &l->framesX, l->target.x); }
void PlaceNameLetter_StepY(PlaceNameLetter *l) { Step(&l->pos.y, &l->speed.y, l->accel.y, &l->framesY, l->target.y); }

void PlaceNameLetter_MoveSprite(PlaceNameLetter *l) {
  BmpOam_ActorSetPos(l->sprite, (s16)PlaceNameLetter_GetX(l), (s16)PlaceNameLetter_GetY(l));
}

// An axis with fewer frames waits at its target while the other goes on. The sprite is placed
// before the flag is cleared, so the final position is shown in the same call that ends the move.
void PlaceNameLetter_UpdateMotion(PlaceNameLetter *l) {
  if (!l->moving) return;
  if (!PlaceNameLetter_IsMoveDoneX(l)) PlaceNameLetter_StepX(l);
  if (!PlaceNameLetter_IsMoveDoneY(l)) PlaceNameLetter_StepY(l);
  PlaceNameLetter_MoveSprite(l);
  if (PlaceNameLetter_IsMoveDone(l)) l->moving = 0;
}

}  // namespace QZ_NS
