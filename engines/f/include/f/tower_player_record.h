// The online tower's record of the player: name, ids, origin, look, four
// sentences, a value and a team of three, as the tower uploads it and record
// mixing carries it (a fixed exchange layout).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 { TOWER_PLAYER_TEAM_BYTES = 168 };

#pragma pack(push, 1)
struct WifiBattleTowerPlayerRecord {
  u8 team[TOWER_PLAYER_TEAM_BYTES];
  u16 name[8];
  u8 gameVersion;
  u8 language;
  u8 country;
  u8 region;
  u32 trainerId;
  u8 sentence3[8];
  u8 flags;  // bit 1 the trainer's gender
  u8 trainerClass;
  u8 sentences[3][8];
  u16 value;  // the rating for the upload; for record mixing whether a team is kept
};
#pragma pack(pop)
static_assert(sizeof(WifiBattleTowerPlayerRecord) == 228, "the tower player record's layout");

void WifiBattleTowerPlayerRecord_Init(SaveData *save, BOOL upload, WifiBattleTowerPlayerRecord *record);

}  // namespace QZ_NS
