#pragma once

#include <stdexcept>
#include <string>

namespace eng {

// Bad content (a prefab, a scene, a table): the message says where and what.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace eng
