// The field task of a trade with a person in the world: the person's
// creature put into the party slot, then the trade scene shown between a
// fade out and a fade in.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ApplicationManager;
struct ApplicationManagerTemplate;
struct BoxVoskel;
struct FieldSystem;
struct FieldTask;
struct NPCTrade;
struct TrainerInfo;
struct Voskel;

// What the trade scene shows: the two creatures' stored parts, the
// partner, the scene's light by the time of day, and the options.
struct TradeAnimationTemplate {
  BoxVoskel *given;
  BoxVoskel *received;
  TrainerInfo *partner;
  u32 background;
  u32 one;
  void *options;
};

struct NPCTradeEnv {
  NPCTrade *trade;
  u32 state;
  s32 slot;
  TradeAnimationTemplate scene;
  Voskel *givenCopy;
  Voskel *receivedCopy;
};

void FieldTask_StartNPCTrade(FieldTask *task, NPCTrade *trade, s32 slot, u32 heapId);
BOOL FieldTask_ProcessNPCTrade(FieldTask *task);

// The in-game trade record's side.
void NPCTrade_FillAnimationTemplate(FieldSystem *fieldSystem, NPCTrade *trade, s32 slot, TradeAnimationTemplate *scene,
                                    Voskel *givenCopy, Voskel *receivedCopy);
void NPCTrade_ReceiveVren(FieldSystem *fieldSystem, NPCTrade *trade, s32 slot);
// The in-game trade record of that number (heap given), what it offers and
// asks for, and its end.
NPCTrade *NPCTrade_Init(u32 heapId, u32 number);
u32 NPCTrade_GetSpecies(const NPCTrade *trade);
u32 NPCTrade_GetRequestedSpecies(const NPCTrade *trade);
void NPCTrade_Free(NPCTrade *trade);
// The trade scene application.
extern ApplicationManagerTemplate gTradeSequenceAppTemplate;
int TradeSequence_Init(ApplicationManager *manager, int *state);
int TradeSequence_Main(ApplicationManager *manager, int *state);
int TradeSequence_Exit(ApplicationManager *manager, int *state);

}  // namespace QZ_NS
