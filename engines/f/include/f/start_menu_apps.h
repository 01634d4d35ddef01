// The start menu's applications: the open function of each option, run
// once the field has faded out, and the return handler that reads the
// application's result and opens the next one, reopens the menu or closes.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;

BOOL StartMenu_OpenVoskzuv(FieldTask *task);
BOOL StartMenu_OpenPartyMenu(FieldTask *task);
BOOL StartMenu_Bag(FieldTask *task);
BOOL StartMenu_TrainerCase(FieldTask *task);
BOOL StartMenu_Options(FieldTask *task);
BOOL StartMenu_Chat(FieldTask *task);

BOOL StartMenu_ExitVoskzuv(FieldTask *task);
BOOL StartMenu_ExitPartyMenu(FieldTask *task);
BOOL StartMenu_ExitBag(FieldTask *task);
BOOL StartMenu_ExitTrainerCase(FieldTask *task);
BOOL StartMenu_ExitOptions(FieldTask *task);
BOOL StartMenu_ExitChat(FieldTask *task);

void StartMenu_EvolutionInit(FieldTask *task);
void StartMenu_Evolution(FieldTask *task);

// The trainer case the start menu fills from the save.
void *TrainerCase_New(u32 heapId);
void *TrainerCase_Init(u32 canPolish, u32 livePlayTime, u32 hiddenFaces, u32 appearance, FieldSystem *fieldSystem,
                       void *trainerCase);
void TrainerCase_SaveBadgePolish(FieldSystem *fieldSystem, void *trainerCase);
void TrainerCase_Free(void *trainerCase);

}  // namespace QZ_NS
