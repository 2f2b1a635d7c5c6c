#include "flow/showinter.h"
