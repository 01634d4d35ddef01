// The savings bank's commands run as map A's script on the kit's continued
// game: the amount entered on the lower screen (written into the record
// while the script waits) moves money between wallet and account within
// the offered maximum; cancel changes nothing; the balance and full tests.
#include "e/heap.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/voskgear_save.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_bank_test {

constexpr u16 kA = 0x4080;

class ScriptBank : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
    account_ = SaveData_GetPhoneCallPersistentState(fs_->saveData);
    wallet_ = Save_PlayerData_GetProfile(fs_->saveData);
  }
  void Money(u32 wallet, u32 balance) {
    PlayerProfile_SetMoney(wallet_, wallet);
    PhoneCallPersistentState_MomSavings_BalanceAction(account_, 1, balance);
  }
  u32 Balance() { return PhoneCallPersistentState_MomSavings_BalanceAction(account_, 0, 0); }
  // A transaction of `kind`; the lower screen's answer is `chosen`; the
  // maximum it was offered.
  s32 Transact(u16 kind, s32 chosen) {
    const u32 free4 = HeapExp_FndGetTotalFreeSize(4);
    SetVar(kA, 9);
    Start(Script().Cmd("BankTransaction", {kind, kA}).Cmd("End"));
    for (u32 i = 0; i < 4; i++) MainLoopPass();
    void **slot = static_cast<void **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_WORK));
    EXPECT_TRUE(slot && *slot);
    if (!slot || !*slot) return -2;
    s32 *amount = *static_cast<s32 **>(*slot);
    const s32 maximum = amount[0];
    EXPECT_EQ(amount[1], -1) << "still entering";
    amount[1] = chosen;
    EXPECT_TRUE(UntilIdle(100));
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4);
    return maximum;
  }
  PhoneCallPersistentState *account_ = nullptr;
  PlayerProfile *wallet_ = nullptr;
};

// 1000 into an account of 999500 is offered only 499; a full account
// offers 0 to deposit, a full wallet 0 to withdraw; a cancelled entry
// answers 1 and moves nothing.
TEST_F(ScriptBank, TransactionsStayInsideBothLimits) {
  Money(1000, 999500);
  EXPECT_EQ(Transact(0, 499), 499);
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(PlayerProfile_GetMoney(wallet_), 501u);
  EXPECT_EQ(Balance(), 999999u);
  EXPECT_EQ(Transact(0, 0), 0) << "a full account";
  EXPECT_EQ(Var(kA), 1);
  Money(999999, 5000);
  EXPECT_EQ(Transact(1, 0), 0) << "a full wallet";
  Money(300, 5000);
  EXPECT_EQ(Transact(1, 1200), 5000);
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(PlayerProfile_GetMoney(wallet_), 1500u);
  EXPECT_EQ(Balance(), 3800u);
  EXPECT_EQ(Transact(1, 9000), 5000 - 1200) << "more than offered is held to the offer";
  EXPECT_EQ(PlayerProfile_GetMoney(wallet_), 1500u + 3800u);
  EXPECT_EQ(Balance(), 0u);
}

TEST_F(ScriptBank, TheBalanceAndFullTests) {
  Money(999998, 4000);
  const auto ask = [&](const Script &s) {
    SetVar(kA, 9);
    Run(Script(s).Cmd("End"));
    return Var(kA);
  };
  EXPECT_EQ(ask(Script().Cmd("CheckBankBalance", {kA, 4000})), 1);
  EXPECT_EQ(ask(Script().Cmd("CheckBankBalance", {kA, 4001})), 0);
  EXPECT_EQ(ask(Script().Cmd("BankOrWalletIsFull", {1, kA})), 0);
  PlayerProfile_SetMoney(wallet_, 999999);
  EXPECT_EQ(ask(Script().Cmd("BankOrWalletIsFull", {1, kA})), 1);
  EXPECT_EQ(ask(Script().Cmd("BankOrWalletIsFull", {0, kA})), 0);
  PhoneCallPersistentState_MomSavings_BalanceAction(account_, 1, 999999);
  EXPECT_EQ(ask(Script().Cmd("BankOrWalletIsFull", {0, kA})), 1);
}

} // namespace e_script_bank_test
