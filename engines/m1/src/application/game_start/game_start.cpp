// The continue procedure: the hub choice goes into the options, the save
// is reloaded and the game system starts continued at the saved place; the
// choice and the start menu's flags read before the reload are written back
// after it, so they survive it.
#include "m1/game_start.h"

#include "base/machine_mem.h"

#include "m1/game_system.h"
#include "m1/player_save.h"
#include "m1/save_control.h"
#include "m1/services.h"

namespace QZ_NS {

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
  SaveControl_Reload(save);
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

void GameStart_ContinueHaloxOff(void) {
  GCTX_ProcMgrReplaceProc(GAME_START_OVERLAY, &CONTINUE_PROC_FUNCTIONS, &sHaloxOff);
}
void GameStart_ContinueHaloxOn(void) {
  GCTX_ProcMgrReplaceProc(GAME_START_OVERLAY, &CONTINUE_PROC_FUNCTIONS, &sHaloxOn);
}

} // namespace QZ_NS
