// The scene scripts the field started, in order, with the object each was
// started for (kept by the wrap in field_step_checks_test.cpp).
#pragma once
#include <utility>
#include <vector>

#include "base/qz_types.h"

namespace QZ_NS {
struct MapObject;
}

namespace etest {
std::vector<std::pair<u16, QZ_NS::MapObject *>> &SceneScriptsStarted();
} // namespace etest
