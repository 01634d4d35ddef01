// The recorder's record view. Every page part is made at most once and may
// be removed twice, so the sequences can tear down whatever is shown.
#include "m2/br_record.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/battle_rec.h"
#include "m2/bg_sys.h"
#include "m2/bmp_oam.h"
#include "m2/br_proc_sys.h"
#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/qdz_profile.h"
#include "m2/qdz_rap.h"
#include "m2/save_data.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/voskgra.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Shows a battle video's details on two pages, information and owner profile, and starts its
// playback. Init picks the header, profile and first sequence from the mode and from whether a
// replay has just returned; from then on the sequences hand over to each other, with
// BrRecord_SeqMain as the resting point for touches. Playback means setting result to 1 and
// interrupting the screen stack, after a download or a save where one is needed. Sequence steps
// are numbered by hand, and success and failure paths jump between those numbers.
QZ_MACHDATA static BrRecordWinRow sBrRecordConfirmWins[BR_RECORD_CONFIRM_ROWS] = {};
// The format matches a BrRecordWinRow: four bytes for position and size, and one 32-bit message
// id.
QZ_ASSET(QZ_GAME_CODE, "br_record_sBrRecordConfirmWins", sBrRecordConfirmWins, "u8*4,u32")
QZ_MACHDATA static BrRecordWinRow sBrRecordInfoWins[BR_RECORD_INFO_WINS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_record_sBrRecordInfoWins", sBrRecordInfoWins, "u8*4,u32")
QZ_MACHDATA static BrRecordIconPos sBrRecordIconPos[2][BR_RECORD_ICONS] = {};
// The first index is the team layout, 0 for normal and 1 for small teams; the second is the icon's
// place on the page.
QZ_ASSET(QZ_GAME_CODE, "br_record_sBrRecordIconPos", sBrRecordIconPos, "s16*2")

enum : u32 {
  COLOUR = 0x3DA0,
  LOWER_FRAME = 4,
  INFO_FRAME = 1,
  WIN_PALETTE = 14,
  BG_BUTTONS = 5,
  OBJ_BUTTONS = 6,
  BG_INFO = 6,
  BG_INFO_SMALL = 7,
  BG_CONFIRM = 30,
  MSG_BACK = 4,
  MSG_SAVE = 84,
  MSG_TITLE_INFO = 113,
  MSG_TITLE_PROFILE = 114,
  MSG_FREE_TEXT_NUMBER = 13,
  MSG_FETCHING = 331,
  MSG_CONFIRM = 335,
  MSG_SAVING = 338,
  MSG_NOTHING = 276,
  SE_TOUCH = 1795,
  SE_BALL_STOP = 1793,
  BALL_WAIT = 0,
  BALL_SPREAD = 1,
  BALL_ROT = 4,
  FADE_ALPHA = 2,
  FADE_BOTH = 3,
  FADE_UPPER = 1,
  FADE_IN = 0,
  FADE_OUT = 1,
  ICON_ARC = 7,
  ICON_PLTT_OFFSET = 13 * 32,  // behind the recorder's 13 common palettes
};

// ---------------------------------------------------------------- mode tests

BOOL BrRecord_IsSmallTeamMode(const BattleRecHeader *header) {
  // Header value 3 is the mode number. Modes 16 to 19 and 22 use groups of three, and 22 also
  // counts as a counter mode, so it gets the small layout and the counter windows together.
  const u32 m = (u32)BattleRec_GetHeaderValue(header, 3, 0);
  return (m >= 16 && m <= 19) || m == 22 ? TRUE : FALSE;
}

BOOL BrRecord_IsCounterMode(const BattleRecHeader *header) {
  const u32 m = (u32)BattleRec_GetHeaderValue(header, 3, 0);
  return m >= 20 && m <= 22 ? TRUE : FALSE;
}

// Closes the gaps within each group, so icons stand side by side. With groups of 3 and slots 0 and
// 2 filled, places 0, 1 and 2 become 0, 2 and -1, and the next group still starts at 3.
// BR_RECORD_ICONS must be a multiple of the group size, or the last group would run past the
// array.
void BrRecord_IconPlaces(const BattleRecHeader *header, s32 places[BR_RECORD_ICONS]) {
  const u32 group = BrRecord_IsSmallTeamMode(header) ? 3 : 6;
  for (u32 i = 0; i < BR_RECORD_ICONS; ++i) places[i] = -1;
  for (u32 g = 0; g < BR_RECORD_ICONS; g += group) {
    u32 at = g;
    for (u32 slot = g; slot < g + group; ++slot)
      if (BattleRec_GetHeaderValue(header, 0, slot) != 0) places[at++] = (s32)slot;
  }
}

// ---------------------------------------------------------------- touches

static BOOL BrRecord_In(u32 x, u32 y, u32 left, u32 right, u32 top, u32 bottom) {
  // One unsigned comparison covers both edges, which belong to the area. With left at 80 and right
  // at 176, x = 70 wraps to 4294967286, far above the width of 96, and fails.
  return x - left <= right - left && y - top <= bottom - top ? TRUE : FALSE;
}

static void BrRecord_Feedback(BrRecordWork *w, u32 x, u32 y) {
  // The point is kept in the work, so the address given to the effect outlives this call.
  w->touch.x = (s32)x;
  w->touch.y = (s32)y;
  BrBallEff_Start(w->ballEff[1], BALL_SPREAD, &w->touch);
  QJL_SndSEPlay(SE_TOUCH);
}

static BOOL BrRecord_Hit(BrRecordWork *w, u32 x, u32 y, u32 left, u32 right, u32 top, u32 bottom) {
  if (!BrRecord_In(x, y, left, right, top, bottom)) return FALSE;
  BrRecord_Feedback(w, x, y);
  return TRUE;
}

// A hit in one of these areas also plays the touch effect and sound, so the result should be asked
// for once per touch. Change and play belong to the pages, yes and no to the confirm screen, and
// neither pair overlaps.
static BOOL BrRecord_GetTrgChange(BrRecordWork *w, u32 x, u32 y) { return BrRecord_Hit(w, x, y, 64, 200, 16, 48); }
static BOOL BrRecord_GetTrgPlay(BrRecordWork *w, u32 x, u32 y) { return BrRecord_Hit(w, x, y, 80, 176, 56, 120); }
static BOOL BrRecord_GetTrgYes(BrRecordWork *w, u32 x, u32 y) { return BrRecord_Hit(w, x, y, 32, 104, 48, 64); }
static BOOL BrRecord_GetTrgNo(BrRecordWork *w, u32 x, u32 y) { return BrRecord_Hit(w, x, y, 144, 216, 48, 64); }

// ---------------------------------------------------------------- page parts

static BrMsgWin *BrRecord_Window(BrRecordWork *w, u32 frame, const BrRecordWinRow *row) {
  return BrMsgWin_Init(frame, row->x, row->y, row->width, row->height, WIN_PALETTE, w->queue, w->heap);
}

// Page 0 is the information page and page 1 the profile. The window is missing while the buttons
// are down, and nothing is printed then.
static void BrRecord_PrintTitle(BrRecordWork *w) {
  BrRes *res = w->param->res;
  if (w->msgWin[0])
    BrMsgWin_Print(w->msgWin[0], BrRes_GetMsgData(res), w->page ? MSG_TITLE_PROFILE : MSG_TITLE_INFO,
                   BrRes_GetFont(res), COLOUR);
}

static void BrRecord_CreateButtons(BrRecordWork *w) {
  if (w->buttonsCreated) return;
  BrRes *res = w->param->res;
  BrRes_LoadBG(res, BG_BUTTONS, w->heap);
  BrRes_LoadOBJ(res, OBJ_BUTTONS, w->heap);
  QJL_Font *font = BrRes_GetFont(res);
  QJL_MsgData *msg = BrRes_GetMsgData(res);
  BrResObjData obj = {};
  BrRes_GetObjData(res, OBJ_BUTTONS, &obj);
  ClActUnit *unit = w->param->cellUnit;
  // Only a downloaded video can be saved, so only then is there a second button, and back moves
  // left to make room for it. Elsewhere btn[1] stays null.
  if (w->downloaded) {
    const BrBtnPos back = {24, 168, 0, 0, 1}, save = {136, 168, 3, 0, 1};
    w->btn[0] = BrBtn_InitEx(&back, MSG_BACK, 96, 1, unit, w->bmpOam, font, msg, &obj, w->heap);
    w->btn[1] = BrBtn_InitEx(&save, MSG_SAVE, 96, 1, unit, w->bmpOam, font, msg, &obj, w->heap);
  } else {
    const BrBtnPos back = {80, 168, 0, 0, 1};
    w->btn[0] = BrBtn_InitEx(&back, MSG_BACK, 96, 1, unit, w->bmpOam, font, msg, &obj, w->heap);
  }
  const BrRecordWinRow title = {8, 3, 16, 2, 0};
  w->msgWin[0] = BrRecord_Window(w, LOWER_FRAME, &title);
  BrMsgWin_SetPos(w->msgWin[0], 0, 0, BR_MSGWIN_POS_CENTRE);
  BrRecord_PrintTitle(w);
  w->buttonsCreated = 1;
}

static void BrRecord_DeleteButtons(BrRecordWork *w) {
  if (!w->buttonsCreated) return;
  // The window and buttons go before the sprites and background they stand on. buttonsCreated is
  // cleared last, so the set can be made again.
  if (w->msgWin[0]) BrMsgWin_Exit(w->msgWin[0]);
  w->msgWin[0] = nullptr;
  for (BrBtn *&b : w->btn) {
    if (b) BrBtn_Exit(b);
    b = nullptr;
  }
  QJL_BGSysLoadScr(LOWER_FRAME);
  BrRes_UnloadOBJ(w->param->res, OBJ_BUTTONS);
  BrRes_UnloadBG(w->param->res, BG_BUTTONS);
  w->buttonsCreated = 0;
}

static void BrRecord_CreateIcons(BrRecordWork *w) {
  const BattleRecHeader *h = w->header;
  // -1 means not loaded. It is set before the archive is opened, so BrRecord_DeleteInfo finds
  // valid marks even after the early return.
  w->iconPltt = w->iconCells = -1;
  for (s32 &c : w->iconChars) c = -1;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ICON_ARC, w->heap);
  if (!arc) return;
  w->iconPltt = ClActSys_LoadPltt(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, ICON_PLTT_OFFSET, w->heap);
  w->iconCells = ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), w->heap);
  s32 places[BR_RECORD_ICONS];
  BrRecord_IconPlaces(h, places);
  const u32 layout = BrRecord_IsSmallTeamMode(h) ? 1 : 0;
  u32 made = 0;
  for (u32 p = 0; p < BR_RECORD_ICONS; ++p) {
    // Palette and cells are shared by all icons, so without either of them no icon is made. A
    // place of -1 is simply left empty.
    if (places[p] < 0 || w->iconPltt < 0 || w->iconCells < 0) continue;
    const u32 slot = (u32)places[p];
    const u32 species = (u32)BattleRec_GetHeaderValue(h, 0, slot);
    const u32 form = (u32)BattleRec_GetHeaderValue(h, 1, slot);
    const u32 gender = (u32)BattleRec_GetHeaderValue(h, 6, slot);
    w->iconChars[p] = ClActSys_LoadChars(arc, VoskParty_GetIconIndex(species, form, gender, 0), FALSE,
                                         CLACT_VRAM_MAIN, w->heap);
    // Characters are loaded per icon. If the actor below then fails, the index stays stored and
    // BrRecord_DeleteInfo still frees it.
    if (w->iconChars[p] < 0) continue;
    const BrRecordIconPos &at = sBrRecordIconPos[layout][p];
    // The table position is shifted by 8 right and 12 up: an entry of (40, 60) puts the icon at
    // (48, 48). The fourth value falls by one with each icon made, so a failed icon leaves no gap
    // in it.
    ClActorSetup setup = {(s16)(at.x + 8), (s16)(at.y - 12), 1, (u8)(BR_RECORD_ICONS - made), 0};
    w->icon[p] = ClActor_Create(w->param->cellUnit, (u16)w->iconChars[p], (u16)w->iconPltt, (u16)w->iconCells,
                                &setup, CLACT_VRAM_MAIN, w->heap);
    if (!w->icon[p]) continue;
    ++made;
    ClActor_SetObjMode(w->icon[p], 0);
    ClActor_SetPalette(w->icon[p], VoskIcon_GetPalette(species, form, gender, 0), 0);
  }
  QJL_ArcToolFree(arc);
}

static void BrRecord_CreateInfo(BrRecordWork *w) {
  if (w->infoCreated) return;
  BrRes *res = w->param->res;
  const BattleRecHeader *h = w->header;
  const BOOL small = BrRecord_IsSmallTeamMode(h), counter = BrRecord_IsCounterMode(h);
  // The background and the icon positions both follow the small team test, so they have to agree
  // on it.
  BrRes_LoadBG(res, small ? BG_INFO_SMALL : BG_INFO, w->heap);
  QJL_Font *font = BrRes_GetFont(res);
  QJL_MsgData *msg = BrRes_GetMsgData(res);
  QJL_WordSet *words = BrRes_GetWordSet(res);
  QJL_StrBuf *raw = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  QJL_StrBuf *text = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  for (u32 r = 0; r < BR_RECORD_INFO_WINS; ++r) {
    const BrRecordWinRow *row = &sBrRecordInfoWins[r];
    BrMsgWin *win = BrRecord_Window(w, INFO_FRAME, row);
    w->infoWin[r] = win;
    BrMsgWin_SetPos(win, 0, 1, BR_MSGWIN_POS_XY);
    // The word set is shared with the recorder's other texts, so words from the row before are
    // cleared first.
    QJL_WordSetClearAll(words);
    switch (r) {
      case 0: {
        QJL_StrBuf *name = QdzProfile_CreateNameStrBuf(w->qdzProfile, w->heap);
        QJL_WordSetSetStrbuf(words, 0, name, QdzProfile_GetSex(w->qdzProfile), TRUE);
        QJL_StrBufFree(name);
        QJL_MsgDataLoadStrbuf(msg, row->msgId, raw);
        QJL_WordSetFormatStrbuf(words, text, raw);
        BrMsgWin_PrintBuf(win, text, font, COLOUR);
        break;
      }
      case 1:
        // Message ids for the modes follow each other, so mode 5 prints the row's message plus 5.
        BrMsgWin_Print(win, msg, row->msgId + (u32)BattleRec_GetHeaderValue(h, 3, 0), font, COLOUR);
        break;
      case 2: {
        const u64 n = BattleRec_GetHeaderValue(h, 4, 0);
        // The number is split into 2, 5 and 5 digits with leading zeros. 123456789012 gives 12,
        // 34567 and 89012 in words 0, 1 and 2, and 42 gives 00, 00000 and 00042.
        WordSetNumber(words, 2, (s32)(n % 100000), 5, NUMBER_ZEROS, TRUE);
        WordSetNumber(words, 1, (s32)((n / 100000) % 100000), 5, NUMBER_ZEROS, TRUE);
        WordSetNumber(words, 0, (s32)((n / 10000000000ull) % 100), 2, NUMBER_ZEROS, TRUE);
        QMSData sentence;
        QJL_StrBuf *intro = QdzProfile_GetIntroduction(w->qdzProfile, &sentence, w->heap);
        // The introduction is only tested for being there, then freed. When there is one, the
        // number is printed with a different message from the row's own.
        const u32 id = intro ? (u32)MSG_FREE_TEXT_NUMBER : row->msgId;
        if (intro) QJL_StrBufFree(intro);
        QJL_MsgDataLoadStrbuf(msg, id, raw);
        QJL_WordSetFormatStrbuf(words, text, raw);
        BrMsgWin_PrintBuf(win, text, font, COLOUR);
        break;
      }
      case 3:
        // Outside the counter modes the window is made but stays empty. It is still stored in
        // infoWin and released with the others.
        if (!counter) break;
        WordSetNumber(words, 0, (s32)BattleRec_GetHeaderValue(h, 2, 0), 4, NUMBER_LEFT, FALSE);
        QJL_MsgDataLoadStrbuf(msg, row->msgId, raw);
        QJL_WordSetFormatStrbuf(words, text, raw);
        BrMsgWin_SetPos(win, 0, 1, BR_MSGWIN_POS_CENTRE);
        BrMsgWin_PrintBuf(win, text, font, COLOUR);
        break;
      default:
        if (!counter) break;
        BrMsgWin_SetPos(win, 0, 1, BR_MSGWIN_POS_CENTRE);
        BrMsgWin_Print(win, msg, row->msgId, font, COLOUR);
        break;
    }
  }
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
  BrRecord_CreateIcons(w);
  w->infoCreated = 1;
}

static void BrRecord_DeleteInfo(BrRecordWork *w) {
  if (!w->infoCreated) return;
  // Actors are hidden and deleted before the characters, palette and cells they draw with are
  // freed.
  for (u32 i = 0; i < BR_RECORD_ICONS; ++i) {
    if (w->icon[i]) {
      ClActor_SetVisible(w->icon[i], FALSE);
      ClActor_Delete(w->icon[i]);
    }
    w->icon[i] = nullptr;
    if (w->iconChars[i] >= 0) ClActSys_FreeChars((u32)w->iconChars[i]);
    w->iconChars[i] = -1;
  }
  if (w->iconPltt >= 0) ClActSys_FreePltt((u32)w->iconPltt);
  if (w->iconCells >= 0) ClActSys_FreeCellAnims((u32)w->iconCells);
  w->iconPltt = w->iconCells = -1;
  for (BrMsgWin *&win : w->infoWin) {
    if (win) BrMsgWin_Exit(win);
    win = nullptr;
  }
  // Screens 6 and 7 share the layer: releasing 6 clears it.
  BrRes_UnloadBG(w->param->res, BG_INFO);
  QJL_BGSysLoadScr(INFO_FRAME);
  w->infoCreated = 0;
}

static void BrRecord_CreateProfile(BrRecordWork *w) {
  // profileCreated is set even if no profile object came back, so the page counts as made until it
  // is deleted.
  if (w->profile || w->profileCreated) return;
  w->profile = BrProfile_Init(w->qdzProfile, w->param->res, w->param->cellUnit, w->queue,
                              w->param->mode != BR_RECORD_MODE_OWN ? 1 : 0, w->heap);
  w->profileCreated = 1;
}

static void BrRecord_DeleteProfile(BrRecordWork *w) {
  if (!w->profileCreated) return;
  if (w->profile) BrProfile_Exit(w->profile);
  w->profile = nullptr;
  w->profileCreated = 0;
}

static void BrRecord_CreateText(BrRecordWork *w) {
  // An existing text is kept, but the busy animation is started on each call. The caller prints
  // the message itself.
  if (!w->text) w->text = BrText_Init(w->param->res, w->queue, w->heap);
  w->textCreated = 1;
  w->busy = {128, 96};
  BrBallEff_Start(w->ballEff[0], BALL_ROT, &w->busy);
}

static void BrRecord_StopBusy(BrRecordWork *w) { BrBallEff_Start(w->ballEff[0], BALL_WAIT, nullptr); }

static void BrRecord_DeleteText(BrRecordWork *w) {
  // Stops the busy animation as well, so a caller that removes the text need not do so first.
  if (!w->textCreated && !w->text) return;
  BrRecord_StopBusy(w);
  if (w->text) BrText_Exit(w->text, w->param->res);
  w->text = nullptr;
  w->textCreated = 0;
}

static void BrRecord_CreateConfirm(BrRecordWork *w) {
  if (w->confirmCreated) return;
  BrRes *res = w->param->res;
  if (!w->text) w->text = BrText_Init(res, w->queue, w->heap);
  w->textCreated = 1;
  BrText_Print(w->text, res, MSG_CONFIRM);
  BrRes_LoadBG(res, BG_CONFIRM, w->heap);
  for (u32 i = 0; i < 2; ++i) {
    // The confirm windows use the same msgWin slots as the title, so BrRecord_DeleteButtons must
    // have run before, or the title window would be lost without being closed.
    w->msgWin[i] = BrRecord_Window(w, LOWER_FRAME, &sBrRecordConfirmWins[i]);
    BrMsgWin_SetPos(w->msgWin[i], 0, 0, BR_MSGWIN_POS_CENTRE);
    BrMsgWin_Print(w->msgWin[i], BrRes_GetMsgData(res), sBrRecordConfirmWins[i].msgId, BrRes_GetFont(res), COLOUR);
  }
  w->confirmCreated = 1;
}

static void BrRecord_DeleteConfirm(BrRecordWork *w) {
  if (!w->confirmCreated) return;
  for (BrMsgWin *&win : w->msgWin) {
    if (win) BrMsgWin_Exit(win);
    win = nullptr;
  }
  QJL_BGSysLoadScr(LOWER_FRAME);
  BrRes_UnloadBG(w->param->res, BG_CONFIRM);
  // The question's text belongs to the confirm screen and goes with it. A sequence that wants to
  // go on showing text has to create it again.
  BrRecord_DeleteText(w);
  w->confirmCreated = 0;
}

static void BrRecord_DeletePage(BrRecordWork *w) {
  // Goes by the current value of page, so it must not be used after page has been flipped and
  // before the swap is done.
  if (w->page)
    BrRecord_DeleteProfile(w);
  else
    BrRecord_DeleteInfo(w);
}

static void BrRecord_CreatePage(BrRecordWork *w) {
  if (w->page)
    BrRecord_CreateProfile(w);
  else
    BrRecord_CreateInfo(w);
}

// ---------------------------------------------------------------- sequences

static BrRecordWork *Work(void *work) { return (BrRecordWork *)work; }

static void BrRecord_Fade(BrRecordWork *w, u32 screens, u32 direction) {
  BrFade_StartFade(w->param->fade, FADE_ALPHA, screens, direction);
}

static BOOL BrRecord_FadeEnded(BrRecordWork *w) { return BrFade_IsEnd(w->param->fade); }

// Also the way back from a declined, failed or finished side step. Those remove their own text
// first, and page is unchanged, so the user returns to the page they left.
void BrRecord_SeqStart(BrSeq *seq, u32 *, void *work) {
  BrRecordWork *w = Work(work);
  BrRecord_CreateButtons(w);
  BrRecord_CreatePage(w);
  BrSeq_SetNext(seq, BrRecord_SeqFadeIn);
}

void BrRecord_SeqFadeIn(BrSeq *seq, u32 *step, void *work) {
  BrRecordWork *w = Work(work);
  if (*step == 0) {
    BrRecord_Fade(w, FADE_BOTH, FADE_IN);
    *step = 1;
  } else if (BrRecord_FadeEnded(w)) {
    BrSeq_SetNext(seq, BrRecord_SeqMain);
  }
}

void BrRecord_SeqFadeOut(BrSeq *seq, u32 *step, void *work) {
  BrRecordWork *w = Work(work);
  if (*step == 0) {
    BrRecord_Fade(w, FADE_BOTH, FADE_OUT);
    *step = 1;
  } else if (BrRecord_FadeEnded(w)) {
    BrSeq_SetNext(seq, BrRecord_SeqEnd);
  }
}

void BrRecord_SeqEnd(BrSeq *seq, u32 *, void *work) {
  BrRecordWork *w = Work(work);
  // Runs behind the finished fade out. The stack was already changed when the touch came in, so
  // ending the sequence lets the recorder go on to that screen.
  BrRecord_DeletePage(w);
  BrRecord_DeleteButtons(w);
  BrSeq_End(seq);
}

void BrRecord_SeqMain(BrSeq *seq, u32 *, void *work) {
  BrRecordWork *w = Work(work);
  BrRecordParam *p = w->param;
  u32 x = 0, y = 0;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return;
  if (BrRecord_GetTrgChange(w, x, y)) {
    // Flipped before the sequence starts, so BrRecord_SeqChangePage reads page as the one to show
    // next.
    w->page ^= 1;
    BrSeq_SetNext(seq, BrRecord_SeqChangePage);
    return;
  }
  if (w->btn[0] && BrBtn_GetTrg(w->btn[0], x, y)) {
    BrRecord_Feedback(w, x, y);
    p->result = 0;
    // The stack changes at the touch, but this process runs on until the fade out is done and its
    // sequence ends.
    BrProcSys_Pop(p->procSys);
    BrSeq_SetNext(seq, BrRecord_SeqFadeOut);
    return;
  }
  if (w->downloaded && w->btn[1] && BrBtn_GetTrg(w->btn[1], x, y)) {
    BrRecord_Feedback(w, x, y);
    BrProcSys_Push(p->procSys, BR_RECORD_SCREEN_VIDEO_SAVE);
    p->videoNumber = BattleRec_GetHeaderValue(w->header, 4, 0);
    BrSeq_SetNext(seq, BrRecord_SeqFadeOut);
    return;
  }
  if (BrRecord_GetTrgPlay(w, x, y)) {
    // From the list mode upwards the video itself is not at hand yet and must be downloaded.
    // Otherwise a secure video plays at once, and an unmarked one first asks, because playing it
    // needs a save.
    if (p->mode >= BR_RECORD_MODE_LIST) {
      BrSeq_SetNext(seq, BrRecord_SeqDownloadPlay);
    } else if (w->secure) {
      p->result = 1;
      BrProcSys_Interrupt(p->procSys);
      BrSeq_SetNext(seq, BrRecord_SeqFadeOut);
    } else {
      BrSeq_SetNext(seq, BrRecord_SeqConfirmPlay);
    }
  }
}

void BrRecord_SeqChangePage(BrSeq *seq, u32 *step, void *work) {
  BrRecordWork *w = Work(work);
  switch (*step) {
    case 0:
      BrRecord_Fade(w, FADE_UPPER, FADE_OUT);
      ++*step;
      break;
    case 1:
      if (BrRecord_FadeEnded(w)) ++*step;
      break;
    case 2:
      // page already holds the new page, so the opposite one is removed. Only the upper screen is
      // dark here, and the title is printed again to match.
      if (w->page) {
        BrRecord_DeleteInfo(w);
        BrRecord_PrintTitle(w);
        BrRecord_CreateProfile(w);
      } else {
        BrRecord_DeleteProfile(w);
        BrRecord_PrintTitle(w);
        BrRecord_CreateInfo(w);
      }
      BrRecord_Fade(w, FADE_UPPER, FADE_IN);
      ++*step;
      break;
    default:
      if (BrRecord_FadeEnded(w)) BrSeq_SetNext(seq, BrRecord_SeqMain);
      break;
  }
}

// Waits the download out (never shorter than 97 frames), then stops the
// busy animation. True once done.
static BOOL BrRecord_WaitDownload(BrRecordWork *w) {
  ++w->counter;
  if (!BrNet_IsRequestEnd(w->param->net) || w->counter <= BR_RECORD_DOWNLOAD_WAIT) return FALSE;
  BrRecord_StopBusy(w);
  return TRUE;
}

static void BrRecord_StartDownload(BrRecordWork *w, u64 number) {
  // The counter is set back with each request, since BrRecord_WaitDownload measures its minimum
  // time from here.
  const u64 block[2] = {number, 0};
  BrNet_StartRequest(w->param->net, BR_NET_VIDEO_DOWNLOAD, block);
  w->counter = 0;
}

// What the download gave: 0 a result message was shown, 1 the video, 2
// nothing (message 276 shown).
static u32 BrRecord_TakeDownload(BrRecordWork *w, void **video, u64 *value) {
  BrRecordParam *p = w->param;
  u32 msg = 0;
  if (BrNet_GetResultMsg(p->net, &msg) != 0) {
    BrText_Print(w->text, p->res, msg);
    return 0;
  }
  // A call that succeeds without giving a video counts as nothing found, so callers may read the
  // video whenever the answer is 1.
  if (BrNet_GetDownloadVideo(p->net, video, value) && *video) return 1;
  BrText_Print(w->text, p->res, MSG_NOTHING);
  return 2;
}

static BOOL BrRecord_Touched(BrRecordWork *w) {
  u32 x = 0, y = 0;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return FALSE;
  BrRecord_Feedback(w, x, y);
  return TRUE;
}

void BrRecord_SeqDownloadOutline(BrSeq *seq, u32 *step, void *work) {
  BrRecordWork *w = Work(work);
  BrRecordParam *p = w->param;
  // Steps 0 to 5 show the message and fetch, 6 to 10 swap to the page and hand over to
  // BrRecord_SeqMain. Failures jump to 11, which waits for a touch, pops the screen and leaves by
  // steps 12 to 14.
  switch (*step) {
    case 0:
      BrRecord_CreateText(w);
      BrText_Print(w->text, p->res, MSG_FETCHING);
      ++*step;
      break;
    case 1:
    case 6:
    case 8:
    case 12:
      BrRecord_Fade(w, FADE_BOTH, *step == 1 || *step == 8 ? FADE_IN : FADE_OUT);
      ++*step;
      break;
    case 2:
    case 9:
    case 13:
      if (BrRecord_FadeEnded(w)) ++*step;
      break;
    case 3:
      if (!p->net) {
        // Without the online service nothing can be fetched.
        BrRecord_StopBusy(w);
        BrText_Print(w->text, p->res, MSG_NOTHING);
        *step = 11;
        break;
      }
      BrRecord_StartDownload(w, p->videoNumber);
      ++*step;
      break;
    case 4:
      if (BrRecord_WaitDownload(w)) ++*step;
      break;
    case 5: {
      void *video = nullptr;
      u64 value = 0;
      if (BrRecord_TakeDownload(w, &video, &value) != 1) {
        *step = 11;
        break;
      }
      const u8 *v = (const u8 *)video;
      // Only the header and profile are copied, which is all the pages need. The body is left out,
      // so playing the video downloads it again in BrRecord_SeqDownloadPlay.
      std::memcpy(BattleRec_GetHeader(), v + BATTLE_REC_HEADER_AT, BATTLE_REC_HEADER_SIZE);
      std::memcpy(getVSPlayerAllocation(), v, BATTLE_REC_PROFILE);
      w->qdzProfile = (const QdzProfile *)getVSPlayerAllocation();
      w->header = BattleRec_GetHeader();
      ++*step;
      break;
    }
    case 7:
      if (!BrRecord_FadeEnded(w)) break;
      BrRecord_DeleteText(w);
      BrRecord_CreateButtons(w);
      // The information page is made directly, because page is still 0 from the cleared work when
      // this sequence runs.
      BrRecord_CreateInfo(w);
      ++*step;
      break;
    case 10:
      BrSeq_SetNext(seq, BrRecord_SeqMain);
      break;
    case 11:
      if (!BrRecord_Touched(w)) break;
      BrProcSys_Pop(p->procSys);
      ++*step;
      break;
    default:
      BrRecord_DeleteText(w);
      BrSeq_End(seq);
      break;
  }
}

void BrRecord_SeqDownloadPlay(BrSeq *seq, u32 *step, void *work) {
  BrRecordWork *w = Work(work);
  BrRecordParam *p = w->param;
  // Steps 0 to 7 clear the page, fetch and store the video, 8 to 10 fade out and end. Failures go
  // to 11 for a touch, then fade out in 12 and 13 and rebuild the page from 14.
  switch (*step) {
    case 0:
    case 3:
    case 8:
    case 12:
      BrRecord_Fade(w, FADE_BOTH, *step == 3 ? FADE_IN : FADE_OUT);
      ++*step;
      break;
    case 1:
    case 4:
    case 9:
    case 13:
      if (BrRecord_FadeEnded(w)) ++*step;
      break;
    case 2:
      BrRecord_DeletePage(w);
      BrRecord_DeleteButtons(w);
      BrRecord_CreateText(w);
      BrText_Print(w->text, p->res, MSG_FETCHING);
      ++*step;
      break;
    case 5:
      if (!p->net) {
        BrRecord_StopBusy(w);
        BrText_Print(w->text, p->res, MSG_NOTHING);
        *step = 11;
        break;
      }
      // The number comes from the header on show, not from the parameter, so it also fits a video
      // chosen from the list.
      BrRecord_StartDownload(w, BattleRec_GetHeaderValue(w->header, 4, 0));
      ++*step;
      break;
    case 6:
      if (BrRecord_WaitDownload(w)) ++*step;
      break;
    case 7: {
      void *video = nullptr;
      u64 value = 0;
      if (BrRecord_TakeDownload(w, &video, &value) != 1) {
        *step = 11;
        break;
      }
      const u8 *v = (const u8 *)video;
      // Unlike the outline, this stores all three parts, profile, header and body, before playback
      // is asked for.
      BattleRec_StoreDownloaded(v, v + BATTLE_REC_HEADER_AT, v + BATTLE_REC_BODY_AT);
      if (p->playVideoNumber) *p->playVideoNumber = value;
      p->result = 1;
      // The interrupt keeps the screen stack for the return after playback and then empties it, so
      // the recorder closes once this sequence has ended.
      BrProcSys_Interrupt(p->procSys);
      ++*step;
      break;
    }
    case 10:
      if (QJL_SndIsPlaying(SE_BALL_STOP)) break;
      BrRecord_DeleteText(w);
      BrSeq_End(seq);
      break;
    case 11:
      if (BrRecord_Touched(w)) ++*step;
      break;
    default:
      BrRecord_DeleteText(w);
      BrSeq_SetNext(seq, BrRecord_SeqStart);
      break;
  }
}

void BrRecord_SeqConfirmPlay(BrSeq *seq, u32 *step, void *work) {
  BrRecordWork *w = Work(work);
  BrRecordParam *p = w->param;
  // Steps 0 to 6 show the question. Yes runs 7 to 9 and then jumps to 13 to save, with playback at
  // 21; no runs 10 to 12 back to the page. A failed save takes 22 and 23 back as well.
  switch (*step) {
    case 0:
    case 7:
    case 10:
    case 19:
      BrRecord_Fade(w, FADE_BOTH, FADE_OUT);
      ++*step;
      break;
    case 3:
      BrRecord_Fade(w, FADE_BOTH, FADE_IN);
      ++*step;
      break;
    case 1:
    case 4:
    case 8:
    case 11:
    case 15:
    case 20:
      if (BrRecord_FadeEnded(w)) ++*step;
      break;
    case 2:
      BrRecord_DeletePage(w);
      BrRecord_DeleteButtons(w);
      BrRecord_CreateConfirm(w);
      ++*step;
      break;
    case 5:
    case 16:
      ++*step;
      break;
    case 6: {
      u32 x = 0, y = 0;
      // A touch outside both answers changes nothing, and the question stays up.
      if (!QJL_HIDGetTouchPressedPoint(&x, &y)) break;
      if (BrRecord_GetTrgYes(w, x, y))
        *step = 7;
      else if (BrRecord_GetTrgNo(w, x, y))
        *step = 10;
      break;
    }
    case 9:
      BrRecord_DeleteConfirm(w);
      *step = 13;
      break;
    case 12:
      BrRecord_DeleteConfirm(w);
      BrSeq_SetNext(seq, BrRecord_SeqStart);
      break;
    case 13:
      BrRecord_CreateText(w);
      ++*step;
      break;
    case 14:
      BrText_Print(w->text, p->res, MSG_SAVING);
      BrRecord_Fade(w, FADE_BOTH, FADE_IN);
      ++*step;
      break;
    case 17:
      GameData_StartSave(p->gameData);
      ++*step;
      break;
    case 18: {
      // The save advances a little with each call. Any result other than done or failed stays in
      // this step.
      const u32 r = GameData_UpdateSave(p->gameData);
      if (r == SAVE_STEP_DONE) {
        BrRecord_StopBusy(w);
        ++*step;
      } else if (r == SAVE_STEP_FAILED) {
        // Unsaved, the video may not play: back to the page.
        std::fprintf(stderr, "qzport: the game could not be saved; the recording is not played\n");
        BrRecord_StopBusy(w);
        *step = 22;
      }
      break;
    }
    case 21:
      // Leaving waits until the sound has ended; nothing is released or interrupted before that.
      if (QJL_SndIsPlaying(SE_BALL_STOP)) break;
      BrRecord_DeleteText(w);
      p->result = 1;
      BrProcSys_Interrupt(p->procSys);
      BrSeq_End(seq);
      break;
    case 22:
      BrRecord_Fade(w, FADE_BOTH, FADE_OUT);
      ++*step;
      break;
    case 23:
      if (!BrRecord_FadeEnded(w)) break;
      BrRecord_DeleteText(w);
      BrSeq_SetNext(seq, BrRecord_SeqStart);
      break;
    default:
      break;
  }
}

void BrRecord_SeqSecureSave(BrSeq *seq, u32 *step, void *work) {
  BrRecordWork *w = Work(work);
  BrRecordParam *p = w->param;
  switch (*step) {
    case 0:
      BrRecord_CreateText(w);
      BrText_Print(w->text, p->res, MSG_SAVING);
      BrRecord_Fade(w, FADE_BOTH, FADE_IN);
      ++*step;
      break;
    case 1:
    case 6:
      if (BrRecord_FadeEnded(w)) ++*step;
      break;
    case 2:
      ++*step;
      break;
    case 3:
      // Both progress values are cleared before the first save call, as
      // BattleRecOv_SaveSecureVideo keeps its place in them between calls.
      w->secureStep = 0;
      w->secureWork = 0;
      ++*step;
      break;
    case 4: {
      const u32 r = BattleRecOv_SaveSecureVideo(p->gameData, p->mode, &w->secureStep, &w->secureWork, w->heap);
      if (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) break;
      // Called once after either outcome, before the sequence moves on, because the body is still
      // needed for playback later.
      BattleRec_DecryptBody();
      if (r == SAVE_STEP_DONE) {
        // The mark is read back from the header instead of being assumed, so the view shows what
        // the header really holds.
        w->secure = (u32)BattleRec_GetHeaderValue(w->header, 5, 0);
      } else {
        // The slot still holds the unmarked video: it keeps asking.
        std::fprintf(stderr, "qzport: the video's secure mark could not be saved\n");
        w->secure = 0;
      }
      ++*step;
      break;
    }
    case 5:
      BrRecord_Fade(w, FADE_BOTH, FADE_OUT);
      ++*step;
      break;
    default:
      BrRecord_DeleteText(w);
      BrSeq_SetNext(seq, BrRecord_SeqStart);
      break;
  }
}

// ---------------------------------------------------------------- process

static int BrRecord_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  // The work is zeroed, so page, the created flags and the pointers start empty. Only the icon
  // indexes need -1, as 0 would count as a loaded resource.
  BrRecordParam *p = (BrRecordParam *)param;
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrRecordWork *w = (BrRecordWork *)QJL_ProcInitSubsystem(proc, sizeof(BrRecordWork), heap);
  std::memset(w, 0, sizeof(*w));
  w->param = p;
  w->heap = heap;
  w->iconPltt = w->iconCells = -1;
  for (s32 &c : w->iconChars) c = -1;
  w->bmpOam = BmpOam_Init(heap, p->cellUnit);
  w->queue = PrintQueue_CreateDefault(heap);
  w->ballEff[0] = BrBallEff_Init(p->cellUnit, p->res, 0, heap);
  w->ballEff[1] = BrBallEff_Init(p->cellUnit, p->res, 1, heap);

  BrSeqFunc first = BrRecord_SeqStart;
  switch (p->mode) {
    case BR_RECORD_MODE_OWN:
      w->header = BattleRec_GetHeader();
      w->qdzProfile = (const QdzProfile *)getVSPlayerAllocation();
      // The own video counts as secure from the start, so it plays without the question and the
      // save.
      w->secure = 1;
      break;
    case BR_RECORD_MODE_NUMBER:
      w->downloaded = 1;
      // On the way back from a replay the header and profile are still in the recorder's buffers,
      // so the outline is not fetched again. The caller's flag tells whether the replay was
      // finished.
      if (p->returned) {
        w->header = BattleRec_GetHeader();
        w->qdzProfile = (const QdzProfile *)getVSPlayerAllocation();
        w->secure = p->replayFinished ? *p->replayFinished : 0;
      } else {
        first = BrRecord_SeqDownloadOutline;
      }
      break;
    case BR_RECORD_MODE_LIST: {
      w->downloaded = 1;
      BrVideoOutlineList *list = p->data ? &p->data->videoList : nullptr;
      // selected and count are both checked before they index the entries. header and qdzProfile
      // stay null on this path, so it must never build a page.
      if (!list || list->selected < 0 || list->selected >= list->count || list->count > (s32)BR_VIDEO_LIST_MAX) {
        // Nothing to show: the view says so and goes back.
        std::fprintf(stderr, "qzport: the recorder's list has no entry to show\n");
        first = BrRecord_SeqDownloadOutline;
        break;
      }
      const u32 i = (u32)list->selected;
      // A finished replay is noted in the list itself, so it still holds when the user comes back
      // to this entry later.
      if (p->returned == 1 && p->replayFinished && *p->replayFinished) list->secure[i] = 1;
      // Points into the list without copying, so the list has to stay in place while this screen
      // runs.
      w->header = &list->entries[i].header;
      w->qdzProfile = &list->entries[i].profile;
      w->secure = list->secure[i];
      break;
    }
    default:
      if (p->mode > 3) {
        std::fprintf(stderr, "qzport: the record view has no mode %u; it goes back\n", (unsigned)p->mode);
        first = BrRecord_SeqDownloadOutline;
        break;
      }
      w->header = BattleRec_GetHeader();
      w->qdzProfile = (const QdzProfile *)getVSPlayerAllocation();
      w->secure = (u32)BattleRec_GetHeaderValue(w->header, 5, 0);
      // The mark is saved only after a replay that ran to its end, and only if the header does not
      // have it yet. The page follows once that save is over.
      if (p->returned == 1 && p->replayFinished && *p->replayFinished && !w->secure) first = BrRecord_SeqSecureSave;
      break;
  }
  w->seq = BrSeq_Init(w, first, heap);
  if (first == BrRecord_SeqDownloadOutline && p->mode != BR_RECORD_MODE_NUMBER) {
    // Nothing to fetch: straight to the message and the touch that leaves.
    BrRecord_CreateText(w);
    BrRecord_StopBusy(w);
    BrText_Print(w->text, p->res, MSG_NOTHING);
    // The sequence's counter is the step its function receives. 11 is the touch step of
    // BrRecord_SeqDownloadOutline and has to follow it if those steps are renumbered.
    w->seq->counter = 11;
  }
  return 1;
}

static int BrRecord_ProcMain(QJL_Proc *, int *, void *param, void *work) {
  BrRecordWork *w = (BrRecordWork *)work;
  BrRecordParam *p = (BrRecordParam *)param;
  // The net check is skipped while events are paused. Otherwise an error of 2 empties the stack
  // and ends this screen without a fade.
  if (!GameData_CheckEventsPaused(p->gameData) && p->net && BrNet_CheckError(p->net) == 2) {
    BrProcSys_Abort(p->procSys);
    return 1;
  }
  BrSeq_Main(w->seq);
  if (BrSeq_IsEnd(w->seq)) return 1;
  BrBallEff_Main(w->ballEff[0]);
  BrBallEff_Main(w->ballEff[1]);
  PrintQueue_Main(w->queue);
  // Windows are checked one by one after the sequence has run, since it may have replaced them in
  // this same call.
  for (BrMsgWin *win : w->msgWin)
    if (win) BrMsgWin_Main(win);
  for (BrMsgWin *win : w->infoWin)
    if (win) BrMsgWin_Main(win);
  if (w->profile) BrProfile_Main(w->profile);
  if (w->text) BrText_Main(w->text);
  return 0;
}

static int BrRecord_ProcExit(QJL_Proc *proc, int *, void *param, void *work) {
  BrRecordWork *w = (BrRecordWork *)work;
  BrRecordParam *p = (BrRecordParam *)param;
  // An abort can come at any step, so every removal is called and those with nothing to remove
  // return at once.
  BrRecord_DeleteProfile(w);
  BrRecord_DeleteInfo(w);
  BrRecord_DeleteButtons(w);
  BrRecord_DeleteText(w);
  BrRecord_DeleteConfirm(w);
  // Hands the secure state back to the caller's parameter, because the work is released below.
  p->secure = w->secure;
  QJL_BGSysLoadScr(LOWER_FRAME);
  QJL_BGSysLoadScr(INFO_FRAME);
  BrRecord_DeleteText(w);
  BrBallEff_Exit(w->ballEff[0]);
  BrBallEff_Exit(w->ballEff[1]);
  BrSeq_Exit(w->seq);
  // Freed only after the windows, profile and text, which were all built with this queue.
  PrintQueue_Free(w->queue);
  BmpOam_Exit(w->bmpOam);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_RECORD_PROC_FUNCTIONS = {BrRecord_ProcInit, BrRecord_ProcMain, BrRecord_ProcExit};

}  // namespace QZ_NS
