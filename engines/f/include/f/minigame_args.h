// The argument record a launcher hands to a wireless minigame; the
// minigame writes only the prize and the error latch.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct TrainerInfo;

struct MinigameArgs {
  u32 prizeItem;
  u8 minigameGroup[4];
  u8 specialFlags[20];
  s32 linkErrorLatch;
  TrainerInfo *trainerInfos[4];
  void *lobbyManager;
  SaveData *saveData;
  u8 voiceChat;
  u8 plazaFlag;  // 0: the Wi-Fi club's, trainer infos from the link
};

} // namespace QZ_NS
