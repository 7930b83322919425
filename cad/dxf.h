#pragma once
// The maker's drawing of one spring as DXF: the free spring's side view at
// 1 : 1 in millimetres, on layers for the outline, the centre line, the
// dimensions and the texts; dimension entities for d, D, De, L0, Lc and L1;
// the spring's data as lines of text beside it.

#include <string>
#include <vector>

#include "cad/coil.h"

namespace kerunda {

struct TSpringSheet {
  TCoilPath free;                   // the spring at L0
  double solid_length = 0;          // Lc max, mm
  double installed_length = 0;      // L1, mm: the nest's plates at the empty car
  std::string title;                // UTF-8
  std::vector<std::string> lines;   // the data, UTF-8, one line each
  char separator = ',';             // of the dimensions' decimals
};

// The DXF (AutoCAD 2000) bytes; empty when they cannot be made.
std::string DxfBytes(const TSpringSheet& sheet);

// A text as DXF keeps it: ASCII as it is, anything else as \U+XXXX.
std::string DxfText(const std::string& utf8);

}  // namespace kerunda
