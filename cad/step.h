#pragma once
// STEP (AP214) files of the springs: one named solid, or a nest of two as
// an assembly, in millimetres. The header carries the report's moment and
// title rows, so the same design, moment and rows give the same bytes.

#include <TopoDS_Shape.hxx>

#include <ctime>
#include <string>
#include <vector>

#include "params/properties.h"

namespace kerunda {

struct TNamedSolid {
  std::string name;  // UTF-8, "sek vnější"
  TopoDS_Shape shape;
};

struct TStepHeader {
  std::string file_name;  // "sek-vnejsi.step"
  std::tm moment{};       // the report's local time
  TDesignProperties properties;
  std::string system;     // "Kerunda 1.0.0"
};

// One solid alone, or more as the parts of an assembly named `assembly`.
// Empty when the kernel cannot write them.
std::string StepBytes(const std::vector<TNamedSolid>& solids, const std::string& assembly,
                      const TStepHeader& header);

// STEP text with every letter beyond ASCII in \X2\ runs of UTF-16 code
// units, as the exchange format keeps them; ASCII stays as it is.
std::string StepString(const std::string& utf8);

}  // namespace kerunda
