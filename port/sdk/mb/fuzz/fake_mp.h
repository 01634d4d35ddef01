// The MP layer the frame targets run over: a send is checked by the
// target's rule and taken, a received record is read straight from the
// frame given. Until a target sets its rule, the real layer serves, so the
// library's other targets run as without the wraps.
#pragma once
#include "wm/wm.h"

namespace mbfuzz {

// Checks one send's size and destination bitmap.
using SendRule = void (*)(u16 size, u16 dest);

void FakeMp(SendRule rule);

}  // namespace mbfuzz
