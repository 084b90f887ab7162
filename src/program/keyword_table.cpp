// The KeywordTable, written once, and the letter and token indexes derived from it at compile
// time; static_asserts check that the indexes cover every token range exactly.
#include "program/keyword_table.h"

#include <array>
#include <cstddef>

#include "core/tokens.h"

namespace basic {
namespace {

// Maps keyword spellings to tokens and back from one hand-written array. Two indexes are computed
// from that array during compilation: running counts that give where each letter's entries start,
// and two 256-slot maps from a token byte to an entry's position. A lookup by letter slices the
// array through the first index, and a lookup by token goes through the second and yields a name.
// Nothing is built at run time and nothing is mutable, so lookups need no set-up call. Because the
// indexes hold positions, they are right only while the array stays sorted by first letter and
// free of duplicate tokens, which the build checks.
constexpr uint8_t Flag(KeywordFlag flag) { return static_cast<uint8_t>(flag); }

// Grouped by first letter; within a group, the order is the matching order (INPUT$ before
// INPUT, DEFINT before DEF).
constexpr KeywordEntry kEntries[] = {
    // A
    {"ALL", token::kAll, Flag(KeywordFlag::kPlain)},
    {"AND", token::kAnd, Flag(KeywordFlag::kPlain)},
    {"AS", token::kAs, Flag(KeywordFlag::kPlain)},
    {"AUTO", token::kAuto, Flag(KeywordFlag::kLineNumbers)},
    {"ABS", token::kFunctionPrefix, token::fn::kAbs},
    {"ASC", token::kFunctionPrefix, token::fn::kAsc},
    {"ATN", token::kFunctionPrefix, token::fn::kAtn},
    {"ATTR$", token::kFunctionPrefix, token::fn::kAttrstr},
    // B
    {"BASE", token::kBase, Flag(KeywordFlag::kPlain)},
    {"BEEP", token::kBeep, Flag(KeywordFlag::kPlain)},
    // C
    {"CALL", token::kCall, Flag(KeywordFlag::kPlain)},
    {"CHAIN", token::kChain, Flag(KeywordFlag::kPlain)},
    {"CLEAR", token::kClear, Flag(KeywordFlag::kPlain)},
    {"CLOSE", token::kClose, Flag(KeywordFlag::kPlain)},
    {"CLS", token::kCls, Flag(KeywordFlag::kPlain)},
    {"COMMON", token::kCommon, Flag(KeywordFlag::kPlain)},
    {"CONT", token::kCont, Flag(KeywordFlag::kPlain)},
    {"CREATE", token::kCreate, Flag(KeywordFlag::kDisabled)},
    {"CIRCLE", token::kCircle, Flag(KeywordFlag::kPlain)},
    {"CONSOLE", token::kConsole, Flag(KeywordFlag::kDisabled)},
    {"CDBL", token::kFunctionPrefix, token::fn::kCdbl},
    {"CINT", token::kFunctionPrefix, token::fn::kCint},
    {"COS", token::kFunctionPrefix, token::fn::kCos},
    {"CSNG", token::kFunctionPrefix, token::fn::kCsng},
    {"CSRLIN", token::kFunctionPrefix, token::fn::kCsrlin},
    {"CVD", token::kFunctionPrefix, token::fn::kCvd},
    {"CVI", token::kFunctionPrefix, token::fn::kCvi},
    {"CVS", token::kFunctionPrefix, token::fn::kCvs},
    {"COLOR", token::kFunctionPrefix, token::fn::kColor},
    {"COM", token::kFunctionPrefix, token::fn::kCom},
    {"CHR$", token::kFunctionPrefix, token::fn::kChrstr},
    {"CVKAN$", token::kDoubleBytePrefix, token::fn::kCvkanstr},
    // D
    {"DATA", token::kData, Flag(KeywordFlag::kPlain)},
    {"DEFINT", token::kDefint, Flag(KeywordFlag::kPlain)},
    {"DEFSNG", token::kDefsng, Flag(KeywordFlag::kPlain)},
    {"DEFDBL", token::kDefdbl, Flag(KeywordFlag::kPlain)},
    {"DEFSTR", token::kDefstr, Flag(KeywordFlag::kPlain)},
    {"DEF", token::kDef, Flag(KeywordFlag::kPlain)},
    {"DELETE", token::kDelete, Flag(KeywordFlag::kLineNumbers)},
    {"DIM", token::kDim, Flag(KeywordFlag::kPlain)},
    {"DSKF", token::kFunctionPrefix, token::fn::kDskf},
    {"DATE$", token::kFunctionPrefix, token::fn::kDatestr},
    // E
    {"ELSE", token::kElse, Flag(KeywordFlag::kLineNumbers)},
    {"END", token::kEnd, Flag(KeywordFlag::kPlain)},
    {"EQV", token::kEqv, Flag(KeywordFlag::kPlain)},
    {"ERASE", token::kErase, Flag(KeywordFlag::kPlain)},
    {"ERROR", token::kError, Flag(KeywordFlag::kPlain)},
    {"EDIT", token::kEdit, Flag(KeywordFlag::kLineNumbers)},
    {"EOF", token::kFunctionPrefix, token::fn::kEof},
    {"ERL", token::kFunctionPrefix, token::fn::kErl},
    {"ERR", token::kFunctionPrefix, token::fn::kErr},
    {"EXP", token::kFunctionPrefix, token::fn::kExp},
    // F
    {"FIELD", token::kField, Flag(KeywordFlag::kPlain)},
    {"FILES", token::kFiles, Flag(KeywordFlag::kPlain)},
    {"FOR", token::kFor, Flag(KeywordFlag::kPlain)},
    {"FIX", token::kFunctionPrefix, token::fn::kFix},
    {"FRE", token::kFunctionPrefix, token::fn::kFre},
    {"FN", token::kFunctionPrefix, token::fn::kFn},
    // G
    {"GET", token::kGet, Flag(KeywordFlag::kPlain)},
    {"GO", token::kGo, Flag(KeywordFlag::kPlain)},
    {"GOTO", token::kGoto, Flag(KeywordFlag::kLineNumbers)},
    {"GOSUB", token::kGosub, Flag(KeywordFlag::kLineNumbers)},
    {"GCURSOR", token::kGcursor, Flag(KeywordFlag::kPlain)},
    // H
    {"HCOPY", token::kHcopy, Flag(KeywordFlag::kDisabled)},
    {"HEX$", token::kFunctionPrefix, token::fn::kHexstr},
    // I
    {"INKEY$", token::kFunctionPrefix, token::fn::kInkeystr},
    {"INPUT$", token::kFunctionPrefix, token::fn::kInputstr},
    {"IF", token::kIf, Flag(KeywordFlag::kPlain)},
    {"IMP", token::kImp, Flag(KeywordFlag::kPlain)},
    {"INIT", token::kInit, Flag(KeywordFlag::kPlain)},
    {"INPUT", token::kInput, Flag(KeywordFlag::kPlain)},
    {"INP", token::kFunctionPrefix, token::fn::kInp},
    {"INSTR", token::kFunctionPrefix, token::fn::kInstr},
    {"INT", token::kFunctionPrefix, token::fn::kInt},
    // K
    {"KEY", token::kKey, Flag(KeywordFlag::kPlain)},
    {"KILL", token::kKill, Flag(KeywordFlag::kPlain)},
    {"KLEN", token::kDoubleBytePrefix, token::fn::kKlen},
    {"KCODE", token::kDoubleBytePrefix, token::fn::kKcode},
    {"KAN$", token::kDoubleBytePrefix, token::fn::kKanstr},
    // L
    {"LET", token::kLet, Flag(KeywordFlag::kPlain)},
    {"LFILES", token::kLfiles, Flag(KeywordFlag::kPlain)},
    {"LINE", token::kLine, Flag(KeywordFlag::kPlain)},
    {"LIST", token::kList, Flag(KeywordFlag::kLineNumbers)},
    {"LLIST", token::kLlist, Flag(KeywordFlag::kLineNumbers)},
    {"LOAD", token::kLoad, Flag(KeywordFlag::kPlain)},
    {"LOCATE", token::kLocate, Flag(KeywordFlag::kPlain)},
    {"LPRINT", token::kLprint, Flag(KeywordFlag::kPlain)},
    {"LSET", token::kLset, Flag(KeywordFlag::kPlain)},
    {"LEN", token::kFunctionPrefix, token::fn::kLen},
    {"LOC", token::kFunctionPrefix, token::fn::kLoc},
    {"LOF", token::kFunctionPrefix, token::fn::kLof},
    {"LOG", token::kFunctionPrefix, token::fn::kLog},
    {"LPOS", token::kFunctionPrefix, token::fn::kLpos},
    {"LEFT$", token::kFunctionPrefix, token::fn::kLeftstr},
    // M
    {"MERGE", token::kMerge, Flag(KeywordFlag::kPlain)},
    {"MOD", token::kMod, Flag(KeywordFlag::kPlain)},
    {"MID$", token::kFunctionPrefix, token::fn::kMidstr},
    {"MKD$", token::kFunctionPrefix, token::fn::kMkdstr},
    {"MKI$", token::kFunctionPrefix, token::fn::kMkistr},
    {"MKS$", token::kFunctionPrefix, token::fn::kMksstr},
    // N
    {"NAME", token::kName, Flag(KeywordFlag::kPlain)},
    {"NEXT", token::kNext, Flag(KeywordFlag::kPlain)},
    {"NEW", token::kNew, Flag(KeywordFlag::kPlain)},
    {"NOT", token::kNot, Flag(KeywordFlag::kPlain)},
    // O
    {"ON", token::kOn, Flag(KeywordFlag::kPlain)},
    {"OPEN", token::kOpen, Flag(KeywordFlag::kPlain)},
    {"OPTION", token::kOption, Flag(KeywordFlag::kPlain)},
    {"OR", token::kOr, Flag(KeywordFlag::kPlain)},
    {"OUT", token::kOut, Flag(KeywordFlag::kPlain)},
    {"OFF", token::kOff, Flag(KeywordFlag::kPlain)},
    {"OCT$", token::kFunctionPrefix, token::fn::kOctstr},
    // P
    {"POKE", token::kPoke, Flag(KeywordFlag::kPlain)},
    {"PRINT", token::kPrint, Flag(KeywordFlag::kPlain)},
    {"PUT", token::kPut, Flag(KeywordFlag::kPlain)},
    {"PAINT", token::kPaint, Flag(KeywordFlag::kPlain)},
    {"PLAY", token::kPlay, Flag(KeywordFlag::kPlain)},
    {"PEEK", token::kFunctionPrefix, token::fn::kPeek},
    {"POS", token::kFunctionPrefix, token::fn::kPos},
    {"POINT", token::kFunctionPrefix, token::fn::kPoint},
    {"PRESET", token::kFunctionPrefix, token::fn::kPreset},
    {"PSET", token::kFunctionPrefix, token::fn::kPset},
    {"PACK$", token::kFunctionPrefix, token::fn::kPackstr},
    // R
    {"RANDOMIZE", token::kRandomize, Flag(KeywordFlag::kPlain)},
    {"READ", token::kRead, Flag(KeywordFlag::kPlain)},
    {"REM", token::kRem, Flag(KeywordFlag::kPlain)},
    {"RENUM", token::kRenum, Flag(KeywordFlag::kLineNumbers)},
    {"RESET", token::kReset, Flag(KeywordFlag::kPlain)},
    {"RESTORE", token::kRestore, Flag(KeywordFlag::kLineNumbers)},
    {"RESUME", token::kResume, Flag(KeywordFlag::kLineNumbers)},
    {"RETURN", token::kReturn, Flag(KeywordFlag::kLineNumbers)},
    {"RSET", token::kRset, Flag(KeywordFlag::kPlain)},
    {"RUN", token::kRun, Flag(KeywordFlag::kLineNumbers)},
    {"RND", token::kFunctionPrefix, token::fn::kRnd},
    {"RIGHT$", token::kFunctionPrefix, token::fn::kRightstr},
    // S
    {"SAVE", token::kSave, Flag(KeywordFlag::kPlain)},
    {"SET", token::kSet, Flag(KeywordFlag::kPlain)},
    {"SPC", token::kSpc, Flag(KeywordFlag::kPlain)},
    {"STEP", token::kStep, Flag(KeywordFlag::kPlain)},
    {"STOP", token::kStop, Flag(KeywordFlag::kPlain)},
    {"SUB", token::kSub, Flag(KeywordFlag::kPlain)},
    {"SWAP", token::kSwap, Flag(KeywordFlag::kPlain)},
    {"SYSTEM", token::kSystem, Flag(KeywordFlag::kPlain)},
    {"SETKEY", token::kSetkey, Flag(KeywordFlag::kDisabled)},
    {"SYMBOL", token::kSymbol, Flag(KeywordFlag::kPlain)},
    {"SCREEN", token::kScreen, Flag(KeywordFlag::kPlain)},
    {"SOUND", token::kSound, Flag(KeywordFlag::kPlain)},
    {"SGN", token::kFunctionPrefix, token::fn::kSgn},
    {"SIN", token::kFunctionPrefix, token::fn::kSin},
    {"SQR", token::kFunctionPrefix, token::fn::kSqr},
    {"SEG", token::kFunctionPrefix, token::fn::kSeg},
    {"STICK", token::kFunctionPrefix, token::fn::kStick},
    {"STRIG", token::kFunctionPrefix, token::fn::kStrig},
    {"SPACE$", token::kFunctionPrefix, token::fn::kSpacestr},
    {"STR$", token::kFunctionPrefix, token::fn::kStrstr},
    {"STRING$", token::kFunctionPrefix, token::fn::kStringstr},
    // T
    {"TAB", token::kTab, Flag(KeywordFlag::kPlain)},
    {"THEN", token::kThen, Flag(KeywordFlag::kLineNumbers)},
    {"TINPUT", token::kTinput, Flag(KeywordFlag::kPlain)},
    {"TO", token::kTo, Flag(KeywordFlag::kPlain)},
    {"TROFF", token::kTroff, Flag(KeywordFlag::kPlain)},
    {"TRON", token::kTron, Flag(KeywordFlag::kPlain)},
    {"TAN", token::kFunctionPrefix, token::fn::kTan},
    {"TIME$", token::kFunctionPrefix, token::fn::kTimestr},
    // U
    {"USING", token::kUsing, Flag(KeywordFlag::kPlain)},
    {"USR", token::kFunctionPrefix, token::fn::kUsr},
    {"UNPACK$", token::kFunctionPrefix, token::fn::kUnpackstr},
    // V
    {"VAL", token::kFunctionPrefix, token::fn::kVal},
    {"VARPTR", token::kFunctionPrefix, token::fn::kVarptr},
    {"VIEW", token::kFunctionPrefix, token::fn::kView},
    // W
    {"WAIT", token::kWait, Flag(KeywordFlag::kPlain)},
    {"WEND", token::kWend, Flag(KeywordFlag::kPlain)},
    {"WHILE", token::kWhile, Flag(KeywordFlag::kPlain)},
    {"WIDTH", token::kWidth, Flag(KeywordFlag::kPlain)},
    {"WRITE", token::kWrite, Flag(KeywordFlag::kPlain)},
    {"WINDOW", token::kFunctionPrefix, token::fn::kWindow},
    // X
    {"XOR", token::kXor, Flag(KeywordFlag::kPlain)},
};
// Taken from the array itself, so adding or removing a keyword needs no count to be kept in step.
constexpr size_t kEntryCount = std::size(kEntries);
// Marks a byte that has no entry. It has to be negative because 0 is a real position, that of ALL,
// and this is why the reverse maps hold signed values.
constexpr int16_t kNone = -1;

// First entry of each letter's group; group i runs up to the start of group i + 1.
constexpr std::array<uint16_t, 27> kLetterStart = [] {
  // There are 27 slots for 26 letters, so that the last letter also has a following start to end
  // at. Slot 0 stays 0 and slot 26 ends up as the total number of entries counted.
  std::array<uint16_t, 27> start{};
  // A running sum: each letter's start is the previous start plus the previous letter's count.
  // With 8 names under A and 2 under B, the slots begin 0, 8, 10. A letter without names adds 0,
  // so its start equals the next one and its group is empty.
  for (int letter = 0; letter < 26; ++letter) {
    uint16_t count = 0;
    // The comparison adds 1 or 0. The whole table is scanned for every letter, so a misplaced
    // entry would still be counted under its letter while the slices pointed at the wrong places;
    // the grouping check below rules that out.
    for (const KeywordEntry& entry : kEntries) count += entry.name[0] == 'A' + letter;
    start[letter + 1] = static_cast<uint16_t>(start[letter] + count);
  }
  return start;
}();

// Entry of each one-byte token and of each function token.
struct ReverseIndex {
  // Indexed by an entry's code, for entries that are not functions.
  std::array<int16_t, 256> by_token;
  // Indexed by an entry's value, the byte after the prefix. Functions of both prefixes share this
  // map, so a function number may be used under only one of them.
  std::array<int16_t, 256> by_function;
};
constexpr ReverseIndex kReverse = [] {
  ReverseIndex index{};
  // Zero-initialised slots would all point at entry 0, and unknown bytes would be reported as ALL,
  // so both maps are filled with the marker before any entry is stored.
  index.by_token.fill(kNone);
  index.by_function.fill(kNone);
  for (size_t i = 0; i < kEntryCount; ++i) {
    // The prefix decides which map and which byte are used: ALL stores 0 in the token map under
    // its code, while ABS stores 4 in the function map under its value. A second entry for the
    // same slot would silently replace the first, which is why each token is also counted below.
    const KeywordEntry& entry = kEntries[i];
    (entry.IsFunction() ? index.by_function[entry.value] : index.by_token[entry.code]) =
        static_cast<int16_t>(i);
  }
  return index;
}();

// Checks what the letter index takes for granted: names made of capitals and "$" alone, and first
// letters that never go backwards. The order inside a group is left free, since there it carries
// the matching order.
constexpr bool EntriesAreGroupedByLetter() {
  for (size_t i = 0; i < kEntryCount; ++i) {
    for (char c : kEntries[i].name) {
      if (!((c >= 'A' && c <= 'Z') || c == '$')) return false;
    }
    // The loop above lets "$" through in any position, but a name starting with it would belong to
    // no letter group.
    if (kEntries[i].name[0] < 'A' || kEntries[i].name[0] > 'Z') return false;
    // Equal first letters are fine; only a step back, such as an A name after a B name, breaks the
    // contiguous slices.
    if (i > 0 && kEntries[i].name[0] < kEntries[i - 1].name[0]) return false;
  }
  // The letter counts must add up to the whole table, so no entry is left outside the groups.
  return kLetterStart[26] == kEntryCount;
}

// Both ends belong to the range.
constexpr bool InRange(uint8_t value, uint8_t first, uint8_t last) {
  return value >= first && value <= last;
}

// Every token of a range has exactly one entry, and no entry lies outside the ranges.
constexpr bool TokensCoveredOnce() {
  // Counts rather than flags, so that a duplicate shows up as 2 instead of looking like a single
  // entry.
  std::array<int, 256> tokens{}, functions{};
  for (const KeywordEntry& entry : kEntries) {
    if (entry.IsFunction()) {
      // The prefix is ignored here just as in the reverse map, so the same number under 0xFF and
      // 0xFE counts twice and fails the check.
      ++functions[entry.value];
    } else {
      // These are the values KeywordFlag defines; 2 is not among them, and flag() would turn it
      // into an unnamed enum value.
      if (entry.value != 0 && entry.value != 1 && entry.value != 3) return false;
      ++tokens[entry.code];
    }
  }
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int t = 0; t < 256; ++t) {
    uint8_t byte = static_cast<uint8_t>(t);
    bool token_expected = InRange(byte, token::kFirstKeyword, token::kLastKeyword);
    // Function tokens form two separate ranges, numeric and string; a number outside both must
    // stay unused.
    bool function_expected = InRange(byte, token::fn::kFirstNumeric, token::fn::kLastNumeric) ||
                             InRange(byte, token::fn::kFirstString, token::fn::kLastString);
    // One comparison catches three mistakes: a missing entry (0 where 1 is expected), a duplicate
    // (2), and a stray entry outside the range (1 where 0 is expected).
    if (tokens[t] != (token_expected ? 1 : 0)) return false;
    if (functions[t] != (function_expected ? 1 : 0)) return false;
  }
  return true;
}

// Group() relies on this: with an entry out of place, a letter's slice would include foreign names
// and miss its own.
static_assert(EntriesAreGroupedByLetter(), "keyword entries must be grouped by first letter");
// This makes the reverse maps unambiguous, and a new token in the ranges cannot be added without
// also giving it a spelling.
static_assert(TokensCoveredOnce(), "every token 80..E9 and function token needs one entry");
// Equal neighbouring starts mean an empty group. Adding a keyword under J or Q stops the build
// here until this assertion is changed too.
static_assert(kLetterStart['J' - 'A'] == kLetterStart['J' - 'A' + 1] &&
                  kLetterStart['Q' - 'A'] == kLetterStart['Q' - 'A' + 1],
              "J and Q have no keywords");

}  // namespace

// The result is a view into the static table, not a copy, so it stays valid for the whole run and
// the caller frees nothing.
std::span<const KeywordEntry> KeywordTable::Group(uint8_t letter) {
  // This keeps the index within 0..25, so that reading the following start never goes past slot
  // 26. Lower-case letters also end here with an empty group, so the caller has to fold case
  // first.
  if (letter < 'A' || letter > 'Z') return {};
  int i = letter - 'A';
  // The second argument is a length, not an end position: for B, i is 1 and the slice starts at 8
  // with length 10 - 8 = 2, giving BASE and BEEP.
  return std::span<const KeywordEntry>(kEntries).subspan(kLetterStart[i],
                                                         kLetterStart[i + 1] - kLetterStart[i]);
}

// A byte argument cannot overrun the 256 slots, so no range check is needed. The flag plays no
// part, so disabled words such as CREATE still give their names.
std::string_view KeywordTable::TokenName(uint8_t token) {
  int16_t entry = kReverse.by_token[token];
  // The marker must be tested before it is used as an index, since -1 would read in front of the
  // table. An empty view is how the caller learns that the byte is no keyword.
  return entry == kNone ? std::string_view() : kEntries[entry].name;
}

// Takes the byte after the prefix, not the prefix itself, and answers for both prefixes alike: the
// number of KLEN is found here just as that of ABS is.
std::string_view KeywordTable::FunctionName(uint8_t function_token) {
  int16_t entry = kReverse.by_function[function_token];
  return entry == kNone ? std::string_view() : kEntries[entry].name;
}

}  // namespace basic
