#include "card/card_backup.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "os/os_reset.h"
#include "os/os_thread.h"

const char CARDi_SaveFileName[] = "save.bin";

// The padding block of identification.
static const u8 erased[256] = {
#define E16 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
    E16, E16, E16, E16, E16, E16, E16, E16, E16, E16, E16, E16, E16, E16, E16, E16,
#undef E16
};

struct BackupGeometry {
  u8 kind;
  u8 exponent;
  u32 page;
  u32 sector;
  u32 subsector;
  u32 addrWidth;
};

static const BackupGeometry kGeometry[] = {
    {CARD_BACKUP_TYPE_DEVICE_EEPROM, 9, 16, 16, 0, 1},
    {CARD_BACKUP_TYPE_DEVICE_EEPROM, 13, 32, 32, 0, 2},
    {CARD_BACKUP_TYPE_DEVICE_EEPROM, 16, 128, 128, 0, 2},
    {CARD_BACKUP_TYPE_DEVICE_EEPROM, 17, 256, 256, 0, 3},
    {CARD_BACKUP_TYPE_DEVICE_FLASH, 18, 256, 65536, 0, 3},
    {CARD_BACKUP_TYPE_DEVICE_FLASH, 19, 256, 65536, 0, 3},
    {CARD_BACKUP_TYPE_DEVICE_FLASH, 20, 256, 65536, 0, 3},
    {CARD_BACKUP_TYPE_DEVICE_FLASH, 21, 256, 65536, 0, 3},
    {CARD_BACKUP_TYPE_DEVICE_FLASH, 22, 256, 65536, 4096, 3},
    {CARD_BACKUP_TYPE_DEVICE_FLASH, 23, 256, 65536, 0, 3},
    {CARD_BACKUP_TYPE_DEVICE_FRAM, 13, 8192, 8192, 0, 2},
    {CARD_BACKUP_TYPE_DEVICE_FRAM, 15, 32768, 32768, 0, 2},
};

static void SetResult(u32 code) { __atomic_store_n(&cardi_arg.result, code, __ATOMIC_RELEASE); }

extern "C" {

void CARDi_IdentifyBackupCore2(u32 type) {
  CARDiCommandArg *a = &cardi_arg;
  a->type = type;
  std::memset(&a->total_size, 0, sizeof *a - offsetof(CARDiCommandArg, total_size));
  u32 kind = type & 0xFF;
  u32 exponent = (type >> 8) & 0xFF;
  a->total_size = 1u << (exponent & 31);
  for (const BackupGeometry &g : kGeometry) {
    if (g.kind != kind || g.exponent != exponent) continue;
    a->page_size = g.page;
    a->sect_size = g.sector;
    a->subsect_size = g.subsector;
    a->addr_width = g.addrWidth;
    return;
  }
  a->type = 0;
  a->total_size = 0;
  SetResult(CARD_RESULT_INVALID_PARAM);
}

// An existing file that failed to open for another reason (permissions) is
// never replaced: only a missing one is created.
BOOL CARDi_PortPrepareBackupFile(u32 size) {
  FILE *f = std::fopen(CARDi_SaveFileName, "rb+");
  if (!f && errno == ENOENT) f = std::fopen(CARDi_SaveFileName, "wb+x");
  if (!f) return FALSE;
  u64 length = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long end = std::ftell(f);
    length = end < 0 ? 0 : (u64)end;
  }
  while (length < size) {
    size_t n = size - length < sizeof erased ? (size_t)(size - length) : sizeof erased;
    size_t put = std::fwrite(erased, 1, n, f);
    length += put;
    if (put != n) break;
  }
  bool closed = std::fclose(f) == 0;
  return closed && length >= size;
}

BOOL CARD_IdentifyBackup(u32 type) {
  if (type == 0) OS_Terminate();
  SetResult(CARD_RESULT_SUCCESS);
  CARDi_IdentifyBackupCore2(type);
  if (cardi_arg.result == CARD_RESULT_SUCCESS && !CARDi_PortPrepareBackupFile(cardi_arg.total_size))
    SetResult(CARD_RESULT_NO_RESPONSE);
  return cardi_arg.result == CARD_RESULT_SUCCESS;
}

u32 CARD_GetCurrentBackupType(void) { return cardi_arg.type; }
u32 CARD_GetBackupTotalSize(void) { return cardi_arg.total_size; }
u32 CARD_GetBackupSectorSize(void) { return cardi_arg.sect_size; }
u32 CARD_GetBackupPageSize(void) { return cardi_arg.page_size; }
u32 CARD_GetResultCode(void) { return __atomic_load_n(&cardi_arg.result, __ATOMIC_ACQUIRE); }

BOOL CARD_WaitBackupAsync(void) { return CARDi_WaitForTask(&cardi_common, FALSE, nullptr, nullptr); }

BOOL CARD_TryWaitBackupAsync(void) {
  return (__atomic_load_n(&cardi_common.flag, __ATOMIC_ACQUIRE) & CARD_STAT_BUSY) == 0;
}

void CARD_CancelBackupAsync(void) {
  OSIntrMode e = OS_DisableInterrupts();
  __atomic_fetch_or(&cardi_common.flag, (u32)CARD_STAT_CANCEL_REQ, __ATOMIC_ACQ_REL);
  OS_RestoreInterrupts(e);
}

BOOL CARDi_PortReadBackup(u32 offset, void *buffer, u32 length) {
  FILE *f = std::fopen(CARDi_SaveFileName, "rb");
  if (!f && errno == ENOENT) {
    // Never-written memory is erased; an identified backup gets its file
    // at full size now.
    u32 total = cardi_arg.total_size;
    if (total != 0 && CARDi_PortPrepareBackupFile(total)) f = std::fopen(CARDi_SaveFileName, "rb");
    if (!f) {
      std::memset(buffer, CARD_BACKUP_ERASED, length);
      return TRUE;
    }
  }
  bool ok = f != nullptr;
  int err = errno;
  if (ok) {
    // Past the end is not an error: those bytes stay as they were.
    if (std::fseek(f, (long)offset, SEEK_SET) == 0) (void)std::fread(buffer, 1, length, f);
    ok = !std::ferror(f);
    err = errno;
    std::fclose(f);
  }
  if (!ok) {
    // The save exists but cannot be read: the engine must not take that for
    // an empty backup and overwrite it later.
    std::fprintf(stderr, "qzport: save.bin: cannot read: %s\n", std::strerror(err));
    std::memset(buffer, 0, length);
    SetResult(CARD_RESULT_NO_RESPONSE);
    return FALSE;
  }
  return TRUE;
}

// A failed write sets result 6, so the engine's write-error path runs
// instead of taking the save for done.
static std::atomic<int> sWritesInProgress;

int CARDi_PortWritesInProgress(void) { return sWritesInProgress.load(); }

BOOL CARDi_PortWriteBackup(u32 offset, const void *data, u32 length) {
  // Counted while it runs: a quit waits for it, so the file is never torn.
  struct Busy {
    Busy() { sWritesInProgress++; }
    ~Busy() { sWritesInProgress--; }
  } busy;
  FILE *f = std::fopen(CARDi_SaveFileName, "rb+");
  if (!f) {
    std::fprintf(stderr, "qzport: save.bin: cannot open for writing\n");
    SetResult(CARD_RESULT_NO_RESPONSE);
    return FALSE;
  }
  bool ok = std::fseek(f, (long)offset, SEEK_SET) == 0;
  ok = ok && std::fwrite(data, 1, length, f) == length;
  ok = ok && std::fflush(f) == 0;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    std::fprintf(stderr, "qzport: save.bin: write of %u bytes at %u\n", length, offset);
    SetResult(CARD_RESULT_NO_RESPONSE);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
