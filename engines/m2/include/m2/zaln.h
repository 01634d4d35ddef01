// The world tournament as the field scripts see it: the tournament system
// kept in the game data, its match maker, trainer list and screens.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// These types appear below only behind pointers, so naming them is enough here. Code that reads
// their fields or needs their size must include the headers that define them.
struct GameData;
struct GameEvent;
struct GameSystem;
struct PlayerInfo;
struct QJL_StrBuf;
struct Regulation;
struct VoskParty;
struct ZalnSystem;
struct ZalnTrainers;
struct ZalnEntrant;
struct ZalnPartyList;
struct Field;
struct FieldScriptEnv;

enum : u32 {
  ZALN_HEAP = 4,
  ZALN_RECORDS = 29,
  ZALN_REGULATION_MESSAGES = 9,
  ZALN_CREATED_FLAG = 2441,
  // The overlay of the ZalnScreen events apart from the online download, which lives in
  // ZALN_OVL_DOWNLOAD. The right overlay has to be in memory before a function in it is called.
  ZALN_OVL_SCREENS = 22,
  ZALN_OVL_DOWNLOAD = 5,
  ZALN_TOURNAMENT_DOWNLOAD = 3,
  ZALN_STADIUM_GIMMICK = 36,
};

// ---- services of the tournament module the commands call
ZalnSystem *ZalnSystem_Create(HeapID heap, u32 flag);
// The pointer is dead after this call, so whoever still keeps it, the game data included, must
// drop it or replace it.
void ZalnSystem_Free(ZalnSystem *system);
// Round, style, tournament, type and category are all plain u32 values, so the compiler accepts
// one where another is meant. Check the setter's name against the value passed.
void ZalnSystem_SetRound(ZalnSystem *system, u32 value);
u32 ZalnSystem_GetRound(ZalnSystem *system);
void ZalnSystem_SetStyle(ZalnSystem *system, u32 value);
u32 ZalnSystem_GetStyle(ZalnSystem *system);
void ZalnSystem_SetTournament(ZalnSystem *system, u32 value);
u32 ZalnSystem_GetTournament(ZalnSystem *system);
void ZalnSystem_SetType(ZalnSystem *system, u32 value);
u32 ZalnSystem_GetType(ZalnSystem *system);
void ZalnSystem_SetCategory(ZalnSystem *system, u32 value);
u32 ZalnSystem_GetCategory(ZalnSystem *system);
void ZalnSystem_SetDownloadSlot(ZalnSystem *system, u32 slot);
u32 ZalnSystem_GetDownloadSlot(ZalnSystem *system);
void ZalnSystem_SetUseBattleBox(ZalnSystem *system, BOOL flag);
void ZalnSystem_SetRentalMode(ZalnSystem *system, u32 mode);
// Takes the address of the variable, not a value, so the variable must still exist whenever a
// result is written through it.
void ZalnSystem_SetResultVar(ZalnSystem *system, u16 *var);
u32 ZalnSystem_GetEntryCount(ZalnSystem *system);
Regulation *ZalnSystem_GetRegulation(ZalnSystem *system);
u32 ZalnSystem_GetRegulationId(ZalnSystem *system);
void ZalnSystem_LoadTournamentName(ZalnSystem *system, u32 tournament, QJL_StrBuf *out);
void ZalnSystem_SetPickedParty(ZalnSystem *system, GameData *gd);
// The ZalnTournament queries take no ZalnSystem, so they do not depend on one having been created.
// The two about being open take the game data instead.
u32 ZalnTournament_GetRecord(u32 tournament, u32 type);
BOOL ZalnTournament_IsInCategory(u32 tournament, u32 category);
BOOL ZalnTournament_IsOpen(GameData *gd, u32 tournament);
u32 ZalnTournament_WouldOpen(GameData *gd, u32 tournament, u32 value);
void ZalnMakeMatch_LoadBattleBoxParty(ZalnSystem *system, GameData *gd);
VoskParty *ZalnMakeMatch_GetParty(ZalnSystem *system, GameData *gd);
void ZalnMakeMatch_Make(ZalnSystem *system, GameData *gd);
u32 ZalnMakeMatch_GetBattlePoints(ZalnSystem *system);
u32 ZalnMakeMatch_CountDownloads(ZalnSystem *system, GameData *gd);
void ZalnMakeMatch_LoadDownload(ZalnSystem *system, GameData *gd);
void ZalnParty_MakeRentalParty(ZalnSystem *system, u32 mode, PlayerInfo *player, u32 placeName);
ZalnTrainers *ZalnTrainers_Load(HeapID heap);
void ZalnTrainers_Free(ZalnTrainers *list);
// Ask this before reading an object code or a rank: those two getters return a bare u32 and
// declare no value that means failure.
BOOL ZalnTrainers_IsValid(ZalnTrainers *list, u32 index);
u32 ZalnTrainers_GetObjCode(ZalnTrainers *list, u32 index);
u32 ZalnTrainers_GetRank(ZalnTrainers *list, u32 index);
// The setup travels as void *, so the compiler cannot tell it from the download and win record
// params made below. This one goes to ZalnSetup_Load and ZalnScreen_CreateTrainerList.
void *ZalnSetup_Create(HeapID heap, GameSystem *gameSystem);
void ZalnSetup_Load(GameSystem *gameSystem, ZalnSystem *system, void *setup);
// The screen made from this param is a GameEvent that goes on after the creating call returns, so
// the variables behind both pointers must not be locals of the caller.
void *ZalnSetup_CreateDownloadParam(HeapID heap, GameSystem *gameSystem, u32 kind, u16 *result, u16 *second);
void *ZalnSetup_CreateWinRecordParam(HeapID heap, GameSystem *gameSystem, u16 *result);
// The tournament screens (overlay 22) and the online download (overlay 5).
GameEvent *ZalnScreen_CreateTrainerList(GameSystem *gameSystem, void *setup);
GameEvent *ZalnScreen_CreateVoskSelect(GameSystem *gameSystem, ZalnSystem *system);
GameEvent *ZalnScreen_CreateDownloads(GameSystem *gameSystem, void *param);
GameEvent *ZalnScreen_CreateWinRecord(GameSystem *gameSystem, void *param);
GameEvent *ZalnScreen_CreateOnlineDownload(GameSystem *gameSystem);

// The stadium: the party list, picks, opponent and the arena gimmick.
ZalnPartyList *ZalnBattle_CreatePartyList(FieldScriptEnv *env, ZalnSystem *system);
void ZalnBattle_ShowPartyList(ZalnPartyList *list);
// Closing and freeing are separate steps: a closed list still needs ZalnBattle_FreePartyList.
void ZalnBattle_ClosePartyList(ZalnPartyList *list);
void ZalnBattle_FreePartyList(ZalnPartyList *list);
// Keeping the list in the system lets a later command fetch what an earlier one made. Once the
// list is freed, the pointer kept here must not be used again.
void ZalnSystem_SetPartyList(ZalnSystem *system, ZalnPartyList *list);
ZalnPartyList *ZalnSystem_GetPartyList(ZalnSystem *system);
u32 ZalnBattle_GetRoundRemaining(ZalnSystem *system, u32 round);
void ZalnBattle_ResetPicks(ZalnSystem *system);
void ZalnBattle_RandomPick(ZalnSystem *system, u32 which);
// Position comes before index, and both are u32, so swapped arguments still compile. Position 0
// set to index 2 reads back as 2 from ZalnBattle_GetPick at position 0.
void ZalnBattle_SetPick(ZalnSystem *system, u32 position, u32 index);
u32 ZalnBattle_GetPick(ZalnSystem *system, u32 position);
void ZalnBattle_SwapPickedVoskel(ZalnSystem *system);
VoskParty *ZalnSystem_GetPlayerParty(ZalnSystem *system);
VoskParty *ZalnSystem_GetOpponentParty(ZalnSystem *system);
ZalnEntrant *ZalnSystem_GetPlayerEntrant(ZalnSystem *system);
// The entrant returned here is what ZalnBattle_MakeOpponentParty and ZalnEntrant_GetTrainerClass
// take as their argument.
ZalnEntrant *ZalnBattle_GetOpponent(ZalnSystem *system);
u32 ZalnBattle_GetOpponentObjCode(ZalnSystem *system);
void ZalnBattle_GetOpponentName(ZalnSystem *system, QJL_StrBuf *out);
u32 ZalnBattle_GetOpponentFlag(ZalnSystem *system);
void ZalnBattle_LoadOpponentLine(ZalnSystem *system, u32 line, QJL_StrBuf *out);
void ZalnBattle_MakeOpponentParty(ZalnSystem *system, GameSystem *gameSystem, ZalnEntrant *opponent);
void ZalnParty_MakeOpponentParty(ZalnSystem *system);
u32 ZalnEntrant_GetTrainerClass(ZalnEntrant *entrant);
// The stadium's zone gimmick and what its commands call.
void ZalnStadiumGimmick_Setup(Field *field);
void ZalnStadiumGimmick_Update(Field *field);
void ZalnStadiumGimmick_End(Field *field);
void ZalnStadiumGimmick_ShowPortraits(Field *field, u32 value);
void ZalnStadiumGimmick_LoadPortraitScene(Field *field, u32 scene, u32 value);
void ZalnStadiumGimmick_PlayIntro(Field *field);
void ZalnStadiumGimmick_SwitchLights(Field *field, u32 first, u32 second);
void ZalnStadiumGimmick_PlayCrowd(Field *field, u32 kind);
// Texts and classes pair up by order: text goes with trainerClass, second with secondClass.
void ZalnStadiumGimmick_SetNames(Field *field, u32 kind, const QJL_StrBuf *text, const QJL_StrBuf *second,
                                 u32 trainerClass, u32 secondClass);
// The tournament battle (overlay 22).
GameEvent *ZalnScreen_CreateBattle(GameSystem *gameSystem, ZalnSystem *system);

ZalnSystem *ZalnCmd_GetSystem(GameData *gd);
// The save arrives as an untyped const pointer, so passing the wrong save block is not caught when
// compiling.
u32 ZalnCmd_SumWins(const void *save, u32 kind, u32 type);
u32 ZalnCmd_GetRegulationMessageId(u32 tournament, u32 regulationId);

} // namespace QZ_NS
