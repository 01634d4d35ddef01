// The monolith's mission screens: which festival missions can be listed and
// the hidden key sequence's step rule.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct GameData;
struct GameCommSys;
struct PlayerInfo;
struct TrainerGameInfo;

enum : u32 {
  MONOLITH_MISSION_SIZE = 44,  // one mission definition
};

// Whether mission n of the 55 definitions can be started now; numbers past
// the definitions never can.
BOOL MonolithMission_IsAvailable(GameData *gd, const u8 *definitions, u32 mission);
// The key sequence's position after a frame whose pressed keys are `pressed`.
u32 MonolithMission_NextCodePos(const u16 *code, u32 pos, u32 pressed);

extern u16 sMonolithMissionCode[12];

// ---- services of other units
void GameCommSys_LogMissionJoined(GameCommSys *comm);

} // namespace QZ_NS
