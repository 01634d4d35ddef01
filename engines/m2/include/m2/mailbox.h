// The mailbox: the process that lists the mails of the mailbox block and
// reads, erases and gives them, and the two screens it draws.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/qms_data.h"

namespace QZ_NS {

struct GameData;
struct MailData;
struct MailboxParam;
struct MailToolParam;
struct VoskListParam;
struct QJL_Font;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_MsgData;
struct QJL_WordSet;
struct QJL_StrBuf;
struct QJL_ArcTool;
struct BGWinFrame;
struct BmpWin;
struct PrintQueue;
struct PrintStream;
struct ClActUnit;
struct ClActor;
struct CursorMove;
struct AppTaskMenuRes;
struct AppTaskMenu;
struct QMSDraw;

enum : u32 {
  MAILBOX_HEAP = 101,
  MAILBOX_SCREEN_HEAP = 102,
  MAILBOX_HEAP_SIZE = 0x10000,
  MAILBOX_SCREEN_HEAP_SIZE = 0x60000,
  MAILBOX_MSG_FILE = 70,
  // Twenty mails at ten to a page make at most two pages; entry 3 of page 1, counting both from
  // zero, is list index 1 * 10 + 3 = 13.
  MAILBOX_PAGE_MAILS = 10,
  MAILBOX_WINDOWS = 32,
  MAILBOX_SPRITES = 8,
  MAILBOX_FRAMES = 11,
  MAILBOX_STATES = 28,
  // The last of the 28 states, numbered 0 to 27; a new state placed before it means raising both
  // numbers.
  MAILBOX_STATE_END = 27,
  // Bit 7 of a byte, above the range of a party position, so partyPosBagFull can carry both:
  // position 2 with the flag is 0x82, and masking with 0x7F gives 2 back.
  MAILBOX_BAG_FULL = 0x80,
  MAILBOX_PARTY_OVERLAY = 165,
};
// Slots run from 0 to 19, so 255 cannot be mistaken for one and still fits the u8 entries of list.
enum : u8 { MAILBOX_LIST_END = 255 };

struct MailBoxFlash {
  u16 control;
  u8 phase, counter;
  u8 x, y, w, h;
};

struct MailBoxPending {
  BmpWin *window;
  BOOL pending;
};

// The row tables further down name a message by number; here a string takes its place, ready to
// draw, with value carried alongside to identify the choice.
struct MailBoxItem {
  QJL_StrBuf *string;
  u16 colour;
  u32 value;
};

// The screen record (heap 102), in order of use.
struct MailBoxScreen {
  BGWinFrame *frames;
  u8 framePatternA[32], framePatternB[32];
  BmpWin *windows[MAILBOX_WINDOWS];
  MailBoxPending pending[MAILBOX_WINDOWS];
  PrintQueue *printQueue;
  PrintStream *printer;
  QJL_TCBExMgr *taskManager;
  QJL_Font *font;
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  QJL_StrBuf *workString;
  ClActUnit *clUnit;
  ClActor *sprites[MAILBOX_SPRITES];
  s32 spriteChars[MAILBOX_SPRITES], spritePalettes[MAILBOX_SPRITES], spriteCells[MAILBOX_SPRITES];
  QJL_ArcTool *iconArchive;
  CursorMove *cursorMover;
  // One pointer for each box slot, so the length has to agree with MAILBOX_MAILS in mail.h.
  // MailBox_LoadMails and MailBox_FreeMails are a pair: loading again without freeing would
  // overwrite pointers still in use.
  MailData *mails[20];
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  MailBoxItem menuItems[4], yesNoItems[2];
  QMSDraw *qmsDraw;
  QMSData stampSentence;
  ClActUnit *qmsUnit;
  PrintQueue *qmsQueue;
  // A full box of twenty mails fills all twenty bytes and leaves none for MAILBOX_LIST_END, so a
  // loop over the list must also stop at mailCount.
  u8 list[20];
  u16 mailCount, lastPage;
  MailBoxFlash flash;
  u8 messageWait;
  u32 yesNoKind;
  u32 stateAfterWipe;
};

struct MailBoxWork {
  MailData *mailBox;
  MailboxParam *param;
  MailBoxScreen *screen;
  void *childParam;
  // Tells what childParam points to, since a void pointer carries no type; set the two together
  // and read this before casting.
  u32 childKind;
  u16 page;
  u8 cursorPos;
  u8 mailSlot;
  u8 partyResult;
  u8 partyPosBagFull;
  u16 mailItem;
  u32 written;
  u32 nextState;
  QJL_TCB *vblankTask;
  QJL_ProcMgr *procManager;
  u32 state;
};

// A state handler gets the whole work and returns a u32, the type of the state field, so its
// result can name the state to run next.
typedef u32 (*MailBoxStateFunc)(MailBoxWork *w);
// Keeping both functions and the following state in one row lets shared code run any child;
// another child needs a new row and a longer sChildProcs.
struct MailBoxChildProc {
  void (*start)(MailBoxWork *w);
  u32 (*end)(MailBoxWork *w);
  u32 stateAfter;
};
extern MailBoxChildProc sChildProcs[4];
struct MailBoxMenuItemRow {
  u32 message;
  u32 value;
};
extern MailBoxMenuItemRow sMailBoxMenuItems[4];
extern MailBoxMenuItemRow sMailBoxYesNoItems[2];

extern PROC_FUNCTIONS MAILBOX_PROC_FUNCTIONS;
extern PROC_FUNCTIONS sMailSysProc;
int MailBox_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int MailBox_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int MailBox_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
BOOL MailBox_Update(MailBoxWork *w, u32 *state);

// The screen (each reads and writes the work's screen record).
void MailBox_VBlank(QJL_TCB *task, void *work);
u32 MailBox_StateInit(MailBoxWork *w);
u32 MailBox_StateExit(MailBoxWork *w);
void MailBox_LoadMails(MailBoxWork *w);
void MailBox_FreeMails(MailBoxWork *w);
void MailBox_UpdateMailList(MailBoxWork *w);
void MailBox_ShowSelectedFrame(MailBoxWork *w);
void MailBox_HideSelectedFrame(MailBoxWork *w);
void MailBox_CreateMainMenu(MailBoxWork *w);
void MailBox_CreateYesNoMenu(MailBoxWork *w);
s32 MailBox_UpdateMenu(MailBoxWork *w);
void MailBox_UpdateCursor(MailBoxWork *w, u32 pos);
s32 MailBox_GetTouch(void);
BOOL MailBox_IsReturnPressed(void);
BOOL MailBox_IsCloseKeyPressed(void);
void MailBox_SetActorVisible(MailBoxWork *w, u32 n, BOOL on);
void MailBox_SetActorAnim(MailBoxWork *w, u32 n, u32 anim);
BOOL MailBox_IsActorAnimating(MailBoxWork *w, u32 n);
void MailBox_SetActorPos(MailBoxWork *w, u32 n, s16 x, s16 y);
void MailBox_SetActorBlend(MailBoxWork *w, u32 n, BOOL on);
void MailBox_ShowReadCursor(MailBoxWork *w);
void MailBox_SetCursorVisible(MailBoxWork *w, BOOL on);
void MailBox_PrintTitle(MailBoxWork *w);
void MailBox_PrintWhatWouldYouLike(MailBoxWork *w);
void MailBox_ShowMessageWindow(MailBoxWork *w);
void MailBox_HideMessageWindow(MailBoxWork *w);
void MailBox_SetMessage(MailBoxWork *w, u32 kind);
BOOL MailBox_IsMessageDone(MailBoxWork *w);
void MailBox_DeletePrinter(MailBoxWork *w);
void MailBox_PrintMail(MailBoxWork *w);
void MailBox_ClearMail(MailBoxWork *w);
void MailBox_SetDimmed(MailBoxWork *w, BOOL on);
void MailBox_SetDimmedForReading(MailBoxWork *w);
void MailBox_StartPageFx(MailBoxWork *w, u32 arrow);
void MailBox_StartFrameFx(MailBoxWork *w, u32 pos);
// Meant to be polled: phase and counter in the flash record keep the progress of the effect
// between calls.
BOOL MailBox_UpdatePaletteFx(MailBoxWork *w);
s32 MailBox_UpdateCursorMover(MailBoxWork *w);
void MailBox_PerFrame(MailBoxWork *w);
void MailBox_Nop1(MailBoxWork *w);
void MailBox_Nop2(MailBoxWork *w);

} // namespace QZ_NS
