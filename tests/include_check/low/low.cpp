#include "low/low.h"
// Reaches up.
#include "high/high.h"
int Low() { return 1; }
