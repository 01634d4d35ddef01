// The status screen's stats and moves page, and in the forget modes the
// form that picks the move to forget. Input waits while any text is still
// being printed, so a view is never drawn half done.
#include "m2/vsta_skill.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/gauge.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_util.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The upper screen's windows: {x, y, width, height} in characters.
QZ_MACHDATA static u8 sSkillWindows[VSTA_SKILL_WINDOWS][4] = {};
// The row number is the window number used below. Windows 0 to 7 are printed and shown with the
// stats view, and 8 to 11 with the move detail, so reordering rows moves text to another place on
// the screen.
QZ_ASSET(QZ_GAME_CODE, "vstatus_skill_sSkillWindows", sSkillWindows, "u8")
// Each plate's top-left on the lower screen, in characters.
QZ_MACHDATA static u8 sPlatePos[VSTA_SKILL_PLATES][2] = {};
// Positions are multiplied by 8 to get pixels, and PlateRects stores those pixels in bytes, so a
// plate's right and bottom edges must stay below 256.
QZ_ASSET(QZ_GAME_CODE, "vstatus_skill_sPlatePos", sPlatePos, "u8")

namespace {

// The P_ values are parameter ids, and the move, PP, PP-up and maximum PP groups take the slot
// number on top: slot 2 has its move at 54 + 2 = 56 and its PP at 58 + 2 = 60. The R_ values index
// w->res, where the type and category graphics also sit in consecutive entries.
enum : u32 {
  MSG_ARC = 2,
  ABILITY_NAMES = 374,
  ABILITY_TEXTS = 375,
  MOVE_TEXTS = 402,
  MOVE_NAMES = 403,
  LAYER_LOWER = 1,
  LAYER_PAGE = 2,
  LAYER_UPPER = 4,
  LAYER_SUB_1 = 5,
  LAYER_SUB_2 = 6,
  TEXT_PALETTE = 14,
  HP_PALETTE = 13,
  FROM_TAIL = 1,
  COL_LABEL = 0x3C40,
  COL_VALUE = 0x0440,
  COL_RAISED = 0x3D20,
  COL_LOWERED = 0x3D40,
  SE_SELECT = 1356,
  SE_CURSOR = 1352,
  SE_SWAP = 1357,
  SE_BACK = 1361,
  SE_REFUSED = 1367,
  P_ABILITY = 10,
  P_MOVE = 54,
  P_PP = 58,
  P_PP_UPS = 62,
  P_PP_MAX = 66,
  P_NATURE = 112,
  P_HP = 160,
  P_HP_MAX = 161,
  P_TYPE_1 = 174,
  P_TYPE_2 = 175,
  R_PLTT_TYPE = 3,
  R_PLTT_TYPE_SUB = 4,
  R_PLTT_UI_SUB = 5,
  R_PLTT_PLATE = 6,
  R_PLTT_TEXT = 8,
  R_PLTT_MARK = 11,
  R_CHR_CATEGORY = 16,
  R_CHR_MARKER = 19,
  R_CHR_PLATE = 20,
  R_CHR_HOLD = 21,
  R_CEL_TYPE = 29,
  R_CEL_MARKER = 31,
  R_CEL_PLATE = 32,
  R_CEL_HOLD = 33,
  R_CHR_TYPES = 38,
  MAIN_SURFACE = 0,
  SUB_SURFACE = 1,
  SEQ_BACK_PRESSED = 9,
  TAB_ON = 4,
  TAB_OFF = 1,
  PLATE_W = 136,
  PLATE_H = 32,
  DRAG_SLACK = 8,
  HP_BAR = 48,
  MOVE_ACCURACY = 4,
  MOVE_BASE_PP = 5,
  SCR_STATS = 75,
  SCR_DETAIL = 76,
};

// These index k->screens, which VStaSkill_LoadResources fills from consecutive archive files
// starting at 74, so SCREEN_DETAIL is file 76.
enum : u32 { SCREEN_PAGE = 0, SCREEN_STATS = 1, SCREEN_DETAIL = 2, SCREEN_STATS_TAB = 3, SCREEN_DETAIL_TAB = 4 };

HeapID Heap(const VStatusWork *w) { return (HeapID)w->heapId; }
BOOL IsForget(const VStatusWork *w) { return w->param->mode == VSTATUS_MODE_FORGET; }
bool Has(QJL_ArcTool *arc, u32 file) { return arc && file < QJL_ArcToolGetDataMax(arc); }
BoxVsk *Box(VStatusWork *w) { return VStatus_GetBoxVsk(w); }
// A null box reads as 0, which the page treats as an empty move slot.
u32 Param(BoxVsk *c, u32 p) { return c ? QVL_VskGetParam(c, p, nullptr) : 0; }

void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}
void Seq(ClActor *a, u32 seq) {
  if (a) ClActor_SetSequence(a, (u16)seq);
}
void SetChars(ClActor *a, s32 slot) {
  if (!a || slot < 0) return;
  G2dImageProxy proxy;
  ClActSys_GetCharProxy((u32)slot, &proxy);
  ClActor_SetImageProxy(a, &proxy);
}
// Returns -1 for an index past the table. MakeActor and SetChars both skip negative slots, so a
// missing graphic leaves a sprite out or unchanged.
s32 Res(VStatusWork *w, u32 i) { return i < VSTATUS_RES_COUNT ? w->res[i] : -1; }

// Actors start hidden, and the Draw functions show them later. The result is null when the unit or
// one of the three resources is missing, which is why callers go through Show, Seq and SetChars or
// test the pointer first.
ClActor *MakeActor(VStatusWork *w, u32 chars, u32 pltt, u32 cells, s16 x, s16 y, u16 seq, u8 priority, u8 bgPriority,
                   u16 surface) {
  const s32 c = Res(w, chars), p = Res(w, pltt), a = Res(w, cells);
  if (!w->actorUnit || c < 0 || p < 0 || a < 0) return nullptr;
  const ClActorSetup s = {x, y, seq, priority, bgPriority};
  ClActor *actor = ClActor_Create(w->actorUnit, (u16)c, (u16)p, (u16)a, &s, surface, Heap(w));
  if (actor) ClActor_SetVisible(actor, FALSE);
  return actor;
}

// Takes ownership of s and frees it whether or not it could be printed, so a FileText result can
// be passed straight in and must not be used afterwards. A null string prints nothing.
void Queue(VStatusWork *w, QJL_Bitmap *bm, QJL_StrBuf *s, s32 x, s32 y, u16 colour) {
  if (!s) return;
  if (bm && w->printQueue && w->font) PrintQueue_PrintColor(w->printQueue, bm, x, y, s, w->font, colour);
  QJL_StrBufFree(s);
}
QJL_Bitmap *Bm(BmpWin *win) { return win ? BmpWin_GetBitmap(win) : nullptr; }

// Opens the message file for a single string and closes it again. The caller owns the returned
// string; here it is handed to Queue, which frees it.
QJL_StrBuf *FileText(VStatusWork *w, u32 file, u32 id) {
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, file, Heap(w));
  if (!m) return nullptr;
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(m, id);
  QJL_MsgDataFree(m);
  return s;
}

void Paste(const VStaSkillScreen &s, u32 layer, u8 height) {
  if (!s.data || !QJL_BGSysIsScrHeapExists(layer)) return;
  const u8 *d = (const u8 *)s.data;
  u32 bytes;
  std::memcpy(&bytes, d + G2DIO_SCREEN_SIZE_AT, 4);
  // Skips a screen that is too small for the area. Each entry takes two bytes, so 32 by 24
  // characters need 1536 bytes and the 3-row tab strip needs 192.
  if (bytes < 32u * height * 2) return;
  QJL_BGSysLoadScrArea(layer, 0, 0, 32, height, d + G2DIO_SCREEN_ENTRIES_AT, 0, 0, 32, height);
  QJL_BGSysQueueScrLoad(layer);
}

// Both ends of the range are included. Text printed into a window's bitmap reaches the screen
// through this flush, so it is called once Printing reports the same range as done.
void Transfer(VStaSkillWork *k, u32 from, u32 to) {
  for (u32 i = from; i <= to; i++)
    if (BmpWin *win = k->windows[i]) BmpWin_FlushChar(win), BmpWin_FlushMap(win);
  QJL_BGSysQueueScrLoad(LAYER_UPPER);
}

// Checks just the given windows, both ends included, so one view can be shown while text for
// another window is still queued.
bool Printing(VStatusWork *w, VStaSkillWork *k, u32 from, u32 to) {
  for (u32 i = from; i <= to; i++)
    if (k->windows[i] && w->printQueue && PrintQueue_IsBitmapPending(w->printQueue, Bm(k->windows[i]))) return true;
  return false;
}

void ClearWindow(VStaSkillWork *k, u32 i) {
  if (QJL_Bitmap *bm = Bm(k->windows[i])) QJL_BitmapFill(bm, 0);
}

// The stats and detail windows share this layer, so each view wipes the map before transferring
// its own windows. Otherwise the other view's text would stay on the screen.
void ClearUpper() {
  if (!QJL_BGSysIsScrHeapExists(LAYER_UPPER)) return;
  QJL_BGSysClearScr(LAYER_UPPER);
  QJL_BGSysQueueScrLoad(LAYER_UPPER);
}

void ShowWorkType(VStatusWork *w, u32 i, u32 type, s16 x, s16 y, u8 bgPriority) {
  ClActor *a = w->typeActors[i];
  if (!a) return;
  SetChars(a, Res(w, R_CHR_TYPES + type));
  ClActor_SetPalette(a, AppMenuCommon_GetTypeIconPaletteIndex(type), 0);
  ClActor_SetPos(a, x, y);
  ClActor_SetBgPriority(a, bgPriority);
  ClActor_SetVisible(a, TRUE);
}
void HideWorkTypes(VStatusWork *w) {
  for (ClActor *a : w->typeActors) Show(a, FALSE);
}

// The plates' touch rectangles, {top, bottom, left, right}, and the end row.
void PlateRects(u8 out[VSTA_SKILL_PLATES + 1][4]) {
  for (u32 i = 0; i < VSTA_SKILL_PLATES; i++) {
    out[i][0] = (u8)(sPlatePos[i][1] * 8);
    out[i][1] = (u8)(sPlatePos[i][1] * 8 + PLATE_H);
    out[i][2] = (u8)(sPlatePos[i][0] * 8);
    out[i][3] = (u8)(sPlatePos[i][0] * 8 + PLATE_W);
  }
  // The row starting with 0xFF ends the list for the touch functions, so it has to stay after the
  // last plate.
  out[VSTA_SKILL_PLATES][0] = 0xFF;
  out[VSTA_SKILL_PLATES][1] = out[VSTA_SKILL_PLATES][2] = out[VSTA_SKILL_PLATES][3] = 0;
}

// The plate under the stylus (held or newly pressed) among the shown ones, or -1.
s32 PlateAt(VStaSkillWork *k, BOOL pressed) {
  u8 rects[VSTA_SKILL_PLATES + 1][4];
  PlateRects(rects);
  const int hit = pressed ? QJL_HIDGetTouchPressedRect(&rects[0][0]) : QJL_HIDGetTouchHeldRect(&rects[0][0]);
  // The rectangles cover five plates even when four are in use, so a hit on the fifth is dropped
  // here unless plateCount is 5.
  return hit >= 0 && hit < (int)k->plateCount ? hit : -1;
}

bool HasMove(VStatusWork *w, u32 plate) { return VStaSkill_PlateMove(w, plate) != 0; }

void ShowHold(VStaSkillWork *k, u32 plate) {
  if (!k->holdMarker || plate >= VSTA_SKILL_PLATES) return;
  ClActor_SetPos(k->holdMarker, (s16)(sPlatePos[plate][0] * 8), (s16)(sPlatePos[plate][1] * 8));
  ClActor_SetVisible(k->holdMarker, TRUE);
  ClActor_RestartAnim(k->holdMarker);
}

// An index past the plates is ignored, so a cursor or held value that names no plate does no harm
// here.
void Look(VStaSkillWork *k, u32 plate, u32 look) {
  if (plate < VSTA_SKILL_PLATES) VStaSkill_SetPlateAnim(&k->plates[plate], look);
}

// While the prompt is on, it takes the place of the new move's name and type icon on the last
// plate. Turning it off picks the plate's look from k->cursor, so the cursor must already hold its
// final value.
void ShowPrompt(VStaSkillWork *k, BOOL on) {
  VStaSkillPlate &p = k->plates[VSTA_SKILL_NEW_PLATE];
  if (on) {
    Seq(p.plateActor, VSTA_SKILL_SEQ_BLINK_ON);
    if (p.textSprite) VStaOam_SetVisible(p.textSprite, FALSE);
    Show(p.typeIcon, FALSE);
    if (k->promptSprite) VStaOam_Upload(k->promptSprite), VStaOam_SetVisible(k->promptSprite, TRUE);
  } else {
    if (k->promptSprite) VStaOam_SetVisible(k->promptSprite, FALSE);
    Show(p.typeIcon, TRUE);
    Look(k, VSTA_SKILL_NEW_PLATE, k->cursor == VSTA_SKILL_NEW_PLATE ? VSTA_SKILL_LOOK_SELECTED : VSTA_SKILL_LOOK_NORMAL);
    if (p.textSprite) VStaOam_SetVisible(p.textSprite, TRUE);
  }
}

void ShowHmMessage(VStatusWork *w, VStaSkillWork *k) {
  // The text is only queued here. VStaSkill_Main transfers the window once it is printed, and
  // VStaSkill_PrintMoveDetail clears this flag, so choosing another move first drops the message.
  k->messagePending = 1;
  ClearWindow(k, VSTA_SKILL_HM_WINDOW);
  VStatus_PrintToWindow(w, k->windows[VSTA_SKILL_HM_WINDOW], 156, 0, 0, COL_LABEL);
  QJL_SndSEPlay(SE_REFUSED);
}

void BackButton(VStatusWork *w) { Seq(w->barActors[VSTATUS_BAR_BACK], SEQ_BACK_PRESSED); }

// The pick is made: the plate blinks, then the screen closes.
void Finish(VStatusWork *w, VStaSkillWork *k) {
  w->exitCode = 1;
  // The state is left running here. This flag makes VStaSkill_Main stop taking input, blink the
  // plate and move to the closing state when the count runs out.
  k->finishing = 1;
  w->closingActor = nullptr;
  QJL_SndSEPlay(SE_SELECT);
}

// The plate's look is reset while k->held still names it; clearing k->held first would leave the
// plate drawn as held.
void DropHold(VStaSkillWork *k) {
  Look(k, k->held, VSTA_SKILL_LOOK_NORMAL);
  Show(k->holdMarker, FALSE);
  k->holding = 0;
  k->held = VSTA_SKILL_NO_HELD;
}

// Gives input back to the surrounding status screen. VStaSkill_PrintStats raises statsPending, so
// the detail view stays up until the stats text is finished and DrawStats replaces it.
void ToStats(VStatusWork *w, VStaSkillWork *k) {
  VStatus_EnableInput(w, TRUE);
  BackButton(w);
  Look(k, k->cursor, VSTA_SKILL_LOOK_NORMAL);
  VStaSkill_PrintStats(w, k);
  w->usingTouch = 0;
  QJL_SndSEPlay(SE_BACK);
}

// ---------------------------------------------------------------- normal form

BOOL HandleKeys(VStatusWork *w, VStaSkillWork *k) {
  // Keys are ignored while the stylus is dragging a plate. A TRUE result means the key was used,
  // and VStaSkill_Main then skips the touch handler for that frame.
  if (k->touchActive) return FALSE;
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  // inputEnabled set means the stats view is showing and the surrounding screen has control. A
  // moves into the move list, where the forced selection prints the detail even if the cursor was
  // already on plate 0.
  if (w->inputEnabled) {
    if (!(pressed & KEY_A)) return FALSE;
    k->cursor = 0;
    w->usingTouch = 0;
    VStatus_EnableInput(w, FALSE);
    VStaSkill_SelectMove(w, k, 0, TRUE);
    QJL_SndSEPlay(SE_SELECT);
    return TRUE;
  }
  if ((pressed & KEY_B) && !k->holding) {
    ToStats(w, k);
    return TRUE;
  }
  // After touch use, the first key just brings the cursor back on its current plate and does
  // nothing else. B is tested before this, so it leaves the list at once.
  if (w->usingTouch == 1) {
    if (!(pressed | typed)) return FALSE;
    w->usingTouch = 0;
    k->held = VSTA_SKILL_NO_HELD;
    VStaSkill_SelectMove(w, k, k->cursor, FALSE);
    QJL_SndSEPlay(SE_CURSOR);
    return TRUE;
  }
  if ((pressed & KEY_A) && w->param->mode != VSTATUS_MODE_READONLY) {
    // A works in two steps: the first press picks up the plate under the cursor, and the second
    // either puts it down on the same plate or swaps it with the one now under the cursor.
    if (!k->holding) {
      k->holding = 1;
      k->held = k->cursor;
      Look(k, k->held, VSTA_SKILL_LOOK_HELD);
      ShowHold(k, k->held);
      QJL_SndSEPlay(SE_SELECT);
    } else if (k->held == k->cursor) {
      k->holding = 0;
      VStaSkill_SelectMove(w, k, k->cursor, FALSE);
      Show(k->holdMarker, FALSE);
      QJL_SndSEPlay(SE_SELECT);
    } else {
      // holding and held stay set after this call. VStaSkill_Main clears them when the swapped
      // text has been printed, and it takes no input until then.
      VStaSkill_SwapMoves(w, k, k->held, k->cursor);
      QJL_SndSEPlay(SE_SWAP);
    }
    return TRUE;
  }
  if ((pressed & KEY_B) && k->holding) {
    Look(k, k->held, VSTA_SKILL_LOOK_NORMAL);
    VStaSkill_SelectMove(w, k, k->cursor, FALSE);
    BackButton(w);
    Show(k->holdMarker, FALSE);
    k->holding = 0;
    k->held = VSTA_SKILL_NO_HELD;
    QJL_SndSEPlay(SE_BACK);
    return TRUE;
  }
  if (typed & (KEY_UP | KEY_DOWN)) {
    VStaSkill_MoveCursor(w, k, (typed & KEY_DOWN) != 0);
    return TRUE;
  }
  return FALSE;
}

// A press on a plate selects it and starts a possible drag, holding moves the drag along, and
// lifting ends it, swapping if the cursor reached another plate. Outside the read-only mode,
// touchActive marks the frames between press and lift.
void HandleTouch(VStatusWork *w, VStaSkillWork *k) {
  if (!w->inputEnabled && w->touchButton == (s32)VSTATUS_BAR_BACK) {
    ToStats(w, k);
    if (k->holding || k->held != VSTA_SKILL_NO_HELD) DropHold(k);
    w->usingTouch = 1;
    return;
  }
  u32 x = 0, y = 0;
  const s32 pressed = PlateAt(k, TRUE);
  if (pressed >= 0 && !k->touchActive) {
    // An empty slot can't be selected or picked up.
    if (!HasMove(w, (u32)pressed)) return;
    if (w->inputEnabled) VStatus_EnableInput(w, FALSE);
    if (w->param->mode != VSTATUS_MODE_READONLY) {
      k->touchActive = 1;
      // A plate already picked up with A keeps its place in k->held, and the touched plate becomes
      // the target instead. With plate 0 held by key, tapping plate 2 swaps 0 and 2 when the
      // stylus lifts.
      if (!k->holding) {
        k->held = (u8)pressed;
        if (k->dragMarker) {
          // The first and fourth plates use marker sequences of their own, 3 and 4; the plates
          // between use 2.
          ClActor_SetSequence(k->dragMarker, pressed == 0 ? 3 : pressed == 3 ? 4 : 2);
          ClActor_SetPos(k->dragMarker, (s16)(sPlatePos[pressed][0] * 8), (s16)(sPlatePos[pressed][1] * 8));
          ClActor_SetVisible(k->dragMarker, TRUE);
        }
      }
      QJL_HIDGetTouchPressedPoint(&x, &y);
      k->touchStartX = (s32)x, k->touchStartY = (s32)y;
      ShowHold(k, (u32)pressed);
    }
    w->usingTouch = 1;
    // Forced, because the press may come from the stats view with the cursor already on this
    // plate, and the detail still has to be printed.
    VStaSkill_SelectMove(w, k, (u32)pressed, TRUE);
    QJL_SndSEPlay(SE_SELECT);
    return;
  }
  if (!k->touchActive) return;
  if (QJL_HIDGetTouchHeldPoint(&x, &y)) {
    const s32 on = PlateAt(k, FALSE);
    if (!k->holding) {
      // Sliding off the plates before the drag has begun ends the touch. The plate stays selected
      // and nothing is swapped.
      if (on < 0) {
        k->touchActive = 0;
        Show(k->holdMarker, FALSE), Show(k->dragMarker, FALSE);
      } else if (std::abs(k->touchStartY - (s32)y) > (s32)DRAG_SLACK) {
        Look(k, k->held, VSTA_SKILL_LOOK_HELD);
        k->holding = 1;
        Show(k->dragMarker, FALSE);
      }
    }
    // A separate test rather than an else, so the frame that starts the drag also selects the
    // plate now under the stylus.
    if (k->holding) {
      // Dragging outside the plates gives up the move: no swap happens on lifting, because both
      // holding and touchActive are cleared.
      if (on < 0) {
        Look(k, k->held, VSTA_SKILL_LOOK_NORMAL);
        Show(k->holdMarker, FALSE), Show(k->dragMarker, FALSE);
        k->holding = 0;
        k->touchActive = 0;
        VStaSkill_SelectMove(w, k, k->cursor, FALSE);
        k->held = VSTA_SKILL_NO_HELD;
      } else if (HasMove(w, (u32)on)) {
        VStaSkill_SelectMove(w, k, (u32)on, FALSE);
      }
    }
    return;
  }
  // The stylus was lifted.
  Show(k->holdMarker, FALSE), Show(k->dragMarker, FALSE);
  // The touch ended without a drag, so the press has already done its work by selecting the plate.
  if (!k->holding) return;
  if (k->held == k->cursor) {
    k->holding = 0;
    VStaSkill_SelectMove(w, k, k->cursor, FALSE);
  } else {
    VStaSkill_SwapMoves(w, k, k->held, k->cursor);
    QJL_SndSEPlay(SE_SWAP);
  }
}

// ---------------------------------------------------------------- forget form

void CancelConfirm(VStatusWork *w, VStaSkillWork *k) {
  // Needs k->held and k->cursor as they were during confirmation, so callers change held, cursor
  // and confirming after this call.
  Look(k, k->held, VSTA_SKILL_LOOK_NORMAL);
  VStaSkill_SelectMove(w, k, k->cursor, FALSE);
  Show(k->holdMarker, FALSE);
}

// Asks for a second step before a move is given up: k->held remembers the slot to forget while the
// cursor moves to the new move's plate, whose prompt replaces its name.
void Confirm(VStatusWork *w, VStaSkillWork *k, u32 slot) {
  k->confirming = 1;
  k->held = (u8)slot;
  Look(k, slot, VSTA_SKILL_LOOK_HELD);
  // Set before VStaSkill_SelectMove so that it doesn't treat the chosen slot as the old cursor and
  // reset it from the held look to the normal one.
  k->cursor = VSTA_SKILL_NEW_PLATE;
  // The cursor already equals this plate, so without force the new move's detail would not be
  // printed.
  VStaSkill_SelectMove(w, k, VSTA_SKILL_NEW_PLATE, TRUE);
  ShowHold(k, slot);
  // Comes after the selection, because VStaSkill_SelectMove sets the plate's sequence and would
  // overwrite the prompt's.
  ShowPrompt(k, TRUE);
  QJL_SndSEPlay(SE_SELECT);
}

// Goes to the closing state at once, without the plate blinking that Finish starts, and names the
// back button as the closing actor.
void Cancel(VStatusWork *w) {
  w->usingTouch = 0;
  w->exitCode = 1;
  w->param->result = VSTATUS_RESULT_BACK;
  w->state = VSTATUS_STATE_CLOSING;
  BackButton(w);
  w->closingActor = w->barActors[VSTATUS_BAR_BACK];
  QJL_SndSEPlay(SE_BACK);
}

// A field move can't be picked unless forgetAnyMove is 1. The new move's plate isn't checked with
// this, since picking it gives up the new move.
BOOL IsFieldMoveLocked(VStatusWork *w, u32 slot) {
  return isVskMoveHmMove(Box(w), VStaSkill_PlateMove(w, slot), 0) && w->forgetAnyMove != 1;
}

BOOL HandleForgetKeys(VStatusWork *w, VStaSkillWork *k) {
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  if (!(pressed | typed)) return FALSE;
  // The first key after touch use only returns control to the keys. During confirmation the held
  // slot is kept, so the question stays open.
  if (w->usingTouch == 1) {
    w->usingTouch = 0;
    if (!k->confirming) {
      k->held = VSTA_SKILL_NO_HELD;
      VStaSkill_SelectMove(w, k, k->cursor, FALSE);
    }
    return TRUE;
  }
  VStatusParam *p = w->param;
  if (pressed & KEY_B) {
    if (!k->confirming) {
      Cancel(w);
    } else {
      CancelConfirm(w, k);
      k->cursor = k->held;
      k->held = VSTA_SKILL_NO_HELD;
      k->confirming = 0;
      VStaSkill_SelectMove(w, k, k->cursor, FALSE);
      BackButton(w);
      // The cursor is back on the old slot by now, so the new move's plate gets its normal look.
      // In the touch handler the cursor stays on that plate, which then gets the selected look.
      ShowPrompt(k, FALSE);
      QJL_SndSEPlay(SE_BACK);
    }
    return TRUE;
  }
  if (pressed & KEY_A) {
    if (k->confirming) {
      p->forgetSlot = k->held;
      p->result = VSTATUS_RESULT_CHOSEN;
      k->blinkNewMove = 1;
      // blinkNewMove is set first because the prompt is on this plate, and it makes the blink use
      // the prompt's own sequences instead of the ordinary looks.
      Finish(w, k);
    } else if (k->cursor == VSTA_SKILL_NEW_PLATE) {
      // Choosing the new move itself means giving it up, so the result is the same as going back.
      p->result = VSTATUS_RESULT_BACK;
      Finish(w, k);
    } else if (k->cursor < VSTA_SKILL_NEW_PLATE) {
      // A locked move just shows the message. With a new move to learn, the choice has to be
      // confirmed first; without one, the slot is returned straight away.
      if (IsFieldMoveLocked(w, k->cursor)) ShowHmMessage(w, k);
      else if (p->learnMove) Confirm(w, k, k->cursor);
      else p->result = VSTATUS_RESULT_CHOSEN, p->forgetSlot = k->cursor, Finish(w, k);
    }
    return TRUE;
  }
  if ((typed & (KEY_UP | KEY_DOWN)) && !k->confirming) {
    VStaSkill_MoveCursor(w, k, (typed & KEY_DOWN) != 0);
    return TRUE;
  }
  return FALSE;
}

void HandleForgetTouch(VStatusWork *w, VStaSkillWork *k) {
  VStatusParam *p = w->param;
  if (w->touchButton == (s32)VSTATUS_BAR_BACK) {
    if (k->confirming) {
      w->usingTouch = 1;
      CancelConfirm(w, k);
      k->held = VSTA_SKILL_NO_HELD;
      k->confirming = 0;
      VStaSkill_SelectMove(w, k, VSTA_SKILL_NEW_PLATE, FALSE);
      VStaSkill_PrintMoveDetail(w, k);
      ShowPrompt(k, FALSE);
      QJL_SndSEPlay(SE_BACK);
    } else {
      Cancel(w);
    }
    return;
  }
  const s32 plate = PlateAt(k, TRUE);
  if (plate < 0) return;
  // While confirming, the four known moves don't react. Only the new move's plate accepts, and the
  // back button handled above cancels.
  if (k->confirming) {
    if (plate != (s32)VSTA_SKILL_NEW_PLATE) return;
    w->usingTouch = 1;
    p->forgetSlot = k->held;
    p->result = VSTATUS_RESULT_CHOSEN;
    k->blinkNewMove = 1;
    Finish(w, k);
    return;
  }
  if (plate == (s32)VSTA_SKILL_NEW_PLATE) {
    VStaSkill_SelectMove(w, k, VSTA_SKILL_NEW_PLATE, FALSE);
    w->usingTouch = 1;
    p->result = VSTATUS_RESULT_BACK;
    Finish(w, k);
    return;
  }
  if (!HasMove(w, (u32)plate)) return;
  if (IsFieldMoveLocked(w, (u32)plate)) {
    // The selection comes before the message, because printing a move's detail clears
    // messagePending and would drop a message raised earlier.
    VStaSkill_SelectMove(w, k, (u32)plate, FALSE);
    k->held = (u8)plate;
    Look(k, (u32)plate, VSTA_SKILL_LOOK_HELD);
    ShowHmMessage(w, k);
    return;
  }
  if (p->learnMove) {
    w->usingTouch = 1;
    // Confirm overwrites the cursor directly, so this call is what clears the old plate's selected
    // look. With the cursor on 4 and a touch on 1, plate 4 goes back to normal before Confirm
    // selects it again.
    VStaSkill_SelectMove(w, k, (u32)plate, FALSE);
    Confirm(w, k, (u32)plate);
    return;
  }
  p->result = VSTATUS_RESULT_CHOSEN;
  p->forgetSlot = (u8)plate;
  VStaSkill_SelectMove(w, k, (u32)plate, FALSE);
  Look(k, (u32)plate, VSTA_SKILL_LOOK_HELD);
  Finish(w, k);
}

// ---------------------------------------------------------------- views and plates

void DrawPlate(VStatusWork *w, VStaSkillPlate &p) {
  // needsDraw is set by loading or swapping and cleared after one drawing, so later redraws of the
  // view don't upload unchanged plates again. A plate without actors keeps the flag until it has
  // them.
  if (!p.needsDraw || p.index == VSTA_SKILL_NO_PLATE) return;
  const u32 move = VStaSkill_PlateMove(w, p.index);
  if (p.typeIcon) {
    const u32 type = QVL_MoveGetType(move);
    SetChars(p.typeIcon, Res(w, R_CHR_TYPES + type));
    ClActor_SetPalette(p.typeIcon, AppMenuCommon_GetTypeIconPaletteIndex(type), 0);
    ClActor_SetVisible(p.typeIcon, move != 0);
  }
  if (p.textSprite) VStaOam_Upload(p.textSprite), VStaOam_SetVisible(p.textSprite, TRUE);
  Show(p.plateActor, TRUE);
  p.needsDraw = 0;
}

void DrawPlates(VStatusWork *w, VStaSkillWork *k) {
  for (u32 i = 0; i < k->plateCount; i++) DrawPlate(w, k->plates[i]);
}

void LoadPlate(VStatusWork *w, VStaSkillWork *k, u32 i) {
  VStaSkillPlate &p = k->plates[i];
  BoxVsk *c = Box(w);
  u32 move, pp, max;
  // The new move is in no slot yet, so its PP doesn't come from the box data; its base PP serves
  // as both the current and the maximum value.
  if (i == VSTA_SKILL_NEW_PLATE) {
    move = w->param->learnMove;
    pp = max = QVL_MoveGetParam(move, MOVE_BASE_PP);
  } else {
    move = Param(c, P_MOVE + i), pp = Param(c, P_PP + i), max = Param(c, P_PP_MAX + i);
  }
  p.text = QJL_BitmapCreate(11, 4, 32, Heap(w));
  Queue(w, p.text, FileText(w, MOVE_NAMES, move), 3, 2, COL_VALUE);
  if (move) {
    QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
    VStatus_Print(w, p.text, 135, 13, 17, COL_VALUE);
    WordSetNumber(words, 0, (s32)pp, 2, NUMBER_SPACES, TRUE);
    VStatus_PrintFormattedRight(w, p.text, words, 136, 57, 17, COL_VALUE);
    VStatus_Print(w, p.text, 117, 57, 17, COL_VALUE);
    WordSetNumber(words, 0, (s32)max, 2, NUMBER_SPACES, TRUE);
    VStatus_PrintFormatted(w, p.text, words, 141, 61, 17, COL_VALUE);
    QJL_WordSetSystemFree(words);
  } else {
    VStatus_Print(w, p.text, 153, 49, 17, COL_VALUE);
  }
  p.textSprite = nullptr;
  // The sprite is made hidden because its text is only queued at this point. DrawPlate uploads the
  // bitmap and shows it, which is what needsDraw asks for.
  if (k->oam && Res(w, R_PLTT_TEXT) >= 0) {
    const VStaOamSpriteParam sp = {p.text, (s16)((sPlatePos[i][0] + 5) * 8), (s16)(sPlatePos[i][1] * 8),
                                   (u32)Res(w, R_PLTT_TEXT), 0, 6, 0, MAIN_SURFACE, 0};
    p.textSprite = VStaOam_CreateActor(k->oam, &sp);
    if (p.textSprite) VStaOam_SetVisible(p.textSprite, FALSE);
  }
  p.needsDraw = 1;
}

void UnloadPlates(VStaSkillWork *k) {
  for (VStaSkillPlate &p : k->plates) {
    // The sprite goes before the bitmap it was made from, so it isn't left using freed memory.
    if (p.textSprite) VStaOam_FreeActor(p.textSprite), p.textSprite = nullptr;
    if (p.text) QJL_BitmapFree(p.text), p.text = nullptr;
  }
}

void MakeWindows(VStaSkillWork *k) {
  // The HP bar's window has a palette of its own, because VStaSkill_PrintStats fills it with
  // colour numbers that differ from the text colours.
  for (u32 i = 0; i < VSTA_SKILL_WINDOWS; i++)
    k->windows[i] = BmpWin_CreateDynamic(LAYER_UPPER, sSkillWindows[i][0], sSkillWindows[i][1], sSkillWindows[i][2],
                                         sSkillWindows[i][3], i == VSTA_SKILL_HP_WINDOW ? HP_PALETTE : TEXT_PALETTE,
                                         FROM_TAIL);
}

void FreeWindows(VStaSkillWork *k) {
  for (BmpWin *&win : k->windows)
    if (win) BmpWin_Free(win), win = nullptr;
}

void DrawStats(VStatusWork *w, VStaSkillWork *k) {
  ClearUpper();
  Transfer(k, 0, 7);
  Paste(k->screens[SCREEN_STATS], LAYER_SUB_2, 24);
  Paste(k->screens[SCREEN_STATS_TAB], LAYER_SUB_1, 3);
  Show(k->statsMarker, TRUE);
  Show(k->categoryIcon, FALSE);
  HideWorkTypes(w);
}

void DrawDetail(VStatusWork *w, VStaSkillWork *k) {
  ClearUpper();
  Transfer(k, 8, 11);
  Paste(k->screens[SCREEN_DETAIL], LAYER_SUB_2, 24);
  Paste(k->screens[SCREEN_DETAIL_TAB], LAYER_SUB_1, 3);
  Show(k->statsMarker, FALSE);
  Show(k->categoryIcon, TRUE);
  DrawPlates(w, k);
  BoxVsk *c = Box(w);
  const u32 t1 = Param(c, P_TYPE_1), t2 = Param(c, P_TYPE_2);
  // One type is stored as two equal values, so the second icon is shown only when they differ;
  // otherwise it is hidden in case an earlier view left it on.
  ShowWorkType(w, 0, t1, 208, 120, 0);
  if (t1 != t2) ShowWorkType(w, 1, t2, 240, 120, 0);
  else Show(w->typeActors[1], FALSE);
}

// Hides the page without freeing anything: windows and plate text stay allocated until
// VStaSkill_Unload, and the actors until VStaSkill_FreeActors.
void ClearCommon(VStatusWork *w, VStaSkillWork *k) {
  for (VStaSkillPlate &p : k->plates) {
    Show(p.plateActor, FALSE), Show(p.typeIcon, FALSE);
    if (p.textSprite) VStaOam_SetVisible(p.textSprite, FALSE);
  }
  if (k->promptSprite) VStaOam_SetVisible(k->promptSprite, FALSE);
  if (QJL_BGSysIsScrHeapExists(LAYER_LOWER)) {
    QJL_BGSysFillScrArea(LAYER_LOWER, 0, 0, 0, 19, 21, 16);
    QJL_BGSysLoadScr(LAYER_LOWER);
  }
  ClearUpper();
  Show(k->statsMarker, FALSE), Show(k->categoryIcon, FALSE), Show(k->holdMarker, FALSE), Show(k->dragMarker, FALSE);
  HideWorkTypes(w);
  Seq(w->barActors[VSTATUS_BAR_SKILL], TAB_OFF);
}

// Clears the pending flags as well as the cursor and hold state, so any flag a loader needs has to
// be raised after this call.
void LoadCommon(VStaSkillWork *k) {
  k->cursor = VSTA_SKILL_NO_CURSOR;
  k->held = VSTA_SKILL_NO_HELD;
  k->holding = 0, k->confirming = 0, k->touchActive = 0;
  k->statsPending = k->detailPending = k->messagePending = k->swapPending = 0;
  k->loaded = 1;
  k->finishing = 0;
  k->blinkCount = 0;
  k->blinkNewMove = 0;
}

} // namespace

u32 VStaSkill_PlateMove(VStatusWork *w, u32 plate) {
  if (plate == VSTA_SKILL_NEW_PLATE) return w->param->learnMove;
  return plate < VSTA_SKILL_NEW_PLATE ? Param(VStatus_GetBoxVsk(w), P_MOVE + plate) : 0;
}

// Sequences come in groups of five, one per plate, for each look: look 2 on plate 3 is 2 * 5 + 3 =
// 13. An index of VSTA_SKILL_NO_PLATE means the actors aren't set up, so nothing is changed.
void VStaSkill_SetPlateAnim(VStaSkillPlate *plate, u32 look) {
  if (plate->plateActor && plate->index != VSTA_SKILL_NO_PLATE)
    ClActor_SetSequence(plate->plateActor, (u16)(look * 5 + plate->index));
}

VStaSkillWork *VStaSkill_Create(VStatusWork *w) {
  VStaSkillWork *k = (VStaSkillWork *)QJL_HeapAlloc(Heap(w), sizeof(VStaSkillWork), TRUE);
  std::memset(k, 0, sizeof *k);
  k->held = VSTA_SKILL_NO_HELD;
  k->cursor = VSTA_SKILL_NO_CURSOR;
  // The fifth plate exists only in the forget mode with a move to learn. Other code tests
  // plateCount to tell whether there is a new move and a prompt.
  k->plateCount = IsForget(w) && w->param->learnMove != 0 ? 5 : 4;
  for (VStaSkillPlate &p : k->plates) p.index = VSTA_SKILL_NO_PLATE, p.needsDraw = 0;
  return k;
}

void VStaSkill_Free(VStatusWork *, VStaSkillWork *k) {
  if (k) QJL_HeapFree(k);
}

void VStaSkill_LoadResources(VStatusWork *w, VStaSkillWork *k, QJL_ArcTool *arc) {
  if (!k) return;
  for (u32 i = 0; i < VSTA_SKILL_SCREENS; i++)
    if (Has(arc, 74 + i)) k->screens[i].file = QJL_G2DIOReadVSCRArc(arc, 74 + i, FALSE, &k->screens[i].data, Heap(w));
  k->oam = VStaOam_Create(Heap(w), w->actorUnit);
}

void VStaSkill_FreeResources(VStatusWork *w, VStaSkillWork *k) {
  if (!k) return;
  // A page still loaded is unloaded first, since its text sprites have to be freed before the
  // k->oam they were created from.
  if (k->loaded) {
    if (IsForget(w)) VStaSkill_UnloadForget(w, k);
    else VStaSkill_Unload(w, k);
  }
  if (k->oam) VStaOam_Free(k->oam), k->oam = nullptr;
  for (VStaSkillScreen &s : k->screens) {
    if (s.file) QJL_HeapFree(s.file);
    s = {};
  }
}

void VStaSkill_CreateActors(VStatusWork *w, VStaSkillWork *k) {
  if (!k) return;
  // The page's sprites are made after the core's unit exists.
  if (k->oam) k->oam->actorUnit = w->actorUnit;
  k->statsMarker = MakeActor(w, R_CHR_MARKER, R_PLTT_UI_SUB, R_CEL_MARKER, 159, 52, 0, 10, 1, SUB_SURFACE);
  k->categoryIcon = MakeActor(w, R_CHR_CATEGORY, R_PLTT_TYPE_SUB, R_CEL_TYPE, 172, 56, 0, 10, 1, SUB_SURFACE);
  k->holdMarker = MakeActor(w, R_CHR_HOLD, R_PLTT_MARK, R_CEL_HOLD, 0, 0, 5, 8, 0, MAIN_SURFACE);
  k->dragMarker = MakeActor(w, R_CHR_HOLD, R_PLTT_MARK, R_CEL_HOLD, 0, 0, 2, 4, 0, MAIN_SURFACE);
  for (ClActor *a : {k->holdMarker, k->dragMarker})
    if (a) ClActor_SetAutoAnim(a, TRUE);
  // Actors are made for five plates in every mode, but DrawPlates goes up to plateCount, so an
  // unused fifth one stays hidden.
  for (u32 i = 0; i < VSTA_SKILL_PLATES; i++) {
    VStaSkillPlate &p = k->plates[i];
    const s16 x = (s16)(sPlatePos[i][0] * 8), y = (s16)(sPlatePos[i][1] * 8);
    p.index = (u8)i;
    p.plateActor = MakeActor(w, R_CHR_PLATE, R_PLTT_PLATE, R_CEL_PLATE, x, y, (u16)i, 10, 0, MAIN_SURFACE);
    p.typeIcon = MakeActor(w, R_CHR_TYPES, R_PLTT_TYPE, R_CEL_TYPE, (s16)(x + 26), (s16)(y + 9), 0, 8, 0, MAIN_SURFACE);
  }
}

void VStaSkill_FreeActors(VStatusWork *, VStaSkillWork *k) {
  if (!k) return;
  for (ClActor **a : {&k->statsMarker, &k->categoryIcon, &k->holdMarker, &k->dragMarker})
    if (*a) ClActor_Delete(*a), *a = nullptr;
  for (VStaSkillPlate &p : k->plates) {
    if (p.plateActor) ClActor_Delete(p.plateActor), p.plateActor = nullptr;
    if (p.typeIcon) ClActor_Delete(p.typeIcon), p.typeIcon = nullptr;
    // Marks the plate as having no actors, so DrawPlate and VStaSkill_SetPlateAnim leave it alone
    // until they are created again.
    p.index = VSTA_SKILL_NO_PLATE;
  }
}

void VStaSkill_PrintStats(VStatusWork *w, VStaSkillWork *k) {
  PartyVsk *c = VStatus_GetPartyVsk(w);
  if (!c) return;
  BmpWin **win = k->windows;
  for (u32 i = 0; i <= 7; i++) ClearWindow(k, i);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
  const u32 hp = VoskParty_GetParam(c, P_HP, nullptr), max = VoskParty_GetParam(c, P_HP_MAX, nullptr);
  VStatus_PrintToWindow(w, win[0], 110, 25, 1, COL_LABEL);
  WordSetNumber(words, 0, (s32)hp, 3, NUMBER_SPACES, TRUE);
  VStatus_PrintFormattedRightToWindow(w, win[0], words, 119, 89, 1, COL_VALUE);
  VStatus_PrintToWindow(w, win[0], 117, 93, 1, COL_VALUE);
  WordSetNumber(words, 0, (s32)max, 3, NUMBER_SPACES, TRUE);
  VStatus_PrintFormattedRightToWindow(w, win[0], words, 118, 121, 1, COL_VALUE);
  // Stats 1-5: label coloured by the nature, value.
  const u32 nature = VoskParty_GetParam(c, P_NATURE, nullptr);
  // The order follows the windows, not the parameter numbers: 164 comes last. For s = 4 the label
  // is message 115 in window 6, the value is parameter 164, and the nature is asked about stat 5.
  const u32 params[5] = {162, 163, 165, 166, 164};
  for (u32 s = 0; s < 5; s++) {
    const s8 effect = statAffectedByNature(nature, s + 1);
    const u16 colour = effect > 0 ? COL_RAISED : effect < 0 ? COL_LOWERED : COL_LABEL;
    VStatus_PrintToWindow(w, win[2 + s], 111 + s, 1, 1, colour);
    WordSetNumber(words, 0, (s32)VoskParty_GetParam(c, params[s], nullptr), 3, NUMBER_SPACES, TRUE);
    VStatus_PrintFormattedRightToWindow(w, win[2 + s], words, 120 + s, 105, 1, COL_VALUE);
  }
  const u32 ability = VoskParty_GetParam(c, P_ABILITY, nullptr);
  VStatus_PrintToWindow(w, win[7], 116, 5, 1, COL_LABEL);
  Queue(w, Bm(win[7]), FileText(w, ABILITY_NAMES, ability), 65, 1, COL_VALUE);
  Queue(w, Bm(win[7]), FileText(w, ABILITY_TEXTS, ability), 5, 17, COL_VALUE);
  QJL_WordSetSystemFree(words);
  k->statsPending = 1;
  // The HP bar.
  if (QJL_Bitmap *bar = Bm(win[VSTA_SKILL_HP_WINDOW])) {
    const u8 cls = HPGauge_GetColor(hp, max);
    const u16 width = HPGauge_GetFill(hp, max, HP_BAR);
    const u8 colour = cls == 1 ? 10 : cls >= 2 ? 8 : 6;
    // The bar is two one-pixel rows, the upper one using the colour number just below the lower
    // one's, such as 9 over 10. It is at most 48 pixels wide, and a width of 0 draws nothing.
    if (width) {
      QJL_BitmapFillArea(bar, 0, 3, width, 1, (u8)(colour - 1));
      QJL_BitmapFillArea(bar, 0, 4, width, 1, colour);
    }
  }
}

void VStaSkill_PrintMoveDetail(VStatusWork *w, VStaSkillWork *k) {
  for (u32 i = 8; i <= 11; i++) ClearWindow(k, i);
  u32 move;
  // With no cursor yet, as when VStaSkill_LoadForget has just reset it, the detail shown is the
  // new move if there are five plates and slot 0 otherwise. That matches the cursor
  // VStaSkill_DrawForget sets next.
  if (k->cursor < VSTA_SKILL_NEW_PLATE) move = VStaSkill_PlateMove(w, k->cursor);
  else if (k->cursor == VSTA_SKILL_NEW_PLATE || (IsForget(w) && k->plateCount == VSTA_SKILL_PLATES))
    move = w->param->learnMove;
  else move = VStaSkill_PlateMove(w, 0);
  BmpWin **win = k->windows;
  VStatus_PrintToWindow(w, win[8], 149, 1, 1, COL_LABEL);
  const u32 category = QVL_MoveGetCategory(move);
  SetChars(k->categoryIcon, Res(w, R_CHR_CATEGORY + category));
  if (k->categoryIcon) ClActor_SetPalette(k->categoryIcon, AppMenuCommon_GetCategoryIconPaletteIndex(category), 0);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
  VStatus_PrintToWindow(w, win[9], 147, 1, 1, COL_LABEL);
  const u32 power = QVL_MoveGetBasePower(move);
  // A power of 0 or 1 isn't a real figure to show, so message 154 is printed in place of the
  // number.
  if (power > 1) {
    WordSetNumber(words, 0, (s32)power, 3, NUMBER_SPACES, TRUE);
    VStatus_PrintFormattedToWindow(w, win[9], words, 150, 81, 1, COL_VALUE);
  } else {
    VStatus_PrintToWindow(w, win[9], 154, 87, 1, COL_VALUE);
  }
  VStatus_PrintToWindow(w, win[10], 148, 1, 1, COL_LABEL);
  const u32 accuracy = QVL_MoveGetParam(move, MOVE_ACCURACY);
  // Both a move that always hits and one with accuracy 0 get message 154 instead of a number.
  if (!QVL_MoveIsAlwaysHit(move) && accuracy != 0) {
    WordSetNumber(words, 0, (s32)accuracy, 3, NUMBER_SPACES, TRUE);
    VStatus_PrintFormattedToWindow(w, win[10], words, 151, 81, 1, COL_VALUE);
  } else {
    VStatus_PrintToWindow(w, win[10], 154, 87, 1, COL_VALUE);
  }
  QJL_WordSetSystemFree(words);
  Queue(w, Bm(win[11]), FileText(w, MOVE_TEXTS, move), 1, 1, COL_VALUE);
  k->messagePending = 0;
  k->detailPending = 1;
}

void VStaSkill_SelectMove(VStatusWork *w, VStaSkillWork *k, u32 plate, BOOL force) {
  if (plate >= VSTA_SKILL_PLATES) return;
  // The plate being left goes back to normal, unless it is the one picked up, which keeps its held
  // look while the cursor moves on.
  if (k->cursor != VSTA_SKILL_NO_CURSOR)
    Look(k, k->cursor, k->holding && k->cursor == k->held ? VSTA_SKILL_LOOK_HELD : VSTA_SKILL_LOOK_NORMAL);
  Look(k, plate, VSTA_SKILL_LOOK_SELECTED);
  // Printing is skipped when the plate hasn't changed. A drag calls this on each frame it is over
  // a filled plate, and printing each time would keep restarting the detail text; callers pass
  // force when the text must be renewed anyway.
  if (plate != k->cursor || force) {
    k->cursor = (u8)plate;
    VStaSkill_PrintMoveDetail(w, k);
  }
}

void VStaSkill_MoveCursor(VStatusWork *w, VStaSkillWork *k, BOOL down) {
  QJL_SndSEPlay(SE_CURSOR);
  const u32 n = k->plateCount;
  u32 at = k->cursor < n ? k->cursor : 0;
  // Steps past empty slots and wraps at both ends: with four plates, up from 0 gives (0 + 3) % 4 =
  // 3. After n tries it is back at the start, so a lone move just stays selected.
  for (u32 tries = 0; tries < n; tries++) {
    at = down ? (at + 1) % n : (at + n - 1) % n;
    if (HasMove(w, at)) {
      VStaSkill_SelectMove(w, k, at, FALSE);
      return;
    }
  }
}

void VStaSkill_SwapMoves(VStatusWork *w, VStaSkillWork *k, u32 a, u32 b) {
  // The new move has no slot of its own, so it can't take part in a swap.
  if (a >= VSTA_SKILL_NEW_PLATE || b >= VSTA_SKILL_NEW_PLATE) return;
  // The box data is opened once for the whole exchange and closed again below on every path. All
  // six values are read before the first write, so neither slot is overwritten while still needed.
  VStatus_SetDecrypted(w, TRUE);
  if (BoxVsk *c = Box(w)) {
    const u32 ma = Param(c, P_MOVE + a), mb = Param(c, P_MOVE + b);
    const u32 pa = Param(c, P_PP + a), pb = Param(c, P_PP + b);
    const u32 ua = Param(c, P_PP_UPS + a), ub = Param(c, P_PP_UPS + b);
    QVL_VskSetMove(c, mb, a);
    QVL_VskSetMove(c, ma, b);
    QVL_VskSetParam(c, P_PP + a, &pb);
    QVL_VskSetParam(c, P_PP + b, &pa);
    QVL_VskSetParam(c, P_PP_UPS + a, &ub);
    QVL_VskSetParam(c, P_PP_UPS + b, &ua);
  }
  VStatus_SetDecrypted(w, FALSE);
  VStaSkillPlate &pa = k->plates[a], &pb = k->plates[b];
  // The sprites exchange bitmaps and the plates exchange text pointers together, so each plate
  // still frees the bitmap its own sprite uses. The plates stay in place, and needsDraw refreshes
  // their icons and text.
  if (pa.textSprite && pb.textSprite) VStaOam_SwapBitmaps(pa.textSprite, pb.textSprite);
  QJL_Bitmap *t = pa.text;
  pa.text = pb.text, pb.text = t;
  pa.needsDraw = pb.needsDraw = 1;
  VStaSkill_PrintMoveDetail(w, k);
  k->swapPending = 1;
}

void VStaSkill_Load(VStatusWork *w, VStaSkillWork *k) {
  if (!k) return;
  MakeWindows(k);
  VStaSkill_PrintStats(w, k);
  for (u32 i = 0; i < k->plateCount; i++) LoadPlate(w, k, i);
  LoadCommon(k);
  // LoadCommon has just cleared the flag that VStaSkill_PrintStats raised, so it is set again to
  // get the stats view drawn.
  k->statsPending = 1;
}

void VStaSkill_Unload(VStatusWork *, VStaSkillWork *k) {
  if (!k) return;
  UnloadPlates(k);
  FreeWindows(k);
  k->loaded = 0;
}

void VStaSkill_LoadForget(VStatusWork *w, VStaSkillWork *k) {
  if (!k) return;
  MakeWindows(k);
  // Runs before the detail is printed, so that the detailPending raised there isn't cleared again.
  LoadCommon(k);
  VStaSkill_PrintMoveDetail(w, k);
  for (u32 i = 0; i < k->plateCount; i++) LoadPlate(w, k, i);
  // The confirmation prompt is needed only when there is a new move to learn; without one a choice
  // is final and is never confirmed.
  if (k->plateCount == VSTA_SKILL_PLATES) {
    k->promptBitmap = QJL_BitmapCreate(13, 3, 32, Heap(w));
    VStatus_PrintCentered(w, k->promptBitmap, 193, 52, 1, COL_VALUE);
    if (k->oam && Res(w, R_PLTT_TEXT) >= 0) {
      const VStaOamSpriteParam sp = {k->promptBitmap, 24, 168, (u32)Res(w, R_PLTT_TEXT), 0, 6, 0, MAIN_SURFACE, 0};
      k->promptSprite = VStaOam_CreateActor(k->oam, &sp);
      if (k->promptSprite) VStaOam_SetVisible(k->promptSprite, FALSE);
    }
  }
}

void VStaSkill_UnloadForget(VStatusWork *w, VStaSkillWork *k) {
  if (!k) return;
  if (k->promptSprite) VStaOam_FreeActor(k->promptSprite), k->promptSprite = nullptr;
  if (k->promptBitmap) QJL_BitmapFree(k->promptBitmap), k->promptBitmap = nullptr;
  VStaSkill_Unload(w, k);
}

void VStaSkill_Draw(VStatusWork *w, VStaSkillWork *k) {
  if (!k) return;
  Paste(k->screens[SCREEN_PAGE], LAYER_PAGE, 24);
  DrawStats(w, k);
  // The view was drawn just now, so the flag is dropped to keep VStaSkill_Main from drawing it a
  // second time.
  k->statsPending = 0;
  DrawPlates(w, k);
  Seq(w->barActors[VSTATUS_BAR_SKILL], TAB_ON);
}

void VStaSkill_DrawForget(VStatusWork *w, VStaSkillWork *k) {
  if (!k) return;
  Paste(k->screens[SCREEN_PAGE], LAYER_PAGE, 24);
  DrawDetail(w, k);
  k->detailPending = 0;
  Seq(w->barActors[VSTATUS_BAR_SKILL], TAB_ON);
  k->cursor = (u8)(k->plateCount == VSTA_SKILL_PLATES ? (u32)VSTA_SKILL_NEW_PLATE : 0u);
  VStatus_EnableInput(w, FALSE);
  // Forced because the cursor was set directly above. It gives the plate its selected look and
  // prints the detail again, so VStaSkill_Main redraws the view when that text is done.
  VStaSkill_SelectMove(w, k, k->cursor, TRUE);
}

void VStaSkill_Clear(VStatusWork *w, VStaSkillWork *k) {
  if (k) ClearCommon(w, k);
}

void VStaSkill_ClearForget(VStatusWork *w, VStaSkillWork *k) {
  if (k) ClearCommon(w, k);
}

void VStaSkill_Main(VStatusWork *w, VStaSkillWork *k) {
  if (!k || !k->loaded) return;
  // Input waits for pending text, an unfinished swap or the closing blink, so the handlers can
  // rely on held and cursor being settled.
  if (!k->statsPending && !k->detailPending && !k->swapPending && !k->finishing &&
      w->state == VSTATUS_STATE_RUNNING) {
    if (IsForget(w)) {
      if (!HandleForgetKeys(w, k)) HandleForgetTouch(w, k);
    } else if (!HandleKeys(w, k)) {
      HandleTouch(w, k);
    }
    u32 x, y;
    // Cleared after the handlers, so they still see the drag as active on the frame the stylus
    // lifts and can finish the swap. If the lift comes while input is waiting, the flag stays set
    // and the lift is handled afterwards.
    if (!QJL_HIDGetTouchHeldPoint(&x, &y)) k->touchActive = 0;
  }
  if (k->statsPending && !Printing(w, k, 0, 7)) {
    DrawStats(w, k);
    k->statsPending = 0;
  }
  if (k->detailPending && !Printing(w, k, 8, 11)) {
    DrawDetail(w, k);
    k->detailPending = 0;
  }
  // Comes after the detail view, whose drawing clears the upper layer and would wipe a message
  // transferred before it.
  if (k->messagePending && !Printing(w, k, VSTA_SKILL_HM_WINDOW, VSTA_SKILL_HM_WINDOW)) {
    Transfer(k, VSTA_SKILL_HM_WINDOW, VSTA_SKILL_HM_WINDOW);
    k->messagePending = 0;
  }
  // The second half of VStaSkill_SwapMoves: once the whole print queue is empty the hold is
  // released. The held plate's look is reset before k->held is cleared, and the cursor's plate is
  // then selected.
  if (k->swapPending && w->printQueue && PrintQueue_IsEmpty(w->printQueue)) {
    k->holding = 0;
    Look(k, k->held, VSTA_SKILL_LOOK_NORMAL);
    k->held = VSTA_SKILL_NO_HELD;
    VStaSkill_SelectMove(w, k, k->cursor, FALSE);
    Show(k->holdMarker, FALSE);
    k->swapPending = 0;
  }
  if (k->finishing) {
    k->blinkCount++;
    VStaSkillPlate *p = k->cursor < VSTA_SKILL_PLATES ? &k->plates[k->cursor] : nullptr;
    if (p) {
      // The look changes every four calls: off for counts 1 to 3, on for 4 to 7, off for 8 to 11,
      // and so on until the limit is passed.
      const bool on = (k->blinkCount & 4) != 0;
      if (k->blinkNewMove) Seq(p->plateActor, on ? VSTA_SKILL_SEQ_BLINK_ON : VSTA_SKILL_SEQ_BLINK_OFF);
      else VStaSkill_SetPlateAnim(p, on ? VSTA_SKILL_LOOK_SELECTED : VSTA_SKILL_LOOK_NORMAL);
    }
    if (k->blinkCount > VSTA_SKILL_BLINK_FRAMES) w->state = VSTATUS_STATE_CLOSING;
  }
}

} // namespace QZ_NS
