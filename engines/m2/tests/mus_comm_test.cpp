// The musical link's receiving side and its item-use bookkeeping, fed the
// records the peers send, over the kit's prop table.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/heap.h"
#include "m2/mus_comm.h"
#include "m2/musical_system.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace mus_comm_test {
namespace {

constexpr HeapID kMusCommHeap = 3;

class MusCommLink : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, kMusCommHeap, 0x10000);
    UseKitArchive("a/0/4/4");
    w = (MusCommWork *)QJL_HeapAlloc(kMusCommHeap, sizeof(MusCommWork), TRUE);
    MusComm_SetUp(w, nullptr, nullptr, nullptr, nullptr, kMusCommHeap);
  }
  void TearDown() override {
    MusComm_Quit(w);
    QJL_HeapFree(w);
    M2Test::TearDown();
  }
  static std::vector<u8> VoskBlock(u32 kind = MUSICAL_VOSK_COMM, u16 prop = 3, s16 angle = 0) {
    std::vector<u8> b(MUS_COMM_VOSK_SIZE, 0);
    MusicalVoskParam v{};
    v.kind = kind;
    v.vsk = (PartyVsk *)(uintptr_t)0xDEADBEEF;  // the sender's own address
    v.species = 25;
    for (MusicalEquip &e : v.equips) e.prop = MUSICAL_NO_PROP;
    v.equips[2].prop = prop;
    v.equips[2].angle = angle;
    std::memcpy(b.data(), &v, sizeof v);
    b[MUSICAL_VOSK_PARAM_SIZE] = 0x5A;  // first byte of the party record
    return b;
  }
  // Sends one record through a command's buffer and receive functions as
  // the dispatch does.
  void Deliver(u32 command, s32 netId, const std::vector<u8> &payload) {
    const NetCommandRow &row = sMusCommCommands[command - MUS_COMM_CMD_BASE];
    if (row.getBuffer) {
      void *buf = row.getBuffer(netId, w, (s32)payload.size());
      if (!buf) return;
      std::memcpy(buf, payload.data(), payload.size());
      row.recv(netId, (s32)payload.size(), buf, w, nullptr);
    } else {
      row.recv(netId, (s32)payload.size(), payload.data(), w, nullptr);
    }
  }
  void Msg(u8 op, u32 value, s32 from = 0) {
    MusCommMsg m{op, {0, 0, 0}, value};
    std::vector<u8> b(sizeof m);
    std::memcpy(b.data(), &m, sizeof m);
    Deliver(MUS_COMM_CMD_BASE, from, b);
  }
  static std::vector<u8> AllPlayerData(u32 named) {
    std::vector<u8> b(MUS_COMM_PLAYER_DATA_SIZE * MUS_COMM_PLAYERS, 0);
    for (u32 i = 0; i < named; i++) {
      u8 *rec = b.data() + i * MUS_COMM_PLAYER_DATA_SIZE;
      rec[0] = (u8)(10 + i);  // musical points
      const u16 name[2] = {(u16)('A' + i), 0xFFFF};
      std::memcpy(rec + 4, name, sizeof name);
    }
    return b;
  }
  MusCommWork *w = nullptr;
};

TEST_F(MusCommLink, APeersParticipantIsTakenOnlyWhenItsFieldsAreInRange) {
  struct Case {
    const char *what;
    std::vector<u8> block;
    int taken;  // 1 taken, 0 dropped, -1 never lands: the earlier record stays
  };
  std::vector<u8> shortBlock = VoskBlock();
  shortBlock.pop_back();
  std::vector<u8> longBlock = VoskBlock();
  longBlock.push_back(0);
  const Case cases[] = {
      {"plain", VoskBlock(), true},
      {"last prop, widest angles", VoskBlock(MUSICAL_VOSK_NPC, 11, 2730), true},
      {"negative angle limit", VoskBlock(MUSICAL_VOSK_PLAYER, 0, -2730), true},
      {"new kind, empty slot", VoskBlock(MUSICAL_VOSK_NEW, MUSICAL_NO_PROP), true},
      {"prop past the table", VoskBlock(MUSICAL_VOSK_COMM, 12), false},
      {"angle above", VoskBlock(MUSICAL_VOSK_COMM, 3, 2731), false},
      {"angle below", VoskBlock(MUSICAL_VOSK_COMM, 3, -2731), false},
      {"unknown kind", VoskBlock(3), false},
      {"short record", shortBlock, -1},
      {"long record", longBlock, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Deliver(0x1103, 1, VoskBlock(MUSICAL_VOSK_COMM, 7));
    ASSERT_TRUE(w->players[1].voskReceived);
    Deliver(0x1103, 1, c.block);
    MusicalVoskParam *v = MusComm_GetVoskByPos(w, 1);
    if (c.taken == 0) {
      EXPECT_EQ(v, nullptr);
      continue;
    }
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->equips[2].prop, c.taken < 0 ? 7 : c.block[offsetof(MusicalVoskParam, equips) + 2 * sizeof(MusicalEquip)]);
    // The pointer points at the copy's own party record, never the sender's.
    EXPECT_EQ((u8 *)v->vsk, w->players[1].vosk + MUSICAL_VOSK_PARAM_SIZE);
    EXPECT_EQ(*(u8 *)v->vsk, 0x5A);
  }
  // A sender past the four machines lands nowhere.
  Deliver(0x1103, 4, VoskBlock());
  Deliver(0x1103, -1, VoskBlock());
}

TEST_F(MusCommLink, TheLeadersBlocksFillOnlyThePlayersWithNames) {
  for (u32 machines : {2u, 4u}) {
    SCOPED_TRACE(machines);
    Deliver(0x1102, 0, AllPlayerData(machines));
    EXPECT_TRUE(MusComm_AreAllInfoReceived(w));
    std::vector<u8> all;
    for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
      const std::vector<u8> b = VoskBlock(MUSICAL_VOSK_COMM, (u16)i);
      all.insert(all.end(), b.begin(), b.end());
    }
    Deliver(0x1104, 0, all);
    EXPECT_TRUE(MusComm_AreAllVosksReceived(w));
    for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
      const bool named = i < machines;
      EXPECT_EQ(MusComm_GetPlayerInfo(w, i) != nullptr, named) << i;
      EXPECT_EQ(MusComm_GetPlayerVsk(w, i) != nullptr, named) << i;
      MusicalVoskParam *v = MusComm_GetVoskByPos(w, i);
      ASSERT_EQ(v != nullptr, named) << i;
      if (named) {
        EXPECT_EQ(v->equips[2].prop, i);
        EXPECT_EQ(*MusComm_GetPlayerMusicalId(w, i), 10 + i);
      }
    }
  }
  // One bad record in the leader's block drops that player only.
  std::vector<u8> all;
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
    const std::vector<u8> b = VoskBlock(MUSICAL_VOSK_COMM, i == 2 ? 200 : 1);
    all.insert(all.end(), b.begin(), b.end());
  }
  Deliver(0x1104, 0, all);
  EXPECT_NE(MusComm_GetVoskByPos(w, 1), nullptr);
  EXPECT_EQ(MusComm_GetVoskByPos(w, 2), nullptr);
  EXPECT_NE(MusComm_GetVoskByPos(w, 3), nullptr);
}

TEST_F(MusCommLink, StagePositionsAndItemUsesFromTheLeader) {
  Msg(1, 0x0123);  // net id 0 at 3, 1 at 2, 2 at 1, 3 at 0
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) EXPECT_EQ(MusComm_GetPlayerPos(w, i), 3 - i);
  Msg(1, 0x0124);  // a position past 3 drops the whole message
  EXPECT_EQ(MusComm_GetPlayerPos(w, 0), 3);

  // Nibbles of 10 leave that player's item used alone; limelight net id 1.
  Msg(11, 0x1AA3A);
  EXPECT_EQ(MusComm_GetEquipUsed(w, 3), MUS_COMM_SLOT_NONE);  // net id 0 untouched
  EXPECT_EQ(MusComm_GetEquipUsed(w, 2), 3);
  EXPECT_EQ(MusComm_GetLimelightPos(w), 2);
  Msg(11, 0x5AAAA);
  EXPECT_EQ(MusComm_GetLimelightPos(w), MUS_COMM_LIMELIGHT_NONE);
  Msg(11, 0x0AAAB);  // slot 11 is no item
  EXPECT_EQ(MusComm_GetEquipUsed(w, 3), MUS_COMM_SLOT_NONE);
  MusComm_ClearEquipUsed(w, 2);
  EXPECT_EQ(MusComm_GetEquipUsed(w, 2), MUS_COMM_SLOT_NONE);

  // Results fill the two slots of the record at that stage position.
  Msg(12, (0u << 16) + (1u << 8) + 4);
  Msg(12, (0u << 16) + (1u << 8) + 6);
  Msg(12, (0u << 16) + (1u << 8) + 7);
  EXPECT_EQ(MusComm_GetPlayerEquip(w, 1, 0), 4);
  EXPECT_EQ(MusComm_GetPlayerEquip(w, 1, 1), 6);
  Msg(12, (0u << 16) + (4u << 8) + 1);  // past the participants
  Msg(12, (0u << 16) + (200u << 8) + 1);
  for (u32 p : {0u, 2u, 3u}) EXPECT_EQ(MusComm_GetPlayerEquip(w, p, 0), MUS_COMM_RESULT_EMPTY) << p;

  // Requests count on the leader only, and only for a real slot.
  Msg(10, 5, 2);
  EXPECT_FALSE(w->players[2].requestPending);
  w->role = 1;
  Msg(10, 12, 2);
  EXPECT_FALSE(w->players[2].requestPending);
  Msg(10, 5, 2);
  EXPECT_TRUE(w->players[2].requestPending);
  EXPECT_EQ(w->players[2].requestSlot, 5);
}

TEST_F(MusCommLink, AFullResultQueueDropsTheNewResult) {
  for (u8 i = 0; i < MUS_COMM_QUEUE; i++) MusComm_QueueEquipResult(w, (u8)(i & 3), i, 1);
  EXPECT_TRUE(w->queuePending);
  MusComm_QueueEquipResult(w, 3, 8, 2);
  for (u32 i = 0; i < MUS_COMM_QUEUE; i++) EXPECT_EQ(w->queue[i], (1u << 16) + ((i & 3) << 8) + i) << i;
}

TEST_F(MusCommLink, ANetErrorMakesEveryTimingReached) {
  w->netError = 1;
  for (u32 n : {64u, 65u, 66u, 70u, 0u, 255u}) EXPECT_TRUE(MusComm_IsTimingReached(w, n)) << n;
}

TEST_F(MusCommLink, NothingIsReadBeforeSetUpNorAfterQuit) {
  MusComm_Quit(w);
  Deliver(0x1103, 0, VoskBlock());
  Msg(1, 0x0123);
  EXPECT_EQ(MusComm_GetVoskByPos(w, 0), nullptr);
  EXPECT_EQ(MusComm_GetPlayerInfo(w, 0), nullptr);
  EXPECT_EQ(MusComm_GetPlayerEquip(w, 0, 0), MUS_COMM_RESULT_EMPTY);
}

} // namespace
} // namespace mus_comm_test

namespace mus_comm_files_test {
namespace {

using namespace QZ_NS;

constexpr HeapID kMusFilesHeap = 3;

// A child's side: the leader's size messages make the buffers its files
// land in.
class MusCommChildFiles : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, kMusFilesHeap, 0x10000);
    for (HeapID h : {(HeapID)MUS_COMM_PROGRAM_HEAP, (HeapID)MUS_COMM_FILES_HEAP})
      if (QJL_HeapGetSize(h) == 0) QJL_HeapCreateChild(1, h, 0x20000);
    UseKitArchive("a/0/4/4");
    w = (MusCommWork *)QJL_HeapAlloc(kMusFilesHeap, sizeof(MusCommWork), TRUE);
    program = MusicalSystem_InitProgramData(kMusFilesHeap);
    MusComm_SetUp(w, nullptr, nullptr, nullptr, program, kMusFilesHeap);
    w->role = 2;
  }
  void TearDown() override {
    MusComm_Quit(w);
    MusicalSystem_FreeProgramData(program);
    QJL_HeapFree(w);
    M2Test::TearDown();
  }
  void Msg(u8 op, u32 value, s32 from = 0) {
    const MusCommMsg m{op, {0, 0, 0}, value};
    MusComm_RecvMessage(from, sizeof m, &m, w, nullptr);
  }
  // Through the row's buffer then receive function, as the dispatch does;
  // false when the buffer function gave no place.
  bool Deliver(u32 command, const std::vector<u8> &payload, s32 from = 0) {
    const NetCommandRow &row = sMusCommCommands[command - MUS_COMM_CMD_BASE];
    void *buf = row.getBuffer(from, w, (s32)payload.size());
    if (!buf) return false;
    std::memcpy(buf, payload.data(), payload.size());
    row.recv(from, (s32)payload.size(), buf, w, nullptr);
    return true;
  }
  static std::vector<u8> Pattern(u32 n, u8 seed) {
    std::vector<u8> b(n);
    for (u32 i = 0; i < n; i++) b[i] = (u8)(seed + i * 7);
    return b;
  }
  MusCommWork *w = nullptr;
  MusicalProgramData *program = nullptr;
};

TEST_F(MusCommChildFiles, EachFileLandsOnlyAfterItsSizeAndAtThatSize) {
  struct File {
    const char *what;
    u8 op;
    u32 command;
    void *MusicalProgramData::*buffer;
    u32 MusCommWork::*received;
    HeapID heap;
  };
  const File files[] = {
      {"program", 4, 0x1106, &MusicalProgramData::definition, &MusCommWork::programReceived, MUS_COMM_PROGRAM_HEAP},
      {"message archive", 5, 0x1107, &MusicalProgramData::message, &MusCommWork::messageReceived,
       MUS_COMM_FILES_HEAP},
      {"script", 6, 0x1108, &MusicalProgramData::script, &MusCommWork::scriptReceived, MUS_COMM_FILES_HEAP},
  };
  for (const File &f : files) {
    SCOPED_TRACE(f.what);
    // Nothing lands before the size is known.
    EXPECT_FALSE(Deliver(f.command, Pattern(300, 1)));
    // Sizes nobody could hold, or none, make no buffer.
    // The heap's largest free block can't hold a block of its own size
    // with the block's header.
    for (u32 bad : {0u, 0x7FFFFFFFu, QJL_HeapGetHighestAllocatableSize(f.heap)}) {
      Msg(f.op, bad);
      EXPECT_EQ(program->*f.buffer, nullptr) << bad;
    }
    // Only the leader announces.
    Msg(f.op, 300, 1);
    EXPECT_EQ(program->*f.buffer, nullptr);
    Msg(f.op, 300);
    ASSERT_NE(program->*f.buffer, nullptr);
    EXPECT_FALSE(Deliver(f.command, Pattern(301, 2)));
    EXPECT_FALSE(Deliver(f.command, Pattern(300, 2), 1));
    EXPECT_FALSE(w->*f.received);
    EXPECT_TRUE(Deliver(f.command, Pattern(300, 3)));
    EXPECT_TRUE(w->*f.received);
    EXPECT_EQ(std::memcmp(program->*f.buffer, Pattern(300, 3).data(), 300), 0);
  }
  EXPECT_TRUE(w->programSizeKnown && w->messageSizeKnown && w->scriptSizeKnown);
}

TEST_F(MusCommChildFiles, SoundArrivesInWholeChunksAndItsHeaderNamesTheMembers) {
  struct Case {
    const char *what;
    u32 sizes[3];  // sequence, bank, wave
    u32 chunks;
    bool pointed;
  };
  const Case cases[] = {
      {"an exact multiple of a chunk", {MUS_COMM_SOUND_CHUNK - 12, MUS_COMM_SOUND_CHUNK, 0}, 2, true},
      {"a short last chunk", {100, 200, MUS_COMM_SOUND_CHUNK}, 2, true},
      {"one small chunk", {4, 4, 4}, 1, true},
      {"a header naming more than was sent", {100, 200, 400}, 1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const u32 total = c.pointed ? 12 + c.sizes[0] + c.sizes[1] + c.sizes[2] : 500;
    Msg(7, total);
    ASSERT_NE(program->music, nullptr);
    EXPECT_EQ(program->musicSize, total);
    std::vector<u8> sound = Pattern(total, 9);
    std::memcpy(sound.data(), c.sizes, sizeof c.sizes);
    for (u32 k = 0; k < c.chunks; k++) {
      EXPECT_FALSE(MusComm_IsSoundReceived(w));
      const u32 at = k * MUS_COMM_SOUND_CHUNK, n = std::min<u32>(MUS_COMM_SOUND_CHUNK, total - at);
      // A chunk of another size, or from another machine, lands nowhere.
      EXPECT_FALSE(Deliver(0x1105, std::vector<u8>(n + 1, 0)));
      EXPECT_FALSE(Deliver(0x1105, std::vector<u8>(sound.begin() + at, sound.begin() + at + n), 2));
      EXPECT_TRUE(Deliver(0x1105, std::vector<u8>(sound.begin() + at, sound.begin() + at + n)));
    }
    EXPECT_TRUE(MusComm_IsSoundReceived(w));
    EXPECT_EQ(w->soundChunks, c.chunks);
    EXPECT_FALSE(Deliver(0x1105, std::vector<u8>(1, 0)));  // nothing past the end
    EXPECT_EQ(std::memcmp(program->music, sound.data(), total), 0);
    if (c.pointed) {
      EXPECT_EQ(program->sequence, program->music + 12);
      EXPECT_EQ(program->bank, program->music + 12 + c.sizes[0]);
      EXPECT_EQ(program->wave, program->music + 12 + c.sizes[0] + c.sizes[1]);
    } else {
      EXPECT_EQ(program->sequence, nullptr);
      EXPECT_EQ(program->wave, nullptr);
    }
  }
  // A size below the header or past what a byte of chunks can carry.
  for (u32 bad : {11u, MUS_COMM_SOUND_MAX_CHUNKS * MUS_COMM_SOUND_CHUNK + 1}) {
    Msg(7, bad);
    EXPECT_EQ(program->music, nullptr) << bad;
    EXPECT_FALSE(MusComm_IsSoundReceived(w));
  }
}

}  // namespace
}  // namespace mus_comm_files_test
