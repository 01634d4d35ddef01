// The savings bank's commands: a deposit or withdrawal whose amount the
// player enters on the lower screen, the balance test and whether the bank
// or the wallet is full. The maximum offered keeps both under 999999, so
// no money is lost to a clamp.
#include "e/bottom_screen_manager.h"
#include "e/heap.h"
#include "e/player_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/system.h"
#include "e/voskgear_save.h"

namespace QZ_NS {

namespace {
constexpr u32 BANK_HEAP = 4, BANK_APP = 5, MONEY_MAX = 999999;
enum : u32 { BALANCE_READ = 0, BALANCE_ADD = 2, BALANCE_SUB = 3 };
enum : u16 { BANK_DEPOSIT = 0, BANK_WITHDRAW = 1 };
constexpr s32 STILL_ENTERING = -1;

// Shared with the entry screen: the wait reads chosen, which stays STILL_ENTERING until an amount
// is in.
struct BankAmount {
  s32 maximum;
  s32 chosen;
};
struct BankTransaction {
  BankAmount *amount;
  u16 kind;
};

PhoneCallPersistentState *Account(FieldSystem *fs) { return SaveData_GetPhoneCallPersistentState(fs->saveData); }
PlayerProfile *Wallet(FieldSystem *fs) { return Save_PlayerData_GetProfile(fs->saveData); }
u32 Balance(FieldSystem *fs) { return PhoneCallPersistentState_MomSavings_BalanceAction(Account(fs), BALANCE_READ, 0); }
u32 Smaller(u32 a, u32 b) { return a < b ? a : b; }
} // namespace

// The offer is the smaller of what the giving side holds and the room left on the receiving side:
// with 5000 in the wallet and 998000 saved, a deposit offers 1999.
u32 GetMaxBankTransactionAmount(FieldSystem *fs, u32 kind) {
  const u32 m = PlayerProfile_GetMoney(Wallet(fs)), b = Balance(fs);
  switch (kind) {
  // The inner Smaller caps the balance first, because the unsigned subtraction would wrap to a
  // huge room if it were above 999999.
  case BANK_DEPOSIT: return Smaller(m, MONEY_MAX - Smaller(b, MONEY_MAX));
  case BANK_WITHDRAW: return Smaller(b, MONEY_MAX - Smaller(m, MONEY_MAX));
  default: QJX_AssertFail(); return 0;
  }
}

// Runs repeatedly after ScrCmd_BankTransaction until it returns TRUE. The result is 0 when money
// moved and 1 when none did.
BOOL ScrNative_WaitBankTransaction(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  auto **slot = ScrAttr<BankTransaction *>(context, SCRIPTENV_WORK);
  BankTransaction *t = slot ? *slot : nullptr;
  u16 *result = GetVarPointer(fs, (u16)context->data[0]);
  if (!t) {
    ScrPut(result, 1);
    return TRUE;
  }
  s32 chosen = t->amount->chosen;
  if (chosen == STILL_ENTERING) return FALSE;
  // More than was offered would be lost to the clamps.
  if (chosen > t->amount->maximum) chosen = t->amount->maximum;
  // Catches 0, and also an unknown kind, whose maximum is 0 and so clamps whatever was entered.
  if (chosen <= 0) {
    ScrPut(result, 1);
  } else {
    switch (t->kind) {
    case BANK_DEPOSIT:
      PlayerProfile_SubMoney(Wallet(fs), (u32)chosen);
      PhoneCallPersistentState_MomSavings_BalanceAction(Account(fs), BALANCE_ADD, (u32)chosen);
      break;
    case BANK_WITHDRAW:
      PlayerProfile_AddMoney(Wallet(fs), (u32)chosen);
      PhoneCallPersistentState_MomSavings_BalanceAction(Account(fs), BALANCE_SUB, (u32)chosen);
      break;
    default: QJX_AssertFail(); break;
    }
    ScrPut(result, 0);
  }
  // The amount goes first, since its address is read from the transaction.
  Heap_Free(t->amount);
  Heap_Free(t);
  *slot = nullptr;
  return TRUE;
}

BOOL ScrCmd_BankTransaction(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 kind = ScriptReadHalfword(context), resultVar = ScriptReadHalfword(context);
  auto **slot = ScrAttr<BankTransaction *>(context, SCRIPTENV_WORK);
  // An occupied attribute means a transaction is still open; overwriting it would lose the pointer
  // to its records.
  if (!slot || *slot) {
    ScrRefused(context, 793, slot ? "starts a second transaction: the first runs on" : "has no script environment");
    return FALSE;
  }
  auto *amount = static_cast<BankAmount *>(Heap_Alloc(BANK_HEAP, sizeof(BankAmount)));
  auto *t = static_cast<BankTransaction *>(Heap_Alloc(BANK_HEAP, sizeof(BankTransaction)));
  // Either allocation may have failed alone, so whichever succeeded is given back.
  if (!amount || !t) {
    QJX_AssertFail();
    if (amount) Heap_Free(amount);
    if (t) Heap_Free(t);
    return FALSE;
  }
  amount->maximum = (s32)GetMaxBankTransactionAmount(fs, kind);
  // Has to be set before the screen opens: any other value would read as an answer at the first
  // check.
  amount->chosen = STILL_ENTERING;
  t->amount = amount, t->kind = kind;
  *slot = t;
  ov01_021F6A9C(fs, BANK_APP, amount);
  // Kept as a number, not a pointer; the wait looks the variable up again on each call.
  context->data[0] = resultVar;
  SetupNativeScript(context, ScrNative_WaitBankTransaction);
  return TRUE;
}

BOOL ScrCmd_CheckBankBalance(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const u32 amount = ScriptReadWord(context);
  ScrPut(result, Balance(context->fieldSystem) >= amount ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_BankOrWalletIsFull(ScriptContext *context) {
  const u16 which = ScriptReadHalfword(context);
  u16 *result = ScrResultOperand(context);
  // Only 0 means the bank; any other value tests the wallet.
  const u32 held = which == 0 ? Balance(context->fieldSystem) : PlayerProfile_GetMoney(Wallet(context->fieldSystem));
  ScrPut(result, held == MONEY_MAX ? 1 : 0);
  return TRUE;
}

} // namespace QZ_NS
