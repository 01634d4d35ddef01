// The monolith's mission screen (upper screen): the text, time limit and
// target of the mission and level under the lower screen's cursor, and the
// player's records of it.
#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/fest_records.h"
#include "m2/field_fest_mission.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/link_festival.h"
#include "m2/main.h"
#include "m2/monolith.h"
#include "m2/monolith_mission.h"
#include "m2/monolith_tool.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Message numbers for the target's wording, picked by byte 9 of a mission's record in TargetText.
QZ_MACHDATA s16 sMonolithMissionInfoTargetMsgs[7];
QZ_ASSET(QZ_GAME_CODE, "monolith_mission_info_sMonolithMissionInfoTargetMsgs", sMonolithMissionInfoTargetMsgs, "s16")
QZ_MACHDATA u8 sMonolithMissionInfoWindows[60];
// Six bytes for each window, passed in order to BmpWin_CreateDynamic; a first byte of 255 ends the
// list early.
QZ_ASSET(QZ_GAME_CODE, "monolith_mission_info_sMonolithMissionInfoWindows", sMonolithMissionInfoWindows, "u8")
QZ_MACHDATA QJL_BGSysHeader sMonolithMissionInfoBGSetups[2];
QZ_ASSET(QZ_GAME_CODE, "monolith_mission_info_sMonolithMissionInfoBGSetups", sMonolithMissionInfoBGSetups,
         "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA s16 sMonolithMissionInfoTexts_raw[36];
// Four values for each of the nine windows: [0] is a text number and [1] the y of a fixed label,
// or -1 for none. The time window also uses [2], as its wording for whole minutes.
QZ_ASSET(QZ_GAME_CODE, "monolith_mission_info_sMonolithMissionInfoTexts", sMonolithMissionInfoTexts_raw, "s16")

namespace mission_info {
namespace {

enum : u32 {
  WINDOWS = 9,
  LAYER_TEXT = 0,
  LAYER_BACK = 2,
  BACK_SCREEN = 15,
  TEXT_PALETTE = 13,
  TEXT_TITLE = 55,
  TEXT_RECORDS = 71,
  TEXT_COUNT = 69,
  TEXT_BEST = 70,
  RESULT_CHARS = 256,
  TEXT_LENGTH = 256,
  RIGHT_EDGE = 120,
  TARGET_TYPES = 7,
  WIN_RESULT = 1,
  WIN_RECORDS = 4,
  WIN_TIME = 5,
  WIN_TARGET = 6,
  WIN_COUNT = 7,
  WIN_BEST = 8,
};

// printing is set when text is queued for the window and cleared once Flush has sent the finished
// bitmap to the display.
struct PrintState {
  BmpWin *window;
  u8 printing;
};

struct InfoWork {
  PrintState prints[WINDOWS];
  FestMissionText *text;
  QJL_ArcTool *archive;
  u8 *missions;
  // The mission and level last drawn. Info_Main compares them with the shared bytes to decide
  // whether to redraw.
  s32 shown;
  s32 shownLevel;
};

MonolithWork *W(MonolithCommon *c) { return c->work; }
u8 *Shared(MonolithCommon *c) { return c->shared->entry; }
const s16 *Texts(u32 window) { return sMonolithMissionInfoTexts_raw + window * 4; }

// The caller owns the returned buffer. A missing bank or a negative id, such as TargetText's -1,
// still gives a buffer, just with nothing loaded into it.
QJL_StrBuf *BankText(QJL_MsgData *bank, s32 id) {
  QJL_StrBuf *t = QJL_StrBufCreate(TEXT_LENGTH, MONOLITH_HEAP);
  if (bank && id >= 0) QJL_MsgDataLoadStrbuf(bank, (u32)id, t);
  return t;
}

// Fills the text's placeholders from w->words, so the numbers must be set with WordSetNumber
// before the call. The caller owns the result.
QJL_StrBuf *ExpandedText(MonolithWork *w, s32 id) {
  QJL_StrBuf *pattern = BankText(w->texts, id);
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_LENGTH, MONOLITH_HEAP);
  QJL_WordSetFormatStrbuf(w->words, out, pattern);
  QJL_StrBufFree(pattern);
  return out;
}

// Takes over t and frees it even when the window doesn't exist, so callers can pass a new buffer
// directly and must not use it afterwards.
void PrintInto(MonolithWork *w, PrintState *s, s32 x, s32 y, QJL_StrBuf *t) {
  if (s->window) {
    PrintQueue_Print(w->printQueue, BmpWin_GetBitmap(s->window), x, y, t, w->font);
    s->printing = 1;
  }
  QJL_StrBufFree(t);
}

// Ends the text at x 120: a text 50 wide starts at 70, and one wider than 120 starts at 0.
void PrintRight(MonolithWork *w, PrintState *s, s32 y, QJL_StrBuf *t) {
  const s32 width = w->font ? (s32)QJL_FontGetBlockWidth(t, w->font, 0) : 0;
  PrintInto(w, s, (s32)RIGHT_EDGE > width ? (s32)RIGHT_EDGE - width : 0, y, t);
}

void Clear(PrintState *s) {
  if (!s->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(s->window), 0);
  BmpWin_FlushChar(s->window);
}

// Waits until the queue has finished with this bitmap, so half-printed text isn't shown. It has to
// be called again on later frames until printing drops to 0.
void Flush(MonolithWork *w, PrintState *s) {
  if (!s->window || !s->printing || PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(s->window))) return;
  BmpWin_FlushChar(s->window);
  s->printing = 0;
}

s32 TargetText(const u8 *d) { return d[9] < TARGET_TYPES ? sMonolithMissionInfoTargetMsgs[d[9]] : -1; }

// Starts at 1 because window 0 holds the title, which is printed once in Info_Init.
void ClearAll(InfoWork *i) {
  for (u32 k = 1; k < WINDOWS; k++) Clear(&i->prints[k]);
}

void DrawRecords(MonolithCommon *c, InfoWork *i, u32 mission, const u8 *d) {
  MonolithWork *w = W(c);
  // Clears before the early return, so a mission with no record doesn't keep the figures of the
  // one shown before it.
  for (u32 k : {WIN_RECORDS, WIN_COUNT, WIN_BEST}) Clear(&i->prints[k]);
  const FestRecords *rec = FestRecords_GetFromSave(GameData_GetSaveControl(GSYS_GetGameData(c->param->gameSystem)));
  if (!rec || FestRecords_GetMissionBest(rec, mission) == 0) return;
  PrintInto(w, &i->prints[WIN_RECORDS], 0, 0, BankText(w->texts, TEXT_RECORDS));
  const u32 values[2] = {FestRecords_GetMissionCount(rec, mission), FestRecords_GetMissionBest(rec, mission)};
  const u32 windows[2] = {WIN_COUNT, WIN_BEST}, labels[2] = {TEXT_COUNT, TEXT_BEST};
  for (u32 k = 0; k < 2; k++) {
    // Both passes reuse word slot 0, so the number must be set just before its text is expanded.
    // The value is right-aligned and its label starts at the left of the same window.
    WordSetNumber(w->words, 0, (s32)values[k], 4, 0, FALSE);
    PrintRight(w, &i->prints[windows[k]], 0, ExpandedText(w, TargetText(d)));
    PrintInto(w, &i->prints[windows[k]], 0, 0, BankText(w->texts, (s32)labels[k]));
  }
}

void DrawAll(MonolithCommon *c, InfoWork *i, u32 mission, u32 level) {
  MonolithWork *w = W(c);
  for (u32 k = 1; k < WINDOWS; k++) {
    const s16 *t = Texts(k);
    if (t[1] != -1) PrintInto(w, &i->prints[k], 0, t[1], BankText(w->texts, t[0]));
  }
  // The definitions hold 55 missions and 4 levels: anything past them shows
  // nothing.
  if (mission >= FEST_RECORD_MISSIONS || level > 3 || !i->missions) return;
  // The definitions are one block of fixed-size records, so the mission number gives the offset
  // directly.
  const u8 *d = i->missions + mission * MONOLITH_MISSION_SIZE;
  Clear(&i->prints[WIN_RESULT]);
  FestMissionConfig config;
  FestivalText_LoadMission(i->text, mission, level, &config);
  QJL_StrBuf *result = QJL_StrBufCreate(RESULT_CHARS, MONOLITH_HEAP);
  FestMission_GetResultMessage(i->text, result, &config, MONOLITH_HEAP);
  PrintInto(w, &i->prints[WIN_RESULT], 0, 0, result);

  Clear(&i->prints[WIN_TIME]);
  // Each level has four bytes from byte 28: the time in seconds, low byte first, then the target
  // number. Level 2 reads bytes 36 and 37 here and 38 below. Bytes 150 and 0 give 150 seconds,
  // split into 2 minutes and 30 seconds.
  const u32 s = (u32)(d[28 + 4 * level] | d[29 + 4 * level] << 8);
  WordSetNumber(w->words, 0, (s32)(s / 60), 2, 0, FALSE);
  WordSetNumber(w->words, 1, (s32)(s % 60), 2, 0, FALSE);
  // An exact number of minutes uses the wording without seconds: 180 gives a remainder of 0 and
  // picks entry [2].
  PrintRight(w, &i->prints[WIN_TIME], 0, ExpandedText(w, s % 60 ? Texts(WIN_TIME)[0] : Texts(WIN_TIME)[2]));

  Clear(&i->prints[WIN_TARGET]);
  WordSetNumber(w->words, 0, d[30 + 4 * level], 4, 0, FALSE);
  PrintRight(w, &i->prints[WIN_TARGET], 0, ExpandedText(w, TargetText(d)));
  DrawRecords(c, i, mission, d);
}

int Info_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = W(c);
  // The first call builds everything and queues the title. Later calls return 0 until the printing
  // is done, and the layers are enabled after that, so they don't appear half drawn.
  if (*seq == 0) {
    InfoWork *i = (InfoWork *)QJL_ProcInitSubsystem(proc, sizeof(InfoWork), MONOLITH_HEAP);
    std::memset(i, 0, sizeof *i);
    // Matches the shared byte set next, so Info_Main draws nothing until a mission is chosen.
    i->shown = MONOLITH_NO_MISSION;
    Shared(c)[MONOLITH_SH_MISSION] = MONOLITH_NO_MISSION;
    Shared(c)[MONOLITH_SH_MISSION_LEVEL] = 0;
    QJL_BGSysCreateBG(LAYER_TEXT, &sMonolithMissionInfoBGSetups[0], BG_MODE_TEXT);
    QJL_BGSysCreateBG(LAYER_BACK, &sMonolithMissionInfoBGSetups[1], BG_MODE_TEXT);
    for (u32 layer : {LAYER_TEXT, LAYER_BACK}) QJL_BGSysFillScr(layer, 0);
    if (w->arc) QJL_G2DIOLoadVSCRSync(w->arc, BACK_SCREEN, LAYER_BACK, 0, 0, 0, FALSE, MONOLITH_HEAP);
    QJL_BGSysLoadScr(LAYER_BACK);
    for (u32 k = 0; k < WINDOWS; k++) {
      const u8 *e = sMonolithMissionInfoWindows + k * 6;
      // Windows past the end mark stay null, which Clear, PrintInto, Flush and Info_Exit test for.
      if (e[0] == 255) break;
      BmpWin *win = BmpWin_CreateDynamic(e[0], e[1], e[2], e[3], e[4], e[5], 0);
      QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
      BmpWin_FlushChar(win);
      BmpWin_FlushMap(win);
      i->prints[k] = {win, 0};
    }
    i->text = getTextFileForFestMissions(MONOLITH_HEAP);
    i->archive = QJL_ArcSysCreateFileHandle(FEST_MISSION_ARCHIVE, MONOLITH_HEAP);
    i->missions = FestMissionData_LoadAll(i->archive, MONOLITH_HEAP);
    PrintInto(w, &i->prints[0], 0, 4, BankText(w->texts, TEXT_TITLE));
    (*seq)++;
    return 0;
  }
  InfoWork *i = (InfoWork *)work;
  BOOL printed = TRUE;
  // Flushes every window even after one is found still printing, so they all progress on the same
  // frame.
  for (PrintState &s : i->prints) {
    Flush(w, &s);
    printed = printed && !s.printing;
  }
  if (!printed) return 0;
  for (u32 layer : {LAYER_TEXT, LAYER_BACK}) QJL_BGSysSetBGEnabled(layer, TRUE);
  return 1;
}

int Info_Main(QJL_Proc *, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = W(c);
  InfoWork *i = (InfoWork *)work;
  // Set by the shell when the next screen needs another upper process, or when the monolith
  // closes.
  if (c->endUpper) return 1;
  for (PrintState &s : i->prints) Flush(w, &s);
  // A redraw clears bitmaps, so it waits until no text is still being printed into them. If the
  // cursor moves several times meanwhile, just the latest choice is drawn.
  if (!PrintQueue_IsEmpty(w->printQueue)) return 0;
  const u8 *sh = Shared(c);
  if (sh[MONOLITH_SH_MISSION] == i->shown && sh[MONOLITH_SH_MISSION_LEVEL] == i->shownLevel) return 0;
  i->shown = sh[MONOLITH_SH_MISSION];
  i->shownLevel = sh[MONOLITH_SH_MISSION_LEVEL];
  if (i->shown == MONOLITH_NO_MISSION) ClearAll(i);
  else DrawAll(c, i, (u32)i->shown, (u32)i->shownLevel);
  return 0;
}

int Info_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  // Queued prints point at the window bitmaps freed below, so leaving waits for the queue to
  // empty; returning 0 means being called again.
  if (!PrintQueue_IsEmpty(W(c)->printQueue)) return 0;
  InfoWork *i = (InfoWork *)work;
  // Leaves BG3 of the main display on, which is the shell's own layer, while this screen's two
  // layers are taken down.
  QJL_BGSysSetEnabledBGsA(PLANE_BG3);
  FestivalText_Free(i->text);
  if (i->archive) QJL_ArcToolFree(i->archive);
  if (i->missions) QJL_HeapFree(i->missions);
  for (u32 layer : {LAYER_TEXT, LAYER_BACK}) {
    QJL_BGSysSetBGEnabled(layer, FALSE);
    QJL_BGSysReleaseBG(layer);
  }
  for (PrintState &s : i->prints)
    if (s.window) BmpWin_Free(s.window);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

} // namespace
} // namespace mission_info

QZ_MACHDATA PROC_FUNCTIONS MONOLITH_MISSION_INFO_PROC_FUNCTIONS = {mission_info::Info_Init, mission_info::Info_Main,
                                                                   mission_info::Info_Exit};

} // namespace QZ_NS
