#pragma once
// Physical constants in SI units, CODATA 2018 recommended values.

inline constexpr double speed_of_light_m_per_s = 299792458.0;           // exact
inline constexpr double vacuum_permeability_h_per_m = 1.25663706212e-6;  // mu0
inline constexpr double free_space_impedance_ohm = 376.730313668;        // eta0 = mu0 c
inline constexpr double nepers_to_db = 8.685889638065037;               // 20 log10(e)
