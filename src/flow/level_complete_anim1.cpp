#include "flow/level_complete_anim1.h"
