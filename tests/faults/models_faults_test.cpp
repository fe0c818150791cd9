// File faults in the block model section, which writes its grid as a Geosoft grid.
#include <gtest/gtest.h>

#include <vector>

#include "faults/fault_sweep.hpp"
#include "models/model_fixture.hpp"

namespace zoradid::testing {
namespace {

// A plan section through the top layer of a model of 4 x 3 x 2 cells of 20 m.
CallResult plan_section(const TempDir& dir, int32_t ismth) {
    TestModel model(4, 3, 2, 0, 20, 0, 20, 100, 20);
    model.fill([](double x, double y, double z) { return x + 2 * y - z / 10; });
    SectionCall call(model);
    call.ISECT = 2;
    call.IZPOS = 1;
    call.ISMTH = ismth;
    call.NX = 4;
    call.NY = 3;
    call.XMIN = 10;
    call.XCELL = 20;
    call.YMIN = 10;
    call.YMAX = 70;
    call.YCELL = 20;
    call.name = dir.file("section.grd") + "   ";
    const int32_t ierr = call.run();
    // IERR is written only on failure.
    return {ierr == 99 ? 0 : ierr, bytes_of(call.gval, std::vector<float>{call.vmin, call.vmax})};
}

std::vector<FaultCase> model_cases() {
    return {
        {"MOD2GRD cell values", [](const TempDir&) {}, [](const TempDir& dir) { return plan_section(dir, 0); }, {}},
        {"MOD2GRD interpolated", [](const TempDir&) {}, [](const TempDir& dir) { return plan_section(dir, 1); }, {}},
    };
}

class ModelFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ModelFaults, EveryFileCallFailingIsReported) {
    RecordProperty("file_calls", std::to_string(run_fault_sweep(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Exports, ModelFaults, ::testing::ValuesIn(model_cases()), fault_case_name);

}  // namespace
}  // namespace zoradid::testing
