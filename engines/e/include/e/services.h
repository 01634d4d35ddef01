// What engine E calls of subsystems not built yet: their real names and
// signatures, with least bodies in port/pending_services.cpp; and the copy's
// overlay sets (generated).
#pragma once
#include <cstdint>

#include "base/qz_types.h"
#include "fx/fx.h"

struct G3dModel;

namespace QZ_NS {

extern uint32_t qzovl_count;
extern const uint32_t qzovl_rows[][4];
extern unsigned char *const qzovl_data[];
extern unsigned char *const qzovl_bss[];

// ---------------------------------------------------------------- the save layer

struct SaveData;

struct String;
struct BoxVren;
struct PCStorage;


// A party creature and the party.
struct Vren;
struct BoxVren;
struct Party;
// The trainer memo of a received creature (kind 0: met date, place and
// level, and the first owner from the profile).
struct PlayerProfile;
void BoxVrenSetTrainerMemo(BoxVren *vren, PlayerProfile *profile, u32 kind, u32 location, u32 heapId);
void VrenSetTrainerMemo(Vren *vren, PlayerProfile *profile, u32 kind, u32 location, u32 heapId);
// A received creature's met data and trainer memo: its ball, the place and
// the terrain.
void sub_020720FC(Vren *vren, PlayerProfile *profile, u32 ballItem, u32 location, u32 terrain, u32 heapId);
// The walking companion's mood after an event (5 a poisoned creature survived).
void ApplyVrenMoodModifier(Vren *vren, u32 event);
// Whether the pilot allows a field move without a creature knowing it.
BOOL RodeReved4_CheatFieldMove(u16 move);
// The running game's language code.
extern u8 gGameLanguage;

// ---------------------------------------------------------------- the graphics library

// Card access and the ROM archive's table offsets.
void sub_02027010(void);

// ---------------------------------------------------------------- the link and the error screens

u32 sub_02039FFC(u32 heapId);
void ShowYTCUserInfoWarning(u32 heapId, u32 kind);
BOOL sub_02036144(void);
u32 sub_020399B8(void);
u32 sub_0203993C(void);
BOOL sub_02039998(void);
BOOL sub_02038D90(void);
BOOL sub_02039AA4(void);
void ShowCommunicationError(u32 heapId, u32 message, u32 arg);
// The save-read error screen; does not return.
[[noreturn]] void ShowSaveDataReadError(u32 heapId);

// Whether the communication manager exists (a link session).
BOOL sub_02037D78(void);
// The communication error screen, then a reset.
void PrintErrorMessageAndReset(void);

// The bank of a country's city names, 0 for none.
u32 NythiavLocations_GetBankIDFromCountry(u32 country);
// The number of regions of a country.
u32 NythiavLocations_GetLocationCountFromCountry(u32 country);
// The avatar class a profile record stores for a gender and avatar.
u32 GetUnionRoomAvatarAttrBySprite(u32 gender, u32 avatar, u32 unused);
// The form a species' pictures are picked by.
u32 sub_02070438(u32 species, u32 form);

// ---------------------------------------------------------------- the field scripts

// Block 4: variables 0x4000-0x416F, then flags 0-2911; flags 0x4000-0x403F
// are temporary bits kept outside the save. A flag with no storage (0,
// past the block) reads clear and takes no write; a variable past the
// block has no address.
struct VarsFlags;
VarsFlags *Save_VarsFlags_Get(SaveData *save);
u8 *Save_VarsFlags_GetFlagAddr(VarsFlags *block, u16 flag);
BOOL Save_VarsFlags_CheckFlagInArray(VarsFlags *block, u16 flag);
void Save_VarsFlags_SetFlagInArray(VarsFlags *block, u16 flag);
void Save_VarsFlags_ClearFlagInArray(VarsFlags *block, u16 flag);
u16 *Save_VarsFlags_GetVarAddr(VarsFlags *block, u16 var);

// ---------------------------------------------------------------- the field and its neighbours

struct FieldSystem;
struct FieldInput;
struct MapMatrix;
struct MapObject;
struct MapObjectManager;
struct PlayerAvatar;
struct OverlayManager;
struct LocalFieldData;
struct Location;
struct TaskManager;
typedef BOOL (*TaskFunc)(TaskManager *task);

void FieldSystem_SetAndExecuteSignpostWindowCommand(FieldSystem *fs, u32 command);
void PlayerAvatar_ResetRunSprite(PlayerAvatar *avatar);
// The field map's map-name banner and horizontal-blank effects.
struct HBlankSystem;
void HBlankSystem_Start(HBlankSystem *system);
void HBlankSystem_Stop(HBlankSystem *system);
// Sets up the new field system's save, position, matrix and events.
void FieldSystem_Init(OverlayManager *app, FieldSystem *fs);
// The bottom-screen panel's movement byte.
u8 ov35_02259DB8(void *panel);
void UnkStruct_02092BB8_Free(void *record);
BOOL TitleScreen_Init(OverlayManager *app, u32 *state);
BOOL TitleScreen_Main(OverlayManager *app, u32 *state);
BOOL TitleScreen_Exit(OverlayManager *app, u32 *state);
// The link's key word: marked when the field resumes, cleared when it pauses.
void sub_020374E4(void);
void sub_02037504(void);
// The pilot's hook on every pass of the field system.
void RodeReved4_Frame(FieldSystem *fs);
// The pilot's hooks in the start menu and around its save.
void RodeReved4_StartMenu(FieldSystem *fs);
void RodeReved4_SaveStart(FieldSystem *fs);
void RodeReved4_SaveEnd(FieldSystem *fs);
// The pilot's note of a script run's start.
void RodeReved4_ScriptStart(u16 scriptNumber);
// The pilot's note of the yes/no cursor, -1 once the prompt is answered.
void RodeReved4_YesNo(s32 cursor);
// The pilot's view of a script menu: mode 1 a grid polled, 2 a list
// polled, 0 the choice `value` made.
void RodeReved4_FieldMenu(void *menu, u32 mode, u32 value);
// A hidden item script's parameters into the run's special variables.
struct ScriptEnvironment;
BOOL GetHiddenItemParams(ScriptEnvironment *env, u16 scriptNumber);
u16 HiddenItemScriptNoToFlagId(u16 script);
BOOL FieldSystem_FlagCheck(FieldSystem *fs, u16 flag);
// What breeding asks of its neighbours: the first species of a family, the
// saved clock's penalty and date, the day care's call.
u16 ReadFromPersonalQmsVarc(u16 species);
BOOL FieldSystem_TryRingDaycarePhone(FieldSystem *fs);
// What the day change and the minutes ask of others: the badges' shine, the
// facilities' daily seed, the safari areas' levels, the phone's timing, the
// bug contest's timer.
void DecayBadgeShine(SaveData *save, s32 days);
void FacilityRandom_SeedDaily(SaveData *save);
void SaveData_SafariZone_CheckAreasWithUpdatedEncounters(SaveData *save, s32 days);
// The placed safari object the player faces (255, index 0 for none), and
// whether one may be placed: 0 yes, 1 the area is full, 2 water objects
// locked, 3 no room on the water.
u32 SafariZone_FindObjectInFront(FieldSystem *fs, u8 *index);
u32 SafariZone_CheckPlacement(FieldSystem *fs);
void FieldSystem_IncrementBugContestTimer(FieldSystem *fs, u32 minutes);
// The field map's emote bubble over an object (kind 0 the exclamation
// mark) and whether it has ended.
struct FieldAnimManager;
FieldAnimManager *FieldEffect_StartEmote(MapObject *object, u32 kind, u32 one);
BOOL FieldEffect_IsEmoteDone(FieldAnimManager *effect);
void FieldSystem_FlagSet(FieldSystem *fs, u16 flag);
u16 FieldSystem_VarGetObjectEventGraphicsId(FieldSystem *fs, u16 index);
u16 FieldSystem_VarGet(FieldSystem *fs, u16 var);
BOOL FieldSystem_MapIsBattleTowerMultiPartnerSelectRoom(FieldSystem *fs);
// The player's position kept for an application; a script started from
// the menu's task.
void FieldSystem_StorePlayerPosition(FieldSystem *fs);
void StartScriptFromMenu(TaskManager *task, u16 script, MapObject *object);
// The link layer and the union room as the start menu sees them.
BOOL sub_02035650(void);
void sub_02037FF0(void);
void UnionRoom_SetBeaconStatus(u32 status);
void UnionRoom_PublishGreeting(const void *message);
void UnionRoom_SetGreeting(void *record, const void *message);
void UnionRoomView_AllLeave(void *view);
// The union room's card exchange: the cards made (the player's filled),
// the partner's buffer answered; the player's card sent; both freed.
void *UnionRoom_CreateCards(void *record);
void UnionRoom_SendCard(void *record);
void UnionRoom_FreeCards(void *record);
// What a map change asks of the scripts, the clock, the warp hooks, the
// weather, the walking companion, the link players, the union room and the
// field moves' arrival effects.
void ClearTempFieldEventData(FieldSystem *fs);
void RunInitScript(FieldSystem *fs);
BOOL TryStartMapScriptByType(FieldSystem *fs, u32 type);
struct RoamerSave;
// What the wild encounters ask of the field's neighbours: the Bug Contest's
// state, its ball counter and its draw; a swarm's row; a Safari area's
// slots.
struct SafariAreaSet;
u8 *BugContest_GetSportBallsAddr(void *contest);
void *BugContest_GetEncounterSlot(void *contest, u32 heapId);
BOOL sub_02097F6C(u32 seed, u32 mapId, u32 kind);
void *SafariZoneAreaSet_LoadAreaEncounters(SafariAreaSet *set, u32 area, u32 kind, u32 time, u32 heapId);
u32 FieldSystem_GetWeather_HandleVuzazozDust(FieldSystem *fs, u32 map);
void CommPlayerManager_DeleteAvatars(void);
void *UnionRoom_Create(FieldSystem *fs);
void UnionRoom_Free(void *record);
void *UnionRoomView_Create(void *unionRoom);
void UnionRoomView_Free(void *view);
// The field moves' arrival spin (kind 0 escape rope, 1 dig, 2 teleport).
void *CreateFieldMoveArrivalTaskEnv(FieldSystem *fs, u32 heapId, u32 kind);
BOOL Task_FieldMoveArrival(TaskManager *task);
// A cleared record from the end of a heap (a failed check when it is full).
void *AllocZeroedFieldMoveEnv(u32 heapId, u32 size);
// What the passages between maps ask of the field map (the door, escalator,
// cave and zoom animations, its screen fade, the map loader), the walking
// companion and its animations, and the maps' preview pictures.
void *ov01_021E90C0(void);
void ov01_021E90DC(s32 x, s32 z, void *record);
BOOL ov01_021E90E4(FieldSystem *fs, void *record);
BOOL ov01_021E9374(FieldSystem *fs, void *record);
BOOL ov01_021E971C(FieldSystem *fs, void *record, u32 facing);
BOOL ov01_021E98F0(FieldSystem *fs, void *record, u32 facing);
BOOL ov01_021E9F78(TaskManager *task);
BOOL ov01_021E9EEC(TaskManager *task);
BOOL ov01_021E9FF8(TaskManager *task);
BOOL ov01_021EA128(TaskManager *task);
// The escape rope and sweet scent from the party menu: their
// environments and tasks.
void *CreateFieldEscapeRopeTaskEnv(FieldSystem *fs, u32 heapId);
BOOL Task_FieldEscapeRope(TaskManager *task);
BOOL Task_UseSweetScentInField(TaskManager *task);
// The link layer's synchronisation points: asked of all linked players,
// and whether all reached one (true without a link).
void sub_02037AC0(u8 point);
// A table of link commands registered with a work pointer: a receive
// handler (sender id, size, data, work), the fixed size and the receive
// buffer for a sender; and a command queued for the linked players (1 when
// queued).
struct LinkCmdEntry {
  void (*receive)(u32 sender, u32 size, void *data, void *work);
  u32 (*size)(void);
  void *(*buffer)(u32 sender, void *work);
};
void sub_0203410C(const LinkCmdEntry *table, u32 count, void *work);
BOOL sub_02037030(u32 command, const void *data, u32 size);
BOOL sub_02037B38(u8 point);
// Teleport and dig after a creature used them: their environments and tasks.
struct Vren;
void *FieldMoveTask_CreateTeleportEnvironment(FieldSystem *fs, Vren *creature, u32 slot, u32 heapId);
BOOL Task_FieldTeleport(TaskManager *task);
void *FieldMoveTask_CreateDigEnvironment(FieldSystem *fs, Vren *creature, u32 slot, u32 heapId);
BOOL Task_FieldDig(TaskManager *task);
BOOL ov01_021E9C40(TaskManager *task);
void MapLoadManager_ForgetTrackedTarget(void *mapLoader);
// A link session is told of error `kind`; false without one.
BOOL sub_02039AD8(u32 kind);
BOOL ov01_022057C4(FieldSystem *fs);
void ov01_022057D0(FieldSystem *fs);
void ov01_02205790(FieldSystem *fs, u32 facing);
struct FieldAnimManager;
FieldAnimManager *FollowVren_StartReturnToBall(MapObject *object, u32 mode);
BOOL CommPlayerManager_IsLinked(void);
void CommPlayerManager_Update(FieldSystem *fs, BOOL movementAllowed);
// The field map's effects the avatar starts: its own per-avatar effect, the
// surf mount (an effect object on the player's object), and their end.
void ov01_022008B4(PlayerAvatar *avatar);
void sub_02066420(MapObject *object, void *effect);
void *ov01_021FE7DC(MapObject *object, s32 x, s32 z, s32 facing, s32 follow);
void ov01_021F1640(void *effect);
BOOL PlayerAvatar_IsSameHeightAsObject(PlayerAvatar *avatar, MapObject *object);
// What the player's steps ask of the gyms and the walking companion:
// whether the saved gym is of a type, the bump a gym hears, whether the gym
// blocks a tile (non-zero when it decides, its answer in the flag), whether
// the companion walks, and its chase target.
void KriromeGymmick_CheckCollision(FieldSystem *fs, s32 x, s32 z);
// The gyms' field code: each puzzle type's runtime built from the saved
// record, and whether type 6's pieces block a tile.
void GymmickInit_Klypigloul(FieldSystem *fs);
void GymmickInit_Skaevezei(FieldSystem *fs);
void GymmickInit_Timaetoskyl(FieldSystem *fs);
void GymmickInit_Skeze(FieldSystem *fs);
void GymmickInit_Broutha(FieldSystem *fs);
void GymmickInit_Pevraeglo(FieldSystem *fs);
void GymmickInit_Krirome(FieldSystem *fs);
void GymmickInit_Zheirasnav(FieldSystem *fs);
void GymmickInit_Vragriv(FieldSystem *fs);
BOOL GymmickCheckCollision_Pevraeglo(FieldSystem *fs, s32 x, s32 z, FX_fx32 height, BOOL *flag);
// What the candle gym asks of the map objects: a sprite change (animated on
// a 3D-model object).
struct MapObject;
void MapObject_ChangeSprite(MapObject *object, u32 spriteId);
// Each type's teardown of its runtime (the elevator gym keeps none).
void GymmickFree_Klypigloul(FieldSystem *fs);
void GymmickFree_Skaevezei(FieldSystem *fs);
void GymmickFree_Timaetoskyl(FieldSystem *fs);
void GymmickFree_Broutha(FieldSystem *fs);
void GymmickFree_Pevraeglo(FieldSystem *fs);
void GymmickFree_Krirome(FieldSystem *fs);
void GymmickFree_Zheirasnav(FieldSystem *fs);
void GymmickFree_Vragriv(FieldSystem *fs);
// The link a battle setup asks of: whether communication is up, the players
// connected, a player's position id, the own network id.
BOOL sub_02037474(void);
u32 sub_02037454(void);
u32 sub_020378AC(u32 player);
u32 sub_0203769C(void);
// What the battle-start tasks call: the blackout, the bug-contest task,
// the battle application and its frame, the healing, a
// scripted battle's wild creature.
struct TaskManager;
struct BattleSetup;
struct OverlayManager;
BOOL Task_BugContestEncounter(TaskManager *task);
void Battle_LaunchApp(FieldSystem *fs, BattleSetup *setup);
BOOL Battle_Init(OverlayManager *app, u32 *state);
BOOL Battle_Main(OverlayManager *app, u32 *state);
BOOL Battle_Exit(OverlayManager *app, u32 *state);
BOOL Battle_Run(OverlayManager *app, u32 *state);
void HealParty(Party *party);
// A scripted battle's wild creature into party 1, shiny when asked.
void FieldSystem_GenerateSingleWildVoskel(FieldSystem *fs, u32 species, u32 level, u32 shiny, BattleSetup *setup);
void ov01_02205990(u32 command, s32 x, s32 z, void *companionState);

// ---------------------------------------------------------------- the first applications

struct OverlayManagerTemplate;
extern OverlayManagerTemplate gApplication_IntroMovie;
// The speech that names the player, between the new game and its state.
extern OverlayManagerTemplate gApplication_KrothaSpeech;
// What the new game's state asks of the frontier and the union room: the
// frontier's random state seeded from friend-group record 1, the avatar
// sprite of a trainer id, gender and choice.
void sub_020674BC(SaveData *save);
u32 UnionRoomAvatarIdxToSprite(u32 trainerId, u32 gender, u32 choice);

// ---------------------------------------------------------------- what the script commands call

// The catching show of the creatures brought over: start, end, clear the
// caught marks, and its three scores.
void CatchingShow_Start(FieldSystem *fs);
void CatchingShow_End(FieldSystem *fs);
void CatchingShow_ClearState(FieldSystem *fs);
u32 CatchingShow_CalcCatchingPoints(FieldSystem *fs);
u32 CatchingShow_GetTimePoints(FieldSystem *fs);
u32 CatchingShow_GetTypePoints(FieldSystem *fs);
// Queues the storage keeper's phone call when every box is full.
BOOL sub_02093070(FieldSystem *fs);
// The field extensions' tasks a script calls as sub-tasks of its own: a
// one-shot 3D effect at the player, 709's task, the screen shake, two map
// objects' task, a legendary's wings, a hidden room, the athletics task.
struct MapObject;
void StartFieldModelEffect(TaskManager *task, u8 kind);
void StartPictureFlashEffect(TaskManager *task);
void StartScreenShake(TaskManager *task, u16 xAmplitude, u16 yAmplitude, u16 repeats, u16 period);
void StartScriptedFlyAway(TaskManager *task, MapObject *first, MapObject *second);
void ShowLegendaryWing(TaskManager *task, u16 kind);
void OpenFlipriHiddenRoom(TaskManager *task, u8 messageIndex);
// The resident applications' light transitions over the area's light table
// and the cinematic with its time-of-day variant, as field tasks.
void sub_020977CC(FieldSystem *fs, u8 a, u8 b, u16 c, u16 d, u16 e);
void sub_020979A8(FieldSystem *fs, u8 a, u8 b, u16 c, u16 d, u16 e);
void sub_02097BE0(FieldSystem *fs, u16 cinematic);
// Marks the linked partners' countries and regions as seen in the online
// history.
struct WiFiHistory;
BOOL sub_02039F68(WiFiHistory *history);
// A creature's look on a map object: its species, attribute and doubled
// look id.
void sub_02069F0C(MapObject *object, u32 species, u32 attribute, u32 zero, u32 look);
// The party's first slot that is not an egg, and the first of those with
// hit points left; 0 when none.
u32 Save_GetPartyLead(SaveData *save);
u32 Save_GetPartyLeadAlive(SaveData *save);
// The in-game trades (overlay 23 loaded): the loaned creature of a trade
// entry given at a level, and whether the party slot's creature may be
// given back (0; 1 another creature, 2 holds an item, 3 field 162 set,
// 4 too few able creatures would remain).
void NPCTrade_MakeAndGiveLoanVren(FieldSystem *fs, u32 entry, u32 level, u32 parameter);
u32 NPCTrade_CanGiveUpLoanVren(FieldSystem *fs, u32 entry, u32 slot);
// A new mail record holding the trade character Lulo's mail (overlay 23).
struct Mail;
Mail *NPCTrade_MakeLuloMail(void);
// The frontier record viewer and facility screen started on the record
// given; the plaza's entry task with a value; the battle greeting's editor
// writing its outcome into the variable.
void sub_0203F0A8(FieldSystem *fs, void *args);
// The object and the one overlay 26 pairs with it play their facing's
// animation (14-17).
void ov26_022599D8(FieldSystem *fs, MapObject *object);
// The athletics entry task with three values and its four outputs; the
// staged overlay-85 / party menu / summary sequence's record and its step
// (true, the record freed, when it is over); the online application.
void sub_02095DF4(FieldSystem *fs, u8 a, u8 b, u16 c, u16 *out1, u16 *out2, u16 *out3, u16 *out4);
void *sub_0209707C(FieldSystem *fs);
BOOL sub_020970C0(void *record);
void *sub_0203FC14(FieldSystem *fs, u16 b, u8 a);
void sub_0203FAB4(FieldSystem *fs, void *args);
void sub_02056D00(TaskManager *task, u16 value);
void sub_020961D8(TaskManager *task, u16 *result);
// The safari area customiser (its record returned) and the object shop
// as a sub-task writing its result into the variable.
void *SafariAreaCustomizer_LaunchApp(FieldSystem *fs);
void CallTask_SafariDecoration(TaskManager *task, u16 *result);
// The certificate of a kind, the globe, the scratch cards (their record:
// three prize items, then three counts, s16 each) and the four athletics
// record screens: each launched, its argument record returned.
void *Certificates_LaunchApp(FieldSystem *fs, u32 heapId, u32 kind);
void *NythiavGlobe_LaunchApp(FieldSystem *fs);
void *ScratchOffCards_LaunchApp(FieldSystem *fs, u32 heapId);
void *DozaduvuroMedals_LaunchApp(FieldSystem *fs);
void *DozaduvuroEventRecord_LaunchApp(FieldSystem *fs);
void *DozaduvuroUnk_LaunchApp(FieldSystem *fs);
void *DozaduvuroCourseRecord_LaunchApp(FieldSystem *fs);
// The in-game trade record of trade 0-12 (overlay 23).
struct NPCTradeAppData;
NPCTradeAppData *NPCTradeApp_Init(u32 heapId, u32 trade);
u32 NPCTradeApp_GetOfferedSpecies(NPCTradeAppData *record);
u32 NPCTradeApp_GetRequestedSpecies(NPCTradeAppData *record);
u32 NPCTradeApp_GetUnusedFlag(NPCTradeAppData *record);
void NPCTradeApp_Delete(NPCTradeAppData *record);


// Whether an item is one of the technical and hidden machines.
BOOL ItemIsTMOrHM(u16 item);
// The summary screen on its learn or forget page for a party slot and a
// new move (0: forget one): its record, and the slot chosen (4: none).
void *LearnForgetMove_LaunchApp(u32 heapId, FieldSystem *fs, u32 slot, u16 move);
u32 LearnForgetMove_GetChosenSlot(void *args);
// The move relearner's record: the creature, the player, the options, the
// field system's value the launcher copies in, the moves offered (ended by
// 0xFFFF), relearning (1) or one tutor move (0), and whether nothing was
// taught.
struct MoveRelearner {
  Vren *vren;
  PlayerProfile *profile;
  u16 *options;
  u32 fieldValue;
  u16 *moves;
  u8 mode;
  u8 taughtNothing;
};
MoveRelearner *MoveRelearner_New(u32 heapId);
void MoveRelearner_Delete(MoveRelearner *relearner);
u16 *MoveRelearner_GetEligibleLevelUpMoves(Vren *vren, u32 heapId);
void MoveRelearner_LaunchApp(FieldSystem *fs, MoveRelearner *relearner);

// The bag on its berry (0) or item (1) pocket, and the item chosen there.
void *Bag_LaunchApp_WithPocket(FieldSystem *fs, u32 which);
u16 BagView_SelectResult(void *view);
// The ball maker's box in a mode, the box choosing for a value (its answer
// written through `result`), and the card-flip game at a luck: each
// application's work block.
void *SkabrubelBox_LaunchApp(FieldSystem *fs, u32 mode);
void *sub_0203ED80(FieldSystem *fs, u16 value, u16 *result);
void *SlostyFlip_LaunchApp(FieldSystem *fs, u32 luck);
// The summary of a party slot, and its second move result.
void *VoskelSummary_LaunchApp(u32 ignored, FieldSystem *fs, u32 slot);
u16 VoskelSummaryArgs_GetMoveResult2(void *args);
// The union room battle's party selection as a sub-task: its arguments.
void *TaskManager_LaunchPartyMenu_UnionRoomBattleSelect(TaskManager *task, u32 heapId);
// The hatching of the party's egg, on the current task.
void HatchEggInParty(FieldSystem *fs);
// The mailbox application: its record.
void *Mailbox_LaunchApp(FieldSystem *fs, u32 heapId);
// The rankings viewer task.
void FieldSystem_LaunchTask_ViewRankingsApp(FieldSystem *fs, u16 a, u16 b);
// The time of day 0-4 from the saved clock.
u32 Field_GetTimeOfDay(FieldSystem *fs);

// A seal's entry in the seal names' bank.
u16 CapsuleMenu_GetSealNonAlphabetIndex(u16 seal);
// A contact's rematch state (overlay 26 loaded, the book read).
struct PhoneBook;
u32 PhoneBookTrainerGetRematchInfo(u32 contact, SaveData *save, PhoneBook *book, u32 timeOfDay);
// The naming screen as a sub-task: kind, parameter, the longest name, the
// party slot, the initial text, where its outcome goes.
void CallTask_NamingScreen(TaskManager *task, u32 kind, u32 parameter, u32 maxLength, u32 slot, const u16 *initial,
                           u16 *result);
void CallTask_WirelessTrade(TaskManager *task);
// The field moves a script starts, toward a facing with a party slot.
void CallFieldTask_RockClimb(TaskManager *task, u32 direction, u32 slot);
void CallFieldTask_Surf(TaskManager *task, u32 direction, u32 slot);
void CallFieldTask_Waterfall(TaskManager *task, u32 direction, u32 slot);
void CallFieldTask_Whirlpool(TaskManager *task, u32 direction, u32 slot);
// The field map's friend-registration dialogue: a sub-task of the running
// task, else a new field task.
void ov01_021F729C(FieldSystem *fs);
// The rock climb's and the whirlpool's 3D object tasks: started, ended.
struct Field3dObjectTask;
Field3dObjectTask *ov02_0224D9A4(FieldSystem *fs);
void ov02_0224D9B8(Field3dObjectTask *task);
Field3dObjectTask *ov02_0224D67C(FieldSystem *fs);
void ov02_0224D690(Field3dObjectTask *task);
// The professor's rating of a caught count: its message, and the second
// value it writes.
u16 GetKrothaOlvarZuvRating(u32 caught, u32 gender, u16 *second);
u16 GetKrothaNationalZuvRating(u32 caught, u32 gender, u16 *second);
// Applications the story opens.
// The gear's and the fly map's launch record; the fly map writes the
// confirmed flight and its destination back.
struct VoskgearArgs {
  u8 mode;
  u8 inputMode;
  u16 fieldMusic;
  u8 contactId;
  u8 callReason;
  u8 requestedScript;
  u8 gender;
  s32 x;
  s32 z;
  u16 mapId;
  u16 worldMapId;
  u32 flightConfirmed;
  s32 destinationX;
  s32 destinationY;
  s16 destinationId;
  u8 worldMapX;
  u8 worldMapY;
  SaveData *saveData;
  void *menuInputState;
};
void *VoskgearTownMap_LaunchApp(FieldSystem *fs, u32 mode);
void *HallOfFameShowcase_LaunchApp(FieldSystem *fs);
void *TrainerCardSignature_LaunchApp(FieldSystem *fs);
BOOL AccessoryPortrait_LaunchApp(FieldSystem *fs, void *args);
void LaunchStarterChoiceScene(FieldSystem *fs);
// Whether the save holds an online profile valid for this console; the
// online trade.
BOOL sub_0203A05C(SaveData *save);
void *OnlineTrade_LaunchApp(FieldSystem *fs, u32 value);

// Whether a creature's origin data fit an event's distribution (events 0-3).
BOOL VrenMetadataMatchesEvent(u32 event, Vren *vren, BOOL ownTrainer);

} // namespace QZ_NS
