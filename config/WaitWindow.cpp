// The waiting window.
#include "WaitWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace corvane::config {

// The label and the progress bar are created as children of the dialog, so the dialog owns and
// deletes them; the layout stacks the text above the bar.
WaitWindow::WaitWindow(QWidget* parent) : QDialog(parent), lblWaitInfo(new QLabel(this)), ProgressBar1(new QProgressBar(this)) {
    setObjectName(QStringLiteral("frmWait"));
    setWindowTitle(QStringLiteral("Corvane AIS Class A Configuration"));
    lblWaitInfo->setObjectName(QStringLiteral("lblWaitInfo"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblWaitInfo);
    v->addWidget(ProgressBar1);
    // Not modal, so while it is shown the other windows stay usable and progress can be updated
    // between steps.
    setModal(false);
}

void WaitWindow::showProgress(const QString& text, int maximum, int position) {
    lblWaitInfo->setText(text);
    // The maximum is set before the value, so a position above the previous maximum is not
    // rejected by the progress bar's range.
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(position);
    // Later calls only update the text and the bar; a window that is already visible is not shown
    // again.
    if (!isVisible()) show();
}

}  // namespace corvane::config
