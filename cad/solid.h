#pragma once
// The solid of one spring, built by Open CASCADE: the round wire swept
// along the coil's centre line and both ends ground flat by the seats'
// planes z = 0 and z = length.

#include <TopoDS_Shape.hxx>

#include <string>

#include "cad/coil.h"

namespace kerunda {

struct TSpringSolid {
  TopoDS_Shape shape;  // one valid solid; null when it could not be made
  std::string error;   // why not, in Czech, naming nothing (the caller names the spring)
};

// Never throws: a failure of the kernel, or a result that is not one valid
// solid between the two planes, is an error.
TSpringSolid MakeSpringSolid(const TCoilPath& path);

}  // namespace kerunda
