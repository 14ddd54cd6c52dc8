/*
 * Keeps the opened file in one file-local variable that restarts leave untouched: Opened reads it,
 * OpenOn replaces it, and OpenedFileScope swaps a file in and puts the previous one back on
 * destruction, so scopes must nest. The weighing functions rewrite a set's weights, which SharesOf
 * turns into fractions of their total.
 */
#include "program/opened_file.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

OpenedFile opened;

}  // namespace

const OpenedFile& Opened() { return opened; }

void OpenOn(OpenedFile file) { opened = std::move(file); }

OpenedFileScope::OpenedFileScope(OpenedFile file) : before_(std::move(opened)) { opened = std::move(file); }
OpenedFileScope::~OpenedFileScope() { opened = std::move(before_); }

void WeighEvenly(OpenedSet& set) {
  set.weighted = false;
  for (OpenedMap& map : set.maps) map.weight = 0;
}

void WeighByArea(OpenedSet& set) {
  double sum = 0;
  // Determinants are taken in double, so products of large floats do not overflow.
  for (const OpenedMap& map : set.maps) sum += std::fabs(double{map.A} * map.D - double{map.B} * map.C);
  // A zero, NaN or infinite sum falls back to even weighing.
  if (!(sum > 0) || !std::isfinite(sum)) return WeighEvenly(set);
  for (OpenedMap& map : set.maps)
    map.weight = static_cast<float>(std::max(std::fabs(double{map.A} * map.D - double{map.B} * map.C), 0.01 * sum));
  set.weighted = true;
}

std::array<float, kMaxMaps> SharesOf(const OpenedSet& set, bool* weighted) {
  std::array<float, kMaxMaps> shares{};
  *weighted = false;
  // A set of more than kMaxMaps maps would overrun the array, so it gets no shares.
  if (!set.weighted || set.maps.empty() || set.maps.size() > static_cast<size_t>(kMaxMaps)) return shares;
  double total = 0;
  for (const OpenedMap& map : set.maps) {
    if (!std::isfinite(map.weight) || map.weight < 0) return shares;
    total += map.weight;
  }
  if (!(total > 0) || !std::isfinite(total)) return shares;
  // Weights 1 and 3 give shares 0.25 and 0.75.
  for (size_t i = 0; i < set.maps.size(); ++i) shares[i] = static_cast<float>(set.maps[i].weight / total);
  *weighted = true;
  return shares;
}
