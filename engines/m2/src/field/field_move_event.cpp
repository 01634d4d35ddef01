// The overworld effects of the field moves: the waterfall climb, cut and
// diving commands, the dive-in and dive-out events of the sunken ruins and
// the rail slip-down event.
#include "m2/field_move_event.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m2/bg_sys.h"
#include "m2/event_mapchange.h"
#include "m2/fade.h"
#include "m2/field_camera.h"
#include "m2/field_camera_anim.h"
#include "m2/field_event_check.h"
#include "m2/field_g3d.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_transition.h"
#include "m2/player_info.h"
#include "m2/field_action.h"
#include "m2/field_battle_setup.h"
#include "m2/field_disp_control.h"
#include "m2/field_actor.h"
#include "m2/field_actor_task.h"
#include "m2/field_event_check.h"
#include "m2/field_fog.h"
#include "m2/field_move.h"
#include "m2/field_player.h"
#include "m2/field_script.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/ovl.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/scrcmd_fldeff.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vm.h"
#include "m2/field_weather.h"

namespace QZ_NS {

// Runs the larger field moves as step machines: a factory builds a game event with its work data,
// and the event's callback is called repeatedly with a step number until it returns TRUE. For
// longer jobs such as cut-ins, fades, map changes, scripts and battles, a callback chains another
// event and stores the step to resume at. A map change replaces the field, so steps after one
// fetch it from the game system again. The script commands start these events or a task, and their
// return value decides whether the script waits. The rail slip-down also holds an overlay, loaded
// by its factory and unloaded by its callback.
enum : u32 {
  SE_DIVE = 1596,
  DIVE_IN_FRAMES = 8,
  DIVE_OUT_FRAMES = 24,
  DIVE_SINK_FRAMES = 40,
  ACMD_WALK_UP = 8,
  SPECIAL_STATE_DIVE_OUT = 2,
  SPECIAL_STATE_DIVE_IN = 3,
  OVL_RAIL_SLIPDOWN = 131,
};

// Gives null when the script has no game system, so the commands can test one result before they
// look for the player.
static Field *ScriptField(FieldScriptEnv *env) {
  GameSystem *gs = FieldScriptEnv_GetGameSystem(env);
  return gs ? GSYS_GetField(gs) : nullptr;
}

static FieldActor *PlayerActor(Field *field) {
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  return player ? FieldPlayer_GetActor(player) : nullptr;
}

// ---------------------------------------------------------------- script commands

void *PortWaterfall_Create(void *player, u16 direction, u16 value, u16 heap) {
  // The flag goes up before the task is created, so it is already set by the time the task can
  // run.
  PortTransition_waterfall = 1;
  return FieldWaterfallTCB_Create(player, direction, value, heap);
}

u32 Scrcmd_FieldMove_CallWaterfall(VM *vm, FieldScriptEnv *env) {
  // The operand is read before the early return. Otherwise a command that does nothing would leave
  // it in the script stream to be decoded as the next command.
  const u16 value = VM_Read16(vm);
  Field *field = ScriptField(env);
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  if (!player) return SCRCMD_CONTINUE;
  void *task = PortWaterfall_Create(player, (u16)FieldPlayer_GetFaceDir(player), value, FieldScriptEnv_GetHeapID(env));
  // The task is stored in the environment before the script is handed to the wait callback, which
  // takes over once SCRCMD_WAIT is returned.
  FieldScriptEnv_SetPlayerGridEventTCB(env, task);
  VM_SetNativeCallback(vm, ScriptNative_WaterfallTCBWait);
  return SCRCMD_WAIT;
}

// Starts the effect and lets the script carry on at once, unlike the waterfall and diving
// commands, which make it wait. Without a player nothing is started.
u32 Scrcmd_FieldMove_CallCut(VM *, FieldScriptEnv *env) {
  Field *field = ScriptField(env);
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  if (player) FldeffCut_Start(FieldPlayer_GetActor(player), Field_GetFieldEffects(field));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldMove_CallDiving(VM *vm, FieldScriptEnv *env) {
  const u16 kind = VM_Read16(vm);
  GameSystem *gs = FieldScriptEnv_GetGameSystem(env);
  Field *field = ScriptField(env);
  if (!gs || !field) return SCRCMD_CONTINUE;
  // Kind 0 dives in, kind 1 dives out with mode 0, and any other kind dives out with mode 1, which
  // adds the spin and the fog. Kind 2, for example, gives kind != 1, so mode is 1.
  GameEvent *event = kind == 0 ? EventDiveIn_Create(gs, field) : CreateDiveOutEvent(gs, field, kind != 1);
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

// ---------------------------------------------------------------- sweet scent

enum : u32 {
  // 255 lies above LAST_PARTY_SLOT, so the range test in the callback's first step is enough to
  // skip the cut-in; no separate check for this value is needed.
  NO_PARTY_SLOT = 255,
  LAST_PARTY_SLOT = 5,
  SEQ_DRAW_FORM_9 = 0x80,
  SEQ_RESTORE_MODEL = 0x08,
  ACMD_STAY_8_FRAMES = 162,
  WILD_KIND_SWEET_SCENT = 2,
  SCRIPT_SCENT_NO_ENCOUNTER = 10131,
  SCRIPT_SCENT_BAD_WEATHER = 10132,
  SE_SWEET_SCENT = 1667,
  HAZE_FRAME = 3,
  HAZE_PLANE = 0x08,
  HAZE_UNDER = 0x37,
  HAZE_STEP = 2,
  HAZE_TOP = 8,
  HAZE_HOLD = 30,
  HAZE_PALETTE = 1,
  HAZE_CHAR = 256,
  HAZE_PINK = 0x5D5F,
};

GameEvent *EventSweetScent_Create(Field *field, GameSystem *system) {
  // The two factories take the system and the field in opposite order, so the arguments are
  // swapped here.
  return EventSweetScent_CreateFromPartySlot(system, field, NO_PARTY_SLOT);
}

GameEvent *EventSweetScent_CreateFromPartySlot(GameSystem *system, Field *field, u32 slot) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventSweetScent_Callback, sizeof(SweetScentWork));
  SweetScentWork *w = (SweetScentWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->partySlot = (int)slot;
  w->gameSystem = system;
  w->gameData = GSYS_GetGameData(system);
  w->field = field;
  w->player = field ? Field_GetPlayer(field) : nullptr;
  return event;
}

BOOL EventSweetScent_CheckWeatherClear(SweetScentWork *work) { return FieldWeather_GetWeatherId(Field_GetWeatherSystem(work->field)) == 0; }

// Chained to the parent event, so the haze has come and gone before the parent reaches its
// encounter step. The level and the counter keep the zeros of the memset, which makes the haze
// start fully transparent.
void EventSweetScent_StartFade(GameEvent *event, GameSystem *system, Field *field) {
  GameEvent *fade = GameEvent_Create(system, nullptr, EventSweetScent_FadeMain, sizeof(SweetScentFadeWork));
  SweetScentFadeWork *w = (SweetScentFadeWork *)GameEvent_GetData(fade);
  std::memset(w, 0, sizeof *w);
  w->frame = HAZE_FRAME;
  w->step = HAZE_STEP;
  w->dispControl = FieldG2D_GetDispControl(field);
  GameEvent_ChainNext(event, fade);
}

// Steps 0 to 4 change the player's form, show the party member's cut-in and change the form back.
// Step 5 branches on the weather, 6 tries for a battle, 7 and 8 run the two failure scripts, and 9
// falls to the default case, which ends the event.
BOOL EventSweetScent_Callback(GameEvent *event, int *seq, void *work) {
  SweetScentWork *w = (SweetScentWork *)work;
  FieldActor *actor = w->player ? FieldPlayer_GetActor(w->player) : nullptr;
  switch (*seq) {
  case 0:
    // Both a slot outside the party and a missing player jump straight to the weather check, so
    // steps 1 to 4 can rely on a player being there.
    if (w->partySlot > (int)LAST_PARTY_SLOT || !w->player) {
      *seq = 5;
      return FALSE;
    }
    FieldPlayer_SetSpecialSeq(w->player, SEQ_DRAW_FORM_9);
    *seq = 1;
    [[fallthrough]];
  case 1:
    // Called again on later frames until the form change reports that it is finished. The
    // fall-through from step 0 lets the first of these calls happen in the same frame as the
    // request.
    if (!FieldPlayer_StepFormChange(w->player)) return FALSE;
    if (actor) FldAct_SetAcmd(actor, ACMD_STAY_8_FRAMES);
    *seq = 2;
    return FALSE;
  case 2:
    // The cut-in is held back until the player's stay command has ended; with no actor there is
    // nothing to wait for.
    if (actor && !FldAct_EndAcmd(actor)) return FALSE;
    GameEvent_ChainNext(event, EventFieldEffect_CreateVoskSprite(w->gameSystem, Field_Get3DCi(w->field), (u16)w->partySlot));
    *seq = 3;
    return FALSE;
  case 3:
    FieldPlayer_SetSpecialSeq(w->player, SEQ_RESTORE_MODEL);
    *seq = 4;
    [[fallthrough]];
  case 4:
    if (!FieldPlayer_StepFormChange(w->player)) return FALSE;
    *seq = 5;
    return FALSE;
  case 5:
    // Weather id 0 is the one that lets the scent work. Any other id skips the haze and the
    // encounter and goes to the bad weather script.
    if (EventSweetScent_CheckWeatherClear(w)) {
      EventSweetScent_StartFade(event, w->gameSystem, w->field);
      *seq = 6;
    } else {
      *seq = 8;
    }
    return FALSE;
  case 6:
    // A null battle means that no encounter could be made, which leads to the script for that
    // case. Otherwise the battle is chained and the event ends after it.
    if (GameEvent *battle = EventWildBattleCall_CreateRandom(Field_GetEncountSystem(w->field), WILD_KIND_SWEET_SCENT)) {
      GameEvent_ChainNext(event, battle);
      *seq = 9;
    } else {
      *seq = 7;
    }
    return FALSE;
  case 7:
    EventScriptCall_Start(event, SCRIPT_SCENT_NO_ENCOUNTER, nullptr);
    *seq = 9;
    return FALSE;
  case 8:
    EventScriptCall_Start(event, SCRIPT_SCENT_BAD_WEATHER, nullptr);
    *seq = 9;
    return FALSE;
  default:
    // Each route through the event ends here, so the actors can move again whether a battle, a
    // script or neither was run.
    if (FldActSys *actors = Field_GetActorSystem(w->field)) EnableAllActorsMovement(actors);
    return TRUE;
  }
}

void EventSweetScent_FadeSetup(SweetScentFadeWork *w) {
  // The layer is switched off while its palette, tile and map are replaced, and is switched on
  // again last, so no half-built picture shows.
  QJL_BGSysSetBGEnabled(w->frame, 0);
  const u16 colours[2] = {0x0000, HAZE_PINK};
  // A 16-colour palette takes 32 bytes, so palette 1 starts at byte 32. Only its first two colours
  // are written, and the tile is filled with colour 1, the pink.
  QJL_BGSysUploadStdPalette(w->frame, colours, sizeof colours, HAZE_PALETTE * 32);
  QJL_BGSysFillChar(w->frame, 1, 1, HAZE_CHAR);
  QJL_BGSysFillScrArea(w->frame, HAZE_CHAR, 0, 0, 32, 32, HAZE_PALETTE);
  QJL_BGSysLoadScr(w->frame);
  // The two weights add up to 16. At level 0 they are 0 and 16, so the haze is invisible; at the
  // top level of 8 they are 8 and 8. The under mask 0x37 is 0x3F without the haze's own bit 0x08.
  FieldDispControl_ReqSetAlphaA(w->dispControl, HAZE_PLANE, HAZE_UNDER, w->level, 16 - w->level);
  FieldDispControl_ReqSetBGEnabled(w->dispControl, w->frame, TRUE);
}

void EventSweetScent_FadeCleanup(SweetScentFadeWork *w) {
  // Clears all 16 colours of the palette, not just the two that the setup wrote.
  const u16 black[16] = {};
  QJL_BGSysUploadStdPalette(w->frame, black, sizeof black, HAZE_PALETTE * 32);
  QJL_BGSysClearScr(w->frame);
  QJL_BGSysLoadScr(w->frame);
  QJL_BGSysFreeFilledChar(w->frame, 1, HAZE_CHAR);
}

// One level step every (step + 1) frames; true when the step was taken.
static BOOL HazeTick(SweetScentFadeWork *w, int delta) {
  // With a step of 2, the counter values 0 and 1 return early and 2 takes the step, so the level
  // moves on every third call. Going from 0 to 8 takes 24 calls, and so does coming back.
  if (w->counter++ < w->step) return FALSE;
  w->counter = 0;
  w->level = (u8)(w->level + delta);
  FieldDispControl_ReqAdjustAlphaA(w->dispControl, w->level, 16 - w->level);
  return TRUE;
}

BOOL EventSweetScent_FadeMain(GameEvent *, int *seq, void *work) {
  SweetScentFadeWork *w = (SweetScentFadeWork *)work;
  switch (*seq) {
  case 0:
    EventSweetScent_FadeSetup(w);
    QJL_SndSEPlay(SE_SWEET_SCENT);
    *seq = 1;
    break;
  case 1:
    if (HazeTick(w, 1) && w->level >= HAZE_TOP) {
      w->counter = 0;
      *seq = 2;
    }
    break;
  case 2:
    // The old counter value is compared, so the calls that see 0 to 30 make the hold last 31
    // calls.
    if (w->counter++ == HAZE_HOLD) {
      w->counter = 0;
      *seq = 3;
    }
    break;
  case 3:
    // Zero is tested on the same call that lowers the level, so the unsigned level stops there and
    // does not wrap to 255.
    if (HazeTick(w, -1) && w->level == 0) *seq = 4;
    break;
  case 4:
    // Blending and the layer are switched off one call before the cleanup takes away the palette
    // and the tile that the layer uses.
    FieldDispControl_ReqSetAlphaA(w->dispControl, 0, 0, 0, 31);
    FieldDispControl_ReqSetBGEnabled(w->dispControl, w->frame, FALSE);
    *seq = 5;
    break;
  default:
    EventSweetScent_FadeCleanup(w);
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- fly

enum : u32 {
  FLY_CUTIN_DEPART = 11,
  FLY_CUTIN_ARRIVE = 12,
  FLY_CUTIN_DEPART_F = 31,
  FLY_CUTIN_ARRIVE_F = 32,
  FLY_CAMERA_FRAMES = 10,
  FLY_ARRIVE_FACE = 1,
  FLY_LAST_STATE = 10,
};

// Component 2 is left out of the animation. The same table is used for the move in and for the
// return, so the components that were moved are the ones brought back.
QZ_MACHDATA u32 FLY_CAMERA_ENABLES[CAMERA_ANM_COMPONENTS] = {1, 1, 0, 1, 1, 1};

GameEvent *EventFly_CreateMapChangeEvent(GameSystem *system, Field *field, u32 zone) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventFly_Callback, sizeof(FlyWork));
  FlyWork *w = (FlyWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->gameSystem = system;
  w->zone = zone;
  // The landing place is looked up when the event is made and kept in the work data until step 4
  // passes it to the map change.
  LoadZoneSpawnInfoCheckRail(&w->location, zone);
  const BOOL female = getTrainerGender(GetGameDataPlayerInfo(GSYS_GetGameData(system))) != 0;
  w->departKind = female ? FLY_CUTIN_DEPART_F : FLY_CUTIN_DEPART;
  w->arriveKind = female ? FLY_CUTIN_ARRIVE_F : FLY_CUTIN_ARRIVE;
  return event;
}

// The camera's move toward the player for the cut-ins.
static void StartFlyCamera(FieldCamera *camera, Field *field, u16 frames) {
  FieldCameraEventAnim anim;
  std::memset(&anim, 0, sizeof anim);
  if (FieldPlayer *player = Field_GetPlayer(field)) FieldPlayer_GetWPos(player, &anim.end.target);
  anim.end.targetOffset = {0, 0x4000, 0};
  anim.end.pitch = 0x25D8;
  anim.end.zoom = 0xED000;
  anim.end.fov = 0xE38;
  std::memcpy(anim.enables, FLY_CAMERA_ENABLES, sizeof anim.enables);
  FieldCameraAnm_SetAnimation(camera, &anim, frames);
}

static void SetPlayerHidden(Field *field, u32 on) {
  if (FieldActor *actor = PlayerActor(field)) SetActorHidden(actor, on);
}

static void SetMovement(Field *field, BOOL on) {
  FldActSys *actors = Field_GetActorSystem(field);
  if (on) EnableAllActorsMovement(actors);
  else DisableAllActorsMovement(actors);
}

static GameEvent *MakeFlyFade(GameSystem *system) {
  return GameEvent_Create(system, nullptr, EventFly_FadeOutEventMain, 0);
}

// Starts the fade on the first call and polls it from the second on. The fly event uses it in
// place of the arrival cut-in when that can't be created.
BOOL EventFly_FadeOutEventMain(GameEvent *, int *seq, void *) {
  if (*seq == 0) {
    QJL_FadeSet(3, 16, 0, 0);
    *seq = 1;
    return FALSE;
  }
  return !QJL_FadeIsRunning();
}

// Steps 0 to 3 play the departure, 4 changes the map and 5 to 10 play the arrival. Steps 0 and 5,
// 1 and 6, 2 and 7 share their code, so a change to one half must be checked against the other;
// the shared cases advance with ++ to stay in their own half.
BOOL EventFly_Callback(GameEvent *event, int *seq, void *work) {
  FlyWork *w = (FlyWork *)work;
  Field *field = GSYS_GetField(w->gameSystem);  // the new zone's from state 5 on
  FieldCamera *camera = field ? Field_GetCameraSystem(field) : nullptr;
  // Step 4 uses no camera and may run without one. In the other steps a missing camera ends the
  // event.
  if (!camera && *seq <= (int)FLY_LAST_STATE && *seq != 4) return TRUE;
  switch (*seq) {
  case 0:
  case 5:
    if (*seq == 5) PlaceName_Cancel(Field_GetPlaceName(field));
    else FieldCamera_SetUseBoundaryEnable(camera, FALSE);
    // The bind is saved before step 1 or 6 clears it. Step 5 saves it anew, because the arrival
    // has the new field's camera, and that is the bind which step 10 puts back.
    w->bind = FieldCamera_GetBind(camera);
    FieldCamera_FinishDelay(camera);
    ++*seq;
    return FALSE;
  case 1:
  case 6:
    // A bound camera may still be catching up with its target, so the animation waits until the
    // delay has run out.
    if (w->bind && FieldCamera_IsDelayActive(camera)) return FALSE;
    FieldNoGridMapper_SetCameraAreaEnabled(Field_GetNoGridMapper(field), FALSE);
    FieldCamera_ClearBind(camera);
    if (*seq == 1) {
      FieldCamera_EVCameraInit(camera);
    } else {
      FieldCameraAnm_EnsureInitDone(camera);
      FieldCamera_SetUseBoundaryEnable(camera, FALSE);
    }
    // The departure moves the camera over 10 frames. The arrival uses 1 frame, so the camera is
    // already in the cut-in pose when the scene appears.
    StartFlyCamera(camera, field, *seq == 1 ? (u16)FLY_CAMERA_FRAMES : (u16)1);
    ++*seq;
    [[fallthrough]];
  case 2:
  case 7:
    if (FieldCamera_IsAnimating(camera)) return FALSE;
    if (*seq == 2) {
      SetMovement(field, FALSE);
      GameEvent_ChainNext(event, EventFieldEffect_Create(w->gameSystem, Field_Get3DCi(field), (u8)w->departKind));
    } else {
      SetPlayerHidden(field, 1);
      // The set of enabled layers is saved around the display setup and put back after it, so the
      // setup can't change which layers are shown.
      const u32 shown = QJL_BGSysGetEnabledBGsA();
      FieldG2D_SetLCDConfig();
      QJL_BGSysSetEnabledBGsA(shown);
      FieldG2D_Prepare3DSurface(field);
    }
    ++*seq;
    return FALSE;
  case 3:
    SetMovement(field, TRUE);
    // The player stays hidden through the fade-out, since the departure cut-in has already carried
    // them off.
    SetPlayerHidden(field, 1);
    FieldCameraAnm_EVCameraEnd(camera);
    GameEvent_ChainNext(event, EventGameTransition_CreateFadeOutEvent(w->gameSystem, field, 0, 0));
    *seq = 4;
    return FALSE;
  case 4:
    GameEvent_ChainNext(event, EventMapChange_CreateForFly(w->gameSystem, field, w->zone, &w->location, 1));
    *seq = 5;
    return FALSE;
  case 8: {
    SetMovement(field, FALSE);
    GameEvent *cutIn = EventFieldEffect_Create(w->gameSystem, Field_Get3DCi(field), (u8)w->arriveKind);
    // Without a cut-in, the player whom step 7 hid is shown here and turned to the arrival
    // direction, and a plain fade takes the cut-in's place.
    if (!cutIn) {
      SetPlayerHidden(field, 0);
      if (FieldPlayer *player = Field_GetPlayer(field)) FieldPlayer_SetDirection(player, FLY_ARRIVE_FACE);
      cutIn = MakeFlyFade(w->gameSystem);
    }
    GameEvent_ChainNext(event, cutIn);
    *seq = 9;
    return FALSE;
  }
  case 9:
    SetMovement(field, TRUE);
    PlaceName_ShowForZone(Field_GetPlaceName(field), w->zone);
    // Brings the camera back from the cut-in pose over 10 frames; step 10 waits for this before it
    // gives control back.
    FieldCameraAnm_SetReturnAnimation(camera, FLY_CAMERA_ENABLES, FLY_CAMERA_FRAMES);
    *seq = 10;
    [[fallthrough]];
  case 10:
    if (FieldCamera_IsAnimating(camera)) return FALSE;
    // Undoes steps 5 and 6: the bind, the delay, the camera areas and the boundary come back once
    // the return move is over. A camera that had no bind is left without one.
    if (w->bind) FieldCamera_SetBind(camera, w->bind);
    FieldCamera_EnableDelay(camera);
    FieldNoGridMapper_SetCameraAreaEnabled(Field_GetNoGridMapper(field), TRUE);
    FieldCameraAnm_EVCameraEnd(camera);
    FieldCamera_SetUseBoundaryEnable(camera, TRUE);
    return TRUE;
  default:
    return FALSE;
  }
}

// ---------------------------------------------------------------- diving

static GameEvent *MakeDiveEvent(GameSystem *system, Field *field, u32 mode, GameEventFunc step) {
  GameEvent *event = GameEvent_Create(system, nullptr, step, sizeof(DiveEventWork));
  DiveEventWork *w = (DiveEventWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->gameSystem = system;
  w->field = field;
  w->mode = mode;
  return event;
}

GameEvent *EventDiveIn_Create(GameSystem *system, Field *field) {
  return MakeDiveEvent(system, field, 0, EventDiveIn_Callback);
}

GameEvent *CreateDiveOutEvent(GameSystem *system, Field *field, u32 mode) {
  return MakeDiveEvent(system, field, mode, EventDiveOut_Callback);
}

BOOL EventDiveIn_Callback(GameEvent *event, int *seq, void *work) {
  DiveEventWork *w = (DiveEventWork *)work;
  switch (*seq) {
  case 0: {
    const VEC_Vec sink{0, -0x40000, 0};
    FieldTask *task = FieldActorMoveTask_CreatePlayer(w->field, DIVE_SINK_FRAMES, &sink);
    FieldTaskManager_AddTask(Field_GetTaskManager(w->field), task, nullptr);
    w->counter = DIVE_IN_FRAMES;
    *seq = 1;
    break;
  }
  case 1:
    // The counter starts at 8 and is lowered first, so the sound plays on the eighth call of this
    // step, while the 40-frame sink is still under way.
    if (--w->counter > 0) break;
    QJL_SndSEPlay(SE_DIVE);
    *seq = 2;
    break;
  case 2: {
    // The map change is held back until the dive sound has ended.
    if (QJL_SndIsPlaying(SE_DIVE)) break;
    if (FieldPlayer *player = Field_GetPlayer(w->field)) FieldPlayer_SetSpecialState(player, SPECIAL_STATE_DIVE_IN);
    u16 zone = 0;
    GetZaredivRuinsDiveZoneID(w->field, &zone);
    GameEvent_ChainNext(event, EventMapChangeDiveIn_Create(w->gameSystem, zone));
    *seq = 3;
    break;
  }
  case 3:
    // The field is the new zone's now.
    if (FieldActor *actor = PlayerActor(GSYS_GetField(w->gameSystem))) FldAct_SetAcmd(actor, ACMD_WALK_UP);
    *seq = 4;
    break;
  default: {
    FieldActor *actor = PlayerActor(GSYS_GetField(w->gameSystem));
    // Without an actor the event ends at once, since there is no walk command whose end could be
    // waited for.
    return !actor || FldAct_EndAcmd(actor);
  }
  }
  return FALSE;
}

BOOL EventDiveOut_Callback(GameEvent *event, int *seq, void *work) {
  DiveEventWork *w = (DiveEventWork *)work;
  switch (*seq) {
  case 0:
    QJL_SndSEPlay(SE_DIVE);
    w->counter = DIVE_OUT_FRAMES;
    // Only a non-zero mode adds the spin and the fog change. The spin task is registered with
    // accel as its third argument, so accel has to be created and added first.
    if (w->mode) {
      FieldTask *accel = FieldActorSpinTask_CreatePlayerAccel(w->field, 20, 3);
      FieldTask *spin = FieldActorSpinTask_CreatePlayer(w->field, 12, 3);
      FieldTaskManager *tasks = Field_GetTaskManager(w->field);
      FieldTaskManager_AddTask(tasks, accel, nullptr);
      FieldTaskManager_AddTask(tasks, spin, accel);
      if (FieldFog *fog = Field_GetFog(w->field)) FieldFog_Animate(fog, 0x7F0F, (s32)FieldFog_GetDepthShift(fog), 26);
    }
    *seq = 1;
    break;
  case 1:
    if (FieldPlayer *player = Field_GetPlayer(w->field)) FieldPlayer_SetSpecialState(player, SPECIAL_STATE_DIVE_OUT);
    *seq = 2;
    break;
  case 2:
    // The 24 calls counted here follow one call each for steps 0 and 1, so the map change is
    // chained on the 26th call, the same number that the fog animation is given.
    if (--w->counter > 0) break;
    GameEvent_ChainNext(event, EventMapChangeDiveOut_Create(w->gameSystem));
    *seq = 3;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- rail slip-down

static GameEvent *MakeSlipdownEvent(GameSystem *system, Field *field, FieldActor *actor, u32 isPlayer) {
  // The overlay is loaded before the slip-down is created and stays loaded as long as it exists.
  // The callback unloads it, so an event made here has to run to its end.
  QJL_OvlLoad(OVL_RAIL_SLIPDOWN);
  GameEvent *event = GameEvent_Create(system, nullptr, EventRailSlipdown_Callback, sizeof(RailSlipdownEventWork));
  RailSlipdownEventWork *w = (RailSlipdownEventWork *)GameEvent_GetData(event);
  w->slipdown = RailSlipdown_Create(system, field, actor, isPlayer);
  return event;
}

GameEvent *EventRailSlipdown_CreatePlayer(GameSystem *system, Field *field, u32 direction) {
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  // The player is turned before the slip-down is created, so it starts with the player already
  // facing the given direction.
  if (player) FieldPlayer_SetDirection(player, direction);
  return MakeSlipdownEvent(system, field, player ? FieldPlayer_GetActor(player) : nullptr, 1);
}

GameEvent *EventRailSlipdown_CreateActor(GameSystem *system, Field *field, FieldActor *actor) {
  return MakeSlipdownEvent(system, field, actor, 0);
}

BOOL EventRailSlipdown_Callback(GameEvent *, int *, void *work) {
  RailSlipdownEventWork *w = (RailSlipdownEventWork *)work;
  // A slip-down that could not be created counts as finished, so the event still gets to unload
  // the overlay.
  if (w->slipdown && !RailSlipdown_IsDone(w->slipdown)) return FALSE;
  // The slip-down is deleted before its overlay is unloaded; the other order would take the
  // overlay away while the object still exists.
  if (w->slipdown) RailSlipdown_Delete(w->slipdown);
  w->slipdown = nullptr;
  QJL_OvlUnload(OVL_RAIL_SLIPDOWN);
  return TRUE;
}

} // namespace QZ_NS
