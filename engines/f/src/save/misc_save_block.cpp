// Save block 10: small pieces of state without a block of their own, and
// the extra areas' init flag and key triples.
#include "f/misc_save_block.h"

#include <cstring>

#include "f/friend_lists.h"
#include "f/save_data.h"

namespace QZ_NS {

namespace {
// Sets up and reads save block 10, whose small fields sit side by side in one struct. Init zeroes
// the block, then writes the few fields whose empty value is not zero. One flags word is shared:
// the favourite's form in bits 0-6, its egg bit in bit 7, the init flag in bit 8 and the recorder
// colour in bits 9-12, so a setter has to mask out its own bits and keep the rest. The extra
// areas' keys lie in three parallel arrays indexed by id - 1.
enum : u32 {
  MISC_SIZE = 1932,
  FORM_MASK = 0x7F,
  EGG_BIT = 0x80,
  INIT_BIT = 0x100,
  COLOUR_SHIFT = 9,
  COLOUR_MASK = 0xF,
  INTRO_TYPE = 4,
  INTRO_BANK = 441,
  INTRO_ENTRY = 99,
  EXTRA_KEYED = 5,
  RIVAL_FILLED_UNITS = 4,
  TABLET_FILLED_UNITS = 5,
};
} // namespace

static_assert(sizeof(MiscSaveBlock) == MISC_SIZE, "the block's layout");

u32 MiscSaveBlock_SaveSize(void) { return MISC_SIZE; }

// The clear has to come first: the calls and fills after it write over the zeroes. Flags and
// extraNewestCopy get no write of their own and rely on it.
void MiscSaveBlock_Init(void *data) {
  MiscSaveBlock *block = (MiscSaveBlock *)data;
  std::memset(block, 0, MISC_SIZE);
  BerryPatches_Clear(block->berryPatches);
  PersistedMapFeatures_Init(block->mapFeatures);
  // Halfword fills of 8 and 11 bytes: the first 4 and 5 units; either name
  // then reads as empty.
  for (u32 i = 0; i < RIVAL_FILLED_UNITS; i++) block->rivalName[i] = 0xFFFF;
  for (u32 i = 0; i < TABLET_FILLED_UNITS; i++) block->tabletName[i] = 0xFFFF;
  EasyChatSentence_InitWithType(&block->introMsg, INTRO_TYPE);
  block->introMsg.id = 0;
  block->introMsg.words[0] = EasyChatWord_FromBankAndEntry(INTRO_BANK, INTRO_ENTRY);
  block->introMsg.words[1] = 0xFFFF;
  // All ones stands for no key yet, the same value ExtraSaveKey hands out for an id out of range.
  for (u32 i = 0; i < EXTRA_KEYED; i++) block->extraKeys[i] = block->extraPreviousKeys[i] = 0xFFFFFFFF;
}

// Gives the block's own address, which holds only while berryPatches is the first member.
void *MiscSaveBlock_GetBerryPatches(SaveData *save) { return SaveData_MiscSaveBlock(save); }
void *MiscSaveBlock_GetPersistedMapFeatures(SaveData *save) {
  return ((MiscSaveBlock *)SaveData_MiscSaveBlock(save))->mapFeatures;
}

const u16 *MiscSaveBlock_RivalName(const MiscSaveBlock *block) { return block->rivalName; }
const u16 *MiscSaveBlock_TabletName(const MiscSaveBlock *block) { return block->tabletName; }
void MiscSaveBlock_SetRivalName(MiscSaveBlock *block, const String *string) {
  String_ToChars(string, block->rivalName, MISC_RIVAL_NAME_UNITS);
}
void MiscSaveBlock_SetTabletName(MiscSaveBlock *block, const String *string) {
  String_ToChars(string, block->tabletName, MISC_TABLET_NAME_UNITS);
}

// Form 3 with the egg bit gives 0x83 in the low byte. A form above 127 loses its high bits, and
// only bit 0 of isEgg counts.
void MiscSaveBlock_SetFavoriteZuz(MiscSaveBlock *block, u16 species, u8 form, u8 isEgg) {
  block->favoriteSpecies = species;
  block->flags = (u16)((block->flags & ~(FORM_MASK | EGG_BIT)) | (form & FORM_MASK) | ((isEgg & 1) << 7));
}

void MiscSaveBlock_GetFavoriteZuz(const MiscSaveBlock *block, u16 *species, u8 *form, u8 *isEgg) {
  *species = block->favoriteSpecies;
  *form = (u8)(block->flags & FORM_MASK);
  *isEgg = (u8)((block->flags & EGG_BIT) >> 7);
}

void MiscSaveBlock_IntroMsg(const MiscSaveBlock *block, EasyChatSentence *sentence) { *sentence = block->introMsg; }
void MiscSaveBlock_SetIntroMsg(MiscSaveBlock *block, const EasyChatSentence *sentence) { block->introMsg = *sentence; }

void MiscSaveBlock_VsRecorderColor(const MiscSaveBlock *block, u8 *colour) {
  *colour = (u8)((block->flags >> COLOUR_SHIFT) & COLOUR_MASK);
}
// Colour 5 is stored as 0xA00. Values past 15 are cut to four bits, so 16 is stored as 0.
void MiscSaveBlock_SetVsRecorderColor(MiscSaveBlock *block, u8 colour) {
  block->flags = (u16)((block->flags & ~(COLOUR_MASK << COLOUR_SHIFT)) | ((colour & COLOUR_MASK) << COLOUR_SHIFT));
}

BOOL MiscSaveBlock_InitFlag(const MiscSaveBlock *block) { return (block->flags & INIT_BIT) != 0; }
void MiscSaveBlock_SetInitFlag(MiscSaveBlock *block) { block->flags |= INIT_BIT; }

// Ids run from 1 to 5 and use entries 0 to 4. The outputs are filled for a bad id too, so the
// caller does not read unset variables.
void MiscSaveBlock_ExtraSaveKey(const MiscSaveBlock *block, u32 id, u32 *key, u32 *previousKey, u8 *newestCopy) {
  if (id < 1 || id > EXTRA_KEYED) {
    ErrorHandling_AssertFail();
    *key = *previousKey = 0xFFFFFFFF;
    *newestCopy = 0;
    return;
  }
  *key = block->extraKeys[id - 1];
  *previousKey = block->extraPreviousKeys[id - 1];
  *newestCopy = block->extraNewestCopy[id - 1];
}

void MiscSaveBlock_SetExtraSaveKey(MiscSaveBlock *block, u32 id, u32 key, u32 previousKey, u8 newestCopy) {
  // Id 0 has to be refused before the subtraction, since id - 1 would wrap to a huge index.
  if (id < 1 || id > EXTRA_KEYED) {
    ErrorHandling_AssertFail();
    return;
  }
  block->extraKeys[id - 1] = key;
  block->extraPreviousKeys[id - 1] = previousKey;
  block->extraNewestCopy[id - 1] = newestCopy;
}

} // namespace QZ_NS
