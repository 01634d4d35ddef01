// The edition the copy of engine F is built for; the values have internal
// linkage.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

constexpr const char kGameCode[] = QZ_GAME_CODE;
constexpr u32 kEditionId = QZ_EDITION;
constexpr const char kEditionLabel[] = QZ_LABEL;

} // namespace QZ_NS
