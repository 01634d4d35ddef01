// The competition report service's calls (absent on this platform: the
// host's handler of undefined functions answers them). Each returns 0 when
// accepted, else an error code.
#pragma once
#include "base/qz_types.h"

extern "C" {
typedef void (*ScDoneFunc)(s32 error, void *param);
s32 Sc_Startup(s32 service, s32 flags);
s32 Sc_GetCertificate(void *slot);
s32 Sc_CreateSession(ScDoneFunc done, s32 timeout, void *param);
s32 Sc_SetSessionId(const void *session);
s32 Sc_GetSessionId(void *out);
s32 Sc_GetConnectionId(void *out);
s32 Sc_SetReportIntention(s32 authoritative, ScDoneFunc done, s32 timeout, void *param);
s32 Sc_CreateReport(s32 kind, s32 players, s32 teams, void *slot);
s32 Sc_BeginGame(void *report);
s32 Sc_BeginPlayers(void *report);
s32 Sc_BeginGroup(void *report);
s32 Sc_SetPlayer(void *report, s32 index, const void *connection, s32 team, s32 result, void *certificate,
                 const void *priv);
s32 Sc_AddInt(void *report, s32 key, s32 value);
s32 Sc_AddByte(void *report, s32 key, s32 value);
s32 Sc_BeginTeams(void *report);
s32 Sc_FinishReport(void *report, s32 authority, s32 disconnected);
s32 Sc_SubmitReport(void *report, s32 authoritative, ScDoneFunc done, s32 timeout);
s32 Sc_FreeReport(void *report);
s32 Sc_Update(void);
s32 Sc_Shutdown(void);
}
