#pragma once
// The Bessel functions J0, J1 and J2 of real argument, fast enough to sit in
// the inner loop of a radiation integral.

struct BesselJ01 {
    double j0 = 0;  // J0(x)
    double j1 = 0;  // J1(x)
};

// J0(x) and J1(x) for x >= 0, absolute error below 4e-16 (bessel_j01.cpp
// states the method).
BesselJ01 bessel_j01(double x);

// J2(x) = 2 J1(x) / x - J0(x) (A&S 9.1.27) for x >= 0; J2(0) = 0. Absolute
// error below 4e-16.
double bessel_j2(double x, const BesselJ01& j01);
