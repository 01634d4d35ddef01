// The code input: a number of up to twelve digits in up to three groups,
// typed on the lower screen's keypad or with the keys, handed back as text
// in the caller's parameter.
#pragma once
#include "base/qz_types.h"

#include "m2/app_params.h"
#include "m2/arc.h"
#include "m2/bmn.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/palette_fade.h"
#include "m2/proc.h"
#include "m2/tcb.h"

namespace QZ_NS {

// The rectangle count follows from the other counts: 12 for the keypad and 12 for the digits make
// 24, and CODEIN_RECTS leaves room for one more. A change to CODEIN_DIGITS has to be carried into
// it by hand.
enum : u32 {
  CODEIN_HEAP = 50,
  CODEIN_HEAP_SIZE = 0x40000,
  CODEIN_OVERLAY = 205,
  CODEIN_DIGITS = 12,
  CODEIN_GROUPS = 3,
  CODEIN_RECTS = 25,
  CODEIN_RECT_KEYS = 12,    // keys 0-9, backspace, OK
  CODEIN_KEY_BACK = 10,
  CODEIN_KEY_OK = 11,
  // These three index the palettes, chars and cells arrays of the work, which list digits, buttons
  // and cursors in the same order.
  CODEIN_RES_DIGITS = 0,
  CODEIN_RES_BUTTONS = 1,
  CODEIN_RES_CURSORS = 2,
};

enum : u32 {
  CODEIN_STATE_INIT = 0,
  CODEIN_STATE_INPUT = 1,
  CODEIN_STATE_MOVE = 2,
  CODEIN_STATE_END = 3,
  CODEIN_STATE_ERROR = 4,
};

enum : u32 { CODEIN_ACTION_NONE = 0, CODEIN_ACTION_FOCUS = 1, CODEIN_ACTION_CURSOR = 2, CODEIN_ACTION_MOVING = 255 };

struct CodeInDigit {
  // Shifted by one so that zero can mean blank: a typed 0 is stored as 1 and a 7 as 8. One has to
  // come off before the value enters a number.
  s32 value;  // 0 blank, 1-10 the digits 0-9
  // Group 3 belongs to groupRanges[2], since that array has only entries 0 to 2. groupOriginX has
  // four entries, so there index 3 is still in range.
  s32 group;  // 1-based
  s32 large;
  ClActor *actor;
  u8 *rect;
  s16 dx, dy;
  u8 moveFrames;
  u8 scaleStep;
};

struct CodeInSeparator {
  // Zero is the index of the first digit, so it can't stand for "none" here.
  s32 digit;  // the last digit of the group it follows; -1 for none
  ClActor *actor;
  s16 dx, dy;
  u8 moveFrames;
};

struct CodeInCodeCursor {
  s32 index;
  ClActor *actor;
};

struct CodeInKeyCursor {
  s32 shape;  // 1 on a digit key, 2 on backspace or OK
  ClActor *actor;
  s16 column, row;
};

struct CodeInPressMarker {
  s32 sequence;
  ClActor *actor;
};

struct CodeInButton {
  s32 press;
  s8 frames;
  ClActor *actor;
};

struct CodeInRange {
  s16 first, end;
};

struct CodeInWork {
  CodeInDigit digits[CODEIN_DIGITS];
  CodeInSeparator separators[2];
  CodeInCodeCursor codeCursor;
  CodeInKeyCursor keyCursor;
  CodeInPressMarker pressMarker;
  CodeInButton buttons[2];  // backspace, OK
  s16 groupOriginX[4];
  CodeInRange groupRanges[CODEIN_GROUPS];
  s32 state;
  s32 stateStep, moveStep, moveFrame;
  s32 digitCount;
  s32 focusGroup;
  // The group being left and its range are kept beside the new ones, so they must be saved before
  // focusGroup, focusFirst and focusEnd are overwritten.
  s32 prevFocusGroup;
  s32 focusFirst, focusEnd, prevFirst, prevEnd;
  QJL_ArcTool *archive;
  ClActUnit *actorUnit;
  s32 palettes[3], chars[3], cells[3];  // digits, buttons, cursors
  PaletteFade *fade;
  QJL_BMN *buttonManager;
  // Each edge is a single byte, so no coordinate can go beyond 255.
  u8 touchRects[CODEIN_RECTS][4];  // top, bottom, left, right
  u32 touchMode;
  BmpOam *bmpOam;
  BmpOamActor *buttonLabels[2];
  QJL_Bitmap *labelBitmaps[2];
  s32 labelPalette;
  BmpWin *messageWindow;
  QJL_Font *font;
  QJL_TCB *vblankTask;
  u32 pendingAction;
  u32 actionArg;
  u32 toLastDigit;
  CodeInParam param;
  BOOL ownParam;  // the result string is ours to free
};

// The five state functions share this signature, one for each CODEIN_STATE value from 0 to 4.
typedef int (*CodeInStateFunc)(CodeInWork *work);

extern PROC_FUNCTIONS CODEIN_PROC_FUNCTIONS;

int CodeIn_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int CodeIn_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int CodeIn_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);

void CodeIn_SetState(CodeInWork *work, s32 state);
int CodeIn_Main(CodeInWork *work);
int CodeIn_StateInit(CodeInWork *work);
int CodeIn_StateInput(CodeInWork *work);
int CodeIn_StateMove(CodeInWork *work);
int CodeIn_StateEnd(CodeInWork *work);
int CodeIn_StateError(CodeInWork *work);
void CodeIn_InitParam(CodeInWork *work);
void CodeIn_InitButtons(CodeInWork *work);
void CodeIn_InitBG(void);
void CodeIn_RunNext(CodeInWork *work);
void CodeIn_SetFocus(CodeInWork *work, s32 group);
void CodeIn_HandleKeys(CodeInWork *work);
void CodeIn_ButtonCallback(u32 button, u32 event, void *arg);
void CodeIn_Backspace(CodeInWork *work);
BOOL CodeIn_IsNumberValid(const CodeInWork *work);
// Twelve digits reach 999,999,999,999, far beyond the 4,294,967,295 that 32 bits hold, so the
// result must stay in a u64.
u64 CodeIn_GetNumber(const CodeInWork *work);
void CodeIn_Confirm(CodeInWork *work);

u16 CodeInDisp_GetCodeSequence(s32 value, s32 large);
void CodeInDisp_InitActors(CodeInWork *work);
void CodeInDisp_LoadResources(CodeInWork *work);
void CodeInDisp_SetCodeSizes(CodeInWork *work);
void CodeInDisp_AddCodeActors(CodeInWork *work);
void CodeInDisp_SetCodePositions(CodeInWork *work, BOOL animate);
void CodeInDisp_AddCursorActors(CodeInWork *work);
void CodeInDisp_UpdateCodeRects(CodeInWork *work);
void CodeInDisp_AddButtonTexts(CodeInWork *work);
void CodeInDisp_CreateMessageWindow(CodeInWork *work);
// Works from the window and font it is given, not from the work. Its number has 32 bits, so a full
// twelve-digit code would not fit.
void CodeInDisp_DrawMessage(BmpWin *window, u32 msgId, QJL_Font *font, u32 number);
void CodeInDisp_UpdateCursors(CodeInWork *work);
void CodeInDisp_UpdateButtons(CodeInWork *work);
void CodeInDisp_FreeAll(CodeInWork *work);

} // namespace QZ_NS
