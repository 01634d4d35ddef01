// What the actor commands find and use: the actors a script names, and the
// services of the player and the trainers they ask.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

struct FieldActor;
struct FieldPlayer;
struct FieldScriptEnv;
struct FldActSys;
struct RailUnit;
struct RailLocation;

// 241 names nobody and 242 the follower; other ids as the actor system has them.
FieldActor *FindScriptActor(FieldScriptEnv *env, u16 id);
FieldActor *FindScrEnvPlayerActor(FieldScriptEnv *env);

FieldActor *FieldPlayer_GetActorInFrontEx(FieldPlayer *player, FX_fx32 heightTolerance);
FieldActor *FindPairedTrainerActor(FieldActor *trainer);
RailUnit *FieldPlayer_GetNogridRailWork(FieldPlayer *player);
void FieldPlayer_SetRailPos(FieldPlayer *player, const RailLocation *loc);

} // namespace QZ_NS
