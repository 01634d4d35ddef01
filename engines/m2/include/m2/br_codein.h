// The recorder's video number input: twelve digits in three groups on a
// touch keypad, the focused group drawn large, with backspace and confirm;
// the confirmed number opens the record view, which fetches that video.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/br_ball.h"
#include "m2/br_core.h"
#include "m2/br_res.h"
#include "m2/br_util.h"
#include "m2/heap.h"

namespace QZ_NS {

// Runs the entry of a long number by touch. BrCodeInParam describes the groups and shared
// resources, and BrCodeIn_Init builds the work from it. BrCodeIn_Main then goes through the init,
// input, move and end states, while the BrCodeInDisp functions place and size the digits, cursors
// and buttons. The caller polls BrCodeIn_GetResult and reads the number once the result is decide.
struct BmpOam;
struct BmpOamActor;
struct ClActor;
struct ClActUnit;
struct PrintQueue;
struct QJL_BMN;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_StrBuf;

enum : u32 {
  BR_CODEIN_DIGITS = 12,
  BR_CODEIN_GROUPS = 3,
  BR_CODEIN_TOUCHES = 25,
  // The touch areas are numbered in one row: 0-11 come before the keys, the ten keys take 12-21,
  // then back is 22 and confirm 23. The key for 7 is therefore area 12 + 7 = 19.
  BR_CODEIN_AREA_KEY0 = 12,
  BR_CODEIN_AREA_BACK = 22,
  BR_CODEIN_AREA_CONFIRM = 23,
  BR_CODEIN_STATE_INIT = 0,
  BR_CODEIN_STATE_INPUT = 1,
  BR_CODEIN_STATE_MOVE = 2,
  BR_CODEIN_STATE_END = 3,
  BR_CODEIN_NEXT_NONE = 0,
  BR_CODEIN_NEXT_FOCUS = 1,
  BR_CODEIN_NEXT_CURSOR = 2,
  BR_CODEIN_NEXT_BUSY = 255,
  BR_CODEIN_RESULT_NONE = 0,
  BR_CODEIN_RESULT_CANCEL = 1,
  BR_CODEIN_RESULT_DECIDE = 2,
  BR_CODEIN_SCALE_STEPS = 6,
};

struct BrCodeInParam {
  s32 length;
  s32 groupLen[4];
  QJL_StrBuf *text;  // the confirmed digits, half-width
  ClActUnit *cellUnit;
  BrRes *res;
  BrBallEff *ballEff;
};

struct BrCodeInObj {
  // A digit is stored one higher than it reads, so 7 is kept as 8 and zeroed memory means blank.
  // Subtract one before building the number.
  s32 value;  // digits: 0 blank, 1-10 digit 0-9; separators and cursor: a digit index
  s32 group;
  s32 large;
  ClActor *actor;
  // Points into the touch table of the same work, so a copied or moved BrCodeInWork would still
  // refer to the old table.
  u8 *touch;  // its entry of the touch table
  s16 dx, dy;
  u8 framesLeft;
  u8 scaleStep;
};

// Half sizes reach out from x and y to either side: x 100 with a half width of 12 spans 88 to 112.
struct BrCodeInKey {
  s16 x, y, halfWidth, halfHeight;
};
static_assert(sizeof(BrCodeInKey) == 8, "a key's rectangle");

struct BrCodeInWork {
  BrCodeInObj digit[BR_CODEIN_DIGITS];
  // Three groups leave two gaps, hence two separators.
  BrCodeInObj separator[2];
  BrCodeInObj cursor[3];
  BrCodeInObj button[2];
  s16 startX[4];
  u16 groupFirst[BR_CODEIN_GROUPS], groupEnd[BR_CODEIN_GROUPS];
  s32 state, subStep, frames;
  s32 total;
  s32 focus, prevFocus, focusFirst, focusEnd, prevFirst, prevEnd;
  ClActUnit *cellUnit;
  u32 pltt[3], chars[3], cells[3];  // object sets 11, 6 and 12
  QJL_BMN *buttons;
  // Each entry is four bytes, so a coordinate must fit 0-255.
  u8 touch[BR_CODEIN_TOUCHES][4];
  s32 inputMode;
  BmpOam *bmpOam;
  BmpOamActor *label[2];
  QJL_Bitmap *labelBmp[2];
  QJL_Font *font;
  s32 next, target, toLast;
  // A copy of the struct, but its text, cellUnit, res and ballEff still point to the caller's
  // objects, which must outlive the work.
  BrCodeInParam param;
  HeapID heap;
  s32 result;
  // Twelve digits reach 999999999999, far past the 4294967295 a u32 can hold, so the number must
  // stay 64 bits wide throughout.
  u64 number;
  BrBallPos touchPos;
};

struct BrCodeInProcWork {
  BrCodeInParam *param;
  BrCodeInWork *codeIn;
  BrMsgWin *text;
  PrintQueue *queue;
  HeapID heap;
  BrBallEff *ballEff;
};

extern PROC_FUNCTIONS BR_CODEIN_PROC_FUNCTIONS;

// The [3] on groupLen is not enforced, as the parameter is just a pointer; the caller must supply
// three lengths.
BrCodeInParam *BrCodeInParam_Create(HeapID heap, s32 length, ClActUnit *cellUnit, BrRes *res, BrBallEff *ballEff,
                                    const s32 groupLen[3]);
void BrCodeInParam_Free(BrCodeInParam *param);
BrCodeInWork *BrCodeIn_Init(const BrCodeInParam *param, HeapID heap);
void BrCodeIn_Main(BrCodeInWork *work);
s32 BrCodeIn_GetResult(const BrCodeInWork *work);
u64 BrCodeIn_GetNumber(const BrCodeInWork *work);
void BrCodeIn_Exit(BrCodeInWork *work);
void BrCodeIn_InitParam(BrCodeInWork *work, const s32 groupLen[3]);
void BrCodeIn_InitButtons(BrCodeInWork *work);

void BrCodeInDisp_SetCodeSizes(BrCodeInWork *work);
void BrCodeInDisp_AddCodeActors(BrCodeInWork *work);
void BrCodeInDisp_SetCodePositions(BrCodeInWork *work, BOOL moving);
void BrCodeInDisp_AddCursorActors(BrCodeInWork *work);
void BrCodeInDisp_UpdateCursors(BrCodeInWork *work);
void BrCodeInDisp_AddButtonActors(BrCodeInWork *work);
void BrCodeInDisp_UpdateCodeRects(BrCodeInWork *work);
void BrCodeInDisp_SetCodeCursor(BrCodeInWork *work, s32 index);
u32 BrCodeInDisp_GetCodeSequence(const BrCodeInObj *digit);

}  // namespace QZ_NS
