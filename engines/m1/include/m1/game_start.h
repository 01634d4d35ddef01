// The start menu's road into the game, the procedures of overlay 88: the
// continue, which takes the player's hub choice, reloads the save and
// enters the game at the saved place; the new game, which runs the intro
// and the name entry until the name is accepted, writes the first save in
// the background and enters the game at its start; and their entry
// functions.
#pragma once
#include "base/qz_types.h"
#include "m1/halox_save.h"
#include "m1/player_info.h"
#include "m1/proc.h"
#include "m1/save_control.h"
#include "m1/season_form.h"
#include "m1/snd.h"
#include "m1/strbuf.h"

namespace QZ_NS {

enum : u32 {
  GAME_START_OVERLAY = 88,
  CONTINUE_HALOX_OFF = 1,
  CONTINUE_HALOX_ON = 2,
  NAME_ENTRY_OVERLAY = 194,
  INTRO_OVERLAY = 204,
  SAVE_OUTSIDE_OVERLAY = 228,
  INTRO_MODE_FIRST = 1,
  INTRO_MODE_AFTER_NAME = 7,
  NEW_GAME_PRELOAD_MAX = 30,
  NEW_GAME_INTRO_CRY = 572,
  PLAYER_NAME_MAX = 7,
};

enum : u8 { SAVE_INTR_IDLE = 0, SAVE_INTR_SAVING = 1, SAVE_INTR_PAUSED = 2, SAVE_INTR_DONE = 3 };

// The new game's first save, written a step a frame behind the intro and the
// name entry; disabled over an existing save or after a soft reset.
struct SaveControlIntr {
  SaveControl *save;
  u8 state;
  u8 stateBeforePause;
  u8 pauseRequest;
  u8 disabled;
  u32 giftsLoaded;
  u32 giftsBroken;
};

// What the intro scene is given; it sets askName to run the name entry again.
struct IntroParam {
  PlayerInfo *playerInfo;
  Config *options;
  u32 mode;
  SaveControlIntr *intr;
  u32 cry;
  u32 askName;
};

// The name entry's record: the mode, the longest name, and what the run
// reads (the gender, the background save) and gives (the entered name).
struct NewGameWork {
  IntroParam intro;
  NameEntryParam *nameEntry;
  SaveControlIntr *intr;
  QJL_ProcMgr *child;
  QJL_SndPreload *preload;
  u32 cry;
  PlayerInfo *playerInfo;
  Config *options;
};

struct ContinueWork {
  u32 one;  // 1
  Config *options;
  void *player;  // left empty
  TrainerGameInfo *gameInfo;
};

extern PROC_FUNCTIONS CONTINUE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS NEW_GAME_PROC_FUNCTIONS;

int Continue_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int Continue_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int Continue_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
int NewGame_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int NewGame_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int NewGame_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void NewGame_SetUpPlayer(PlayerInfo *info, const QJL_StrBuf *name, u32 gender);
void GameStart_NewGame(void);
void GameStart_ContinueHaloxOff(void);
void GameStart_ContinueHaloxOn(void);

// The intro scene's and the name entry's procedures and the background save
// that the new game runs.
extern PROC_FUNCTIONS INTRO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS NAME_ENTRY_PROC_FUNCTIONS;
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
void SaveOutside_CopyGiftsToSave(SaveOutside *reader, SaveControl *save);

} // namespace QZ_NS
