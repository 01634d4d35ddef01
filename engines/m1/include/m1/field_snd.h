// The field's music controller: requests queued and served by fifteen
// states, the zone's music choice, the two looped ambience sounds silenced
// around pushed music, the music player's fader and the ringtone.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/ringtone.h"

namespace QZ_NS {

struct GameData;
struct ISS;

enum : u32 {
  // Also the length of the request array inside FieldSnd, so its positions run from 0 to 9.
  FIELD_SND_QUEUE = 10,
  // The states run from 0, FSND_STATE_INIT, to 14, FSND_STATE_PREPARE_FINISH. A state added below
  // needs this count raised with it, or a table sized by it comes out one short.
  FIELD_SND_STATES = 15,
  // FSND_CMD_NONE is counted too: commands 0 to 7 make eight.
  FIELD_SND_COMMANDS = 8,
  FIELD_SND_SONG_LIST = 38,
  FIELD_SND_ZONE_OVERRIDES = 8,
  // Classes 0-104 and the record of class 105 that ends the list.
  FIELD_SND_TRAINER_BGMS = 106,
  FIELD_SND_AMBIENCE = 2,
};

enum : s32 {
  FSND_CMD_NONE = 0,
  FSND_CMD_FADE_IN = 1,
  FSND_CMD_FADE_OUT = 2,
  FSND_CMD_PUSH = 3,
  FSND_CMD_POP = 4,
  FSND_CMD_CHANGE = 5,
  FSND_CMD_PREPARE = 6,
  FSND_CMD_PLAY = 7,
};

enum : s32 {
  // Just this value is written out and the others count up from it, so a state put in the middle
  // renumbers those after it: one added after FSND_STATE_IDLE would move FSND_STATE_FADE_OUT from
  // 3 to 4.
  FSND_STATE_INIT = 0,
  FSND_STATE_PLAYING,
  FSND_STATE_IDLE,
  FSND_STATE_FADE_OUT,
  FSND_STATE_FADE_IN,
  FSND_STATE_PUSH,
  FSND_STATE_POP,
  FSND_STATE_POP_FINISH,
  FSND_STATE_CHANGE_OUT,
  FSND_STATE_CHANGE_IN,
  FSND_STATE_CHANGE_FINISH,
  FSND_STATE_POSTPONED_PUSH,
  FSND_STATE_POSTPONED_PUSH_FINISH,
  FSND_STATE_PREPARE,
  FSND_STATE_PREPARE_FINISH,
};

struct FieldSndRequest {
  s32 command;
  s32 bgm;
  // Both values are unsigned 16-bit, so a larger number is cut on the way in: 65536 arrives as 0.
  u16 valueA;
  u16 valueB;
};

struct FieldSnd {
  GameData *gameData;
  s32 state;
  s32 currentBGM;
  s32 nextBGM;
  s32 loadingBGM;
  u32 loadStep;
  u16 fadeInFrames;
  u16 fadeOutFrames;
  s32 command;
  // A depth stands beside a single pushedBGM, so this struct names one pushed music however deep
  // the pushes go.
  s32 pushDepth;
  s32 pushedBGM;
  FieldSndRequest queue[FIELD_SND_QUEUE];
  u8 queueHead;
  u8 queueTail;
  PlayerVolumeFader *fader;
  RingtoneSys *ringtone;
  // The two ambience arrays go by the same slot: ambienceVolume[1] belongs to ambienceSeq[1], and
  // a slot changed in one must be changed in the other.
  u16 ambienceSeq[FIELD_SND_AMBIENCE];
  u16 ambienceVolume[FIELD_SND_AMBIENCE];
  s32 ambienceStopFlags;
};

FieldSnd *FieldSnd_Create(GameData *gd, HeapID heap);
void FieldSnd_Free(FieldSnd *fsnd);
void FieldSnd_Reset(FieldSnd *fsnd, GameData *gd);
void FieldSnd_Release(FieldSnd *fsnd, GameData *gd);
void FieldSnd_Update(FieldSnd *fsnd);

// The arguments follow the field order of FieldSndRequest. valueA and valueB have the same type,
// so swapping them still compiles.
void FieldSnd_SendRequest(FieldSnd *fsnd, s32 command, s32 bgm, u16 valueA, u16 valueB);
BOOL FieldSnd_IsCommandSuccessionPermitted(FieldSnd *fsnd, s32 command);
void FieldSnd_ChangeZoneBGM(FieldSnd *fsnd, GameData *gd, u32 zone);
void FieldSnd_SetZoneBGM(FieldSnd *fsnd, GameData *gd, u32 zone, u32 season);
void FieldSnd_FadeInImmediate(FieldSnd *fsnd, GameData *gd);
void FieldSnd_SetBGMOnPlayerExStateChange(FieldSnd *fsnd, GameData *gd, u32 zone);

BOOL FieldSnd_IsBusy(FieldSnd *fsnd);
BOOL FieldSnd_HasQueuedCommand(FieldSnd *fsnd);
BOOL FieldSnd_IsBGMChanging(FieldSnd *fsnd);
BOOL FieldSnd_IsPopDone(FieldSnd *fsnd);
u32 FieldSnd_GetCommandCountByID(FieldSnd *fsnd, s32 command);
s32 FieldSnd_BGMGetStackIndex(FieldSnd *fsnd);
s32 FieldSnd_GetNowBGM(FieldSnd *fsnd);
s32 GameData_GetNowBGM(GameData *gd);
BOOL GameData_IsZoneBGMOverriden(GameData *gd, u32 zone);

void FieldSnd_SetPlayerVolumeFade(FieldSnd *fsnd, u8 volume, u32 frames);
void FieldSnd_DuckVolume(FieldSnd *fsnd, ISS *iss);
void FieldSnd_RestoreVolume(FieldSnd *fsnd, ISS *iss);
void FieldSnd_RingRingtone(FieldSnd *fsnd);
void FieldSnd_StopRingtone(FieldSnd *fsnd);

void FieldSnd_PlayAmbience(FieldSnd *fsnd, u16 seq);
// The volume comes in as s32 while the slot's field is u16, so it has to fit 0 to 65535.
void FieldSnd_PlayAmbienceEx(FieldSnd *fsnd, u16 seq, s32 volume);
void FieldSnd_SetAmbienceVolume(FieldSnd *fsnd, u16 seq, s32 volume);
void FieldSnd_StopAmbience(FieldSnd *fsnd, u16 seq);
void FieldSnd_StopAmbienceAll(FieldSnd *fsnd, s32 flags);
BOOL FieldSnd_ResumeAmbience(FieldSnd *fsnd, s32 flags);

s32 GetZoneBGMOverrideID(GameData *gd, u32 zone);
// The result is unsigned 16-bit, unlike the signed override above: a -1 returned here would reach
// the caller as 65535, and a test for a negative number would miss it.
u16 GetRegularZoneBGMID(GameData *gd, u32 zone, u32 season);
u32 GetPlayerLandSurfCycleState(GameData *gd);
s32 GetMapBGMIDByPlayerState(GameData *gd, u32 zone, u32 season);
s32 GetMapBGMIDByPlayerState2(GameData *gd, u32 zone, u32 season);
u16 GetTrainerClassEyeBGMID(u32 trainerClass);
BOOL FieldSnd_CanPlaySeqWhileLoading(u16 seq);

void FieldSnd_BGMPush(FieldSnd *fsnd);
void FieldSnd_BGMPop(FieldSnd *fsnd);

// The field's ambience tables.
BOOL FieldAmbience_CheckSoundID(u32 seq);
BOOL FieldAmbience_IsLooped(u32 seq);

} // namespace QZ_NS
