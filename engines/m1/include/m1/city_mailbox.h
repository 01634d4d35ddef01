// The visitor towns' small link protocol: a mailbox per player for
// questions about, and removals of, residents of each other's towns, and
// the exchange block where a request waits for its answer.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct CityState;

enum : u32 {
  CITY_MAIL_SLOTS = 3,
  CITY_MAILBOX_BYTES = 72,
  CITY_EXCHANGE_BYTES = 48,
  CITY_REQUEST_KINDS = 3,
  CITY_NO_LOCAL_ANSWER = 4,
  CITY_MSG_QUERY = 0,
  CITY_MSG_QUERY_ALT = 1,
  CITY_MSG_REMOVE = 2,
};

struct CityMessage {
  u32 exchangeId;  // the sender's
  u16 typeId;
  u16 kind;
};
struct CityReply {
  u16 slot;
  u8 unset[2];
  u16 typeId;
  u16 result;
};
static_assert(sizeof(CityMessage) == 8 && sizeof(CityReply) == 8);

// Flags: bit k a message in slot k, bit 5 + k a reply.
struct CityMailbox {
  u16 netId;
  u16 flags;
  u8 pad4[4];
  CityMessage messages[CITY_MAIL_SLOTS];
  u8 pad32[16];
  CityReply replies[CITY_MAIL_SLOTS];
};
static_assert(sizeof(CityMailbox) == CITY_MAILBOX_BYTES && offsetof(CityMailbox, replies) == 48);

struct CityAnswer {
  u32 exchangeId;
  u16 value;
  u16 result;
};
struct CityRequest {
  u32 target;
  u16 value;
  u16 kind;
};
// Flags: bit 3 an answer, bit 4 a request waits.
struct CityExchange {
  u16 exchangeId;
  u16 flags;
  u8 target;
  u8 pad5[27];
  CityAnswer answer;
  CityRequest request;
};
static_assert(sizeof(CityExchange) == CITY_EXCHANGE_BYTES && offsetof(CityExchange, answer) == 32 &&
              offsetof(CityExchange, request) == 40);

struct CityResident;
struct PlayerInfo;

// The record of that id in list A (which 0), B (1) or either (2, the two
// lists taken in turn record by record); none when no occupied one has it.
CityResident *CityState_FindResident(CityState *town, u32 typeId, u32 which);
BOOL CityResident_IsOccupied(const CityResident *rec);
// The partner's departed resident of that id moves into the own town, its
// value from its definition by the own town's kind.
void CityState_MoveInResident(CityExchange *block, CityState *own, CityState *partner, const PlayerInfo *player,
                              u32 typeId, HeapID heap);

BOOL CityMailbox_IsNetError(void);
void CityMailbox_Init(CityMailbox *box, u32 netId);
void CityMailbox_Clear(CityMailbox *box);
void CityMailbox_Post(CityMailbox *box, u32 slot, const CityMessage *message);
void CityMailbox_PostIfOnline(CityMailbox *box, u32 slot, const CityMessage *message);
BOOL CityMailbox_GetMessage(const CityMailbox *box, u32 slot, CityMessage *out);
void CityMailbox_ClearMessage(CityMailbox *box, u32 slot);
void CityMailbox_PostReply(CityMailbox *box, u32 slot, u32 typeId, u32 result);
BOOL CityMailbox_GetReply(const CityMailbox *box, u32 slot, CityReply *out);
BOOL CityMailbox_GetReplyWrap(const CityMailbox *box, u32 slot, CityReply *out);
void CityMailbox_ClearReply(CityMailbox *box, u32 slot);
void CityMailbox_ClearReplyWrap(CityMailbox *box, u32 slot);
void CityMailbox_Process(CityMailbox *box, CityState *town, u32 acceptMask);
void CityMailbox_ProcessIfOnline(CityMailbox *box, CityState *town, u32 acceptMask);
// The handlers: each answers whether `reply` is to be sent.
BOOL CityMsg_QueryResident(const CityMessage *message, CityState *town, CityReply *reply);
BOOL CityMsg_QueryResidentAlt(const CityMessage *message, CityState *town, CityReply *reply);
BOOL CityMsg_RemoveResident(const CityMessage *message, CityState *town, CityReply *reply);

void CityExchange_SetTarget(CityExchange *block, u32 target);
void CityExchange_SetRequest(CityExchange *block, u32 target, u32 value, u32 kind);
void CityExchange_Request(CityExchange *block, u32 value, u32 kind);
BOOL CityExchange_GetRequestWrap(const CityExchange *block, CityRequest *out, u32 *target);
void CityExchange_ReceiveAnswer(CityExchange *block, const CityAnswer *answer);
void CityExchange_ReceiveAnswerIfOnline(CityExchange *block, const CityAnswer *answer);
BOOL CityExchange_HasAnswer(const CityExchange *block);
u32 CityExchange_GetAnswerResult(const CityExchange *block);
void CityExchange_ClearRequest(CityExchange *block);
void CityExchange_ClearRequestWrap(CityExchange *block);
void CityExchange_ClearAnswer(CityExchange *block);
void CityExchange_Reset(CityExchange *block);

}  // namespace QZ_NS
