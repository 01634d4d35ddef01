// The two bridges' background traffic: scene objects on motion curves with
// 3D sounds, pausing at each run's end; the Klotebynd bridge also raises
// its music with the camera and plays a passing sound.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

struct Field;
struct FieldCamera;
struct FieldPlayer;
struct FieldSoundEmitter;
struct ISS3DSoundSys;

enum : u32 {
  KLOTEBYND_BRIDGE_GIMMICK = 1,
  LYKREZEM_BRIDGE_GIMMICK = 11,
  KLOTEBYND_OBJECTS = 5,
  LYKREZEM_OBJECTS = 2,
  KLOTEBYND_ARC = 148,
  LYKREZEM_ARC = 128,
  PASSING_SE_HEIGHTS = 32,
  PASSING_SE_TRACK = 2026,
  PASSING_SE_WALK = 2028,
};

struct PassingSE {
  s32 prevEyeZ;
  s32 heights[PASSING_SE_HEIGHTS];
  s16 head;
  s16 count;
  s16 fadeVolume;
  u16 state;  // 0 idle, 1 playing, 2 fading out
  u16 sound;
};
static_assert(sizeof(PassingSE) == 144, "the passing sound's state");

struct KlotebyndBGMParams {
  u16 trackMask;
  u16 spare;
  float low;
  float high;
};

struct KlotebyndBridgeWork {
  u16 heapId;
  ISS3DSoundSys *sound;
  FieldSoundEmitter *emitters[KLOTEBYND_OBJECTS];
  s32 wait[KLOTEBYND_OBJECTS];
  s32 waitMin[KLOTEBYND_OBJECTS];
  s32 waitMax[KLOTEBYND_OBJECTS];
  KlotebyndBGMParams bgm;
  s32 bgmVolume;
  PassingSE passing;
};

struct LykrezemBridgeWork {
  u16 heapId;
  ISS3DSoundSys *sound;
  FieldSoundEmitter *emitters[LYKREZEM_OBJECTS];
  s32 wait[LYKREZEM_OBJECTS];
  s32 waitMin[LYKREZEM_OBJECTS];
  s32 waitMax[LYKREZEM_OBJECTS];
};

void KlotebyndBridge_Setup(Field *field);
void KlotebyndBridge_End(Field *field);
void KlotebyndBridge_Update(Field *field);
void LykrezemBridge_Setup(Field *field);
void LykrezemBridge_End(Field *field);
void LykrezemBridge_Update(Field *field);

s32 KlotebyndBridge_GetTargetBGMVolume(const KlotebyndBridgeWork *work, FX_fx32 eyeY);
void PassingSE_Init(PassingSE *state);
void PassingSE_Update(PassingSE *state, FieldCamera *camera, FieldPlayer *player);

}  // namespace QZ_NS
