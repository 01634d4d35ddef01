// The compatibility checker's result screen: the tier steps light one by
// one, the score's digits appear, a comment and a fanfare follow, and a touch
// gives the reward item and records the partner in the trainer log.
#pragma once
#include "base/qz_types.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/irc_app_bar.h"
#include "m2/irc_compatible.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wordset.h"

namespace QZ_NS {

enum : u32 {
  IRC_COMPAT_RESULT_HEAP = 60,
  IRC_COMPAT_RESULT_HEAP_SIZE = 0x20000,
  IRC_COMPAT_RESULT_ACTORS = 38,
  IRC_COMPAT_FLASH_COLOURS = 16,
  IRC_COMPAT_FLASH_STEP_BYTES = 32,
  IRC_COMPAT_FLASH_LIGHT = 0x7FFF,
  IRC_COMPAT_FLASH_FRAMES = 40,
  IRC_COMPAT_FLASH_PAUSE = 60,
  IRC_COMPAT_REWARD_ITEM = 134,
  IRC_COMPAT_BAG_MAX = 999,
  IRC_COMPAT_RECORD_PLAYS = 113,
  IRC_COMPAT_MEDAL = 180,
  IRC_COMPAT_SE_DIGITS = 1619,
  IRC_COMPAT_SE_STEP_BASE = 1999,
  IRC_COMPAT_SE_BACK_BASE = 1997,
  IRC_COMPAT_BGM_TOP = 1319,
  IRC_COMPAT_BGM_HIGH = 1320,
  IRC_COMPAT_BGM_OTHER = 1321,
};

// What IrcCompatResult_GiveReward reports.
enum : u32 { IRC_COMPAT_REWARD_GIVEN = 0, IRC_COMPAT_REWARD_NONE = 1, IRC_COMPAT_REWARD_BAG_FULL = 2 };

enum : u32 { IRC_COMPAT_FLASH_REVEAL = 0, IRC_COMPAT_FLASH_PAUSED = 1, IRC_COMPAT_FLASH_TAKE_BACK = 2 };

struct IrcCompatDigits {
  ClActor *actors[3];  // hundreds, tens, ones
  u8 values[3];        // ones, tens, hundreds
  u32 shown[3];
};

struct IrcCompatFlash {
  u16 frame;
  u16 trueColours[IRC_COMPAT_FLASH_COLOURS];
  u16 colours[IRC_COMPAT_FLASH_COLOURS];
  u32 counter;
  u32 done;
  u32 running;
  u16 lastStep;
  u16 step;
  u32 phase;
  u32 near;
};

struct IrcCompatResultWindow {
  BmpWin *window;
  u32 printing;
  QJL_StrBuf *text;
  u8 fill;
};

struct IrcCompatResultWork;
typedef void (*IrcCompatResultStep)(IrcCompatResultWork *work, u16 *seq);

struct IrcCompatResultWork {
  ClActUnit *unit;
  s32 res[3];  // palette, characters, cells
  QJL_TCB *vblank;
  QJL_Font *font;
  QJL_MsgData *msg;
  PrintQueue *queue;
  QJL_WordSet *words;
  IrcCompatResultWindow message;
  IrcCompatResultWindow title;
  IrcCompatDigits digits;
  IrcCompatFlash flash;
  IrcAppBar *bar;
  IrcCompatResultStep step;
  u16 stepSeq;
  u32 done;
  u32 frames;
  u32 bothDay14;
  u32 rewardCount;
  u32 lastMessage;  // the message printed last, or 0xFFFFFFFF
  IrcCompatResultParam *param;
  u32 frameChars;  // frame 5's window frame (size << 16 | first tile), 0 when not loaded
};

extern PROC_FUNCTIONS IRC_COMPAT_RESULT_PROC_FUNCTIONS;

int IrcCompatResult_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcCompatResult_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcCompatResult_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void IrcCompatResult_StartStep(IrcCompatResultWork *work, IrcCompatResultStep step);
void IrcCompatResult_ShowStep(IrcCompatResultWork *work, u16 *seq);
void IrcCompatResult_FinishStep(IrcCompatResultWork *work, u16 *seq);
u32 IrcCompatResult_GiveReward(IrcCompatResultWork *work);

u32 IrcCompat_GetTier(u32 score, u32 *near);
u32 IrcCompat_GetRewardCount(u32 score, BOOL bothDay14);

void IrcCompatDigits_Init(IrcCompatDigits *digits, IrcCompatResultWork *work, u32 score);
void IrcCompatDigits_SetValue(IrcCompatDigits *digits, u32 score);
void IrcCompatDigits_Show(IrcCompatDigits *digits, u32 i);

void IrcCompatFlash_Init(IrcCompatFlash *flash, u16 frame, u32 score, HeapID heap);
void IrcCompatFlash_Start(IrcCompatFlash *flash);
void IrcCompatFlash_Update(IrcCompatFlash *flash);
u16 IrcCompatFlash_BlendColor(u16 from, u16 to, s32 t, s32 total, u32 palette, u32 index, u16 *out);

} // namespace QZ_NS
