#pragma once

#include <stdexcept>

namespace eng::jni {

// A failed call into Java: class, field or method not found, or an exception thrown by the Java
// code. The Java exception is already cleared when this is thrown, so the caller may simply
// catch it and go on using the bridge.
class JavaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace eng::jni
