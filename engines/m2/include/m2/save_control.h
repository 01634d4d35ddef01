// The one save control: owns the main save image and the open extra images,
// notes what was found at start, and hands out block pointers.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"
#include "m2/save_blocks.h"
#include "m2/save_data.h"
#include "m2/services.h"

namespace QZ_NS {

// Stands between the game and its save images, with one main image and a slot for each of the 21
// extra ones. A save is spread over several calls: a start, then continue calls until the answer
// is no longer SAVE_STEP_CONTINUE, with a cancel for giving up part way. What was found wrong at
// start is kept in the error bits and the small flags, so that it can be asked for later. An extra
// image has to be opened or loaded before a block pointer is taken from it.
enum : u32 {
  SAVE_MEMORY_LINK_SIZE = 476,
  SAVE_ERROR_MAIN_BROKEN = 0x2,
  SAVE_ERROR_GIFTS_BROKEN = 0x800000,
  SAVE_ERROR_KEYS_BROKEN = 0x1000000,
  SAVE_EXTRA_STAGE_SHOW = 6,
};

struct SaveControl {
  u8 status;
  u8 dataPresent;
  u8 introSaveMemo;
  u8 giftsLoaded;
  u8 giftsBroken;
  u8 keysLoaded;
  u8 keysBroken;
  u8 radarPending;
  // A set of bits and not a code: 0x800002 says that the main image and the gifts are both broken,
  // so test it with a mask.
  u32 errors;
  SaveData *main;
  // Indexed by image id, 0 to 20.
  SaveData *extra[SAVE_EXTRA_IMAGES];
  u8 *memoryLink;
};

extern SaveControl *SaveControlWork;

void SaveControl_Free(void);
u32 SaveControl_Reload(SaveControl *save);
void SaveControl_InitNewGame(SaveControl *save);
u32 SaveControl_Erase(SaveControl *save);
void SaveControl_StartSave(SaveControl *save);
u32 SaveControl_ContinueSave(SaveControl *save);
void SaveControl_CancelSave(SaveControl *save);
u32 SaveControl_GetBytesWritten(SaveControl *save);
void *SaveControl_GetUploadData(SaveControl *save, u32 *used);
void SaveControl_GetChangedSize(SaveControl *save, u32 *changed, u32 *total);
BOOL SaveControl_ReadBlockCopy(SaveControl *save, u32 block, u32 copy, void *buffer, u32 length);
u32 SaveControl_GetStatus(SaveControl *save);
u32 SaveControl_GetErrors(SaveControl *save);
u32 SaveControl_IsDataAlreadyPresent(SaveControl *save);
u32 SaveControl_IsNewGameOverSave(SaveControl *save);
u32 SaveControl_GetGiftsLoaded(SaveControl *save);
void SaveControl_SetGiftsLoaded(SaveControl *save, u32 value);
u32 SaveControl_GetGiftsBroken(SaveControl *save);
void SaveControl_SetGiftsBroken(SaveControl *save, u32 value);
u32 SaveControl_GetKeysLoaded(SaveControl *save);
void SaveControl_SetKeysLoaded(SaveControl *save, u32 value);
u32 SaveControl_GetKeysBroken(SaveControl *save);
void SaveControl_SetKeysBroken(SaveControl *save, u32 value);
void *SaveControl_GetMemoryLink(SaveControl *save);
u32 SaveControl_OpenExtraBlock(SaveControl *save, u32 id, HeapID heap);
// The caller lends the memory for the image, so the buffer has to stay in place until the image is
// freed again.
u32 SaveControl_LoadExtraBlock(SaveControl *save, u32 id, HeapID heap, void *buffer, u32 size);
void SaveControl_InitExtraBlock(SaveControl *save, u32 id, HeapID heap, void *buffer, u32 size);
void freeIntermediateSaveExtraBlksAfterLoad(SaveControl *save, u32 id);
void freeIntermediateSaveExtraBlksAfterLoad2(SaveControl *save, u32 id);
void SaveControl_StartExtraSave(SaveControl *save, u32 id);
u32 SaveControl_ContinueExtraSave(SaveControl *save, u32 id);
void *getAddressOfExtraSaveBlk(SaveControl *save, u32 id, u32 block);
u32 SaveControl_ClearExtraBlock(SaveControl *save, u32 id, HeapID heap);

// Services of later units that the control calls.
BOOL TrainerDataSave_IsIntroSave(SaveControl *save);
void TrainerDataSave_SetIntroSave(SaveControl *save);
void TrainerDataSave_ClearIntroSave(SaveControl *save);
BOOL TrainerDataSave_IsMarkerSet(SaveControl *save, u32 id);
void TrainerDataSave_SetMarker(SaveControl *save, u32 id);
void TrainerDataSave_ClearMarker(SaveControl *save, u32 id);
// Gives a pointer and not a number, which fits the counterSlot of SaveData_DualSaveStart: the dual
// save needs the place where the extra image's count is kept.
u32 *TrainerDataSave_GetExtraSaveCount(SaveControl *save, u32 id);
void MusicalSave_SetHasDistProgram(SaveControl *save, u32 has);
// Left incomplete here, so users of this header can reach the outside save only through the
// functions below and have to end with SaveOutside_Free.
struct SaveOutside;
SaveOutside *SaveOutside_Load(HeapID heap);
u32 SaveOutside_IsGiftsLoaded(SaveOutside *outside);
u32 SaveOutside_IsGiftsBroken(SaveOutside *outside);
u32 SaveOutside_IsKeysLoaded(SaveOutside *outside);
u32 SaveOutside_IsKeysBroken(SaveOutside *outside);
void *SaveOutside_GetKeyData(SaveOutside *outside);
void SaveOutside_Free(SaveOutside *outside);
void SaveOutside_Erase(HeapID heap);
const void *KeySystemData_GetMemoryLink(void *keyData);
u32 SomnarRadar_LoadAndCheckSaveData(HeapID heap);
void SomnarRadar_MarkRead(SaveControl *save);

} // namespace QZ_NS
