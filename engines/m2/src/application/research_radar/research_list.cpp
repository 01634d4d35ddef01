// The research radar's list screen: the ten surveys (three questions each,
// a name and a description), the one the save carries, the printout of
// the survey under the cursor, and the record that lets the list reopen
// where it was left.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/research_radar.h"
#include "m2/services.h"
#include "m2/survey_save.h"

namespace QZ_NS {

QZ_MACHDATA u8 sListSurveyQuestions1[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListSurveyQuestions1", sListSurveyQuestions1, "u8")
QZ_MACHDATA u8 sListSurveyQuestions2[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListSurveyQuestions2", sListSurveyQuestions2, "u8")
QZ_MACHDATA u8 sListSurveyQuestions3[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListSurveyQuestions3", sListSurveyQuestions3, "u8")
QZ_MACHDATA u8 sListSurveyNames[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListSurveyNames", sListSurveyNames, "u8")
QZ_MACHDATA u8 sListSurveyDescriptions[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListSurveyDescriptions", sListSurveyDescriptions, "u8")
QZ_MACHDATA u8 sListQuestionMsgs[RESEARCH_QUESTIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListQuestionMsgs", sListQuestionMsgs, "u8")
QZ_MACHDATA ResearchPaletteAnimeEntry sListPaletteAnimes[RESEARCH_LIST_ANIMES] = {};
QZ_ASSET(QZ_GAME_CODE, "research_list_sListPaletteAnimes", sListPaletteAnimes, "u8*4,u32,u16*2")

namespace {

enum : u32 { LABEL_NAME = 2, LABEL_DESCRIPTION = 3, LABEL_QUESTION = 4 };

// Question p (0-2) of survey i.
u32 Question(u32 p, u32 i) {
  return p == 0 ? sListSurveyQuestions1[i] : p == 1 ? sListSurveyQuestions2[i] : sListSurveyQuestions3[i];
}

SurveySave *Survey(const ResearchList *w) {
  GameData *gd = w->common ? ResearchCommon_GetGameData(w->common) : nullptr;
  SaveControl *save = gd ? GameData_GetSaveControl(gd) : nullptr;
  return save ? SurveySave_Get(save) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- the recovery record

ResearchListRecovery *ResearchListRecovery_Create(HeapID heap) {
  return (ResearchListRecovery *)QJL_HeapAlloc(heap, sizeof(ResearchListRecovery), TRUE);
}

void ResearchListRecovery_Init(ResearchListRecovery *r) {
  if (!r) return;
  r->cursor = 0;
  r->focus = 0;
  r->bgScroll = -(s32)RESEARCH_LIST_VIEW_TOP;
}

void ResearchListRecovery_Delete(ResearchListRecovery *r) {
  if (r) QJL_HeapFree(r);
}

u8 ResearchListRecovery_GetCursor(const ResearchListRecovery *r) { return r->cursor; }
s32 ResearchListRecovery_GetScrollY(const ResearchListRecovery *r) { return r->focus; }
s32 ResearchListRecovery_GetBGScroll(const ResearchListRecovery *r) { return r->bgScroll; }
void ResearchListRecovery_SetCursor(ResearchListRecovery *r, u8 cursor) { r->cursor = cursor; }
void ResearchListRecovery_SetScrollY(ResearchListRecovery *r, s32 focus) { r->focus = focus; }
void ResearchListRecovery_SetBGScroll(ResearchListRecovery *r, s32 scroll) { r->bgScroll = scroll; }

// ---------------------------------------------------------------- the surveys

u8 ResearchList_GetCurrentSurvey(const ResearchList *w) {
  const SurveySave *block = Survey(w);
  if (!block) return 0;
  u32 q[3];
  for (u32 p = 0; p < 3; p++) q[p] = SurveySave_GetQuestion(block, p);
  for (u8 i = 0; i < RESEARCH_SURVEYS; i++)
    if (Question(0, i) == q[0] && Question(1, i) == q[1] && Question(2, i) == q[2]) return i;
  return 0;
}

void ResearchList_PrintSurvey(ResearchList *w, u32 survey) {
  if (survey >= RESEARCH_SURVEYS) return;
  BGFont_PrintMsg(w->labels[LABEL_NAME], sListSurveyNames[survey]);
  BGFont_PrintMsg(w->labels[LABEL_DESCRIPTION], sListSurveyDescriptions[survey]);
  for (u32 p = 0; p < 3; p++) {
    const u32 q = Question(p, survey);
    if (q >= RESEARCH_QUESTIONS) {
      std::fprintf(stderr, "qzport: survey %u's question %u is %u, past the %u questions; not printed\n",
                   (unsigned)survey, (unsigned)p, (unsigned)q, (unsigned)RESEARCH_QUESTIONS);
      continue;
    }
    BGFont_PrintMsg(w->labels[LABEL_QUESTION + p], sListQuestionMsgs[q]);
  }
}

void ResearchList_StartPaletteAnime(ResearchList *w, u32 index) {
  if (index >= RESEARCH_LIST_ANIMES) return;
  PaletteAnime_Start(w->animes[index], sListPaletteAnimes[index].type, sListPaletteAnimes[index].blend);
}

} // namespace QZ_NS
