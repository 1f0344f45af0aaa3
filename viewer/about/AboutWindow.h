// The About window: product, version, the maker, and the statement of the language in use. At
// start it is the splash screen (its OK button hidden).
#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace corvane {

class LangTexts;

class TfrmAbout final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    void setSplash(bool splash);
    // Texts of the ABOUT section and the statement file of the language (a missing file leaves the
    // statement as it was).
    void retranslate(const LangTexts& texts, const QString& statementFile);
    QString statement() const;

private:
    QLabel* lblBaseInfo_ = nullptr;
    QLabel* lblCopyRight_ = nullptr;
    QLabel* lblOsText_ = nullptr;
    QPlainTextEdit* memoStatement_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QToolButton* btnCopyright_ = nullptr;
    QToolButton* btnBaseInfo_ = nullptr;
    QPushButton* btnOk_ = nullptr;
};

}  // namespace corvane
