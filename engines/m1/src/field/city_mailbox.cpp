// The visitor towns' messages. What a peer posts is checked before it is
// acted on: an unknown request kind is dropped with one line.
#include "m1/city_mailbox.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/game_services.h"
#include "m1/resort.h"

namespace QZ_NS {

// The answer each request kind gets while offline, from the ROM; 4 is none.
QZ_MACHDATA static u32 sKindValues[CITY_REQUEST_KINDS];
QZ_ASSET(QZ_GAME_CODE, "city_mailbox_sKindValues", sKindValues, "u32")

namespace {

// The exchange keeps bits 3 and 4 in its own flags. A mailbox puts the message of slot n at bit n
// and its reply at bit n + 5, so slot 1 uses 0x02 and 0x20. More than five slots would make the
// two groups overlap.
constexpr u16 kAnswerBit = 1u << 3, kRequestBit = 1u << 4;
constexpr u32 kReplyShift = 5;
constexpr u8 kMovedInStatus = 7;

u16 MessageBit(u32 slot) { return (u16)(1u << slot); }
u16 ReplyBit(u32 slot) { return (u16)(1u << (kReplyShift + slot)); }

}  // namespace

// ---------------------------------------------------------------- the town

void CityState_Init(u8 *state) {
  auto *town = (CityState *)state;
  std::memset(town, 0, sizeof *town);
  town->set = 0;
  town->kind = CITY_KIND_UNSET;
  // Both lists go through CityResident_Clear as well, so each record starts in the state that
  // function gives an empty one.
  for (u32 i = 0; i < CITY_RESIDENTS; i++) CityResident_Clear(&town->residents[i]), CityResident_Clear(&town->departed[i]);
}

BOOL CityResident_IsOccupied(const CityResident *rec) { return CityResident_IsPresent(rec); }

// With both lists asked for, the search goes index by index and looks at the resident before the
// departed one. A departed match at index 1 is therefore found before a resident at index 3.
CityResident *CityState_FindResident(CityState *town, u32 typeId, u32 which) {
  for (u32 i = 0; i < CITY_RESIDENTS; i++) {
    if (which == CITY_LIST_RESIDENTS || which == CITY_LIST_BOTH) {
      CityResident *r = &town->residents[i];
      if (CityResident_IsOccupied(r) && r->id == typeId) return r;
    }
    if (which == CITY_LIST_DEPARTED || which == CITY_LIST_BOTH) {
      CityResident *r = &town->departed[i];
      if (CityResident_IsOccupied(r) && r->id == typeId) return r;
    }
  }
  return nullptr;
}

// Moves a resident from the partner's departed list into the player's own town. Nothing happens
// when the partner has no such departed resident.
void CityState_MoveInResident(CityExchange *, CityState *own, CityState *partner, const PlayerInfo *player, u32 typeId,
                              HeapID heap) {
  CityResident *rec = CityState_FindResident(partner, typeId, CITY_LIST_DEPARTED);
  if (!rec) return;
  CityResidentData *data = CityResidentData_Open(typeId, heap);
  // The level depends on the kind of the town moved into, not the one left. It is written into the
  // partner's record, which is then the source for CityState_AddResident.
  rec->level = (u8)CityResidentData_Field16(CityResidentData_Get(data),
                                            own->kind != 0 ? CITY_DATA_LEVEL_KIND1_AT : CITY_DATA_LEVEL_KIND0_AT);
  CityResidentData_Close(data);
  rec->flags = kMovedInStatus;
  CityState_AddResident(own, player, rec);
  // The record is cleared only after it has been added, and compacting comes last to close the
  // gap. After that rec may no longer be this resident.
  CityResident_Clear(rec);
  CityState_CompactList(partner, CITY_LIST_DEPARTED);
}

// ---------------------------------------------------------------- the mailbox

BOOL CityMailbox_IsNetError(void) { return QJL_NetErrCheck(); }

void CityMailbox_Init(CityMailbox *box, u32 netId) {
  std::memset(box, 0, sizeof *box);
  box->netId = (u16)netId;
}
// CityMailbox_Init wipes the whole box, so the net id is saved first and passed back in.
void CityMailbox_Clear(CityMailbox *box) {
  const u16 netId = box->netId;
  CityMailbox_Init(box, netId);
}

// Each slot holds one message: a second post before the first is read replaces it. A slot out of
// range is ignored.
void CityMailbox_Post(CityMailbox *box, u32 slot, const CityMessage *message) {
  if (slot >= CITY_MAIL_SLOTS) return;
  box->messages[slot] = *message;
  box->flags |= MessageBit(slot);
}
void CityMailbox_PostIfOnline(CityMailbox *box, u32 slot, const CityMessage *message) {
  if (!CityMailbox_IsNetError()) CityMailbox_Post(box, slot, message);
}
// Reading leaves the message in place, so the caller clears it when done. On FALSE, out is not
// touched.
BOOL CityMailbox_GetMessage(const CityMailbox *box, u32 slot, CityMessage *out) {
  if (slot >= CITY_MAIL_SLOTS || !(box->flags & MessageBit(slot))) return FALSE;
  *out = box->messages[slot];
  return TRUE;
}
void CityMailbox_ClearMessage(CityMailbox *box, u32 slot) {
  if (slot >= CITY_MAIL_SLOTS) return;
  std::memset(&box->messages[slot], 0, sizeof box->messages[slot]);
  // Only the message's bit goes; a reply waiting in the same slot stays.
  box->flags &= (u16)~MessageBit(slot);
}

// Replies have their own array and bits, so answering in a slot doesn't disturb a message there.
void CityMailbox_PostReply(CityMailbox *box, u32 slot, u32 typeId, u32 result) {
  if (slot >= CITY_MAIL_SLOTS) return;
  CityReply &r = box->replies[slot];
  r.slot = (u16)slot, r.typeId = (u16)typeId, r.result = (u16)result;
  box->flags |= ReplyBit(slot);
}
BOOL CityMailbox_GetReply(const CityMailbox *box, u32 slot, CityReply *out) {
  if (slot >= CITY_MAIL_SLOTS || !(box->flags & ReplyBit(slot))) return FALSE;
  *out = box->replies[slot];
  return TRUE;
}
BOOL CityMailbox_GetReplyWrap(const CityMailbox *box, u32 slot, CityReply *out) { return CityMailbox_GetReply(box, slot, out); }
void CityMailbox_ClearReply(CityMailbox *box, u32 slot) {
  if (slot >= CITY_MAIL_SLOTS) return;
  std::memset(&box->replies[slot], 0, sizeof box->replies[slot]);
  box->flags &= (u16)~ReplyBit(slot);
}
void CityMailbox_ClearReplyWrap(CityMailbox *box, u32 slot) { CityMailbox_ClearReply(box, slot); }

// Answers 0 when the resident is on the departed list and 1 when not.
BOOL CityMsg_QueryResident(const CityMessage *m, CityState *town, CityReply *reply) {
  reply->typeId = m->typeId;
  reply->result = CityState_FindResident(town, m->typeId, CITY_LIST_DEPARTED) ? 0 : 1;
  return TRUE;
}
// Same lookup as CityMsg_QueryResident, but the results are 2 for found and 3 for not found, so
// the asker can tell which question was answered.
BOOL CityMsg_QueryResidentAlt(const CityMessage *m, CityState *town, CityReply *reply) {
  reply->typeId = m->typeId;
  reply->result = CityState_FindResident(town, m->typeId, CITY_LIST_DEPARTED) ? 2 : 3;
  return TRUE;
}
// Returns FALSE so that no reply is posted, whether or not a resident was removed.
BOOL CityMsg_RemoveResident(const CityMessage *m, CityState *town, CityReply *) {
  if (CityResident *r = CityState_FindResident(town, m->typeId, CITY_LIST_DEPARTED)) {
    CityResident_Clear(r);
    CityState_CompactList(town, CITY_LIST_DEPARTED);
  }
  return FALSE;
}

// Handles each waiting message once and posts a reply in the same slot when the handler asks for
// one. A handler works on a copy, so the slot can be emptied first.
void CityMailbox_Process(CityMailbox *box, CityState *town, u32 acceptMask) {
  for (u32 slot = 0; slot < CITY_MAIL_SLOTS; slot++) {
    // A slot outside the mask loses its message unread instead of keeping it for a later call.
    if (!(acceptMask & (1u << slot))) {
      CityMailbox_ClearMessage(box, slot);
      continue;
    }
    CityMessage m;
    if (!CityMailbox_GetMessage(box, slot, &m)) continue;
    CityMailbox_ClearMessage(box, slot);
    CityReply reply{};
    BOOL send;
    switch (m.kind) {
      case CITY_MSG_QUERY: send = CityMsg_QueryResident(&m, town, &reply); break;
      case CITY_MSG_QUERY_ALT: send = CityMsg_QueryResidentAlt(&m, town, &reply); break;
      case CITY_MSG_REMOVE: send = CityMsg_RemoveResident(&m, town, &reply); break;
      default:
        std::fprintf(stderr, "qzport: visitor town: message of unknown kind %u in slot %u dropped\n", m.kind, slot);
        send = FALSE;
        break;
    }
    if (send) CityMailbox_PostReply(box, slot, reply.typeId, reply.result);
  }
}
// During a net error messages are neither handled nor cleared, so they wait in their slots.
void CityMailbox_ProcessIfOnline(CityMailbox *box, CityState *town, u32 acceptMask) {
  if (!CityMailbox_IsNetError()) CityMailbox_Process(box, town, acceptMask);
}

// ---------------------------------------------------------------- the exchange

void CityExchange_SetTarget(CityExchange *block, u32 target) { block->target = (u8)target; }

// There is room for one request; a new one replaces the one still pending.
void CityExchange_SetRequest(CityExchange *block, u32 target, u32 value, u32 kind) {
  block->request.target = target;
  block->request.value = (u16)value;
  block->request.kind = (u16)kind;
  block->flags |= kRequestBit;
}

// Online, the request is stored and the answer comes later. Offline, the answer may be there as
// soon as this returns, so callers can poll CityExchange_HasAnswer in both cases.
void CityExchange_Request(CityExchange *block, u32 value, u32 kind) {
  if (!CityMailbox_IsNetError()) {
    CityExchange_SetRequest(block, block->target, value, kind);
    return;
  }
  // Offline: the kind's own answer, when it has one.
  if (kind >= CITY_REQUEST_KINDS || sKindValues[kind] == CITY_NO_LOCAL_ANSWER) return;
  // Carries the block's own exchange id, without which CityExchange_ReceiveAnswer would turn it
  // away.
  const CityAnswer local{block->exchangeId, (u16)value, (u16)sKindValues[kind]};
  // Calls the plain function because the IfOnline one would drop the answer in just this case.
  CityExchange_ReceiveAnswer(block, &local);
}

// The target is handed out even when there is no request and FALSE is returned.
BOOL CityExchange_GetRequestWrap(const CityExchange *block, CityRequest *out, u32 *target) {
  if (target) *target = block->target;
  if (!(block->flags & kRequestBit)) return FALSE;
  *out = block->request;
  return TRUE;
}

// An answer to a different exchange is ignored and leaves the stored one as it is.
void CityExchange_ReceiveAnswer(CityExchange *block, const CityAnswer *answer) {
  if (answer->exchangeId != block->exchangeId) return;
  block->answer = *answer;
  block->flags |= kAnswerBit;
}
void CityExchange_ReceiveAnswerIfOnline(CityExchange *block, const CityAnswer *answer) {
  if (!CityMailbox_IsNetError()) CityExchange_ReceiveAnswer(block, answer);
}

BOOL CityExchange_HasAnswer(const CityExchange *block) { return (block->flags & kAnswerBit) != 0; }
// A cleared answer also reads as 0, so CityExchange_HasAnswer must be asked first to tell it from
// a real result of 0.
u32 CityExchange_GetAnswerResult(const CityExchange *block) { return block->answer.result; }
void CityExchange_ClearRequest(CityExchange *block) {
  std::memset(&block->request, 0, sizeof block->request);
  block->flags &= (u16)~kRequestBit;
}
void CityExchange_ClearRequestWrap(CityExchange *block) { CityExchange_ClearRequest(block); }
void CityExchange_ClearAnswer(CityExchange *block) {
  std::memset(&block->answer, 0, sizeof block->answer);
  block->flags &= (u16)~kAnswerBit;
}
// Drops the request and the answer only; the target and the exchange id stay for the next request.
void CityExchange_Reset(CityExchange *block) {
  CityExchange_ClearRequest(block);
  CityExchange_ClearAnswer(block);
}

}  // namespace QZ_NS
