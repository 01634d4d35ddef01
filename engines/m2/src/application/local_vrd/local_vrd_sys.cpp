// The video-call device in the field without a partner: a scripted call or
// a call to a contact. The frame makes the shared pieces, runs the chosen
// mode each frame and frees everything at the end; the presenter that draws
// the callers' faces keeps BG layers 0, 3 and 2 hidden until a call asks
// for them.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/local_vrd.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/proc.h"
#include "m2/tcb.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

namespace {

enum : u32 {
  MSG_ARC = 2,
  CURSOR_PLTT = 3,
  CURSOR_CHARS = 27,
  CURSOR_CELLS = 21,
  CURSOR_ANIMS = 24,
  GRAPHIC_LAYOUT = 1,
};

// The layers the presenter hides and shows together.
const u32 kCharaLayers[3] = {0, 3, 2};

} // namespace

struct LocalVrdWork;
typedef void (*LocalVrdModeFunc)(LocalVrdWork *w);
typedef u32 (*LocalVrdModeMainFunc)(LocalVrdWork *w);

// Lives in the device's own heap and starts zeroed. Of scriptMode and callMode just one is filled,
// by the chosen initFunc. The param block belongs to whoever started the process and is not freed
// here, while the graphic, chara, message and bg pieces are released by ProcExit.
struct LocalVrdWork {
  u16 heapId;
  LocalVrdScriptMode *scriptMode;
  LocalVrdCallMode *callMode;
  LocalVrdParam *param;
  LocalVrdGraphic *graphic;
  LocalVrdChara *chara;
  LocalVrdMessage *message;
  LocalVrdBG *bg;
  LocalVrdModeFunc initFunc;
  LocalVrdModeMainFunc mainFunc;
  LocalVrdModeFunc exitFunc;
};

QZ_MACHDATA PROC_FUNCTIONS VOCARIND_PROC_FUNCTIONS = {LocalVrd_ProcInit, LocalVrd_ProcMain, LocalVrd_ProcExit};

// ---------------------------------------------------------------- the modes

static void LocalVrdSys_InitScriptMode(LocalVrdWork *w) {
  // The script mode borrows the presenter, so chara must exist before initFunc runs.
  w->scriptMode = LocalVrdScriptMode_Create(w->heapId, w->param->gameSystem, w->param->gameData, w->param->scriptId,
                                            w->chara);
}
static u32 LocalVrdSys_MainScriptMode(LocalVrdWork *w) { return LocalVrdScriptMode_Main(w->scriptMode); }
static void LocalVrdSys_ExitScriptMode(LocalVrdWork *w) { LocalVrdScriptMode_Free(w->scriptMode); }

// The plain and the secret call differ in this flag alone and share their main and exit functions.
// The graphic, message and chara pieces must have been made before, since the setup hands them on.
static void InitCallMode(LocalVrdWork *w, u32 secret) {
  LocalVrdCallSetup setup;
  std::memset(&setup, 0, sizeof setup);
  setup.gameSystem = w->param->gameSystem;
  setup.gameData = w->param->gameData;
  setup.chara = w->chara;
  setup.message = w->message;
  setup.actorUnit = LocalVrdGraphic_GetClActUnit(w->graphic);
  setup.secret = secret;
  w->callMode = LocalVrdCallMode_Create(&setup, w->heapId);
}
static void LocalVrdSys_InitCallMode(LocalVrdWork *w) { InitCallMode(w, 0); }
static void LocalVrdSys_InitCallSecretMode(LocalVrdWork *w) { InitCallMode(w, 1); }
static u32 LocalVrdSys_MainCallMode(LocalVrdWork *w) { return LocalVrdCallMode_Main(w->callMode); }
static void LocalVrdSys_ExitCallMode(LocalVrdWork *w) { LocalVrdCallMode_Free(w->callMode); }

// A mode number past the three runs as a call, the device's plain use.
static void LocalVrdSys_SetMode(LocalVrdWork *w, u32 mode) {
  // The three pointers are set as a group, so that the exit function frees the same mode object
  // that the init function made. Nothing is created yet; this needs just the mode number.
  switch (mode) {
  case LOCAL_VRD_MODE_SCRIPT:
    w->initFunc = LocalVrdSys_InitScriptMode;
    w->mainFunc = LocalVrdSys_MainScriptMode;
    w->exitFunc = LocalVrdSys_ExitScriptMode;
    break;
  case LOCAL_VRD_MODE_SECRET:
    w->initFunc = LocalVrdSys_InitCallSecretMode;
    w->mainFunc = LocalVrdSys_MainCallMode;
    w->exitFunc = LocalVrdSys_ExitCallMode;
    break;
  default:
    w->initFunc = LocalVrdSys_InitCallMode;
    w->mainFunc = LocalVrdSys_MainCallMode;
    w->exitFunc = LocalVrdSys_ExitCallMode;
    break;
  }
}

// ---------------------------------------------------------------- the process

int LocalVrd_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  // The heap comes first because the work block and the pieces made below are allocated from it.
  QJL_HeapCreateChild(1, LOCAL_VRD_HEAP, LOCAL_VRD_HEAP_SIZE);
  auto *w = (LocalVrdWork *)QJL_ProcInitSubsystem(proc, sizeof(LocalVrdWork), LOCAL_VRD_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heapId = LOCAL_VRD_HEAP;
  w->param = (LocalVrdParam *)param;
  LocalVrdSys_SetMode(w, w->param->mode);
  // Made before the presenter and the mode, which both need its sprite unit.
  w->graphic = LocalVrdGraphic_Create(GRAPHIC_LAYOUT, w->heapId);
  w->message = LocalVrdMessage_Create(w->heapId);
  LocalVrdMessage_SetPlayerName(w->message, w->param->gameData);
  LocalVrdCharaSetup setup;
  std::memset(&setup, 0, sizeof setup);
  setup.actorUnit = LocalVrdGraphic_GetClActUnit(w->graphic);
  setup.playerInfo = GetGameDataPlayerInfo(w->param->gameData);
  setup.misc = getHollow_RivalData(GameData_GetSaveControl(w->param->gameData));
  setup.message = w->message;
  // Worked out once at the start, so the faces keep this time of day even if the hour changes
  // while the device is open.
  setup.timeOfDay = LocalVrdUtil_GetTime(w->param->gameData);
  w->chara = LocalVrdChara_Create(&setup, w->heapId);
  w->bg = LocalVrdBG_Create(w->param->gameData, w->heapId, w->param->bgSelect);
  // Runs last, when the graphic, message and chara pieces that the mode borrows are in place.
  w->initFunc(w);
  QJL_NetSetIconScreen(0, w->heapId);
  return 1;
}

int LocalVrd_ProcMain(QJL_Proc *, int *, void *, void *work) {
  auto *w = (LocalVrdWork *)work;
  // The mode goes first, so that what it asks of the message and the presenter can be handled by
  // their updates in the same frame. Its result is held back until the end, which gives the last
  // frame its updates too.
  const u32 done = w->mainFunc(w);
  LocalVrdMessage_Update(w->message);
  LocalVrdChara_Update(w->chara);
  LocalVrdGraphic_Update(w->graphic);
  // A mode result other than 1 keeps the process running.
  return done == 1 ? 1 : 0;
}

int LocalVrd_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (LocalVrdWork *)work;
  // The mode borrows the pieces below, so it goes first. The rest follows in reverse order of
  // creation, which keeps the sprite unit alive until the presenter has deleted its cursor.
  w->exitFunc(w);
  LocalVrdBG_Free(w->bg);
  LocalVrdChara_Free(w->chara);
  LocalVrdMessage_Free(w->message);
  LocalVrdGraphic_Free(w->graphic);
  // The work block lies in the heap deleted next, so it is released before that and w must not be
  // used afterwards.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(LOCAL_VRD_HEAP);
  return 1;
}

// ---------------------------------------------------------------- the character presenter

static void SetCharaLayers(BOOL on) {
  for (u32 layer : kCharaLayers) QJL_BGSysSetBGEnabled(layer, on);
}

// A request made during the frame takes effect at the next V-blank.
static void LocalVrdChara_VBlank(QJL_TCB *, void *work) {
  auto *c = (LocalVrdChara *)work;
  if (!c->bgRequest) return;
  // Cleared so that a request switches the layers once. Several requests before the same V-blank
  // merge into one, and the latest bgShown counts.
  c->bgRequest = 0;
  SetCharaLayers(c->bgShown ? TRUE : FALSE);
}

// Without the graphics' sprite unit there is nothing to put the cursor in.
static void LocalVrdChara_CreateCursor(LocalVrdChara *c) {
  // Set before the first early return: -1 means not loaded, and FreeCursor relies on it to skip
  // what was never loaded. Slot 0 is a valid one.
  c->cursorPltt = c->cursorChars = c->cursorCells = -1;
  if (!c->setup.actorUnit) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(LOCAL_VRD_CURSOR_ARC, c->heapId);
  if (!arc) return;
  c->cursorPltt = ClActSys_LoadPltt(arc, CURSOR_PLTT, CLACT_VRAM_MAIN, 0, c->heapId);
  c->cursorChars = ClActSys_LoadChars(arc, CURSOR_CHARS, FALSE, CLACT_VRAM_MAIN, c->heapId);
  c->cursorCells = ClActSys_LoadCellAnims(arc, CURSOR_CELLS, CURSOR_ANIMS, c->heapId);
  QJL_ArcToolFree(arc);
  // If one part fails, those that did load stay recorded in their fields and are released later by
  // FreeCursor.
  if (c->cursorPltt < 0 || c->cursorChars < 0 || c->cursorCells < 0) return;
  ClActorSetup setup = {0, 0, 0, 10, 1};
  c->cursor = ClActor_Create(c->setup.actorUnit, (u16)c->cursorChars, (u16)c->cursorPltt, (u16)c->cursorCells, &setup,
                             CLACT_VRAM_MAIN, c->heapId);
  if (!c->cursor) return;
  ClActor_SetVisible(c->cursor, FALSE);
  ClActor_SetAutoAnim(c->cursor, TRUE);
}

// The actor goes before the palette, characters and cells it is drawn from. The fields are then
// reset, so a second call finds nothing to free.
static void LocalVrdChara_FreeCursor(LocalVrdChara *c) {
  if (c->cursor) ClActor_Delete(c->cursor);
  c->cursor = nullptr;
  if (c->cursorPltt >= 0) ClActSys_FreePltt((u32)c->cursorPltt);
  if (c->cursorChars >= 0) ClActSys_FreeChars((u32)c->cursorChars);
  if (c->cursorCells >= 0) ClActSys_FreeCellAnims((u32)c->cursorCells);
  c->cursorPltt = c->cursorChars = c->cursorCells = -1;
}

LocalVrdChara *LocalVrdChara_Create(const LocalVrdCharaSetup *setup, HeapID heap) {
  auto *c = (LocalVrdChara *)QJL_HeapAlloc(heap, sizeof(LocalVrdChara), TRUE);
  // The setup is copied, so the caller's may be a local variable, as in ProcInit. The objects it
  // points to are still borrowed and have to outlive the presenter.
  c->setup = *setup;
  c->state[0] = 1;
  c->state[1] = 0;
  c->state[2] = 0;
  c->heapId = (u16)heap;
  c->arc = QJL_ArcSysCreateFileHandle(LOCAL_VRD_FACE_ARC, heap);
  c->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, LOCAL_VRD_MSG_FILE, heap);
  LocalVrdChara_CreateCursor(c);
  // The layers are switched off directly here, before the V-blank task exists to do it on request.
  SetCharaLayers(FALSE);
  c->vblankTask = QJL_VBlankTCBAdd(LocalVrdChara_VBlank, c, 0);
  return c;
}

// A face count past the slots frees only the slots there are.
void LocalVrdChara_Free(LocalVrdChara *c) {
  if (!c) return;
  // The task holds a pointer to the presenter, so it is removed before anything is freed;
  // otherwise the next V-blank could read released memory.
  if (c->vblankTask) QJL_TCBRemove(c->vblankTask);
  LocalVrdChara_FreeCursor(c);
  if (c->msgData) QJL_MsgDataFree(c->msgData);
  if (c->arc) QJL_ArcToolFree(c->arc);
  const s32 count = c->faceCount < (s32)LOCAL_VRD_FACES ? c->faceCount : (s32)LOCAL_VRD_FACES;
  for (s32 i = 0; i < count; i++)
    if (c->faces[i]) LocalVrdFace_Free(c, c->faces[i]);
  QJL_HeapFree(c);
}

} // namespace QZ_NS
