// Reading an output back through Debian's GDAL, when it is there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zoradid::testing {

struct GdalRaster {
    int columns = 0, rows = 0, bands = 0;
    std::vector<double> geo;  // geotransform: west edge, cell x, 0, north edge, 0, -cell y
    std::optional<double> nodata;
    std::vector<double> values;  // band 1, northern row first
};

inline bool gdal_available() { return std::system("/usr/bin/python3 -c 'import osgeo.gdal' >/dev/null 2>&1") == 0; }

// Nothing when GDAL cannot open the file.
inline std::optional<GdalRaster> gdal_read(const std::string& file) {
    const auto script = std::filesystem::path(__FILE__).parent_path() / "gdal_read.py";
    const std::string listing = file + ".gdal.txt";
    const std::string command =
        "/usr/bin/python3 '" + script.string() + "' '" + file + "' > '" + listing + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::ifstream in(listing);
    GdalRaster raster;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "size") {
            words >> raster.columns >> raster.rows >> raster.bands;
        } else if (key == "geo") {
            for (double v; words >> v;) raster.geo.push_back(v);
        } else if (key == "nodata") {
            std::string v;
            words >> v;
            if (v != "none") raster.nodata = std::stod(v);
        } else if (key == "values") {
            for (std::string v; words >> v;) raster.values.push_back(v == "nan" ? std::nan("") : std::stod(v));
        }
    }
    return raster;
}

}  // namespace zoradid::testing
