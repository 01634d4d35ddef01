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

static u8 *TrainerData(SaveControl *sc) { return (u8 *)SaveControl_GetBlockPtr(sc, SAVE_BLOCK_TRAINER_DATA); }

// Stands in for TrainerDataSave_GetConfigWord: the options word at byte 0.
u32 *TrainerDataSave_GetConfigWord(SaveControl *save) { return (u32 *)TrainerData(save); }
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
