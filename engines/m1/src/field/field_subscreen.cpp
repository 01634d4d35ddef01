// The field's lower screen: the mode table, the choice of a mode, changes
// behind a wipe of the lower screen or at once, and the field menu's mode
// with its layer and info bar.
#include "m1/field_subscreen.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/bg_sys.h"
#include "m1/field_disp_control.h"
#include "m1/fieldmap.h"
#include "m1/g2d_io.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/halox_save.h"
#include "m1/info_win.h"
#include "m1/ovl.h"
#include "m1/wipe.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// The field menu's layer on the lower screen.
QZ_MACHDATA QJL_BGSysLayerHeader field_subscreen_sFieldMenuBGSetup;
QZ_ASSET(QZ_GAME_CODE, "field_subscreen_sFieldMenuBGSetup", field_subscreen_sFieldMenuBGSetup,
         "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

// The overlay numbers are paired: a mode that loads one in its init unloads the same one in its
// terminate.
enum : u32 {
  OVL_HUB = 29,
  OVL_NO_HUB = 30,
  OVL_LINK_ROOM = 31,
  OVL_BEACONS = 32,
  OVL_DOWSING = 33,
  OVL_REPORT = 34,
  OVL_HUB_POWER = 35,
  MENU_KIND_NO_INFO_BAR = 1,
  WIPE_SUB_ONLY = 4,
  BACKDROP_PALETTE = 0,
  BACKDROP_CHARS = 3,
  BACKDROP_SCREEN = 15,
  BACKDROP_PALETTE_AT = 320,
  BACKDROP_PALETTE_BYTES = 320,
  BG_PALETTE_BYTES = 512,
  BACKDROP_PALETTE_FROM = 32,
  BLEND_PLANES_NONE = 0,
  BLEND_PLANE_BG0 = 1,
};

constexpr s32 kBackdropBrightness = -6;

GSYS *System(FieldSubscreen *s) { return Field_GetGameSystem(s->field); }
GameData *Data(FieldSubscreen *s) { return GSYS_GetGameData(System(s)); }
HaloxSettings *Settings(FieldSubscreen *s) { return HaloxSettings_GetFromGameData(Data(s)); }
// FALSE while an event runs. Run hands this to the mode's update, which keeps being called during
// events but is told it isn't active.
BOOL Active(FieldSubscreen *s) { return !GSYS_CheckNowEvent(System(s)); }

// ---------------------------------------------------------------- 0 and 8: the hub

void Hub_Init(FieldSubscreen *s, u32) {
  // Loaded before the first HaloxSw call and unloaded in Hub_Terminate only after the last, so the
  // overlay is present for as long as work exists. The other modes with an overlay keep the same
  // order.
  QJL_OvlLoad(OVL_HUB);
  GSYS *gsys = System(s);
  HaloxSettings *settings = Settings(s);
  const BOOL on = GSYS_IsHaloxOn(gsys);
  // The last argument is TRUE only when the device is on now and was recorded as off: on with an
  // old record of off gives TRUE, on with on gives FALSE, and off always gives FALSE. The record
  // must therefore be updated after this call, not before.
  s->work = HaloxSw_Create(settings, s, gsys, on && !HaloxSettings_GetWasOn(settings));
  HaloxSettings_SetWasOn(settings, on);
  // Drops a low-battery notice left from earlier, which Hub_Update would otherwise act on in its
  // first active call.
  GSYS_ClearLowBatteryHaloxOff(gsys);
}

// From here on the row behaves as mode 0.
void Hub_InitPowerOn(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_HUB);
  GSYS *gsys = System(s);
  HaloxSettings *settings = Settings(s);
  const BOOL on = GSYS_IsHaloxOn(gsys);
  // Unlike Hub_Init, this passes the current on state without comparing it with the record, and
  // adds the callback and argument that FieldSubscreen_ReqChangeEx stored.
  s->work = HaloxSw_CreateWithCallback(settings, s, gsys, s->callback, s->callbackArg, on);
  HaloxSettings_SetWasOn(settings, on);
  GSYS_ClearLowBatteryHaloxOff(gsys);
  // Both fields must change. The code that called this init assigns nextMode to mode when it
  // returns, so setting mode alone would be undone and the power-on row would stay current.
  s->mode = s->nextMode = SUBSCREEN_HUB;
}

void Hub_Update(FieldSubscreen *s, BOOL active) {
  GSYS *gsys = System(s);
  // The notice is handled only outside events and waits until then. If the device is on again, it
  // is simply dropped. Otherwise the hub is reloaded, and only a successful reload records the
  // device as off and clears the notice; a failed one leaves it set, to be tried again at the next
  // active update.
  if (active && GSYS_IsLowBatteryHaloxOff(gsys)) {
    if (GSYS_IsHaloxOn(gsys)) {
      GSYS_ClearLowBatteryHaloxOff(gsys);
    } else if (HaloxSw_Reload((HaloxSw *)s->work)) {
      HaloxSettings_SetWasOn(Settings(s), FALSE);
      GSYS_ClearLowBatteryHaloxOff(gsys);
    }
  }
  HaloxSw_Update((HaloxSw *)s->work, active);
}

GameEvent *Hub_CheckEvent(FieldSubscreen *s, BOOL argument) {
  return HaloxSw_CheckEvent((HaloxSw *)s->work, argument, s);
}
void Hub_Terminate(FieldSubscreen *s) {
  // The hub object is freed while its overlay is still loaded; work is then cleared because the
  // next mode stores a different type there.
  HaloxSw_Free((HaloxSw *)s->work);
  s->work = nullptr;
  QJL_OvlUnload(OVL_HUB);
}
void Hub_Draw(FieldSubscreen *s) { HaloxSw_Draw((HaloxSw *)s->work); }

// ---------------------------------------------------------------- 1: the field menu

void Menu_Init(FieldSubscreen *s, u32 previous) {
  // The opening sequence plays when coming from the hub or from a mode numbered between the link
  // room and dowsing, which by table order takes in intrude, beacons and no hub. Coming back from
  // the save report, or starting with the menu as the first mode, shows it at once.
  const BOOL opens = previous == SUBSCREEN_HUB || (previous >= SUBSCREEN_LINK_ROOM && previous <= SUBSCREEN_DOWSING);
  QJL_BGSysCreateBG(SUBSCREEN_MENU_LAYER, &field_subscreen_sFieldMenuBGSetup, 0);
  QJL_BGSysSetBGEnabled(SUBSCREEN_MENU_LAYER, TRUE);
  QJL_BGSysClearScr(SUBSCREEN_MENU_LAYER);
  QJL_BGSysSetBGEnabledB(0x10, TRUE);
  s->work = FieldMenu_Create(SUBSCREEN_PANEL_HEAP, s->heapId, s, s->field, opens);
  // The opening sequence shows the layer when it comes to it.
  if (opens) QJL_BGSysSetBGEnabled(SUBSCREEN_MENU_LAYER, FALSE);
  GameData *gd = Data(s);
  // Decided once here and kept, so InfoWin_Update and InfoWin_Exit run only if InfoWin_Init did,
  // even if the zone changes while the menu is up.
  s->infoBar = FieldMenu_GetMenuType(gd, GameData_GetEventWork(gd), Field_GetPlayerStateZoneID(s->field)) !=
               MENU_KIND_NO_INFO_BAR;
  if (s->infoBar) InfoWin_Init(SUBSCREEN_MENU_LAYER, SUBSCREEN_MENU_INFO_PALETTE, gd, s->heapId);
  FieldMenu_LoadBar(s->heapId, opens);
}

void Menu_Update(FieldSubscreen *s, BOOL) {
  FieldMenu_Update((FieldMenu *)s->work);
  if (s->infoBar) InfoWin_Update();
}
void Menu_UpdateAltFrame(FieldSubscreen *s, BOOL) { FieldMenu_UpdateAltFrame((FieldMenu *)s->work); }

// The bar is removed as it was made, whatever the zone's menu kind is now.
void Menu_Terminate(FieldSubscreen *s) {
  // The bar uses the menu's layer, so it is closed before that layer is released at the end.
  if (s->infoBar) InfoWin_Exit();
  s->infoBar = 0;
  FieldMenu_Free((FieldMenu *)s->work);
  s->work = nullptr;
  QJL_BGSysReleaseBG(SUBSCREEN_MENU_LAYER);
}

// ---------------------------------------------------------------- 2: the link room

void Union_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_LINK_ROOM);
  s->work = UnionSubdisp_Create(System(s));
}
void Union_Update(FieldSubscreen *s, BOOL active) {
  // The link room has a second condition: even with no event running, the panel counts as active
  // only while UnionMain is idle. The alternate-frame update applies the same test.
  UnionSubdisp_Update((UnionSubdisp *)s->work, active && UnionMain_IsIdle(System(s)));
}
void Union_UpdateAltFrame(FieldSubscreen *s, BOOL active) {
  UnionSubdisp_UpdateAltFrame((UnionSubdisp *)s->work, active && UnionMain_IsIdle(System(s)));
}
void Union_Terminate(FieldSubscreen *s) {
  UnionSubdisp_Free((UnionSubdisp *)s->work);
  s->work = nullptr;
  QJL_OvlUnload(OVL_LINK_ROOM);
}

// ---------------------------------------------------------------- 3: intrude (its overlay stays)

void Intrude_Init(FieldSubscreen *s, u32) { s->work = IntrudeSubdisp_Create(System(s)); }
void Intrude_Update(FieldSubscreen *s, BOOL active) { IntrudeSubdisp_Update((IntrudeSubdisp *)s->work, active); }
void Intrude_UpdateAltFrame(FieldSubscreen *s, BOOL active) {
  IntrudeSubdisp_UpdateAltFrame((IntrudeSubdisp *)s->work, active);
}
GameEvent *Intrude_CheckEvent(FieldSubscreen *s, BOOL argument) {
  return IntrudeSubdisp_CheckEvent((IntrudeSubdisp *)s->work, argument);
}
void Intrude_Terminate(FieldSubscreen *s) {
  IntrudeSubdisp_Free((IntrudeSubdisp *)s->work);
  s->work = nullptr;
}

// ---------------------------------------------------------------- 4: beacons

void Beacon_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_BEACONS);
  s->work = BeaconView_Init(System(s), s);
}
void Beacon_Update(FieldSubscreen *s, BOOL active) { BeaconView_Update((BeaconView *)s->work, active); }
void Beacon_UpdateAltFrame(FieldSubscreen *s, BOOL active) { BeaconView_UpdateAltFrame((BeaconView *)s->work, active); }
GameEvent *Beacon_CheckEvent(FieldSubscreen *s, BOOL argument) {
  return BeaconView_CheckEvent((BeaconView *)s->work, argument);
}
void Beacon_Terminate(FieldSubscreen *s) {
  BeaconView_Free((BeaconView *)s->work);
  s->work = nullptr;
  QJL_OvlUnload(OVL_BEACONS);
}

// ---------------------------------------------------------------- 5: no hub

void NoHub_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_NO_HUB);
  s->work = NoHalox_Create(s, System(s));
}
void NoHub_Update(FieldSubscreen *s, BOOL active) { NoHalox_Update((NoHalox *)s->work, active); }
void NoHub_Terminate(FieldSubscreen *s) {
  NoHalox_Free((NoHalox *)s->work);
  s->work = nullptr;
  QJL_OvlUnload(OVL_NO_HUB);
}
void NoHub_Draw(FieldSubscreen *s) { NoHalox_Draw((NoHalox *)s->work); }

// ---------------------------------------------------------------- 6: dowsing

void Dowsing_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_DOWSING);
  s->work = Dowsing_Create(SUBSCREEN_PANEL_HEAP, s, s->field);
}
void Dowsing_UpdateMode(FieldSubscreen *s, BOOL active) { Dowsing_Update((Dowsing *)s->work, active); }
void Dowsing_UpdateModeAltFrame(FieldSubscreen *s, BOOL active) {
  Dowsing_UpdateAltFrame((Dowsing *)s->work, active);
}
void Dowsing_Terminate(FieldSubscreen *s) {
  Dowsing_Free((Dowsing *)s->work);
  s->work = nullptr;
  QJL_OvlUnload(OVL_DOWSING);
}

// ---------------------------------------------------------------- 7: the save report

void Report_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_REPORT);
  s->work = Report_Create(System(s), s->heapId);
}
void Report_UpdateMode(FieldSubscreen *s, BOOL) { Report_Update((Report *)s->work); }
void Report_UpdateModeAltFrame(FieldSubscreen *s, BOOL) { Report_UpdateAltFrame((Report *)s->work); }
void Report_Terminate(FieldSubscreen *s) {
  Report_Free((Report *)s->work);
  s->work = nullptr;
  QJL_OvlUnload(OVL_REPORT);
}

// ---------------------------------------------------------------- 9: the hub's power on and off

void HubPower_Init(FieldSubscreen *s, u32) {
  QJL_OvlLoad(OVL_HUB_POWER);
  s->work = HaloxPowerOnOff_Create(s, System(s), SUBSCREEN_PANEL_HEAP);
}
void HubPower_Update(FieldSubscreen *s, BOOL active) { HaloxPowerOnOff_Update((HaloxPowerOnOff *)s->work, active); }
void HubPower_Terminate(FieldSubscreen *s) {
  HaloxPowerOnOff_Free((HaloxPowerOnOff *)s->work);
  s->work = nullptr;
  QJL_OvlUnload(OVL_HUB_POWER);
}

// work is untyped, and its real type follows from mode, so the cast is made only in the report
// mode. Otherwise the FieldSubscreen_Report calls pass on null. That includes the time after a
// change to the report was requested but before it was carried out, as mode still names the old
// panel then.
Report *ReportOf(FieldSubscreen *s) { return s && s->mode == SUBSCREEN_REPORT ? (Report *)s->work : nullptr; }

}  // namespace

// The row number is the mode number, so rows must keep the order of the mode constants. The
// columns are init, update, alternate-frame update, event check, terminate and draw. Each row has
// an init and a terminate, which are called without a test; the alternate-frame, event and draw
// entries may be null. Row 8 differs from row 0 only in its init, which then switches the mode to
// row 0.
QZ_MACHDATA static FieldSubscreenMode FIELD_SUBSCREEN_MODES[SUBSCREEN_MODES] = {
    {Hub_Init, Hub_Update, nullptr, Hub_CheckEvent, Hub_Terminate, Hub_Draw},
    {Menu_Init, Menu_Update, Menu_UpdateAltFrame, nullptr, Menu_Terminate, nullptr},
    {Union_Init, Union_Update, Union_UpdateAltFrame, nullptr, Union_Terminate, nullptr},
    {Intrude_Init, Intrude_Update, Intrude_UpdateAltFrame, Intrude_CheckEvent, Intrude_Terminate, nullptr},
    {Beacon_Init, Beacon_Update, Beacon_UpdateAltFrame, Beacon_CheckEvent, Beacon_Terminate, nullptr},
    {NoHub_Init, NoHub_Update, nullptr, nullptr, NoHub_Terminate, NoHub_Draw},
    {Dowsing_Init, Dowsing_UpdateMode, Dowsing_UpdateModeAltFrame, nullptr, Dowsing_Terminate, nullptr},
    {Report_Init, Report_UpdateMode, Report_UpdateModeAltFrame, nullptr, Report_Terminate, nullptr},
    {Hub_InitPowerOn, Hub_Update, nullptr, Hub_CheckEvent, Hub_Terminate, Hub_Draw},
    {HubPower_Init, HubPower_Update, nullptr, nullptr, HubPower_Terminate, nullptr},
};

namespace {

// Modes past the table (a script's number) have no row: refused with a line.
bool Known(u32 mode, const char *what) {
  if (mode < SUBSCREEN_MODES) return true;
  std::fprintf(stderr, "qzport: field: lower-screen mode %u %s is past the %u modes; left as it is\n", (unsigned)mode,
               what, (unsigned)SUBSCREEN_MODES);
  return false;
}

// A null entry means the mode has nothing to do at this point, and the call is skipped.
void Run(void (*f)(FieldSubscreen *, BOOL), FieldSubscreen *s) {
  if (f) f(s, Active(s));
}

}  // namespace

// Only a request for the plain hub can be redirected, to the no-hub panel, when the zone rules the
// hub out or the setting is off. The power-on hub and the other modes come back unchanged. A mode
// already checked by Known therefore still has a row after this.
u32 FieldSubscreen_GetIDForChange(FieldSubscreen *s, u32 mode) {
  if (mode != SUBSCREEN_HUB) return mode;
  const u32 zone = Field_GetPlayerStateZoneID(s->field);
  if (IsZoneRoyalVelmora(zone) || IsZoneLEQ76(zone) || !HaloxSettings_IsOn(Settings(s))) return SUBSCREEN_NO_HUB;
  return SUBSCREEN_HUB;
}

FieldSubscreen *FieldSubscreen_Create(HeapID heap, Field *field, u32 rememberedMode) {
  auto *s = (FieldSubscreen *)QJL_HeapAllocate(heap, sizeof(FieldSubscreen), TRUE, __FILE_NAME__, __LINE__);
  s->heapId = heap;
  s->field = field;
  s->state = SUBSCREEN_RUNNING;
  // An unusable remembered mode falls back to the hub, which the next line may still turn into the
  // no-hub panel.
  if (!Known(rememberedMode, "remembered")) rememberedMode = SUBSCREEN_HUB;
  // Set before the init runs, because Hub_InitPowerOn rewrites both fields and its choice has to
  // stand.
  s->mode = s->nextMode = FieldSubscreen_GetIDForChange(s, rememberedMode);
  // The first mode starts without a wipe, and SUBSCREEN_NO_PREVIOUS tells its init that no panel
  // came before.
  FIELD_SUBSCREEN_MODES[s->mode].init(s, SUBSCREEN_NO_PREVIOUS);
  return s;
}

// Returns the mode that was showing, in the form FieldSubscreen_Create takes as its remembered
// mode; it is read before the block is freed. A hub started through the power-on row comes back as
// the plain hub, and a null s also gives the hub.
u32 FieldSubscreen_Free(FieldSubscreen *s) {
  if (!s) return SUBSCREEN_HUB;
  FIELD_SUBSCREEN_MODES[s->mode].terminate(s);
  const u32 mode = s->mode;
  QJL_HeapFree(s);
  return mode;
}

void FieldSubscreen_Update(FieldSubscreen *s) {
  if (!s) return;
  // A requested change passes through one state per call at most: start the wipe out, wait for it,
  // exchange the modes, start the wipe in, wait again, then run. The old mode gets no update once
  // the change is requested, and the new one gets its first update only when the wipe in is under
  // way.
  switch (s->state) {
    case SUBSCREEN_RUNNING: Run(FIELD_SUBSCREEN_MODES[s->mode].update, s); break;
    case SUBSCREEN_CHANGE_REQUESTED:
      QJL_WipeSet(WIPE_SUB_ONLY, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, 0, 1, 1, s->heapId);
      s->state = SUBSCREEN_WIPING_OUT;
      break;
    case SUBSCREEN_WIPING_OUT:
      if (!QJL_WipeIsFinished()) break;
      // Both steps happen in one call, after the wipe out has finished, so the exchange isn't
      // seen. The old mode must let go first, since the two share work and may use the same layer
      // or heap.
      FIELD_SUBSCREEN_MODES[s->mode].terminate(s);
      // mode still names the old panel here, which is how the init learns what it follows;
      // Menu_Init picks its opening by it.
      FIELD_SUBSCREEN_MODES[s->nextMode].init(s, s->mode);
      s->mode = s->nextMode;
      s->state = SUBSCREEN_START_WIPE_IN;
      break;
    case SUBSCREEN_START_WIPE_IN:
      QJL_WipeSet(WIPE_SUB_ONLY, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, 0, 1, 1, s->heapId);
      s->state = SUBSCREEN_WIPING_IN;
      break;
    case SUBSCREEN_WIPING_IN:
      // The new mode is updated on every call of this state, including the one that ends the wipe.
      // Its alternate-frame update and event check wait for the running state.
      if (QJL_WipeIsFinished()) s->state = SUBSCREEN_RUNNING;
      Run(FIELD_SUBSCREEN_MODES[s->mode].update, s);
      break;
    default: break;
  }
}

void FieldSubscreen_UpdateAltFrame(FieldSubscreen *s) {
  if (s && s->state == SUBSCREEN_RUNNING) Run(FIELD_SUBSCREEN_MODES[s->mode].updateAltFrame, s);
}

GameEvent *FieldSubscreen_CheckGameEvents(FieldSubscreen *s, BOOL argument) {
  // Events are taken only in the running state, so no mode can start one while it is being
  // replaced. Modes without an event check report none.
  if (!s || s->state != SUBSCREEN_RUNNING || !FIELD_SUBSCREEN_MODES[s->mode].checkEvent) return nullptr;
  return FIELD_SUBSCREEN_MODES[s->mode].checkEvent(s, argument);
}

BOOL FieldSubscreen_IsReady(FieldSubscreen *s) { return s->state == SUBSCREEN_RUNNING; }

// Only records the request; FieldSubscreen_Update carries it out. Before the exchange a later
// request replaces an earlier one, and a request made during a wipe starts again from the wipe
// out. Asking for the mode already showing isn't filtered out: it is terminated and set up anew.
void FieldSubscreen_ReqChange(FieldSubscreen *s, u32 mode) {
  if (!Known(mode, "asked for")) return;
  s->nextMode = FieldSubscreen_GetIDForChange(s, mode);
  s->state = SUBSCREEN_CHANGE_REQUESTED;
}

void FieldSubscreen_ReqChangeEx(FieldSubscreen *s, u32 mode, FieldSubscreenCallback callback, void *argument) {
  // Stored before the request and read only when Hub_InitPowerOn runs, some updates later, so the
  // argument must stay valid at least until then. A later call overwrites both values, and they
  // are kept even if the mode is refused.
  s->callback = callback;
  s->callbackArg = argument;
  FieldSubscreen_ReqChange(s, mode);
}

// Does the whole exchange within the call, with no wipe. It also replaces any change still
// waiting, since nextMode is overwritten and the state returns to running. As in the wiped change,
// the old mode is terminated first and mode is updated only after the init has seen it.
void FieldSubscreen_ChangeImm(FieldSubscreen *s, u32 mode) {
  if (!Known(mode, "asked for")) return;
  FIELD_SUBSCREEN_MODES[s->mode].terminate(s);
  s->nextMode = FieldSubscreen_GetIDForChange(s, mode);
  FIELD_SUBSCREEN_MODES[s->nextMode].init(s, s->mode);
  s->mode = s->nextMode;
  s->state = SUBSCREEN_RUNNING;
}

u32 FieldSubscreen_GetScreenID(FieldSubscreen *s) { return s->mode; }
// 0 is the answer for a null s, the value after a reset, and also the hub's row, so a caller can't
// tell these apart.
u32 FieldSubscreen_GetReturnSubscreen(FieldSubscreen *s) { return s ? s->returnMode : 0; }
void FieldSubscreen_SaveReturnSubscreen(FieldSubscreen *s, u32 mode) {
  if (s) s->returnMode = mode;
}
void FieldSubscreen_ResetReturnSubscreen(FieldSubscreen *s) { s->returnMode = 0; }

void FieldSubscreen_ResumeField(FieldSubscreen *s, HeapID heap) {
  FieldDispControl_ReqSetAllA(FieldG2D_GetDispControl(s->field), BLEND_PLANES_NONE, BLEND_PLANES_NONE, 0,
                              0, 0);
  setAlphaBlend_wrapper(FALSE);
  // The backdrop and the message windows share this layer. Its screen is cleared first, then the
  // window graphics are loaded again, because FieldSubscreen_LoadBackdrop put its own characters
  // there.
  QJL_BGSysClearScr(SUBSCREEN_BACKDROP_LAYER);
  MsgBGPrinter_LoadWindowGraphics(SUBSCREEN_BACKDROP_LAYER, heap);
}

// The field menu's backdrop on the upper screen, the field darkened behind it.
void FieldSubscreen_LoadBackdrop(FieldSubscreen *s, HeapID heap) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SUBSCREEN_BACKDROP_ARCHIVE, heap);
  // 320 bytes from 320 would run past the 512 bytes of background colours
  // into the sprites' palette: the range stops at the palette's end.
  constexpr u32 bytes = BACKDROP_PALETTE_AT + BACKDROP_PALETTE_BYTES > BG_PALETTE_BYTES
                            ? BG_PALETTE_BYTES - BACKDROP_PALETTE_AT
                            : BACKDROP_PALETTE_BYTES;
  // With these constants 320 + 320 = 640 exceeds 512, so 512 - 320 = 192 bytes are loaded, taken
  // from offset 32 of the palette data.
  QJL_G2DIOLoadArcVCLR(arc, BACKDROP_PALETTE, G2DIO_PLTT_MAIN_BG, BACKDROP_PALETTE_FROM, BACKDROP_PALETTE_AT, bytes,
                       heap);
  QJL_BGSysLoadArcVCGRStatic(arc, BACKDROP_CHARS, SUBSCREEN_BACKDROP_LAYER, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, BACKDROP_SCREEN, SUBSCREEN_BACKDROP_LAYER, 0, 0, 0, FALSE, heap);
  QJL_ArcToolFree(arc);
  FieldDispControl *control = FieldG2D_GetDispControl(s->field);
  // A negative brightness darkens, and it applies to the BG0 plane alone, so the backdrop layer
  // enabled next keeps its own colours. FieldSubscreen_ResumeField requests no planes and 0 to
  // undo it.
  FieldDispControl_ReqSetAllA(control, BLEND_PLANE_BG0, BLEND_PLANES_NONE, 0, 0, kBackdropBrightness);
  FieldDispControl_ReqSetBGEnabled(control, SUBSCREEN_BACKDROP_LAYER, TRUE);
}

u32 FieldSubscreen_GetMenuSelectedButton(FieldSubscreen *s) {
  // The test guards the cast, as work is a FieldMenu only in this mode. Elsewhere the getter
  // answers 0 and the setter does nothing.
  return s->mode == SUBSCREEN_FIELD_MENU ? FieldMenu_GetSelectedButton((FieldMenu *)s->work) : 0;
}
void FieldSubscreen_SetMenuSelectedButton(FieldSubscreen *s, u32 button) {
  if (s->mode == SUBSCREEN_FIELD_MENU) FieldMenu_SetSelectedButton((FieldMenu *)s->work, button);
}

void *FieldSubscreen_GetHalox(FieldSubscreen *s) {
  // These are the modes whose work is a HaloxSw; in any other the caller gets null, not another
  // panel's object.
  return s->mode == SUBSCREEN_HUB || s->mode == SUBSCREEN_HUB_POWER_ON ? s->work : nullptr;
}

BOOL FieldSubscreen_Report_IsReady(FieldSubscreen *s) { return Report_IsReady(ReportOf(s)); }
void FieldSubscreen_Report_InitSave(FieldSubscreen *s) { Report_InitSave(ReportOf(s)); }
void FieldSubscreen_Report_StartBar(FieldSubscreen *s) { Report_StartBar(ReportOf(s)); }
BOOL FieldSubscreen_Report_IsBarFull(FieldSubscreen *s) { return Report_IsBarFull(ReportOf(s)); }
void FieldSubscreen_Report_StopBar(FieldSubscreen *s) { Report_StopBar(ReportOf(s)); }
BOOL FieldSubscreen_Report_IsLargeSave(FieldSubscreen *s) { return Report_IsLargeSave(ReportOf(s)); }

}  // namespace QZ_NS
