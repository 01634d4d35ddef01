// The mail tool's parameter records, the mail writer process and the mail
// screen it runs between sentence inputs.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/qms_data.h"

namespace QZ_NS {

struct GameData;
struct MailData;
struct PartyVsk;
struct SaveControl;
struct QJL_StrBuf;
struct QMSIParam;
struct QJL_MsgData;
struct QJL_Font;
struct QJL_TCBExMgr;
struct QJL_TCBMgr;
struct QJL_TCB;
struct PaletteFade;
struct PrintQueue;
struct PrintStream;
struct BmpWin;
struct ClActUnit;
struct QMSDraw;
struct AppTaskMenuRes;
struct AppTaskMenu;
struct AppTaskMenuWin;

// The process heap is small, 4096 bytes, while the screen heap has 0x20000, or 131072 bytes, 32
// times as much; large screen data does not fit in the first.
enum : u32 {
  MAILSYS_HEAP = 99,
  MAILSYS_SCREEN_HEAP = 100,
  MAILSYS_HEAP_SIZE = 4096,
  MAILSYS_SCREEN_HEAP_SIZE = 0x20000,
  MAILSYS_QMS_OVERLAY = 185,
  MAIL_ARCHIVE = 153,
  MAIL_MSG_FILE = 71,
  MAIL_SOURCE_FIELD = 2,
  MAIL_PRESET_NONE = 255,
  MAIL_PRESET_TYPE = 5,
  MAIL_STAMP_TYPE = 6,
  MAIL_VIEW_WINDOWS = 7,
  MAIL_PLAY_RECORD = 29,
};
enum : u16 { MAIL_MODE_VIEW = 0, MAIL_MODE_WRITE = 1 };
// The base type is signed because -1 has to survive being stored in the s16 status; in a u16 it
// would read back as 65535 and no longer compare equal.
enum : s16 { MAILSYS_STATUS_FINISHED = 4, MAILSYS_STATUS_LEFT = -1 };
// The numbers carry on from the three sentences at 0 to 2: the stamp is 3 and the two buttons are
// 4 and 5, so one u8 can name any of them. Adding a sentence would shift all three.
enum : u8 { MAIL_ITEM_STAMP = 3, MAIL_CURSOR_FINISH = 4, MAIL_CURSOR_QUIT = 5 };

struct MailToolParam {
  u16 mode;
  u32 written;
  u32 source;
  u16 spare;
  u8 partyPos;
  u8 design;
  SaveControl *saveControl;
  MailData *mail;
  void *mailBox;
};

// The letter in a form that can be edited field by field. The process work and the screen work
// each hold a pointer to this type, so an edit made through a shared record is seen by both.
struct MailSysEdit {
  s16 status;
  u8 item;
  u8 cursorSub;
  u32 trainerId;
  u8 region, version, design;
  QJL_StrBuf *name;
  QMSData sentences[3];
  // One flag for each entry of sentences, at the same index; the length also matches the three
  // columns of sMailSysPresetSentences, so the three sizes have to change together.
  u8 presetFlags[3];
  u16 stampWord;
};

struct MailSysWork {
  HeapID heapId;
  QMSIParam *input;
  MailSysEdit *edit;
  // Held by value, which is why qms_data.h is included here instead of QMSData being forward
  // declared.
  QMSData temp;
  QJL_ProcMgr *procs;
  u32 step;
  MailToolParam *param;
};

// The mail screen's work (heap 100): what the process and the display share.
struct MailSysScreen {
  MailSysEdit *edit;
  u32 state;
  u32 phase, savedPhase;
  u32 subStep;
  u32 loadStep;
  u8 cursor, blinkTarget, blinkItem;
  u8 blinkCounter, blinkDown;
  BOOL touchMode;
  BOOL quitOpen;
  u32 textWait;
  QJL_Font *font;
  QJL_TCBExMgr *tasks;
  QJL_MsgData *msg;
  QJL_StrBuf *work;
  PaletteFade *fade;
  QJL_TCB *vblank;
  BmpWin *windows[MAIL_VIEW_WINDOWS];
  // pending[n] belongs to windows[n]; both arrays have seven entries, so n runs from 0 to 6.
  BOOL pending[MAIL_VIEW_WINDOWS];
  PrintQueue *queue;
  PrintStream *printer;
  ClActUnit *unit;
  void *blinkMem;
  QJL_TCBMgr *blinkTasks;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  QJL_StrBuf *menuText[2];
  AppTaskMenuWin *buttons[2];
  QJL_StrBuf *buttonText[2];
  QMSDraw *qmsDraw;
  ClActUnit *qmsUnit;
  PrintQueue *qmsQueue;
  QMSData stamp;
  // Both callbacks get the screen work itself and match the signatures of MailSys_OnKeyMode and
  // MailSys_OnTouchMode. They must be set before anything calls through them, since calling a null
  // function pointer is undefined.
  void (*onKeyMode)(MailSysScreen *s);
  void (*onTouchMode)(MailSysScreen *s);
};

// ROM tables of the writer.
extern u8 sMailSysPresetSentences[12][3];
extern u8 sMailSysTouchRects[7][4];

MailToolParam *MailTool_CreateWriteParam(GameData *gd, u32 source, u8 partyPos, u8 design, HeapID heap);
MailToolParam *MailTool_CreateVoskelViewParam(GameData *gd, PartyVsk *creature, HeapID heap);
MailToolParam *MailTool_CreateItemViewParam(GameData *gd, u32 design, HeapID heap);
u32 MailTool_IsWritten(const MailToolParam *param);
// Needs a live param, so it has to come before MailTool_FreeParam, as does MailTool_IsWritten.
BOOL MailTool_GiveMail(MailToolParam *param, PartyVsk *creature);
void MailTool_FreeParam(MailToolParam *param);

// param and work arrive as void pointers, so the compiler cannot check that the caller passed the
// right records; seq is a pointer so that the step can be kept from one call to the next.
int MailSys_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int MailSys_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int MailSys_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS MAILSYS_PROC_FUNCTIONS;
extern PROC_FUNCTIONS sMailSysEditProc;
extern PROC_FUNCTIONS sMailSysQMSInputProc;

int MailSys_EditInit(QJL_Proc *proc, int *seq, void *param, void *work);
int MailSys_EditMain(QJL_Proc *proc, int *seq, void *param, void *work);
int MailSys_EditExit(QJL_Proc *proc, int *seq, void *param, void *work);
void MailSys_InitPresets(MailSysEdit *edit);
BOOL MailSys_IsIncomplete(const MailSysEdit *edit, HeapID heap);
void MailSys_UpdateBlink(MailSysScreen *s);
void MailSys_ResetBlink(MailSysScreen *s);
void MailSys_OnTouchMode(MailSysScreen *s);
void MailSys_OnKeyMode(MailSysScreen *s);

// The display half of the mail screen.
BOOL MailView_Load(MailSysScreen *s);
BOOL MailView_Unload(MailSysScreen *s);
void MailView_PrintMail(MailSysScreen *s);
void MailView_PerFrame(MailSysScreen *s, BOOL sentences, BOOL buttons);
void MailView_VBlank(MailSysScreen *s);
void MailView_OpenQuitMenu(MailSysScreen *s);
s32 MailView_UpdateQuitMenu(MailSysScreen *s);
void MailView_SetButtonsActive(MailSysScreen *s, BOOL finish, BOOL quit);
void MailView_FlashButton(MailSysScreen *s, u32 button);
BOOL MailView_IsFlashDone(MailSysScreen *s, u32 button);
void MailView_ShowButtons(MailSysScreen *s, BOOL shown);
void MailSys_ShowMessage(MailSysScreen *s, u32 id);
BOOL MailView_IsMessageDone(MailSysScreen *s);
void MailView_ClearMessage(MailSysScreen *s);
void MailView_Darken(MailSysScreen *s, BOOL on);
void MailView_SetBlinkColour(MailSysScreen *s, u32 item, u32 strength);

} // namespace QZ_NS
