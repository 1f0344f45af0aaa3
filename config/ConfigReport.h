// The configuration report that follows Read Device, from what the program holds: the report
// record (the page values as last read) and the device data, in the form the Diagnosis tab prints.
#pragma once
#include "PageRules.h"
#include "DeviceData.h"
#include "DiagnosisLogic.h"

namespace corvane::config {

// `read` names the pages the device replied to; the others are printed as not read.
ConfigReportRecord reportRecordFrom(const ConfigPages& report, const std::array<bool, kPageCount>& read);
DiagnosisDevice diagnosisDeviceFrom(const DeviceData& device);

}  // namespace corvane::config
