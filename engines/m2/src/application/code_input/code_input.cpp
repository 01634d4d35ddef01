// The code input: its process, the states of typing, moving between groups,
// the error and the end, the keypad by keys and touch, and the row of
// digits that slides and scales whenever the group being typed changes.
#include "m2/code_input.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

// The same bank layout goes to both the background system and the actor system, so both agree on
// where their video memory lies.
QZ_MACHDATA static QJL_BGSysVRAMBanks sCodeInVramBanks = {};
QZ_ASSET(QZ_GAME_CODE, "code_input_sCodeInVramBanks", sCodeInVramBanks, "s32")
// Main layers 1-3.
QZ_MACHDATA static QJL_BGSysHeader sCodeInBgMain[3] = {};
QZ_ASSET(QZ_GAME_CODE, "code_input_sCodeInBgMain", sCodeInBgMain, "s32*2,u32*2,u8*4,u32,u8*4,s32")
// Sub layers 0-3.
QZ_MACHDATA static QJL_BGSysHeader sCodeInBgSub[4] = {};
QZ_ASSET(QZ_GAME_CODE, "code_input_sCodeInBgSub", sCodeInBgSub, "s32*2,u32*2,u8*4,u32,u8*4,s32")
// Key number (0-9, 10 backspace, 11 OK) by row and column.
QZ_MACHDATA static u32 sCodeInKeyGrid[3][5] = {};
QZ_ASSET(QZ_GAME_CODE, "code_input_sCodeInKeyGrid", sCodeInKeyGrid, "u32")
// By key: centre x, centre y, half width, half height.
QZ_MACHDATA static s16 sCodeInKeyRects[CODEIN_RECT_KEYS][4] = {};
QZ_ASSET(QZ_GAME_CODE, "code_input_sCodeInKeyRects", sCodeInKeyRects, "s16")
// By key: the key cursor's column and row.
QZ_MACHDATA static u8 sCodeInKeyCursorPos[CODEIN_RECT_KEYS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "code_input_sCodeInKeyCursorPos", sCodeInKeyCursorPos, "u8")
// Where the row starts by focused group 0-2 (group 3 repeats 2); row 0
// when the first group has four digits.
QZ_MACHDATA static s32 sCodeInGroupOrigins[2][3] = {};
QZ_ASSET(QZ_GAME_CODE, "code_input_sCodeInGroupOrigins", sCodeInGroupOrigins, "s32")
QZ_MACHDATA static FX_fx32 sCodeInScalesLarge[8] = {};
// Indexed by a digit's scaleStep while its group grows. The step stops at SCALE_STEPS, so entries
// 0 to 5 are the ones read.
QZ_ASSET(QZ_GAME_CODE, "code_input_sCodeInScalesLarge", sCodeInScalesLarge, "fx32")
QZ_MACHDATA static FX_fx32 sCodeInScalesSmall[8] = {};
// Read the same way as the large table, for the digits of the group that is losing the focus.
QZ_ASSET(QZ_GAME_CODE, "code_input_sCodeInScalesSmall", sCodeInScalesSmall, "fx32")

QZ_MACHDATA static CodeInStateFunc sCodeInStates[5] = {CodeIn_StateInit, CodeIn_StateInput, CodeIn_StateMove,
                                                      CodeIn_StateEnd, CodeIn_StateError};

// CodeIn_ProcMain is called again until it returns 1; CodeIn_ProcExit then undoes what
// CodeIn_ProcInit set up.
QZ_MACHDATA PROC_FUNCTIONS CODEIN_PROC_FUNCTIONS = {CodeIn_ProcInit, CodeIn_ProcMain, CodeIn_ProcExit};

namespace {
// The RECT_ values index touchRects and double as button numbers in CodeIn_ButtonCallback: the
// digits of the code come first, then keys 0-9 at 12 to 21, backspace at 22, OK at 23 and the end
// mark at 24. Keypad key k is therefore entry RECT_KEY0 + k, which needs backspace and OK to stay
// keys 10 and 11.
enum : u32 {
  ARCHIVE = 58,
  FONT_ARC = 23,
  FONT_FILE = 0,
  FONT_PALETTE_FILE = 5,
  MSG_ARC = 2,
  MSG_FILE = 28,
  MSG_BACK_LABEL = 3,
  MSG_OK_LABEL = 4,
  MSG_TOO_LARGE_1 = 5,
  MSG_TOO_LARGE_2 = 6,
  MSG_CHARS = 88,
  SUB_LAYER0 = 4,
  SUB_LAYER1 = 5,
  WINDOW_X = 2,
  WINDOW_Y = 19,
  WINDOW_W = 27,
  WINDOW_H = 4,
  WINDOW_PALETTE = 12,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 11,
  WINDOW_BACK = 15,
  LABEL_COLOUR = 15808,
  LABEL_W = 10,
  LABEL_H = 2,
  LABEL_PALETTE_SLOT = 4,
  FADE_BYTES = 512,
  UNIT_ACTORS = 64,
  VBLANK_PRIORITY = 16,
  ROW_Y = 24,
  ROW_X = 76,
  CURSOR_BELOW = 16,
  SEQ_SEPARATOR = 22,
  SEQ_SMALL = 11,
  MARKER_SEQ = 1,
  MARKER_FLASH = 3,
  MOVE_FRAMES = 4,
  SCALE_STEPS = 6,
  BUTTON_END_FRAME = 10,
  RECT_KEY0 = 12,
  RECT_BACK = 22,
  RECT_OK = 23,
  RECT_END = 24,
  RECT_SKIPPED = 253,
  SE_MOVE = 1352,
  SE_DIGIT = 1356,
  SE_OK = 1357,
  SE_BACK = 1363,
  OBJ_MODE_XLU = 1,
  KIND_ANY = 0,
};
constexpr HeapID kHeap = (HeapID)CODEIN_HEAP;

// Rectangle edges are stored as bytes, so an edge off the screen is pinned to 0 or 255 instead of
// wrapping round.
u8 Clamp8(s32 v) { return (u8)(v < 0 ? 0 : v > 255 ? 255 : v); }
// A top of 253 and up marks a skipped entry, a circle or the table's end.
u8 Top(s32 v) { return (u8)(v < 0 ? 0 : v >= (s32)RECT_SKIPPED ? RECT_SKIPPED - 1 : v); }

// Gives null for an index outside the digits in use, which also covers a code of no digits at all.
CodeInDigit *DigitAt(CodeInWork *w, s32 i) { return i >= 0 && i < w->digitCount ? &w->digits[i] : nullptr; }

// The sequence follows both the value and the size, so this must be called again after either one
// changes.
void ShowDigit(CodeInDigit &d) {
  if (d.actor) ClActor_SetSequence(d.actor, CodeInDisp_GetCodeSequence(d.value, d.large));
}

// The cursor takes its place from the digit's actor, not from stored numbers, so the digit must
// already stand where it belongs. Without such an actor it falls back to x 0 on the row's height.
void PlaceCodeCursor(CodeInWork *w) {
  if (!w->codeCursor.actor) return;
  s16 x = 0, y = ROW_Y;
  if (CodeInDigit *d = DigitAt(w, w->codeCursor.index); d && d->actor) ClActor_GetPos(d->actor, &x, &y);
  ClActor_SetPos(w->codeCursor.actor, x, (s16)(y + CURSOR_BELOW));
}

void KeyRectCentre(u32 key, s16 *x, s16 *y) {
  *x = key < CODEIN_RECT_KEYS ? sCodeInKeyRects[key][0] : 0;
  *y = key < CODEIN_RECT_KEYS ? sCodeInKeyRects[key][1] : 0;
}

// A table entry past the keypad reads as key 0.
u32 KeyAt(const CodeInWork *w) {
  // The casts turn a negative row or column into a huge number, so one comparison each covers both
  // ends of the range.
  const u32 r = (u32)w->keyCursor.row, c = (u32)w->keyCursor.column;
  const u32 key = r < 3 && c < 5 ? sCodeInKeyGrid[r][c] : 0;
  return key < CODEIN_RECT_KEYS ? key : 0;
}

void PlaceKeyCursor(CodeInWork *w) {
  const u32 key = KeyAt(w);
  // The shape is also the actor's sequence number: 1 for the digit keys, 2 for backspace and OK.
  // It is kept up to date even when there is no actor.
  w->keyCursor.shape = key >= CODEIN_KEY_BACK ? 2 : 1;
  if (!w->keyCursor.actor) return;
  s16 x, y;
  KeyRectCentre(key, &x, &y);
  ClActor_SetPos(w->keyCursor.actor, x, y);
  ClActor_SetSequence(w->keyCursor.actor, (u16)w->keyCursor.shape);
}

// Swaps the key cursor for the marker's flash on the pressed key. CodeInDisp_UpdateCursors ends
// the flash when the animation stops and decides then whether the key cursor shows again.
void FlashMarker(CodeInWork *w, u32 key) {
  w->pressMarker.sequence = MARKER_FLASH;
  if (ClActor *a = w->pressMarker.actor) {
    s16 x, y;
    KeyRectCentre(key, &x, &y);
    ClActor_SetPos(a, x, y);
    ClActor_SetSequence(a, MARKER_FLASH);
    ClActor_SetVisible(a, TRUE);
  }
  if (w->keyCursor.actor) ClActor_SetVisible(w->keyCursor.actor, FALSE);
}

// Restarts the animation from its first frame, even if an earlier press is still running;
// CodeInDisp_UpdateButtons does the counting.
void PressButton(CodeInWork *w, u32 b) {
  w->buttons[b].press = 1;
  w->buttons[b].frames = 0;
}

// Only queues the change; CodeIn_RunNext carries it out on the next pass through the input state.
// Group 0 means that no group is focused, and toLast picks the end of the group where the cursor
// lands.
void Focus(CodeInWork *w, s32 group, u32 toLast) {
  w->pendingAction = CODEIN_ACTION_FOCUS;
  w->actionArg = (u32)group;
  w->toLastDigit = toLast;
}

// Queued like a focus change and sharing the same single slot, so a later request in the same
// frame replaces an earlier one.
void MoveCursor(CodeInWork *w, s32 digit) {
  w->pendingAction = CODEIN_ACTION_CURSOR;
  w->actionArg = (u32)digit;
}

// The digit at the cursor takes the key's digit; then the cursor goes on.
// Returns TRUE when that was the code's last digit.
BOOL TypeDigit(CodeInWork *w, u32 key) {
  CodeInDigit *d = DigitAt(w, w->codeCursor.index);
  if (!d) return FALSE;
  // Values are stored one higher than the digit, so that 0 can mean not typed yet. Key 7 is stored
  // as 8.
  d->value = (s32)key + 1;
  ShowDigit(*d);
  FlashMarker(w, key);
  const s32 next = w->codeCursor.index + 1;
  if (next >= w->digitCount) {
    // With the last digit typed no group keeps the focus, so the whole row shrinks to the small
    // size and digit keys stop working until a digit is chosen again.
    Focus(w, 0, 0);
    return TRUE;
  }
  // Inside the group only the cursor moves. Crossing into another group needs the row to slide and
  // scale, which goes through the focus change.
  if (w->digits[next].group == w->focusGroup) MoveCursor(w, next);
  else Focus(w, w->digits[next].group, 0);
  return FALSE;
}

void Ok(CodeInWork *w) {
  // Confirming moves to the end state; a refused number leaves the typed digits as they are and
  // moves to the error state.
  if (CodeIn_IsNumberValid(w)) {
    CodeIn_Confirm(w);
    QJL_SndSEPlay(SE_OK);
  } else {
    CodeIn_SetState(w, CODEIN_STATE_ERROR);
  }
}

// The cursor one digit on (dir 1) or back (-1), wrapping at the ends.
void StepCursor(CodeInWork *w, s32 dir) {
  // Without this check the wrap below would settle on an index with no digit behind it.
  if (w->digitCount <= 0) return;
  s32 i = w->codeCursor.index + dir;
  // With twelve digits, stepping back from 0 gives -1 and so 11; stepping on from 11 gives 12 and
  // so 0.
  if (i < 0) i = w->digitCount - 1;
  if (i >= w->digitCount) i = 0;
  // Going backwards into another group lands on its last digit, going forwards on its first, so
  // the cursor passes through the code without jumps.
  if (w->digits[i].group == w->focusGroup) MoveCursor(w, i);
  else Focus(w, w->digits[i].group, dir < 0 ? 1 : 0);
  QJL_SndSEPlay(SE_MOVE);
}

void VBlank(QJL_TCB *, void *data) {
  // Palettes and actors are sent to the hardware during the blank, when the screen is not being
  // drawn. The task reads the work area, so CodeIn_ProcExit removes it before freeing anything.
  CodeInWork *w = (CodeInWork *)data;
  if (w->fade) PaletteFade_Transfer(w->fade);
  ClActSys_VBlank();
}

void FreeParamCopy(CodeInWork *w) {
  // Only a result buffer made by this process is freed. One passed in by the caller stays the
  // caller's, and just the pointer to it is dropped.
  if (w->ownParam && w->param.result) QJL_StrBufFree(w->param.result);
  w->param.result = nullptr;
}
}  // namespace

// ---------------------------------------------------------------- parameter and buttons

void CodeIn_InitParam(CodeInWork *w) {
  // Starts in touch mode, which keeps the key cursor hidden until a key is pressed.
  w->touchMode = 1;
  // At most twelve digits, whatever the caller asks.
  u32 left = CODEIN_DIGITS, g[CODEIN_GROUPS];
  // Each group takes what it asks for out of what is left. Groups of 5, 5 and 5 become 5, 5 and 2.
  for (u32 i = 0; i < CODEIN_GROUPS; i++) {
    g[i] = w->param.groups[i] < left ? w->param.groups[i] : left;
    left -= g[i];
  }
  if (g[0] + g[1] + g[2] < w->param.groups[0] + w->param.groups[1] + w->param.groups[2] ||
      w->param.groups[0] > CODEIN_DIGITS)
    std::fprintf(stderr, "qzport: code input: groups %u, %u, %u are capped at %u digits\n",
                 (unsigned)w->param.groups[0], (unsigned)w->param.groups[1], (unsigned)w->param.groups[2],
                 (unsigned)CODEIN_DIGITS);
  s16 first = 0;
  for (u32 i = 0; i < CODEIN_GROUPS; i++) {
    // Ranges hold the first index and the one past the last. Groups of 4, 4 and 4 give 0-4, 4-8
    // and 8-12; an empty group has both ends equal.
    w->groupRanges[i] = {first, (s16)(first + g[i])};
    first = (s16)(first + g[i]);
  }
  w->digitCount = (s32)(g[0] + g[1] + g[2]);
  // The first group is focused directly, without CodeIn_SetFocus, so there is no previous group
  // and nothing slides when the screen opens.
  w->focusGroup = 1;
  w->focusFirst = w->groupRanges[0].first;
  w->focusEnd = w->groupRanges[0].end;
  const u32 row = g[0] == 4 ? 0 : 1;
  w->groupOriginX[0] = (s16)sCodeInGroupOrigins[row][0];
  w->groupOriginX[1] = (s16)sCodeInGroupOrigins[row][1];
  w->groupOriginX[2] = (s16)sCodeInGroupOrigins[row][2];
  w->groupOriginX[3] = (s16)sCodeInGroupOrigins[row][2];
  // A separator is tied to the digit it follows: groups of 4, 4 and 4 give 3 and 7. An empty first
  // group gives -1, which matches no digit, so that separator is never placed in the row.
  w->separators[0].digit = (s32)g[0] - 1;
  w->separators[1].digit = (s32)(g[0] + g[1]) - 1;
  // Group numbers on the digits start at 1, which leaves 0 free to mean no group.
  for (u32 i = 0; i < CODEIN_GROUPS; i++)
    for (s32 k = w->groupRanges[i].first; k < w->groupRanges[i].end; k++) w->digits[k].group = (s32)i + 1;
}

void CodeIn_InitButtons(CodeInWork *w) {
  // Each digit points at its own entry in the shared table, so what CodeInDisp_UpdateCodeRects
  // writes lands in the table given to the button manager.
  for (u32 i = 0; i < CODEIN_DIGITS; i++) w->digits[i].rect = w->touchRects[i];
  // Digits not in use are skipped entries: they can never be touched.
  for (u32 i = 0; i < CODEIN_DIGITS; i++) w->touchRects[i][0] = RECT_SKIPPED;
  // Turns centre and half size into top, bottom, left and right. A centre y of 100 with a half
  // height of 10 gives 90 and 110. These entries stay fixed, while those of the digits are
  // rewritten after each slide.
  for (u32 k = 0; k < CODEIN_RECT_KEYS; k++) {
    const s16 *b = sCodeInKeyRects[k];
    u8 *r = w->touchRects[RECT_KEY0 + k];
    r[0] = Top(b[1] - b[3]);
    r[1] = Clamp8(b[1] + b[3]);
    r[2] = Clamp8(b[0] - b[2]);
    r[3] = Clamp8(b[0] + b[2]);
  }
  // Written directly, because Top would pull it down to 252 and the table would have no end.
  w->touchRects[RECT_END][0] = 255;
  w->buttonManager = QJL_BMN_Create(&w->touchRects[0][0], CodeIn_ButtonCallback, w, kHeap);
}

void CodeIn_InitBG(void) {
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sCodeInVramBanks);
  // Cleared before any layer is set up, so that nothing left in video memory can show through.
  std::memset(s_HW_BG_VRAM, 0, GX_BG_VRAM_SIZE);
  std::memset(s_HW_DB_BG_VRAM, 0, GX_DB_BG_VRAM_SIZE);
  std::memset(s_HW_OBJ_VRAM, 0, GX_OBJ_VRAM_SIZE);
  std::memset(s_HW_DB_OBJ_VRAM, 0, GX_DB_OBJ_VRAM_SIZE);
  for (u32 i = 0; i < 3; i++) {
    // The main screen starts at layer 1 and the sub screen at layer 4, so layers 1 to 7 are
    // created here and CodeIn_ProcExit releases the same seven.
    QJL_BGSysCreateBG(1 + i, &sCodeInBgMain[i], 0);
    QJL_BGSysClearScr(1 + i);
  }
  for (u32 i = 0; i < 4; i++) {
    QJL_BGSysCreateBG(SUB_LAYER0 + i, &sCodeInBgSub[i], 0);
    QJL_BGSysClearScr(SUB_LAYER0 + i);
  }
  // The other layers are created but stay off; the main screen shows layer 1, the sub screen its
  // layers 0 and 1, and both show their actors.
  QJL_BGSysSetBGEnabledA(PLANE_BG0 | PLANE_BG2 | PLANE_BG3, 0);
  QJL_BGSysSetBGEnabledA(PLANE_BG1, 1);
  QJL_BGSysSetBGEnabledB(PLANE_BG2 | PLANE_BG3, 0);
  QJL_BGSysSetBGEnabledB(PLANE_BG0 | PLANE_BG1, 1);
  QJL_BGSysSetDisplayLayout(0);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, 1);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, 1);
}

// ---------------------------------------------------------------- process

int CodeIn_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  // The work area and the rest of the allocations made here come from this child heap, so it has
  // to exist first and be deleted last.
  QJL_HeapCreateChild(1, kHeap, CODEIN_HEAP_SIZE);
  CodeInWork *w = (CodeInWork *)QJL_ProcInitSubsystem(proc, sizeof(CodeInWork), kHeap);
  // The zeros matter: they make each pointer null, mark each digit as not typed and choose entry 0
  // of the state table, CodeIn_StateInit.
  std::memset(w, 0, sizeof *w);
  if (param) {
    // The fields are copied but the result pointer still refers to the caller's buffer, so the
    // confirmed digits arrive there directly.
    w->param = *(const CodeInParam *)param;
  } else {
    const u32 groups[3] = {4, 4, 4};
    // Without a parameter the screen takes any number, in three groups of four digits.
    CodeInParam *own = CodeInParam_Create(kHeap, KIND_ANY, 0, CODEIN_DIGITS, groups);
    w->param = *own;
    // Only the outer structure is freed. Its result buffer lives on through the copy, and ownParam
    // has it freed at exit.
    QJL_HeapFree(own);
    w->ownParam = TRUE;
  }
  // Both screens stay dark while their layers and video memory are rebuilt.
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  w->archive = QJL_ArcSysCreateFileHandle(ARCHIVE, kHeap);
  if (!w->archive) std::fprintf(stderr, "qzport: code input: archive %u is missing\n", (unsigned)ARCHIVE);
  QJL_BGSysCreate(kHeap);
  BmpWin_InitAllocator(kHeap);
  w->fade = PaletteFade_Create(kHeap);
  if (w->fade) {
    PaletteFade_SetTransferAll(w->fade, TRUE);
    PaletteFade_AllocBuffer(w->fade, 0, FADE_BYTES, kHeap);
  }
  w->font = QJL_FontCreate(FONT_ARC, FONT_FILE, FONT_STREAMED, FALSE, kHeap);
  CodeIn_InitBG();
  CodeInDisp_InitActors(w);
  CodeIn_InitParam(w);
  CodeIn_InitButtons(w);
  // No first plane is named, so the blending is left to actors in translucent mode, such as the
  // key cursor and the press marker.
  G2_SetBlendAlpha(0, PLANE_BG1 | PLANE_BG2, 15, 7);
  G2S_SetBlendAlpha(0, PLANE_BG1 | PLANE_BG2 | PLANE_BG3, 7, 8);
  // Added only once the fade and the actor system exist, since the task uses both.
  w->vblankTask = QJL_VBlankTCBAdd(VBlank, w, VBLANK_PRIORITY);
  QJL_NetSetIconScreen(1, kHeap);
  return 1;
}

int CodeIn_ProcMain(QJL_Proc *, int *, void *, void *work) {
  CodeInWork *w = (CodeInWork *)work;
  if (!w) return 1;
  // The state runs before the drawing, so this frame's moves and sequence changes are included in
  // what is drawn.
  const int done = CodeIn_Main(w);
  ClActSys_Draw();
  return done ? 1 : 0;
}

int CodeIn_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  CodeInWork *w = (CodeInWork *)work;
  if (w) {
    // The order of this teardown matters: the blank task stops first, actors and the window go
    // before the systems they belong to, layers are turned off before they are released, and the
    // heap that holds all of it goes last.
    if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
    w->vblankTask = nullptr;
    CodeInDisp_FreeAll(w);
    if (w->font) QJL_FontFree(w->font);
    BmpWin_FreeAllocator();
    QJL_BGSysSetBGEnabledA(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3, 0);
    QJL_BGSysSetBGEnabledB(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3, 0);
    for (u32 layer = 1; layer <= 7; layer++) QJL_BGSysReleaseBG(layer);
    QJL_BGSysFree();
    if (w->fade) {
      PaletteFade_FreeBuffer(w->fade, 0);
      PaletteFade_Free(w->fade);
    }
    if (w->archive) QJL_ArcToolFree(w->archive);
    if (w->buttonManager) QJL_BMN_Delete(w->buttonManager);
    FreeParamCopy(w);
  }
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(kHeap);
  return 1;
}

// ---------------------------------------------------------------- states

void CodeIn_SetState(CodeInWork *w, s32 state) {
  w->state = state;
  // A state always starts at step 0. Those that return to the input state set the step to 1
  // afterwards, so that it does not wait for the opening wipe again.
  w->stateStep = w->moveStep = w->moveFrame = 0;
}

int CodeIn_Main(CodeInWork *w) {
  // The cast makes a negative state large as well, so a number outside the table closes the screen
  // instead of calling through a wrong entry.
  const u32 s = (u32)w->state < 5 ? (u32)w->state : (u32)CODEIN_STATE_END;
  const int done = sCodeInStates[s](w);
  // These run in every state, so a key flash or a button press goes on animating while the row
  // moves or the screen closes.
  CodeInDisp_UpdateCursors(w);
  CodeInDisp_UpdateButtons(w);
  return done;
}

int CodeIn_StateInit(CodeInWork *w) {
  // The order is needed: actors can only be made from loaded resources, their first sequence
  // depends on the size, and the cursor and touch rectangles are read from positions already set.
  CodeInDisp_LoadResources(w);
  CodeInDisp_SetCodeSizes(w);
  CodeInDisp_AddCodeActors(w);
  CodeInDisp_SetCodePositions(w, FALSE);
  CodeInDisp_AddCursorActors(w);
  CodeInDisp_UpdateCodeRects(w);
  CodeInDisp_AddButtonTexts(w);
  CodeInDisp_CreateMessageWindow(w);
  CodeIn_SetState(w, CODEIN_STATE_INPUT);
  QJL_WipeSet(0, 1, 1, 0, 6, 1, kHeap);
  return 0;
}

int CodeIn_StateInput(CodeInWork *w) {
  // No input is taken until the opening wipe is over.
  if (w->stateStep == 0) {
    if (!QJL_WipeIsFinished()) return 0;
    w->stateStep = 1;
  }
  // Carries out what the last frame queued. A focus change switches to the moving state here, and
  // then no input is read this frame.
  CodeIn_RunNext(w);
  if (w->state != CODEIN_STATE_INPUT) return 0;
  if (w->buttonManager) QJL_BMN_Main(w->buttonManager);
  // Touch comes first; keys are read only if it queued no action and left the state alone.
  if (w->state != CODEIN_STATE_INPUT || w->pendingAction != CODEIN_ACTION_NONE) return 0;
  CodeIn_HandleKeys(w);
  return 0;
}

int CodeIn_StateMove(CodeInWork *w) {
  // A full move takes seven frames: four that slide and scale, two that only finish the scaling,
  // and one that settles the cursor.
  w->moveFrame++;
  auto inNew = [w](const CodeInDigit &d) { return w->focusGroup != 0 && d.group == w->focusGroup; };
  auto inPrev = [w](const CodeInDigit &d) { return w->prevFocusGroup != 0 && d.group == w->prevFocusGroup; };
  auto scale = [&](CodeInDigit &d) {
    // The newly focused group grows, the one left behind shrinks, and the others keep their scale.
    // With no group focused only the shrinking part is left.
    const FX_fx32 *table = inNew(d) ? sCodeInScalesLarge : inPrev(d) ? sCodeInScalesSmall : nullptr;
    if (!table || d.scaleStep >= SCALE_STEPS) return;
    if (d.actor) ClActor_SetScale(d.actor, table[d.scaleStep], table[d.scaleStep]);
    d.scaleStep++;
  };
  switch (w->moveStep) {
  case 0: {
    if (w->codeCursor.actor) ClActor_SetVisible(w->codeCursor.actor, FALSE);
    for (s32 i = 0; i < w->digitCount; i++) {
      CodeInDigit &d = w->digits[i];
      if (!d.moveFrames) continue;
      if (d.actor) {
        // The step is added to where the actor stands now, so the slide relies on nothing else
        // moving the digits meanwhile.
        s16 x, y;
        ClActor_GetPos(d.actor, &x, &y);
        ClActor_SetPos(d.actor, (s16)(x + d.dx), (s16)(y + d.dy));
      }
      d.moveFrames--;
      scale(d);
    }
    for (CodeInSeparator &s : w->separators) {
      if (!s.moveFrames) continue;
      if (s.actor) {
        s16 x, y;
        ClActor_GetPos(s.actor, &x, &y);
        ClActor_SetPos(s.actor, (s16)(x + s.dx), (s16)(y + s.dy));
      }
      s.moveFrames--;
    }
    // Every digit is given the same number of frames, so the first one speaks for the whole row.
    if (w->digitCount == 0 || w->digits[0].moveFrames == 0) {
      // The sizes were switched when the move began, but the pictures change only now, part way
      // through the scaling; the remaining scale steps then run on the new picture.
      for (s32 i = 0; i < w->digitCount; i++)
        if (inNew(w->digits[i]) || inPrev(w->digits[i])) ShowDigit(w->digits[i]);
      w->moveStep = 1;
    }
    break;
  }
  case 1:
    for (s32 i = 0; i < w->digitCount; i++) scale(w->digits[i]);
    // Frames 5 and 6 apply scale steps 4 and 5, the last two of the six.
    if (w->moveFrame >= (s32)SCALE_STEPS) w->moveStep = 2;
    break;
  default: {
    // Touch areas follow the digits only once these have come to rest; no touch is read during the
    // move.
    CodeInDisp_UpdateCodeRects(w);
    s32 at = 0;
    // For a group covering 4 to 8 the cursor goes to 4 when entered forwards and to 7 when entered
    // backwards. With no group focused it goes to 0 and is hidden below.
    if (w->focusGroup != 0 && w->focusEnd > w->focusFirst) at = w->toLastDigit ? w->focusEnd - 1 : w->focusFirst;
    w->codeCursor.index = at;
    PlaceCodeCursor(w);
    if (w->codeCursor.actor) ClActor_SetVisible(w->codeCursor.actor, w->focusGroup != 0);
    // Frees the slot that was held as CODEIN_ACTION_MOVING, so that input can queue actions again.
    w->pendingAction = CODEIN_ACTION_NONE;
    CodeIn_SetState(w, CODEIN_STATE_INPUT);
    w->stateStep = 1;  // the wipe is long over
    break;
  }
  }
  return 0;
}

int CodeIn_StateEnd(CodeInWork *w) {
  // The first call starts the closing wipe; later calls wait for it, and the 1 returned at its end
  // finishes the process.
  if (w->stateStep == 0) {
    QJL_WipeSet(0, 0, 0, 0, 6, 1, kHeap);
    w->stateStep = 1;
    return 0;
  }
  return QJL_WipeIsFinished() ? 1 : 0;
}

int CodeIn_StateError(CodeInWork *w) {
  // The message is drawn once and the return leaves it up for at least a frame before a key or
  // touch can dismiss it.
  if (w->stateStep == 0) {
    CodeInDisp_DrawMessage(w->messageWindow, w->param.mode == 2 ? MSG_TOO_LARGE_2 : MSG_TOO_LARGE_1, w->font,
                           w->param.number);
    w->stateStep = 1;
    return 0;
  }
  if ((GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchPressed()) {
    // The mode doubles as the number of the prompt message, so this puts back the text shown
    // before the error.
    CodeInDisp_DrawMessage(w->messageWindow, w->param.mode, w->font, w->param.number);
    CodeIn_SetState(w, CODEIN_STATE_INPUT);
    w->stateStep = 1;
  }
  return 0;
}

// ---------------------------------------------------------------- actions and input

void CodeIn_SetFocus(CodeInWork *w, s32 group) {
  // The old group is kept because CodeIn_StateMove needs to know which digits to shrink.
  w->prevFocusGroup = w->focusGroup;
  w->prevFirst = w->focusFirst;
  w->prevEnd = w->focusEnd;
  // A number outside the groups counts as no focus, and its range below is empty.
  w->focusGroup = group >= 1 && group <= (s32)CODEIN_GROUPS ? group : 0;
  if (w->focusGroup) {
    w->focusFirst = w->groupRanges[w->focusGroup - 1].first;
    w->focusEnd = w->groupRanges[w->focusGroup - 1].end;
  } else {
    w->focusFirst = w->focusEnd = 0;
  }
}

void CodeIn_RunNext(CodeInWork *w) {
  if (w->pendingAction == CODEIN_ACTION_FOCUS) {
    // The focus must change first: the sizes are worked out from it, and the positions depend on
    // the focused group and its range.
    CodeIn_SetFocus(w, (s32)w->actionArg);
    CodeInDisp_SetCodeSizes(w);
    CodeInDisp_SetCodePositions(w, TRUE);
    // The slot stays taken during the move, until CodeIn_StateMove clears it.
    w->pendingAction = CODEIN_ACTION_MOVING;
    CodeIn_SetState(w, CODEIN_STATE_MOVE);
  } else if (w->pendingAction == CODEIN_ACTION_CURSOR) {
    if ((s32)w->actionArg < w->digitCount) w->codeCursor.index = (s32)w->actionArg;
    PlaceCodeCursor(w);
    w->pendingAction = CODEIN_ACTION_NONE;
  }
}

void CodeIn_ButtonCallback(u32 button, u32 event, void *arg) {
  CodeInWork *w = (CodeInWork *)arg;
  // A touch that confirms or fails the code changes the state, so further events are ignored from
  // then on.
  if (w->state != CODEIN_STATE_INPUT || event != QJL_BMN_EVENT_TOUCH) return;
  if (w->pendingAction != CODEIN_ACTION_NONE) return;  // one action a frame
  // Touching hides the key cursor until the next key press.
  w->touchMode = 1;
  if (button < CODEIN_DIGITS) {
    if ((s32)button >= w->digitCount) return;
    QJL_SndSEPlay(SE_MOVE);
    if (w->digits[button].group == w->focusGroup) MoveCursor(w, (s32)button);
    else Focus(w, w->digits[button].group, 0);
  } else if (button < RECT_BACK) {
    // Once the code is complete the digit keys do nothing until a digit or backspace brings a
    // group back into focus.
    if (w->focusGroup == 0) return;
    // Button 12 is key 0 and button 21 is key 9.
    const u32 key = button - RECT_KEY0;
    QJL_SndSEPlay(SE_DIGIT);
    // The hidden key cursor follows the touched key, so changing over to the keys carries on from
    // there.
    w->keyCursor.column = sCodeInKeyCursorPos[key][0];
    w->keyCursor.row = sCodeInKeyCursorPos[key][1];
    TypeDigit(w, key);
  } else if (button == RECT_BACK) {
    w->keyCursor.column = 0;
    w->keyCursor.row = 2;
    QJL_SndSEPlay(SE_BACK);
    CodeIn_Backspace(w);
  } else if (button == RECT_OK) {
    w->keyCursor.column = 3;
    w->keyCursor.row = 2;
    Ok(w);
  }
}

void CodeIn_HandleKeys(CodeInWork *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  // The key press that leaves touch mode only brings up the key cursor; it does not move it or
  // type anything.
  if (w->touchMode) {
    if (pressed) {
      w->touchMode = 0;
      PlaceKeyCursor(w);
    }
    return;
  }
  // Taken before any movement, so the branches below act on the key the cursor was on at the start
  // of the frame.
  const u32 key = KeyAt(w);
  CodeInKeyCursor &c = w->keyCursor;
  // One input is handled per frame. Directions win over A, A over B, and the shoulder keys come
  // last.
  if (typed & KEY_UP) {
    c.row = (s16)(c.row == 0 ? 2 : c.row - 1);
    QJL_SndSEPlay(SE_MOVE);
  } else if (typed & KEY_DOWN) {
    c.row = (s16)((c.row + 1) % 3);
    QJL_SndSEPlay(SE_MOVE);
  } else if (typed & (KEY_RIGHT | KEY_LEFT)) {
    // On backspace and OK, left and right do the same thing: they swap between the two instead of
    // going column by column.
    if (key == CODEIN_KEY_BACK) c.column = 3;
    else if (key == CODEIN_KEY_OK) c.column = 0;
    else if (typed & KEY_RIGHT) c.column = (s16)((c.column + 1) % 5);
    else c.column = (s16)(c.column == 0 ? 4 : c.column - 1);
    QJL_SndSEPlay(SE_MOVE);
  } else if (pressed & KEY_A) {
    if (key == CODEIN_KEY_BACK) {
      CodeIn_Backspace(w);
      QJL_SndSEPlay(SE_BACK);
    } else if (key == CODEIN_KEY_OK) {
      Ok(w);
    } else if (w->focusGroup != 0) {
      // After the last digit the cursor jumps to OK, so the next A confirms the code.
      if (TypeDigit(w, key)) {
        c.row = 2;
        c.column = 3;
        QJL_SndSEPlay(SE_MOVE);
      } else {
        QJL_SndSEPlay(SE_DIGIT);
      }
    } else {
      return;
    }
  } else if (pressed & KEY_B) {
    CodeIn_Backspace(w);
    QJL_SndSEPlay(SE_BACK);
  } else if (typed & KEY_L) {
    StepCursor(w, -1);
  } else if (typed & KEY_R) {
    StepCursor(w, 1);
  } else {
    return;
  }
  // Reached after each handled input, so position and shape always match the new row and column.
  PlaceKeyCursor(w);
}

void CodeIn_Backspace(CodeInWork *w) {
  // The button is shown pressed even when there is nothing to delete.
  PressButton(w, 0);
  if (w->digitCount <= 0) return;
  // From the finished code, backspace only reopens the last group with the cursor on its last
  // digit; that digit is erased by the next one.
  if (w->focusGroup == 0) {
    w->codeCursor.index = w->digitCount - 1;
    Focus(w, w->digits[w->codeCursor.index].group, 1);
    return;
  }
  CodeInDigit *d = DigitAt(w, w->codeCursor.index);
  if (!d) return;
  // The digit under the cursor is the one cleared, and then the cursor steps back. After typing 1
  // and 2 the cursor is on the empty third digit, so the first backspace moves it onto the 2 and
  // the second removes it.
  d->value = 0;
  ShowDigit(*d);
  // On the first digit there is nowhere to step back to, so the cursor stays.
  if (w->codeCursor.index == 0) return;
  CodeInDigit &prev = w->digits[w->codeCursor.index - 1];
  ShowDigit(prev);
  if (prev.group == w->focusGroup) MoveCursor(w, w->codeCursor.index - 1);
  else Focus(w, prev.group, 1);
}

u64 CodeIn_GetNumber(const CodeInWork *w) {
  // Sixty-four bits are needed because twelve digits reach 999,999,999,999.
  u64 n = 0, place = 1;
  // Reads from the last digit to the first. An untyped digit adds nothing but keeps its place, so
  // 1, blank, 3 counts as 103.
  for (s32 i = w->digitCount - 1; i >= 0; i--, place *= 10)
    if (w->digits[i].value > 0) n += (u64)(w->digits[i].value - 1) * place;
  return n;
}

BOOL CodeIn_IsNumberValid(const CodeInWork *w) {
  // In this mode any number passes. Otherwise the limit itself is still allowed: with 100 given,
  // 100 passes and 101 is refused.
  if (w->param.mode == KIND_ANY) return TRUE;
  return CodeIn_GetNumber(w) <= (u64)w->param.number;
}

void CodeIn_Confirm(CodeInWork *w) {
  PressButton(w, 1);
  // Holds one digit at a time. Writing them separately keeps leading zeros, which a single
  // conversion of the whole number would lose. The digits are appended, so the result should come
  // in empty.
  QJL_StrBuf *digit = QJL_StrBufCreate(4, kHeap);
  // The result holds at most its length; digits past it are not written.
  const u32 room = w->param.characters;
  if ((u32)w->digitCount > room)
    std::fprintf(stderr, "qzport: code input: %d digits are cut to the result's %u\n", (int)w->digitCount,
                 (unsigned)room);
  for (s32 i = 0; i < w->digitCount; i++) {
    CodeInDigit &d = w->digits[i];
    // A blank is confirmed as a zero and shown as one, matching how CodeIn_GetNumber counted it.
    if (d.value == 0) {
      d.value = 1;
      ShowDigit(d);
    }
    if (!w->param.result || (u32)i >= room || !digit) continue;
    QJL_WordSetFormatNumber(digit, d.value - 1, 1, NUMBER_ZEROS, FALSE);
    QJL_StrBufConcat(w->param.result, digit);
  }
  if (digit) QJL_StrBufFree(digit);
  CodeIn_SetState(w, CODEIN_STATE_END);
}

// ---------------------------------------------------------------- display

u16 CodeInDisp_GetCodeSequence(s32 value, s32 large) { return (u16)(large ? value : value + SEQ_SMALL); }

void CodeInDisp_InitActors(CodeInWork *w) {
  const ClActSysSetup setup = {0, 0, 0, 192, 16, 112, 0, 128, 32, 32, 32, 32, 0, 0, 0};
  ClActSys_Create(&setup, &sCodeInVramBanks, kHeap);
  w->actorUnit = ClActUnit_Create(UNIT_ACTORS, 0, kHeap);
  // The cleared work area would read as handle 0, so -1 marks what is not loaded; NewActor and
  // CodeInDisp_FreeAll both test for it.
  for (u32 i = 0; i < 3; i++) w->palettes[i] = w->chars[i] = w->cells[i] = -1;
  w->labelPalette = -1;
}

void CodeInDisp_LoadResources(CodeInWork *w) {
  QJL_ArcTool *arc = w->archive;
  // Without the archive the handles stay at -1, so no actors are made and the code runs on with
  // null pointers that its users check.
  if (arc) {
    QJL_BGSysLoadArcVCGRStatic(arc, 6, 1, 0, 0, FALSE, kHeap);
    QJL_G2DIOLoadVSCRSync(arc, 10, 1, 0, 0, 0, FALSE, kHeap);
    // The main screen's background colours are loaded through the fade, whose contents the blank
    // task transfers; the sub screen's go in directly.
    if (w->fade) PaletteFade_LoadArcVCLR(w->fade, arc, 1, kHeap, 0, 64, 0);
    QJL_BGSysLoadArcVCGRStatic(arc, 7, SUB_LAYER1, 0, 0, FALSE, kHeap);
    QJL_G2DIOLoadVSCRSync(arc, 11, SUB_LAYER1, 0, 0, 0, FALSE, kHeap);
    QJL_G2DIOLoadArcVCLRDefault(arc, 2, G2DIO_PLTT_SUB_BG, 0, 0, kHeap);
    // The four lists are read in step, one column per resource. Each palette fills 32 bytes,
    // sixteen colours, so slots 0, 2 and 1 give offsets 0, 64 and 32.
    const u32 pltt[3] = {0, 3, 4}, slot[3] = {0, 2, 1}, chars[3] = {5, 8, 9}, cells[3] = {12, 13, 14},
              anims[3] = {15, 16, 17};
    for (u32 r = 0; r < 3; r++) {
      w->palettes[r] = ClActSys_LoadPltt(arc, pltt[r], CLACT_VRAM_MAIN, slot[r] * 32, kHeap);
      w->chars[r] = ClActSys_LoadChars(arc, chars[r], FALSE, CLACT_VRAM_MAIN, kHeap);
      w->cells[r] = ClActSys_LoadCellAnims(arc, cells[r], anims[r], kHeap);
    }
  }
  LoadSysMsgBox(SUB_LAYER0, FRAME_CHAR, FRAME_PALETTE, 0, kHeap);
  // The offset of 12 * 32 puts the font's colours in palette 12, the one the message window is
  // created with.
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 0, 12 * 32, 32, kHeap);
}

void CodeInDisp_SetCodeSizes(CodeInWork *w) {
  // With no group focused every digit is small. Only the flag changes here; the picture follows
  // when ShowDigit is called.
  for (s32 i = 0; i < w->digitCount; i++) w->digits[i].large = w->focusGroup && w->digits[i].group == w->focusGroup;
}

static ClActor *NewActor(CodeInWork *w, u32 res, s16 x, s16 y, u16 seq) {
  // A missing resource or unit gives null instead of an actor, which is why users of these
  // pointers test them first.
  if (!w->actorUnit || w->palettes[res] < 0 || w->chars[res] < 0 || w->cells[res] < 0) return nullptr;
  const ClActorSetup s{x, y, seq, 0, 0};
  return ClActor_Create(w->actorUnit, (u16)w->chars[res], (u16)w->palettes[res], (u16)w->cells[res], &s,
                        CLACT_VRAM_MAIN, kHeap);
}

void CodeInDisp_AddCodeActors(CodeInWork *w) {
  s32 slot = 0;
  // Digits and separators share one counter of eight-dot slots. With four digits first, they stand
  // at 76 to 100 and the separator at 108. CodeIn_StateInit then lays the row out again for the
  // focused group.
  auto x = [&] { return (s16)(ROW_X + 8 * slot++); };
  BOOL placed[2] = {FALSE, FALSE};
  for (s32 i = 0; i < w->digitCount; i++) {
    CodeInDigit &d = w->digits[i];
    d.actor = NewActor(w, CODEIN_RES_DIGITS, x(), ROW_Y, CodeInDisp_GetCodeSequence(d.value, d.large));
    // Both separators can follow the same digit, which happens when the middle group is empty.
    for (u32 j = 0; j < 2; j++)
      if (!placed[j] && w->separators[j].digit == i) {
        w->separators[j].actor = NewActor(w, CODEIN_RES_DIGITS, x(), ROW_Y, SEQ_SEPARATOR);
        placed[j] = TRUE;
      }
  }
  // With only the first group in use there is nothing to separate, so both separators are hidden.
  const BOOL single = w->groupRanges[1].end == w->groupRanges[1].first &&
                      w->groupRanges[2].end == w->groupRanges[2].first;
  for (u32 j = 0; j < 2; j++) {
    if (!placed[j]) w->separators[j].actor = NewActor(w, CODEIN_RES_DIGITS, x(), ROW_Y, SEQ_SEPARATOR);
    if (w->separators[j].actor && (single || !placed[j])) ClActor_SetVisible(w->separators[j].actor, FALSE);
  }
}

void CodeInDisp_SetCodePositions(CodeInWork *w, BOOL animate) {
  // The cast sends a focus outside 0 to 3 to the start used when no group is focused.
  s32 x = w->groupOriginX[(u32)w->focusGroup < 4 ? w->focusGroup : 0];
  auto place = [&](ClActor *a, s16 *dx, s16 *dy, u8 *frames, s32 target) {
    if (!a) return;
    if (!animate) {
      ClActor_SetPos(a, (s16)target, ROW_Y);
      return;
    }
    // The way to go is split over four frames: 40 dots give 10 a frame. Whole dots are kept, so 42
    // also gives 10.
    s16 cx, cy;
    ClActor_GetPos(a, &cx, &cy);
    *dx = (s16)((target - cx) / (s32)MOVE_FRAMES);
    *dy = 0;
    *frames = MOVE_FRAMES;
  };
  for (s32 i = 0; i < w->digitCount; i++) {
    CodeInDigit &d = w->digits[i];
    // Each distance is added before placing. From the row's start, a focused first group of four
    // stands at 20, 52, 84 and 116, its separator at 136, and the next small digit at 144.
    const BOOL inside = w->focusGroup && d.group == w->focusGroup, first = i == w->focusFirst;
    if (inside) x += first ? 20 : 32;
    else x += i == 0 ? 20 : 8;
    place(d.actor, &d.dx, &d.dy, &d.moveFrames, x);
    // Restarts the scaling from the first table entry for the coming move.
    if (animate) d.scaleStep = 0;
    // A digit without an actor still counts down, since CodeIn_StateMove watches the first digit
    // to learn when the slide is over.
    if (!d.actor) d.moveFrames = (u8)(animate ? (u32)MOVE_FRAMES : 0u);
    for (CodeInSeparator &s : w->separators) {
      if (s.digit != i) continue;
      x += inside && !first ? 20 : 8;
      place(s.actor, &s.dx, &s.dy, &s.moveFrames, x);
    }
  }
}

void CodeInDisp_AddCursorActors(CodeInWork *w) {
  w->codeCursor.actor = NewActor(w, CODEIN_RES_CURSORS, 0, 0, 0);
  if (w->codeCursor.actor) ClActor_SetAutoAnim(w->codeCursor.actor, TRUE);
  PlaceCodeCursor(w);
  w->keyCursor.shape = 1;
  s16 x, y;
  KeyRectCentre(0, &x, &y);
  w->keyCursor.actor = NewActor(w, CODEIN_RES_CURSORS, x, y, 1);
  w->pressMarker.sequence = MARKER_SEQ;
  w->pressMarker.actor = NewActor(w, CODEIN_RES_CURSORS, x, y, MARKER_SEQ);
  for (ClActor *a : {w->keyCursor.actor, w->pressMarker.actor}) {
    if (!a) continue;
    // Translucent mode makes these two blend with the planes behind them, using the weights set in
    // CodeIn_ProcInit.
    ClActor_SetObjMode(a, OBJ_MODE_XLU);
    ClActor_SetAutoAnim(a, TRUE);
    // The key cursor appears only when CodeInDisp_UpdateCursors finds that touch mode is off; the
    // marker appears only for a flash.
    ClActor_SetVisible(a, FALSE);
  }
}

void CodeInDisp_UpdateCodeRects(CodeInWork *w) {
  for (s32 i = 0; i < w->digitCount; i++) {
    CodeInDigit &d = w->digits[i];
    // A digit without an actor keeps the skipped mark from CodeIn_InitButtons and cannot be
    // touched.
    if (!d.actor) continue;
    s16 x, y;
    ClActor_GetPos(d.actor, &x, &y);
    // Half sizes, so a large digit takes touches over 32 by 32 dots and a small one over 8 by 16.
    // At height 24 that is 8 to 40 against 16 to 32.
    const s32 hw = d.large ? 16 : 4, hh = d.large ? 16 : 8;
    d.rect[0] = Top(y - hh);
    d.rect[1] = Clamp8(y + hh);
    d.rect[2] = Clamp8(x - hw);
    d.rect[3] = Clamp8(x + hw);
  }
}

void CodeInDisp_AddButtonTexts(CodeInWork *w) {
  // Button 0 is backspace and 1 is OK, the same order PressButton is called with.
  for (u32 b = 0; b < 2; b++) {
    const u32 key = b == 0 ? CODEIN_KEY_BACK : CODEIN_KEY_OK;
    s16 x, y;
    KeyRectCentre(key, &x, &y);
    w->buttons[b].actor = NewActor(w, CODEIN_RES_BUTTONS, x, y, 0);
  }
  if (!w->actorUnit) return;
  w->bmpOam = BmpOam_Init(kHeap, w->actorUnit);
  if (QJL_ArcTool *font = QJL_ArcSysCreateFileHandle(FONT_ARC, kHeap)) {
    w->labelPalette = ClActSys_LoadPlttRange(font, FONT_PALETTE_FILE, CLACT_VRAM_MAIN, LABEL_PALETTE_SLOT * 32, 0, 1,
                                             kHeap);
    QJL_ArcToolFree(font);
  }
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, kHeap);
  for (u32 b = 0; b < 2 && w->bmpOam; b++) {
    QJL_Bitmap *bmp = QJL_BitmapCreate(LABEL_W, LABEL_H, 32, kHeap);
    w->labelBitmaps[b] = bmp;
    if (!bmp) continue;
    if (msg && w->font) {
      QJL_StrBuf *s = QJL_StrBufCreate(MSG_CHARS, kHeap);
      QJL_MsgDataLoadStrbuf(msg, b == 0 ? MSG_BACK_LABEL : MSG_OK_LABEL, s);
      const s32 width = (s32)QJL_FontGetBlockWidth(s, w->font, 0);
      // The bitmap is ten blocks or 80 dots wide, so a text of 50 dots starts at 15.
      QJL_TextRendererDrawToBitmapEx(bmp, (LABEL_W * 8 - width) / 2, 0, s, w->font, LABEL_COLOUR);
      QJL_StrBufFree(s);
    }
    if (w->palettes[CODEIN_RES_BUTTONS] < 0) continue;
    const u8 *r = w->touchRects[b == 0 ? RECT_BACK : RECT_OK];
    s16 cx, cy;
    KeyRectCentre(b == 0 ? CODEIN_KEY_BACK : CODEIN_KEY_OK, &cx, &cy);
    BmpOamActorDesc d{};
    d.bitmap = bmp;
    // Placed from the left edge of the button's touch area, which CodeIn_InitButtons must have
    // filled in by now.
    d.x = (s16)(r[2] + 20);
    d.y = (s16)(cy - 7);
    d.paletteRes = (u32)w->palettes[CODEIN_RES_BUTTONS];
    d.surface = CLACT_VRAM_MAIN;
    w->buttonLabels[b] = BmpOam_ActorAdd(w->bmpOam, &d);
    if (w->buttonLabels[b]) BmpOam_ActorBmpTrans(w->buttonLabels[b]);
  }
  if (msg) QJL_MsgDataFree(msg);
}

void CodeInDisp_CreateMessageWindow(CodeInWork *w) {
  w->messageWindow = BmpWin_CreateDynamic(SUB_LAYER0, WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, WINDOW_PALETTE, FALSE);
  if (!w->messageWindow) return;
  BmpWin_DrawFrame(w->messageWindow, BMPWIN_FRAME_LOAD, FRAME_CHAR, FRAME_PALETTE);
  CodeInDisp_DrawMessage(w->messageWindow, w->param.mode, w->font, w->param.number);
}

void CodeInDisp_DrawMessage(BmpWin *window, u32 msgId, QJL_Font *font, u32 number) {
  if (!window) return;
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, kHeap);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(kHeap);
  QJL_StrBuf *raw = QJL_StrBufCreate(MSG_CHARS, kHeap), *text = QJL_StrBufCreate(MSG_CHARS, kHeap);
  // Filled before the loads are checked, so the old text goes even if the new one cannot be drawn.
  QJL_BitmapFill(BmpWin_GetBitmap(window), WINDOW_BACK);
  if (msg && words && raw && text) {
    // The limit goes into word slot 0 and is put into the message when the raw text is expanded
    // into the second buffer.
    WordSetNumber(words, 0, (s32)number, 2, NUMBER_ZEROS, FALSE);
    QJL_MsgDataLoadStrbuf(msg, msgId, raw);
    QJL_WordSetFormatStrbuf(words, text, raw);
    if (font) QJL_TextRendererDrawToBitmap(BmpWin_GetBitmap(window), 0, 0, text, font);
  }
  BmpWin_FlushChar(window);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(window));
  // Everything loaded for the message is released again on each call, so changing between prompt
  // and error does not use up the heap.
  if (text) QJL_StrBufFree(text);
  if (raw) QJL_StrBufFree(raw);
  if (words) QJL_WordSetSystemFree(words);
  if (msg) QJL_MsgDataFree(msg);
}

void CodeInDisp_UpdateCursors(CodeInWork *w) {
  ClActor *marker = w->pressMarker.actor;
  if (w->pressMarker.sequence == MARKER_FLASH) {
    // Without an actor the flash ends at once; otherwise it would keep the key cursor hidden for
    // good.
    if (!marker || !ClActor_IsAnimActive(marker)) {
      w->pressMarker.sequence = MARKER_SEQ;
      if (marker) {
        ClActor_SetSequence(marker, MARKER_SEQ);
        ClActor_SetVisible(marker, FALSE);
      }
    }
  }
  if (ClActor *k = w->keyCursor.actor) {
    if (ClActor_GetSequence(k) != (u16)w->keyCursor.shape) ClActor_SetSequence(k, (u16)w->keyCursor.shape);
    // Worked out anew every frame, so both touch mode and a running flash hide the cursor and
    // nobody has to show it again.
    ClActor_SetVisible(k, w->touchMode == 0 && w->pressMarker.sequence != MARKER_FLASH);
  }
}

void CodeInDisp_UpdateButtons(CodeInWork *w) {
  for (CodeInButton &b : w->buttons) {
    if (!b.press) continue;
    b.frames++;
    // This value means leave the sequence alone. Frame 1 sets sequence 1, frame 2 sets 2, frames 3
    // to 9 keep it, and frame 10 returns to 0 and ends the press.
    u16 seq = 0xFFFF;
    if (b.frames == 1) seq = 1;
    else if (b.frames == 2) seq = 2;
    else if (b.frames >= (s32)BUTTON_END_FRAME) {
      seq = 0;
      b.press = 0;
    }
    if (b.actor && seq != 0xFFFF) ClActor_SetSequence(b.actor, seq);
  }
}

void CodeInDisp_FreeAll(CodeInWork *w) {
  // Actors are deleted before the characters, palettes and cells they draw with, then their unit,
  // and the actor system last of all.
  for (CodeInDigit &d : w->digits)
    if (d.actor) ClActor_Delete(d.actor), d.actor = nullptr;
  for (CodeInSeparator &s : w->separators)
    if (s.actor) ClActor_Delete(s.actor), s.actor = nullptr;
  for (ClActor **a : {&w->codeCursor.actor, &w->keyCursor.actor, &w->pressMarker.actor, &w->buttons[0].actor,
                      &w->buttons[1].actor})
    if (*a) ClActor_Delete(*a), *a = nullptr;
  for (u32 b = 0; b < 2; b++) {
    // The label actor goes before the bitmap it was made from, and both before the system that
    // BmpOam_Init returned.
    if (w->buttonLabels[b]) BmpOam_ActorDel(w->buttonLabels[b]);
    if (w->labelBitmaps[b]) QJL_BitmapFree(w->labelBitmaps[b]);
    w->buttonLabels[b] = nullptr;
    w->labelBitmaps[b] = nullptr;
  }
  if (w->bmpOam) BmpOam_Exit(w->bmpOam);
  w->bmpOam = nullptr;
  if (w->messageWindow) BmpWin_Free(w->messageWindow);
  w->messageWindow = nullptr;
  for (u32 r = 0; r < 3; r++) {
    // Each handle is tested by itself, since one load can fail while the others succeed.
    if (w->chars[r] >= 0) ClActSys_FreeChars((u32)w->chars[r]);
    if (w->palettes[r] >= 0) ClActSys_FreePltt((u32)w->palettes[r]);
    if (w->cells[r] >= 0) ClActSys_FreeCellAnims((u32)w->cells[r]);
    w->chars[r] = w->palettes[r] = w->cells[r] = -1;
  }
  if (w->labelPalette >= 0) ClActSys_FreePltt((u32)w->labelPalette);
  w->labelPalette = -1;
  if (w->actorUnit) ClActUnit_Delete(w->actorUnit);
  w->actorUnit = nullptr;
  ClActSys_Delete();
}

} // namespace QZ_NS
