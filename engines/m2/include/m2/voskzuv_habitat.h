// The creature index's two small records: the habitat view (last zone,
// season and view, stamps per place, two messages shown) kept in the medal
// box block, and the downloaded skin in its own extra image.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

// Keeps the habitat view's remembered position and stamps, and the skin's graphics, in two
// fixed-layout records reached through small accessors. The habitat record is fetched from
// SaveControl and then passed to its getters and setters, so callers need not know how a place's
// byte is divided. The skin record is sized and initialised through its own pair of functions, and
// its valid word tells whether the graphics may be used.
struct SaveControl;

enum : u32 {
  VOSKZUV_HABITAT_PLACES = 70,
  VOSKZUV_HABITAT_FIELDS = 3,
  VOSKZUV_SKIN_CHARS = 24576,
  VOSKZUV_SKIN_PALETTE = 512,
};

struct VoskzuvHabitatSave {
  u8 unused[74];
  // One byte per place, indexed 0 to 69, so a place's three fields and its flag have to fit in
  // eight bits together.
  u8 places[VOSKZUV_HABITAT_PLACES];
  u16 zone;
  u8 season;
  u8 type;
  u8 seenShown;
  u8 caughtShown;
};
// 74 unused bytes and 70 place bytes put zone at 144; the u16 and the four single bytes after it
// end at 150 without padding.
static_assert(sizeof(VoskzuvHabitatSave) == 150 && offsetof(VoskzuvHabitatSave, zone) == 144, "the habitat record");

struct VoskzuvSkinSave {
  u8 chars[VOSKZUV_SKIN_CHARS];
  // 512 bytes hold 256 colours of 16 bits.
  u8 palette[VOSKZUV_SKIN_PALETTE];
  u32 valid;
};
// 24576 + 512 puts valid at 25088, already a multiple of four, so its four bytes end the record at
// 25092.
static_assert(sizeof(VoskzuvSkinSave) == 25092, "the skin record");

VoskzuvHabitatSave *SaveControl_GetVoskzuvHabitatSave(SaveControl *save);
void VoskzuvHabitatSave_Init(void *record);
u32 VoskzuvHabitatSave_GetHabitatField(const VoskzuvHabitatSave *record, u32 place, u32 field);
void VoskzuvHabitatSave_SetHabitatField(VoskzuvHabitatSave *record, u32 place, u32 field, u32 value);
BOOL VoskzuvHabitatSave_IsHabitatFlagSet(const VoskzuvHabitatSave *record, u32 place);
void VoskzuvHabitatSave_SetHabitatFlag(VoskzuvHabitatSave *record, u32 place);
// The parameter is u32 but the field is u16, so only zones up to 65535 can be kept.
void VoskzuvHabitatSave_SetZone(VoskzuvHabitatSave *record, u32 zone);
u32 VoskzuvHabitatSave_GetZone(const VoskzuvHabitatSave *record);
void VoskzuvHabitatSave_SetSeason(VoskzuvHabitatSave *record, u32 season);
u32 VoskzuvHabitatSave_GetSeason(const VoskzuvHabitatSave *record);
void VoskzuvHabitatSave_SetType(VoskzuvHabitatSave *record, u32 type);
u32 VoskzuvHabitatSave_GetType(const VoskzuvHabitatSave *record);
BOOL VoskzuvHabitatSave_IsSeenMessageShown(const VoskzuvHabitatSave *record);
BOOL VoskzuvHabitatSave_IsCaughtMessageShown(const VoskzuvHabitatSave *record);
void VoskzuvHabitatSave_SetSeenMessageShown(VoskzuvHabitatSave *record);
void VoskzuvHabitatSave_SetCaughtMessageShown(VoskzuvHabitatSave *record);

u32 VoskzuvSkinSave_GetSize(void);
void VoskzuvSkinSave_Init(void *record);
void *VoskzuvSkinSave_GetChars(VoskzuvSkinSave *record);
void *VoskzuvSkinSave_GetPalette(VoskzuvSkinSave *record);
BOOL VoskzuvSkinSave_IsValid(const VoskzuvSkinSave *record);
void VoskzuvSkinSave_SetValid(VoskzuvSkinSave *record, u32 value);

} // namespace QZ_NS
