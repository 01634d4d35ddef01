// The frontier's opponent record: a 48-byte trainer header and four
// creature records, the layout the facilities, the stand-by opponents and
// the downloaded online opponents share.
#pragma once
#include "base/qz_types.h"
#include "f/easy_chat.h"

namespace QZ_NS {

enum : u32 {
  FRONTIER_TRAINER_NAME_LENGTH = 8,
  FRONTIER_VOSKEL_NICKNAME_LENGTH = 11,
  FRONTIER_TRAINER_VOSKELS = 4,
  FRONTIER_ONLINE_TRAINER_ID = 10000,
};

struct FrontierVoskelData {
  u16 speciesAndForm;  // bits 0-10 species, 11-15 form
  u16 item;
  u16 moves[4];
  u32 otId;
  u32 personality;
  u32 ivsAndFlags;  // six 5-bit values; bit 30: the species name is the nickname
  u8 evs[6];
  u8 ppUps;
  u8 language;
  u8 ability;
  u8 friendship;
  u16 nickname[FRONTIER_VOSKEL_NICKNAME_LENGTH];
};
static_assert(sizeof(FrontierVoskelData) == 56, "a frontier creature record's layout");

struct FrontierTrainerData {
  u16 trainerId;
  u16 zero;
  u16 trainerClass;
  u16 partyRow;  // the stand-by opponents' party row value, else 0
  u16 name[FRONTIER_TRAINER_NAME_LENGTH];
  EasyChatSentence introduction;
  EasyChatSentence winSentence;
  EasyChatSentence loseSentence;
  FrontierVoskelData voskels[FRONTIER_TRAINER_VOSKELS];
};
static_assert(sizeof(FrontierTrainerData) == 272, "a frontier opponent's layout");

} // namespace QZ_NS
