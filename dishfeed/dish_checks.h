#pragma once
// What the dish's figures cannot be trusted for, as failed checks in the
// form the horn's own take (analysis/horn_checks.h):
//   focus_inside_dish      a prime-focus dish whose focal length is shorter
//                          than its depth D^2 / 16F (f/D under 0.25): the
//                          rim lies more than 90 degrees off the feed's axis
//   dish_too_small         a dish under 10 wavelengths across: geometrical
//                          optics, which the efficiency rests on, overstates
//                          it (Kildal, Foundations of Antennas, ch. 6)
//   horn_longer_than_focus the horn is longer than the dish's focal length
//   rim_in_near_field      the nearest rim is closer to the feed than its
//                          far-field distance 2 D^2 / lambda (D the mouth's
//                          largest side): the efficiency from its far field is
//                          optimistic (Balanis, Antenna Theory, section 2.2.4)
//   dish_efficiency_low    the aperture efficiency is under 0.4, where a
//                          matched feed gives 0.55 to 0.75

#include <vector>

#include "analysis/horn_checks.h"
#include "dishfeed/feed_search.h"

std::vector<HornCheck> dish_checks(const DishGeometry& dish, const FeedEvaluation& feed);

// The feed's distance from its focus to the nearest point of the rim.
double nearest_rim_m(const DishGeometry& dish);
