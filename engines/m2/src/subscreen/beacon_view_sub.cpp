// The beacon view's line panels and list geometry, and the records it earns
// from passers-by. Beacons listed here came from other machines: only their
// bounded accessors are read, and the offer list's count is capped.
#include "m2/beacon_view_sub.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/beacon_status.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/game_beacon.h"
#include "m2/gauge.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/pass_power.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wordset.h"

namespace QZ_NS {

// {buttons, first tile column, text of each button}.
QZ_MACHDATA static u8 sMenuLayouts[BEACON_VIEW_MENU_LAYOUTS][5];
QZ_ASSET(QZ_GAME_CODE, "beacon_view_sub_sMenuLayouts", sMenuLayouts, "u8*5")
QZ_MACHDATA static BeaconViewRect sArrowRects[2];
// Entry 0 is tested for the up arrow and entry 1 for the down arrow. Inside() counts all four
// edges as part of the rectangle.
QZ_ASSET(QZ_GAME_CODE, "beacon_view_sub_sArrowRects", sArrowRects, "u8*4")
QZ_MACHDATA static u16 sDigitDivisors[4];
// Place values, read in neighbouring pairs by BeaconViewPanel_SetMedals: digit i divides by entry
// i after taking the remainder by entry i + 1. That is why three digits need four entries.
QZ_ASSET(QZ_GAME_CODE, "beacon_view_sub_sDigitDivisors", sDigitDivisors, "u16")
QZ_MACHDATA static u32 sRecordPassPowers[BEACON_VIEW_RECORDS];
// Indexed by record number minus one, because record 0 means that no record is waiting.
QZ_ASSET(QZ_GAME_CODE, "beacon_view_sub_sRecordPassPowers", sRecordPassPowers, "u32")

namespace {

enum : u32 {
  BUDGET_SHORT = 500,
  BUDGET_LONG = 2000,
  TYPE_MSG_BASE = 21,
  TYPE_MSG_OTHER = 22,
  TYPE_MSG_KINDS = 59,
  COUNT_RECT_BOTTOM = 168,
  COUNT_RECT_TOP = 152,
  COUNT_RECT_RIGHT = 56,
  LINE_LEFT = 8,
  LINE_RIGHT = 209,
  MEDAL_X = 208,
  MEDAL_DY = 16,
  MEDAL_RADIUS = 16,
  MEDAL_SEQ = 22,
  NO_MEDAL_SEQ = 24,
  FIRST_EDITION_A = 20,
  FIRST_EDITION_B = 21,
  OTHER_LANGUAGE = 2,
  RECORD_EDITIONS = 20,
  RECORD_GENDER = 20,
  RECORD_LOG_FULL = 30,
  UP_SEQ = 13,
  UP_OFF_SEQ = 16,
  DOWN_SEQ = 17,
  DOWN_OFF_SEQ = 20,
  // The second word's 12-bit field at bits 18-29.
  REQUIRED_FLAG_SHIFT = 18,
  REQUIRED_FLAG_MASK = 0xFFF,
  PREFERRED_BIT = 30,
  MENU_ARCHIVE = 2,
  MENU_FILE = 12,
  MENU_ROW = 21,
  MENU_WIDTH = 8,
  MENU_HEIGHT = 3,
  MENU_COLOUR = 14 << 10 | 15 << 5 | 3,
  SE_TOUCH = 1356,
  SLIDE_FRAMES = 4,
  SLIDE_STEP = 16,
  BG_SET_Y = 3,
  MESSAGE_OFFSET = 64,
  KIND_PASS_POWER = 18,
  KIND_GIFT_PASS_POWER = 50,
  WORD_GIVER = 0,
  NEUTRAL = 2,
};

// State of one background slide, kept in the task's own data and filled in by
// BeaconView_StartBGSlide.
struct SlideWork {
  u8 out;
  u8 layer;
  u8 frames;
  u8 frame;
  u8 offset;
  u8 step;
  // Borrowed from the caller and may be null. It must stay valid until the slide ends, since the
  // task's last call writes through it.
  s32 *counter;
};

// Makes one move per call for `frames` calls, then uses one more call to finish. With 4 frames the
// fifth call drops the counter and ends the task, so a caller waiting on the counter sees it fall
// only after the final offset was requested.
void SlideTask(QJL_TCBEx *task, void *work) {
  SlideWork *w = (SlideWork *)work;
  if (w->frame == w->frames) {
    if (w->counter) (*w->counter)--;
    QJL_TCBExRequestEnd(task);
    return;
  }
  w->frame++;
  // The sum wraps at 256, so a step of 240 moves back by 16: 64 + 240 = 304, which is stored as
  // 48.
  w->offset = (u8)(w->offset + w->step);
  QJL_BGSysMoveBGReq(w->layer, BG_SET_Y, w->offset);
}

bool Inside(const BeaconViewRect &r, u32 x, u32 y) { return y >= r.top && y <= r.bottom && x >= r.left && x <= r.right; }

// The largest value `top` can usefully take. The comparison comes first because the unsigned
// subtraction would wrap when the list is shorter than the view.
u32 ScrollRange(const BeaconView *view) { return view->count > BEACON_VIEW_LINES ? view->count - BEACON_VIEW_LINES : 0; }

// Any direction other than BEACON_VIEW_UP is treated as down. Scrolling down is possible while at
// least one beacon lies below the last visible line.
BOOL CanScroll(const BeaconView *view, u32 direction) {
  if (direction == BEACON_VIEW_UP) return view->top > 0;
  return view->top + BEACON_VIEW_LINES < view->count;
}

// An id counts as active only when the lookup in passPower gives back that same id; any other
// answer counts as not active.
bool IsActive(const BeaconView *view, u32 id) { return PassPower_GetUsedIDByPassPower(id, view->passPower) == id; }

bool IsPreferred(const FestMissionConfig *c) { return (c->mission >> PREFERRED_BIT & 1) != 0; }

// Yields 0 to 4095. CheckMissionRefusal takes 0 to mean that no flag is required.
u32 RequiredFlag(const FestMissionConfig *c) { return (u32)(c->second >> REQUIRED_FLAG_SHIFT & REQUIRED_FLAG_MASK); }

} // namespace

// ---------------------------------------------------------------- helpers

void BeaconView_PlaySE(u32 sound) { QJL_SndSEPlay((u16)sound); }

void BeaconView_SetActorPos(ClActor *actor, s16 x, s16 y) { ClActor_SetSurfacePos(actor, x, y, CLACT_VRAM_SUB); }

void BeaconView_SetActorAnim(ClActor *actor, u16 sequence) {
  ClActor_SetSequence(actor, sequence);
  ClActor_RestartAnim(actor);
}

void BeaconView_SetPrintTimeLimit(PrintQueue *queue, BOOL longBudget) {
  PrintQueue_SetTimeLimit(queue, longBudget ? BUDGET_LONG : BUDGET_SHORT);
}

// Kinds 1 to 59 map to messages 22 to 80. Kind 0 and anything above 59 fall back to message 22,
// which is also the message of kind 1.
u32 BeaconView_GetTypeMsgId(const GameBeacon *beacon) {
  const u32 kind = GameBeacon_GetType(beacon);
  return kind >= 1 && kind <= TYPE_MSG_KINDS ? kind + TYPE_MSG_BASE : TYPE_MSG_OTHER;
}

// Starts a slide that SlideTask carries out. If there is no task manager or no task can be added,
// it returns before touching the counter, so nobody waits for a slide that never runs.
void BeaconView_StartBGSlide(QJL_TCBExMgr *tasks, u32 layer, BOOL out, s32 *counter) {
  QJL_TCBEx *t = tasks ? QJL_TCBExMgrAddTask(tasks, SlideTask, sizeof(SlideWork), 0) : nullptr;
  if (!t) return;
  SlideWork *w = (SlideWork *)QJL_TCBExGetData(t);
  w->out = out ? 1 : 0;
  w->layer = (u8)layer;
  w->frames = SLIDE_FRAMES;
  w->frame = 0;
  // With `out` set, the offset runs 64, 48, 32, 16, 0; otherwise it runs 0, 16, 32, 48, 64. Both
  // use the same addition in SlideTask, since 256 - 16 = 240 acts as minus 16 in a byte.
  w->offset = out ? (u8)(SLIDE_FRAMES * SLIDE_STEP) : 0;
  w->step = out ? (u8)(256 - SLIDE_STEP) : (u8)SLIDE_STEP;
  w->counter = counter;
  if (counter) (*counter)++;
}

// Meant to be called once a frame until it returns TRUE. A timer of 2 gives FALSE, FALSE, TRUE. A
// touch on the message sets the timer to zero, so later calls also return TRUE at once.
BOOL BeaconView_WaitTimerOrTouch(u8 *timer, u32 layer) {
  u32 x, y;
  // Only the message's own pixels take the touch; the layer shows 64 rows up.
  const u16 opaque = 0xFFFE;
  // x and y hold nothing until a press is reported, so the press test has to come before the pixel
  // test.
  if (QJL_HIDGetTouchPressedPoint(&x, &y) &&
      QJL_BGSysIsPixelOfColor(layer, (u16)x, (u16)(y + MESSAGE_OFFSET), &opaque)) {
    *timer = 0;
    return TRUE;
  }
  if (*timer == 0) return TRUE;
  (*timer)--;
  return FALSE;
}

// ---------------------------------------------------------------- the button menu

BeaconViewMenu *BeaconViewMenu_Create(u32 layer, u32 palette, QJL_Font *font, PrintQueue *queue, HeapID heap) {
  BeaconViewMenu *m = (BeaconViewMenu *)QJL_HeapAlloc(heap, sizeof(BeaconViewMenu), TRUE);
  // Kept because the buttons are allocated later, each time BeaconViewMenu_Open runs.
  m->heap = heap;
  m->res = AppTaskMenuRes_Create((u8)layer, (u8)palette, font, queue, heap);
  m->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MENU_ARCHIVE, MENU_FILE, heap);
  // The texts are loaded once and lent by pointer to the menu items, so they have to outlive any
  // open button.
  for (u32 i = 0; i < BEACON_VIEW_MENU_TEXTS; i++) m->texts[i] = QJL_MsgDataLoadStrbufNew(m->msg, i);
  return m;
}

// The buttons go first because they were built from the shared resources and texts released after
// them. The menu pointer is invalid afterwards.
void BeaconViewMenu_Free(BeaconViewMenu *menu) {
  BeaconViewMenu_Close(menu);
  for (QJL_StrBuf *t : menu->texts) QJL_StrBufFree(t);
  QJL_MsgDataFree(menu->msg);
  AppTaskMenuRes_Free(menu->res);
  QJL_HeapFree(menu);
}

// Builds the buttons of one layout. Call it on a closed menu, because the button pointers are
// overwritten and not freed. A layout number outside the table leaves the menu as it was.
void BeaconViewMenu_Open(BeaconViewMenu *menu, u32 layout) {
  // Layout numbers and counts come from the game's table: bounded to it.
  if (layout >= BEACON_VIEW_MENU_LAYOUTS) return;
  const u8 *row = sMenuLayouts[layout];
  menu->layout = (u8)layout;
  menu->count = row[0] < BEACON_VIEW_MENU_ITEMS ? row[0] : (u8)BEACON_VIEW_MENU_ITEMS;
  for (u32 i = 0; i < menu->count; i++) {
    BeaconViewMenuItem &it = menu->items[i];
    // The remainder keeps a text number from the table inside the loaded texts.
    it.item = {menu->texts[row[2 + i] % BEACON_VIEW_MENU_TEXTS], (u16)MENU_COLOUR, APPTASKMENU_PLAIN};
    // Buttons sit side by side, eight tiles apart: a first column of 8 puts them at 8, 16 and so
    // on. The result may be null, so the other menu functions test each button before using it.
    it.button = AppTaskMenuWin_CreateEx(menu->res, &it.item, (u8)(row[1] + MENU_WIDTH * i), MENU_ROW, MENU_WIDTH,
                                        MENU_HEIGHT, FALSE, FALSE, menu->heap);
  }
}

// Returns the index of the touched item, or -1. While a button is still drawing its text, only
// that one is updated and no touch is read, so a choice can't be made on a half-drawn menu.
s32 BeaconViewMenu_Update(BeaconViewMenu *menu) {
  for (u32 i = 0; i < menu->count; i++) {
    AppTaskMenuWin *b = menu->items[i].button;
    if (b && AppTaskMenuWin_IsUpdatingText(b)) {
      AppTaskMenuWin_Update(b);
      return -1;
    }
  }
  s32 chosen = -1;
  for (u32 i = 0; i < menu->count; i++) {
    AppTaskMenuWin *b = menu->items[i].button;
    if (!b) continue;
    // The touch is read before the button's update and acted on after it. If two buttons report a
    // touch in the same call, the later index is the one returned.
    const BOOL touched = AppTaskMenuWin_IsTouched(b);
    AppTaskMenuWin_Update(b);
    if (!touched) continue;
    BeaconView_PlaySE(SE_TOUCH);
    chosen = (s32)i;
    // The cancel position flashes at once; the others when their event answers.
    if (i + 1 == menu->count) AppTaskMenuWin_SetFlashing(b, TRUE);
  }
  return chosen;
}

// Returns TRUE when there is nothing left to wait for. Once the chosen button's flash ends, all
// buttons are freed but the count stays, so another call finds a null button and again returns
// TRUE. An item that doesn't exist also returns TRUE, which keeps the caller from stalling.
BOOL BeaconViewMenu_WaitFlash(BeaconViewMenu *menu, u32 item) {
  if (item >= menu->count || !menu->items[item].button) return TRUE;
  AppTaskMenuWin_Update(menu->items[item].button);
  if (!AppTaskMenuWin_IsFlashFinished(menu->items[item].button)) return FALSE;
  for (u32 i = 0; i < menu->count; i++) {
    if (!menu->items[i].button) continue;
    AppTaskMenuWin_Free(menu->items[i].button);
    menu->items[i].button = nullptr;
  }
  return TRUE;
}

// Frees whatever buttons remain, including the case where WaitFlash already freed them. With the
// count at zero a second call does nothing more.
void BeaconViewMenu_Close(BeaconViewMenu *menu) {
  for (u32 i = 0; i < menu->count; i++) {
    AppTaskMenuWin *b = menu->items[i].button;
    if (!b) continue;
    AppTaskMenuWin_Free(b);
    menu->items[i].button = nullptr;
  }
  menu->layout = 0;
  menu->count = 0;
}

// The button still belongs to the menu. The result is null for an index past the count and for a
// button that was never made or is already freed.
AppTaskMenuWin *BeaconViewMenu_GetButton(BeaconViewMenu *menu, u32 item) {
  return item < menu->count ? menu->items[item].button : nullptr;
}

// ---------------------------------------------------------------- panels

BeaconViewPanel *BeaconView_FindPanel(BeaconView *view, u32 ringIndex) {
  // The first match wins. Unused panels hold BEACON_VIEW_FREE as their index, so searching for
  // that value finds a free panel.
  for (BeaconViewPanel &p : view->panels)
    if (p.ringIndex == ringIndex) return &p;
  return nullptr;
}

BOOL BeaconViewPanel_HasNoMedals(const BeaconViewPanel *panel) {
  return panel->medalCount == 0 || panel->favoriteMedal >= 255;
}

// Fills in the panel's medal data and its actors. The two editions tested here get a count of zero
// and hidden actors; a sender of another edition with no medals still shows its digits and the
// NO_MEDAL_SEQ picture.
void BeaconViewPanel_SetMedals(BeaconViewPanel *panel, const GameBeacon *beacon) {
  const u32 edition = GameBeacon_GetVersion(beacon);
  const bool none = edition == FIRST_EDITION_A || edition == FIRST_EDITION_B;
  panel->favoriteMedal = none ? (u16)BEACON_VIEW_NO_MEDAL : (u16)GameBeacon_GetFavoriteMedal(beacon);
  panel->medalCount = none ? 0 : (u8)GameBeacon_GetMedalCount(beacon);
  // Each digit is the remainder by the next place value divided by its own. If those were 100 and
  // 10, a count of 57 would leave 57 and give 5.
  for (u32 i = 0; i < 3; i++) {
    // A zero place value from the table gives the handheld's quotient.
    const u32 below = (u32)(_u32_div_f(panel->medalCount, sDigitDivisors[i + 1]) >> 32);
    panel->digitFrames[i] = (u16)_u32_div_f(below, sDigitDivisors[i]);
    // The frame number is stored above even when the digit has no actor.
    if (ClActor *d = panel->digits[i]) {
      ClActor_SetAnimFrame(d, panel->digitFrames[i]);
      ClActor_SetVisible(d, !none);
    }
  }
  if (ClActor *m = panel->medal) {
    BeaconView_SetActorAnim(m, BeaconViewPanel_HasNoMedals(panel) ? NO_MEDAL_SEQ : MEDAL_SEQ);
    ClActor_SetVisible(m, !none);
  }
}

// ---------------------------------------------------------------- hit areas

u32 BeaconView_VisibleLines(const BeaconView *view) {
  // With 7 beacons and `top` at 5, two lines are left. A `top` at or past the count gives zero
  // instead of wrapping.
  const u32 left = view->count > view->top ? view->count - view->top : 0;
  return left < BEACON_VIEW_LINES ? left : BEACON_VIEW_LINES;
}

// Returns the line counted from the top of the view, not a position in the list; the caller has to
// add `top`. The count box in the lower left corner is ruled out first because it overlaps the
// line area.
s32 BeaconView_HitTestPanel(const BeaconView *view, u32 x, u32 y) {
  if (y >= COUNT_RECT_TOP && y <= COUNT_RECT_BOTTOM && x <= COUNT_RECT_RIGHT) return -1;
  if (x < LINE_LEFT || x > LINE_RIGHT) return -1;
  // Both edges of a line are included, so a point on the border of two lines matches both, and the
  // ascending loop gives it to the upper one.
  for (u32 n = 0; n < BeaconView_VisibleLines(view); n++)
    if (y >= BEACON_VIEW_LINE_HEIGHT * n && y <= BEACON_VIEW_LINE_HEIGHT * n + BEACON_VIEW_LINE_HEIGHT) return (s32)n;
  return -1;
}

s32 BeaconView_HitTestMedal(const BeaconView *view, u32 x, u32 y) {
  for (u32 n = 0; n < BeaconView_VisibleLines(view); n++) {
    // The subtraction is signed so that points left of or above the centre work. Squares are
    // compared to avoid a root: offsets 10 and 12 give 244, inside 256, while 12 and 12 give 288
    // and miss.
    const s32 dx = (s32)x - (s32)MEDAL_X, dy = (s32)y - (s32)(BEACON_VIEW_LINE_HEIGHT * n + MEDAL_DY);
    if (dx * dx + dy * dy > (s32)(MEDAL_RADIUS * MEDAL_RADIUS)) continue;
    // A sender whose edition has no medals shows none to touch.
    const BeaconViewPanel *p = nullptr;
    // Panel slots count from 1 here, so line n belongs to slot n + 1. If no panel holds that slot,
    // the line still counts as hit.
    for (const BeaconViewPanel &q : view->panels)
      if (q.ringIndex != BEACON_VIEW_FREE && q.slot == n + 1) p = &q;
    if (p && p->favoriteMedal == BEACON_VIEW_NO_MEDAL) return -1;
    return (s32)n;
  }
  return -1;
}

// An arrow that can't scroll any further reports no hit, in step with the greyed sequence chosen
// by UpdateArrows.
s32 BeaconView_HitTestArrow(const BeaconView *view, u32 x, u32 y) {
  if (Inside(sArrowRects[0], x, y) && CanScroll(view, BEACON_VIEW_UP)) return BEACON_VIEW_UP;
  if (Inside(sArrowRects[1], x, y) && CanScroll(view, BEACON_VIEW_DOWN)) return BEACON_VIEW_DOWN;
  return -1;
}

void BeaconView_UpdateArrows(BeaconView *view) {
  view->upArrowSeq = CanScroll(view, BEACON_VIEW_UP) ? UP_SEQ : UP_OFF_SEQ;
  view->downArrowSeq = CanScroll(view, BEACON_VIEW_DOWN) ? DOWN_SEQ : DOWN_OFF_SEQ;
  if (view->upArrow) BeaconView_SetActorAnim(view->upArrow, view->upArrowSeq);
  if (view->downArrow) BeaconView_SetActorAnim(view->downArrow, view->downArrowSeq);
}

// Places the knob from `top`. When the whole list fits in the view, the knob is parked at the top
// of the bar and hidden.
void BeaconView_UpdateBar(BeaconView *view) {
  const bool shown = view->count > BEACON_VIEW_LINES;
  u32 y = BEACON_VIEW_BAR_TOP;
  if (shown) {
    y = ScrollBar_GetPos(ScrollRange(view), view->top, BEACON_VIEW_BAR_TOP, BEACON_VIEW_BAR_BOTTOM, 0);
    if (y > BEACON_VIEW_BAR_BOTTOM) y = BEACON_VIEW_BAR_BOTTOM;
  }
  view->barY = (u16)y;
  if (view->barKnob) {
    BeaconView_SetActorPos(view->barKnob, (s16)BEACON_VIEW_BAR_X, (s16)y);
    ClActor_SetVisible(view->barKnob, shown);
  }
}

// The knob follows the touch itself, clamped to the bar, while the list position goes to
// barTarget. `top` isn't changed here: TRUE tells the caller that the target moved and the list
// has to follow.
BOOL BeaconView_DragBar(BeaconView *view, u32 y) {
  const u32 value = ScrollBar_GetValue(ScrollRange(view), y, BEACON_VIEW_BAR_TOP, BEACON_VIEW_BAR_BOTTOM, 0);
  u32 knob = y < BEACON_VIEW_BAR_TOP ? BEACON_VIEW_BAR_TOP : y > BEACON_VIEW_BAR_BOTTOM ? BEACON_VIEW_BAR_BOTTOM : y;
  view->barY = (u16)knob;
  if (view->barKnob) BeaconView_SetActorPos(view->barKnob, (s16)BEACON_VIEW_BAR_X, (s16)knob);
  if (value == view->barTarget) return FALSE;
  view->barTarget = (u8)value;
  return TRUE;
}

// ---------------------------------------------------------------- records

void BeaconView_CountOthers(BeaconView *view, u32 *otherGender, u32 *otherEdition) {
  const GameBeaconInfoTable *table = BeaconStatus_GetInfoTable(view->status);
  const u32 count = GameBeaconInfoTable_GetCount(table);
  *otherGender = *otherEdition = 0;
  // Counts the whole log afresh and skips entries that can't be read. The second bound keeps the
  // loop within the log's size whatever count the table reports.
  for (u32 i = 0; i < count && i < GAME_BEACON_LOG; i++) {
    GameBeacon b;
    u16 time;
    if (!GameBeaconInfoTable_RingGet(table, &b, &time, i)) continue;
    *otherGender += GameBeacon_GetGender(&b) != view->ownGender;
    *otherEdition += GameBeacon_GetVersion(&b) != view->ownEdition;
  }
}

// True for numbers of three or more digits that are all the same. 77 is too short; 777 passes;
// 7717 fails at its second digit from the right.
BOOL BeaconView_IsRepdigit(u32 n) {
  if (n / 100 == 0) return FALSE;
  const u32 last = n % 10;
  for (u32 rest = n / 10; rest; rest /= 10)
    if (rest % 10 != last) return FALSE;
  return TRUE;
}

// Run this after the beacon has been logged, with countBefore taken before that: the counts are
// made from the log as it stands and compared with those kept from the last call.
void BeaconView_CheckRecords(BeaconView *view, const GameBeacon *beacon, u32 countBefore) {
  u32 gender, edition;
  BeaconView_CountOthers(view, &gender, &edition);
  const u32 total = view->passerbyTotal;
  const u32 count = GameBeaconInfoTable_GetCount(BeaconStatus_GetInfoTable(view->status));
  BeaconStatus *s = view->status;
  if (GameBeacon_GetLanguage(beacon) != OTHER_LANGUAGE) BeaconStatus_AddRecord(s, BEACON_RECORD_LANGUAGE);
  // The count must have just changed to exactly 20, so a count that stays at 20 doesn't earn the
  // record again.
  if (edition != view->otherEdition && edition == RECORD_EDITIONS) BeaconStatus_AddRecord(s, BEACON_RECORD_OTHER_EDITIONS);
  if (total % 100 == 0) BeaconStatus_AddRecord(s, BEACON_RECORD_HUNDREDS);
  if (countBefore == RECORD_LOG_FULL - 1 && count == RECORD_LOG_FULL) BeaconStatus_AddRecord(s, BEACON_RECORD_FULL_LOG);
  if (gender != view->otherGender && gender == RECORD_GENDER) BeaconStatus_AddRecord(s, BEACON_RECORD_OTHER_GENDER);
  if (BeaconView_IsRepdigit(total)) BeaconStatus_AddRecord(s, BEACON_RECORD_REPDIGIT);
  // Stored after the tests above, which still need the previous values.
  view->otherGender = (u8)gender;
  view->otherEdition = (u8)edition;
}

// Reads the waiting record without removing it. Record 1 uses entry 0; zero or a number past the
// table gives BEACON_PASS_POWER_NONE.
u32 BeaconView_GetRecordPassPower(BeaconView *view) {
  const u32 record = BeaconStatus_GetRecord(view->status);
  if (record == 0 || record > BEACON_VIEW_RECORDS) return BEACON_PASS_POWER_NONE;
  return sRecordPassPowers[record - 1];
}

void BeaconView_OfferRecordPassPower(BeaconView *view, u32 passPower) {
  BeaconView_OfferPassPower(view, passPower, BEACON_OFFER_RECORD, &view->pendingTasks);
}

// Offers at most one pass power and returns TRUE if it did. One given by a passer-by comes before
// one earned by a record. A candidate that can't be offered is removed from the status, so it
// doesn't block later calls.
BOOL BeaconView_CheckPassPower(BeaconView *view) {
  const u32 given = BeaconStatus_GetGivenPassPower(view->status, view->giverName);
  if (given == BEACON_PASS_POWER_NONE) {
    const u32 record = BeaconView_GetRecordPassPower(view);
    if (record == BEACON_PASS_POWER_NONE) return FALSE;
    // A table id that names no pass power can't be offered either.
    if (!PassPower_IsIDValid(record) || IsActive(view, record)) {
      BeaconStatus_PopRecord(view->status);
      return FALSE;
    }
    BeaconView_OfferRecordPassPower(view, record);
    return TRUE;
  }
  if (IsActive(view, given)) {
    BeaconStatus_ClearGivenPassPower(view->status);
    return FALSE;
  }
  // The giver's name goes into the word set before the offer is started.
  if (view->words) QJL_WordSetSetStrbuf(view->words, WORD_GIVER, view->giverName, NEUTRAL, TRUE);
  BeaconView_OfferPassPower(view, given, BEACON_OFFER_GIVEN, &view->pendingTasks);
  return TRUE;
}

BOOL BeaconView_TakePassPower(BeaconView *view, const GameBeacon *beacon) {
  // Only two beacon kinds carry a pass power, and each keeps its id behind a different accessor.
  const u32 kind = GameBeacon_GetType(beacon);
  u32 id;
  if (kind == KIND_GIFT_PASS_POWER)
    id = GameBeacon_GetGiftPassPower(beacon);
  else if (kind == KIND_PASS_POWER)
    id = GameBeacon_GetPassPower(beacon);
  else
    return FALSE;
  // The id is another player's: an invalid one is ignored without a word.
  if (!PassPower_IsIDValid(id) || IsActive(view, id)) return FALSE;
  // giverName has to be filled first, because the next call hands it on to the status.
  GameBeacon_GetName(beacon, view->giverName);
  BeaconStatus_SetGivenPassPower(view->status, id, view->giverName);
  if (view->words) GameBeacon_SetMessageWords(beacon, view->words, view->heap);
  BeaconView_OfferPassPower(view, id, BEACON_OFFER_GIVEN, &view->pendingTasks);
  return TRUE;
}

// ---------------------------------------------------------------- missions

BOOL BeaconView_GetMissionOffer(LinkFestival *festival, FestMissionConfig *config, QJL_StrBuf *name) {
  // Picks the first preferred offer with time left, or failing that the first offer with time
  // left. `config` is written only on success. On failure the name is cleared, unless the list was
  // empty, in which case it is left alone.
  const FestMissionOffers &list = festival->offers;
  const u32 n = list.count < FEST_OFFERS ? list.count : FEST_OFFERS;
  const FestMissionOffer *found = nullptr;
  for (u32 i = 0; i < n && !found; i++)
    if (IsPreferred(&list.offers[i].config) && FestMissionConfig_HasTimeLeft(&list.offers[i].config))
      found = &list.offers[i];
  for (u32 i = 0; i < n && !found; i++)
    if (FestMissionConfig_HasTimeLeft(&list.offers[i].config)) found = &list.offers[i];
  if (!found) {
    if (n) QJL_StrBufClear(name);
    return FALSE;
  }
  QJL_StrBufLoadFixedString(name, found->name, FEST_NAME_CHARS);
  std::memcpy(config, &found->config, sizeof *config);
  return TRUE;
}

// Time is checked before the flag, so an expired mission reports that reason even when the flag is
// missing too. `accepting` only selects which of the two time refusals is returned.
u32 BeaconView_CheckMissionRefusal(BeaconView *view, const FestMissionConfig *config, BOOL accepting) {
  if (!FestMissionConfig_HasTimeLeft(config))
    return accepting ? MISSION_REFUSAL_NO_TIME_ACCEPTING : MISSION_REFUSAL_NO_TIME_VIEWING;
  const u32 flag = RequiredFlag(config);
  if (flag != 0 && !EventWork_FlagGet(view->eventWork, flag)) return MISSION_REFUSAL_NO_FLAG;
  return MISSION_REFUSAL_NONE;
}

} // namespace QZ_NS
