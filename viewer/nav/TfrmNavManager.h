// The navigation manager: markers, routes and saved tracks listed; locate, properties, visibility,
// delete, and GPX import and export.
#pragma once

#include <QDialog>

class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace corvane {

class LangTexts;
class NavObjects;
class Prompter;
class TfrmMarkProperties;
class TfrmTrackProperties;

class TfrmNavManager final : public QDialog {
    Q_OBJECT
public:
    // The values are the tab indices in the order the pages are added.
    enum Page { MarkerPage = 0, RoutePage = 1, TrackPage = 2 };

    TfrmNavManager(NavObjects& nav, TfrmMarkProperties& markProperties, Prompter& prompter, const LangTexts& texts,
                   QWidget* parent = nullptr);

    // Clears the highlights, fills the lists and shows the page; `execPage` then runs it modally.
    void openPage(int page);
    // Returns exec's result: Close accepts, and closing the window rejects.
    int execPage(int page);
    void retranslate();
    // The language only shows up at the next fill of the marker or track list, or the next track
    // properties call.
    void setLanguage(int language) { language_ = language; }

    int page() const;
    void setPage(int page);
    // Any page other than MarkerPage or RoutePage gives the track grid.
    QTableWidget* grid(int page) const;
    int selectedRow() const;
    void selectRow(int row);

    // The handlers are public, so they can be called directly as well as through the buttons and
    // menu they are connected to.
    void spBtnNavMangLocateClick();
    void spBtnNavMangEditClick();
    void spBtnNavMangDeleteClick();
    void mnuNavMangVisibleClick();
    void btnNavMangImportGpxClick();
    void btnNavMangExportGpxClick();
    QPushButton* spBtnNavMangLocate() const { return locate_; }
    QPushButton* spBtnNavMangEdit() const { return edit_; }
    QPushButton* spBtnNavMangDelete() const { return delete_; }
    QAction* mnuNavMangVisible() const { return visible_; }
    TfrmTrackProperties* trackProperties() const { return trackProperties_; }

Q_SIGNALS:
    void locateRequested(double lon, double lat);   // centre the chart there
    void changed();                                 // redraw the navigation layer

protected:
    void done(int result) override;

private:
    void fillMarkers();
    void fillRoutes();
    void fillTracks();
    void pageChanged(int page);
    void updateButtons();
    void gridContextMenu(const QPoint& pos);

    NavObjects& nav_;
    TfrmMarkProperties& markProperties_;
    Prompter& prompter_;
    const LangTexts& texts_;
    int language_ = 0;
    QTabWidget* pages_;
    QTableWidget* markGrid_;
    QTableWidget* routeGrid_;
    QTableWidget* trackGrid_;
    QPushButton* locate_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* close_;
    QPushButton* importGpx_;
    QPushButton* exportGpx_;
    // The popup holds only the Visible action and opens from the track grid.
    QMenu* PopupMenuNavMang;
    QAction* visible_;
    // Built once and kept as a child of this window; it is reused for each track edited.
    TfrmTrackProperties* trackProperties_;
};

}  // namespace corvane
