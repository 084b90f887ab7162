// Where things sit in the emulated 640 KiB machine: fixed segments of the DOS and BIOS stand-ins,
// the interpreter's program prefix and code segment, the graphics planes and the font.
//
//   linear      segment  size       holds
//   00000-003FF 0000     1 KiB      interrupt vectors (unused)
//   00400-014FF 0040     4 KiB+     BIOS data segment; the text-screen shadow at 0040:0100
//                                   (80 x 25 cells, character then attribute), display-start word
//                                   at 0040:00F0, cursor row/column at 0040:00F2/00F3,
//                                   video-function 70h/71h answer words at 0040:00F4..00F9
//   02000-020FF 0200     256 B      program prefix (word 2: top of memory; 80h..FFh command tail)
//   02100-0CD2F 0210     0AA3 par.  interpreter code segment (constant tables; KeySlots, the
//                                   66 x 8 bytes of key texts, at 0210:0100)
//   0CD30-      0CB3     ...        WorkArea, then the variable segment, the high data area, the
//                                   reserve area and the 3 KiB stack segment below 0A000
//   A0000                           top of memory handed to the interpreter (640 KiB)
//   F0000-F3FFF F000     16 KiB     graphics plane 2
//   F4000-F7FFF F400     16 KiB     graphics plane 0
//   F8000-FBFFF F800     16 KiB     graphics plane 1 (reported by video function 70h)
//   FD000-FD7FF FD00     2 KiB      8 x 8 character font
#pragma once

#include <cstdint>

namespace basic::memory_map {

constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kScreenShadowOffset = 0x0100;
constexpr uint16_t kDisplayStartOffset = 0x00F0;
constexpr uint16_t kCursorRowOffset = 0x00F2;
constexpr uint16_t kCursorColumnOffset = 0x00F3;
// Words the video BIOS points functions 70h and 71h at: plane 1's segment, and the shadow's
// offset and segment.
constexpr uint16_t kPlane1SegmentWordOffset = 0x00F4;
constexpr uint16_t kShadowOffsetWordOffset = 0x00F6;
constexpr uint16_t kShadowSegmentWordOffset = 0x00F8;

constexpr uint16_t kProgramPrefixSegment = 0x0200;
constexpr uint16_t kCodeSegment = kProgramPrefixSegment + 0x10;
constexpr uint16_t kCodeParagraphs = 0x0AA3;
constexpr uint16_t kWorkAreaSegment = kCodeSegment + kCodeParagraphs;
constexpr uint16_t kKeySlotsOffset = 0x0100;  // in the code segment
constexpr uint16_t kTopOfMemorySegment = 0xA000;

constexpr uint16_t kStackParagraphs = 0xC0;
constexpr uint16_t kStackTop = 0x0C00;
constexpr uint16_t kStackFloor = 0x080A;

constexpr uint16_t kPlane2Segment = 0xF000;
constexpr uint16_t kPlane0Segment = 0xF400;
constexpr uint16_t kPlane1Segment = 0xF800;
constexpr uint16_t kFontSegment = 0xFD00;

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

}  // namespace basic::memory_map
