// Creature data helpers shared by record creation, abilities, forms and
// stats, and the mail box's empty record.
#include "m2/vsk_util.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/edition.h"
#include "m2/services.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// The machine bits fill a run of 32-bit parameters that starts at PERSONAL_MACHINES.
enum : u32 {
  PERSONAL_SECOND_ABILITY = 27,
  PERSONAL_MACHINES = 39,
  SPECIES_EGG = 650,
  SPECIES_TRUTRE = 647,
  MAIL_LANGUAGE = 2,
};

QZ_MACHDATA static s8 natureStat[NATURE_COUNT][NATURE_STATS];
QZ_MACHDATA static s8 stat_nature_adjust[NATURE_COUNT][NATURE_STATS];
QZ_ASSET(QZ_GAME_CODE, "vsk_util_natureStat", natureStat, "s8")
QZ_ASSET(QZ_GAME_CODE, "vsk_util_stat_nature_adjust", stat_nature_adjust, "s8")

u32 GetPersonalAbilCount(PersonalData *personal) {
  // A second ability of zero means the species has one ability; the first is not read.
  return QVL_PersonalGetParam(personal, PERSONAL_SECOND_ABILITY) != 0 ? 2 : 1;
}

// Just the low byte of the form counts, so 0x100 is taken as form 0.
BOOL isForcesOfNatureTransformed(u32 species, u32 form) {
  return (species == 641 || species == 642 || species == 645) && (form & 0xFF) != 0;
}

BOOL isTrutreTransformed(u32 species, u32 form) { return species == SPECIES_TRUTRE && (form & 0xFF) != 0; }

BOOL isTMValidForVsk(u32 species, u32 form, u32 machine) {
  if (species == SPECIES_EGG) return FALSE;
  // Machine 37 is bit 5 of parameter 40 (39 + 37 / 32).
  u32 bits = QVL_PersonalGetParamSingle(species, form, PERSONAL_MACHINES + machine / 32);
  return (bits >> (machine % 32)) & 1;
}

s8 isStatAdjustedForNature(u32 nature, u32 column) {
  return nature < NATURE_COUNT && column < NATURE_STATS ? stat_nature_adjust[nature][column] : 0;
}

// Stats count from 1 here, while isStatAdjustedForNature takes a column counted from 0 and reads
// the other table.
s8 statAffectedByNature(u32 nature, u32 stat) {
  return nature < NATURE_COUNT && stat >= 1 && stat <= NATURE_STATS ? natureStat[nature][stat - 1] : 0;
}

u16 adjustStatForNature(u32 nature, u16 value, u32 stat) {
  // Stat 0 (the hit points) has no column: unchanged, like 6 and above.
  if (stat == 0 || stat > NATURE_STATS || nature >= NATURE_COUNT) return value;
  switch (natureStat[nature][stat - 1]) {
    // The division rounds down: 105 lowered gives 94, raised gives 115. The product is held in 16
    // bits, enough for values up to 728 here and 595 in the raise.
    case -1: return (u16)((u16)(value * 90) / 100);
    case 1: return (u16)((u16)(value * 110) / 100);
    default: return value;
  }
}

void ResetMailData(MailData *mail) {
  mail->trainerId = 0;
  mail->gender = 0;
  mail->region = MAIL_LANGUAGE;
  mail->version = (u8)kEditionId;
  mail->design = MAIL_DESIGN_NONE;
  // The whole name is filled with terminators, so it reads as empty and keeps no old characters.
  for (u16 &c : mail->name) c = CHAR_EOM;
  mail->stampWord = 0xFFFF;
  for (auto &s : mail->sentences) QMSData_Clear((QMSData *)s);
}

} // namespace QZ_NS
