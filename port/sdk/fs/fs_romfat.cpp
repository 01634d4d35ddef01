/*
 * Finds, lists, opens, reads and writes files in an archive described by two tables: directory
 * lists with names (`fnt`) and the start and end offset of each file (`fat`). Calls enter through
 * FSiArchiveProcInterface, whose functions mostly put their arguments in the record's `prop.arg`
 * and pass a command to FSi_TranslateCommand. That asks the archive's own procedure first and
 * falls back on `default_table`; results return in the same record. FS_LoadArchive has to fill the
 * context before commands run. FS_LoadArchiveTables may later move both tables to memory, which
 * changes `fat` and `fnt` from image offsets to host addresses.
 */
#include "fs/fs_romfat.h"

#include <cstring>
#include <string>
#include <vector>

#include "card/card.h"
#include "fs/fs_file.h"
#include "fs/fs_internal.h"
#include "fs/fs_path.h"

// Directory table entries: u32 list offset, u16 first file id, u16 parent
// (for the root: the number of directories). Ids are the low 12 bits.
constexpr u32 DIR_ID_MASK = 0xFFF;
// Bytes per allocation entry: u32 top, then u32 bottom, which is exclusive, so a file's length is
// bottom - top.
constexpr u32 FAT_ENTRY = 8;
// A list entry keeps its name length in 7 bits, so a path component of 128 bytes or more can match
// nothing.
constexpr int NAME_MAX = 128;

// Put together byte by byte, so the source needs no alignment and the host's byte order does not
// matter: 34 12 gives 0x1234.
static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
static BOOL Blocking(const FS_File *f) {
  return (__atomic_load_n(&f->status, __ATOMIC_ACQUIRE) & FS_FILE_STATUS_BLOCKING) != 0;
}
// Work on a record of its own leaves the position and arguments of the caller's record untouched.
static void InitScratch(FS_File *tmp, FS_Archive *arc) {
  FS_InitFile(tmp);
  tmp->archive = arc;
}

// A position in one of the tables: an image offset, or a host address once
// the tables are loaded. The table is [top, top + size): an image can point
// anywhere, so nothing outside it is read.
struct TableReader {
  FS_Archive *arc;
  uintptr_t pos;
  uintptr_t top;
  u32 size;
};

// `offset` counts from the start of the table. It is not checked here; InTable refuses a bad one
// at the read.
static TableReader FntAt(FS_Archive *arc, u64 offset) {
  return {arc, arc->romfat.fnt + (uintptr_t)offset, arc->romfat.fnt, arc->romfat.fnt_size};
}

static bool InTable(const TableReader &r, u32 len) {
  const uintptr_t at = r.pos - r.top;
  // Compared by subtraction so that a huge length cannot wrap the sum. In a table of 0x100 bytes
  // at 0xFC, 4 bytes pass and 5 fail; `at <= r.size` must come first or the difference would wrap.
  return r.pos >= r.top && at <= r.size && len <= r.size - at;
}

static FSResult ReadTable(TableReader &r, void *dst, u32 len) {
  FS_RomFatContext &c = r.arc->romfat;
  FSResult res = FS_RESULT_SUCCESS;
  if (!InTable(r, len)) {
    res = FS_RESULT_ERROR;
  } else if (c.load_mem) {
    // With loaded tables `pos` is a host address; otherwise it is an image offset for the read
    // callback.
    std::memcpy(dst, (const void *)r.pos, len);
  } else {
    res = c.read_func(r.arc, dst, (u32)r.pos, len);
    // `dst` is not filled yet after an asynchronous start. The wait needs a queued record, so
    // without one the read counts as failed.
    if (res == FS_RESULT_PROC_ASYNC)
      res = r.arc->queue ? FSi_WaitForArchiveCompletion(r.arc->queue, res) : FS_RESULT_ERROR;
  }
  r.pos += len;
  return res;
}

// Top and bottom of a file id's allocation entry; false past the table.
static bool ReadFatEntry(FS_Archive *arc, u32 id, u32 *top, u32 *bottom) {
  // The 64-bit product matters: id 0x20000000 times 8 would wrap to 0 and pass as the first entry.
  if ((u64)id * FAT_ENTRY >= arc->romfat.fat_size) return false;
  u8 e[8];
  TableReader r{arc, arc->romfat.fat + (uintptr_t)id * FAT_ENTRY, arc->romfat.fat, arc->romfat.fat_size};
  if (ReadTable(r, e, sizeof e) != FS_RESULT_SUCCESS) return false;
  *top = Get32(e);
  *bottom = Get32(e + 4);
  return true;
}

// Only 'A'-'Z' are folded.
static int StrNICmp(const char *a, const char *b, int n) {
  // Compares exactly n bytes and looks for no terminator, since a path component ends at a slash.
  // Callers match the lengths first.
  for (int i = 0; i < n; i++) {
    int x = (u8)a[i], y = (u8)b[i];
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return x - y;
  }
  return 0;
}

static FSResult SeekDirDirect(FS_File *f, u32 id) {
  // Index and position 0 make SeekDirDefault start at the directory's first entry.
  f->prop.arg.seekdir.pos = {f->archive, (u16)id, 0, 0};
  return FSi_TranslateCommand(f, FS_COMMAND_SEEKDIR, TRUE);
}

static FSResult ReadEntry(FS_File *f, FS_DirEntry *e) {
  f->prop.arg.readdir.entry = e;
  f->prop.arg.readdir.skip_string = FALSE;
  // Waits for the result, so `e` may be a local of the caller.
  return FSi_TranslateCommand(f, FS_COMMAND_READDIR, TRUE);
}

// Whence 0 counts from the top, 2 from the bottom, other values from the current position. A
// target outside the file is refused and the position kept, not clamped: with top 0x1000 and
// bottom 0x1400, -16 from the bottom gives 0x13F0 and +1 fails. The bottom itself is allowed.
static FSResult SeekProps(FS_File *f, int offset, u32 whence) {
  u32 base = whence == 0 ? f->prop.file.top : whence == 2 ? f->prop.file.bottom : f->prop.file.pos;
  s64 target = (s64)base + offset;
  if (target < (s64)f->prop.file.top || target > (s64)f->prop.file.bottom) return FS_RESULT_INVALID_PARAMETER;
  f->prop.file.pos = (u32)target;
  return FS_RESULT_SUCCESS;
}

// ---- Default procedures ----

static FSResult ReadFileDefault(FS_File *f) {
  FS_Archive *arc = f->archive;
  u32 pos = f->prop.file.pos, len = f->prop.arg.readfile.len;
  // Moved before the callback runs, so an asynchronous read counts as done once it is issued. A
  // failing callback does not move it back. Positions are image offsets, not offsets in the file.
  f->prop.file.pos = pos + len;
  return arc->romfat.read_func(arc, f->prop.arg.readfile.dst, pos, len);
}

static FSResult WriteFileDefault(FS_File *f) {
  FS_Archive *arc = f->archive;
  u32 pos = f->prop.file.pos, len = f->prop.arg.writefile.len;
  // Advanced ahead of the callback, as for reads.
  f->prop.file.pos = pos + len;
  return arc->romfat.write_func(arc, f->prop.arg.writefile.src, pos, len);
}

// Reads the directory's 8-byte table entry and sets the record's list position from it. If the
// entry cannot be read, the record keeps its old directory.
static FSResult SeekDirDefault(FS_File *f) {
  FS_Archive *arc = f->archive;
  FS_DirPos pos = f->prop.arg.seekdir.pos;
  u8 e[8];
  TableReader r = FntAt(arc, (u64)pos.own_id * 8);
  FSResult res = ReadTable(r, e, sizeof e);
  if (res != FS_RESULT_SUCCESS) return res;
  // Both zero means "from the start"; otherwise the caller resumes a saved place in the list, and
  // only the parent is taken from the entry.
  if (pos.index == 0 && pos.pos == 0) {
    pos.index = Get16(e + 4);
    pos.pos = Get32(e);
  }
  f->prop.dir.pos = pos;
  // For the root this is the directory count, not a parent, so users of `parent` must test for
  // directory 0 first.
  f->prop.dir.parent = Get16(e + 6) & DIR_ID_MASK;
  return FS_RESULT_SUCCESS;
}

// Decodes one list entry: a byte with the name length in the low 7 bits and the directory flag in
// the top bit, the name, and for a directory a u16 id. The bytes 83 'a' 'b' 'c' 05 F0 are
// directory "abc" with id 5. Success moves the record to the next entry.
static FSResult ReadDirDefault(FS_File *f) {
  FS_Archive *arc = f->archive;
  FS_DirEntry *e = f->prop.arg.readdir.entry;
  TableReader r = FntAt(arc, f->prop.dir.pos.pos);
  // An entry that would leave the table ends the list.
  auto read = [&](void *dst, u32 n) { return InTable(r, n) ? ReadTable(r, dst, n) : FS_RESULT_FAILURE; };
  u8 kind;
  FSResult res = read(&kind, 1);
  if (res != FS_RESULT_SUCCESS) return res;
  u32 len = kind & 0x7F;
  // A zero byte closes the list. The position stays on it, so reading again gives the same answer.
  if (len == 0) return FS_RESULT_FAILURE;
  e->is_directory = (kind & 0x80) != 0;
  e->name_len = len;
  if (f->prop.arg.readdir.skip_string) {
    // A skipped name is not read, so its range has to be checked here.
    if (!InTable(r, len)) return FS_RESULT_FAILURE;
    r.pos += len;
  } else {
    if ((res = read(e->name, len)) != FS_RESULT_SUCCESS) return res;
    e->name[len] = 0;
  }
  if (e->is_directory) {
    u8 id[2];
    if ((res = read(id, sizeof id)) != FS_RESULT_SUCCESS) return res;
    e->dir_id = {arc, (u16)(Get16(id) & DIR_ID_MASK), 0, 0};
  } else {
    // File entries store no id: they are numbered upwards from the directory's first file id. With
    // first id 10, the third file in the list is 12, and directories in between do not count.
    e->file_id = {arc, f->prop.dir.pos.index};
    f->prop.dir.pos.index++;
  }
  // Saved only after the whole entry was decoded, so a failure leaves the record at this entry. It
  // is relative to the table's start and so stays valid when the tables move to memory.
  f->prop.dir.pos.pos = (u32)(r.pos - arc->romfat.fnt);
  return FS_RESULT_SUCCESS;
}

// Walks the path one component at a time from directory `base`. For the file "a/b.bin", "a" has to
// match a directory because a slash follows, and "b.bin" a file. An empty path in a directory
// search gives `base` itself.
static FSResult FindPathDefault(FS_File *f) {
  // Copied out first, because the seeks and reads below write to `prop.arg` of the same record.
  const u32 base = f->prop.arg.findpath.base;
  const char *p = f->prop.arg.findpath.path;
  const BOOL findDirectory = f->prop.arg.findpath.find_directory;
  u32 dir = base;
  // Loads the parent of the start directory, which a leading ".." needs.
  SeekDirDirect(f, dir);
  while (*p) {
    const char *q = p;
    while (*q && !FSi_IsSlash((u8)*q)) q += STD_IsSjisCharacter(q) ? 2 : 1;
    const int n = (int)(q - p);
    const bool more = *q != 0;
    // A leading or doubled slash, as in "a//b", makes an empty component and is refused.
    if (n == 0) return FS_RESULT_INVALID_PARAMETER;
    if (n == 1 && p[0] == '.') {
    } else if (n == 2 && p[0] == '.' && p[1] == '.') {
      // Above the root ".." has no effect; the root's parent field must not be followed.
      if (dir != 0) {
        dir = f->prop.dir.parent;
        if (SeekDirDirect(f, dir) != FS_RESULT_SUCCESS) return FS_RESULT_NO_ENTRY;
      }
    } else if (p[0] == '*') {
      break;
    } else if (n >= NAME_MAX) {
      return FS_RESULT_NO_ENTRY;
    } else {
      const bool wantDir = more || findDirectory;
      FS_DirEntry e;
      // Back to the first entry, since the search has to see the whole list.
      if (SeekDirDirect(f, dir) != FS_RESULT_SUCCESS) return FS_RESULT_NO_ENTRY;
      // The kind is part of the match, so a file and a directory of the same name are told apart.
      // Reading past the last entry fails and ends the search.
      do {
        if (ReadEntry(f, &e) != FS_RESULT_SUCCESS) return FS_RESULT_NO_ENTRY;
      } while ((e.is_directory != 0) != wantDir || e.name_len != (u32)n || StrNICmp(e.name, p, n) != 0);
      // Only a file search at its last component can match a file, so the walk is finished.
      if (!e.is_directory) {
        f->prop.arg.findpath.result = e.file_id.file_id;
        return FS_RESULT_SUCCESS;
      }
      dir = e.dir_id.own_id;
      if (SeekDirDirect(f, dir) != FS_RESULT_SUCCESS) return FS_RESULT_NO_ENTRY;
    }
    p = more ? q + 1 : q;
  }
  // A file search that runs out of path stands on a directory, as "a/" or "." does.
  if (!findDirectory) return FS_RESULT_NO_ENTRY;
  f->prop.arg.findpath.result = dir;
  return FS_RESULT_SUCCESS;
}

// The name of directory `dir` in its parent's list.
static bool DirectoryName(FS_File *tmp, u32 dir, u32 *parent, std::string *name) {
  // Seeks the directory itself for its parent id, then lists the parent until the entry with this
  // id appears, because a directory's own table entry holds no name.
  if (SeekDirDirect(tmp, dir) != FS_RESULT_SUCCESS) return false;
  *parent = tmp->prop.dir.parent;
  if (SeekDirDirect(tmp, *parent) != FS_RESULT_SUCCESS) return false;
  FS_DirEntry e;
  while (ReadEntry(tmp, &e) == FS_RESULT_SUCCESS) {
    if (e.is_directory && e.dir_id.own_id == dir) {
      name->assign(e.name, e.name_len);
      return true;
    }
  }
  return false;
}

// Builds "name:/dir/file", or "name:/dir/" for a directory. A directory knows its id, but a file
// record holds only the file id, so the lists of all directories are searched for it before the
// path is followed up to the root.
static FSResult GetPathDefault(FS_File *f) {
  FS_Archive *arc = f->archive;
  char *buf = f->prop.arg.getpath.buf;
  const u32 bufLen = f->prop.arg.getpath.buf_len;
  FS_File tmp;
  InitScratch(&tmp, arc);
  u32 dir = 0;
  std::string fileName;
  if (f->prop.arg.getpath.is_directory) {
    dir = f->prop.dir.pos.own_id;
  } else {
    u8 root[8];
    TableReader r = FntAt(arc, 0);
    // The root's parent field gives the number of directories. If it cannot be read, the count of
    // 0 ends the search with no entry.
    u32 count = ReadTable(r, root, sizeof root) == FS_RESULT_SUCCESS ? Get16(root + 6) : 0;
    const u32 id = f->prop.file.own_id;
    bool found = false;
    for (u32 d = 0; d < count && !found; d++) {
      if (SeekDirDirect(&tmp, d) != FS_RESULT_SUCCESS) continue;
      FS_DirEntry e;
      while (!found && ReadEntry(&tmp, &e) == FS_RESULT_SUCCESS) {
        if (!e.is_directory && e.file_id.file_id == id) {
          found = true;
          dir = d;
          fileName.assign(e.name, e.name_len);
        }
      }
    }
    if (!found) return FS_RESULT_NO_ENTRY;
  }
  // Up the parent chain; a table has at most 4096 directories.
  std::vector<std::string> dirs;
  for (u32 d = dir; d != 0;) {
    std::string name;
    // The size limit ends a parent chain that loops in a damaged table. `d` is passed by value as
    // the directory and by address as the parent, so overwriting it does not disturb the search
    // for the name.
    if (dirs.size() > DIR_ID_MASK || !DirectoryName(&tmp, d, &d, &name)) return FS_RESULT_NO_ENTRY;
    dirs.push_back(std::move(name));
  }
  const char *arcName = FS_GetArchiveName(arc);
  // Two for ":/" and one for the terminator; each directory adds its name and a slash.
  // "rom:/a/b.bin" needs 3 + 2 + 5 + 1 + 2 = 13.
  u32 needed = (u32)std::strlen(arcName) + 2 + (u32)fileName.size() + 1;
  for (const std::string &d : dirs) needed += (u32)d.size() + 1;
  // Stored before the buffer is looked at, so a call with a null or too small buffer still learns
  // the size it needs.
  f->prop.arg.getpath.total_len = needed;
  if (!buf) return FS_RESULT_SUCCESS;
  if (bufLen < needed) return FS_RESULT_NO_MORE_RESOURCE;
  std::string text = std::string(arcName) + ":/";
  // The names were collected from the innermost directory outwards, hence the reverse order.
  for (auto d = dirs.rbegin(); d != dirs.rend(); ++d) text += *d + "/";
  text += fileName;
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return FS_RESULT_SUCCESS;
}

static FSResult OpenFileDirectDefault(FS_File *f) {
  f->prop.file.own_id = f->prop.arg.opendirect.index;
  f->prop.file.top = f->prop.arg.opendirect.top;
  f->prop.file.bottom = f->prop.arg.opendirect.bottom;
  f->prop.file.pos = f->prop.file.top;
  return FS_RESULT_SUCCESS;
}

static FSResult OpenFileFastDefault(FS_File *f) {
  const u32 id = f->prop.arg.openfilefast.id;
  u32 top, bottom;
  // Tested here as well as in ReadFatEntry to tell an id past the table (no entry) from a table
  // read that failed (error).
  if ((u64)id * FAT_ENTRY >= f->archive->romfat.fat_size) return FS_RESULT_NO_ENTRY;
  if (!ReadFatEntry(f->archive, id, &top, &bottom)) return FS_RESULT_ERROR;
  f->prop.arg.opendirect = {top, bottom, id};
  return OpenFileDirectDefault(f);
}

// Commands 8 to 12 succeed without doing anything unless the archive's own procedure handles them.
static FSResult FSi_IgnoredCommand(FS_File *) { return FS_RESULT_SUCCESS; }

// Indexed by command number, so the order must follow the FS_COMMAND values, such as 1 for writing
// and 7 for a direct open.
static FSResult (*const default_table[])(FS_File *) = {
    ReadFileDefault,     WriteFileDefault,      SeekDirDefault,     ReadDirDefault,     FindPathDefault,
    GetPathDefault,      OpenFileFastDefault,   OpenFileDirectDefault, FSi_IgnoredCommand, FSi_IgnoredCommand,
    FSi_IgnoredCommand,  FSi_IgnoredCommand,    FSi_IgnoredCommand,
};

// ---- The procedure table ----

static FSResult FSi_ROMFAT_ReadFile(FS_Archive *, FS_File *f, void *buffer, u32 *length) {
  // Cut to what is left, and the caller sees the new length: with position 0x13F0 and bottom
  // 0x1400, a request for 64 bytes becomes 16.
  u32 rest = f->prop.file.bottom - f->prop.file.pos;
  if (*length > rest) *length = rest;
  f->prop.arg.readfile.dst = buffer;
  f->prop.arg.readfile.len = *length;
  return FSi_TranslateCommand(f, FS_COMMAND_READFILE, Blocking(f));
}

static FSResult FSi_ROMFAT_WriteFile(FS_Archive *, FS_File *f, const void *buffer, u32 *length) {
  // The same cut keeps a write inside the file, which therefore cannot grow.
  u32 rest = f->prop.file.bottom - f->prop.file.pos;
  if (*length > rest) *length = rest;
  f->prop.arg.writefile.src = buffer;
  f->prop.arg.writefile.len = *length;
  return FSi_TranslateCommand(f, FS_COMMAND_WRITEFILE, Blocking(f));
}

static FSResult FSi_ROMFAT_SeekDirectory(FS_Archive *arc, FS_File *f, u32 id, u32 position) {
  // `id` packs two values: the directory in the low half and the next file id in the high half.
  // 0x000A0002 with a list position resumes directory 2 at file id 10.
  f->prop.arg.seekdir.pos = {arc, (u16)(id & 0xFFFF), (u16)(id >> 16), position};
  FSResult r = FSi_TranslateCommand(f, FS_COMMAND_SEEKDIR, Blocking(f));
  if (r == FS_RESULT_SUCCESS) FS_SetDirectoryHandle(f, arc, &f->prop);
  return r;
}

static FSResult FSi_ROMFAT_ReadDirectory(FS_Archive *arc, FS_File *f, FS_DirectoryEntryInfo *info) {
  FS_DirEntry e;
  f->prop.arg.readdir.entry = &e;
  f->prop.arg.readdir.skip_string = FALSE;
  FSResult r = FSi_TranslateCommand(f, FS_COMMAND_READDIR, Blocking(f));
  if (r != FS_RESULT_SUCCESS) return r;
  info->shortname_length = 0;
  info->longname_length = e.name_len;
  std::memcpy(info->longname, e.name, e.name_len);
  info->longname[e.name_len] = 0;
  info->filesize = 0;
  if (e.is_directory) {
    info->attributes = FS_ATTRIBUTE_IS_DIRECTORY;
    info->id = e.dir_id.own_id;
  } else {
    info->attributes = 0;
    info->id = e.file_id.file_id;
    // The list holds no sizes, so the length comes from the allocation entry. If that cannot be
    // read the size stays 0 and the entry is still returned.
    u32 top, bottom;
    if (ReadFatEntry(arc, info->id, &top, &bottom)) {
      info->filesize = bottom - top;
      if (FSi_IsUnreadableRomOffset(arc, top)) info->attributes |= FS_ATTRIBUTE_IS_OFFLINE;
    }
  }
  info->mtime = {};
  return FS_RESULT_SUCCESS;
}

static FSResult FSi_ROMFAT_FindPath(FS_Archive *arc, u32 base, const char *path, u32 *id, BOOL isDirectory) {
  FS_File tmp;
  InitScratch(&tmp, arc);
  tmp.prop.arg.findpath.base = base;
  tmp.prop.arg.findpath.path = path;
  tmp.prop.arg.findpath.find_directory = isDirectory;
  tmp.prop.arg.findpath.result = 0;
  FSResult r = FSi_TranslateCommand(&tmp, FS_COMMAND_FINDPATH, TRUE);
  // On failure `*id` keeps the caller's value.
  if (r == FS_RESULT_SUCCESS) *id = tmp.prop.arg.findpath.result;
  return r;
}

static FSResult FSi_ROMFAT_GetPath(FS_Archive *, FS_File *f, BOOL isDirectory, char *buffer, u32 *length) {
  f->prop.arg.getpath.buf = buffer;
  // `*length` goes in as the buffer size and comes back as the size needed, terminator included,
  // or 0 when no path was worked out.
  f->prop.arg.getpath.buf_len = *length;
  f->prop.arg.getpath.total_len = 0;
  f->prop.arg.getpath.is_directory = isDirectory;
  FSResult r = FSi_TranslateCommand(f, FS_COMMAND_GETPATH, Blocking(f));
  *length = f->prop.arg.getpath.total_len;
  return r;
}

static FSResult FSi_ROMFAT_OpenFileFast(FS_Archive *arc, FS_File *f, u32 id, u32) {
  f->prop.arg.openfilefast.id = id;
  FSResult r = FSi_TranslateCommand(f, FS_COMMAND_OPENFILEFAST, Blocking(f));
  if (r == FS_RESULT_SUCCESS) FS_SetFileHandle(f, arc, &f->prop);
  return r;
}

static FSResult FSi_ROMFAT_OpenFileDirect(FS_Archive *arc, FS_File *f, u32 top, u32 bottom, u32 *id) {
  f->prop.arg.opendirect = {top, bottom, *id};
  FSResult r = FSi_TranslateCommand(f, FS_COMMAND_OPENFILEDIRECT, Blocking(f));
  // The id is read back from the record because the archive's own procedure may have set another.
  if (r == FS_RESULT_SUCCESS) {
    FS_SetFileHandle(f, arc, &f->prop);
    *id = f->prop.file.own_id;
  }
  return r;
}

static FSResult FSi_ROMFAT_CloseFile(FS_Archive *, FS_File *f) {
  FSResult r = FSi_TranslateCommand(f, FS_COMMAND_CLOSEFILE, Blocking(f));
  // The handle is detached even when the command failed.
  FS_DetachHandle(f);
  return r;
}

// Sends a command about the archive as a whole. The procedure still takes a record, so a scratch
// one carries the archive to it.
static FSResult Event(FS_Archive *arc, u32 command) {
  FS_File tmp;
  InitScratch(&tmp, arc);
  return FSi_TranslateCommand(&tmp, command, FALSE);
}
static FSResult FSi_ROMFAT_Activate(FS_Archive *arc) { return Event(arc, FS_COMMAND_ACTIVATE); }
static FSResult FSi_ROMFAT_Idle(FS_Archive *arc) { return Event(arc, FS_COMMAND_IDLE); }
static FSResult FSi_ROMFAT_Suspend(FS_Archive *arc) { return Event(arc, FS_COMMAND_SUSPEND); }
static FSResult FSi_ROMFAT_Resume(FS_Archive *arc) { return Event(arc, FS_COMMAND_RESUME); }

static FSResult FSi_ROMFAT_OpenFile(FS_Archive *arc, FS_File *f, u32 base, const char *path, u32 mode) {
  u32 id = 0;
  FSResult r = FSi_ROMFAT_FindPath(arc, base, path, &id, FALSE);
  // Opening by path is a search for the file id followed by an open by id.
  return r == FS_RESULT_SUCCESS ? FSi_ROMFAT_OpenFileFast(arc, f, id, mode) : r;
}

static FSResult FSi_ROMFAT_SeekFile(FS_Archive *, FS_File *f, int *offset, u32 whence) {
  return SeekProps(f, *offset, whence);
}

static FSResult FSi_ROMFAT_GetFileLength(FS_Archive *, FS_File *f, u32 *length) {
  *length = f->prop.file.bottom - f->prop.file.top;
  return FS_RESULT_SUCCESS;
}

static FSResult FSi_ROMFAT_GetFilePosition(FS_Archive *, FS_File *f, u32 *position) {
  *position = f->prop.file.pos - f->prop.file.top;
  return FS_RESULT_SUCCESS;
}

// Sizes of 0 make later table reads fail their range check. The procedure and its mask stay in
// place.
static FSResult FSi_ROMFAT_Unmount(FS_Archive *arc) {
  FS_RomFatContext &c = arc->romfat;
  c.base = 0;
  c.fat = c.fnt = 0;
  c.fat_size = c.fnt_size = 0;
  c.fat_bak = c.fnt_bak = 0;
  return FS_RESULT_SUCCESS;
}

static FSResult FSi_ROMFAT_GetArchiveCaps(FS_Archive *, u32 *caps) {
  *caps = 0;
  return FS_RESULT_SUCCESS;
}

static FSResult FSi_ROMFAT_GetPathInfo(FS_Archive *arc, u32 base, const char *path, FS_PathInfo *info) {
  std::memset(info, 0, sizeof *info);
  u32 id = 0;
  FSResult r = FS_RESULT_SUCCESS;
  // Tried as a directory first, so that kind wins when a file and a directory share the name.
  if (FSi_ROMFAT_FindPath(arc, base, path, &id, TRUE) == FS_RESULT_SUCCESS) {
    info->attributes = FS_ATTRIBUTE_IS_DIRECTORY;
    info->id = id;
  } else if (FSi_ROMFAT_FindPath(arc, base, path, &id, FALSE) == FS_RESULT_SUCCESS) {
    info->id = id;
    u32 top, bottom;
    if (ReadFatEntry(arc, id, &top, &bottom)) {
      info->filesize = bottom - top;
      if (FSi_IsUnreadableRomOffset(arc, top)) info->attributes |= FS_ATTRIBUTE_IS_OFFLINE;
    }
  } else {
    r = FS_RESULT_ERROR;
  }
  // Set on failure too; the result tells whether the path was found.
  info->attributes |= FS_ATTRIBUTE_IS_PROTECTED;
  return r;
}

static FSResult FSi_ROMFAT_GetArchiveResource(FS_Archive *, FS_ArchiveResource *res) {
  *res = {};
  u32 total;
  std::memcpy(&total, (const u8 *)CARD_GetRomHeader() + 0x88, sizeof total);
  res->totalSize = total;
  // Nothing in this unit limits the number of open records, so the largest signed value is
  // reported.
  res->maxFileHandles = 0x7FFFFFFF;
  res->maxDirectoryHandles = 0x7FFFFFFF;
  return FS_RESULT_SUCCESS;
}

static FSResult FSi_ROMFAT_OpenDirectory(FS_Archive *arc, FS_File *f, u32 base, const char *path, u32) {
  u32 id = 0;
  FSResult r = FSi_ROMFAT_FindPath(arc, base, path, &id, TRUE);
  // The upper half of `id` is 0, so the listing starts at the first entry.
  return r == FS_RESULT_SUCCESS ? FSi_ROMFAT_SeekDirectory(arc, f, id, 0) : r;
}

static FSResult FSi_ROMFAT_CloseDirectory(FS_Archive *, FS_File *f) {
  FS_DetachHandle(f);
  return FS_RESULT_SUCCESS;
}

extern "C" {

// The entries follow the member order of FS_ArchiveInterface; a null one is an operation this kind
// of archive does not provide. The table's address also marks the kind, see FSi_IsRomFatArchive.
const FS_ArchiveInterface FSiArchiveProcInterface = {
    FSi_ROMFAT_ReadFile,
    FSi_ROMFAT_WriteFile,
    FSi_ROMFAT_SeekDirectory,
    FSi_ROMFAT_ReadDirectory,
    FSi_ROMFAT_FindPath,
    FSi_ROMFAT_GetPath,
    FSi_ROMFAT_OpenFileFast,
    FSi_ROMFAT_OpenFileDirect,
    FSi_ROMFAT_CloseFile,
    FSi_ROMFAT_Activate,
    FSi_ROMFAT_Idle,
    FSi_ROMFAT_Suspend,
    FSi_ROMFAT_Resume,
    FSi_ROMFAT_OpenFile,
    FSi_ROMFAT_SeekFile,
    FSi_ROMFAT_GetFileLength,
    FSi_ROMFAT_GetFilePosition,
    nullptr,  // Mount
    FSi_ROMFAT_Unmount,
    FSi_ROMFAT_GetArchiveCaps,
    nullptr,  // CreateFile
    nullptr,  // DeleteFile
    nullptr,  // RenameFile
    FSi_ROMFAT_GetPathInfo,
    nullptr,  // SetPathInfo
    nullptr,  // CreateDirectory
    nullptr,  // DeleteDirectory
    nullptr,  // RenameDirectory
    FSi_ROMFAT_GetArchiveResource,
    nullptr,
    nullptr,  // FlushFile
    nullptr,  // SetFileLength
    FSi_ROMFAT_OpenDirectory,
    FSi_ROMFAT_CloseDirectory,
    nullptr,  // SetSeekCache
};

FSResult FSi_TranslateCommand(FS_File *file, u32 command, BOOL blocking) {
  FS_RomFatContext &c = file->archive->romfat;
  FSResult r = FS_RESULT_PROC_DEFAULT;
  // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
  if (command < 32 && c.proc && (c.proc_flag & (1u << command))) {
    r = c.proc(file, command);
    if (r == FS_RESULT_PROC_UNKNOWN) {
      // The procedure does not know this command: its bit is cleared, so later ones go straight to
      // the default.
      c.proc_flag &= ~(1u << command);
      r = FS_RESULT_PROC_DEFAULT;
    }
  }
  if (r == FS_RESULT_PROC_DEFAULT)
    r = command < sizeof default_table / sizeof *default_table ? default_table[command](file) : FS_RESULT_UNSUPPORTED;
  // A caller that does not block gets PROC_ASYNC back and must keep the record and buffers alive
  // until the operation ends.
  if (blocking && r == FS_RESULT_PROC_ASYNC) r = FSi_WaitForArchiveCompletion(file, r);
  return r;
}

BOOL FSi_GetFileLengthIfProc(FS_File *file, u32 *length) {
  if (!FSi_IsRomFatArchive(file->archive)) return FALSE;
  *length = file->prop.file.bottom - file->prop.file.top;
  return TRUE;
}

BOOL FSi_GetFilePositionIfProc(FS_File *file, u32 *position) {
  if (!FSi_IsRomFatArchive(file->archive)) return FALSE;
  *position = file->prop.file.pos - file->prop.file.top;
  return TRUE;
}

// The return value says whether the archive is of this kind, and `*succeeded` whether the seek
// worked. On FALSE nothing is written and the caller has to seek another way.
BOOL FSi_SeekFileIfProc(FS_File *file, int offset, u32 whence, BOOL *succeeded) {
  if (!FSi_IsRomFatArchive(file->archive)) return FALSE;
  FSResult r = SeekProps(file, offset, whence);
  file->result = r;
  file->archive->lastResult = r;
  *succeeded = r == FS_RESULT_SUCCESS;
  return TRUE;
}

// Default read callback for an archive that lies in memory: offsets count from the base given to
// FS_LoadArchive.
FSResult FSi_ReadMemCallback(FS_Archive *arc, void *dst, u32 offset, u32 length) {
  std::memcpy(dst, (const void *)(FS_GetArchiveBase(arc) + offset), length);
  return FS_RESULT_SUCCESS;
}

FSResult FSi_WriteMemCallback(FS_Archive *arc, const void *src, u32 offset, u32 length) {
  std::memcpy((void *)(FS_GetArchiveBase(arc) + offset), src, length);
  return FS_RESULT_SUCCESS;
}

BOOL FS_LoadArchive(FS_Archive *arc, uintptr_t base, u32 fat, u32 fatSize, u32 fnt, u32 fntSize,
                    FS_ArchiveReadCallback read, FS_ArchiveWriteCallback write) {
  FS_RomFatContext &c = arc->romfat;
  c.base = base;
  c.fat = fat;
  c.fat_size = fatSize;
  // The `_bak` copies keep the image offsets, which FS_UnloadArchiveTables puts back.
  c.fat_bak = fat;
  c.fnt = fnt;
  c.fnt_size = fntSize;
  c.fnt_bak = fnt;
  c.read_func = read ? read : FSi_ReadMemCallback;
  c.write_func = write ? write : FSi_WriteMemCallback;
  // Null means `fat` and `fnt` are image offsets. It has to be so before the mount, or ReadTable
  // would take them for addresses.
  c.load_mem = nullptr;
  return FS_MountArchive(arc, &c, &FSiArchiveProcInterface, 0);
}

BOOL FS_UnloadArchive(FS_Archive *arc) { return FS_UnmountArchive(arc); }

void FS_SetArchiveProc(FS_Archive *arc, FS_ArchiveProcFunc proc, u32 mask) {
  // Procedure and mask are set together or cleared together, so a procedure without commands is
  // dropped.
  if (!mask) proc = nullptr;
  else if (!proc) mask = 0;
  arc->romfat.proc = proc;
  arc->romfat.proc_flag = mask;
}

// Reads `size` image bytes from `offset` into `dst` through a record of its
// own; a failed read leaves zeros.
static void ReadTableCopy(FS_Archive *arc, u32 offset, u32 size, u8 *dst) {
  FS_File tmp;
  FS_InitFile(&tmp);
  FS_OpenFileDirect(&tmp, arc, offset, offset + size, 0xFFFFFFFF);
  // Zeroed name data reads as empty directory lists, not as leftover bytes.
  if (FS_ReadFile(&tmp, dst, (s32)size) < 0) std::memset(dst, 0, size);
  FS_CloseFile(&tmp);
}

u32 FS_LoadArchiveTables(FS_Archive *arc, void *memory, u32 size) {
  FS_RomFatContext &c = arc->romfat;
  // Puts the image offsets back first, since the copies below read the tables from the image.
  if (memory && c.load_mem) FS_UnloadArchiveTables(arc);
  // Room for both tables plus the loss from aligning the start to 32 bytes. Sizes 0x100 and 0x210
  // make 784, and the result is 832, enough for a shift of up to 31.
  const u32 needed = (c.fat_size + c.fnt_size + 32 + 31) & ~31u;
  // No memory only asks for the size.
  if (!memory || size < needed) return needed;
  u8 *p = (u8 *)(((uintptr_t)memory + 31) & ~(uintptr_t)31);
  ReadTableCopy(arc, (u32)c.fat, c.fat_size, p);
  ReadTableCopy(arc, (u32)c.fnt, c.fnt_size, p + c.fat_size);
  // Switched only after both copies are made; until then these fields say where to read in the
  // image.
  c.fat = (uintptr_t)p;
  c.fnt = (uintptr_t)(p + c.fat_size);
  c.load_mem = memory;
  __atomic_fetch_or(&arc->flag, FS_ARCHIVE_FLAG_TABLE_LOAD, __ATOMIC_ACQ_REL);
  return needed;
}

// Gives the memory back to the caller, who supplied it, or null when no tables were loaded.
void *FS_UnloadArchiveTables(FS_Archive *arc) {
  void *mem = nullptr;
  if (!FS_IsArchiveLoaded(arc)) return nullptr;
  // Suspended so that commands do not meet a mix of addresses and image offsets.
  BOOL suspended = FS_SuspendArchive(arc);
  FS_RomFatContext &c = arc->romfat;
  if (c.load_mem) {
    __atomic_fetch_and(&arc->flag, ~(u32)FS_ARCHIVE_FLAG_TABLE_LOAD, __ATOMIC_ACQ_REL);
    c.fat = c.fat_bak;
    c.fnt = c.fnt_bak;
    mem = c.load_mem;
    c.load_mem = nullptr;
  }
  if (suspended) FS_ResumeArchive(arc);
  return mem;
}

BOOL FS_IsArchiveTableLoaded(const FS_Archive *arc) {
  return (__atomic_load_n(&arc->flag, __ATOMIC_ACQUIRE) & FS_ARCHIVE_FLAG_TABLE_LOAD) != 0;
}

uintptr_t FS_GetArchiveBase(const FS_Archive *arc) { return arc->romfat.base; }
// An image offset, or a host address while the tables are loaded; the same goes for the FNT.
uintptr_t FS_GetArchiveFAT(const FS_Archive *arc) { return arc->romfat.fat; }
uintptr_t FS_GetArchiveFNT(const FS_Archive *arc) { return arc->romfat.fnt; }
uintptr_t FS_GetArchiveOffset(const FS_Archive *arc, u32 offset) { return arc->romfat.base + offset; }

}  // extern "C"

BOOL FSi_IsRomFatArchive(const FS_Archive *arc) { return arc && arc->vtbl == &FSiArchiveProcInterface; }
