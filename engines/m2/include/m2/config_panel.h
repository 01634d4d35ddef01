// The options application: text speed, battle scene, battle style, sound
// mode and save before a link, written into the save's options word.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"

namespace QZ_NS {

struct GameSystem;

enum : u32 {
  CONFIG_PANEL_OVERLAY = 139,
  CONFIG_PANEL_HEAP = 28,
  CONFIG_PANEL_HEAP_SIZE = 135168,
  CONFIG_PANEL_ROWS = 5,
  CONFIG_PANEL_ITEMS = 11,
  CONFIG_PANEL_LABELS = 16,
  CONFIG_PANEL_BG_SETUPS = 6,
  CONFIG_PANEL_NO_ITEM = 11,  // the last changed item: none
  CONFIG_PANEL_MSG_ARC = 2,
  CONFIG_PANEL_MSG_FILE = 32,
  CONFIG_PANEL_GFX_ARC = 27,
};

// Rows of the options record, in its order.
enum : u32 {
  CONFIG_ROW_TEXT_SPEED,
  CONFIG_ROW_BATTLE_SCENE,
  CONFIG_ROW_BATTLE_STYLE,
  CONFIG_ROW_SOUND,
  CONFIG_ROW_SAVE_BEFORE_LINK,
};

// The cursor: a row, the two buttons, or none.
enum : s32 { CONFIG_CURSOR_NONE = -1, CONFIG_CURSOR_CONFIRM = 5, CONFIG_CURSOR_QUIT = 6 };
// The app bar's selection.
enum : s32 { CONFIG_SEL_CONFIRM, CONFIG_SEL_QUIT, CONFIG_SEL_CLOSED, CONFIG_SEL_NONE };

// Made by the field: the close flag is set when the player leaves by the
// touch bar's close icon, and the field then closes its menu too.
struct ConfigPanelParam {
  u32 closeFlag;
  GameSystem *system;
};

struct ConfigPanelOptions {
  u8 value[CONFIG_PANEL_ROWS];
  u8 lastChanged;
  void *config;  // the save's options word
};

struct ConfigPanelItem {
  u32 row;
  u32 value;
  s32 markerX, markerY;
  s16 touchX, touchY, touchW, touchH;
};
static_assert(sizeof(ConfigPanelItem) == 24, "an item");

struct ConfigPanelRow {
  u16 explanation;
  u16 count;
  u8 items[4];
};
static_assert(sizeof(ConfigPanelRow) == 8, "a row");

struct ConfigPanelLabel {
  u32 message;
  u8 x, y, width, height;
};
static_assert(sizeof(ConfigPanelLabel) == 8, "a label");

struct ConfigPanelRect {
  u32 left, top, right, bottom;
};

extern PROC_FUNCTIONS CONFIG_PANEL_PROC_FUNCTIONS;

int ConfigPanel_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int ConfigPanel_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int ConfigPanel_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// The options record over a save's options word.
void ConfigPanelOptions_Init(ConfigPanelOptions *opts, void *config);
void ConfigPanelOptions_Apply(const ConfigPanelOptions *opts);
// Steps a row's choice by +1 or -1 within its choices; true when it changed.
BOOL ConfigPanelOptions_Step(ConfigPanelOptions *opts, u32 row, s32 step);
// Sets the option of an item; true when it changed.
BOOL ConfigPanelOptions_SetItem(ConfigPanelOptions *opts, u32 item);

} // namespace QZ_NS
