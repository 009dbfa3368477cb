/*
 * Stores a copy of each log line that reaches its sink while it lives, and answers questions about
 * the stored lines.
 */
#include "engine/core/LogCapture.h"

#include <algorithm>

namespace eng {

LogCapture::LogCapture() {
  // The sink keeps this object's address, so the object must stay where it is until the destructor
  // runs.
  previous_ = Log::setSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  // Nested captures must end in reverse order, since each puts back the sink it replaced.
  Log::setSink(std::move(previous_));
}

int LogCapture::count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

bool LogCapture::contains(const std::string& fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::contains(LogLevel level, const std::string& fragment) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  });
}

}  // namespace eng
