// The form one species takes after a battle on a given terrain.
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/event_battle.h"
#include "m2/game_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

enum : u32 { FOZO_ROWS = 35, FOZO_SPECIES = 412, P_SPECIES = 5 };

struct FozoForm {
  u16 key;
  u16 form;
};

QZ_MACHDATA static FozoForm FOZO_FORMS[FOZO_ROWS];
QZ_ASSET(QZ_GAME_CODE, "fozo_form_FOZO_FORMS", FOZO_FORMS, "u16*2")

u32 fozoTransform(GameData *gd, PartyVsk *creature, u32 key) {
  // The first row with the key wins, so a later duplicate would have no effect.
  for (const FozoForm &row : FOZO_FORMS) {
    if (row.key != key) continue;
    // For any species but 412 the form is just reported and the creature stays as it was.
    if (VoskParty_GetParam(creature, P_SPECIES, nullptr) != FOZO_SPECIES) return row.form;
    VoskParty_ChangeForme(creature, row.form);
    // Registering comes after the change, so it sees the new form.
    VoskZuv_RegistVsk(GameData_GetVoskzuv(gd), VoskParty_GetBoxVsk(creature));
    return row.form;
  }
  return 0;
}

} // namespace QZ_NS
