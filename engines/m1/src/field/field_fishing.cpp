// Fishing, sweet scent and the voice recording, and the surf position they
// and the surfing permissions share.
#include "m1/field_fishing.h"

#include <cstring>

#include "m1/bg_sys.h"
#include "m1/app_task_menu.h"
#include "m1/bitmap.h"
#include "m1/bmpwin.h"
#include "m1/cl_act.h"
#include "m1/field_msg_window.h"
#include "m1/field_snd_event.h"
#include "m1/font.h"
#include "m1/g2d_io.h"
#include "m1/key_cursor.h"
#include "m1/msgdata.h"
#include "m1/print_queue.h"
#include "m1/print_stream.h"
#include "m1/save_control.h"
#include "m1/snd_mic.h"
#include "m1/strbuf.h"
#include "m1/tcb.h"
#include "m1/text_speed.h"
#include "m1/ui.h"
#include "m1/vosk_voice.h"
#include "m1/voskgra.h"
#include "m1/vsk.h"
#include "m1/win_frame.h"
#include "m1/wordset.h"
#include "m1/btl_setup.h"
#include "m1/event_mapchange.h"
#include "m1/field_3d_cutin.h"
#include "m1/field_acmd.h"
#include "m1/field_actor.h"
#include "m1/field_billboard_actor.h"
#include "m1/field_chunk_accessor.h"
#include "m1/field_disp_control.h"
#include "m1/field_encount.h"
#include "m1/field_event_check.h"
#include "m1/field_g3d.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_player.h"
#include "m1/field_seamless.h"
#include "m1/field_waterfall.h"
#include "m1/fieldmap.h"
#include "m1/fldeff_emotion.h"
#include "m1/fldeff_oneshot.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/main.h"
#include "m1/map_tile.h"
#include "m1/record.h"
#include "m1/snd.h"

namespace QZ_NS {

namespace {

// The width of a map tile in FX_fx32: 0x10000 / 4096 = 16 units.
enum : FX_fx32 { TILE = 0x10000 };
enum : u32 {
  CONTROLLER_RAIL = 1,
  SEQ_FISHING = 512,
  // Both the fishing and the sweet scent event ask for this sequence at the end, to undo the
  // special one they began with.
  SEQ_NORMAL = 8,
  POSE_CAST = 0,
  POSE_NOTHING = 1,
  POSE_BITE = 2,
  POSE_REELED = 3,
  CAST_SE = 1668,
  RECORD_CATCHES = 8,
  RECORD_TOO_LATE = 80,
  BATTLE_KIND_SPOT = 1,
  BATTLE_KIND_FISHING = 4,
  SCRIPT_HEAP = 21,
};

// Zeroed when the event is created, so the wait counter starts at 0 and the effect pointers at
// null. Apart from the battle set-up and the two effects, the pointers are borrowed from the field
// and the game data.
struct FishingWork {
  GSYS *gsys;
  GameData *gameData;
  Field *field;
  void *encounters;
  void *records;
  FldActSys *actors;
  FieldPlayer *player;
  FldActor *actor;
  // `surfPos` in whole tiles, used to ask whether an encounter spot lies there.
  s16 surfGrid[3];
  u32 exState;
  FieldTerrainEffectTCB *bubble;
  FieldTerrainEffectTCB *line;
  VEC_Vec playerPos;
  VEC_Vec surfPos;
  // One counter shared by all the waits, so it has to be back at 0 before another state starts
  // waiting.
  s32 frames;
  u8 facing;
  u8 onSpot;
  u8 noWater;
  s32 biteWait;
  // Owned by this event until it is freed in EndWithoutCatch or handed to the battle. Null means
  // that nothing can bite.
  BtlSetup *setup;
};

// Counts calls; true on the one after `frames` of them, the count restarted.
bool Waited(FishingWork *w, s32 frames) {
  // With `frames` at 3 the counter reads 0, 1 and 2 on the first three calls, and the fourth
  // returns true. With 0 the first call already does.
  if (w->frames++ < frames) return false;
  w->frames = 0;
  return true;
}

bool APressed() { return (GCTX_HIDGetPressedKeys() & KEY_A) != 0; }

// Takes the pointer by reference and clears it, so deleting the same effect again does nothing.
void DeleteEffect(FieldTerrainEffectTCB *&effect) {
  if (effect) FieldEffects_DeleteObject(effect);
  effect = nullptr;
}

// The line comes in and, when nothing was caught, the spot goes and the
// set-up is freed; the script of how it ended runs.
void EndWithoutCatch(GameEvent *event, FishingWork *w, int *seq) {
  DeleteEffect(w->line);
  if (w->setup) {
    // The spot is given up only when there was a set-up, and so a fight to be had on it.
    if (w->onSpot) EncountSystem_CancelPhenomenon(w->encounters);
    BtlSetup_Free(w->setup);
    w->setup = nullptr;
  }
  FldAct_SetBlActSubPose(w->actor, POSE_NOTHING);
  // The state number picks the script: 5 for no bite, 6 for a press too early, 7 for one too late.
  // It must therefore still hold the outcome here and moves on to 8 only afterwards.
  EventScriptCall_Start(event, FISHING_SCRIPT_BASE + (u32)*seq, nullptr, 0, (HeapID)SCRIPT_HEAP);
  *seq = 8;
}

// States 0 to 2 cast the line, 3 and 4 are the bite and the reaction, 5 is a wait without a bite,
// 6 and 7 are failures, 8 and 9 put the player back, and 10 starts the battle.
int EventFieldFishing_Callback(GameEvent *event, int *seq, void *work) {
  FishingWork *w = (FishingWork *)work;
  FieldEffects *effects = Field_GetFieldEffects(w->field);
  switch (*seq) {
    case 0:
      // With no water ahead nothing was cast, so the event goes straight to putting the player
      // back.
      if (w->noWater) {
        *seq = 8;
        return GAME_EVENT_CONTINUE;
      }
      FieldPlayer_SetSpecialSeq(w->player, SEQ_FISHING);
      *seq = 1;
      [[fallthrough]];
    case 1:
      // Polled on each call until the change of form is done; the cast pose is set only after
      // that.
      if (!FieldPlayer_StepFormChange(w->player)) return GAME_EVENT_CONTINUE;
      FldAct_SetBlActSubPose(w->actor, POSE_CAST);
      QJL_SndSEPlay(CAST_SE);
      *seq = 2;
      return GAME_EVENT_CONTINUE;
    case 2:
      if (!Waited(w, FISHING_CAST_WAIT)) return GAME_EVENT_CONTINUE;
      // The last argument tells whether the water lies at exactly the player's height.
      w->line = FldeffFishing_Start(effects, &w->surfPos, w->facing, w->surfPos.y == w->playerPos.y);
      if (w->setup) {
        // The random part is added to FISHING_BITE_MIN, so a bite never comes sooner than that.
        w->biteWait = (s32)(QJL_RandomLCAlt(FISHING_BITE_SPREAD) + FISHING_BITE_MIN);
        *seq = 3;
      } else {
        *seq = 5;
      }
      return GAME_EVENT_CONTINUE;
    case 3:
      // The frame the wait ends is the bite's, a press on it no longer early.
      if (Waited(w, w->biteWait)) {
        FldAct_SetBlActSubPose(w->actor, POSE_BITE);
        w->bubble = FldeffEmotionBubble_SetActor(effects, w->actor, 0, TRUE);
        if (w->line) FldeffFishing_SetAnimeSpeed(w->line, 1);
        *seq = 4;
      } else if (APressed()) {
        // The bite wait was cut short, so the shared counter is cleared by hand; Waited does that
        // only when a wait runs out.
        w->frames = 0;
        *seq = 6;
      }
      return GAME_EVENT_CONTINUE;
    case 4:
      // The button is tested before the time limit, so a press on the very last frame still lands
      // the catch.
      if (APressed()) {
        DeleteEffect(w->bubble);
        DeleteEffect(w->line);
        FldAct_SetBlActSubPose(w->actor, POSE_REELED);
        EventScriptCall_Start(event, FISHING_SCRIPT_CATCH, nullptr, 0, (HeapID)SCRIPT_HEAP);
        *seq = 10;
      } else if (Waited(w, FISHING_REACT_FRAMES)) {
        DeleteEffect(w->bubble);
        RecordAddOne(w->records, RECORD_TOO_LATE);
        *seq = 7;
      }
      return GAME_EVENT_CONTINUE;
    // Without a set-up a press ends in state 6 just like an early one, while waiting it out ends
    // in state 5's own script.
    case 5:
      if (APressed()) {
        w->frames = 0;
        *seq = 6;
      } else if (Waited(w, FISHING_NO_BITE_FRAMES)) {
        EndWithoutCatch(event, w, seq);
      }
      return GAME_EVENT_CONTINUE;
    case 6:
    case 7:
      // Both states do the same; only the number in `seq`, and with it the script, differs.
      EndWithoutCatch(event, w, seq);
      return GAME_EVENT_CONTINUE;
    case 8:
      FieldPlayer_SetSpecialSeq(w->player, SEQ_NORMAL);
      *seq = 9;
      [[fallthrough]];
    case 9:
      if (!FieldPlayer_StepFormChange(w->player)) return GAME_EVENT_CONTINUE;
      // Undoes the stop that EventFieldFishing_Create put on the actors.
      EnableAllActorsMovement(w->actors);
      return GAME_EVENT_FINISHED;
    default: {
      // The battle call takes the set-up over.
      RecordAddOne(w->records, RECORD_CATCHES);
      GSYS *gsys = w->gsys;
      Field *field = w->field;
      BtlSetup *setup = w->setup;
      // A fight on an encounter spot is passed on under its own kind, any other as plain fishing.
      const u32 kind = w->onSpot ? BATTLE_KIND_SPOT : BATTLE_KIND_FISHING;
      // The event is replaced here and `seq` stays at 10, so states 8 and 9 do not run on the way
      // to a battle.
      GameEvent_Replace(event, EventWildBattleCall_Create(gsys, field, setup, FALSE, kind));
      return GAME_EVENT_CONTINUE;
    }
  }
}

// Moves one whole tile along z for 0 and 1 or along x for the rest; the height is left alone. From
// x = 0x58000, direction 2 leads to 0x48000.
void StepInDir(VEC_Vec *at, s32 dir) {
  switch (dir) {
    case 0:
      at->z -= TILE;
      break;
    case 1:
      at->z += TILE;
      break;
    case 2:
      at->x -= TILE;
      break;
    default:
      at->x += TILE;
      break;
  }
}

// ---------------------------------------------------------------- sweet scent

enum : u32 {
  SEQ_USE_MOVE = 128,
  SWEET_SCENT_ACMD = 162,
  SCRIPT_NOTHING_CAME = 10131,
  SCRIPT_WEATHER = 10132,
  ENCOUNTER_SWEET_SCENT = 2,
  // Party slots run from 0 to 5. A larger number means that no party member uses the move.
  PARTY_LAST_SLOT = 5,
  TINT_LAYER = 3,
  TINT_CHAR = 256,
  TINT_PALETTE = 1,
  // 55 is 32 + 16 + 4 + 2 + 1, the bits of every layer target from 0 to 5 except 3, which is the
  // tint's own layer and the first target of the blend.
  TINT_SECOND_TARGETS = 55,
  TINT_STEP_FRAMES = 2,
  TINT_SE = 1667,
};

struct SweetScentWork {
  s32 partySlot;
  GSYS *gsys;
  GameData *gameData;
  Field *field;
  FieldPlayer *player;
};

// States 0 to 4 show the party member's move, 5 looks at the weather, 6 tries for a battle, 7 and
// 8 report why none came, and 9 ends the event.
int EventSweetScent_Callback(GameEvent *event, int *seq, void *work) {
  SweetScentWork *w = (SweetScentWork *)work;
  FldActor *actor = FieldPlayer_GetActor(w->player);
  switch (*seq) {
    case 0:
      // Without a party member there is no move to show, so the pose and the cut-in are skipped.
      if (w->partySlot > (s32)PARTY_LAST_SLOT) {
        *seq = 5;
        return GAME_EVENT_CONTINUE;
      }
      FieldPlayer_SetSpecialSeq(w->player, SEQ_USE_MOVE);
      *seq = 1;
      [[fallthrough]];
    case 1:
      if (!FieldPlayer_StepFormChange(w->player)) return GAME_EVENT_CONTINUE;
      FldAct_SetAcmd(actor, SWEET_SCENT_ACMD);
      *seq = 2;
      return GAME_EVENT_CONTINUE;
    case 2:
      // The cut-in is chained only once the actor's command has ended.
      if (!FldAct_EndAcmd(actor)) return GAME_EVENT_CONTINUE;
      GameEvent_ChainNext(event, EventFieldEffect_CreateVoskSprite(w->gsys, Field_Get3DCi(w->field), (u32)w->partySlot));
      *seq = 3;
      return GAME_EVENT_CONTINUE;
    case 3:
      FieldPlayer_SetSpecialSeq(w->player, SEQ_NORMAL);
      *seq = 4;
      [[fallthrough]];
    case 4:
      if (FieldPlayer_StepFormChange(w->player)) *seq = 5;
      return GAME_EVENT_CONTINUE;
    case 5:
      if (EventSweetScent_CheckWeatherClear(w->gameData)) {
        GameEvent_ChainNext(event, EventSweetScent_CreateFade(w->gsys, w->field));
        *seq = 6;
      } else {
        *seq = 8;
      }
      return GAME_EVENT_CONTINUE;
    case 6: {
      // No battle may come of this; null then leads to the script of state 7, where a battle goes
      // straight to the end.
      GameEvent *battle = EventWildBattleCall_CreateRandom(Field_GetEncountSystem(w->field), ENCOUNTER_SWEET_SCENT);
      if (battle) GameEvent_ChainNext(event, battle);
      *seq = battle ? 9 : 7;
      return GAME_EVENT_CONTINUE;
    }
    case 7:
    case 8:
      // The state number chooses the script, so it is read here before it changes to 9.
      EventScriptCall_Start(event, *seq == 7 ? SCRIPT_NOTHING_CAME : SCRIPT_WEATHER, nullptr, 0, (HeapID)SCRIPT_HEAP);
      *seq = 9;
      return GAME_EVENT_CONTINUE;
    default:
      // The field is asked for anew, not taken from `w->field`, since a battle may have run in
      // between; there may be none now.
      if (Field *field = (Field *)GSYS_GetField(w->gsys)) EnableAllActorsMovement(Field_GetActorSystem(field));
      return GAME_EVENT_FINISHED;
  }
}

struct SweetScentFadeWork {
  u8 layer;
  u8 level;
  // Two frames pass between steps and the third makes one: `frames` reads 0, 1, then 2, which
  // meets TINT_STEP_FRAMES.
  u8 framesPerStep;
  u8 frames;
  FieldDispControl *display;
};

// One level up or down every third frame; true once it reached `to`.
bool StepTint(SweetScentFadeWork *w, int delta, u8 to) {
  if (w->frames++ >= w->framesPerStep) {
    w->frames = 0;
    w->level = (u8)(w->level + delta);
    // The two weights always add up to 16: at level 4 the tint has 4 and the picture behind it 12.
    // The level must not pass 16, or the unsigned subtraction would wrap.
    FieldDispControl_ReqAdjustAlphaA(w->display, w->level, 16u - w->level);
  }
  // Tested for equality, so `to` has to be a level that single steps reach exactly.
  return w->level == to;
}

// States 0 to 3 set the tint up, raise, hold and lower it; 4 hides the layer, and the last state
// clears what state 0 loaded.
int EventSweetScent_FadeMain(GameEvent *, int *seq, void *work) {
  SweetScentFadeWork *w = (SweetScentFadeWork *)work;
  switch (*seq) {
    case 0: {
      // The layer stays off while its palette, character and screen are rewritten, so nothing half
      // done is shown.
      QJL_BGSysSetBGEnabled(w->layer, FALSE);
      const u16 colors[2] = {0x0000, 0x5D5F};
      // The offset of 16 colours, 32 bytes, is where palette 1 begins, the one named by
      // TINT_PALETTE.
      QJL_BGSysUploadStdPalette(w->layer, colors, sizeof colors, 16 * sizeof(u16));
      QJL_BGSysFillChar(w->layer, 1, 1, TINT_CHAR);
      QJL_BGSysFillScrArea(w->layer, TINT_CHAR, 0, 0, 32, 32, TINT_PALETTE);
      QJL_BGSysLoadScr(w->layer);
      // Starting at weights 0 and 16, the tint is still invisible when the layer comes on.
      FieldDispControl_ReqSetAlphaA(w->display, 1u << w->layer, TINT_SECOND_TARGETS, 0, 16);
      QJL_BGSysSetBGEnabled(w->layer, TRUE);
      QJL_SndSEPlay(TINT_SE);
      *seq = 1;
      return GAME_EVENT_CONTINUE;
    }
    case 1:
      if (StepTint(w, 1, SWEET_SCENT_TINT_MAX)) *seq = 2;
      return GAME_EVENT_CONTINUE;
    case 2:
      // StepTint left the counter at 0 when it made its last step, so the hold is exactly
      // SWEET_SCENT_TINT_HOLD calls. The counter is a u8, so that number has to stay below 256.
      if (++w->frames >= SWEET_SCENT_TINT_HOLD) w->frames = 0, *seq = 3;
      return GAME_EVENT_CONTINUE;
    case 3:
      if (StepTint(w, -1, 0)) *seq = 4;
      return GAME_EVENT_CONTINUE;
    case 4:
      // The blend is taken off before the layer, and the graphics are cleared only on the next
      // call, when the layer is already hidden.
      FieldDispControl_ReqSetAlphaA(w->display, 0, 0, 0, 31);
      QJL_BGSysSetBGEnabled(w->layer, FALSE);
      *seq = 5;
      return GAME_EVENT_CONTINUE;
    default: {
      const u16 clear[2] = {0, 0};
      QJL_BGSysUploadStdPalette(w->layer, clear, sizeof clear, 16 * sizeof(u16));
      QJL_BGSysFillScr(w->layer, 0);
      QJL_BGSysLoadScr(w->layer);
      QJL_BGSysFreeFilledChar(w->layer, 1, TINT_CHAR);
      return GAME_EVENT_FINISHED;
    }
  }
}

GameEvent *NewSweetScent(GSYS *gsys, Field *field, u32 partySlot) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventSweetScent_Callback, sizeof(SweetScentWork));
  *(SweetScentWork *)GameEvent_GetData(event) = {(s32)partySlot, gsys, GSYS_GetGameData(gsys), field,
                                                 Field_GetPlayer(field)};
  // The actors stand still from creation on, and the event's last state lets them move again.
  DisableAllActorsMovement(Field_GetActorSystem(field));
  return event;
}

}  // namespace

// Answers whether surf water lies ahead and, if `out` is given, where. Pass null to ask only the
// question; on FALSE `out` is left untouched.
BOOL CreateSurfPos(GameData *, Field *field, VEC_Vec *out) {
  FieldPlayer *player = Field_GetPlayer(field);
  if (!player || Field_GetResolvedControllerTypeID(field) == CONTROLLER_RAIL) return FALSE;
  const s32 dir = FieldPlayer_GetFaceDir(player);
  VEC_Vec at;
  FieldPlayer_GetWPosInDir(player, (u32)dir, &at);
  FieldG3DMapper *mapper = Field_GetG3DMapper(field);
  MapTerrainBuf sample;
  if (!FieldG3DMapper_GetTerrain(mapper, &at, &sample)) return FALSE;
  // A surf edge tile is not water itself, so the look goes one tile further, once. The terrain
  // must be read again, because `sample` still describes the edge.
  if (MapTile_IsSurfEdge(GetTileClass(sample.attr))) {
    StepInDir(&at, dir);
    if (!FieldG3DMapper_GetTerrain(mapper, &at, &sample)) return FALSE;
  }
  if (!IsTileSurfWater(GetTileClass(sample.attr))) return FALSE;
  // The height comes from the terrain sampled there, not from the player, so the two can differ.
  if (out) *out = {at.x, sample.height, at.z};
  return TRUE;
}

GameEvent *EventFieldFishing_Create(Field *field, GSYS *gsys) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventFieldFishing_Callback, sizeof(FishingWork));
  FishingWork *w = (FishingWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->gsys = gsys;
  w->gameData = GSYS_GetGameData(gsys);
  w->field = field;
  w->encounters = Field_GetEncountSystem(field);
  w->records = GameData_GetRecords(w->gameData);
  w->actors = Field_GetActorSystem(field);
  w->player = Field_GetPlayer(field);
  w->actor = FieldPlayer_GetActor(w->player);
  w->facing = (u8)FieldPlayer_GetFaceDir(w->player);
  FieldPlayer_GetWPos(w->player, &w->playerPos);
  w->exState = FieldPlayer_DeriveExState(w->player);
  // `surfPos` is filled in only when there is water; without it the grid, the spot and the set-up
  // stay at zero.
  w->noWater = !CreateSurfPos(w->gameData, field, &w->surfPos);
  if (!w->noWater) {
    // Reads x, y and z as three values in a row and drops the part within the tile: 0x58000 /
    // 0x10000 gives tile 5.
    for (u32 i = 0; i < 3; i++) w->surfGrid[i] = (s16)((&w->surfPos.x)[i] / TILE);
    const u16 grid[3] = {(u16)w->surfGrid[0], (u16)w->surfGrid[1], (u16)w->surfGrid[2]};
    w->onSpot = EncountState_CheckSpecialEncountPos(w->encounters, grid) ? 1 : 0;
    // May leave the set-up null, and the event then waits without a bite in state 5.
    w->setup = BtlSetup_CreateFishing((EncSys *)w->encounters, w->onSpot);
  }
  DisableAllActorsMovement(w->actors);
  return event;
}

GameEvent *EventSweetScent_Create(Field *field, GSYS *gsys) {
  // The marker stands in the place of a party slot; a value above 5 makes the event skip the
  // move's display.
  return NewSweetScent(gsys, field, SWEET_SCENT_FROM_ITEM);
}

GameEvent *EventSweetScent_CreateFromPartySlot(GSYS *gsys, Field *field, u32 partySlot) {
  return NewSweetScent(gsys, field, partySlot);
}

// Only weather number 0 counts as clear.
BOOL EventSweetScent_CheckWeatherClear(GameData *gd) { return GetNowWeather(gd) == 0; }

GameEvent *EventSweetScent_CreateFade(GSYS *gsys, Field *field) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventSweetScent_FadeMain, sizeof(SweetScentFadeWork));
  *(SweetScentFadeWork *)GameEvent_GetData(event) = {TINT_LAYER, 0, TINT_STEP_FRAMES, 0,
                                                     FieldG2D_GetDispControl(field)};
  return event;
}

// ---------------------------------------------------------------- the voice recording

namespace {

enum : u32 {
  TRIAR_HEAP = 21,
  TRIAR_MSG_ARC = 3,
  TRIAR_MSG_FILE = 88,
  TRIAR_TEXT_CHARS = 1024,
  TRIAR_LABEL_CHARS = 64,
  SYS_LAYER = 6,
  SYS_PALETTE = 12,
  SYS_FRAME_CHAR = 1,
  // This palette belongs to the system window's frame; its text uses 12 and the yes/no menu 14, so
  // the three do not overwrite one another.
  SYS_FRAME_PALETTE = 13,
  SYS_MENU_PALETTE = 14,
  ICON_LAYER = 1,
  ICON_PALETTE = 0,
  ICON_PLTT_OFFSET = 192,
  WINDOW_BLANK = 15,
  WAIT_ICON_WAIT = 16,
  SLEEP_RECORDING = 8,
  MUSIC_PAUSE_FRAMES = 6,
  MUSIC_RESUME_FRAMES = 30,
  CRY_PAN = 64,
  FONT_ARC = 23,
  FACING_FRONT = 2,
  HOPS = 2,
};
// The middle of the icon window: 12 tiles from tile 10 and from tile 3 cover pixels 80 to 176
// across and 24 to 120 down, with the centre at 128, 72.
constexpr s16 ICON_X = 128, ICON_Y = 72;
// A hop's steps run 3, 2, 1, 0, -1, -2, -3 and add up to 0, so the icon lands where it began after
// rising 6 pixels. -4 is the first value past them and marks the hop as over.
constexpr s8 HOP_FIRST = 3, HOP_OVER = -4;

// `flag` points into the event's work, which must therefore outlive the sampling. State 7 polls
// the value.
void TriarOnRecorded(MICResult, void *flag) { *(s32 *)flag = 1; }

void TriarBlank(BmpWin *window) {
  if (!window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(window), WINDOW_BLANK);
  BmpWin_FlushChar(window);
}

// Message `id`, the creature's nickname in word slot 0 for those that name it.
void TriarPrint(TriarRecordWork *w, u32 id) {
  // Whatever was still printing is dropped first, even when there is no window to print the new
  // message in.
  w->shownMessage = id;
  if (w->stream) PrintStream_Delete(w->stream);
  w->stream = nullptr;
  if (!w->sysWindow) return;
  QJL_StrBuf *pattern = QJL_StrBufCreate(TRIAR_TEXT_CHARS, (HeapID)TRIAR_HEAP);
  FieldMsg_LoadText(w->messages, id, pattern);
  // Without a creature the word slot keeps what it had.
  if (w->creature) loadVoskelNicknameToStrbuf(w->words, 0, w->creature);
  QJL_WordSetFormatStrbuf(w->words, w->text, pattern);
  // The pattern is only the source of the expansion; the stream prints from `w->text`, which stays
  // until TriarClose.
  QJL_StrBufFree(pattern);
  QJL_BitmapFill(BmpWin_GetBitmap(w->sysWindow), WINDOW_BLANK);
  BmpWin_DrawFrame(w->sysWindow, 0, SYS_FRAME_CHAR, SYS_FRAME_PALETTE);
  if (w->font)
    w->stream = PrintStream_Create(w->sysWindow, 0, 0, w->text, w->font, TextSpeed_GetCurrentWait(), w->tasks, 10,
                                   (HeapID)TRIAR_HEAP, WINDOW_BLANK);
  w->streamKeyed = FALSE;
  BmpWin_FlushChar(w->sysWindow);
  BmpWin_FlushMap(w->sysWindow);
}

// True while text is still coming, so the states break on it and look again at the next call.
BOOL TriarPrinting(TriarRecordWork *w) {
  return FieldMsg_RunStream(w->tasks, w->cursor, w->sysWindow, &w->stream, &w->streamKeyed, 0);
}

void TriarCreateIcon(TriarRecordWork *w) {
  // -1 marks a resource that is not loaded, as 0 is a usable index. TriarDeleteIcon frees only
  // those from 0 up.
  w->iconChars = w->iconPltt = w->iconCells = -1;
  // Without the sprite system or the picture there is no icon; the hops
  // still take their frames.
  if (!g_ClActSys || !w->creature) return;
  BoxVsk *record = VoskParty_GetBoxVsk(w->creature);
  QJL_ArcTool *arc = MakeVoskGraArcHandle((HeapID)TRIAR_HEAP);
  // The record is readable only between this call and QVL_VskReEncrypt, so all three loads stand
  // in between; `locked` carries the earlier state over to the second call.
  const BOOL locked = QVL_VskDecrypt(record);
  w->iconChars = VoskGra_LoadClActCharsByBoxData(arc, record, FACING_FRONT, CLACT_VRAM_MAIN, (HeapID)TRIAR_HEAP);
  w->iconPltt = VoskGra_LoadClActPaletteByBoxData(arc, record, FACING_FRONT, CLACT_VRAM_MAIN, ICON_PLTT_OFFSET,
                                                  (HeapID)TRIAR_HEAP);
  w->iconCells = VoskGra_LoadClActCellAnimsByBoxData(record, 0, (HeapID)TRIAR_HEAP);
  QVL_VskReEncrypt(record, locked);
  if (arc) QJL_ArcToolFree(arc);
  // If one load failed no sprite is made. Those that worked keep their index and are freed later
  // by TriarDeleteIcon.
  if (w->iconChars < 0 || w->iconPltt < 0 || w->iconCells < 0) return;
  w->iconUnit = ClActUnit_Create(1, 0, (HeapID)TRIAR_HEAP);
  const ClActorSetup setup{ICON_X, ICON_Y, 0, 0, 0};
  w->icon = ClActor_Create(w->iconUnit, (u16)w->iconChars, (u16)w->iconPltt, (u16)w->iconCells, &setup, 0,
                           (HeapID)TRIAR_HEAP);
}

// The sprite goes before its unit, and both before the graphics they show. Everything is marked as
// gone afterwards, so a second call does nothing.
void TriarDeleteIcon(TriarRecordWork *w) {
  if (w->icon) ClActor_Delete(w->icon);
  if (w->iconUnit) ClActUnit_Delete(w->iconUnit);
  w->icon = nullptr, w->iconUnit = nullptr;
  if (w->iconChars >= 0) ClActSys_FreeChars((u32)w->iconChars);
  if (w->iconPltt >= 0) ClActSys_FreePltt((u32)w->iconPltt);
  if (w->iconCells >= 0) ClActSys_FreeCellAnims((u32)w->iconCells);
  w->iconChars = w->iconPltt = w->iconCells = -1;
}

void TriarOpen(TriarRecordWork *w) {
  const HeapID heap = (HeapID)TRIAR_HEAP;
  w->messages = FieldMsg_LoadMessages(TRIAR_MSG_ARC, TRIAR_MSG_FILE, heap);
  w->tasks = QJL_TCBExMgrCreate(heap, heap, 1, 4);
  w->cursor = KeyCursor_Create(WINDOW_BLANK, TRUE, TRUE, heap);
  w->queue = PrintQueue_CreateDefault(heap);
  w->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, 0, heap);
  w->sysWindow = BmpWin_CreateDynamic(SYS_LAYER, 1, 19, 30, 4, SYS_PALETTE, TRUE);
  LoadSysMsgBox(SYS_LAYER, SYS_FRAME_CHAR, SYS_FRAME_PALETTE, 0, heap);
  // Each palette is 32 bytes, so palette 12 starts at byte 384.
  QJL_BGSysLoadVCLRDefault(FONT_ARC, 5, 4, SYS_PALETTE * 32, 32, heap);
  w->words = QJL_WordSetSystemCreateDefault(heap);
  w->text = QJL_StrBufCreate(TRIAR_TEXT_CHARS, heap);
  FieldMsg_LoadYesNoLabels(w->labels, TRIAR_LABEL_CHARS, heap);
  // The menu resources take the font and the queue, so both have to exist by now; TriarClose frees
  // them in the opposite order.
  w->menuRes = AppTaskMenuRes_Create(SYS_LAYER, SYS_MENU_PALETTE, w->font, w->queue, heap);
  // The icon window: the system message-box palette, its frame, the icon.
  LoadSysMsgBoxPalette(ICON_LAYER, ICON_PALETTE, 0, heap);
  w->iconWindow = BmpWin_CreateDynamic(ICON_LAYER, 10, 3, 12, 12, ICON_PALETTE, TRUE);
  TriarBlank(w->iconWindow);
  if (w->iconWindow) BmpWin_DrawFrame(w->iconWindow, 1, SYS_FRAME_CHAR, ICON_PALETTE);
  TriarCreateIcon(w);
  w->iconY = ICON_Y;
}

// Undoes the microphone set-up, the sleep block and the music pause together. Every way out of
// states 6 and 7 calls it once, after all three have been done.
void TriarMicOff(GameEvent *event, TriarRecordWork *w) {
  ampOffFreeBlocks();
  GCTX_HIDUnblockSleep(SLEEP_RECORDING);
  GameEvent_ChainNext(event, EventPushBGMFinish_Create(w->gsys, 0, MUSIC_RESUME_FRAMES));
}

// The frame is cleared while the window still exists, and the caller's pointer is set to null.
void TriarDropWindow(BmpWin *&window) {
  if (!window) return;
  BmpWin_ClearFrame(window, 1);
  BmpWin_Free(window);
  window = nullptr;
}

// Users go before what they use: the menu before its resources, the stream before its text and
// window, and the font, queue and task manager last. The tests allow for pieces that were never
// made or are gone already.
void TriarClose(TriarRecordWork *w) {
  TriarDeleteIcon(w);
  TriarDropWindow(w->iconWindow);
  if (w->yesNo) AppTaskMenu_Free(w->yesNo);
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes);
  if (w->waitIcon) WaitIcon_Free(w->waitIcon);
  if (w->stream) PrintStream_Delete(w->stream);
  w->yesNo = nullptr, w->menuRes = nullptr, w->waitIcon = nullptr, w->stream = nullptr;
  FieldMsg_FreeYesNoLabels(w->labels);
  QJL_StrBufFree(w->text);
  QJL_WordSetSystemFree(w->words);
  TriarDropWindow(w->sysWindow);
  if (w->font) QJL_FontFree(w->font);
  PrintQueue_Free(w->queue);
  KeyCursor_Free(w->cursor);
  QJL_TCBExMgrFree(w->tasks);
  if (w->messages) QJL_MsgDataFree(w->messages);
  w->messages = nullptr;
}

}  // namespace

// Each hop takes seven calls. The first call starts hop 1, the eighth hop 2, and the fifteenth
// counts 3, which is past HOPS, and returns FALSE. That makes 14 calls with movement.
BOOL EventTriarRecord_HopVoskIcon(TriarRecordWork *w) {
  if (w->hopCount == 0) w->hopStep = HOP_OVER;
  if (w->hopStep == HOP_OVER) {
    w->hopStep = HOP_FIRST;
    if (++w->hopCount > HOPS) return FALSE;
  }
  // Screen y grows downwards, so taking away a positive step raises the icon.
  w->iconY = (s16)(w->iconY - w->hopStep);
  if (w->icon) ClActor_SetPosAxis(w->icon, 1, w->iconY);
  w->hopStep--;
  return TRUE;
}

// Works on its own `state`, not on the event's sequence number, and handles one state per call.
int EventTriarRecord_Main(GameEvent *event, int *, void *work) {
  auto *w = (TriarRecordWork *)work;
  s32 &state = w->state;
  switch (state) {
    case 0:
      DisableAllActorsMovement(Field_GetActorSystem(w->field));
      state = 1;
      break;
    case 1:
      TriarOpen(w);
      // Only when a voice is already saved is the player asked about replacing it; otherwise
      // recording is prepared at once.
      if (doesTislouthExist(w->chatter)) {
        TriarPrint(w, TRIAR_MSG_REPLACE);
        state = 2;
      } else {
        TriarPrint(w, TRIAR_MSG_PROMPT);
        state = 4;
      }
      break;
    case 2:
      if (TriarPrinting(w)) break;
      // The menu's windows need the layer the system window is on; without
      // it the question answers no and the saved voice stays.
      if (w->sysWindow) w->yesNo = FieldMsg_OpenYesNo(w->labels, w->menuRes, (HeapID)TRIAR_HEAP);
      state = 3;
      break;
    case 3: {
      const s32 answer = FieldMsg_UpdateYesNo(&w->yesNo);
      // A negative answer means still undecided, 0 is yes, and anything else closes the event with
      // the saved voice untouched.
      if (answer < 0) break;
      if (answer == 0) {
        TriarBlank(w->sysWindow);
        TriarPrint(w, TRIAR_MSG_PROMPT);
        state = 4;
      } else {
        state = 13;
      }
      break;
    }
    case 4:
      if (TriarPrinting(w)) break;
      // Sleep stays blocked from here until TriarMicOff, so it cannot cut into the recording.
      GCTX_HIDBlockSleep(SLEEP_RECORDING);
      setupMic((HeapID)TRIAR_HEAP);
      if (w->sysWindow)
        w->waitIcon = WaitIcon_Create(QJL_VBlankGetTCBMgr(), w->sysWindow, WINDOW_BLANK, WAIT_ICON_WAIT,
                                      (HeapID)TRIAR_HEAP);
      state = 5;
      break;
    case 5:
      // Adds 2 on each call until the microphone's own limit is passed; the wait icon shows during
      // that time.
      SndMic_AddCount(2);
      if (!SndMic_IsOverLimit()) break;
      if (w->waitIcon) WaitIcon_Free(w->waitIcon);
      w->waitIcon = nullptr;
      TriarBlank(w->sysWindow);
      TriarPrint(w, TRIAR_MSG_RECORDING);
      // The music is paused before recording starts in the next state, so that it does not end up
      // in the sample.
      GameEvent_ChainNext(event, EventBGMPushWait_Create(w->gsys, MUSIC_PAUSE_FRAMES));
      state = 6;
      break;
    case 6:
      if (TriarPrinting(w)) break;
      // On success nothing is recorded yet: the callback sets `w->recorded` when the buffer is
      // full.
      if (SndMic_StartRecording(TriarOnRecorded, &w->recorded) != MIC_RESULT_SUCCESS) {
        TriarPrint(w, TRIAR_MSG_CANT_START);
        TriarMicOff(event, w);
        state = 12;
      } else {
        state = 7;
      }
      break;
    case 7:
      if (w->recorded != 1) {
        // A microphone that never fills its buffer: the old voice stays.
        if (++w->waited < TRIAR_RECORD_WAIT_MAX) break;
        // Sampling is stopped before giving up, since the callback would otherwise still write
        // into this event's work.
        MIC_StopLimitedSampling();
        TriarPrint(w, TRIAR_MSG_CANT_START);
        TriarMicOff(event, w);
        state = 12;
        break;
      }
      // The saved voice is written here and nowhere else in the event, so every way that fails
      // earlier leaves the old one in place.
      SndMic_EncodeChatter(w->chatter);
      TriarMicOff(event, w);
      state = 8;
      break;
    case 8:
      // Returns TRUE for as long as the icon moves; the closing message waits for both hops.
      if (EventTriarRecord_HopVoskIcon(w)) break;
      TriarPrint(w, TRIAR_MSG_DONE);
      state = 9;
      break;
    case 9:
      if (!TriarPrinting(w)) state = 10;
      break;
    case 10: {
      VoskChatterInfo info{};
      VoskVoice_CreateChatterInfo(&info);
      // The result is played back to the player, and state 11 holds the event open until the sound
      // has ended.
      w->cry = VoskVoice_Play(TRIAR_SPECIES, 0, CRY_PAN, FALSE, 0, 0, FALSE, &info);
      state = 11;
      break;
    }
    case 11:
      if (!VoskVoice_IsPlaying(w->cry)) state = 13;
      break;
    // The end of a failed recording: it goes on to closing once the message is read, without hops
    // or playback.
    case 12:
      if (!TriarPrinting(w)) state = 13;
      break;
    case 13:
      TriarClose(w);
      state = 14;
      break;
    default:
      // Reached one call after the windows were closed; the actors stopped in state 0 may move
      // again.
      EnableAllActorsMovement(Field_GetActorSystem(w->field));
      return GAME_EVENT_FINISHED;
  }
  return GAME_EVENT_CONTINUE;
}

GameEvent *EventTriarRecord_Create(GSYS *gsys, Field *field, u32 partySlot) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventTriarRecord_Main, sizeof(TriarRecordWork));
  auto *w = (TriarRecordWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->gsys = gsys;
  w->gameData = GSYS_GetGameData(gsys);
  w->chatter = getChatterBlockAddress(GameData_GetSaveControl(w->gameData));
  w->field = field;
  w->player = Field_GetPlayer(field);
  auto *party = (VoskParty *)GameData_GetParty(w->gameData);
  // A slot outside the party gives no creature, and the event then runs without the icon and the
  // nickname.
  w->creature = party && (s32)partySlot < VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, (s32)partySlot)
                                                                       : nullptr;
  w->msgBG = Field_GetMsgBGSys(field);
  w->partySlot = (u16)partySlot;
  // Must follow the memset, because 0 would read as a loaded resource and be freed.
  w->iconChars = w->iconPltt = w->iconCells = -1;
  w->shownMessage = TRIAR_MSG_NONE;
  return event;
}

}  // namespace QZ_NS
