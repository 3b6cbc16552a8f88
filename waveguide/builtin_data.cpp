// The built-in data list: 100 decimal texts, converted at each read by
// parse_number (text/number_text.h) and rounded to the precision of the
// field that receives the value.
//
// Items 1 to 60: the twelve standard rectangular waveguides, one row of five
// texts each, in ascending order of frequency: WG number, inner broad
// dimension A (inches), inner narrow dimension B (inches), lower and upper
// band limit (GHz). Each band's upper limit is the next band's lower limit.
// The texts are kept exactly as published (".28", "18.0"): the selection's
// edge behaviour depends on the single-precision values they read as.
//
// Items 61 to 100: the positive nodes xi_i and weights w_i of the 40-point
// Gauss-Legendre rule on [-1, 1], node and weight alternating, smallest node
// first (item 59 + 2i is xi_i, item 60 + 2i is w_i), each rounded to nine
// decimals and written "0." and nine digits. They were computed by Newton's
// iteration on P40 (three-term recurrence, x0 = cos(pi (i - 1/4) / 40.5)),
// w_i = 2 / ((1 - xi^2) P40'(xi)^2), and agree with the published tables;
// builtin_data_test.cpp recomputes every text.
//
// Adding a waveguide: insert its five texts as a new row in frequency order,
// keep the bands contiguous, raise waveguide_row_count
// (waveguide/waveguide_table.h) and the size of this list by five. The
// Gauss-Legendre items then move by five, so load_gauss_legendre
// (design/fresnel.cpp), which reads them from item 61 on, must move with them.
#include "waveguide/builtin_data.h"

constexpr std::array<std::string_view, 100> BuiltinDataList{
    // WG     A (in)    B (in)    f low    f high (GHz)           items
    "6",  "6.5",   "3.25",  "1.12", "1.7",   //  1 -  5
    "8",  "4.3",   "2.15",  "1.7",  "2.6",   //  6 - 10
    "10", "2.84",  "1.34",  "2.6",  "3.95",  // 11 - 15
    "12", "1.872", "0.872", "3.95", "5.85",  // 16 - 20
    "14", "1.372", "0.622", "5.85", "8.2",   // 21 - 25
    "16", "0.9",   "0.4",   "8.2",  "12.4",  // 26 - 30
    "18", "0.622", "0.311", "12.4", "18.0",  // 31 - 35
    "20", "0.42",  "0.17",  "18",   "26.5",  // 36 - 40
    "22", ".28",   ".14",   "26.5", "40",    // 41 - 45
    "24", ".188",  ".094",  "40",   "60",    // 46 - 50
    "26", ".122",  ".061",  "60",   "90",    // 51 - 55
    "28", ".08",   ".04",   "90",   "140",   // 56 - 60

    // node xi_i     weight w_i        items   i
    "0.038772418", "0.077505948",  //  61,  62   1
    "0.116084071", "0.077039818",  //  63,  64   2
    "0.192697581", "0.076110362",  //  65,  66   3
    "0.268152185", "0.074723169",  //  67,  68   4
    "0.341994091", "0.072886582",  //  69,  70   5
    "0.413779204", "0.070611647",  //  71,  72   6
    "0.483075802", "0.067912046",  //  73,  74   7
    "0.549467125", "0.064804013",  //  75,  76   8
    "0.612553890", "0.061306242",  //  77,  78   9
    "0.671956685", "0.057439769",  //  79,  80  10
    "0.727318255", "0.053227847",  //  81,  82  11
    "0.778305651", "0.048695808",  //  83,  84  12
    "0.824612231", "0.043870908",  //  85,  86  13
    "0.865959503", "0.038782168",  //  87,  88  14
    "0.902098807", "0.033460195",  //  89,  90  15
    "0.932812808", "0.027937007",  //  91,  92  16
    "0.957916819", "0.022245849",  //  93,  94  17
    "0.977259950", "0.016421058",  //  95,  96  18
    "0.990726239", "0.010498285",  //  97,  98  19
    "0.998237710", "0.004521277",  //  99, 100  20
};

std::string read_data_item(int n) {
    if (n < 1 || n > static_cast<int>(BuiltinDataList.size())) return {};
    return std::string(BuiltinDataList[static_cast<std::size_t>(n - 1)]);
}
