// One side of the musical link's pair over the host's wireless manager: both
// sides boot the link through the game communication system, the leader
// hands out stage positions, the program, its message archive and script
// and its sound, both send their dressed participants, the child asks for an
// item and the leader answers; then both leave through the link's exit.
// Each side tells what it got.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim7/wmsp.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/mus_comm.h"
#include "m2/musical_system.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/net_whpipe.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/wih.h"

namespace mus_comm_pair_test {

using namespace QZ_NS;
using namespace m2pair;
using m2test::M2Test;
using Bytes = std::vector<u8>;

// This bounds each wait on its own: Until starts its clock anew on every call, so a run of many
// steps may take far longer in total.
constexpr int kMusPairWaitMs = 40000;
constexpr HeapID kMusPairHeap = 3;
// The leader's program: its member, message archive, script and sound (one
// whole chunk, header included).
constexpr u32 kMusPairDefinition = 276, kMusPairMessages = 900, kMusPairScript = 500;
// Exactly one chunk, so the sound should arrive in a single piece and the closing report should
// say 1 chunk.
constexpr u32 kMusPairSound = MUS_COMM_SOUND_CHUNK;

// Both sides build the same bytes from the same seed, so the child can check what arrived without
// another channel. The i >> 8 term shifts each 256-byte stretch by one, because i * 11 alone
// repeats every 256 bytes: with seed 1, byte 0 is 1 and byte 256 is 2. A block landing 256 bytes
// off therefore shows up as damage.
Bytes MusPairPattern(u32 n, u8 seed) {
  Bytes b(n);
  for (u32 i = 0; i < n; i++) b[i] = (u8)(seed + i * 11 + (i >> 8));
  return b;
}

// NET_PAIR_LOSE set: the child dies once the player data is in.
bool MusPairLose() {
  const char *l = std::getenv("NET_PAIR_LOSE");
  // A variable that is set but empty counts as not set.
  return l && *l;
}

// Reads up to the 0xFFFF terminator, a zero or the full length, whichever comes first, and gives
// an empty string for a null player. Each character is cut to one byte, which is enough for the
// plain names Run writes.
std::string MusPairName(const PlayerInfo *p) {
  std::string s;
  for (u32 i = 0; p && i < PLAYER_NAME_CHARS && p->name[i] != 0xFFFF && p->name[i]; i++) s += (char)p->name[i];
  return s;
}

class MusCommPair : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    // The skip returns from SetUp, so without a role none of the link or heap setup below happens.
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    StartWithCreatureData();
    gd_ = StartGameData();
    initTableArea(0);
    QJL_RandomUpdateMT(IsParent() ? 7 : 8);  // the leader's shuffle of the stage positions
    m2test::QuietInput();
    // The global work pointer refers to this fixture's own member, so it is only valid while the
    // fixture lives.
    sWork = &frame_;
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    QJL_NetErrInit(1);
    // Only heaps that don't exist yet are created, since earlier setup may already have made some
    // of them.
    for (HeapID h : {kMusPairHeap, (HeapID)MUS_COMM_WORK_HEAP, (HeapID)MUS_COMM_FILES_HEAP})
      if (QJL_HeapGetSize(h) == 0) QJL_HeapCreateChild(1, h, 0x20000);
    UseKitArchive("a/0/4/4");  // the prop table the peers' participants are checked against
    m2test::gRealRadio = true;
    BringUpLink();
    if (!IsParent()) AwaitOtherSide(kMusPairWaitMs);
  }
  // One turn of the game loop. Nothing on the link advances unless this runs, so every wait in Run
  // goes through it.
  void Frame() {
    GameCommSys_Main(commSys_);
    NetDefine_Update();
    QJL_NetErrUpdate();
    SIM_WmStep();
    FrameWait();
  }
  // The condition is tested before the first frame, so one that already holds costs no frame. It
  // is called again before every further frame, and some callers rely on that by sending or
  // retrying inside it.
  template <class F> void Until(const char *what, F done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kMusPairWaitMs))
        Fail(std::string("no ") + what + " within " + std::to_string(kMusPairWaitMs) + " ms");
      Frame();
    }
  }
  void Run();

  GameData *gd_ = nullptr;
  // Run must set this before its first wait, because Frame hands it on every time.
  GameCommSys *commSys_ = nullptr;
  QJL_FrameWork frame_{};
};

void MusCommPair::Run() {
  const bool parent = IsParent();
  PlayerInfo *own = GetGameDataPlayerInfo(gd_);
  const char *name = parent ? "PARENT" : "CHILD";
  u32 n = 0;
  for (; name[n]; n++) own->name[n] = (u16)name[n];
  own->name[n] = 0xFFFF;

  commSys_ = GameCommSys_Create(kMusPairHeap, gd_);
  MusComm_Boot(MUS_COMM_WORK_HEAP, nullptr, commSys_, 0);
  // The boot only takes effect over later frames, so the work pointer is read and its game data
  // set after this wait.
  Until("the link's start", [&] { return GameCommSys_GetWork(commSys_) != nullptr && QJL_NetGetSys() != nullptr; });
  MusCommWork *w = (MusCommWork *)GameCommSys_GetWork(commSys_);
  w->gameData = gd_;
  Until("idle helper", [] { return WH_GetSystemState() == WH_SYSSTATE_IDLE; });
  if (parent) {
    QJL_NetStartServer();
    Until("child", [] { return NetSystem_GetChildBits() != 0; });
  } else {
    QJL_NetStartAsParent(kMac[0]);
    // Being connected is not enough: the rest of Run takes the child to be net id 1 and the leader
    // net id 0.
    Until("connection", [] { return WH_GetSystemState() == WH_SYSSTATE_CONNECTED && NetSystem_GetNetId() == 1; });
  }
  // The negotiation is sent again on each pass until both machines are counted.
  Until("negotiation", [] {
    NetHandle_SendNegotiation();
    return QJL_NetGetNegotiatedCount() == 2;
  });
  MusComm_UpdateRole(w);
  if ((MusComm_IsParent(w) != 0) != parent) Fail("the role is not this side's");
  Say("linked as machine " + std::to_string(NetSystem_GetNetId()));

  // The leader's program from its archive; the child's arrives.
  MusicalProgramData *program = MusicalSystem_InitProgramData(kMusPairHeap);
  const Bytes definition = MusPairPattern(kMusPairDefinition, 1), messages = MusPairPattern(kMusPairMessages, 2),
              script = MusPairPattern(kMusPairScript, 3);
  Bytes sound = MusPairPattern(kMusPairSound, 4);
  // The sound opens with a 12-byte header holding the sizes of sequence, bank and wave. They add
  // up to the whole chunk: 12 + (chunk - 312) + 200 + 100.
  const u32 sizes[3] = {kMusPairSound - 12 - 300, 200, 100};
  std::memcpy(sound.data(), sizes, sizeof sizes);
  if (parent) {
    auto copy = [](const Bytes &b) {
      void *p = QJL_HeapAlloc(kMusPairHeap, (u32)b.size(), TRUE);
      std::memcpy(p, b.data(), b.size());
      return p;
    };
    program->definition = copy(definition);
    program->message = copy(messages);
    program->script = copy(script);
    program->music = (u8 *)copy(sound);
    program->definitionSize = kMusPairDefinition;
    program->messageSize = kMusPairMessages;
    program->scriptSize = kMusPairScript;
    program->musicSize = kMusPairSound;
  }
  alignas(4) static u8 box[BOXVSK_SIZE];
  // The fill byte marks whose creature it is: the leader should report 178 (0xB2) and the child
  // 177 (0xB1).
  std::memset(box, parent ? 0xB1 : 0xB2, sizeof box);
  MusComm_SetUp(w, own, (BoxVsk *)box, commSys_, program, (HeapID)MUS_COMM_WORK_HEAP);

  Until("all player data", [&] { return MusComm_AreAllInfoReceived(w); });
  const u32 other = parent ? 1 : 0;
  const BoxVsk *theirBox = MusComm_GetPlayerVsk(w, other);
  // One digit per net id, giving that machine's stage position.
  std::string positions;
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) positions += std::to_string(MusComm_GetPlayerPos(w, i));
  Say("got " + MusPairName(MusComm_GetPlayerInfo(w, other)) + "'s player data with its creature " +
      std::to_string(theirBox ? *(const u8 *)theirBox : 0) + ", unused players " +
      (MusComm_GetPlayerInfo(w, 2) || MusComm_GetPlayerInfo(w, 3) ? "named" : "none") + ", positions " + positions);

  if (MusPairLose()) {
    // The child is lost in the middle of the exchange: the leader's link
    // stops, every timing counts as reached, and the exit still ends it.
    if (!parent) {
      Say("dies in the middle of the exchange");
      // SIGKILL ends the process at once with no cleanup, so the leader gets no orderly exit from
      // the child.
      raise(SIGKILL);
    }
    MusComm_BeginDataTiming(w, 0x1234, 2);
    Until("the error", [&] { return w->netError != 0; });
    const u32 step = w->step;
    for (u32 f = 0; f < 10; f++) Frame();
    if (w->step != step) Fail("the link went on after the error");
    // Timing 200 was never sent by either side, so only the error can make it count as reached.
    if (!MusComm_IsTimingReached(w, MUS_COMM_TIMING_DATA) || !MusComm_IsTimingReached(w, 200))
      Fail("a timing waits after the error");
    MusComm_Quit(w);
    Until("the link's end", [&] { return GameCommSys_BootCheck(commSys_) == 0; });
    if (!QJL_NetIsEnded()) Fail("the link was left up");
    Say("saw the lost child as an error, every timing reached, and ended");
    Done();
  }

  // The child passes zeros, so the 4660 points (0x1234) and 2 performers it reports must have come
  // from the leader.
  MusComm_BeginDataTiming(w, parent ? 0x1234 : 0, parent ? 2 : 0);
  Until("the program", [&] { return MusComm_IsProgramReceived(w); });
  // The size is compared first, so memcmp never reads a buffer of another length.
  const bool definitionWhole = program->definitionSize == kMusPairDefinition &&
                               std::memcmp(program->definition, definition.data(), kMusPairDefinition) == 0;
  Say("got points " + std::to_string(MusComm_GetProgramPoints(w)) + ", performers " +
      std::to_string(MusComm_GetProgramNpcs(w)) + ", the program " + (definitionWhole ? "whole" : "damaged"));

  MusComm_BeginProgramTiming(w);
  Until("the script", [&] { return MusComm_IsScriptReceived(w); });
  const bool filesWhole = program->messageSize == kMusPairMessages && program->scriptSize == kMusPairScript &&
                          std::memcmp(program->message, messages.data(), kMusPairMessages) == 0 &&
                          std::memcmp(program->script, script.data(), kMusPairScript) == 0;
  Say(std::string("got the message archive and the script ") + (filesWhole ? "whole" : "damaged"));

  if (parent) MusComm_StartSendingSound(w);
  // The second condition keeps the leader here until its own sending has finished.
  Until("the sound", [&] { return MusComm_IsSoundReceived(w) && !w->sendingSound; });
  // The wave is the last 100 bytes, so its pointer must lie that far before the end: 12 + (chunk -
  // 312) + 200 is chunk - 100.
  const bool soundWhole = program->musicSize == kMusPairSound &&
                          std::memcmp(program->music, sound.data(), kMusPairSound) == 0 &&
                          program->wave == program->music + kMusPairSound - 100;
  Say("got the sound in " + std::to_string(w->soundChunks) + " chunk " + (soundWhole ? "whole" : "damaged"));

  // Species and prop differ per side, so a participant mixed up with one's own shows in the
  // report: the leader should see 7 with prop 5, the child 25 with prop 2.
  MusicalVoskParam *vosk = MusicalSystem_InitVosk(parent ? 25 : 7, 0, 0, FALSE, 99, kMusPairHeap);
  vosk->equips[0].prop = parent ? 2 : 5;
  vosk->equips[0].angle = 100;
  MusComm_BeginSendVosk(w, vosk);
  Until("all participants", [&] { return MusComm_AreAllVosksReceived(w); });
  // Participants are looked up by stage position, not net id, so the other machine's id is
  // translated first.
  const u8 theirPos = MusComm_GetPlayerPos(w, other), selfPos = MusComm_GetSelfPos(w);
  const MusicalVoskParam *theirs = MusComm_GetVoskByPos(w, theirPos);
  Say("got species " + std::to_string(theirs ? theirs->species : 0) + " wearing prop " +
      std::to_string(theirs ? theirs->equips[0].prop : 0) + " at the other's position");

  // The child asks for its item 4; the leader picks it and answers.
  const u8 childPos = parent ? theirPos : selfPos;
  // The request may be refused for now, so it is tried again each frame until it is accepted.
  if (!parent) Until("the request sent", [&] { return MusComm_RequestEquip(w, 4); });
  Until("the item use", [&] { return MusComm_GetEquipUsed(w, childPos) == 4; });
  const u8 lime = MusComm_GetLimelightPos(w);
  // Only the leader decides. The queued value packs result, position and item, so item 4 with
  // result 0 at position 2 is (0 << 16) + (2 << 8) + 4 = 516. Both sides then wait for it in the
  // child's first result slot.
  if (parent) MusComm_QueueEquipResult(w, childPos, 4, 0);
  Until("the item result", [&] { return MusComm_GetPlayerEquip(w, childPos, 0) == 4; });
  Say(std::string("saw the child's item 4 used, the limelight ") + (lime == childPos ? "on the child" : "elsewhere") +
      " and its result");

  // Both sides meet at this timing before quitting, so neither leaves while the other still waits
  // for part of the exchange.
  MusComm_SendTiming(w, 90);
  Until("the last timing", [&] { return MusComm_IsTimingReached(w, 90); });
  MusComm_Quit(w);
  Until("the link's end", [&] { return GameCommSys_BootCheck(commSys_) == 0; });
  // Unlike the lost child above, an agreed exit must leave no network error behind.
  if (QJL_NetErrCheck() != 0) Fail("the exit was an error");
  if (!QJL_NetIsEnded()) Fail("the link was left up");
  Say("ended");
  Done();
}

// GoogleTest passes over DISABLED_ tests unless told to run them, which keeps a lone side out of a
// normal run. Both bodies are the same: Run asks IsParent which side it plays.
TEST_F(MusCommPair, DISABLED_Parent) { Run(); }
TEST_F(MusCommPair, DISABLED_Child) { Run(); }

} // namespace mus_comm_pair_test
