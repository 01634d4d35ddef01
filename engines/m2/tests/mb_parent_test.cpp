// Download play's parent side: the child's commands and blocks bounded and
// recorded, the multiboot control following a child through the library's
// states, and the key data transfer's distribution ending on a wireless
// failure with no soft-reset hook left behind.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "mb/mb_private.h"
#include "mb/tests/mb_fixture.h"
#include "wm_radio.h"
#include "m2/key.h"
#include "m2/bmpwin.h"
#include "m2/wipe.h"
#include "m2/proc.h"
#include "m2/cl_act.h"
#include "m2/bitmap.h"
#include "m2/mb_parent.h"
#include "m2/ovl.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

constexpr HeapID kHeap = 1;

// Calls the receive functions directly in the role of child 1, with no link running, so each case
// controls the exact size and bytes that arrive.
class MbCommTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    comm_ = MBComm_Create(kHeap);
  }
  void TearDown() override {
    MBComm_Delete(comm_);
    M2Test::TearDown();
  }
  // A command record is two words with the value first and the code second. The size is a
  // parameter so that a case can announce a wrong one.
  void Packet(u32 code, u32 value, s32 size = 8) {
    const u32 p[2] = {value, code};
    MBComm_RecvPacket(1, size, p, comm_, nullptr);
  }
  MBComm *comm_ = nullptr;
};

TEST_F(MbCommTest, NumberedCommandsSetTheirFlagsAndValues) {
  // Each row gives the bits expected from one command alone. The value matters for some: command
  // 16 sets 0x04 and adds 0x08 when the value is odd, so 3 gives 0x0C and 2 gives 0x04. Command 21
  // gives 0x01 for 0 and 0x03 for 1.
  struct Case {
    u32 code, value;
    u16 word;
    u8 byte;
  } cases[] = {
      {0, 0, 1u << 2, 0},    {1, 15, 1u << 7, 0},  {4, 0, 1u << 10, 0},  {11, 0, 1u << 3, 0},
      {12, 0, 1u << 4, 0},   {13, 0, 1u << 5, 0},  {14, 0, 1u << 6, 0},  {20, 0, 1u << 15, 0},
      {16, 3, 0, 0x0C},      {16, 2, 0, 0x04},     {17, 0, 0, 0x10},     {18, 0, 0, 0x20},
      {21, 1, 0, 0x03},      {21, 0, 0, 0x01},     {22, 0, 0, 0x80},     {7, 9, 0, 0},
      {0x1FF, 0, 0, 0},  // code 255 in the low byte: past the table
      {0x100, 0, 1u << 2, 0},  // the receiver reads the low byte only
  };
  for (const Case &c : cases) {
    // Both fields are cleared before each packet, so the bits read afterwards come from this row's
    // command and not from an earlier one.
    comm_->flags = 0;
    comm_->flagByte = 0;
    Packet(c.code, c.value);
    EXPECT_EQ(comm_->flags, c.word) << "code " << c.code << " value " << c.value;
    EXPECT_EQ(comm_->flagByte, c.byte) << "code " << c.code << " value " << c.value;
  }
  // Commands 5, 15 and 10 store their value in a field of the record.
  Packet(5, 17);
  EXPECT_EQ(comm_->emptySlots, 17);
  Packet(15, 2);
  EXPECT_EQ(comm_->choice, 2);
  Packet(10, 6);
  EXPECT_EQ(MBComm_GetState(comm_), 6u);
  // One word carries four answers: the low half is the count 5, the bits from 16 up hold the
  // further count 3, and the top two bits are the two flags.
  Packet(19, 0xC0030005u);
  EXPECT_TRUE(MBComm_HasResult(comm_));
  EXPECT_EQ(MBComm_GetResultCount(comm_) & 0xFFFF, 5u);
  EXPECT_EQ(MBComm_GetResultMoreCount(comm_), 3u);
  EXPECT_TRUE(MBComm_GetResultFlag1(comm_));
  EXPECT_TRUE(MBComm_GetResultFlag2(comm_));
  // Bit 4, which command 12 sets, answers both questions alike.
  comm_->flags = 1u << 4;
  EXPECT_EQ(MBComm_IsSaveStarted(comm_), MBComm_IsSaveMidReached(comm_));
  EXPECT_TRUE(MBComm_IsSaveMidReached(comm_));
}

TEST_F(MbCommTest, RecordsOfTheWrongSizeAreDropped) {
  comm_->flags = 0;
  // A record of 4 or 12 bytes is dropped whole, and so is one of the right size that comes without
  // data.
  Packet(10, 9, 4);
  Packet(0, 0, 12);
  MBComm_RecvPacket(1, 8, nullptr, comm_, nullptr);
  EXPECT_EQ(comm_->flags, 0);
  EXPECT_EQ(MBComm_GetState(comm_), 0u);

  // Parent info has a fixed size of 8 bytes: one byte less or more gets no buffer at all.
  EXPECT_EQ(MBComm_GetParentInfoBuffer(1, comm_, 7), nullptr);
  EXPECT_EQ(MBComm_GetParentInfoBuffer(1, comm_, 9), nullptr);
  void *info = MBComm_GetParentInfoBuffer(1, comm_, 8);
  ASSERT_NE(info, nullptr);
  // The size is checked again on arrival, so a valid buffer with a length of 7 still leaves bit 0
  // unset.
  MBComm_RecvParentInfo(1, 7, info, comm_, nullptr);
  EXPECT_EQ(comm_->flags & 1u, 0u);
  MBComm_RecvParentInfo(1, 8, info, comm_, nullptr);
  EXPECT_EQ(comm_->flags & 1u, 1u);

  // A batch or a data block larger than its buffer has no place to land.
  EXPECT_EQ(MBComm_GetVoskelBuffer(1, comm_, MBCOMM_VOSKEL_SIZE + 1), nullptr);
  EXPECT_EQ(MBComm_GetDataBuffer(1, comm_, MBCOMM_DATA_SIZE + 1), nullptr);
  // The refused request above allocated nothing.
  EXPECT_EQ(MBComm_GetData(comm_), nullptr);
  MBComm_RecvData(1, MBCOMM_DATA_SIZE + 1, nullptr, comm_, nullptr);
  EXPECT_FALSE(MBComm_IsDataReceived(comm_));
}

TEST_F(MbCommTest, DataBeforeAnyOtherCommandGetsOneBufferKeptUntilDelete) {
  // No command has come before this, so the request itself must create the buffer, and it comes
  // zeroed.
  u8 *a = (u8 *)MBComm_GetDataBuffer(1, comm_, MBCOMM_DATA_SIZE);
  ASSERT_NE(a, nullptr);
  for (u32 i = 0; i < MBCOMM_DATA_SIZE; i++) EXPECT_EQ(a[i], 0) << i;
  // The pattern shows at the end that the reset left the contents alone.
  std::memset(a, 0x5A, MBCOMM_DATA_SIZE);
  MBComm_RecvData(1, MBCOMM_DATA_SIZE, a, comm_, nullptr);
  EXPECT_TRUE(MBComm_IsDataReceived(comm_));
  // A smaller request gets the same memory back, not a second buffer.
  EXPECT_EQ(MBComm_GetDataBuffer(1, comm_, 100), a);
  // Resetting drops the received mark but keeps the buffer, so a pointer taken earlier stays good
  // until the record is deleted.
  MBComm_ResetCommands(comm_);
  EXPECT_FALSE(MBComm_IsDataReceived(comm_));
  EXPECT_EQ(MBComm_GetData(comm_), a);
  EXPECT_EQ(a[MBCOMM_DATA_SIZE - 1], 0x5A);
}

TEST_F(MbCommTest, TheBatchIsClearedToEmptyRecordsAndReadInPlace) {
  u8 *b = (u8 *)MBComm_GetVoskelBuffer(1, comm_, MBCOMM_VOSKEL_SIZE);
  ASSERT_NE(b, nullptr);
  // Byte 0 is the count, bytes 2 and 3 the score with the low byte first (0x34, 0x12 reads
  // 0x1234), and the records start at byte 4.
  b[0] = 3;
  b[2] = 0x34;
  b[3] = 0x12;
  std::memset(b + 4, 0xEE, MBCOMM_VSK_SIZE);
  MBComm_RecvVoskel(1, MBCOMM_VOSKEL_SIZE, b, comm_, nullptr);
  EXPECT_TRUE(MBComm_IsVoskelReceived(comm_));
  EXPECT_EQ(MBComm_GetVoskelCount(comm_), 3u);
  EXPECT_EQ(MBComm_GetScore(comm_), 0x1234);
  // The record is handed out inside the receive buffer and not as a copy, so clearing the batch
  // changes what the pointer shows. Slots run from 0 to 5; 6 answers null.
  EXPECT_EQ(MBComm_GetVoskel(comm_, 0), b + 4);
  EXPECT_EQ(MBComm_GetVoskel(comm_, 6), nullptr);
  // Command 0 sets the acknowledged bit, so that the clear below has one to remove along with the
  // batch.
  Packet(0, 0);
  MBComm_ClearVoskel(comm_);
  EXPECT_FALSE(MBComm_IsVoskelReceived(comm_));
  EXPECT_FALSE(MBComm_IsAcked(comm_));
  EXPECT_EQ(MBComm_GetVoskelCount(comm_), 0u);
  // A cleared slot must match an initialised record byte for byte; the 0xEE written above would
  // show if the slot were merely marked unused.
  BoxVsk empty;
  QVL_VskInit(&empty);
  EXPECT_EQ(std::memcmp(MBComm_GetVoskel(comm_, 0), &empty, sizeof empty), 0);
}

// ---------------------------------------------------------------- multiboot control

class MbpTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    net_wireless_test::gRadio = {};
    entry_ = {};
    entry_.programPath = "dl/mbchild.bin";
    UseKitArchive("dl/mbchild.bin");
    MbFillRomTables();
    MBP_Init(kHeap, MBP_GGID, MB_TGID_AUTO);
    MBP_Start(&entry_, 1);
    // A fatal failure in SetUp keeps the case's body from running, so the cases below can rely on
    // the entry state.
    ASSERT_EQ(MBP_GetState(), MBP_STATE_ENTRY);
  }
  void TearDown() override {
    // The library may still be running when a case ends, so it is ended before the buffers are
    // freed.
    MbEndLeftOver();
    MBP_FreeBuffers();
    M2Test::TearDown();
  }
  // The library's own view of child 1, which its answers check.
  static void Library(u32 state) { mbc->childState[0] = state; }
  // Calls the control's callback as the library does. Where the control answers an event by
  // calling the library, the case sets Library() first, or the answer is refused.
  static void Event(u16 aid, u32 event, void *arg = nullptr) { MBP_ParentStateCallback(aid, event, arg); }
  // The address sits at byte 10 of the record and depends on the child: child 1 gets A1 to A6,
  // which the first case looks for.
  void Connect(u16 aid) {
    u8 rec[32] = {};
    for (u32 i = 0; i < 6; i++) rec[10 + i] = (u8)(0xA0 + aid + i);
    Event(aid, MB_PST_CONNECTED, rec);
  }
  // Child 1 through the entry, the download and the program received.
  void ToBootable() {
    // The child's state goes from 1 on connecting to 2, 4 and 5. An ASSERT here leaves only this
    // helper, so a caller goes on after a failure.
    Connect(1);
    Library(MB_PST_REQUESTED);
    Event(1, MB_PST_REQUESTED);
    ASSERT_EQ(MBP_GetChildState(1), 2u);
    Library(MB_PST_WAIT_TO_SEND);
    Event(1, MB_PST_WAIT_TO_SEND);
    ASSERT_EQ(MBP_GetChildState(1), 4u);
    Event(1, MB_PST_SEND_COMPLETE);
    ASSERT_EQ(MBP_GetChildState(1), 5u);
  }
  MBProgramEntry entry_{};
};

TEST_F(MbpTest, AChildGoesFromEntryToBootAndARebootingOneKeepsItsBits) {
  EXPECT_FALSE(MBP_IsBootableAll()) << "no child is no set of bootable children";
  ToBootable();
  EXPECT_EQ(std::memcmp(MBP_GetChildInfo()->mac, "\xA1\xA2\xA3\xA4\xA5\xA6", 6), 0);
  EXPECT_EQ(MBP_GetChildInfo()->id, 1);
  // The last event left the library's view at waiting to send; it has to agree that the child is
  // complete before the boot order.
  Library(MB_PST_SEND_COMPLETE);
  EXPECT_TRUE(MBP_IsBootableAll());
  MBP_StartRebootAll();
  EXPECT_EQ(MBP_GetState(), MBP_STATE_REBOOTING);
  Event(1, MB_PST_BOOT_STARTED);
  EXPECT_EQ(MBP_GetChildState(1), 6u);
  // The reboot's end closed the library; a disconnect of the rebooting child
  // changes nothing, and the end event gives state 5.
  EXPECT_EQ(MBP_IsStarted(), 0u);
  Event(1, MB_PST_DISCONNECTED);
  EXPECT_EQ(MBP_GetChildState(1), 6u);
  Event(1, MB_PST_END);
  EXPECT_EQ(MBP_GetState(), MBP_STATE_REBOOTED);
}

TEST_F(MbpTest, EntriesOutsideTheEntryStateAreKickedAndOtherIdsNeverWritten) {
  // Child 2 gets a state of its own, but there is information for a single child only, so its
  // address must not be written there.
  Connect(2);
  EXPECT_EQ(MBP_GetChildState(2), 1u);
  EXPECT_EQ(MBP_GetChildInfo()->id, 0) << "the one entry is child 1's";
  for (u8 b : MBP_GetChildInfo()->mac) EXPECT_EQ(b, 0);
  ToBootable();
  Library(MB_PST_SEND_COMPLETE);
  // Child 2 is still only connected, in state 1, and does not hold up the boot of child 1.
  MBP_StartRebootAll();
  ASSERT_EQ(MBP_GetState(), MBP_STATE_REBOOTING);
  // A new request while rebooting: kicked, its bits cleared.
  mbc->childState[2] = MB_PST_REQUESTED;
  // The slot set above is child 3's, as the library's array starts at child 1.
  Connect(3);
  EXPECT_EQ(MBP_GetChildState(3), 0u) << "connections count only while taking entries";
  Event(3, MB_PST_REQUESTED);
  EXPECT_EQ(MBP_GetChildState(3), 0u);
}

TEST_F(MbpTest, OnlyErrorsOneTwoAndNineStopTheControl) {
  // The error code is passed by pointer, and the control stays in the entry state for these three.
  for (u16 code : {8, 3, 0}) {
    Event(1, MB_PST_ERROR, &code);
    EXPECT_EQ(MBP_GetState(), MBP_STATE_ENTRY) << code;
  }
  Event(1, 0);
  Event(1, 15);
  EXPECT_EQ(MBP_GetState(), MBP_STATE_ENTRY) << "events past the table are ignored";
  u16 fatal = 9;
  Event(1, MB_PST_ERROR, &fatal);
  EXPECT_EQ(MBP_GetState(), MBP_STATE_ERROR);
  MBP_Cancel();
  EXPECT_EQ(MBP_GetState(), MBP_STATE_CANCEL);
  EXPECT_EQ(MBP_IsStarted(), 0u);
  // What the end event means depends on the state: after a cancel it gives none, while after a
  // boot it gives rebooted.
  Event(1, MB_PST_END);
  EXPECT_EQ(MBP_GetState(), MBP_STATE_NONE);
}

TEST_F(MbpTest, AChildWhoseAnswerFailsIsDisconnected) {
  Connect(1);
  Library(MB_PST_NONE);  // the library refuses the accept
  // With the accept refused, the child falls back to 0, but the control itself goes on taking
  // entries.
  Event(1, MB_PST_REQUESTED);
  EXPECT_EQ(MBP_GetChildState(1), 0u);
  EXPECT_EQ(MBP_GetState(), MBP_STATE_ENTRY);
  // No bootable child: no boot sent, an error.
  MBP_StartRebootAll();
  EXPECT_EQ(MBP_GetState(), MBP_STATE_ERROR);
}

// ---------------------------------------------------------------- key data distribution

class MbDataConvTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    // Clears the answers scripted by an earlier case, such as a failing initialisation.
    net_wireless_test::gRadio = {};
    conv_ = MBDataConv_Create(kHeap);
    // Full-width letters lie 0xFEE0 above their ASCII ones: 0xFF29 becomes 73, 'I', and 0xFF11
    // becomes '1'. Plain 'x' stays as it is, and 0xFFFE turns into a line feed, 10.
    const u16 title[] = {0xFF29, 0xFF24, 0xFF11, 'x', 0};
    const u16 text[] = {'a', 0xFFFE, 0xFF19, 0};
    MBDataConv_SetGameInfo(conv_, title, text);
  }
  void TearDown() override {
    if (conv_) MBDataConv_Delete(conv_);
    MbEndLeftOver();
    MBP_FreeBuffers();
    M2Test::TearDown();
  }
  // The radio runs after the update, so its answer to a request is seen in the next frame. Idle
  // ends the loop early; n is only the upper limit.
  void Frames(u32 n) {
    for (u32 i = 0; i < n && !MBDataConv_IsIdle(conv_); i++) {
      MBDataConv_Update(conv_);
      net_wireless_test::RunRadio();
    }
  }
  MBDataConv *conv_ = nullptr;
};

TEST_F(MbDataConvTest, TheProgramEntryCarriesTheConvertedTexts) {
  // Setting the texts in SetUp is enough to fill the entry; no distribution has been requested.
  const MBProgramEntry *e = conv_->entry;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->gameName[0], 73);
  EXPECT_EQ(e->gameName[1], 68);
  EXPECT_EQ(e->gameName[2], '1');
  EXPECT_EQ(e->gameName[3], 'x');
  EXPECT_EQ(e->introduction[1], 10);
  EXPECT_EQ(e->introduction[2], '9');
  EXPECT_EQ(e->ggid, 0x1380u);
  EXPECT_EQ(e->playerLimit, 2);
  EXPECT_STREQ(e->programPath, "dl/mbchild.bin");
}

TEST_F(MbDataConvTest, RequestsOneAndTwoActOnlyWhileDistributing) {
  // TRUE does not mean that the request took effect: both fields stay 0 while nothing is being
  // distributed.
  EXPECT_TRUE(MBDataConv_Request(conv_, MBDATACONV_REQ_HOLD));
  EXPECT_TRUE(MBDataConv_Request(conv_, MBDATACONV_REQ_CANCEL));
  EXPECT_EQ(conv_->hold, 0u);
  EXPECT_EQ(conv_->cancel, 0u);
  // A connect request does not count as distributing either, so the cancel after it is ignored
  // too.
  MBDataConv_Request(conv_, MBDATACONV_REQ_CONNECT);
  MBDataConv_Request(conv_, MBDATACONV_REQ_CANCEL);
  EXPECT_EQ(conv_->cancel, 0u);
}

TEST_F(MbDataConvTest, AWirelessFailureEndsTheDistributionAndNoHookOutlivesTheRecord) {
  // Makes the radio's first step fail, so the distribution has to end by its error path.
  net_wireless_test::gRadio.answer[WM_APIID_INITIALIZE] = {WM_ERRCODE_FAILED, -1};
  MBDataConv_Request(conv_, MBDATACONV_REQ_DISTRIBUTE);
  MBDataConv_Update(conv_);
  // The hook is in place after the first update, before the radio has answered, which gives the
  // failure path something to remove.
  EXPECT_EQ(GCTX_HIDGetInstance()->softReset, &MBDataConv_SoftResetCallback);
  Frames(30);
  ASSERT_TRUE(MBDataConv_IsIdle(conv_));
  EXPECT_EQ(conv_->distributed, 0u);
  EXPECT_EQ(conv_->wirelessUp, 0u);
  EXPECT_EQ(GCTX_HIDGetInstance()->softReset, nullptr);
  MBDataConv_Delete(conv_);
  // TearDown deletes what conv_ points at, so it is nulled to avoid a second delete.
  conv_ = nullptr;
  // A soft reset now finds no hook that would read the freed record.
  EXPECT_EQ(GCTX_HIDGetInstance()->softReset, nullptr);
  // The sleep block taken for the wireless must be gone as well.
  EXPECT_FALSE(GCTX_HIDIsSleepBlocked(16));
}

} // namespace

// ---------------------------------------------------------------- batches and outcomes

#include "m2/box_save.h"
#include "m2/game_data.h"
#include "m2/save_control.h"
#include "m2/trainer_card.h"

namespace {

// Fills in a parent's work by hand, with no process running, so that the functions that store
// batches and outcomes can be called alone. The outcome record is the fixture's own and not the
// one in the save.
class MbBatchTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    gd_ = GameData_Create(0);
    info_ = {};
    work_.heapId = kHeap;
    work_.gameData = gd_;
    work_.gameInfo = &info_;
    work_.comm = MBComm_Create(kHeap);
  }
  void TearDown() override {
    MBComm_Delete(work_.comm);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // A batch of `count` empty records with `score`, as it lands.
  void Batch(u8 count, u16 score) {
    u8 *b = (u8 *)MBComm_GetVoskelBuffer(1, work_.comm, MBCOMM_VOSKEL_SIZE);
    // Clearing resets the count and the slots, so the records and the header are written after it.
    MBComm_ClearVoskel(work_.comm);
    for (u32 i = 0; i < count && i < MBCOMM_VOSKEL_MAX; i++)
      QVL_CreateVsk((BoxVsk *)MBComm_GetVoskel(work_.comm, i), 1, 5, 1, 0, 0x100);
    // The header keeps the full count even when the loop stopped at the buffer's limit: Batch(7,
    // 0) announces seven records but fills six.
    b[0] = count;
    b[2] = (u8)score;
    b[3] = (u8)(score >> 8);
    // Marks the batch as received, as its arrival over the link does.
    MBComm_RecvVoskel(1, MBCOMM_VOSKEL_SIZE, b, work_.comm, nullptr);
  }
  u32 Room() { return BoxSaveAccessor_CountEmptySlots(GameData_GetBoxSaveAccessor(gd_)); }
  GameData *gd_ = nullptr;
  SaveControl *save_ = nullptr;
  TrainerGameInfo info_{};
  MBParentWork work_{};
};

TEST_F(MbBatchTest, AnOfferedOutcomeReplacesTheStoredOneByTheRule) {
  // {stored, offered, creatures received so far, kept}
  struct Case {
    u32 stored, offered, received, kept;
  } cases[] = {
      {4, 0, 0, 0}, {1, 0, 0, 1}, {1, 2, 0, 1}, {1, 3, 0, 3}, {1, 3, 2, 5}, {0, 2, 0, 0}, {2, 0, 0, 0},
      {5, 1, 0, 5}, {3, 1, 0, 3}, {0, 4, 0, 0}, {2, 4, 0, 2}, {4, 4, 0, 4}, {2, 9, 0, 2}, {0, 1, 0, 1},
  };
  for (const Case &c : cases) {
    TrainerGameInfo_SetVidArozResult(&info_, c.stored);
    work_.received = (u16)c.received;
    MBParent_SetVidArozResult(&work_, c.offered);
    EXPECT_EQ(TrainerGameInfo_GetVidArozResult(&info_), c.kept)
        << "stored " << c.stored << " offered " << c.offered << " received " << c.received;
  }
  work_.mode = 1;
  TrainerGameInfo_SetVidArozResult(&info_, 4);
  MBParent_SetVidArozResult(&work_, 3);
  EXPECT_EQ(TrainerGameInfo_GetVidArozResult(&info_), 4u) << "the start-menu mode records nothing";
}

TEST_F(MbBatchTest, ABatchIsStoredAndScoredAndAnEmptyOneOffersTwo) {
  // A stored 4 gives way to the first outcome offered, so the result after each batch shows what
  // that batch offered.
  TrainerGameInfo_SetVidArozResult(&info_, 4);
  TrainerGameInfo_SetVidArozHighScore(&info_, 100);
  const u32 room = Room();
  Batch(3, 100);  // equal to the high score: no new high score
  MBParent_ReceiveVoskel(&work_);
  EXPECT_EQ(Room(), room - 3);
  EXPECT_EQ(work_.received, 3);
  EXPECT_EQ(TrainerGameInfo_GetVidArozResult(&info_), 0u);
  EXPECT_EQ(TrainerGameInfo_GetVidArozHighScore(&info_), 100u);
  // A score of 250 beats the stored 100, which raises the high score and lifts the outcome from 0
  // to 1.
  Batch(2, 250);
  MBParent_ReceiveVoskel(&work_);
  EXPECT_EQ(TrainerGameInfo_GetVidArozResult(&info_), 1u);
  EXPECT_EQ(TrainerGameInfo_GetVidArozHighScore(&info_), 250u);
  EXPECT_EQ(work_.bestScore, 250);
  Batch(0, 300);
  MBParent_ReceiveVoskel(&work_);
  EXPECT_EQ(TrainerGameInfo_GetVidArozResult(&info_), 1u) << "a new high score is kept over 2";
  // The count adds up over the batches: 3 + 2 + 0.
  EXPECT_EQ(work_.received, 5);
}

TEST_F(MbBatchTest, ABatchLargerThanItsBufferOrTheRoomIsRefusedWhole) {
  const u32 room = Room();
  // Seven records exceed the six that the buffer holds; the count in the header alone is enough to
  // refuse them.
  Batch(7, 0);
  EXPECT_EQ(MBParent_StoreVoskel(&work_), 0u);
  EXPECT_EQ(Room(), room);
  // Boxes with two places, a batch of three.
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(gd_);
  // Fills the boxes down to two places, so that the batch of three is refused for lack of room and
  // not for its own size.
  BoxVsk filler;
  QVL_CreateVsk(&filler, 1, 5, 1, 0, 0x100);
  while (Room() > 2) ASSERT_TRUE(BoxSaveAccessor_InsertVsk(boxes, &filler));
  Batch(3, 0);
  EXPECT_EQ(MBParent_StoreVoskel(&work_), 0u);
  // Nothing was stored in part: the two places are still free, and the batch of two after it fits
  // exactly.
  EXPECT_EQ(Room(), 2u);
  Batch(2, 0);
  EXPECT_EQ(MBParent_StoreVoskel(&work_), 2u);
  EXPECT_EQ(Room(), 0u);
}

} // namespace

// ---------------------------------------------------------------- message windows

#include "gx/gx_vram.h"
#include "m2/bg_sys.h"
#include "m2/print_queue.h"

namespace {

class MbMsgTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseBagScreens();
    UseKitArchive("a/1/9/5");  // the waiting icon's frames
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    QJL_BGSysHeader h{};
    h.screenBufferSize = 0x800;
    h.screenSize = 1;
    h.screenBase = 31;
    h.charAreaSize = 0x8000;
    // The message windows are created on layer 5, so the layer has to exist first; TearDown
    // deletes the messages before it frees the layers.
    ASSERT_TRUE(QJL_BGSysCreateBG(5, &h, BG_MODE_TEXT));
    m_ = MBUtilMsg_Create(kHeap, 5, 5, 92, FALSE, FALSE);
  }
  void TearDown() override {
    MBUtilMsg_Delete(m_);
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  MBUtilMsg *m_ = nullptr;
};

TEST_F(MbMsgTest, TheSameLayoutKeepsTheWindowAndANewPrintReplacesTheOld) {
  MBUtilMsg_SetWindow(m_, 5);
  BmpWin *first = m_->window;
  ASSERT_NE(first, nullptr);
  // Asking for the layout already shown must not build a new window, as the equal pointer shows.
  MBUtilMsg_SetWindow(m_, 5);
  EXPECT_EQ(m_->window, first);
  MBUtilMsg_Print(m_, 4, 4);
  ASSERT_NE(m_->stream, nullptr);
  EXPECT_FALSE(MBUtilMsg_IsPrintDone(m_));
  // The first text is still printing here; a new one takes its place without waiting for it.
  MBUtilMsg_Print(m_, 7, 4);
  EXPECT_NE(m_->stream, nullptr);
  EXPECT_EQ(m_->advance.mode, 4) << "touch only without key advance";
  MBUtilMsg_SetWindow(m_, 1);
  EXPECT_EQ(m_->layout, 1u);
  // A layout number past the last one is ignored and the window stays as it was.
  MBUtilMsg_SetWindow(m_, 9);
  EXPECT_EQ(m_->layout, 1u) << "no ninth layout";
}

TEST_F(MbMsgTest, TheWaitIconOfATextShownAtOnceComesOnceTheTextIsIn) {
  MBUtilMsg_SetWindow(m_, 1);
  MBUtilMsg_PrintAtOnce(m_, 6);
  // The text has not reached the window yet, so the request is only noted in showWaitIcon. The
  // update that finishes the text creates the icon and drops the note.
  MBUtilMsg_SetShowWaitIcon(m_, 1);
  EXPECT_EQ(m_->waitIcon, nullptr);
  EXPECT_EQ(m_->flushPending, 1u);
  for (int f = 0; f < 10 && m_->flushPending; f++) MBUtilMsg_Update(m_);
  EXPECT_EQ(m_->flushPending, 0u);
  EXPECT_NE(m_->waitIcon, nullptr);
  EXPECT_EQ(m_->showWaitIcon, 0u);
  EXPECT_TRUE(MBUtilMsg_IsQueueDone(m_));
  // Clearing the window takes the icon away with it.
  MBUtilMsg_ClearWindow(m_);
  EXPECT_EQ(m_->waitIcon, nullptr);
}

} // namespace

// ---------------------------------------------------------------- the parent application

#include "card/card.h"

namespace {

class MbAppTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseBagScreens();
    UseKitArchive("a/1/9/5");
    UseKitArchive("dl/mbchild.bin");
    MbFillRomTables();
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    net_wireless_test::gRadio = {};
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    gd_ = GameData_Create(0);
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    QJL_BGSysHeader h{};
    h.screenBufferSize = 0x800;
    h.screenSize = 1;
    h.screenBase = 31;
    h.charAreaSize = 0x8000;
    ASSERT_TRUE(QJL_BGSysCreateBG(5, &h, BG_MODE_TEXT));
    w_.heapId = kHeap;
    w_.gameData = gd_;
    w_.gameInfo = getTrainerGameInfoAddress(save_);
    // Starts from a cancel, outcome 4, which later offers may replace.
    TrainerGameInfo_SetVidArozResult(w_.gameInfo, MB_OUTCOME_CANCEL);
    w_.comm = MBComm_Create(kHeap);
    w_.msg = MBUtilMsg_Create(kHeap, 5, 5, 92, FALSE, FALSE);
  }
  void TearDown() override {
    // The hook is global and its callback works on w_, so it must not outlive the fixture. Ending
    // the library comes before freeing its buffers, and the message windows go before the layers
    // they are drawn on.
    GCTX_HIDSetSoftResetCallback(nullptr, nullptr);
    MbEndLeftOver();
    MBP_FreeBuffers();
    MBUtilMsg_Delete(w_.msg);
    MBComm_Delete(w_.comm);
    QJL_BGSysFree();
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Command 10 carries the child's own state, which the parent's state machine waits on.
  void Announce(u32 state) {
    const u32 p[2] = {state, 10};
    MBComm_RecvPacket(1, 8, p, w_.comm, nullptr);
  }
  // Sets the same keys as held and as newly pressed, as in the first frame of a press.
  void Press(u32 keys) { QJL_HIDSetPressedKeys(GCTX_HIDGetInstance(), keys, keys); }
  u32 Outcome() { return TrainerGameInfo_GetVidArozResult(w_.gameInfo); }
  GameData *gd_ = nullptr;
  SaveControl *save_ = nullptr;
  MBParentWork w_{};
};

TEST_F(MbAppTest, TheConnectionGivesUpInThe1800thFrameWithOutcomeThree) {
  // No link is set up, so the wait can end only by its limit. After 1799 frames nothing has
  // changed; the next one offers outcome 3 and goes to state 30.
  w_.mainState = 11;
  for (int f = 0; f < 1799; f++) MBParent_Main(&w_);
  EXPECT_EQ(w_.mainState, 11u);
  EXPECT_EQ(Outcome(), 4u);
  MBParent_Main(&w_);
  EXPECT_EQ(w_.mainState, 30u);
  EXPECT_EQ(Outcome(), 3u);
}

TEST_F(MbAppTest, AChildAlreadySendingMovesStateFifteenOnInOneFrame) {
  w_.mainState = 15;
  // A child that has only received the file moves the parent one state on, to 16, where it stays
  // for this frame.
  Announce(MBCHILD_FILE_RECEIVED);
  MBParent_Main(&w_);
  EXPECT_EQ(w_.mainState, 16u);
  w_.mainState = 15;
  Announce(MBCHILD_SENDING);
  MBParent_Main(&w_);
  EXPECT_EQ(w_.mainState, 17u) << "state 16's check runs in state 15's frame";
  // After a batch the child asks again: the next batch without a new file.
  w_.fileSent = 1;
  // With the file already sent, a ready child leads back to 14 and from there to 15, which is the
  // loop over further batches.
  w_.mainState = 24;
  Announce(MBCHILD_READY);
  MBParent_Main(&w_);
  EXPECT_EQ(w_.mainState, 14u);
  MBParent_Main(&w_);
  EXPECT_EQ(w_.mainState, 15u);
}

TEST_F(MbAppTest, ALinkErrorWhileEndingDoesNotRestartTheEnd) {
  // The error stays set for the whole case, so the second run through state 2 still sees it.
  w_.linkError = 1;
  w_.mainState = 12;
  MBParent_Main(&w_);
  EXPECT_EQ(w_.mainState, 3u) << "state 2 ran in the same frame";
  EXPECT_EQ(Outcome(), 3u);
  // An error offered over 1 would be kept as 3, so a 1 that survives proves that no second offer
  // was made.
  TrainerGameInfo_SetVidArozResult(w_.gameInfo, 1);
  w_.mainState = 2;
  MBParent_Main(&w_);
  EXPECT_EQ(w_.mainState, 3u);
  EXPECT_EQ(Outcome(), 1u) << "no second offer";
}

TEST_F(MbAppTest, BAloneCancelsTheOfferAndWithAnotherKeyDoesNot) {
  // The cancel acts on the multiboot control, which therefore has to be taking entries first.
  MBP_Init(kHeap, MBP_GGID, MB_TGID_AUTO);
  MBProgramEntry e{};
  e.programPath = "dl/mbchild.bin";
  MBP_Start(&e, 1);
  ASSERT_EQ(MBP_GetState(), MBP_STATE_ENTRY);
  MBUtilMsg_SetWindow(w_.msg, 2);
  w_.distStep = 3;
  // The keys are compared as a whole: with A pressed as well, the B in the mask does not count.
  Press(KEY_B | KEY_A);
  MBParent_UpdateDistribution(&w_);
  EXPECT_EQ(w_.cancelStep, 0u);
  Press(KEY_B);
  MBParent_UpdateDistribution(&w_);
  // One call takes the cancel straight to step 2.
  EXPECT_EQ(w_.cancelStep, 2u);
  EXPECT_EQ(w_.cancelling, 1u);
}

TEST_F(MbAppTest, AWirelessFailureDuringTheOfferLeavesNoHookOrCardCallback) {
  net_wireless_test::gRadio.answer[WM_APIID_INITIALIZE] = {WM_ERRCODE_FAILED, -1};
  // State 7 installs the callback for a pulled card, and the frame after it the soft-reset hook.
  // Each is checked before the failure, so that its removal later means something.
  w_.mainState = 7;
  MBParent_Main(&w_);
  EXPECT_EQ(CARD_UserCallback, &MBParent_CardPulledOut);
  MBParent_Main(&w_);
  EXPECT_EQ(GCTX_HIDGetInstance()->softReset, &MBParent_SoftResetCallback);
  // Ends as soon as the distribution leaves state 8; 30 frames is only a bound against hanging.
  for (int f = 0; f < 30 && w_.mainState == 8; f++) {
    MBParent_Main(&w_);
    net_wireless_test::RunRadio();
  }
  ASSERT_EQ(w_.mainState, 9u);
  EXPECT_EQ(w_.wirelessError, 1u);
  EXPECT_EQ(w_.distributed, 0u);
  EXPECT_EQ(GCTX_HIDGetInstance()->softReset, nullptr) << "the failure path removes the hook";
  // State 9 releases the card callback and the title on the way to the common end.
  MBParent_Main(&w_);
  EXPECT_EQ(w_.mainState, 2u);
  EXPECT_EQ(CARD_UserCallback, nullptr);
  EXPECT_EQ(w_.title, nullptr);
}

} // namespace

// ---------------------------------------------------------------- the save lock-step over the link

#include "net_loopback.h"
#include "m2/net_command.h"

namespace {

// Runs the transfer steps over a loopback link, with the child's packets put on the air by hand,
// so they pass through the network layer and the command table and not straight into the receive
// functions.
class MbLinkTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    gd_ = GameData_Create(0);
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);
    QJL_HIDInit(0, 0);
    ASSERT_TRUE(netloop::StartPair());
    w_.heapId = kHeap;
    w_.gameData = gd_;
    w_.gameInfo = getTrainerGameInfoAddress(save_);
    w_.comm = MBComm_Create(kHeap);
    // The record passed last goes to each handler as its context, so it is created before the
    // table is registered.
    NetCommand_AddTable(MBCOMM_CMD_PACKET, kRows, MBCOMM_COMMANDS, w_.comm);
  }
  // The message windows the main state machine advances.
  void WithMessages() {
    UseBagScreens();
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    QJL_BGSysHeader h{};
    h.screenBufferSize = 0x800;
    h.screenSize = 1;
    h.screenBase = 31;
    h.charAreaSize = 0x8000;
    ASSERT_TRUE(QJL_BGSysCreateBG(5, &h, BG_MODE_TEXT));
    w_.msg = MBUtilMsg_Create(kHeap, 5, 5, 92, FALSE, FALSE);
  }
  void TearDown() override {
    // Only cases that called WithMessages have windows and layers to free.
    if (w_.msg) {
      MBUtilMsg_Delete(w_.msg);
      QJL_BGSysFree();
    }
    // The table and the link still refer to the record, so both go before it is deleted.
    NetCommand_RemoveTable(MBCOMM_CMD_PACKET);
    EXPECT_TRUE(netloop::StopLink());
    MBComm_Delete(w_.comm);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // One frame of the parent with what the child sends on the air.
  void Frame(const romfix::Bytes &child = {}) {
    // The link runs before the parent's step; with no packet given, the child is silent for this
    // frame.
    netloop::Frame(child.empty() ? romfix::Bytes{} : netloop::Peer(child));
    MBParent_UpdateTransfer(&w_);
  }
  // The same record that the other fixtures pass in directly, as bytes: value first, then code,
  // each low byte first. Code(11) is four zero bytes, then 0B 00 00 00.
  static romfix::Bytes Code(u32 code, u32 value = 0) {
    romfix::Bytes p;
    for (u32 v : {value, code})
      for (int i = 0; i < 4; i++) p.push_back((u8)(v >> (8 * i)));
    return romfix::NetCommand(MBCOMM_CMD_PACKET, 255, p);
  }
  // Frames until the batch step is `step`, at most `n`.
  bool Until(u8 step, u32 n) {
    for (u32 i = 0; i < n && w_.distStep != step; i++) Frame();
    return w_.distStep == step;
  }
  // A row's position gives its command number, counted from MBCOMM_CMD_PACKET, so the order must
  // not change. The second function provides the buffer in which a block lands; plain command
  // packets have none.
  static constexpr NetCommandRow kRows[MBCOMM_COMMANDS] = {
      {MBComm_RecvPacket, nullptr},
      {MBComm_RecvParentInfo, MBComm_GetParentInfoBuffer},
      {MBComm_RecvVoskel, MBComm_GetVoskelBuffer},
      {MBComm_RecvData, MBComm_GetDataBuffer},
  };
  GameData *gd_ = nullptr;
  SaveControl *save_ = nullptr;
  MBParentWork w_{};
};

TEST_F(MbLinkTest, BothSidesMeetBeforeTheCommitAndTheParentEndsTheBatch) {
  w_.distStep = 9;
  Frame();
  EXPECT_EQ(w_.distStep, 9) << "waits for the child's ready";
  // Code 11 is the child's ready, without which the parent stays in step 9.
  Frame(Code(11));
  ASSERT_TRUE(Until(10, 3));
  Frame(Code(1, 12));  // the child echoes the start
  // The save is written over many frames, hence the high limit, which only keeps a stuck step from
  // running on for ever.
  ASSERT_TRUE(Until(13, 20000)) << "the save stops before its last byte";
  Frame();
  EXPECT_EQ(w_.distStep, 13) << "no commit before the child has started saving";
  // Code 12 reports that the child has started saving, which is what releases the parent from step
  // 13.
  Frame(Code(12));
  ASSERT_TRUE(Until(20, 3));
  EXPECT_GE(w_.saveCountdown, 9);
  EXPECT_LE(w_.saveCountdown, 29);
  ASSERT_TRUE(Until(17, 20000)) << "committed, commands 2 and 3 sent";
  Frame(Code(14));
  ASSERT_TRUE(Until(19, 3));
  // Code 14 alone does not end the batch; the main state moves on only after the child's code 4.
  EXPECT_NE(w_.mainState, 22u);
  Frame(Code(4));
  Frame();
  EXPECT_EQ(w_.mainState, 22u);
}

TEST_F(MbLinkTest, ALinkLostMidSaveCancelsItAndRecordsFive) {
  // This case runs the main state machine, which uses the message windows, unlike the other two.
  WithMessages();
  TrainerGameInfo_SetVidArozResult(w_.gameInfo, MB_OUTCOME_HIGH_SCORE);
  // With creatures already received, the error counts as a loss in mid-transfer and is recorded as
  // 5, not 3.
  w_.received = 3;
  w_.mainState = 21;
  w_.distStep = 9;
  Frame(Code(11));
  Frame(Code(1, 12));
  ASSERT_TRUE(Until(12, 10));
  MBParent_Main(&w_);
  // Paused events serve as the sign of a save in progress: set here, and cleared again once it is
  // cancelled.
  ASSERT_TRUE(GameData_CheckEventsPaused(gd_)) << "the save is under way";
  // The child is gone: the network layer's error reaches the process.
  w_.linkError = 1;
  MBParent_Main(&w_);
  EXPECT_EQ(w_.saveInterrupted, 1u);
  EXPECT_FALSE(GameData_CheckEventsPaused(gd_)) << "the save was cancelled";
  EXPECT_EQ(w_.mainState, 3u);
  EXPECT_EQ(TrainerGameInfo_GetVidArozResult(w_.gameInfo), 5u);
}

TEST_F(MbLinkTest, AParentInfoLandsThroughTheLayerOnlyAtItsSize) {
  // Seven bytes of 1 and then eight of 2, so what ends up in the buffer tells which packet it came
  // from.
  romfix::Bytes info(7, 1);
  netloop::Frame(netloop::Peer(romfix::NetCommand(MBCOMM_CMD_PARENT_INFO, 255, info)));
  // A few more frames give the layer time to deliver; without them an unset flag would prove
  // little.
  netloop::Frames(3);
  EXPECT_EQ(w_.comm->flags & 1u, 0u) << "a parent info of 7 bytes is dropped";
  info.assign(8, 2);
  netloop::Frame(netloop::Peer(romfix::NetCommand(MBCOMM_CMD_PARENT_INFO, 255, info)));
  netloop::Frames(3);
  EXPECT_EQ(w_.comm->flags & 1u, 1u);
  ASSERT_NE(w_.comm->parentInfo, nullptr);
  // The last byte shows that the whole record landed.
  EXPECT_EQ(w_.comm->parentInfo[7], 2);
}

// The parent's screens as the park opens it (mode 0): the back art on both
// screens' layer 3, the distribution art on layers 2 and 0, the touch bar in
// palette 8 on the lower screen's rows 21-23 with the return button at
// (232, 168), and the title drawn on layer 4 but kept hidden; the art and
// the sprites go with the process.
class MbScreenTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseBagScreens();
    for (const char *a : {"a/1/9/5", "a/1/3/9", "a/0/2/2", "dl/mbchild.bin"}) UseKitArchive(a);
    MbFillRomTables();
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    net_wireless_test::gRadio = {};
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
  }
  void TearDown() override {
    GCTX_HIDSetSoftResetCallback(nullptr, nullptr);
    MbEndLeftOver();
    MBP_FreeBuffers();
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  GameData *gd_ = nullptr;
};

TEST_F(MbScreenTest, TheParkOpensItsArtBarButtonAndHiddenTitle) {
  MBParentParam p{0, gd_};
  QJL_ProcMgr *mgr = CreateGameProcManager(0);
  QueueGameProc(mgr, -1, &MB_PARENT_PROC_FUNCTIONS, &p);
  ASSERT_NE(QJL_ProcMgrUpdate(mgr), 0);
  ASSERT_NE(QJL_ProcMgrUpdate(mgr), 0);
  // The manager has a current process only after its updates, so the work is read here and checked
  // for null.
  MBParentWork *w = mgr->current ? (MBParentWork *)mgr->current->work : nullptr;
  ASSERT_NE(w, nullptr);
  // Each piece of art is told apart by the screen entry at row 5, column 5, which is index 5 * 32
  // + 5 = 165.
  const struct {
    u32 layer;
    u16 entry;
  } art[] = {{3, 1}, {7, 1}, {2, 2}, {0, 3}};
  for (auto a : art) {
    const u16 *scr = QJL_BGSysIsScrHeapExists(a.layer);
    ASSERT_NE(scr, nullptr) << a.layer;
    EXPECT_EQ(scr[5 * 32 + 5], a.entry) << a.layer;
  }
  const u16 *bar = QJL_BGSysIsScrHeapExists(6);
  ASSERT_NE(bar, nullptr);
  // The top four bits of a screen entry are its palette number; 23 * 32 + 4 = 740 is in the last
  // visible row.
  for (u32 row : {21u, 23u}) EXPECT_EQ(bar[row * 32 + 4] >> 12, 8) << row;
  EXPECT_EQ(bar[10 * 32 + 4], 0) << "above the bar nothing";
  ASSERT_NE(w->button, nullptr);
  EXPECT_TRUE(ClActor_IsVisible(w->button));
  EXPECT_EQ(ClActor_GetSurfacePosAxis(w->button, 0, 1), 232);
  EXPECT_EQ(ClActor_GetSurfacePosAxis(w->button, 1, 1), 168);
  ASSERT_NE(w->titleWin, nullptr);
  EXPECT_EQ(BmpWin_GetBGIndex(w->titleWin), 4);
  // Layers 4 to 7 belong to the second engine, so layer 4 is bit 0 of its mask.
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB() & 1, 0u) << "the title's layer is hidden";
  const QJL_Bitmap *b = BmpWin_GetBitmap(w->titleWin);
  const u8 *px = QJL_BitmapGetPixelData(b);
  // A single nonzero pixel is enough to show that the title was drawn although its layer is off.
  bool ink = false;
  for (u32 i = 0; i < QJL_BitmapCalcPixelDataSize(b) && !ink; i++) ink = px[i] != 0;
  EXPECT_TRUE(ink);
  // Through the wipe out to the end of the process.
  w->mainState = 2;
  int frames = 0;
  // The process waits for its wipe, which moves only when QJL_WipeMain runs in the loop; the limit
  // of 200 turns a stuck wipe into a failure.
  while (QJL_ProcMgrUpdate(mgr) != 0 && frames < 200) {
    QJL_WipeMain();
    frames++;
  }
  EXPECT_LT(frames, 200);
  // Checked before the manager is freed: the sprite system has to go with the process itself.
  EXPECT_EQ(ClActSys_Get(), nullptr);
  FreeGameProcManager(mgr);
}

} // namespace
