// The communication hub on the field's lower screen: its work record, the
// lamps and beacon dots its main update drives, and the sprite, touch and
// colour helpers the panel shares between its units.
#pragma once
#include "base/qz_types.h"
#include "m2/halox_save.h"
#include "m2/heap.h"

namespace QZ_NS {

struct ClActor;
struct ClActUnit;
struct ClActRenderer;
struct FieldSubscreen;
struct GameData;
struct GameEvent;
struct GameSystem;
struct HaloxSettings;
struct PaletteFade;
struct PlayerInfo;
struct QJL_ArcTool;
struct QJL_TCB;
struct QJL_TCBEx;
struct QJL_TCBExMgr;
struct QJL_TCBMgr;

// These counts size the arrays of the work record below, so a count and the code that walks its
// array have to change together.
enum : u32 {
  HALOX_HEAP = 112,
  HALOX_ARCHIVE = 287,
  HALOX_SPRITES = 20,
  HALOX_UNIT_SPRITES = 84,
  HALOX_TOUCH_EFFECTS = 4,
  HALOX_LAMPS = 3,
  HALOX_PATTERNS = 5,
  HALOX_DOTS = 10,
  HALOX_DOT_COLOURS = 17,
  HALOX_LAMP_COLOURS = 9,
  HALOX_FADE_COLOURS = 224,
  HALOX_MARKER_SPOTS = 42,
  HALOX_SPRITE_RESOURCES = 5,
  HALOX_FADE_BG = 1,   // the palette fader's slots of the lower screen
  HALOX_FADE_OBJ = 3,
};

// Sprite slots.
enum : u32 {
  // The named slots begin at 4 and index the sprites array of the work record.
  HALOX_SPR_COLON = 4,
  HALOX_SPR_BATTERY = 5,
  HALOX_SPR_PANEL2 = 6,
  HALOX_SPR_POWER = 7,
  HALOX_SPR_HELP = 8,
  HALOX_SPR_EDIT = 9,
  HALOX_SPR_RADAR = 10,
  HALOX_SPR_PANEL0 = 11,
  HALOX_SPR_BEACON = 12,
  HALOX_SPR_MARKER = 13,
  // This is the last slot that HALOX_SPRITES, 20, leaves room for; another slot after it needs a
  // larger count.
  HALOX_SPR_TOUCH = 19,
};

// Both of these enums are one byte wide, so their values fit the record's u8 fields without
// narrowing.
enum : u8 { HALOX_AWAKE = 0, HALOX_ASLEEP = 1, HALOX_WOKEN = 2 };
enum : u8 { HALOX_EFFECT_TOUCH = 0, HALOX_EFFECT_FLASH = 1, HALOX_EFFECT_BUTTON = 2 };

// The numbers are not contiguous: 2 to 4 and 8 to 10 have no name here, so a table indexed by
// action needs 14 entries, not one for each name.
enum : u32 {
  HALOX_ACTION_NONE = 0,
  HALOX_ACTION_IRC = 1,
  HALOX_ACTION_VRD = 5,
  HALOX_ACTION_SYNC = 6,
  HALOX_ACTION_BEACON_VIEW = 7,
  HALOX_ACTION_RADAR = 11,
  HALOX_ACTION_HELP = 12,
  HALOX_ACTION_POWER = 13,
};

// Writing struct in the parameter declares HaloxSw ahead of its definition, which lets the record
// hold a pointer to a function that takes that same record.
typedef void (*HaloxSwState)(struct HaloxSw *work);
typedef void (*HaloxCallback)(void *arg);

// The position is kept beside the sprite in full 32-bit integers, while the touch point in the
// work record is kept in bytes.
struct HaloxTouchEffect {
  ClActor *sprite;
  s32 x, y;
};

// One pattern has a separate counter for each of the three lamps, but a single length, loop byte
// and active byte that they share.
struct HaloxPattern {
  u16 counters[HALOX_LAMPS];
  u16 length;
  u8 loops;
  u8 active;
};

// The flash carries its own step, fader and task manager pointers, apart from the fade and
// plainTasks fields of the hub's record.
struct HaloxFlash {
  u8 step;
  u32 mask;
  PaletteFade *fade;
  QJL_TCBMgr *tasks;
};

// One record is shared by the panel, lamp and input units, and nearly every function below takes
// it first. A field changed in one unit is therefore seen by the others, and the const queries
// near the end of the panel's list are the ones that promise to leave it alone.
struct HaloxSw {
  // The current state is a function pointer, not a number; a state function gets the whole record
  // and can replace this pointer to move on.
  HaloxSwState state;
  u16 heapId;
  FieldSubscreen *subscreen;
  GameSystem *system;
  GameData *gameData;
  // This points at a settings record held elsewhere, so a write through it changes that record and
  // not a private copy.
  HaloxSettings *settings;
  QJL_ArcTool *archive;
  u32 resources[HALOX_SPRITE_RESOURCES];  // palette, common chars, skin chars, cell sets 0 and 1
  ClActUnit *unit;
  ClActRenderer *renderer;
  // The touch effects hold sprite pointers of their own, outside the slots of the sprites array
  // below, so code that walks one array does not reach the other.
  HaloxTouchEffect touchEffects[HALOX_TOUCH_EFFECTS];
  ClActor *sprites[HALOX_SPRITES];
  // There are 17 colours for 10 dots, so a dot's number is not enough to tell which colour belongs
  // to it.
  u16 dotColours[HALOX_DOT_COLOURS];
  u8 surveyNotice, infoNotice, glowing;
  // The callback and its argument belong together; the argument is untyped, so whoever sets the
  // pair must make sure the function expects that type.
  HaloxCallback callback;
  void *callbackArg;
  QJL_TCBExMgr *taskMgr;
  QJL_TCBMgr *plainTasks;
  void *plainTaskMemory;
  QJL_TCB *vblankTask;
  QJL_TCBEx *glowTask;
  PaletteFade *fade;
  s32 panelTasks;
  u32 touchedAction;
  u32 startedAction;
  HaloxFlash flash;
  u16 lampRest[HALOX_LAMPS];
  u16 lampCurrent[HALOX_LAMPS];
  u16 lampChosen[HALOX_LAMPS];
  u16 lampColours[HALOX_LAMP_COLOURS];
  // One row of nine colours for each panel. The 9 is written out, so changing HALOX_LAMP_COLOURS,
  // which has the same value, does not resize it.
  u16 panelColours[HALOX_PANELS][9];
  // One row of sixteen colours, 32 bytes, for each panel.
  u16 skinColours[HALOX_PANELS][16];
  u8 touchedMarker;
  u8 effectSprite, effectAnim, effectKind;
  HaloxPattern patterns[HALOX_PATTERNS];
  u8 lampPattern[HALOX_LAMPS];
  u8 rotation;
  u8 newBeacon;
  u8 sleep;
  // A byte is enough for a screen of 256 by 192 dots, where x ends at 255 and y at 191; an offset
  // added to them needs a wider type or it wraps.
  u8 touchX, touchY;
  u8 lastActive;
  u8 seq, frames;
  u8 eventStep;
  u8 editing, dragging, skin;
  // One spot number for each of three markers; with 42 spots the numbers 0 to 41 fit a byte.
  u8 markerSpots[HALOX_LAMPS];
  u8 panelColour[HALOX_PANELS];
  u8 gender;
  u8 hubOn;
  u8 beaconShown;
  u8 eventDark, commDark, darkChanging, darkCounter;
  u8 repickLamps;
  u8 alertOn, ringing, intrusionShown, callKind, alertPending, alertDelay;
};

// The panel (mode 0 and 8 of the lower screen).
HaloxSw *HaloxSw_Create(HaloxSettings *settings, FieldSubscreen *subscreen, GameSystem *system, BOOL flash);
// Takes the same arguments as the plain create function, plus the callback and the argument handed
// to it.
HaloxSw *HaloxSw_CreateWithCallback(HaloxSettings *settings, FieldSubscreen *subscreen, GameSystem *system,
                                    HaloxCallback callback, void *arg, BOOL flash);
void HaloxSw_Update(HaloxSw *work, BOOL active);
void HaloxSw_Draw(HaloxSw *work);
GameEvent *HaloxSw_CheckEvent(HaloxSw *work, BOOL allowed, FieldSubscreen *subscreen);
void HaloxSw_Free(HaloxSw *work);
BOOL HaloxSw_Reload(HaloxSw *work);
BOOL HaloxSw_IsStartingVrd(HaloxSw *work);
void HaloxSw_StopRinging(HaloxSw *work);
BOOL HaloxSw_IsDark(const HaloxSw *work);
BOOL HaloxSw_IsCalled(const HaloxSw *work);
BOOL HaloxSw_IsIdle(const HaloxSw *work);

// Lamps, patterns and beacon dots (halox_lamp.cpp).
void HaloxLamp_Load(HaloxSw *work);
void HaloxLamp_InitNormal(HaloxSw *work);
void HaloxLamp_InitStartUp(HaloxSw *work);
void HaloxLamp_UpdatePatterns(HaloxSw *work);
void HaloxLamp_UpdateLamps(HaloxSw *work);
void HaloxLamp_AllOut(HaloxSw *work);
void HaloxLamp_ResetCounters(HaloxSw *work);
void HaloxLamp_UpdateDots(HaloxSw *work);

// Sprites, touch and colours (halox_sw_input.cpp).
void HaloxSw_CreateSprites(HaloxSw *work);
void HaloxSw_FreeSprites(HaloxSw *work);
void HaloxSw_ShowSprites(HaloxSw *work, BOOL shown);
void HaloxSw_ShowPanelSprites(HaloxSw *work, u32 panel);
void HaloxSw_LoadAllColours(HaloxSw *work);
void HaloxSw_LoadPanelColours(HaloxSw *work, u32 panel);
void HaloxSw_DimPanel(HaloxSw *work, u32 panel, u8 strength, u16 colour);
// marker is below 3, the length of markerSpots, and spot is below HALOX_MARKER_SPOTS.
void HaloxSw_PlaceMarker(HaloxSw *work, u32 marker, u32 spot);
void HaloxSw_ReadTouch(HaloxSw *work);
void HaloxSw_StartTouchEffect(HaloxSw *work);
BOOL HaloxSw_TouchEffectsRunning(const HaloxSw *work);
void HaloxSw_FreeTouchEffects(HaloxSw *work);
// Starting and running are separate calls: the mask is given once here, and HaloxSw_RunFlash takes
// only the record, so what the flash needs between calls has to live in it.
void HaloxSw_StartFlash(HaloxSw *work, u32 mask);
BOOL HaloxSw_RunFlash(HaloxSw *work);
void HaloxSw_UpdateClock(HaloxSw *work);
void HaloxSw_LoadCustomSkin(HaloxSw *work);
void HaloxSw_SetSpriteAnim(HaloxSw *work, u32 slot, u16 anim);
void HaloxSw_SetSpriteAutoAnim(HaloxSw *work, u32 slot, BOOL on);
void HaloxSw_Transfer(HaloxSw *work);

} // namespace QZ_NS
