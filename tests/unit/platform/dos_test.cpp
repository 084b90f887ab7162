// DOS stand-in: program prefix bytes, terminate, and the offset clock over the host clock.
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_map.h"

namespace basic {
namespace {

struct FixedClock : ClockHost {
  DateTime now;
  DateTime Now() override { return now; }
};

DateTime At(int year, int month, int day, int hour, int minute, int second, int hundredths) {
  DateTime t;
  t.year = year, t.month = month, t.day = day;
  t.hour = hour, t.minute = minute, t.second = second, t.hundredths = hundredths;
  return t;
}

// Fields are compared one by one so that a failure names the field that differs.
void ExpectDateTime(const DateTime& t, const DateTime& want) {
  EXPECT_EQ(t.year, want.year);
  EXPECT_EQ(t.month, want.month);
  EXPECT_EQ(t.day, want.day);
  EXPECT_EQ(t.hour, want.hour);
  EXPECT_EQ(t.minute, want.minute);
  EXPECT_EQ(t.second, want.second);
  EXPECT_EQ(t.hundredths, want.hundredths);
}

TEST(DosTest, ProgramPrefixHoldsTopOfMemoryAndTheCommandTail) {
  Memory memory;
  Dos dos(memory);
  const uint16_t psp = memory_map::kProgramPrefixSegment;
  // The word is stored low byte first, so memory holds CD 20, the INT 20h instruction. The next
  // word is a segment: A000 x 16 is 640 KB.
  EXPECT_EQ(memory.Read16(psp, 0x00), 0x20CD);
  EXPECT_EQ(memory.Read16(psp, 0x02), 0xA000);
  EXPECT_EQ(memory.Read8(psp, 0x80), 0);
  EXPECT_EQ(memory.Read8(psp, 0x81), '\r');
  dos.SetCommandTail("\"PROG\" /F:5");
  // The count covers the 11 characters with their quotes but not the closing carriage return,
  // which follows at 81 + 11 = 8C.
  EXPECT_EQ(memory.Read8(psp, 0x80), 11);
  EXPECT_EQ(memory.Read8(psp, 0x81), '"');
  EXPECT_EQ(memory.Read8(psp, 0x8B), '5');
  EXPECT_EQ(memory.Read8(psp, 0x8C), '\r');
}

TEST(DosTest, LongTailIsCutAndStaysInsideThePrefix) {
  Memory memory;
  Dos dos(memory);
  dos.SetCommandTail(std::string(300, 'x'));
  const uint16_t psp = memory_map::kProgramPrefixSegment;
  // 126 characters from offset 81 end at FE, which leaves FF, the last byte of the 256-byte
  // prefix, for the carriage return.
  EXPECT_EQ(memory.Read8(psp, 0x80), 126);
  EXPECT_EQ(memory.Read8(psp, 0x81 + 125), 'x');
  EXPECT_EQ(memory.Read8(psp, 0x81 + 126), '\r');
  EXPECT_EQ(memory.Read8(psp, 0x100), 0);  // the code segment above is untouched
}

TEST(DosTest, TerminateEndsTheSessionWithItsStatus) {
  Memory memory;
  Dos dos(memory);
  // Terminate leaves by throwing SessionEnd, so reaching the next statement means that it
  // returned.
  try {
    dos.Terminate(3);
    FAIL() << "Terminate returned";
  } catch (const SessionEnd& end) {
    EXPECT_EQ(end.status, 3);
  }
}

TEST(DosTest, SettingDateOrTimeKeepsAnOffsetThatFollowsTheHostClock) {
  Memory memory;
  Dos dos(memory);
  FixedClock clock;
  clock.now = At(2024, 2, 28, 23, 59, 50, 0);
  // The clock is passed by address, so later assignments to clock.now are what the emulated clock
  // sees.
  dos.set_clock_host(&clock);
  ExpectDateTime(dos.GetDateTime(), clock.now);

  ASSERT_TRUE(dos.SetDate(1999, 12, 31));
  ExpectDateTime(dos.GetDateTime(), At(1999, 12, 31, 23, 59, 50, 0));
  // The host clock runs on 15 seconds: the emulated one crosses into the next century.
  clock.now = At(2024, 2, 29, 0, 0, 5, 0);
  // The host passes into 29 February while the emulated date passes into 1 January. The offset
  // therefore has to work on elapsed time, not on separate date fields.
  ExpectDateTime(dos.GetDateTime(), At(2000, 1, 1, 0, 0, 5, 0));

  // Setting the time must keep the emulated date reached so far, just as setting the date above
  // kept the time.
  ASSERT_TRUE(dos.SetTime(12, 30, 0, 50));
  ExpectDateTime(dos.GetDateTime(), At(2000, 1, 1, 12, 30, 0, 50));
  // The host clock itself was never changed.
  ExpectDateTime(clock.Now(), At(2024, 2, 29, 0, 0, 5, 0));
}

TEST(DosTest, InvalidDatesAndTimesAreRefused) {
  Memory memory;
  Dos dos(memory);
  struct Case {
    int year, month, day;
    bool accepted;
  };
  // The accepted years are 1980 to 2099, and the day is checked against its month: 2000 is a leap
  // year and takes 29 February, 2001 does not.
  const Case dates[] = {{1980, 1, 1, true},   {2099, 12, 31, true}, {1979, 12, 31, false},
                        {2100, 1, 1, false},  {2000, 2, 29, true},  {2000, 2, 30, false},
                        {2001, 2, 29, false}, {2024, 4, 31, false}, {2024, 13, 1, false},
                        {2024, 0, 1, false},  {2024, 1, 0, false}};
  for (const Case& c : dates) {
    EXPECT_EQ(dos.SetDate(c.year, c.month, c.day), c.accepted)
        << c.year << "-" << c.month << "-" << c.day;
  }
  EXPECT_TRUE(dos.SetTime(23, 59, 59, 99));
  EXPECT_FALSE(dos.SetTime(24, 0, 0, 0));
  EXPECT_FALSE(dos.SetTime(0, 60, 0, 0));
  EXPECT_FALSE(dos.SetTime(0, 0, 60, 0));
  EXPECT_FALSE(dos.SetTime(0, 0, 0, 100));
  EXPECT_FALSE(dos.SetTime(-1, 0, 0, 0));
}

}  // namespace
}  // namespace basic
