// The emulated machine: memory image and the DOS and BIOS stand-ins, wired to the host.
#pragma once

#include "platform/dos.h"
#include "platform/dos_files.h"
#include "platform/drive_map.h"
#include "platform/host_interfaces.h"
#include "platform/keyboard_bios.h"
#include "platform/memory.h"
#include "platform/printer_port.h"
#include "platform/video_bios.h"

namespace basic {

class Machine {
 public:
  Machine() : video_(memory_), dos_(memory_), files_(memory_, drives_) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Memory& memory() { return memory_; }
  VideoBios& video() { return video_; }
  KeyboardBios& keyboard() { return keyboard_; }
  Dos& dos() { return dos_; }
  // The DOS file services over the drives' host directories.
  DosFiles& files() { return files_; }
  PrinterPort& printer() { return printer_; }
  // The host directories of the drives, set by the front-end from its command line.
  DriveMap& drives() { return drives_; }

  // The front-end's implementations of the host seam; nullptr (or never setting one) leaves the
  // do-nothing default in place. The objects must outlive the machine's use.
  void SetScreenHost(ScreenHost* host) { video_.set_host(host); }
  void SetKeyboardHost(KeyboardHost* host) { keyboard_.set_host(host); }
  void SetPrinterHost(PrinterHost* host) { printer_.set_host(host); }
  void SetClockHost(ClockHost* host) { dos_.set_clock_host(host); }
  void SetModeSetHost(ModeSetHost* host) { video_.set_mode_host(host); }

 private:
  Memory memory_;
  VideoBios video_;
  KeyboardBios keyboard_;
  Dos dos_;
  PrinterPort printer_;
  DriveMap drives_;
  DosFiles files_;  // after drives_, which it reads
};

}  // namespace basic
