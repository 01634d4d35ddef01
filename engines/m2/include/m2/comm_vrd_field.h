// The video-call device's communication screen opened from the field: the
// status panel, the calls announced by nearby devices, a friend's invitation
// ringing, and five touch buttons whose choice the field event acts on.
#pragma once
#include "base/qz_types.h"
#include "m2/app_task_menu.h"
#include "m2/bmn.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/subscreen_events.h"
#include "m2/tcb.h"
#include "m2/wordset.h"

namespace QZ_NS {

enum : u32 {
  COMM_VRD_FIELD_HEAP = 31,
  COMM_VRD_FIELD_HEAP_SIZE = 0x18000,
  COMM_VRD_FIELD_SLOTS = 11,
  COMM_VRD_FIELD_CALLERS = 16,
  COMM_VRD_FIELD_CALLER_LIFE = 600,
  COMM_VRD_FIELD_SPRITES = 6,
  COMM_VRD_FIELD_BUTTONS = 5,
  COMM_VRD_FIELD_MSG_FILE = 26,
};

// The choice the application leaves in the event's work.
enum : s32 { COMM_VRD_EXIT_ALERT = 0, COMM_VRD_EXIT_CALL = 1, COMM_VRD_EXIT_BACK = 2 };
enum : s32 { COMM_VRD_MODE_CALL = 1, COMM_VRD_MODE_ANSWER = 2 };

struct CommVrdCaller {
  u8 address[6];
  u16 life;   // frames left; 0 is a free slot
  u16 calls;  // the beacon's call-count byte
};

struct CommVrdField;
typedef void (*CommVrdFieldStep)(CommVrdField *work);

struct CommVrdField {
  CommVrdFieldStep step;  // none: finished
  void (*onButton)(u32 button, CommVrdField *work);
  s32 exitKind;
  u16 heapId;
  BmpWin *windows[COMM_VRD_FIELD_SLOTS];
  BmpWin *callerWindow;
  QJL_BMN *buttons;
  QJL_MsgData *messages;
  QJL_WordSet *wordSet;
  QJL_Font *font;
  QJL_StrBuf *readBuf, *expandBuf, *callerName;
  u32 frameChars;
  u32 layer4Chars;
  CommVrdCaller callers[COMM_VRD_FIELD_CALLERS];
  s32 shownAlert;
  s32 shownPeers;
  ClActUnit *actorUnit;
  QJL_TCB *vblankTask;
  PrintQueue *printQueue;
  AppTaskMenuRes *taskMenuRes;
  CommVrdWork *param;
  s32 labelCount;
  GameData *gameData;
  GameSystem *system;
  s32 scroll;
  s32 lastButton;
  s32 apStatus, apStatusPrevious;
  s32 callCount, callCountPrevious;
  s32 newNotice;
  u32 spriteRes[3];  // palettes, characters, cells and animations
  s32 exiting;
  ClActor *sprites[COMM_VRD_FIELD_SPRITES];
};

int CommVrdFieldApp_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int CommVrdFieldApp_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int CommVrdFieldApp_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

void CommVrdField_OnBeacon(void *work, const void *desc, u8 service, u8 calls);
void CommVrdField_OnButton(u32 button, CommVrdField *work);
void CommVrdField_InitUI(CommVrdField *work);
void CommVrdField_Run(CommVrdField *work);
void CommVrdField_StartPress(CommVrdField *work);
void CommVrdField_StartExit(CommVrdField *work);
void CommVrdField_UpdateCalls(CommVrdField *work);
void CommVrdField_UpdateStatus(CommVrdField *work);

} // namespace QZ_NS
