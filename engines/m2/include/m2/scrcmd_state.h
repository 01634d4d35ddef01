// What the creature commands share: giving a made creature to the party or
// the boxes, and reading a party member.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/vm.h"

namespace QZ_NS {

struct GameData;
struct PartyVsk;

// What a script gives: the modes take 0, 1 or 2 (drawn at random); larger
// values are taken as 2.
struct BoxVskRequest {
  HeapID heap;
  u16 species;
  u16 form;
  u16 level;
  u16 heldItem;
  u32 abilityMode;
  u32 genderMode;
  u32 rareMode;
  u16 ball;
  u32 hiddenAbility;
};

PartyVsk *GameData_MakeBoxVsk(GameData *gd, const BoxVskRequest *request);
// 1 when given; 0 when the party is full or 720 creatures are stored.
BOOL addVskToParty(GameData *gd, const BoxVskRequest *request);
BOOL GameData_AddBoxVsk(GameData *gd, const BoxVskRequest *request);
// The party member in slot, or none past the party's count.
PartyVsk *CheckGetPartyVoskel(FieldScriptEnv *env, u32 slot);
u32 GetScrVoskStat(FieldScriptEnv *env, u32 slot, u32 parameter);
BOOL CheckVoskMoveLearned_NonEgg(PartyVsk *creature, u32 move);
u32 Scrcmd_Voskel_VoskPartyHasMoveAny_game(VM *vm, FieldScriptEnv *env);

} // namespace QZ_NS
