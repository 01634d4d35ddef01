// The adventure data (save block 37): the console's clock offset and
// network address and the owner's birthday as the last continue saw them,
// and the time record with its one-day countdown.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 { ADVENTURE_DATA_SIZE = 92, ADVENTURE_TIME_AT = 16 };

u32 getSizeofAdventureDataBlk(void);
void initAdventureDataBlk(void *block);
void buildAdventureTimeBlk(void *timeBlock);
void *getSaveAdventureDataBlk(SaveControl *save);
void *getSaveAdventureTimeBlock(SaveControl *save);
void setAdvTimeBlkRtcOffsetOwnerMacBdayMonthDay(void *block);
BOOL AdventureData_IsMacAddressMine(void *block);
BOOL hasClockNotBeenTampered(void *block);
u32 getOSBirthdayMonth(const void *block);
u32 getOSBirthdayDay(const void *block);
void setNewDayForCountdown(void *timeBlock);
void dayCountdownTest(void *timeBlock, u32 minutes);
BOOL hasFullDayMinutesPassed(const void *timeBlock);

}  // namespace QZ_NS
