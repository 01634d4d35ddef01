// One trainer's 32-byte record (the player's own, a partner's, a visitor's)
// and the trainer data block that keeps the player's record with the options,
// the play time and the extra images' bookkeeping.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Describes the trainer record and the saved block that embeds it, with accessors for both. Most
// calls work on any PlayerInfo, wherever it lives; only the SaveControl and TrainerDataSave calls
// go through the save. The union view functions stand apart and translate between a view number
// and its trainer type, class and class name. The sizes and offsets are fixed by the saved format,
// so members cannot be moved or resized freely.
enum : u32 {
  PLAYER_NAME_CHARS = 8,
  PLAYER_REGION_DEFAULT = 2,
  UNION_VIEWS = 16,
  TRAINER_DATA_BLOCK_SIZE = 176,
  TRAINER_DATA_MARKER = 0xC21E,
};

// The name fills 16 bytes, the two ids end at 24, six single bytes reach 30 and the two unused
// ones complete 32.
struct PlayerInfo {
  u16 name[PLAYER_NAME_CHARS];
  u32 id;
  u32 profileId;
  u8 country;
  u8 province;
  u8 region;
  u8 version;
  u8 unionView;
  u8 sex;
  u8 unused[2];
};
static_assert(sizeof(PlayerInfo) == 32 && offsetof(PlayerInfo, id) == 16 && offsetof(PlayerInfo, sex) == 29,
              "the trainer record as saved");

struct UnionViewEntry {
  u16 trainerType;
  u8 classNameId;
  u8 trainerClass;
};

// The asserts also pin the number of extra images. From markers at 48 to saveCounts at 92 are 44
// bytes: 21 u16 markers (42) and reserved2 (2). Then 21 counts of 4 bytes take 84, and 92 + 84 =
// 176. Changing SAVE_EXTRA_IMAGES breaks the saved layout.
struct TrainerDataBlock {
  u8 options[4];
  PlayerInfo player;
  u8 playTime[8];
  u8 introSave;
  u8 reserved[3];
  u16 markers[SAVE_EXTRA_IMAGES];
  u16 reserved2;
  u32 saveCounts[SAVE_EXTRA_IMAGES];
};
static_assert(sizeof(TrainerDataBlock) == TRAINER_DATA_BLOCK_SIZE && offsetof(TrainerDataBlock, playTime) == 36 &&
                  offsetof(TrainerDataBlock, markers) == 48 && offsetof(TrainerDataBlock, saveCounts) == 92,
              "the trainer data block as saved");

u32 PlayerInfo_GetSize(void);
PlayerInfo *PlayerInfo_Create(HeapID heap);
void PlayerInfo_Init(PlayerInfo *info);
// The source comes first here, unlike PlayTime_Copy and copyTrainerName, which take the
// destination first. const on the source catches only some swapped calls.
void PlayerInfo_Copy(const PlayerInfo *from, PlayerInfo *to);
void PlayerInfo_SetVersion(PlayerInfo *info, u8 version);
u8 PlayerInfo_GetVersion(const PlayerInfo *info);
BOOL PlayerInfo_IsNameEmpty(const PlayerInfo *info);
u16 *GetPlayerName(PlayerInfo *info);
void copyTrainerName(PlayerInfo *info, const u16 *chars);
void copyTrainerNameFromStrbuf(PlayerInfo *info, const QJL_StrBuf *text);
QJL_StrBuf *copyTrainerNameToNewStrbuf(const PlayerInfo *info, HeapID heap);
void copyName(const u16 *chars, u16 *to, u32 count);
void setIDAsUInt(PlayerInfo *info, u32 id);
u32 getIDAsUInt(const PlayerInfo *info);
u32 getTrainerID(const PlayerInfo *info);
u32 PlayerInfo_GetProfileId(const PlayerInfo *info);
void PlayerInfo_InitProfileId(PlayerInfo *info, u32 id);
void setTrainerGender(PlayerInfo *info, u8 sex);
u8 getTrainerGender(const PlayerInfo *info);
// A view is a number below UNION_VIEWS, 0 to 15, the same number the UnionView lookups take.
void PlayerInfo_SetUnionView(PlayerInfo *info, u8 view);
u8 PlayerInfo_GetUnionView(const PlayerInfo *info);
void PlayerInfo_SetRegion(PlayerInfo *info, u8 region);
u8 TrainerInfo_GetRegion(const PlayerInfo *info);
void PlayerInfo_SetCountryAndProvince(PlayerInfo *info, u8 country, u8 province);
u8 RuderEdazuVisitor_GetCountry(const PlayerInfo *info);
u8 RuderEdazuVisitor_GetProvince(const PlayerInfo *info);

u16 UnionView_GetTrainerType(u32 view);
u8 UnionView_GetTrainerClass(u32 view);
u8 UnionView_GetClassNameId(u32 view);
u32 UnionView_FindTrainerType(u16 type);
u32 UnionView_FindTrainerClass(u8 trainerClass);

PlayerInfo *SaveControl_GetPlayerInfo(SaveControl *save);
void *SaveControl_GetPlayTime(SaveControl *save);
void TrainerDataSave_StorePlayerInfo(SaveControl *save, const PlayerInfo *info);
void TrainerDataSave_LoadPlayerInfo(SaveControl *save, PlayerInfo *info);

// The options record's defaults, from their own unit.
void Config_Init(void *options);

} // namespace QZ_NS
