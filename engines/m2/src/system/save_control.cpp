// The save control: the main image loaded at start, the extra images opened
// one at a time, the outside stores emptied by the first save step after
// they were taken over.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/assert.h"
#include "m2/ovl.h"
#include "m2/save_control.h"

namespace QZ_NS {

enum : u32 {
  TEMP_HEAP = 1,
  OUTSIDE_HEAP = 0x8001,
  GIFT_STORE_A = 0x7E000,
  GIFT_STORE_B = 0x7E400,
  KEY_STORE = 0x7E800,
  LOAD_RESULTS = 5,
  OVL_OUTSIDE_SAVE = 331,
};

// The one instance, set by SaveControl_Create before the load and cleared by SaveControl_Free.
// SaveControl_GetInstance asserts on it, so that call is valid only between the two.
QZ_MACHBSS SaveControl *SaveControlWork;

// Every block back to its defaults, and every part to be written.
static void ResetBlocks(SaveControl *save) {
  std::memset(save->main->buffer, 0, save->main->area);
  initSaveBlkCallbacks(save->main);
}

// A save made during the introduction counts as none.
static u32 LoadMain(SaveControl *save) {
  u32 r = SaveData_Load(save->main, TEMP_HEAP);
  if (r == SAVE_LOAD_OK && TrainerDataSave_IsIntroSave(save)) r = SAVE_LOAD_NONE;
  return r;
}

static BOOL ExtraUsable(SaveControl *save, u32 id) { return id < SAVE_EXTRA_IMAGES && SaveBlocks_ExtraDescIsUsable(id); }

// Whether extra image `id` loads as saved, the object freed again.
static u32 ProbeExtra(SaveControl *save, u32 id) {
  u32 r = SaveControl_OpenExtraBlock(save, id, TEMP_HEAP);
  // OpenExtra leaves the object allocated even when the load fails or the marker is unset, so the
  // pointer decides here and not the result. A refused image leaves it null.
  if (save->extra[id]) freeIntermediateSaveExtraBlksAfterLoad(save, id);
  return r;
}

SaveControl *SaveControl_Create(HeapID heap) {
  SaveControl *save = (SaveControl *)QJL_HeapAlloc(heap, sizeof(SaveControl), TRUE);
  SaveControlWork = save;
  // Status 1 means that the running game is not one saved on the card; only a good load or a
  // finished save turns it to 0.
  save->status = 1;
  if (!SaveBlocks_MainDescIsUsable()) {
    QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "the main save image's numbers do not fit the backup");
    save_block_data.count = SAVE_MAIN_BLOCKS;  // past an ignored assertion the table stays in bounds
  }
  save->main = SaveData_InitMain(&save_block_data, heap);
  save->memoryLink = (u8 *)QJL_HeapAlloc(heap, SAVE_MEMORY_LINK_SIZE, TRUE);
  u32 r = LoadMain(save);
  save->errors = 0;
  QJL_ASSERT(r < LOAD_RESULTS);
  if (r == SAVE_LOAD_OK) {
    save->status = 0;
    save->dataPresent = 1;
    // The markers live in the main image, so the extra images can be probed only once it has
    // loaded. Each probe opens, checks and frees its image before the next, which keeps one extra
    // image at most in the heap.
    for (u32 id = 0; id < SAVE_EXTRA_IMAGES; id++) {
      u32 got = TrainerDataSave_IsMarkerSet(save, id) ? ProbeExtra(save, id) : SAVE_LOAD_NONE;
      // An image that is marked but does not load is an error; an unmarked one is simply absent.
      // Image 0 sets bit 2 (value 4), image 1 bit 3 (value 8). SaveControl_Reload decodes the same
      // shift.
      if (TrainerDataSave_IsMarkerSet(save, id) && got != SAVE_LOAD_OK) save->errors |= 1u << (id + 2);
      if (id == SAVE_EXTRA_STAGE_SHOW) MusicalSave_SetHasDistProgram(save, got == SAVE_LOAD_OK);
    }
  } else {
    if (r == SAVE_LOAD_BROKEN) save->errors |= SAVE_ERROR_MAIN_BROKEN;
    // After a failed load the buffer may hold card data that did not pass its checks, or an
    // introduction save, so everything goes back to defaults before use.
    ResetBlocks(save);
  }
  // The outside stores' code is an overlay of its own.
  QJL_OvlLoad(OVL_OUTSIDE_SAVE);
  if (SaveOutside *outside = SaveOutside_Load(OUTSIDE_HEAP)) {
    save->giftsLoaded = (u8)SaveOutside_IsGiftsLoaded(outside);
    save->giftsBroken = (u8)SaveOutside_IsGiftsBroken(outside);
    save->keysLoaded = (u8)SaveOutside_IsKeysLoaded(outside);
    save->keysBroken = (u8)SaveOutside_IsKeysBroken(outside);
    if (save->keysLoaded && !save->keysBroken)
      if (const void *link = KeySystemData_GetMemoryLink(SaveOutside_GetKeyData(outside)))
        std::memcpy(save->memoryLink, link, SAVE_MEMORY_LINK_SIZE);
    SaveOutside_Free(outside);
  }
  QJL_OvlUnload(OVL_OUTSIDE_SAVE);
  if (save->giftsBroken) save->errors |= SAVE_ERROR_GIFTS_BROKEN;
  if (save->keysBroken) save->errors |= SAVE_ERROR_KEYS_BROKEN;
  // The radar check stands first in the condition so that it runs whatever the state of the main
  // image. The flag drops only when the radar data is accepted and a main save was loaded.
  save->radarPending = !(SomnarRadar_LoadAndCheckSaveData(OUTSIDE_HEAP) && save->status == 0 && save->dataPresent == 1);
  return save;
}

void SaveControl_Free(void) {
  SaveControl *save = SaveControlWork;
  if (!save) return;
  freeSaveBlocks(save->main);
  QJL_HeapFree(save->memoryLink);
  QJL_HeapFree(save);
  SaveControlWork = nullptr;
}

SaveControl *SaveControl_GetInstance(void) {
  QJL_ASSERT(SaveControlWork != nullptr);
  return SaveControlWork;
}

u32 SaveControl_Reload(SaveControl *save) {
  u32 r = LoadMain(save);
  if (r != SAVE_LOAD_OK) return r;
  save->dataPresent = 1;
  MusicalSave_SetHasDistProgram(save, 0);
  if (TrainerDataSave_IsMarkerSet(save, SAVE_EXTRA_STAGE_SHOW) && ProbeExtra(save, SAVE_EXTRA_STAGE_SHOW) == SAVE_LOAD_OK)
    MusicalSave_SetHasDistProgram(save, 1);
  // The reload brought back the markers as the card has them, so those of the images that failed
  // at creation are cleared again. With errors at 8, image 1 loses its marker.
  if (save->errors)
    for (u32 id = 0; id < SAVE_EXTRA_IMAGES; id++)
      if (save->errors & (1u << (id + 2))) TrainerDataSave_ClearMarker(save, id);
  return r;
}

void SaveControl_InitNewGame(SaveControl *save) {
  // dataPresent is left alone, which is how SaveControl_IsNewGameOverSave knows that a new game
  // stands over a save on the card.
  save->status = 1;
  ResetBlocks(save);
}

u32 SaveControl_Erase(SaveControl *save) { return SaveData_Erase(save->main, TEMP_HEAP); }

void SaveControl_StartSave(SaveControl *save) {
  // The introduction flag is noted before it is cleared: the saved image must not carry it, or
  // LoadMain would report no save, and SaveControl_CancelSave puts it back from this note.
  save->introSaveMemo = (u8)TrainerDataSave_IsIntroSave(save);
  TrainerDataSave_ClearIntroSave(save);
  SaveData_SaveStart(save->main);
}

u32 SaveControl_ContinueSave(SaveControl *save) {
  static const u8 zero[4] = {0, 0, 0, 0};
  // One group of stores is emptied per call, before the main image is stepped. With gifts and keys
  // both broken, the first call handles the gifts, the second the keys, and the third takes the
  // first real save step.
  if (save->giftsLoaded || save->giftsBroken) {
    BackupSystem_WriteWait(GIFT_STORE_A, zero, sizeof zero);
    BackupSystem_WriteWait(GIFT_STORE_B, zero, sizeof zero);
    save->giftsLoaded = save->giftsBroken = 0;
    return SAVE_STEP_CONTINUE;
  }
  if (save->keysBroken) {
    BackupSystem_WriteWait(KEY_STORE, zero, sizeof zero);
    save->keysLoaded = save->keysBroken = 0;
    return SAVE_STEP_CONTINUE;
  }
  u32 r = SaveData_SaveStep(save->main);
  // Everything below runs once the image is fully written. While the introduction flag is set the
  // save does not count, so status and dataPresent stay.
  if (r != SAVE_STEP_DONE || TrainerDataSave_IsIntroSave(save)) return r;
  if (save->radarPending) {
    SomnarRadar_MarkRead(save);
    save->radarPending = 0;
  }
  save->status = 0;
  save->dataPresent = 1;
  return SAVE_STEP_DONE;
}

void SaveControl_CancelSave(SaveControl *save) {
  SaveData_SaveCancel(save->main);
  if (save->introSaveMemo == 1) TrainerDataSave_SetIntroSave(save);
}

u32 SaveControl_GetBytesWritten(SaveControl *save) { return SaveData_GetBytesWritten(save->main); }

void *SaveControl_GetBlockPtr(SaveControl *save, u32 block) { return SaveData_GetBlockPtr(save->main, block); }

void *SaveControl_GetUploadData(SaveControl *save, u32 *used) { return SaveData_GetData(save->main, used); }

void SaveControl_GetChangedSize(SaveControl *save, u32 *changed, u32 *total) {
  SaveData_GetChangedSize(save->main, changed, total);
}

BOOL SaveControl_ReadBlockCopy(SaveControl *save, u32 block, u32 copy, void *buffer, u32 length) {
  return SaveData_ReadBlockFromCard(save->main, block, copy, buffer, length);
}

u32 SaveControl_GetStatus(SaveControl *save) { return save->status; }
u32 SaveControl_GetErrors(SaveControl *save) { return save->errors; }
u32 SaveControl_IsDataAlreadyPresent(SaveControl *save) { return save->dataPresent; }
u32 SaveControl_IsNewGameOverSave(SaveControl *save) { return save->status == 1 && save->dataPresent == 1; }
u32 SaveControl_GetGiftsLoaded(SaveControl *save) { return save->giftsLoaded; }
void SaveControl_SetGiftsLoaded(SaveControl *save, u32 value) { save->giftsLoaded = (u8)value; }
u32 SaveControl_GetGiftsBroken(SaveControl *save) { return save->giftsBroken; }
void SaveControl_SetGiftsBroken(SaveControl *save, u32 value) { save->giftsBroken = (u8)value; }
u32 SaveControl_GetKeysLoaded(SaveControl *save) { return save->keysLoaded; }
void SaveControl_SetKeysLoaded(SaveControl *save, u32 value) { save->keysLoaded = (u8)value; }
u32 SaveControl_GetKeysBroken(SaveControl *save) { return save->keysBroken; }
void SaveControl_SetKeysBroken(SaveControl *save, u32 value) { save->keysBroken = (u8)value; }
void *SaveControl_GetMemoryLink(SaveControl *save) { return save->memoryLink; }

// An extra image whose ROM numbers are refused stays closed and loads as
// missing, so nothing of it is ever written.
// Loaded only when the trainer data marks it saved, and only with the
// counter stored there.
static u32 OpenExtra(SaveControl *save, u32 id, HeapID heap, void *buffer, u32 size) {
  if (!ExtraUsable(save, id)) return SAVE_LOAD_NONE;
  QJL_ASSERT(save->extra[id] == nullptr);
  // Mode 1 fills the image with defaults, so an unmarked one can be used as a fresh image although
  // the result is SAVE_LOAD_NONE. The object stays open until
  // freeIntermediateSaveExtraBlksAfterLoad.
  save->extra[id] = SaveData_InitWithBuffer(&sv_extra_blk_data[id], heap, buffer, size, 1);
  if (!TrainerDataSave_IsMarkerSet(save, id)) return SAVE_LOAD_NONE;
  return SaveData_LoadWithCount(save->extra[id], heap, *TrainerDataSave_GetExtraSaveCount(save, id));
}

u32 SaveControl_OpenExtraBlock(SaveControl *save, u32 id, HeapID heap) { return OpenExtra(save, id, heap, nullptr, 0); }

u32 SaveControl_LoadExtraBlock(SaveControl *save, u32 id, HeapID heap, void *buffer, u32 size) {
  return OpenExtra(save, id, heap, buffer, size);
}

void SaveControl_InitExtraBlock(SaveControl *save, u32 id, HeapID heap, void *buffer, u32 size) {
  if (!ExtraUsable(save, id)) return;
  QJL_ASSERT(save->extra[id] == nullptr);
  // Mode 0 leaves the buffer's contents as they are and nothing is read from the card; every block
  // is marked to be written.
  save->extra[id] = SaveData_InitWithBuffer(&sv_extra_blk_data[id], heap, buffer, size, 0);
}

// Null means a refused image, which the callers handle; a usable image that was not opened first
// is an assertion.
static SaveData *Extra(SaveControl *save, u32 id) {
  if (!ExtraUsable(save, id)) return nullptr;
  QJL_ASSERT(save->extra[id] != nullptr);
  return save->extra[id];
}

void freeIntermediateSaveExtraBlksAfterLoad(SaveControl *save, u32 id) {
  if (SaveData *extra = Extra(save, id)) {
    freeSaveBlocks(extra);
    // Null lets the image be opened again, which OpenExtra asserts.
    save->extra[id] = nullptr;
  }
}

void freeIntermediateSaveExtraBlksAfterLoad2(SaveControl *save, u32 id) { freeIntermediateSaveExtraBlksAfterLoad(save, id); }

// With a refused extra image only the main image is saved.
void SaveControl_StartExtraSave(SaveControl *save, u32 id) {
  SaveData *extra = Extra(save, id);
  if (!extra) return SaveData_SaveStart(save->main);
  // The marker goes into the main image before the save starts, so it is written together with it.
  // The counter slot also lies in the main image, and SaveData_DualSaveStep fills it before main
  // is compared.
  TrainerDataSave_SetMarker(save, id);
  SaveData_DualSaveStart(save->main, extra, TrainerDataSave_GetExtraSaveCount(save, id));
}

u32 SaveControl_ContinueExtraSave(SaveControl *save, u32 id) {
  SaveData *extra = Extra(save, id);
  // The same test as in SaveControl_StartExtraSave, so the step matches the start. Neither status,
  // dataPresent nor the outside stores are touched on this path.
  return extra ? SaveData_DualSaveStep(save->main, extra) : SaveData_SaveStep(save->main);
}

void *getAddressOfExtraSaveBlk(SaveControl *save, u32 id, u32 block) {
  SaveData *extra = Extra(save, id);
  return extra ? SaveData_GetBlockPtr(extra, block) : nullptr;
}

// An image refused by its ROM numbers has no place on the card to erase.
u32 SaveControl_ClearExtraBlock(SaveControl *save, u32 id, HeapID heap) {
  SaveData *extra = Extra(save, id);
  return extra ? SaveData_Erase(extra, heap) : 1;
}

// The sentence word block.
void *getDudBlkAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, 39); }

} // namespace QZ_NS
