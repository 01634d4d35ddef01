// The communication hub panel: its life on the lower screen, the state
// machine that flashes, opens and runs it, the darkening while an event runs
// or the network layer is down, the call and intrusion alerts, the beacon
// notices, and the events a touch on the hub starts.
#include "m2/halox_sw.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/colosseum_battle.h"
#include "m2/event_irc.h"
#include "m2/event_wifi.h"
#include "m2/field_event_check.h"
#include "m2/field_events.h"
#include "m2/field_menu.h"
#include "m2/field_snd.h"
#include "m2/field_subscreen.h"
#include "m2/field_ui_events.h"
#include "m2/fieldmap.h"
#include "m2/g2d_io.h"
#include "m2/game_beacon.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/palette_fade.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/qy_help.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/subscreen_events.h"
#include "m2/tcb.h"
#include "m2/wih_xnc.h"
#include "m2/wipe.h"

namespace QZ_NS {


// Indexed by gender through DarkColor; the panels, the sprites and the dots are all blended
// towards this colour.
QZ_MACHDATA static u16 sDarkColors[2];
QZ_ASSET(QZ_GAME_CODE, "halox_sw_sDarkColors", sDarkColors, "u16")
QZ_MACHDATA static QJL_BGSysHeader sBGSetups[4];
QZ_ASSET(QZ_GAME_CODE, "halox_sw_sBGSetups", sBGSetups, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

// DOT_PALETTE is the sprite palette that holds the ten beacon dots: its colours begin at 80, and
// the dots use 81 to 90. The frame counts are in calls of the update, not in time.
enum : u32 {
  FIRST_LAYER = 4,
  LAST_LAYER = 7,
  BG_PALETTE_FILE = 4,  // + gender
  BG_CHAR_FILE = 8,
  SCREEN_LAYER4 = 9,
  SCREEN_LAYER6_OFF = 10,
  SCREEN_LAYER6_ON = 11,
  SCREEN_LAYER7 = 12,
  TASKS = 16,
  TASK_WORK = 128,
  PLAIN_TASKS = 4,
  VBLANK_PRIORITY = 1,
  DARK_FRAMES = 8,
  ALERT_FRAMES = 8,
  WAKE_FRAMES = 16,
  DARK_STRENGTH = 8,
  GLOW_MAX = 10,
  PANEL_TASKS = 5,
  PANEL_DELAY = 3,
  INTRUDE_ALERT = 3,
  INTRUDE_VISIT_DONE = 2,
  STATUS_CALL = 0x8,
  NOTICE_SURVEY = 0,
  NOTICE_INFO = 1,
  NOTICE_MISSION = 2,
  ANIM_RADAR = 12,
  ANIM_RADAR_CALLED = 14,
  ANIM_RADAR_SURVEY = 15,
  ANIM_BEACON_OFF = 16,
  ANIM_BEACON_MISSION = 18,
  ANIM_BEACON_INFO = 20,
  ANIM_TOUCH = 28,
  DOT_PALETTE = 5,
  SE_REFUSED = 2018,
  SE_MARKER = 1358,
  SE_BUTTON = 1576,
  OVL_VRD = 17,
  OVL_SYNC = 0,
  OVL_RADAR = 18,
  OVL_HELP = 200,
  HELP_HEAP = 4,
  BEACON_VIEW_MODE = 4,
  NET_ICON_X = 200,
  NET_ICON_Y = 10,
  WHITE = 0x7FFF,
};

// The sprites whose auto-animation stops while the panel is dark.
constexpr u32 kDarkStops[] = {9, 14, 16, 18, 12, 10};

u16 DarkColor(const HaloxSw *w) { return sDarkColors[w->gender & 1]; }

// Clears the step and frame counters, so each state can rely on starting at step 0. A state set
// from within another state first runs at the next update.
void ChangeState(HaloxSw *w, HaloxSwState s) {
  w->state = s;
  w->seq = 0;
  w->frames = 0;
}

void StateFlash(HaloxSw *w);
void StateWake(HaloxSw *w);
void StateOpen(HaloxSw *w);
void StateMain(HaloxSw *w);
void StateRefused(HaloxSw *w);
// Entered when a touch has started an event. Touches, lamps and clock stand still while it lasts;
// within the panel's own code only waking from sleep leads out of it.
void StateLeave(HaloxSw *) {}

// ---------------------------------------------------------------- darkness

void ApplyDarkness(HaloxSw *w) {
  const BOOL dark = HaloxSw_IsDark(w);
  for (u32 slot : kDarkStops) HaloxSw_SetSpriteAutoAnim(w, slot, !dark);
  if (!w->fade) return;
  const u8 strength = dark ? (u8)DARK_STRENGTH : (u8)0;
  // The mask has one bit per palette: 0x3FFF covers sprite palettes 0 to 13, and 0x3E below covers
  // background palettes 1 to 5. Strength 0 brings the plain colours back, so one call serves both
  // directions.
  PaletteFade_BlendPalettes(w->fade, HALOX_FADE_OBJ, 0x3FFF, strength, DarkColor(w));
  PaletteFade_BlendPalettes(w->fade, HALOX_FADE_BG, 0x3E, strength, DarkColor(w));
}

// HaloxSw_Update calls this every frame for the network flag. Returning early on an equal value
// keeps the count from starting over each time. The flag itself counts at once for HaloxSw_IsDark;
// only the picture follows later.
void SetDarkFlag(HaloxSw *w, u8 *flag, u8 value) {
  if (*flag == value) return;
  *flag = value;
  w->darkChanging = 1;
  w->darkCounter = 0;
}

void CountDarkness(HaloxSw *w) {
  if (!w->darkChanging) return;
  // The first seven calls only count and the eighth applies the change. If the flag flips back in
  // between, the count restarts and the state that holds at the end is what gets drawn.
  if (++w->darkCounter < DARK_FRAMES) return;
  ApplyDarkness(w);
  w->darkChanging = 0;
}

// ---------------------------------------------------------------- the glow and the notices

struct GlowTask {
  HaloxSw *work;
  // The level runs up from 0 to max and back, one step a frame, so with a max of 10 a full swing
  // takes 20 frames.
  s32 level, max, step;
};

void GlowTask_Main(QJL_TCBEx *, void *data) {
  GlowTask *g = (GlowTask *)data;
  HaloxSw *w = g->work;
  // Holds the level while the panel is dark or about to change, so the white blend does not write
  // over the darkened colours.
  if (HaloxSw_IsDark(w) || w->darkChanging) return;
  g->level += g->step;
  if (w->fade) PaletteFade_BlendBuffer(w->fade, HALOX_FADE_BG, 17, 3, (u8)g->level, WHITE);
  if (g->level <= 0 || g->level >= g->max) g->step = -g->step;
}

// Blends with strength 0 first to take the white off, and only then ends the task. Harmless to
// call when no glow runs.
void StopGlow(HaloxSw *w) {
  if (w->glowTask) {
    if (w->fade) PaletteFade_BlendBuffer(w->fade, HALOX_FADE_BG, 17, 3, 0, WHITE);
    QJL_TCBExRequestEnd(w->glowTask);
    w->glowTask = nullptr;
  }
  w->glowing = 0;
}

void StartGlow(HaloxSw *w) {
  if (w->glowTask || !w->taskMgr) return;
  w->glowTask = QJL_TCBExMgrAddTask(w->taskMgr, GlowTask_Main, sizeof(GlowTask), 0);
  if (!w->glowTask) return;
  GlowTask *g = (GlowTask *)QJL_TCBExGetData(w->glowTask);
  *g = {w, 0, GLOW_MAX, 1};
  // Set only once the task exists. If it could not be added, UpdateNotices finds the flag still
  // clear and tries again on the next idle frame.
  w->glowing = 1;
}

void NoticeOff(HaloxSw *w) {
  StopGlow(w);
  w->infoNotice = 0;
  HaloxSw_SetSpriteAnim(w, HALOX_SPR_BEACON, ANIM_BEACON_OFF);
}

// An info notice and the mission glow exclude each other: this stops the glow, and NoticeMission
// clears infoNotice.
void NoticeInfo(HaloxSw *w) {
  StopGlow(w);
  w->infoNotice = 1;
  HaloxSw_SetSpriteAnim(w, HALOX_SPR_BEACON, ANIM_BEACON_INFO);
}

void NoticeMission(HaloxSw *w) {
  StartGlow(w);
  w->infoNotice = 0;
  HaloxSw_SetSpriteAnim(w, HALOX_SPR_BEACON, ANIM_BEACON_MISSION);
}

// Compares each notice with what is already shown and acts only on a change, so an animation is
// not restarted every frame. A mission notice goes before an info notice on the beacon button.
void UpdateNotices(HaloxSw *w) {
  const BOOL survey = GameBeaconSys_CheckNotice(NOTICE_SURVEY);
  if (survey && !w->surveyNotice) {
    HaloxSw_SetSpriteAnim(w, HALOX_SPR_RADAR, ANIM_RADAR_SURVEY);
    w->surveyNotice = 1;
  } else if (!survey && w->surveyNotice) {
    HaloxSw_SetSpriteAnim(w, HALOX_SPR_RADAR, ANIM_RADAR);
    w->surveyNotice = 0;
  }
  if (GameBeaconSys_CheckNotice(NOTICE_MISSION)) {
    if (!w->glowing) NoticeMission(w);
  } else if (GameBeaconSys_CheckNotice(NOTICE_INFO)) {
    if (!w->infoNotice) NoticeInfo(w);
  } else if (w->infoNotice || w->glowing) {
    NoticeOff(w);
  }
}

// ---------------------------------------------------------------- alerts

void SetAlert(HaloxSw *w, u8 on, u8 kind) {
  // Starts the lamps afresh: all go out and all counters return to 0, then repickLamps makes the
  // next UpdatePatterns choose at once instead of waiting for a pattern to end. alertPending
  // leaves the radar and beacon pictures to CountAlert. Kind 1 stands for a call and 0 for
  // anything else.
  HaloxLamp_AllOut(w);
  HaloxLamp_ResetCounters(w);
  w->alertOn = on;
  w->repickLamps = 1;
  w->alertPending = 1;
  w->callKind = kind;
  w->alertDelay = 0;
}

FieldSnd *Sound(HaloxSw *w) { return w->gameData ? GameData_GetFieldSoundSystem(w->gameData) : nullptr; }

void UpdateAlerts(HaloxSw *w) {
  const u32 intrude = Intrude_GetAlertState();
  // intrusionShown turns the state into single events, so SetAlert runs once when the intrusion
  // starts and once when it ends.
  if (intrude == INTRUDE_ALERT && !w->intrusionShown) {
    SetAlert(w, 1, 0);
    w->intrusionShown = 1;
  } else if (intrude != INTRUDE_ALERT && w->intrusionShown) {
    SetAlert(w, 0, 0);
    w->intrusionShown = 0;
  }
  // Calls are looked at only when nothing is going on with intrusions; in any other intrusion
  // state the ringing flag stays as it is.
  if (intrude == 0) {
    const u32 status = WihXnc_GetStatus(GameData_GetWifiList(w->gameData));
    if (status & STATUS_CALL) {
      if (!w->ringing) {
        w->ringing = 1;
        SetAlert(w, 1, 1);
      }
      // Called on every frame of the call, while SetAlert above runs only on its first.
      if (FieldSnd *snd = Sound(w)) FieldSnd_RingRingtone(snd);
    } else if (w->ringing) {
      if (FieldSnd *snd = Sound(w)) FieldSnd_StopRingtone(snd);
      w->ringing = 0;
      SetAlert(w, 0, 0);
    }
  }
}

// During a call the beacon button changes palette and stands still and the dots are darkened,
// which goes with HaloxSw_CheckEvent refusing the beacon view. The other branch undoes each of
// these steps and gives the radar back its survey animation if that notice is still on.
void ShowAlert(HaloxSw *w) {
  ClActor *beacon = w->sprites[HALOX_SPR_BEACON];
  if (HaloxSw_IsCalled(w)) {
    HaloxSw_SetSpriteAnim(w, HALOX_SPR_RADAR, ANIM_RADAR_CALLED);
    if (beacon) ClActor_SetPalette(beacon, 1, 1);
    HaloxSw_SetSpriteAutoAnim(w, HALOX_SPR_BEACON, FALSE);
    if (w->fade) PaletteFade_BlendPalettes(w->fade, HALOX_FADE_OBJ, 1 << DOT_PALETTE, DARK_STRENGTH, DarkColor(w));
  } else {
    HaloxSw_SetSpriteAnim(w, HALOX_SPR_RADAR, w->surveyNotice ? ANIM_RADAR_SURVEY : ANIM_RADAR);
    if (beacon) ClActor_SetPalette(beacon, 0, 1);
    HaloxSw_SetSpriteAutoAnim(w, HALOX_SPR_BEACON, TRUE);
    if (w->fade) PaletteFade_BlendPalettes(w->fade, HALOX_FADE_OBJ, 1 << DOT_PALETTE, 0, DarkColor(w));
  }
}

void CountAlert(HaloxSw *w) {
  // The wait stops while the panel is dark and goes on afterwards, so the alert's picture is not
  // drawn over the darkened colours.
  if (!w->alertPending || HaloxSw_IsDark(w)) return;
  if (++w->alertDelay < ALERT_FRAMES) return;
  ShowAlert(w);
  w->alertPending = 0;
}

// ---------------------------------------------------------------- panel tasks

enum : u8 { PANEL_FLASH = 0, PANEL_OPEN = 1 };

struct PanelTask {
  HaloxSw *work;
  u8 kind, panel, colour;
  s8 delay;
  // The sign of the strength picks the colour: below 0 the panel is mixed with the dark colour,
  // above 0 with white. The size is how strong the mix is, and 16 hides the panel.
  s8 strength, target, step;
  s32 *counter;
};

// After its delay, an opening panel goes from -16 to 0 in steps of 2, which takes eight runs. A
// flashing panel then turns round and goes back to -16 in eight more.
void PanelTask_Main(QJL_TCBEx *task, void *data) {
  PanelTask *t = (PanelTask *)data;
  if (t->delay > 0) {
    t->delay--;
    return;
  }
  t->strength = (s8)(t->strength + t->step);
  const s32 s = t->strength < 0 ? -t->strength : t->strength;
  HaloxSw_DimPanel(t->work, t->panel, (u8)s, t->strength > 0 ? (u16)WHITE : DarkColor(t->work));
  // Tests for equality, so the step must divide the distance to the target exactly; otherwise the
  // task would run past it and never end.
  if (t->strength != t->target) return;
  if (t->kind == PANEL_FLASH && t->target == 0) {
    t->step = -2;
    t->target = -16;
    return;
  }
  if (t->kind == PANEL_OPEN) HaloxSw_ShowPanelSprites(t->work, t->panel);
  (*t->counter)--;
  QJL_TCBExRequestEnd(task);
}

// Loads the panel's real colours and covers them fully with the dark colour at once, so the panel
// does not show bright during its delay.
void StartPanelTask(HaloxSw *w, u8 kind, u8 panel, s8 delay) {
  if (!w->taskMgr) return;
  QJL_TCBEx *task = QJL_TCBExMgrAddTask(w->taskMgr, PanelTask_Main, sizeof(PanelTask), 1);
  if (!task) return;
  PanelTask *t = (PanelTask *)QJL_TCBExGetData(task);
  *t = {w, kind, panel, w->panelColour[panel], delay, -16, 0, 2, &w->panelTasks};
  // Counted only when a task was really added, so StateFlash and StateOpen do not wait for a panel
  // that will never report back.
  w->panelTasks++;
  HaloxSw_LoadPanelColours(w, panel);
  HaloxSw_DimPanel(w, panel, 16, DarkColor(w));
}

void FreePanelTasks(HaloxSw *w) {
  // The glow lives in the same manager: it is stopped first by the callers.
  if (w->taskMgr) QJL_TCBExMgrFreeTasks(w->taskMgr);
  // The tasks are removed without reaching their own end, so the pointer and the counts they would
  // have cleared are reset by hand.
  w->glowTask = nullptr;
  w->glowing = 0;
  w->panelTasks = 0;
}

void HidePanels(HaloxSw *w) {
  for (u32 k = 0; k < PANEL_TASKS; k++) HaloxSw_DimPanel(w, k, 16, DarkColor(w));
  HaloxLamp_AllOut(w);
  HaloxSw_ShowSprites(w, FALSE);
}

void RestorePanels(HaloxSw *w) {
  // The notice goes off while its glow task still exists, because StopGlow needs it to take the
  // white off. Loading the colours last gives all panels their plain look.
  NoticeOff(w);
  FreePanelTasks(w);
  HaloxSw_ShowSprites(w, TRUE);
  HaloxSw_LoadAllColours(w);
}

// True when the wipe has ended, the brightness is neutral and no season banner lies over the
// screen. Without a field there can be no banner, so the screen then counts as shown.
BOOL LowerScreenShown(HaloxSw *w) {
  if (!QJL_WipeIsFinished() || GXS_GetMasterBrightness() != 0) return FALSE;
  Field *field = w->subscreen ? w->subscreen->field : nullptr;
  return !field || !Field_GetSeasonBannerOverdrawFlag(field);
}

// ---------------------------------------------------------------- states

void MainUpdate(HaloxSw *w) {
  HaloxSw_ReadTouch(w);
  CountDarkness(w);
  CountAlert(w);
  HaloxSw_UpdateClock(w);
  if (HaloxSw_IsDark(w)) {
    // The touch was read above, but a dark panel must not start anything, so its action is dropped
    // again.
    w->touchedAction = HALOX_ACTION_NONE;
  } else if (w->hubOn) {
    // The order matters: the patterns advance and choose first, then the lamps are coloured from
    // the new counters.
    HaloxLamp_UpdatePatterns(w);
    HaloxLamp_UpdateLamps(w);
    HaloxLamp_UpdateDots(w);
  }
}

void StateFlash(HaloxSw *w) {
  switch (w->seq) {
  case 0:
    HidePanels(w);
    w->seq = 1;
    break;
  case 1:
    if (!LowerScreenShown(w)) break;
    // The delays are 0, 3, 6, 9 and 12 frames, so the panels flash one after another.
    for (u8 k = 0; k < PANEL_TASKS; k++) StartPanelTask(w, PANEL_FLASH, k, (s8)(k * PANEL_DELAY));
    w->seq = 2;
    break;
  default:
    if (w->panelTasks == 0) ChangeState(w, StateOpen);
    break;
  }
}

// Lets 16 frames pass after waking before the panels open.
void StateWake(HaloxSw *w) {
  if (++w->frames >= WAKE_FRAMES) ChangeState(w, StateOpen);
}

void CallPending(HaloxSw *w) {
  if (!w->callback) return;
  HaloxCallback cb = w->callback;
  // Cleared before the call, so the callback runs once and may itself set a new one.
  w->callback = nullptr;
  cb(w->callbackArg);
}

void StateOpen(HaloxSw *w) {
  switch (w->seq) {
  case 0:
    CallPending(w);
    // Opens the panels from the last to the first: panel 4 starts at once and panel 0 after 12
    // frames.
    for (u8 i = 0; i < PANEL_TASKS; i++) StartPanelTask(w, PANEL_OPEN, (u8)(PANEL_TASKS - 1 - i), (s8)(i * PANEL_DELAY));
    w->seq = 1;
    break;
  default:
    if (w->panelTasks != 0) break;
    // Once the last panel has reported, the sprites and plain colours are put in place, and the
    // lamps begin with their quick start-up blink.
    RestorePanels(w);
    HaloxLamp_InitStartUp(w);
    ChangeState(w, StateMain);
    break;
  }
}

// A pending callback runs even while the screen is covered; touches, lamps and clock wait until it
// can be seen.
void StateMain(HaloxSw *w) {
  CallPending(w);
  if (LowerScreenShown(w)) MainUpdate(w);
}

// Keeps the panel running until the effect of a refused touch has played out, then returns to
// normal work.
void StateRefused(HaloxSw *w) {
  MainUpdate(w);
  if (HaloxSw_TouchEffectsRunning(w)) return;
  HaloxSw_FreeTouchEffects(w);
  ChangeState(w, StateMain);
}

// ---------------------------------------------------------------- sleep and the V-blank

void VBlankTask(QJL_TCB *, void *work) {
  HaloxSw *w = (HaloxSw *)work;
  // Copying the palettes during the V-blank keeps colours from changing in the middle of a drawn
  // frame.
  if (w->fade) PaletteFade_Transfer(w->fade);
}

// Leaves the panel hidden and without running tasks. The plain tasks get one last update here
// because HaloxSw_Update returns early while the panel is asleep.
void OnSleep(void *arg) {
  HaloxSw *w = (HaloxSw *)arg;
  NoticeOff(w);
  FreePanelTasks(w);
  if (w->fade) PaletteFade_RequestStop(w->fade);
  if (w->plainTasks) QJL_TCBMgrUpdate(w->plainTasks);
  HidePanels(w);
  w->sleep = HALOX_ASLEEP;
}

// Only sets a mark; the next HaloxSw_Update does the real work of coming back.
void OnWake(void *arg) { ((HaloxSw *)arg)->sleep = HALOX_WOKEN; }

// ---------------------------------------------------------------- set-up

void LoadLayers(HaloxSw *w) {
  const HeapID heap = w->heapId;
  for (u32 layer = FIRST_LAYER; layer <= LAST_LAYER; layer++) {
    QJL_BGSysCreateBG(layer, &sBGSetups[layer - FIRST_LAYER], BG_MODE_TEXT);
    QJL_BGSysClearScr(layer);
    // Layer 4 gets priority 0 and so lies in front, and layer 7 gets priority 3 at the back.
    QJL_BGSysSetBGPriority(layer, layer - FIRST_LAYER);
    QJL_BGSysSetBGEnabled(layer, TRUE);
  }
  if (!w->archive) return;
  QJL_G2DIOLoadArcVCLRDefault(w->archive, BG_PALETTE_FILE + w->gender, G2DIO_PLTT_SUB_BG, 0, 0, heap);
  QJL_BGSysLoadArcVCGRStatic(w->archive, BG_CHAR_FILE, LAST_LAYER, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(w->archive, SCREEN_LAYER4, 4, 0, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(w->archive, w->hubOn ? SCREEN_LAYER6_ON : SCREEN_LAYER6_OFF, 6, 0, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(w->archive, SCREEN_LAYER7, 7, 0, 0, 0, FALSE, heap);
  for (u32 layer = FIRST_LAYER; layer <= LAST_LAYER; layer++) QJL_BGSysLoadScr(layer);
}

void CheckIntrudeDone() {
  if (Intrude_GetVisitProgress() == INTRUDE_VISIT_DONE) Intrude_SetCompleted();
}

// Builds the panel in an order that matters: layers and sprites load their palettes first, and
// only then does the fade copy them from video memory. Markers, panel colours and dots follow,
// since they work on what has been loaded.
HaloxSw *Create(HaloxSettings *settings, FieldSubscreen *subscreen, GameSystem *system, BOOL flash, BOOL active) {
  auto *w = (HaloxSw *)QJL_HeapAllocate(HALOX_HEAP, sizeof(HaloxSw), TRUE, __FILE_NAME__, __LINE__);
  w->heapId = HALOX_HEAP;
  w->subscreen = subscreen;
  w->system = system;
  w->gameData = GSYS_GetGameData(system);
  w->settings = settings;
  w->hubOn = (u8)(GSYS_IsHaloxOn(system) ? 1 : 0);
  w->lastActive = 1;
  w->gender = (u8)(getTrainerGender(GetGameDataPlayerInfo(w->gameData)) & 1);
  // The remainders keep saved settings within the skins, colours and marker spots that exist,
  // whatever value was stored.
  w->skin = (u8)(HaloxSettings_GetSkin(settings) % 5);
  for (u32 k = 0; k < HALOX_PANELS; k++) w->panelColour[k] = (u8)(HaloxSettings_GetPanel(settings, k) % 6);
  for (u32 m = 0; m < HALOX_LAMPS; m++) w->markerSpots[m] = (u8)(HaloxSettings_GetColor(settings, m) % HALOX_MARKER_SPOTS);
  w->archive = QJL_ArcSysCreateFileHandle(HALOX_ARCHIVE, HALOX_HEAP);
  w->taskMgr = QJL_TCBExMgrCreate(HALOX_HEAP, HALOX_HEAP, TASKS, TASK_WORK);
  w->plainTaskMemory = QJL_HeapAllocate(HALOX_HEAP, QJL_TCBMgrCalcAllocSize(PLAIN_TASKS), TRUE, __FILE_NAME__, __LINE__);
  w->plainTasks = QJL_TCBMgrCreate(PLAIN_TASKS, w->plainTaskMemory);

  if (flash) {
    ChangeState(w, StateFlash);
  } else {
    HaloxLamp_InitNormal(w);
    ChangeState(w, StateMain);
  }
  LoadLayers(w);
  HaloxLamp_Load(w);
  HaloxSw_CreateSprites(w);
  if (!flash) HaloxSw_ShowSprites(w, TRUE);
  HaloxSw_LoadCustomSkin(w);

  w->fade = PaletteFade_Create(HALOX_HEAP);
  PaletteFade_AllocBuffer(w->fade, HALOX_FADE_BG, HALOX_FADE_COLOURS * 2, HALOX_HEAP);
  PaletteFade_AllocBuffer(w->fade, HALOX_FADE_OBJ, HALOX_FADE_COLOURS * 2, HALOX_HEAP);
  PaletteFade_LoadFromVRAM(w->fade, HALOX_FADE_BG, 0, HALOX_FADE_COLOURS * 2);
  PaletteFade_LoadFromVRAM(w->fade, HALOX_FADE_OBJ, 0, HALOX_FADE_COLOURS * 2);
  PaletteFade_SetTransferAll(w->fade, TRUE);
  for (u32 m = 0; m < HALOX_LAMPS; m++) HaloxSw_PlaceMarker(w, m, w->markerSpots[m]);
  HaloxSw_LoadAllColours(w);
  HaloxSw_Transfer(w);

  // From here on the system holds pointers to this panel, so HaloxSw_Free must take back the
  // V-blank task and both callbacks.
  w->vblankTask = QJL_VBlankTCBAdd(VBlankTask, w, VBLANK_PRIORITY);
  GCTX_HIDSetSleepCallback(OnSleep, w);
  GCTX_HIDSetWakeCallback(OnWake, w);
  w->flash = {};
  HaloxLamp_UpdateDots(w);
  QJL_NetSetIconScreen(0, HALOX_HEAP);
  QJL_NetMoveIcon(NET_ICON_X, NET_ICON_Y);

  if (flash) {
    // Runs the first step of StateFlash now, so the panels are hidden before they can be seen.
    w->state(w);
  } else {
    w->lastActive = (u8)(active ? 1 : 0);
    w->eventDark = (u8)(active ? 0 : 1);
    // A panel created during an event is dark from the start, without the usual wait of eight
    // frames.
    if (w->eventDark) ApplyDarkness(w);
  }
  CheckIntrudeDone();
  return w;
}

// Without a subscreen or field no event can be running, so the panel counts as active.
BOOL FieldActive(FieldSubscreen *s) { return !s || !s->field || !Field_IsEventRunning(s->field); }

// ---------------------------------------------------------------- the events a touch starts

struct HaloxEvent {
  HaloxSw *work;
  u32 action;
};

// One step of the button effect a frame; TRUE once it has ended.
BOOL RunButtonEffect(HaloxSw *w) {
  ClActor *sprite = w->sprites[w->effectSprite];
  switch (w->effectKind) {
  case HALOX_EFFECT_TOUCH: {
    ClActor *t = w->sprites[HALOX_SPR_TOUCH];
    if (w->eventStep == 0) {
      // Without a touch sprite the effect simply ends on its second call.
      if (t) {
        ClActor_SetPos(t, w->touchX, w->touchY);
        ClActor_SetSequence(t, (u16)(ANIM_TOUCH + w->touchedMarker));
        ClActor_SetVisible(t, TRUE);
      }
      w->eventStep = 1;
      return FALSE;
    }
    if (t && ClActor_IsAnimActive(t)) return FALSE;
    if (t) ClActor_SetVisible(t, FALSE);
    return TRUE;
  }
  case HALOX_EFFECT_FLASH:
    if (w->eventStep == 0) {
      HaloxSw_StartFlash(w, 1u << DOT_PALETTE);
      w->eventStep = 1;
      return FALSE;
    }
    return HaloxSw_RunFlash(w);
  default:
    if (w->eventStep == 0) {
      HaloxSw_SetSpriteAnim(w, w->effectSprite, w->effectAnim);
      HaloxSw_SetSpriteAutoAnim(w, w->effectSprite, TRUE);
      // The sprite after the button is animated along with it, but only the button's own animation
      // decides when the effect has ended.
      HaloxSw_SetSpriteAutoAnim(w, w->effectSprite + 1u, TRUE);
      w->eventStep = 1;
      return FALSE;
    }
    return !sprite || !ClActor_IsAnimActive(sprite);
  }
}

GameEvent *TargetEvent(HaloxSw *w, u32 action) {
  GameSystem *sys = w->system;
  Field *field = GSYS_GetField(sys);
  switch (action) {
  case HALOX_ACTION_IRC: return CallIRC(sys, field, nullptr, TRUE);
  case HALOX_ACTION_VRD: return GameEvent_CreateOverlayDelegate(sys, OVL_VRD, EventCommVrd_Create, nullptr);
  case HALOX_ACTION_SYNC: return GameEvent_CreateOverlayDelegate(sys, OVL_SYNC, EventGameSync_CreateFromArgs, field);
  case HALOX_ACTION_BEACON_VIEW:
    GameBeaconSys_ClearNotice(NOTICE_INFO);
    // This request stays set until the power panel clears it in its first step.
    GameData_SetHaloxPowerRequest(w->gameData, 1);
    return EventFieldMenuReturn_Create(sys, field, BEACON_VIEW_MODE);
  case HALOX_ACTION_RADAR: return GameEvent_CreateOverlayDelegate(sys, OVL_RADAR, EventResearchRadar_Create, field);
  case HALOX_ACTION_HELP: {
    // Not freed here: the parameter block is handed on to the event, which uses it after this
    // function has returned.
    auto *p = (QYHelpParam *)QJL_HeapAllocate(HELP_HEAP, sizeof(QYHelpParam), TRUE, __FILE_NAME__, __LINE__);
    p->player = GetGameDataPlayerInfo(w->gameData);
    p->system = sys;
    return EventFieldSubprocessTransition_CreateWithCallback(sys, field, OVL_HELP, &QY_HELP_PROC_FUNCTIONS, p, nullptr,
                                                            p);
  }
  default: return EventHaloxShutdown_Create(sys);
  }
}

// Plays the button effect first and then turns into the target event. FALSE after the replacement
// leaves the new event running; TRUE ends this one when there is nothing to start.
BOOL HaloxEvent_Main(GameEvent *event, int *, void *data) {
  HaloxEvent *e = (HaloxEvent *)data;
  if (!RunButtonEffect(e->work)) return FALSE;
  GameEvent *next = TargetEvent(e->work, e->action);
  if (!next) return TRUE;
  GameEvent_Replace(event, next);
  return FALSE;
}

struct ActionRow {
  u32 action;
  u8 refusedCalled;  // 0 allowed, 1 refused with a touch effect, 2 refused with the sound only
  u16 sound;
  // The sprite and animation matter only to the button effect; the touch and flash rows leave them
  // at 0.
  u8 effect, sprite, anim;
};

constexpr ActionRow kActions[] = {
    {HALOX_ACTION_IRC, 1, SE_MARKER, HALOX_EFFECT_TOUCH, 0, 0},
    {HALOX_ACTION_VRD, 0, SE_MARKER, HALOX_EFFECT_TOUCH, 0, 0},
    {HALOX_ACTION_SYNC, 1, SE_MARKER, HALOX_EFFECT_TOUCH, 0, 0},
    {HALOX_ACTION_BEACON_VIEW, 2, SE_BUTTON, HALOX_EFFECT_FLASH, 0, 0},
    {HALOX_ACTION_RADAR, 2, SE_BUTTON, HALOX_EFFECT_BUTTON, HALOX_SPR_RADAR, 13},
    {HALOX_ACTION_HELP, 0, SE_BUTTON, HALOX_EFFECT_BUTTON, HALOX_SPR_HELP, 9},
    {HALOX_ACTION_POWER, 0, SE_BUTTON, HALOX_EFFECT_BUTTON, HALOX_SPR_POWER, 7},
};

}  // namespace

// ---------------------------------------------------------------- interface

BOOL HaloxSw_IsDark(const HaloxSw *w) { return w->eventDark || w->commDark; }
// An alert alone is not enough, since an intrusion also sets alertOn but with kind 0.
BOOL HaloxSw_IsCalled(const HaloxSw *w) { return w->callKind == 1 && w->alertOn; }
BOOL HaloxSw_IsIdle(const HaloxSw *w) { return w->sleep == HALOX_AWAKE && w->state == StateMain; }

HaloxSw *HaloxSw_Create(HaloxSettings *settings, FieldSubscreen *subscreen, GameSystem *system, BOOL flash) {
  return Create(settings, subscreen, system, flash, FieldActive(subscreen));
}

HaloxSw *HaloxSw_CreateWithCallback(HaloxSettings *settings, FieldSubscreen *subscreen, GameSystem *system,
                                    HaloxCallback callback, void *arg, BOOL flash) {
  HaloxSw *w = HaloxSw_Create(settings, subscreen, system, flash);
  if (flash) {
    // Stored after creation, which is early enough: creation has run only the first step of the
    // flash, and StateOpen is the first to make the call. Without the flash the panel is ready, so
    // the callback runs right away.
    w->callback = callback;
    w->callbackArg = arg;
  } else if (callback) {
    callback(arg);
  }
  return w;
}

void HaloxSw_Update(HaloxSw *w, BOOL active) {
  if (!w || w->sleep == HALOX_ASLEEP) return;
  // A hub that is switched on while the network layer is down goes dark; a hub that is switched
  // off does not.
  SetDarkFlag(w, &w->commDark, (u8)(w->hubOn && !QJL_NetIsInitialized()));
  const u8 a = (u8)(active ? 1 : 0);
  if (a != w->lastActive) {
    SetDarkFlag(w, &w->eventDark, (u8)!a);
    w->lastActive = a;
  }
  if (!HaloxSw_IsDark(w)) {
    UpdateAlerts(w);
    if (HaloxSw_IsIdle(w)) UpdateNotices(w);
  }
  if (w->sleep == HALOX_WOKEN) {
    w->sleep = HALOX_AWAKE;
    // A panel that wakes dark skips the opening and gets its final look at once. Clearing
    // darkChanging drops a count that has nothing left to do.
    if (HaloxSw_IsDark(w)) {
      RestorePanels(w);
      ApplyDarkness(w);
      w->darkChanging = 0;
      HaloxLamp_InitNormal(w);
      ChangeState(w, StateMain);
    } else {
      ChangeState(w, StateWake);
    }
  }
  w->state(w);
  // The tasks run after the state, so those a state has just started are already in the manager
  // for this update.
  if (w->taskMgr) QJL_TCBExMgrUpdate(w->taskMgr);
  if (w->plainTasks) QJL_TCBMgrUpdate(w->plainTasks);
}

void HaloxSw_Draw(HaloxSw *) {}

GameEvent *HaloxSw_CheckEvent(HaloxSw *w, BOOL allowed, FieldSubscreen *subscreen) {
  if (!w || !allowed || !subscreen || !subscreen->field) return nullptr;
  const u32 action = w->touchedAction;
  if (action == HALOX_ACTION_NONE) return nullptr;
  // The action is taken out before it is judged, so one touch is answered once. The tests above
  // leave it in place, so a touch made while events are not allowed can still count later.
  w->touchedAction = HALOX_ACTION_NONE;
  const ActionRow *row = nullptr;
  for (const ActionRow &r : kActions)
    if (r.action == action) row = &r;
  if (!row) return nullptr;
  // During a call the IRC, sync, beacon view and radar actions are refused, while the video-call
  // device, help and power stay open.
  if (HaloxSw_IsCalled(w) && row->refusedCalled) {
    QJL_SndSEPlay(SE_REFUSED);
    if (row->refusedCalled == 1) {
      HaloxSw_StartTouchEffect(w);
      ChangeState(w, StateRefused);
    }
    return nullptr;
  }
  QJL_SndSEPlay(row->sound);
  w->effectKind = row->effect;
  w->effectSprite = row->sprite;
  w->effectAnim = row->anim;
  w->eventStep = 0;
  GameEvent *event = GameEvent_Create(w->system, nullptr, HaloxEvent_Main, sizeof(HaloxEvent));
  HaloxEvent *e = (HaloxEvent *)GameEvent_GetData(event);
  e->work = w;
  e->action = action;
  // Remembered past the event's start, because HaloxSw_Free and HaloxSw_IsStartingVrd ask for it
  // later.
  w->startedAction = action;
  ChangeState(w, StateLeave);
  return event;
}

// Detaches the panel from the system before its parts go: the V-blank task reads the fade, so it
// is removed before the fade is freed. The glow is stopped while both its task and the fade still
// exist.
void HaloxSw_Free(HaloxSw *w) {
  if (!w) return;
  CheckIntrudeDone();
  StopGlow(w);
  GCTX_HIDSetSleepCallback(nullptr, nullptr);
  GCTX_HIDSetWakeCallback(nullptr, nullptr);
  QJL_NetResetIconPos();
  QJL_NetSetIconScreen(0, w->heapId);
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  if (w->taskMgr) {
    QJL_TCBExMgrFreeTasks(w->taskMgr);
    QJL_TCBExMgrFree(w->taskMgr);
  }
  if (w->plainTasks) QJL_TCBMgrDelete(w->plainTasks);
  // The manager lives in this block, so the block is freed after it.
  if (w->plainTaskMemory) QJL_HeapFree(w->plainTaskMemory);
  if (w->fade) {
    PaletteFade_FreeBuffer(w->fade, HALOX_FADE_BG);
    PaletteFade_FreeBuffer(w->fade, HALOX_FADE_OBJ);
    PaletteFade_Free(w->fade);
  }
  // Only the hub rings the ringtone; the video-call device rings on.
  if (w->ringing && w->startedAction != HALOX_ACTION_VRD)
    if (FieldSnd *snd = Sound(w)) FieldSnd_StopRingtone(snd);
  HaloxSw_FreeSprites(w);
  if (w->archive) QJL_ArcToolFree(w->archive);
  for (u32 layer = FIRST_LAYER; layer <= LAST_LAYER; layer++) QJL_BGSysReleaseBG(layer);
  G2S_BlendNone();
  std::memset(w, 0, sizeof *w);
  QJL_HeapFree(w);
}

// Rebuilds the panel from its saved settings, but only from StateMain, so an opening or a started
// event is not cut off. Returns FALSE if nothing was done. Brightness -16 is black and hides the
// rebuild.
BOOL HaloxSw_Reload(HaloxSw *w) {
  if (!w || w->state != StateMain) return FALSE;
  GXS_SetMasterBrightness(-16);
  // Copied out first because HaloxSw_Free clears and releases the panel that holds them.
  HaloxSettings *settings = w->settings;
  FieldSubscreen *subscreen = w->subscreen;
  GameSystem *system = w->system;
  HaloxSw_Free(w);
  // The manager keeps the work it made: the new panel takes the same place.
  HaloxSw *fresh = HaloxSw_Create(settings, subscreen, system, FALSE);
  if (subscreen) subscreen->work = fresh;
  GXS_SetMasterBrightness(0);
  return TRUE;
}

BOOL HaloxSw_IsStartingVrd(HaloxSw *w) { return w && w->startedAction == HALOX_ACTION_VRD; }

// Resets the flag and the alert but does not touch the sound itself.
void HaloxSw_StopRinging(HaloxSw *w) {
  if (!w) return;
  w->ringing = 0;
  SetAlert(w, 0, 0);
}

// The field's event check asks these of whatever the lower screen shows.
BOOL Halox_IsVideoCallStarting(void *halox) { return HaloxSw_IsStartingVrd((HaloxSw *)halox); }
void Halox_StopRinging(void *halox) { HaloxSw_StopRinging((HaloxSw *)halox); }

}  // namespace QZ_NS
