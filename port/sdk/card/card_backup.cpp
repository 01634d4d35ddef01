#include "card/card_backup.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "os/os_reset.h"
#include "os/os_thread.h"

const char CARDi_SaveFileName[] = "save.bin";
FILE *(*CARDi_PortOpenSave)(const char *path, const char *mode) = std::fopen;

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

// A save.bin shorter than the backup is copied whole into backups/ beside
// it before it is padded: the pad would hide that it was cut. False when the
// copy can't be made (the file is then left as it is).
static bool KeepShort(FILE *f, u64 length, u32 size) {
  char real[PATH_MAX];
  std::string dir = realpath(CARDi_SaveFileName, real) ? std::string(real) : std::string(CARDi_SaveFileName);
  const size_t slash = dir.rfind('/');
  dir = slash == std::string::npos ? std::string("backups") : dir.substr(0, slash) + "/backups";
  mkdir(dir.c_str(), 0755);
  char name[96];
  std::snprintf(name, sizeof name, "/save-%llu-bytes-before-padding.bin", (unsigned long long)length);
  const std::string to = dir + name, tmp = to + ".tmp";
  FILE *out = CARDi_PortOpenSave(tmp.c_str(), "wb");
  bool ok = out != nullptr && std::fseek(f, 0, SEEK_SET) == 0;
  char buf[4096];
  for (size_t n; ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) ok = std::fwrite(buf, 1, n, out) == n;
  ok = ok && !std::ferror(f);
  if (out) ok = std::fclose(out) == 0 && ok;
  ok = ok && std::rename(tmp.c_str(), to.c_str()) == 0;
  if (!ok) {
    std::remove(tmp.c_str());
    std::fprintf(stderr, "qzport: save.bin: %llu bytes, shorter than the card's %u, and no copy of it could be kept in "
                 "%s: it is left as it is\n", (unsigned long long)length, size, dir.c_str());
    return false;
  }
  std::fprintf(stderr, "qzport: save.bin: %llu bytes, shorter than the card's %u: kept as %s, then padded with "
               "erased bytes\n", (unsigned long long)length, size, to.c_str());
  return std::fseek(f, 0, SEEK_END) == 0;
}

static u64 LengthOf(FILE *f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  long end = std::ftell(f);
  return end < 0 ? 0 : (u64)end;
}

// An existing file that failed to open for another reason (permissions) is
// never replaced: only a missing one is created. One that can be read but
// not written is played from: the game's saves then fail with the card's
// error, which it shows.
BOOL CARDi_PortPrepareBackupFile(u32 size) {
  FILE *f = CARDi_PortOpenSave(CARDi_SaveFileName, "rb+");
  if (!f && errno == ENOENT) f = CARDi_PortOpenSave(CARDi_SaveFileName, "wb+x");
  if (!f && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    const int why = errno;
    FILE *r = CARDi_PortOpenSave(CARDi_SaveFileName, "rb");
    if (!r) return FALSE;
    const u64 length = LengthOf(r);
    std::fclose(r);
    if (length < size) return FALSE;
    static bool said;
    if (!said)
      std::fprintf(stderr, "qzport: save.bin can't be written (%s): the game is played from it, and its saves fail\n",
                   std::strerror(why));
    said = true;
    return TRUE;
  }
  if (!f) return FALSE;
  u64 length = LengthOf(f);
  if (length > 0 && length < size && !KeepShort(f, length, size)) {
    std::fclose(f);
    return FALSE;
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
  FILE *f = CARDi_PortOpenSave(CARDi_SaveFileName, "rb");
  if (!f && errno == ENOENT) {
    // Never-written memory is erased; an identified backup gets its file
    // at full size now.
    u32 total = cardi_arg.total_size;
    if (total != 0 && CARDi_PortPrepareBackupFile(total)) f = CARDi_PortOpenSave(CARDi_SaveFileName, "rb");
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
  FILE *f = CARDi_PortOpenSave(CARDi_SaveFileName, "rb+");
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
