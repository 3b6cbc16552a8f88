#include "analysis/composite_gauss_legendre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

double integrate(double (*f)(double), double lower, double upper, int panels) {
    double sum = 0;
    for (const QuadratureNode& node : composite_gauss_legendre(lower, upper, panels)) sum += node.weight * f(node.x);
    return sum;
}

}  // namespace

// A 16-point rule exact for every polynomial of degree 31 and below is the
// Gauss rule, and only it: this pins down all 16 nodes and weights.
TEST(GaussLegendre, ExactUpToDegree31) {
    for (int degree = 0; degree <= 31; ++degree) {
        SCOPED_TRACE(degree);
        double sum = 0;
        for (const QuadratureNode& node : composite_gauss_legendre(0.0, 1.0, 1))
            sum += node.weight * std::pow(node.x, degree);
        const double exact = 1.0 / (degree + 1);
        EXPECT_NEAR(sum, exact, 1e-15 * exact);  // 16 rounded products
    }
}

TEST(GaussLegendre, PanelsTileTheIntervalInOrder) {
    const auto nodes = composite_gauss_legendre(-2.0, 3.0, 5);
    ASSERT_EQ(nodes.size(), 80u);
    double total = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_GT(nodes[i].x, -2.0);
        EXPECT_LT(nodes[i].x, 3.0);
        if (i > 0) {
            EXPECT_GT(nodes[i].x, nodes[i - 1].x);
        }
        total += nodes[i].weight;
    }
    EXPECT_NEAR(total, 5.0, 1e-14);
}

// One panel per 4 pi of phase integrates cos to rounding: the 33rd-derivative
// remainder of A&S 25.4.30 is far below 1e-16 there.
TEST(GaussLegendre, FourPiOfPhaseAPanelIsExactToRounding) {
    const double frequency = 40.0, upper = 3.0;
    const int panels = panels_for_phase(frequency * upper, 1);
    EXPECT_EQ(panels, 10);
    const double sum = integrate([](double x) { return std::cos(40.0 * x); }, 0.0, upper, panels);
    EXPECT_NEAR(sum, std::sin(frequency * upper) / frequency, 1e-15);
}

TEST(GaussLegendre, PanelsForPhase) {
    const double four_pi = 4 * std::numbers::pi;
    EXPECT_EQ(panels_for_phase(0.0, 1), 1);
    EXPECT_EQ(panels_for_phase(0.999 * four_pi, 1), 1);
    EXPECT_EQ(panels_for_phase(1.001 * four_pi, 1), 2);
    EXPECT_EQ(panels_for_phase(1.001 * four_pi, 3), 6);
}
