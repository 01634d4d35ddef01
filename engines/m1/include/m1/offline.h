// Engine M1's own names for the offline connection library, the service
// substitutes and the SDK forwarders. They are engine symbols: each M1 copy
// has its own set in its namespace.
#pragma once
#include "base/qz_types.h"
#include "host/shim_neighbours.h"
#include "xnc/xnc_offline.h"

// Declares one full set of the engine's offline functions inside whichever namespace is passed as
// ns, so a single list serves each engine copy and the signatures cannot drift apart. The
// functions have C++ linkage, so the namespace and parameter types are part of the linked symbol:
// a definition with another namespace or parameter list is a different function and leaves callers
// unresolved. The body is one logical line joined by backslashes. A // comment placed inside it
// would swallow every declaration after it, and a line without its backslash would end the macro
// early.
#define QZ_M1_OFFLINE_DECLS(ns) \
  namespace ns { \
  typedef void *(*VChatEndFunc)(void);                                                       \
  s32 func_02059f6c(const void *config, u32 gameCode, XNCAllocFunc alloc, XNCFreeFunc free); \
  void func_020596fc(void *data);                                                            \
  s32 func_0205984c(const void *data);                                                       \
  void func_02059870(void *data);                                                            \
  u64 func_0205994c(const void *data);                                                       \
  s32 func_02059354(const void *data, u64 key);                                              \
  s32 func_020596d8(const void *friendData);                                                 \
  s32 func_0205912c(const void *friendData);                                                 \
  s32 func_020598ec(const void *data, const void *friendData);                               \
  void func_0205c6ac(void *record, s32 value);                                               \
  void func_0205c758(void);                                                                  \
  s32 func_0205c88c(void);                                                                   \
  void func_0205c8e0(void);                                                                  \
  s32 func_0205ca20(void);                                                                   \
  void func_0205cc20(void);                                                                  \
  s32 func_0205ccd8(void);                                                                   \
  s32 func_0205d074(void);                                                                   \
  s32 func_0205d010(void);                                                                   \
  s32 func_0205d01c(const void *, void *);                                                   \
  s32 func_0205faa8(void *buffer);                                                           \
  s32 func_ov009_02168124(void);                                                             \
  s32 func_ov009_0217bc44(const void *, s32, const void *, s32, void *, s32 *result);        \
  s32 func_ov009_02177138(void *, void *);                                                   \
  s32 func_ov009_02177160(void *, void *);                                                   \
  s32 func_ov009_02177188(void *, void *);                                                   \
  u32 func_ov009_0215c910(const char *name);                                                 \
  void func_ov114_021c7ba0(void *, void *, void *);                                          \
  void func_ov114_021c7c1c(void);                                                            \
  void func_ov114_021c8658(void);                                                            \
  s32 func_ov114_021c866c(void);                                                             \
  s32 func_ov114_021c86a8(void);                                                             \
  void StubXvwTr_Fail(void);                                                                 \
  void func_ov114_021c86b8(void);                                                            \
  void func_ov114_021c8770(void);                                                            \
  void func_ov114_021c87fc(void);                                                            \
  void func_ov114_021c887c(void);                                                            \
  void func_ov114_021c88fc(void);                                                            \
  void func_ov114_021c8978(void);                                                            \
  void func_ov114_021c8b18(void);                                                            \
  void func_ov114_021c8bc4(void);                                                            \
  void func_ov114_021c8c68(void);                                                            \
  void func_ov114_021c8d14(void);                                                            \
  void func_ov114_021c8da0(void);                                                            \
  void func_ov114_021c8e18(void);                                                            \
  void func_ov114_021c89f0(void);                                                            \
  void func_ov114_021c8f2c(void);                                                            \
  void func_ov114_021c8fa8(void);                                                            \
  void func_ov114_021c93bc(void);                                                            \
  s32 func_ov114_021c93d0(void);                                                             \
  s32 func_ov114_021c940c(void);                                                             \
  void StubXvwBt_Fail(void);                                                                 \
  void func_ov114_021c941c(void);                                                            \
  void func_ov114_021c94a0(void);                                                            \
  void func_ov114_021c9530(void);                                                            \
  void func_ov114_021c96cc(void);                                                            \
  void func_ov114_021c9744(void);                                                            \
  void func_ov114_021c9634(void);                                                            \
  s32 func_ov114_021c5928(void);                                                             \
  void func_ov114_021c5ab8(void);                                                            \
  s32 func_ov114_021c5b80(void);                                                             \
  s32 func_ov114_021c5c04(void);                                                             \
  s32 func_ov114_021c5c38(void);                                                             \
  s32 func_ov114_021c5cfc(void);                                                             \
  s32 func_ov114_021c5db4(void);                                                             \
  s32 func_ov114_021c5e14(u32 *received, u32 *total);                                        \
  s32 NdRap_InitAsync(void *, const char *, const char *);                                   \
  void NdRap_Process(void);                                                                  \
  s32 NdRap_CleanupAsync(void);                                                              \
  s32 NdRap_SetAttr(const char *, const char *);                                             \
  s32 NdRap_GetFileListAsync(void *, s32, s32);                                              \
  s32 NdRap_GetFileAsync(void *, void *, u32);                                               \
  s32 NdRap_CancelAsync(void);                                                               \
  s32 NdRap_GetProgress(u32 *received, u32 *total);                                          \
  s32 func_ov114_021be648(void *, void *);                                                   \
  void func_ov114_021be698(void);                                                            \
  s32 func_ov114_021be6ac(void);                                                             \
  s32 func_ov114_021be6bc(void);                                                             \
  s32 func_ov114_021be79c(void);                                                             \
  s32 func_ov114_021be880(void);                                                             \
  s32 func_ov114_021be8e8(void);                                                             \
  s32 func_ov114_021be9c8(void);                                                             \
  s32 func_ov114_021bf184(void);                                                             \
  s32 func_ov114_021bf308(void);                                                             \
  s32 func_ov114_021bf488(void);                                                             \
  s32 func_ov114_021be838(void *, u64 *value);                                               \
  s32 func_ov114_021bf4b0(void *, u32 *received, u32 *total);                                \
  s32 func_ov114_021bf04c(void);                                                             \
  void func_ov114_021cab1c(void *, void *);                                                  \
  s32 func_ov114_021caa70(const void *, u32, const void *, const void *);                    \
  s32 func_ov175_021dee3c(void);                                                             \
  s32 func_ov175_021e10cc(void);                                                             \
  s32 func_ov175_021defdc(void);                                                             \
  s32 func_ov175_021df018(void);                                                             \
  s32 func_ov175_021df09c(void);                                                             \
  s32 func_ov175_021df130(void);                                                             \
  s32 func_ov175_021df1c8(void);                                                             \
  s32 func_ov175_021df298(void);                                                             \
  s32 func_ov175_021df2c8(void);                                                             \
  s32 func_ov175_021df2f8(void);                                                             \
  s32 func_ov175_021df328(void);                                                             \
  s32 func_ov175_021df358(void);                                                             \
  s32 func_ov175_021df3b0(void);                                                             \
  s32 func_ov175_021df3e8(void);                                                             \
  s32 func_ov175_021df420(void);                                                             \
  s32 func_ov175_021e1464(void);                                                             \
  s32 func_ov175_021e1540(void);                                                             \
  s32 func_ov175_021e1618(void);                                                             \
  s32 func_ov175_021e16f0(void);                                                             \
  s32 func_ov175_021df23c(void *, void **result);                                            \
  s32 func_ov175_021df490(void *record);                                                     \
  void *func_ov175_021df20c(void);                                                           \
  void *func_ov175_021df224(void);                                                           \
  s32 func_ov175_021def58(void);                                                             \
  s32 func_ov175_021df458(void);                                                             \
  s32 func_ov175_021e1454(void);                                                             \
  s32 func_ov175_021e11f0(void);                                                             \
  s32 func_ov175_021e1434(void);                                                             \
  void *func_ov175_021e1340(void);                                                           \
  void func_ov175_021e1414(void);                                                            \
  s32 func_ov009_0215f428(void);                                                             \
  s32 func_ov009_0215f480(void);                                                             \
  s32 func_ov009_0215f4dc(void);                                                             \
  s32 func_ov009_0215f590(void);                                                             \
  s32 func_ov009_0215f638(void);                                                             \
  s32 func_ov009_0215f644(void);                                                             \
  s32 func_ov009_0215fc80(void);                                                             \
  void *func_ov009_0215f650(const char *);                                                   \
  const char *func_ov009_0215fa9c(u32);                                                      \
  void func_ov009_02162248(void);                                                            \
  void func_ov013_021af18c(VChatEndFunc fn);                                                 \
  void *func_ov013_021af13c(void);                                                           \
  void func_ov013_021af1a0(void);                                                            \
  s32 func_ov013_021aef44(void);                                                             \
  s32 func_ov013_021af210(void);                                                             \
  s32 func_ov013_021af238(void);                                                             \
  s32 func_ov013_021af2ac(void);                                                             \
  void func_ov013_021aef6c(void);                                                            \
  void func_ov013_021aee14(void);                                                            \
  void func_ov013_021af30c(void);                                                            \
  s32 func_ov013_021b0614(void);                                                             \
  s32 func_ov013_021b07f8(void);                                                             \
  s32 func_ov013_021b0c64(void);                                                             \
  s32 func_ov013_021b1f2c(void);                                                             \
  s32 func_ov013_021b1f54(void);                                                             \
  s32 func_ov013_021b370c(void);                                                             \
  s32 func_ov013_021b38b0(void);                                                             \
  s32 func_ov013_021b20b0(void);                                                             \
  s32 func_ov013_021b2180(void);                                                             \
  s32 func_ov013_021b21a4(void);                                                             \
  s32 func_ov013_021b2254(void);                                                             \
  s32 func_ov013_021b0b48(void *, void *, s32 *count);                                       \
  s32 *func_ov013_021b3064(s32 *count);                                                      \
  void *func_ov013_021b074c(void *p);                                                        \
  void func_ov013_021b0cd8(void);                                                            \
  void func_ov013_021b0d08(void);                                                            \
  void func_ov013_021b3844(void);                                                            \
  void func_ov013_021b386c(void);                                                            \
  void XNCRapVChat_Start(s32, s32, s32);                                                     \
  void XNCRapVChat_SetEndCallback(VChatEndFunc fn);                                          \
  void XNCRapVChat_RequestEnd(void);                                                         \
  void XNCRapVChat_End(void);                                                                \
  void XNCRapVChat_Update(s32);                                                              \
  s32 XNCRapVChat_AddHeard(u32, s32);                                                        \
  s32 XNCRapVChat_RemoveHeard(s32);                                                          \
  void XNCRapVChat_SetMuted(s32);                                                            \
  s32 XNCRapVChat_GetSpeaking(void);                                                         \
  s32 XNCRapVChat_ReceivePacket(s32, const void *, u32);                                     \
  BOOL UserInfoWarning_UseAltMessage(void);                                                  \
  void func_ov015_0217a60c(void);                                                            \
  void func_ov015_0217a648(void);                                                            \
  s32 func_ov015_0217a7ac(u8 *buffer);                                                       \
  void func_ov015_0217a8ec(const void *, u32);                                               \
  void IrcLinkHw_Init(void);                                                                 \
  void IrcLinkHw_Shutdown(void);                                                             \
  s32 IrcLinkHw_Receive(u8 *buffer);                                                         \
  void IrcLinkHw_Send(const void *bytes, u32 count);                                         \
  s32 func_0202eb0c(void);                                                                   \
  s32 canPlayerExchangePhotos(void);                                                         \
  s32 func_0202eb44(void);                                                                   \
  s32 hasLicenseBeenAccepted(void);                                                          \
  void getBirthdayMonthDay(u8 *month, u8 *day);                                              \
  void func_02704364(void);                                                                  \
  s32 func_027047c0(s32, s32);                                                               \
  s32 StubCommVrd_Done(void);                                                                \
  s32 OnlineConnection_Update(void);                                                         \
  void *WifiConfig_ClearOnline(void *online);                                                \
  void func_020911a0(void);                                                                  \
  void func_027314f0(void);                                                                  \
  void func_0273154c(PMExitCallbackInfo *info);                                              \
  void func_027315c0(BOOL on);                                                               \
  BOOL func_027315d0(void);                                                                  \
  void func_02065ce4(const void *cell);                                                      \
  void func_02065d4c(const void *animation);                                                 \
  void func_02066748(void *renderer, const void *image, const void *palette);                \
  }

#ifdef QZ_NS
// A build that defines QZ_NS gets a single set, in its own namespace. QZ_NS is itself expanded
// before it replaces ns, because the macro neither stringizes nor pastes its argument: with QZ_NS
// defined as kmv, this opens namespace kmv. Without QZ_NS both sets are declared, and code outside
// the two namespaces has to qualify a call, as in kmv::OnlineConnection_Update() or
// kiv::OnlineConnection_Update(). VChatEndFunc is likewise declared once per namespace, yet both
// names alias the same function pointer type, so a callback fits either set. A further engine copy
// needs its own line in the branch without QZ_NS.
QZ_M1_OFFLINE_DECLS(QZ_NS)
#else
QZ_M1_OFFLINE_DECLS(kmv)
QZ_M1_OFFLINE_DECLS(kiv)
#endif
