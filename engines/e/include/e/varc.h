// Archives: numbered members behind a member table, read by (archive id,
// member) in one call or through an open archive.
#pragma once
#include "base/qz_types.h"
#include "fs/fs_file.h"

namespace QZ_NS {

enum : u32 { VARC_ARCHIVES = 267, VARC_PATH_TEXT_SIZE = 4096 };

struct VARC {
  FS_File file;
  u32 memberTableOffset;
  u32 memberDataOffset;
  u16 memberCount;
  u16 archiveId;
  u32 opened;
};

// The ROM's archive paths by id; null for an id without one.
const char *Varc_PathOf(u32 archiveId);

void ReadWholeVarcMemberByIdPair(void *dest, u32 archiveId, u32 member);
// size 0: the whole member from offset.
void ReadFromVarcMemberByIdPair(void *dest, u32 archiveId, u32 member, u32 offset, u32 size);
void *AllocAndReadWholeVarcMemberByIdPair(u32 archiveId, u32 member, u32 heapId);
void *AllocAtEndAndReadWholeVarcMemberByIdPair(u32 archiveId, u32 member, u32 heapId);
void *AllocAndReadFromVarcMemberByIdPair(u32 archiveId, u32 member, u32 heapId, u32 offset, u32 size);
void *AllocAtEndAndReadFromVarcMemberByIdPair(u32 archiveId, u32 member, u32 heapId, u32 offset, u32 size);
u32 GetVarcMemberSizeByIdPair(u32 archiveId, u32 member);

VARC *VARC_New(u32 archiveId, u32 heapId);
void VARC_Delete(VARC *varc);
void *VARC_AllocAndReadWholeMember(VARC *varc, u32 member, u32 heapId);
void VARC_ReadWholeMember(VARC *varc, u32 member, void *dest);
u32 VARC_GetMemberSize(VARC *varc, u32 member);
void VARC_ReadFromMember(VARC *varc, u32 member, u32 offset, u32 size, void *dest);
void VARC_ReadFromAbsolutePos(VARC *varc, u32 position, u32 size, void *dest);
void VARC_GetMemberImageStartOffset(VARC *varc, u32 member, u32 *out);
void VARC_ReadFile(VARC *varc, u32 size, void *dest);
u16 VARC_GetFileCount(VARC *varc);

struct SpriteSystem;
struct SpriteManager;
// The sprite manager's character (or palette) resource of that id gets the
// open archive's member as its data and goes to VRAM again; without such a
// resource nothing changes.
void sub_0200E2B8(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member, BOOL compressed, s32 resId);
void sub_0200E2EC(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member, BOOL compressed, s32 resId);

} // namespace QZ_NS
