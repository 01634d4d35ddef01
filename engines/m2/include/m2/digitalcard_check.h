// The digital card check inside the championship menu: the card of the
// competition entered, the message of its state, and retiring from the
// competition after three confirmations.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/wifibattlematch_util.h"
#include "m2/wifibattlematch_view.h"

namespace QZ_NS {

struct GameData;
struct QJL_MsgData;
struct QJL_WordSet;

enum : u32 {
  DIGITAL_CARD_ONLINE = 0,
  DIGITAL_CARD_LIVE = 1,
};

struct DigitalCardCheckParam {
  u32 kind;
  WifiBattleMatchMsgBox *msgBox;
  QJL_Font *font;
  QJL_MsgData *msgData;
  PrintQueue *printQueue;
  WifiBattleMatchRes *res;
  WifiBattleMatchGraphic *graphic;
  GameData *gameData;
};

struct DigitalCardCheck {
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  WifiBattleMatchCard *card;
  WifiBattleMatchMenu *menu;
  WifiBattleMatchTask *task;
  DigitalCardCheckParam param;
  HeapID heap;
};

DigitalCardCheck *DigitalCardCheck_Create(const DigitalCardCheckParam *param, HeapID heap);
void DigitalCardCheck_Update(DigitalCardCheck *check);
BOOL DigitalCardCheck_IsFinished(const DigitalCardCheck *check);
void DigitalCardCheck_Delete(DigitalCardCheck *check);

} // namespace QZ_NS
