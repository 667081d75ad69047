#include "flow/level_complete_anim.h"
