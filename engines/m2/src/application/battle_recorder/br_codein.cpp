// The recorder's video number input. Touches act through a pending action
// taken at the next frame, so a focus change (seven frames of moving and
// scaling) ignores input until it has ended and one frame after.
#include "m2/br_codein.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/assert.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmn.h"
#include "m2/bmp_oam.h"
#include "m2/br_proc_sys.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Entry i describes touch area 12 + i by its centre and half sizes. BrCodeIn_InitButtons turns the
// entries into edges.
QZ_MACHDATA BrCodeInKey BrCodeInKeyTable[12] = {};
QZ_ASSET(QZ_GAME_CODE, "br_codein_BrCodeInKeyTable", BrCodeInKeyTable, "s16")
QZ_MACHDATA s32 BrCodeInStartX[2][3] = {};
// The first index is 0 for a first group of four digits and 1 otherwise. The second is the focused
// group, 0 for none; group 3 has no column and shares that of group 2.
QZ_ASSET(QZ_GAME_CODE, "br_codein_BrCodeInStartX", BrCodeInStartX, "s32")
QZ_MACHDATA static FX_fx32 sBrCodeInScalesLarge[8] = {};
// Both scale tables are indexed by a digit's scaleStep: this one for digits of the group gaining
// the focus, the small one for those of the group losing it.
QZ_ASSET(QZ_GAME_CODE, "br_codein_sBrCodeInScalesLarge", sBrCodeInScalesLarge, "s32")
QZ_MACHDATA static FX_fx32 sBrCodeInScalesSmall[8] = {};
QZ_ASSET(QZ_GAME_CODE, "br_codein_sBrCodeInScalesSmall", sBrCodeInScalesSmall, "s32")
QZ_MACHDATA static u32 sBrCodeInButtonMessages[2] = {};
QZ_ASSET(QZ_GAME_CODE, "br_codein_sBrCodeInButtonMessages", sBrCodeInButtonMessages, "u32")

static void BrCodeIn_StateInit(BrCodeInWork *w);
static void BrCodeIn_StateInput(BrCodeInWork *w);
static void BrCodeIn_StateMove(BrCodeInWork *w);
static void BrCodeIn_StateEnd(BrCodeInWork *w);
typedef void (*BrCodeInStateFunc)(BrCodeInWork *w);
// Indexed by w->state in BrCodeIn_Main, so the order must match the BR_CODEIN_STATE values.
QZ_MACHDATA BrCodeInStateFunc sBrCodeInStates[4] = {BrCodeIn_StateInit, BrCodeIn_StateInput, BrCodeIn_StateMove,
                                                    BrCodeIn_StateEnd};

enum : u32 {
  OBJ_DIGITS = 11,
  OBJ_BUTTONS = 6,
  OBJ_CURSORS = 12,
  SET_DIGITS = 0,
  SET_BUTTONS = 1,
  SET_CURSORS = 2,
  SE_TOUCH = 1795,
  SEQ_SEPARATOR = 22,
  // Sequences 0 to 10 are the large digits, 11 to 21 the small ones and 22 the separator. Within a
  // size the first is the empty place and the next ten are the digits 0 to 9.
  SEQ_SMALL = 11,
  SOFT_PRI = 10,
  OBJ_MODE_TRANSLUCENT = 1,
  LOWER = CLACT_VRAM_SUB,
  BG_CODEIN = 29,
  MSG_PROMPT = 104,
  FADE_ALPHA = 2,
  FADE_BOTH = 3,
  FADE_IN = 0,
  FADE_OUT = 1,
  SCREEN_RECORD = 2,
};

// ---------------------------------------------------------------- parameter

BrCodeInParam *BrCodeInParam_Create(HeapID heap, s32 length, ClActUnit *cellUnit, BrRes *res, BrBallEff *ballEff,
                                    const s32 groupLen[3]) {
  BrCodeInParam *p = (BrCodeInParam *)QJL_HeapAlloc(heap, sizeof(BrCodeInParam), TRUE);
  std::memset(p, 0, sizeof(*p));
  p->length = length;
  for (u32 i = 0; i < 3; ++i) p->groupLen[i] = groupLen[i];
  // The fourth entry repeats the third length.
  p->groupLen[3] = groupLen[2];
  // One character more than the digits, for the terminator. A negative length is taken as 0, so
  // the buffer is still valid. The parameter owns this buffer, but not the cell unit, resources or
  // ball effect it points to.
  p->text = QJL_StrBufCreate((u32)(length > 0 ? length : 0) + 1, heap);
  p->cellUnit = cellUnit;
  p->res = res;
  p->ballEff = ballEff;
  return p;
}

void BrCodeInParam_Free(BrCodeInParam *p) {
  // The assertion reports a missing parameter or text, and the tests below still handle either
  // case if execution goes on.
  QJL_ASSERT(p && p->text);
  if (!p) return;
  if (p->text) QJL_StrBufFree(p->text);
  QJL_HeapFree(p);
}

// ---------------------------------------------------------------- set-up

static void BrCodeIn_SetState(BrCodeInWork *w, s32 state) {
  w->state = state;
  // A state starts with both counters at zero. BrCodeIn_StateInput relies on this to skip its
  // first frame, and BrCodeIn_StateMove to start at its first sub-step.
  w->subStep = 0;
  w->frames = 0;
}

// Groups count from 1 and the end is exclusive. Group 0, meaning no focus, gives the empty range 0
// to 0, so no digit tests as inside it.
static void BrCodeIn_Range(const BrCodeInWork *w, s32 g, s32 *first, s32 *end) {
  if (g < 1 || g > (s32)BR_CODEIN_GROUPS) {
    *first = *end = 0;
    return;
  }
  *first = w->groupFirst[g - 1];
  *end = w->groupEnd[g - 1];
}

static void BrCodeIn_SetFocus(BrCodeInWork *w, s32 g) {
  // The old focus is saved before it is overwritten, because the move needs both ranges: one group
  // grows while the other shrinks.
  w->prevFocus = w->focus;
  w->focus = g;
  BrCodeIn_Range(w, g, &w->focusFirst, &w->focusEnd);
  BrCodeIn_Range(w, w->prevFocus, &w->prevFirst, &w->prevEnd);
}

void BrCodeIn_InitParam(BrCodeInWork *w, const s32 groupLen[3]) {
  w->inputMode = 1;
  s32 len[3];
  s32 sum = 0;
  for (u32 i = 0; i < 3; ++i) {
    len[i] = groupLen[i] > 0 ? groupLen[i] : 0;
    // Trims a group to the places still free. With a limit of 12, lengths 6, 6, 6 become 6, 6, 0.
    // Negative lengths were already raised to 0.
    if (sum + len[i] > (s32)BR_CODEIN_DIGITS) len[i] = (s32)BR_CODEIN_DIGITS - sum;
    sum += len[i];
  }
  if (sum != groupLen[0] + groupLen[1] + groupLen[2])
    std::fprintf(stderr, "qzport: a number input of more than %u digits keeps %u\n", (unsigned)BR_CODEIN_DIGITS,
                 (unsigned)BR_CODEIN_DIGITS);
  // Lengths 2, 5, 5 give the ranges 0 to 2, 2 to 7 and 7 to 12, ends excluded.
  w->groupFirst[0] = 0;
  w->groupEnd[0] = (u16)len[0];
  w->groupFirst[1] = (u16)len[0];
  w->groupEnd[1] = (u16)(len[0] + len[1]);
  w->groupFirst[2] = (u16)(len[0] + len[1]);
  w->groupEnd[2] = (u16)sum;
  // Must come after the ranges are filled in, since the focus range is copied from them. The work
  // block is still zero here, so the previous focus is 0 with an empty range.
  BrCodeIn_SetFocus(w, 1);
  w->total = sum;
  const u32 row = len[0] == 4 ? 0 : 1;
  for (u32 i = 0; i < 3; ++i) w->startX[i] = (s16)BrCodeInStartX[row][i];
  w->startX[3] = w->startX[2];
  // A separator's value is the index of the digit it follows. For lengths 2, 5, 5 these are 1 and
  // 6.
  w->separator[0].value = len[0] - 1;
  w->separator[1].value = len[0] + len[1] - 1;
  for (s32 i = 0; i < sum; ++i) w->digit[i].group = i < len[0] ? 1 : i < len[0] + len[1] ? 2 : 3;
}

static void BrCodeIn_ButtonCallback(u32 area, u32 event, void *arg);

void BrCodeIn_InitButtons(BrCodeInWork *w) {
  std::memset(w->touch, 0, sizeof(w->touch));
  for (u32 i = 0; i < BR_CODEIN_DIGITS; ++i) {
    // The digit's touch pointer refers to its row in the table handed to QJL_BMN_Create below, so
    // BrCodeInDisp_UpdateCodeRects can change the rectangle in place.
    w->digit[i].touch = w->touch[i];
    // Until its place is known a digit answers no touch.
    w->touch[i][0] = 0xFE;
    w->touch[i][1] = 0xFE;
    w->touch[i][2] = 0xFE;
    w->touch[i][3] = 0xFE;
  }
  for (u32 i = 12; i < 24; ++i) {
    const BrCodeInKey &k = BrCodeInKeyTable[i - 12];
    // A row holds top, bottom, left and right. A key centred at y = 100 with half height 8 gets
    // top 92 and bottom 108.
    w->touch[i][0] = (u8)(k.y - k.halfHeight);
    w->touch[i][1] = (u8)(k.y + k.halfHeight);
    w->touch[i][2] = (u8)(k.x - k.halfWidth);
    w->touch[i][3] = (u8)(k.x + k.halfWidth);
  }
  // This row closes the table, after 12 digit rows and 12 key rows.
  w->touch[24][0] = 0xFF;
  w->buttons = QJL_BMN_Create(&w->touch[0][0], BrCodeIn_ButtonCallback, w, w->heap);
}

BrCodeInWork *BrCodeIn_Init(const BrCodeInParam *param, HeapID heap) {
  BrCodeInWork *w = (BrCodeInWork *)QJL_HeapAlloc(heap, sizeof(BrCodeInWork), TRUE);
  std::memset(w, 0, sizeof(*w));
  // The parameter block is copied but what it points to is not, so the text buffer, resources and
  // ball effect must outlive this work block. No sprites are made yet; that happens in the first
  // BrCodeIn_Main call.
  w->param = *param;
  w->heap = heap;
  w->cellUnit = param->cellUnit;
  w->font = BrRes_GetFont(param->res);
  BrCodeIn_InitParam(w, param->groupLen);
  BrCodeIn_InitButtons(w);
  BrCodeIn_SetState(w, BR_CODEIN_STATE_INIT);
  return w;
}

// ---------------------------------------------------------------- display

u32 BrCodeInDisp_GetCodeSequence(const BrCodeInObj *d) {
  // The stored value is the digit plus one, with 0 for an empty place. A 3 is stored as 4 and
  // shows sequence 4 when large and 15 when small.
  return d->large ? (u32)d->value : (u32)d->value + SEQ_SMALL;
}

static void BrCodeInDisp_Refresh(BrCodeInObj *d) {
  if (d->actor) ClActor_SetSequence(d->actor, (u16)BrCodeInDisp_GetCodeSequence(d));
}

void BrCodeInDisp_SetCodeSizes(BrCodeInWork *w) {
  // Changes just the flags. The sprites keep their old pictures until they are refreshed, which
  // the move does after the digits have arrived.
  for (s32 i = 0; i < w->total; ++i) w->digit[i].large = i >= w->focusFirst && i < w->focusEnd ? 1 : 0;
}

static ClActor *BrCodeInDisp_Actor(BrCodeInWork *w, u32 set, s16 x, s16 y, u16 seq) {
  // Without character data there is no sprite and the caller gets null. The display code checks
  // for that, so the input still works on its values.
  if (w->chars[set] == BR_RES_NONE) return nullptr;
  const ClActorSetup s = {x, y, seq, SOFT_PRI, 0};
  return ClActor_Create(w->cellUnit, (u16)w->chars[set], (u16)w->pltt[set], (u16)w->cells[set], &s, LOWER, w->heap);
}

void BrCodeInDisp_AddCodeActors(BrCodeInWork *w) {
  s32 digit = 0;
  // Walks the digits and two separators from left to right. With lengths 2, 5, 5 there are 14
  // places: separators at 2 and 8, digits at the others.
  for (s32 i = 0; i < w->total + 2; ++i) {
    const s16 x = (s16)(76 + 8 * i);
    BrCodeInObj *o = nullptr;
    u16 seq = SEQ_SEPARATOR;
    for (s32 j = 0; j < 2; ++j)
      if (i == w->separator[j].value + j + 1) o = &w->separator[j];
    if (!o) {
      if (digit >= w->total) continue;
      o = &w->digit[digit++];
      seq = (u16)BrCodeInDisp_GetCodeSequence(o);
    }
    // This x is provisional, since BrCodeInDisp_SetCodePositions sets the real one next. The y of
    // 24 stays, as that function keeps the height it reads back.
    o->actor = BrCodeInDisp_Actor(w, SET_DIGITS, x, 24, seq);
    if (o->actor) ClActor_SetObjMode(o->actor, OBJ_MODE_TRANSLUCENT);
  }
}

// Lays out the row from left to right in a running x. With moving FALSE the sprites jump there;
// with TRUE the distance is stored for BrCodeIn_Move to cover over four frames.
void BrCodeInDisp_SetCodePositions(BrCodeInWork *w, BOOL moving) {
  s32 x = w->startX[w->focus >= 0 && w->focus <= 3 ? w->focus : 0];
  u32 sep = 0;
  for (s32 i = 0; i < w->total; ++i) {
    BrCodeInObj *d = &w->digit[i];
    // The gaps are between centres and equal the sum of the half widths in
    // BrCodeInDisp_UpdateCodeRects: 16 + 4 = 20 between small and large, 16 + 16 = 32 between
    // large digits and 4 + 4 = 8 between small ones. With two large digits first, they stand at
    // start + 20 and start + 52.
    if (i == w->focusFirst && w->focus != 0)
      x += 20;
    else if (i > w->focusFirst && i < w->focusEnd)
      x += 32;
    else
      x += i == 0 ? 20 : 8;
    s16 cx = 0, cy = 0;
    if (d->actor) ClActor_GetSurfacePos(d->actor, &cx, &cy, LOWER);
    if (!moving) {
      if (d->actor) ClActor_SetSurfacePos(d->actor, (s16)x, cy, LOWER);
    } else {
      // A quarter of the way per frame: 32 pixels to go become four steps of 8. Resetting
      // scaleStep restarts the scale table for this move.
      d->dx = (s16)((x - cx) / 4);
      d->dy = 0;
      d->framesLeft = 4;
      d->scaleStep = 0;
    }
    // The separators are in digit order, so comparing with the next unplaced one is enough. The
    // bound on sep keeps the index inside the array after the second.
    if (sep < 2 && i == w->separator[sep].value) {
      if (w->focus == 0)
        x += 8;
      else
        x += i > w->focusFirst && i < w->focusEnd ? 20 : 8;
      BrCodeInObj *s = &w->separator[sep++];
      s16 sx = 0, sy = 0;
      if (s->actor) ClActor_GetSurfacePos(s->actor, &sx, &sy, LOWER);
      if (!moving) {
        if (s->actor) ClActor_SetSurfacePos(s->actor, (s16)x, sy, LOWER);
      } else {
        s->dx = (s16)((x - sx) / 4);
        s->dy = 0;
        s->framesLeft = 4;
      }
    }
  }
}

void BrCodeInDisp_SetCodeCursor(BrCodeInWork *w, s32 index) {
  // An index outside the digits falls back to the first, which covers the -1 that
  // BrCodeIn_FindGroupLast returns for an absent group.
  if (index < 0 || index >= w->total) index = 0;
  BrCodeInObj *c = &w->cursor[0];
  // This value is the editing position that the keys and backspace work on, so it is set whether
  // or not the cursor has a sprite. The sprite goes 16 pixels below the digit's centre.
  c->value = index;
  s16 x = 0, y = 0;
  if (w->digit[index].actor) ClActor_GetSurfacePos(w->digit[index].actor, &x, &y, LOWER);
  if (c->actor) ClActor_SetSurfacePos(c->actor, x, (s16)(y + 16), LOWER);
}

void BrCodeInDisp_AddCursorActors(BrCodeInWork *w) {
  for (u32 i = 0; i < 3; ++i) {
    w->cursor[i].actor = BrCodeInDisp_Actor(w, SET_CURSORS, 0, 0, (u16)(i == 0 ? 0 : 1));
    if (!w->cursor[i].actor) continue;
    // The first cursor marks the digit being edited and is animated; the other two start hidden.
    if (i == 0)
      ClActor_SetAutoAnim(w->cursor[i].actor, TRUE);
    else
      ClActor_SetVisible(w->cursor[i].actor, FALSE);
  }
  BrCodeInDisp_SetCodeCursor(w, 0);
}

void BrCodeInDisp_UpdateCursors(BrCodeInWork *w) {
  // Input is always by touch: the keypad cursors stay hidden.
  for (u32 i = 1; i < 3; ++i)
    if (w->cursor[i].actor) {
      ClActor_SetSequence(w->cursor[i].actor, 1);
      ClActor_SetVisible(w->cursor[i].actor, FALSE);
    }
}

void BrCodeInDisp_AddButtonActors(BrCodeInWork *w) {
  for (u32 i = 0; i < 2; ++i) {
    // The button is placed from the left and top edges of its touch area, so BrCodeIn_InitButtons
    // must have filled the table first.
    const u8 *t = w->touch[BR_CODEIN_AREA_BACK + i];
    w->button[i].actor = BrCodeInDisp_Actor(w, SET_BUTTONS, t[2], (s16)(t[0] + 16), (u16)i);
  }
}

void BrCodeInDisp_UpdateCodeRects(BrCodeInWork *w) {
  for (s32 i = 0; i < w->total; ++i) {
    BrCodeInObj *d = &w->digit[i];
    s16 x = 0, y = 0;
    if (d->actor) ClActor_GetSurfacePos(d->actor, &x, &y, LOWER);
    // A large digit answers in a 32 by 32 square, a small one in a strip 8 wide and 16 high. A
    // large digit centred at 100, 24 gets top 8, bottom 40, left 84 and right 116.
    const s32 hw = d->large ? 16 : 4, hh = d->large ? 16 : 8;
    d->touch[0] = (u8)(y - hh);
    d->touch[1] = (u8)(y + hh);
    d->touch[2] = (u8)(x - hw);
    d->touch[3] = (u8)(x + hw);
  }
}

static void BrCodeInDisp_AddButtonText(BrCodeInWork *w) {
  QJL_MsgData *msg = BrRes_GetMsgData(w->param.res);
  for (u32 i = 0; i < 2; ++i) {
    const u8 *t = w->touch[BR_CODEIN_AREA_BACK + i];
    w->labelBmp[i] = QJL_BitmapCreate(10, 2, 32, w->heap);
    QJL_BitmapFill(w->labelBmp[i], 0);
    if (msg) {
      QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(msg, sBrCodeInButtonMessages[i]);
      QJL_TextRendererDrawToBitmapEx(w->labelBmp[i], 0, 0, s, w->font, QJL_TextRndPackColour(15, 13, 0));
      QJL_StrBufFree(s);
    }
    // The bitmap was made and drawn anyway; without a palette or sprite manager it simply gets no
    // actor, and BrCodeIn_Exit frees it separately.
    if (w->pltt[SET_BUTTONS] == BR_RES_NONE || !w->bmpOam) continue;
    BmpOamActorDesc desc = {};
    desc.bitmap = w->labelBmp[i];
    desc.x = (s16)(t[2] + 32);
    desc.y = (s16)(t[0] + 8);
    desc.paletteRes = w->pltt[SET_BUTTONS];
    // One step away from the button's priority, because the label covers the same spot as its
    // button.
    desc.softPriority = SOFT_PRI - 1;
    desc.surface = LOWER;
    desc.screen = 1;
    w->label[i] = BmpOam_ActorAdd(w->bmpOam, &desc);
    if (w->label[i]) {
      BmpOam_ActorSetObjMode(w->label[i], OBJ_MODE_TRANSLUCENT);
      BmpOam_ActorBmpTrans(w->label[i]);
    }
  }
}

// ---------------------------------------------------------------- states

static void BrCodeIn_StateInit(BrCodeInWork *w) {
  // The order must follow SET_DIGITS, SET_BUTTONS and SET_CURSORS, which index the three resource
  // arrays filled in this loop.
  const u32 sets[3] = {OBJ_DIGITS, OBJ_BUTTONS, OBJ_CURSORS};
  for (u32 i = 0; i < 3; ++i) {
    BrResObjData obj = {BR_RES_NONE, BR_RES_NONE, BR_RES_NONE};
    if (!BrRes_GetObjData(w->param.res, sets[i], &obj))
      QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "the number input's sprites are not loaded");
    w->cells[i] = obj.cellAnim;
    w->chars[i] = obj.chars;
    w->pltt[i] = obj.pltt;
  }
  // The order matters: the sizes choose the sequences the actors are created with, positions need
  // the actors, the cursor is placed from a digit's position, and the touch areas are measured
  // from the final ones.
  BrCodeInDisp_SetCodeSizes(w);
  BrCodeInDisp_AddCodeActors(w);
  BrCodeInDisp_SetCodePositions(w, FALSE);
  BrCodeInDisp_AddCursorActors(w);
  BrCodeInDisp_AddButtonActors(w);
  BrCodeInDisp_UpdateCodeRects(w);
  // Has to precede the button text, which adds no label actors while bmpOam is null.
  w->bmpOam = BmpOam_Init(w->heap, w->cellUnit);
  BrCodeInDisp_AddButtonText(w);
  BrCodeIn_SetState(w, BR_CODEIN_STATE_INPUT);
}

static void BrCodeIn_ClearNext(BrCodeInWork *w) { w->next = w->target = w->toLast = 0; }

static void BrCodeIn_RunNext(BrCodeInWork *w) {
  switch (w->next) {
    case BR_CODEIN_NEXT_FOCUS:
      // The old focus must be replaced before sizes and positions are worked out, since both read
      // the new range.
      BrCodeIn_SetFocus(w, w->target);
      BrCodeInDisp_SetCodeSizes(w);
      BrCodeInDisp_SetCodePositions(w, TRUE);
      BrCodeIn_SetState(w, BR_CODEIN_STATE_MOVE);
      // Marks the move as running, so the callback refuses new actions. target and toLast are left
      // alone because the end of the move uses them to place the cursor.
      w->next = BR_CODEIN_NEXT_BUSY;
      break;
    case BR_CODEIN_NEXT_CURSOR:
      // Within the focused group nothing has to slide, so the cursor jumps and the action is
      // finished at once.
      BrCodeInDisp_SetCodeCursor(w, w->target);
      BrCodeIn_ClearNext(w);
      break;
    default:
      break;
  }
}

static void BrCodeIn_StateInput(BrCodeInWork *w) {
  // The first call after entering the state does nothing, which gives the one ignored frame after
  // a move.
  if (w->frames++ == 0) return;
  BrCodeIn_RunNext(w);
  // Running the action may have switched to the move state, so the state is tested again before
  // touches are polled. A touch found here sets the next action, which is taken on the following
  // call.
  if (w->state == BR_CODEIN_STATE_INPUT && w->buttons) QJL_BMN_Main(w->buttons);
}

static s32 BrCodeIn_FindGroupFirst(const BrCodeInWork *w, s32 g) {
  for (s32 i = 0; i < w->total; ++i)
    if (w->digit[i].group == g) return i;
  // Group 0 has no digits and gives index 0; the cursor is hidden in that case.
  return 0;
}

static s32 BrCodeIn_FindGroupLast(const BrCodeInWork *w, s32 g) {
  // Steps past the group and back by one. With lengths 2, 5, 5, group 1 stops at index 2 and gives
  // 1, while group 3 runs to the end and gives 11.
  s32 i = BrCodeIn_FindGroupFirst(w, g);
  while (i < w->total && w->digit[i].group == g) ++i;
  return i < w->total ? i - 1 : w->total - 1;
}

static BOOL BrCodeIn_In(s32 i, s32 first, s32 end) { return i >= first && i < end ? TRUE : FALSE; }

static void BrCodeIn_Scale(BrCodeInObj *d, const FX_fx32 *table) {
  // Stops at the end of the table, so further calls in the same move leave the scale as it is.
  if (d->scaleStep >= BR_CODEIN_SCALE_STEPS) return;
  if (d->actor) ClActor_SetScale(d->actor, table[d->scaleStep], table[d->scaleStep]);
  ++d->scaleStep;
}

static void BrCodeIn_Move(BrCodeInObj *o) {
  if (!o->framesLeft) return;
  if (o->actor) {
    s16 x = 0, y = 0;
    ClActor_GetSurfacePos(o->actor, &x, &y, LOWER);
    ClActor_SetSurfacePos(o->actor, (s16)(x + o->dx), (s16)(y + o->dy), LOWER);
  }
  // Counted down even without a sprite, because BrCodeIn_StateMove watches the first digit's count
  // to know when the sliding has ended.
  --o->framesLeft;
}

// Frames 1 to 4 slide and scale, frames 5 and 6 only scale, and frame 7 restores the input state.
// The change to the last sub-step happens when frames reaches 6.
static void BrCodeIn_StateMove(BrCodeInWork *w) {
  ++w->frames;
  switch (w->subStep) {
    case 0:
      if (w->cursor[0].actor) ClActor_SetVisible(w->cursor[0].actor, FALSE);
      for (s32 i = 0; i < w->total; ++i) {
        BrCodeInObj *d = &w->digit[i];
        if (!d->framesLeft) continue;
        BrCodeIn_Move(d);
        if (BrCodeIn_In(i, w->focusFirst, w->focusEnd))
          BrCodeIn_Scale(d, sBrCodeInScalesLarge);
        else if (BrCodeIn_In(i, w->prevFirst, w->prevEnd))
          BrCodeIn_Scale(d, sBrCodeInScalesSmall);
      }
      for (BrCodeInObj &s : w->separator) BrCodeIn_Move(&s);
      // The digits were given the same four frames, so the first one speaks for the whole row. An
      // empty row has nothing to wait for.
      if (w->total == 0 || !w->digit[0].framesLeft) {
        for (s32 i = 0; i < w->total; ++i)
          if (BrCodeIn_In(i, w->focusFirst, w->focusEnd) || BrCodeIn_In(i, w->prevFirst, w->prevEnd))
            BrCodeInDisp_Refresh(&w->digit[i]);
        w->subStep = 1;
      }
      break;
    case 1:
      for (s32 i = 0; i < w->total; ++i) {
        if (BrCodeIn_In(i, w->focusFirst, w->focusEnd))
          BrCodeIn_Scale(&w->digit[i], sBrCodeInScalesLarge);
        else if (BrCodeIn_In(i, w->prevFirst, w->prevEnd))
          BrCodeIn_Scale(&w->digit[i], sBrCodeInScalesSmall);
      }
      if (w->frames >= 6) w->subStep = 2;
      break;
    default:
      // The touch areas still describe the places before the move, so they are rebuilt before
      // input is accepted again.
      BrCodeInDisp_UpdateCodeRects(w);
      BrCodeInDisp_SetCodeCursor(w, w->toLast ? BrCodeIn_FindGroupLast(w, w->target)
                                              : BrCodeIn_FindGroupFirst(w, w->target));
      // With no group in focus there is no digit to edit, so the cursor stays hidden.
      if (w->cursor[0].actor) ClActor_SetVisible(w->cursor[0].actor, w->focus != 0);
      // Comes after the cursor is placed, which needs target and toLast. Clearing also removes the
      // busy mark, letting the callback accept touches.
      BrCodeIn_ClearNext(w);
      BrCodeIn_SetState(w, BR_CODEIN_STATE_INPUT);
      break;
  }
}

// Nothing runs after a confirm; the result and number stay in the work block for the caller to
// read.
static void BrCodeIn_StateEnd(BrCodeInWork *) {}

// ---------------------------------------------------------------- touches

static void BrCodeIn_Spread(BrCodeInWork *w) {
  u32 x = 0, y = 0;
  QJL_HIDGetTouchHeldPoint(&x, &y);
  // The position is kept in the work block, so its address remains valid for the effect after this
  // returns.
  w->touchPos.x = (s32)x;
  w->touchPos.y = (s32)y;
  if (w->param.ballEff) BrBallEff_Start(w->param.ballEff, BR_BALL_SEQ_SPREAD, &w->touchPos);
}

static void BrCodeIn_Backspace(BrCodeInWork *w) {
  // With the number complete and nothing in focus, the first press erases nothing. It returns the
  // focus to the last group with the cursor on its last digit.
  if (w->focus == 0) {
    w->cursor[0].value = w->total - 1;
    w->next = BR_CODEIN_NEXT_FOCUS;
    w->target = w->digit[w->total - 1].group;
    w->toLast = 1;
    return;
  }
  const s32 i = w->cursor[0].value;
  // Empties the digit under the cursor and then steps back. The digit stepped back to keeps its
  // value until the next press.
  w->digit[i].value = 0;
  BrCodeInDisp_Refresh(&w->digit[i]);
  // On the first digit there is nowhere to step back to, so backspace there cancels the input.
  if (i == 0) {
    w->result = BR_CODEIN_RESULT_CANCEL;
    return;
  }
  BrCodeInDisp_Refresh(&w->digit[i - 1]);
  if (w->digit[i - 1].group == w->digit[i].group) {
    w->next = BR_CODEIN_NEXT_CURSOR;
    w->target = i - 1;
  } else {
    // Crossing into the previous group needs a focus change. With lengths 2, 5, 5, a press on
    // digit 2 goes to group 1, and toLast puts the cursor on digit 1 instead of digit 0.
    w->next = BR_CODEIN_NEXT_FOCUS;
    w->target = w->digit[i - 1].group;
    w->toLast = 1;
  }
}

static void BrCodeIn_Confirm(BrCodeInWork *w) {
  w->number = 0;
  QJL_StrBuf *one = QJL_StrBufCreate(4, w->heap);
  if (w->param.text) QJL_StrBufClear(w->param.text);
  for (s32 i = 0; i < w->total; ++i) {
    BrCodeInObj *d = &w->digit[i];
    // Places left empty count as zeros and are shown as such. Typing 1 and 2 into twelve places
    // and confirming gives 120000000000.
    if (d->value == 0) {
      d->value = 1;
      BrCodeInDisp_Refresh(d);
    }
    const u32 digit = (u32)(d->value - 1);
    QJL_WordSetFormatNumber(one, (s32)digit, 1, NUMBER_LEFT, TRUE);
    // The text keeps leading zeros that the number cannot show, and it stops at the parameter's
    // length so that the buffer made for it is not exceeded.
    if (w->param.text && QJL_StrBufGetCharCount(w->param.text) < (u32)w->param.length) QJL_StrBufConcat(w->param.text, one);
    w->number = w->number * 10 + digit;
  }
  QJL_StrBufFree(one);
  // Leaving the input state makes the callback ignore any further touch.
  BrCodeIn_SetState(w, BR_CODEIN_STATE_END);
  w->result = BR_CODEIN_RESULT_DECIDE;
}

static void BrCodeIn_ButtonCallback(u32 area, u32 event, void *arg) {
  BrCodeInWork *w = (BrCodeInWork *)arg;
  // Called from QJL_BMN_Main, so it only notes what to do in next, target and toLast for the
  // following frame. Confirming is different: it changes the state directly.
  if (w->state != BR_CODEIN_STATE_INPUT || event != QJL_BMN_EVENT_TOUCH) return;
  if (w->next == BR_CODEIN_NEXT_BUSY) return;
  if (area < BR_CODEIN_DIGITS) {
    if ((s32)area >= w->total) return;
    // A large digit is in the focused group, so the cursor can go straight to it. A small one
    // first brings its group into focus, and the cursor then lands on that group's first digit,
    // not on the one touched.
    if (w->digit[area].large) {
      w->next = BR_CODEIN_NEXT_CURSOR;
      w->target = (s32)area;
    } else {
      w->next = BR_CODEIN_NEXT_FOCUS;
      w->target = w->digit[area].group;
      w->toLast = 0;
    }
    QJL_SndSEPlay(SE_TOUCH);
    return;
  }
  if (area == BR_CODEIN_AREA_BACK) {
    QJL_SndSEPlay(SE_TOUCH);
    BrCodeIn_Spread(w);
    BrCodeIn_Backspace(w);
    return;
  }
  if (area == BR_CODEIN_AREA_CONFIRM) {
    QJL_SndSEPlay(SE_TOUCH);
    BrCodeIn_Spread(w);
    BrCodeIn_Confirm(w);
    return;
  }
  if (area < BR_CODEIN_AREA_KEY0 || area >= BR_CODEIN_AREA_BACK) return;
  QJL_SndSEPlay(SE_TOUCH);
  // With no focus the number is complete, so a key makes its sound but changes nothing.
  if (w->focus == 0) return;
  BrCodeIn_Spread(w);
  const s32 i = w->cursor[0].value;
  BrCodeInObj *d = &w->digit[i];
  // Stored as the digit plus one because 0 means empty: the key for 7 stores 8.
  d->value = (s32)(area - BR_CODEIN_AREA_KEY0) + 1;
  BrCodeInDisp_Refresh(d);
  // After the last digit the focus is dropped, which shrinks the whole row and hides the cursor.
  if (i + 1 == w->total) {
    w->next = BR_CODEIN_NEXT_FOCUS;
    w->target = 0;
    w->toLast = 0;
  } else if (w->digit[i + 1].group == d->group) {
    // Otherwise the cursor moves on by one. With lengths 2, 5, 5, digit 0 leads to digit 1 in the
    // same group, while digit 1 leads to digit 2 through a focus change to group 2.
    w->next = BR_CODEIN_NEXT_CURSOR;
    w->target = i + 1;
  } else {
    w->next = BR_CODEIN_NEXT_FOCUS;
    w->target = w->digit[i + 1].group;
    w->toLast = 0;
  }
}

// ---------------------------------------------------------------- the input

void BrCodeIn_Main(BrCodeInWork *w) {
  // A state outside the table is treated as the end state, so the index stays in range and the
  // input just idles.
  const s32 s = w->state >= 0 && w->state < 4 ? w->state : (s32)BR_CODEIN_STATE_END;
  sBrCodeInStates[s](w);
  BrCodeInDisp_UpdateCursors(w);
}

// Zero from the cleared work block until the user cancels or confirms. The number is filled in on
// confirm, so read it after a decide result.
s32 BrCodeIn_GetResult(const BrCodeInWork *w) { return w->result; }
u64 BrCodeIn_GetNumber(const BrCodeInWork *w) { return w->number; }

void BrCodeIn_Exit(BrCodeInWork *w) {
  // The button manager goes first, as its touch table and callback argument both lie in the work
  // block freed at the end.
  if (w->buttons) QJL_BMN_Delete(w->buttons);
  for (BrCodeInObj &o : w->digit)
    if (o.actor) ClActor_Delete(o.actor);
  for (BrCodeInObj &o : w->separator)
    if (o.actor) ClActor_Delete(o.actor);
  for (BrCodeInObj &o : w->cursor)
    if (o.actor) ClActor_Delete(o.actor);
  for (BrCodeInObj &o : w->button)
    if (o.actor) ClActor_Delete(o.actor);
  for (u32 i = 0; i < 2; ++i) {
    // The actor is deleted before the bitmap it was created from, and the sprite manager goes
    // after both labels. The parameter's text is not freed here; BrCodeInParam_Free does that.
    if (w->label[i]) BmpOam_ActorDel(w->label[i]);
    if (w->labelBmp[i]) QJL_BitmapFree(w->labelBmp[i]);
  }
  if (w->bmpOam) BmpOam_Exit(w->bmpOam);
  QJL_HeapFree(w);
}

// ---------------------------------------------------------------- the screen

static int BrCodeInProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  BrCodeInProcParam *p = (BrCodeInProcParam *)param;
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrCodeInProcWork *w = (BrCodeInProcWork *)QJL_ProcInitSubsystem(proc, sizeof(BrCodeInProcWork), heap);
  std::memset(w, 0, sizeof(*w));
  w->heap = heap;
  BrRes_LoadBG(p->res, BG_CODEIN, heap);
  // The three sprite sets must be loaded before the first BrCodeIn_Main call, which looks them up
  // to create its actors.
  BrRes_LoadOBJ(p->res, OBJ_DIGITS, heap);
  BrRes_LoadOBJ(p->res, OBJ_CURSORS, heap);
  BrRes_LoadOBJ(p->res, OBJ_BUTTONS, heap);
  w->ballEff = BrBallEff_Init(p->clunit, p->res, 1, heap);
  // The same 2, 5, 5 grouping in which the send screen displays the number.
  const s32 groups[3] = {2, 5, 5};
  w->param = BrCodeInParam_Create(heap, BR_CODEIN_DIGITS, p->clunit, p->res, w->ballEff, groups);
  w->codeIn = BrCodeIn_Init(w->param, heap);
  w->queue = PrintQueue_CreateDefault(heap);
  w->text = BrText_Init(p->res, w->queue, heap);
  BrText_Print(w->text, p->res, MSG_PROMPT);
  return 1;
}

// Step 0 starts the fade-in, 1 waits for it, 2 takes input, 3 starts the fade-out and 4 waits for
// it. Step 5 falls to the default and ends the screen.
static int BrCodeInProc_Main(QJL_Proc *, int *seq, void *param, void *work) {
  BrCodeInProcWork *w = (BrCodeInProcWork *)work;
  BrCodeInProcParam *p = (BrCodeInProcParam *)param;
  switch (*seq) {
    case 0:
    case 3:
      BrFade_StartFade(p->fade, FADE_ALPHA, FADE_BOTH, *seq == 0 ? FADE_IN : FADE_OUT);
      ++*seq;
      break;
    case 1:
    case 4:
      if (BrFade_IsEnd(p->fade)) ++*seq;
      break;
    case 2:
      BrCodeIn_Main(w->codeIn);
      switch (BrCodeIn_GetResult(w->codeIn)) {
        case BR_CODEIN_RESULT_CANCEL:
          // The change of screen is requested before the fade-out, and this screen keeps running
          // through steps 3 and 4 before it returns 1.
          BrProcSys_Pop(p->procSys);
          *seq = 3;
          break;
        case BR_CODEIN_RESULT_DECIDE:
          // Handed over through the shared parameter before the record screen is pushed.
          p->videoNumber = BrCodeIn_GetNumber(w->codeIn);
          BrProcSys_Push(p->procSys, SCREEN_RECORD);
          *seq = 3;
          break;
        default:
          break;
      }
      break;
    default:
      return 1;
  }
  // Updated in the fading steps as well, so the prompt and touch effect keep running while input
  // is not taken.
  if (w->text) BrText_Main(w->text);
  PrintQueue_Main(w->queue);
  BrBallEff_Main(w->ballEff);
  return 0;
}

static int BrCodeInProc_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  BrCodeInProcWork *w = (BrCodeInProcWork *)work;
  BrCodeInProcParam *p = (BrCodeInProcParam *)param;
  if (w->text) BrText_Exit(w->text, p->res);
  // The input holds copies of the parameter's pointers, so it is closed before the parameter and
  // the ball effect are freed. The sprite resources are unloaded once the actors using them are
  // gone.
  BrCodeIn_Exit(w->codeIn);
  BrCodeInParam_Free(w->param);
  PrintQueue_Free(w->queue);
  BrBallEff_Exit(w->ballEff);
  BrRes_UnloadBG(p->res, BG_CODEIN);
  BrRes_UnloadOBJ(p->res, OBJ_BUTTONS);
  BrRes_UnloadOBJ(p->res, OBJ_CURSORS);
  BrRes_UnloadOBJ(p->res, OBJ_DIGITS);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_CODEIN_PROC_FUNCTIONS = {BrCodeInProc_Init, BrCodeInProc_Main, BrCodeInProc_Exit};

}  // namespace QZ_NS
