// Block 7: the day care's two slots and the egg waiting there.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct BoxVren;
struct Mail;

enum : u32 { DAYCARE_SIZE = 480, DAYCARE_SLOT_SIZE = 236, DAYCARE_BOX_SIZE = 136, DAYCARE_EXTRAS_SIZE = 96 };

// 56 mail bytes, 16 and 22 bytes of text and 2 reserved make 96, a multiple of four, so `steps`
// follows in the slot without padding.
struct DaycareMail {
  u8 mail[56];
  u16 text1[8];
  u16 text2[11];
  u8 reserved[2];
};
static_assert(sizeof(DaycareMail) == DAYCARE_EXTRAS_SIZE);

struct DaycareVren {
  // Raw bytes, since BoxVren is only declared here and its size is unknown to this header;
  // DaycareVren_GetBoxVren gives the typed pointer.
  u8 box[DAYCARE_BOX_SIZE];
  DaycareMail extras;
  u32 steps;
};
static_assert(sizeof(DaycareVren) == DAYCARE_SLOT_SIZE);

// Two slots of 236 bytes, then 4 for the personality and 4 for the counter with its reserved
// bytes: 472 + 4 + 4 = 480.
struct Daycare {
  DaycareVren slots[2];
  u32 eggPersonality;
  // One byte, though its setter takes a u32: 255 is the most it can hold.
  u8 eggCycles;
  u8 reserved[3];
};
static_assert(sizeof(Daycare) == DAYCARE_SIZE);

Daycare *Save_Daycare_Get(SaveData *save);
DaycareVren *Save_Daycare_GetVrenX(Daycare *daycare, u32 slot);
BoxVren *DaycareVren_GetBoxVren(DaycareVren *slot);
DaycareMail *DaycareVren_GetExtras(DaycareVren *slot);
Mail *DaycareMail_GetMailPtr(DaycareMail *extras);
u32 DaycareVren_GetSteps(const DaycareVren *slot);
void DaycareVren_SetSteps(DaycareVren *slot, u32 steps);
void DaycareVren_AddSteps(DaycareVren *slot, u32 steps);
void DaycareVren_Init(DaycareVren *slot);
void DaycareVren_Extras_Init(DaycareMail *extras);
void DaycareVren_Copy(DaycareVren *dest, const DaycareVren *source);
BOOL Save_Daycare_HasEgg(const Daycare *daycare);
u32 Save_Daycare_GetEggPID(const Daycare *daycare);
void Save_Daycare_SetEggPID(Daycare *daycare, u32 personality);
u32 Save_Daycare_GetEggCycleCounter(const Daycare *daycare);
void Save_Daycare_SetEggCycleCounter(Daycare *daycare, u32 value);
BOOL Save_Daycare_BytodraeCheck(Daycare *daycare);

} // namespace QZ_NS
