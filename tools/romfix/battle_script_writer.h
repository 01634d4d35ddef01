// Battle script members as the battle engines read them: 32-bit words, a
// command number and its operands one word each; jump operands name a
// label and hold the words from the end of their command to it. A message
// operand is its id, its kind and as many words as the kind takes.
#pragma once
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "romfix/script_writer.h"

namespace romfix {

// Turns commands given by name into a script of 32-bit words. A writer's Op hands its command
// table to Named, which finds the entry and has Command check the arguments against the operand
// kinds and append the words. An operand that names a label is appended with a provisional value
// and noted in jumps_; Words() fills in the real one, and Bytes() goes through Words(). A label
// may therefore be set after the commands that use it, but must exist before the words are asked
// for.
struct BattleCmd {
  unsigned number;
  const char *name;
  // Space-separated operand kinds: word, jump or message.
  const char *operands;
};

// The number written to the script is the entry's first field, not its position, and lookup goes
// by name. The operand kinds fix how many arguments Op needs and in what order: CompareVarToValue
// has three words and a jump, so it takes four arguments and fills five words with its number.
inline const BattleCmd kBattleCmds[] = {
    {0, "PlayEncounterAnimation", ""},
    {1, "SetVoskelEncounter", "word"},
    {2, "VoskelSlideIn", "word"},
    {3, "VoskelSendOut", "word"},
    {4, "RecallVoskel", "word"},
    {5, "DeleteVoskel", "word"},
    {6, "SetTrainerEncounter", "word"},
    {7, "ThrowVoskball", "word word"},
    {8, "TrainerSlideOut", "word"},
    {9, "TrainerSlideIn", "word word"},
    {10, "BackgroundSlideIn", ""},
    {11, "HealthBoxSlideIn", "word"},
    {12, "HealthBoxSlideInDelay", "word"},
    {13, "HealthBoxSlideOut", "word"},
    {14, "Wait", ""},
    {15, "CalcDamage", ""},
    {16, "CalcMaxDamage", ""},
    {17, "PrintAttackMessage", ""},
    {18, "PrintMessage", "message"},
    {19, "PrintGlobalMessage", "message"},
    {20, "PrintBufferedMessage", ""},
    {21, "BufferMessage", "message"},
    {22, "BufferLocalMessage", "word message"},
    {23, "PlayMoveAnimation", "word"},
    {24, "PlayMoveAnimationOnVrens", "word word word"},
    {25, "FlickerVren", "word"},
    {26, "UpdateHealthBarValue", "word"},
    {27, "UpdateHealthBar", "word"},
    {28, "TryFaintVren", "word"},
    {29, "PlayFaintAnimation", ""},
    {30, "WaitButtonABTime", "word"},
    {31, "PlaySound", "word word"},
    {32, "CompareVarToValue", "word word word jump"},
    {33, "CompareVrenDataToValue", "word word word word jump"},
    {34, "FadeOutBattle", ""},
    {35, "GoToSubscript", "word"},
    {36, "GoToEffectScript", ""},
    {37, "GoToMoveScript", "word"},
    {38, "CalcCrit", ""},
    {39, "CalcExpGain", "jump"},
    {40, "StartGetExpTask", ""},
    {41, "WaitGetExpTask", ""},
    {42, "Dummy2A", "word"},
    {43, "ShowParty", ""},
    {44, "WaitVrenSelection", ""},
    {45, "SwitchAndUpdateVren", "word"},
    {46, "GoToIfAnySwitches", "jump"},
    {47, "StartCatchVrenTask", "word"},
    {48, "WaitCatchVrenTask", ""},
    {49, "SetMultiHit", "word word"},
    {50, "UpdateVar", "word word word"},
    {51, "ChangeStatStage", "jump jump jump"},
    {52, "UpdateVrenData", "word word word word"},
    {53, "ClearVolatileStatus", "word word"},
    {54, "ToggleVanish", "word word"},
    {55, "CheckAbility", "word word word jump"},
    {56, "Random", "word word"},
    {57, "UpdateVarFromVar", "word word word"},
    {58, "UpdateVrenDataFromVar", "word word word word"},
    {59, "GoTo", "jump"},
    {60, "Call", "word"},
    {61, "CallFromVar", "word"},
    {62, "SetMirrorMove", ""},
    {63, "ResetAllStatChanges", ""},
    {64, "LockMoveChoice", "word"},
    {65, "UnlockMoveChoice", "word"},
    {66, "SetHealthBoxStatusIcon", "word word"},
    {67, "PrintTrainerMessage", "word word"},
    {68, "PayPrizeMoney", ""},
    {69, "PlayBattleAnimation", "word word"},
    {70, "PlayBattleAnimationOnVrens", "word word word"},
    {71, "PlayBattleAnimationFromVar", "word word"},
    {72, "PrintRecallMessage", "word"},
    {73, "PrintSendOutMessage", "word"},
    {74, "PrintEncounterMessage", "word"},
    {75, "PrintFirstSendOutMessage", "word"},
    {76, "PrintBufferedTrainerMessage", "word"},
    {77, "TryConversion", "jump"},
    {78, "CompareVarToVar", "word word word jump"},
    {79, "CompareVrenDataToVar", "word word word word jump"},
    {80, "AddPayDayMoney", ""},
    {81, "TryLightScreen", "jump"},
    {82, "TryReflect", "jump"},
    {83, "TryMist", "jump"},
    {84, "TryOHKOMove", ""},
    {85, "DivideVarByValue", "word word"},
    {86, "DivideVarByVar", "word word"},
    {87, "TryMimic", "jump"},
    {88, "Metronome", ""},
    {89, "TryDisable", "jump"},
    {90, "Counter", ""},
    {91, "MirrorCoat", ""},
    {92, "TryEncore", "jump"},
    {93, "TryConversion2", "jump"},
    {94, "TrySketch", "jump"},
    {95, "TrySleepTalk", "jump"},
    {96, "CalcFlailPower", ""},
    {97, "TrySpite", "jump"},
    {98, "TryPartyStatusRefresh", ""},
    {99, "TryStealItem", "jump jump"},
    {100, "TryProtection", "jump"},
    {101, "TrySubstitute", "jump"},
    {102, "TryWhirlwind", "jump"},
    {103, "Transform", ""},
    {104, "TrySpikes", "jump"},
    {105, "CheckSpikes", "word jump"},
    {106, "TryPerishSong", "jump"},
    {107, "GetVrenBySpeedOrder", "word"},
    {108, "GoToIfValidVren", "word jump"},
    {109, "EndOfTurnWeatherEffect", "word"},
    {110, "CalcRolloutPower", ""},
    {111, "CalcFuryCutterPower", ""},
    {112, "TryAttract", "jump"},
    {113, "TrySafeguard", "jump"},
    {114, "Present", "jump"},
    {115, "CalcMagnitudePower", ""},
    {116, "TryReplaceFaintedVren", "word word jump"},
    {117, "RapidSpin", ""},
    {118, "WeatherHPRecovery", ""},
    {119, "CalcHiddenPowerParams", ""},
    {120, "CopyStatStages", ""},
    {121, "TryFutureSight", "jump"},
    {122, "CheckMoveHit", "word word word jump"},
    {123, "TryTeleport", "jump"},
    {124, "BeatUp", ""},
    {125, "FollowMe", ""},
    {126, "TryHelpingHand", "jump"},
    {127, "TrySwapItems", "jump jump"},
    {128, "TryWish", "jump"},
    {129, "TryAssist", "jump"},
    {130, "TrySetMagicCoat", "jump"},
    {131, "MagicCoat", ""},
    {132, "CalcRevengePowerMul", ""},
    {133, "TryBreakScreens", "jump"},
    {134, "TryYawn", "jump"},
    {135, "TryKnockOff", "jump"},
    {136, "CalcHPFalloffPower", ""},
    {137, "TryImprison", "jump"},
    {138, "TryGrudge", "jump"},
    {139, "TrySnatch", "jump"},
    {140, "CalcWeightBasedPower", ""},
    {141, "CalcWeatherBallParams", ""},
    {142, "TryPursuit", "jump"},
    {143, "ApplyTypeEffectiveness", ""},
    {144, "IfTurnFlag", "word word word jump"},
    {145, "SetTurnFlag", "word word word"},
    {146, "CalcGyroBallPower", ""},
    {147, "TryMetalBurst", "jump"},
    {148, "CalcPaybackPower", ""},
    {149, "CalcTrumpCardPower", ""},
    {150, "CalcWringOutPower", ""},
    {151, "TryMeFirst", "jump"},
    {152, "TryCopycat", "jump"},
    {153, "CalcPunishmentPower", ""},
    {154, "TrySuckerPunch", "jump"},
    {155, "CheckSideCondition", "word word word jump"},
    {156, "TryFeint", "jump"},
    {157, "CheckCanShareStatus", "jump"},
    {158, "TryLastResort", "jump"},
    {159, "TryToxicSpikes", "jump"},
    {160, "CheckToxicSpikes", "word jump"},
    {161, "CheckIgnorableAbility", "word word word jump"},
    {162, "IfSameSide", "word word jump"},
    {163, "GenerateEndOfBattleItem", ""},
    {164, "TrickRoom", ""},
    {165, "IfMovedThisTurn", "word jump"},
    {166, "CheckItemHoldEffect", "word word word jump"},
    {167, "GetItemHoldEffect", "word word"},
    {168, "GetItemEffectParam", "word word"},
    {169, "TryCamouflage", "jump"},
    {170, "GetTerrainMove", ""},
    {171, "GetTerrainSecondaryEffect", ""},
    {172, "CalcNaturalGiftParams", "jump"},
    {173, "TryPluck", "jump jump"},
    {174, "TryFling", "jump"},
    {175, "YesNoMenu", "word"},
    {176, "WaitYesNoResult", "jump jump"},
    {177, "ChooseVoskelMenu", ""},
    {178, "WaitVoskelMenuResult", "jump"},
    {179, "SetLinkBattleResult", ""},
    {180, "CheckStealthRock", "word jump"},
    {181, "CheckEffectActivation", "jump"},
    {182, "CheckChatterActivation", "jump"},
    {183, "GetCurrentMoveData", "word"},
    {184, "SetMosaic", "word word word"},
    {185, "ChangeForm", "word"},
    {186, "SetBattleBackground", ""},
    {187, "UseBagItem", "word"},
    {188, "TryEscape", "word jump"},
    {189, "ShowBattleStartPartyGauge", "word"},
    {190, "HideBattleStartPartyGauge", "word"},
    {191, "ShowPartyGauge", "word"},
    {192, "HidePartyGauge", "word"},
    {193, "LoadPartyGaugeGraphics", ""},
    {194, "FreePartyGaugeGraphics", ""},
    {195, "IncrementGameRecord", "word word word"},
    {196, "RestoreSprite", "word"},
    {197, "TriggerAbilityOnHit", "jump"},
    {198, "SpriteToOAM", "word"},
    {199, "OAMToSprite", "word"},
    {200, "CheckBlackOut", "word jump"},
    {201, "BoostRandomStatBy2", "jump"},
    {202, "RemoveItem", "word"},
    {203, "TryRecycle", "jump"},
    {204, "TriggerHeldItemOnHit", "jump"},
    {205, "PrintBattleResultMessage", ""},
    {206, "PrintEscapeMessage", ""},
    {207, "PrintForfeitMessage", ""},
    {208, "CheckHoldOnWith1HP", "word"},
    {209, "TryRestoreStatusOnSwitch", "word jump"},
    {210, "CheckSubstitute", "word jump"},
    {211, "CheckIgnoreWeather", "jump"},
    {212, "SetRandomTarget", "word"},
    {213, "TriggerHeldItemOnPivotMove", "jump"},
    {214, "RefreshSprite", "word"},
    {215, "PlayMoveHitSound", "word"},
    {216, "PlayBGM", "word word"},
    {217, "CheckSafariGameDone", "jump"},
    {218, "WaitTime", "word"},
    {219, "CheckCurMoveIsType", "word jump"},
    {220, "LoadArchivedVrenData", "word word word"},
    {221, "RefreshVrenData", "word"},
    {222, "End", ""},
};

// The words a message's kind takes after its id and kind.
inline unsigned BattleMessageOperands(uint32_t kind) {
  // Kind 0 and kinds above 60 take no further words. Kind 9 takes 2, so a message of that kind
  // fills four words: id, kind and two values.
  if (kind >= 1 && kind <= 8) return 1;
  if (kind >= 9 && kind <= 30) return 2;
  if (kind >= 31 && kind <= 51) return 3;
  if (kind >= 52 && kind <= 59) return 4;
  return kind == 60 ? 6 : 0;
}

// Scripts of 32-bit words: a command number, then one word an operand.
// Operands of the kinds "jump" and "table" name a label and hold the words
// from the end of their command to it, "rel" the words from its own word,
// "target" the label's word from the start; a "message" is its id, its
// kind and the words the kind takes; a "list" (last) is a count and the
// operands left; every other kind is a plain word.
template <class Self> class WordScriptWriter {
 public:
  // Words as they are: a command past the table, a cut operand list.
  Self &Word(uint32_t w) {
    // Nothing is checked or resolved here. Jumps of earlier commands keep their offsets' starting
    // point, since Command settles it before it returns.
    words_.push_back(w);
    return self();
  }
  Self &Label(const std::string &name) {
    // The label stands for the next word to be written, so one set after the last command points
    // just past the script. Setting a name again moves it, and earlier jumps to it follow, because
    // labels are looked up only in Words().
    labels_[name] = words_.size();
    return self();
  }
  // The position the next word takes.
  size_t Size() const { return words_.size(); }
  // Works on a copy, so words_ keeps its provisional values and the writer can be extended and
  // asked again. Throws std::invalid_argument if an operand names a label that was never set.
  std::vector<uint32_t> Words() const {
    std::vector<uint32_t> w = words_;
    // A GoTo at word 0 has its operand at word 1 and ends at 2, so a label at word 5 gives 3. A
    // label at word 0 gives -2, stored as 0xFFFFFFFE; the subtraction is done in signed 64 bits so
    // that backward jumps come out as two's complement.
    for (const Jump &j : jumps_)
      w[j.at] = j.absolute ? (uint32_t)At(j.label) : (uint32_t)((int64_t)At(j.label) - (int64_t)j.end);
    return w;
  }
  // Each word is written low byte first: 0x11223344 becomes 44 33 22 11. Labels are resolved on
  // the way, so this throws in the same cases as Words().
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b;
    for (uint32_t w : Words())
      for (int i = 0; i < 4; i++) b.push_back((uint8_t)(w >> (8 * i)));
    return b;
  }

 protected:
  // Takes the table by reference to an array so that its length is deduced and no end entry is
  // needed. The name must match exactly, and the first match is used. The parameter what only
  // words the error, as in "no battle command Foo".
  template <class Cmd, size_t N> Self &Named(const Cmd (&cmds)[N], const std::string &name, std::vector<ScriptArg> args,
                                             const char *what) {
    for (const Cmd &c : cmds)
      if (name == c.name) return Command(c.number, c.name, c.operands, args);
    throw std::invalid_argument(std::string("no ") + what + " command " + name);
  }
  // Throws instead of returning a default, so a misspelt label can't turn into a plausible offset.
  // Op doesn't call this, so the error appears when the words are built, not where the command was
  // added.
  size_t At(const std::string &label) const {
    auto it = labels_.find(label);
    if (it == labels_.end()) throw std::invalid_argument("no label " + label);
    return it->second;
  }

 private:
  // An operand still to be filled in: at is its index in words_, and end is the index its offset
  // is counted from. An end of 0 means the command isn't complete yet; no real end can be 0,
  // because the command number always comes before the operands.
  struct Jump {
    size_t at, end;
    std::string label;
    // When set, the operand becomes the label's own index and end plays no part in the value.
    bool absolute = false;
  };
  // Valid only while Self is the class that derives from WordScriptWriter<Self>; it lets the
  // shared methods return the derived type for chaining.
  Self &self() { return static_cast<Self &>(*this); }
  // Appends one command, walking the operand kinds and the arguments side by side, with a as the
  // next unused argument. Too few or too many arguments throw std::invalid_argument with the
  // command's name.
  Self &Command(unsigned number, const char *name, const char *operands, const std::vector<ScriptArg> &args) {
    std::vector<std::string> kinds;
    // The added space ends the last kind too, so find always succeeds while s isn't empty. Without
    // it, npos + 1 would wrap to 0, erase would remove nothing and the loop wouldn't end. An empty
    // operand string becomes a single space, which yields an empty piece and no kind.
    for (std::string k, s = std::string(operands) + " "; !s.empty(); s.erase(0, s.find(' ') + 1))
      if (!(k = s.substr(0, s.find(' '))).empty()) kinds.push_back(k);
    words_.push_back(number);
    size_t a = 0;
    for (const std::string &k : kinds) {
      if (k == "message") {
        // Checked in two steps: the id and kind must be there before the kind can be read, and
        // only the kind tells how many more arguments are needed.
        if (a + 2 > args.size()) throw std::invalid_argument(std::string(name) + ": message operands");
        const unsigned n = BattleMessageOperands(args[a + 1].value);
        if (a + 2 + n > args.size()) throw std::invalid_argument(std::string(name) + ": message operands");
        // The message's arguments go in by value only; a label given here isn't noted for
        // resolving.
        for (unsigned i = 0; i < 2 + n; i++) words_.push_back(args[a++].value);
        continue;
      }
      if (k == "list") {  // a count, then that many words: the operands left
        // Takes all the arguments that are left, which is why a list has to be the last kind. For
        // "word list" and four arguments the words are the number, the first argument, the count 3
        // and the three values; with none left, the count is 0.
        words_.push_back((uint32_t)(args.size() - a));
        while (a < args.size()) words_.push_back(args[a++].value);
        continue;
      }
      if (a >= args.size()) throw std::invalid_argument(std::string(name) + ": operand count");
      const ScriptArg &arg = args[a++];
      // The jump is noted before the operand is pushed, so words_.size() is the operand's own
      // index. Its end stays 0 for now, since more operands of this command may follow. An
      // argument without a label isn't noted and keeps its value as the offset.
      if ((k == "jump" || k == "table") && !arg.label.empty()) jumps_.push_back({words_.size(), 0, arg.label});
      // "rel": counted from the operand's own word; "target": the label's
      // word from the start.
      if (k == "rel" && !arg.label.empty()) jumps_.push_back({words_.size(), words_.size(), arg.label});
      // The 1 is there only to differ from 0, so that the loop at the end of the command passes
      // over this entry.
      if (k == "target" && !arg.label.empty()) jumps_.push_back({words_.size(), 1, arg.label, true});
      // For a labelled operand this holds the place until Words() overwrites it in its copy.
      words_.push_back(arg.value);
    }
    // Arguments left over after the last kind are an error, so a call can't silently lose one.
    if (a != args.size()) throw std::invalid_argument(std::string(name) + ": operand count");
    // Earlier commands have already set their ends, so this touches only the jumps just added.
    // ChangeStatStage at word 10 has its operands at 11 to 13, and all three offsets are counted
    // from 14, not from the word after each operand.
    for (Jump &j : jumps_)
      if (j.end == 0) j.end = words_.size();
    return self();
  }
  std::vector<uint32_t> words_;
  // Positions are word indexes, not byte offsets, just as the jump offsets are counted in words.
  std::map<std::string, size_t> labels_;
  std::vector<Jump> jumps_;
};

// Passes itself as Self, so Word and Label return a BattleScriptWriter and Op can follow them in a
// chain.
class BattleScriptWriter : public WordScriptWriter<BattleScriptWriter> {
 public:
  // A command by name (without its BtlCmd_ prefix) with its operands.
  BattleScriptWriter &Op(const std::string &name, std::vector<ScriptArg> args = {}) {
    return Named(kBattleCmds, name, std::move(args), "battle");
  }
};

}  // namespace romfix
