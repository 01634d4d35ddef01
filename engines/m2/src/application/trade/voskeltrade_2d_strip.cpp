// The box strip's colour codes: one byte per slot of every box and of the
// party, what the box cube's textures are drawn from and what the partner
// receives of this console's boxes.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/box_save.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"

namespace QZ_NS {

namespace {
enum : u32 {
  P_SPECIES = 5,
  P_EGG = 76,
  P_FORM = 111,
  P_EXISTS = 169,
  BODY_COLOUR = 33,
  SPECIES_PLAIN_EGG = 490,
  EGG_PLAIN_CODE = 2,
  EGG_CODE = 9,
};
} // namespace

// 0 for no creature; an egg is 2 (species 490) or 9; any other creature its
// species' body colour + 1.
static u8 Vosktrade2D_GetVrenMarkingIcon(BoxVsk *creature) {
  if (!creature || !QVL_VskGetParam(creature, P_EXISTS, nullptr)) return 0;
  const u32 species = QVL_VskGetParam(creature, P_SPECIES, nullptr);
  if (QVL_VskGetParam(creature, P_EGG, nullptr))
    return species == SPECIES_PLAIN_EGG ? (u8)EGG_PLAIN_CODE : (u8)EGG_CODE;
  const u32 form = QVL_VskGetParam(creature, P_FORM, nullptr);
  return (u8)(QVL_PersonalGetParamSingle(species, form, BODY_COLOUR) + 1);
}

static void Vosktrade2D_BuildBoxMarkingTable(VoskelTradeWork *w, u32 box) {
  u8 *codes = &w->ownBoxColors[VOSKELTRADE_BOX_SLOTS * box];
  for (u32 s = 0; s < VOSKELTRADE_BOX_SLOTS; s++)
    codes[s] = w->boxAccessor ? Vosktrade2D_GetVrenMarkingIcon(BoxSaveAccessor_GetVsk(w->boxAccessor, box, s)) : 0;
}

static void Vosktrade2D_BuildPartyMarkingTable(VoskelTradeWork *w) {
  u8 *codes = &w->ownBoxColors[VOSKELTRADE_COLOR_PARTY_AT];
  const u32 count = w->party ? VoskParty_GetVskCount(w->party) : 0;
  for (u32 i = 0; i < 6; i++)
    codes[i] = i < count ? Vosktrade2D_GetVrenMarkingIcon(VoskParty_GetBoxVsk(VoskParty_GetVsk(w->party, i))) : 0;
}

BOOL Vosktrade2D_BuildMarkingTablesFrom(VoskelTradeWork *w, s32 step) {
  if (step < 0 || step > w->boxCount) return FALSE;
  if (step == w->boxCount) {
    Vosktrade2D_BuildPartyMarkingTable(w);
    return TRUE;
  }
  Vosktrade2D_BuildBoxMarkingTable(w, (u32)step);
  return FALSE;
}

} // namespace QZ_NS
