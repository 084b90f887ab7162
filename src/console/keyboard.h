// Keyboard input: BIOS key words become characters through the KeyTable and the KeySlots
// (cursor keys give one code, function keys and, at the command level, Ctrl- and Alt-letters
// type their texts); the pending-key slot the Break poll fills; key reads; line input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace basic {

class Interpreter;

// How ReadLine treats the keys: the Ready prompt, a program's INPUT, or AUTO's numbered line.
enum class LineMode : uint8_t { kCommand, kProgramInput, kAuto };

// How a line read ended.
enum class LineEnd : uint8_t {
  kEnter,      // Enter: the line and its carriage return are in the buffer
  kBreak,      // Ctrl-C: a carriage return is stored, the caller stops (or returns to Ready)
  kEditorKey,  // command mode, nothing typed: a cursor code (0Bh, 1Ch..1Fh) for the editor
};

struct LineRead {
  LineEnd end = LineEnd::kEnter;
  uint16_t length = 0;     // characters typed in this read (the carriage return not counted)
  uint8_t editor_key = 0;  // the cursor code, for LineEnd::kEditorKey
};

// The key-trap side of function keys: asked whether key 1..20 is trapped, and told when a
// trapped key was pressed. Installed by the event-trap subsystem; without it no key is trapped.
class KeyTrapHook {
 public:
  virtual ~KeyTrapHook() = default;
  virtual bool KeyTrapped(int key) = 0;
  virtual void KeyTrapPressed(int key) = 0;
};

class Keyboard {
 public:
  static constexpr uint8_t kBreakCode = 0x03;
  static constexpr int kFunctionKeys = 20;
  static constexpr int kSlotBytes = 8;

  // Writes the initial key texts into the KeySlots, the far pointer to the first function-key
  // slot, and the keyboard's WorkArea settings (shortcuts off, double-byte mode off).
  explicit Keyboard(Interpreter& interpreter);

  // --- keyboard.cpp ---

  // The next character, waiting if necessary (pending key first, then an expansion, then the
  // BIOS). Throws SessionEnd when the key source is exhausted.
  uint8_t ReadKey();
  // Whether a character can be read without waiting; takes keys that give nothing or start an
  // expansion, and empties the pending-key slot when a newer key is there. Never asks the host.
  bool KeyAvailable();
  // INKEY$: the pending key, else an available character, else one key the host hands over
  // now, else nothing. A Ctrl-C comes back as kBreakCode; the caller decides about Break.
  std::optional<uint8_t> TakeKeyNoWait();
  // Device waits (and, unless CONT N, the statement loop's Break poll): a waiting character is
  // taken, a newer key before the pending one; Ctrl-C raises Break, any other key goes to the
  // pending-key slot. Never waits.
  void PollBreakKey();
  // After each line of a listing: Ctrl-C returns true (the listing ends); a blank waits for the
  // next key (Ctrl-C then returns true); any other key is dropped. Never asks the host for a
  // key unless it waits.
  bool ListingPause();
  // Clear variables and the key-trap poll empty the pending-key slot.
  void ClearPendingKey();
  bool HasPendingKey() const;
  // Whether a function-key text is being typed out (the Break poll then has work to do).
  bool ExpansionActive() const { return expansion_.remaining != 0; }

  // The flag that lets Ctrl- and Alt-letters type keywords; ReadLine sets it for command and
  // AUTO mode itself, the screen editor sets it while it runs.
  bool KeywordShortcuts() const;
  void SetKeywordShortcuts(bool on);
  // DoubleByteMode: on when its WorkArea byte is 0.
  bool DoubleByteMode() const;

  void set_key_trap_hook(KeyTrapHook* hook) { key_traps_ = hook; }

  // --- line_input.cpp ---

  // A line into the WorkArea at offset `start` (the line buffer's start, except for AUTO), at
  // most `maximum` characters, then a carriage return.
  LineRead ReadLine(LineMode mode, uint16_t maximum, uint16_t start);
  // TINPUT: a line at the line buffer's start, shown right-aligned at the cursor's column.
  LineRead ReadRightAligned(uint16_t maximum);

  // --- key_texts.cpp ---

  // KEY n, text: slot of function key `key` (1..20) gets the first 8 bytes of `text`, the rest
  // of the slot zero.
  void DefineKey(int key, std::string_view text);
  // The text of function key `key` (1..20): up to its first zero byte, at most 8 bytes.
  std::string KeyText(int key) const;
  // KEY LIST (screen) and KEY LLIST (printer); false when Ctrl-C ended the listing.
  bool ListKeys();
  bool ListKeysToPrinter();
  // Where the function-key table (20 slots of 8 bytes, F1..F10 then Shift-F1..F10, followed by
  // the Ctrl- and Alt-letter slots) lies in the code segment, for KEY LOAD and KEY SAVE.
  static uint16_t FunctionKeySlotsOffset();

 private:
  // The slot text being typed out.
  struct Expansion {
    uint16_t position = 0;  // code-segment offset of the next byte
    uint8_t remaining = 0;  // bytes still to deliver
  };
  // What a key word does: give a character, give nothing, or start typing out a slot.
  struct KeyEffect {
    enum Kind : uint8_t { kCharacter, kNothing, kSlot } kind = kNothing;
    uint8_t character = 0;  // kCharacter
    int slot = 0;           // kSlot: KeyTable index
    int trapped_key = 0;    // kNothing: the trapped function key 1..20, or 0
  };

  KeyEffect Classify(uint16_t key_word) const;
  // Starts the slot's expansion or reports the trapped key.
  void Apply(const KeyEffect& effect);
  void SetExpansion(const Expansion& expansion);
  bool NextExpansionByte(uint8_t* character);
  bool ExpansionPending();
  // An available character (a newer key replacing the pending one); never waits, never asks
  // the host.
  std::optional<uint8_t> PollKey();
  void SetPendingKey(uint8_t character);
  std::optional<uint8_t> TakePendingKey();
  uint16_t SlotOffset(int slot) const;

  // key_texts.cpp
  void ListKeyText(int key, bool to_printer);

  Interpreter& interpreter_;
  Expansion expansion_;
  KeyTrapHook* key_traps_ = nullptr;
};

// Sets the keyword-shortcut flag for a line read or the screen editor and restores it when
// that ends, also when the session ends inside it.
class KeywordShortcutScope {
 public:
  KeywordShortcutScope(Keyboard& keyboard, bool on)
      : keyboard_(keyboard), old_(keyboard.KeywordShortcuts()) {
    keyboard_.SetKeywordShortcuts(on);
  }
  ~KeywordShortcutScope() { keyboard_.SetKeywordShortcuts(old_); }
  KeywordShortcutScope(const KeywordShortcutScope&) = delete;
  KeywordShortcutScope& operator=(const KeywordShortcutScope&) = delete;

 private:
  Keyboard& keyboard_;
  bool old_;
};

}  // namespace basic
