// Functions the engines name but this program does not carry. Each reports
// its call through the trap and gives the trap's 0; arguments are ignored.
// (The dynamic-library lookup `dladdr` is not among them: the C library's
// own serves every caller.)
#include "diag/undefined.h"

#define QZ_TRAP(name)                                                                                               \
  extern "C" void *name(void) {                                                                                    \
    static int flag;                                                                                               \
    return qzport_undefined(#name, &flag);                                                                         \
  }
#define QZ_TRAP_AS(type, name, params)                                                                              \
  extern "C" type name params {                                                                                     \
    static int flag;                                                                                               \
    qzport_undefined(#name, &flag);                                                                                \
    return 0;                                                                                                      \
  }

// Digital signatures and ciphers of the online library.
QZ_TRAP(CRYPTO_RC4Init)
QZ_TRAP(CRYPTO_SetAllocator)
QZ_TRAP(CRYPTO_VerifySignature)

// Online connection library.
QZ_TRAP(XNC_IsBuddyFriendData)

// Battle subway service.
QZ_TRAP(XvwBt_Cancel)
QZ_TRAP(XvwBt_Download)
QZ_TRAP(XvwBt_End)
QZ_TRAP(XvwBt_GetResult)
QZ_TRAP(XvwBt_GetRoomNumber)
QZ_TRAP(XvwBt_GetServerState)
QZ_TRAP(XvwBt_Init)
QZ_TRAP(XvwBt_IsFinished)
QZ_TRAP(XvwBt_Process)
QZ_TRAP(XvwBt_SetProfile)
QZ_TRAP(XvwBt_Upload)

// Trade station service (its requests, their results, cancel and per-frame
// step are substitutes).
QZ_TRAP(XvwTr_GetServerState)
QZ_TRAP(XvwTr_Init)
QZ_TRAP(XvwTr_SetProfile)

// Frontier script.
QZ_TRAP(FrontierScript_ReadShort)

// Game database client (its state and shut-down are substitutes).
QZ_TRAP(Gdb_Cancel)
QZ_TRAP(Gdb_CreateRecord)
QZ_TRAP(Gdb_GetMyRecords)
QZ_TRAP(Gdb_GetResult)
QZ_TRAP(Gdb_GetSpecificRecords)
QZ_TRAP(Gdb_Startup)
QZ_TRAP(Gdb_Update)
QZ_TRAP(Gdb_UpdateRecord)

// HTTP library.
QZ_TRAP(QHTTPAddHeaderField)
QZ_TRAP(QHTTPCleanup)
QZ_TRAP(QHTTPCreateConnection)
QZ_TRAP(QHTTPDestroyConnection)
QZ_TRAP(QHTTPGetConnectionError)
QZ_TRAP(QHTTPGetError)
QZ_TRAP(QHTTPGetHeaderAll)
QZ_TRAP(QHTTPGetProgress)
QZ_TRAP(QHTTPGetResultCode)
QZ_TRAP(QHTTPSetBasicAuthorization)
QZ_TRAP(QHTTPSetPostDataRaw)
QZ_TRAP(QHTTPSetRootCA)
QZ_TRAP(QHTTPStartConnection)
QZ_TRAP(QHTTPStartup)

// Download service.
QZ_TRAP(NdReportResults)

// Sockets.
QZ_TRAP(SOCL_EnableSsl)
QZ_TRAP(SOC_Close)
QZ_TRAP(SOC_Connect)
QZ_TRAP(SOC_GetHostByName)
QZ_TRAP(SOC_InetNtoA)
QZ_TRAP(SOC_Recv)
QZ_TRAP(SOC_Send)
QZ_TRAP(SOC_Shutdown)
QZ_TRAP(SOC_Socket)

// Competition reports.
QZ_TRAP(Sc_AddByte)
QZ_TRAP(Sc_AddInt)
QZ_TRAP(Sc_BeginGame)
QZ_TRAP(Sc_BeginGroup)
QZ_TRAP(Sc_BeginPlayers)
QZ_TRAP(Sc_BeginTeams)
QZ_TRAP(Sc_CreateReport)
QZ_TRAP(Sc_CreateSession)
QZ_TRAP(Sc_FinishReport)
QZ_TRAP(Sc_FreeReport)
QZ_TRAP(Sc_GetCertificate)
QZ_TRAP(Sc_GetConnectionId)
QZ_TRAP(Sc_GetSessionId)
QZ_TRAP(Sc_SetPlayer)
QZ_TRAP(Sc_SetReportIntention)
QZ_TRAP(Sc_SetSessionId)
QZ_TRAP(Sc_Shutdown)
QZ_TRAP(Sc_Startup)
QZ_TRAP(Sc_SubmitReport)
QZ_TRAP(Sc_Update)

// Voice chat.
QZ_TRAP(VCT_AddConferenceClient)
QZ_TRAP(VCT_Cleanup)
QZ_TRAP(VCT_CreateSession)
QZ_TRAP(VCT_DeleteSession)
QZ_TRAP(VCT_EnableEchoCancel)
QZ_TRAP(VCT_EnableVAD)
QZ_TRAP(VCT_GetVADInfo)
QZ_TRAP(VCT_HandleData)
QZ_TRAP(VCT_Init)
QZ_TRAP(VCT_Main)
QZ_TRAP(VCT_ReceiveAudio)
QZ_TRAP(VCT_RemoveConferenceClient)
QZ_TRAP(VCT_Request)
QZ_TRAP(VCT_Response)
QZ_TRAP(VCT_SendAudio)
QZ_TRAP(VCT_SetCodec)
QZ_TRAP(VCT_StartStreaming)
QZ_TRAP(VCT_StopStreaming)

// Software floating point of the handheld's compiler: the results come in
// the floating-point register, so these keep their types.
QZ_TRAP_AS(float, _d2f, (double))
QZ_TRAP_AS(double, _dadd, (double, double))
QZ_TRAP_AS(double, _ddiv, (double, double))
QZ_TRAP_AS(int, _dfix, (double))
QZ_TRAP_AS(double, _dflt, (int))
QZ_TRAP_AS(double, _dmul, (double, double))
QZ_TRAP_AS(double, _f2d, (float))
QZ_TRAP_AS(float, _fflt, (int))
QZ_TRAP_AS(float, _ffltu, (unsigned))

// Engine E functions without source.
QZ_TRAP(inline_ov116_02263E20_1)
QZ_TRAP(inline_ov116_02263E20_2)
QZ_TRAP(ov112_021F3664)
QZ_TRAP(ov112_021F366C)
QZ_TRAP(ov112_021F3678)
QZ_TRAP(ov112_021F3694)
QZ_TRAP(ov112_021F36A4)
QZ_TRAP(ov112_021F36B8)
QZ_TRAP(ov39_0222A110)
QZ_TRAP(ov39_0222A130)
QZ_TRAP(ov39_0222A13C)
QZ_TRAP(ov39_0222A158)
QZ_TRAP(ov39_0222A164)
QZ_TRAP(ov39_0222A1C0)
QZ_TRAP(ov39_0222A200)
QZ_TRAP(ov39_0222A268)
QZ_TRAP(ov39_0222A2A8)
QZ_TRAP(ov39_0222A2B4)
QZ_TRAP(ov39_0222A2C0)
QZ_TRAP(ov39_0222A2CC)
QZ_TRAP(ov39_0222A2EC)
QZ_TRAP(ov39_0222A33C)
QZ_TRAP(ov39_0222A394)
QZ_TRAP(ov39_0222A3DC)
QZ_TRAP(ov39_0222A434)
QZ_TRAP(ov39_0222A48C)
QZ_TRAP(ov39_0222A4C0)
QZ_TRAP(ov45_022310C0)
QZ_TRAP(ov45_02231490)
QZ_TRAP(ov45_02231514)
QZ_TRAP(ov45_02231C8C)
QZ_TRAP(ov45_02231EC0)
QZ_TRAP(ov45_022320C4)
QZ_TRAP(ov45_02232170)
QZ_TRAP(ov45_022321E0)
QZ_TRAP(ov45_022322A4)
QZ_TRAP(ov45_02232304)
QZ_TRAP(ov45_0223247C)
QZ_TRAP(ov45_02232500)
QZ_TRAP(ov45_02232580)
QZ_TRAP(ov45_022325B0)
QZ_TRAP(ov45_0223285C)
QZ_TRAP(ov45_02232BB0)
QZ_TRAP(ov45_02232CA4)
QZ_TRAP(ov45_02232E60)
QZ_TRAP(ov45_022331E8)
QZ_TRAP(ov45_02233204)
QZ_TRAP(ov45_02233220)
QZ_TRAP(ov75_022498E4)
QZ_TRAP(ov75_022498F4)
