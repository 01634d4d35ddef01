// The upper screen's bookkeeping of the creatures' gauges, the two ability
// pop-up windows sliding in from the screen's edges, and the short tasks that
// recall creatures, send them out and change their sprites. The drawing is
// the effect system's; this decides when and in which order.
#include <cstring>

#include "gx/gx_g2.h"

#include "g2d/g2d_data.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/btl_main.h"
#include "m2/btl_string.h"
#include "m2/btl_vren.h"
#include "m2/btlv_scu.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/arc.h"
#include "m2/palette_fade.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SCU_ARC = 11,
  FILE_ABILITY_IMAGE = 483,
  ROTATION_STYLE = 3,
  ROTATION_POS_MAX = 5,
  TASK_PRIORITY = 1,
  WORK_SMALL = 24,
  WORK_ILLUSION = 32,
  WORK_CHANGE = 40,
  EFFECT_NONE = 0,
  EFFECT_POS_CUE = 607,
  EFFECT_SEND_IN = 621,
  // The ability windows.
  AB_PICTURE_BYTES = 2304,
  AB_COLUMNS = 18,
  AB_ROWS = 4,
  // One row is 18 characters of 32 bytes, 576 in all, and four rows make the 2304 bytes of a
  // picture. In characters that is 72, the distance between the two sides' areas. These values
  // depend on each other, so change them together.
  AB_ROW_BYTES = 576,
  AB_CHAR_BYTES = 32,
  // The reveal runs through columns 0 to 16. Those 17 columns of eight pixels are the 136 pixels
  // in which a single line is centred.
  AB_LAST_COLUMN = 16,
  AB_SIDE_CHARS = 72,
  AB_MSG = 103,
  AB_WIDTH = 136,
  AB_LINE2_RIGHT = 132,
  AB_LINE1_GAP = 8,
  AB_OVERLAP = 12,
  AB_ONE_LINE_Y = 18,
  AB_LINE1_Y = 7,
  AB_SLIDE_FRAMES = 8,
  AB_HIDDEN_X = 144,
  // Eight frames of 18 pixels cover exactly the 144 pixels from the hidden position to 0.
  AB_SLIDE_STEP = 18,
  AB_MOSAIC_MAX = 15,
  SE_SLIDE = 1395,
  SE_FLASH = 2061,
  SE_MOSAIC = 1358,
  FLASH_COLOUR = 0x7FFF,
  MOVE_BG_SET_X = 0,
  MOVE_BG_SET_Y = 3,
  FX_SHIFT = 12,
};
constexpr FX_fx32 FX_ONE = 1 << FX_SHIFT;

// Past the last step of a show: its wait reports done.
enum : u8 { AB_SHOW_DONE = 7 };

// Works in view positions throughout, while the record for entering creatures below holds a battle
// position.
struct MemberOutTask {
  BtlvScu *unit;
  u32 effect;
  u8 viewPos;
  u8 step;
};
struct MemberInTask {
  BtlvScu *unit;
  u8 pos;
  u8 step;
};
// Needs both kinds of position: the battle position finds the creature and its gauge, the view
// position addresses the sprite.
struct ChangeVrenTask {
  BtlvScu *unit;
  u8 pos;
  u8 viewPos;
  u8 immediate;
  u8 step;
};
struct ChangeSpriteTask {
  BtlvScu *unit;
  u8 targetViewPos;
  u8 sourceViewPos;
  u8 immediate;
  u8 step;
};
// AddTask clears sizeof(T) bytes in an area whose size is passed separately, so a record larger
// than its work size would be written past the end.
static_assert(sizeof(MemberOutTask) <= WORK_SMALL && sizeof(MemberInTask) <= WORK_SMALL, "the tasks' records fit");
static_assert(sizeof(ChangeVrenTask) <= WORK_ILLUSION && sizeof(ChangeSpriteTask) <= WORK_CHANGE, "the tasks' records fit");

// Checks the range but not whether the record is in use. Show and Hide test that themselves.
BtlvScuGauge *GaugeAt(BtlvScu *u, u32 pos) { return pos < BTLV_SCU_GAUGES ? &u->gauge[pos] : nullptr; }

u32 ViewPos(const BtlvScu *u, u32 pos) { return BattlePosToViewPos(u->main, pos); }

// The gauge record showing a view position, if any.
BtlvScuGauge *GaugeAtView(BtlvScu *u, u32 viewPos) {
  // Unused records are zeroed, so without the valid test they would pass for the gauge at view
  // position 0.
  for (BtlvScuGauge &g : u->gauge)
    if (g.valid && g.viewPos == viewPos) return &g;
  return nullptr;
}

// Removes the gauge at a view position and keeps its record in step.
void DelGaugeAtView(BtlvScu *u, u32 viewPos) {
  // The drawn gauge goes even when no record matches. A matching record stays valid, so the gauge
  // can be shown again later.
  BtlvEffect_DelGauge(viewPos);
  if (BtlvScuGauge *g = GaugeAtView(u, viewPos)) g->shown = 0;
}

// The creature whose sprite stands at a view position.
BattleVren *VrenAtView(BtlvScu *u, u32 viewPos) {
  const u32 pos = ViewPosToBattlePos(u->main, viewPos);
  return pos < BTLV_SCU_POS_NONE ? VoskCon_GetPosVren(u->container, pos) : nullptr;
}

// Adds a task whose record starts zeroed, hence at step 0, with its unit filled in. Returns null
// if the manager gives no task; callers raise their counter only on success, since only the task's
// last step lowers it again.
template <class T>
T *AddTask(BtlvScu *u, QJL_TCBExFunc func, u32 workSize) {
  QJL_TCBEx *task = QJL_TCBExMgrAddTask(u->tasks, func, workSize, TASK_PRIORITY);
  if (!task) return nullptr;
  T *t = (T *)QJL_TCBExGetData(task);
  std::memset(t, 0, sizeof(T));
  t->unit = u;
  return t;
}

// Plays the leaving effect, then removes gauge and sprite. Each step takes at least one run of the
// task, and the count that BtlvScu_WaitMemberOut reads drops one run after the removal.
void MemberOut_Run(QJL_TCBEx *task, void *work) {
  MemberOutTask *t = (MemberOutTask *)work;
  BtlvScu *u = t->unit;
  switch (t->step) {
  case 0:
    BtlvEffect_StartPos(t->viewPos, t->effect);
    t->step = 1;
    break;
  case 1:
    if (BtlvEffect_IsBusy()) break;
    // Done only after the effect has ended, because the effect needs the sprite still standing
    // there.
    DelGaugeAtView(u, t->viewPos);
    BtlvEffect_DelVoskel(t->viewPos);
    t->step = 2;
    break;
  default:
    u->exitCount--;
    QJL_TCBExRequestEnd(task);
    break;
  }
}

// Starts no effect of its own: BtlvScu_StartMemberIn does that, and this task holds the gauge back
// until the effect system is idle.
void MemberIn_Run(QJL_TCBEx *task, void *work) {
  MemberInTask *t = (MemberInTask *)work;
  BtlvScu *u = t->unit;
  if (t->step == 0) {
    if (BtlvEffect_IsBusy()) return;
    if (BtlvScuGauge *g = GaugeAt(u, t->pos)) BtlvScuGauge_Show(g);
    t->step = 1;
    return;
  }
  u->entryCount--;
  QJL_TCBExRequestEnd(task);
}

// Swaps the sprite at a position for the creature's own data and renews its gauge. The creature is
// looked up on the first run, not when the change is requested.
void ChangeVren_Run(QJL_TCBEx *task, void *work) {
  ChangeVrenTask *t = (ChangeVrenTask *)work;
  BtlvScu *u = t->unit;
  if (t->step == 0) {
    BattleVren *v = VoskCon_GetPosVren(u->container, t->pos);
    // GetSrcData is used here, whereas the other sprite paths take BattleVren_GetViewSrcData.
    PartyVsk *own = v ? GetSrcData(v) : nullptr;
    if (t->immediate)
      BtlvEffect_ChangeSprite(own, t->viewPos);
    else
      BtlvEffect_StartChangeSprite(own, t->viewPos);
    // The gauge is taken away now so that the later Show builds it afresh from the creature.
    if (BtlvScuGauge *g = GaugeAt(u, t->pos)) BtlvScuGauge_Hide(g);
    t->step = 1;
    return;
  }
  // An immediate change passes through here too, so even that needs a second run, and it also
  // waits for any other effect still playing.
  if (BtlvEffect_IsBusy()) return;
  // Shown again, now with the true name.
  if (BtlvScuGauge *g = GaugeAt(u, t->pos)) BtlvScuGauge_Show(g);
  u->changeCount--;
  QJL_TCBExRequestEnd(task);
}

// Gives the target position the look of the creature at the source position, read on the first
// run. Unlike ChangeVren_Run it leaves the gauges alone.
void ChangeSprite_Run(QJL_TCBEx *task, void *work) {
  ChangeSpriteTask *t = (ChangeSpriteTask *)work;
  BtlvScu *u = t->unit;
  if (t->step == 0) {
    BattleVren *v = VrenAtView(u, t->sourceViewPos);
    PartyVsk *look = v ? BattleVren_GetViewSrcData(v) : nullptr;
    if (t->immediate)
      BtlvEffect_ChangeSprite(look, t->targetViewPos);
    else
      BtlvEffect_StartChangeSprite(look, t->targetViewPos);
    t->step = 1;
    return;
  }
  if (BtlvEffect_IsBusy()) return;
  u->changeCount--;
  QJL_TCBExRequestEnd(task);
}

// Shared by form changes and transformations. It raises the same changeCount as
// BtlvScu_StartChangeVren, so a wait for one kind of change also waits for the other.
void StartChangeSprite(BtlvScu *u, u32 targetViewPos, u32 sourceViewPos, BOOL immediate) {
  ChangeSpriteTask *t = AddTask<ChangeSpriteTask>(u, ChangeSprite_Run, WORK_CHANGE);
  if (!t) return;
  t->targetViewPos = (u8)targetViewPos;
  t->sourceViewPos = (u8)sourceViewPos;
  t->immediate = immediate ? 1 : 0;
  u->changeCount++;
}

// ---- the ability windows

u32 SideOf(const BtlvScu *u, u32 pos) { return IsPlayerSide(u->main, GetPosSide(pos)) ? 0 : 1; }

// A side has a single window, so all positions of that side share its state, text and flags.
BtlvScuAbilityWin *WinFor(BtlvScu *u, u32 pos) { return &u->abilityWin[SideOf(u, pos)]; }

void SetLayerX(const BtlvScuAbilityWin *w, s32 x) { QJL_BGSysMoveBG(w->layer, MOVE_BG_SET_X, x); }

// Side 0 is moved to 144 and side 1 to -144, the places their slides start from. The drawn text
// and its ids are kept, so the same creature with the same ability needs no redraw later.
void HideAtOnce(BtlvScuAbilityWin *w) {
  SetLayerX(w, w->side == 0 ? (s32)AB_HIDDEN_X : -(s32)AB_HIDDEN_X);
  w->flags &= (u8)~SCU_ABWIN_SHOWN;
}

// The first line's characters only: cut at its line break.
void CutFirstLine(QJL_StrBuf *s) {
  // Works in place: the terminator replaces the break, so the rest of the string is lost to later
  // readers. A string without a break stays as it is.
  const u16 *c = QJL_StrBufGetStringPtr(s);
  const u32 n = QJL_StrBufGetCharCount(s);
  for (u32 i = 0; i < n; i++)
    if (c[i] == CHAR_CR) {
      QJL_StrBufInsertTerminator(s, i);
      return;
    }
}

// Builds the whole picture in the window's bitmap, background first, so that older text is wiped.
// Nothing reaches the screen here; RunShow or RunChange uploads it.
void DrawText(BtlvScuAbilityWin *w) {
  BtlvScu *u = w->unit;
  u8 *pixels = QJL_BitmapGetPixelData(w->text);
  if (w->emptyPicture)
    std::memcpy(pixels, w->emptyPicture, AB_PICTURE_BYTES);
  else
    std::memset(pixels, 0, AB_PICTURE_BYTES);
  QJL_TextRndUpdateColorIndexLUT(1, 2, 0);
  BtlString_FormatStdMsg(u->line[0], AB_MSG, 2, (s32)w->vrenId, (s32)w->ability);
  u32 widths[2] = {};
  const u32 lines = QJL_FontGetLineWidths(u->line[0], u->largeFont, 0, widths, 2);
  if (lines < 2) {
    const s32 x = ((s32)AB_WIDTH - (s32)widths[0]) / 2;
    QJL_TextRendererDrawToBitmap(w->text, x < 0 ? 0 : x, AB_ONE_LINE_Y, u->line[0], u->largeFont);
    return;
  }
  // The second line must be copied out before the first is cut, because the cut ends the string at
  // the break.
  QJL_FontCopyLine(u->line[0], u->line[1], 1);
  CutFirstLine(u->line[0]);
  // The first line starts out 8 pixels from the left, and the second ends at 132. Here right is
  // the first line's end and left the second line's start.
  s32 right = (s32)widths[0] + (s32)AB_LINE1_GAP;
  s32 left = (s32)AB_LINE2_RIGHT - (s32)widths[1];
  // The lines must overlap horizontally by at least 12 pixels, or both move towards each other.
  // With widths 40 and 60, right is 48 and left 72, so d is 36; they become 66 and 54, and the
  // first line starts at 26.
  if (right - left < (s32)AB_OVERLAP) {
    const s32 d = (s32)AB_OVERLAP - (right - left);
    right += d / 2;
    // Takes what the halving above left over, so an odd d is still made up in full.
    left -= d - d / 2;
  }
  const s32 x1 = right - (s32)widths[0];
  QJL_TextRendererDrawToBitmap(w->text, x1 < 0 ? 0 : x1, AB_LINE1_Y, u->line[0], u->largeFont);
  QJL_TextRendererDrawToBitmap(w->text, left < 0 ? 0 : left, AB_ONE_LINE_Y, u->line[1], u->largeFont);
}

// Redraws when the ability or the creature changed, then arms the run.
void Prepare(BtlvScuAbilityWin *w, u32 pos, BattleVren *v) {
  const u16 ability = (u16)GetBattleVrenStat(v, BVAL_ABILITY_RAW);
  const u8 id = GetVrenID(v);
  // Drawing is skipped when the bitmap already holds this creature and ability. The id set by
  // BtlvScu_InitAbilityWins forces the first drawing.
  if (ability != w->ability || id != w->vrenId) {
    w->ability = ability;
    w->vrenId = id;
    DrawText(w);
  }
  // RunShow and RunChange share this field, and 0 starts either; which one runs depends on the
  // wait that is called next.
  w->state = 0;
  BtlvEffect_SetAbility(pos, ability);
}

// Null data is skipped, so a missing background picture leaves the characters in place.
void UploadChars(const BtlvScuAbilityWin *w, const void *data, u32 bytes, u32 firstChar) {
  if (data) QJL_BGSysLoadChar(w->layer, data, bytes, firstChar);
}

// Advances the slide, the reveal of the text and the optional flash by one step a call, and
// returns TRUE once finished. Further calls keep returning TRUE until Prepare rearms the window.
BOOL RunShow(BtlvScuAbilityWin *w) {
  switch (w->state) {
  case 0:
    // The blank picture is loaded while the window is still outside, so text from an earlier show
    // does not slide in with it.
    UploadChars(w, w->emptyPicture, AB_PICTURE_BYTES, w->firstChar);
    w->state = 1;
    return FALSE;
  case 1:
    w->framesLeft = AB_SLIDE_FRAMES;
    // Positions carry 12 fractional bits. Side 0 runs from 144 down to 0, side 1 from -144 up to
    // 0, and the shift drops the fraction for the layer.
    w->x = (w->side == 0 ? (s32)AB_HIDDEN_X : -(s32)AB_HIDDEN_X) * FX_ONE;
    w->xStep = (w->side == 0 ? -(s32)AB_SLIDE_STEP : (s32)AB_SLIDE_STEP) * FX_ONE;
    SetLayerX(w, w->x >> FX_SHIFT);
    QJL_BGSysMoveBG(w->layer, MOVE_BG_SET_Y, 0);
    QJL_SndSEPlay(SE_SLIDE);
    w->state = 2;
    return FALSE;
  case 2:
    // Eight calls move the layer, for side 0 through 126, 108 and so on to 0. The ninth pins it at
    // 0 and moves on.
    if (w->framesLeft) {
      w->x += w->xStep;
      SetLayerX(w, w->x >> FX_SHIFT);
      w->framesLeft--;
      return FALSE;
    }
    w->x = 0;
    SetLayerX(w, 0);
    w->counter = 0;
    w->state = 3;
    return FALSE;
  case 3: {
    // Uncovers the text from left to right, one column a call, 17 calls in all.
    if (w->counter <= AB_LAST_COLUMN) {
      const u8 *pixels = QJL_BitmapGetPixelData(w->text);
      // A column is not contiguous in the bitmap, so its four characters go up one by one. Column
      // 2 of row 1 lies at byte 576 + 64 = 640, which is character 20 of the window.
      for (u32 r = 0; r < AB_ROWS; r++)
        UploadChars(w, pixels + AB_ROW_BYTES * r + AB_CHAR_BYTES * w->counter, AB_CHAR_BYTES,
                    w->firstChar + w->counter + AB_COLUMNS * r);
      w->counter++;
      return FALSE;
    }
    // Set only now that the text is complete; BtlvScu_StartAbilityWinShow relies on it to
    // recognise a window already on display.
    w->flags |= SCU_ABWIN_SHOWN;
    if (!(w->flags & SCU_ABWIN_FLASH)) {
      w->state = AB_SHOW_DONE;
      return TRUE;
    }
    w->state = 4;
    return FALSE;
  }
  case 4: {
    QJL_SndSEPlay(SE_FLASH);
    // The mask is 2 for side 0 and 4 for side 1. Without a fade object the flash is left out, and
    // the next state passes straight through.
    PaletteFade *fade = BtlvEffect_GetPaletteFade();
    if (fade)
      PaletteFade_StartFade(fade, 1, (u16)(1u << (w->side + 1)), 0, 16, 0, FLASH_COLOUR,
                            BtlvEffect_GetTCBManager());
    w->state = 5;
    return FALSE;
  }
  case 5: {
    PaletteFade *fade = BtlvEffect_GetPaletteFade();
    // Waits for the whole active mask to clear, not just for this side's bit.
    if (fade && PaletteFade_GetActiveMask(fade)) return FALSE;
    w->state = 6;
    return FALSE;
  }
  case 6:
    // A flashing show also lasts until both sounds have ended. One without the flash returns
    // earlier and does not wait for the slide's sound.
    if (QJL_SndIsPlaying(SE_FLASH) || QJL_SndIsPlaying(SE_SLIDE)) return FALSE;
    w->state = AB_SHOW_DONE;
    return TRUE;
  default: return TRUE;
  }
}

// Relies on BtlvScu_InitAbilityWins giving the windows layers 2 and 3.
void SetMosaic(const BtlvScuAbilityWin *w, BOOL on) {
  if (w->layer == 2)
    G2_BG2Mosaic(on);
  else
    G2_BG3Mosaic(on);
}

// Replaces the text of a window in place: the mosaic coarsens, the new picture is loaded behind
// it, and the mosaic clears again. AB_SHOW_DONE lands in the default case, so a change without a
// creature ends at once.
BOOL RunChange(BtlvScuAbilityWin *w) {
  switch (w->state) {
  case 0:
    w->mosaic = 0;
    // The mosaic size is one setting for all layers, while the switch is per layer. Resetting the
    // size first keeps a leftover value from showing when the layer is switched on.
    G2_SetBGMosaicSize(0, 0);
    SetMosaic(w, TRUE);
    w->counter = 0;
    QJL_SndSEPlay(SE_MOSAIC);
    w->state = 1;
    return FALSE;
  case 1:
    // The size grows on every second call, so reaching 15 takes 30 calls. The way back takes as
    // many.
    if (++w->counter % 2 == 0) {
      w->mosaic++;
      G2_SetBGMosaicSize(w->mosaic, w->mosaic);
      if (w->mosaic >= AB_MOSAIC_MAX) w->state = 2;
    }
    return FALSE;
  case 2:
    // All 72 characters are replaced at once, at the coarsest mosaic, where the swap is least
    // visible.
    UploadChars(w, QJL_BitmapGetPixelData(w->text), AB_PICTURE_BYTES, w->firstChar);
    w->counter = 0;
    w->state = 3;
    return FALSE;
  case 3:
    if (++w->counter % 2 == 0) {
      w->mosaic--;
      G2_SetBGMosaicSize(w->mosaic, w->mosaic);
      if (w->mosaic == 0) w->state = 4;
    }
    return FALSE;
  case 4:
    // Switched off only at size 0, so the picture does not jump.
    SetMosaic(w, FALSE);
    w->state = 5;
    return FALSE;
  case 5:
    if (QJL_SndIsPlaying(SE_MOSAIC)) return FALSE;
    w->state = 6;
    return FALSE;
  default: return TRUE;
  }
}

} // namespace

// ---- gauges

void BtlvScu_InitGauges(BtlvScu *u) {
  // All records are cleared first, so those past the last position stay invalid and Show ignores
  // them.
  for (BtlvScuGauge &g : u->gauge) {
    g = {};
    g.unit = u;
  }
  // The limit is inclusive: in the rotation style, positions 0 to 5 get a record. The array's size
  // bounds the loop as well.
  const u32 last = BtlSetup_GetBattleStyle(u->main) == ROTATION_STYLE ? (u32)ROTATION_POS_MAX : GetValidPosMax(u->main);
  for (u32 i = 0; i <= last && i < BTLV_SCU_GAUGES; i++) {
    BtlvScuGauge &g = u->gauge[i];
    g.battlePos = (u8)i;
    g.viewPos = (u8)ViewPos(u, i);
    g.shown = 0;
    g.valid = 1;
  }
}

// An empty position or a fainted creature leaves the record untouched, so callers need not check
// for either.
void BtlvScuGauge_Show(BtlvScuGauge *g) {
  if (!g->valid) return;
  BtlvScu *u = g->unit;
  BattleVren *v = VoskCon_GetPosVren(u->container, g->battlePos);
  if (!v || IsFainted(v)) return;
  g->creature = v;
  BtlvEffect_AddGauge(u->main, v, g->viewPos);
  g->shown = 1;
}

// Does nothing unless the gauge is marked shown, so repeated calls are harmless. The record stays
// valid for a later Show.
void BtlvScuGauge_Hide(BtlvScuGauge *g) {
  if (!g->shown) return;
  BtlvEffect_DelGauge(g->viewPos);
  g->shown = 0;
}

// Retires the record for good: Show ignores it until BtlvScu_InitGauges runs again.
void BtlvScuGauge_Quit(BtlvScuGauge *g) {
  if (!g->valid) return;
  BtlvScuGauge_Hide(g);
  g->creature = nullptr;
  g->valid = 0;
}

BOOL BtlvScu_ShowGauge(BtlvScu *u, u32 pos) {
  if (BtlvScuGauge *g = GaugeAt(u, pos)) BtlvScuGauge_Show(g);
  // Set even if nothing was shown, and BtlvScu_HideGauge sets the opposite value. With pairs, the
  // last call decides.
  BtlvEffect_SetNoPinchBgm(0);
  return TRUE;
}

void BtlvScu_HideGauge(BtlvScu *u, u32 pos) {
  if (BtlvScuGauge *g = GaugeAt(u, pos)) BtlvScuGauge_Hide(g);
  BtlvEffect_SetNoPinchBgm(1);
}

void BtlvScu_ShowGaugePair(BtlvScu *u, u32 posA, u32 posB) {
  BtlvScu_ShowGauge(u, posA);
  BtlvScu_ShowGauge(u, posB);
}

void BtlvScu_HideGaugePair(BtlvScu *u, u32 posA, u32 posB) {
  BtlvScu_HideGauge(u, posA);
  BtlvScu_HideGauge(u, posB);
}

void BtlvScu_StartGaugeHP(BtlvScu *u, u32 pos, BOOL immediate) {
  BattleVren *v = VoskCon_GetPosVren(u->container, pos);
  if (!v) return;
  // The bar's target is the HP the creature has at this moment, so the new value must be in its
  // record before the call.
  const s32 hp = GetBattleVrenStat(v, BVAL_HP);
  if (immediate)
    BtlvEffect_CalcGaugeHPAtOnce(ViewPos(u, pos), hp);
  else
    BtlvEffect_CalcGaugeHP(ViewPos(u, pos), hp);
}

// Asks about gauges in general, so it also waits for bars at other positions.
BOOL BtlvScu_WaitGaugeHP(BtlvScu *) { return !BtlvEffect_CheckExecuteGauge(); }

// ---- damage, fainting, sprites

void BtlvScu_StartDamage(BtlvScu *u, u32 pos, u16 move, BOOL immediate) {
  BtlvScu_StartGaugeHP(u, pos, immediate);
  if (!immediate) BtlvEffect_StartDamage(ViewPos(u, pos), move);
}

// The hit effect and the falling bar run side by side, and both must have ended.
BOOL BtlvScu_WaitDamage(BtlvScu *) { return !BtlvEffect_IsBusy() && !BtlvEffect_CheckExecuteGauge(); }

void BtlvScu_StartDamageEffect(BtlvScu *u, u32 pos, u16 move) { BtlvEffect_StartDamage(ViewPos(u, pos), move); }

BOOL BtlvScu_WaitDamageEffect(BtlvScu *) { return !BtlvEffect_IsBusy(); }

void BtlvScu_StartFaint(BtlvScu *u, u32 pos, BOOL immediate) {
  const u32 view = ViewPos(u, pos);
  // The gauge goes at once, while the sprite stays for the fainting effect unless the call is
  // immediate.
  DelGaugeAtView(u, view);
  if (immediate)
    BtlvEffect_DelVoskel(view);
  else
    BtlvEffect_StartEffect23B(view);
}

BOOL BtlvScu_WaitFaint(BtlvScu *) { return !BtlvEffect_IsBusy(); }

void BtlvScu_ShowVren(BtlvScu *u, u32 pos) {
  BattleVren *v = VoskCon_GetPosVren(u->container, pos);
  if (!v) return;
  BtlvEffect_AddVoskel(BattleVren_GetViewSrcData(v), ViewPos(u, pos));
  // Shown directly, without waiting for effects as MemberIn_Run does.
  if (BtlvScuGauge *g = GaugeAt(u, pos)) BtlvScuGauge_Show(g);
}

BOOL BtlvScu_WaitShowVren(BtlvScu *) { return !BtlvEffect_IsBusy(); }

void BtlvScu_StartPosCueEffect(BtlvScu *, u32 viewPos) { BtlvEffect_StartPos(viewPos, EFFECT_POS_CUE); }

BOOL BtlvScu_IsPosCueEffectDone(BtlvScu *) { return !BtlvEffect_IsBusy(); }

// ---- creatures leaving and entering

void BtlvScu_StartMemberOut(BtlvScu *u, u32 viewPos, u32 effect, BOOL immediate) {
  // No task is added here, so exitCount stays untouched and this departure holds up no wait.
  if (immediate || effect == EFFECT_NONE) {
    DelGaugeAtView(u, viewPos);
    BtlvEffect_DelVoskel(viewPos);
    return;
  }
  MemberOutTask *t = AddTask<MemberOutTask>(u, MemberOut_Run, WORK_SMALL);
  if (!t) return;
  t->viewPos = (u8)viewPos;
  t->effect = effect;
  u->exitCount++;
}

BOOL BtlvScu_WaitMemberOut(BtlvScu *u) { return u->exitCount == 0; }

void BtlvScu_StartMemberIn(BtlvScu *u, u32 pos, u32 client, u32 partyIndex, BOOL immediate) {
  // The task is added for immediate entries too, since it is what shows the gauge.
  MemberInTask *t = AddTask<MemberInTask>(u, MemberIn_Run, WORK_SMALL);
  if (t) {
    t->pos = (u8)pos;
    u->entryCount++;
  }
  // Taken from the client's party by index, not from the position as elsewhere.
  BattleVren *v = GetClientVrenData(u->container, client, partyIndex);
  const u32 view = ViewPos(u, pos);
  if (v) BtlvEffect_AddVoskel(BattleVren_GetViewSrcData(v), view);
  if (!immediate) BtlvEffect_StartPos(view, EFFECT_SEND_IN);
}

BOOL BtlvScu_WaitMemberIn(BtlvScu *u) { return u->entryCount == 0; }

// ---- sprite changes

void BtlvScu_StartChangeVren(BtlvScu *u, u32 pos, BOOL immediate) {
  // Nothing is counted for such a position, so the wait does not hang on it.
  if (pos >= BTLV_SCU_POS_NONE) return;
  ChangeVrenTask *t = AddTask<ChangeVrenTask>(u, ChangeVren_Run, WORK_ILLUSION);
  if (!t) return;
  t->pos = (u8)pos;
  t->viewPos = (u8)ViewPos(u, pos);
  t->immediate = immediate ? 1 : 0;
  u->changeCount++;
}

BOOL BtlvScu_WaitChangeVren(BtlvScu *u) { return u->changeCount == 0; }

// Source and target are the same, so the sprite is rebuilt from the creature's current view data,
// which must already describe the new form when the task first runs.
void BtlvScu_StartChangeForm(BtlvScu *u, u32 viewPos, BOOL immediate) {
  StartChangeSprite(u, viewPos, viewPos, immediate);
}

void BtlvScu_StartTransform(BtlvScu *u, u32 targetViewPos, u32 sourceViewPos, BOOL immediate) {
  StartChangeSprite(u, targetViewPos, sourceViewPos, immediate);
}

BOOL BtlvScu_WaitChangeSprite(BtlvScu *u) { return u->changeCount == 0; }

// ---- ability windows

void BtlvScu_InitAbilityWins(BtlvScu *u) {
  const u8 *image = nullptr;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCU_ARC, u->heap);
  if (arc && FILE_ABILITY_IMAGE < QJL_ArcToolGetDataMax(arc)) {
    G2dCharacterData *chars = nullptr;
    // The buffer is kept until BtlvScu_QuitAbilityWins, because both windows' emptyPicture
    // pointers lead into this data.
    u->abilityImage = QJL_G2DIOReadBGVCGRArc(arc, FILE_ABILITY_IMAGE, FALSE, &chars, u->heap);
    // One file holds both backgrounds, side 0 first, so at least 4608 bytes are needed. Otherwise
    // the windows work without a background.
    if (u->abilityImage && chars && chars->szByte >= 2 * AB_PICTURE_BYTES) image = (const u8 *)chars->pRawData;
  }
  if (arc) QJL_ArcToolFree(arc);
  for (u8 side = 0; side < 2; side++) {
    BtlvScuAbilityWin &w = u->abilityWin[side];
    w = {};
    w.unit = u;
    w.text = QJL_BitmapCreate(AB_COLUMNS, AB_ROWS, AB_CHAR_BYTES, u->heap);
    w.side = side;
    w.layer = (u8)(2 + side);
    w.vrenId = BTLV_SCU_VREN_ID_NONE;
    w.emptyPicture = image ? image + side * AB_PICTURE_BYTES : nullptr;
    w.firstChar = (u16)(u->abilityWinBase + side * AB_SIDE_CHARS);
  }
}

// Frees the bitmaps and the shared image and clears the pointers, so a second call frees nothing
// twice.
void BtlvScu_QuitAbilityWins(BtlvScu *u) {
  for (BtlvScuAbilityWin &w : u->abilityWin) {
    if (w.text) QJL_BitmapFree(w.text);
    w.text = nullptr;
    w.emptyPicture = nullptr;
  }
  if (u->abilityImage) QJL_HeapFree(u->abilityImage);
  u->abilityImage = nullptr;
}

void BtlvScu_StartAbilityWinShow(BtlvScu *u, u32 pos, BOOL flash) {
  BtlvScuAbilityWin *w = WinFor(u, pos);
  // The timer makes room for side 0's window even if no creature is found;
  // BtlvScu_StartAbilityWinHide brings it back.
  if (w->side == 0) BtlvEffect_SetTimerVisible(0, FALSE, 0);
  BtlvEffect_ClearVoices();
  BattleVren *v = VoskCon_GetPosVren(u->container, pos);
  if (!v) {
    w->state = AB_SHOW_DONE;
    return;
  }
  // For the same creature the window stays as it is and the wait ends at once. For another one of
  // that side it is moved out first, to slide in anew.
  if (w->flags & SCU_ABWIN_SHOWN) {
    if (GetVrenID(v) == w->vrenId) {
      w->state = AB_SHOW_DONE;
      return;
    }
    HideAtOnce(w);
  }
  Prepare(w, pos, v);
  w->flags = (u8)((w->flags & ~SCU_ABWIN_FLASH) | (flash ? SCU_ABWIN_FLASH : 0));
}

// The wait is what drives the animation, so it has to be called once a frame until it returns
// TRUE.
BOOL BtlvScu_WaitAbilityWinShow(BtlvScu *u, u32 pos) { return RunShow(WinFor(u, pos)); }

void BtlvScu_StartAbilityWinHide(BtlvScu *u, u32 pos) {
  BtlvScuAbilityWin *w = WinFor(u, pos);
  HideAtOnce(w);
  if (w->side == 0) BtlvEffect_SetTimerVisible(0, TRUE, 0);
}

BOOL BtlvScu_WaitAbilityWinHide(BtlvScu *, u32) { return TRUE; }

void BtlvScu_StartAbilityWinChange(BtlvScu *u, u32 pos) {
  BtlvScuAbilityWin *w = WinFor(u, pos);
  BattleVren *v = VoskCon_GetPosVren(u->container, pos);
  if (!v) {
    w->state = AB_SHOW_DONE;
    return;
  }
  // Leaves the flags and the layer's position alone: RunChange alters the picture but does not
  // slide the window in.
  Prepare(w, pos, v);
}

BOOL BtlvScu_WaitAbilityWinChange(BtlvScu *u, u32 pos) { return RunChange(WinFor(u, pos)); }

} // namespace QZ_NS
