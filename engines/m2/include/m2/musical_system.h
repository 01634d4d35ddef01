// The musical's shared records: the participant, a loaded stage program and
// the prop table, with the rules for where a prop may be worn.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct PartyVsk;
struct SaveControl;

enum : u32 {
  MUSICAL_KINDS = 4,
  MUSICAL_EQUIPS = 9,          // equip positions 0-8; 7 and 8 are the hands
  MUSICAL_POS_NONE = 10,       // no equip position
  MUSICAL_POS_GROUPS = 9,      // position groups 0-8
  MUSICAL_GROUP_NONE = 9,      // the group of any position past 9
  MUSICAL_NO_PROP = 255,       // an empty equip slot
  MUSICAL_VOSK_PLAYER = 0,
  MUSICAL_VOSK_COMM = 1,
  MUSICAL_VOSK_NPC = 2,
  MUSICAL_VOSK_NEW = 4,
  MUSICAL_VOSK_PARAM_SIZE = 136,
  MUSICAL_PROGRAM_ARC = 112,   // programs 0-3: archives 112-115
  MUSICAL_PROGRAMS = 4,        // 4 and above: the downloaded program
  MUS_ITEM_ARC = 44,
  MUS_ITEM_MEMBER = 101,
  MUS_ITEM_ENTRY_SIZE = 12,
  MUS_ITEM_NO_KIND = 255,      // what an id past the table reads
};

struct MusicalEquip {
  u16 prop;   // MUSICAL_NO_PROP when empty
  s16 angle;  // added to the equip point's angle; 65536 a turn
  u8 order;   // index in the worn list when saved, 0 worn last
  u8 spare;
};

// One performer. Sent as it is between machines, so its layout is fixed.
struct MusicalVoskParam {
  u32 kind;  // MUSICAL_VOSK_*
  u32 pad0;
  PartyVsk *vsk;  // only meaningful on the machine that holds it
  u16 species;
  u8 sex;
  u8 form;
  u8 rare;
  u8 pad1[3];
  u32 personality;
  MusicalEquip equips[MUSICAL_EQUIPS];
  u16 totalPoints;
  u16 kindPoints[MUSICAL_KINDS];
  u32 itemUsed[MUSICAL_EQUIPS];
  u16 itemTiming;  // computer performers: 1-65532 a delay, 65533-65535 other rules, 0 none
  u8 pad2[6];
};
static_assert(sizeof(MusicalEquip) == 6, "an equip slot");
static_assert(sizeof(MusicalVoskParam) == MUSICAL_VOSK_PARAM_SIZE, "the participant record");

// One loaded stage program: members 0-2 of its archive, and members 4, 3
// and 5 (the music) in one block behind a header of their three sizes.
struct MusicalProgramData {
  u8 programNo;
  void *definition;  // member 0
  void *message;     // member 1: message 0 is the title
  void *script;      // member 2: the acting script
  u8 *music;         // the combined block
  void *sequence;    // member 4
  void *bank;        // member 3
  void *wave;        // member 5
  u32 definitionSize;
  u32 messageSize;
  u32 scriptSize;
  u32 musicSize;
};

// One prop of the table.
struct MusItemEntry {
  u32 texSize;
  s8 offsetX;
  s8 offsetY;
  u16 flags;  // bits 0-6 positions, 7 worn behind, 9 mirrored with the body
  u8 category;
  u8 kind;
  u8 effect;  // 0 spin, 1 particles, 2 fall, 3 throw, 4 pulse
  u8 spare;
};
static_assert(sizeof(MusItemEntry) == MUS_ITEM_ENTRY_SIZE, "a prop entry");

struct MusItemData {
  void *block;
  MusItemEntry *entries;
  u32 count;
};

struct MusItemOffset {
  s32 x;
  s32 y;
};

BOOL MusicalSystem_CanJoin(PartyVsk *creature);
MusicalVoskParam *MusicalSystem_InitVoskFromVsk(PartyVsk *creature, HeapID heap);
MusicalVoskParam *MusicalSystem_InitVosk(u16 species, u8 sex, u8 form, u8 rare, u32 personality, HeapID heap);
MusicalProgramData *MusicalSystem_InitProgramData(HeapID heap);
void MusicalSystem_LoadProgramData(MusicalProgramData *data, SaveControl *save, GameData *gameData, u32 program,
                                   HeapID heap);
void MusicalSystem_FreeProgramData(MusicalProgramData *data);

MusItemData *MusItemData_Init(HeapID heap);
void MusItemData_Free(MusItemData *data);
const MusItemEntry *MusItemData_GetItem(const MusItemData *data, u16 prop);
MusItemOffset *MusItemData_GetOffset(const MusItemEntry *entry, MusItemOffset *out);
u32 MusItemData_GetTexSize(const MusItemEntry *entry);
u32 MusItemData_GetFlag7(const MusItemEntry *entry);
u32 MusItemData_GetFlag9(const MusItemEntry *entry);
BOOL MusItemData_CanEquipAtPos(const MusItemEntry *entry, u32 position);
BOOL MusItemData_CanEquipInGroup(const MusItemEntry *entry, u32 group);
BOOL MusItemData_IsCategoryOfGroup(const MusItemEntry *entry, u32 group);
u32 MusItemData_GetPosGroup(u32 position);
u8 MusItemData_GetKind(const MusItemData *data, u16 prop);
u8 MusItemData_GetEffect(const MusItemData *data, u16 prop);
u8 MusItemData_GetCategory(const MusItemData *data, u16 prop);

} // namespace QZ_NS
