// The monolith screens' shared pieces: text panels, the colour pulse and
// flash of the highlighted panel or row, the return button, plain actors,
// the yes/no and return-power menus and the pass-power level bar.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/monolith.h"

namespace QZ_NS {

// Supplies the widgets that the monolith screens share, all as free functions over small structs
// that the caller stores. A text, button, actor or menu is created first, updated through its own
// update call and then given to its matching delete or free call. Panel highlighting works
// differently: its calls take MonolithCommon and a panel number, so that state belongs to the
// common work and not to one text. Menu resources are made before the menus built on them.
struct ClActor;
struct BmpOamActor;
struct QJL_Bitmap;
struct QJL_WordSet;
struct PlayerInfo;
struct AppTaskMenuRes;
struct AppTaskMenu;

// Three unrelated sets of values share this enum, and MONOLITH_PANEL_PULSE and
// MONOLITH_PANEL_SUB_BG are both 1. The compiler therefore cannot catch a mode passed as a panel;
// MonolithTool_SetPanelMode takes the mode first and the panel second.
enum : u32 {
  MONOLITH_PANEL_OFF = 0,
  MONOLITH_PANEL_PULSE = 1,
  MONOLITH_PANEL_FLASH = 2,
  MONOLITH_PANEL_SUB_BG = 1,
  MONOLITH_PANEL_SUB_OBJ = 3,
  MONOLITH_NO_CURSOR = 255,
  // MonolithTool_LevelBarCells is given no length, so its cells array must have room for this many
  // u16 entries, 60 bytes.
  MONOLITH_BAR_CELLS = 30,
  // Letter, shadow and background are packed five bits apart: 14 * 1024 + 15 * 32 + 0 = 14816.
  MONOLITH_COLOUR_MENU = 14816,   // letter 14, shadow 15, background 0
  MONOLITH_COLOUR_PLAIN = 15424,  // letter 15, shadow 2, background 0
};

struct MonolithText {
  ClActor *panel;
  BmpOamActor *sprite;
  QJL_Bitmap *bitmap;
  u8 pending;
  u8 unused[7];
};

struct MonolithReturnButton {
  ClActor *actor;
  u8 blinking;
  u8 counter;
  u8 palette;
};

extern u8 MonolithTool_UnusedTextSetup[176];

void MonolithTool_CreateText(MonolithWork *work, MonolithText *text, u32 screen, s32 size, s16 x, s16 y, u32 textId,
                             QJL_WordSet *words);
void MonolithTool_CreateTextCentered(MonolithWork *work, MonolithText *text, u32 screen, s32 size, s16 x, s16 y,
                                     u32 textId, QJL_WordSet *words, u16 colour);
void MonolithTool_DeleteText(MonolithText *text);
void MonolithTool_SetTextVisible(MonolithText *text, BOOL on);
BOOL MonolithTool_UpdateText(MonolithWork *work, MonolithText *text);
// The texts are reached by index from one pointer, so they must lie next to each other in an array
// of at least count elements.
void MonolithTool_SetTextCursor(MonolithCommon *common, MonolithText *texts, u32 count, u32 cursor, u32 panel);
void MonolithTool_SetTextPicked(MonolithCommon *common, MonolithText *texts, u32 count, u32 picked, u32 panel);

void MonolithTool_SetPanelMode(MonolithCommon *common, u32 mode, u32 panel);
void MonolithTool_SetPanelPulse(MonolithCommon *common, BOOL on, u32 panel);
void MonolithTool_FlashPanel(MonolithCommon *common, u32 panel);
void MonolithTool_InitPanels(MonolithCommon *common);
u32 MonolithTool_GetPanelMode(const MonolithCommon *common, u32 panel);
void MonolithTool_UpdatePanel(MonolithCommon *common, u32 panel);
u32 MonolithTool_GetPanelColorPos(u32 panel);
u32 MonolithTool_GetPanelTargetPos(u32 panel);
u32 MonolithTool_GetPanelColorCount(u32 panel);

PlayerInfo *MonolithTool_GetPlayerInfo(MonolithCommon *common);
u8 *MonolithTool_GetLevels(MonolithCommon *common);

void MonolithTool_CreateReturnButton(MonolithWork *work, MonolithReturnButton *button);
void MonolithTool_PressReturnButton(MonolithReturnButton *button);
void MonolithTool_UpdateReturnButton(MonolithReturnButton *button);
BOOL MonolithTool_IsReturnButtonBlinking(const MonolithReturnButton *button);
void MonolithTool_DeleteReturnButton(MonolithReturnButton *button);

ClActor *MonolithTool_CreateActor(MonolithWork *work, s16 x, s16 y, u16 animation);
void MonolithTool_DeleteActor(ClActor *actor);
void MonolithTool_UpdateActor(ClActor *actor);

// Neither menu's free call takes the resources, so they stay the caller's to release with
// MonolithTool_FreeMenuRes once no menu uses them.
AppTaskMenuRes *MonolithTool_CreateMenuRes(MonolithWork *work, u32 layer, HeapID heap);
void MonolithTool_FreeMenuRes(AppTaskMenuRes *res);
AppTaskMenu *MonolithTool_CreateYesNoMenu(MonolithWork *work, AppTaskMenuRes *res, HeapID heap);
// The result has two parts, the BOOL and the byte behind answer; a zero byte alone does not tell
// whether an answer was given.
BOOL MonolithTool_UpdateYesNoMenu(MonolithWork *work, AppTaskMenu *menu, u8 *answer);
void MonolithTool_FreeYesNoMenu(AppTaskMenu *menu);
AppTaskMenu *MonolithTool_CreateReturnPowerMenu(MonolithCommon *common, MonolithWork *work, AppTaskMenuRes *res,
                                                HeapID heap);
BOOL MonolithTool_UpdateReturnPowerMenu(MonolithWork *work, AppTaskMenu *menu, u8 *choice);
void MonolithTool_FreeReturnPowerMenu(AppTaskMenu *menu);

// The level bar's 30 screen cells for Lunvane level l and Morvane level m.
void MonolithTool_LevelBarCells(u32 l, u32 m, u16 *cells);
void MonolithTool_DrawLevelBar(MonolithCommon *common, BOOL upperRow, u32 layer);

} // namespace QZ_NS
