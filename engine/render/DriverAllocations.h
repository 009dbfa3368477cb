#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace eng {

// The system libraries behind SDL (the GL driver, D-Bus) keep allocations for the life of the
// process on purpose. They are not ours, and a leak report about them would fail every
// sanitized run that opens a window or draws; calls into them run inside one of these.
class DriverAllocations {
 public:
  DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
  }
  ~DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace eng
