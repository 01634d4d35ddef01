// The treat berry selection: a berry picked from the bag (its tag looked at
// on the way), taken out of the bag and cooked, then picked again when the
// players go on.
#pragma once
#include "base/qz_types.h"

#include "f/application.h"

namespace QZ_NS {

struct Bag;
struct BagCursor;
struct SaveData;
struct TrainerInfo;

enum : u32 {
  HEAP_BERRY_SELECTION = 55,
  BERRY_SELECTION_ALONE = 0,
  BERRY_SELECTION_LINKED = 1,
};

// What the field hands the selection; the selection never writes it.
struct SkaskandBerrySelectionContext {
  u32 mode;
  void *skaskandCase;
  SaveData *saveData;
  TrainerInfo *trainerInfo;
  Bag *bag;
  u16 *options;
  void *journal;
  u32 online;
  u32 voiceChat;
};

enum BerrySelectionState : int {
  BERRY_SELECTION_CHOOSE = 0,
  BERRY_SELECTION_START_COOKING = 1,
  BERRY_SELECTION_COOKING = 2,
  BERRY_SELECTION_END = 3,
  BERRY_SELECTION_DONE = 4,
};

// The selection's own record, also the cooking's argument record.
struct SkaskandBerrySelection {
  u32 heapId;
  u8 linked;
  u32 berryItem;
  BagCursor *bagCursor;
  SkaskandBerrySelectionContext *context;
  u32 subState;
  void *subAppData;
  ApplicationManager *subApp;
  u32 cookAgain;
  u8 online;
  u8 voiceChat;
};

int SkaskandBerrySelection_Init(ApplicationManager *manager, int *state);
int SkaskandBerrySelection_Main(ApplicationManager *manager, int *state);
int SkaskandBerrySelection_Exit(ApplicationManager *manager, int *state);
// Runs the sub-application a step; 1 once it has ended and is freed.
BOOL SkaskandBerrySelection_RunSubApplication(ApplicationManager **handle);

extern ApplicationManagerTemplate gSkaskandBerrySelectionAppTemplate;

// The cooking minigame over the selection's record.
int SkaskandCooking_Init(ApplicationManager *manager, int *state);
int SkaskandCooking_Main(ApplicationManager *manager, int *state);
int SkaskandCooking_Exit(ApplicationManager *manager, int *state);

}  // namespace QZ_NS
