// Key translation through the KeyTable, slot expansions, the pending-key slot and key reads.
#include "console/keyboard.h"

#include "console/key_table.h"
#include "core/interpreter.h"
#include "platform/memory_map.h"

namespace basic {

namespace {
constexpr uint16_t kFirstFunctionSlot =
    memory_map::kKeySlotsOffset + key_table::kFirstFunctionKey * Keyboard::kSlotBytes;
}  // namespace

Keyboard::Keyboard(Interpreter& interpreter) : interpreter_(interpreter) {
  Memory& memory = interpreter_.memory();
  for (int slot = 0; slot < key_table::kEntries; ++slot) {
    std::string_view text = key_table::kInitialTexts[slot];
    memory.StoreFill(memory_map::kCodeSegment, SlotOffset(slot), kSlotBytes, 0);
    memory.StoreCopyIn(memory_map::kCodeSegment, SlotOffset(slot),
                  reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  WorkArea& work = interpreter_.work_area();
  work.SetWord(work_area::kFunctionKeyTextsPointer, kFirstFunctionSlot);
  work.SetWord(work_area::kFunctionKeyTextsPointer + 2, memory_map::kCodeSegment);
  work.SetByte(work_area::kKeywordShortcuts, 0);
  work.SetByte(work_area::kDoubleByteMode, 1);
  ClearPendingKey();
}

uint16_t Keyboard::SlotOffset(int slot) const {
  return static_cast<uint16_t>(memory_map::kKeySlotsOffset + slot * kSlotBytes);
}

uint16_t Keyboard::FunctionKeySlotsOffset() { return kFirstFunctionSlot; }

bool Keyboard::KeywordShortcuts() const {
  return interpreter_.work_area().Byte(work_area::kKeywordShortcuts) != 0;
}

void Keyboard::SetKeywordShortcuts(bool on) {
  interpreter_.work_area().SetByte(work_area::kKeywordShortcuts, on ? 1 : 0);
}

bool Keyboard::DoubleByteMode() const {
  return interpreter_.work_area().Byte(work_area::kDoubleByteMode) == 0;
}

Keyboard::KeyEffect Keyboard::Classify(uint16_t key_word) const {
  KeyEffect effect;
  const uint8_t code = static_cast<uint8_t>(key_word);
  const int index = key_table::Find(key_word);
  const bool types_slot = index >= 0 && (index < key_table::kFirstLetterKey || KeywordShortcuts());
  if (!types_slot) {
    // Unlisted keys, and letter keys without shortcuts, give their character code; code 0
    // (an extended key, an Alt-letter) gives nothing.
    effect.kind = code != 0 ? KeyEffect::kCharacter : KeyEffect::kNothing;
    effect.character = code;
    return effect;
  }
  if (index >= key_table::kFirstFunctionKey && index < key_table::kFirstLetterKey) {
    const int key = index - key_table::kFirstFunctionKey + 1;
    if (key_traps_ != nullptr && key_traps_->KeyTrapped(key)) {
      effect.trapped_key = key;
      return effect;
    }
  }
  effect.kind = KeyEffect::kSlot;
  effect.slot = index;
  return effect;
}

void Keyboard::Apply(const KeyEffect& effect) {
  if (effect.kind == KeyEffect::kSlot) {
    SetExpansion({SlotOffset(effect.slot), static_cast<uint8_t>(kSlotBytes)});
  } else if (effect.trapped_key != 0) {
    key_traps_->KeyTrapPressed(effect.trapped_key);
  }
}

// The statement loop's poll has work while an expansion types out.
void Keyboard::SetExpansion(const Expansion& expansion) {
  expansion_ = expansion;
  interpreter_.machine().keyboard().poll_work().Set(PollWork::kExpansion, expansion.remaining != 0);
}

bool Keyboard::NextExpansionByte(uint8_t* character) {
  if (expansion_.remaining == 0) return false;
  uint8_t byte = interpreter_.memory().Read8(memory_map::kCodeSegment, expansion_.position);
  if (byte == 0) {
    SetExpansion({});
    return false;
  }
  SetExpansion({static_cast<uint16_t>(expansion_.position + 1),
                static_cast<uint8_t>(expansion_.remaining - 1)});
  *character = byte;
  return true;
}

// A zero byte ends an expansion for the availability test exactly as it does for ReadKey, so
// that a "yes" here is never followed by a read that has to wait.
bool Keyboard::ExpansionPending() {
  if (expansion_.remaining == 0) return false;
  if (interpreter_.memory().Read8(memory_map::kCodeSegment, expansion_.position) != 0) return true;
  SetExpansion({});
  return false;
}

void Keyboard::SetPendingKey(uint8_t character) {
  WorkArea& work = interpreter_.work_area();
  work.SetWord(work_area::kPendingKey, character);
  work.SetByte(work_area::kPendingKeyHeld, 1);
}

std::optional<uint8_t> Keyboard::TakePendingKey() {
  if (!HasPendingKey()) return std::nullopt;
  uint8_t key = static_cast<uint8_t>(interpreter_.work_area().Word(work_area::kPendingKey));
  ClearPendingKey();
  return key;
}

bool Keyboard::HasPendingKey() const {
  return interpreter_.work_area().Byte(work_area::kPendingKeyHeld) != 0;
}

void Keyboard::ClearPendingKey() {
  WorkArea& work = interpreter_.work_area();
  work.SetWord(work_area::kPendingKey, 0);
  work.SetByte(work_area::kPendingKeyHeld, 0);
}

uint8_t Keyboard::ReadKey() {
  if (auto pending = TakePendingKey()) return *pending;
  KeyboardBios& bios = interpreter_.machine().keyboard();
  for (;;) {
    uint8_t character = 0;
    if (NextExpansionByte(&character)) return character;
    KeyEffect effect = Classify(bios.WaitKey());
    if (effect.kind == KeyEffect::kCharacter) return effect.character;
    Apply(effect);
  }
}

bool Keyboard::KeyAvailable() {
  KeyboardBios& bios = interpreter_.machine().keyboard();
  for (;;) {
    bool available = ExpansionPending();
    uint16_t key_word = 0;
    if (!available && bios.TestKey(&key_word)) {
      KeyEffect effect = Classify(key_word);
      if (effect.kind != KeyEffect::kCharacter) {
        // Keys that give nothing or start a slot are taken here and the test starts again.
        bios.WaitKey();
        Apply(effect);
        continue;
      }
      available = true;
    }
    if (available) {
      ClearPendingKey();
      return true;
    }
    return HasPendingKey();
  }
}

// The availability test comes first: a newer key empties the pending-key slot, so that the
// Break poll keeps only the newest key.
std::optional<uint8_t> Keyboard::PollKey() {
  if (KeyAvailable()) return ReadKey();
  return std::nullopt;
}

std::optional<uint8_t> Keyboard::TakeKeyNoWait() {
  if (auto pending = TakePendingKey()) return pending;
  if (auto key = PollKey()) return key;
  // Nothing buffered: the host may hand one key over now; it goes through the same translation.
  uint16_t key_word = 0;
  KeyboardBios& bios = interpreter_.machine().keyboard();
  if (!bios.TakeKey(&key_word)) return std::nullopt;
  bios.Push(key_word);
  return PollKey();
}

void Keyboard::PollBreakKey() {
  auto key = PollKey();
  if (!key) return;
  if (*key == kBreakCode) Raise(ErrorCode::kBreak);
  SetPendingKey(*key);
}

bool Keyboard::ListingPause() {
  auto key = TakePendingKey();
  if (!key) key = PollKey();
  if (!key) return false;
  if (*key == kBreakCode) return true;
  if (*key == ' ') return ReadKey() == kBreakCode;
  return false;
}

}  // namespace basic
