// The party list's process: its heap and work, the modes it converts on
// opening and writes back on leaving, and the set-up and tear-down order of
// its screens, plates, menus and battle layer.
#include "m2/vosk_list.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/btlv_input.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/services.h"
#include "m2/tcb.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
enum : u32 {
  PARENT_HEAP = 1,
  NO_ITEM = 25,
  // Lies outside the party's places, so no plate matches it. vosk_list_act.cpp has the same value
  // as NO_PLACE, and the two must agree.
  NO_SECOND = 9,
  VBLANK_PRIORITY = 8,
  LAYER_PLATE = 2,
  LAYER_BACK = 3,
  LAYER_UPPER = 7,
  ICON_SCREEN = 1,
  NOT_ENTERED_FIRST = VOSK_LIST_PARTY_MAX,
};
} // namespace

static VoskParty *Party(VoskListWork *w) { return w->param->party; }

// Link mode is not listed because VoskList_Init has turned it into battle mode by the time this is
// asked; calling it before that conversion would give the wrong answer for a link battle.
BOOL VoskList_IsBattle(const VoskListWork *w) {
  const u32 mode = w->param->mode;
  return mode == VOSK_LIST_MODE_BATTLE || mode == VOSK_LIST_MODE_ENTRY || mode == VOSK_LIST_MODE_TRIAL;
}

BOOL VoskList_Init(VoskListWork *w) {
  VoskListParam *p = w->param;
  const HeapID heap = (HeapID)w->heapId;
  // Without a party the count is 0, and the loop below makes every plate an empty one.
  const u32 count = Party(w) ? VoskParty_GetVskCount(Party(w)) : 0;
  w->usingTouch = GCTX_HIDIsUsingTouch() ? 1 : 0;
  w->pickedItem = NO_ITEM;
  w->seq = w->subSeq = 0;
  w->cursor = 0;
  w->target = nullptr;
  w->menuDimmed = w->showFieldButtons = 0;
  w->entryCount = w->glowTimer = 0;
  w->glowPhase = 0;
  w->buttons[0] = w->buttons[1] = nullptr;
  w->flashFrames = 0;
  w->entriesConfirmed = 0;
  w->afterHpChange = nullptr;
  w->levelWindow = nullptr;
  w->leavingActor = nullptr;
  w->demoKind = 0;
  w->timeUpHandled = 0;
  p->timeUp = 0;
  w->secondCursor = w->shareSource = NO_SECOND;
  w->eggsSelectable = 1;
  w->playHealSound = 0;
  for (s32 &r : w->resources) r = -1;

  w->isMusicalMode = p->mode == VOSK_LIST_MODE_MUSICAL;
  w->isScriptMode = p->mode == VOSK_LIST_MODE_SCRIPT;
  w->wasTutorMode = w->wasLinkMode = 0;
  // Tutor and link modes run as choose and battle, so the rest of the list needs no cases for
  // them. The flags let VoskList_Exit hand the caller its own mode back.
  if (p->mode == VOSK_LIST_MODE_TUTOR) {
    p->mode = VOSK_LIST_MODE_CHOOSE;
    w->wasTutorMode = 1;
  } else if (p->mode == VOSK_LIST_MODE_LINK) {
    p->mode = VOSK_LIST_MODE_BATTLE;
    w->wasLinkMode = 1;
  }
  // A move the caller has already set is kept; the item's own move is looked up just when there is
  // none.
  if (p->mode == VOSK_LIST_MODE_TEACH && p->move == 0) p->move = (u16)QVL_ItemGetTMMoveID(p->item);

  VoskList_InitGraphics(w);
  VoskList_LoadResources(w);
  VoskList_InitText(w);
  for (u32 pos = 0; pos < VOSK_LIST_PARTY_MAX; pos++) {
    w->plates[pos] = pos < count ? VoskListPlate_Create(w, pos, VoskParty_GetVsk(Party(w), pos))
                                 : VoskListPlate_CreateEmpty(w, pos);
    // Creatures can come in already entered, so the count starts from the plates' own entry
    // numbers. VoskListPlate_CheckEntry and Enter rely on it.
    if (VoskListPlate_GetEntry(w->plates[pos]) < NOT_ENTERED_FIRST) w->entryCount++;
  }
  // Takes the font and the print queue from the work, so both must be ready by now.
  w->menuRes = AppTaskMenuRes_Create(0, 1, w->font, w->printQueue, heap);
  VoskList_CreateActors(w);
  if (VoskList_IsBattle(w)) VoskListBattle_Init(w);
  w->vblankTask = QJL_VBlankTCBAdd(VoskList_VBlank, w, VBLANK_PRIORITY);
  w->message = VoskListMessage_Create(w);
  w->menu = VoskListMenu_Create(w);
  VoskList_InitMode(w);
  QJL_BGSysQueueScrLoad(LAYER_BACK);
  QJL_BGSysQueueScrLoad(LAYER_PLATE);
  QJL_BGSysQueueScrLoad(LAYER_UPPER);
  QJL_NetSetIconScreen(ICON_SCREEN, heap);
  return TRUE;
}

BOOL VoskList_Exit(VoskListWork *w) {
  VoskListParam *p = w->param;
  // The task goes first: it is given the work on each vertical blank and must not run while the
  // parts below are being freed.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask), w->vblankTask = nullptr;
  // Read before the mode is written back further down, since link mode would no longer count as
  // battle and its buttons and battle layer would be left behind.
  const BOOL battle = VoskList_IsBattle(w);
  if (battle)
    for (VoskListButton *&b : w->buttons) VoskListMenu_FreeButton(w, b), b = nullptr;
  VoskListMenu_Free(w, w->menu);
  VoskListMessage_Free(w, w->message);
  w->menu = nullptr;
  w->message = nullptr;
  if (w->levelWindow) BmpWin_Free(w->levelWindow), w->levelWindow = nullptr;
  for (VoskListPlate *&plate : w->plates) VoskListPlate_Free(w, plate), plate = nullptr;
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes), w->menuRes = nullptr;
  VoskList_ExitText(w);
  if (battle) VoskListBattle_Exit(w);
  VoskList_FreeActors(w);
  VoskList_FreeResources(w);
  VoskList_ExitGraphics(w);
  // Musical and script modes are put back too, in case the mode was changed while the list ran, as
  // the item answers in vosk_list_act.cpp do.
  if (w->wasTutorMode) p->mode = VOSK_LIST_MODE_TUTOR;
  else if (w->isMusicalMode) p->mode = VOSK_LIST_MODE_MUSICAL;
  else if (w->isScriptMode) p->mode = VOSK_LIST_MODE_SCRIPT;
  else if (w->wasLinkMode) p->mode = VOSK_LIST_MODE_LINK;
  GCTX_HIDSetUsingTouch(w->usingTouch != 0);
  return TRUE;
}

// ---------------------------------------------------------------- process

int VoskListProc_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  VoskListWork *w = (VoskListWork *)work;
  // Heap and work are made on the first call alone; *seq then becomes 1, so a further call goes
  // straight to VoskList_Init with the work it is given.
  if (*seq == 0) {
    QJL_HeapCreateChild(PARENT_HEAP, VOSK_LIST_HEAP, VOSK_LIST_HEAP_SIZE);
    w = (VoskListWork *)QJL_ProcInitSubsystem(proc, sizeof(VoskListWork), VOSK_LIST_HEAP);
    // The allocation keeps what the heap held: nothing is left to chance.
    std::memset(w, 0, sizeof *w);
    w->heapId = VOSK_LIST_HEAP;
    w->param = (VoskListParam *)param;
    *seq = 1;
  }
  return VoskList_Init(w) ? 1 : 0;
}

int VoskListProc_Main(QJL_Proc *, int *, void *, void *work) { return VoskList_Main((VoskListWork *)work) ? 1 : 0; }

void VoskListProc_DeleteHeap(void) { QJL_HeapDelete(VOSK_LIST_HEAP); }

// The order matters: the list frees its parts while the work still exists, the work is released
// while its heap still exists, and the heap goes last.
int VoskListProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  VoskList_Exit((VoskListWork *)work);
  QJL_ProcReleaseSubsystem(proc);
  VoskListProc_DeleteHeap();
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VOSKLIST_PROC_FUNCTIONS = {VoskListProc_Init, VoskListProc_Main, VoskListProc_Exit};

} // namespace QZ_NS
