// The research radar's list screen: the ten surveys (three questions each,
// a name and a description), the one the save carries, the printout of
// the survey under the cursor, and the record that lets the list reopen
// where it was left.
#include <cstdio>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/qjl_net.h"
#include "m2/research_radar.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/survey_save.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

// Survey i is one column through these five tables: three question numbers, a name message and a
// description message. The question numbers are not messages themselves; they index
// sListQuestionMsgs, which gives the message to print.
QZ_MACHDATA u8 sListSurveyQuestions1[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListSurveyQuestions1", sListSurveyQuestions1, "u8")
QZ_MACHDATA u8 sListSurveyQuestions2[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListSurveyQuestions2", sListSurveyQuestions2, "u8")
QZ_MACHDATA u8 sListSurveyQuestions3[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListSurveyQuestions3", sListSurveyQuestions3, "u8")
QZ_MACHDATA u8 sListSurveyNames[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListSurveyNames", sListSurveyNames, "u8")
QZ_MACHDATA u8 sListSurveyDescriptions[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListSurveyDescriptions", sListSurveyDescriptions, "u8")
QZ_MACHDATA u8 sListQuestionMsgs[RESEARCH_QUESTIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListQuestionMsgs", sListQuestionMsgs, "u8")
QZ_MACHDATA ResearchPaletteAnimeEntry sListPaletteAnimes[RESEARCH_LIST_ANIMES] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListPaletteAnimes", sListPaletteAnimes, "u8*4,u32,u16*2")

struct ResearchListBmpOamEntry {
  s16 x, y;
  u32 paletteRes;
  u32 paletteNo;
  u8 softPriority, bgPriority;
  u16 surface;
  u32 target;
};
// The size has to agree with the field list given with sListBmpOams: 2 x 2 + 2 x 4 + 2 x 1 + 2 + 4
// = 20 bytes. A changed field must change both.
static_assert(sizeof(ResearchListBmpOamEntry) == 20, "a bitmap sprite entry");

// width and height count cells of 8 pixels. file picks one of the two message files, and a value
// of 2 or more means no text. A nonzero image asks for the picture at archive and member to be
// copied in first.
struct ResearchListBitmapEntry {
  u32 width, height, colourMode, file, message, textX, textY;
  u8 letter, shadow, background, unused;
  u32 archive, member, image;
};
// Seven words, four bytes and three words: 28 + 4 + 12 = 44 bytes, as in the field list of
// sListBitmaps.
static_assert(sizeof(ResearchListBitmapEntry) == 44, "a bitmap entry");

QZ_MACHDATA u32 sListMsgFiles[2] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListMsgFiles", sListMsgFiles, "u32")
QZ_MACHDATA QJL_BGSysLCDConfig sListLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListLCDConfig", sListLCDConfig, "s32*4")
QZ_MACHDATA QJL_BGSysHeader sListBGSubTitle = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListBGSubTitle", sListBGSubTitle, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sListBGSubText = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListBGSubText", sListBGSubText, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sListBGMainFrame = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListBGMainFrame", sListBGMainFrame, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sListBGMainList = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListBGMainList", sListBGMainList, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sListBGMainText = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListBGMainText", sListBGMainText, "s32*2,u32*2,u8*4,u32,u8*4,s32")
// {left, right, top, bottom}: yes, no, the end.
QZ_MACHDATA u8 sListButtonRects[3][4] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListButtonRects", sListButtonRects, "u8*4")
QZ_MACHDATA u8 sListItemRects[RESEARCH_SURVEYS + 1][4] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListItemRects", sListItemRects, "u8*4")
QZ_MACHDATA u8 sListScrollRects[2][4] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListScrollRects", sListScrollRects, "u8*4")
QZ_MACHDATA u16 sListUnitCounts[3] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListUnitCounts", sListUnitCounts, "u16")
QZ_MACHDATA u8 sListUnitPriorities[3] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListUnitPriorities", sListUnitPriorities, "u8")
QZ_MACHDATA u32 sListButtonBmpOams[2] = {};
// Maps a button, 0 for yes and 1 for no, to its index among the bitmap sprites.
QZ_ASSET(QZ_GAME_CODE, "research_list_sListButtonBmpOams", sListButtonBmpOams, "u32")
QZ_MACHDATA u32 sListYesTiles[30] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListYesTiles", sListYesTiles, "u32")
QZ_MACHDATA u32 sListNoTiles[30] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListNoTiles", sListNoTiles, "u32")
QZ_MACHDATA ResearchListBmpOamEntry sListBmpOams[4] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListBmpOams", sListBmpOams, "s16*2,u32*2,u8*2,u16,u32")
QZ_MACHDATA ResearchActorEntry sListActors[3] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListActors", sListActors, "s16*2,u16,u8*2,u32*5")
QZ_MACHDATA ResearchFontEntry sListBGFonts[RESEARCH_LIST_LABELS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListBGFonts", sListBGFonts, "u8*12,u32*3")
QZ_MACHDATA ResearchListBitmapEntry sListBitmaps[4] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListBitmaps", sListBitmaps, "u32*7,u8*4,u32*3")
QZ_MACHDATA ResearchFontEntry sListItemFonts[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListItemFonts", sListItemFonts, "u8*12,u32*3")

namespace {

// Indexes into labels. The three questions follow one another from LABEL_QUESTION, so labels 2 to
// 6 make up the printout that ShowPrintout switches.
enum : u32 { LABEL_NAME = 2, LABEL_DESCRIPTION = 3, LABEL_QUESTION = 4 };

// Question p (0-2) of survey i.
u32 Question(u32 p, u32 i) {
  return p == 0 ? sListSurveyQuestions1[i] : p == 1 ? sListSurveyQuestions2[i] : sListSurveyQuestions3[i];
}

// Follows the chain from the common data to the save's survey block and gives null at the first
// link that is missing, so callers test one pointer.
SurveySave *Survey(const ResearchList *w) {
  GameData *gd = w->common ? ResearchCommon_GetGameData(w->common) : nullptr;
  SaveControl *save = gd ? GameData_GetSaveControl(gd) : nullptr;
  return save ? SurveySave_Get(save) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- the recovery record

ResearchListRecovery *ResearchListRecovery_Create(HeapID heap) {
  // Only allocates; ResearchListRecovery_Init sets the values a first opening starts from.
  return (ResearchListRecovery *)QJL_HeapAlloc(heap, sizeof(ResearchListRecovery), TRUE);
}

void ResearchListRecovery_Init(ResearchListRecovery *r) {
  if (!r) return;
  r->cursor = 0;
  r->focus = 0;
  // The background starts scrolled by minus the view's top edge rather than by 0, so this start
  // depends on RESEARCH_LIST_VIEW_TOP.
  r->bgScroll = -(s32)RESEARCH_LIST_VIEW_TOP;
}

void ResearchListRecovery_Delete(ResearchListRecovery *r) {
  if (r) QJL_HeapFree(r);
}

// Unlike Init and Delete, these accessors do not test for null; r must be a valid record.
u8 ResearchListRecovery_GetCursor(const ResearchListRecovery *r) { return r->cursor; }
// The record's scroll Y lives in the field focus; bgScroll is a separate value with its own
// accessors.
s32 ResearchListRecovery_GetScrollY(const ResearchListRecovery *r) { return r->focus; }
s32 ResearchListRecovery_GetBGScroll(const ResearchListRecovery *r) { return r->bgScroll; }
void ResearchListRecovery_SetCursor(ResearchListRecovery *r, u8 cursor) { r->cursor = cursor; }
void ResearchListRecovery_SetScrollY(ResearchListRecovery *r, s32 focus) { r->focus = focus; }
void ResearchListRecovery_SetBGScroll(ResearchListRecovery *r, s32 scroll) { r->bgScroll = scroll; }

// ---------------------------------------------------------------- the surveys

u8 ResearchList_GetCurrentSurvey(const ResearchList *w) {
  // The save holds three question numbers and no survey number, so the survey is found by
  // comparing them. 0 is returned for survey 0, but also without a save or a match, so the result
  // is always a valid index and does not prove that a survey was chosen.
  const SurveySave *block = Survey(w);
  if (!block) return 0;
  u32 q[3];
  for (u32 p = 0; p < 3; p++) q[p] = SurveySave_GetQuestion(block, p);
  // All three must match in order: a saved 4, 7, 9 does not match a survey with 7, 4, 9. Of two
  // equal surveys the lower index wins.
  for (u8 i = 0; i < RESEARCH_SURVEYS; i++)
    if (Question(0, i) == q[0] && Question(1, i) == q[1] && Question(2, i) == q[2]) return i;
  return 0;
}

// An index out of range prints nothing and leaves the labels as they were.
void ResearchList_PrintSurvey(ResearchList *w, u32 survey) {
  if (survey >= RESEARCH_SURVEYS) return;
  BGFont_PrintMsg(w->labels[LABEL_NAME], sListSurveyNames[survey]);
  BGFont_PrintMsg(w->labels[LABEL_DESCRIPTION], sListSurveyDescriptions[survey]);
  for (u32 p = 0; p < 3; p++) {
    const u32 q = Question(p, survey);
    // Skips just this question, since q would index past sListQuestionMsgs; its label is not
    // reprinted and the other questions still are.
    if (q >= RESEARCH_QUESTIONS) {
      std::fprintf(stderr, "qzport: survey %u's question %u is %u, past the %u questions; not printed\n",
                   (unsigned)survey, (unsigned)p, (unsigned)q, (unsigned)RESEARCH_QUESTIONS);
      continue;
    }
    BGFont_PrintMsg(w->labels[LABEL_QUESTION + p], sListQuestionMsgs[q]);
  }
}

// The check covers both arrays, as animes and sListPaletteAnimes share the index.
void ResearchList_StartPaletteAnime(ResearchList *w, u32 index) {
  if (index >= RESEARCH_LIST_ANIMES) return;
  PaletteAnime_Start(w->animes[index], sListPaletteAnimes[index].type, sListPaletteAnimes[index].blend);
}

// ---------------------------------------------------------------- the screen

namespace {

// Steps are run by ResearchList_Main and queued with Push. The TOUCH and KEYS variants of opening
// and confirming behave differently, while both return steps run the same code.
enum : u32 {
  STEP_SETUP = 0,
  STEP_TOUCH = 1,
  STEP_CURSOR = 2,
  STEP_CURSOR_SCROLL = 3,
  STEP_DRAG = 4,
  STEP_RETURN_TOUCH = 5,
  STEP_RETURN_KEYS = 6,
  STEP_OPEN_TOUCH = 7,
  STEP_CONFIRM_TOUCH = 8,
  STEP_OPEN_KEYS = 9,
  STEP_CONFIRM_KEYS = 10,
  STEP_CANCEL = 11,
  STEP_DECIDE = 12,
  STEP_TEARDOWN = 13,
  STEP_ENDED = 14,
  GFX_ARCHIVE = 189,
  UI_ARCHIVE = 82,
  SUB_TITLE_SCREEN = 13,
  MAIN_FRAME_SCREEN = 3,
  MAIN_LIST_SCREEN = 5,
  OBJ_CELLS = 14,
  OBJ_CHARS = 15,
  OBJ_PALETTE = 16,
  OBJ_ANIMS = 17,
  BUTTON_PALETTE = 31,
  FONT_ARCHIVE = 23,
  MSG_ARCHIVE = 2,
  MAIN_FRAME = 0,
  MAIN_LIST = 2,
  MAIN_TEXT = 3,
  SUB_TITLE = 6,
  SUB_TEXT = 7,
  FADE_BG = 0,
  FADE_OBJ = 2,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  SE_DECIDED = 1897,
  // Flags 191 to 199 belong to the surveys after the first, which has no flag.
  FIRST_SURVEY_FLAG = 191,
  SURVEY_FLAGS = 9,
  LABEL_DARK = 14,
  LABEL_PLAIN = 15,
  MARK_PALETTE = 10,
  REPEAT_AFTER = 10,
  DECIDE_FRAMES = 60,
};

// Indexes into animes, sListPaletteAnimes and kListAnimeColours. The first three work on
// background palette 10, the last three on sprite palette 4.
enum : u32 { ANIME_ROW = 0, ANIME_MOVE = 1, ANIME_CHOSEN = 2, ANIME_BUTTON = 3, ANIME_BUTTON_MOVE = 4, ANIME_BUTTON_CHOSEN = 5 };

// The colours of each palette animation: BG (0) or sprite (1) palette of the
// lower screen, the palette and its first colour.
constexpr u8 kListAnimeColours[RESEARCH_LIST_ANIMES][3] = {{0, 10, 3}, {0, 10, 0}, {0, 10, 0},
                                                           {1, 4, 6},  {1, 4, 0},  {1, 4, 0}};

HeapID Heap(const ResearchList *w) { return (HeapID)w->heapId; }
void Push(ResearchList *w, u32 step) { Queue_Push(w->queue, (s32)step); }
bool HasMember(QJL_ArcTool *arc, u32 m) { return arc && m < QJL_ArcToolGetDataMax(arc); }
// bmpActors holds untyped pointers. An index past the four, or a sprite that was not made, gives
// null, which the callers skip.
BmpOamActor *Sprite(const ResearchList *w, u32 i) { return i < 4 ? (BmpOamActor *)w->bmpActors[i] : nullptr; }

void ShowSprite(ResearchList *w, u32 i, BOOL on) {
  if (BmpOamActor *a = Sprite(w, i)) BmpOam_ActorSetDrawEnable(a, on);
}

// Runs as a vertical blank task with the screen as its work, and reads fade there. Teardown must
// therefore remove the task before it frees the fade.
void ListVBlank(QJL_TCB *, void *work) {
  ResearchList *w = (ResearchList *)work;
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  if (w->fade) PaletteFade_Transfer(w->fade);
}

// Gives 1 to 10. The count decides which rows are owned, not which flags are set: two flags give
// 3, meaning surveys 0 to 2. Without event data only the first survey is owned.
u8 CountSurveys(const ResearchCommon *c) {
  EventWork *ev = c && c->gameData ? GameData_GetEventWork(c->gameData) : nullptr;
  u8 n = 1;
  for (u32 i = 0; ev && i < SURVEY_FLAGS; i++)
    if (EventWork_FlagGet(ev, FIRST_SURVEY_FLAG + i)) n++;
  return n;
}

// Reorders {left, right, top, bottom} into the {top, bottom, left, right} that the touch calls are
// handed: {16, 200, 8, 24} becomes {8, 24, 16, 200}.
void CopyRects(u8 (*dst)[4], const u8 (*src)[4], u32 n) {
  for (u32 i = 0; i < n; i++) {
    dst[i][0] = src[i][2];
    dst[i][1] = src[i][3];
    dst[i][2] = src[i][0];
    dst[i][3] = src[i][1];
  }
}

void ShowPrintout(ResearchList *w, BOOL on) {
  for (u32 i = 2; i <= 6; i++) BGFont_SetVisible(w->labels[i], on);
}

// A forced exit counts as a press of the return button, so both leave by the same way.
bool ReturnPressed(const ResearchList *w) {
  return ResearchCommon_IsForceExit(w->common) ||
         QJL_HIDGetTouchPressedRect(ResearchCommon_GetTouchRects(w->common)) == 0;
}

// touch is the mode left in the common data: 1 after a touch, 0 after a key. step is the return
// step to queue, which does the fading and leads to Teardown.
void Return(ResearchList *w, u32 touch, u32 step) {
  QJL_SndSEPlay(SE_CANCEL);
  ResearchCommon_StartPaletteAnime(w->common, 0);
  ResearchCommon_SetTouchMode(w->common, touch);
  w->stepEnded = 1;
  Push(w, step);
}

// An owned row touched inside the list's lines; -1 when none.
s32 TouchedRow(const ResearchList *w) {
  const int hit = QJL_HIDGetTouchPressedRect(&w->itemRects[0][0]);
  // The rectangles cover all ten surveys, so a hit on a row beyond surveyCount has to be turned
  // down here.
  if (hit < 0 || hit >= (int)w->surveyCount) return -1;
  u32 x, y;
  // The point must also lie between the view's edges, both included, so a part of a row beyond
  // them cannot be chosen. y is read only once the call has filled it.
  if (!QJL_HIDGetTouchHeldPoint(&x, &y) || y < RESEARCH_LIST_VIEW_TOP || y > RESEARCH_LIST_VIEW_BOTTOM) return -1;
  return hit;
}

// Only the first scroll rectangle starts a drag, and only when the list can scroll.
bool DragHeld(const ResearchList *w) {
  return ResearchList_CanScroll(w) && QJL_HIDGetTouchHeldRect(&w->scrollRects[0][0]) == 0;
}

// Shared by the touch and cursor steps. The cursor moves to the row as well, because the confirm
// steps act on both cursor and selected.
void ChooseRow(ResearchList *w, u8 row) {
  ResearchList_MoveCursorTo(w, row);
  w->selected = row;
  QJL_SndSEPlay(SE_DECIDE);
  ResearchList_StartPaletteAnime(w, ANIME_CHOSEN);
  ResearchList_PrintSurvey(w, row);
  ShowPrintout(w, TRUE);
  w->stepEnded = 1;
  Push(w, STEP_OPEN_TOUCH);
}

// Fades the lower screen's palettes between level 0 and level 10. The masks have one bit per
// palette, and the sprite mask depends on selected and on the save, so a change to either between
// darkening and brightening changes which palettes are treated.
void Darken(ResearchList *w, bool on) {
  if (!w->fade) return;
  // The two masks differ in 0x0400, bit 10, which is MARK_PALETTE. That palette stays bright when
  // the selected survey is already the current one.
  const u16 obj = w->selected == ResearchList_GetCurrentSurvey(w) ? 0x00CF : 0x04CF;
  const u8 from = on ? 0 : 10, to = on ? 10 : 0;
  // 0xBBFF leaves out bits 10 and 14: the palette of the row animations and LABEL_DARK, which
  // OpenConfirm gives to the row under the cursor. That row therefore stays bright.
  PaletteFade_StartFade(w->fade, 1u << FADE_BG, 0xBBFF, 2, from, to, 0x0000, QJL_VBlankGetTCBMgr());
  PaletteFade_StartFade(w->fade, 1u << FADE_OBJ, obj, 2, from, to, 0x0000, QJL_VBlankGetTCBMgr());
  w->darkened = on ? 1 : 0;
}

// Without a fade object this is false, so steps that wait for the fade go on instead of hanging.
bool FadeRunning(const ResearchList *w) { return w->fade && PaletteFade_GetActiveMask(w->fade) != 0; }

// Palette offset 0 is the lit look and 1 the plain one. A button other than 0 or 1 is ignored.
void HighlightButton(ResearchList *w, u32 button, bool on) {
  if (button < 2) {
    if (BmpOamActor *a = Sprite(w, sListButtonBmpOams[button])) BmpOam_ActorSetPaletteOffset(a, on ? 0 : 1);
  }
}

// The old button is unlit before the new one is lit, so moving to the button already under the
// cursor leaves it lit.
void MoveButtonCursorTo(ResearchList *w, u32 button) {
  HighlightButton(w, w->buttonCursor, false);
  w->buttonCursor = button;
  HighlightButton(w, w->buttonCursor, true);
  QJL_SndSEPlay(SE_CURSOR);
  ResearchList_StartPaletteAnime(w, ANIME_BUTTON_MOVE);
}

void ItemLabelPalette(ResearchList *w, u8 palette) {
  if (w->cursor < RESEARCH_SURVEYS) BGFont_SetPalette(w->itemLabels[w->cursor], palette);
}

// Bitmap i holds its entry's text (and its picture, where the data has one).
QJL_Bitmap *MakeBitmap(ResearchList *w, u32 i) {
  const ResearchListBitmapEntry &e = sListBitmaps[i];
  // A zero size becomes one cell, so the bitmap has at least 8 x 8 pixels.
  const u32 width = e.width ? e.width : 1, height = e.height ? e.height : 1;
  // 32 x 24 cells are 256 x 192 pixels, one whole screen. The sprite is then left out, and callers
  // cope with the null.
  if (width > 32 || height > 24) {
    std::fprintf(stderr, "qzport: the research list's bitmap %u is %ux%u cells, past the screen; not made\n",
                 (unsigned)i, (unsigned)width, (unsigned)height);
    return nullptr;
  }
  QJL_Bitmap *b = QJL_BitmapCreate(width, height, 32, Heap(w));
  if (!b) return nullptr;
  QJL_BitmapFill(b, (u8)(e.background & 0x0F));
  if (e.image) {
    if (QJL_Bitmap *src = QJL_G2DIOLoadBitmap(e.archive, e.member, FALSE, Heap(w))) {
      QJL_BitmapCopyArea(src, b, 0, 0, 0, 0, (u16)(width * 8), (u16)(height * 8), (u16)(e.background & 0x0F));
      QJL_BitmapFree(src);
    }
  }
  // The yes and no buttons are laid out from the 3 x 3 tiles of their sheet.
  if (i == 1 || i == 2) {
    const u32 *layout = i == 1 ? sListYesTiles : sListNoTiles;
    if (QJL_Bitmap *sheet = QJL_G2DIOLoadBitmap(e.archive, e.member, FALSE, Heap(w))) {
      for (u32 r = 0; r < 3; r++)
        for (u32 c = 0; c < 10; c++) {
          const u32 t = layout[r * 10 + c];
          // Tiles 0 to 8 exist on the sheet; a larger entry leaves the cell as it was filled. Tile
          // 5 is copied from x = 5 % 3 * 8 = 16, y = 5 / 3 * 8 = 8.
          if (t >= 9) continue;
          QJL_BitmapCopyArea(sheet, b, (u16)(t % 3 * 8), (u16)(t / 3 * 8), (s16)(c * 8), (s16)(r * 8), 8, 8,
                             COLOUR_KEY_NONE);
        }
      QJL_BitmapFree(sheet);
    } else {
      std::fprintf(stderr, "qzport: the research list's button sheet (archive %u, member %u) is missing\n",
                   (unsigned)e.archive, (unsigned)e.member);
    }
  }
  // The text is drawn after the pictures so that it lies on top of them. It needs the message
  // files and the font, which Setup loads before LoadSprites.
  QJL_MsgData *msg = e.file < 2 ? w->msg[e.file] : nullptr;
  QJL_StrBuf *text = msg ? QJL_MsgDataLoadStrbufNew(msg, e.message) : nullptr;
  if (text && w->font) {
    // Packs three 5-bit colour indexes: letter from bit 10, shadow from bit 5, background from bit
    // 0. Letter 1, shadow 2 and background 0 give 1024 + 64 = 0x0440.
    const u16 colour = (u16)(((e.letter & 0x1F) << 10) | ((e.shadow & 0x1F) << 5) | (e.background & 0x1F));
    QJL_TextRendererDrawToBitmapEx(b, (s32)e.textX, (s32)e.textY, text, w->font, colour);
  }
  if (text) QJL_StrBufFree(text);
  return b;
}

// Fills the seven res slots: 0 to 2 are the main screen's characters, palette and cells, 3 is the
// button palette, and 4 to 6 are the same three kinds for the sub screen. The sprite tables name
// their resources by these slots, and FreeSprites frees them by the same numbering.
void LoadSprites(ResearchList *w) {
  const HeapID heap = Heap(w);
  // -1 marks a slot as not loaded; both the table checks below and FreeSprites depend on it.
  for (s32 &r : w->res) r = -1;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, heap)) {
    // OBJ_ANIMS is the highest of the four members used, 14 to 17, so this one test covers them
    // all.
    if (HasMember(arc, OBJ_ANIMS)) {
      w->res[4] = ClActSys_LoadChars(arc, OBJ_CHARS, FALSE, CLACT_VRAM_SUB, heap);
      w->res[5] = ClActSys_LoadPltt(arc, OBJ_PALETTE, CLACT_VRAM_SUB, 0, heap);
      w->res[6] = ClActSys_LoadCellAnims(arc, OBJ_CELLS, OBJ_ANIMS, heap);
      w->res[0] = ClActSys_LoadChars(arc, OBJ_CHARS, FALSE, CLACT_VRAM_MAIN, heap);
      w->res[1] = ClActSys_LoadPlttRange(arc, OBJ_PALETTE, CLACT_VRAM_MAIN, 192, 0, 5, heap);
      w->res[2] = ClActSys_LoadCellAnims(arc, OBJ_CELLS, OBJ_ANIMS, heap);
    }
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(UI_ARCHIVE, heap)) {
    if (HasMember(ui, BUTTON_PALETTE)) w->res[3] = ClActSys_LoadPlttRange(ui, BUTTON_PALETTE, CLACT_VRAM_MAIN, 128, 0, 2, heap);
    QJL_ArcToolFree(ui);
  }
  for (u32 u = 0; u < 3; u++) w->units[u] = ClActUnit_Create(sListUnitCounts[u], sListUnitPriorities[u], heap);
  for (u32 a = 0; a < 3; a++) {
    const ResearchActorEntry &e = sListActors[a];
    ClActUnit *unit = e.unit < 3 ? w->units[e.unit] : nullptr;
    // Slot numbers come from the table, so each is checked against the seven slots and for a
    // loaded resource before use. A failing actor stays null and the rest are still made.
    if (!unit || e.chars >= 7 || e.palette >= 7 || e.cells >= 7 || w->res[e.chars] < 0 || w->res[e.palette] < 0 ||
        w->res[e.cells] < 0) {
      std::fprintf(stderr, "qzport: the research list's actor %u has no resources; not shown\n", (unsigned)a);
      continue;
    }
    const ClActorSetup s = {e.x, e.y, e.sequence, e.priority, e.bgPriority};
    w->actors[a] = ClActor_Create(unit, (u16)w->res[e.chars], (u16)w->res[e.palette], (u16)w->res[e.cells], &s,
                                  (u16)e.target, heap);
    if (w->actors[a]) ClActor_SetVisible(w->actors[a], FALSE);
  }
  // The bitmaps come first because each bitmap sprite below is described by its bitmap.
  for (u32 i = 0; i < 4; i++) w->bitmaps[i] = MakeBitmap(w, i);
  w->bmpOam = w->units[2] ? BmpOam_Init(heap, w->units[2]) : nullptr;
  for (u32 i = 0; i < 4 && w->bmpOam; i++) {
    const ResearchListBmpOamEntry &e = sListBmpOams[i];
    if (!w->bitmaps[i] || e.paletteRes >= 7 || w->res[e.paletteRes] < 0) continue;
    const BmpOamActorDesc d = {w->bitmaps[i], e.x, e.y, (u32)w->res[e.paletteRes], e.paletteNo, e.softPriority,
                               e.bgPriority, e.surface, e.target};
    BmpOamActor *a = BmpOam_ActorAdd((BmpOam *)w->bmpOam, &d);
    w->bmpActors[i] = a;
    if (!a) continue;
    // Sprites start hidden: OpenConfirm shows the first three, and Decide shows the fourth.
    BmpOam_ActorSetDrawEnable(a, FALSE);
    BmpOam_ActorBmpTrans(a);
  }
}

// Actors go before the units they were created in, and loaded resources go last. Pointers are
// cleared and slots set to -1, so a second call frees nothing twice.
void FreeSprites(ResearchList *w) {
  for (QJL_Bitmap *&b : w->bitmaps)
    if (b) QJL_BitmapFree(b), b = nullptr;
  for (void *&a : w->bmpActors)
    if (a) BmpOam_ActorDel((BmpOamActor *)a), a = nullptr;
  if (w->bmpOam) BmpOam_Exit((BmpOam *)w->bmpOam), w->bmpOam = nullptr;
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (ClActUnit *&u : w->units)
    if (u) ClActUnit_Delete(u), u = nullptr;
  // Each kind has its own free call, so these lists must match the slots LoadSprites fills:
  // characters 0 and 4, palettes 1, 3 and 5, cells 2 and 6.
  for (u32 i : {0u, 4u})
    if (w->res[i] >= 0) ClActSys_FreeChars((u32)w->res[i]);
  for (u32 i : {1u, 3u, 5u})
    if (w->res[i] >= 0) ClActSys_FreePltt((u32)w->res[i]);
  for (u32 i : {2u, 6u})
    if (w->res[i] >= 0) ClActSys_FreeCellAnims((u32)w->res[i]);
  for (s32 &r : w->res) r = -1;
}

// Needs surveyCount, and must run before the labels are created, since it sets up the window
// allocator and the text layers.
void SetupBG(ResearchList *w) {
  const HeapID heap = Heap(w);
  QJL_BGSysSetLCDConfig(&sListLCDConfig);
  QJL_BGSysCreateBG(SUB_TITLE, &sListBGSubTitle, BG_MODE_TEXT);
  QJL_BGSysCreateBG(SUB_TEXT, &sListBGSubText, BG_MODE_TEXT);
  QJL_BGSysCreateBG(MAIN_FRAME, &sListBGMainFrame, BG_MODE_TEXT);
  QJL_BGSysCreateBG(MAIN_LIST, &sListBGMainList, BG_MODE_TEXT);
  QJL_BGSysCreateBG(MAIN_TEXT, &sListBGMainText, BG_MODE_TEXT);
  for (u32 layer : {4u, 5u, 6u, 7u, 0u, 1u, 2u, 3u}) QJL_BGSysSetBGEnabled(layer, TRUE);
  G2S_SetBlendAlpha(PLANE_BG1, PLANE_BG0, 16, 5);
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG1, 16, 5);
  BmpWin_InitAllocator(heap);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, (HeapID)(heap | HEAPID_TAIL));
  // Members 5 and 13 are tested; 13 is the highest, so the frame at member 3 is covered too.
  if (HasMember(arc, MAIN_LIST_SCREEN) && HasMember(arc, SUB_TITLE_SCREEN)) {
    QJL_G2DIOLoadVSCRAsync(arc, SUB_TITLE_SCREEN, SUB_TITLE, 0, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRAsync(arc, MAIN_FRAME_SCREEN, MAIN_FRAME, 0, 0, 0, FALSE, heap);
    // Only the owned surveys' rows of the page.
    QJL_G2DIOLoadVSCRAsync(arc, MAIN_LIST_SCREEN, MAIN_LIST, 0, 0, w->surveyCount * 3u * 32u * 2u, FALSE, heap);
  } else {
    std::fprintf(stderr, "qzport: the research list's page (archive 189) is missing\n");
  }
  if (arc) QJL_ArcToolFree(arc);
  for (u32 layer : {(u32)SUB_TEXT, (u32)MAIN_TEXT}) {
    // Teardown gives this filled character back for both text layers with matching arguments.
    QJL_BGSysFillChar(layer, 0, 1, 0);
    QJL_BGSysClearScr(layer);
  }
}

// The order matters: font and messages before labels and bitmaps, sprites before the fade copies
// their palettes, and the recovered cursor before anything that draws from it.
void Setup(ResearchList *w) {
  const HeapID heap = Heap(w);
  w->queue = Queue_Create(10, heap);
  w->font = QJL_FontCreate(FONT_ARCHIVE, 0, FONT_STREAMED, FALSE, heap);
  for (u32 i = 0; i < 2; i++) w->msg[i] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, sListMsgFiles[i], heap);
  CopyRects(w->buttonRects, sListButtonRects, 3);
  CopyRects(w->itemRects, sListItemRects, RESEARCH_SURVEYS + 1);
  CopyRects(w->scrollRects, sListScrollRects, 2);
  // Must be known before SetupBG, which loads 3 lines of 32 two-byte entries per owned survey: 192
  // bytes each, so 768 for four surveys.
  w->surveyCount = CountSurveys(w->common);
  SetupBG(w);
  for (u32 i = 0; i < RESEARCH_LIST_LABELS; i++) w->labels[i] = ResearchFont_Create(&sListBGFonts[i], w->font, w->msg, heap);
  for (u32 i = 0; i < w->surveyCount; i++)
    w->itemLabels[i] = ResearchFont_Create(&sListItemFonts[i], w->font, w->msg, heap);
  LoadSprites(w);
  w->fade = PaletteFade_Create(heap);
  if (w->fade) {
    for (u32 slot : {(u32)FADE_BG, (u32)FADE_OBJ}) {
      // 512 bytes hold 256 colours of 2 bytes, that is 16 palettes of 16. The copy from video
      // memory comes after LoadSprites so that it includes the sprite palettes.
      PaletteFade_AllocBuffer(w->fade, slot, 512, heap);
      PaletteFade_LoadFromVRAM(w->fade, slot, 0, 512);
    }
  }
  for (u32 i = 0; i < RESEARCH_LIST_ANIMES; i++) {
    w->animes[i] = PaletteAnime_Create(heap);
    u16 *base = (u16 *)(kListAnimeColours[i][0] ? s_HW_OBJ_PLTT : s_HW_BG_PLTT);
    const u32 first = kListAnimeColours[i][1] * 16u + kListAnimeColours[i][2];
    // Keeps the animation inside the 256 colours. Palette 10 from colour 3 starts at 10 * 16 + 3 =
    // 163, which leaves room for at most 93.
    const u8 count = sListPaletteAnimes[i].count <= 256 - first ? sListPaletteAnimes[i].count : (u8)(256 - first);
    PaletteAnime_Setup(w->animes[i], base + first, base + first, count);
  }
  // Added once fade has been set up, since the task reads it.
  w->vblank = QJL_VBlankTCBAdd(ListVBlank, w, 0);
  QJL_NetSetIconScreen(1, heap);
  if (ClActor *picture = w->actors[1]) {
    ClActor_SetPos(picture, 128, 96);
    ClActor_SetVisible(picture, TRUE);
  }
  ResearchList_StartPaletteAnime(w, ANIME_ROW);
  for (u32 i = 0; i < 3; i++) ShowSprite(w, i, FALSE);
  ResearchList_LoadRecovery(w);
  // The recorded cursor may lie past the rows owned now; it falls back to the first before the
  // printout and the rectangles use it.
  if (w->cursor >= w->surveyCount) w->cursor = 0;
  const u8 current = ResearchList_GetCurrentSurvey(w);
  ResearchList_IndentItem(w, current);
  w->selected = current;
  ResearchList_UpdateCurrentIcon(w);
  ResearchList_UpdateListRects(w);
  ResearchList_UpdateScrollBar(w);
  ResearchList_UpdateWindow(w);
  ResearchList_PrintSurvey(w, w->cursor);
  // The mode left by the previous screen chooses the first step: touch starts without cursor and
  // printout, keys start with both.
  if (ResearchCommon_GetTouchMode(w->common)) {
    ResearchList_HideCursor(w);
    ShowPrintout(w, FALSE);
    Push(w, STEP_TOUCH);
  } else {
    ResearchList_ShowCursor(w);
    ShowPrintout(w, TRUE);
    Push(w, STEP_CURSOR);
  }
  w->stepEnded = 1;
  QJL_FadeSet(3, 16, 0, 0);
}

// A direction key or A only brings up the cursor and printout; the press itself moves and chooses
// nothing. The return button is tested first, so it wins over keys pressed in the same frame.
void Touch(ResearchList *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (ReturnPressed(w)) {
    Return(w, 1, STEP_RETURN_TOUCH);
  } else if (pressed & KEY_B) {
    Return(w, 0, STEP_RETURN_TOUCH);
  } else if (pressed & (KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT | KEY_A)) {
    ResearchList_ShowCursor(w);
    ShowPrintout(w, TRUE);
    w->stepEnded = 1;
    Push(w, STEP_CURSOR);
  } else if (const s32 row = TouchedRow(w); row >= 0) {
    ChooseRow(w, (u8)row);
  } else if (DragHeld(w)) {
    w->stepEnded = 1;
    // Two steps are queued: the drag, then this step again when the drag ends.
    Push(w, STEP_DRAG);
    Push(w, STEP_TOUCH);
  }
}

void Cursor(ResearchList *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys(), held = GCTX_HIDGetHeldKeys();
  // Has to run on each call, before repeat is worked out from its counter.
  ResearchList_CountKeyRepeat(w, held);
  // A held key starts to repeat once the counter exceeds 10. Repeats stop at the first and last
  // owned row, while a fresh press is passed on to ResearchList_SetCursorTarget even there.
  const bool repeat = w->view.keyRepeat > (s32)REPEAT_AFTER;
  const s32 row = TouchedRow(w);
  if (ReturnPressed(w)) {
    Return(w, 1, STEP_RETURN_KEYS);
  } else if ((pressed & KEY_UP) || ((held & KEY_UP) && w->cursor != 0 && repeat)) {
    ResearchList_HideCursor(w);
    ResearchList_SetCursorTarget(w, -1);
    w->stepEnded = 1;
    // The scroll step carries out the move and this step follows it, so no further input is read
    // here until the move has ended.
    Push(w, STEP_CURSOR_SCROLL);
    Push(w, STEP_CURSOR);
  } else if ((pressed & KEY_DOWN) || ((held & KEY_DOWN) && w->cursor + 1 < w->surveyCount && repeat)) {
    ResearchList_HideCursor(w);
    ResearchList_SetCursorTarget(w, 1);
    w->stepEnded = 1;
    Push(w, STEP_CURSOR_SCROLL);
    Push(w, STEP_CURSOR);
  } else if (pressed & KEY_A) {
    ResearchList_StartPaletteAnime(w, ANIME_CHOSEN);
    w->selected = w->cursor;
    QJL_SndSEPlay(SE_DECIDE);
    w->stepEnded = 1;
    Push(w, STEP_OPEN_KEYS);
  } else if (row >= 0) {
    ChooseRow(w, (u8)row);
  } else if (pressed & KEY_B) {
    Return(w, 0, STEP_RETURN_KEYS);
  } else if (DragHeld(w)) {
    // Dragging changes over to touch: cursor and printout are hidden, and STEP_TOUCH follows the
    // drag.
    ResearchList_HideCursor(w);
    ShowPrintout(w, FALSE);
    w->stepEnded = 1;
    Push(w, STEP_DRAG);
    Push(w, STEP_TOUCH);
  }
}

// The first call lights the buttons, darkens the screen and starts the scroll to the chosen row.
// Later calls wait until the scroll reports its end, and only then is the confirm step queued.
void OpenConfirm(ResearchList *w, bool keys) {
  if (w->subState == 0) {
    if (!keys) {
      // By touch neither button is lit, since no cursor stands on them.
      HighlightButton(w, 0, false);
      HighlightButton(w, 1, false);
    } else {
      w->buttonCursor = 0;
      HighlightButton(w, 1, false);
      HighlightButton(w, 0, true);
      ResearchList_StartPaletteAnime(w, ANIME_BUTTON);
    }
    for (u32 i = 0; i < 3; i++) ShowSprite(w, i, TRUE);
    // ConfirmTouch can lead here again when a key is pressed. The screen is dark by then, and a
    // second fade from 0 to 10 must not start.
    if (!w->darkened) {
      ItemLabelPalette(w, LABEL_DARK);
      Darken(w, true);
    }
    ResearchList_StartScrollToCursor(w);
    w->subState = 1;
  } else if (ResearchList_ScrollFrame(w)) {
    w->stepEnded = 1;
    Push(w, keys ? STEP_CONFIRM_KEYS : STEP_CONFIRM_TOUCH);
  }
}

int ButtonTouched(const ResearchList *w) { return QJL_HIDGetTouchPressedRect(&w->buttonRects[0][0]); }

// Plays no sound itself; Decide plays SE_DECIDED. The waiting animation is stopped first because
// both work on sprite palette 4.
void Decided(ResearchList *w, u32 touch) {
  PaletteAnime_Stop(w->animes[ANIME_BUTTON]);
  ResearchList_StartPaletteAnime(w, ANIME_BUTTON_CHOSEN);
  ResearchCommon_SetTouchMode(w->common, touch);
  w->stepEnded = 1;
  Push(w, STEP_DECIDE);
}

// move puts the button cursor on no first, for cancels that did not come from that button. The
// list resumes in STEP_CURSOR, even when the buttons were used by touch.
void Cancelled(ResearchList *w, bool move) {
  if (move) MoveButtonCursorTo(w, 1);
  PaletteAnime_Stop(w->animes[ANIME_BUTTON]);
  ResearchList_StartPaletteAnime(w, ANIME_BUTTON_CHOSEN);
  QJL_SndSEPlay(SE_CANCEL);
  w->stepEnded = 1;
  Push(w, STEP_CANCEL);
  Push(w, STEP_CURSOR);
}

// A key only changes over to the key-driven buttons through STEP_OPEN_KEYS, which lights yes. A
// forced exit counts as no here; the list step that follows then sees it and returns.
void ConfirmTouch(ResearchList *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys();
  const int hit = ButtonTouched(w);
  if (pressed & (KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT | KEY_A)) {
    w->stepEnded = 1;
    Push(w, STEP_OPEN_KEYS);
  } else if (hit == 0) {
    MoveButtonCursorTo(w, 0);
    Decided(w, 1);
  } else if (ResearchCommon_IsForceExit(w->common) || (pressed & KEY_B) || hit == 1) {
    Cancelled(w, true);
  }
}

void ConfirmKeys(ResearchList *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys();
  // With two buttons, up and down are the same step: (0 + 1) % 2 = 1 and (1 + 1) % 2 = 0.
  if (pressed & KEY_UP) MoveButtonCursorTo(w, (w->buttonCursor + 1) % 2);
  if (pressed & KEY_DOWN) MoveButtonCursorTo(w, (w->buttonCursor + 1) % 2);
  const int hit = ButtonTouched(w);
  if (pressed & KEY_A) {
    if (w->buttonCursor == 0) {
      Decided(w, 0);
    } else {
      // The cursor already stands on no, so nothing moves and no cursor sound is played.
      PaletteAnime_Stop(w->animes[ANIME_BUTTON]);
      ResearchList_StartPaletteAnime(w, ANIME_BUTTON_CHOSEN);
      QJL_SndSEPlay(SE_CANCEL);
      w->stepEnded = 1;
      Push(w, STEP_CANCEL);
      Push(w, STEP_CURSOR);
    }
  } else if (hit == 0) {
    MoveButtonCursorTo(w, 0);
    Decided(w, 1);
  } else if (ResearchCommon_IsForceExit(w->common) || (pressed & KEY_B) || hit == 1) {
    Cancelled(w, true);
  }
}

// Scrolls back, waits for the button's animation, removes the buttons and brightens the screen,
// one stage per subState, so that each ends before the next begins.
void Cancel(ResearchList *w) {
  switch (w->subState) {
  case 0:
    ResearchList_StartScrollBack(w);
    w->subState = 1;
    break;
  case 1:
    if (ResearchList_ScrollFrame(w)) w->subState = 2;
    break;
  case 2:
    if (PaletteAnime_IsActive(w->animes[ANIME_BUTTON_CHOSEN])) break;
    for (u32 i = 0; i < 3; i++) ShowSprite(w, i, FALSE);
    ResearchList_UpdateWindow(w);
    Darken(w, false);
    w->subState = 3;
    break;
  default:
    if (FadeRunning(w)) break;
    // LABEL_DARK is outside the fade's mask, so the row changes back to the plain palette only
    // after the others have reached full brightness.
    ItemLabelPalette(w, LABEL_PLAIN);
    // Nothing is pushed here: Cancelled has already queued STEP_CURSOR behind this step.
    w->stepEnded = 1;
    break;
  }
}

void Decide(ResearchList *w) {
  switch (w->subState) {
  case 0: {
    // Brightens the mark's palette on its own. Once the save is written, selected is the current
    // survey, and Darken leaves that palette out of its mask.
    if (w->fade)
      PaletteFade_StartFade(w->fade, 1u << FADE_OBJ, (u16)(1u << MARK_PALETTE), 0, 10, 0, 0x0000,
                            QJL_VBlankGetTCBMgr());
    // Must come before the save is written, because ResearchList_GetCurrentSurvey reads the old
    // survey from it.
    ResearchList_UnindentItem(w, ResearchList_GetCurrentSurvey(w));
    GameData *gd = ResearchCommon_GetGameData(w->common);
    if (SurveySave *block = gd ? SurveySave_Get(GameData_GetSaveControl(gd)) : nullptr) {
      for (u32 p = 0; p < 3; p++) SurveySave_SetQuestion(block, Question(p, w->selected), p);
    }
    ResearchList_IndentItem(w, w->selected);
    ResearchList_UpdateCurrentIcon(w);
    ShowSprite(w, 3, TRUE);
    QJL_SndSEPlay(SE_DECIDED);
    w->subState = 1;
    break;
  }
  case 1:
    // stepFrames restarts at 0 with each step, so the new choice stays on view for 60 frames
    // before the screen fades.
    if (w->stepFrames >= DECIDE_FRAMES) {
      QJL_FadeSet(3, 0, 16, 0);
      w->subState = 2;
    }
    break;
  case 2:
    if (QJL_FadeIsRunning()) break;
    Darken(w, false);
    w->subState = 3;
    break;
  default:
    if (FadeRunning(w)) break;
    w->stepEnded = 1;
    Push(w, STEP_TEARDOWN);
    break;
  }
}

// Holds the screen for wait frames, fades it out, then undoes the palette fade before Teardown.
// With wait at 15, calls that see 0 to 15 only wait and the one that sees 16 starts the fade.
void ReturnStep(ResearchList *w) {
  switch (w->subState) {
  case 0:
    if (w->stepFrames > (u32)w->wait) {
      QJL_FadeSet(3, 0, 16, 0);
      w->subState = 1;
    }
    break;
  case 1:
    if (QJL_FadeIsRunning()) break;
    Darken(w, false);
    w->subState = 2;
    break;
  default:
    if (FadeRunning(w)) break;
    ItemLabelPalette(w, LABEL_PLAIN);
    w->stepEnded = 1;
    Push(w, STEP_TEARDOWN);
    break;
  }
}

// Undoes Setup. The recovery record is saved first, while the list's state still exists, and the
// vertical blank task is removed before the fade it reads is freed.
void Teardown(ResearchList *w) {
  ResearchList_SaveRecovery(w);
  if (w->vblank) QJL_TCBRemove(w->vblank), w->vblank = nullptr;
  for (PaletteAnime *&a : w->animes) {
    // Each animation is restored before it is deleted, as the call needs the animation object.
    PaletteAnime_Restore(a);
    PaletteAnime_Delete(a);
    a = nullptr;
  }
  ResearchCommon_StopPaletteAnime(w->common);
  ResearchCommon_RestorePalette(w->common);
  if (w->fade) {
    PaletteFade_FreeBuffer(w->fade, FADE_BG);
    PaletteFade_FreeBuffer(w->fade, FADE_OBJ);
    PaletteFade_Free(w->fade);
    w->fade = nullptr;
  }
  FreeSprites(w);
  // Labels go before the window allocator, the layers, the messages and the font they were created
  // with.
  for (BGFont *&l : w->labels) BGFont_Delete(l), l = nullptr;
  for (BGFont *&l : w->itemLabels) BGFont_Delete(l), l = nullptr;
  QJL_BGSysFreeFilledChar(MAIN_TEXT, 1, 0);
  QJL_BGSysFreeFilledChar(SUB_TEXT, 1, 0);
  BmpWin_FreeAllocator();
  for (u32 layer : {(u32)MAIN_TEXT, (u32)MAIN_LIST, (u32)MAIN_FRAME, (u32)SUB_TEXT, (u32)SUB_TITLE})
    QJL_BGSysReleaseBG(layer);
  for (QJL_MsgData *&m : w->msg)
    if (m) QJL_MsgDataFree(m), m = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
  w->next = 0;
  w->stepEnded = 1;
  Push(w, STEP_ENDED);
  // ResearchList_Main tests this right after Teardown returns; it keeps the animations and sprites
  // just freed from being updated or drawn.
  w->finished = 1;
  GX_SetVisibleWnd(0);
}

} // namespace

// common and recovery are kept as pointers and not freed by ResearchList_Delete, so they must
// outlive the screen. Most loading waits for Setup.
ResearchList *ResearchList_Create(ResearchCommon *common, ResearchListRecovery *recovery) {
  const HeapID heap = ResearchCommon_GetHeapID(common);
  ResearchList *w = (ResearchList *)QJL_HeapAlloc(heap, sizeof(ResearchList), TRUE);
  if (!w) return nullptr;
  w->common = common;
  w->recovery = recovery;
  w->heapId = (u16)heap;
  w->wait = 15;
  // 255 matches no survey; Setup replaces it with the current one.
  w->selected = 255;
  for (s32 &r : w->res) r = -1;
  return w;
}

// Runs one step, updates animations and sprites, then changes step if the running one has ended. A
// step is thus called again and again until it sets stepEnded, and its successor starts on the
// next call.
void ResearchList_Main(ResearchList *w) {
  if (!w) return;
  switch (w->step) {
  case STEP_SETUP: Setup(w); break;
  case STEP_TOUCH: Touch(w); break;
  case STEP_CURSOR: Cursor(w); break;
  case STEP_CURSOR_SCROLL: ResearchList_SeqCursorScroll(w); break;
  case STEP_DRAG: ResearchList_SeqDrag(w); break;
  case STEP_RETURN_TOUCH:
  case STEP_RETURN_KEYS: ReturnStep(w); break;
  case STEP_OPEN_TOUCH: OpenConfirm(w, false); break;
  case STEP_CONFIRM_TOUCH: ConfirmTouch(w); break;
  case STEP_OPEN_KEYS: OpenConfirm(w, true); break;
  case STEP_CONFIRM_KEYS: ConfirmKeys(w); break;
  case STEP_CANCEL: Cancel(w); break;
  case STEP_DECIDE: Decide(w); break;
  case STEP_TEARDOWN: Teardown(w); break;
  default: break;
  }
  if (!w->finished) {
    ResearchCommon_UpdatePaletteAnime(w->common);
    for (PaletteAnime *a : w->animes) PaletteAnime_Update(a);
    ClActSys_Draw();
  }
  w->stepFrames++;
  // Both conditions are needed: an ended step with an empty queue simply stays. The counters are
  // cleared here, so each step begins with subState and stepFrames at 0.
  if (w->stepEnded && !Queue_IsEmpty(w->queue)) {
    w->step = (u32)Queue_Pop(w->queue);
    w->subState = 0;
    w->stepFrames = 0;
    w->stepEnded = 0;
  }
}

// A missing screen counts as ended, so a caller that waits for the end does not hang when creation
// failed.
BOOL ResearchList_IsEnd(const ResearchList *w) { return !w || w->finished; }
u32 ResearchList_GetNext(const ResearchList *) { return 0; }

// Frees only the queue and the screen itself. What Setup loaded is released by Teardown, so run
// ResearchList_Main until ResearchList_IsEnd before calling this.
void ResearchList_Delete(ResearchList *w) {
  if (!w) return;
  Queue_Delete(w->queue);
  QJL_HeapFree(w);
}

} // namespace QZ_NS
