// The start menu's road into the game: the continue procedure of overlay
// 88, which takes the player's hub choice, reloads the save and enters the
// game at the saved place, and its entry functions.
#pragma once
#include "base/qz_types.h"
#include "m1/halox_save.h"
#include "m1/player_info.h"
#include "m1/proc.h"

namespace QZ_NS {

enum : u32 { GAME_START_OVERLAY = 88, CONTINUE_HALOX_OFF = 1, CONTINUE_HALOX_ON = 2 };

struct ContinueWork {
  u32 one;  // 1
  Config *options;
  void *player;  // left empty
  TrainerGameInfo *gameInfo;
};

extern PROC_FUNCTIONS CONTINUE_PROC_FUNCTIONS;

int Continue_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int Continue_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int Continue_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void GameStart_ContinueHaloxOff(void);
void GameStart_ContinueHaloxOn(void);

} // namespace QZ_NS
