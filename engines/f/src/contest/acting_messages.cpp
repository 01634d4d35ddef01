// The acting stage's message rows chosen by category, and the rule for the
// moves a contestant may choose. A category past the five reads the first
// row, with one line.
#include <cstdio>

#include "f/acting_competition.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: rows of the stage's message table by category.
QZ_MACHDATA static u16 sActingIntroAnnouncementRows[5];
QZ_ASSET(QZ_GAME_CODE, "acting_messages_sActingIntroAnnouncementRows", sActingIntroAnnouncementRows, "u16*5")
QZ_MACHDATA static u16 sActingGoodMoveTypeRows[5];
QZ_ASSET(QZ_GAME_CODE, "acting_messages_sActingGoodMoveTypeRows", sActingGoodMoveTypeRows, "u16*5")
QZ_MACHDATA static u16 sActingBadMoveTypeRows[5];
QZ_ASSET(QZ_GAME_CODE, "acting_messages_sActingBadMoveTypeRows", sActingBadMoveTypeRows, "u16*5")

namespace {

u32 Category(u32 category) {
  if (category < 5) return category;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": acting stage: category %u read as 0\n", (unsigned)category);
  return 0;
}

}  // namespace

u32 Contest_GetActingCompetitionMessageIntroAnnouncement(u32 category) {
  return sActingIntroAnnouncementRows[Category(category)];
}

u32 Contest_GetActingCompetitionMessageGoodMoveType(u32 category) { return sActingGoodMoveTypeRows[Category(category)]; }

u32 Contest_GetActingCompetitionMessageBadMoveType(u32 category) { return sActingBadMoveTypeRows[Category(category)]; }

BOOL ActingCompetition_IsMoveSelectable(const ActingProgress *progress, u32 contestant, u32 move) {
  if (!move) return FALSE;
  contestant %= 4;
  return move != progress->lastTurnMoves[contestant] || move == (progress->lastResult.carry[contestant] & 0xFFFF);
}

}  // namespace QZ_NS
