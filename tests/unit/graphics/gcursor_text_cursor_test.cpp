// GCURSOR hides the text cursor while it waits for its keys and shows it again however it ends
// (Enter, Esc, Break); a cursor hidden by LOCATE stays hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/machine_comparison.h"
#include "core/interpreter.h"
#include "platform/host_interfaces.h"
#include "platform/machine.h"
#include "platform/video_bios.h"

namespace basic {
namespace {

// Types its keys and notes, at each wait, whether the text cursor is shown.
class WatchingKeys : public KeyboardHost {
 public:
  explicit WatchingKeys(std::string keys) : keys_(std::move(keys)) {}
  bool WaitKey(uint16_t* key) override {
    if (next_ == keys_.size()) return false;
    shown_.push_back(video_->cursor_visible() ? '+' : '-');
    *key = static_cast<uint8_t>(keys_[next_++]);
    return true;
  }
  uint32_t TickInterval() override { return 0; }
  void Watch(VideoBios& video) { video_ = &video; }
  const std::string& shown() const { return shown_; }

 private:
  std::string keys_;
  size_t next_ = 0;
  VideoBios* video_ = nullptr;
  std::string shown_;
};

// The cursor seen at the waits for the keys of each GCURSOR (between the line's Enter and its
// last key) and at the first wait after it.
std::string CursorDuring(const std::string& line, const std::string& gcursor_keys) {
  WatchingKeys keys(line + "\r" + gcursor_keys + "X");
  testing_support::RunSession(
      keys, [&](Interpreter& interpreter) { keys.Watch(interpreter.machine().video()); });
  return keys.shown().substr(line.size() + 1);
}

TEST(GcursorTextCursorTest, HiddenWhileTheCrossHairMoves) {
  EXPECT_EQ(CursorDuring("GCURSOR (5,5),(A,B)", "\x1d\x1f\r"), "---+");
  EXPECT_EQ(CursorDuring("GCURSOR (5,5),(A,B)", "\x1d\x1b"), "--+");
  EXPECT_EQ(CursorDuring("GCURSOR (5,5),(A,B)", "\x1d\x03"), "--+");
  EXPECT_EQ(CursorDuring("LOCATE 1,1,0: GCURSOR (5,5),(A,B): K$=INPUT$(1)", "\r"), "--");
}

}  // namespace
}  // namespace basic
