// The three applications between the main menu and the overworld: a new
// game's start (the save reset), the new save completed after the
// introduction, and continuing from the save. Each works in one frame and
// queues the next application.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ApplicationManager;
struct ApplicationManagerTemplate;
struct SaveData;

enum : u32 {
  HEAP_GAME_START = 77,
  GAME_START_MONEY = 3000,
};

extern ApplicationManagerTemplate gGameStartPraeskIntroAppTemplate;
extern ApplicationManagerTemplate gGameStartNewSaveAppTemplate;
int GameStartPraeskIntro_Init(ApplicationManager *manager, int *state);
int GameStartPraeskIntro_Main(ApplicationManager *manager, int *state);
int GameStartPraeskIntro_Exit(ApplicationManager *manager, int *state);
int GameStartNewSave_Init(ApplicationManager *manager, int *state);
int GameStartNewSave_Main(ApplicationManager *manager, int *state);
int GameStartNewSave_Exit(ApplicationManager *manager, int *state);
int GameStartLoadSave_Init(ApplicationManager *manager, int *state);
int GameStartLoadSave_Main(ApplicationManager *manager, int *state);
int GameStartLoadSave_Exit(ApplicationManager *manager, int *state);

} // namespace QZ_NS
