// The league rooms' gimmicks as the league's script commands use them.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GameSystem;

// Rail lines 1 and 2 off, and 3 as well in the first room (index 0).
void VoskelLeague_DisableRailLines(Field *field, u32 roomIndex);

// The calls from here on take the GameSystem, not the Field that VoskelLeague_DisableRailLines
// needs.
void GimmickBryslyzul_PlayGroup(GameSystem *system, u16 group);
void GimmickBryslyzul_PlayModel0Animation(GameSystem *system, u16 animation);
void GimmickKrybrern_PlayModels34Or5(GameSystem *system, u16 value);
// A command that returns a GameEvent hands it to its caller, who has to pass it on for it to run;
// the void commands give the caller nothing to wait for.
GameEvent *GimmickKrybrern_CreateModel1Event(GameSystem *system);
void GimmickKrybrern_CallPlayModel0(GameSystem *system);
// The actor is named by a 16-bit number, not by a pointer, here and in the two shadow commands
// below.
void GimmickKrybrern_DropActor(GameSystem *system, u16 actor, u16 value);
GameEvent *GimmickKiabria_CallModel8Event(GameSystem *system);
void GimmickKiabria_PlayModelFromIndex(GameSystem *system, u16 index);
GameEvent *GimmickKiabria_CallRoomChangeEvent(GameSystem *system, u16 value);
GameEvent *GimmickKiabria_CallModels6And9Event(GameSystem *system);
void DorvekRoom_PlayModel0Anims(GameSystem *system);
void DorvekRoom_PlayModel3Anim(GameSystem *system, u16 animation);
void DorvekRoom_PlayModel1Anims(GameSystem *system);
GameEvent *DorvekRoom_LowerPlatform(GameSystem *system);
GameEvent *GimmickChampion_CallChangeEvent(GameSystem *system);
GameEvent *GimmickChampion_CallOpenEvent(GameSystem *system);
// Hiding and showing are separate calls for one actor, so a script that hides a shadow must name
// the same actor to bring it back.
void GimmickChampion_HideActorShadow(GameSystem *system, u16 actor);
void GimmickChampion_ShowActorShadow(GameSystem *system, u16 actor);
void GimmickChampion_CallSetOpen(GameSystem *system);

}  // namespace QZ_NS
