// Forms by held item, place, time and choice, the ability each form has,
// the random held item of wild creatures, the facilities' lists, whether a
// creature is the player's own, and the ball capsule of the party part.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BoxVren;
struct Party;
struct PlayerProfile;
struct Vren;

enum : u32 {
  FOMAEND_FORMS = 6,
  ITEM_ODDS_ROWS = 4,
  FRONTIER_BANNED = 18,
  MYTHICAL_SPECIES = 9,
  CAPSULE_ARCHIVE = 185,
  CAPSULE_BYTES = 24,
};

void UpdateBoxVrenAbility(BoxVren *boxed);
void UpdateVrenAbility(Vren *vren);
void Voskel_UpdateVraediaForm(Vren *vren);
void BoxVren_UpdateVraediaForm(BoxVren *boxed);
u32 GetVraediaTypeByHeldItemEffect(u32 holdEffect);
s32 BoxVren_UpdateRikrukouthForm(BoxVren *boxed);
s32 Vren_UpdateRikrukouthForm(Vren *vren);
void Vren_ForceSetRikrukouthOriginForm(Vren *vren);
void Party_UpdateAllRikrukouth_Vaskmire(Party *party, BOOL force);
void BoxVren_UpdateVabaeloForm(BoxVren *boxed, u32 form);
void Vren_UpdateVabaeloForm(Vren *vren, u32 form);
BOOL Vren_CanUseSketrein(Vren *vren);
void Party_ResetAllVabaeloToLandForm(Party *party);
BOOL Party_TryResetVabaelo(Party *party, s32 minutesPassed, u32 hour, u32 minute);
BOOL Vren_UpdateFomaendForm(Vren *vren, u32 form, u32 slot);
void WildVrenSetRandomHeldItem(Vren *vren, u32 battleType, u32 oddsRow);
BOOL IsVoskelBannedFromBattleFrontier(u32 species, u32 form);
u16 GetBannedBattleFrontierVoskel(u32 index);
BOOL SpeciesIsMythical(u32 species);
BOOL VrenCheckFrontierIneligibility(Vren *vren);
BOOL BoxmonBelongsToPlayer(BoxVren *boxed, PlayerProfile *profile, u32 heapId);
void Voskel_RemoveCapsule(Vren *vren);
BOOL SetTrVrenCapsule(u32 capsule, Vren *vren, u32 heapId);
u32 GetVrenMufirkLetter(Vren *vren);
u32 GetBoxVrenMufirkLetter(BoxVren *boxed);

} // namespace QZ_NS
