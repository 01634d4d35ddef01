// Inside the file system: the argument records that operations hand to the
// command queue, and state shared between its parts.
#pragma once
#include "fs/fs_archive.h"

struct FSiArgReadFile {
  void *buffer;
  u32 length;          // in: wanted; out: reported
};
struct FSiArgWriteFile {
  const void *buffer;
  u32 length;
};
struct FSiArgSeekDir {
  u32 id;              // directory id, index in the high 16 bits
  u32 position;
};
struct FSiArgReadDir {
  FS_DirectoryEntryInfo *info;
};
struct FSiArgFindPath {
  u32 base;
  const char *path;
  u32 *id;
  BOOL isDirectory;
};
struct FSiArgGetPath {
  BOOL isDirectory;
  char *buffer;
  u32 length;          // in: buffer size; out: the needed length
};
struct FSiArgOpenFileFast {
  u32 id;
  u32 mode;
};
struct FSiArgOpenFileDirect {
  u32 top;
  u32 bottom;
  u32 *id;
};
struct FSiArgOpenFile {
  u32 base;
  const char *path;
  u32 mode;
};
struct FSiArgSeekFile {
  int *offset;
  u32 whence;
};
struct FSiArgValue {
  u32 *value;          // length, position or capabilities
};
struct FSiArgPathPermit {
  u32 base;
  const char *path;
  u32 permit;
};
struct FSiArgPath {
  u32 base;
  const char *path;
};
struct FSiArgRename {
  u32 base;
  const char *path;
  u32 newBase;
  const char *newPath;
};
struct FSiArgPathInfo {
  u32 base;
  const char *path;
  FS_PathInfo *info;
};
struct FSiArgResource {
  FS_ArchiveResource *resource;
};
struct FSiArgLength {
  u32 length;
};
struct FSiArgSeekCache {
  void *buffer;
  u32 size;
};

// The current directory (machine memory).
extern FS_DirPos current_dir_pos;
extern char current_dir_path[FS_ENTRY_LONGNAME_MAX];

// Sends `command` blocking from a scratch record attached to `arc`.
BOOL FSi_SendScratch(FS_Archive *arc, u32 command, void *argument);
// Whether the archive is a ROM FAT archive (answers from the record).
BOOL FSi_IsRomFatArchive(const FS_Archive *arc);

