#include "state/start_point.h"
