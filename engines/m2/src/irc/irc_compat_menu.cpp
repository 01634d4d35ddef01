// The compatibility checker's menu. The connection sequence calls each of
// the link's steps every frame until it reports completion; the bar can stop
// it until the last handshake, and a peer already past the handshakes
// starts the games at once.
#include "m2/irc_compat_menu.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/arc.h"
#include "m2/bitmap.h"
#include "m2/g2d_io.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/hollow_rival.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/trainer_log.h"

namespace QZ_NS {

// IrcCompatMenu_Main is called every frame and returns 0 until its last phase, when it returns 1
// to end the process.
QZ_MACHDATA PROC_FUNCTIONS IRC_COMPAT_MENU_PROC_FUNCTIONS = {IrcCompatMenu_Init, IrcCompatMenu_Main,
                                                            IrcCompatMenu_Exit};

QZ_MACHDATA IrcCompatMenuButtonDef sIrcCompatMenuButtonDefs[IRC_COMPAT_MENU_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "irc_compat_menu_sIrcCompatMenuButtonDefs", sIrcCompatMenuButtonDefs, "u16")
QZ_MACHDATA static QJL_BGSysVRAMBanks sIrcCompatMenuVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "irc_compat_menu_sIrcCompatMenuVRAMConfig", sIrcCompatMenuVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sIrcCompatMenuLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "irc_compat_menu_sIrcCompatMenuLCDConfig", sIrcCompatMenuLCDConfig, "s32*4")
QZ_MACHDATA static u32 sIrcCompatMenuBGs[IRC_COMPAT_MENU_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "irc_compat_menu_sIrcCompatMenuBGs", sIrcCompatMenuBGs, "u32")
QZ_MACHDATA static u32 sIrcCompatMenuBGModes[IRC_COMPAT_MENU_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "irc_compat_menu_sIrcCompatMenuBGModes", sIrcCompatMenuBGModes, "u32")
QZ_MACHDATA static QJL_BGSysHeader sIrcCompatMenuBGSetups[IRC_COMPAT_MENU_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "irc_compat_menu_sIrcCompatMenuBGSetups", sIrcCompatMenuBGSetups,
         "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  HEAP = IRC_COMPAT_MENU_HEAP,
  MSG_FILE = 58,
  ACTORS = 128,
  MSG_READY = 2,
  MSG_CONNECTING = 3,
  MSG_FOUND = 4,
  MSG_MENU = 5,
  MSG_TITLE = 10,
  BUTTON_LAYER = 2,
  BAR_LAYER = 0,
  BAR_TASK_PALETTE = 14,
  BAR_OBJ_SLOT = 0,
  BAR_LABEL_BACK = 0,
  BAR_LABEL_STOP = 1,
  SCROLL_LINES = 88,
  SCROLL_FRAMES = 120,
  BG_SET_Y = 3,
  MUSIC = 1322,
  SE_LINKED = 1620,
  SE_READY = 1611,
  SE_BUTTON = 1352,
  FLASH_FRAMES = 16,
  // This is a mask on the flash counter, not a count: counter values 0 to 3 and 8 to 11 give the
  // normal palette, 4 to 7 and 12 to 15 the highlighted one.
  FLASH_BIT = 4,
  MESSAGE_WAIT = 60,
  READY_WAIT = 30,
  RANKING_WAIT = 10,
  // The screen is 192 lines high, so 208 is 16 lines below its bottom edge, just as HEART_ABOVE is
  // 16 lines above its top.
  HEART_BELOW = 208,
  HEART_EVERY = 32,
  HEART_MALE = 13,
  HEART_FEMALE = 12,
  FADE_BOTH = 3,
  RECT_END = 255,
  ARC_GFX = 93,
  ARC_TEXT = 23,
  FILE_BG_PALETTE = 1,
  FILE_TEXT_PALETTE = 5,
  FILE_FRAME = 49,
  FILE_OBJ_PALETTE = 12,
  FILE_OBJ_CHARS = 11,
  FILE_OBJ_CELLS = 10,
  FILE_OBJ_ANIMS = 9,
  TEXT_PALETTE = 8,
  PALETTE_BYTES = 32,
  WINDOW_LAYER = 5,
  TITLE_LAYER = 7,
  FRAME_PALETTE = 6,
  EMBLEM_X = 129,
  EMBLEM_Y = 104,
  EMBLEM_ANIM = 15,
  EMBLEM_BG_PRIORITY = 2,
  HEART_BG_PRIORITY = 3,
  UPPER = CLACT_VRAM_SUB,  // the upper screen is the sub engine's
  LABEL_FILL = 4,
};

// The rectangle's palette normally and when highlighted, by button.
constexpr s32 HEART_ABOVE = -16;
constexpr u32 kButtonPalettes[IRC_COMPAT_MENU_BUTTONS][2] = {{11, 12}, {4, 9}};

void Show(IrcCompatMenuWork *w, u32 message) { IrcScreen_Print(&w->main, message); }

s32 Sign(s32 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// This is a straight-line position in whole pixels. The division is unsigned, so the distance is
// scaled as a magnitude and its sign put back afterwards. From 208 to -16 at frame 60 of 240: 224
// * 60 / 240 = 56, and 208 - 56 = 152. Frames must not be zero, and a frame past the end is not
// clamped.
s32 Along(s32 from, s32 to, s32 frame, s32 frames) {
  const u32 span = (u32)(to > from ? to - from : from - to);
  return from + Sign(to - from) * (s32)_u32_div_f(span * (u32)frame, (u32)frames);
}

// The touch manager calls this from inside QJL_BMN_Main. It only notes which button was touched;
// IrcCompatMenuButtons_Update decides afterwards whether the touch counts.
void ButtonTouched(u32 button, u32 event, void *arg) {
  if (event != QJL_BMN_EVENT_TOUCH) return;
  IrcCompatMenuButtons *b = (IrcCompatMenuButtons *)arg;
  b->last = (u16)button;
  b->touched = 1;
}

// Only the palette numbers in the layer's screen data change here. IrcCompatMenuButtons_Update
// loads the screen afterwards so that a flash can be seen.
void PaintButton(IrcCompatMenuButtons *b, u32 i, u32 palette) {
  const IrcCompatMenuButtonDef &d = b->defs[i];
  b->palettes[i] = palette;
  if (QJL_BGSysGet())
    QJL_BGSysSetScrPaletteNo(b->layer, (u8)d.x, (u8)d.y, (u8)d.width, (u8)d.height, palette);
}

// Without a game system the save comes from the global instance, which lets the hearts be set up
// even when the process has no parameters.
SaveControl *Save(GameSystem *gs) {
  return gs ? GameData_GetSaveControl(GSYS_GetGameData(gs)) : SaveControl_GetInstance();
}

// The pictures of archive 93: the layers' tiles and screens, the window
// frame, and the hearts' and emblem's cells on the upper screen.
void LoadPictures(IrcCompatMenuWork *w) {
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GFX, HEAP);
  // Without the archive the emblem stays null, which is why its later uses test the pointer first.
  if (!arc) return;
  QJL_G2DIOLoadArcVCLRDefault(arc, FILE_BG_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 0, HEAP);
  QJL_G2DIOLoadArcVCLRDefault(arc, FILE_BG_PALETTE, G2DIO_PLTT_SUB_BG, 0, 0, HEAP);
  // Layers 3 and 6 take the same tiles and screen, which gives both screens the same backdrop.
  const struct {
    u32 chars, screen, layer;
  } loads[] = {{0, 4, 3}, {0, 4, 6}, {48, 44, 4}, {42, 43, 2}};
  for (const auto &l : loads) IrcScreen_LoadBG(arc, l.chars, l.screen, l.layer, HEAP);
  IrcScreen_LoadFrame(&w->graphics, arc, FILE_FRAME, WINDOW_LAYER, HEAP);
  IrcScreen_LoadObjects(&w->graphics, arc, FILE_OBJ_PALETTE, FILE_OBJ_CHARS, FILE_OBJ_CELLS, FILE_OBJ_ANIMS, UPPER,
                        HEAP);
  QJL_ArcToolFree(arc);
  // The text palette goes to byte 8 * 32 = 256, the start of palette 8, after the picture palette
  // has been loaded from offset 0. In the opposite order the pictures' colours could overwrite it.
  QJL_BGSysLoadVCLRDefault(ARC_TEXT, FILE_TEXT_PALETTE, G2DIO_PLTT_MAIN_BG, TEXT_PALETTE * PALETTE_BYTES,
                           PALETTE_BYTES, HEAP);
  QJL_BGSysLoadVCLRDefault(ARC_TEXT, FILE_TEXT_PALETTE, G2DIO_PLTT_SUB_BG, TEXT_PALETTE * PALETTE_BYTES,
                           PALETTE_BYTES, HEAP);
  w->emblem = IrcScreen_AddActor(&w->graphics, EMBLEM_X, EMBLEM_Y, EMBLEM_ANIM, EMBLEM_BG_PRIORITY, UPPER, HEAP);
  // The emblem holds still until the fade-in has ended; IrcCompatMenu_Main then starts its
  // animation.
  if (w->emblem) ClActor_SetAutoAnim(w->emblem, FALSE);
}

} // namespace

// ---------------------------------------------------------------- process

int IrcCompatMenu_Init(QJL_Proc *proc, int *, void *param, void *) {
  // Everything the menu allocates comes from this heap, so it is created first and deleted last,
  // in IrcCompatMenu_Exit.
  QJL_HeapCreateChild(1, HEAP, IRC_COMPAT_MENU_HEAP_SIZE);
  IrcCompatMenuWork *w = (IrcCompatMenuWork *)QJL_ProcInitSubsystem(proc, sizeof(IrcCompatMenuWork), HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = (IrcCompatMenuParam *)param;
  IrcScreen_SetUp(&w->graphics, &sIrcCompatMenuVRAMConfig, &sIrcCompatMenuLCDConfig, sIrcCompatMenuBGs,
                  sIrcCompatMenuBGModes, sIrcCompatMenuBGSetups, IRC_COMPAT_MENU_LAYERS, ACTORS, HEAP);
  IrcScreen_TextInit(&w->text, MSG_FILE, HEAP);
  LoadPictures(w);
  w->main.message = w->title.message = IRC_SCREEN_NO_MESSAGE;
  IrcCompatMenuButtons_Init(&w->buttons, BUTTON_LAYER, sIrcCompatMenuButtonDefs, IRC_COMPAT_MENU_BUTTONS, HEAP);
  // The labels read the definitions, count and layer that IrcCompatMenuButtons_Init has just
  // stored, so the two calls cannot be swapped.
  IrcCompatMenuButtons_DrawLabels(&w->buttons, &w->text, HEAP);
  IrcScreen_OpenWindow(&w->main, &w->text, WINDOW_LAYER, 1, 18, 30, 5, TEXT_PALETTE, 15,
                       QJL_TextRndPackColour(1, 2, 15), FALSE, HEAP);
  IrcScreen_DrawFrame(&w->main, &w->graphics, FRAME_PALETTE);
  Show(w, MSG_MENU);
  IrcScreen_OpenWindow(&w->title, &w->text, TITLE_LAYER, 6, 3, 20, 5, TEXT_PALETTE, 1,
                       QJL_TextRndPackColour(15, 14, 1), TRUE, HEAP);
  IrcScreen_Print(&w->title, MSG_TITLE);
  if (QJL_BGSysGet()) {
    QJL_BGSysScaleBGReq(TITLE_LAYER, 0, BG_SCALE_ONE);
    QJL_BGSysScaleBGReq(TITLE_LAYER, 3, BG_SCALE_ONE);
    QJL_BGSysAdjustBGOriginReq(TITLE_LAYER, 9, 128);
    QJL_BGSysAdjustBGOriginReq(TITLE_LAYER, 12, 40);
  }
  // Layers 4 and 7 start 88 lines away from their resting place; after the fade-in the scroll
  // brings both to 0 together.
  QJL_BGSysMoveBGReq(4, BG_SET_Y, SCROLL_LINES);
  QJL_BGSysMoveBGReq(7, BG_SET_Y, SCROLL_LINES);
  // The hearts' count, places and animations must be known before their actors are made, so this
  // call comes first.
  IrcCompatMenuHearts_Init(&w->hearts, w->param ? w->param->gameSystem : nullptr);
  IrcCompatMenuHearts_CreateActors(&w->hearts, &w->graphics, HEAP);
  // The bar borrows the actor unit, the font and the print queue, so the graphics and the text
  // must already be set up, and must outlive it.
  w->bar = IrcAppBar_Create(w->graphics.unit, BAR_LAYER, BAR_TASK_PALETTE, BAR_OBJ_SLOT, w->text.font, w->text.queue, HEAP);
  const u32 mode = w->param ? w->param->entryMode : IRC_MENU_ENTRY_FIRST;
  // Coming back from a match, the old connection has to be closed before the menu opens, and
  // StepReturn does that. Other entries go straight to the menu.
  IrcCompatMenu_SetStep(w, mode == IRC_MENU_ENTRY_MATCH ? IrcCompatMenu_StepReturn : IrcCompatMenu_StepMenu);
  QJL_SndBGMStopImmediate();
  if (w->param && w->param->link) CompatibleIrcSys_SetCount(w->param->link, 0);
  return 1;
}

// The phases run from fade-in through the scroll and steps to fade-out. Steps run only in phase 3,
// so the menu's buttons take no touches during a fade. Text, bar and actors are still served in
// every phase but the last, which keeps the picture moving while it fades.
int IrcCompatMenu_Main(QJL_Proc *, int *seq, void *, void *work) {
  IrcCompatMenuWork *w = (IrcCompatMenuWork *)work;
  switch (*seq) {
  case 0: *seq = 1; break;
  case 1:
    QJL_FadeSet(FADE_BOTH, 16, 0, 0);
    *seq = 2;
    break;
  case 2:
    if (!QJL_FadeIsRunning()) {
      w->emblemAnimating = 1;
      if (w->emblem) ClActor_SetAutoAnim(w->emblem, TRUE);
      IrcCompatMenuEase_Start(&w->ease, 0, SCROLL_LINES, SCROLL_FRAMES);
      w->scrolling = 1;
      QJL_SndBGMPlay(MUSIC, 0xFFFF);
      *seq = 3;
    }
    break;
  case 3:
    IrcCompatMenuHearts_Update(&w->hearts);
    IrcCompatMenuScroll_Update(w);
    // The step gets a pointer to stepSeq itself, which is how its place in the sequence lasts from
    // one frame to the next.
    if (w->step) w->step(w, &w->stepSeq);
    if (w->done) *seq = 4;
    break;
  case 4:
    QJL_FadeSet(FADE_BOTH, 0, 16, 0);
    *seq = 5;
    break;
  case 5:
    if (!QJL_FadeIsRunning()) *seq = 6;
    break;
  default: return 1;
  }
  IrcScreenWindow *windows[] = {&w->main, &w->title};
  IrcScreen_Flush(&w->text, windows, 2);
  // The bar is updated after the step, so a step sees the bar's state and result as they stood at
  // the end of the previous frame.
  IrcAppBar_Update(w->bar);
  ClActSys_Draw();
  return 0;
}

int IrcCompatMenu_Exit(QJL_Proc *proc, int *, void *, void *work) {
  IrcCompatMenuWork *w = (IrcCompatMenuWork *)work;
  IrcAppBar_Free(w->bar);
  // The loop covers the whole array, not just the hearts in use; IrcCompatMenuHearts_Init zeroed
  // it, so unused entries hold null.
  for (IrcCompatMenuHeart &h : w->hearts.hearts)
    if (h.actor) ClActor_Delete(h.actor), h.actor = nullptr;
  if (w->emblem) ClActor_Delete(w->emblem);
  w->emblem = nullptr;
  IrcCompatMenuButtons_Free(&w->buttons);
  IrcScreen_CloseWindow(&w->main);
  IrcScreen_CloseWindow(&w->title);
  // The windows were opened with this text and the actors with these graphics, so both are freed
  // only after their users are gone.
  IrcScreen_TextFree(&w->text);
  IrcScreen_Free(&w->graphics);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP);
  return 1;
}

// A step's seq points at stepSeq, which this sets to 0. After calling it, a step must not write
// *seq again, or the new step would start partway through.
void IrcCompatMenu_SetStep(IrcCompatMenuWork *work, IrcCompatMenuStep step) {
  work->step = step;
  work->stepSeq = 0;
}

// ---------------------------------------------------------------- steps

void IrcCompatMenu_StepMenu(IrcCompatMenuWork *work, u16 *seq) {
  IrcCompatMenuParam *p = work->param;
  switch (*seq) {
  case 0:
    work->selection = IRC_COMPAT_MENU_NONE;
    work->connecting = 0;
    // The time spent in the menu is counted from here. StepConnect later sends it to the peer
    // together with the selection.
    work->startTime = IrcScreen_NowMs();
    *seq = 1;
    break;
  case 1: {
    IrcCompatMenuButtons_Update(&work->buttons);
    // A touched button switches the bar off at once, and a pressed bar disables the buttons
    // further down, so the two cannot both be carried out.
    if (IrcCompatMenuButtons_IsTouched(&work->buttons)) IrcAppBar_SetActive(work->bar, FALSE);
    const s32 chosen = IrcCompatMenuButtons_GetResult(&work->buttons);
    if (chosen >= 0) {
      work->selection = (u32)chosen;
      // Button 0 starts a connection. The other one leaves for the ranking through StepFinish and
      // never touches the link.
      if (chosen == 0) {
        *seq = 2;
      } else {
        p->result = IRC_MENU_RESULT_RANKING;
        IrcCompatMenu_SetStep(work, IrcCompatMenu_StepFinish);
        return;
      }
    }
    work->elapsed = IrcScreen_NowMs() - work->startTime;
    // Only IrcCompatMenuButtons_Init sets enabled back to 1. That is enough, because a pressed bar
    // leads on to StepCancel, which leaves the menu.
    if (IrcAppBar_IsPressed(work->bar)) work->buttons.enabled = 0;
    if (IrcAppBar_GetResult(work->bar) == 1) {
      CompatibleIrcSys_ResetState(p->link);
      IrcCompatMenu_SetStep(work, IrcCompatMenu_StepCancel);
    }
    break;
  }
  default:
    Show(work, MSG_CONNECTING);
    IrcAppBar_SetLabel(work->bar, BAR_LABEL_STOP);
    // The stop button stays off until StepConnect has the network running.
    IrcAppBar_SetActive(work->bar, FALSE);
    IrcCompatMenu_SetStep(work, IrcCompatMenu_StepConnect);
    break;
  }
}

void IrcCompatMenu_StepConnect(IrcCompatMenuWork *work, u16 *seq) {
  IrcCompatMenuParam *p = work->param;
  CompatibleIrcSys *link = p->link;
  // The bar is checked before the switch, so a stop takes precedence over any progress the link
  // could make in the same frame. From 14 on both sides have agreed to start and a stop is no
  // longer accepted.
  if (*seq < 14 && IrcAppBar_GetResult(work->bar) == 1) {
    CompatibleIrcSys_ResetState(link);
    IrcCompatMenu_SetStep(work, IrcCompatMenu_StepReturn);
    IrcAppBar_Reset(work->bar);
    // Changing the label back also clears the bar's result, so the press that stopped the
    // connection is not read again by the menu.
    IrcAppBar_SetLabel(work->bar, BAR_LABEL_BACK);
    if (QJL_BGSysGet()) QJL_BGSysLoadScr(BAR_LAYER);
    Show(work, MSG_MENU);
    // A flash ends on a highlighted frame, so the chosen button has stayed lit while connecting.
    // This gives it back its normal colours.
    IrcCompatMenuButtons_Reset(&work->buttons);
    return;
  }
  switch (*seq) {
  case 0:
    CompatibleIrcSys_ResetState(link);
    *seq = 1;
    break;
  case 1:
    if (CompatibleIrcSys_StartNet(link)) {
      QJL_SndSEPlay(SE_LINKED);
      IrcAppBar_SetActive(work->bar, TRUE);
      *seq = 2;
    }
    break;
  case 2:
    if (CompatibleIrcSys_StartNegotiation(link)) *seq = 3;
    break;
  case 3:
    Show(work, MSG_FOUND);
    *seq = 4;
    break;
  case 4:
    if (CompatibleIrcSys_Sync(link)) *seq = 5;
    break;
  case 5:
    if (CompatibleIrcSys_ExchangeProfiles(link, p->gameSystem)) {
      if (p->peerProfile) CompatibleIrcSys_GetPeerProfile(link, p->peerProfile);
      // The peer is noted in the save as a met trainer only once the profiles have been exchanged,
      // and only if there is both a game system and a place for the profile.
      if (p->gameSystem && p->peerProfile)
        Misc_AddMetTrainer((MiscBlock *)getHollow_RivalData(Save(p->gameSystem)), getIDAsUInt(&p->peerProfile->player));
      *seq = 6;
    }
    break;
  case 6:
    // The sequence goes from 6 straight to 8. There is no case 7, and that value would fall into
    // the default and finish as if the link were ready.
    if (CompatibleIrcSys_ExchangeIds(link, 0)) *seq = 8;
    break;
  case 8:
    work->connecting = 1;
    if (CompatibleIrcSys_SendSelection(link, work->elapsed, work->selection)) *seq = 9;
    break;
  case 9:
    if (CompatibleIrcSys_PollSelection(link)) *seq = 10;
    break;
  case 10:
    if (CompatibleIrcSys_SendPing(link)) *seq = 11;
    break;
  case 11:
    if (CompatibleIrcSys_PollPing(link)) *seq = 12;
    break;
  case 12:
    // The count is set before it is sent. From this point the check for a peer that has gone ahead
    // no longer applies.
    CompatibleIrcSys_SetCount(link, 1);
    if (CompatibleIrcSys_SendCount(link)) *seq = 13;
    break;
  case 13:
    if (CompatibleIrcSys_ExchangeIds(link, 1)) {
      IrcAppBar_SetActive(work->bar, FALSE);
      *seq = 14;
    }
    break;
  case 14:
    // The counter has been running since negotiation ended, so time spent on the handshakes counts
    // towards the wait. Starting from 0, handshakes that take 20 frames leave about 40 more before
    // the ready message.
    if (work->frameCounter >= MESSAGE_WAIT) {
      QJL_SndSEPlay(SE_READY);
      Show(work, MSG_READY);
      *seq = 15;
    }
    break;
  default:
    // The ready message stays up for 30 frames before the match result is handed over.
    if (++work->secondCounter >= READY_WAIT) {
      work->secondCounter = 0;
      p->result = IRC_MENU_RESULT_MATCH;
      IrcCompatMenu_SetStep(work, IrcCompatMenu_StepFinish);
    }
    return;
  }
  // The counter stops at 61, one past the wait, so a slow handshake cannot run it up without end.
  if (*seq > 2 && *seq <= 14 && work->frameCounter <= MESSAGE_WAIT) work->frameCounter++;
  // A pending count before step 12 means the peer has already moved on, so the remaining
  // handshakes would be waiting for a partner that no longer takes part in them.
  if (*seq <= 11 && CompatibleIrcSys_GetPendingCount(link) != 0)
    IrcCompatMenu_SetStep(work, IrcCompatMenu_StepPeerStarted);
}

// If the link has dropped, the player goes back to the menu. Otherwise the count is set to 1, as
// the full sequence does at step 12, and the match begins without the ready message or its wait.
void IrcCompatMenu_StepPeerStarted(IrcCompatMenuWork *work, u16 *) {
  CompatibleIrcSys *link = work->param->link;
  if (!CompatibleIrcSys_IsConnected(link)) {
    IrcCompatMenu_SetStep(work, IrcCompatMenu_StepMenu);
    return;
  }
  CompatibleIrcSys_SetCount(link, 1);
  work->param->result = IRC_MENU_RESULT_MATCH;
  IrcCompatMenu_SetStep(work, IrcCompatMenu_StepFinish);
}

void IrcCompatMenu_StepReturn(IrcCompatMenuWork *work, u16 *seq) {
  CompatibleIrcSys *link = work->param->link;
  switch (*seq) {
  case 0:
    Show(work, MSG_MENU);
    CompatibleIrcSys_ResetCounts(link);
    CompatibleIrcSys_ResetState(link);
    *seq = 1;
    break;
  case 1:
    // Closing the network takes several frames, so this is called again each frame until it
    // reports that it is done; only then may the menu start a new connection.
    if (CompatibleIrcSys_EndNet(link)) *seq = 2;
    break;
  default: IrcCompatMenu_SetStep(work, IrcCompatMenu_StepMenu); break;
  }
}

// The link is closed in the same order as in StepReturn, but the process then ends with the leave
// result instead of going back to the menu.
void IrcCompatMenu_StepCancel(IrcCompatMenuWork *work, u16 *seq) {
  CompatibleIrcSys *link = work->param->link;
  switch (*seq) {
  case 0:
    CompatibleIrcSys_ResetCounts(link);
    CompatibleIrcSys_ResetState(link);
    *seq = 1;
    break;
  case 1:
    if (CompatibleIrcSys_EndNet(link)) *seq = 2;
    break;
  default:
    work->param->result = IRC_MENU_RESULT_LEAVE;
    work->done = 1;
    break;
  }
}

void IrcCompatMenu_StepFinish(IrcCompatMenuWork *work, u16 *seq) {
  if (*seq == 0) {
    if (work->param->result == IRC_MENU_RESULT_RANKING) {
      // The comparison uses the value before the increment. Starting from 0, the calls compare 0
      // to 10 without passing and the twelfth call, with 11, moves on. Other results skip this
      // delay.
      if (work->frameCounter++ > RANKING_WAIT) {
        work->frameCounter = 0;
        *seq = 1;
      }
    } else {
      *seq = 1;
    }
    return;
  }
  // IrcCompatMenu_Main sees this in the same frame and starts the fade-out in the next.
  work->done = 1;
}

// ---------------------------------------------------------------- buttons

void IrcCompatMenuButtons_Init(IrcCompatMenuButtons *buttons, u32 layer, const IrcCompatMenuButtonDef *defs, u32 count,
                               HeapID heap) {
  std::memset(buttons, 0, sizeof *buttons);
  // The arrays in the struct have room for this many buttons, so a larger count is cut down.
  if (count > IRC_COMPAT_MENU_BUTTONS) count = IRC_COMPAT_MENU_BUTTONS;
  buttons->defs = defs;
  buttons->count = count;
  buttons->layer = layer;
  buttons->enabled = 1;
  for (u32 i = 0; i < count; i++) {
    const IrcCompatMenuButtonDef &d = defs[i];
    u8 *r = buttons->rects + i * 4;
    // The order is top, bottom, left, right, in pixels, one pixel inside the tile edges. A button
    // at y 2 with height 4 gets 2 * 8 + 1 = 17 and 6 * 8 - 1 = 47. A right edge at tile 32 gives
    // 255, which still fits a byte.
    r[0] = (u8)(d.y * 8 + 1);
    r[1] = (u8)((d.y + d.height) * 8 - 1);
    r[2] = (u8)(d.x * 8 + 1);
    r[3] = (u8)((d.x + d.width) * 8 - 1);
    PaintButton(buttons, i, kButtonPalettes[i][0]);
  }
  // The end mark follows the last rectangle, so the array needs one byte more than four per
  // button.
  buttons->rects[count * 4] = RECT_END;
  // The callback writes through the buttons pointer, so the struct must stay where it is until the
  // manager is deleted.
  buttons->manager = QJL_BMN_Create(buttons->rects, ButtonTouched, buttons, heap);
}

// Each label is centred on its whole button, its window inset by four
// tiles at the sides and one at the top and bottom.
void IrcCompatMenuButtons_DrawLabels(IrcCompatMenuButtons *buttons, IrcScreenText *text, HeapID heap) {
  if (!QJL_BGSysGet() || !QJL_BGSysIsScrHeapExists(buttons->layer)) return;
  for (u32 i = 0; i < buttons->count; i++) {
    const IrcCompatMenuButtonDef &d = buttons->defs[i];
    // A button no larger than the inset would give a window of zero size, or one whose size wraps
    // around in a byte, so it gets no label.
    if (d.width <= 8 || d.height <= 2) continue;
    BmpWin *win = BmpWin_CreateDynamic(buttons->layer, (u8)(d.x + 4), (u8)(d.y + 1), (u8)(d.width - 8),
                                       (u8)(d.height - 2), (u8)d.palette, 0);
    buttons->labels[i] = win;
    if (!win) continue;
    QJL_Bitmap *bitmap = BmpWin_GetBitmap(win);
    QJL_BitmapFill(bitmap, LABEL_FILL);
    if (QJL_StrBuf *label = text->msg ? QJL_MsgDataLoadStrbufNew(text->msg, d.message) : nullptr) {
      // Half the button's width less half the text's gives the position on the button; the last 32
      // pixels are the window's four-tile inset. With 20 tiles and a text 60 wide: 80 - 30 - 32 =
      // 18. The height works the same way with an inset of 8.
      const s32 x = (s32)d.width * 4 - (s32)QJL_FontGetBlockWidth(label, text->font, 0) / 2 - 32;
      const s32 y = (s32)d.height * 4 - (s32)QJL_FontGetBlockHeight(label, text->font) / 2 - 8;
      QJL_TextRendererDrawToBitmapEx(bitmap, x, y, label, text->font, QJL_TextRndPackColour(15, 14, LABEL_FILL));
      QJL_StrBufFree(label);
    }
    BmpWin_FlushChar(win);
    BmpWin_FlushMap(win);
  }
  (void)heap;
}

// The manager goes first, so that no touch can be reported while the labels are being freed.
void IrcCompatMenuButtons_Free(IrcCompatMenuButtons *buttons) {
  if (buttons->manager) QJL_BMN_Delete(buttons->manager);
  buttons->manager = nullptr;
  for (BmpWin *&win : buttons->labels)
    if (win) BmpWin_Free(win), win = nullptr;
}

void IrcCompatMenuButtons_Update(IrcCompatMenuButtons *buttons) {
  if (buttons->state == 0) {
    // The result of a press lasts for one frame: it is set when the flash ends and cleared here on
    // the next update. Callers must read it right after the update.
    buttons->pressed = 0;
    // The flag is cleared before the manager runs because the callback sets it during that call.
    buttons->touched = 0;
    if (buttons->manager) QJL_BMN_Main(buttons->manager);
    // When the buttons are disabled, touches are still polled but dropped. During a flash the
    // manager is not run at all, so a second touch cannot change the chosen button.
    if (buttons->touched && buttons->enabled) {
      QJL_SndSEPlay(SE_BUTTON);
      buttons->flash = 0;
      buttons->state = 1;
    }
    return;
  }
  const u32 i = buttons->last < buttons->count ? buttons->last : 0;
  PaintButton(buttons, i, kButtonPalettes[i][buttons->flash & FLASH_BIT ? 1 : 0]);
  if (QJL_BGSysGet()) QJL_BGSysLoadScr(buttons->layer);
  if (++buttons->flash >= FLASH_FRAMES) {
    buttons->pressed = 1;
    buttons->state = 0;
  }
}

void IrcCompatMenuButtons_Reset(IrcCompatMenuButtons *buttons) {
  for (u32 i = 0; i < buttons->count; i++) PaintButton(buttons, i, kButtonPalettes[i][0]);
  buttons->state = 0;
  buttons->pressed = 0;
}

// This holds only while the flash runs. On its last frame the state is already 0 and the result
// takes over.
BOOL IrcCompatMenuButtons_IsTouched(const IrcCompatMenuButtons *buttons) { return buttons->state == 1; }

// No press is -1, because 0 is a valid button.
s32 IrcCompatMenuButtons_GetResult(const IrcCompatMenuButtons *buttons) {
  return buttons->pressed ? (s32)buttons->last : -1;
}

// ---------------------------------------------------------------- hearts

void IrcCompatMenuHearts_Init(IrcCompatMenuHearts *hearts, GameSystem *gameSystem) {
  std::memset(hearts, 0, sizeof *hearts);
  SaveControl *save = Save(gameSystem);
  const TrainerLogSave *log = save ? TrainerLogSave_Get(save) : nullptr;
  // There is one heart for each entry of the trainer log, up to the size of the array. Without a
  // save there are none.
  u32 count = log ? TrainerLogSave_CountEntries(log) : 0;
  if (count > IRC_COMPAT_MENU_HEARTS) count = IRC_COMPAT_MENU_HEARTS;
  hearts->count = (u16)count;
  for (u32 i = 0; i < count; i++) {
    IrcCompatMenuHeart &h = hearts->hearts[i];
    h.animation = TrainerLogSave_IsEntryMale(log, i) ? HEART_MALE : HEART_FEMALE;
    IrcCompatMenuHeart_Reset(&h);
    // IrcCompatMenuHeart_Reset picks a path but does not move the heart, so the starting place is
    // set here for the actor to be created at.
    h.x = h.startX;
    h.y = HEART_BELOW;
  }
}

// Heart i is actor i, by the partner's sex, at a random point of its
// animation; it waits hidden until it is let go.
void IrcCompatMenuHearts_CreateActors(IrcCompatMenuHearts *hearts, IrcScreenGraphics *graphics, HeapID heap) {
  for (u32 i = 0; i < hearts->count; i++) {
    IrcCompatMenuHeart &h = hearts->hearts[i];
    h.actor = IrcScreen_AddActor(graphics, (s16)h.x, (s16)h.y, (u16)h.animation, HEART_BG_PRIORITY, UPPER, heap);
    if (!h.actor) continue;
    ClActor_SetAutoAnim(h.actor, TRUE);
    // In 12-bit fixed point 8192 is 2.0, so each heart starts at a random time within that span
    // and they do not all animate in step.
    ClActor_SetAnimTime(h.actor, (FX_fx32)QJL_RandomLCAlt(8192));
    ClActor_SetVisible(h.actor, FALSE);
  }
}

void IrcCompatMenuHearts_Update(IrcCompatMenuHearts *hearts) {
  // Only the first hearts, as many as moving says, are updated. One more is let go every 32
  // updates, so five hearts are all on their way after 160.
  for (u32 i = 0; i < hearts->moving; i++) {
    IrcCompatMenuHeart &h = hearts->hearts[i];
    IrcCompatMenuHeart_Update(&h);
    if (h.actor) {
      // The actor is placed before it is shown, so a newly released heart does not appear at an
      // old position.
      ClActor_SetSurfacePos(h.actor, (s16)h.x, (s16)h.y, UPPER);
      ClActor_SetVisible(h.actor, TRUE);
    }
  }
  if (++hearts->counter >= HEART_EVERY) {
    hearts->counter = 0;
    if (hearts->moving < hearts->count) hearts->moving++;
  }
}

void IrcCompatMenuHeart_Reset(IrcCompatMenuHeart *heart) {
  heart->startX = (s32)QJL_RandomLCAlt(256);
  heart->startY = HEART_BELOW;
  // The sideways drift runs from -92 to 91 pixels, so a heart may leave the screen at the side.
  // With 240 to 599 frames for the climb, each rises at its own speed.
  heart->endX = heart->startX + (s32)QJL_RandomLCAlt(184) - 92;
  heart->endY = HEART_ABOVE;
  heart->frame = 0;
  heart->frames = 240 + (s32)QJL_RandomLCAlt(360);
}

void IrcCompatMenuHeart_Update(IrcCompatMenuHeart *heart) {
  heart->x = Along(heart->startX, heart->endX, heart->frame, heart->frames);
  heart->y = Along(heart->startY, heart->endY, heart->frame, heart->frames);
  // The comparison uses the frame just drawn, so the reset comes one frame after the path's end.
  // The old position stays until the next update, when the heart starts again from below on a new
  // random path.
  if (heart->frame++ > heart->frames) IrcCompatMenuHeart_Reset(heart);
}

// ---------------------------------------------------------------- scroll

void IrcCompatMenuEase_Start(IrcCompatMenuEase *ease, s32 start, s32 end, s32 frames) {
  ease->value = ease->start = start;
  ease->end = end;
  ease->frames = frames;
  ease->frame = 0;
  // The step is kept in 1/4096 of a line so that slow movement does not round to nothing. For 88
  // lines in 120 frames it is 88 * 4096 / 120, cut to 3003. Frames must not be zero.
  ease->step = (s32)_s32_div_f((end - start) * 4096, frames);
}

BOOL IrcCompatMenuEase_Update(IrcCompatMenuEase *ease) {
  if (ease->frame < ease->frames - 1) {
    ease->frame++;
    // Halfway, 3003 * 60 / 4096 gives 43, and frame 119 gives 87. The cut-off fractions mean this
    // never quite arrives, so the last call sets the end value itself.
    ease->value = ease->start + ((ease->step * ease->frame) >> 12);
    return FALSE;
  }
  ease->value = ease->end;
  // With 120 frames this is reached on the 120th call, and on each call after that until the ease
  // is started again.
  return TRUE;
}

void IrcCompatMenuScroll_Update(IrcCompatMenuWork *work) {
  if (!work->scrolling) return;
  const BOOL ended = IrcCompatMenuEase_Update(&work->ease);
  // The eased value rises from 0 to 88, so the offset falls from 88 to 0. Both layers get the same
  // value, which keeps the window frame's neighbours on the upper screen in line.
  QJL_BGSysMoveBGReq(4, BG_SET_Y, SCROLL_LINES - work->ease.value);
  QJL_BGSysMoveBGReq(7, BG_SET_Y, SCROLL_LINES - work->ease.value);
  if (ended) work->scrolling = 0;
}

} // namespace QZ_NS
