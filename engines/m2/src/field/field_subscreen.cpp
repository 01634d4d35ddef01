// The field's lower screen: the mode table, the choice of a mode (forced by
// the zone, the hub's settings or a festival mission), changes behind a wipe
// of the lower screen or at once, and the field menu's mode with its layer,
// information bar and bottom bar.
#include "m2/field_subscreen.h"

#include <cstdio>

#include "m2/bg_sys.h"
#include "m2/event_data.h"
#include "m2/field_disp_control.h"
#include "m2/field_menu_screen.h"
#include "m2/field_msgbg.h"
#include "m2/fieldmap.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/info_win.h"
#include "m2/link_festival.h"
#include "m2/ovl.h"
#include "m2/wipe.h"
#include "m2/zone_data.h"
#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// Drives the lower screen through a table of function pointers, one row for each mode. A row's
// init builds the mode's object and stores it in the shared work pointer, and the row's other
// functions cast it back, so work may only be used together with the current mode. A request is
// first turned into a permitted mode, then FieldSubscreen_Update wipes out, ends the old mode,
// starts the new one and wipes in, or FieldSubscreen_ChangeImm swaps within the call.
// Alternate-frame work and event checks run only while no change is in progress.
QZ_MACHDATA QJL_BGSysHeader sFieldMenuBGSetup;
QZ_ASSET(QZ_GAME_CODE, "field_subscreen_sFieldMenuBGSetup", sFieldMenuBGSetup, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  OVL_HUB = 79,
  OVL_NO_GEAR = 80,
  OVL_ZALN = 81,
  OVL_UNION = 82,
  OVL_BEACON_COMMON = 83,
  OVL_BEACON_VIEW = 84,
  OVL_FMISSION_VIEW = 85,
  OVL_DOWSING = 86,
  OVL_REPORT = 87,
  OVL_HUB_POWER = 88,
  BACKDROP_PALETTE_FILE = 0,
  BACKDROP_CHAR_FILE = 4,
  BACKDROP_SCREEN_FILE = 17,
  BACKDROP_PALETTE_OFFSET = 320,
  BACKDROP_PALETTE_SIZE = 32,
  // The enum is unsigned, so -6 is held as 0xFFFFFFFA; the cast to s32 in
  // FieldSubscreen_LoadBackdrop turns it back into -6.
  BACKDROP_BRIGHTNESS = (u32)-6,
  MENU_TYPE_UNION = 1,
  // Highest mode FieldSubscreen_Create takes from its caller. It has to stay within the rows of
  // sFieldSubscreenDefs, because the mode is used as an index with no further check.
  MAX_SAVED_MODE = 12,
};

GameSystem *System(FieldSubscreen *s) { return Field_GetGameSystem(s->field); }
GameData *Data(FieldSubscreen *s) { return GSYS_GetGameData(System(s)); }
HaloxSettings *Settings(FieldSubscreen *s) { return HaloxSettings_GetFromGameData(Data(s)); }
// Gives the idle flag that the update functions receive: true while no event runs on the field.
BOOL FieldIdle(FieldSubscreen *s) { return !Field_IsEventRunning(s->field); }

// A system without a festival object counts as having no mission, so the status is read only after
// the null test.
BOOL FestMissionActive(GameSystem *system) {
  LinkFestival *fest = GSYS_GetLinkFestival(system);
  return fest && getStatusOfFesMission(fest);
}

// ---------------------------------------------------------------- mode 0 and 8: the hub

void Hub_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_HUB);
  GameSystem *system = System(s);
  HaloxSettings *settings = Settings(s);
  const BOOL on = GSYS_IsHaloxOn(system);
  // The last argument is true only when the hub is on now but the stored state says it was off: on
  // = 1 with was-on = 0 gives 1, and on = 1 with was-on = 1 gives 0. It must therefore be worked
  // out before the next line overwrites the stored state.
  s->work = HaloxSw_Create(settings, s, system, on && !HaloxSettings_GetWasOn(settings));
  HaloxSettings_SetWasOn(settings, on);
  // The object has just been built from the present power state. A flag left set with the hub off
  // would make Hub_Update reload it on the first idle frame.
  GSYS_ClearLowBatteryHaloxOff(system);
}

void Hub_InitPowerOn(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_HUB);
  GameSystem *system = System(s);
  HaloxSettings *settings = Settings(s);
  const BOOL on = GSYS_IsHaloxOn(system);
  // Hands over the callback and argument that FieldSubscreen_ReqChangeEx stored, so they have to
  // be in place before the swap reaches this init.
  s->work = HaloxSw_CreateWithCallback(settings, s, system, s->powerOnCallback, s->powerOnArg, on);
  HaloxSettings_SetWasOn(settings, on);
  GSYS_ClearLowBatteryHaloxOff(system);
  // The hub goes on as mode 0.
  s->mode = s->nextMode = SUBSCREEN_HUB;
}

void Hub_Update(FieldSubscreen *s, BOOL idle) {
  GameSystem *system = System(s);
  // The flag is handled only while idle. If the hub is on again it is simply dropped; otherwise a
  // reload is tried, and a failed reload leaves the flag set so that the next idle frame tries
  // again.
  if (idle && GSYS_IsLowBatteryHaloxOff(system)) {
    if (GSYS_IsHaloxOn(system)) {
      GSYS_ClearLowBatteryHaloxOff(system);
    } else if (HaloxSw_Reload((HaloxSw *)s->work)) {
      // Storing the off state here makes the next Hub_Init with the hub on see a change from off
      // to on.
      HaloxSettings_SetWasOn(Settings(s), FALSE);
      GSYS_ClearLowBatteryHaloxOff(system);
    }
  }
  HaloxSw_Update((HaloxSw *)s->work, idle);
}

GameEvent *Hub_CheckEvent(FieldSubscreen *s, BOOL flag) { return HaloxSw_CheckEvent((HaloxSw *)s->work, flag, s); }
void Hub_Terminate(FieldSubscreen *s) {
  // The object is freed while its overlay is still loaded, the reverse of the order in init. The
  // other modes with overlays keep the same order.
  HaloxSw_Free((HaloxSw *)s->work);
  QJL_OvlUnload(OVL_HUB);
}
void Hub_Draw(FieldSubscreen *s) { HaloxSw_Draw((HaloxSw *)s->work); }

// ---------------------------------------------------------------- mode 1: the field menu

BOOL MenuTypeIsUnion(FieldSubscreen *s) {
  // The type is worked out anew at each call and not remembered. Menu_Init and Menu_Terminate both
  // ask, so the answer must stay the same while the menu is up for InfoWin_Init and InfoWin_Exit
  // to remain paired.
  GameData *gd = Data(s);
  return FieldMenu_GetMenuType(gd, GameData_GetEventWork(gd), Field_GetPlayerStateZoneID(s->field)) == MENU_TYPE_UNION;
}

void Menu_Init(FieldSubscreen *s, u32 previous) {
  // Decides by the mode being left whether the menu scrolls in: coming from 0, 2 to 6 or 10 it
  // does, so 4 gives true and 7 gives false. The menu and its bottom bar get the same answer and
  // so move together.
  const BOOL scrollIn = previous == 0 || (previous >= 2 && previous <= 6) || previous == 10;
  // The information bar is given this layer, so the layer is created, enabled and cleared before
  // InfoWin_Init. Menu_Terminate releases it last, after the bar and the menu are gone.
  QJL_BGSysCreateBG(SUBSCREEN_MENU_LAYER, &sFieldMenuBGSetup, BG_MODE_TEXT);
  QJL_BGSysSetBGEnabled(SUBSCREEN_MENU_LAYER, TRUE);
  QJL_BGSysClearScr(SUBSCREEN_MENU_LAYER);
  QJL_BGSysFillChar(SUBSCREEN_MENU_LAYER, 0, 1, 0);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  s->work = FieldMenu_Create(SUBSCREEN_MENU_WORK_HEAP, s->heapId, s, s->field, scrollIn);
  if (!MenuTypeIsUnion(s)) InfoWin_Init(SUBSCREEN_MENU_LAYER, SUBSCREEN_MENU_INFO_PALETTE, Data(s), s->heapId);
  FieldMenu_LoadBar(s->heapId, scrollIn);
}

void Menu_Update(FieldSubscreen *s, BOOL) {
  FieldMenu_Update((FieldMenu *)s->work);
  InfoWin_Update();
}
// Scrolling is stepped on the alternate frames, which FieldSubscreen_UpdateAltFrame withholds
// during a change, so the menu does not scroll until the wipe in has finished.
void Menu_AltFrame(FieldSubscreen *s, BOOL) { FieldMenu_UpdateScroll((FieldMenu *)s->work); }
void Menu_Terminate(FieldSubscreen *s) {
  if (!MenuTypeIsUnion(s)) InfoWin_Exit();
  FieldMenu_Free((FieldMenu *)s->work);
  s->work = nullptr;
  QJL_BGSysReleaseBG(SUBSCREEN_MENU_LAYER);
}

// ---------------------------------------------------------------- mode 2: the union room

void Union_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_UNION);
  s->work = UnionSubdisp_Create(System(s));
}
void Union_Update(FieldSubscreen *s, BOOL idle) {
  // The mode counts as idle only when the field and the union room both are; the room is not asked
  // while a field event runs.
  UnionSubdisp_Update((UnionSubdisp *)s->work, idle && UnionMain_IsIdle(System(s)));
}
void Union_AltFrame(FieldSubscreen *s, BOOL idle) {
  UnionSubdisp_UpdateAltFrame((UnionSubdisp *)s->work, idle && UnionMain_IsIdle(System(s)));
}
void Union_Terminate(FieldSubscreen *s) {
  UnionSubdisp_Free((UnionSubdisp *)s->work);
  QJL_OvlUnload(OVL_UNION);
}

// ---------------------------------------------------------------- modes 3 and 5: the hub unavailable

void NoGear_Init(FieldSubscreen *s, u32) {
  // Rows 3 and 5 share these functions and build the same kind of object, so a change here affects
  // both modes.
  QJL_OvlLoad(OVL_NO_GEAR);
  s->work = NoGear_Create(Settings(s), s, System(s));
}
void NoGear_UpdateMode(FieldSubscreen *s, BOOL idle) { NoGear_Update((NoGear *)s->work, idle); }
void NoGear_Terminate(FieldSubscreen *s) {
  NoGear_Free((NoGear *)s->work);
  QJL_OvlUnload(OVL_NO_GEAR);
}
void NoGear_DrawMode(FieldSubscreen *s) { NoGear_Draw((NoGear *)s->work); }

// ---------------------------------------------------------------- mode 4: the beacon view

void Beacon_Init(FieldSubscreen *s, u32) {
  // The common overlay is loaded before the view that goes with it and unloaded after it.
  // Mission_Init loads the same common overlay, which works because a swap ends the old mode
  // before it starts the new one.
  QJL_OvlLoad(OVL_BEACON_COMMON);
  QJL_OvlLoad(OVL_BEACON_VIEW);
  s->work = BeaconView_Init(System(s), s);
}
void Beacon_Update(FieldSubscreen *s, BOOL idle) { BeaconView_Update((BeaconView *)s->work, idle); }
void Beacon_AltFrame(FieldSubscreen *s, BOOL) { BeaconView_Draw((BeaconView *)s->work); }
GameEvent *Beacon_CheckEvent(FieldSubscreen *s, BOOL flag) { return BeaconView_CheckEvent((BeaconView *)s->work, flag); }
void Beacon_Terminate(FieldSubscreen *s) {
  BeaconView_Exit((BeaconView *)s->work);
  QJL_OvlUnload(OVL_BEACON_VIEW);
  QJL_OvlUnload(OVL_BEACON_COMMON);
}

// ---------------------------------------------------------------- mode 6: dowsing

void Dowsing_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_DOWSING);
  s->work = Dowsing_Create(SUBSCREEN_MENU_WORK_HEAP, s->heapId, s, s->field);
}
void Dowsing_UpdateMode(FieldSubscreen *s, BOOL idle) { Dowsing_Update((Dowsing *)s->work, idle); }
void Dowsing_AltFrame(FieldSubscreen *s, BOOL idle) { Dowsing_UpdateAltFrame((Dowsing *)s->work, idle); }
void Dowsing_Terminate(FieldSubscreen *s) {
  Dowsing_Free((Dowsing *)s->work);
  QJL_OvlUnload(OVL_DOWSING);
}

// ---------------------------------------------------------------- mode 7: the save report

void Report_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_REPORT);
  // The FieldSubscreen_Report functions at the end reach this object through work while the mode
  // is 7.
  s->work = Report_Create(System(s), s->heapId);
}
void Report_UpdateMode(FieldSubscreen *s, BOOL) { Report_Update((Report *)s->work); }
void Report_AltFrame(FieldSubscreen *s, BOOL) { Report_UpdateAltFrame((Report *)s->work); }
void Report_Terminate(FieldSubscreen *s) {
  Report_Free((Report *)s->work);
  QJL_OvlUnload(OVL_REPORT);
}

// ---------------------------------------------------------------- mode 9: the hub's power on and off

void HubPower_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_HUB_POWER);
  s->work = HaloxPowerOnOff_Create(s, System(s), SUBSCREEN_MENU_WORK_HEAP);
}
void HubPower_Update(FieldSubscreen *s, BOOL idle) { HaloxPowerOnOff_Update((HaloxPowerOnOff *)s->work, idle); }
void HubPower_Terminate(FieldSubscreen *s) {
  HaloxPowerOnOff_Free((HaloxPowerOnOff *)s->work);
  QJL_OvlUnload(OVL_HUB_POWER);
}

// ---------------------------------------------------------------- mode 10: the festival mission

void Mission_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_BEACON_COMMON);
  QJL_OvlLoad(OVL_FMISSION_VIEW);
  s->work = FMissionView_Create(System(s), s);
}
void Mission_Update(FieldSubscreen *s, BOOL idle) { FMissionView_Update((FMissionView *)s->work, idle); }
void Mission_AltFrame(FieldSubscreen *s, BOOL) { FMissionView_IsPrinting((FMissionView *)s->work); }
GameEvent *Mission_CheckEvent(FieldSubscreen *s, BOOL flag) {
  return FMissionView_CheckEvent((FMissionView *)s->work, flag);
}
void Mission_Terminate(FieldSubscreen *s) {
  FMissionView_Free((FMissionView *)s->work);
  QJL_OvlUnload(OVL_FMISSION_VIEW);
  // Unloaded last, in reverse of Mission_Init, so that a following Beacon_Init can load the common
  // overlay afresh.
  QJL_OvlUnload(OVL_BEACON_COMMON);
}

// ---------------------------------------------------------------- mode 11: the world tournament

void Zaln_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_ZALN);
  s->work = ZalnSubscreen_Create(Settings(s), s, System(s));
}
void Zaln_Update(FieldSubscreen *s, BOOL idle) { ZalnSubscreen_Update((ZalnSubscreen *)s->work, idle); }
void Zaln_Terminate(FieldSubscreen *s) {
  ZalnSubscreen_Free((ZalnSubscreen *)s->work);
  QJL_OvlUnload(OVL_ZALN);
}
void Zaln_Draw(FieldSubscreen *s) { ZalnSubscreen_Draw((ZalnSubscreen *)s->work); }

// ---------------------------------------------------------------- mode 12: the endless dungeon's retire

void Retire_Init(FieldSubscreen *s, u32) { s->work = InfDungeonRetire_Create(s, System(s), SUBSCREEN_MENU_WORK_HEAP); }
void Retire_Update(FieldSubscreen *s, BOOL) { InfDungeonRetire_Update((InfDungeonRetire *)s->work); }
// This mode loads no overlay in its init, so there is none to unload here.
void Retire_Terminate(FieldSubscreen *s) { InfDungeonRetire_Free((InfDungeonRetire *)s->work); }

} // namespace

// Indexed directly by mode number, so the order of the rows is part of their meaning. The altFrame
// and checkEvent entries are tested before use and may be null; init, update and terminate are
// called untested and must be present in each row. Row 8 differs from row 0 only in its init,
// which switches the mode over to row 0 at once.
QZ_MACHDATA static FieldSubscreenDef sFieldSubscreenDefs[SUBSCREEN_MODES] = {
    {0, Hub_Init, Hub_Update, nullptr, Hub_CheckEvent, Hub_Terminate, Hub_Draw},
    {0, Menu_Init, Menu_Update, Menu_AltFrame, nullptr, Menu_Terminate, nullptr},
    {0, Union_Init, Union_Update, Union_AltFrame, nullptr, Union_Terminate, nullptr},
    {0, NoGear_Init, NoGear_UpdateMode, nullptr, nullptr, NoGear_Terminate, NoGear_DrawMode},
    {0, Beacon_Init, Beacon_Update, Beacon_AltFrame, Beacon_CheckEvent, Beacon_Terminate, nullptr},
    {0, NoGear_Init, NoGear_UpdateMode, nullptr, nullptr, NoGear_Terminate, NoGear_DrawMode},
    {0, Dowsing_Init, Dowsing_UpdateMode, Dowsing_AltFrame, nullptr, Dowsing_Terminate, nullptr},
    {0, Report_Init, Report_UpdateMode, Report_AltFrame, nullptr, Report_Terminate, nullptr},
    {0, Hub_InitPowerOn, Hub_Update, nullptr, Hub_CheckEvent, Hub_Terminate, Hub_Draw},
    {0, HubPower_Init, HubPower_Update, nullptr, nullptr, HubPower_Terminate, nullptr},
    {0, Mission_Init, Mission_Update, Mission_AltFrame, Mission_CheckEvent, Mission_Terminate, nullptr},
    {0, Zaln_Init, Zaln_Update, nullptr, nullptr, Zaln_Terminate, Zaln_Draw},
    {0, Retire_Init, Retire_Update, nullptr, nullptr, Retire_Terminate, nullptr},
};

// ---------------------------------------------------------------- the mode choice

u32 FieldSubscreen_GetOverrideScreen(FieldSubscreen *subscreen) {
  const u32 zone = Field_GetPlayerStateZoneID(subscreen->field);
  // These zones and a switched-off hub are tested before the festival, so they win: during a
  // mission in one of these zones the result is still SUBSCREEN_NO_GEAR_FORCED.
  if (IsZoneRoyalVelmora(zone) || IsZoneLEQ76(zone) || IsZoneTessariHub(zone) || GetZoneIsTessariAny(zone) ||
      !HaloxSettings_IsOn(Settings(subscreen)))
    return SUBSCREEN_NO_GEAR_FORCED;
  if (FestMissionActive(System(subscreen))) return SUBSCREEN_FMISSION;
  return SUBSCREEN_NO_OVERRIDE;
}

// Turns a requested mode into the one to show, with 0 meaning the default choice. Without a
// subscreen there is nothing to ask, and the request comes back unchanged.
u32 FieldSubscreen_GetIDForChange(FieldSubscreen *subscreen, u32 wanted) {
  if (!subscreen) return wanted;
  const u32 forced = FieldSubscreen_GetOverrideScreen(subscreen);
  // A request other than 0 is granted even where a mode is forced, except for the beacon view.
  // Mode 7 in a forced zone stays 7, while the beacon view during a mission becomes
  // SUBSCREEN_FMISSION.
  if (wanted != 0) return wanted == SUBSCREEN_BEACON_VIEW && forced != SUBSCREEN_NO_OVERRIDE ? forced : wanted;
  if (forced != SUBSCREEN_NO_OVERRIDE) return forced;
  GameData *gd = Data(subscreen);
  // The default is the hub unless a power request of 1 is stored and the hub is on, which gives
  // the beacon view. The request stays stored in that case, but is reset to 0 when the hub is off.
  if (GameData_GetHaloxPowerRequest(gd) != 1) return SUBSCREEN_HUB;
  if (GSYS_IsHaloxOn(System(subscreen))) return SUBSCREEN_BEACON_VIEW;
  GameData_SetHaloxPowerRequest(gd, 0);
  return SUBSCREEN_HUB;
}

// ---------------------------------------------------------------- lifecycle

FieldSubscreen *FieldSubscreen_Create(HeapID heap, Field *field, u32 wanted) {
  // Nothing below writes changeState, returnMode or the callback fields, so their starting values
  // rest on the TRUE passed to the allocation.
  FieldSubscreen *s = (FieldSubscreen *)QJL_HeapAlloc(heap, sizeof(FieldSubscreen), TRUE);
  s->heapId = (u16)heap;
  s->field = field;
  // Checked before the value can index the table: 12 passes, 13 becomes 0. The 0 then goes through
  // the default choice, so the mode opened may still be a forced one or the beacon view.
  if (wanted > MAX_SAVED_MODE) {
    std::fprintf(stderr, "qzport: game data: saved lower-screen mode %u is past the modes; mode 0 instead\n", wanted);
    wanted = 0;
  }
  s->mode = s->nextMode = FieldSubscreen_GetIDForChange(s, wanted);
  sFieldSubscreenDefs[s->mode].init(s, SUBSCREEN_FIRST_INIT);
  return s;
}

// Ends the current mode and returns its number, which fits the wanted argument of
// FieldSubscreen_Create. A change still waiting in nextMode is lost.
u32 FieldSubscreen_Free(FieldSubscreen *subscreen) {
  if (!subscreen) return 0;
  sFieldSubscreenDefs[subscreen->mode].terminate(subscreen);
  u32 mode = subscreen->mode;
  // A mission that has ended must not be reopened later, so its mode is returned as 0. The test
  // reads the field through the subscreen and so has to come before the free.
  if (mode == SUBSCREEN_FMISSION && !FestMissionActive(System(subscreen))) mode = 0;
  QJL_HeapFree(subscreen);
  return mode;
}

void FieldSubscreen_Update(FieldSubscreen *subscreen) {
  if (!subscreen) return;
  // Looked up afresh at each call, so the row follows mode. In the frame of the swap it still
  // names the old mode, which is what terminate needs.
  const FieldSubscreenDef &now = sFieldSubscreenDefs[subscreen->mode];
  switch (subscreen->changeState) {
  case SUBSCREEN_IDLE: now.update(subscreen, FieldIdle(subscreen)); break;
  // The mode gets no update from here until the wipe in has been started; the old one stands still
  // behind the wipe.
  case SUBSCREEN_FADE_OUT:
    QJL_WipeSet(4, 0, 0, 0, 1, 1, subscreen->heapId);
    subscreen->changeState = SUBSCREEN_FADE_OUT_WAIT;
    break;
  case SUBSCREEN_FADE_OUT_WAIT:
    if (!QJL_WipeIsFinished()) break;
    // The old mode goes first because both use the same work pointer, and they may share overlays
    // and layers. While init runs, mode still holds the old number, which is also passed as the
    // previous mode.
    now.terminate(subscreen);
    sFieldSubscreenDefs[subscreen->nextMode].init(subscreen, subscreen->mode);
    // Read after init on purpose, since Hub_InitPowerOn changes nextMode.
    subscreen->mode = subscreen->nextMode;
    subscreen->changeState = SUBSCREEN_FADE_IN;
    break;
  case SUBSCREEN_FADE_IN:
    QJL_WipeSet(4, 1, 1, 0, 1, 1, subscreen->heapId);
    subscreen->changeState = SUBSCREEN_FADE_IN_WAIT;
    break;
  case SUBSCREEN_FADE_IN_WAIT:
    if (QJL_WipeIsFinished()) subscreen->changeState = SUBSCREEN_IDLE;
    // Updates resume during the wipe in, so the picture is already live as it appears; alternate
    // frames and events wait for SUBSCREEN_IDLE.
    now.update(subscreen, FieldIdle(subscreen));
    break;
  default: break;
  }
}

void FieldSubscreen_UpdateAltFrame(FieldSubscreen *subscreen) {
  if (!subscreen || subscreen->changeState != SUBSCREEN_IDLE) return;
  const FieldSubscreenDef &now = sFieldSubscreenDefs[subscreen->mode];
  if (now.altFrame) now.altFrame(subscreen, FieldIdle(subscreen));
}

GameEvent *FieldSubscreen_CheckGameEvents(FieldSubscreen *subscreen, BOOL flag) {
  // During a change no event is offered, so a mode about to be ended cannot start one.
  if (!subscreen || subscreen->changeState != SUBSCREEN_IDLE) return nullptr;
  const FieldSubscreenDef &now = sFieldSubscreenDefs[subscreen->mode];
  return now.checkEvent ? now.checkEvent(subscreen, flag) : nullptr;
}

BOOL FieldSubscreen_IsReady(FieldSubscreen *subscreen) {
  // No subscreen counts as ready, so a caller waiting for a change to finish is not held up when
  // there is none.
  return !subscreen || subscreen->changeState == SUBSCREEN_IDLE;
}

// The mode is settled now and not at the swap, so zone or hub changes during the wipe do not alter
// it. Asking for the current mode still ends and rebuilds it, and asking during a change starts
// the wipe out again with the new target.
void FieldSubscreen_ReqChange(FieldSubscreen *subscreen, u32 wanted) {
  if (!subscreen) return;
  subscreen->nextMode = FieldSubscreen_GetIDForChange(subscreen, wanted);
  subscreen->changeState = SUBSCREEN_FADE_OUT;
}

void FieldSubscreen_ReqChangeEx(FieldSubscreen *subscreen, u32 wanted, FieldSubscreenCallback callback, void *arg) {
  if (!subscreen) return;
  // Stored before the request so that they are there when init runs. Of the init functions here
  // only Hub_InitPowerOn reads them; with other modes they just stay stored.
  subscreen->powerOnCallback = callback;
  subscreen->powerOnArg = arg;
  FieldSubscreen_ReqChange(subscreen, wanted);
}

// Swaps without a wipe, in the same order as FieldSubscreen_Update. It also cancels a change in
// progress, since both nextMode and changeState are overwritten.
void FieldSubscreen_ChangeImm(FieldSubscreen *subscreen, u32 wanted) {
  if (!subscreen) return;
  subscreen->nextMode = FieldSubscreen_GetIDForChange(subscreen, wanted);
  sFieldSubscreenDefs[subscreen->mode].terminate(subscreen);
  sFieldSubscreenDefs[subscreen->nextMode].init(subscreen, subscreen->mode);
  subscreen->mode = subscreen->nextMode;
  subscreen->changeState = SUBSCREEN_IDLE;
}

// ---------------------------------------------------------------- accessors

u32 FieldSubscreen_GetScreenID(FieldSubscreen *subscreen) { return subscreen ? subscreen->mode : 0; }
u32 FieldSubscreen_GetReturnSubscreen(FieldSubscreen *subscreen) { return subscreen ? subscreen->returnMode : 0; }
void FieldSubscreen_SaveReturnSubscreen(FieldSubscreen *subscreen, u32 value) {
  if (subscreen) subscreen->returnMode = value;
}
void FieldSubscreen_ResetReturnSubscreen(FieldSubscreen *subscreen) {
  if (subscreen) subscreen->returnMode = 0;
}

s32 FieldSubscreen_GetMenuSelectedButton(FieldSubscreen *subscreen) {
  // The mode test protects the cast, because work holds another type in the other modes. The 0
  // returned then cannot be told from a selected item 0.
  if (!subscreen || subscreen->mode != SUBSCREEN_MENU) return 0;
  return (s32)FieldMenu_GetSelectedItem((FieldMenu *)subscreen->work);
}

void FieldSubscreen_SetMenuSelectedButton(FieldSubscreen *subscreen, s32 item) {
  if (subscreen && subscreen->mode == SUBSCREEN_MENU) FieldMenu_SetCursorItem((FieldMenu *)subscreen->work, (u32)item);
}

void *FieldSubscreen_GetHalox(FieldSubscreen *subscreen) {
  // Both hub modes build a HaloxSw object, so either may hand out work; for the others the caller
  // gets null.
  if (!subscreen || (subscreen->mode != SUBSCREEN_HUB && subscreen->mode != SUBSCREEN_HUB_POWER_ON)) return nullptr;
  return subscreen->work;
}

// ---------------------------------------------------------------- the upper screen behind the menu

void FieldSubscreen_LoadBackdrop(FieldSubscreen *subscreen, HeapID heap) {
  QJL_BGSysLoadVCLRDefault(SUBSCREEN_BACKDROP_ARCHIVE, BACKDROP_PALETTE_FILE, G2DIO_PLTT_MAIN_BG,
                           BACKDROP_PALETTE_OFFSET, BACKDROP_PALETTE_SIZE, heap);
  QJL_BGSysLoadVCGRStatic(SUBSCREEN_BACKDROP_ARCHIVE, BACKDROP_CHAR_FILE, SUBSCREEN_BACKDROP_LAYER,
                          SUBSCREEN_BACKDROP_CHAR, 0, FALSE, heap);
  loadBGScrToVramByVarcNoReserve(SUBSCREEN_BACKDROP_ARCHIVE, BACKDROP_SCREEN_FILE, SUBSCREEN_BACKDROP_LAYER, 0,
                                 SUBSCREEN_BACKDROP_CHAR, 0, FALSE, heap);
  // The graphics are loaded either way, but the display control is reached through the subscreen's
  // field, so without a subscreen the brightness and the layer are left alone.
  if (!subscreen) return;
  FieldDispControl *control = FieldG2D_GetDispControl(subscreen->field);
  FieldDispControl_ReqSetAllA(control, PLANE_BG0, 0, 0, 0, (s32)BACKDROP_BRIGHTNESS);
  FieldDispControl_ReqSetBGEnabled(control, SUBSCREEN_BACKDROP_LAYER, TRUE);
}

void FieldSubscreen_ResumeField(FieldSubscreen *subscreen, HeapID heap) {
  if (!subscreen) return;
  // Sets the brightness that FieldSubscreen_LoadBackdrop put at -6 back to 0.
  FieldDispControl_ReqSetAllA(FieldG2D_GetDispControl(subscreen->field), PLANE_BG0, 0, 0, 0, 0);
  setAlphaBlend_wrapper(FALSE);
  QJL_BGSysClearScr(SUBSCREEN_BACKDROP_LAYER);
  // The backdrop's characters were loaded for this layer, so the message window's graphics have to
  // be put back before text windows can use it.
  MsgBGPrinter_LoadWindowGraphics(SUBSCREEN_BACKDROP_LAYER, heap);
}

// ---------------------------------------------------------------- the save report's screen

static Report *ReportOf(FieldSubscreen *s) { return s && s->mode == 7 ? (Report *)s->work : nullptr; }
// Outside mode 7 ReportOf yields null, and the call is made all the same, so the Report functions
// behind these wrappers have to accept null.
BOOL FieldSubscreen_Report_IsReady(FieldSubscreen *subscreen) { return Report_IsReady(ReportOf(subscreen)); }
void FieldSubscreen_Report_InitSave(FieldSubscreen *subscreen) { Report_InitSave(ReportOf(subscreen)); }
void FieldSubscreen_Report_StartBar(FieldSubscreen *subscreen) { Report_StartBar(ReportOf(subscreen)); }
BOOL FieldSubscreen_Report_IsBarFull(FieldSubscreen *subscreen) { return Report_IsBarFull(ReportOf(subscreen)); }
void FieldSubscreen_Report_StopBar(FieldSubscreen *subscreen) { Report_StopBar(ReportOf(subscreen)); }
BOOL FieldSubscreen_Report_IsLargeSave(FieldSubscreen *subscreen) { return Report_IsLargeSave(ReportOf(subscreen)); }

} // namespace QZ_NS
