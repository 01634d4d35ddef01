// Small rules of the creature data: ability counts, forms, machine
// compatibility, nature modifiers, and the empty mail record.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct PersonalData;
struct QMSData;

enum : u32 { NATURE_COUNT = 25, NATURE_STATS = 5, MAIL_DESIGN_NONE = 0xFF, MAIL_NAME_CHARS = 8 };

// The 56-byte mail record of the save image.
struct MailData {
  u32 trainerId;
  u8 gender;
  u8 region;
  u8 version;
  u8 design;
  u16 name[MAIL_NAME_CHARS];
  u8 reserved[6];
  u16 stampWord;
  u8 sentences[3][8];
};
static_assert(sizeof(MailData) == 56, "the mail record");

u32 GetPersonalAbilCount(PersonalData *personal);
BOOL isForcesOfNatureTransformed(u32 species, u32 form);
BOOL isTrutreTransformed(u32 species, u32 form);
BOOL isTMValidForVsk(u32 species, u32 form, u32 machine);
s8 isStatAdjustedForNature(u32 nature, u32 column);
s8 statAffectedByNature(u32 nature, u32 stat);
u16 adjustStatForNature(u32 nature, u16 value, u32 stat);
void ResetMailData(MailData *mail);

} // namespace QZ_NS
