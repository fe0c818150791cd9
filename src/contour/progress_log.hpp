// The progress log "cont.log" in the current directory: a line when contouring starts and one
// per level, so that a host can follow the work. Its failures are ignored; it is deleted when
// contouring ends.
#pragma once

#include <cstdint>

#include "contour/contour_file.hpp"

namespace zoradid::contour {

inline constexpr const char* progress_log_name = "cont.log";
inline constexpr std::size_t progress_line_size = 40;

class ProgressLog {
public:
    // Creates the log with its first line, naming the number of levels.
    explicit ProgressLog(int32_t levels);
    ~ProgressLog();
    ProgressLog(const ProgressLog&) = delete;
    ProgressLog& operator=(const ProgressLog&) = delete;

    // Appends the line of a level about to be contoured.
    void level(const Label& label) const;

private:
    bool created_ = false;
};

}  // namespace zoradid::contour
