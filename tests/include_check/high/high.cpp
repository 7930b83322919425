/*
 * Gets its answer by calling down into low.
 */
#include "high/high.h"
#include "low/low.h"
// Gives 1, as Low() does.
int High() { return Low(); }
