#include "dishfeed/revolved_reference.h"
const RevolvedReferencePoint revolved_reference_points[] = {{}};
const int revolved_reference_point_count = 0;
