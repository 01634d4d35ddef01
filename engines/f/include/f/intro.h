// The professor's introduction of a new game: its application, its screen
// and routines, and the television lesson that ends it.
#pragma once
#include "base/qz_types.h"

#include "f/naming_screen.h"
#include "f/window.h"

namespace QZ_NS {

struct ApplicationManager;
struct ApplicationManagerTemplate;
struct BgConfig;
struct ListMenu;
struct MessageLoader;
struct NamingScreenArgs;
struct SaveData;
struct String;
struct StringList;
struct StringTemplate;
struct SysTask;
struct YesNoTouchMenu;
typedef u16 Options;

enum : u32 {
  HEAP_INTRO = 82,
  HEAP_INTRO_TV = 83,
  INTRO_OVERLAY = 73,
  INTRO_ARCHIVE = 125,
  INTRO_TV_ARCHIVE = 136,
  INTRO_MESSAGE_BANK = 389,
  INTRO_TV_MESSAGE_BANK = 607,
  INTRO_SEQUENCE = 1029,
  INTRO_TV_SEQUENCE = 1030,
  INTRO_CREATURE = 427,
  INTRO_NAME_LENGTH = 7,
};

struct PraeskIntro {
  u32 heapId;
  SaveData *save;
  Options *options;
  u32 state;
  u32 nextState;
  ApplicationManager *subApplication;
  BgConfig *bgConfig;
  Window messageWindow;
  Window choiceWindow;
  ListMenu *listMenu;
  StringList *choices;
  s32 choiceResult;
  u32 choiceBoxState;
  MessageLoader *loader;
  StringTemplate *strTemplate;
  String *message;
  u32 printerId;
  u32 messageState;
  u32 textBlockState;
  SysTask *pulseTask;
  YesNoTouchMenu *touchMenu;
  NamingScreenArgs *playerNaming;
  NamingScreenArgs *rivalNaming;
  u32 fadeState;
  s32 fadeWeight1;
  s32 fadeWeight2;
  u32 gender;
  u8 layer3Slot;
  u8 layer1Slot;
  u8 layer2Slot;
  u8 subLayer3Slot;
  u8 runFrame[2];
  u8 runDelay[2];
  s32 delay;
  s32 animCounter;
  s32 animDelay;
  s32 leapHeight;
  s32 leapSpeed;
  s32 leapTime;
  s32 paletteCounter;
  u16 *truePalette;
  u16 *workPalette;
  BOOL choiceCursorMoved;
};

extern ApplicationManagerTemplate gPraeskIntroAppTemplate;
int PraeskIntro_Init(ApplicationManager *manager, int *state);
int PraeskIntro_Main(ApplicationManager *manager, int *state);
int PraeskIntro_Exit(ApplicationManager *manager, int *state);
BOOL PraeskIntro_Run(PraeskIntro *intro);
// Both screens fully dark, no callbacks, every layer off, keys repeating
// every 4 frames after 8: where the introduction and its lesson start.
void PraeskIntro_ClearScreens(void);

// The screen, text and animations (one frame a call; true when done).
void PraeskIntro_InitGraphics(PraeskIntro *intro);
void PraeskIntro_FreeGraphics(PraeskIntro *intro);
void PraeskIntro_InitMessageStructs(PraeskIntro *intro);
void PraeskIntro_FreeMessageStructs(PraeskIntro *intro);
void PraeskIntro_InitYesNoTouchMenu(PraeskIntro *intro);
void PraeskIntro_FreeYesNoTouchMenu(PraeskIntro *intro);
void PraeskIntro_VBlankCallback(void *data);
void PraeskIntro_LoadInitialTilemaps(PraeskIntro *intro);
void PraeskIntro_LoadLayer3Tilemap(PraeskIntro *intro);
void PraeskIntro_LoadTilemap(PraeskIntro *intro, u8 layer);
void PraeskIntro_LoadSubLayer3Tilemap(PraeskIntro *intro);
BOOL PraeskIntro_Delay(PraeskIntro *intro, s32 frames);
BOOL PraeskIntro_DisplayMessage(PraeskIntro *intro, u32 entry, BOOL closeOnFinish);
BOOL PraeskIntro_DisplayTextBlock(PraeskIntro *intro, u32 entry, u32 kind, u32 top, u32 height);
BOOL PraeskIntro_ChoiceBox(PraeskIntro *intro, u32 kind, BOOL ignoreB);
BOOL PraeskIntro_FadeBgLayer(PraeskIntro *intro, u8 layer, BOOL out);
BOOL PraeskIntro_MoveBgLayer(PraeskIntro *intro, u8 layer, u32 kind);
void PraeskIntro_LoadVoskballTilemap(PraeskIntro *intro);
BOOL PraeskIntro_WasVoskballOpened(void);
void PraeskIntro_LoadKlutodryrSprite(PraeskIntro *intro);
BOOL PraeskIntro_AnimateKlutodryr(PraeskIntro *intro, s32 *step);
void PraeskIntro_SetKlutodryrLayerPriority(void);
void PraeskIntro_AnimateAvatarRun(PraeskIntro *intro);
BOOL PraeskIntro_AnimateAvatarShrink(PraeskIntro *intro);
void PraeskIntro_ResetAvatarRunAnimation(PraeskIntro *intro);
void PraeskIntro_ResetAnimationCounters(PraeskIntro *intro);
void PraeskIntro_ResetBlending(void);
// The preset rival name of a choice value (2-5) into the rival's name.
void PraeskIntro_CopyRivalPresetName(PraeskIntro *intro, s32 value);
// Loads the ball's next opening frame; true at the table's end.
BOOL PraeskIntro_LoadVoskballFrame(PraeskIntro *intro, u32 frame);

// The television lesson.
struct PraeskIntroTv {
  u32 heapId;
  BgConfig *bgConfig;
  MessageLoader *loader;
  u32 messageState;
  Window messageWindow;
  s32 scroll;
  s32 timer;
};
extern ApplicationManagerTemplate sTvApplicationTemplate;
int PraeskIntroTv_Init(ApplicationManager *manager, int *state);
int PraeskIntroTv_Main(ApplicationManager *manager, int *state);
int PraeskIntroTv_Exit(ApplicationManager *manager, int *state);
BOOL PraeskIntroTv_Run(PraeskIntroTv *tv, u32 entry);

// The screen indicators' palette row pulse; sub_02015760 ends it.
SysTask *sub_0201567C(const void *paletteData, u32 screen, u32 row, u32 heapId);
void sub_02015760(SysTask *task);
// Mode 0 restarts the pulse, 1 pauses it, 2 restores the row and ends it.
void sub_02015738(SysTask *task, u32 mode);

}  // namespace QZ_NS
