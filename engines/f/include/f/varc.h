// Archive reads: members of the ROM's archives by archive id and member
// index, one-shot or through a handle that keeps the archive open. Every
// offset and size read from a file is checked against the file: a bad
// request reads nothing and says why on one line.
#pragma once
#include "base/qz_types.h"
#include "fs/fs_file.h"

namespace QZ_NS {

enum : u32 {
  VARC_ARCHIVE_COUNT = 195,
  VARC_PATH_TEXT_SIZE = 8192,
};

struct VARC {
  FS_File file;
  u32 tableOffset;
  u32 imageOffset;
  u16 memberCount;
  // The port's: the id its messages name, and whether the file opened with
  // a header that fits it.
  u32 archiveId;
  u8 opened;
};

// Null only when the handle's memory can't be had; an archive that can't be
// opened or read gives a handle with no members.
VARC *VARC_ctor(u32 archiveId, u32 heapId);
void VARC_dtor(VARC *varc);
void *VARC_AllocAndReadWholeMember(VARC *varc, u32 memberIndex, u32 heapId);
void VARC_ReadWholeMember(VARC *varc, u32 memberIndex, void *dest);
u32 VARC_GetMemberSize(VARC *varc, u32 memberIndex);
void VARC_ReadFromMember(VARC *varc, u32 memberIndex, u32 offset, u32 size, void *dest);
void VARC_ReadFile(VARC *varc, u32 size, void *dest);
void VARC_Seek(VARC *varc, u32 offset);
u16 VARC_GetFileCount(VARC *varc);

void VARC_ReadWholeMemberByIndexPair(void *dest, u32 archiveId, u32 memberIndex);
void *VARC_AllocAndReadWholeMemberByIndexPair(u32 archiveId, u32 memberIndex, u32 heapId);
void *VARC_AllocAtEndAndReadWholeMemberByIndexPair(u32 archiveId, u32 memberIndex, u32 heapId);
void VARC_ReadFromMemberByIndexPair(void *dest, u32 archiveId, u32 memberIndex, u32 offset, u32 size);
void *VARC_AllocAndReadFromMemberByIndexPair(u32 archiveId, u32 memberIndex, u32 heapId, u32 offset, u32 size);
void *VARC_AllocAtEndAndReadFromMemberByIndexPair(u32 archiveId, u32 memberIndex, u32 heapId, u32 offset,
                                                  u32 size);
u32 VARC_GetMemberSizeByIndexPair(u32 archiveId, u32 memberIndex);

} // namespace QZ_NS
