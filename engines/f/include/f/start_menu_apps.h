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

}  // namespace QZ_NS
