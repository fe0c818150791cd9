// File faults in contouring and in masking a contour file.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "contour/contour_fixture.hpp"
#include "faults/fault_sweep.hpp"

namespace zoradid::testing {
namespace {

using contour::testing::Grid;

// A cone of 12 x 10 nodes: closed rings at every level.
const Grid cone(12, 10, [](int32_t c, int32_t r) {
    const float dx = static_cast<float>(c) - 6.5f, dy = static_cast<float>(r) - 5.5f;
    // For c = 6 and r = 5 both distances are -0.5 and the value is 49.5, the most that
    // whole-numbered nodes can reach, so the peak stays above the top level of 45. The null node
    // would otherwise hold 17.5, below the lowest level of 20.
    return c == 2 && r == 9 ? null_value : 50.0f - (dx * dx + dy * dy);
});
const std::vector<float> levels{20, 30, 40, 45};

int32_t trace(const TempDir& dir) {
    return contour::testing::contour(dir.file("cone.grd"), cone.igr(), cone.rgr(), dir.file("cone.cnt"), levels);
}

std::vector<FaultCase> contour_cases() {
    std::vector<FaultCase> cases;
    cases.push_back({"CONTGRID",
                     [](const TempDir& dir) { cone.write(dir, "cone.grd"); },
                     [](const TempDir& dir) {
                         return CallResult{trace(dir), {}};
                     },
                     {"cone.grd"}});
    // The lambda keeps its own copy of mode, because it runs long after this loop has ended.
    for (const int32_t mode : {1, 2})
        cases.push_back({"CONTMSK mode " + std::to_string(mode),
                         [](const TempDir& dir) {
                             cone.write(dir, "cone.grd");
                             ASSERT_EQ(trace(dir), 0);
                         },
                         [mode](const TempDir& dir) {
                             // A square over the eastern half of the rings.
                             const std::array<float, 4> px{160, 250, 250, 160}, py{480, 480, 620, 620};
                             // CNVPOL has to come first: the ncorn and polcof it leaves are handed
                             // on to CONTMSK together with the same eps.
                             int32_t ncorn = 4;
                             std::vector<double> polcof(5 * 5);
                             const float eps = 0.01f;
                             CNVPOL(&ncorn, polcof.data(), px.data(), py.data(), &eps);
                             const std::string in = padded(dir.file("cone.cnt"), 300);
                             const std::string out = padded(dir.file("masked.cnt"), 300);
                             // A status left at 99 is neither 0 nor no_status, so the sweep
                             // rejects a call that never sets it.
                             int32_t ierr = 99;
                             CONTMSK(in.data(), static_cast<int32_t>(in.size()), out.data(),
                                     static_cast<int32_t>(out.size()), &mode, &ncorn, polcof.data(), &eps, &ierr);
                             return CallResult{ierr, {}};
                         },
                         {"cone.grd", "cone.cnt"}});
    return cases;
}

class ContourFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ContourFaults, EveryFileCallFailingIsReported) {
    RecordProperty("file_calls", std::to_string(run_fault_sweep(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Exports, ContourFaults, ::testing::ValuesIn(contour_cases()), fault_case_name);

}  // namespace
}  // namespace zoradid::testing
