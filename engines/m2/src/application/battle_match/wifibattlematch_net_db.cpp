// The match network layer's online requests: the login into the online game
// database with its reads, the record's creation and writes, and the HTTP
// requests (account values, a posted value, the team check). Every wait is
// limited; in this build none of them can reach a server.
#include "m2/wifibattlematch_net.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "xnc/xnc_services.h"

#include "m2/assert.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/qhttp_rap.h"
#include "m2/services.h"
#include "m2/vsk.h"

extern "C" {
s32 Gdb_Startup(s32 service, void *userData, s32 flags);
s32 Gdb_GetMyRecords(const char *table, const char *const *names, s32 count, void *callback,
                            void *param);
s32 Gdb_GetSpecificRecords(const char *table, s32 *ids, s32 idCount, const char *const *names,
                                  s32 count, void *callback, void *param);
s32 Gdb_CreateRecord(const char *table, void *fields, s32 count, s32 *recordId);
s32 Gdb_UpdateRecord(const char *table, s32 recordId, void *fields, s32 count);
s32 Gdb_Update(void);
s32 Gdb_GetResult(void);
s32 Gdb_Cancel(void);
}

namespace QZ_NS {

// The online database's table name.
QZ_MACHDATA char sWbmNetTableName[24];
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_net_sTableName", sWbmNetTableName, "u8")

namespace {

// DB_LIMIT counts calls of the main function, which is meant to run once a frame. Since the wait
// counter is compared before it grows, 3601 calls poll and the 3602nd gives up.
enum : s32 {
  SERVICE_ID = 2911,
  DB_LIMIT = 3600,
  REQ_ACCOUNT = 5,
  REQ_POST = 6,
  HTTP_IN_PROGRESS = 15,
  CHECK_RECORD_SIZE = 220,
};

enum : u32 { DB_READ, DB_CREATE, DB_WRITE };

// The name is loaded as raw bytes that may fill the array, so the last byte is forced to zero on
// each use. A name can thus have at most 23 characters.
const char *Table() {
  sWbmNetTableName[sizeof sWbmNetTableName - 1] = 0;
  return sWbmNetTableName;
}

// Clears requestState along with the shutdown, so the next call of a main function starts its
// request again from the start-up.
u32 Fail(WifiBattleMatchNet *net) {
  Gdb_Shutdown();
  net->requestState = 0;
  return 2;
}

// The common frames of a database request: the start-up, the call, the
// wait and its cancel. `kind` says which call and how its end differs.
u32 DbMain(WifiBattleMatchNet *net, u32 kind) {
  // One step runs per call and 0 means call again. A good request goes 0, 1, 2, 3, and a read or
  // write then passes 4 and 5 before it returns 1. States 6 and 7 cancel, and they end in 2 even
  // when the cancel itself works.
  switch (net->requestState) {
  case 0: {
    const s32 e = Gdb_Startup(SERVICE_ID, net->ownUserData, 0);
    if (e != 0) {
      WifiBattleMatchNet_SetDbCallError(net, e);
      // The comma expression first clears the state and then yields 2 as the return value.
      if (kind == DB_CREATE) return net->requestState = 0, 2;
      return Fail(net);
    }
    net->requestState = 1;
    break;
  }
  case 1: {
    s32 e;
    // A readRecordId of -1 asks for the player's own records, another value for that one record.
    // The layer goes along as the callback's parameter, so WifiBattleMatchNet_OnRecords finds the
    // destination set by the prepare call.
    if (kind == DB_READ)
      e = net->readRecordId == -1
              ? Gdb_GetMyRecords(Table(), net->fieldNames, net->fieldCount, (void *)WifiBattleMatchNet_OnRecords, net)
              : Gdb_GetSpecificRecords(Table(), &net->readRecordId, 1, net->fieldNames, net->fieldCount,
                                       (void *)WifiBattleMatchNet_OnRecords, net);
    else if (kind == DB_CREATE)
      e = Gdb_CreateRecord(Table(), net->fields, net->fieldCount, net->record ? &net->record->recordId : nullptr);
    else
      e = Gdb_UpdateRecord(Table(), net->record ? net->record->recordId : 0, net->fields, net->fieldCount);
    if (e != 0) {
      WifiBattleMatchNet_SetDbCallError(net, e);
      if (kind == DB_CREATE) return net->requestState = 0, 2;
      return Fail(net);
    }
    // The counter is shared with the cancel wait in state 7, so each of the two waits must clear
    // it before it begins.
    net->wait[0] = 0;
    net->requestState = 2;
    break;
  }
  case 2: {
    if (net->wait[0]++ >= DB_LIMIT + 1) {
      WifiBattleMatchNet_SetTimeout(net, 1);
      net->requestState = 6;
      break;
    }
    Gdb_Update();
    const s32 state = Gdb_GetState();
    // States 0 and 4 are noted and lead to the cancel, and 1 means the result can be fetched. With
    // other values the wait goes on.
    if (state == 0 || state == 4) {
      WifiBattleMatchNet_SetDbState(net, state);
      net->requestState = 6;
    } else if (state == 1) {
      net->requestState = 3;
    }
    break;
  }
  case 3: {
    const s32 r = Gdb_GetResult();
    // A result of 1 is success. A 0 is noted and goes through the cancel, while another value
    // fails at once without one.
    if (r == 1) {
      // A creation finishes in this very call, while reads and writes take two more. A record id
      // still zero is noted as timeout value 2, but the return value stays 1, so the id itself has
      // to be looked at.
      if (kind == DB_CREATE) {
        Gdb_Shutdown();
        net->requestState = 0;
        if (!net->record || net->record->recordId == 0) WifiBattleMatchNet_SetTimeout(net, 2);
        return 1;
      }
      net->requestState = 4;
    } else if (r == 0) {
      WifiBattleMatchNet_SetDbResult(net, r);
      net->requestState = 6;
    } else {
      WifiBattleMatchNet_SetDbResult(net, r);
      return Fail(net);
    }
    break;
  }
  case 4:
    Gdb_Shutdown();
    net->requestState = 5;
    break;
  case 5: net->requestState = 0; return 1;
  case 6: {
    const s32 e = Gdb_Cancel();
    if (e != 0) {
      WifiBattleMatchNet_SetDbCallError(net, e);
      return Fail(net);
    }
    net->wait[0] = 0;
    net->requestState = 7;
    break;
  }
  case 7: {
    if (net->wait[0]++ >= DB_LIMIT + 1) {
      WifiBattleMatchNet_SetTimeout(net, 1);
      return Fail(net);
    }
    Gdb_Update();
    const s32 state = Gdb_GetState();
    // Each state that ends the cancel leads to a failure: 0 and 4 directly, 1 by way of state 8,
    // which the default case handles on the next call.
    if (state == 0 || state == 4) return Fail(net);
    if (state == 1) net->requestState = 8;
    break;
  }
  default: return Fail(net);
  }
  return 0;
}

} // namespace

// ---------------------------------------------------------------- the database

void WifiBattleMatchNet_ResetLogin(WifiBattleMatchNet *net) { net->loginState = 0; }

// Returns 0 while running, 1 when a record id is known and 2 on failure. After success loginState
// stays at 4 and further calls keep answering 1 until WifiBattleMatchNet_ResetLogin. After a
// failure it stays where it was, so another call repeats the failed request.
u32 WifiBattleMatchNet_LoginMain(WifiBattleMatchNet *net) {
  switch (net->loginState) {
  case 0:
    WifiBattleMatchNet_StartRead(net, -1, WBM_NET_READ_RECORD_ID, net->record ? &net->record->recordId : nullptr);
    net->loginState = 1;
    break;
  case 1: {
    const u32 r = WifiBattleMatchNet_ReadMain(net);
    // The decision rests on the stored id and not on how many records came back: a nonzero id ends
    // the login, zero leads to the creation.
    if (r == 1) net->loginState = net->record && net->record->recordId != 0 ? 4 : 2;
    else if (r != 0) return 2;
    break;
  }
  case 2:
    WifiBattleMatchNet_StartCreateRecord(net);
    net->loginState = 3;
    break;
  case 3: {
    const u32 r = WifiBattleMatchNet_CreateRecordMain(net);
    if (r == 1) net->loginState = 4;
    else if (r != 0) return 2;
    break;
  }
  default: return 1;
  }
  return 0;
}

// Only sets the request up; WifiBattleMatchNet_ReadMain must then be called until it gives a
// nonzero answer. The callback writes through `dest`, so that memory has to outlive the request.
void WifiBattleMatchNet_StartRead(WifiBattleMatchNet *net, s32 recordId, u32 kind, void *dest) {
  WifiBattleMatchNet_PrepareRead(net, recordId, kind, dest);
}

u32 WifiBattleMatchNet_ReadMain(WifiBattleMatchNet *net) { return DbMain(net, DB_READ); }

// The profile kind fills in player info, login time, profile id and online id, so a new record
// starts with them.
void WifiBattleMatchNet_StartCreateRecord(WifiBattleMatchNet *net) {
  WifiBattleMatchNet_PrepareWrite(net, WBM_NET_WRITE_PROFILE, net->gameData ? GetGameDataPlayerInfo(net->gameData)
                                                                           : nullptr);
}

u32 WifiBattleMatchNet_CreateRecordMain(WifiBattleMatchNet *net) { return DbMain(net, DB_CREATE); }

void WifiBattleMatchNet_StartWrite(WifiBattleMatchNet *net, u32 kind, const void *source) {
  // An update is addressed by record id, so the login must have found or created the record first.
  QJL_ASSERT(net->record && net->record->recordId != 0);
  WifiBattleMatchNet_PrepareWrite(net, kind, source);
}

u32 WifiBattleMatchNet_WriteMain(WifiBattleMatchNet *net) { return DbMain(net, DB_WRITE); }

// ---------------------------------------------------------------- HTTP

static void EndHttp(WifiBattleMatchNet *net, bool end) {
  if (!net->http) return;
  // `end` is true where a request is given up or refused, and false after a failed start, a failed
  // poll or a normal finish.
  if (end) QHttpRap_EndRequest(net->http);
  QHttpRap_Destroy(net->http);
  // The main functions take a null pointer as "no request" and answer 2, so it must be cleared
  // with the destruction.
  net->http = nullptr;
}

static void CreateHttp(WifiBattleMatchNet *net, HeapID heap) {
  QJL_ASSERT(!net->http);
  // Should the assertion let execution go on, the old request is still ended here, so its object
  // is not lost when the pointer is overwritten.
  EndHttp(net, true);
  net->http = QHttpRap_Create(heap, (u32)net->ownProfileId, (ServiceTokenResult *)net->httpService);
  net->requestState = 0;
}

// The server's refusal of an account or post request, shown by its message.
static void RecordRefusal(s32 status, s32 code) {
  // The HTTP status goes before the answer's code. Otherwise codes 1 to 8 map to messages 52 to
  // 59, so code 3 shows 54, and the rest show 60.
  if (status == 502) QJL_NetErrRecordWifi(63);
  else if (status == 503) QJL_NetErrRecordWifi(62);
  else QJL_NetErrRecordWifi(code >= 1 && code <= 8 ? 51 + code : 60);
}

void WifiBattleMatchNet_StartAccountRequest(WifiBattleMatchNet *net, HeapID heap) { CreateHttp(net, heap); }

// Returns 0 while running, 1 with the account values stored, 2 on a failed request and 3 when the
// server refused it.
u32 WifiBattleMatchNet_AccountRequestMain(WifiBattleMatchNet *net) {
  if (!net->http) return 2;
  switch (net->requestState) {
  case 0:
    // A request that is not accepted yet leaves the state alone, so it is tried again on the next
    // call.
    if (QHttpRap_SendRequest(REQ_ACCOUNT, net->http)) net->requestState = 1;
    break;
  case 1:
    if (QHttpRap_StartRequest(net->http) != 0) {
      EndHttp(net, false);
      return 2;
    }
    net->requestState = 2;
    break;
  case 2: {
    const s32 status = QHttpRap_GetStatus(net->http);
    const s32 poll = QHttpRap_Poll(net->http);
    if (poll == HTTP_IN_PROGRESS) break;
    if (poll != 0) {
      EndHttp(net, false);
      return 2;
    }
    const u8 *answer = (const u8 *)QHttpRap_GetAnswer(net->http);
    s32 code = 0;
    // The answer opens with a four-byte code, copied out so that the buffer needs no alignment.
    // The account values follow at byte 128.
    if (answer) std::memcpy(&code, answer, sizeof code);
    if (status == 502 || status == 503 || code != 0 || !answer) {
      // A missing answer is passed on as code 9, which lies outside 1 to 8 and so gives message
      // 60, unless the status is 502 or 503.
      RecordRefusal(status, answer ? code : 9);
      net->requestState = 4;
      break;
    }
    std::memcpy(net->account, answer + 128, sizeof net->account);
    net->requestState = 3;
    break;
  }
  case 3: EndHttp(net, false); return 1;
  default:
    // A refusal lands here one call after its message was recorded. The values are zeroed so that
    // those of an earlier request cannot be read as this one's.
    std::memset(net->account, 0, sizeof net->account);
    EndHttp(net, true);
    return 3;
  }
  return 0;
}

// Copies the whole account block, so `out` must have room for it. The values belong to the last
// request that returned 1, and a refusal zeroes them.
void WifiBattleMatchNet_GetAccountValues(WifiBattleMatchNet *net, void *out) {
  if (out) std::memcpy(out, net->account, sizeof net->account);
}

void WifiBattleMatchNet_StartPostRequest(WifiBattleMatchNet *net, const void *value, HeapID heap) {
  CreateHttp(net, heap);
  // The value is copied into the layer, so the caller's buffer may go away at once. With a null
  // value the bytes already held there are sent.
  if (value) std::memcpy(net->post, value, sizeof net->post);
}

u32 WifiBattleMatchNet_PostRequestMain(WifiBattleMatchNet *net) {
  if (!net->http) return 2;
  switch (net->requestState) {
  case 0:
    if (!QHttpRap_SendRequest(REQ_POST, net->http)) break;
    // The body is attached after the request has been accepted and before it is started in state
    // 1.
    QHttpRap_SetRawPostData(net->http, net->post, sizeof net->post);
    net->requestState = 1;
    break;
  case 1:
    if (QHttpRap_StartRequest(net->http) != 0) {
      EndHttp(net, false);
      return 2;
    }
    net->requestState = 2;
    break;
  case 2: {
    const s32 status = QHttpRap_GetStatus(net->http);
    const s32 poll = QHttpRap_Poll(net->http);
    if (poll == HTTP_IN_PROGRESS) break;
    if (poll != 0) {
      WifiBattleMatchNet_SetHttpError(net, poll);
      EndHttp(net, false);
      return 2;
    }
    const u8 *answer = (const u8 *)QHttpRap_GetAnswer(net->http);
    s32 code = 0;
    if (answer) std::memcpy(&code, answer, sizeof code);
    if (status == 502 || status == 503 || code != 0 || !answer) {
      RecordRefusal(status, answer ? code : 9);
      // Unlike the account request, a refusal is finished in the same call.
      EndHttp(net, true);
      return 3;
    }
    EndHttp(net, false);
    return 1;
  }
  default: EndHttp(net, true); return 3;
  }
  return 0;
}

// Mode 0 takes `creatures` as one record of 220 bytes, other modes take it as a party. The number
// of records is kept in creatureChecks, from which the main function knows how many results to
// read.
void WifiBattleMatchNet_StartVoskelCheck(WifiBattleMatchNet *net, const void *creatures, u32 mode) {
  CreateHttp(net, net->heapId);
  if (!net->http || !creatures) return;
  if (mode == 0) {
    QHttpRap_BeginPost(net->http, net->heapId, CHECK_RECORD_SIZE, 0);
    QHttpRap_AddPostData(net->http, creatures, CHECK_RECORD_SIZE);
    net->creatureChecks = 1;
    return;
  }
  VoskParty *party = (VoskParty *)creatures;
  u32 count = VoskParty_GetVskCount(party);
  if (count > PARTY_SLOTS) count = PARTY_SLOTS;
  // The size announced here must equal what the loop adds: three members make 660 bytes, added in
  // three pieces of 220.
  QHttpRap_BeginPost(net->http, net->heapId, CHECK_RECORD_SIZE * count, 0);
  for (u32 i = 0; i < count; i++) QHttpRap_AddPostData(net->http, VoskParty_GetVsk(party, i), CHECK_RECORD_SIZE);
  net->creatureChecks = (s32)count;
}

u32 WifiBattleMatchNet_VoskelCheckMain(WifiBattleMatchNet *net, WifiBattleMatchNetCheck *out) {
  if (!net->http) return 2;
  switch (net->requestState) {
  case 0:
    if (!QHttpRap_SendValidate(net->http) || QHttpRap_StartRequest(net->http) != 0) {
      EndHttp(net, false);
      return 2;
    }
    net->requestState = 1;
    break;
  case 1: {
    const s32 poll = QHttpRap_Poll(net->http);
    if (poll == HTTP_IN_PROGRESS) break;
    if (poll != 0) {
      WifiBattleMatchNet_SetHttpError(net, poll);
      // The post data is freed through the HTTP object, so this must come before EndHttp destroys
      // it and clears the pointer.
      QHttpRap_FreePostData(net->http);
      EndHttp(net, false);
      return 2;
    }
    const s32 status = QHttpRap_GetStatus(net->http);
    if (status == 200) {
      net->requestState = 2;
      break;
    }
    QJL_NetErrRecordWifi(status == 400 ? 65 : status == 401 ? 66 : status == 408 ? 68 : 67);
    QHttpRap_FreePostData(net->http);
    EndHttp(net, true);
    net->requestState = 0;
    return 3;
  }
  default: {
    const void *answer = QHttpRap_GetAnswer(net->http);
    // Without an answer `out` is not touched although 1 is returned, so a caller should give it a
    // defined value beforehand.
    if (out && answer) {
      std::memset(out, 0, sizeof *out);
      out->status = QHttpRap_GetCheckStatus(answer);
      // A count outside 1 to PARTY_SLOTS becomes 0, which keeps the loop within the results array.
      const u32 n = net->creatureChecks > 0 && net->creatureChecks <= (s32)PARTY_SLOTS ? (u32)net->creatureChecks : 0;
      for (u32 i = 0; i < n; i++) out->results[i] = QHttpRap_GetCheckResult(answer, i);
      // The signature is copied only for status 0; otherwise the field keeps the zeros set above.
      if (out->status == 0)
        if (const u8 *sig = QHttpRap_GetCheckSignature(answer, n)) std::memcpy(out->signature, sig, sizeof out->signature);
    }
    QHttpRap_FreePostData(net->http);
    EndHttp(net, false);
    return 1;
  }
  }
  return 0;
}

} // namespace QZ_NS
