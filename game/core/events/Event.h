#pragma once

#include <string>

namespace Events {

// Base of every event on the bus; `Type` names the event's own class.
class Event {
 public:
  explicit Event(std::string type) : Type(std::move(type)) {}
  virtual ~Event() = default;

  std::string Type;
};

}  // namespace Events
