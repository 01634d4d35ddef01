// The storage box's process: its work, the buttons' first states, the
// V-blank task, the frame-function slot and the four sub-applications it
// queues on its own process manager.
#include "m2/box2.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "os/os_irq.h"

#include "m2/app_params.h"
#include "m2/bg_sys.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/event_battle_return.h"
#include "m2/event_wifi.h"
#include "m2/field_events.h"
#include "m2/field_name_entry.h"
#include "m2/field_proc_link.h"
#include "m2/heap.h"
#include "m2/item_menu.h"
#include "m2/main.h"
#include "m2/palette_fade.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_helpers.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Both callers hand the box their own record; the box reads them as one.
static_assert(offsetof(BoxParam, mode) == offsetof(Box2CallParam, mode) &&
                  offsetof(BoxParam, result) == offsetof(Box2CallParam, result) &&
                  offsetof(BoxParam, pickedTray) == offsetof(Box2CallParam, pickedTray) &&
                  offsetof(BoxParam, battleBoxFlags) == offsetof(Box2CallParam, battleBoxLocked) &&
                  offsetof(BoxParam, nationalObtained) == offsetof(Box2CallParam, nationalIndex),
              "the PC command's box parameter");
// The two records share storage with Box2CallParam, so these offsets must agree. Moving a listed
// field in one structure alone stops the build here instead of sending results to the wrong field.
static_assert(offsetof(GameSyncBoxCall, mode) == offsetof(Box2CallParam, mode) &&
                  offsetof(GameSyncBoxCall, result) == offsetof(Box2CallParam, result) &&
                  offsetof(GameSyncBoxCall, tray) == offsetof(Box2CallParam, pickedTray) &&
                  offsetof(GameSyncBoxCall, slot) == offsetof(Box2CallParam, pickedPos) &&
                  offsetof(GameSyncBoxCall, selection) == offsetof(Box2CallParam, companionSave),
              "the game sync's box parameter");

// BOX2_MODES is one past the highest mode the box accepts, so modes 0 to 5 run and 6 or more ends
// the process.
enum : u32 { BOX2_MODES = 6, SUMMARY_KIND_PARTY = 1, SUMMARY_KIND_BOX = 2, SUMMARY_MODE_LOCKED = 6 };
enum : u32 { NAME_KIND_BOX = 2, BOX_NAME_LENGTH = 8, BAG_MODE_GIVE = 2 };
enum : s32 { BOX2_BAG_OVERLAY = 142, BOX2_NO_OVERLAY = -1 };

// A damaged save can hold any count: it reads as the largest of 8, 16 and
// 24 not above it.
static u32 ReadTrayCount(BoxSaveAccessor *boxes) {
  const u32 stored = BoxSaveAccessor_GetAvailableBoxCount(boxes);
  // A stored 20 opens 16 trays and a stored 30 opens 24. Anything under 16 opens 8, even a stored
  // 0, so the count used for tray loops is never zero.
  u32 count = stored >= 24 ? 24 : stored >= 16 ? 16 : 8;
  if (count != stored)
    std::fprintf(stderr, "qzport: the save opens %u boxes; the box opens %u\n", (unsigned)stored, (unsigned)count);
  return count;
}

// Stops at the first empty tray, so a single tray without a creature is enough to keep more trays
// from being opened.
static BOOL EveryTrayHolds(BoxSaveAccessor *boxes, u32 count) {
  for (u32 b = 0; b < count; b++)
    if (howManyVosksInGeneralAreInBox(boxes, b) == 0) return FALSE;
  return TRUE;
}

int Box2Proc_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The child heap comes first because the process work, the process manager and the
  // sub-application records are all allocated from it.
  QJL_HeapCreateChild(1, BOX2_SYS_HEAP, BOX2_SYS_HEAP_SIZE);
  Box2SysWork *sys = (Box2SysWork *)QJL_ProcInitSubsystem(proc, sizeof(Box2SysWork), BOX2_SYS_HEAP);
  // Clearing the block leaves app, subProcParam and holdState at zero, so below only the fields
  // that start with another value need setting.
  std::memset(sys, 0, sizeof *sys);
  sys->param = (Box2CallParam *)param;
  BoxSaveAccessor *boxes = sys->param->boxSave;
  sys->trayCount = (u8)ReadTrayCount(boxes);
  const u32 last = BoxSaveAccessor_GetLastOpenedBox(boxes);
  // Tray numbers count from zero, so with 8 trays open a saved 7 is kept while a saved 8 falls
  // back to tray 0.
  if (last >= sys->trayCount) {
    std::fprintf(stderr, "qzport: the saved box %u is past the %u open; the box opens at box 0\n", (unsigned)last,
                 (unsigned)sys->trayCount);
    sys->tray = 0;
  } else {
    sys->tray = (u8)last;
  }
  sys->getTray = BOX2_TRAY_NONE;
  sys->cursorPos = BOX2_POS_NONE;
  sys->nextStep = BOX2_START_STEP;
  // New trays open on entry, and only when none of the open ones is empty. The count is then read
  // from the unlock's result, clamped to 8, 16 or 24 as before.
  if (sys->trayCount < 24 && EveryTrayHolds(boxes, sys->trayCount)) {
    const u32 opened = BoxSaveAccessor_UnlockMoreBoxes(boxes);
    sys->trayCount = (u8)(opened >= 24 ? 24 : opened >= 16 ? 16 : 8);
  }
  if (sys->param->mode >= BOX2_MODES)
    std::fprintf(stderr, "qzport: the box was called in mode %u; it ends at once\n", (unsigned)sys->param->mode);
  // Needs sys->param in place, since the search button's first state depends on the mode.
  Box2Main_InitSettings(sys);
  sys->procMgr = QJL_ProcMgrCreate(BOX2_SYS_HEAP);
  return 1;
}

int Box2Proc_Main(QJL_Proc *, int *seq, void *, void *work) {
  Box2SysWork *sys = (Box2SysWork *)work;
  // Tested before the sequencer is reached, so an unknown mode runs no step at all. The caller
  // finds result 0, and returning 1 ends the process.
  if (sys->param->mode >= BOX2_MODES) {
    sys->param->result = 0;
    return 1;
  }
  // The sub-application manager is advanced before the box's own sequence, so a step that waits
  // for a child reads the state from this same call.
  sys->subProcState = (u32)QJL_ProcMgrUpdate(sys->procMgr);
  return Box2Seq_Main(sys, seq) ? 0 : 1;
}

int Box2Proc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  Box2SysWork *sys = (Box2SysWork *)work;
  // The tray is saved while the work still exists. After that the manager and the work go before
  // the heap that holds them.
  saveLastOpenedBoxIdx(sys->param->boxSave, sys->tray);
  QJL_ProcMgrFree(sys->procMgr);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BOX2_SYS_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BOX2_PROC_FUNCTIONS = {Box2Proc_Init, Box2Proc_Main, Box2Proc_Exit};

// ---------------------------------------------------------------- settings

void Box2Main_InitSettings(Box2SysWork *sys) {
  // Leave and return start shown and the summary button hidden in all modes; search is shown just
  // for arranging and for the battle box. These are stored states, which appear on screen once
  // Box2Main_PutMessageFrame hands them to the buttons.
  sys->leaveButton = BOX2_BUTTON_SHOWN;
  sys->returnButton = BOX2_BUTTON_SHOWN;
  sys->summaryButton = BOX2_BUTTON_HIDDEN;
  const u32 mode = sys->param->mode;
  sys->searchButton = mode == BOX2_MODE_ARRANGE || mode == BOX2_MODE_BATTLE_BOX ? BOX2_BUTTON_SHOWN : BOX2_BUTTON_HIDDEN;
}

void Box2Main_PutMessageFrame(Box2SysWork *sys) {
  Box2Obj_SetButtons(sys, sys->returnButton, sys->leaveButton, sys->summaryButton, sys->searchButton);
  Box2Frame_PutMessage(sys->app->frames);
}

// ---------------------------------------------------------------- V-blank

static void Box2Main_VBlank(QJL_TCB *, void *work) {
  // Runs as a V-blank task, so queued characters, backgrounds, actors and palettes reach video
  // memory while the screen is not being drawn. The fade is optional and is skipped when null.
  Box2SysWork *sys = (Box2SysWork *)work;
  Box2Bmp_FlushChars(sys->app);
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  if (sys->app->paletteFade) PaletteFade_Transfer(sys->app->paletteFade);
  // Marks the V-blank interrupt as handled; code waiting on that interrupt would otherwise not see
  // it arrive.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// The task pointer is kept in app, so app must be allocated before this call and must outlive the
// task.
void Box2Main_InitVBlank(Box2SysWork *sys) { sys->app->vblankTask = QJL_VBlankTCBAdd(Box2Main_VBlank, sys, 0); }

void Box2Main_ExitVBlank(Box2SysWork *sys) {
  // Clearing the pointer after removal makes a second call do nothing instead of removing a dead
  // task.
  if (sys->app->vblankTask) QJL_TCBRemove(sys->app->vblankTask);
  sys->app->vblankTask = nullptr;
}

// ---------------------------------------------------------------- the frame-function slot

void Box2Main_VFuncSet(Box2AppWork *app, Box2FrameFunc fn) {
  // Sequence and timer go back to zero so that the new function begins at its first state. A
  // waiting request is dropped too, so an older one cannot replace this function later.
  app->frameSeq = 0;
  app->frameTimer = 0;
  app->frameFunc = fn;
  app->frameFuncReq = nullptr;
}

// Just records the function. The current one keeps its place and its counters until
// Box2Main_VFuncReqSet promotes the request.
void Box2Main_VFuncReq(Box2AppWork *app, Box2FrameFunc fn) { app->frameFuncReq = fn; }

// The request is read as the argument before Box2Main_VFuncSet clears the field, so the function
// survives the reset.
void Box2Main_VFuncReqSet(Box2AppWork *app) { Box2Main_VFuncSet(app, app->frameFuncReq); }

// ---------------------------------------------------------------- sub-applications

int Box2Main_VoskStatusCall(Box2SysWork *sys) {
  Box2CallParam *p = sys->param;
  VStatusParam *s = (VStatusParam *)QJL_HeapAlloc(BOX2_SYS_HEAP, sizeof(VStatusParam), TRUE);
  // A cursor in the party hands over the whole party and an index counted from its first place:
  // BOX2_PARTY_POS + 2 gives index 2. Otherwise the source begins at slot 0 of getTray and the
  // slot number itself is the index.
  if (sys->cursorPos >= BOX2_PARTY_POS) {
    s->source = p->party;
    s->sourceKind = SUMMARY_KIND_PARTY;
    s->count = (u8)VoskParty_GetVskCount(p->party);
    s->index = (u8)(sys->cursorPos - BOX2_PARTY_POS);
  } else {
    s->source = BoxSaveAccessor_GetVsk(p->boxSave, sys->getTray, 0);
    s->sourceKind = SUMMARY_KIND_BOX;
    s->count = BOX2_TRAY_SLOTS;
    s->index = sys->cursorPos;
  }
  s->trainer = p->trainerData;
  s->gameData = p->gameData;
  s->mode = p->battleBoxLocked == 1 ? (u8)SUMMARY_MODE_LOCKED : (u8)0;
  s->startPage = 0;
  s->nationalDud = p->nationalIndex;
  // The record is queued by pointer, so it has to stay allocated until Box2Main_VoskStatusExit
  // takes it back from subProcParam.
  QJL_ProcMgrQueueProc(sys->procMgr, OVL_VSTATUS, &VSTATUS_PROC_FUNCTIONS, s);
  sys->subProcParam = s;
  return 0;
}

int Box2Main_VoskStatusExit(Box2SysWork *sys) {
  VStatusParam *s = (VStatusParam *)sys->subProcParam;
  // The summary's index is read back so the box cursor follows it. The old cursor still tells
  // which side was shown: index 3 becomes BOX2_PARTY_POS + 3 for the party and slot 3 for a tray.
  // With a nonzero holdState the cursor stays as it was.
  if (sys->holdState == 0)
    sys->cursorPos = (u8)(s->index + (sys->cursorPos >= BOX2_PARTY_POS ? (u32)BOX2_PARTY_POS : 0u));
  QJL_HeapFree(s);
  sys->subProcParam = nullptr;
  return 0;
}

int Box2Main_BagCall(Box2SysWork *sys) {
  BagParam *b = BagParam_Create(sys->param->gameData, nullptr, BAG_MODE_GIVE, BOX2_SYS_HEAP);
  QJL_ProcMgrQueueProc(sys->procMgr, BOX2_BAG_OVERLAY, &BAG_PROC_FUNCTIONS, b);
  sys->subProcParam = b;
  return 0;
}

int Box2Main_BagExit(Box2SysWork *sys) {
  BagParam *b = (BagParam *)sys->subProcParam;
  // The chosen item has to be copied out before the record is freed, because subProcResult is what
  // remains of it.
  sys->subProcResult = (s16)b->item;
  QJL_HeapFree(b);
  sys->subProcParam = nullptr;
  return 0;
}

// The name entry's record and the box name it edits, in one block.
struct Box2NameInput {
  // Two pointers are needed after the name entry ends but subProcParam holds one, so this block
  // carries both. It owns them, and Box2Main_NameInputExit frees all three.
  NameEntryParam *entry;
  QJL_StrBuf *name;
};

int Box2Main_NameInputCall(Box2SysWork *sys) {
  Box2NameInput *n = (Box2NameInput *)QJL_HeapAlloc(BOX2_SYS_HEAP, sizeof(Box2NameInput), TRUE);
  n->name = QJL_StrBufCreate(BOX_NAME_CHARS, BOX2_SYS_HEAP);
  // The buffer is filled with the tray's present name before the name entry is set up with it.
  loadBoxNameToStrbuf(sys->param->boxSave, sys->tray, n->name);
  n->entry = setupNameEntry(BOX2_SYS_HEAP, NAME_KIND_BOX, 0, 0, BOX_NAME_LENGTH, n->name, sys->param->playerStatus);
  n->entry->flags = 1;
  QJL_ProcMgrQueueProc(sys->procMgr, NAME_ENTRY_APP_OVERLAY, &NAME_ENTRY_PROC_FUNCTIONS, n->entry);
  sys->subProcParam = n;
  return 0;
}

int Box2Main_NameInputExit(Box2SysWork *sys) {
  Box2NameInput *n = (Box2NameInput *)sys->subProcParam;
  const s32 cancelled = NameEntryParam_IsCanceled(n->entry);
  // A cancelled entry leaves the stored name alone; otherwise the new text passes through the same
  // buffer into the save.
  if (!cancelled) {
    NameEntryParam_GetName(n->entry, n->name);
    getBoxNameFromStrbuf(sys->param->boxSave, sys->tray, n->name);
  }
  // Here a nonzero result means cancelled, unlike the bag, whose result is an item number.
  sys->subProcResult = (s16)cancelled;
  // The entry and the string go before the block, since the block holds the only pointers to them.
  NameEntryParam_Free(n->entry);
  QJL_StrBufFree(n->name);
  QJL_HeapFree(n);
  sys->subProcParam = nullptr;
  // Puts the button states back to the mode's defaults for the return to the box.
  Box2Main_InitSettings(sys);
  return 0;
}

int Box2Main_BoxSearchCall(Box2SysWork *sys) {
  BoxSearchParam *s = (BoxSearchParam *)QJL_HeapAlloc(BOX2_SYS_HEAP, sizeof(BoxSearchParam), TRUE);
  // The search gets the box's work itself, not a copy, so that work must stay alive until the
  // search has ended.
  s->boxWork = sys;
  s->callParam = sys->param;
  QJL_ProcMgrQueueProc(sys->procMgr, BOX2_NO_OVERLAY, &BOX_SEARCH_PROC_FUNCTIONS, s);
  sys->subProcParam = s;
  return 0;
}

int Box2Main_BoxSearchExit(Box2SysWork *sys) {
  sys->subProcResult = 0;
  QJL_HeapFree(sys->subProcParam);
  sys->subProcParam = nullptr;
  return 0;
}

} // namespace QZ_NS
