// A television episode: the segment a broadcast id names, presented to the
// segment code with the trainer it is about, made for one look-up.
#include <cstring>

#include "base/machine_mem.h"

#include "f/char_code.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/tv_broadcast.h"
#include "f/tv_segment.h"

namespace QZ_NS {

namespace {
constexpr u8 OWN_LANGUAGE = 2, OWN_GAME_VERSION = 12;
}  // namespace

static void FromPlayer(TVEpisode *episode, FieldSystem *fieldSystem) {
  const TrainerInfo *player = (const TrainerInfo *)SaveData_GetTrainerInfo(fieldSystem->saveData);
  CharCode_CopyNumChars(episode->trainerName, player->name, TV_SENDER_NAME_LENGTH);
  episode->gender = player->gender;
  episode->language = OWN_LANGUAGE, episode->gameVersion = OWN_GAME_VERSION;
}

TVEpisode *TVEpisode_New(FieldSystem *fieldSystem, u32 programType, u8 segmentId) {
  TVEpisode *episode = (TVEpisode *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(TVEpisode));
  std::memset(episode, 0, sizeof *episode);
  TVBroadcast *tv = (TVBroadcast *)SaveData_GetTVBroadcast(fieldSystem->saveData);
  if (programType == TV_TYPE_TARSK_NOW || programType == TV_TYPE_VARIETY_HOUR) {
    FromPlayer(episode, fieldSystem);
    episode->segmentId = segmentId;
  } else if (sub_0202E7C0(segmentId)) {
    FromPlayer(episode, fieldSystem);
    episode->instance = sub_0202E768(tv, (int)programType, segmentId);
  } else if (TVReceivedSegment *r = sub_0202E794(tv, (int)programType, segmentId)) {
    CharCode_CopyNumChars(episode->trainerName, sub_0202E4C8(r), TV_SENDER_NAME_LENGTH);
    episode->language = sub_0202E4CC(r), episode->gameVersion = sub_0202E4D0(r);
    episode->instance = sub_0202E4D4(r);
  }
  // A damaged received record or a bad number gives no instance: the
  // episode is then of no segment, which no program shows.
  if (episode->instance) episode->segmentId = sub_0202E55C(episode->instance);
  return episode;
}

void TVEpisode_Free(TVEpisode *episode) { Heap_Free(episode); }
u8 TVEpisode_GetSegmentID(const TVEpisode *episode) { return episode->segmentId; }
u8 TVEpisode_GetGender(const TVEpisode *episode) { return episode->gender; }
u8 TVEpisode_GetLanguage(const TVEpisode *episode) { return episode->language; }
const u16 *TVEpisode_GetTrainerName(const TVEpisode *episode) { return episode->trainerName; }

// A caller asking an episode without data for its payload reads zeros.
QZ_MACHBSS static u8 sNoPayload[TV_SEGMENT_CONTENT];
u8 *TVEpisode_GetSegment(TVEpisode *episode) {
  if (episode->instance) return sub_0202E574(episode->instance);
  ErrorHandling_AssertFail();
  std::memset(sNoPayload, 0, sizeof sNoPayload);
  return sNoPayload;
}

void TVEpisode_IncrementTimesPlayed(TVEpisode *episode) {
  if (episode->instance) sub_0202E560(episode->instance);
}

}  // namespace QZ_NS
