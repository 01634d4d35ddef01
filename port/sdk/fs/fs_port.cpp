// ROM files from the game folder: a ROM path is opened read-only relative to
// the working directory, and the record reads and seeks the host stream
// straight away, one seek and one read per call.
#include <sys/stat.h>

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "fs/fs_file.h"
#include "fs/fs_internal.h"
#include "fs/fs_romfat.h"
#include "host/host_services.h"
#include "base/machine_mem.h"

// Machine memory: the reset closes every tracked stream and then brings the
// table and both counters back to zero.
QZ_MACHBSS static FILE *s_portFiles[FS_PORT_FILE_SLOTS];
QZ_MACHBSS static s32 s_portOpen;
QZ_MACHBSS static s32 s_portPeak;

static const char ROM_MISSING_TITLE[] = "ROM Extraction Required";
static const char ROM_MISSING_TEXT[] =
    "ROM filesystem is missing. Select 'OK' and choose a VHX ROM file in the next step.";

static void AskForRom(void) {
  // Without a display the box fails and the dialog follows all the same.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, ROM_MISSING_TITLE, ROM_MISSING_TEXT, nullptr);
  SIM_ShowRomExtractionDialog();
}

void (*FSi_PortRomMissing)(void) = AskForRom;

// Opens a regular file read-only; a directory does not count as found.
static FILE *OpenRegular(const char *path) {
  FILE *f = FSi_PortFopen(path, "rb");
  if (!f) return nullptr;
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    FSi_PortFclose(f);
    return nullptr;
  }
  return f;
}

// Exactly as given, then once in lower case.
static FILE *OpenRomPath(const char *path) {
  if (FILE *f = OpenRegular(path)) return f;
  size_t n = std::strlen(path);
  char *lower = (char *)std::malloc(n + 1);
  if (!lower) return nullptr;
  for (size_t i = 0; i <= n; i++) lower[i] = (char)std::tolower((unsigned char)path[i]);
  FILE *f = OpenRegular(lower);
  std::free(lower);
  return f;
}

// The path below the game folder that `path` names, worked out from its
// text alone: empty and "." components go, ".." takes one back. False when
// the path would climb above the folder. A ROM path never names anything
// outside its folder, so an absolute path or a way out is not a ROM file.
// `out` holds strlen(path) + 1: the result is never longer than the path.
// A plain buffer, not a string: the string members this unit would
// instantiate would pull it (and its call into the front end) into every
// program whose other libraries use them.
static bool InsideFolder(const char *path, char *out) {
  size_t len = 0;
  out[0] = '\0';
  const char *p = path;
  while (*p) {
    while (*p == '/') p++;
    const char *q = p;
    while (*q && *q != '/') q++;
    const size_t n = (size_t)(q - p);
    if (n == 0 || (n == 1 && p[0] == '.')) {
    } else if (n == 2 && p[0] == '.' && p[1] == '.') {
      if (len == 0) return false;
      while (len > 0 && out[len - 1] != '/') len--;
      if (len > 0) len--;
      out[len] = '\0';
    } else {
      if (len > 0) out[len++] = '/';
      std::memcpy(out + len, p, n);
      len += n;
      out[len] = '\0';
    }
    p = q;
  }
  return true;
}

extern "C" {

FILE *FSi_PortFopen(const char *path, const char *mode) {
  FILE *f = std::fopen(path, mode);
  if (!f) return nullptr;
  if (++s_portOpen > s_portPeak) s_portPeak = s_portOpen;
  for (FILE *&slot : s_portFiles) {
    if (!slot) {
      slot = f;
      break;
    }
  }
  return f;
}

int FSi_PortFclose(FILE *stream) {
  // A stream sits in one slot at most: the open puts it in the first free one.
  for (FILE *&slot : s_portFiles)
    if (slot == stream) {
      slot = nullptr;
      break;
    }
  if (s_portOpen > 0) s_portOpen--;
  return std::fclose(stream);
}

int FS_PortOpenFiles(int *peak) {
  if (peak) *peak = s_portPeak;
  return s_portOpen;
}

int FS_PortCloseAll(void) {
  int closed = 0;
  for (FILE *&slot : s_portFiles) {
    if (!slot) continue;
    std::fclose(slot);
    slot = nullptr;
    closed++;
  }
  s_portOpen = 0;
  return closed;
}

BOOL FSi_PortIsMemFile(const FS_File *file) {
  return !file->hostFile && !file->archive && file->handle && (file->status & FS_FILE_STATUS_IS_FILE);
}

BOOL FSi_PortIsFile(const FS_File *file) { return file->hostFile || FSi_PortIsMemFile(file); }

BOOL FS_OpenFile(FS_File *file, const char *path) {
  if (std::strncmp(path, "rom:", 4) == 0 && path[4]) path += 4;
  char *inside = (char *)std::malloc(std::strlen(path) + 1);
  if (!inside || !InsideFolder(path, inside)) {
    std::free(inside);
    file->hostFile = nullptr;
    return FALSE;
  }
  for (;;) {
    file->hostFile = nullptr;
    if (FILE *f = OpenRomPath(inside)) {
      std::free(inside);
      off_t size = -1;
      if (fseeko(f, 0, SEEK_END) == 0) size = ftello(f);
      fseeko(f, 0, SEEK_SET);
      if (size < 0) size = 0;
      if ((u64)size > 0xFFFFFFFFu) size = 0xFFFFFFFF;
      file->status = (file->status | FS_FILE_STATUS_IS_FILE) & ~FS_FILE_STATUS_IS_DIR;
      file->prop.file.top = 0;
      file->prop.file.bottom = (u32)size;
      file->prop.file.pos = 0;
      file->archive = nullptr;
      file->handle = nullptr;
      file->hostFile = f;
      return TRUE;
    }
    // The ROM's files are there, only not this one.
    if (FILE *h = FSi_PortFopen("header.bin", "rb")) {
      FSi_PortFclose(h);
      std::free(inside);
      return FALSE;
    }
    FSi_PortRomMissing();
  }
}

BOOL FS_CloseFile(FS_File *file) {
  file->archive = nullptr;
  file->status &= ~(FS_FILE_STATUS_IS_FILE | FS_FILE_STATUS_IS_DIR);
  file->handle = nullptr;
  FILE *f = file->hostFile;
  if (!f) return TRUE;
  file->hostFile = nullptr;
  return FSi_PortFclose(f) == 0;
}

s32 FSi_PortReadFile(FS_File *file, void *buffer, s32 length) {
  const u32 pos = file->prop.file.pos;
  const u32 rest = file->prop.file.bottom - pos;
  u32 n = length < 0 ? 0 : (u32)length;
  if (n > rest) n = rest;
  u32 count;
  if (FILE *f = file->hostFile) {
    if (fseeko(f, (off_t)pos, SEEK_SET) != 0) return -1;
    count = (u32)std::fread(buffer, 1, n, f);
  } else {
    std::memcpy(buffer, (const u8 *)file->handle + pos, n);
    count = n;
  }
  file->prop.file.pos = pos + count;
  return (s32)count;
}

BOOL FSi_PortSeekFile(FS_File *file, s32 offset, u32 whence) {
  u32 base;
  switch (whence) {
  case FS_SEEK_SET: base = file->prop.file.top; break;
  case FS_SEEK_CUR: base = file->prop.file.pos; break;
  case FS_SEEK_END: base = file->prop.file.bottom; break;
  default: return FALSE;
  }
  s64 target = (s64)base + offset;
  if (target < (s64)file->prop.file.top) target = file->prop.file.top;
  if (target > (s64)file->prop.file.bottom) target = file->prop.file.bottom;
  file->prop.file.pos = (u32)target;
  return TRUE;
}

BOOL FSi_PortCreateFileFromMemory(FS_File *file, void *memory, u32 size) {
  file->archive = nullptr;
  file->hostFile = nullptr;
  file->handle = memory;
  file->status = (file->status | FS_FILE_STATUS_IS_FILE) & ~FS_FILE_STATUS_IS_DIR;
  file->prop.file.top = 0;
  file->prop.file.bottom = size;
  file->prop.file.pos = 0;
  return memory != nullptr;
}

BOOL FS_CreateFileFromMemory(FS_File *file, void *memory, u32 size) {
  return FSi_PortCreateFileFromMemory(file, memory, size);
}

BOOL FS_OpenFileDirect(FS_File *file, FS_Archive *arc, u32 top, u32 bottom, u32 fileId) {
  file->archive = arc;
  u32 id = fileId;
  FSiArgOpenFileDirect a{top, bottom, &id};
  file->argument = &a;
  BOOL ok = FSi_SendCommand(file, FS_COMMAND_OPENFILEDIRECT, TRUE);
  file->hostFile = nullptr;
  // The archive "rom" reads the image's first bytes from header.bin.
  if (arc && std::strcmp(FS_GetArchiveName(arc), "rom") == 0) {
    FILE *h = FSi_PortFopen("header.bin", "rb");
    if (!h) return FALSE;
    if (!ok) {
      FSi_PortFclose(h);  // a failed open leaves nothing open
      return FALSE;
    }
    file->hostFile = h;
  }
  return ok;
}

BOOL FS_CreateFileFromRom(FS_File *file, u32 offset, u32 size) {
  return FS_OpenFileDirect(file, &fsi_arc_rom, offset, offset + size, 0xFFFF);
}

u32 FS_GetFileImageTop(const FS_File *file) { return file->prop.file.top; }
u32 FS_GetFileImageBottom(const FS_File *file) { return file->prop.file.bottom; }

}  // extern "C"
