// The About box: product, version, the maker's link and the language's read-me text.
#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace corvane::config {

class TfrmAbout final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    // Shows the read-me file (lines of at most 500 characters); an unreadable file leaves it empty.
    void loadReadMe(const QString& path);
    void setTexts(const QString& product, const QString& ok);

private:
    QLabel* lblProduct;
    QLabel* lblVersion;
    QPlainTextEdit* memo;
    class QPushButton* btnOK;
};

}  // namespace corvane::config
