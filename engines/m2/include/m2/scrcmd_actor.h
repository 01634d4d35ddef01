// What the actor commands find: the actors a script names, and the walk
// route builder.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct FieldActor;
struct FieldPlayer;
struct FieldScriptEnv;
struct FldActSys;
struct RailUnit;
struct RailLocation;
struct Field;
struct AcmdEntry;

enum : u32 { ROUTE_ENTRIES = 30 };  // the end entry included

// What a walk route is built from.
struct WalkRouteParam {
  FieldScriptEnv *env;
  Field *field;
  u16 x;
  u16 z;
  u16 flags;  // 1 actors do not block, 2 tile attributes do not block, 4 only the map's edge does
  u16 stepKind;
  s16 axisOrder;  // 0: the x axis first
  u8 reserved[6];
};

// Fills a list of ROUTE_ENTRIES from the actor's tile: one axis, then the
// other (the request's axis order is flipped between them), around blocked
// cells, then the heap list's end. Gives the moves written.
u32 CreateRouteActionQueue(AcmdEntry *list, FieldActor *actor, WalkRouteParam *p);

// Whether the cell at a world position is shut to a walk route.
BOOL WalkRouteDestPosBlockCheck(const WalkRouteParam *p, const VEC_Vec *pos);

// The player's turn lists, north, south, west, east: one face command, then
// the end.
extern u16 ACMD_QUEUE_TURN_N_8F[4], ACMD_QUEUE_TURN_S_8F[4], ACMD_QUEUE_TURN_W_8F[4], ACMD_QUEUE_TURN_E_8F[4];

// 241 names nobody and 242 the follower; other ids as the actor system has them.
FieldActor *FindScriptActor(FieldScriptEnv *env, u16 id);
FieldActor *FindScrEnvPlayerActor(FieldScriptEnv *env);


} // namespace QZ_NS
