/*
 * Writes the program's globals as NAME=value lines, one per line, each number through
 * console::ExactSingle. The scalars come first in the table's order, then every element of each
 * map array from index 1 to kMaxMaps, the weights only when the set is weighted, then the trap
 * flag, the key I$ and the A$ strings.
 */
#include "app/state_dump.h"

#include <cstdio>

#include "console/number_format.h"
#include "program/globals.h"

namespace {

// Keys that are not printable are written as <code>.
std::string KeyText(const std::string& key) {
  std::string out;
  // The byte is read as unsigned char so that bytes above 127 print as 128 to 255, not as negative
  // codes.
  for (unsigned char c : key) {
    // Only printable ASCII, 32 to 126, is kept as it is; a carriage return, byte 13, is written as
    // <13>.
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      out += '<';
      out += std::to_string(c);
      out += '>';
    }
  }
  return out;
}

}  // namespace

std::string StateDump(const Globals& state) {
  std::string out;
  const auto line = [&](const std::string& name, const std::string& value) { out += name + "=" + value + "\n"; };
  // The scalars A to D, P and Q are read from state.map; the arrays of the same names follow as
  // A(1) and so on.
  const std::pair<const char*, float> scalars[] = {
      {"K", state.K},     {"KK", state.KK},   {"DE", state.DE},   {"I", state.I},     {"J", state.J},
      {"H", state.H},     {"LX", state.LX},   {"LY", state.LY},   {"OX", state.OX},   {"OY", state.OY},
      {"RX", state.RX},   {"RY", state.RY},   {"X", state.X},     {"Y", state.Y},     {"XD", state.XD},
      {"YD", state.YD},   {"A", state.map.A}, {"B", state.map.B}, {"C", state.map.C}, {"D", state.map.D},
      {"P", state.map.P}, {"Q", state.map.Q}, {"R", state.R},     {"CO", state.CO},   {"HA", state.HA},
      {"HST", state.HST}, {"HLS", state.HLS},
  };
  for (const auto& [name, value] : scalars) line(name, console::ExactSingle(value));
  const std::pair<const char*, const MapArray*> arrays[] = {
      {"A", &state.A}, {"B", &state.B}, {"P", &state.P}, {"C", &state.C}, {"D", &state.D}, {"Q", &state.Q},
  };
  // Index 0 is never written, so each array must hold kMaxMaps + 1 elements.
  for (const auto& [name, array] : arrays)
    for (int i = 1; i <= kMaxMaps; ++i)
      line(std::string(name) + "(" + std::to_string(i) + ")", console::ExactSingle((*array)[static_cast<size_t>(i)]));
  // The shares of a set drawn by weights; a set drawn evenly has none.
  if (state.weighted)
    for (int i = 1; i <= kMaxMaps; ++i)
      line("W(" + std::to_string(i) + ")", console::ExactSingle(state.W[static_cast<size_t>(i)]));
  line("TRAP", state.trapArmed ? "1" : "0");
  line("I$", KeyText(state.IS));
  // A$ is written from index 1 on: its element 0 is left out, and a vector of one element or none
  // writes no lines.
  for (size_t i = 1; i < state.AS.size(); ++i) line("A$(" + std::to_string(i) + ")", state.AS[i]);
  return out;
}
