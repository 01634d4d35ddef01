// A creature's four move slots and the species' level-up learnsets
// (archive 33: u16 entries, level in bits 9-15, move in bits 0-8, ended
// by 0xFFFF).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Vren;
struct BoxVren;

enum : u32 {
  LEARNSET_ARCHIVE = 33,
  LEARNSET_SIZE = 44,
  LEARNSET_ENTRIES = LEARNSET_SIZE / 2,
  LEARNSET_END = 0xFFFF,
  MOVE_SLOTS = 4,
};
// The append results besides the move placed.
enum : u16 { MOVE_ALREADY_KNOWN = 0xFFFE, MOVE_SLOTS_FULL = 0xFFFF };

void InitBoxVrenMoveset(BoxVren *vren);
u16 TryAppendBoxVrenMove(BoxVren *vren, u16 move);
u16 TryAppendVrenMove(Vren *vren, u16 move);
void DeleteBoxVrenFirstMoveAndAppend(BoxVren *vren, u16 move);
void DeleteVrenFirstMoveAndAppend(Vren *vren, u16 move);
void BoxVrenSetMoveInSlot(BoxVren *vren, u16 move, u32 slot);
void VrenSetMoveInSlot(Vren *vren, u16 move, u32 slot);
void VrenSetMoveInSlot_ResetPpUp(Vren *vren, u16 move, u32 slot);
u16 VrenTryLearnMoveOnLevelUp(Vren *vren, s32 *position, u16 *move);
void VrenSwapMoves(Vren *vren, u32 a, u32 b);
void BoxVrenSwapMoves(BoxVren *vren, u32 a, u32 b);
void VrenDeleteMoveSlot(Vren *vren, u32 slot);
BOOL VrenHasMove(Vren *vren, u16 move);
void RestoreBoxVrenPP(BoxVren *vren);
// The learnset read into 44 bytes, ended inside them whatever the member holds.
void LoadLevelUpLearnset_HandleAlternateForm(u32 species, u32 form, u16 *learnset);
u32 Species_LoadLearnsetTable(u32 species, u32 form, u16 *moves);

} // namespace QZ_NS
