// Destination Setting dialog.
#include "TfrmDestinationDlg.h"

#include "texts/LangTexts.h"
#include "PositionFields.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

// Name and both position fields are children of group_, so enabling or disabling the group
// switches all three at once. In each dialog here the PositionFields flag is true only for the
// latitude field.
TfrmDestinationDlg::TfrmDestinationDlg(const LangTexts& texts, QWidget* parent)
    : QDialog(parent), texts_(texts), valid_(new QCheckBox(this)), group_(new QGroupBox(this)),
      name_(new QLineEdit(group_)), lon_(new PositionFields(false, QStringLiteral("Lon"), group_)),
      lat_(new PositionFields(true, QStringLiteral("Lat"), group_)) {
    setObjectName(QStringLiteral("frmDestinationDlg"));
    valid_->setObjectName(QStringLiteral("cbxDestinationValid"));
    group_->setObjectName(QStringLiteral("GroupBoxSetting"));
    name_->setObjectName(QStringLiteral("edtDestination"));
    auto* form = new QFormLayout(group_);
    form->setObjectName(QStringLiteral("formDestination"));
    // The row labels are made here; retranslate gives them their texts.
    form->addRow(new QLabel(group_), name_);
    form->addRow(new QLabel(group_), lon_);
    form->addRow(new QLabel(group_), lat_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(valid_);
    layout->addWidget(group_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The check box drives the group's enabled state from here on; toggled fires only on a change,
    // so the next line disables the group by hand to match the box, which starts unchecked.
    connect(valid_, &QCheckBox::toggled, group_, &QWidget::setEnabled);
    group_->setEnabled(false);
    retranslate();
}

void TfrmDestinationDlg::retranslate() {
    setWindowTitle(texts_.text("DESTINATION_SETTING", "Caption"));
    valid_->setText(texts_.text("DESTINATION_SETTING", "Valid"));
    group_->setTitle(texts_.text("DESTINATION_SETTING", "Destination"));
    // The form is looked up by object name rather than kept as a member; if it is not found, no
    // label changes. Row i gets keys[i], so the key order must follow the addRow order above:
    // name, longitude, latitude.
    auto* form = group_->findChild<QFormLayout*>(QStringLiteral("formDestination"));
    const char* keys[3] = {"Name", "Longitude", "Latitude"};
    for (int i = 0; i < 3 && form != nullptr; ++i) {
        if (auto* item = form->itemAt(i, QFormLayout::LabelRole); item != nullptr && item->widget() != nullptr) {
            if (auto* label = qobject_cast<QLabel*>(item->widget())) label->setText(texts_.text("DESTINATION_SETTING", keys[i]));
        }
    }
}

void TfrmDestinationDlg::setDestination(const DestinationInfo& d) {
    valid_->setChecked(d.valid);
    // setChecked emits toggled only when the state changes, so the group's enabled state is also
    // set directly here.
    group_->setEnabled(d.valid);
    name_->setText(d.name);
    lon_->setValue(d.longitude);
    lat_->setValue(d.latitude);
}

DestinationInfo TfrmDestinationDlg::destination() const {
    // Reads the live widgets each time. The braces fill DestinationInfo in member order: valid,
    // name, longitude, latitude.
    return DestinationInfo{valid_->isChecked(), name_->text(), lon_->value(), lat_->value()};
}

}  // namespace corvane
