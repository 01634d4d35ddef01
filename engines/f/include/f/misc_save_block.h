// Save block 10: berry patches and map features (their own units' bytes),
// the rival's and the tablet's names, the favourite creature, the intro
// message, the recorder's colour and the extra areas' bookkeeping.
#pragma once
#include "base/qz_types.h"

#include "f/services.h"
#include "f/string.h"

namespace QZ_NS {

// Several unrelated settings share one record of the save, reached either through the block or,
// for the two byte areas other units own, straight from SaveData. Fields are stored in declaration
// order, so moving or resizing one shifts all that follow it in existing saves.
struct SaveData;

enum : u32 {
  MISC_RIVAL_NAME_UNITS = 8,
  MISC_TABLET_NAME_UNITS = 11,
};

struct MiscSaveBlock {
  // Raw room of 1792 bytes, and 36 in the next field; the records their owners keep there have to
  // fit.
  u8 berryPatches[0x700];
  u8 mapFeatures[36];
  u16 rivalName[MISC_RIVAL_NAME_UNITS];
  u16 tabletName[MISC_TABLET_NAME_UNITS];
  u16 favoriteSpecies;
  // Form, egg mark, recorder colour and init flag have no field of their own and share this word,
  // so a setter must keep the bits of the others.
  u16 flags;
  u8 unused0[6];
  EasyChatSentence introMsg;
  // The next three arrays run in parallel, one entry per extra area: ids 0 to 4.
  u32 extraKeys[5];
  u32 extraPreviousKeys[5];
  u8 extraNewestCopy[5];
  // Fills the five bytes before it up to eight, a whole number of words.
  u8 unused1[3];
};

u32 MiscSaveBlock_SaveSize(void);
void MiscSaveBlock_Init(void *block);
void *MiscSaveBlock_GetBerryPatches(SaveData *save);
void *MiscSaveBlock_GetPersistedMapFeatures(SaveData *save);
const u16 *MiscSaveBlock_RivalName(const MiscSaveBlock *block);
const u16 *MiscSaveBlock_TabletName(const MiscSaveBlock *block);
void MiscSaveBlock_SetRivalName(MiscSaveBlock *block, const String *string);
void MiscSaveBlock_SetTabletName(MiscSaveBlock *block, const String *string);
void MiscSaveBlock_SetFavoriteZuz(MiscSaveBlock *block, u16 species, u8 form, u8 isEgg);
void MiscSaveBlock_GetFavoriteZuz(const MiscSaveBlock *block, u16 *species, u8 *form, u8 *isEgg);
void MiscSaveBlock_IntroMsg(const MiscSaveBlock *block, EasyChatSentence *sentence);
void MiscSaveBlock_SetIntroMsg(MiscSaveBlock *block, const EasyChatSentence *sentence);
void MiscSaveBlock_VsRecorderColor(const MiscSaveBlock *block, u8 *colour);
void MiscSaveBlock_SetVsRecorderColor(MiscSaveBlock *block, u8 colour);
BOOL MiscSaveBlock_InitFlag(const MiscSaveBlock *block);
void MiscSaveBlock_SetInitFlag(MiscSaveBlock *block);
void MiscSaveBlock_ExtraSaveKey(const MiscSaveBlock *block, u32 id, u32 *key, u32 *previousKey, u8 *newestCopy);
void MiscSaveBlock_SetExtraSaveKey(MiscSaveBlock *block, u32 id, u32 key, u32 previousKey, u8 newestCopy);

} // namespace QZ_NS
