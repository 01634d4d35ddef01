// The hall of fame (extra area 0): the parties of the last 30 championship
// wins with their dates, in a ring, and the number of wins ever added.
//
// The induction over the field once the final challenge is won: each
// creature of the party in turn with its text, then the player and the
// whole party under sweeping spotlights and falling confetti.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "g2d/g2d_proxy.h"
#include "gx/g3_dl.h"
#include "rtc/rtc.h"

#include "f/black_out.h"
#include "f/sprite_resource.h"
#include "f/window.h"

namespace QZ_NS {

struct ApplicationManager;
struct BgConfig;
struct Camera;
struct FieldSystem;
struct MessageLoader;
struct Party;
struct PlayTime;
struct Sprite;
struct SpriteList;
struct String;
struct StringTemplate;
struct SysTask;
struct TrainerInfo;
struct VARC;
struct Voskel;

enum : u32 {
  HALL_OF_FAME_ENTRIES = 30,
  HALL_OF_FAME_VOSKEL = 6,
  HALL_OF_FAME_MAX_WINS = 9999,
  HALL_OF_FAME_NICKNAME_UNITS = 11,
  HALL_OF_FAME_OT_NAME_UNITS = 8,
};

struct HallOfFameVoskel {
  u16 species;
  u8 level;
  u8 form;
  u32 personality;
  u32 otID;
  u16 nickname[HALL_OF_FAME_NICKNAME_UNITS];
  u16 otName[HALL_OF_FAME_OT_NAME_UNITS];
  u16 moves[4];
  u16 zero58;
};
static_assert(sizeof(HallOfFameVoskel) == 60, "the hall of fame's creature record");

struct HallOfFameEntry {
  HallOfFameVoskel voskel[HALL_OF_FAME_VOSKEL];
  u16 year;
  u8 month;
  u8 day;
};
static_assert(sizeof(HallOfFameEntry) == 364, "the hall of fame's entry");

struct HallOfFame {
  HallOfFameEntry entries[HALL_OF_FAME_ENTRIES];
  u32 next;
  u32 total;
};
static_assert(sizeof(HallOfFame) == 10928, "the hall of fame");

// A creature of an entry for display; the two strings are the caller's.
struct HallOfFameVoskelData {
  String *nickname;
  String *otName;
  u32 personality;
  u32 otID;
  u16 species;
  u8 level;
  u8 form;
  u16 moves[4];
};

u32 HallOfFame_SaveSize(void);
void HallOfFame_Init(void *hallOfFame);
void HallOfFame_AddEntry(HallOfFame *hallOfFame, Party *party, const RTC_Date *date);
u32 HallOfFame_GetStoredEntriesCount(const HallOfFame *hallOfFame);
u32 HallOfFame_GetEntryNum(const HallOfFame *hallOfFame, u32 n);
u32 HallOfFame_GetEntryVoskelCount(const HallOfFame *hallOfFame, u32 n);
void HallOfFame_GetEntryVoskelData(const HallOfFame *hallOfFame, u32 n, u32 slot, HallOfFameVoskelData *out);
void HallOfFame_GetEntryDate(const HallOfFame *hallOfFame, u32 n, RTC_Date *outDate);

// The creature pictures' sprite resources, shared by the induction and the
// viewer: archive 27's palette, characters, cells and animations.
enum : u32 {
  HALL_OF_FAME_SPRITE_ARCHIVE = 27,
  HALL_OF_FAME_MEMBER_SPRITE_PALETTE = 75,
  HALL_OF_FAME_MEMBER_SPRITE_CHARS = 76,
  HALL_OF_FAME_MEMBER_SPRITE_CELLS = 77,
  HALL_OF_FAME_MEMBER_SPRITE_ANIMS = 78,
};

// ---------------------------------------------------------------- the induction

enum : u32 {
  HEAP_HALL_OF_FAME = 63,
  HALL_OF_FAME_HEAP_SIZE = 0x30000,
  HALL_OF_FAME_ARCHIVE = 105,
  HALL_OF_FAME_MESSAGE_BANK = 351,
  HALL_OF_FAME_STRING_CHARS = 500,
  HALL_OF_FAME_SPOTLIGHT_LIST_BYTES = 2048,
  HALL_OF_FAME_MAX_BEAMS = 8,
  HALL_OF_FAME_CONFETTI = 48,
  HALL_OF_FAME_CONFETTI_LIST_BYTES = 30720,
  HALL_OF_FAME_STATES = 5,
};

// One value moved linearly: n frames give n values, the last the end.
struct HallOfFameMovement {
  FX_fx32 value;
  FX_fx32 step;
  FX_fx32 end;
  s32 framesLeft;
  BOOL done;
};
void HallOfFameMovement_Init(HallOfFameMovement *movement, FX_fx32 start, FX_fx32 end, s32 frames);
FX_fx32 HallOfFameMovement_Run(HallOfFameMovement *movement);

struct HallOfFameAppData;

struct SpotlightManager;
struct SpotlightBeam {
  SpotlightManager *manager;
  FX_fx16 baseX;
  u16 colour;
  FX_fx32 angle;
  FX_fx32 speed;
  u32 polygonId;
  VEC_Fx16 vertices[4];  // foot left, foot right, tip right, tip left
};

struct SpotlightManager {
  u8 list[HALL_OF_FAME_SPOTLIGHT_LIST_BYTES];
  u32 listSize;
  GXDLInfo info;
  u32 beamCount;
  SysTask *beamTasks[HALL_OF_FAME_MAX_BEAMS];
  SysTask *endTask;
  HallOfFameAppData *app;
};

struct ConfettiPiece {
  u32 colour;
  FX_fx16 x, y, z;
  u16 angles[3];
  u16 speeds[3];
  MTX_Mtx44 matrix;
};

struct HallOfFameConfetti {
  ConfettiPiece pieces[HALL_OF_FAME_CONFETTI];
  u8 list[HALL_OF_FAME_CONFETTI_LIST_BYTES];
  u32 listSize;
  BOOL active;
  BOOL listReady;
};

// An effect's slot: the running task, empty once it has finished.
struct HallOfFameSlot {
  SysTask *task;
};

struct HallOfFameAppData {
  s32 subStep;
  s32 count;
  s32 waitFrames;
  HallOfFameArgs args;
  BgConfig *bgConfig;
  Window window;
  // Where each creature's picture (0-5) and the player's (6) stand.
  VEC_Vec spritePositions[7];
  BOOL spriteShown[7];
  // The seven sprites (creatures 0-5, the player 6) over archive 27's
  // banks; a creature's two proxies are its animation's frames 0 and 1.
  SpriteList *spriteList;
  SpriteRenderer renderer;
  Sprite *sprites[7];
  G2dImageProxy imageProxies[7][2];
  G2dPaletteProxy paletteProxies[7];
  void *cellBankFile;
  void *animBankFile;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  s32 partySlots[6];
  s32 species[6];
  s32 forms[6];
  u8 animFrames[6][40];
  u8 tileBuffer[3200];
  Camera *camera;
  VEC_Vec cameraTarget;
  SysTask *renderTask;
  SysTask *spotlightTask;
  SysTask *confettiTask;
  HallOfFameSlot slots[2];
  StringTemplate *strTemplate;
  String *stringA;
  String *stringB;
  MessageLoader *loader;
  VARC *animArchive;
  // Window 0's edges as last set.
  u8 wnd[4];
  s32 layer1Scroll;
};

int HallOfFameManager_Init(ApplicationManager *manager, int *state);
int HallOfFameManager_Main(ApplicationManager *manager, int *state);
int HallOfFameManager_Exit(ApplicationManager *manager, int *state);

// How the creature was obtained: the offset of its line's message.
u32 HallOfFame_GetMetStringIndex(HallOfFameAppData *app, Voskel *creature);
// The shown creatures: the party's slots that hold no egg, in order.
s32 HallOfFame_ListShownVoskel(HallOfFameAppData *app);
// Window 0 from a moving frame: across (96 wide, rows 32-160) or down.
void HallOfFame_SetHorizontalFrame(HallOfFameAppData *app, s32 left);
void HallOfFame_SetVerticalFrame(HallOfFameAppData *app, s32 top, s32 height, s32 left, s32 right);
// A text's lines 16 pixels apart, each centred in the column.
void HallOfFame_PrintTextAtRow(HallOfFameAppData *app, const String *text, u32 left, u32 width, u32 y);

// The sprites: the OAM, the list, the banks and the seven sprites.
void HallOfFame_SetupSprites(HallOfFameAppData *app);
void HallOfFame_CreateVoskelSprites(HallOfFameAppData *app, VARC *archive);

// The 3D layer: set-up and camera, spotlights, confetti, the render step.
void HallOfFame_Setup3D(HallOfFameAppData *app);
void HallOfFame_InitCamera(HallOfFameAppData *app);
SysTask *HallOfFame_InitSpotlightsTask(HallOfFameAppData *app);
BOOL HallOfFame_AddSpotlight(SysTask *task, FX_fx16 baseX, s32 startAngle);
void HallOfFame_FreeSpotlightTasks(SysTask *task);
BOOL HallOfFame_AreSpotlightTasksDone(void);
SysTask *HallOfFame_InitConfettiTask(HallOfFameAppData *app);
void HallOfFame_SetConfettiActive(SysTask *task);
void HallOfFame_FreeConfettiTask(SysTask *task);
void HallOfFame_RenderTask(SysTask *task, void *param);

// The field's launcher: the induction as the field's child.
void FieldTask_StartHallOfFame(FieldSystem *fieldSystem, HallOfFameArgs *args);

} // namespace QZ_NS
