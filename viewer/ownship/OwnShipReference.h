// The position every target's range, bearing, CPA and TCPA is measured from, and where the chart's
// own ship stands: the last fix (GPS or the transponder's own report) or, while no fix is valid, the
// position the operator set by hand. Until either is known in a run there is no reference: the
// position stored from the last run is where the chart opens, not a position to measure from.
#pragma once

namespace corvane {

struct TargetRecord;

enum class ReferenceSource { None, Fix, Manual };

struct OwnShipReference {
    double lon = 0;
    double lat = 0;
    double course = 0;
    ReferenceSource source = ReferenceSource::None;

    bool known() const { return source != ReferenceSource::None; }
    // Whether CPA and TCPA are measured: with a valid fix, or from a manual position.
    bool measuresCpa(bool fixValid) const { return fixValid || source == ReferenceSource::Manual; }

    // The stored start of the chart: a place to open at, no reference.
    void start(double longitude, double latitude);
    // A good fix always becomes the reference.
    void takeFix(double longitude, double latitude, double cog);
    // Manual positioning: the reference while no fix is valid. Returns whether it was taken.
    bool takeManual(double longitude, double latitude, double cog, bool fixValid);
    // CPA and TCPA of a target against the manual position. It has a course but no speed, so the
    // own ship is taken as stopped there. Without a manual reference nothing changes.
    void measureCpa(TargetRecord& target) const;
};

}  // namespace corvane
