#pragma once
// A dual-mode horn's or a choke feed's inside dimensions as the workshop
// takes them (workshop/revolved_pieces.h), in a header of its own so that
// the callers that only pass them on need none of the pieces' geometry.

// The feed's inside dimensions, mm.
struct RevolvedFeedShape {
    bool choke = false;
    long double frequency_ghz = 0;
    long double throat_mm = 0;   // the dual-mode's input guide, the choke's guide
    long double mouth_mm = 0;    // the dual-mode's main guide
    long double step_mm = 0, phasing_mm = 0;
    long double depth_mm = 0, width_mm = 0, setback_mm = 0;
    // The choke's guide and cup walls as designed (the cavity's width lies
    // between them): the sheet's thickness when none is given.
    long double wall_mm = 0;
};

