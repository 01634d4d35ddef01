// A script's battle as the trainer battle command starts it: the battle
// against the kit's plain trainer and, when lost, the blackout the script
// then calls; the result lands in gBattleScriptResult.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {
struct FieldTask;
}

namespace ftest {

extern s32 gBattleScriptResult;
BOOL TrainerBattleScript(QZ_NS::FieldTask *task);

}  // namespace ftest
