// The summary screen's page change: the old page's windows removed, the
// sprites refreshed, the new page's windows made and printed, its screen
// read from the summary archive and its bar drawn; between the info page
// and the skills page of the kit's saved party's lead. The engine takes
// the continue road into the field and a field task opens the summary as
// the party menu's caller does; it runs in a process of its own.
#include <benchmark/benchmark.h>

#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/main.h"
#include "f/voskel_summary.h"
#include "f/voskel_summary_screen.h"
#include "f_continue_bench.h"

using namespace QZ_NS;

namespace f_summary_bench {

BOOL OpenSummaryTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    FieldSystem_GetPartyMenuVrenSummary(fs, 0);
    *state = 1;
    return FALSE;
  }
  return !FieldSystem_IsRunningApplication(fs);
}

VoskelSummaryScreen *Running() {
  if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
  ApplicationManager *child = sFieldSystem->processManager->child;
  if (!child || child->appTemplate.init != VoskelSummaryScreen_Init || child->state != 2 || !child->data) return nullptr;
  return child->subState == SUMMARY_STATE_MAIN_INPUT ? (VoskelSummaryScreen *)child->data : nullptr;
}

void BM_SummaryPageChange(benchmark::State &state) {
  static VoskelSummaryScreen *screen = nullptr;
  if (!screen) {
    if (!ftest::ContinueIntoField(OpenSummaryTask, [] { return Running() != nullptr; })) std::abort();
    screen = Running();
  }
  if (!screen || !VoskelSummaryScreen_PageIsVisble(screen, SUMMARY_PAGE_SKILLS)) {
    state.SkipWithError("no creature with an info and a skills page");
    return;
  }
  u8 page = SUMMARY_PAGE_SKILLS;
  for (auto _ : state) {
    VoskelSummaryScreen_SetUpPage(screen, page);
    page = page == SUMMARY_PAGE_SKILLS ? SUMMARY_PAGE_INFO : SUMMARY_PAGE_SKILLS;
  }
}
BENCHMARK(BM_SummaryPageChange);

}  // namespace f_summary_bench
