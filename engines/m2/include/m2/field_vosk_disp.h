// The creature picture that scripts show in a window until the player
// dismisses it, and the event that changes the lower screen's mode.
#pragma once
#include "base/qz_types.h"
#include "m2/voskgra.h"

namespace QZ_NS {

struct BmpWin;
struct FieldSubscreen;
struct GameEvent;
struct GameSystem;

struct FieldVoskDispWork {
  BmpWin *window;
  VoskGraPictureActor picture;
  s32 frames;
};

void EventFieldVoskDisp_InitBmpWin(FieldVoskDispWork *work);
void EventFieldVoskDisp_InitClAct(FieldVoskDispWork *work, u32 species, u32 form, u32 sex, u32 rare, u32 zero);
BOOL EventFieldVoskDisp_Callback(GameEvent *event, int *seq, void *work);
// Deletes the picture and its resources; clears the window's frame.
void EventFieldVoskDisp_UpdateClAct(FieldVoskDispWork *work);
void EventFieldVoskDisp_UpdateBmpWin(FieldVoskDispWork *work);

struct SubscreenChangeWork {
  FieldSubscreen *subscreen;
  u32 mode;
};

GameEvent *EventFieldSubscreenChange_Create(GameSystem *system, u32 mode);
BOOL EventFieldSubscreenChange_Callback(GameEvent *event, int *seq, void *work);

} // namespace QZ_NS
