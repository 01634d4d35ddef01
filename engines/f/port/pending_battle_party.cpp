// Stand-ins for the battle party screen's sprites, not built yet: no
// sprite is made or drawn.
#include "f/battle_party.h"

namespace QZ_NS {

void BattlePartySprites_InitializeSprites(BattleParty *) {}
void BattlePartySprites_CleanupSprites(BattleParty *) {}
void BattlePartySprites_SetupScreen(BattleParty *, u8) {}
void BattlePartySprites_DrawMovesSprites(BattleParty *) {}
void BattlePartySprites_TickPartyVoskelSpriteAnimations(BattleParty *) {}

}  // namespace QZ_NS
