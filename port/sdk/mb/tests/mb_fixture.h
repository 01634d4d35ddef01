// A program placed straight into a slot of a started parent, its images
// already in the cache: the unit tests' and the fuzz target's fixture.
#pragma once
#include <atomic>
#include <chrono>
#include <thread>

#include "mb/mb_private.h"
#include "os/os_thread.h"
#include "romfix/mbfix.h"

// The ROM tables download play reads, filled as the start-up fill would.
inline void MbFillRomTables() {
  const romfix::MbTables t = romfix::MbSyntheticTables();
  std::memcpy(MBi_defaultLoadSegList, t.segList.data(), sizeof MBi_defaultLoadSegList);
  std::memcpy(mbi_seg_header_default, t.segHeader.data(), sizeof mbi_seg_header_default);
  std::memcpy(MBi_romArchiveName, t.romName.data(), sizeof MBi_romArchiveName);
}

// Slot 0 (the ROM tables filled first) with a header segment of 0 bytes,
// `arm9` and `arm7` bytes at the cache's image addresses `cacheInfo[1]` and `cacheInfo[2]`; false when the
// block table refuses it.
inline bool MbFixtureSlot(const MbGameRegistry *reg, u32 arm9, u32 arm7, MbCacheList *cache, u32 *cacheInfo, u8 *image) {
  MbFillRomTables();
  MbFileSlot &s = mbc->slots[0];
  s.active = 1;
  s.registry = reg;
  s.memberBitmap = 1;
  u8 *seg = s.fileInfo + MB_DFI_SEG;
  wm_set<u32>(seg, MB_SEGI_LOAD_ADDR, MB_ADDR_H);
  wm_set<u32>(seg + MB_SEG_INFO_SIZE, MB_SEGI_LOAD_ADDR, MB_ADDR_M);
  wm_set<u32>(seg + MB_SEG_INFO_SIZE, MB_SEGI_SIZE, arm9);
  wm_set<u32>(seg + 2 * MB_SEG_INFO_SIZE, MB_SEGI_LOAD_ADDR, MB_ADDR_M + 0x100000);
  wm_set<u32>(seg + 2 * MB_SEG_INFO_SIZE, MB_SEGI_SIZE, arm7);
  if (!MBi_MakeBlockInfoTable(&s.table, s.fileInfo)) return false;
  cache->entries[0] = {cacheInfo[1], arm9, image, 3};
  cache->entries[1] = {cacheInfo[2], arm7, image + arm9, 3};
  s.cacheList = cache;
  s.cacheInfo = cacheInfo;
  mbc->fileCount = 1;
  return true;
}

// Ends the task thread, if it takes tasks, and joins it: a new one can
// only start then.
inline void MbEndTaskThread() {
  static std::atomic<OS_Thread *> ending;
  if (!MBi_IsTaskAvailable()) return;
  ending = nullptr;
  MBi_EndTaskThread([](MbTaskInfo *) { ending = OS_GetCurrentThread(); });
  for (int i = 0; i < 3000 && !ending; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Joined, so no case leaves a thread behind.
  if (ending) OS_JoinThread(ending);
}

// Ends whatever a case left of download play, so the next MB_Init finds it
// ended: the task thread goes; one never started only clears; a started one
// gets the manager's end record, which the radio side would send had there
// been one.
inline void MbEndLeftOver() {
  MbEndTaskThread();
  if (!mbc || !mbc->initialized || !p_mbi_param) return;
  if (!p_mbi_param->started) {
    MB_End();
    return;
  }
  alignas(8) u8 rec[WM_RESULT_SIZE] = {};
  wm_set<u16>(rec, 0, WM_APIID_END);
  p_mbi_param->systemCallback(rec);
}
