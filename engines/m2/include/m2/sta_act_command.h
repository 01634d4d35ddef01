// The acting scripts' 54 commands and their animation tasks.
#pragma once
#include "base/qz_types.h"
#include "m2/vm.h"

namespace QZ_NS {

enum : u32 { STA_SCRIPT_COMMAND_COUNT = 54, STA_SCRIPT_SEQ_PAIRS = 9 };

// Indexed by command code; each handler gets the script's record.
extern VMWorkCmdFunc STA_SCRIPT_COMMANDS[STA_SCRIPT_COMMAND_COUNT];

u32 StaScript_ConvertSeq(u32 n);
u32 StaScript_GetWaveArc(u32 sequence);

} // namespace QZ_NS
