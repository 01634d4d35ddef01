// Where, when and by whom a creature was met: the met and egg data of each
// way of obtaining one, the trainer test, hatching, the special-event
// creatures and the message entry naming a met place.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Writes and tests the origin data of a creature: place, date, level, game and original trainer.
// QVL_UtilSetupMetData and its party twin take a kind for the way the creature was obtained, while
// the smaller setters handle one part each. The transfer calls work with a kind and a player,
// first to test a creature and later to mark it as used.
struct BoxVsk;
struct PartyVsk;
struct PlayerInfo;

enum : u32 {
  MET_PLACE_TRADE = 30002,
  // Each transfer place is followed by its used twin, one higher: 30010 becomes 30011 and 30012
  // becomes 30013. The digit in the name is the offset from 30010, so renumbering one place would
  // break that pattern.
  MET_PLACE_TRANSFER_0 = 30010,
  MET_PLACE_TRANSFER_0_USED = 30011,
  MET_PLACE_TRANSFER_2 = 30012,
  MET_PLACE_TRANSFER_2_USED = 30013,
  MET_PLACE_TESSARI = 30014,
  MET_PLACE_SOMNAR = 30015,
};

void QVL_VskSetMetParamsEx(BoxVsk *creature, u32 place, u32 year, u32 month, u32 day, u32 met);
void QVL_VskClearMetParams(BoxVsk *creature, u32 met);
void QVL_VskSetMetParams(BoxVsk *creature, u32 place, u32 met);
void QVL_VskSetOT(BoxVsk *creature, PlayerInfo *player, HeapID heap);
void QVL_VskSyncMetLevel(BoxVsk *creature);
void QVL_VskSyncOriginGame(BoxVsk *creature);
void QVL_UtilSyncHatchAndMetParams(BoxVsk *creature, u32 direction);
void setMetCurrentDateTime(BoxVsk *creature);
void setFatefulEncounterVskData(BoxVsk *creature, u32 place, u32 year, u32 month, u32 day);
void setSomnarRadarVoskMetInfo(BoxVsk *creature);
void QVL_UtilSetupMetData(BoxVsk *creature, u32 kind, PlayerInfo *player, u32 place, HeapID heap);
void VoskParty_SetupMetData(PartyVsk *creature, u32 kind, PlayerInfo *player, u32 place, HeapID heap);
void QVL_UtilSetQuorvVoskelMetData(BoxVsk *creature, u32 place, HeapID heap);

BOOL QVL_UtilCheckForeignOT(BoxVsk *creature, PlayerInfo *player);
BOOL IsTrainerOT(BoxVsk *creature, PlayerInfo *player);
void setNicknameToNick(PartyVsk *creature);

void hatchEgg(PartyVsk *creature, PlayerInfo *player, u32 place, HeapID heap);

u32 MetLocation_GetNameFile(u32 place);
// Gives only the entry; the same place must also go to MetLocation_GetNameFile, since an entry
// number means nothing without its file.
u32 MetLocation_GetNameIndex(u32 place);

BOOL special_transfers(BoxVsk *creature, u32 kind, PlayerInfo *player);
BOOL VoskParty_IsSpecialTransfer(PartyVsk *creature, u32 kind, PlayerInfo *player);
void QVL_VskSetSpecialTransferUsed(BoxVsk *creature, u32 kind, PlayerInfo *player);
void VoskParty_SetSpecialTransferUsed(PartyVsk *creature, u32 kind, PlayerInfo *player);

} // namespace QZ_NS
