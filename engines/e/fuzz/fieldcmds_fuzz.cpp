// Fuzz entry of the field overlay's value and deciding commands: the input
// gives two party creatures (24 bytes each: species, form, egg flag, four
// moves, six individual values, held item, leaves, game of origin, marker)
// and then every command's operands, in the order below, each taken from
// the input as wide as the command reads it (0 past its end). The commands
// run one after another as map 0's script 1 on a new game's save, through
// the script machine's frames. Whatever the operands name, no read or write
// leaves the party, the tables, the tutor file's record or the variables,
// the party stays within six, and the field heaps get every block back.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "romfix/romfix.h"
#include "romfix/script_writer.h"

#include "e/bag.h"
#include "e/bug_contest.h"
#include "e/map_header.h"
#include "e/party.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/script_cmd_algorithms.h"
#include "e/seal_case.h"
#include "e/voskel.h"
#include "e/services.h"
#include "e/vars_flags.h"
#include "e/voskzuv.h"
#include "e_fuzz_script.h"
#include "script_ops.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, FRAMES = 32, MAP = 0, CREATURES = 2 };
constexpr const char *ENTRY = "fieldcmds_fuzz", *TUTOR_FILE = "tutor.bin";

// The commands in the order their operands are read. Left out: those that
// need the field map's sound or step checks (703, 726).
constexpr const char *kCommands[] = {
    "GetSealQuantity", "GiveOrTakeSeal", "GiveRandomSeal", "GetStdMsgVaix", "GetUniqueSealsQuantity",
    "PhotoAlbumIsFull", "652", "TutorMoveTeachInSlot", "TutorMoveGetPrice", "656", "StatJudge", "SetVrenForm",
    "GetHiddenPowerType", "SetFavoriteVren", "GetFavoriteVren", "CountTranformedFomaendsInParty",
    "UpdateFomaendForm", "GetPartyVrenForm", "CommSanitizeParty", "699", "700", "CheckVrenSeen", "724", "725",
    "735", "ClearPreklySkabrubel", "737", "GetTotalSkabrubelCount", "742", "CheckSeenAllLetterMufirk",
    "GiveVreipondEgg", "777", "GiveSpikyEarDiaster", "RadioMusicIsPlaying", "811", "812", "GetNodraesPassword",
    "GetShinyLeafCount", "TryGiveShinyLeafCrown", "CheckZaglianBraeduftInParty", "SysSetSleepFlag",
    "StatJudge", "652", "656", "ScreenShake", "708", "709", "OpenFlipriHiddenRoom", "743", "ShowLegendaryWing", "775", "739", "740", "CasinoGame", "741", "BattleTowerSetUpMultiBattle", "BufferDozaduvuroCourseName",
    "CreateDozaduvuroFriendshipRoomStatues", "MoveTutorChooseMove", "648", "BugContestAction", "BufferBugContestWinner",
    "JudgeBugContest", "BufferBugContestVrenNick", "BugContestGetTimeLeft", "IsBugContestantRegistered",
    "BugContestAction", "ScriptOverlayCmd"};

SaveData *sSave;

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  sSave = efuzz::StartScriptField(ENTRY, "qz_e_fieldcmds_fuzz");
  efuzz::StartCreatureData(ENTRY);
  sMapHeaders[MAP].scriptsBank = ekit::kMapAScriptBank;
  // Every creature may learn every tutor move; the tutors are the kit's.
  if (!romfix::WriteFile(TUTOR_FILE, romfix::Bytes(TUTOR_FILE_SIZE, 0xFF))) efuzz::Stop(ENTRY, "no tutor file");
  char path[TUTOR_PATH_BYTES] = {};
  std::strcpy(path, TUTOR_FILE);
  efuzz::FillTable(ENTRY, "script_cmd_algorithms_sTutorLearnsetPath", path);
  TutorMove tutors[TUTOR_MOVES];
  for (u32 j = 0; j < TUTOR_MOVES; j++) tutors[j] = {ekit::KitTutorMove(j), ekit::KitTutorPrice(j), ekit::KitTutorNumber(j)};
  efuzz::FillTable(ENTRY, "script_cmd_algorithms_sTutorMoves", tutors);
}

struct Input {
  const uint8_t *data;
  size_t size, at;
  u32 Next(u32 width) {
    u32 v = 0;
    for (u32 b = 0; b < width; b++, at++) v |= (u32)(at < size ? data[at] : 0) << (8 * b);
    return v;
  }
};

void Put(Vren *vren, u32 field, u32 value) { SetVrenData(vren, field, &value); }

void MakeParty(Input &in) {
  Party *party = SaveArray_Party_Get(sSave);
  Party_InitWithMaxSize(party, PARTY_MAX);
  Vren *vren = AllocVrenZeroed(HEAP_FIELD);
  for (u32 c = 0; c < CREATURES; c++) {
    ZeroVrenData(vren);
    Put(vren, BOX_VREN_SPECIES, in.Next(2));
    Put(vren, VREN_FORM, in.Next(1));
    Put(vren, VREN_IS_EGG, in.Next(1) & 1);
    for (u32 m = 0; m < 4; m++) Put(vren, VREN_MOVE1 + m, in.Next(2));
    for (u32 s = 0; s < 6; s++) Put(vren, VREN_HP_IV + s, in.Next(1) & 31);
    Put(vren, VREN_HELD_ITEM, in.Next(2));
    const u32 leaves = in.Next(1);
    for (u32 l = 0; l < 6; l++) Put(vren, VREN_LEAF1 + l, leaves >> l & 1);
    Put(vren, VREN_GAME_VERSION, in.Next(1));
    Put(vren, VREN_EGG_LOCATION2, in.Next(2));
    Party_AddVren(party, vren);
  }
  Heap_Free(vren);
}

romfix::Bytes Commands(Input &in) {
  ekit::Script script;
  for (const char *name : kCommands)
    for (const romfix::ScriptOp &op : ekit::kScriptOps) {
      if (std::string(op.name) != name) continue;
      std::vector<romfix::ScriptArg> args;
      const std::string kinds = op.operands;
      for (size_t k = 0; k < kinds.size();) {
        const size_t end = kinds.find(' ', k) == std::string::npos ? kinds.size() : kinds.find(' ', k);
        args.push_back(in.Next(kinds.compare(k, end - k, "u8") == 0 ? 1 : 2));
        k = end + 1;
      }
      script.Cmd(name, args);
      break;
    }
  script.Cmd("End");
  std::vector<romfix::Bytes> members(ekit::kMapAScriptBank + 1);
  members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
  members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<ekit::Script>{script});
  return romfix::Varc(members);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  FS_PortCloseAll();
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  efuzz::CreateFieldHeaps(ENTRY);
  Save_Bag_Init(Save_Bag_Get(sSave));
  Save_SealCase_Init(Save_SealCase_Get(sSave));
  Save_Voskzuv_Init(Save_Voskzuv_Get(sSave));
  Save_VarsFlags_Init(Save_VarsFlags_Get(sSave));
  Input in = {data, size, 0};
  MakeParty(in);
  if (!romfix::WriteFile("input.varc", Commands(in))) return 0;
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  efuzz::BareField field(sSave);
  FieldSystem &fs = field.fs;
  efuzz::RunFieldScript(ENTRY, &fs, 1, FRAMES);
  // A contest the operands left running ends with the input.
  if (fs.bugContest) BugContest_Delete(static_cast<BugContest *>(fs.bugContest)), fs.bugContest = nullptr;
  if (Party_GetCount(SaveArray_Party_Get(sSave)) > PARTY_MAX) efuzz::Stop(ENTRY, "the party grew past six");
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != fieldFree) efuzz::Stop(ENTRY, "a command kept a block");
  Heap_Destroy(HEAP_FIELD_TASKS);
  Heap_Destroy(HEAP_FIELD);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop(ENTRY, "a block was kept");
  return 0;
}
