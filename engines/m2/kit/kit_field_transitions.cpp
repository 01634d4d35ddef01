// Engine M2's kit: the field's fades and transitions.
#include "m2_kit.h"
#include "script_builder.h"

namespace m2kit {

// Global id 2012: the quick fade out to black, then the long fade in from
// black; 0x4022 = 1 only after both events have ended.
Script FieldFadeScript() {
  Script s;
  s.Cmd("CallFieldFadeOut", {1, 0});
  s.Cmd("CallFieldFadeIn", {1, 1});
  s.Cmd("WorkSetConst", {0x4022, 1});
  s.Cmd("VMHalt");
  return s;
}

} // namespace m2kit
