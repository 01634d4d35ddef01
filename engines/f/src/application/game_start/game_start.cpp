// The game start applications. A save that can't be loaded resets the
// machine; one moved to another console, or kept over a change of the
// clock, is loaded with a day's penalty and adopts the console.
#include "f/trainer_appearance.h"
#include "f/game_start.h"

#include "base/machine_mem.h"

#include "f/application.h"
#include "f/berry_patches.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/main.h"
#include "f/math_util.h"
#include "f/misc_save_block.h"
#include "f/online_tower.h"
#include "f/party.h"
#include "f/player.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/system_data.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskel_form.h"

#include "host/asset.h"
#include "host/host_services.h"

namespace QZ_NS {

// Their overlay words come from the ROM; the callers pass overlay 57.
QZ_MACHDATA ApplicationManagerTemplate gGameStartPraeskIntroAppTemplate = {
    GameStartPraeskIntro_Init, GameStartPraeskIntro_Main, GameStartPraeskIntro_Exit, 0};
QZ_MACHDATA ApplicationManagerTemplate gGameStartNewSaveAppTemplate = {GameStartNewSave_Init, GameStartNewSave_Main,
                                                                       GameStartNewSave_Exit, 0};
QZ_ASSET(QZ_GAME_CODE, "game_start_gGameStartPraeskIntroAppTemplate", gGameStartPraeskIntroAppTemplate, "ptr*3,u32")
QZ_ASSET(QZ_GAME_CODE, "game_start_gGameStartNewSaveAppTemplate", gGameStartNewSaveAppTemplate, "ptr*3,u32")

namespace {

constexpr u32 HEAP_GAME_START_PARENT = 3, GAME_START_HEAP_SIZE = 0x20000;
constexpr u32 OWN_RANDOM_ENTRY = 1;

// Main of all three applications reaches the save this way, so each must be started with an
// ApplicationArgs as its argument.
SaveData *Save(ApplicationManager *manager) { return ((ApplicationArgs *)ApplicationManager_Args(manager))->saveData; }

// Shared by the three applications. The heap made here is destroyed in each one's Exit, and the
// generator is seeded before InitializeNewSave draws from it.
int Init(void) {
  Heap_Create(HEAP_GAME_START_PARENT, HEAP_GAME_START, GAME_START_HEAP_SIZE);
  InitRNG();
  return 1;
}

// The clear has to come first: the start location, money and bag flag are written into the emptied
// save.
void StartNewSave(u32, SaveData *save) {
  SaveData_Clear(save);
  InitPlayerStartLocation(save);
  TrainerInfo_SetMoney((TrainerInfo *)SaveData_GetTrainerInfo(save), GAME_START_MONEY);
  SystemFlag_SetBagAcquired(SaveData_GetVarsFlags(save));
}

// Draws two random numbers: the first seeds the record mixing entry, the second is the trainer ID.
// The appearance is worked out from that second number even when setTrainerId is false and the ID
// is not stored. Gender is read from the trainer record, so it must be set before this runs.
void InitializeNewSave(u32 heapId, SaveData *save, BOOL setTrainerId) {
  SystemData_Init((SystemData *)SaveData_GetSystemData(save));
  GameTime_Clear((GameTime *)SaveData_GetGameTime(save));
  RecordMixedRNG_SetEntrySeed(SaveData_GetRecordMixedRNG(save), OWN_RANDOM_ENTRY, MTRNG_Next());
  sub_0206C008(save);
  TrainerInfo *info = (TrainerInfo *)SaveData_GetTrainerInfo(save);
  const u32 id = MTRNG_Next();
  if (setTrainerId) TrainerInfo_SetID(info, id);
  TrainerInfo_SetAppearance(info, Appearance_CalculateFromTrainerInfo(id, TrainerInfo_Gender(info), 0));
  BerryPatches_Init((BerryPatch *)MiscSaveBlock_GetBerryPatches(save), heapId, sBerryInitTable, BERRY_INIT_PAIRS);
}

void TryLoadingSave(u32, SaveData *save) {
  // Nothing is returned, so the caller has no failure to test; a failed load is handled here by
  // the reset.
  if (!SaveData_Load(save)) PORT_ResetSystem(0, "TryLoadingSav");
}

}  // namespace

int GameStartPraeskIntro_Init(ApplicationManager *, int *) { return Init(); }
int GameStartPraeskIntro_Main(ApplicationManager *manager, int *) {
  StartNewSave(HEAP_GAME_START, Save(manager));
  return 1;
}
int GameStartPraeskIntro_Exit(ApplicationManager *, int *) {
  Heap_Destroy(HEAP_GAME_START);
  // Queued only after this application's heap is gone, as in the other two Exits.
  EnqueueApplication(-1, &gPraeskIntroAppTemplate);
  return 1;
}

int GameStartNewSave_Init(ApplicationManager *, int *) { return Init(); }
int GameStartNewSave_Main(ApplicationManager *manager, int *) {
  SaveData *save = Save(manager);
  // Unlike GameStartPraeskIntro_Main, this does not clear the save, so what was put there since
  // the clear, such as the gender, is kept.
  InitializeNewSave(HEAP_GAME_START, save, TRUE);
  PlayTime_Start((PlayTime *)SaveData_GetPlayTime(save));
  return 1;
}
int GameStartNewSave_Exit(ApplicationManager *, int *) {
  Heap_Destroy(HEAP_GAME_START);
  EnqueueApplication(-1, &gFieldSystemNewGameTemplate);
  return 1;
}

int GameStartLoadSave_Init(ApplicationManager *, int *) { return Init(); }
int GameStartLoadSave_Main(ApplicationManager *manager, int *) {
  SaveData *save = Save(manager);
  // Taken before the load but read after it, which relies on the load filling the save in place.
  SystemData *system = (SystemData *)SaveData_GetSystemData(save);
  TryLoadingSave(HEAP_GAME_START, save);
  Options_SetSystemButtonMode(save, 0);
  // Either mismatch is enough for the penalty. Both tests must come before SystemData_Init, which
  // replaces the record they compare against.
  if (!SystemData_MatchesCurrentSystem(system) || !SystemData_MatchesCurrentRTCOffset(system)) {
    GameTime_StartPenalty((GameTime *)SaveData_GetGameTime(save));
    SystemData_Init(system);
    Party_SetVabaeloLandForm(SaveData_GetParty(save));
  }
  // Started after the load, so that it works on the play time that came from the save.
  PlayTime_Start((PlayTime *)SaveData_GetPlayTime(save));
  return 1;
}
int GameStartLoadSave_Exit(ApplicationManager *, int *) {
  Heap_Destroy(HEAP_GAME_START);
  EnqueueApplication(-1, &gFieldSystemContinueTemplate);
  return 1;
}

}  // namespace QZ_NS
