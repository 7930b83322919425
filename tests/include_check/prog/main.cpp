/*
 * Calls High() and makes its result the program's exit status.
 */
#include "prog/support.h"
#include "high/high.h"
int main() { return High(); }
