// The one reader of a ROM image's file-name and allocation tables: every
// walk over the image's data tree (the game folder's extraction, the
// launcher's extraction, removal and listing) goes through it, with one set
// of limits.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "base/qz_types.h"

enum SIM_RomTreeEvent {
  SIM_ROMTREE_FILE,      // a file: its id and its allocation entry (start, end; unchecked)
  SIM_ROMTREE_DIR,       // a directory entered: an answer > 0 skips what it holds
  SIM_ROMTREE_DIR_END,   // the directory left
  // Entries left out; each counts in the walk's result.
  SIM_ROMTREE_BAD_NAME,       // not a name the folder can take (SIM_VHXEntryNameOk)
  SIM_ROMTREE_TOO_LONG,       // its path would be SIM_ROMTREE_PATH_MAX characters or more
  SIM_ROMTREE_NO_ALLOCATION,  // a file whose allocation entry lies outside the image
  SIM_ROMTREE_DIR_OUTSIDE,    // a directory whose table entry or list lies outside the name table
  SIM_ROMTREE_LIST_CUT,       // an entry that runs past the name table's end: the list ends there
  SIM_ROMTREE_RESERVED,       // the reserved type byte 0x80 (a directory without a name)
  // Noted, not counted.
  SIM_ROMTREE_DIR_AGAIN,   // a directory id met again is not walked again
  SIM_ROMTREE_FILE_AGAIN,  // a file id met again is not visited again
};

struct SIM_RomTreeEntry {
  SIM_RomTreeEvent event;
  std::string_view dir;  // the path of the listing directory ("" at the top)
  const char *path;      // the entry's path, parts joined by '/'; the directory's when the name didn't fit
  std::string_view name;
  int depth;             // 0 for the top-level entries
  bool isDir;            // the entry names a directory
  u32 id;                // the file id, or the directory id
  u32 start, end;        // a file's allocation entry
};

// Where the tables are read from: `read` gives n bytes at an offset of the
// image (false when they are not all there); `table` is 0 for the name
// table and 1 for the allocation table, for a reader that reads ahead.
struct SIM_RomTreeSource {
  bool (*read)(void *ctx, int table, u64 offset, void *out, size_t n);
  void *ctx;
  u32 fntOffset, fntSize, fatOffset;
};

// An answer < 0 stops the walk.
typedef int (*SIM_RomTreeVisit)(void *ctx, const SIM_RomTreeEntry &entry);

enum {
  SIM_ROMTREE_PATH_MAX = 512,  // a relative path, its terminator included
  SIM_ROMTREE_MAX_DEPTH = 16,  // directories this deep are entered, not walked
};

// Walks the tree from the root directory (0xF000) in table order. Every
// directory id is walked once and every file id visited once, so the work
// is bounded by the tables (at most 65,536 files) whatever they claim.
// Returns the number of entries left out, or -1 when the visitor stopped.
int SIM_RomTreeWalk(const SIM_RomTreeSource &source, std::string_view folderName, SIM_RomTreeVisit visit, void *ctx);

// The source over an image held in memory (which `memory` points to for
// as long as the source is used).
struct SIM_RomTreeMemory {
  const u8 *image;
  size_t size;
};
SIM_RomTreeSource SIM_RomTreeInMemory(const SIM_RomTreeMemory *memory, u32 fntOffset, u32 fntSize, u32 fatOffset);

// The name of a folder itself ("." and trailing separators resolved): the
// name a game folder's ROM copy is named after.
std::string SIM_FolderName(const char *folder);
