// The continue procedure: the hub choice goes into the options, the save
// is reloaded and the game system starts continued at the saved place; the
// choice and the start menu's flags read before the reload are written back
// after it, so they survive it. The new-game procedure: the intro and the
// name entry in a child manager until the name is accepted, the first save
// in the background meanwhile, then the game system at the new start.
#include "m1/game_start.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/game_system.h"
#include "m1/player_save.h"
#include "m1/save_control.h"
#include "m1/ovl.h"
#include "m1/services.h"
#include "m1/std.h"
#include "m1/vosk_voice.h"

namespace QZ_NS {

// Holds two procedures that both end by replacing themselves with the game system. The continue
// one works directly on blocks inside the save: it fetches their addresses in its init, stores the
// choice in its main and reloads in its exit. The new-game one keeps the player, the options and
// the name entry in heap objects of its own, which the intro and name entry share through
// pointers, and passes player and options to the save only in its exit. The GameStart functions at
// the end queue either one.
enum : u32 { WORK_HEAP = 1, LOCATION_BYTES = 28 };  // the saved location record

QZ_MACHDATA PROC_FUNCTIONS CONTINUE_PROC_FUNCTIONS = {Continue_Init, Continue_Main, Continue_Exit};
// The entry functions' parameters.
QZ_MACHDATA static u32 sHaloxOff = CONTINUE_HALOX_OFF, sHaloxOn = CONTINUE_HALOX_ON;

int Continue_Init(QJL_Proc *proc, int *, void *, void *) {
  ContinueWork *w = (ContinueWork *)QJL_ProcInitSubsystem(proc, sizeof(ContinueWork), WORK_HEAP);
  SaveControl *save = SaveControl_GetInstance();
  w->one = 1;
  w->options = (Config *)getTrainerDataBlkAddress(save);
  w->player = nullptr;
  w->gameInfo = getTrainerGameInfoAddress(save);
  return 1;
}

int Continue_Main(QJL_Proc *, int *, void *param, void *work) {
  ContinueWork *w = (ContinueWork *)work;
  // A missing parameter counts as mode 0. A mode that equals neither constant leaves the option
  // unchanged.
  const u32 mode = param ? *(const u32 *)param : 0;
  if (mode == CONTINUE_HALOX_OFF) Config_SetHaloxOn(w->options, 0);
  else if (mode == CONTINUE_HALOX_ON) Config_SetHaloxOn(w->options, 1);
  return 1;
}

int Continue_Exit(QJL_Proc *proc, int *, void *, void *work) {
  ContinueWork *w = (ContinueWork *)work;
  const u32 halox = Config_GetHaloxOn(w->options);
  const u32 flags = TrainerGameInfo_GetStartMenuFlags(w->gameInfo);
  SaveControl *save = SaveControl_GetInstance();
  // The options and game info pointers were fetched in Continue_Init and are used again below, so
  // this relies on the reload refilling those blocks in place.
  SaveControl_Reload(save);
  // Comes after the reload so that it works from the options as saved, not from those held before.
  Config_ApplyMsgLanguage(w->options);
  u8 location[LOCATION_BYTES];
  SaveControl_GetPlayerLocation(save, location);
  GCTX_ProcMgrReplaceProc(-1, &GAMESYSTEM_PROC_FUNCTIONS,
                          GameSystem_CreateProcData(GAMESYS_ENTRY_CONTINUE, 0, location, 0));
  Config_SetHaloxOn(w->options, halox);
  TrainerGameInfo_SetStartMenuFlags(w->gameInfo, flags);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

// ---------------------------------------------------------------- new game

enum : s32 {
  // The steps do not run in numeric order: 4 is followed by 6, then 5, which goes back to 2 or on
  // to 7.
  NG_QUEUE_INTRO = 0,
  NG_WAIT_INTRO = 1,
  NG_QUEUE_NAME = 2,
  NG_WAIT_NAME = 3,
  NG_SET_UP = 4,
  NG_ASKED_AGAIN = 5,
  NG_WAIT_SECOND_INTRO = 6,
  NG_DONE = 7,
};
enum : u32 { CHILD_RUNNING = 1, ROOM_VIEWS = 8 };

QZ_MACHDATA PROC_FUNCTIONS NEW_GAME_PROC_FUNCTIONS = {NewGame_Init, NewGame_Main, NewGame_Exit};
QZ_MACHDATA static u32 sNewGameParam = 0;

// The music the name entry and the intro preload: a count, then the
// sequences (overlay data of 194 and 204).
QZ_MACHDATA static u16 sNameEntryPreload[1 + NEW_GAME_PRELOAD_MAX];
QZ_ASSET(QZ_GAME_CODE, "game_start_sNameEntryPreload", sNameEntryPreload, "u16")
QZ_MACHDATA static u16 sIntroPreload[1 + NEW_GAME_PRELOAD_MAX];
QZ_ASSET(QZ_GAME_CODE, "game_start_sIntroPreload", sIntroPreload, "u16")

// Appends an overlay's list; a count past its rows or the room left is cut.
static void AppendPreload(s32 ovl, const u16 *list, u16 *seqs, u32 *count) {
  // The list is overlay data, so it is read only between the load and the unload, and its entries
  // are copied out to outlive it. The two calls share count: if the first list left room for two
  // sequences, the second adds two at most.
  QJL_OvlLoad(ovl);
  u32 n = list[0];
  if (n > NEW_GAME_PRELOAD_MAX) n = NEW_GAME_PRELOAD_MAX;
  for (u32 i = 0; i < n && *count < NEW_GAME_PRELOAD_MAX; i++) seqs[(*count)++] = list[1 + i];
  QJL_OvlUnload(ovl);
}

int NewGame_Init(QJL_Proc *proc, int *, void *, void *) {
  auto *w = (NewGameWork *)QJL_ProcInitSubsystem(proc, sizeof(NewGameWork), WORK_HEAP);
  SaveControl *save = SaveControl_GetInstance();
  // Created before the save is set up for a new game, so its test for an existing save sees the
  // state before that.
  w->intr = SaveControlIntr_Create(WORK_HEAP, save);
  SaveControl_InitNewGame(save);
  w->playerInfo = PlayerInfo_Create(WORK_HEAP);
  w->options = Config_Create(WORK_HEAP);
  w->nameEntry = setupNameEntry(WORK_HEAP, 0, 0, 0, PLAYER_NAME_MAX, nullptr, nullptr);
  w->child = CreateGameProcManager(WORK_HEAP);
  u16 seqs[NEW_GAME_PRELOAD_MAX];
  u32 count = 0;
  AppendPreload(NAME_ENTRY_OVERLAY, sNameEntryPreload, seqs, &count);
  AppendPreload(INTRO_OVERLAY, sIntroPreload, seqs, &count);
  w->preload = QJL_SndBGMStack_Preload(seqs, count);
  w->cry = VoskVoice_Load(NEW_GAME_INTRO_CRY, 0, 64, FALSE, 0, 0, FALSE, nullptr);
  // Kept in the work, not on the stack, because the child process uses it over many frames and
  // NewGame_Main reads askName from it afterwards.
  w->intro = {w->playerInfo, w->options, INTRO_MODE_FIRST, w->intr, w->cry, 0};
  return 1;
}

int NewGame_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (NewGameWork *)work;
  // Runs in every step, whichever child is active, so the background save goes on across the
  // changes between intro and name entry.
  SaveControlIntr_Update(w->intr);
  // This is also true when nothing is queued, so only the wait steps look at it, and they run a
  // frame after the queueing.
  const BOOL childDone = QJL_ProcMgrUpdate(w->child) != (int)CHILD_RUNNING;
  switch (*seq) {
    case NG_QUEUE_INTRO:
      QueueGameProc(w->child, INTRO_OVERLAY, &INTRO_PROC_FUNCTIONS, &w->intro);
      *seq = NG_WAIT_INTRO;
      break;
    case NG_WAIT_INTRO:
      if (childDone) *seq = NG_QUEUE_NAME;
      break;
    case NG_QUEUE_NAME:
      // Read at each queueing, not once in the init, so a gender stored in the player info since
      // then reaches the name entry.
      w->nameEntry->gender = (u16)getTrainerGender(w->playerInfo);
      w->nameEntry->intr = w->intr;
      QueueGameProc(w->child, NAME_ENTRY_OVERLAY, &NAME_ENTRY_PROC_FUNCTIONS, w->nameEntry);
      *seq = NG_WAIT_NAME;
      break;
    case NG_WAIT_NAME:
      if (childDone) *seq = NG_SET_UP;
      break;
    case NG_SET_UP:
      NewGame_SetUpPlayer(w->playerInfo, w->nameEntry->name, w->nameEntry->gender);
      w->intro.mode = INTRO_MODE_AFTER_NAME;
      // Cleared before the second intro, so an answer left from an earlier round cannot send the
      // steps back to the name entry once more.
      w->intro.askName = 0;
      QueueGameProc(w->child, INTRO_OVERLAY, &INTRO_PROC_FUNCTIONS, &w->intro);
      *seq = NG_WAIT_SECOND_INTRO;
      break;
    case NG_WAIT_SECOND_INTRO:
      if (childDone) *seq = NG_ASKED_AGAIN;
      break;
    case NG_ASKED_AGAIN:
      *seq = w->intro.askName ? NG_QUEUE_NAME : NG_DONE;
      break;
    default:
      return 1;
  }
  return 0;
}

// Runs again after every repeat of the name entry, replacing the ID and view drawn before. The
// view is the draw plus eight per gender: a draw of 5 gives 5 for gender 0 and 13 for gender 1, so
// the two groups stay apart while draws are below ROOM_VIEWS.
void NewGame_SetUpPlayer(PlayerInfo *info, const QJL_StrBuf *name, u32 gender) {
  copyTrainerNameFromStrbuf(info, name);
  setTrainerGender(info, gender);
  setIDAsUInt(info, QJL_RandomLCAlt(0xFFFFFFFF));
  PlayerInfo_SetUnionView(info, QJL_RandomMTRange(ROOM_VIEWS) + gender * ROOM_VIEWS);
}

int NewGame_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (NewGameWork *)work;
  SaveControl *save = SaveControl_GetInstance();
  QJL_SndBGMStack_Unload(w->preload);
  // This also removes the soft reset callback, which would otherwise be called with a pointer to
  // freed memory.
  SaveControlIntr_Free(w->intr);
  // Both calls read the heap objects, so they must come before the two frees below.
  PlayerInfo_Copy(w->playerInfo, SaveControl_GetPlayerInfo(save));
  initConfig(w->options, (Config *)getTrainerDataBlkAddress(save));
  QJL_HeapFree(w->playerInfo);
  QJL_HeapFree(w->options);
  FreeGameProcManager(w->child);
  if (SaveControl_GetGiftsLoaded(save)) {
    // The SaveOutside functions are used only while their overlay is loaded, so the object is
    // freed before the unload.
    QJL_OvlLoad(SAVE_OUTSIDE_OVERLAY);
    SaveOutside *outside = SaveOutside_Load(WORK_HEAP);
    if (SaveOutside_IsGiftsLoaded(outside)) SaveOutside_CopyGiftsToSave(outside, save);
    SaveOutside_Free(outside);
    QJL_OvlUnload(SAVE_OUTSIDE_OVERLAY);
  }
  static const u8 location[LOCATION_BYTES] = {};
  GameSysProcData *data = GameSystem_CreateProcData(GAMESYS_ENTRY_NEW_GAME, 0, location, 0);
  // The name entry is reached through the work, so it is freed before the release that ends the
  // work's life.
  NameEntryParam_Free(w->nameEntry);
  QJL_ProcReleaseSubsystem(proc);
  GCTX_ProcMgrReplaceProc(-1, &GAMESYSTEM_PROC_FUNCTIONS, data);
  return 1;
}

void GameStart_NewGame(void) { GCTX_ProcMgrReplaceProc(GAME_START_OVERLAY, &NEW_GAME_PROC_FUNCTIONS, &sNewGameParam); }

// The parameter is a static because Continue_Main reads the mode through the pointer when the
// procedure runs, by which time a local of this function could be gone.
void GameStart_ContinueHaloxOff(void) {
  GCTX_ProcMgrReplaceProc(GAME_START_OVERLAY, &CONTINUE_PROC_FUNCTIONS, &sHaloxOff);
}
void GameStart_ContinueHaloxOn(void) {
  GCTX_ProcMgrReplaceProc(GAME_START_OVERLAY, &CONTINUE_PROC_FUNCTIONS, &sHaloxOn);
}

} // namespace QZ_NS
