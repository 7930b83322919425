#include "tests/app_main_support.h"
