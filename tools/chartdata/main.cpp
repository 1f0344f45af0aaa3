// corvane-chartdata: builds the viewer's world sea chart files from GSHHG and the named item table.
//   corvane-chartdata --out DIR [--gshhg DIR] [--table FILE] [--detail h|f]
// writes DIR/VWSC_Bin/Vexa_WorldSeaChart{,_L,_LL}.bin and DIR/GEO_Bin/GEO_Item.bin.
#include "GeoItemWriter.h"
#include "GshhgBinned.h"
#include "SeaChartWriter.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace corvane::chartdata;
namespace fs = std::filesystem;

// Builds three sea chart files of falling detail from binned GSHHG shoreline files, then the named
// item file from a text table. main reads options as pairs, makes the two output directories and
// runs buildLevel for each level in order, stopping at the first failure, so the item file is only
// written once all three charts are written. buildLevel loads one binned file, writes its chart
// through writeSeaChart and prints its statistics. Level pairs an output file with a source
// resolution letter and the lake size kept as water.
struct Level {
    const char* file;
    char resolution;      // GSHHG resolution letter of the binned file
    double minLakeKm2;    // lakes at least this large stay water
};

int usage() {
    std::fprintf(stderr, "usage: corvane-chartdata --out DIR [--gshhg DIR] [--table FILE] [--detail h|f]\n");
    return 2;
}

bool buildLevel(const fs::path& gshhg, const fs::path& outDir, const Level& level) {
    const auto started = std::chrono::steady_clock::now();
    // For example, resolution 'h' reads binned_GSHHS_h.nc from the GSHHG directory.
    const fs::path src = gshhg / (std::string("binned_GSHHS_") + level.resolution + ".nc");
    GshhgBinned source;
    if (!source.load(src.string())) {
        std::fprintf(stderr, "corvane-chartdata: %s\n", source.error().c_str());
        return false;
    }
    SeaChartStats stats;
    std::string error;
    if (!writeSeaChart((outDir / level.file).string(), source, level.minLakeKm2, stats, error)) {
        std::fprintf(stderr, "corvane-chartdata: %s\n", error.c_str());
        return false;
    }
    // The time covers both loading the source and writing the chart.
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%-28s from %-20s %5.2f deg cells: %zu land, %zu coastal, %zu polygons, %zu points "
                "(max %zu in one polygon), %zu bytes, %.1f s\n",
                level.file, src.filename().c_str(), source.binSizeDegrees(), stats.fullCells, stats.polygonCells,
                stats.polygons, stats.points, stats.maxPointsInPolygon, stats.bytes, secs);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    fs::path gshhg = "/usr/share/gmt-gshhg";
    fs::path table = fs::path(CORVANE_CHARTDATA_TABLE);
    char detail = 'h';
    // Each option takes a value. A last option with no value, an unknown option or a --detail
    // other than h or f ends the run with usage and exit code 2.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        if (a == "--out") out = v;
        else if (a == "--gshhg") gshhg = v;
        else if (a == "--table") table = v;
        else if (a == "--detail" && (v == "h" || v == "f")) detail = v[0];
        else return usage();
    }
    if (out.empty()) return usage();

    // A directory that cannot be made is not reported here; the later write then fails with its
    // own message.
    std::error_code ec;
    fs::create_directories(out / "VWSC_Bin", ec);
    fs::create_directories(out / "GEO_Bin", ec);

    // Only the top level follows --detail. For example, a 500 km2 lake stays water in the top file
    // but counts as land in both coarser files.
    const Level levels[] = {
        {"Vexa_WorldSeaChart.bin", detail, 100.0},
        {"Vexa_WorldSeaChart_L.bin", 'i', 2000.0},
        {"Vexa_WorldSeaChart_LL.bin", 'l', 20000.0},
    };
    for (const auto& level : levels) {
        if (!buildLevel(gshhg, out / "VWSC_Bin", level)) return 1;
    }

    std::ifstream in(table, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "corvane-chartdata: cannot read %s\n", table.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    const auto items = parseGeoTable(text.str(), errors);
    // Every error is printed before the run stops.
    for (const auto& e : errors) std::fprintf(stderr, "corvane-chartdata: %s: %s\n", table.c_str(), e.c_str());
    if (!errors.empty()) return 1;
    std::string error;
    if (!writeGeoItems((out / "GEO_Bin" / "GEO_Item.bin").string(), items, error)) {
        std::fprintf(stderr, "corvane-chartdata: %s\n", error.c_str());
        return 1;
    }
    std::printf("GEO_Item.bin: %zu named items\n", items.size());
    return 0;
}
