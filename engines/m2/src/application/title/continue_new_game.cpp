// From the start menu into the game system: the continue readies the loaded
// save for play, the new game resets it, runs the introduction and the two
// name entries as children while its first save goes on in the background,
// and builds the new player. Both end by replacing themselves with the game
// system, which enters the field.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/new_game.h"

#include "m2/config.h"
#include "m2/field_name_entry.h"
#include "m2/game_start.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/player_save.h"
#include "m2/proc.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/start_menu.h"
#include "m2/strbuf.h"
#include "m2/title.h"
#include "m2/trainer_card.h"
#include "m2/vosk_voice.h"

namespace QZ_NS {

// The sounds the name entry and the introduction play, preloaded together.
QZ_MACHDATA static u32 sNameEntrySounds[NEW_GAME_SOUNDS_MAX] = {};
QZ_ASSET(QZ_GAME_CODE, "NAME_ENTRY_SOUNDS", sNameEntrySounds, "u32")
QZ_MACHDATA static u32 sNameEntrySoundCount[1] = {};
// AddSounds goes by this count and looks for no end marker in the table, so the two must agree.
QZ_ASSET(QZ_GAME_CODE, "NAME_ENTRY_SOUND_COUNT", sNameEntrySoundCount, "u32")
QZ_MACHDATA static u32 sIntroSounds[NEW_GAME_SOUNDS_MAX] = {};
QZ_ASSET(QZ_GAME_CODE, "INTRO_SOUNDS", sIntroSounds, "u32")
QZ_MACHDATA static u32 sIntroSoundCount[1] = {};
QZ_ASSET(QZ_GAME_CODE, "INTRO_SOUND_COUNT", sIntroSoundCount, "u32")

enum : u32 {
  OUTSIDE_OVERLAY = 331,
  MESSAGE_ARC = 2,
  SAVE_ERROR_UNLOADABLE = 0x2,
  // These three travel as the process's param itself, cast to a pointer, and are not addresses.
  CONTINUE_ASK_DEBUG = 0,
  CONTINUE_HUB_OFF = 1,
  CONTINUE_HUB_ON = 2,
  CRY_PAN_CENTRE = 64,
};

// The new game's steps.
enum : int {
  // The numbers are not the running order: the player's steps go 4, 6, 5 and the rival's 9, 11,
  // 10, since each waits for the introduction before reading its answer. NewGame_Init does not
  // touch the sequence number, so the run relies on it starting at 0.
  NG_QUEUE_INTRO = 0,
  NG_WAIT_INTRO = 1,
  NG_QUEUE_PLAYER_NAME = 2,
  NG_WAIT_PLAYER_NAME = 3,
  NG_PLAYER_SET = 4,
  NG_PLAYER_ASKED = 5,
  NG_WAIT_PLAYER_ASK = 6,
  NG_QUEUE_RIVAL_NAME = 7,
  NG_WAIT_RIVAL_NAME = 8,
  NG_RIVAL_SET = 9,
  NG_RIVAL_ASKED = 10,
  NG_WAIT_RIVAL_ASK = 11,
  NG_END = 12,
};

// ---------------------------------------------------------------- continue

QZ_MACHDATA PROC_FUNCTIONS CONTINUE_PROC_FUNCTIONS = {Continue_Init, Continue_Main, Continue_Exit};

int Continue_Init(QJL_Proc *proc, int *, void *, void *) {
  auto *w = (ContinueWork *)QJL_ProcInitSubsystem(proc, sizeof(ContinueWork), NEW_GAME_HEAP);
  std::memset(w, 0, sizeof *w);
  SaveControl *save = SaveControlWork;
  w->debugMode = 1;
  // Both pointers lead into the save itself, so what Main sets through them is overwritten by the
  // reload in Continue_Exit unless carried across it.
  w->config = getTrainerDataBlkAddress(save);  // the options lead the block
  w->playerInfo = nullptr;
  w->gameInfo = getTrainerGameInfoAddress(save);
  return 1;
}

int Continue_Main(QJL_Proc *, int *, void *param, void *work) {
  auto *w = (ContinueWork *)work;
  // The pointer's own value is the choice and is never dereferenced. A null param therefore reads
  // as 0 and takes the debug branch.
  switch ((uintptr_t)param) {
  case CONTINUE_ASK_DEBUG: GCTX_ProcMgrQueueProc(-1, &DEBUG_GAME_START_PROC_FUNCTIONS, w); break;
  case CONTINUE_HUB_OFF: Config_SetHaloxOn(w->config, 0); break;
  case CONTINUE_HUB_ON: Config_SetHaloxOn(w->config, 1); break;
  default: break;
  }
  return 1;
}

// The saved place as the player block keeps it.
struct ContinueLocation {
  u16 zone;
  u8 unused[2];
  VEC_Vec pos;
  u8 rail[8];
  u16 dir;
  u8 rest[2];
};
// SaveControl_GetPlayerLocation fills this struct through a bare pointer, so a size that differs
// from the saved record would misplace fields or overrun the local.
static_assert(sizeof(ContinueLocation) == PLAYER_LOCATION_SIZE, "the saved location");

int Continue_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (ContinueWork *)work;
  SaveControl *save = SaveControlWork;
  // The start menu's choices outlive the reload; nothing else it changed does.
  const u32 hub = Config_GetHaloxOn(w->config);
  // These have to be read before SaveControl_Reload. For example, with CONTINUE_HUB_ON Main sets
  // 1, hub keeps 1, the reload may bring back a saved 0, and the setter below writes 1 again.
  const u32 itemFlags = TrainerGameInfo_GetStartMenuFlags(w->gameInfo);
  const u32 keyNotice = TrainerGameInfo_GetKeyNotice(w->gameInfo);
  SaveControl_Reload(save);
  Config_ApplyMsgLanguage(getTrainerDataBlkAddress(save));
  ContinueLocation at{};
  // Taken after the reload, so the zone, position and direction come from the same saved state the
  // game will run on.
  SaveControl_GetPlayerLocation(save, &at);
  GCTX_ProcMgrReplaceProc(-1, &GAMESYSTEM_PROC_FUNCTIONS,
                          GameSystem_CreateProcData(START_MODE_CONTINUE, at.zone, &at.pos, at.dir));
  // The blocks are fetched anew from the save instead of through the pointers kept in the work
  // since before the reload.
  TrainerGameInfo *info = getTrainerGameInfoAddress(save);
  Config_SetHaloxOn(getTrainerDataBlkAddress(save), hub);
  TrainerGameInfo_SetStartMenuFlags(info, itemFlags);
  TrainerGameInfo_SetKeyNotice(info, keyNotice);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

// ---------------------------------------------------------------- the starters

void GameStart_NewGame(void) { GCTX_ProcMgrReplaceProc(NEW_GAME_OVERLAY, &NEW_GAME_PROC_FUNCTIONS, nullptr); }
void GameStart_ContinueHaloxOff(void) {
  GCTX_ProcMgrReplaceProc(NEW_GAME_OVERLAY, &CONTINUE_PROC_FUNCTIONS, (void *)(uintptr_t)CONTINUE_HUB_OFF);
}
void GameStart_ContinueHaloxOn(void) {
  GCTX_ProcMgrReplaceProc(NEW_GAME_OVERLAY, &CONTINUE_PROC_FUNCTIONS, (void *)(uintptr_t)CONTINUE_HUB_ON);
}

// ---------------------------------------------------------------- new game

QZ_MACHDATA PROC_FUNCTIONS NEW_GAME_PROC_FUNCTIONS = {NewGame_Init, NewGame_Main, NewGame_Exit};

// An unusable save on the card may sit beside keys of another game that no
// longer match it: they go.
static void NewGame_EraseOutsideKeys(SaveControl *save) {
  // The errors are a set of bits: 0x3 passes this test, 0x1 does not.
  if ((SaveControl_GetErrors(save) & SAVE_ERROR_UNLOADABLE) == 0) return;
  // The overlay stays loaded for as long as the SaveOutside object is in use, and is unloaded on
  // the null path too.
  QJL_OvlLoad(OUTSIDE_OVERLAY);
  if (SaveOutside *outside = SaveOutside_Load(NEW_GAME_HEAP)) {
    if (SaveOutside_IsKeysLoaded(outside)) SaveOutside_EraseKeys(NEW_GAME_HEAP);
    SaveOutside_Free(outside);
  }
  QJL_OvlUnload(OUTSIDE_OVERLAY);
}

// Gifts and keys of other games come only into a game that had no save.
static void NewGame_ImportOutsideData(SaveControl *save) {
  // NewGame_Exit calls this, long after NewGame_Init reset the save, so the reset cannot wipe what
  // is copied in here.
  if (SaveControl_GetStatus(save) != 1 || SaveControl_IsDataAlreadyPresent(save)) return;
  QJL_OvlLoad(OUTSIDE_OVERLAY);
  if (SaveOutside *outside = SaveOutside_Load(NEW_GAME_HEAP)) {
    if (SaveOutside_IsGiftsLoaded(outside)) SaveOutside_CopyGiftsToSave(outside, save);
    if (SaveOutside_IsKeysLoaded(outside)) SaveOutside_CopyKeysToSave(outside, save);
    SaveOutside_Free(outside);
  }
  QJL_OvlUnload(OUTSIDE_OVERLAY);
}

// Appends a ROM sound list to the preload list, within its room.
static u32 AddSounds(u16 *list, u32 used, const u32 *ids, u32 count, const char *what) {
  // Comparing with the room left avoids a wrapping sum: with used 10 and count 0xFFFFFFFF, used +
  // count would be 9 and pass. The subtraction cannot go below zero, because used starts at 0 and
  // grows by no more than the room.
  if (count > NEW_GAME_SOUNDS_MAX - used) {
    std::fprintf(stderr, "qzport: the %s's sound list has %u ids, past the %u left; the rest are not preloaded\n",
                 what, (unsigned)count, (unsigned)(NEW_GAME_SOUNDS_MAX - used));
    count = NEW_GAME_SOUNDS_MAX - used;
  }
  // Ids are stored in 16 bits, so a larger value would lose its upper half.
  for (u32 i = 0; i < count; i++) list[used + i] = (u16)ids[i];
  return used + count;
}

// Gathers both lists in one local array, reading each while its overlay is loaded. The name entry
// goes first, so if room runs short it is the introduction's last sounds that are dropped.
// NewGame_Exit unloads the result.
static QJL_SndPreload *NewGame_PreloadSounds(void) {
  u16 list[NEW_GAME_SOUNDS_MAX] = {};
  u32 used = 0;
  QJL_OvlLoad(NAME_ENTRY_APP_OVERLAY);
  used = AddSounds(list, used, sNameEntrySounds, sNameEntrySoundCount[0], "name entry");
  QJL_OvlUnload(NAME_ENTRY_APP_OVERLAY);
  QJL_OvlLoad(INTRO_OVERLAY);
  used = AddSounds(list, used, sIntroSounds, sIntroSoundCount[0], "introduction");
  QJL_OvlUnload(INTRO_OVERLAY);
  return QJL_SndBGMStack_Preload(list, used);
}

int NewGame_Init(QJL_Proc *proc, int *, void *, void *) {
  auto *w = (NewGameWork *)QJL_ProcInitSubsystem(proc, sizeof(NewGameWork), NEW_GAME_HEAP);
  std::memset(w, 0, sizeof *w);
  w->save = SaveControlWork;
  w->saveIntr = SaveControlIntr_Create(NEW_GAME_HEAP, w->save);
  // Comes before the reset so that it judges the errors of the save that was loaded, not the state
  // of the fresh game.
  NewGame_EraseOutsideKeys(w->save);
  SaveControl_InitNewGame(w->save);
  // The player and options are built in separate copies, which the children edit; NewGame_Exit
  // moves them into the save at the end.
  w->ownPlayerInfo = PlayerInfo_Create(NEW_GAME_HEAP);
  w->ownConfig = Config_Create(NEW_GAME_HEAP);
  std::memset(w->rivalName, 0, sizeof w->rivalName);
  w->debugMode = 0;
  w->config = w->ownConfig;
  w->playerInfo = w->ownPlayerInfo;
  // One parameter block serves both name entries: Main changes its mode and name between them, and
  // Exit frees it.
  w->nameParam = setupNameEntry(NEW_GAME_HEAP, NAME_ENTRY_MODE_PLAYER, 0, 0, NEW_GAME_PLAYER_CHARS, nullptr, nullptr);
  w->procMgr = QJL_ProcMgrCreate(NEW_GAME_HEAP);
  w->sounds = NewGame_PreloadSounds();
  w->cryHandle = (s32)VoskVoice_Load(NEW_GAME_CRY_SPECIES, 0, CRY_PAN_CENTRE, FALSE, 0, 0, FALSE, nullptr);
  // The parameters sit inside the work, so they outlast every introduction child. All three runs
  // share them, with introMode telling the child which part to play.
  IntroParam *intro = &w->introParam;
  intro->playerInfo = w->ownPlayerInfo;
  intro->config = w->ownConfig;
  intro->introMode = INTRO_MODE_FIRST;
  intro->saveIntr = w->saveIntr;
  intro->cryHandle = (u32)w->cryHandle;
  // The introduction gets the work's own buffer, so the name NG_RIVAL_SET writes there later is
  // seen by the next run without being passed again.
  intro->rivalName = w->rivalName;
  return 1;
}

void NewGame_SetUpPlayer(PlayerInfo *info, const QJL_StrBuf *name, u8 gender) {
  copyTrainerNameFromStrbuf(info, name);
  setTrainerGender(info, gender);
  // This runs again each time the player turns the name down, so the ID and the look below are
  // drawn afresh too.
  setIDAsUInt(info, QJL_RandomLCAlt(0xFFFFFFFFu));
  // Scales a 32-bit random number to 0 to 7 by keeping the top of the product: 0x80000000 * 8 is
  // 0x400000000, and shifted right by 32 gives 4.
  const u32 look = (u32)(((u64)QJL_RandomMT() * 8) >> 32);
  // Each gender has its own run of eight looks: gender 0 gives 0 to 7, gender 1 gives 8 to 15, so
  // look 4 becomes 12.
  PlayerInfo_SetUnionView(info, (u8)(look + 8 * gender));
}

static void QueueIntro(NewGameWork *w) { QJL_ProcMgrQueueProc(w->procMgr, INTRO_OVERLAY, &INTRO_PROC_FUNCTIONS, &w->introParam); }
static void QueueNameEntry(NewGameWork *w) {
  QJL_ProcMgrQueueProc(w->procMgr, NAME_ENTRY_APP_OVERLAY, &NAME_ENTRY_PROC_FUNCTIONS, w->nameParam);
}

int NewGame_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (NewGameWork *)work;
  // Stands outside the switch so the background save moves on in every step, including while a
  // child is running.
  SaveControlIntr_Update(w->saveIntr);
  // Taken before the switch, so it knows nothing of a child queued later in the same call. That is
  // why queuing and waiting are separate steps: tested together, the new child would already look
  // finished.
  const bool childRuns = QJL_ProcMgrUpdate(w->procMgr) != 0;
  switch (*seq) {
  case NG_QUEUE_INTRO:
    QueueIntro(w);
    *seq = NG_WAIT_INTRO;
    break;
  case NG_WAIT_INTRO:
    if (!childRuns) *seq = NG_QUEUE_PLAYER_NAME;
    break;
  case NG_QUEUE_PLAYER_NAME:
    // Read now and not in Init, because the introduction works on this same player block and has
    // finished its first part by this step.
    w->nameParam->number = getTrainerGender(w->ownPlayerInfo);
    w->nameParam->saveIntr = w->saveIntr;
    QueueNameEntry(w);
    *seq = NG_WAIT_PLAYER_NAME;
    break;
  case NG_WAIT_PLAYER_NAME:
    if (!childRuns) *seq = NG_PLAYER_SET;
    break;
  case NG_PLAYER_SET:
    // The name must be copied into the player block here, since the rival's step reuses the same
    // string buffer.
    NewGame_SetUpPlayer(w->ownPlayerInfo, w->nameParam->name, getTrainerGender(w->ownPlayerInfo));
    w->introParam.introMode = INTRO_MODE_AFTER_PLAYER;
    QueueIntro(w);
    *seq = NG_WAIT_PLAYER_ASK;
    break;
  case NG_WAIT_PLAYER_ASK:
    if (!childRuns) *seq = NG_PLAYER_ASKED;
    break;
  // Any result other than acceptance goes back to the name entry, as often as needed.
  case NG_PLAYER_ASKED:
    *seq = w->introParam.introResult == INTRO_RESULT_PLAYER_ACCEPTED ? NG_QUEUE_RIVAL_NAME : NG_QUEUE_PLAYER_NAME;
    break;
  case NG_QUEUE_RIVAL_NAME: {
    QJL_MsgData *msg = QJL_MsgSysLoadData(0, MESSAGE_ARC, NEW_GAME_NAME_FILE, NEW_GAME_HEAP);
    QJL_StrBuf *name = QJL_MsgDataLoadStrbufNew(msg, NEW_GAME_RIVAL_DEFAULT_NAME);
    // Overwrites the player's name, or a rival name just refused, with the default, so each rival
    // entry starts from it. The text is copied, so the loaded string can be freed at once.
    QJL_StrBufCopy(w->nameParam->name, name);
    QJL_StrBufFree(name);
    QJL_MsgDataFree(msg);
    // Never set back, as no step from here on returns to the player's name.
    w->nameParam->mode = NAME_ENTRY_MODE_RIVAL;
    QueueNameEntry(w);
    *seq = NG_WAIT_RIVAL_NAME;
    break;
  }
  case NG_WAIT_RIVAL_NAME:
    if (!childRuns) *seq = NG_RIVAL_SET;
    break;
  case NG_RIVAL_SET:
    QJL_StrBufStoreString(w->nameParam->name, w->rivalName, NEW_GAME_RIVAL_CHARS);
    w->introParam.introMode = INTRO_MODE_AFTER_RIVAL;
    QueueIntro(w);
    *seq = NG_WAIT_RIVAL_ASK;
    break;
  case NG_WAIT_RIVAL_ASK:
    if (!childRuns) *seq = NG_RIVAL_ASKED;
    break;
  case NG_RIVAL_ASKED:
    *seq = w->introParam.introResult == INTRO_RESULT_RIVAL_ACCEPTED ? NG_END : NG_QUEUE_RIVAL_NAME;
    break;
  // NG_END has no case of its own and ends the process here.
  default: return 1;
  }
  return 0;
}

int NewGame_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (NewGameWork *)work;
  SaveControl *save = w->save;
  QJL_SndBGMStack_Unload(w->sounds);
  // The background save is closed before the finished player, options and rival name are written
  // into the save below.
  SaveControlIntr_Free(w->saveIntr);
  // This call and the next take the working copy first and the save's block second; swapping them
  // would lose the new player. Both must come before the copies are freed.
  PlayerInfo_Copy(w->ownPlayerInfo, SaveControl_GetPlayerInfo(save));
  initConfig(w->ownConfig, getTrainerDataBlkAddress(save));
  copyRivalNameIntoHollowBlock((MiscBlock *)getHollow_RivalData(save), w->rivalName);
  QJL_HeapFree(w->ownPlayerInfo);
  QJL_HeapFree(w->ownConfig);
  QJL_ProcMgrFree(w->procMgr);
  NewGame_ImportOutsideData(save);
  const VEC_Vec origin = {0, 0, 0};
  // The opening starts with zone 0 and a zero position, where the continue passes the saved place.
  GameSysProcData *start = GameSystem_CreateProcData(START_MODE_OPENING, 0, &origin, 0);
  NameEntryParam_Free(w->nameParam);
  QJL_ProcReleaseSubsystem(proc);
  // Uses just the local start pointer, because the work and all its fields are gone after the
  // release above.
  GCTX_ProcMgrReplaceProc(-1, &GAMESYSTEM_PROC_FUNCTIONS, start);
  return 1;
}

} // namespace QZ_NS
