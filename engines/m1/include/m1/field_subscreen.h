// The field's lower screen: one of ten panels, changed behind a wipe of the
// lower screen or at once, given the field's frames, and asked for the
// game events its panel starts.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct Field;
struct GSYS;
struct GameData;
struct GameEvent;
struct EventWork;
struct QJL_BGSysLayerHeader;
struct HaloxSettings;

// Modes, states, layers and a heap number share this one enum, so equal values mean different
// things and the compiler will not catch a mix-up: 4 is SUBSCREEN_BEACONS, SUBSCREEN_START_WIPE_IN
// and SUBSCREEN_MENU_LAYER.
enum : u32 {
  SUBSCREEN_HUB = 0,
  SUBSCREEN_FIELD_MENU = 1,
  SUBSCREEN_LINK_ROOM = 2,
  SUBSCREEN_INTRUDE = 3,
  SUBSCREEN_BEACONS = 4,
  SUBSCREEN_NO_HUB = 5,
  SUBSCREEN_DOWSING = 6,
  SUBSCREEN_REPORT = 7,
  SUBSCREEN_HUB_POWER_ON = 8,
  SUBSCREEN_HUB_POWER_ON_OFF = 9,
  // The count of the modes above, 0 to 9, and not a mode itself. A new mode goes before it and
  // needs its own row in the mode table.
  SUBSCREEN_MODES = 10,
  // Lies past the ten modes, so it can mark that there is no mode but must not be used to index
  // the mode table.
  SUBSCREEN_NO_PREVIOUS = 11,
  // States.
  SUBSCREEN_RUNNING = 0,
  // The named states skip 3, going from SUBSCREEN_WIPING_OUT at 2 to SUBSCREEN_START_WIPE_IN at 4,
  // so code that adds one to the state would land on a value without a name.
  SUBSCREEN_CHANGE_REQUESTED = 1,
  SUBSCREEN_WIPING_OUT = 2,
  SUBSCREEN_START_WIPE_IN = 4,
  SUBSCREEN_WIPING_IN = 5,
  // The field menu's layer and heap.
  SUBSCREEN_MENU_LAYER = 4,
  SUBSCREEN_MENU_INFO_PALETTE = 14,
  SUBSCREEN_PANEL_HEAP = 112,
  SUBSCREEN_BACKDROP_ARCHIVE = 71,
  SUBSCREEN_BACKDROP_LAYER = 1,
  REPORT_TEXT_LAYER = 6,  // the save report's window and yes/no menu
};

// The field menu's layer set-up.
extern QJL_BGSysLayerHeader field_subscreen_sFieldMenuBGSetup;

typedef void (*FieldSubscreenCallback)(void *argument);

// The mode in use and the one asked for are kept apart, because a change behind a wipe spans
// several frames during which the old panel is still the current one. The state tells how far that
// change has come.
struct FieldSubscreen {
  u32 mode;
  u32 nextMode;
  u32 state;
  u16 heapId;
  // Kept apart from nextMode: this is a mode to go back to later, not a change under way.
  u32 returnMode;
  Field *field;
  FieldSubscreenCallback callback;
  void *callbackArg;
  // Untyped, so what it points to follows from the mode: read as another panel's type, it would
  // give garbage. There is one pointer for all panels, so the old panel has to be given up before
  // the new one is stored here, or the old one can no longer be freed.
  void *work;      // the panel's own
  u8 infoBar;      // the field menu made the info bar
};

// A row of the mode table; a missing function is null.
struct FieldSubscreenMode {
  // Any entry of a row may be null, so test it before the call. The previous mode is handed in,
  // which lets a panel start differently depending on what it replaces.
  void (*init)(FieldSubscreen *subscreen, u32 previous);
  void (*update)(FieldSubscreen *subscreen, BOOL active);
  void (*updateAltFrame)(FieldSubscreen *subscreen, BOOL active);
  // Hands back a game event for the caller to take on instead of running it here.
  GameEvent *(*checkEvent)(FieldSubscreen *subscreen, BOOL argument);
  void (*terminate)(FieldSubscreen *subscreen);
  void (*draw)(FieldSubscreen *subscreen);
};

// The remembered mode is what FieldSubscreen_Free returned for the field before: a screen freed in
// SUBSCREEN_DOWSING gives 6, and passing that 6 here carries the choice over.
FieldSubscreen *FieldSubscreen_Create(HeapID heap, Field *field, u32 rememberedMode);
// The mode in use when freed, for the next field.
u32 FieldSubscreen_Free(FieldSubscreen *subscreen);
u32 FieldSubscreen_GetIDForChange(FieldSubscreen *subscreen, u32 mode);
void FieldSubscreen_Update(FieldSubscreen *subscreen);
void FieldSubscreen_UpdateAltFrame(FieldSubscreen *subscreen);
GameEvent *FieldSubscreen_CheckGameEvents(FieldSubscreen *subscreen, BOOL argument);
BOOL FieldSubscreen_IsReady(FieldSubscreen *subscreen);
// Asks for a change and does not finish it: the wipe needs later frames, so FieldSubscreen_Update
// must keep running before the new panel can be relied on.
void FieldSubscreen_ReqChange(FieldSubscreen *subscreen, u32 mode);
// The argument is held as a bare pointer until the callback is made, so what it points to must
// live at least that long; a local of the calling function would not.
void FieldSubscreen_ReqChangeEx(FieldSubscreen *subscreen, u32 mode, FieldSubscreenCallback callback, void *argument);
// The way without a wipe, for when the caller cannot wait over several frames.
void FieldSubscreen_ChangeImm(FieldSubscreen *subscreen, u32 mode);
u32 FieldSubscreen_GetScreenID(FieldSubscreen *subscreen);
u32 FieldSubscreen_GetReturnSubscreen(FieldSubscreen *subscreen);
void FieldSubscreen_SaveReturnSubscreen(FieldSubscreen *subscreen, u32 mode);
void FieldSubscreen_ResetReturnSubscreen(FieldSubscreen *subscreen);
void FieldSubscreen_ResumeField(FieldSubscreen *subscreen, HeapID heap);
void FieldSubscreen_LoadBackdrop(FieldSubscreen *subscreen, HeapID heap);
// The button belongs to the field menu's panel, so this and the setter have a meaning while
// SUBSCREEN_FIELD_MENU is the mode.
u32 FieldSubscreen_GetMenuSelectedButton(FieldSubscreen *subscreen);
void FieldSubscreen_SetMenuSelectedButton(FieldSubscreen *subscreen, u32 button);
void *FieldSubscreen_GetHalox(FieldSubscreen *subscreen);
// This and the Report calls below reach the save report's panel through the subscreen, so that the
// save needs no pointer to the panel. They count on SUBSCREEN_REPORT being the mode, since the
// work pointer is another panel's otherwise.
BOOL FieldSubscreen_Report_IsReady(FieldSubscreen *subscreen);
void FieldSubscreen_Report_InitSave(FieldSubscreen *subscreen);
void FieldSubscreen_Report_StartBar(FieldSubscreen *subscreen);
BOOL FieldSubscreen_Report_IsBarFull(FieldSubscreen *subscreen);
void FieldSubscreen_Report_StopBar(FieldSubscreen *subscreen);
BOOL FieldSubscreen_Report_IsLargeSave(FieldSubscreen *subscreen);

// ---- the panels' own operations (their overlays' code)

struct HaloxSw;
struct NoHalox;
struct UnionSubdisp;
struct IntrudeSubdisp;
struct BeaconView;
struct Dowsing;
struct Report;
struct HaloxPowerOnOff;
struct FieldMenu;

HaloxSw *HaloxSw_Create(HaloxSettings *settings, FieldSubscreen *subscreen, GSYS *gsys, BOOL switchOn);
HaloxSw *HaloxSw_CreateWithCallback(HaloxSettings *settings, FieldSubscreen *subscreen, GSYS *gsys,
                                    FieldSubscreenCallback callback, void *argument, BOOL on);
void HaloxSw_Update(HaloxSw *panel, BOOL active);
// 1 once the panel has answered a low-battery switch-off.
BOOL HaloxSw_Reload(HaloxSw *panel);
// Unlike the other panels' event checks, this one is also given the subscreen.
GameEvent *HaloxSw_CheckEvent(HaloxSw *panel, BOOL argument, FieldSubscreen *subscreen);
void HaloxSw_Draw(HaloxSw *panel);
void HaloxSw_Free(HaloxSw *panel);
NoHalox *NoHalox_Create(FieldSubscreen *subscreen, GSYS *gsys);
void NoHalox_Update(NoHalox *panel, BOOL active);
void NoHalox_Draw(NoHalox *panel);
void NoHalox_Free(NoHalox *panel);
UnionSubdisp *UnionSubdisp_Create(GSYS *gsys);
void UnionSubdisp_Update(UnionSubdisp *panel, BOOL active);
void UnionSubdisp_UpdateAltFrame(UnionSubdisp *panel, BOOL active);
void UnionSubdisp_Free(UnionSubdisp *panel);
BOOL UnionMain_IsIdle(GSYS *gsys);
IntrudeSubdisp *IntrudeSubdisp_Create(GSYS *gsys);
void IntrudeSubdisp_Update(IntrudeSubdisp *panel, BOOL active);
void IntrudeSubdisp_UpdateAltFrame(IntrudeSubdisp *panel, BOOL active);
GameEvent *IntrudeSubdisp_CheckEvent(IntrudeSubdisp *panel, BOOL argument);
void IntrudeSubdisp_Free(IntrudeSubdisp *panel);
BeaconView *BeaconView_Init(GSYS *gsys, FieldSubscreen *subscreen);
void BeaconView_Update(BeaconView *panel, BOOL active);
void BeaconView_UpdateAltFrame(BeaconView *panel, BOOL active);
GameEvent *BeaconView_CheckEvent(BeaconView *panel, BOOL argument);
void BeaconView_Free(BeaconView *panel);
Dowsing *Dowsing_Create(HeapID heap, FieldSubscreen *subscreen, Field *field);
void Dowsing_Update(Dowsing *panel, BOOL active);
void Dowsing_UpdateAltFrame(Dowsing *panel, BOOL active);
void Dowsing_Free(Dowsing *panel);
// These functions take a Report, while those of the same prefix in field_save.h take an
// EventSaveWork: the panel on the lower screen and the save's own window are separate objects,
// each with its own freeing.
Report *Report_Create(GSYS *gsys, HeapID heap);
// Takes no active flag, so a mode table function that calls it has to decide for itself what to do
// when the panel is inactive. FieldMenu_Update is the same.
void Report_Update(Report *panel);
void Report_UpdateAltFrame(Report *panel);
void Report_Free(Report *panel);
BOOL Report_IsReady(Report *panel);
void Report_InitSave(Report *panel);
void Report_StartBar(Report *panel);
BOOL Report_IsBarFull(Report *panel);
void Report_StopBar(Report *panel);
BOOL Report_IsLargeSave(Report *panel);
HaloxPowerOnOff *HaloxPowerOnOff_Create(FieldSubscreen *subscreen, GSYS *gsys, HeapID heap);
void HaloxPowerOnOff_Update(HaloxPowerOnOff *panel, BOOL active);
void HaloxPowerOnOff_Free(HaloxPowerOnOff *panel);
// Takes two heaps of the same type, one for the menu and one for the subscreen; swapping them
// compiles without a warning.
FieldMenu *FieldMenu_Create(HeapID heap, HeapID subscreenHeap, FieldSubscreen *subscreen, Field *field, BOOL animate);
u32 FieldMenu_GetMenuType(GameData *gd, EventWork *work, u32 zone);
void FieldMenu_LoadBar(HeapID heap, BOOL animate);
void FieldMenu_Update(FieldMenu *menu);
void FieldMenu_UpdateAltFrame(FieldMenu *menu);
void FieldMenu_Free(FieldMenu *menu);
u32 FieldMenu_GetSelectedButton(FieldMenu *menu);
void FieldMenu_SetSelectedButton(FieldMenu *menu, u32 button);
void MsgBGPrinter_LoadWindowGraphics(u8 layer, HeapID heap);
void setAlphaBlend_wrapper(BOOL on);

}  // namespace QZ_NS
