// The small waiting window: a text and a progress bar, shown while a page's data is collected or set.
#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

namespace corvane::config {

class WaitWindow final : public QDialog {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* parent = nullptr);
    void showProgress(const QString& text, int maximum, int position);

private:
    QLabel* lblWaitInfo;
    QProgressBar* ProgressBar1;
};

}  // namespace corvane::config
