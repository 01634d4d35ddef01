// Stand-ins for the battle bag screen's sprites, not built yet: nothing
// is shown.
#include "f/battle_bag.h"

namespace QZ_NS {

void BattleBagSprites_InitializeSprites(BattleBag *) {}
void BattleBagSprites_CleanupSprites(BattleBag *) {}
void BattleBagSprites_SetupScreen(BattleBag *, u8) {}
void BattleBagSprites_SetupCatchTutorialCursor(BattleBag *, u8) {}

}  // namespace QZ_NS
