// A shared handle to an object the test keeps alive itself, for the lookups
// fixtures serve their own pictures and fonts through.
#pragma once

#include <memory>

template <class T>
std::shared_ptr<T> Borrowed(T* object) {
  return std::shared_ptr<T>(std::shared_ptr<void>(), object);
}
