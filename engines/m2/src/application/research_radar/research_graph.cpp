// The research radar's graph screen: how other players answered the three
// questions of the carried survey, as pie charts that grow in when a result
// opens, with each answer's rank, count and share, today's answers or all
// of them, and the graphs rebuilt when new answers arrive.
#include <cstdio>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/g3.h"
#include "host/asset.h"

#include "m2/fade.h"
#include "m2/font.h"
#include "m2/game_beacon.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/cl_act.h"
#include "m2/play_time.h"
#include "m2/research_radar.h"
#include "m2/snd.h"
#include "m2/survey_save.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The three question tables run in parallel: row k of each together makes up survey k.
QZ_MACHDATA u8 sGraphSurveyQuestions1[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_sGraphSurveyQuestions1", sGraphSurveyQuestions1, "u8")
QZ_MACHDATA u8 sGraphSurveyQuestions2[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_sGraphSurveyQuestions2", sGraphSurveyQuestions2, "u8")
QZ_MACHDATA u8 sGraphSurveyQuestions3[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_sGraphSurveyQuestions3", sGraphSurveyQuestions3, "u8")
QZ_MACHDATA u8 sGraphAnswerReds[RESEARCH_ANSWER_COLOURS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_sGraphAnswerReds", sGraphAnswerReds, "u8")
QZ_MACHDATA u8 sGraphAnswerGreens[RESEARCH_ANSWER_COLOURS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_sGraphAnswerGreens", sGraphAnswerGreens, "u8")
QZ_MACHDATA u8 sGraphAnswerBlues[RESEARCH_ANSWER_COLOURS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_sGraphAnswerBlues", sGraphAnswerBlues, "u8")
// {left, right, top, bottom}; the ninth ends the table.
QZ_MACHDATA u8 sGraphTouchRects[9][4] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_sGraphTouchRects", sGraphTouchRects, "u8*4")
QZ_MACHDATA u32 sGraphMsgFiles[3] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_sGraphMsgFiles", sGraphMsgFiles, "u32")

// ---------------------------------------------------------------- the survey data

u16 ResearchData_GetAnswerID(const ResearchData *d, u8 q, u8 a) { return d->questions[q % 3].answers[a % RESEARCH_ANSWERS].id; }
// Both indices wrap instead of reading past the arrays, so q = 3 reads question 0.
u8 ResearchData_GetAnswerRed(const ResearchData *d, u8 q, u8 a) { return d->questions[q % 3].answers[a % RESEARCH_ANSWERS].red; }
u8 ResearchData_GetAnswerGreen(const ResearchData *d, u8 q, u8 a) {
  return d->questions[q % 3].answers[a % RESEARCH_ANSWERS].green;
}
u8 ResearchData_GetAnswerBlue(const ResearchData *d, u8 q, u8 a) { return d->questions[q % 3].answers[a % RESEARCH_ANSWERS].blue; }

// Turns a graph item's id back into a position in the question's answer list. Ids are compared by
// their low byte because graph items store them as u8. An unknown question falls back to slot 0
// and an unknown answer to index 0.
u8 ResearchData_GetAnswerIndex(const ResearchData *d, u8 questionId, u16 answerId) {
  u32 slot = 0;
  for (u32 s = 0; s < 3; s++)
    if (d->questions[s].id == questionId) {
      slot = s;
      break;
    }
  const ResearchQuestion &q = d->questions[slot];
  for (u8 j = 0; j < q.count && j < RESEARCH_ANSWERS; j++)
    if ((u8)q.answers[j].id == (u8)answerId) return j;
  return 0;
}

namespace {

// The STEP_ values are what the queue carries. A step ends by setting stepEnded, and
// ResearchGraph_Main then pops the next one.
enum : u32 {
  STEP_SETUP = 0,
  STEP_RESTART_COMM = 1,
  STEP_TOUCH = 2,
  STEP_CURSOR = 3,
  STEP_OPEN = 4,
  STEP_PERCENTAGES = 5,
  STEP_FLASH_IN = 6,
  STEP_FLASH_OUT = 7,
  STEP_UPDATE_TOUCH = 8,
  STEP_UPDATE_CURSOR = 9,
  STEP_FADE_OUT = 10,
  STEP_WAIT = 11,
  STEP_TEARDOWN = 12,
  STEP_ENDED = 13,
  FONT_ARCHIVE = 23,
  MSG_ARCHIVE_GRAPH = 2,
  // Least number of frames before the graphs may be rebuilt for new answers, counted from the
  // screen's start or the last rebuild.
  UPDATE_FRAMES = 240,
  // Matches the 120 frames of CIRCLE_GRAPH_GROW_SLOW, as UPDATE_GROW_FRAMES matches the 60 of
  // CIRCLE_GRAPH_GROW.
  OPEN_FRAMES = 120,
  UPDATE_GROW_FRAMES = 60,
  // Equals the shrink's 20 frames, so the other mode's graph starts growing once the old one is
  // gone.
  MODE_WAIT = 20,
  TOTAL_CAP = 999999,
  PLAY_TIME_QUESTION = 29,
  SE_CURSOR = 1352,
  SE_CANCEL = 1361,
  SE_REFUSED = 1367,
  SE_GROWING = 1898,
  SE_OPENED = 1899,
  ARROW_FROM_X = 104,
  ARROW_FROM_Y = 34,
  NO_LABEL_BELOW = 10,
};

HeapID Heap(const ResearchGraph *w) { return (HeapID)w->heapId; }
void Push(ResearchGraph *w, u32 step) { Queue_Push(w->queue, (s32)step); }

u32 SurveyQuestion(u32 p, u32 i) {
  return p == 0 ? sGraphSurveyQuestions1[i] : p == 1 ? sGraphSurveyQuestions2[i] : sGraphSurveyQuestions3[i];
}

// Gives null when the common block, game data or save is absent, so callers have to test the
// result.
SurveySave *Survey(const ResearchGraph *w) {
  GameData *gd = w->common ? ResearchCommon_GetGameData(w->common) : nullptr;
  SaveControl *save = gd ? GameData_GetSaveControl(gd) : nullptr;
  return save ? SurveySave_Get(save) : nullptr;
}

ResearchQuestion &Current(ResearchGraph *w) { return w->data.questions[w->question % 3]; }
const ResearchQuestion &Current(const ResearchGraph *w) { return w->data.questions[w->question % 3]; }
// Depends on the mode: a result can be open and yet not shown when today's count is 0.
bool ResultShown(const ResearchGraph *w) { return w->open && ResearchGraph_QuestionTotal(w) != 0; }

// A survey matches only if its three questions agree in order. Without a match, survey 0 is taken.
u8 GetSurveyID(const SurveySave *block) {
  u32 q[3];
  for (u32 p = 0; p < 3; p++) q[p] = SurveySave_GetQuestion(block, p);
  for (u8 k = 0; k < RESEARCH_SURVEYS; k++)
    if (SurveyQuestion(0, k) == q[0] && SurveyQuestion(1, k) == q[1] && SurveyQuestion(2, k) == q[2]) return k;
  return 0;
}

void SetColours(ResearchAnswer &a) {
  // Answer ids past the colour tables take id 0's colours.
  const u32 c = a.id < RESEARCH_ANSWER_COLOURS ? a.id : 0;
  a.red = sGraphAnswerReds[c];
  a.green = sGraphAnswerGreens[c];
  a.blue = sGraphAnswerBlues[c];
}

// Rebuilds the answer data from the save. The chosen question, answer and mode live outside it and
// survive the reload.
void LoadData(ResearchGraph *w) {
  w->newResults = 0;
  const SurveySave *block = Survey(w);
  ResearchData &d = w->data;
  // Cleared first, so that without a save each question has a count and totals of 0 and later code
  // shows no result.
  d = ResearchData{};
  if (!block) return;
  d.survey = GetSurveyID(block);
  for (u32 s = 0; s < 3; s++) {
    ResearchQuestion &q = d.questions[s];
    const u32 id = SurveySave_GetQuestion(block, s);
    if (id >= RESEARCH_QUESTIONS) {
      std::fprintf(stderr, "qzport: the survey block's question %u is %u, past the %u questions; shown empty\n",
                   (unsigned)s, (unsigned)id, (unsigned)RESEARCH_QUESTIONS);
      for (ResearchAnswer &a : q.answers) SetColours(a);
      continue;
    }
    q.id = (u8)id;
    u32 count = GetSurveyAnswerMsgIDCount(id);
    if (count > RESEARCH_ANSWERS) count = RESEARCH_ANSWERS;
    q.count = (u8)count;
    q.today = (u16)SurveySave_GetTodayCount(block, id);
    // The saved total leaves out today's answers, so they are added: 12 today and 300 before give
    // 312. The sum stops at 999999.
    const u32 total = q.today + SurveySave_GetTotalCount(block, id);
    q.total = total > TOTAL_CAP ? (u32)TOTAL_CAP : total;
    for (u32 j = 0; j < RESEARCH_ANSWERS; j++) {
      ResearchAnswer &a = q.answers[j];
      if (j < count) {
        a.id = GetSurveyAnswerMsgID(id, j);
        // The save numbers answers from 1, hence j + 1.
        a.today = (u16)SurveySave_GetTodayAnswerCount(block, id, j + 1);
        a.total = a.today + SurveySave_GetTotalAnswerCount(block, id, j + 1);
      }
      SetColours(a);
    }
  }
}

// Cut to u16 like the today count in LoadData, so that the two can be compared.
u16 SavedTodayTotal(const ResearchGraph *w) {
  const SurveySave *block = Survey(w);
  const u8 id = Current(w).id;
  return block && id < RESEARCH_QUESTIONS ? (u16)SurveySave_GetTodayCount(block, id) : 0;
}

// The beacon's flag is popped first, whatever the counts say. New answers that leave the current
// question's count alone set nothing; ChangeQuestion reloads the data anyway.
void CheckNewResults(ResearchGraph *w) {
  if (GameBeaconSys_PopSurveyUpdated() == 1 && Current(w).today != SavedTodayTotal(w)) w->newResults = 1;
}

u8 GetPlayTimeAnswer(const ResearchGraph *w) {
  GameData *gd = ResearchCommon_GetGameData(w->common);
  const void *time = gd ? GameData_GetPlayTime(gd) : nullptr;
  const u32 hours = time ? PlayTime_GetHours(time) : 0;
  // One answer id per ten hours: 0 to 9 hours give 135, 37 gives 138, 99 gives 144, and 100 or
  // more give 145.
  return hours < 100 ? (u8)(135 + hours / 10) : (u8)145;
}

// Fills graph slot index with today's counts (which = 0) or the totals (1). CircleGraph_SetData
// leaves the graph in state NONE, so it stays hidden until a grow is requested. A question without
// answers leaves the old graph in place.
void SetGraph(ResearchGraph *w, u32 index, u32 which) {
  CircleGraph *g = w->graphs[index];
  const ResearchQuestion &q = Current(w);
  if (!g || q.count == 0) return;
  CircleGraphItemData items[RESEARCH_ANSWERS] = {};
  for (u32 j = 0; j < q.count; j++) {
    const ResearchAnswer &a = q.answers[j];
    CircleGraphItemData &it = items[j];
    it.id = (u8)a.id;
    it.value = which ? a.total : a.today;
    it.outerR = a.red;
    it.outerG = a.green;
    it.outerB = a.blue;
    // Mixes one part of the answer's colour with two parts of white (31): 0 becomes 20, 10 becomes
    // 24 and 31 stays 31.
    it.centreR = (u8)((a.red + 62) / 3);
    it.centreG = (u8)((a.green + 62) / 3);
    it.centreB = (u8)((a.blue + 62) / 3);
  }
  CircleGraph_SetData(g, items, q.count);
}

// Slots 0 and 1 are the graphs in use, for today and for the totals.
void SetGraphData(ResearchGraph *w) {
  SetGraph(w, 0, 0);
  SetGraph(w, 1, 1);
}

// Slots 2 and 3 hold the replacements while an update grows in; their low bit is the mode as well.
void SetNextGraphData(ResearchGraph *w) {
  SetGraph(w, 2, 0);
  SetGraph(w, 3, 1);
}

CircleGraph *NextGraph(const ResearchGraph *w) { return w->graphs[2 + (w->mode & 1)]; }

// Hides the arrow first, so it stays away when there is no result to point at or an update is
// running. The target comes from the current graph, so set the graph data and w->answer before
// calling.
void RestartGuideArrow(ResearchGraph *w) {
  if (!w->arrow) return;
  Arrow_Hide(w->arrow);
  const CircleGraph *g = ResearchGraph_CurrentGraph(w);
  if (!ResultShown(w) || w->updating || !g) return;
  s32 x = 0, y = 0;
  CircleGraph_GetLabelScreenPosById(g, (u8)Current(w).answers[w->answer % RESEARCH_ANSWERS].id, &x, &y);
  Arrow_SetPath(w->arrow, ARROW_FROM_X, ARROW_FROM_Y, x, y);
  Arrow_Start(w->arrow);
}

void SetupPercentages(ResearchGraph *w) {
  const CircleGraph *g = ResearchGraph_CurrentGraph(w);
  w->labelCount = 0;
  if (!g) return;
  const u8 count = Current(w).count;
  // Goes from the smallest slice to the largest, the order in which the disc grows. Shares of 60,
  // 32 and 8 give label 0 the 32 and label 1 the 60, while the 8 gets none.
  for (s32 i = (s32)count - 1; i >= 0; i--) {
    const u8 percent = CircleGraph_GetPercent(g, (u8)i);
    s32 x = 0, y = 0;
    CircleGraph_GetLabelScreenPos(g, (u8)i, &x, &y);
    if (percent < NO_LABEL_BELOW || w->labelCount >= RESEARCH_GRAPH_PERCENTAGES) continue;
    if (Percentage *p = w->percentages[w->labelCount]) {
      Percentage_SetValue(p, percent);
      Percentage_SetPos(p, x, y);
    }
    // Counted even when the label object is missing, so code walking labelCount has to test for
    // null.
    w->labelCount++;
  }
}

void ShowPercentages(ResearchGraph *w) {
  for (u32 i = 0; i < w->labelCount; i++)
    if (w->percentages[i]) Percentage_SetVisible(w->percentages[i], TRUE);
}

// Resets labelsShown, which ShowPercentagesStep needs at 0 to reveal the labels one by one.
// labelCount is kept.
void HidePercentages(ResearchGraph *w) {
  for (Percentage *p : w->percentages)
    if (p) Percentage_SetVisible(p, FALSE);
  w->labelsShown = 0;
}

u8 ClampU8(s32 v) { return v < 0 ? 0 : v > 255 ? 255 : (u8)v; }

// Touch rectangles 0 and 1 follow the cursor's two arrows, as 32 x 32 boxes around them. An arrow
// at x = 8, y = 100 gives left 0 (clamped from -8), right 24, top 84 and bottom 116.
void UpdateArrowRects(ResearchGraph *w) {
  s32 p[4];
  ResearchGraph_GetArrowPos((u32)w->cursor, &p[0], &p[1], &p[2], &p[3]);
  for (u32 i = 0; i < 2; i++) {
    const s32 left = p[2 * i] - 16, top = p[2 * i + 1] - 16;
    w->touchRects[i][0] = ClampU8(top);
    w->touchRects[i][1] = ClampU8(top + 32);
    w->touchRects[i][2] = ClampU8(left);
    w->touchRects[i][3] = ClampU8(left + 32);
  }
}

// Graph item 0 is the largest slice. Its id is mapped back because w->answer indexes the survey's
// answer list, not the ranking.
void ShowFirstAnswer(ResearchGraph *w) {
  const CircleGraph *g = ResearchGraph_CurrentGraph(w);
  const u8 id = g ? CircleGraph_GetItemId(g, 0) : 0;
  w->answer = ResearchData_GetAnswerIndex(&w->data, Current(w).id, id);
  ResearchGraph_PrintAnswer(w);
  RestartGuideArrow(w);
}

// Rows 1 and 2 need a result on show, and row 4 needs a closed one with answers. Rows 0 and 3 can
// be chosen at all times, so CursorStep finds a row to stop on.
bool Choosable(const ResearchGraph *w, s32 c) {
  if (c == 1 || c == 2) return ResultShown(w);
  if (c == 4) return !w->open && ResearchGraph_QuestionTotal(w) != 0;
  return true;
}

void MoveCursorTo(ResearchGraph *w, s32 c) {
  if ((c == 1 || c == 2) && !ResultShown(w)) return;
  // The old row's highlight has to go while w->cursor still names it.
  ResearchGraph_UnhighlightCursor(w);
  w->cursor = c;
  ResearchGraph_HighlightCursor(w);
  ResearchGraph_UpdateArrows(w);
  ResearchGraph_UpdateMarker(w);
  UpdateArrowRects(w);
}

// The flash and sound run even if MoveCursorTo refuses the row, so callers check for a shown
// result before passing 1 or 2.
void SelectCursor(ResearchGraph *w, s32 c) {
  MoveCursorTo(w, c);
  ResearchGraph_StartPaletteAnime(w, 1);
  QJL_SndSEPlay(SE_CURSOR);
}

void CursorStep(ResearchGraph *w, s32 delta) {
  ResearchGraph_UnhighlightCursor(w);
  s32 c = w->cursor;
  for (u32 n = 0; n < RESEARCH_GRAPH_CURSORS; n++) {
    // Adding 5 keeps the sum from going negative: up from row 0 tries row 4 first. With a result
    // open, down from row 3 skips row 4 and lands on 0.
    c = (c + delta + 5) % 5;
    if (Choosable(w, c)) break;
  }
  w->cursor = c;
  ResearchGraph_HighlightCursor(w);
  ResearchGraph_UpdateArrows(w);
  ResearchGraph_UpdateMarker(w);
  ResearchGraph_StartPaletteAnime(w, 1);
  if (w->cursor == 4) ResearchGraph_MoveToButton(w);
  QJL_SndSEPlay(SE_CURSOR);
  UpdateArrowRects(w);
}

// Closes the result and moves to the neighbouring question, wrapping among the three.
void ChangeQuestion(ResearchGraph *w, s32 delta) {
  // Tested before the reload, since new data, another question or a cleared open flag would change
  // the answer.
  if (ResultShown(w))
    if (CircleGraph *g = ResearchGraph_CurrentGraph(w)) CircleGraph_RequestShrink(g);
  LoadData(w);
  w->question = (u8)((w->question + delta + 3) % 3);
  w->open = 0;
  ResearchGraph_LoadGraphBG(w);
  ResearchGraph_HighlightCursor(w);
  ResearchGraph_PrintQuestion(w);
  ResearchGraph_PrintQuestionTitle(w);
  w->answer = 0;
  ResearchGraph_PrintAnswer(w);
  RestartGuideArrow(w);
  ResearchGraph_PrintPlayerAnswer(w);
  ResearchGraph_PrintTotal(w);
  ResearchGraph_ShowNoAnswers(w);
  HidePercentages(w);
  ResearchGraph_UpdateLegend(w);
  ResearchGraph_UpdateButton(w);
  QJL_SndSEPlay(SE_CURSOR);
}

// Steps through the answers by rank, not by survey order: the answer becomes a graph index, moves
// by delta and is mapped back. With 4 answers, -1 from rank 0 gives (4 - 1 + 0) % 4 = 3.
void ChangeAnswer(ResearchGraph *w, s32 delta) {
  const CircleGraph *g = ResearchGraph_CurrentGraph(w);
  const ResearchQuestion &q = Current(w);
  if (!g || q.count == 0) return;
  const u8 k = CircleGraph_GetItemIndex(g, (u8)q.answers[w->answer % RESEARCH_ANSWERS].id);
  const u8 k2 = (u8)((q.count + delta + k) % q.count);
  w->answer = ResearchData_GetAnswerIndex(&w->data, q.id, CircleGraph_GetItemId(g, k2));
  ResearchGraph_PrintAnswer(w);
  RestartGuideArrow(w);
  QJL_SndSEPlay(SE_CURSOR);
}

// Ignored while one of the four graphs is still moving, so shrinks and grows don't pile up in the
// queues.
void ToggleMode(ResearchGraph *w) {
  for (CircleGraph *g : w->graphs)
    if (g && CircleGraph_IsMoving(g)) return;
  bool shrunk = false;
  // Has to be read before the mode flips, because ResultShown looks at the current mode's total.
  if (ResultShown(w)) {
    if (CircleGraph *g = ResearchGraph_CurrentGraph(w)) CircleGraph_RequestShrink(g);
    shrunk = true;
  }
  w->mode = 1 - (w->mode & 1);
  ResearchGraph_LoadGraphBG(w);
  ResearchGraph_HighlightCursor(w);
  ResearchGraph_PrintAnswer(w);
  ResearchGraph_PrintPlayerAnswer(w);
  ResearchGraph_PrintTotal(w);
  ResearchGraph_ShowNoAnswers(w);
  ResearchGraph_ShowUpdating(w);
  ResearchGraph_UpdateLegend(w);
  ResearchGraph_UpdateButton(w);
  RestartGuideArrow(w);
  HidePercentages(w);
  if (ResultShown(w)) {
    // After a mode change the labels appear at once, without ShowPercentagesStep.
    SetupPercentages(w);
    ShowPercentages(w);
    w->labelsShown = w->labelCount;
    if (CircleGraph *g = ResearchGraph_CurrentGraph(w)) {
      // Without a graph shrinking away there is nothing to wait for.
      if (shrunk) CircleGraph_SetWait(g, MODE_WAIT);
      CircleGraph_RequestGrowFast(g);
      CircleGraph_SetVisible(g, TRUE);
    }
  }
  QJL_SndSEPlay(SE_CURSOR);
}

// Left (-1) or right (+1) on the cursor's row.
void ActOnCursor(ResearchGraph *w, s32 delta) {
  switch (w->cursor) {
  case 0: ChangeQuestion(w, delta); break;
  case 1: ChangeAnswer(w, delta); break;
  // There are just two modes, so left and right do the same.
  case 3: ToggleMode(w); break;
  default: break;
  }
}

// Queues the whole opening, from loading the data to the labels, and then a return to the kind of
// input that started it. Ending the step lets ResearchGraph_Main pop STEP_OPEN in the same frame.
void OpenBy(ResearchGraph *w, bool touch) {
  // Open reads this to decide whether to highlight the cursor.
  w->byTouch = touch ? 1 : 0;
  ResearchGraph_PressButton(w);
  for (u32 s : {(u32)STEP_OPEN, (u32)STEP_FLASH_IN, (u32)STEP_FLASH_OUT, (u32)STEP_PERCENTAGES})
    Push(w, s);
  Push(w, touch ? STEP_TOUCH : STEP_CURSOR);
  w->stepEnded = 1;
}

// touchMode tells the next screen whether to start with touch or keys. The pause comes before the
// fade so that the button's flash and sound can play.
void Leave(ResearchGraph *w, u32 touchMode) {
  ResearchCommon_SetTouchMode(w->common, touchMode);
  ResearchCommon_StartPaletteAnime(w->common, 0);
  QJL_SndSEPlay(SE_CANCEL);
  Push(w, STEP_WAIT);
  Push(w, STEP_FADE_OUT);
  Push(w, STEP_TEARDOWN);
  w->stepEnded = 1;
}

// Switches from touch to key input and brings back the highlight that touch input goes without.
void ToKeys(ResearchGraph *w) {
  ResearchGraph_HighlightCursor(w);
  ResearchGraph_UpdateButton(w);
  Push(w, STEP_CURSOR);
  w->stepEnded = 1;
}

// Needs new answers, an open result and the 240-frame interval to have passed.
bool CanUpdate(const ResearchGraph *w) { return w->open && w->newResults && w->updateAllowed; }

// The same tail as an opening, but starting with the update step that fits the input in use.
void PushUpdate(ResearchGraph *w, bool touch) {
  Push(w, touch ? STEP_UPDATE_TOUCH : STEP_UPDATE_CURSOR);
  Push(w, STEP_FLASH_IN);
  Push(w, STEP_FLASH_OUT);
  Push(w, STEP_PERCENTAGES);
  Push(w, touch ? STEP_TOUCH : STEP_CURSOR);
  w->stepEnded = 1;
}

int ScreenHit(const ResearchGraph *w) { return QJL_HIDGetTouchPressedRect(&w->touchRects[0][0]); }
int CommonHit(const ResearchGraph *w) { return QJL_HIDGetTouchPressedRect(ResearchCommon_GetTouchRects(w->common)); }

// A touch on rectangles 2-7 shared by both input steps; true when the step ended.
bool TouchOpen(ResearchGraph *w, int t, bool keys) {
  // A result can be opened when it is closed and the current mode has answers.
  const bool closedWithAnswers = !w->open && ResearchGraph_QuestionTotal(w) != 0;
  if (t == 6 && closedWithAnswers) {
    OpenBy(w, true);
    return true;
  }
  if (t == 7) {
    // Refused with a sound; the same touch on rectangle 6 passes silently.
    if (!closedWithAnswers) {
      QJL_SndSEPlay(SE_REFUSED);
      return false;
    }
    OpenBy(w, true);
    return true;
  }
  // Rectangle 2 opens the result if it can, and otherwise just selects row 0.
  if (t == 2) {
    if (closedWithAnswers) {
      OpenBy(w, true);
      return true;
    }
    SelectCursor(w, 0);
    return false;
  }
  if ((t == 3 || t == 4) && ResultShown(w)) {
    SelectCursor(w, t == 3 ? 1 : 2);
    // From touch input a selection also changes to the key step, which ends this one. With keys
    // already active the step goes on.
    if (!keys) ToKeys(w);
    return !keys;
  }
  if (t == 5) {
    SelectCursor(w, 3);
    if (!keys) ToKeys(w);
    return !keys;
  }
  return false;
}

// One branch runs per frame, in order of priority: new results, leaving, waking the keys, then
// touches.
void Touch(ResearchGraph *w) {
  const int t = ScreenHit(w), c = CommonHit(w);
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (CanUpdate(w)) {
    PushUpdate(w, true);
  } else if (ResearchCommon_IsForceExit(w->common) || c == 0) {
    Leave(w, 1);
  } else if (pressed & (KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT | KEY_A)) {
    // The waking key press only shows the cursor; it takes another press to act.
    ToKeys(w);
  } else if (t >= 2 && t <= 7) {
    TouchOpen(w, t, false);
  } else if (t == 0 || t == 1) {
    // Unlike a key press, touching an arrow acts at once as well as switching to keys.
    ToKeys(w);
    ActOnCursor(w, t == 0 ? -1 : 1);
  } else if (pressed & KEY_B) {
    Leave(w, 0);
  }
}

void Cursor(ResearchGraph *w) {
  const int t = ScreenHit(w), c = CommonHit(w);
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (CanUpdate(w)) {
    PushUpdate(w, false);
    // Returning here keeps a second set of steps from being queued in the same frame.
    return;
  }
  if (ResearchCommon_IsForceExit(w->common) || c == 0) {
    Leave(w, 1);
    return;
  }
  // Up and down come first, so a left or right press in the same frame acts on the new row.
  if (pressed & KEY_UP) {
    CursorStep(w, -1);
  } else if (pressed & KEY_DOWN) {
    CursorStep(w, 1);
  }
  if (t >= 2 && t <= 7 && TouchOpen(w, t, true)) return;
  if ((pressed & KEY_LEFT) || t == 0) {
    ActOnCursor(w, -1);
  } else if ((pressed & KEY_RIGHT) || t == 1) {
    ActOnCursor(w, 1);
  }
  // The A button opens the result from the question row or the button row. The total is read after
  // a possible question change above, so it belongs to the question now shown.
  if ((pressed & KEY_A) && !w->open && ResearchGraph_QuestionTotal(w) != 0 && (w->cursor == 0 || w->cursor == 4)) {
    OpenBy(w, false);
    return;
  }
  if (pressed & KEY_B) Leave(w, 0);
}

// Changes the table's {left, right, top, bottom} into {top, bottom, left, right}. It has to run
// before UpdateArrowRects, which overwrites rectangles 0 and 1.
void InitTouchRects(ResearchGraph *w) {
  for (u32 i = 0; i < 9; i++) {
    w->touchRects[i][0] = sGraphTouchRects[i][2];
    w->touchRects[i][1] = sGraphTouchRects[i][3];
    w->touchRects[i][2] = sGraphTouchRects[i][0];
    w->touchRects[i][3] = sGraphTouchRects[i][1];
  }
  // The table's end marker stays, whatever the data holds.
  w->touchRects[8][0] = 0xFF;
}

// Builds the screen in one frame. The order matters: the sprite resources come before the arrow
// and labels that use them, and the data before the text printed from it.
void Setup(ResearchGraph *w) {
  const HeapID heap = Heap(w);
  w->queue = Queue_Create(10, heap);
  w->font = QJL_FontCreate(FONT_ARCHIVE, 0, FONT_STREAMED, FALSE, heap);
  for (u32 i = 0; i < 3; i++) w->msg[i] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE_GRAPH, sGraphMsgFiles[i], heap);
  w->words = QJL_WordSetSystemCreateDefault(heap);
  InitTouchRects(w);
  UpdateArrowRects(w);
  ResearchGraph_Init3D(w);
  ResearchGraph_InitBG(w);
  ResearchGraph_InitLabels(w);
  ResearchGraph_InitSprites(w);
  LoadData(w);
  for (CircleGraph *&g : w->graphs) g = CircleGraph_Create(heap);
  const u16 target = 0;  // the lower screen
  const ArrowResources arrowRes = {(u32)w->res[0], (u32)w->res[1], (u32)w->res[2], target, {0, 1, 2, 3}};
  const PercentageResources labelRes = {(u32)w->res[0], (u32)w->res[1], (u32)w->res[2], target, 12, 13};
  // The resources start at -1, so a failed load leaves the arrow and labels null and the screen
  // runs without them.
  if (w->res[0] >= 0 && w->res[1] >= 0 && w->res[2] >= 0) {
    w->arrow = Arrow_Create(heap, &arrowRes);
    for (Percentage *&p : w->percentages) p = Percentage_Create(heap, &labelRes, w->units[1]);
  } else {
    std::fprintf(stderr, "qzport: the research graph's arrow and percentages have no sprites; not shown\n");
  }
  ResearchGraph_InitFades(w);
  ResearchGraph_PrintSurvey(w);
  ResearchGraph_PrintQuestion(w);
  ResearchGraph_PrintQuestionTitle(w);
  ResearchGraph_PrintAnswer(w);
  ResearchGraph_PrintPlayerAnswer(w);
  ResearchGraph_PrintTotal(w);
  ResearchGraph_ShowNoAnswers(w);
  ResearchGraph_ShowUpdating(w);
  ResearchGraph_UpdateArrows(w);
  ResearchGraph_LoadGraphBG(w);
  ResearchGraph_UpdateLegend(w);
  ResearchGraph_ShowButton(w);
  ResearchGraph_StartPaletteAnime(w, 0);
  ResearchGraph_StartPaletteAnime(w, 7);
  ResearchGraph_UpdateButton(w);
  // Set once the graphs and sprites exist, since ResearchGraph_Main draws later in the same call.
  w->drawing = 1;
  ResearchGraph_FadeIn(w);
  // Touch input is used when coming from screen 0 or when the last screen was left by touch.
  const bool touch = ResearchCommon_GetPrevSeq(w->common) == 0 || ResearchCommon_GetTouchMode(w->common) == 1;
  Push(w, STEP_RESTART_COMM);
  Push(w, touch ? STEP_TOUCH : STEP_CURSOR);
  if (!touch) ResearchGraph_HighlightCursor(w);
  w->stepEnded = 1;
}

GameCommSys *CommSys(const ResearchGraph *w) {
  GameSystem *sys = ResearchCommon_GetGameSystem(w->common);
  return sys ? GSYS_GetGameCommSystem(sys) : nullptr;
}

// Asks a running communication to exit, waits until the boot check stops returning 2, and then
// boots it again if the check gives 0.
void RestartComm(ResearchGraph *w) {
  GameCommSys *comm = CommSys(w);
  if (w->subState == 0) {
    if (comm) {
      GameCommSys_SetInResearchGraph(comm, TRUE);
      if (GameCommSys_BootCheck(comm) == 2) GameCommSys_ExitReq(comm);
    }
    w->subState = 1;
    return;
  }
  // Without a communication system kind is 1, which ends the step at once.
  const u32 kind = comm ? GameCommSys_BootCheck(comm) : 1;
  if (kind == 0) {
    GSYS_TryBootGameComm(ResearchCommon_GetGameSystem(w->common));
    w->stepEnded = 1;
  } else if (kind != 2) {
    w->stepEnded = 1;
  }
}

// Sub-state 1 of the open and update steps: the growing sound until the graph is in.
void Grow(ResearchGraph *w, u32 frames) {
  // The growing sound repeats back to back, and the step moves on at the first silence after the
  // given frames. It can therefore outlast the animation, but it doesn't cut the sound off.
  if (QJL_SndPlayerIsActiveAny()) return;
  if (w->stepFrames < frames)
    QJL_SndSEPlay(SE_GROWING);
  else
    w->subState = 2;
}

void Open(ResearchGraph *w) {
  switch (w->subState) {
  case 0: {
    // Reloaded so that answers which came in while the result was closed are counted.
    LoadData(w);
    ResearchGraph_ShowMessage(w);
    SetGraphData(w);
    if (CircleGraph *g = ResearchGraph_CurrentGraph(w)) {
      CircleGraph_SetVisible(g, TRUE);
      CircleGraph_RequestGrowSlow(g);
    }
    ResearchGraph_FadeButtons(w, FALSE);
    ResearchGraph_SetArrowsVisible(w, FALSE);
    w->subState = 1;
    break;
  }
  case 1: Grow(w, OPEN_FRAMES); break;
  default:
    // Set only after the growth, so ResultShown is false and the guide arrow stays hidden until
    // then.
    w->open = 1;
    ResearchGraph_FadeButtons(w, TRUE);
    w->cursor = 1;
    ResearchGraph_UpdateArrows(w);
    UpdateArrowRects(w);
    // Picks the answer from the new graph, so it comes before the prints that read w->answer.
    ShowFirstAnswer(w);
    ResearchGraph_HideMessage(w);
    ResearchGraph_LoadGraphBG(w);
    ResearchGraph_PrintAnswer(w);
    ResearchGraph_PrintPlayerAnswer(w);
    ResearchGraph_ShowUpdating(w);
    ResearchGraph_PrintTotal(w);
    RestartGuideArrow(w);
    ResearchGraph_UpdateLegend(w);
    if (!w->byTouch) ResearchGraph_HighlightCursor(w);
    QJL_SndSEPlay(SE_OPENED);
    w->stepEnded = 1;
    break;
  }
}

void Update(ResearchGraph *w, bool keys) {
  switch (w->subState) {
  case 0: {
    // Keeps RestartGuideArrow from showing the arrow while the graph is being replaced.
    w->updating = 1;
    w->newResults = 0;
    // Restarts the 240-frame interval before the next update.
    w->sinceUpdate = 0;
    w->updateAllowed = 0;
    LoadData(w);
    ResearchGraph_FadeButtons(w, FALSE);
    ResearchGraph_SetArrowsVisible(w, FALSE);
    if (keys) ResearchGraph_UnhighlightCursor(w);
    ResearchGraph_LoadGraphBG(w);
    ResearchGraph_PrintAnswer(w);
    ResearchGraph_ShowUpdating(w);
    ResearchGraph_ShowNoAnswers(w);
    RestartGuideArrow(w);
    ResearchGraph_UpdateArrows(w);
    HidePercentages(w);
    SetNextGraphData(w);
    // 0xE000 as s16 is -8192, a z of -2.0. The camera looks down from positive z, so the old graph
    // lies behind the new one at 0 and is covered as that grows.
    if (CircleGraph *g = ResearchGraph_CurrentGraph(w)) CircleGraph_SetDepth(g, (s16)0xE000);
    if (CircleGraph *n = NextGraph(w)) {
      CircleGraph_SetDepth(n, 0);
      CircleGraph_SetVisible(n, TRUE);
      CircleGraph_RequestGrow(n);
    }
    w->subState = 1;
    break;
  }
  case 1: Grow(w, UPDATE_GROW_FRAMES); break;
  default:
    w->updating = 0;
    // Swaps the pairs for both modes, so the graph just grown becomes current without a rebuild.
    // The other mode's new graph rests in NONE until ToggleMode grows it.
    for (u32 i = 0; i < 2; i++) {
      CircleGraph *t = w->graphs[i];
      w->graphs[i] = w->graphs[i + 2];
      w->graphs[i + 2] = t;
    }
    if (CircleGraph *old = NextGraph(w)) CircleGraph_SetVisible(old, FALSE);
    ResearchGraph_LoadGraphBG(w);
    if (keys) ResearchGraph_HighlightCursor(w);
    ResearchGraph_ShowUpdating(w);
    // w->answer is an index into the survey's list, so the same answer stays chosen even if its
    // rank changed.
    ResearchGraph_PrintAnswer(w);
    ResearchGraph_PrintPlayerAnswer(w);
    ResearchGraph_PrintTotal(w);
    RestartGuideArrow(w);
    ResearchGraph_UpdateArrows(w);
    ResearchGraph_UpdateMarker(w);
    ResearchGraph_UpdateLegend(w);
    QJL_SndSEPlay(SE_OPENED);
    w->stepEnded = 1;
    break;
  }
}

void ShowPercentagesStep(ResearchGraph *w) {
  if (w->subState == 0) {
    SetupPercentages(w);
    w->subState = 1;
    // With no share of 10 percent or more there is nothing to reveal.
    if (w->labelCount == 0) w->stepEnded = 1;
    return;
  }
  // One label per ten frames: three labels appear at step frames 10, 20 and 30.
  if (w->labelsShown < w->labelCount && w->stepFrames % 10 == 0) {
    if (Percentage *p = w->percentages[w->labelsShown]) Percentage_SetVisible(p, TRUE);
    w->labelsShown++;
  }
  if (w->labelsShown >= w->labelCount) w->stepEnded = 1;
}

void FlashIn(ResearchGraph *w) {
  if (w->subState == 0) {
    // The running palette animation is stopped before the flash starts.
    ResearchGraph_StopPaletteAnime(w, 5);
    ResearchGraph_FlashIn(w);
    w->subState = 1;
  } else if (ResearchGraph_IsPaletteFadeDone(w)) {
    w->stepEnded = 1;
  }
}

void FlashOut(ResearchGraph *w) {
  if (w->subState == 0) {
    ResearchGraph_FlashOut(w);
    w->subState = 1;
  } else if (ResearchGraph_IsPaletteFadeDone(w)) {
    // The button is refreshed after the flash, when the result's open state has settled.
    ResearchGraph_UpdateButton(w);
    w->stepEnded = 1;
  }
}

void FadeOut(ResearchGraph *w) {
  if (w->subState == 0) {
    ResearchGraph_FadeOut(w);
    w->subState = 1;
  } else if (!QJL_FadeIsRunning()) {
    w->stepEnded = 1;
  }
}

// The last working step. The queue outlives it because ResearchGraph_Main still pops STEP_ENDED
// from it in this call.
void Teardown(ResearchGraph *w) {
  ResearchGraph_FreeGraphics(w);
  w->next = 0;
  Push(w, STEP_ENDED);
  w->stepEnded = 1;
  if (GameCommSys *comm = CommSys(w)) GameCommSys_SetInResearchGraph(comm, FALSE);
  // Cleared so that the rest of this call doesn't draw the graphics just freed.
  w->drawing = 0;
  w->end = 1;
}

} // namespace

u32 ResearchGraph_QuestionTotal(const ResearchGraph *w) {
  const ResearchQuestion &q = Current(w);
  return w->mode ? q.total : q.today;
}

u32 ResearchGraph_AnswerTotal(const ResearchGraph *w) {
  const ResearchAnswer &a = Current(w).answers[w->answer % RESEARCH_ANSWERS];
  return w->mode ? a.total : a.today;
}

CircleGraph *ResearchGraph_CurrentGraph(const ResearchGraph *w) { return w->graphs[w->mode & 1]; }

// Gives the id of the player's own answer, or 0 if there is none.
u8 ResearchGraph_GetPlayerAnswer(const ResearchGraph *w) {
  const ResearchQuestion &q = Current(w);
  // This question isn't read from the save; its answer follows from the play time.
  if (q.id == PLAY_TIME_QUESTION) return GetPlayTimeAnswer(w);
  SurveySave *block = Survey(w);
  if (!block) return 0;
  const u32 n = SurveySave_ReadAnswer(SurveySave_GetOwnAnswers(block), q.id);
  // Saved answers count from 1 and 0 means unanswered: 2 picks answers[1]. A number past the list
  // counts as no answer.
  if (n == 0 || n > q.count) return 0;
  return (u8)q.answers[n - 1].id;
}

ResearchGraph *ResearchGraph_Create(ResearchCommon *common) {
  const HeapID heap = ResearchCommon_GetHeapID(common);
  // The block has to come back cleared, because step 0 is STEP_SETUP and is not set here.
  ResearchGraph *w = (ResearchGraph *)QJL_HeapAlloc(heap, sizeof(ResearchGraph), TRUE);
  if (!w) return nullptr;
  w->wait = 15;
  for (s32 &r : w->res) r = -1;
  w->tasks = QJL_VBlankGetTCBMgr();
  w->heapId = (u16)heap;
  w->common = common;
  return w;
}

// Runs one step per frame, then the new-answer check, the animations and the drawing. The step
// changes last, so a popped step first runs on the next call.
void ResearchGraph_Main(ResearchGraph *w) {
  if (!w || w->step == STEP_ENDED) return;
  switch (w->step) {
  case STEP_SETUP: Setup(w); break;
  case STEP_RESTART_COMM: RestartComm(w); break;
  case STEP_TOUCH: Touch(w); break;
  case STEP_CURSOR: Cursor(w); break;
  case STEP_OPEN: Open(w); break;
  case STEP_PERCENTAGES: ShowPercentagesStep(w); break;
  case STEP_FLASH_IN: FlashIn(w); break;
  case STEP_FLASH_OUT: FlashOut(w); break;
  case STEP_UPDATE_TOUCH: Update(w, false); break;
  case STEP_UPDATE_CURSOR: Update(w, true); break;
  case STEP_FADE_OUT: FadeOut(w); break;
  case STEP_WAIT:
    // With wait at 15 the step ends when stepFrames reaches 16.
    if (w->stepFrames > w->wait) w->stepEnded = 1;
    break;
  case STEP_TEARDOWN: Teardown(w); break;
  default: break;
  }
  if (!w->end) CheckNewResults(w);
  if (w->sinceUpdate >= UPDATE_FRAMES)
    w->updateAllowed = 1;
  else
    w->sinceUpdate++;
  if (w->drawing) {
    ClActSys_Draw();
    // The graphs move before they are drawn, so a request made by this frame's step takes effect
    // at once.
    for (u32 i : {0u, 2u, 1u, 3u}) CircleGraph_Main(w->graphs[i]);
    Arrow_Update(w->arrow);
    ResearchCommon_UpdatePaletteAnime(w->common);
    for (PaletteAnime *a : w->animes) PaletteAnime_Update(a);
    for (u32 i : {0u, 2u, 1u, 3u}) CircleGraph_Draw(w->graphs[i]);
    ResearchGraph_DrawAnswerColor(w);
    G3_SwapBuffers(0, 0);
  }
  w->stepFrames++;
  // If the queue is empty, stepEnded stays set and the step repeats until one is pushed.
  if (w->stepEnded && !Queue_IsEmpty(w->queue)) {
    w->step = (u32)Queue_Pop(w->queue);
    w->subState = 0;
    w->stepFrames = 0;
    w->stepEnded = 0;
  }
}

// A null screen counts as ended.
BOOL ResearchGraph_IsEnd(const ResearchGraph *w) { return !w || w->end; }
u32 ResearchGraph_GetNext(const ResearchGraph *w) { return w ? (u32)w->next : 0; }

// Frees just the queue and the block. The graphics go in Teardown, so delete the screen after
// ResearchGraph_IsEnd turns true.
void ResearchGraph_Delete(ResearchGraph *w) {
  if (!w) return;
  Queue_Delete(w->queue);
  QJL_HeapFree(w);
}

} // namespace QZ_NS
