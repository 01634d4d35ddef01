// One letter of the place-name display: a character drawn into a 16 x 16
// bitmap behind a text sprite, flown from a start point and speed to an
// end point and speed with a constant acceleration.
#pragma once
#include "base/qz_types.h"
#include "m1/bitmap.h"
#include "m1/font.h"
#include "m1/heap.h"
#include "m1/text_sprite.h"

namespace QZ_NS {

struct PlaceNameLetterPos {
  float x, y;
};

struct PlaceNameLetter {
  u16 heapId;
  QJL_Font *font;
  QJL_Bitmap *bitmap;
  BmpOamActor *sprite;
  PlaceNameLetterPos pos, speed, accel, target, endSpeed;
  s32 framesX, framesY;
  u8 width, height;
  s32 moving;
  u16 character;
};

struct PlaceNameLetterSetup {
  float startX, startY, speedX, speedY, targetX, targetY, endSpeedX, endSpeedY;
  QJL_Font *font;
  u16 character;
};

// The divisor of the half-acceleration step, from the start-up data.
extern float place_name_letter_K[1];

u16 PlaceNameLetter_GetHeapID(const PlaceNameLetter *l);
void PlaceNameLetter_SetHeapID(PlaceNameLetter *l, u16 heap);
QJL_Font *PlaceNameLetter_GetFont(const PlaceNameLetter *l);
void PlaceNameLetter_SetFont(PlaceNameLetter *l, QJL_Font *font);
u16 PlaceNameLetter_GetChar(const PlaceNameLetter *l);
void PlaceNameLetter_SetChar(PlaceNameLetter *l, u16 character);
BOOL PlaceNameLetter_IsMoving(const PlaceNameLetter *l);
void PlaceNameLetter_SetMoving(PlaceNameLetter *l);
void PlaceNameLetter_ClearMoving(PlaceNameLetter *l);
s32 PlaceNameLetter_GetX(const PlaceNameLetter *l);
s32 PlaceNameLetter_GetY(const PlaceNameLetter *l);
u8 PlaceNameLetter_GetWidth(const PlaceNameLetter *l);
u8 PlaceNameLetter_GetHeight(const PlaceNameLetter *l);
const PlaceNameLetterPos *PlaceNameLetter_GetPosPtr(const PlaceNameLetter *l);
QJL_Bitmap *PlaceNameLetter_GetBitmap(const PlaceNameLetter *l);
void PlaceNameLetter_SetSpriteVisible(PlaceNameLetter *l, BOOL shown);

void PlaceNameLetter_MeasureChar(PlaceNameLetter *l);
void PlaceNameLetter_CalcSize(PlaceNameLetter *l);
void PlaceNameLetter_ClearBitmap(PlaceNameLetter *l);
void PlaceNameLetter_Draw(PlaceNameLetter *l);
void PlaceNameLetter_SetMotion(PlaceNameLetter *l, const PlaceNameLetterSetup *setup);
void PlaceNameLetter_CalcAccel(PlaceNameLetter *l);

void PlaceNameLetter_UpdateMotion(PlaceNameLetter *l);
BOOL PlaceNameLetter_IsMoveDone(const PlaceNameLetter *l);
BOOL PlaceNameLetter_IsMoveDoneX(const PlaceNameLetter *l);
BOOL PlaceNameLetter_IsMoveDoneY(const PlaceNameLetter *l);
void PlaceNameLetter_StepX(PlaceNameLetter *l);
void PlaceNameLetter_StepY(PlaceNameLetter *l);
void PlaceNameLetter_MoveSprite(PlaceNameLetter *l);

}  // namespace QZ_NS
