// Fuzz target: one input read as Markers.csv, as the track list and as a track point file; every
// record taken must fit its fields, and a table is never overrun.
#include "nav/NavTables.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    corvane::MarkerTable markers;
    corvane::ParseMarkers(text, markers);
    if (markers.count > corvane::kMaxMarkers) std::abort();
    for (std::size_t i = 0; i < markers.count; ++i) {
        if (markers.items[i].nameText().size() > corvane::kMarkerNameChars) std::abort();
    }
    corvane::TrackTable tracks;
    corvane::ParseTrackList(text, tracks);
    if (tracks.count > corvane::kMaxTracks) std::abort();
    for (std::size_t i = 0; i < tracks.count; ++i) {
        if (!corvane::safeTrackFileName(tracks.items[i].fileText())) std::abort();
        if (tracks.items[i].pointCount < 0) std::abort();
    }
    for (std::size_t at = 0; at + corvane::kTrackPointBytes <= size; at += corvane::kTrackPointBytes) {
        const auto p = corvane::decodeTrackPoint(std::span<const std::uint8_t, corvane::kTrackPointBytes>(data + at, corvane::kTrackPointBytes));
        if (p.time[8] != '\0') std::abort();
    }
    return 0;
}
