#pragma once

#include <concepts>
#include <string>
#include <utility>
#include <variant>

namespace host {

// Why a call failed: one line for the user that names what is wrong, and
// the system's errno where it said why, for a caller that tells some apart.
struct Failure {
  std::string message;
  int system_error = 0;
};

// The value of a call that has none to give.
struct Done {};

// What every call in host/ that can fail returns: its value, or the failure.
// A Result<> gives no value; made by `return {};` it is a success.
template <class T = Done>
class [[nodiscard]] Result {
 public:
  // Only for Result<>.
  Result() : state_(std::in_place_index<0>, Done{}) {}
  template <std::convertible_to<T> U>
  Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  explicit operator bool() const { return state_.index() == 0; }
  T& operator*() & { return std::get<0>(state_); }
  const T& operator*() const& { return std::get<0>(state_); }
  T&& operator*() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  // Only for a Result that failed.
  const Failure& failure() const { return std::get<1>(state_); }
  const std::string& error() const { return failure().message; }

 private:
  std::variant<T, Failure> state_;
};

}  // namespace host
