// Sums and products of doubles as their rounded value and its exact error (error-free
// transformations): the exact arithmetic on doubles that tests of turns and of exact moves need.
#pragma once

#include <cmath>

namespace morvik::geom::ops::double_exact {

// a + b as the rounded sum and its exact error.
inline void two_sum(double a, double b, double& sum, double& error) {
    sum = a + b;
    const double b_virtual = sum - a;
    const double a_virtual = sum - b_virtual;
    error = (a - a_virtual) + (b - b_virtual);
}

// a * b as the rounded product and its exact error (an explicit fused multiply-add).
inline void two_product(double a, double b, double& product, double& error) {
    product = a * b;
    error = std::fma(a, b, -product);
}

// True when a + b is a double (the sum rounds nothing away).
inline bool sum_is_exact(double a, double b) {
    double sum = 0.0;
    double error = 0.0;
    two_sum(a, b, sum, error);
    return error == 0.0;
}

// True when a * b is a double.
inline bool product_is_exact(double a, double b) {
    double product = 0.0;
    double error = 0.0;
    two_product(a, b, product, error);
    return error == 0.0;
}

}  // namespace morvik::geom::ops::double_exact
