// The research radar's first page: a button for the survey list and one
// for the results, picked by touch or keys, with the new-results icon once
// the communication layer reports changed results.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_beacon.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/qjl_net.h"
#include "m2/research_radar.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Drives the page as a queue of steps: a handler queues what follows and marks itself ended, and
// ResearchTop_Main then takes the next step at the end of that same frame. Setup loads everything
// and chooses between two input steps, one for touch without a cursor and one with a highlighted
// button. Either input step ends in Decide, which queues the wait, the fade-out and the teardown.
// The choice is kept in next and read by the radar once the page is finished. Palette animations
// and sprites are updated after the step handler until teardown has run.
QZ_MACHDATA u32 sTopMsgFiles[2] = {};
QZ_ASSET(QZ_GAME_CODE, "research_top_sTopMsgFiles", sTopMsgFiles, "u32")
// {left, right, top, bottom}: the list button, the results button, the end.
QZ_MACHDATA u8 sTopButtonRects[3][4] = {};
QZ_ASSET(QZ_GAME_CODE, "research_top_sTopButtonRects", sTopButtonRects, "u8*4")
QZ_MACHDATA QJL_BGSysLCDConfig sTopLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "research_top_sTopLCDConfig", sTopLCDConfig, "s32*4")
QZ_MACHDATA QJL_BGSysHeader sTopBGSubTitle = {};
QZ_ASSET(QZ_GAME_CODE, "research_top_sTopBGSubTitle", sTopBGSubTitle, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sTopBGSubText = {};
QZ_ASSET(QZ_GAME_CODE, "research_top_sTopBGSubText", sTopBGSubText, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sTopBGMainButtons = {};
QZ_ASSET(QZ_GAME_CODE, "research_top_sTopBGMainButtons", sTopBGMainButtons, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sTopBGMainText = {};
QZ_ASSET(QZ_GAME_CODE, "research_top_sTopBGMainText", sTopBGMainText, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA ResearchFontEntry sTopBGFonts[RESEARCH_TOP_LABELS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_top_sTopBGFonts", sTopBGFonts, "u8*12,u32*3")
QZ_MACHDATA u16 sTopUnitCounts[2] = {};
QZ_ASSET(QZ_GAME_CODE, "research_top_sTopUnitCounts", sTopUnitCounts, "u16")
QZ_MACHDATA u8 sTopUnitPriorities[2] = {};
QZ_ASSET(QZ_GAME_CODE, "research_top_sTopUnitPriorities", sTopUnitPriorities, "u8")
QZ_MACHDATA ResearchActorEntry sTopActors[1] = {};
QZ_ASSET(QZ_GAME_CODE, "research_top_sTopActors", sTopActors, "s16*2,u16,u8*2,u32*5")
QZ_MACHDATA ResearchPaletteAnimeEntry sTopPaletteAnimes[RESEARCH_TOP_ANIMES] = {};
QZ_ASSET(QZ_GAME_CODE, "research_top_sTopPaletteAnimes", sTopPaletteAnimes, "u8*4,u32,u16*2")

namespace {

// Steps run from setup to touch or cursor, then wait, fade-out, teardown and ended. Touch can pass
// to cursor, but not the other way. NEXT_LEAVE has to differ from 0 and 1, which are the button
// numbers.
enum : u32 {
  STEP_SETUP = 0,
  STEP_TOUCH = 1,
  STEP_CURSOR = 2,
  STEP_WAIT = 3,
  STEP_FADE_OUT = 4,
  STEP_TEARDOWN = 5,
  STEP_ENDED = 6,
  GFX_ARCHIVE = 189,
  SUB_TITLE_SCREEN = 13,
  MAIN_BUTTON_SCREEN = 4,
  OBJ_CELLS = 14,
  OBJ_CHARS = 15,
  OBJ_PALETTE = 16,
  OBJ_ANIMS = 17,
  LOWER_OBJ_OFFSET = 192,
  LOWER_OBJ_PALETTES = 4,
  FONT_ARCHIVE = 23,
  MSG_ARCHIVE = 2,
  MAIN_BUTTONS = 2,
  MAIN_TEXT = 3,
  SUB_TITLE = 6,
  SUB_TEXT = 7,
  HIGHLIGHT_PALETTE = 10,
  DISABLED_LABEL = 2,
  DISABLED_PALETTE = 15,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  SE_DISABLED = 1367,
  FIRST_SURVEY_FLAG = 191,
  SURVEY_FLAGS = 9,
  DECIDE_WAIT = 15,
  ICON_SCREEN = 1,
  NEXT_LEAVE = 2,
};

// These number the entries of sTopPaletteAnimes, kAnimeColours and the work's animes alike, so the
// three must keep the same order.
enum : u32 { ANIME_CURSOR = 0, ANIME_MOVE = 1, ANIME_DECIDE = 2, ANIME_DISABLED_A = 3, ANIME_DISABLED_B = 4 };

// The colours each palette animation runs on: a BG palette of the lower
// screen and its first colour.
constexpr u8 kAnimeColours[RESEARCH_TOP_ANIMES][2] = {{10, 3}, {10, 6}, {10, 6}, {5, 0}, {15, 0}};

// The buttons' cell areas on main layer 2 and their palettes when plain.
constexpr u8 kButtonAreas[2][5] = {{3, 5, 26, 5, 5}, {3, 12, 26, 5, 6}};

HeapID Heap(const ResearchTop *w) { return (HeapID)w->heapId; }

// Each palette has 16 colours: palette 10, colour 3 is entry 163 of palette memory.
u16 *LowerBGColour(u32 palette, u32 colour) { return (u16 *)s_HW_BG_PLTT + palette * 16 + colour; }

bool HasMember(QJL_ArcTool *arc, u32 m) { return arc && m < QJL_ArcToolGetDataMax(arc); }

void Push(ResearchTop *w, u32 step) { Queue_Push(w->queue, (s32)step); }

void CellActVBlank(void *) { ClActSys_VBlank(); }

void Highlight(ResearchTop *w, u32 button, bool on) {
  if (button > 1 || !QJL_BGSysIsScrHeapExists(MAIN_BUTTONS)) return;
  const u8 *a = kButtonAreas[button];
  // Only the palette number of the cells changes. The list button switches between 10 and 5, the
  // results button between 10 and 6.
  QJL_BGSysSetScrPaletteNo(MAIN_BUTTONS, a[0], a[1], a[2], a[3], on ? (u32)HIGHLIGHT_PALETTE : (u32)a[4]);
  QJL_BGSysLoadScr(MAIN_BUTTONS);
  (void)w;
}

void StartAnime(ResearchTop *w, u32 i) {
  PaletteAnime_Start(w->animes[i], sTopPaletteAnimes[i].type, sTopPaletteAnimes[i].blend);
}

// The survey count starts at 1, so the list button needs at least one survey flag set. The results
// button is always enabled.
BOOL Enabled(const ResearchTop *w, u32 button) { return button == 0 ? w->surveyCount > 1 : TRUE; }

void MoveCursorTo(ResearchTop *w, u32 cursor) {
  // The old button is reset before the new one is lit, so moving to the button already selected
  // still leaves it highlighted.
  Highlight(w, w->cursor, false);
  w->cursor = cursor;
  Highlight(w, w->cursor, true);
  QJL_SndSEPlay(SE_CURSOR);
  StartAnime(w, ANIME_MOVE);
}

void CursorStep(ResearchTop *w, s32 step) {
  u32 c = w->cursor;
  for (int n = 0; n < 2; n++) {
    // Adding 2 keeps the value from going negative before the modulo: from 0, a step of -1 gives
    // 1. With the list disabled and the cursor on 1, the first try lands on 0 and is refused, and
    // the second returns to 1.
    c = (u32)(((s32)c + step + 2) % 2);
    if (Enabled(w, c)) break;
  }
  if (!Enabled(w, c)) c = w->cursor;
  MoveCursorTo(w, c);
}

void Decide(ResearchTop *w) {
  w->wait = DECIDE_WAIT;
  // Main takes STEP_WAIT from the queue in this same frame, so neither input step runs again and
  // the decision cannot be made twice.
  w->stepEnded = 1;
  Push(w, STEP_WAIT);
  Push(w, STEP_FADE_OUT);
  Push(w, STEP_TEARDOWN);
}

void Return(ResearchTop *w) {
  ResearchCommon_StartPaletteAnime(w->common, 0);
  QJL_SndSEPlay(SE_CANCEL);
  w->next = NEXT_LEAVE;
  Decide(w);
}

// A button touched; false when none was.
bool TouchButton(ResearchTop *w) {
  const int hit = QJL_HIDGetTouchPressedRect(&w->buttonRects[0][0]);
  // Only the first two rectangles are buttons. Any other result counts as no touch.
  if (hit != 0 && hit != 1) return false;
  const u32 button = (u32)hit;
  if (!Enabled(w, button)) {
    QJL_SndSEPlay(SE_DISABLED);
    // The touch is reported as used although nothing was chosen, and the step goes on.
    return true;
  }
  ResearchCommon_SetTouchMode(w->common, 1);
  w->next = button;
  MoveCursorTo(w, button);
  PaletteAnime_Stop(w->animes[ANIME_CURSOR]);
  // MoveCursorTo has just started ANIME_MOVE on the same first colour. Main updates the animations
  // in index order, so this one writes last and is the one seen.
  StartAnime(w, ANIME_DECIDE);
  QJL_SndSEPlay(SE_DECIDE);
  Decide(w);
  return true;
}

bool ReturnTouched(const ResearchTop *w) {
  // A forced exit counts as a touch on the return button, so both input steps leave the page
  // through the same path.
  return ResearchCommon_IsForceExit(w->common) ||
         QJL_HIDGetTouchPressedRect(ResearchCommon_GetTouchRects(w->common)) == 0;
}

u32 SurveyCount(const ResearchCommon *c) {
  EventWork *ev = c->gameData ? GameData_GetEventWork(c->gameData) : nullptr;
  // The result runs from 1 to 10: one plus however many of the nine flags from 191 to 199 are set.
  // Without event work it stays 1.
  u32 n = 1;
  for (u32 i = 0; ev && i < SURVEY_FLAGS; i++)
    if (EventWork_FlagGet(ev, FIRST_SURVEY_FLAG + i)) n++;
  return n;
}

void LoadSprites(ResearchTop *w) {
  const HeapID heap = Heap(w);
  // -1 marks a slot as not loaded, and FreeSprites skips it. Slots 0 to 2 hold the lower screen's
  // characters, palette and cells, slots 3 to 5 the upper screen's.
  for (s32 &r : w->res) r = -1;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, heap);
  if (HasMember(arc, OBJ_ANIMS)) {
    w->res[3] = ClActSys_LoadChars(arc, OBJ_CHARS, FALSE, CLACT_VRAM_SUB, heap);
    w->res[4] = ClActSys_LoadPltt(arc, OBJ_PALETTE, CLACT_VRAM_SUB, 0, heap);
    w->res[5] = ClActSys_LoadCellAnims(arc, OBJ_CELLS, OBJ_ANIMS, heap);
    w->res[0] = ClActSys_LoadChars(arc, OBJ_CHARS, FALSE, CLACT_VRAM_MAIN, heap);
    w->res[1] = ClActSys_LoadPlttRange(arc, OBJ_PALETTE, CLACT_VRAM_MAIN, LOWER_OBJ_OFFSET, 0, LOWER_OBJ_PALETTES, heap);
    w->res[2] = ClActSys_LoadCellAnims(arc, OBJ_CELLS, OBJ_ANIMS, heap);
  }
  if (arc) QJL_ArcToolFree(arc);
  for (u32 u = 0; u < 2; u++) w->units[u] = ClActUnit_Create(sTopUnitCounts[u], sTopUnitPriorities[u], heap);
  const ResearchActorEntry &e = sTopActors[0];
  ClActUnit *unit = e.unit < 2 ? w->units[e.unit] : nullptr;
  // The unit and resource numbers come from the data table, so they are checked before indexing,
  // and each slot must really have been loaded.
  const bool ok = unit && e.chars < 6 && e.palette < 6 && e.cells < 6 && w->res[e.chars] >= 0 &&
                  w->res[e.palette] >= 0 && w->res[e.cells] >= 0;
  if (ok) {
    const ClActorSetup s = {e.x, e.y, e.sequence, e.priority, e.bgPriority};
    w->icon = ClActor_Create(unit, (u16)w->res[e.chars], (u16)w->res[e.palette], (u16)w->res[e.cells], &s,
                             (u16)e.target, heap);
  }
  // The icon stays hidden until ResearchTop_Main learns of updated results.
  if (w->icon) ClActor_SetVisible(w->icon, FALSE);
  else std::fprintf(stderr, "qzport: the research radar's new-results icon has no resources; not shown\n");
}

void FreeSprites(ResearchTop *w) {
  // The actor goes before its unit, and both before the characters, palettes and cells they draw
  // with.
  if (w->icon) ClActor_Delete(w->icon), w->icon = nullptr;
  for (ClActUnit *&u : w->units)
    if (u) ClActUnit_Delete(u), u = nullptr;
  for (u32 s = 0; s < 2; s++) {
    if (w->res[s * 3] >= 0) ClActSys_FreeChars((u32)w->res[s * 3]);
    if (w->res[s * 3 + 1] >= 0) ClActSys_FreePltt((u32)w->res[s * 3 + 1]);
    if (w->res[s * 3 + 2] >= 0) ClActSys_FreeCellAnims((u32)w->res[s * 3 + 2]);
  }
  for (s32 &r : w->res) r = -1;
}

void SetupBG(ResearchTop *w) {
  const HeapID heap = Heap(w);
  QJL_BGSysSetLCDConfig(&sTopLCDConfig);
  QJL_BGSysCreateBG(SUB_TITLE, &sTopBGSubTitle, BG_MODE_TEXT);
  QJL_BGSysCreateBG(SUB_TEXT, &sTopBGSubText, BG_MODE_TEXT);
  QJL_BGSysCreateBG(MAIN_BUTTONS, &sTopBGMainButtons, BG_MODE_TEXT);
  QJL_BGSysCreateBG(MAIN_TEXT, &sTopBGMainText, BG_MODE_TEXT);
  for (u32 layer : {4u, 5u, 6u, 7u, 1u, 2u, 3u}) QJL_BGSysSetBGEnabled(layer, TRUE);
  G2S_SetBlendAlpha(PLANE_BG1, PLANE_BG0, 7, 15);
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG1, 16, 5);
  // The labels take their windows from this allocator, so it must be set up before Setup creates
  // them.
  BmpWin_InitAllocator(heap);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, heap);
  if (HasMember(arc, SUB_TITLE_SCREEN)) {
    QJL_G2DIOLoadVSCRSync(arc, SUB_TITLE_SCREEN, SUB_TITLE, 0, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, MAIN_BUTTON_SCREEN, MAIN_BUTTONS, 0, 0, 0, FALSE, heap);
  } else {
    std::fprintf(stderr, "qzport: the research radar's top page (archive 189) is missing\n");
  }
  if (arc) QJL_ArcToolFree(arc);
  for (u32 layer : {(u32)SUB_TEXT, (u32)MAIN_TEXT}) {
    // Teardown gives this filled character back with the same size and position, so the two calls
    // must be changed together.
    QJL_BGSysFillChar(layer, 0, 1, 0);
    QJL_BGSysClearScr(layer);
  }
}

void Setup(ResearchTop *w) {
  const HeapID heap = Heap(w);
  w->queue = Queue_Create(10, heap);
  w->font = QJL_FontCreate(FONT_ARCHIVE, 0, FONT_STREAMED, FALSE, heap);
  for (u32 i = 0; i < 2; i++) w->msg[i] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, sTopMsgFiles[i], heap);
  for (u32 i = 0; i < 3; i++) {
    // The table stores left, right, top, bottom, while the touch test's rectangles are filled as
    // top, bottom, left, right.
    w->buttonRects[i][0] = sTopButtonRects[i][2];
    w->buttonRects[i][1] = sTopButtonRects[i][3];
    w->buttonRects[i][2] = sTopButtonRects[i][0];
    w->buttonRects[i][3] = sTopButtonRects[i][1];
  }
  // Enabled reads this count, so it must be known before the cursor is chosen below.
  w->surveyCount = SurveyCount(w->common);
  const u32 prev = ResearchCommon_GetPrevSeq(w->common);
  // On the first visit, or after a touch, the page opens without a highlight. After key input the
  // cursor returns to the button of the screen just left.
  const bool byTouch = prev == RESEARCH_SEQ_NONE || ResearchCommon_GetTouchMode(w->common);
  if (byTouch) w->cursor = Enabled(w, 0) ? 0 : 1;
  else w->cursor = prev == RESEARCH_SEQ_GRAPH ? 1 : 0;
  SetupBG(w);
  for (u32 i = 0; i < RESEARCH_TOP_LABELS; i++) w->labels[i] = ResearchFont_Create(&sTopBGFonts[i], w->font, w->msg, heap);
  LoadSprites(w);
  for (u32 i = 0; i < RESEARCH_TOP_ANIMES; i++) {
    w->animes[i] = PaletteAnime_Create(heap);
    u16 *c = LowerBGColour(kAnimeColours[i][0], kAnimeColours[i][1]);
    // Limits the run to what is left of the 256 colours: a start at palette 10, colour 3 leaves
    // 93, and palette 15, colour 0 leaves 16.
    const u32 room = 256 - (kAnimeColours[i][0] * 16u + kAnimeColours[i][1]);
    const u8 count = sTopPaletteAnimes[i].count <= room ? sTopPaletteAnimes[i].count : (u8)room;
    // The colours in palette memory are both source and target, so they must still be unchanged
    // here. All animations are therefore set up before the first one starts.
    PaletteAnime_Setup(w->animes[i], c, c, count);
  }
  QJL_NetSetIconScreen(ICON_SCREEN, heap);
  QJL_VBlankSetCallback(CellActVBlank, nullptr);
  if (!Enabled(w, 0)) {
    // A disabled list button has its label moved to palette 15. The two animations then run on
    // palette 5, the button's plain one, and on that palette 15.
    BGFont_SetPalette(w->labels[DISABLED_LABEL], DISABLED_PALETTE);
    StartAnime(w, ANIME_DISABLED_A);
    StartAnime(w, ANIME_DISABLED_B);
  }
  if (byTouch) {
    Push(w, STEP_TOUCH);
  } else {
    Push(w, STEP_CURSOR);
    Highlight(w, w->cursor, true);
    StartAnime(w, ANIME_CURSOR);
  }
  QJL_FadeSet(3, 16, 0, 0);
  w->stepEnded = 1;
}

void Touch(ResearchTop *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (ReturnTouched(w)) {
    ResearchCommon_SetTouchMode(w->common, 1);
    Return(w);
  } else if (pressed & KEY_B) {
    ResearchCommon_SetTouchMode(w->common, 0);
    Return(w);
  } else if (pressed & (KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT | KEY_A)) {
    Highlight(w, w->cursor, true);
    StartAnime(w, ANIME_CURSOR);
    w->stepEnded = 1;
    Push(w, STEP_CURSOR);
  } else {
    TouchButton(w);
  }
}

void Cursor(ResearchTop *w) {
  if (ReturnTouched(w)) {
    ResearchCommon_SetTouchMode(w->common, 1);
    Return(w);
    return;
  }
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (pressed & KEY_UP) CursorStep(w, -1);
  if (pressed & KEY_DOWN) CursorStep(w, 1);
  // A is handled after the direction keys, so it picks the button the cursor reached in this same
  // frame.
  if (pressed & KEY_A) {
    ResearchCommon_SetTouchMode(w->common, 0);
    PaletteAnime_Stop(w->animes[ANIME_CURSOR]);
    StartAnime(w, ANIME_DECIDE);
    QJL_SndSEPlay(SE_DECIDE);
    w->next = w->cursor;
    Decide(w);
  } else if (TouchButton(w)) {
  } else if (pressed & KEY_B) {
    // B counts only if no button was touched in this frame, since a touch may already have queued
    // the closing steps.
    Return(w);
  }
}

void Teardown(ResearchTop *w) {
  // The callback goes first, so no vertical blank works on sprites that are being freed below.
  QJL_VBlankResetCallback();
  ResearchCommon_StopPaletteAnime(w->common);
  ResearchCommon_RestorePalette(w->common);
  for (PaletteAnime *&a : w->animes) {
    // The palette was loaded once for all screens, so its colours must be put back before the
    // saved copy is freed.
    PaletteAnime_Restore(a);
    PaletteAnime_Delete(a);
    a = nullptr;
  }
  FreeSprites(w);
  for (BGFont *&l : w->labels) BGFont_Delete(l), l = nullptr;
  QJL_BGSysFreeFilledChar(MAIN_TEXT, 1, 0);
  QJL_BGSysFreeFilledChar(SUB_TEXT, 1, 0);
  // The labels have returned their windows by now, and the allocator is freed only after that.
  BmpWin_FreeAllocator();
  for (u32 layer : {(u32)MAIN_TEXT, (u32)MAIN_BUTTONS, (u32)SUB_TEXT, (u32)SUB_TITLE}) QJL_BGSysReleaseBG(layer);
  for (QJL_MsgData *&m : w->msg)
    if (m) QJL_MsgDataFree(m), m = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
  // The radar sees this right after the current ResearchTop_Main call and deletes the page in the
  // same frame.
  w->finished = 1;
  Push(w, STEP_ENDED);
  w->stepEnded = 1;
}

} // namespace

ResearchTop *ResearchTop_Create(ResearchCommon *common) {
  const HeapID heap = ResearchCommon_GetHeapID(common);
  ResearchTop *w = (ResearchTop *)QJL_HeapAlloc(heap, sizeof(ResearchTop), TRUE);
  if (!w) return nullptr;
  // Leaving is the default answer until a button is chosen. Everything else is loaded by the setup
  // step, not here.
  w->next = NEXT_LEAVE;
  for (s32 &r : w->res) r = -1;
  w->heapId = (u16)heap;
  w->common = common;
  return w;
}

void ResearchTop_Main(ResearchTop *w) {
  if (!w) return;
  switch (w->step) {
  case STEP_SETUP: Setup(w); break;
  case STEP_TOUCH: Touch(w); break;
  case STEP_CURSOR: Cursor(w); break;
  case STEP_WAIT:
    // The frame count is 0 on the step's first call, so a wait of 15 ends on the 17th call.
    if (w->stepFrames > w->wait) w->stepEnded = 1;
    break;
  case STEP_FADE_OUT:
    // The first call starts the fade and later ones wait for it to finish. Main clears subState
    // whenever a step begins.
    if (w->subState == 0) {
      QJL_FadeSet(3, 0, 16, 0);
      w->subState = 1;
    } else if (!QJL_FadeIsRunning()) {
      w->stepEnded = 1;
    }
    break;
  case STEP_TEARDOWN: Teardown(w); break;
  default: return;
  }
  // Teardown may just have run in this call, and then the animations and sprites below no longer
  // exist.
  if (!w->finished) {
    // Once the icon has been shown the update notice is no longer taken, because the left side of
    // the test already fails.
    if (!w->iconShown && GameBeaconSys_PopSurveyUpdated()) {
      w->iconShown = 1;
      if (w->icon) {
        ClActor_SetVisible(w->icon, TRUE);
        ClActor_SetAutoAnim(w->icon, TRUE);
        ClActor_SetAutoAnimSpeed(w->icon, 4096);
        ClActor_SetAnimFrame(w->icon, 0);
      }
    }
    for (PaletteAnime *a : w->animes) PaletteAnime_Update(a);
    ResearchCommon_UpdatePaletteAnime(w->common);
    ClActSys_Draw();
  }
  w->stepFrames++;
  // At most one step is taken per frame, and it first runs on the next call with fresh counters.
  // With an empty queue the current step simply goes on.
  if (w->stepEnded && !Queue_IsEmpty(w->queue)) {
    w->step = (u32)Queue_Pop(w->queue);
    w->subState = 0;
    w->stepFrames = 0;
    w->stepEnded = 0;
  }
}

BOOL ResearchTop_IsEnd(const ResearchTop *w) { return !w || w->finished; }
u32 ResearchTop_GetNext(const ResearchTop *w) { return w ? w->next : NEXT_LEAVE; }

void ResearchTop_Delete(ResearchTop *w) {
  if (!w) return;
  // Only the queue and the work are freed here. Graphics, labels, font and messages are released
  // by the teardown step, so the page should have ended first.
  Queue_Delete(w->queue);
  QJL_HeapFree(w);
}

} // namespace QZ_NS
