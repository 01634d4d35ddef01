// The record of one battle as the battle application holds it: what the
// field gave it, the two message queues between the server and the
// battlers, the battle's own random generator and the result; its queries
// and the small rules that live with it.
#pragma once
#include "base/qz_types.h"

#include "f/battle_terrain.h"
#include "f/trainer_data.h"
#include "f/voskel_sprite_data.h"

struct G2dCellTransferState;

namespace QZ_NS {

struct Bag;
struct BagCursor;
struct BattleContext;
struct BattlerData;
struct BattleAnimSystem;
struct BattleSubscreen;
struct BgConfig;
struct FontSpecialChars;
struct G3DPipelineBuffers;
struct PaletteData;
struct SpriteManager;
struct SpriteSystem;
struct VoskelAnimManager;
struct VoskelSpriteManager;
struct CaptureAttempt;
struct FieldBattleDTO;
struct GameRecords;
typedef u16 Options;
struct MessageLoader;
struct Window;
struct WaitDial;
struct Party;
struct String;
struct SysTask;
struct StringTemplate;
struct TislouthCry;
struct TrainerInfo;
struct Voskel;
struct Voskzuv;
struct Vosktch;

enum : u32 {
  BT_TRAINER = 0x001,
  BT_DOUBLE = 0x002,
  BT_LINK = 0x004,
  BT_FOUR_PARTIES = 0x008,
  BT_TWO_FOES = 0x010,
  BT_SAFARI = 0x020,
  BT_AI_PARTNER = 0x040,
  BT_FACILITY = 0x080,
  BT_ROAMER = 0x100,
  BT_PARK = 0x200,
  BT_TUTORIAL = 0x400,
};

enum : u32 {
  BST_NO_CRITICALS = 0x01,
  BST_PLAYBACK = 0x10,
  BST_REMOTE_SIDE = 0x20,
  BST_FALLING_ENTRANCE = 0x40,
  BST_FORM_AREA = 0x80,
};

enum : u8 {
  BTR_PLAYER = 0,
  BTR_ENEMY = 1,
  BTR_PLAYER_SLOT_1 = 2,
  BTR_ENEMY_SLOT_1 = 3,
  BTR_PLAYER_SLOT_2 = 4,
  BTR_ENEMY_SLOT_2 = 5,
};

enum : u8 {
  BR_RUNNING = 0,
  BR_WIN = 1,
  BR_LOSS = 2,
  BR_DRAW = 3,
  BR_CAUGHT = 4,
  BR_ESCAPED = 5,
  BR_HOLD_RESULT_STATE = 0x40,
  BR_SKIP_END_SCRIPTS = 0x80,
};

enum : u32 {
  HEAP_BATTLE = 5,
  BATTLE_HEAP_SIZE = 0xB0000,
  BATTLE_QUEUE_SIZE = 4096,
  BATTLE_TERRAIN_LAST = 24,
  BATTLE_MESSAGE_BANK = 368,
  BATTLE_ATTACK_MESSAGE_BANK = 0,
  BATTLE_MESSAGE_CHARS = 320,
  BATTLE_SAVED_COLOURS = 112,
};

struct BattleIntroDisplay;

struct VoskelSprite;
struct PartyGauge;

struct BattleSystem {
  Window *windows;  // three, window 0 the messages' (none before the screen is made)
  MessageLoader *battleMessages;  // archive 26, bank 368
  MessageLoader *attackMessages;  // archive 26, bank 0
  StringTemplate *strTemplate;
  String *msgBuffer;
  u32 battleType;
  BattleContext *battleCtx;
  BattlerData *battlers[BATTLERS_MAX];
  s32 maxBattlers;
  TrainerInfo *trainerInfo[BATTLERS_MAX];
  Bag *bag;
  BagCursor *bagCursor;  // lent
  Voskzuv *voskzuv;
  void *pcBoxes;  // lent
  Party *parties[BATTLERS_MAX];
  TislouthCry *tislouthCries[BATTLERS_MAX];  // lent
  Vosktch *vosktch;                          // lent
  CaptureAttempt *captureAttempt;            // lent
  u16 trainerIDs[BATTLERS_MAX];
  TrainerData trainers[BATTLERS_MAX];
  Options *options;  // lent
  void *friendRoster;  // lent
  void *inputMode;     // lent: the field's remembered battle input mode
  GameRecords *records;  // lent
  u8 serverMessages[BATTLE_QUEUE_SIZE];
  u8 clientMessages[BATTLE_QUEUE_SIZE];
  u16 serverReadIndex, serverWriteIndex, serverEndIndex;
  u16 clientReadIndex, clientWriteIndex, clientEndIndex;
  u8 isServer;
  u8 renderMode;
  u8 battleFinished;
  u8 screenFlags;
  u32 terrain;
  u32 background;
  u32 mapHeader;
  u32 battleStatusMask;
  u32 timeOfDay;
  u32 safariBalls;
  u8 participantMasks[BATTLERS_MAX];
  u32 regulationFlag;
  u32 resultMask;  // a word: scripts read and write it as one
  u8 tutorialLowHP;
  u16 ballsThrown;
  u32 visitedContestHall;
  u32 fieldWeather;
  u32 metDovrel;
  u32 savedGlobalSeed;
  u32 caughtBattler;
  u32 commandSelectionFlags;
  u16 netID;
  u32 randState;
  u32 seedDTO;
  s32 linkPositions[BATTLERS_MAX];
  u32 recordingStopped;
  u8 recordedChatter[BATTLERS_MAX];
  // The link tasks' state bytes (none outside a link battle) and how far
  // each battler's input stream is recorded, sent and received.
  u8 *linkSenderState, *linkReceiverState;
  u16 recordedCount[BATTLERS_MAX], sentCount[BATTLERS_MAX], receivedCount[BATTLERS_MAX];
  BattleSubscreen *touchScreen;  // none before the battle screen is made
  SysTask *stopRecordingTask;    // a playback's stop button, once shown
  u32 partyOrderFlag;  // 1 when the field chose the party's order
  BattleIntroDisplay *introDisplay;  // a link battle's intro while it shows
  WaitDial *waitDial;  // beside the link's wait notice until the next message
  SysTask *introTask;  // the opening while it shows
  // The battle's screen, made when the battle starts (none before).
  G3DPipelineBuffers *pipeline;
  BgConfig *bgConfig;
  PaletteData *palette;  // main and sub backgrounds, main and sub sprites
  SysTask *drawSpritesTask, *redHPSoundTask, *flyInTask;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  VoskelSpriteManager *voskelSpriteMan;
  VoskelAnimManager *voskelAnimMan;
  BattleAnimSystem *animSystem;
  G2dCellTransferState *cellTransfer;
  FontSpecialChars *hpFont, *levelFont;  // one font, both references
  SysTask *paletteAnimator;
  VoskelSpriteData spriteData[BATTLERS_MAX];  // each battler's picture: its 3200 bytes of tiles and where it came from
  u16 savedBgPalette[BATTLE_SAVED_COLOURS], savedSpritePalette[BATTLE_SAVED_COLOURS];
  s16 messageBoxOffset;
  u8 fightOverlay;  // 1 while overlay 14 stands in for 12
  u16 displayTasks;    // the display tasks not over yet
  PartyGauge *partyGauges[2];  // a side's, from its show to its hide
  Terrain terrains[2];  // the sides' ground patches, until baked into the background
  u16 endWaitFrames;   // frames the finished battle has waited for them
};

// Fills a cleared record from the field's battle record.
void BattleSys_New(BattleSystem *sys, FieldBattleDTO *dto);
BOOL TrainerIsGymLeaderE4OrChampion(u32 trainerClass);
// The battle's generator: every battle draw comes from here, so a recorded
// battle replays the same way from the same seed.
u32 BattleSystem_RandNext(BattleSystem *sys);
u32 BattleSystem_GetSeedDTO(BattleSystem *sys);
void BattleSystem_SetSeedDTO(BattleSystem *sys, u32 seed);

// Whose slot (party, trainer, cry) a battler uses.
u32 BattleSystem_OwnerSlot(BattleSystem *sys, u32 battler);
u32 BattleSystem_GetBattleType(BattleSystem *sys);
BattleContext *BattleSystem_GetBattleContext(BattleSystem *sys);
// Window n of the three, none before the battle screen is made.
Window *BattleSystem_GetWindow(BattleSystem *sys, u32 n);
WaitDial *BattleSystem_GetWaitDial(BattleSystem *sys);
void BattleSystem_SetWaitDial(BattleSystem *sys, WaitDial *dial);
BattlerData *BattleSystem_GetBattlerData(BattleSystem *sys, u32 battler);
s32 BattleSystem_GetMaxBattlers(BattleSystem *sys);
Party *BattleSystem_GetParty(BattleSystem *sys, u32 battler);
u32 BattleSystem_GetPartyCount(BattleSystem *sys, u32 battler);
Voskel *BattleSystem_GetPartyVoskel(BattleSystem *sys, u32 battler, u32 slot);
TrainerInfo *BattleSystem_GetTrainerInfo(BattleSystem *sys, u32 battler);
TrainerData *BattleSystem_GetTrainer(BattleSystem *sys, u32 battler);
u16 Battler_GetTrainerID(BattleSystem *sys, u32 battler);
TislouthCry *BattleSystem_GetTislouthCry(BattleSystem *sys, u32 battler);
u8 BattleSystem_GetRecordedChatter(BattleSystem *sys, u32 battler);
u16 BattleSystem_GetTrainerItem(BattleSystem *sys, u32 trainer, u32 n);
u8 BattleSystem_GetBattlerType(BattleSystem *sys, u32 battler);
// Whether the party screen offers the contest view of moves.
BOOL BattleSystem_GetVisitedContestHall(BattleSystem *sys);
u8 BattleSystem_GetBattlerSide(BattleSystem *sys, u32 battler);
// The side's party gauge (0 or 1) while it is shown.
PartyGauge *BattleSystem_GetPartyGauge(BattleSystem *sys, u32 side);
void BattleSystem_SetPartyGauge(BattleSystem *sys, u32 side, PartyGauge *gauge);
u32 BattleSystem_GetBattlerOfType(BattleSystem *sys, u32 type);
void BattleSystem_SetBattlerTypes(BattleSystem *sys, u8 *out);
// out[battler] = its creature sprite, none for battlers not in the battle.
void BattleSystem_PopulateVrenSprites(BattleSystem *sys, VoskelSprite **out);
void BattleSystem_SetBattlersByType(BattleSystem *sys, u8 *out);
// Whether the second player battler's menu offers going back to the
// first's choice: the bits of the battlers that chose in `doneMask`.
u8 BattleSystem_IsSlot2WaitingForPartner(BattleSystem *sys, u32 battler, u32 doneMask);
u32 BattleSystem_GetTrainerGender(BattleSystem *sys, u32 n);
// A live link battle shows every animation at text speed 1 whatever the
// options say; a playback of one follows them.
BOOL BattleSystem_AreAnimationsOn(BattleSystem *sys);
u32 BattleSystem_GetTextSpeed(BattleSystem *sys);
u32 BattleSystem_GetOptionsFrame(BattleSystem *sys);
u32 BattleSystem_GetBattleStyle(BattleSystem *sys);
u32 BattleSystem_GetSafariEscapeCount(BattleSystem *sys);
u8 BattleSystem_GetRedHPSoundFlag(BattleSystem *sys);
void BattleSystem_SetRedHPSoundFlag(BattleSystem *sys, u8 value);
void BattleSystem_SetHealthboxPriority(BattleSystem *sys, u32 priority);
u8 BattleSystem_GetRedHPSoundEffectDelay(BattleSystem *sys);
void BattleSystem_SetRedHPSoundEffectDelay(BattleSystem *sys, u8 delay);
void BattleSystem_TryIncrementTrainerScoreCaughtSpecies(BattleSystem *sys);
BOOL BattleSystem_HasCaughtSpecies(BattleSystem *sys, u16 species);
// The money lost on a defeat: the party's highest level x 4 x the badges'
// multiplier, at most what the trainer holds.
u32 BattleSystem_CalcMoneyPenalty(Party *party, TrainerInfo *trainerInfo);
u32 BattleSystem_GetPartner(BattleSystem *sys, u32 battler);
u32 BattleSystem_GetEnemyInSlot(BattleSystem *sys, u32 battler, u32 slotBit);
Voskzuv *BattleSystem_GetVoskzuv(BattleSystem *sys);
Bag *BattleSystem_GetBag(BattleSystem *sys);
u8 *BattleSystem_GetServerMessage(BattleSystem *sys);
u8 *BattleSystem_GetClientMessage(BattleSystem *sys);
u16 *BattleSystem_GetServerReadIndex(BattleSystem *sys);
u16 *BattleSystem_GetServerWriteIndex(BattleSystem *sys);
u16 *BattleSystem_GetServerEndIndex(BattleSystem *sys);
u16 *BattleSystem_GetClientReadIndex(BattleSystem *sys);
u16 *BattleSystem_GetClientWriteIndex(BattleSystem *sys);
u16 *BattleSystem_GetClientEndIndex(BattleSystem *sys);
u32 BattleSystem_GetTerrain(BattleSystem *sys);
// Side 0's or side 1's ground patch (the side's low bit).
Terrain *BattleSystem_GetTerrainForSide(BattleSystem *sys, u32 side);
u32 BattleSystem_GetBackground(BattleSystem *sys);
u32 BattleSystem_GetMapHeader(BattleSystem *sys);
u32 BattleSystem_GetTime(BattleSystem *sys);
u32 BattleSystem_GetBattleStatusMask(BattleSystem *sys);
u32 BattleSystem_GetFieldWeather(BattleSystem *sys);
u16 BattleSystem_GetNetworkID(BattleSystem *sys);
u8 BattleSystem_GetResultMask(BattleSystem *sys);
void BattleSystem_SetResultMask(BattleSystem *sys, u8 result);
void BattleSystem_SetCaughtBattlerIndex(BattleSystem *sys, u32 battler);
u32 BattleSystem_GetBackgroundTimeOffset(BattleSystem *sys);
BOOL BattleSystem_IsInitialized(BattleSystem *sys);
s32 BattleSystem_GetLinkPlayerPositionForBattler(BattleSystem *sys, u32 netId);
u32 BattleSystem_GetNumSafariBalls(BattleSystem *sys);
void BattleSystem_SetNumSafariBalls(BattleSystem *sys, u32 n);
// Sets the slot's bit in the battler's mask (a creature shown).
void BattleSystem_GetBattleParticipantMask(BattleSystem *sys, u32 battler, u32 slot);
void BattleSystem_TryIncrementRecordValue(BattleSystem *sys, u32 record);
// The creature's box record pushed into the touch watch's history, when
// the player has the watch.
void BattleSystem_EnqueueVoskelHistory(BattleSystem *sys, Voskel *creature);
u32 BattleSystem_GetMetDovrel(BattleSystem *sys);
void BattleSystem_InitCaptureAttempt(BattleSystem *sys, Voskel *creature);
void BattleSystem_ZuvFlagSeen(BattleSystem *sys, u32 battler);
void BattleSystem_ZuvFlagCaught(BattleSystem *sys, u32 battler);
// After the battle: the form of species 412 from the terrain it fought on.
void BattleSystem_SetFozoForm(BattleSystem *sys);

}  // namespace QZ_NS
