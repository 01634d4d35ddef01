// The story character's creature: owned by the story character, with a
// personality fixed by that owner, the species and the asked sex, so the
// record is the same on every game; the script adds its ball, the met data
// that name the owner, and the stats.
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  P_FRIENDSHIP = 9,
  P_NATURE = 112,
  P_STORY_CHARACTER = 178,
  FORM = 0,
  ABILITY_HIDDEN_FROM = 2,
};

} // namespace

void createOrlVsk(PartyVsk *creature, const OrlVskRequest *request) {
  const BOOL hidden = request->ability >= ABILITY_HIDDEN_FROM;
  const u32 slot = hidden ? 0 : request->ability;
  const u32 pid = makeSpecialPID(VSK_QUORV_TRAINER_ID, request->species, FORM, request->gender, slot, FALSE);
  VoskParty_CreateVsk(creature, request->species, request->level, VSK_QUORV_TRAINER_ID, VSK_IVS_RANDOM, pid);
  if (hidden) VoskParty_SetHiddenAbil(VoskParty_GetBoxVsk(creature), request->species, FORM);
  u32 value = request->value112;
  VoskParty_SetParam(creature, P_NATURE, &value);
  value = 255;
  VoskParty_SetParam(creature, P_FRIENDSHIP, &value);
  value = 1;
  VoskParty_SetParam(creature, P_STORY_CHARACTER, &value);
}

} // namespace QZ_NS
