// The stage gym: a dark hall whose fog follows the camera and lifts as the
// player clears its steps, stage pieces fading in, music tracks joining,
// spotlights on chosen people, flashes around the player and a hall object
// in time with the music.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/field_camera.h"
#include "m2/field_exp_obj.h"
#include "m2/field_fog.h"
#include "m2/field_player.h"
#include "m2/game_system.h"
#include "m2/iss.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FldActSys;

enum : u32 {
  GYM_ELEC_GIMMICK = 2,
  GYM_ELEC_WORK_TAG = 0,
  GYM_ELEC_WORK_SIZE = 64,
  GYM_ELEC_SLOT = 0,
  GYM_ELEC_OBJECTS = 22,
  GYM_ELEC_MUSIC_OBJECT = 21,
  GYM_ELEC_OBJECT_ANMS = 4,  // room in each object's animation list
  GYM_ELEC_RESOURCES = 34,
  GYM_ELEC_FOG_STAGES = 3,
  GYM_ELEC_FOLLOWERS = 4,
  GYM_ELEC_STAGE_OBJECTS = 7,
  GYM_ELEC_FADES = 2,
  GYM_ELEC_MODELS = 3,
  GYM_ELEC_EFFECT_OBJECTS = 2,
  GYM_ELEC_BURSTS = 2,
  GYM_ELEC_BURST_POINTS = 3,
  GYM_ELEC_BURST_SIZES = 9,
  GYM_ELEC_BURST_AREAS = 2,
  GYM_ELEC_BGM = 1096,
  GYM_ELEC_MUSIC_LOOP_TICKS = 11520,
  GYM_ELEC_MUSIC_FRAMES = 30,
  GYM_ELEC_PROGRESS_MAX = 4,
  GYM_ELEC_FADE_FRAMES = 60,
  GYM_ELEC_FOG_OFFSET_MAX = 32767,
};

struct GymElecObject {
  s32 slot;
  s32 actor;
  FieldExpObj *set;
  s32 visible;
};

struct GymElecScene {
  GymElecObject *music;  // the object kept in time with the music
  FieldExpObj *set;
  GymElecObject objects[GYM_ELEC_OBJECTS];
  u32 vblank;  // the V-blank count at the last update
  u32 carry;   // an odd blank left over for the next update
};

struct GymElecFogStage {
  s32 z0, z1;            // camera target z, whole map units
  s32 offset0, offset1;  // fog offsets at z0 and z1
};

struct GymElecFog {
  FieldFog *fog;
  FieldCamera *camera;
  s32 tracking;
  s32 stage;
  u8 table[FOG_TABLE_SIZE];
  s32 fading;
  s16 count;
  s16 length;
  s32 changed;
  GymElecFogStage current;
  const GymElecFogStage *stages;
  s32 stageCount;
};

struct GymElecFollower {
  FieldActor *actor;  // null: none followed
  GymElecObject *object;
  s32 attached;
};

struct GymElecFollowers {
  FldActSys *actors;
  GymElecFollower followers[GYM_ELEC_FOLLOWERS];
};

struct GymElecStageObjectSetup {
  s32 object;
  VEC_Vec trans;
  s32 looped;
};

struct GymElecFade {
  s32 active;
  GymElecObject *object;
  u16 count;
  u16 length;
  s32 target;
};

struct GymElecStageObjects {
  GymElecObject *objects[GYM_ELEC_STAGE_OBJECTS];
  GymElecFade fades[GYM_ELEC_FADES];
};

struct GymElecModelSetup {
  s32 object;
  VEC_Vec trans;
};

struct GymElecModels {
  GymElecObject *objects[GYM_ELEC_MODELS];
};

struct GymElecBurst {
  GymElecObject *objects[GYM_ELEC_BURST_POINTS];
  s32 active;
  s16 state;
  s16 size;
  VEC_Vec offsets[GYM_ELEC_BURST_POINTS];
};

struct GymElecBurstArea {
  s32 x, z;
  u32 xRange, zRange;
};

struct GymElecEffects;
typedef void (*GymElecEffectRoutine)(GymElecEffects *effects);

struct GymElecEffects {
  GymElecObject *objects[GYM_ELEC_EFFECT_OBJECTS];
  GymElecBurst bursts[GYM_ELEC_BURSTS];
  FieldPlayer *player;
  s32 state;
  s32 countdown;
  GymElecEffectRoutine routine;  // null: no mode yet
  u32 counter;
};

struct GymElecWork {
  GymElecFog *fog;
  GymElecFollowers *followers;
  GymElecScene *scene;
  ISSSwitchSys *switches;
  GymElecStageObjects *stageObjects;
  GymElecModels *models;
  GymElecEffects *effects;
  u16 *progress;
};
static_assert(sizeof(GymElecWork) <= GYM_ELEC_WORK_SIZE, "the stage gym's work block");

void GymElec_Init(Field *field);
void GymElec_End(Field *field);
void GymElec_Update(Field *field);
// Null unless the stage gym runs with its own block.
GymElecWork *GymElec_GetWork(Field *field);
// The saved progress word; null while another gimmick owns the record.
u16 *GymElec_GetSave(GameSystem *gameSystem);
void GymElec_ApplyProgress(Field *field);
// The fog offset for camera target z in the stage, clamped to the fog's
// range; a stage with z0 = z1 divides as the handheld does.
s32 GymElecFog_CalcOffset(const GymElecFogStage *stage, s32 z);

}  // namespace QZ_NS
