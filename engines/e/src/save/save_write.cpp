// Writing the save image into the mirror that does not hold the newest good
// save: slot 0 whole, of slot 1 only the boxes that changed since that
// mirror was written, each slot ending with its footer. One write at a time;
// a failed or cancelled write leaves the save number, the mirror and the box
// bookkeeping as they were.
#include "e/save_data.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "card/card.h"
#include "card/card_backup.h"
#include "os/os_init.h"

#include "e/heap.h"
#include "e/main.h"
#include "e/math_util.h"
#include "e/save_flash.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Runs a save as a step machine: WriteStep picks the handler for the current slot, the handler
// starts one flash write, keeps its lock id in the AsyncWriteManager and polls until it is done.
// Save_WriteManInit must come before the first step and Save_WriteManFinish or Save_Cancel after
// the last, since they raise and settle the save number, the active flags and the sleep lock.
// WriteWhole loops over the steps with a manager of its own, while Save_PrepareForAsyncWrite and
// Save_WriteFileAsync spread them over many calls with the manager inside SaveData. A slot's
// footer goes out after its body, and curMirror moves only once both slots are written.
enum : u32 { HEAP_TEMP = 3, SLEEP_SAVE = 1, MANY_BOXES = 5 };
} // namespace

static u32 TargetMirror(const SaveData *save) { return save->curMirror == 0 ? 1 : 0; }

u32 GetChunkOffsetFromCurrentSaveSlot(u32 mirror, const SaveSlotSpec *spec) {
  // A slot has the same offset in the RAM image and in either mirror; the second mirror just lies
  // SAVE_MIRROR_SIZE further on.
  return (mirror ? (u32)SAVE_MIRROR_SIZE : 0u) + spec->offset;
}

// ---------------------------------------------------------------- the boxes to write

u32 PCModifiedFlags_CountModifiedBoxes(u32 flags) {
  u32 n = 0;
  for (u32 b = 0; b < SAVE_PC_BOXES; b++) n += (flags >> b) & 1;
  return n;
}

// Counts set bits from box 0 up, with n starting at 0. Flags 0b10110 give box 1 for n = 0, box 2
// for n = 1, box 4 for n = 2 and SAVE_NO_BOX for n = 3.
u32 PCModifiedFlags_GetIndexOfNthModifiedBox(u32 flags, u32 n) {
  for (u32 b = 0; b < SAVE_PC_BOXES; b++)
    if ((flags >> b) & 1) {
      if (n == 0) return b;
      n--;
    }
  return SAVE_NO_BOX;
}

u32 Save_CalcPCBoxModifiedFlags(SaveData *save) {
  if (save->needFullBoxWrite[0] || save->needFullBoxWrite[1]) return SAVE_ALL_BOXES;
  // The target mirror is one save behind, so it also lacks the boxes that went into the last save.
  // If box 2 was written last time and box 5 changed since, both must go out now.
  return Save_GetPCBoxModifiedFlags(save) | save->prevBoxModifiedFlags;
}

u32 Save_CalcNumModifiedPCBoxes(SaveData *save) {
  return PCModifiedFlags_CountModifiedBoxes(Save_CalcPCBoxModifiedFlags(save));
}

// Many means six boxes or more.
BOOL Save_NumModifiedPCBoxesIsMany(SaveData *save) { return Save_CalcNumModifiedPCBoxes(save) > MANY_BOXES; }

void SetAllPCBoxesModified(void) { Save_SetAllPCBoxesModified(SaveData_Get()); }

// ---------------------------------------------------------------- footers and medium writes

void SaveSlot_BuildFooter(SaveData *save, u8 *image, u32 slot) {
  const SaveSlotSpec &s = save->slotSpecs[slot];
  SaveSlotFooter f;
  // The number was already raised by Save_WriteManInit, so the footer carries the new one.
  f.saveNo = save->saveNo;
  f.size = s.size;
  f.magic = SAVE_FOOTER_MAGIC;
  f.slotId = (u16)slot;
  // The CRC leaves out the footer itself, so storing the footer doesn't change what it covers.
  f.crc = QJX_CalcCRC16(image + s.offset, s.size - SAVE_FOOTER_SIZE);
  std::memcpy(image + s.offset + s.size - SAVE_FOOTER_SIZE, &f, sizeof f);
}

// Builds the footer in RAM but sends only the body; Save_WriteChunkFooterAsync sends the footer
// later. The result is the lock id, which has to reach WaitFlashWrite or the backup stays locked.
static u32 Save_WriteSlotAsync(SaveData *save, u32 slot, u32 mirror) {
  const SaveSlotSpec &s = save->slotSpecs[slot];
  SaveSlot_BuildFooter(save, save->dynamicRegion, slot);
  return FlashWriteChunkInternal(GetChunkOffsetFromCurrentSaveSlot(mirror, &s), save->dynamicRegion + s.offset,
                                 s.size - SAVE_FOOTER_SIZE);
}

static u32 Save_WriteChunkFooterAsync(SaveData *save, u32 slot, u32 mirror) {
  const SaveSlotSpec &s = save->slotSpecs[slot];
  const u32 at = s.size - SAVE_FOOTER_SIZE;
  return FlashWriteChunkInternal(GetChunkOffsetFromCurrentSaveSlot(mirror, &s) + at,
                                 save->dynamicRegion + s.offset + at, SAVE_FOOTER_SIZE);
}

static u32 Save_WriteNextPCBox(SaveData *save, const SaveSlotSpec *spec, u32 mirror) {
  // The boxes already written serve as n, so each finished box moves the lookup on to the next set
  // flag.
  u32 box = PCModifiedFlags_GetIndexOfNthModifiedBox(save->boxFlagsToWrite, save->boxesWritten);
  if (box == SAVE_NO_BOX) {
    QJX_AssertFail();
    // Falling back to the last box keeps the offset inside the slot.
    box = SAVE_PC_BOXES - 1;
  }
  const u32 at = SAVE_PC_BOX_SIZE * box;
  return FlashWriteChunkInternal(GetChunkOffsetFromCurrentSaveSlot(mirror, spec) + at,
                                 save->dynamicRegion + spec->offset + at, SAVE_PC_BOX_SIZE);
}

// Despite the name, this writes what lies between the last box and the footer. The footer itself
// goes out in state 2.
static u32 Save_WritePCFooter(SaveData *save, const SaveSlotSpec *spec, u32 mirror) {
  if (spec->size == SAVE_FOOTER_SIZE) QJX_AssertFail();
  SaveSlotFooter built;
  std::memcpy(&built, save->dynamicRegion + spec->offset + spec->size - SAVE_FOOTER_SIZE, sizeof built);
  // The footer was built before the first box was sent. A CRC that no longer fits means the slot's
  // image was changed while the boxes were being written.
  if (QJX_CalcCRC16(save->dynamicRegion + spec->offset, spec->size - SAVE_FOOTER_SIZE) != built.crc)
    QJX_AssertFail();
  const u32 boxes = SAVE_PC_BOXES * SAVE_PC_BOX_SIZE;
  return FlashWriteChunkInternal(GetChunkOffsetFromCurrentSaveSlot(mirror, spec) + boxes,
                                 save->dynamicRegion + spec->offset + boxes, spec->size - SAVE_FOOTER_SIZE - boxes);
}

static void FlashClobberChunkFooter(SaveData *save, u32 slot, u32 mirror) {
  const SaveSlotSpec &s = save->slotSpecs[slot];
  u8 erased[SAVE_FOOTER_SIZE];
  std::memset(erased, 0xFF, sizeof erased);
  // FlashWriteChunk blocks until the write is done, and a failure ends the session there, so no
  // result is passed up.
  FlashWriteChunk(GetChunkOffsetFromCurrentSaveSlot(mirror, &s) + s.size - SAVE_FOOTER_SIZE, erased, sizeof erased);
}

static void ClobberAllFooters(SaveData *save) {
  const u32 other = TargetMirror(save), cur = save->curMirror;
  // The older mirror loses its footers first, so the newest save keeps its own until the other
  // mirror is done.
  for (u32 mirror : {other, cur})
    for (u32 slot = 0; slot < SAVE_SLOTS; slot++) FlashClobberChunkFooter(save, slot, mirror);
}

// ---------------------------------------------------------------- the step machine

static void Save_WriteManInit(SaveData *save, AsyncWriteManager *man, u32) {
  // These two run before any footer is built, so whatever they put into the image is covered by
  // its CRC.
  sub_0202C714(save);
  Save_Frontier_Commit(save);
  man->state = 0;
  man->boxState = 0;
  man->waiting = 0;
  man->counterBackedUp = 1;
  // The old number is kept before the increment, and counterBackedUp tells Save_WriteManFinish and
  // Save_Cancel that it may be put back.
  man->savedSaveNo = save->saveNo;
  save->saveNo++;
  man->curSlot = 0;
  man->numSlots = SAVE_SLOTS;
  save->writeActive = 1;
  Sys_SetSleepDisableFlag(SLEEP_SAVE);
}

// Waits for the started write; 0 not done, 1 done and written, 2 failed.
static u32 WaitStarted(AsyncWriteManager *man) {
  BOOL ok = FALSE;
  if (!WaitFlashWrite(man->lockId, TRUE, &ok)) return 0;
  // WaitFlashWrite has given the lock back by now. With waiting still set, Save_Cancel would
  // release the same lock a second time.
  man->waiting = 0;
  return ok ? 1 : 2;
}

// States 2 and 3 of both slots: the footer, then the next slot.
static s32 WriteFooterStates(SaveData *save, AsyncWriteManager *man, u32 mirror) {
  if (man->state == 2) {
    man->lockId = Save_WriteChunkFooterAsync(save, man->curSlot, mirror);
    man->waiting = 1;
    man->state = 3;
  }
  const u32 w = WaitStarted(man);
  if (w == 0) return SAVE_WRITE_IN_PROGRESS;
  if (w == 2) return SAVE_WRITE_FAILED;
  man->curSlot++;
  if (man->curSlot == man->numSlots) return SAVE_WRITE_SAVED;
  // The next slot starts from its own state 0 on the following call.
  man->state = 0;
  return SAVE_WRITE_IN_PROGRESS;
}

static s32 HandleWriteSaveAsync_NormalData(SaveData *save, AsyncWriteManager *man) {
  const u32 mirror = TargetMirror(save);
  if (man->state == 0) {
    man->lockId = Save_WriteSlotAsync(save, man->curSlot, mirror);
    man->waiting = 1;
    man->state = 1;
  }
  if (man->state == 1) {
    const u32 w = WaitStarted(man);
    if (w == 0) return SAVE_WRITE_IN_PROGRESS;
    if (w == 2) return SAVE_WRITE_FAILED;
    man->state = 2;
    // Before the last footer control goes back to the caller once, with a result of its own; the
    // next step sends that footer. For an earlier slot the code runs straight on into it.
    if (man->curSlot + 1 == man->numSlots) return SAVE_WRITE_LAST_FOOTER;
  }
  return WriteFooterStates(save, man, mirror);
}

// One box step: 0 failed, 1 done, 2 in progress.
static u32 Save_WritePCBoxes(SaveData *save, AsyncWriteManager *man) {
  const SaveSlotSpec *spec = &save->slotSpecs[1];
  const u32 mirror = TargetMirror(save);
  switch (man->boxState) {
  case 0:
    // Comes back here after each box. With two boxes the states run 0 1 2, 0 1 2, 0 3 4, so even
    // with no box to write the rest of the slot still goes out.
    man->boxState = save->boxesWritten < save->numBoxesToWrite ? 1 : 3;
    return 2;
  case 1:
    man->lockId = Save_WriteNextPCBox(save, spec, mirror);
    man->waiting = 1;
    man->boxState = 2;
    [[fallthrough]];
  case 2: {
    const u32 w = WaitStarted(man);
    if (w == 0) return 2;
    if (w == 2) return 0;
    // Counted only after the write succeeded, since this number also picks the next box.
    save->boxesWritten++;
    man->boxState = 0;
    return 2;
  }
  case 3:
    man->lockId = Save_WritePCFooter(save, spec, mirror);
    man->waiting = 1;
    man->boxState = 4;
    [[fallthrough]];
  case 4: {
    const u32 w = WaitStarted(man);
    if (w == 0) return 2;
    man->boxState = 0;
    return w == 1 ? 1 : 0;
  }
  default: QJX_AssertFail(); return 0;
  }
}

static s32 HandleWriteSaveAsync_PCBoxes(SaveData *save, AsyncWriteManager *man) {
  if (man->state == 0) {
    // The set is fixed once for the whole slot, because Save_WriteNextPCBox looks up the nth flag
    // anew for every box.
    save->boxFlagsToWrite = Save_CalcPCBoxModifiedFlags(save);
    save->numBoxesToWrite = (u16)PCModifiedFlags_CountModifiedBoxes(save->boxFlagsToWrite);
    save->boxesWritten = 0;
    // Kept until Save_WriteManFinish, which makes it the CRC to compare with at the next save.
    save->boxCrcNow = Save_CalcBoxCrc(save);
    if (save->numBoxesToWrite == 0 && save->boxCrcNow != save->boxCrcAtSave) {
      // A box changed without its flag: all of them go.
      QJX_AssertFail();
      sub_020271A0(save);
      save->numBoxesToWrite = SAVE_PC_BOXES;
      save->boxFlagsToWrite = SAVE_ALL_BOXES;
      Save_SetAllPCBoxesModified(save);
    }
    man->boxState = 0;
    // Must come before the first box is sent; Save_WritePCFooter checks the image against this
    // CRC.
    SaveSlot_BuildFooter(save, save->dynamicRegion, man->curSlot);
    man->state = 1;
  }
  if (man->state == 1) {
    const u32 r = Save_WritePCBoxes(save, man);
    if (r == 0) return SAVE_WRITE_FAILED;
    if (r == 2) return SAVE_WRITE_IN_PROGRESS;
    man->state = 2;
    return man->curSlot + 1 == man->numSlots ? SAVE_WRITE_LAST_FOOTER : SAVE_WRITE_IN_PROGRESS;
  }
  return WriteFooterStates(save, man, TargetMirror(save));
}

static s32 WriteStep(SaveData *save, AsyncWriteManager *man) {
  return man->curSlot == 1 ? HandleWriteSaveAsync_PCBoxes(save, man) : HandleWriteSaveAsync_NormalData(save, man);
}

static void Save_WriteManFinish(SaveData *save, AsyncWriteManager *man, s32 result) {
  save->numBoxesToWrite = 0;
  save->boxesWritten = 0;
  if (result == SAVE_WRITE_FAILED) {
    // Only the number needs putting back, as the mirror and the box flags are not touched until a
    // save succeeds.
    if (man->counterBackedUp) save->saveNo = man->savedSaveNo;
  } else {
    // Worked out before curMirror changes, because TargetMirror would name the other mirror
    // afterwards.
    const u32 target = TargetMirror(save);
    // Has to be read before the reset below. The mirror left behind lacks these boxes, and the
    // next save goes there.
    save->prevBoxModifiedFlags = Save_GetPCBoxModifiedFlags(save);
    save->boxCrcAtSave = save->boxCrcNow;
    Save_ResetPCBoxModifiedFlags(save);
    save->needFullBoxWrite[target] = 0;
    save->curMirror = (u16)target;
    save->saveFileExists = 1;
    save->isNewGame = 0;
  }
  man->counterBackedUp = 0;
  save->writeActive = 0;
  save->stepWriteActive = 0;
  Sys_ClearSleepDisableFlag(SLEEP_SAVE);
  // A medium that failed the write ends the session now, the bookkeeping
  // as it was before the write.
  if (result == SAVE_WRITE_FAILED) Save_ShowPendingWriteError();
}

static BOOL RefuseSecondWrite(const SaveData *save) {
  if (!save->writeActive) return FALSE;
  std::fprintf(stderr, "qzport: vaz: a save is already being written; this one is refused\n");
  return TRUE;
}

// ---------------------------------------------------------------- the entries

static s32 WriteWhole(SaveData *save) {
  // This manager lives on the stack and stepWriteActive stays 0, so Save_Cancel does nothing
  // during such a save, while writeActive still turns other writes away.
  AsyncWriteManager man;
  Save_WriteManInit(save, &man, 0);
  s32 result;
  do {
    result = WriteStep(save, &man);
  } while (result != SAVE_WRITE_SAVED && result != SAVE_WRITE_FAILED);
  Save_WriteManFinish(save, &man, result);
  return result;
}

s32 SaveGameNormal(SaveData *save) {
  if (!save->flashChipDetected) return SAVE_WRITE_FAILED;
  if (RefuseSecondWrite(save)) return SAVE_WRITE_FAILED;
  // Footers left from an earlier save are erased in both mirrors before the new game's first save.
  if (save->isNewGame) {
    Sys_SetSleepDisableFlag(SLEEP_SAVE);
    ClobberAllFooters(save);
    Sys_ClearSleepDisableFlag(SLEEP_SAVE);
  }
  const s32 result = WriteWhole(save);
  if (result == SAVE_WRITE_SAVED) {
    save->saveFileExists = 1;
    save->isNewGame = 0;
  }
  return result;
}

void Save_PrepareForAsyncWrite(SaveData *save, u32 mode) {
  if (RefuseSecondWrite(save)) return;
  Save_WriteManInit(save, &save->writeMan, mode);
  save->stepWriteActive = 1;
}

s32 Save_WriteFileAsync(SaveData *save) {
  if (!save->stepWriteActive) {
    std::fprintf(stderr, "qzport: vaz: a save step with no save begun\n");
    return SAVE_WRITE_FAILED;
  }
  const s32 result = WriteStep(save, &save->writeMan);
  // Finishing clears stepWriteActive, so callers must stop at SAVED or FAILED; a further call is
  // answered with FAILED.
  if (result == SAVE_WRITE_SAVED || result == SAVE_WRITE_FAILED) Save_WriteManFinish(save, &save->writeMan, result);
  return result;
}

s32 Save_NowWriteFile_AfterMGInit(SaveData *save, u32 mode) {
  if (mode > 1) QJX_AssertFail();
  if (save->isNewGame) QJX_AssertFail();
  if (save->saveFileExists != 1) QJX_AssertFail();
  // Checked here as well, because Save_PrepareForAsyncWrite returns nothing and the loop below
  // would step a write begun by someone else.
  if (RefuseSecondWrite(save)) return SAVE_WRITE_FAILED;
  Save_PrepareForAsyncWrite(save, mode);
  s32 result;
  do {
    result = Save_WriteFileAsync(save);
  } while (result != SAVE_WRITE_SAVED && result != SAVE_WRITE_FAILED);
  return result;
}

void Save_Cancel(SaveData *save) {
  if (!save || !save->stepWriteActive) return;
  AsyncWriteManager *man = &save->writeMan;
  if (man->counterBackedUp) save->saveNo = man->savedSaveNo;
  man->counterBackedUp = 0;
  // A transfer still running is stopped before its lock is given back.
  if (!CARD_TryWaitBackupAsync()) CARD_CancelBackupAsync();
  if (man->waiting) {
    CARD_UnlockBackup((u16)man->lockId);
    OS_ReleaseLockID((u16)man->lockId);
    man->waiting = 0;
  }
  save->writeActive = 0;
  save->stepWriteActive = 0;
  Sys_ClearSleepDisableFlag(SLEEP_SAVE);
}

BOOL Save_DeleteAllData(SaveData *save) {
  u8 *buffer = (u8 *)Heap_AllocAtEnd(HEAP_TEMP, SAVE_SECTOR_SIZE);
  Sys_SetSleepDisableFlag(SLEEP_SAVE);
  // Footers go first, so they are erased even when no buffer could be allocated for the full wipe.
  ClobberAllFooters(save);
  if (buffer) {
    std::memset(buffer, 0xFF, SAVE_SECTOR_SIZE);
    // Each round erases the same sector in both mirrors.
    for (u32 i = 0; i < SAVE_MEDIUM_SECTORS; i++) {
      FlashWriteChunk(i * SAVE_SECTOR_SIZE, buffer, SAVE_SECTOR_SIZE);
      FlashWriteChunk(SAVE_MIRROR_SIZE + i * SAVE_SECTOR_SIZE, buffer, SAVE_SECTOR_SIZE);
    }
    Heap_Free(buffer);
  } else {
    QJX_AssertFail();
  }
  Save_InitDynamicRegion(save);
  save->saveFileExists = 0;
  Sys_ClearSleepDisableFlag(SLEEP_SAVE);
  return TRUE;
}

} // namespace QZ_NS
