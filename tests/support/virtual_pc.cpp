#include "tests/support/virtual_pc.h"
