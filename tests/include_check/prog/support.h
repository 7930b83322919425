#pragma once
// high links low privately: prog does not see it.
#include "low/low.h"
