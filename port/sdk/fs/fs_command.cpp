// File, directory and path operations as commands to an archive. Direct
// files (the game folder, memory) answer reads, seeks, length and position
// themselves first.
#include <cstring>

#include "base/path_join.h"
#include "fs/fs_file.h"
#include "fs/fs_internal.h"
#include "fs/fs_path.h"
#include "fs/fs_romfat.h"

// Turns calls on files, directories and paths into a command number plus a small argument record,
// and hands both to the archive that owns the record or path. Calls on an open record go through
// Send; calls on a path are normalised first, which yields the archive, and run from a scratch
// record. Outcomes come back as a return value, in the record's result, and through pointers in
// the argument record. The Auto calls and the recursive delete are built from these single
// commands, and the space planning at the end is mostly arithmetic on sizes an archive reports.
constexpr u32 NO_ID = 0xFFFFFFFF;

// Blocks until the command has ended, which is why callers can keep the argument record and its
// buffers on their own stack.
static BOOL Send(FS_File *file, u32 command, void *argument) {
  file->argument = argument;
  return FSi_SendCommand(file, command, TRUE);
}

// Normalises `path` and sends `command` for it from a scratch record; the
// argument record starts with the base and the path.
template <class Arg> static BOOL SendForPath(const char *path, u32 command, Arg a) {
  char normal[FS_PATH_MAX];
  FS_Archive *arc = FS_NormalizePath(path, &a.base, normal);
  if (!arc) return FALSE;
  a.path = normal;
  return FSi_SendScratch(arc, command, &a);
}

// Rename within one archive only.
static BOOL Rename(const char *oldPath, const char *newPath, u32 command) {
  char from[FS_PATH_MAX], to[FS_PATH_MAX];
  FSiArgRename a{};
  FS_Archive *arc = FS_NormalizePath(oldPath, &a.base, from);
  // A new path that does not resolve gives null, which differs from the non-null arc, so this one
  // comparison covers both a bad path and another archive.
  if (!arc || FS_NormalizePath(newPath, &a.newBase, to) != arc) return FALSE;
  a.path = from;
  a.newPath = to;
  return FSi_SendScratch(arc, command, &a);
}

// Opens a file or directory by a Shift-JIS or 16-bit path.
static BOOL OpenByPath(FS_File *file, const char *path, u32 mode, u32 command) {
  char normal[FS_PATH_MAX];
  u32 base = 0;
  FS_Archive *arc = FS_NormalizePath(path, &base, normal);
  if (!arc) return FALSE;
  FS_InitFile(file);
  file->archive = arc;
  FSiArgOpenFile a{base, normal, mode};
  BOOL ok = Send(file, command, &a);
  if (!ok) file->archive = nullptr;
  return ok;
}

static BOOL OpenByPathW(FS_File *file, const u16 *path, u32 mode, u32 command) {
  u16 normal[FS_PATH_MAX_W];
  u32 base = 0;
  FS_Archive *arc = FSi_NormalizePathWtoW(path, &base, normal);
  if (!arc) {
    file->result = FS_RESULT_UNSUPPORTED;
    return FALSE;
  }
  FS_InitFile(file);
  file->archive = arc;
  file->status |= FS_FILE_STATUS_UNICODE;
  // The 16-bit path travels through the same char pointer as a narrow one. FS_FILE_STATUS_UNICODE,
  // set above, is what marks it as wide.
  FSiArgOpenFile a{base, (const char *)normal, mode};
  BOOL ok = Send(file, command, &a);
  if (!ok) file->archive = nullptr;
  return ok;
}

// Gives 0, meaning no optional abilities, when there is no archive, no procedure table or no
// GetArchiveCaps slot.
static u32 Caps(const FS_Archive *arc) {
  u32 caps = 0;
  if (arc && arc->vtbl && arc->vtbl->GetArchiveCaps) arc->vtbl->GetArchiveCaps((FS_Archive *)arc, &caps);
  return caps;
}


// Rounds up to a multiple of unit, which must not be 0: 1000 with unit 512 gives 1511 / 512 = 2,
// so 1024. The sum is made in 64 bits so that adding unit - 1 cannot wrap.
static u32 RoundUp(u32 v, u32 unit) { return (u32)(((u64)v + unit - 1) / unit * unit); }

extern "C" {

// ---- Reading, writing and moving ----

s32 FS_ReadFile(FS_File *file, void *buffer, s32 length) {
  if (FSi_PortIsFile(file)) return FSi_PortReadFile(file, buffer, length);
  FSiArgReadFile a{buffer, (u32)length};
  if (Send(file, FS_COMMAND_READFILE, &a)) return (s32)a.length;
  if (file->result == FS_RESULT_ERROR || file->result == FS_RESULT_INVALID_PARAMETER) return -1;
  return (s32)a.length;
}

s32 FS_WriteFile(FS_File *file, const void *buffer, s32 length) {
  FSiArgWriteFile a{buffer, (u32)length};
  if (Send(file, FS_COMMAND_WRITEFILE, &a)) return (s32)a.length;
  if (file->result == FS_RESULT_INVALID_PARAMETER) return -1;
  return (s32)a.length;
}

// The argument record lives in the record itself while the command runs.
static s32 SendAsync(FS_File *file, void *buffer, s32 length, u32 command) {
  u32 len = (u32)length;
  u32 size, pos;
  // Cuts the request at the end of the file when both length and position can be had without a
  // command: size 100, position 80 and length 50 give 20. The return value is this request size,
  // not a count of bytes moved.
  if (FSi_GetFileLengthIfProc(file, &size) && FSi_GetFilePositionIfProc(file, &pos) && len > size - pos)
    len = size - pos;
  file->asyncArg.buffer = buffer;
  file->asyncArg.length = len;
  file->argument = &file->asyncArg;
  FSi_SendCommand(file, command, FALSE);
  return (s32)len;
}

s32 FS_ReadFileAsync(FS_File *file, void *buffer, s32 length) {
  // A direct file takes the same call as in FS_ReadFile, so no command is queued for it.
  if (FSi_PortIsFile(file)) return FSi_PortReadFile(file, buffer, length);
  return SendAsync(file, buffer, length, FS_COMMAND_READFILE);
}

s32 FS_WriteFileAsync(FS_File *file, const void *buffer, s32 length) {
  return SendAsync(file, (void *)buffer, length, FS_COMMAND_WRITEFILE);
}

BOOL FS_SeekFile(FS_File *file, s32 offset, u32 whence) {
  if (FSi_PortIsFile(file)) return FSi_PortSeekFile(file, offset, whence);
  BOOL ok;
  // The return value says whether the seek was answered here; ok carries the outcome. If it was
  // not answered, the seek goes to the archive as a command.
  if (FSi_SeekFileIfProc(file, offset, whence, &ok)) return ok;
  // The procedure takes the offset by pointer, so it gets a local copy; whatever it writes back is
  // dropped.
  int off = offset;
  FSiArgSeekFile a{&off, whence};
  return Send(file, FS_COMMAND_SEEKFILE, &a);
}

BOOL FS_SeekFileToBegin(FS_File *file) { return FS_SeekFile(file, 0, FS_SEEK_SET); }

// A failed command gives 0, the same as an empty file; file->result tells them apart.
u32 FS_GetFileLength(FS_File *file) {
  u32 v = 0;
  if (FSi_PortIsFile(file)) return file->prop.file.bottom - file->prop.file.top;
  if (FSi_GetFileLengthIfProc(file, &v)) return v;
  FSiArgValue a{&v};
  return Send(file, FS_COMMAND_GETFILELENGTH, &a) ? v : 0;
}

u32 FS_GetFilePosition(FS_File *file) {
  u32 v = 0;
  // A direct file keeps an absolute position, so its start is taken off: top 0x1000 and pos 0x1040
  // give 0x40.
  if (FSi_PortIsFile(file)) return file->prop.file.pos - file->prop.file.top;
  if (FSi_GetFilePositionIfProc(file, &v)) return v;
  FSiArgValue a{&v};
  return Send(file, FS_COMMAND_GETFILEPOSITION, &a) ? v : 0;
}

u32 FS_GetLength(FS_File *file) { return FS_GetFileLength(file); }
u32 FS_GetPosition(FS_File *file) { return FS_GetFilePosition(file); }

FSResult FS_FlushFile(FS_File *file) {
  Send(file, FS_COMMAND_FLUSHFILE, nullptr);
  return file->result;
}

FSResult FS_SetFileLength(FS_File *file, u32 length) {
  FSiArgLength a{length};
  Send(file, FS_COMMAND_SETFILELENGTH, &a);
  return file->result;
}

BOOL FS_SetSeekCache(FS_File *file, void *buffer, u32 size) {
  FSiArgSeekCache a{buffer, size};
  return Send(file, FS_COMMAND_SETSEEKCACHE, &a);
}

// length goes in as the buffer size and comes back through the argument record, and it is handed
// to the caller even on failure. The record's directory bit decides which kind of path is asked
// for.
static BOOL GetPath(FS_File *file, char *buffer, u32 length, u32 *needed) {
  FSiArgGetPath a{(file->status & FS_FILE_STATUS_IS_DIR) != 0, buffer, length};
  BOOL ok = Send(file, FS_COMMAND_GETPATH, &a);
  *needed = a.length;
  return ok;
}

BOOL FS_GetPathName(FS_File *file, char *buffer, u32 length) {
  u32 needed;
  return GetPath(file, buffer, length, &needed);
}

s32 FS_GetPathLength(FS_File *file) {
  u32 needed = 0;
  // Asks with no buffer and size 0, so just the length comes back.
  return GetPath(file, nullptr, 0, &needed) ? (s32)needed : -1;
}

// ---- Opening ----

BOOL FS_OpenFileEx(FS_File *file, const char *path, u32 mode) {
  return OpenByPath(file, path, mode, FS_COMMAND_OPENFILE);
}

BOOL FS_OpenFileExW(FS_File *file, const u16 *path, u32 mode) {
  return OpenByPathW(file, path, mode, FS_COMMAND_OPENFILE);
}

// Unlike the opens by path, this does not call FS_InitFile, so the record must already be
// initialised.
BOOL FS_OpenFileFast(FS_File *file, FS_FileId id) {
  if (!id.arc) return FALSE;
  file->archive = id.arc;
  FSiArgOpenFileFast a{id.file_id, 0};
  return Send(file, FS_COMMAND_OPENFILEFAST, &a);
}

BOOL FS_ConvertPathToFileID(FS_FileId *id, const char *path) {
  char normal[FS_PATH_MAX];
  u32 base = 0, found = 0;
  FS_Archive *arc = FS_NormalizePath(path, &base, normal);
  if (!arc) return FALSE;
  // FALSE asks for a file rather than a directory. The caller's id is written after success, so a
  // failed lookup leaves it as it was.
  FSiArgFindPath a{base, normal, &found, FALSE};
  if (!FSi_SendScratch(arc, FS_COMMAND_FINDPATH, &a)) return FALSE;
  id->arc = arc;
  id->file_id = found;
  return TRUE;
}

BOOL FS_OpenDirectory(FS_File *file, const char *path, u32 mode) {
  return OpenByPath(file, path, mode, FS_COMMAND_OPENDIRECTORY);
}

BOOL FS_OpenDirectoryW(FS_File *file, const u16 *path, u32 mode) {
  return OpenByPathW(file, path, mode, FS_COMMAND_OPENDIRECTORY);
}

BOOL FS_CloseDirectory(FS_File *file) { return Send(file, FS_COMMAND_CLOSEDIRECTORY, nullptr); }

// ---- Directories ----

BOOL FS_ReadDirectory(FS_File *file, FS_DirectoryEntryInfo *info) {
  std::memset(info, 0, 8);
  // Set beforehand so that an entry for which the procedure gives no id reads as having none;
  // FSi_ConvertToDirEntry relies on this value.
  info->id = NO_ID;
  FSiArgReadDir a{info};
  return Send(file, FS_COMMAND_READDIR, &a);
}

BOOL FS_ReadDirectoryW(FS_File *file, FS_DirectoryEntryInfoW *info) {
  // The procedure receives the wide entry through a pointer to the narrow type, and the two
  // layouts differ, so an archive that does not report 16-bit support is refused before anything
  // is sent.
  if (!(Caps(file->archive) & FS_ARCHIVE_CAPS_UNICODE)) {
    file->result = FS_RESULT_UNSUPPORTED;
    return FALSE;
  }
  file->status |= FS_FILE_STATUS_UNICODE;
  std::memset(info, 0, 8);
  info->id = NO_ID;
  FSiArgReadDir a{(FS_DirectoryEntryInfo *)info};
  return Send(file, FS_COMMAND_READDIR, &a);
}

BOOL FS_FindDir(FS_File *file, const char *path) { return FS_OpenDirectory(file, path, FS_FILEMODE_R); }

BOOL FS_SeekDir(FS_File *file, const FS_DirPos *pos) {
  file->archive = pos->arc;
  // Packs the directory id into the low half and the file index into the high half: own_id 0xF001
  // and index 5 give 0x0005F001. FSi_ConvertToDirEntry splits ids the same way, so the two must
  // change together.
  FSiArgSeekDir a{(u32)pos->own_id + (u32)pos->index * 65536u, pos->pos};
  if (!Send(file, FS_COMMAND_SEEKDIR, &a)) return FALSE;
  // Marks the record as a directory once the seek has worked; GetPath reads this bit.
  file->status |= FS_FILE_STATUS_IS_DIR;
  return TRUE;
}

BOOL FS_TellDir(const FS_File *file, FS_DirPos *pos) {
  *pos = file->prop.dir.pos;
  return TRUE;
}

BOOL FS_RewindDir(FS_File *file) {
  // Keeps the archive and directory id and clears the place within the listing, so the seek goes
  // back to the first entry.
  FS_DirPos pos = file->prop.dir.pos;
  pos.index = 0;
  pos.pos = 0;
  return FS_SeekDir(file, &pos);
}

BOOL FS_ReadDir(FS_File *file, FS_DirEntry *entry) {
  FS_DirectoryEntryInfo info;
  if (!FS_ReadDirectory(file, &info)) return FALSE;
  FSi_ConvertToDirEntry(entry, file->archive, &info);
  return TRUE;
}

void FSi_ConvertToDirEntry(FS_DirEntry *entry, FS_Archive *arc, const FS_DirectoryEntryInfo *info) {
  // Names are cut to 127 bytes, which leaves room for the terminator in the 128-byte field;
  // name_len is the cut length.
  u32 n = info->longname_length < FS_DIR_ENTRY_NAME_MAX ? info->longname_length : FS_DIR_ENTRY_NAME_MAX;
  entry->name_len = n;
  std::memcpy(entry->name, info->longname, n);
  entry->name[n] = 0;
  // Tested before the directory attribute, because without an id there is no place to seek to.
  // Such an entry is reported as a non-directory with a null archive.
  if (info->id == NO_ID) {
    entry->is_directory = 0;
    entry->file_id = {nullptr, NO_ID};
  } else if (info->attributes & FS_ATTRIBUTE_IS_DIRECTORY) {
    entry->is_directory = 1;
    entry->dir_id = {arc, (u16)(info->id & 0xFFFF), (u16)(info->id >> 16), 0};
  } else {
    entry->is_directory = 0;
    entry->file_id = {arc, info->id};
  }
}

// ---- Paths ----

BOOL FS_CreateFile(const char *path, u32 permit) {
  return SendForPath(path, FS_COMMAND_CREATEFILE, FSiArgPathPermit{0, nullptr, permit});
}
BOOL FS_DeleteFile(const char *path) { return SendForPath(path, FS_COMMAND_DELETEFILE, FSiArgPath{}); }
BOOL FS_RenameFile(const char *oldPath, const char *newPath) {
  return Rename(oldPath, newPath, FS_COMMAND_RENAMEFILE);
}
BOOL FS_CreateDirectory(const char *path, u32 permit) {
  return SendForPath(path, FS_COMMAND_CREATEDIRECTORY, FSiArgPathPermit{0, nullptr, permit});
}
BOOL FS_DeleteDirectory(const char *path) { return SendForPath(path, FS_COMMAND_DELETEDIRECTORY, FSiArgPath{}); }
BOOL FS_RenameDirectory(const char *oldPath, const char *newPath) {
  return Rename(oldPath, newPath, FS_COMMAND_RENAMEDIRECTORY);
}
BOOL FS_GetPathInfo(const char *path, FS_PathInfo *info) {
  return SendForPath(path, FS_COMMAND_GETPATHINFO, FSiArgPathInfo{0, nullptr, info});
}
BOOL FS_SetPathInfo(const char *path, FS_PathInfo *info) {
  return SendForPath(path, FS_COMMAND_SETPATHINFO, FSiArgPathInfo{0, nullptr, info});
}

BOOL FS_GetArchiveResource(const char *path, FS_ArchiveResource *resource) {
  // Only the archive is wanted here, so neither the base nor the normalised path is asked for.
  FS_Archive *arc = FS_NormalizePath(path, nullptr, nullptr);
  if (!arc) return FALSE;
  FSiArgResource a{resource};
  return FSi_SendScratch(arc, FS_COMMAND_GETARCHIVERESOURCE, &a);
}

BOOL FS_IsArchiveReady(const char *path) {
  FS_ArchiveResource r{};
  return FS_GetArchiveResource(path, &r);
}

// Creates the missing parents of path, but not its last component. On success out names the
// topmost directory made, or is empty if none was needed, so the caller can undo the work. With
// arc:/a existing, arc:/a/b/c creates arc:/a/b and leaves that in out.
BOOL FSi_ComplementDirectory(const char *path, char *out) {
  if (!FSi_GetFullPath(out, path) || !out[0]) return FALSE;
  const int len = FSi_TrimSjisTrailingSlash(out);
  const int last = FSi_DecrementSjisPositionToSlash(out, len);
  // The longest prefix that exists decides where creation starts.
  int pos = last;
  for (; pos >= 0; pos = FSi_DecrementSjisPositionToSlash(out, pos)) {
    FS_PathInfo info;
    char c = out[pos];
    // The string is cut in place at the slash for the query and then restored, because the rest of
    // the path is still needed for creation.
    out[pos] = 0;
    BOOL exists = FS_GetPathInfo(out, &info);
    out[pos] = c;
    if (!exists) continue;
    if (!(info.attributes & FS_ATTRIBUTE_IS_DIRECTORY)) return FALSE;
    break;
  }
  if (pos < 0) return FALSE;
  int first = -1;
  // Works downwards from the existing prefix, since a directory needs its parent first. Stopping
  // at last keeps the final component from being created.
  for (int s = FSi_IncrementSjisPositionToSlash(out, pos + 1); s <= last && out[s];
       s = FSi_IncrementSjisPositionToSlash(out, s + 1)) {
    out[s] = 0;
    BOOL made = FS_CreateDirectory(out, FS_PERMIT_RW);
    out[s] = '/';
    if (!made) {
      out[first >= 0 ? first : 0] = 0;
      return FALSE;
    }
    if (first < 0) first = s;
  }
  out[first >= 0 ? first : 0] = 0;
  return TRUE;
}

// Deletes a tree without recursion: cur is the directory being worked on, and start is the length
// of the root path. For x holding a/f, deleting x fails, so the listing descends to x/a and
// removes f; then x/a is deleted, then x.
BOOL FS_DeleteDirectoryAuto(const char *path) {
  if (!path || !*path) return FALSE;
  char cur[FS_PATH_MAX];
  if (!FSi_GetFullPath(cur, path)) return FALSE;
  const int start = FSi_TrimSjisTrailingSlash(cur);
  int len = start;
  bool descended = false, listed = false;
  for (;;) {
    if (!descended) {
      // A directory that is already gone counts as deleted. The result code must be read straight
      // after the delete, before another command replaces it.
      if (FS_DeleteDirectory(cur) || FS_GetArchiveResultCode(cur) == FS_RESULT_ALREADY_DONE) {
        if (len <= start) return TRUE;
        len = FSi_DecrementSjisPositionToSlash(cur, len);
        cur[len] = 0;
        // The parent may still hold entries, because its listing was broken off to descend, so it
        // may be listed once more.
        listed = false;
        continue;
      }
      // Emptied and still not deletable: it never will be.
      if (listed) return FALSE;
    }
    descended = false;
    FS_File dir;
    FS_InitFile(&dir);
    if (!FS_OpenDirectory(&dir, cur, FS_FILEMODE_R)) return FALSE;
    FS_DirectoryEntryInfo info;
    char child[FS_PATH_MAX];
    while (FS_ReadDirectory(&dir, &info)) {
      if (!QZ_PathJoin(child, FS_PATH_MAX, cur, info.longname)) {
        FS_CloseDirectory(&dir);
        return FALSE;
      }
      if (!(info.attributes & FS_ATTRIBUTE_IS_DIRECTORY)) {
        if (!FS_DeleteFile(child)) {
          FS_CloseDirectory(&dir);
          return FALSE;
        }
      } else if (std::strcmp(info.longname, ".") != 0 && std::strcmp(info.longname, "..") != 0 &&
                 !FS_DeleteDirectory(child)) {
        std::strcpy(cur, child);
        len = (int)std::strlen(cur);
        descended = true;
        break;
      }
    }
    // Closed before descending, so one directory at most is open here however deep the tree is.
    FS_CloseDirectory(&dir);
    listed = !descended;
  }
}

static BOOL Auto(const char *path, BOOL (*op)(const char *, const void *), const void *arg) {
  char made[FS_PATH_MAX];
  if (!FSi_ComplementDirectory(path, made)) return FALSE;
  BOOL ok = op(path, arg);
  // An empty name means no parent was made and nothing needs undoing. Otherwise removing the
  // topmost new directory takes the ones below it too.
  if (!ok && made[0]) FS_DeleteDirectoryAuto(made);
  return ok;
}

BOOL FS_CreateFileAuto(const char *path, u32 permit) {
  return Auto(path, [](const char *p, const void *a) { return FS_CreateFile(p, *(const u32 *)a); }, &permit);
}

BOOL FS_CreateDirectoryAuto(const char *path, u32 permit) {
  return Auto(path, [](const char *p, const void *a) { return FS_CreateDirectory(p, *(const u32 *)a); }, &permit);
}

BOOL FS_RenameFileAuto(const char *oldPath, const char *newPath) {
  // The destination is the path whose parents may be missing, so it goes to Auto and the old path
  // travels as the argument.
  return Auto(newPath, [](const char *p, const void *a) { return FS_RenameFile((const char *)a, p); }, oldPath);
}

BOOL FS_RenameDirectoryAuto(const char *oldPath, const char *newPath) {
  return Auto(newPath, [](const char *p, const void *a) { return FS_RenameDirectory((const char *)a, p); }, oldPath);
}

BOOL FS_DeleteFileAuto(const char *path) { return FS_DeleteFile(path); }

// ---- Space planning ----

u32 FS_GetSeekCacheSize(const char *path) {
  FS_PathInfo info;
  if (!FS_GetPathInfo(path, &info) || (info.attributes & FS_ATTRIBUTE_IS_DIRECTORY)) return 0;
  FS_ArchiveResource res{};
  if (!FS_GetArchiveResource(path, &res)) return 0;
  u32 cluster = res.bytesPerSector * res.sectorsPerCluster;
  if (!cluster) return 0;
  // Four bytes per cluster plus 64: a file of 100000 bytes with 16384-byte clusters takes 7
  // clusters, so 92. A directory, a failed query or a zero cluster size gives 0 above.
  return RoundUp(info.filesize, cluster) / cluster * 4 + 64;
}

BOOL FS_HasEnoughSpaceToCreateFile(FS_ArchiveResource *resource, const char *path, u32 size) {
  u32 cluster = resource->bytesPerSector * resource->sectorsPerCluster;
  if (!cluster) return FALSE;
  u32 needed = FSi_GetSpaceToCreateDirectoryEntries(path, cluster) + RoundUp(size, cluster);
  if (resource->availableClusters < needed / cluster) return FALSE;
  // The space is taken off the caller's resource, so repeated calls can plan several files against
  // one query. On failure it stays unchanged. Both parts of needed are whole clusters, so the
  // division is exact.
  resource->availableClusters -= needed / cluster;
  resource->availableSize -= needed;
  return TRUE;
}

// Counts every component as new without asking the archive. clusterSize must be at least 64. For
// a/b with 512-byte clusters, a takes one cluster for its entries and one as a directory, and b
// fits in the latter, giving 1024.
u32 FSi_GetSpaceToCreateDirectoryEntries(const char *path, u32 clusterSize) {
  if (const char *colon = std::strchr(path, ':')) path = colon + 1;
  if (*path == '/') path++;
  u32 total = 0, room = 0;
  while (*path) {
    const char *q = path;
    while (*q && !FSi_IsSlash((u8)*q)) q++;
    u32 n = (u32)(q - path);
    // One 32-byte entry per 13 characters, rounded up, plus one more: 20 characters give 3
    // entries, 96 bytes.
    u32 entries = ((n + 12) / 13 + 1) * 32;
    if (entries > room) {
      u32 add = RoundUp(entries - room, clusterSize);
      total += add;
      room += add;
    }
    room -= entries;
    // A slash with nothing after it does not make the last component a directory, so no cluster is
    // added for it.
    const bool directory = *q && q[1];
    if (directory) {
      total += clusterSize;
      // Later components go into the new directory's own cluster, of which 64 bytes are already
      // counted as used.
      room = clusterSize - 64;
    }
    path = *q ? q + 1 : q;
  }
  return total;
}

}  // extern "C"
