// The compatibility checker's driver and its score. The children run one at
// a time in the driver's own process manager; the driver's steps run only in
// frames where no child does. The score reads the peer's profile, which came
// from the other machine: its name is read to its fixed length.
#include "m2/irc_compatible.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "rtc/rtc.h"

#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/trainer_log.h"

namespace QZ_NS {

QZ_MACHDATA PROC_FUNCTIONS IRC_COMPATIBLE_PROC_FUNCTIONS = {IrcCompatible_Init, IrcCompatible_Main,
                                                           IrcCompatible_Exit};

// The children's overlays come from the ROM; the rest is the program's.
QZ_MACHDATA static IrcCompatibleSubProcRow sIrcCompatibleSubProcs[IRC_COMPATIBLE_CHILDREN] = {
    {0, &IRC_COMPAT_MENU_PROC_FUNCTIONS, IrcCompatible_CreateParam0, IrcCompatible_FreeParam0},
    {0, &IRC_SYNC_CHECK_PROC_FUNCTIONS, IrcCompatible_CreateParam1, IrcCompatible_FreeParam1},
    {0, &IRC_RHYTHM_CHECK_PROC_FUNCTIONS, IrcCompatible_CreateParam2, IrcCompatible_FreeParam2},
    {0, &IRC_COMPAT_RESULT_PROC_FUNCTIONS, IrcCompatible_CreateParam3, IrcCompatible_FreeParam3},
    {0, &IRC_RANKING_PROC_FUNCTIONS, IrcCompatible_CreateParam4, IrcCompatible_FreeParam4},
};
QZ_ASSET(QZ_GAME_CODE, "irc_compatible_sIrcCompatibleSubProcs", sIrcCompatibleSubProcs, "u32,ptr*3")

namespace {

// The row numbers must follow the order of the table above. The factors are fixed point with 4096
// as one: the limits are a half and one, and 3277 is about 0.8.
enum : u32 {
  ROW_MENU = 0,
  ROW_TRACE = 1,
  ROW_RHYTHM = 2,
  ROW_RESULT = 3,
  ROW_RANKING = 4,
  FIRST_MEETING_FACTOR = 3277,
  FACTOR_MIN = 2048,
  FACTOR_MAX = 4096,
  KATAKANA_FIRST = 0x30A1,
  KATAKANA_LAST = 0x30F4,
  KANA_SHIFT = 0x60,
  NAME_END = 0xFFFF,
};

// The caller's parameter is read as a record that begins with the game system pointer. Without a
// parameter the result is null, which the score and the link creation allow for.
GameSystem *System(const IrcCompatibleWork *w) {
  return w->callerParam ? *(GameSystem **)w->callerParam : nullptr;
}

// The record starts as zeros, so what a builder does not set, such as the score of the result
// screen, reads as 0.
template <class T> T *NewParam(HeapID heap) {
  T *p = (T *)QJL_HeapAlloc(heap, sizeof(T), TRUE);
  std::memset(p, 0, sizeof *p);
  return p;
}

u32 UDiv(u32 a, u32 b) { return (u32)_u32_div_f(a, b); }

// Moves katakana onto the hiragana of the same sound, so the same name in either script compares
// as equal: 0x30AB becomes 0x304B. Other characters are unchanged.
u16 Lowered(u16 c) { return c >= KATAKANA_FIRST && c <= KATAKANA_LAST ? (u16)(c - KANA_SHIFT) : c; }

// The next character of a name of fixed length, or the end.
u16 NameChar(const u16 *name, u32 i) { return i < PLAYER_NAME_CHARS ? name[i] : (u16)NAME_END; }

} // namespace

// ---------------------------------------------------------------- process

int IrcCompatible_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, IRC_COMPATIBLE_HEAP, IRC_COMPATIBLE_HEAP_SIZE);
  IrcCompatibleWork *w =
      (IrcCompatibleWork *)QJL_ProcInitSubsystem(proc, sizeof(IrcCompatibleWork), IRC_COMPATIBLE_HEAP);
  std::memset(w, 0, sizeof *w);
  w->callerParam = param;
  // This one buffer lasts as long as the driver. The menu, both games and the result screen get
  // the same address, so what one child stores there is present for the next.
  w->peerProfile = (CompatibleIrcProfile *)QJL_HeapAlloc(IRC_COMPATIBLE_HEAP, sizeof(CompatibleIrcProfile), TRUE);
  std::memset(w->peerProfile, 0, sizeof *w->peerProfile);
  w->runner.mgr = CreateGameProcManager(IRC_COMPATIBLE_HEAP);
  GameSystem *system = System(w);
  w->link = CompatibleIrcSys_Create(-1, system ? GSYS_GetGameData(system) : nullptr, IRC_COMPATIBLE_HEAP);
  w->firstEntry = 1;
  IrcCompatible_SetStep(w, IrcCompatible_StepStart);
  // The music is paused and then pushed; Exit pops and then resumes it, in the reverse order.
  QJL_SndBGMSetPaused(TRUE);
  QJL_SndBGMPush();
  return 1;
}

int IrcCompatible_Main(QJL_Proc *, int *seq, void *, void *work) {
  IrcCompatibleWork *w = (IrcCompatibleWork *)work;
  // Nothing is started until the music's fade has ended.
  if (*seq == 0) {
    if (!QJL_SndBGMIsFading()) *seq = 1;
    return 0;
  }
  // The manager is updated first, and a result of 0 means that no child is active.
  // IrcCompatible_RunSubProc depends on this: the step is not called again until the queued child
  // has ended.
  if (QJL_ProcMgrUpdate(w->runner.mgr) == 0 && w->step) w->step(w, &w->stepSeq);
  return w->finished ? 1 : 0;
}

int IrcCompatible_Exit(QJL_Proc *proc, int *, void *, void *work) {
  IrcCompatibleWork *w = (IrcCompatibleWork *)work;
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  // The link, the manager and the profile are allocated in the driver's heap or work with it, so
  // they are released before the heap is deleted.
  CompatibleIrcSys_Free(w->link);
  FreeGameProcManager(w->runner.mgr);
  QJL_HeapFree(w->peerProfile);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(IRC_COMPATIBLE_HEAP);
  return 1;
}

// Clears the sequence as well, so the new step begins at case 0. The steps call this as their last
// action, because their sequence pointer refers to the field cleared here.
void IrcCompatible_SetStep(IrcCompatibleWork *work, IrcCompatibleStep step) {
  work->step = step;
  work->stepSeq = 0;
}

// Takes one child through its life over four calls: build the parameter, queue the process, read
// the results, report TRUE. The caller repeats the call with the same row until then, since the
// row is looked up anew each time.
BOOL IrcCompatible_RunSubProc(IrcCompatibleSubProc *runner, u32 row, HeapID heap, IrcCompatibleWork *work) {
  const IrcCompatibleSubProcRow &r = sIrcCompatibleSubProcs[row % IRC_COMPATIBLE_CHILDREN];
  switch (runner->state) {
  case 0:
    runner->param = r.build ? r.build(heap, work) : nullptr;
    runner->state = 1;
    return FALSE;
  case 1:
    QueueGameProc(runner->mgr, (s32)r.overlay, r.funcs, runner->param);
    runner->state = 2;
    return FALSE;
  case 2:
    // Reading also frees the parameter record, so the pointer is dropped straight after.
    if (r.read) r.read(runner->param, work);
    runner->param = nullptr;
    runner->state = 3;
    return FALSE;
  default:
    // Back to 0, so the same runner can take the next child.
    runner->state = 0;
    return TRUE;
  }
}

static BOOL Run(IrcCompatibleWork *w, u32 row) {
  return IrcCompatible_RunSubProc(&w->runner, row, IRC_COMPATIBLE_HEAP, w);
}

// ---------------------------------------------------------------- steps

void IrcCompatible_StepStart(IrcCompatibleWork *work, u16 *) { IrcCompatible_SetStep(work, IrcCompatible_StepMenu); }

void IrcCompatible_StepMenu(IrcCompatibleWork *work, u16 *seq) {
  if (*seq == 0) {
    if (Run(work, ROW_MENU)) *seq = 1;
    return;
  }
  // Reached in the call after the menu's result was read. A result other than the two named ones
  // leaves the checker.
  switch (work->menuResult) {
  case IRC_MENU_RESULT_MATCH: IrcCompatible_SetStep(work, IrcCompatible_StepFlowA); break;
  case IRC_MENU_RESULT_RANKING: IrcCompatible_SetStep(work, IrcCompatible_StepFlowB); break;
  default: IrcCompatible_SetStep(work, IrcCompatible_StepEnd); break;
  }
}

// Returns the next case of IrcCompatible_StepFlowA. A finished game goes on; the elsewhere result
// clears both scores and jumps to the result screen in case 5, where the score then stays 0; the
// rest go to case 6 and back to the menu.
static u16 AfterGame(IrcCompatibleWork *w, u32 result, u16 next) {
  if (result == IRC_GAME_RESULT_DONE) return next;
  if (result == IRC_GAME_RESULT_ELSEWHERE) {
    w->rhythmScore = w->traceScore = 0;
    return 5;
  }
  return 6;
}

void IrcCompatible_StepFlowA(IrcCompatibleWork *work, u16 *seq) {
  switch (*seq) {
  case 0:
    // Scores of an earlier round are cleared, since the driver's record outlives the round.
    work->rhythmScore = work->traceScore = 0;
    *seq = 1;
    break;
  case 1:
    if (Run(work, ROW_RHYTHM)) *seq = 2;
    break;
  case 2: *seq = AfterGame(work, work->rhythmResult, 3); break;
  case 3:
    if (Run(work, ROW_TRACE)) *seq = 4;
    break;
  case 4: *seq = AfterGame(work, work->traceResult, 5); break;
  case 5:
    if (Run(work, ROW_RESULT)) *seq = 6;
    break;
  default: IrcCompatible_SetStep(work, IrcCompatible_StepMenu); break;
  }
}

// Shows the ranking and returns to the menu. Reading the ranking's record sets the flag that tells
// the menu where the player came from.
void IrcCompatible_StepFlowB(IrcCompatibleWork *work, u16 *seq) {
  switch (*seq) {
  case 0: *seq = 1; break;
  case 1:
    if (Run(work, ROW_RANKING)) *seq = 2;
    break;
  default: IrcCompatible_SetStep(work, IrcCompatible_StepMenu); break;
  }
}

// Lets one call pass before it finishes; Main returns 1 in the same frame the flag is set.
void IrcCompatible_StepEnd(IrcCompatibleWork *work, u16 *seq) {
  if (*seq == 0) *seq = 1;
  else IrcCompatible_Finish(work);
}

void IrcCompatible_Finish(IrcCompatibleWork *work) { work->finished = 1; }

// ---------------------------------------------------------------- parameter records

void *IrcCompatible_CreateParam0(HeapID heap, IrcCompatibleWork *work) {
  IrcCompatMenuParam *p = NewParam<IrcCompatMenuParam>(heap);
  p->gameSystem = System(work);
  p->link = work->link;
  p->peerProfile = work->peerProfile;
  // Both flags are used up when read, so a later visit to the menu gets the match mode unless the
  // ranking was shown again. The first entry takes precedence.
  if (work->firstEntry) {
    p->entryMode = IRC_MENU_ENTRY_FIRST;
    work->firstEntry = 0;
  } else if (work->backFromRanking) {
    p->entryMode = IRC_MENU_ENTRY_RANKING;
    work->backFromRanking = 0;
  } else {
    p->entryMode = IRC_MENU_ENTRY_MATCH;
  }
  return p;
}

void IrcCompatible_FreeParam0(void *param, IrcCompatibleWork *work) {
  // The result is copied before the record is freed; StepMenu looks only at the copy.
  work->menuResult = ((IrcCompatMenuParam *)param)->result;
  QJL_HeapFree(param);
}

void *IrcCompatible_CreateParam1(HeapID heap, IrcCompatibleWork *work) {
  IrcSyncCheckParam *p = NewParam<IrcSyncCheckParam>(heap);
  p->gameSystem = System(work);
  p->link = work->link;
  p->peerProfile = work->peerProfile;
  return p;
}

void IrcCompatible_FreeParam1(void *param, IrcCompatibleWork *work) {
  const IrcSyncCheckParam *p = (const IrcSyncCheckParam *)param;
  // Besides its score, this child delivers the retries, which are taken off the final score, and
  // whether the other side sees this as a first meeting.
  work->traceResult = p->result;
  work->traceScore = p->score;
  work->traceRetries = p->retries;
  work->peerFirstMeeting = p->peerFirstMeeting;
  QJL_HeapFree(param);
}

void *IrcCompatible_CreateParam2(HeapID heap, IrcCompatibleWork *work) {
  IrcRhythmCheckParam *p = NewParam<IrcRhythmCheckParam>(heap);
  p->gameSystem = System(work);
  p->link = work->link;
  p->peerProfile = work->peerProfile;
  return p;
}

void IrcCompatible_FreeParam2(void *param, IrcCompatibleWork *work) {
  const IrcRhythmCheckParam *p = (const IrcRhythmCheckParam *)param;
  work->rhythmResult = p->result;
  work->rhythmScore = p->score;
  work->rhythmDifference = (u8)p->difference;
  QJL_HeapFree(param);
}

void *IrcCompatible_CreateParam3(HeapID heap, IrcCompatibleWork *work) {
  IrcCompatResultParam *p = NewParam<IrcCompatResultParam>(heap);
  GameSystem *system = System(work);
  p->gameSystem = system;
  p->link = work->link;
  p->peerProfile = work->peerProfile;
  // Without a game system there is no trainer log and no own profile.
  if (work->rhythmScore == 0 || work->traceScore == 0 || !system) return p;
  GameData *gd = GSYS_GetGameData(system);
  const TrainerLogSave *log = TrainerLogSave_Get(GameData_GetSaveControl(gd));
  // The log is asked while the result screen has not yet run. Its reward step enters the partner,
  // and after that the meeting would no longer be the first.
  const u32 ownFirst = TrainerLogSave_HasId(log, getIDAsUInt(&work->peerProfile->player)) ? 0 : 1;
  // Both sides have to see a first meeting, so the two machines choose the same factor.
  const u32 bothFirst = work->peerFirstMeeting && ownFirst ? 1 : 0;
  CompatibleIrcProfile own;
  std::memset(&own, 0, sizeof own);
  CompatibleIrcSys_BuildProfile(system, &own);
  // Both machines calculate with the parent's date: the parent takes its own and the other takes
  // its peer's. Clocks set differently therefore do not give two different scores.
  const u32 date = QJL_NetIsParent() ? own.date : work->peerProfile->date;
  p->score = IrcCompatible_CalcCompatibility(work->rhythmScore, work->traceScore, work->rhythmDifference,
                                             work->traceRetries, &own, work->peerProfile, bothFirst, date);
  return p;
}

void IrcCompatible_FreeParam3(void *param, IrcCompatibleWork *) { QJL_HeapFree(param); }

void *IrcCompatible_CreateParam4(HeapID heap, IrcCompatibleWork *work) {
  IrcRankingParam *p = NewParam<IrcRankingParam>(heap);
  p->gameSystem = System(work);
  return p;
}

void IrcCompatible_FreeParam4(void *param, IrcCompatibleWork *work) {
  QJL_HeapFree(param);
  // The next menu parameter turns this flag into the ranking entry mode.
  work->backFromRanking = 1;
}

// ---------------------------------------------------------------- score

u8 IrcCompatible_CalcCompatibility(u32 rhythm, u32 trace, u32 rhythmDifference, u32 traceRetries,
                                   const CompatibleIrcProfile *own, const CompatibleIrcProfile *peer,
                                   u32 bothFirstMeeting, u32 date) {
  // The base is half the rhythm, 40 percent of the trace and 10 percent of the mean birthday
  // value, with the parts rounded down separately. Rhythm 80, trace 70 and birthdays 60 and 50
  // give 40 + 28 + 5 = 73.
  const u32 bA = (u8)IrcCompatible_BirthdayScore(own, date);
  const u32 bB = (u8)IrcCompatible_BirthdayScore(peer, date);
  const s32 base = (s32)(rhythm * 50 / 100 + trace * 40 / 100 + ((bA + bB) >> 1) * 10 / 100);
  const u32 match = IrcCompatible_NameMatch(own->player.name, peer->player.name);
  s32 factor;
  if (bothFirstMeeting) {
    factor = FIRST_MEETING_FACTOR;
  } else {
    // A name match of 75 gives exactly the lower limit 2048, so weaker matches count the same. A
    // match of 100 gives 2730, which is still less than the fixed 3277 of a first meeting.
    factor = (s32)(match * 4096 / 150);
    if (factor < (s32)FACTOR_MIN) factor = FACTOR_MIN;
    if (factor > (s32)FACTOR_MAX) factor = FACTOR_MAX;
  }
  // The factor hands out part of the points missing to 100. Base 73 with factor 2730 gains 27 *
  // 2730 >> 12 = 17 and reaches 90; a difference of 3 and one retry leave 86. The sum is signed
  // because the deductions can exceed it, and it is limited before the cast to a byte.
  s32 score = base + (((100 - base) * factor) >> 12) - (s32)(rhythmDifference + traceRetries);
  if (score < 0) score = 0;
  if (score > 100) score = 100;
  return (u8)score;
}

u32 IrcCompatible_BirthdayScore(const CompatibleIrcProfile *profile, u32 date) {
  // The date packs year, month, day and weekday into one byte each, from the top down.
  RTC_Date d{};
  d.year = date >> 24 & 0xFF;
  d.month = date >> 16 & 0xFF;
  d.day = date >> 8 & 0xFF;
  d.week = date & 0xFF;
  return TrainerLog_GetBirthdayValue(profile->birthMonth, profile->birthDay, &d);
}

// Compares the names as streams of bits and returns the share that agree in percent. A character
// gives its bits from the highest set one in the low byte down to bit 1. "A" (0x41) against "B"
// (0x42) compares six bits, of which five agree, so the result is 83. Swapping the names changes
// nothing, so both machines get the same value.
u32 IrcCompatible_NameMatch(const u16 *own, const u16 *peer) {
  // An empty name compares nothing.
  if (own[0] == NAME_END || peer[0] == NAME_END) return 0;
  u32 ia = 0, ib = 0;
  u16 ca = Lowered(own[0]), cb = Lowered(peer[0]);
  u32 na = IrcCompatible_HighestBit(ca, 8), nb = IrcCompatible_HighestBit(cb, 8);
  u32 compared = 0, equal = 0;
  for (;;) {
    // Position 0 means the character is used up, so bit 0 is not compared. The two names advance
    // independently, and the comparison stops as soon as one of them needs a character it does not
    // have.
    if (na == 0) {
      const u16 c = NameChar(own, ++ia);
      if (c == NAME_END) break;
      ca = Lowered(c);
      na = IrcCompatible_HighestBit(ca, 8);
    }
    if (nb == 0) {
      const u16 c = NameChar(peer, ++ib);
      if (c == NAME_END) break;
      cb = Lowered(c);
      nb = IrcCompatible_HighestBit(cb, 8);
    }
    // A fresh character can start at position 0 when its low byte is 0 or 1. It then adds nothing,
    // and the next turn fetches its successor.
    if (na && nb) {
      compared++;
      if ((ca >> na & 1) == (cb >> nb & 1)) equal++;
      na--;
      nb--;
    }
  }
  return UDiv(equal * 100, compared);
}

// Looks only at the low n bits and needs n of at least 1, since n - 1 would wrap. 0x41 with n = 8
// gives 6. The result 0 stands both for bit 0 alone and for no bit set.
u32 IrcCompatible_HighestBit(u32 value, u32 n) {
  u32 k = n - 1;
  while (k > 0 && !(value >> k & 1)) k--;
  return k;
}

} // namespace QZ_NS
