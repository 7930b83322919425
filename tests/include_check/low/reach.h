#pragma once
// Compiled by nothing, and reaching up all the same.
#include "high/high.h"
