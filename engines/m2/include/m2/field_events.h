// Events that close the field map, open it again, and run an application
// alone between the two.
#pragma once
#include "base/qz_types.h"
#include "m2/game_system.h"
#include "m2/vosk_list.h"

namespace QZ_NS {

// Signed like the ovl parameters of the subprocess events, so these numbers pass to them without a
// conversion.
enum : s32 { OVL_VOSK_LIST = 165, OVL_VSTATUS = 207 };

// The callback receives nothing but this pointer, so the system, the field or a result it needs
// must be reachable through the work given with it.
typedef void (*FieldSubprocessCallback)(void *work);

GameEvent *CreateFieldCloseEvent(GameSystem *system, Field *field);
GameEvent *EventFieldCloseKeepSound_Create(GameSystem *system, Field *field);
GameEvent *EventFieldOpen_Create(GameSystem *system);
GameEvent *EventFieldOpen_CreateHeadless(GameSystem *system);
// The param is untyped and has to be the record that the functions in funcs expect; a wrong one is
// not caught at compile time.
GameEvent *EventFieldSubprocessCall_Create(GameSystem *system, Field *field, s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
GameEvent *EventFieldSubprocessTransition_Create(GameSystem *system, Field *field, s32 ovl, const PROC_FUNCTIONS *funcs,
                                                 void *param);
// Here callbackWork goes to the callback and is separate from param, which belongs to the
// application. The two may be different records.
GameEvent *EventFieldSubprocessCall_CreateWithCallback(GameSystem *system, Field *field, s32 ovl, const PROC_FUNCTIONS *funcs,
                                                       void *param, FieldSubprocessCallback callback, void *callbackWork);
GameEvent *EventFieldSubprocessTransition_CreateWithCallback(GameSystem *system, Field *field, s32 ovl,
                                                             const PROC_FUNCTIONS *funcs, void *param,
                                                             FieldSubprocessCallback callback, void *callbackWork);
// Both parameter records are void *, the list's first and the status screen's second, so their
// order needs care.
GameEvent *EventVoskList_Create(GameSystem *system, Field *field, void *listParam, void *statusParam);

// These callbacks share one signature. The step is reached through seq and the data through work,
// so an event can return in the middle and go on from the same step at its next call.
BOOL EventFieldClose_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldCloseKeepSound_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldOpen_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldSubprocessCall_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldSubprocessTransition_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldSubprocessCallWithCallback_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldSubprocessTransitionWithCallback_Callback(GameEvent *event, int *seq, void *work);
BOOL EventVoskList_Callback(GameEvent *event, int *seq, void *work);

// ---- services of other units these events call
GameEvent *CallFieldMapEntranceOutTransitionDefault(GameSystem *system, Field *field, u32 a, u32 b);
// Five u32 values in a row: the compiler accepts them in any order, so check each position against
// the definition.
GameEvent *CallFieldMapEntranceInTransition(GameSystem *system, Field *field, u32 a, u32 b, u32 c, u32 d, u32 e);
extern PROC_FUNCTIONS VSTATUS_PROC_FUNCTIONS;

} // namespace QZ_NS
