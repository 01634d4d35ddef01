// The compatibility checker's driver: it owns the infrared link and runs the
// menu, the two games, the result screen and the ranking one after another,
// and computes the score both machines agree on.
#pragma once
#include "base/qz_types.h"
#include "m2/compatible_irc_sys.h"
#include "m2/proc.h"

namespace QZ_NS {

// Runs the menu, games, result screen and ranking as child processes, one at a time, and carries
// their answers forward in one work record. The current step function calls
// IrcCompatible_RunSubProc with a row number; that row's builder makes the child's parameter, and
// its reader takes the answers back into the work. The two games' scores gathered there are what
// IrcCompatible_CalcCompatibility needs, and its u8 result fits the score the result screen is
// given.
struct GameSystem;
struct IrcCompatibleWork;

enum : u32 {
  IRC_COMPATIBLE_HEAP = 58,
  IRC_COMPATIBLE_HEAP_SIZE = 32768,
  IRC_COMPATIBLE_CHILDREN = 5,
};

enum : u32 { IRC_MENU_ENTRY_FIRST = 0, IRC_MENU_ENTRY_MATCH = 1, IRC_MENU_ENTRY_RANKING = 2 };
// Numbered differently from the entry modes above: a match is 0 here but 1 there, and the ranking
// is 1 here but 2 there, so the two must not be assigned to each other.
enum : u32 { IRC_MENU_RESULT_MATCH = 0, IRC_MENU_RESULT_RANKING = 1, IRC_MENU_RESULT_LEAVE = 2 };
enum : u32 { IRC_GAME_RESULT_DONE = 0, IRC_GAME_RESULT_LEFT = 1, IRC_GAME_RESULT_ELSEWHERE = 2 };

struct IrcCompatMenuParam {
  GameSystem *gameSystem;
  CompatibleIrcSys *link;
  u32 entryMode;
  u32 result;
  CompatibleIrcProfile *peerProfile;
};

struct IrcSyncCheckParam {
  GameSystem *gameSystem;
  CompatibleIrcSys *link;
  CompatibleIrcProfile *peerProfile;
  u32 result;
  u8 score;
  u8 retries;
  u8 peerFirstMeeting;
};

struct IrcRhythmCheckParam {
  GameSystem *gameSystem;
  CompatibleIrcSys *link;
  CompatibleIrcProfile *peerProfile;
  u32 result;
  u8 score;
  // Wider than the u8 the driver's work has for it; a plain store of 300 there would leave 44.
  u32 difference;
};

struct IrcCompatResultParam {
  GameSystem *gameSystem;
  CompatibleIrcSys *link;
  CompatibleIrcProfile *peerProfile;
  u8 score;
};

// Has neither link nor result, so the ranking hands no answer back through its parameter.
struct IrcRankingParam {
  GameSystem *gameSystem;
};

typedef void *(*IrcCompatibleParamBuilder)(HeapID heap, IrcCompatibleWork *work);
typedef void (*IrcCompatibleParamReader)(void *param, IrcCompatibleWork *work);
typedef void (*IrcCompatibleStep)(IrcCompatibleWork *work, u16 *seq);

// The parameter passes as void pointer, so the builder and reader of one row must agree on its
// type; the compiler cannot catch a mismatch.
struct IrcCompatibleSubProcRow {
  u32 overlay;
  const PROC_FUNCTIONS *funcs;
  IrcCompatibleParamBuilder build;
  IrcCompatibleParamReader read;
};

struct IrcCompatibleSubProc {
  QJL_ProcMgr *mgr;
  u32 state;
  // Must stay allocated until the child has ended, since the child works through this pointer.
  void *param;
};

struct IrcCompatibleWork {
  CompatibleIrcSys *link;
  IrcCompatibleSubProc runner;
  void *callerParam;
  IrcCompatibleStep step;
  // Handed to the step by pointer, so a step can record how far it has come between frames.
  u16 stepSeq;
  u32 finished;
  // Zero is a real answer in all three, a match from the menu and done from a game, so a cleared
  // field looks the same as an answer.
  u32 menuResult, traceResult, rhythmResult;
  u8 rhythmScore, rhythmDifference, traceScore, traceRetries;
  u32 peerFirstMeeting;
  u32 firstEntry;
  u32 backFromRanking;
  CompatibleIrcProfile *peerProfile;
};

extern PROC_FUNCTIONS IRC_COMPATIBLE_PROC_FUNCTIONS;
// These five are the children counted by IRC_COMPATIBLE_CHILDREN, which makes rows 0 to 4 the
// valid ones.
extern PROC_FUNCTIONS IRC_COMPAT_MENU_PROC_FUNCTIONS;
extern PROC_FUNCTIONS IRC_SYNC_CHECK_PROC_FUNCTIONS;
extern PROC_FUNCTIONS IRC_RHYTHM_CHECK_PROC_FUNCTIONS;
extern PROC_FUNCTIONS IRC_COMPAT_RESULT_PROC_FUNCTIONS;
extern PROC_FUNCTIONS IRC_RANKING_PROC_FUNCTIONS;

int IrcCompatible_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcCompatible_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcCompatible_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void IrcCompatible_SetStep(IrcCompatibleWork *work, IrcCompatibleStep step);
BOOL IrcCompatible_RunSubProc(IrcCompatibleSubProc *runner, u32 row, HeapID heap, IrcCompatibleWork *work);
void IrcCompatible_StepStart(IrcCompatibleWork *work, u16 *seq);
void IrcCompatible_StepMenu(IrcCompatibleWork *work, u16 *seq);
void IrcCompatible_StepFlowA(IrcCompatibleWork *work, u16 *seq);
void IrcCompatible_StepFlowB(IrcCompatibleWork *work, u16 *seq);
void IrcCompatible_StepEnd(IrcCompatibleWork *work, u16 *seq);
void IrcCompatible_Finish(IrcCompatibleWork *work);
void *IrcCompatible_CreateParam0(HeapID heap, IrcCompatibleWork *work);
void IrcCompatible_FreeParam0(void *param, IrcCompatibleWork *work);
void *IrcCompatible_CreateParam1(HeapID heap, IrcCompatibleWork *work);
void IrcCompatible_FreeParam1(void *param, IrcCompatibleWork *work);
void *IrcCompatible_CreateParam2(HeapID heap, IrcCompatibleWork *work);
void IrcCompatible_FreeParam2(void *param, IrcCompatibleWork *work);
void *IrcCompatible_CreateParam3(HeapID heap, IrcCompatibleWork *work);
void IrcCompatible_FreeParam3(void *param, IrcCompatibleWork *work);
void *IrcCompatible_CreateParam4(HeapID heap, IrcCompatibleWork *work);
void IrcCompatible_FreeParam4(void *param, IrcCompatibleWork *work);

// The partner's machine has own and peer the other way round, so the formula must give the same
// number when they are swapped. The first four arguments share one type, and mixing up their order
// still compiles.
u8 IrcCompatible_CalcCompatibility(u32 rhythm, u32 trace, u32 rhythmDifference, u32 traceRetries,
                                   const CompatibleIrcProfile *own, const CompatibleIrcProfile *peer,
                                   u32 bothFirstMeeting, u32 date);
u32 IrcCompatible_BirthdayScore(const CompatibleIrcProfile *profile, u32 date);
u32 IrcCompatible_NameMatch(const u16 *own, const u16 *peer);
u32 IrcCompatible_HighestBit(u32 value, u32 n);

} // namespace QZ_NS
