// Loading save.bin into the one save object, choosing the copy of each
// region to trust, and saving at once or step by step into the other copy.
// Every byte goes through the card layer's file rules: a missing file reads
// as erased memory, and a failed read or write is seen as such.
#include "f/save_data.h"

#include <cstdio>
#include <cstring>

#include "card/card.h"
#include "card/card_backup.h"
#include "os/os_init.h"
#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/save_extra.h"
#include "f/error_screens.h"
#include "f/services.h"
#include "f/system.h"

namespace QZ_NS {

namespace {
// Keeps two copies of a two-region save on the card and moves between them and one image in
// memory. Loading validates both copies of both regions, picks a pair whose global counters agree,
// and reads that pair into the image. Saving writes to the copy not in use and switches to it once
// the run succeeds, so the last good copy stays in place meanwhile. The blocking and the stepwise
// save share the same state machine, with runActive keeping them apart. Region counters rise with
// every run, the global counter only with a full save.
enum : u32 {
  HEAP_SAVE = 1,
  HEAP_TEMP = 3,
  SLEEP_SAVE = 1,
  BACKUP_FLASH_512K = 0x1302,
  BACKUP_FLASH_256K = 0x1202,
  ERASE_SECTORS = 64,
  RESULT_TIMEOUT = 4,
  RESULT_NO_RESPONSE = 6,
  FOOTER_SIZE_AND_MAGIC = 8,  // bytes 8-15 of a footer
  WHAT_DUE = 2,
};

// How many of a region's two copies passed validation.
enum Outcome { OUTCOME_NONE, OUTCOME_ONE, OUTCOME_BOTH };

// What the load check keeps of one copy's footer after the buffer it was read into is freed.
struct SaveCheckInfo {
  BOOL valid;
  u32 globalCounter;
  u32 regionCounter;
};
} // namespace

// Whether the write the step function started succeeded.
QZ_MACHBSS static BOOL sWriteOk;

// ---------------------------------------------------------------- card access

static BOOL CARDi_ReadBackup(u32 offset, void *buffer, u32 length) {
  return CARDi_PortReadBackup(offset, buffer, length);
}
static BOOL CARDi_PortWriteSave(u32 offset, const void *data, u32 length) {
  return CARDi_PortWriteBackup(offset, data, length);
}

// Takes a lock id and the card's backup lock together; GiveBackup must follow with the same id, or
// both stay held.
static u16 TakeBackup(void) {
  s32 id = OS_GetLockID();
  if (id < 0) ErrorHandling_AssertFail();
  CARD_LockBackup((u16)id);
  return (u16)id;
}

static void GiveBackup(u16 id) {
  CARD_UnlockBackup(id);
  OS_ReleaseLockID(id);
}

static void FreeSaveObject(void) {
  SaveData *save = SaveData_Ptr();
  // The shared pointer is cleared before the memory goes, so nobody can fetch a freed object
  // through it.
  SaveData_SetPtr(nullptr);
  if (save) Heap_Free(save);
}

BOOL SaveData_CardBackupType(void) {
  u16 id = TakeBackup();
  BOOL ok = CARD_IdentifyBackup(BACKUP_FLASH_512K) || CARD_IdentifyBackup(BACKUP_FLASH_256K);
  GiveBackup(id);
  return ok;
}

// Reports a failed read to the caller, whereas SaveData_CardLoad treats it as fatal.
BOOL SaveData_CardTryLoad(u32 offset, void *buffer, u32 length) {
  u16 id = TakeBackup();
  const BOOL ok = CARDi_ReadBackup(offset, buffer, length);
  CARD_WaitBackupAsync();
  GiveBackup(id);
  return ok;
}

BOOL SaveData_CardLoad(u32 offset, void *buffer, u32 length) {
  if (!SaveData_CardTryLoad(offset, buffer, length)) {
    // The save object is gone from here on, so pointers to it held by callers no longer hold.
    FreeSaveObject();
    sub_0209A74C(HEAP_SAVE);
  }
  return TRUE;
}

BOOL SaveData_CardWrite(u32 offset, const void *data, u32 length) {
  u16 id = TakeBackup();
  const BOOL ok = CARDi_PortWriteSave(offset, data, length);
  GiveBackup(id);
  return ok;
}

// Like SaveData_CardWrite, but a failure ends at the error screen: kind 1 for no response, 0 for a
// timeout. Other codes assert first.
BOOL SaveData_CardSave(u32 offset, const void *data, u32 length) {
  if (SaveData_CardWrite(offset, data, length)) return TRUE;
  u32 kind = 0;
  const u32 code = CARD_GetResultCode();
  if (code == RESULT_NO_RESPONSE) kind = 1;
  else if (code != RESULT_TIMEOUT) ErrorHandling_AssertFail();
  FreeSaveObject();
  ErrorScreen_BackupWriteFailed(HEAP_SAVE, kind);
}

// ---------------------------------------------------------------- the load check

static u32 CopyBase(u32 copy) { return copy * SAVE_HALF_SIZE; }

// The copy argument points to the start of a whole image, not of the region; the footer fills the
// region's last bytes.
static const SaveBlockFooter *FooterIn(const SaveData *save, const u8 *copy, u32 region) {
  const SaveBlockInfo &b = save->blockInfo[region];
  return (const SaveBlockFooter *)(copy + b.offset + b.size - SAVE_FOOTER_SIZE);
}

// 1 when a is the newer counter, -1 when b is, 0 when equal; 0 follows
// 0xFFFFFFFF.
static int CompareCounters(u32 a, u32 b) {
  if (a == 0xFFFFFFFF && b == 0) return -1;
  if (a == 0 && b == 0xFFFFFFFF) return 1;
  return a > b ? 1 : a < b ? -1 : 0;
}

// Ranks the two copies of one region. With one valid copy, newest and older both name it; with
// none, neither output is written, so callers must initialise them.
static Outcome CompareSectors(const SaveCheckInfo info[2], u32 *newest, u32 *older) {
  if (info[0].valid && info[1].valid) {
    // The global counter decides first, and the region counter must then point the same way.
    const int g = CompareCounters(info[0].globalCounter, info[1].globalCounter);
    const int r = CompareCounters(info[0].regionCounter, info[1].regionCounter);
    if (g > 0) {
      if (r <= 0) ErrorHandling_AssertFail();
      *newest = 0;
    } else if (g < 0) {
      if (r >= 0) ErrorHandling_AssertFail();
      *newest = 1;
    } else {
      *newest = r < 0 ? 1 : 0;
    }
    *older = *newest ^ 1;
    // Equal global counters are normal after a save of one region, which leaves that counter
    // alone; the region counter then decides, and a tie goes to copy 0.
    return OUTCOME_BOTH;
  }
  if (info[0].valid || info[1].valid) {
    *newest = info[0].valid ? 0 : 1;
    *older = *newest;
    return OUTCOME_ONE;
  }
  return OUTCOME_NONE;
}

static void SetBlockCheckInfo(SaveData *save, SaveCheckInfo info[2][2], u32 copyM, u32 copyB) {
  save->globalCounter = info[0][copyM].globalCounter;
  save->regionCounters[0] = info[0][copyM].regionCounter;
  save->regionCounters[1] = info[1][copyB].regionCounter;
  save->currentCopy[0] = (u8)copyM;
  save->currentCopy[1] = (u8)copyB;
}

// Decides which copy of each region to use and records the choice in save. It relies on blockInfo
// being filled already. When it returns LOAD_NO_DATA or LOAD_BROKEN, the counters and current
// copies in save are left as they were.
s32 SaveData_LoadCheck(SaveData *save) {
  SaveCheckInfo info[SAVE_REGION_COUNT][2] = {};
  for (u32 copy = 0; copy < 2; copy++) {
    // Erased bytes behind a short read, so heap leftovers never pass.
    u8 *buffer = (u8 *)Heap_AllocAtEnd(HEAP_TEMP, SAVE_IMAGE_SIZE);
    if (!buffer) {
      ErrorHandling_AssertFail();
      // The entries began as zero, so a copy that could not be read counts as invalid.
      continue;
    }
    std::memset(buffer, 0xFF, SAVE_IMAGE_SIZE);
    SaveData_CardLoad(CopyBase(copy), buffer, SAVE_IMAGE_SIZE);
    for (u32 r = 0; r < SAVE_REGION_COUNT; r++) {
      const SaveBlockFooter *f = FooterIn(save, buffer, r);
      info[r][copy].valid = SaveBlockFooter_Validate(save, buffer, r);
      info[r][copy].globalCounter = f->globalCounter;
      info[r][copy].regionCounter = f->regionCounter;
    }
    Heap_Free(buffer);
  }
  u32 nM = 0, oM = 0, nB = 0, oB = 0;
  const Outcome M = CompareSectors(info[0], &nM, &oM);
  const Outcome B = CompareSectors(info[1], &nB, &oB);
  auto G = [&](u32 x) { return info[0][x].globalCounter; };
  auto H = [&](u32 y) { return info[1][y].globalCounter; };
  if (M == OUTCOME_NONE && B == OUTCOME_NONE) return LOAD_NO_DATA;
  // A region without a valid copy cannot be made up for by the other region.
  if (M == OUTCOME_NONE || B == OUTCOME_NONE) return LOAD_BROKEN;
  s32 result;
  u32 copyM = nM, copyB = nB;
  if (B == OUTCOME_BOTH && M == OUTCOME_ONE) {
    // Region 0 has lost a copy, so its survivor must find a partner with the same global counter
    // among region 1's two. Even a match with the newest is reported as older, because the lost
    // copy may have been newer.
    if (G(nM) == H(nB)) result = LOAD_OLDER;
    else if (G(nM) == H(oB)) copyB = oB, result = LOAD_OLDER;
    else return LOAD_BROKEN;
  } else if (M == OUTCOME_BOTH) {
    // If a full save stopped between regions, region 0 may stand at 8 and 7 while region 1's
    // newest is still 7. As 8 and 7 differ, region 0 steps back to its older copy.
    if (G(nM) == H(nB)) result = LOAD_NEWEST;
    else copyM = oM, result = LOAD_OLDER;
  } else {
    if (G(nM) != H(nB)) ErrorHandling_AssertFail();
    // One valid copy each: if they lie in the same half they count as the newest pair, otherwise
    // as an older one.
    result = nM == nB ? LOAD_NEWEST : LOAD_OLDER;
  }
  SetBlockCheckInfo(save, info, copyM, copyB);
  return result;
}

// Reads both regions from their current copies; false when a footer fails.
static BOOL SaveDataState_Load(SaveData *save) {
  for (u32 r = 0; r < SAVE_REGION_COUNT; r++) {
    const SaveBlockInfo &b = save->blockInfo[r];
    // The fill keeps a short read from leaving earlier image bytes that could pass the check. On
    // FALSE the image may already be partly replaced.
    std::memset(save->image + b.offset, 0xFF, b.size);
    SaveData_CardLoad(CopyBase(save->currentCopy[r]) + b.offset, save->image + b.offset, b.size);
    if (!SaveBlockFooter_Validate(save, save->image, r)) return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------- start and reload

SaveData *SaveData_Init(void) {
  SaveData *save = (SaveData *)Heap_Alloc(HEAP_SAVE, sizeof(SaveData));
  if (!save) ErrorHandling_AssertFail();
  SaveData_PortLoad(save);
  return save;
}

// Resets the whole object and loads it from the card, falling back to a new game when no usable
// pair is found.
void SaveData_PortLoad(SaveData *save) {
  std::memset(save, 0, sizeof *save);
  SaveData_SetPtr(save);
  save->backupExists = SaveData_CardBackupType();
  save->dataExists = FALSE;
  save->newGameData = TRUE;
  save->fullSaveRequired = TRUE;
  // The tables are built before the check, which finds footers through blockInfo; the memset above
  // has just zeroed it.
  SaveData_BuildPageTable(save);
  SaveData_BuildRegionTable(save);
  save->regionCounters[0] = save->regionCounters[1] = 0;
  s32 result = SaveData_LoadCheck(save);
  save->loadCheckStatus = 0;
  // The chosen copies must still pass when read again.
  if ((result == LOAD_NEWEST || result == LOAD_OLDER) && !SaveDataState_Load(save)) result = LOAD_BROKEN;
  switch (result) {
  case LOAD_NO_DATA: SaveData_Clear(save); break;
  case LOAD_BROKEN:
    save->loadCheckStatus |= LOAD_STATUS_BROKEN;
    SaveData_Clear(save);
    break;
  default: {
    // An older pair leaves fullSaveRequired set, so the next due save rewrites both regions under
    // a new global counter.
    if (result == LOAD_NEWEST) save->fullSaveRequired = FALSE;
    else save->loadCheckStatus |= LOAD_STATUS_OLDER;
    save->dataExists = TRUE;
    save->newGameData = FALSE;
    u32 winRecords, recordings;
    SaveDataExtra_LoadCheck(save, &winRecords, &recordings);
    // A result of 3 marks the extra data as broken and 2 as repaired; other values set no bit.
    if (winRecords == 3) save->loadCheckStatus |= LOAD_STATUS_HALL_BROKEN;
    else if (winRecords == 2) save->loadCheckStatus |= LOAD_STATUS_HALL_REPAIRED;
    if (recordings == 3) save->loadCheckStatus |= LOAD_STATUS_RECORDING_BROKEN;
    else if (recordings == 2) save->loadCheckStatus |= LOAD_STATUS_RECORDING_REPAIRED;
    break;
  }
  }
}

void SaveData_PortReload(void) {
  SaveData *save = SaveData_Ptr();
  // The cancel has to come first: the load zeroes the object, and a running save's sleep lock
  // would then never be released.
  SaveData_SaveStateCancel(save);
  SaveData_PortLoad(save);
}

// Reads the copies already chosen again, without a new comparison of counters.
BOOL SaveData_Load(SaveData *save) {
  if (!save->backupExists || !SaveDataState_Load(save)) return FALSE;
  save->dataExists = TRUE;
  save->newGameData = FALSE;
  u32 winRecords, recordings;
  SaveDataExtra_LoadCheck(save, &winRecords, &recordings);
  return TRUE;
}

// Leaves dataExists alone, which is how SaveData_OverwriteCheck can tell that a new game would
// replace an earlier save.
void SaveData_Clear(SaveData *save) {
  save->newGameData = TRUE;
  save->fullSaveRequired = TRUE;
  SaveTable_Clear(save);
}

// ---------------------------------------------------------------- footers and erase

static void EraseFooters(SaveData *save) {
  u8 erased[SAVE_FOOTER_SIZE];
  std::memset(erased, 0xFF, sizeof erased);
  for (u32 pass = 0; pass < 2; pass++) {
    for (u32 r = 0; r < SAVE_REGION_COUNT; r++) {
      // The copies not in use go first, so a stop during the first pass still leaves the current
      // ones whole.
      const u32 copy = pass == 0 ? save->currentCopy[r] ^ 1u : save->currentCopy[r];
      const SaveBlockInfo &b = save->blockInfo[r];
      SaveData_CardSave(CopyBase(copy) + b.offset + b.size - SAVE_FOOTER_SIZE, erased, sizeof erased);
    }
  }
}

BOOL SaveData_Erase(SaveData *save) {
  u8 *buffer = (u8 *)Heap_AllocAtEnd(HEAP_TEMP, SAVE_SECTOR_SIZE);
  SleepLock(SLEEP_SAVE);
  // Footers go before the sectors, so both copies are already invalid while the long erase runs,
  // and they are erased even if the buffer could not be allocated.
  EraseFooters(save);
  if (buffer) {
    std::memset(buffer, 0xFF, SAVE_SECTOR_SIZE);
    for (u32 i = 0; i < ERASE_SECTORS; i++) {
      SaveData_CardSave(i * SAVE_SECTOR_SIZE, buffer, SAVE_SECTOR_SIZE);
      SaveData_CardSave(i * SAVE_SECTOR_SIZE + SAVE_HALF_SIZE, buffer, SAVE_SECTOR_SIZE);
    }
    Heap_Free(buffer);
  } else {
    ErrorHandling_AssertFail();
  }
  SaveData_Clear(save);
  save->dataExists = FALSE;
  SleepUnlock(SLEEP_SAVE);
  return TRUE;
}

// ---------------------------------------------------------------- save runs

static void SaveDataState_Init(SaveData *save, SaveDataState *state, u32 what) {
  for (u32 r = 0; r < SAVE_REGION_COUNT; r++) {
    state->oldRegionCounters[r] = save->regionCounters[r];
    // Both counters rise even if one region is to be written, and RestoreCounters puts both back.
    save->regionCounters[r]++;
  }
  state->step = 0;
  state->globalCounterChanged = FALSE;
  state->backupHeld = FALSE;
  state->lockId = -1;
  if (what == WHAT_DUE) {
    state->firstRegion = 0;
    if (save->fullSaveRequired) {
      state->oldGlobalCounter = save->globalCounter;
      // A full save moves both regions from, say, 7 to 8. A single region keeps 7, so it still
      // pairs with the region that was not written.
      save->globalCounter++;
      state->globalCounterChanged = TRUE;
      state->endRegion = 2;
    } else {
      state->endRegion = 1;
    }
  } else {
    state->firstRegion = (s32)what;
    state->endRegion = (s32)what + 1;
  }
  state->currentRegion = state->firstRegion;
  save->runActive = TRUE;
  SleepLock(SLEEP_SAVE);
}

static void StartWrite(SaveDataState *state, u32 offset, const void *data, u32 length) {
  state->backupHeld = TRUE;
  // The result waits here until the next odd step looks at it.
  sWriteOk = SaveData_CardWrite(offset, data, length);
}

// Runs until there is something to report, so one call may cover several steps. A full save takes
// three calls: SAVE_IN_PROGRESS after region 0, SAVE_FINAL_PENDING before region 1's last write,
// then SAVE_DONE. A single region takes two.
static s32 SaveDataState_Main(SaveData *save, SaveDataState *state) {
  for (;;) {
    const u32 r = (u32)state->currentRegion;
    const SaveBlockInfo &b = save->blockInfo[r];
    // The copy not in use; currentCopy changes only when the run ends.
    const u32 target = CopyBase(save->currentCopy[r] ^ 1u) + b.offset;
    u8 *footerBytes = save->image + b.offset + b.size - SAVE_FOOTER_SIZE;
    switch (state->step) {
    case 0: {
      SaveBlockFooter f = {};
      f.globalCounter = save->globalCounter;
      f.regionCounter = save->regionCounters[r];
      f.size = b.size;
      f.magic = SAVE_MAGIC;
      f.region = (u8)r;
      f.crc = SaveData_CalculateChecksum(save, save->image + b.offset, b.size - SAVE_FOOTER_SIZE);
      // The footer is kept in the image because steps 2 and 4 send it from there, possibly in a
      // later call.
      std::memcpy(footerBytes, &f, sizeof f);
      StartWrite(state, target, save->image + b.offset, b.size - SAVE_FOOTER_SIZE);
      state->step = 1;
      break;
    }
    case 1:
    case 3:
    case 5:
      state->backupHeld = FALSE;
      if (!sWriteOk) return SAVE_FAILED;
      if (state->step == 1) {
        state->step = 2;
      } else if (state->step == 3) {
        state->step = 4;
        // The last region pauses with its body and part of its footer written; the caller must
        // call again to complete it.
        if (state->currentRegion + 1 == state->endRegion) return SAVE_FINAL_PENDING;
      } else {
        state->currentRegion++;
        if (state->currentRegion == state->endRegion) return SAVE_DONE;
        state->step = 0;
        return SAVE_IN_PROGRESS;
      }
      break;
    case 2:
      // Size and magic go out ahead of the rest of the footer.
      StartWrite(state, target + b.size - SAVE_FOOTER_SIZE + FOOTER_SIZE_AND_MAGIC, footerBytes + FOOTER_SIZE_AND_MAGIC,
                 8);
      state->step = 3;
      break;
    case 4:
      // The complete footer is the last write, so a run that stops earlier leaves this copy
      // without its new counters.
      StartWrite(state, target + b.size - SAVE_FOOTER_SIZE, footerBytes, SAVE_FOOTER_SIZE);
      state->step = 5;
      break;
    default: ErrorHandling_AssertFail(); return SAVE_FAILED;
    }
  }
}

static void RestoreCounters(SaveData *save, const SaveDataState *state) {
  if (state->globalCounterChanged) save->globalCounter = state->oldGlobalCounter;
  for (u32 r = 0; r < SAVE_REGION_COUNT; r++) save->regionCounters[r] = state->oldRegionCounters[r];
}

// A failed run puts the counters back and keeps the current copies, so the next attempt aims at
// the same copy with the same numbers.
static void SaveDataState_End(SaveData *save, SaveDataState *state, s32 result) {
  if (result == SAVE_FAILED) {
    RestoreCounters(save, state);
  } else {
    // Only the regions that were written switch over.
    for (s32 r = state->firstRegion; r < state->endRegion; r++) save->currentCopy[r] ^= 1;
    save->dataExists = TRUE;
    save->newGameData = FALSE;
    save->fullSaveRequired = FALSE;
  }
  save->runActive = FALSE;
  SleepUnlock(SLEEP_SAVE);
}

// Blocking form: its state lives on the stack, and the intermediate results just lead to another
// round.
static s32 SaveDataState_Save(SaveData *save, u32 what) {
  SaveDataState state;
  SaveDataState_Init(save, &state, what);
  s32 result;
  do {
    result = SaveDataState_Main(save, &state);
  } while (result != SAVE_DONE && result != SAVE_FAILED);
  SaveDataState_End(save, &state, result);
  return result;
}

// The flag covers both forms of saving, so a blocking save cannot start between the calls of a
// stepwise one.
static BOOL RefuseSecondRun(const SaveData *save) {
  if (!save->runActive) return FALSE;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": a save is already under way; this one is refused\n");
  return TRUE;
}

s32 SaveData_Save(SaveData *save) {
  if (!save->backupExists) return SAVE_FAILED;
  if (RefuseSecondRun(save)) return SAVE_FAILED;
  // The earlier game's footers are erased first, so the load check cannot pair one of its regions
  // with one from the new game.
  if (save->newGameData) {
    SleepLock(SLEEP_SAVE);
    EraseFooters(save);
    SleepUnlock(SLEEP_SAVE);
  }
  const s32 result = SaveDataState_Save(save, WHAT_DUE);
  if (result == SAVE_DONE) {
    save->dataExists = TRUE;
    save->newGameData = FALSE;
  }
  return result;
}

// Saves region 0 or 1 alone. A full save must exist already, because the load check rejects a card
// that has just one valid region.
s32 SaveData_SaveBlock(SaveData *save, u32 region) {
  if (region > 1) {
    ErrorHandling_AssertFail();
    return SAVE_FAILED;
  }
  if (save->newGameData || !save->dataExists) ErrorHandling_AssertFail();
  if (!save->backupExists || RefuseSecondRun(save)) return SAVE_FAILED;
  return SaveDataState_Save(save, region);
}

// Starts a stepwise save. SaveData_SaveStateMain must then be called until it returns SAVE_DONE or
// SAVE_FAILED, unless the run is cancelled; until then other saves are refused.
s32 SaveData_SaveStateInit(SaveData *save, u32 what) {
  if (what > WHAT_DUE) {
    ErrorHandling_AssertFail();
    return SAVE_FAILED;
  }
  if (RefuseSecondRun(save)) return SAVE_FAILED;
  SaveDataState_Init(save, &save->state, what);
  save->stateRunning = TRUE;
  return SAVE_IN_PROGRESS;
}

s32 SaveData_SaveStateMain(SaveData *save) {
  if (!save->stateRunning) return SAVE_FAILED;
  const s32 result = SaveDataState_Main(save, &save->state);
  // Both end results close the run here, so a further call returns SAVE_FAILED.
  if (result == SAVE_DONE || result == SAVE_FAILED) {
    SaveDataState_End(save, &save->state, result);
    save->stateRunning = FALSE;
  }
  return result;
}

// Abandons a stepwise save, and does nothing if none is running. The current copies are not
// switched, so regions already written remain in the unused copy and the next save overwrites
// them.
void SaveData_SaveStateCancel(SaveData *save) {
  if (!save || !save->stateRunning) return;
  SaveDataState *state = &save->state;
  RestoreCounters(save, state);
  if (!CARD_TryWaitBackupAsync()) CARD_CancelBackupAsync();
  if (state->backupHeld && state->lockId >= 0) GiveBackup((u16)state->lockId);
  state->backupHeld = FALSE;
  save->stateRunning = FALSE;
  save->runActive = FALSE;
  SleepUnlock(SLEEP_SAVE);
}

// ---------------------------------------------------------------- flags

BOOL SaveData_BackupExists(const SaveData *save) { return save->backupExists; }
BOOL SaveData_DataExists(const SaveData *save) { return save->dataExists; }
BOOL SaveData_IsNewGameData(const SaveData *save) { return save->newGameData; }
BOOL SaveData_FullSaveRequired(const SaveData *save) { return save->fullSaveRequired; }
u32 SaveData_LoadCheckStatus(const SaveData *save) { return save->loadCheckStatus; }
// True when a new game is in memory while an earlier save exists.
BOOL SaveData_OverwriteCheck(const SaveData *save) { return save->newGameData && save->dataExists; }
// Works on the shared save object, which must have been set up before.
void SaveData_SetFullSaveRequired(void) { SaveData_Ptr()->fullSaveRequired = TRUE; }

} // namespace QZ_NS
