// kerunda-calc: the suspension calculation without the window, for parameter
// studies run from scripts. It does what an engineer does in a freshly
// started window: open a parameter file, pick the coefficient, calculate and
// export the protocol; the results agree with the window's to the last digit.

#include "cli/batch.h"

int main(int argc, char** argv) { return kerunda::BatchMain(argc, argv); }
