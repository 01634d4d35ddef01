// The festival mission application: the running mission's view with its
// live numbers and ticker, and the result, revealed on a fixed timeline
// with its jingles and messages. The result is computed once, at start.
#include "m2/fmission.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "gx/gx_g2.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/fest_records.h"
#include "m2/font.h"
#include "m2/field_fest_mission.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wih_xnc.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

QZ_MACHDATA PROC_FUNCTIONS FMISSION_APP_PROC_FUNCTIONS = {FMissionApp_Init, FMissionApp_Main, FMissionApp_Exit};

// {unused, number with unit, ticker line, unused} by unit kind.
QZ_MACHDATA static u16 sFMissionAppUnitTexts[FMISSION_UNIT_KINDS][4];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_sFMissionAppUnitTexts", sFMissionAppUnitTexts, "u16*4")
// {message, window}, ended by message -1.
QZ_MACHDATA static s16 sFMissionAppLabels[FMISSION_LABELS][2];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_sFMissionAppLabels", sFMissionAppLabels, "s16*2")
QZ_MACHDATA static s16 sFMissionAppRankingWindows[FMISSION_RANKING_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_sFMissionAppRankingWindows", sFMissionAppRankingWindows, "s16")
// Item received, success, failure.
QZ_MACHDATA static u16 sFMissionAppJingles[FMISSION_JINGLES];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_sFMissionAppJingles", sFMissionAppJingles, "u16")
// Absolute frame counts of the result's steps, ended by -1.
QZ_MACHDATA static s16 sFMissionAppTimeline[FMISSION_TIMELINE];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_sFMissionAppTimeline", sFMissionAppTimeline, "s16")

namespace {

enum : u32 {
  APP_MSG_ARCHIVE = 2,
  MSG_FILE = 39,
  MISSION_ARCHIVE = 289,
  FONT_ARCHIVE = 23,
  POSITION_ARCHIVE = 270,
  POSITION_MEMBER = 14,
  TEXT_CHARS = 256,
  MISSION_CHARS = 128,
  NAME_CHARS = 8,
  DEF_SIZE = 44,
  DEF_UNIT = 9,
  DEF_TARGETS = 30,
  COLOUR = 15 * 1024 + 2 * 32,
  DISPLAY_LAYOUT = 0,  // the first engine on the lower screen
  TASKS = 32,
  TASK_BYTES = 32,
  ALIGN_LEFT = 0,
  ALIGN_RIGHT = 1,
  KEYS_AB = 3,
  SE_RETURN = 1361,
  SE_NEXT = 1351,
  SE_COUNTDOWN = 1360,
  SE_STEP = 2120,
  SE_RECORD = 2121,
  RETURN_SEQ = 9,
  WIPE_DIVISIONS = 6,
  TICKER_STEP = 128,
  TICKER_HALF = 0x10000,
  TICKER_PERIOD = 0x20000,
  TICKER_WINDOW_A = 16,
  TICKER_WINDOW_B = 17,
  MESSAGE_WINDOW = 21,
  JINGLE_ITEM = 0,
  JINGLE_SUCCESS = 1,
  JINGLE_FAILURE = 2,
};

u32 Level(const FestMissionConfig *c) { return (u32)(c->mission >> 7 & 7); }
bool EndsAtTarget(const FestMissionConfig *c) { return c->mission >> 63; }
u32 UnitKind(const FestMissionConfig *c) { return (c->extra >> 6 & 7) % FMISSION_UNIT_KINDS; }
u32 MissionId(const FestMissionConfig *c) { return (u32)(c->mission & 0x7F); }

LinkFestival *Fest(FMissionAppWork *w) { return w->param->festival; }
FestMissionConfig *Config(FMissionAppWork *w) { return w->param->config; }
u32 Members(const FMissionAppWork *w) { return w->ranking[0]; }
u32 Rank(const FMissionAppWork *w) { return w->ranking[1]; }
u32 Own(const FMissionAppWork *w) { return (u32)(w->ranking[2] | w->ranking[3] << 8); }
u32 Total(const FMissionAppWork *w) { return (u32)(w->ranking[4] | w->ranking[5] << 8); }

void ReadRanking(FMissionAppWork *w) {
  if (Fest(w)) LinkFestival_GetRanking(Fest(w), w->ranking);
  else std::memset(w->ranking, 0, sizeof w->ranking);
}

// The target of the mission's level from its definition; a mission past the
// 55 definitions reads 0.
u32 DefinitionTarget(FMissionAppWork *w) {
  const u32 id = MissionId(Config(w));
  if (!w->definitions || id >= FEST_MISSIONS) return 0;
  return w->definitions[id * DEF_SIZE + DEF_TARGETS + 4 * (Level(Config(w)) & 3)];
}

void LoadMessage(FMissionAppWork *w, u32 number, QJL_StrBuf *out) {
  if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, number, out);
  else QJL_StrBufClear(out);
}

void Expand(FMissionAppWork *w, u32 number, QJL_StrBuf *out) {
  QJL_StrBuf *raw = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  LoadMessage(w, number, raw);
  QJL_WordSetFormatStrbuf(w->words, out, raw);
  QJL_StrBufFree(raw);
}

void Number(FMissionAppWork *w, u32 slot, u32 value, u32 digits) {
  WordSetNumber(w->words, slot, (s32)value, digits, NUMBER_LEFT, TRUE);
}

void Label(FMissionAppWork *w, u32 message, u32 window) {
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  LoadMessage(w, message, text);
  FMissionAppDraw_Print(w, window, 0, 0, text, ALIGN_LEFT, COLOUR);
  QJL_StrBufFree(text);
}

void Labels(FMissionAppWork *w) {
  for (const auto &row : sFMissionAppLabels) {
    if (row[0] == -1) break;
    Label(w, (u16)row[0], (u16)row[1]);
  }
}

// A text's pixel width in the application's font, its commands skipped.
u32 TextWidth(const FMissionAppWork *w, const QJL_StrBuf *text) {
  if (!w->font) return 0;
  u32 width = 0;
  const u16 *p = QJL_StrBufGetStringPtr(const_cast<QJL_StrBuf *>(text));
  for (u32 n = 0; *p != QJL_StrBufGetTerminator() && n < TEXT_CHARS; n++) {
    if (*p == CHAR_CMD) {
      p = QJL_StrCmdSkipCommand(p);
      continue;
    }
    width += QJL_FontGetCharWidth(w->font, *p++);
  }
  return width;
}

void DrawTotal(FMissionAppWork *w, u32 first, u32 anchor, u32 total) {
  QJL_StrBuf *unit = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  LoadMessage(w, sFMissionAppUnitTexts[UnitKind(Config(w))][1], unit);
  const s32 x = FMissionAppDraw_GetPos(w, 2 * anchor) - (s32)TextWidth(w, unit) + 24;
  QJL_StrBufFree(unit);
  FMissionAppDraw_SetNumber(w, FMISSION_GROUP_MODE, first, total, 4, FALSE, x, FMissionAppDraw_GetPos(w, 2 * anchor + 1));
}

void PlayJingle(FMissionAppWork *w, u32 jingle) {
  QJL_SndBGMSetPaused(TRUE);
  QJL_SndBGMPush();
  QJL_SndBGMPlay(sFMissionAppJingles[jingle], 0xFFFF);
  w->flags |= FMISSION_FLAG_JINGLE;
}

BOOL IsJinglePlaying() {
  if (QJL_SndBGMIsPlaying()) return TRUE;
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  return FALSE;
}

BOOL Pressed(u32 keys) { return (GCTX_HIDGetPressedKeys() & keys) != 0; }

}  // namespace

// ---------------------------------------------------------------- texts

void FMissionApp_PrintText(FMissionAppWork *w, u32 kind, u32 window, u32 x, u32 y, u32 alignment) {
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  const u32 unitText = sFMissionAppUnitTexts[UnitKind(Config(w))][1];
  const FestMissionResult &r = w->result;
  switch (kind) {
  case 0: FestMission_GetResultMessage(w->texts, text, Config(w), w->heap); break;
  case 1: FestMission_GetMessage(w->texts, text, Config(w), w->heap); break;
  case 2: Number(w, 0, DefinitionTarget(w), 4); Expand(w, unitText, text); break;
  case 3: Number(w, 0, Members(w), 3); Expand(w, 75, text); break;
  case 4: Number(w, 0, Members(w), 3); Number(w, 1, Rank(w), 3); Expand(w, 82, text); break;
  case 5: Number(w, 0, Own(w), 4); Expand(w, unitText, text); break;
  case 6:
  case 7:
    if (Fest(w)) LinkFestival_GetBest(Fest(w), &w->best);
    if (kind == 6) {
      Number(w, 0, w->best.score, 4);
      Expand(w, unitText, text);
    } else {
      QJL_StrBufCopy(text, w->best.name);
    }
    break;
  case 8: LoadMessage(w, unitText, text); break;
  case 9:
  case 11: {
    const u32 item = kind == 9 ? r.rewardItem : r.extraItem, count = kind == 9 ? r.rewardCount : r.extraCount;
    loadItemText(w->words, 0, item, count != 1, FALSE);
    Number(w, 1, count, 2);
    Expand(w, 86, text);
    break;
  }
  case 10: Number(w, 0, r.bonusCount, 2); Expand(w, 87, text); break;
  default: break;
  }
  FMissionAppDraw_Print(w, window, x, y, text, alignment, COLOUR);
  QJL_StrBufFree(text);
}

// ---------------------------------------------------------------- process

int FMissionApp_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(FMISSION_APP_OVERLAY);
  QJL_HeapCreateChild(1, FMISSION_APP_HEAP, FMISSION_APP_HEAP_SIZE);
  auto *w = (FMissionAppWork *)QJL_ProcInitSubsystem(proc, sizeof(FMissionAppWork), FMISSION_APP_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heap = FMISSION_APP_HEAP;
  w->param = (FestivalAppParam *)param;
  w->gra = FMissionAppGra_Create(DISPLAY_LAYOUT, w->heap);
  w->font = QJL_FontCreate(FONT_ARCHIVE, 0, FONT_STREAMED, FALSE, w->heap);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, APP_MSG_ARCHIVE, MSG_FILE, w->heap);
  w->words = QJL_WordSetSystemCreateDefault(w->heap);
  w->queue = PrintQueue_CreateDefault(w->heap);
  w->tasks = QJL_TCBExMgrCreate(w->heap, w->heap, TASKS, TASK_BYTES);
  w->texts = getTextFileForFestMissions(w->heap);
  w->missionArchive = QJL_ArcSysCreateFileHandle(MISSION_ARCHIVE, w->heap);
  if (w->missionArchive) w->definitions = FestMissionData_LoadAll(w->missionArchive, w->heap);
  w->best.name = QJL_StrBufCreate(NAME_CHARS, w->heap);
  w->reader = FMissionLogFApp_Create(w->heap);
  for (FMissionLogLine &l : w->log) l.name = QJL_StrBufCreate(NAME_CHARS, w->heap);
  w->lastPrinted.name = QJL_StrBufCreate(NAME_CHARS, w->heap);
  ReadRanking(w);
  FMissionApp_InitWork(w);
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 15, 15);
  G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 15, 15);
  const u16 colour = w->mode == FMISSION_MODE_RESULT ? 0x7FFF : 0x0000;
  QJL_WipeSet(0, 1, 1, colour, WIPE_DIVISIONS, 1, w->heap);
  return 1;
}

int FMissionApp_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (FMissionAppWork *)work;
  if (w->mode == FMISSION_MODE_MISSION) FMissionApp_UpdateMission(w);
  else if (w->mode == FMISSION_MODE_RESULT) FMissionApp_UpdateResult(w);
  if (w->tasks) QJL_TCBExMgrUpdate(w->tasks);
  FMissionApp_UpdatePrint(w);
  FMissionAppGra_Update(w);
  FMissionAppGra_Begin3D(w->gra);
  FMissionAppGra_End3D(w->gra);
  if (w->param && w->param->gameData) WihXnc_GetStatus(GameData_GetWifiList(w->param->gameData));
  switch (*seq) {
  case 0:
    if (QJL_WipeIsFinished()) ++*seq;
    return 0;
  case 1:
    if (w->state == FMISSION_STATE_EXIT && (!w->queue || PrintQueue_IsEmpty(w->queue))) ++*seq;
    return 0;
  case 2: {
    const u16 colour = w->mode == FMISSION_MODE_RESULT ? 0x7FFF : 0x0000;
    QJL_WipeSet(0, 0, 0, colour, WIPE_DIVISIONS, 1, w->heap);
    ++*seq;
    return 0;
  }
  default: return QJL_WipeIsFinished() ? 1 : 0;
  }
}

int FMissionApp_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (FMissionAppWork *)work;
  FMissionAppDraw_Free(w);
  QJL_StrBufFree(w->lastPrinted.name);
  for (FMissionLogLine &l : w->log) QJL_StrBufFree(l.name);
  FMissionLogFApp_Free(w->reader);
  QJL_StrBufFree(w->best.name);
  if (w->definitions) QJL_HeapFree(w->definitions);
  if (w->missionArchive) QJL_ArcToolFree(w->missionArchive);
  FestivalText_Free(w->texts);
  if (w->tasks) {
    QJL_TCBExMgrFreeTasks(w->tasks);
    QJL_TCBExMgrFree(w->tasks);
  }
  if (w->queue) PrintQueue_Free(w->queue);
  QJL_WordSetSystemFree(w->words);
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->font) QJL_FontFree(w->font);
  FMissionAppGra_Free(w->gra);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(FMISSION_APP_HEAP);
  QJL_OvlUnload(FMISSION_APP_OVERLAY);
  return 1;
}

void FMissionApp_InitWork(FMissionAppWork *w) {
  w->state = FMISSION_STATE_START;
  w->mode = w->param ? w->param->mode : FMISSION_MODE_MISSION;
  w->flags = 0;
  w->lastSeconds = w->lastMembers = w->lastTotal = w->lastOwn = -1;
  w->logCount = 0;
  // The anchor points: a shorter member leaves the rest at 0.
  std::memset(w->positions, 0, sizeof w->positions);
  const u32 size = QJL_ArcSysGetDataLength(POSITION_ARCHIVE, POSITION_MEMBER);
  if (void *table = size ? QJL_ArcSysReadHeapNew(POSITION_ARCHIVE, POSITION_MEMBER, w->heap) : nullptr) {
    std::memcpy(w->positions, table, size < sizeof w->positions ? size : sizeof w->positions);
    QJL_HeapFree(table);
  }
  FMissionAppDraw_Init(w, w->mode);
  if (w->mode == FMISSION_MODE_MISSION) {
    if (Members(w) < 2) w->flags |= FMISSION_FLAG_SOLO;
  } else if (w->mode == FMISSION_MODE_RESULT) {
    FMissionApp_InitResult(w);
  }
  w->flags |= FMISSION_FLAG_REDRAW;
}

void FMissionApp_InitResult(FMissionAppWork *w) {
  FMissionAppDraw_SetActorVisible(w, FMISSION_GROUP_RETURN, 0, FALSE);
  if (Members(w) < 2) w->flags |= FMISSION_FLAG_SOLO;
  if (Fest(w)) FMissionLogFApp_EndMission(Fest(w), &w->result);
  const FestMissionResult &r = w->result;
  if (r.success) {
    w->flags |= FMISSION_FLAG_SUCCESS;
    if (r.rewardCount != 0 && FMissionAppDraw_GetItemRoom(w, r.rewardItem) > 0) w->flags |= FMISSION_FLAG_REWARD_FITS;
  }
  if (r.bonusCount != 0) w->flags |= FMISSION_FLAG_BONUS;
  if (r.extraItem != 0) {
    w->flags |= FMISSION_FLAG_EXTRA;
    if (r.extraCount != 0 && FMissionAppDraw_GetItemRoom(w, r.extraItem) > 0) w->flags |= FMISSION_FLAG_EXTRA_FITS;
  }
  if (EndsAtTarget(Config(w))) w->flags |= FMISSION_FLAG_AT_TARGET;
  if (r.records & FMISSION_RESULT_NEW_RECORD) w->flags |= FMISSION_FLAG_NEW_RECORD;
  if (r.levelsGained != 0) w->flags |= FMISSION_FLAG_LEVELS;
  if (r.records & FMISSION_RESULT_NEW_BEST) w->flags |= FMISSION_FLAG_NEW_BEST;
}

// ---------------------------------------------------------------- mission view

namespace {

void DrawMission(FMissionAppWork *w) {
  if (!(w->flags & FMISSION_FLAG_FIXED_DRAWN)) {
    FMissionApp_PrintText(w, 1, 0, 0, 4, ALIGN_LEFT);
    FMissionAppDraw_SetLevelIcon(w, 2);
    Labels(w);
    FMissionApp_PrintText(w, 2, 6, 48, 0, ALIGN_RIGHT);
    FMissionApp_PrintText(w, 8, 7, 48, 0, ALIGN_RIGHT);
  }
  FMissionAppDraw_ClearWindow(w, 5);
  FMissionApp_PrintText(w, 3, 5, 48, 0, ALIGN_RIGHT);
  DrawTotal(w, 8, 4, Total(w));
}

void DrawRanking(FMissionAppWork *w) {
  if (!(w->flags & FMISSION_FLAG_FIXED_DRAWN)) FMissionApp_PrintText(w, 0, 12, 0, 0, ALIGN_LEFT);
  for (s16 window : sFMissionAppRankingWindows) {
    if (window == -1) break;
    FMissionAppDraw_ClearWindow(w, (u16)window);
  }
  if (w->flags & FMISSION_FLAG_SOLO) return;
  Label(w, 77, 8);
  FMissionApp_PrintText(w, 5, 13, 64, 0, ALIGN_RIGHT);
  Label(w, 78, 9);
  FMissionApp_PrintText(w, 4, 14, 152, 0, ALIGN_RIGHT);
  Label(w, 79, 10);
  FMissionApp_PrintText(w, 7, 11, 0, 0, ALIGN_LEFT);
  FMissionApp_PrintText(w, 6, 15, 64, 0, ALIGN_RIGHT);
}

}  // namespace

void FMissionApp_UpdateMission(FMissionAppWork *w) {
  switch (w->state) {
  case FMISSION_STATE_START: w->state = FMISSION_STATE_RUN; break;
  case FMISSION_STATE_RUN:
    if (FMissionAppDraw_CheckTouch() == 0 || Pressed(2)) {
      w->state = FMISSION_STATE_BUSY;
      FMissionAppDraw_SetActorAnim(w, FMISSION_GROUP_RETURN, 0, RETURN_SEQ);
      QJL_SndSEPlay(SE_RETURN);
    }
    if (w->flags & FMISSION_FLAG_REDRAW) {
      DrawMission(w);
      DrawRanking(w);
      w->flags = (w->flags & ~FMISSION_FLAG_REDRAW) | FMISSION_FLAG_FIXED_DRAWN;
    }
    break;
  case FMISSION_STATE_BUSY:
    if (!FMissionAppDraw_IsActorAnimActive(w, FMISSION_GROUP_RETURN, 0)) w->state = FMISSION_STATE_EXIT;
    break;
  default: break;
  }
  if (w->state != FMISSION_STATE_EXIT) {
    FMissionApp_UpdateLog(w);
    FMissionApp_CheckMission(w);
  }
  FMissionApp_ScrollLog(w);
}

void FMissionApp_CheckMission(FMissionAppWork *w) {
  ReadRanking(w);
  if (w->lastSeconds != 0 && Fest(w)) {
    const s32 seconds = (s32)LinkFestival_GetSecondsLeft(Fest(w));
    if (seconds != w->lastSeconds) {
      FMissionAppDraw_SetTime(w, FMISSION_GROUP_MODE, 3, (u32)seconds / 60, (u32)seconds % 60);
      if (seconds < 10) {
        for (u32 a = 3; a <= 7; a++) FMissionAppDraw_SetActorPalette(w, FMISSION_GROUP_MODE, a, 1);
        QJL_SndSEPlay(SE_COUNTDOWN);
      }
      w->lastSeconds = seconds;
    }
  }
  if ((s32)Members(w) != w->lastMembers) {
    if (Members(w) > 1) {
      w->flags &= ~(FMISSION_FLAG_SOLO | FMISSION_FLAG_TICKER_STOPPED);
    } else {
      w->flags |= FMISSION_FLAG_SOLO | FMISSION_FLAG_TICKER_STOPPED;
      w->tickerPos = 0;
      FMissionAppDraw_ClearWindow(w, TICKER_WINDOW_A);
      FMissionAppDraw_ClearWindow(w, TICKER_WINDOW_B);
    }
    w->lastMembers = (s32)Members(w);
    w->flags |= FMISSION_FLAG_REDRAW;
  }
  const bool bestChanged = Fest(w) && LinkFestival_IsBestChanged(Fest(w));
  if ((s32)Total(w) != w->lastTotal || (s32)Own(w) != w->lastOwn || bestChanged) {
    w->lastTotal = (s32)Total(w);
    w->lastOwn = (s32)Own(w);
    w->flags |= FMISSION_FLAG_REDRAW;
  }
}

// ---------------------------------------------------------------- ticker

namespace {

bool Same(const FMissionLogLine &line, const FMissionLogShown *e) {
  return line.id == e->id && QJL_StrBufCmp(line.name, e->name);
}

void Copy(FMissionLogLine &to, const FMissionLogLine &from) {
  QJL_StrBufCopy(to.name, from.name);
  to.score = from.score;
  to.id = from.id;
}

void CountLog(FMissionAppWork *w) {
  w->logCount = 0;
  for (const FMissionLogLine &l : w->log) w->logCount += l.id != 0;
}

}  // namespace

void FMissionApp_AddLogEntry(FMissionAppWork *w, const FMissionLogShown *e) {
  if (e->id == 0) return;
  if (Same(w->log[0], e)) {
    w->log[0].score = e->score;
  } else if (Same(w->log[1], e)) {
    Copy(w->log[1], w->log[0]);
    QJL_StrBufCopy(w->log[0].name, e->name);
    w->log[0].score = e->score;
    w->log[0].id = e->id;
  } else {
    Copy(w->log[2], w->log[1]);
    Copy(w->log[1], w->log[0]);
    QJL_StrBufCopy(w->log[0].name, e->name);
    w->log[0].score = e->score;
    w->log[0].id = e->id;
  }
  CountLog(w);
}

BOOL FMissionApp_PrintLog(FMissionAppWork *w, u32 window) {
  if (w->logCount == 0) return FALSE;
  u32 next = 0;
  for (u32 i = 0; i < FMISSION_LOG_SHOWN; i++)
    if (w->log[i].id != 0 && w->log[i].id == w->lastPrinted.id && QJL_StrBufCmp(w->log[i].name, w->lastPrinted.name)) {
      next = i + 1;
      break;
    }
  if (next >= FMISSION_LOG_SHOWN || w->log[next].id == 0) next = 0;
  const FMissionLogLine &line = w->log[next];
  Copy(w->lastPrinted, line);
  QJL_WordSetSetStrbuf(w->words, 0, line.name, 0, TRUE);
  Number(w, 1, line.score, 4);
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  Expand(w, sFMissionAppUnitTexts[UnitKind(Config(w))][2], text);
  FMissionAppDraw_Print(w, window, 0, 0, text, ALIGN_LEFT, COLOUR);
  QJL_StrBufFree(text);
  return TRUE;
}

void FMissionApp_UpdateLog(FMissionAppWork *w) {
  if (Fest(w) && FMissionLogFApp_Read(LinkFestival_GetLog(Fest(w)), w->reader))
    for (u32 i = w->reader->count; i-- > 0;) FMissionApp_AddLogEntry(w, &w->reader->entries[i]);
  if (w->flags & FMISSION_FLAG_SOLO) return;
  if (w->tickerPos == 0) {
    FMissionAppDraw_ClearWindow(w, TICKER_WINDOW_B);
    FMissionApp_PrintLog(w, TICKER_WINDOW_B);
  } else if (w->tickerPos == TICKER_HALF) {
    FMissionAppDraw_ClearWindow(w, TICKER_WINDOW_A);
    FMissionApp_PrintLog(w, TICKER_WINDOW_A);
  }
}

void FMissionApp_ScrollLog(FMissionAppWork *w) {
  if (w->flags & FMISSION_FLAG_TICKER_STOPPED) return;
  w->layer5Offset = (s32)(w->tickerPos / 256);
  w->tickerPos += TICKER_STEP;
  if (w->tickerPos > TICKER_PERIOD - 1) w->tickerPos -= TICKER_PERIOD;
}

// ---------------------------------------------------------------- result

namespace {

void DrawResult(FMissionAppWork *w) {
  const u32 f = w->flags;
  if (f & FMISSION_FLAG_STEP0) {
    FMissionApp_PrintText(w, 1, 0, 0, 4, ALIGN_LEFT);
    FMissionAppDraw_SetLevelIcon(w, 1);
    Label(w, 71, 1);
    Label(w, 112, 2);
    Label(w, 73, 3);
    FMissionAppDraw_SetActorVisible(w, FMISSION_GROUP_MODE, 0, TRUE);
    if (f & FMISSION_FLAG_AT_TARGET) Label(w, 83, 4);
  }
  if (f & FMISSION_FLAG_STEP0 << 1) {
    FMissionApp_PrintText(w, 3, 5, 48, 0, ALIGN_RIGHT);
    QJL_SndSEPlay(SE_STEP);
  }
  if (f & FMISSION_FLAG_STEP0 << 2) {
    FMissionApp_PrintText(w, 2, 6, 48, 0, ALIGN_RIGHT);
    QJL_SndSEPlay(SE_STEP);
  }
  if (f & FMISSION_FLAG_STEP0 << 3) {
    DrawTotal(w, 7, 7, w->result.total);
    FMissionApp_PrintText(w, 8, 7, 48, 0, ALIGN_RIGHT);
    if (f & FMISSION_FLAG_AT_TARGET)
      FMissionAppDraw_SetTime(w, FMISSION_GROUP_MODE, 2, w->result.secondsLeft / 60u, w->result.secondsLeft % 60u);
    if (f & FMISSION_FLAG_NEW_RECORD) {
      FMissionAppDraw_SetActorVisible(w, FMISSION_GROUP_MODE, 11, TRUE);
      QJL_SndSEPlay(SE_RECORD);
    } else {
      QJL_SndSEPlay(SE_STEP);
    }
  }
  if (f & FMISSION_FLAG_STEP0 << 4) {
    Label(w, 77, 8);
    FMissionApp_PrintText(w, 5, 15, 64, 0, ALIGN_RIGHT);
    if (f & FMISSION_FLAG_NEW_BEST) FMissionAppDraw_SetActorVisible(w, FMISSION_GROUP_BADGE, 0, TRUE);
    Label(w, 78, 9);
    FMissionApp_PrintText(w, 4, 16, 152, 0, ALIGN_RIGHT);
    if (!(f & FMISSION_FLAG_SOLO)) {
      Label(w, 79, 10);
      FMissionApp_PrintText(w, 7, 11, 0, 0, ALIGN_LEFT);
      FMissionApp_PrintText(w, 6, 17, 64, 0, ALIGN_RIGHT);
    }
    if (f & FMISSION_FLAG_SUCCESS) {
      Label(w, 74, 12);
      FMissionApp_PrintText(w, 9, 18, 128, 0, ALIGN_RIGHT);
    }
    if (f & FMISSION_FLAG_BONUS) {
      Label(w, 84, 13);
      FMissionApp_PrintText(w, 10, 19, 48, 0, ALIGN_RIGHT);
    }
    if (f & FMISSION_FLAG_EXTRA) {
      Label(w, 85, 14);
      FMissionApp_PrintText(w, 11, 20, 128, 0, ALIGN_RIGHT);
    }
  }
}

// Waits for a key between messages: the cursor, then the next message.
void KeyForNext(FMissionAppWork *w) {
  if (w->flags & FMISSION_FLAG_CURSOR) FMissionAppDraw_SetKeyCursor(w, TRUE);
  if (!Pressed(KEYS_AB)) return;
  w->flags &= ~FMISSION_FLAG_CURSOR;
  FMissionAppDraw_SetKeyCursor(w, FALSE);
  FMissionApp_NextMessage(w);
  QJL_SndSEPlay(SE_NEXT);
}

}  // namespace

void FMissionApp_UpdateResult(FMissionAppWork *w) {
  switch (w->state) {
  case FMISSION_STATE_START: w->state = FMISSION_STATE_RUN; break;
  case FMISSION_STATE_RUN:
    if ((w->flags & FMISSION_FLAG_CLOSE) && Pressed(KEYS_AB)) {
      w->state = FMISSION_STATE_EXIT;
      QJL_SndSEPlay(SE_NEXT);
      break;
    }
    if (w->flags & FMISSION_FLAG_REDRAW) {
      DrawResult(w);
      w->flags &= ~(FMISSION_FLAG_REDRAW | FMISSION_FLAG_STEPS);
    }
    if ((w->flags & FMISSION_FLAG_CLOSE) && (w->flags & FMISSION_FLAG_CURSOR)) FMissionAppDraw_SetKeyCursor(w, TRUE);
    break;
  case FMISSION_STATE_JINGLE:
    if ((w->flags & FMISSION_FLAG_JINGLE) && !IsJinglePlaying()) {
      w->flags = (w->flags & ~FMISSION_FLAG_JINGLE) | FMISSION_FLAG_CURSOR;
      w->state = FMISSION_STATE_KEY;
    }
    break;
  case FMISSION_STATE_KEY:
    if (w->flags & FMISSION_FLAG_CLOSE) {
      w->state = FMISSION_STATE_RUN;
      w->flags |= FMISSION_FLAG_CURSOR;
      break;
    }
    if (w->flags & FMISSION_FLAG_CURSOR) FMissionAppDraw_SetKeyCursor(w, TRUE);
    if (Pressed(KEYS_AB)) {
      w->flags &= ~FMISSION_FLAG_CURSOR;
      FMissionApp_NextMessage(w);
      w->state = FMISSION_STATE_BUSY;
      QJL_SndSEPlay(SE_NEXT);
    }
    break;
  case FMISSION_STATE_BUSY:
    if (FMissionAppDraw_UpdateMessage(w)) break;
    if (w->flags & FMISSION_FLAG_CLOSE) {
      if ((w->flags & FMISSION_FLAG_JINGLE) && IsJinglePlaying()) break;
      w->flags = (w->flags & ~FMISSION_FLAG_JINGLE) | FMISSION_FLAG_CURSOR;
      w->state = FMISSION_STATE_RUN;
    } else if (!(w->flags & FMISSION_FLAG_JINGLE)) {
      KeyForNext(w);
    } else if (!IsJinglePlaying()) {
      w->flags = (w->flags & ~FMISSION_FLAG_JINGLE) | FMISSION_FLAG_CURSOR;
    }
    break;
  default: break;
  }
  if (w->state != FMISSION_STATE_EXIT && !(w->flags & FMISSION_FLAG_TIMELINE_DONE)) FMissionApp_UpdateTimeline(w);
}

void FMissionApp_UpdateTimeline(FMissionAppWork *w) {
  w->timelineFrame++;
  if (w->timelineStep >= FMISSION_TIMELINE || sFMissionAppTimeline[w->timelineStep] == -1) {
    w->flags |= FMISSION_FLAG_TIMELINE_DONE;
    return;
  }
  if (w->timelineFrame < (u32)(u16)sFMissionAppTimeline[w->timelineStep]) return;
  const u32 reached = w->timelineStep++;
  if (w->timelineStep >= FMISSION_TIMELINE || sFMissionAppTimeline[w->timelineStep] == -1) {
    w->flags |= FMISSION_FLAG_TIMELINE_DONE;
    FMissionApp_NextMessage(w);
    w->state = FMISSION_STATE_JINGLE;
  }
  if (reached < 5) w->flags |= (FMISSION_FLAG_STEP0 << reached) | FMISSION_FLAG_REDRAW;
}

void FMissionApp_NextMessage(FMissionAppWork *w) {
  const bool extra = (w->flags & FMISSION_FLAG_EXTRA) != 0, levels = (w->flags & FMISSION_FLAG_LEVELS) != 0;
  if (!(w->flags & FMISSION_FLAG_MSG_FIRST)) {
    w->flags |= FMISSION_FLAG_MSG_FIRST;
    if (w->flags & FMISSION_FLAG_SUCCESS) {
      PlayJingle(w, JINGLE_SUCCESS);
      FMissionAppDraw_ShowMessage(w, MESSAGE_WINDOW, 0, FALSE);
    } else {
      PlayJingle(w, JINGLE_FAILURE);
      w->flags |= FMISSION_FLAG_CLOSE;
      FMissionAppDraw_ShowMessage(w, MESSAGE_WINDOW, 1, FALSE);
    }
    return;
  }
  if (!(w->flags & FMISSION_FLAG_MSG_REWARD)) {
    w->flags |= FMISSION_FLAG_MSG_REWARD;
    if (w->flags & FMISSION_FLAG_REWARD_FITS) {
      PlayJingle(w, JINGLE_ITEM);
      FMissionAppDraw_ShowMessage(w, MESSAGE_WINDOW, 2, TRUE);
    } else {
      w->flags |= FMISSION_FLAG_CURSOR;
      FMissionAppDraw_ShowMessage(w, MESSAGE_WINDOW, 3, TRUE);
    }
    if (!extra && !levels) w->flags |= FMISSION_FLAG_CLOSE;
    return;
  }
  if (!(w->flags & FMISSION_FLAG_MSG_EXTRA_NOTE)) {
    w->flags |= FMISSION_FLAG_MSG_EXTRA_NOTE;
    if (extra) {
      FMissionAppDraw_ShowMessage(w, MESSAGE_WINDOW, 4, TRUE);
      w->flags |= FMISSION_FLAG_CURSOR;
      return;
    }
  }
  if (!(w->flags & FMISSION_FLAG_MSG_EXTRA)) {
    w->flags |= FMISSION_FLAG_MSG_EXTRA;
    if (extra) {
      if (w->flags & FMISSION_FLAG_EXTRA_FITS) {
        PlayJingle(w, JINGLE_ITEM);
        FMissionAppDraw_ShowMessage(w, MESSAGE_WINDOW, 7, TRUE);
      } else {
        w->flags |= FMISSION_FLAG_CURSOR;
        FMissionAppDraw_ShowMessage(w, MESSAGE_WINDOW, 8, TRUE);
      }
      if (!levels) w->flags |= FMISSION_FLAG_CLOSE;
      return;
    }
  }
  if (!(w->flags & FMISSION_FLAG_MSG_LEVEL)) {
    w->flags |= FMISSION_FLAG_MSG_LEVEL;
    if (levels) FMissionAppDraw_ShowMessage(w, MESSAGE_WINDOW, w->flags & FMISSION_FLAG_SOLO ? 5 : 6, TRUE);
  }
  w->flags |= FMISSION_FLAG_CLOSE;
}

} // namespace QZ_NS
