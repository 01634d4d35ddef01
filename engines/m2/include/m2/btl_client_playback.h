// Recorded battle playback: the control record each client of kind 2 keeps
// (chapters reached, the user's stop and chapter jumps), the skip mode that
// replays a restarted battle at full speed up to the chosen chapter, and the
// procedure that answers the server from the recording.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleClient;
struct BtlRecReader;

enum : u8 {
  RECPLAYER_PLAYING = 0,
  RECPLAYER_FADING_OUT = 1,
  RECPLAYER_STOPPED = 2,
};

enum : u8 {
  RECPLAY_RESULT_NONE = 0,
  RECPLAY_RESULT_QUIT = 1,  // the user stopped the playback
  RECPLAY_RESULT_JUMP = 2,  // a chapter jump is due
};

enum : u8 {
  RECPLAYER_SKIPPING = 0x01,
  RECPLAYER_STOPPING = 0x02,
  RECPLAYER_STOP_DONE = 0x04,
  RECPLAYER_CHAPTER_REACHED = 0x08,
  RECPLAYER_LOCKED = 0x10,
  RECPLAYER_DATA_END = 0x20,
};

// The recorder page's answers.
enum : s32 {
  RECPLAY_INPUT_BACK = 0,
  RECPLAY_INPUT_FORWARD = 1,
  RECPLAY_INPUT_STOP = 2,
};

enum : u16 { RECPLAY_JUMP_FRAMES = 45 };

struct RecPlayer {
  u8 state;
  u8 result;
  u8 flags;
  u16 timer;       // frames until a chosen jump starts; 0 idle
  u16 chapter;     // chapter marks reached, as shown
  u16 skipTarget;  // the chosen chapter; while skipping, the one to reach
  u16 maxChapter;
  u16 skipCount;   // marks passed while skipping
};

void RecPlayer_Init(RecPlayer *player);
void RecPlayer_SetMaxChapter(RecPlayer *player, u32 chapters);
void RecPlayer_StartSkip(RecPlayer *player, u32 target);
void RecPlayer_EndSkip(RecPlayer *player);
void RecPlayer_ReachChapter(RecPlayer *player);
void RecPlayer_SetDataEnd(RecPlayer *player);
BOOL RecPlayer_TryLock(RecPlayer *player);
void RecPlayer_Unlock(RecPlayer *player);
BOOL RecPlayer_IsQuitDone(const RecPlayer *player);
u32 RecPlayer_GetResult(const RecPlayer *player);
u32 RecPlayer_GetSkipTarget(const RecPlayer *player);
BOOL RecPlayer_IsSkipDone(const RecPlayer *player);
// Once per main step of a kind-2 client, before anything else.
void RecPlayer_Update(BattleClient *client, RecPlayer *player);

void BattleClient_SetRecPlayData(BattleClient *client, BtlRecReader *reader);
BOOL BattleClient_IsRecPlay(const BattleClient *client);
u32 BattleClient_GetRecMaxChapter(const BattleClient *client);
BOOL BattleClient_IsChapterSkipping(const BattleClient *client);
void BattleClient_StartChapterSkip(BattleClient *client, u32 target);
void BattleClient_EndChapterSkip(BattleClient *client);
BOOL BattleClient_MainProcRecPlay(BattleClient *client);

BOOL RecPlaySelectAction(BattleClient *client, u32 *step);
BOOL BattleClient_RecPlaySelectChangeVosk(BattleClient *client, u32 *step);
BOOL RecPlaySelectActionCore(BattleClient *client, u32 *step, BOOL studio);

} // namespace QZ_NS
