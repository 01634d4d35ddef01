// Least forms of the save block operations the save control calls whose
// block units are not built yet; each works on its block's bytes as laid
// out, until its own unit replaces it.
#include <cstring>

#include "os/os_system.h"
#include "m1/field_status.h"
#include "m1/rtc_cache.h"
#include "m1/game_data.h"
#include "m1/gift_save.h"
#include "m1/heap.h"
#include "m1/game_services.h"
#include "m1/game_start.h"
#include "m1/save_control.h"

namespace QZ_NS {

enum : u32 {
  BLOCK_ADVENTURE = 37,
  ADVENTURE_TIME_AT = 16,
  BLOCK_GIMMICK = 48,
  BLOCK_PASS_POWER = 53,
};

static u8 *TrainerData(SaveControl *sc) { return (u8 *)SaveControl_GetBlockPtr(sc, SAVE_BLOCK_TRAINER_DATA); }

// Stands in for TrainerDataSave_GetConfigWord: the options word at byte 0.
u32 *TrainerDataSave_GetConfigWord(SaveControl *save) { return (u32 *)TrainerData(save); }
// Stands in for VandrellSave_GetLevels: 16 bytes at the start of block 53.
void VandrellSave_GetLevels(SaveControl *save, u8 *levels) {
  std::memcpy(levels, SaveControl_GetBlockPtr(save, BLOCK_PASS_POWER), 16);
}
// Stands in for VandrellSave_SetLevels: 16 bytes at the start of block 53.
void VandrellSave_SetLevels(SaveControl *save, const u8 *levels) {
  std::memcpy(SaveControl_GetBlockPtr(save, BLOCK_PASS_POWER), levels, 16);
}
// Stands in for CitySave_LoadCityState: the block's first 488 bytes.
void CitySave_LoadCityState(void *block, u8 *state) { std::memcpy(state, block, GAMEDATA_CITY_STATE_SIZE); }
// Stands in for CitySave_StoreCityState: the block's first 488 bytes.
void CitySave_StoreCityState(void *block, const u8 *state) { std::memcpy(block, state, GAMEDATA_CITY_STATE_SIZE); }
// Stands in for GimmickState_LoadSave: all of block 48.
void GimmickState_LoadSave(SaveControl *save, u8 *state) {
  std::memcpy(state, SaveControl_GetBlockPtr(save, BLOCK_GIMMICK), GAMEDATA_GIMMICK_SIZE);
}
// Stands in for GimmickState_StoreSave: all of block 48.
void GimmickState_StoreSave(const u8 *state, SaveControl *save) {
  std::memcpy(SaveControl_GetBlockPtr(save, BLOCK_GIMMICK), state, GAMEDATA_GIMMICK_SIZE);
}
// Stands in for GimmickState_Reset: the id word -1, the 32 user words after it cleared.
void GimmickState_Reset(u8 *state) {
  const s32 none = -1;
  std::memcpy(state, &none, 4);
  std::memset(state + 4, 0, 32 * 4);
}
// Stands in for GimmickState_SetID: reset, then the id.
u8 *GimmickState_SetID(u8 *state, s32 id) {
  GimmickState_Reset(state);
  std::memcpy(state, &id, 4);
  return state + 4;
}
// Stands in for GimmickState_GetID: the first word.
s32 GimmickState_GetID(const u8 *state) {
  s32 id;
  std::memcpy(&id, state, 4);
  return id;
}
// Stands in for getSaveAdventureDataBlk: block 37.
void *getSaveAdventureDataBlk(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_ADVENTURE); }
// Stands in for setAdvTimeBlkRtcOffsetOwnerMacBdayMonthDay: clock offset at
// 0, network address at 8, birthday month and day at 14 and 15.
void setAdvTimeBlkRtcOffsetOwnerMacBdayMonthDay(void *block) {
  u8 *b = (u8 *)block;
  const s64 offset = OS_GetOwnerRtcOffset();
  std::memcpy(b, &offset, 8);
  OS_GetMacAddress(b + 8);
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  b[14] = owner.birthdayMonth;
  b[15] = owner.birthdayDay;
}
// Stands in for hasClockNotBeenTampered: the offset at 0 against the console's.
BOOL hasClockNotBeenTampered(void *block) {
  s64 stored;
  std::memcpy(&stored, block, 8);
  return stored == OS_GetOwnerRtcOffset() ? TRUE : FALSE;
}
// Stands in for AdventureData_IsSameConsole: the 6 address bytes at 8.
BOOL AdventureData_IsSameConsole(void *block) {
  u8 mac[6];
  OS_GetMacAddress(mac);
  return std::memcmp((u8 *)block + 8, mac, sizeof mac) == 0 ? TRUE : FALSE;
}
// Stands in for setNewDayForCountdown: countdown 1440; date at 0, time at
// 16 and day number at 28 from the cached clock, the seconds left.
void setNewDayForCountdown(void *timeBlock) {
  u8 *t = (u8 *)timeBlock;
  RTC_Date date;
  RTC_Time time;
  RTC_GetCachedDateTime(&date, &time);
  const u32 day = (u32)RTC_ConvertDateToDay(&date), countdown = 1440;
  std::memcpy(t + 4, &date, sizeof date);
  std::memcpy(t + 20, &time, sizeof time);
  std::memcpy(t + 32, &day, 4);
  std::memcpy(t + 52, &countdown, 4);
}
// Stands in for getSaveAdventureTimeBlock: the time part of block 37.
void *getSaveAdventureTimeBlock(SaveControl *save) {
  return (u8 *)SaveControl_GetBlockPtr(save, BLOCK_ADVENTURE) + ADVENTURE_TIME_AT;
}
// Stands in for dayCountdownTest: the countdown word at 52, capped at 1440.
void dayCountdownTest(void *timeBlock, u32 minutes) {
  u32 countdown;
  std::memcpy(&countdown, (u8 *)timeBlock + 52, 4);
  if (countdown > 1440) countdown = 1440;
  countdown = countdown > minutes ? countdown - minutes : 0;
  std::memcpy((u8 *)timeBlock + 52, &countdown, 4);
}
// Stands in for SurveySave_FinishDay: 30 question counts (u16 at 0 into u32
// at 220, capped 999999) and 150 answer counts (u8 at 60 into u16 at 340,
// capped 9999) of the day go into the totals and are cleared.
void SurveySave_FinishDay(void *block) {
  u8 *b = (u8 *)block;
  for (u32 q = 0; q < 30; q++) {
    u16 today;
    u32 total;
    std::memcpy(&today, b + 2 * q, 2);
    std::memcpy(&total, b + 220 + 4 * q, 4);
    total = total + today > 999999 ? 999999 : total + today;
    std::memcpy(b + 220 + 4 * q, &total, 4);
    std::memset(b + 2 * q, 0, 2);
  }
  for (u32 a = 0; a < 150; a++) {
    u16 total;
    std::memcpy(&total, b + 340 + 2 * a, 2);
    const u32 sum = (u32)total + b[60 + a];
    total = (u16)(sum > 9999 ? 9999 : sum);
    std::memcpy(b + 340 + 2 * a, &total, 2);
    b[60 + a] = 0;
  }
}
// Stands in for SaveOutside_Load: no outside gifts.
SaveOutside *SaveOutside_Load(HeapID) { return nullptr; }
// Stands in for SaveOutside_IsGiftsLoaded: none.
BOOL SaveOutside_IsGiftsLoaded(SaveOutside *) { return FALSE; }
// Stands in for SaveOutside_IsGiftsBroken: none.
BOOL SaveOutside_IsGiftsBroken(SaveOutside *) { return FALSE; }
// Stands in for SaveOutside_CopyGiftsToSave: no gifts to copy.
void SaveOutside_CopyGiftsToSave(SaveOutside *, SaveControl *) {}
// Stands in for SaveOutside_Free: nothing to free.
void SaveOutside_Free(SaveOutside *) {}
// The outside gift storage's stand-in: its bytes in memory, never read from
// the card.
struct OutsideGiftSave {
  u8 data[MYSTERY_GIFT_OUTSIDE_SIZE];
};
// Stands in for OutsideGiftSave_Open: a storage with no valid copy.
OutsideGiftSave *OutsideGiftSave_Open(HeapID heap) {
  return (OutsideGiftSave *)QJL_HeapAllocate(heap, sizeof(OutsideGiftSave), TRUE, __FILE_NAME__, __LINE__);
}
// Stands in for OutsideGiftSave_Close: frees it.
void OutsideGiftSave_Close(OutsideGiftSave *handle) { QJL_HeapFree(handle); }
// Stands in for OutsideGiftSave_GetData: its 872 bytes.
u8 *OutsideGiftSave_GetData(OutsideGiftSave *handle) { return handle->data; }
// Stands in for OutsideGiftSave_IsLoaded: no valid copy was read.
BOOL OutsideGiftSave_IsLoaded(OutsideGiftSave *) { return FALSE; }
// Stands in for OutsideGiftSave_StartWrite: nothing to prepare.
void OutsideGiftSave_StartWrite(OutsideGiftSave *) {}
// Stands in for OutsideGiftSave_WriteStep: finished at once.
BOOL OutsideGiftSave_WriteStep(OutsideGiftSave *) { return TRUE; }

} // namespace QZ_NS
