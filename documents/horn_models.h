#pragma once
// --model step,stl: the designed horn as a solid (solid/horn_solid.h),
// written beside the other saved files as STEM-model.step and
// STEM-model.stl through the model module, and a print too tall for the
// printer in parts, STEM-model-part1.stl, ... keyed to join; a machine without the module
// says so in one line, the other files written all the same.

#include <string>
#include <vector>

#include "core/horn_design.h"
#include "documents/save_request.h"

// Builds the design's solid and writes the files the request's model asks
// for, noting each in the request (written, or failed with the reason).
void save_horn_models(const HornDesign& design, SavedTemplate shape, SaveRequest& request);

// The build sheet's lines on the print, when the STL is asked for: one
// part, or the parts, where they are cut and how they join.
std::vector<std::string> print_notes(const HornDesign& design, SavedTemplate shape, const SaveRequest& request);

// The same for a dual-mode horn or a choke feed (workshop/revolved_pieces.h):
// its body of revolution, the walls the model's thickness, under the stem.
void save_revolved_models(const RevolvedFeedShape& shape, const std::string& stem, SaveRequest& request);
std::vector<std::string> revolved_print_notes(const RevolvedFeedShape& shape, const SaveRequest& request);
