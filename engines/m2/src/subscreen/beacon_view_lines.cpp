// The beacon view's lines: a panel filled from a logged beacon, its text
// and kind icon, the moves that slide, scroll and jump the list, the
// buttons' and the bar's touches and the line flash. The beacons drawn
// here came from other machines: only their bounded accessors are read.
#include "m2/beacon_view_sub.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/beacon_status.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/cl_act.h"
#include "m2/game_beacon.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

// {top, bottom, left, right}: pass power, greeting, thanks, back.
QZ_MACHDATA static BeaconViewRect sButtonRects[BEACON_VIEW_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "beacon_view_lines_sButtonRects", sButtonRects, "u8*4")
// Normal colours of colour sets 0 and 1, then their colours for old names.
QZ_MACHDATA static u16 sTextColours[4];
QZ_ASSET(QZ_GAME_CODE, "beacon_view_lines_sTextColours", sTextColours, "u16")
// The look palettes' rows (low four bits) of the sixteen looks.
QZ_MACHDATA static u8 sLookRows[BEACON_VIEW_LOOKS];
QZ_ASSET(QZ_GAME_CODE, "beacon_view_lines_sLookRows", sLookRows, "u8")

namespace {

// With the panel at -216 its rightmost actor, digits[0] at x + 200, stands at -16, so a new line
// starts left of the screen and slides in from there.
constexpr s16 kSlideX = -216;

// The palette indices follow on from each other: base colours take 1 to 5, the favourite colour 6,
// its dark form 7 and the rank markers 8 to 12. DARK_AT and LIT_AT are offsets into a set's part
// of setColours, not palette indices.
enum : u32 {
  NAME_CHARS = 8,
  GREETING_CHARS = 11,
  MESSAGE_CHARS = 64,
  KIND_NEW_LINE = 1,
  KIND_THANKS = 24,
  KIND_PHRASE = 49,
  ICON_FRAMES = 90,
  EDITION_SET_A = 20,
  EDITION_SET_B = 22,
  RANK_FIRST = 8,
  RANKS = 5,
  BASE_COLOURS = 5,
  DARK_AT = 32,
  LIT_AT = 37,
  FAVOURITE = 6,
  FAVOURITE_DARK = 7,
  SLIDE_FRAMES = 8,
  FIRST_FRAMES = 8,
  NEXT_FRAMES = 4,
  BUDGET_LONG = 1,
  BUDGET_SHORT = 0,
  UP_PRESSED_SEQ = 15,
  DOWN_PRESSED_SEQ = 19,
  THANKS_SEQ = 7,
  THANKS_OFF_SEQ = 9,
  SE_SCROLL = 1355,
  SE_FLASH = 1356,
  SE_BUTTON = 1356,
  FLASH_LIGHT = 4,
  WHITE = 0x7FFF,
  SEQ_AFTER_THANKS = 5,
};

// Slot 1 is the top line at y 0. Slot 0 gives minus one line height, just above the screen, and
// BEACON_VIEW_LINES + 1 lies just below the last line. The sum is unsigned, so slot 0 wraps and
// the cast to s16 brings it back to the negative value.
s16 SlotY(u32 slot) { return (s16)(BEACON_VIEW_LINE_HEIGHT * slot - BEACON_VIEW_LINE_HEIGHT); }

// Colour c blended n/16 of the way to t.
u16 Blend(u16 c, u16 t, u32 n) {
  // Each five-bit channel is blended by itself and the division truncates toward zero. A channel
  // of 10 going 4/16 toward 31 gains 84 / 16 = 5 and becomes 15; one of 20 going 3/16 toward 0
  // loses 3 and becomes 17. Bit 15 is dropped.
  u32 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const s32 a = (s32)(c >> shift & 31), b = (s32)(t >> shift & 31);
    out |= (u32)(a + ((b - a) * (s32)n) / 16) << shift;
  }
  return (u16)out;
}

bool Used(const BeaconViewPanel &p) { return p.ringIndex != BEACON_VIEW_FREE; }

// The one place that moves a panel: x and y are stored and every part follows at its fixed offset.
// The stored position is also where StartMove begins the next move.
void Place(BeaconViewPanel *p, s16 x, s16 y) {
  p->x = x;
  p->y = y;
  const struct {
    ClActor *a;
    s16 dx, dy;
  } parts[] = {{p->base, 0, 0},      {p->look, 24, 24},     {p->icon, 52, 24},     {p->medal, 188, 12},
               {p->digits[0], 200, 28}, {p->digits[1], 192, 28}, {p->digits[2], 184, 28}};
  for (const auto &s : parts)
    if (s.a) BeaconView_SetActorPos(s.a, (s16)(x + s.dx), (s16)(y + s.dy));
  if (p->textSprite) BmpOam_ActorSetPos(p->textSprite, (s16)(x + 72), (s16)(y + 16));
}

// ---------------------------------------------------------------- texts

struct PrintWork {
  BeaconView *view;
  BeaconViewPanel *panel;
  // May be null. Otherwise it points at a count kept by whoever waits, often inside another task's
  // work, so that task must stay alive until the count is back to 0.
  s32 *counter;
};

void PrintTask(QJL_TCBEx *task, void *data) {
  PrintWork *w = (PrintWork *)data;
  // The sprite is sent only once the queue has finished with the bitmap; sending it earlier would
  // show half-drawn text.
  if (w->view->printQueue && w->panel->textBitmap &&
      PrintQueue_IsBitmapPending(w->view->printQueue, w->panel->textBitmap))
    return;
  if (w->panel->textSprite) BmpOam_ActorBmpTrans(w->panel->textSprite);
  if (w->counter) (*w->counter)--;
  w->panel->printTask = nullptr;
  QJL_TCBExRequestEnd(task);
}

// Ends the wait for a print without sending the bitmap to the sprite. The counter has to be
// lowered here because PrintTask will not get to do it, and AddLineTask, JumpTask or IconTask
// would otherwise wait forever.
void EndPrint(BeaconViewPanel *p) {
  if (!p->printTask) return;
  PrintWork *w = (PrintWork *)QJL_TCBExGetData(p->printTask);
  // Whoever waits on the print is told it is over.
  if (w->counter) (*w->counter)--;
  QJL_TCBExRequestEnd(p->printTask);
  p->printTask = nullptr;
}

// Only the name takes the old-name colours. Set 1 with nameClass 1 picks entry 3 for the name, but
// entry 1 for a greeting or message.
u16 ColourOf(const BeaconViewPanel *p, u8 kind) {
  const u32 set = p->colourSet & 1;
  return kind == BEACON_TEXT_NAME && p->nameClass ? sTextColours[set + 2] : sTextColours[set];
}

const QJL_StrBuf *TextOf(const BeaconViewPanel *p, u8 kind) {
  switch (kind) {
    case BEACON_TEXT_NAME: return p->name;
    case BEACON_TEXT_GREETING: return p->greeting;
    default: return p->message;
  }
}

// ---------------------------------------------------------------- the kind icon

struct IconWork {
  BeaconView *view;
  BeaconViewPanel *panel;
  u32 kind;
  s32 timer;
  // Raised by BeaconViewPanel_Print for the name this task asks for, and lowered when that print
  // ends.
  s32 prints;
  u8 step;
};

// Step 0 lets the icon stand for ICON_FRAMES calls, then has the name replace the greeting or
// message for the three kinds that show one. Step 1 hides the icon once that print is over. For
// other kinds, or when the text was drawn at once, prints is still 0 and the icon goes on the next
// call.
void IconTask(QJL_TCBEx *task, void *data) {
  IconWork *w = (IconWork *)data;
  BeaconViewPanel *p = w->panel;
  switch (w->step) {
    case 0:
      if (w->timer-- > 0) return;
      w->step = 1;
      if (w->kind == KIND_NEW_LINE || w->kind == KIND_THANKS || w->kind == KIND_PHRASE)
        BeaconViewPanel_Print(w->view, p, BEACON_TEXT_NAME, &w->prints);
      return;
    default:
      if (w->prints > 0) return;
      if (p->icon) ClActor_SetVisible(p->icon, FALSE);
      p->iconShown = 0;
      p->iconTask = nullptr;
      QJL_TCBExRequestEnd(task);
      return;
  }
}

// Stops the timing but leaves the icon's visibility alone; both callers set that themselves.
void EndIcon(BeaconViewPanel *p) {
  if (!p->iconTask) return;
  QJL_TCBExRequestEnd(p->iconTask);
  p->iconTask = nullptr;
}

// ---------------------------------------------------------------- moves

struct MoveWork {
  BeaconViewPanel *panel;
  s32 *counter;
  // Fixed point with 12 fraction bits, so uneven steps keep their fractions. A move of 20 pixels
  // in 8 frames has a step of 81920 / 8 = 10240, which is 2.5 pixels.
  s32 x, y;    // 20.12
  s32 dx, dy;  // per frame
  s16 toX, toY;
  u16 delay;
  u16 frames;
  // Keeps a panel that is already in place from being moved again while the task waits for its
  // text.
  u8 arrived;
};

void MoveTask(QJL_TCBEx *task, void *data) {
  MoveWork *w = (MoveWork *)data;
  BeaconViewPanel *p = w->panel;
  if (w->delay > 0) {
    w->delay--;
    return;
  }
  if (!w->arrived) {
    // The last frame sets the exact target instead of adding a step, so rounding in dx and dy
    // can't leave the line a pixel off. With 8 frames there are 7 steps and then the placement.
    if (--w->frames == 0) {
      Place(p, w->toX, w->toY);
      w->arrived = 1;
    } else {
      w->x += w->dx;
      w->y += w->dy;
      Place(p, (s16)(w->x >> 12), (s16)(w->y >> 12));
      return;
    }
  }
  // A line moved off the screen is freed once its text is done.
  if (p->slot == 0 || p->slot == BEACON_VIEW_LINES + 1) {
    // Assigning the panel clears its bitmap and ends its print, so a print still under way is
    // allowed to finish first.
    if (BeaconViewPanel_IsPrinting(p)) return;
    BeaconViewPanel_Assign(p, BEACON_VIEW_FREE, p->slot);
  }
  // Lowered only after the panel is freed. A scroll that waits for this count can then find the
  // panel free for its next line.
  if (w->counter) (*w->counter)--;
  QJL_TCBExRequestEnd(task);
}

// Moves the panel from where it stands now, so a caller that wants another starting point must
// Place it first. The counter rises only if a task was added; a move made at once leaves nothing
// to wait for.
void StartMove(BeaconView *view, BeaconViewPanel *p, s16 toX, s16 toY, u32 frames, u32 delay, s32 *counter) {
  QJL_TCBEx *t = BeaconView_AddTask(view, MoveTask, sizeof(MoveWork));
  if (!t) {
    // No slot: the line goes straight to its place.
    Place(p, toX, toY);
    if ((p->slot == 0 || p->slot == BEACON_VIEW_LINES + 1) && !BeaconViewPanel_IsPrinting(p))
      BeaconViewPanel_Assign(p, BEACON_VIEW_FREE, p->slot);
    return;
  }
  MoveWork *w = (MoveWork *)QJL_TCBExGetData(t);
  std::memset(w, 0, sizeof *w);
  w->panel = p;
  w->counter = counter;
  w->x = (s32)p->x << 12;
  w->y = (s32)p->y << 12;
  w->toX = toX;
  w->toY = toY;
  // At least one frame, since the two divisions below use this number and MoveTask counts it down
  // before testing for 0.
  w->frames = (u16)(frames ? frames : 1);
  w->dx = (((s32)toX << 12) - w->x) / (s32)w->frames;
  w->dy = (((s32)toY << 12) - w->y) / (s32)w->frames;
  w->delay = (u16)delay;
  if (counter) (*counter)++;
}

// ---------------------------------------------------------------- adding a line

struct AddWork {
  BeaconView *view;
  BeaconViewPanel *panel;
  u32 direction, frames, mode;
  // The print and move tasks write to these through pointers, so this task ends only when both are
  // back to 0.
  s32 prints, moves;
  u8 step;
};

// Step 0 holds the line back until its text is printed, then starts the moves; step 1 waits for
// them and gives back the pendingTasks count taken in BeaconView_AddLine. That count keeps the
// next scroll or jump from starting while panels are still changing slots.
void AddLineTask(QJL_TCBEx *task, void *data) {
  AddWork *w = (AddWork *)data;
  switch (w->step) {
    case 0:
      if (w->prints > 0) return;
      BeaconViewPanel_SetVisible(w->panel, TRUE);
      if (w->mode == BEACON_FILL_NEW_LINE) {
        BeaconView_SlideInLine(w->view, w->panel, &w->moves);
        // The icon was started hidden for a new line, so it appears here together with the slide.
        if (w->panel->icon) ClActor_SetVisible(w->panel->icon, TRUE);
        w->panel->iconShown = 1;
      } else {
        BeaconView_MoveLines(w->view, w->direction, w->frames, w->panel, nullptr, &w->moves);
      }
      w->step = 1;
      return;
    default:
      if (w->moves > 0) return;
      w->view->pendingTasks--;
      QJL_TCBExRequestEnd(task);
      return;
  }
}

// ---------------------------------------------------------------- the jump

struct JumpWork {
  BeaconView *view;
  // The panel for each line from the top, or null where none was found; JumpTask skips the nulls.
  BeaconViewPanel *panels[BEACON_VIEW_LINES];
  u32 count;
  u32 top;
  s32 prints;
  u8 step;
};

// Step 0 waits until none of the chosen panels is printing, then refills them all in one call, so
// the list changes as a whole. Step 1 waits for the new names and then puts back the short print
// limit that BeaconView_StartJump had raised.
void JumpTask(QJL_TCBEx *task, void *data) {
  JumpWork *w = (JumpWork *)data;
  BeaconView *view = w->view;
  switch (w->step) {
    case 0:
      for (u32 j = 0; j < w->count; j++)
        if (w->panels[j] && BeaconViewPanel_IsPrinting(w->panels[j])) return;
      for (u32 j = 0; j < w->count; j++) {
        BeaconViewPanel *p = w->panels[j];
        GameBeacon *b = &view->scratch[0];
        // The beacon is fetched before the panel is reassigned, so a failed read leaves that panel
        // as it was. The scratch beacon is reused for each line; SetBeacon takes what it needs
        // from it during the call.
        if (!p || !GameBeaconInfoTable_RingGet(view->log, b, nullptr, w->top + j)) continue;
        BeaconViewPanel_Assign(p, GameBeaconInfoTable_RingIndex(view->log, (s32)(w->top + j)), j + 1);
        BeaconViewPanel_SetBeacon(view, p, b, BEACON_FILL_NAME, FALSE, &w->prints);
        Place(p, BEACON_VIEW_LINE_X, SlotY(j + 1));
        BeaconViewPanel_SetVisible(p, TRUE);
      }
      w->step = 1;
      return;
    default:
      if (w->prints > 0) return;
      if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, BUDGET_SHORT);
      view->pendingTasks--;
      QJL_TCBExRequestEnd(task);
      return;
  }
}

// ---------------------------------------------------------------- the flash

struct FlashWork {
  BeaconView *view;
  BeaconViewPanel *panel;
  // The palette before the flash. The blend loses precision and can't be undone by calculation, so
  // the colours are restored from this copy.
  u16 saved[BEACON_VIEW_PALETTE_COLOURS];
  u8 frame;
};

void Lighten(BeaconViewPanel *p, const u16 *from) {
  for (u32 i = 0; i < BEACON_VIEW_PALETTE_COLOURS; i++) p->palette[i] = Blend(from[i], WHITE, FLASH_LIGHT);
}

// BeaconView_FlashSelected lightens the line before the first call. Calls 1 and 2 keep it light, 3
// restores it, 6 lightens it again, and 7 restores it and ends the task: two flashes in all.
void FlashTask(QJL_TCBEx *task, void *data) {
  FlashWork *w = (FlashWork *)data;
  w->frame++;
  if (w->frame == 3 || w->frame == 7) std::memcpy(w->panel->palette, w->saved, sizeof w->saved);
  if (w->frame == 6) Lighten(w->panel, w->saved);
  BeaconViewPanel_TransferPalette(w->view, w->panel);
  if (w->frame < 7) return;
  w->view->pendingTasks--;
  QJL_TCBExRequestEnd(task);
}

bool Inside(const BeaconViewRect &r, u32 x, u32 y) { return y >= r.top && y <= r.bottom && x >= r.left && x <= r.right; }

// Up needs an entry above the top line, down an entry below the last one. A list that fits on the
// screen with top at 0 scrolls neither way.
BOOL CanScroll(const BeaconView *view, u32 direction) {
  if (direction == BEACON_VIEW_UP) return view->top > 0;
  return view->top + BEACON_VIEW_LINES < view->count;
}

} // namespace

// ---------------------------------------------------------------- panels

void BeaconView_InitPanels(BeaconView *view) {
  for (u32 i = 0; i < BEACON_VIEW_PANELS; i++) {
    BeaconViewPanel &p = view->panels[i];
    p.id = (u8)i;
    // Marks the panel as free, which is what BeaconView_AddLine and BeaconView_StartJump look for.
    p.ringIndex = BEACON_VIEW_FREE;
    p.x = BEACON_VIEW_LINE_X;
    p.y = (s16)(BEACON_VIEW_LINE_HEIGHT * i);
    p.lookChars = p.iconChars = -1;
    p.name = QJL_StrBufCreate(NAME_CHARS + 1, view->heap);
    p.greeting = QJL_StrBufCreate(GREETING_CHARS + 1, view->heap);
    p.message = QJL_StrBufCreate(MESSAGE_CHARS, view->heap);
  }
}

void BeaconView_FreePanels(BeaconView *view) {
  for (BeaconViewPanel &p : view->panels) {
    p.printTask = p.iconTask = nullptr;  // the task pool is freed with the view
    // The pointers are cleared after the release, so calling this twice does no harm.
    for (QJL_StrBuf **b : {&p.name, &p.greeting, &p.message})
      if (*b) QJL_StrBufFree(*b), *b = nullptr;
  }
}

BOOL BeaconViewPanel_IsPrinting(const BeaconViewPanel *panel) { return panel->printTask != nullptr; }

// Resets a panel for a new owner. Pass BEACON_VIEW_FREE to give it back to the pool. Text, icon
// and visibility are gone afterwards, so callers that reuse it must call SetBeacon, Place and
// SetVisible again.
void BeaconViewPanel_Assign(BeaconViewPanel *panel, u32 ringIndex, u32 slot) {
  for (ClActor *a : {panel->base, panel->look, panel->icon, panel->medal, panel->digits[0], panel->digits[1],
                     panel->digits[2]})
    if (a) ClActor_SetVisible(a, FALSE);
  // The print goes first: its counter may lie in the icon task's work, and must be lowered before
  // that task is ended.
  EndPrint(panel);
  EndIcon(panel);
  panel->iconShown = 0;
  panel->textKind = BEACON_TEXT_NONE;
  if (panel->textBitmap) QJL_BitmapFill(panel->textBitmap, 0);
  for (QJL_StrBuf *b : {panel->name, panel->greeting, panel->message})
    if (b) QJL_StrBufClear(b);
  panel->ringIndex = (u8)ringIndex;
  panel->slot = (u8)slot;
}

// Fills the panels directly, panel i on slot i + 1, with no task and no counter, so nothing waits
// for these prints.
void BeaconView_DrawFirstLines(BeaconView *view) {
  for (u32 i = 0; i < BeaconView_VisibleLines(view); i++) {
    BeaconViewPanel *p = &view->panels[i];
    GameBeacon *b = &view->scratch[0];
    BeaconViewPanel_Assign(p, GameBeaconInfoTable_RingIndex(view->log, (s32)(view->top + i)), i + 1);
    if (!GameBeaconInfoTable_RingGet(view->log, b, nullptr, view->top + i)) continue;
    BeaconViewPanel_SetBeacon(view, p, b, BEACON_FILL_NAME, FALSE, nullptr);
    Place(p, BEACON_VIEW_LINE_X, SlotY(i + 1));
    BeaconViewPanel_SetVisible(p, TRUE);
  }
}

void BeaconViewPanel_SetVisible(BeaconViewPanel *p, BOOL visible) {
  // The medal and its digits come on only for a panel that has a medal, even when the rest of the
  // line is shown.
  const bool medals = visible && p->favoriteMedal != BEACON_VIEW_NO_MEDAL;
  for (ClActor *a : {p->base, p->look})
    if (a) ClActor_SetVisible(a, visible);
  for (ClActor *a : {p->medal, p->digits[0], p->digits[1], p->digits[2]})
    if (a) ClActor_SetVisible(a, medals);
  if (p->textSprite) BmpOam_ActorSetDrawEnable(p->textSprite, visible);
  // Hiding takes the icon along, but showing does not bring it back: whether it is on depends on
  // the beacon's kind and timing, not on the line.
  if (!visible) {
    if (p->icon) ClActor_SetVisible(p->icon, FALSE);
    p->iconShown = 0;
  }
}

void BeaconViewPanel_Print(BeaconView *view, BeaconViewPanel *p, u8 kind, s32 *counter) {
  // One print at a time per panel. Ending the earlier one also releases its waiter before this
  // text takes over.
  EndPrint(p);
  p->textKind = kind;
  const QJL_StrBuf *text = TextOf(p, kind);
  if (!p->textBitmap || !view->font || !text) return;
  QJL_BitmapFill(p->textBitmap, 0);
  // Text drawn at once leaves the counter untouched, so a caller that then tests it sees 0 and
  // goes straight on.
  if (view->immediateDraw || !view->printQueue) {
    QJL_TextRendererDrawToBitmapEx(p->textBitmap, 0, 0, text, view->font, ColourOf(p, kind));
    if (p->textSprite) BmpOam_ActorBmpTrans(p->textSprite);
    return;
  }
  PrintQueue_PrintColor(view->printQueue, p->textBitmap, 0, 0, text, view->font, ColourOf(p, kind));
  QJL_TCBEx *t = BeaconView_AddTask(view, PrintTask, sizeof(PrintWork));
  if (!t) return;
  PrintWork *w = (PrintWork *)QJL_TCBExGetData(t);
  w->view = view;
  w->panel = p;
  w->counter = counter;
  p->printTask = t;
  if (counter) (*counter)++;
}

// The timer starts now even if shown is FALSE. For a new line it therefore also runs while the
// greeting prints and the line slides in.
void BeaconViewPanel_StartIcon(BeaconView *view, BeaconViewPanel *p, u32 kind, BOOL shown) {
  EndIcon(p);
  p->iconSet = (u8)GameBeacon_GetTypeIcon(kind);
  BeaconViewPanel_SetIconChars(view, p);
  if (p->icon) ClActor_SetVisible(p->icon, shown);
  p->iconShown = shown ? 1 : 0;
  QJL_TCBEx *t = BeaconView_AddTask(view, IconTask, sizeof(IconWork));
  if (!t) return;
  IconWork *w = (IconWork *)QJL_TCBExGetData(t);
  std::memset(w, 0, sizeof *w);
  w->view = view;
  w->panel = p;
  w->kind = kind;
  w->timer = ICON_FRAMES;
  p->iconTask = t;
}

// Copies what the panel needs out of the beacon, so the beacon can be overwritten after the call.
// Name and greeting are stored whatever the mode, because IconTask prints the name later without a
// beacon. The colour set and nameClass must be settled before the prints, which take their colour
// from them.
void BeaconViewPanel_SetBeacon(BeaconView *view, BeaconViewPanel *p, const GameBeacon *b, u32 mode, BOOL skipText,
                               s32 *counter) {
  p->trainerId = (u16)GameBeacon_GetTrainerId(b);
  p->gender = (u8)GameBeacon_GetGender(b);
  p->editionCode = (u8)GameBeacon_GetVersion(b);
  p->colourSet = p->editionCode == EDITION_SET_A || p->editionCode == EDITION_SET_B ? 1 : 0;
  if (p->name) GameBeacon_GetName(b, p->name);
  if (p->greeting) GameBeacon_GetGreeting(b, p->greeting);
  // Rank markers: the first `rank` of five lit.
  const u32 set = p->colourSet;
  const u32 rank = GameBeacon_GetSurveyRank(b);
  p->rank = (u8)(rank > RANKS ? RANKS : rank);
  // Each set owns 16 entries of setColours. In set 1 with rank 3, marker 2 is lit from entry 16 +
  // 37 + 2 = 55 and marker 3 is dark from 16 + 32 + 3 = 51.
  for (u32 i = 0; i < RANKS; i++)
    p->palette[RANK_FIRST + i] = view->setColours[16 * set + (i < p->rank ? LIT_AT : DARK_AT) + i];
  BeaconViewPanel_SetMedals(p, b);
  // The mask keeps the look below BEACON_VIEW_LOOKS whatever value the beacon carried.
  p->lookId = (u8)(GameBeacon_GetTrainerViewWithGender(b) & (BEACON_VIEW_LOOKS - 1));
  for (u32 i = 0; i < BASE_COLOURS; i++) p->palette[1 + i] = view->setColours[16 * set + i];
  u16 favourite = 0;
  GameBeacon_GetFavoriteColorRGB(&favourite, b);
  p->palette[FAVOURITE] = favourite;
  p->palette[FAVOURITE_DARK] = Blend(favourite, 0x0000, 3);
  p->nameClass = GameBeaconSys_GetAge(p->trainerId) >= BEACON_VIEW_OLD_AGE ? 1 : 0;
  BeaconViewPanel_SetLook(view, p);
  BeaconViewPanel_TransferPalette(view, p);
  if (skipText) return;
  const u32 kind = GameBeacon_GetType(b);
  switch (mode) {
    case BEACON_FILL_ARRIVED:
      // Only these two kinds carry a message to show on arrival. IconTask later replaces it with
      // the name.
      if (kind == KIND_THANKS || kind == KIND_PHRASE) {
        if (p->message) GameBeacon_GetTextMessage(b, p->message);
        BeaconViewPanel_Print(view, p, BEACON_TEXT_MESSAGE, counter);
      }
      BeaconViewPanel_StartIcon(view, p, kind, TRUE);
      break;
    case BEACON_FILL_NEW_LINE:
      BeaconViewPanel_Print(view, p, BEACON_TEXT_GREETING, counter);
      BeaconViewPanel_StartIcon(view, p, KIND_NEW_LINE, FALSE);
      break;
    default: BeaconViewPanel_Print(view, p, BEACON_TEXT_NAME, counter); break;
  }
}

// The colour of each visible name follows the sender's age.
void BeaconView_UpdateNameColors(BeaconView *view) {
  for (BeaconViewPanel &p : view->panels) {
    if (!Used(p) || p.slot < 1 || p.slot > BEACON_VIEW_LINES) continue;
    // While the icon is being timed and no print is running, the panel is passed over with its
    // nameClass unchanged, so a later call still notices the difference.
    if (p.iconTask && !p.printTask) continue;
    const u8 cls = GameBeaconSys_GetAge(p.trainerId) >= BEACON_VIEW_OLD_AGE ? 1 : 0;
    if (cls == p.nameClass) continue;
    p.nameClass = cls;
    // A greeting or message is not redrawn, but the new class is kept and colours the name when it
    // is next printed.
    if (p.textKind == BEACON_TEXT_NAME) BeaconViewPanel_Print(view, &p, BEACON_TEXT_NAME, nullptr);
  }
}

// ---------------------------------------------------------------- moves

void BeaconView_MoveLines(BeaconView *view, u32 direction, u32 frames, BeaconViewPanel *entering,
                          BeaconViewPanel *excluded, s32 *counter) {
  if (entering) {
    // The entering line starts one slot off the screen, and the loop below then moves it in with
    // the others: going up 0 becomes 1, going down BEACON_VIEW_LINES + 1 becomes
    // BEACON_VIEW_LINES. The line pushed out at the other end lands on an off-screen slot and is
    // freed by MoveTask.
    entering->slot = direction == BEACON_VIEW_UP ? 0 : (u8)(BEACON_VIEW_LINES + 1);
    Place(entering, BEACON_VIEW_LINE_X, SlotY(entering->slot));
    BeaconViewPanel_SetVisible(entering, TRUE);
  }
  for (BeaconViewPanel &p : view->panels) {
    if (!Used(p) || &p == excluded) continue;
    if (direction == BEACON_VIEW_UP) {
      if (p.slot <= BEACON_VIEW_LINES) p.slot++;
    } else if (p.slot > 0) {
      p.slot--;
    }
    StartMove(view, &p, BEACON_VIEW_LINE_X, SlotY(p.slot), frames, 0, counter);
  }
}

void BeaconView_SlideInLine(BeaconView *view, BeaconViewPanel *panel, s32 *counter) {
  panel->slot = 1;
  Place(panel, kSlideX, 0);
  BeaconViewPanel_SetVisible(panel, TRUE);
  // The delay equals the time the other lines take to move down, so the new line slides into a row
  // that is already empty.
  StartMove(view, panel, BEACON_VIEW_LINE_X, 0, SLIDE_FRAMES, SLIDE_FRAMES, counter);
  // The new panel is excluded because it already holds slot 1 and would otherwise be pushed down
  // to 2.
  BeaconView_MoveLines(view, BEACON_VIEW_UP, SLIDE_FRAMES, nullptr, panel, counter);
}

void BeaconView_AddLine(BeaconView *view, const GameBeacon *beacon, u32 ringIndex, u32 direction, u32 frames,
                        u32 mode) {
  BeaconViewPanel *p = BeaconView_FindPanel(view, BEACON_VIEW_FREE);
  if (!p) return;
  QJL_TCBEx *t = BeaconView_AddTask(view, AddLineTask, sizeof(AddWork));
  if (!t) return;
  AddWork *w = (AddWork *)QJL_TCBExGetData(t);
  // Must come before SetBeacon, which may raise prints in this work; clearing it later would lose
  // the count.
  std::memset(w, 0, sizeof *w);
  w->view = view;
  w->panel = p;
  w->direction = direction;
  w->frames = frames;
  w->mode = mode;
  view->pendingTasks++;
  // Slot 0 keeps the line out of the visible range while its text prints; AddLineTask gives it its
  // real slot.
  BeaconViewPanel_Assign(p, ringIndex, 0);
  BeaconViewPanel_SetBeacon(view, p, beacon, mode, FALSE, &w->prints);
}

// With top at 3, going up makes top 2 and brings in entry 2; going down brings in entry 3 +
// BEACON_VIEW_LINES and makes top 4. At either end of the list nothing happens, not even the
// sound.
void BeaconView_ScrollLine(BeaconView *view, u32 direction, u32 frames) {
  if (!CanScroll(view, direction)) return;
  BeaconView_PlaySE(SE_SCROLL);
  u32 entering;
  if (direction == BEACON_VIEW_UP) {
    view->top--;
    entering = view->top;
  } else {
    entering = view->top + BEACON_VIEW_LINES;
    view->top++;
  }
  if (view->status) BeaconStatus_SetLogTop(view->status, view->top);
  GameBeacon *b = &view->scratch[0];
  if (!view->log || !GameBeaconInfoTable_RingGet(view->log, b, nullptr, entering)) return;
  BeaconView_AddLine(view, b, GameBeaconInfoTable_RingIndex(view->log, (s32)entering), direction, frames,
                     BEACON_FILL_NAME);
}

// Makes the first, slower step of 8 frames at once; BeaconView_SeqScroll adds the 4-frame steps
// while the arrow is held. The longer print limit and the disabled buttons last until that
// sequence ends.
void BeaconView_StartScroll(BeaconView *view, u32 direction, u32 returnSeq) {
  view->scrolling = 1;
  view->stopRequested = 0;
  view->scrollDirection = direction;
  view->scrollReturn = (u8)returnSeq;
  if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, BUDGET_LONG);
  if (ClActor *arrow = direction == BEACON_VIEW_UP ? view->upArrow : view->downArrow)
    BeaconView_SetActorAnim(arrow, direction == BEACON_VIEW_UP ? UP_PRESSED_SEQ : DOWN_PRESSED_SEQ);
  BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_DISABLED);
  BeaconView_ScrollLine(view, direction, FIRST_FRAMES);
  BeaconView_UpdateBar(view);
}

u32 BeaconView_SeqScroll(BeaconView *view) {
  if (!view->stopRequested) {
    u32 x, y;
    // No touch, or a touch off the arrows, gives a value other than the direction and so asks for
    // a stop. The request stays set even if the finger returns.
    const s32 arrow = QJL_HIDGetTouchHeldPoint(&x, &y) ? BeaconView_HitTestArrow(view, x, y) : -1;
    if (arrow != (s32)view->scrollDirection) view->stopRequested = 1;
  }
  if (!view->stopRequested) {
    if (view->pendingTasks == 0) {
      BeaconView_ScrollLine(view, view->scrollDirection, NEXT_FRAMES);
      BeaconView_UpdateBar(view);
    }
    return BEACON_SEQ_SCROLL;
  }
  // A line still moving is allowed to arrive before the state is put back and the earlier sequence
  // resumes.
  if (view->pendingTasks > 0) return BEACON_SEQ_SCROLL;
  view->scrolling = 0;
  view->stopRequested = 0;
  if (view->scrollReturn == BEACON_SEQ_MAIN) BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_NORMAL);
  BeaconView_UpdateArrows(view);
  if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, BUDGET_SHORT);
  return view->scrollReturn;
}

// Chooses the panels now and leaves the refilling to JumpTask. If no task can be added, top stays
// as it was, so BeaconView_SeqBar finds the target still unmet and tries again on its next call.
void BeaconView_StartJump(BeaconView *view, u32 newTop) {
  QJL_TCBEx *t = BeaconView_AddTask(view, JumpTask, sizeof(JumpWork));
  if (!t) return;
  JumpWork *w = (JumpWork *)QJL_TCBExGetData(t);
  std::memset(w, 0, sizeof *w);
  w->view = view;
  w->top = newTop;
  w->count = BeaconView_VisibleLines(view);
  // The visible panels in line order; a missing line takes a free panel.
  for (u32 j = 0; j < w->count; j++) {
    for (BeaconViewPanel &p : view->panels)
      if (Used(p) && p.slot == j + 1) w->panels[j] = &p;
  }
  for (u32 j = 0; j < w->count; j++) {
    if (w->panels[j]) continue;
    for (BeaconViewPanel &p : view->panels) {
      bool taken = false;
      // A free panel chosen for an earlier line still counts as unused until JumpTask assigns it,
      // so the list must be searched too or two lines would share one panel.
      for (u32 k = 0; k < w->count; k++) taken |= w->panels[k] == &p;
      if (!taken && !Used(p)) {
        w->panels[j] = &p;
        break;
      }
    }
  }
  view->top = (u8)newTop;
  if (view->status) BeaconStatus_SetLogTop(view->status, view->top);
  if (view->printQueue) BeaconView_SetPrintTimeLimit(view->printQueue, BUDGET_LONG);
  BeaconView_UpdateArrows(view);
  BeaconView_PlaySE(SE_SCROLL);
  view->pendingTasks++;
}

u32 BeaconView_SeqBar(BeaconView *view) {
  if (view->dragging) {
    u32 x, y;
    // Only lifting the pen ends the drag. A point outside the bar's column is ignored and the last
    // target stands.
    if (!QJL_HIDIsTouchHeld())
      view->dragging = 0;
    else if (QJL_HIDGetTouchHeldPoint(&x, &y) && x >= BEACON_VIEW_BAR_X && x <= BEACON_VIEW_BAR_RIGHT)
      BeaconView_DragBar(view, y);
  }
  // One jump at a time. If the target passes 7 and reaches 9 while a jump to 4 is running, the
  // next jump goes straight to 9.
  if (view->pendingTasks != 0) return BEACON_SEQ_BAR;
  if (view->barTarget != view->top) {
    BeaconView_StartJump(view, view->barTarget);
    return BEACON_SEQ_BAR;
  }
  if (view->dragging) return BEACON_SEQ_BAR;
  if (view->dragReturn == SEQ_AFTER_THANKS)
    BeaconView_SetButtonAnim(view, BEACON_BUTTON_THANKS, BEACON_LOOK_NORMAL);
  else
    BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_NORMAL);
  return view->dragReturn;
}

// The line is counted from 0 at the top of the screen. The palette is saved before it is
// lightened, since FlashTask restores from that copy.
void BeaconView_FlashSelected(BeaconView *view, u32 line) {
  BeaconViewPanel *p = view->log ? BeaconView_FindPanel(view, GameBeaconInfoTable_RingIndex(view->log, (s32)(view->top + line)))
                                 : nullptr;
  if (!p) return;
  QJL_TCBEx *t = BeaconView_AddTask(view, FlashTask, sizeof(FlashWork));
  if (!t) return;
  FlashWork *w = (FlashWork *)QJL_TCBExGetData(t);
  w->view = view;
  w->panel = p;
  w->frame = 0;
  std::memcpy(w->saved, p->palette, sizeof w->saved);
  Lighten(p, w->saved);
  BeaconViewPanel_TransferPalette(view, p);
  BeaconView_PlaySE(SE_FLASH);
  view->pendingTasks++;
}

// ---------------------------------------------------------------- buttons and the bar

s32 BeaconView_HitTestButton(const BeaconView *view, u32 x, u32 y) {
  for (u32 b = 0; b < BEACON_VIEW_BUTTONS; b++) {
    // The first rectangle that holds the point decides. If that button can't be used the answer is
    // -1, without trying the rest.
    if (!Inside(sButtonRects[b], x, y)) continue;
    if (view->buttonLooks[b] == BEACON_LOOK_DISABLED) return -1;
    if (b == BEACON_BUTTON_PASS_POWER && view->firstPassPower == BEACON_PASS_POWER_NONE) return -1;
    if (b == BEACON_BUTTON_THANKS && view->count == 0) return -1;
    return (s32)b;
  }
  return -1;
}

s32 BeaconView_HitTestBar(BeaconView *view, u32 x, u32 y) {
  if (view->count <= BEACON_VIEW_LINES) return -1;
  if (x < BEACON_VIEW_BAR_X || x > BEACON_VIEW_BAR_RIGHT || y < BEACON_VIEW_BAR_TOP || y > BEACON_VIEW_TRACK_BOTTOM)
    return -1;
  // Starts the target at the present top, so a touch that doesn't move the bar leaves the two
  // equal and causes no jump.
  view->barTarget = view->top;
  view->dragging = 1;
  if (BeaconView_DragBar(view, y)) BeaconView_StartJump(view, view->barTarget);
  BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_DISABLED);
  return 0;
}

u32 BeaconView_LookRow(u32 look) { return sLookRows[look & (BEACON_VIEW_LOOKS - 1)] & 15; }

void BeaconView_UpdateThanksButton(BeaconView *view) {
  // An empty log shows the off look, in step with BeaconView_HitTestButton, which refuses the
  // button when count is 0.
  if (ClActor *b = view->buttons[BEACON_BUTTON_THANKS]) BeaconView_SetActorAnim(b, view->count ? THANKS_SEQ : THANKS_OFF_SEQ);
}

} // namespace QZ_NS
