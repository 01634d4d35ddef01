// Fishing, sweet scent and the voice recording, and the surf position they
// and the surfing permissions share.
#include "m1/field_fishing.h"

#include <cstring>

#include "m1/bg_sys.h"
#include "m1/btl_setup.h"
#include "m1/event_mapchange.h"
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

enum : FX_fx32 { TILE = 0x10000 };
enum : u32 {
  CONTROLLER_RAIL = 1,
  SEQ_FISHING = 512,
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

struct FishingWork {
  GSYS *gsys;
  GameData *gameData;
  Field *field;
  void *encounters;
  void *records;
  FldActSys *actors;
  FieldPlayer *player;
  FldActor *actor;
  s16 surfGrid[3];
  u32 exState;
  FieldTerrainEffectTCB *bubble;
  FieldTerrainEffectTCB *line;
  VEC_Vec playerPos;
  VEC_Vec surfPos;
  s32 frames;
  u8 facing;
  u8 onSpot;
  u8 noWater;
  s32 biteWait;
  BtlSetup *setup;
};

// Counts calls; true on the one after `frames` of them, the count restarted.
bool Waited(FishingWork *w, s32 frames) {
  if (w->frames++ < frames) return false;
  w->frames = 0;
  return true;
}

bool APressed() { return (GCTX_HIDGetPressedKeys() & KEY_A) != 0; }

void DeleteEffect(FieldTerrainEffectTCB *&effect) {
  if (effect) FieldEffects_DeleteObject(effect);
  effect = nullptr;
}

// The line comes in and, when nothing was caught, the spot goes and the
// set-up is freed; the script of how it ended runs.
void EndWithoutCatch(GameEvent *event, FishingWork *w, int *seq) {
  DeleteEffect(w->line);
  if (w->setup) {
    if (w->onSpot) EncountSystem_CancelPhenomenon(w->encounters);
    BtlSetup_Free(w->setup);
    w->setup = nullptr;
  }
  FldAct_SetBlActSubPose(w->actor, POSE_NOTHING);
  EventScriptCall_Start(event, FISHING_SCRIPT_BASE + (u32)*seq, nullptr, 0, (HeapID)SCRIPT_HEAP);
  *seq = 8;
}

int EventFieldFishing_Callback(GameEvent *event, int *seq, void *work) {
  FishingWork *w = (FishingWork *)work;
  FieldEffects *effects = Field_GetFieldEffects(w->field);
  switch (*seq) {
    case 0:
      if (w->noWater) {
        *seq = 8;
        return GAME_EVENT_CONTINUE;
      }
      FieldPlayer_SetSpecialSeq(w->player, SEQ_FISHING);
      *seq = 1;
      [[fallthrough]];
    case 1:
      if (!FieldPlayer_StepFormChange(w->player)) return GAME_EVENT_CONTINUE;
      FldAct_SetBlActSubPose(w->actor, POSE_CAST);
      QJL_SndSEPlay(CAST_SE);
      *seq = 2;
      return GAME_EVENT_CONTINUE;
    case 2:
      if (!Waited(w, FISHING_CAST_WAIT)) return GAME_EVENT_CONTINUE;
      w->line = FldeffFishing_Start(effects, &w->surfPos, w->facing, w->surfPos.y == w->playerPos.y);
      if (w->setup) {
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
        w->frames = 0;
        *seq = 6;
      }
      return GAME_EVENT_CONTINUE;
    case 4:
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
      EndWithoutCatch(event, w, seq);
      return GAME_EVENT_CONTINUE;
    case 8:
      FieldPlayer_SetSpecialSeq(w->player, SEQ_NORMAL);
      *seq = 9;
      [[fallthrough]];
    case 9:
      if (!FieldPlayer_StepFormChange(w->player)) return GAME_EVENT_CONTINUE;
      EnableAllActorsMovement(w->actors);
      return GAME_EVENT_FINISHED;
    default: {
      // The battle call takes the set-up over.
      RecordAddOne(w->records, RECORD_CATCHES);
      GSYS *gsys = w->gsys;
      Field *field = w->field;
      BtlSetup *setup = w->setup;
      const u32 kind = w->onSpot ? BATTLE_KIND_SPOT : BATTLE_KIND_FISHING;
      GameEvent_Replace(event, EventWildBattleCall_Create(gsys, field, setup, FALSE, kind));
      return GAME_EVENT_CONTINUE;
    }
  }
}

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
  PARTY_LAST_SLOT = 5,
  TINT_LAYER = 3,
  TINT_CHAR = 256,
  TINT_PALETTE = 1,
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

int EventSweetScent_Callback(GameEvent *event, int *seq, void *work) {
  SweetScentWork *w = (SweetScentWork *)work;
  FldActor *actor = FieldPlayer_GetActor(w->player);
  switch (*seq) {
    case 0:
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
      if (!FldAct_EndAcmd(actor)) return GAME_EVENT_CONTINUE;
      GameEvent_ChainNext(event, EventFieldEffect_CreateVoskSprite(w->gsys, nullptr, (u32)w->partySlot));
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
      GameEvent *battle = EventWildBattleCall_CreateRandom(Field_GetEncountSystem(w->field), ENCOUNTER_SWEET_SCENT);
      if (battle) GameEvent_ChainNext(event, battle);
      *seq = battle ? 9 : 7;
      return GAME_EVENT_CONTINUE;
    }
    case 7:
    case 8:
      EventScriptCall_Start(event, *seq == 7 ? SCRIPT_NOTHING_CAME : SCRIPT_WEATHER, nullptr, 0, (HeapID)SCRIPT_HEAP);
      *seq = 9;
      return GAME_EVENT_CONTINUE;
    default:
      if (Field *field = (Field *)GSYS_GetField(w->gsys)) EnableAllActorsMovement(Field_GetActorSystem(field));
      return GAME_EVENT_FINISHED;
  }
}

struct SweetScentFadeWork {
  u8 layer;
  u8 level;
  u8 framesPerStep;
  u8 frames;
  FieldDispControl *display;
};

// One level up or down every third frame; true once it reached `to`.
bool StepTint(SweetScentFadeWork *w, int delta, u8 to) {
  if (w->frames++ >= w->framesPerStep) {
    w->frames = 0;
    w->level = (u8)(w->level + delta);
    FieldDispControl_ReqAdjustAlphaA(w->display, w->level, 16u - w->level);
  }
  return w->level == to;
}

int EventSweetScent_FadeMain(GameEvent *, int *seq, void *work) {
  SweetScentFadeWork *w = (SweetScentFadeWork *)work;
  switch (*seq) {
    case 0: {
      QJL_BGSysSetBGEnabled(w->layer, FALSE);
      const u16 colors[2] = {0x0000, 0x5D5F};
      QJL_BGSysUploadStdPalette(w->layer, colors, sizeof colors, 16 * sizeof(u16));
      QJL_BGSysFillChar(w->layer, 1, 1, TINT_CHAR);
      QJL_BGSysFillScrArea(w->layer, TINT_CHAR, 0, 0, 32, 32, TINT_PALETTE);
      QJL_BGSysLoadScr(w->layer);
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
      if (++w->frames >= SWEET_SCENT_TINT_HOLD) w->frames = 0, *seq = 3;
      return GAME_EVENT_CONTINUE;
    case 3:
      if (StepTint(w, -1, 0)) *seq = 4;
      return GAME_EVENT_CONTINUE;
    case 4:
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
  DisableAllActorsMovement(Field_GetActorSystem(field));
  return event;
}

}  // namespace

BOOL CreateSurfPos(GameData *, Field *field, VEC_Vec *out) {
  FieldPlayer *player = Field_GetPlayer(field);
  if (!player || Field_GetResolvedControllerTypeID(field) == CONTROLLER_RAIL) return FALSE;
  const s32 dir = FieldPlayer_GetFaceDir(player);
  VEC_Vec at;
  FieldPlayer_GetWPosInDir(player, (u32)dir, &at);
  FieldG3DMapper *mapper = Field_GetG3DMapper(field);
  MapTerrainBuf sample;
  if (!FieldG3DMapper_GetTerrain(mapper, &at, &sample)) return FALSE;
  if (MapTile_IsSurfEdge(GetTileClass(sample.attr))) {
    StepInDir(&at, dir);
    if (!FieldG3DMapper_GetTerrain(mapper, &at, &sample)) return FALSE;
  }
  if (!IsTileSurfWater(GetTileClass(sample.attr))) return FALSE;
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
  w->noWater = !CreateSurfPos(w->gameData, field, &w->surfPos);
  if (!w->noWater) {
    for (u32 i = 0; i < 3; i++) w->surfGrid[i] = (s16)((&w->surfPos.x)[i] / TILE);
    const u16 grid[3] = {(u16)w->surfGrid[0], (u16)w->surfGrid[1], (u16)w->surfGrid[2]};
    w->onSpot = EncountState_CheckSpecialEncountPos(w->encounters, grid) ? 1 : 0;
    w->setup = BtlSetup_CreateFishing((EncSys *)w->encounters, w->onSpot);
  }
  DisableAllActorsMovement(w->actors);
  return event;
}

GameEvent *EventSweetScent_Create(Field *field, GSYS *gsys) {
  return NewSweetScent(gsys, field, SWEET_SCENT_FROM_ITEM);
}

GameEvent *EventSweetScent_CreateFromPartySlot(GSYS *gsys, Field *field, u32 partySlot) {
  return NewSweetScent(gsys, field, partySlot);
}

BOOL EventSweetScent_CheckWeatherClear(GameData *gd) { return GetNowWeather(gd) == 0; }

GameEvent *EventSweetScent_CreateFade(GSYS *gsys, Field *field) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventSweetScent_FadeMain, sizeof(SweetScentFadeWork));
  *(SweetScentFadeWork *)GameEvent_GetData(event) = {TINT_LAYER, 0, TINT_STEP_FRAMES, 0,
                                                     FieldG2D_GetDispControl(field)};
  return event;
}

}  // namespace QZ_NS
