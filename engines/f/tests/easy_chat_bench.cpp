// The sentence editor's word list: a page scroll (five rows of words
// printed into the list's ring and its tiles loaded; the layer's glide
// after it runs untimed) against a scroll of one row, its in-run peer,
// over the kit's largest word group. The engine takes the continue road into the field
// and a field task opens the editor for a sentence, as the game does; the
// editor starts the engine of its own, so these run in a process of their
// own. And the word list's building.
#include <benchmark/benchmark.h>

#include "f/bag_context.h"
#include "f/easy_chat_editor.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/main.h"
#include "f/system.h"
#include "f_continue_bench.h"

using namespace QZ_NS;

namespace f_easy_chat_bench {

EasyChatArgs *gArgs = nullptr;

BOOL OpenEditorTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    gArgs = EasyChatArgs_New(EASY_CHAT_TYPE_SENTENCE, 0, fs->saveData, HEAP_FIELD);
    FieldSystem_OpenEasyChat(fs, gArgs);
    *state = 1;
    return FALSE;
  }
  return !FieldSystem_IsRunningApplication(fs);
}

EasyChatApp *Running() {
  if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
  ApplicationManager *child = sFieldSystem->processManager->child;
  if (!child || child->appTemplate.init != EasyChat_Init || child->state != 2 || !child->data) return nullptr;
  EasyChatApp *app = (EasyChatApp *)child->data;
  return app->display && app->display->wordListPanel ? app : nullptr;
}

// The kit's saved game continued into the field, the editor opened and its
// display set up; the word list shows the group of 32 words.
EasyChatApp *OpenEditor() {
  static EasyChatApp *app = nullptr;
  if (app) return app;
  // Some frames more for the display's set-up to settle.
  u32 runningFrames = 0;
  if (!ftest::ContinueIntoField(OpenEditorTask, [&] { return Running() && ++runningFrames > 60; })) std::abort();
  app = Running();
  app->categoryCursor = 9;
  EasyChatWordListPanel_DrawFirstPage(app->display->wordListPanel);
  return app;
}

// Down by `rows` and back, each with its glide.
void Scroll(benchmark::State &state, s32 rows) {
  EasyChatApp *app = OpenEditor();
  EasyChatWordListPanel *panel = app->display->wordListPanel;
  if (EasyChat_GetCategoryWordCount(app) < 20) {
    state.SkipWithError("the group has fewer than two pages");
    return;
  }
  s32 direction = 1;
  u32 frames = 0;
  for (auto _ : state) {
    EasyChatWordListPanel_StartScroll(panel, direction * rows);
    // The glide runs on the vertical blank, a frame at a time, untimed.
    state.PauseTiming();
    for (u32 n = 0; n < 64 && !EasyChatWordListPanel_StepScroll(panel); n++, frames++) MainLoopPass();
    direction = -direction;
    state.ResumeTiming();
  }
  state.counters["glide_frames"] = state.iterations() ? (double)frames / (double)state.iterations() : 0;
}

void BM_EasyChatWordListPageScroll(benchmark::State &state) { Scroll(state, 5); }
BENCHMARK(BM_EasyChatWordListPageScroll);

void BM_EasyChatWordListRowScroll(benchmark::State &state) { Scroll(state, 1); }
BENCHMARK(BM_EasyChatWordListRowScroll);

// The whole word list built from the running editor's arguments (the
// groups, then the letters by the words the groups took) and freed.
void BM_EasyChatWordListBuild(benchmark::State &state) {
  EasyChatApp *app = OpenEditor();
  for (auto _ : state) {
    EasyChatWordList *list = EasyChatWordList_New(HEAP_FIELD, app->args);
    if (!list) {
      state.SkipWithError("no room for the word list");
      return;
    }
    benchmark::DoNotOptimize(EasyChatWordList_GetLetterWordCount(list, 22));
    EasyChatWordList_Free(list);
  }
}
BENCHMARK(BM_EasyChatWordListBuild);

}  // namespace f_easy_chat_bench
