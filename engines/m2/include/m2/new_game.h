// The two short processes between the start menu and the game system: the
// continue, which readies the loaded save, and the new game, which resets
// it, runs the introduction and the name entries and writes the first save
// in the background.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"
#include "m2/save_control.h"

namespace QZ_NS {

struct PlayerInfo;
struct NameEntryParam;
struct QJL_ProcMgr;
struct QJL_SndPreload;
struct QJL_StrBuf;
struct TrainerGameInfo;

enum : u32 {
  NEW_GAME_OVERLAY = 162,
  INTRO_OVERLAY = 294,
  NEW_GAME_HEAP = 1,
  NEW_GAME_SOUNDS_MAX = 30,
  NEW_GAME_RIVAL_CHARS = 8,
  NEW_GAME_PLAYER_CHARS = 7,
  NEW_GAME_CRY_SPECIES = 573,
  NEW_GAME_NAME_FILE = 54,
  NEW_GAME_RIVAL_DEFAULT_NAME = 25,
  NAME_ENTRY_MODE_PLAYER = 0,
  NAME_ENTRY_MODE_RIVAL = 3,
  // The introduction's parts, and the answers it gives after them.
  INTRO_MODE_FIRST = 1,
  INTRO_MODE_AFTER_PLAYER = 7,
  INTRO_MODE_AFTER_RIVAL = 10,
  INTRO_RESULT_PLAYER_ACCEPTED = 2,
  INTRO_RESULT_RIVAL_ACCEPTED = 0,
};

// The interruptible save's states.
enum : u8 { SAVE_INTR_IDLE = 0, SAVE_INTR_SAVING = 1, SAVE_INTR_PAUSED = 2, SAVE_INTR_DONE = 3 };

// The first save of a new game, run a step a frame behind the introduction.
struct SaveControlIntr {
  SaveControl *save;
  u8 saveState;
  u8 stateBeforePause;
  u8 pauseRequest;
  u8 disabled;
  u32 giftsLoaded, giftsBroken, keysLoaded, keysBroken;
};

SaveControlIntr *SaveControlIntr_Create(HeapID heap, SaveControl *save);
void SaveControlIntr_Free(SaveControlIntr *intr);
void SaveControlIntr_Start(SaveControlIntr *intr);
u32 SaveControlIntr_Update(SaveControlIntr *intr);
void SaveControlIntr_Pause(SaveControlIntr *intr);
void SaveControlIntr_Resume(SaveControlIntr *intr);
BOOL SaveControlIntr_IsPausedOrDone(const SaveControlIntr *intr);
BOOL SaveControlIntr_IsDone(const SaveControlIntr *intr);
void SaveControlIntr_Nop(SaveControlIntr *intr);
void SaveControlIntr_OnSoftReset(void *intr);

// What the introduction reads and answers.
struct IntroParam {
  PlayerInfo *playerInfo;
  void *config;
  u32 introMode;
  SaveControlIntr *saveIntr;
  u32 cryHandle;
  u16 *rivalName;
  u32 introResult;
};

// The first three fields of both works are what the debug start menu reads.
struct ContinueWork {
  u32 debugMode;
  void *config;
  PlayerInfo *playerInfo;
  TrainerGameInfo *gameInfo;
};

struct NewGameWork {
  u32 debugMode;
  void *config;
  PlayerInfo *playerInfo;
  IntroParam introParam;
  NameEntryParam *nameParam;
  SaveControlIntr *saveIntr;
  QJL_ProcMgr *procMgr;
  QJL_SndPreload *sounds;
  s32 cryHandle;
  PlayerInfo *ownPlayerInfo;
  void *ownConfig;
  SaveControl *save;
  u16 rivalName[NEW_GAME_RIVAL_CHARS];
};

extern PROC_FUNCTIONS NEW_GAME_PROC_FUNCTIONS;

int Continue_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int Continue_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int Continue_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
int NewGame_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int NewGame_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int NewGame_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void NewGame_SetUpPlayer(PlayerInfo *info, const QJL_StrBuf *name, u8 gender);

// ---- services of other parts the two processes start
extern PROC_FUNCTIONS DEBUG_GAME_START_PROC_FUNCTIONS;
extern PROC_FUNCTIONS INTRO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS NAME_ENTRY_PROC_FUNCTIONS;
struct SaveOutside;
void SaveOutside_EraseKeys(HeapID heap);
void SaveOutside_CopyGiftsToSave(SaveOutside *outside, SaveControl *save);
void SaveOutside_CopyKeysToSave(SaveOutside *outside, SaveControl *save);

} // namespace QZ_NS
