// The field tasks that rewrite a sentence the save keeps: the editor runs
// over the field, the field map comes back and fades in, then the edited
// sentence is stored unless the player left it as it was.
#include "f/sentence_tasks.h"

#include <cstring>

#include "f/bag_context.h"
#include "f/easy_chat.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/heap.h"
#include "f/misc_save_block.h"
#include "f/save_data.h"

namespace QZ_NS {

namespace {

enum : u32 { INTRO_SENTENCE_TYPE = 4 };

struct IntroSentenceTask {
  FieldSystem *fieldSystem;
  EasyChatSentence sentence;
  EasyChatArgs *args;
  MiscSaveBlock *misc;
  u32 state;
  u16 *result;
};

BOOL IntroSentenceTask_Run(FieldTask *task) {
  auto *t = (IntroSentenceTask *)FieldTask_GetEnv(task);
  FieldSystem *fs = t->fieldSystem;
  switch (t->state) {
    case 0:
      EasyChatArgs_SetSentence(t->args, &t->sentence);
      EasyChatArgs_FlagAsUnmodified(t->args);
      FieldSystem_OpenEasyChat(fs, t->args);
      t->state = 1;
      return FALSE;
    case 1:
      if (FieldSystem_IsRunningApplication(fs)) return FALSE;
      FieldSystem_StartFieldMap(fs);
      t->state = 2;
      return FALSE;
    case 2:
      if (!FieldSystem_IsRunningFieldMap(fs)) return FALSE;
      FieldTransition_FadeIn(task);
      t->state = 3;
      return FALSE;
    case 3:
      if (EasyChatArgs_IsUnmodified(t->args)) {
        *t->result = 0;
      } else {
        *t->result = 1;
        EasyChatArgs_CopySentenceTo(t->args, &t->sentence);
        MiscSaveBlock_SetIntroMsg(t->misc, &t->sentence);
      }
      t->state = 4;
      return FALSE;
    default:
      EasyChatArgs_Free(t->args);
      Heap_Free(t);
      return TRUE;
  }
}

}  // namespace

void IntroSentenceTask_Start(FieldTask *task, u16 *result) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (IntroSentenceTask *)Heap_Alloc(HEAP_FIELD_TASKS, sizeof(IntroSentenceTask));
  if (!t) return;
  std::memset(t, 0, sizeof *t);
  t->fieldSystem = fs;
  t->result = result;
  t->misc = (MiscSaveBlock *)SaveData_MiscSaveBlock(fs->saveData);
  EasyChatSentence_InitWithType(&t->sentence, INTRO_SENTENCE_TYPE);
  MiscSaveBlock_IntroMsg(t->misc, &t->sentence);
  t->args = EasyChatArgs_New(EASY_CHAT_ARGS_SENTENCE, 0, fs->saveData, HEAP_FIELD_TASKS);
  if (!t->args) {
    Heap_Free(t);
    return;
  }
  EasyChatArgs_EnableExitPrompt(t->args);
  FieldTask_InitCall(task, IntroSentenceTask_Run, t);
}

}  // namespace QZ_NS
