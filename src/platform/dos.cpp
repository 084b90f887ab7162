// DOS stand-in: program prefix, terminate, and the offset clock.
#include "platform/dos.h"

#include <algorithm>

#include "platform/memory_map.h"

namespace basic {

namespace {

// Keeps a DOS clock as an offset from the host clock and lays out the program prefix in memory_.
// Reading the time turns the host time into hundredths of a second since 1970-01-01, adds
// offset_hundredths_ and splits the sum back into fields. Setting the date or the time changes
// only that offset, so the clock runs on with the host and each setting keeps the other. The
// constructor writes the prefix with an empty command tail, which SetCommandTail can replace.
constexpr uint16_t kTopOfMemoryWord = 0x02;
constexpr uint16_t kTailLength = 0x80;
constexpr uint16_t kTailText = 0x81;
constexpr int64_t kHundredthsPerDay = 24LL * 60 * 60 * 100;

// Days since 1970-01-01 of a proleptic Gregorian date (the usual era-based integer method).
int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day last. 2000-03-01 is day 0 of era 5, so
  // the result is 5 * 146097 - 719468 = 11017.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(int64_t days, DateTime* date) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  // The corrections take out the leap days before the division by 365. Day 1460, a 29 February,
  // gives 1459 / 365 = 3, where the plain division would give 4.
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t month_index = (5 * day_of_year + 2) / 153;
  date->day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  date->month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  date->year = static_cast<int>(year_of_era + era * 400 + (date->month <= 2));
}

int64_t ToHundredths(const DateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kHundredthsPerDay +
         ((t.hour * 60LL + t.minute) * 60 + t.second) * 100 + t.hundredths;
}

DateTime FromHundredths(int64_t value) {
  DateTime t;
  // Rounds down before 1970 too, so that rest is never negative: -1 gives day -1 and 23:59:59.99.
  int64_t days =
      value >= 0 ? value / kHundredthsPerDay : (value - kHundredthsPerDay + 1) / kHundredthsPerDay;
  int64_t rest = value - days * kHundredthsPerDay;
  CivilFromDays(days, &t);
  t.hundredths = static_cast<int>(rest % 100);
  rest /= 100;
  t.second = static_cast<int>(rest % 60);
  rest /= 60;
  t.minute = static_cast<int>(rest % 60);
  t.hour = static_cast<int>(rest / 60);
  return t;
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

Dos::Dos(Memory& memory) : memory_(memory) {
  const uint16_t psp = memory_map::kProgramPrefixSegment;
  memory_.Write8(psp, 0x00, 0xCD);
  memory_.Write8(psp, 0x01, 0x20);
  memory_.Write16(psp, kTopOfMemoryWord, memory_map::kTopOfMemorySegment);
  SetCommandTail("");
}

void Dos::SetCommandTail(std::string_view tail) {
  const uint16_t psp = memory_map::kProgramPrefixSegment;
  const size_t length = std::min<size_t>(tail.size(), kMaxTailLength);
  // Clearing first removes what a longer earlier tail left. The carriage return after the text is
  // not counted in the length byte.
  memory_.Fill(psp, kTailLength, 0x80, 0);
  memory_.Write8(psp, kTailLength, static_cast<uint8_t>(length));
  memory_.CopyIn(psp, kTailText, reinterpret_cast<const uint8_t*>(tail.data()), length);
  memory_.Write8(psp, static_cast<uint16_t>(kTailText + length), '\r');
}

void Dos::Terminate(int status) { throw SessionEnd{status}; }

DateTime Dos::GetDateTime() {
  return FromHundredths(ToHundredths(clock_->Now()) + offset_hundredths_);
}

bool Dos::SetDate(int year, int month, int day) {
  // The day test must come last, since DaysInMonth indexes its table by month - 1 unchecked.
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    return false;
  }
  const int64_t host = ToHundredths(clock_->Now());
  DateTime now = FromHundredths(host + offset_hundredths_);
  now.year = year;
  now.month = month;
  now.day = day;
  offset_hundredths_ = ToHundredths(now) - host;
  return true;
}

bool Dos::SetTime(int hour, int minute, int second, int hundredths) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      hundredths < 0 || hundredths > 99) {
    return false;
  }
  // One host reading serves both conversions, so no time slips in between. With a zero offset and
  // the host at 10:00 exactly, setting 12:30 stores 900000.
  const int64_t host = ToHundredths(clock_->Now());
  DateTime now = FromHundredths(host + offset_hundredths_);
  now.hour = hour;
  now.minute = minute;
  now.second = second;
  now.hundredths = hundredths;
  offset_hundredths_ = ToHundredths(now) - host;
  return true;
}

}  // namespace basic
