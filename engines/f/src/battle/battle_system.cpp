// The battle record built from the field's battle record, its generator,
// and the queries every other battle unit reaches it through.
#include "f/battle_system.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bag.h"
#include "f/battle_display.h"
#include "f/battle_subscreen.h"
#include "f/battle_command_selection.h"
#include "f/battle_context.h"
#include "f/battle_link.h"
#include "f/battle_link_recording.h"
#include "f/battler_data.h"
#include "f/field_battle_dto.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/party.h"
#include "f/services.h"
#include "f/system.h"
#include "f/player.h"
#include "f/tv_segment.h"
#include "f/voskel.h"
#include "f/vosktch_save.h"
#include "f/voskel_traits.h"
#include "f/voskzuv.h"

namespace QZ_NS {

// Filled from the ROM: each battler's type, by layout.
QZ_MACHDATA static u8 sSingleBattleBattlerTypes[2];
QZ_ASSET(QZ_GAME_CODE, "battle_system_sSingleBattleBattlerTypes", sSingleBattleBattlerTypes, "u8")
QZ_MACHDATA static u8 sDoubleBattleBattlerTypes[4];
QZ_ASSET(QZ_GAME_CODE, "battle_system_sDoubleBattleBattlerTypes", sDoubleBattleBattlerTypes, "u8")
QZ_MACHDATA static u8 sLinkSingleBattleBattlerTypes[2][2];
// The first index is this machine's netID & 1, so each side of a link can have its own view of who
// is the player and who the foe.
QZ_ASSET(QZ_GAME_CODE, "battle_system_sLinkSingleBattleBattlerTypes", sLinkSingleBattleBattlerTypes, "u8")
QZ_MACHDATA static u8 sLinkDoubleBattleBattlerTypes[2][4];
QZ_ASSET(QZ_GAME_CODE, "battle_system_sLinkDoubleBattleBattlerTypes", sLinkDoubleBattleBattlerTypes, "u8")
QZ_MACHDATA static u8 sLink2vs2BattleBattlerTypes[4][4];
// Indexed first by this machine's link position and then by the battler's link position, unlike
// the other tables, which go by battler number.
QZ_ASSET(QZ_GAME_CODE, "battle_system_sLink2vs2BattleBattlerTypes", sLink2vs2BattleBattlerTypes, "u8")
// Filled from the ROM: the money penalty's multiplier by badge count.
QZ_MACHDATA static u8 sBadgeMoneyMultipliers[9];
// Nine entries, one for each badge count from 0 to 8.
QZ_ASSET(QZ_GAME_CODE, "battle_system_BattleSystem_CalcMoneyPenalty_badgeMul", sBadgeMoneyMultipliers, "u8")

namespace {

constexpr u32 VOSKEL_SPECIES_FOZO = 412;
constexpr u8 FRIENDSHIP_EVENT_BOSS_BATTLE = 3;
constexpr u32 BADGES_MAX = 8, RED_HP_DELAY_LIMIT = 15, TRAINER_SCORE_CAUGHT_SPECIES = 22;
// Both values share the screenFlags byte: the sound flag sits in bits 3 and 4 and the delay in
// bits 5 to 7. The setters have to leave the remaining bits as they were.
constexpr u8 SCREEN_RED_HP_SHIFT = 3, SCREEN_RED_HP_MASK = 0x18, SCREEN_RED_HP_DELAY_SHIFT = 5, SCREEN_RED_HP_DELAY_MASK = 0xE0;
constexpr u32 CTX_PARTY_SLOT = BATTLE_CTX_PARTY_SLOT;

// A slot can fight when it holds a species, is not an egg and has HP left.
bool UsableAt(Party *party, u32 slot) {
  Voskel *v = Party_GetVoskelBySlotIndex(party, (s32)slot);
  return Voskel_GetValue(v, VOSKEL_VALUE_SPECIES, nullptr) != 0 && Voskel_GetValue(v, VOSKEL_VALUE_IS_EGG, nullptr) == 0 &&
         Voskel_GetValue(v, VOSKEL_VALUE_CURRENT_HP, nullptr) != 0;
}

// The lowest usable slot other than `skip`; the party's count when none is.
u32 FirstUsable(Party *party, u32 skip) {
  // The count is one past the last slot, so a caller can tell "none" from a real slot. Passing
  // PARTY_SIZE_MAX as `skip` leaves no slot out.
  const u32 count = Party_GetCurrentCount(party);
  for (u32 slot = 0; slot < count; slot++)
    if (slot != skip && UsableAt(party, slot)) return slot;
  return count;
}

// Each battler's type by layout; the four-party link rows go by the link
// positions of this machine and of each battler.
void BattlerTypes(BattleSystem *sys, u8 *types, bool *ownParties) {
  // ownParties tells ChooseBattlers whether battlers 2 and 3 have parties of their own. It turns
  // false just for the plain double layouts, where each side's two battlers draw on one party.
  const u32 type = sys->battleType;
  const u8 *row = sSingleBattleBattlerTypes;
  u32 n = 2;
  *ownParties = true;
  // The order of the tests matters, since a battle can carry several type bits: the facility and
  // four-party layouts must be picked before BT_DOUBLE is looked at.
  if (type & BT_LINK) {
    const u32 own = sys->netID & 1;
    if (type & BT_FACILITY) {
      row = sDoubleBattleBattlerTypes, n = 4;
    } else if (type & BT_FOUR_PARTIES) {
      const u8 *mine = sLink2vs2BattleBattlerTypes[sys->linkPositions[sys->netID & 3] & 3];
      // This layout fills all four types itself and returns, because its columns follow link
      // positions and the plain copy at the end would read them by battler number.
      for (u32 b = 0; b < BATTLERS_MAX; b++) types[b] = mine[sys->linkPositions[b] & 3];
      return;
    } else if (type & BT_DOUBLE) {
      row = sLinkDoubleBattleBattlerTypes[own], n = 4, *ownParties = false;
    } else {
      row = sLinkSingleBattleBattlerTypes[own];
    }
  } else if (type & (BT_TWO_FOES | BT_FOUR_PARTIES)) {
    row = sDoubleBattleBattlerTypes, n = 4;
  } else if (type & BT_DOUBLE) {
    row = sDoubleBattleBattlerTypes, n = 4, *ownParties = false;
  }
  // With n = 2 the last two types keep the zeros the caller put there.
  for (u32 b = 0; b < n; b++) types[b] = row[b];
}

// Sets the battle up in dependent steps: roles first, then battlers and their types, then the
// copied parties, and last the slot each battler leads with. Choosing a slot needs the types,
// since BattleSystem_GetParty may ask for a battler's side.
void ChooseBattlers(BattleSystem *sys, FieldBattleDTO *dto) {
  const u32 type = sys->battleType;
  bool ownParties = true;
  u8 types[BATTLERS_MAX] = {};
  BattlerTypes(sys, types, &ownParties);
  // Has to agree with the rows BattlerTypes fills with four entries; otherwise a battler would be
  // created with a type left at 0, or one would be missing.
  const bool four = (type & BT_LINK) ? (type & (BT_FACILITY | BT_FOUR_PARTIES | BT_DOUBLE)) != 0
                                     : (type & (BT_TWO_FOES | BT_FOUR_PARTIES | BT_DOUBLE)) != 0;
  if (type & BT_LINK) {
    // A playback has the link bit set but skips the link setup, while the roles are assigned in
    // both cases.
    if (!(sys->battleStatusMask & BST_PLAYBACK)) BattleLink_InitBattleComm(sys);
    BattleMain_AssignRecordingRoles(sys, dto);
  } else {
    sys->isServer = 1;
  }
  sys->maxBattlers = four ? 4 : 2;
  for (s32 b = 0; b < sys->maxBattlers; b++) {
    BattlerParam param = {(u8)b, types[b]};
    sys->battlers[b] = BattlerData_New(sys, &param);
  }
  // Once every battler's type is known: the kinds read the others'.
  for (s32 b = 0; b < sys->maxBattlers; b++) BattlerData_SetTaskFuncs(sys, sys->battlers[b]);
  // Copied before the slots are chosen, because FirstUsable looks at the battle's own parties and
  // not at the field's.
  for (u32 i = 0; i < BATTLERS_MAX; i++) Party_Copy(dto->parties[i], sys->parties[i]);
  u32 chosen[BATTLERS_MAX] = {};
  for (s32 b = 0; b < sys->maxBattlers; b++) {
    u32 skip = PARTY_SIZE_MAX;
    // Two battlers sharing a party must not lead with the same creature. In a plain double whose
    // slot 0 has fainted, battler 0 takes slot 1 and battler 2 skips it and takes slot 2. With
    // BT_TWO_FOES just battler 2 skips, as battler 3 has its own party. When nobody else can
    // fight, the choice equals the party count, which is no slot.
    if (b >= 2 && (!ownParties || ((type & BT_TWO_FOES) && b == 2))) skip = chosen[b & 1];
    chosen[b] = FirstUsable(BattleSystem_GetParty(sys, (u32)b), skip);
    BattleContext_Set(sys, sys->battleCtx, CTX_PARTY_SLOT, (u32)b, chosen[b]);
  }
  BattleSystem_InitPartyOrder(sys, sys->battleCtx);
}

}  // namespace

BOOL TrainerIsGymLeaderE4OrChampion(u32 trainerClass) {
  // The ranges leave gaps: 63 and 70 to 73 do not count.
  return trainerClass == 62 || (trainerClass >= 64 && trainerClass <= 69) || (trainerClass >= 74 && trainerClass <= 79);
}

// Fills the record from the field's one and finishes by choosing the battlers. Trainer info, bag,
// creature index and parties are created on the battle heap and filled through their copy calls;
// the other members are plain assignments. The type, link identity and status mask must be in
// place before ChooseBattlers, which branches on them.
void BattleSys_New(BattleSystem *sys, FieldBattleDTO *dto) {
  sys->battleType = dto->battleType;
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    sys->trainerInfo[i] = TrainerInfo_New(HEAP_BATTLE);
    TrainerInfo_Copy(dto->trainerInfo[i], sys->trainerInfo[i]);
    sys->tislouthCries[i] = dto->tislouthCries[i];
    sys->recordedChatter[i] = dto->tislouthCryParams[i];
  }
  sys->netID = dto->netID;
  for (u32 i = 0; i < BATTLERS_MAX; i++) sys->linkPositions[i] = (s32)dto->linkPositions[i];
  // The global generator's state is noted here, while the battle draws from its own randState.
  // seedDTO keeps the starting value as randState moves on, so the same seed gives the same run of
  // numbers.
  sys->savedGlobalSeed = LCRNG_GetSeed();
  sys->randState = sys->seedDTO = dto->seed;
  sys->partyOrderFlag = dto->partyOrderFlag;
  sys->battleStatusMask = dto->battleStatusMask;
  sys->bag = Bag_New(HEAP_BATTLE);
  Bag_Copy(dto->bag, sys->bag);
  sys->voskzuv = Voskzuv_New(HEAP_BATTLE);
  Voskzuv_Copy(dto->voskzuv, sys->voskzuv);
  sys->pcBoxes = dto->pcBoxes;
  sys->options = dto->options;
  sys->friendRoster = dto->kiblet;
  sys->bagCursor = dto->bagCursor;
  sys->inputMode = dto->battleSubscreenSettings;
  sys->vosktch = dto->vosktch;
  sys->captureAttempt = dto->captureAttempt;
  sys->safariBalls = dto->countSafariBalls;
  sys->terrain = (u32)dto->terrain;
  sys->background = (u32)dto->background;
  sys->mapHeader = (u32)dto->mapHeaderID;
  sys->timeOfDay = (u32)dto->timeOfDay;
  sys->regulationFlag = dto->rulesetMask;
  sys->visitedContestHall = (u32)dto->visitedContestHall;
  sys->metDovrel = (u32)dto->metQessa;
  sys->fieldWeather = (u32)dto->fieldWeather;
  sys->records = dto->records;
  // The score and record counters later pass this pointer on without testing it.
  if (!sys->records) ErrorHandling_AssertFail();
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    sys->trainerIDs[i] = (u16)dto->trainerIDs[i];
    sys->trainers[i] = dto->trainerData[i];
  }
  // Must exist before ChooseBattlers, which writes each battler's party slot into it.
  sys->battleCtx = BattleContext_New(sys);
  for (u32 i = 0; i < BATTLERS_MAX; i++) sys->parties[i] = Party_New(HEAP_BATTLE);
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    // Gender is worked out from species and personality and written into the field's parties,
    // before ChooseBattlers copies them, so both sets hold the same value.
    Party *party = dto->parties[i];
    const u32 count = Party_GetCurrentCount(party);
    for (u32 slot = 0; slot < count; slot++) {
      Voskel *v = Party_GetVoskelBySlotIndex(party, (s32)slot);
      u32 gender = Voskel_GetGenderOf(Voskel_GetValue(v, VOSKEL_VALUE_SPECIES, nullptr),
                                      Voskel_GetValue(v, VOSKEL_VALUE_PERSONALITY, nullptr));
      Voskel_SetValue(v, VOSKEL_VALUE_GENDER, &gender);
    }
  }
  ChooseBattlers(sys, dto);
  // In this battle type the opponent goes by the original trainer's name of the first creature in
  // party 1. Seven units are copied and the eighth is set to the 0xFFFF terminator, so the name
  // ends even when all seven are used.
  if (sys->battleType & BT_PARK) {
    Voskel *first = Party_GetVoskelBySlotIndex(sys->parties[1], 0);
    u16 name[TRAINER_DATA_NAME_UNITS] = {};
    Voskel_GetValue(first, VOSKEL_VALUE_OT_NAME, name);
    std::memcpy(sys->trainers[1].name, name, 7 * sizeof(u16));
    sys->trainers[1].name[7] = 0xFFFF;
  }
  // Battlers 1 and 3 are the possible opposing trainers, and one match is enough.
  if ((sys->battleType & BT_TRAINER) && (TrainerIsGymLeaderE4OrChampion(sys->trainers[1].trainerClass) ||
                                         TrainerIsGymLeaderE4OrChampion(sys->trainers[3].trainerClass))) {
    // Parties 0 and 2 are the player's side. The friendship change lands on the battle's copies,
    // and an empty party simply runs no loop.
    for (u32 p : {0u, 2u}) {
      const u32 count = Party_GetCurrentCount(sys->parties[p]);
      for (u32 slot = 0; slot < count; slot++)
        Voskel_UpdateFriendship(Party_GetVoskelBySlotIndex(sys->parties[p], (s32)slot), FRIENDSHIP_EVENT_BOSS_BATTLE,
                                (u16)sys->mapHeader);
    }
  }
}

u32 BattleSystem_RandNext(BattleSystem *sys) {
  // A linear congruential step that wraps at 32 bits. The result is the upper half, 0 to 65535, as
  // the low bits of such a generator repeat quickly. From state 0 the first call stores 24691 and
  // returns 0, and the second returns 59774.
  sys->randState = sys->randState * 1103515245u + 24691u;
  return sys->randState >> 16;
}
u32 BattleSystem_GetSeedDTO(BattleSystem *sys) { return sys->seedDTO; }
// Changes the remembered seed alone; the running randState stays where it is.
void BattleSystem_SetSeedDTO(BattleSystem *sys, u32 seed) { sys->seedDTO = seed; }

// Maps a battler to the index of its party, trainer and trainer info. In a plain double, battlers
// 2 and 3 fold onto 0 and 1. With BT_TWO_FOES added, battler 2 still folds onto 0 but battler 3 on
// the foes' side stays 3. The types must already be set, since the side comes from them.
u32 BattleSystem_OwnerSlot(BattleSystem *sys, u32 battler) {
  const u32 type = sys->battleType;
  if ((type & BT_FOUR_PARTIES) || ((type & BT_TWO_FOES) && (BattleSystem_GetBattlerSide(sys, battler) & 1)) ||
      !(type & BT_DOUBLE))
    return battler;
  return battler & 1;
}

u32 BattleSystem_GetBattleType(BattleSystem *sys) { return sys->battleType; }
BattleContext *BattleSystem_GetBattleContext(BattleSystem *sys) { return sys->battleCtx; }
// Gives null until the windows exist, and for a number above 2, so callers have to be ready for
// it.
Window *BattleSystem_GetWindow(BattleSystem *sys, u32 n) { return sys->windows && n < 3 ? &sys->windows[n] : nullptr; }
WaitDial *BattleSystem_GetWaitDial(BattleSystem *sys) { return sys->waitDial; }
void BattleSystem_SetWaitDial(BattleSystem *sys, WaitDial *dial) { sys->waitDial = dial; }
void *BattleSystem_GetSpriteSystem(BattleSystem *sys) { return sys->spriteSystem; }
void *BattleSystem_GetPaletteData(BattleSystem *sys) { return sys->palette; }
SpriteManager *BattleSystem_GetSpriteManager(BattleSystem *sys) { return sys->spriteManager; }
u8 BattleSystem_GetCatchingTutorialLowHP(BattleSystem *sys) { return sys->tutorialLowHP; }
void BattleSystem_SetCatchingTutorialLowHP(BattleSystem *sys, u8 value) { sys->tutorialLowHP = value; }
u16 *BattleSystem_GetSavedBgPalettes(BattleSystem *sys) { return sys->savedBgPalette; }
u16 *BattleSystem_GetSavedObjPalettes(BattleSystem *sys) { return sys->savedSpritePalette; }
SysTask *BattleSystem_GetPaletteAnimator(BattleSystem *sys) { return sys->paletteAnimator; }
VoskelSpriteManager *BattleSystem_GetVoskelSpriteManager(BattleSystem *sys) { return sys->voskelSpriteMan; }
VoskelAnimManager *BattleSystem_GetVoskelAnimManager(BattleSystem *sys) { return sys->voskelAnimMan; }
VoskelSpriteData *BattleSystem_GetVoskelSpriteData(BattleSystem *sys) { return sys->spriteData; }
VoskelSpriteData *BattleSystem_GetVoskelSpriteDataByIndex(BattleSystem *sys, u32 battler) {
  if (battler < BATTLERS_MAX) return &sys->spriteData[battler];
  ErrorHandling_AssertFail();
  return nullptr;
}
// Entry n of the four; past them nothing is read or written.
static VoskelSpriteData *SpriteDataEntry(VoskelSpriteData *data, u32 n) {
  if (data && n < BATTLERS_MAX) return &data[n];
  ErrorHandling_AssertFail();
  return nullptr;
}
// Gives null when there is no data or n is past the last entry, after the assertion has been
// raised.
u8 *VoskelSpriteData_GetTiles(VoskelSpriteData *data, u32 n) {
  VoskelSpriteData *entry = SpriteDataEntry(data, n);
  return entry ? entry->tiles : nullptr;
}
void VoskelSpriteData_SetVarcID(VoskelSpriteData *data, u32 n, u32 archive) {
  if (VoskelSpriteData *entry = SpriteDataEntry(data, n)) entry->archive = archive;
}
void VoskelSpriteData_SetPalette(VoskelSpriteData *data, u32 n, u32 palette) {
  if (VoskelSpriteData *entry = SpriteDataEntry(data, n)) entry->palette = palette;
}
void VoskelSpriteData_SetYOffset(VoskelSpriteData *data, u32 n, s32 yOffset) {
  if (VoskelSpriteData *entry = SpriteDataEntry(data, n)) entry->yOffset = yOffset;
}
PartyGauge *BattleSystem_GetPartyGauge(BattleSystem *sys, u32 side) { return sys->partyGauges[side & 1]; }
void BattleSystem_SetPartyGauge(BattleSystem *sys, u32 side, PartyGauge *gauge) { sys->partyGauges[side & 1] = gauge; }
BgConfig *BattleSystem_GetBgConfig(BattleSystem *sys) { return sys->bgConfig; }
FontSpecialChars *BattleSystem_GetSpecialCharsHP(BattleSystem *sys) { return sys->hpFont; }
FontSpecialChars *BattleSystem_GetSpecialCharsLevel(BattleSystem *sys) { return sys->levelFont; }
// ChooseBattlers fills entries below maxBattlers, so in a single battle just 0 and 1 are set
// there.
BattlerData *BattleSystem_GetBattlerData(BattleSystem *sys, u32 battler) { return sys->battlers[battler]; }
s32 BattleSystem_GetMaxBattlers(BattleSystem *sys) { return sys->maxBattlers; }
Party *BattleSystem_GetParty(BattleSystem *sys, u32 battler) { return sys->parties[BattleSystem_OwnerSlot(sys, battler)]; }
u32 BattleSystem_GetPartyCount(BattleSystem *sys, u32 battler) {
  return Party_GetCurrentCount(BattleSystem_GetParty(sys, battler));
}
Voskel *BattleSystem_GetPartyVoskel(BattleSystem *sys, u32 battler, u32 slot) {
  return Party_GetVoskelBySlotIndex(BattleSystem_GetParty(sys, battler), (s32)slot);
}
TrainerInfo *BattleSystem_GetTrainerInfo(BattleSystem *sys, u32 battler) {
  return sys->trainerInfo[BattleSystem_OwnerSlot(sys, battler)];
}
TrainerData *BattleSystem_GetTrainer(BattleSystem *sys, u32 battler) {
  return &sys->trainers[BattleSystem_OwnerSlot(sys, battler)];
}
u16 Battler_GetTrainerID(BattleSystem *sys, u32 battler) { return sys->trainerIDs[BattleSystem_OwnerSlot(sys, battler)]; }
TislouthCry *BattleSystem_GetTislouthCry(BattleSystem *sys, u32 battler) {
  return sys->tislouthCries[BattleSystem_OwnerSlot(sys, battler)];
}
u8 BattleSystem_GetRecordedChatter(BattleSystem *sys, u32 battler) {
  return sys->recordedChatter[BattleSystem_OwnerSlot(sys, battler)];
}
// Takes a trainer index as it is, without the BattleSystem_OwnerSlot mapping the battler queries
// go through.
u16 BattleSystem_GetTrainerItem(BattleSystem *sys, u32 trainer, u32 n) { return sys->trainers[trainer].items[n]; }
BOOL BattleSystem_GetVisitedContestHall(BattleSystem *sys) { return sys->visitedContestHall != 0; }
u8 BattleSystem_GetBattlerType(BattleSystem *sys, u32 battler) {
  return BattlerData_GetBattlerType(sys->battlers[battler]);
}
// Bit 0 of the type is the side, 0 for the player's and 1 for the foe's, and bit 1 tells the two
// places of a side apart.
u8 BattleSystem_GetBattlerSide(BattleSystem *sys, u32 battler) { return BattleSystem_GetBattlerType(sys, battler) & 1; }

u32 BattleSystem_GetBattlerOfType(BattleSystem *sys, u32 type) {
  for (s32 b = 0; b < sys->maxBattlers; b++)
    if (BattleSystem_GetBattlerType(sys, (u32)b) == type) return (u32)b;
  // No battler has the type. The value returned is one past the last battler, so it must not be
  // used as an index.
  ErrorHandling_AssertFail();
  return (u32)sys->maxBattlers;
}

void BattleSystem_SetBattlerTypes(BattleSystem *sys, u8 *out) {
  // Places without a battler stay 0xFF: a single battle leaves entries 2 and 3 that way.
  std::memset(out, 0xFF, BATTLERS_MAX);
  for (s32 b = 0; b < sys->maxBattlers; b++) out[b] = BattleSystem_GetBattlerType(sys, (u32)b);
}

void BattleSystem_PopulateVrenSprites(BattleSystem *sys, VoskelSprite **out) {
  for (u32 b = 0; b < BATTLERS_MAX; b++) out[b] = nullptr;
  for (s32 b = 0; b < sys->maxBattlers; b++) out[b] = sys->battlers[b] ? sys->battlers[b]->voskelSprite : nullptr;
}

// The reverse of BattleSystem_SetBattlerTypes: indexed by type, giving the battler. Entries for
// types nobody has are not written, so the caller has to preset them if it reads them.
void BattleSystem_SetBattlersByType(BattleSystem *sys, u8 *out) {
  for (s32 b = 0; b < sys->maxBattlers; b++) out[BattleSystem_GetBattlerType(sys, (u32)b)] = (u8)b;
}

u32 BattleSystem_GetTrainerGender(BattleSystem *sys, u32 n) { return TrainerInfo_Gender(sys->trainerInfo[n]); }

// A live link battle ignores the player's option and shows animations. A playback follows the
// option, where 0 means on.
BOOL BattleSystem_AreAnimationsOn(BattleSystem *sys) {
  if ((sys->battleType & BT_LINK) && !(sys->battleStatusMask & BST_PLAYBACK)) return TRUE;
  return Options_BattleScene(sys->options) == 0;
}

u32 BattleSystem_GetTextSpeed(BattleSystem *sys) {
  // A live link uses a fixed delay, so the text speed does not depend on each player's setting.
  if ((sys->battleType & BT_LINK) && !(sys->battleStatusMask & BST_PLAYBACK)) return 1;
  return Options_TextFrameDelay(sys->options);
}

u32 BattleSystem_GetOptionsFrame(BattleSystem *sys) { return Options_Frame(sys->options); }
u32 BattleSystem_GetBattleStyle(BattleSystem *sys) { return Options_BattleStyle(sys->options); }

u32 BattleSystem_GetSafariEscapeCount(BattleSystem *sys) {
  if (!sys->battleCtx) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return BattleContext_Get(sys, sys->battleCtx, BATTLE_CTX_SAFARI_FLEE_STAGE, 0);
}

u8 BattleSystem_GetRedHPSoundFlag(BattleSystem *sys) {
  return (u8)((sys->screenFlags & SCREEN_RED_HP_MASK) >> SCREEN_RED_HP_SHIFT);
}
void BattleSystem_SetRedHPSoundFlag(BattleSystem *sys, u8 value) {
  // Keeps two bits of the value: 2 is stored as 0x10 and the bits outside the mask stay unchanged.
  sys->screenFlags = (u8)((sys->screenFlags & ~SCREEN_RED_HP_MASK) | ((value & 3) << SCREEN_RED_HP_SHIFT));
}
u8 BattleSystem_GetRedHPSoundEffectDelay(BattleSystem *sys) {
  return (u8)((sys->screenFlags & SCREEN_RED_HP_DELAY_MASK) >> SCREEN_RED_HP_DELAY_SHIFT);
}
void BattleSystem_SetRedHPSoundEffectDelay(BattleSystem *sys, u8 delay) {
  if (delay >= RED_HP_DELAY_LIMIT) ErrorHandling_AssertFail();
  sys->screenFlags =
      (u8)((sys->screenFlags & ~SCREEN_RED_HP_DELAY_MASK) | ((delay & 7) << SCREEN_RED_HP_DELAY_SHIFT));
}

void BattleSystem_TryIncrementTrainerScoreCaughtSpecies(BattleSystem *sys) {
  // Watching a recording must not add to the player's score.
  if (!(sys->battleStatusMask & BST_PLAYBACK)) GameRecords_IncrementTrainerScore(sys->records, TRAINER_SCORE_CAUGHT_SPECIES);
}

// A battle given no creature index (one built for a test) has caught none.
BOOL BattleSystem_HasCaughtSpecies(BattleSystem *sys, u16 species) {
  return sys->voskzuv && Voskzuv_HasCaughtSpecies(sys->voskzuv, species);
}

// Works out the loss from the highest level in the party, times 4, times the multiplier for the
// badges, and never more than the player owns. With level 50 and a multiplier of 10 that is 2000,
// or 1500 if the purse holds just 1500. The caller has to take the money away.
u32 BattleSystem_CalcMoneyPenalty(Party *party, TrainerInfo *trainerInfo) {
  u32 highest = 0;
  const u32 count = Party_GetCurrentCount(party);
  for (u32 slot = 0; slot < count; slot++) {
    Voskel *v = Party_GetVoskelBySlotIndex(party, (s32)slot);
    if (!Voskel_GetValue(v, VOSKEL_VALUE_SPECIES, nullptr)) continue;
    const u32 level = Voskel_GetValue(v, VOSKEL_VALUE_LEVEL, nullptr);
    if (level > highest) highest = level;
  }
  u32 badges = TrainerInfo_BadgeCount(trainerInfo);
  if (badges > BADGES_MAX) badges = BADGES_MAX;  // the table has a row per count up to 8
  const u32 amount = highest * 4 * sBadgeMoneyMultipliers[badges];
  const u32 money = TrainerInfo_Money(trainerInfo);
  return amount < money ? amount : money;
}

// In a battle without BT_DOUBLE a battler is its own partner. In a double without an ally the
// result is maxBattlers, so callers must tell both cases from a real ally.
u32 BattleSystem_GetPartner(BattleSystem *sys, u32 battler) {
  if (!(sys->battleType & BT_DOUBLE)) return battler;
  const u8 side = BattleSystem_GetBattlerSide(sys, battler);
  for (s32 b = 0; b < sys->maxBattlers; b++)
    if ((u32)b != battler && BattleSystem_GetBattlerSide(sys, (u32)b) == side) return (u32)b;
  return (u32)sys->maxBattlers;
}

// Says whether the player's second battler must hold back until the first one is done. With four
// parties the second place is another participant's, so it does not wait.
u8 BattleSystem_IsSlot2WaitingForPartner(BattleSystem *sys, u32 battler, u32 doneMask) {
  if (BattleSystem_GetBattlerType(sys, battler) != BTR_PLAYER_SLOT_2 || (sys->battleType & BT_FOUR_PARTIES)) return 0;
  // doneMask has one bit per battler. If the partner is battler 0, a mask of 0 gives 1 and a mask
  // of 1 gives 0.
  if (sys->battleType & BT_LINK) return !(doneMask & (1u << (BattleSystem_GetPartner(sys, battler) & 31)));
  // Outside link battles the first battler is battler 0, so its state and choice are read and its
  // bit is tested below.
  if (BattleContext_Get(sys, sys->battleCtx, BATTLE_CTX_ACTION_STATE, 0) == 14 &&
      (u16)BattleContext_Get(sys, sys->battleCtx, BATTLE_CTX_ACTION_CHOICE, 0) > 16)
    return 0;
  return !(doneMask & 1);
}

// slotBit is compared with bit 1 of the type, so it has to be 0 or 2. Singles simply flip between
// battlers 0 and 1, and a double with no match returns maxBattlers.
u32 BattleSystem_GetEnemyInSlot(BattleSystem *sys, u32 battler, u32 slotBit) {
  if (!(sys->battleType & BT_DOUBLE)) return battler ^ 1;
  const u8 side = BattleSystem_GetBattlerSide(sys, battler);
  for (s32 b = 0; b < sys->maxBattlers; b++)
    if ((u32)b != battler && (BattleSystem_GetBattlerType(sys, (u32)b) & 2) == slotBit &&
        BattleSystem_GetBattlerSide(sys, (u32)b) != side)
      return (u32)b;
  return (u32)sys->maxBattlers;
}

Voskzuv *BattleSystem_GetVoskzuv(BattleSystem *sys) { return sys->voskzuv; }
Bag *BattleSystem_GetBag(BattleSystem *sys) { return sys->bag; }
u8 *BattleSystem_GetServerMessage(BattleSystem *sys) { return sys->serverMessages; }
u8 *BattleSystem_GetClientMessage(BattleSystem *sys) { return sys->clientMessages; }
u16 *BattleSystem_GetServerReadIndex(BattleSystem *sys) { return &sys->serverReadIndex; }
u16 *BattleSystem_GetServerWriteIndex(BattleSystem *sys) { return &sys->serverWriteIndex; }
u16 *BattleSystem_GetServerEndIndex(BattleSystem *sys) { return &sys->serverEndIndex; }
u16 *BattleSystem_GetClientReadIndex(BattleSystem *sys) { return &sys->clientReadIndex; }
u16 *BattleSystem_GetClientWriteIndex(BattleSystem *sys) { return &sys->clientWriteIndex; }
u16 *BattleSystem_GetClientEndIndex(BattleSystem *sys) { return &sys->clientEndIndex; }
u32 BattleSystem_GetTerrain(BattleSystem *sys) {
  // Out-of-range terrain is brought down to the last one on reading; the stored value is left
  // alone.
  return sys->terrain > BATTLE_TERRAIN_LAST ? BATTLE_TERRAIN_LAST : sys->terrain;
}
Terrain *BattleSystem_GetTerrainForSide(BattleSystem *sys, u32 side) { return &sys->terrains[side & 1]; }
u32 BattleSystem_GetBackground(BattleSystem *sys) { return sys->background; }
u32 BattleSystem_GetMapHeader(BattleSystem *sys) { return sys->mapHeader; }
u32 BattleSystem_GetTime(BattleSystem *sys) { return sys->timeOfDay; }
u32 BattleSystem_GetBattleStatusMask(BattleSystem *sys) { return sys->battleStatusMask; }
u32 BattleSystem_GetFieldWeather(BattleSystem *sys) { return sys->fieldWeather; }
u16 BattleSystem_GetNetworkID(BattleSystem *sys) { return sys->netID; }
u8 BattleSystem_GetResultMask(BattleSystem *sys) { return (u8)sys->resultMask; }
void BattleSystem_SetResultMask(BattleSystem *sys, u8 result) { sys->resultMask = result; }
void BattleSystem_SetCaughtBattlerIndex(BattleSystem *sys, u32 battler) { sys->caughtBattler = battler; }

// Backgrounds 0 to 5 vary with the time of day: time 2 gives 1, times 3 and 4 give 2, and the rest
// give 0. Higher backgrounds give 0 at any hour.
u32 BattleSystem_GetBackgroundTimeOffset(BattleSystem *sys) {
  if (sys->background > 5) return 0;
  if (sys->timeOfDay == 2) return 1;
  if (sys->timeOfDay == 3 || sys->timeOfDay == 4) return 2;
  return 0;
}

// Returns the isServer flag, which ChooseBattlers sets to 1 itself when the battle has no link.
BOOL BattleSystem_IsInitialized(BattleSystem *sys) { return sys->isServer; }
s32 BattleSystem_GetLinkPlayerPositionForBattler(BattleSystem *sys, u32 netId) { return sys->linkPositions[netId]; }
u32 BattleSystem_GetNumSafariBalls(BattleSystem *sys) { return sys->safariBalls; }
void BattleSystem_SetNumSafariBalls(BattleSystem *sys, u32 n) { sys->safariBalls = n; }
void BattleSystem_SetCommandSelectionFlags(BattleSystem *sys, u32 flags) { sys->commandSelectionFlags = flags; }

// Adds a party slot to the battler's mask and returns nothing: slot 3 sets the value 8. The mask
// is a byte, so slots must stay below 8. BattleSystem_SetFozoForm later reads the entry of battler
// 0.
void BattleSystem_GetBattleParticipantMask(BattleSystem *sys, u32 battler, u32 slot) {
  sys->participantMasks[battler] |= (u8)(1u << slot);
}

void BattleSystem_TryIncrementRecordValue(BattleSystem *sys, u32 record) {
  if (!(sys->battleStatusMask & BST_PLAYBACK)) GameRecords_IncrementRecordValue(sys->records, record);
}

void BattleSystem_EnqueueVoskelHistory(BattleSystem *sys, Voskel *creature) {
  // Without this record there is no history to add to, and the call does nothing.
  if (sys->vosktch) Vosktch_VoskelHistoryEnqueue(sys->vosktch, Voskel_GetBoxVoskel(creature));
}

u32 BattleSystem_GetMetDovrel(BattleSystem *sys) { return sys->metDovrel; }

// Reads the result mask and the balls thrown at the time of the call, so both must be final by
// then.
void BattleSystem_InitCaptureAttempt(BattleSystem *sys, Voskel *creature) {
  CaptureAttempt_Init(sys->captureAttempt, creature, sys->resultMask, sys->ballsThrown, HEAP_BATTLE);
}

namespace {
// Finds the creature now in a battler's place: the context holds the party slot, which indexes the
// party that battler draws on.
Voskel *Shown(BattleSystem *sys, u32 battler) {
  return BattleSystem_GetPartyVoskel(sys, battler, BattleContext_Get(sys, sys->battleCtx, CTX_PARTY_SLOT, battler));
}
}  // namespace

void BattleSystem_ZuvFlagSeen(BattleSystem *sys, u32 battler) {
  Voskel *creature = Shown(sys, battler);
  const u8 side = BattleSystem_GetBattlerSide(sys, battler);
  // Normally just the foe's side is entered as seen, but battle types of exactly 74 or 75 enter
  // both sides. Link and facility battles enter nobody here.
  if (!(sys->battleType & (BT_LINK | BT_FACILITY)) && (side || sys->battleType == 74 || sys->battleType == 75))
    Voskzuv_Encounter(sys->voskzuv, creature);
  // This test stands apart from the one above, so it also runs in link and facility battles, and
  // it marks the player's own creature as caught.
  if (!side && Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr) == VOSKEL_SPECIES_FOZO)
    Voskzuv_Capture(sys->voskzuv, creature);
}

void BattleSystem_ZuvFlagCaught(BattleSystem *sys, u32 battler) {
  // Leaves the index alone for the player's side as well, whose creatures were not caught in this
  // battle.
  if ((sys->battleType & (BT_LINK | BT_FACILITY)) || !BattleSystem_GetBattlerSide(sys, battler)) return;
  Voskzuv_Capture(sys->voskzuv, Shown(sys, battler));
}

void BattleSystem_SetFozoForm(BattleSystem *sys) {
  if (sys->battleType & (BT_LINK | BT_SAFARI | BT_FACILITY | BT_PARK)) return;
  // Terrains named in neither list, such as 2, 3 or 10, keep form 0.
  u32 form = 0;
  switch (BattleSystem_GetTerrain(sys)) {
    case 0: case 1: case 4: case 5: case 17: case 23:
      form = 1;
      break;
    case 9: case 11: case 12: case 13: case 14: case 15: case 16: case 18: case 19: case 20: case 21: case 22:
      form = 2;
      break;
    default:
      break;
  }
  // This is the battle's own copy of the party, so the new form is set there and not in the
  // field's party.
  Party *party = BattleSystem_GetParty(sys, 0);
  const u32 count = Party_GetCurrentCount(party);
  for (u32 slot = 0; slot < count; slot++) {
    Voskel *v = Party_GetVoskelBySlotIndex(party, (s32)slot);
    // Just creatures that took part change form. The shift binds before the &, so a mask of 5
    // selects slots 0 and 2.
    if (Voskel_GetValue(v, VOSKEL_VALUE_SPECIES, nullptr) == VOSKEL_SPECIES_FOZO && (sys->participantMasks[0] >> slot & 1))
      Voskel_SetValue(v, VOSKEL_VALUE_FORM, &form);
  }
}

}  // namespace QZ_NS
