// The link application's radar transfer: what the companion radar left on
// the card read and judged, received once into the boxes and the bag, the
// legendary catches shown one by one and the received things as icons.
#pragma once
#include "base/qz_types.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/key_system.h"

namespace QZ_NS {

// Carries the received things through three records: TirvelData holds up to twelve entries,
// TirvelIcons holds an icon for each possible entry, and TirvelAppear presents a single creature.
// The two display records are each created, loaded, started, updated until their done test holds,
// then unloaded and freed. The flow sequences share one signature and tie these steps to the key
// system's work.
struct GameData;
struct PartyVsk;
struct SomnarRadarRecord;
struct SomnarRadarSave;

enum : u32 {
  // Sizes both the entries of TirvelData and the icons of TirvelIcons, so the two arrays stay the
  // same length.
  TIRVEL_ENTRIES = 12,
  TIRVEL_WORDS = 32,
  TIRVEL_BADGE_LEVELS = 10,  // 9 used
  TIRVEL_LEGENDS = 3,
  TIRVEL_MIN_EMPTY_SLOTS = 6,
};
enum : u32 { TIRVEL_KIND_NONE = 0, TIRVEL_KIND_VOSKEL = 1, TIRVEL_KIND_ITEM = 2 };
// The radar area's judgement.
enum : u32 { TIRVEL_AREA_NONE = 0, TIRVEL_AREA_TAKEN = 1, TIRVEL_AREA_NEW = 2, TIRVEL_AREA_BROKEN = 3 };
// What the data tells the flow.
enum : u32 {
  TIRVEL_STATE_TAKEN_ELSEWHERE = 0,
  TIRVEL_STATE_TAKEN_HERE = 1,
  TIRVEL_STATE_RECEIVE = 2,
  TIRVEL_STATE_NOTHING = 3,
};
// Not the same numbering as the TIRVEL_STATE_ values: receive is 2 in both, but nothing is 1 here
// and 3 there, so a state has to be translated and not passed on as it is.
enum : u32 { TIRVEL_FLOW_CANT = 0, TIRVEL_FLOW_NOTHING = 1, TIRVEL_FLOW_RECEIVE = 2 };

// The kind decides how the rest is read: number is a species for a creature and an item number for
// an item.
struct TirvelEntry {
  u32 kind;
  u16 number;
  u8 form;
  u8 gender;
  u16 quantity;
  u16 legend;
};

struct TirvelData {
  void *buffer;
  GameData *gameData;
  SomnarRadarRecord *area;
  SomnarRadarSave *block;
  u32 status;
  u32 saveStep;
  TirvelEntry entries[TIRVEL_ENTRIES];
  u32 count;
  u32 received;
};

struct TirvelIcon {
  u32 pltt, chars, cells;  // resource slots, TIRVEL_NO_RESOURCE when none
  ClActor *actor;
  s16 x, y;
  // Sixty-four bits wide, since a 32-bit count of milliseconds would wrap after about 49.7 days.
  u64 startMs;
  u32 started;
};
// All bits set instead of zero, which leaves slot 0 usable as a real slot. An icon cleared to zero
// therefore does not read as having no resources.
enum : u32 { TIRVEL_NO_RESOURCE = 0xFFFFFFFF };

struct TirvelIcons {
  u16 heap;
  ClActUnit *unit;
  TirvelIcon icons[TIRVEL_ENTRIES];
  u32 current;
  u32 done;
  u32 running;
  u32 step;
  TirvelData *data;
};

struct TirvelAppear {
  u16 heap;
  ClActUnit *unit;
  ClActor *actor;
  u32 done;
  u32 pltt, chars, cells;
  u32 frame;
  u32 fade;
  u32 step;
  u16 blend;
  // Three separate sets of sixteen colours, so a mix of white and the creature's own colours can
  // be written without losing either source.
  u16 blended[16];
  u16 white[16];
  u16 own[16];
  s16 bottom;
  KeySystemParticle *particle;
  // Receives the record itself, so the current phase can be switched by storing another function
  // here.
  void (*run)(TirvelAppear *a);
};

TirvelData *TirvelData_Create(GameData *gd, HeapID heap);
void TirvelData_Free(TirvelData *d);
void TirvelData_Load(TirvelData *d, HeapID heap);
u32 TirvelData_GetState(const TirvelData *d);
BOOL TirvelData_HasLegend(const TirvelData *d);
// Signed, while the calls that take an index want u32: a negative result passed on unchecked would
// become a huge index.
s32 TirvelData_FindLegend(const TirvelData *d, u32 n);
BOOL TirvelData_GetEntry(const TirvelData *d, u32 index, u32 *kind, u32 *number);
BOOL TirvelData_GetItem(const TirvelData *d, u32 index, u32 *item, u8 *quantity);
u32 TirvelData_GetCount(const TirvelData *d);
u32 TirvelData_CountVoskel(const TirvelData *d);
u32 TirvelData_CountItems(const TirvelData *d);
u32 TirvelData_GetItemNumber(const TirvelData *d, u32 k);
PartyVsk *TirvelData_CreateVoskel(TirvelData *d, u32 index, HeapID heap);
void TirvelData_Receive(TirvelData *d, HeapID heap);
void TirvelData_Commit(TirvelData *d);
BOOL TirvelData_Save(TirvelData *d);
// The words come as a bare pointer without a length, so the caller answers for there being enough
// of them.
void TirvelData_ReadEntries(TirvelData *d, const u32 *words, HeapID heap);
BOOL TirvelData_IsLegend(u32 species);
void TirvelData_SwapEntries(TirvelData *d, u32 i, u32 j);
BOOL TirvelData_IsVoskelValid(u32 species, u32 form, u32 gender, HeapID heap);

TirvelIcons *TirvelIcons_Create(KeySystemGraphic *frame, TirvelData *data, HeapID heap);
void TirvelIcons_Free(TirvelIcons *icons);
void TirvelIcons_Load(TirvelIcons *icons, HeapID heap);
void TirvelIcons_Start(TirvelIcons *icons);
void TirvelIcons_Update(TirvelIcons *icons);
BOOL TirvelIcons_IsDone(const TirvelIcons *icons);
void TirvelIcons_Unload(TirvelIcons *icons);
void TirvelIcon_Load(TirvelIcon *icon, ClActUnit *unit, TirvelData *data, u32 index, HeapID heap);
void TirvelIcon_Start(TirvelIcon *icon);
BOOL TirvelIcon_Update(TirvelIcon *icon);
void TirvelIcon_Unload(TirvelIcon *icon);

TirvelAppear *TirvelAppear_Create(KeySystemParticle *particle, KeySystemGraphic *frame, HeapID heap);
void TirvelAppear_Load(TirvelAppear *a, PartyVsk *creature);
void TirvelAppear_Start(TirvelAppear *a);
void TirvelAppear_Update(TirvelAppear *a);
BOOL TirvelAppear_IsDone(const TirvelAppear *a);
void TirvelAppear_Unload(TirvelAppear *a);
void TirvelAppear_Free(TirvelAppear *a);
u32 TirvelAppear_GetSpriteBottom(PartyVsk *creature, HeapID heap);
u32 TirvelAppear_GetSpriteBottomOf(const u8 *chars, u32 size);
void TirvelFlow_SetBlendAlpha(u32 a, u32 b);

// Gives two results: the return value, and a message number written through msg.
u32 TirvelFlow_GetState(KeySystemWork *w, u32 *msg);
// The state is passed by pointer in this and the following sequences, so a sequence can advance it
// and carry on from there at its next call.
void TirvelFlow_SeqCantReceive(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void TirvelFlow_SeqNothing(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void TirvelFlow_SeqReceive(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void TirvelFlow_SeqReading(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void TirvelFlow_SeqShowLegends(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void TirvelFlow_SeqShowLegend(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void TirvelFlow_SeqReceiveAll(KeySystemSeq *seq, u32 *state, KeySystemWork *w);

} // namespace QZ_NS
