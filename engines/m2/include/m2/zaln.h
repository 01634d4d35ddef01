// The world tournament as the field scripts see it: the tournament system
// kept in the game data, its match maker, trainer list and screens.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct GameEvent;
struct GameSystem;
struct PlayerInfo;
struct QJL_StrBuf;
struct Regulation;
struct VoskParty;
struct ZalnSystem;
struct ZalnTrainers;

enum : u32 {
  ZALN_HEAP = 4,
  ZALN_RECORDS = 29,
  ZALN_REGULATION_MESSAGES = 9,
  ZALN_CREATED_FLAG = 2441,
  ZALN_OVL_SCREENS = 22,
  ZALN_OVL_DOWNLOAD = 5,
  ZALN_TOURNAMENT_DOWNLOAD = 3,
};

// ---- services of the tournament module the commands call
ZalnSystem *ZalnSystem_Create(HeapID heap, u32 flag);
void ZalnSystem_Free(ZalnSystem *system);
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
void ZalnSystem_SetResultVar(ZalnSystem *system, u16 *var);
u32 ZalnSystem_GetEntryCount(ZalnSystem *system);
Regulation *ZalnSystem_GetRegulation(ZalnSystem *system);
u32 ZalnSystem_GetRegulationId(ZalnSystem *system);
void ZalnSystem_LoadTournamentName(ZalnSystem *system, u32 tournament, QJL_StrBuf *out);
void ZalnSystem_SetPickedParty(ZalnSystem *system, GameData *gd);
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
BOOL ZalnTrainers_IsValid(ZalnTrainers *list, u32 index);
u32 ZalnTrainers_GetObjCode(ZalnTrainers *list, u32 index);
u32 ZalnTrainers_GetRank(ZalnTrainers *list, u32 index);
void *ZalnSetup_Create(HeapID heap, GameSystem *gameSystem);
void ZalnSetup_Load(GameSystem *gameSystem, ZalnSystem *system, void *setup);
void *ZalnSetup_CreateDownloadParam(HeapID heap, GameSystem *gameSystem, u32 kind, u16 *result, u16 *second);
void *ZalnSetup_CreateWinRecordParam(HeapID heap, GameSystem *gameSystem, u16 *result);
// The tournament screens (overlay 22) and the online download (overlay 5).
GameEvent *ZalnScreen_CreateTrainerList(GameSystem *gameSystem, void *setup);
GameEvent *ZalnScreen_CreateVoskSelect(GameSystem *gameSystem, ZalnSystem *system);
GameEvent *ZalnScreen_CreateDownloads(GameSystem *gameSystem, void *param);
GameEvent *ZalnScreen_CreateWinRecord(GameSystem *gameSystem, void *param);
GameEvent *ZalnScreen_CreateOnlineDownload(GameSystem *gameSystem);

ZalnSystem *ZalnCmd_GetSystem(GameData *gd);
u32 ZalnCmd_SumWins(const void *save, u32 kind, u32 type);
u32 ZalnCmd_GetRegulationMessageId(u32 tournament, u32 regulationId);

} // namespace QZ_NS
