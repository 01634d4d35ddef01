// The battle recorder's buttons: the menus' data, a touch button with its
// label, moving buttons, and the menu system that keeps the path of chosen
// buttons stacked on the other screen and rebuilds it from the history.
#include "m2/br_btn.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/br_util.h"
#include "m2/br_sidebar.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wordset.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA BrBtnEntry sc_btn_menu00[4];
// The sizes of these menu arrays are repeated as counts in sc_btn_data_tbl, and the loader trusts
// the counts. A change to one has to be made in the other.
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_btn_menu00", sc_btn_menu00, "u16")
QZ_MACHDATA BrBtnEntry sc_btn_menu01[4];
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_btn_menu01", sc_btn_menu01, "u16")
QZ_MACHDATA BrBtnEntry sc_btn_menu02[4];
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_btn_menu02", sc_btn_menu02, "u16")
QZ_MACHDATA BrBtnEntry sc_btn_menu03[3];
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_btn_menu03", sc_btn_menu03, "u16")
QZ_MACHDATA BrBtnEntry sc_btn_menu04[4];
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_btn_menu04", sc_btn_menu04, "u16")
QZ_MACHDATA BrBtnEntry sc_btn_menu05[3];
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_btn_menu05", sc_btn_menu05, "u16")
QZ_MACHDATA BrBtnEntry sc_btn_menu06[4];
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_btn_menu06", sc_btn_menu06, "u16")
QZ_MACHDATA BrBtnEntry sc_btn_menu07[4];
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_btn_menu07", sc_btn_menu07, "u16")
QZ_MACHDATA BrBtnEntry sc_btn_menu08[2];
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_btn_menu08", sc_btn_menu08, "u16")
QZ_MACHDATA BrBtnEntry sc_btn_menu09[2];
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_btn_menu09", sc_btn_menu09, "u16")
QZ_MACHDATA BrBtnEntry sc_btn_menu10[3];
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_btn_menu10", sc_btn_menu10, "u16")
QZ_MACHDATA BrBtnEntry sc_btn_menu11[2];
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_btn_menu11", sc_btn_menu11, "u16")
QZ_MACHDATA BrBallPos sc_stack_pos[BR_BTN_STACK_POS];
QZ_ASSET(QZ_GAME_CODE, "br_btn_sc_stack_pos", sc_stack_pos, "s32")

// The menus' rows; the link arrays that go with them are not read here.
QZ_MACHDATA BrBtnDataRow sc_btn_data_tbl[BR_BTN_MENUS] = {
    {4, sc_btn_menu00}, {4, sc_btn_menu01}, {4, sc_btn_menu02}, {3, sc_btn_menu03},
    {4, sc_btn_menu04}, {3, sc_btn_menu05}, {4, sc_btn_menu06}, {4, sc_btn_menu07},
    {2, sc_btn_menu08}, {2, sc_btn_menu09}, {3, sc_btn_menu10}, {2, sc_btn_menu11},
};

namespace {

// OFF_BELOW is a y past the bottom of the 192-line screen. STACK_Y and STACK_STEP place the
// buttons rebuilt from the history.
enum : u32 { SAVED_RECORD_MSG = 26, LABEL_EXTRA = 7, STACK_Y = 169, STACK_STEP = 16, OFF_BELOW = 224 };
// Kept signed because OFF_ABOVE is negative. DISPLAY_GAP is the difference in y between the same
// spot on the two displays.
enum : s32 { OFF_ABOVE = -32, DISPLAY_GAP = 512 };

}  // namespace

// ---------------------------------------------------------------- data

static void BrBtnData_Load(BrBtnData *d) {
  // Copies the menus' rows into one flat array, so that validity and messages can be changed
  // without touching the tables. first[m] is where menu m begins: with 4, 4 and 4 buttons before
  // it, menu 3 starts at 12 and its button 1 is entry 13.
  const BrRecordInfo *info = d->info;
  u32 n = 0;
  for (u32 m = 0; m < BR_BTN_MENUS; ++m) {
    d->first[m] = n;
    for (u32 i = 0; i < sc_btn_data_tbl[m].count; ++i, ++n) {
      u16 *e = d->entry[n];
      std::memcpy(e, sc_btn_data_tbl[m].menu[i], sizeof(BrBtnEntry));
      const u32 cond = e[BR_BTN_PARAM_CONDITION];
      // A condition outside 1 to 5 leaves the button valid. Without record info, the conditions 1
      // to 5 make it invalid.
      u32 valid = 1;
      if (cond == 1) {
        valid = info && info->present[0];
      } else if (cond >= 2 && cond <= 4) {
        // Conditions 2 to 4 look at records 1 to 3. A record that is there also replaces the
        // button's message, and CreateStr later puts the record's name into it.
        valid = info && info->present[cond - 1];
        if (valid) e[BR_BTN_PARAM_MSG] = SAVED_RECORD_MSG;
      } else if (cond == 5) {
        valid = info && info->musicalPresent;
      }
      // Overwrites whatever the table held, so the flag is a plain 0 or 1 and depends on the
      // condition alone.
      e[BR_BTN_PARAM_VALID] = (u16)(valid ? 1 : 0);
    }
  }
}

BrBtnData *BrBtnData_Init(const BrRecordInfo *info, HeapID heap) {
  u32 total = 0;
  for (const BrBtnDataRow &row : sc_btn_data_tbl) total += row.count;
  // The struct already contains one entry, so room is added for total - 1 more: the tables' 39
  // buttons need 38.
  const u32 size = (u32)(sizeof(BrBtnData) + (total ? total - 1 : 0) * sizeof(BrBtnEntry));
  BrBtnData *d = (BrBtnData *)QJL_HeapAlloc(heap, size, TRUE);
  std::memset(d, 0, size);
  // Kept as a pointer, not copied. CreateStr reads the names through it later, so the info must
  // outlive this data.
  d->info = info;
  d->total = total;
  BrBtnData_Load(d);
  return d;
}

void BrBtnData_Exit(BrBtnData *d) { QJL_HeapFree(d); }

u32 BrBtnData_GetNum(const BrBtnData *, u32 menu) { return menu < BR_BTN_MENUS ? sc_btn_data_tbl[menu].count : 0; }

// The size of the largest menu, 4 with these tables. The menu system allocates that many button
// places, enough for whichever menu is loaded.
u32 BrBtnData_GetMaxNum(const BrBtnData *) {
  u32 most = 0;
  for (const BrBtnDataRow &row : sc_btn_data_tbl) most = row.count > most ? row.count : most;
  return most;
}

const u16 *BrBtnData_GetData(const BrBtnData *d, u32 menu, u32 index) {
  if (menu >= BR_BTN_MENUS || index >= sc_btn_data_tbl[menu].count) {
    std::fprintf(stderr, "qzport: the recorder's menu %u has no button %u\n", (unsigned)menu, (unsigned)index);
    return nullptr;
  }
  // Points into the data itself. Buttons keep this pointer, so the data must live as long as they
  // do.
  return d->entry[d->first[menu] + index];
}

// A null entry or an index out of range reads as 0, so the result of a failed GetData can be
// passed straight in.
u32 BrBtnData_GetParam(const u16 *entry, u32 index) { return entry && index < BR_BTN_PARAMS ? entry[index] : 0; }

// Returns a new string that the caller has to free, whichever path is taken.
QJL_StrBuf *BrBtnData_CreateStr(const BrBtnData *d, const u16 *entry, QJL_MsgData *msg, HeapID heap) {
  if (!msg) return QJL_StrBufCreate(1, heap);
  const u32 cond = BrBtnData_GetParam(entry, BR_BTN_PARAM_CONDITION);
  const u32 msgId = BrBtnData_GetParam(entry, BR_BTN_PARAM_MSG);
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(msg, msgId);
  // Conditions 1 to 4 name the records 0 to 3. If the record or its name is absent, the message is
  // returned as loaded.
  if (cond < 1 || cond > 4 || !d->info || !d->info->present[cond - 1] || !d->info->name[cond - 1]) return raw;
  // Needed for one expansion only, so it is taken from the tail of the heap and freed before
  // returning.
  QJL_WordSet *words = QJL_WordSetSystemCreate(1, 64, (HeapID)(heap | HEAPID_TAIL));
  QJL_WordSetSetStrbuf(words, 0, d->info->name[cond - 1], d->info->sex[cond - 1], TRUE);
  // Leaves seven characters beyond the raw message for the name that is put in.
  QJL_StrBuf *out = QJL_StrBufCreate(QJL_StrBufGetCharCount(raw) + LABEL_EXTRA, heap);
  QJL_WordSetFormatStrbuf(words, out, raw);
  QJL_WordSetSystemFree(words);
  QJL_StrBufFree(raw);
  return out;
}

// ---------------------------------------------------------------- one button

BrBtn *BrBtn_Init(const BrBtnPos *pos, const QJL_StrBuf *label, u32 width, u32 display, ClActUnit *unit,
                  BmpOam *bmpoam, QJL_Font *font, const BrResObjData *obj, HeapID heap) {
  BrBtn *b = (BrBtn *)QJL_HeapAlloc(heap, sizeof(BrBtn), TRUE);
  std::memset(b, 0, sizeof(*b));
  b->display = display ? 1 : 0;
  b->width = width;
  // The actor needs three resources; if one is BR_RES_NONE the button is made without a picture.
  if (obj && obj->chars != BR_RES_NONE && obj->pltt != BR_RES_NONE && obj->cellAnim != BR_RES_NONE) {
    const ClActorSetup s = {pos->x, pos->y, pos->anmSeq, pos->softPri, pos->bgPri};
    b->cell = ClActor_Create(unit, (u16)obj->chars, (u16)obj->pltt, (u16)obj->cellAnim, &s, (u16)b->display, heap);
    if (b->cell) {
      ClActor_SetObjMode(b->cell, 1);
      ClActor_SetAutoAnim(b->cell, TRUE);
    }
  }
  // The width is in dots and the bitmap in tiles of 8 by 8: a width of 96 gives 12 tiles by 2.
  b->bitmap = QJL_BitmapCreate(width / 8, 2, 0x20, heap);
  if (label && font) QJL_TextRendererDrawToBitmapEx(b->bitmap, 1, 0, label, font, QJL_TextRndPackColour(15, 13, 0));
  if (bmpoam && obj && obj->pltt != BR_RES_NONE) {
    BmpOamActorDesc desc = {};
    desc.bitmap = b->bitmap;
    // The label sits 32 dots right of the button's position and 8 above it. BrBtn_SetPos repeats
    // these offsets, so both places must change together.
    desc.x = (s16)(pos->x + 32);
    desc.y = (s16)(pos->y - 8);
    desc.paletteRes = obj->pltt;
    // The label uses the palette after the picture's. BrBtn_SetPalette keeps that distance of one.
    desc.paletteOffset = 1;
    desc.softPriority = (u8)(pos->softPri - 1);
    desc.bgPriority = pos->bgPri;
    desc.surface = (u16)b->display;
    desc.screen = b->display;
    b->label = BmpOam_ActorAdd(bmpoam, &desc);
    if (b->label) BmpOam_ActorBmpTrans(b->label);
  }
  if (!b->cell) {
    // No picture: the position still answers touches.
    b->width = width;
  }
  return b;
}

BrBtn *BrBtn_InitEx(const BrBtnPos *pos, u32 msgId, u32 width, u32 display, ClActUnit *unit, BmpOam *bmpoam,
                    QJL_Font *font, QJL_MsgData *msg, const BrResObjData *obj, HeapID heap) {
  QJL_StrBuf *label = msg ? QJL_MsgDataLoadStrbufNew(msg, msgId) : QJL_StrBufCreate(1, heap);
  BrBtn *b = BrBtn_Init(pos, label, width, display, unit, bmpoam, font, obj, heap);
  // BrBtn_Init draws the label into the bitmap and does not keep the string, so it can be freed
  // here.
  QJL_StrBufFree(label);
  return b;
}

void BrBtn_Exit(BrBtn *b) {
  // The label actor shows the bitmap, so it is removed before the bitmap is freed.
  if (b->label) BmpOam_ActorDel(b->label);
  if (b->bitmap) QJL_BitmapFree(b->bitmap);
  if (b->cell) ClActor_Delete(b->cell);
  QJL_HeapFree(b);
}

// Gives the position on the button's own display, or 0, 0 without a picture. Either pointer may be
// null when just one coordinate is wanted.
void BrBtn_GetPos(const BrBtn *b, s16 *x, s16 *y) {
  s16 px = 0, py = 0;
  if (b->cell) ClActor_GetSurfacePos(b->cell, &px, &py, (u16)b->display);
  if (x) *x = px;
  if (y) *y = py;
}

BOOL BrBtn_GetHit(const BrBtn *b, u32 x, u32 y) {
  if (!b->cell) return FALSE;
  s16 left, centre;
  BrBtn_GetPos(b, &left, &centre);
  // The position is the left edge and the vertical middle. With left 16, middle 64 and width 96, x
  // from 16 to 112 and y from 48 to 80 count as hits. Below the lower bound the unsigned
  // difference wraps and fails.
  return (u32)((s32)x - left) <= b->width && (u32)((s32)y - (centre - 16)) <= 32u;
}

// Like GetHit, but a hit also plays the touch sound, so it should be asked once per press.
BOOL BrBtn_GetTrg(const BrBtn *b, u32 x, u32 y) {
  if (!BrBtn_GetHit(b, x, y)) return FALSE;
  QJL_SndSEPlay(BR_BTN_SE_TOUCH);
  return TRUE;
}

void BrBtn_SetPos(BrBtn *b, s16 x, s16 y) {
  if (b->cell) ClActor_SetSurfacePos(b->cell, x, y, (u16)b->display);
  if (b->label) BmpOam_ActorSetPos(b->label, (s16)(x + 32), (s16)(y - 8));
}

u8 BrBtn_GetSoftPriority(const BrBtn *b) { return b->cell ? ClActor_GetPriority(b->cell) : 0; }

void BrBtn_SetSoftPriority(BrBtn *b, u8 pri) {
  if (b->cell) ClActor_SetPriority(b->cell, pri);
  // The label takes the priority one below the picture's. The calls in the menu system pass 1 or
  // more; 0 would wrap the label's to 255.
  if (b->label) BmpOam_ActorSetPriority(b->label, (u8)(pri - 1));
}

u32 BrBtn_GetBgPriority(const BrBtn *b) { return b->cell ? ClActor_GetBgPriority(b->cell) : 0; }

void BrBtn_SetBgPriority(BrBtn *b, u32 pri) {
  if (b->cell) ClActor_SetBgPriority(b->cell, pri);
  if (b->label) BmpOam_ActorSetBgPriority(b->label, pri);
}

void BrBtn_SetPalette(BrBtn *b, u32 palette) {
  if (b->cell) ClActor_SetPalette(b->cell, palette, 1);
  if (b->label) BmpOam_ActorSetPaletteOffset(b->label, palette + 1);
}

// ---------------------------------------------------------------- moving button

static BrBtn *CreateButton(BrBtnWork *w, u32 display, s16 x, s16 y, u8 softPri, u8 bgPri) {
  BrResObjData obj = {BR_RES_NONE, BR_RES_NONE, BR_RES_NONE};
  // Each display has its own object set, side by side: objBase for display 0 and objBase + 1 for
  // display 1.
  BrRes_GetObjData(w->res, w->objBase + display, &obj);
  const BrBtnPos pos = {x, y, (u16)w->data[BR_BTN_PARAM_ANM], softPri, bgPri};
  return BrBtn_Init(&pos, w->label, BR_BTN_WIDTH, display, w->clunit, w->bmpoam, BrRes_GetFont(w->res), &obj, w->heap);
}

void BrBtnWork_Init(BrBtnWork *w, const u16 *entry, ClActUnit *unit, BmpOam *bmpoam, BrRes *res,
                    const QJL_StrBuf *label, u32 objBase, HeapID heap) {
  std::memset(w, 0, sizeof(*w));
  w->inUse = 1;
  w->display = 1;
  // The entry is kept as a pointer into the button data, which has to outlive this button.
  w->data = entry;
  w->objBase = objBase;
  w->res = res;
  w->heap = heap;
  w->clunit = unit;
  w->bmpoam = bmpoam;
  // Cloned, so the caller may free its own string. The copy is kept because a change of display
  // draws the label again.
  w->label = label ? QJL_StrBufClone(label, heap) : QJL_StrBufCreate(1, heap);
  w->btn = CreateButton(w, 1, (s16)entry[BR_BTN_PARAM_X], (s16)entry[BR_BTN_PARAM_Y], 1, 0);
}

void BrBtnWork_Exit(BrBtnWork *w) {
  // An unused place is skipped and a used one is cleared afterwards, so calling this twice does
  // not free twice.
  if (!w->inUse) return;
  if (w->btn) BrBtn_Exit(w->btn);
  if (w->label) QJL_StrBufFree(w->label);
  std::memset(w, 0, sizeof(*w));
}

// Moves a button to the other display by building it anew with the same x, priorities and label,
// because the actor, bitmap and objects belong to one display.
void BrBtnWork_ChangeDisplay(BrBtnWork *w, u32 display) {
  if (!w->inUse || w->display == display) return;
  s16 x, y;
  BrBtn_GetPos(w->btn, &x, &y);
  const u8 soft = BrBtn_GetSoftPriority(w->btn);
  const u32 bg = BrBtn_GetBgPriority(w->btn);
  BrBtn_Exit(w->btn);
  // The followed position is let go here, so a ball effect does not jump along to the other
  // display.
  w->follow = nullptr;
  // Lines up the two displays' coordinates: y = -32 on display 1 becomes 480 on display 0, and 224
  // on display 0 becomes -288 on display 1. The move then carries on from off screen.
  const s16 ny = (s16)(display == 1 ? y - DISPLAY_GAP : y + DISPLAY_GAP);
  w->display = display;
  w->btn = CreateButton(w, display, x, ny, soft, (u8)bg);
}

// Hands a button over rather than duplicating it: the pointers are copied as they are, so the
// source must be cleared or dropped afterwards and not passed to Exit.
void BrBtnWork_Copy(BrBtnWork *dst, BrBtnWork *src, u32 display) {
  if (dst->inUse || !src->inUse) {
    std::fprintf(stderr, "qzport: the recorder's button is not moved onto a used place or from an empty one\n");
    return;
  }
  *dst = *src;
  BrBtnWork_ChangeDisplay(dst, display);
}

static s16 CurrentY(const BrBtnWork *w) {
  s16 y;
  BrBtn_GetPos(w->btn, nullptr, &y);
  return y;
}

// Takes the current place as the start of a phase. The total must not be 0, since StepPhase
// divides by it.
static void StartPhase(BrBtnWork *w, s32 endY, s16 total) {
  w->startY = CurrentY(w);
  w->endY = (s16)endY;
  w->counter = 0;
  w->total = total;
}

// One step of a phase; true on the step that reaches its end.
static BOOL StepPhase(BrBtnWork *w) {
  // Worked out from the start each time, so rounding does not add up. From 100 to 50 in 10,
  // counter 5 gives 75 and counter 10 gives 50. Counter 0 is a step too, so a total of 10 takes 11
  // steps.
  const s32 y = w->startY + (w->endY - w->startY) * w->counter / w->total;
  s16 x;
  BrBtn_GetPos(w->btn, &x, nullptr);
  // Moves run up and down only; x stays what it was.
  BrBtn_SetPos(w->btn, x, (s16)y);
  const BOOL done = w->counter >= w->total;
  ++w->counter;
  return done;
}

static BOOL OnePhase(BrBtnWork *w, u32 *state, s32 endY, s16 total) {
  switch (*state) {
    case 0:
      StartPhase(w, endY, total);
      *state = 1;
      [[fallthrough]];
    case 1:
      // The last step still returns FALSE and the next call returns TRUE: a total of 10 reports
      // its end on the 12th call.
      if (StepPhase(w)) *state = 2;
      return FALSE;
    default:
      return TRUE;
  }
}

// Leaves one display and enters the other. The first phase goes off screen to outY, then the
// button is rebuilt on the new display and a second phase brings it to targetY.
static BOOL TwoPhases(BrBtnWork *w, u32 *state, s32 outY, u32 display) {
  switch (*state) {
    case 0:
      StartPhase(w, outY, 14);
      *state = 1;
      [[fallthrough]];
    case 1:
      if (StepPhase(w)) *state = 2;
      return FALSE;
    case 2:
      BrBtnWork_ChangeDisplay(w, display);
      // Must come after the change of display, because the start is read from the rebuilt button
      // in its new coordinates.
      StartPhase(w, w->targetY, 14);
      *state = 3;
      [[fallthrough]];
    case 3:
      if (StepPhase(w)) *state = 4;
      return FALSE;
    default:
      return TRUE;
  }
}

static BOOL BrBtnWork_Move_Target(BrBtnWork *w, u32 *state) { return OnePhase(w, state, w->targetY, 10); }
// Goes to the y in the button's own entry and ignores the target, so it can be started with a null
// one.
static BOOL BrBtnWork_Move_Return(BrBtnWork *w, u32 *state) {
  return OnePhase(w, state, w->data[BR_BTN_PARAM_Y], 16);
}
// Leaves over the top of display 1 and comes in from below on display 0. ToSub does the reverse.
static BOOL BrBtnWork_Move_ToMain(BrBtnWork *w, u32 *state) { return TwoPhases(w, state, OFF_ABOVE, 0); }
static BOOL BrBtnWork_Move_ToSub(BrBtnWork *w, u32 *state) { return TwoPhases(w, state, OFF_BELOW, 1); }
static BOOL BrBtnWork_Move_TargetSlow(BrBtnWork *w, u32 *state) { return OnePhase(w, state, w->targetY, 26); }

// Indexed by the kind given to StartMove: 0 to the target in 10, 1 home in 16, 2 to display 0, 3
// to display 1, 4 to the target in 26. The limit of 5 in StartMove must match.
QZ_MACHDATA BrBtnMoveFunc sBrBtnMoveFuncs[5] = {BrBtnWork_Move_Target, BrBtnWork_Move_Return, BrBtnWork_Move_ToMain,
                                                BrBtnWork_Move_ToSub, BrBtnWork_Move_TargetSlow};

void BrBtnWork_StartMove(BrBtnWork *w, u32 kind, const BrBallPos *target) {
  if (!w->inUse || kind >= 5) return;
  // With a null target the earlier one stays in place.
  if (target) {
    w->targetX = target->x;
    w->targetY = target->y;
  }
  w->moveState = 0;
  w->moveFunc = sBrBtnMoveFuncs[kind];
}

BOOL BrBtnWork_MainMove(BrBtnWork *w) {
  // Empty and resting buttons count as finished, so MoveAll does not wait for them.
  if (!w->inUse || !w->moveFunc) return TRUE;
  const BOOL done = w->moveFunc(w, &w->moveState);
  if (done) w->moveFunc = nullptr;
  // After the step, the followed point is set to the button's middle, which makes the ball effect
  // travel with the button.
  if (w->follow) {
    s16 x, y;
    BrBtn_GetPos(w->btn, &x, &y);
    w->follow->x = x + BR_BTN_WIDTH / 2;
    w->follow->y = y;
  }
  return done;
}

u32 BrBtnWork_GetParam(const BrBtnWork *w, u32 kind) {
  // Translates the callers' kinds into entry fields, so the order here is part of the interface:
  // Seq_Stack reads the action as kind 0 and the value as kind 2.
  const u8 kParam[10] = {BR_BTN_PARAM_ACTION, BR_BTN_PARAM_ID,        BR_BTN_PARAM_VALUE, BR_BTN_PARAM_VALID,
                                BR_BTN_PARAM_MENU,   BR_BTN_PARAM_INFO,      BR_BTN_PARAM_INFO_MSG,
                                BR_BTN_PARAM_CONDITION, BR_BTN_PARAM_X,      BR_BTN_PARAM_Y};
  if (kind >= 10 || !w->data) {
    std::fprintf(stderr, "qzport: the recorder's button has no parameter kind %u\n", (unsigned)kind);
    return 0;
  }
  return w->data[kParam[kind]];
}

void BrBtnWork_GetPos(const BrBtnWork *w, s16 *x, s16 *y) { BrBtn_GetPos(w->btn, x, y); }

void BrBtnWork_SetPosY(BrBtnWork *w, s16 y) {
  s16 x;
  BrBtn_GetPos(w->btn, &x, nullptr);
  BrBtn_SetPos(w->btn, x, y);
}

// Limits the index to the table: negative gives the first place, and anything past the end gives
// the last, so deep buttons share one spot.
static const BrBallPos &StackPos(s32 index) {
  if (index < 0) index = 0;
  return sc_stack_pos[index < (s32)BR_BTN_STACK_POS ? index : BR_BTN_STACK_POS - 1];
}

void BrBtnWork_SetStackPos(BrBtnWork *w, u32 depth) {
  const BrBallPos &p = StackPos((s32)depth);
  BrBtn_SetPos(w->btn, (s16)p.x, (s16)p.y);
}

// The pointer is kept and written to on later moves, so its target must outlive the move.
void BrBtnWork_SetFollow(BrBtnWork *w, BrBallPos *follow) { w->follow = follow; }
void BrBtnWork_SetSoftPriority(BrBtnWork *w, u8 pri) {
  if (w->inUse) BrBtn_SetSoftPriority(w->btn, pri);
}
void BrBtnWork_SetBgPriority(BrBtnWork *w, u32 pri) {
  if (w->inUse) BrBtn_SetBgPriority(w->btn, pri);
}
void BrBtnWork_SetPalette(BrBtnWork *w, u32 palette) {
  if (w->inUse) BrBtn_SetPalette(w->btn, palette);
}

// ---------------------------------------------------------------- history

BOOL BrBtnRecovery_Push(BrBtnRecovery *h, u32 menu, u32 index) {
  // A full history refuses the entry and leaves the old ones untouched.
  if (h->count >= BR_PROC_STACK_MAX) {
    std::fprintf(stderr, "qzport: the recorder's menu history is full; button %u of menu %u not kept\n",
                 (unsigned)index, (unsigned)menu);
    return FALSE;
  }
  h->data[h->count].menuId = (u16)menu;
  h->data[h->count].btnIndex = (u16)index;
  ++h->count;
  return TRUE;
}

void BrBtnRecovery_Pop(BrBtnRecovery *h) {
  if (h->count) --h->count;
}

// ---------------------------------------------------------------- menu system

static void BrBtnSys_Seq_Open(BrSeq *, u32 *, void *);
// The steps name each other as successors, hence these declarations. A back button runs Return,
// Unstack, Change, Show and End; a leaving one runs Close and End. Buttons that reach Hide go on
// to Change, and from there to Stack or Show. End hands control back to Main.
static void BrBtnSys_Seq_Start(BrSeq *, u32 *, void *);
static void BrBtnSys_Seq_Main(BrSeq *, u32 *, void *);
static void BrBtnSys_Seq_Info(BrSeq *, u32 *, void *);
static void BrBtnSys_Seq_Hide(BrSeq *, u32 *, void *);
static void BrBtnSys_Seq_Return(BrSeq *, u32 *, void *);
static void BrBtnSys_Seq_Close(BrSeq *, u32 *, void *);
static void BrBtnSys_Seq_Unstack(BrSeq *, u32 *, void *);
static void BrBtnSys_Seq_Stack(BrSeq *, u32 *, void *);
static void BrBtnSys_Seq_Show(BrSeq *, u32 *, void *);
static void BrBtnSys_Seq_End(BrSeq *, u32 *, void *);
static void BrBtnSys_Seq_Change(BrSeq *, u32 *, void *);

static QJL_StrBuf *Label(BrBtnSys *s, const u16 *entry) {
  // Taken from the tail of the heap, since MakeButton frees the label again once the button has
  // its own copy.
  return BrBtnData_CreateStr(s->data, entry, BrRes_GetMsgData(s->res), (HeapID)(s->heap | HEAPID_TAIL));
}

static void MakeButton(BrBtnSys *s, BrBtnWork *w, const u16 *entry) {
  QJL_StrBuf *label = Label(s, entry);
  BrBtnWork_Init(w, entry, s->clunit, s->bmpoam, s->res, label, s->objBase, s->heap);
  QJL_StrBufFree(label);
}

// Replaces the buttons on show. With a position, they all start on that spot and Seq_Show spreads
// them out; with null they stand at the places in their entries.
static void BrBtnSys_LoadMenu(BrBtnSys *s, u32 menu, const BrBallPos *pos) {
  // Frees whatever is still in the places. A button that moved to the stack must have been cleared
  // from its place before this, or it would be freed here.
  for (u32 i = 0; i < s->capacity; ++i) BrBtnWork_Exit(&s->btns[i]);
  const u32 n = BrBtnData_GetNum(s->data, menu);
  s->count = (u8)(n < s->capacity ? n : s->capacity);
  for (u32 i = 0; i < s->count; ++i) {
    const u16 *e = BrBtnData_GetData(s->data, menu, i);
    if (!e) continue;
    MakeButton(s, &s->btns[i], e);
    BrBtnWork_SetSoftPriority(&s->btns[i], 3);
    if (pos) BrBtn_SetPos(s->btns[i].btn, (s16)pos->x, (s16)pos->y);
  }
}

static BOOL BrBtnSys_PushStack(BrBtnSys *s, BrBtnWork *w, u32 display) {
  if (s->stackCount >= s->stackCapacity) {
    std::fprintf(stderr, "qzport: the recorder's button stack is full\n");
    return FALSE;
  }
  BrBtnWork_Copy(&s->stack[s->stackCount], w, display);
  ++s->stackCount;
  for (u32 i = 0; i < s->stackCount; ++i) {
    // Newer buttons lie in front: a stack of three gets 7, 5 and 3 from oldest to newest. The
    // steps of two leave a number for each label, which takes one less.
    BrBtnWork_SetSoftPriority(&s->stack[i], (u8)((s->stackCount - i) * 2 + 1));
    BrBtnWork_SetBgPriority(&s->stack[i], 1);
  }
  return TRUE;
}

// Passes the newest button to the caller, who then has to call BrBtnWork_Exit on it. The place is
// cleared so that the system does not free it as well.
static BOOL BrBtnSys_PopStack(BrBtnSys *s, BrBtnWork *out) {
  if (s->stackCount == 0) return FALSE;
  --s->stackCount;
  *out = s->stack[s->stackCount];
  std::memset(&s->stack[s->stackCount], 0, sizeof(BrBtnWork));
  return TRUE;
}

static void BrBtnSys_SetStackPalette(BrBtnSys *s, u32 mode) {
  const u32 bright = mode == 0 ? 1 : 2;
  // Palette 0 goes to the newest button in mode 0 and to the newest two in mode 1, palette 1 to
  // the rest. Unstack uses mode 1, as the newest is about to leave and the one behind it takes
  // over.
  for (u32 i = 0; i < s->stackCount; ++i) BrBtnWork_SetPalette(&s->stack[i], s->stackCount - i <= bright ? 0 : 1);
}

// Moves every button of the array; true once all have finished.
static BOOL MoveAll(BrBtnWork *w, u32 count) {
  BOOL all = TRUE;
  // Does not stop at the first unfinished button, so they all advance by a step in the same pass.
  for (u32 i = 0; i < count; ++i)
    if (!BrBtnWork_MainMove(&w[i])) all = FALSE;
  return all;
}

static BrBtnWork *Newest(BrBtnSys *s) { return s->stackCount ? &s->stack[s->stackCount - 1] : nullptr; }

static void Home(const BrBtnWork *w, BrBallPos *p) {
  p->x = w->data ? w->data[BR_BTN_PARAM_X] : 0;
  p->y = w->data ? w->data[BR_BTN_PARAM_Y] : 0;
}

static void ShowInfo(BrBtnSys *s, u32 msgId) {
  // Made on first use and then reused until CloseInfo, whose null pointer makes the next call
  // build a new one.
  if (!s->text) s->text = BrText_Init(s->res, s->queue, s->heap);
  if (s->text) BrText_Print(s->text, s->res, msgId);
}

static void CloseInfo(BrBtnSys *s) {
  if (s->text) BrText_Exit(s->text, s->res);
  s->text = nullptr;
}

static void BrBtnSys_Seq_Open(BrSeq *q, u32 *seq, void *work) {
  BrBtnSys *s = (BrBtnSys *)work;
  switch (*seq) {
    case 0:
      for (u32 i = 0; i < s->count; ++i) {
        BrBallPos home;
        Home(&s->btns[i], &home);
        // The buttons start below the screen, where Init put them, and rise to the y of their
        // entries.
        BrBtnWork_StartMove(&s->btns[i], 4, &home);
      }
      *seq = 1;
      break;
    case 1:
      if (MoveAll(s->btns, s->count)) *seq = 2;
      break;
    default:
      BrSeq_SetNext(q, BrBtnSys_Seq_Start);
      break;
  }
}

static void BrBtnSys_Seq_Start(BrSeq *q, u32 *, void *) { BrSeq_SetNext(q, BrBtnSys_Seq_Main); }

static void BrBtnSys_Seq_Main(BrSeq *q, u32 *, void *work) {
  BrBtnSys *s = (BrBtnSys *)work;
  // Clears what End reported in the pass before, so an input can be read for one pass only. The
  // owner has to ask after each BrBtnSys_Main.
  s->input = BR_BTN_INPUT_NONE;
  s->busy = 0;
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return;
  for (u32 i = 0; i < s->capacity; ++i) {
    BrBtnWork *w = &s->btns[i];
    if (!w->inUse || !BrBtn_GetHit(w->btn, x, y)) continue;
    // A disabled button plays its own sound and may show an explanation, but does not set the
    // system busy. The return keeps buttons further on from being tested.
    if (!w->data[BR_BTN_PARAM_VALID]) {
      QJL_SndSEPlay(BR_BTN_SE_DISABLED);
      if (w->data[BR_BTN_PARAM_INFO] == 1) {
        s->pressed = i;
        BrSeq_SetNext(q, BrBtnSys_Seq_Info);
      }
      return;
    }
    CloseInfo(s);
    QJL_SndSEPlay(BR_BTN_SE_TOUCH);
    s->pressed = i;
    s->touch.x = (s32)x;
    s->touch.y = (s32)y;
    if (s->ball) BrBallEff_Start(s->ball, BR_BALL_SEQ_TOUCH, &s->touch);
    // The effect and the button now share s->touch, so the ball goes where the button goes.
    BrBtnWork_SetFollow(w, &s->touch);
    s->exitValue = 0;
    s->busy = 1;
    // Copied out of the entry because later steps need these after the button has left its place
    // for the stack.
    s->action = w->data[BR_BTN_PARAM_ACTION];
    s->valid = w->data[BR_BTN_PARAM_VALID];
    s->id = w->data[BR_BTN_PARAM_ID];
    s->value = w->data[BR_BTN_PARAM_VALUE];
    // The pressed button comes to the front, so the others slide behind it.
    for (u32 j = 0; j < s->count; ++j) BrBtnWork_SetSoftPriority(&s->btns[j], j == i ? 1 : 3);
    if (s->action == BR_BTN_ACTION_BACK) BrSeq_SetNext(q, BrBtnSys_Seq_Return);
    else if (s->action == BR_BTN_ACTION_EXIT) BrSeq_SetNext(q, BrBtnSys_Seq_Close);
    else if (s->action > BR_BTN_ACTION_SCREEN) BrSeq_SetNext(q, BrBtnSys_Seq_End);
    else BrSeq_SetNext(q, BrBtnSys_Seq_Hide);
    return;
  }
}

static void BrBtnSys_Seq_Info(BrSeq *q, u32 *seq, void *work) {
  BrBtnSys *s = (BrBtnSys *)work;
  switch (*seq) {
    case 0:
      ShowInfo(s, s->btns[s->pressed].data[BR_BTN_PARAM_INFO_MSG]);
      *seq = 1;
      break;
    case 1:
      *seq = 2;
      break;
    default:
      BrSeq_SetNext(q, BrBtnSys_Seq_Main);
      break;
  }
}

static void BrBtnSys_Seq_Hide(BrSeq *q, u32 *seq, void *work) {
  BrBtnSys *s = (BrBtnSys *)work;
  switch (*seq) {
    case 0: {
      s16 px, py;
      BrBtnWork_GetPos(&s->btns[s->pressed], &px, &py);
      const BrBallPos at = {px, py};
      // The others gather at the height of the pressed button, which has no move and so counts as
      // finished at once.
      for (u32 i = 0; i < s->count; ++i)
        if (i != s->pressed) BrBtnWork_StartMove(&s->btns[i], 0, &at);
      *seq = 1;
      break;
    }
    case 1:
      if (MoveAll(s->btns, s->count)) *seq = 2;
      break;
    default:
      BrSeq_SetNext(q, BrBtnSys_Seq_Change);
      break;
  }
}

// Drops the whole menu below the screen and then goes on to next. Return and Close share it and
// differ in that step alone.
static void DropAll(BrBtnSys *s, BrSeq *q, u32 *seq, BrSeqFunc next) {
  switch (*seq) {
    case 0: {
      const BrBallPos below = {0, (s32)OFF_BELOW};
      for (u32 i = 0; i < s->count; ++i) BrBtnWork_StartMove(&s->btns[i], 4, &below);
      *seq = 1;
      break;
    }
    case 1:
      if (MoveAll(s->btns, s->count)) *seq = 2;
      break;
    default:
      BrSeq_SetNext(q, next);
      break;
  }
}

static void BrBtnSys_Seq_Return(BrSeq *q, u32 *seq, void *work) {
  DropAll((BrBtnSys *)work, q, seq, BrBtnSys_Seq_Unstack);
}

static void BrBtnSys_Seq_Close(BrSeq *q, u32 *seq, void *work) { DropAll((BrBtnSys *)work, q, seq, BrBtnSys_Seq_End); }

static void BrBtnSys_Seq_Unstack(BrSeq *q, u32 *seq, void *work) {
  BrBtnSys *s = (BrBtnSys *)work;
  switch (*seq) {
    case 0:
      if (BrBtnWork *top = Newest(s)) {
        BrBallPos home;
        Home(top, &home);
        // The newest button goes down to display 1 and to its old height, to stand where it was
        // when it was pressed.
        BrBtnWork_StartMove(top, 3, &home);
        BrBtnWork_SetSoftPriority(top, 1);
      }
      // The rest move up a place to fill the gap: of three, index 1 goes to place 0 and index 0 to
      // place 1. Written as i + 1 so that an empty stack makes no pass.
      for (u32 i = 0; i + 1 < s->stackCount; ++i)
        BrBtnWork_StartMove(&s->stack[i], 4, &StackPos((s32)s->stackCount - (s32)i - 2));
      for (u32 i = 0; i < s->count; ++i) BrBtnWork_SetSoftPriority(&s->btns[i], 3);
      *seq = 1;
      break;
    case 1:
      if (MoveAll(s->stack, s->stackCount)) {
        BrBtnSys_SetStackPalette(s, 1);
        *seq = 2;
      }
      break;
    default:
      BrSeq_SetNext(q, BrBtnSys_Seq_Change);
      break;
  }
}

static void BrBtnSys_Seq_Stack(BrSeq *q, u32 *seq, void *work) {
  BrBtnSys *s = (BrBtnSys *)work;
  switch (*seq) {
    case 0:
      // The new button rises to place 0 on display 0 while the older ones make room: of three,
      // index 1 goes to place 1 and index 0 to place 2.
      if (BrBtnWork *top = Newest(s)) BrBtnWork_StartMove(top, 2, &StackPos(0));
      for (u32 i = 0; i + 1 < s->stackCount; ++i)
        BrBtnWork_StartMove(&s->stack[i], 4, &StackPos((s32)s->stackCount - (s32)i - 1));
      *seq = 1;
      break;
    case 1:
      if (MoveAll(s->stack, s->stackCount)) {
        BrBtnSys_SetStackPalette(s, 0);
        *seq = 2;
      }
      break;
    case 2: {
      BrBtnWork *top = Newest(s);
      // Shown after the button has arrived. For this action the value field holds the id of the
      // explanation.
      if (top && BrBtnWork_GetParam(top, 0) == BR_BTN_ACTION_MENU_EXPLAIN) ShowInfo(s, BrBtnWork_GetParam(top, 2));
      *seq = 3;
      break;
    }
    default:
      BrSeq_SetNext(q, s->action > BR_BTN_ACTION_MENU_EXPLAIN ? BrBtnSys_Seq_End : BrBtnSys_Seq_Show);
      break;
  }
}

static void BrBtnSys_Seq_Show(BrSeq *q, u32 *seq, void *work) {
  BrBtnSys *s = (BrBtnSys *)work;
  switch (*seq) {
    case 0:
      // Sends the buttons back to their own heights, from above the screen after a submenu or out
      // from one spot after going back.
      for (u32 i = 0; i < s->count; ++i) BrBtnWork_StartMove(&s->btns[i], 1, nullptr);
      *seq = 1;
      break;
    case 1:
      if (MoveAll(s->btns, s->count)) *seq = 2;
      break;
    default:
      BrSeq_SetNext(q, s->action == BR_BTN_ACTION_SCREEN ? BrBtnSys_Seq_Stack : BrBtnSys_Seq_End);
      break;
  }
}

static void BrBtnSys_Seq_End(BrSeq *q, u32 *, void *work) {
  BrBtnSys *s = (BrBtnSys *)work;
  // An invalid button or another action leaves the input at NONE. What is set here stays until
  // Main runs in a later pass.
  if (s->valid) {
    if (s->action == BR_BTN_ACTION_EXIT) s->input = BR_BTN_INPUT_LEAVE;
    else if (s->action == BR_BTN_ACTION_SCREEN) s->input = BR_BTN_INPUT_SCREEN;
  }
  BrSeq_SetNext(q, BrBtnSys_Seq_Main);
}

// Moves the pressed button onto the stack and into the history; false when
// either is full (the button then stays where it is).
static BOOL StackPressed(BrBtnSys *s) {
  BrBtnWork *w = &s->btns[s->pressed];
  // Both limits are checked before either list changes. Back pops the two together, so they have
  // to stay the same length.
  if (s->stackCount >= s->stackCapacity || (s->history && s->history->count >= BR_PROC_STACK_MAX)) {
    std::fprintf(stderr, "qzport: the recorder's menu path is full; the button stays\n");
    return FALSE;
  }
  // Menu and index are enough to find the entry again when Init rebuilds the path. This must come
  // before the place is cleared, as it reads its data.
  if (s->history) BrBtnRecovery_Push(s->history, w->data[BR_BTN_PARAM_MENU], s->pressed);
  BrBtnSys_PushStack(s, w, 1);
  // The stack now owns the button's pointers, so the old place is emptied without freeing
  // anything.
  std::memset(w, 0, sizeof(*w));
  return TRUE;
}

static void BrBtnSys_Seq_Change(BrSeq *q, u32 *, void *work) {
  BrBtnSys *s = (BrBtnSys *)work;
  if (s->action == BR_BTN_ACTION_MENU || s->action == BR_BTN_ACTION_MENU_EXPLAIN) {
    const u32 sub = s->btns[s->pressed].data[BR_BTN_PARAM_ID];
    s16 px, py;
    // Read before StackPressed empties the place, since the new menu starts at this x.
    BrBtnWork_GetPos(&s->btns[s->pressed], &px, &py);
    // Checked before anything is stacked, so a bad number leaves the path as it was and brings the
    // same buttons back.
    if (sub >= BR_BTN_MENUS) {
      std::fprintf(stderr, "qzport: the recorder has no menu %u; the menu stays\n", (unsigned)sub);
      BrSeq_SetNext(q, BrBtnSys_Seq_Show);
      return;
    }
    if (!StackPressed(s)) {
      BrSeq_SetNext(q, BrBtnSys_Seq_Show);
      return;
    }
    const BrBallPos at = {px, OFF_ABOVE};
    BrBtnSys_LoadMenu(s, sub, &at);
    BrSeq_SetNext(q, BrBtnSys_Seq_Stack);
  } else if (s->action == BR_BTN_ACTION_BACK) {
    BrBtnWork popped;
    if (!BrBtnSys_PopStack(s, &popped)) {
      // Nothing to go back to: the menu stays as it is.
      BrSeq_SetNext(q, BrBtnSys_Seq_Show);
      return;
    }
    if (s->history) BrBtnRecovery_Pop(s->history);
    BrBallPos home;
    Home(&popped, &home);
    const u32 menu = popped.data[BR_BTN_PARAM_MENU];
    // The previous menu starts gathered at the home of the button that came back down, and Show
    // spreads it out from there.
    BrBtnSys_LoadMenu(s, menu < BR_BTN_MENUS ? menu : 0, &home);
    // The button on the same height as the returned one goes to the front, so it covers the others
    // as they spread.
    for (u32 i = 0; i < s->count; ++i)
      if (s->btns[i].inUse && s->btns[i].data[BR_BTN_PARAM_Y] == home.y) BrBtnWork_SetSoftPriority(&s->btns[i], 1);
    // The menu just loaded contains a new button for the same entry, so the one from the stack is
    // freed.
    BrBtnWork_Exit(&popped);
    BrSeq_SetNext(q, BrBtnSys_Seq_Show);
  } else {
    if (StackPressed(s))
      for (u32 i = 0; i < s->capacity; ++i) BrBtnWork_Exit(&s->btns[i]);
    BrSeq_SetNext(q, BrBtnSys_Seq_Stack);
  }
}

BrBtnSys *BrBtnSys_Init(u32 menuId, ClActUnit *unit, BrRes *res, const BrRecordInfo *info, BrBtnRecovery *history,
                        BrBallEff *ball, HeapID heap) {
  if (menuId >= BR_BTN_MENUS) {
    std::fprintf(stderr, "qzport: the recorder has no menu %u; menu 0 is shown\n", (unsigned)menuId);
    menuId = 0;
  }
  BrBtnSys *s = (BrBtnSys *)QJL_HeapAlloc(heap, sizeof(BrBtnSys), TRUE);
  std::memset(s, 0, sizeof(*s));
  s->heap = heap;
  s->res = res;
  s->clunit = unit;
  s->ball = ball;
  s->history = history;
  // Busy until Seq_Main first runs, which covers the opening moves.
  s->busy = 1;
  s->bmpoam = BmpOam_Init(heap, unit);
  s->queue = PrintQueue_CreateDefault(heap);
  // Menus below 10 use the object sets 0 and 1, the others 2 and 3, one set for each display.
  s->objBase = menuId < 10 ? 0 : 2;
  BrRes_LoadOBJ(res, s->objBase, heap);
  BrRes_LoadOBJ(res, s->objBase + 1, heap);
  s->data = BrBtnData_Init(info, heap);
  s->capacity = (u8)BrBtnData_GetMaxNum(s->data);
  s->stackCapacity = BR_BTN_STACK_MAX;
  // At least one place is allocated, even if the tables were empty.
  s->btns = (BrBtnWork *)QJL_HeapAlloc(heap, sizeof(BrBtnWork) * (s->capacity ? s->capacity : 1), TRUE);
  std::memset(s->btns, 0, sizeof(BrBtnWork) * (s->capacity ? s->capacity : 1));
  s->seq = BrSeq_Init(s, BrBtnSys_Seq_Start, heap);

  // Coming back with a history, the path is rebuilt oldest first on display 0, and an entry whose
  // menu or index does not exist is left out.
  if (history && history->count > 0) {
    u32 count = history->count;
    if (count > BR_PROC_STACK_MAX) count = BR_PROC_STACK_MAX;
    for (u32 i = 0; i < count; ++i) {
      const u16 *e = BrBtnData_GetData(s->data, history->data[i].menuId, history->data[i].btnIndex);
      if (!e) continue;
      BrBtnWork w;
      MakeButton(s, &w, e);
      // On success the stack has taken over the pointers of w, so it must not be freed here; only
      // a refused button is.
      if (!BrBtnSys_PushStack(s, &w, 0)) BrBtnWork_Exit(&w);
    }
    for (u32 d = 0; d < s->stackCount; ++d) {
      BrBtnWork *w = &s->stack[s->stackCount - 1 - d];
      // The newest button stands at y 169 and each older one 16 higher: 153, 137 and so on.
      BrBtn_SetPos(w->btn, (s16)w->data[BR_BTN_PARAM_X], (s16)(STACK_Y - STACK_STEP * d));
    }
    // Acts as if back had been pressed: Unstack brings the last button down, and Change pops it
    // from stack and history and loads the menu it came from.
    s->action = BR_BTN_ACTION_BACK;
    BrSeq_SetNext(s->seq, BrBtnSys_Seq_Unstack);
  } else {
    const BrBallPos below = {0, (s32)OFF_BELOW};
    // Without a history the menu is loaded at its home places for the x, then lowered to y 224 so
    // that Open can raise it.
    BrBtnSys_LoadMenu(s, menuId, nullptr);
    for (u32 i = 0; i < s->count; ++i)
      if (s->btns[i].inUse) BrBtnWork_SetPosY(&s->btns[i], (s16)below.y);
    BrSeq_SetNext(s->seq, BrBtnSys_Seq_Open);
  }
  return s;
}

void BrBtnSys_Exit(BrBtnSys *s) {
  // The order matters: buttons remove their labels from bmpoam and the text prints through the
  // queue, so both outlive their users. The objects are unloaded after the buttons that show them.
  BrSeq_Exit(s->seq);
  CloseInfo(s);
  for (BrBtnWork &w : s->stack) BrBtnWork_Exit(&w);
  for (u32 i = 0; i < s->capacity; ++i) BrBtnWork_Exit(&s->btns[i]);
  QJL_HeapFree(s->btns);
  BrRes_UnloadOBJ(s->res, s->objBase);
  BrRes_UnloadOBJ(s->res, s->objBase + 1);
  BrBtnData_Exit(s->data);
  BmpOam_Exit(s->bmpoam);
  PrintQueue_Free(s->queue);
  QJL_HeapFree(s);
}

void BrBtnSys_Main(BrBtnSys *s) {
  // The sequence runs first, so text it has just asked for reaches the queue in the same pass.
  BrSeq_Main(s->seq);
  PrintQueue_Main(s->queue);
  if (s->text) BrText_Main(s->text);
}

// The id and value are those of the last accepted press and remain after the input has gone back
// to NONE, so look at the returned input first. Either pointer may be null.
u32 BrBtnSys_GetInput(const BrBtnSys *s, u32 *id, u32 *value) {
  if (id) *id = s->id;
  if (value) *value = s->value;
  return s->input;
}

BOOL BrBtnSys_IsBusy(const BrBtnSys *s) { return s->busy ? TRUE : FALSE; }

u32 BrBtnSys_GetUnk54(const BrBtnSys *s) { return s->exitValue; }

}  // namespace QZ_NS
