// A result, or the reason there is none. The reason is a code with its
// arguments (reasons.h); whoever shows it words it, in English for the
// window, stderr and the headless runner, in the page's language there.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/reasons.h"

namespace console {

struct Reason {
  ReasonCode code = ReasonCode::kSystem;
  std::vector<std::string> args;
  // The reason beneath this one, where its wording says "{*}".
  std::shared_ptr<const Reason> cause;
};

inline Reason Refusal(ReasonCode code, std::vector<std::string> args = {}) { return {code, std::move(args), nullptr}; }
inline Reason Refusal(ReasonCode code, Reason cause, std::vector<std::string> args = {}) {
  return {code, std::move(args), std::make_shared<const Reason>(std::move(cause))};
}

// Fills the reason's wording (ReasonEnglish) with its arguments ({1},
// {2}, ...) and its cause ({*}). Arguments quote what files, links and
// scripts hold: they are Escaped.
std::string English(const Reason& reason);

// `text` safe to show on a terminal or in a title: each control character
// (C0, DEL, and C1 as UTF-8) and each byte that is not part of well-formed
// UTF-8 written as \xHH. Text without them, escaped text too, is left as
// it is.
std::string Escaped(std::string_view text);

// The same in the wording `wordingOf` gives each code (a back end's own
// language); "{" and "}" around anything but a number or "*" are text.
std::string Worded(const Reason& reason, std::string_view (*wordingOf)(ReasonCode));

// For the page, which words reasons itself: a reason as JSON
// ({"code": N, "args": [...], "cause": {...} or null}), and the table of
// every code's name and English wording ([{"name": ..., "english": ...}]).
std::string ReasonJson(const Reason& reason);
std::string ReasonTableJson();

// Done, where there is no value to give.
struct Done {};

template <class T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : held_(std::in_place_index<0>, std::move(value)) {}
  Expected(Reason reason) : held_(std::in_place_index<1>, std::move(reason)) {}

  bool has_value() const { return held_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  T& operator*() { return std::get<0>(held_); }
  const T& operator*() const { return std::get<0>(held_); }
  T* operator->() { return &std::get<0>(held_); }
  const T* operator->() const { return &std::get<0>(held_); }
  const Reason& reason() const { return std::get<1>(held_); }

 private:
  std::variant<T, Reason> held_;
};

}  // namespace console
