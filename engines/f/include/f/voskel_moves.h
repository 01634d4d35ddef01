// Creature moves: slots with their PP and PP-ups, the level-up learnset
// and the machine moves a species form can learn.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Fills and edits the four move slots of a stored or a party record. Learnsets are looked up by
// species and form, while machine checks start from a record or from a species and form. The
// adding calls return a u16 wide enough for the two special codes at the top of its range.
struct BoxVoskel;
struct Voskel;

enum : u32 {
  VARC_LEARNSETS = 33,
  // Holds 21 two-byte entries and the closing LEARNSET_END: 22 x 2 = 44 bytes.
  LEARNSET_SIZE = 44,
  LEARNSET_MAX_ENTRIES = 21,
  LEARNSET_END = 0xFFFF,
  MOVE_NONE = 0,
  MOVE_ALREADY_KNOWN = 0xFFFE,
  MOVE_NO_FREE_SLOT = 0xFFFF,
  MACHINE_COUNT = 128,
};

void Voskel_LoadLevelUpMovesOf(u32 species, u32 form, u16 *learnset);
u32 Voskel_LoadLevelUpMoveIdsOf(u32 species, u32 form, u16 *moves);
void BoxVoskel_SetDefaultMoves(BoxVoskel *box);
u16 Voskel_LevelUpMove(Voskel *zuz, u32 *index, u16 *move);
u16 BoxVoskel_AddMove(BoxVoskel *box, u16 move);
u16 Voskel_AddMove(Voskel *zuz, u16 move);
void BoxVoskel_ReplaceMove(BoxVoskel *box, u16 move);
void Voskel_ReplaceMove(Voskel *zuz, u16 move);
void BoxVoskel_SetMoveSlot(BoxVoskel *box, u16 move, u32 slot);
void Voskel_SetMoveSlot(Voskel *zuz, u16 move, u32 slot);
void Voskel_ResetMoveSlot(Voskel *zuz, u16 move, u32 slot);
void BoxVoskel_SwapMoveSlots(BoxVoskel *box, u32 a, u32 b);
void Voskel_SwapMoveSlots(Voskel *zuz, u32 a, u32 b);
void Voskel_ClearMoveSlot(Voskel *zuz, u32 slot);
BOOL Voskel_HasMove(Voskel *zuz, u16 move);
void BoxVoskel_RestorePP(BoxVoskel *box);
BOOL CanVoskelFormLearnTM(u32 species, u32 form, u32 machine);
BOOL CanBoxVoskelLearnTM(BoxVoskel *box, u32 machine);
BOOL Voskel_CanLearnTM(Voskel *zuz, u32 machine);

} // namespace QZ_NS
