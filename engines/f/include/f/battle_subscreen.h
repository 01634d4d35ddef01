// The battle's lower screen: its four layers and the cached screens of
// every menu, the party balls at the top with their wiggle, the highlight
// pulse and the speed-up colours; the menus' input (touch and keypad
// cursor), their press animations and the catching tutorial's scripted
// input; the four-corner cursor, the tutorial's pointing hand and the
// stop button of a played-back battle.
#pragma once
#include "base/qz_types.h"
#include "f/char_transfer.h"
#include "f/window.h"

namespace QZ_NS {

struct BattleSystem;
struct BgConfig;
struct CursorRenderer;
struct FontOAM;
struct FontOAMManager;
struct Indicator;
struct ManagedSprite;
struct PaletteData;
struct SpriteManager;
struct SpriteSystem;
struct SysTask;
struct VARC;

enum : u32 {
  SUBSCREEN_TILEMAPS = 7,
  SUBSCREEN_TILEMAP_BYTES = 2048,
  SUBSCREEN_MENU_DATA = 34,
  SUBSCREEN_FONT_OAMS = 13,
  SUBSCREEN_BALLS = 6,
  SUBSCREEN_MENUS = 19,
  SUBSCREEN_BG_LAYERS = 4,
  SUBSCREEN_FIRST_LAYER = 4,  // the lower screen's layers are 4-7
  SUBSCREEN_NO_SCREEN = 0xFFFF,
  SUBSCREEN_BLANK_TILE = 767,
  SUBSCREEN_OBJ_OFFSET = 0x110000,  // 272.0: the lower screen in the battle's sprite system
  SUBSCREEN_APP_OBJ_OFFSET = 0xC0000,
  SUBSCREEN_CURSOR_SOUND = 1500,
  SUBSCREEN_ANSWER_SOUND = 1501,
  SUBSCREEN_PLTT_SPRITES = 20023,
};

// The menus by id (rows of the menu table).
enum : s8 {
  BATTLE_MENU_NONE = 0,
  BATTLE_MENU_ACTION_SLIDE = 1,
  BATTLE_MENU_ACTION_SLIDE_RIGHT = 2,
  BATTLE_MENU_ACTION = 3,
  BATTLE_MENU_ACTION_RIGHT = 4,
  BATTLE_MENU_FIRST_BATTLE_SLIDE = 5,
  BATTLE_MENU_FIRST_BATTLE = 6,
  BATTLE_MENU_SAFARI_SLIDE = 7,
  BATTLE_MENU_SAFARI = 8,
  BATTLE_MENU_VID_AROZ_SLIDE = 9,
  BATTLE_MENU_VID_AROZ = 10,
  BATTLE_MENU_MOVES = 11,
  BATTLE_MENU_TARGETS = 12,
  BATTLE_MENU_YES_NO = 13,
  BATTLE_MENU_FORGET_MOVE = 14,
  BATTLE_MENU_GIVE_UP_MOVE = 15,
  BATTLE_MENU_USE_NEXT = 16,
  BATTLE_MENU_SWITCH = 17,
  BATTLE_MENU_STOP = 18,
};

struct BattleSubscreenFontOAM {
  FontOAM *fontOAM;  // null when free
  CharTransferAllocation charRange;
  int width;
};

// A menu's text prepared once and kept: a window and its widths.
struct MoveDisplayText {
  Window window;
  u16 widthTiles, widthPixels;
  u8 hasWindow;
};

// The move buttons as last drawn for one player-side slot.
struct MoveDisplayData {
  u16 moves[4], curPP[4], maxPP[4];
  void *typeIconImages[4];
  MoveDisplayText names[4], ppCounts[4], ppLabels[4];
};

struct PartyBallAnim {
  s16 offsetX;  // 1/256 pixel
  u8 expPercent;
  u8 state;
  u8 cleared;
  u8 delay;
  u8 frame;
  u8 duration;
  u8 repeated;
  u8 spare;
};

struct BattleSubscreen;
typedef int (*SubscreenCursorFunc)(BattleSubscreen *subscreen, int init);
typedef void (*SubscreenSaveCursorFunc)(BattleSubscreen *subscreen, int button);
typedef void (*SubscreenDrawFunc)(BattleSubscreen *subscreen, int menuId, int forceRedraw);
typedef int (*SubscreenInputFunc)(BattleSubscreen *subscreen, int result, int slot);

// The layer fields of a menu row.
struct BattleMenuLayers {
  u8 unused[4];
  u16 screens[4];  // tilemap of layers 4-7, 0xFFFF leaves the layer hidden
  u16 priorities[4];
  u8 unused2[4];
};

// A menu row's program part.
struct BattleMenuConfig {
  const u8 *touchRects;  // {top, bottom, left, right}, ending with top 0xFF
  const int *buttonResults;
  const u8 *buttonSlots;
  SubscreenCursorFunc cursorFunc;
  SubscreenSaveCursorFunc saveCursorFunc;
  SubscreenDrawFunc drawFunc;
  SubscreenInputFunc processInputFunc;
  u8 buttons;  // rectangles before the end marker
};

struct BattleSubscreen {
  BattleSystem *battleSys;
  u8 *savedSuppressActivationSFX;
  SysTask *partyBallTask;
  SysTask *buttonPressTask;
  u8 menuData[SUBSCREEN_MENU_DATA];
  u16 *tilemaps[SUBSCREEN_TILEMAPS];
  u16 *savedBgPalette;
  u16 *speedUpColors[2];
  SysTask *speedUpPaletteTask;
  MoveDisplayData moveDisplay[4];
  FontOAMManager *fontOAMManager;
  BattleSubscreenFontOAM fontOAMs[SUBSCREEN_FONT_OAMS];
  ManagedSprite *ballSprites[2 * SUBSCREEN_BALLS];
  ManagedSprite *typeIconSprites[4];
  ManagedSprite *categoryIconSprites[4];
  ManagedSprite *creatureIconSprites[4];
  SysTask *creatureIconTasks[4];
  PartyBallAnim ballAnims[SUBSCREEN_BALLS];
  u8 battlerType;
  s8 currentMenu;
  u8 targetLayout;
  u8 slideInActive;
  u8 trainerGender;
  u8 bottomButtonCancels;
  u8 pulseDirection;
  s16 pulseLevel;
  SysTask *pulseTask;
  SysTask *layersTask;  // the layers' set-up after the V-blank, until it runs
  // The press animation's state, cleared together.
  struct {
    s16 pressState, pressFrames;
    const s16 *pressKeyframes;
    const u8 *pressTilemapRect;
    int pressButton;
    u8 pressTilemap, pressLabel, pressIcon, pressFreesSprites;
    int pressedTarget;
  } press;
  int panelSlidePos, panelSlideSpeed, panelSlideTarget;
  // The running slide-in of a new menu and slide of layer 6, if any.
  SysTask *slideInTask, *panelSlideTask;
  CursorRenderer *cursorRenderer;
  // The keypad cursor: active, row, column and a spare byte, cleared together.
  u8 cursorActive;
  s8 cursorRow, cursorCol;
  u8 cursorSpare;
  u8 suppressActivationSFX;
  u8 waitingForPartner;
  Indicator *indicator;
  u8 tutorialStep, tutorialSubStep, tutorialFrames;
};

// ---------------------------------------------------------------- the screen
void BattleSubscreenBg_Init(BgConfig *bgConfig);
void BattleSubscreenBg_Free(BgConfig *bgConfig);
BattleSubscreen *BattleSubscreen_New(VARC *archive7, VARC *archive27, BattleSystem *battleSys, u8 trainerGender,
                                     u8 *savedFlag);
void BattleSubscreen_LoadGraphics(BattleSubscreen *subscreen);
void BattleSubscreen_LoadSprites(VARC *archive27, BattleSubscreen *subscreen);
void BattleSubscreen_SetupBackground(VARC *archive7, VARC *archive27, BattleSubscreen *subscreen, int menuId,
                                     int forceRedraw, const void *menuData);
void BattleSubscreen_ShowBallSprites(BattleSubscreen *subscreen);
void BattleSubscreen_HideBallSprites(BattleSubscreen *subscreen);
void BattleSubscreen_SetBallStatus(BattleSubscreen *subscreen, const u8 *playerStatus, const u8 *opponentStatus);
void BattleSubscreen_SetExpPercents(BattleSubscreen *subscreen, const u8 *percents);
BOOL BattleSubscreen_IsReady(BattleSubscreen *subscreen);
BOOL useless_0226BCD0(BattleSubscreen *subscreen);
u8 BattleSubscreen_GetSuppressActivationSFX(BattleSubscreen *subscreen);
void BattleSubscreen_SetSuppressActivationSFX(BattleSubscreen *subscreen, u8 value);
u8 BattleSubscreen_IsWaitingForPartner(BattleSubscreen *subscreen);
void ov16_Dummy3(BattleSubscreen *subscreen, int flag);
void BattleSubscreen_Free(BattleSubscreen *subscreen);
void BattleSubscreen_FreeGraphics(BattleSubscreen *subscreen);
// The menu rows; the layer fields come from the ROM image.
const BattleMenuConfig *BattleSubscreen_MenuConfig(int menuId);
const BattleMenuLayers *BattleSubscreen_MenuLayers(int menuId);
// Layers 4, 5 and 7 hidden, 6 shown, right after the next vertical blank.
void ResetSubscreenBgLayers(BattleSubscreen *subscreen);
// The battle's graphics the lower screen draws with.
BgConfig *BattleSubscreen_BgConfig(BattleSubscreen *subscreen);
PaletteData *BattleSubscreen_PaletteData(BattleSubscreen *subscreen);

// ---------------------------------------------------------------- the menus' input
s32 BattleSystem_MenuInput(BattleSubscreen *subscreen);
int BattleSystem_MenuKeys(BattleSubscreen *subscreen);
int BattleSystem_MoveCursor(u8 *state, int columns, int rows, const u8 *layout);
int BattleSystem_Cursor_Menu(BattleSubscreen *subscreen, int init);
int BattleSystem_Cursor_VidAroz(BattleSubscreen *subscreen, int init);
int BattleSystem_Cursor_Moves(BattleSubscreen *subscreen, int init);
int BattleSystem_Cursor_Battler(BattleSubscreen *subscreen, int init);
int BattleSystem_Cursor_YesNo(BattleSubscreen *subscreen, int init);
void SaveActionMenuCursorPos(BattleSubscreen *subscreen, int button);
void SaveMoveSelectMenuCursorPos(BattleSubscreen *subscreen, int button);
void SaveTargetSelectMenuCursorPos(BattleSubscreen *subscreen, int button);
int BattleSubscreen_ProcessActionInput(BattleSubscreen *subscreen, int result, int slot);
int BattleSubscreen_ProcessMoveInput(BattleSubscreen *subscreen, int result, int slot);
int BattleSubscreen_ProcessTargetInput(BattleSubscreen *subscreen, int result, int slot);
int BattleSubscreen_ProcessYesNoInput(BattleSubscreen *subscreen, int result, int slot);
int BattleSubscreen_ProcessStopInput(BattleSubscreen *subscreen, int result, int slot);
void BattleSubscreen_Cleanup(BattleSubscreen *subscreen, int freeSprites, int resetLayers);
void GetTargetSlotFlags(BattleSubscreen *subscreen, u8 *out, int onlyPresent);
void GetBattlerTargetFlags(BattleSubscreen *subscreen, int result, u8 *out, int onlyPresent);
u8 GetTargetSelectLayout(u32 range, u32 battlerType);
void StopMenuTransitionTask(BattleSubscreen *subscreen);
void ApplyMoveSlotTilemap(BattleSubscreen *subscreen, const s16 *keyframes, const u8 *rect, u8 tilemap, u32 step);
// The pilot's hook: whether the target menu keeps its remembered cell.
BOOL RodeReved4_TargetCursorKeep(int button, const u8 *presentFlags);
u8 BattleSystem_GetCatchingTutorialLowHP(BattleSystem *battleSys);
void BattleSystem_SetCatchingTutorialLowHP(BattleSystem *battleSys, u8 value);

// ---------------------------------------------------------------- the menus' drawing
void BattleSubscreen_FreeAllSprites(BattleSubscreen *subscreen);
void BattleSubscreen_UpdateMoveDisplay(BattleSubscreen *subscreen, u32 battlerType, const u16 *moveInfo);
void BattleSubscreen_ShowStopRecordingMessage(BattleSubscreen *subscreen, u32 reason);
void BattleSubscreen_SlideInPanel(BattleSubscreen *subscreen, u32 battlerType);
// Window 0 over the part of the screen layer 6 has slid into.
void BattleSubscreen_UpdateSlideWindow(BattleSubscreen *subscreen);
// Both slides stopped where they are (the screen is going away).
void BattleSubscreen_EndSlides(BattleSubscreen *subscreen);
u32 GetPPTextColor(u32 currentPP, u32 maximumPP);
void BattleSubscreen_OpenActionMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_DrawActionMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_OpenFirstBattleMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_DrawFirstBattleMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_OpenVidArozMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_DrawVidArozMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_DrawMoveSelectMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_DrawTargetSelectMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_DrawYesNoMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_DrawForgetMoveMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_DrawGiveUpMoveMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_DrawUseNextVrenMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_DrawSwitchVrenMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
void BattleSubscreen_DrawStopMenu(BattleSubscreen *subscreen, int menuId, int forceRedraw);
// A move type's button colours into palette `slot` of the buffer.
void LoadMoveSelectPltt(PaletteData *paletteData, u32 type, u32 heapId, u32 bufferId, u32 slot);

// ---------------------------------------------------------------- the cursor and the hand
void CursorRenderer_LoadResources(SpriteSystem *system, SpriteManager *manager, PaletteData *paletteData, u32 heap,
                                  s32 charId, s32 plttId, s32 cellId, s32 animId);
void CursorRenderer_UnloadResources(SpriteManager *manager, s32 charId, s32 plttId, s32 cellId, s32 animId);
CursorRenderer *CursorRenderer_New(SpriteSystem *system, SpriteManager *manager, u32 heap, s32 charId, s32 plttId,
                                   s32 cellId, s32 animId, u32 priority, u32 bgPriority);
void CursorRenderer_Delete(CursorRenderer *cursor);
void BattleSystem_DrawCursorSprites(CursorRenderer *cursor, s32 x0, s32 y0, s32 x1, s32 y1, s32 x2, s32 y2, s32 x3,
                                    s32 y3, s32 screenOffset);
void BattleSystem_DrawCursor(CursorRenderer *cursor, s32 left, s32 right, s32 top, s32 bottom, s32 screenOffset);
void CursorRenderer_DrawOnSubscreen(CursorRenderer *cursor, s32 left, s32 right, s32 top, s32 bottom);
void CursorRenderer_DrawSpritesOnSubscreen(CursorRenderer *cursor, s32 x0, s32 y0, s32 x1, s32 y1, s32 x2, s32 y2,
                                           s32 x3, s32 y3);
void CursorRenderer_DrawSplitAnchor(CursorRenderer *cursor, s32 x, s32 y, u32 animation, s32 screenOffset);
void CursorRenderer_HideSplitAnchor(CursorRenderer *cursor);
void CursorRenderer_HideAllSprites(CursorRenderer *cursor);
void Indicator_LoadResources(SpriteSystem *system, SpriteManager *manager, u32 heap, PaletteData *paletteData,
                             s32 charId, s32 plttId, s32 cellId, s32 animId);
void Indicator_UnloadResources(SpriteManager *manager, s32 charId, s32 plttId, s32 cellId, s32 animId);
Indicator *Indicator_New(SpriteSystem *system, SpriteManager *manager, u32 heap, s32 charId, s32 plttId, s32 cellId,
                         s32 animId, u32 priority, u32 bgPriority);
void Indicator_Delete(Indicator *indicator);
void Indicator_Show(Indicator *indicator, s32 x, s32 y, s32 screenOffset);
void Indicator_ShowOnSubscreen(Indicator *indicator, s32 x, s32 y);
void Indicator_Hide(Indicator *indicator);
void Indicator_SetExitTimer(Indicator *indicator, s16 frames);
u8 Indicator_GetHasDropped(Indicator *indicator);

// ---------------------------------------------------------------- the stop button
SysTask *BattleSystem_StartStopRecordingTask(BattleSystem *battleSys);
void BattleSystem_EndStopRecordingTask(SysTask *task);

}  // namespace QZ_NS
