// Archives: numbered members of the game's VARC files, read whole, by
// range, raw or LZ-packed, by archive number or through an open handle.
#pragma once
#include "base/qz_types.h"
#include "fs/fs_archive.h"
#include "m1/heap.h"

namespace QZ_NS {

typedef u32 ARCID;

enum : u32 {
  VARC_HEADER_SIZE_AT = 12,  // u16 H
  VARC_TABLE_SIZE_AT = 4,    // H + 4: u32 F
  VARC_COUNT_AT = 8,         // H + 8: u16 N
  VARC_ENTRIES_AT = 12,      // H + 12 + 8 i: u32 start, u32 end
  VARC_NAMES_SIZE_AT = 4,    // H + F + 4: u32 M
  VARC_IMAGE_DATA_AT = 8,    // member data: I + 8, I = H + F + M
};

struct QJL_ArcTool {
  FS_File file;
  u32 imageTop;  // I
  u16 headerSize;
  u16 count;
  u16 arc;  // the archive's number for messages, or ARC_TOOL_IN_MEMORY
};
enum : u16 { ARC_TOOL_IN_MEMORY = 0xFFFF };

void QJL_ArcSysInit(const char *const *paths, u32 count);
void QJL_ArcSysRead(void *buffer, ARCID arc, u32 member);
void QJL_ArcSysReadRange(void *buffer, ARCID arc, u32 member, u32 offset, u32 size);
void *QJL_ArcSysReadHeapNew(ARCID arc, u32 member, HeapID heap);
void *QJL_ArcSysReadHeapNewRange(ARCID arc, u32 member, HeapID heap, u32 offset, u32 size);
void *QJL_ArcSysReadHeapNewDirect(const char *path, u32 member, HeapID heap);
u16 QJL_ArcSysGetDataMax(ARCID arc);
u32 QJL_ArcSysGetDataLength(ARCID arc, u32 member);
void *QJL_ArcSysReadHeapNewLZ(ARCID arc, u32 member, BOOL compressed, HeapID heap);
void *QJL_ArcSysReadHeapNewLZGetLen(ARCID arc, u32 member, BOOL compressed, HeapID heap, u32 *length);
QJL_ArcTool *QJL_ArcSysCreateFileHandle(ARCID arc, HeapID heap);
QJL_ArcTool *QJL_ArcSysCreateMemoryHandle(void *memory, u32 size, HeapID heap);

void QJL_ArcToolFree(QJL_ArcTool *tool);
u16 QJL_ArcToolGetDataMax(QJL_ArcTool *tool);
u32 QJL_ArcToolGetDataLength(QJL_ArcTool *tool, u32 member);
void QJL_ArcToolRead(QJL_ArcTool *tool, u32 member, void *buffer);
void QJL_ArcToolReadRange(QJL_ArcTool *tool, u32 member, u32 offset, u32 size, void *buffer);
void *QJL_ArcToolReadHeapNew(QJL_ArcTool *tool, u32 member, HeapID heap);
void *QJL_ArcToolReadHeapNewLZ(QJL_ArcTool *tool, u32 member, BOOL compressed, HeapID heap);
void *QJL_ArcToolReadHeapNewLZGetLen(QJL_ArcTool *tool, u32 member, BOOL compressed, HeapID heap, u32 *length);
u32 QJL_ArcToolGetDataOfs(QJL_ArcTool *tool, u32 member);
u32 *QJL_ArcToolCopyDataOfs(QJL_ArcTool *tool, u32 member, u32 *out);
void QJL_ArcToolSeek(QJL_ArcTool *tool, u32 offset);
void QJL_ArcToolReadRaw(QJL_ArcTool *tool, u32 size, void *buffer);
// The checked size of the member (0 when it can't be read), for readers
// that bound what a member's own numbers point at.
u32 QJL_ArcToolGetMemberBytes(QJL_ArcTool *tool, u32 member);
// The member's first `size` bytes into a cleared buffer, through the open
// handle when given, else by archive number: a shorter member leaves zeros
// after its end. FALSE (all zeros) for a member past the archive.
BOOL QJL_ArcReadMemberHead(QJL_ArcTool *tool, ARCID arc, u32 member, void *buffer, u32 size);

} // namespace QZ_NS
