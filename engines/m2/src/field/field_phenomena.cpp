// Map phenomena: the spot record inside the encounter state and the
// player's distance to it.
#include "m2/field_phenomena.h"

#include <cstring>

#include "m2/encount.h"
#include "m2/field_encount.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"

namespace QZ_NS {

namespace {

// The spot's 16 bytes: zone, grid x, y, z, height, tile kind, state.
struct Spot {
  u16 zone, x, y, z;
  FX_fx32 height;
  u8 kind;
  u8 state;
  u8 pad[2];
};
static_assert(sizeof(Spot) == sizeof(EncountState::spot), "the phenomenon's spot");

Spot ReadSpot(const EncountState *state) {
  Spot s;
  std::memcpy(&s, state->spot, sizeof s);
  return s;
}

BOOL SpotExists(const Spot &s) { return (s.state & 0x0F) ? TRUE : FALSE; }

} // namespace

BOOL EffectEncount_GetSpotDistance(EncSys *sys, u32 *distance) {
  if (!sys || !sys->gameData || !sys->field) return FALSE;
  const EncountState *state = GameData_GetEncountState(sys->gameData);
  if (!state) return FALSE;
  const Spot s = ReadSpot(state);
  FieldPlayer *player = Field_GetPlayer(sys->field);
  if (!SpotExists(s) || !player) return FALSE;
  s32 x = 0, y = 0, z = 0;
  FieldPlayer_GetGPos(player, &x, &y, &z);
  const u32 dx = (u32)(x > s.x ? x - s.x : s.x - x);
  const u32 dz = (u32)(z > s.z ? z - s.z : s.z - z);
  if (distance) *distance = dx > dz ? dx : dz;
  return TRUE;
}

} // namespace QZ_NS
