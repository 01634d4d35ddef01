// The musical's participants, its stage programs and its prop table.
#include "m2/musical_system.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/musical_save.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Serves three separate needs of the musical: participant records, stage programs and props. A
// participant record is filled either from a party creature or from plain values, and starts
// undressed. A program is first created empty, then loaded from its own archive or from
// distributed data, and ends as three blocks plus one joined music block. The prop table is loaded
// once, and props are looked up by id, after which their flag bits and category decide where they
// can be worn.
enum : u32 {
  P_PERSONALITY = 0,
  P_SPECIES = 5,
  P_SEX = 110,
  P_FORM = 111,
  P_EGG = 170,
  PROGRAM_MEMBERS = 3,
  MUSIC_HEADER = 12,
  MEMBER_SEQUENCE = 4,
  MEMBER_BANK = 3,
  MEMBER_WAVE = 5,
};

// ---------------------------------------------------------------- participants

// Eggs and creatures in a changed form stay off the stage.
BOOL MusicalSystem_CanJoin(PartyVsk *creature) {
  // A null creature is refused here, before any parameter is read from it.
  if (!creature || VoskParty_GetParam(creature, P_EGG, nullptr) == 1) return FALSE;
  return hasVoskelChangedForm(VoskParty_ToBoxVsk(creature)) != 1;
}

static MusicalVoskParam *NewVosk(HeapID heap) {
  MusicalVoskParam *v = (MusicalVoskParam *)QJL_HeapAlloc(heap, sizeof(MusicalVoskParam), TRUE);
  v->kind = MUSICAL_VOSK_NEW;
  for (MusicalEquip &e : v->equips) {
    e.prop = MUSICAL_NO_PROP;
    e.angle = 0;
  }
  return v;
}

// The record keeps the creature pointer itself, so the creature must outlive any use of it. The
// other fields are copied and do not follow later changes.
MusicalVoskParam *MusicalSystem_InitVoskFromVsk(PartyVsk *creature, HeapID heap) {
  MusicalVoskParam *v = NewVosk(heap);
  v->vsk = creature;
  v->species = (u16)VoskParty_GetParam(creature, P_SPECIES, nullptr);
  v->sex = (u8)VoskParty_GetParam(creature, P_SEX, nullptr);
  v->form = (u8)VoskParty_GetParam(creature, P_FORM, nullptr);
  v->rare = VoskParty_IsRare(creature) ? 1 : 0;
  v->personality = VoskParty_GetParam(creature, P_PERSONALITY, nullptr);
  return v;
}

MusicalVoskParam *MusicalSystem_InitVosk(u16 species, u8 sex, u8 form, u8 rare, u32 personality, HeapID heap) {
  MusicalVoskParam *v = NewVosk(heap);
  v->species = species;
  v->sex = sex;
  v->form = form;
  v->rare = rare;
  v->personality = personality;
  return v;
}

// ---------------------------------------------------------------- programs

MusicalProgramData *MusicalSystem_InitProgramData(HeapID heap) {
  MusicalProgramData *d = (MusicalProgramData *)QJL_HeapAlloc(heap, sizeof(MusicalProgramData), FALSE);
  // Null pointers let MusicalSystem_FreeProgramData run on a block that was never loaded.
  d->definition = d->message = d->script = nullptr;
  d->music = nullptr;
  d->sequence = d->bank = d->wave = nullptr;
  return d;
}

// Load only once into a block from MusicalSystem_InitProgramData: the pointers are overwritten
// without freeing what they held.
void MusicalSystem_LoadProgramData(MusicalProgramData *data, SaveControl *, GameData *gameData, u32 program,
                                   HeapID heap) {
  const HeapID tail = (HeapID)((u32)heap | (u32)HEAPID_TAIL);
  data->programNo = (u8)program;
  MusicalDistWork *dist = nullptr;
  QJL_ArcTool *arc;
  // Built-in programs sit in consecutive archives, so program 2 opens MUSICAL_PROGRAM_ARC + 2. Any
  // number from MUSICAL_PROGRAMS up uses the distributed data instead.
  if (program < MUSICAL_PROGRAMS) {
    arc = QJL_ArcSysCreateFileHandle(MUSICAL_PROGRAM_ARC + program, tail);
  } else {
    dist = MusicalDist_Load(gameData, tail);
    arc = QJL_ArcSysCreateMemoryHandle(MusicalDist_GetData(dist), MusicalDist_GetDataSize(dist), tail);
  }
  // A missing member reads as an empty block, which every reader takes as none.
  void **members[PROGRAM_MEMBERS] = {&data->definition, &data->message, &data->script};
  // Runs parallel to the members array: index m is at once the archive member number and the slot
  // that receives its block and size.
  u32 *sizes[PROGRAM_MEMBERS] = {&data->definitionSize, &data->messageSize, &data->scriptSize};
  for (u32 m = 0; m < PROGRAM_MEMBERS; m++) *members[m] = QJL_ArcToolReadHeapNewLZGetLen(arc, m, FALSE, tail, sizes[m]);
  const u32 sequence = QJL_ArcToolGetDataLength(arc, MEMBER_SEQUENCE);
  const u32 bank = QJL_ArcToolGetDataLength(arc, MEMBER_BANK);
  const u32 wave = QJL_ArcToolGetDataLength(arc, MEMBER_WAVE);
  // The music block is a header of three 32-bit lengths followed by sequence, bank and wave. With
  // lengths 100, 40 and 200 it takes 352 bytes, and the parts start at offsets 12, 112 and 152.
  data->musicSize = sequence + bank + wave + MUSIC_HEADER;
  data->music = (u8 *)QJL_HeapAlloc(tail, data->musicSize, TRUE);
  const u32 header[3] = {sequence, bank, wave};
  std::memcpy(data->music, header, sizeof header);
  data->sequence = data->music + MUSIC_HEADER;
  data->bank = data->music + MUSIC_HEADER + sequence;
  data->wave = data->music + MUSIC_HEADER + sequence + bank;
  // An empty part is not read, but its pointer is still set and equals the start of the next part.
  // Its length in the header, not the pointer, tells that it is empty.
  if (sequence) QJL_ArcToolRead(arc, MEMBER_SEQUENCE, data->sequence);
  if (bank) QJL_ArcToolRead(arc, MEMBER_BANK, data->bank);
  if (wave) QJL_ArcToolRead(arc, MEMBER_WAVE, data->wave);
  QJL_ArcToolFree(arc);
  // Freed after the archive handle, which was opened on this data in memory.
  if (dist) MusicalDist_Free(dist);
}

void MusicalSystem_FreeProgramData(MusicalProgramData *data) {
  // The sequence, bank and wave pointers lead into the music block, so they must not be freed on
  // their own.
  for (void *block : {data->definition, data->message, data->script, (void *)data->music})
    if (block) QJL_HeapFree(block);
  QJL_HeapFree(data);
}

// ---------------------------------------------------------------- the prop table

// What a prop id past the table reads: worn nowhere, of no kind, category
// or effect.
QZ_MACHDATA static MusItemEntry sNoneItem = {0, 0, 0, 0, MUS_ITEM_NO_KIND, MUS_ITEM_NO_KIND, MUS_ITEM_NO_KIND, 0};

MusItemData *MusItemData_Init(HeapID heap) {
  MusItemData *d = (MusItemData *)QJL_HeapAlloc(heap, sizeof(MusItemData), TRUE);
  u32 size = 0;
  d->block = QJL_ArcSysReadHeapNewLZGetLen(MUS_ITEM_ARC, MUS_ITEM_MEMBER, TRUE, heap, &size);
  d->entries = (MusItemEntry *)d->block;
  // The division drops a partial entry at the end. Lookups step by the size of MusItemEntry, so
  // MUS_ITEM_ENTRY_SIZE must equal it.
  d->count = size / MUS_ITEM_ENTRY_SIZE;
  // This only reports the problem. With a count of 0 every lookup falls back to sNoneItem.
  if (size % MUS_ITEM_ENTRY_SIZE || d->count == 0)
    std::fprintf(stderr, "qzport: prop table (member %u of archive %u): %u bytes, %u whole props\n", MUS_ITEM_MEMBER,
                 MUS_ITEM_ARC, size, d->count);
  return d;
}

void MusItemData_Free(MusItemData *data) {
  QJL_HeapFree(data->block);
  QJL_HeapFree(data);
}

// The result is never null, so callers can read it unchecked. It points into the table and is
// valid only until MusItemData_Free.
const MusItemEntry *MusItemData_GetItem(const MusItemData *data, u16 prop) {
  return prop < data->count ? &data->entries[prop] : &sNoneItem;
}

MusItemOffset *MusItemData_GetOffset(const MusItemEntry *entry, MusItemOffset *out) {
  out->x = entry->offsetX;
  out->y = entry->offsetY;
  return out;
}

u32 MusItemData_GetTexSize(const MusItemEntry *entry) { return entry->texSize; }
u32 MusItemData_GetFlag7(const MusItemEntry *entry) { return entry->flags >> 7 & 1; }
u32 MusItemData_GetFlag9(const MusItemEntry *entry) { return entry->flags >> 9 & 1; }

// The flag bit each equip position tests; the hands share bit 6.
static s32 PosBit(u32 position) {
  switch (position) {
  case 0:
  case 1: return 0;
  case 2: return 1;
  case 3: return 2;
  case 4: return 3;
  case 5: return 4;
  case 6: return 5;
  case 7:
  case 8: return 6;
  default: return -1;
  }
}

// Positions from 9 up have no bit and are refused before the shift. Flags 0x44 have bits 2 and 6
// set, so they allow positions 3, 7 and 8.
BOOL MusItemData_CanEquipAtPos(const MusItemEntry *entry, u32 position) {
  const s32 bit = PosBit(position);
  return bit >= 0 && (entry->flags >> bit & 1);
}

BOOL MusItemData_CanEquipInGroup(const MusItemEntry *entry, u32 group) {
  switch (group) {
  case 0:
  case 1: return entry->flags & 0x01 ? TRUE : FALSE;
  case 2: return entry->flags & 0x02 ? TRUE : FALSE;
  // Group 3 covers positions 3 and 4, and either bit is enough. Flags 0x04 pass here although
  // MusItemData_CanEquipAtPos refuses position 4.
  case 3: return entry->flags & 0x0C ? TRUE : FALSE;
  case 4: return entry->flags & 0x10 ? TRUE : FALSE;
  case 5: return entry->flags & 0x20 ? TRUE : FALSE;
  case 6:
  case 7: return entry->flags & 0x40 ? TRUE : FALSE;
  default: return FALSE;
  }
}

// Compares the prop's single category, whereas the flag test above can accept one prop in several
// groups. Categories are numbered like the position bits, so group 3 takes both 2 and 3.
BOOL MusItemData_IsCategoryOfGroup(const MusItemEntry *entry, u32 group) {
  switch (group) {
  case 0:
  case 1: return entry->category == 0;
  case 2: return entry->category == 1;
  case 3: return entry->category == 2 || entry->category == 3;
  case 4: return entry->category == 4;
  case 5: return entry->category == 5;
  case 6:
  case 7: return entry->category == 6;
  default: return FALSE;
  }
}

// Positions 3 and 4 fold into one group, so each later position has a group number one lower: 5
// gives 4 and 8 gives 7. Position 9 gives group 8, which both group tests above refuse.
u32 MusItemData_GetPosGroup(u32 position) {
  switch (position) {
  case 0: return 0;
  case 1: return 1;
  case 2: return 2;
  case 3:
  case 4: return 3;
  case 5: return 4;
  case 6: return 5;
  case 7: return 6;
  case 8: return 7;
  case 9: return 8;
  default: return MUSICAL_GROUP_NONE;
  }
}

// These three take a prop id rather than an entry, and an id past the table yields the values of
// sNoneItem.
u8 MusItemData_GetKind(const MusItemData *data, u16 prop) { return MusItemData_GetItem(data, prop)->kind; }
u8 MusItemData_GetEffect(const MusItemData *data, u16 prop) { return MusItemData_GetItem(data, prop)->effect; }
u8 MusItemData_GetCategory(const MusItemData *data, u16 prop) { return MusItemData_GetItem(data, prop)->category; }

} // namespace QZ_NS
