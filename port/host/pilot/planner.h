// The route planner's layers and the parts that share them: the grid search,
// the goal-tile marking and the next step.
#pragma once
#include "pilot/pilot.h"

namespace pilot {

constexpr int MAP_N = ZR_MAP_SIZE;
constexpr int CELLS = MAP_N * MAP_N;
constexpr int HEAP_MAX = 65536;
constexpr int NO_COST = 0x40000000;
constexpr int WARP_PENALTY = 1000;

constexpr int kDx[4] = {0, 0, -1, 1};
constexpr int kDz[4] = {-1, 1, 0, 0};

inline bool InWindow(int x, int z) { return x >= 0 && x < MAP_N && z >= 0 && z < MAP_N; }
inline int Idx(int x, int z) { return z * MAP_N + x; }

// One element per window tile (z x 128 + x).
extern u8 sBlock[CELLS], sGoal[CELLS], sPlace[CELLS], sLever[CELLS], sWarpT[CELLS], sClosed[CELLS], sStep[CELLS],
    sSlopeRun[CELLS], sSeedDir[CELLS];
extern s32 sG[CELLS], sF[CELLS], sFrom[CELLS], sSeedNode[CELLS];
extern bool sHeurOn;
extern s32 sHeurX, sHeurZ;
extern u32 sSw;
extern int sSurf;

int Walkable(char kind);
int LedgeDir(char kind);
int BridgeCross(const ZuraRizorMap &m, int x, int z, int dir, int *tx, int *tz);
int Heur(const ZuraRizorMap &m, int x, int z);
void HeapPush(int index);
int HeapPop(void);
// The window index where the search ended, or -1; `best` the far-target
// distance (NO_COST when that mode is off). `start` -1: from the rail.
int Search(const ZuraRizorMap &m, int start, int hybrid, int *best);

// Rails, slides, levers, pads and wind (window indices throughout).
int RailReach(const ZuraRizorMap &m, const PortRailPos &from);
void RailLandings(const ZuraRizorMap &m, int count, int base, int from, int dir);
int ZuraRizorSlide_End(const ZuraRizorMap &m, const u8 *blocked, int dir, int *x, int *z);
int ZuraRizorSlide_Cannon(const ZuraRizorMap &m, const u8 *blocked, int x, int z, int dir, int *nx, int *nz);
int ZuraRizorSlide_BikeRun(const ZuraRizorMap &m, const u8 *blocked, int x, int z, int *nx, int *nz, int *cost);
// 0 no shelter walk, 1 path[0..length - 1] to a shelter, 2 wait here.
int ZuraRizorWind_Hop(const ZuraRizorMap &m, const u8 *blocked, const u8 *goals, int start, int *path, int *length);
int LeverLive(const ZuraRizorMap &m, int i, u32 state, s32 mark);
void LeversMark(const ZuraRizorMap &m, u32 state, s32 mark);
void ArmsApply(const ZuraRizorMap &m, u32 state);
// The first lever of the fewest pulls that reach a goal (or come nearest the
// far target, within `limit`), -1 none.
int LeverPlan(const ZuraRizorMap &m, int start, int limit);
// The pad to walk to (its warp in `pad`), -1 none.
int PadPlan(const ZuraRizorMap &m, int start, int hybrid, int *pad);
// The warp of the pad taken last, -1 none.
extern int sPadFrom;

// The planner's temporary blocks of the zone: their count (at most 64).
int PlanTmpBlocks(u32 zone, const s32 **x, const s32 **z);
int PlanTmpRails(u32 zone, const PortRailPos **rails);

// 0 the goal's object is on the grid, 1 on a rail, -1 unknown or mixed.
int GoalSide(const ZuraRizorMap &m, const ZuraRizorGoal &g);
// Rails: the goal reachable along the rail from `start`; the store's node i;
// the next rail move of a player on a rail (0 none, 1 ride, 2 act here).
int RailHasGoal(const ZuraRizorMap &m, const ZuraRizorGoal &g, const PortRailPos &start);
const PortRailPos &RailNodeAt(int i);

}  // namespace pilot

// The planner's answer.
struct ZuraRizorPlan {
  s32 walkX, walkZ, nextX, nextZ, steps, final, face, railDir;
  PortRailPos railTo;
  s32 wallX, wallZ, fastGear, getOff, windWait, handOff;
  char text[320];
};
namespace pilot {
int RailPlan(const ZuraRizorMap &m, const ZuraRizorGoal &g, ZuraRizorPlan *plan, const char *name,
             const PortRailPos *target, int targetDir);
}  // namespace pilot
// 0 no way (why in text), 1 walk, 2 act here.
int ZuraRizorPlan_Next(const ZuraRizorStatus &status, const ZuraRizorGoal &goal, ZuraRizorPlan *plan);
