// Treat cooking: the stirring rules the authority runs each frame (strokes,
// the pot's speed and turns, spills and burns, the stir order, stirring
// together, the phases), the treat and the results made from the berries
// and the game, and the link messages that keep one to four machines on
// one game, through the communication layer or a local loopback.
#pragma once
#include "base/qz_types.h"

#include "f/sprite_resource.h"
#include "f/window.h"

namespace QZ_NS {

struct BgConfig;
struct CommCmdTable;
struct G3DPipelineBuffers;
struct MessageLoader;
struct Skaskand;
struct SkaskandBerrySelection;
struct SoftwareSprite;
struct SoftwareSpriteChars;
struct SoftwareSpriteManager;
struct SoftwareSpritePalette;
struct Sprite;
struct SpriteList;
struct SpriteResource;
struct String;
struct StringTemplate;
struct SysTask;
struct TrainerInfo;
struct WaitDial;
struct YesNoTouchMenu;
struct SkaskandSpriteManager;
struct SkaskandSprite;

enum : u32 {
  COOKING_PLAYERS = 4,
  COOKING_PHASES = 3,
  COOKING_PHASE_FRAMES = 600,
  COOKING_PHASE_TURNS = 16,
  COOKING_SPEED_MAX = 3640,
  COOKING_SPEED_SLOW = 910,
  COOKING_CMD_FIRST = 22,
  COOKING_CMDS = 11,
  COOKING_LOOPBACK_SLOTS = 8,
  COOKING_LOOPBACK_DATA = 40,
  COOKING_NO_PLAYER = 4,
  COOKING_FIRST_BERRY = 149,
  COOKING_LAST_BERRY = 212,
};

enum : u32 {
  COOKING_CMD_TO_BERRIES = 22,
  COOKING_CMD_FINISH = 23,
  COOKING_CMD_START = 24,
  COOKING_CMD_BERRY = 25,
  COOKING_CMD_STATE = 26,
  COOKING_CMD_RESULTS = 27,
  COOKING_CMD_TREAT = 28,
  COOKING_CMD_DECISION = 29,
  COOKING_CMD_ANSWER = 30,
  COOKING_CMD_STATE_BLOCK = 31,
  COOKING_CMD_STROKE = 32,
};

struct StirTouch {
  u32 x, y;
  u32 prevX, prevY;
  s32 stroke;
  u32 touchedLastFrame;
};

struct CookingStroke {
  u8 x, y;
  u16 magnitude;
  u8 direction;
  u8 unused[3];
};
static_assert(sizeof(CookingStroke) == 8, "a stroke record's layout");

struct CookingStateBlock {
  u8 touchX[COOKING_PLAYERS];
  u8 touchY[COOKING_PLAYERS];
  u16 angle;
  u16 speed;
  u8 speedSign;
  u8 phase;
  u8 decided;
  u8 together;
  u8 gauge;
  u8 direction;
  u8 burn;
  u8 spill;
};
static_assert(sizeof(CookingStateBlock) == 20, "a state block's layout");

struct CookingState {
  CookingStroke stroke;
  CookingStateBlock block;
};
static_assert(sizeof(CookingState) == 28, "a state record's layout");

struct CookingStart {
  u32 berries[COOKING_PLAYERS];
  CookingStateBlock block;
};
static_assert(sizeof(CookingStart) == 36, "a start record's layout");

struct CookingResults {
  u32 spills;
  u32 burns;
  u32 togetherBonus;
  u8 kind;
  u8 level;
  u8 minutes, seconds, hundredths;
  u8 unused[3];
};
static_assert(sizeof(CookingResults) == 20, "a results record's layout");

struct StirOrder {
  u32 direction;
  s32 countdown;
  s32 bias;
  u32 decided;
};

struct CookingPot {
  u32 phase;
  u32 turns;
  u32 angle;
  s32 speed;
  u32 clean;
};

struct CookingMishaps {
  u32 burns, spills;
  u32 slowFrames, fastFrames;
  u32 burnEvent;
  u32 warned;
  u32 spillEvent;
};

struct CookingPhase {
  u32 frames;
  s32 gauge;
  u32 index;
};

struct CookingTogether {
  u32 count, run, together, event;
};

struct CookingGame {
  u32 playFrames;
  u32 treatKind, treatLevel;
  StirOrder order;
  CookingPot pot;
  CookingMishaps mishaps;
  CookingPhase phase;
  CookingTogether together;
};

struct CookingExchange {
  u32 ownBerry;
  CookingState outState;
  CookingResults outResults;
  CookingStart outStart;
  CookingResults results;
  CookingStart start;
  CookingState states[COOKING_PLAYERS];
  Skaskand *treat;
  u32 berryOf[COOKING_PLAYERS];
  u8 berryReceived[COOKING_PLAYERS];
  u8 answers[COOKING_PLAYERS];
  u8 answerReceived[COOKING_PLAYERS];
  u8 players[COOKING_PLAYERS];
  TrainerInfo *trainers[COOKING_PLAYERS];
  u8 ownNetId;
  u8 decision;
  u32 statePending;
};

struct CookingLoopbackSlot {
  u32 inUse;
  u32 command;
  u8 data[COOKING_LOOPBACK_DATA];
  u32 size;
};

struct CookingLoopback {
  CookingLoopbackSlot slots[COOKING_LOOPBACK_SLOTS];
  const CommCmdTable *table;
  u32 count;
  void *context;
  SysTask *task;
};

struct CookingLink {
  u32 mode;
  CookingLoopback *loopback;
};

// A value from start to end in equal steps: done after the last frame.
struct LinearMotion {
  s32 value, start, distance;
  s32 frame, frames;
};

// A value from start to end with a start velocity and the acceleration
// that lands it on the end in the frames given.
struct AccelMotion {
  s32 value, start, end, velocity, accel;
  s32 frame, frames;
};

void LinearMotion_Init(LinearMotion *m, s32 start, s32 end, s32 frames);
// Steps the motion; TRUE once it is done.
BOOL LinearMotion_Step(LinearMotion *m);
void AccelMotion_Init(AccelMotion *m, s32 start, s32 end, s32 velocity, s32 frames);
BOOL AccelMotion_Step(AccelMotion *m);

enum : u32 {
  COOKING_SPRITE_SETS = 6,
  COOKING_POT_CHARS = 6,
  COOKING_POT_IMAGES = 8,
  COOKING_PARTICLES = 8,
  COOKING_SPARKS = 32,
  COOKING_ARROWS = 4,
  COOKING_WINDOWS = 4,
  COOKING_STRINGS = 26,
  COOKING_EFFECTS = 8,
};

struct CookingSingleSprites {
  u32 loaded;
  Sprite *start, *ready, *finish;
};

struct CookingPotImages {
  u32 loaded;
  SoftwareSpriteManager *manager;
  void *charFiles[COOKING_POT_CHARS];
  void *paletteFiles[COOKING_POT_IMAGES];
  SoftwareSpriteChars *chars[COOKING_POT_CHARS];
  SoftwareSpritePalette *palettes[COOKING_POT_IMAGES];
  SoftwareSprite *images[COOKING_POT_IMAGES];
  u32 shown[COOKING_POT_IMAGES];
  LinearMotion pulse;
  u32 pulsing, pulseForward;
};

struct CookingMarkers {
  u32 loaded;
  Sprite *sprites[COOKING_PLAYERS];
};

enum : u32 { BERRY_WAITING = 0, BERRY_FALLING = 1, BERRY_SPLASHING = 2, BERRY_DONE = 3 };

struct CookingFallingBerry {
  Sprite *berry, *splash;
  AccelMotion x, y;
  u32 state;
  s32 delay;
};

struct CookingBerryDrop {
  u32 loaded;
  u32 count;
  u32 netIds[COOKING_PLAYERS];
  SpriteResource *resources[COOKING_PLAYERS][4];
  CookingFallingBerry berries[COOKING_PLAYERS];
  u32 next;
};

struct CookingArrow {
  Sprite *sprite;
  u32 counter;
  u32 cycles;
  u32 active;
};

struct CookingArrows {
  u32 loaded;
  SpriteResource *resources[4];
  CookingArrow arrows[COOKING_ARROWS];
};

struct CookingParticle {
  u32 kind;
  u32 motionDone, animDone;
  u32 scaling, orbit;
  s32 x, y;
  s32 scale;
  AccelMotion mx, my, ms;
  u16 orbitAngle;
  Sprite *sprite;
  u32 serial;
  u32 inUse;
};

struct CookingParticles {
  u32 loaded;
  CookingParticle slots[COOKING_PARTICLES];
  u32 serial;
};

struct CookingSpark {
  u32 active, done;
  s32 x, y;
  AccelMotion mx, my;
  Sprite *sprite;
};

struct CookingSparks {
  u32 loaded;
  CookingSpark slots[COOKING_SPARKS];
  u32 animation;
};

struct CookingMessageBox {
  u32 loaded;
  Window message, names;
  void *labelFile;
  const u16 *labelSource;
};

struct CookingPopup {
  u32 showing;
  s32 timer;
  u32 message;
};

struct CookingDialog {
  u32 loaded;
  Window windows[COOKING_WINDOWS];
  CookingPopup popup;
  WaitDial *waitDial;
};

// The screens' records, each loaded and freed once.
struct CookingScreen {
  u32 loaded;
  G3DPipelineBuffers *pipeline;
  SpriteList *spriteList;
  SpriteRenderer renderer;
  SpriteResourceCollection *collections[4];
  SpriteResource *sets[COOKING_SPRITE_SETS][4];
  CookingSingleSprites signals;
  CookingPotImages pot;
  CookingMarkers markers;
  CookingBerryDrop drop;
  CookingArrows arrows;
  CookingParticles particles;
  CookingSparks sparks;
  CookingMessageBox messageBox;
  CookingDialog dialog;
  SkaskandSpriteManager *treatSprites;
  SkaskandSprite *treatSprite;
  YesNoTouchMenu *yesNo;
  u32 yesNoShown;
};

// What the link's receive functions touch of the cooking screen's private
// record: the jump and forced-state requests, the credits, the players and
// the exchange record (the screens' own fields come with the screen).
struct SkaskandCooking {
  u32 heapId;
  u32 done;
  u32 pendingSync;
  u32 state, subState;
  u32 jumpRequested;
  u8 jumpTarget;
  u8 forced;
  u8 forcedTarget;
  u32 frameParity;
  u16 credits[COOKING_PLAYERS + 1];
  u16 parentCredit;
  StirTouch touch;
  CookingGame game;
  u32 playerCount;
  CookingLink *link;
  u8 linked;
  CookingExchange exchange;
  // The frame's own fields.
  s32 timer;
  BgConfig *bgConfig;
  u32 frameStyle;
  u8 textDelay;
  u32 spritesUpdate;
  u32 arrowState, wrongWayState;
  u32 burnPending, spillPending;
  u32 answer;
  u16 previousAngle;
  u32 countdownTicks;
  s32 displayAngle;
  MessageLoader *messages;
  StringTemplate *strTemplate;
  String *work;
  String *strings[COOKING_STRINGS];
  CookingScreen screen;
  SkaskandBerrySelection *args;
};

// The stroke of the frame's touch.
void StirTouch_Init(StirTouch *touch);
void StirTouch_Update(StirTouch *touch);
void StirTouch_PackStroke(CookingStroke *stroke, const StirTouch *touch);

void CookingGame_Init(CookingGame *game);
// One frame of the rules; TRUE once the game has ended.
BOOL CookingGame_Update(CookingGame *game, const CookingExchange *exchange, u32 playerCount);
u32 CookingPot_GetAngle(const CookingPot *pot);
s32 CookingPot_GetSpeed(const CookingPot *pot);
u32 CookingPot_GetTurns(const CookingPot *pot);
void CookingPot_SetPhase(CookingPot *pot, u32 phase);
// The batter's radius in pixels at a speed: 64 up to 910, 80 at 3640.
u32 CookingPot_BatterRadius(s32 speed);
// The players in the list (1-4): what divides and indexes.
u32 CookingExchange_PlayerCount(const CookingExchange *exchange);

void CookingGame_MakeSkaskand(CookingGame *game, Skaskand *treat, const CookingExchange *exchange, u32 playerCount,
                              u32 heapId);
u32 CookingGame_TogetherBonus(u32 count, u32 playerCount);
void CookingGame_FillResults(const CookingGame *game, CookingExchange *exchange, u32 playerCount);

CookingLink *CookingLink_New(const CommCmdTable *table, u32 count, void *context, BOOL linked, u32 heapId);
BOOL CookingLink_Send(u32 command, const void *data, u32 size, CookingLink *link);
u32 CookingLink_NetId(const CookingLink *link);
void CookingLink_Free(CookingLink *link);
// The loopback's queued commands handed to their receive functions (from
// net id 0), in slot order; run after each vertical blank.
void CookingLink_Deliver(CookingLink *link);
// The command table's row of a command (22-32); null past it.
const CommCmdTable *CookingLink_Commands(void);
// The authority's state block from the game and the stored strokes.
void CookingLink_FillStateBlock(SkaskandCooking *cooking);
void CookingLink_FillStartBlock(SkaskandCooking *cooking);

// The cooking's screens (3D pot, sprites, windows) and what they show of
// the received state.
void SkaskandCooking_LoadGraphics(SkaskandCooking *cooking);
void SkaskandCooking_FreeGraphics(SkaskandCooking *cooking);
void SkaskandCooking_DrawFrame(SkaskandCooking *cooking);
void SkaskandCooking_ApplyPotState(SkaskandCooking *cooking);
void SkaskandCooking_LoadTexts(SkaskandCooking *cooking);
void SkaskandCooking_FreeTexts(SkaskandCooking *cooking);
// The loaded string of a message of the cooking's bank.
String *SkaskandCooking_Message(SkaskandCooking *cooking, u32 message);
void SkaskandCooking_ShowPotImage(SkaskandCooking *cooking, u32 image, BOOL show);
void CookingMessageBox_Show(SkaskandCooking *cooking, u32 message, u32 item);
void CookingMessageBox_Clear(SkaskandCooking *cooking);
void CookingMessageBox_ShowNameLabels(SkaskandCooking *cooking);
void CookingMarkers_Show(SkaskandCooking *cooking);
void CookingPot_RestartPulse(SkaskandCooking *cooking);
void BerryDrop_Load(SkaskandCooking *cooking);
void BerryDrop_Free(SkaskandCooking *cooking);
void BerryDrop_Start(SkaskandCooking *cooking);
// 0, 1 once all have landed, or k + 2 when the berry of list index k falls.
u32 BerryDrop_Update(SkaskandCooking *cooking);
void CookingSignal_Show(Sprite *sprite, s32 x, s32 y);
// TRUE once the sprite's animation has ended (or there is none).
BOOL CookingSignal_Ended(Sprite *sprite);
void CookingArrows_HideAll(SkaskandCooking *cooking);
void CookingPopup_Show(SkaskandCooking *cooking, u32 index);
BOOL CookingPopup_IsClosed(const SkaskandCooking *cooking);
void CookingPopup_Close(SkaskandCooking *cooking);
void CookingDialog_ShowMessage(SkaskandCooking *cooking, u32 message);
void CookingDialog_ShowWaitDial(SkaskandCooking *cooking);
void CookingDialog_Clear(SkaskandCooking *cooking);
void CookingResults_Show(SkaskandCooking *cooking, u32 part);
void CookingResults_Clear(SkaskandCooking *cooking);
// The effect of a type (0 warning, 1 burn, 2 spill) in the pot's phase.
void CookingParticles_Spawn(SkaskandCooking *cooking, u32 type, u32 phase);
void CookingParticles_Update(SkaskandCooking *cooking);
void CookingSparks_Start(SkaskandCooking *cooking, s32 x, s32 y);
void CookingSparks_Update(SkaskandCooking *cooking);
void CookingYesNo_Show(SkaskandCooking *cooking);
// 1 yes, 2 no, 0 while undecided.
u32 CookingYesNo_Answer(SkaskandCooking *cooking);
void CookingTreatSprite_Show(SkaskandCooking *cooking, u32 kind);
void CookingTreatSprite_Draw(SkaskandCooking *cooking);
void CookingTreatSprite_Free(SkaskandCooking *cooking);

// The link layer's answers the sends ask for.
BOOL CommSys_IsCmdQueued(int command);
BOOL QorvantYTC_HasDataQueued(void);

}  // namespace QZ_NS
