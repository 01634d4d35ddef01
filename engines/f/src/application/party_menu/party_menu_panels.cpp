// The party menu's member panels, windows and sprites.
#include "f/party_menu.h"

namespace QZ_NS {

namespace {
// The held-item icon's members of the party menu graphics.
constexpr u32 HELD_ITEM_ICON_CELL_ANIMS = 18, HELD_ITEM_ICON_CELLS = 19, HELD_ITEM_ICON_CHARS = 20,
              HELD_ITEM_ICON_PALETTE = 21;
}  // namespace

u32 sub_02081930(void) { return HELD_ITEM_ICON_CHARS; }
u32 sub_02081934(void) { return HELD_ITEM_ICON_PALETTE; }
u32 sub_02081938(void) { return HELD_ITEM_ICON_CELLS; }
u32 sub_0208193C(void) { return HELD_ITEM_ICON_CELL_ANIMS; }

}  // namespace QZ_NS
