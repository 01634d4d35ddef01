// The automatic pilot as the engines see it: the status record each field
// frame hands it, the probes through which the engines' screens show it what
// is up (and it sends its requests back), the test switches, and its entries.
// All of it lives outside machine memory: a reset keeps it.
#pragma once
#include <cstddef>
#include <cstdio>

#include "base/qz_types.h"

// One field frame as the engine sees it.
struct ZuraRizorStatus {
  const char *game;  // edition label ("KAV", "KOV", ...)
  u32 zone;          // 0xFFFF: no field
  s32 x, z;          // the player's tile
  s32 event;         // 0 free, 1 something runs, 2 battle (set by the pilot)
  s32 save;          // -1 no save runs, else the save sequence's state
  s32 text;          // nonzero while a message prints; -1 unknown
  s32 fx, fz;        // 1/16 tile
  u32 holdKeys;      // keys to hold instead of tapping through an event
  s32 reserved;      // 0
};
static_assert(sizeof(ZuraRizorStatus) == 48 && offsetof(ZuraRizorStatus, zone) == 8 &&
                  offsetof(ZuraRizorStatus, holdKeys) == 40 && offsetof(ZuraRizorStatus, reserved) == 44,
              "the engines' status record");

// Key bits as the pilot sets them.
constexpr u32 ZR_KEY_A = 0x001, ZR_KEY_B = 0x002, ZR_KEY_SELECT = 0x004, ZR_KEY_START = 0x008;
constexpr u32 ZR_KEY_RIGHT = 0x010, ZR_KEY_LEFT = 0x020, ZR_KEY_UP = 0x040, ZR_KEY_DOWN = 0x080;
constexpr u32 ZR_KEY_R = 0x100, ZR_KEY_L = 0x200, ZR_KEY_X = 0x400, ZR_KEY_Y = 0x800;

// ---------------------------------------------------------------- probes
// A stamp is the V-blank count of the screen's last input frame; the screen
// counts as up while the stamp is not 0 and at most 3 V-blanks old.

struct ZuraRizorMenuProbe {  // the field menu
  s32 open, onSave, slotsValid, cursor, saveSlot, partySlot, bagSlot, stamp, saveKey, partyKey;
};
static_assert(sizeof(ZuraRizorMenuProbe) == 40, "ten words");

struct ZuraRizorBattleProbe {
  s32 menuStamp, bagStamp, item, pocket, done, ballError, bagCursor, bagPage;
};
static_assert(sizeof(ZuraRizorBattleProbe) == 32, "eight words");

// The cheat queue, pilot to engine.
struct ZuraRizorCheatQueue {
  s32 kind, a, b, c, d, phase, pending, result;
};
static_assert(sizeof(ZuraRizorCheatQueue) == 32, "eight words");

struct ZuraRizorClockProbe {
  s32 month, day, hour, season;
};
static_assert(sizeof(ZuraRizorClockProbe) == 16, "four words");

struct ZuraRizorPartyEntry {
  s32 species, moves[4];
};
static_assert(sizeof(ZuraRizorPartyEntry) == 20, "five words");

struct ZuraRizorTownPlace {
  s32 zone, x, y, canFly, spare;
};
struct ZuraRizorTownMapProbe {
  s32 stamp, active, exact, mode, result, unused5, busy, unused7, zone, unused9, unused10;
  s32 cursorX, cursorY, scrollX, scrollY, placeAt, placePicked, unused17, placeCount;
  ZuraRizorTownPlace places[64];
};
static_assert(sizeof(ZuraRizorTownMapProbe) == (19 + 64 * 5) * 4 && offsetof(ZuraRizorTownMapProbe, placeCount) == 72,
              "the town map's words");

struct ZuraRizorPListProbe {  // the party list
  s32 stamp, state, kind, unused3, cursor, unused5, mode, subStamp, subCount, sub[8], subCursor;
};
static_assert(sizeof(ZuraRizorPListProbe) == 18 * 4, "eighteen words");

struct ZuraRizorPListTeachProbe {
  s32 ask, message, unused2, move;
};

struct ZuraRizorSkillProbe {  // the status screen's move page
  s32 stamp, cursor, confirm, busy, unused4, unused5, unused6, moves[4];
};
static_assert(sizeof(ZuraRizorSkillProbe) == 44, "eleven words");

struct ZuraRizorBagProbe {
  s32 stamp, active, mode, pocket, index, count, items[128], menuCursor, menu[4], menuCount;
};
static_assert(sizeof(ZuraRizorBagProbe) == 140 * 4 && offsetof(ZuraRizorBagProbe, menuCursor) == 134 * 4,
              "the bag's words");

// ---------------------------------------------------------------- story

// What an engine's story fill writes: flags (ids 1..0x3FFF), work values (id
// 0x4000 + i), the 64 temporary flags, and with lists the zone's persons,
// actors on the map, background events, triggers, scene table and start
// scripts. The host bounds every count it reads.
struct ZuraRizorStoryPerson {
  u32 uid, spawnFlag, script, eventType;
  s32 x, z;
  u32 onRail;
};
struct ZuraRizorStoryBg {
  u32 script, kind, flag;
  s32 x, z;
  u32 onRail;
};
struct ZuraRizorStoryTrigger {
  u32 script, work, value, type;
  s32 x, z;
  u32 width, height, onRail;
};
struct ZuraRizorStoryScene {
  u32 work, value, script;
};
struct ZuraRizorStoryStart {
  u32 kind, script;
};
struct ZuraRizorStoryData {
  s32 valid;
  u32 zone;
  const u8 *flags;
  s32 flagCount;
  const u16 *works;
  s32 workCount;
  u8 tempFlags[8];
  s32 personCount, liveCount, bgCount, triggerCount, sceneCount, startCount;
  ZuraRizorStoryPerson persons[64];
  u32 live[64];
  ZuraRizorStoryBg bgs[64];
  ZuraRizorStoryTrigger triggers[64];
  ZuraRizorStoryScene scenes[32];
  ZuraRizorStoryStart starts[16];
};

// A name table: rows sorted by id, flags and work values in one.
struct PortStoryName {
  u16 id;
  const char *name;
};
struct PortStoryNames {
  const PortStoryName *rows;
  s32 count;
};
// One per engine, empty until the engine's flag definitions fill it.
extern PortStoryNames gPortStoryNamesQZ, gPortStoryNamesKAVKXV, gPortStoryNamesKOV, gPortStoryNamesVAZ;

extern ZuraRizorMenuProbe gZuraRizorMenu;
extern s32 gZuraRizorFieldYesNo;  // 0 none, 1/2 yes/no list on yes/no, 3/4 two-entry list on first/second
extern s32 gZuraRizorList, gZuraRizorListCount, gZuraRizorListRow, gZuraRizorListResult, gZuraRizorListHigh;
extern s32 gZuraRizorYesNo;  // battle: 0 none, 1 shown, 2 shown and to be answered no
extern ZuraRizorBattleProbe gZuraRizorBattle;
extern s32 gZuraRizorBalls[20];
extern s32 gZuraRizorCatch;
extern ZuraRizorCheatQueue gZuraRizorCheat;
extern ZuraRizorClockProbe gZuraRizorClock;
extern ZuraRizorPartyEntry gZuraRizorParty[6];
extern s32 gZuraRizorPartyCount;
extern s32 gZuraRizorFlySlot, gZuraRizorFlyMove;  // -1 at start
extern s32 gZuraRizorNameIn, gZuraRizorNamePassword;
extern ZuraRizorTownMapProbe gZuraRizorTownMap;
extern ZuraRizorPListProbe gZuraRizorPList;
extern ZuraRizorPListTeachProbe gZuraRizorPListTeach;
extern ZuraRizorSkillProbe gZuraRizorSkill;
extern ZuraRizorBagProbe gZuraRizorBag;
extern void (*gZuraRizorStoryFill)(ZuraRizorStoryData *data, int withLists);

// ---------------------------------------------------------------- field-map model
// A 128 x 128-tile window centred on the player that the engine's adapter
// fills. Directions: 0 up (z - 1), 1 down, 2 left (x - 1), 3 right.

constexpr int ZR_MAP_SIZE = 128;

struct ZuraRizorCell {
  char kind;  // '?' not loaded, ' ' none, '.', ',', '~', '#', 'e', 'F', '^', 'v', '<', '>'
  u8 pass;    // bit k: the player may step out in direction k
  s16 zoneId, hTiles, h16, layerY, deckH16;
  u8 deckPass;
  u16 tileClass;  // 0xFF: not known
  u16 flags;
  u8 special;  // 1 ice, 2..5 slide, 8..23 pad, 128..255 cannon
  u8 iceRamp;
};

struct ZuraRizorWarp {
  s32 x, z, w, h, onRail, railLine, destZone, destWarp, arriveFacing, type;
};
struct ZuraRizorTrigger {
  s32 x, z, w, h, onRail, railLine, script, work, value, type, live;
};
struct ZuraRizorBg {
  s32 x, z, onRail, railLine, script, dir, kind;
};
struct ZuraRizorActor {
  s32 uid, x, z, fromX, fromZ, y, fromY, hasY, onRail, railLine, code, move, w, h, facing, sight, sees, pass, special;
};
static_assert(sizeof(ZuraRizorActor) == 19 * 4, "nineteen words");
struct PortRailPos {
  s32 index, isLine, front, side, dir;
};
struct PortRailLine {
  s32 pointA, pointB, length;
};
struct ZuraRizorLever {
  s32 x, z, sw, toX, toZ, fromState, toState;
};
struct ZuraRizorPlace {
  s32 x, z, dir, sw, want;
  PortRailPos rail;
};
struct ZuraRizorArm {
  s32 actor, altX, altZ, sw;
};

struct ZuraRizorMap {
  s32 ok, originX, originZ, x, z, y, worldX, worldZ, facing;
  u32 zone, matrixW, matrixH;
  u8 surfing, bike;
  s32 windOn, gustIn, sheltered;
  ZuraRizorCell cells[ZR_MAP_SIZE * ZR_MAP_SIZE];
  s32 nWarps, nTriggers, nBgs, nActors;
  ZuraRizorWarp warps[64];
  ZuraRizorTrigger triggers[64];
  ZuraRizorBg bgs[64];
  ZuraRizorActor actors[64];
  s32 onRail;
  PortRailPos rail;
  s32 nRailLines;
  PortRailLine railLines[128];
  s32 nLevers, nPlaces, nArms;
  u32 switches;
  s32 leversLive, wantSwitch;
  ZuraRizorLever levers[24];
  ZuraRizorPlace places[8];
  ZuraRizorArm arms[8];
};

// An engine's map operations; a null slot is a missing capability.
struct ZuraRizorAdapter {
  const char *name;
  void (*fill)(ZuraRizorMap *map);
  s32 (*zoneAt)(s32 x, s32 z);
  s32 (*railAt)(PortRailPos *out);
  s32 (*railStep)(const PortRailPos *from, s32 dir, PortRailPos *out);
  s32 (*hybridToGrid)(const PortRailPos *from, s32 dir);
  s32 (*hybridToRail)(s32 x, s32 z, s32 dir, PortRailPos *out);
  s32 (*passActor)(u32 zone, const ZuraRizorActor *actor);
  s32 (*ride)(u32 zone, s32 ride, s32 *x, s32 *z, s32 *y, s32 *dir);
  s32 (*rideState)(u32 zone, s32 ride);
  const char *(*rideWhy)(u32 zone, s32 ride);
  s32 (*hybridLand)(const PortRailPos *from, s32 dir, s32 *x, s32 *z);
  void (*railSwitches)(s32 on, u32 states);
  void (*gridSwitches)(ZuraRizorMap *map, s32 on, u32 mask);
  s32 (*bike)(void);
  s32 (*pushed)(void);
  s32 (*watched)(s32 x, s32 z);
};

const ZuraRizorAdapter *ZuraRizorMap_SetAdapter(const ZuraRizorAdapter *adapter);
const ZuraRizorAdapter *ZuraRizorMap_Adapter(void);
// The model refilled through the adapter (ok 0 without one).
ZuraRizorMap *ZuraRizorMap_Get(void);
// Every Fill calls it once its cells are written: the tile memory, then the
// edges toward unloaded tiles opened.
void PortMap_OpenUnloaded(ZuraRizorMap *map);
void PortMap_Forget(void);
int NpcW(const ZuraRizorActor &a);
int NpcH(const ZuraRizorActor &a);
int NpcOver(const ZuraRizorActor &a, s32 ax, s32 az, s32 x, s32 z);
int NpcBlocks(const ZuraRizorMap &map, const ZuraRizorActor &a, s32 x, s32 z, s32 y);
// Where the player must stand to push actor `i` in direction `d`: 1 found
// (reachable), 0 not; the outputs hold the first side tile either way.
int ZuraRizorMap_PushFrom(const ZuraRizorMap *map, int i, int d, s32 *outX, s32 *outZ);

// The map dump: the script's rest whose goals frame the short picture, and
// one dump "<folder>/mapdump-NN-<why>.txt" (1 written, 0 not).
const char *ZuraRizorMap_SetTargets(const char *text);
int ZuraRizorMap_Dump(const char *label, const char *why, u32 vblank);

// ---------------------------------------------------------------- goals

struct ZuraRizorGoal {
  s32 kind;  // 0 tile, 1 warp, 2 npc, 3 item, 4 trigger, 5 bg, 6 rail, 7 wall, 8 ride
  s32 x, z, n, talk, door;
};
// 1 with the goal, or 0 with a message of at most `size` characters.
int ZuraRizor_ParseGoal(const char *text, ZuraRizorGoal *goal, char *message, size_t size);
int WarpWanted(const ZuraRizorMap &map, const ZuraRizorGoal &goal, int i);
void ZuraRizorPlan_Block(u32 zone, s32 x, s32 z);
void ZuraRizorPlan_BlockRail(u32 zone, const PortRailPos &rail);
void ZuraRizorPlan_Reset(void);

// ---------------------------------------------------------------- entries

// The engines' per-field-frame entry.
void ZuraRizor_Frame(const ZuraRizorStatus *status);
// The host's vertical-blank wait calls it every frame.
void ZuraRizor_VBlank(void);
// Sets the buttons directly (an engine's interaction runs).
void ZuraRizor_SetKeysExternal(u32 keys);
// A driver resuming from a snapshot hands the next leg's script (null: empty).
void ZuraRizor_PilotRebase(const char *text);

// The story log: once per field frame after the fill is stored.
void ZuraRizorStory_Frame(const char *label);
// The story section of a map dump.
void ZuraRizorStory_Print(std::FILE *file, const char *label, int brief);
// A condition: "[!]NAME" (a flag set, or clear) or "NAME=VALUE" (a work value).
int ZuraRizorStory_Cond(const char *label, const char *text);
// The id of a name in the label's table, -1 when absent; the name of an id
// or null.
int ZuraRizorStory_Lookup(const char *label, const char *name);
const char *ZuraRizorStory_Name(const char *label, int id);

// ---------------------------------------------------------------- test switches

int ZuraRizor_NoEncounter(const char *label);
int ZuraRizor_CheatWin(const char *label);
int ZuraRizor_CheatFieldMove(const char *label, int move);
// The index of the move to use, -1 when none qualifies.
int ZuraRizor_BestMove(int count, const int effectiveness[], const int power[], const int usable[], int preferred);
