// The battle's setup readers and its numbering of clients, battler ids and
// battle positions: sides, allies, opponents, view positions, the
// expansion of a move's range into positions, and the money at stake.
#include "m1/btl_main_query.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/btl_main.h"
#include "m1/btl_net.h"
#include "m1/btl_server.h"
#include "m1/bag_save.h"
#include "m1/halox_save.h"
#include "m1/pass_power.h"
#include "m1/text_speed.h"
#include "m1/player_info.h"
#include "m1/record.h"
#include "m1/voskzuv.h"
#include "m1/strbuf.h"
#include "m1/trainer_battle_setup.h"
#include "m1/btl_vren.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

// The first battler id of each client; a base past 18 gives it no ids.
QZ_MACHDATA u8 btl_main_query_sBaseVrenIDs[BTL_CLIENTS];
QZ_ASSET(QZ_GAME_CODE, "btl_main_query_sBaseVrenIDs", btl_main_query_sBaseVrenIDs, "u8")
// View positions of doubles, then triples and rotations: the other side's
// row, then the player's side's, by the position's index on its side.
QZ_MACHDATA u8 btl_main_query_sViewPos[2][2][3];
QZ_ASSET(QZ_GAME_CODE, "btl_main_query_sViewPos", btl_main_query_sViewPos, "u8")

QZ_MACHDATA BtlAdjacentOpponents btl_main_query_sAdjacentOpponents[BTL_POSITIONS];
QZ_ASSET(QZ_GAME_CODE, "btl_main_query_sAdjacentOpponents", btl_main_query_sAdjacentOpponents, "u8*8")

namespace {
// The order of the TYPE_ values matters, since BtlMain_IsCommMulti tests for TYPE_FACILITY and
// above with a single comparison.
enum : u32 {
  TYPE_WILD = 0,
  TYPE_TRAINER = 1,
  TYPE_FACILITY = 2,
  TYPE_COMM = 3,
  FLAG_NO_EXP = 512,
  VRENS_PER_CLIENT = 6,
  BASE_LAST = 18,
  ROTATE_RIGHT = 2,
  ROTATE_LEFT = 3,
  AI_WILD_KIND = 2048,
  HEAP_BATTLE = 18,
  AI_WILD_DOUBLE = 128,
};

u32 Style(const BtlMainModule *main) { return main->setup->rule; }
u32 Type(const BtlMainModule *main) { return main->setup->competitor; }
u32 Other(u32 side) { return side ^ 1; }
// Positions alternate between the sides: the low bit is the side and the rest is the index on it.
// Position 5 is index 2 on side 1.
u32 IndexOf(u32 pos) { return pos / 2; }

// Appends a position to a list.
void Put(u8 *out, u32 &n, u32 pos) { out[n++] = (u8)pos; }
} // namespace

// ---------------------------------------------------------------- setup readers

u32 BtlSetup_GetBattleType(const BtlMainModule *main) { return Type(main); }
u32 BtlSetup_GetBattleStyle(const BtlMainModule *main) { return Style(main); }
BOOL BtlSetup_IsBattleType(const BtlMainModule *main, u32 bits) { return BtlSetup_CheckFlag(main->setup, bits) != 0; }
u32 GetCommMode(const BtlMainModule *main) { return main->setup->linkMode; }
BOOL IsMultiMode(const BtlMainModule *main) { return main->setup->multiMode != 0; }
BOOL BtlMain_IsCommMulti(const BtlMainModule *main) { return IsMultiMode(main) && Type(main) >= TYPE_FACILITY; }
BOOL BtlMain_IsLinkBattleType(const BtlMainModule *main) {
  return Type(main) == TYPE_FACILITY || Type(main) == TYPE_COMM;
}
BOOL BtlMain_IsCommCompetitor(const BtlMainModule *main) { return Type(main) == TYPE_COMM; }

u32 GetRunMode(const BtlMainModule *main) {
  if (Type(main) == TYPE_WILD) return 0;
  return BtlMain_IsLinkBattleType(main) ? 2 : 1;
}

BOOL IsExpGainEnabled(const BtlMainModule *main) {
  return (Type(main) == TYPE_WILD || Type(main) == TYPE_TRAINER) && !BtlSetup_IsBattleType(main, FLAG_NO_EXP);
}

// True only for a single trainer battle with link mode 0 whose options hold battle style 0.
// Without an options record the answer is FALSE.
BOOL IsSwitchMode(const BtlMainModule *main) {
  if (Type(main) != TYPE_TRAINER || Style(main) != BTL_RULE_SINGLE || GetCommMode(main) != 0) return FALSE;
  const auto *options = static_cast<const Config *>(main->setup->options);
  return options && Config_GetBattleStyle(options) == 0;
}

BOOL IsBattleSceneOff(const BtlMainModule *main) { return (main->flags & BTLMAIN_SCENE_OFF) != 0; }
s32 GetTextWait(const BtlMainModule *main) { return TextSpeed_GetWait(main->textSpeed); }
BtlFieldStatus *GetFieldEffectData(const BtlMainModule *main) { return &main->setup->field; }
// Only wild and trainer battles hand out the support pointer, so callers must expect null for the
// other types.
void *GetCommPlayerSupport(const BtlMainModule *main) {
  return Type(main) == TYPE_WILD || Type(main) == TYPE_TRAINER ? main->setup->linkSupport : nullptr;
}
GameData *GetGameData(const BtlMainModule *main) { return main->setup->gameData; }
void *GetBagSave(const BtlMainModule *main) { return main->setup->bag; }
void *GetBagCursor(const BtlMainModule *main) { return main->setup->bagCursor; }
PlayerInfo *GetPlayerInfo(const BtlMainModule *main) { return main->playerProfile; }
u32 GetZuvCaughtCount(const BtlMainModule *main) {
  auto *zuv = static_cast<VoskZuvSave *>(main->setup->creatureIndex);
  return zuv ? VoskZuv_GetCaughtNoNational(zuv) : 0;
}
u16 BtlMain_GetCommandTimeLimit(const BtlMainModule *main) { return main->commandTimeLimit; }
u16 BtlMain_GetGameTimeLimit(const BtlMainModule *main) { return main->gameTimeLimit; }
u32 GetBadgeCount(const BtlMainModule *main) { return main->setup->badges; }

// The highest position number, not a count. Styles other than single and double get 5, even those
// for which GetActivePosCount gives one position a side.
u32 GetValidPosMax(const BtlMainModule *main) {
  switch (Style(main)) {
  case BTL_RULE_SINGLE: return 1;
  case BTL_RULE_DOUBLE: return 3;
  default: return 5;
  }
}

u32 GetActivePosCount(const BtlMainModule *main) {
  switch (Style(main)) {
  case BTL_RULE_DOUBLE: return 2;
  case BTL_RULE_TRIPLE: return 3;
  default: return 1;
  }
}

// Works because the sides alternate: with 2 active positions a side, as in doubles, exactly
// positions 0 to 3 pass.
BOOL IsActivePos(const BtlMainModule *main, u32 pos) { return pos < 2 * GetActivePosCount(main); }
BtlField *GetBtlField(const BtlMainModule *main) { return main->fieldCopy; }

// ---------------------------------------------------------------- clients and positions

BOOL DoesClientExist(const BtlMainModule *main, u32 client) {
  // A client exists if it owns at least one position. The range check comes first so that an
  // out-of-range filler in posClient cannot match.
  if (client >= BTL_CLIENTS) return FALSE;
  for (u8 c : main->posClient)
    if (c == client) return TRUE;
  return FALSE;
}

u32 GetPlayerClientID(const BtlMainModule *main) { return main->playerClientID; }
u32 GetClientSide(u32 client) { return client & 1; }
u32 GetPosSide(u32 pos) { return pos & 1; }
BOOL IsPlayerSide(const BtlMainModule *main, u32 side) { return side == GetClientSide(main->playerClientID); }
BOOL AreClientsOnOppositeSides(u32 a, u32 b) { return ((a ^ b) & 1) != 0; }
// Clients on one side are two apart, so 1 and 3 are allies. A client also counts as its own ally.
BOOL IsAllyClientID(u32 a, u32 b) { return a == b || (a + 2) % 4 == b; }

u32 GetAllyClientID(const BtlMainModule *main, u32 client) {
  const u32 ally = (client + 2) % 4;
  return DoesClientExist(main, ally) ? ally : (u32)BTL_CLIENT_NONE;
}
u32 GetPlayerAllyClientID(const BtlMainModule *main) { return GetAllyClientID(main, main->playerClientID); }

// The first opponent is client 0 or 1 on the other side, and n = 1 asks for the one two above it.
// For client 2, n = 1 gives 3 if that client exists and otherwise falls back to 1.
u32 GetOpponentClientID(const BtlMainModule *main, u32 client, u32 n) {
  const u32 first = Other(client & 1);
  if (n == 1 && DoesClientExist(main, first + 2)) return first + 2;
  return first;
}
u32 GetPlayerOpponentClientID(const BtlMainModule *main, u32 n) {
  return GetOpponentClientID(main, main->playerClientID, n);
}

// Setup slots are numbered from the player's point of view: 0 is the player, 2 the ally, 1 and 3
// the opponents. With the player as client 1, client 0 maps to slot 1, client 2 to slot 3 and
// client 3 to slot 2.
u32 ClientIDToSetupIndex(u32 playerClient, u32 client) {
  if (client == playerClient) return 0;
  if (!AreClientsOnOppositeSides(playerClient, client)) return 2;
  return client < 2 ? 1 : 3;
}

u32 BattlePosToClientID(const BtlMainModule *main, u32 pos) {
  return pos < BTL_POSITIONS ? main->posClient[pos] : (u32)BTL_CLIENT_NONE;
}
u32 GetClientIDFromPos(const BtlMainModule *main, u32 pos) { return BattlePosToClientID(main, pos); }

// Finds the client's position number n, counting from 0. The countdown sits behind the && and so
// moves only on the client's own positions: with owners 0, 1, 0, 1, client 0 and n = 1 give
// position 2.
u32 GetClientBattlePos(const BtlMainModule *main, u32 client, u32 n) {
  for (u32 pos = 0; pos < BTL_POSITIONS; pos++)
    if (main->posClient[pos] == client && n-- == 0) return pos;
  return BTL_POS_NONE;
}

u32 GetClientPosCount(const BtlMainModule *main, u32 client) {
  u32 count = 0;
  for (u8 c : main->posClient) count += c == client;
  return count;
}

// The reverse of GetClientBattlePos: the result is the n that leads back to this position.
u32 CountClientPosBefore(const BtlMainModule *main, u32 pos) {
  if (pos >= BTL_POSITIONS) return 0;
  u32 count = 0;
  for (u32 p = 0; p < pos; p++) count += main->posClient[p] == main->posClient[pos];
  return count;
}
u32 GetPosIndexInClient(const BtlMainModule *main, u32 pos) { return CountClientPosBefore(main, pos); }

u32 GetClientBaseVrenID(u32 client) { return client < BTL_CLIENTS ? btl_main_query_sBaseVrenIDs[client] : 0; }

// Each client owns six ids in a row from its base, so a base of 6 covers 6 to 11. An id that
// nobody owns also gives 0, so the result does not tell whether the id was valid.
u32 VrenIDToClientID(u32 battler) {
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    const u32 base = btl_main_query_sBaseVrenIDs[c];
    if (base <= BASE_LAST && battler >= base && battler < base + VRENS_PER_CLIENT) return c;
  }
  return 0;
}
u32 GetClientIDFromVrenID(u32 battler) { return VrenIDToClientID(battler); }

// Singles use view position 0 for the player's side and 1 for the other. The other styles read the
// table, where the remainder by 3 keeps the index inside its row.
u32 BattlePosToViewPos(const BtlMainModule *main, u32 pos) {
  const BOOL player = IsPlayerSide(main, GetPosSide(pos));
  if (Style(main) == BTL_RULE_SINGLE) return player ? 0 : 1;
  const u32 style = Style(main) == BTL_RULE_DOUBLE ? 0 : 1;
  return btl_main_query_sViewPos[style][player ? 1 : 0][IndexOf(pos) % 3];
}

// Even view positions are the player's side and odd ones the opponent's. Outside singles they
// start at 2, and a lower value would wrap around in the unsigned subtraction. If the player is on
// side 1, views 2, 4, 3 and 5 give positions 1, 3, 0 and 2.
u32 ViewPosToBattlePos(const BtlMainModule *main, u32 viewPos) {
  const u32 own = GetClientSide(main->playerClientID);
  if (Style(main) == BTL_RULE_SINGLE) return viewPos % 2 == 0 ? own : Other(own);
  return viewPos % 2 == 0 ? viewPos - 2 + own : viewPos - 3 + Other(own);
}

// Ids 0 to 11 are side 0 and higher ones side 1. This matches GetClientSide only while the base
// table gives clients 0 and 2 the ids below 12.
u32 GetSideFromVrenID(u32 battler) { return battler > 11 ? 1 : 0; }
u32 GetSideFromOpposingVrenID(u32 battler) { return Other(GetSideFromVrenID(battler)); }
u32 GetOpposingSide(u32 side) { return side == 0 ? 1 : 0; }
BOOL IsAllyVrenID(u32 a, u32 b) { return GetSideFromVrenID(a) == GetSideFromVrenID(b); }

// Here n is an index on the other side: from position 2, n = 1 gives position 3.
u32 GetOpposingPos(u32 pos, u32 n) { return 2 * n + Other(GetPosSide(pos)); }
u32 GetOpposingPosForStyle(u32 pos, u32 n) { return GetOpposingPos(pos, n); }
u32 GetPosOnSameSide(u32 pos, u32 n) { return 2 * n + GetPosSide(pos); }

// Only doubles have a single partner. In the other styles the position itself comes back.
u32 GetPartnerPos(const BtlMainModule *main, u32 pos) {
  return Style(main) == BTL_RULE_DOUBLE ? (pos + 2) % 4 : pos;
}

BOOL IsTripleCenterPos(u32 pos) { return pos == 2 || pos == 3; }

// The sides face each other, so the indexes run in opposite directions. In doubles position 0
// faces 3, and in triples 0 faces 5, 2 faces 3 and 4 faces 1.
u32 GetFacingPos(u32 style, u32 pos) {
  const u32 i = IndexOf(pos);
  u32 j = 0;
  if (style == BTL_RULE_DOUBLE) j = i ^ 1;
  else if (style == BTL_RULE_TRIPLE) j = i == 0 ? 2 : i == 2 ? 0 : 1;
  return GetOpposingPos(pos, j);
}

// For a triple's edge positions, the opponent out of reach is the one with the same index, since
// the one across has the mirrored index. Position 0 gives 1. The centre reaches everyone, so it
// returns FALSE and leaves out untouched.
BOOL GetNonAdjacentOpponentPos(u32 pos, u32 *out) {
  if (IsTripleCenterPos(pos)) return FALSE;
  *out = GetOpposingPos(pos, IndexOf(pos));
  return TRUE;
}

const BtlAdjacentOpponents *GetAdjacentOpponentData(u32 pos) {
  return pos < BTL_POSITIONS ? &btl_main_query_sAdjacentOpponents[pos] : nullptr;
}

BOOL IsAdjacentOpponent(u32 pos, u32 other) {
  if (pos >= BTL_POSITIONS) return FALSE;
  const BtlAdjacentOpponents &a = btl_main_query_sAdjacentOpponents[pos];
  // The table's counts are capped at 3, so a larger count cannot carry the search past what is
  // treated as the end of the list.
  for (u32 i = 0; i < a.firstCount && i < 3; i++)
    if (a.first[i] == other) return TRUE;
  for (u32 i = 0; i < a.secondCount && i < 3; i++)
    if (a.second[i] == other) return TRUE;
  return FALSE;
}

// The in and out slots mirror each other: turning right brings in slot 1 and pairs it with out
// slot 2, and turning left swaps the two. Any other direction gives 0 in both functions.
u32 GetRotationInSlot(u32 direction) { return direction == ROTATE_RIGHT ? 1 : direction == ROTATE_LEFT ? 2 : 0; }
u32 GetRotationOutSlot(u32 direction) { return direction == ROTATE_RIGHT ? 2 : direction == ROTATE_LEFT ? 1 : 0; }

u32 GetMultiTrainerIndex(const BtlMainModule *main, u32 client) {
  return IsMultiMode(main) && (client == 2 || client == 3) ? 1 : 0;
}
u32 GetPlayerMultiTrainerIndex(const BtlMainModule *main) { return GetMultiTrainerIndex(main, main->playerClientID); }

// ---------------------------------------------------------------- trainer records

BOOL IsClientNPCTrainer(const BtlMainModule *main, u32 client) {
  // A client is an NPC when it has no player profile. That includes a record just reset by
  // BtlMain_InitTrainers.
  return client < BTL_CLIENTS && main->trainers[client].profile == nullptr;
}

u16 GetClientTrainerItem(const BtlMainModule *main, u32 client, u32 index) {
  if (!IsClientNPCTrainer(main, client) || index >= 4) return 0;
  return main->trainers[client].items[index];
}

// Wild battles have no trainer record to ask, so their flags come from the setup and the style,
// and the wild-kind flag takes precedence over doubles. Clients with a player profile get 0.
u32 GetClientAIFlags(const BtlMainModule *main, u32 client) {
  if (Type(main) == TYPE_WILD) {
    if (BtlSetup_IsBattleType(main, BTL_FLAG_WILD_KIND)) return AI_WILD_KIND;
    return Style(main) == BTL_RULE_DOUBLE ? (u32)AI_WILD_DOUBLE : 0u;
  }
  return IsClientNPCTrainer(main, client) ? main->trainers[client].aiFlags : 0;
}

u16 GetClientTrainerID(const BtlMainModule *main, u32 client) {
  return client < BTL_CLIENTS ? main->trainers[client].trainerId : 0;
}
u16 GetClientTrainerClass(const BtlMainModule *main, u32 client) {
  return client < BTL_CLIENTS ? main->trainers[client].trainerClass : 0;
}
PlayerInfo *GetClientPlayerInfo(const BtlMainModule *main, u32 client) {
  return client < BTL_CLIENTS ? main->trainers[client].profile : nullptr;
}

void BtlMain_InitTrainers(BtlMainModule *main) {
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    main->trainers[c].profile = nullptr;
    main->trainers[c].trainerId = 0;
    main->trainers[c].aiFlags = 0;
    main->chatter[c] = nullptr;
  }
}

// Leaves the profile null, which marks the client as an NPC. A null source gives a blank record.
// The name is cloned, so the record owns its copy and BtlMain_FreeTrainers can free it.
void BtlClientTrainer_SetFromSetup(BtlClientTrainer *trainer, const TrainerBattleSetup *from, HeapID heap) {
  trainer->profile = nullptr;
  if (!from) {
    trainer->trainerId = 0;
    trainer->trainerClass = 0;
    trainer->name = nullptr;
    trainer->aiFlags = 0;
    for (u16 &item : trainer->items) item = 0;
    trainer->firstMessage = QMSData{};
    trainer->secondMessage = QMSData{};
    return;
  }
  trainer->trainerId = (u16)from->trainerId;
  trainer->trainerClass = (u16)from->trainerClass;
  trainer->name = from->name ? QJL_StrBufClone(from->name, heap) : nullptr;
  trainer->aiFlags = from->aiFlags;
  for (u32 i = 0; i < 4; i++) trainer->items[i] = from->items[i];
  trainer->firstMessage = from->sentences[0];
  trainer->secondMessage = from->sentences[1];
}

// Takes copies of the profile and the name, so the caller keeps its own. A player has no trainer
// id, items or AI flags, and the class field holds the player's gender.
void BtlClientTrainer_SetFromPlayer(BtlClientTrainer *trainer, const PlayerInfo *profile, HeapID heap) {
  trainer->profile = PlayerInfo_Create(heap);
  if (trainer->profile) PlayerInfo_Copy(profile, trainer->profile);
  trainer->trainerId = 0;
  trainer->trainerClass = (u16)getTrainerGender(profile);
  trainer->name = copyTrainerNameToNewStrbuf(profile, heap);
  trainer->aiFlags = 0;
  for (u16 &item : trainer->items) item = 0;
  trainer->firstMessage = QMSData{};
  trainer->secondMessage = QMSData{};
}

void BtlClientTrainer_SetFromComm(BtlClientTrainer *trainer, const BtlNetCommTrainer *from, HeapID heap) {
  // The head is the sender's trainer record up to its first message; its name pointer is not ours.
  TrainerBattleSetup head{};
  std::memcpy(&head, from->head, BTLNET_TRAINER_HEAD);
  head.name = nullptr;
  BtlClientTrainer_SetFromSetup(trainer, &head, heap);
  // The received length is limited to the name array, so neither the copy out of the packet nor
  // the local buffer, which has one extra unit for the terminator, can overrun. With length 0 the
  // name stays null.
  const u32 length = from->nameLength < BTLNET_TRAINER_NAME ? from->nameLength : BTLNET_TRAINER_NAME;
  if (!length) return;
  u16 units[BTLNET_TRAINER_NAME + 1];
  // The length counts 16-bit units, hence the doubling to bytes.
  std::memcpy(units, from->name, 2 * length);
  units[length] = QJL_StrBufGetTerminator();
  trainer->name = QJL_StrBufCreate(length + 1, heap);
  QJL_StrBufCopyString(trainer->name, units, length + 1);
}

void BtlMain_SetupClientTrainer(BtlMainModule *main, u32 client, HeapID heap) {
  if (client >= BTL_CLIENTS) return;
  const u32 slot = ClientIDToSetupIndex(main->playerClientID, client);
  const TrainerBattleSetup *from = main->setup->trainers[slot];
  const PlayerInfo *player = main->setup->players[slot];
  // The player record is used only when the slot has no trainer or one with id 0, so a real
  // trainer entry wins if both are present.
  if ((!from || from->trainerId == 0) && player) BtlClientTrainer_SetFromPlayer(&main->trainers[client], player, heap);
  else BtlClientTrainer_SetFromSetup(&main->trainers[client], from, heap);
}

// A replay fills clients 0 and 1 from the setup slots, because the recorded player may be either
// of them. Otherwise client 0 is the local player and client 1 comes from setup slot 1.
void BtlMain_SetupTrainers(BtlMainModule *main, HeapID heap) {
  if (IsRecPlayMode(main)) {
    BtlMain_SetupClientTrainer(main, 0, heap);
    BtlMain_SetupClientTrainer(main, 1, heap);
    return;
  }
  if (main->playerProfile) BtlClientTrainer_SetFromPlayer(&main->trainers[0], main->playerProfile, heap);
  BtlClientTrainer_SetFromSetup(&main->trainers[1], main->setup->trainers[1], heap);
}

// The pointers are nulled after freeing, so a second call finds nothing to free.
void BtlMain_FreeTrainers(BtlMainModule *main) {
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    BtlClientTrainer &t = main->trainers[c];
    if (t.profile) QJL_HeapFree(t.profile);
    if (t.name) QJL_StrBufFree(t.name);
    if (main->chatter[c]) QJL_HeapFree(main->chatter[c]);
    t.profile = nullptr;
    t.name = nullptr;
    main->chatter[c] = nullptr;
  }
}

// The class is written only if the caller passes a pointer for it. The name stays owned by the
// trainer record and is gone after BtlMain_FreeTrainers.
const QJL_StrBuf *GetClientTrainerName(const BtlMainModule *main, u32 client, u16 *trainerClass) {
  if (client >= BTL_CLIENTS) return nullptr;
  if (trainerClass) *trainerClass = main->trainers[client].trainerClass;
  return main->trainers[client].name;
}

// Only NPC trainers in facility battles have these messages. Any kind other than 1 gives the first
// one.
const QMSData *GetClientTrainerMsg(const BtlMainModule *main, u32 client, u32 kind) {
  if (Type(main) != TYPE_FACILITY || !IsClientNPCTrainer(main, client)) return nullptr;
  return kind == 1 ? &main->trainers[client].secondMessage : &main->trainers[client].firstMessage;
}

// ---------------------------------------------------------------- range expansion

u32 ExpandPosFlagsSingle(u32 kind, u32 user, u8 *out) {
  u32 n = 0;
  switch (kind) {
  // With one position a side, the kinds that aim at opponents all come down to the same target.
  // Kinds that need an ally fall to the default and give no positions.
  case 1: case 2: case 6: Put(out, n, GetOpposingPos(user, 0)); break;
  case 3: Put(out, n, user); break;
  case 5: case 8: Put(out, n, 0), Put(out, n, 1); break;
  default: break;
  }
  return n;
}

u32 ExpandPosFlagsDouble(u32 kind, u32 user, u8 *out) {
  u32 n = 0;
  // The partner is two positions on, wrapping at 4, so position 3 gives 1.
  const u32 partner = (user + 2) % 4;
  switch (kind) {
  case 1: case 6: Put(out, n, GetOpposingPos(user, 0)), Put(out, n, GetOpposingPos(user, 1)); break;
  case 2:
    Put(out, n, GetOpposingPos(user, 0)), Put(out, n, GetOpposingPos(user, 1));
    Put(out, n, partner);
    break;
  // Listed with the lower position first, whoever the user is: users 0 and 2 both give 0, 2. Kind
  // 7 puts the user first instead.
  case 3: Put(out, n, user < partner ? user : partner), Put(out, n, user < partner ? partner : user); break;
  case 4: case 9: Put(out, n, partner); break;
  case 5: case 8: for (u32 p = 0; p < 4; p++) Put(out, n, p); break;
  case 7: Put(out, n, user), Put(out, n, partner); break;
  default: break;
  }
  return n;
}

// Reach depends on where the user stands: the centre reaches everyone, an edge only its
// neighbours. Kind 2 from position 0 gives opponents 3 and 5, then ally 2. The order of the calls
// in each case is the order of the output.
u32 ExpandPosFlagsTriple(u32 kind, u32 user, u8 *out) {
  u32 n = 0;
  const u32 i = IndexOf(user);
  const BOOL centre = i == 1;
  // Opponents: by index in the centre, else the centre and the one across.
  auto nearOpponents = [&] {
    if (centre) {
      for (u32 j = 0; j < 3; j++) Put(out, n, GetOpposingPos(user, j));
    } else {
      Put(out, n, GetOpposingPos(user, 1));
      Put(out, n, GetOpposingPos(user, 2 - i));
    }
  };
  auto allies = [&] {
    for (u32 j = 0; j < 3; j++)
      if (j != i && (centre || j == 1)) Put(out, n, GetPosOnSameSide(user, j));
  };
  switch (kind) {
  case 2: nearOpponents(), allies(); break;
  case 3: allies(), Put(out, n, user); break;
  case 4: case 9: allies(); break;
  case 5: nearOpponents(), allies(), Put(out, n, user); break;
  // All three opponents regardless of distance. From an edge the centre one comes first, so user 4
  // gives 3, 1, 5.
  case 6:
    if (centre) {
      nearOpponents();
    } else {
      Put(out, n, GetOpposingPos(user, 1));
      for (u32 j : {0u, 2u}) Put(out, n, GetOpposingPos(user, j));
    }
    break;
  case 7: for (u32 j = 0; j < 3; j++) Put(out, n, GetPosOnSameSide(user, j)); break;
  // Every position on the field, unlike kind 5, which leaves out those an edge user cannot reach.
  case 8: for (u32 p = 0; p < BTL_POSITIONS; p++) Put(out, n, p); break;
  default: nearOpponents(); break;  // kind 1, 0 and others
  }
  return n;
}

// A value below 256 is a plain position. Above that the high byte is the range kind and the low
// byte the user, so 0x0302 means kind 3 from position 2, which in doubles gives 0 and 2. The
// caller's buffer needs room for BTL_POSITIONS entries.
u32 ExpandPosFlags(const BtlMainModule *main, u16 value, u8 *out) {
  if (value < 256) {
    if (value == BTL_POS_NONE) return 0;
    out[0] = (u8)value;
    return 1;
  }
  const u32 user = value & 0xFF, kind = value >> 8;
  if (user >= BTL_POSITIONS) return 0;
  switch (Style(main)) {
  case BTL_RULE_DOUBLE: return ExpandPosFlagsDouble(kind, user, out);
  case BTL_RULE_TRIPLE: return ExpandPosFlagsTriple(kind, user, out);
  // Styles other than double and triple expand like singles, with one target position a side.
  default: return ExpandPosFlagsSingle(kind, user, out);
  }
}

u32 VrenIDToBattlePos(const VoskCon *con, u32 battler) {
  const u32 client = VrenIDToClientID(battler);
  for (u32 i = 0; i < con->parties[client].count && i < BTL_PARTY_MEMBERS; i++) {
    const BattleVren *m = con->parties[client].members[i];
    // The member's place in the party is also the index among its client's positions. With
    // positions 0 and 2, party slot 1 stands at 2, and slot 2 gives BTL_POS_NONE because it is not
    // on the field.
    if (m && GetVrenID(m) == battler) return GetClientBattlePos(con->owner, client, i);
  }
  return BTL_POS_NONE;
}

u32 VrenIDToViewPos(const VoskCon *con, u32 battler) {
  const u32 pos = VrenIDToBattlePos(con, battler);
  return pos == BTL_POS_NONE ? 255 : BattlePosToViewPos(con->owner, pos);
}

u32 ExpandPosFlagsToVrenIDs(VoskCon *con, u16 value, u8 *out) {
  u8 positions[BTL_POSITIONS];
  const u32 n = ExpandPosFlags(con->owner, value, positions);
  u32 count = 0;
  for (u32 i = 0; i < n; i++) {
    const BattleVren *v = VoskCon_GetPosVren(con, positions[i]);
    // Empty positions and fainted battlers are dropped, so the count can be smaller than the
    // range, or 0. The order of the positions is kept.
    if (v && !IsFainted(v)) out[count++] = GetVrenID(v);
  }
  return count;
}

// ---------------------------------------------------------------- money and results

u32 FixPrizeMoney(BtlMainModule *main) {
  // The flag makes the calculation run once; without it, every call would double the prize and
  // apply the power again. SetMoneyDoubled must come before the first call to affect the prize.
  if (!(main->flags & BTLMAIN_PRIZE_FIXED)) {
    if (main->flags & BTLMAIN_MONEY_DOUBLED) main->prizeMoney *= 2;
    main->prizeMoney = PassPower_ApplyPrizeMoney(main->prizeMoney);
    main->flags |= BTLMAIN_PRIZE_FIXED;
  }
  return main->prizeMoney;
}

// Once the prize is fixed, further amounts are ignored and the old total is returned. The sum is
// made in 64 bits so that a large amount meets the limit instead of wrapping around.
u32 AddBonusMoney(BtlMainModule *main, u32 amount) {
  if (!(main->flags & BTLMAIN_PRIZE_FIXED)) {
    const u64 bonus = (u64)main->bonusMoney + amount;
    main->bonusMoney = bonus > BTL_MONEY_MAX ? (u32)BTL_MONEY_MAX : (u32)bonus;
  }
  return main->bonusMoney;
}

// The doubling is applied on reading and not stored, so repeated calls give the same sum, again
// held to BTL_MONEY_MAX.
u32 GetBonusMoney(const BtlMainModule *main) {
  if (!(main->flags & BTLMAIN_MONEY_DOUBLED)) return main->bonusMoney;
  const u64 doubled = (u64)main->bonusMoney * 2;
  return doubled > BTL_MONEY_MAX ? (u32)BTL_MONEY_MAX : (u32)doubled;
}

void SetMoneyDoubled(BtlMainModule *main) { main->flags |= BTLMAIN_MONEY_DOUBLED; }
void SkipExitBGMFadeOut(BtlMainModule *main) { main->flags |= BTLMAIN_SKIP_BGM_FADE; }

// Null as long as this module has no server, so callers have to check.
BtlServerFlow *BtlMain_GetServerFlow(BtlMainModule *main) {
  return main->server ? BattleServer_GetFlow(main->server) : nullptr;
}

void SetBattleResult(BtlMainModule *main, u32 result) {
  // The first decided result stands, and later calls change nothing.
  if (main->result == BTL_RESULT_UNDECIDED) main->result = result;
}

BOOL IsRecPlayMode(const BtlMainModule *main) { return main->setup->playback != 0; }
// A replay is never recorded again, even if a buffer is present.
BOOL IsRecordingEnabled(const BtlMainModule *main) { return main->setup->recBuffer != nullptr && !IsRecPlayMode(main); }

BOOL IsVrenCaught(const BtlMainModule *main, const BattleVren *vren) {
  auto *zuv = static_cast<VoskZuvSave *>(main->setup->creatureIndex);
  return zuv && VoskZuv_IsCaught(zuv, GetBattleVrenSpecies(vren));
}

void IncRecord(const BtlMainModule *main, u32 id) {
  // Replays leave the records alone, since otherwise watching a battle would count its events
  // again.
  if (!IsRecPlayMode(main) && main->setup->records) RecordAddOne(main->setup->records, id);
}

void AddRecord(const BtlMainModule *main, u32 id, u32 amount) {
  if (!IsRecPlayMode(main) && main->setup->records) RecordAdd(main->setup->records, id, amount);
}

BOOL BattleClient_AddItem(const BtlMainModule *main, u32 client, u16 item) {
  // Only the local player's own bag can change, and never during a replay. Other clients get FALSE
  // and no item moves.
  if (IsRecPlayMode(main) || client != main->playerClientID || !main->setup->bag) return FALSE;
  return BagSave_AddItem(static_cast<BagSaveData *>(main->setup->bag), item, 1, HEAP_BATTLE);
}

BOOL BattleClient_SubItem(const BtlMainModule *main, u32 client, u16 item) {
  if (IsRecPlayMode(main) || client != main->playerClientID || !main->setup->bag) return FALSE;
  return BagSave_SubItem(static_cast<BagSaveData *>(main->setup->bag), item, 1, HEAP_BATTLE);
}
u32 ReturnZero(void) { return 0; }

} // namespace QZ_NS
