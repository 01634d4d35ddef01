// The field's lower screen: thirteen modes, one shown at a time, changed
// behind a wipe of the lower screen or at once, remembered across map loads.
// The field menu is mode 1; the other modes' screens belong to their own
// modules, reached through the mode table.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// One object stands for the lower screen and holds the current mode, the mode wanted next and the
// state of the change between them. What a mode does comes from a table of function pointers, and
// its screen object hangs on an untyped work pointer. Requests start a wiped change that
// FieldSubscreen_Update carries through over several frames, while the immediate variant does
// without the wipe. The screens' own functions are declared at the end for the table's entries to
// call.
struct Field;
struct GameEvent;
struct GameSystem;
struct HaloxSettings;
struct FieldMenu;

typedef void (*FieldSubscreenCallback)(void *work);

enum : u32 {
  SUBSCREEN_MODES = 13,
  // Equal to the mode count and so one past the last valid mode, 12. Neither this nor
  // SUBSCREEN_FIRST_INIT may be used as an index into the mode table.
  SUBSCREEN_NO_OVERRIDE = 13,   // the mode choice's "nothing forced"
  SUBSCREEN_FIRST_INIT = 14,    // the previous mode given to the first Init
  SUBSCREEN_HUB = 0,
  SUBSCREEN_MENU = 1,
  SUBSCREEN_BEACON_VIEW = 4,
  SUBSCREEN_NO_GEAR_FORCED = 5,
  SUBSCREEN_HUB_POWER_ON = 8,
  SUBSCREEN_FMISSION = 10,
  SUBSCREEN_MENU_WORK_HEAP = 112,
  SUBSCREEN_MENU_LAYER = 4,
  SUBSCREEN_MENU_INFO_PALETTE = 14,
  SUBSCREEN_BACKDROP_ARCHIVE = 70,
  SUBSCREEN_BACKDROP_LAYER = 1,
  SUBSCREEN_BACKDROP_CHAR = 100,
  SUBSCREEN_RETURN_CHOSEN = 3,     // the field menu's: an item chosen
  // Shares the value 4 with SUBSCREEN_BEACON_VIEW and SUBSCREEN_MENU_LAYER; the compiler will not
  // notice if one is used for another, as all are plain u32 constants of one enum.
  SUBSCREEN_RETURN_CANCELLED = 4,  // and cancelled
};

// A wiped change goes through these in rising order and back to idle. The numbers skip 3, so
// stepping by adding one does not lead from the end of the fade-out to the fade-in.
enum : u32 {
  SUBSCREEN_IDLE = 0,
  SUBSCREEN_FADE_OUT = 1,
  SUBSCREEN_FADE_OUT_WAIT = 2,
  SUBSCREEN_FADE_IN = 4,
  SUBSCREEN_FADE_IN_WAIT = 5,
};

struct FieldSubscreen {
  u32 mode;
  // Kept apart from the current mode because the old screen must go on working until the wipe has
  // covered it.
  u32 nextMode;
  u32 changeState;
  u16 heapId;
  u32 returnMode;
  Field *field;
  FieldSubscreenCallback powerOnCallback;
  // Handed to the callback as its only argument, so whatever it points to must live until the
  // callback has run.
  void *powerOnArg;
  // The type behind this depends on the mode: a HaloxSw, a Report, a Dowsing and so on. Cast it
  // only in functions that belong to the current mode.
  void *work;
};

struct FieldSubscreenDef {
  // Though unread, it holds the first place in the record, so a table row written by position must
  // give a value for it before the init function.
  u32 lead;  // not read
  void (*init)(FieldSubscreen *subscreen, u32 previous);
  // Entries receive the whole subscreen, while the screens' update functions take their own type
  // and some take no idle flag. A row therefore needs a small function that fetches the work
  // pointer and passes it on.
  void (*update)(FieldSubscreen *subscreen, BOOL idle);
  void (*altFrame)(FieldSubscreen *subscreen, BOOL idle);
  // Hands back an event to be started, which is how a touch on the lower screen can lead to
  // something in the field.
  GameEvent *(*checkEvent)(FieldSubscreen *subscreen, BOOL flag);
  void (*terminate)(FieldSubscreen *subscreen);
  void (*draw)(FieldSubscreen *subscreen);
};

FieldSubscreen *FieldSubscreen_Create(HeapID heap, Field *field, u32 wanted);
u32 FieldSubscreen_Free(FieldSubscreen *subscreen);
void FieldSubscreen_Update(FieldSubscreen *subscreen);
void FieldSubscreen_UpdateAltFrame(FieldSubscreen *subscreen);
GameEvent *FieldSubscreen_CheckGameEvents(FieldSubscreen *subscreen, BOOL flag);
BOOL FieldSubscreen_IsReady(FieldSubscreen *subscreen);
void FieldSubscreen_ReqChange(FieldSubscreen *subscreen, u32 wanted);
// The plain request has no place for a callback; use this one when something must be told once the
// power-on screen is through.
void FieldSubscreen_ReqChangeEx(FieldSubscreen *subscreen, u32 wanted, FieldSubscreenCallback callback, void *arg);
void FieldSubscreen_ChangeImm(FieldSubscreen *subscreen, u32 wanted);
u32 FieldSubscreen_GetScreenID(FieldSubscreen *subscreen);
u32 FieldSubscreen_GetIDForChange(FieldSubscreen *subscreen, u32 wanted);
// The answer may be SUBSCREEN_NO_OVERRIDE, so compare with 13 before using it as a mode.
u32 FieldSubscreen_GetOverrideScreen(FieldSubscreen *subscreen);
u32 FieldSubscreen_GetReturnSubscreen(FieldSubscreen *subscreen);
void FieldSubscreen_SaveReturnSubscreen(FieldSubscreen *subscreen, u32 value);
void FieldSubscreen_ResetReturnSubscreen(FieldSubscreen *subscreen);
s32 FieldSubscreen_GetMenuSelectedButton(FieldSubscreen *subscreen);
void FieldSubscreen_SetMenuSelectedButton(FieldSubscreen *subscreen, s32 item);
void *FieldSubscreen_GetHalox(FieldSubscreen *subscreen);
void FieldSubscreen_LoadBackdrop(FieldSubscreen *subscreen, HeapID heap);
void FieldSubscreen_ResumeField(FieldSubscreen *subscreen, HeapID heap);
BOOL FieldSubscreen_Report_IsReady(FieldSubscreen *subscreen);
void FieldSubscreen_Report_InitSave(FieldSubscreen *subscreen);
void FieldSubscreen_Report_StartBar(FieldSubscreen *subscreen);
BOOL FieldSubscreen_Report_IsBarFull(FieldSubscreen *subscreen);
void FieldSubscreen_Report_StopBar(FieldSubscreen *subscreen);
BOOL FieldSubscreen_Report_IsLargeSave(FieldSubscreen *subscreen);

// The other modes' screens, each its own module's.
struct HaloxSw;
struct NoGear;
struct ZalnSubscreen;
struct UnionSubdisp;
struct BeaconView;
struct FMissionView;
struct Dowsing;
struct ReportWork;
// Since this is an alias, writing "struct Report;" in a file that includes this header does not
// compile; forward-declare ReportWork instead.
typedef ReportWork Report;
struct HaloxPowerOnOff;
struct InfDungeonRetire;

HaloxSw *HaloxSw_Create(HaloxSettings *settings, FieldSubscreen *subscreen, GameSystem *system, BOOL powerOnAnim);
HaloxSw *HaloxSw_CreateWithCallback(HaloxSettings *settings, FieldSubscreen *subscreen, GameSystem *system,
                                    FieldSubscreenCallback callback, void *arg, BOOL on);
void HaloxSw_Update(HaloxSw *screen, BOOL idle);
void HaloxSw_Draw(HaloxSw *screen);
void HaloxSw_Free(HaloxSw *screen);
BOOL HaloxSw_Reload(HaloxSw *screen);
GameEvent *HaloxSw_CheckEvent(HaloxSw *screen, BOOL flag, FieldSubscreen *subscreen);
NoGear *NoGear_Create(HaloxSettings *settings, FieldSubscreen *subscreen, GameSystem *system);
void NoGear_Update(NoGear *screen, BOOL idle);
void NoGear_Draw(NoGear *screen);
void NoGear_Free(NoGear *screen);
ZalnSubscreen *ZalnSubscreen_Create(HaloxSettings *settings, FieldSubscreen *subscreen, GameSystem *system);
void ZalnSubscreen_Update(ZalnSubscreen *screen, BOOL idle);
void ZalnSubscreen_Draw(ZalnSubscreen *screen);
void ZalnSubscreen_Free(ZalnSubscreen *screen);
// Gets no subscreen, unlike most of the other creators, so this screen has to reach everything
// through the game system.
UnionSubdisp *UnionSubdisp_Create(GameSystem *system);
void UnionSubdisp_Free(UnionSubdisp *screen);
void UnionSubdisp_Update(UnionSubdisp *screen, BOOL active);
void UnionSubdisp_UpdateAltFrame(UnionSubdisp *screen, BOOL active);
BOOL UnionMain_IsIdle(GameSystem *system);
BeaconView *BeaconView_Init(GameSystem *system, FieldSubscreen *subscreen);
void BeaconView_Exit(BeaconView *screen);
void BeaconView_Update(BeaconView *screen, BOOL idle);
void BeaconView_Draw(BeaconView *screen);
GameEvent *BeaconView_CheckEvent(BeaconView *screen, BOOL flag);
FMissionView *FMissionView_Create(GameSystem *system, FieldSubscreen *subscreen);
void FMissionView_Free(FMissionView *screen);
void FMissionView_Update(FMissionView *screen, BOOL idle);
BOOL FMissionView_IsPrinting(FMissionView *screen);
GameEvent *FMissionView_CheckEvent(FMissionView *screen, BOOL flag);
// Two heaps of the same type stand side by side, so swapping them compiles; the work heap comes
// first.
Dowsing *Dowsing_Create(HeapID workHeap, HeapID heap, FieldSubscreen *subscreen, Field *field);
void Dowsing_UpdateAltFrame(Dowsing *screen, BOOL idle);
void Dowsing_Free(Dowsing *screen);
void Dowsing_Update(Dowsing *screen, BOOL idle);
Report *Report_Create(GameSystem *system, HeapID heap);
void Report_Free(Report *screen);
void Report_Update(Report *screen);
void Report_UpdateAltFrame(Report *screen);
// field_save.h uses the Report_ prefix too, for functions that take an EventSaveWork. Only the
// parameter type tells the two families apart.
BOOL Report_IsReady(Report *screen);
void Report_InitSave(Report *screen);
BOOL Report_IsLargeSave(Report *screen);
void Report_StartBar(Report *screen);
BOOL Report_IsBarFull(Report *screen);
void Report_StopBar(Report *screen);
HaloxPowerOnOff *HaloxPowerOnOff_Create(FieldSubscreen *subscreen, GameSystem *system, HeapID heap);
void HaloxPowerOnOff_Update(HaloxPowerOnOff *screen, BOOL idle);
void HaloxPowerOnOff_Free(HaloxPowerOnOff *screen);
InfDungeonRetire *InfDungeonRetire_Create(FieldSubscreen *subscreen, GameSystem *system, HeapID heap);
// Has no idle flag, so the caller must decide for itself whether to run this during a mode change.
void InfDungeonRetire_Update(InfDungeonRetire *screen);
void InfDungeonRetire_Free(InfDungeonRetire *screen);

} // namespace QZ_NS
