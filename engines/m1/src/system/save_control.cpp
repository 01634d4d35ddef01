// The save control: the main save loaded once at start (a save made during
// the introduction counts as none), the extra blocks opened one at a time
// and loaded only with the counter the main save keeps for them, and the
// outside gifts area emptied by the first save step after it was read.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/assert.h"
#include "m1/heap.h"
#include "m1/ovl.h"
#include "m1/save_control.h"

namespace QZ_NS {

// Holds the one SaveControl object and steers the card's saves through it. SaveControl_Create
// reads the outside gift flags, opens and loads the main save, then probes each marked extra
// block. Saving is a start call followed by repeated continue calls until one reports done or
// failed, with SaveControl_CancelSave to back out of a main save. An extra block must be opened
// before its data is fetched, saved or erased, and closed afterwards, and its marker and save
// counter live in the main save's data.
QZ_MACHDATA char save_control_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "save_control_sFileName", save_control_sFileName, "u8")

enum : u32 {
  TEMP_HEAP = 1,
  OVL_OUTSIDE_SAVE = 228,
  // The same offset as the limit extra blocks are held to in SaveBlocks_ExtraDescIsUsable; the two
  // values must move together.
  OUTSIDE_COPY_A = 0x7F800,
  OUTSIDE_COPY_B = 0x7FC00,
  LOAD_RESULTS = 5,
};

QZ_MACHBSS static SaveControl *sSaveControl;

static u32 LoadMain(SaveControl *sc) {
  u32 r = SaveData_Load(sc->main, TEMP_HEAP);
  // The mark is part of the loaded data, so it can be asked for only once a load has succeeded.
  if ((r == SAVE_LOAD_OK || r == SAVE_LOAD_SECOND) && TrainerDataSave_IsIntroSave(sc)) r = SAVE_LOAD_NONE;
  return r;
}

// Extra block `extra` opened, loaded as saved and closed again.
static u32 ProbeExtra(SaveControl *sc, u32 extra) {
  u32 r = SaveControl_OpenExtraBlock(sc, extra, TEMP_HEAP);
  // A refused descriptor leaves no block open, and closing one that isn't open asserts, hence the
  // test.
  if (sc->extra[extra]) freeIntermediateSaveExtraBlksAfterLoad(sc, extra);
  return r;
}

static BOOL Loaded(u32 r) { return r == SAVE_LOAD_OK || r == SAVE_LOAD_SECOND; }

SaveControl *SaveControl_Create(HeapID heap) {
  // The overlay has to stay loaded until SaveOutside_Free has returned; the flags wait in locals
  // because the control isn't allocated yet.
  QJL_OvlLoad(OVL_OUTSIDE_SAVE);
  u8 giftsLoaded = 0, giftsBroken = 0;
  if (SaveOutside *outside = SaveOutside_Load(heap)) {
    giftsLoaded = (u8)SaveOutside_IsGiftsLoaded(outside);
    giftsBroken = (u8)SaveOutside_IsGiftsBroken(outside);
    SaveOutside_Free(outside);
  }
  QJL_OvlUnload(OVL_OUTSIDE_SAVE);

  auto *sc = (SaveControl *)QJL_HeapAllocate(heap, sizeof(SaveControl), TRUE, save_control_sFileName, __LINE__);
  sSaveControl = sc;
  sc->status = 1;
  sc->newGameMarker = 1;
  sc->giftsLoaded = giftsLoaded;
  sc->giftsBroken = giftsBroken;
  sc->main = SaveData_InitMain(&save_blocks_save_block_data, heap);
  u32 r = LoadMain(sc);
  sc->errors = giftsBroken ? (u32)SAVE_ERROR_GIFTS_BROKEN : 0u;
  if (r >= LOAD_RESULTS) {
    QJL_DebugAssertFailEx(__FILE_NAME__, __LINE__, "a save load result past the known ones", r);
    return sc;
  }
  if (Loaded(r)) {
    if (r == SAVE_LOAD_OK) sc->newGameMarker = 0;
    sc->status = 0;
    sc->dataPresent = 1;
    if (r == SAVE_LOAD_SECOND) sc->errors |= SAVE_ERROR_COPY_DAMAGED;
    for (u32 i = 0; i < SAVE_EXTRA_BLOCKS; i++) {
      u32 got = SAVE_LOAD_NONE;
      if (TrainerDataSave_IsMarkerSet(sc, i)) {
        got = ProbeExtra(sc, i);
        // Block i reports in bit i + 2: block 0 sets 0x4 and block 8 sets 0x400.
        // SaveControl_Reload reads the same bits.
        if (!Loaded(got)) sc->errors |= 1u << (i + 2);
      }
      if (i == SAVE_EXTRA_MUSICAL_DIST) MusicalSave_SetHasDistProgram(sc, Loaded(got));
    }
    return sc;
  }
  if (r == SAVE_LOAD_BROKEN) sc->errors |= SAVE_ERROR_NO_COPY;
  // A failed load can leave card data in the buffer, and an introduction save leaves its whole
  // contents, so the blocks are set up anew.
  initSaveBlkCallbacks(sc->main);
  return sc;
}

void SaveControl_Free(void) {
  if (!sSaveControl) return;
  freeSaveBlocks(sSaveControl->main);
  QJL_HeapFree(sSaveControl);
  sSaveControl = nullptr;
}

SaveControl *SaveControl_GetInstance(void) {
  if (!sSaveControl) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "no save control");
  return sSaveControl;
}

u32 SaveControl_Reload(SaveControl *sc) {
  u32 r = LoadMain(sc);
  if (!Loaded(r)) return r;
  sc->dataPresent = 1;
  MusicalSave_SetHasDistProgram(sc, 0);
  if (TrainerDataSave_IsMarkerSet(sc, SAVE_EXTRA_MUSICAL_DIST) && Loaded(ProbeExtra(sc, SAVE_EXTRA_MUSICAL_DIST)))
    MusicalSave_SetHasDistProgram(sc, 1);
  // Loading brought back the markers as saved, so those of extra blocks found damaged at creation
  // are cleared again here.
  for (u32 i = 0; i < SAVE_EXTRA_BLOCKS; i++)
    if (sc->errors & (1u << (i + 2))) TrainerDataSave_ClearMarker(sc, i);
  return r;
}

void *SaveControl_GetBlockPtr(SaveControl *sc, u32 block) { return SaveData_GetBlockPtr(sc->main, block); }
void *SaveControl_GetUploadData(SaveControl *sc, u32 *size) { return SaveData_GetData(sc->main, size); }
u32 SaveControl_GetStatus(SaveControl *sc) { return sc->status; }
u32 SaveControl_GetErrors(SaveControl *sc) { return sc->errors; }
u32 SaveControl_IsDataAlreadyPresent(SaveControl *sc) { return sc->dataPresent; }
BOOL SaveControl_IsNewGameOverSave(SaveControl *sc) { return sc->status == 1 && sc->dataPresent == 1; }
u32 SaveControl_GetGiftsLoaded(SaveControl *sc) { return sc->giftsLoaded; }
void SaveControl_SetGiftsLoaded(SaveControl *sc, u32 value) { sc->giftsLoaded = (u8)value; }
u32 SaveControl_GetGiftsBroken(SaveControl *sc) { return sc->giftsBroken; }
void SaveControl_SetGiftsBroken(SaveControl *sc, u32 value) { sc->giftsBroken = (u8)value; }

// dataPresent is kept, so starting over an existing save makes SaveControl_IsNewGameOverSave true
// until a finished save sets status back to 0.
void SaveControl_InitNewGame(SaveControl *sc) {
  sc->status = 1;
  sc->newGameMarker = 1;
  initSaveBlkCallbacks(sc->main);
}

u32 SaveControl_Erase(SaveControl *sc) { return SaveData_Erase(sc->main, TEMP_HEAP); }

void SaveControl_GetChangedSize(SaveControl *sc, u32 *changed, u32 *total) {
  SaveData_GetChangedSize(sc->main, changed, total);
}

BOOL SaveControl_ReadBlockFromCard(SaveControl *sc, u32 block, u32 copy, void *buffer, u32 length) {
  return SaveData_ReadBlockFromCard(sc->main, block, copy, buffer, length);
}

// The introduction mark is cleared before the data is written and remembered first, so
// SaveControl_CancelSave can put it back.
void SaveControl_StartSave(SaveControl *sc) {
  sc->introSaveMemo = (u8)TrainerDataSave_IsIntroSave(sc);
  TrainerDataSave_ClearIntroSave(sc);
  SaveData_SaveStart(sc->main);
}

// With gifts flagged, this call only empties the outside area and asks to be called again; the
// main save advances from the next call on.
u32 SaveControl_ContinueSave(SaveControl *sc) {
  if (sc->giftsLoaded || sc->giftsBroken) {
    SaveControl_ClearOutsideGifts();
    sc->giftsLoaded = sc->giftsBroken = 0;
    return SAVE_STEP_CONTINUE;
  }
  u32 r = SaveData_SaveStep(sc->main);
  if (r == SAVE_STEP_DONE && !TrainerDataSave_IsIntroSave(sc)) {
    sc->status = 0;
    sc->dataPresent = 1;
  }
  return r;
}

void SaveControl_CancelSave(SaveControl *sc) {
  SaveData_SaveCancel(sc->main);
  if (sc->introSaveMemo == 1) TrainerDataSave_SetIntroSave(sc);
}

u32 SaveControl_GetBytesWritten(SaveControl *sc) { return SaveData_GetBytesWritten(sc->main); }

void SaveControl_ClearOutsideGifts(void) {
  static const u8 zero[4] = {0, 0, 0, 0};
  BackupSystem_WriteWait(OUTSIDE_COPY_A, zero, sizeof zero);
  BackupSystem_WriteWait(OUTSIDE_COPY_B, zero, sizeof zero);
}

// ---------------------------------------------------------------- extra blocks

// A block whose descriptor is refused never opens: it loads as absent and
// nothing of it is written.
static BOOL OpenShell(SaveControl *sc, u32 extra, HeapID heap, void *buffer, u32 size, u32 init) {
  if (!SaveBlocks_ExtraDescIsUsable(extra)) return FALSE;
  if (sc->extra[extra]) QJL_DebugAssertFailEx(__FILE_NAME__, __LINE__, "an extra block opened twice", extra);
  // Without a buffer the blocks are always initialised; init matters only when the caller supplies
  // one.
  sc->extra[extra] = buffer ? SaveData_InitWithBuffer(&save_blocks_sv_extra_blk_data[extra], heap, buffer, size, init)
                            : SaveData_InitMain(&save_blocks_sv_extra_blk_data[extra], heap);
  return TRUE;
}

static u32 OpenAndLoad(SaveControl *sc, u32 extra, HeapID heap, void *buffer, u32 size) {
  if (!OpenShell(sc, extra, heap, buffer, size, 1)) return SAVE_LOAD_NONE;
  // The block stays open here although nothing was loaded, so the caller still has to close it.
  if (!TrainerDataSave_IsMarkerSet(sc, extra)) return SAVE_LOAD_NONE;
  // The extra save must carry the count recorded in the main save; any other count loads as
  // absent, which keeps the pair from mixing.
  return SaveData_LoadWithCount(sc->extra[extra], heap, *TrainerDataSave_GetExtraSaveCount(sc, extra));
}

u32 SaveControl_OpenExtraBlock(SaveControl *sc, u32 extra, HeapID heap) {
  return OpenAndLoad(sc, extra, heap, nullptr, 0);
}

u32 SaveControl_OpenExtraBlockWithBuffer(SaveControl *sc, u32 extra, HeapID heap, void *buffer, u32 size) {
  return OpenAndLoad(sc, extra, heap, buffer, size);
}

// Nothing is read and init is 0, so the caller's buffer contents stand as the block's data and the
// next save writes them in full.
void SaveControl_CreateExtraBlockWithBuffer(SaveControl *sc, u32 extra, HeapID heap, void *buffer, u32 size) {
  OpenShell(sc, extra, heap, buffer, size, 0);
}

static SaveData *OpenExtra(SaveControl *sc, u32 extra) {
  if (extra >= SAVE_EXTRA_BLOCKS || !sc->extra[extra]) {
    QJL_DebugAssertFailEx(__FILE_NAME__, __LINE__, "an extra block not open", extra);
    return nullptr;
  }
  return sc->extra[extra];
}

void freeIntermediateSaveExtraBlksAfterLoad(SaveControl *sc, u32 extra) {
  if (SaveData *s = OpenExtra(sc, extra)) {
    freeSaveBlocks(s);
    sc->extra[extra] = nullptr;
  }
}

void freeIntermediateSaveExtraBlksAfterLoad2(SaveControl *sc, u32 extra) { freeIntermediateSaveExtraBlksAfterLoad(sc, extra); }

void *getAddressOfExtraSaveBlk(SaveControl *sc, u32 extra, u32 block) {
  SaveData *s = OpenExtra(sc, extra);
  return s ? SaveData_GetBlockPtr(s, block) : nullptr;
}

void SaveControl_StartExtraSave(SaveControl *sc, u32 extra) {
  SaveData *s = OpenExtra(sc, extra);
  if (!s) return SaveData_SaveStart(sc->main);
  // Set before saving because the marker is written to the card as part of the main save; the
  // counter pointer passed next lets the dual save fill in the extra's count there.
  TrainerDataSave_SetMarker(sc, extra);
  SaveData_DualSaveStart(sc->main, s, TrainerDataSave_GetExtraSaveCount(sc, extra));
}

// Picks its path by whether the block is open, as SaveControl_StartExtraSave did, so the block
// mustn't be opened or closed between the two.
u32 SaveControl_ContinueExtraSave(SaveControl *sc, u32 extra) {
  SaveData *s = OpenExtra(sc, extra);
  return s ? SaveData_DualSaveStep(sc->main, s) : SaveData_SaveStep(sc->main);
}

u32 SaveControl_ClearExtraBlock(SaveControl *sc, u32 extra, HeapID heap) {
  SaveData *s = OpenExtra(sc, extra);
  return s ? SaveData_Erase(s, heap) : 1;
}

} // namespace QZ_NS
