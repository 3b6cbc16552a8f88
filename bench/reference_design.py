#!/usr/bin/python3
"""The horn a scripting user would compute with numpy and scipy, for timing
against `vantorix design`: the optimum-gain pyramidal horn from the design
equation, and its directivity from the aperture field.

Design (Balanis, Antenna Theory, 3rd ed., Sect. 13.4.3): with G0 the gain as
a power ratio, chi = rho_e / lambda solves

  (sqrt(2 chi) - b/l)^2 (2 chi - 1)
      = (G0/(2 pi) sqrt(3/(2 pi)) / sqrt(chi) - a/l)^2 (G0^2/(6 pi^3 chi) - 1)

(brentq, started from Balanis' trial value chi1 = G0 / (2 pi sqrt(2 pi))),
then rho_h / lambda = G0^2 / (8 pi^3 chi), A = sqrt(3 lambda rho_h),
B = sqrt(2 lambda rho_e).

Directivity (Balanis eq. 12-37 with the TE10 field and the quadratic phase
of each flare, eqs. 13-40 and 13-41): D = 4 pi / lambda^2 |int E dS|^2 /
int |E|^2 dS with E = cos(pi x / A) exp(-j k (x^2 / (2 rho_2) + y^2 / (2 rho_1))),
integrated with Gauss-Legendre (64 points per side), separably in x and y.

Usage: reference_design.py N    designs N horns (10 GHz and 20 dB onwards,
                                 the frequency stepping through WG16's band)
and prints one CSV line per design, then the seconds the designs took on
standard error.
"""
import math
import sys
import time

import numpy as np
from scipy.optimize import brentq
from scipy.special import roots_legendre

C = 299792458.0
WG16_A, WG16_B = 0.02286, 0.01016
NODES, WEIGHTS = roots_legendre(64)


def design(frequency_hz, gain_db, a=WG16_A, b=WG16_B):
    lam = C / frequency_hz
    g0 = 10 ** (gain_db / 10)

    def residual(chi):
        left = (math.sqrt(2 * chi) - b / lam) ** 2 * (2 * chi - 1)
        right = (g0 / (2 * math.pi) * math.sqrt(3 / (2 * math.pi)) / math.sqrt(chi) - a / lam) ** 2 * (
            g0 ** 2 / (6 * math.pi ** 3 * chi) - 1)
        return left - right

    trial = g0 / (2 * math.pi * math.sqrt(2 * math.pi))
    lo, hi = trial / 4, trial * 4
    chi = brentq(residual, lo, hi, xtol=1e-12)
    rho_e = chi * lam
    rho_h = g0 ** 2 / (8 * math.pi ** 3 * chi) * lam
    A = math.sqrt(3 * lam * rho_h)
    B = math.sqrt(2 * lam * rho_e)
    return lam, A, B, rho_e, rho_h


def directivity_db(lam, A, B, rho_1, rho_2):
    k = 2 * math.pi / lam
    x = NODES * A / 2
    y = NODES * B / 2
    wx = WEIGHTS * A / 2
    wy = WEIGHTS * B / 2
    fx = np.cos(np.pi * x / A) * np.exp(-1j * k * x ** 2 / (2 * rho_2))
    fy = np.exp(-1j * k * y ** 2 / (2 * rho_1))
    field = abs(np.dot(wx, fx) * np.dot(wy, fy)) ** 2
    power = np.dot(wx, np.abs(fx) ** 2) * np.dot(wy, np.abs(fy) ** 2)
    return 10 * math.log10(4 * math.pi / lam ** 2 * field / power)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 1
    start = time.perf_counter()
    lines = []
    for i in range(count):
        frequency = 8.2e9 + (4.2e9 * i / max(count, 1))
        lam, A, B, rho_e, rho_h = design(frequency, 20.0)
        rho_1 = math.sqrt(rho_e ** 2 - B ** 2 / 4)
        rho_2 = math.sqrt(rho_h ** 2 - A ** 2 / 4)
        d = directivity_db(lam, A, B, rho_1, rho_2)
        lines.append(f"{frequency / 1e9:.6f},{A * 1000:.3f},{B * 1000:.3f},{d:.3f}")
    elapsed = time.perf_counter() - start
    sys.stdout.write("\n".join(lines) + "\n")
    sys.stderr.write(f"{elapsed:.6f}\n")


if __name__ == "__main__":
    main()
