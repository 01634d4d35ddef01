// The play-time counter: whole seconds of the tick counter since a game
// began, added to the player's play-time record.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct PlayTime;

void sub_02018380(void);
void sub_0201838C(PlayTime *record);
void sub_020183B0(void);

} // namespace QZ_NS
