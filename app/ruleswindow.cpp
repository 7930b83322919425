#include "app/ruleswindow.h"
