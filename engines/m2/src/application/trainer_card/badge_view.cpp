// The badge case: touching an obtained badge slides in its date under its
// model, touching a leader's place slides in the leader's two pages of
// words; A goes back to the card, B closes, X returns to the field.
#include "m2/badge_view.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "rtc/rtc.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_sys.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/time_sig_save.h"
#include "m2/trainer_card.h"
#include "m2/trainer_card_sys.h"
#include "m2/voskgra.h"
#include "m2/wipe.h"
#include "m2/wm_icon.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Runs the badge case as a process with its own heap: set-up, one sequence step per call, and
// release. The main step reads touch and keys, which open or close a sliding panel; the work
// record's move value tracks the slide, while touch tells which kind of panel is open. Text is
// queued when a panel has arrived or its content changes, and the window is flushed once the print
// queue has finished with it. Scroll positions are sent from a vertical blank task. Leaving goes
// through the button's animation and a fade before the answer is written for the caller, and
// release stores the aged polish with the current time.
struct BadgeViewActorDef {
  s32 x, y, animation, palette, chars, cells, priority, screen;
};
// Values run from start to end over the given frames. The state is used only from the panel's own
// table, where it becomes the work record's move value; the leader and model tables supply just
// the other three.
struct BadgeViewMove {
  s16 start, end, state, frames;
};
// Entry i describes the layer whose number is in sBadgeViewBGs[i], so the two tables must keep the
// same order.
struct BadgeViewLayer {
  u32 mode;
  QJL_BGSysHeader header;
};
struct BadgeViewScene {
  u32 arc;
  u16 model, actor;
};
struct BadgeViewCamera {
  s32 position[3];
  s32 up[3];
};

QZ_MACHDATA static BadgeViewActorDef sBadgeViewActorDefs[BADGEVIEW_ACTORS] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewActorDefs", sBadgeViewActorDefs, "s32")
QZ_MACHDATA static u8 sBadgeViewRects[21 * 4] = {};
// The index of the rectangle hit serves as the input code: 0 to 7 are badges, 8 to 15 are leader
// places, and higher ones are compared with the button codes.
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewRects", sBadgeViewRects, "u8")
QZ_MACHDATA static BadgeViewMove sBadgeViewMoves[4] = {};
// Entries 0 and 1 bring the panel in for a badge and for a leader; 2 and 3 take it out again in
// the same order.
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewMoves", sBadgeViewMoves, "s16")
QZ_MACHDATA static BadgeViewMove sBadgeViewLeaderMoves[2] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewLeaderMoves", sBadgeViewLeaderMoves, "s16")
QZ_MACHDATA static BadgeViewMove sBadgeViewModelMoves[2] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewModelMoves", sBadgeViewModelMoves, "s16")
QZ_MACHDATA static s16 sBadgeViewMessageFrames[2] = {};
// How many frames each of the leader's two pages stays up before it turns by itself, indexed by
// page.
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewMessageFrames", sBadgeViewMessageFrames, "s16")
QZ_MACHDATA static u32 sBadgeViewLeaderMessages[BADGEVIEW_BADGES] = {};
// Each entry is the first of three consecutive messages: the heading, then page 0, then page 1.
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewLeaderMessages", sBadgeViewLeaderMessages, "u32")
QZ_MACHDATA static u16 sBadgeViewBadgeSEs[BADGEVIEW_BADGES] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewBadgeSEs", sBadgeViewBadgeSEs, "u16")
QZ_MACHDATA static u16 sBadgeViewLeaderClasses[BADGEVIEW_BADGES] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewLeaderClasses", sBadgeViewLeaderClasses, "u16")
QZ_MACHDATA static u32 sBadgeViewButtonActors[4] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewButtonActors", sBadgeViewButtonActors, "u32")
QZ_MACHDATA static u8 sBadgeViewMessageRect[8] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewMessageRect", sBadgeViewMessageRect, "u8")
QZ_MACHDATA static u8 sBadgeViewLeaderArea[8] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewLeaderArea", sBadgeViewLeaderArea, "u8")
QZ_MACHDATA static u8 sBadgeViewBadgeArea[8] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewBadgeArea", sBadgeViewBadgeArea, "u8")
QZ_MACHDATA static u8 sBadgeViewWinDef[6] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewWinDef", sBadgeViewWinDef, "u8")
QZ_MACHDATA static u32 sBadgeViewBGs[7] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewBGs", sBadgeViewBGs, "u32")
QZ_MACHDATA static BadgeViewLayer sBadgeViewLayers[7] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewLayers", sBadgeViewLayers,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysVRAMBanks sBadgeViewVRAM = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewVRAM", sBadgeViewVRAM, "s32")
QZ_MACHDATA static u8 sBadgeViewLightList[G3D_LIGHT_ROW * 4] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewLightList", sBadgeViewLightList, "u8")
QZ_MACHDATA static BadgeViewCamera sBadgeViewCamera = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewCamera", sBadgeViewCamera, "s32")
QZ_MACHDATA static BadgeViewScene sBadgeViewScenes[BADGEVIEW_BADGES] = {};
QZ_ASSET(QZ_GAME_CODE, "badge_view_sBadgeViewScenes", sBadgeViewScenes, "u32,u16*2")

namespace {

enum : u32 {
  ARC = 39,
  FONT_ARC = 23,
  MSG_BANK = 379,
  SHORTCUT = 26,
  PANEL_A = 3,
  PANEL_B = 0,
  SE_A = 2143,
  SE_PAGE = 2144,
  SE_SHORTCUT = 2145,
  SE_B = 2146,
  SE_X = 2147,
  SE_PANEL_IN = 2154,
  SE_PANEL_OUT = 2155,
  SE_LEADER = 2164,
  // Actor numbers are laid out in blocks: buttons below 4, eight badges from 4, three sparkles for
  // each badge from 12 to 35, then the leaders from 36. The definition table must follow the same
  // order.
  ACTOR_SHORTCUT = 3,
  ACTOR_BADGE = 4,
  ACTOR_SPARKLE = 12,
  ACTOR_LEADER = 36,
  MOVE_RUNNING = 1,
  MOVE_FINISHED = 2,
  TEXT_COLOUR = 0x3C40,
};

const ClActSysSetup kClActSetup = {0, 0, 0, 128, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};

// Type 1 is used on entry and type 0 on leaving; the sequence then polls QJL_WipeIsFinished.
void Wipe(BadgeViewWork *w, u32 type) { QJL_WipeSet(0, type, type, 0, 6, 1, BADGEVIEW_HEAP); }

u32 SubLayer(u32 i) { return i < 7 ? sBadgeViewBGs[i] : BG_NONE; }

// The animation is restarted explicitly so that pressing the same button again replays it from its
// beginning. A missing actor is skipped.
void SetActor(BadgeViewWork *w, u32 i, u32 anim, BOOL shown) {
  ClActor *a = i < BADGEVIEW_ACTORS ? w->actors[i] : nullptr;
  if (!a) return;
  ClActor_SetSequence(a, (u16)anim);
  ClActor_RestartAnim(a);
  ClActor_SetVisible(a, shown);
}
void ShowActor(BadgeViewWork *w, u32 i, BOOL shown) {
  if (i < BADGEVIEW_ACTORS && w->actors[i]) ClActor_SetVisible(w->actors[i], shown);
}
// Turns a logical button (0 A, 1 B, 2 X, 3 the shortcut) into its actor number, falling back to
// the button number itself if the table entry is out of range.
u32 Button(u32 b) { return b < 4 && sBadgeViewButtonActors[b] < BADGEVIEW_ACTORS ? sBadgeViewButtonActors[b] : b; }
// A missing actor counts as idle, so BadgeView_SeqButton can't wait forever for an animation that
// doesn't exist.
BOOL ButtonBusy(BadgeViewWork *w, u32 i) { return i < BADGEVIEW_ACTORS && w->actors[i] && ClActor_IsAnimActive(w->actors[i]); }

void PanelLayers(BadgeViewWork *w, BOOL on) {
  for (u32 l : {7u, 4u})
    if (QJL_BGSysIsScrHeapExists(l)) QJL_BGSysSetBGEnabled(l, on);
}

// Passing -1 hides every leader, since no index equals it.
void ShowLeaders(BadgeViewWork *w, s32 only) {
  for (u32 i = 0; i < BADGEVIEW_BADGES; i++) ShowActor(w, ACTOR_LEADER + i, (s32)i == only);
}

// Hidden leaders are moved as well, so whichever one is shown next already stands in the right
// place.
void SetLeadersX(BadgeViewWork *w, s32 x) {
  for (u32 i = 0; i < BADGEVIEW_BADGES; i++)
    if (ClActor *a = w->actors[ACTOR_LEADER + i]) ClActor_SetPosAxis(a, 0, (s16)x);
}

// Mixes two 15-bit colours channel by channel, with f running from 0 (only a) to 4096 (only b).
// For channels 10 and 20 and f = 2048, the step is 10 * 2048 >> 12 = 5, giving 15.
u16 Blend(u16 a, u16 b, s32 f) {
  u16 out = 0;
  for (u32 shift : {0u, 5u, 10u}) {
    const s32 ca = a >> shift & 31, cb = b >> shift & 31;
    out |= (u16)(((ca + (((cb - ca) * f) >> 12)) & 31) << shift);
  }
  return out;
}

// Rewrites background palette row 13, the row LoadGraphics assigns to layer 7. The colours are
// handed to a transfer task, and both callers pass memory inside the work record, which stays
// valid after the call.
void PanelPaletteSend(BadgeViewWork *w, const u16 *colours) {
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_SUB, 13 * 32, colours, 32);
}

// Phase 0x8000 is half a turn, where the cosine is -1 and the blend factor 0. The pulse therefore
// starts from the first palette, which is also the one sent here.
void PanelPaletteRestart(BadgeViewWork *w) {
  w->panelPhase = 0x8000;
  PanelPaletteSend(w, w->panelColours);
}

// Colours 0 to 15 and 16 to 31 are the two ends of the pulse, and 32 to 47 receive the mix. The
// phase advances 1024 of 65536 per call, so a full cycle takes 64 calls.
void PanelPalette(BadgeViewWork *w) {
  if (!(w->flags & BADGEVIEW_FLAG_PALETTE)) return;
  w->panelPhase = (w->panelPhase + 1024) & 0xFFFF;
  // Shifts the cosine from -4096..4096 to 0..4096; a cosine of 0 gives 2048, an even mix.
  const s32 f = (FX_CosIdx(w->panelPhase) + 4096) / 2;
  for (u32 i = 0; i < 16; i++) w->panelColours[32 + i] = Blend(w->panelColours[i], w->panelColours[16 + i], f);
  PanelPaletteSend(w, w->panelColours + 32);
}

void ClearWindow(BadgeViewWork *w) {
  if (w->window) QJL_BitmapFill(BmpWin_GetBitmap(w->window), 0);
}

void Print(BadgeViewWork *w, s32 y, const QJL_StrBuf *s) {
  if (w->window && s) PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->window), 0, y, s, w->font, TEXT_COLOUR);
}

// With format set, the words stored in the word set are first expanded into the shared buffer. A
// message that can't be loaded prints nothing.
void PrintMessage(BadgeViewWork *w, u32 n, s32 y, BOOL format) {
  if (!w->msg) return;
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(w->msg, n);
  if (!s) return;
  if (format) {
    QJL_WordSetFormatStrbuf(w->words, w->buffer, s);
    Print(w, y, w->buffer);
  } else {
    Print(w, y, s);
  }
  QJL_StrBufFree(s);
}

// The current kind's text at the current page, printed and flushed.
void DrawMessage(BadgeViewWork *w) {
  ClearWindow(w);
  const u32 b = (u32)w->badge;
  if (w->kind == 0) {
    // The date is packed with the year since 2000 in the low byte, then month, then day: 0x1F0C0B
    // gives 2011, 12 and 31. Without the save block it is 0.
    const u32 date = w->sig ? TimeSigSave_GetBadgeDate(w->sig, b) : 0;
    WordSetNumber(w->words, 0, 2000 + (s32)(date & 0xFF), 4, NUMBER_LEFT, FALSE);
    WordSetNumber(w->words, 1, (s32)(date >> 8 & 0xFF), 2, NUMBER_LEFT, FALSE);
    WordSetNumber(w->words, 2, (s32)(date >> 16 & 0xFF), 2, NUMBER_LEFT, FALSE);
    // Each badge owns three messages from 89 on, so badge 2 uses 95, 96 and 97. Only the first
    // contains the date and needs formatting.
    PrintMessage(w, 89 + 3 * b, 0, TRUE);
    PrintMessage(w, 90 + 3 * b, 40, FALSE);
    PrintMessage(w, 91 + 3 * b, 80, FALSE);
  } else {
    PrintMessage(w, sBadgeViewLeaderMessages[b], 0, FALSE);
    // The heading stays the same on both pages; page 0 shows the base message plus 1 and page 1
    // the base plus 2.
    PrintMessage(w, sBadgeViewLeaderMessages[b] + (u32)w->page + 1, 40, FALSE);
  }
  // The print is only queued here, so BadgeView_Main does the flush once the bitmap is no longer
  // pending.
  w->windowPending = TRUE;
}

// The position is remembered because the vertical blank task sends it again while the panel is
// moving.
void SetPanelY(BadgeViewWork *w, s32 y) {
  w->panelY = (s16)y;
  for (u32 l : {7u, 4u}) QJL_BGSysMoveBGReq(l, 3, y);
}

// ---------------------------------------------------------------- the panels

void Shortcut(BadgeViewWork *w) {
  GameData *gd = w->param->gameData;
  GameData_SetKeyItemRegistration(gd, SHORTCUT, !GameData_IsShortcutRegistered(gd, SHORTCUT));
  SetActor(w, Button(3), 6 + (GameData_IsShortcutRegistered(gd, SHORTCUT) ? 1 : 0), TRUE);
  QJL_SndSEPlay(SE_SHORTCUT);
}

// Works only while a leader's panel is at rest. For a badge not yet obtained there is no paging,
// and a touch closes the panel. Otherwise the pages alternate by timer, a touch on page 0 turns to
// page 1, and a touch on page 1 closes.
void UpdateLeaderPanel(BadgeViewWork *w) {
  if (w->touch != (s32)BADGEVIEW_TOUCH_LEADER || w->move != 10000) return;
  const bool pressed = QJL_HIDGetTouchPressedRect(sBadgeViewLeaderArea) == 0;
  if (!w->obtained[w->badge]) {
    if (pressed) BadgeView_StartMove(w, 3), w->touch = BADGEVIEW_TOUCH_NONE;
    return;
  }
  if (w->timers[0] > 0) w->timers[0]--;
  // When the timer turns the page, the function returns before looking at the touch, so one call
  // can't both turn the page and close the panel.
  if (w->timers[0] == 0) {
    w->page ^= 1;
    w->timers[0] = sBadgeViewMessageFrames[w->page];
    DrawMessage(w);
    return;
  }
  if (!pressed) return;
  if (w->page == 0) {
    w->page = 1;
    w->timers[0] = sBadgeViewMessageFrames[1];
    DrawMessage(w);
    QJL_SndSEPlay(SE_PAGE);
  } else {
    BadgeView_StartMove(w, 3);
    w->touch = BADGEVIEW_TOUCH_NONE;
  }
}

// The date has a single page, so a touch on its area closes it straight away.
void UpdateBadgePanel(BadgeViewWork *w) {
  if (w->touch != (s32)BADGEVIEW_TOUCH_BADGE || w->move != 10000) return;
  if (QJL_HIDGetTouchPressedRect(sBadgeViewBadgeArea) == 0) BadgeView_StartMove(w, 2), w->touch = BADGEVIEW_TOUCH_NONE;
}

// Steps the slide: 100, 110 and 120 bring the panel in, and 200, 210 and 220 take it out. Both end
// in 10000, the resting value; 0 means no slide has begun yet. The first state of each set does
// its work once, the second repeats until the mover finishes, and the third settles the result.
void UpdateMove(BadgeViewWork *w) {
  switch (w->move) {
  case 100:
    w->move = 110;
    w->flags |= BADGEVIEW_FLAG_MOVING;
    // The shortcut button is hidden while a panel is up, so its key is blocked along with it.
    w->flags |= BADGEVIEW_FLAG_NO_Y;
    ShowActor(w, Button(3), FALSE);
    PanelPaletteRestart(w);
    QJL_SndSEPlay(SE_PANEL_IN);
    break;
  case 110:
  case 210:
    SetPanelY(w, BadgeViewMover_Update(&w->movers[0]));
    // Only the panel's own mover ends this state; the leader and model movers are stepped beside
    // it but not waited for.
    if (w->movers[0].flags & MOVE_FINISHED) w->move = w->move == 110 ? 120 : 220;
    SetLeadersX(w, BadgeViewMover_Update(&w->movers[1]));
    // Mover units are sixteenths of a 3D unit: 16 * 256 = 4096, which is 1.0 in fixed point.
    w->translation[0] = BadgeViewMover_Update(&w->movers[2]) * 256;
    break;
  case 120:
    w->page = 0;
    DrawMessage(w);
    // The panel pulses except for a leader whose badge has not been obtained.
    if (!(w->kind == 1 && !w->obtained[w->badge])) w->flags |= BADGEVIEW_FLAG_PALETTE;
    // Tells the vertical blank task to send the position once more and then stop.
    w->flags |= BADGEVIEW_FLAG_MOVED;
    w->move = 10000;
    break;
  case 200:
    w->move = 210;
    w->flags |= BADGEVIEW_FLAG_MOVING;
    QJL_SndSEPlay(SE_PANEL_OUT);
    break;
  case 220:
    // Text, layers, leaders and model are removed only now, after the slide, so they stay visible
    // on the way out.
    ClearWindow(w);
    w->windowPending = TRUE;
    PanelLayers(w, FALSE);
    ShowLeaders(w, -1);
    w->flags &= ~(u32)(BADGEVIEW_FLAG_MODEL | BADGEVIEW_FLAG_NO_Y | BADGEVIEW_FLAG_PALETTE);
    ShowActor(w, Button(3), TRUE);
    w->flags |= BADGEVIEW_FLAG_MOVED;
    w->move = 10000;
    break;
  default: break;
  }
}

// The bits passed in are the NO_ flags that block a button, so TRUE means the button may be used.
BOOL Active(BadgeViewWork *w, u32 bit) { return !(w->flags & bit); }

// With no panel open this starts the slide, and UpdateMove draws the text on arrival. With another
// badge's date already up, the leader and text are swapped in place and the badge's own sound is
// played. Input admits only obtained badges here.
void OpenBadge(BadgeViewWork *w, u32 badge) {
  const s32 from = w->touch;
  w->badge = (s32)badge;
  w->kind = 0;
  if (from == (s32)BADGEVIEW_TOUCH_NONE) {
    BadgeView_StartMove(w, 0);
    ShowLeaders(w, (s32)badge);
    w->flags |= BADGEVIEW_FLAG_MODEL;
    PanelLayers(w, TRUE);
  } else {
    ShowLeaders(w, (s32)badge);
    DrawMessage(w);
    QJL_SndSEPlay(sBadgeViewBadgeSEs[badge]);
  }
  w->touch = BADGEVIEW_TOUCH_BADGE;
}

// Opens or switches the leader panel. Leader and model are shown only for an obtained badge, but
// the words appear either way. Text is drawn here only when switching from another leader; on
// first opening UpdateMove draws it after the slide.
void OpenLeader(BadgeViewWork *w, u32 badge) {
  const s32 from = w->touch;
  w->badge = (s32)badge;
  if (w->obtained[badge]) {
    ShowLeaders(w, (s32)badge);
    w->flags |= BADGEVIEW_FLAG_MODEL;
    // The pulse restarts only if it was stopped, so switching between two obtained badges doesn't
    // make the colours jump.
    if (!(w->flags & BADGEVIEW_FLAG_PALETTE)) PanelPaletteRestart(w), w->flags |= BADGEVIEW_FLAG_PALETTE;
  } else {
    ShowLeaders(w, -1);
    w->flags &= ~(u32)(BADGEVIEW_FLAG_MODEL | BADGEVIEW_FLAG_PALETTE);
    // Puts the unmixed colours back, since the pulse may have stopped halfway through a blend.
    PanelPaletteRestart(w);
  }
  if (from == (s32)BADGEVIEW_TOUCH_NONE) BadgeView_StartMove(w, 1);
  PanelLayers(w, TRUE);
  w->kind = 1;
  w->page = 0;
  if (from == (s32)BADGEVIEW_TOUCH_LEADER) {
    DrawMessage(w);
    QJL_SndSEPlay(SE_LEADER);
  }
  w->timers[0] = sBadgeViewMessageFrames[0];
  w->touch = BADGEVIEW_TOUCH_LEADER;
}

// Panels, slide and pulse are stepped before new input is read. A touch that closes a panel also
// starts a slide, so the check on move keeps the same touch from being read again as a badge or
// button.
void Input(BadgeViewWork *w) {
  UpdateLeaderPanel(w);
  UpdateBadgePanel(w);
  UpdateMove(w);
  PanelPalette(w);
  if (w->move != 10000 && w->move != 0) return;
  s32 code = QJL_HIDGetTouchPressedRect(sBadgeViewRects);
  w->fromTouch = code >= 0;
  const u32 keys = GCTX_HIDGetPressedKeys();
  // Keys override a touch made in the same frame and are tried in the order B, X, Y, A. The
  // rectangle lookup gives a negative value for no hit, which remains if no key applies.
  if ((keys & KEY_B) && Active(w, BADGEVIEW_FLAG_NO_B)) QJL_SndSEPlay(SE_B), code = BADGEVIEW_CODE_B, w->fromTouch = FALSE;
  else if ((keys & KEY_X) && Active(w, BADGEVIEW_FLAG_NO_X)) QJL_SndSEPlay(SE_X), code = BADGEVIEW_CODE_X, w->fromTouch = FALSE;
  else if ((keys & KEY_Y) && Active(w, BADGEVIEW_FLAG_NO_Y)) code = BADGEVIEW_CODE_Y, w->fromTouch = FALSE;
  else if ((keys & KEY_A) && Active(w, BADGEVIEW_FLAG_NO_A)) code = BADGEVIEW_CODE_A, w->fromTouch = FALSE;
  if (code < 0) return;
  // BadgeView_SeqMain has already found the queue empty, but a page turn or the end of a slide can
  // have queued text earlier in this very call.
  const BOOL printIdle = PrintQueue_IsEmpty(w->queue);
  if (code < 8) {
    // A date can't be opened over a leader's panel, nor a leader's over a date; the open one has
    // to be closed first.
    if (printIdle && w->obtained[code] && w->touch != (s32)BADGEVIEW_TOUCH_LEADER) OpenBadge(w, (u32)code);
  } else if (code < 16) {
    if (printIdle && w->touch != (s32)BADGEVIEW_TOUCH_BADGE) OpenLeader(w, (u32)code - 8);
  } else if (code == (s32)BADGEVIEW_CODE_A) {
    if (!Active(w, BADGEVIEW_FLAG_NO_A)) return;
    QJL_SndSEPlay(SE_A);
    SetActor(w, Button(0), 12, TRUE);
    w->code = code, w->seq = BADGEVIEW_SEQ_BUTTON;
  } else if (code == (s32)BADGEVIEW_CODE_Y) {
    if (Active(w, BADGEVIEW_FLAG_NO_Y)) Shortcut(w);
  } else if (code == (s32)BADGEVIEW_CODE_X) {
    if (!Active(w, BADGEVIEW_FLAG_NO_X)) return;
    QJL_SndSEPlay(SE_X);
    SetActor(w, Button(2), 8, TRUE);
    w->code = code, w->seq = BADGEVIEW_SEQ_BUTTON;
  } else if (code == (s32)BADGEVIEW_CODE_B) {
    // With a panel open B only closes that panel; the screen itself is left when none is open.
    if (w->touch != (s32)BADGEVIEW_TOUCH_NONE) {
      if (!Active(w, BADGEVIEW_FLAG_NO_B)) return;
      SetActor(w, Button(1), 9, TRUE);
      BadgeView_StartMove(w, w->touch == (s32)BADGEVIEW_TOUCH_BADGE ? 2 : 3);
      w->touch = BADGEVIEW_TOUCH_NONE;
    } else {
      // For the key this sound was already played where the keys are checked, so here it is played
      // for touch alone.
      if (w->fromTouch) QJL_SndSEPlay(SE_B);
      SetActor(w, Button(1), 9, TRUE);
      w->code = code, w->seq = BADGEVIEW_SEQ_BUTTON;
      GCTX_HIDSetUsingTouch(w->fromTouch);
    }
  }
}

// ---------------------------------------------------------------- set-up

void VBlank(QJL_TCB *, void *work) {
  BadgeViewWork *w = (BadgeViewWork *)work;
  const s32 v = -(w->frame / 2);
  QJL_BGSysMoveBGReq(3, 0, v);
  QJL_BGSysMoveBGReq(3, 3, v);
  if (w->flags & BADGEVIEW_FLAG_MOVING) {
    SetPanelY(w, w->panelY);
    // MOVING is dropped only after SetPanelY has sent the final position, so the panel doesn't
    // stop one step short.
    if (w->flags & BADGEVIEW_FLAG_MOVED) w->flags &= ~(u32)(BADGEVIEW_FLAG_MOVING | BADGEVIEW_FLAG_MOVED);
  }
  ClActSys_VBlank();
  QJL_BGSysUpdate();
}

// Guards the loads against a missing archive or a file number beyond its end; such graphics are
// simply skipped.
bool Has(QJL_ArcTool *arc, u32 file) { return arc && file < QJL_ArcToolGetDataMax(arc); }

// first, count and at are counted in palette rows of 32 bytes. Reading 2 rows from row 0 to row 13
// copies 64 bytes to offset 416.
void LoadPalette(QJL_ArcTool *arc, u32 file, u32 type, u32 first, u32 count, u32 at, HeapID heap) {
  if (Has(arc, file)) QJL_G2DIOLoadArcVCLR(arc, file, type, first * 32, at * 32, count * 32, heap);
}

// A palette file's first 16 x n colours into a buffer.
void KeepPalette(QJL_ArcTool *arc, u32 file, u16 *out, u32 bytes) {
  if (!Has(arc, file)) return;
  G2dPaletteData *pal = nullptr;
  if (void *f = QJL_G2DIOReadVCLRArc(arc, file, &pal, BADGEVIEW_HEAP)) {
    // Copies no more than the smaller of file and buffer; the rest of the buffer keeps the zeros
    // from BadgeView_Init. The copy has to come before the loaded file is freed.
    if (pal && pal->pRawData) std::memcpy(out, pal->pRawData, pal->szByte < bytes ? pal->szByte : bytes);
    QJL_HeapFree(f);
  }
}

void LoadGraphics(BadgeViewWork *w) {
  QJL_ArcTool *arc = w->arc;
  const HeapID h = BADGEVIEW_HEAP;
  // A layer that was not created is passed over, and a missing character or screen file doesn't
  // prevent the other from loading.
  auto layer = [&](u32 chars, u32 screen, u32 l) {
    if (!QJL_BGSysIsScrHeapExists(l)) return;
    if (Has(arc, chars)) QJL_BGSysLoadArcVCGRStatic(arc, chars, l, 0, 0, FALSE, h);
    if (Has(arc, screen)) QJL_G2DIOLoadVSCRSync(arc, screen, l, 0, 0, 0, FALSE, h);
  };
  layer(29, 40, 3);
  if (Has(arc, 3)) QJL_G2DIOLoadArcVCLRDefault(arc, 3, G2DIO_PLTT_MAIN_BG, 0, 0, h);
  layer(30, 41, 2);
  layer(28, 38, 6);
  LoadPalette(arc, 0, G2DIO_PLTT_SUB_BG, 8, 1, 8, h);
  // Rows 0 to 7, one per badge, start with this file's colours. BadgeView_Init later overwrites
  // row i with the colours kept in badgeColours if badge i is obtained.
  LoadPalette(arc, 1, G2DIO_PLTT_SUB_BG, 0, 8, 0, h);
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), h)) {
    if (QJL_BGSysIsScrHeapExists(5)) {
      QJL_BGSysLoadArcVCGRStatic(ui, AppMenuCommon_GetBarBgCharFile(), 5, 0, 0, FALSE, h);
      AppMenuCommon_LoadBarScreen(ui, 5, h, 0, 12);
      QJL_G2DIOLoadArcVCLRDefault(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_SUB_BG, 12 * 32, 32, h);
    }
    QJL_ArcToolFree(ui);
  }
  if (QJL_ArcTool *font = QJL_ArcSysCreateFileHandle(FONT_ARC, h)) {
    QJL_G2DIOLoadArcVCLRDefault(font, 5, G2DIO_PLTT_MAIN_BG, 15 * 32, 32, h);
    QJL_G2DIOLoadArcVCLRDefault(font, 5, G2DIO_PLTT_SUB_BG, 15 * 32, 32, h);
    QJL_ArcToolFree(font);
  }
  layer(32, 42, 7);
  LoadPalette(arc, 7, G2DIO_PLTT_SUB_BG, 0, 2, 13, h);
  // Moves the top 12 rows of the layer to palette row 13, the one the pulse rewrites.
  if (QJL_BGSysIsScrHeapExists(7)) QJL_BGSysSetScrPaletteNo(7, 0, 0, 32, 12, 13);
  KeepPalette(arc, 0, w->badgeColours, sizeof w->badgeColours);
  // 64 bytes are two rows of 16 colours, the two ends that PanelPalette blends between.
  KeepPalette(arc, 7, w->panelColours, 64);
}

// Loads each resource set as a palette, characters and cell animations in that order, then builds
// the actors from the definition table. An actor lacking any of the three is left null, which the
// helpers accept.
void CreateActors(BadgeViewWork *w) {
  const HeapID h = BADGEVIEW_HEAP;
  ClActSys_Create(&kClActSetup, &sBadgeViewVRAM, h);
  w->unit = ClActUnit_Create(BADGEVIEW_ACTORS, 0, h);
  ClActUnit_UseSystemRenderer(w->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // -1 marks a resource that was not loaded, since 0 counts as a valid handle; FreeActors relies
  // on this.
  for (auto &r : w->res)
    for (s32 &v : r) v = -1;
  for (auto &r : w->leaderRes)
    for (s32 &v : r) v = -1;
  if (w->arc) {
    w->res[0][0] = ClActSys_LoadPltt(w->arc, 4, CLACT_VRAM_SUB, 0, h);
    w->res[0][1] = ClActSys_LoadChars(w->arc, 31, FALSE, CLACT_VRAM_SUB, h);
    w->res[0][2] = ClActSys_LoadCellAnims(w->arc, 52, 54, h);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), h)) {
    w->res[1][0] = ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_SUB, 11 * 32, 0, 3, h);
    w->res[1][1] = ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_SUB, h);
    w->res[1][2] = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(0), AppMenuCommon_GetTouchBarAnimFile(0), h);
    QJL_ArcToolFree(ui);
  }
  if (QJL_ArcTool *tr = MakeTrGraArcHandle(h)) {
    for (u32 i = 0; i < BADGEVIEW_BADGES; i++) {
      // Each leader gets a palette row of their own on the main engine: leader 3's begins at byte
      // 96.
      w->leaderRes[i][0] = TrGra_LoadClActPalette(tr, sBadgeViewLeaderClasses[i], CLACT_VRAM_MAIN, i * 32, h);
      w->leaderRes[i][1] = TrGra_LoadClActChars(tr, sBadgeViewLeaderClasses[i], CLACT_VRAM_MAIN, h);
      w->leaderRes[i][2] = TrGra_LoadClActCellAnims(0, h);
    }
    QJL_ArcToolFree(tr);
  }
  for (u32 i = 0; i < BADGEVIEW_ACTORS; i++) {
    const BadgeViewActorDef &d = sBadgeViewActorDefs[i];
    s32 p, c, e;
    // Leaders take resources by their own index, while other actors choose a set through the
    // table. A set number outside 0 to 2, including a negative one, falls back to set 0.
    if (i >= ACTOR_LEADER) {
      p = w->leaderRes[i - ACTOR_LEADER][0], c = w->leaderRes[i - ACTOR_LEADER][1], e = w->leaderRes[i - ACTOR_LEADER][2];
    } else {
      const u32 pi = (u32)d.palette < 3 ? (u32)d.palette : 0, ci = (u32)d.chars < 3 ? (u32)d.chars : 0,
                ei = (u32)d.cells < 3 ? (u32)d.cells : 0;
      p = w->res[pi][0], c = w->res[ci][1], e = w->res[ei][2];
    }
    if (!w->unit || p < 0 || c < 0 || e < 0) continue;
    // The fourth value falls as the index rises, from BADGEVIEW_ACTORS for actor 0 down to 1 for
    // the last, so no two actors share it.
    const ClActorSetup s = {(s16)d.x, (s16)d.y, (u16)d.animation, (u8)(BADGEVIEW_ACTORS - i), (u8)d.priority};
    w->actors[i] = ClActor_Create(w->unit, (u16)c, (u16)p, (u16)e, &s, (u16)d.screen, h);
    if (w->actors[i]) ClActor_SetAutoAnim(w->actors[i], TRUE);
  }
}

void Create3D(BadgeViewWork *w) {
  const HeapID h = BADGEVIEW_HEAP;
  w->g3d = QJL_G3DSysCreate(0, 1, 0, 1, 0, h, nullptr);
  const QJL_G3DLightTable lights = {sBadgeViewLightList, 4};
  w->light = QJL_G3DLightCreate(&lights, h);
  if (w->light) QJL_G3DLightFlush(w->light);
  QJL_BGSysSet3DBGPriority(1);
  G3X_AlphaBlend(TRUE);
  w->g3dMgr = QJL_G3DMgrCreate(10, 10, h);
  for (u32 i = 0; i < BADGEVIEW_BADGES; i++) {
    // Stored before the checks below, so a badge without a model is still recognised by Draw3D and
    // Free3D.
    w->scenes[i] = QJL_G3D_SCENE_NONE;
    const BadgeViewScene &d = sBadgeViewScenes[i];
    // A badge whose model member is missing shows no model.
    if (!w->g3dMgr || QJL_ArcSysGetDataMax(d.arc) <= d.model) continue;
    QJL_G3DSceneRes res{};
    res.arcId = d.arc;
    res.dataId = d.model;
    res.kind = G3D_SCENE_RES_ARCSYS;
    const QJL_G3DSceneActor actor = {0, d.actor, 0, nullptr, 0};
    const QJL_G3DScene scene = {&res, 1, &actor, 1};
    w->scenes[i] = QJL_G3DMgrNewScene(w->g3dMgr, &scene);
  }
  const VEC_Vec pos = {sBadgeViewCamera.position[0], sBadgeViewCamera.position[1], sBadgeViewCamera.position[2]};
  const VEC_Vec up = {sBadgeViewCamera.up[0], sBadgeViewCamera.up[1], sBadgeViewCamera.up[2]};
  const VEC_Vec target = {0, 0, 0};
  // 3640 of 65536 steps is about 20 degrees, and 5461 / 4096 is the screen's 4:3 ratio. Lengths
  // are fixed point with 4096 as 1.0.
  w->camera = QJL_G3DCameraCreate(0, FX_SinIdx(3640), FX_CosIdx(3640), 5461, 0, 4096, 1024 * 4096, 0, &pos, &up,
                                  &target, h);
}

// Scenes are deleted while their manager exists, and the 3D system goes after everything that was
// built on it.
void Free3D(BadgeViewWork *w) {
  if (w->g3dMgr) {
    for (u16 s : w->scenes)
      if (s != QJL_G3D_SCENE_NONE) QJL_G3DMgrDeleteScene(w->g3dMgr, s);
    QJL_G3DMgrFree(w->g3dMgr), w->g3dMgr = nullptr;
  }
  if (w->camera) QJL_G3DCameraFree(w->camera), w->camera = nullptr;
  if (w->light) QJL_G3DLightFree(w->light), w->light = nullptr;
  if (w->g3d) QJL_G3DSysFree(), w->g3d = nullptr;
}

void Draw3D(BadgeViewWork *w) {
  if (!w->g3d) return;
  // 0x4000 is a quarter turn, so the model is drawn rotated 90 degrees about the x axis.
  MTX_RotX33_(&w->rotation, FX_SinIdx(0x4000), FX_CosIdx(0x4000));
  if (w->camera) QJL_G3DCameraFlush(w->camera);
  // Before a badge is chosen the value is -1, which becomes a huge unsigned number and fails the
  // range test.
  const u16 scene = (u32)w->badge < BADGEVIEW_BADGES ? w->scenes[w->badge] : (u16)QJL_G3D_SCENE_NONE;
  if ((w->flags & BADGEVIEW_FLAG_MODEL) && scene != QJL_G3D_SCENE_NONE && w->g3dMgr) {
    if (QJL_G3DActor *a = QJL_G3DMgrGetActor(w->g3dMgr, QJL_G3DMgrGetSceneFirstActorIdx(w->g3dMgr, scene))) {
      QJL_G3DObjStatus st{};
      st.trans = {w->translation[0], w->translation[1], w->translation[2]};
      st.scale = {w->scale[0], w->scale[1], w->scale[2]};
      st.rotate = w->rotation;
      QJL_G3DSysDrawObj(a, &st);
    }
  }
  // The swap is requested even with no model drawn, so a model that was just switched off
  // disappears from the screen.
  QJL_G3DSysReqSwapBuffers();
}

// Actors go before the resources they were created from, then the unit, then the actor system.
void FreeActors(BadgeViewWork *w) {
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  auto free = [](s32 *r) {
    if (r[0] >= 0) ClActSys_FreePltt((u32)r[0]);
    if (r[1] >= 0) ClActSys_FreeChars((u32)r[1]);
    if (r[2] >= 0) ClActSys_FreeCellAnims((u32)r[2]);
  };
  for (auto &r : w->res) free(r);
  for (auto &r : w->leaderRes) free(r);
  if (w->unit) ClActUnit_Delete(w->unit), w->unit = nullptr;
  ClActSys_Delete();
}

} // namespace

// ---------------------------------------------------------------- movers and polish

void BadgeViewMover_Start(BadgeViewMover *m, s16 start, s16 end, s32 frames) {
  if (frames == 0) return;
  m->start = start, m->end = end;
  m->step = (end - start) * 100 / frames;
  m->acc = start * 100;
  m->flags = MOVE_RUNNING;
}

// Advances one frame and returns the whole value. Once finished it keeps returning the end, and a
// cleared mover returns 0.
s32 BadgeViewMover_Update(BadgeViewMover *m) {
  if (m->flags & MOVE_FINISHED) return m->end;
  if (!(m->flags & MOVE_RUNNING)) return m->acc / 100;
  m->acc += m->step;
  const s32 v = m->acc / 100;
  // The sign of the step decides which side counts as past the end. With equal start and end the
  // first update finishes.
  if ((m->step >= 0 && v >= m->end) || (m->step < 0 && v <= m->end)) {
    m->flags = MOVE_FINISHED;
    return m->end;
  }
  return v;
}

// Starts the panel, leader and model movers together and puts the panel and leaders at their
// starting points at once, before the first update.
void BadgeView_StartMove(BadgeViewWork *w, u32 move) {
  const BadgeViewMove &m = sBadgeViewMoves[move & 3];
  BadgeViewMover_Start(&w->movers[0], m.start, m.end, m.frames);
  w->movers[0].flags &= (s16)~MOVE_FINISHED;
  // BadgeViewMover_Start ignores a move of zero frames, so it is marked finished here; the next
  // update then returns the end and the slide can complete.
  if (m.frames == 0) w->movers[0].flags = MOVE_FINISHED, w->movers[0].end = m.end;
  SetPanelY(w, m.start);
  w->move = m.state;
  // Moves 0 and 1 open and give 0; moves 2 and 3 close and give 1.
  const u32 n = (move & 3) / 2;
  const BadgeViewMove &l = sBadgeViewLeaderMoves[n], &d = sBadgeViewModelMoves[n];
  w->movers[1] = {};
  w->movers[2] = {};
  BadgeViewMover_Start(&w->movers[1], l.start, l.end, l.frames);
  SetLeadersX(w, l.start);
  BadgeViewMover_Start(&w->movers[2], d.start, d.end, d.frames);
  w->translation[0] = d.start * 256;
}

// Takes off polish for each whole hour since the stored time: 9000 seconds count as 2 hours. A
// clock set back counts as none. The sum is done in 64 bits, so a long absence stops at 0 instead
// of overflowing.
void BadgeView_AgePolish(s32 *polish, s64 stored, s64 now) {
  const s64 hours = now > stored ? (now - stored) / 3600 : 0;
  for (u32 i = 0; i < BADGEVIEW_BADGES; i++) {
    const s64 v = polish[i] - hours * BADGEVIEW_POLISH_PER_HOUR;
    polish[i] = v < 0 ? 0 : (s32)v;
  }
}

// ---------------------------------------------------------------- the sequence

s32 BadgeView_SeqFadeIn(BadgeViewWork *w) {
  if (QJL_WipeIsFinished()) w->seq = BADGEVIEW_SEQ_MAIN;
  return 0;
}

s32 BadgeView_SeqMain(BadgeViewWork *w) {
  // While text is still printing nothing in Input runs, so slides and the pulse pause along with
  // the buttons.
  if (PrintQueue_IsEmpty(w->queue)) Input(w);
  return 0;
}

// Lets the pressed button finish its animation before the fade; any code other than A or B is
// taken as X.
s32 BadgeView_SeqButton(BadgeViewWork *w) {
  const u32 b = w->code == (s32)BADGEVIEW_CODE_A ? 0 : w->code == (s32)BADGEVIEW_CODE_B ? 1 : 2;
  if (!ButtonBusy(w, Button(b))) w->seq = BADGEVIEW_SEQ_FADE_OUT_START;
  return 0;
}

s32 BadgeView_SeqFadeOutStart(BadgeViewWork *w) {
  Wipe(w, 0);
  w->seq = BADGEVIEW_SEQ_FADE_OUT;
  return 0;
}

s32 BadgeView_SeqFadeOut(BadgeViewWork *w) {
  if (!QJL_WipeIsFinished()) return 0;
  TrainerCardParam *p = w->param;
  // Only X sets out to 1. A leaves out untouched and answers with a return to the card.
  if (w->code == (s32)BADGEVIEW_CODE_X) p->answer = 0, p->out = 1;
  else if (w->code == (s32)BADGEVIEW_CODE_B) p->answer = 0, p->out = 0;
  else p->answer = TRCARD_ANSWER_BACK;
  return 1;
}

typedef s32 (*BadgeViewSeqFunc)(BadgeViewWork *w);
// Indexed by the work record's seq value, so the order must match the BADGEVIEW_SEQ values.
QZ_MACHDATA static BadgeViewSeqFunc sBadgeViewSeqFuncs[BADGEVIEW_SEQS] = {
    BadgeView_SeqFadeIn, BadgeView_SeqMain, BadgeView_SeqButton, BadgeView_SeqFadeOutStart, BadgeView_SeqFadeOut};

// ---------------------------------------------------------------- the process

int BadgeView_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(BADGEVIEW_OVERLAY);
  QJL_HeapCreateChild(1, BADGEVIEW_HEAP, BADGEVIEW_HEAP_SIZE);
  BadgeViewWork *w = (BadgeViewWork *)QJL_ProcInitSubsystem(proc, sizeof(BadgeViewWork), BADGEVIEW_HEAP);
  // Much of the code relies on this zeroing: null pointers mean absent, move 0 accepts input, and
  // no flags are set.
  std::memset(w, 0, sizeof *w);
  const HeapID h = BADGEVIEW_HEAP;
  w->param = (TrainerCardParam *)param;
  w->arc = QJL_ArcSysCreateFileHandle(ARC, h);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_BANK, h);
  w->words = QJL_WordSetSystemCreate(8, 64, h);
  w->buffer = QJL_StrBufCreate(104, h);
  w->vblank = QJL_VBlankTCBAdd(VBlank, w, 0);
  SaveControl *save = GameData_GetSaveControl(w->param->gameData);
  w->sig = getTimeSigBlkAddress(save);
  if (w->sig) {
    // Polish is aged here by the time since the last visit. BadgeView_Exit writes it back with a
    // new time, so the same hours aren't taken twice.
    for (u32 i = 0; i < BADGEVIEW_BADGES; i++) w->polish[i] = (s32)TimeSigSave_GetBadgePolish(w->sig, i);
    RTC_Date date;
    RTC_Time time;
    RTC_GetCachedDateTime(&date, &time);
    BadgeView_AgePolish(w->polish, loadSecondsTime(w->sig), RTC_ConvertDateTimeToSecond(&date, &time));
  }
  w->translation[0] = -4096;
  w->scale[0] = w->scale[1] = w->scale[2] = 4096;
  MTX_Identity33_(&w->rotation);
  w->badge = -1;

  QJL_BGSysSetVRAMBanks(&sBadgeViewVRAM);
  GX_SetDispSelect(1);  // the main engine on the upper screen
  QJL_BGSysCreate(h);
  const QJL_BGSysLCDConfig lcd = {1, 0, 0, 1};
  QJL_BGSysSetLCDConfig(&lcd);
  for (u32 i = 0; i < 7; i++) {
    const u32 l = SubLayer(i);
    if (l >= 8) continue;
    QJL_BGSysCreateBG(l, &sBadgeViewLayers[i].header, sBadgeViewLayers[i].mode);
    QJL_BGSysClearScr(l);
    QJL_BGSysFillChar(l, 0, 1, 0);
    QJL_BGSysSetBGEnabled(l, TRUE);
  }
  G2_BlendNone();
  G2S_BlendNone();
  LoadGraphics(w);
  CreateActors(w);
  Create3D(w);

  BmpWin_InitAllocator(h);
  const u8 *d = sBadgeViewWinDef;
  // The definition holds layer, x, y, width, height and palette. With a zero size or missing layer
  // there is no window, and the text functions then do nothing.
  if (d[0] < 8 && QJL_BGSysIsScrHeapExists(d[0]) && d[3] && d[4])
    w->window = BmpWin_CreateDynamic(d[0], d[1], d[2], d[3], d[4], d[5], 0);
  w->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, h);
  w->queue = PrintQueue_CreateDefault(h);

  TrainerGameInfo *info = getTrainerGameInfoAddress(save);
  for (u32 i = 0; i < BADGEVIEW_BADGES; i++) {
    w->obtained[i] = info && isBadgeObtained(info, i) ? 1 : 0;
    ShowActor(w, ACTOR_BADGE + i, w->obtained[i]);
    for (u32 s = 0; s < 3; s++) ShowActor(w, ACTOR_SPARKLE + 3 * i + s, FALSE);
    // A palette row is 32 bytes but 16 array entries, hence the two different factors.
    if (w->obtained[i]) QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_SUB, i * 32, w->badgeColours + 16 * i, 32);
  }
  SetActor(w, Button(3), 6 + (GameData_IsShortcutRegistered(w->param->gameData, SHORTCUT) ? 1 : 0), TRUE);
  if (w->window) ClearWindow(w), BmpWin_FlushChar(w->window), BmpWin_FlushMap(w->window);
  PanelLayers(w, FALSE);
  ShowLeaders(w, -1);
  WmIcon_SetScreen(FALSE, h);
  Wipe(w, 1);
  w->seq = BADGEVIEW_SEQ_FADE_IN;
  return 1;
}

int BadgeView_Main(QJL_Proc *, int *, void *, void *work) {
  BadgeViewWork *w = (BadgeViewWork *)work;
  // An out-of-range step is treated as the final fade, so the process can still end.
  const u32 seq = w->seq >= 0 && w->seq < (s32)BADGEVIEW_SEQS ? (u32)w->seq : BADGEVIEW_SEQ_FADE_OUT;
  if (sBadgeViewSeqFuncs[seq](w)) return 1;
  Draw3D(w);
  PrintQueue_Main(w->queue);
  // Waits until the queue is done with the bitmap, so half-printed text isn't sent to the screen.
  if (w->windowPending && w->window && !PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(w->window))) {
    BmpWin_FlushChar(w->window);
    BmpWin_FlushMap(w->window);
    w->windowPending = FALSE;
  }
  ClActSys_Draw();
  w->frame = (w->frame + 1) & 0xFF;
  return 0;
}

int BadgeView_Exit(QJL_Proc *proc, int *, void *, void *work) {
  BadgeViewWork *w = (BadgeViewWork *)work;
  // The queue goes first because its prints refer to the font and the window's bitmap.
  if (w->queue) PrintQueue_Free(w->queue);
  if (w->font) QJL_FontFree(w->font);
  if (w->window) BmpWin_Free(w->window);
  BmpWin_FreeAllocator();
  Free3D(w);
  FreeActors(w);
  for (u32 i = 0; i < 7; i++)
    if (SubLayer(i) < 8 && QJL_BGSysIsScrHeapExists(SubLayer(i))) QJL_BGSysReleaseBG(SubLayer(i));
  QJL_BGSysFree();
  G2_BlendNone();
  G2S_BlendNone();
  if (w->buffer) QJL_StrBufFree(w->buffer);
  if (w->words) QJL_WordSetSystemFree(w->words);
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->vblank) QJL_TCBRemove(w->vblank);
  if (w->arc) QJL_ArcToolFree(w->arc);
  if (w->sig) {
    RTC_Date date;
    RTC_Time time;
    RTC_GetCachedDateTime(&date, &time);
    const s64 now = RTC_ConvertDateTimeToSecond(&date, &time);
    // The 64-bit second count is split into its low and high halves.
    saveSecondsTime(w->sig, (u32)(u64)now, (u32)((u64)now >> 32));
    for (u32 i = 0; i < BADGEVIEW_BADGES; i++) TimeSigSave_SetBadgePolish(w->sig, i, (u32)w->polish[i]);
  }
  // The work record lies in the heap deleted next, so w must not be used after this.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BADGEVIEW_HEAP);
  QJL_OvlUnload(BADGEVIEW_OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BADGE_VIEW_PROC_FUNCTIONS = {BadgeView_Init, BadgeView_Main, BadgeView_Exit};

} // namespace QZ_NS
