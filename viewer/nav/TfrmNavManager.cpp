// Navigation manager window over the marker and track tables.
#include "TfrmNavManager.h"

#include "texts/LangTexts.h"
#include "NavGpx.h"
#include "NavObjects.h"
#include "PositionText.h"
#include "Prompter.h"
#include "TfrmMarkProperties.h"
#include "TfrmTrackProperties.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvane {
namespace {

// Read-only grid with whole-row, single selection. The row header is hidden because the first
// column carries the row number.
QTableWidget* makeGrid(const char* name, int columns, QWidget* parent) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setColumnCount(columns);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->setAlternatingRowColors(true);
    return g;
}

void setRow(QTableWidget* g, int row, const QStringList& cells) {
    // Cells beyond the column count are dropped. Each cell gets a new item, which the table takes
    // over.
    for (int c = 0; c < cells.size() && c < g->columnCount(); ++c) g->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// An empty list keeps one blank row.
void oneBlankRow(QTableWidget* g) {
    g->setRowCount(1);
    for (int c = 0; c < g->columnCount(); ++c) g->setItem(0, c, new QTableWidgetItem(QString()));
}

// A stored single space shows as an empty cell; any other text, " a" included, is shown unchanged.
QString blankAsEmpty(const std::string& s) { return s == " " ? QString() : QString::fromStdString(s); }

}  // namespace

// The marker grid has four columns (number, label, latitude, longitude); the route and track grids
// have six. The track properties dialog is a child of this window. Only the track grid gets the
// custom context menu.
TfrmNavManager::TfrmNavManager(NavObjects& nav, TfrmMarkProperties& markProperties, Prompter& prompter,
                               const LangTexts& texts, QWidget* parent)
    : QDialog(parent), nav_(nav), markProperties_(markProperties), prompter_(prompter), texts_(texts),
      pages_(new QTabWidget(this)), markGrid_(makeGrid("strGridNavMangMarkList", 4, this)),
      routeGrid_(makeGrid("strGridNavMangRouteList", 6, this)), trackGrid_(makeGrid("strGridNavMangTrackList", 6, this)),
      locate_(new QPushButton(this)), edit_(new QPushButton(this)), delete_(new QPushButton(this)),
      close_(new QPushButton(this)), importGpx_(new QPushButton(this)), exportGpx_(new QPushButton(this)),
      PopupMenuNavMang(new QMenu(this)), trackProperties_(new TfrmTrackProperties(texts, this)) {
    setObjectName(QStringLiteral("frmNavManager"));
    setModal(true);
    pages_->setObjectName(QStringLiteral("PageControlNavMang"));
    pages_->addTab(markGrid_, QString());
    pages_->addTab(routeGrid_, QString());
    pages_->addTab(trackGrid_, QString());
    markGrid_->setColumnWidth(0, 25);
    markGrid_->setColumnWidth(1, 100);
    markGrid_->setColumnWidth(2, 90);
    markGrid_->setColumnWidth(3, 90);
    locate_->setObjectName(QStringLiteral("spBtnNavMangLocate"));
    edit_->setObjectName(QStringLiteral("spBtnNavMangEdit"));
    delete_->setObjectName(QStringLiteral("spBtnNavMangDelete"));
    close_->setObjectName(QStringLiteral("spBtnNavMangClose"));
    importGpx_->setObjectName(QStringLiteral("btnNavMangImportGpx"));
    exportGpx_->setObjectName(QStringLiteral("btnNavMangExportGpx"));
    PopupMenuNavMang->setObjectName(QStringLiteral("PopupMenuNavMang"));
    // The Visible action is the only entry in the popup; it is checkable so it can show the state
    // of the track under the cursor.
    visible_ = PopupMenuNavMang->addAction(QString());
    visible_->setObjectName(QStringLiteral("mnuNavMangVisible"));
    visible_->setCheckable(true);
    trackGrid_->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* buttons = new QHBoxLayout();
    for (QPushButton* b : {locate_, edit_, delete_}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* gpx = new QHBoxLayout();
    gpx->addWidget(importGpx_);
    gpx->addWidget(exportGpx_);
    gpx->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    layout->addLayout(gpx);

    connect(pages_, &QTabWidget::currentChanged, this, &TfrmNavManager::pageChanged);
    connect(locate_, &QPushButton::clicked, this, &TfrmNavManager::spBtnNavMangLocateClick);
    connect(edit_, &QPushButton::clicked, this, &TfrmNavManager::spBtnNavMangEditClick);
    connect(delete_, &QPushButton::clicked, this, &TfrmNavManager::spBtnNavMangDeleteClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(importGpx_, &QPushButton::clicked, this, &TfrmNavManager::btnNavMangImportGpxClick);
    connect(exportGpx_, &QPushButton::clicked, this, &TfrmNavManager::btnNavMangExportGpxClick);
    connect(visible_, &QAction::triggered, this, &TfrmNavManager::mnuNavMangVisibleClick);
    connect(trackGrid_, &QWidget::customContextMenuRequested, this, &TfrmNavManager::gridContextMenu);
    // On every page a double-click acts as Locate, and any change of selection re-evaluates which
    // buttons are enabled.
    for (QTableWidget* g : {markGrid_, routeGrid_, trackGrid_}) {
        connect(g, &QTableWidget::cellDoubleClicked, this, [this] { spBtnNavMangLocateClick(); });
        connect(g, &QTableWidget::itemSelectionChanged, this, &TfrmNavManager::updateButtons);
    }
    retranslate();
}

void TfrmNavManager::retranslate() {
    setWindowTitle(texts_.text("NAV_MANAGER", "Marker_Manager"));
    locate_->setText(texts_.text("NAV_MANAGER", "Locate"));
    edit_->setText(texts_.text("NAV_MANAGER", "Edit"));
    delete_->setText(texts_.text("NAV_MANAGER", "Delete"));
    close_->setText(texts_.text("NAV_MANAGER", "Close"));
    visible_->setText(texts_.text("NAV_MANAGER", "Visible"));
    importGpx_->setText(texts_.text("NAV_MANAGER", "Import_GPX"));
    exportGpx_->setText(texts_.text("NAV_MANAGER", "Export_GPX"));
    // Tab indices 0, 1 and 2 follow the addTab order above and the Page enum.
    pages_->setTabText(0, texts_.text("NAV_MANAGER_MARK", "TabSheetMarkList"));
    pages_->setTabText(1, texts_.text("NAV_MANAGER_ROUTE", "TabSheetRouteList"));
    pages_->setTabText(2, texts_.text("NAV_MANAGER_TRACK", "TabSheetTrackList"));
    markGrid_->setHorizontalHeaderLabels({texts_.text("NAV_MANAGER_MARK", "NO"), texts_.text("NAV_MANAGER_MARK", "LABEL"),
                                          texts_.text("NAV_MANAGER_MARK", "LAT"), texts_.text("NAV_MANAGER_MARK", "LON")});
    QStringList route, track;
    for (const char* k : {"NO", "NAME", "DEPART", "DESTINATION", "CREATE_TIME", "VISIBLE"}) {
        route << texts_.text("NAV_MANAGER_ROUTE", k);
    }
    // The header order must match the cells fillTracks writes. VISIBLE is column 5, which
    // updateButtons reads for "V".
    for (const char* k : {"NO", "NAME", "STARTTIME", "STOPTIME", "RECORDTIME", "VISIBLE"}) {
        track << texts_.text("NAV_MANAGER_TRACK", k);
    }
    routeGrid_->setHorizontalHeaderLabels(route);
    trackGrid_->setHorizontalHeaderLabels(track);
}

int TfrmNavManager::page() const { return pages_->currentIndex(); }

void TfrmNavManager::setPage(int p) {
    // setCurrentIndex emits currentChanged only when the index changes, so asking for the page
    // already shown calls pageChanged directly to refill it.
    if (pages_->currentIndex() == p) pageChanged(p);
    else pages_->setCurrentIndex(p);
}

// Any page number other than 0 or 1, even one out of range, gives the track grid.
QTableWidget* TfrmNavManager::grid(int p) const {
    switch (p) {
    case MarkerPage: return markGrid_;
    case RoutePage: return routeGrid_;
    default: return trackGrid_;
    }
}

// -1 when the current page's grid has no current cell.
int TfrmNavManager::selectedRow() const { return grid(page())->currentRow(); }

void TfrmNavManager::selectRow(int row) {
    QTableWidget* g = grid(page());
    g->setCurrentCell(row, 0);
    g->selectRow(row);
    updateButtons();
}

// Each grid is cut to one blank row first, so rows left from an earlier opening never show. The
// page is clamped, e.g. 5 becomes 2 and -1 becomes 0.
void TfrmNavManager::openPage(int p) {
    nav_.highlightMarker = -1;
    nav_.highlightTrack = -1;
    for (QTableWidget* g : {markGrid_, routeGrid_, trackGrid_}) {
        oneBlankRow(g);
        g->setCurrentCell(0, 0);
    }
    setPage(std::clamp(p, 0, 2));
}

int TfrmNavManager::execPage(int p) {
    openPage(p);
    return exec();
}

// Every page first resets the width to 660. The marker page then shrinks to the header length plus
// 40, but no less than 310. For example, with the column widths set in the constructor,
// 25+100+90+90 = 305 gives 345.
void TfrmNavManager::pageChanged(int p) {
    resize(660, height());
    if (p == MarkerPage) {
        fillMarkers();
        resize(std::max(310, markGrid_->horizontalHeader()->length() + 40), height());
    } else if (p == RoutePage) {
        fillRoutes();
    } else {
        fillTracks();
    }
    updateButtons();
}

void TfrmNavManager::fillMarkers() {
    // The current row is remembered, with -1 read as 0. After the refill it is clamped to the last
    // row, e.g. row 7 becomes row 4 when five markers remain.
    const int keep = std::max(markGrid_->currentRow(), 0);
    if (nav_.markers.count == 0) {
        oneBlankRow(markGrid_);
    } else {
        markGrid_->setRowCount(nav_.markers.count);
        for (int i = 0; i < nav_.markers.count; ++i) {
            const MarkerRecord& m = nav_.markers.items[static_cast<std::size_t>(i)];
            // The formatter takes longitude first, but the grid shows latitude in column 2 and
            // longitude in column 3.
            const PositionPairText pos = formatPositionPairMinutes(m.longitude, m.latitude, language_);
            setRow(markGrid_, i,
                   {QString::number(i + 1), blankAsEmpty(m.nameText()), QString::fromStdString(pos.latitude),
                    QString::fromStdString(pos.longitude)});
        }
    }
    markGrid_->setCurrentCell(std::min(keep, markGrid_->rowCount() - 1), 0);
}

// The route page always shows a single blank row, and updateButtons disables all three action
// buttons there.
void TfrmNavManager::fillRoutes() { oneBlankRow(routeGrid_); }

void TfrmNavManager::fillTracks() {
    const int keep = std::max(trackGrid_->currentRow(), 0);
    // The track table is reloaded through nav_ before it is listed.
    nav_.loadTracks();
    if (nav_.tracks.count == 0) {
        oneBlankRow(trackGrid_);
    } else {
        trackGrid_->setRowCount(nav_.tracks.count);
        for (int i = 0; i < nav_.tracks.count; ++i) {
            const TrackRecord& t = nav_.tracks.items[static_cast<std::size_t>(i)];
            // A negative recorded time shows as zero. For example, 3725 s gives 3725/3600 = 1 h,
            // (3725/60)%60 = 2 m and 3725%60 = 5 s, which reads "001h02m05s".
            const int s = std::max(t.recordedSeconds, 0);
            setRow(trackGrid_, i,
                   {QString::number(i + 1), blankAsEmpty(t.nameText()), blankAsEmpty(std::string(textOf(t.startTime))),
                    blankAsEmpty(std::string(textOf(t.stopTime))),
                    QString::asprintf("%03dh%02dm%02ds", s / 3600, (s / 60) % 60, s % 60),
                    nav_.tracksShown && t.visible != 0 ? QStringLiteral("V") : QString()});
        }
    }
    trackGrid_->setCurrentCell(std::min(keep, trackGrid_->rowCount() - 1), 0);
}

void TfrmNavManager::updateButtons() {
    // On the marker page, Edit and Delete need at least one marker, and Locate also needs markers
    // to be shown. On the track page, Locate follows the "V" text in column 5 of the current row.
    // With no current row, item() returns null and Locate stays off.
    const int row = grid(page())->currentRow();
    switch (page()) {
    case MarkerPage: {
        const bool any = nav_.markers.count > 0;
        edit_->setEnabled(any);
        delete_->setEnabled(any);
        locate_->setEnabled(any && nav_.markersShown);
        break;
    }
    case RoutePage:
        for (QPushButton* b : {locate_, edit_, delete_}) b->setEnabled(false);
        break;
    default: {
        const bool any = nav_.tracks.count > 0;
        edit_->setEnabled(any);
        delete_->setEnabled(any);
        const QTableWidgetItem* v = trackGrid_->item(row, 5);
        locate_->setEnabled(any && v != nullptr && v->text() == QStringLiteral("V"));
        break;
    }
    }
}

void TfrmNavManager::spBtnNavMangLocateClick() {
    // Highlights are cleared before any check, so a refused locate leaves nothing highlighted.
    nav_.highlightMarker = -1;
    nav_.highlightTrack = -1;
    const int row = selectedRow();
    if (page() == MarkerPage) {
        if (!nav_.markersShown || nav_.markers.count == 0 || row < 0 || row >= nav_.markers.count) return;
        const MarkerRecord& m = nav_.markers.items[static_cast<std::size_t>(row)];
        nav_.highlightMarker = row;
        nav_.setDirty();
        Q_EMIT locateRequested(m.longitude, m.latitude);
        Q_EMIT changed();
    } else if (page() == TrackPage) {
        if (!nav_.tracksShown || row < 0 || row >= nav_.tracks.count) return;
        if (nav_.tracks.items[static_cast<std::size_t>(row)].visible == 0) return;
        // The track is highlighted even when it has no first point; in that case only changed is
        // emitted and the chart is not moved.
        const auto first = nav_.firstPoint(row);
        nav_.highlightTrack = row;
        nav_.setDirty();
        if (first) Q_EMIT locateRequested(first->longitude, first->latitude);
        Q_EMIT changed();
    }
}

void TfrmNavManager::spBtnNavMangEditClick() {
    const int row = selectedRow();
    if (page() == MarkerPage) {
        if (row < 0 || row >= nav_.markers.count) return;
        // The properties dialog runs modally and may rewrite and save the marker, so the list is
        // refilled afterwards.
        markProperties_.openForEdit(row);
        fillMarkers();
        Q_EMIT changed();
    } else if (page() == TrackPage) {
        if (row < 0 || row >= nav_.tracks.count) return;
        const auto points = nav_.points(row);
        // The track properties dialog gets the record, its points and the current language, then
        // runs modally.
        trackProperties_->setTrack(nav_.tracks.items[static_cast<std::size_t>(row)], points, language_);
        trackProperties_->exec();
    }
}

void TfrmNavManager::spBtnNavMangDeleteClick() {
    const int row = selectedRow();
    const int p = page();
    // Routes cannot be deleted. For the other pages a missing or out-of-range row returns before
    // the operator is asked to confirm.
    if (p == RoutePage) return;
    if (p == MarkerPage && (row < 0 || row >= nav_.markers.count)) return;
    if (p == TrackPage && (row < 0 || row >= nav_.tracks.count)) return;
    if (!prompter_.ask(this, texts_.text("NAV_MANAGER", "Warning"), texts_.text("NAV_MANAGER", "ConfirmDelete"),
                       Prompter::Icon::Warning, true)) {
        return;
    }
    if (p == MarkerPage) {
        // The edit state is 3 only while deleteMarker runs, and is set back to 0 right after.
        nav_.editState = 3;
        nav_.deleteMarker(row);
        nav_.editState = 0;
        fillMarkers();
    } else {
        nav_.deleteTrack(row);
        fillTracks();
    }
    updateButtons();
    Q_EMIT changed();
}

void TfrmNavManager::mnuNavMangVisibleClick() {
    const int row = trackGrid_->currentRow();
    if (!nav_.tracksShown || row < 0 || row >= nav_.tracks.count) return;
    TrackRecord& t = nav_.tracks.items[static_cast<std::size_t>(row)];
    // The visibility flag flips between 0 and 1 and is saved at once. The save comes before
    // fillTracks, which calls loadTracks before it lists the tracks.
    t.visible = t.visible != 0 ? 0 : 1;
    nav_.saveTracks();
    nav_.setDirty();
    fillTracks();
    updateButtons();
    Q_EMIT changed();
}

void TfrmNavManager::gridContextMenu(const QPoint& pos) {
    // No menu is shown while the track table is empty. The right-clicked row is selected first, so
    // the check mark shows that row; a click below the last row keeps the current row. The action
    // is disabled while tracks are hidden, which matches the guard in mnuNavMangVisibleClick.
    if (nav_.tracks.count == 0) return;
    const int row = trackGrid_->rowAt(pos.y());
    if (row >= 0) selectRow(row);
    const int current = trackGrid_->currentRow();
    visible_->setEnabled(nav_.tracksShown);
    visible_->setChecked(current >= 0 && current < nav_.tracks.count &&
                         nav_.tracks.items[static_cast<std::size_t>(current)].visible != 0);
    PopupMenuNavMang->popup(trackGrid_->viewport()->mapToGlobal(pos));
}

void TfrmNavManager::btnNavMangImportGpxClick() {
    const QString path = prompter_.openFileName(this, texts_.text("NAV_MANAGER", "Import_GPX"), nav_.folder(),
                                                QStringLiteral("GPX (*.gpx)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty()) return;
    QFile file(path);
    // Only a regular file is opened: a pipe or device would hold the window until it sent something.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        prompter_.tell(this, texts_.text("NAV_MANAGER", "Warning"), texts_.text("NAV_MANAGER", "GpxOpenError") + QStringLiteral("\n") + path,
                       Prompter::Icon::Warning);
        return;
    }
    // A GPX file of markers and tracks is small; a larger one is not read into memory.
    constexpr qint64 kMaxGpxBytes = 64LL * 1024 * 1024;
    if (file.size() > kMaxGpxBytes) {
        prompter_.tell(this, texts_.text("NAV_MANAGER", "Warning"), texts_.text("NAV_MANAGER", "GpxTooLarge"),
                       Prompter::Icon::Warning);
        return;
    }
    const GpxReadResult read = ReadGpx(file.readAll());
    if (!read.ok) {
        // A parse failure reports the line number and error text that ReadGpx returns, and nothing
        // is imported.
        prompter_.tell(this, texts_.text("NAV_MANAGER", "Warning"),
                       texts_.text("NAV_MANAGER", "GpxInvalid").arg(read.line).arg(read.error), Prompter::Icon::Warning);
        return;
    }
    // The import gets the current time. The summary lists what was added, then adds a line for
    // refused markers, refused tracks or dropped points, and a line for skipped routes only when
    // there are any.
    const GpxImportSummary s = ImportGpx(nav_, read.data, QDateTime::currentDateTime());
    QString text = texts_.text("NAV_MANAGER", "GpxImported").arg(s.markersAdded).arg(s.tracksAdded);
    if (s.markersRefused > 0 || s.tracksRefused > 0 || s.pointsDropped > 0) {
        text += QStringLiteral("\n") +
                texts_.text("NAV_MANAGER", "GpxNotAll").arg(s.markersRefused).arg(s.tracksRefused).arg(s.pointsDropped);
    }
    if (s.routesSkipped > 0) {
        text += QStringLiteral("\n") + texts_.text("POSITIONS", "GpxRoutesSkipped").arg(s.routesSkipped);
    }
    prompter_.tell(this, texts_.text("NAV_MANAGER", "Marker_Manager"), text, Prompter::Icon::Information);
    // The current page is refilled so the imported entries appear straight away.
    pageChanged(page());
    Q_EMIT changed();
}

void TfrmNavManager::btnNavMangExportGpxClick() {
    const QString path = prompter_.saveFileName(this, texts_.text("NAV_MANAGER", "Export_GPX"), nav_.folder(),
                                                QStringLiteral("GPX (*.gpx)"), QStringLiteral("gpx"));
    if (path.isEmpty()) return;
    // The whole of nav_ is serialised to GPX. Only a failed write is reported; a successful one is
    // silent.
    const QByteArray bytes = WriteGpx(nav_);
    const bool ok = writeFileSafely(std::filesystem::path(path.toStdString()),
                                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), false);
    if (!ok) {
        prompter_.tell(this, texts_.text("NAV_MANAGER", "Warning"), texts_.text("NAV_MANAGER", "GpxWriteError") + QStringLiteral("\n") + path,
                       Prompter::Icon::Warning);
    }
}

void TfrmNavManager::done(int result) {
    // Highlights are cleared on every way of closing, so the chart does not keep a highlight from
    // a window that is gone.
    nav_.highlightMarker = -1;
    nav_.highlightTrack = -1;
    QDialog::done(result);
}

}  // namespace corvane
