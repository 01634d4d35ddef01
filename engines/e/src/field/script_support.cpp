// The field system's small services to the scripts and the facilities:
// the facilities' generator seeded each day from the friend group's value,
// the badges' shine worn down by the days passed, and the tower's partner
// room by its map.
#include "e/script_support.h"

#include "e/coins_card.h"
#include "e/field_system.h"
#include "e/friend_groups.h"
#include "e/frontier_save.h"
#include "e/player_data.h"
#include "e/services.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
enum : u32 { SHINE_BADGES = 8, SHINE_LOSS_A_DAY = 10, SHINE_MAX = 200 };
} // namespace

u32 FacilityRandom_Step48828125(u32 x) { return x * 48828125u + 1u; }
u32 FacilityRandom_Step1566083941(u32 x) { return x * 1566083941u + 1u; }

void FacilityRandom_SeedDaily(SaveData *save) {
  const u32 daily = sub_0202C7DC(Save_FriendGroup_Get(save));
  sub_0202D638(Save_FrontierData_Get(save), FacilityRandom_Step1566083941(daily));
}

BOOL FieldSystem_MapIsBattleTowerMultiPartnerSelectRoom(FieldSystem *fs) {
  return fs->location->mapId == MAP_TOWER_MULTI_PARTNER_ROOM;
}

// A shine at or past its most can't have come from the game: it is cleared.
void DecayBadgeShine(SaveData *save, s32 days) {
  if (days <= 0) return;
  const PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  u32 *shine = TrainerCard_GetBadgeShininessArr(Save_TrainerCard_Get(save));
  const u32 loss = (u32)days * SHINE_LOSS_A_DAY;
  for (u32 badge = 0; badge < SHINE_BADGES; badge++) {
    if (!PlayerProfile_TestBadgeFlag(profile, badge)) continue;
    const s32 value = (s32)GetShininessOfBadgeI(badge, shine);
    if (value <= 0) {
      SetShininessOfBadgeI(badge, 0, shine);
      continue;
    }
    if (value >= (s32)SHINE_MAX) {
      QJX_AssertFail();
      SetShininessOfBadgeI(badge, 0, shine);
      continue;
    }
    SetShininessOfBadgeI(badge, (u32)value > loss ? (u32)value - loss : 0, shine);
  }
}

} // namespace QZ_NS
