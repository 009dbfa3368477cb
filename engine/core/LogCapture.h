#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

// Collects log lines for as long as it lives; used by tests and tools that check diagnostics.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  int count(LogLevel level) const;
  bool contains(const std::string& fragment) const;
  bool contains(LogLevel level, const std::string& fragment) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};

}  // namespace eng
