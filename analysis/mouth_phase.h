#pragma once
// The phase of the wave from the apex over the mouth: the textbooks'
// quadratic form k x^2 / (2 rho) (Balanis eq. 13-3, the first term of the
// path's expansion), or the exact path k (sqrt(rho^2 + x^2) - rho) from the
// apex to each point of the mouth, which the analysis uses: the two part by
// tenths of a wavelength at the mouths' edges of the wide, short horns
// (a 12 dB pyramid at 10 GHz: 0.38 against 0.30 wavelength).
enum class MouthPhase { quadratic, exact };
