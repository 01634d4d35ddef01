// The upper screen of the battle view: the message window with its printing
// and waits, the window's blend fade, the level-up window, the whole-screen
// brightness fades and the unit's sub-procedure slot.
#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"
#include "gx/gx_g2.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/btl_main.h"
#include "m2/btl_string.h"
#include "m2/btl_vren.h"
#include "m2/btlv_scu.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/palette_fade.h"
#include "m2/print_stream.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"

namespace QZ_NS {

// Layer set-ups of the message window and the two ability windows.
QZ_MACHDATA QJL_BGSysHeader sMsgBGSetup;
QZ_ASSET(QZ_GAME_CODE, "btlv_scu_sMsgBGSetup", sMsgBGSetup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sAbilityBG2Setup;
QZ_ASSET(QZ_GAME_CODE, "btlv_scu_sAbilityBG2Setup", sAbilityBG2Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sAbilityBG3Setup;
QZ_ASSET(QZ_GAME_CODE, "btlv_scu_sAbilityBG3Setup", sAbilityBG3Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

// The two layers named here are used by different owners: the message window lies on layer 1,
// while layer 3 carries both the ability image and the level-up frame. That sharing is why
// BtlvScu_RestoreBG3 has to reload both sets of characters.
enum : u32 {
  SCU_ARC = 11,
  FILE_MSG_PALETTE = 357,
  FILE_MSG_FRAME = 356,
  FILE_ABILITY_PALETTE = 484,
  FILE_ABILITY_IMAGE = 483,
  FILE_ABILITY_BG2_SCREEN = 485,
  FILE_ABILITY_BG3_SCREEN = 486,
  FILE_LEVELUP_FRAME = 491,
  MSG_LAYER = 1,
  LEVELUP_LAYER = 3,
  MOVE_BG_SET_X = 0,
  MOVE_BG_SET_Y = 3,
  FILL_AS_IS = 17,
  CLEAR_COLOUR = 12,
  LETTER_COLOUR = 1,
  SHADOW_COLOUR = 9,
  SE_PAGE = 1351,
  UI_MSG_WAIT = 15,
  PAGE_WAIT_DEFAULT = 80,
  FAST_TEXT_SPEED = 2,
  HIDE_TASK_WORK = 24,
  TASK_PRIORITY = 1,
  PLANE_BACKDROP = 32,
  FADE_FRAMES = 6,
  // Six steps of 21162 come to 126972, which is 4 short of 31 * 4096 = 126976. The steps alone
  // never land on the full value, so BtlvScuWinFade_Update writes the exact end value once the
  // frames are used up.
  FADE_STEP_1 = 21162,  // about 5.17 a frame
  // Six steps of 6144 make 36864, or 9 * 4096, which is exactly the way from 7 to 16. A change to
  // FADE_FRAMES needs both steps worked out again.
  FADE_STEP_2 = 6144,   // 1.5 a frame
  LEVELUP_SCROLL_Y = 256,
  ABILITY_HIDDEN_X = 144,
  FX_SHIFT = 12,
};
constexpr FX_fx32 FX_ONE = 1 << FX_SHIFT;

// A streamed message runs down this list and goes back from MSG_NEXT to MSG_PRINT for each further
// page. A message printed at once jumps from MSG_WAIT_SHOW to MSG_WAIT_SE, as it has no stream to
// follow.
enum : u8 {
  MSG_SHOW,
  MSG_WAIT_SHOW,
  MSG_PRINT,
  MSG_WAIT_KEY,
  MSG_COUNTDOWN,
  MSG_NEXT,
  MSG_WAIT_SE,
  MSG_DONE,
};

// The record lives in the task's own work memory, so it may not be used once the task has ended.
// The unit it points to must outlive the task, because each run touches the unit's fade.
struct MsgWinHideTask {
  BtlvScu *unit;
  u8 step;
};
static_assert(sizeof(MsgWinHideTask) <= HIDE_TASK_WORK, "the hide task's record fits its work");

BOOL IsStudioLetterbox(const BtlvScu *u) { return GetStudioMode(u->main) == 2; }

// In studio mode 2 the window is cleared to pixel value 0, which a background layer shows as
// transparent, and Setup draws no frame there either. Text drawing, stream and clears must agree
// on this value, or letters would sit on boxes of another colour.
u8 ClearColour(const BtlvScu *u) { return IsStudioLetterbox(u) ? 0 : (u8)CLEAR_COLOUR; }

void SetTextColours(const BtlvScu *u) { QJL_TextRndUpdateColorIndexLUT(LETTER_COLOUR, SHADOW_COLOUR, ClearColour(u)); }

// The fill changes the bitmap in memory, and the flush sends it to the layer's characters. Without
// the flush the old text would stay on screen.
void ClearWindow(BmpWin *w, u8 colour) {
  QJL_BitmapFill(BmpWin_GetBitmap(w), colour);
  BmpWin_FlushChar(w);
}

// A member of the open archive into a layer's characters; the first
// character it went to (the loader's handle keeps its size above), or 0.
u32 LoadChars(QJL_ArcTool *arc, u32 member, u32 layer, HeapID heap) {
  if (!arc || member >= QJL_ArcToolGetDataMax(arc)) return 0;
  return QJL_BGSysLoadArcVCGRDynamic(arc, member, layer, 0, FALSE, heap) & 0xFFFF;
}

void LoadScreen(QJL_ArcTool *arc, u32 member, u32 layer, HeapID heap) {
  if (!arc || member >= QJL_ArcToolGetDataMax(arc)) return;
  QJL_G2DIOLoadVSCRSync(arc, member, layer, 0, 0, 0, FALSE, heap);
}

// Each palette is loaded only if the archive has that member. Colour 0 is then set to black in
// both the unfaded and the faded buffer, since a value changed in just one of them would leave the
// two copies at odds.
void LoadPalettes(BtlvScu *u, QJL_ArcTool *arc) {
  PaletteFade *fade = BtlvEffect_GetPaletteFade();
  if (!fade || !arc) return;
  const HeapID heap = u->heap;
  if (FILE_MSG_PALETTE < QJL_ArcToolGetDataMax(arc)) PaletteFade_LoadArcVCLR(fade, arc, FILE_MSG_PALETTE, heap, 0, 32, 0);
  if (FILE_ABILITY_PALETTE < QJL_ArcToolGetDataMax(arc))
    PaletteFade_LoadArcVCLREx(fade, arc, FILE_ABILITY_PALETTE, heap, 0, 48 * 2, 16, 16);
  for (u32 which = 0; which < 2; which++) {
    u16 *c = which ? PaletteFade_GetFadedBuffer(fade, 0) : PaletteFade_GetUnfadedBuffer(fade, 0);
    if (c) c[0] = 0;
  }
}

// The first run starts the fade, and later runs advance it until it reports its end. The window is
// wiped only then, so the text fades away instead of vanishing, and the count drops last so that a
// waiter sees a window already cleared.
void MsgWinHideTask_Run(QJL_TCBEx *task, void *work) {
  MsgWinHideTask *t = (MsgWinHideTask *)work;
  BtlvScu *u = t->unit;
  switch (t->step) {
  case 0:
    BtlvScuWinFade_StartHide(&u->winFade);
    t->step = 1;
    break;
  default:
    if (!BtlvScuWinFade_Update(&u->winFade)) break;
    ClearWindow(u->msgWin, ClearColour(u));
    u->changeCount--;
    QJL_TCBExRequestEnd(task);
    break;
  }
}

// Runs in the sub-procedure slot and reads the request BtlvScu_StartMoveEffect stored in the unit.
// The message window is faded out and wiped before the animation starts, and the sound is stopped
// once the effect system is idle again.
BOOL MoveEffectProc(s32 *seq, void *arg) {
  BtlvScu *u = (BtlvScu *)arg;
  switch (*seq) {
  case 0:
    BtlvScuWinFade_StartHide(&u->winFade);
    (*seq)++;
    return FALSE;
  case 1:
    if (!BtlvScuWinFade_Update(&u->winFade)) return FALSE;
    ClearWindow(u->msgWin, ClearColour(u));
    BtlvEffect_StartMove(&u->op.move);
    (*seq)++;
    return FALSE;
  case 2:
    if (BtlvEffect_IsBusy()) return FALSE;
    QJL_SndStop();
    (*seq)++;
    return FALSE;
  default: return TRUE;
  }
}

// The bitmap is refilled first because it still holds the previous page, whose letters would show
// through the new ones. The caller must flush the window afterwards.
void LevelUpDraw(BtlvScu *u) {
  QJL_BitmapFill(u->levelUpBitmap, CLEAR_COLOUR);
  QJL_TextRendererDrawToBitmap(u->levelUpBitmap, 0, 0, u->text, u->largeFont);
}

// The stored values are shifted by one: out[0] is levelUpValues[1] and out[5] is levelUpValues[6].
// Entry 0 is not part of what the window prints.
void LevelUpValues(const BtlvScu *u, s32 out[6]) {
  for (u32 i = 0; i < 6; i++) out[i] = u->levelUpValues[i + 1];
}

// The work is spread over four frames: frame and map, text, characters, then the scroll. The
// scroll comes last so that the window is complete when it moves into view. It starts at tile row
// 37, pixel 296, and a scroll of 256 puts it at pixel 40 of the screen.
BOOL LevelUpOpenProc(s32 *seq, void *arg) {
  BtlvScu *u = (BtlvScu *)arg;
  s32 v[6];
  switch (*seq) {
  case 0:
    QJL_TextRndUpdateColorIndexLUT(LETTER_COLOUR, SHADOW_COLOUR, CLEAR_COLOUR);
    BmpWin_FlushMap(u->levelUpWin);
    BmpWin_MakeFrameScreen(u->levelUpWin, u->levelUpFrameBase, 3);
    QJL_BitmapFill(u->levelUpBitmap, CLEAR_COLOUR);
    QJL_BGSysLoadScr(LEVELUP_LAYER);
    break;
  case 1:
    LevelUpValues(u, v);
    BtlString_FormatLevelUpGains(u->text, v);
    QJL_TextRendererDrawToBitmap(u->levelUpBitmap, 0, 0, u->text, u->largeFont);
    break;
  case 2: BmpWin_FlushChar(u->levelUpWin); break;
  case 3:
    QJL_BGSysMoveBG(LEVELUP_LAYER, MOVE_BG_SET_X, 0);
    QJL_BGSysMoveBG(LEVELUP_LAYER, MOVE_BG_SET_Y, LEVELUP_SCROLL_Y);
    QJL_SndSEPlay(SE_PAGE);
    break;
  default: return TRUE;
  }
  (*seq)++;
  return FALSE;
}

// Replaces the gains with the creature's present stats in the same window, so it expects the
// window to be open. The numbers stay 0 without a creature, and entries 1 to 6 of levelUpValues
// are overwritten, so the gains are gone afterwards.
BOOL LevelUpStatsProc(s32 *seq, void *arg) {
  BtlvScu *u = (BtlvScu *)arg;
  s32 v[6];
  switch (*seq) {
  case 0: {
    u16 stats[6] = {};
    if (u->levelUpVren) BattleVren_GetSrcStats(GetSrcData(u->levelUpVren), stats);
    for (u32 i = 0; i < 6; i++) u->levelUpValues[i + 1] = stats[i];
    LevelUpValues(u, v);
    BtlString_FormatLevelUpStats(u->text, v);
    LevelUpDraw(u);
    break;
  }
  case 1:
    BmpWin_FlushChar(u->levelUpWin);
    QJL_SndSEPlay(SE_PAGE);
    break;
  default: return TRUE;
  }
  (*seq)++;
  return FALSE;
}

BOOL LevelUpCloseProc(s32 *seq, void *arg) {
  BtlvScu *u = (BtlvScu *)arg;
  switch (*seq) {
  case 0: {
    BmpWin *w = u->levelUpWin;
    // The cleared area is one tile larger on each side than the window, to take the frame with it.
    // With the window at 21, 37 and a size of 10 by 12, the area starts at 20, 36 and measures 12
    // by 14.
    QJL_BGSysFillScrArea(LEVELUP_LAYER, 0, (u8)(BmpWin_GetPosX(w) - 1), (u8)(BmpWin_GetPosY(w) - 1),
                         (u8)(BmpWin_GetSizeX(w) + 2), (u8)(BmpWin_GetSizeY(w) + 2), FILL_AS_IS);
    QJL_BGSysLoadScr(LEVELUP_LAYER);
    QJL_SndSEPlay(SE_PAGE);
    break;
  }
  case 1:
    QJL_BGSysMoveBG(LEVELUP_LAYER, MOVE_BG_SET_X, -(s32)ABILITY_HIDDEN_X);
    QJL_BGSysMoveBG(LEVELUP_LAYER, MOVE_BG_SET_Y, 0);
    break;
  default: return TRUE;
  }
  (*seq)++;
  return FALSE;
}

// Held keys speed up the printing, while a new press ends a wait. The two are kept apart because a
// key still held from fast printing would otherwise skip each page as soon as it was full.
BOOL AnyKeyHeld() { return (GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchHeld(); }

BOOL AnyKeyNew() { return (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchPressed(); }

} // namespace

// ---- the window fade

void BtlvScuWinFade_Init(BtlvScuWinFade *f, BmpWin *window) {
  f->window = window;
  f->coef1 = 31 * FX_ONE;
  f->coef2 = 7 * FX_ONE;
  f->step1 = f->step2 = 0;
  f->state = SCU_FADE_SHOWN;
  f->framesLeft = 0;
  G2_SetBlendAlpha(PLANE_BG1, PLANE_BG0 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ | PLANE_BACKDROP, 31, 7);
}

// Does nothing if the window is already hidden or on its way out, in which case a following Update
// just carries on or returns TRUE. A hide during a show begins again from the full weights, not
// from the weights reached so far.
void BtlvScuWinFade_StartHide(BtlvScuWinFade *f) {
  if (f->state != SCU_FADE_SHOWN && f->state != SCU_FADE_SHOWING) return;
  f->coef1 = 31 * FX_ONE;
  f->coef2 = 7 * FX_ONE;
  f->step1 = -FADE_STEP_1;
  f->step2 = FADE_STEP_2;
  f->framesLeft = FADE_FRAMES;
  f->state = SCU_FADE_HIDING;
}

// Acts only on a window that is hidden or hiding, so a message following another in a visible
// window gets no new fade. With keepContents the bitmap is left alone, which text drawn beforehand
// depends on; otherwise the window is wiped before it comes up.
void BtlvScuWinFade_StartShow(BtlvScuWinFade *f, BOOL keepContents, u8 clearColour) {
  if (f->state != SCU_FADE_HIDING && f->state != SCU_FADE_HIDDEN) return;
  if (!keepContents && f->window) ClearWindow(f->window, clearColour);
  f->coef1 = 0;
  f->coef2 = 16 * FX_ONE;
  f->step1 = FADE_STEP_1;
  f->step2 = -FADE_STEP_2;
  f->framesLeft = FADE_FRAMES;
  f->state = SCU_FADE_SHOW_REQUESTED;
}

// Call once a frame until it returns TRUE. A hide takes six steps, a seventh call that sets the
// end values, and returns TRUE on the eighth; a show has one more call in front for the request.
// The show's steps reach only 126972 >> 12 = 30, so the seventh sets 31.
BOOL BtlvScuWinFade_Update(BtlvScuWinFade *f) {
  switch (f->state) {
  case SCU_FADE_SHOW_REQUESTED: f->state = SCU_FADE_SHOWING; return FALSE;
  case SCU_FADE_HIDING:
  case SCU_FADE_SHOWING:
    if (f->framesLeft) {
      f->coef1 += f->step1;
      f->coef2 += f->step2;
      f->framesLeft--;
    } else if (f->state == SCU_FADE_HIDING) {
      f->coef1 = 0;
      f->coef2 = 16 * FX_ONE;
      f->state = SCU_FADE_HIDDEN;
    } else {
      f->coef1 = 31 * FX_ONE;
      f->coef2 = 7 * FX_ONE;
      f->state = SCU_FADE_SHOWN;
    }
    G2_ChangeBlendAlpha((u32)(f->coef1 >> FX_SHIFT), (u32)(f->coef2 >> FX_SHIFT));
    return FALSE;
  default: return TRUE;
  }
}

// ---- the unit

BtlvScu *BtlvScu_Create(BtlvCore *core, BtlMainWork *main, VoskCon *container, QJL_TCBExMgr *tasks,
                        QJL_Font *largeFont, QJL_Font *smallFont, u8 clientId, HeapID heap) {
  BtlvScu *u = (BtlvScu *)QJL_HeapAlloc(heap, sizeof(BtlvScu), TRUE);
  u->core = core;
  u->main = main;
  u->container = container;
  u->tasks = tasks;
  u->largeFont = largeFont;
  u->smallFont = smallFont;
  u->clientId = clientId;
  u->heap = heap;
  u->text = QJL_StrBufCreate(BTLV_SCU_TEXT_CHARS, heap);
  for (QJL_StrBuf *&l : u->line) l = QJL_StrBufCreate(BTLV_SCU_LINE_CHARS, heap);
  return u;
}

// The layers come first because the characters, screens and windows are all placed on them. The
// first characters of the ability image and the level-up frame are kept in the unit, so that
// BtlvScu_RestoreBG3 can load them to the same place again.
void BtlvScu_Setup(BtlvScu *u) {
  QJL_BGSysCreateBG(1, &sMsgBGSetup, BG_MODE_TEXT);
  QJL_BGSysCreateBG(2, &sAbilityBG2Setup, BG_MODE_TEXT);
  QJL_BGSysCreateBG(3, &sAbilityBG3Setup, BG_MODE_TEXT);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCU_ARC, u->heap);
  LoadPalettes(u, arc);
  QJL_BGSysFillScr(MSG_LAYER, 0);
  QJL_BGSysFillChar(MSG_LAYER, 0, 1, 0);
  const u32 msgFrame = LoadChars(arc, FILE_MSG_FRAME, MSG_LAYER, u->heap);
  u->abilityWinBase = (u16)LoadChars(arc, FILE_ABILITY_IMAGE, 3, u->heap);
  LoadScreen(arc, FILE_ABILITY_BG2_SCREEN, 2, u->heap);
  LoadScreen(arc, FILE_ABILITY_BG3_SCREEN, 3, u->heap);

  const BOOL letterbox = IsStudioLetterbox(u);
  u->msgWin = BmpWin_CreateDynamic(MSG_LAYER, 1, 19, 30, 4, 0, FALSE);
  u->msgBitmap = BmpWin_GetBitmap(u->msgWin);
  BmpWin_FlushMap(u->msgWin);
  if (!letterbox) BmpWin_MakeFrameScreen(u->msgWin, (u16)msgFrame, 0);
  ClearWindow(u->msgWin, ClearColour(u));

  u->levelUpFrameBase = (u16)LoadChars(arc, FILE_LEVELUP_FRAME, LEVELUP_LAYER, u->heap);
  u->levelUpWin = BmpWin_CreateDynamic(LEVELUP_LAYER, 21, 37, 10, 12, 3, FALSE);
  u->levelUpBitmap = BmpWin_GetBitmap(u->levelUpWin);
  if (arc) QJL_ArcToolFree(arc);

  BtlvScuWinFade_Init(&u->winFade, u->msgWin);
  BtlvScu_InitGauges(u);
  BtlvScu_InitAbilityWins(u);

  for (u32 layer = 1; layer <= 3; layer++) QJL_BGSysLoadScr(layer);
  QJL_BGSysSetBGEnabledA(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  if (letterbox) {
    GX_SetVisibleWnd(1);
    G2_SetWnd0InsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
    // Outside window 0 only the message layer is drawn. The layer is moved down 8 pixels, so the
    // text at tile row 19 starts at 152 + 8 = 160, just under the window's lower edge at 158.
    G2_SetWndOutsidePlane(PLANE_BG1, FALSE);
    G2_SetWnd0Position(0, 8, 255, 158);
    QJL_BGSysMoveBG(MSG_LAYER, MOVE_BG_SET_Y, -8);
  } else {
    GX_SetVisibleWnd(0);
  }
}

void BtlvScu_Delete(BtlvScu *u) {
  if (!u) return;
  // A stream still printing would draw into the freed window.
  if (u->stream) PrintStream_Delete(u->stream);
  BtlvScu_QuitAbilityWins(u);
  for (u32 i = 0; i < BTLV_SCU_POS_NONE; i++) BtlvScuGauge_Quit(&u->gauge[i]);
  if (u->msgWin) BmpWin_Free(u->msgWin);
  if (u->levelUpWin) BmpWin_Free(u->levelUpWin);
  for (u32 layer = 1; layer <= 3; layer++) QJL_BGSysReleaseBG(layer);
  QJL_StrBufFree(u->text);
  for (QJL_StrBuf *l : u->line) QJL_StrBufFree(l);
  QJL_HeapFree(u);
}

// Reloads layer 3 after something else has used it. The characters go back to the bases found in
// Setup, not to newly chosen ones, because existing map entries and later frame drawing refer to
// those numbers.
void BtlvScu_RestoreBG3(BtlvScu *u) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCU_ARC, u->heap);
  if (arc && FILE_ABILITY_IMAGE < QJL_ArcToolGetDataMax(arc))
    QJL_BGSysLoadArcVCGRStatic(arc, FILE_ABILITY_IMAGE, 3, u->abilityWinBase, 0, FALSE, u->heap);
  if (arc && FILE_LEVELUP_FRAME < QJL_ArcToolGetDataMax(arc))
    QJL_BGSysLoadArcVCGRStatic(arc, FILE_LEVELUP_FRAME, 3, u->levelUpFrameBase, 0, FALSE, u->heap);
  QJL_BGSysClearScr(3);
  LoadScreen(arc, FILE_ABILITY_BG3_SCREEN, 3, u->heap);
  if (arc) QJL_ArcToolFree(arc);
}

// ---- the message

void BtlvScu_PrintMsgAtOnce(BtlvScu *u, const QJL_StrBuf *str) {
  QJL_BitmapFill(u->msgBitmap, ClearColour(u));
  SetTextColours(u);
  QJL_TextRendererDrawToBitmap(u->msgBitmap, 0, 0, str, u->largeFont);
  BmpWin_FlushChar(u->msgWin);
  u->msgState = MSG_SHOW;
  u->countdown = u->pageWait = u->finalWait = 0;
  u->printAtOnce = 1;
  u->justFinished = 0;
}

// The previous message must have run to its end, because u->stream is overwritten here and
// MSG_NEXT is where a finished stream is deleted. The letter colours stay set until then, as the
// stream draws in later frames.
void BtlvScu_StartMsg(BtlvScu *u, const QJL_StrBuf *str, u16 wait, u32 (*callback)(u32)) {
  QJL_BitmapFill(u->msgBitmap, ClearColour(u));
  SetTextColours(u);
  u->stream = PrintStream_CreateWithCallback(u->msgWin, 0, 0, str, u->largeFont, GetTextWait(u->main), u->tasks, 0,
                                             u->heap, ClearColour(u), callback);
  // The stream is held until the window has faded in, so no letters are printed unseen.
  if (u->stream) PrintStream_Pause(u->stream);
  u->msgState = MSG_SHOW;
  u->printAtOnce = 0;
  u->justFinished = 0;
  // The default wait holds each full page for 80 frames and the last one not at all. An explicit
  // wait of 40 holds every page, the last included, for 40 frames.
  if (wait == BTLV_SCU_MSG_WAIT_DEFAULT) {
    u->pageWait = PAGE_WAIT_DEFAULT;
    u->finalWait = 0;
  } else {
    u->pageWait = u->finalWait = wait;
  }
  u->countdown = u->pageWait;
}

// Call once a frame until it returns TRUE. In a link battle the keys neither speed the text nor
// cut a wait, so its pace does not depend on the local player. If no stream could be made, the
// message skips to its end instead of hanging.
BOOL BtlvScu_WaitMsg(BtlvScu *u) {
  const BOOL comm = GetCommMode(u->main) != 0;
  switch (u->msgState) {
  case MSG_SHOW:
    BtlvScuWinFade_StartShow(&u->winFade, u->printAtOnce, ClearColour(u));
    u->msgState = MSG_WAIT_SHOW;
    [[fallthrough]];
  case MSG_WAIT_SHOW:
    if (!BtlvScuWinFade_Update(&u->winFade)) return FALSE;
    if (u->printAtOnce) {
      u->msgState = MSG_WAIT_SE;
      return FALSE;
    }
    if (u->stream) PrintStream_Resume(u->stream);
    u->msgState = MSG_PRINT;
    [[fallthrough]];
  case MSG_PRINT:
    if (!u->stream) {
      u->msgState = MSG_WAIT_SE;
      return FALSE;
    }
    if (!comm) {
      if (AnyKeyHeld())
        PrintStream_SetFastWait(u->stream, TextSpeed_GetWait(FAST_TEXT_SPEED));
      else
        PrintStream_ClearFast(u->stream);
    }
    u->streamState = PrintStream_GetState(u->stream);
    if (u->streamState != SCU_STREAM_PRINTING) {
      u->msgState = comm ? MSG_COUNTDOWN : MSG_WAIT_KEY;
      if (u->streamState == SCU_STREAM_FINISHED) {
        // The last page swaps the page wait for the final wait, which is 0 after a default start.
        u->countdown = u->finalWait;
        u->justFinished = 1;
      }
    }
    return FALSE;
  case MSG_WAIT_KEY:
    u->msgState = MSG_COUNTDOWN;
    [[fallthrough]];
  case MSG_COUNTDOWN:
    // Outside a link battle a new press ends the wait on any of its frames,
    // not only on the first: a press made while the page waits is not lost.
    if (!comm && AnyKeyNew()) u->countdown = 0;
    if (u->countdown) {
      u->countdown--;
      return FALSE;
    }
    u->msgState = MSG_NEXT;
    return FALSE;
  case MSG_NEXT:
    if (u->streamState == SCU_STREAM_FINISHED) {
      QJL_TextRndResetColorIndexLUT();
      PrintStream_Delete(u->stream);
      u->stream = nullptr;
      u->msgState = MSG_WAIT_SE;
    } else {
      PrintStream_Continue(u->stream);
      QJL_SndSEPlay(SE_PAGE);
      u->msgState = MSG_PRINT;
      u->countdown = u->pageWait;
    }
    return FALSE;
  case MSG_WAIT_SE:
    if (QJL_SndIsPlaying(SE_PAGE)) return FALSE;
    u->msgState = MSG_DONE;
    return FALSE;
  default: return TRUE;
  }
}

// Reports the end of the printing once: reading the flag clears it, so a second call returns FALSE
// until another stream finishes.
BOOL BtlvScu_IsMsgFinished(BtlvScu *u) {
  const BOOL f = u->justFinished;
  u->justFinished = 0;
  return f;
}

void BtlvScu_StartWaitMsg(BtlvScu *u) {
  BtlString_LoadUIMsg(u->text, UI_MSG_WAIT);
  BtlvScu_StartMsg(u, u->text, 0, nullptr);
}

BOOL BtlvScu_WaitWaitMsg(BtlvScu *u) { return BtlvScu_WaitMsg(u); }

void BtlvScu_HideWaitMsg(BtlvScu *) {}

// The count goes up only when the task exists, and the task takes it down at its end. If no task
// could be added, BtlvScu_WaitMsgWinHide is therefore not left waiting.
void BtlvScu_StartMsgWinHide(BtlvScu *u) {
  QJL_TCBEx *task = QJL_TCBExMgrAddTask(u->tasks, MsgWinHideTask_Run, HIDE_TASK_WORK, TASK_PRIORITY);
  if (!task) return;
  MsgWinHideTask *t = (MsgWinHideTask *)QJL_TCBExGetData(task);
  t->unit = u;
  t->step = 0;
  u->changeCount++;
}

BOOL BtlvScu_WaitMsgWinHide(BtlvScu *u) { return u->changeCount == 0; }

// ---- the whole-screen fades

void BtlvScu_StartFadeOut(BtlvScu *) { QJL_FadeSet(1, 0, 16, -3); }

// The window is wiped before the brightness starts to change, so that old text does not come up
// with the picture.
void BtlvScu_StartFadeIn(BtlvScu *u) {
  ClearWindow(u->msgWin, CLEAR_COLOUR);
  QJL_FadeSet(1, 16, 0, -3);
}

BOOL BtlvScu_IsFadeDone(BtlvScu *) { return !QJL_FadeIsRunning(); }

// ---- the level-up window

void BtlvScu_StartLevelUpWinOpen(BtlvScu *u, BattleVren *creature, const u16 *values) {
  u->levelUpVren = creature;
  for (u32 i = 0; i < BTLV_SCU_LEVELUP_VALUES; i++) u->levelUpValues[i] = values ? values[i] : 0;
  BtlvScu_SetSubProc(u, LevelUpOpenProc);
}

void BtlvScu_StartLevelUpWinStats(BtlvScu *u) { BtlvScu_SetSubProc(u, LevelUpStatsProc); }

void BtlvScu_StartLevelUpWinClose(BtlvScu *u) { BtlvScu_SetSubProc(u, LevelUpCloseProc); }

BOOL BtlvScu_WaitLevelUpWinOpen(BtlvScu *u) { return BtlvScu_RunSubProc(u); }

BOOL BtlvScu_WaitLevelUpWinStats(BtlvScu *u) { return BtlvScu_RunSubProc(u); }

BOOL BtlvScu_WaitLevelUpWinClose(BtlvScu *u) { return BtlvScu_RunSubProc(u); }

// ---- the move animation

void BtlvScu_StartMoveEffect(BtlvScu *u, u32 atkViewPos, u32 defViewPos, u16 move, u32 animType, u32 variant,
                             u32 extra) {
  BtlvMoveRequest &r = u->op.move;
  r.move = move;
  r.atkPos = (u8)atkViewPos;
  r.defPos = (u8)defViewPos;
  r.animType = animType;
  r.variant = variant;
  r.extra = extra;
  BtlvScu_SetSubProc(u, MoveEffectProc);
}

BOOL BtlvScu_WaitMoveEffect(BtlvScu *u) { return BtlvScu_RunSubProc(u); }

// ---- the sub-procedure slot

void BtlvScu_SetSubProc(BtlvScu *u, BtlvScuProc proc) {
  u->preProc = nullptr;
  u->subProc = proc;
  u->subProcArg = u;
  u->subSeq = 0;
}

// Runs one step a frame. When a preProc ends, the sequence goes back to 0 and the main procedure
// starts on the next call. An empty slot counts as finished, and a finished procedure is removed,
// so further calls keep returning TRUE.
BOOL BtlvScu_RunSubProc(BtlvScu *u) {
  if (u->preProc) {
    if (u->preProc(&u->subSeq, u->subProcArg)) {
      u->preProc = nullptr;
      u->subSeq = 0;
    }
    return FALSE;
  }
  if (!u->subProc) return TRUE;
  if (!u->subProc(&u->subSeq, u->subProcArg)) return FALSE;
  u->subProc = nullptr;
  return TRUE;
}

} // namespace QZ_NS
