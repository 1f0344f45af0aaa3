// The configuration report that follows Read Device: the report record as readable lines.
#pragma once
#include <string>
#include <vector>

#include "ConfigPages.h"
#include "DeviceData.h"

namespace corvane::config {

inline constexpr const char* kVersionLabel = "Ver 1.1 Build20150320";

struct ReportClock {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

std::vector<std::string> ConfigReportLines(const ConfigPages& report, const DeviceData& device, const ReportClock& now);

}  // namespace corvane::config
