// Fuzz entry of the acting scripts: the input is an acting script block,
// standing for a program's acting script and, stored compressed, for the
// acting archive's appeal and performer script files (members 55 and 75).
// The program's scripts start from it as the stage starts them and run for
// up to 300 steps, one to three a frame (the last byte picks), with no
// stage systems around them: commands on performers, props, lights and
// effects then act on nothing.
#include <cstdint>
#include <vector>

#include "kit_lz.h"
#include "m2_fuzz.h"
#include "m2/musical_program.h"
#include "m2/musical_system.h"
#include "m2/random.h"
#include "m2/sta_act_script.h"
#include "m2/sta_acting.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  m2fuzz::ScratchArchive();
  const std::vector<uint8_t> block(data, data + size);
  std::vector<romfix::Bytes> members(80);
  members[55] = members[75] = m2kit::LzLiterals(block);
  if (!romfix::WriteFile("input.varc", romfix::Varc(members))) return 0;
  static const char *paths[STA_ACTING_ARC + 1];
  for (const char *&p : paths) p = "input.varc";
  QJL_ArcSysInit(paths, STA_ACTING_ARC + 1);
  QJL_HIDInit(0, 0);
  initTableArea(0);
  QJL_RandomUpdateMT(1);
  m2fuzz::UntilStopped([&] {
    static StaActingWork acting;
    static MusicalStageParam param;
    static MusicalProgramData program;
    static MusicalVoskParam performers[MUSICAL_POSITIONS];
    acting = {};
    param = {};
    program = {};
    for (MusicalVoskParam &v : performers) v = {}, v.kind = MUSICAL_VOSK_NPC;
    for (u32 p = 0; p < MUSICAL_POSITIONS; p++) param.performers[p] = &performers[p];
    program.script = (void *)block.data();
    program.scriptSize = (u32)block.size();
    param.programData = &program;
    acting.param = &param;
    acting.heapId = 0;
    acting.focusPos = acting.cheeredPos = acting.watchedLight = acting.spotlightPos = STA_ACT_NONE;
    acting.arc = QJL_ArcSysCreateFileHandle(STA_ACTING_ARC, 0);
    acting.scriptSys = StaActScript_InitSystem(0, &acting);
    StaActing_StartScripts(&acting);
    const u32 perFrame = 1 + (size ? data[size - 1] % 3 : 0);
    for (u32 step = 0; step < 300 && StaActScript_GetScriptNum(acting.scriptSys); step += perFrame) {
      acting.updateCount = perFrame;
      StaActScript_UpdateSystem(acting.scriptSys);
    }
    StaActScript_TermSystem(acting.scriptSys);
    if (acting.arc) QJL_ArcToolFree(acting.arc);
  });
  return 0;
}
