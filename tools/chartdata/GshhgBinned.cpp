// Binned GSHHG layout: bins row-major from the north-west, corner levels packed 3 bits each,
// segments with the dry side on their left, points relative to the bin's south-west corner.
#include "GshhgBinned.h"

#include <netcdf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <type_traits>

namespace corvane::chartdata {
namespace {

// Reads the binned GSHHG shoreline tables from a netCDF file into member vectors and turns one
// bin's segments into area rings in bin-local coordinates from 0 to kMaxD. load must succeed
// before cornerLevels or assemble is called, since both index those vectors by bin, segment and
// point. assemble drops segments of polygons under the area limit and keeps closed rings as they
// are. It joins border-crossing segments by walking counter-clockwise along the bin edge, using
// perimeter and wrapDistance to order the crossings and add the corners passed. cornerLevels
// supplies the corner level that decides whether a bin with no crossings is dry.
constexpr int kMaxD = 65535;
constexpr std::int64_t kPerimeter = 4LL * kMaxD;
constexpr std::array<std::int64_t, 4> kCornerT{0, kMaxD, 2LL * kMaxD, 3LL * kMaxD};
constexpr std::array<BinPoint, 4> kCornerXY{BinPoint{0, 0}, BinPoint{kMaxD, 0}, BinPoint{kMaxD, kMaxD},
                                            BinPoint{0, kMaxD}};
// A segment whose entry side has this value never touches the border and is kept as a closed ring.
constexpr int kSideNone = 4;

// Position of a point on a bin side, counted counter-clockwise from the south-west corner.
std::int64_t perimeter(BinPoint p, int side) {
    // Sides run 0 south, 1 east, 2 north, 3 west. On the north and west sides the coordinate is
    // reversed so the count keeps rising counter-clockwise: x 2000 on the north side gives 2*65535
    // + 63535 = 194605.
    switch (side) {
    case 0: return p.x;
    case 1: return kMaxD + p.y;
    case 2: return 2LL * kMaxD + (kMaxD - p.x);
    default: return 3LL * kMaxD + (kMaxD - p.y);
    }
}

std::int64_t wrapDistance(std::int64_t from, std::int64_t to) {
    // Counter-clockwise distance in [0, kPerimeter); the second modulo keeps it non-negative, so
    // going from 262000 to 100 gives 240.
    return ((to - from) % kPerimeter + kPerimeter) % kPerimeter;
}

template <typename T>
bool readVar(int nc, const char* name, std::vector<T>& out, std::string& error) {
    int var = 0;
    if (nc_inq_varid(nc, name, &var) != NC_NOERR) {
        error = std::string("variable missing: ") + name;
        return false;
    }
    int ndims = 0;
    int dims[NC_MAX_VAR_DIMS];
    nc_inq_varndims(nc, var, &ndims);
    nc_inq_vardimid(nc, var, dims);
    std::size_t count = 1;
    for (int i = 0; i < ndims; ++i) {
        std::size_t len = 0;
        nc_inq_dimlen(nc, dims[i], &len);
        count *= len;
    }
    bool ok = true;
    if constexpr (std::is_same_v<T, double>) {
        out.resize(count);
        ok = count == 0 || nc_get_var_double(nc, var, out.data()) == NC_NOERR;
    } else {
        // Integer variables are read as long long and then converted to T, so one netCDF call
        // serves every integer element type.
        std::vector<long long> tmp(count);
        ok = count == 0 || nc_get_var_longlong(nc, var, tmp.data()) == NC_NOERR;
        out.assign(tmp.begin(), tmp.end());
    }
    if (!ok) error = std::string("cannot read variable: ") + name;
    return ok;
}

}  // namespace

bool GshhgBinned::load(const std::string& path) {
    int nc = 0;
    if (nc_open(path.c_str(), NC_NOWRITE, &nc) != NC_NOERR) {
        error_ = "cannot open " + path;
        return false;
    }
    std::vector<std::int64_t> one;
    // The three scalars share one vector; && stops at the first failure, leaving that variable's
    // message in error_.
    bool ok = readVar(nc, "Bin_size_in_minutes", one, error_) && !one.empty();
    if (ok) binMinutes_ = static_cast<int>(one[0]);
    ok = ok && readVar(nc, "N_bins_in_360_longitude_range", one, error_) && !one.empty();
    if (ok) nx_ = static_cast<int>(one[0]);
    ok = ok && readVar(nc, "N_bins_in_180_degree_latitude_range", one, error_) && !one.empty();
    if (ok) ny_ = static_cast<int>(one[0]);
    ok = ok && readVar(nc, "Embedded_node_levels_in_a_bin", nodeInfo_, error_) &&
         readVar(nc, "Id_of_first_segment_in_a_bin", firstSeg_, error_) &&
         readVar(nc, "N_segments_in_a_bin", nSeg_, error_) &&
         readVar(nc, "Embedded_npts_levels_exit_entry_for_a_segment", segInfo_, error_) &&
         readVar(nc, "Id_of_first_point_in_a_segment", segStart_, error_) &&
         readVar(nc, "Embedded_ANT_flag", segAnt_, error_) && readVar(nc, "Id_of_GSHHS_ID", segGid_, error_) &&
         readVar(nc, "The_km_squared_area_of_polygons", area_, error_) &&
         readVar(nc, "Id_of_parent_polygons", parent_, error_) &&
         readVar(nc, "Id_of_node_polygons", nodePoly_, error_) &&
         readVar(nc, "Relative_longitude_from_SW_corner_of_bin", dx_, error_) &&
         readVar(nc, "Relative_latitude_from_SW_corner_of_bin", dy_, error_);
    nc_close(nc);
    if (!ok) return false;
    const std::size_t bins = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_);
    // Per-bin tables must have at least nx*ny entries and per-segment tables at least as many as
    // segInfo_, which the lookups in assemble rely on; the node table needs one entry per bin
    // corner, (nx+1)*(ny+1).
    if (nx_ <= 0 || ny_ <= 0 || binMinutes_ <= 0 || nodeInfo_.size() < bins || firstSeg_.size() < bins ||
        nSeg_.size() < bins || segStart_.size() < segInfo_.size() || segAnt_.size() < segInfo_.size() ||
        segGid_.size() < segInfo_.size() || dx_.size() != dy_.size() ||
        nodePoly_.size() < static_cast<std::size_t>(nx_ + 1) * static_cast<std::size_t>(ny_ + 1)) {
        error_ = "inconsistent bin tables in " + path;
        return false;
    }
    return true;
}

double GshhgBinned::polygonArea(std::int64_t id) const {
    // Unknown ids give area 0, so with a positive limit they count as too small; taking the
    // absolute value makes the stored sign irrelevant.
    if (id < 0 || static_cast<std::size_t>(id) >= area_.size()) return 0.0;
    return std::abs(area_[static_cast<std::size_t>(id)]);
}

// Corner levels of a bin; corners whose level comes from a lake smaller than the limit are
// lowered to the level of the surrounding polygon (as GMT's minimum-area option does).
bool GshhgBinned::cornerLevels(int bin, double minLakeKm2, int (&levels)[4]) const {
    // Four 3-bit levels sit in the low 12 bits, the first at bits 9-11, so 0x249 gives level 1 at
    // every corner.
    const auto v = nodeInfo_[static_cast<std::size_t>(bin)] & 0xFFFF;
    constexpr std::array<int, 4> shifts{9, 6, 3, 0};
    for (int k = 0; k < 4; ++k) levels[k] = static_cast<int>((v >> shifts[static_cast<std::size_t>(k)]) & 7);
    if (minLakeKm2 <= 0) return true;
    const std::int64_t row = bin / nx_;
    const std::int64_t col = bin % nx_;
    // Nodes form an (nx+1)-wide grid with rows counted from the north, so the bin's south-west
    // node is in the next node row: for nx 4, bin 5 (row 1, col 1) has nodes 11, 12, 7 and 6 for
    // SW, SE, NE, NW.
    const std::int64_t ll = (row + 1) * (nx_ + 1) + col;
    const std::array<std::int64_t, 4> inc{0, 1, 1 - (nx_ + 1), -(nx_ + 1)};
    for (int k = 0; k < 4; ++k) {
        const std::int64_t node = ll + inc[static_cast<std::size_t>(k)];
        if (node < 0 || static_cast<std::size_t>(node) >= nodePoly_.size()) continue;
        std::int64_t pid = nodePoly_[static_cast<std::size_t>(node)];
        // Each polygon at level 2 or above that is under the limit is replaced by its parent, and
        // the level drops by one; the climb stops after 8 steps or when no parent is found.
        for (int guard = 0; guard < 8 && levels[k] >= 2 && pid >= 0 && polygonArea(pid) < minLakeKm2; ++guard) {
            pid = static_cast<std::size_t>(pid) < parent_.size() ? parent_[static_cast<std::size_t>(pid)] : -1;
            --levels[k];
        }
    }
    return true;
}

BinArea GshhgBinned::assemble(int bin, double minLakeKm2) const {
    BinArea result;
    int corners[4] = {};
    cornerLevels(bin, minLakeKm2, corners);

    struct Open {
        std::int64_t entry = 0;
        std::int64_t exit = 0;
        BinRing points;
    };
    std::vector<Open> open;
    std::vector<BinRing> closed;
    std::set<std::int64_t> dropped;

    const auto first = firstSeg_[static_cast<std::size_t>(bin)];
    const auto count = nSeg_[static_cast<std::size_t>(bin)];
    for (std::int64_t s = first; s < first + count; ++s) {
        if (s < 0 || static_cast<std::size_t>(s) >= segInfo_.size()) break;
        const auto si = static_cast<std::size_t>(s);
        // segInfo packs the exit side in bits 0-2, the entry side in bits 3-5, the level in bits
        // 6-8 and the point count from bit 9 up.
        const std::int64_t v = segInfo_[si];
        int level = static_cast<int>((v >> 6) & 7);
        if (segAnt_[si] != 0) {
            level = 1;              // Antarctic ice front: the coast a ship sees
        } else if (level == 6) {
            continue;               // Antarctic grounding line: under the ice shelf
        }
        const std::int64_t gid = segGid_[si];
        // Polygons under the limit are left out and remembered so that polygons nested in them can
        // be left out too; only ids dropped earlier in this call are known.
        if (level >= 2 && polygonArea(gid) < minLakeKm2) {
            dropped.insert(gid);
            continue;
        }
        if (level >= 3 && static_cast<std::size_t>(gid) < parent_.size() &&
            dropped.count(parent_[static_cast<std::size_t>(gid)]) != 0) {
            dropped.insert(gid);    // island of a dropped lake, or pond of such an island
            continue;
        }
        const int exitSide = static_cast<int>(v & 7);
        const int entrySide = static_cast<int>((v >> 3) & 7);
        const std::int64_t n = v >> 9;
        const std::int64_t p0 = segStart_[si];
        if (n <= 0 || p0 < 0 || static_cast<std::size_t>(p0 + n) > dx_.size()) continue;
        BinRing pts;
        pts.reserve(static_cast<std::size_t>(n));
        for (std::int64_t p = p0; p < p0 + n; ++p) {
            pts.push_back(BinPoint{static_cast<std::uint16_t>(dx_[static_cast<std::size_t>(p)] & 0xFFFF),
                                   static_cast<std::uint16_t>(dy_[static_cast<std::size_t>(p)] & 0xFFFF)});
        }
        if (entrySide == kSideNone) {
            closed.push_back(std::move(pts));
        } else {
            const auto entry = perimeter(pts.front(), entrySide);
            const auto exit = perimeter(pts.back(), exitSide);
            open.push_back(Open{entry, exit, std::move(pts)});
        }
    }

    if (open.empty()) {
        // Odd levels are dry. A dry bin with no rings is Full; with rings, the counter-clockwise
        // bin square comes first and the rings follow it.
        const bool dry = (corners[0] % 2) == 1;
        if (dry) {
            if (closed.empty()) {
                result.kind = BinArea::Kind::Full;
                return result;
            }
            result.kind = BinArea::Kind::Rings;
            result.rings.push_back(BinRing(kCornerXY.begin(), kCornerXY.end()));
            for (auto& r : closed) result.rings.push_back(std::move(r));
            return result;
        }
        if (closed.empty()) return result;
        result.kind = BinArea::Kind::Rings;
        result.rings = std::move(closed);
        return result;
    }

    // Follow each crossing segment to its exit, walk counter-clockwise round the border (adding the
    // corners passed) to the nearest entry, until the ring closes.
    std::vector<std::size_t> remaining(open.size());
    for (std::size_t i = 0; i < open.size(); ++i) remaining[i] = i;
    std::sort(remaining.begin(), remaining.end(),
              [&](std::size_t a, std::size_t b) { return open[a].entry < open[b].entry; });
    while (!remaining.empty()) {
        const std::size_t s0 = remaining.front();
        remaining.erase(remaining.begin());
        BinRing ring = open[s0].points;
        std::int64_t t = open[s0].exit;
        bool closedRing = false;
        // The walk is capped at 10 steps per open segment plus 10; a ring that has not closed by
        // then is discarded.
        for (std::size_t guard = 0; guard < 10 * open.size() + 10; ++guard) {
            std::size_t best = s0;
            // The starting segment's own entry is the fallback target; because only a strictly
            // nearer entry replaces it, a tie closes the ring.
            std::int64_t bestD = wrapDistance(t, open[s0].entry);
            std::size_t bestPos = remaining.size();
            for (std::size_t k = 0; k < remaining.size(); ++k) {
                const auto d = wrapDistance(t, open[remaining[k]].entry);
                if (d < bestD) {
                    best = remaining[k];
                    bestD = d;
                    bestPos = k;
                }
            }
            std::array<std::pair<std::int64_t, int>, 4> cs{};
            // Corners strictly between the exit and the chosen entry are added in walking order,
            // and d > 0 skips a corner the segment already ends on. A segment entering the south
            // side at x 1000 and leaving the north side at x 2000 has t 194605 and bestD 68535, so
            // NW (d 2000) and SW (d 67535) are added and the ring closes.
            for (int k = 0; k < 4; ++k) cs[static_cast<std::size_t>(k)] = {wrapDistance(t, kCornerT[static_cast<std::size_t>(k)]), k};
            std::sort(cs.begin(), cs.end());
            for (const auto& [d, k] : cs) {
                if (d > 0 && d < bestD) ring.push_back(kCornerXY[static_cast<std::size_t>(k)]);
            }
            if (best == s0) {
                closedRing = true;
                break;
            }
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(bestPos));
            ring.insert(ring.end(), open[best].points.begin(), open[best].points.end());
            t = open[best].exit;
        }
        if (closedRing) result.rings.push_back(std::move(ring));
    }
    // Closed rings follow the assembled ones, and the kind is Empty only when no ring is left.
    for (auto& r : closed) result.rings.push_back(std::move(r));
    result.kind = result.rings.empty() ? BinArea::Kind::Empty : BinArea::Kind::Rings;
    return result;
}

}  // namespace corvane::chartdata
