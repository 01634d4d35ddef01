// The field's music director: a queue of music requests served by a state
// machine, looping ambience, the player volume fader and the ringtone.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"
#include "m2/player_volume_fader.h"
#include "m2/ringtone.h"
#include "m2/services.h"

namespace QZ_NS {

// Music changes are asked for as requests with a type, a song and two fade lengths, which wait in
// a small queue. FieldSnd_Update moves the state machine on, so a request takes effect over later
// frames, and callers learn the progress from the busy, changing and pop-done queries. Ambience,
// the volume fader and the ringtone are kept beside the queue in the same object.
struct ISS;

enum : u32 {
  FIELD_SND_QUEUE = 10,
  // Must equal the number of FSND_STATE_ values: they run from 0 to 14, which makes 15. The
  // request types run from 0 to 7, which makes 8.
  FIELD_SND_STATES = 15,
  FIELD_SND_REQUEST_TYPES = 8,
  FIELD_SND_SONG_LIST = 37,
  FIELD_SND_ZONE_WK_ROWS = 14,
  FIELD_SND_AMBIENCE = 2,
  FIELD_SND_SILENT_BGM = 1001,
};

enum : s32 {
  FSND_REQ_NONE = 0,
  FSND_REQ_FADE_IN = 1,
  FSND_REQ_FADE_OUT = 2,
  FSND_REQ_PUSH = 3,
  FSND_REQ_POP = 4,
  FSND_REQ_CHANGE = 5,
  FSND_REQ_PREPARE = 6,
  FSND_REQ_PLAY = 7,
};

enum : u32 {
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
  s32 type;
  s32 bgm;
  // Fade-out comes first here and in FieldSnd_SendRequest, but FieldSnd itself stores fade-in
  // first, so copy these by name and not by position.
  u16 fadeOutFrames;
  u16 fadeInFrames;
};

struct FieldSnd {
  GameData *gameData;
  u32 state;
  s32 currentBGM;
  s32 nextBGM;
  s32 loadingBGM;
  u32 loadStep;
  u16 fadeInFrames;
  u16 fadeOutFrames;
  u32 requestType;
  s32 pushDepth;
  // There is room for one pushed song, so 0 is the only valid index.
  s32 pushedBGM[1];
  FieldSndRequest queue[FIELD_SND_QUEUE];
  // No count is kept beside the two indices. Both must stay below FIELD_SND_QUEUE, so 9 is
  // followed by 0.
  u8 queueHead, queueTail;
  PlayerVolumeFader *fader;
  RingtoneSys *ringtone;
  // The sequence and volume arrays run in parallel: entry 1 of both describes the same ambience.
  u16 ambienceSeq[FIELD_SND_AMBIENCE];
  u16 ambienceVolume[FIELD_SND_AMBIENCE];
  u32 ambienceStopBits;
};

FieldSnd *FieldSnd_Create(GameData *data, HeapID heap);
void FieldSnd_Free(FieldSnd *sound);
void FieldSnd_Update(FieldSnd *sound);
void FieldSnd_SendRequest(FieldSnd *sound, s32 type, s32 bgm, u16 fadeOutFrames, u16 fadeInFrames);
void FieldSnd_Release(FieldSnd *sound, GameData *data);
BOOL FieldSnd_IsBusy(FieldSnd *sound);
BOOL FieldSnd_IsBGMChanging(FieldSnd *sound);
BOOL FieldSnd_IsPopDone(FieldSnd *sound);
s32 FieldSnd_BGMGetStackIndex(FieldSnd *sound);
s32 FieldSnd_GetNowBGM(FieldSnd *sound);
void FieldSnd_ChangeZoneBGM(FieldSnd *sound, GameData *data, u32 zone);
void FieldSnd_SetZoneBGM(FieldSnd *sound, GameData *data, u32 zone, u32 season);
void FieldSnd_FadeInImmediate(FieldSnd *sound, GameData *data);
void FieldSnd_SetBGMOnPlayerExStateChange(FieldSnd *sound, GameData *data, u32 zone);
s32 GetZoneBGMOverrideID(GameData *data, u32 zone);
s32 GetMapBGMIDByPlayerState(GameData *data, u32 zone);
s32 GetMapBGMIDByPlayerState2(GameData *data, u32 zone, u32 season);
s32 GameData_GetNowBGM(GameData *data);
BOOL GameData_IsZoneBGMOverriden(GameData *data, u32 zone);
void FieldSnd_DuckVolume(FieldSnd *sound, ISS *iss);
void FieldSnd_RestoreVolume(FieldSnd *sound, ISS *iss);
// Both values are eight bits wide, unlike the 16-bit fade lengths of the requests: a length of 300
// frames would arrive as 44.
void FieldSnd_SetPlayerVolumeFade(FieldSnd *sound, u8 volume, u8 frames);
void FieldSnd_RingRingtone(FieldSnd *sound);
void FieldSnd_StopRingtone(FieldSnd *sound);
void FieldSnd_PlayAmbience(FieldSnd *sound, u16 seqNo);
void FieldSnd_PlayAmbienceEx(FieldSnd *sound, u16 seqNo, s32 volume);
void FieldSnd_SetAmbienceVolume(FieldSnd *sound, u16 seqNo, s32 volume);
void FieldSnd_StopAmbience(FieldSnd *sound, u16 seqNo);
void FieldSnd_StopAmbienceAll(FieldSnd *sound, u32 bits);
BOOL FieldSnd_ResumeAmbience(FieldSnd *sound, u32 bits);
BOOL FieldSnd_CanPlaySeqWhileLoading(u16 seqNo);
void FieldSnd_BGMPush(FieldSnd *sound);
void FieldSnd_BGMPop(FieldSnd *sound);

} // namespace QZ_NS
