// Every routine of the export list can be found under each of its names, and calls work
// through them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/library_loader.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

struct Export {
    std::string name;
    int bytes;
};

// A file that cannot be opened gives an empty list, not an error, so callers must check for that.
std::vector<Export> export_list() {
    std::ifstream in(ZORADID_EXPORT_LIST_PATH);
    std::vector<Export> list;
    for (std::string line; std::getline(in, line);) {
        // Only lines starting with a capital A to Z count as entries; a name starting otherwise is
        // dropped silently.
        if (line.empty() || line[0] < 'A' || line[0] > 'Z') continue;
        std::istringstream fields(line);
        Export e;
        // "NAME 12 more" yields NAME and 12, while a line with no number after the name is
        // skipped.
        if (fields >> e.name >> e.bytes) list.push_back(e);
    }
    return list;
}

TEST(Exports, EveryListedNameResolves) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    const auto list = export_list();
    // Without this check an empty list would run the loop zero times and pass.
    ASSERT_FALSE(list.empty());
    for (const auto& e : list)
        for (const auto& name : exported_names(e.name, e.bytes)) EXPECT_NE(library.find<void>(name), nullptr) << name;
}

TEST(Exports, DecodeVulcanBinaryUnderEachName) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    // The IEEE double 1.0, 0x3FF0000000000000, with its least significant byte first.
    const char one[8] = {0, 0, 0, 0, 0, 0, '\xF0', '\x3F'};
    const int32_t order = -1;
    for (const auto& name : exported_names("DECODE_VULCAN_BINARY", 12)) {
        auto* decode = library.find<decltype(DECODE_VULCAN_BINARY)>(name);
        // Stops the test before a null pointer is called.
        ASSERT_NE(decode, nullptr) << name;
        EXPECT_EQ(decode(one, 8, &order), 1.0) << name;
    }
}

}  // namespace
}  // namespace zoradid::testing
