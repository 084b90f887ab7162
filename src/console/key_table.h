// KeyTable: the 66 BIOS key words that the keyboard translates, in search order, and the
// initial texts of their KeySlots (cursor codes, function keys, Ctrl- and Alt-letter keywords).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace basic::key_table {

constexpr int kEntries = 66;
constexpr int kFirstFunctionKey = 7;  // index of F1; F1..F10, then Shift-F1..Shift-F10
constexpr int kFirstLetterKey = 27;   // index of Ctrl-A; Ctrl-letters, then Alt-letters

// BIOS key words: scan code high, character low.
extern const std::array<uint16_t, kEntries> kKeyWords;
// Initial slot texts (at most 8 bytes each; shorter ones end with a zero in the slot).
extern const std::array<std::string_view, kEntries> kInitialTexts;

// The KeyTable index of `key_word`, or -1 when the table does not list it.
int Find(uint16_t key_word);

}  // namespace basic::key_table
