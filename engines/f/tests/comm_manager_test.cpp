// The comm manager: its neutral answers with none, the union room's
// handshake on both sides, the error escalation and the reset it leaves
// the link by, and its end.
#include "f/comm_manager.h"

#include <cstring>
#include <vector>

#include "base/qz_formats.h"
#include "f/comm_system.h"
#include "f/heap.h"
#include "f/rtc.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace f_comm_manager_test {

using Bytes = std::vector<u8>;

class CommManagerTest : public ftest::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    InitRTC();  // as the game's start does: the link's seed reads the clock
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    ASSERT_NE(save_, nullptr);
  }
  void TearDown() override {
    CommSys_Delete();
    if (CommManager_Get()) {
      CommManager_SetTask(CommTask_End, 0);
      CommManager_Update();
    }
    gFieldLeastClub = {};
    gFieldLeastNetId = 0;
    SaveTest::TearDown();
  }
  // A mode's start as far as this layer goes: the comm heap, the manager
  // of `type`, the transport as net id `netId` with `connected` linked.
  void Start(u32 type, int netId, u32 connected) {
    ASSERT_TRUE(Heap_CreateAtEnd(3, HEAP_COMM, 28800));
    ASSERT_TRUE(CommManager_Initialize(save_, type));
    gFieldLeastNetId = netId;
    gFieldLeastClub.connected = connected;
    ASSERT_TRUE(netId == 0 ? CommSys_InitServer(TRUE, TRUE, 512, TRUE) : CommSys_InitClient(TRUE, TRUE, 512));
  }
  static void Frame() {
    CommSys_Update();
    SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
  }
  SaveData *save_ = nullptr;
};

TEST_F(CommManagerTest, WithNoManagerEveryQueryIsNeutral) {
  EXPECT_FALSE(CommManager_IsInitialized());
  EXPECT_EQ(CommManager_GetCommType(), 1u);
  EXPECT_FALSE(CommManager_IsConnectedToWifi());
  EXPECT_FALSE(CommManager_CheckError());
  EXPECT_FALSE(CommManager_SetCommError(1));
  EXPECT_EQ(CommManager_GetResetType(), 0u);
  EXPECT_TRUE(CommManager_CheckResetFinished());
  EXPECT_TRUE(CommManager_ExitOrReset());
  EXPECT_EQ(CommManager_GetWifiWork(), nullptr);
  EXPECT_EQ(CommManager_ConfirmationMessage_sizeof(), 6);
}

// The server answers the identification word " GAME" addressed to its
// sender, anything else and any word while refusing " FULL"; a client
// ignores the word.
TEST_F(CommManagerTest, TheServerAnswersTheIdentificationWord) {
  Bytes word(QZ_F_LINK_HANDSHAKE, QZ_F_LINK_HANDSHAKE + 6);
  Bytes noZero = word;
  noZero[5] = 'X';
  const struct {
    const char *what;
    int netId;
    Bytes message;
    bool refusing;
    const char *answer;  // null: none
  } cases[] = {
      {"the word", 0, word, false, "GAME"},
      {"a sixth byte not zero", 0, noZero, false, "FULL"},
      {"the word while refusing", 0, word, true, "FULL"},
      {"on a client", 1, word, false, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start(COMM_TYPE_UNION, c.netId, 0x6));
    CommManager_Get()->refusing = c.refusing;
    Bytes m = c.message;
    CommManager_ValidateConfirmationMessage(2, 6, m.data(), nullptr);
    if (!c.answer) {
      EXPECT_TRUE(CommSys_IsServerQueueEmpty());
      EXPECT_TRUE(CommSys_IsSendQueueEmpty());
      continue;
    }
    ASSERT_TRUE(CommSys_IsCmdQueuedServer(7));
    Frame();
    const u8 *packet = CommSys_Get()->serverPacket[0];
    Bytes want = {7, 2};
    want.insert(want.end(), c.answer, c.answer + 4);
    want.push_back(0);
    EXPECT_EQ(Bytes(packet + 5, packet + 12), want);
  }
}

// A client takes only an answer addressed to it, of either form.
TEST_F(CommManagerTest, AClientTakesOnlyTheAnswerAddressedToIt) {
  const struct {
    const char *what;
    Bytes answer;
    u8 result;
  } cases[] = {
      {"accepted", {1, 'G', 'A', 'M', 'E', 0}, 1},
      {"refused", {1, 'F', 'U', 'L', 'L', 0}, 2},
      {"for net id 2", {2, 'G', 'A', 'M', 'E', 0}, 0},
      {"of another form", {1, 'G', 'A', 'M', 'E', '!'}, 0},
  };
  ASSERT_NO_FATAL_FAILURE(Start(COMM_TYPE_UNION, 1, 0));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    CommManager_Get()->confirmation = 0;
    Bytes m = c.answer;
    CommManager_ValidateConfirmationResponseMessage(0, 6, m.data(), nullptr);
    EXPECT_EQ(CommManager_Get()->confirmation, c.result);
  }
}

TEST_F(CommManagerTest, TheLastOnlineErrorKeepsItsCodeSignedAsShown) {
  ASSERT_NO_FATAL_FAILURE(Start(COMM_TYPE_UNION, 0, 0));
  const struct {
    s32 code, stored;
  } cases[] = {{-20110, 20110}, {19, 19}, {20, 20}, {31, -31}};
  for (const auto &c : cases) {
    CommManager_SetLastWifiError(c.code, 2, 1);
    const s32 *e = CommManager_GetLastWifiError();
    EXPECT_EQ(e[0], c.stored) << c.code;
    EXPECT_EQ(e[1], 2);
    EXPECT_EQ(e[2], 1);
  }
}

// A comm error is escalated once into the reset type of its mode; a later
// error changes nothing. Leaving for the reset in a local mode stops the
// wireless layer, and the reset may then go ahead.
TEST_F(CommManagerTest, AnErrorSetsTheResetTypeOnceAndTheResetLeavesTheLink) {
  const struct {
    const char *what;
    u32 type, code, reset;
  } cases[] = {
      {"the underground", COMM_TYPE_UNDERGROUND, 1, 1},
      {"mystery gift over local wireless", COMM_TYPE_MYSTERY_GIFT, 1, 2},
      {"Wi-Fi mail", COMM_TYPE_WIFI_MAIL, 4, 2},
      {"error code 3", COMM_TYPE_UNION, 3, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start(c.type, 0, 0x2));
    CommManager_DisplayError(0);
    EXPECT_EQ(CommManager_GetResetType(), 0u) << "no error yet";
    ASSERT_TRUE(CommManager_SetCommError(c.code));
    EXPECT_TRUE(CommSys_Get()->shutdown);
    EXPECT_TRUE(CommManager_CheckError());
    CommManager_DisplayError(0);
    EXPECT_EQ(CommManager_GetResetType(), c.reset);
    CommManager_Get()->commError = 3;
    CommManager_DisplayError(0);
    EXPECT_EQ(CommManager_GetResetType(), c.reset) << "once";
  }
  EXPECT_FALSE(CommManager_ExitOrReset()) << "a local mode waits for its task";
  EXPECT_FALSE(CommManager_CheckResetFinished());
  Frame();
  EXPECT_TRUE(CommManager_CheckResetFinished());
}

// A link error escalates only while error handling is on.
TEST_F(CommManagerTest, ALinkErrorEscalatesOnlyWithErrorHandlingOn) {
  ASSERT_NO_FATAL_FAILURE(Start(COMM_TYPE_UNION, 0, 0x2));
  CommSys_SetError();
  CommManager_DisplayError(0);
  EXPECT_EQ(CommManager_GetResetType(), 0u) << "handling off";
  CommManager_SetErrorHandling(TRUE, TRUE);
  EXPECT_EQ(CommManager_Get()->memberCountAtCheck, 2);
  CommManager_DisplayError(0);
  EXPECT_EQ(CommManager_GetResetType(), 1u);
}

// The online services that need no link stop the online wrapper and reset
// at once; the manager ends once the transport is gone, with its heap.
TEST_F(CommManagerTest, TheManagerEndsOnceTheTransportIsGone) {
  ASSERT_NO_FATAL_FAILURE(Start(COMM_TYPE_UNION, 0, 0));
  CommManager_SetTask(CommTask_End, 0);
  Frame();
  EXPECT_TRUE(CommManager_IsInitialized()) << "the transport still runs";
  CommSys_Delete();
  Frame();
  EXPECT_FALSE(CommManager_IsInitialized());
  EXPECT_TRUE(Heap_CreateAtEnd(3, HEAP_COMM, 28800)) << "the comm heap was destroyed";
  Heap_Destroy(HEAP_COMM);
}

}  // namespace f_comm_manager_test
