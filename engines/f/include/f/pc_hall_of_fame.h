// The hall of fame on the computer: the stored entries one at a time, the
// pictures of an entry's creatures and the details or moves of the one
// selected. The viewer only reads the block it is given.
#pragma once

#include "f/application.h"
#include "f/bg_config.h"
#include "f/hall_of_fame.h"
#include "f/message_bank.h"
#include "f/sprite.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/voskel.h"
#include "f/window.h"

namespace QZ_NS {

enum : u32 {
  HEAP_PC_HALL_OF_FAME_APP = 60,
  HEAP_PC_HALL_OF_FAME_DISPLAY = 61,
  PC_HALL_OF_FAME_BANK = 352,
  PC_HALL_OF_FAME_ARCHIVE = 101,
};

struct HallOfFameEntryView {
  s32 entryNum;
  s32 year, month, day, week;
  s32 count;
  s32 selected;
  s32 textPage;  // 0 details, 1 moves
  HallOfFameVoskelData voskel[HALL_OF_FAME_VOSKEL];
};

struct PCHallOfFameDisplay;

struct PCHallOfFameAppData {
  HallOfFameEntryView view;
  PCHallOfFameDisplay *display;
  const HallOfFame *hallOfFame;
  s32 storedEntries;
  s32 index;
  s32 transitionRunning;
};

struct PCHallOfFameDisplay {
  PCHallOfFameAppData *app;
  BgConfig *bgConfig;
  Window title;
  Window text;
  SpriteList *spriteList;
  SpriteRenderer renderer;
  Sprite *sprites[HALL_OF_FAME_VOSKEL];
  G2dImageProxy imageProxies[HALL_OF_FAME_VOSKEL];
  G2dPaletteProxy paletteProxies[HALL_OF_FAME_VOSKEL];
  void *cellBankFile;
  void *animBankFile;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  MessageLoader *texts;
  MessageLoader *speciesNames;
  MessageLoader *moveNames;
  StringTemplate *strTemplate;
  String *format;
  String *scratch;
  Voskel *creature;
  u8 tileBuffer[3200];
  s32 transition;
  s32 step;
};

int PCHallOfFameManager_Init(ApplicationManager *manager, int *state);
int PCHallOfFameManager_Main(ApplicationManager *manager, int *state);
int PCHallOfFameManager_Exit(ApplicationManager *manager, int *state);
PCHallOfFameDisplay *PCHallOfFame_InitApp(PCHallOfFameAppData *app);
BOOL PCHallOfFame_DoTransition(PCHallOfFameDisplay *display, s32 index);
BOOL PCHallOfFame_IsTransitionDone(PCHallOfFameDisplay *display);

}  // namespace QZ_NS
