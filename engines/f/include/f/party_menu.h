// The party menu: the six members' panels on both screens, chosen from for
// the caller's purpose.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// A member panel's frame: 16 x 6 tiles.
constexpr u32 PARTY_PANEL_WIDTH = 16, PARTY_PANEL_HEIGHT = 6, PARTY_PANEL_TILES = PARTY_PANEL_WIDTH * PARTY_PANEL_HEIGHT;

// The three panel frames (the wide first member's, the normal and the
// empty slot's) from the party menu graphics, each PARTY_PANEL_TILES
// entries.
void PartyMenu_LoadMemberPanelTilemaps(u32 heapID, u16 *firstMemberFrame, u16 *normalFrame, u16 *emptyFrame);

// The held-item icon's members of the party menu graphics (characters,
// palette, cells, cell animations), for the other screens that show it.
u32 sub_02081930(void);
u32 sub_02081934(void);
u32 sub_02081938(void);
u32 sub_0208193C(void);

struct PartyMenuArgs;
// The caller's record as the menu starts on it: the no-cancel bit taken
// out of `mode` into *noCancel (mode 21 sets it too), a start slot, chosen
// entrants and a move slot out of range made the first slot, empty and
// none. FALSE for a mode the menu does not have: the menu ends at once,
// cancelled, with exit code 0.
BOOL PartyMenu_TakeArgs(PartyMenuArgs *args, BOOL *noCancel);

}  // namespace QZ_NS
