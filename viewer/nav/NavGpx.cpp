// GPX reading with QXmlStreamReader and writing with QXmlStreamWriter.
#include "NavGpx.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace corvane {

// Speeds above this are dropped. 1000 m/s is about 1944 knots.
constexpr double kMaxGpxSpeed = 1000.0;   // m/s
namespace {

// Only the writer uses the namespace. The reader compares local names, so it takes GPX in any
// namespace.
constexpr auto kGpxNamespace = "http://www.topografix.com/GPX/1/1";

// lat and lon attributes of a waypoint or track point, each a number in its range.
bool readLatLon(const QXmlStreamReader& xml, double& lat, double& lon, QString& error) {
    bool okLat = false, okLon = false;
    lat = xml.attributes().value(QStringLiteral("lat")).toDouble(&okLat);
    lon = xml.attributes().value(QStringLiteral("lon")).toDouble(&okLon);
    // NaN and infinity parse as numbers, so they are refused separately from an attribute that is
    // missing or not a number.
    if (!okLat || !okLon || !std::isfinite(lat) || !std::isfinite(lon)) {
        error = QStringLiteral("missing or unreadable lat/lon");
        return false;
    }
    if (std::abs(lat) > 90 || std::abs(lon) > 180) {
        error = QStringLiteral("position out of range");
        return false;
    }
    return true;
}

}  // namespace

GpxReadResult ReadGpx(const QByteArray& bytes) {
    GpxReadResult result;
    QXmlStreamReader xml(bytes);
    // Each failure returns the line where parsing stopped and clears all data gathered so far, so
    // a bad file imports nothing.
    auto fail = [&](const QString& why) {
        result.ok = false;
        result.line = xml.lineNumber();
        result.error = why;
        result.data = GpxData{};
        return result;
    };
    bool sawRoot = false;
    // The element under which text and points are collected.
    enum class In { None, Waypoint, Track, TrackPoint } in = In::None;
    MarkerRecord marker;
    QString markerName;
    GpxTrack track;
    TrackPoint point;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            // The first element must be gpx; anything else ends the read at once.
            if (!sawRoot) {
                if (name != QStringLiteral("gpx")) return fail(QStringLiteral("not a GPX file"));
                sawRoot = true;
                continue;
            }
            // Waypoints, routes and tracks count only outside another waypoint or track. trkseg
            // has no branch, so the points of all segments join one track.
            if (name == QStringLiteral("wpt") && in == In::None) {
                double lat = 0, lon = 0;
                QString why;
                if (!readLatLon(xml, lat, lon, why)) return fail(why);
                // The marker is built again with the collected name when the waypoint ends; until
                // then it only holds the position. Clearing the name leaves a waypoint without a
                // name element with an empty name.
                marker = makeMarker(" ", lon, lat);
                markerName.clear();
                in = In::Waypoint;
            } else if (name == QStringLiteral("rte") && in == In::None) {
                ++result.data.routes;
                // Routes are only counted, so the import can report them as skipped; their content
                // is never read.
                xml.skipCurrentElement();
            } else if (name == QStringLiteral("trk") && in == In::None) {
                track = GpxTrack{};
                in = In::Track;
            } else if (name == QStringLiteral("trkpt") && in == In::Track) {
                double lat = 0, lon = 0;
                QString why;
                if (!readLatLon(xml, lat, lon, why)) return fail(why);
                point = TrackPoint{};
                point.latitude = lat;
                point.longitude = lon;
                in = In::TrackPoint;
            } else if (name == QStringLiteral("name") && (in == In::Waypoint || in == In::Track)) {
                // readElementText consumes the end element. An XML error breaks the loop, and the
                // error check after it turns that into a failure.
                const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                if (xml.hasError()) break;
                if (in == In::Waypoint) markerName = text;
                else track.name = text;
            } else if (name == QStringLiteral("time") && in == In::TrackPoint) {
                const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                if (xml.hasError()) break;
                // Shown in local time, as the times of a recorded track are.
                const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs).toLocalTime();
                if (t.isValid()) {
                    assignText(point.time, t.toString(QStringLiteral("HH:mm:ss")).toStdString());
                    if (!track.start.isValid() || t < track.start) track.start = t;
                    if (!track.stop.isValid() || t > track.stop) track.stop = t;
                }
            } else if ((name == QStringLiteral("course") || name == QStringLiteral("speed")) && in == In::TrackPoint) {
                const bool course = name == QStringLiteral("course");
                bool ok = false;
                const double v = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toDouble(&ok);
                if (xml.hasError()) break;
                // Only what a ship can have: a course of 0 to 360 degrees, a speed of 0 to 1000 m/s.
                // Anything else (1e300 would become infinity as a float) leaves the point without it.
                if (ok && course && v >= 0 && v <= 360) {
                    // 360 is stored as 0, so north has one value.
                    point.cog = static_cast<float>(v >= 360 ? 0.0 : v);
                } else if (ok && !course && v >= 0 && v <= kMaxGpxSpeed) {
                    // For example, 10 m/s times 3600 divided by 1852 gives about 19.44 knots.
                    point.sog = static_cast<float>(v * 3600.0 / 1852.0);   // m/s to knots
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView name = xml.name();
            if (name == QStringLiteral("wpt") && in == In::Waypoint) {
                const QByteArray utf8 = markerName.toUtf8();
                // The name goes to makeMarker as UTF-8 bytes with an explicit length.
                marker = makeMarker(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                                    marker.longitude, marker.latitude);
                result.data.markers.push_back(marker);
                in = In::None;
            } else if (name == QStringLiteral("trkpt") && in == In::TrackPoint) {
                track.points.push_back(point);
                in = In::Track;
            } else if (name == QStringLiteral("trk") && in == In::Track) {
                // The track is pushed only at its end tag, so a track cut off by the end of the
                // input never arrives; that case is an XML error anyway.
                result.data.tracks.push_back(std::move(track));
                track = GpxTrack{};
                in = In::None;
            }
        }
    }
    if (xml.hasError()) return fail(xml.errorString());
    // An input with no elements at all ends without an error but also without the root.
    if (!sawRoot) return fail(QStringLiteral("not a GPX file"));
    result.ok = true;
    return result;
}

QByteArray WriteGpx(const NavObjects& nav) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("gpx"));
    xml.writeDefaultNamespace(QString::fromLatin1(kGpxNamespace));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), QStringLiteral("Corvane AIS Viewer"));
    // Seven decimals keep about a centimetre of position.
    const auto coordinate = [](double v) { return QString::number(v, 'f', 7); };
    for (int i = 0; i < nav.markers.count; ++i) {
        const MarkerRecord& m = nav.markers.items[static_cast<std::size_t>(i)];
        xml.writeStartElement(QStringLiteral("wpt"));
        xml.writeAttribute(QStringLiteral("lat"), coordinate(static_cast<double>(m.latitude)));
        xml.writeAttribute(QStringLiteral("lon"), coordinate(static_cast<double>(m.longitude)));
        xml.writeTextElement(QStringLiteral("name"), QString::fromStdString(m.nameText()).trimmed());
        xml.writeEndElement();
    }
    for (int i = 0; i < nav.tracks.count; ++i) {
        xml.writeStartElement(QStringLiteral("trk"));
        xml.writeTextElement(QStringLiteral("name"),
                             QString::fromStdString(nav.tracks.items[static_cast<std::size_t>(i)].nameText()).trimmed());
        xml.writeStartElement(QStringLiteral("trkseg"));
        for (const TrackPoint& p : nav.points(i)) {
            // Points outside the valid range are left out. For each point only lat and lon are
            // written, not the time, course or speed.
            if (!(std::abs(p.latitude) <= 90 && std::abs(p.longitude) <= 180)) continue;
            xml.writeStartElement(QStringLiteral("trkpt"));
            xml.writeAttribute(QStringLiteral("lat"), coordinate(p.latitude));
            xml.writeAttribute(QStringLiteral("lon"), coordinate(p.longitude));
            xml.writeEndElement();
        }
        // The two end calls close trkseg and then trk, so each track is written as one segment.
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

GpxImportSummary ImportGpx(NavObjects& nav, const GpxData& data, const QDateTime& now) {
    GpxImportSummary s;
    s.routesSkipped = data.routes;
    bool markersChanged = false;
    for (const MarkerRecord& m : data.markers) {
        // A marker that append refuses is counted, and the rest still go in.
        if (nav.markers.append(m)) {
            ++s.markersAdded;
            markersChanged = true;
        } else {
            ++s.markersRefused;
        }
    }
    // The marker file is saved once, and only when at least one marker was added.
    if (markersChanged) {
        nav.setDirty();
        nav.saveMarkers();
    }
    for (const GpxTrack& t : data.tracks) {
        const QString name = t.name.isEmpty() ? QStringLiteral("GPX track") : t.name;
        // A nameless track is given a fixed name.
        if (nav.addTrack(name, t.points, now, t.start, t.stop)) {
            ++s.tracksAdded;
            // An accepted track longer than kMaxTrackPoints counts its excess as dropped, so one
            // with kMaxTrackPoints + 50 points adds 50.
            if (t.points.size() > static_cast<std::size_t>(kMaxTrackPoints)) {
                s.pointsDropped += static_cast<int>(t.points.size()) - kMaxTrackPoints;
            }
        } else {
            ++s.tracksRefused;
        }
    }
    return s;
}

}  // namespace corvane
