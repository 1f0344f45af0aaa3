// Marker Properties: adds the pending marker or rewrites the chosen one, then saves Markers.csv.
#include "TfrmMarkProperties.h"

#include "texts/LangTexts.h"
#include "NavObjects.h"
#include "PositionFields.h"
#include "Prompter.h"
#include "records/RecordNotices.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

TfrmMarkProperties::TfrmMarkProperties(NavObjects& nav, Prompter& prompter, const LangTexts& texts, QWidget* parent)
    : QDialog(parent), nav_(nav), prompter_(prompter), texts_(texts), name_(new QLineEdit(this)),
      lat_(new PositionFields(true, QStringLiteral("MarkLat"), this)),
      lon_(new PositionFields(false, QStringLiteral("MarkLon"), this)), ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)), manager_(new QPushButton(this)) {
    setObjectName(QStringLiteral("frmMarkProperties"));
    name_->setObjectName(QStringLiteral("lblEdtMarkName"));
    // The name field takes at most kMarkerNameChars characters.
    name_->setMaxLength(static_cast<int>(kMarkerNameChars));
    ok_->setObjectName(QStringLiteral("spBtnMarkOk"));
    cancel_->setObjectName(QStringLiteral("spBtnMarkCancel"));
    manager_->setObjectName(QStringLiteral("spBtnMarkManager"));
    ok_->setDefault(true);
    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Name"), name_);
    form->addRow(QStringLiteral("Latitude"), lat_);
    form->addRow(QStringLiteral("Longitude"), lon_);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(manager_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &TfrmMarkProperties::spBtnMarkOkClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Rejecting first sends the dialog through done(), which resets the edit state and clears the
    // pending marker before the manager is asked for.
    connect(manager_, &QPushButton::clicked, this, [this] {
        reject();
        Q_EMIT managerRequested();
    });
    retranslate();
}

void TfrmMarkProperties::retranslate() {
    setWindowTitle(texts_.text("MARK_PROPERTIES", "Caption"));
    ok_->setText(texts_.text("MARK_PROPERTIES", "Ok"));
    cancel_->setText(texts_.text("MARK_PROPERTIES", "Cancel"));
    manager_->setText(texts_.text("MARK_PROPERTIES", "Marker_Manager"));
}

// Longitude is folded once into -180..180 before it is shown, e.g. 190 becomes -170 and -200
// becomes 160. The dialog is shown without blocking, then raised and activated so it comes in
// front of the chart.
void TfrmMarkProperties::openForAdd(const QString& name, double lon, double lat) {
    editIndex_ = -1;
    nav_.editState = 1;
    name_->setText(name);
    lat_->setValue(lat);
    lon_->setValue(lon > 180 ? lon - 360 : (lon < -180 ? lon + 360 : lon));
    manager_->setEnabled(true);
    setModal(false);
    show();
    raise();
    activateWindow();
}

bool TfrmMarkProperties::openForEdit(int index) {
    if (index < 0 || index >= nav_.markers.count) return false;
    if (isVisible()) reject();   // a new marker still waiting in the dialog is given up first
    editIndex_ = index;
    nav_.editState = 2;
    const MarkerRecord& m = nav_.markers.items[static_cast<std::size_t>(index)];
    name_->setText(QString::fromStdString(m.nameText()).trimmed());
    lat_->setValue(m.latitude);
    lon_->setValue(m.longitude);
    manager_->setEnabled(false);   // opened from the manager
    // Blocks until the dialog closes; true is returned whether the operator pressed OK or Cancel.
    exec();
    manager_->setEnabled(true);
    return true;
}

void TfrmMarkProperties::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the name each time the dialog appears.
    name_->setFocus();
}

// The record is built before the state is checked. In state 1 a full table, one holding
// kMaxMarkers or more, gets a warning and a reject with nothing added. State 2 rewrites the row at
// editIndex_. In any other state the table is left as it is, but the save and accept below still
// run.
void TfrmMarkProperties::spBtnMarkOkClick() {
    const QByteArray utf8 = name_->text().toUtf8();
    const MarkerRecord r =
        makeMarker(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), lon_->value(), lat_->value());
    if (nav_.editState == 1) {
        if (nav_.markers.count > kMaxMarkers - 1) {
            prompter_.tell(this, texts_.text("MARK_PROPERTIES", "MarkWarning"), texts_.text("MARK_PROPERTIES", "MarkMax"),
                           Prompter::Icon::Warning);
            reject();
            return;
        }
        nav_.addMarker(r);
    } else if (nav_.editState == 2) {
        nav_.replaceMarker(editIndex_, r);
    }
    // A list the file did not take is said here, where the operator acts; Cancel keeps it in
    // memory for the next write.
    askRetryWrite(prompter_, texts_, this, QString::fromLatin1(kMarkersFileName), [this] { return nav_.markersCause(); },
                  [this] { nav_.saveMarkers(); });
    accept();
}

// Every close passes through here: OK, Cancel, the manager button and the reject in openForEdit.
// The edit state goes back to 0 and the pending marker is dropped. changed is emitted only after
// QDialog::done, so listeners see the dialog already closed.
void TfrmMarkProperties::done(int result) {
    nav_.editState = 0;
    nav_.pending.active = false;
    editIndex_ = -1;
    nav_.setDirty();
    QDialog::done(result);
    Q_EMIT changed();
}

}  // namespace corvane
