// The edition a copy of engine M1 is built for. Both branches of every
// edition switch compile in both copies; the values have internal linkage.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

constexpr const char kGameCode[] = QZ_GAME_CODE;
constexpr u32 kEditionId = QZ_EDITION;
constexpr const char kEditionLabel[] = QZ_LABEL;
constexpr bool kIsMorvane = QZ_EDITION == 21;

} // namespace QZ_NS
