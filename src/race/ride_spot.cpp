#include "race/ride_spot.h"
