#include "model/report_file.h"
// placeholder, being written
namespace corvane {
ReportLines readReportLines(const std::string& path) { return {path, {}}; }
std::vector<std::string> cutReportLine(std::string_view) { return {}; }
int32_t countReportLines(const ReportLines& r) { return static_cast<int32_t>(r.lines.size()); }
void readPlanetReport(Game&, int, const ReportLines&, int32_t, int16_t) {}
}  // namespace corvane
