// The cross-game link's accessors on the continued game: without a session
// the player's own season and edition; in a visited world its season and
// edition; and the session work's flags, icon and neighbours, on a work
// put where the session keeps it (no session runs in this build).
#include <cstring>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/boot_continue.h"
#include "m1/event_work.h"
#include "m1/field_status.h"
#include "m1/game_comm_sys.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/intrude_access.h"
#include "m1/player_info.h"
#include "m1/services.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_intrude_access_test {

constexpr u32 kPlayerBlock = 28, kSeasonAt = 115;

class IntrudeAccessRun : public m1test::FieldRunTest {
 protected:
  static void OnField(u8 season, const std::function<void(GSYS *, GameData *, GameCommSys *)> &check) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    save[kPlayerBlock][kSeasonAt] = season;
    ASSERT_TRUE(ContinueIntoTheField(
        [&](GSYS *gsys) { check(gsys, GSYS_GetGameData(gsys), GSYS_GetGameCommSystem(gsys)); }, 0, nullptr, save));
  }
  // The session's work where the communication system keeps it while the
  // session runs, for the body only.
  static void WithSession(GameCommSys *comm, IntrudeCommWork *w, const std::function<void()> &body) {
    const u8 mode = comm->mode, seq = comm->seq;
    void *work = comm->work;
    comm->mode = GAMECOMM_TESSARI, comm->seq = GAMECOMM_SEQ_UPDATE, comm->work = w;
    body();
    comm->mode = mode, comm->seq = seq, comm->work = work;
  }
};

// Without a session: the saved season, this edition, no link work, link
// and icon states 0, every neighbour the own world, nobody flagged.
TEST_F(IntrudeAccessRun, AtHomeTheOwnSeasonAndEdition) {
  OnField(2, [](GSYS *gsys, GameData *gd, GameCommSys *comm) {
    EXPECT_EQ(GameSystem_GetSeason(gsys), 2u);
    EXPECT_EQ(getGameOrigin(comm), 21u);
    EXPECT_EQ(Intrude_GetCommWork(comm), nullptr);
    EXPECT_EQ(Intrude_GetLinkStatus(comm), 0u);
    EXPECT_EQ(Intrude_GetPanelIconState(comm), 0u);
    EXPECT_TRUE(Intrude_IsNeighbourOwnWorld(comm, gd, 2));
    EXPECT_EQ(Intrude_CountFlaggedMembers(comm), 0u);
    EXPECT_EQ(Intrude_GetMyNetID(comm), (u32)GameData_GetNetID(gd));
    EXPECT_TRUE(Intrude_CanBootGameComm(gsys));
    EXPECT_EQ(Intrude_GetVisitedWorldKind(comm, gd), 0u);
    EXPECT_TRUE(Intrude_IsJoinableZone(m1kit::kZoneA));
    EXPECT_FALSE(Intrude_IsJoinableZone(m1kit::kZoneB));
  });
}

// In a visited world: its stored season and its player's edition; when the
// visited net id is the own one, the own season but the own player's
// version; a peer of another engine counts by bit 16 of its trainer id.
TEST_F(IntrudeAccessRun, InAVisitedWorldItsSeasonAndEdition) {
  OnField(2, [](GSYS *gsys, GameData *gd, GameCommSys *comm) {
    const u32 own = GameData_GetNetID(gd), peer = own == 1 ? 2 : 1;
    GameData_SetForceSeasonSync(gd, 1);
    GameData_SetVisitNetID(gd, (u8)peer);
    GameData_SetPlayerSeason(gd, peer, 3);
    PlayerInfo *visited = Intrude_GetPlayerInfo(gd, peer);
    ASSERT_NE(visited, nullptr);
    PlayerInfo_SetVersion(visited, 20);
    EXPECT_EQ(GameSystem_GetSeason(gsys), 3u);
    EXPECT_EQ(getGameOrigin(comm), 20u);
    EXPECT_EQ(Intrude_GetVisitedWorldKind(comm, gd), 0u) << "the field status says home";
    FieldStatus_SetInLinkedWorld(GameData_GetFieldStatus(gd), 1);
    EXPECT_EQ(Intrude_GetVisitedWorldKind(comm, gd), 1u);
    PlayerInfo_SetVersion(visited, 21);
    EXPECT_EQ(Intrude_GetVisitedWorldKind(comm, gd), 2u);
    EXPECT_EQ(getVisitedWorldMode(comm, gd), 2u) << "the colour tables' name for it";
    GameCommSys_SetCounter(comm, 1);
    EXPECT_FALSE(Intrude_CanBootGameComm(gsys));
    GameCommSys_ClearCounter(comm);
    GameData_SetVisitNetID(gd, (u8)own);
    EXPECT_EQ(GameSystem_GetSeason(gsys), 2u);
    EXPECT_EQ(getGameOrigin(comm), PlayerInfo_GetVersion((PlayerInfo *)GetGameDataPlayerInfo(gd)));
    EXPECT_EQ(Intrude_GetVisitedWorldKind(comm, gd), 0u);
    const struct {
      u32 version, trainer, want;
    } versions[] = {{20, 0, 20}, {21, 1u << 16, 21}, {7, 1u << 16, 20}, {7, 0xFFFEFFFF, 21}, {0, 0, 21}};
    for (const auto &v : versions) EXPECT_EQ(Intrude_ResolveEditionVersion(v.version, v.trainer), v.want) << v.version;
    GameData_SetForceSeasonSync(gd, 0);
    FieldStatus_SetInLinkedWorld(GameData_GetFieldStatus(gd), 0);
  });
}

// The session work: its link status by the session record and the story
// flags, the icon, the neighbours (index 0 backwards wraps to the count),
// the request bits, the flagged members, the host's name, the zone notices.
TEST_F(IntrudeAccessRun, TheSessionWorksFlagsAndNeighbours) {
  OnField(0, [](GSYS *, GameData *gd, GameCommSys *comm) {
    IntrudeCommWork w{};
    w.netId = 1;
    w.memberCount = 2;
    WithSession(comm, &w, [&] {
      EXPECT_EQ(Intrude_GetCommWork(comm), &w);
      EXPECT_EQ(Intrude_GetMyNetID(comm), 1u);
      EXPECT_EQ(Intrude_GetLinkStatus(comm), 1u) << "no session yet";
      EXPECT_EQ(Intrude_GetPanelIconState(comm), 1u);
      w.session.active = 1;
      w.session.targetNetId = 1;
      EXPECT_EQ(Intrude_GetLinkStatus(comm), 2u);
      w.session.targetNetId = 0;
      EXPECT_EQ(Intrude_GetLinkStatus(comm), 1u);
      EventWork_FlagSet(GameData_GetEventWork(gd), 2431);
      EventWork_FlagSet(GameData_GetEventWork(gd), 2432);
      EXPECT_EQ(Intrude_GetLinkStatus(comm), 3u);
      EXPECT_EQ(Intrude_GetPanelIconState(comm), 2u);
      Intrude_SetIconSeen(comm);
      EXPECT_EQ(Intrude_GetPanelIconState(comm), 3u);
      const struct {
        u16 index;
        u32 direction, netId;
        BOOL own;
      } neighbours[] = {{0, 2, 2, TRUE}, {0, 2, 1, FALSE}, {1, 2, 0, TRUE}, {2, 3, 0, TRUE}, {1, 3, 2, TRUE}, {0x09, 3, 2, TRUE}};
      for (const auto &n : neighbours) {
        w.memberIndex = n.index;
        w.netId = (u8)n.netId;
        EXPECT_EQ(Intrude_IsNeighbourOwnWorld(comm, gd, n.direction), n.own) << n.index << " " << n.direction;
      }
      w.netId = 1;
      w.iconFlags = 0x10;
      EXPECT_FALSE(Intrude_ConsumeEventRequest(&w, 2, 0));
      EXPECT_TRUE(Intrude_ConsumeEventRequest(&w, 1, 0));
      EXPECT_EQ(w.iconFlags & 0x30, 0);
      w.iconFlags = 0x20;
      EXPECT_TRUE(Intrude_ConsumeEventRequest(&w, 2, 0));
      EXPECT_EQ(w.iconFlags & 0x30, 0x30) << "mask 2 still toggles bit 0";
      w.requestFlags = 0x80000000u;
      EXPECT_FALSE(Intrude_IsRequestPending(&w)) << "a session is active";
      w.session.active = 0;
      EXPECT_TRUE(Intrude_IsRequestPending(&w));
      EXPECT_EQ(Intrude_CountFlaggedMembers(comm), 0u) << "no session";
      w.session.active = 1;
      EXPECT_EQ(Intrude_CountFlaggedMembers(comm), 1u) << "none flagged counts one";
      w.memberStatus[0] = 0x20, w.memberStatus[2] = 0x21;
      EXPECT_EQ(Intrude_CountFlaggedMembers(comm), 2u);
      QJL_StrBuf *name = QJL_StrBufCreate(16, 4);
      w.session.targetNetId = (u8)GameData_GetNetID(gd);
      EXPECT_TRUE(Intrude_GetVisitedPlayerName(comm, name));
      QJL_StrBuf *own = copyTrainerNameToNewStrbuf((PlayerInfo *)GetGameDataPlayerInfo(gd), 4);
      EXPECT_TRUE(QJL_StrBufCmp(name, own));
      EXPECT_GT(QJL_StrBufGetCharCount(name), 0u);
      QJL_StrBufFree(own);
      QJL_StrBufFree(name);
      w.zoneFlags = 0xFF;
      Intrude_OnZoneChange(comm);
      EXPECT_EQ(w.zoneFlags, 0xF3);
      EXPECT_EQ(Intrude_GetMemberRecord(&w, 0), (u8 *)&w.session);
      EXPECT_EQ(Intrude_GetMemberRecord(&w, 2), w.members[1]);
      EXPECT_EQ(Intrude_GetMemberRecord(&w, 4), nullptr);
      EXPECT_FALSE(Intrude_IsSessionEndPending(comm)) << "not ending";
      comm->seq = GAMECOMM_SEQ_EXIT;
      EXPECT_EQ(Intrude_GetCommWork(comm), nullptr) << "while the system changes mode";
    });
  });
}

}  // namespace m1_intrude_access_test
