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
